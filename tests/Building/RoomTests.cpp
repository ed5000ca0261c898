#include "Classes/Building/CleanGraphAlg.h"
#include "Classes/Building/DropNodesAlg.h"
#include "Classes/Building/RoomBalanceFacade.h"
#include "Classes/Building/RoomFacade.h"
#include "Classes/Building/RoomValidate.h"
#include "Classes/Building/SplitGraphAlg.h"
#include "Platform/Archive/KeyedArchiver.h"
#include "Platform/Archive/KeyedUnarchiver.h"
#include "Platform/Core/Array.h"
#include "Platform/Core/Log.h"
#include "RoomFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

std::vector<QString> uniques(const RoomDictionary& rooms)
{
    std::vector<QString> r;
    for (const auto& [u, room] : rooms) {
        EXPECT_EQ(u, room->unique());
        r.push_back(u);
    }
    return r;
}

// Three rooms side by side in a row and one room across the top: 3 x 4 m each below, 9 x 3 m above.
void buildFlat(Plan& p)
{
    const double xs[] = {0, 300, 600, 900};
    for (int i = 0; i < 4; ++i) {
        p.node(100 + i, xs[i], 0);
        p.node(110 + i, xs[i], 400);
    }
    p.node(120, 0, 700);
    p.node(123, 900, 700);
    for (int i = 0; i < 3; ++i) {
        p.wall(100 + i, 101 + i);
        p.wall(110 + i, 111 + i);
    }
    for (int i = 0; i < 4; ++i)
        p.wall(100 + i, 110 + i);
    p.wall(110, 120);
    p.wall(120, 123);
    p.wall(123, 113);
}

// Two rooms w x h side by side: nodes 1, 2, 3 along the bottom, 4, 5, 6 back along the top,
// split by the wall 2-5.
void buildTwoRooms(Plan& p, double w, double h, bool virtualSplit)
{
    p.nodes({{1, 0, 0}, {2, w, 0}, {3, 2 * w, 0}, {4, 2 * w, h}, {5, w, h}, {6, 0, h}});
    p.loop({1, 2, 3, 4, 5, 6});
    p.wall(2, 5, virtualSplit);
}

}  // namespace

TEST(Room, UniquesSortNodeUniquesAsText)
{
    Plan p;
    auto* a = p.node(99, 0, 0);
    auto* b = p.node(100, 100, 0);
    auto* c = p.node(1000, 0, 100);
    EXPECT_EQ(Room::buildUniqueWithNodes({a, b, c}), "100;1000;99;");
    EXPECT_EQ(Room::buildUniqueWithNodes({c, a, b}), "100;1000;99;");
    EXPECT_EQ(Room::buildUniqueWithNodes({a, b}, c), "100;1000;99;");
    EXPECT_EQ(Room::buildUniqueWithNodes({a, b, c}, c), "100;1000;99;");
    EXPECT_EQ(Room::buildUniqueWithNodes({a, b}, QString("99")), "100;99;99;");
    EXPECT_EQ(Room::buildUniqueWithNodes_excludingNode({a, b, c}, b), "1000;99;");
    EXPECT_EQ(Room::buildUniqueWithNodes_excludingNodeUnique({a, b, c}, "1000"), "100;99;");
    EXPECT_EQ(Room::buildUniqueWithNodeUniques({"b", "a"}), "a;b;");
}

TEST(RoomFacade, SquareIsOneRoomAndItsOutlineAContainer)
{
    Plan p;
    p.nodes({{100, 0, 0}, {101, 400, 0}, {102, 400, 300}, {103, 0, 300}});
    p.loop({100, 101, 102, 103});
    std::vector<fw::Ref<Room>> containers;
    const RoomDictionary rooms = RoomFacade::roomsForNodes(p.nodes(), p.walls(), containers);
    ASSERT_EQ(uniques(rooms), std::vector<QString>{"100;101;102;103;"});
    const fw::Ref<Room> room = rooms.begin()->second;
    EXPECT_DOUBLE_EQ(roomArea(*room), 120000);
    EXPECT_EQ(room->walls().size(), 4u);
    // Walls all run one way round: every walk of the first pass finds the outline.
    ASSERT_EQ(containers.size(), 4u);
    for (const auto& c : containers)
        EXPECT_EQ(c->unique(), "100;101;102;103;");
}

TEST(RoomFacade, FindsTheRoomsOfAFlat)
{
    Plan p;
    buildFlat(p);
    std::vector<fw::Ref<Room>> containers;
    const RoomDictionary rooms = RoomFacade::roomsForNodes(p.nodes(), p.walls(), containers);
    EXPECT_EQ(uniques(rooms), std::vector<QString>({"100;101;110;111;", "101;102;111;112;", "102;103;112;113;", "110;111;112;113;120;123;"}));
    EXPECT_DOUBLE_EQ(roomArea(*rooms.at("100;101;110;111;")), 120000);
    EXPECT_DOUBLE_EQ(roomArea(*rooms.at("110;111;112;113;120;123;")), 270000);
    // The outline of the whole flat is a container cycle, never a room.
    ASSERT_FALSE(containers.empty());
    for (const auto& c : containers)
        EXPECT_EQ(c->unique(), "100;101;102;103;110;113;120;123;");
}

TEST(RoomFacade, LShapedRoomWithADanglingWall)
{
    Plan p;
    p.nodes({{1, 0, 0}, {2, 600, 0}, {3, 600, 200}, {4, 200, 200}, {5, 200, 400}, {6, 0, 400}});
    p.loop({1, 2, 3, 4, 5, 6});
    // A wall sticking into the room from a corner, and a free-standing wall outside.
    p.node(7, 100, 100);
    p.wall(1, 7);
    p.node(8, 900, 0);
    p.node(9, 900, 300);
    p.wall(8, 9);
    const RoomDictionary rooms = RoomFacade::roomsForNodes(p.nodes(), p.walls());
    ASSERT_EQ(uniques(rooms), std::vector<QString>{"1;2;3;4;5;6;"});
    EXPECT_DOUBLE_EQ(roomArea(*rooms.begin()->second), 160000);
    EXPECT_FALSE(rooms.begin()->second->containsNodeUnique("7"));
}

TEST(RoomFacade, PillarInsideARoomAndTwoBuildings)
{
    Plan p;
    p.nodes({{10, 0, 0}, {11, 500, 0}, {12, 500, 500}, {13, 0, 500}});
    p.loop({10, 11, 12, 13});
    p.nodes({{20, 200, 200}, {21, 250, 200}, {22, 250, 250}, {23, 200, 250}});
    p.loop({23, 22, 21, 20});
    p.nodes({{30, 1000, 0}, {31, 1300, 0}, {32, 1300, 300}, {33, 1000, 300}});
    p.loop({30, 31, 32, 33});
    const RoomDictionary rooms = RoomFacade::roomsForNodes(p.nodes(), p.walls());
    EXPECT_EQ(uniques(rooms), std::vector<QString>({"10;11;12;13;", "20;21;22;23;", "30;31;32;33;"}));
    // The pillar lies inside the room; the room's own outline ignores it.
    EXPECT_TRUE(rooms.at("10;11;12;13;")->outline().containsPoint({225, 225}));
    EXPECT_TRUE(rooms.at("20;21;22;23;")->isAbbreviationOfRoom(rooms.at("10;11;12;13;").get()));
    EXPECT_FALSE(rooms.at("10;11;12;13;")->isAbbreviationOfRoom(rooms.at("20;21;22;23;").get()));
}

TEST(RoomFacade, OpenWallsCloseNoRoom)
{
    Plan p;
    p.nodes({{1, 0, 0}, {2, 300, 0}, {3, 300, 300}, {4, 0, 300}, {5, 150, 150}});
    p.wall(1, 2);
    p.wall(2, 3);
    p.wall(3, 4);  // no wall back to 1
    p.wall(3, 5);
    p.node(6, 1000, 1000);  // a node without walls
    fw::LogCapture log;
    std::vector<fw::Ref<Room>> containers;
    EXPECT_TRUE(RoomFacade::roomsForNodes(p.nodes(), p.walls(), containers).empty());
    EXPECT_TRUE(containers.empty());
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST(RoomFacade, FigureEightGivesBothLoopsAndABowTieNone)
{
    Plan eight;
    eight.node(1, 0, 0);
    eight.node(2, 200, 0);
    eight.node(3, 200, 200);  // shared
    eight.nodes({{4, 0, 200}, {5, 400, 200}, {6, 400, 400}, {7, 200, 400}});
    eight.loop({1, 2, 3, 4});
    eight.loop({3, 5, 6, 7});
    EXPECT_EQ(uniques(RoomFacade::roomsForNodes(eight.nodes(), eight.walls())), std::vector<QString>({"1;2;3;4;", "3;5;6;7;"}));

    Plan bow;
    bow.nodes({{1, 0, 0}, {2, 200, 200}, {3, 200, 0}, {4, 0, 200}});
    bow.loop({1, 2, 3, 4});
    EXPECT_TRUE(RoomFacade::roomsForNodes(bow.nodes(), bow.walls()).empty());
    auto crossing = Room::roomWithNodes({bow.byUnique[1], bow.byUnique[2], bow.byUnique[3], bow.byUnique[4]});
    EXPECT_FALSE(RoomValidate::roomIsValid(crossing.get()));
    // A crossing cursor wall does not count.
    bow.wallRefs[0]->cursor = true;
    EXPECT_TRUE(RoomValidate::roomIsValid(crossing.get()));
}

TEST(RoomFacade, TwoWallsBetweenTwoNodesReportATwoNodeRoom)
{
    Plan p;
    p.node(1, 0, 0);
    p.node(2, 300, 0);
    p.wall(1, 2);
    p.wall(1, 2);
    fw::LogCapture log;
    const RoomDictionary rooms = RoomFacade::roomsForNodes(p.nodes(), p.walls());
    EXPECT_TRUE(log.contains("-[Room initWithNodes:] - node count < 3!"));
    for (const auto& [u, r] : rooms)
        EXPECT_EQ(r->nodes().size(), 2u);
}

TEST(RoomFacade, BadGeometryGivesNoRoomAndOneLogLine)
{
    Plan nan;
    nan.nodes({{1, 0, 0}, {2, 300, 0}, {3, std::nan(""), 300}, {4, 0, 300}});
    nan.loop({1, 2, 3, 4});
    fw::LogCapture log;
    EXPECT_TRUE(RoomFacade::roomsForNodes(nan.nodes(), nan.walls()).empty());
    EXPECT_EQ(log.lines(), QStringList{"+[RoomFacade roomsForNodes:floorWalls:containerRooms:] - node contains nan-values : 3"});

    Plan zero;
    zero.nodes({{1, 0, 0}, {2, 300, 0}, {3, 300, 300}});
    zero.node(4, 300, 300);  // on top of 3
    zero.node(5, 0, 300);
    zero.loop({1, 2, 3, 4, 5});
    log.clear();
    EXPECT_TRUE(RoomFacade::roomsForNodes(zero.nodes(), zero.walls()).empty());
    EXPECT_EQ(log.lines().size(), 1) << log.lines().join("\n").toStdString();
}

TEST(RoomFacade, RoomsOverRealWallsAndTheBalance)
{
    // Two ceilings split by a virtual wall inside one walled room, and a room closed only by
    // a virtual wall.
    Plan p;
    buildTwoRooms(p, 400, 300, true);
    p.node(7, 1200, 0);
    p.node(8, 1200, 300);
    p.wall(3, 7);
    p.wall(7, 8);
    p.wall(8, 4, true);
    const RoomDictionary ceilings = RoomFacade::roomsForNodes(p.nodes(), p.walls(true));
    EXPECT_EQ(uniques(ceilings), std::vector<QString>({"1;2;5;6;", "2;3;4;5;", "3;4;7;8;"}));
    const RoomDictionary groups = RoomFacade::roomsForNodes(p.nodes(), p.walls(false));
    EXPECT_EQ(uniques(groups), std::vector<QString>({"1;2;3;4;5;6;"}));
    const RoomDictionary balanced = RoomBalanceFacade::balancedCGRooms(groups, ceilings, p.nodes());
    ASSERT_EQ(uniques(balanced), std::vector<QString>({"1;2;3;4;5;6;", "3;4;7;8;"}));
    EXPECT_NE(balanced.at("3;4;7;8;"), ceilings.at("3;4;7;8;"));  // a copy
    EXPECT_TRUE(ceilings.at("3;4;7;8;")->containsVirtualWalls());
    EXPECT_TRUE(ceilings.at("1;2;5;6;")->containsWallUnique("2->5"));

    const RoomDictionary added = RoomBalanceFacade::addedRoomsFromNewRooms(ceilings, groups);
    EXPECT_EQ(added.size(), 3u);
    struct Surface : fw::Object {
        fw::Ref<Room> r;
        Room* room() const { return r.get(); }
    };
    auto kept = fw::make<Surface>();
    kept->r = ceilings.at("1;2;5;6;");
    auto gone = fw::make<Surface>();
    gone->r = groups.begin()->second;
    EXPECT_EQ(RoomBalanceFacade::vanishingCSelectables<Surface>(ceilings, {kept, gone}), std::vector<fw::Ref<Surface>>{gone});
}

TEST(Room, AddingAndDeletingNodes)
{
    Plan p;
    for (int i = 0; i < 6; ++i)
        p.node(i, i * 10, i % 2 * 10);
    std::vector<IRoomNode*> n;
    for (int i = 0; i < 6; ++i)
        n.push_back(p.byUnique[i]);
    struct Listener : RoomChangeListener {
        void nodeWasAdded(IRoomNode* node, Room*) override { added.push_back(node); }
        void nodeWasRemoved(IRoomNode* node, Room*) override { removed.push_back(node); }
        std::vector<IRoomNode*> added, removed;
    } listener;
    auto order = [](const Room& r) {
        QString s;
        for (const auto& x : r.nodes())
            s += x->unique();
        return s;
    };
    auto room = Room::roomWithNodes({n[0], n[1], n[2], n[3]});
    room->setChangeListener(&listener);
    room->addNode(n[4], n[0], n[3]);  // the closing pair: after the last
    EXPECT_EQ(order(*room), "01234");
    room->addNode(n[5], n[1], n[2]);
    EXPECT_EQ(order(*room), "015234");
    EXPECT_EQ(room->unique(), "0;1;2;3;4;5;");
    fw::LogCapture log;
    room->addNode(n[5], n[0], n[1]);
    room->deleteNode(p.node(9, 0, 0));
    EXPECT_EQ(log.lines(), QStringList({"-[Room addNode:betweenNode:andNode:] - [_nodes containsObject:pNode]",
                                        "-[Room deleteNode:] - ![_nodes containsObject:pNode]"}));
    room->deleteNode(n[1]);
    EXPECT_EQ(order(*room), "05234");
    EXPECT_EQ(listener.added, (std::vector<IRoomNode*>{n[4], n[5]}));
    EXPECT_EQ(listener.removed, std::vector<IRoomNode*>{n[1]});
    log.clear();
    EXPECT_TRUE(Room::roomWithNodes({n[0], n[1]})->path()->isEmpty());
    EXPECT_EQ(log.lines(), QStringList({"-[Room initWithNodes:] - node count < 3!", "-[Room path] - [_nodes count] < 3"}));
}

TEST(Room, ComparesSizesAndFusions)
{
    Plan p;
    buildTwoRooms(p, 200, 100, false);
    auto left = Room::roomWithNodes({p.byUnique[1], p.byUnique[2], p.byUnique[5], p.byUnique[6]});
    auto right = Room::roomWithNodes({p.byUnique[2], p.byUnique[3], p.byUnique[4], p.byUnique[5]});
    auto whole = Room::roomWithNodes(p.nodes());
    EXPECT_EQ(Room::biggerRoomOfRoom1(left.get(), right.get()), left.get());  // equal: the first
    EXPECT_TRUE(left->roomCompare(right.get()));
    EXPECT_TRUE(right->roomCompare(left.get()));
    EXPECT_EQ(Room::biggerRoomOfRoom1(left.get(), whole.get()), whole.get());
    EXPECT_TRUE(left->isAbbreviationOfRoom(left.get()));
    EXPECT_TRUE(left->isAbbreviationOfRoom(whole.get()));
    EXPECT_TRUE(whole->isFusionOfRoom(left.get(), right.get()));
    EXPECT_FALSE(whole->isFusionOfRoom(left.get(), left.get()));
    EXPECT_TRUE(whole->containsWall(p.wallRefs.back().get()));  // a diagonal between room nodes
    EXPECT_FALSE(left->containsNodeUniques({"1", "3"}));
    EXPECT_TRUE(left->containsNodeUniques({}));
}

TEST(Room, ArchivesAsAnEmptyEntryAndDecodesWithoutNodes)
{
    Plan p;
    buildTwoRooms(p, 200, 100, false);
    auto whole = Room::roomWithNodes(p.nodes());
    const QString forbidden = "call forbidden! 'rooms must not be saved, they are generated from nodes / walls after loading document'";
    fw::LogCapture log;
    // A room inside a saved list neither fails the save nor writes its nodes.
    QString error;
    const QByteArray data = fw::KeyedArchiver::archivedDataWithRootObject(fw::Value(fw::Array::create({fw::Value(whole)})), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(log.lines(), QStringList{"-[Room(Encode) encodeWithCoder:] - " + forbidden});
    EXPECT_FALSE(data.contains("1;2;3;4;5;6;"));
    log.clear();
    const fw::Value decoded = fw::KeyedUnarchiver::unarchiveObjectWithData(data, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const auto* list = decoded.as<fw::Array>();
    ASSERT_TRUE(list && list->count() == 1);
    const Room* plain = list->objectAtIndex(0).as<Room>();
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->nodes().empty());
    EXPECT_TRUE(plain->unique().isEmpty());
    EXPECT_EQ(log.lines(), QStringList{"-[Room(Encode) initWithCoder:] - " + forbidden});
}

TEST(RoomGraph, ComponentsAndCleaning)
{
    Plan p;
    p.nodes({{1, 0, 0}, {2, 100, 0}, {3, 100, 100}, {4, 500, 500}, {5, 600, 500}, {6, 700, 500}});
    p.loop({1, 2, 3});
    p.wall(3, 4, true);  // virtual walls join components too
    p.wall(4, 5);
    p.wall(5, 6);
    auto split = fw::make<SplitGraphAlg>();
    const auto& graphs = split->connectedGraphsFromNodes({p.byUnique[1], p.byUnique[5]});
    ASSERT_EQ(graphs.size(), 1u);
    EXPECT_EQ(graphs[0].size(), 6u);
    std::vector<IRoomNode*> component = graphs[0];
    const auto accepted = CleanGraphAlg::cleanNodesInConnectedNodes(component, p.walls(false));
    EXPECT_EQ(accepted.size(), 3u);  // the chain 4-5-6 peels off
    EXPECT_EQ(component.size(), 4u);  // 5 stays, without walls
    std::vector<IRoomWall*> walls = p.walls(true);
    DropNodesAlg::dropIsolatedOnesFromWalls(walls);
    EXPECT_EQ(walls.size(), 5u);  // one pass: only the wall to 6 goes
}

TEST(RoomFacade, WallsThatTouchWithoutANodeAndALargeBlock)
{
    // A wall from the middle of the left wall (its own node there, not joined) to the far corner.
    Plan p;
    p.nodes({{1, 0, 0}, {2, 400, 0}, {3, 400, 300}, {4, 0, 300}, {5, 0, 150}});
    p.loop({1, 2, 3, 4});
    p.wall(5, 3);
    EXPECT_EQ(uniques(RoomFacade::roomsForNodes(p.nodes(), p.walls())), std::vector<QString>{"1;2;3;4;"});

    // 20 x 20 rooms of 4 x 3 m: every room once, each of 12 square metres.
    Plan block;
    block.grid(20, 20, 400, 300);
    std::vector<fw::Ref<Room>> containers;
    const RoomDictionary rooms = RoomFacade::roomsForNodes(block.nodes(), block.walls(), containers);
    ASSERT_EQ(rooms.size(), 400u);
    for (const auto& [u, room] : rooms) {
        EXPECT_EQ(room->nodes().size(), 4u);
        EXPECT_DOUBLE_EQ(roomArea(*room), 120000);
    }
    for (const auto& c : containers)
        EXPECT_EQ(c->nodes().size(), 80u);
}

namespace {
// Walls lying on one another: a node exactly on a wall's line, joined to its two ends. The walk
// would tie where they leave a node together; the chain through the node alone bounds the rooms
// beside it, whatever order the walls were drawn in and whichever way each one runs.
struct OverlapCase {
    const char* name;
    std::vector<std::tuple<int, double, double>> nodes;
    std::vector<std::pair<int, int>> walls;
    std::vector<QString> rooms;
    friend void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }
};

const OverlapCase overlapCases[] = {
    // A wall with a room on each side and the chain 1-3-2 along it (3 at a quarter from 2).
    {"RoomsOnBothSides",
     {{1, 349, -105}, {2, 653, 47}, {3, 593, 17}, {4, 572, -263}, {5, 482, 172}},
     {{1, 2}, {1, 3}, {3, 2}, {1, 4}, {4, 2}, {1, 5}, {5, 2}},
     {"1;2;3;4;", "1;2;3;5;"}},
    // A triangle whose base is doubled: one room, none along the base of no area.
    {"DoubledBase", {{1, 0, 0}, {2, 400, 0}, {3, 200, 300}, {4, 200, 0}}, {{1, 2}, {2, 3}, {3, 1}, {1, 4}, {4, 2}}, {"1;2;3;4;"}},
    // Two nodes on the base.
    {"TwoNodesOnTheBase",
     {{1, 0, 0}, {2, 600, 0}, {3, 300, 300}, {4, 200, 0}, {5, 400, 0}},
     {{1, 2}, {2, 3}, {3, 1}, {1, 4}, {4, 5}, {5, 2}},
     {"1;2;3;4;5;"}},
    // The node on the line has a wall of its own that parts the rooms below.
    {"TheNodeOnTheLinePartsARoom",
     {{1, 0, 0}, {2, 400, 0}, {3, 200, 300}, {4, 200, 0}, {5, 0, -300}, {6, 400, -300}, {7, 200, -300}},
     {{1, 2}, {2, 3}, {3, 1}, {1, 4}, {4, 2}, {1, 5}, {5, 7}, {7, 6}, {6, 2}, {4, 7}},
     {"1;2;3;4;", "1;4;5;7;", "2;4;6;7;"}},
    // Walls along the base that do not reach from one end to the other leave it a room's wall.
    {"AChainWithAGapKeepsTheWall",
     {{1, 0, 0}, {2, 600, 0}, {3, 300, 300}, {4, 200, 0}, {5, 400, 0}},
     {{1, 2}, {2, 3}, {3, 1}, {1, 4}, {5, 2}},
     {"1;2;3;"}},
    // A node just off the line is no tie: the wall and the chain make a sliver of a room.
    {"ANodeOffTheLine",
     {{1, 0, 0}, {2, 400, 0}, {3, 200, 300}, {4, 200, 1}},
     {{1, 2}, {2, 3}, {3, 1}, {1, 4}, {4, 2}},
     {"1;2;3;4;", "1;2;4;"}},
};

class RoomOverlaps : public ::testing::TestWithParam<OverlapCase> {};
}  // namespace

TEST_P(RoomOverlaps, GiveTheSameRoomsInEveryOrder)
{
    const OverlapCase& k = GetParam();
    std::mt19937 random(7);
    for (int order = 0; order < 64; ++order) {
        std::vector<std::pair<int, int>> walls = k.walls;
        if (order > 0) {
            std::shuffle(walls.begin(), walls.end(), random);
            for (auto& w : walls)
                if (random() % 2)
                    std::swap(w.first, w.second);
        }
        Plan p;
        for (const auto& [u, x, y] : k.nodes)
            p.node(u, x, y);
        for (const auto& [from, to] : walls)
            p.wall(from, to);
        fw::LogCapture log;
        const RoomDictionary rooms = RoomFacade::roomsForNodes(p.nodes(), p.walls());
        auto spelled = [](const std::vector<QString>& list) { return QStringList(list.begin(), list.end()).join(' ').toStdString(); };
        ASSERT_EQ(spelled(uniques(rooms)), spelled(k.rooms)) << "order " << order;
        for (const auto& [u, room] : rooms)
            EXPECT_GT(roomArea(*room), 1) << u.toStdString();
        EXPECT_TRUE(log.lines().isEmpty()) << "order " << order;
    }
}

INSTANTIATE_TEST_SUITE_P(Plans, RoomOverlaps, ::testing::ValuesIn(overlapCases),
                         [](const ::testing::TestParamInfo<OverlapCase>& info) { return std::string(info.param.name); });
