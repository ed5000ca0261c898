/*
 * Turns the marks set during an action into one ordered pass over the updaters. Run first pushes
 * marks from triggers and nodes along the edges, then executes the marked nodes in a fixed order,
 * so a node reached by several paths still works once. The name and capability tables share their
 * index with the enums. Run does not clear the states afterwards, so without Reset a later Run
 * would repeat the earlier marks. Work put off by minor runs waits in one record that all maps
 * share.
 */
#include "Classes/Transactions/UpdateMap.h"

#include "Classes/Model/GraphicsView.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/IMapUpdater.h"
#include "Classes/Transactions/SFMarker.h"
#include "Classes/Transactions/UpdateFacade.h"

#include "Platform/Core/Format.h"

// Swapping the updater also changes the key: a node holding SortLevelUpdater goes by "resort fv
// items", one without an updater by its own name.
QString Update::GetKey() const { return updater ? updater->trackingKey() : nodeName; }

void Update::Propagate()
{
    // The graph is acyclic and small; every path is walked without a visited check.
    state = Invalidated;
    // SELECTION reaches applySelection twice, directly and by way of sortLevel and applyItems; the
    // second visit just sets the same state again.
    for (Update* d : dependents)
        d->Propagate();
}

void Update::Execute(AccessorDoc& accessor, QueueContext* queueContext, bool full)
{
    // Passes over unmarked nodes and those that have already run.
    if (state != Invalidated)
        return;
    // A node without a minor mode gets fullChange in a minor run as well; a node without an
    // updater only changes its state.
    if (updater) {
        if (full || !minorCapable)
            updater->fullChange(accessor, queueContext);
        else
            updater->minorChange(accessor, queueContext);
    }
    state = Executed;
}

namespace {
const char* const kTriggerNames[UpdateMap::TriggerCount] = {
    "SELECTION", "WNC COUNT", "XML COUNT", "CSELECTABLES / CAMERA REP", "LIGHT COUNT", "ROOM STRUCTURE",
    "ROOM PLANES", "XML 2D GEOMETRY", "XML 3D GEOMETRY", "WNC 2D GEOMETRY", "WNC 3D GEOMETRY",
    "CAMERA 2D GEOMETRY", "GAP DAYLIGHT", "DRAGGING ENDED", "FV DID RESIZE", "CURSOR", "FIELDS VIEW",
};
// Indexed by NodeId, so the order must follow that enum; a swapped entry would still compile.
const char* const kNodeNames[UpdateMap::NodeCount] = {
    "applyItems", "applySelection", "sortLevel", "room", "cToCG", "wallToCeiling", "itemToCGID",
    "standardLight", "gapToDaylight", "stairToCG", "meshPID", "stackBuilding", "wallMsgs", "terrainBounds",
    "optimalFloorViewSize", "baseHeight", "windowLight", "cursor", "fieldsView",
};
// False for applyItems, applySelection, gapToDaylight, baseHeight, cursor and fieldsView. An entry
// left off the end would silently read false, because C++ zero-fills the rest of the array.
const bool kMinorCapable[UpdateMap::NodeCount] = {
    false, false, true, true, true, true, true, true, false, true, true, true, true, true, true, false, true,
    false, false,
};
}  // namespace

const char* UpdateMap::triggerName(TriggerId t) { return kTriggerNames[t]; }
const char* UpdateMap::nodeName(NodeId n) { return kNodeNames[n]; }

const std::array<UpdateMap::NodeId, UpdateMap::NodeCount>& UpdateMap::runOrder()
{
    // An edge passes on a mark and does not promise an order: applyItems marks applySelection yet
    // runs after it, and gapToDaylight runs before standardLight, which marks it. Each id must
    // appear once, since a node left out would never run.
    static const std::array<NodeId, NodeCount> order = {
        room, cToCG, wallToCeiling, gapToDaylight, stairToCG, itemToCGID, standardLight, meshPID, wallMsgs,
        applySelection, baseHeight, windowLight, sortLevel, stackBuilding, terrainBounds, optimalFloorViewSize,
        cursor, fieldsView, applyItems,
    };
    return order;
}

UpdateMap::UpdateMap()
{
    // Triggers and nodes have to exist before the edges, which store plain pointers to them; the
    // arrays own both.
    for (int t = 0; t < TriggerCount; ++t)
        triggers_[t] = std::make_unique<Trigger>(QString::fromLatin1(kTriggerNames[t]));
    for (int n = 0; n < NodeCount; ++n)
        nodes_[n] = std::make_unique<Update>(QString::fromLatin1(kNodeNames[n]), UpdateFacade::updaterForNode(NodeId(n)),
                                             kMinorCapable[n]);

    auto edge = [](Update& from, std::initializer_list<Update*> to) {
        for (Update* u : to)
            from.dependents.push_back(u);
    };
    auto T = [this](TriggerId t) { return triggers_[t].get(); };
    auto N = [this](NodeId n) { return nodes_[n].get(); };
    edge(*T(SELECTION), {N(applySelection), N(sortLevel), N(fieldsView)});
    edge(*T(WNC_COUNT), {N(applyItems), T(WNC_2D_GEOMETRY), N(meshPID)});
    edge(*T(XML_COUNT), {N(applyItems), T(XML_2D_GEOMETRY)});
    edge(*T(CSELECTABLES_CAMERA_REP), {N(applyItems)});
    edge(*T(LIGHT_COUNT), {T(XML_2D_GEOMETRY), N(itemToCGID), N(standardLight)});
    // By way of WNC_COUNT and the geometry triggers this one mark reaches every node except cursor
    // and fieldsView.
    edge(*T(ROOM_STRUCTURE), {T(WNC_COUNT)});
    edge(*T(ROOM_PLANES), {N(baseHeight), N(standardLight)});
    edge(*T(XML_2D_GEOMETRY), {T(XML_3D_GEOMETRY), N(itemToCGID), N(optimalFloorViewSize)});
    edge(*T(XML_3D_GEOMETRY), {N(baseHeight)});
    edge(*T(WNC_2D_GEOMETRY), {T(WNC_3D_GEOMETRY), N(room), N(wallMsgs), N(terrainBounds), N(optimalFloorViewSize)});
    edge(*T(WNC_3D_GEOMETRY), {N(baseHeight), N(windowLight)});
    edge(*T(CAMERA_2D_GEOMETRY), {N(optimalFloorViewSize)});
    edge(*T(GAP_DAYLIGHT), {N(gapToDaylight)});
    edge(*T(DRAGGING_ENDED), {N(baseHeight)});
    edge(*T(FV_DID_RESIZE), {N(cursor), N(optimalFloorViewSize)});
    edge(*T(CURSOR), {N(cursor)});
    edge(*T(FIELDS_VIEW), {N(fieldsView)});
    edge(*N(applyItems), {N(applySelection)});
    edge(*N(sortLevel), {N(applyItems)});
    edge(*N(baseHeight), {N(sortLevel), N(stackBuilding)});
    edge(*N(room), {N(cToCG), N(stairToCG)});
    edge(*N(cToCG), {N(wallToCeiling)});
    edge(*N(wallToCeiling), {N(itemToCGID)});
    edge(*N(itemToCGID), {N(standardLight)});
    edge(*N(standardLight), {N(gapToDaylight)});
    edge(*N(gapToDaylight), {N(windowLight)});
}

UpdateMap::~UpdateMap() = default;

Trigger* UpdateMap::triggerNamed(const QString& name)
{
    for (auto& t : triggers_)
        if (t->name == name)
            return t.get();
    return nullptr;
}

void UpdateMap::InvalidateAll()
{
    for (auto& t : triggers_)
        t->Invalidate();
}

void UpdateMap::Reset()
{
    for (auto& t : triggers_)
        t->state = Update::Clean;
    for (auto& n : nodes_)
        n->state = Update::Clean;
}

bool UpdateMap::WantsTracking(bool full) const
{
    // Reads node states only, so a marked trigger counts once its mark has been propagated.
    for (const auto& n : nodes_)
        if (n->state == Update::Invalidated && n->updater && (full || !n->minorCapable) && n->updater->wantsTracking())
            return true;
    return false;
}

QString UpdateMap::DebugDescription() const
{
    QString out;
    auto line = [&out](const Update& u) {
        out += fw::format("   %@\r", fw::format("%@ : %@", u.GetKey(),
                                                  QString(u.state != Update::Clean ? "invalidated = YES" : "invalidated = NO")));
    };
    for (const auto& t : triggers_)
        line(*t);
    for (const auto& n : nodes_)
        line(*n);
    return out;
}

void UpdateMap::Run(AccessorDoc& accessor)
{
    SFMarker* marker = accessor.GetSFMarker();
    const bool grouped = SceneFeed::BeginGroupMessages(marker);
    const bool full = accessor.IsFullUpdate();
    // Has to come before the propagation below, or the deferred marks would not spread to their
    // dependents.
    if (full)
        ApplyPendingMinorChanges(GetPendingMinorChanges(), *this);
    for (auto& t : triggers_)
        if (t->state == Update::Invalidated)
            t->Propagate();
    // Catches nodes that were marked directly and not through a trigger, such as itemToCGID from
    // the pending record.
    for (auto& n : nodes_)
        if (n->state == Update::Invalidated)
            n->Propagate();
    for (NodeId id : runOrder())
        nodes_[id]->Execute(accessor, &queueContext, full);
    // Closes the group only if this run opened it.
    if (grouped)
        SceneFeed::EndGroupMessages(marker);
}

PendingMinorChanges& GetPendingMinorChanges()
{
    static PendingMinorChanges record;
    return record;
}

void ApplyPendingMinorChanges(PendingMinorChanges& record, AccessorDoc& accessor)
{
    // Without a map the flags stay set for a later full run.
    if (accessor.updateMap)
        ApplyPendingMinorChanges(record, *accessor.updateMap);
}

void ApplyPendingMinorChanges(PendingMinorChanges& record, UpdateMap& target)
{
    UpdateMap* map = &target;
    // Each flag is cleared once its mark is made, so the deferred work goes to a single map.
    if (record.roomStructure) {
        map->trigger(UpdateMap::ROOM_STRUCTURE).Invalidate();
        record.roomStructure = false;
    }
    // Marks the trigger, not the node, so cursor runs along with optimalFloorViewSize.
    if (record.floorViewSize) {
        map->trigger(UpdateMap::FV_DID_RESIZE).Invalidate();
        record.floorViewSize = false;
    }
    if (record.itemToCGID) {
        map->node(UpdateMap::itemToCGID).Invalidate();
        record.itemToCGID = false;
    }
    if (record.stairToCG) {
        map->node(UpdateMap::stairToCG).Invalidate();
        record.stairToCG = false;
    }
    if (record.sortLevel) {
        map->node(UpdateMap::sortLevel).Invalidate();
        record.sortLevel = false;
    }
}

fw::Point MouseLocationForQueueContext(const QueueContext* queueContext, const GraphicsView* view)
{
    // A location stored by the action wins over the live pointer; with neither a location nor a
    // view the result is a default point.
    if (queueContext && queueContext->mouseLocation)
        return *queueContext->mouseLocation;
    return view ? view->localCor(view->pointerLocationInWindow()) : fw::Point();
}
