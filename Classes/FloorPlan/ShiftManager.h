#pragma once
// Moving the selection to the storey above (mode 1) or below (mode 2): the items are deleted on
// their floor and made again from their descriptions on the neighbour floor, as one undo step.

#include "Classes/FloorPlan/PendingManagers.h"

class Floor;

class ShiftManager : public PendingManager {
    FW_OBJECT(ShiftManager, PendingManager)
public:
    enum ShiftMode : int { ToHigherFloor = 1, ToLowerFloor = 2 };

    // The view can copy the selection and every staged item's floor has a floor above (below).
    bool canMoveToHigherFloor(AccessorDoc& accessor);
    bool canMoveToLowerFloor(AccessorDoc& accessor);
    virtual bool canMoveItems(const fw::Array& items, int shiftMode, AccessorDoc& accessor);
    // Moves the items and registers the undo step; answers the new items, or null when nothing
    // moved. A document or a floor accessor will do: each floor's part runs under its own.
    virtual fw::Ref<fw::Array> moveItems(const fw::Array& items, int shiftMode, AccessorDoc& accessor);

    // Retarget descriptions or identifiers to the neighbour floor (kept where there is none);
    // false for another mode.
    static bool moveCPDescs(const fw::Array& cpdescs, int shiftMode, AccessorDoc& accessor);
    static bool moveIdentifiers(const fw::Array& identifiers, int shiftMode, AccessorDoc& accessor);

private:
    static Floor* neighbourFloor(Floor* floor, int shiftMode);
    static Floor* destinationFloor(const fw::Array& cpdescs, int shiftMode, AccessorDoc& accessor);
    // Each floor's items under the live floor accessor when it is that floor's, else under their own.
    static void deleteFloorByFloor(const fw::Array& items, AccessorFloor* live);
};
