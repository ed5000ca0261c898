/*
 * Drives the toolkit's controls, container views, panels and windows the way a user would, with
 * clicks, typed keys, mouse events and menu choices, then checks the model, the Qt widget behind
 * the control or the drawn pixels. Small helper classes play the application's part: a bound
 * settings object, a receiver of actions, and data sources for a table and an outline. Bindings
 * and selectors reach those helpers by name, so the names registered with their classes must match
 * the strings used in the tests. A modal panel or alert blocks its caller, so its answer is
 * scheduled on a run loop timer before it is run.
 */
#include "Platform/Core/Array.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/Core/Timer.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Color.h"
#include "Platform/UI/Alert.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Menu.h"
#include "Platform/UI/MenuItem.h"
#include "Platform/UI/ColorWell.h"
#include "Platform/UI/Cursor.h"
#include "Platform/UI/OutlineView.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/PopUpButton.h"
#include "Platform/UI/SavePanel.h"
#include "Platform/UI/SegmentedControl.h"
#include "Platform/UI/SplitView.h"
#include "Platform/UI/Stepper.h"
#include "Platform/UI/TabView.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/Window.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtCore/QAbstractProxyModel>
#include <QtGui/QFileSystemModel>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QListView>
#include <QtWidgets/QPushButton>
#include <QtTest/QTest>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

using namespace fw;

namespace {

// A model for bindings. The members are plain values, so a test that wants a bound control to
// follow a change sets it through setValueForKey; assigning a member directly runs no key-based
// code.
class Settings : public Object {
    FW_OBJECT(Settings, Object)
public:
    Value index = Value(0);
    Value tag = Value(0);
    // The text field test expects this starting value to appear as "2.5" as soon as the field is
    // bound.
    Value height = Value(2.5);
};

// Counts the actions it gets and remembers the sender.
class Target : public Object {
    FW_OBJECT(Target, Object)
public:
    // Runs on across all the controls that share one target, so a test's expected count is the sum
    // of their clicks.
    int count = 0;
    // Not owned: it is good only for comparing with a control the test still holds.
    Object* sender = nullptr;
};

// Data source and delegate in one object, backed by a single list of names. The row count is read
// from the list on each call, so a test that shortens the list must call reloadData before the
// table is consistent again.
class Rows : public Object, public TableViewDataSource, public TableViewDelegate {
    FW_OBJECT(Rows, Object)
public:
    QStringList names{"Wall", "Door", "Window"};
    qint64 numberOfRowsInTableView(TableView*) override { return names.size(); }
    Value objectValueForTableColumn(TableView*, TableColumn* c, qint64 row) override
    {
        // Only the column "name" shows text; any other column gets the row number.
        return c->identifier() == QStringLiteral("name") ? Value(names[row]) : Value(row);
    }
    // An accepted edit lands in the list whatever column it came from, which lets a test read the
    // result from names directly.
    void setObjectValue(TableView*, const Value& v, TableColumn*, qint64 row) override { names[row] = v.toString(); }
    // Row 1 can't be selected, which gives the table test a row whose click must leave the
    // selection as it was.
    bool shouldSelectRow(TableView*, qint64 row) override { return row != 1; }
    void tableViewSelectionDidChange(TableView*) override { ++changes; }
    int changes = 0;
};

// Each item is a string holding its own path, so the depth is the number of slashes: "Floors" has
// none, "Floors/0" one and "Floors/0/1" two. Nothing is stored; children and parents follow from
// the text.
class Tree : public Object, public OutlineViewDataSource {
    FW_OBJECT(Tree, Object)
public:
    // "Floors" holds two floors; each floor holds two rooms.
    qint64 numberOfChildrenOfItem(OutlineView*, const Value& item) override
    {
        // A null item stands for the invisible root, which holds the one top item "Floors".
        if (item.isNull())
            return 1;
        // Items with fewer than two slashes have two children. "Floors/1" has one slash and so two
        // rooms; "Floors/1/0" has two slashes and is a leaf.
        return item.toString().count(QLatin1Char('/')) < 2 ? 2 : 0;
    }
    Value child(OutlineView*, qint64 i, const Value& of) override
    {
        // Appends the child's index to the parent's path: child 1 of "Floors/0" is "Floors/0/1". A
        // new value is made on each call, so the outline has to recognise items by equality and
        // not by identity.
        return of.isNull() ? Value("Floors") : Value(of.toString() + QStringLiteral("/") + QString::number(i));
    }
    // Uses the same limit as numberOfChildrenOfItem; the two must change together, or a leaf would
    // offer to expand or a floor would refuse to.
    bool isItemExpandable(OutlineView*, const Value& item) override { return item.toString().count(QLatin1Char('/')) < 2; }
    Value objectValueForTableColumn(OutlineView*, TableColumn*, const Value& item) override { return item; }
};

}  // namespace

// Registers a getter and a setter for each key. The unchecked casts hold because the properties
// are added to the Settings class alone, so the object passed in is a Settings.
static void setupSettings(Class& c)
{
    c.addProperty("index", [](Object* o) { return static_cast<Settings*>(o)->index; },
                  [](Object* o, const Value& v) { static_cast<Settings*>(o)->index = v; });
    c.addProperty("tag", [](Object* o) { return static_cast<Settings*>(o)->tag; },
                  [](Object* o, const Value& v) { static_cast<Settings*>(o)->tag = v; });
    c.addProperty("height", [](Object* o) { return static_cast<Settings*>(o)->height; },
                  [](Object* o, const Value& v) { static_cast<Settings*>(o)->height = v; });
}
FW_DEFINE_CLASS_WITH(Settings, Object, fw::NotArchivable, setupSettings)
FW_DEFINE_CLASS_WITH(Target, Object, fw::NotArchivable, [](Class& c) {
    // The name must match the Selector("act:") given to the controls, colon included, since the
    // action is looked up by that text.
    c.addMethod("act:", [](Object* o, const Arguments& a) {
        auto* t = static_cast<Target*>(o);
        ++t->count;
        // The sender comes as the first argument; a call without arguments clears the one
        // remembered before.
        t->sender = a.empty() ? nullptr : a[0].toObject();
        return Value();
    });
})
FW_DEFINE_CLASS(Rows, Object, fw::NotArchivable)
FW_DEFINE_CLASS(Tree, Object, fw::NotArchivable)

TEST(Controls, ButtonsToggleAndAnswerKeyEquivalents)
{
    // One target serves the check box and both push buttons below, so its count carries over from
    // one part of the test to the next.
    auto target = make<Target>();
    auto check = make<Button>();
    check->setButtonType(ButtonType::Switch);
    check->initWithFrame(Rect(0, 0, 100, 20));
    check->setTarget(target.get());
    check->setAction(Selector("act:"));
    check->performClick(nullptr);
    EXPECT_EQ(check->state(), OnState);
    check->performClick(nullptr);
    EXPECT_EQ(check->state(), OffState);
    EXPECT_EQ(target->count, 2);
    EXPECT_EQ(target->sender, check.get());
    // A disabled button must ignore even a click made by code: the count stays at 2.
    check->setEnabled(false);
    check->performClick(nullptr);
    EXPECT_EQ(target->count, 2);

    auto w = Window::create(Rect(0, 0, 200, 100), WindowStyleTitled);
    auto ok = Button::buttonWithTitle(QStringLiteral("OK"), Rect(100, 10, 80, 30));
    auto cancel = Button::buttonWithTitle(QStringLiteral("Cancel"), Rect(10, 10, 80, 30));
    ok->setTarget(target.get());
    ok->setAction(Selector("act:"));
    cancel->setTarget(target.get());
    cancel->setAction(Selector("act:"));
    // 0x1b is the Escape character. It is set by hand here, while the OK button gets Return by
    // being made the window's default button.
    cancel->setKeyEquivalent(QString(QChar(0x1b)));
    w->contentView()->addSubview(ok);
    w->contentView()->addSubview(cancel);
    w->setDefaultButton(ok.get());
    // Sends a key press through the application, so that it takes the normal route to the window
    // and its buttons instead of calling a button directly. The same characters serve with and
    // without modifiers, as no modifier is held.
    auto key = [&](unsigned short code, const QString& chars) {
        Application::sharedApplication()->sendEvent(
            Event::keyEvent(EventType::KeyDown, Point(), 0, 0, w.get(), chars, chars, false, code).get());
    };
    key(KeyCode::Return, QStringLiteral("\r"));
    EXPECT_EQ(target->sender, ok.get());
    key(KeyCode::Escape, QString(QChar(0x1b)));
    EXPECT_EQ(target->sender, cancel.get());
    // Two clicks on the check box, one Return and one Escape make 4; the click on the disabled box
    // added nothing.
    EXPECT_EQ(target->count, 4);
    w->close();
}

// Two bindings on one control, by index and by tag, must both be written when the user chooses and
// must not pull the selection apart.
TEST(Controls, PopUpButtonSelectsByRepresentedObjectAndBinds)
{
    auto settings = make<Settings>();
    // Item 0 gets the tag 10 below, so the starting index 0 and the starting tag 10 name the same
    // item and the second binding doesn't move the selection.
    settings->tag = Value(10);
    auto popup = PopUpButton::popUpButton(Rect(0, 0, 120, 24));
    popup->addItemsWithTitles({QStringLiteral("Metres"), QStringLiteral("Feet"), QStringLiteral("Inches")});
    for (qint64 i = 0; i < popup->numberOfItems(); ++i) {
        // Gives the items the objects "unit0" to "unit2" and the tags 10 to 12, so that index, tag
        // and object each find an item by a different value.
        popup->itemAtIndex(i)->setRepresentedObject(Value(QStringLiteral("unit%1").arg(i)));
        popup->itemAtIndex(i)->setTag(10 + i);
    }
    popup->bind(SelectedIndexBinding, settings.get(), QStringLiteral("index"));
    popup->bind(SelectedTagBinding, settings.get(), QStringLiteral("tag"));
    EXPECT_EQ(popup->indexOfSelectedItem(), 0);
    // "unit2" is found at index 2, titled "Inches". The chosen menu item carries the check mark
    // state, and the others must not.
    popup->selectItemAtIndex(popup->indexOfItemWithRepresentedObject(Value(QStringLiteral("unit2"))));
    EXPECT_EQ(popup->titleOfSelectedItem(), QStringLiteral("Inches"));
    EXPECT_EQ(popup->itemAtIndex(2)->state(), OnState);
    EXPECT_EQ(popup->itemAtIndex(0)->state(), OffState);
    // Takes the user's path, which writes back to the model: index 1, and tag 10 + 1 = 11.
    popup->userSelectedItemAtIndex(1);
    EXPECT_EQ(settings->index.toInt(), 1);
    EXPECT_EQ(settings->tag.toInt(), 11);
    // The other direction: a change made through the key moves the control's selection without a
    // click.
    settings->setValueForKey(Value(2), QStringLiteral("index"));
    EXPECT_EQ(popup->indexOfSelectedItem(), 2);
    // Titles stay unique; removing the selected last item selects the new last one.
    popup->addItemWithTitle(QStringLiteral("Feet"));
    // "Feet" was there already, so it moves to the end: Metres, Inches, Feet, still three items.
    EXPECT_EQ(popup->numberOfItems(), 3);
    popup->selectItemAtIndex(2);
    popup->removeItemAtIndex(2);
    // With index 2 gone, the last remaining item is index 1.
    EXPECT_EQ(popup->indexOfSelectedItem(), 1);
    popup->removeAllItems();
    // An empty pop-up answers -1 and a null item, so callers have to check before they use the
    // selection.
    EXPECT_EQ(popup->indexOfSelectedItem(), -1);
    EXPECT_EQ(popup->selectedItem(), nullptr);
}

// A list added at once reads as the same titles added one after another: of equal titles the last
// stands, one already there moves to the end; the shown list holds them in that order.
TEST(Controls, APopUpsTitlesAddedAtOnceMatchThemAddedOneByOne)
{
    const QStringList before{QStringLiteral("Hall"), QStringLiteral("Loft")};
    // An empty list, titles that are all new, a list with one title already there and one given
    // twice, and a list that repeats a title around another. Added to Hall and Loft, the third
    // ends as Loft, Hall, Bath, Study; the last one ends as Hall, Loft, because Loft moves to the
    // end twice.
    const std::vector<QStringList> cases{
        {},
        {QStringLiteral("Kitchen"), QStringLiteral("Bath")},
        {QStringLiteral("Hall"), QStringLiteral("Bath"), QStringLiteral("Bath"), QStringLiteral("Study")},
        {QStringLiteral("Loft"), QStringLiteral("Hall"), QStringLiteral("Loft")},
    };
    for (const QStringList& titles : cases) {
        // The first pop-up takes the list in one call; the second is the reference, built title by
        // title.
        auto once = PopUpButton::popUpButton(Rect(0, 0, 120, 24));
        auto each = PopUpButton::popUpButton(Rect(0, 0, 120, 24));
        for (const auto& p : {once, each})
            for (const QString& t : before)
                p->addItemWithTitle(t);
        once->addItemsWithTitles(titles);
        for (const QString& t : titles)
            each->addItemWithTitle(t);
        QStringList a, b, shown;
        for (qint64 i = 0; i < once->numberOfItems(); ++i)
            a << once->itemAtIndex(i)->title();
        for (qint64 i = 0; i < each->numberOfItems(); ++i)
            b << each->itemAtIndex(i)->title();
        // The joined titles name the failing case; for the empty list the message is blank.
        EXPECT_EQ(a, b) << titles.join(',').toStdString();
        // The combo box keeps its own list of what the user sees, which could differ from the
        // menu's items, so it is compared as well.
        auto* combo = qobject_cast<QComboBox*>(once->controlWidget());
        ASSERT_NE(combo, nullptr);
        for (int i = 0; i < combo->count(); ++i)
            shown << combo->itemText(i);
        EXPECT_EQ(shown, a);
        // Moving titles about must also leave the same index selected either way.
        EXPECT_EQ(once->indexOfSelectedItem(), each->indexOfSelectedItem());
    }
}

// The image is set before the item joins the menu and cleared afterwards, so both the item's own
// action and the pop-up's list are checked for it.
TEST(Controls, AMenuItemsImageShowsInItsMenuAndInAPopUpsList)
{
    auto popup = PopUpButton::popUpButton(Rect(0, 0, 120, 24));
    auto picture = Image::imageWithSize(Size(16, 16));
    auto withImage = MenuItem::itemWithTitle(QStringLiteral("Walls"));
    withImage->setImage(picture);
    popup->menu()->addItem(withImage);
    popup->menu()->addItem(MenuItem::itemWithTitle(QStringLiteral("Floors")));
    EXPECT_EQ(withImage->image(), picture.get());
    EXPECT_FALSE(withImage->_action()->icon().isNull());
    auto* combo = qobject_cast<QComboBox*>(popup->controlWidget());
    ASSERT_NE(combo, nullptr);
    // The items went in through the menu and not through the pop-up's own methods; this brings the
    // combo box in line before it is read.
    popup->synchronizeTitleAndSelectedItem();
    ASSERT_EQ(combo->count(), 2);
    EXPECT_FALSE(combo->itemIcon(0).isNull());
    // The item without a picture must not inherit its neighbour's icon.
    EXPECT_TRUE(combo->itemIcon(1).isNull());
    // A null image takes the icon off the existing action again.
    withImage->setImage(nullptr);
    EXPECT_TRUE(withImage->_action()->icon().isNull());
}

// The segments get the tags 100 to 102, well apart from their indexes 0 to 2, so a mix-up of tag
// and index would show.
TEST(Controls, SegmentedControlTracksAndBindsItsTag)
{
    auto settings = make<Settings>();
    auto seg = SegmentedControl::segmentedControl(Rect(0, 0, 150, 24), {"2D", "3D", "Both"});
    for (qint64 i = 0; i < 3; ++i)
        seg->setTag(100 + i, i);
    seg->setToolTip(QStringLiteral("Plan only"), 0);
    seg->bind(SelectedTagBinding, settings.get(), QStringLiteral("tag"));
    EXPECT_EQ(seg->selectedSegment(), -1);  // tag 0 names no segment
    // A click on segment 2 writes its tag, 100 + 2 = 102, to the model; setting 101 there then
    // selects segment 1.
    seg->performClickOnSegment(2);
    EXPECT_EQ(settings->tag.toInt(), 102);
    settings->setValueForKey(Value(101), QStringLiteral("tag"));
    EXPECT_EQ(seg->selectedSegment(), 1);
    // Disables segment 0 alone. The click on it changes nothing, so segment 1 stays selected.
    seg->setEnabled(false, 0);
    seg->performClickOnSegment(0);
    EXPECT_EQ(seg->selectedSegment(), 1);
    // When any number may be selected, a click adds to the selection: segment 1 stays on and
    // segment 2 joins it.
    seg->setTrackingMode(SegmentSwitchTracking::SelectAny);
    seg->performClickOnSegment(2);
    EXPECT_TRUE(seg->isSelectedForSegment(1));
    EXPECT_TRUE(seg->isSelectedForSegment(2));
    EXPECT_EQ(seg->toolTipForSegment(0), QStringLiteral("Plan only"));
}

// Follows text from typing through validation to the model: rejected text keeps the field in
// editing and leaves the model alone, accepted text is stored and then shown formatted.
TEST(Controls, TextFieldValidatesThroughItsFormatterAndTakesKeys)
{
    auto settings = make<Settings>();
    auto w = Window::create(Rect(0, 0, 200, 100), WindowStyleTitled);
    auto field = TextField::textField(Rect(10, 10, 100, 22));
    auto fmt = make<NumberFormatter>();
    // The expected texts use a point as the decimal sign, so the result must not depend on the
    // locale of the machine running the test.
    fmt->setUsesLocale(false);
    // Limits what is shown, not what is stored: the end of the test expects 3.456 in the model and
    // "3.46" in the field.
    fmt->setMaximumFractionDigits(2);
    fmt->setMinimum(Value(0.0));
    field->setFormatter(fmt);
    field->bind(ValueBinding, settings.get(), QStringLiteral("height"));
    EXPECT_EQ(field->text(), QStringLiteral("2.5"));
    w->contentView()->addSubview(field);
    w->makeKeyAndOrderFront(nullptr);
    w->makeFirstResponder(field.get());
    field->userTyped(QStringLiteral("abc"));
    // "abc" is no number, so editing can't end. The field stays open for a correction, and the
    // model still holds 2.5.
    EXPECT_FALSE(field->endEditing());
    EXPECT_TRUE(field->isEditing());
    EXPECT_DOUBLE_EQ(settings->height.toDouble(), 2.5);
    field->userTyped(QStringLiteral("-1"));
    EXPECT_FALSE(field->endEditing());  // below the minimum
    // Empties the rejected text first, because the keys sent next add to what the field holds.
    field->userTyped(QString());
    // Typing through the window's key events.
    for (QChar c : QStringLiteral("3.456"))
        Application::sharedApplication()->sendEvent(Event::keyEvent(EventType::KeyDown, Point(), 0, 0, w.get(), QString(c),
                                                                    QString(c), false, KeyCode::Unknown).get());
    // While editing, the field shows the text as typed; the formatter has not rounded it yet.
    EXPECT_EQ(field->text(), QStringLiteral("3.456"));
    // Return ends the editing, which validates the text, writes the model and shows the formatted
    // value.
    Application::sharedApplication()->sendEvent(Event::keyEvent(EventType::KeyDown, Point(), 0, 0, w.get(),
                                                                QStringLiteral("\r"), QStringLiteral("\r"), false,
                                                                KeyCode::Return).get());
    EXPECT_FALSE(field->isEditing());
    EXPECT_DOUBLE_EQ(settings->height.toDouble(), 3.456);
    EXPECT_EQ(field->text(), QStringLiteral("3.46"));
    w->close();
}

TEST(Controls, StepperLimitsAndWraps)
{
    // The range is 0 to 3. Two increments reach 3 and stop there.
    auto s = Stepper::stepper(Rect(0, 0, 15, 24), 0, 3, 1, 2);
    s->performIncrement();
    s->performIncrement();
    EXPECT_DOUBLE_EQ(s->doubleValue(), 3);
    // With wrapping on, a step past one end arrives at the other: from 3 up to 0, then from 0 down
    // to 3.
    s->setValueWraps(true);
    s->performIncrement();
    EXPECT_DOUBLE_EQ(s->doubleValue(), 0);
    s->performDecrement();
    EXPECT_DOUBLE_EQ(s->doubleValue(), 3);
}

// A click has to pass the delegate before it selects, and an edit has to pass the column's
// editable flag before it reaches the data source.
TEST(Controls, TableViewSelectionFollowsItsDelegateAndEditsReachTheDataSource)
{
    auto rows = make<Rows>();
    auto table = View::create<TableView>(Rect(0, 0, 200, 150));
    table->addTableColumn(TableColumn::columnWithIdentifier(QStringLiteral("name")));
    table->addTableColumn(TableColumn::columnWithIdentifier(QStringLiteral("row")));
    table->setDataSource(rows.get());
    table->setDelegate(rows.get());
    EXPECT_EQ(table->numberOfRows(), 3);
    // The arguments are row, then column: row 2 of the "name" column is "Window".
    EXPECT_EQ(table->valueAt(2, 0).toString(), QStringLiteral("Window"));
    table->userClickedRow(2, 0);
    EXPECT_EQ(table->selectedRow(), 2);
    table->userClickedRow(1, 0);  // refused
    EXPECT_EQ(table->selectedRow(), 2);
    table->setAllowsMultipleSelection(true);
    // A Command click adds to the selection where a plain click replaces it, so row 2 stays
    // selected beside row 0.
    table->userClickedRow(0, 0, 1, CommandKeyMask);
    EXPECT_EQ(table->selectedRowIndexes(), (std::set<qint64>{0, 2}));
    // Rows 2 and 0 were each selected by a click of their own. The test asks for at least two
    // notices, not an exact number.
    EXPECT_GE(rows->changes, 2);
    table->userEditedCell(0, 0, Value(QStringLiteral("Stair")));
    EXPECT_EQ(rows->names[0], QStringLiteral("Stair"));
    // The same edit on a column that isn't editable must be dropped before it reaches the list, so
    // "Stair" stays.
    table->tableColumns()[0]->setEditable(false);
    table->userEditedCell(0, 0, Value(QStringLiteral("Roof")));
    EXPECT_EQ(rows->names[0], QStringLiteral("Stair"));
    // Takes away "Window", the selected row 2. The reload must drop the index that no longer
    // exists and keep row 0 selected.
    rows->names.removeLast();
    table->reloadData();
    EXPECT_EQ(table->selectedRowIndexes(), (std::set<qint64>{0}));
}

// Rows count only what is expanded, so each step below changes the row numbers of the items after
// it.
TEST(Controls, OutlineViewExpandsItems)
{
    auto tree = make<Tree>();
    auto ov = View::create<OutlineView>(Rect(0, 0, 200, 200));
    ov->addTableColumn(TableColumn::columnWithIdentifier(QStringLiteral("name")));
    ov->setDataSource(tree.get());
    EXPECT_EQ(ov->numberOfRows(), 1);
    ov->expandItem(Value("Floors"));
    // "Floors" and its two floors make three rows, with "Floors/1" last.
    EXPECT_EQ(ov->numberOfRows(), 3);
    EXPECT_EQ(ov->itemAtRow(2).toString(), QStringLiteral("Floors/1"));
    ov->expandItem(Value("Floors/0"));
    // The two rooms of the first floor go in below it: Floors, Floors/0, Floors/0/0, Floors/0/1,
    // Floors/1. That moves "Floors/1" from row 2 to row 4.
    EXPECT_EQ(ov->numberOfRows(), 5);
    // Levels start at 0 for the top item, so a room is at level 2.
    EXPECT_EQ(ov->levelForItem(Value("Floors/0/1")), 2);
    EXPECT_EQ(ov->parentForItem(Value("Floors/0/1")).toString(), QStringLiteral("Floors/0"));
    EXPECT_EQ(ov->rowForItem(Value("Floors/1")), 4);
    ov->userClickedRow(4, 0);
    EXPECT_EQ(ov->selectedItem().toString(), QStringLiteral("Floors/1"));
    // The data source makes new values on a reload, yet what was expanded must stay so, because
    // equal items count as the same.
    ov->reloadData();
    EXPECT_TRUE(ov->isItemExpanded(Value("Floors/0")));
    // Collapsing the top item hides the selected "Floors/1", and a hidden row may not stay
    // selected.
    ov->collapseItem(Value("Floors"));
    EXPECT_EQ(ov->numberOfRows(), 1);
    EXPECT_TRUE(ov->selectedRowIndexes().empty());
}

// The first item added becomes the selected one; from then on just the selected item's view is
// visible.
TEST(Views, TabViewShowsTheSelectedItemsView)
{
    auto tabs = View::create<TabView>(Rect(0, 0, 300, 200));
    auto a = TabViewItem::itemWithIdentifier(Value("a"));
    a->setLabel(QStringLiteral("Walls"));
    // The view starts with an empty frame; the tab view is expected to size it to its content
    // rectangle.
    a->setView(View::create(Rect()));
    auto b = TabViewItem::itemWithIdentifier(Value("b"));
    b->setLabel(QStringLiteral("Floors"));
    b->setView(View::create(Rect()));
    tabs->addTabViewItem(a);
    tabs->addTabViewItem(b);
    EXPECT_EQ(tabs->selectedTabViewItem(), a.get());
    EXPECT_FALSE(a->view()->isHidden());
    EXPECT_TRUE(b->view()->isHidden());
    EXPECT_EQ(a->view()->frame(), tabs->contentRect());
    // Captured by reference, so the same callback first refuses a selection and later allows it.
    bool allow = false;
    tabs->shouldSelectTabViewItem = [&](TabView*, TabViewItem*) { return allow; };
    tabs->selectTabViewItemWithIdentifier(Value("b"));
    EXPECT_EQ(tabs->selectedTabViewItem(), a.get());
    allow = true;
    tabs->selectTabViewItemWithIdentifier(Value("b"));
    EXPECT_EQ(tabs->selectedTabViewItem(), b.get());
    EXPECT_TRUE(a->view()->isHidden());
    // Removing the selected item must select one that remains, not leave the tab view without a
    // selection.
    tabs->removeTabViewItem(b.get());
    EXPECT_EQ(tabs->selectedTabViewItem(), a.get());
}

TEST(Views, TabViewWithoutTabsGivesItsWholeBoundsToTheItems)
{
    auto tabs = View::create<TabView>(Rect(0, 0, 300, 200));
    auto a = TabViewItem::itemWithIdentifier(Value("a"));
    a->setView(View::create(Rect()));
    tabs->addTabViewItem(a);
    // With tabs drawn, they take part of the 200 points of height. The exact share is left open.
    EXPECT_LT(a->view()->frame().size.height, 200);
    tabs->setDrawsTabs(false);
    EXPECT_EQ(a->view()->frame(), Rect(0, 0, 300, 200));
}

namespace {
// A split view with its own divider: thickness 4, drawn in red.
class RedDividerSplitView : public SplitView {
    FW_OBJECT(RedDividerSplitView, SplitView)
public:
    // Chosen together with the test's sizes: 100 + 4 + 200 is 304, the split view's width, so
    // neither subview has to change its size.
    double dividerThickness() const override { return 4; }
    void drawDividerInRect(const Rect& rect) override
    {
        // Full red, so that the grabbed picture can tell the overridden drawing from a standard
        // divider.
        Color::deviceRGB(1, 0, 0).set();
        BezierPath::fillRect(rect);
    }
};
FW_DEFINE_CLASS(RedDividerSplitView, SplitView, fw::NotArchivable)
}  // namespace

TEST(Views, SplitViewSubclassesChooseTheirDividerAndSubviewsSortInPlace)
{
    auto w = Window::create(Rect(0, 0, 304, 100), WindowStyleTitled);
    auto split = View::create<RedDividerSplitView>(Rect(0, 0, 304, 100));
    auto a = View::create(Rect(0, 0, 100, 100));
    auto b = View::create(Rect(0, 0, 200, 100));
    // The tags run against the order of adding, so a sort by tag has to swap the two views.
    a->setTag(2);
    b->setTag(1);
    split->addSubview(a);
    split->addSubview(b);
    w->contentView()->addSubview(split);
    split->adjustSubviews();
    // The first view ends at 100 and the divider takes 4, which puts the second at 104.
    EXPECT_DOUBLE_EQ(split->subviews()[1]->frame().origin.x, 104);
    const QImage shot = w->grabContents().convertToFormat(QImage::Format_RGB32);
    // Column 101 lies inside the divider, which covers 100 to 104; row 50 is halfway down.
    EXPECT_EQ(QColor(shot.pixel(101, 50)), QColor(255, 0, 0));

    // Sorts the existing subviews in place: the pointers compared below must be the same views in
    // the new order.
    split->sortSubviewsUsing([](View* x, View* y) { return x->tag() < y->tag(); });
    EXPECT_EQ(split->subviews()[0].get(), b.get());
    EXPECT_EQ(split->subviews()[1].get(), a.get());
    w->close();
}

TEST(Views, SplitViewDividerDragsWithinLimits)
{
    // 100 + 9 + 200 is 309, where 9 is the thickness of the standard divider, so the divider
    // starts at 100.
    auto w = Window::create(Rect(0, 0, 309, 100), WindowStyleTitled);
    auto split = View::create<SplitView>(Rect(0, 0, 309, 100));
    split->addSubview(View::create(Rect(0, 0, 100, 100)));
    split->addSubview(View::create(Rect(0, 0, 200, 100)));
    w->contentView()->addSubview(split);
    split->adjustSubviews();
    EXPECT_DOUBLE_EQ(split->positionOfDividerAtIndex(0), 100);
    // Whatever minimum is proposed, the divider may not go left of 50.
    split->constrainMinCoordinate = [](SplitView*, double, qint64) { return 50.0; };
    Application* app = Application::sharedApplication();
    auto m = [&](EventType t, double x) {
        app->sendEvent(Event::mouseEvent(t, Point(x, 50), 0, 0, w.get(), 1).get());
    };
    // The press lands 4 points into the divider, and the drag keeps that offset: the mouse at 154
    // puts the divider at 150, not under the pointer.
    m(EventType::LeftMouseDown, 104);
    m(EventType::LeftMouseDragged, 154);
    EXPECT_DOUBLE_EQ(split->positionOfDividerAtIndex(0), 150);
    // The mouse at 10 would mean position 6, so the limit holds the divider at 50.
    m(EventType::LeftMouseDragged, 10);
    m(EventType::LeftMouseUp, 10);
    EXPECT_DOUBLE_EQ(split->positionOfDividerAtIndex(0), 50);
    // The second view takes what the first and the divider leave: 309 - 50 - 9 = 250.
    EXPECT_DOUBLE_EQ(split->subviews()[1]->frame().size.width, 309 - 50 - 9);
    w->close();
}

// The code answered depends on the order in which buttons were added, not on their titles or
// places: Cancel, added second, gives the second button's code.
TEST(Windows, AlertAsSheetAnswersTheButtonsCode)
{
    auto w = Window::create(Rect(0, 0, 500, 300), WindowStyleTitled);
    w->makeKeyAndOrderFront(nullptr);
    auto alert = Alert::alert();
    alert->setMessageText(QStringLiteral("Delete the floor?"));
    alert->setInformativeText(QStringLiteral("Its rooms go too."));
    alert->addButtonWithTitle(QStringLiteral("Delete"));
    Button* cancel = alert->addButtonWithTitle(QStringLiteral("Cancel"));
    int code = 0;
    alert->beginSheetModalForWindow(w.get(), [&](int c) { code = c; });
    EXPECT_EQ(w->attachedSheet(), alert->window());
    // The buttons sit right to left, the first at the right edge.
    EXPECT_GT(alert->buttons()[0]->frame().origin.x, cancel->frame().origin.x);
    cancel->performClick(nullptr);
    EXPECT_EQ(code, AlertSecondButtonReturn);
    EXPECT_EQ(w->attachedSheet(), nullptr);

    // Modal: Return presses the first button.
    auto modal = Alert::alert();
    modal->setMessageText(QStringLiteral("Saved."));
    // Runs inside the modal loop, so it must be scheduled before runModal, which returns only once
    // the alert is answered.
    auto t = Timer::timer(0.02, false, [&](Timer*) {
        Application::sharedApplication()->sendEvent(Event::keyEvent(EventType::KeyDown, Point(), 0, 0, modal->window(),
                                                                    QStringLiteral("\r"), QStringLiteral("\r"), false,
                                                                    KeyCode::Return).get());
    });
    // The common modes include the modal one; in the default mode alone the timer would not fire
    // while the alert runs.
    RunLoop::main().addTimer(t, RunLoopCommonModes);
    // No button was added to this alert, yet Return must still answer with the first button's
    // code.
    EXPECT_EQ(modal->runModal(), AlertFirstButtonReturn);
    w->close();
}

TEST(Windows, OpenPanelKeepsToAllowedTypesAndSavePanelAddsTheExtension)
{
    // Deletes the folder and its files when the test ends. The files need no content, as only
    // their names matter here.
    QTemporaryDir dir;
    for (const char* name : {"plan.dmv", "notes.txt"}) {
        QFile f(QDir(dir.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    auto open = OpenPanel::openPanel();
    open->setAllowedFileTypes({QStringLiteral("dmv")});
    open->setDirectoryURL(dir.path());
    open->setAccessoryView(View::create(Rect(0, 0, 200, 30)));
    auto t = Timer::timer(0.05, false, [&](Timer*) { open->ok({QDir(dir.path()).filePath(QStringLiteral("plan.dmv"))}); });
    // Added for the mode the panel runs in, so that it fires while runModal waits.
    RunLoop::main().addTimer(t, ModalPanelRunLoopMode);
    EXPECT_EQ(open->runModal(), ModalResponseOK);
    EXPECT_EQ(open->URL(), QDir(dir.path()).filePath(QStringLiteral("plan.dmv")));
    // The dialog has closed by now, so the view itself is not on screen. isVisibleTo asks instead
    // whether it would show along with the dialog.
    EXPECT_TRUE(open->accessoryView()->widget()->isVisibleTo(open->_dialog()));

    auto t2 = Timer::timer(0.05, false, [&](Timer*) { open->cancel(); });
    RunLoop::main().addTimer(t2, ModalPanelRunLoopMode);
    EXPECT_EQ(open->runModal(), ModalResponseCancel);
    // The panel is used a second time: after Cancel, the choice of the first run must not be left
    // over.
    EXPECT_TRUE(open->URLs().isEmpty());

    auto save = SavePanel::savePanel();
    save->setAllowedFileTypes({QStringLiteral("dmv")});
    save->setDirectoryURL(dir.path());
    save->setNameFieldStringValue(QStringLiteral("House"));
    auto w = Window::create(Rect(0, 0, 600, 400), WindowStyleTitled);
    w->makeKeyAndOrderFront(nullptr);
    // Not a code the test expects, so it can tell that the sheet has not answered yet.
    int code = -1;
    save->beginSheetModalForWindow(w.get(), [&](int c) { code = c; });
    save->ok({QDir(dir.path()).filePath(QStringLiteral("House"))});
    // The answer may arrive after ok returns, so the loop runs until the code changes, for one
    // second at most.
    RunLoop::main().runFor(1.0, [&] { return code != -1; });
    EXPECT_EQ(code, ModalResponseOK);
    // The name "House" has no extension, so the one allowed type is added: "House.dmv".
    EXPECT_EQ(save->URL(), QDir(dir.path()).filePath(QStringLiteral("House.dmv")));
    w->close();
}

namespace {
// A folder with a package (a folder named with the document's type, holding its contents) and a
// plain file beside it.
struct PackageFolder {
    // Owns the folder on disk: the paths are good only as long as this object lives.
    QTemporaryDir dir;
    QString package;
    PackageFolder()
    {
        package = QDir(dir.path()).filePath(QStringLiteral("plan.dmv"));
        // Creates the package folder and its contents in one call, so "plan.dmv" is a directory
        // that has something inside to enter by mistake.
        QDir().mkpath(package + QStringLiteral("/Contents"));
        QFile f(QDir(dir.path()).filePath(QStringLiteral("notes.txt")));
        (void)f.open(QIODevice::WriteOnly);
    }
};

// Enters an entry of the dialog's list as a user does, once the list shows it.
bool doubleClickEntry(QFileDialog* d, const QString& path)
{
    // The list or the detail view, whichever the dialog shows (it keeps the last one chosen).
    QAbstractItemView* list = d->findChild<QListView*>(QStringLiteral("listView"));
    // The dialog has both views, but just one is shown; clicks on the hidden one would reach
    // nothing.
    if (d->viewMode() == QFileDialog::Detail)
        list = d->findChild<QAbstractItemView*>(QStringLiteral("treeView"));
    if (!list)
        return false;
    QModelIndex at;
    // The file model loads in the background, so this waits up to ten seconds for the entry to
    // exist and have a place in the view.
    RunLoop::main().runFor(10, [&] {
        // The view may show the file model directly or through a proxy that filters or sorts it.
        // Paths can be looked up only in the file model, so that one is found first.
        auto* model = qobject_cast<QFileSystemModel*>(list->model());
        if (!model && list->model())
            if (auto* proxy = qobject_cast<QAbstractProxyModel*>(list->model()))
                model = qobject_cast<QFileSystemModel*>(proxy->sourceModel());
        if (!model)
            return false;
        const QModelIndex source = model->index(path);
        // An index belongs to one model: with a proxy in between, the file model's index has to be
        // mapped before the view can use it.
        at = list->model() == model ? source : qobject_cast<QAbstractProxyModel*>(list->model())->mapFromSource(source);
        return at.isValid() && !list->visualRect(at).isEmpty();
    });
    if (!at.isValid())
        return false;
    // The list sorts and lays out its entries as they load: let it settle first.
    RunLoop::main().runFor(0.3);
    // Taken after the wait, since sorting may have moved the entry, and a click at its old place
    // would hit another one.
    const QPoint p = list->visualRect(at).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, p);
    // The detail view takes Qt Test's double click as two single ones: Return enters the entry as
    // a double click does.
    if (d->viewMode() == QFileDialog::Detail)
        QTest::keyClick(list, Qt::Key_Return);
    else
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, p);
    // Says that the entry was found and the input sent, not that the dialog accepted it; the
    // caller checks that.
    return true;
}
}  // namespace

// Covers the ways a user meets a package, which on disk is a folder but must act as one file:
// entering it, choosing it with the Open button, and saving beside it.
TEST(Windows, PanelsChooseAPackageAsOneFileAndStartBesideIt)
{
    PackageFolder folder;
    // A timer still runs while the list loads: each fires its steps once.
    int fired = 0;
    const QString parent = QFileInfo(folder.package).absolutePath();
    // Opening: a double click on the package chooses it instead of showing what it holds.
    auto open = OpenPanel::openPanel();
    open->setAllowedFileTypes({QStringLiteral("dmv")});
    open->setDirectoryURL(parent);
    bool clicked = false;
    QString shownWhenChosen;
    auto t = Timer::timer(0.05, false, [&](Timer*) {
        // The first call sees 0 and goes on; a later one, coming from a run loop nested in these
        // steps, sees 1 or more and returns.
        if (fired++)
            return;
        clicked = doubleClickEntry(open->_dialog(), folder.package);
        // The dialog may close a little after the click, so this gives it up to five seconds.
        RunLoop::main().runFor(5, [&] { return !open->_dialog()->isVisible(); });
        // Had the dialog entered the package, this would be the package's own path and not its
        // parent's.
        shownWhenChosen = open->_dialog()->directory().absolutePath();
        // Ends the panel if the click didn't, so that a failure shows in the checks below instead
        // of leaving runModal waiting.
        if (open->_dialog()->isVisible())
            open->cancel();
    });
    RunLoop::main().addTimer(t, ModalPanelRunLoopMode);
    EXPECT_EQ(open->runModal(), ModalResponseOK);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(open->URL(), folder.package);
    // Canonical paths are compared, because the temporary folder may be reached through a symbolic
    // link and then have two spellings.
    EXPECT_EQ(QFileInfo(shownWhenChosen).canonicalFilePath(), QFileInfo(parent).canonicalFilePath());

    // The Open button with the package selected chooses it too; a plain folder is no document.
    auto t2 = Timer::timer(0.05, false, [&](Timer*) {
        if (fired++)
            return;
        open->_dialog()->selectFile(QStringLiteral("plan.dmv"));
        // Presses the real button, found by the name Qt gives the dialog's button box, so the
        // dialog's own handling of an accepted selection is tested.
        if (auto* box = open->_dialog()->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
            if (QPushButton* button = box->button(QDialogButtonBox::Open))
                QTest::mouseClick(button, Qt::LeftButton);
        if (open->_dialog()->isVisible())
            open->cancel();
    });
    // The counter is shared by the timers; without the reset the next one would return at once and
    // nobody would answer the panel.
    fired = 0;
    RunLoop::main().addTimer(t2, ModalPanelRunLoopMode);
    EXPECT_EQ(open->runModal(), ModalResponseOK);
    EXPECT_EQ(open->URL(), folder.package);
    // The folder has no allowed extension, so confirming it must not count as a choice: the panel
    // answers as if cancelled.
    auto t3 = Timer::timer(0.05, false, [&](Timer*) { open->ok({parent}); });
    RunLoop::main().addTimer(t3, ModalPanelRunLoopMode);
    EXPECT_EQ(open->runModal(), ModalResponseCancel);

    // Saving or exporting beside a document starts in its folder, not inside the package, and a
    // double click on the package names it instead of entering it.
    auto save = SavePanel::savePanel();
    save->setAllowedFileTypes({QStringLiteral("dmv")});
    // The package itself is given as the directory, as when saving beside an open document; the
    // panel has to step up to its parent.
    save->setDirectoryURL(folder.package);
    QString startedIn, shownAfterClick, name;
    auto t4 = Timer::timer(0.05, false, [&](Timer*) {
        if (fired++)
            return;
        QFileDialog* d = save->_dialog();
        // Read before the click, to keep where the panel started apart from where the click led.
        startedIn = d->directory().absolutePath();
        clicked = doubleClickEntry(d, folder.package);
        // The click reaches the name with some delay, so the selection is read again until it
        // names the package or five seconds pass.
        RunLoop::main().runFor(5, [&] {
            const QStringList files = d->selectedFiles();
            name = files.isEmpty() ? QString() : QFileInfo(files.front()).fileName();
            return name == QStringLiteral("plan.dmv");
        });
        shownAfterClick = d->directory().absolutePath();
        // The save panel is always cancelled, so the expected answer is Cancel and the results are
        // the values recorded above.
        save->cancel();
    });
    fired = 0;
    RunLoop::main().addTimer(t4, ModalPanelRunLoopMode);
    EXPECT_EQ(save->runModal(), ModalResponseCancel);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(QFileInfo(startedIn).canonicalFilePath(), QFileInfo(parent).canonicalFilePath());
    EXPECT_EQ(QFileInfo(shownAfterClick).canonicalFilePath(), QFileInfo(parent).canonicalFilePath());
    EXPECT_EQ(name, QStringLiteral("plan.dmv"));
}

// Joins two window behaviours: a child follows its parent's moves until it is removed, and cursor
// rectangles are rebuilt rather than kept.
TEST(Windows, ChildWindowsMoveWithTheirParentAndCursorRectsApply)
{
    auto w = Window::create(Rect(100, 100, 300, 200), WindowStyleTitled);
    w->makeKeyAndOrderFront(nullptr);
    auto child = Window::create<Panel>(Rect(150, 150, 50, 30), WindowStyleBorderless);
    child->setOpaque(false);
    child->setAlphaValue(0.5);
    w->addChildWindow(child.get(), WindowOrderingMode::Above);
    EXPECT_EQ(child->parentWindow(), w.get());
    // The borderless child must not take the keyboard from its parent.
    EXPECT_FALSE(child->canBecomeKeyWindow());
    const Point before = child->frame().origin;
    // Moves the parent by 40 and -20; the child must shift by the same amounts and not jump to the
    // parent's origin.
    w->setFrameOrigin(Point(w->frame().origin.x + 40, w->frame().origin.y - 20));
    EXPECT_DOUBLE_EQ(child->frame().origin.x, before.x + 40);
    EXPECT_DOUBLE_EQ(child->frame().origin.y, before.y - 20);
    w->removeChildWindow(child.get());
    EXPECT_EQ(child->parentWindow(), nullptr);

    auto scroll = View::create(Rect(0, 0, 100, 100));
    w->contentView()->addSubview(scroll);
    scroll->addCursorRect(Rect(0, 0, 100, 100), Cursor::crosshairCursor());
    // Lets the window take the mouse move sent below, the event after which the rectangles are
    // checked.
    w->setAcceptsMouseMovedEvents(true);
    w->disableCursorRects();  // keep the rect that was added by hand
    w->enableCursorRects();
    // Rebuilt cursor rects come from resetCursorRects (none here), so the hand-added one
    // applies only until the next rebuild.
    Application::sharedApplication()->sendEvent(Event::mouseEvent(EventType::MouseMoved, Point(50, 50), 0, 0, w.get(), 0).get());
    // The rebuild clears the old rectangles first, and this view adds none of its own, so the list
    // ends up empty.
    EXPECT_TRUE(scroll->cursorRects().empty());
    // A custom cursor keeps its image and hot spot; the standard closed hand has one too.
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::black);
    auto custom = Cursor::cursorWithImage(img, Point(3, 4));
    // The hot spot is checked on the cursor and on the Qt cursor made from it, since the latter is
    // what the screen uses.
    EXPECT_EQ(custom->hotSpot(), Point(3, 4));
    EXPECT_EQ(custom->qcursor().hotSpot(), QPoint(3, 4));
    EXPECT_FALSE(Cursor::closedHandCursor()->qimage().isNull());
    EXPECT_EQ(Cursor::closedHandCursor()->hotSpot(), Point(8, 8));
    w->close();
}

TEST(Controls, ColorWellTakesThePanelsColour)
{
    auto target = make<Target>();
    auto well = View::create<ColorWell>(Rect(0, 0, 40, 24));
    well->setTarget(target.get());
    well->setAction(Selector("act:"));
    well->setColor(Color::calibratedRGB(1, 0, 0));
    // Activating the well hands its colour to the shared panel, so the user starts from the well's
    // red.
    well->activate(true);
    EXPECT_TRUE(well->isActive());
    ColorPanel* panel = ColorPanel::sharedColorPanel();
    EXPECT_EQ(panel->color(), Color::calibratedRGB(1, 0, 0));
    // A pick in the panel goes to the active well, which takes the colour and sends its action
    // once.
    panel->userPickedColor(Color::calibratedRGB(0, 1, 0));
    EXPECT_EQ(well->color(), Color::calibratedRGB(0, 1, 0));
    EXPECT_EQ(target->count, 1);
    // Once inactive, the well no longer follows the panel: the blue picked next leaves it green
    // and sends no further action.
    well->deactivate();
    panel->userPickedColor(Color::calibratedRGB(0, 0, 1));
    EXPECT_EQ(well->color(), Color::calibratedRGB(0, 1, 0));
    // The panel is shared by the whole application, so it is put away rather than left open for
    // later tests.
    panel->orderOut(nullptr);
}

TEST(Controls, ACheckBoxShowsItsStateOnScreen)
{
    auto w = Window::create(Rect(0, 0, 200, 100), WindowStyleTitled);
    auto check = Button::buttonWithTitle(QStringLiteral("Sky"), Rect(10, 10, 120, 22), ButtonType::Switch);
    w->contentView()->addSubview(check);
    auto* box = qobject_cast<QCheckBox*>(check->controlWidget());
    ASSERT_NE(box, nullptr);
    // Goes on, off and on again, so that the change is seen in both directions on the Qt check
    // box.
    for (int state : {OnState, OffState, OnState}) {
        check->setState(state);
        EXPECT_EQ(box->isChecked(), state == OnState) << state;
    }
    // A click on the box itself toggles once.
    box->click();
    // The click comes in at the Qt widget and must reach the control once. Toggled by both sides,
    // the state would be back at On.
    EXPECT_EQ(check->state(), OffState);
    EXPECT_FALSE(box->isChecked());
}

TEST(Controls, APopUpTellsBeforeItsMenuOpens)
{
    auto w = Window::create(Rect(0, 0, 200, 100), WindowStyleTitled);
    auto popUp = PopUpButton::popUpButton(Rect(10, 10, 120, 24));
    popUp->addItemsWithTitles({QStringLiteral("One"), QStringLiteral("Two")});
    w->contentView()->addSubview(popUp);
    int opened = 0;
    // Counts openings, so that a handler called twice for one opening would show.
    popUp->setMenuWillOpenHandler([&] { ++opened; });
    auto* combo = qobject_cast<QComboBox*>(popUp->controlWidget());
    ASSERT_NE(combo, nullptr);
    // Opens the list at the Qt widget, as a click would, to prove that the notice doesn't depend
    // on the pop-up's own methods.
    combo->showPopup();
    combo->hidePopup();
    EXPECT_EQ(opened, 1);
    // An empty handler removes the old one; opening the list again must neither call it nor fail.
    popUp->setMenuWillOpenHandler({});
    combo->showPopup();
    combo->hidePopup();
    EXPECT_EQ(opened, 1);
}
