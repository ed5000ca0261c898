#pragma once
// Walking and flying: the arrow keys and W, A, S, D begin and end continuous moves of the camera
// (the move manager scales them by the time that passed), a drag tilts and turns the camera, the
// scroll wheel moves it at once. Walking keeps the camera at human perspective; flying also
// consumes its keys and turns on the rotate gesture.

#include "Classes/3D/View/NavController.h"

#include <initializer_list>
#include <utility>

// What walking and flying share.
namespace WalkFlyNavigation {
// Begins (down) or ends the move of the key's group; answers whether the key is one of the four.
bool moveForKey(fw::Event* event, bool down, fw::Object* owner, AccessorDoc& accessor);
// Ends the four moves of the keys, forward, backward, left, right.
void endKeyMoves(fw::Object* owner, AccessorDoc& accessor);
// Tilt by −dy, heading by +dx, 0.15 degrees per point times the sensitivity.
void turnForDrag(fw::Event* event, AccessorDoc& accessor);
// Along and across the heading by the precise scroll deltas.
void moveForScroll(fw::Event* event, AccessorDoc& accessor);
}  // namespace WalkFlyNavigation

// The four controls of a walk or fly panel: eye, move, the third area (strafe or height) and the
// buttons; retained until the mode controller goes.
struct WalkFlyControls {
    NavControlRef eyeArea, moveArea, thirdArea, buttons;
    void connect(GCControl* eye, GCControl* move, GCControl* third, GCControl* buttonRow);
    // Activates the areas, then the buttons; logs each missing one with its field name.
    void activate(const char* operation, const char* thirdField);
    void selectionDidChange(AccessorDoc& accessor);
    // The areas end the moves they started.
    void resign(AccessorDoc& accessor);
};

class ModeControllerWalk : public ModeControllerBase {
    FW_OBJECT(ModeControllerWalk, ModeControllerBase)
public:
    void connectWithEyeArea_moveArea_straveArea_buttons(GCControl* eyeArea, GCControl* moveArea, GCControl* straveArea,
                                                        GCControl* buttons);
    void connectWithEyeArea_moveArea_straveArea_buttons(GCWalkEyeArea* eye, GCWalkMoveArea* move,
                                                        GCWalkStraveArea* strave, GCWalkButtons* buttons) override;
    void didConnectToControls() override;
    void willDisconnectFromControls() override {}
    void selectionDidChange(AccessorDoc& accessor) override;
    void appWillResignActive(AccessorDoc& accessor) override;
    void validateCameraPosition(AccessorDoc& accessor) override;
    void doMouseDown(fw::Event*, AccessorDoc&) override {}
    void doMouseDragged(fw::Event* event, AccessorDoc& accessor) override;
    void doMouseUp(fw::Event*, AccessorDoc&) override {}
    bool doKeyDown(fw::Event* event, AccessorDoc& accessor) override;
    void doKeyUp(fw::Event* event, AccessorDoc& accessor) override;
    void doScrollWheel(fw::Event* event, AccessorDoc& accessor) override;
    void glViewWillResignFirstResponder(AccessorDoc& accessor) override;

    GCControl* eyeArea() const { return _controls.eyeArea.object.get(); }
    GCControl* moveArea() const { return _controls.moveArea.object.get(); }
    GCControl* straveArea() const { return _controls.thirdArea.object.get(); }
    GCControl* buttons() const { return _controls.buttons.object.get(); }

private:
    WalkFlyControls _controls;
};
