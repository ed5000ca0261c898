// The graphics view driven by synthetic events over a layer of boxes.
#include "ModelFixtures.h"

#include "Classes/Model/ScrollProgress.h"
#include "Classes/Model/ScrollProgressDispatch.h"
#include "Classes/GUIUtilities/ACContainer.h"
#include "Classes/Model/IAVTechnique.h"
#include "Classes/Model/ViewInstructionSeams.h"
#include "Platform/Core/Log.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

#include <gtest/gtest.h>

using fw::Point;
using fw::Rect;
using fw::Size;

TEST(GraphicsViewMouse, ClickSelectsShiftClickTogglesOptionClickDeselects)
{
    Plan plan;
    // Box a covers (100, 100) to (200, 150) and box b covers (400, 100) to (460, 160); the points
    // used in these tests follow from that.
    plan.click(Point(120, 110));
    EXPECT_TRUE(plan.selected(plan.a));
    EXPECT_TRUE(plan.a->isSelected());
    EXPECT_FALSE(plan.selected(plan.b));

    plan.click(Point(420, 120));  // a plain click makes b the only selected item
    EXPECT_FALSE(plan.selected(plan.a));
    EXPECT_TRUE(plan.selected(plan.b));

    plan.click(Point(120, 110), fw::ShiftKeyMask);  // shift adds an unselected item
    EXPECT_TRUE(plan.selected(plan.a));
    EXPECT_TRUE(plan.selected(plan.b));

    plan.down(Point(420, 120), fw::ShiftKeyMask);  // shift on a selected item deselects it at mouse-up
    // The press alone must leave b selected, because it could still turn into a drag of the whole
    // selection.
    EXPECT_TRUE(plan.selected(plan.b));
    plan.up(Point(420, 120), fw::ShiftKeyMask);
    EXPECT_FALSE(plan.selected(plan.b));
    EXPECT_TRUE(plan.selected(plan.a));

    plan.click(Point(130, 120), fw::OptionKeyMask);
    EXPECT_FALSE(plan.selected(plan.a));

    // Selects a again first, so the double click on b can be seen neither to select b nor to clear
    // a.
    plan.click(Point(120, 110));
    plan.view->doMouseDown(plan.event(Point(420, 120), 0, 2), plan.accessor);  // double clicks select nothing here
    plan.up(Point(420, 120));
    EXPECT_TRUE(plan.selected(plan.a));
    EXPECT_FALSE(plan.selected(plan.b));
}

TEST(GraphicsViewMouse, DragMovesTheSelectionAndEndsTheMove)
{
    Plan plan;
    plan.down(Point(120, 110));
    plan.drag(Point(135, 120));
    EXPECT_TRUE(plan.a->isBeingDragged());
    // The origin from before the drag is kept while the move goes on; the box itself has already
    // moved at this point.
    EXPECT_EQ(plan.a->originBeforeDragging().toPoint(), Point(100, 100));
    plan.drag(Point(150, 130));
    // The mouse is now (30, 20) away from the mouse-down, and so is the box from its first origin
    // (100, 100).
    EXPECT_EQ(plan.a->origin(), Point(130, 120));
    EXPECT_EQ(plan.layer->begins, 1);  // only objects that start to move are announced
    plan.up(Point(150, 130));
    EXPECT_EQ(plan.layer->ends, 1);
    EXPECT_FALSE(plan.a->isBeingDragged());
    EXPECT_TRUE(plan.a->originBeforeDragging().isNull());
    EXPECT_EQ(plan.b->origin(), Point(400, 100));
}

TEST(GraphicsViewMouse, ShiftClickFollowedByADragMovesAndDeselectsNothing)
{
    Plan plan;
    plan.click(Point(120, 110));
    plan.click(Point(420, 120), fw::ShiftKeyMask);
    plan.down(Point(420, 120), fw::ShiftKeyMask);
    // The shift press marked the selected b for deselection at mouse-up. This drag drops that mark
    // and moves both selected boxes by (10, 10).
    plan.drag(Point(430, 130), fw::ShiftKeyMask);
    plan.up(Point(430, 130), fw::ShiftKeyMask);
    EXPECT_TRUE(plan.selected(plan.a));
    EXPECT_TRUE(plan.selected(plan.b));
    EXPECT_EQ(plan.a->origin(), Point(110, 110));
    EXPECT_EQ(plan.b->origin(), Point(410, 110));
}

TEST(GraphicsViewMouse, HandleDragResizesWithinTheFrameLimits)
{
    Plan plan;
    plan.click(Point(120, 110));
    // The south-east handle sits 23 screen points out from the corner (200, 150).
    plan.down(Point(223, 173));
    EXPECT_EQ(plan.view->clickedHandle(), 3);
    EXPECT_TRUE(plan.a->isBeingResized());
    EXPECT_EQ(plan.a->currentResizeHandleIndex(), 3);

    // The mouse moves by (100, 50) from where the handle was taken, and the size grows by the same
    // amount from 100 × 50.
    plan.drag(Point(323, 223));
    EXPECT_EQ(plan.a->size(), Size(200, 100));
    EXPECT_EQ(plan.a->origin(), Point(100, 100));

    plan.drag(Point(5000, 5000));  // the maximum frame size is 500 × 400
    EXPECT_EQ(plan.a->size(), Size(500, 400));

    plan.drag(Point(0, 0));  // past the north-west corner: minimum size, north-west corner kept
    EXPECT_EQ(plan.a->size(), Size(10, 10));
    EXPECT_EQ(plan.a->origin(), Point(100, 100));

    plan.up(Point(0, 0));
    EXPECT_FALSE(plan.a->isBeingResized());
    EXPECT_FALSE(plan.a->properties()->containsKey("currentResizeHandleIndex"));
    // The anchor is a mark for the running drag and must be reset at its end, as must the view's
    // clicked handle, where -1 stands for none.
    EXPECT_EQ(plan.a->anchorPoint().x, SelectableBox::NoDragCoordinate);
    EXPECT_EQ(plan.view->clickedHandle(), -1);
}

TEST(GraphicsViewMouse, HandleDragOfARotatedBoxKeepsTheOppositeCornerOnThePlan)
{
    Plan plan;
    plan.a->properties()->setObject(30.0f, "rotation");
    // The click is on the box's centre, which a rotation about the centre leaves in place.
    plan.click(Point(150, 125));
    const auto positions = plan.a->resizeHandlePositions(1);
    const Point o = plan.a->origin();
    // Handle positions are given relative to the origin in the unturned box, so they are offset by
    // the origin and then rotated about the centre to get the point on the plan.
    const Point handle = GraphicsUtilities::rotatePoint(Point(o.x + positions[3].x, o.y + positions[3].y),
                                                        plan.a->centerPoint(), 30);
    // The plan position of the north-west corner is the origin rotated about the centre. Resizing
    // moves the centre, so the stored origin has to change to keep this corner still; comparing
    // the origins themselves would be wrong.
    const Point anchorBefore = GraphicsUtilities::rotatePoint(o, plan.a->centerPoint(), 30);
    plan.down(handle);
    ASSERT_EQ(plan.view->clickedHandle(), 3);
    plan.drag(Point(handle.x + 40, handle.y + 25));
    plan.up(Point(handle.x + 40, handle.y + 25));
    const Point anchorAfter = GraphicsUtilities::rotatePoint(plan.a->origin(), plan.a->centerPoint(), 30);
    EXPECT_NEAR(anchorAfter.x, anchorBefore.x, 1e-3);
    EXPECT_NEAR(anchorAfter.y, anchorBefore.y, 1e-3);
    // Turned back by 30 degrees, the drag of (40, 25) is about (47, 2) along the box's own axes,
    // so the width has to grow.
    EXPECT_GT(plan.a->size().width, 100);
}

TEST(GraphicsViewMouse, ProportionalHandleDragFollowsTheKindsTiedAxes)
{
    // A drag of the south-east handle that asks for 200 × 200 on a box of ratio 100 : 80 : 50
    // (width : height : depth), for each set of tied axes; the box size is 500 × 300 × 400 at most.
    struct Case {
        int axes;
        // The footprint on the plan: its height member is the box's depth. The field below is the
        // box's vertical height, kept as the property of that name.
        Size size;
        float height;
    };
    const Case cases[] = {
        {SBAxisWidth | SBAxisDepth, Size(200, 100), 80},                   // plan fit, height alone
        {SBAxisWidth | SBAxisHeight | SBAxisDepth, Size(200, 100), 160},   // plan fit, height follows
        {SBAxisWidth | SBAxisHeight, Size(200, 200), 160},                 // height follows the width
        {SBAxisHeight | SBAxisDepth, Size(200, 187.5), 300},               // height 320 shrinks to 300
    };
    // The drag adds (100, 150) to 100 × 50, which asks for 200 × 200. Width and depth tied at 100
    // : 50 fit into that as 200 × 100. A height tied to the width is 200 * 80 / 100 = 160. Height
    // and depth tied at 80 : 50 would need 200 * 80 / 50 = 320, so the height stops at 300 and the
    // depth becomes 300 * 50 / 80 = 187.5.
    for (const Case& c : cases) {
        // A new plan for each case, so that no size or selection carries over from the one before.
        Plan plan;
        plan.a->proportionalAxes = c.axes;
        plan.a->ratio = SBDimension{100, 80, 50};
        plan.click(Point(120, 110));
        plan.down(Point(223, 173));
        plan.drag(Point(323, 323));
        plan.up(Point(323, 323));
        EXPECT_NEAR(plan.a->size().width, c.size.width, 1e-3) << c.axes;
        EXPECT_NEAR(plan.a->size().height, c.size.height, 1e-3) << c.axes;
        EXPECT_NEAR(plan.a->floatForPropertyKey("height"), c.height, 1e-3) << c.axes;
        EXPECT_NEAR(plan.a->origin().x, 100, 1e-3) << c.axes;  // the north-west corner stays
        EXPECT_NEAR(plan.a->origin().y, 100, 1e-3) << c.axes;
    }
}

TEST(GraphicsViewMouse, RotateHandleRotatesAboutTheCentre)
{
    Plan plan;
    plan.click(Point(120, 110));
    plan.down(Point(223, 125));  // the right rotate handle
    // The handle is 23 points to the right of the middle of the right edge, (200, 125).
    EXPECT_EQ(plan.view->clickedRotateHandle(), 3);
    EXPECT_TRUE(plan.a->isBeingRotated());
    // The press does not fix the starting angle; the first drag event does. Later events turn the
    // box relative to it, so this one has to leave the rotation at 0.
    plan.drag(Point(223, 125));  // takes the first angle
    EXPECT_FLOAT_EQ(plan.a->rotation(), 0);
    // This point and the next lie 73 from the centre, as the handle does: straight down the plan
    // first, then to the left. Positive rotation therefore runs from +x towards +y.
    plan.drag(Point(150, 198));  // a quarter turn about (150, 125)
    EXPECT_NEAR(plan.a->rotation(), 90, 1e-3);
    plan.drag(Point(77, 125));
    EXPECT_NEAR(plan.a->rotation(), 180, 1e-3);
    plan.up(Point(77, 125));
    EXPECT_FALSE(plan.a->isBeingRotated());
    EXPECT_EQ(plan.a->origin(), Point(100, 100));
}

TEST(GraphicsViewMouse, RubberBandSelectsWhatItCoversUnderTheModifierRules)
{
    Plan plan;
    plan.down(Point(50, 50));
    ASSERT_TRUE(plan.view->selectionRectActive());
    plan.drag(Point(250, 200));
    // The band from (50, 50) to (250, 200) contains a and ends well before b, which starts at x =
    // 400. The selection is already up to date during the drag, before the mouse-up.
    EXPECT_TRUE(plan.selected(plan.a));
    EXPECT_FALSE(plan.selected(plan.b));
    plan.up(Point(250, 200));
    EXPECT_FALSE(plan.view->selectionRectActive());
    EXPECT_TRUE(plan.accessor.triggers.contains("CURSOR"));

    // Shift: what was selected toggles off inside; outside items keep their earlier state.
    plan.down(Point(50, 50), fw::ShiftKeyMask);
    plan.drag(Point(250, 200), fw::ShiftKeyMask);
    EXPECT_FALSE(plan.selected(plan.a));
    // Each drag works from the selection as it was at the mouse-down, not from the previous drag.
    // Widening the band turns b on and narrowing it turns b off again; once the band shrinks to
    // (60, 60), a gets back its earlier selected state.
    plan.drag(Point(500, 200), fw::ShiftKeyMask);
    EXPECT_FALSE(plan.selected(plan.a));
    EXPECT_TRUE(plan.selected(plan.b));
    plan.drag(Point(250, 200), fw::ShiftKeyMask);
    EXPECT_FALSE(plan.selected(plan.b));
    plan.drag(Point(60, 60), fw::ShiftKeyMask);
    EXPECT_TRUE(plan.selected(plan.a));
    plan.up(Point(60, 60), fw::ShiftKeyMask);

    // Option: inside items are deselected, the rest of the selection is kept.
    plan.click(Point(420, 120), fw::ShiftKeyMask);
    ASSERT_TRUE(plan.selected(plan.a) && plan.selected(plan.b));
    plan.down(Point(50, 50), fw::OptionKeyMask);
    plan.drag(Point(250, 200), fw::OptionKeyMask);
    plan.up(Point(250, 200), fw::OptionKeyMask);
    EXPECT_FALSE(plan.selected(plan.a));
    EXPECT_TRUE(plan.selected(plan.b));

    // Without modifiers the selection is cleared at the mouse-down.
    plan.down(Point(300, 300));
    // Read between the mouse-down and the mouse-up, so it is the press that empties the selection.
    EXPECT_TRUE(plan.accessor.staged.empty());
    plan.up(Point(300, 300));
}

TEST(GraphicsViewMouse, ClickOnABackgroundObjectStartsARectangleAndCollectsBackgroundObjects)
{
    Plan plan;
    auto bg1 = TestBox::boxIn(plan.layer.get(), Point(0, 0), Size(800, 800));
    auto bg2 = TestBox::boxIn(plan.layer.get(), Point(50, 50), Size(500, 500));
    // A press on a background object does not pick that object up but starts the rubber band, as a
    // press on empty plan does.
    bg1->background = bg2->background = true;
    plan.down(Point(300, 300));
    EXPECT_TRUE(plan.view->selectionRectActive());
    // The band is 2 × 1 and is treated as a click. Both background boxes contain (300, 300), and
    // both are added, not just the upper one.
    plan.up(Point(302, 301));  // below 8 × 8: every background object under the corner is added
    EXPECT_TRUE(plan.selected(bg1));
    EXPECT_TRUE(plan.selected(bg2));
    EXPECT_FALSE(plan.selected(plan.a));
}

TEST(GraphicsViewMouse, ADragCancelsPendingDeselections)
{
    Plan plan;
    plan.click(Point(120, 110));
    plan.down(Point(120, 110), fw::OptionKeyMask);
    // A single point of movement is enough to count as a drag and to drop the deselection that the
    // option press left for the mouse-up.
    plan.drag(Point(121, 110), fw::OptionKeyMask);
    plan.up(Point(121, 110), fw::OptionKeyMask);
    EXPECT_TRUE(plan.selected(plan.a));
}

TEST(GraphicsViewHandles, SameSizeOnScreenAtEveryZoom)
{
    Plan plan;
    plan.accessor.SetSelection(plan.a.get());
    for (float z : {0.25f, 0.5f, 1.0f, 2.0f, 4.0f}) {
        fw::LogCapture quiet;
        plan.view->setZoomFactor(z);
        ASSERT_FLOAT_EQ(plan.view->zoomFactor(), z);
        // The 23 screen points become 23 / z plan units: 92 at zoom 0.25 and 5.75 at zoom 4. The
        // hit area shrinks in the same way, from 32 to 2 units on each side of the centre.
        const Point centre(200 + 23.0 / z, 150 + 23.0 / z);  // south-east handle
        Point offset;
        // 7.9 screen points lie just inside the handle's half width of 8, and 8.1 in the loop
        // below just outside. The offset handed back is the handle's centre minus the point asked
        // about, hence the negative x.
        EXPECT_EQ(plan.a->checkPointInHandle(Point(centre.x + 7.9 / z, centre.y - 7.9 / z), &offset, plan.view.get(),
                                             &plan.accessor), 3) << z;
        EXPECT_NEAR(offset.x, -7.9 / z, 1e-9);
        // Callers that do not need the offset may pass null for it.
        for (double d : {-8.1, 8.1})
            EXPECT_EQ(plan.a->checkPointInHandle(Point(centre.x + d / z, centre.y), nullptr, plan.view.get(), &plan.accessor),
                      -1) << z << " " << d;
        EXPECT_EQ(plan.a->checkPointInHandle(Point(centre.x - 7.9 / z, centre.y + 7.9 / z), nullptr, plan.view.get(),
                                             &plan.accessor), 3) << z;
    }
    // With two objects staged the resize handles answer nothing, the representative's rotate handles do.
    plan.view->setZoomFactor(1);
    plan.accessor.AddToSelection(plan.b.get());
    plan.accessor.representative = plan.b.get();
    EXPECT_EQ(plan.a->checkPointInHandle(Point(223, 173), nullptr, plan.view.get(), &plan.accessor), -1);
    EXPECT_EQ(plan.a->checkPointInRotateHandle(Point(223, 125), nullptr, plan.view.get(), &plan.accessor), -1);
    // Box b's right rotate handle: 23 points out from its right edge at 460, halfway between 100
    // and 160.
    EXPECT_EQ(plan.b->checkPointInRotateHandle(Point(483, 130), nullptr, plan.view.get(), &plan.accessor), 3);
}

TEST(GraphicsViewByName, AccessorsReadTheSelectionAndTellOfDeletions)
{
    Plan plan;
    EXPECT_TRUE(plan.view->isKindOfClass(fw::View::staticClass()));
    // The view's internal selection is filled directly here. It is a different list from the
    // accessor's staged selection, which is set further down for the deletion check.
    plan.view->gvInternals()->selection->addObject(fw::Value(plan.a.get()));
    // Reading gvInternals by name answers the selection array and not the internals object itself.
    fw::Array* shown = plan.view->valueForKey("gvInternals").toArray();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->count(), 1);
    plan.accessor.SetSelection(plan.a.get());
    // Calls by name take their arguments as values, so the accessor is passed wrapped. Telling the
    // view of the deletion has to take the item out of the staged selection, or it would still
    // refer to a deleted object.
    plan.view->performSelectorWithArguments("itemWillBeDeleted:accessor:", {fw::Value(plan.a.get()), plan.accessor.wrapped()});
    EXPECT_TRUE(plan.accessor.staged.empty());
    fw::LogCapture log;
    plan.a->performSelector("prepareDelete");
    EXPECT_TRUE(log.contains("-[Selectable prepareDelete] - has to be overwritten by subclasses! ('TestBox')"));
}

TEST(GraphicsViewCoordinates, MappingBetweenModelAndView)
{
    // The offset is added before the zoom is applied: (0 + 100) * 2 = 200 and (0 + 50) * 2 = 100.
    // The way back divides first and then subtracts.
    EXPECT_EQ(GraphicsView::modelPointToViewPoint(Point(0, 0), Point(100, 50), 2), Point(200, 100));
    EXPECT_EQ(GraphicsView::viewPointToModelPoint(Point(200, 100), Point(100, 50), 2), Point(0, 0));
    // Only the origin of a rectangle takes the offset, (1 + 1) * 2 = 4 and (2 + 1) * 2 = 6; the
    // size is just multiplied by the zoom.
    EXPECT_EQ(GraphicsView::modelRectToViewRect(Rect(1, 2, 10, 20), Point(1, 1), 2), Rect(4, 6, 20, 40));
    EXPECT_EQ(GraphicsView::viewRectToModelRect(Rect(4, 6, 20, 40), Point(1, 1), 2), Rect(1, 2, 10, 20));
    Plan plan;
    fw::LogCapture quiet;
    plan.view->setZoomFactor(2);
    EXPECT_EQ(plan.view->localCor(plan.event(Point(0, 0)).locationInWindow), Point(0, 0));
    // The fixture turns the plan point into a window location and localCor turns it back, so the
    // same numbers come out at zoom 2.
    EXPECT_EQ(plan.view->localCor(plan.event(Point(30, 40)).locationInWindow), Point(30, 40));
    EXPECT_EQ(plan.view->size(), Size(500, 500));
    EXPECT_EQ(plan.view->makeFVTransform().transformPoint(Point(3, 4)), Point(6, 8));
}

TEST(GraphicsViewSizing, ZoomKeepsTheModelPointAtTheCentreOfTheViewPort)
{
    Plan plan;
    fw::LogCapture quiet;
    plan.setViewport(Rect(0, 0, 400, 300));
    EXPECT_TRUE(plan.view->optimalRectDidChange(&plan.accessor));
    // The objects' extent grown by 100 on every side: (0, 0) to (560, 260).
    EXPECT_EQ(plan.view->frame().size, Size(560, 300));
    plan.view->focusModelPoint(Point(300, 150), false);
    const Point centre = plan.view->modelCenter();
    EXPECT_EQ(centre, Point(300, 150));
    // The zooms follow one another on the same view. At 0.5 the objects' extent is just 280 points
    // wide, less than the view port, and the centre still has to come back unchanged there and at
    // 3.
    for (float z : {2.0f, 0.5f, 3.0f}) {
        plan.view->setZoomFactor(z);
        plan.view->optimalRectDidChange(&plan.accessor);
        EXPECT_EQ(plan.view->modelCenter(), centre) << z;
        // One point is allowed for rounding of the frame.
        EXPECT_GE(plan.view->frame().size.width, 560 * z - 1);
    }
    // Within 0.0005 nothing changes but the kept centre.
    const fw::Rect frame = plan.view->frame();
    plan.view->setZoomFactor(3.0004f);
    EXPECT_FLOAT_EQ(plan.view->zoomFactor(), 3.0f);
    EXPECT_EQ(plan.view->frame(), frame);
}

TEST(GraphicsViewSizing, FreezingTheFrameNestsAndForceThaws)
{
    Plan plan;
    plan.view->beginFreezeResizeFlag_Everything();
    plan.view->beginFreezeResizeFlag_Everything();
    // Two freezes need two ends. This one lifts the first level, so the view is still frozen and
    // refuses to adapt its frame.
    plan.view->endFreezeResizeFlag(&plan.accessor, false);
    EXPECT_TRUE(plan.view->freezeResizeFlagHasRestraints());
    EXPECT_FALSE(plan.view->optimalRectDidChange(&plan.accessor));
    // The forced end clears whatever levels are left and sends the resize trigger.
    plan.view->endFreezeResizeFlag(&plan.accessor, true);
    EXPECT_FALSE(plan.view->freezeResizeFlagHasRestraints());
    EXPECT_TRUE(plan.accessor.triggers.contains("FV DID RESIZE"));
    // A mouse-up without a mouse-down only applies the pending deselections and ends the freeze.
    plan.view->endFreezeResizeFlag(&plan.accessor, false);
    EXPECT_EQ(plan.view->gvResizeFlag(), 3);
    plan.up(Point(120, 110));
    EXPECT_TRUE(plan.accessor.staged.empty());
}

TEST(GraphicsViewScroll, CommandScrollZoomsOtherwiseScrolls)
{
    Plan plan;
    plan.setViewport(Rect(100, 100, 400, 300));
    // The fourth and fifth arguments are the horizontal and vertical deltas; the tests here vary
    // only the vertical one.
    auto wheel = [](double dy, unsigned flags) { return fw::Event::scrollEvent(Point(10, 10), flags, nullptr, 0, dy, true); };
    plan.view->scrollWheel(wheel(1, fw::CommandKeyMask).get());
    plan.view->scrollWheel(wheel(0, fw::CommandKeyMask).get());  // no vertical delta zooms out
    EXPECT_EQ(plan.view->zoomIns, 1);
    EXPECT_EQ(plan.view->zoomOuts, 1);
    EXPECT_EQ(plan.view->clipViewBounds().origin, Point(100, 100));
    plan.view->scrollWheel(wheel(30, 0).get());
    // A positive delta moves the visible area towards the top: 100 - 30 = 70.
    EXPECT_EQ(plan.view->clipViewBounds().origin, Point(100, 70));
    // While the mouse is down a command scroll must not zoom, so the count below stays at 1.
    plan.view->setInMouseDown_(true);
    plan.view->scrollWheel(wheel(1, fw::CommandKeyMask).get());
    EXPECT_EQ(plan.view->zoomIns, 1);

    fw::LogCapture log;
    plan.view->mouseDown(wheel(0, 0).get());
    EXPECT_TRUE(log.contains("-[GraphicsView mouseDown:] - call forbidden! 'call 'doMouseDown:accessor:' instead'"));
}

TEST(GraphicsViewScroll, ZoomStepsPerGestureFollowItsAge)
{
    struct Case {
        double age;
        // Steps already taken; the question asked is whether one more is allowed.
        int taken;
        bool allowed;
    };
    // ceil(age + 0.01) / 0.65 must exceed the steps taken: two in the first second, four by the
    // end of the second, five by the end of the third.
    const Case cases[] = {{0, 0, true},   {0, 1, true},   {0, 2, false}, {0.99, 2, false}, {1.0, 2, true},
                          {1.5, 3, true}, {1.5, 4, false}, {2.5, 4, true}, {2.5, 5, false}};
    // At age 0 the limit is 1 / 0.65 = 1.54, so a step is allowed after 0 or 1 but not after 2. At
    // 1.0 and 1.5 it is 2 / 0.65 = 3.08, which lets a fourth step through, and at 2.5 it is 3 /
    // 0.65 = 4.62, which lets a fifth through.
    for (const Case& c : cases)
        EXPECT_EQ(ScrollProgress::zoomStepAllowed(c.age, c.taken), c.allowed) << c.age << ", " << c.taken;
}

TEST(GraphicsViewScroll, AGestureZoomsAtAMeasuredPaceAndEndsAtItsEndOrWhenQuiet)
{
    double now = 100;
    // The clock is shared by the whole process and the replacement refers to the local variable
    // now, so the saved one has to be put back before this test returns.
    auto savedClock = ScrollProgressDispatch::clock();
    ScrollProgressDispatch::clock() = [&] { return now; };
    Plan plan;
    // scrollWheel receives nothing but the event, so the accessor is registered for code that has
    // to look up the current one.
    CurrentAccessorScope registry(&plan.accessor);
    auto zoom = [&](unsigned phase) {
        plan.view->scrollWheel(
            fw::Event::scrollEvent(Point(10, 10), fw::CommandKeyMask, nullptr, 0, 1, true, phase).get());
    };
    auto* dispatch = ScrollProgressDispatch::shared();

    // Four events arrive at age 0 but two steps are the limit in the first second; the other two
    // are dropped, not saved up.
    for (int i = 0; i < 4; ++i)
        zoom(fw::EventPhaseChanged);
    EXPECT_EQ(plan.view->zoomIns, 2);
    ASSERT_NE(plan.view->scrollProgress(), nullptr);
    EXPECT_EQ(dispatch->progresses().size(), 1u);
    EXPECT_TRUE(dispatch->timerIsRunning());
    // At age 1.5 four steps are allowed in all. Two are already used, so two of the next four
    // events zoom.
    now += 1.5;
    for (int i = 0; i < 4; ++i)
        zoom(fw::EventPhaseChanged);
    EXPECT_EQ(plan.view->zoomIns, 4);

    zoom(fw::EventPhaseEnded);  // ends the gesture; the event itself zooms once more, untracked
    EXPECT_EQ(plan.view->scrollProgress(), nullptr);
    // Ending the gesture resets the view's count, which lets the next gesture start with its full
    // allowance.
    EXPECT_EQ(plan.view->zoomEventCountInCurrentScrollProgress(), 0);
    EXPECT_EQ(plan.view->zoomIns, 5);
    EXPECT_TRUE(plan.accessor.triggers.contains("FV DID RESIZE"));
    EXPECT_TRUE(dispatch->progresses().empty());
    EXPECT_FALSE(dispatch->timerIsRunning());

    // A wheel that sends no end phase: the dispatcher ends it half a second after its last event.
    zoom(fw::EventPhaseNone);
    EXPECT_EQ(plan.view->zoomIns, 6);  // a new gesture counts afresh
    // Moving now and calling handleTimer by hand replaces real waiting. After 0.4 seconds of quiet
    // the gesture is still alive; after 0.6 it is over the limit of 0.5.
    now += 0.4;
    dispatch->handleTimer(nullptr);
    EXPECT_NE(plan.view->scrollProgress(), nullptr);
    now += 0.2;
    dispatch->handleTimer(nullptr);
    EXPECT_EQ(plan.view->scrollProgress(), nullptr);
    EXPECT_FALSE(dispatch->timerIsRunning());

    // A closing document drops the gestures without telling their views.
    zoom(fw::EventPhaseChanged);
    EXPECT_EQ(plan.view->zoomEventCountInCurrentScrollProgress(), 1);
    fw::LogCapture quiet;
    dispatch->documentWillClose();
    EXPECT_EQ(plan.view->scrollProgress(), nullptr);
    // The count stays at 1 because the view is not told; after a normal end it is 0.
    EXPECT_EQ(plan.view->zoomEventCountInCurrentScrollProgress(), 1);
    EXPECT_TRUE(dispatch->progresses().empty());

    ScrollProgressDispatch::clock() = savedClock;
}

TEST(GraphicsViewOverlay, TheViewMakesItsTechniqueAndItsInstructionContainerWithTheDocument)
{
    Plan plan;
    EXPECT_NE(plan.view->doGetTechnique(), nullptr);
    // The technique is there from the start, but the container first appears with documentDidLoad.
    EXPECT_EQ(plan.view->doGetACContainer(), nullptr);
    fw::LogCapture log;
    plan.view->documentDidLoad(&plan.accessor);  // the test accessor has no document
    ASSERT_NE(plan.view->doGetACContainer(), nullptr);
    EXPECT_TRUE(log.contains("-[AVContainer initWithOwnerView:document:] - pDocument == NULL"));
    EXPECT_EQ(plan.view->doGetACContainer()->ownerView(), plan.view.get());
    plan.view->documentWillClose();
    EXPECT_EQ(plan.view->doGetACContainer()->document(), nullptr);

    // The technique draws into the view's current context.
    auto image = fw::Image::imageWithPixelSize(40, 40, Size(40, 40));
    auto gc = fw::GraphicsContext::graphicsContextWithImage(image, true);
    fw::GraphicsContext::pushContext(gc);
    IAVTechnique* t = plan.view->doGetTechnique();
    // A colour holds for the fills that follow it. The second SetColor replaces the first without
    // an EndColor between them, and one EndColor closes both.
    t->SetColor(1, 0, 0, 1);
    t->FillRoundedRect(Rect(5, 5, 30, 30), 4);
    t->SetColor(0, 0, 1, 1);
    t->FillRect(Rect(15, 15, 10, 10));
    t->EndColor();
    fw::GraphicsContext::popContext();
    // Pixel (8, 20) lies in the rounded rectangle but left of the small square, which covers 15 to
    // 25. Pixel (20, 20) lies in both, and the later fill wins.
    const fw::Color red = image->colorAtPixel(8, 20);
    const fw::Color blue = image->colorAtPixel(20, 20);
    EXPECT_GT(red.red, 0.9);
    EXPECT_LT(red.blue, 0.1);
    EXPECT_GT(blue.blue, 0.9);
    EXPECT_LT(image->colorAtPixel(5, 5).alpha, 0.5);  // the rounded corner stays clear
}

TEST(GraphicsViewOverlay, WithoutTheOverlayLayerTheViewHasNoInstructionContainer)
{
    Plan plan;
    // Installing null leaves the seam unconnected for the length of this test.
    fw::Seam<IViewInstructionContainers>::Scope absent(nullptr);
    // Messages logged once are remembered across tests. Without the reset, an earlier test could
    // have used this one up and the count below would be 0.
    fw::resetLogOnce();
    fw::LogCapture log;
    plan.view->documentDidLoad(&plan.accessor);
    EXPECT_EQ(plan.view->doGetACContainer(), nullptr);
    plan.view->documentWillClose();  // nothing to end
    plan.view->documentDidLoad(&plan.accessor);
    // The document is loaded twice without a container, yet the message appears a single time.
    EXPECT_EQ(log.count("ACContainer - not connected"), 1);
}
