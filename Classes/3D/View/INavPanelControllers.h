#pragma once
// What the navigation panels need of the navigation that owns them: the walk and fly mode
// controllers (connecting the areas, bracketing every camera drag) and the focus controllers
// (orbit and zoom steps, the auto-rotation speed). The controllers outlive their panels; a panel
// made without one talks to a default that does nothing and logs once per operation.

#include <memory>

class AccessorDoc;
class GCFlyEyeArea;
class GCFlyHeightArea;
class GCFlyMoveArea;
class GCFocusAutoRotate;
class GCFocusMove;
class GCWalkButtons;
class GCWalkEyeArea;
class GCWalkMoveArea;
class GCWalkStraveArea;

// What a mode controller asks of its panel's controls (areas, buttons, the focus controls); the
// areas answer what they do not need with nothing.
class INavPanelControl {
public:
    virtual void setActive(bool active) = 0;
    // Areas and the focus move control end the moves they started.
    virtual void doResign(AccessorDoc& accessor) = 0;
    // The walk buttons enable themselves by the selection.
    virtual void selectionDidChange(AccessorDoc& accessor) = 0;

protected:
    ~INavPanelControl() = default;
};

class INavPanelModeController {
public:
    virtual ~INavPanelModeController() = default;
    // The walk controller takes the walk areas, the fly controller the fly areas; each retains them.
    virtual void connectWithEyeArea_moveArea_straveArea_buttons(GCWalkEyeArea* eye, GCWalkMoveArea* move,
                                                                GCWalkStraveArea* strave, GCWalkButtons* buttons) = 0;
    virtual void connectWithEyeArea_moveArea_heightArea_buttons(GCFlyEyeArea* eye, GCFlyMoveArea* move,
                                                                GCFlyHeightArea* height, GCWalkButtons* buttons) = 0;
    virtual void didConnectToControls() = 0;
    virtual void willDisconnectFromControls() = 0;
    // Bracket every camera drag of an area (the document counts them).
    virtual void beginGLNavigationDragging(AccessorDoc& accessor) = 0;
    virtual void endGLNavigationDragging(AccessorDoc& accessor) = 0;

    static INavPanelModeController& absent();
};

class INavPanelFocusController;

// The way an area reaches the focus controller that serves its view now, or none.
class INavPanelFocusControllerRef {
public:
    virtual ~INavPanelFocusControllerRef() = default;
    virtual INavPanelFocusController* Fetch() = 0;
};

class INavPanelFocusController {
public:
    virtual ~INavPanelFocusController() = default;
    virtual void connectWithMoveControl_autoRotateControl(GCFocusMove* move, GCFocusAutoRotate* autoRotate) = 0;
    virtual void didConnectToControls() = 0;
    virtual void willDisconnectFromControls() = 0;
    virtual std::unique_ptr<INavPanelFocusControllerRef> createFetchRef() = 0;
    virtual void prepareMouseDown(AccessorDoc& accessor) = 0;
    virtual void prepareMouseUp(AccessorDoc& accessor) = 0;
    virtual void rotateHorizontal(float step, AccessorDoc& accessor) = 0;
    virtual void rotateVertical(float step, AccessorDoc& accessor) = 0;
    virtual void zoom(float step, AccessorDoc& accessor) = 0;
    virtual float getAutorotateSpeedFactor() = 0;

    static INavPanelFocusController& absent();
};
