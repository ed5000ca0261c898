// A part of the wall graph whose nodes only moved is found again from the walks of its last
// finding, walking again only those that read a moved node; the rooms, their node orders and
// the log lines are those of a finding from nothing, whether the moves keep every walk's path,
// make walls cross, put a node on another wall's line or carry it into another room.
#include "Classes/Building/FindCirclesAlg.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/RoomFacade.h"
#include "Classes/Building/RoomUpdaterMemo.h"
#include "Platform/Core/Log.h"
#include "RoomFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

namespace {

struct Finding {
    RoomUpdaterMemo::Found found;
    QStringList lines;
};

Finding findThroughMemo(Floor* floor, const Plan& plan)
{
    fw::LogCapture log;
    Finding f{RoomUpdaterMemo::findRooms(floor, plan.nodes(), plan.walls(true), plan.walls(false)), {}};
    f.lines = log.lines();
    return f;
}

void expectSameRooms(const RoomDictionary& rooms, const RoomDictionary& expected, const std::string& what)
{
    ASSERT_EQ(rooms.size(), expected.size()) << what;
    for (auto a = rooms.cbegin(), b = expected.cbegin(); a != rooms.cend(); ++a, ++b) {
        EXPECT_EQ(a->first, b->first) << what;
        EXPECT_EQ(a->second->nodeList(), b->second->nodeList()) << what << " room " << a->first.toStdString();
    }
}

// The memo's answer against a finding from nothing over all walls and over the real ones, with
// the log lines of both (the plan is one part, so both log for all of it, unless it did not
// change and is taken over without a word).
void expectAsFromNothing(Floor* floor, const Plan& plan, const std::string& what)
{
    const bool virtualWalls = plan.walls(false).size() != plan.walls(true).size();
    fw::LogCapture plainLog;
    const RoomDictionary all = RoomFacade::roomsForNodes(plan.nodes(), plan.walls(true));
    // Without virtual walls the memo finds the rooms once, and leaves the real rooms empty.
    const RoomDictionary real = virtualWalls ? RoomFacade::roomsForNodes(plan.nodes(), plan.walls(false)) : RoomDictionary();
    const QStringList expectedLines = plainLog.lines();
    const Finding f = findThroughMemo(floor, plan);
    EXPECT_EQ(f.lines.join("\n").toStdString(), (RoomUpdaterMemo::lastCounts(floor).first ? expectedLines : QStringList()).join("\n").toStdString())
        << what;
    expectSameRooms(*f.found.allRooms, all, what + " all walls");
    expectSameRooms(*f.found.realRooms, real, what + " real walls");
}

TEST(RoomUpdateRewalk, AfterEveryMoveInABlockTheRoomsAndLogLinesAreThoseOfAFindingFromNothing)
{
    std::mt19937 rng(7101);
    int rewalked = 0, searched = 0;
    for (int seed = 0; seed < 40; ++seed) {
        auto floor = fw::make<Floor>();
        Plan plan;
        plan.grid(6, 6, 100, 100);
        std::uniform_int_distribution<int> pick(0, 99), far(-150, 150);
        std::uniform_int_distribution<size_t> node(0, plan.nodeRefs.size() - 1);
        // Diagonals (some virtual) make walls cross and rooms that the check refuses.
        for (int i = 0; i < 4; ++i) {
            const size_t a = node(rng), b = node(rng);
            if (a != b)
                plan.wall(plan.nodeRefs[a]->unique_.toInt(), plan.nodeRefs[b]->unique_.toInt(), pick(rng) < 40);
        }
        findThroughMemo(floor.get(), plan);
        for (int edit = 0; edit < 30; ++edit) {
            const std::string what = "plan " + std::to_string(seed) + " edit " + std::to_string(edit);
            TestNode* n = plan.nodeRefs[node(rng)].get();
            const int kind = pick(rng) % 10;
            if (kind < 5) {
                n->origin_ = fw::Point(n->origin_.x + 7 * (pick(rng) % 3 - 1), n->origin_.y + 7 * (pick(rng) % 3 - 1));
            } else if (kind < 7) {
                // Far enough to cross walls and to land in another room.
                n->origin_ = fw::Point(n->origin_.x + far(rng), n->origin_.y + far(rng));
            } else if (kind == 7) {
                const TestWall* w = plan.wallRefs[size_t(pick(rng)) % plan.wallRefs.size()].get();
                n->origin_ = fw::Point((w->o_->origin_.x + w->d_->origin_.x) / 2, (w->o_->origin_.y + w->d_->origin_.y) / 2);
            } else if (kind == 8) {
                n->origin_ = plan.nodeRefs[node(rng)]->origin_;
            } else {
                // Along the row it stands in: every walk keeps its path.
                n->origin_ = fw::Point(n->origin_.x + 7, n->origin_.y);
            }
            expectAsFromNothing(floor.get(), plan, what);
            if (HasFailure())
                return;
            const int local = RoomUpdaterMemo::lastRewalked(floor.get());
            rewalked += local;
            searched += RoomUpdaterMemo::lastCounts(floor.get()).first - local;
        }
    }
    // Both ways ran: moves that keep the walks, and far ones, moves onto lines and parts with
    // rooms that log, which are searched.
    EXPECT_GT(rewalked, 100);
    EXPECT_GT(searched, 100);
}

// A block of 20 x 20 rooms: a move of 7 cm is found from the walks; only the rooms at the node
// are made again, the others are the objects of the finding before.
TEST(RoomUpdateRewalk, AMoveInABigBlockMakesOnlyTheRoomsAtTheNodeAgain)
{
    auto floor = fw::make<Floor>();
    Plan plan;
    plan.grid(20, 20, 100, 100);
    findThroughMemo(floor.get(), plan);
    TestNode* centre = plan.byUnique.at(1000 + 10 * 21 + 10);
    struct Case {
        const char* what;
        fw::Point to;
        int rewalked;
        size_t madeAgain;
    };
    const Case cases[] = {
        {"7 cm to the right", {1007, 1000}, 1, 4},
        {"7 cm down and right", {1007, 1007}, 1, 4},
        {"halfway to the next node", {1050, 1000}, 1, 4},
        {"into the middle of a room, its walls turning in the same order", {1050, 1050}, 1, 4},
        {"past the next node, onto the line of its wall", {1150, 1000}, 0, 0},
        {"across the next wall into the room beyond", {1160, 1040}, 0, 0},
    };
    for (const Case& c : cases) {
        centre->origin_ = fw::Point(1000, 1000);
        findThroughMemo(floor.get(), plan);
        const RoomDictionary before = *findThroughMemo(floor.get(), plan).found.allRooms;
        centre->origin_ = c.to;
        fw::LogCapture plainLog;
        const RoomDictionary expected = RoomFacade::roomsForNodes(plan.nodes(), plan.walls(true));
        const Finding f = findThroughMemo(floor.get(), plan);
        EXPECT_EQ(f.lines.join("\n").toStdString(), plainLog.lines().join("\n").toStdString()) << c.what;
        expectSameRooms(*f.found.allRooms, expected, c.what);
        EXPECT_EQ(RoomUpdaterMemo::lastRewalked(floor.get()), c.rewalked) << c.what;
        if (!c.rewalked)
            continue;
        size_t madeAgain = 0;
        for (const auto& [key, room] : *f.found.allRooms) {
            const auto was = before.find(key);
            const bool atCentre = room->containsNodeUnique(centre->unique_);
            const bool same = was != before.end() && was->second.get() == room.get();
            EXPECT_NE(same, atCentre) << c.what << " room " << key.toStdString();
            madeAgain += same ? 0 : 1;
        }
        EXPECT_EQ(madeAgain, c.madeAgain) << c.what;
    }
}

// With the floor's lists of nodes and walls unchanged, a part is compared with what it read at
// the last finding: an edit that moves nothing but changes what the finding reads (a node's
// walls, a wall's ends, kinds or uniques), alone or with a move, is searched and answered as a
// finding from nothing, while the block beside it is taken over.
TEST(RoomUpdateRewalk, AnEditThatKeepsTheFloorsListsAndPositionsIsNotTakenForAnUnchangedPart)
{
    struct Case {
        const char* what;
        std::function<void(Plan&)> edit;
    };
    // Nodes 1000 to 1015 make a block of 3 x 3 rooms; 1 to 4 a room apart.
    auto turnRound = [](TestWall* w) { std::swap(w->o_, w->d_); };
    auto moveEnd = [](Plan& p, TestWall* w, int to) {
        // The wall's destination end goes to another node, which lists it last.
        auto& was = w->d_->walls;
        was.erase(std::find(was.begin(), was.end(), w));
        w->d_ = p.byUnique.at(to);
        w->d_->walls.push_back(w);
    };
    const Case cases[] = {
        {"a node's walls listed the other way round", [](Plan& p) {
             auto& walls = p.byUnique.at(1005)->walls;
             std::reverse(walls.begin(), walls.end());
         }},
        {"a node's walls listed the other way round and the node moved 7 cm", [](Plan& p) {
             auto& walls = p.byUnique.at(1005)->walls;
             std::reverse(walls.begin(), walls.end());
             p.byUnique.at(1005)->origin_.x += 7;
         }},
        {"a wall turned round", [&](Plan& p) { turnRound(p.wallRefs[7].get()); }},
        {"a wall turned round and a node moved 7 cm", [&](Plan& p) {
             turnRound(p.wallRefs[7].get());
             p.byUnique.at(1010)->origin_.y += 7;
         }},
        {"a wall's end taken to another node", [&](Plan& p) { moveEnd(p, p.wallRefs[7].get(), 1015); }},
        {"a wall's end taken to another node and a node moved 7 cm", [&](Plan& p) {
             moveEnd(p, p.wallRefs[7].get(), 1015);
             p.byUnique.at(1005)->origin_.x += 7;
         }},
        {"a wall drawn by the cursor", [](Plan& p) { p.wallRefs[7]->cursor = true; }},
        {"a node renamed", [](Plan& p) { p.byUnique.at(1005)->unique_ = "905"; }},
        {"a node renamed and moved 7 cm", [](Plan& p) {
             p.byUnique.at(1005)->unique_ = "905";
             p.byUnique.at(1005)->origin_.x += 7;
         }},
    };
    for (const Case& c : cases) {
        auto floor = fw::make<Floor>();
        Plan plan;
        plan.grid(3, 3, 100, 100);
        plan.nodes({{1, 1000, 0}, {2, 1300, 0}, {3, 1300, 300}, {4, 1000, 300}});
        plan.loop({1, 2, 3, 4});
        // Uniques of their own, so that a wall turned round or taken elsewhere keeps its unique.
        for (size_t i = 0; i < plan.wallRefs.size(); ++i)
            plan.wallRefs[i]->unique_ = "w" + QString::number(i);
        findThroughMemo(floor.get(), plan);
        findThroughMemo(floor.get(), plan);
        ASSERT_EQ(RoomUpdaterMemo::lastCounts(floor.get()), std::make_pair(0, 2)) << c.what;
        c.edit(plan);
        expectAsFromNothing(floor.get(), plan, c.what);
        EXPECT_EQ(RoomUpdaterMemo::lastCounts(floor.get()), std::make_pair(1, 1)) << c.what;
        // And the next finding takes both parts over as they are now.
        expectAsFromNothing(floor.get(), plan, std::string(c.what) + ", found again");
        EXPECT_EQ(RoomUpdaterMemo::lastCounts(floor.get()), std::make_pair(0, 2)) << c.what;
    }
}

// The rooms handed out stay as they were for as long as the caller holds them, while later
// findings change the floor's; a part's rooms go when a node's unique repeats and come back
// when it no longer does.
TEST(RoomUpdateRewalk, HeldRoomsStayAndRoomsFoundWithRepeatedUniquesAreFoundAgainAfter)
{
    auto floor = fw::make<Floor>();
    Plan plan;
    plan.grid(3, 3, 100, 100);
    plan.nodes({{1, 1000, 0}, {2, 1300, 0}, {3, 1300, 300}, {4, 1000, 300}});
    plan.loop({1, 2, 3, 4});
    const Finding first = findThroughMemo(floor.get(), plan);
    const RoomDictionary copy = *first.found.allRooms;
    plan.byUnique.at(1005)->origin_.x += 7;
    expectAsFromNothing(floor.get(), plan, "a node moved");
    EXPECT_EQ(RoomUpdaterMemo::lastRewalked(floor.get()), 1);
    plan.byUnique.at(2)->origin_.x += 7;
    expectAsFromNothing(floor.get(), plan, "a node of the room apart moved");
    expectSameRooms(*first.found.allRooms, copy, "the rooms held");
    for (const auto& [key, room] : copy)
        EXPECT_EQ(first.found.allRooms->at(key).get(), room.get()) << key.toStdString();

    // The room apart takes a unique of the block as a node of the block moves, then its own again.
    plan.byUnique.at(2)->unique_ = "1005";
    plan.byUnique.at(1010)->origin_.y += 7;
    expectAsFromNothing(floor.get(), plan, "a unique repeated");
    plan.byUnique.at(2)->unique_ = "2";
    expectAsFromNothing(floor.get(), plan, "the unique its own again");
    expectAsFromNothing(floor.get(), plan, "nothing changed since");
}

}  // namespace

// The outer boundary is walked from each of its walls: a re-walk goes round it step by step once
// a side and takes the others as rotations, with the answer of a walk.
TEST(RoomUpdateRewalk, AWalkRoundACycleAlreadyWalkedIsNotSteppedAgain)
{
    struct Case {
        const char* what;
        int node;  // unique in a block of 12 x 12 rooms
        size_t steppedAtMost;
    };
    const Case cases[] = {
        {"middle of the bottom edge", 1000 + 6, 7},
        {"a corner", 1000, 4},
        {"middle of the left edge", 1000 + 6 * 13, 7},
        {"the centre", 1000 + 6 * 13 + 6, 12},
    };
    for (const Case& c : cases) {
        Plan plan;
        plan.grid(12, 12, 100, 100);
        const std::vector<IRoomWall*> walls = plan.walls(true);
        auto found = fw::make<FindCirclesAlg>();
        found->roomsForNodes(plan.nodes(), walls, walls, nullptr);
        TestNode* node = plan.byUnique.at(c.node);
        node->origin_ = fw::Point(node->origin_.x + 7, node->origin_.y + 3);
        std::vector<std::vector<IRoomNode*>> touched;
        ASSERT_TRUE(found->rewalk({node}, touched)) << c.what;
        EXPECT_LE(found->lastRewalkSteppedWalks(), c.steppedAtMost) << c.what;
        auto fresh = fw::make<FindCirclesAlg>();
        expectSameRooms(found->takeRooms(), fresh->roomsForNodes(plan.nodes(), walls, walls, nullptr), c.what);
    }
}
