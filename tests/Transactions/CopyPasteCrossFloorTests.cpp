// Moving items to the storey above or below: deletion on one floor, re-creation from the
// descriptions on the other, each floor under its own accessor.

#include "CopyPasteFixture.h"

#include "Classes/Transactions/BuildingCPFacade.h"
#include "Classes/Transactions/CPDependencyManager.h"
#include "Classes/Transactions/CPDescManager.h"

namespace {

// Moves items between storeys as one operation and checks what each floor holds afterwards. The
// helper describes the selection under the source floor's accessor, points the descriptions at the
// neighbouring floor, and then runs a deletion of the old items together with a paste of the
// descriptions. The tests compare item counts, places and uniques on the floors and read the
// affected floors from the result.
struct CopyPasteCrossFloorTest : CopyPasteFixture {
    // The shift manager's part: describe, retarget, request, run.
    fw::Ref<BuildingCPResult> shift(Floor* from, const std::vector<fw::Object*>& selection, int mode)
    {
        fw::Ref<fw::Array> items = fw::make<fw::Array>();
        for (fw::Object* o : selection)
            items->addObject(fw::Value(o));
        fw::Ref<fw::Array> d;
        fw::Ref<fw::Array> dependencies;
        // Both lists are made while the items still stand on their floor, and this accessor is
        // closed before the operation runs.
        act(from, [&](AccessorFloor& a) {
            d = CPDescManager::cpdescsForItemsAndDependencies(*items, a);
            dependencies = CPDependencyManager::dependenciesForItems(*items, a);
        });
        for (CPDesc* desc : descs(*d)) {
            // Any mode other than ToHigherFloor moves the descriptions down.
            if (mode == BuildingCPResult::ToHigherFloor)
                desc->moveFloorUniqueToHigherFloor(building.get());
            else
                desc->moveFloorUniqueToLowerFloor(building.get());
        }
        fw::Ref<BuildingCPOperation> op = BuildingCPFacade::makeOperation(&document);
        // The deletion takes the items themselves, the paste their descriptions, already
        // retargeted to the new floor.
        op->requestDelete(*dependencies);
        op->requestPaste(*d);
        return BuildingCPFacade::runOperation(op.get());
    }
    // Ceilings are not counted, so a room of the fixture makes 4 nodes + 4 walls + 2 gaps + 1
    // piece of furniture = 11.
    size_t countOn(Floor* f)
    {
        return nodesOf(f).size() + wallsOf(f).size() + gapsOf(f).size() + furnitureOf(f).size();
    }
};

TEST_F(CopyPasteCrossFloorTest, ARoomMovedUpLeavesItsFloorAndFindsItsRoomAbove)
{
    CPRoom r = room(ground, 20, 30);
    Floor* upper = addFloor();
    // Kept as a value, since the move deletes this cupboard and creates another.
    const fw::Point cupboardAt = r.cupboard->origin();
    // Seven items are selected and no node among them; the four nodes come along as dependencies,
    // which makes the 11 counted below.
    const fw::Ref<BuildingCPResult> result =
        shift(ground, {r.walls[0], r.walls[1], r.walls[2], r.walls[3], r.door, r.window, r.cupboard},
              BuildingCPResult::ToHigherFloor);

    EXPECT_EQ(countOn(ground), 0u);
    EXPECT_EQ(countOn(upper), 11u);
    EXPECT_EQ(ceilingsOf(ground).size(), 0u);
    EXPECT_EQ(ceilingsOf(upper).size(), 1u);
    ASSERT_EQ(result->pastedItems()->count(), 11);
    for (const fw::Value& v : *result->pastedItems())
        EXPECT_EQ(v.as<Selectable>()->floor(), upper);
    // Same place in the plan, doors and windows still in their walls.
    ASSERT_EQ(furnitureOf(upper).size(), 1u);
    EXPECT_EQ(furnitureOf(upper)[0]->origin(), cupboardAt);
    for (Gap* g : gapsOf(upper))
        EXPECT_NE(g->wall(), nullptr);

    EXPECT_EQ(result->affectedFloors().size(), 2u);
    // Two floors are affected, so there is no single one to answer.
    EXPECT_EQ(result->singleAffectedFloor(), nullptr);
    EXPECT_EQ(result->destFloorForShiftMode(BuildingCPResult::ToHigherFloor), upper);
    // The mode picks one of the two affected floors and need not be the mode the shift ran with:
    // after a move up, the lower one is the floor the items left.
    EXPECT_EQ(result->destFloorForShiftMode(BuildingCPResult::ToLowerFloor), ground);
    EXPECT_EQ(result->destFloorForShiftMode(5), nullptr);
    EXPECT_TRUE(log.contains("-[BuildingCPResult destFloorForShiftMode:] - unhandled case : 5"));
}

// Nothing lies below the ground floor, so the descriptions keep its unique, and deletion and paste
// both happen there. The count stays 11 (one cupboard out, one in), and the new unique shows that
// the cupboard was really re-created.
TEST_F(CopyPasteCrossFloorTest, ShiftingTheGroundFloorDownDeletesThenPastesOnTheSameFloor)
{
    CPRoom r = room(ground);
    addFloor();
    const QString cupboardUnique = r.cupboard->unique();
    const fw::Ref<BuildingCPResult> result = shift(ground, {r.cupboard}, BuildingCPResult::ToLowerFloor);
    ASSERT_EQ(furnitureOf(ground).size(), 1u);
    EXPECT_NE(furnitureOf(ground)[0]->unique(), cupboardUnique);
    EXPECT_EQ(countOn(ground), 11u);
    EXPECT_EQ(result->singleAffectedFloor(), ground);
    EXPECT_EQ(result->destFloorForShiftMode(BuildingCPResult::ToLowerFloor), ground);
}

TEST_F(CopyPasteCrossFloorTest, AnEmptyOperationOrAnUnknownFloorDoNothing)
{
    CPRoom r = room(ground);
    // Nothing was requested, so the result has no floors and even a valid mode answers null, with
    // a log line different from the one for an unknown mode.
    const fw::Ref<BuildingCPResult> empty = BuildingCPFacade::runOperation(BuildingCPFacade::makeOperation(&document).get());
    EXPECT_TRUE(empty->affectedFloors().empty());
    EXPECT_EQ(empty->pastedItems()->count(), 0);
    EXPECT_EQ(empty->destFloorForShiftMode(BuildingCPResult::ToHigherFloor), nullptr);
    EXPECT_TRUE(log.contains("-[BuildingCPResult destFloorForShiftMode:] - no affected floors"));

    fw::Ref<fw::Array> d;
    act(ground, [&](AccessorFloor& a) { d = CPDescManager::cpdescsForItems(*fw::Array::create({r.cupboard}), &a); });
    // No floor has this unique, so the paste finds no target: it is logged and leaves out the
    // description. As no deletion was requested, the room keeps its 11 items.
    descs(*d)[0]->setFloorUnique("gone");
    fw::Ref<BuildingCPOperation> op = BuildingCPFacade::makeOperation(&document);
    op->requestPaste(*d);
    const fw::Ref<BuildingCPResult> result = BuildingCPFacade::runOperation(op.get());
    EXPECT_TRUE(log.contains("-[BuildingCPOperation _getFloorOp:] - pFloorUnique == NULL ( gone )"));
    EXPECT_TRUE(result->affectedFloors().empty());
    EXPECT_EQ(countOn(ground), 11u);

    // Made without the facade, and so without a document; plain init reports itself as the wrong
    // initializer.
    auto plain = fw::make<BuildingCPOperation>();
    plain->init();
    EXPECT_TRUE(log.contains("-[BuildingCPOperation init] - invalid initializer! ('BuildingCPOperation')"));
}

}  // namespace
