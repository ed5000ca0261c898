// A node's origin written by any road (key path, setter, translation), under an edit's or a
// mouse-up's accessor, turns its walls and makes the next room update find the rooms a finding
// from nothing gives.
#include "RoomPlanFixture.h"
#include "RoomUpdateState.h"

#include "Classes/Building/GraphRoomUpdaters.h"
#include "Classes/Building/RoomFacade.h"
#include "Classes/Building/RoomUpdaterMemo.h"

#include <functional>
#include <optional>

namespace {
struct NodeOriginWrite : RoomPlanFixture {
    // A box of 600 x 400 with two walls from its upper corners to an inner corner: a triangle and
    // a room of five corners.
    Node* boxWithTriangle()
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        box(a, {0, 0}, {600, 400});
        wall(a, {0, 0}, {300, 100});
        wall(a, {600, 0}, {300, 100});
        return nodes.at({300, 100});
    }
    // Each room as its corners' origins, sorted: the rooms of the ceilings and those of a finding
    // over the floor's nodes and walls as they stand.
    using Corners = std::set<std::vector<std::pair<double, double>>>;
    static std::vector<std::pair<double, double>> cornersOf(const Room& room)
    {
        std::vector<std::pair<double, double>> out;
        for (const auto& n : room.nodeList())
            if (auto* node = dynamic_cast<Node*>(n))
                out.emplace_back(node->origin().x, node->origin().y);
        std::sort(out.begin(), out.end());
        return out;
    }
    Corners ceilingRooms() const
    {
        Corners out;
        for (Ceiling* c : ceilings())
            if (c->room())
                out.insert(cornersOf(*c->room()));
        return out;
    }
    Corners foundFromNothing() const
    {
        std::vector<IRoomNode*> all;
        std::vector<IRoomWall*> walls;
        for (const fw::Value& v : *floor->floorInternals().nodes)
            all.push_back(v.as<Node>());
        for (const fw::Value& v : *floor->floorInternals().walls)
            walls.push_back(v.as<Wall>());
        Corners out;
        for (const auto& [key, room] : RoomFacade::roomsForNodes(all, walls))
            out.insert(cornersOf(*room));
        return out;
    }
};
}  // namespace

// Moved above the box's upper wall, the inner corner makes the five-corner room the plain box and
// the triangle stands outside it.
TEST_F(NodeOriginWrite, ANodeMovedByAWriteOfItsOriginTurnsItsWallsAndTheRoomsFollow)
{
    const Corners before{{{0, 0}, {0, 400}, {300, 100}, {600, 0}, {600, 400}}, {{0, 0}, {300, 100}, {600, 0}}};
    const Corners after{{{0, 0}, {0, 400}, {600, 0}, {600, 400}}, {{0, 0}, {300, -100}, {600, 0}}};
    const struct Road {
        const char* how;
        std::function<void(Node*)> write;
    } roads[] = {
        {"by key path", [](Node* n) { n->setValueForKeyPath(fw::Value(fw::Point(300, -100)), "properties.origin"); }},
        {"by setOrigin", [](Node* n) { n->setOrigin(fw::Point(300, -100)); }},
        {"by translateAbout", [](Node* n) { n->translateAbout(fw::Point(0, -200)); }},
    };
    // Where the rooms are found again: by hand after the accessor of the write ends, by hand
    // under it, or by the update graph as that accessor ends.
    enum class Update { After, InIt, ByGraph };
    const struct Run {
        const char* what;
        int reason;
        Update update;
    } runs[] = {
        {"an edit's accessor, updated after", AccessorReason::EditCommand, Update::After},
        {"an edit's accessor, updated in it", AccessorReason::EditCommand, Update::InIt},
        {"a mouse-up's accessor, updated after", AccessorReason::MouseUp, Update::After},
        {"a mouse-up's accessor, updated in it", AccessorReason::MouseUp, Update::InIt},
        {"a mouse-up's accessor, updated by its update graph", AccessorReason::MouseUp, Update::ByGraph},
    };
    for (const Road& road : roads)
        for (const Run& run : runs) {
            const std::string what = std::string(road.how) + " under " + run.what;
            floor = addFloor(true);
            nodes.clear();
            Node* inner = boxWithTriangle();
            update();
            update();
            ASSERT_EQ(ceilingRooms(), before) << what;
            {
                std::optional<fw::Seam<IRoomUpdaters>::Scope> graph;
                if (run.update == Update::ByGraph)
                    graph.emplace(&buildingRoomUpdaters());
                AccessorFloor a(floor, run.reason, true);
                road.write(inner);
                if (run.update == Update::InIt)
                    RoomUpdater::updateRooms(a);
            }
            if (run.update == Update::After)
                update();
            EXPECT_EQ(inner->origin(), fw::Point(300, -100)) << what;
            EXPECT_EQ(RoomUpdaterMemo::lastCounts(floor).first, 1) << what << ": the part searched again";
            EXPECT_EQ(ceilingRooms(), after) << what;
            EXPECT_EQ(foundFromNothing(), after) << what;
        }
}
