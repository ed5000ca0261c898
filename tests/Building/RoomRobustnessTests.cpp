// Room finding on plans as they come out of real drawing: points on one line, points on top
// of each other, walls that only touch, rooms in rooms, outlines that touch themselves, and
// very large rooms.
#include "Classes/Building/RoomFacade.h"
#include "Platform/Core/Log.h"
#include "RoomFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

// Lays out four corners of its own, numbered on from firstUnique in the order (x, y), (x + side,
// y), (x + side, y + side), (x, y + side), and walls them into a closed ring. Corners are never
// shared between calls, even on the same point, so squares in one plan need number ranges that
// don't overlap, hence 1 to 4 and 11 to 14.
void square(Plan& p, int firstUnique, double x, double y, double side)
{
    p.nodes({{firstUnique, x, y}, {firstUnique + 1, x + side, y}, {firstUnique + 2, x + side, y + side}, {firstUnique + 3, x, y + side}});
    p.loop({firstUnique, firstUnique + 1, firstUnique + 2, firstUnique + 3});
}

}  // namespace

TEST(RoomRobustness, OddPlansGiveTheRoomsTheirWallsClose)
{
    struct Case {
        const char* name;
        std::function<void(Plan&)> build;
        // The key lists node uniques sorted as text, each followed by a semicolon. The area is
        // that of the outline alone: a room standing inside another is not subtracted.
        std::map<QString, double> rooms;  // unique -> area in square centimetres
        // An exact count, so 0 also demands that the finding stays silent.
        int logLines;
    };
    const Case cases[] = {
        {"three nodes on one wall",
         [](Plan& p) {
             p.nodes({{1, 0, 0}, {2, 100, 0}, {3, 200, 0}, {4, 300, 0}, {5, 400, 0}, {6, 400, 300}, {7, 0, 300}});
             p.loop({1, 2, 3, 4, 5, 6, 7});
         },
         {{"1;2;3;4;5;6;7;", 120000}},
         0},
        {"neighbours with their own nodes on the same points",
         [](Plan& p) {
             square(p, 1, 0, 0, 300);
             square(p, 11, 300, 0, 300);  // 11 and 14 lie on 2 and 3, not joined
         },
         {{"1;2;3;4;", 90000}, {"11;12;13;14;", 90000}},
         0},
        {"two rooms overlapping without a node where their walls cross",
         [](Plan& p) {
             square(p, 1, 0, 0, 300);
             square(p, 11, 150, 150, 300);
         },
         {{"1;2;3;4;", 90000}, {"11;12;13;14;", 90000}},
         0},
        {"a partition whose ends only touch the walls",
         [](Plan& p) {
             square(p, 1, 0, 0, 400);
             p.nodes({{5, 200, 0}, {6, 200, 400}});
             // Nodes 5 and 6 lie on the bottom and top walls, but no wall ends at them except this
             // one. The room therefore stays whole at 400 x 400 = 160000 instead of splitting into
             // two halves of 80000.
             p.wall(5, 6);
         },
         {{"1;2;3;4;", 160000}},
         0},
        {"a room inside a room",
         [](Plan& p) {
             square(p, 1, 0, 0, 1000);
             square(p, 11, 300, 300, 400);
         },
         {{"1;2;3;4;", 1000000}, {"11;12;13;14;", 160000}},
         0},
        {"a room inside a room, joined to it by one wall",
         [](Plan& p) {
             square(p, 1, 0, 0, 1000);
             square(p, 11, 300, 300, 400);
             // This single wall makes one connected graph of both squares, yet the expected rooms
             // are the same as without it.
             p.wall(1, 11);
         },
         {{"1;2;3;4;", 1000000}, {"11;12;13;14;", 160000}},
         0},
        {"an outline that touches itself at one corner",
         [](Plan& p) {
             square(p, 1, 0, 0, 600);
             p.nodes({{5, 300, 0}, {6, 300, 300}, {7, 0, 300}});  // a square in the corner of node 1
             // Walls 1-5 and 7-1 run along parts of walls 1-2 and 4-1. The big room keeps its full
             // 600 x 600 = 360000, not 270000 with the corner square taken out.
             p.loop({1, 5, 6, 7});
         },
         {{"1;2;3;4;", 360000}, {"1;5;6;7;", 90000}},
         0},
        {"a node that is not a number spoils only its own room",
         [](Plan& p) {
             square(p, 1, 0, 0, 300);
             square(p, 11, 1000, 0, 300);
             // Set after the walls are drawn, so the second square is still a closed ring and only
             // the x of its third corner is unusable.
             p.byUnique[13]->origin_ = fw::Point(std::nan(""), 300);
         },
         {{"1;2;3;4;", 90000}},
         1},
        {"two nodes on one point joined by a wall",
         [](Plan& p) {
             p.nodes({{1, 0, 0}, {2, 300, 0}, {3, 300, 300}, {4, 300, 300}, {5, 0, 300}});
             // Wall 3-4 has no length. The whole ring is given up with one log line, while the
             // square apart from it is still found.
             p.loop({1, 2, 3, 4, 5});
             square(p, 11, 1000, 0, 300);
         },
         {{"11;12;13;14;", 90000}},
         1},
    };
    for (const Case& c : cases) {
        Plan p;
        c.build(p);
        fw::LogCapture log;
        const RoomDictionary rooms = RoomFacade::roomsForNodes(p.nodes(), p.walls());
        std::map<QString, double> found;
        for (const auto& [unique, room] : rooms)
            found[unique] = roomArea(*room);
        // Comparing whole maps catches missing and surplus rooms alike. Areas must match exactly,
        // which whole-number corners allow.
        EXPECT_EQ(found, c.rooms) << c.name;
        EXPECT_EQ(log.lines().size(), c.logLines) << c.name << "\n" << log.lines().join("\n").toStdString();
    }
}

TEST(RoomRobustness, ARoundRoomOfThousandsOfWalls)
{
    // The walk around it is as long as the floor has walls, just inside the step limit.
    const int n = 3000;
    Plan p;
    std::vector<int> loop;
    for (int i = 0; i < n; ++i) {
        // Each wall turns by only 360 / 3000 = 0.12 degrees from the one before, so neighbouring
        // walls are almost in line.
        const double a = 2 * std::numbers::pi * i / n;
        p.node(i, 5000 * std::cos(a), 5000 * std::sin(a));
        loop.push_back(i);
    }
    p.loop(loop);
    std::vector<fw::Ref<Room>> containers;
    const RoomDictionary rooms = RoomFacade::roomsForNodes(p.nodes(), p.walls(), containers);
    ASSERT_EQ(rooms.size(), 1u);
    const Room& room = *rooms.begin()->second;
    EXPECT_EQ(room.nodes().size(), size_t(n));
    // The polygon is smaller than the circle by less than one part in a million, far within the
    // tolerance of one in a thousand.
    EXPECT_NEAR(roomArea(room), std::numbers::pi * 5000 * 5000, 0.001 * std::numbers::pi * 5000 * 5000);
    // Must stop the test here, since front() on an empty vector is undefined.
    ASSERT_FALSE(containers.empty());
    EXPECT_EQ(containers.front()->unique(), room.unique());
}
