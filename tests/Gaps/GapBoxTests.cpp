// The scene box of a door or window in its wall: the turned opening around its centre, from its
// base height up.

#include "GapFixture.h"

#include <cmath>

using namespace gaps_test;

namespace {
struct GapBoxTest : GapFixture {};
}  // namespace

TEST_F(GapBoxTest, AnOpeningsBoxIsTheTurnedOpeningAroundItsCentreFromItsBaseHeightUp)
{
    struct Case {
        const char* what;
        fw::Point a, b, at;
        float wallWidth;
        bool isWindow;
        float sill;
        double halfX, halfZ;  // the turned opening's reach from its centre
        float height;
    };
    const double diagonal = (90.0 / 2 + 24.0 / 2) * std::sqrt(0.5);
    const std::vector<Case> cases = {
        {"door along x", {0, 0}, {500, 0}, {200, 3}, 20, false, 0, 45, 10, 210},
        {"window along y", {1000, 0}, {1000, 400}, {1004, 200}, 30, true, 90, 15, 60, 120},
        {"door on a diagonal", {2100, 100}, {2400, 400}, {2250, 255}, 24, false, 0, diagonal, diagonal, 210},
    };
    const float base = floor->stackHeightStart();
    for (const Case& c : cases) {
        Wall* w = wall(node(c.a.x, c.a.y), node(c.b.x, c.b.y), c.wallWidth);
        Gap* g = c.isWindow ? static_cast<Gap*>(window(w, c.at)) : static_cast<Gap*>(door(w, c.at));
        ASSERT_TRUE(g && g->isDockedToWall()) << c.what;
        if (c.isWindow)
            g->properties()->setObject(fw::Value(c.sill), "$baseheightoffset");
        const fw::Point o = g->origin();  // on the wall's central line
        const AABB box = g->calculateAABB(services());
        EXPECT_NEAR(box.minX, o.x - c.halfX, 1e-3) << c.what;
        EXPECT_NEAR(box.maxX, o.x + c.halfX, 1e-3) << c.what;
        EXPECT_NEAR(box.minZ, o.y - c.halfZ, 1e-3) << c.what;
        EXPECT_NEAR(box.maxZ, o.y + c.halfZ, 1e-3) << c.what;
        EXPECT_FLOAT_EQ(box.minY, base + c.sill) << c.what;
        EXPECT_FLOAT_EQ(box.maxY, base + c.sill + c.height) << c.what;
        // The opening lies within its wall's box.
        const AABB wallBox = w->calculateAABB(services());
        EXPECT_GE(box.minX, wallBox.minX - 1e-3) << c.what;
        EXPECT_LE(box.maxX, wallBox.maxX + 1e-3) << c.what;
        EXPECT_GE(box.minZ, wallBox.minZ - 1e-3) << c.what;
        EXPECT_LE(box.maxZ, wallBox.maxZ + 1e-3) << c.what;
    }
}
