/*
 * Moves a camera around a centre of interest in two separate ways. ModeControllerFocus computes
 * the orbit itself: _orbit gives the camera's offset from the selected items, and the rotate and
 * zoom methods write a new position back to the CameraRep. It also observes the items while the
 * panel is connected and aims again when they change. FocusNavController does no geometry and
 * passes amounts on to its scene's CameraState. Panel controls reach either one through fetch
 * references, which look up the controller on each Fetch.
 */
#include "Classes/3D/View/FocusModeController.h"

#include "Classes/3D/Containers/PreviewCameraState.h"
#include "Classes/3D/Containers/Scene.h"
#include "Classes/3D/View/CameraAnimationManager.h"
#include "Classes/3D/View/CameraStates.h"
#include "Classes/3D/View/FocusPanelAreas.h"
#include "Classes/Building/Floor.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/Model/GraphicsBaseObject.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Platform/Core/Log.h"
#include "Platform/UI/Event.h"

#include <algorithm>
#include <cmath>

FW_DEFINE_CLASS(ModeControllerFocus, ModeControllerBase, fw::NotArchivable)
FW_DEFINE_CLASS(FocusNavController, fw::Object, fw::NotArchivable)

namespace {
float angleOf(float x, float y) { return CameraAnimationManager::directionAngle(x, y); }

// In the orbit code y is the height, while x and z carry the plan's x and y.
struct Vec3 {
    float x, y, z;
};

// Unit length; left as it is when its squared length is 0 or exactly 1.
Vec3 normalised(Vec3 v)
{
    // The zero test avoids a division by zero when the camera sits exactly on the centre at height
    // 0.
    const float sq = v.x * v.x + v.y * v.y + v.z * v.z;
    if (sq == 0 || sq == 1)
        return v;
    const float l = std::sqrt(sq);
    return {v.x / l, v.y / l, v.z / l};
}

// False for a value without an object as well, so callers check for null separately.
bool isCamera(const fw::Value& v) { return dynamic_cast<CameraRep*>(v.toObject()) != nullptr; }

// Adding, removing and recognising observers all use these two paths, so they must stay the same
// in all three places.
const QString kOriginPath = QStringLiteral("properties.origin");
const QString kSizePath = QStringLiteral("properties.size");
}  // namespace

// ---------------------------------------------------------------------------
// FetchRef_BuildingFocusController

IFocusController* FetchRef_BuildingFocusController::Fetch()
{
    // Looked up anew on every call. The cast gives null when the document's current mode
    // controller is of another class.
    NavController* nav = _document ? fw::Seam<INavDocument>::get().navController(_document) : nullptr;
    return nav ? dynamic_cast<ModeControllerFocus*>(nav->modeController()) : nullptr;
}

// ---------------------------------------------------------------------------
// ModeControllerFocus

ModeControllerFocus::ModeControllerFocus() : _selectedItems(fw::Array::create()) {}

ModeControllerFocus::~ModeControllerFocus()
{
    // Without this the items would keep notifying a destroyed observer.
    if (_observing)
        _stopObserving();
}

ModeControllerBase* ModeControllerFocus::initWithDocument_navController(IModelDocument* document,
                                                                         NavController* navController)
{
    ModeControllerBase::initWithDocument_navController(document, navController);
    _moveControl = NavControlRef();
    _autoRotateControl = NavControlRef();
    _selectedItems = fw::Array::create();
    return this;
}

namespace {
// Wraps an IFocusController reference for the panel's interface. The returned pointer refers to
// _current inside this object, so it lives no longer than the reference does, and each successful
// Fetch points the same adapter at the latest controller.
class FocusPanelControllerRef final : public INavPanelFocusControllerRef {
public:
    explicit FocusPanelControllerRef(std::unique_ptr<IFetchRef<IFocusController>> ref) : _ref(std::move(ref)) {}
    INavPanelFocusController* Fetch() override
    {
        IFocusController* current = _ref ? _ref->Fetch() : nullptr;
        if (!current)
            return nullptr;
        _current.setTarget(current);
        return &_current;
    }

private:
    std::unique_ptr<IFetchRef<IFocusController>> _ref;
    FocusPanelController _current;
};
}  // namespace

void FocusPanelController::connectWithMoveControl_autoRotateControl(GCFocusMove* move, GCFocusAutoRotate* autoRotate)
{
    _target->connectWithMoveControl_autoRotateControl(move, autoRotate);
}

std::unique_ptr<INavPanelFocusControllerRef> FocusPanelController::createFetchRef()
{
    // Asks the target for its own kind of reference, so the wrapper works for both the main view
    // and the previews.
    return std::make_unique<FocusPanelControllerRef>(_target->createFetchRef());
}

void ModeControllerFocus::connectWithMoveControl_autoRotateControl(GCControl* moveControl, GCControl* autoRotateControl)
{
    _moveControl.set(moveControl);
    _autoRotateControl.set(autoRotateControl);
}

void ModeControllerFocus::didConnectToControls() { _startObserving(); }
void ModeControllerFocus::willDisconnectFromControls() { _stopObserving(); }

void ModeControllerFocus::setDocumentToNull()
{
    // Done before the base method, while the controller still has its document.
    _stopObserving();
    ModeControllerBase::setDocumentToNull();
}

void ModeControllerFocus::_startObserving()
{
    // A repeated call must not register twice, because _stopObserving removes each registration
    // only once.
    if (_observing)
        return;
    for (const fw::Value& v : *_selectedItems) {
        if (fw::Object* item = v.toObject(); item && !isCamera(v)) {
            item->addObserver(this, kOriginPath, fw::KVONew | fw::KVOOld);
            item->addObserver(this, kSizePath, fw::KVONew | fw::KVOOld);
        }
    }
    _observing = true;
}

void ModeControllerFocus::_stopObserving()
{
    if (!_observing)
        return;
    // Walks the current _selectedItems, so the array must still be the one that _startObserving
    // went through. Replace it only while not observing.
    for (const fw::Value& v : *_selectedItems) {
        if (fw::Object* item = v.toObject(); item && !isCamera(v)) {
            item->removeObserver(this, kOriginPath);
            item->removeObserver(this, kSizePath);
        }
    }
    _observing = false;
}

void ModeControllerFocus::_setControlsActive(bool active)
{
    for (NavControlRef* c : {&_moveControl, &_autoRotateControl})
        if (*c)
            c->control->setActive(active);
}

// Hands the selected graphics objects to the camera, which does the aiming. Items of other classes
// are skipped, and an empty list is still passed on.
void ModeControllerFocus::_focusItems(AccessorDoc& accessor)
{
    CameraRep* camera = cameraOf(accessor);
    if (!camera)
        return;
    std::vector<fw::Ref<GraphicsBaseObject>> items;
    for (const fw::Value& v : *_selectedItems)
        if (auto* item = dynamic_cast<GraphicsBaseObject*>(v.toObject()))
            items.emplace_back(item);
    camera->focusSelectedItems(items, accessor.services.get());
}

void ModeControllerFocus::selectionDidChange(AccessorDoc& accessor)
{
    if (!_document)
        return;
    // Remembered first because _stopObserving clears the flag. Observers must come off the old
    // items before the array is replaced, or they could no longer be found for removal.
    const bool wasObserving = _observing;
    _stopObserving();
    // A fresh array means that a null newSelection ends up as an empty selection, which also
    // switches the controls off below.
    _selectedItems = fw::Array::create();
    if (accessor.newSelection)
        for (const fw::Value& v : *accessor.newSelection)
            if (v.toObject() && !isCamera(v))
                _selectedItems->addObject(v);
    // Items are observed only while the panel is connected.
    if (wasObserving)
        _startObserving();
    _focusItems(accessor);
    _setControlsActive(_selectedItems->count() > 0);
}

void ModeControllerFocus::observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                                 void* context)
{
    if (keyPath != kOriginPath && keyPath != kSizePath) {
        ModeControllerBase::observeValueForKeyPath(keyPath, of, change, context);
        return;
    }
    // A change made during a running accessor is handled with that accessor. Only when there is
    // none does the code open one of its own, and that needs a document.
    if (AccessorDoc* live = GetCurrentAccessor()) {
        _focusItems(*live);
        return;
    }
    if (!_document)
        return;
    AccessorDoc own(_document, AccessorReason::AdHocRead, false);
    _focusItems(own);
}

void ModeControllerFocus::appWillResignActive(AccessorDoc& accessor)
{
    if (_moveControl)
        _moveControl.control->doResign(accessor);
}

fw::Point ModeControllerFocus::itemsCenter() const { return Floor::closeBoundsCenterForItems(*_selectedItems); }

// Common start of the three camera moves. The offset is read from the camera each time, so moves
// made one after another build on each other's result.
std::optional<ModeControllerFocus::Orbit> ModeControllerFocus::_orbit(const char* operation, AccessorDoc& accessor) const
{
    if (_selectedItems->count() == 0) {
        fw::logf("%s - %@", operation, "no selected objects");
        return std::nullopt;
    }
    CameraRep* camera = cameraOf(accessor);
    if (!camera)
        return std::nullopt;
    const fw::Point c = itemsCenter();
    const fw::Point p = camera->center();
    return Orbit{camera, c, float(p.x - c.x), float(p.y - c.y)};
}

void ModeControllerFocus::rotateHorizontal(float amount, AccessorDoc& accessor)
{
    const std::optional<Orbit> o = _orbit("-[ModeControllerFocus rotateHorizontal:accessor:]", accessor);
    if (!o)
        return;
    CameraRep* camera = o->camera;
    const fw::Point c = o->centre;
    const float dx = o->dx, dy = o->dy;
    const float angle = angleOf(dx, dy);
    const float r = std::sqrt(dx * dx + dy * dy);
    fw::Point centre;
    float heading = 0;
    // Each unit of amount becomes a step of 1.25, so an arrow key's 2 turns by 2.5. The plan
    // radius r is passed in unchanged, and the camera's height is not touched.
    CameraAnimationManager::getCameraRepCenter(&centre, &heading, c, angle, amount * 5 * 0.25f, r);
    camera->setCenter(centre);
    camera->setRotation(heading);
}

// Tilts by changing the height by 5 percent per unit, then pulling the point back onto the sphere
// of the old radius around the centre at height 0. With dx 400, dy 0, height 300 and amount 2, the
// wished height is 330 and the radius 500. The result is an offset of about 386 and a height of
// about 318, still 500 away.
void ModeControllerFocus::rotateVertical(float amount, AccessorDoc& accessor)
{
    const std::optional<Orbit> o = _orbit("-[ModeControllerFocus rotateVertical:accessor:]", accessor);
    if (!o)
        return;
    CameraRep* camera = o->camera;
    const float h = camera->height();
    const fw::Point c = o->centre;
    const float dx = o->dx, dy = o->dy;
    const float wished = h + amount * 5 * h * 0.01f;
    const Vec3 u = normalised({dx, wished, dy});
    // Measured with the old height h, not the wished one; this is what keeps the distance
    // constant.
    const float R = std::sqrt(h * h + dx * dx + dy * dy);
    const fw::Point centre(c.x + R * u.x, c.y + R * u.z);
    const float height = R * u.y;
    const float planDistance = float(std::hypot(centre.x - c.x, centre.y - c.y));
    const float tilt = angleOf(height, planDistance) - 90;
    // Tested before any setter runs, so a refused step leaves position, height and tilt as they
    // were together.
    if (std::fabs(tilt) >= 80)
        return;  // not within 10 degrees of the vertical
    camera->setCenter(centre);
    camera->setHeight(height);
    camera->setRotationX(tilt);
}

// Slides the camera along its line to the centre, 4 units per unit of amount, with positive
// amounts going closer. From offset 300 and height 400 the distance is 500; amount 2 makes it 492,
// giving offset 295.2 and height 393.6. The direction is unchanged, so no rotation has to be set.
void ModeControllerFocus::zoom(float amount, AccessorDoc& accessor)
{
    const std::optional<Orbit> o = _orbit("-[ModeControllerFocus zoom:accessor:]", accessor);
    if (!o)
        return;
    CameraRep* camera = o->camera;
    const fw::Point c = o->centre;
    Vec3 v{o->dx, camera->height(), o->dy};
    const float wished = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z) - 4 * amount;
    // The limits apply to the result and not to the step: a camera 800 away lands at 500 on its
    // first zoom, even for a small amount.
    const float length = std::clamp(wished, 250.0f, 500.0f);
    v = normalised(v);
    v = {v.x * length, v.y * length, v.z * length};
    camera->setCenter(fw::Point(c.x + v.x, c.y + v.z));
    camera->setHeight(v.y);
}

std::unique_ptr<IFetchRef<IFocusController>> ModeControllerFocus::createFetchRef()
{
    return std::make_unique<FetchRef_BuildingFocusController>(_document);
}

void ModeControllerFocus::doMouseDragged(fw::Event* event, AccessorDoc& accessor)
{
    // Checked here although _orbit checks too, because _orbit would write a log line for every
    // event without a selection.
    if (_selectedItems->count() == 0 || !event)
        return;
    // Both deltas are negated, unlike in FocusNavController. The vertical step then starts from
    // the position the horizontal one has just set.
    rotateHorizontal(float(-event->deltaX()), accessor);
    rotateVertical(float(-event->deltaY()), accessor);
}

void ModeControllerFocus::doScrollWheel(fw::Event* event, AccessorDoc& accessor)
{
    if (_selectedItems->count() == 0 || !event)
        return;
    zoom(float(event->scrollingDeltaY()), accessor);
    // Sideways scrolling is reversed and scaled down: a delta of 10 gives an amount of -2, the
    // same as one press of the left arrow.
    rotateHorizontal(float(event->scrollingDeltaX() * -0.2), accessor);
}

void ModeControllerFocus::doZoom(fw::Event* event, AccessorDoc& accessor)
{
    if (_selectedItems->count() == 0 || !event)
        return;
    zoom(float(event->deltaZ()), accessor);
}

bool ModeControllerFocus::doKeyDown(fw::Event* event, AccessorDoc& accessor)
{
    if (_selectedItems->count() == 0 || !event)
        return false;
    switch (event->keyCode()) {
    case fw::KeyCode::W: case fw::KeyCode::UpArrow: case fw::KeyCode::RightBracket: zoom(2, accessor); break;
    case fw::KeyCode::S: case fw::KeyCode::DownArrow: case fw::KeyCode::Slash: zoom(-2, accessor); break;
    case fw::KeyCode::A: case fw::KeyCode::LeftArrow: rotateHorizontal(-2, accessor); break;
    case fw::KeyCode::D: case fw::KeyCode::RightArrow: rotateHorizontal(2, accessor); break;
    default: break;
    }
    // False even for keys that moved the camera, so the caller is never told that a key was used
    // up.
    return false;
}

// ---------------------------------------------------------------------------
// FocusNavController

namespace {
// Answers the controller while it lives.
class FetchRef_FocusNavController final : public IFetchRef<IFocusController> {
public:
    explicit FetchRef_FocusNavController(FocusNavController* controller) : _controller(controller) {}
    IFocusController* Fetch() override { return _controller.lock().get(); }

private:
    fw::WeakRef<FocusNavController> _controller;
};
}  // namespace

FocusNavController* FocusNavController::init()
{
    // Only logs. _scene stays null, so later camera calls find no state, log that and change
    // nothing.
    fw::logf("%s - invalid initializer! ('%@')", "-[FocusNavController init]", className());
    return this;
}

FocusNavController* FocusNavController::initWithScene_document(IFocusScene* scene, IModelDocument* document)
{
    _scene = scene;
    _document = document;
    return this;
}

void FocusNavController::connectWithMoveControl_autoRotateControl(GCControl* moveControl, GCControl* autoRotateControl)
{
    _moveControl = moveControl;
    _autoRotateControl = autoRotateControl;
}

void FocusNavController::didConnectToControls()
{
    const std::pair<GCControl*, const char*> controls[] = {{_moveControl, "_moveControl"},
                                                            {_autoRotateControl, "_autoRotateControl"}};
    for (const auto& [control, field] : controls) {
        // The cast gives null both for a missing control and for one that is not an
        // INavPanelControl, and both are logged under the field's name.
        if (auto* c = dynamic_cast<INavPanelControl*>(control))
            c->setActive(true);
        else
            fw::logf("%s - %@ == NULL", "-[FocusNavController didConnectToControls]", field);
    }
}

// Gives null, with a log line naming the calling operation, when there is no scene or its state is
// not a CameraState. Callers test the result and skip the move.
CameraState* FocusNavController::_cameraState(const char* operation) const
{
    auto* state = _scene ? dynamic_cast<CameraState*>(_scene->cameraState()) : nullptr;
    if (!state)
        fw::logf("%s - %@ == NULL", operation, "cameraState");
    return state;
}

void FocusNavController::_redraw()
{
    // Any missing link, from the scene to its view, silently means there is nothing to redraw.
    if (Scene* scene = _scene ? _scene->focusScene() : nullptr)
        if (ISceneView* view = scene->glView())
            view->setNeedsDisplay(true);
}

void FocusNavController::rotateHorizontal(float amount, AccessorDoc&)
{
    if (CameraState* s = _cameraState("-[FocusNavController rotateHorizontal:accessor:]"))
        s->rotateHorizontal(amount);
}

void FocusNavController::rotateVertical(float amount, AccessorDoc&)
{
    if (CameraState* s = _cameraState("-[FocusNavController rotateVertical:accessor:]"))
        s->rotateVertical(amount);
}

void FocusNavController::zoom(float amount, AccessorDoc&)
{
    if (CameraState* s = _cameraState("-[FocusNavController zoom:accessor:]"))
        s->zoom(amount);
}

std::unique_ptr<IFetchRef<IFocusController>> FocusNavController::createFetchRef()
{
    // The reference holds the controller weakly, so a control that keeps it does not keep the
    // controller alive.
    return std::make_unique<FetchRef_FocusNavController>(this);
}

void FocusNavController::doMouseDragged(fw::Event* event, AccessorDoc&)
{
    if (CameraState* s = event ? _cameraState("-[FocusNavController doMouseDragged:accessor:]") : nullptr) {
        s->rotateHorizontal(float(event->deltaX()));
        // With Option or Shift held, the vertical part of the drag zooms instead of tilting; the
        // horizontal part turns in both cases.
        if (event->modifierFlagsOfEvent() & (fw::OptionKeyMask | fw::ShiftKeyMask))
            s->zoom(float(event->deltaY()));
        else
            s->rotateVertical(float(event->deltaY()));
    }
    _redraw();
}

void FocusNavController::doScrollWheel(fw::Event* event, AccessorDoc&)
{
    if (CameraState* s = event ? _cameraState("-[FocusNavController doScrollWheel:accessor:]") : nullptr) {
        s->zoom(float(event->scrollingDeltaY()));
        s->rotateHorizontal(float(event->scrollingDeltaX() * -0.2));
    }
    _redraw();
}

void FocusNavController::doZoom(fw::Event* event, AccessorDoc&)
{
    if (CameraState* s = event ? _cameraState("-[FocusNavController doZoom:accessor:]") : nullptr)
        s->zoom(float(event->deltaZ()));
    _redraw();
}

void FocusNavController::doRotate(fw::Event* event, AccessorDoc&)
{
    if (CameraState* s = event ? _cameraState("-[FocusNavController doRotate:accessor:]") : nullptr)
        s->rotateHorizontal(float(event->rotation()));
}

bool FocusNavController::doKeyDown(fw::Event* event, AccessorDoc&)
{
    // A null event is treated as an unknown key, which falls through to the default case and is
    // reported as not consumed.
    const unsigned short code = event ? event->keyCode() : static_cast<unsigned short>(fw::KeyCode::Unknown);
    bool consumed = true;
    const char* operation = "-[FocusNavController doKeyDown:accessor:]";
    switch (code) {
    // Here the up and down arrows tilt, whereas in ModeControllerFocus they zoom. A listed key
    // counts as consumed even if no camera state is found.
    case fw::KeyCode::LeftArrow: if (CameraState* s = _cameraState(operation)) s->rotateHorizontal(-2); break;
    case fw::KeyCode::RightArrow: if (CameraState* s = _cameraState(operation)) s->rotateHorizontal(2); break;
    case fw::KeyCode::DownArrow: if (CameraState* s = _cameraState(operation)) s->rotateVertical(-2); break;
    case fw::KeyCode::UpArrow: if (CameraState* s = _cameraState(operation)) s->rotateVertical(2); break;
    case fw::KeyCode::RightBracket: if (CameraState* s = _cameraState(operation)) s->zoom(2); break;
    case fw::KeyCode::Slash: if (CameraState* s = _cameraState(operation)) s->zoom(-2); break;
    default: consumed = false; break;
    }
    _redraw();
    return consumed;
}
