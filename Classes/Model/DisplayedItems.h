#pragma once
// What the scene containers read of a wall, a junction and a room, so that they build alike from
// the building's items and from a panel level's read-only stand-ins of them. An item answers for
// itself on its own floor; a stand-in answers its item's shape on its level's storey, with the
// level's stand-ins as its neighbours.

#include "Classes/Base/MLine.h"
#include "Platform/Graphics/Geometry.h"

#include <QtCore/QString>

#include <cstdint>

class AccessorServices;
class ITriangulationSource;
class PlaneDesc;
class Triangulation;
struct NodeForcedOpacityDesc;
struct WallForcedOpacityDesc;

namespace fw {
class Object;
}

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
    virtual void displayedForcedOpacity(NodeForcedOpacityDesc* desc, AccessorServices* accessor) = 0;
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
    virtual void displayedForcedOpacity(WallForcedOpacityDesc* desc, AccessorServices* accessor) = 0;
    // A virtual wall's four strips (upper left, upper right, lower left, lower right); none for
    // other walls.
    virtual bool displayedStripIsVisible(int strip, AccessorServices* accessor)
    {
        (void)strip;
        (void)accessor;
        return false;
    }
};
