/*
 * Runs a drag in three steps: begin records the origin, the items and the modifier state, each
 * proposed position is then answered with a snap suggestion, and end resets that state. Subclasses
 * supply the choice of items and rule, and the snapping itself, through the underscore hooks. The
 * current rule draws the hint and tells its area, so a change of rule invalidates the view before
 * and after. When the modifiers change during a drag, the rule is chosen anew and the items may be
 * shifted to fit the new constraint.
 */
#include "Classes/FloorPlan/ModifierDragManager.h"

#include "Classes/Base/ObjectExt.h"
#include "Classes/Building/Floor.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/ModifierManager.h"
#include "Classes/FloorPlan/SelectionManagers.h"
#include "Classes/FloorPlan/SnapSettings.h"
#include "Classes/Model/GraphicsBaseObject.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/Set.h"

FW_DEFINE_CLASS(ISnapSuggestion, fw::Object, fw::Abstract)
FW_DEFINE_CLASS(MultiSelectionSnapSuggestion, ISnapSuggestion, fw::NotArchivable)
FW_DEFINE_CLASS(ModifierDragManager, PendingSnapManager, fw::NotArchivable)

MultiSelectionSnapSuggestion* MultiSelectionSnapSuggestion::initWithOriginWrap(std::optional<fw::Point> origin)
{
    _originWrap = origin;
    return this;
}

// Without a wrapped origin this logs and answers the zero point, which a caller cannot tell from a
// real origin at zero.
fw::Point MultiSelectionSnapSuggestion::origin() const
{
    if (!_originWrap) {
        fw::logf("%s - %@ == NULL", "-[MultiSelectionSnapSuggestion origin]", QStringLiteral("_originWrap"));
        return fw::Point();
    }
    return *_originWrap;
}

// Answers a reference, either to the accessor's own selection or to one shared empty array, so
// callers must copy it before changing or keeping it.
const fw::Array& SnapStagedSelection(AccessorDoc& accessor)
{
    static const fw::Ref<fw::Array> empty = fw::make<fw::Array>();
    return accessor.newSelection ? *accessor.newSelection : *empty;
}

Manager* ModifierDragManager::initWithAccessor(AccessorDoc& accessor)
{
    PendingSnapManager::initWithAccessor(accessor);
    // The settings are fetched once, here. If there are none, the snap-back vector is always zero.
    if (_floorView && _floorView->settingsManager())
        _settings = _floorView->settingsManager()->settings();
    return this;
}

IModifierManager* ModifierDragManager::_modifierManager() const
{
    return _floorView ? _floorView->modifierManager() : nullptr;
}

// A hint needs a rule, items, active snapping and the sync manager's consent; if the view or a
// manager is absent, the answer is no.
bool ModifierDragManager::isHighlighting() const
{
    IModifierManager* modifiers = _modifierManager();
    SyncManager* sync = _floorView ? _floorView->syncManager() : nullptr;
    return _currentRule && !_items->isEmpty() && modifiers && modifiers->snappingIsActive() && sync &&
           sync->allowDragSnapping();
}

void ModifierDragManager::drawRect(fw::Rect, AccessorDoc& accessor)
{
    if (isHighlighting())
        _currentRule->drawHintForItems(*_items, accessor);
}

// Emptying the items is enough to end the highlighting; the rule stays. During a drag the next
// modifier change fills the items again.
void ModifierDragManager::stopShowingHints() { _items->removeAllObjects(); }

void ModifierDragManager::beginDragOrigin(fw::Point origin, fw::Object* sender, AccessorDoc& accessor)
{
    // A second begin leaves the running drag untouched: its origin and items are not overwritten.
    if (_betweenBeginAndEnd) {
        fw::logf("%s - %@ : %@", "-[ModifierDragManager beginDragOrigin:sender:accessor:]",
                 QStringLiteral("begin / ends mustn't intersect"), className());
        return;
    }
    if (!sender) {
        fw::logf("%s - %@ == NULL", "-[ModifierDragManager beginDragOrigin:sender:accessor:]", QStringLiteral("pSender"));
        return;
    }
    _selectionIsDraggable = _selectionIsDraggableFor(accessor);
    _betweenBeginAndEnd = true;
    _items = _findInitialItems(accessor);
    _dragOriginAtBegin = _dragOriginCurrent = origin;
    // Records which modifiers are already held, so the first change of flags is compared with the
    // state at the start of the drag.
    if (IModifierManager* modifiers = _modifierManager()) {
        _inSnapH = modifiers->dragHorizontalModifier();
        _inSnapV = modifiers->dragVerticalModifier();
    }
    // The subclass hook comes last and can rely on the items, origins and modifier state being
    // set.
    _beginDragOrigin(origin, sender, accessor);
}

fw::Ref<ISnapSuggestion> ModifierDragManager::snapOrigin(fw::Point proposed, AccessorDoc& accessor)
{
    // A selection that may not be dragged is answered with the origin from the start, so it stays
    // where it is whatever position is proposed.
    if (!_selectionIsDraggable) {
        auto keep = fw::make<MultiSelectionSnapSuggestion>();
        keep->initWithOriginWrap(_dragOriginAtBegin);
        return keep;
    }
    if (!_betweenBeginAndEnd)
        fw::logf("%s - %@ : %@", "-[ModifierDragManager snapOrigin:accessor:]", QStringLiteral("!_betweenBeginAndEnd"),
                 className());
    _dragOriginCurrent = proposed;
    // Invalidated on both sides of the hook, because snapping can change the rule or move its
    // hint: the first call covers the old area, the second the new one.
    invalidateInView(accessor);
    fw::Ref<ISnapSuggestion> answer = _snapOrigin(proposed, accessor);
    invalidateInView(accessor);
    return answer;
}

void ModifierDragManager::endDragOrigin(fw::Point origin, fw::Object* sender)
{
    if (!_betweenBeginAndEnd) {
        fw::logf("%s - %@ : %@", "-[ModifierDragManager endDragOrigin:sender:]",
                 QStringLiteral("begin / ends mustn't intersect"), className());
        return;
    }
    if (!sender) {
        fw::logf("%s - %@ == NULL", "-[ModifierDragManager endDragOrigin:sender:]", QStringLiteral("pSender"));
        return;
    }
    _selectionIsDraggable = true;
    _betweenBeginAndEnd = false;
    _items->removeAllObjects();
    // Items and origins are reset before the subclass hook runs, so an override must work from the
    // origin it is passed.
    _dragOriginAtBegin = _dragOriginCurrent = fw::Point();
    _endDragOrigin(origin, sender);
}

void ModifierDragManager::flagsChanged(AccessorDoc& accessor)
{
    if (!_betweenBeginAndEnd)
        return;
    // The old flags are kept because the snap-back needs both states to work out the shift.
    const bool oldH = _inSnapH, oldV = _inSnapV;
    if (IModifierManager* modifiers = _modifierManager()) {
        _inSnapH = modifiers->dragHorizontalModifier();
        _inSnapV = modifiers->dragVerticalModifier();
    }
    // Items are chosen before the rule, since the rule is selected for exactly these items and the
    // snap-back then moves them.
    _items = _selectItems(SnapStagedSelection(accessor));
    changeCurrentRule(_selectRule(*_items, accessor), accessor);
    if (_canSnapBack())
        _snapBackWithOldH(oldH, oldV, accessor);
}

// The area to redraw comes from the current rule, so it is invalidated once with the old rule, to
// erase its hint, and once with the new one. The rule may be null, which gives no area.
void ModifierDragManager::changeCurrentRule(IDragRule* rule, AccessorDoc& accessor)
{
    if (rule == _currentRule)
        return;
    invalidateInView(accessor);
    _currentRule = rule;
    invalidateInView(accessor);
}

bool ModifierDragManager::invalRectWrap(AccessorDoc& accessor, fw::Rect* outRect)
{
    return _currentRule && _currentRule->invalRectForItems(*_items, accessor, outRect);
}

void ModifierDragManager::invalidateInView(AccessorDoc& accessor)
{
    fw::Rect r;
    if (_floorView && invalRectWrap(accessor, &r))
        _floorView->invalidateModelBounds(r);
}

void ModifierDragManager::itemWillBeDeleted(fw::Object* item, AccessorDoc&)
{
    // Removed by identity, so a deleted object is neither drawn nor moved for the rest of the
    // drag.
    _items->removeObjectIdenticalTo(fw::Value(item));
}

// This and the next four hooks must be overridden. The base versions log the omission and answer
// neutrally: no suggestion, no snap-back, no items, no rule.
fw::Ref<ISnapSuggestion> ModifierDragManager::_snapOrigin(fw::Point, AccessorDoc&)
{
    _logHasToBeOverwritten("-[ModifierDragManager(Snap) _snapOrigin:accessor:]");
    return {};
}

bool ModifierDragManager::_canSnapBack()
{
    _logHasToBeOverwritten("-[ModifierDragManager(Subclasses) _canSnapBack]");
    return false;
}

fw::Ref<fw::Array> ModifierDragManager::_selectItems(const fw::Array&)
{
    _logHasToBeOverwritten("-[ModifierDragManager(Subclasses) _selectItems:]");
    return fw::make<fw::Array>();
}

IDragRule* ModifierDragManager::_selectRule_outSuggestion(const fw::Array&, fw::Ref<ISnapSuggestion>*, AccessorDoc&)
{
    _logHasToBeOverwritten("-[ModifierDragManager(Subclasses) _selectRule:outSuggestion:accessor:]");
    return nullptr;
}

IDragRule* ModifierDragManager::_selectRule_origin_outSuggestion(const fw::Array&, fw::Point, fw::Ref<ISnapSuggestion>*,
                                                                 AccessorDoc&)
{
    _logHasToBeOverwritten("-[ModifierDragManager(Subclasses) _selectRule:origin:outSuggestion:accessor:]");
    return nullptr;
}

IDragRule* ModifierDragManager::_selectRule(const fw::Array& items, AccessorDoc& accessor)
{
    // Only the rule is wanted here; the suggestion the hook also produces is dropped.
    fw::Ref<ISnapSuggestion> scratch;
    return _selectRule_outSuggestion(items, &scratch, accessor);
}

fw::Ref<ISnapSuggestion> ModifierDragManager::_snapOriginWithCurrentRule(fw::Point proposed, AccessorDoc& accessor)
{
    fw::Ref<ISnapSuggestion> answer;
    // The hook fills the answer while choosing the rule, so both come from the same proposed
    // position.
    changeCurrentRule(_selectRule_origin_outSuggestion(*_items, proposed, &answer, accessor), accessor);
    return answer;
}

IDragRule* ModifierDragManager::_selectRuleAtFirstOrigin(const fw::Array& items, fw::Ref<ISnapSuggestion>* out,
                                                         AccessorDoc& accessor)
{
    // Takes the first item's origin as the position to test. If the first item is not a graphics
    // object, no rule is chosen and the suggestion is left as it was.
    auto* first = dynamic_cast<GraphicsBaseObject*>(items.firstObject().toObject());
    return first ? _selectRule_origin_outSuggestion(items, first->origin(), out, accessor) : nullptr;
}

IDragRule* ModifierDragManager::_selectRule_origin(const fw::Array& items, fw::Point origin, AccessorDoc& accessor)
{
    fw::Ref<ISnapSuggestion> scratch;
    return _selectRule_origin_outSuggestion(items, origin, &scratch, accessor);
}

fw::Ref<fw::Array> ModifierDragManager::_findInitialItems(AccessorDoc& accessor)
{
    // A copy is essential: ending the drag or hiding the hints empties the item array, which would
    // otherwise empty the staged selection itself.
    return SnapStagedSelection(accessor).copy();
}

fw::Point ModifierDragManager::_unsnapped() const
{
    return fw::Point(_dragOriginCurrent.x - _dragOriginAtBegin.x, _dragOriginCurrent.y - _dragOriginAtBegin.y);
}

fw::Point ModifierDragManager::_snappedH() const { return fw::Point(_dragOriginCurrent.x - _dragOriginAtBegin.x, 0); }

fw::Point ModifierDragManager::_snappedV() const { return fw::Point(0, _dragOriginCurrent.y - _dragOriginAtBegin.y); }

// Answers the difference between where the items belong under the new modifiers and where the old
// ones had put them. Dragged by (30, 10) with no modifier and then held horizontal, the target is
// (30, 0), so the shift is (0, -10).
fw::Point ModifierDragManager::_snapBackVectorWithOldH(bool oldH, bool oldV)
{
    if (!_settings || !_settings->snapByModifiers)
        return fw::Point();
    auto constrained = [this](bool h, bool v) {
        if (h && !v)
            return _snappedH();
        if (v && !h)
            return _snappedV();
        // Both modifiers together cancel out and count as no constraint, the same as neither.
        return _unsnapped();
    };
    const fw::Point now = constrained(_inSnapH, _inSnapV), before = constrained(oldH, oldV);
    return fw::Point(now.x - before.x, now.y - before.y);
}

void ModifierDragManager::_translateDraggingDependencies(const fw::Point& vector, AccessorDoc& accessor)
{
    // Moves everything that depends on the dragged items, not just the items. The dependencies
    // come as a set and are put into an array for the translation.
    auto dependencies = DependencyManager::draggingDependenciesForSelectables(*_items, accessor);
    auto list = fw::make<fw::Array>(std::vector<fw::Value>(dependencies->begin(), dependencies->end()));
    Floor::translateObjects(*list, vector, accessor);
}

void ModifierDragManager::_snapBackWithOldH(bool oldH, bool oldV, AccessorDoc& accessor)
{
    // Does nothing outside a drag, without items, or when neither flag really changed.
    if (!_betweenBeginAndEnd || _items->isEmpty() || (oldH == _inSnapH && oldV == _inSnapV))
        return;
    const fw::Point v = _snapBackVectorWithOldH(oldH, oldV);
    fw::Object* only = _items->count() == 1 ? _items->firstObject().toObject() : nullptr;
    if (only && only == accessor.newCameraRep) {
        // The camera representation is moved through its stored origin.
        if (auto* item = dynamic_cast<GraphicsBaseObject*>(only)) {
            const fw::Point o = item->origin();
            ObjectExt::bcPutPoint(item, fw::Point(o.x + v.x, o.y + v.y), QStringLiteral("properties.origin"));
        }
        // Returning here keeps the camera representation from being moved a second time through
        // its dependencies.
        return;
    }
    _translateDraggingDependencies(v, accessor);
}
