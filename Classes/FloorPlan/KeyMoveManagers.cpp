/*
 * Turns arrow keys into movement of the selected items or of the camera. For items, pressed arrows
 * are kept as flags: a fresh press moves one step at once, a key repeat starts a timer, and each
 * tick moves by speed times elapsed time. What _beginMoving captures belongs to that one move, and
 * _endMoving hands it to undo and clears it. For the camera no distances are computed here; the
 * flags only decide which axis moves begin and end.
 */
#include "Classes/FloorPlan/KeyMoveManagers.h"

#include "Classes/Base/Metrics.h"
#include "Classes/Base/TimerUtils.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/CSelectable.h"
#include "Classes/Building/Floor.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/FloorViewDocument.h"
#include "Classes/FloorPlan/ModifierManager.h"
#include "Classes/FloorPlan/SelectionManagers.h"
#include "Classes/FloorPlan/SnapSettings.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/Model/Gap.h"
#include "Classes/Model/Selectable.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/SFMarker.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Core/Value.h"
#include "Platform/UI/Event.h"

#include <optional>

// The repeat timer performs its tick by name; the selection updater tells the camera manager.
static void setupKeyMoveItemsManager(fw::Class& c)
{
    // The registered name is what the timer calls. handleTimer does not read its argument, so a
    // missing one may become null.
    c.addMethod("handleTimer:", [](fw::Object* o, const fw::Arguments& a) {
        static_cast<KeyMoveItemsManager*>(o)->handleTimer(a.empty() ? nullptr : a[0].as<fw::Timer>());
        return fw::Value();
    });
}
FW_DEFINE_CLASS_WITH(KeyMoveItemsManager, PendingKeyMoveManager, fw::NotArchivable, setupKeyMoveItemsManager)

static void setupKeyMoveCamManager(fw::Class& c)
{
    c.addMethod("selectionDidChange:", [](fw::Object* o, const fw::Arguments& a) {
        AccessorServices* services = a.empty() ? nullptr : AccessorServices::unwrap(a[0]);
        // Without services or an open transaction the notification is dropped, because stopping
        // the camera needs an accessor.
        if (AccessorDoc* accessor = services ? services->transaction() : nullptr)
            static_cast<KeyMoveCamManager*>(o)->selectionDidChange(*accessor);
        return fw::Value();
    });
}
FW_DEFINE_CLASS_WITH(KeyMoveCamManager, PendingKeyMoveManager, fw::NotArchivable, setupKeyMoveCamManager)

namespace {
// Used to set up the timer and as ticks per second in _handleTimer, so the two have to agree.
constexpr int kKeyMoveRate = 20;
const QString kKeyMoveTimerName = QStringLiteral("KeyMoveItemsManager");

double keyMoveSystemClock() { return fw::Date::now().secondsSinceReferenceDate; }
// One clock pointer serves all managers, so replacing it affects each of them.
double (*gKeyMoveClock)() = keyMoveSystemClock;

bool kmIsArrow(fw::Event* e)
{
    const unsigned short code = e ? e->keyCode() : 0;
    // This relies on the four arrow codes being consecutive. A null event gives code 0, which is
    // outside the range.
    return code >= fw::KeyCode::LeftArrow && code <= fw::KeyCode::UpArrow;
}

// A selection that does not move by keys: a room surface, or a door or window in a wall.
bool kmSelectionIsImmovable(const fw::Array* selection)
{
    // An empty selection counts as immovable, so that no move and no undo step begin for nothing.
    if (!selection || selection->count() == 0)
        return true;
    // One immovable item holds back the whole selection: a chair selected together with a docked
    // door stays where it is.
    for (const fw::Value& v : *selection) {
        fw::Object* item = v.toObject();
        if (dynamic_cast<CSelectable*>(item))
            return true;
        if (auto* gap = dynamic_cast<Gap*>(item); gap && gap->isDockedToWall())
            return true;
    }
    return false;
}

// The document's camera as the arrow keys move it; a mouse drag in the plan holds the keys off.
class CameraRepKeyMoves final : public ICameraRepKeyMoves {
public:
    CameraRepKeyMoves(CameraRep* camera, FloorView* view) : _camera(camera), _view(view) {}
    bool isBeingDragged() const override { return _view && _view->startMouseDragging(); }
    void beginMoveAlongZAxis_neg(fw::Object* o, AccessorDoc& a) override { _camera->beginMoveAlongZAxis_neg(1, o, a.services.get()); }
    void beginMoveAlongZAxis_pos(fw::Object* o, AccessorDoc& a) override { _camera->beginMoveAlongZAxis_pos(1, o, a.services.get()); }
    void beginMoveAlongXAxis_neg(fw::Object* o, AccessorDoc& a) override { _camera->beginMoveAlongXAxis_neg(1, o, a.services.get()); }
    void beginMoveAlongXAxis_pos(fw::Object* o, AccessorDoc& a) override { _camera->beginMoveAlongXAxis_pos(1, o, a.services.get()); }
    void endMoveAlongZAxis_neg(AccessorDoc& a) override { _camera->endMoveAlongZAxis_neg(_owner(), a.services.get()); }
    void endMoveAlongZAxis_pos(AccessorDoc& a) override { _camera->endMoveAlongZAxis_pos(_owner(), a.services.get()); }
    void endMoveAlongXAxis_neg(AccessorDoc& a) override { _camera->endMoveAlongXAxis_neg(_owner(), a.services.get()); }
    void endMoveAlongXAxis_pos(AccessorDoc& a) override { _camera->endMoveAlongXAxis_pos(_owner(), a.services.get()); }

private:
    // The interface's end calls carry no owner, so the view's camera manager is passed, the kind
    // of object that begins the moves with itself as owner. Without a view it is null.
    fw::Object* _owner() const { return _view ? _view->keyMoveCamManager() : nullptr; }
    CameraRep* _camera;
    FloorView* _view;
};

// The camera the keys move: one that takes the key moves itself, or the document's camera
// representation through the adapter above.
class KmCamera {
public:
    KmCamera(AccessorDoc& a, FloorView* view)
    {
        // A camera that implements the interface is used directly. Otherwise the adapter is built
        // in place, and if neither cast succeeds the object tests false.
        if ((_camera = dynamic_cast<ICameraRepKeyMoves*>(a.newCameraRep)))
            return;
        if (auto* rep = dynamic_cast<CameraRep*>(a.newCameraRep))
            _camera = &_adapter.emplace(rep, view);
    }
    // _camera may point into this object's own _adapter, so a copy would keep pointing into the
    // original.
    KmCamera(const KmCamera&) = delete;
    KmCamera& operator=(const KmCamera&) = delete;
    explicit operator bool() const { return _camera != nullptr; }
    ICameraRepKeyMoves* operator->() const { return _camera; }
    ICameraRepKeyMoves& operator*() const { return *_camera; }

private:
    std::optional<CameraRepKeyMoves> _adapter;
    ICameraRepKeyMoves* _camera = nullptr;
};
}  // namespace

// The result points into the given set, so it must not outlive it. Callers use null as the sign
// that the key is not an arrow.
bool* KeyDownCounterFlagForKeyCode(KeyDownCounterSet& keys, unsigned short keyCode)
{
    switch (keyCode) {
    case fw::KeyCode::LeftArrow: return &keys.left;
    case fw::KeyCode::RightArrow: return &keys.right;
    case fw::KeyCode::DownArrow: return &keys.down;
    case fw::KeyCode::UpArrow: return &keys.up;
    default: return nullptr;
    }
}

fw::Point KeyMoveVectorForKeys(const KeyDownCounterSet& keys, float s)
{
    // The axes are independent: up and right with s = 4 give (4, -4), so a diagonal step is longer
    // than a straight one. Up, down and left with s = 2 give (-2, -2).
    const float dy = keys.up ? -s : keys.down ? s : 0.0f;
    const float dx = keys.right ? s : keys.left ? -s : 0.0f;
    return fw::Point(dx, dy);
}

float KeyMoveStepSideLength()
{
    static const float steps[] = {0.1f, 0.5f, 1.0f, 2.0f, 20.0f};
    const fw::Value stored = fw::UserDefaults::standardUserDefaults().objectForKey(QStringLiteral("kmStepIndex"));
    // The null test tells a preference that was never set, which takes index 2, from a stored 0,
    // which selects the 0.1 step.
    const qint64 index = stored.isNull() ? 2 : fw::UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("kmStepIndex"));
    // An index outside 0 to 4 is logged and leaves the step at 0, so the key press moves nothing.
    float step = 0;
    if (index >= 0 && index < qint64(std::size(steps)))
        step = steps[index];
    else
        fw::logf("%s - %@ : %@", "KeyMoveStepSideLength", QStringLiteral("invalid index"), fw::Value(index).description());
    // Index 3 gives 2 in metric units and 2 * 1.27 = 2.54 otherwise.
    return Metrics::shared()->isMetric() ? step : step * 1.27f;
}

// ---- items

KeyMoveItemsManager::~KeyMoveItemsManager()
{
    // A timer that is still scheduled must not tick into a destroyed manager.
    if (_timer)
        _timer->invalidate();
}

void KeyMoveItemsManager::setClockForTesting(double (*clock)()) { gKeyMoveClock = clock ? clock : keyMoveSystemClock; }

Manager* KeyMoveItemsManager::initWithAccessor(AccessorDoc& accessor)
{
    Manager::initWithAccessor(accessor);
    return this;
}

bool KeyMoveItemsManager::keyDown(fw::Event* e, AccessorFloor& a)
{
    bool* flag = e ? KeyDownCounterFlagForKeyCode(_keyDownCounterSet, e->keyCode()) : nullptr;
    if (!flag)
        return false;
    *flag = true;
    // The arrow's flag is already set here, so holding it blocks selection changes and deleting
    // even when nothing can move. The key still counts as taken.
    if (kmSelectionIsImmovable(a.newSelection.get()))
        return true;
    _beginMoving(a);
    // Repeats do not move anything themselves, they only make sure the timer runs. The speed
    // therefore does not depend on the keyboard's repeat rate.
    if (e->isARepeat())
        _tryToSetupTimer();
    else
        _moveWithStepSideLength(a, KeyMoveStepSideLength());
    return true;
}

bool KeyMoveItemsManager::keyUp(fw::Event* e, AccessorFloor& a)
{
    bool* flag = e ? KeyDownCounterFlagForKeyCode(_keyDownCounterSet, e->keyCode()) : nullptr;
    if (!flag)
        return false;
    *flag = false;
    // Releasing one of two held arrows keeps the move going in the other direction; only the last
    // release ends it.
    if (!_keyDownCounterSet.any() && _inMoving)
        _endMoving(a);
    return true;
}

void KeyMoveItemsManager::_beginMoving(AccessorDoc& a)
{
    // A second arrow joins the running move. Capturing again would replace the starting state that
    // undo needs.
    if (_inMoving)
        return;
    _inMoving = true;
    // The array is built from the selection's values, so the move keeps its own list if the
    // selection is replaced.
    _movingItems = a.newSelection ? fw::make<fw::Array>(a.newSelection->values()) : fw::make<fw::Array>();
    DependencyManager* dependencies = _floorView ? _floorView->dependencyManager() : nullptr;
    _dependantItems = dependencies ? dependencies->dependenciesForDragging()->allObjects() : fw::make<fw::Array>();
    // Snapping stays off until _endMoving turns it on again, so each begun move has to reach that
    // method.
    if (SyncManager* sync = _floorView ? _floorView->syncManager() : nullptr)
        sync->setAllowDragSnapping(false);
    if (AlignManager* align = _floorView ? _floorView->alignManager() : nullptr)
        align->hideAlignHandle();
    const fw::Ref<fw::Set> dragging = DependencyManager::draggingDependenciesForSelectables(*_movingItems, a);
    // Any one of the dragged objects serves as the reference for undo. Its origin, the gap
    // positions and the room planes below have to be read before the first step, while they still
    // describe the starting state.
    _firstItem = dragging ? dragging->anyObject().toObject() : nullptr;
    _firstItemOriginAtBegin = originOf(_firstItem);
    _influencedGapPositions = fw::Seam<IPlanEditUndo>::get().influencedGapPositions(*_movingItems, a);
    _keptRoomPlaneDescs =
        Building::pkKeptRoomPlaneDescsFromObjects(dragging ? *dragging->allObjects() : fw::Array(), a);
    // The matching EndUpdateItems in _endMoving passes the same items and the same name.
    if (SFMarker* marker = a.GetSFMarker())
        marker->BeginUpdateItems(*_dependantItems, kKeyMoveTimerName);
}

void KeyMoveItemsManager::_moveWithStepSideLength(AccessorDoc& a, float s)
{
    // Without a begun move there is no captured state to work from, so the step is logged and
    // skipped.
    if (!_inMoving) {
        fw::logf("%s - %@", "-[KeyMoveItemsManager _moveWithStepSideLength:accessor:]", QStringLiteral("!inMoving"));
        return;
    }
    auto each = [this](auto&& body) {
        for (const fw::Value& v : *_movingItems)
            if (auto* item = dynamic_cast<Selectable*>(v.toObject()))
                body(item);
    };
    // Invalidation runs before and after the shift: first for the area the items leave, then for
    // the one they reach. Without the first, the old drawing could remain on screen.
    each([](Selectable* item) { item->invalidateWNCInvalRect(); });
    // The floor shifts the selection and what depends on it in one call, so the loops here never
    // change positions themselves.
    if (Floor* floor = a.building ? a.building->selectedFloor() : nullptr)
        floor->dragSelectionDependentObjectsAbout(KeyMoveVectorForKeys(_keyDownCounterSet, s), a);
    each([](Selectable* item) {
        item->triggerWNCChange();
        item->invalidateWNCInvalRect();
    });
    // This follows the shift, because the kept room planes have to be translated to where the
    // objects now are.
    if (_keptRoomPlaneDescs)
        Building::pkApplyRoomPlaneDescs_Translated(*_keptRoomPlaneDescs, a);
    if (SFMarker* marker = a.GetSFMarker())
        each([marker](Selectable* item) {
            if (item->isWNCSelectable())
                marker->AddToList(SFMarker::cmdsUpdateVertices, item);
        });
}

void KeyMoveItemsManager::_endMoving(AccessorDoc& a)
{
    // The method may be called with no move running; then only the timer is released.
    if (_inMoving) {
        _inMoving = false;
        if (SyncManager* sync = _floorView ? _floorView->syncManager() : nullptr)
            sync->setAllowDragSnapping(true);
        if (SFMarker* marker = a.GetSFMarker())
            marker->EndUpdateItems(*_dependantItems, kKeyMoveTimerName);
        // Undo has to be prepared before the fields below are reset, since it takes the captured
        // state from them.
        fw::Seam<IPlanEditUndo>::get().prepareUndoMoveSelectedItems(*_movingItems, _firstItem, _firstItemOriginAtBegin,
                                                                   _influencedGapPositions, _keptRoomPlaneDescs.get(), a);
        _firstItem = nullptr;
        _firstItemOriginAtBegin = fw::Point();
        _influencedGapPositions = nullptr;
        _keptRoomPlaneDescs = nullptr;
        _movingItems = fw::make<fw::Array>();
        _dependantItems = fw::make<fw::Array>();
    }
    _tryToReleaseTimer();
}

void KeyMoveItemsManager::_tryToSetupTimer()
{
    // Each key repeat comes through here, so a running timer is kept.
    if (_timer)
        return;
    // A negative value means that there was no earlier tick, and _handleTimer then counts the
    // first one as one full interval.
    _timeInterval = -1;
    _timer = TimerUtils::retainedTimerWithInterval(kKeyMoveRate, this, kKeyMoveTimerName);
}

void KeyMoveItemsManager::_tryToReleaseTimer()
{
    if (!_timer)
        return;
    _timeInterval = -1;
    TimerUtils::releaseTimer(&_timer, kKeyMoveTimerName);
}

void KeyMoveItemsManager::handleTimer(fw::Timer*)
{
    // A tick that arrives after the timer was released is ignored.
    if (!_timer)
        return;
    // An accessor that is already current is reused; only without one does the tick open its own
    // on the document.
    if (AccessorDoc* live = GetCurrentAccessor()) {
        _handleTimer(*live);
        return;
    }
    IModelDocument* document = _document ? _document->modelDocument() : nullptr;
    if (!document)
        return;
    // Reason 36 with updates, as the plan always did for this tick.
    AccessorDoc a(document, AccessorReason::AdHocRead, true);
    _handleTimer(a);
}

void KeyMoveItemsManager::_handleTimer(AccessorDoc& a)
{
    const double now = gKeyMoveClock();
    // Scaling by elapsed time keeps the speed steady when ticks come late. At speed 80, a tick
    // after 0.05 s gives f = 1 and a step of 80 / 20 = 4, and one after 0.1 s gives f = 2 and a
    // step of 8.
    const float f = _timeInterval >= 0 ? float((now - _timeInterval) * kKeyMoveRate) : 1.0f;
    _timeInterval = now;
    IModifierManager* modifiers = _floorView ? _floorView->modifierManager() : nullptr;
    const float speed = modifiers && modifiers->moveFasterModifier() ? 250.0f : 80.0f;
    _moveWithStepSideLength(a, speed / float(kKeyMoveRate) * f);
}

void KeyMoveItemsManager::doResign(AccessorDoc& a)
{
    if (!_inMoving)
        return;
    // The arrows may still be down, and their release may never arrive here. Clearing the flags
    // keeps them from blocking selection changes after the move has ended.
    _keyDownCounterSet = KeyDownCounterSet();
    _endMoving(a);
}

void KeyMoveItemsManager::documentWillClose(AccessorDoc& a)
{
    PendingKeyMoveManager::documentWillClose(a);
    // No tick may open an accessor on a document that is closing.
    _tryToReleaseTimer();
}

// ---- camera

bool KeyMoveCamManager::keyDown(fw::Event* e, AccessorFloor& a)
{
    KmCamera camera(a, floorView());
    // During a camera drag the key is refused before any flag changes, so the release has nothing
    // to undo.
    if (camera && camera->isBeingDragged())
        return false;
    if (!kmIsArrow(e))
        return false;
    switch (e->keyCode()) {
    case fw::KeyCode::UpArrow:
        // Up and down are the camera's negative and positive Z moves, left and right its negative
        // and positive X moves. The flag is set even when there is no camera.
        _up = true;
        if (camera)
            camera->beginMoveAlongZAxis_neg(this, a);
        break;
    case fw::KeyCode::DownArrow:
        _down = true;
        if (camera)
            camera->beginMoveAlongZAxis_pos(this, a);
        break;
    case fw::KeyCode::LeftArrow:
        _left = true;
        if (camera)
            camera->beginMoveAlongXAxis_neg(this, a);
        break;
    // Only the right arrow can get here, since kmIsArrow has let through just the four arrow
    // codes.
    default:
        _right = true;
        if (camera)
            camera->beginMoveAlongXAxis_pos(this, a);
        break;
    }
    return true;
}

void KeyMoveCamManager::_endReleasedDirections(ICameraRepKeyMoves& camera, AccessorDoc& a)
{
    // Each direction not held is ended, whether or not it was begun. If left is released while up
    // stays down, the calls end down, left and right, so an implementation has to accept an end
    // without a begin.
    if (!_up)
        camera.endMoveAlongZAxis_neg(a);
    if (!_down)
        camera.endMoveAlongZAxis_pos(a);
    if (!_left)
        camera.endMoveAlongXAxis_neg(a);
    if (!_right)
        camera.endMoveAlongXAxis_pos(a);
}

bool KeyMoveCamManager::keyUp(fw::Event* e, AccessorFloor& a)
{
    if (!kmIsArrow(e))
        return false;
    switch (e->keyCode()) {
    case fw::KeyCode::UpArrow: _up = false; break;
    case fw::KeyCode::DownArrow: _down = false; break;
    case fw::KeyCode::LeftArrow: _left = false; break;
    default: _right = false; break;
    }
    if (KmCamera camera(a, floorView()); camera)
        _endReleasedDirections(*camera, a);
    return true;
}

void KeyMoveCamManager::stopMovingCamera(AccessorDoc& a)
{
    // With all flags cleared first, the call below ends all four directions.
    _up = _down = _left = _right = false;
    if (KmCamera camera(a, floorView()); camera)
        _endReleasedDirections(*camera, a);
}

void KeyMoveCamManager::selectionDidChange(AccessorDoc& a)
{
    // The moves go on only while the camera is the sole selected object. An empty or missing
    // selection, or the camera together with another item, stops them.
    const bool cameraAlone = a.newCameraRep && a.newSelection && a.newSelection->count() == 1 &&
                             a.newSelection->objectAtIndex(0).toObject() == a.newCameraRep;
    if (!cameraAlone)
        stopMovingCamera(a);
}
