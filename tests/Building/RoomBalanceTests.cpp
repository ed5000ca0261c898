#include "BuildingFixture.h"
#include "Classes/Building/FloorInternals.h"
#include "Classes/Building/RoomBalanceFacade.h"
#include "Classes/Building/RoomFacade.h"
#include "RoomFixtures.h"

namespace {

std::vector<QString> keys(const RoomDictionary& rooms)
{
    std::vector<QString> r;
    for (const auto& [u, room] : rooms)
        r.push_back(u);
    return r;
}

}  // namespace

using RoomBalanceTest = BuildingFixture;

// A walled room with a small ceiling inside it, bounded by virtual walls hung from a corner:
// only the floor's nodes inside the walled room tell that the small ceiling belongs to it.
TEST_F(RoomBalanceTest, CeilingInsideAWalledRoomIsCoveredThroughTheSelectedFloorsNodes)
{
    Plan p;
    p.nodes({{1, 0, 0}, {2, 600, 0}, {3, 600, 400}, {4, 0, 400}, {5, 100, 100}, {6, 300, 100}, {7, 200, 300}});
    p.loop({1, 2, 3, 4});
    p.wall(5, 6, true);
    p.wall(6, 7, true);
    p.wall(7, 5, true);
    p.wall(1, 5, true);
    const RoomDictionary ceilings = RoomFacade::roomsForNodes(p.nodes(), p.walls(true));
    const RoomDictionary groups = RoomFacade::roomsForNodes(p.nodes(), p.walls(false));
    // The walk round the walled room closes at its start, passing the hung walls by.
    ASSERT_EQ(keys(ceilings), std::vector<QString>({"1;2;3;4;", "5;6;7;"}));
    ASSERT_EQ(keys(groups), std::vector<QString>{"1;2;3;4;"});

    Floor* floor = building->selectedFloor();
    ASSERT_TRUE(floor);
    {
        AccessorDoc accessor(&document, AccessorReason::AdHocRead, false);
        // No nodes on the floor yet: the small ceiling becomes a group of its own.
        EXPECT_EQ(keys(RoomBalanceFacade::balancedCGRooms(groups, ceilings, accessor)), std::vector<QString>({"1;2;3;4;", "5;6;7;"}));
    }
    for (const auto& n : p.nodeRefs)
        floor->floorInternals().nodes->addObject(fw::Value(fw::Ref<fw::Object>(n)));
    floor->floorInternals().nodes->addObject(fw::Value(TestItem::make("x", floor)));  // not a room node
    fw::LogCapture log;
    AccessorDoc accessor(&document, AccessorReason::AdHocRead, false);
    EXPECT_EQ(keys(RoomBalanceFacade::balancedCGRooms(groups, ceilings, accessor)), std::vector<QString>{"1;2;3;4;"});
    EXPECT_TRUE(log.contains("+[RoomBalanceFacade balancedCGRooms:toForCRooms:accessor:] - room node of a floor node == NULL"));
}

namespace {
// The balance as a scan of every floor node for every group gives it.
std::vector<QString> balancedByScan(const RoomDictionary& groups, const RoomDictionary& ceilings, const std::vector<IRoomNode*>& floorNodes)
{
    std::vector<QSet<QString>> covers;
    for (const auto& [u, group] : groups) {
        QSet<QString> set;
        for (const auto& n : group->nodes())
            set.insert(n->unique());
        const PlanPolygon outline = group->outline();
        for (IRoomNode* n : floorNodes)
            if (outline.containsPoint(n->origin()))
                set.insert(n->unique());
        covers.push_back(set);
    }
    std::vector<QString> out = keys(groups);
    for (const auto& [u, room] : ceilings) {
        QSet<QString> own;
        for (const auto& n : room->nodes())
            own.insert(n->unique());
        if (std::none_of(covers.begin(), covers.end(), [&](const QSet<QString>& c) { return c.contains(own); }) && !groups.count(u))
            out.push_back(u);
    }
    std::sort(out.begin(), out.end());
    return out;
}
}  // namespace

// The groups test only the floor's nodes within their bounds: the balance is the one a scan of
// every node gives, with ceilings hung inside groups by virtual walls, nodes on outlines and
// corners, just inside an edge, outside and without a finite position.
TEST(RoomBalance, TheBalanceIsTheOneAScanOfEveryNodeGives)
{
    struct Case {
        const char* what;
        std::function<void(Plan&)> build;
    } cases[] = {
        {"a block with every third inner wall virtual",
         [](Plan& p) {
             p.grid(4, 5, 300, 200);
             for (size_t i = 0; i < p.wallRefs.size(); ++i) {
                 TestWall* w = p.wallRefs[i].get();
                 const bool inner = w->o_->origin().x > 0 && w->o_->origin().y > 0 && w->d_->origin().x < 1500 && w->d_->origin().y < 800;
                 w->virtual_ = inner && i % 3 == 0;
             }
         }},
        {"small rooms hung inside walled rooms by virtual walls",
         [](Plan& p) {
             p.grid(2, 3, 600, 400);
             int id = 1;
             for (int r = 0; r < 2; ++r)
                 for (int c = 0; c < 3; ++c, id += 3) {
                     const double x = c * 600.0, y = r * 400.0;
                     p.nodes({{id, x + 100, y + 100}, {id + 1, x + 300, y + 100}, {id + 2, x + 200, y + 300}});
                     p.wall(id, id + 1, true);
                     p.wall(id + 1, id + 2, true);
                     p.wall(id + 2, id, true);
                     if ((r + c) % 2 == 0)
                         p.wall(1000 + r * 4 + c, id, true);  // hung from the room's corner
                 }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Plan p;
        c.build(p);
        const RoomDictionary ceilings = RoomFacade::roomsForNodes(p.nodes(), p.walls(true));
        const RoomDictionary groups = RoomFacade::roomsForNodes(p.nodes(), p.walls(false));
        ASSERT_GT(ceilings.size(), groups.size());
        // Nodes the floor has beside the plan's: on a corner, on an edge, just inside the left
        // and the lower edge of the first room, far away, and not finite.
        Plan strays;
        strays.nodes({{1, 0, 0}, {2, 150, 0}, {3, 1e-9, 50}, {4, 50, 1e-9}, {5, -5000, 90}, {6, std::nan(""), 50},
                      {7, 50, std::numeric_limits<double>::infinity()}});
        std::vector<IRoomNode*> floorNodes = p.nodes();
        for (IRoomNode* n : strays.nodes())
            floorNodes.push_back(n);
        for (const std::vector<IRoomNode*>& nodes : {p.nodes(), floorNodes, std::vector<IRoomNode*>()})
            EXPECT_EQ(keys(RoomBalanceFacade::balancedCGRooms(groups, ceilings, nodes)), balancedByScan(groups, ceilings, nodes));
    }
}
