// The choice editors and the group of fields a door's style decides: the entries and the values
// they store, one undo step per choice, and the group that follows the style through undo.
#include "StructuredFieldsFixture.h"

#include "Classes/Base/DevSwitches.h"
#include "Classes/Inspector/FieDependencyField.h"
#include "Classes/Inspector/FieEnumEditors.h"
#include "Classes/Inspector/FieLabels.h"

#include "Platform/Core/Log.h"
#include "Platform/UI/Menu.h"
#include "Platform/UI/MenuItem.h"
#include "Platform/UI/PopUpButton.h"

#include "Classes/Materials/LibraryDefinitions.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QComboBox>

namespace {
// Pairs the class of each built editor with its key, in group order, so a comparison catches a
// wrong editor type as well as a wrong or misplaced field.
QStringList classesOf(const std::vector<fw::Ref<FieBase>>& editors)
{
    QStringList out;
    for (const auto& e : editors)
        out << e->className() + ":" + e->key();
    return out;
}

float property(Door* door, const char* key) { return door->properties()->objectForKey(QString::fromLatin1(key)).toFloat(); }
}  // namespace

TEST_F(StructuredFieldsTest, TheDoorStylePopUpListsItsGroupAndStoresTheTagChosen)
{
    Door* door = selectedDoor();
    ASSERT_TRUE(door);
    auto* style = shown<FieEnumN>("style");
    ASSERT_TRUE(style) << shownKeys().join(",").toStdString();
    fw::PopUpButton* popUp = style->button();
    ASSERT_EQ(popUp->numberOfItems(), 3);
    // Each tag equals its entry's position, which is why the cases below can use one number for
    // the entry and for the stored value.
    for (qint64 i = 0; i < 3; ++i)
        EXPECT_EQ(popUp->itemAtIndex(i)->tag(), i);
    EXPECT_EQ(popUp->indexOfSelectedItem(), 0);

    // The cases run on the same door and the step counts add up, so their order matters: choosing
    // 2 makes one step, 2 again leaves it at one, 1 makes two and 0 makes three.
    const struct {
        qint64 entry;
        float stored;
        int steps;  // undo steps after the choice
    } cases[] = {{2, 2, 1}, {2, 2, 1}, {1, 1, 2}, {0, 0, 3}};
    for (const auto& c : cases) {
        popUp->userSelectedItemAtIndex(c.entry);
        endEvent();
        EXPECT_FLOAT_EQ(property(door, "style"), c.stored) << c.entry;
        EXPECT_EQ(undo()->undoCount(), c.steps) << "choosing the shown entry again stores nothing";
    }
}

TEST_F(StructuredFieldsTest, TheHingeSegmentsStoreTheirIndexForEverySelectedDoor)
{
    Door* door = selectedDoor();
    ASSERT_TRUE(door);
    auto* hinge = shown<FieEnumSegments>("hinge");
    ASSERT_TRUE(hinge);
    ASSERT_EQ(hinge->button()->segmentCount(), 2);
    EXPECT_EQ(hinge->button()->selectedSegment(), 0);
    // The click goes through the button's own path, so the test covers the way from the control to
    // the door and not just the stored number.
    hinge->button()->performClickOnSegment(1);
    EXPECT_FLOAT_EQ(property(door, "hinge"), 1);
    EXPECT_EQ(undo()->undoCount(), 1);
    menu->customUndo();
    EXPECT_FLOAT_EQ(property(door, "hinge"), 0);
    // The editor found before the undo is still the one examined, so it must refresh in place when
    // the door's value goes back to 0.
    EXPECT_EQ(hinge->button()->selectedSegment(), 0) << "the segments follow the undo";
}

TEST_F(StructuredFieldsTest, AnAutoGroupCountsFromOneUpToTheMaximum)
{
    Door* door = selectedDoor();
    ASSERT_TRUE(door);
    // The switch is static and shared with other tests, so its value is kept here and put back at
    // the end.
    const bool localize = DevSwitches::localizeEnumGroups;
    const struct {
        bool localized;
        QStringList titles;
    } cases[] = {{true, {"1", "2", "3", "4"}}, {false, {"$auto_1", "$auto_2", "$auto_3", "$auto_4"}}};
    // A maximum of 3 yields four entries, titled 1 to 4: the property gives the highest position
    // counted from zero, not the number of entries. It is set before the editors are built.
    door->properties()->setObject(3.0f, "maxpanels");
    for (const auto& c : cases) {
        // The switch is set before the editor is made, and each case makes a new one, so the
        // titles belong to the case's setting.
        DevSwitches::localizeEnumGroups = c.localized;
        fw::Ref<FieBase> e = standalone("EnumN", "panels", door, {{"enumGroup", QString("auto")}});
        auto* popUp = dynamic_cast<FieEnumN*>(e.get())->button();
        QStringList titles;
        for (qint64 i = 0; i < popUp->numberOfItems(); ++i)
            titles << popUp->itemAtIndex(i)->title();
        EXPECT_EQ(titles, c.titles);
        // The test made this editor itself, so it ends the observation of the door before letting
        // go of its reference.
        e->unregisterKVO();
    }
    DevSwitches::localizeEnumGroups = localize;
}

TEST_F(StructuredFieldsTest, TheCheckBoxStoresZeroOrOneAsOneStep)
{
    Door* door = selectedDoor();
    ASSERT_TRUE(door);
    fw::Ref<FieBase> e = standalone("Enum01", "hinge", door);
    auto* box = dynamic_cast<FieEnum01*>(e.get());
    ASSERT_TRUE(box);
    fw::Button* check = box->button();
    EXPECT_EQ(check->state(), 0);
    // The state comes first and the action second, as with a real click: the value expected on the
    // door is the state set here.
    check->setState(1);
    // The box's own action reaches the editor.
    EXPECT_TRUE(check->sendAction(check->action(), check->target()));
    EXPECT_FLOAT_EQ(property(door, "hinge"), 1);
    EXPECT_EQ(undo()->undoCount(), 1);
    // Called directly with the box still at 1, which the door already stores, so the undo count
    // must stay at one.
    box->controlChanged();
    EXPECT_EQ(undo()->undoCount(), 1) << "the state the model has stores nothing";
    e->unregisterKVO();
}

// Walks the door through styles 0, 1 and 2 with a slider drag in between, then undoes all three
// steps in reverse. Every stage builds on the one before, so a step added in the middle shifts the
// undo counts that follow.
TEST_F(StructuredFieldsTest, TheStyleDecidesTheGroupAndUndoBringsBothBack)
{
    Door* door = selectedDoor();
    ASSERT_TRUE(door);
    auto* group = shown<FieDependencyField>("styleFields");
    ASSERT_TRUE(group) << shownKeys().join(",").toStdString();
    EXPECT_TRUE(group->subcontrols().empty()) << "the plain style has no fields";
    EXPECT_FALSE(shownKeys().contains("panels")) << "the group's fields stay out of the list";
    auto* style = shown<FieEnumN>("style");
    ASSERT_TRUE(style);
    // Measured while the group is empty; it is the reference for the growth below and for the
    // height after the last undo.
    const float plainHeight = float(group->frame().size.height);

    style->button()->userSelectedItemAtIndex(1);
    endEvent();
    EXPECT_EQ(classesOf(group->subcontrols()), QStringList({"FieTopic:styleTopic", "FieExactIntSlider:panels"}));
    EXPECT_GT(group->frame().size.height, plainHeight) << "the field grows to its group";
    FieBase* after = nullptr;
    const auto editors = list()->fieldEditors();
    // Comparing i + 1 with the size avoids subtracting from an unsigned size, which would wrap for
    // an empty list. If the group is the last field, nothing is found and the position check is
    // skipped.
    for (size_t i = 0; i + 1 < editors.size(); ++i)
        if (editors[i].get() == group)
            after = editors[i + 1].get();
    if (after) {
        EXPECT_GE(after->frame().origin.y, group->frame().origin.y + group->frame().size.height)
            << "the list re-stacks below the grown group";
    }

    // Index 0 is the topic, so the panels slider is at index 1. The integer slider is reached
    // through the FieExactSlider type.
    auto* panels = dynamic_cast<FieExactSlider*>(group->subcontrols()[1].get());
    ASSERT_TRUE(panels);
    // The drag passes 3 and ends at 4, yet it must count as one undo step.
    dragSlider(panels->slider(), {3, 4});
    endEvent();
    EXPECT_FLOAT_EQ(property(door, "panels"), 4);

    // Switching the style replaces the group's editors, so the panels pointer from above is not
    // used past this point.
    style->button()->userSelectedItemAtIndex(2);
    endEvent();
    EXPECT_EQ(classesOf(group->subcontrols()),
              QStringList({"FieTopic:styleTopic", "FieExactSlider:glassHeight", "FieEnumSegments:glassType"}));
    auto* glass = dynamic_cast<FieEnumSegments*>(group->subcontrols()[2].get());
    ASSERT_TRUE(glass);
    EXPECT_EQ(glass->button()->segmentCount(), 2) << "the group's own enumeration group";
    // The three steps are style 0 to 1, panels 2 to 4, and style 1 to 2. The undos below take them
    // back from the last to the first.
    EXPECT_EQ(undo()->undoCount(), 3) << "one step per style switch and one for the drag";
    saveShot("door-glazed");

    menu->customUndo();
    EXPECT_FLOAT_EQ(property(door, "style"), 1);
    // The group is looked up again after the undo, so the checks apply to the editor the list
    // shows now and not to a pointer kept from before.
    group = shown<FieDependencyField>("styleFields");
    ASSERT_TRUE(group);
    ASSERT_EQ(classesOf(group->subcontrols()), QStringList({"FieTopic:styleTopic", "FieExactIntSlider:panels"}));
    auto* restored = dynamic_cast<FieExactSlider*>(group->subcontrols()[1].get());
    // The slider was built anew for style 1, so 4 can only come from the door's stored panels.
    EXPECT_FLOAT_EQ(float(restored->slider()->doubleValue()), 4) << "the group shows the door's values";
    menu->customUndo();
    // One undo takes the whole drag back from 4 to 2, without stopping at 3.
    EXPECT_FLOAT_EQ(property(door, "panels"), 2);
    menu->customUndo();
    EXPECT_FLOAT_EQ(property(door, "style"), 0);
    group = shown<FieDependencyField>("styleFields");
    ASSERT_TRUE(group);
    EXPECT_TRUE(group->subcontrols().empty());
    EXPECT_FLOAT_EQ(float(group->frame().size.height), plainHeight);
}

TEST_F(StructuredFieldsTest, AStyleBeyondTheListsEmptiesTheGroup)
{
    Door* door = selectedDoor();
    ASSERT_TRUE(door);
    auto* group = shown<FieDependencyField>("styleFields");
    ASSERT_TRUE(group);
    fw::LogCapture log;
    // Style 1 comes first because its group has a topic and a slider; starting from the empty
    // style 0, an empty group afterwards would prove nothing. The value is set on the door and not
    // through the pop-up, so the group must follow the property itself.
    door->setValueForKeyPath(fw::Value(1.0f), "properties.style");
    ASSERT_EQ(group->subcontrols().size(), 2u);
    // The lists cover styles 0 to 2, so 7 finds none; the group must drop the two editors it had
    // and not keep the previous ones.
    door->setValueForKeyPath(fw::Value(7.0f), "properties.style");
    EXPECT_TRUE(group->subcontrols().empty());
    EXPECT_TRUE(log.contains("index out of bounds"));
}

TEST_F(StructuredFieldsTest, TwoSelectedBedsShowThePrimarysHeadboardAndBothTakeTheChoice)
{
    Furniture* first = furnitureOf("Models:Bedroom/Bed_Double.xml", fw::Point(200, 300));
    Furniture* second = furnitureOf("Models:Bedroom/Bed_Double.xml", fw::Point(550, 300));
    ASSERT_TRUE(first && second);
    // Only the second bed gets 1, so the shown value tells which of the two the editor reads.
    second->setValueForKeyPath(fw::Value(1.0f), "properties.headboard");
    // The first object in the list is the primary one, here the second bed, hence the expected
    // entry 1.
    select({second, first});
    // Clears whatever placing and changing the beds recorded, so the later count of one is the
    // choice alone, covering both beds.
    undo()->removeAllActions();
    auto* headboard = shown<FieEnumN>("headboard");
    ASSERT_TRUE(headboard) << shownKeys().join(",").toStdString();
    EXPECT_EQ(headboard->button()->indexOfSelectedItem(), 1) << "the primary object's value";
    headboard->button()->userSelectedItemAtIndex(0);
    endEvent();
    EXPECT_FLOAT_EQ(first->properties()->objectForKey("headboard").toFloat(), 0);
    EXPECT_FLOAT_EQ(second->properties()->objectForKey("headboard").toFloat(), 0);
    EXPECT_EQ(undo()->undoCount(), 1);
    menu->customUndo();
    EXPECT_FLOAT_EQ(second->properties()->objectForKey("headboard").toFloat(), 1);
}

TEST(EnumPopUpEntries, EachEntryShowsItsGroupsPictureAndTooltipsNeedPictures)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile file(folder.filePath("EnumGroup.xml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The groups differ in what their entries carry: icons and tooltips, icons only, tooltips
    // only, and a third entry with neither.
    file.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<enumgroups>
  <group name="Pictured"><entry name="a" icon="Folder" tooltip="tip a"/><entry name="b" icon="BlankTex" tooltip="tip b"/></group>
  <group name="PicturedNoTips"><entry name="a" icon="Folder"/><entry name="b" icon="NoMenuIcon"/></group>
  <group name="TipsOnly"><entry name="a" tooltip="tip a"/><entry name="b" tooltip="tip b"/></group>
  <group name="Short"><entry name="a" icon="Folder" tooltip="tip a"/><entry name="b" icon="BlankTex" tooltip="tip b"/><entry name="c"/></group>
</enumgroups>
)");
    file.close();
    const EnumGroup groups(file.fileName());
    const bool localize = DevSwitches::localizeEnumGroups;
    // With localization off the titles are the plain keys, which the loop below compares them
    // with.
    DevSwitches::localizeEnumGroups = false;
    const struct {
        const char* group;
        std::vector<bool> pictured;
        QStringList tooltips;
        // "Short" has three names but two icons and two tooltips, so each of the two messages
        // comes once, and the first two entries still get theirs. "TipsOnly" has no icons at all:
        // its tooltips are dropped without a message.
        int mismatches;
    } cases[] = {
        {"Pictured", {true, true}, {"tip a", "tip b"}, 0},
        {"PicturedNoTips", {true, true}, {"", ""}, 0},
        {"TipsOnly", {false, false}, {"", ""}, 0},
        {"Short", {true, true, false}, {"tip a", "tip b", ""}, 2},
    };
    for (const auto& c : cases) {
        fw::LogCapture log;
        auto menu = fw::Menu::menuWithTitle(QString());
        const std::optional<QStringList> keys = groups.enumGroupKeysForName(c.group, 0);
        ASSERT_TRUE(keys) << c.group;
        FieEnumN::addEntriesOfGroup(menu.get(), groups, c.group, *keys, "test");
        // The sizes must agree before the loop, which uses the entry's position as an index into
        // the keys, pictures and tooltips.
        ASSERT_EQ(menu->numberOfItems(), qint64(c.pictured.size())) << c.group;
        for (qint64 i = 0; i < menu->numberOfItems(); ++i) {
            fw::MenuItem* entry = menu->itemAtIndex(i);
            EXPECT_EQ(entry->title(), keys->at(i)) << c.group;
            EXPECT_EQ(entry->tag(), i) << c.group;
            EXPECT_EQ(entry->image() != nullptr, c.pictured[size_t(i)]) << c.group << " " << i;
            EXPECT_EQ(entry->toolTip(), c.tooltips[i]) << c.group << " " << i;
        }
        EXPECT_EQ(log.count("nameCount != iconCount") + log.count("nameCount != tooltipCount"), c.mismatches) << c.group;
    }
    // The picture reaches the list the user opens.
    auto popUp = fw::PopUpButton::popUpButton(fw::Rect(0, 0, 160, 22));
    FieEnumN::addEntriesOfGroup(popUp->menu(), groups, "Pictured", *groups.enumGroupKeysForName("Pictured", 0), "test");
    // The entries were added straight to the menu, so the pop-up is brought in line with it before
    // its widget is examined.
    popUp->synchronizeTitleAndSelectedItem();
    // Looks at the Qt widget behind the pop-up, since a picture on the menu entry alone does not
    // show that it reaches the visible list.
    auto* list = qobject_cast<QComboBox*>(popUp->controlWidget());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2);
    EXPECT_FALSE(list->itemIcon(0).isNull());
    EXPECT_FALSE(list->itemIcon(1).isNull());
    DevSwitches::localizeEnumGroups = localize;
}
