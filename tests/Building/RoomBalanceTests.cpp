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
