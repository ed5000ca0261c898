/*
 * Finds where a dragged furniture item should land and moves it there. The manager asks the
 * modifiers rule first and the grid rule only if that gives no answer; a rule that answers has
 * already changed the item, so at most one of them moves it per step. Grid snapping compares two
 * grids that beginDragOrigin builds and endDragOrigin drops, so it answers only between those
 * calls. Its search yields a point, a normal angle and a tag, and the tag decides which side or
 * corner of the item goes onto the point. After each step the grid rule records where the item
 * ended up, whichever rule moved it.
 */
#include "Classes/FloorPlan/FurnitureSnapManager.h"

#include "Classes/Base/GeometryFunctions.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/ModifierManager.h"
#include "Classes/FloorPlan/SnapHintDrawing.h"
#include "Classes/FloorPlan/SnapSettings.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Model/Selectable.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/IACBehaviour.h"

#include "Platform/Core/Log.h"

#include <cmath>

FW_DEFINE_CLASS(IFurnitureSnapSuggestion, ISnapSuggestion, fw::Abstract)
FW_DEFINE_CLASS(FSnapSuggestion_Origin, IFurnitureSnapSuggestion, fw::NotArchivable)
FW_DEFINE_CLASS(FSnapSuggestion_OriginAndRotation, IFurnitureSnapSuggestion, fw::NotArchivable)
FW_DEFINE_CLASS(FSnapSuggestion_SnapResult, IFurnitureSnapSuggestion, fw::NotArchivable)
FW_DEFINE_CLASS(FurnitureSnapManager, ModifierDragManager, fw::NotArchivable)

// ---------------------------------------------------------------------------
// Grids

FSnapGridFix::FSnapGridFix(IACBehaviour* behaviour)
    : SnapGrid(0, behaviour ? 2 * int(behaviour->NonVirtualWallsInFloor()->count()) : 0)
{
    if (behaviour && lineCount > 0) {
        const fw::Ref<fw::Array> walls = behaviour->NonVirtualWallsInFloor();
        int i = 0;
        for (const fw::Value& v : walls->values()) {
            auto* wall = dynamic_cast<Wall*>(v.toObject());
            // The two faces of a wall are written as a pair, so two free slots must remain. With 3
            // walls lineCount is 6 and i takes the values 0, 2 and 4. The check also keeps the
            // writes inside the array, which was sized from a separate call for the wall list.
            if (!wall || i + 1 >= lineCount)
                continue;
            const float angle = wall->angle();
            // A wall at 30 degrees gives face normals of 120 and 300, pointing away from each
            // other. The tag -1 matches no case in FSnapSuggestion_SnapResult::applyToFurniture;
            // the tags that do are on the moving grid.
            lines[i++] = SGLine{wall->leftLine(), float(SGNormalizeAngle(angle + 90.0f)), -1};
            lines[i++] = SGLine{wall->rightLine(), float(SGNormalizeAngle(angle + 270.0f)), -1};
        }
    }
    UpdateCenter();
}

// Subtracting the origin makes the grid independent of where the item stands, so one grid serves
// the whole drag. Bounds at (100, 200) of size 60 x 40 with the origin at (130, 220) give x from
// -30 to 30 and y from -20 to 20.
FSnapGridMoving::FSnapGridMoving(Furniture* furniture) : SnapGrid(4, 4)
{
    fw::Rect b;
    fw::Point o;
    if (furniture) {
        b = furniture->doGetBoundsIncludingKnobs();
        o = furniture->origin();
    }
    const double x0 = b.origin.x - o.x, y0 = b.origin.y - o.y, x1 = x0 + b.size.width, y1 = y0 + b.size.height;
    const fw::Point c(x0 + b.size.width / 2, y0 + b.size.height / 2);
    // The normal runs from the centre to the middle of the side, so it points outwards whichever
    // way round the two end points are given.
    auto side = [&c](fw::Point from, fw::Point to, int tag) {
        const fw::Point mid((from.x + to.x) / 2, (from.y + to.y) / 2);
        return SGLine{MLine(from, to), float(AngleFromPointToPoint(c, mid)), tag};
    };
    // y grows downwards here: the side at y1 carries tag 0 and is placed with setSouth, the one at
    // y0 carries 180 and is placed with setNorth. These tags and the corner tags below must stay
    // in step with the switch in FSnapSuggestion_SnapResult::applyToFurniture.
    lines[0] = side({x1, y1}, {x0, y1}, 0);
    lines[1] = side({x0, y1}, {x0, y0}, 90);
    lines[2] = side({x0, y0}, {x1, y0}, 180);
    lines[3] = side({x1, y0}, {x1, y1}, 270);
    points[0] = SGPoint{{x0, y1}, 225};
    points[1] = SGPoint{{x0, y0}, 315};
    points[2] = SGPoint{{x1, y0}, 45};
    points[3] = SGPoint{{x1, y1}, 135};
    UpdateCenter();
}

// Lets an item line up with a wall while turning as little as possible. For a normal of 100 and a
// rotation of 15 the candidates lie 85, 175, 95 and 5 degrees away, so the last one wins: 100 +
// 270 = 370, which is 10 once normalized.
float NearestQuarterRotation(float rotation, float normalAngle)
{
    float best = 0;
    float bestDistance = 0;
    for (int i = 0; i < 4; ++i) {
        const float candidate = float(SGNormalizeAngle(normalAngle + float(90 * i)));
        const float d = float(SGAngleDistance(candidate, rotation));
        // The strict comparison keeps the earlier candidate on a tie: with normal 0 and rotation
        // 45, both 0 and 90 are 45 degrees away and 0 stays. The test for i == 0 is what makes the
        // initial zero distance harmless.
        if (i == 0 || d < bestDistance) {
            best = candidate;
            bestDistance = d;
        }
    }
    return best;
}

// ---------------------------------------------------------------------------
// Suggestions

FSnapSuggestion_Origin* FSnapSuggestion_Origin::initWithOrigin(fw::Point origin)
{
    _origin = origin;
    return this;
}

void FSnapSuggestion_Origin::applyToFurniture(Furniture* furniture)
{
    if (furniture)
        furniture->setOrigin(_origin);
}

FSnapSuggestion_OriginAndRotation* FSnapSuggestion_OriginAndRotation::initWithOrigin(fw::Point origin, float rotation)
{
    _origin = origin;
    _rotation = rotation;
    return this;
}

void FSnapSuggestion_OriginAndRotation::applyToFurniture(Furniture* furniture)
{
    if (!furniture)
        return;
    furniture->setOrigin(_origin);
    furniture->setRotation(_rotation);
}

FSnapSuggestion_SnapResult* FSnapSuggestion_SnapResult::initWithSnapResult(const SnapResult& result)
{
    _snapResult = result;
    return this;
}

void FSnapSuggestion_SnapResult::applyToFurniture(Furniture* furniture)
{
    if (!furniture)
        return;
    // The turn comes before the placement, so the setter below works on the item as it will
    // finally lie. The starting value is the item's present rotation, which may already come from
    // an earlier snap in the same drag.
    furniture->setRotation(NearestQuarterRotation(furniture->rotationOrAngle(), _snapResult.normalAngle));
    const fw::Point p = _snapResult.point;
    switch (_snapResult.tag) {
    case 0: furniture->setSouth(p); break;
    case 45: furniture->setNortheast(p); break;
    case 90: furniture->setWest(p); break;
    case 135: furniture->setSoutheast(p); break;
    case 180: furniture->setNorth(p); break;
    case 225: furniture->setSouthwest(p); break;
    case 270: furniture->setEast(p); break;
    case 315: furniture->setNorthwest(p); break;
    // With an unknown tag the item has already been turned but keeps its position.
    default:
        fw::logf("%s - %@ : %i", "-[FSnapSuggestion_SnapResult applyToFurniture:]", QStringLiteral("unknown edge"),
                 _snapResult.tag);
    }
}

// ---------------------------------------------------------------------------
// Rules

namespace {
Furniture* fsmOnlyFurniture(const fw::Array& items)
{
    return items.count() == 1 ? dynamic_cast<Furniture*>(items.firstObject().toObject()) : nullptr;
}

fw::Ref<IFurnitureSnapSuggestion> fsmSnapResultSuggestion(const SnapResult& result)
{
    auto s = fw::make<FSnapSuggestion_SnapResult>();
    s->initWithSnapResult(result);
    return s;
}

fw::Ref<IFurnitureSnapSuggestion> fsmOriginAndRotationSuggestion(fw::Point origin, float rotation)
{
    auto s = fw::make<FSnapSuggestion_OriginAndRotation>();
    s->initWithOrigin(origin, rotation);
    return s;
}
}  // namespace

// On false outRect is left untouched, so callers must test the answer before using it.
bool FSnapInvalRectForItems(const fw::Array& items, AccessorDoc& accessor, fw::Rect* outRect)
{
    auto* item = items.count() == 1 ? dynamic_cast<Selectable*>(items.firstObject().toObject()) : nullptr;
    if (!item)
        return false;
    // Dividing by the zoom keeps the margin constant on screen: at zoom 2 it is 25 model units.
    // The negative inset below enlarges the rectangle.
    const double grow = 50.0 / accessor.zoomFactor;
    *outRect = fw::insetRect(item->closeBounds(), -grow, -grow);
    return true;
}

fw::Ref<IFurnitureSnapSuggestion> FSnapRule_Modifiers::suggestionForFurniture(Furniture* furniture, fw::Point origin,
                                                                              const SnappingSettings* settings,
                                                                              AccessorDoc&)
{
    if (!furniture || !settings || !settings->snapByModifiers || !_modifierManager)
        return {};
    const bool h = _modifierManager->dragHorizontalModifier(), v = _modifierManager->dragVerticalModifier();
    // Equal flags mean that neither or both modifiers are held; in both cases there is no single
    // axis to lock, and the manager goes on to the grid rule.
    if (h == v)
        return {};
    const fw::Point current = furniture->origin();
    auto s = fw::make<FSnapSuggestion_Origin>();
    // The locked coordinate comes from the item itself, so it stays the same from step to step. An
    // item at (10, 20) with a proposal of (35, 60) goes to (35, 20) under the horizontal modifier
    // and to (10, 60) under the vertical one. The rotation is not touched.
    s->initWithOrigin(h ? fw::Point(origin.x, current.y) : fw::Point(current.x, origin.y));
    s->applyToFurniture(furniture);
    return s;
}

void FSnapRule_Modifiers::drawHintForItems(const fw::Array& items, AccessorDoc& accessor)
{
    Furniture* furniture = fsmOnlyFurniture(items);
    if (!furniture || !_modifierManager)
        return;
    const bool h = _modifierManager->dragHorizontalModifier(), v = _modifierManager->dragVerticalModifier();
    if (h != v)
        _suRenderAxisLockHint(furniture->closeBounds(), h, v, accessor);
}

// Stores nothing, so a rule set up this way has no modifier manager and never suggests anything.
// Use the overload with the floor view.
void FSnapRule_SnapGrid::initWithModifierManager(IModifierManager*)
{
    fw::logf("%s - unimplemented! ('%@')", "-[FSnapRule_SnapGrid initWithModifierManager:]",
             QStringLiteral("FSnapRule_SnapGrid"));
}

void FSnapRule_SnapGrid::initWithModifierManager(IModifierManager* modifierManager, FloorView* floorView)
{
    _modifierManager = modifierManager;
    _floorView = floorView;
}

// Must be paired with endDragOrigin. The wall faces are read once here, so walls changed during
// the drag are not noticed until the next one. Grids left from an unfinished drag are logged and
// replaced.
void FSnapRule_SnapGrid::beginDragOrigin(fw::Point origin, Furniture* furniture, AccessorDoc& accessor)
{
    static const char* const op = "-[FSnapRule_SnapGrid beginDragOrigin:furniture:accessor:]";
    if (_fsnapGridFix) {
        fw::logf("%s - %@", op, QStringLiteral("begin / ends must not intersect"));
        _fsnapGridFix.reset();
    }
    if (_fsnapGridMoving) {
        fw::logf("%s - %@", op, QStringLiteral("begin / ends must not intersect"));
        _fsnapGridMoving.reset();
    }
    _fsnapGridFix = std::make_unique<FSnapGridFix>(accessor.behaviour);
    _fsnapGridMoving = std::make_unique<FSnapGridMoving>(furniture);
    const fw::Size size = furniture ? furniture->size() : fw::Size();
    const float rotation = furniture ? furniture->rotationOrAngle() : 0.0f;
    _snapTransformUnsnapped = _snapTransformSnapped = SnapTransform{origin, size, rotation};
    // Kept for the whole drag: every grid search starts from this rotation, and an item that finds
    // no snap gets it back.
    _rotationBeforeDragging = rotation;
}

void FSnapRule_SnapGrid::endDragOrigin()
{
    _fsnapGridFix.reset();
    _fsnapGridMoving.reset();
}

// Corners are tried against line ends first, and sides against lines only if no corner fits. Once
// past the guard there is always an answer, because the last resort is the proposed origin with
// the rotation from before the drag; this also undoes the turn of an earlier snap.
fw::Ref<IFurnitureSnapSuggestion> FSnapRule_SnapGrid::suggestionForFurniture(Furniture* furniture, fw::Point origin,
                                                                             const SnappingSettings*,
                                                                             AccessorDoc& accessor)
{
    // Outside a drag there are no grids to snap to.
    if (!furniture || !_fsnapGridFix || !_fsnapGridMoving || !_modifierManager || !_modifierManager->snappingIsActive())
        return {};
    // Invalidated before and after the change, so that both the old and the new place are redrawn.
    _invalidateInView(furniture, accessor);
    // Each step starts afresh from the proposal and not from the last snapped place, so an item
    // can leave a wall again when the proposal moves away.
    _snapTransformUnsnapped = _snapTransformSnapped = SnapTransform{origin, furniture->size(), _rotationBeforeDragging};
    SnapResult result{fw::Point(0, 0), 0, 0};
    fw::Ref<IFurnitureSnapSuggestion> answer;
    const SGLineSelector_Orientation pointSelector(*_fsnapGridMoving, _snapTransformUnsnapped);
    if (SnapPointsToLineEnds(*_fsnapGridFix, *_fsnapGridMoving, _snapTransformSnapped, pointSelector, &result)) {
        answer = fsmSnapResultSuggestion(result);
    } else {
        const SGLineSelector_Orientation lineSelector(*_fsnapGridMoving, _snapTransformUnsnapped);
        if (SnapLinesToLines(*_fsnapGridFix, *_fsnapGridMoving, _snapTransformSnapped, lineSelector, &result))
            answer = fsmSnapResultSuggestion(result);
        else
            answer = fsmOriginAndRotationSuggestion(origin, _rotationBeforeDragging);
    }
    answer->applyToFurniture(furniture);
    _invalidateInView(furniture, accessor);
    return answer;
}

// Reads the item back instead of using the suggestion, since a suggestion may hold only a snap
// point and not the resulting origin. Without furniture the last record stays.
void FSnapRule_SnapGrid::_recordSnapped(Furniture* furniture)
{
    if (furniture)
        _snapTransformSnapped = SnapTransform{furniture->origin(), furniture->size(), furniture->rotationOrAngle()};
}

void FSnapRule_SnapGrid::suggestionWasFound(IFurnitureSnapSuggestion*, Furniture* furniture) { _recordSnapped(furniture); }
void FSnapRule_SnapGrid::noSuggestionWasFound(Furniture* furniture) { _recordSnapped(furniture); }

void FSnapRule_SnapGrid::_invalidateInView(Furniture* furniture, AccessorDoc& accessor)
{
    auto items = fw::make<fw::Array>();
    items->addObject(fw::Value(static_cast<fw::Object*>(furniture)));
    fw::Rect r;
    if (_floorView && invalRectForItems(*items, accessor, &r))
        _floorView->invalidateModelBounds(r);
}

// ---------------------------------------------------------------------------
// Manager

Manager* FurnitureSnapManager::initWithAccessor(AccessorDoc& accessor)
{
    ModifierDragManager::initWithAccessor(accessor);
    IModifierManager* modifiers = _modifierManager();
    _modifiersRule = std::make_unique<FSnapRule_Modifiers>();
    // The qualified name calls the base version directly, without virtual dispatch. The grid rule
    // below needs its own overload, as its one-argument version only logs.
    _modifiersRule->IDragRule::initWithModifierManager(modifiers);
    _snapGridRule = std::make_unique<FSnapRule_SnapGrid>();
    _snapGridRule->initWithModifierManager(modifiers, _floorView);
    return this;
}

// Answers an empty array, never null, when the staged items are not exactly one Furniture.
fw::Ref<fw::Array> FurnitureSnapManager::_selectItems(const fw::Array& staged)
{
    auto items = fw::make<fw::Array>();
    if (staged.count() == 1 && dynamic_cast<Furniture*>(staged.firstObject().toObject()))
        items->addObject(staged.firstObject());
    return items;
}

IDragRule* FurnitureSnapManager::_selectRule_outSuggestion(const fw::Array& items, fw::Ref<ISnapSuggestion>* out,
                                                           AccessorDoc& accessor)
{
    return items.count() == 1 ? _selectRuleAtFirstOrigin(items, out, accessor) : nullptr;
}

// Asking a rule already moves the item, so the grid rule must not be asked once the modifiers rule
// has answered. Without a suggestion *out is not written and the result is null.
IDragRule* FurnitureSnapManager::_selectRule_origin_outSuggestion(const fw::Array& items, fw::Point origin,
                                                                  fw::Ref<ISnapSuggestion>* out, AccessorDoc& accessor)
{
    Furniture* furniture = fsmOnlyFurniture(items);
    IFurnitureSnapRule* chosen = nullptr;
    fw::Ref<IFurnitureSnapSuggestion> suggestion;
    if (furniture) {
        suggestion = _modifiersRule->suggestionForFurniture(furniture, origin, _settings, accessor);
        if (suggestion) {
            chosen = _modifiersRule.get();
        } else if ((suggestion = _snapGridRule->suggestionForFurniture(furniture, origin, _settings, accessor))) {
            chosen = _snapGridRule.get();
        }
    }
    if (!suggestion) {
        _snapGridRule->noSuggestionWasFound(furniture);
        return nullptr;
    }
    // Told to the grid rule even when the modifiers rule was chosen, so that its snapped transform
    // follows the item's real position.
    _snapGridRule->suggestionWasFound(suggestion.get(), furniture);
    *out = suggestion;
    return chosen;
}

fw::Ref<ISnapSuggestion> FurnitureSnapManager::_snapOrigin(fw::Point proposed, AccessorDoc& accessor)
{
    return _snapOriginWithCurrentRule(proposed, accessor);
}

void FurnitureSnapManager::_beginDragOrigin(fw::Point origin, fw::Object* sender, AccessorDoc& accessor)
{
    // A sender that is not a Furniture arrives as null; the drag then starts with a default size
    // and rotation 0.
    _snapGridRule->beginDragOrigin(origin, dynamic_cast<Furniture*>(sender), accessor);
}

void FurnitureSnapManager::_endDragOrigin(fw::Point, fw::Object*) { _snapGridRule->endDragOrigin(); }
