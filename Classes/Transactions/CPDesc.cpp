/*
 * Captures a plan item as plain data that can outlive it, and edits that data before an item is
 * made from it. The class, flags, uniques, properties and bounds are read from the item once; from
 * then on the description changes independently of it. Moving a description shifts its origin
 * property and its bounds together, because the clipboard computes the next paste position from
 * the bounds. The factory at the end lets other layers obtain descriptions through an interface.
 */
#include "Classes/Transactions/CPDesc.h"

#include "Classes/Transactions/CopyPasteManagerSeams.h"

#include "Classes/Model/ModelSeams.h"
#include "Classes/Model/Selectable.h"

#include "Platform/Core/Log.h"

#include <algorithm>

FW_DEFINE_CLASS(CPDesc, fw::Object, fw::NotArchivable)

const char* const CPDesc::TransientDragKeys[4] = {"originAtBeginMoveObject", "rotationAtBeginMoveObject",
                                                  "wallUniqueAtBeginMoveObject", "influencedGapPositions"};

CPDesc* CPDesc::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[CPDesc init]", className());
    return this;
}

// Without an item the description keeps its defaults: no class, empty dictionaries and both
// selectable flags false, so closeBoundsOfCPDescs passes over it. The source floor is still
// recorded.
CPDesc* CPDesc::initWithSelectable(Selectable* item, Floor* floor)
{
    if (item) {
        _classType = &item->objectClass();
        _isWNCSelectable = item->isWNCSelectable();
        _isXMLSelectable = item->isXMLSelectable();
        _unique = item->unique();
        _floorUnique = item->floorUnique();
        // Nested collections are copied too, so that a later edit of the item cannot change what
        // an undo step or the clipboard holds.
        if (fw::Dictionary* properties = item->properties())
            _properties = properties->deepCopy();
        // The keys are removed from the copy, so a drag in progress still finds them on the item.
        for (const char* key : TransientDragKeys)
            _properties->removeObjectForKey(QString::fromLatin1(key));
        _closeBounds = item->closeBounds();
    }
    // Kept apart from _floorUnique: retargeting to another floor changes that one, while this one
    // goes on naming the floor given at creation.
    _sourceFloorUnique = floor ? fw::Seam<IPlanFloors>::get().floorUnique(floor) : QString();
    return this;
}

CPDesc* CPDesc::initWithTemplate(const CPDesc* other)
{
    if (!other)
        return this;
    _classType = other->_classType;
    _isWNCSelectable = other->_isWNCSelectable;
    _isXMLSelectable = other->_isXMLSelectable;
    _unique = other->_unique;
    _floorUnique = other->_floorUnique;
    _sourceFloorUnique = other->_sourceFloorUnique;
    // Both dictionaries must be copied in depth, since pasting edits them in place: a translation
    // rewrites "origin" and pasteSingleWall rewrites the node links. The class pointer can simply
    // be shared.
    _properties = other->_properties->deepCopy();
    _customInfo = other->_customInfo->deepCopy();
    _closeBounds = other->_closeBounds;
    return this;
}

fw::Ref<CPDesc> CPDesc::cpdescWithSelectable(Selectable* item, Floor* floor)
{
    auto d = fw::make<CPDesc>();
    d->initWithSelectable(item, floor);
    return d;
}

fw::Ref<CPDesc> CPDesc::cpdescWithTemplate(const CPDesc* other)
{
    auto d = fw::make<CPDesc>();
    d->initWithTemplate(other);
    return d;
}

QString CPDesc::srcClassName() const { return _classType ? _classType->name() : QString(); }

bool CPDesc::srcIsKindOfClass(const fw::Class& cls) const { return _classType && _classType->isSubclassOfClass(cls); }

void CPDesc::translateAboutVector(fw::Point vector)
{
    const fw::Value origin = _properties->objectForKey("origin");
    if (origin.isNull()) {
        fw::logf("%s - %@ : %@, %@", "-[CPDesc translateAboutVector:]", "no 'origin' defined", srcClassName(), _unique);
    } else {
        const fw::Point p = origin.toPoint();
        _properties->setObject(fw::Point(p.x + vector.x, p.y + vector.y), "origin");
    }
    _closeBounds.origin.x += vector.x;
    _closeBounds.origin.y += vector.y;
}

void CPDesc::moveFloorUniqueToHigherFloor(Building* building)
{
    const QString unique = fw::Seam<ICPBuilding>::get().overlyingFloorUnique(building, _floorUnique);
    // A null string means there is no floor above. The test is isNull and not isEmpty, so an empty
    // but non-null string would be stored.
    if (!unique.isNull())
        _floorUnique = unique;
}

void CPDesc::moveFloorUniqueToLowerFloor(Building* building)
{
    const QString unique = fw::Seam<ICPBuilding>::get().underlyingFloorUnique(building, _floorUnique);
    if (!unique.isNull())
        _floorUnique = unique;
}

fw::Rect CPDesc::closeBoundsOfCPDescs(const fw::Array& descs, bool wncOnly)
{
    // Tells whether a description has counted yet. Starting from the zeros alone would pull the
    // point (0, 0) into the union of items that lie far from it.
    bool any = false;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const fw::Value& v : descs) {
        const CPDesc* d = v.as<CPDesc>();
        if (!d || !(d->_isWNCSelectable || (!wncOnly && d->_isXMLSelectable)))
            continue;
        const fw::Rect& r = d->_closeBounds;
        // Empty bounds count too (a node's point), unlike a plain rectangle union.
        minX = any ? std::min(minX, r.origin.x) : r.origin.x;
        minY = any ? std::min(minY, r.origin.y) : r.origin.y;
        maxX = any ? std::max(maxX, r.origin.x + r.size.width) : r.origin.x + r.size.width;
        maxY = any ? std::max(maxY, r.origin.y + r.size.height) : r.origin.y + r.size.height;
        any = true;
    }
    // Bounds at (0, 0) of size 10 by 5 together with a node's point at (20, -3) give minimum (0,
    // -3) and maximum (20, 5), so the result is (0, -3) of size 20 by 8.
    return any ? fw::Rect(minX, minY, maxX - minX, maxY - minY) : fw::Rect();
}

void CPDesc::translateCPDescs(const fw::Array& descs, fw::Point vector)
{
    for (const fw::Value& v : descs)
        if (CPDesc* d = v.as<CPDesc>())
            d->translateAboutVector(vector);
}

QString CPDesc::description() const
{
    return fw::format("<CPDesc %@ %@ on %@>", srcClassName(), _unique, _floorUnique);
}

namespace {
struct TransactionsCPDescFactory final : ICPDescFactory {
    fw::Ref<fw::Object> cpdescWithSelectable(Selectable* item, Floor* floor) override
    {
        return CPDesc::cpdescWithSelectable(item, floor);
    }
};
}  // namespace

ICPDescFactory& transactionsCPDescFactory()
{
    // Built on the first call and alive until the program ends, so the address installed in the
    // seam stays valid.
    static TransactionsCPDescFactory factory;
    return factory;
}
