// Room finding against a plain reference of the cycle search: every wall list a linear scan,
// every walk through the node and wall interfaces, rooms kept in a dictionary as they are
// found. The indexed search must answer the same rooms (same nodes in the same order), the
// same container cycles in the same order and the same log lines, on random plans with
// dangling chains, parallel walls, crossings, virtual walls, repeated uniques and many
// components.
#include "Classes/Building/CleanGraphAlg.h"
#include "Classes/Building/RoomFacade.h"
#include "Classes/Building/RoomValidate.h"
#include "Classes/Building/SplitGraphAlg.h"
#include "Classes/Model/Wall.h"
#include "Platform/Core/Log.h"
#include "RoomFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

using Rooms = std::vector<fw::Ref<Room>>;

// Compares pointers, so two walls with equal uniques still count as two.
bool listed(const std::vector<IRoomWall*>& walls, const IRoomWall* w) { return std::find(walls.begin(), walls.end(), w) != walls.end(); }

float reversedAngle(float angle)
{
    // Worked out in double and brought back into one turn: 270 becomes 450 and then 90.
    double a = double(angle) + 180.0;
    while (a >= 360.0)
        a -= 360.0;
    while (a < 0.0)
        a += 360.0;
    return float(a);
}

// The search over one component. pass() starts a walk from each wall of its list, walk() follows
// it to a closed cycle, and the sign of the summed turns makes that cycle a room or a container.
struct ReferenceSearch {
    // o2d and d2o hold the walls whose one side or other side no found cycle has run along yet.
    // Both begin as copies of accepted and pass() takes walls out of them; accepted stays whole,
    // so a walk may still use a wall already taken out.
    std::vector<IRoomWall*> accepted, o2d, d2o;
    float maxSteps = 0;
    RoomDictionary rooms;

    // Goes over p from a to b, then at each node takes the wall of least signed turn, or of
    // greatest when right is set, until it is back at the first node. Answers null at a dead end,
    // after too many steps or when the cycle repeats a node unique. The turn at the first node is
    // not added: a square sums three turns of 90, so 270 one way round and -270 the other.
    fw::Ref<Room> walk(IRoomWall* p, IRoomNode* a, IRoomNode* b, std::vector<IRoomNode*>& path, float& turning, bool right)
    {
        for (uint64_t k = 0;; ++k) {
            if (!a || !b || !p)
                return {};
            path.push_back(a);
            if (b == path.front()) {
                if (path.size() == 2 && path[0]->unique() == path[1]->unique())
                    return {};
                auto room = Room::roomWithNodes(path);
                return room->repeatsNodeUnique() ? fw::Ref<Room>() : room;
            }
            IRoomWall* best = nullptr;
            float bestTurn = right ? -180.0f : 180.0f;
            for (size_t i = 0; i < b->roomWallCount(); ++i) {
                IRoomWall* f = b->roomWallAt(i);
                if (f == p || !listed(accepted, f))
                    continue;
                // The node the two walls share, found from their ends and not from b. Parallel
                // walls match more than one test, and the order of the tests then decides which
                // end counts.
                IRoomNode* t = nullptr;
                if (f->roomOriginNode() == p->roomOriginNode())
                    t = p->roomOriginNode();
                else if (f->roomDestinationNode() == p->roomDestinationNode())
                    t = p->roomDestinationNode();
                else if (f->roomOriginNode() == p->roomDestinationNode())
                    t = p->roomDestinationNode();
                else if (f->roomDestinationNode() == p->roomOriginNode())
                    t = p->roomOriginNode();
                // Both angles are taken in the direction of travel: a wall drawn at 0 degrees but
                // walked from its destination to its origin counts as 180.
                const float in = t && t == p->roomDestinationNode() ? p->angle() : reversedAngle(p->angle());
                const float out = t && t == f->roomOriginNode() ? f->angle() : reversedAngle(f->angle());
                float turn = out - in;
                // Coming in at 350 and leaving at 10 gives -340, which is a turn of 20.
                if (turn > 180.0f)
                    turn -= 360.0f;
                if (turn < -180.0f)
                    turn += 360.0f;
                // Strictly better, so of equal turns the wall listed first at the node is kept.
                if (right ? turn > bestTurn : turn < bestTurn) {
                    bestTurn = turn;
                    best = f;
                }
            }
            // At a dead end this adds -180, but the next round returns null and the sum is not
            // used.
            turning += right ? bestTurn : -bestTurn;
            // A walk can fall into a loop that misses its first node and would never end. With 4
            // floor walls the limit is 6, and the walk gives up at its eighth node.
            if (float(k) > maxSteps)
                return {};
            IRoomNode* next = best ? best->roomCounterPart(b) : nullptr;
            p = best;
            a = b;
            b = next;
        }
    }

    // The snapshot is a copy because the erasing below shortens o2d and d2o during the loop. Walls
    // taken out meanwhile are still walked, so a lone square drawn as a loop yields its cycle four
    // times, and a container is then listed four times.
    void pass(std::vector<IRoomWall*> snapshot, Rooms& containers, bool right)
    {
        for (IRoomWall* w : snapshot) {
            std::vector<IRoomNode*> path;
            float turning = 0;
            fw::Ref<Room> room = walk(w, w->roomOriginNode(), w->roomDestinationNode(), path, turning, right);
            if (!room)
                continue;
            // A later walk with the same unique replaces the room, so the last one found is kept.
            if (turning >= 0)
                rooms[room->unique()] = room;
            else
                containers.push_back(room);
            const auto& nodes = room->nodes();
            for (size_t i = 0; i < nodes.size(); ++i) {
                IRoomNode* n = nodes[i].get();
                IRoomNode* m = nodes[(i + 1) % nodes.size()].get();
                // Takes out the first accepted wall between n and m in n's list, even if the walk
                // went over one parallel to it.
                for (size_t k = 0; k < n->roomWallCount(); ++k) {
                    IRoomWall* x = n->roomWallAt(k);
                    if (!listed(accepted, x) || x->roomCounterPart(n) != m)
                        continue;
                    // A wall walked from its origin in the first pass, or towards it in the
                    // second, has had its o2d side covered; otherwise it was the d2o side.
                    erase((x->roomOriginNode() == n) != right ? o2d : d2o, x);
                    break;
                }
            }
        }
    }
};

// Searches each component by itself. found also keeps the rooms that an equal unique from a later
// component pushes out of result, for the duplicate lines at the end.
RoomDictionary referenceRooms(const std::vector<IRoomNode*>& nodes, const std::vector<IRoomWall*>& floorWalls, Rooms& containers)
{
    RoomDictionary result;
    Rooms found;
    auto split = fw::make<SplitGraphAlg>();
    for (std::vector<IRoomNode*> component : split->connectedGraphsFromNodes(nodes)) {
        std::vector<IRoomWall*> accepted;
        // A wall is listed at both its ends, so it is taken at the first sighting. Walls missing
        // from floorWalls, such as virtual ones the caller left out, are dropped here.
        for (IRoomNode* n : component)
            for (size_t i = 0; i < n->roomWallCount(); ++i)
                if (listed(floorWalls, n->roomWallAt(i)) && !listed(accepted, n->roomWallAt(i)))
                    accepted.push_back(n->roomWallAt(i));
        CleanGraphAlg::removeCoveredWalls(accepted);
        while (CleanGraphAlg::removeIsolatedNodes(component, accepted)) {
        }
        // A wall from a node to itself would close at its first step with a path of one node, so a
        // lone node gets no walks.
        if (component.size() == 1)
            accepted.clear();
        ReferenceSearch search{accepted, accepted, accepted, float(floorWalls.size() + 2), {}};
        search.pass(search.o2d, containers, false);
        // The list is copied at the call, so this pass starts from just the walls that the first
        // one left in d2o.
        search.pass(search.d2o, containers, true);
        for (const auto& [unique, room] : search.rooms) {
            if (!RoomValidate::roomIsValid(room.get()))
                continue;
            // One short wall drops the room, and several still log a single line.
            bool tooShort = false;
            for (const RoomWallRef& w : room->walls()) {
                const fw::Point a = w->roomOriginNode()->origin(), b = w->roomDestinationNode()->origin();
                tooShort = tooShort || !Wall::length2LongEnough(float((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y)));
            }
            if (tooShort) {
                fw::logf("%s - %@ : %@", "+[RoomFacade roomsForNodes:floorWalls:containerRooms:]",
                         QStringLiteral("wall shorter than the minimum wall length in room"), unique);
                continue;
            }
            result[unique] = room;
            found.push_back(room);
        }
    }
    // Three rooms with one unique give two lines, for the second and the third, because the break
    // stops at the first match.
    for (size_t i = 0; i < found.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (found[j]->unique() == found[i]->unique()) {
                fw::logf("%s - %@ : %@", "+[RoomFacade roomsForNodes:floorWalls:containerRooms:]",
                         QStringLiteral("room exists more than one time! unique"), found[i]->unique());
                break;
            }
    return result;
}

std::vector<IRoomNode*> nodesOf(const Room& room) { return room.nodeList(); }

// Runs the reference, then the indexed search with and without containers. Containers are compared
// by index, so their order and repeats count too.
void expectSameAnswers(const Plan& plan, bool withVirtual, const std::string& what)
{
    const auto nodes = plan.nodes();
    const auto walls = plan.walls(withVirtual);
    Rooms expectedContainers, containers;
    fw::LogCapture expectedLog;
    const RoomDictionary expected = referenceRooms(nodes, walls, expectedContainers);
    // Read before the indexed search runs, so these can only be the reference's lines.
    const QStringList expectedLines = expectedLog.lines();
    fw::LogCapture log;
    const RoomDictionary rooms = RoomFacade::roomsForNodes(nodes, walls, containers);
    EXPECT_EQ(log.lines(), expectedLines) << what;
    // The loop below steps through both dictionaries but tests only the first for its end, so the
    // sizes must agree beforehand.
    ASSERT_EQ(rooms.size(), expected.size()) << what;
    for (auto a = rooms.begin(), b = expected.begin(); a != rooms.end(); ++a, ++b) {
        EXPECT_EQ(a->first, b->first) << what;
        EXPECT_EQ(nodesOf(*a->second), nodesOf(*b->second)) << what << " room " << a->first.toStdString();
    }
    ASSERT_EQ(containers.size(), expectedContainers.size()) << what;
    for (size_t i = 0; i < containers.size(); ++i)
        EXPECT_EQ(nodesOf(*containers[i]), nodesOf(*expectedContainers[i])) << what << " container " << i;
    // The same rooms when the container cycles are not asked for.
    fw::LogCapture quiet;
    const RoomDictionary plain = RoomFacade::roomsForNodes(nodes, walls);
    ASSERT_EQ(plain.size(), rooms.size()) << what;
    for (auto a = plain.begin(), b = rooms.begin(); a != plain.end(); ++a, ++b)
        EXPECT_EQ(nodesOf(*a->second), nodesOf(*b->second)) << what;
    EXPECT_EQ(quiet.lines(), expectedLines) << what;
}

// Nodes on a coarse lattice (some on top of each other or a millimetre apart), walls between
// near nodes in random directions, some twice, some virtual, some dangling; uniques now and
// then shared by two nodes; every node's wall list shuffled.
Plan randomPlan(std::mt19937& rng)
{
    Plan plan;
    std::uniform_int_distribution<int> count(4, 18), cell(0, 4), pick(0, 99);
    const int nodes = count(rng);
    for (int i = 0; i < nodes; ++i) {
        double x = 100.0 * cell(rng), y = 100.0 * cell(rng);
        if (pick(rng) < 5)
            x += 0.05;
        plan.node(100 + i, x, y);
        // Changes the unique the node answers, not its key in byUnique, so walls can still be
        // attached by the old number.
        if (pick(rng) < 4)
            plan.byUnique[100 + i]->unique_ = QString::number(100 + i - 1);
    }
    std::uniform_int_distribution<int> node(100, 100 + nodes - 1);
    const int walls = nodes + count(rng);
    for (int i = 0; i < walls; ++i) {
        const int a = node(rng), b = node(rng);
        // About one in ten of the walls from a node to itself is kept.
        if (a == b && pick(rng) < 90)
            continue;
        plan.wall(a, b, pick(rng) < 15);
        if (pick(rng) < 5)
            plan.wall(b, a);
    }
    // List order settles equal turns and the order in which walls are gathered, so it must not
    // follow the order of drawing.
    for (auto& n : plan.nodeRefs)
        std::shuffle(n->walls.begin(), n->walls.end(), rng);
    return plan;
}

TEST(RoomFindingReference, RandomPlansGiveTheSameRoomsContainersAndLogLines)
{
    // One generator runs through all plans, so the number in a failure message is a position and
    // not a seed: plan 700 needs the 700 before it drawn first.
    std::mt19937 rng(1616);
    for (int seed = 0; seed < 1500; ++seed) {
        const Plan plan = randomPlan(rng);
        expectSameAnswers(plan, true, "plan " + std::to_string(seed) + " all walls");
        expectSameAnswers(plan, false, "plan " + std::to_string(seed) + " real walls");
        // A failed ASSERT leaves expectSameAnswers but not this loop, so the loop stops itself at
        // the first plan that differs.
        if (HasFailure())
            return;
    }
}

TEST(RoomFindingReference, BlocksChainsAndRepeatedComponents)
{
    // A block of rooms with a long dangling chain and a lone segment beside it.
    Plan block;
    block.grid(6, 7, 400, 300);
    block.node(1, -100, 0);
    block.wall(1000, 1);
    for (int i = 2; i < 40; ++i) {
        // The chain ends at node 39 without meeting anything, so none of its walls can be part of
        // a room.
        block.node(i, -100.0 * i, 50.0 * (i % 3));
        block.wall(i - 1, i);
    }
    block.nodes({{60, 5000, 0}, {61, 5100, 0}});
    block.wall(60, 61);
    expectSameAnswers(block, true, "block");

    // Two separate squares whose nodes share uniques: the second finds the same unique again.
    Plan twice;
    twice.nodes({{1, 0, 0}, {2, 100, 0}, {3, 100, 100}, {4, 0, 100}, {5, 500, 0}, {6, 600, 0}, {7, 600, 100}, {8, 500, 100}});
    twice.loop({1, 2, 3, 4});
    twice.loop({5, 6, 7, 8});
    for (int i = 5; i <= 8; ++i)
        twice.byUnique[i]->unique_ = QString::number(i - 4);
    expectSameAnswers(twice, true, "twice");
    fw::LogCapture log;
    // The second square's room replaces the first in the dictionary, and the repeat is logged
    // once.
    EXPECT_EQ(RoomFacade::roomsForNodes(twice.nodes(), twice.walls()).size(), 1u);
    EXPECT_EQ(log.count("room exists more than one time! unique : 1;2;3;4;"), 1);

    // Many small rooms, each a component of its own.
    Plan many;
    for (int r = 0; r < 60; ++r) {
        const int u = 10 + 4 * r;
        // Rooms 300 wide stand 1000 apart, and their uniques run from 10 to 249 without overlap.
        const double x = 1000.0 * r;
        many.nodes({{u, x, 0}, {u + 1, x + 300, 0}, {u + 2, x + 300, 200}, {u + 3, x, 200}});
        many.loop({u, u + 1, u + 2, u + 3});
    }
    expectSameAnswers(many, true, "many");
}

}  // namespace
