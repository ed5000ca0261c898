#pragma once
// The work of the update graph's updaters that lives above the transactions layer. The graph's
// updater objects (UpdateFacade, BgUpdateFacade) decide when and in which mode they run; these
// interfaces do the full recomputation. Each is reached with fw::Seam<I>::get().

class AccessorDoc;
struct QueueContext;

// Rooms, ceilings, ceiling groups and the maps that follow them (the building supplies it).
class IRoomUpdaters {
public:
    virtual ~IRoomUpdaters() = default;
    virtual void rebuildRooms(AccessorDoc& accessor, QueueContext* queueContext) = 0;
    virtual void mapCeilingsToGroups(AccessorDoc& accessor, QueueContext* queueContext) = 0;
    // Full: the sides of every wall from the rooms found; minor: the sides checked again on the
    // rooms as they stand (a drag step finds no rooms).
    virtual void mapWallsToCeilings(AccessorDoc& accessor, QueueContext* queueContext, bool full) = 0;
    virtual void mapItemsToRooms(AccessorDoc& accessor, QueueContext* queueContext) = 0;
    virtual void rebuildDefaultLights(AccessorDoc& accessor, QueueContext* queueContext) = 0;
    static IRoomUpdaters& absent();
};

// The remaining model updaters.
class IModelUpdaters {
public:
    virtual ~IModelUpdaters() = default;
    virtual void mapGapsToDaylight(AccessorDoc& accessor, QueueContext* queueContext) = 0;
    virtual void mapStairsToGroups(AccessorDoc& accessor, QueueContext* queueContext) = 0;
    virtual void linkMeshPickIds(AccessorDoc& accessor, QueueContext* queueContext) = 0;
    // Full: every XML item of the floor; minor: only the moved ones of the queue context.
    virtual void updateBaseHeights(AccessorDoc& accessor, QueueContext* queueContext, bool full) = 0;
    virtual void updateWindowLights(AccessorDoc& accessor, QueueContext* queueContext) = 0;
    virtual void updateStacking(AccessorDoc& accessor, QueueContext* queueContext) = 0;
    virtual void rebuildTerrainBounds(AccessorDoc& accessor, QueueContext* queueContext) = 0;
    static IModelUpdaters& absent();
};

// The document's controllers that follow the selection (the 3D view's navigation), told after
// the plan view's managers (the document supplies it).
class IDocumentSelectionListeners {
public:
    virtual ~IDocumentSelectionListeners() = default;
    virtual void documentSelectionDidChange(AccessorDoc& accessor) = 0;
    static IDocumentSelectionListeners& absent();
};

// The plan view's warnings about the walls, rebuilt after the walls changed (the plan editor).
class IWallMessagesUpdater {
public:
    virtual ~IWallMessagesUpdater() = default;
    virtual void rebuildWallMessages(AccessorDoc& accessor, QueueContext* queueContext) = 0;
    static IWallMessagesUpdater& absent();
};

// The updaters of the plan view and the inspector, for document and background accessors.
class IViewUpdaters {
public:
    virtual ~IViewUpdaters() = default;
    // Answers whether the view's optimal rectangle changed; a minor run that did not change it
    // leaves the work for the next full run.
    virtual bool updateOptimalFloorViewSize(AccessorDoc& accessor, QueueContext* queueContext, bool full,
                                            bool background) = 0;
    virtual void updateCursor(AccessorDoc& accessor, QueueContext* queueContext, bool background) = 0;
    virtual void updateFieldsView(AccessorDoc& accessor, QueueContext* queueContext, bool background) = 0;
    // The plan view's managers that follow the selection (drag dependencies, the 3D view's
    // selection, the camera's arrow keys, the multi-selection rotation) hear of the new one.
    virtual void selectionDidChange(AccessorDoc& accessor) = 0;
    static IViewUpdaters& absent();
};
