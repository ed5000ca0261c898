// The graphics view driven by synthetic events over a layer of boxes.
#include "ModelFixtures.h"

#include "Platform/Core/Log.h"

#include <gtest/gtest.h>

using fw::Point;
using fw::Rect;
using fw::Size;

TEST(GraphicsViewMouse, ClickSelectsShiftClickTogglesOptionClickDeselects)
{
    Plan plan;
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
    EXPECT_TRUE(plan.selected(plan.b));
    plan.up(Point(420, 120), fw::ShiftKeyMask);
    EXPECT_FALSE(plan.selected(plan.b));
    EXPECT_TRUE(plan.selected(plan.a));

    plan.click(Point(130, 120), fw::OptionKeyMask);
    EXPECT_FALSE(plan.selected(plan.a));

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
    EXPECT_EQ(plan.a->originBeforeDragging().toPoint(), Point(100, 100));
    plan.drag(Point(150, 130));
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
    EXPECT_EQ(plan.a->anchorPoint().x, SelectableBox::NoDragCoordinate);
    EXPECT_EQ(plan.view->clickedHandle(), -1);
}

TEST(GraphicsViewMouse, HandleDragOfARotatedBoxKeepsTheOppositeCornerOnThePlan)
{
    Plan plan;
    plan.a->properties()->setObject(30.0f, "rotation");
    plan.click(Point(150, 125));
    const auto positions = plan.a->resizeHandlePositions(1);
    const Point o = plan.a->origin();
    const Point handle = GraphicsUtilities::rotatePoint(Point(o.x + positions[3].x, o.y + positions[3].y),
                                                        plan.a->centerPoint(), 30);
    const Point anchorBefore = GraphicsUtilities::rotatePoint(o, plan.a->centerPoint(), 30);
    plan.down(handle);
    ASSERT_EQ(plan.view->clickedHandle(), 3);
    plan.drag(Point(handle.x + 40, handle.y + 25));
    plan.up(Point(handle.x + 40, handle.y + 25));
    const Point anchorAfter = GraphicsUtilities::rotatePoint(plan.a->origin(), plan.a->centerPoint(), 30);
    EXPECT_NEAR(anchorAfter.x, anchorBefore.x, 1e-3);
    EXPECT_NEAR(anchorAfter.y, anchorBefore.y, 1e-3);
    EXPECT_GT(plan.a->size().width, 100);
}

TEST(GraphicsViewMouse, ProportionalHandleDragKeepsThePlanRatio)
{
    Plan plan;
    plan.a->proportionalAxes = SBAxisWidth | SBAxisDepth;
    plan.a->ratio = SBDimension{100, 80, 50};
    plan.click(Point(120, 110));
    plan.down(Point(223, 173));
    plan.drag(Point(323, 323));  // asks for 200 × 200
    plan.up(Point(323, 323));
    EXPECT_NEAR(plan.a->size().width, 200, 1e-3);
    EXPECT_NEAR(plan.a->size().height, 100, 1e-3);
    EXPECT_NEAR(plan.a->origin().x, 100, 1e-3);
    EXPECT_NEAR(plan.a->origin().y, 100, 1e-3);
}

TEST(GraphicsViewMouse, RotateHandleRotatesAboutTheCentre)
{
    Plan plan;
    plan.click(Point(120, 110));
    plan.down(Point(223, 125));  // the right rotate handle
    EXPECT_EQ(plan.view->clickedRotateHandle(), 3);
    EXPECT_TRUE(plan.a->isBeingRotated());
    plan.drag(Point(223, 125));  // takes the first angle
    EXPECT_FLOAT_EQ(plan.a->rotation(), 0);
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
    EXPECT_TRUE(plan.selected(plan.a));
    EXPECT_FALSE(plan.selected(plan.b));
    plan.up(Point(250, 200));
    EXPECT_FALSE(plan.view->selectionRectActive());
    EXPECT_TRUE(plan.accessor.triggers.contains("CURSOR"));

    // Shift: what was selected toggles off inside; outside items keep their earlier state.
    plan.down(Point(50, 50), fw::ShiftKeyMask);
    plan.drag(Point(250, 200), fw::ShiftKeyMask);
    EXPECT_FALSE(plan.selected(plan.a));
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
    EXPECT_TRUE(plan.accessor.staged.empty());
    plan.up(Point(300, 300));
}

TEST(GraphicsViewMouse, ClickOnABackgroundObjectStartsARectangleAndCollectsBackgroundObjects)
{
    Plan plan;
    auto bg1 = TestBox::boxIn(plan.layer.get(), Point(0, 0), Size(800, 800));
    auto bg2 = TestBox::boxIn(plan.layer.get(), Point(50, 50), Size(500, 500));
    bg1->background = bg2->background = true;
    plan.down(Point(300, 300));
    EXPECT_TRUE(plan.view->selectionRectActive());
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
        const Point centre(200 + 23.0 / z, 150 + 23.0 / z);  // south-east handle
        Point offset;
        EXPECT_EQ(plan.a->checkPointInHandle(Point(centre.x + 7.9 / z, centre.y - 7.9 / z), &offset, plan.view.get(),
                                             &plan.accessor), 3) << z;
        EXPECT_NEAR(offset.x, -7.9 / z, 1e-9);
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
    EXPECT_EQ(plan.b->checkPointInRotateHandle(Point(483, 130), nullptr, plan.view.get(), &plan.accessor), 3);
}

TEST(GraphicsViewByName, AccessorsReadTheSelectionAndTellOfDeletions)
{
    Plan plan;
    EXPECT_TRUE(plan.view->isKindOfClass(fw::View::staticClass()));
    plan.view->gvInternals()->selection->addObject(fw::Value(plan.a.get()));
    fw::Array* shown = plan.view->valueForKey("gvInternals").toArray();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->count(), 1);
    plan.accessor.SetSelection(plan.a.get());
    plan.view->performSelectorWithArguments("itemWillBeDeleted:accessor:", {fw::Value(plan.a.get()), plan.accessor.wrapped()});
    EXPECT_TRUE(plan.accessor.staged.empty());
    fw::LogCapture log;
    plan.a->performSelector("prepareDelete");
    EXPECT_TRUE(log.contains("-[Selectable prepareDelete] - has to be overwritten by subclasses! ('TestBox')"));
}

TEST(GraphicsViewCoordinates, MappingBetweenModelAndView)
{
    EXPECT_EQ(GraphicsView::modelPointToViewPoint(Point(0, 0), Point(100, 50), 2), Point(200, 100));
    EXPECT_EQ(GraphicsView::viewPointToModelPoint(Point(200, 100), Point(100, 50), 2), Point(0, 0));
    EXPECT_EQ(GraphicsView::modelRectToViewRect(Rect(1, 2, 10, 20), Point(1, 1), 2), Rect(4, 6, 20, 40));
    EXPECT_EQ(GraphicsView::viewRectToModelRect(Rect(4, 6, 20, 40), Point(1, 1), 2), Rect(1, 2, 10, 20));
    Plan plan;
    fw::LogCapture quiet;
    plan.view->setZoomFactor(2);
    EXPECT_EQ(plan.view->localCor(plan.event(Point(0, 0)).locationInWindow), Point(0, 0));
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
    for (float z : {2.0f, 0.5f, 3.0f}) {
        plan.view->setZoomFactor(z);
        plan.view->optimalRectDidChange(&plan.accessor);
        EXPECT_EQ(plan.view->modelCenter(), centre) << z;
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
    plan.view->endFreezeResizeFlag(&plan.accessor, false);
    EXPECT_TRUE(plan.view->freezeResizeFlagHasRestraints());
    EXPECT_FALSE(plan.view->optimalRectDidChange(&plan.accessor));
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
    auto wheel = [](double dy, unsigned flags) { return fw::Event::scrollEvent(Point(10, 10), flags, nullptr, 0, dy, true); };
    plan.view->scrollWheel(wheel(1, fw::CommandKeyMask).get());
    plan.view->scrollWheel(wheel(0, fw::CommandKeyMask).get());  // no vertical delta zooms out
    EXPECT_EQ(plan.view->zoomIns, 1);
    EXPECT_EQ(plan.view->zoomOuts, 1);
    EXPECT_EQ(plan.view->clipViewBounds().origin, Point(100, 100));
    plan.view->scrollWheel(wheel(30, 0).get());
    EXPECT_EQ(plan.view->clipViewBounds().origin, Point(100, 70));
    plan.view->setInMouseDown_(true);
    plan.view->scrollWheel(wheel(1, fw::CommandKeyMask).get());
    EXPECT_EQ(plan.view->zoomIns, 1);

    fw::LogCapture log;
    plan.view->mouseDown(wheel(0, 0).get());
    EXPECT_TRUE(log.contains("-[GraphicsView mouseDown:] - call forbidden! 'call 'doMouseDown:accessor:' instead'"));
}
