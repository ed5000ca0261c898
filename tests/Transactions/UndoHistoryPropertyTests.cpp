// A long seeded sequence of edits through the undo commands, undone to the start and redone to
// the end, gives back the document byte for byte at both ends.
#include "UndoFixture.h"

#include "Classes/Building/FloorSortOrder.h"
#include "Classes/Transactions/PropertiesDesc.h"
#include "Classes/Transactions/UndoFloorCommands.h"

#include <random>

namespace {
// Adds a random source to the undo fixture. edit() draws one kind of change, carries it out as one
// undo step and returns true, or returns false without touching the document when that kind cannot
// apply, so the caller can count the steps it expects.
struct UndoHistory : UndoWorld {
    // The fixed seed repeats the same sequence on each run with the same standard library; the
    // distribution's mapping may differ between libraries.
    std::mt19937 random{20261217};
    int serial = 0;

    // Gives 0 to n - 1. n must be at least 1, as the distribution is undefined for an upper bound
    // below the lower one.
    int pick(int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); }
    MConfig* anyConfig()
    {
        const MConfigList configs = table()->configs();
        return configs.empty() ? nullptr : configs.at(size_t(pick(int(configs.size())))).get();
    }

    // One edit of a kind drawn at random; false when the kind does not apply now.
    bool edit()
    {
        // Goes up even when the edit is refused, so no two edits write the same name or number.
        // This matters because a write that changes nothing leaves no step. Serial 3 gives a
        // height of 200.75 or a width of 9.5.
        ++serial;
        const int floors = int(building->floors()->count());
        switch (pick(8)) {
        case 0: {  // a floor's property
            Floor* floor = floorAt(pick(floors));
            if (pick(2))
                changeProperty(floor, floor, "name", fw::format("Storey %i", serial), 2);
            else
                changeProperty(floor, floor, "defaultWallHeight", fw::Value(200.0f + 0.25f * float(serial)), 2);
            return true;
        }
        case 1:  // the building's property
            changeProperty(building.get(), building.get(), "defaultWallWidth", fw::Value(8.0f + 0.5f * float(serial)), 2);
            return true;
        case 2: {  // a material's property
            MConfig* config = anyConfig();
            if (!config)
                return false;
            act([&](AccessorDoc& a) {
                auto desc = fw::make<MConfigPropertiesDesc>();
                desc->initWithMConfig(config, "name", &doc);
                facade->prepareUndoChangeProperties_actionName(fw::Array::create({fw::Value(desc)}), true, "rename", 4,
                                                               0, a.services.get());
                config->setValueForKeyPath(fw::format("Material %i", serial), "properties.name");
            });
            return true;
        }
        case 3:  // a new floor above the selected one
            act([&](AccessorDoc& a) {
                auto order = FloorSortOrderFactory::order(*building->floorUniques(),
                                                          building->selectedFloor()->sourceFloorUnique());
                building->createFloorAndSetupUndo(a, order.get(), false, true);
            });
            return true;
        case 4:  // the selected floor deleted
            // Keeps at least one floor in the building, which pick(floors) and the uses of
            // selectedFloor rely on.
            if (floors < 2)
                return false;
            act([&](AccessorDoc& a) { building->deleteFloorAndSetupUndo(building->selectedFloor(), a); });
            return true;
        case 5: {  // two floors exchanged in the floor panel
            if (floors < 2)
                return false;
            // j is never i: with 4 floors and i = 2, the sum is 3, 4 or 5, which gives 3, 0 or 1.
            const int i = pick(floors), j = (i + 1 + pick(floors - 1)) % floors;
            act([&](AccessorDoc& a) {
                fw::Ref<fw::Array> fcpdescs = MakeFCPDescsForAllFloors(a);
                fw::Ref<fw::Array> fpdescs = MakeFPDescsForAllFloors(a);
                fw::Ref<fw::Array> order = building->floorUniques();
                const fw::Value first = order->objectAtIndex(i);
                order->replaceObjectAtIndex(i, order->objectAtIndex(j));
                order->replaceObjectAtIndex(j, first);
                building->resortFloorsUsingFloorUniqueArray(*order);
                facade->prepareUndoFPConfirmInScene(fcpdescs, fpdescs, a);
            });
            return true;
        }
        case 6: {  // a new material
            MConfig* config = addConfig(fw::format("Added %i", serial), "Textures:Woods/WoodenCeiling1.png");
            act([&](AccessorDoc& a) { facade->prepareUndoCreateMConfigId(config->configID(), a); });
            return true;
        }
        default: {  // a material deleted
            MConfig* config = anyConfig();
            if (!config)
                return false;
            // Copied first, because the config pointer may not survive the deletion.
            const QString id = config->configID();
            act([&](AccessorDoc& a) {
                facade->prepareUndoDeleteMConfigId(id, a);
                table()->deleteMConfigIgnoringUndo(id, false);
            });
            return true;
        }
        }
    }
};
}  // namespace

TEST_F(UndoHistory, AThousandEditsUndoneAndRedoneGiveBackBothDocumentsByteForByte)
{
    // Made without undo steps, so these floors and materials are part of the state that undoing
    // everything returns to.
    addFloorWithoutUndo();
    for (int i = 0; i < 4; ++i)
        addConfig(fw::format("Initial %i", i), "Textures:Woods/WoodenCeiling1.png");
    const QByteArray start = archive();

    int steps = 0;
    // Refused edits are not counted, so the loop ends after 1000 that took effect, and the history
    // must hold exactly one step for each.
    while (steps < 1000)
        if (edit())
            ++steps;
    const QByteArray end = archive();
    // If both ends were equal, the byte comparisons below would prove nothing.
    ASSERT_NE(start, end);
    ASSERT_EQ(documentUndo->undoCount(), 1000);

    int undone = 0;
    while (documentUndo->canUndo()) {
        undo();
        ++undone;
    }
    EXPECT_EQ(undone, 1000);
    EXPECT_EQ(archive(), start);

    int redone = 0;
    while (documentUndo->canRedo()) {
        redo();
        ++redone;
    }
    EXPECT_EQ(redone, 1000);
    EXPECT_EQ(archive(), end);
}
