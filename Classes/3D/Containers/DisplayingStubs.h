#pragma once
// A panel level's read-only stand-ins for the items of its storey. The containers build from the
// building's items; on a panel's level they read what depends on the storey as edited (the heights
// of nodes and wall ends, the floor and ceiling planes of rooms) from the level's stand-in for the
// item. On a floor of the building the item answers itself.

#include <QtCore/QString>

class Ceiling;
class IDisplayingLevel;
class IFloor;
class Node;
class PlaneDesc;
class Wall;

class IDisplayingStub {
public:
    virtual ~IDisplayingStub() = default;
    // The represented item's unique.
    virtual QString displayedUnique() = 0;
    // The stub's level, not the item's floor.
    virtual IDisplayingLevel* displayingLevel() const = 0;
};

class IDisplayingNodeStub : public virtual IDisplayingStub {
public:
    virtual float height() const = 0;
    virtual float offsetToFloor() const = 0;
};

class IDisplayingCeilingStub : public virtual IDisplayingStub {
public:
    virtual PlaneDesc* floorPlaneDesc() = 0;
    virtual PlaneDesc* ceilingPlaneDesc() = 0;
};

class IDisplayingWallStub : public virtual IDisplayingStub {
public:
    virtual float originHeight() const = 0;
    virtual float destinationHeight() const = 0;
    virtual float originOffsetToFloor() const = 0;
    virtual float destinationOffsetToFloor() const = 0;
};

// What a container reads of an item on a storey (a floor, or a panel's level).
PlaneDesc* DisplayedFloorPlaneDesc(Ceiling* ceiling, IFloor* storey);
PlaneDesc* DisplayedCeilingPlaneDesc(Ceiling* ceiling, IFloor* storey);
float DisplayedNodeHeight(Node* node, IFloor* storey);
float DisplayedNodeOffsetToFloor(Node* node, IFloor* storey);
// One end of a wall: its height, or with offset its offset to the floor.
float DisplayedWallEndHeight(Wall* wall, IFloor* storey, bool atOrigin, bool offset);
