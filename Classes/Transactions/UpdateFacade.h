#pragma once
// The one instance of every document updater, made on first use and kept for the process.
// Updaters that are not built yet answer null: their node is invalidated and propagates like
// every other, and is marked executed without a call.

#include "Classes/Transactions/UpdateMap.h"

class IMapUpdater;

class UpdateFacade {
public:
    static IMapUpdater* applyItemsUpdater();
    static IMapUpdater* applySelectionUpdater();
    static IMapUpdater* sortLevelUpdater();
    static IMapUpdater* updaterForNode(UpdateMap::NodeId node);
};
