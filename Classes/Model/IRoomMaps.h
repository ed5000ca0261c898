#pragma once
// What walls read of the floor's room maps, which the room code (a higher layer) keeps: the
// ceilings on each side of a wall and the room ids of its two faces. The floor holds the maps
// as plain objects; a map that does not implement these answers nothing.

#include "Platform/Graphics/Geometry.h"

#include <QtCore/QString>

#include <optional>

class AccessorServices;
class Wall;
namespace fw {
class Object;
}

class IWallCeilingSides {
public:
    // Null when the side faces no ceiling.
    virtual QString leftSideCeilingUniqueForWallUnique(const QString& wallUnique) const = 0;
    virtual QString rightSideCeilingUniqueForWallUnique(const QString& wallUnique) const = 0;

protected:
    ~IWallCeilingSides() = default;
};

class IWallRoomIds {
public:
    virtual void addWall(Wall* wall) = 0;
    virtual void removeWall(Wall* wall) = 0;
    // False when the wall has no descriptor; the ids are -1 until the first update, 0 for no room.
    virtual bool wallRoomIds(const QString& wallUnique, int* left, int* right) const = 0;

protected:
    ~IWallRoomIds() = default;
};

// What gaps keep in and read of the floor's room-id map: the room ids of the rooms on the two
// sides of the opening (positive z: the wall's right side).
class IGapRoomIds {
public:
    virtual void addGapUnique(const QString& unique) = 0;
    virtual void removeGapUnique(const QString& unique) = 0;
    virtual void gapWillChangeUniqueFrom(const QString& from, const QString& to) = 0;
    // False when the gap has no descriptor.
    virtual bool gapRoomIds(const QString& unique, int* positiveZ, int* negativeZ) const = 0;

protected:
    ~IGapRoomIds() = default;
};

// What furniture keeps in the floor's room-id map: a descriptor under its unique, which the
// room update fills with the room it stands in.
class IFurnitureRoomIds {
public:
    virtual void addFurnitureUnique(const QString& unique) = 0;
    virtual void removeFurnitureUnique(const QString& unique) = 0;
    // The old unique's descriptor goes, a fresh one comes under the new unique.
    virtual void furnitureWillChangeUniqueFrom(const QString& from, const QString& to) = 0;
    virtual bool hasFurnitureUnique(const QString& unique) const = 0;

protected:
    ~IFurnitureRoomIds() = default;
};

// The side from which a gap lets daylight in (0: none).
class IGapDaylight {
public:
    virtual std::optional<int> daylightDirectionForGapUnique(const QString& gap) const = 0;
    virtual void removeGapUnique(const QString& gap) = 0;

protected:
    ~IGapDaylight() = default;
};

// A room surface around a node whose walls changed drops its derived geometry.
class IRoomSurfaceChange {
public:
    virtual void _handleWNCChange() = 0;

protected:
    ~IRoomSurfaceChange() = default;
};

// What walls read of the room on one of their sides (a ceiling) and of its named room (the
// ceiling group): the room's name for the side material's title, the floor and ceiling
// materials and plane heights that virtual walls take, and the triangle along the wall.
class IWallSideRoom {
public:
    // The named room the side's room belongs to (a ceiling group answers itself).
    virtual fw::Object* ceilingGroupForWalls(AccessorServices* accessor) = 0;
    virtual QString validatedNameForWalls() const = 0;
    virtual QString floorConfigIDForWalls() const = 0;
    virtual QString ceilingConfigIDForWalls() const = 0;
    // The floor or ceiling plane's height at the plan point; NaN without one or for a vertical plane.
    virtual float planeHeightForWalls(bool floorPlane, const fw::Point& at) const = 0;
    // The room's triangle with both corners, with its area and centre; false when there is none.
    virtual bool triangleForWallNodeUniques(const QString& unique1, const QString& unique2, double* area,
                                            fw::Point* centre) = 0;
    // Whether the room's outline holds the plan point (gaps find the side that faces a room);
    // a side without an outline holds none.
    virtual bool roomContainsPointForGaps(const fw::Point&) { return false; }

protected:
    ~IWallSideRoom() = default;
};
