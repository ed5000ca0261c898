#pragma once
// The one instance of every document updater, made on first use and kept for the process.
// The updaters whose work lives in higher layers reach it through the updater seams.

#include "Classes/Transactions/UpdateMap.h"

class IMapUpdater;

class UpdateFacade {
public:
    static IMapUpdater* applyItemsUpdater();
    static IMapUpdater* applySelectionUpdater();
    static IMapUpdater* sortLevelUpdater();
    static IMapUpdater* roomUpdater();
    static IMapUpdater* cToCGUpdater();
    static IMapUpdater* wallToCeilingUpdater();
    static IMapUpdater* itemToCGIDUpdater();
    static IMapUpdater* standardLightUpdater();
    static IMapUpdater* gapToDaylightUpdater();
    static IMapUpdater* stairToCGUpdater();
    static IMapUpdater* meshPIDUpdater();
    static IMapUpdater* stackBuildingUpdater();
    static IMapUpdater* wallMsgsUpdater();
    static IMapUpdater* terrainBoundsUpdater();
    static IMapUpdater* optimalFloorViewSizeUpdater();
    static IMapUpdater* baseHeightUpdater();
    static IMapUpdater* windowLightUpdater();
    static IMapUpdater* cursorUpdater();
    static IMapUpdater* fieldsViewUpdater();
    static IMapUpdater* updaterForNode(UpdateMap::NodeId node);
};
