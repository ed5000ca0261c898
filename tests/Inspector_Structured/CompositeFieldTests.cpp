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
const char* const kUnit = "Models:Kitchen/Kitchen_FrontsUnit.xml";
const char* const kDoor = "Models:Kitchen/Components/Front_Door.xml";
const char* const kDrawers = "Models:Kitchen/Components/Front_Drawers.xml";
const char* const kGlass = "Models:Kitchen/Components/Front_Glass.xml";
const char* const kOpen = "Models:Kitchen/Components/Front_Open.xml";

QString stored(Furniture* f) { return f->properties()->objectForKey("compositeString").toString(); }
}  // namespace

struct CompositeFieldTest : StructuredFieldsTest {
    Furniture* unit = nullptr;
    FieCompositeField* field = nullptr;
    void SetUp() override
    {
        StructuredFieldsTest::SetUp();
        unit = furnitureOf(kUnit, fw::Point(300, 300));
        ASSERT_TRUE(unit);
        select({unit});
        undo()->removeAllActions();
        field = shown<FieCompositeField>("compositeString");
        ASSERT_TRUE(field) << shownKeys().join(",").toStdString();
    }
    MutableComposite* composite() { return unit->getComposite(); }
    MutableCompositeElement* cell(int i) { return composite()->leaves()[size_t(i)]; }
    fw::Point centreOf(MutableCompositeElement* c)
    {
        const fw::Rect r = c->rectInContentRect(field->editor()->contentBounds());
        return fw::Point(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
    }
    QStringList selected()
    {
        QStringList out;
        for (MutableCompositeElement* c : composite()->selection())
            out << c->unique();
        out.sort();
        return out;
    }
    QStringList subInspectorKeys()
    {
        QStringList keys;
        for (const auto& e : field->subInspector()->fieldEditors())
            keys << e->key();
        return keys;
    }
    FieCEPathPopup* pathPopup()
    {
        for (const auto& e : field->subInspector()->fieldEditors())
            if (auto* p = dynamic_cast<FieCEPathPopup*>(e.get()))
                return p;
        return nullptr;
    }
};

TEST_F(CompositeFieldTest, TheFrontIsDrawnToScaleInsideItsMargins)
{
    const fw::Rect g = field->editor()->geometryBounds(), b = field->editor()->bounds();
    EXPECT_EQ(g, fw::Rect(b.origin.x + 10, b.origin.y + 10, b.size.width - 30, b.size.height - 30));
    const fw::Rect c = field->editor()->contentBounds();
    EXPECT_NEAR(c.size.width / c.size.height, unit->floatForPropertyKey("width") / unit->floatForPropertyKey("height"), 1e-6);
    EXPECT_NEAR(c.origin.x + c.size.width / 2, g.origin.x + g.size.width / 2, 1e-6) << "centred";
    EXPECT_FLOAT_EQ(field->editor()->tolerance(), float(4 / std::max(c.size.width, c.size.height)));
    // Each cell tells its size where it is drawn.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(field->editor()->toolTipAtPoint(centreOf(cell(i))), cell(i)->editorDesc()) << i;
    EXPECT_FALSE(cell(0)->editorDesc().isEmpty());
}

TEST_F(CompositeFieldTest, ClicksSelectCellsAsTheModifiersSay)
{
    CompositeEditor* editor = field->editor();
    const fw::Rect c = editor->contentBounds();
    const fw::Point divider(c.origin.x + c.size.width / 2, c.origin.y + c.size.height / 2);
    const fw::Point margin(c.origin.x - 5, c.origin.y + 5);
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
    const QString before = stored(unit);
    ASSERT_TRUE(before.contains(kDoor) && before.contains(kDrawers));
    field->editor()->clickAt(centreOf(cell(0)), 0);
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
    fw::MenuItem* marked = popup->button()->itemOfPair("KitchenFronts", kDoor);
    ASSERT_TRUE(marked);
    EXPECT_EQ(marked->state(), fw::OnState);
    EXPECT_EQ(marked->title(), "Door Front");
    for (const auto& group : groups->itemArray())
        EXPECT_EQ(group->state(), group->submenu() == marked->menu() ? fw::MixedState : fw::OffState)
            << group->title().toStdString();

    // The front as the cells' selection left it: the selection is part of its text.
    const QString selectedFront = composite()->compositeString();
    EXPECT_TRUE(selectedFront.contains(" * 2;3 * ") || selectedFront.contains(" * 3;2 * ")) << selectedFront.toStdString();

    // Choosing the component the primary cell has stores nothing.
    popup->choose("KitchenFronts", kDoor);
    EXPECT_EQ(undo()->undoCount(), 0);

    fw::MenuItem* drawers = popup->button()->itemOfPair("KitchenFronts", kDrawers);
    ASSERT_TRUE(drawers);
    ASSERT_TRUE(drawers->performAction()) << "a click on the entry";
    endEvent();
    EXPECT_EQ(undo()->undoCount(), 1) << "group and component are one step";
    EXPECT_EQ(cell(0)->incompletePath(), kDrawers);
    EXPECT_EQ(cell(1)->incompletePath(), kDrawers);
    const QString after = stored(unit);
    EXPECT_FALSE(after.contains(kDoor)) << after.toStdString();
    EXPECT_EQ(after, composite()->compositeString()) << "the furniture holds the front's text";

    menu->customUndo();
    EXPECT_EQ(stored(unit).toStdString(), selectedFront.toStdString()) << "undo gives the selected front back";
    EXPECT_EQ(composite()->leaves()[0]->incompletePath(), kDoor);
    EXPECT_EQ(composite()->leaves()[1]->incompletePath(), kDrawers);
}

TEST_F(CompositeFieldTest, DeleteFromTheEditMenuIsOfferedOnlyForADeletableSelectionAndIsOneStep)
{
    CompositeEditor* editor = field->editor();
    auto deleteItem = fw::MenuItem::itemWithTitle("Delete", fw::Selector("delete:"));
    auto selectAll = fw::MenuItem::itemWithTitle("Select All", fw::Selector("selectAll:"));
    auto copy = fw::MenuItem::itemWithTitle("Copy", fw::Selector("copy:"));
    EXPECT_FALSE(editor->validateUserInterfaceItem(deleteItem.get())) << "no selection";
    EXPECT_TRUE(editor->validateUserInterfaceItem(selectAll.get()));
    EXPECT_FALSE(editor->validateUserInterfaceItem(copy.get())) << "not the editor's";

    editor->clickAt(centreOf(cell(1)), 0);
    ASSERT_TRUE(editor->validateUserInterfaceItem(deleteItem.get()));
    editor->delete_();
    endEvent();
    EXPECT_EQ(composite()->leaves().size(), 1u) << "the sibling takes the parent's place";
    EXPECT_EQ(undo()->undoCount(), 1);
    EXPECT_EQ(stored(unit), composite()->compositeString());
    EXPECT_FALSE(editor->validateUserInterfaceItem(deleteItem.get())) << "a single cell stays";
    menu->customUndo();
    EXPECT_EQ(unit->getComposite()->leaves().size(), 2u);
}

TEST_F(CompositeFieldTest, ACellsFieldsFollowTheComponentItsNewModelBrings)
{
    field->editor()->clickAt(centreOf(cell(0)), 0);
    ASSERT_EQ(cell(0)->incompletePath(), kDoor);
    const QStringList door = subInspectorKeys();
    ASSERT_TRUE(door.contains("mconfig_id_Handle")) << door.join(",").toStdString();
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
        EXPECT_GE(field->frame().size.height, field->subInspector()->frame().maxY()) << "the field holds its list";
    }
    EXPECT_EQ(subInspectorKeys(), door) << "back to the door, its fields again";
    // Undo brings the open front's model back, and its fields with it.
    menu->customUndo();
    EXPECT_EQ(cell(0)->incompletePath(), kOpen);
    EXPECT_TRUE(subInspectorKeys().contains("mconfig_id_Front"));
    EXPECT_FALSE(subInspectorKeys().contains("mconfig_id_Handle"));
}
