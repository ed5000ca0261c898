#pragma once
// The navigation of the main 3D view. NavController, one per document, receives every event of
// the view and hands it to the controller of the current navigation mode (walk 0, fly 1,
// focus 2; the document property "properties.navMode"). Around every gesture it keeps a
// navigation bracket open on the document, one per held key group and one per mouse press, and
// repairs presses and releases that come unpaired so that the brackets always balance.

#include "Classes/3D/View/GCGLView.h"
#include "Classes/3D/View/GLView.h"
#include "Classes/3D/View/INavPanelControllers.h"
#include "Classes/3D/View/NavControllerSeams.h"
#include "Platform/Core/Object.h"

class CameraRep;

namespace fw {
class Event;
}

// The key groups of navigation, by layout-independent key code.
enum class NavKeyGroup : int { None = -1, Forward = 0, Backward = 1, Left = 2, Right = 3, Zoom = 4 };
NavKeyGroup navKeyGroupForKeyCode(unsigned short keyCode);

// What every mode controller answers.
class IModeController {
public:
    virtual void glViewWillResignFirstResponder(AccessorDoc& accessor) = 0;

protected:
    ~IModeController() = default;
};

// A panel control kept by a mode controller: retained, and called through its interface.
struct NavControlRef {
    fw::Ref<GCControl> object;
    INavPanelControl* control = nullptr;
    void set(GCControl* c);
    explicit operator bool() const { return control != nullptr; }
};

class ModeControllerBase : public fw::Object, public IModeController, public INavPanelModeController {
    FW_OBJECT(ModeControllerBase, fw::Object)
public:
    ModeControllerBase* init();  // refused: the controller needs its document
    virtual ModeControllerBase* initWithDocument_navController(IModelDocument* document, NavController* navController);
    IModelDocument* document() const { return _document; }
    NavController* navController() const { return _navController; }
    virtual void setDocumentToNull() { _document = nullptr; }

    // The navigation bracket on the document, for the controls and the subclasses.
    void beginGLNavigationDragging(AccessorDoc& accessor) override;
    void endGLNavigationDragging(AccessorDoc& accessor) override;

    // To be overridden; the base logs.
    void connectWithEyeArea_moveArea_straveArea_buttons(GCWalkEyeArea* eye, GCWalkMoveArea* move,
                                                        GCWalkStraveArea* strave, GCWalkButtons* buttons) override;
    void connectWithEyeArea_moveArea_heightArea_buttons(GCFlyEyeArea* eye, GCFlyMoveArea* move,
                                                        GCFlyHeightArea* height, GCWalkButtons* buttons) override;
    void didConnectToControls() override;
    void willDisconnectFromControls() override;
    virtual void selectionDidChange(AccessorDoc& accessor);
    virtual void appWillResignActive(AccessorDoc& accessor);
    virtual void validateCameraPosition(AccessorDoc& accessor);
    virtual void doMouseDown(fw::Event* event, AccessorDoc& accessor);
    virtual void doMouseDragged(fw::Event* event, AccessorDoc& accessor);
    virtual void doMouseUp(fw::Event* event, AccessorDoc& accessor);
    virtual bool doKeyDown(fw::Event* event, AccessorDoc& accessor);
    virtual void doKeyUp(fw::Event* event, AccessorDoc& accessor);
    virtual void doScrollWheel(fw::Event* event, AccessorDoc& accessor);
    void glViewWillResignFirstResponder(AccessorDoc& accessor) override;
    // Nothing, silently.
    virtual void doRotate(fw::Event*, AccessorDoc&) {}
    virtual void doZoom(fw::Event*, AccessorDoc&) {}

    // The accessor's camera, or null.
    static CameraRep* cameraOf(AccessorDoc& accessor);
    // The user default "cameraSensitivity", read each time.
    static float cameraSensitivity();

protected:
    void _mustOverride(const char* operation);
    IModelDocument* _document = nullptr;     // not retained
    NavController* _navController = nullptr;  // not retained: the maker
};

class NavController : public fw::Object, public INavController {
    FW_OBJECT(NavController, fw::Object)
public:
    NavController() = default;
    ~NavController() override;
    NavController* initWithDocument(IModelDocument* document);
    void documentDidLoad(AccessorDoc& accessor);
    void documentWillClose(AccessorDoc&) {}
    void setDocumentToNull();

    IModelDocument* document() const { return _document; }
    int mode() const { return _mode; }
    ModeControllerBase* modeController() const { return _modeController.get(); }
    bool inMouseDown() const { return _inMouseDown; }
    // Whether the key group holds an open bracket now.
    bool keyGroupPressed(NavKeyGroup group) const;

    void navModeDidChange_accessor(int mode, AccessorDoc& accessor);

    // INavController.
    void doMouseDown(fw::Event* event, AccessorDoc& accessor) override;
    void doMouseDragged(fw::Event* event, AccessorDoc& accessor) override;
    void doMouseUp(fw::Event* event, AccessorDoc& accessor) override;
    bool doKeyDown(fw::Event* event, AccessorDoc& accessor) override;
    void doKeyUp(fw::Event* event, AccessorDoc& accessor) override;
    void doFlagsChanged(fw::Event* event, AccessorDoc& accessor) override;
    void doRotate(fw::Event* event, AccessorDoc& accessor) override;
    void doZoom(fw::Event* event, AccessorDoc& accessor) override;
    void doScrollWheel(fw::Event* event, AccessorDoc& accessor) override;
    void glViewWillResignFirstResponder(AccessorDoc& accessor) override;
    void selectionDidChange(AccessorDoc& accessor);
    void appWillResignActive(AccessorDoc& accessor);

    // Which camera properties the inspector may edit in a mode.
    static bool allowInspectorToEditPropertyHeight(int mode);
    static bool allowInspectorToEditPropertyRotation(int mode);
    static bool allowInspectorToEditPropertyRotationX(int mode);

private:
    void _buildModeController(AccessorDoc& accessor);
    // The mode's panel on the main 3D view, at the bottom right.
    void _addNavPanel(ModeControllerBase* controller, AccessorDoc& accessor);
    void _releaseModeController();
    void _releaseHeldKeys(AccessorDoc& accessor);
    void _beginBracket(AccessorDoc& accessor);
    void _endBracket(AccessorDoc& accessor);
    IModelDocument* _document = nullptr;  // not retained
    int _mode = 0;
    fw::Ref<ModeControllerBase> _modeController;
    // Forward, backward, left, right, zoom: each true while its group holds an open bracket.
    bool _keyPressed[5] = {false, false, false, false, false};
    bool _inMouseDown = false;
};
