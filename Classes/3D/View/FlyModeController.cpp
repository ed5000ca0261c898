/*
 * Runs the fly mode by handing most input to WalkFlyNavigation and the panel's controls to the
 * shared _controls member. Key presses and releases go through one routine that is told which of
 * the two happened. Only the rotate gesture is worked out here, directly on the camera.
 */
#include "Classes/3D/View/FlyModeController.h"

#include "Classes/3D/View/FlyPanelAreas.h"
#include "Classes/3D/View/WalkPanelAreas.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Platform/UI/Event.h"

FW_DEFINE_CLASS(ModeControllerFly, ModeControllerBase, fw::NotArchivable)

void ModeControllerFly::connectWithEyeArea_moveArea_heightArea_buttons(GCControl* eyeArea, GCControl* moveArea,
                                                                       GCControl* heightArea, GCControl* buttons)
{
    _controls.connect(eyeArea, moveArea, heightArea, buttons);
}

void ModeControllerFly::connectWithEyeArea_moveArea_heightArea_buttons(GCFlyEyeArea* eye, GCFlyMoveArea* move,
                                                                       GCFlyHeightArea* height, GCWalkButtons* buttons)
{
    _controls.connect(eye, move, height, buttons);
}

void ModeControllerFly::didConnectToControls()
{
    // _controls calls its third slot thirdArea, so this mode passes in the name it uses for it.
    _controls.activate("-[ModeControllerFly didConnectToControls]", "_heightArea");
}

void ModeControllerFly::selectionDidChange(AccessorDoc& accessor) { _controls.selectionDidChange(accessor); }
void ModeControllerFly::appWillResignActive(AccessorDoc& accessor) { _controls.resign(accessor); }

void ModeControllerFly::doMouseDragged(fw::Event* event, AccessorDoc& accessor)
{
    WalkFlyNavigation::turnForDrag(event, accessor);
}

bool ModeControllerFly::doKeyDown(fw::Event* event, AccessorDoc& accessor)
{
    return WalkFlyNavigation::moveForKey(event, true, this, accessor);
}

void ModeControllerFly::doKeyUp(fw::Event* event, AccessorDoc& accessor)
{
    // The result is dropped, since a release reports nothing back to its caller.
    WalkFlyNavigation::moveForKey(event, false, this, accessor);
}

void ModeControllerFly::doScrollWheel(fw::Event* event, AccessorDoc& accessor)
{
    WalkFlyNavigation::moveForScroll(event, accessor);
}

void ModeControllerFly::doRotate(fw::Event* event, AccessorDoc& accessor)
{
    CameraRep* camera = cameraOf(accessor);
    if (!camera || !event)
        return;
    // The gesture is subtracted: at heading 90 with a sensitivity of 0.5, a rotation of 10 gives
    // 85.
    camera->setRotation(camera->cameraRotation() - cameraSensitivity() * float(event->rotation()));
}

void ModeControllerFly::glViewWillResignFirstResponder(AccessorDoc& accessor)
{
    // A view that loses the keyboard may not receive the key-up, which would leave a move running.
    WalkFlyNavigation::endKeyMoves(this, accessor);
}
