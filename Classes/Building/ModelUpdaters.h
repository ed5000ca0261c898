#pragma once
// The updaters that keep the derived model in step with the plan at the end of an action, beside
// the room work: daylight sides of openings, the rooms stairs stand in and their room ids, base heights, window
// lights, storey stacking and the ground floor's terrain outline. The update graph calls them in
// its fixed order through the model-updater seam.

#include "Platform/Core/Object.h"

class AccessorDoc;
class Furniture;
class Gap;
class IModelUpdaters;
struct QueueContext;

struct GapToDaylightUpdater {
    static void fullChange(AccessorDoc& accessor, QueueContext* queueContext);
    // +1: the gap's south side lies in the room, -1 its north side, 0 no daylight.
    static int daylightDirection(Gap* gap, AccessorDoc& accessor);
};

struct StairToCGUpdater {
    static void fullChange(AccessorDoc& accessor, QueueContext* queueContext);
};

// Room ids of the items: those of the accessor's floor (its room-map pass, once per action),
// then each stair's room on every floor it reaches.
class ItemToCGIDUpdater {
public:
    static void fullChange(AccessorDoc& accessor, QueueContext* queueContext);
    // The room of an item whose container is built before the maps ran: the last ceiling of its
    // floor that holds a corner of its rotated frame, 0 when none.
    static void forecastForFurniture(Furniture* furniture, int* outCGID, AccessorDoc& accessor);

private:
    static void _updateSelectedFloor(AccessorDoc& accessor);
    static void _updateBuilding(AccessorDoc& accessor);
};

struct BaseHeightUpdater {
    static void fullChange(AccessorDoc& accessor, QueueContext* queueContext);
    static void minorChange(AccessorDoc& accessor, QueueContext* queueContext);
};

struct WindowLightUpdater {
    static void fullChange(AccessorDoc& accessor, QueueContext* queueContext);
};

struct StackBuildingUpdater {
    static void fullChange(AccessorDoc& accessor, QueueContext* queueContext);
};

struct TerrainBoundsUpdater {
    static void fullChange(AccessorDoc& accessor, QueueContext* queueContext);
};

IModelUpdaters& buildingModelUpdaters();
