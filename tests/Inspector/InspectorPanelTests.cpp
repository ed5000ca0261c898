// The inspector beside the plan: the fields a selection shows, a slider drag as one named undo
// step, clipping per object, the unit preference, and undo giving the document back.
#include "InspectorFixture.h"

#include "Classes/3D/Containers/InspectorScene.h"
#include "Classes/Application/MyDocumentController.h"
#include "Classes/Base/Metrics.h"
#include "Classes/Inspector/FieEnumEditors.h"
#include "Classes/Inspector/FieLabels.h"
#include "Classes/Inspector/FiePair.h"
#include "Classes/Inspector/FieSmallEditors.h"

#include "Classes/Transactions/UndoFacade.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/UI/Alert.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/SegmentedControl.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/UndoManager.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QToolButton>

namespace {
// Asks the facade anew at each call instead of keeping a manager, so a test gets the one that is
// current at that moment.
fw::UndoManager* undoOf(MyDocument* d) { return d->undoFacadeObject()->currentUndoManager(); }
}  // namespace

TEST_F(InspectorTest, TheListShowsTheFieldsOfTheSelection)
{
    Wall* wall = walls().front();
    Furniture* couch = sofa(fw::Point(500, 300));
    ASSERT_TRUE(couch);
    Ceiling* r = room();
    ASSERT_TRUE(r);
    // The keys must match completely and in order. Two walls show the same list as one, since each
    // of them describes every key. The lists of a wall and a sofa have no key in common, so
    // together they show nothing. The pair that holds rotation and proportions counts as the
    // single key "rotation".
    const struct {
        const char* name;
        std::vector<fw::Object*> selection;
        QStringList keys;
    } cases[] = {
        {"one wall", {wall}, {"className", "propertiesTopic", "lineWidth", "deltaIndex", "showSCEditorPanel", "mconfig_id_leftTexture", "editBrickMaterial"}},
        {"one room", {r}, {"className", "propertiesTopic", "ceilingGroupName", "ceilingGroupArea", "showSCEditorPanel", "mconfig_id_floorTexture",
                           "mconfig_id_ceilingTexture", "mconfig_id_wallTexture"}},
        {"one sofa", {couch}, {"catalogTopic", "name", "geometryTopic", "virtualWidthForWidthSlider",
                               "virtualHeightForHeightSlider", "height", "rotation", "seats", "materialTopic", "mconfig_id_Cushions",
                               "mconfig_id_Frame", "mconfig_id_Legs"}},
        {"a wall and a sofa", {wall, couch}, {}},
        {"two walls", {walls()[0], walls()[1]}, {"className", "propertiesTopic", "lineWidth", "deltaIndex", "showSCEditorPanel", "mconfig_id_leftTexture",
                                                 "editBrickMaterial"}},
        {"nothing", {}, {}},
    };
    for (const auto& c : cases) {
        auto items = fw::make<fw::Array>();
        for (fw::Object* o : c.selection)
            items->addObject(fw::Value(o));
        {
            // The accessor has to be closed before the list is read, which is why it gets a scope
            // of its own: the update graph runs when the accessor ends, not at SetSelection.
            AccessorFloor a(floor, AccessorReason::MouseUp, true);
            a.SetSelection(items.get());
        }
        EXPECT_EQ(shownKeys(), c.keys) << c.name;
        // Checks both directions: a list with fields is higher than 80, and one without is not. As
        // the rows run on one list, it also has to shrink again after a longer selection.
        EXPECT_EQ(list()->frame().size.height > 80, !c.keys.isEmpty()) << c.name;
    }
    saveShot("nothing");
}

TEST_F(InspectorTest, TheBackgroundMessageNamesWhyNoFieldShows)
{
    select({});
    EXPECT_EQ(list()->backgroundMessage(), "Nothing is selected.");
    select({walls().front(), sofa(fw::Point(500, 300))});
    EXPECT_EQ(list()->backgroundMessage(), "The selected objects have no properties in common.");
    // One object with no field of its own reads as a neutral message, not as a fault.
    auto bare = fw::make<fw::Array>();
    bare->addObject(fw::Value(fw::make<fw::Object>()));
    // Goes straight to the list, past the document's selection, because a plain object is not part
    // of the plan. Nothing triggers an update this way, hence the explicit rebuild.
    list()->setSelection(bare.get());
    list()->rebuildFieldEditors(nullptr);
    EXPECT_TRUE(shownKeys().isEmpty());
    EXPECT_EQ(list()->backgroundMessage(), "The selected object has no properties to edit here.");
}

TEST_F(InspectorTest, ASliderDragIsOneUndoStepNamedAfterTheProperty)
{
    Wall* wall = walls().front();
    const float before = wall->lineWidth();
    select({wall});
    auto* editor = dynamic_cast<FieExactSlider*>(editorFor("lineWidth"));
    ASSERT_TRUE(editor);
    // Drops the steps that building the document and selecting may have left, so that the counts
    // below speak of the drag alone.
    undoOf(doc.get())->removeAllActions();
    const int rebuilds = list()->rebuildCount();
    // The whole drag runs under the press's accessor, so the update graph runs once, at the release.
    editor->slider()->userPressed();
    // The first of three moves, by 2, 5 and 9 from the starting value. The last one decides the
    // result, and the two before it must leave no steps of their own.
    editor->slider()->userMovedTo(before + 2.0, false);
    ASSERT_TRUE(GetCurrentAccessor());
    EXPECT_EQ(GetCurrentAccessor()->reason, AccessorReason::MouseDown);
    editor->slider()->userMovedTo(before + 5.0, false);
    editor->slider()->userMovedTo(before + 9.0, false);
    editor->slider()->userReleased();
    // The accessor opened by the press ends with the release. Were it still open, the update and
    // the undo step would not be complete when they are checked next.
    EXPECT_EQ(GetCurrentAccessor(), nullptr);
    EXPECT_FLOAT_EQ(wall->lineWidth(), before + 9.0f);
    EXPECT_EQ(undoOf(doc.get())->undoCount(), 1);
    EXPECT_EQ(undoOf(doc.get())->undoActionName(), "Change Thickness");
    EXPECT_EQ(list()->rebuildCount(), rebuilds) << "a drag keeps its editors";
    // The text field holds display units and the wall its own. A field value times the scale gives
    // the stored value: with a scale of 2.5, for instance, 8 in the field would stand for 20 in
    // the wall.
    EXPECT_EQ(editor->alertTextField()->floatValue() * Metrics::shared()->textFieldScale(), wall->lineWidth());
    saveShot("wall");

    // A press and release without a move stores nothing and leaves no step.
    dragSlider(editor->slider(), {});
    EXPECT_EQ(undoOf(doc.get())->undoCount(), 1);
    menu->customUndo();
    EXPECT_FLOAT_EQ(wall->lineWidth(), before);
    // Looked up again by its key, because the undo may rebuild the list and the pointer from
    // before would then belong to an editor that is gone.
    auto* shown = dynamic_cast<FieExactSlider*>(editorFor("lineWidth"));
    ASSERT_TRUE(shown);
    EXPECT_FLOAT_EQ(float(shown->slider()->doubleValue()), before) << "the slider follows the undo";
}

TEST_F(InspectorTest, UndoOfAnInspectorEditGivesTheDocumentBackByteForByte)
{
    Wall* wall = walls().front();
    select({wall});
    auto* editor = dynamic_cast<FieExactSlider*>(editorFor("lineWidth"));
    ASSERT_TRUE(editor);
    // Taken after the selection, so that the comparison at the end covers the edit and its undo
    // and nothing the selection may have changed.
    const QByteArray saved = doc->dataOfType(MyDocument::DocumentType);
    ASSERT_FALSE(saved.isEmpty());
    dragSlider(editor->slider(), {40, 55});
    // Proves that the saved bytes depend on the thickness at all. Without this, equal bytes after
    // the undo would say nothing.
    EXPECT_NE(doc->dataOfType(MyDocument::DocumentType), saved);
    menu->customUndo();
    EXPECT_EQ(doc->dataOfType(MyDocument::DocumentType), saved);
}

TEST_F(InspectorTest, EachObjectIsClippedByItsOwnLimits)
{
    Wall* first = walls()[0];
    Wall* second = walls()[1];
    // A limit of the object's own, stored among its properties under "max" followed by the
    // property's key as it stands, without a capital. It is set before the selection, so the
    // editor is built with it in place.
    second->properties()->setObject(50.0f, "maxlineWidth");
    select({first, second});
    auto* editor = dynamic_cast<FieExactSlider*>(editorFor("lineWidth"));
    ASSERT_TRUE(editor);
    // One value goes to both walls and each clips it for itself: 80 stays 80 in the first and
    // becomes 50 in the second. Clipping once for the whole selection would give both walls the
    // same value.
    editor->performEdit(FieEditKind::Slider, fw::Value(80.0f));
    EXPECT_FLOAT_EQ(first->lineWidth(), 80);
    EXPECT_FLOAT_EQ(second->lineWidth(), 50);
    editor->performEdit(FieEditKind::Slider, fw::Value(1.0f));
    EXPECT_FLOAT_EQ(first->lineWidth(), 4) << "below the minimum stores the minimum";
}

TEST_F(InspectorTest, TheRotationSliderWrapsIntoOneTurn)
{
    // A wall keeps what it is given under "rotation": what it holds is the editor's own wrap.
    Wall* wall = walls().front();
    // The list shows no rotation for a wall, as the first test's table has it, so the editor is
    // made by hand from its abbreviation.
    FieInitContext context;
    context.key = "rotation";
    context.editorClass = FieClassDefinition::instantiateFieEditorClass("ExactRotationSlider");
    context.view = list();
    context.item = wall;
    context.uiProperties = fw::Dictionary::create({{"editorClass", QString("ExactRotationSlider")}});
    fw::Ref<FieBase> editor = FieClassDefinition::instantiateFieEditor(FieBase::getDesiredFrame(context), context);
    ASSERT_TRUE(editor);
    // The result lies from 0 up to but not including 360. 725 loses two full turns and leaves 5,
    // -30 gains one and becomes 330, 360 itself becomes 0, and 90 is left alone.
    for (const auto& [typed, stored] : std::vector<std::pair<float, float>>{{725, 5}, {-30, 330}, {360, 0}, {90, 90}}) {
        // The path starts at the wall and leads into its properties, so the next line reads back
        // the same entry through the dictionary.
        editor->mssClipAndSetValue(fw::Value(typed), "properties.rotation", wall);
        EXPECT_FLOAT_EQ(wall->properties()->objectForKey("rotation").toFloat(), stored) << typed;
    }
    editor->doUnbindControls();
}

TEST_F(InspectorTest, AUnitChangeRebuildsTheListOnce)
{
    select({walls().front()});
    const int before = list()->rebuildCount();
    fw::UserDefaults& defaults = fw::UserDefaults::standardUserDefaults();
    const qint64 unit = defaults.integerForKey(Metrics::MetricsIndexKey);
    // Picks an index that surely differs from the current one: 1 becomes 0, and anything else
    // becomes 1. Storing the same value again would be no change to react to.
    defaults.setInteger(unit == 1 ? 0 : 1, Metrics::MetricsIndexKey);
    // Read right after the store, without a turn of the run loop, so the list has to rebuild
    // during setInteger. One more than before also rules out a second rebuild for the same change.
    EXPECT_EQ(list()->rebuildCount(), before + 1);
    // Fetched only now, as the rebuild has replaced the editors that stood in the list before.
    auto* editor = dynamic_cast<FieExactSlider*>(editorFor("lineWidth"));
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->metricsField()->stringValue(), Metrics::shared()->textFieldAbbreviation());
    // The defaults are shared beyond this test, so the unit found at the start is put back.
    defaults.setInteger(unit, Metrics::MetricsIndexKey);
}

TEST_F(InspectorTest, TheRoomsToggleHidesItsCeilingAsOneStep)
{
    Ceiling* r = room();
    ASSERT_TRUE(r);
    // What the room offers while its ceiling stands alone in its group.
    r->setUIPropertiesForKey("ceilingPartIsVisibleInScene");
    // The new entry has to be sorted in before the room is selected, since the list builds its
    // editors from what the object describes at that time.
    Selectable::resortUIProperties(r);
    select({r});
    auto* toggle = dynamic_cast<FieCeilingOrFloorToggleButton*>(editorFor("ceilingPartIsVisibleInScene"));
    ASSERT_TRUE(toggle);
    // The state is read from the room, not assumed, and the expectations below are derived from
    // it, so the test holds whichever way a new room starts.
    const bool shown = r->valueForKeyPath("properties.ceilingPartIsVisibleInScene").toDouble() != 0;
    // The title names what a click will do, not what is the case: a visible ceiling offers "Hide".
    EXPECT_EQ(toggle->button()->title(), shown ? "Hide Ceiling in 3D" : "Show Ceiling in 3D");
    undoOf(doc.get())->removeAllActions();
    // The button's own action reaches the editor.
    EXPECT_TRUE(toggle->button()->sendAction(toggle->button()->action(), toggle->button()->target()));
    EXPECT_EQ(r->valueForKeyPath("properties.ceilingPartIsVisibleInScene").toDouble() != 0, !shown);
    // The same editor is asked again, so the title has to change in place after the click.
    EXPECT_EQ(toggle->button()->title(), shown ? "Show Ceiling in 3D" : "Hide Ceiling in 3D");
    EXPECT_EQ(undoOf(doc.get())->undoCount(), 1);
    EXPECT_EQ(toggle->titleText(), nullptr) << "the placeholder title is no title line";
    saveShot("room");
}

TEST_F(InspectorTest, ThePreviewShowsWhileSomethingOtherThanTheCameraIsSelected)
{
    InspectorPanel* panel = inspector()->panel();
    ASSERT_TRUE(inspector()->glView());
    // Starts from an empty selection, so that the checks further down see the preview appear and
    // not merely stand there.
    select({});
    EXPECT_FALSE(inspector()->inspectorIsVisible());
    EXPECT_TRUE(panel->glViewContainer()->isHidden());
    // Hiding the preview is not enough: the list must also take over its height, or an empty band
    // would remain.
    EXPECT_EQ(panel->scrollView()->frame().size.height, panel->bounds().size.height) << "the list takes the pane";
    select({walls().front()});
    EXPECT_TRUE(inspector()->inspectorIsVisible());
    EXPECT_FALSE(panel->glViewContainer()->isHidden());
    // The preview has a selection of its own, which must follow the one in the plan.
    EXPECT_EQ(inspector()->scene()->selectedItems().count(), 1);
    EXPECT_LT(panel->scrollView()->frame().size.height, panel->bounds().size.height);
}

TEST(InspectorPanelLayout, ThePreviewIsSquareUntilItWouldTakeHalfThePane)
{
    // A panel 200 wide and 1000 high has room for a square of 200, at the high end of y, with 800
    // left for the list. At 300 by 400 a square would need more than half, so the height stops at
    // 200. A width of 301.4 is cut to 301, and half of 500 gives 250. In each row the two heights
    // add up to the panel's.
    const struct {
        fw::Size panel;
        fw::Rect gl, list;
    } cases[] = {
        {{200, 1000}, {0, 800, 200, 200}, {0, 0, 200, 800}},
        {{300, 400}, {0, 200, 300, 200}, {0, 0, 300, 200}},
        {{301.4, 500}, {0, 250, 301, 250}, {0, 0, 301, 250}},
    };
    // Both frames are worked out from the size alone, which is why this test needs no document and
    // no window.
    for (const auto& c : cases) {
        EXPECT_EQ(InspectorPanel::glAreaFrame(c.panel), c.gl) << c.panel.width << " x " << c.panel.height;
        EXPECT_EQ(InspectorPanel::scrollAreaFrame(c.panel), c.list) << c.panel.width << " x " << c.panel.height;
    }
}

TEST_F(InspectorTest, TheFurnitureShowsItsSizeInTheDisplayUnit)
{
    Furniture* couch = sofa(fw::Point(500, 300));
    select({couch});
    auto* width = dynamic_cast<FieExactSlider*>(editorFor("virtualWidthForWidthSlider"));
    ASSERT_TRUE(width);
    // The field shows display units and has to be scaled back, while the slider on the next line
    // works in the stored unit and reads 200 directly.
    EXPECT_FLOAT_EQ(width->alertTextField()->floatValue() * Metrics::shared()->textFieldScale(), 200);
    EXPECT_FLOAT_EQ(float(width->slider()->doubleValue()), 200);
    // The range has to reach beyond the value on both sides, or the knob would sit at an end and
    // could be dragged one way only.
    EXPECT_LT(width->slider()->minValue(), 200);
    EXPECT_GT(width->slider()->maxValue(), 200);
    saveShot("sofa");
}

TEST_F(InspectorTest, AValueStillBeingTypedIntoASliderFieldIsKeptWhenTheDocumentIsSavedOrClosed)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const float scale = Metrics::shared()->textFieldScale();
    // The order matters: the first round leaves the document saved, so in the second it is the
    // typed value that raises the question about unsaved changes.
    for (const char* ending : {"saved", "closed"}) {
        Wall* wall = walls().front();
        select({wall});
        auto* editor = dynamic_cast<FieExactSlider*>(editorFor("lineWidth"));
        ASSERT_TRUE(editor);
        // Measured from the current thickness, because the first round has already added 7 to the
        // same wall. Either round thus types a real change.
        const float typed = wall->lineWidth() + 7;
        AlertTextField* field = editor->alertTextField();
        window->makeFirstResponder(field);
        // Typed and not yet confirmed: no Return, the focus still in the field.
        field->userTyped(QString::number(typed / scale));
        // Makes sure an edit is pending. Had the field taken the value at once, both endings would
        // pass without being tested.
        ASSERT_TRUE(field->isEditing());
        MyDocumentController controller;
        if (QString(ending) == "saved") {
            QString error;
            ASSERT_TRUE(controller.saveDocumentToPath(doc.get(), folder.filePath("Typed"), &error)) << error.toStdString();
            EXPECT_FLOAT_EQ(wall->lineWidth(), typed) << ending;
            EXPECT_FALSE(doc->isDocumentEdited()) << "the file has what the field showed";
        } else {
            // The question about unsaved changes comes up for the typed value; Cancel keeps the window.
            int questions = 0;
            controller.setAlertShownHandler([&](fw::Alert* alert, MyDocument*) {
                ++questions;
                alert->buttons().at(1)->performClick(nullptr);
            });
            // Starts as true, so the check below fails if the callback never runs as well as when
            // it reports a closed window.
            bool closed = true;
            controller.closeDocumentAskingToSave(doc.get(), [&](bool c) { closed = c; });
            // The question must come after the typed value has gone into the wall. A check for
            // changes made earlier would find the document as saved and close it without asking.
            EXPECT_EQ(questions, 1) << ending;
            EXPECT_FALSE(closed) << ending;
            EXPECT_FLOAT_EQ(wall->lineWidth(), typed) << ending;
        }
        EXPECT_FALSE(field->isEditing()) << ending;
    }
}

TEST_F(InspectorTest, AValueStillBeingTypedIsEndedAsOneStepWhenASheetOpensOnTheWindow)
{
    const float scale = Metrics::shared()->textFieldScale();
    fw::UndoManager* undo = undoOf(doc.get());
    const fw::Ref<fw::Alert> alert = fw::Alert::alert();
    alert->setMessageText("Sure?");
    alert->addButtonWithTitle("OK");
    // Two ways in which a sheet comes up, by an alert and by a plain window. Both must end the
    // typing, so the rule cannot live in the alert alone.
    const struct {
        const char* name;
        std::function<void()> open, close;
    } sheets[] = {
        {"an alert", [&] { alert->beginSheetModalForWindow(window, [](int) {}); },
         [&] { alert->buttons().at(0)->performClick(nullptr); }},
        {"a panel",
         [&] { window->beginSheet(fw::Window::create(fw::Rect(0, 0, 300, 200), fw::WindowStyleTitled).get(), nullptr); },
         [&] { window->endSheet(window->attachedSheet()); }},
    };
    for (const auto& sheet : sheets) {
        Wall* wall = walls().front();
        select({wall});
        auto* editor = dynamic_cast<FieExactSlider*>(editorFor("lineWidth"));
        ASSERT_TRUE(editor);
        // Each round begins without steps and with an unedited document, as the round before
        // leaves one step and a changed wall. Only then do a count of 1 and the edited mark speak
        // of this round's value.
        undo->removeAllActions();
        doc->updateChangeCount(MyDocument::ChangeCleared);
        const float typed = wall->lineWidth() + 5;
        AlertTextField* field = editor->alertTextField();
        window->makeKeyAndOrderFront(nullptr);
        window->makeFirstResponder(field);
        field->userTyped(QString::number(typed / scale));
        ASSERT_TRUE(field->isEditing());
        // No Return and no change of focus comes from the test: opening the sheet alone has to end
        // the editing and store the value.
        sheet.open();
        ASSERT_TRUE(window->attachedSheet()) << sheet.name;
        EXPECT_FALSE(field->isEditing()) << sheet.name;
        EXPECT_FLOAT_EQ(wall->lineWidth(), typed) << sheet.name;
        // Its own step, closed before anything the sheet does.
        EXPECT_EQ(undo->undoCount(), 1) << sheet.name;
        EXPECT_EQ(undo->undoActionName(), "Change Thickness") << sheet.name;
        EXPECT_TRUE(doc->isDocumentEdited()) << sheet.name;
        // The sheet has to be gone before the next round, which attaches its own to the same
        // window.
        sheet.close();
        EXPECT_FALSE(window->attachedSheet()) << sheet.name;
    }
}

TEST_F(InspectorTest, AValueTypedOverSeveralKeystrokesIsOneUndoStepNamedAfterTheProperty)
{
    Wall* wall = walls().front();
    const float before = wall->lineWidth();
    select({wall});
    auto* editor = dynamic_cast<FieExactSlider*>(editorFor("lineWidth"));
    ASSERT_TRUE(editor);
    fw::UndoManager* undo = undoOf(doc.get());
    undo->removeAllActions();
    doc->updateChangeCount(MyDocument::ChangeCleared);
    const float scale = Metrics::shared()->textFieldScale();
    // The value as the user would see it, in display units. Its text is then cut into growing
    // beginnings: "12.5" would arrive as "1", "12", "12." and "12.5".
    const QString typed = QString::number((before + 6) / scale);
    AlertTextField* field = editor->alertTextField();
    window->makeFirstResponder(field);
    // Each keystroke is an event of its own, and the value arrives with Return.
    for (qsizetype n = 1; n <= typed.size(); ++n) {
        field->userTyped(typed.left(n));
        // Closes the undo group as the end of an event would. A field that stored at every
        // keystroke would thereby leave several steps, which the count below would show.
        undo->endEventGroup();
    }
    EXPECT_FLOAT_EQ(wall->lineWidth(), before) << "nothing arrives before Return";
    // Stands for Return. It has to report success, as a refused value would leave the field in
    // editing and the wall unchanged.
    ASSERT_TRUE(field->endEditing());
    // Closes the group that the stored value was recorded in, so that the step is complete before
    // it is counted and undone.
    undo->endEventGroup();
    EXPECT_FLOAT_EQ(wall->lineWidth(), before + 6);
    EXPECT_EQ(undo->undoCount(), 1);
    EXPECT_EQ(undo->undoActionName(), "Change Thickness");
    EXPECT_TRUE(doc->isDocumentEdited());
    menu->customUndo();
    EXPECT_FLOAT_EQ(wall->lineWidth(), before);
}

TEST_F(InspectorTest, TheProportionsTitleBesideTheRotationFitsItsNarrowLine)
{
    Furniture* couch = sofa(fw::Point(500, 300));
    ASSERT_TRUE(couch);
    select({couch});
    // The list holds one entry for both halves, under the key "rotation". The proportions side has
    // no entry of its own and is reached through the pair.
    auto* pair = dynamic_cast<FiePair*>(editorFor("rotation"));
    ASSERT_TRUE(pair && pair->rightField() && pair->leftField());
    for (FieBase* side : {pair->leftField(), pair->rightField()}) {
        fw::TextField* title = side->titleText();
        ASSERT_TRUE(title);
        SCOPED_TRACE(title->stringValue().toStdString());
        // The width the text needs against the width it has: a title even slightly wider than its
        // frame would be cut off.
        EXPECT_LE(title->fittingWidth(), title->frame().size.width);
    }
    EXPECT_EQ(pair->rightField()->titleText()->stringValue(), "Proportions");
    // The left side, which has the room, keeps the title size.
    EXPECT_DOUBLE_EQ(pair->leftField()->titleText()->fontSize(), 11);
}

TEST_F(InspectorTest, TheDoorsHingeSegmentsShowTheirWholeLabels)
{
    Wall* wall = walls().front();
    // The door goes to the middle of the wall, the mean of its two end nodes, so it stays clear of
    // the corners whatever the wall's position.
    const fw::Point o = wall->originNodeOrigin(), d = wall->destinationNodeOrigin();
    fw::Object* door = nullptr;
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        door = FloorItemFactory::createDoor(fw::Point((o.x + d.x) / 2, (o.y + d.y) / 2), true,
                                            QString("Models:Doors2/Config/C_Door_Simple_1.xml"), wall, a);
    }
    ASSERT_TRUE(door);
    // Selected after the scope above has closed its accessor, so the new door is fully part of the
    // plan before the inspector looks at it.
    select({door});
    auto* hinges = dynamic_cast<FieEnumSegments*>(editorFor("hinge"));
    ASSERT_TRUE(hinges && hinges->button());
    fw::SegmentedControl* control = hinges->button();
    ASSERT_EQ(control->segmentCount(), 2);
    // Looks at the real Qt buttons under the control, as their geometry decides what can be read
    // on screen.
    const QList<QToolButton*> buttons = control->controlWidget()->findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), 2);
    saveShot("door");
    // QRect::right() is the last column inside, x plus width minus 1. In a control 120 wide, a
    // button that ends flush with the edge has 119 there, hence the minus 1 in the comparison.
    for (QToolButton* b : buttons) {
        SCOPED_TRACE(b->text().toStdString());
        // Inside the control and wide enough for what it says.
        EXPECT_LE(b->geometry().right(), control->controlWidget()->width() - 1);
        // The label's own text width plus 8 for the space around it. At less than that the label
        // could not be shown whole.
        EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()) + 8);
    }
}

TEST_F(InspectorTest, APreviewOpenedAndClosedLeavesNoRedrawLinkBehind)
{
    ASSERT_TRUE(inspector()->scene());
    const size_t first = InspectorController::previewViewLinkCount();
    EXPECT_GE(first, 1u) << "the window's own inspector has its link";
    // Panes made and dropped as a change of the window's layout makes and drops them. (The scenes
    // of earlier documents may still be going while the main thread turns: hence at most.)
    for (int round = 0; round < 8; ++round) {
        AccessorDoc accessor(doc.get(), AccessorReason::AdHocRead, false);
        // Counted anew in each round, as scenes from earlier documents may go while the run loop
        // turns. The test does not turn it between here and the check for one more, so there the
        // count can be exact.
        const size_t before = InspectorController::previewViewLinkCount();
        fw::Ref<InspectorController> pane = fw::make<InspectorController>();
        pane->initWithDocument(doc.get(), doc.get());
        pane->documentDidLoad(accessor, fw::Rect(0, 0, 240, 600));
        ASSERT_TRUE(pane->scene()) << "round " << round;
        // Taken while the pane still owns the scene. Being weak, it does not keep the scene alive
        // and can tell later that it is gone.
        const fw::WeakRef<InspectorScene> scene(pane->scene());
        EXPECT_EQ(InspectorController::previewViewLinkCount(), before + 1) << "round " << round;
        // Closing comes before the last reference is dropped, in the order a document's window
        // follows. The scene may outlive the pane for a moment, so its end is waited for below,
        // for 5 seconds at most.
        pane->documentWillClose(accessor);
        pane = nullptr;
        // The redraw requests its graph queued for the main thread hold the scene until they ran.
        fw::RunLoop::main().runFor(5, [&] { return scene.expired(); });
        ASSERT_TRUE(scene.expired()) << "round " << round << ": the closed pane's scene is gone";
        EXPECT_LE(InspectorController::previewViewLinkCount(), before) << "round " << round << ": its link went with it";
    }
    // After eight rounds, one link left behind by each would put the count at 8 above the first.
    // It must not have grown at all.
    EXPECT_LE(InspectorController::previewViewLinkCount(), first);
}
