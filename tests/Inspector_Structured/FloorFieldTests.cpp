// A stair's reach across storeys in the inspector, and the floor panel's stub editors: a floor's
// room summary, its name typed as one edit, and the buttons that move it up or down.
#include "StructuredFieldsFixture.h"

#include "Classes/Base/Metrics.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/CSelectable.h"
#include "Classes/Inspector/FieFloorFields.h"
#include "Classes/Model/Stair.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"

// The stair starts on its own floor, gains room when floors are added above, then grows by one
// floor through the plus button and shrinks back by undo. At each stage the field's label and
// buttons are checked against the stair's own answers.
TEST_F(StructuredFieldsTest, AStairsFloorSpanGrowsWithTheFloorsAboveWithoutARebuild)
{
    auto* stair = dynamic_cast<Stair*>(furnitureOf("Models:Stairs/Stair_Straight.xml", fw::Point(200, 300)));
    ASSERT_TRUE(stair);
    select({stair});
    // Placing and selecting the stair may leave undo steps of its own. They are dropped here so
    // that the count of 1 further down is the button's step alone.
    undo()->removeAllActions();
    auto* span = shown<FieFloorSpanField>("floorSpan");
    ASSERT_TRUE(span) << shownKeys().join(",").toStdString();
    auto* label = dynamic_cast<FieFloorSpanField_Left*>(span->leftField());
    auto* buttons = dynamic_cast<FieFloorSpanField_Right*>(span->rightField());
    ASSERT_TRUE(label && buttons);
    // The buttons keep a fixed width of 102 and the label takes the rest, so a field 300 wide
    // would give its label 198.
    EXPECT_EQ(buttons->frame().size.width, 102);
    EXPECT_EQ(label->frame().size.width, span->frame().size.width - 102);
    EXPECT_EQ(buttons->decreaseButton()->frame().origin.x, 2);
    EXPECT_EQ(buttons->increaseButton()->frame().origin.x, 52);

    // The count is taken before any floor is added. The label expected after the two additions is
    // therefore worked out from floors + 2.
    const int floors = int(doc->building()->floors()->count());
    const bool above = stair->canIncreaseFloorSpan();
    // The plus button is compared with what the stair itself says, not with a constant, because
    // the answer depends on whether the plan already has a floor above the stair.
    EXPECT_EQ(buttons->increaseButton()->isEnabled(), above);
    EXPECT_FALSE(buttons->decreaseButton()->isEnabled()) << "a stair on its own floor cannot shrink";
    EXPECT_EQ(label->label()->stringValue(), QString("Reaches floor 1 of %1").arg(floors));

    // Two more floors: the plus button follows the building.
    {
        // The accessor lives only in this block, so the edit is over before the inspector is asked
        // again. The floors are made without undo, which keeps them out of the step count checked
        // below.
        AccessorDoc a(doc.get(), AccessorReason::EditCommand, true);
        doc->building()->createFloorAndDontSetupUndo(a, nullptr, nullptr, QString(), false, false);
        doc->building()->createFloorAndDontSetupUndo(a, nullptr, nullptr, QString(), false, false);
    }
    ASSERT_TRUE(stair->canIncreaseFloorSpan());
    // The field is looked up by its key again, and its right part with it, so that the check is
    // made on the editor the inspector shows now and not on a pointer kept from before the change.
    span = shown<FieFloorSpanField>("floorSpan");
    ASSERT_TRUE(span);
    buttons = dynamic_cast<FieFloorSpanField_Right*>(span->rightField());
    EXPECT_TRUE(buttons->increaseButton()->isEnabled());

    // The action is called directly and the event is then closed, which turns it into one undo
    // step. The span counts floors beyond the stair's own: 0 reads as "Reaches floor 1", and 1
    // after this call reads as "Reaches floor 2".
    buttons->doIncreaseFloorSpan();
    endEvent();
    EXPECT_EQ(stair->clippedFloorSpan(), 1u);
    EXPECT_EQ(undo()->undoCount(), 1);
    auto* now = shown<FieFloorSpanField>("floorSpan");
    ASSERT_TRUE(now);
    auto* shownButtons = dynamic_cast<FieFloorSpanField_Right*>(now->rightField());
    EXPECT_TRUE(shownButtons->decreaseButton()->isEnabled());
    EXPECT_EQ(dynamic_cast<FieFloorSpanField_Left*>(now->leftField())->label()->stringValue(),
              QString("Reaches floor 2 of %1").arg(floors + 2));
    menu->customUndo();
    EXPECT_EQ(stair->clippedFloorSpan(), 0u);
}

namespace {
// A floor stub as the floor panel will hand it: its floor, a level, whether it can move.
struct StubFloor : fw::Object, InspectorEditable, IFieFloorStub {
    // These are the stored values, reached from outside by paths that begin with "properties.".
    // The editors' display properties are kept apart from them in the second dictionary.
    fw::Ref<fw::Dictionary> props = fw::make<fw::Dictionary>();
    fw::Ref<fw::Dictionary> ui = fw::make<fw::Dictionary>();
    DocumentHandle* doc = nullptr;
    Floor* theFloor = nullptr;
    QString level = "Level 1";
    bool up = true, down = false;
    int movedUp = 0, movedDown = 0;
    // Begins, values and ends go into one list in the order they arrive, so a test can compare the
    // whole sequence and not just how many there were of each.
    QStringList events;

    fw::Dictionary* properties() const override { return props.get(); }
    fw::Ref<fw::Array> undoPropertiesDescsForKey(const QString&, AccessorServices*) override { return {}; }
    fw::Dictionary* userInterfaceProperties() const override { return ui.get(); }
    QString unique() override { return "stub"; }
    QString floorUnique() override { return QString(); }
    Floor* floor() const override { return theFloor; }
    Building* building() const override { return nullptr; }
    DocumentHandle* document() const override { return doc; }
    void editDidBeginForKey(const QString& key, AccessorServices*) override { events << "begin " + key; }
    void editDidEndForKey(const QString& key, AccessorServices*) override { events << "end " + key; }
    // The typed setters store and record nothing. An edit sent through them would be missing from
    // the events, so the name has to arrive through setValueForKeyPath to be seen.
    void setFloatPropertyForKey(const QString&, float, float, float) override {}
    void setVirtualFloatPropertyForKey(const QString&, float, float) override {}
    void setStringPropertyForKey(const QString&, const QString&) override {}
    void setUIPropertiesForKey(const QString&) override {}
    void removeUIPropertiesForKey(const QString&) override {}
    fw::Ref<fw::Dictionary> uiPropertiesForKey(const QString&) override { return {}; }
    QStringList uiPropertiesSortOrder() override { return {}; }
    void fieldEditorsWillBeRebuilt(AccessorServices*) override {}

    QString levelDescription() override { return level; }
    Floor* stubFloor() override { return theFloor; }
    bool canMoveFloorUp() override { return up; }
    bool canMoveFloorDown() override { return down; }
    void doMoveFloorUp(AccessorServices*) override { ++movedUp; }
    void doMoveFloorDown(AccessorServices*) override { ++movedDown; }
    fw::Value valueForKeyPath(const QString& keyPath) override
    {
        // The prefix "properties." is 11 characters long, so "properties.floorName" is looked up
        // as "floorName". A path without the prefix goes to the base class.
        return keyPath.startsWith("properties.") ? props->objectForKey(keyPath.mid(11)) : fw::Object::valueForKeyPath(keyPath);
    }
    void setValueForKeyPath(const fw::Value& v, const QString& keyPath) override
    {
        // Writing mirrors reading: the prefix is cut off and the rest is the key. A path without
        // it is dropped, with neither an event nor a stored value.
        if (keyPath.startsWith("properties.")) {
            events << "value " + v.toString();
            props->setObject(v, keyPath.mid(11));
        }
    }
};
}  // namespace

TEST_F(StructuredFieldsTest, TheFloorStubsEditorsSummariseNameAndMoveTheFloor)
{
    auto stub = fw::make<StubFloor>();
    stub->doc = doc.get();
    stub->theFloor = floor;
    // The name is in place before the name field is made, so the field has it to show from the
    // start.
    stub->props->setObject(QString("Upstairs"), "floorName");

    // The room summary counts the rooms of the stub's floor and adds up their areas.
    fw::Ref<FieBase> info = standalone("FloorInfo", "floorInfo", stub.get());
    int rooms = 0;
    float area = 0;
    {
        AccessorDoc a(doc.get(), AccessorReason::AdHocRead, false);
        fw::Array* groups = floor->getCeilingGroups(a);
        // The room count advances in the loop's header together with the index. A floor that
        // returns no array leaves both the count and the area at 0, and the assertion below then
        // stops the test.
        for (qint64 i = 0; groups && i < groups->count(); ++i, ++rooms)
            area += groups->objectAtIndex(i).as<CSelectable>()->area();
    }
    ASSERT_GT(rooms, 1) << "the flat has rooms";
    // The expected area goes through the same formatting as the field's, so the check holds
    // whichever unit is in use. The plural "rooms" is right because more than one room was
    // asserted above.
    EXPECT_EQ(dynamic_cast<FieFloorInfo*>(info.get())->textField()->stringValue(),
              QString("%1 rooms, ").arg(rooms) + Metrics::shared()->areaStringFromValue(area));

    // Typing three characters: one begin, three values, one end; ending untouched sends none.
    fw::Ref<FieBase> name = standalone("FloorNameField", "floorName", stub.get());
    auto* field = dynamic_cast<FieFloorNameField*>(name.get());
    ASSERT_TRUE(field);
    EXPECT_EQ(field->textField()->stringValue(), "Upstairs");
    EXPECT_EQ(field->levelLabel()->stringValue(), "Level 1");
    // The text field's notifications are called by hand in the order a typing user causes them.
    // Setting the string alone is not relied on to report a change, so each one is followed by its
    // own call.
    field->controlTextDidBeginEditing(field->textField());
    for (const char* typed : {"A", "At", "Att"}) {
        field->textField()->setStringValue(typed);
        field->controlTextDidChange(field->textField());
    }
    field->controlTextDidEndEditing(field->textField());
    EXPECT_EQ(stub->events, QStringList({"begin floorName", "value A", "value At", "value Att", "end floorName"}));
    stub->events.clear();
    // Beginning and ending with no change between them must leave the list empty. The field can
    // therefore not announce an edit when typing begins, only once the first change arrives.
    field->controlTextDidBeginEditing(field->textField());
    field->controlTextDidEndEditing(field->textField());
    EXPECT_TRUE(stub->events.isEmpty());
    // The storey list preference renames the level.
    stub->level = "Level 2";
    fw::UserDefaults& defaults = fw::UserDefaults::standardUserDefaults();
    const qint64 storeys = defaults.integerForKey("storeyListIndex");
    // The preference has to really change for the label to follow: 0 becomes 1, and any other
    // value becomes 0. The new level was set just before, so the label can only show it by asking
    // the stub again.
    defaults.setInteger(storeys == 0 ? 1 : 0, "storeyListIndex");
    EXPECT_EQ(field->levelLabel()->stringValue(), "Level 2");
    // The preferences are shared by the whole process, so the former value is put back for the
    // tests that run later.
    defaults.setInteger(storeys, "storeyListIndex");

    // The bottom floor moves up only.
    fw::Ref<FieBase> reorder = standalone("ReorderFPStub", "reorder", stub.get());
    auto* buttons = dynamic_cast<FieReorderFPStub*>(reorder.get());
    ASSERT_TRUE(buttons);
    EXPECT_TRUE(buttons->upButton()->isEnabled());
    EXPECT_FALSE(buttons->downButton()->isEnabled());
    // The call goes round the disabled button straight to the action. The action has to ask for
    // itself whether the floor can move, since the stub would count the move without checking.
    buttons->doMoveFloorDown();
    buttons->doMoveFloorUp();
    EXPECT_EQ(stub->movedDown, 0);
    EXPECT_EQ(stub->movedUp, 1);
    // These editors stand outside the inspector's list, so the test ends their observation of the
    // stub itself before both go out of scope.
    for (const auto& e : {info, name, reorder})
        e->unregisterKVO();
}

TEST_F(StructuredFieldsTest, TheBuildingSummaryCountsTheLevelsAndTheRoomsOfEveryFloor)
{
    // The rooms of the plan's storeys, counted and added up here floor by floor.
    const auto roomsOf = [&](Floor* f, float& area) {
        // The count is returned while the area is added to the caller's variable, so two calls
        // with the same variable give the area of both floors together.
        AccessorDoc a(doc.get(), AccessorReason::AdHocRead, false);
        fw::Array* groups = f->getCeilingGroups(a);
        int n = 0;
        for (qint64 i = 0; groups && i < groups->count(); ++i, ++n)
            area += groups->objectAtIndex(i).as<CSelectable>()->area();
        return n;
    };
    fw::Array* floors = doc->building()->floors();
    // The texts below spell out 2 and then 3 levels, so a plan with another number of storeys has
    // to stop the test here.
    ASSERT_EQ(floors->count(), 2) << "the plan has two storeys";
    float area = 0;
    const int rooms = roomsOf(floors->objectAtIndex(0).as<Floor>(), area) + roomsOf(floors->objectAtIndex(1).as<Floor>(), area);
    ASSERT_GT(rooms, 1);
    const QString areaText = Metrics::shared()->areaStringFromValue(area);
    // A new editor is made at each call, so the second summary is built after the floor was added.
    // If the class is wrong, the text returned makes the comparison fail instead of following a
    // null pointer.
    const auto summary = [&] {
        // What it edits does not matter: the summary is of the editor's document.
        fw::Ref<FieBase> info = standalone("BuildingInfo", "buildingInfo", walls().front());
        auto* building = dynamic_cast<FieBuildingInfo*>(info.get());
        return building ? building->textField()->stringValue() : QString("no building summary");
    };
    EXPECT_EQ(summary(), QString("2 levels, %1 rooms, ").arg(rooms) + areaText);
    // An empty storey more: three levels, the same rooms.
    {
        AccessorDoc a(doc.get(), AccessorReason::EditCommand, true);
        doc->building()->createFloorAndDontSetupUndo(a, nullptr, nullptr, QString(), false, false);
    }
    EXPECT_EQ(summary(), QString("3 levels, %1 rooms, ").arg(rooms) + areaText);
    // One storey and one room read in the singular.
    EXPECT_EQ(FieBuildingInfo::summaryText(1, 1, 1200), "1 level, 1 room, " + Metrics::shared()->areaStringFromValue(1200));
}
