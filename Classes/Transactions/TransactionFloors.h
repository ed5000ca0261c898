#pragma once
// What the accessors and their behaviours read of the building and its floors, which stand above
// them (provided by Classes/Building/BuildingServices.cpp): a floor's stored lists (a floor
// accessor stages copies and writes them back into these arrays when it commits), its document,
// building and record, and the building's floors, selected floor, camera and multi-selection
// representations. The absent default logs once and answers nothing.

#include "Platform/Core/Seam.h"

#include <QtCore/QString>

class Building;
class Floor;
class GraphicsLayer;
class IModelDocument;
namespace fw {
class Array;
class Object;
class Value;
}

// The lists of a floor, by kind.
enum class FloorList { Items, Walls, Nodes, Ceilings, CeilingGroups, Gaps, Furnitures };

struct ITransactionFloors {
    virtual ~ITransactionFloors() = default;
    // Null for no floor.
    virtual fw::Array* floorList(Floor* floor, FloorList which) = 0;
    virtual IModelDocument* document(Floor* floor) = 0;
    virtual Building* building(Floor* floor) = 0;
    virtual QString sourceFloorUnique(Floor* floor) = 0;
    // The value's floor; null when it holds none.
    virtual Floor* asFloor(const fw::Value& value) = 0;
    virtual fw::Object* asObject(Floor* floor) = 0;

    virtual fw::Array* floors(Building* building) = 0;
    virtual Floor* selectedFloor(Building* building) = 0;
    virtual void selectFloor(Building* building, Floor* floor) = 0;
    // The building as the graphics layer of its plan objects.
    virtual GraphicsLayer* layer(Building* building) = 0;
    virtual fw::Object* cameraRep(Building* building) = 0;
    virtual void setCameraRep(Building* building, fw::Object* cameraRep) = 0;
    virtual fw::Object* multiSelectionRep(Building* building) = 0;
    static ITransactionFloors& absent();
};
