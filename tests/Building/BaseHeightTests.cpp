// Items stand at base heights their mode chooses, over the room planes of the floor they are on,
// in a building whose storeys stack.
#include "RoomPlanFixture.h"

#include "Classes/Building/PlaneDesc.h"
#include "Classes/Building/StackDesc.h"

#include <cmath>

namespace {

struct BaseHeightTest : RoomPlanFixture {
    // Two storeys with one room each; the upper room has a ceiling rising eastwards.
    void SetUp() override
    {
        RoomPlanFixture::SetUp();
        ground = floor;
        {
            AccessorFloor a(ground, AccessorReason::EditCommand, true);
            grid(a, 1, 1, 400, 300);
        }
        update();
        upper = addFloor(true);
        floor = upper;
        nodes.clear();
        {
            AccessorFloor a(upper, AccessorReason::EditCommand, true);
            grid(a, 1, 1, 400, 300);
        }
        update();
        auto slope = PlaneDesc::planeDescWithHeight(0);
        slope->updateWithPt1(fw::Point(0, 0), 200, fw::Point(400, 0), 300, fw::Point(0, 300), 200);
        ceilings().at(0)->setValueForKeyPath(slope->encodeString(), "properties.ceilingPlaneDescStr");
        auto raised = PlaneDesc::planeDescWithHeight(10);
        ceilings().at(0)->setValueForKeyPath(raised->encodeString(), "properties.floorPlaneDescStr");
    }

    Floor* ground = nullptr;
    Floor* upper = nullptr;
};

}  // namespace

TEST_F(BaseHeightTest, StoreysStackAndEachModeFindsItsBaseHeight)
{
    EXPECT_EQ(upper->underlyingLevel(), ground);
    EXPECT_FLOAT_EQ(upper->stackHeightStart(), ground->stackHeightStart() + ground->defaultWallHeight() + ground->ceilingPanelThickness());
    const float wallHeight = upper->defaultWallHeight();
    const float start = upper->stackHeightStart();
    struct Case {
        const char* mode;  // "$baseheightmode", null for none
        fw::Point at;
        float relative;  // at the point, over the floor's base
        float absolute;  // the mode's base height over the building's zero
    };
    // The item is 50 high and offset 30 in manual mode. At x = 200 the upper ceiling is at 250.
    const Case cases[] = {
        {nullptr, {200, 150}, 10, start},
        {"0", {200, 150}, 10, start},
        {"0", {900, 150}, 0, start},  // outside every room
        {"1", {200, 150}, 250 - 50, start + wallHeight - 50},
        {"1", {900, 150}, wallHeight - 50, start + wallHeight - 50},
        {"2.7", {200, 150}, 10, start},  // stacked, with nothing to stand on
        {"3", {200, 150}, 30, start + 30},
        {"10", {200, 150}, 0, 0},
        {"100", {100, 150}, 225, start + wallHeight},
        {"5", {200, 150}, 10, start},  // unknown: on the floor
    };
    AccessorDoc a(&document, AccessorReason::AdHocRead, false);
    for (const Case& c : cases) {
        auto properties = fw::Dictionary::create({{"height", fw::Value(50.0)}, {"$baseheightoffset", fw::Value(30.0)}});
        if (c.mode)
            properties->setObject(fw::Value(QString(c.mode).toDouble()), "$baseheightmode");
        const StackDesc& mode = StackDesc::GetInstance(properties.get());
        EXPECT_NEAR(BaseHeightAtPoint_Relative(c.at, properties.get(), upper, a), c.relative, 1e-3) << (c.mode ? c.mode : "none");
        EXPECT_NEAR(mode.DoGetBaseHeight(properties.get(), a, upper), c.absolute, 1e-3) << (c.mode ? c.mode : "none");
    }
    fw::LogCapture log;
    StackDesc::GetInstance(fw::Dictionary::create({{"$baseheightmode", fw::Value(5.0)}}).get());
    EXPECT_TRUE(log.contains("GetInstance - unknown baseHeightMode : 5"));
}

TEST_F(BaseHeightTest, ASlopedCeilingAnswersItsHeightAtPlanPoints)
{
    AccessorDoc a(&document, AccessorReason::AdHocRead, false);
    CeilingGroup* g = groups().at(0);
    const float start = upper->stackHeightStart();
    for (auto [x, expected] : {std::pair{0.0, 200.0f}, {200.0, 250.0f}, {400.0, 300.0f}})
        EXPECT_NEAR(g->heightAtPoint(fw::Point(x, 100), a), start + expected, 1e-3) << x;
    Ceiling* c = ceilings().at(0);
    bool found = false;
    EXPECT_NEAR(HeightOnCeilingPlaneForPoint_Relative(fw::Point(300, 100), upper, a, &found), 275, 1e-3);
    EXPECT_TRUE(found);
    EXPECT_NEAR(HeightOnCeilingPlaneForPoint_Relative(fw::Point(-50, 100), upper, a, &found), upper->defaultWallHeight(), 1e-3);
    EXPECT_FALSE(found);
    // A vertical plane has no height: an item on it stays at the floor's base.
    MPlane vertical;
    vertical.normal.x = 1;
    vertical.d = 5;
    c->floorPlaneDesc()->initWithPlane(&vertical);
    EXPECT_TRUE(std::isnan(PlaneHeightAt(vertical, 1, 1)));
    fw::LogCapture log;
    EXPECT_EQ(HeightOnFloorPlaneForPoint_Relative(fw::Point(300, 100), upper, a), 0.0f);
    EXPECT_TRUE(log.contains("HeightOnFloorPlane_Relative - plane without heights"));
    // The lower storey's room has a flat ceiling at its nodes' height (250) everywhere.
    floor = ground;
    EXPECT_NEAR(groups().at(0)->heightAtPoint(fw::Point(123, 45), a), ground->stackHeightStart() + 250, 1e-3);
}
