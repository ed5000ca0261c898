// A finding that takes over the rooms of the one before along unchanged paths answers what a
// finding from nothing answers (the same rooms, node orders and log lines), and takes over only
// rooms whose nodes read the same as before.
#include "Classes/Building/RoomFacade.h"
#include "Classes/Building/RoomReuse.h"
#include "Platform/Core/Log.h"
#include "RoomFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>

namespace {

struct Reused {
    size_t taken = 0, made = 0;
};

// Finds the plan's rooms with the table and from nothing, and expects the same answers; counts
// the rooms taken over (the same objects as the finding before gave).
Reused expectSameAsFromNothing(const Plan& plan, bool withVirtual, RoomReuse& reuse, RoomDictionary& before, const std::string& what)
{
    const auto nodes = plan.nodes();
    const auto walls = plan.walls(withVirtual);
    fw::LogCapture plainLog;
    const RoomDictionary expected = RoomFacade::roomsForNodes(nodes, walls);
    const QStringList expectedLines = plainLog.lines();
    fw::LogCapture log;
    RoomDictionary rooms = RoomFacade::roomsForNodes(nodes, walls, reuse);
    reuse.advance();
    EXPECT_EQ(log.lines(), expectedLines) << what;
    Reused counts;
    EXPECT_EQ(rooms.size(), expected.size()) << what;
    for (auto a = rooms.cbegin(), b = expected.cbegin(); a != rooms.cend() && b != expected.cend(); ++a, ++b) {
        EXPECT_EQ(a->first, b->first) << what;
        EXPECT_EQ(a->second->nodeList(), b->second->nodeList()) << what << " room " << a->first.toStdString();
        const auto was = before.find(a->first);
        ++(was != before.end() && was->second.get() == a->second.get() ? counts.taken : counts.made);
    }
    before = std::move(rooms);
    return counts;
}

// A random edit: a node moved a little, onto another node's place or onto the middle of a wall;
// a wall drawn, taken away, marked as drawn by the cursor or turned round; a node renamed; a
// node's wall list reordered.
void randomEdit(Plan& plan, std::mt19937& rng)
{
    std::uniform_int_distribution<int> kind(0, 9), pick(0, 99);
    std::uniform_int_distribution<size_t> node(0, plan.nodeRefs.size() - 1);
    TestNode* n = plan.nodeRefs[node(rng)].get();
    switch (kind(rng)) {
    case 0:
    case 1:
    case 2:
        n->origin_ = fw::Point(n->origin_.x + 7 * (pick(rng) % 3 - 1), n->origin_.y + 7 * (pick(rng) % 3 - 1));
        break;
    case 3:
        n->origin_ = plan.nodeRefs[node(rng)]->origin_;
        break;
    case 4:
        if (!plan.wallRefs.empty()) {
            const TestWall* w = plan.wallRefs[size_t(pick(rng)) % plan.wallRefs.size()].get();
            n->origin_ = fw::Point((w->o_->origin_.x + w->d_->origin_.x) / 2, (w->o_->origin_.y + w->d_->origin_.y) / 2);
        }
        break;
    case 5: {
        TestNode* m = plan.nodeRefs[node(rng)].get();
        if (m != n)
            plan.wall(n->unique_.toInt(), m->unique_.toInt(), pick(rng) < 15);
        break;
    }
    case 6:
        if (!n->walls.empty()) {
            TestWall* w = n->walls[size_t(pick(rng)) % n->walls.size()];
            for (TestNode* end : {w->o_, w->d_})
                end->walls.erase(std::remove(end->walls.begin(), end->walls.end(), w), end->walls.end());
            plan.wallRefs.erase(std::find_if(plan.wallRefs.begin(), plan.wallRefs.end(), [&](const auto& r) { return r.get() == w; }));
        }
        break;
    case 7:
        if (!n->walls.empty()) {
            TestWall* w = n->walls[size_t(pick(rng)) % n->walls.size()];
            if (pick(rng) < 50)
                w->cursor = !w->cursor;
            else
                std::swap(w->o_, w->d_);
        }
        break;
    case 8:
        n->unique_ = QString::number(n->unique_.toInt() + 1000);
        plan.byUnique[n->unique_.toInt()] = n;
        break;
    default:
        std::shuffle(n->walls.begin(), n->walls.end(), rng);
        break;
    }
}

TEST(RoomReuse, AfterEveryRandomEditTheRoomsAreThoseOfAFindingFromNothing)
{
    std::mt19937 rng(7171);
    Reused total;
    for (int seed = 0; seed < 300; ++seed) {
        Plan plan;
        // A small block beside random walls, so that most edits leave most rooms as they were.
        plan.grid(3, 3, 100, 100);
        std::uniform_int_distribution<int> cell(0, 4), pick(0, 99);
        for (int i = 0; i < 6; ++i)
            plan.node(100 + i, 100.0 * cell(rng), 100.0 * cell(rng));
        for (int i = 0; i < 8; ++i) {
            const int a = 100 + cell(rng) % 6, b = pick(rng) < 50 ? 100 + cell(rng) % 6 : 1000 + cell(rng) * 3;
            if (a != b)
                plan.wall(a, b, pick(rng) < 15);
        }
        RoomReuse all, real;
        RoomDictionary allBefore, realBefore;
        for (int edit = 0; edit < 20; ++edit) {
            const std::string what = "plan " + std::to_string(seed) + " edit " + std::to_string(edit);
            for (const Reused& r : {expectSameAsFromNothing(plan, true, all, allBefore, what + " all walls"),
                                    expectSameAsFromNothing(plan, false, real, realBefore, what + " real walls")}) {
                total.taken += r.taken;
                total.made += r.made;
            }
            if (HasFailure())
                return;
            randomEdit(plan, rng);
        }
    }
    // Most rooms stand where no edit reached them.
    EXPECT_GT(total.taken, total.made);
}

// A block of 3 x 3 rooms (node uniques 1000 to 1015, row by row, 1 m apart). After each edit a
// room is taken over exactly when the finding before had it along the same path and none of its
// nodes was edited (moved, or a wall came or went there); the answer is that of a finding from
// nothing.
TEST(RoomReuse, OnlyRoomsAwayFromTheEditAreTakenOver)
{
    auto takeAway = [](Plan& p, int from, int to) {
        TestNode* a = p.byUnique[from];
        TestWall* w = *std::find_if(a->walls.begin(), a->walls.end(), [&](TestWall* x) { return x->roomCounterPart(a) == p.byUnique[to]; });
        for (TestNode* end : {w->o_, w->d_})
            end->walls.erase(std::remove(end->walls.begin(), end->walls.end(), w), end->walls.end());
    };
    struct Case {
        const char* what;
        std::function<void(Plan&)> edit;
        std::set<int> edited;
        size_t rooms, taken;
    } cases[] = {
        {"nothing changed", [](Plan&) {}, {}, 9, 9},
        {"a node moved 7 cm", [](Plan& p) { p.byUnique[1002]->origin_.x += 7; }, {1002}, 9, 7},
        // Past the outer wall on the left: the walls of the two rooms there cross, and they go.
        {"a move that makes a wall cross another", [](Plan& p) { p.byUnique[1005]->origin_ = fw::Point(-50, 50); }, {1005}, 8, 5},
        // Onto the middle of the wall between two rooms on the right.
        {"a node dragged onto a wall", [](Plan& p) { p.byUnique[1005]->origin_ = fw::Point(250, 100); }, {1005}, 7, 4},
        {"a room opened", [&](Plan& p) { takeAway(p, 1000, 1001); }, {1000, 1001}, 8, 7},
        {"a room closed", [](Plan& p) { p.wall(1010, 1015); }, {1010, 1015}, 10, 5},
    };
    for (const Case& c : cases) {
        Plan plan;
        plan.grid(3, 3, 100, 100);
        RoomReuse reuse;
        RoomDictionary rooms;
        expectSameAsFromNothing(plan, true, reuse, rooms, std::string(c.what) + " before");
        const RoomDictionary before = rooms;
        c.edit(plan);
        const Reused r = expectSameAsFromNothing(plan, true, reuse, rooms, c.what);
        EXPECT_EQ(rooms.size(), c.rooms) << c.what;
        EXPECT_EQ(r.taken, c.taken) << c.what;
        for (const auto& [key, room] : rooms) {
            const auto was = before.find(key);
            bool expected = was != before.end() && was->second->nodeList() == room->nodeList();
            for (IRoomNode* n : room->nodeList())
                expected = expected && !c.edited.count(n->unique().toInt());
            EXPECT_EQ(was != before.end() && was->second.get() == room.get(), expected) << c.what << " room " << key.toStdString();
        }
    }
}

}  // namespace
