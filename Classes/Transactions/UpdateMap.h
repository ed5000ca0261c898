#pragma once
// The update graph of one accessor: setters mark triggers while an action runs; the commit
// propagates the marks along fixed edges and runs every marked updater once, in a fixed order.

#include "Classes/Model/AccessorServices.h"
#include "Classes/Transactions/QueueContext.h"
#include "Classes/Transactions/Update.h"

#include <array>
#include <memory>
#include <vector>

class AccessorDoc;
class GraphicsView;

// The triggers (TriggerId) are declared with the accessor's view of them, UpdateTriggers.
class UpdateMap : public UpdateTriggers {
public:
    // Updater nodes in creation order.
    enum NodeId : int {
        applyItems, applySelection, sortLevel, room, cToCG, wallToCeiling, itemToCGID, standardLight,
        gapToDaylight, stairToCG, meshPID, stackBuilding, wallMsgs, terrainBounds, optimalFloorViewSize,
        baseHeight, windowLight, cursor, fieldsView, NodeCount
    };

    UpdateMap();
    virtual ~UpdateMap();
    UpdateMap(const UpdateMap&) = delete;
    UpdateMap& operator=(const UpdateMap&) = delete;

    static const char* triggerName(TriggerId t);
    static const char* nodeName(NodeId n);

    Trigger& trigger(TriggerId t) { return *triggers_[t]; }
    Update& node(NodeId n) { return *nodes_[n]; }
    Trigger* triggerNamed(const QString& name);
    // The node ids in the order they run.
    static const std::array<NodeId, NodeCount>& runOrder();

    virtual void InvalidateAll();
    virtual void Run(AccessorDoc& accessor);
    // Every trigger and node back to clean.
    void Reset();
    // Whether a marked node that would do its full work (a full run, or a node without a minor
    // mode) has an updater that wants tracking.
    bool WantsTracking(bool full) const;
    // One line per trigger and node: "   <key> : invalidated = YES" (any state but clean) or NO.
    QString DebugDescription() const;

    QueueContext queueContext;

private:
    std::array<std::unique_ptr<Trigger>, TriggerCount> triggers_;
    std::array<std::unique_ptr<Update>, NodeCount> nodes_;
};

// Deferred work of minor runs, done at the next full run of any accessor.
struct PendingMinorChanges {
    bool roomStructure = false;
    bool floorViewSize = false;
    bool itemToCGID = false;
    bool stairToCG = false;
    bool sortLevel = false;
};
PendingMinorChanges& GetPendingMinorChanges();
void ApplyPendingMinorChanges(PendingMinorChanges& record, AccessorDoc& accessor);
void ApplyPendingMinorChanges(PendingMinorChanges& record, UpdateMap& map);

// The pointer in the view's plan coordinates: the location the action stored, else where the
// pointer last was over the view's window.
fw::Point MouseLocationForQueueContext(const QueueContext* queueContext, const GraphicsView* view);
