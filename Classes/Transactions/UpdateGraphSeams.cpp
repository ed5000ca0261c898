/*
 * Provides do-nothing implementations of the five updater interfaces: each method logs a name
 * through fw::logMissing and leaves its arguments alone. The absent() functions hand out one
 * shared object per interface, and the FW_SEAM_NAME lines at the end cover the same five. The
 * logged text often names the updater and not the interface method, so a call of rebuildRooms
 * shows up as RoomUpdater::fullChange.
 */
#include "Classes/Transactions/UpdateGraphSeams.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"

namespace {
// A call that ends here still counts as done for the graph: the lambdas in UpdateFacade return
// true after these void methods.
struct AbsentRoomUpdaters final : IRoomUpdaters {
    void rebuildRooms(AccessorDoc&, QueueContext*) override { fw::logMissing("RoomUpdater::fullChange"); }
    void mapCeilingsToGroups(AccessorDoc&, QueueContext*) override { fw::logMissing("CToCGUpdater::fullChange"); }
    // The mode is ignored, so a minor run, which passes false, is logged as fullChange too. The
    // same goes for updateBaseHeights below.
    void mapWallsToCeilings(AccessorDoc&, QueueContext*, bool) override
    {
        fw::logMissing("WallToCeilingUpdater::fullChange");
    }
    void mapItemsToRooms(AccessorDoc&, QueueContext*) override { fw::logMissing("ItemToCGIDUpdater::fullChange"); }
    void rebuildDefaultLights(AccessorDoc&, QueueContext*) override
    {
        fw::logMissing("StandardLightUpdater::fullChange");
    }
};

struct AbsentModelUpdaters final : IModelUpdaters {
    void mapGapsToDaylight(AccessorDoc&, QueueContext*) override { fw::logMissing("GapToDaylightUpdater::fullChange"); }
    void mapStairsToGroups(AccessorDoc&, QueueContext*) override { fw::logMissing("StairToCGUpdater::fullChange"); }
    void linkMeshPickIds(AccessorDoc&, QueueContext*) override { fw::logMissing("MeshPIDUpdater::fullChange"); }
    void updateBaseHeights(AccessorDoc&, QueueContext*, bool) override { fw::logMissing("BaseHeightUpdater::fullChange"); }
    void updateWindowLights(AccessorDoc&, QueueContext*) override { fw::logMissing("WindowLightUpdater::fullChange"); }
    void updateStacking(AccessorDoc&, QueueContext*) override { fw::logMissing("StackBuildingUpdater::fullChange"); }
    void rebuildTerrainBounds(AccessorDoc&, QueueContext*) override
    {
        fw::logMissing("TerrainBoundsUpdater::fullChange");
    }
};

struct AbsentWallMessagesUpdater final : IWallMessagesUpdater {
    void rebuildWallMessages(AccessorDoc&, QueueContext*) override { fw::logMissing("WallMsgsUpdater::fullChange"); }
};

struct AbsentViewUpdaters final : IViewUpdaters {
    bool updateOptimalFloorViewSize(AccessorDoc&, QueueContext*, bool, bool) override
    {
        fw::logMissing("OptimalFloorViewSizeUpdater::fullChange");
        // True means the rectangle changed, so GraphUpdater::minorChange takes a minor run as
        // done. False would raise the floorViewSize flag.
        return true;
    }
    void updateCursor(AccessorDoc&, QueueContext*, bool) override { fw::logMissing("CursorUpdater::fullChange"); }
    void updateFieldsView(AccessorDoc&, QueueContext*, bool) override { fw::logMissing("FieldsViewUpdater::fullChange"); }
    void selectionDidChange(AccessorDoc&) override { fw::logMissing("-[DependencyManager selectionDidChange:]"); }
};
}  // namespace

namespace {
// ApplySelectionUpdater calls this after selectionDidChange, so one new selection can log two
// lines when both seams answer with these objects.
struct AbsentDocumentSelectionListeners final : IDocumentSelectionListeners {
    void documentSelectionDidChange(AccessorDoc&) override
    {
        fw::logMissing("IDocumentSelectionListeners::documentSelectionDidChange");
    }
};
}  // namespace

IDocumentSelectionListeners& IDocumentSelectionListeners::absent()
{
    // A local static is built on the first call, so absent() also works while other files' globals
    // are being initialised. The object has no data, so sharing it needs no lock.
    static AbsentDocumentSelectionListeners a;
    return a;
}

IRoomUpdaters& IRoomUpdaters::absent()
{
    static AbsentRoomUpdaters a;
    return a;
}
IModelUpdaters& IModelUpdaters::absent()
{
    static AbsentModelUpdaters a;
    return a;
}
IWallMessagesUpdater& IWallMessagesUpdater::absent()
{
    static AbsentWallMessagesUpdater a;
    return a;
}
IViewUpdaters& IViewUpdaters::absent()
{
    static AbsentViewUpdaters a;
    return a;
}
FW_SEAM_NAME(IRoomUpdaters);
FW_SEAM_NAME(IDocumentSelectionListeners);
FW_SEAM_NAME(IModelUpdaters);
FW_SEAM_NAME(IWallMessagesUpdater);
FW_SEAM_NAME(IViewUpdaters);
