// The rooms of a node follow its unique: a renamed node makes its rooms build their uniques
// again, so that rooms keep matching across updates.
#include "BuildingFixture.h"
#include "Classes/Building/FloorRefs.h"

#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Building/Room.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/RoomUpdater.h"

using RoomUniqueTest = BuildingFixture;

TEST_F(RoomUniqueTest, ARenamedNodeRebuildsTheUniquesOfTheRoomsThatHoldIt)
{
    Floor* floor = building->selectedFloor();
    std::vector<Node*> n;
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        for (const fw::Point p : {fw::Point(0, 0), fw::Point(400, 0), fw::Point(400, 300), fw::Point(0, 300)})
            n.push_back(static_cast<Node*>(FloorItemFactory::createNode(p, nullptr, 250, false, a)));
    }
    for (Node* node : n)
        ASSERT_NE(node, nullptr);
    // Two rooms: one holds the renamed node, the other does not.
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        for (auto [from, to] : {std::pair{0, 1}, {1, 2}, {2, 0}, {2, 3}, {3, 1}})
            FloorItemFactory::createWall(n[from], n[to], nullptr, false, a);
        RoomUpdater::updateRooms(a);
    }
    Room* holding = nullptr;
    Room* other = nullptr;
    for (const fw::Value& v : *floor->floorRefs().ceilings) {
        Room* room = v.as<Ceiling>()->room();
        (room->containsNode(n[0]) ? holding : other) = room;
    }
    ASSERT_TRUE(holding && other);
    const QString otherBefore = other->unique();
    const QString holdingBefore = holding->unique();
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        n[0]->setUnique("z9", a.services.get());
    }
    EXPECT_NE(holding->unique(), holdingBefore);
    EXPECT_EQ(holding->unique(), Room::buildUniqueWithNodes(holding->nodeList()));
    EXPECT_TRUE(holding->unique().contains("z9;")) << holding->unique().toStdString();
    EXPECT_EQ(other->unique(), otherBefore);
}
