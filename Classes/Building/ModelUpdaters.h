#pragma once
// The updaters that keep the derived model in step with the plan at the end of an action, beside
// the room work: daylight sides of openings, the rooms stairs stand in, base heights, window
// lights, storey stacking and the ground floor's terrain outline. The update graph calls them in
// its fixed order through the model-updater seam.

#include "Platform/Core/Object.h"

class AccessorDoc;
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
