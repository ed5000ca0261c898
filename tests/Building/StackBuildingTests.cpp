// Storeys rest on the ceilings of the rooms beneath them, sink into the lower storey as far as
// their rooms stand clear of the ceilings under them, and take their default wall heights from
// the stack.
#include "StoreyFixture.h"

#include "Classes/Building/ModelUpdaters.h"
#include "Classes/Building/StackBuilding.h"


TEST_F(StackTest, StoreysStartWhereTheRoomsBeneathThemEnd)
{
    struct Case {
        const char* what;
        std::vector<float> lower;
        double upperX;  // where the upper storey's only room starts
        bool upperHasRoom;
        float upperStart, lowerStacked;
    };
    const float t = 28;
    const Case cases[] = {
        {"flat ceilings at 250", {250}, 0, true, 250 + t, 250},
        // The upper room stands over the 250 room alone: it rests on that ceiling.
        {"over the lower of two rooms", {250, 300}, 0, true, 300 - 50 + t, 250},
        {"over no room", {250, 300}, 2000, true, 300 + t, 300},
        {"upper storey without rooms", {250}, 0, false, 250 + t, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two fresh storeys per case, stacked on their own.
        Floor* lower = storey(addFloor(true), 0, c.lower);
        setPanel(lower, t);
        Floor* upper = storey(addFloor(true), c.upperX, c.upperHasRoom ? std::vector<float>{250} : std::vector<float>{});
        setPanel(upper, t);
        AccessorDoc a(&document, AccessorReason::AdHocRead, false);
        StackBuilding stack(std::vector<Floor*>{lower, upper}, a);
        ASSERT_EQ(stack.layerCount(), 2u);
        StackLayer* l = stack.FindLayer(lower);
        StackLayer* u = stack.FindLayer(upper);
        ASSERT_TRUE(l && u && l->next == u && !u->next);
        EXPECT_FLOAT_EQ(l->range.start, 0);
        EXPECT_FLOAT_EQ(u->range.start, c.upperStart);
        EXPECT_FLOAT_EQ(l->StackedDefaultWallHeight(), c.lowerStacked);
        // The top storey is as high as its rooms, or its default wall height without rooms.
        EXPECT_FLOAT_EQ(u->StackedDefaultWallHeight(), c.upperHasRoom ? 250 : upper->defaultWallHeight());
    }
    // Over a storey without rooms the upper one sinks by nothing: it starts at the lower's default height.
    Floor* lower = storey(addFloor(true), 0, {});
    setPanel(lower, t);
    Floor* upper = storey(addFloor(true), 0, {250, 300});
    setPanel(upper, t);
    AccessorDoc a(&document, AccessorReason::AdHocRead, false);
    StackBuilding stack(std::vector<Floor*>{lower, upper}, a);
    ASSERT_TRUE(stack.FindLayer(lower) && stack.FindLayer(upper));
    EXPECT_FLOAT_EQ(stack.FindLayer(upper)->range.start, lower->defaultWallHeight() + t);
    EXPECT_FLOAT_EQ(stack.FindLayer(lower)->StackedDefaultWallHeight(), lower->defaultWallHeight());
}

TEST_F(StackTest, OneLevelSpansItsRoomsAndNoLevelsSaySo)
{
    storey(floor, 0, {260, 240});
    AccessorDoc a(&document, AccessorReason::AdHocRead, false);
    StackBuilding one(std::vector<Floor*>{floor}, a);
    ASSERT_EQ(one.layerCount(), 1u);
    EXPECT_FLOAT_EQ(one.layers[0]->range.start, 0);
    EXPECT_FLOAT_EQ(one.layers[0]->range.end, 260);
    EXPECT_FLOAT_EQ(one.layers[0]->StackedDefaultWallHeight(), 260);
    EXPECT_EQ(one.layers[0]->itemCount(), 2u);
    EXPECT_FALSE(one.FindLayer(&document));
    fw::LogCapture log;
    StackBuilding none(std::vector<Floor*>{}, a);
    EXPECT_TRUE(log.contains("UpdateHeights - no layers"));
}

TEST_F(StackTest, TheUpdaterWritesTheStackedHeightsOnlyWithTwoStoreys)
{
    onlyStorey();
    storey(floor, 0, {300});
    Floor* lower = floor;
    const float before = lower->defaultWallHeight();
    ASSERT_NE(before, 300);
    {
        AccessorFloor a(lower, AccessorReason::EditCommand, true);
        StackBuildingUpdater::fullChange(a, nullptr);
    }
    EXPECT_FLOAT_EQ(lower->defaultWallHeight(), before);  // one storey: left alone

    Floor* upper = storey(addFloor(true), 0, {250});
    {
        AccessorFloor a(upper, AccessorReason::EditCommand, true);
        StackBuildingUpdater::fullChange(a, nullptr);
    }
    EXPECT_FLOAT_EQ(lower->defaultWallHeight(), 300);
    EXPECT_FLOAT_EQ(upper->defaultWallHeight(), 250);
    EXPECT_FLOAT_EQ(upper->stackHeightStart(), 300 + lower->ceilingPanelThickness());
}
