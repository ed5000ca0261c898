// A storey deleted and brought back by undo: it takes its old place among the storeys with its
// unique and its items' uniques, and its rooms get back what the user gave them.
#include "EditorFixture.h"
#include "Classes/Building/FloorRefs.h"

#include "Classes/Building/CeilingGroup.h"

using namespace editor_test;

namespace {
struct EditorFloorSnapshot : EditorWorld {
    CeilingGroup* groupOf(Floor* f) const
    {
        fw::Array* groups = f->floorRefs().ceilingGroups.get();
        return groups && groups->count() == 1 ? groups->objectAtIndex(0).as<CeilingGroup>() : nullptr;
    }
    Floor* addFloorAbove()
    {
        AccessorDoc a(&document, AccessorReason::EditCommand, true);
        return building->createFloorAndDontSetupUndo(a, nullptr, nullptr, QString(), false, false);
    }
    QStringList floorUniques() const
    {
        QStringList out;
        for (const fw::Value& f : *building->floors())
            out << f.as<Floor>()->sourceFloorUnique();
        return out;
    }
};
}  // namespace

TEST_F(EditorFloorSnapshot, ADeletedMiddleStoreyComesBackInItsPlaceWithItsRoomsNamed)
{
    while (building->floors()->count() < 3)
        addFloorAbove();
    Floor* middle = building->floors()->objectAtIndex(1).as<Floor>();
    floor = middle;
    build([&](AccessorFloor& a) {
        std::vector<Wall*> w = room(a, 0, 0, 400, 300);
        window(a, w[0], {150, 0});
        cupboard(a, {150, 150});
    });
    CeilingGroup* g = groupOf(middle);
    ASSERT_TRUE(g);
    g->setValueForKeyPath(fw::Value(QString("Kitchen")), "properties.name");
    const QStringList storeys = floorUniques();
    const std::string plan = snapshot();

    {
        AccessorDoc a(&document, AccessorReason::EditCommand, true);
        building->deleteFloorAndSetupUndo(middle, a);
    }
    facade->currentUndoManager()->endEventGroup();
    ASSERT_EQ(floorUniques(), (QStringList{storeys.at(0), storeys.at(2)}));

    undo();
    ASSERT_EQ(floorUniques(), storeys);
    floor = building->floors()->objectAtIndex(1).as<Floor>();
    // The plan as the user sees it: walls with their uniques, the window in its wall, the room
    // and its area. (The storey is read back as a document is, which docks each opening into its
    // wall again and so rewrites its free origin and size: the archive is not yet the one of
    // before.)
    EXPECT_EQ(snapshot(), plan);
    ASSERT_TRUE(groupOf(floor));
    EXPECT_EQ(groupOf(floor)->name(), "Kitchen");

    redo();
    EXPECT_EQ(floorUniques(), (QStringList{storeys.at(0), storeys.at(2)}));
}
