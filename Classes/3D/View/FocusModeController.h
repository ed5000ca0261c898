#pragma once
// Focus navigation: the camera orbits, tilts and zooms around a centre of interest. In the main
// 3D view (ModeControllerFocus, navigation mode 2) the centre is that of the items selected on
// the plan, and the camera is re-aimed whenever the selection changes or a focused item moves or
// changes size. The previews (FocusNavController) turn their own orbit camera state instead.
// The focus panel's controls never hold a controller: they keep a fetch reference and ask it for
// the current one every time, so a controller replaced by a mode change is never used.

#include "Classes/3D/View/NavController.h"
#include "Platform/Core/Array.h"

#include <memory>
#include <optional>

class CameraState;
class GraphicsBaseObject;
class IFocusScene;

// Answers the focus controller current for its owner, or null.
template <class T>
class IFetchRef {
public:
    virtual ~IFetchRef() = default;
    virtual T* Fetch() = 0;
};

class IFocusController : public INavController {
public:
    virtual void connectWithMoveControl_autoRotateControl(GCControl* moveControl, GCControl* autoRotateControl) = 0;
    virtual void didConnectToControls() = 0;
    virtual void willDisconnectFromControls() = 0;
    virtual IModelDocument* document() const = 0;
    virtual void rotateHorizontal(float amount, AccessorDoc& accessor) = 0;
    virtual void rotateVertical(float amount, AccessorDoc& accessor) = 0;
    virtual void zoom(float amount, AccessorDoc& accessor) = 0;
    virtual void prepareMouseDown(AccessorDoc& accessor) = 0;
    virtual void prepareMouseUp(AccessorDoc& accessor) = 0;
    virtual float getAutorotateSpeedFactor() = 0;
    virtual std::unique_ptr<IFetchRef<IFocusController>> createFetchRef() = 0;
};

// A focus controller as the focus panel's controls reach it; their fetch references answer the
// controller current for the reference they wrap.
class FocusPanelController final : public INavPanelFocusController {
public:
    explicit FocusPanelController(IFocusController* target = nullptr) : _target(target) {}
    void setTarget(IFocusController* target) { _target = target; }
    IFocusController* target() const { return _target; }

    void connectWithMoveControl_autoRotateControl(GCFocusMove* move, GCFocusAutoRotate* autoRotate) override;
    void didConnectToControls() override { _target->didConnectToControls(); }
    void willDisconnectFromControls() override { _target->willDisconnectFromControls(); }
    std::unique_ptr<INavPanelFocusControllerRef> createFetchRef() override;
    void prepareMouseDown(AccessorDoc& accessor) override { _target->prepareMouseDown(accessor); }
    void prepareMouseUp(AccessorDoc& accessor) override { _target->prepareMouseUp(accessor); }
    void rotateHorizontal(float step, AccessorDoc& accessor) override { _target->rotateHorizontal(step, accessor); }
    void rotateVertical(float step, AccessorDoc& accessor) override { _target->rotateVertical(step, accessor); }
    void zoom(float step, AccessorDoc& accessor) override { _target->zoom(step, accessor); }
    float getAutorotateSpeedFactor() override { return _target->getAutorotateSpeedFactor(); }

private:
    IFocusController* _target;  // not retained: it holds this
};

// The document's focus mode controller while the document is in focus mode.
class FetchRef_BuildingFocusController final : public IFetchRef<IFocusController> {
public:
    explicit FetchRef_BuildingFocusController(IModelDocument* document) : _document(document) {}
    IFocusController* Fetch() override;

private:
    IModelDocument* _document;  // not retained
};

class ModeControllerFocus : public ModeControllerBase, public IFocusController {
    FW_OBJECT(ModeControllerFocus, ModeControllerBase)
public:
    ModeControllerFocus();
    ~ModeControllerFocus() override;
    ModeControllerBase* initWithDocument_navController(IModelDocument* document, NavController* navController) override;

    void connectWithMoveControl_autoRotateControl(GCControl* moveControl, GCControl* autoRotateControl) override;
    void didConnectToControls() override;
    void willDisconnectFromControls() override;
    IModelDocument* document() const override { return _document; }
    void setDocumentToNull() override;
    void selectionDidChange(AccessorDoc& accessor) override;
    void validateCameraPosition(AccessorDoc& accessor) override { selectionDidChange(accessor); }
    void appWillResignActive(AccessorDoc& accessor) override;

    void rotateHorizontal(float amount, AccessorDoc& accessor) override;
    void rotateVertical(float amount, AccessorDoc& accessor) override;
    void zoom(float amount, AccessorDoc& accessor) override;
    void prepareMouseDown(AccessorDoc& accessor) override { beginGLNavigationDragging(accessor); }
    void prepareMouseUp(AccessorDoc& accessor) override { endGLNavigationDragging(accessor); }
    float getAutorotateSpeedFactor() override { return 3.0f; }
    std::unique_ptr<IFetchRef<IFocusController>> createFetchRef() override;
    // What the focus panel is given.
    FocusPanelController& panelController() { return _panelController; }

    // Events (only while items are focused).
    void doMouseDown(fw::Event*, AccessorDoc&) override {}
    void doMouseDragged(fw::Event* event, AccessorDoc& accessor) override;
    void doMouseUp(fw::Event*, AccessorDoc&) override {}
    bool doKeyDown(fw::Event* event, AccessorDoc& accessor) override;
    void doKeyUp(fw::Event*, AccessorDoc&) override {}
    void doFlagsChanged(fw::Event*, AccessorDoc&) override {}
    void doRotate(fw::Event*, AccessorDoc&) override {}
    void doZoom(fw::Event* event, AccessorDoc& accessor) override;
    void doScrollWheel(fw::Event* event, AccessorDoc& accessor) override;
    void glViewWillResignFirstResponder(AccessorDoc&) override {}

    const fw::Array& selectedItems() const { return *_selectedItems; }
    GCControl* moveControl() const { return _moveControl.object.get(); }
    GCControl* autoRotateControl() const { return _autoRotateControl.object.get(); }
    // Whether the focused items are observed now (while the panel is connected).
    bool observesItems() const { return _observing; }
    // The centre of the focused items' close bounds.
    fw::Point itemsCenter() const;

    void observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                void* context) override;

private:
    // The camera and the items' centre, with the camera's plan offset from it; none (logged)
    // without focused items.
    struct Orbit {
        CameraRep* camera;
        fw::Point centre;
        float dx, dy;
    };
    std::optional<Orbit> _orbit(const char* operation, AccessorDoc& accessor) const;
    void _focusItems(AccessorDoc& accessor);
    void _startObserving();
    void _stopObserving();
    void _setControlsActive(bool active);
    NavControlRef _moveControl, _autoRotateControl;
    FocusPanelController _panelController{this};
    fw::Ref<fw::Array> _selectedItems;
    bool _observing = false;
};

// The focus navigation of a preview with a scene of its own: turns the scene's orbit camera state.
class FocusNavController : public fw::Object, public IFocusController {
    FW_OBJECT(FocusNavController, fw::Object)
public:
    FocusNavController* init();  // refused: the controller needs its scene
    FocusNavController* initWithScene_document(IFocusScene* scene, IModelDocument* document);

    void connectWithMoveControl_autoRotateControl(GCControl* moveControl, GCControl* autoRotateControl) override;
    void didConnectToControls() override;
    void willDisconnectFromControls() override {}
    IModelDocument* document() const override { return _document; }
    GCControl* moveControl() const { return _moveControl; }
    GCControl* autoRotateControl() const { return _autoRotateControl; }
    void rotateHorizontal(float amount, AccessorDoc& accessor) override;
    void rotateVertical(float amount, AccessorDoc& accessor) override;
    void zoom(float amount, AccessorDoc& accessor) override;
    void prepareMouseDown(AccessorDoc&) override {}
    void prepareMouseUp(AccessorDoc&) override {}
    float getAutorotateSpeedFactor() override { return 1.0f; }
    std::unique_ptr<IFetchRef<IFocusController>> createFetchRef() override;

    void doMouseDown(fw::Event*, AccessorDoc&) override {}
    void doMouseDragged(fw::Event* event, AccessorDoc& accessor) override;
    void doMouseUp(fw::Event*, AccessorDoc&) override {}
    bool doKeyDown(fw::Event* event, AccessorDoc& accessor) override;
    void doKeyUp(fw::Event*, AccessorDoc&) override {}
    void doFlagsChanged(fw::Event*, AccessorDoc&) override {}
    void doRotate(fw::Event* event, AccessorDoc& accessor) override;
    void doZoom(fw::Event* event, AccessorDoc& accessor) override;
    void doScrollWheel(fw::Event* event, AccessorDoc& accessor) override;
    void glViewWillResignFirstResponder(AccessorDoc&) override {}
    void selectionDidChange(AccessorDoc&) {}

private:
    CameraState* _cameraState(const char* operation) const;
    void _redraw();
    IFocusScene* _scene = nullptr;         // not retained
    IModelDocument* _document = nullptr;   // not retained
    GCControl* _moveControl = nullptr;     // not retained
    GCControl* _autoRotateControl = nullptr;
};
