/*
 * Moves a dragged gap (an item that can sit in a wall) between free placement and walls. The rules
 * here only compute a suggestion of an origin and a wall; tryMoveGap applies it, docks or undocks
 * the gap and makes the rule current. A docked gap is offered to the undock rule and then the
 * slide rule, a free one to the dock rule and then the axis lock, and a free gap that no rule
 * claims goes straight to the target. Suggestions with non-finite origins are never created, so a
 * failed calculation counts as no suggestion.
 */
#include "Classes/FloorPlan/GapSnapManager.h"

#include "Classes/Base/LineGeometry.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/ModifierManager.h"
#include "Classes/FloorPlan/SnapHintDrawing.h"
#include "Classes/FloorPlan/SnapSettings.h"
#include "Classes/Model/Gap.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/IACBehaviour.h"

#include "Platform/Core/Log.h"

#include <cmath>

FW_DEFINE_CLASS(GapSnapSuggestion, ISnapSuggestion, fw::NotArchivable)
FW_DEFINE_CLASS(GapSnapManager, ModifierDragManager, fw::NotArchivable)

namespace {
bool gsmIsFinite(fw::Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

fw::Point gsmPlus(fw::Point a, fw::Point b) { return fw::Point(a.x + b.x, a.y + b.y); }

Gap* gsmOnlyGap(const fw::Array& items)
{
    return items.count() == 1 ? dynamic_cast<Gap*>(items.firstObject().toObject()) : nullptr;
}

}  // namespace

// True means the point must not be used. Infinite coordinates are refused as well as NaN, although
// the log text speaks only of nan.
bool GapSnapRefusesTarget(const char* op, fw::Point p)
{
    if (gsmIsFinite(p))
        return false;
    fw::logf("%s - %@", op, QStringLiteral("nan-value parameters!"));
    fw::logf("%s - %@ : %f, %f", op, QStringLiteral("   origin        "), p.x, p.y);
    return true;
}

// The empty answer for a non-finite origin lets rules return the result of their geometry
// unchecked; callers just see that the rule does not apply.
fw::Ref<GapSnapSuggestion> GapSnapSuggestion::withOrigin(fw::Point origin, Wall* wall)
{
    if (GapSnapRefusesTarget("-[GapSnapSuggestion initWithOrigin:wall:]", origin))
        return {};
    auto s = fw::make<GapSnapSuggestion>();
    s->initWithOrigin(origin, wall);
    return s;
}

GapSnapSuggestion* GapSnapSuggestion::initWithOrigin(fw::Point origin, Wall* wall)
{
    _origin = origin;
    _wall = wall;
    return this;
}

// ---------------------------------------------------------------------------
// Rules

fw::Ref<GapSnapSuggestion> GapBaseRule::suggestionForGap(Gap*, fw::Point, const SnappingSettings*, AccessorDoc&)
{
    // Reached only when a subclass does not override the method; the empty answer makes such a
    // rule count as not applying.
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", "-[GapBaseRule suggestionForGap:origin:settings:accessor:]",
             QString::fromLatin1(ruleName()));
    return {};
}

bool GapBaseRule::invalRectForItems(const fw::Array&, AccessorDoc&, fw::Rect*)
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", "-[GapBaseRule invalRectForItems:accessor:]",
             QString::fromLatin1(ruleName()));
    return false;
}

void GapBaseRule::drawHintForItems(const fw::Array&, AccessorDoc&)
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", "-[GapBaseRule drawHintForItems:accessor:]",
             QString::fromLatin1(ruleName()));
}

fw::Ref<GapSnapSuggestion> GapGridSnapRule::suggestionForGap(Gap* gap, fw::Point t, const SnappingSettings* settings,
                                                             AccessorDoc&)
{
    if (!gap || !settings || !settings->snapByModifiers || !_modifierManager)
        return {};
    const bool h = _modifierManager->dragHorizontalModifier(), v = _modifierManager->dragVerticalModifier();
    if (h == v)
        return {};
    const fw::Point current = gap->origin();
    // One coordinate follows the target and the other stays the gap's own: from (10, 20) with a
    // target of (35, 60) the horizontal modifier gives (35, 20). The wall is passed on unchanged,
    // and nothing is written to the gap here.
    return GapSnapSuggestion::withOrigin(h ? fw::Point(t.x, current.y) : fw::Point(current.x, t.y), gap->wall());
}

bool GapGridSnapRule::invalRectForItems(const fw::Array& items, AccessorDoc& accessor, fw::Rect* outRect)
{
    Gap* gap = gsmOnlyGap(items);
    if (!gap)
        return false;
    const double grow = 50.0 / accessor.zoomFactor;
    *outRect = fw::insetRect(gap->closeBounds(), -grow, -grow);
    return true;
}

void GapGridSnapRule::drawHintForItems(const fw::Array& items, AccessorDoc& accessor)
{
    Gap* gap = gsmOnlyGap(items);
    // A docked gap gets no axis hint, since the manager offers this rule only to gaps that are
    // free.
    if (!gap || gap->isDockedToWall() || !_modifierManager)
        return;
    const bool h = _modifierManager->dragHorizontalModifier(), v = _modifierManager->dragVerticalModifier();
    if (h != v)
        _suRenderAxisLockHint(gap->closeBounds(), h, v, accessor);
}

fw::Ref<GapSnapSuggestion> GapDockToWallSnapRule::suggestionForGap(Gap* gap, fw::Point t, const SnappingSettings*,
                                                                   AccessorDoc& accessor)
{
    if (!gap || gap->isDockedToWall() || !accessor.behaviour)
        return {};
    const fw::Ref<fw::Array> walls = accessor.behaviour->NonVirtualWallsInFloor();
    // The first wall in list order whose dock bounds contain the target wins, not the nearest one.
    // If the origin computed for it is not finite, the answer is empty and no further wall is
    // tried.
    for (const fw::Value& v : walls->values()) {
        auto* wall = dynamic_cast<Wall*>(v.toObject());
        if (!wall || wall->isVirtualWall() || wall->isCursorWall() || !wall->pointInGapDockBounds(t))
            continue;
        const fw::Point o = wall->origin();
        // The docking line is measured against a point relative to the wall's origin, so the
        // target is shifted first. The resulting vector is a difference and holds in both frames,
        // so it can be added to the unshifted target. With the wall at (100, 50) and the target at
        // (130, 58), local is (30, 8); if the line runs along local y = 0 the vector is (0, -8)
        // and the gap lands at (130, 50).
        const fw::Point local(t.x - o.x, t.y - o.y);
        const MLine docking = wall->cLineFull(wall->originNode(), wall->lineWidth());
        return GapSnapSuggestion::withOrigin(gsmPlus(t, vectorFromPointToLine(local, docking)), wall);
    }
    return {};
}

fw::Ref<GapSnapSuggestion> GapUndockFromWallSnapRule::suggestionForGap(Gap* gap, fw::Point t, const SnappingSettings*,
                                                                       AccessorDoc&)
{
    Wall* wall = gap ? gap->wall() : nullptr;
    // The test uses the independent origin, which holds the requested target, and not the gap's
    // origin, which sliding keeps on the wall's line. While that point is within the dock bounds
    // the gap stays docked and the slide rule gets its turn.
    if (!wall || wall->pointInGapDockBounds(gap->independentOrigin()))
        return {};
    return GapSnapSuggestion::withOrigin(t, nullptr);
}

fw::Ref<GapSnapSuggestion> GapSlideAlongWallSnapRule::suggestionForGap(Gap* gap, fw::Point t, const SnappingSettings*,
                                                                       AccessorDoc&)
{
    Wall* wall = gap ? gap->wall() : nullptr;
    if (!wall) {
        fw::logf("%s - %@ == NULL", "-[GapSlideAlongWallSnapRule suggestionForGap:origin:settings:accessor:]",
                 QStringLiteral("TMP wall"));
        return {};
    }
    // Unlike in the dock rule, the target is used against the central line without a shift. For a
    // line along y = 50 a target of (130, 58) becomes (130, 50): movement along the wall is kept
    // and the offset across it is dropped.
    return GapSnapSuggestion::withOrigin(gsmPlus(t, vectorFromPointToLine(t, wall->centralLine())), wall);
}

// ---------------------------------------------------------------------------
// Manager

Manager* GapSnapManager::initWithAccessor(AccessorDoc& accessor)
{
    ModifierDragManager::initWithAccessor(accessor);
    IModifierManager* modifiers = _modifierManager();
    _gridRule = std::make_unique<GapGridSnapRule>();
    _dockRule = std::make_unique<GapDockToWallSnapRule>();
    _undockRule = std::make_unique<GapUndockFromWallSnapRule>();
    _slideRule = std::make_unique<GapSlideAlongWallSnapRule>();
    // The casts give the braced list a single element type, without which the loop would not
    // compile.
    for (IDragRule* rule : {static_cast<IDragRule*>(_gridRule.get()), static_cast<IDragRule*>(_dockRule.get()),
                            static_cast<IDragRule*>(_undockRule.get()), static_cast<IDragRule*>(_slideRule.get())})
        rule->initWithModifierManager(modifiers);
    return this;
}

// Expected between beginDragOrigin and endDragOrigin; outside them it logs but still moves the
// gap. The docked state is looked at once per call, so a gap pulled from one wall towards another
// is undocked in one call and can dock only in a later one.
void GapSnapManager::tryMoveGap(Gap* gap, fw::Point t, AccessorDoc& accessor)
{
    static const char* const op = "-[GapSnapManager tryMoveGap:to:accessor:]";
    if (!gap)
        return;
    if (GapSnapRefusesTarget(op, t)) {
        // Puts the last accepted origin back, so that the undock rule does not later test a
        // non-finite point.
        gap->_setIndependentOrigin(gap->origin());  // the gap stored the target before asking
        return;
    }
    if (!_betweenBeginAndEnd)
        fw::logf("%s - %@", op, QStringLiteral("!_betweenBeginAndEnd"));
    _dragOriginCurrent = t;
    // Called here and again at the end, so the view is invalidated for the state before and after
    // the move.
    invalidateInView(accessor);
    AccessorServices* services = accessor.services.get();
    IDragRule* chosen = nullptr;
    // If neither rule answers, a docked gap stays where it is and chosen remains null; the plain
    // move to the target below is for free gaps only.
    if (gap->isDockedToWall()) {
        if (auto s = _undockRule->suggestionForGap(gap, t, _settings, accessor)) {
            gap->setOrigin(s->origin());
            gap->undockFromWall(services);
            chosen = _undockRule.get();
        } else if (auto s = _slideRule->suggestionForGap(gap, t, _settings, accessor)) {
            gap->setOrigin(s->origin());
            chosen = _slideRule.get();
        }
    } else if (auto s = _dockRule->suggestionForGap(gap, t, _settings, accessor)) {
        gap->setOrigin(s->origin());
        gap->dockToWall(s->wall(), true, services);
        chosen = _dockRule.get();
    } else if (auto s = _gridRule->suggestionForGap(gap, t, _settings, accessor)) {
        gap->setOrigin(s->origin());
        chosen = _gridRule.get();
    } else {
        gap->setOrigin(t);
    }
    // Also called with null, so that a rule from an earlier step does not remain current.
    changeCurrentRule(chosen, accessor);
    invalidateInView(accessor);
}

// Projects the gap's present origin onto its wall's central line without moving the gap. A gap
// that is not docked, or whose projection fails, gets its own origin back, and a null gap a
// default point.
fw::Point GapSnapManager::getGapOriginSuggestion(Gap* gap, AccessorDoc& accessor)
{
    if (!gap)
        return fw::Point();
    if (!gap->isDockedToWall()) {
        fw::logf("%s - %@", "-[GapSnapManager getGapOriginSuggestion:accessor:]", QStringLiteral("TMP - not docked to wall"));
        return gap->origin();
    }
    if (auto s = _slideRule->suggestionForGap(gap, gap->origin(), _settings, accessor))
        return s->origin();
    fw::logf("%s - %@", "-[GapSnapManager getGapOriginSuggestion:accessor:]", QStringLiteral("can't get origin suggestion!"));
    return gap->origin();
}

void GapSnapManager::redockGap(Gap* gap, AccessorDoc& accessor)
{
    if (!gap)
        return;
    // Runs a complete drag that ends where it began, so the normal rules decide again: a docked
    // gap slides back onto its wall's line or comes off, and a free one may dock. The begin and
    // end calls are needed because tryMoveGap expects to run inside a drag.
    const fw::Point o = gap->origin();
    beginDragOrigin(o, gap, accessor);
    tryMoveGap(gap, o, accessor);
    endDragOrigin(o, gap);
}

bool GapSnapManager::_canSnapBack()
{
    Gap* gap = gsmOnlyGap(*_items);
    // Only a free gap may snap back; one that has docked keeps its place in the wall.
    return gap && !gap->isDockedToWall();
}

fw::Ref<fw::Array> GapSnapManager::_selectItems(const fw::Array& staged)
{
    auto items = fw::make<fw::Array>();
    if (staged.count() == 1 && dynamic_cast<Gap*>(staged.firstObject().toObject()))
        items->addObject(staged.firstObject());
    return items;
}

IDragRule* GapSnapManager::_selectRule_outSuggestion(const fw::Array& items, fw::Ref<ISnapSuggestion>* out,
                                                     AccessorDoc& accessor)
{
    return items.count() == 1 ? _selectRuleAtFirstOrigin(items, out, accessor) : nullptr;
}

// Offers the same rules in the same order as tryMoveGap but changes nothing on the gap, so the two
// must be kept in step. *out is written only when a rule is returned.
IDragRule* GapSnapManager::_selectRule_origin_outSuggestion(const fw::Array& items, fw::Point origin,
                                                            fw::Ref<ISnapSuggestion>* out, AccessorDoc& accessor)
{
    Gap* gap = gsmOnlyGap(items);
    if (!gap)
        return nullptr;
    // Undocking has to come first: the slide rule answers for practically any docked gap and would
    // otherwise keep it on the wall for good. Likewise docking precedes the axis lock, so a wall
    // wins even while a modifier is held.
    IGapSnapRule* first = gap->isDockedToWall() ? static_cast<IGapSnapRule*>(_undockRule.get()) : _dockRule.get();
    IGapSnapRule* second = gap->isDockedToWall() ? static_cast<IGapSnapRule*>(_slideRule.get()) : _gridRule.get();
    for (IGapSnapRule* rule : {first, second})
        if (auto s = rule->suggestionForGap(gap, origin, _settings, accessor)) {
            *out = s;
            return rule;
        }
    return nullptr;
}
