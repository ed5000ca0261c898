// With the floor's lists unchanged, a finding compares in place only the nodes that read
// something noted as written since the last one (a written node, the nodes at its walls, the
// nodes listing a written wall) and walks again only the walks through nodes whose walls turned;
// the rooms and their node orders are those of a finding from nothing after every edit.
#include "RoomPlanFixture.h"

#include "Classes/Building/FloorInternals.h"
#include "Classes/Building/RoomFacade.h"
#include "Classes/Building/RoomUpdaterMemo.h"

#include <functional>

namespace {
struct RoomFindingByNotes : RoomPlanFixture {
    std::vector<IRoomNode*> floorNodes() const
    {
        std::vector<IRoomNode*> out;
        for (const fw::Value& v : *floor->floorInternals().nodes)
            out.push_back(v.as<Node>());
        return out;
    }
    std::vector<IRoomWall*> floorWalls() const
    {
        std::vector<IRoomWall*> out;
        for (const fw::Value& v : *floor->floorInternals().walls)
            out.push_back(v.as<Wall>());
        return out;
    }
    // The memo's finding as the room update runs it, against a finding from nothing.
    void findAndCompare(const std::string& what)
    {
        const std::vector<IRoomNode*> nodes = floorNodes();
        const std::vector<IRoomWall*> walls = floorWalls();
        const RoomDictionary expected = RoomFacade::roomsForNodes(nodes, walls);
        const RoomUpdaterMemo::Found found = RoomUpdaterMemo::findRooms(floor, nodes, walls, walls, true);
        ASSERT_EQ(found.allRooms->size(), expected.size()) << what;
        for (auto a = found.allRooms->cbegin(), b = expected.cbegin(); a != found.allRooms->cend(); ++a, ++b) {
            EXPECT_EQ(a->first, b->first) << what;
            EXPECT_EQ(a->second->nodeList(), b->second->nodeList()) << what << " room " << a->first.toStdString();
        }
    }
};
}  // namespace

TEST_F(RoomFindingByNotes, AfterEachEditTheRoomsAreThoseOfAFindingFromNothingAndOnlyTheNodesReadingAWriteAreCompared)
{
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        // 6 x 6 rooms of 300 x 400 with a diagonal across the top left two, and apart a room
        // whose walls cross (refused unless one of them is drawn by the cursor).
        grid(a, 6, 6, 300, 400);
        wall(a, {0, 0}, {600, 400});
        wall(a, {3000, 0}, {3300, 0});
        wall(a, {3300, 0}, {3000, 300});
        wall(a, {3000, 300}, {3300, 300});
        wall(a, {3300, 300}, {3000, 0});
    }
    Wall* crossing = nodes.at({3300, 0})->walls().back().get();
    ASSERT_EQ(crossing->destinationNode(), nodes.at({3000, 300}));
    Node* inner = nodes.at({300, 400});
    Node* beside = nodes.at({600, 400});
    Wall* diagonal = nullptr;
    for (const auto& w : nodes.at({0, 0})->walls())
        if (w->destinationNode() == beside)
            diagonal = w.get();
    ASSERT_TRUE(diagonal);
    const size_t nodeCount = floorNodes().size();
    // As the update that follows a move does, the walls there drop their lines and angles.
    auto moveTo = [&](Node* n, fw::Point p) {
        n->setOrigin(p);
        for (const auto& w : n->walls())
            w->_handleWNCChangeWithoutSceneUpdates();
    };
    struct Case {
        const char* what;
        std::function<void()> edit;
        int found;            // parts found again (of two)
        // Nodes compared in place, at most: those at and beside what was written. A moved node
        // drops the lines of its walls and of the walls at its neighbours, whose corners turn
        // with it: the node, its four neighbours and their six others in the grid.
        size_t mostCompared;
    };
    const Case cases[] = {
        {"nothing", [] {}, 0, 0},
        {"a node moved 7 cm, every walk keeping its path", [&] { moveTo(inner, {307, 400}); }, 1, 11},
        {"a node moved across its neighbour's upper wall, so that the walls round the neighbour turn in another order",
         [&] { moveTo(inner, {700, 150}); }, 1, 11},
        {"a node moved 7 cm back beside its place", [&] { moveTo(inner, {307, 407}); }, 1, 11},
        {"a wall's width written, nothing moved", [&] { diagonal->setLineWidth(diagonal->lineWidth() + 4); }, 0, 16},
        {"a node's walls listed in another order, nothing moved",
         [&] { beside->moveWall(beside->walls().back().get(), 0); }, 1, 16},
        {"a node renamed", [&] { beside->setUnique("9001", nullptr); }, 1, 16},
        {"a wall drawn by the cursor, the wall it crosses no longer refusing its room", [&] { crossing->setIsCursorWall(true); }, 1, 16},
        {"a wall no longer drawn by the cursor", [&] { crossing->setIsCursorWall(false); }, 1, 16},
        {"a node moved with the notes of writes dropped since", [&] {
             moveTo(inner, {300, 400});
             for (int i = 0; i < 70000; ++i)
                 fw::Dictionary::noteWriteOf(nullptr);
         }, 1, nodeCount},
    };
    findAndCompare("first");
    findAndCompare("again");
    ASSERT_EQ(RoomUpdaterMemo::lastCounts(floor), std::make_pair(0, 2));
    for (const Case& c : cases) {
        {
            AccessorFloor a(floor, AccessorReason::EditCommand, true);
            c.edit();
        }
        findAndCompare(c.what);
        EXPECT_EQ(RoomUpdaterMemo::lastCounts(floor).first, c.found) << c.what;
        EXPECT_LE(RoomUpdaterMemo::lastCompared(floor), c.mostCompared) << c.what;
        findAndCompare(std::string(c.what) + ", found again");
        EXPECT_EQ(RoomUpdaterMemo::lastCounts(floor), std::make_pair(0, 2)) << c.what;
        EXPECT_EQ(RoomUpdaterMemo::lastCompared(floor), 0u) << c.what;
    }
}
