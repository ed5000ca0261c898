#pragma once
// The building's map of stairs to their rooms (ItemToCGIDMap_Building), as a stair registers
// with it: the map lives with the building, a stair only names itself. Provided by the building;
// the absent default logs once.

#include "Platform/Core/Seam.h"

#include <QtCore/QString>

class Building;
class Furniture;

struct IItemToCGIDMap_Building {
    virtual ~IItemToCGIDMap_Building() = default;
    // A new descriptor under the item's unique unless one exists (kept).
    virtual void addStair(Furniture* item) = 0;
    virtual void removeStair(Furniture* item) = 0;
    // The old unique's descriptor goes, a fresh one comes under the new unique.
    virtual void stairWillChangeUniqueFrom(const QString& from, const QString& to) = 0;
};

struct IStairRoomMaps {
    virtual ~IStairRoomMaps() = default;
    // The building's stair map; null without one.
    virtual IItemToCGIDMap_Building* itemToCGIDMap(Building* building) = 0;
    static IStairRoomMaps& absent();
};
