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
