/*
 * Keeps a dragged wall parallel to its starting position while a modifier is held. Two rules are
 * asked in turn for each proposed origin, and the first to answer becomes the current rule and
 * supplies the snapped origin. The manager also records the wall's end points when a drag begins,
 * and uses them to shift the wall when a modifier is pressed or released midway. Snapping applies
 * to a selection of exactly one wall.
 */
#include "Classes/FloorPlan/WallDragSnapManager.h"

#include "Classes/Base/LineGeometry.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/ModifierManager.h"
#include "Classes/FloorPlan/SnapHintDrawing.h"
#include "Classes/FloorPlan/SnapSettings.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Log.h"

#include <cmath>

FW_DEFINE_CLASS(WallDragSnapSuggestion, ISnapSuggestion, fw::NotArchivable)
FW_DEFINE_CLASS(WallDragSnapManager, ModifierDragManager, fw::NotArchivable)

WallDragSnapSuggestion* WallDragSnapSuggestion::init()
{
    // Reports the misuse but still returns the object; its points are set by initWithOrigin.
    fw::logf("%s - invalid initializer! ('%@')", "-[WallDragSnapSuggestion init]", className());
    return this;
}

WallDragSnapSuggestion* WallDragSnapSuggestion::initWithOrigin(fw::Point origin, fw::Point destination, fw::Point,
                                                               fw::Point)
{
    // Only the first two points are kept; the others are accepted and ignored.
    _origin = origin;
    _destination = destination;
    return this;
}

// ---------------------------------------------------------------------------

bool WallParallelDragRule::_modifiersArePressed(const SnappingSettings* settings) const
{
    // Either modifier is enough and both act alike, because the direction of movement comes from
    // the wall and not from the screen axes.
    return settings && settings->snapByModifiers && _modifierManager &&
           (_modifierManager->dragHorizontalModifier() || _modifierManager->dragVerticalModifier());
}

// Reduces the drag to its part at right angles to the wall. A normal through (0, 0) is cut with
// the wall's line and with the same line shifted by the drag; the gap between the crossings is the
// allowed movement. For a horizontal wall with origin (50, 0) dragged to (80, 40), the crossings
// are (0, 0) and (0, 40), so the answer is (50, 40).
fw::Point WallParallelDragRule::_translateOrigin(fw::Point p, Wall* wall)
{
    const fw::Point o = wall->origin();
    const fw::Point a = wall->originNodeOrigin(), b = wall->destinationNodeOrigin();
    const double rad = double(ReducedAngle(wall->angle() + 90.0f)) * M_PI / 180.0;
    const fw::Point d(p.x - o.x, p.y - o.y);
    const MLine l1(a, b), l2(fw::Point(a.x + d.x, a.y + d.y), fw::Point(b.x + d.x, b.y + d.y));
    const MLine normal(fw::Point(0, 0), fw::Point(std::cos(rad), std::sin(rad)));
    fw::Point x1, x2;
    endlessesDoIntersect(normal, l1, &x1);
    endlessesDoIntersect(normal, l2, &x2);
    return fw::Point(o.x + (x2.x - x1.x), o.y + (x2.y - x1.y));
}

fw::Ref<WallDragSnapSuggestion> WallParallelDragRule::suggestionForWall(Wall* wall, fw::Point origin, AccessorDoc&,
                                                                        const SnappingSettings* settings)
{
    // An empty result tells the manager that this rule does not apply.
    if (!wall || !_modifiersArePressed(settings))
        return {};
    auto s = fw::make<WallDragSnapSuggestion>();
    s->initWithOrigin(_translateOrigin(origin, wall), wall->destinationNodeOrigin(), wall->originNodeOrigin(),
                      wall->destinationNodeOrigin());
    return s;
}

namespace {
// Null for an empty selection, for several items and for a single item that is not a wall.
Wall* wdsmOnlyWall(const fw::Array& items)
{
    return items.count() == 1 ? dynamic_cast<Wall*>(items.firstObject().toObject()) : nullptr;
}
}  // namespace

bool WallParallelDragRule::invalRectForItems(const fw::Array& items, AccessorDoc& accessor, fw::Rect* outRect)
{
    Wall* wall = wdsmOnlyWall(items);
    if (!wall)
        return false;
    // Dividing by the zoom keeps the margin the same size on screen: 25 plan units at zoom 2, 100
    // at zoom 0.5. The negative insets enlarge the rectangle.
    const double grow = 50.0 / accessor.zoomFactor;
    *outRect = fw::insetRect(wall->closeBounds(), -grow, -grow);
    return true;
}

void WallParallelDragRule::drawHintForItems(const fw::Array& items, AccessorDoc& accessor)
{
    if (Wall* wall = wdsmOnlyWall(items))
        _suRenderWallMoveArrows(wall, accessor);
}

// Drops the larger component and tests whether the smaller one is under 25, comparing squares
// (625). A vector (10, 200) gives 100 and snaps, (30, 200) gives 900 and does not, and exactly 25
// does not either.
bool WallToleranceDragRule::doSnapByToleranceForVector(fw::Point v)
{
    const float x = float(v.x), y = float(v.y);
    const bool keepY = std::fabs(y) > std::fabs(x);
    const float dx = keepY ? x : 0.0f, dy = keepY ? 0.0f : y;
    return dx * dx + dy * dy < 625.0f;
}

// ---------------------------------------------------------------------------

Manager* WallDragSnapManager::initWithAccessor(AccessorDoc& accessor)
{
    ModifierDragManager::initWithAccessor(accessor);
    IModifierManager* modifiers = _modifierManager();
    // Both rules must exist before the first drag, as rule selection uses them without checking.
    _ufRule = std::make_unique<WallUFDragRule>();
    _ufRule->initWithModifierManager(modifiers);
    _parallelRule = std::make_unique<WallParallelDragRule>();
    _parallelRule->initWithModifierManager(modifiers);
    return this;
}

fw::Ref<fw::Array> WallDragSnapManager::_selectItems(const fw::Array& staged)
{
    // The array is never null; left empty, it turns snapping off for this drag.
    auto items = fw::make<fw::Array>();
    if (staged.count() == 1 && dynamic_cast<Wall*>(staged.firstObject().toObject()))
        items->addObject(staged.firstObject());
    return items;
}

IDragRule* WallDragSnapManager::_selectRule_outSuggestion(const fw::Array& items, fw::Ref<ISnapSuggestion>* out,
                                                          AccessorDoc& accessor)
{
    if (items.count() != 1)
        return nullptr;
    auto* item = dynamic_cast<GraphicsBaseObject*>(items.firstObject().toObject());
    // Starts from the item's present origin, where a drag passes the proposed one.
    return item ? _selectRule_origin_outSuggestion(items, item->origin(), out, accessor) : nullptr;
}

IDragRule* WallDragSnapManager::_selectRule_origin_outSuggestion(const fw::Array& items, fw::Point origin,
                                                                 fw::Ref<ISnapSuggestion>* out, AccessorDoc& accessor)
{
    Wall* wall = wdsmOnlyWall(items);
    if (items.count() != 1 || !wall)
        return nullptr;
    // The order sets the priority: the parallel rule is asked only when this one has no
    // suggestion. The output is written only on a match, and the returned rule stays owned by the
    // manager.
    if (auto s = _ufRule->suggestionForWall(wall, origin, accessor, _settings)) {
        *out = s;
        return _ufRule.get();
    }
    if (auto s = _parallelRule->suggestionForWall(wall, origin, accessor, _settings)) {
        *out = s;
        return _parallelRule.get();
    }
    return nullptr;
}

fw::Ref<ISnapSuggestion> WallDragSnapManager::_snapOrigin(fw::Point proposed, AccessorDoc& accessor)
{
    fw::Ref<ISnapSuggestion> answer;
    // Passes null when no rule matches, so the previous rule does not stay current; the answer is
    // then empty.
    changeCurrentRule(_selectRule_origin_outSuggestion(*_items, proposed, &answer, accessor), accessor);
    return answer;
}

void WallDragSnapManager::_beginDragOrigin(fw::Point, fw::Object*, AccessorDoc&)
{
    // The starting ends are stored because the wall's own nodes move during the drag, and the
    // snapped offset must be measured from a fixed line.
    if (Wall* wall = wdsmOnlyWall(*_items)) {
        _baseOrigin = wall->originNodeOrigin();
        _baseDestination = wall->destinationNodeOrigin();
    }
}

void WallDragSnapManager::_endDragOrigin(fw::Point, fw::Object*) { _baseOrigin = _baseDestination = fw::Point(); }

// Gives the drag offset without its part along the wall. The base midpoint is moved by the free
// offset, and the vector back to the base line is reversed: for a base from (0, 0) to (100, 0) and
// an offset of (30, 40), the point is (80, 40), the vector (0, -40) and the result (0, 40).
fw::Point WallDragSnapManager::_snapped() const
{
    const fw::Point u = _unsnapped();
    const fw::Point p((_baseOrigin.x + _baseDestination.x) / 2 + u.x, (_baseOrigin.y + _baseDestination.y) / 2 + u.y);
    const fw::Point v = vectorFromPointToLine(p, MLine(_baseOrigin, _baseDestination));
    return fw::Point(-v.x, -v.y);
}

fw::Point WallDragSnapManager::_snapBackVectorWithOldH(bool oldH, bool oldV)
{
    if (!_settings || !_settings->snapByModifiers)
        return fw::Point();
    auto c = [this](bool locked) { return locked ? _snapped() : _unsnapped(); };
    // The difference between the new and old offsets is what the wall still has to move. With the
    // free offset (30, 40) and the snapped one (0, 40), pressing a modifier gives (-30, 0) and
    // releasing it gives (30, 0).
    const fw::Point now = c(_inSnapH || _inSnapV), before = c(oldH || oldV);
    return fw::Point(now.x - before.x, now.y - before.y);
}

void WallDragSnapManager::_snapBackWithOldH(bool oldH, bool oldV, AccessorDoc& accessor)
{
    // Compares the combined state, so swapping one modifier for the other moves nothing.
    if (!_betweenBeginAndEnd || _items->isEmpty() || (oldH || oldV) == (_inSnapH || _inSnapV))
        return;
    _translateDraggingDependencies(_snapBackVectorWithOldH(oldH, oldV), accessor);
}
