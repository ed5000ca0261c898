/*
 * Declares the queries through which an action reads the plan, so that the same action code can
 * run against one floor or several. Queries typically come in three forms: without an argument for
 * the behaviour's own floor, with a Floor for that one, and InBuilding for all floors at once. The
 * return type tells the ownership: a raw pointer is a list that belongs to someone else, a Ref is
 * a result the caller holds. SetupBehaviour hands out the object for an accessor and
 * ShutdownBehaviour ends its use.
 */
#pragma once
// Floor-scope behaviour of an accessor: which floor or floors the model queries of an action
// see, and for a floor accessor its staged lists in place of the floor's stored ones.

#include "Platform/Core/Array.h"
#include "Platform/Core/Set.h"

class AccessorDoc;
class Floor;

class IACBehaviour {
public:
    virtual ~IACBehaviour() = default;

    // The plain single-floor lists are the live arrays (the floor's stored one or the staged one).
    virtual fw::Array* GetItems() = 0;
    virtual Floor* GetFloor() = 0;
    // Adding to or removing from this array changes the floor's or the staged list itself, so a
    // loop that does either should walk a copy.
    virtual fw::Array* WallsInFloor() = 0;
    virtual fw::Array* WallsInFloor(Floor* floor) = 0;
    // A set has no order to rely on; code that depends on order has to use the single-floor lists.
    virtual fw::Ref<fw::Set> WallsInBuilding() = 0;
    virtual fw::Array* NodesInFloor() = 0;
    virtual fw::Array* NodesInFloor(Floor* floor) = 0;
    virtual fw::Ref<fw::Set> NodesInBuilding() = 0;
    virtual fw::Array* CeilingsInFloor() = 0;
    virtual fw::Array* CeilingsInFloor(Floor* floor) = 0;
    virtual fw::Ref<fw::Set> CeilingsInBuilding() = 0;
    virtual fw::Array* CeilingGroupsInFloor() = 0;
    virtual fw::Array* CeilingGroupsInFloor(Floor* floor) = 0;
    virtual fw::Ref<fw::Set> CeilingGroupsInBuilding() = 0;
    virtual fw::Array* GapsInFloor() = 0;
    virtual fw::Array* GapsInFloor(Floor* floor) = 0;
    virtual fw::Ref<fw::Set> GapsInBuilding() = 0;
    virtual fw::Array* FurnituresInFloor() = 0;
    virtual fw::Array* FurnituresInFloor(Floor* floor) = 0;
    virtual fw::Ref<fw::Set> FurnituresInBuilding() = 0;
    // Combined and filtered lists are new arrays; all-floor results new sets.
    virtual fw::Ref<fw::Array> CSelectablesInFloor() = 0;
    virtual fw::Ref<fw::Array> CSelectablesInFloor(Floor* floor) = 0;
    virtual fw::Ref<fw::Set> CSelectablesInBuilding() = 0;
    virtual fw::Ref<fw::Array> WNCSelectablesInFloor() = 0;
    virtual fw::Ref<fw::Array> WNCSelectablesInFloor(Floor* floor) = 0;
    virtual fw::Ref<fw::Set> WNCSelectablesInBuilding() = 0;
    virtual fw::Ref<fw::Array> XMLSelectablesInFloor() = 0;
    virtual fw::Ref<fw::Array> XMLSelectablesInFloor(Floor* floor) = 0;
    virtual fw::Ref<fw::Set> XMLSelectablesInBuilding() = 0;
    virtual fw::Ref<fw::Array> FreeWallsInFloor() = 0;
    virtual fw::Ref<fw::Array> FreeWallsInFloor(Floor* floor) = 0;
    virtual fw::Ref<fw::Set> FreeWallsInBuilding() = 0;
    virtual fw::Ref<fw::Array> NonVirtualWallsInFloor() = 0;
    virtual fw::Ref<fw::Array> NonVirtualWallsInFloor(Floor* floor) = 0;
    virtual fw::Ref<fw::Set> NonVirtualWallsInBuilding() = 0;
    virtual fw::Ref<fw::Array> FreeNonVirtualWallsInFloor() = 0;
    virtual fw::Ref<fw::Array> FreeNonVirtualWallsInFloor(Floor* floor) = 0;
    virtual fw::Ref<fw::Set> FreeNonVirtualWallsInBuilding() = 0;
    virtual fw::Ref<fw::Array> StairsInFloor() = 0;
    virtual fw::Ref<fw::Array> StairsInFloor(Floor* floor) = 0;
    virtual fw::Ref<fw::Set> StairsInBuilding() = 0;
    // Stairs by base floor come per floor only; there is no all-floor form.
    virtual fw::Ref<fw::Array> StairsBasedOnFloor() = 0;
    virtual fw::Ref<fw::Array> StairsBasedOnFloor(Floor* floor) = 0;
    virtual fw::Ref<fw::Array> NonStairFurnituresInFloor() = 0;
    virtual fw::Ref<fw::Array> NonStairFurnituresInFloor(Floor* floor) = 0;
    virtual fw::Ref<fw::Set> NonStairFurnituresInBuilding() = 0;
    virtual fw::Ref<fw::Array> RoomStructureFurnituresInFloor() = 0;
    virtual fw::Ref<fw::Array> RoomStructureFurnituresInFloor(Floor* floor) = 0;
    virtual fw::Ref<fw::Set> RoomStructureFurnituresInBuilding() = 0;
    // A raw pointer again: the live list, not a combined copy like the selectables above.
    virtual fw::Array* ItemsInFloor() = 0;
    virtual fw::Array* ItemsInFloor(Floor* floor) = 0;
    virtual fw::Ref<fw::Set> ItemsInBuilding() = 0;
    virtual void ResortItemsInFloor() = 0;
    virtual void ResortItemsInFloor(Floor* floor) = 0;
};

IACBehaviour* SetupBehaviour(int kind, AccessorDoc* accessor);
// Takes the address of the caller's pointer, which lets it clear that pointer along with the
// object; pass the variable that holds the behaviour, not a copy of it.
void ShutdownBehaviour(IACBehaviour** behaviour);
