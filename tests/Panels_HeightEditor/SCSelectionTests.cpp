// The corners of a room's triangle: their colours, the picks refused (a fourth corner, three on
// one line), the announcements of the selection set, undo of a pick; the two warnings; the stub
// a storey starts with.
#include "HeightEditorFixture.h"

using namespace heighteditor;

namespace {
// cornerA room with a corner half-way along its first wall: three of its corners lie on one line.
constexpr fw::Point cornerA{0, 0}, cornerM{200, 0}, cornerB{400, 0}, cornerC{400, 300}, cornerD{0, 300};

// Keeps each announcement in the order it came, repeats included, so a test can check who was
// announced, how often and in what order. The pointers are borrowed from the stubs and never freed
// here.
struct Listener final : ISCSelectionListener {
    std::vector<SCSelection*> told;
    int replaced = 0;
    void selectionDidChange(SCSelection* s, AccessorDoc&) override { told.push_back(s); }
    void selectedNodeUniqueWasReplaced(const QString&, const QString&, SCSelection*, AccessorDoc&) override { ++replaced; }
};

std::array<float, 3> rgbOf(SCSelection* s, const QString& u)
{
    // The start value of -1 matches none of the colours below, so a getRGB that wrote nothing
    // fails the comparison instead of passing by chance.
    std::array<float, 3> rgb{-1, -1, -1};
    s->getRGB(rgb.data(), u);
    return rgb;
}
// Yellow, ochre and blue go to the first, second and third pick; white is what an unchosen corner
// reports. The tests compare the floats with ==, so the colours must be the same quotients to the
// last bit.
const std::array<float, 3> yellow{225 / 255.f, 227 / 255.f, 49 / 255.f}, ochre{194 / 255.f, 150 / 255.f, 64 / 255.f},
    blue{85 / 255.f, 174 / 255.f, 199 / 255.f}, white{1, 1, 1};
}  // namespace

TEST_F(HeightEditorTest, CornersKeepTheirColoursAndANewCornerTakesTheFreeOne)
{
    outline(floor, {cornerA, cornerM, cornerB, cornerC, cornerD});
    open();
    EditingCeilingStub* stub = ceilingStub(floor);
    SCTriangleSelection* t = stub->triangleSelection();
    const QString a = cornerAt(stub, cornerA), b = cornerAt(stub, cornerB), c = cornerAt(stub, cornerC), d = cornerAt(stub, cornerD);
    with([&](AccessorDoc& acc) {
        for (const QString& u : {a, b, c})
            t->addNodeUniqueToSelection(u, acc);
    });
    EXPECT_EQ(rgbOf(t, a), yellow);
    EXPECT_EQ(rgbOf(t, b), ochre);
    EXPECT_EQ(rgbOf(t, c), blue);
    EXPECT_EQ(rgbOf(t, d), white);
    EXPECT_TRUE(t->canEdit());
    // Taking b out frees ochre while a and c keep yellow and blue. The list is then a, c, so d
    // becomes the third entry but gets the second colour: colour follows what is free, not the
    // position in the list.
    with([&](AccessorDoc& acc) { t->removeNodeUniqueFromSelection(b, acc); });
    EXPECT_FALSE(t->canEdit());
    with([&](AccessorDoc& acc) { t->addNodeUniqueToSelection(d, acc); });
    EXPECT_EQ(rgbOf(t, d), ochre);
    // cornerA replacement goes to the end of the list with the colour of the corner it replaces.
    with([&](AccessorDoc& acc) { t->replaceNodeUnique(a, b, acc); });
    // Before the replacement the list was a, c, d. Dropping a and appending b gives c, d, b, and b
    // takes over a's yellow.
    EXPECT_EQ(t->nodeUniques(), QStringList({c, d, b}));
    EXPECT_EQ(rgbOf(t, b), yellow);
}

TEST_F(HeightEditorTest, AFourthCornerAndAThirdOnTheLineOfTheFirstTwoAreRefused)
{
    outline(floor, {cornerA, cornerM, cornerB, cornerC, cornerD});
    open();
    EditingCeilingStub* stub = ceilingStub(floor);
    SCTriangleSelection* t = stub->triangleSelection();
    choose(stub, {cornerA, cornerM});
    // cornerA, cornerM and cornerB all have y = 0 and would span no area, while cornerC at (400,
    // 300) lies off that line. cornerA is refused for another reason: it is already chosen.
    EXPECT_FALSE(t->isValidToAddNodeUniqueToSelection(cornerAt(stub, cornerB)));
    EXPECT_TRUE(t->isValidToAddNodeUniqueToSelection(cornerAt(stub, cornerC)));
    EXPECT_FALSE(t->isValidToAddNodeUniqueToSelection(cornerAt(stub, cornerA)));
    choose(stub, {cornerA, cornerM, cornerC});
    EXPECT_FALSE(t->isValidToAddNodeUniqueToSelection(cornerAt(stub, cornerD)));
    // Adds without asking isValidToAddNodeUniqueToSelection first. The add itself has to hold the
    // limit of three, so a caller that skips the question cannot break it.
    with([&](AccessorDoc& acc) { t->addNodeUniqueToSelection(cornerAt(stub, cornerD), acc); });
    EXPECT_EQ(t->nodeUniques().size(), 3);
    // Replacing cornerC by cornerB would leave cornerA, cornerM, cornerB on one line; replacing cornerA by cornerB would not.
    EXPECT_FALSE(t->isValidToReplaceOldNodeUniqueInSelection(cornerAt(stub, cornerC), cornerAt(stub, cornerB)));
    // This leaves cornerM (200, 0), cornerC (400, 300) and cornerB (400, 0), a real triangle. On
    // the next line cornerM is already in the list, so the swap would leave only two different
    // corners.
    EXPECT_TRUE(t->isValidToReplaceOldNodeUniqueInSelection(cornerAt(stub, cornerA), cornerAt(stub, cornerB)));
    EXPECT_FALSE(t->isValidToReplaceOldNodeUniqueInSelection(cornerAt(stub, cornerA), cornerAt(stub, cornerM)));
}

TEST_F(HeightEditorTest, TheSelectionSetTellsItsListenersOnlyOfChanges)
{
    room(floor, 0, 0, 400, 300);
    freeWall(floor, {600, 0}, {900, 0});
    open();
    EditingCeilingStub* stub = ceilingStub(floor);
    auto* wallStub = level(floor)->editingFreeWallStubs().front().get();
    Listener listener;
    editor->selectionSet()->registerListener(&listener);
    SCTriangleSelection* t = stub->triangleSelection();
    // Of the six calls two are announced: the added corner, and the first update of the free
    // wall's selection. The set therefore compares the selection and its corners with what it last
    // told, and a repeated update stays silent.
    with([&](AccessorDoc& acc) {
        t->invokeStandardUpdate(acc);  // the current selection, unchanged
        t->addNodeUniqueToSelection(cornerAt(stub, cornerA), acc);
        t->invokeStandardUpdate(acc);
        // Removing a corner not chosen still re-announces, but the corners did not change.
        t->removeNodeUniqueFromSelection(cornerAt(stub, cornerC), acc);
        wallStub->selection()->invokeStandardUpdate(acc);
        wallStub->selection()->invokeStandardUpdate(acc);
    });
    // Asserted rather than expected, because the two checks below index into the list.
    ASSERT_EQ(listener.told.size(), 2u);
    EXPECT_EQ(listener.told[0], t);
    EXPECT_EQ(listener.told[1], wallStub->selection());
    editor->selectionSet()->unregisterListener(&listener);
}

TEST_F(HeightEditorTest, APickIsOneUndoStepThatPutsTheCornersBack)
{
    room(floor, 0, 0, 400, 300);
    open();
    EditingCeilingStub* stub = ceilingStub(floor);
    SCTriangleSelection* t = stub->triangleSelection();
    choose(stub, {cornerA, cornerB});
    const QStringList before = t->nodeUniques();
    with([&](AccessorDoc& acc) { t->addNodeUniqueToSelection(cornerAt(stub, cornerC), acc); });
    ASSERT_EQ(t->nodeUniques().size(), 3);
    // A single undo has to be enough. The comparison with the earlier list covers the order of the
    // corners as well as which ones they are.
    doc->undoFacadeObject()->currentUndoManager()->undo();
    EXPECT_EQ(t->nodeUniques(), before);
}

TEST_F(HeightEditorTest, AFloorAboveItsCeilingWarnsAtTheFloorSideOfEachCorner)
{
    room(floor, 0, 0, 400, 300);
    open();
    EditingCeilingStub* stub = ceilingStub(floor);
    stub->floorPlaneDesc()->updateWithHeight(260);  // the ceiling stays at 250
    SCMsgManager manager;
    manager.initWithSCEditorController(editor.get());
    with([&](AccessorDoc& a) { manager.updateEveryCInfo(a); });
    // A set of uniques counts a corner once even if it had several messages, so a size of 4 means
    // four different corners.
    std::set<QString> warned;
    for (SCMsg* m : manager.allMsgs()) {
        warned.insert(m->cinfo()->unique());
        EXPECT_EQ(m->cinfo()->key(), "offsetToFloor");
        EXPECT_FALSE(m->text().isEmpty());
    }
    EXPECT_EQ(warned.size(), 4u);
    // Lowering the room's floor clears every corner's warning at the next corner edit.
    with([&](AccessorDoc& a) {
        // The floor goes from 260 back to 0, well under the ceiling at 250. Only the front corner
        // is then handed to the manager, yet the messages of all four must be gone.
        stub->ccinfoForKey("offsetToFloor")->setHeight(0, a);
        manager.updateForNCInfoEditing(stub->ncinfosForCurrentKey().front(), a);
    });
    EXPECT_TRUE(manager.allMsgs().empty());
}

TEST_F(HeightEditorTest, ACornerOnTheLineOfTheTwoChosenWarnsWhileItHasTheFocus)
{
    outline(floor, {cornerA, cornerM, cornerB, cornerC, cornerD});
    open();
    EditingCeilingStub* stub = ceilingStub(floor);
    choose(stub, {cornerA, cornerM});
    SCMsgManager manager;
    manager.initWithSCEditorController(editor.get());
    // With cornerA and cornerM chosen, both at y = 0, cornerB at (400, 0) would make a flat
    // triangle and cornerC at (400, 300) would not.
    NCInfo* onLine = stub->ncinfoForCurrentKeyAndNodeUnique(cornerAt(stub, cornerB));
    NCInfo* off = stub->ncinfoForCurrentKeyAndNodeUnique(cornerAt(stub, cornerC));
    manager.enterFocusForNCInfo(off);
    EXPECT_TRUE(manager.allMsgs().empty());
    // The focus moves here without leaving the other corner first. The warning belongs to the
    // corner now in focus and goes when that focus ends.
    manager.enterFocusForNCInfo(onLine);
    ASSERT_EQ(manager.allMsgs().size(), 1u);
    EXPECT_EQ(manager.allMsgs().front()->cinfo(), onLine);
    EXPECT_EQ(manager.visibleMsgs().size(), 1u);
    manager.exitFocusForNCInfo(onLine);
    EXPECT_TRUE(manager.allMsgs().empty());
}

TEST_F(HeightEditorTest, AStoreyStartsWithTheSendersStubElseItsFirstRoomElseItsFirstWall)
{
    room(floor, 0, 0, 400, 300);
    room(floor, 500, 0, 300, 300);
    // This storey holds a free wall and no room, and the next one holds nothing, which gives the
    // last two cases of the rule.
    Floor* walls = addFloor();
    Wall* w = freeWall(walls, {0, 0}, {300, 0});
    Floor* empty = addFloor();
    std::vector<Ceiling*> rooms = ceilingsOf(floor);
    ASSERT_EQ(rooms.size(), 2u);
    // The second room is the sender on purpose: with the first one, the sender's stub and the
    // fallback to the first room could not be told apart.
    open(rooms[1]);
    EXPECT_EQ(level(floor)->selectedEditingStub()->unique(), rooms[1]->unique());
    ASSERT_NE(level(walls)->selectedEditingStub(), nullptr);
    EXPECT_EQ(level(walls)->selectedEditingStub()->unique(), w->unique());
    EXPECT_EQ(level(empty)->selectedEditingStub(), nullptr);
    open();
    EXPECT_EQ(level(floor)->selectedEditingStub(), ceilingStub(floor, 0));
}

TEST_F(HeightEditorTest, SwitchingStoreysAndBackReturnsToTheStubChosenOnEach)
{
    room(floor, 0, 0, 400, 300);
    room(floor, 500, 0, 300, 300);
    Floor* upper = addFloor();
    room(upper, 0, 0, 400, 300);
    freeWall(upper, {600, 0}, {900, 0});
    open();
    const std::vector<Ceiling*> rooms = ceilingsOf(floor);
    SCEditingStub* wall = level(upper)->editingFreeWallStubs().front().get();
    // One pick on each storey. The second also makes the upper storey the building's selected
    // floor, so coming back below has to go through the floor change alone.
    with([&](AccessorDoc& a) {
        editor->ensureEditingStubIsSelected(rooms[1]->unique(), floor->unique(), true, a);
        editor->ensureEditingStubIsSelected(wall->unique(), upper->unique(), true, a);
    });
    EXPECT_EQ(editor->selectedSCEditingStub(), wall);
    EXPECT_EQ(doc->building()->selectedFloor(), upper);
    with([&](AccessorDoc& a) { doc->building()->selectFloorWithUnique(floor->unique()); });
    EXPECT_EQ(editor->selectedSCEditingStub()->unique(), rooms[1]->unique());
    // Undo of the second pick goes back to the storey's own earlier stub.
    doc->undoFacadeObject()->currentUndoManager()->undo();
    // The upper storey has a room as well as the wall, so the stub it began with is the room's.
    // The step undone is the pick of the wall, although the floor was switched after it.
    EXPECT_EQ(level(upper)->selectedEditingStub(), ceilingStub(upper));
}
