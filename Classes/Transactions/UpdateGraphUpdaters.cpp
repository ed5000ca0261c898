/*
 * Builds the updaters that do their work through the seams, finds the updater for a graph node,
 * and converts a map for background use. A GraphUpdater here combines a name, a lambda that calls
 * a seam and, where given, a flag for work in minor runs and a pending flag to raise when such a
 * run did not do the work. Each lambda fetches its seam when it runs, not when the updater is
 * made. ConvertUpdaterBG depends on the facade functions returning the same pointer at every call.
 */
#include "Classes/Transactions/UpdateGraphUpdaters.h"

#include "Classes/Transactions/UpdateFacade.h"
#include "Classes/Transactions/UpdateGraphSeams.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"

#include <typeinfo>

void GraphUpdater::minorChange(AccessorDoc& accessor, QueueContext* queueContext)
{
    // If minorWorks_ is false, the && stops before work_ is called and done is false. Otherwise
    // work_ runs with full = false and its answer decides.
    const bool done = minorWorks_ && work_(accessor, queueContext, false);
    // pending_ points to a bool member of PendingMinorChanges, so this one line serves every
    // updater: for the room updater it sets roomStructure. The flag is only raised here, never
    // cleared. An updater without a pending_ leaves no record of a minor run that did nothing.
    if (!done && pending_)
        GetPendingMinorChanges().*pending_ = true;
}

namespace {
IRoomUpdaters& roomWork() { return fw::Seam<IRoomUpdaters>::get(); }
IModelUpdaters& modelWork() { return fw::Seam<IModelUpdaters>::get(); }
IViewUpdaters& viewWork() { return fw::Seam<IViewUpdaters>::get(); }

// Updaters are process-wide and never released, like the graph's other updaters.
IMapUpdater* keep(GraphUpdater* u) { return u; }
}  // namespace

// Full runs only; a minor run leaves the room structure for the next full run.
IMapUpdater* UpdateFacade::roomUpdater()
{
    // The comma expression calls the void method and then yields true, the form nearly all lambdas
    // here use. The mode is unnamed because a minor run never gets as far as this lambda.
    static IMapUpdater* u = keep(new GraphUpdater(
        "rebuild rooms", [](AccessorDoc& a, QueueContext* q, bool) { return roomWork().rebuildRooms(a, q), true; },
        false, &PendingMinorChanges::roomStructure));
    return u;
}

IMapUpdater* UpdateFacade::cToCGUpdater()
{
    static IMapUpdater* u = keep(new GraphUpdater("map ceilings to ceiling groups", [](AccessorDoc& a, QueueContext* q, bool) {
        return roomWork().mapCeilingsToGroups(a, q), true;
    }));
    return u;
}

IMapUpdater* UpdateFacade::wallToCeilingUpdater()
{
    // The last argument lets minor runs do the work, and full is passed on so the seam can tell
    // the modes apart. As the lambda answers true in both, there is nothing to record as pending.
    static IMapUpdater* u = keep(new GraphUpdater(
        "map walls to ceilings",
        [](AccessorDoc& a, QueueContext* q, bool full) { return roomWork().mapWallsToCeilings(a, q, full), true; }, true));
    return u;
}

IMapUpdater* UpdateFacade::itemToCGIDUpdater()
{
    // Minor runs skip this lambda and set itemToCGID instead.
    static IMapUpdater* u = keep(new GraphUpdater(
        "map items to cgids", [](AccessorDoc& a, QueueContext* q, bool) { return roomWork().mapItemsToRooms(a, q), true; },
        false, &PendingMinorChanges::itemToCGID));
    return u;
}

IMapUpdater* UpdateFacade::standardLightUpdater()
{
    static IMapUpdater* u = keep(new GraphUpdater("rebuild standard lights", [](AccessorDoc& a, QueueContext* q, bool) {
        return roomWork().rebuildDefaultLights(a, q), true;
    }));
    return u;
}

IMapUpdater* UpdateFacade::gapToDaylightUpdater()
{
    static IMapUpdater* u = keep(new GraphUpdater("map gaps to daylight", [](AccessorDoc& a, QueueContext* q, bool) {
        return modelWork().mapGapsToDaylight(a, q), true;
    }));
    return u;
}

IMapUpdater* UpdateFacade::stairToCGUpdater()
{
    // Handled like the item map: a minor run does no mapping and sets stairToCG.
    static IMapUpdater* u = keep(new GraphUpdater(
        "map stair to ceiling groups",
        [](AccessorDoc& a, QueueContext* q, bool) { return modelWork().mapStairsToGroups(a, q), true; }, false,
        &PendingMinorChanges::stairToCG));
    return u;
}

IMapUpdater* UpdateFacade::meshPIDUpdater()
{
    static IMapUpdater* u = keep(new GraphUpdater(
        "update mesh pids", [](AccessorDoc& a, QueueContext* q, bool) { return modelWork().linkMeshPickIds(a, q), true; }));
    return u;
}

IMapUpdater* UpdateFacade::stackBuildingUpdater()
{
    static IMapUpdater* u = keep(new GraphUpdater(
        "update stack building", [](AccessorDoc& a, QueueContext* q, bool) { return modelWork().updateStacking(a, q), true; }));
    return u;
}

IMapUpdater* UpdateFacade::wallMsgsUpdater()
{
    static IMapUpdater* u = keep(new GraphUpdater("rebuild wall msgs", [](AccessorDoc& a, QueueContext* q, bool) {
        return fw::Seam<IWallMessagesUpdater>::get().rebuildWallMessages(a, q), true;
    }));
    return u;
}

IMapUpdater* UpdateFacade::terrainBoundsUpdater()
{
    static IMapUpdater* u = keep(new GraphUpdater("rebuild terrain bounds", [](AccessorDoc& a, QueueContext* q, bool) {
        return modelWork().rebuildTerrainBounds(a, q), true;
    }));
    return u;
}

// A minor run that leaves the view's optimal rectangle unchanged has the next full run redo it.
IMapUpdater* UpdateFacade::optimalFloorViewSizeUpdater()
{
    // The only lambda here that returns the seam's own answer. In a minor run, true leaves
    // floorViewSize as it was and false raises it. The constant false says that this is not the
    // background run.
    static IMapUpdater* u = keep(new GraphUpdater(
        "optimal floor view size",
        [](AccessorDoc& a, QueueContext* q, bool full) { return viewWork().updateOptimalFloorViewSize(a, q, full, false); },
        true, &PendingMinorChanges::floorViewSize));
    return u;
}

IMapUpdater* UpdateFacade::baseHeightUpdater()
{
    // Runs in both modes and names no pending flag, like the wall-to-ceiling updater.
    static IMapUpdater* u = keep(new GraphUpdater(
        "update base heights",
        [](AccessorDoc& a, QueueContext* q, bool full) { return modelWork().updateBaseHeights(a, q, full), true; }, true));
    return u;
}

IMapUpdater* UpdateFacade::windowLightUpdater()
{
    static IMapUpdater* u = keep(new GraphUpdater("update window lights", [](AccessorDoc& a, QueueContext* q, bool) {
        return modelWork().updateWindowLights(a, q), true;
    }));
    return u;
}

IMapUpdater* UpdateFacade::cursorUpdater()
{
    // The false passed to updateCursor is its background argument, not the mode; the seam method
    // has no parameter for full or minor.
    static IMapUpdater* u = keep(new GraphUpdater(
        "update cursor", [](AccessorDoc& a, QueueContext* q, bool) { return viewWork().updateCursor(a, q, false), true; }));
    return u;
}

IMapUpdater* UpdateFacade::fieldsViewUpdater()
{
    static IMapUpdater* u = keep(new GraphUpdater("update fields view", [](AccessorDoc& a, QueueContext* q, bool) {
        return viewWork().updateFieldsView(a, q, false), true;
    }));
    return u;
}

IMapUpdater* UpdateFacade::updaterForNode(UpdateMap::NodeId node)
{
    // NodeCount has its own case in place of a default, so compilers that check enum switches can
    // report a node added to UpdateMap but not here. NodeCount and values outside the enum give
    // null.
    switch (node) {
    case UpdateMap::applyItems: return applyItemsUpdater();
    case UpdateMap::applySelection: return applySelectionUpdater();
    case UpdateMap::sortLevel: return sortLevelUpdater();
    case UpdateMap::room: return roomUpdater();
    case UpdateMap::cToCG: return cToCGUpdater();
    case UpdateMap::wallToCeiling: return wallToCeilingUpdater();
    case UpdateMap::itemToCGID: return itemToCGIDUpdater();
    case UpdateMap::standardLight: return standardLightUpdater();
    case UpdateMap::gapToDaylight: return gapToDaylightUpdater();
    case UpdateMap::stairToCG: return stairToCGUpdater();
    case UpdateMap::meshPID: return meshPIDUpdater();
    case UpdateMap::stackBuilding: return stackBuildingUpdater();
    case UpdateMap::wallMsgs: return wallMsgsUpdater();
    case UpdateMap::terrainBounds: return terrainBoundsUpdater();
    case UpdateMap::optimalFloorViewSize: return optimalFloorViewSizeUpdater();
    case UpdateMap::baseHeight: return baseHeightUpdater();
    case UpdateMap::windowLight: return windowLightUpdater();
    case UpdateMap::cursor: return cursorUpdater();
    case UpdateMap::fieldsView: return fieldsViewUpdater();
    case UpdateMap::NodeCount: break;
    }
    return nullptr;
}

namespace {
// Matches by address and has three outcomes: six updaters have a background twin, thirteen give
// null on purpose, and anything else is logged and gives null. The argument must not be null,
// since typeid(*u) would throw on the last path.
IMapUpdater* backgroundCounterpart(IMapUpdater* u)
{
    if (u == UpdateFacade::applyItemsUpdater())
        return BgUpdateFacade::applyItemsUpdater();
    if (u == UpdateFacade::applySelectionUpdater())
        return BgUpdateFacade::applySelectionUpdater();
    if (u == UpdateFacade::sortLevelUpdater())
        return BgUpdateFacade::sortLevelUpdater();
    if (u == UpdateFacade::optimalFloorViewSizeUpdater())
        return BgUpdateFacade::optimalFloorViewSizeUpdater();
    if (u == UpdateFacade::fieldsViewUpdater())
        return BgUpdateFacade::fieldsViewUpdater();
    if (u == UpdateFacade::cursorUpdater())
        return BgUpdateFacade::cursorUpdater();
    // These work on the model and get no background twin, so their nodes end up without an
    // updater. Naming them keeps the log line below for updaters that nobody has sorted into
    // either group; a new facade updater must be added to one of them.
    for (IMapUpdater* model :
         {UpdateFacade::roomUpdater(), UpdateFacade::cToCGUpdater(), UpdateFacade::wallToCeilingUpdater(),
          UpdateFacade::itemToCGIDUpdater(), UpdateFacade::stairToCGUpdater(), UpdateFacade::standardLightUpdater(),
          UpdateFacade::windowLightUpdater(), UpdateFacade::gapToDaylightUpdater(), UpdateFacade::meshPIDUpdater(),
          UpdateFacade::stackBuildingUpdater(), UpdateFacade::wallMsgsUpdater(), UpdateFacade::terrainBoundsUpdater(),
          UpdateFacade::baseHeightUpdater()})
        if (u == model)
            return nullptr;
    fw::logf("%s - %@ : %s", "ConvertUpdaterBG", "unhandled", typeid(*u).name());
    return nullptr;
}
}  // namespace

// Changes the map in place. Only the updater pointers are replaced: a node whose updater becomes
// null stays in the graph with its dependents, and the old updater is not deleted, because it is
// shared by the whole process.
void ConvertUpdaterBG(UpdateMap& map)
{
    for (int n = 0; n < UpdateMap::NodeCount; ++n) {
        Update& node = map.node(UpdateMap::NodeId(n));
        // A node without an updater is passed over, which keeps null away from
        // backgroundCounterpart.
        if (node.updater)
            node.updater = backgroundCounterpart(node.updater);
    }
}
