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

// The shape of a stand-in's item as the item answers it, shared by the panels' stand-ins: each
// kind names its item (null once it is gone, then nothing is answered) and answers what its level
// edits (heights, planes); the neighbours named are its level's stand-ins of them.
class DisplayingNodeShape : public virtual IDisplayingStub, public IDisplayedNode {
public:
    fw::Point displayedOrigin() override;
    bool displayedHasIntersectionPath() override;
    ITriangulationSource* displayedTriangulationSource() override;
    void displayedForcedOpacity(NodeForcedOpacityDesc* desc, IAssemblySelectionDelegate* delegate,
                                AccessorServices* accessor) override;

protected:
    virtual Node* shownNode() const = 0;
};

class DisplayingCeilingShape : public virtual IDisplayingStub, public IDisplayedCeiling {
public:
    Triangulation* displayedTriangulation() override;
    bool displayedContainsPoint(fw::Point point) override;
    QString displayedFloorConfigID() override;
    QString displayedCeilingConfigID() override;
    bool displayedFloorPartIsVisible() override;
    bool displayedCeilingPartIsVisible() override;
    int32_t displayedPickId(bool floorSide) override;

protected:
    virtual Ceiling* shownCeiling() const = 0;
};

class DisplayingWallShape : public virtual IDisplayingStub, public IDisplayedWall {
public:
    MLine displayedLeftLine() override;
    MLine displayedRightLine() override;
    MLine displayedOriginLine() override;
    MLine displayedDestinationLine() override;
    MLine displayedLeftLineWithInset() override;
    MLine displayedRightLineWithInset() override;
    fw::Point displayedSideNormal(bool left) override;
    bool displayedIsVirtualWall() override;
    bool displayedIsFreeWall() override;
    fw::Point displayedEndOrigin(bool atOrigin) override;
    // The level's stand-in of the end node, else the node.
    IDisplayedNode* displayedEndNode(bool atOrigin) override;
    // The level's stand-in of the side room; a room the level does not list answers itself.
    IDisplayedCeiling* displayedSideCeiling(bool left, AccessorServices* accessor) override;
    int32_t displayedPickId(bool left) override;
    void displayedForcedOpacity(WallForcedOpacityDesc* desc, IAssemblySelectionDelegate* delegate,
                                AccessorServices* accessor) override;
    bool displayedStripIsVisible(int strip, AccessorServices* accessor) override;

protected:
    virtual Wall* shownWall() const = 0;
};
