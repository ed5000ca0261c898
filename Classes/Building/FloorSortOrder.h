#pragma once
// Strategies that order the floors when one is created: above a template floor, or as a
// stored order that already holds the new floor.

#include "Platform/Core/Array.h"

class IFloorSortOrder {
public:
    virtual ~IFloorSortOrder() = default;
    // The floor uniques, lowest floor first, with the new floor placed.
    virtual fw::Ref<fw::Array> getFloorUniques(const QString& uniqueOfNewFloor) = 0;
};

class FloorSortOrder_Add : public fw::Object, public IFloorSortOrder {
    FW_OBJECT(FloorSortOrder_Add, fw::Object)
public:
    FloorSortOrder_Add* initWithFloorUniques(const fw::Array& floorUniques, const QString& templateFloorUnique);
    FloorSortOrder_Add* init();
    fw::Ref<fw::Array> getFloorUniques(const QString& uniqueOfNewFloor) override;

private:
    fw::Ref<fw::Array> _floorUniques;
    QString _templateFloorUnique;
};

class FloorSortOrder_Keep : public fw::Object, public IFloorSortOrder {
    FW_OBJECT(FloorSortOrder_Keep, fw::Object)
public:
    FloorSortOrder_Keep* initWithFloorUniques(const fw::Ref<fw::Array>& floorUniques);
    FloorSortOrder_Keep* init();
    fw::Ref<fw::Array> getFloorUniques(const QString& uniqueOfNewFloor) override;

private:
    fw::Ref<fw::Array> _floorUniques;
};

class FloorSortOrderFactory {
public:
    static fw::Ref<FloorSortOrder_Keep> order(const fw::Ref<fw::Array>& uniques);
    static fw::Ref<FloorSortOrder_Add> order(const fw::Array& uniques, const QString& templateFloorUnique);
};
