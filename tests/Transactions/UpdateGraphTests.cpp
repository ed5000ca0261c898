// The update graph: which updaters a mark runs, in which order and mode, and that the room and
// map updaters reached through it leave the plan as a full rebuild does.

#include "../Building/BuildingFixture.h"
#include "DerivedState.h"

#include "Classes/Building/Ceiling.h"
#include "Classes/Building/CeilingGroup.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Building/Room.h"
#include "Classes/Building/RoomUpdater.h"
#include "Classes/Building/StandardLightMap.h"
#include "Classes/Transactions/IMapUpdater.h"
#include "Classes/Transactions/UpdateFacade.h"
#include "Classes/Transactions/UpdateGraphSeams.h"
#include "Classes/Transactions/UpdateGraphUpdaters.h"
#include "Classes/Transactions/UpdateMap.h"

#include "Platform/Core/Seam.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

#include <algorithm>
#include <functional>

namespace {

// Notes every call, "name" for a full change and "name~" for a minor one.
class RecordingUpdater : public IMapUpdater {
public:
    RecordingUpdater(QString name, QStringList* log) : name_(std::move(name)), log_(log) {}
    QString trackingKey() const override { return name_; }
    bool wantsTracking() const override { return tracking; }
    void fullChange(AccessorDoc& a, QueueContext* q) override { log_->append(name_); if (onRun) onRun(a, q); }
    void minorChange(AccessorDoc& a, QueueContext* q) override { log_->append(name_ + "~"); if (onRun) onRun(a, q); }
    std::function<void(AccessorDoc&, QueueContext*)> onRun;
    bool tracking = true;

private:
    QString name_;
    QStringList* log_;
};

struct UpdateGraphFixture : BuildingFixture {
    void SetUp() override
    {
        BuildingFixture::SetUp();
        GetPendingMinorChanges() = PendingMinorChanges();
        for (int n = 0; n < UpdateMap::NodeCount; ++n)
            recorders.push_back(std::make_unique<RecordingUpdater>(UpdateMap::nodeName(UpdateMap::NodeId(n)), &log));
    }
    void TearDown() override
    {
        GetPendingMinorChanges() = PendingMinorChanges();
        BuildingFixture::TearDown();
    }
    // Every node of the accessor's map reports to the log instead of doing its work.
    void record(AccessorDoc& a)
    {
        for (int n = 0; n < UpdateMap::NodeCount; ++n)
            a.updateMap->node(UpdateMap::NodeId(n)).updater = recorders[size_t(n)].get();
    }
    // One action of the given reason: `mark` runs inside it, the commit runs the graph.
    void action(int reason, const std::function<void(AccessorDoc&)>& mark, bool recorded = true)
    {
        AccessorDoc a(&document, reason, true);
        if (recorded)
            record(a);
        mark(a);
    }

    QStringList log;
    std::vector<std::unique_ptr<RecordingUpdater>> recorders;
};

struct TriggerCase {
    UpdateMap::TriggerId trigger;
    const char* runs;  // the updaters in the order they run
};

// Derived from the graph's edges by hand: what each trigger reaches, in the fixed run order.
const TriggerCase kTriggerCases[] = {
    {UpdateMap::SELECTION, "applySelection sortLevel fieldsView applyItems"},
    {UpdateMap::WNC_COUNT, "room cToCG wallToCeiling gapToDaylight stairToCG itemToCGID standardLight meshPID wallMsgs "
                           "applySelection baseHeight windowLight sortLevel stackBuilding terrainBounds optimalFloorViewSize applyItems"},
    {UpdateMap::XML_COUNT, "gapToDaylight itemToCGID standardLight applySelection baseHeight windowLight sortLevel stackBuilding "
                           "optimalFloorViewSize applyItems"},
    {UpdateMap::CSELECTABLES_CAMERA_REP, "applySelection applyItems"},
    {UpdateMap::LIGHT_COUNT, "gapToDaylight itemToCGID standardLight applySelection baseHeight windowLight sortLevel "
                             "stackBuilding optimalFloorViewSize applyItems"},
    {UpdateMap::ROOM_STRUCTURE, "room cToCG wallToCeiling gapToDaylight stairToCG itemToCGID standardLight meshPID wallMsgs "
                                "applySelection baseHeight windowLight sortLevel stackBuilding terrainBounds optimalFloorViewSize applyItems"},
    {UpdateMap::ROOM_PLANES, "gapToDaylight standardLight applySelection baseHeight windowLight sortLevel stackBuilding applyItems"},
    {UpdateMap::XML_2D_GEOMETRY, "gapToDaylight itemToCGID standardLight applySelection baseHeight windowLight sortLevel "
                                 "stackBuilding optimalFloorViewSize applyItems"},
    {UpdateMap::XML_3D_GEOMETRY, "applySelection baseHeight sortLevel stackBuilding applyItems"},
    {UpdateMap::WNC_2D_GEOMETRY, "room cToCG wallToCeiling gapToDaylight stairToCG itemToCGID standardLight wallMsgs "
                                 "applySelection baseHeight windowLight sortLevel stackBuilding terrainBounds optimalFloorViewSize applyItems"},
    {UpdateMap::WNC_3D_GEOMETRY, "applySelection baseHeight windowLight sortLevel stackBuilding applyItems"},
    {UpdateMap::CAMERA_2D_GEOMETRY, "optimalFloorViewSize"},
    {UpdateMap::GAP_DAYLIGHT, "gapToDaylight windowLight"},
    {UpdateMap::DRAGGING_ENDED, "applySelection baseHeight sortLevel stackBuilding applyItems"},
    {UpdateMap::FV_DID_RESIZE, "optimalFloorViewSize cursor"},
    {UpdateMap::CURSOR, "cursor"},
    {UpdateMap::FIELDS_VIEW, "fieldsView"},
};

QStringList words(const char* s) { return QString::fromLatin1(s).split(' ', Qt::SkipEmptyParts); }

UpdateMap::NodeId nodeNamed(const QString& name)
{
    for (int n = 0; n < UpdateMap::NodeCount; ++n)
        if (name == UpdateMap::nodeName(UpdateMap::NodeId(n)))
            return UpdateMap::NodeId(n);
    ADD_FAILURE() << "no node " << name.toStdString();
    return UpdateMap::room;
}

}  // namespace

TEST_F(UpdateGraphFixture, EachTriggerRunsItsUpdatersOnceInTheFixedOrder)
{
    for (const TriggerCase& c : kTriggerCases) {
        SCOPED_TRACE(UpdateMap::triggerName(c.trigger));
        const QStringList expected = words(c.runs);
        log.clear();
        // Marked three times, and once more on a node it reaches: still one run of each.
        action(AccessorReason::MouseUp, [&](AccessorDoc& a) {
            for (int i = 0; i < 3; ++i)
                a.MarkTrigger(c.trigger);
            a.MarkNode(nodeNamed(expected.last()));
        });
        EXPECT_EQ(log, expected);
    }
}

TEST_F(UpdateGraphFixture, MinorCapableUpdatersRunMinorUnlessTheActionIsFull)
{
    const char* minorRun = "room~ cToCG~ wallToCeiling~ gapToDaylight stairToCG~ itemToCGID~ standardLight~ wallMsgs~ "
                           "applySelection baseHeight windowLight~ sortLevel~ stackBuilding~ terrainBounds~ "
                           "optimalFloorViewSize~ applyItems";
    const char* fullRun = kTriggerCases[UpdateMap::WNC_2D_GEOMETRY].runs;
    struct Case {
        int reason;
        bool fullRequested;
        const char* runs;
    } cases[] = {
        {AccessorReason::MouseDragged, false, minorRun},
        {AccessorReason::MouseDragged, true, fullRun},
        {AccessorReason::MouseUp, false, fullRun},
        {AccessorReason::KeyUp, false, fullRun},
        {AccessorReason::EditCommand, false, minorRun},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "reason " << c.reason << " full requested " << c.fullRequested);
        log.clear();
        action(c.reason, [&](AccessorDoc& a) {
            a.MarkTrigger(UpdateMap::WNC_2D_GEOMETRY);
            a.fullUpdateRequested = c.fullRequested;
        });
        EXPECT_EQ(log, words(c.runs));
    }
}

TEST_F(UpdateGraphFixture, TheMapAnswersTrackingDescribesItsMarksAndResets)
{
    struct Case {
        const char* name;
        UpdateMap::NodeId marked;
        bool full, tracking, wants;
    };
    // room has a minor mode, applyItems has none.
    const Case cases[] = {
        {"a minor-capable node in a minor run", UpdateMap::room, false, true, false},
        {"a minor-capable node in a full run", UpdateMap::room, true, true, true},
        {"a node without minor mode in a minor run", UpdateMap::applyItems, false, true, true},
        {"an updater that wants no tracking", UpdateMap::applyItems, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateMap map;
        for (int n = 0; n < UpdateMap::NodeCount; ++n)
            map.node(UpdateMap::NodeId(n)).updater = recorders[size_t(n)].get();
        recorders[c.marked]->tracking = c.tracking;
        EXPECT_FALSE(map.WantsTracking(true));
        map.node(c.marked).Invalidate();
        EXPECT_EQ(map.WantsTracking(c.full), c.wants);
        recorders[c.marked]->tracking = true;
    }

    UpdateMap map;
    for (int n = 0; n < UpdateMap::NodeCount; ++n)
        map.node(UpdateMap::NodeId(n)).updater = recorders[size_t(n)].get();
    map.trigger(UpdateMap::CURSOR).Invalidate();
    map.node(UpdateMap::room).state = Update::Executed;
    const QString description = map.DebugDescription();
    EXPECT_EQ(description.count('\r'), int(UpdateMap::TriggerCount) + int(UpdateMap::NodeCount));
    EXPECT_TRUE(description.startsWith("   SELECTION : invalidated = NO\r"));
    EXPECT_TRUE(description.contains("   CURSOR : invalidated = YES\r"));
    EXPECT_TRUE(description.contains("   room : invalidated = YES\r"));  // run already: not clean
    EXPECT_TRUE(description.contains("   cursor : invalidated = NO\r"));  // the mark has not propagated
    map.Reset();
    EXPECT_FALSE(map.DebugDescription().contains("YES"));

    // A reset map runs nothing.
    action(AccessorReason::MouseUp, [](AccessorDoc& a) {
        a.MarkTrigger(UpdateMap::WNC_COUNT);
        a.updateMap->Reset();
    });
    EXPECT_TRUE(log.isEmpty()) << log.join(' ').toStdString();
}

namespace {
// A plan view whose optimal rectangle never changes.
struct UnchangedViewRect : IViewUpdaters {
    bool updateOptimalFloorViewSize(AccessorDoc&, QueueContext*, bool, bool) override { return false; }
    void updateCursor(AccessorDoc&, QueueContext*, bool) override {}
    void updateFieldsView(AccessorDoc&, QueueContext*, bool) override {}
    void selectionDidChange(AccessorDoc&) override {}
};
}  // namespace

TEST_F(UpdateGraphFixture, WorkSkippedByAMinorRunIsDoneByTheNextFullRun)
{
    UnchangedViewRect view;
    fw::Seam<IViewUpdaters>::Scope viewScope(&view);
    struct Case {
        UpdateMap::NodeId node;
        UpdateMap::TriggerId mark;
        const char* nextFullRun;
    } cases[] = {
        {UpdateMap::room, UpdateMap::WNC_2D_GEOMETRY, kTriggerCases[UpdateMap::ROOM_STRUCTURE].runs},
        {UpdateMap::itemToCGID, UpdateMap::LIGHT_COUNT, "gapToDaylight itemToCGID standardLight windowLight"},
        {UpdateMap::stairToCG, UpdateMap::WNC_2D_GEOMETRY, "stairToCG"},
        {UpdateMap::sortLevel, UpdateMap::SELECTION, "applySelection sortLevel applyItems"},
        {UpdateMap::optimalFloorViewSize, UpdateMap::CAMERA_2D_GEOMETRY, "optimalFloorViewSize cursor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(UpdateMap::nodeName(c.node));
        // A drag step: the node's own updater runs minor.
        action(AccessorReason::MouseDragged, [&](AccessorDoc& a) {
            a.updateMap->node(c.node).updater = UpdateFacade::updaterForNode(c.node);
            a.MarkTrigger(c.mark);
        });
        // The mouse-up marks nothing related, yet catches up.
        log.clear();
        action(AccessorReason::MouseUp, [](AccessorDoc&) {});
        EXPECT_EQ(log, words(c.nextFullRun));
        // Once only.
        log.clear();
        action(AccessorReason::MouseUp, [](AccessorDoc&) {});
        EXPECT_TRUE(log.isEmpty()) << log.join(' ').toStdString();
    }
    // A minor run that is not full leaves the pending work for later.
    action(AccessorReason::MouseDragged, [&](AccessorDoc& a) {
        a.updateMap->node(UpdateMap::room).updater = UpdateFacade::roomUpdater();
        a.MarkTrigger(UpdateMap::WNC_2D_GEOMETRY);
    });
    log.clear();
    action(AccessorReason::MouseDragged, [](AccessorDoc&) {});
    EXPECT_TRUE(log.isEmpty()) << log.join(' ').toStdString();
    EXPECT_TRUE(GetPendingMinorChanges().roomStructure);
}

TEST_F(UpdateGraphFixture, MarksMadeWhileRunningReachOnlyLaterUpdaters)
{
    action(AccessorReason::MouseUp, [&](AccessorDoc& a) {
        recorders[UpdateMap::wallMsgs]->onRun = [](AccessorDoc& running, QueueContext*) {
            running.MarkNode(UpdateMap::room);        // already past
            running.MarkNode(UpdateMap::applyItems);  // still to come
            running.MarkTrigger(UpdateMap::CURSOR);   // no propagation during the run
        };
        a.MarkNode(UpdateMap::wallMsgs);
    });
    EXPECT_EQ(log, words("wallMsgs applyItems"));
}

TEST_F(UpdateGraphFixture, AnActionThatMarksNothingRunsNothing)
{
    action(AccessorReason::MouseUp, [](AccessorDoc&) {});
    action(AccessorReason::MouseDragged, [](AccessorDoc&) {});
    EXPECT_TRUE(log.isEmpty()) << log.join(' ').toStdString();
}

TEST_F(UpdateGraphFixture, FullUpdatesInvalidateEveryTrigger)
{
    action(AccessorReason::MouseUp, [](AccessorDoc& a) { a.updateMap->InvalidateAll(); });
    QStringList all;
    for (UpdateMap::NodeId n : UpdateMap::runOrder())
        all << UpdateMap::nodeName(n);
    EXPECT_EQ(log, all);
}

namespace {
// Each updater seam, noting what it is asked, with "bg " for the background editor's calls.
struct RecordingSeams : IRoomUpdaters, IModelUpdaters, IWallMessagesUpdater, IViewUpdaters {
    explicit RecordingSeams(QStringList* log) : log(log) {}
    QStringList* log;
    void note(const char* what) { log->append(what); }
    void note(const char* what, bool background) { log->append(background ? QString("bg ") + what : what); }

    void rebuildRooms(AccessorDoc&, QueueContext*) override { note("rooms"); }
    void mapCeilingsToGroups(AccessorDoc&, QueueContext*) override { note("ceilings to groups"); }
    void mapWallsToCeilings(AccessorDoc&, QueueContext*, bool full) override { note(full ? "walls to ceilings" : "walls' sides"); }
    void mapItemsToRooms(AccessorDoc&, QueueContext*) override { note("items to rooms"); }
    void rebuildDefaultLights(AccessorDoc&, QueueContext*) override { note("default lights"); }
    void mapGapsToDaylight(AccessorDoc&, QueueContext*) override { note("daylight"); }
    void mapStairsToGroups(AccessorDoc&, QueueContext*) override { note("stairs"); }
    void linkMeshPickIds(AccessorDoc&, QueueContext*) override { note("pick ids"); }
    void rebuildWallMessages(AccessorDoc&, QueueContext*) override { note("wall messages"); }
    void updateBaseHeights(AccessorDoc&, QueueContext*, bool full) override { note(full ? "base heights" : "moved base heights"); }
    void updateWindowLights(AccessorDoc&, QueueContext*) override { note("window lights"); }
    void updateStacking(AccessorDoc&, QueueContext*) override { note("stacking"); }
    void rebuildTerrainBounds(AccessorDoc&, QueueContext*) override { note("terrain"); }
    bool updateOptimalFloorViewSize(AccessorDoc&, QueueContext*, bool, bool bg) override { return note("view size", bg), true; }
    void updateCursor(AccessorDoc&, QueueContext*, bool bg) override { note("cursor", bg); }
    void updateFieldsView(AccessorDoc&, QueueContext*, bool bg) override { note("fields view", bg); }
    void selectionDidChange(AccessorDoc&) override {}
};

struct SeamScopes {
    explicit SeamScopes(RecordingSeams* s) : room(s), model(s), wallMessages(s), view(s) {}
    fw::Seam<IRoomUpdaters>::Scope room;
    fw::Seam<IModelUpdaters>::Scope model;
    fw::Seam<IWallMessagesUpdater>::Scope wallMessages;
    fw::Seam<IViewUpdaters>::Scope view;
};
}  // namespace

TEST_F(UpdateGraphFixture, TheDocumentUpdatersReachTheirSeamsInTheRunOrder)
{
    RecordingSeams seams(&log);
    SeamScopes scopes(&seams);
    action(AccessorReason::MouseUp, [](AccessorDoc& a) {
        for (int n = 0; n < UpdateMap::NodeCount; ++n)
            if (n != UpdateMap::applyItems && n != UpdateMap::applySelection && n != UpdateMap::sortLevel)
                a.MarkNode(UpdateMap::NodeId(n));
    }, false);
    EXPECT_EQ(log, (QStringList{"rooms", "ceilings to groups", "walls to ceilings", "daylight", "stairs", "items to rooms",
                                "default lights", "pick ids", "wall messages", "base heights", "window lights",
                                "stacking", "terrain", "view size", "cursor", "fields view"}));
    // In a drag step the minor-capable ones do only their cheap part (here: the walls' sides and
    // the view).
    log.clear();
    action(AccessorReason::MouseDragged, [](AccessorDoc& a) {
        for (int n = 0; n < UpdateMap::NodeCount; ++n)
            if (n != UpdateMap::applyItems && n != UpdateMap::applySelection && n != UpdateMap::sortLevel)
                a.MarkNode(UpdateMap::NodeId(n));
    }, false);
    EXPECT_EQ(log, (QStringList{"walls' sides", "daylight", "base heights", "view size", "cursor", "fields view"}));
}

TEST_F(UpdateGraphFixture, ABackgroundMapKeepsOnlyTheEditorUpdaters)
{
    UpdateMap map;
    ConvertUpdaterBG(map);
    const std::pair<UpdateMap::NodeId, IMapUpdater*> expected[] = {
        {UpdateMap::applyItems, BgUpdateFacade::applyItemsUpdater()},
        {UpdateMap::applySelection, BgUpdateFacade::applySelectionUpdater()},
        {UpdateMap::sortLevel, BgUpdateFacade::sortLevelUpdater()},
        {UpdateMap::optimalFloorViewSize, BgUpdateFacade::optimalFloorViewSizeUpdater()},
        {UpdateMap::cursor, BgUpdateFacade::cursorUpdater()},
        {UpdateMap::fieldsView, BgUpdateFacade::fieldsViewUpdater()},
    };
    for (int n = 0; n < UpdateMap::NodeCount; ++n) {
        SCOPED_TRACE(UpdateMap::nodeName(UpdateMap::NodeId(n)));
        IMapUpdater* want = nullptr;
        for (const auto& [node, updater] : expected)
            if (node == n)
                want = updater;
        EXPECT_EQ(map.node(UpdateMap::NodeId(n)).updater, want);
        EXPECT_EQ(map.node(UpdateMap::NodeId(n)).minorCapable,
                  UpdateMap().node(UpdateMap::NodeId(n)).minorCapable);
    }

    // Marking the wall geometry reaches none of the model's seams: their nodes pass silently.
    RecordingSeams seams(&log);
    SeamScopes scopes(&seams);
    action(AccessorReason::MouseUp, [](AccessorDoc& a) {
        ConvertUpdaterBG(*a.updateMap);
        a.MarkTrigger(UpdateMap::WNC_2D_GEOMETRY);
    }, false);
    EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();

    // An updater the conversion does not know is dropped, with a line saying so.
    fw::LogCapture capture;
    UpdateMap foreign;
    RecordingUpdater stranger("stranger", &log);
    foreign.node(UpdateMap::meshPID).updater = &stranger;
    ConvertUpdaterBG(foreign);
    EXPECT_EQ(foreign.node(UpdateMap::meshPID).updater, nullptr);
    EXPECT_TRUE(capture.contains("ConvertUpdaterBG - unhandled"));
}

using namespace derived_state;

namespace {
int ceilingCount(const QStringList& state)
{
    return int(std::count_if(state.begin(), state.end(), [](const QString& l) { return l.startsWith("ceiling "); }));
}
}  // namespace

TEST_F(UpdateGraphFixture, WallEditsInsideAccessorsLeaveTheRoomsAFullRebuildFinds)
{
    Floor* floor = addFloor(true);
    std::vector<Node*> n;
    std::vector<Wall*> w;
    auto node = [&](AccessorFloor& a, double x, double y) {
        n.push_back(static_cast<Node*>(FloorItemFactory::createNode(fw::Point(x, y), nullptr, 250, false, a)));
    };
    auto wall = [&](AccessorFloor& a, int from, int to) {
        w.push_back(static_cast<Wall*>(FloorItemFactory::createWall(n[size_t(from)], n[size_t(to)], nullptr, false, a)));
    };
    // The same walls drawn afresh on a floor of their own, in one action.
    auto drawnAfresh = [&] {
        Floor* fresh = addFloor(false);
        {
            AccessorFloor a(fresh, AccessorReason::MouseUp, true);
            std::map<Node*, Node*> copies;
            for (Node* original : n)
                copies[original] = static_cast<Node*>(FloorItemFactory::createNode(original->origin(), nullptr, 250, false, a));
            AccessorFloor read(floor, AccessorReason::AdHocRead, false);
            for (const fw::Value& v : *read.newWalls)
                if (auto* original = v.as<Wall>())
                    FloorItemFactory::createWall(copies[original->originNode()], copies[original->destinationNode()], nullptr, false, a);
        }
        return shapeOf(derivedState(fresh));
    };
    auto check = [&](const char* step, int rooms) {
        SCOPED_TRACE(step);
        const QStringList afterAction = derivedState(floor);
        EXPECT_EQ(ceilingCount(afterAction), rooms);
        EXPECT_EQ(shapeOf(afterAction), drawnAfresh());
        EXPECT_EQ(afterAction, rebuiltState(floor));
    };

    {  // One room drawn.
        AccessorFloor a(floor, AccessorReason::MouseUp, true);
        node(a, 0, 0), node(a, 400, 0), node(a, 400, 300), node(a, 0, 300);
        wall(a, 0, 1), wall(a, 1, 2), wall(a, 2, 3), wall(a, 3, 0);
    }
    check("square drawn", 1);
    {  // A second room beside it, sharing the wall 1-2.
        AccessorFloor a(floor, AccessorReason::MouseUp, true);
        node(a, 800, 0), node(a, 800, 300);
        wall(a, 1, 4), wall(a, 4, 5), wall(a, 5, 2);
    }
    check("second room drawn", 2);
    // The shared wall dragged to the right: minor steps, then the mouse-up.
    for (double x : {450.0, 500.0, 550.0}) {
        AccessorFloor a(floor, AccessorReason::MouseDragged, true);
        // As a drag step moves nodes: the new origin, then the change told to the walls around.
        for (auto [node, y] : {std::pair(n[1], 0.0), std::pair(n[2], 300.0)}) {
            node->setValueForKeyPath(fw::Value(fw::Point(x, y)), "properties.origin");
            node->triggerWNCChange();
        }
    }
    {
        AccessorFloor a(floor, AccessorReason::MouseUp, true);
    }
    check("shared wall moved", 2);
    {  // The shared wall deleted from the menu, a structural change that asks for a full run.
        AccessorFloor a(floor, AccessorReason::MenuCommand, true);
        a.fullUpdateRequested = true;
        FloorItemFactory::deleteWall(w[1], a);
    }
    check("shared wall deleted", 1);
}

TEST_F(UpdateGraphFixture, ANestedAccessorRunsItsOwnGraphAndLeavesTheOuterOneCurrent)
{
    auto outer = std::make_unique<AccessorDoc>(&document, AccessorReason::MouseUp, true);
    record(*outer);
    outer->MarkTrigger(UpdateMap::CURSOR);
    {
        AccessorDoc inner(&document, AccessorReason::MouseUp, true);
        record(inner);
        inner.MarkTrigger(UpdateMap::FIELDS_VIEW);
        EXPECT_EQ(GetCurrentAccessorDoc(), &inner);
    }
    EXPECT_EQ(log, words("fieldsView"));
    EXPECT_EQ(GetCurrentAccessorDoc(), outer.get());
    log.clear();
    outer.reset();
    EXPECT_EQ(log, words("cursor"));
}

TEST_F(UpdateGraphFixture, TheRoomUpdaterQueuesEveryGapOfTheFloorForDaylight)
{
    Floor* floor = addFloor(true);
    // Any two objects stand for the floor's gaps: only their being queued is looked at.
    auto gapA = fw::make<fw::Dictionary>(), gapB = fw::make<fw::Dictionary>();
    gapA->setObject(fw::Value(QString("a")), "unique");
    gapB->setObject(fw::Value(QString("b")), "unique");
    qint64 queued = -1;
    recorders[UpdateMap::gapToDaylight]->onRun = [&](AccessorDoc&, QueueContext* q) {
        queued = q && q->daylightGaps ? q->daylightGaps->count() : 0;
    };
    {
        AccessorFloor a(floor, AccessorReason::MouseUp, true);
        record(a);
        a.updateMap->node(UpdateMap::room).updater = UpdateFacade::roomUpdater();
        a.newGaps->addObject(gapA.get());
        a.newGaps->addObject(gapB.get());
        a.MarkTrigger(UpdateMap::WNC_2D_GEOMETRY);
    }
    EXPECT_EQ(queued, 2);
    EXPECT_TRUE(log.contains("gapToDaylight"));
}
