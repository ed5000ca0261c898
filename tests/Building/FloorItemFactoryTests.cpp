// The floor item factory: deletions and what they take with them, inside floor accessors.
#include "BuildingFixture.h"
#include "Classes/Building/FloorRefs.h"
#include "Classes/Building/FloorInternals.h"

#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Building/RoomUpdater.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/Model/GraphicsView.h"
#include "Classes/Model/ILibDataFactory.h"
#include "Classes/Transactions/IACBehaviour.h"

#include <algorithm>

namespace {
// Real nodes and walls, made through floor accessors as the plan editor makes them. Node i stands
// at (100 i, 100 (i mod 2)).
struct Graph {
    Floor* floor;
    // The refs keep nodes and walls alive after the floor has dropped them, so a test can still
    // ask a deleted one whether it is valid.
    std::vector<fw::Ref<Node>> nodes;
    std::vector<fw::Ref<Wall>> walls;

    // All nodes are made in one accessor, which ends with the constructor, so they are stored on
    // the floor before the first connect(). The zigzag keeps neighbouring walls out of one line.
    Graph(Floor* f, int nodeCount) : floor(f)
    {
        AccessorFloor a(f, AccessorReason::EditCommand, true);
        for (int i = 0; i < nodeCount; ++i)
            nodes.emplace_back(static_cast<Node*>(
                FloorItemFactory::createNode(fw::Point(100.0 * i, 100.0 * (i % 2)), nullptr, 250, false, a)));
    }
    // Takes positions in the node list, counted from 0. Every wall gets an accessor of its own and
    // is therefore stored by the time the pointer is returned.
    Wall* connect(int from, int to)
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        walls.emplace_back(static_cast<Wall*>(
            FloorItemFactory::createWall(nodes.at(from).get(), nodes.at(to).get(), nullptr, false, a)));
        return walls.back().get();
    }
};

int countOf(const fw::Ref<fw::Array>& list) { return int(list->count()); }
}  // namespace

using FloorItemFactoryTest = BuildingFixture;

TEST_F(FloorItemFactoryTest, DeletingALonelyWallTakesItsNodes)
{
    Floor* floor = building->selectedFloor();
    Graph g(floor, 2);
    Wall* wall = g.connect(0, 1);
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        a.SetSelection(wall);
        FloorItemFactory::deleteWall(wall, a);
        EXPECT_TRUE(a.newSelection->isEmpty());
        EXPECT_TRUE(a.IsFullUpdate());
        // The accessor's own view already has no nodes, though the floor's stored lists still hold
        // the wall. Code running inside an accessor has to ask the behaviour for the current
        // state.
        EXPECT_EQ(a.behaviour->NodesInFloor()->count(), 0);
        // The stored lists change only when the accessor ends.
        EXPECT_EQ(countOf(floor->floorInternals().walls), 1);
    }
    EXPECT_EQ(countOf(floor->floorInternals().walls), 0);
    EXPECT_EQ(countOf(floor->floorInternals().nodes), 0);
    EXPECT_EQ(countOf(floor->floorRefs().items), 0);
}

TEST_F(FloorItemFactoryTest, DeletingOneWallOfAClosedRoomKeepsEveryNode)
{
    Floor* floor = building->selectedFloor();
    Graph g(floor, 4);
    // The walls form the ring 0-1-2-3-0. Without 0-1, node 0 still has the wall from 3 and node 1
    // the wall to 2, so neither is orphaned.
    Wall* first = g.connect(0, 1);
    g.connect(1, 2);
    g.connect(2, 3);
    g.connect(3, 0);
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        FloorItemFactory::deleteWall(first, a);
    }
    EXPECT_EQ(countOf(floor->floorInternals().walls), 3);
    EXPECT_EQ(countOf(floor->floorInternals().nodes), 4);
}

TEST_F(FloorItemFactoryTest, DeletingANodeTakesItsWallsAndOrphanedNeighbours)
{
    Floor* floor = building->selectedFloor();
    Graph g(floor, 5);
    g.connect(0, 1);
    g.connect(0, 2);
    g.connect(0, 3);
    g.connect(3, 4);
    // Set by hand to check that the floor does not go on pointing at a node that has been deleted.
    floor->floorRefs().dockingNode = g.nodes[0].get();
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        // Node 0 takes three walls with it. Nodes 1 and 2 had no other wall and go too, while node
        // 3 is held by its wall to node 4: of five nodes two are left.
        FloorItemFactory::deleteNode(g.nodes[0].get(), a);
    }
    EXPECT_EQ(floor->dockingNode(), nullptr);
    EXPECT_EQ(countOf(floor->floorInternals().walls), 1);   // 4->5 stays
    EXPECT_EQ(countOf(floor->floorInternals().nodes), 2);   // nodes 4 and 5
}

TEST_F(FloorItemFactoryTest, SuspendedOrLockedNodesSurvive)
{
    Floor* floor = building->selectedFloor();
    Graph g(floor, 3);
    Wall* w1 = g.connect(0, 1);
    // While this is in force a wall that goes leaves its end nodes behind. Every begin needs one
    // matching end, as the last part of the test shows.
    floor->beginSuspendNodeDeletion();
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        FloorItemFactory::deleteWall(w1, a);
        floor->endSuspendNodeDeletion(a);
    }
    EXPECT_EQ(countOf(floor->floorInternals().walls), 0);
    // Ending the suspension does not collect the nodes that lost their wall meanwhile: both ends
    // are still there, next to node 2, which never had one.
    EXPECT_EQ(countOf(floor->floorInternals().nodes), 3);

    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        // Deleting the locked node 2 has no effect, whereas node 0 goes as asked. Nodes 1 and 2
        // are left, so a node without walls is not removed merely because another one is.
        g.nodes[2]->lockNode(a.services.get());
        FloorItemFactory::deleteNode(g.nodes[2].get(), a);
        FloorItemFactory::deleteNode(g.nodes[0].get(), a);
    }
    EXPECT_EQ(countOf(floor->floorInternals().nodes), 2);

    fw::LogCapture log;
    AccessorFloor a(floor, AccessorReason::EditCommand, true);
    // There is no begin left to match this end, so the count drops to -1 and is logged.
    floor->endSuspendNodeDeletion(a);
    EXPECT_TRUE(log.contains("-[Floor endSuspendNodeDeletion:] - _nodeDeletionSuspendCount : -1"));
}

TEST_F(FloorItemFactoryTest, DeletingWhatIsNotOnTheFloorOnlyUnselectsIt)
{
    Floor* floor = building->selectedFloor();
    auto stranger = TestItem::make("s");
    AccessorFloor a(floor, AccessorReason::EditCommand, true);
    // The item was never added to the floor but is selected. Both delete calls clear the selection
    // and leave the item itself valid, since it is not the floor's to delete.
    a.SetSelection(stranger.get());
    FloorItemFactory::deleteFurniture(stranger.get(), a);
    FloorItemFactory::deleteGap(stranger.get(), a);
    EXPECT_TRUE(a.newSelection->isEmpty());
    EXPECT_TRUE(stranger->isValid());
}

TEST_F(FloorItemFactoryTest, FurnitureAndStairsLeaveTheirFloors)
{
    Floor* ground = building->selectedFloor();
    Floor* upper = addFloor();
    auto stair = stairOn(ground, 0);
    {
        AccessorFloor a(ground, AccessorReason::EditCommand, true);
        // The stair is added through the ground floor's accessor only, yet it turns up on the
        // floor above as well.
        a.AddFurniture(stair.get());
    }
    EXPECT_EQ(countOf(upper->floorInternals().furnitures), 1);
    {
        AccessorFloor a(ground, AccessorReason::EditCommand, true);
        FloorItemFactory::deleteFurniture(stair.get(), a);
        // The upper floor loses the stair at once, with the accessor still open. The ground
        // floor's own stored list is checked after the block, when the accessor has ended.
        EXPECT_EQ(countOf(upper->floorInternals().furnitures), 0);
    }
    EXPECT_EQ(countOf(ground->floorInternals().furnitures), 0);
}

TEST_F(FloorItemFactoryTest, MissingPlanClassesAndUnknownItems)
{
    Floor* floor = building->selectedFloor();
    fw::LogCapture log;
    AccessorFloor a(floor, AccessorReason::EditCommand, true);
    // This part applies only where no Node class can be created. Elsewhere it is skipped, and the
    // test goes on with the unknown item.
    if (const fw::Class* node = fw::Class::classNamed("Node"); !node || !node->canCreate()) {
        EXPECT_EQ(FloorItemFactory::createNode(fw::Point(1, 2), nullptr, 230, true, a), nullptr);
        EXPECT_TRUE(log.contains("Node == NULL"));
        EXPECT_EQ(a.behaviour->NodesInFloor()->count(), 0);
    }
    // An item of a kind the factory has no branch for is reported by its class name and otherwise
    // passed over.
    FloorItemFactory::deleteItems(*fw::Array::create({TestItem::make("odd")}), a);
    EXPECT_TRUE(log.contains("+[FloorItemFactory deleteItems:accessor:] - unhandled type : TestItem"));
}

// A plan view that records which items it was told are going.
class TestRecordingView : public GraphicsView, public IPlanViewDeletions {
    FW_OBJECT(TestRecordingView, GraphicsView)
public:
    // Notes every announcement, repeats included, so that a second one for the same item is
    // visible in the count.
    void itemWillBeDeleted(fw::Object* item, AccessorDoc&) override { received.push_back(item); }
    int announced(fw::Object* item) const { return int(std::count(received.begin(), received.end(), item)); }

    // Plain pointers, used only for comparing. The tests hold the items themselves.
    std::vector<fw::Object*> received;
};
FW_DEFINE_CLASS(TestRecordingView, GraphicsView, fw::NotArchivable)

TEST_F(FloorItemFactoryTest, ABatchDeletesEachObjectOnceByItsKind)
{
    Floor* floor = building->selectedFloor();
    PlanGraph g(floor, 3, {{0, 1}, {1, 2}});
    Wall* w01 = g.walls[0].get();
    auto camera = fw::make<CameraRep>();
    auto view = fw::make<TestRecordingView>();
    // The view is local to the test while the document belongs to the fixture, so the pointer is
    // taken back before the test goes on to its checks.
    document.floorView_ = view.get();
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        // Node 1 goes with the wall; the batch's own request for it then finds it invalid.
        FloorItemFactory::deleteItems(*fw::Array::create({w01, g.nodes[0].get(), camera.get()}), a);
    }
    document.floorView_ = nullptr;
    EXPECT_EQ(view->announced(w01), 1);
    // Node 0 is reached twice, as the orphan of its wall and as an entry of the batch, but is
    // announced only once.
    EXPECT_EQ(view->announced(g.nodes[0].get()), 1);
    // The camera was in the batch as well, but the plan view is not told about it.
    EXPECT_EQ(view->announced(camera.get()), 0);
    EXPECT_EQ(countOf(floor->floorInternals().walls), 1);
    EXPECT_EQ(countOf(floor->floorInternals().nodes), 2);
    EXPECT_FALSE(g.nodes[0]->isValid());
    EXPECT_TRUE(g.nodes[1]->isValid());
}

TEST_F(FloorItemFactoryTest, AWallThatGoesReleasesOnlyTheFurnitureSlidingAlongIt)
{
    Floor* floor = building->selectedFloor();
    PlanGraph g(floor, 4, {{0, 1}, {1, 2}, {2, 3}});
    Wall* w01 = g.walls[0].get();
    Wall* w12 = g.walls[1].get();
    Wall* w23 = g.walls[2].get();
    // Two pieces on the middle wall, one on each other wall, one free.
    std::vector<fw::Ref<Stair>> pieces;
    // The order matters below: pieces 0 and 3 are on the middle wall, 1 on the first, 4 on the
    // last, and 2 is attached to nothing.
    for (Wall* w : {w12, w01, static_cast<Wall*>(nullptr), w12, w23}) {
        pieces.push_back(stairOn(floor, 0));
        if (w)
            pieces.back()->dockToSlideWall(w, 2);
    }
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        for (const auto& p : pieces)
            a.AddFurniture(p.get());
    }
    // Lists the wall of every piece in order, so one comparison shows which were released and also
    // which were left alone.
    auto docked = [&] {
        std::vector<const Wall*> walls;
        for (const auto& p : pieces)
            walls.push_back(p->slideWall());
        return walls;
    };
    {
        // A batch: the first piece on the middle wall goes between the walls, so its wall finds it gone.
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        FloorItemFactory::deleteItems(*fw::Array::create({w01, pieces[0].get(), w12}), a);
        // Pieces 1 and 3 are released with their walls. Piece 0 had been deleted before its wall's
        // turn came, so it is no longer among the floor's furniture and still names that wall.
        // Piece 4 is on a wall that stays.
        EXPECT_EQ(docked(), (std::vector<const Wall*>{w12, nullptr, nullptr, nullptr, w23}));
    }
    {
        // One wall on its own.
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        FloorItemFactory::deleteWall(w23, a);
        EXPECT_EQ(pieces[4]->slideWall(), nullptr);
    }
}

TEST_F(FloorItemFactoryTest, DeletingACeilingTakesTheWallsOnlyItsRoomUses)
{
    // Two rooms side by side sharing the wall x = 300.
    Floor* floor = building->selectedFloor();
    const std::vector<fw::Object*> rooms = buildRoomGrid(floor, 2, 1);
    ASSERT_TRUE(rooms.at(0) && rooms.at(1));
    // Two top, two bottom and three upright walls make seven; three columns of two nodes make six.
    ASSERT_EQ(countOf(floor->floorInternals().walls), 7);
    ASSERT_EQ(countOf(floor->floorInternals().nodes), 6);
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        // Only the ceiling is named in the batch. The walls to delete are found through its room,
        // and those that another room needs are left out.
        FloorItemFactory::deleteItems(*fw::Array::create({rooms[0]}), a);
    }
    // The left room's left, top and bottom walls go with its two outer corners; the shared wall stays.
    EXPECT_EQ(countOf(floor->floorInternals().walls), 4);
    EXPECT_EQ(countOf(floor->floorInternals().nodes), 4);
    for (const fw::Value& v : *floor->floorInternals().walls) {
        const Wall* w = v.as<Wall>();
        // Whatever is left has both ends at x = 300 or beyond. The shared wall itself just meets
        // this with a minimum of 300.
        EXPECT_GE(std::min(w->originNodeOrigin().x, w->destinationNodeOrigin().x), 300) << w->unique().toStdString();
    }
}

TEST_F(FloorItemFactoryTest, DeletingTheSelectionAsksTheClipboardAndSparesCameraAndInnerRooms)
{
    PlanKinds kinds;
    if (!kinds.available())
        GTEST_SKIP() << "the plan classes are built";
    Floor* floor = building->selectedFloor();
    // The middle room of three by three: a room others surround.
    const std::vector<fw::Object*> rooms = buildRoomGrid(floor, 3, 3);
    // Index 4 is the second room of the second row, whether the rooms are counted by rows or by
    // columns.
    fw::Object* inner = rooms.at(4);
    ASSERT_TRUE(inner);
    Wall* wall = floor->floorInternals().walls->objectAtIndex(0).as<Wall>();
    const qint64 wallCount = floor->floorInternals().walls->count();
    auto camera = KindItem::make(kinds.camera, "camera");

    // Static, so that the method below can read it without capturing anything. It outlives the
    // test for the same reason and is set back to false at the end.
    static bool allowed = false;
    fw::Class* clipboardKind = standInClass("TestClipboard");
    clipboardKind->addMethod("canDelete:", [](fw::Object*, const fw::Arguments&) { return fw::Value(allowed); });
    auto clipboard = KindItem::make(clipboardKind, "clipboard");
    const auto selection = fw::Array::create({wall, camera.get(), inner});

    fw::LogCapture log;
    // The first round has no clipboard manager, the second has one that answers no. Either way
    // nothing may be deleted and all three items stay selected.
    for (fw::Object* manager : {static_cast<fw::Object*>(nullptr), static_cast<fw::Object*>(clipboard.get())}) {
        document.copyPasteManager_ = manager;
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        a.SetSelection(selection.get());
        FloorItemFactory::deleteSelectedItems(a);
        EXPECT_EQ(a.newSelection->count(), 3);
    }
    EXPECT_TRUE(log.contains("+[FloorItemFactory deleteSelectedItems:] - copyPasteManager == NULL"));
    EXPECT_EQ(countOf(floor->floorInternals().walls), wallCount);

    allowed = true;
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        a.SetSelection(selection.get());
        FloorItemFactory::deleteSelectedItems(a);
        EXPECT_EQ(a.newSelection->count(), 2);  // the camera and the inner room stay
    }
    document.copyPasteManager_ = nullptr;
    allowed = false;
    // The wall goes; its nodes keep other walls; the surrounded room is not deleted.
    EXPECT_EQ(countOf(floor->floorInternals().walls), wallCount - 1);
    // Three by three rooms have four by four nodes, and none is lost: each end of the deleted wall
    // still has other walls.
    EXPECT_EQ(countOf(floor->floorInternals().nodes), 16);
    EXPECT_EQ(floor->floorRefs().ceilings->indexOfObjectIdenticalTo(fw::Value(inner)) != fw::Array::NotFound, true);
}

TEST_F(FloorItemFactoryTest, DoorsAndWindowsByPathOrDefaultModelGoThroughTheLibrary)
{
    Floor* floor = building->selectedFloor();
    fw::LogCapture log;
    AccessorFloor a(floor, AccessorReason::EditCommand, true);
    // Without a library the path can't be resolved, so no door is made and the reason is logged.
    EXPECT_EQ(FloorItemFactory::createDoor(fw::Point(1, 1), false, QString("Models:Doors/D.xml"), nullptr, a), nullptr);
    EXPECT_TRUE(
        log.contains("+[FloorItemFactory createDoor:resetFlipped_:incompletePath:wall:accessor:] - libDataFactory == NULL"));

    // A path the library does not know makes no window.
    struct RecordingLibrary : ILibDataFactory {
        // Keeps each path it is asked for and knows none of them, so the test sees the requests
        // without any model being loaded.
        fw::Object* libDataObjectForIncompletePath(const QString& path) override
        {
            paths.push_back(path);
            return nullptr;
        }
        QStringList paths;
    } library;
    // The library lives on the stack, so the document's pointer is cleared before the test ends.
    document.libDataFactory_ = &library;
    EXPECT_EQ(FloorItemFactory::createWindow(fw::Point(1, 1), false, QString("Models:W.xml"), nullptr, a), nullptr);
    EXPECT_TRUE(log.contains(
        "+[FloorItemFactory createWindow:resetFlipped_:incompletePath:wall:accessor:] - libData == NULL ( Models:W.xml )"));
    EXPECT_EQ(library.paths, QStringList{"Models:W.xml"});

    // The short form takes the gap tool's default model.
    if (fw::Class* tool = standInClass("GapTool")) {
        tool->addMethod("defaultDoorModelIncompletePath",
                        [](fw::Object*, const fw::Arguments&) { return fw::Value(QString("Models:Doors/Std.xml")); });
        FloorItemFactory::createDoor(fw::Point(1, 1), true, static_cast<fw::Object*>(nullptr), a);
        // The first path came from the window above, the second from this door. The size is
        // asserted first because back() needs a list that is not empty.
        ASSERT_EQ(library.paths.size(), 2);
        EXPECT_EQ(library.paths.back(), "Models:Doors/Std.xml");
    }
    document.libDataFactory_ = nullptr;
    // None of the failed attempts has left a half-made gap in the accessor.
    EXPECT_EQ(a.newGaps->count(), 0);
}

// Room surfaces leave the floor without asking the base class for a delete step: a room update
// that loses its room, and a room deleted as an item, both end with nothing logged.
TEST_F(FloorItemFactoryTest, RoomSurfacesGoQuietly)
{
    struct Way {
        const char* name;
        bool byUpdate;  // else the room itself is deleted
    };
    for (const Way& way : {Way{"room update after a wall goes", true}, Way{"the room deleted", false}}) {
        SCOPED_TRACE(way.name);
        // The second way gets a floor of its own, as the first one leaves its floor with three
        // walls and no room.
        Floor* floor = way.byUpdate ? building->selectedFloor() : addFloor();
        const std::vector<fw::Object*> rooms = buildRoomGrid(floor, 1, 1);
        ASSERT_TRUE(rooms.at(0));
        ASSERT_EQ(countOf(floor->floorRefs().ceilings), 1);
        ASSERT_EQ(countOf(floor->floorRefs().ceilingGroups), 1);
        // Capturing starts after the room is built, so only messages from taking it away are
        // counted.
        fw::LogCapture log;
        {
            AccessorFloor a(floor, AccessorReason::EditCommand, true);
            if (way.byUpdate) {
                // Any of the four walls will do, since a room with one side open is no longer a
                // room.
                FloorItemFactory::deleteWall(floor->floorInternals().walls->objectAtIndex(0).as<Wall>(), a);
                // The update runs in the same accessor as the deletion and already sees the wall
                // as gone.
                const RoomUpdateCounts counts = RoomUpdater::updateRooms(a);
                EXPECT_EQ(counts.ceilingsDeleted, 1);
                EXPECT_EQ(counts.groupsDeleted, 1);
            } else {
                FloorItemFactory::deleteItems(*fw::Array::create({rooms[0]}), a);
            }
        }
        EXPECT_EQ(countOf(floor->floorRefs().ceilings), 0);
        EXPECT_EQ(countOf(floor->floorRefs().ceilingGroups), 0);
        // Only this phrase is ruled out. If it does appear, the whole log is printed to show where
        // it came from.
        EXPECT_EQ(log.count("has to be overwritten"), 0) << log.lines().join("\n").toStdString();
    }
}
