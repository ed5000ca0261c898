/*
 * Implements the background canvas's editing helpers: modifier state, angle snapping, clipboard
 * commands and arrow-key moves. The clipboard commands and key moves work on the selection and
 * layer carried by the accessor passed to them, and register undo steps through its document's
 * facade. Rotation snapping and the key glide read the modifier flags through the preview, so a
 * flag change takes effect at their next call. A key move runs from the first arrow press to the
 * last release or a resign, with one list of items, and becomes a single undo step at its end.
 */
#include "Classes/Panels/Background/BgEditingManagers.h"

#include "Classes/Panels/Background/BgContainer.h"
#include "Classes/Panels/Background/BgContainerCopy.h"
#include "Classes/Panels/Background/BgItem.h"
#include "Classes/Panels/Background/BgLayer.h"
#include "Classes/Panels/Background/BgPreview.h"

#include "Classes/Base/TimerUtils.h"
#include "Classes/FloorPlan/FurnitureRotateManager.h"
#include "Classes/FloorPlan/SnapSettings.h"
#include "Classes/Model/GraphicsView.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/UndoBgCommands.h"
#include "Classes/Transactions/UndoFacade.h"

#include "Platform/Core/Log.h"

#include <QtCore/QDateTime>
#include <cmath>

FW_DEFINE_CLASS(BgModifierManager, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(BgRotateManager, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(BgMultiSelectionSnapManager, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(BgCopyPasteManager, fw::Object, fw::NotArchivable)

static void setupBgKeyMoveManager(fw::Class& c)
{
    // Makes handleTimer callable by name through the class's method table, as well as directly
    // from C++.
    c.addMethod("handleTimer:", [](fw::Object* o, const fw::Arguments&) {
        static_cast<BgKeyMoveManager*>(o)->handleTimer();
        return fw::Value();
    });
}
FW_DEFINE_CLASS_WITH(BgKeyMoveManager, fw::Object, fw::NotArchivable, setupBgKeyMoveManager)

namespace {
float normalised(float a) { return float(bgNormalisedDegrees(a)); }

// Null without a document; callers then still make their change, but register no undo step.
UndoFacade* facadeOf(AccessorBG& accessor) { return accessor.document ? accessor.document->undoFacade() : nullptr; }
fw::Object* layerOf(AccessorBG& accessor) { return accessor.currentLayer ? accessor.currentLayer->bgLayerObject() : nullptr; }
// A missing selection counts as an empty one, so a caller that passed this test may dereference
// newSelection.
bool selectionIsEmpty(AccessorBG& accessor) { return !accessor.newSelection || accessor.newSelection->isEmpty(); }
}  // namespace

// ---------------------------------------------------------------------------
// Modifiers

void BgModifierManager::updateFlagsFromEvent(const GVEvent& event) { setFlags(event.modifierFlags); }

void BgModifierManager::setFlags(quint64 flags)
{
    // All three flags are replaced on each call, so a key missing from the mask counts as
    // released.
    _shift = flags & fw::ShiftKeyMask;
    _alt = flags & fw::OptionKeyMask;
    _cmd = flags & fw::CommandKeyMask;
}

// ---------------------------------------------------------------------------
// Rotation

void BgRotateManager::initWithPreview(BgPreview* preview, const SnappingSettings* settings)
{
    // The shared defaults keep _settings non-null from here on, which isActive relies on. Settings
    // passed in are kept by pointer and must outlive their use here.
    static const SnappingSettings factory;
    _preview = preview;
    _settings = settings ? settings : &factory;
}

void BgRotateManager::beginRotateBgItem(BgItem* item, const fw::Array* selected)
{
    // Only a selection of exactly this one item starts a turn; a refused call is logged and leaves
    // _bgItem as it was.
    if (selected && selected->count() == 1 && selected->firstObject().toObject() == item) {
        _bgItem = item;
        return;
    }
    fw::logf("%s - %@", "-[BgRotateManager beginRotateBgItem:selectedItems:]", "bg item not contained in selection");
}

void BgRotateManager::endRotateBgItem(BgItem*)
{
    if (!_bgItem)
        fw::logf("%s - %@ == NULL", "-[BgRotateManager endRotateBgItem:]", "_bgItem");
    _bgItem = nullptr;
}

bool BgRotateManager::isActive() const
{
    BgModifierManager* modifiers = _preview ? _preview->modifierManager() : nullptr;
    // Shift suspends snapping; without a preview or its modifier manager, the setting and the
    // turning item alone decide.
    return _settings->snapByAngles && _bgItem && (!modifiers || modifiers->snappingIsActive());
}

float BgRotateManager::snapRotation(float degrees) const
{
    float a = normalised(degrees);
    if (!isActive())
        return a;
    BgModifierManager* modifiers = _preview ? _preview->modifierManager() : nullptr;
    // With option held the angle goes to the nearest multiple of 5: 47 gives 9.4, rounded to 9, so
    // 45. 358 gives 72 times 5, which is 360 and is normalised to 0.
    if (_settings->snapByModifiers && modifiers && modifiers->rotateModifier())
        a = normalised(std::round(a * 0.2f) * 5.0f);
    else
        a = FurnitureRotateManager::snapRotation(a, nullptr, _settings);
    return normalised(a);
}

// Re-snaps the item where it stands, so releasing shift during a turn takes effect without a
// pointer move. Pressing shift makes isActive false and leaves the last angle.
void BgRotateManager::flagsChanged()
{
    if (isActive())
        _bgItem->setRotation(snapRotation(_bgItem->rotation()));
}

void BgRotateManager::drawRect(fw::Rect, AccessorDoc& accessor)
{
    if (isActive())
        FurnitureRotateManager::highlightRotation(_bgItem, accessor);
}

// ---------------------------------------------------------------------------
// Clipboard

void BgCopyPasteManager::initWithDocument(IModelDocument* document, BgContainer* container, BgPreview* preview)
{
    _document = document;
    _bgContainer = container;
    _bgPreview = preview;
}

bool BgCopyPasteManager::canCopy(AccessorBG& accessor) { return !selectionIsEmpty(accessor); }

bool BgCopyPasteManager::canDelete(AccessorBG& accessor)
{
    // Refused while the preview is handling a mouse press, so the items being dragged are not
    // deleted midway. Cut is held back too, through canCut.
    return !selectionIsEmpty(accessor) && !(_bgPreview && _bgPreview->inMouseDown_());
}

void BgCopyPasteManager::_copy(AccessorBG& accessor)
{
    // Stores restore descriptions rather than the items, in a new array that replaces the old one.
    _pasteboard = BgItemRestoreDesc::restoreDescsFromBgItems(*accessor.newSelection);
}

void BgCopyPasteManager::_paste(AccessorBG& accessor)
{
    fw::Ref<fw::Array> made = BgItemRestoreDesc::createBgItems(*_pasteboard, layerOf(accessor), false, accessor);
    if (!made || made->isEmpty())
        return;
    for (const fw::Value& v : *made)
        if (auto* item = v.as<BgItem>()) {
            // Shifts each new item so it doesn't cover its source: an origin of (100, 50) becomes
            // (130, 80).
            const fw::Point o = item->origin();
            item->setOrigin(fw::Point(o.x + 30, o.y + 30));
        }
    // The new items become the selection, so duplicating again starts from them and lands another
    // 30 further on. Their undo step is registered after creation because it needs the finished
    // items.
    accessor.SetSelection(made.get());
    if (UndoFacade* facade = facadeOf(accessor))
        facade->prepareUndoCreateBgItems(*made, layerOf(accessor), accessor);
}

void BgCopyPasteManager::copySelection(AccessorBG& accessor)
{
    if (!canCopy(accessor)) {
        fw::logf("%s - %@", "-[BgCopyPasteManager copySelection:]", "forbidden");
        return;
    }
    _copy(accessor);
}

void BgCopyPasteManager::cutSelection(AccessorBG& accessor)
{
    if (!canCut(accessor)) {
        fw::logf("%s - %@", "-[BgCopyPasteManager cutSelection:]", "forbidden");
        return;
    }
    _copy(accessor);
    // Works on a copy of the list, so the undo step and the deletion see the same items even if
    // the selection changes meanwhile. The undo step is prepared while the items still exist in
    // the layer.
    fw::Ref<fw::Array> selection = accessor.newSelection->copy();
    if (UndoFacade* facade = facadeOf(accessor))
        facade->prepareUndoCutBgItems(*selection, layerOf(accessor), accessor);
    BgItemFactory::deleteBgItems(*selection, accessor);
}

void BgCopyPasteManager::pasteSelection(AccessorBG& accessor)
{
    if (!canPaste(accessor)) {
        fw::logf("%s - %@", "-[BgCopyPasteManager pasteSelection:]", "forbidden");
        return;
    }
    _paste(accessor);
}

void BgCopyPasteManager::deleteSelection(AccessorBG& accessor)
{
    if (!canDelete(accessor)) {
        fw::logf("%s - %@", "-[BgCopyPasteManager deleteSelection:]", "forbidden");
        return;
    }
    fw::Ref<fw::Array> selection = accessor.newSelection->copy();
    if (UndoFacade* facade = facadeOf(accessor))
        facade->prepareUndoDeleteBgItems(*selection, layerOf(accessor), accessor);
    BgItemFactory::deleteBgItems(*selection, accessor);
}

void BgCopyPasteManager::duplicateSelection(AccessorBG& accessor)
{
    if (!canDuplicate(accessor)) {
        fw::logf("%s - %@", "-[BgCopyPasteManager duplicateSelection:]", "forbidden");
        return;
    }
    // A duplicate leaves the clipboard as it was.
    fw::Ref<fw::Array> kept = _pasteboard;
    // _copy swaps in a new array instead of altering the old one, so the reference in kept still
    // holds the former clipboard.
    _copy(accessor);
    _paste(accessor);
    _pasteboard = kept;
}

// ---------------------------------------------------------------------------
// Arrow keys

BgKeyMoveManager::~BgKeyMoveManager()
{
    // Keeps the timer from calling handleTimer on a destroyed manager.
    if (_timer)
        _timer->invalidate();
}

// Returns false for a key that has no flag in _keys, so the caller can handle it elsewhere. The
// flag is set before the step, since the step's direction is read from _keys.
bool BgKeyMoveManager::keyDown(unsigned short keyCode, bool isRepeat, AccessorBG& accessor)
{
    bool* flag = KeyDownCounterFlagForKeyCode(_keys, keyCode);
    if (!flag)
        return false;
    *flag = true;
    if (!_inMoving)
        _beginMoving(accessor);
    if (!isRepeat) {
        // A fresh press moves one step at once; repeats make no step themselves, the first merely
        // starts the timer and later ones find it running.
        _moveWithStepSideLength(KeyMoveStepSideLength());
    } else if (!_timer) {
        _timeInterval = -1.0;
        _timer = TimerUtils::retainedTimerWithInterval(20, this, QStringLiteral("BgKeyMoveManager"));
    }
    return true;
}

bool BgKeyMoveManager::keyUp(unsigned short keyCode, AccessorBG& accessor)
{
    bool* flag = KeyDownCounterFlagForKeyCode(_keys, keyCode);
    if (flag)
        *flag = false;
    // With two arrows held, releasing one only changes the direction; the move ends when none is
    // left.
    if (!_keys.any() && _inMoving)
        _endMoving(accessor);
    return flag != nullptr;
}

void BgKeyMoveManager::doResign(AccessorBG& accessor)
{
    if (!_inMoving)
        return;
    // Clears the held keys, as their release may never reach this manager, then closes the move
    // with its undo step.
    _keys = KeyDownCounterSet();
    _endMoving(accessor);
}

void BgKeyMoveManager::handleTimer()
{
    if (!_timer)
        return;
    const double now = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    // Scales the step by the time really elapsed, so late ticks don't slow the glide. At speed 80,
    // a gap of 0.1 s is 2 ticks of 4, a step of 8; the first tick, marked by -1, counts as one.
    const float ticks = _timeInterval == -1.0 ? 1.0f : float((now - _timeInterval) * 20.0);
    _timeInterval = now;
    BgModifierManager* modifiers = _preview ? _preview->modifierManager() : nullptr;
    const float speed = modifiers && modifiers->moveFasterModifier() ? 250.0f : 80.0f;
    // The glide writes outside the key events: in an accessor of the canvas of its own.
    AccessorBG accessor(static_cast<IBgPreview*>(_preview), AccessorReason::StopTimers, true);
    _moveWithStepSideLength(speed / 20.0f * ticks);
}

void BgKeyMoveManager::_beginMoving(AccessorBG& accessor)
{
    _inMoving = true;
    // The copy fixes which items move until the end, whatever happens to the selection. The first
    // item's origin is kept as the undo step's starting point.
    _movingItems = accessor.newSelection ? accessor.newSelection->copy() : fw::make<fw::Array>();
    auto* first = _movingItems->isEmpty() ? nullptr : _movingItems->firstObject().as<BgItem>();
    _firstItemOriginAtBegin = first ? first->origin() : fw::Point();
}

void BgKeyMoveManager::_moveWithStepSideLength(float step)
{
    if (!_inMoving) {
        fw::logf("%s - %@", "-[BgKeyMoveManager _moveWithStepSideLength:]", "!inMoving");
        return;
    }
    const fw::Point v = KeyMoveVectorForKeys(_keys, step);
    for (const fw::Value& value : *_movingItems)
        if (auto* item = value.as<BgItem>())
            item->translateAbout(v);
    // One notification after all items have moved, not one per item.
    if (_preview)
        _preview->itemValuesDidChange();
}

void BgKeyMoveManager::_endMoving(AccessorBG& accessor)
{
    _inMoving = false;
    auto* first = _movingItems->isEmpty() ? nullptr : _movingItems->firstObject().as<BgItem>();
    // Nothing selected: the keys were consumed and nothing moved, so no step.
    if (first)
        if (UndoFacade* facade = facadeOf(accessor))
            facade->prepareUndoMoveBgItems(*_movingItems, layerOf(accessor), first, _firstItemOriginAtBegin, accessor);
    _firstItemOriginAtBegin = fw::Point();
    _movingItems = fw::make<fw::Array>();
    // Releasing the timer also lets the next move's first repeat start a new glide.
    if (_timer) {
        _timeInterval = -1.0;
        TimerUtils::releaseTimer(&_timer, QStringLiteral("BgKeyMoveManager"));
    }
}
