#pragma once
// What walls and nodes read of their floor and building, which stand above them (provided by
// Classes/Building/BuildingServices.cpp): the floor's document and wall-to-ceiling map, the
// docking node, a ceiling by unique, the building's wall defaults and exterior opacity; and what
// they ask of them: the drag of the selection's dependants, the undoable write of the outer
// material, and a node's deletion once its walls are gone. The absent default logs once and
// answers nothing.

#include "Platform/Core/Seam.h"
#include "Platform/Graphics/Geometry.h"

#include <QtCore/QString>

class AccessorServices;
class Building;
class Floor;
class IModelDocument;
class Node;
namespace fw {
class Object;
class Value;
}

struct IWNCFloors {
    virtual ~IWNCFloors() = default;
    // Null for no floor, or a floor without a document.
    virtual IModelDocument* modelDocument(Floor* floor) = 0;
    // The floor's wall-to-ceiling map (null until the room code made it).
    virtual fw::Object* wallToCeilingMap(Floor* floor) = 0;
    virtual fw::Object* dockingNode(Floor* floor) = 0;
    virtual fw::Object* ceilingForUnique(Floor* floor, const QString& unique, AccessorServices& accessor) = 0;
    virtual bool isCeiling(fw::Object* item) = 0;
    virtual void dragSelectionDependentObjectsAbout(Floor* floor, fw::Point vector, AccessorServices& accessor) = 0;

    virtual float extWallForcedOpacity(Building* building, AccessorServices& accessor) = 0;
    virtual QString brickConfigID(Building* building) = 0;
    virtual QString brickStubConfigID(Building* building) = 0;
    virtual float defaultWallWidth(Building* building) = 0;
    virtual QString defaultWallTextureConfigID(Building* building) = 0;
    // The building's outer wall material, written as one undo step.
    virtual void setBrickTextureWithUndo(Building* building, const fw::Value& configID, AccessorServices& accessor,
                                         bool force) = 0;
    // Under a floor accessor only.
    virtual void deleteNode(Node* node, AccessorServices& accessor) = 0;
    static IWNCFloors& absent();
};
