// Moving items to the storey above or below as one undo step: the items leave their floor and
// are made again on the neighbour floor; undo and redo bring either set back with its uniques.

#include "CopyPasteFixture.h"

#include "Classes/Building/Ceiling.h"
#include "Classes/FloorPlan/ShiftManager.h"
#include "Classes/Transactions/CPDescManager.h"
#include "Classes/Transactions/CopyPasteManagerSeams.h"
#include "Classes/Transactions/UndoShiftCommands.h"

#include <algorithm>
#include <string>

namespace {

// Runs moves through a ShiftManager on the fixture's building and compares whole floors as text.
// shift() hands back the manager's array, or null when the move was refused; both() folds two
// floors into one string, so a complete undo or redo is checked by one comparison.
struct ShiftItemsTest : CopyPasteFixture {
    void SetUp() override
    {
        CopyPasteFixture::SetUp();
        shifter = fw::make<ShiftManager>();
    }
    // The user's move: the selection staged, the manager run under the action's floor accessor.
    fw::Ref<fw::Array> shift(Floor* from, const std::vector<fw::Object*>& selection, int mode)
    {
        // Captured by reference and returned straight after, so command() has to run the callback
        // before it returns. It stays null when the manager refuses the move.
        fw::Ref<fw::Array> moved;
        command(from, selection, [&](AccessorFloor& a) { moved = shifter->moveItems(*a.newSelection, mode, a); });
        return moved;
    }
    // A floor as the user sees it, by unique: what undo and redo must give back.
    std::string snapshot(Floor* f)
    {
        // One line of text per item, sorted at the end, so the order in which a floor lists its
        // items does not count. Coordinates are cut to whole numbers: 10.2 and 10.9 read the same.
        std::vector<std::string> lines;
        for (Node* n : nodesOf(f))
            lines.push_back("node " + n->unique().toStdString() + " " + std::to_string(int(n->origin().x)) + "," +
                            std::to_string(int(n->origin().y)));
        // A wall is written with the uniques of its end nodes and its gaps, so a wall put back at
        // the right place but tied to other nodes still shows as a difference.
        for (Wall* w : wallsOf(f)) {
            // A wall may lack a node at either end; the text then says so instead of reading
            // through null.
            auto end = [](Node* n) { return n ? n->unique().toStdString() : std::string("(none)"); };
            std::string line = "wall " + w->unique().toStdString() + " " + end(w->originNode()) + "->" +
                               end(w->destinationNode());
            // Gaps stay in the wall's own order, since only whole lines are sorted later. A
            // changed gap order inside one wall is therefore a difference.
            for (const fw::Value& g : *w->gaps())
                line += " " + g.as<Gap>()->unique().toStdString();
            lines.push_back(line);
        }
        // The link is written from the gap's side too. A wall that lists a gap which no longer
        // points back to it would otherwise pass unnoticed.
        for (Gap* g : gapsOf(f))
            lines.push_back("gap " + g->unique().toStdString() + " " + std::to_string(int(g->origin().x)) + "," +
                            std::to_string(int(g->origin().y)) + " on " +
                            (g->wall() ? g->wall()->unique().toStdString() : std::string("-")));
        for (Furniture* u : furnitureOf(f))
            lines.push_back("furniture " + u->unique().toStdString() + " " + std::to_string(int(u->origin().x)) + "," +
                            std::to_string(int(u->origin().y)));
        // Rooms are only counted, without uniques. This line is written even for an empty floor,
        // whose whole snapshot is "rooms 0\n"; the tests below compare against exactly that.
        lines.push_back("rooms " + std::to_string(ceilingsOf(f).size()));
        std::sort(lines.begin(), lines.end());
        std::string out;
        for (const std::string& l : lines)
            out += l + "\n";
        return out;
    }
    // The separator keeps the floors apart, so an item that changes floor changes the text even if
    // its own line stays the same.
    std::string both(Floor* a, Floor* b) { return snapshot(a) + "--\n" + snapshot(b); }

    fw::Ref<ShiftManager> shifter;
};

TEST_F(ShiftItemsTest, FurnitureAndAWallWithItsDoorGoUpAndBackAndEveryStepUndoesAndRedoesWithItsUniques)
{
    CPRoom r = room(ground);
    Floor* upper = addFloor();
    const std::string start = both(ground, upper);
    // Copied before the move, because the door on the ground floor is deleted by it and r.door
    // must not be read afterwards.
    const fw::Point doorAt = r.door->origin();

    const fw::Ref<fw::Array> up = shift(ground, {r.walls[0], r.cupboard}, ShiftManager::ToHigherFloor);
    ASSERT_TRUE(up);
    const std::string afterUp = both(ground, upper);
    // The wall came with its two nodes and its door; the room it closed is gone below.
    EXPECT_EQ(wallsOf(ground).size(), 3u);
    EXPECT_EQ(ceilingsOf(ground).size(), 0u);
    // An assertion that stops the test, as are the next ones on gaps and furniture: the lines
    // after them index element 0, which must exist.
    ASSERT_EQ(wallsOf(upper).size(), 1u);
    ASSERT_EQ(gapsOf(upper).size(), 1u);
    EXPECT_EQ(gapsOf(upper)[0]->wall(), wallsOf(upper)[0]);
    EXPECT_EQ(gapsOf(upper)[0]->origin(), doorAt);
    ASSERT_EQ(furnitureOf(upper).size(), 1u);
    EXPECT_EQ(furnitureOf(upper)[0]->origin(), fw::Point(100, 100));
    EXPECT_EQ(nodesOf(upper).size(), 2u);
    // Two items were selected but five come back: the wall, its two nodes, its door and the
    // cupboard.
    EXPECT_EQ(up->count(), 5);
    // The moved items are selected on the floor now shown.
    EXPECT_EQ(building->selectedFloor(), upper);
    EXPECT_EQ(lastSelection->count(), 5);
    EXPECT_EQ(undo->undoCount(), 1);
    EXPECT_EQ(undo->undoActionName(), "Move Between Floors");

    // Back down: select what is up there.
    std::vector<fw::Object*> upstairs;
    // Nodes are left out of the selection on purpose of the check: the wall has to bring its own,
    // as it did on the way up. The pointers come from the first move's result and are good only
    // until the next shift deletes those items.
    for (const fw::Value& v : *up)
        if (!v.as<Node>())
            upstairs.push_back(v.toObject());
    ASSERT_TRUE(shift(upper, upstairs, ShiftManager::ToLowerFloor));
    // Kept as a state of its own. The items have been made again twice by now, so this text is not
    // expected to equal start; only the number of walls is checked against the beginning.
    const std::string afterDown = both(ground, upper);
    // Not even the two nodes may stay behind on the upper floor.
    EXPECT_EQ(snapshot(upper), "rooms 0\n");
    EXPECT_EQ(wallsOf(ground).size(), 4u);
    EXPECT_EQ(undo->undoCount(), 2);

    // The second round undoes and redoes steps that have already been through both. Items are
    // deleted and made again each time, so a step that held on to objects from the first round
    // instead of finding them by unique would fail here.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        undo->undo();
        EXPECT_EQ(both(ground, upper), afterUp);
        undo->undo();
        EXPECT_EQ(both(ground, upper), start);
        EXPECT_EQ(ceilingsOf(ground).size(), 1u);
        // The shown floor follows the steps: with both undone it is the ground floor again, and
        // redoing the first move shows the upper floor.
        EXPECT_EQ(building->selectedFloor(), ground);
        undo->redo();
        EXPECT_EQ(both(ground, upper), afterUp);
        EXPECT_EQ(building->selectedFloor(), upper);
        undo->redo();
        EXPECT_EQ(both(ground, upper), afterDown);
    }
}

TEST_F(ShiftItemsTest, AWholeRoomGoesDownAndFindsItsRoomThere)
{
    Floor* upper = addFloor();
    CPRoom r = room(upper, 50, 60);
    const std::string start = both(ground, upper);
    // The ceiling is not in the selection. The room counted on the ground floor below comes from
    // the four walls closing there again.
    ASSERT_TRUE(shift(upper, {r.walls[0], r.walls[1], r.walls[2], r.walls[3], r.door, r.window, r.cupboard},
                      ShiftManager::ToLowerFloor));
    EXPECT_EQ(ceilingsOf(ground).size(), 1u);
    EXPECT_EQ(snapshot(upper), "rooms 0\n");
    const std::string after = both(ground, upper);
    undo->undo();
    EXPECT_EQ(both(ground, upper), start);
    undo->redo();
    EXPECT_EQ(both(ground, upper), after);
}

// What is refused changes nothing and leaves no step.
TEST_F(ShiftItemsTest, AMoveThatWouldMoveNothingIsRefusedBeforeAnythingIsDeleted)
{
    // No floor is added in this test, so the ground floor has no neighbour in either direction.
    CPRoom r = room(ground);
    const std::string start = snapshot(ground);
    // One refused move: the items, the mode, and a piece of text the log must contain, which tells
    // which check turned the move down.
    struct Case {
        const char* what;
        std::vector<fw::Object*> items;
        int mode;
        const char* logged;
    };
    // The item pointers are taken once and used case after case. That works only because a refused
    // move deletes nothing; a case that did delete would leave the later ones with dead pointers.
    const Case cases[] = {
        {"no floor above", {r.cupboard}, ShiftManager::ToHigherFloor, "no neighbour floor"},
        {"no floor below", {r.walls[1]}, ShiftManager::ToLowerFloor, "no neighbour floor"},
        {"a room with its walls, no floor above", {ceilingsOf(ground).at(0)}, ShiftManager::ToHigherFloor,
         "no neighbour floor"},
        {"an unknown mode", {r.cupboard}, 3, "unhandled case : 3"},
        {"nothing selected", {}, ShiftManager::ToHigherFloor, "[pItems count] == 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Several cases expect the same message, so without clearing, the second would pass on the
        // line logged by the first.
        log.clear();
        EXPECT_FALSE(shift(ground, c.items, c.mode));
        EXPECT_TRUE(log.contains(c.logged)) << log.lines().join("\n").toStdString();
        EXPECT_EQ(snapshot(ground), start);
        // The count is over the whole test, so a step left by any earlier case would show up here
        // as well.
        EXPECT_EQ(undo->undoCount(), 0);
    }
}

// The building as the program has it, except that no furniture can be made on one floor (as when
// a model cannot be read there).
struct NoFurnitureOn final : ICPBuilding {
    // Takes the floor on which furniture creation fails; every other call is passed on unchanged
    // to the implementation found at construction.
    NoFurnitureOn(Floor* f) : floor(f) {}
    Floor* floor;
    // Read from the seam when this object is constructed, so it must be constructed before it is
    // installed there. Installed first, it would find itself and each forwarded call would recurse
    // without end.
    ICPBuilding& real = fw::Seam<ICPBuilding>::get();
    Floor* floorForUnique(Building* b, const QString& u) override { return real.floorForUnique(b, u); }
    QString overlyingFloorUnique(Building* b, const QString& u) override { return real.overlyingFloorUnique(b, u); }
    QString underlyingFloorUnique(Building* b, const QString& u) override { return real.underlyingFloorUnique(b, u); }
    void sortFloorsInCurrentOrder(Building* b, std::vector<Floor*>& f) override { real.sortFloorsInCurrentOrder(b, f); }
    void setDockingNode(Floor* f, fw::Object* n) override { real.setDockingNode(f, n); }
    fw::Rect closeBoundsForWNCItemsInItems(const fw::Array& i) override { return real.closeBoundsForWNCItemsInItems(i); }
    fw::Ref<fw::Array> filteredForDeleting(const fw::Array& i) override { return real.filteredForDeleting(i); }
    bool isRoomSurface(fw::Object* i) override { return real.isRoomSurface(i); }
    bool isExactlyCeiling(fw::Object* i) override { return real.isExactlyCeiling(i); }
    bool isCeilingGroup(fw::Object* i) override { return real.isCeilingGroup(i); }
    std::vector<Node*> roomNodes(fw::Object* s) override { return real.roomNodes(s); }
    std::vector<Wall*> roomWalls(fw::Object* s) override { return real.roomWalls(s); }
    QString roomUniqueWithNodeUniques(const QStringList& u) override { return real.roomUniqueWithNodeUniques(u); }
    fw::Ref<fw::Array> ceilingsForWall(Wall* w, AccessorDoc& a, Floor* f) override { return real.ceilingsForWall(w, a, f); }
    fw::Ref<fw::Array> ceilingsForNode(Node* n, AccessorDoc& a, Floor* f) override { return real.ceilingsForNode(n, a, f); }
    fw::Ref<ICharacteristicCache> makeCharacteristicCache(IModelDocument* d) override { return real.makeCharacteristicCache(d); }
    fw::Object* createNode(const fw::Dictionary* p, const QString& u, AccessorFloor& a) override { return real.createNode(p, u, a); }
    fw::Object* createWall(Node* o, Node* d, const fw::Dictionary* p, bool v, AccessorFloor& a) override
    {
        return real.createWall(o, d, p, v, a);
    }
    fw::Object* createGap(bool isDoor, fw::Point o, const fw::Dictionary* p, const QString& n, const QString& path,
                          const fw::Dictionary* m, Wall* w, AccessorFloor& a) override
    {
        return real.createGap(isDoor, o, p, n, path, m, w, a);
    }
    fw::Object* createFurniture(const QString& path, const fw::Dictionary* p, const QString& n, fw::Point o,
                                const fw::Dictionary* m, bool imported, bool stair, fw::Object* g, fw::Object* b,
                                AccessorFloor& a) override
    {
        // The accessor's floor decides, not the item. Furniture can still be made on the other
        // floors, which leaves the way open to put the cupboard back where it came from.
        if (a.floor == floor)
            return nullptr;
        return real.createFurniture(path, p, n, o, m, imported, stair, g, b, a);
    }
    // Deleting is passed on as well, so items already made on the new floor can really be removed
    // when the move is taken back.
    void deleteItems(const fw::Array& i, AccessorFloor& a) override { real.deleteItems(i, a); }
    void deleteSelectedItems(AccessorFloor& a) override { real.deleteSelectedItems(a); }
    bool viewBlocksDeleting(GraphicsView* v) override { return real.viewBlocksDeleting(v); }
    void hideAlignHandle(GraphicsView* v) override { real.hideAlignHandle(v); }
    void focusItems(GraphicsView* v, const fw::Array& i, bool p) override { real.focusItems(v, i, p); }
};

// A move whose result is not every item made again on the new floor is taken back and leaves no
// step: a step registered then would delete and restore the wrong things.
TEST_F(ShiftItemsTest, AMoveWhoseResultFailsItsCheckIsTakenBackAndRegistersNothing)
{
    CPRoom r = room(ground);
    Floor* upper = addFloor();
    const std::string start = both(ground, upper);
    // Constructed before the scope that installs it, and destroyed after it, so the seam never
    // points at a dead object. The room and the upper floor are already built by then.
    NoFurnitureOn full(upper);
    fw::Seam<ICPBuilding>::Scope scope(&full);
    EXPECT_FALSE(shift(ground, {r.walls[0], r.cupboard}, ShiftManager::ToHigherFloor));
    // Four of five: the wall, its two nodes and its door are made, the cupboard is not.
    EXPECT_TRUE(log.contains("pasted count differs : 4 / 5")) << log.lines().join("\n").toStdString();
    EXPECT_EQ(undo->undoCount(), 0);
    // Both floors are compared with their uniques, so neither the four items made above may remain
    // nor anything below come back under a new unique.
    EXPECT_EQ(both(ground, upper), start);
}

TEST_F(ShiftItemsTest, TheStepsDescriptionsHoldUniquesAndDescriptionsOnly)
{
    CPRoom r = room(ground);
    // Declared outside the action and read after the accessor has closed, so the description must
    // stand without it.
    fw::Ref<USIDesc> d;
    act(ground, [&](AccessorFloor& a) { d = USIDesc::descWithItems(*fw::Array::create({r.walls[0]}), a); });
    // The identifiers name only what was selected. The nodes and the door that come along appear
    // among the descriptions below, not here.
    ASSERT_EQ(d->identifiers()->count(), 1);
    EXPECT_EQ(d->identifiers()->objectAtIndex(0).as<SelectableIdentifier>()->itemUnique(), r.walls[0]->unique());
    // The wall, its two nodes and its door.
    EXPECT_EQ(d->cpdescs()->count(), 4);
    for (CPDesc* c : descs(*d->cpdescs()))
        EXPECT_EQ(c->floorUnique(), ground->unique());
}

}  // namespace

namespace {
using FlipCeilingTest = ShiftItemsTest;

// The flip of a room's walls records every wall's side as one step named like the wall flip.
TEST_F(FlipCeilingTest, TheFlipOfARoomsWallsIsOneStepThatPutsEveryWallBackOnItsSide)
{
    CPRoom r = room(ground);
    ASSERT_EQ(ceilingsOf(ground).size(), 1u);
    CSelectable* ceiling = ceilingsOf(ground)[0];
    std::vector<float> before;
    // A wall's side is the sign of its delta, so the values before the flip are enough to check
    // both directions.
    for (Wall* w : r.walls)
        before.push_back(w->delta());
    act(ground, [&](AccessorFloor& a) {
        // Prepared while the walls still lie on their old side; the loop after it does the
        // flipping. The step therefore has to learn the old sides here.
        facade->prepareUndoFlipCeilingOrientation(ceiling, a);
        for (Wall* w : r.walls)
            w->isAlignedLeft() ? w->alignRight() : w->alignLeft();
    });
    ASSERT_EQ(undo->undoCount(), 1);
    // Only the ending is compared, so wording in front of it is left open.
    EXPECT_TRUE(undo->undoActionName().endsWith("Wall Orientation")) << undo->undoActionName().toStdString();
    for (size_t i = 0; i < r.walls.size(); ++i)
        EXPECT_EQ(r.walls[i]->delta(), -before[i]);
    undo->undo();
    for (size_t i = 0; i < r.walls.size(); ++i)
        EXPECT_EQ(r.walls[i]->delta(), before[i]) << i;
    undo->redo();
    for (size_t i = 0; i < r.walls.size(); ++i)
        EXPECT_EQ(r.walls[i]->delta(), -before[i]) << i;

    // Anything without walls of a room registers nothing.
    act(ground, [&](AccessorFloor& a) { facade->prepareUndoFlipCeilingOrientation(r.cupboard, a); });
    // Still the one step from the flip above, which the redo put back on the undo stack.
    EXPECT_EQ(undo->undoCount(), 1);
    EXPECT_TRUE(log.contains("[walls count] == 0"));
}

// The ceiling's own flip moves every wall of its room to the side opposite to where they lay on
// balance, whichever way each wall was drawn, as one undo step.
TEST_F(FlipCeilingTest, TheCeilingsFlipMovesTheRoomsWallsToTheOtherSideOnBalanceAsOneStep)
{
    // The third wall is drawn against the others, so its delta means the other side.
    std::vector<Wall*> walls;
    act(ground, [&](AccessorFloor& a) {
        const std::vector<Node*> n = {node(a, 0, 0), node(a, 400, 0), node(a, 400, 300), node(a, 0, 300)};
        // The other walls run round the rectangle from node to node, 0 to 1, 1 to 2 and 3 to 0,
        // while the third runs from 3 to 2 instead of 2 to 3. Its sign must be turned before it
        // can be compared with the others.
        walls = {wall(a, n[0], n[1]), wall(a, n[1], n[2]), wall(a, n[3], n[2]), wall(a, n[3], n[0])};
    });
    ASSERT_EQ(ceilingsOf(ground).size(), 1u);
    auto* ceiling = dynamic_cast<Ceiling*>(ceilingsOf(ground)[0]);
    ASSERT_TRUE(ceiling);
    const auto deltas = [&] {
        std::vector<float> d;
        for (Wall* w : walls)
            d.push_back(w->delta());
        return d;
    };
    // Sets sides only: any positive number aligns left, any other right. The cases use 1 and -1
    // because deltas() is compared with them directly.
    const auto setDeltas = [&](const std::vector<float>& d) {
        act(ground, [&](AccessorFloor&) {
            for (size_t i = 0; i < walls.size(); ++i)
                d[i] > 0 ? walls[i]->alignLeft() : walls[i]->alignRight();
        });
    };
    struct Case {
        const char* name;
        std::vector<float> before, after;
    };
    // With the third sign turned, {1, 1, 1, 1} reads 1, 1, -1, 1: three walls against one. All go
    // to the negative side, which is {-1, -1, 1, -1} as drawn, so the third wall keeps its value.
    // Likewise {-1, 1, 1, -1} reads -1, 1, -1, -1 and ends positive. Negating each delta would
    // fail both mixed cases.
    const std::vector<Case> cases = {
        {"all on one side", {1, 1, -1, 1}, {-1, -1, 1, -1}},
        {"all on the other side", {-1, -1, 1, -1}, {1, 1, -1, 1}},
        {"three against one", {1, 1, 1, 1}, {-1, -1, 1, -1}},
        {"one against three", {-1, 1, 1, -1}, {1, 1, -1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setDeltas(c.before);
        // The previous case ends with its flip redone and so still on the stack; without clearing,
        // the count below would exceed one.
        undo->removeAllActions();
        act(ground, [&](AccessorFloor& a) { ceiling->_flipDelta(&a); });
        EXPECT_EQ(deltas(), c.after);
        ASSERT_EQ(undo->undoCount(), 1);
        undo->undo();
        // The mixed sides must return wall by wall. Flipping the room a second time would not do,
        // since after the first flip all walls lie on the same side.
        EXPECT_EQ(deltas(), c.before);
        undo->redo();
        EXPECT_EQ(deltas(), c.after);
    }
    // The context menu reaches the flip by name: the ceiling answers it.
    EXPECT_TRUE(ceiling->respondsToSelector("flipDelta"));
}
}  // namespace
