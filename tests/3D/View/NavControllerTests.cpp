// The navigation controller of the main 3D view: its brackets on the document around held key
// groups and mouse presses (repaired when presses and releases come unpaired), the mode switch
// through "properties.navMode", and walking and flying with keys, drags and the scroll wheel.
#include "NavFixture.h"

#include "Classes/3D/View/CameraMoveManager.h"
#include "Classes/3D/View/FlyModeController.h"
#include "Classes/3D/View/FocusModeController.h"
#include "Classes/3D/View/WalkModeController.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"

using namespace navtest;

using viewtest::moverOf;

// ---------------------------------------------------------------------------
// Key groups and brackets, with a document that counts its brackets.

struct KeyStep {
    // Chooses doKeyDown or doKeyUp for the step.
    bool down;
    unsigned short code;
    int openAfter;  // brackets open after the step
};

struct KeySequence {
    // Becomes the suffix of the generated test's name, so it has to be unique in the suite and
    // made of plain letters and digits.
    const char* name;
    // Run in order against one controller, so what a step does depends on the keys that earlier
    // steps left down. The sequence has to end with no bracket open, because the test checks for
    // zero after the last step.
    std::vector<KeyStep> steps;
};

// GoogleTest builds a new fixture object for each parameter, so each sequence gets its own
// controller and counter and no held key carries over to the next one.
class NavKeyBrackets : public BracketTest, public ::testing::WithParamInterface<KeySequence> {};

// Checks the count after each event rather than only at the end, so a failure names the event that
// upset it. In HeldW, three presses in a row keep the count at 1 and the single release brings it
// to 0.
TEST_P(NavKeyBrackets, EveryGroupHoldsOneBracketWhileAKeyOfItIsDown)
{
    for (const KeyStep& step : GetParam().steps) {
        // The accessor lasts for one step only, so an open bracket has to be remembered by the
        // controller across accessors.
        AccessorDoc a(doc.get(), AccessorReason::KeyDown, false);
        fw::Ref<fw::Event> e = keyEvent(step.down, step.code);
        if (step.down)
            nav->doKeyDown(e.get(), a);
        else
            nav->doKeyUp(e.get(), a);
        EXPECT_EQ(brackets.open, step.openAfter) << (step.down ? "down " : "up ") << step.code;
    }
    EXPECT_EQ(brackets.open, 0);
}

using fw::KeyCode::W;
// In the row where W and the up arrow share a group, the first release of either key ends the
// bracket: the count drops to 0 while W is still down, and the later release of W must leave it at
// 0 rather than take it to −1. Keys of different groups count separately, so W and A together give
// 2.
INSTANTIATE_TEST_SUITE_P(
    Sequences, NavKeyBrackets,
    ::testing::Values(
        KeySequence{"HeldW", {{true, W, 1}, {true, W, 1}, {true, W, 1}, {false, W, 0}}},
        KeySequence{"WAndUpArrowShareTheForwardGroup",
                    {{true, W, 1}, {true, fw::KeyCode::UpArrow, 1}, {false, fw::KeyCode::UpArrow, 0}, {false, W, 0}}},
        KeySequence{"TwoGroupsTwoBrackets",
                    {{true, W, 1}, {true, fw::KeyCode::A, 2}, {false, W, 1}, {false, fw::KeyCode::A, 0}}},
        KeySequence{"ZoomKeysHoldABracket",
                    {{true, fw::KeyCode::RightBracket, 1}, {true, fw::KeyCode::Slash, 1}, {false, fw::KeyCode::Slash, 0}}},
        KeySequence{"OtherKeysOpenNothing", {{true, fw::KeyCode::Q, 0}, {false, fw::KeyCode::Q, 0}}},
        KeySequence{"AReleaseWithoutPressClosesNothing", {{false, fw::KeyCode::D, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Follows one held key through an interruption: the press opens a bracket (1), the modifier change
// closes it (0), the repeat opens a second one (1) and the release closes that (0). The move
// manager has to start and stop in step with the brackets.
TEST_F(BracketTest, AModifierChangeStopsTheKeyMovesAndTheNextRepeatStartsAgain)
{
    CameraMoveManager* mover = moverOf(camera);
    {
        AccessorDoc a(doc.get(), AccessorReason::KeyDown, false);
        nav->doKeyDown(keyEvent(true, W).get(), a);
        EXPECT_TRUE(mover->isMoving());
        nav->doFlagsChanged(fw::Event::keyEvent(fw::EventType::FlagsChanged, {}, fw::ShiftKeyMask, 0, nullptr, "", "",
                                                false, fw::KeyCode::Shift)
                                .get(),
                            a);
        EXPECT_EQ(brackets.open, 0);
        EXPECT_FALSE(mover->isMoving());
        // The group has to be forgotten together with its bracket. A press in a group that is
        // already held opens nothing, as HeldW shows, so a group still marked as pressed would
        // swallow the repeat below.
        EXPECT_FALSE(nav->keyGroupPressed(NavKeyGroup::Forward));
        // W never went up, so the next event is a repeat and not a first press. It must start the
        // move all the same, or the camera would stand still until the key is pressed again.
        nav->doKeyDown(keyEvent(true, W, true).get(), a);  // the auto-repeat
        EXPECT_EQ(brackets.open, 1);
        EXPECT_TRUE(mover->isMoving());
        nav->doKeyUp(keyEvent(false, W).get(), a);
    }
    EXPECT_EQ(brackets.open, 0);
    // An uninterrupted hold would also end with nothing open. Two begins and two ends show that
    // the modifier change really split the hold into two complete brackets.
    EXPECT_EQ(brackets.begins, 2);
    EXPECT_EQ(brackets.ends, 2);
    EXPECT_FALSE(mover->isMoving());
}

// Once the view gives up the keyboard, the key releases go elsewhere, so the controller cannot
// wait for them and has to close everything itself.
TEST_F(BracketTest, ResigningTheKeyboardEndsEveryHeldGroup)
{
    AccessorDoc a(doc.get(), AccessorReason::KeyDown, false);
    // One key from each of five groups, hence five brackets. Opposite directions such as W and S
    // are separate groups and do not cancel each other in the count.
    for (unsigned short code : {fw::KeyCode::W, fw::KeyCode::S, fw::KeyCode::A, fw::KeyCode::D, fw::KeyCode::Slash})
        nav->doKeyDown(keyEvent(true, code).get(), a);
    EXPECT_EQ(brackets.open, 5);
    nav->glViewWillResignFirstResponder(a);
    EXPECT_EQ(brackets.open, 0);
    EXPECT_FALSE(moverOf(camera)->isMoving());
    // Checked besides isMoving so that the mode controller does not stay registered as an owner
    // after its moves have ended.
    EXPECT_EQ(moverOf(camera)->ownerCount(), 0u);
}

// Sends press, press, release, release. The count has to read 1 after the second press, so that a
// single release is enough to bring it back to 0.
TEST_F(BracketTest, UnpairedMouseEventsAreRepairedSoThatBracketsBalance)
{
    AccessorDoc a(doc.get(), AccessorReason::MouseDown, false);
    fw::Ref<fw::Event> down = fw::Event::mouseEvent(fw::EventType::LeftMouseDown, {10, 10}, 0, 0, nullptr);
    fw::Ref<fw::Event> up = fw::Event::mouseEvent(fw::EventType::LeftMouseUp, {10, 10}, 0, 0, nullptr);
    nav->doMouseDown(down.get(), a);
    nav->doMouseDown(down.get(), a);  // the release of the first never came
    EXPECT_EQ(brackets.open, 1);
    EXPECT_TRUE(nav->inMouseDown());
    nav->doMouseUp(up.get(), a);
    EXPECT_EQ(brackets.open, 0);
    // The fixture's counter has no lower limit, so an end sent for this release would show as −1.
    nav->doMouseUp(up.get(), a);  // a release without a press
    EXPECT_EQ(brackets.open, 0);
    EXPECT_FALSE(nav->inMouseDown());
    EXPECT_EQ(brackets.begins, brackets.ends);
}

// The same drag is sent twice, first without a press and then after one, and only the second may
// turn the camera.
TEST_F(BracketTest, DragsReachTheModeOnlyBetweenPressAndRelease)
{
    const float rotation = camera->cameraRotation();
    AccessorDoc a(doc.get(), AccessorReason::MouseDragged, false);
    nav->doMouseDragged(dragEvent(20, 0).get(), a);
    EXPECT_FLOAT_EQ(camera->cameraRotation(), rotation);
    nav->doMouseDown(fw::Event::mouseEvent(fw::EventType::LeftMouseDown, {}, 0, 0, nullptr).get(), a);
    nav->doMouseDragged(dragEvent(20, 0).get(), a);
    // A drag turns the camera by 0.15 degrees per unit at the default sensitivity, so 20 units
    // give 3 degrees. The fmod is there because headings wrap: a start at 358 would end at 1, not
    // at 361.
    EXPECT_NEAR(camera->cameraRotation(), std::fmod(rotation + 3, 360), 1e-4);
    nav->doMouseUp(fw::Event::mouseEvent(fw::EventType::LeftMouseUp, {}, 0, 0, nullptr).get(), a);
}

// ---------------------------------------------------------------------------
// Walking and flying on the document's own navigation controller.

TEST_F(NavDocumentTest, TheDocumentsNavigationControllerStartsInTheStoredMode)
{
    NavController* nav = doc->navController();
    ASSERT_NE(nav, nullptr);
    EXPECT_EQ(nav->document(), static_cast<IModelDocument*>(doc.get()));
    // Zero because the fixture removes the stored navMode before the document is made, so a mode
    // left by another test cannot leak in.
    EXPECT_EQ(nav->mode(), 0);
    EXPECT_NE(dynamic_cast<ModeControllerWalk*>(nav->modeController()), nullptr);
    // The view has to hand out the same controller as the document. With two different ones, the
    // mode switched on the document would not be the mode that gets the view's events.
    EXPECT_EQ(doc->glController()->glView()->navController(), static_cast<INavController*>(nav));
}

// Presses the key once and then calls the timer handler by hand, so the distances depend on the
// fake clock alone and not on a running event loop.
TEST_F(NavDocumentTest, WalkingForwardMovesByTheStepPerTickScaledByTheTimeThatPassed)
{
    FakeClock clock;
    // Fixes the step at 12 per nominal tick. The distances below are multiples of it.
    fw::UserDefaults::standardUserDefaults().setFloat(1.0f, QStringLiteral("cameraSensitivity"));
    placeCamera(fw::Point(300, 300), 90, 0, 160);
    NavController* nav = doc->navController();
    CameraMoveManager* mover = moverOf(camera);
    const fw::Point start = camera->center();
    {
        // This accessor ends before the first tick, so the move has to carry on without the one
        // that started it.
        AccessorDoc a(doc.get(), AccessorReason::KeyDown, false);
        EXPECT_FALSE(nav->doKeyDown(keyEvent(true, fw::KeyCode::UpArrow).get(), a));  // walking consumes no key
        EXPECT_TRUE(doc->inGLNavigationDragging());
    }
    // Fatal on purpose: without a running move the ticks below would have nothing to show.
    ASSERT_TRUE(mover->isMoving());
    mover->handleTimer(nullptr);  // the first tick counts one nominal tick of 12
    const fw::Point first = camera->center();
    EXPECT_NEAR(std::hypot(first.x - start.x, first.y - start.y), 12, 1e-3);
    // A nominal tick lasts 0.04 seconds, so 0.12 seconds count as three and the camera covers 3 ×
    // 12 = 36 in one call. A late timer therefore makes the step longer and does not slow the
    // walk.
    clock.now += 0.12;  // three nominal ticks
    mover->handleTimer(nullptr);
    const fw::Point second = camera->center();
    EXPECT_NEAR(std::hypot(second.x - first.x, second.y - first.y), 36, 1e-3);
    // Forward is along the heading: the same direction both times.
    EXPECT_NEAR((second.x - first.x) / 3, first.x - start.x, 1e-3);
    EXPECT_NEAR((second.y - first.y) / 3, first.y - start.y, 1e-3);
    {
        AccessorDoc a(doc.get(), AccessorReason::KeyUp, false);
        nav->doKeyUp(keyEvent(false, fw::KeyCode::UpArrow).get(), a);
    }
    EXPECT_FALSE(mover->isMoving());
    EXPECT_FALSE(doc->inGLNavigationDragging());
}

struct KeyMove {
    unsigned short code;
    CameraMotion motion;
    // The sign follows the motion: the _neg motions carry −12 and the _pos motions 12.
    float intensity;  // the move manager's: ±12 at sensitivity 1
};

class NavWalkKeys : public NavDocumentTest, public ::testing::WithParamInterface<KeyMove> {};

// The move manager is asked with both the owner and the motion, so the test also shows that the
// move is registered under the mode controller and not under some other object.
TEST_P(NavWalkKeys, EachKeyBeginsAndEndsItsMoveForTheModeController)
{
    fw::UserDefaults::standardUserDefaults().setFloat(1.0f, QStringLiteral("cameraSensitivity"));
    NavController* nav = doc->navController();
    CameraMoveManager* mover = moverOf(camera);
    AccessorDoc a(doc.get(), AccessorReason::KeyDown, false);
    nav->doKeyDown(keyEvent(true, GetParam().code).get(), a);
    EXPECT_FLOAT_EQ(mover->intensity(nav->modeController(), GetParam().motion), GetParam().intensity);
    nav->doKeyUp(keyEvent(false, GetParam().code).get(), a);
    // The release has to clear this very motion. If it ended another one, the intensity here would
    // still be ±12.
    EXPECT_EQ(mover->intensity(nav->modeController(), GetParam().motion), 0);
    EXPECT_FALSE(mover->isMoving());
}

// A letter and its arrow must give the same motion and intensity, as W and the up arrow both give
// StraveZ_neg at −12.
INSTANTIATE_TEST_SUITE_P(Keys, NavWalkKeys,
                         ::testing::Values(KeyMove{fw::KeyCode::W, CameraMotion::StraveZ_neg, -12},
                                           KeyMove{fw::KeyCode::UpArrow, CameraMotion::StraveZ_neg, -12},
                                           KeyMove{fw::KeyCode::S, CameraMotion::StraveZ_pos, 12},
                                           KeyMove{fw::KeyCode::DownArrow, CameraMotion::StraveZ_pos, 12},
                                           KeyMove{fw::KeyCode::A, CameraMotion::StraveX_neg, -12},
                                           KeyMove{fw::KeyCode::LeftArrow, CameraMotion::StraveX_neg, -12},
                                           KeyMove{fw::KeyCode::D, CameraMotion::StraveX_pos, 12},
                                           KeyMove{fw::KeyCode::RightArrow, CameraMotion::StraveX_pos, 12}));

// Two notices take different ways through the walk controller: the application's resigning goes to
// the three areas, while a change of selection is what the buttons hear about.
TEST_F(NavDocumentTest, LeavingTheApplicationEndsTheMovesOfThePanelAreasAndTellsTheButtonsOfSelections)
{
    auto eye = fw::make<FakeNavControl>(), move = fw::make<FakeNavControl>(), strave = fw::make<FakeNavControl>(),
         buttons = fw::make<FakeNavControl>();
    auto* walk = dynamic_cast<ModeControllerWalk*>(doc->navController()->modeController());
    ASSERT_NE(walk, nullptr);
    walk->connectWithEyeArea_moveArea_straveArea_buttons(eye.get(), move.get(), strave.get(), buttons.get());
    doc->appWillResignActive();
    // Three resigns in all for the three areas. The buttons have their own count, which must stay
    // at 0.
    EXPECT_EQ(eye->resigns + move->resigns + strave->resigns, 3);
    EXPECT_EQ(buttons->resigns, 0);
    {
        AccessorDoc a(doc.get(), AccessorReason::MouseDown, false);
        doc->navController()->selectionDidChange(a);
    }
    EXPECT_EQ(buttons->selectionChanges, 1);
}

// The bracket depends on the key's group and not on whether the mode has a use for the key, so it
// opens and closes here without any camera move.
TEST_F(NavDocumentTest, TheZoomKeysHoldABracketAndMoveNothingInWalkMode)
{
    NavController* nav = doc->navController();
    AccessorDoc a(doc.get(), AccessorReason::KeyDown, false);
    nav->doKeyDown(keyEvent(true, fw::KeyCode::RightBracket).get(), a);
    EXPECT_TRUE(doc->inGLNavigationDragging());
    EXPECT_FALSE(moverOf(camera)->isMoving());
    nav->doKeyUp(keyEvent(false, fw::KeyCode::RightBracket).get(), a);
    EXPECT_FALSE(doc->inGLNavigationDragging());
}

struct DragCase {
    // The sensitivity scales the turn and the tilt alike.
    double dx, dy, sensitivity;
    float rotation, rotationX;          // before
    float wantRotation, wantRotationX;  // after
};

class NavDrag : public NavDocumentTest, public ::testing::WithParamInterface<DragCase> {};

// Runs each case in walk mode and in fly mode, which have to treat a drag the same way.
TEST_P(NavDrag, ADragTurnsAndTiltsAndTheCameraClamps)
{
    const DragCase& c = GetParam();
    fw::UserDefaults::standardUserDefaults().setFloat(float(c.sensitivity), QStringLiteral("cameraSensitivity"));
    placeCamera(fw::Point(300, 300), c.rotation, c.rotationX, 160);
    for (int mode : {0, 1}) {
        setNavMode(mode);
        // The camera is placed again in each round because the first drag has already turned it
        // and a mode switch can move it as well.
        placeCamera(fw::Point(300, 300), c.rotation, c.rotationX, 160);
        AccessorDoc a(doc.get(), AccessorReason::MouseDragged, false);
        // Goes straight to the mode controller, because the navigation controller passes drags on
        // only between a press and a release.
        doc->navController()->modeController()->doMouseDragged(dragEvent(c.dx, c.dy).get(), a);
        EXPECT_NEAR(camera->cameraRotation(), c.wantRotation, 1e-4) << "mode " << mode;
        EXPECT_NEAR(camera->rotationX(), c.wantRotationX, 1e-4) << "mode " << mode;
    }
}

// The factor is 0.15 degrees per unit times the sensitivity, with the vertical sign reversed. For
// (10, −4) at 1 that gives 100 + 1.5 and −10 + 0.6; at 2 it gives 100 + 3 and −10 + 1.2. In the
// wrapping row 1 − 3 = −2 becomes 358, and in the last two rows a tilt of ±150 is cut to ±90.
INSTANTIATE_TEST_SUITE_P(Drags, NavDrag,
                         ::testing::Values(DragCase{10, -4, 1, 100, -10, 101.5f, -9.4f},
                                           DragCase{10, -4, 2, 100, -10, 103, -8.8f},
                                           DragCase{-20, 0, 1, 1, 0, 358, 0},          // the heading wraps
                                           DragCase{0, -1000, 1, 90, 0, 90, 90},       // the tilt stops at 90
                                           DragCase{0, 1000, 1, 90, 0, 90, -90}));     // and at −90

// A scroll delta of 30 moves the camera 30 units in the plan, in both modes.
TEST_F(NavDocumentTest, TheScrollWheelMovesAtOnceAlongAndAcrossTheHeading)
{
    for (int mode : {0, 1}) {
        setNavMode(mode);
        placeCamera(fw::Point(300, 300), 90, 0, 160);
        const fw::Point start = camera->center();
        {
            AccessorDoc a(doc.get(), AccessorReason::ScrollWheel, false);
            doc->navController()->doScrollWheel(
                fw::Event::scrollEvent({}, 0, nullptr, 0, 30, true).get(), a);
        }
        const fw::Point p = camera->center();
        EXPECT_NEAR(std::hypot(p.x - start.x, p.y - start.y), 30, 1e-3) << "mode " << mode;
        // The whole distance is covered inside the event. Nothing may be left with the move
        // manager, since a scroll has no release that would end a move.
        EXPECT_FALSE(moverOf(camera)->isMoving());
    }
}

// A true result from doKeyDown means that the key was consumed. Flying answers true for the move
// keys, where walking answers false for the up arrow.
TEST_F(NavDocumentTest, FlyingConsumesTheMoveKeysAndTurnsWithTheRotateGesture)
{
    setNavMode(1);
    NavController* nav = doc->navController();
    ASSERT_NE(dynamic_cast<ModeControllerFly*>(nav->modeController()), nullptr);
    AccessorDoc a(doc.get(), AccessorReason::KeyDown, false);
    for (unsigned short code : {fw::KeyCode::W, fw::KeyCode::A, fw::KeyCode::S, fw::KeyCode::D, fw::KeyCode::UpArrow,
                                fw::KeyCode::DownArrow, fw::KeyCode::LeftArrow, fw::KeyCode::RightArrow}) {
        EXPECT_TRUE(nav->doKeyDown(keyEvent(true, code).get(), a)) << code;
        // Released before the next key, because a letter and its arrow share a group and the arrow
        // would otherwise meet a group that is already held.
        nav->doKeyUp(keyEvent(false, code).get(), a);
    }
    EXPECT_FALSE(nav->doKeyDown(keyEvent(true, fw::KeyCode::RightBracket).get(), a));
    nav->doKeyUp(keyEvent(false, fw::KeyCode::RightBracket).get(), a);
    EXPECT_FALSE(nav->doKeyDown(keyEvent(true, fw::KeyCode::Q).get(), a));

    fw::UserDefaults::standardUserDefaults().setFloat(2.0f, QStringLiteral("cameraSensitivity"));
    placeCamera(fw::Point(300, 300), 100, 0, 160);
    nav->doRotate(fw::Event::rotateEvent({}, 0, nullptr, 5).get(), a);
    // The gesture is subtracted after scaling: 100 − 5 × 2 = 90.
    EXPECT_NEAR(camera->cameraRotation(), 90, 1e-4);
    // Walking ignores the gesture.
    setNavMode(0);
    doc->navController()->doRotate(fw::Event::rotateEvent({}, 0, nullptr, 5).get(), a);
    // Also shows that the switch back to walking leaves the heading alone, although it may change
    // height and tilt.
    EXPECT_NEAR(camera->cameraRotation(), 90, 1e-4);
}

// W is never released here, so the switch itself has to end the move and close the bracket of the
// old mode controller.
TEST_F(NavDocumentTest, ChangingTheModeEndsTheMovesAndBuildsTheNewController)
{
    NavController* nav = doc->navController();
    {
        AccessorDoc a(doc.get(), AccessorReason::KeyDown, false);
        nav->doKeyDown(keyEvent(true, fw::KeyCode::W).get(), a);
    }
    ASSERT_TRUE(moverOf(camera)->isMoving());
    // Weak, so that the test does not keep the old controller alive. Any strong reference left
    // behind after the switch would make the expired check fail.
    fw::WeakRef<ModeControllerBase> walk(nav->modeController());
    setNavMode(1);
    EXPECT_EQ(nav->mode(), 1);
    EXPECT_FALSE(moverOf(camera)->isMoving());
    EXPECT_FALSE(doc->inGLNavigationDragging());
    EXPECT_TRUE(walk.expired()) << "the walk controller was not released";
    EXPECT_NE(dynamic_cast<ModeControllerFly*>(nav->modeController()), nullptr);
    // The same mode again changes nothing.
    ModeControllerBase* fly = nav->modeController();
    setNavMode(1);
    // The same pointer shows that the controller was not rebuilt, which would have dropped its
    // state and its connected controls.
    EXPECT_EQ(nav->modeController(), fly);
    setNavMode(2);
    EXPECT_NE(dynamic_cast<ModeControllerFocus*>(nav->modeController()), nullptr);
}

TEST_F(NavDocumentTest, BackToWalkingTheCameraAnimatesToHumanPerspective)
{
    setNavMode(1);
    // Both values start far from the expected 150 and −8, so neither check can pass because the
    // switch left the camera as it was.
    placeCamera(fw::Point(300, 300), 0, -60, 1500);
    setNavMode(0);
    // The camera's values go there at once; the scene glides after them.
    EXPECT_FLOAT_EQ(camera->height(), 150);  // the ground floor's base + 150
    EXPECT_FLOAT_EQ(camera->rotationX(), -8);
}

// With no mode controller the navigation controller still receives events. It has to answer that
// the key was not consumed and open no bracket, even for W, whose group is known.
TEST_F(NavDocumentTest, AnUnknownModeBuildsNoControllerAndEventsGoNowhere)
{
    // Has to exist before the switch, because the message is logged while the mode changes.
    fw::LogCapture log;
    setNavMode(7);
    NavController* nav = doc->navController();
    EXPECT_EQ(nav->modeController(), nullptr);
    EXPECT_TRUE(log.contains("unknown mode"));
    AccessorDoc a(doc.get(), AccessorReason::KeyDown, false);
    EXPECT_FALSE(nav->doKeyDown(keyEvent(true, fw::KeyCode::W).get(), a));
    nav->doKeyUp(keyEvent(false, fw::KeyCode::W).get(), a);
    EXPECT_FALSE(doc->inGLNavigationDragging());
}

// The questions are static and take only the mode number, so no document is needed.
TEST(NavController, TheInspectorMayEditTheCameraPropertiesOfTheMode)
{
    struct Row {
        int mode;
        bool height, rotation, rotationX;
    };
    // Walking leaves heading and tilt editable but not the height; flying leaves all three. In
    // modes 2 and 3 nothing may be edited.
    for (const Row& r : {Row{0, false, true, true}, Row{1, true, true, true}, Row{2, false, false, false},
                         Row{3, false, false, false}}) {
        EXPECT_EQ(NavController::allowInspectorToEditPropertyHeight(r.mode), r.height) << r.mode;
        EXPECT_EQ(NavController::allowInspectorToEditPropertyRotation(r.mode), r.rotation) << r.mode;
        EXPECT_EQ(NavController::allowInspectorToEditPropertyRotationX(r.mode), r.rotationX) << r.mode;
    }
    fw::LogCapture log;
    // Only the log matters here, so the answer is dropped. The capture starts after the loop and
    // holds nothing from the valid modes.
    NavController::allowInspectorToEditPropertyHeight(-1);
    EXPECT_TRUE(log.contains("unknown pNavMode : -1"));
}

// Both base methods return normally and only write to the log, so a subclass that lacks its
// override is noticed there and not by a crash.
TEST(NavController, TheBaseModeControllerLogsWhatASubclassMustDo)
{
    auto base = fw::make<ModeControllerBase>();
    fw::LogCapture log;
    base->init();
    EXPECT_TRUE(log.contains("invalid initializer! ('ModeControllerBase')"));
    base->didConnectToControls();
    EXPECT_TRUE(log.contains("-[ModeControllerBase didConnectToControls] - has to be overwritten by subclasses! "
                             "('ModeControllerBase')"));
}

// A missing control must not keep the others from being activated: each one present becomes
// active, and each one absent is logged under its own name.
TEST(NavController, WalkAndFlyActivateTheirControlsAndLogTheMissingOnes)
{
    auto eye = fw::make<FakeNavControl>(), move = fw::make<FakeNavControl>(), buttons = fw::make<FakeNavControl>();
    auto walk = fw::make<ModeControllerWalk>();
    // Neither a document nor a navigation controller is needed to connect and activate the
    // controls.
    walk->initWithDocument_navController(nullptr, nullptr);
    walk->connectWithEyeArea_moveArea_straveArea_buttons(eye.get(), move.get(), nullptr, buttons.get());
    fw::LogCapture log;
    walk->didConnectToControls();
    EXPECT_TRUE(eye->active && move->active && buttons->active);
    EXPECT_TRUE(log.contains("-[ModeControllerWalk didConnectToControls] - _straveArea == NULL"));

    auto height = fw::make<FakeNavControl>();
    auto fly = fw::make<ModeControllerFly>();
    fly->initWithDocument_navController(nullptr, nullptr);
    fly->connectWithEyeArea_moveArea_heightArea_buttons(nullptr, nullptr, height.get(), nullptr);
    fly->didConnectToControls();
    EXPECT_TRUE(height->active);
    // The capture still holds the walk controller's messages, but the class name in the text keeps
    // the two apart.
    EXPECT_TRUE(log.contains("-[ModeControllerFly didConnectToControls] - _eyeArea == NULL"));
    EXPECT_TRUE(log.contains("-[ModeControllerFly didConnectToControls] - _buttons == NULL"));
    // The controls stay retained until the controller goes.
    fw::WeakRef<FakeNavControl> kept(height.get());
    // Drops the test's own reference, so from here the fly controller alone keeps the control
    // alive.
    height = nullptr;
    EXPECT_FALSE(kept.expired());
    fly = nullptr;
    EXPECT_TRUE(kept.expired());
}
