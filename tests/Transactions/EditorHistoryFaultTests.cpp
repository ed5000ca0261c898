// The faults the seeded history test found, each on a small plan: one edit undone and redone
// gives back the plan, every item's stored properties, the saved order and the document. The
// free origin a loose end's join rewrote is shown by EditorMerge's loose-end join test.
#include "EditorFixture.h"

#include "Classes/Building/FloorRefs.h"
#include "Classes/Building/RoomMaps.h"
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

// A loose end dropped on a wall, undone and redone. The undo pastes the whole wall again and gives
// it the place its halves held, in a floor accessor of its own after the halves went: that
// reordering alone must reach the floor, or the wall stays at the end of the floor's list. On a
// slanted wall the undo docks the openings into the whole wall, the redo into the halves, and each
// docking takes the origin from where the opening stands, off in the last bit: each step keeps the
// wall's placements for its twin.
TEST_F(EditorHistoryFault, ALooseEndDroppedOnAWallUndoesAndRedoesExactly)
{
    struct Case {
        const char* name;
        bool slanted;
        fw::Point at;
    };
    for (const Case& c : {Case{"on the room's first wall", false, {200, 0}}, Case{"on a slanted wall", true, {300, 6}}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Node* end = nullptr;
        Wall* cut = nullptr;
        build([&](AccessorFloor& a) {
            // The room's top wall comes first in the floor's list. (Without a room the storey's
            // wall height would first follow the walls at the undo's full update.)
            w = room(a, c.slanted ? 1000 : 0, 0, 400, 300);
            cut = w[0];
            if (c.slanted) {
                cut = wall(a, node(a, 0, 0), node(a, 611, 13));
                window(a, cut, {150, 150 * 13 / 611.0});
                door(a, cut, {500, 500 * 13 / 611.0});
            }
            end = node(a, 250, -200);
            wall(a, node(a, 150, -300), end);
        });
        ASSERT_TRUE(c.slanted || walls().front() == cut);
        const Saved before = saved();
        dragOntoWall(end, cut, c.at);
        ASSERT_EQ(end->walls().size(), 3u);
        expectSavedRoundTrip(before, saved());
    }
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

// The change-only write takes -0 for 0, but the archive keeps the sign: a gap dragged to a point
// whose y came out as -0 (a rounded -0.25) must get it back from its placement on redo, where the
// move by the vector gives +0.
TEST_F(EditorHistoryFault, AGapMovesRedoGivesBackTheSignOfAZero)
{
    Window* win = nullptr;
    build([&](AccessorFloor& a) {
        w = room(a, 0, 0, 400, 300);
        win = window(a, w[0], {150, 0});
    });
    ASSERT_NE(win->origin().y, 0.0);
    const Saved before = saved();
    dragGap(win, {102, std::round(-0.25)}, w[0]);
    ASSERT_TRUE(std::signbit(win->origin().y));
    expectSavedRoundTrip(before, saved());
    EXPECT_TRUE(std::signbit(win->origin().y));
}

// A wall drawn into the wall of a loose end, undone and redone: the redo deletes the joined wall,
// which takes the loose end with it, and pastes the end again with the halves. The end takes back
// its place in the floor's node list, not the last one.
TEST_F(EditorHistoryFault, AWallDrawnIntoALooseEndsWallRedoesWithTheEndInItsPlace)
{
    Node *from = nullptr, *loose = nullptr;
    Wall* into = nullptr;
    build([&](AccessorFloor& a) {
        Node* p = node(a, 0, 0);
        loose = node(a, 400, 0);
        into = wall(a, p, loose);
        from = node(a, 200, 300);
        wall(a, from, node(a, 500, 300));
    });
    ASSERT_NE(nodes().back(), loose);
    const Saved before = saved();
    End start, end;
    start.node = from;
    end.split = into;
    end.at = fw::Point(200, 0);
    ASSERT_TRUE(draw(start, end));
    expectSavedRoundTrip(before, saved());
}

// The editor's delete command undone and redone. The undo pastes the items again, which appends
// them to the floor's lists and to their nodes' wall lists and docks the openings afresh; each
// item must get back its place and every opening its free origin and size, or the saved document
// differs. Furniture made again keeps the proportions of its template, not its size of now.
TEST_F(EditorHistoryFault, ADeleteUndoesAndRedoesExactly)
{
    struct Case {
        const char* name;
        std::function<std::vector<fw::Object*>()> pick;
    };
    Furniture* resized = nullptr;
    const Case cases[] = {
        {"a wall in the middle of the lists", [&] { return std::vector<fw::Object*>{w[1]}; }},
        {"a corner node with its walls", [&] { return std::vector<fw::Object*>{w[1]->originNode()}; }},
        {"a resized cupboard", [&] { return std::vector<fw::Object*>{resized}; }},
        {"a window", [&] { return std::vector<fw::Object*>{w[0]->gaps()->firstObject().toObject()}; }},
        {"a wall, a cupboard and another wall's door",
         [&] { return std::vector<fw::Object*>{w[0], furnitures().front(), w[1]->gaps()->firstObject().toObject()}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        build([&](AccessorFloor& a) {
            w = room(a, 0, 0, 400, 300);
            Node* far = node(a, 900, 0);
            wall(a, w[1]->originNode(), far);
            wall(a, far, node(a, 900, 300));
            window(a, w[0], {150, 0});
            door(a, w[1], {400, 150});
            cupboard(a, {100, 100});
            resized = cupboard(a, {250, 150});
        });
        // Openings that followed their walls keep the free origin of where they were docked.
        dragNode(w[1]->originNode(), {10, 0});
        act([&](AccessorFloor& a) {
            facade->prepareUndoResizeXMLSelectable(resized, a);
            resized->setSize(fw::Size(130, 60));
            resized->setValueForKeyPath(fw::Value(150.0f), "properties.height");
        });
        ASSERT_NE(resized->floatForPropertyKey("original_width"), resized->floatForPropertyKey("width"));
        const Saved before = saved();
        auto selection = fw::make<fw::Array>();
        for (fw::Object* item : c.pick())
            selection->addObject(fw::Value(item));
        deleteSelected(*selection);
        const Saved after = saved();
        ASSERT_NE(after.plan, before.plan);
        expectSavedRoundTrip(before, after);
    }
}

// Openings deleted from a wall that stays come back docked at its end; each must take back its
// place in the wall's list among the openings that stayed, whatever order they are put back in.
TEST_F(EditorHistoryFault, OpeningsDeletedFromOneWallGetBackTheirPlacesInItsList)
{
    const std::vector<std::vector<int>> deleted = {{0}, {1}, {0, 1}, {1, 0}, {0, 2}, {2, 0}, {1, 2}, {2, 1}, {0, 1, 2}, {2, 1, 0}, {1, 3}, {3, 1}};
    for (const std::vector<int>& picked : deleted) {
        std::string name;
        for (int i : picked)
            name += std::to_string(i) + " ";
        SCOPED_TRACE(name);
        TearDown();
        SetUp();
        std::vector<Gap*> openings;
        build([&](AccessorFloor& a) {
            w = room(a, 0, 0, 800, 300);
            // Listed in the order they were put in, not along the wall.
            for (double x : {500, 100, 700, 300})
                openings.push_back(x == 300 ? static_cast<Gap*>(door(a, w[0], {x, 0})) : window(a, w[0], {x, 0}));
        });
        ASSERT_EQ(w[0]->gaps()->count(), 4);
        const Saved before = saved();
        auto selection = fw::make<fw::Array>();
        for (int i : picked)
            selection->addObject(fw::Value(static_cast<fw::Object*>(openings[size_t(i)])));
        deleteSelected(*selection);
        const Saved after = saved();
        ASSERT_NE(after.plan, before.plan);
        expectSavedRoundTrip(before, after);
    }
}

// A window put into a wall, undone and redone: the redo pastes it with its unique and docks it,
// which would take its free origin and size from where it stands on the wall.
TEST_F(EditorHistoryFault, AWindowsCreationRedoesWithItsFreePlacement)
{
    build([&](AccessorFloor& a) { w = room(a, 0, 0, 400, 300); });
    const Saved before = saved();
    act([&](AccessorFloor& a) { facade->prepareUndoCreateXMLSelectable(window(a, w[0], {150, 0}), a); });
    ASSERT_NE(gaps().front()->independentOrigin(), gaps().front()->origin());
    expectSavedRoundTrip(before, saved());
}

// A wall drawn into a wall with openings, undone and redone. An opening that followed its wall's
// node keeps the angle the drag worked out (90 on this upright wall); docking into the joined wall
// on undo, or into the halves on redo, works it out again from the wall's direction (90.00001).
// The step puts back the placements the openings had on the other side.
TEST_F(EditorHistoryFault, AWallDrawnIntoAWallWithOpeningsUndoesAndRedoesExactly)
{
    Node* from = nullptr;
    build([&](AccessorFloor& a) {
        w = room(a, 0, 0, 400, 300);
        door(a, w[1], {400, 150});
        window(a, w[1], {400, 60});
        from = node(a, 700, 200);
        wall(a, from, node(a, 700, 400));
    });
    dragNode(w[1]->destinationNode(), {0, -4});
    const Saved before = saved();
    End start, end;
    start.node = from;
    end.split = w[1];
    end.at = fw::Point(400, 230);
    ASSERT_TRUE(draw(start, end));
    expectSavedRoundTrip(before, saved());
}

// A room so thin that the points a centimetre off the middle of its walls lie outside it on both
// sides (its corner stands by the opposite wall) still lies on one side of each of its walls.
// Without the sides its corners came from the walls' middle lines instead of their inner sides,
// until a drag that made the room wider gave them; undone, the room kept them, and with them
// other corners and another area than before the drag.
TEST_F(EditorHistoryFault, ASliverRoomLiesOnOneSideOfEachOfItsWalls)
{
    Node* corner = nullptr;
    build([&](AccessorFloor& a) {
        Node* p = node(a, 0, 0);
        Node* q = node(a, 400, 0);
        corner = node(a, 200, -1);
        wall(a, p, q);
        wall(a, q, corner);
        wall(a, corner, p);
    });
    ASSERT_EQ(ceilings().size(), 1u);
    auto* sides = dynamic_cast<WallToCeilingMap*>(floor->floorRefs().wallToCeilingMap.get());
    ASSERT_TRUE(sides);
    const QString room = ceilings().front()->unique();
    for (Wall* wl : walls()) {
        SCOPED_TRACE(wl->unique().toStdString());
        const QString left = sides->leftSideCeilingUniqueForWallUnique(wl->unique());
        const QString right = sides->rightSideCeilingUniqueForWallUnique(wl->unique());
        EXPECT_TRUE((left == room) != (right == room));
    }
    const Saved before = saved();
    dragNode(corner, {0, -40});
    expectSavedRoundTrip(before, saved());
}
