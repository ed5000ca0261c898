#pragma once
// The building's side of the update graph's room and map updaters (installed at the
// composition root).

#include "Classes/Transactions/UpdateGraphSeams.h"
#include "Classes/Transactions/UpdateMap.h"

class AccessorDoc;

IRoomUpdaters& buildingRoomUpdaters();

// Whether an earlier map updater of this action's run rebuilt the floor's maps already (they
// are rebuilt in one pass, so the later map updaters skip it).
bool roomMapsDoneEarlierInRun(AccessorDoc& accessor, UpdateMap::NodeId self);
