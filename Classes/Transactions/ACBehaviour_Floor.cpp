#include "Classes/Transactions/ACBehaviour_Floor.h"

#include "Classes/Transactions/AccessorFloor.h"

AccessorFloor* ACBehaviour_Floor::floorAccessor() const { return static_cast<AccessorFloor*>(accessor); }

Floor* ACBehaviour_Floor::GetFloor() { return floorAccessor()->floor; }


fw::Array* ACBehaviour_Floor::list(FloorList kind, Floor* floor)
{
    AccessorFloor* a = floorAccessor();
    if (!floor || floor != a->floor)
        return storedList(kind, floor);
    switch (kind) {
    case FloorList::Items: return a->newItems.get();
    case FloorList::Walls: return a->newWalls.get();
    case FloorList::Nodes: return a->newNodes.get();
    case FloorList::Ceilings: return a->newCeilings.get();
    case FloorList::CeilingGroups: return a->newCeilingGroups.get();
    case FloorList::Gaps: return a->newGaps.get();
    case FloorList::Furnitures: return a->newFurnitures.get();
    }
    return nullptr;
}

void ACBehaviour_Floor::ResortItemsInFloor(Floor* floor)
{
    if (floor && floor == floorAccessor()->floor)
        ACBehaviour_Lists::ResortItemsInFloor();
    else
        ACBehaviour_Lists::ResortItemsInFloor(floor);
}
