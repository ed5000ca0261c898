/*
 * Turns the keys, drags and scrolls of the 3D view into camera changes and passes the panel's
 * life-cycle calls to its controls. The WalkFlyNavigation functions keep no state: they look the
 * camera up through the accessor on each call and change nothing when there is none. Keys start
 * lasting motions that have to be ended again for the same owner, while drags and scrolls take
 * effect at once. WalkFlyControls has to be connected before it is activated, since activation
 * only reaches the controls it holds by then.
 */
#include "Classes/3D/View/WalkModeController.h"

#include "Classes/3D/View/WalkPanelAreas.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Platform/Core/Log.h"
#include "Platform/UI/Event.h"

FW_DEFINE_CLASS(ModeControllerWalk, ModeControllerBase, fw::NotArchivable)

namespace WalkFlyNavigation {

// The group's numeric value is the index into both tables, so the four move groups must number 0
// to 3 in the tables' order. Index 0 gives StraveZ_neg at speed -1, index 1 gives StraveZ_pos at
// speed 1.
bool moveForKey(fw::Event* event, bool down, fw::Object* owner, AccessorDoc& accessor)
{
    static constexpr CameraMotion motions[4] = {CameraMotion::StraveZ_neg, CameraMotion::StraveZ_pos,
                                                CameraMotion::StraveX_neg, CameraMotion::StraveX_pos};
    static constexpr float speeds[4] = {-1, 1, -1, 1};
    const NavKeyGroup group = navKeyGroupForKeyCode(event ? event->keyCode() : static_cast<unsigned short>(fw::KeyCode::Unknown));
    // None and Zoom have to leave before the value is used as an index, because the tables hold
    // four entries.
    if (group == NavKeyGroup::None || group == NavKeyGroup::Zoom)
        return false;
    CameraRep* camera = ModeControllerBase::cameraOf(accessor);
    // The key is still one of the four, so the answer is true even though there is no camera to
    // move.
    if (!camera)
        return true;
    const int g = int(group);
    if (down)
        camera->beginMotion(motions[g], speeds[g], owner, accessor.services.get());
    else
        camera->endMotion(motions[g], owner, accessor.services.get());
    return true;
}

// Ends all four without asking which are running, so callers need not track the keys that are
// down. The owner must be the one given to moveForKey.
void endKeyMoves(fw::Object* owner, AccessorDoc& accessor)
{
    CameraRep* camera = ModeControllerBase::cameraOf(accessor);
    if (!camera)
        return;
    camera->endStraveZ_neg(owner, accessor.services.get());
    camera->endStraveZ_pos(owner, accessor.services.get());
    camera->endStraveX_neg(owner, accessor.services.get());
    camera->endStraveX_pos(owner, accessor.services.get());
}

void turnForDrag(fw::Event* event, AccessorDoc& accessor)
{
    CameraRep* camera = ModeControllerBase::cameraOf(accessor);
    if (!camera || !event)
        return;
    // Formed in double from the single-precision step, stored back as floats.
    const double step = double(0.15f) * double(ModeControllerBase::cameraSensitivity());
    // Each event adds to the camera's current angles, so nothing is remembered between drags. With
    // a sensitivity of 1, a deltaY of 10 lowers rotationX by 1.5 and a deltaX of 20 raises the
    // rotation by 3.
    camera->setRotationX(float(double(camera->rotationX()) - event->deltaY() * step));
    camera->setRotation(float(double(camera->cameraRotation()) + event->deltaX() * step));
}

void moveForScroll(fw::Event* event, AccessorDoc& accessor)
{
    CameraRep* camera = ModeControllerBase::cameraOf(accessor);
    if (!camera || !event)
        return;
    // A scrollingDeltaY of 3 becomes -3, the sign that moveForKey gives StraveZ_neg.
    camera->straveZ(float(-event->scrollingDeltaY()));
    camera->straveX(float(-event->scrollingDeltaX()));
}

}  // namespace WalkFlyNavigation

void WalkFlyControls::connect(GCControl* eye, GCControl* move, GCControl* third, GCControl* buttonRow)
{
    eyeArea.set(eye);
    moveArea.set(move);
    thirdArea.set(third);
    buttons.set(buttonRow);
}

void WalkFlyControls::activate(const char* operation, const char* thirdField)
{
    // The caller names the third field because the walk and fly panels put different controls
    // there. A missing control is logged and the loop goes on with the rest.
    const std::pair<const NavControlRef*, const char*> controls[] = {
        {&eyeArea, "_eyeArea"}, {&moveArea, "_moveArea"}, {&thirdArea, thirdField}, {&buttons, "_buttons"}};
    for (const auto& [ref, field] : controls) {
        if (*ref)
            ref->control->setActive(true);
        else
            fw::logf("%s - %@ == NULL", operation, field);
    }
}

void WalkFlyControls::selectionDidChange(AccessorDoc& accessor)
{
    if (buttons)
        buttons.control->selectionDidChange(accessor);
}

void WalkFlyControls::resign(AccessorDoc& accessor)
{
    // The button row is left out: GCWalkButtons acts on mouse up and has no slide to end.
    for (NavControlRef* area : {&eyeArea, &moveArea, &thirdArea})
        if (*area)
            area->control->doResign(accessor);
}

void ModeControllerWalk::connectWithEyeArea_moveArea_straveArea_buttons(GCControl* eyeArea, GCControl* moveArea,
                                                                        GCControl* straveArea, GCControl* buttons)
{
    _controls.connect(eyeArea, moveArea, straveArea, buttons);
}

void ModeControllerWalk::connectWithEyeArea_moveArea_straveArea_buttons(GCWalkEyeArea* eye, GCWalkMoveArea* move,
                                                                        GCWalkStraveArea* strave, GCWalkButtons* buttons)
{
    // The implicit conversion to GCControl needs the full definitions of the area classes, not
    // just forward declarations.
    _controls.connect(eye, move, strave, buttons);
}

void ModeControllerWalk::didConnectToControls()
{
    _controls.activate("-[ModeControllerWalk didConnectToControls]", "_straveArea");
}

void ModeControllerWalk::selectionDidChange(AccessorDoc& accessor) { _controls.selectionDidChange(accessor); }
void ModeControllerWalk::appWillResignActive(AccessorDoc& accessor) { _controls.resign(accessor); }

void ModeControllerWalk::validateCameraPosition(AccessorDoc& accessor)
{
    if (CameraRep* camera = cameraOf(accessor))
        camera->animateToHumanPerspective();
}

void ModeControllerWalk::doMouseDragged(fw::Event* event, AccessorDoc& accessor)
{
    WalkFlyNavigation::turnForDrag(event, accessor);
}

bool ModeControllerWalk::doKeyDown(fw::Event* event, AccessorDoc& accessor)
{
    // The controller passes itself as owner; doKeyUp and glViewWillResignFirstResponder must pass
    // the same one to end the motion.
    WalkFlyNavigation::moveForKey(event, true, this, accessor);
    return false;  // walking lets the keys go on
}

void ModeControllerWalk::doKeyUp(fw::Event* event, AccessorDoc& accessor)
{
    WalkFlyNavigation::moveForKey(event, false, this, accessor);
}

void ModeControllerWalk::doScrollWheel(fw::Event* event, AccessorDoc& accessor)
{
    WalkFlyNavigation::moveForScroll(event, accessor);
}

// Once the view has lost first responder, key-up events go elsewhere, and a key still held would
// leave the camera moving.
void ModeControllerWalk::glViewWillResignFirstResponder(AccessorDoc& accessor)
{
    WalkFlyNavigation::endKeyMoves(this, accessor);
}
