/*
 * Routes the 3D view's input to the controller of the current navigation mode and keeps the
 * document's navigation brackets in step with held keys and mouse presses. The mode is read from
 * the document at init, but the mode controller and its panel are built only in documentDidLoad
 * and rebuilt in navModeDidChange_accessor. The flags _keyPressed and _inMouseDown record which
 * brackets are open, and the event methods change a flag together with its begin or end call. All
 * access to the document goes through the INavDocument seam. ModeControllerBase supplies the parts
 * the modes share and logs the operations a mode has not overridden.
 */
#include "Classes/3D/View/NavController.h"

#include "Classes/3D/View/FlyModeController.h"
#include "Classes/3D/View/FocusModeController.h"
#include "Classes/3D/View/NavigationPanel.h"
#include "Classes/3D/View/WalkModeController.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/Model/GraphicsView.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/UI/Event.h"

FW_DEFINE_CLASS(ModeControllerBase, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(NavController, fw::Object, fw::NotArchivable)

namespace {
// Answers with neutral values: mode 0, which is walk, and no view, so that a NavController can
// still build its walk controller but adds no panel. The three silent methods return their empty
// answer without a log entry.
struct AbsentNavDocument final : INavDocument {
    fw::Object* documentObject(IModelDocument*) override { fw::logMissing("INavDocument::documentObject"); return nullptr; }
    int navMode(IModelDocument*) override { fw::logMissing("INavDocument::navMode"); return 0; }
    void beginGLNavigationDragging(IModelDocument*, AccessorDoc&) override
    {
        fw::logMissing("INavDocument::beginGLNavigationDragging");
    }
    void endGLNavigationDragging(IModelDocument*, AccessorDoc&) override
    {
        fw::logMissing("INavDocument::endGLNavigationDragging");
    }
    bool inGLNavigationDragging(IModelDocument*) override { return false; }
    GCGLView* glView(IModelDocument*) override { return nullptr; }
    NavController* navController(IModelDocument*) override { return nullptr; }
};

}  // namespace

INavDocument& INavDocument::absent()
{
    static AbsentNavDocument d;
    return d;
}
FW_SEAM_NAME(INavDocument);


NavKeyGroup navKeyGroupForKeyCode(unsigned short keyCode)
{
    // Two keys of one group share one flag and so one bracket. Pressing W and then the up arrow
    // opens a single bracket; the first of the two releases closes it, and the second finds the
    // flag clear and closes nothing. The result also indexes _keyPressed, so None, which is -1,
    // must be ruled out before it is used there.
    switch (keyCode) {
    case fw::KeyCode::W: case fw::KeyCode::UpArrow: return NavKeyGroup::Forward;
    case fw::KeyCode::S: case fw::KeyCode::DownArrow: return NavKeyGroup::Backward;
    case fw::KeyCode::A: case fw::KeyCode::LeftArrow: return NavKeyGroup::Left;
    case fw::KeyCode::D: case fw::KeyCode::RightArrow: return NavKeyGroup::Right;
    case fw::KeyCode::RightBracket: case fw::KeyCode::Slash: return NavKeyGroup::Zoom;
    default: return NavKeyGroup::None;
    }
}

void NavControlRef::set(GCControl* c)
{
    object = fw::Ref<GCControl>(c);
    // The second pointer is the same object seen through its control interface, and object keeps
    // it alive. A control without that interface is still retained, but the reference tests as
    // false; a null argument clears both.
    control = dynamic_cast<INavPanelControl*>(c);
}

// ---------------------------------------------------------------------------
// ModeControllerBase

ModeControllerBase* ModeControllerBase::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[ModeControllerBase init]", className());
    return this;
}

ModeControllerBase* ModeControllerBase::initWithDocument_navController(IModelDocument* document,
                                                                        NavController* navController)
{
    _document = document;
    _navController = navController;
    return this;
}

void ModeControllerBase::beginGLNavigationDragging(AccessorDoc& accessor)
{
    // Without a document this does nothing, so a control may still finish its drag after
    // setDocumentToNull.
    if (_document)
        fw::Seam<INavDocument>::get().beginGLNavigationDragging(_document, accessor);
}

void ModeControllerBase::endGLNavigationDragging(AccessorDoc& accessor)
{
    if (_document)
        fw::Seam<INavDocument>::get().endGLNavigationDragging(_document, accessor);
}

void ModeControllerBase::_mustOverride(const char* operation)
{
    // Only logs and returns, so a mode that lacks an operation carries on; the class name tells
    // which mode it was.
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", operation, className());
}

void ModeControllerBase::connectWithEyeArea_moveArea_straveArea_buttons(GCWalkEyeArea*, GCWalkMoveArea*,
                                                                        GCWalkStraveArea*, GCWalkButtons*)
{
    _mustOverride("-[ModeControllerBase connectWithEyeArea:moveArea:straveArea:buttons:]");
}
void ModeControllerBase::connectWithEyeArea_moveArea_heightArea_buttons(GCFlyEyeArea*, GCFlyMoveArea*,
                                                                        GCFlyHeightArea*, GCWalkButtons*)
{
    _mustOverride("-[ModeControllerBase connectWithEyeArea:moveArea:heightArea:buttons:]");
}
void ModeControllerBase::didConnectToControls() { _mustOverride("-[ModeControllerBase didConnectToControls]"); }
void ModeControllerBase::willDisconnectFromControls() { _mustOverride("-[ModeControllerBase willDisconnectFromControls]"); }
void ModeControllerBase::selectionDidChange(AccessorDoc&) { _mustOverride("-[ModeControllerBase selectionDidChange:]"); }
void ModeControllerBase::appWillResignActive(AccessorDoc&) { _mustOverride("-[ModeControllerBase appWillResignActive:]"); }
void ModeControllerBase::validateCameraPosition(AccessorDoc&) { _mustOverride("-[ModeControllerBase validateCameraPosition:]"); }
void ModeControllerBase::doMouseDown(fw::Event*, AccessorDoc&) { _mustOverride("-[ModeControllerBase doMouseDown:accessor:]"); }
void ModeControllerBase::doMouseDragged(fw::Event*, AccessorDoc&) { _mustOverride("-[ModeControllerBase doMouseDragged:accessor:]"); }
void ModeControllerBase::doMouseUp(fw::Event*, AccessorDoc&) { _mustOverride("-[ModeControllerBase doMouseUp:accessor:]"); }
bool ModeControllerBase::doKeyDown(fw::Event*, AccessorDoc&)
{
    _mustOverride("-[ModeControllerBase doKeyDown:accessor:]");
    return false;
}
void ModeControllerBase::doKeyUp(fw::Event*, AccessorDoc&) { _mustOverride("-[ModeControllerBase doKeyUp:accessor:]"); }
void ModeControllerBase::doScrollWheel(fw::Event*, AccessorDoc&) { _mustOverride("-[ModeControllerBase doScrollWheel:accessor:]"); }
void ModeControllerBase::glViewWillResignFirstResponder(AccessorDoc&)
{
    _mustOverride("-[ModeControllerBase glViewWillResignFirstResponder:]");
}

CameraRep* ModeControllerBase::cameraOf(AccessorDoc& accessor)
{
    // The cast gives null both for a missing camera and for an object of another type, so callers
    // need just one test.
    return dynamic_cast<CameraRep*>(accessor.newCameraRep);
}

float ModeControllerBase::cameraSensitivity()
{
    return fw::UserDefaults::standardUserDefaults().floatForKey(QStringLiteral("cameraSensitivity"));
}

// ---------------------------------------------------------------------------
// NavController

NavController::~NavController()
{
    // The panel is flushed here only if the document is still set; after setDocumentToNull the
    // controller is simply dropped.
    if (_modeController)
        _releaseModeController();
}

NavController* NavController::initWithDocument(IModelDocument* document)
{
    _document = document;
    // A null document starts in walk mode without asking the seam.
    _mode = document ? fw::Seam<INavDocument>::get().navMode(document) : 0;
    _modeController = nullptr;
    // Flags are cleared without ending any bracket, so this belongs before the first input event.
    for (bool& pressed : _keyPressed)
        pressed = false;
    _inMouseDown = false;
    return this;
}

void NavController::documentDidLoad(AccessorDoc& accessor) { _buildModeController(accessor); }

void NavController::setDocumentToNull()
{
    _document = nullptr;
    if (_modeController)
        _modeController->setDocumentToNull();
}

bool NavController::keyGroupPressed(NavKeyGroup group) const
{
    return group != NavKeyGroup::None && _keyPressed[int(group)];
}

void NavController::_buildModeController(AccessorDoc& accessor)
{
    fw::Ref<ModeControllerBase> controller;
    // An unknown mode is logged and builds nothing. After a mode change _modeController is then
    // null: events reach no mode, yet the brackets are still opened and closed.
    switch (_mode) {
    case 0: controller = fw::make<ModeControllerWalk>(); break;
    case 1: controller = fw::make<ModeControllerFly>(); break;
    case 2: controller = fw::make<ModeControllerFocus>(); break;
    default:
        fw::logf("%s - %@ : %i", "-[NavController(Build) _buildModeController:]", "unknown mode", _mode);
        break;
    }
    if (controller) {
        controller->initWithDocument_navController(_document, this);
        // Stored before the panel is made, so that code reached from the panel's setup already
        // finds the new controller through modeController().
        _modeController = controller;
        _addNavPanel(controller.get(), accessor);
    }
    if (_modeController)
        _modeController->validateCameraPosition(accessor);
    if (CameraRep* camera = ModeControllerBase::cameraOf(accessor))
        camera->invalidateBounds();
}

void NavController::_addNavPanel(ModeControllerBase* controller, AccessorDoc& accessor)
{
    GCGLView* view = _document ? fw::Seam<INavDocument>::get().glView(_document) : nullptr;
    if (!view)
        return;
    fw::Ref<BuildingNavVis> navVis = BuildingNavVis::navVisForDocument(_document);
    // Walk and fly controllers are themselves the interface their panels talk to; focus hands out
    // a separate panel controller, hence the cast. The last branch means walk, because the caller
    // comes here only with a controller built for mode 0, 1 or 2.
    if (_mode == 2) {
        if (auto* focus = dynamic_cast<ModeControllerFocus*>(controller))
            view->addNavPanelFocus(&focus->panelController(), 2, navVis.get(), &accessor);
    } else if (_mode == 1) {
        view->addNavPanelFly(controller, 2, navVis.get(), &accessor);
    } else {
        view->addNavPanelWalk(controller, 2, navVis.get(), &accessor);
    }
}

void NavController::_releaseModeController()
{
    // The panel goes first because it refers to the controller, which has to outlive it; only then
    // is the reference dropped.
    if (GCGLView* view = _document ? fw::Seam<INavDocument>::get().glView(_document) : nullptr)
        view->flushNavPanel();
    _modeController = nullptr;
}

void NavController::navModeDidChange_accessor(int mode, AccessorDoc& accessor)
{
    // Setting the mode that is already active keeps the controller and its panel and interrupts no
    // movement.
    if (mode == _mode)
        return;
    _mode = mode;
    // The old controller must still exist here to stop its own movement, and the brackets of held
    // keys are closed with it. A mouse press is left open: its release goes to the new controller,
    // and doMouseUp closes the bracket.
    glViewWillResignFirstResponder(accessor);
    if (_modeController)
        _releaseModeController();
    _buildModeController(accessor);
    CameraRep* camera = ModeControllerBase::cameraOf(accessor);
    // The plan is asked to redraw where the camera is; without a camera the rectangle is empty.
    if (auto* plan = accessor.floorView)
        plan->invalidateModelBounds(camera ? camera->bounds(accessor.zoomFactor) : fw::Rect());
}

void NavController::_beginBracket(AccessorDoc& accessor)
{
    // The flags of the callers change even when there is no document, so they stay consistent
    // while these calls do nothing.
    if (_document)
        fw::Seam<INavDocument>::get().beginGLNavigationDragging(_document, accessor);
}

void NavController::_endBracket(AccessorDoc& accessor)
{
    if (_document)
        fw::Seam<INavDocument>::get().endGLNavigationDragging(_document, accessor);
}

void NavController::doMouseDown(fw::Event* event, AccessorDoc& accessor)
{
    if (_inMouseDown) {  // a press without its release: close the press's bracket first
        _endBracket(accessor);
        _inMouseDown = false;
    }
    _inMouseDown = true;
    // Opened before the mode controller sees the press, so that whatever it does to the camera
    // falls inside the bracket. Two presses followed by one release give begin, end, begin, end.
    _beginBracket(accessor);
    if (_modeController)
        _modeController->doMouseDown(event, accessor);
}

void NavController::doMouseDragged(fw::Event* event, AccessorDoc& accessor)
{
    // A drag without a recorded press has no bracket around it and is dropped.
    if (_inMouseDown && _modeController)
        _modeController->doMouseDragged(event, accessor);
}

void NavController::doMouseUp(fw::Event* event, AccessorDoc& accessor)
{
    if (!_inMouseDown) {  // a release without its press: open the bracket it will close
        _beginBracket(accessor);
        _inMouseDown = true;
    }
    if (_modeController)
        _modeController->doMouseUp(event, accessor);
    // Closed after the mode controller has handled the release, so that its last camera change is
    // still bracketed.
    _endBracket(accessor);
    _inMouseDown = false;
}

bool NavController::doKeyDown(fw::Event* event, AccessorDoc& accessor)
{
    const NavKeyGroup group = navKeyGroupForKeyCode(event ? event->keyCode() : static_cast<unsigned short>(fw::KeyCode::Unknown));
    // Key repeat sends further presses while the flag is set; they open no second bracket but
    // still reach the mode controller below. A null event is treated as KeyCode::Unknown.
    if (group != NavKeyGroup::None && !_keyPressed[int(group)]) {
        _beginBracket(accessor);
        _keyPressed[int(group)] = true;
    }
    return _modeController ? _modeController->doKeyDown(event, accessor) : false;
}

void NavController::doKeyUp(fw::Event* event, AccessorDoc& accessor)
{
    const NavKeyGroup group = navKeyGroupForKeyCode(event ? event->keyCode() : static_cast<unsigned short>(fw::KeyCode::Unknown));
    // The flag may already be clear. Hold W and press Shift: doFlagsChanged closes the bracket and
    // clears the flag, so the later release of W ends nothing here and is only passed on.
    if (group != NavKeyGroup::None && _keyPressed[int(group)]) {
        _endBracket(accessor);
        _keyPressed[int(group)] = false;
    }
    if (_modeController)
        _modeController->doKeyUp(event, accessor);
}

// Any modifier change stops the key-driven movement.
void NavController::doFlagsChanged(fw::Event*, AccessorDoc& accessor) { glViewWillResignFirstResponder(accessor); }

void NavController::_releaseHeldKeys(AccessorDoc& accessor)
{
    // Ends one bracket for each held group, so with W and A down there are two end calls. The
    // mouse bracket is not touched.
    for (bool& pressed : _keyPressed) {
        if (pressed) {
            _endBracket(accessor);
            pressed = false;
        }
    }
}

void NavController::glViewWillResignFirstResponder(AccessorDoc& accessor)
{
    // The mode controller stops its movement first, while the key brackets are still open around
    // it; they are closed afterwards. Loss of focus, modifier changes and mode changes all come
    // through here.
    if (_modeController)
        _modeController->glViewWillResignFirstResponder(accessor);
    _releaseHeldKeys(accessor);
}

void NavController::doRotate(fw::Event* event, AccessorDoc& accessor)
{
    // Modes that do not override this ignore the gesture silently, and the same holds for doZoom;
    // a scroll that is not overridden is logged instead.
    if (_modeController)
        _modeController->doRotate(event, accessor);
}

void NavController::doZoom(fw::Event* event, AccessorDoc& accessor)
{
    if (_modeController)
        _modeController->doZoom(event, accessor);
}

void NavController::doScrollWheel(fw::Event* event, AccessorDoc& accessor)
{
    if (_modeController)
        _modeController->doScrollWheel(event, accessor);
}

void NavController::selectionDidChange(AccessorDoc& accessor)
{
    if (_modeController)
        _modeController->selectionDidChange(accessor);
}

void NavController::appWillResignActive(AccessorDoc& accessor)
{
    if (_modeController)
        _modeController->appWillResignActive(accessor);
}

namespace {
bool allowInMode(int mode, bool walk, bool fly, bool focus, const char* operation)
{
    // The three flags are the answers for modes 0, 1 and 2 in that order. Any other mode is logged
    // under the caller's name and refused.
    switch (mode) {
    case 0: return walk;
    case 1: return fly;
    case 2: return focus;
    default:
        fw::logf("%s - %@ : %i", operation, "unknown pNavMode", mode);
        return false;
    }
}
}  // namespace

bool NavController::allowInspectorToEditPropertyHeight(int mode)
{
    // Only fly mode allows the height: mode 0 gives false, 1 gives true and 2 gives false.
    return allowInMode(mode, false, true, false, "+[NavController allowInspectorToEditPropertyHeight:]");
}

bool NavController::allowInspectorToEditPropertyRotation(int mode)
{
    // Walk and fly allow the rotation, focus does not; the X rotation below follows the same rule.
    return allowInMode(mode, true, true, false, "+[NavController allowInspectorToEditPropertyRotation:]");
}

bool NavController::allowInspectorToEditPropertyRotationX(int mode)
{
    return allowInMode(mode, true, true, false, "+[NavController allowInspectorToEditPropertyRotationX:]");
}
