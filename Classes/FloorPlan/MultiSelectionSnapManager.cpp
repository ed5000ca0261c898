/*
 * Holds a drag on its horizontal or vertical axis while exactly one of the two drag modifiers is
 * down, once for a group of two or more items and once for a lone camera symbol. Each manager
 * makes its grid rule in initWithAccessor, then asks that rule for a suggestion whenever a rule
 * has to be selected for an origin. A suggestion makes the grid rule the selected one; no
 * suggestion means no rule, so the drag runs free. The rules read the modifiers afresh both when
 * suggesting and when drawing the hint.
 */
#include "Classes/FloorPlan/MultiSelectionSnapManager.h"

#include "Classes/Building/Floor.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/ModifierManager.h"
#include "Classes/FloorPlan/SnapHintDrawing.h"
#include "Classes/FloorPlan/SnapSettings.h"
#include "Classes/Model/Gap.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Log.h"

FW_DEFINE_CLASS(MultiSelectionSnapManager, ModifierDragManager, fw::NotArchivable)
FW_DEFINE_CLASS(CameraSnapSuggestion, ISnapSuggestion, fw::NotArchivable)
FW_DEFINE_CLASS(CameraSnapManager, ModifierDragManager, fw::NotArchivable)

namespace {
// The axis-locked target, or nothing without exactly one drag modifier.
std::optional<fw::Point> mssAxisLock(IModifierManager* modifiers, const SnappingSettings* settings, fw::Point t,
                                     fw::Point current)
{
    // Null settings and a null modifier manager both count as no lock, so callers may pass either
    // unchecked.
    if (!settings || !settings->snapByModifiers || !modifiers)
        return std::nullopt;
    const bool h = modifiers->dragHorizontalModifier(), v = modifiers->dragVerticalModifier();
    // Equal flags mean that neither or both modifiers are down; both cases leave the drag free.
    if (h == v)
        return std::nullopt;
    // The horizontal modifier takes x from the target and keeps the current y, the vertical one
    // does the reverse. With current (100, 200) and target (130, 260) the results are (130, 200)
    // and (100, 260).
    return h ? fw::Point(t.x, current.y) : fw::Point(current.x, t.y);
}

void mssDrawAxisLock(IModifierManager* modifiers, fw::Rect bounds, AccessorDoc& accessor)
{
    if (!modifiers)
        return;
    // The flags are read again at drawing time, so the hint disappears once the modifiers no
    // longer name a single axis, whatever the last suggestion was.
    const bool h = modifiers->dragHorizontalModifier(), v = modifiers->dragVerticalModifier();
    if (h != v)
        _suRenderAxisLockHint(bounds, h, v, accessor);
}

fw::Rect mssGrown(fw::Rect r, AccessorDoc& accessor)
{
    // Dividing by the zoom keeps the margin constant on screen: 25 plan units at zoom 2, 100 at
    // zoom 0.5. The zoom factor must not be zero. The negative inset below makes the rectangle
    // larger on each side.
    const double grow = 50.0 / accessor.zoomFactor;
    return fw::insetRect(r, -grow, -grow);
}
}  // namespace

IPlanCameraSymbol* OnlyPlanCameraSymbol(const fw::Array& items)
{
    // The count is tested first, so an empty array is never asked for its first object. A single
    // item of another kind fails the cast and gives null as well.
    return items.count() == 1 ? dynamic_cast<IPlanCameraSymbol*>(items.firstObject().toObject()) : nullptr;
}

// ---------------------------------------------------------------------------
// Several items

fw::Ref<MultiSelectionSnapSuggestion> MultiSelectionGridSnapRule::suggestionForSender(fw::Object* sender, fw::Point t,
                                                                                      const SnappingSettings* settings)
{
    if (!settings || !settings->snapByModifiers)
        return {};
    auto* item = dynamic_cast<GraphicsBaseObject*>(sender);
    // The lock is measured from the item's present origin. For a sender that is no
    // GraphicsBaseObject the default point fills in, and the result then only tells whether a lock
    // is active.
    const std::optional<fw::Point> locked = mssAxisLock(_modifierManager, settings, t, item ? item->origin() : fw::Point());
    if (!locked)
        return {};
    auto s = fw::make<MultiSelectionSnapSuggestion>();
    // A sender without an origin still gets a suggestion, but one that carries no point. The
    // manager tests only whether a suggestion exists, so the rule is selected in that case too.
    s->initWithOriginWrap(item ? locked : std::nullopt);
    return s;
}

bool MultiSelectionGridSnapRule::invalRectForItems(const fw::Array& items, AccessorDoc& accessor, fw::Rect* outRect)
{
    // On false outRect stays unwritten, so the caller must look at the answer before using it.
    if (items.isEmpty())
        return false;
    *outRect = mssGrown(Floor::closeBoundsForItems(items), accessor);
    return true;
}

void MultiSelectionGridSnapRule::drawHintForItems(const fw::Array& items, AccessorDoc& accessor)
{
    if (!items.isEmpty())
        mssDrawAxisLock(_modifierManager, Floor::closeBoundsForItems(items), accessor);
}

Manager* MultiSelectionSnapManager::initWithAccessor(AccessorDoc& accessor)
{
    ModifierDragManager::initWithAccessor(accessor);
    _gridRule = std::make_unique<MultiSelectionGridSnapRule>();
    // The rule gets its modifier manager here, before any suggestion is asked of it; without one
    // it would never offer a lock.
    _gridRule->initWithModifierManager(_modifierManager());
    return this;
}

// A group that has shrunk to one item or none no longer highlights.
bool MultiSelectionSnapManager::isHighlighting() const { return ModifierDragManager::isHighlighting() && _items->count() > 1; }

void MultiSelectionSnapManager::drawRect(fw::Rect, AccessorDoc& accessor)
{
    // _currentRule is used without a test of its own, so the call relies on highlighting being
    // reported only while a rule is set.
    if (isHighlighting())
        _currentRule->drawHintForItems(*_items, accessor);
}

fw::Ref<fw::Array> MultiSelectionSnapManager::_findInitialItems(AccessorDoc& accessor)
{
    auto items = fw::make<fw::Array>();
    for (const fw::Value& v : SnapStagedSelection(accessor).values()) {
        // Undocked gaps stay in, as does everything that is no gap. Two items and one docked gap
        // give a group of two; one item and one docked gap leave a single item, which still counts
        // as draggable but gets no rule.
        auto* gap = dynamic_cast<Gap*>(v.toObject());
        if (!gap || !gap->isDockedToWall())
            items->addObject(v);
    }
    return items;
}

IDragRule* MultiSelectionSnapManager::_selectRule_outSuggestion(const fw::Array& items, fw::Ref<ISnapSuggestion>* out,
                                                                AccessorDoc& accessor)
{
    return items.count() < 2 ? nullptr : _selectRuleAtFirstOrigin(items, out, accessor);
}

IDragRule* MultiSelectionSnapManager::_selectRule_origin_outSuggestion(const fw::Array& items, fw::Point origin,
                                                                       fw::Ref<ISnapSuggestion>* out, AccessorDoc&)
{
    if (items.count() < 2)
        return nullptr;
    // The first item speaks for the whole group: its origin is the one that is locked. The out
    // parameter is written only when a suggestion exists.
    if (auto s = _gridRule->suggestionForSender(items.firstObject().toObject(), origin, _settings)) {
        *out = s;
        return _gridRule.get();
    }
    return nullptr;
}

fw::Ref<ISnapSuggestion> MultiSelectionSnapManager::_snapOrigin(fw::Point proposed, AccessorDoc& accessor)
{
    // The count is only logged here; snapping goes on with the current rule either way.
    if (_items->count() < 2)
        fw::logf("%s - %@ : %i", "-[MultiSelectionSnapManager _snapOrigin:accessor:]", QStringLiteral("[_items count]"),
                 int(_items->count()));
    return _snapOriginWithCurrentRule(proposed, accessor);
}

// ---------------------------------------------------------------------------
// The camera symbol

CameraSnapSuggestion* CameraSnapSuggestion::initWithOrigin(fw::Point origin)
{
    _origin = origin;
    return this;
}

fw::Ref<CameraSnapSuggestion> CameraGridSnapRule::suggestionForCamera(IPlanCameraSymbol* camera, fw::Point t,
                                                                      const SnappingSettings* settings)
{
    // Null is an accepted input, because the manager passes on the result of OnlyPlanCameraSymbol
    // untested. The test has to come before the camera is asked for its origin below.
    if (!camera)
        return {};
    const std::optional<fw::Point> locked = mssAxisLock(_modifierManager, settings, t, camera->planCameraOrigin());
    if (!locked)
        return {};
    auto s = fw::make<CameraSnapSuggestion>();
    // Unlike the suggestion for several items, this one always carries a locked point.
    s->initWithOrigin(*locked);
    return s;
}

bool CameraGridSnapRule::invalRectForItems(const fw::Array& items, AccessorDoc& accessor, fw::Rect* outRect)
{
    IPlanCameraSymbol* camera = OnlyPlanCameraSymbol(items);
    if (!camera)
        return false;
    *outRect = mssGrown(camera->planCameraCloseBounds(), accessor);
    return true;
}

void CameraGridSnapRule::drawHintForItems(const fw::Array& items, AccessorDoc& accessor)
{
    if (IPlanCameraSymbol* camera = OnlyPlanCameraSymbol(items))
        mssDrawAxisLock(_modifierManager, camera->planCameraCloseBounds(), accessor);
}

Manager* CameraSnapManager::initWithAccessor(AccessorDoc& accessor)
{
    ModifierDragManager::initWithAccessor(accessor);
    _gridRule = std::make_unique<CameraGridSnapRule>();
    _gridRule->initWithModifierManager(_modifierManager());
    return this;
}

fw::Ref<fw::Array> CameraSnapManager::_selectItems(const fw::Array& staged)
{
    auto items = fw::make<fw::Array>();
    // The result holds the camera or nothing, so a count of one, which _canSnapBack tests, means
    // that a camera is being dragged.
    if (OnlyPlanCameraSymbol(staged))
        items->addObject(staged.firstObject());
    return items;
}

IDragRule* CameraSnapManager::_selectRule_outSuggestion(const fw::Array& items, fw::Ref<ISnapSuggestion>* out,
                                                        AccessorDoc& accessor)
{
    IPlanCameraSymbol* camera = OnlyPlanCameraSymbol(items);
    // The camera's own origin starts the rule selection.
    return camera ? _selectRule_origin_outSuggestion(items, camera->planCameraOrigin(), out, accessor) : nullptr;
}

IDragRule* CameraSnapManager::_selectRule_origin_outSuggestion(const fw::Array& items, fw::Point origin,
                                                               fw::Ref<ISnapSuggestion>* out, AccessorDoc&)
{
    // The camera is looked up again from the items; if they are not exactly one camera, the rule
    // answers with no suggestion and no rule is selected.
    if (auto s = _gridRule->suggestionForCamera(OnlyPlanCameraSymbol(items), origin, _settings)) {
        *out = s;
        return _gridRule.get();
    }
    return nullptr;
}

fw::Ref<ISnapSuggestion> CameraSnapManager::_snapOrigin(fw::Point proposed, AccessorDoc& accessor)
{
    return _snapOriginWithCurrentRule(proposed, accessor);
}
