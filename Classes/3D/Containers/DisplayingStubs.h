#pragma once
// A panel level's read-only stand-ins for the items of its storey. The containers build from what
// an item shows (Classes/Model/DisplayedItems.h): on a floor of the building the item answers
// itself; on a panel's level its stand-in answers, with the storey as edited (the heights of
// nodes and wall ends, the floor and ceiling planes of rooms) and the level's stand-ins as its
// neighbours.

#include "Classes/Model/DisplayedItems.h"

#include <QtCore/QString>

class Ceiling;
class IDisplayingLevel;
class IFloor;
class Node;
class Wall;

class IDisplayingStub : public virtual IDisplayedItem {
public:
    // The stub's level, not the item's floor.
    virtual IDisplayingLevel* displayingLevel() const = 0;
};

// What a storey (a floor, or a panel's level) shows of one of its items: the level's stand-in,
// else the item itself; null for null.
IDisplayedNode* DisplayedNodeOn(IFloor* storey, Node* node);
IDisplayedCeiling* DisplayedCeilingOn(IFloor* storey, Ceiling* ceiling);
IDisplayedWall* DisplayedWallOn(IFloor* storey, Wall* wall);
