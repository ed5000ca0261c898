// The rooms of a node follow its unique: a renamed node makes its rooms build their uniques
// again, so that rooms keep matching across updates.
#include "BuildingFixture.h"

#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Building/Room.h"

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
    auto holding = Room::roomWithNodes({n[0], n[1], n[2]});
    auto other = Room::roomWithNodes({n[1], n[2], n[3]});
    const QString otherBefore = other->unique();
    auto& ceilings = *floor->floorRefs().ceilings;
    for (const auto& room : {holding, other}) {
        auto ceiling = TestItem::make("c" + room->unique(), floor);
        ceiling->room = room.get();
        ceilings.addObject(ceiling);
    }
    const QString holdingBefore = holding->unique();
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        n[0]->setUnique("z9", a.services.get());
    }
    EXPECT_NE(holding->unique(), holdingBefore);
    EXPECT_EQ(holding->unique(), Room::buildUniqueWithNodes({n[0], n[1], n[2]}));
    EXPECT_TRUE(holding->unique().contains("z9;")) << holding->unique().toStdString();
    EXPECT_EQ(other->unique(), otherBefore);
}
