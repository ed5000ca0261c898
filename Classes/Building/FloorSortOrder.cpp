/*
 * Works out the list of floor uniques for the moment a floor is created, either by inserting the
 * new unique behind a template's or by handing back a list as stored. The factory's two overloads
 * choose the strategy by their arguments and run its initializer; an order made without that holds
 * no list and answers with an empty array.
 */
#include "Classes/Building/FloorSortOrder.h"

#include "Platform/Core/Log.h"

FW_DEFINE_CLASS(FloorSortOrder_Add, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(FloorSortOrder_Keep, fw::Object, fw::NotArchivable)

FloorSortOrder_Add* FloorSortOrder_Add::initWithFloorUniques(const fw::Array& floorUniques, const QString& templateFloorUnique)
{
    // Copied, so later changes to the caller's array do not reach this order; the Keep order
    // shares its array instead.
    _floorUniques = floorUniques.copy();
    _templateFloorUnique = templateFloorUnique;
    return this;
}

FloorSortOrder_Add* FloorSortOrder_Add::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[FloorSortOrder_Add init]", className());
    return this;
}

fw::Ref<fw::Array> FloorSortOrder_Add::getFloorUniques(const QString& uniqueOfNewFloor)
{
    auto result = fw::make<fw::Array>();
    if (uniqueOfNewFloor.isNull())
        fw::logf("%s - %@ == NULL", "-[FloorSortOrder_Add getFloorUniques:]", "pUniqueOfNewFloor");
    if (!_floorUniques)
        return result;
    // The list runs upwards, so behind the template means above it: A, B, C with template B and
    // new floor X gives A, B, X, C.
    for (const fw::Value& v : *_floorUniques) {
        result->addObject(v);
        if (!uniqueOfNewFloor.isNull() && v.toString() == _templateFloorUnique)
            result->addObject(uniqueOfNewFloor);
    }
    return result;
}

FloorSortOrder_Keep* FloorSortOrder_Keep::initWithFloorUniques(const fw::Ref<fw::Array>& floorUniques)
{
    _floorUniques = floorUniques;
    return this;
}

FloorSortOrder_Keep* FloorSortOrder_Keep::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[FloorSortOrder_Keep init]", className());
    return this;
}

fw::Ref<fw::Array> FloorSortOrder_Keep::getFloorUniques(const QString&)
{
    // The stored array itself goes out, so a caller that writes to it changes this order too.
    return _floorUniques ? _floorUniques : fw::make<fw::Array>();
}

fw::Ref<FloorSortOrder_Keep> FloorSortOrderFactory::order(const fw::Ref<fw::Array>& uniques)
{
    auto o = fw::make<FloorSortOrder_Keep>();
    o->initWithFloorUniques(uniques);
    return o;
}

fw::Ref<FloorSortOrder_Add> FloorSortOrderFactory::order(const fw::Array& uniques, const QString& templateFloorUnique)
{
    auto o = fw::make<FloorSortOrder_Add>();
    o->initWithFloorUniques(uniques, templateFloorUnique);
    return o;
}
