#pragma once
// Floor-scope behaviours: every slot of the interface is written once here in terms of two
// questions (which floor is current, which list stands for a floor's kind); the document,
// floor and background behaviours answer them differently.

#include "Classes/Transactions/IACBehaviour.h"
#include "Classes/Transactions/TransactionFloors.h"

#include <functional>

class Building;

class ACBehaviour_Lists : public IACBehaviour {
public:
    explicit ACBehaviour_Lists(AccessorDoc* accessor) : accessor(accessor) {}

    fw::Array* GetItems() override { return ItemsInFloor(); }
    fw::Array* WallsInFloor() override { return list(FloorList::Walls, GetFloor()); }
    fw::Array* WallsInFloor(Floor* floor) override { return list(FloorList::Walls, floor); }
    fw::Ref<fw::Set> WallsInBuilding() override { return inBuilding(FloorList::Walls); }
    fw::Array* NodesInFloor() override { return list(FloorList::Nodes, GetFloor()); }
    fw::Array* NodesInFloor(Floor* floor) override { return list(FloorList::Nodes, floor); }
    fw::Ref<fw::Set> NodesInBuilding() override { return inBuilding(FloorList::Nodes); }
    fw::Array* CeilingsInFloor() override { return list(FloorList::Ceilings, GetFloor()); }
    fw::Array* CeilingsInFloor(Floor* floor) override { return list(FloorList::Ceilings, floor); }
    fw::Ref<fw::Set> CeilingsInBuilding() override { return inBuilding(FloorList::Ceilings); }
    fw::Array* CeilingGroupsInFloor() override { return list(FloorList::CeilingGroups, GetFloor()); }
    fw::Array* CeilingGroupsInFloor(Floor* floor) override { return list(FloorList::CeilingGroups, floor); }
    fw::Ref<fw::Set> CeilingGroupsInBuilding() override { return inBuilding(FloorList::CeilingGroups); }
    fw::Array* GapsInFloor() override { return list(FloorList::Gaps, GetFloor()); }
    fw::Array* GapsInFloor(Floor* floor) override { return list(FloorList::Gaps, floor); }
    fw::Ref<fw::Set> GapsInBuilding() override { return inBuilding(FloorList::Gaps); }
    fw::Array* FurnituresInFloor() override { return list(FloorList::Furnitures, GetFloor()); }
    fw::Array* FurnituresInFloor(Floor* floor) override { return list(FloorList::Furnitures, floor); }
    fw::Ref<fw::Set> FurnituresInBuilding() override { return inBuilding(FloorList::Furnitures); }
    fw::Ref<fw::Array> CSelectablesInFloor() override { return CSelectablesInFloor(GetFloor()); }
    fw::Ref<fw::Array> CSelectablesInFloor(Floor* floor) override;
    fw::Ref<fw::Set> CSelectablesInBuilding() override;
    fw::Ref<fw::Array> WNCSelectablesInFloor() override { return WNCSelectablesInFloor(GetFloor()); }
    fw::Ref<fw::Array> WNCSelectablesInFloor(Floor* floor) override;
    fw::Ref<fw::Set> WNCSelectablesInBuilding() override;
    fw::Ref<fw::Array> XMLSelectablesInFloor() override { return XMLSelectablesInFloor(GetFloor()); }
    fw::Ref<fw::Array> XMLSelectablesInFloor(Floor* floor) override;
    fw::Ref<fw::Set> XMLSelectablesInBuilding() override;
    fw::Ref<fw::Array> FreeWallsInFloor() override { return FreeWallsInFloor(GetFloor()); }
    fw::Ref<fw::Array> FreeWallsInFloor(Floor* floor) override;
    fw::Ref<fw::Set> FreeWallsInBuilding() override;
    fw::Ref<fw::Array> NonVirtualWallsInFloor() override { return NonVirtualWallsInFloor(GetFloor()); }
    fw::Ref<fw::Array> NonVirtualWallsInFloor(Floor* floor) override;
    fw::Ref<fw::Set> NonVirtualWallsInBuilding() override;
    fw::Ref<fw::Array> FreeNonVirtualWallsInFloor() override { return FreeNonVirtualWallsInFloor(GetFloor()); }
    fw::Ref<fw::Array> FreeNonVirtualWallsInFloor(Floor* floor) override;
    fw::Ref<fw::Set> FreeNonVirtualWallsInBuilding() override;
    fw::Ref<fw::Array> StairsInFloor() override { return StairsInFloor(GetFloor()); }
    fw::Ref<fw::Array> StairsInFloor(Floor* floor) override;
    fw::Ref<fw::Set> StairsInBuilding() override;
    fw::Ref<fw::Array> StairsBasedOnFloor() override { return StairsBasedOnFloor(GetFloor()); }
    fw::Ref<fw::Array> StairsBasedOnFloor(Floor* floor) override;
    fw::Ref<fw::Array> NonStairFurnituresInFloor() override { return NonStairFurnituresInFloor(GetFloor()); }
    fw::Ref<fw::Array> NonStairFurnituresInFloor(Floor* floor) override;
    fw::Ref<fw::Set> NonStairFurnituresInBuilding() override;
    fw::Ref<fw::Array> RoomStructureFurnituresInFloor() override { return RoomStructureFurnituresInFloor(GetFloor()); }
    fw::Ref<fw::Array> RoomStructureFurnituresInFloor(Floor* floor) override;
    fw::Ref<fw::Set> RoomStructureFurnituresInBuilding() override;
    fw::Array* ItemsInFloor() override { return list(FloorList::Items, GetFloor()); }
    fw::Array* ItemsInFloor(Floor* floor) override { return list(FloorList::Items, floor); }
    fw::Ref<fw::Set> ItemsInBuilding() override { return inBuilding(FloorList::Items); }
    // Sorts the current floor's list by the items' levels. A list resorted before and unchanged
    // since works out only the levels of items noted as written since then (and of those whose
    // level reads more than their own data), and compares only their neighbours; where those are
    // out of order, it takes them out and merges them back into the rest, which stands in order.
    void ResortItemsInFloor() override;
    void ResortItemsInFloor(Floor* floor) override;
    // The levels the last resort (on this thread) worked out; for tests and benches.
    static size_t levelsWorkedOutByLastResort();
    // The places of the list the last resort (on this thread) wrote: none for a list left as it
    // stood, the whole list for a sort, the stretch between the moved items' old and new places
    // for a merge; for tests and benches.
    static size_t placesWrittenByLastResort();
    // Every resort that finds the list out of order sorts all of it, the way before it merged
    // (the bench's baseline).
    static bool& sortsWholeList();
    // The lists whose levels the calling thread remembers; for tests.
    static size_t levelsMemoCount();

    AccessorDoc* accessor;  // the owner (not owned)

protected:
    // The list that stands for the floor's kind: the floor's stored list, or a staged one.
    virtual fw::Array* list(FloorList kind, Floor* floor);
    // The floors the filtered all-floor operations walk.
    virtual fw::Array* floorsForFilteredQueries();
    virtual bool nodesBeforeWalls() const { return false; }
    fw::Array* floors();
    static fw::Array* storedList(FloorList kind, Floor* floor);
    // Seeds a set with the current floor's answer, then adds every other floor's.
    fw::Ref<fw::Set> overFloors(fw::Array* floors, const std::function<void(Floor*, fw::Set&)>& add);
    fw::Ref<fw::Set> inBuilding(FloorList kind);
    // Filtered per-floor answers over the floors (those of floorsForFilteredQueries when none are given).
    fw::Ref<fw::Set> filteredInBuilding(const std::function<fw::Ref<fw::Array>(Floor*)>& perFloor,
                                        fw::Array* floorList = nullptr);
    // False when the levels worked out leave the list in order (as the sort compares them).
    bool recomputeSortLevels(fw::Array* items);
};

class ACBehaviour_Doc : public ACBehaviour_Lists {
public:
    using ACBehaviour_Lists::ACBehaviour_Lists;
    Floor* GetFloor() override;

protected:
    fw::Array* floorsForFilteredQueries() override;
};

// Sorts a live item list in place by the items' drawing levels.
void SortItemsByLevel(fw::Array* items);
