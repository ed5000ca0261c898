#pragma once
// The building's side of the update graph's room and map updaters (installed at the
// composition root).

#include "Classes/Transactions/UpdateGraphSeams.h"

IRoomUpdaters& buildingRoomUpdaters();
