// Storeys rest on the ceilings of the rooms beneath them, sink into the lower storey as far as
// their rooms stand clear of the ceilings under them, and take their default wall heights from
// the stack.
#include "StoreyFixture.h"

#include "Classes/Building/FullUpdate.h"
#include "Classes/Building/GraphRoomUpdaters.h"
#include "Classes/Building/ModelUpdaters.h"
#include "Classes/Building/StackBuilding.h"

#include "Platform/Core/RunLoop.h"

#include <array>
#include <functional>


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

// The heights a file holds come back as they were written: the update after a read (at once, or a
// second later without a scene) leaves them, though its rooms would stack otherwise; a full update
// asked for later stacks them.
TEST_F(StackTest, AReadDocumentKeepsTheStoreyHeightsItWasSavedWith)
{
    onlyStorey();
    Floor* lower = storey(floor, 0, {300});
    Floor* upper = storey(addFloor(true), 0, {250});
    const float written = lower->defaultWallHeight();
    ASSERT_NE(written, 300);
    fw::Seam<IModelUpdaters>::Scope realUpdaters{&buildingModelUpdaters()};
    FullUpdate::updateAfterRead(&document);
    EXPECT_FLOAT_EQ(lower->defaultWallHeight(), written);
    EXPECT_FLOAT_EQ(upper->stackHeightStart(), written + lower->ceilingPanelThickness());
    FullUpdate::delayedUpdateWithDocument(&document);
    fw::RunLoop::main().runFor(1.3);
    EXPECT_FLOAT_EQ(lower->defaultWallHeight(), written);
    EXPECT_FALSE(FullUpdate::keepsStoredHeights());
    FullUpdate::updateWithDocument(&document);
    EXPECT_FLOAT_EQ(lower->defaultWallHeight(), 300);
}

namespace {
// A plane through h at the origin rising by perX along x.
QString slopedPlane(float h, float perX)
{
    fw::Ref<PlaneDesc> p = PlaneDesc::planeDescWithHeight(h);
    p->updateWithPt1(fw::Point(0, 0), h, fw::Point(100, 0), h + 100 * perX, fw::Point(0, 100), h);
    return p->encodeString();
}
}  // namespace

// The updater keeps each storey's ceilings' bounds between its passes and works out again only
// those of the ceilings that changed: after every edit it writes what a stack built afresh says.
struct StackMemoTest : StackTest {
    Floor* lower = nullptr;
    Floor* upper = nullptr;
    void SetUp() override
    {
        StackTest::SetUp();
        onlyStorey();
        lower = storey(floor, 0, {250, 300});
        upper = storey(addFloor(true), 0, {250, 260});
        restack();
    }
    Ceiling* ceilingAt(Floor* f, fw::Point p)
    {
        floor = f;
        return at(ceilings(), p);
    }
    void restack()
    {
        AccessorFloor a(upper, AccessorReason::EditCommand, true);
        StackBuildingUpdater::fullChange(a, nullptr);
    }
    std::array<float, 3> heights() const { return {lower->defaultWallHeight(), upper->defaultWallHeight(), upper->stackHeightStart()}; }
    void expectAsAFreshStack()
    {
        AccessorDoc a(&document, AccessorReason::AdHocRead, false);
        StackBuilding fresh(std::vector<Floor*>{lower, upper}, a);
        ASSERT_TRUE(fresh.FindLayer(lower) && fresh.FindLayer(upper));
        EXPECT_FLOAT_EQ(lower->defaultWallHeight(), fresh.FindLayer(lower)->StackedDefaultWallHeight());
        EXPECT_FLOAT_EQ(upper->defaultWallHeight(), fresh.FindLayer(upper)->StackedDefaultWallHeight());
        EXPECT_FLOAT_EQ(upper->stackHeightStart(), fresh.FindLayer(upper)->range.start);
    }
};

TEST_F(StackMemoTest, AfterEachEditTheStackIsThatOfAFreshOne)
{
    auto plane = [](Ceiling* c, const QString& key, const QString& desc) {
        ASSERT_TRUE(c);
        c->setValueForKeyPath(desc, key);
    };
    // Drag steps and the release as the editor makes them, with the graph's own room work.
    auto moveUpperNode = [&](fw::Point from, std::vector<fw::Point> steps) {
        Node* n = nodes.count({from.x, from.y}) ? nodes[{from.x, from.y}] : nullptr;
        ASSERT_TRUE(n);
        fw::Seam<IRoomUpdaters>::Scope realRooms{&buildingRoomUpdaters()};
        for (size_t i = 0; i < steps.size(); ++i) {
            AccessorFloor a(upper, i + 1 < steps.size() ? AccessorReason::MouseDragged : AccessorReason::MouseUp, true);
            n->setValueForKeyPath(fw::Value(steps[i]), "properties.origin");
            n->triggerWNCChange();
        }
        nodes[{steps.back().x, steps.back().y}] = n;
    };
    const QString ceilingKey = "properties.ceilingPlaneDescStr", floorKey = "properties.floorPlaneDescStr";
    struct Edit {
        const char* what;
        std::function<void()> apply;
    };
    const Edit edits[] = {
        {"a lower ceiling raised", [&] { plane(ceilingAt(lower, {600, 150}), ceilingKey, PlaneDesc::planeDescWithHeight(340)->encodeString()); }},
        {"an upper floor raised", [&] { plane(ceilingAt(upper, {600, 150}), floorKey, PlaneDesc::planeDescWithHeight(30)->encodeString()); }},
        {"an upper ceiling sloped", [&] { plane(ceilingAt(upper, {600, 150}), ceilingKey, slopedPlane(260, 0.1f)); }},
        {"a corner under the slope moved out", [&] { moveUpperNode({800, 0}, {{900, 0}}); }},
        {"the corner dragged in steps", [&] { moveUpperNode({900, 0}, {{950, 0}, {1000, 10}, {980, 0}}); }},
        {"a lower room split by a sloped wall", [&] {
             plane(ceilingAt(lower, {200, 150}), ceilingKey, slopedPlane(250, 0.2f));
             floor = lower;
             {
                 AccessorFloor a(lower, AccessorReason::EditCommand, true);
                 wall(a, {100, 0}, {100, 300});
             }
             update();
         }},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.what);
        const std::array<float, 3> before = heights();
        e.apply();
        restack();
        EXPECT_NE(heights(), before);  // the edit moves the stack
        expectAsAFreshStack();
    }
}

TEST_F(StackMemoTest, ARecordWithTooManyNotesIsNotTrusted)
{
    SurfaceChangeNotes& notes = upper->floorRefs().surfaceNotes;
    static char others[SurfaceChangeNotes::kMostNotes];
    for (const char& c : others)
        notes.note(&c);
    const std::array<float, 3> before = heights();
    // Its note no longer fits: the record is not trusted and the next pass reads every ceiling.
    Ceiling* c = ceilingAt(upper, {200, 150});
    ASSERT_TRUE(c);
    c->setValueForKeyPath(PlaneDesc::planeDescWithHeight(320)->encodeString(), "properties.ceilingPlaneDescStr");
    EXPECT_TRUE(notes.stackOverflowed);
    restack();
    EXPECT_NE(heights(), before);
    expectAsAFreshStack();
    EXPECT_FALSE(notes.stackOverflowed);
    EXPECT_TRUE(notes.forStack.empty());
}
