#include "Classes/Building/GraphRoomUpdaters.h"

#include "Classes/Building/ModelUpdaters.h"
#include "Classes/Building/RoomUpdater.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/IACBehaviour.h"
#include "Classes/Transactions/QueueContext.h"

#include "Platform/Core/Log.h"

// The maps are rebuilt in one pass (ceilings to groups, walls to ceilings, items to room ids,
// default bulbs): the room updater ends with it, and otherwise the first map updater that runs
// in an action does it for the later ones.
bool roomMapsDoneEarlierInRun(AccessorDoc& accessor, UpdateMap::NodeId self)
{
    if (!accessor.updateMap)
        return false;
    for (UpdateMap::NodeId earlier : UpdateMap::runOrder()) {
        if (earlier == self)
            return false;
        const bool mapPass = earlier == UpdateMap::room || earlier == UpdateMap::cToCG ||
                             earlier == UpdateMap::wallToCeiling || earlier == UpdateMap::itemToCGID;
        if (mapPass && accessor.updateMap->node(earlier).state == Update::Executed &&
            accessor.updateMap->node(earlier).updater)
            return true;
    }
    return false;
}

namespace {
void rebuildMapsOnce(AccessorDoc& accessor, UpdateMap::NodeId self)
{
    if (IsAccessorFloor(&accessor) && !roomMapsDoneEarlierInRun(accessor, self))
        RoomUpdater::updateMaps(static_cast<AccessorFloor&>(accessor));
}

// Rooms that change may change which side of every gap gets daylight.
void queueDaylightGaps(AccessorDoc& accessor, QueueContext* queueContext)
{
    if (!queueContext)
        return;
    if (fw::Array* gaps = accessor.behaviour ? accessor.behaviour->GapsInFloor() : nullptr) {
        if (!queueContext->daylightGaps)
            queueContext->daylightGaps = fw::make<fw::Set>();
        for (const fw::Value& gap : *gaps)
            queueContext->daylightGaps->addObject(gap);
    } else {
        fw::logf("%s - %@ == NULL", "AddDaylightUpdates", "fpGaps");
    }
}

struct BuildingRoomUpdaters final : IRoomUpdaters {
    void rebuildRooms(AccessorDoc& accessor, QueueContext* queueContext) override
    {
        if (!IsAccessorFloor(&accessor))
            return;
        queueDaylightGaps(accessor, queueContext);
        RoomUpdater::updateRooms(static_cast<AccessorFloor&>(accessor));
    }
    void mapCeilingsToGroups(AccessorDoc& a, QueueContext*) override { rebuildMapsOnce(a, UpdateMap::cToCG); }
    // A minor run that ends an edit leaves the rooms only while the walls still bound the same
    // ones: moving a node can change them where it stands on another wall's line.
    void mapWallsToCeilings(AccessorDoc& a, QueueContext* q, bool full) override
    {
        if (full)
            rebuildMapsOnce(a, UpdateMap::wallToCeiling);
        else if (IsAccessorFloor(&a) && RoomUpdater::keepRooms(static_cast<AccessorFloor&>(a)))
            queueDaylightGaps(a, q);
        else if (IsAccessorFloor(&a))
            RoomUpdater::keepWallSides(static_cast<AccessorFloor&>(a));
    }
    void mapItemsToRooms(AccessorDoc& a, QueueContext* q) override { ItemToCGIDUpdater::fullChange(a, q); }
    void rebuildDefaultLights(AccessorDoc& a, QueueContext*) override { rebuildMapsOnce(a, UpdateMap::standardLight); }
};
}  // namespace

IRoomUpdaters& buildingRoomUpdaters()
{
    static BuildingRoomUpdaters updaters;
    return updaters;
}
