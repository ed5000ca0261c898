// The floor view's storey moves: the selected wall goes to the floor above through the view's
// command, whether the command's accessor is one of its own or the live floor accessor of the
// click that opened the context menu, and one undo brings it back with its unique.
#include "GapToolFixture.h"

#include "Classes/FloorPlan/ShiftManager.h"

using namespace gaptool_test;

namespace {
struct ShiftFromTheView : GapToolFixture {
    std::vector<QString> wallUniques(Floor* f)
    {
        std::vector<QString> out;
        AccessorFloor a(f, AccessorReason::AdHocRead, false);
        for (const fw::Value& v : *f->getWalls(a))
            out.push_back(v.as<Wall>()->unique());
        std::sort(out.begin(), out.end());
        return out;
    }
    void select(fw::Object* item)
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        a.SetSelection(item);
    }
};
}  // namespace

TEST_F(ShiftFromTheView, TheSelectedWallMovesUpUnderEitherAccessorAndComesBackWithItsUnique)
{
    Floor* upper = addFloor(false);
    makeStandardView();
    const std::vector<QString> before = wallUniques(floor);
    for (bool live : {false, true}) {
        SCOPED_TRACE(live);
        Wall* top = wallAt(0);
        const QString unique = top->unique();
        select(top);
        if (live) {
            AccessorFloor click(floor, AccessorReason::MouseDown, true);
            view->moveToHigherFloor();
        } else {
            view->moveToHigherFloor();
        }
        documentUndo->endEventGroup();
        EXPECT_EQ(wallUniques(floor).size(), 3u);
        ASSERT_EQ(wallUniques(upper).size(), 1u);
        EXPECT_NE(wallUniques(upper)[0], unique);
        EXPECT_EQ(building->selectedFloor(), upper);
        EXPECT_EQ(undoSteps(), 1);
        const QString moved = wallUniques(upper)[0];

        documentUndo->undo();
        EXPECT_EQ(wallUniques(floor), before);
        EXPECT_TRUE(wallUniques(upper).empty());
        EXPECT_EQ(building->selectedFloor(), floor);
        documentUndo->redo();
        EXPECT_EQ(wallUniques(upper), std::vector<QString>{moved});
        documentUndo->undo();
        documentUndo->removeAllActions();
    }
}

TEST_F(ShiftFromTheView, NothingSelectedOrNoFloorAboveMovesNothingAndLeavesNoStep)
{
    makeStandardView();
    view->moveToHigherFloor();  // nothing selected
    select(wallAt(1));
    view->moveToHigherFloor();  // the plan's floor is the top one
    documentUndo->endEventGroup();
    EXPECT_EQ(wallUniques(floor).size(), 4u);
    EXPECT_EQ(undoSteps(), 0);
}
