// Focus navigation: in the main 3D view the camera orbits, tilts and zooms around the centre of
// the items selected on the plan; in a preview the orbit camera state turns instead.
#include "NavFixture.h"

#include "Classes/3D/Containers/PreviewCameraState.h"
#include "Classes/3D/View/CameraStates.h"
#include "Classes/3D/View/FocusModeController.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Model/Selectable.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Platform/Core/Log.h"

using namespace navtest;

namespace {
// Gives each test one table selected on the plan, focus mode switched on, and a centre worked out
// from the table's bounds independently of the controller, so that the controller's own centre can
// be checked against it.
class FocusTest : public NavDocumentTest {
protected:
    void SetUp() override
    {
        NavDocumentTest::SetUp();
        Floor* floor = doc->building()->selectedFloor();
        {
            AccessorFloor a(floor, AccessorReason::EditCommand, true);
            item = dynamic_cast<Selectable*>(FloorItemFactory::createFurnitureWithIncompletePath(
                "Models:Living/CoffeeTable.xml", nullptr, "Table", fw::Point(400, 300), nullptr, false, false, nullptr,
                nullptr, a));
            // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests
            // can use item and focus without null checks.
            ASSERT_NE(item, nullptr);
            a.SetSelection(item);
        }
        // Comes after the accessor has closed and the table is selected, so the controller already
        // finds something to focus on when it starts.
        setNavMode(2);
        focus = dynamic_cast<ModeControllerFocus*>(doc->navController()->modeController());
        ASSERT_NE(focus, nullptr);
        const fw::Rect b = item->closeBounds();
        centre = fw::Point(b.midX(), b.midY());
    }
    // The camera's 3D distance from the centre at floor level.
    double eyeDistance()
    {
        // The centre lies at height 0, so the camera's height is the third side. An offset of 240
        // in the plan at a height of 180 gives a distance of 300.
        const fw::Point p = camera->center();
        return std::sqrt(std::pow(p.x - centre.x, 2) + std::pow(p.y - centre.y, 2) + std::pow(camera->height(), 2));
    }
    Selectable* item = nullptr;
    // Not owned, and only good while focus mode lasts: changing the mode replaces the mode
    // controller, so the pointer must not be used after that.
    ModeControllerFocus* focus = nullptr;
    fw::Point centre;
};
}  // namespace

// Switching to focus mode must leave the controller with the table alone, centred where its bounds
// say.
TEST_F(FocusTest, TheSelectionIsFocusedWithoutTheCamera)
{
    ASSERT_EQ(focus->selectedItems().count(), 1);
    EXPECT_EQ(focus->selectedItems().objectAtIndex(0).toObject(), item);
    EXPECT_NEAR(focus->itemsCenter().x, centre.x, 1e-6);
    EXPECT_NEAR(focus->itemsCenter().y, centre.y, 1e-6);
    // Entering focus mode takes the camera out of the selection and aims it at the items.
    AccessorDoc a(doc.get(), AccessorReason::AdHocRead, false);
    for (const fw::Value& v : *a.newSelection)
        EXPECT_NE(v.toObject(), static_cast<fw::Object*>(camera));
}

// A single press turns the orbit at once, without waiting for a timer tick.
TEST_F(FocusTest, ARightArrowOrbitsTwoAndAHalfDegreesKeepingDistanceAndHeight)
{
    // The heading starts at 0, away from the centre. An orbit that only added its angle would end
    // at 2.5, so the expected 272.5 shows that the heading is worked out anew from the position.
    placeCamera(fw::Point(centre.x + 300, centre.y), 0, -20, 170);
    AccessorDoc a(doc.get(), AccessorReason::KeyDown, false);
    EXPECT_FALSE(doc->navController()->doKeyDown(keyEvent(true, fw::KeyCode::RightArrow).get(), a));
    const double r = 2.5 * M_PI / 180;
    // The camera starts at angle 0 of a circle with radius 300, so after the step it stands at
    // (300 cos r, 300 sin r) from the centre. Facing the centre from angle 0 is heading 270, and
    // the 2.5 degrees are added to that.
    EXPECT_NEAR(camera->center().x, centre.x + 300 * std::cos(r), 1e-3);
    EXPECT_NEAR(camera->center().y, centre.y + 300 * std::sin(r), 1e-3);
    EXPECT_NEAR(camera->cameraRotation(), 272.5, 1e-3);  // faces the centre
    EXPECT_FLOAT_EQ(camera->height(), 170);
    // The orbit sets the heading but keeps the tilt as it was, even where −20 does not point
    // exactly at the centre.
    EXPECT_FLOAT_EQ(camera->rotationX(), -20);
    doc->navController()->doKeyUp(keyEvent(false, fw::KeyCode::RightArrow).get(), a);
}

struct ZoomCase {
    double planDistance, height;  // the camera's offset from the centre
    // Positive values bring the eye nearer, by 4 units of distance for each unit.
    float z;
    double wantDistance;
};

class FocusZoom : public FocusTest, public ::testing::WithParamInterface<ZoomCase> {};

// The zoom slides the eye along its line to the centre, so plan offset and height shrink or grow
// by the same factor. From (240, 180) to a distance of 260 the factor is 260 / 300, which gives
// (208, 156) and the same ratio of 4 to 3.
TEST_P(FocusZoom, TheEyeDistanceStaysBetween250And500)
{
    const ZoomCase& c = GetParam();
    placeCamera(fw::Point(centre.x + c.planDistance, centre.y), 270, -30, float(c.height));
    AccessorDoc a(doc.get(), AccessorReason::Magnify, false);
    focus->zoom(c.z, a);
    EXPECT_NEAR(eyeDistance(), c.wantDistance, 1e-2);
    // Along the same line through the centre.
    EXPECT_NEAR((camera->center().x - centre.x) / camera->height(), c.planDistance / c.height, 1e-4);
    EXPECT_FLOAT_EQ(camera->cameraRotation(), 270);
}

// The limits apply to the result even when the zoom is 0: (480, 360) lies 600 away and is pulled
// in to (400, 300).
INSTANTIATE_TEST_SUITE_P(Distances, FocusZoom,
                         ::testing::Values(ZoomCase{240, 180, 100, 250},   // 300 − 400 gives 250, not −100
                                           ZoomCase{240, 180, -100, 500},  // 300 + 400 stops at 500
                                           ZoomCase{480, 360, 0, 500},     // 600 snaps to 500
                                           ZoomCase{240, 180, 10, 260}));  // within: 4 per unit

struct TiltCase {
    double planDistance, height;
    // Each unit changes the height by 5 percent before the eye is brought back to its old
    // distance.
    float v;
    // False means that the step is refused as a whole: position, height and tilt all stay.
    bool taken;
};

class FocusTilt : public FocusTest, public ::testing::WithParamInterface<TiltCase> {};

// A step changes the height first and then scales offset and height back to the old distance. From
// (300, 300) with v = 1 the height becomes 315 and the distance 435. Scaling by 424.26 / 435 gives
// about (292.6, 307.2).
TEST_P(FocusTilt, TheTiltIsRefusedWithinTenDegreesOfTheVertical)
{
    const TiltCase& c = GetParam();
    // The tilt is set to −45 whatever the real angle to the centre is, so an accepted step has to
    // compute it from the new position.
    placeCamera(fw::Point(centre.x + c.planDistance, centre.y), 270, -45, float(c.height));
    const fw::Point before = camera->center();
    AccessorDoc a(doc.get(), AccessorReason::MouseDragged, false);
    focus->rotateVertical(c.v, a);
    if (!c.taken) {
        EXPECT_EQ(camera->center(), before);
        EXPECT_FLOAT_EQ(camera->height(), float(c.height));
        EXPECT_FLOAT_EQ(camera->rotationX(), -45);
        return;
    }
    // The eye keeps its distance; the tilt looks at the centre.
    const double R = std::hypot(c.planDistance, c.height);
    EXPECT_NEAR(eyeDistance(), R, 1e-2);
    const double wished = c.height * (1 + 0.05 * c.v);
    EXPECT_NEAR(camera->height() / (camera->center().x - centre.x), wished / c.planDistance, 1e-4);
    // The arctangent gives the angle from the vertical and the 90 turns it into a tilt below the
    // horizon: a ratio of 1 / 1.05 is 43.6 degrees, so the tilt is −46.4.
    const double tilt = std::atan((camera->center().x - centre.x) / camera->height()) * 180 / M_PI - 90;
    EXPECT_NEAR(camera->rotationX(), tilt, 1e-3);
}

// The limit is tested on the wished position. With an offset of 60, v = 2 wishes for a height of
// 330 and leaves 10.3 degrees to the vertical, while v = 3 wishes for 345 and leaves 9.9. With an
// offset of 0 no change of height leads away from the vertical, so both directions are refused.
INSTANTIATE_TEST_SUITE_P(Steps, FocusTilt,
                         ::testing::Values(TiltCase{300, 300, 1, true}, TiltCase{300, 300, -2, true},
                                           TiltCase{60, 300, 2, true},    // −79.7 degrees
                                           TiltCase{60, 300, 3, false},   // −80.1 degrees
                                           TiltCase{0, 300, 1, false},    // straight above: −90
                                           TiltCase{0, 300, -1, false}));

TEST_F(FocusTest, DragsAndTheScrollWheelOrbitTiltAndZoom)
{
    placeCamera(fw::Point(centre.x + 300, centre.y), 270, -45, 300);
    AccessorDoc a(doc.get(), AccessorReason::MouseDragged, false);
    // The sign is reversed, so a drag to the left turns the orbit forward, by 1.25 degrees per
    // unit.
    focus->doMouseDragged(dragEvent(-4, 0).get(), a);  // rotateHorizontal(+4): 5 degrees
    const double r = 5 * M_PI / 180;
    EXPECT_NEAR(camera->center().x, centre.x + 300 * std::cos(r), 1e-3);
    EXPECT_NEAR(camera->center().y, centre.y + 300 * std::sin(r), 1e-3);
    // Placed again at a distance of 300, since the orbit has moved the camera. The scroll of 10
    // then acts as a zoom of 10: 300 − 40 = 260.
    placeCamera(fw::Point(centre.x + 240, centre.y), 270, -45, 180);
    focus->doScrollWheel(fw::Event::scrollEvent({}, 0, nullptr, 0, 10, true).get(), a);
    EXPECT_NEAR(eyeDistance(), 260, 1e-2);
}

// The camera does not count as something to focus on, so selecting it alone equals an empty
// selection: the controls go inactive and the orbit stops answering.
TEST_F(FocusTest, SelectingOnlyTheCameraEmptiesTheListAndDeactivatesTheControls)
{
    auto move = fw::make<FakeNavControl>(), autoRotate = fw::make<FakeNavControl>();
    focus->connectWithMoveControl_autoRotateControl(move.get(), autoRotate.get());
    focus->didConnectToControls();
    {
        AccessorDoc a(doc.get(), AccessorReason::MouseDown, false);
        // Called first with the table still selected, so that the controls are seen active before
        // they are switched off.
        focus->selectionDidChange(a);
        EXPECT_TRUE(move->active && autoRotate->active);
        a.SetSelection(camera);
        focus->selectionDidChange(a);
    }
    EXPECT_EQ(focus->selectedItems().count(), 0);
    EXPECT_FALSE(move->active);
    EXPECT_FALSE(autoRotate->active);
    placeCamera(fw::Point(centre.x + 300, centre.y), 270, -45, 300);
    fw::LogCapture log;
    AccessorDoc a(doc.get(), AccessorReason::KeyDown, false);
    doc->navController()->doKeyDown(keyEvent(true, fw::KeyCode::RightArrow).get(), a);
    EXPECT_EQ(camera->center(), fw::Point(centre.x + 300, centre.y));
    EXPECT_FALSE(log.contains("no selected objects"));  // the events check the list silently
    doc->navController()->doKeyUp(keyEvent(false, fw::KeyCode::RightArrow).get(), a);
    // A direct call, unlike an event, does report the empty list.
    focus->rotateHorizontal(1, a);
    EXPECT_TRUE(log.contains("-[ModeControllerFocus rotateHorizontal:accessor:] - no selected objects"));
    // The counterpart of didConnectToControls: it ends the observation of the items which that
    // call began.
    focus->willDisconnectFromControls();
}

// Here the test never calls selectionDidChange itself. The news has to come from the document, and
// it is checked once the accessor has closed.
TEST_F(FocusTest, ASelectionOnThePlanReachesTheFocusController)
{
    Floor* floor = doc->building()->selectedFloor();
    {
        AccessorFloor a(floor, AccessorReason::MouseDown, true);
        a.SetSelection(camera);
    }
    EXPECT_EQ(focus->selectedItems().count(), 0);
    {
        AccessorFloor a(floor, AccessorReason::MouseDown, true);
        a.SetSelection(item);
    }
    ASSERT_EQ(focus->selectedItems().count(), 1);
    EXPECT_EQ(focus->selectedItems().objectAtIndex(0).toObject(), item);
}

// While connected, the controller observes the origin and the size of the focused items. After
// disconnecting, the same edit must leave the camera where it is.
TEST_F(FocusTest, MovingOrResizingAFocusedItemReAimsTheCamera)
{
    focus->didConnectToControls();
    EXPECT_TRUE(focus->observesItems());
    // Far away, looking elsewhere: a re-aim brings the camera to look at the item.
    const fw::Point away(centre.x + 3000, centre.y + 3000);
    for (const char* path : {"properties.origin", "properties.size"}) {
        // Repeated for each path because the first re-aim has already brought the camera near. The
        // start lies about 4243 from the centre, well outside the 1500 checked below.
        placeCamera(away, 0, 0, 300);
        // The value is written back unchanged. Setting it is enough to trigger the observation,
        // and the table stays put, so the centre remains valid.
        const fw::Value v = item->valueForKeyPath(QString::fromLatin1(path));
        {
            AccessorDoc edit(doc.get(), AccessorReason::EditCommand, false);  // no updates: only the observation re-aims
            item->setValueForKeyPath(v, QString::fromLatin1(path));
        }
        EXPECT_LT(std::hypot(camera->center().x - centre.x, camera->center().y - centre.y), 1500) << path;
    }
    focus->willDisconnectFromControls();
    EXPECT_FALSE(focus->observesItems());
    placeCamera(away, 0, 0, 300);
    {
        AccessorDoc edit(doc.get(), AccessorReason::EditCommand, false);
        item->setValueForKeyPath(item->valueForKeyPath(QStringLiteral("properties.origin")), QStringLiteral("properties.origin"));
    }
    EXPECT_EQ(camera->center(), away);
}

TEST_F(FocusTest, TheFetchReferenceAnswersTheFocusControllerOnlyInFocusMode)
{
    // The reference may outlive focus mode, so whoever holds it has to fetch each time and be
    // ready for null instead of keeping the pointer.
    std::unique_ptr<IFetchRef<IFocusController>> ref = focus->createFetchRef();
    EXPECT_EQ(ref->Fetch(), static_cast<IFocusController*>(focus));
    EXPECT_FLOAT_EQ(focus->getAutorotateSpeedFactor(), 3.0f);
    EXPECT_FALSE(camera->isActive());  // drawn disabled, not to be dragged on the plan
    setNavMode(0);
    EXPECT_EQ(ref->Fetch(), nullptr);
    EXPECT_TRUE(camera->isActive());
}

// A press on a panel does not pass through the navigation controller's mouse methods, so the two
// prepare calls have to open and close the bracket themselves, always as a pair.
TEST_F(FocusTest, ThePanelsPressIsANavigationBracket)
{
    AccessorDoc a(doc.get(), AccessorReason::MouseDown, false);
    focus->prepareMouseDown(a);
    EXPECT_TRUE(doc->inGLNavigationDragging());
    focus->prepareMouseUp(a);
    EXPECT_FALSE(doc->inGLNavigationDragging());
}

// ---------------------------------------------------------------------------
// The previews' focus navigation.

namespace {
struct FakeFocusScene : IFocusScene {
    // The drags, keys and zooms tested here need only the camera state, so there is no scene to
    // build.
    Scene* focusScene() override { return nullptr; }
    PreviewCameraState* cameraState() override { return state.get(); }
    // Owned by the fake. Left empty, it makes cameraState answer null, which the last part of the
    // preview test relies on.
    fw::Ref<CameraState> state;
};
}  // namespace

// The same drag distance goes to different values depending on the Shift key: without it the state
// turns, with it the vertical part zooms and the angles stay.
TEST_F(NavDocumentTest, APreviewTurnsItsCameraStateAndShiftDragZooms)
{
    // Declared before the controller that is given its address, so it is destroyed after it.
    FakeFocusScene scene;
    scene.state = fw::make<CameraState>();
    scene.state->initWithCameraNode(nullptr);
    auto nav = fw::make<FocusNavController>();
    nav->initWithScene_document(&scene, doc.get());
    AccessorDoc a(doc.get(), AccessorReason::MouseDragged, false);
    nav->doMouseDragged(dragEvent(10, 20).get(), a);
    EXPECT_FLOAT_EQ(scene.state->horizontal(), 10);
    EXPECT_FLOAT_EQ(scene.state->vertical(), 10);  // the state takes half
    EXPECT_FLOAT_EQ(scene.state->zoomFactor(), 0);
    nav->doMouseDragged(dragEvent(0, 20, fw::ShiftKeyMask).get(), a);
    EXPECT_FLOAT_EQ(scene.state->vertical(), 10);
    EXPECT_GT(scene.state->zoomFactor(), 0);

    struct KeyRow {
        unsigned short code;
        bool consumed;
    };
    // All rows act on the same state one after the other, which is why the left and right arrows
    // can be checked together afterwards. The result is false for W, which a preview leaves to
    // others.
    for (const KeyRow& k : {KeyRow{fw::KeyCode::LeftArrow, true}, KeyRow{fw::KeyCode::RightArrow, true},
                            KeyRow{fw::KeyCode::UpArrow, true}, KeyRow{fw::KeyCode::DownArrow, true},
                            KeyRow{fw::KeyCode::RightBracket, true}, KeyRow{fw::KeyCode::Slash, true},
                            KeyRow{fw::KeyCode::W, false}})
        EXPECT_EQ(nav->doKeyDown(keyEvent(true, k.code).get(), a), k.consumed) << k.code;
    EXPECT_FLOAT_EQ(scene.state->horizontal(), 10);  // left and right cancel

    FakeFocusScene empty;
    auto bare = fw::make<FocusNavController>();
    bare->initWithScene_document(&empty, doc.get());
    fw::LogCapture log;
    // Without a camera state the call only logs and returns.
    bare->zoom(1, a);
    EXPECT_TRUE(log.contains("-[FocusNavController zoom:accessor:] - cameraState == NULL"));
    std::unique_ptr<IFetchRef<IFocusController>> ref = bare->createFetchRef();
    EXPECT_EQ(ref->Fetch(), static_cast<IFocusController*>(bare.get()));
    // The fetch reference does not keep the controller alive, so dropping this last reference
    // releases it and Fetch then answers null.
    bare = nullptr;
    EXPECT_EQ(ref->Fetch(), nullptr);
}

// The automatic floor change would normally follow the camera up to the next storey. During the
// orbit it must hold still, because changing the floor would drop the selection that the orbit
// turns around.
TEST_F(FocusTest, TiltingHighRoundTheSelectionStaysOnItsStorey)
{
    fw::UserDefaults::standardUserDefaults().setInteger(1, QStringLiteral("autoFloorChangeAfterNavigation"));
    Building* building = doc->building();
    Floor* own = building->selectedFloor();
    {
        AccessorDoc a(doc.get(), AccessorReason::EditCommand, true);
        building->createFloorAndDontSetupUndo(a, nullptr, nullptr, QString(), false, false);
    }
    ASSERT_EQ(building->floors()->count(), 2);
    Floor* upper = building->floors()->objectAtIndex(1).as<Floor>();
    // Adding a floor can change the selected one. The test has to start on the table's floor with
    // the table selected, or its final checks would mean nothing.
    if (building->selectedFloor() != own) {
        AccessorDoc a(doc.get(), AccessorReason::EditCommand, true);
        a.SelectFloorForItem(own, item);
        a.SetSelection(item);
    }
    ASSERT_EQ(building->selectedFloor(), own);
    const float above = upper->stackHeightStart() + 20;
    placeCamera(fw::Point(centre.x + 400, centre.y), 270, -20, 170);
    {
        AccessorDoc a(doc.get(), AccessorReason::MouseDragged, false);
        // The count is limited because tilting is refused near the vertical, after which the
        // height stops rising. With the eye about 435 from the centre, the climb ends at roughly
        // 428.
        for (int i = 0; i < 40 && camera->height() < above; ++i)
            focus->rotateVertical(5, a);
    }
    // Makes sure the camera really passed the start of the upper floor. Otherwise the plan would
    // stay on its floor without anything having been tested.
    ASSERT_GT(camera->height(), above) << "the orbit did not rise past the storey";
    EXPECT_EQ(building->selectedFloor(), own) << "the plan went to another floor";
    AccessorDoc read(doc.get(), AccessorReason::AdHocRead, false);
    ASSERT_EQ(read.newSelection->count(), 1);
    EXPECT_EQ(read.newSelection->objectAtIndex(0).toObject(), item) << "the selection was dropped";
    // The fixture does not reset this key in SetUp, so it has to be removed here to keep it from
    // reaching later tests.
    fw::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("autoFloorChangeAfterNavigation"));
}

// The counterpart of the test above: with focus mode off, the same setting does change the
// selected floor.
TEST_F(FocusTest, WalkingUpAStoreyShowsItsFloor)
{
    // Outside the orbit the plan follows the camera's height to the floor it is on.
    fw::UserDefaults::standardUserDefaults().setInteger(1, QStringLiteral("autoFloorChangeAfterNavigation"));
    Building* building = doc->building();
    {
        AccessorDoc a(doc.get(), AccessorReason::EditCommand, true);
        building->createFloorAndDontSetupUndo(a, nullptr, nullptr, QString(), false, false);
    }
    Floor* upper = building->floors()->objectAtIndex(1).as<Floor>();
    setNavMode(0);
    {
        AccessorDoc a(doc.get(), AccessorReason::KeyDown, false);
        // 150 above the upper floor's base is the height at which walking places the camera, so it
        // now stands on that storey.
        camera->setHeight(upper->stackHeightStart() + 150);
    }
    EXPECT_EQ(building->selectedFloor(), upper);
    fw::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("autoFloorChangeAfterNavigation"));
}
