/*
 * Remembers how an item stood when a drag began and turns that into the vector, rotation and wall
 * an undo command needs. Origin, rotation and wall unique are read from the item's own properties,
 * while a gap's full placement sits in a table keyed by the gap's address. The values are stored
 * at the start of a drag, read once the item has reached its new place, and removed afterwards.
 * Reading a missing property logs and returns zero or a null string. The apply functions write a
 * new origin or rotation back to an item.
 */
#include "Classes/Transactions/UndoMoveUtils.h"

#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/GapGeometrics.h"
#include "Classes/Transactions/UndoEditorSeams.h"

#include "Classes/Base/ObjectExt.h"
#include "Classes/Model/Gap.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"
#include "Classes/Model/XMLSelectable.h"

#include "Platform/Core/Log.h"

#include <unordered_map>

namespace {
// Store, read and remove must agree on these keys. The log texts below spell them out again, so a
// renamed key has to be changed there too.
const char* const kOriginAtBegin = "originAtBeginMoveObject";
const char* const kRotationAtBegin = "rotationAtBeginMoveObject";
const char* const kWallUniqueAtBegin = "wallUniqueAtBeginMoveObject";

fw::Dictionary* movePropertiesOf(fw::Object* item)
{
    // Null for a null item or one without graphics properties; callers check for that before they
    // use the dictionary.
    auto* g = dynamic_cast<GraphicsBaseObject*>(item);
    return g ? g->properties() : nullptr;
}

// The weak reference shows whether the gap that made the entry still exists. The map key is a bare
// address, which a later object could reuse.
struct BeginPlacement {
    fw::WeakRef<Gap> gap;
    fw::Ref<GapPlacement> placement;
};
// Main thread only, like every drag.
std::unordered_map<const fw::Object*, BeginPlacement>& beginPlacements()
{
    static std::unordered_map<const fw::Object*, BeginPlacement> table;
    return table;
}

QString classNameOf(fw::Object* item) { return item ? item->className() : QString("(null)"); }

// A wall keeps no origin of its own: it stands where its origin node stands.
fw::Value currentOriginOf(fw::Object* item)
{
    // A null value means the origin is unknown, as for a wall without an origin node. Callers must
    // test for it before converting to a point.
    if (auto* wall = dynamic_cast<Wall*>(item))
        return wall->originNode() ? fw::Value(wall->originNodeOrigin()) : fw::Value();
    fw::Dictionary* properties = movePropertiesOf(item);
    return properties ? properties->objectForKey("origin") : fw::Value();
}

void removeBeginKey(fw::Object* item, const char* key, const char* function, const char* condition)
{
    // Removing a key that isn't there only logs, under the caller's name and condition, and leaves
    // the properties as they are.
    fw::Dictionary* properties = movePropertiesOf(item);
    if (!properties || !properties->containsKey(key)) {
        fw::logf("%s - %@ == NULL", function, condition);
        return;
    }
    properties->removeObjectForKey(key);
}
}  // namespace

void UndoMoveUtils::storeOriginAtBeginMoveObject(fw::Object* item)
{
    const fw::Value origin = currentOriginOf(item);
    // An unknown origin is stored as (0, 0), so later reads find a value and not a missing key.
    if (origin.isNull()) {
        fw::logf("%s - %@ == NULL", "+[UndoMoveUtils storeOriginAtBeginMoveObject:]", "oldOriginValue");
        storeOriginAtBeginMoveObject(item, fw::Point(0, 0));
        return;
    }
    storeOriginAtBeginMoveObject(item, origin.toPoint());
}

void UndoMoveUtils::storeOriginAtBeginMoveObject(fw::Object* item, fw::Point origin)
{
    // Items that are not GraphicsBaseObjects are ignored without a log.
    if (auto* g = dynamic_cast<GraphicsBaseObject*>(item))
        g->setOriginAtBeginMoveObject(fw::Value(origin));
}

void UndoMoveUtils::removeOriginAtBeginMoveObject(fw::Object* item)
{
    fw::Dictionary* properties = movePropertiesOf(item);
    if (!properties || !properties->containsKey(kOriginAtBegin)) {
        fw::logf("%s - %@ == NULL", "+[UndoMoveUtils removeOriginAtBeginMoveObject:]",
                 "[properties objectForKey:@'originAtBeginMoveObject']");
        return;
    }
    properties->removeObjectForKey(kOriginAtBegin);
}

void UndoMoveUtils::storeRotationAtBeginMoveObject(fw::Object* item)
{
    fw::Dictionary* properties = movePropertiesOf(item);
    if (!properties)
        return;
    const fw::Value rotation = properties->objectForKey("rotation");
    // A missing rotation is logged and kept as 0, so the begin key exists either way.
    if (rotation.isNull()) {
        fw::logf("%s - %@ == NULL", "+[UndoMoveUtils storeRotationAtBeginMoveObject:]", "oldRotationValue");
        properties->setObject(fw::Value(0.0f), kRotationAtBegin);
        return;
    }
    properties->setObject(fw::Value(rotation.toFloat()), kRotationAtBegin);
}

void UndoMoveUtils::removeRotationAtBeginMoveObject(fw::Object* item)
{
    removeBeginKey(item, kRotationAtBegin, "+[UndoMoveUtils removeRotationAtBeginMoveObject:]",
                   "[properties objectForKey:@'rotationAtBeginMoveObject']");
}

void UndoMoveUtils::storeWallUniqueAtBeginMoveGap(fw::Object* gap)
{
    auto* g = dynamic_cast<Gap*>(gap);
    if (!g)
        return;
    // An undocked gap gets an entry as well, which leaves a missing key to mean that nothing was
    // stored.
    g->properties()->setObject(fw::Value(g->isDockedToWall() ? g->wall()->unique() : QString("")), kWallUniqueAtBegin);
    // A second store for the same gap replaces the earlier entry, so the table holds at most one
    // placement per gap.
    beginPlacements()[g] = {fw::WeakRef<Gap>(g), GapPlacement::placementOfGap(g)};
}

GapPlacement* UndoMoveUtils::placementAtBeginMoveGap(fw::Object* gap)
{
    const auto it = beginPlacements().find(gap);
    // Finding the address is not enough: the entry counts only if its weak reference still leads
    // to this same gap. The returned pointer belongs to the table, so a caller that needs it after
    // removal must take its own reference.
    if (it == beginPlacements().end() || it->second.gap.lock().get() != gap)
        return nullptr;
    return it->second.placement.get();
}

void UndoMoveUtils::removeWallUniqueAtBeginMoveGap(fw::Object* gap)
{
    // The table entry goes first and regardless of the property, so it doesn't linger when the key
    // is already missing.
    beginPlacements().erase(gap);
    removeBeginKey(gap, kWallUniqueAtBegin, "+[UndoMoveUtils removeWallUniqueAtBeginMoveGap:]",
                   "[properties objectForKey:@'wallUniqueAtBeginMoveObject']");
}

fw::Point UndoMoveUtils::vectorForSelectable(fw::Object* item)
{
    fw::Dictionary* properties = movePropertiesOf(item);
    const fw::Value begin = properties ? properties->objectForKey(kOriginAtBegin) : fw::Value();
    const fw::Value now = currentOriginOf(item);
    // Both ends are needed. If either is unknown the result is a zero vector, which moves nothing.
    if (begin.isNull() || now.isNull()) {
        fw::logf("%s - %@ : %@", "+[UndoMoveUtils vectorForSelectable:]", "'originAtBeginMoveObject' not defined in",
                 classNameOf(item));
        return fw::Point(0, 0);
    }
    const fw::Point b = begin.toPoint(), c = now.toPoint();
    // Begin minus now, so the vector leads back to the start: begin (100, 50) and now (130, 70)
    // give (-30, -20).
    return fw::Point(b.x - c.x, b.y - c.y);
}

fw::Point UndoMoveUtils::originAtBeginMoveObjectForSelectable(fw::Object* item)
{
    fw::Dictionary* properties = movePropertiesOf(item);
    const fw::Value begin = properties ? properties->objectForKey(kOriginAtBegin) : fw::Value();
    // The fallback (0, 0) can also be a real origin, so only the log tells the two cases apart.
    if (begin.isNull()) {
        fw::logf("%s - %@ : %@", "+[UndoMoveUtils originAtBeginMoveObjectForSelectable:]",
                 "'originAtBeginMoveObject' not defined in", classNameOf(item));
        return fw::Point(0, 0);
    }
    return begin.toPoint();
}

float UndoMoveUtils::rotationAtBeginMoveObjectForSelectable(fw::Object* item)
{
    fw::Dictionary* properties = movePropertiesOf(item);
    const fw::Value begin = properties ? properties->objectForKey(kRotationAtBegin) : fw::Value();
    // As with the origin, a returned 0 may be a real rotation or a missing key.
    if (begin.isNull()) {
        fw::logf("%s - %@ : %@", "+[UndoMoveUtils rotationAtBeginMoveObjectForSelectable:]",
                 "'rotationAtBeginMoveObject' not defined in", classNameOf(item));
        return 0;
    }
    return begin.toFloat();
}

QString UndoMoveUtils::wallUniqueAtBeginMoveObjectForGap(fw::Object* gap)
{
    fw::Dictionary* properties = movePropertiesOf(gap);
    const fw::Value begin = properties ? properties->objectForKey(kWallUniqueAtBegin) : fw::Value();
    if (begin.isNull()) {
        fw::logf("%s - %@ : %@", "+[UndoMoveUtils wallUniqueAtBeginMoveObjectForGap:]",
                 "'wallUniqueAtBeginMoveObject' not defined in", classNameOf(gap));
        return QString();
    }
    const QString unique = begin.toString();
    // A null result is reserved for a missing key, so a stored value that reads back as null is
    // replaced.
    return unique.isNull() ? QString("") : unique;
}

void UndoMoveUtils::applyOrigin(fw::Point origin, fw::Object* item)
{
    // Only nodes and XMLSelectables have their origin written. Other types are skipped silently,
    // so callers can pass mixed arrays.
    if (dynamic_cast<Node*>(item) || dynamic_cast<XMLSelectable*>(item))
        ObjectExt::bcPutPoint(item, origin, "properties.origin");
}

void UndoMoveUtils::applyRotation(float rotation, fw::Object* item)
{
    // The rotation replaces the old value and is not added to it. Unlike applyOrigin, this filters
    // out nothing but null.
    if (item)
        ObjectExt::bcPutFloat(item, rotation, "properties.rotation");
}

void UndoMoveUtils::updateGapsForDraggingDependencies(const fw::Array& items, AccessorDoc& accessor)
{
    // The gaps are looked up from the moved items, and each one is then dragged to its wall.
    // Entries that are not Gaps are passed over.
    const fw::Ref<fw::Array> gaps = fw::Seam<IUndoEditorModel>::get().dependentGaps(items, accessor);
    for (const fw::Value& v : *gaps)
        if (auto* gap = v.as<Gap>())
            gap->dragToWall(accessor.services.get());
}
