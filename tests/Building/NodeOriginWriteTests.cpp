// A node's origin written by any road (key path, setter, translation), under an edit's or a
// mouse-up's accessor, turns its walls and makes the next room update find the rooms a finding
// from nothing gives.
#include "RoomPlanFixture.h"
#include "RoomUpdateState.h"

#include "Classes/Building/GraphRoomUpdaters.h"
#include "Classes/Building/RoomFacade.h"
#include "Classes/Building/RoomUpdaterMemo.h"

#include <cmath>
#include <functional>
#include <optional>

namespace {
struct NodeOriginWrite : RoomPlanFixture {
    // A box of 600 x 400 with two walls from its upper corners to an inner corner: a triangle and
    // a room of five corners.
    Node* boxWithTriangle(fw::Point inner = {300, 100})
    {
        floor = addFloor(true);
        nodes.clear();
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        box(a, {0, 0}, {600, 400});
        wall(a, {0, 0}, inner);
        wall(a, {600, 0}, inner);
        return nodes.at({inner.x, inner.y});
    }
    // Each ceiling's inner corners (where the faces of its walls meet), sorted, to the micrometre.
    using Points = std::vector<std::pair<long long, long long>>;
    std::set<Points> innerCorners() const
    {
        std::set<Points> out;
        for (Ceiling* c : ceilings()) {
            Points corners;
            for (const auto& p : c->innerPoints())
                corners.emplace_back(std::llround(p->origin().x * 1000), std::llround(p->origin().y * 1000));
            std::sort(corners.begin(), corners.end());
            out.insert(corners);
        }
        return out;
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
        Corners out;
        for (const auto& [key, room] : roomsFromNothing())
            out.insert(cornersOf(*room));
        return out;
    }
};
}  // namespace

// The inner corner moved by every road of a write of its origin, under every accessor a room
// update follows: moved above the box's upper wall, it makes the five-corner room the plain box
// with the triangle outside it; moved down or aside a little, the rooms stay and their corners
// follow the turned walls. Rooms and corners are those of a floor drawn with the node there from
// the start.
TEST_F(NodeOriginWrite, ANodeMovedByAWriteOfItsOriginTurnsItsWallsAndTheRoomsFollow)
{
    const fw::Point home(300, 100);
    const struct Move {
        const char* what;
        fw::Point to;
        Corners rooms;
    } moves[] = {
        {"above the box", {300, -100}, {{{0, 0}, {0, 400}, {600, 0}, {600, 400}}, {{0, 0}, {300, -100}, {600, 0}}}},
        {"50 down", {300, 150}, {{{0, 0}, {0, 400}, {300, 150}, {600, 0}, {600, 400}}, {{0, 0}, {300, 150}, {600, 0}}}},
        {"7 to the right", {307, 100}, {{{0, 0}, {0, 400}, {307, 100}, {600, 0}, {600, 400}}, {{0, 0}, {307, 100}, {600, 0}}}},
    };
    const struct Road {
        const char* how;
        std::function<void(Node*, fw::Point)> write;
    } roads[] = {
        {"by key path", [](Node* n, fw::Point to) { n->setValueForKeyPath(fw::Value(to), "properties.origin"); }},
        {"by setOrigin", [](Node* n, fw::Point to) { n->setOrigin(to); }},
        {"by translateAbout", [&](Node* n, fw::Point to) { n->translateAbout(fw::Point(to.x - home.x, to.y - home.y)); }},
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
    const Corners before{{{0, 0}, {0, 400}, {300, 100}, {600, 0}, {600, 400}}, {{0, 0}, {300, 100}, {600, 0}}};
    for (const Move& move : moves) {
        boxWithTriangle(move.to);
        update();
        ASSERT_EQ(ceilingRooms(), move.rooms) << move.what;
        const std::set<Points> drawnThere = innerCorners();
        for (const Road& road : roads)
            for (const Run& run : runs) {
                const std::string what = std::string(move.what) + " " + road.how + " under " + run.what;
                Node* inner = boxWithTriangle(home);
                update();
                update();
                ASSERT_EQ(ceilingRooms(), before) << what;
                {
                    std::optional<fw::Seam<IRoomUpdaters>::Scope> graph;
                    if (run.update == Update::ByGraph)
                        graph.emplace(&buildingRoomUpdaters());
                    AccessorFloor a(floor, run.reason, true);
                    road.write(inner, move.to);
                    if (run.update == Update::InIt)
                        RoomUpdater::updateRooms(a);
                }
                if (run.update == Update::After)
                    update();
                EXPECT_EQ(inner->origin(), move.to) << what;
                EXPECT_EQ(RoomUpdaterMemo::lastCounts(floor).first, 1) << what << ": the part searched again";
                EXPECT_EQ(ceilingRooms(), move.rooms) << what;
                EXPECT_EQ(foundFromNothing(), move.rooms) << what;
                EXPECT_EQ(innerCorners(), drawnThere) << what;
            }
    }
}
