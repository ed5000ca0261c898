// The building properties and brick panels: edits on a copy, written to the building as one undo
// step on OK or Apply, none on Cancel.
#include "MaterialPanelFixture.h"

#include "Classes/Inspector/FieExactSlider.h"
#include "Classes/Materials/MaterialStrings.h"

#include "Classes/Base/ObjectExt.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

namespace {
// The helpers read the building itself and not the panel's copy, so a test can tell an edit still
// waiting in the panel from one already written. Choices are made through the pop-up's menu
// entries, as a user makes them.
struct BuildingPanelTest : MaterialPanelTest {
    Building* building() { return doc->building(); }
    float width() { return float(building()->valueForKeyPath("properties.defaultWallWidth").toDouble()); }
    QString buildingValue(const char* key) { return building()->valueForKeyPath(QString("properties.") + key).toString(); }
    // The user's choice of a material in the panel's pop-up of the key.
    void choose(const QString& key, MConfig* config)
    {
        // The pop-up is looked up at each call, so the helper works for whichever panel is open. A
        // failed assertion leaves only this helper, and the calling test goes on.
        auto* popup = dynamic_cast<FieMatPopupHierarchical*>(editorIn(buildingPanel()->inspectorView(), key));
        ASSERT_TRUE(popup) << key.toStdString();
        fw::MenuItem* item = configItem(popup->button()->menu(), config);
        ASSERT_TRUE(item);
        ASSERT_TRUE(item->performAction());
    }
};
}  // namespace

TEST_F(BuildingPanelTest, TheMenuOpensItWithTheWidthAndTheFourMaterials)
{
    // Earlier log lines are dropped so that the checks at the end speak only of what opening the
    // panel wrote.
    quiet.clear();
    fw::MenuItem* item = menu->itemForAction("showBuildingProperties:");
    ASSERT_TRUE(item);
    EXPECT_TRUE(menu->validateUserInterfaceItem(item));
    ASSERT_TRUE(item->performAction());
    ASSERT_TRUE(buildingPanel());
    EXPECT_EQ(window->attachedSheet(), buildingPanel()->window());
    // The whole list is compared in order, so a key that is added, missing or moved in the panel
    // fails here. The summary comes first, then the width, then the four materials.
    EXPECT_EQ(keysIn(buildingPanel()->inspectorView()),
              QStringList({"buildingInfo", "defaultWallWidth", "mconfig_id_brickTexture", "mconfig_id_defaultWallTexture",
                           "mconfig_id_defaultCeilingTextureRefForFloor", "mconfig_id_defaultCeilingTextureRefForCeiling"}));
    saveShot(buildingPanel()->window(), "building_properties");
    for (const char* line : {"showBuildingPropertiesPanel", "editorTitleForPropertyKey", "materialConfig"})
        EXPECT_FALSE(quiet.contains(line)) << line;
}

TEST_F(BuildingPanelTest, OKWritesTheEditsAsOneStepAndUndoRestoresTheBuilding)
{
    const float before = width();
    const QString brickBefore = buildingValue("mconfig_id_brickTexture");
    // The new material has to differ from the building's present one. With the same one, the
    // checks before OK and after undo could not tell a written value from an untouched one.
    MConfig* other = someConfig(brickBefore);
    ASSERT_TRUE(other);
    // The document's steps are counted before the panel opens, so the edits made and undone inside
    // it are covered by the later comparison with steps + 1.
    const int steps = documentSteps();
    MaterialEditorSupport::showBuildingPropertiesPanel(doc.get());
    ASSERT_TRUE(buildingPanel());
    auto* slider = dynamic_cast<FieExactSlider*>(editorIn(buildingPanel()->inspectorView(), "defaultWallWidth"));
    ASSERT_TRUE(slider);
    slider->performEdit(FieEditKind::Control, fw::Value(30.0f));
    // Without this the width and the material could fall into one group, and the single undo below
    // would take back both instead of the material alone.
    facade()->currentUndoManager()->endEventGroup();  // one user event after the other
    choose("mconfig_id_brickTexture", other);
    // The stub holds the edits; the building waits for OK.
    EXPECT_EQ(width(), before);
    EXPECT_EQ(buildingValue("mconfig_id_brickTexture"), brickBefore);
    EXPECT_TRUE(buildingPanel()->applyButtonIsEnabled());
    // Undone inside the panel, one edit at a time.
    facade()->currentUndoManager()->endEventGroup();
    facade()->currentUndoManager()->undo();
    // The last edit is gone from the copy and the one before it is still there: the width stays 30
    // while the material is the building's again.
    EXPECT_FLOAT_EQ(buildingPanel()->editingStub()->valueForKeyPath("properties.defaultWallWidth").toFloat(), 30.0f);
    EXPECT_EQ(buildingPanel()->editingStub()->valueForKeyPath("properties.mconfig_id_brickTexture").toString(), brickBefore);
    // The undone material is chosen once more, so that OK has two changed values to write in its
    // single step.
    choose("mconfig_id_brickTexture", other);
    buildingPanel()->doEndSheetConfirm(nullptr);
    EXPECT_EQ(buildingPanel(), nullptr);
    EXPECT_EQ(width(), 30.0f);
    EXPECT_EQ(buildingValue("mconfig_id_brickTexture"), other->configID());
    EXPECT_EQ(documentSteps(), steps + 1);
    EXPECT_EQ(undoTitle(), "Undo Change Building Properties");
    // This is the document's own undo, used after the panel has closed. One call must bring back
    // both the width and the material, which shows that they were written together.
    doc->undoManager()->undo();
    EXPECT_EQ(width(), before);
    EXPECT_EQ(buildingValue("mconfig_id_brickTexture"), brickBefore);
    doc->undoManager()->redo();
    EXPECT_EQ(width(), 30.0f);
}

TEST_F(BuildingPanelTest, CancelAndAnUneditedOKLeaveNoStep)
{
    const int steps = documentSteps();
    const float before = width();
    // The first pass edits the width and cancels, the second confirms without an edit. Both must
    // close the panel and leave the building, the document's steps and the undo level as they
    // were.
    for (bool cancel : {true, false}) {
        MaterialEditorSupport::showBuildingPropertiesPanel(doc.get());
        ASSERT_TRUE(buildingPanel());
        if (cancel) {
            editorIn(buildingPanel()->inspectorView(), "defaultWallWidth")->performEdit(FieEditKind::Control, fw::Value(44.0f));
            buildingPanel()->doEndSheetCancel(nullptr);
        } else {
            buildingPanel()->doEndSheetConfirm(nullptr);
        }
        EXPECT_EQ(buildingPanel(), nullptr);
        EXPECT_EQ(width(), before);
        EXPECT_EQ(documentSteps(), steps);
        EXPECT_EQ(facade()->undoLevel(), 0);
    }
}

TEST_F(BuildingPanelTest, ApplyCommitsAStepAndTheNextOneUndoesOnlyWhatFollowed)
{
    const float before = width();
    MaterialEditorSupport::showBuildingPropertiesPanel(doc.get());
    // The editor is fetched once and used again after Apply, so this also relies on Apply keeping
    // the panel's fields in place.
    FieBase* slider = editorIn(buildingPanel()->inspectorView(), "defaultWallWidth");
    slider->performEdit(FieEditKind::Control, fw::Value(25.0f));
    buildingPanel()->doApply(nullptr);
    EXPECT_EQ(width(), 25.0f);
    // Closing the event here keeps the step written by Apply apart from the one OK writes later.
    // In one group, the first undo would go past 25 straight to the original width.
    doc->undoManager()->endEventGroup();
    EXPECT_NE(buildingPanel(), nullptr) << "Apply keeps the panel open";
    slider->performEdit(FieEditKind::Control, fw::Value(35.0f));
    buildingPanel()->doEndSheetConfirm(nullptr);
    EXPECT_EQ(width(), 35.0f);
    // The steps come back in reverse: from 35 to the applied 25, then from 25 to the width before
    // the panel was opened.
    doc->undoManager()->undo();
    EXPECT_EQ(width(), 25.0f);
    doc->undoManager()->undo();
    EXPECT_EQ(width(), before);
}

TEST_F(BuildingPanelTest, TheWallsBrickButtonOpensThePanelOfTheExteriorMaterialAlone)
{
    Wall* wall = nullptr;
    // The search does not stop at the first match, so the last wall that is not virtual is used.
    // Any such wall would do, since the material belongs to the building.
    for (const fw::Value& v : *floor->floorInternals().walls)
        if (auto* w = v.as<Wall>(); w && !w->isVirtualWall())
            wall = w;
    ASSERT_TRUE(wall);
    wall->showBrickMaterialPanel(nullptr);
    ASSERT_TRUE(buildingPanel());
    EXPECT_EQ(buildingPanel()->kind(), BuildingPropertiesController::Kind::Brick);
    // The same panel class shows just one key here, although the value still goes to the building
    // and the undo step has a title of its own.
    EXPECT_EQ(keysIn(buildingPanel()->inspectorView()), QStringList({"mconfig_id_brickTexture"}));
    MConfig* other = someConfig(buildingValue("mconfig_id_brickTexture"));
    choose("mconfig_id_brickTexture", other);
    buildingPanel()->doEndSheetConfirm(nullptr);
    EXPECT_EQ(buildingValue("mconfig_id_brickTexture"), other->configID());
    EXPECT_EQ(undoTitle(), "Undo Change Exterior Material");
}

TEST(BuildingPanelStubs, TheBrickStubIgnoresTheSettersTheBuildingStubStoresThem)
{
    for (bool brick : {false, true}) {
        // The two branches give references of different types, so the brick stub is first
        // converted to the base type. Calls through the base then show which setters the brick
        // stub overrides.
        fw::Ref<EditingBuildingStub> stub = brick ? fw::Ref<EditingBuildingStub>(fw::make<EditingBrickMaterialStub>())
                                                  : fw::make<EditingBuildingStub>();
        // The stub is set up without a building or a controller, so whatever it holds afterwards
        // comes from the setters called below.
        stub->initWithBuilding_controller(nullptr, nullptr, nullptr, {"mconfig_id_brickTexture"});
        // The value is stored under the key and its limits beside it, with "min" or "max" put
        // before the key: 200 goes to "maxdefaultWallWidth", and the limit 1 of "x" on the next
        // line to "minx".
        stub->setFloatPropertyForKey("defaultWallWidth", 22, 4, 200);
        stub->setVirtualFloatPropertyForKey("x", 1, 2);
        stub->setStringPropertyForKey("name", "Barn");
        EXPECT_EQ(stub->properties()->containsKey("defaultWallWidth"), !brick);
        EXPECT_EQ(stub->properties()->containsKey("maxdefaultWallWidth"), !brick);
        EXPECT_EQ(stub->properties()->containsKey("minx"), !brick);
        // A key that was never stored reads as an empty string, which is what the brick stub must
        // give for the name.
        EXPECT_EQ(stub->properties()->objectForKey("name").toString(), brick ? QString() : QString("Barn"));
    }
}

TEST(BuildingPanelStubs, EditorTitlesOfTheKeys)
{
    fw::LogCapture log;
    const struct {
        const char* key;
        const char* title;
    } cases[] = {
        {"defaultWallWidth", "Default wall thickness"},
        {"mconfig_id_brickTexture", "Exterior wall material"},
        {"mconfig_id_defaultCeilingTextureRefForCeiling", "Default ceiling material"},
        {"roofPitch", ""},
    };
    // A key without a title gives an empty one and is named in the log. The last row is that case,
    // and the check after the loop looks for its line.
    for (const auto& c : cases)
        EXPECT_EQ(EditingBuildingStub::editorTitleForPropertyKey(c.key), c.title) << c.key;
    EXPECT_TRUE(log.contains("unknown key : roofPitch"));
}

TEST_F(BuildingPanelTest, TheMaterialPopupMarksTheChosenMaterialAndItsCategory)
{
    MaterialEditorSupport::showBuildingPropertiesPanel(doc.get());
    auto* popup = dynamic_cast<FieMatPopupHierarchical*>(editorIn(buildingPanel()->inspectorView(), "mconfig_id_defaultWallTexture"));
    ASSERT_TRUE(popup);
    MConfig* chosen = someConfig();
    // The loop below stores the material by its ref as well as by its id, so one without a ref
    // could not be used here.
    ASSERT_TRUE(chosen && chosen->hasRef());
    const QString category = MaterialStrings::categoryName(chosen->categories().front());
    fw::Object* stub = buildingPanel()->editingStub();
    // By id and by ref alike.
    for (const QString& value : {chosen->configID(), chosen->ref()}) {
        // Only the panel's copy is written, and the pop-up has to follow it without being told.
        // The list compared next has exactly two marks, so a mark left on another entry would
        // fail.
        ObjectExt::bcPutString(stub, value, "properties.mconfig_id_defaultWallTexture");
        EXPECT_EQ(marks(popup->button()->menu()), QStringList({category + "~", chosen->displayName() + "+"}))
            << value.toStdString();
        EXPECT_EQ(popup->button()->currentTitle(), chosen->displayName());
    }
    // The pop-up's own action stores the chosen entry's id, never the sender.
    ObjectExt::bcPutString(stub, "", "properties.mconfig_id_defaultWallTexture");
    // The value was emptied just before, so the id found afterwards can only come from this call.
    // It is the id that is stored, although the loop above last wrote the ref.
    popup->buttonChanged(configItem(popup->button()->menu(), chosen));
    EXPECT_EQ(stub->valueForKeyPath("properties.mconfig_id_defaultWallTexture").toString(), chosen->configID());
    // The menu's first entry is passed in the same way and must leave the stored id as it is.
    popup->buttonChanged(popup->button()->menu()->itemAtIndex(0));
    EXPECT_EQ(stub->valueForKeyPath("properties.mconfig_id_defaultWallTexture").toString(), chosen->configID());
}


TEST_F(BuildingPanelTest, AThicknessStillBeingTypedReachesTheBuildingOnOK)
{
    MaterialEditorSupport::showBuildingPropertiesPanel(doc.get());
    auto* slider = dynamic_cast<FieExactSlider*>(editorIn(buildingPanel()->inspectorView(), "defaultWallWidth"));
    ASSERT_TRUE(slider && slider->alertTextField());
    // The keys are sent to the Qt widget beneath the text field, so the text arrives as real
    // typing and not as a value set from code.
    auto* line = qobject_cast<QLineEdit*>(slider->alertTextField()->controlWidget());
    ASSERT_TRUE(line);
    fw::Window* sheet = buildingPanel()->window();
    sheet->makeKeyAndOrderFront(nullptr);
    line->setFocus();
    // All the old text is selected so that the typed text replaces it instead of being added to
    // it.
    line->selectAll();
    QTest::keyClicks(line, "0.3");
    // OK takes the typing that has not ended yet.
    buildingPanel()->doEndSheetConfirm(nullptr);
    EXPECT_EQ(buildingPanel(), nullptr);
    // The field shows hundredths of the stored width, so the typed 0.3 reaches the building as 30.
    // Nothing in the test ended the typing, so confirming the panel had to do it before writing.
    EXPECT_FLOAT_EQ(width(), 30.0f);
}
