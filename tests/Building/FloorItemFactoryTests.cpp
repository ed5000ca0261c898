// The floor item factory: deletions and what they take with them, inside floor accessors.
#include "BuildingFixture.h"

#include "Building/FloorItemFactory.h"
#include "Transactions/IACBehaviour.h"

namespace {
struct Graph {
    Floor* floor;
    std::vector<fw::Ref<TestItem>> nodes, walls;

    Graph(Floor* f, int nodeCount) : floor(f)
    {
        for (int i = 0; i < nodeCount; ++i) {
            nodes.push_back(TestItem::make(QString::number(i + 1), f));
            store(*f->floorInternals().nodes, nodes.back());
        }
    }
    void store(fw::Array& list, const fw::Ref<TestItem>& item)
    {
        list.addObject(item);
        floor->floorRefs().items->addObject(item);
    }
    TestItem* connect(int a, int b)
    {
        auto w = TestItem::make(nodes[a]->unique + "->" + nodes[b]->unique, floor);
        w->originNode = nodes[a].get();
        w->destinationNode = nodes[b].get();
        nodes[a]->walls->addObject(w);
        nodes[b]->walls->addObject(w);
        store(*floor->floorInternals().walls, w);
        walls.push_back(w);
        return w.get();
    }
};

int countOf(const fw::Ref<fw::Array>& list) { return int(list->count()); }
}  // namespace

using FloorItemFactoryTest = BuildingFixture;

TEST_F(FloorItemFactoryTest, DeletingALonelyWallTakesItsNodes)
{
    Floor* floor = building->selectedFloor();
    Graph g(floor, 2);
    TestItem* wall = g.connect(0, 1);
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        a.SetSelection(wall);
        FloorItemFactory::deleteWall(wall, a);
        EXPECT_TRUE(a.newSelection->isEmpty());
        EXPECT_TRUE(a.IsFullUpdate());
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
    TestItem* first = g.connect(0, 1);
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
    floor->floorRefs().dockingNode = g.nodes[0].get();
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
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
    TestItem* w1 = g.connect(0, 1);
    floor->beginSuspendNodeDeletion();
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        FloorItemFactory::deleteWall(w1, a);
        floor->endSuspendNodeDeletion(a);
    }
    EXPECT_EQ(countOf(floor->floorInternals().walls), 0);
    EXPECT_EQ(countOf(floor->floorInternals().nodes), 3);

    g.nodes[2]->nodeLocked = true;
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        FloorItemFactory::deleteNode(g.nodes[2].get(), a);
        FloorItemFactory::deleteNode(g.nodes[0].get(), a);
    }
    EXPECT_EQ(countOf(floor->floorInternals().nodes), 2);

    fw::LogCapture log;
    AccessorFloor a(floor, AccessorReason::EditCommand, true);
    floor->endSuspendNodeDeletion(a);
    EXPECT_TRUE(log.contains("-[Floor endSuspendNodeDeletion:] - _nodeDeletionSuspendCount : -1"));
}

TEST_F(FloorItemFactoryTest, DeletingWhatIsNotOnTheFloorOnlyUnselectsIt)
{
    Floor* floor = building->selectedFloor();
    auto stranger = TestItem::make("s");
    AccessorFloor a(floor, AccessorReason::EditCommand, true);
    a.SetSelection(stranger.get());
    FloorItemFactory::deleteFurniture(stranger.get(), a);
    FloorItemFactory::deleteGap(stranger.get(), a);
    EXPECT_TRUE(a.newSelection->isEmpty());
    EXPECT_TRUE(stranger->connected);
}

TEST_F(FloorItemFactoryTest, FurnitureAndStairsLeaveTheirFloors)
{
    Floor* ground = building->selectedFloor();
    Floor* upper = addFloor();
    auto stair = TestItem::make("st", ground);
    stair->isStair = true;
    stair->relevantFloors = fw::Array::create({ground, upper});
    {
        AccessorFloor a(ground, AccessorReason::EditCommand, true);
        a.AddFurniture(stair.get());
    }
    EXPECT_EQ(countOf(upper->floorInternals().furnitures), 1);
    {
        AccessorFloor a(ground, AccessorReason::EditCommand, true);
        FloorItemFactory::deleteFurniture(stair.get(), a);
        EXPECT_EQ(countOf(upper->floorInternals().furnitures), 0);
    }
    EXPECT_EQ(countOf(ground->floorInternals().furnitures), 0);
}

TEST_F(FloorItemFactoryTest, MissingPlanClassesAndUnknownItems)
{
    Floor* floor = building->selectedFloor();
    fw::LogCapture log;
    AccessorFloor a(floor, AccessorReason::EditCommand, true);
    if (!fw::Class::classNamed("Node")) {
        EXPECT_EQ(FloorItemFactory::createNode(fw::Point(1, 2), nullptr, 230, true, a), nullptr);
        EXPECT_TRUE(log.contains("Node == NULL"));
        EXPECT_EQ(a.behaviour->NodesInFloor()->count(), 0);
    }
    FloorItemFactory::deleteItems(*fw::Array::create({TestItem::make("odd")}), a);
    EXPECT_TRUE(log.contains("+[FloorItemFactory deleteItems:accessor:] - unhandled type : TestItem"));
}

TEST_F(FloorItemFactoryTest, ACeilingForAKnownRoomIsLogged)
{
    Floor* floor = building->selectedFloor();
    auto room = TestItem::make("1;2;3;");
    auto ceiling = TestItem::make("c", floor);
    ceiling->room = room.get();
    floor->floorRefs().ceilings->addObject(ceiling);
    fw::LogCapture log;
    AccessorFloor a(floor, AccessorReason::EditCommand, true);
    fw::Object* made = FloorItemFactory::createCeiling(room.get(), a, nullptr);
    EXPECT_TRUE(log.contains("attempt to create ceiling with nodes identical to existing one!"));
    if (!fw::Class::classNamed("Ceiling")) {
        EXPECT_EQ(made, nullptr);
        EXPECT_EQ(a.newCeilings->count(), 1);
    }
}
