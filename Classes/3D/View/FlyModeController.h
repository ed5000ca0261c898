/*
 * Declares the mode that ties four panel controls to camera moves. Either connect overload fills
 * the same WalkFlyControls member, and the getters read it back. The empty overrides are calls
 * this mode deliberately answers with nothing.
 */
#pragma once
// Flying: the walk's keys, drag and scroll wheel, the keys consumed, the rotate gesture turning
// the heading, and the camera's height left where it is.

#include "Classes/3D/View/WalkModeController.h"

class ModeControllerFly : public ModeControllerBase {
    FW_OBJECT(ModeControllerFly, ModeControllerBase)
public:
    void connectWithEyeArea_moveArea_heightArea_buttons(GCControl* eyeArea, GCControl* moveArea, GCControl* heightArea,
                                                        GCControl* buttons);
    // Only this typed overload overrides a base method. Both have the same body, so a change to
    // one belongs in the other too.
    void connectWithEyeArea_moveArea_heightArea_buttons(GCFlyEyeArea* eye, GCFlyMoveArea* move,
                                                        GCFlyHeightArea* height, GCWalkButtons* buttons) override;
    void didConnectToControls() override;
    void willDisconnectFromControls() override {}
    void selectionDidChange(AccessorDoc& accessor) override;
    void appWillResignActive(AccessorDoc& accessor) override;
    // Leaves the camera at whatever position and height it has when a check is asked for.
    void validateCameraPosition(AccessorDoc&) override {}
    void doMouseDown(fw::Event*, AccessorDoc&) override {}
    void doMouseDragged(fw::Event* event, AccessorDoc& accessor) override;
    void doMouseUp(fw::Event*, AccessorDoc&) override {}
    bool doKeyDown(fw::Event* event, AccessorDoc& accessor) override;
    void doKeyUp(fw::Event* event, AccessorDoc& accessor) override;
    void doScrollWheel(fw::Event* event, AccessorDoc& accessor) override;
    void doRotate(fw::Event* event, AccessorDoc& accessor) override;
    void glViewWillResignFirstResponder(AccessorDoc& accessor) override;

    GCControl* eyeArea() const { return _controls.eyeArea.object.get(); }
    GCControl* moveArea() const { return _controls.moveArea.object.get(); }
    // The height area sits in the slot named thirdArea, following the argument order of connect.
    GCControl* heightArea() const { return _controls.thirdArea.object.get(); }
    GCControl* buttons() const { return _controls.buttons.object.get(); }

private:
    WalkFlyControls _controls;
};
