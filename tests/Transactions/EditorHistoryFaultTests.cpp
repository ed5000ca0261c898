// The faults the seeded history test found, each on a small plan: one edit undone and redone
// gives back the plan, every item's stored properties, the saved order and the document. The
// free origin a loose end's join rewrote is shown by EditorMerge's loose-end join test.
#include "EditorFixture.h"

#include "Classes/FloorPlan/MergeManager.h"

using namespace editor_test;

namespace {
struct EditorHistoryFault : EditorWorld {
    // A room whose top wall is level, so that its openings store no "angle" (docking writes the
    // wall's angle only where it is not 0).
    std::vector<Wall*> w;
};
}  // namespace

// An opening that never stored an "angle" gets one when it is docked into an upright or slanted
// wall; when the undo docks it back into its level wall the angle is 0 again, and the key must go.
TEST_F(EditorHistoryFault, AnOpeningBackOnALevelWallKeepsNoAngleKey)
{
    struct Case {
        const char* name;
        bool join;  // the joined wall at a node instead of a drag into the upright wall
    };
    for (const Case& c : {Case{"dragged into an upright wall", false}, Case{"its wall joined to a slanted one", true}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Window* win = nullptr;
        Node* bend = nullptr;
        build([&](AccessorFloor& a) {
            w = room(a, 0, 0, 400, 300);
            win = window(a, w[0], {150, 0});
            bend = node(a, 700, 100);
            Node* far = node(a, 900, 300);
            wall(a, w[0]->destinationNode(), bend);
            wall(a, bend, far);
        });
        ASSERT_FALSE(win->properties()->containsKey("angle"));
        const Saved before = saved();
        if (c.join) {
            // The window moves onto the bent pair first, so that the join carries it.
            Wall* first = w[0]->destinationNode()->walls().back().get();
            dragGap(win, {550, 50}, first);
            const Saved moved = saved();
            act([&](AccessorFloor& a) { ASSERT_TRUE(MergeManager::performMergeNode(bend, a)); });
            expectSavedRoundTrip(moved, saved());
            undo();  // the join
            undo();  // the drag
            EXPECT_EQ(storedState(), before.state);
            EXPECT_EQ(archive(), before.document);
        } else {
            dragGap(win, {400, 150}, w[1]);
            ASSERT_TRUE(win->properties()->containsKey("angle"));
            expectSavedRoundTrip(before, saved());
            undo();
        }
        EXPECT_FALSE(win->properties()->containsKey("angle"));
    }
}

// The undo of a loose end dropped on a wall pastes the whole wall again and gives it the place
// its halves held, in a floor accessor of its own after the halves went: that reordering alone
// must reach the floor, or the wall stays at the end of the floor's list.
TEST_F(EditorHistoryFault, ALooseEndDroppedOnAWallUndoesToTheWallsPlaceInTheFloorsList)
{
    Node* end = nullptr;
    build([&](AccessorFloor& a) {
        w = room(a, 0, 0, 400, 300);  // the top wall first in the floor's list
        end = node(a, 200, -200);
        wall(a, node(a, 100, -300), end);
    });
    ASSERT_EQ(walls().front(), w[0]);
    const Saved before = saved();
    dragOntoWall(end, w[0], {200, 0});
    ASSERT_EQ(end->walls().size(), 3u);
    expectSavedRoundTrip(before, saved());
}

// The redo of a join at a node docks the openings of both walls into the joined wall, which takes
// each origin from where the opening stands: on a slanted wall that need not be the join's origin
// to the last bit. The undo keeps the joined wall's placements for its redo.
TEST_F(EditorHistoryFault, AJoinsRedoPutsTheOpeningsWhereTheJoinHadPutThem)
{
    Node* corner = nullptr;
    build([&](AccessorFloor& a) {
        w = room(a, 0, 0, 400, 300);
        window(a, w[0], {150, 0});
        door(a, w[3], {0, 200});
        corner = w[0]->originNode();
    });
    const Saved before = saved();
    // The corner's two walls become one slanted wall across the room.
    act([&](AccessorFloor& a) { ASSERT_TRUE(MergeManager::performMergeNode(corner, a)); });
    expectSavedRoundTrip(before, saved());
}
