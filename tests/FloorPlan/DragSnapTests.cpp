// Dragged walls keep to their normal while Command or Option is held; dragged nodes merge, land on
// the floor below or line up with the far ends of their walls.
#include "SnapFixture.h"

#include "Classes/FloorPlan/NodeSnapManager.h"
#include "Classes/FloorPlan/WallDragSnapManager.h"
#include "Classes/Model/AccessorServices.h"

#include "Platform/Core/UserDefaults.h"

// A kind's hooks are protected; the tests ask one directly through this friend of the base.
struct ModifierDragManagerTestPeer {
    // Forwards straight to the protected hook, so a test sees which items a kind would handle
    // without beginning a drag or opening an accessor.
    static fw::Ref<fw::Array> selectItems(ModifierDragManager* manager, const fw::Array& staged)
    {
        return manager->_selectItems(staged);
    }
};

using fw::Point;

namespace {
double dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
Point minus(Point a, Point b) { return Point(a.x - b.x, a.y - b.y); }

// The stored integer is inverted: on writes 0 and off writes 1. Tests pass the plain meaning and
// leave the inversion to this helper.
void setOption(const char* option, bool on)
{
    fw::UserDefaults::standardUserDefaults().setInteger(on ? 0 : 1, SettingsManager::keyForOption(QString::fromLatin1(option)));
}

// Drives one slanted wall through begin, move and end under the accessor reasons of a mouse drag.
// Key changes go in separately through press(), so a test can put them before, during or outside a
// drag.
struct WallDrag : SnapFixture {
    Wall* wall = nullptr;
    // u runs along the wall and n is its normal. Both have length 1, so dot() with either gives
    // the part of a movement in that direction.
    const Point u = polar(Point(), 1, 30);
    const Point n = polar(Point(), 1, 120);

    void SetUp() override
    {
        SnapFixture::SetUp();
        // The wall lies at 30 degrees, neither level nor upright. A lock to the x or y axis would
        // therefore give other results than the lock to the wall's own normal.
        buildPlan({{"A", Point(0, 0)}, {"B", polar(Point(0, 0), 400, 30)}}, {{"W", "A", "B"}}, {0, 1}, {0});
        makeView(makeSnapTestManager);
        wall = walls.at("W");
        AccessorDoc a(&document, AccessorReason::EditCommand, true);
        a.SetSelection(wall);
    }
    void TearDown() override
    {
        // The defaults are shared by the whole process, so a test that switched the option off
        // must not pass that on to the next one. TearDown also runs after a failed ASSERT.
        setOption("snapByModifiers", true);
        SnapFixture::TearDown();
    }
    WallDragSnapManager* manager() const { return view->wallDragSnapManager(); }

    // The wall's own drag steps, as the drag tool makes them.
    void begin()
    {
        AccessorFloor a(floor, AccessorReason::MouseDown, true);
        a.SetSelection(wall);
        wall->beginMoveObject(a.services.get());
    }
    void moveBy(Point v)
    {
        AccessorFloor a(floor, AccessorReason::MouseDragged, true);
        a.SetSelection(wall);
        // moveObjectTo takes an absolute origin, so v is added to where the wall stands now, not
        // to where the drag began. After a snapped step the next v counts from the snapped place.
        const Point o = wall->origin();
        wall->moveObjectTo(Point(o.x + v.x, o.y + v.y), Point(), a.services.get());
    }
    void end()
    {
        AccessorFloor a(floor, AccessorReason::MouseUp, true);
        a.SetSelection(wall);
        wall->endMoveObject(a.services.get());
    }
    void press(unsigned flags)
    {
        // The flags reach the modifier manager in a bare event, with no mouse movement. Any shift
        // of the wall after this call comes from the key change alone.
        GVEvent e;
        e.modifierFlags = flags;
        AccessorFloor a(floor, AccessorReason::FlagsChanged, true);
        a.SetSelection(wall);
        view->modifierManager()->updateFlagsFromEvent(e, a);
    }
};
}  // namespace

TEST(WallToleranceDragRule, TheSmallerComponentUnder25IsDropped)
{
    // The smaller of the two absolute components decides. (100, 30) stays free because 30 is too
    // much, (24.9, -300) snaps, and (25, 25) does not, so the limit itself is excluded. A zero
    // vector counts as snapping.
    const struct {
        Point v;
        bool snaps;
    } cases[] = {{{100, 20}, true}, {{-20, 100}, true}, {{100, 30}, false}, {{20, 20}, true},
                 {{-30, -100}, false}, {{0, 0}, true}, {{24.9, -300}, true}, {{25, 25}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(WallToleranceDragRule::doSnapByToleranceForVector(c.v), c.snaps) << c.v.x << ", " << c.v.y;
}

TEST_F(WallDrag, WithoutAModifierTheWallFollowsTheMouse)
{
    begin();
    const Point a0 = wall->originNodeOrigin();
    moveBy(Point(120, 80));
    // No current rule means that the step was taken over unsnapped, which the two offsets of 120
    // and 80 confirm.
    EXPECT_EQ(manager()->currentRule(), nullptr);
    EXPECT_NEAR(wall->originNodeOrigin().x - a0.x, 120, 1e-6);
    EXPECT_NEAR(wall->originNodeOrigin().y - a0.y, 80, 1e-6);
    end();
    // Ending the drag must empty the handled items and put the base origin back to the default
    // point, so that nothing of this drag is left for the next begin.
    EXPECT_TRUE(manager()->items().isEmpty());
    EXPECT_EQ(manager()->baseOrigin(), Point());
}

TEST_F(WallDrag, WithCommandOrOptionTheWallMovesAlongItsNormalOnly)
{
    for (unsigned flags : {unsigned(fw::CommandKeyMask), unsigned(fw::OptionKeyMask)}) {
        // Here the key is down before the drag begins. The test that follows presses it in the
        // middle of one, which takes a different path.
        press(flags);
        begin();
        const Point a0 = wall->originNodeOrigin(), b0 = wall->destinationNodeOrigin();
        moveBy(Point(150, 90));
        EXPECT_EQ(manager()->currentRule(), manager()->parallelRule());
        const Point moved = minus(wall->originNodeOrigin(), a0);
        EXPECT_NEAR(dot(moved, u), 0, 1e-3) << flags;
        // The normal part must equal that of the mouse movement. The lock drops the part along the
        // wall and neither scales nor rounds the rest.
        EXPECT_NEAR(dot(moved, n), dot(Point(150, 90), n), 1e-3) << flags;
        // The second end is checked as well, because a wall stretched along its own line could
        // still have a correct first end.
        EXPECT_NEAR(dot(minus(wall->destinationNodeOrigin(), b0), u), 0, 1e-3) << flags;
        end();
        // Releases the key so that the next round starts with its own flag alone.
        press(0);
    }
}

// Pressing Command during a drag takes back the part along the wall; releasing it gives it back.
TEST_F(WallDrag, AModifierInTheMiddleOfADragSnapsBackAndReleasingItReturns)
{
    begin();
    const Point a0 = wall->originNodeOrigin();
    moveBy(Point(100, 0));
    press(fw::CommandKeyMask);
    const Point locked = minus(wall->originNodeOrigin(), a0);
    EXPECT_NEAR(dot(locked, u), 0, 1e-3);
    // cos 120 is -0.5, so the movement (100, 0) has -50 along n. The locked wall has shifted by 50
    // against its normal and has lost the 86.6 along u.
    EXPECT_NEAR(dot(locked, n), dot(Point(100, 0), n), 1e-3);
    EXPECT_EQ(manager()->currentRule(), manager()->parallelRule());
    press(0);
    // The full (100, 0) returns without another mouse step. The manager thus has to remember the
    // unsnapped movement; working from the locked position would lose the part along the wall for
    // good.
    const Point free = minus(wall->originNodeOrigin(), a0);
    EXPECT_NEAR(free.x, 100, 1e-3);
    EXPECT_NEAR(free.y, 0, 1e-3);
    // Both keys count as one lock for a wall.
    press(fw::CommandKeyMask | fw::OptionKeyMask);
    EXPECT_NEAR(dot(minus(wall->originNodeOrigin(), a0), u), 0, 1e-3);
    press(0);
    end();
}

TEST_F(WallDrag, WithModifierSnappingOffNothingMovesOnAKeyChange)
{
    // With the option off, a press during a running drag must leave the wall at the unsnapped
    // offset and select no rule.
    setOption("snapByModifiers", false);
    begin();
    const Point a0 = wall->originNodeOrigin();
    moveBy(Point(100, 0));
    press(fw::CommandKeyMask);
    EXPECT_NEAR(wall->originNodeOrigin().x - a0.x, 100, 1e-6);
    EXPECT_NEAR(wall->originNodeOrigin().y - a0.y, 0, 1e-6);
    EXPECT_EQ(manager()->currentRule(), nullptr);
    press(0);
    end();
}

TEST_F(WallDrag, OutsideADragAKeyChangesNothingAndMisuseIsLogged)
{
    const Point a0 = wall->originNodeOrigin();
    press(fw::CommandKeyMask);
    press(0);
    EXPECT_EQ(wall->originNodeOrigin(), a0);
    // The capture starts after the harmless key presses, so the messages looked for below come
    // from the two misuses.
    fw::LogCapture log;
    // An end without a begin is logged instead of being carried out.
    manager()->endDragOrigin(Point(), wall);
    EXPECT_TRUE(log.contains("begin / ends mustn't intersect"));
    AccessorDoc a(&document, AccessorReason::MouseDown, true);
    // A begin without a sender is refused as well. The manager must not count as being in a drag
    // afterwards, or the next proper begin would be taken for an overlapping one.
    manager()->beginDragOrigin(Point(), nullptr, a);
    EXPECT_TRUE(log.contains("pSender"));
    EXPECT_FALSE(manager()->betweenBeginAndEnd());
}

// Only a single selected wall is handled.
TEST_F(WallDrag, TwoItemsOrANodeAreNotHandled)
{
    // The wall is paired with one of its own end nodes. The hook answers with an empty list and
    // does not pick the wall out of the mixed selection.
    auto pair = fw::make<fw::Array>();
    pair->addObject(fw::Value(static_cast<fw::Object*>(wall)));
    pair->addObject(fw::Value(static_cast<fw::Object*>(nodes.at("A"))));
    EXPECT_TRUE(ModifierDragManagerTestPeer::selectItems(manager(), *pair)->isEmpty());
    auto node = fw::make<fw::Array>();
    node->addObject(fw::Value(static_cast<fw::Object*>(nodes.at("A"))));
    EXPECT_TRUE(ModifierDragManagerTestPeer::selectItems(manager(), *node)->isEmpty());
    auto one = fw::make<fw::Array>();
    one->addObject(fw::Value(static_cast<fw::Object*>(wall)));
    EXPECT_EQ(ModifierDragManagerTestPeer::selectItems(manager(), *one)->count(), 1);
}

// ---------------------------------------------------------------------------

namespace {
// Restores the two options that its tests switch off and offers the grid rule on its own, apart
// from the other rules of the node snap manager.
struct NodeDrag : SnapFixture {
    void TearDown() override
    {
        setOption("snapToGrid", true);
        setOption("snapByUnderlayingFloor", true);
        SnapFixture::TearDown();
    }
    // Asks the rule directly, so neither merging nor the floor below can answer first. The same
    // point is passed for both positions, and the node itself is not moved here.
    fw::Ref<NodeSnapSuggestion> grid(const char* node, Point o)
    {
        AccessorFloor a(floor, AccessorReason::MouseDragged, true);
        return view->nodeSnapManager()->gridRule()->suggestionForNode(nodes.at(node), o, o, a);
    }
};
}  // namespace

TEST_F(NodeDrag, TheGridRuleLinesTheNodeUpWithTheFarEndsOfItsWalls)
{
    // The groups stand far apart in x, so the walls of one case don't come near those of another.
    // Free has no wall and so no far end to line up with.
    buildPlan({{"Y", Point(0, 0)},
               {"X1", Point(10, 300)},
               {"X2", Point(1300, 10)},
               {"X3", Point(2300, 300)},
               {"Z", Point(2000, 0)},
               {"P", Point(3000, 0)},
               {"P1", Point(3000, 300)},
               {"P2", Point(3010, 290)},
               {"V", Point(5000, 0)},
               {"V1", Point(5005, 300)},
               {"V2", Point(5300, 10)},
               {"V3", Point(4700, 15)},
               {"Free", Point(7000, 0)},
               {"Y2", Point(1000, 0)}},
              {{"w1", "Y", "X1"},
               {"w2", "Y2", "X2"},
               {"w3", "Z", "X3"},
               {"p1", "P", "P2"},
               {"p2", "P2", "P1"},
               {"v1", "V", "V1"},
               {"v2", "V", "V2"},
               {"v3", "V", "V3"}},
              {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, {0, 1, 2, 3, 4, 5, 6, 7});
    makeView(makeSnapTestManager);
    // X2 is proposed at y 30 and still snaps to y 0, although an offset of 25 is already too much
    // for an alignment. X2 itself stands only 10 off. For P2 the lines x 3000 and y 300 cross
    // exactly on P1, so the result is moved by 1 each way to (3001, 301). V has y 10 and y 15 to
    // choose from and takes the nearer 10.
    struct {
        const char* what;
        const char* node;
        Point o;
        bool snaps;
        Point expected;
    } cases[] = {
        {"one wall, nearly vertical: the far end's x", "X1", Point(14, 320), true, Point(0, 320)},
        {"one wall, nearly level: the far end's y", "X2", Point(1310, 30), true, Point(1310, 0)},
        {"one wall, aslant: nothing", "X3", Point(2310, 310), false, Point()},
        {"two walls: x of one, y of the other, never onto a neighbour", "P2", Point(3004, 296), true, Point(3001, 301)},
        {"more walls: the two closest to the grid", "V", Point(5002, 6), true, Point(5005, 10)},
        {"a free node", "Free", Point(7003, 4), false, Point()},
    };
    for (const auto& c : cases) {
        auto s = grid(c.node, c.o);
        // An ASSERT, because the origin is read next and an empty suggestion has none. In the
        // cases that don't snap, the expected point is a mere filler.
        ASSERT_EQ(bool(s), c.snaps) << c.what;
        if (s) {
            EXPECT_NEAR(s->origin().x, c.expected.x, 1e-6) << c.what;
            EXPECT_NEAR(s->origin().y, c.expected.y, 1e-6) << c.what;
        }
    }
}

TEST(NodeGridSnapRule, AlignmentModesAndPriorities)
{
    // Mode 1 is a nearly vertical pair, 2 a nearly level one and 0 neither. The priority is the
    // smaller offset: (300, 24) gives mode 2 with 24. At 25 the mode is already 0, yet the
    // priority is still written. Equal offsets, coinciding points included, give mode 2.
    const struct {
        Point f, t;
        int mode;
        float priority;
    } cases[] = {{{0, 0}, {300, 24}, 2, 24}, {{0, 0}, {24, 300}, 1, 24}, {{0, 0}, {25, 300}, 0, 25},
                 {{0, 0}, {10, 10}, 2, 10},  {{5, 5}, {5, 5}, 2, 0}};
    for (const auto& c : cases) {
        // Starts at a value that no offset can have, so a priority left unwritten would fail the
        // comparison.
        float priority = -1;
        EXPECT_EQ(NodeGridSnapRule::snapAlignByDistanceFrom(c.f, c.t, &priority), c.mode);
        EXPECT_FLOAT_EQ(priority, c.priority);
    }
}

// The node snap manager: with Shift held it follows the mouse; the floor below
// wins over the grid; each switch turns its rule off.
TEST_F(NodeDrag, TheManagerAsksMergeFloorBelowAndGridInOrder)
{
    Floor* below = floor;
    {
        AccessorFloor a(below, AccessorReason::EditCommand, true);
        FloorItemFactory::createNode(Point(200, 305), nullptr, 250, false, a);
    }
    // The member now names the upper floor, and the drag lambda reads that member. The node made
    // before stays on the floor below, at (200, 305).
    floor = addFloor(true);
    ASSERT_EQ(building->selectedUnderlyingFloor(), below);
    buildPlan({{"Y", Point(0, 0)}, {"X", Point(10, 300)}}, {{"w", "Y", "X"}}, {0, 1}, {0});
    makeView(makeSnapTestManager);
    Node* x = nodes.at("X");
    // Asks for a suggestion but doesn't set the node's origin, so X stands at (10, 300) for each
    // question and the answers don't build on one another.
    auto drag = [&](Point o) -> fw::Ref<NodeSnapSuggestion> {
        AccessorFloor a(floor, AccessorReason::MouseDragged, true);
        a.SetSelection(x);
        return view->nodeSnapManager()->snapDragOrigin(o, o, x, a);
    };
    auto onBelow = drag(Point(202, 306));
    ASSERT_TRUE(onBelow);
    // The grid rule has an answer for this proposal too, as the next question shows, so getting
    // the lower node's exact position proves the order of the rules.
    EXPECT_EQ(onBelow->origin(), Point(200, 305));
    EXPECT_TRUE(onBelow->highlightsAnchorNode());
    EXPECT_EQ(view->nodeSnapManager()->currentRule(), view->nodeSnapManager()->ufRule());
    setOption("snapByUnderlayingFloor", false);
    auto onGrid = drag(Point(202, 306));
    ASSERT_TRUE(onGrid);
    // X stands 10 beside Y, so their wall counts as vertical and Y's x of 0 is taken, however far
    // away the proposed 202 is. The proposed y of 306 is kept.
    EXPECT_EQ(onGrid->origin(), Point(0, 306));
    setOption("snapToGrid", false);
    EXPECT_FALSE(drag(Point(202, 306)));
    EXPECT_EQ(view->nodeSnapManager()->currentRule(), nullptr);
    setOption("snapToGrid", true);
    // With the grid on again, X could line up with Y as before. Shift must suppress that and also
    // clear the remembered suggestion.
    setModifiers(fw::ShiftKeyMask);
    EXPECT_FALSE(drag(Point(14, 306)));
    EXPECT_EQ(view->nodeSnapManager()->currentSuggestion(), nullptr);
    setModifiers(0);
}

// ---------------------------------------------------------------------------
// The base of the drag snap managers, with a kind that handles the staged selection as it is.

namespace {
// The hooks offer no rule and no suggestion of their own, so whatever moves or holds the node in
// these tests is the work of the base class. The flag draggable lets a test forbid the drag.
struct AxisDragManager : ModifierDragManager {
    bool draggable = true;
    bool _canSnapBack() override { return true; }
    fw::Ref<fw::Array> _selectItems(const fw::Array& staged) override { return staged.copy(); }
    IDragRule* _selectRule_outSuggestion(const fw::Array&, fw::Ref<ISnapSuggestion>*, AccessorDoc&) override { return nullptr; }
    IDragRule* _selectRule_origin_outSuggestion(const fw::Array&, fw::Point, fw::Ref<ISnapSuggestion>*, AccessorDoc&) override
    {
        return nullptr;
    }
    fw::Ref<ISnapSuggestion> _snapOrigin(fw::Point, AccessorDoc&) override { return {}; }
    bool _selectionIsDraggableFor(AccessorDoc&) override { return draggable; }
};

// Drives a manager made by the test itself, not one belonging to the view, with a single node at
// (100, 100) as the dragged item.
struct AxisDrag : SnapFixture {
    fw::Ref<AxisDragManager> manager;
    Node* node = nullptr;

    void SetUp() override
    {
        SnapFixture::SetUp();
        buildPlan({{"N", Point(100, 100)}}, {}, {0}, {});
        makeView(makeSnapTestManager);
        node = nodes.at("N");
        manager = fw::make<AxisDragManager>();
        AccessorDoc a(&document, AccessorReason::DocumentInit, true);
        manager->initWithAccessor(a);
        a.SetSelection(node);
    }
    void TearDown() override
    {
        setOption("snapByModifiers", true);
        SnapFixture::TearDown();
    }
    void begin()
    {
        AccessorFloor a(floor, AccessorReason::MouseDown, true);
        a.SetSelection(node);
        manager->beginDragOrigin(node->origin(), node, a);
    }
    // A drag step: the node goes where it was proposed.
    void step(Point v)
    {
        AccessorFloor a(floor, AccessorReason::MouseDragged, true);
        a.SetSelection(node);
        // v counts from the node's present origin, so a step that was held back doesn't add to the
        // next one.
        const Point p(node->origin().x + v.x, node->origin().y + v.y);
        if (auto s = manager->snapOrigin(p, a))
            node->setOrigin(s->origin());
        else
            node->setOrigin(p);
    }
    void press(unsigned flags)
    {
        // flagsChanged gets an accessor and no event, so the new keys have to be in place before
        // it is called.
        setModifiers(flags);
        AccessorFloor a(floor, AccessorReason::FlagsChanged, true);
        a.SetSelection(node);
        manager->flagsChanged(a);
    }
};
}  // namespace

TEST_F(AxisDrag, CommandLocksToTheHorizontalOptionToTheVerticalBothToNeither)
{
    begin();
    step(Point(60, 40));
    ASSERT_EQ(node->origin(), Point(160, 140));
    // The drag goes from (100, 100) to (160, 140). Command keeps the x of 160 and puts y back to
    // 100; Option does the reverse. The rows follow each other without a release between them, so
    // each result has to be worked out from the start and the full movement, not from the position
    // shown last.
    const struct {
        unsigned flags;
        Point expected;
    } presses[] = {{fw::CommandKeyMask, {160, 100}},
                   {fw::CommandKeyMask | fw::OptionKeyMask, {160, 140}},
                   {fw::OptionKeyMask, {100, 140}},
                   {0, {160, 140}},
                   {fw::CommandKeyMask, {160, 100}},
                   {0, {160, 140}}};
    for (const auto& p : presses) {
        press(p.flags);
        EXPECT_NEAR(node->origin().x, p.expected.x, 1e-9) << p.flags;
        EXPECT_NEAR(node->origin().y, p.expected.y, 1e-9) << p.flags;
    }
    manager->endDragOrigin(node->origin(), node);
    // Outside a drag a key changes nothing.
    press(fw::CommandKeyMask);
    EXPECT_EQ(node->origin(), Point(160, 140));
    press(0);
}

TEST_F(AxisDrag, WithModifierSnappingOffTheItemsStayPut)
{
    setOption("snapByModifiers", false);
    begin();
    step(Point(60, 40));
    press(fw::CommandKeyMask);
    EXPECT_EQ(node->origin(), Point(160, 140));
    press(0);
    manager->endDragOrigin(node->origin(), node);
}

TEST_F(AxisDrag, ASelectionThatMayNotBeDraggedStaysAtTheStart)
{
    // The hook refuses the drag, and each step is then answered with the start point instead of
    // with nothing. An empty suggestion would let step() move the node.
    manager->draggable = false;
    begin();
    step(Point(60, 40));
    EXPECT_EQ(node->origin(), Point(100, 100));
    step(Point(-30, 10));
    EXPECT_EQ(node->origin(), Point(100, 100));
    manager->endDragOrigin(node->origin(), node);
    // The hook still answers false here, so the true comes from the end of the drag, which resets
    // the manager's remembered answer.
    EXPECT_TRUE(manager->selectionIsDraggable());
}

TEST_F(AxisDrag, ABeginDuringADragIsRefusedAndADeletedItemLeavesTheHandledOnes)
{
    begin();
    EXPECT_EQ(manager->items().count(), 1);
    fw::LogCapture log;
    // The second begin comes while the first drag is open. It is logged, and the one end further
    // down is enough to close the drag.
    begin();
    EXPECT_TRUE(log.contains("begin / ends mustn't intersect"));
    AccessorDoc a(&document, AccessorReason::EditCommand, true);
    // The node is merely announced as deleted and still exists, so its origin can be read for the
    // end. A drag that has lost its last item must still end in the normal way.
    manager->itemWillBeDeleted(node, a);
    EXPECT_TRUE(manager->items().isEmpty());
    manager->endDragOrigin(node->origin(), node);
    EXPECT_FALSE(manager->betweenBeginAndEnd());
}
