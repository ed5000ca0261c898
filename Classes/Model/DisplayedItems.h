#pragma once
// What the scene containers read of a wall, a junction, a room, an opening, a piece of furniture
// and a stair, so that they build alike from the building's items and from a panel level's
// read-only stand-ins of them. An item answers for itself on its own floor; a stand-in answers its
// item's shape on its level's storey, with the level's stand-ins as its neighbours.

#include "Classes/Base/MLine.h"
#include "Platform/Graphics/Geometry.h"

#include <QtCore/QString>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

class AccessorServices;
class Ceiling;
class Furniture;
class Gap;
class IFloor;
class ITriangulationSource;
class Node;
class PlaneDesc;
class Stair;
class Triangulation;
class Wall;
class XMLSelectable;
struct NodeForcedOpacityDesc;
struct WallForcedOpacityDesc;

namespace fw {
class Object;
}

// What of a panel editor's copy of the building belongs to the editor's selection (the editors'
// controllers answer it; the stand-ins ask it for their forced opacities).
class IAssemblySelectionDelegate {
public:
    virtual ~IAssemblySelectionDelegate() = default;
    virtual QString selectedFloorUnique() = 0;
    virtual bool wallsLeftSideIsPartOfSelection(Wall* stub) = 0;
    virtual bool wallsRightSideIsPartOfSelection(Wall* stub) = 0;
    virtual bool wallsTopSideIsPartOfSelection(Wall* stub) = 0;
    virtual bool wallsBottomSideIsPartOfSelection(Wall* stub) = 0;
    virtual bool wallsOriginSideIsPartOfSelection(Wall* stub) = 0;
    virtual bool wallsDestinationSideIsPartOfSelection(Wall* stub) = 0;
    virtual bool nodeIsPartOfSelection(Node* stub) = 0;
    virtual bool ceilingIsPartOfSelection(Ceiling* stub) = 0;
    virtual bool gapIsPartOfSelection(Gap* stub) = 0;
    virtual bool stairIsPartOfSelection(Stair* stub) = 0;
    virtual bool furnitureIsPartOfSelection(Furniture* stub) = 0;
};

class IDisplayedItem {
public:
    virtual ~IDisplayedItem() = default;
    // What a container holds and a pick answers: the item itself or its stand-in.
    virtual fw::Object* displayedObject() = 0;
    // The represented item's unique, and the unique of the storey it is shown on.
    virtual QString displayedUnique() = 0;
    virtual QString displayedFloorUnique() = 0;
};

class IDisplayedNode : public virtual IDisplayedItem {
public:
    virtual fw::Point displayedOrigin() = 0;
    virtual float displayedHeight() = 0;
    virtual float displayedOffsetToFloor() = 0;
    virtual bool displayedHasIntersectionPath() = 0;
    // The junction's polygon as the triangulator reads it.
    virtual ITriangulationSource* displayedTriangulationSource() = 0;
    // The building's items ignore the delegate (null in the building's scene).
    virtual void displayedForcedOpacity(NodeForcedOpacityDesc* desc, IAssemblySelectionDelegate* delegate,
                                        AccessorServices* accessor) = 0;
};

class IDisplayedCeiling : public virtual IDisplayedItem {
public:
    virtual PlaneDesc* displayedFloorPlane() = 0;
    virtual PlaneDesc* displayedCeilingPlane() = 0;
    virtual Triangulation* displayedTriangulation() = 0;
    virtual bool displayedContainsPoint(fw::Point point) = 0;
    virtual QString displayedFloorConfigID() = 0;
    virtual QString displayedCeilingConfigID() = 0;
    virtual bool displayedFloorPartIsVisible() = 0;
    virtual bool displayedCeilingPartIsVisible() = 0;
    // The pick id of the ceiling surface, or with floorSide of the floor surface.
    virtual int32_t displayedPickId(bool floorSide) = 0;
};

class IDisplayedWall : public virtual IDisplayedItem {
public:
    virtual MLine displayedLeftLine() = 0;
    virtual MLine displayedRightLine() = 0;
    virtual MLine displayedOriginLine() = 0;
    virtual MLine displayedDestinationLine() = 0;
    virtual MLine displayedLeftLineWithInset() = 0;
    virtual MLine displayedRightLineWithInset() = 0;
    virtual fw::Point displayedSideNormal(bool left) = 0;
    virtual bool displayedIsVirtualWall() = 0;
    virtual bool displayedIsFreeWall() = 0;
    // One end: its height, or with offset its offset to the floor.
    virtual float displayedEndHeight(bool atOrigin, bool offset) = 0;
    virtual fw::Point displayedEndOrigin(bool atOrigin) = 0;
    virtual IDisplayedNode* displayedEndNode(bool atOrigin) = 0;
    // The room on one side, null without one.
    virtual IDisplayedCeiling* displayedSideCeiling(bool left, AccessorServices* accessor) = 0;
    virtual int32_t displayedPickId(bool left) = 0;
    virtual void displayedForcedOpacity(WallForcedOpacityDesc* desc, IAssemblySelectionDelegate* delegate,
                                        AccessorServices* accessor) = 0;
    // A virtual wall's four strips (upper left, upper right, lower left, lower right); none for
    // other walls.
    virtual bool displayedStripIsVisible(int strip, AccessorServices* accessor)
    {
        (void)strip;
        (void)accessor;
        return false;
    }
};

// What the template scene reads of a door, a window or a piece of furniture: the item whose model,
// properties and materials are instanced, the storey it stands on and its placement there.
class IDisplayedTemplateItem : public virtual IDisplayedItem {
public:
    virtual XMLSelectable* displayedTemplateItem() = 0;
    virtual IFloor* displayedStorey() = 0;
    virtual std::array<float, 16> displayedTransform() = 0;
};

// What the stair scene reads of a stair besides: the storeys its flights stand on, lowest first
// (its own first), and the openings' pairs of storeys (each flight's storey and the one above it,
// null on top), counted among the storeys of the building or of the panel's levels.
class IDisplayedStair : public virtual IDisplayedTemplateItem {
public:
    virtual Stair* displayedStair() = 0;
    virtual std::vector<IFloor*> displayedFloorsForStairModels() = 0;
    virtual std::vector<std::pair<IFloor*, IFloor*>> displayedFloorPairsForStairPanels() = 0;
    // The steps of the flight on one of those storeys.
    virtual int displayedStairCount(IFloor* storey) = 0;
};
