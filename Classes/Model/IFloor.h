#pragma once
// What the scene containers read of a storey: its place and heights in the stack, its panels,
// its neighbours, its rooms and room maps. A Floor answers it for the building; the panel
// editors' levels answer it for the storey as edited, so that the same containers build their
// private copy of the building with the edited heights.

#include <QtCore/QString>

class AccessorDoc;
struct FloorRefs;
namespace fw {
class Object;
}

class IFloor {
public:
    virtual ~IFloor() = default;
    virtual QString unique() const = 0;
    // The unique of the building's floor the level stands for (the floor's own for a floor).
    virtual QString sourceFloorUnique() const = 0;
    virtual float stackHeightStart() const = 0;
    virtual float stackHeightSize() const = 0;
    virtual float ceilingPanelThickness() const = 0;
    virtual bool hasFloorPanel() const = 0;
    virtual bool hasCeilingPanel() const = 0;
    virtual bool isGroundFloor() const = 0;
    virtual bool isHighestFloor() const = 0;
    virtual IFloor* overlyingLevel() const = 0;
    virtual IFloor* underlyingLevel() const = 0;
    virtual quint64 indexInBuilding() const = 0;
    virtual fw::Object* getCeilingForUnique(const QString& unique, AccessorDoc& accessor) = 0;
    // The room maps of the storey.
    virtual FloorRefs& floorRefs() = 0;
};
