// The scene boxes of walls, junctions and rooms under a sloped ceiling: their heights are those
// of the wall geometry the scene builds.

#include "WallSceneFixture.h"

#include "Classes/Building/Ceiling.h"
#include "Classes/Building/CeilingGroup.h"
#include "Classes/Model/WNCAccessorScope.h"
#include "Classes/Transactions/AccessorFloor.h"

#include <algorithm>

TEST_F(WallSceneFixture, BoxesUnderASlopedCeilingReachItsHighestPoint)
{
    buildFlat();
    Ceiling* west = ceilingAt({150, 200});
    Ceiling* east = ceilingAt({450, 200});
    ASSERT_TRUE(west && east);
    const float flat = slopeWestCeiling(west);
    const float base = floor->stackHeightStart();
    auto slope = [&](double x) { return flat + float(x) / 3; };
    AccessorFloor a(floor, AccessorReason::EditCommand, true);
    AccessorServices* services = a.services.get();

    // The inner wall: its west face under the slope, its east face under the flat ceiling.
    Wall* inner = walls().back();
    const double westX = std::min(inner->leftLine().start.x, inner->rightLine().start.x);
    float lo = 0, hi = 0;
    inner->wncGetMinHeight(&lo, &hi, services);
    EXPECT_NEAR(lo, flat, 0.05);
    EXPECT_NEAR(hi, slope(westX), 0.05);
    const AABB wallBox = inner->calculateAABB(services);
    EXPECT_NEAR(wallBox.minY, base, 0.05);
    EXPECT_NEAR(wallBox.maxY, base + slope(westX), 0.05);
    const fw::Rect outline = inner->intersectionPath()->bounds();
    EXPECT_FLOAT_EQ(wallBox.minX, float(outline.minX()));
    EXPECT_FLOAT_EQ(wallBox.maxZ, float(outline.maxY()));

    // The T junction at (300, 0) reaches as high as the slope over its west corners.
    Node* t = nodeAt.at({300, 0});
    const AABB nodeBox = t->calculateAABB(services);
    EXPECT_FLOAT_EQ(nodeBox.minX, 299);
    EXPECT_FLOAT_EQ(nodeBox.maxZ, 1);
    EXPECT_NEAR(nodeBox.maxY, base + slope(westX), 0.05);
    t->wncGetMinHeight(&lo, &hi, services);
    EXPECT_NEAR(lo, flat, 0.05);

    // The rooms: from their floors to their ceilings' highest corner.
    const AABB westBox = west->calculateAABB(services);
    const fw::Rect westOutline = west->separationPath()->bounds();
    EXPECT_FLOAT_EQ(westBox.minX, float(westOutline.minX()));
    EXPECT_FLOAT_EQ(westBox.maxX, float(westOutline.maxX()));
    EXPECT_FLOAT_EQ(westBox.maxZ, float(westOutline.maxY()));
    EXPECT_NEAR(westBox.minY, base + west->planeHeightForWalls(true, {150, 200}), 0.05);
    EXPECT_NEAR(westBox.maxY, base + slope(westOutline.maxX()), 0.05);
    const AABB eastBox = east->calculateAABB(services);
    EXPECT_NEAR(eastBox.maxY, base + flat, 0.05);

    // The named room of the west ceiling reaches as high as its ceilings.
    CeilingGroup* group = west->ceilingGroup(a);
    ASSERT_TRUE(group);
    const AABB groupBox = group->calculateAABB(services);
    EXPECT_NEAR(groupBox.maxY, base + slope(westOutline.maxX()), 0.05);
    EXPECT_NEAR(groupBox.minY, westBox.minY, 0.05);
}
