// A composite front in the inspector: its cells selected with the mouse, the selected cells'
// component chosen in their pop-up, and the front's text that carries both through undo.
#include "StructuredFieldsFixture.h"

#include "Classes/Inspector/FieCompositeField.h"
#include "Classes/Inspector/GraphicsInspectorView.h"

#include "Platform/Core/Log.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/Menu.h"
#include "Platform/UI/MenuItem.h"

namespace {
// The unit starts with two cells, the door in the first and the drawers in the second. The tests
// rely on that order; glass and open are components chosen later.
const char* const kUnit = "Models:Kitchen/Kitchen_FrontsUnit.xml";
const char* const kDoor = "Models:Kitchen/Components/Front_Door.xml";
const char* const kDrawers = "Models:Kitchen/Components/Front_Drawers.xml";
const char* const kGlass = "Models:Kitchen/Components/Front_Glass.xml";
const char* const kOpen = "Models:Kitchen/Components/Front_Open.xml";

// Reads the text the furniture holds. Comparing it with the composite's own compositeString()
// shows whether an edit was really written back.
QString stored(Furniture* f) { return f->properties()->objectForKey("compositeString").toString(); }
}  // namespace

// Each test starts with the unit selected, no cell selected and an empty undo stack. The composite
// and its cells are fetched from the unit at each call and so stay current, but the field is a
// kept pointer that has to be looked up again when the inspector rebuilds its fields.
struct CompositeFieldTest : StructuredFieldsTest {
    Furniture* unit = nullptr;
    FieCompositeField* field = nullptr;
    void SetUp() override
    {
        // The base fixture has to be set up first, since placing and selecting the unit depend on
        // it. A failed assertion in SetUp keeps the test body from running, so the tests use unit
        // and field without checking them again.
        StructuredFieldsTest::SetUp();
        unit = furnitureOf(kUnit, fw::Point(300, 300));
        ASSERT_TRUE(unit);
        select({unit});
        undo()->removeAllActions();
        field = shown<FieCompositeField>("compositeString");
        ASSERT_TRUE(field) << shownKeys().join(",").toStdString();
    }
    MutableComposite* composite() { return unit->getComposite(); }
    // The index is the position among the current leaves and must be below their number. After a
    // split or a delete the same index can mean another cell.
    MutableCompositeElement* cell(int i) { return composite()->leaves()[size_t(i)]; }
    fw::Point centreOf(MutableCompositeElement* c)
    {
        // The cell's rectangle is scaled into the drawing's content area, which gives a point in
        // the editor's own coordinates, as clickAt() expects. A cell drawn from x 20 with a width
        // of 100 gives x 70.
        const fw::Rect r = c->rectInContentRect(field->editor()->contentBounds());
        return fw::Point(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
    }
    QStringList selected()
    {
        QStringList out;
        for (MutableCompositeElement* c : composite()->selection())
            out << c->unique();
        // Sorting the ids makes the result independent of the order in which the cells were
        // selected.
        out.sort();
        return out;
    }
    // The divider between the front's two cells and a point a tenth of the front past it.
    struct DividerDrag {
        fw::Point from, to;
        bool sideBySide = false;
    };
    DividerDrag dividerDrag()
    {
        // Works for a front of two cells only, as it measures cells 0 and 1. The points hold for
        // the layout at the time of the call, so it has to be called again after the front has
        // changed.
        const fw::Rect c = field->editor()->contentBounds();
        const fw::Rect a = cell(0)->rectInContentRect(c), b = cell(1)->rectInContentRect(c);
        DividerDrag drag;
        // Cells whose tops are less than one unit apart stand side by side, and the divider
        // between them is then vertical.
        drag.sideBySide = std::abs(a.origin.y - b.origin.y) < 1;
        // The divider lies where the later of the two cells begins, hence the larger origin,
        // whichever leaf comes first. In a content area 100 wide from x 0, with cells at 0 and 50,
        // the drag goes from x 50 to x 60.
        drag.from = drag.sideBySide ? fw::Point(std::max(a.origin.x, b.origin.x), c.origin.y + c.size.height / 2)
                                    : fw::Point(c.origin.x + c.size.width / 2, std::max(a.origin.y, b.origin.y));
        drag.to = drag.sideBySide ? fw::Point(drag.from.x + c.size.width / 10, drag.from.y)
                                  : fw::Point(drag.from.x, drag.from.y + c.size.height / 10);
        return drag;
    }
    // A mouse event of the type at a point of the drawing, handed to it.
    void mouse(fw::EventType type, fw::Point p)
    {
        CompositeEditor* editor = field->editor();
        // Events carry window coordinates, so the point is converted from the editor's own
        // coordinates first.
        const auto event = fw::Event::mouseEvent(type, editor->convertPointToView(p, nullptr), 0, 0, editor->window());
        // The handlers are called directly, without the window's dispatch. Every type other than a
        // press or a drag is handed over as a release.
        if (type == fw::EventType::LeftMouseDown)
            editor->mouseDown(event.get());
        else if (type == fw::EventType::LeftMouseDragged)
            editor->mouseDragged(event.get());
        else
            editor->mouseUp(event.get());
    }
    static std::vector<bool> states(CompositeButtonBar* bar)
    {
        // The order is top/bottom split, left/right split, delete; the expected lists in the tests
        // follow it.
        return {bar->splitHButton()->isEnabled(), bar->splitVButton()->isEnabled(), bar->deleteButton()->isEnabled()};
    }
    QStringList subInspectorKeys()
    {
        // The keys keep the order of the list, so comparing two results also compares the order of
        // the fields.
        QStringList keys;
        for (const auto& e : field->subInspector()->fieldEditors())
            keys << e->key();
        return keys;
    }
    FieCEPathPopup* pathPopup()
    {
        // Returns the first component pop-up in the cells' list, or null if there is none, which
        // is how a test sees that no component is on offer.
        for (const auto& e : field->subInspector()->fieldEditors())
            if (auto* p = dynamic_cast<FieCEPathPopup*>(e.get()))
                return p;
        return nullptr;
    }
};

TEST_F(CompositeFieldTest, TheFrontIsDrawnToScaleInsideItsMargins)
{
    const fw::Rect g = field->editor()->geometryBounds(), b = field->editor()->bounds();
    // The margin is 10 at the origin and 20 at the far side: bounds 200 wide from 0 leave a
    // drawing area from 10 to 180.
    EXPECT_EQ(g, fw::Rect(b.origin.x + 10, b.origin.y + 10, b.size.width - 30, b.size.height - 30));
    const fw::Rect c = field->editor()->contentBounds();
    // Equal proportions mean that the front is scaled by the same factor in both directions.
    EXPECT_NEAR(c.size.width / c.size.height, unit->floatForPropertyKey("width") / unit->floatForPropertyKey("height"), 1e-6);
    EXPECT_NEAR(c.origin.x + c.size.width / 2, g.origin.x + g.size.width / 2, 1e-6) << "centred";
    // The tolerance is a share of the front and not a distance on screen: four units on a longer
    // side of 400 give 0.01.
    EXPECT_FLOAT_EQ(field->editor()->tolerance(), float(4 / std::max(c.size.width, c.size.height)));
    // Each cell tells its size where it is drawn.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(field->editor()->toolTipAtPoint(centreOf(cell(i))), cell(i)->editorDesc()) << i;
    // Without this check the comparison in the loop would also pass if both texts were empty.
    EXPECT_FALSE(cell(0)->editorDesc().isEmpty());
}

// The steps build on each other: each starts with the selection the one before it left, so a row
// cannot be moved or removed without adapting the rows after it.
TEST_F(CompositeFieldTest, ClicksSelectCellsAsTheModifiersSay)
{
    CompositeEditor* editor = field->editor();
    const fw::Rect c = editor->contentBounds();
    // The middle of the front lies on the divider between the unit's two cells, so a click there
    // hits neither of them.
    const fw::Point divider(c.origin.x + c.size.width / 2, c.origin.y + c.size.height / 2);
    // Five units left of the content area, and so outside both cells.
    const fw::Point margin(c.origin.x - 5, c.origin.y + 5);
    // The expected lists name a before b while selected() sorts its result, so the first cell's id
    // has to sort before the second's.
    const QString a = cell(0)->unique(), b = cell(1)->unique();
    const struct {
        const char* what;
        fw::Point at;
        unsigned flags;
        QStringList after;
    } steps[] = {
        {"a click in a cell selects it alone", centreOf(cell(0)), 0, {a}},
        {"shift adds the other", centreOf(cell(1)), fw::ShiftKeyMask, {a, b}},
        {"shift on a selected cell deselects it", centreOf(cell(0)), fw::ShiftKeyMask, {b}},
        {"a click on the divider changes nothing", divider, 0, {b}},
        {"the margin without modifiers keeps the selection", margin, 0, {b}},
        {"command adds", centreOf(cell(0)), fw::CommandKeyMask, {a, b}},
        {"option removes", centreOf(cell(1)), fw::OptionKeyMask, {a}},
        {"the margin with command deselects all", margin, fw::CommandKeyMask, {}},
    };
    for (const auto& s : steps) {
        editor->clickAt(s.at, s.flags);
        EXPECT_EQ(selected(), s.after) << s.what;
    }
    EXPECT_EQ(undo()->undoCount(), 0) << "selecting is no edit";
}

TEST_F(CompositeFieldTest, AComponentChosenForTheSelectedCellsTravelsInTheFrontsTextThroughUndo)
{
    // The unit must hold both components at the start. Otherwise the later check that the door has
    // gone from the text would prove nothing.
    const QString before = stored(unit);
    ASSERT_TRUE(before.contains(kDoor) && before.contains(kDrawers));
    field->editor()->clickAt(centreOf(cell(0)), 0);
    // The two cells have different components. The order of the clicks matters, because the first
    // cell selected is the primary one, whose component the pop-up shows.
    field->editor()->clickAt(centreOf(cell(1)), fw::ShiftKeyMask);
    FieCEPathPopup* popup = pathPopup();
    ASSERT_TRUE(popup) << "the selected cells show their component";
    saveShot("kitchen-cells-selected");
    EXPECT_EQ(popup->item(), cell(0)) << "the primary cell is the first selected";
    EXPECT_EQ(popup->button()->currentTitle(), "Door Front") << "the primary cell's component";
    // A submenu per group, the primary cell's component marked in it and its group mixed.
    fw::Menu* groups = popup->button()->menu();
    ASSERT_GT(groups->numberOfItems(), 0);
    for (const auto& group : groups->itemArray())
        EXPECT_TRUE(group->hasSubmenu()) << group->title().toStdString();
    // An entry is found by its group and its component path together.
    fw::MenuItem* marked = popup->button()->itemOfPair("KitchenFronts", kDoor);
    ASSERT_TRUE(marked);
    EXPECT_EQ(marked->state(), fw::OnState);
    EXPECT_EQ(marked->title(), "Door Front");
    for (const auto& group : groups->itemArray())
        EXPECT_EQ(group->state(), group->submenu() == marked->menu() ? fw::MixedState : fw::OffState)
            << group->title().toStdString();

    // The front as the cells' selection left it: the selection is part of its text.
    const QString selectedFront = composite()->compositeString();
    // The text lists the ids of the selected cells, and either order is accepted.
    EXPECT_TRUE(selectedFront.contains(" * 2;3 * ") || selectedFront.contains(" * 3;2 * ")) << selectedFront.toStdString();

    // Choosing the component the primary cell has stores nothing.
    popup->choose("KitchenFronts", kDoor);
    // The second selected cell has drawers and would change, yet nothing is stored: the primary
    // cell alone decides whether the choice is a new one.
    EXPECT_EQ(undo()->undoCount(), 0);

    fw::MenuItem* drawers = popup->button()->itemOfPair("KitchenFronts", kDrawers);
    ASSERT_TRUE(drawers);
    // Runs the entry's own action, so the way from the menu to the cells is covered too, which the
    // direct call of choose() above leaves out.
    ASSERT_TRUE(drawers->performAction()) << "a click on the entry";
    endEvent();
    EXPECT_EQ(undo()->undoCount(), 1) << "group and component are one step";
    // Only the first cell really changes, since the second had drawers before. Both are checked
    // because the choice is meant for the whole selection.
    EXPECT_EQ(cell(0)->incompletePath(), kDrawers);
    EXPECT_EQ(cell(1)->incompletePath(), kDrawers);
    const QString after = stored(unit);
    EXPECT_FALSE(after.contains(kDoor)) << after.toStdString();
    EXPECT_EQ(after, composite()->compositeString()) << "the furniture holds the front's text";

    menu->customUndo();
    // The comparison is with the text taken after the clicks and not with the one read at the
    // start, because the undone text also has to carry the selection.
    EXPECT_EQ(stored(unit).toStdString(), selectedFront.toStdString()) << "undo gives the selected front back";
    EXPECT_EQ(composite()->leaves()[0]->incompletePath(), kDoor);
    EXPECT_EQ(composite()->leaves()[1]->incompletePath(), kDrawers);
}

TEST_F(CompositeFieldTest, DeleteFromTheEditMenuIsOfferedOnlyForADeletableSelectionAndIsOneStep)
{
    CompositeEditor* editor = field->editor();
    // The items are in no menu. They only carry the action the editor is asked about.
    auto deleteItem = fw::MenuItem::itemWithTitle("Delete", fw::Selector("delete:"));
    auto selectAll = fw::MenuItem::itemWithTitle("Select All", fw::Selector("selectAll:"));
    auto copy = fw::MenuItem::itemWithTitle("Copy", fw::Selector("copy:"));
    EXPECT_FALSE(editor->validateUserInterfaceItem(deleteItem.get())) << "no selection";
    EXPECT_TRUE(editor->validateUserInterfaceItem(selectAll.get()));
    EXPECT_FALSE(editor->validateUserInterfaceItem(copy.get())) << "not the editor's";

    // One selected cell out of two can be deleted, as its sibling remains to fill the front.
    editor->clickAt(centreOf(cell(1)), 0);
    ASSERT_TRUE(editor->validateUserInterfaceItem(deleteItem.get()));
    editor->delete_();
    endEvent();
    EXPECT_EQ(composite()->leaves().size(), 1u) << "the sibling takes the parent's place";
    EXPECT_EQ(undo()->undoCount(), 1);
    EXPECT_EQ(stored(unit), composite()->compositeString());
    EXPECT_FALSE(editor->validateUserInterfaceItem(deleteItem.get())) << "a single cell stays";
    menu->customUndo();
    // The composite is asked for again from the unit, so the check sees what the undo restored.
    EXPECT_EQ(unit->getComposite()->leaves().size(), 2u);
}

TEST_F(CompositeFieldTest, ACellsFieldsFollowTheComponentItsNewModelBrings)
{
    field->editor()->clickAt(centreOf(cell(0)), 0);
    ASSERT_EQ(cell(0)->incompletePath(), kDoor);
    // Kept to compare with the list at the end, when the cell has its door again.
    const QStringList door = subInspectorKeys();
    ASSERT_TRUE(door.contains("mconfig_id_Handle")) << door.join(",").toStdString();
    // Each row starts from the component the row before it chose. In the first two rows the key
    // that must be gone is one the previous component had, so a list that was not rebuilt would
    // fail.
    const struct {
        const char* component;
        const char* has;
        const char* hasNot;
    } cases[] = {
        {kGlass, "mconfig_id_Glass", "mconfig_id_Handle"},
        {kOpen, "mconfig_id_Front", "mconfig_id_Glass"},
        {kDoor, "mconfig_id_Handle", "mconfig_id_Glass"},
    };
    for (const auto& c : cases) {
        // The pop-up is searched for in each round, because the choice before it brought a new
        // list of fields and an old pointer could be stale.
        FieCEPathPopup* popup = pathPopup();
        ASSERT_TRUE(popup) << c.component;
        fw::MenuItem* entry = popup->button()->itemOfPair("KitchenFronts", c.component);
        ASSERT_TRUE(entry) << c.component;
        ASSERT_TRUE(entry->performAction()) << c.component;
        endEvent();
        EXPECT_EQ(cell(0)->incompletePath(), c.component);
        const QStringList keys = subInspectorKeys();
        EXPECT_TRUE(keys.contains(c.has)) << c.component << ": " << keys.join(",").toStdString();
        EXPECT_FALSE(keys.contains(c.hasNot)) << c.component << ": " << keys.join(",").toStdString();
        ASSERT_TRUE(pathPopup()) << "the component pop-up stands in the new list";
        EXPECT_EQ(pathPopup()->button()->currentTitle(), FieCEPathPopup::localizeIncompletePath(c.component));
        // The list's length changes with the component, so the field has to be at least as high as
        // the lower edge of its list, or the last fields would be cut off.
        EXPECT_GE(field->frame().size.height, field->subInspector()->frame().maxY()) << "the field holds its list";
    }
    EXPECT_EQ(subInspectorKeys(), door) << "back to the door, its fields again";
    // Undo brings the open front's model back, and its fields with it.
    menu->customUndo();
    // Every choice was a step of its own, so one undo takes back only the last row, from the door
    // to the open front.
    EXPECT_EQ(cell(0)->incompletePath(), kOpen);
    EXPECT_TRUE(subInspectorKeys().contains("mconfig_id_Front"));
    EXPECT_FALSE(subInspectorKeys().contains("mconfig_id_Handle"));
}

TEST_F(CompositeFieldTest, TheStripsButtonsSplitAndDeleteTheSelectedCellsAsTheFrontAllows)
{
    CompositeEditor* editor = field->editor();
    CompositeButtonBar* bar = field->buttonBar();
    ASSERT_NE(bar, nullptr);
    // Reads the buttons at each call. The lambda hides the fixture's function of the same name and
    // gives the same order.
    const auto states = [&] {
        return std::vector<bool>{bar->splitHButton()->isEnabled(), bar->splitVButton()->isEnabled(), bar->deleteButton()->isEnabled()};
    };
    EXPECT_EQ(states(), std::vector<bool>({false, false, false})) << "no cell selected";
    EXPECT_FALSE(bar->splitHButton()->title().startsWith(QStringLiteral("STR_")));

    editor->clickAt(centreOf(cell(0)), 0);
    EXPECT_EQ(states(), std::vector<bool>({true, true, true}));
    // A copy of the rectangle, taken before the split changes the cell.
    const fw::Rect before = cell(0)->rect();
    bar->splitHButton()->performClick(nullptr);
    endEvent();
    ASSERT_EQ(composite()->leaves().size(), 3u);
    EXPECT_EQ(undo()->undoCount(), 1) << "a split is one step";
    EXPECT_EQ(undo()->undoMenuItemTitle(), QStringLiteral("Undo Change Fronts"));
    EXPECT_EQ(stored(unit), composite()->compositeString());
    // A horizontal divider: the two halves, selected, one above the other fill the cell that was split.
    ASSERT_EQ(composite()->selection().size(), 2u);
    const fw::Rect top = composite()->selection()[0]->rect(), bottom = composite()->selection()[1]->rect();
    // The heights add up and the width stays: a cell of height 1 gives two halves of 0.5 with the
    // same width as before.
    EXPECT_NEAR(top.size.height + bottom.size.height, before.size.height, 1e-4);
    EXPECT_NEAR(top.size.width, before.size.width, 1e-4);

    // The split left both halves selected. This plain click selects one cell alone, so the next
    // split turns three cells into four and not five.
    editor->clickAt(centreOf(cell(1)), 0);
    const fw::Rect whole = cell(1)->rect();
    bar->splitVButton()->performClick(nullptr);
    endEvent();
    EXPECT_EQ(composite()->leaves().size(), 4u);
    EXPECT_EQ(undo()->undoCount(), 2);
    ASSERT_EQ(composite()->selection().size(), 2u);
    const fw::Rect left = composite()->selection()[0]->rect(), right = composite()->selection()[1]->rect();
    // Here the widths add up and the height stays, the reverse of the first split.
    EXPECT_NEAR(left.size.width + right.size.width, whole.size.width, 1e-4) << "a vertical divider: side by side";
    EXPECT_NEAR(left.size.height, whole.size.height, 1e-4);

    // Again a single cell is chosen first, so that the button removes one cell and not both
    // halves.
    editor->clickAt(centreOf(cell(1)), 0);
    ASSERT_TRUE(bar->deleteButton()->isEnabled());
    bar->deleteButton()->performClick(nullptr);
    endEvent();
    EXPECT_EQ(composite()->leaves().size(), 3u);
    EXPECT_EQ(undo()->undoCount(), 3);
    EXPECT_TRUE(selected().isEmpty()) << "a deleted cell stays selected";
    EXPECT_EQ(states(), std::vector<bool>({false, false, false}));
    // With no cell selected there is no component to show, so the pop-up must have left the list
    // as well.
    EXPECT_FALSE(pathPopup()) << "the cells' list speaks of a deleted cell";
    menu->customUndo();
    EXPECT_EQ(unit->getComposite()->leaves().size(), 4u) << "undo gives the deleted cell back";
}

// A click selects without storing anything; undoing the change that follows (a split, a delete, a
// divider's drag) selects again what was selected before it (the front that was split, not its
// halves, nor nothing), and redoing it what the change left selected.
TEST_F(CompositeFieldTest, UndoingASplitADeleteOrADragSelectsAgainWhatWasSelectedBeforeIt)
{
    // Each change starts from two cells with one selected. A split replaces that cell with two
    // selected halves, which makes three leaves; a delete leaves one leaf and no selection.
    const struct {
        const char* what;
        // The button is named by a member function and not by a pointer to the button itself, so
        // it can be taken from whichever bar the field has at that moment.
        fw::Button* (CompositeButtonBar::*button)() const;
        size_t leavesAfter;
        size_t selectedAfter;
    } changes[] = {
        {"Top/Bottom", &CompositeButtonBar::splitHButton, 3, 2},
        {"Left/Right", &CompositeButtonBar::splitVButton, 3, 2},
        {"Delete", &CompositeButtonBar::deleteButton, 1, 0},
    };
    // The inspector may build its fields anew after an undo: the field as it shows now.
    const auto step = [&](void (MenuController::*how)()) {
        (menu.get()->*how)();
        // The fixture's own pointer is renewed, so that the helpers which go through field, such
        // as centreOf(), work on the field now shown.
        field = shown<FieCompositeField>("compositeString");
        ASSERT_NE(field, nullptr);
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        // Both cells are tried, so a selection that always fell back to the same cell after an
        // undo would be noticed.
        for (int which : {0, 1}) {
            field->editor()->clickAt(centreOf(cell(which)), 0);
            // The ids are kept as text and not as pointers to cells, so they can still be compared
            // after an undo or redo has changed the composite.
            const QStringList before = selected();
            ASSERT_EQ(before, QStringList({cell(which)->unique()}));
            (field->buttonBar()->*change.button)()->performClick(nullptr);
            endEvent();
            ASSERT_EQ(composite()->leaves().size(), change.leavesAfter);
            const QStringList after = selected();
            EXPECT_EQ(size_t(after.size()), change.selectedAfter);
            step(&MenuController::customUndo);
            EXPECT_EQ(composite()->leaves().size(), 2u);
            EXPECT_EQ(selected(), before) << "the undo selects the front that was changed, cell " << which;
            // The buttons have to follow the restored selection too: one cell of two is selected,
            // so all three changes are possible again.
            EXPECT_EQ(states(field->buttonBar()), std::vector<bool>({true, true, true}));
            step(&MenuController::customRedo);
            EXPECT_EQ(selected(), after) << "the redo selects what the change left, cell " << which;
            // Takes the redone change back, so that the next round starts from two cells again.
            step(&MenuController::customUndo);
        }
    }
    EXPECT_EQ(composite()->leaves().size(), 2u);

    // A divider dragged while a front is selected: its undo keeps that front selected.
    // (The front's text holds the second front as selected, from the last undo: the first is chosen.)
    field->editor()->clickAt(centreOf(cell(0)), 0);
    const QStringList before = selected();
    // Measured only now, from the current field and the two cells the last undo brought back.
    const DividerDrag drag = dividerDrag();
    mouse(fw::EventType::LeftMouseDown, drag.from);
    mouse(fw::EventType::LeftMouseDragged, drag.to);
    mouse(fw::EventType::LeftMouseUp, drag.to);
    endEvent();
    ASSERT_EQ(undo()->undoCount(), 1) << "the drag is one step (every change before it undone)";
    step(&MenuController::customUndo);
    EXPECT_EQ(selected(), before) << "the drag's undo lost the selection";
}

TEST_F(CompositeFieldTest, ADividerDraggedResizesBothSidesAsOneStepAndTheDeleteKeyDeletes)
{
    CompositeEditor* editor = field->editor();
    // The two cells stand one above the other or side by side: the divider is where they meet.
    const DividerDrag drag = dividerDrag();
    const bool sideBySide = drag.sideBySide;
    const fw::Point divider = drag.from, moved = drag.to;
    // The size is measured across the divider, the width for cells side by side and the height for
    // cells one above the other, since only that one changes in the drag.
    const double first = sideBySide ? cell(0)->rect().size.width : cell(0)->rect().size.height;
    fw::Window* w = editor->window();
    const double t = 0;
    mouse(fw::EventType::LeftMouseDown, divider);
    // The pointer travels in four equal parts: a way of 40 units is reported at 10, 20, 30 and 40.
    // Several moves are needed to show that none of them stores a step.
    for (int i = 1; i <= 4; ++i)
        mouse(fw::EventType::LeftMouseDragged,
              fw::Point(divider.x + (moved.x - divider.x) * i / 4, divider.y + (moved.y - divider.y) * i / 4));
    EXPECT_EQ(undo()->undoCount(), 0) << "nothing is stored while the divider moves";
    mouse(fw::EventType::LeftMouseUp, moved);
    endEvent();
    EXPECT_EQ(undo()->undoCount(), 1) << "the drag is one step";
    EXPECT_TRUE(selected().isEmpty()) << "a press on a divider selects nothing";
    const double now = sideBySide ? cell(0)->rect().size.width : cell(0)->rect().size.height;
    // Cell sizes are fractions of the front, so a tenth is 0.1. The absolute value is taken
    // because the first leaf may grow or shrink, depending on which side of the divider it stands.
    EXPECT_NEAR(std::abs(now - first), 0.1, 0.01) << "the divider moved by a tenth of the front";
    EXPECT_EQ(stored(unit), composite()->compositeString());
    menu->customUndo();
    // Read from the unit's composite after the undo, along the same axis as before.
    const double undone = sideBySide ? unit->getComposite()->leaves()[0]->rect().size.width
                                     : unit->getComposite()->leaves()[0]->rect().size.height;
    EXPECT_NEAR(undone, first, 1e-4);

    // The Delete key while the front has the focus.
    editor->clickAt(centreOf(unit->getComposite()->leaves()[1]), 0);
    // The key press goes straight to the editor, with both the character and the key code of
    // Delete. The temporary event lives until the whole call has ended, so passing its plain
    // pointer is enough.
    editor->keyDown(fw::Event::keyEvent(fw::EventType::KeyDown, fw::Point(), 0, t, w, QString(QChar(0x7f)), QString(QChar(0x7f)),
                                        false, fw::KeyCode::Delete)
                        .get());
    endEvent();
    // One cell of two was selected, so a single leaf remains, the same result as with the menu
    // command.
    EXPECT_EQ(unit->getComposite()->leaves().size(), 1u);
}
