// The managers of this view's own concerns: zoom, tools, modifiers, cursor, dependants, flip,
// snapping switches and autoscroll.
#include "FloorViewFixture.h"

#include "Classes/Base/CursorFactory.h"
#include "Classes/FloorPlan/PlanTools.h"
#include "Classes/Transactions/IACBehaviour.h"

#include "Platform/Core/RunLoop.h"

using fw::EventType;
using fw::Point;
using Trace = std::vector<std::string>;

// Opens _curRect to the autoscroll test, which compares the visible area before and after a tick.
// It stands outside the unnamed namespace below, so it is one type at global scope.
struct FloorViewManagerTestPeer {
    static fw::Rect curRect(const AutoscrollManager* manager) { return manager->_curRect(); }
};

namespace {
// The room exists before makeView runs, so the view starts on a plan 1200 by 900. Tests that need
// room to scroll or to keep a centre add to it or check the sizes first.
struct FloorViewManagers : FloorViewFixture {
    void SetUp() override
    {
        FloorViewFixture::SetUp();
        ground = addFloor(true);
        addRoom(ground, fw::Rect(0, 0, 1200, 900));
        makeView();
        // Drops what building the view may have recorded, so that a count such as the single
        // DragTool.scroll entry covers the test's own events.
        fvTrace().clear();
    }
    Floor* ground = nullptr;
};
}  // namespace

// Walks the table up from the default at index 3 to its end, returns to the default, then walks
// down to the other end. At both ends a further step must return false and leave the index alone.
TEST_F(FloorViewManagers, ZoomStepsThroughTheTableAndKeepsTheCentre)
{
    // A plan larger than the window, looked at in its middle: every step keeps that point in the centre.
    addRoom(ground, fw::Rect(-2000, -1500, 4000, 3000));
    {
        // The braces end the accessor before the view is focused. The view is told of the larger
        // plan first, because the middle can be held through the steps only if there is plan
        // around it to scroll over.
        AccessorFloor a(ground, AccessorReason::AdHocChange, true);
        view->optimalRectDidChange(a.services.get());
    }
    view->focusModelPoint(Point(300, 200), false);
    ZoomManager* zoom = view->zoomManager();
    // These values are exact in binary, so the casts to float below lose nothing.
    const double factors[7] = {0.125, 0.25, 0.375, 0.5, 0.75, 1.0, 2.0};
    ASSERT_EQ(zoom->zooms().size(), 7u);
    EXPECT_EQ(zoomIndex(), 3);
    EXPECT_FLOAT_EQ(view->zoomFactor(), 0.5f);
    // Read back rather than taken as (300, 200): the loop then measures drift between steps, not
    // how exactly focusing hit the point.
    const Point centre = view->modelCenter();
    for (int i = 4; i <= 6; ++i) {
        EXPECT_TRUE(zoom->incrementZoom());
        EXPECT_EQ(zoomIndex(), i);
        EXPECT_FLOAT_EQ(view->zoomFactor(), float(factors[i]));
        EXPECT_NEAR(view->modelCenter().x, centre.x, 1.0) << i;
        EXPECT_NEAR(view->modelCenter().y, centre.y, 1.0) << i;
    }
    EXPECT_FALSE(zoom->canIncrementZoom());
    EXPECT_FALSE(zoom->incrementZoom());
    EXPECT_EQ(zoomIndex(), 6);
    // The result says whether the zoom changed: going from 2.0 back to 0.5 gives true, asking
    // again at 0.5 gives false.
    EXPECT_TRUE(zoom->setDefaultZoom());
    EXPECT_FALSE(zoom->setDefaultZoom());
    EXPECT_FLOAT_EQ(view->zoomFactor(), 0.5f);
    // Starts at 2 because the default sits at 3; the factors met are 0.375, 0.25 and 0.125.
    for (int i = 2; i >= 0; --i) {
        EXPECT_TRUE(zoom->decrementZoom());
        EXPECT_FLOAT_EQ(view->zoomFactor(), float(factors[i]));
    }
    EXPECT_FALSE(zoom->decrementZoom());
    EXPECT_EQ(zoomIndex(), 0);
}

// The label doubles the factor, so the default of 0.5 reads "100 %" and the largest, 2.0, reads
// "400 %". The names must stay in the order of the factors, since one index serves both.
TEST_F(FloorViewManagers, ZoomNamesAreTwiceTheValueWithAPercentSign)
{
    const QStringList& names = view->zoomManager()->zoomNames();
    const char* expected[7] = {"25 %", "50 %", "75 %", "100 %", "150 %", "200 %", "400 %"};
    ASSERT_EQ(names.size(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(names[i], expected[i]);
}

TEST_F(FloorViewManagers, AStylesAttributeChosenElsewhereRedrawsThePlan)
{
    // Cleared first, because a view already marked for drawing would pass whatever the
    // announcement does.
    view->setNeedsDisplay(false);
    PlanAttributes::announce();
    EXPECT_TRUE(view->needsDisplay());
}

TEST_F(FloorViewManagers, AZoomIndexFromADamagedDocumentIsClamped)
{
    // With seven entries the valid range is 0 to 6: -4 goes up to 0, 7 and 1000 come down to 6,
    // and 2 passes unchanged. The manager is told nothing between the write and the read.
    for (const auto& [stored, used] : std::vector<std::pair<int, int>>{{-4, 0}, {7, 6}, {1000, 6}, {2, 2}}) {
        fvDocument->properties()->setObject(fw::Value(stored), "zoomIndex");
        EXPECT_EQ(view->zoomManager()->selectedZoomIndex(), used) << stored;
    }
}

TEST_F(FloorViewManagers, CommandScrollZoomsAndAPlainScrollDoesNot)
{
    // The event goes in through the application, so its routing to the view is tested too. Only
    // the vertical delta varies; the horizontal one stays 0.
    auto scroll = [this](unsigned flags, double dy) {
        auto e = fw::Event::scrollEvent(windowPoint(Point(100, 100)), flags, window.get(), 0, dy, false);
        fw::Application::sharedApplication()->sendEvent(e.get());
    };
    scroll(fw::CommandKeyMask, 1);
    EXPECT_EQ(zoomIndex(), 4);
    EXPECT_EQ(fvTraceOf("DragTool.scroll").size(), 1u);
    // Without the Command key the index stays at 4, so the next zoom step still starts from there.
    scroll(0, 1);
    EXPECT_EQ(zoomIndex(), 4);
    // A gesture's first second allows two steps.
    scroll(fw::CommandKeyMask, 1);
    EXPECT_EQ(zoomIndex(), 5);
    // The table goes on to index 6, so staying at 5 shows the gesture's limit at work and not the
    // end of the table.
    scroll(fw::CommandKeyMask, 1);
    EXPECT_EQ(zoomIndex(), 5);
}

TEST_F(FloorViewManagers, TheToolIndexIsClampedAndNamesTheWallTools)
{
    ToolManager* tools = view->toolManager();
    ASSERT_EQ(tools->tools().size(), 6u);
    // Six tools give the range 0 to 5, so 9 is read as 5 and -3 as 0. A null name marks an index
    // with no wall tool; 1 and 2 are the two that have one.
    const struct {
        int stored, used;
        const char* wallTool;
    } cases[] = {{0, 0, nullptr}, {1, 1, "WallTool"}, {2, 2, "VirtualWallTool"}, {3, 3, nullptr},
                 {5, 5, nullptr}, {9, 5, nullptr},    {-3, 0, nullptr}};
    for (const auto& c : cases) {
        fvDocument->properties()->setObject(fw::Value(c.stored), "toolIndex");
        EXPECT_EQ(tools->toolIndex(), c.used) << c.stored;
        EXPECT_EQ(static_cast<ToolBase*>(tools->selectedTool()), tools->tools()[size_t(c.used)].get()) << c.stored;
        ToolBase* wall = tools->currentWallTool();
        // A missing tool and a null name both turn into a null QString, so "no wall tool" needs no
        // branch of its own.
        EXPECT_EQ(wall ? wall->className() : QString(), c.wallTool ? QString(c.wallTool) : QString()) << c.stored;
    }
}

TEST_F(FloorViewManagers, TheDragToolUnfreezesTheViewWhileSelected)
{
    // The wall tool comes first to make the view not editable; otherwise the second check could
    // pass without the switch having done anything.
    setToolIndex(ToolManager::WallToolIndex);
    EXPECT_FALSE(view->editable());
    setToolIndex(ToolManager::DragToolIndex);
    EXPECT_TRUE(view->editable());
}

// The counter goes 0, 1, 0 for the balanced pair. The extra end takes it to -1, which is logged
// and set back to 0. If it stayed at -1, a later begin would only bring it to 0 and would not
// suspend.
TEST_F(FloorViewManagers, AnUnbalancedEndOfTheSuspensionLeavesUnitingOn)
{
    ViewRegion region;
    region.isEmpty = false;
    region.rect = fw::Rect(0, 0, 10, 10);
    GVTool_Default::beginSuspend(true);
    ViewRegion suspended = region;
    view->toolManager()->uniteWithCurrentViewPortInModelBounds(&suspended, view.get());
    EXPECT_EQ(suspended.rect, region.rect);
    GVTool_Default::endSuspend(true);
    // Capturing starts after the balanced end, so the message can come from the surplus call
    // alone.
    fw::LogCapture log;
    GVTool_Default::endSuspend(true);
    EXPECT_TRUE(log.contains("gShared_GVTool_Default_suspendCounter : -1"));
    EXPECT_EQ(GVTool_Default::suspendCounter(), 0);
    ViewRegion united = region;
    view->toolManager()->uniteWithCurrentViewPortInModelBounds(&united, view.get());
    // With uniting on, the 10 by 10 region must grow to take in the view's visible part, so any
    // change of the rectangle is enough here.
    EXPECT_NE(united.rect, region.rect);
}

TEST_F(FloorViewManagers, ModifierMeaningsFollowTheHeldKeys)
{
    ModifierManager* m = view->modifierManager();
    const struct {
        unsigned flags;
        bool snapping, horizontal, vertical, rotate, faster;
    } cases[] = {
        {0, true, false, false, false, false},
        {fw::ShiftKeyMask, false, false, false, false, false},
        {fw::CommandKeyMask, true, true, false, false, false},
        {fw::OptionKeyMask, true, false, true, true, true},
        {fw::ControlKeyMask, true, false, false, false, false},
    };
    for (const auto& c : cases) {
        // Each event carries the complete set of held keys. Snapping is off in the Shift row and
        // on again in the Command row, so no key may linger from the event before.
        GVEvent e;
        e.modifierFlags = c.flags;
        AccessorDoc a(&document, AccessorReason::FlagsChanged, true);
        m->updateFlagsFromEvent(e, a);
        EXPECT_EQ(m->snappingIsActive(), c.snapping) << c.flags;
        EXPECT_EQ(m->dragHorizontalModifier(), c.horizontal) << c.flags;
        EXPECT_EQ(m->dragVerticalModifier(), c.vertical) << c.flags;
        EXPECT_EQ(m->rotateModifier(), c.rotate) << c.flags;
        EXPECT_EQ(m->moveFasterModifier(), c.faster) << c.flags;
        // A mask of several bits asks whether at least one of them is held. Option alone satisfies
        // it, while Control, which is not in the mask, does not.
        EXPECT_EQ(m->modifierIsActive(fw::ShiftKeyMask | fw::OptionKeyMask | fw::CommandKeyMask),
                  (c.flags & (fw::ShiftKeyMask | fw::OptionKeyMask | fw::CommandKeyMask)) != 0);
    }
}

TEST_F(FloorViewManagers, TheCursorIsSetOnlyWhenItChanges)
{
    CursorManager* cursors = view->cursorManager();
    ASSERT_TRUE(cursors->cursorDesc());
    EXPECT_TRUE(cursors->cursorDesc()->isEqualToCursorDesc(CursorFactory::cursorDescArrow().get()));
    // The I-beam is put in place without the manager knowing. If the manager passed on an arrow
    // equal to its current one, the I-beam would be overwritten; a different cursor does replace
    // it.
    scrollView->setDocumentCursor(fw::Cursor::IBeamCursor());
    cursors->setCursorDesc(CursorFactory::cursorDescArrow());
    EXPECT_EQ(scrollView->documentCursor(), fw::Cursor::IBeamCursor().get());
    cursors->setCursorDesc(CursorFactory::cursorDescCrosshair());
    EXPECT_EQ(scrollView->documentCursor(), CursorFactory::cursorDescCrosshair()->cursor().get());
}

TEST_F(FloorViewManagers, DependantsOfASelectionAndFlipping)
{
    AccessorDoc a(&document, AccessorReason::EditCommand, true);
    fw::Array* walls = a.behaviour->WallsInFloor();
    ASSERT_EQ(walls->count(), 4);
    auto* wall = walls->objectAtIndex(0).as<Wall>();
    // Dragging a wall has to carry its two end nodes along, so both belong to the set. They are
    // cast to fw::Object first so that the lookup compares object pointers.
    auto set = DependencyManager::draggingDependenciesForSelectable(wall, a);
    EXPECT_TRUE(set->containsObject(fw::Value(static_cast<fw::Object*>(wall->originNode()))));
    EXPECT_TRUE(set->containsObject(fw::Value(static_cast<fw::Object*>(wall->destinationNode()))));
    a.SetSelection(wall);
    view->dependencyManager()->selectionDidChange(a);
    EXPECT_EQ(view->dependencyManager()->dependenciesForDragging()->count(), set->count());
    // The node is not deleted here; the notice alone must take it out of the set, so that a drag
    // does not reach for an object that is about to go.
    view->dependencyManager()->itemWillBeDeleted(wall->originNode(), a);
    EXPECT_FALSE(view->dependencyManager()->dependenciesForDragging()->containsObject(
        fw::Value(static_cast<fw::Object*>(wall->originNode()))));

    // The wall is still selected from above and can be flipped; a node on its own cannot.
    EXPECT_TRUE(view->flipManager()->canFlip(a));
    a.SetSelection(wall->originNode());
    EXPECT_FALSE(view->flipManager()->canFlip(a));
}

TEST_F(FloorViewManagers, SnapSwitchesReadTheDefaultsWithInvertedSense)
{
    const SnappingSettings* s = view->settingsManager()->settings();
    EXPECT_TRUE(s->snapToGrid && s->snapParallelAndPerpendicular && s->snapByAngles && s->snapByDocking &&
                s->snapByModifiers && s->snapByUnderlyingFloor);
    // A stored 0 means on and 2 means off, so the value is not a plain boolean. The last key
    // spells "Underlaying" where its field has "Underlying"; the strings must be kept as they are
    // to find the stored choice.
    const struct {
        const char* key;
        bool SnappingSettings::*field;
    } options[] = {{"snappingConfig_snapToGrid", &SnappingSettings::snapToGrid},
                   {"snappingConfig_snapParallelAndPerpendicular", &SnappingSettings::snapParallelAndPerpendicular},
                   {"snappingConfig_snapByAngles", &SnappingSettings::snapByAngles},
                   {"snappingConfig_snapByDocking", &SnappingSettings::snapByDocking},
                   {"snappingConfig_snapByModifiers", &SnappingSettings::snapByModifiers},
                   {"snappingConfig_snapByUnderlayingFloor", &SnappingSettings::snapByUnderlyingFloor}};
    for (const auto& o : options) {
        fw::UserDefaults::standardUserDefaults().setInteger(2, o.key);
        // The same settings pointer is read after each write, so a change of the defaults must
        // show through it without fetching it again.
        EXPECT_FALSE(s->*o.field) << o.key;
        fw::UserDefaults::standardUserDefaults().setInteger(0, o.key);
        EXPECT_TRUE(s->*o.field) << o.key;
    }
    SyncManager* sync = view->syncManager();
    EXPECT_TRUE(sync->allowDragSnapping());
    sync->setAllowDragSnapping(false);
    // Two refusals are undone by one permission: this is a switch, not a counter. A counter would
    // still refuse at the end.
    sync->setAllowDragSnapping(false);
    sync->setAllowDragSnapping(true);
    EXPECT_TRUE(sync->allowDragSnapping());
}

namespace {
double gFakeNow = 1000;
// Time in seconds that moves only when the test moves it, so the scroll distances do not depend on
// how fast the test runs.
double fakeClock() { return gFakeNow; }
}  // namespace

TEST_F(FloorViewManagers, AutoscrollMovesTowardsAPointerPastTheEdge)
{
    AutoscrollManager::setClockForTesting(fakeClock);
    auto& tool = recordingTool<RecTool<DragTool>>(0);
    tool.autoscrollDragged = true;
    AutoscrollManager* scroll = view->autoscrollManager();
    const fw::Rect visible = FloorViewManagerTestPeer::curRect(scroll);
    // The view must be wider than its visible part, or there would be nothing to scroll to on the
    // right.
    ASSERT_GT(view->frame().size.width, visible.size.width);

    // Inside the visible area: no timer.
    send(EventType::LeftMouseDown, view->viewPointToModelPoint(Point(visible.origin.x + 100, visible.origin.y + 100)));
    send(EventType::LeftMouseDragged, view->viewPointToModelPoint(Point(visible.origin.x + 150, visible.origin.y + 100)));
    EXPECT_FALSE(scroll->isRunning());

    // Past the right edge: the timer starts, an on-time tick moves 4, a late one 8.
    send(EventType::LeftMouseDragged,
         view->viewPointToModelPoint(Point(visible.origin.x + visible.size.width + 200, visible.origin.y + 100)));
    ASSERT_TRUE(scroll->isRunning());
    gFakeNow += 1.0 / 15;
    // The tick is called by hand, without a run loop. The distance follows the time passed: 1/15 s
    // gives 4, then 2/15 s gives 8, 12 in total.
    scroll->handleTimer(nullptr);
    EXPECT_NEAR(FloorViewManagerTestPeer::curRect(scroll).origin.x, visible.origin.x + 4, 1e-6);
    gFakeNow += 2.0 / 15;
    scroll->handleTimer(nullptr);
    EXPECT_NEAR(FloorViewManagerTestPeer::curRect(scroll).origin.x, visible.origin.x + 12, 1e-6);

    // The tool no longer wants it: the next tick stops.
    tool.autoscrollDragged = false;
    // Whether the tool still wants scrolling is asked at the tick, so the timer runs on until this
    // call.
    scroll->handleTimer(nullptr);
    EXPECT_FALSE(scroll->isRunning());
    send(EventType::LeftMouseUp, Point(0, 0));
    // The clock is set on the class and would outlive this view, so it is handed back for later
    // tests.
    AutoscrollManager::setClockForTesting(nullptr);
}
