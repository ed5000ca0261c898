// The navigation panels of the document's own 3D view, as the running program has them: the mode's
// panel is shown, its areas talk to the document's mode controller and move the camera.

#include "NavFixture.h"

#include "Classes/3D/View/FocusModeController.h"
#include "Classes/3D/View/NavigationPanel.h"
#include "Classes/3D/View/WalkModeController.h"
#include "Classes/3D/View/CameraMoveManager.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/Transactions/AccessorDoc.h"

#include <gtest/gtest.h>

using namespace navtest;

namespace {

// Plays mouse and key events into the navigation panel of the document's own 3D view and checks
// the effect on the real mode controllers and camera. The fixture takes the view from the
// document's controller and gives it a fixed size of 640 by 400. The walk test first measures
// which way the forward key moves the camera, then puts the camera back and expects a drag on the
// panel's circle to move it the same way. The other test switches the navigation mode and checks
// that the panel and the controller's connections change together.
class NavPanelWindowTest : public NavDocumentTest {
protected:
    void SetUp() override
    {
        NavDocumentTest::SetUp();
        view = doc->glController()->glView();
        // A failed assertion here ends SetUp, and gtest then skips the test body, so the tests can
        // use the view without checking it again.
        ASSERT_NE(view, nullptr);
        view->setFrameSize(fw::Size(640, 400));
    }
    // Events come in window coordinates.
    fw::Ref<fw::Event> mouse(fw::EventType type, fw::Point inView)
    {
        return fw::Event::mouseEvent(type, view->convertPointToView(inView, nullptr), 0, 0, nullptr, 1);
    }
    CameraMoveManager* mover() { return dynamic_cast<CameraMoveManager*>(camera->moveManager()); }
    // How far and in which unit direction the camera went over two ticks of its move manager.
    struct Step {
        double length, dx, dy;
    };
    // Fires the move manager's timer handler by hand, with 0.04 seconds of fake time between the
    // two calls, so the distance does not depend on a real timer or the machine's load. A motion
    // has to be under way already.
    Step twoTicks(FakeClock& clock)
    {
        const fw::Point start = camera->center();
        mover()->handleTimer(nullptr);
        clock.now += 0.04;
        mover()->handleTimer(nullptr);
        const double dx = camera->center().x - start.x, dy = camera->center().y - start.y;
        const double length = std::hypot(dx, dy);
        // A camera that stood still gives the direction (0, 0) instead of a division by zero.
        return {length, length > 0 ? dx / length : 0, length > 0 ? dy / length : 0};
    }
    MainGLView* view = nullptr;
};

TEST_F(NavPanelWindowTest, WalkShowsTheWalkPanelWhoseCircleWalksTheCameraForward)
{
    FakeClock clock;
    fw::UserDefaults::standardUserDefaults().setFloat(1.0f, QStringLiteral("cameraSensitivity"));
    placeCamera(fw::Point(300, 300), 30, 0, 160);
    auto* panel = dynamic_cast<GCNavPanelWalk*>(view->navPanel());
    ASSERT_NE(panel, nullptr) << "walk mode shows no walk panel";
    EXPECT_EQ(panel->positionMode(), 2);
    auto* walk = dynamic_cast<ModeControllerWalk*>(doc->navController()->modeController());
    ASSERT_NE(walk, nullptr);
    // The controller holds the panel's own areas.
    ASSERT_EQ(panel->areas().size(), 4u);
    EXPECT_EQ(walk->eyeArea(), panel->areas().at(0));
    EXPECT_EQ(walk->moveArea(), panel->areas().at(1));
    EXPECT_EQ(walk->straveArea(), panel->areas().at(2));
    EXPECT_EQ(walk->buttons(), panel->areas().at(3));

    // The forward key's direction, for comparison.
    Step byKey{};
    {
        // The key is released inside this block, so its motion has ended before the drag is
        // measured.
        AccessorDoc a(doc.get(), AccessorReason::KeyDown, false);
        doc->navController()->doKeyDown(keyEvent(true, fw::KeyCode::UpArrow).get(), a);
        byKey = twoTicks(clock);
        doc->navController()->doKeyUp(keyEvent(false, fw::KeyCode::UpArrow).get(), a);
    }
    ASSERT_GT(byKey.length, 0);
    // The bracket must be closed at this point, or the check after the press below would prove
    // nothing.
    ASSERT_FALSE(doc->inGLNavigationDragging());

    // Pressing the circle's upper edge and dragging along it walks forward while held.
    placeCamera(fw::Point(300, 300), 30, 0, 160);
    const fw::Point o = panel->areas().at(1)->bounds().origin;
    // Both points are one point left of the circle's middle at 45, which still counts as straight
    // up.
    const fw::Point down(o.x + 44, o.y + 67.5), along(o.x + 44, o.y + 75);
    {
        AccessorDoc a(doc.get(), AccessorReason::MouseDown, true);
        // The move comes first because it gives the circle the focus, and the press goes to the
        // focused area.
        view->forwardMouseMovedInWindow(mouse(fw::EventType::MouseMoved, down).get(), a);
        view->mouseDown_accessor(mouse(fw::EventType::LeftMouseDown, down).get(), a);
        view->mouseDragged_accessor(mouse(fw::EventType::LeftMouseDragged, along).get(), a);
    }
    EXPECT_TRUE(doc->inGLNavigationDragging()) << "the drag is not bracketed on the document";
    ASSERT_TRUE(mover()->isMoving());
    const Step byDrag = twoTicks(clock);
    EXPECT_GT(byDrag.length, 0);
    // Unit directions are compared, not lengths, since key and drag need not walk at the same
    // speed.
    EXPECT_NEAR(byDrag.dx, byKey.dx, 1e-3);
    EXPECT_NEAR(byDrag.dy, byKey.dy, 1e-3);
    EXPECT_NEAR(camera->height(), 160, 1e-3);
    {
        AccessorDoc a(doc.get(), AccessorReason::MouseUp, true);
        view->mouseUp_accessor(mouse(fw::EventType::LeftMouseUp, along).get(), a);
    }
    EXPECT_FALSE(mover()->isMoving());
    EXPECT_FALSE(doc->inGLNavigationDragging());
}

TEST_F(NavPanelWindowTest, SwitchingTheModeSwapsThePanel)
{
    ASSERT_NE(dynamic_cast<GCNavPanelWalk*>(view->navPanel()), nullptr);
    setNavMode(1);
    auto* fly = dynamic_cast<GCNavPanelFly*>(view->navPanel());
    ASSERT_NE(fly, nullptr);
    // The panel is a control of the view itself; a leftover walk panel would make this 2.
    EXPECT_EQ(view->controls().size(), 1u) << "the walk panel stayed";

    setNavMode(2);
    auto* focusPanel = dynamic_cast<GCNavPanelFocus*>(view->navPanel());
    ASSERT_NE(focusPanel, nullptr);
    // Kept past the switch back, to see it let go of its items.
    fw::Ref<ModeControllerFocus> focus(dynamic_cast<ModeControllerFocus*>(doc->navController()->modeController()));
    ASSERT_NE(focus, nullptr);
    ASSERT_EQ(focusPanel->areas().size(), 2u);
    EXPECT_EQ(focus->moveControl(), static_cast<GCControl*>(focusPanel->areas().at(0)));
    EXPECT_EQ(focus->autoRotateControl(), static_cast<GCControl*>(focusPanel->areas().at(1)));
    EXPECT_TRUE(focus->observesItems());

    setNavMode(0);
    EXPECT_NE(dynamic_cast<GCNavPanelWalk*>(view->navPanel()), nullptr);
    EXPECT_FALSE(focus->observesItems()) << "the focus panel was not disconnected";
}

}  // namespace
