// A stair's panel material field over its floor: its pop-up follows the floor's mode, a
// chosen mode is one undo step, and a material chosen for the well makes the mode the stair's own.
#include "MaterialGalleryFixture.h"

#include "Classes/Building/FloorItemFactory.h"

#include "Classes/Inspector/FieMConfigEditor.h"
#include "Classes/Model/MaterialEditableUtils.h"
#include "Classes/Model/Stair.h"

#include "Platform/Core/Log.h"

namespace {
struct StairPanelField : MaterialGalleryTest {
    void SetUp() override
    {
        MaterialGalleryTest::SetUp();
        stair = dynamic_cast<Stair*>(furnitureOf("Models:Stairs/Stair_Straight.xml", fw::Point(150, 250)));
        ASSERT_TRUE(stair);
        customKey = Stair::stairPanelMaterialKeyForFloorUnique_CustomMat(floor->unique());
        modeKey = Stair::stairPanelMaterialKeyForFloorUnique_Mode(floor->unique());
        stair->properties()->setObject(fw::Value(0), modeKey);
        stair->properties()->setObject(fw::Value(QStringLiteral("oak")), customKey);
        FieInitContext context;
        context.key = customKey;
        context.editorClass = FieClassDefinition::instantiateFieEditorClass("StairPanelMConfigEditor");
        context.item = stair;
        context.uiProperties = MaterialEditableUtils::stairPanelFieldDescription(customKey);
        ASSERT_TRUE(context.editorClass.isValid());
        auto made = FieClassDefinition::instantiateFieEditor(FieBase::getDesiredFrame(context), context);
        editor = fw::Ref<FieStairPanelMConfigEditor>(dynamic_cast<FieStairPanelMConfigEditor*>(made.get()));
        ASSERT_TRUE(editor && editor->popupButton());
        doc->undoManager()->removeAllActions();
    }
    void TearDown() override
    {
        if (editor) {
            editor->unregisterKVO();
            editor->doUnbindControls();
        }
        editor = nullptr;
        MaterialGalleryTest::TearDown();
    }
    template <class Edit>
    void act(Edit edit)
    {
        {
            AccessorFloor a(floor, AccessorReason::EditCommand, true);
            edit(a);
        }
        endOfEvent();
    }
    int mode() { return int(stair->properties()->objectForKey(modeKey).toInt()); }

    Stair* stair = nullptr;
    QString customKey, modeKey;
    fw::Ref<FieStairPanelMConfigEditor> editor;
    fw::LogCapture log;
};
}  // namespace

TEST_F(StairPanelField, ThePopUpFollowsTheFloorsModeAndChoosesItAsOneStep)
{
    EXPECT_EQ(editor->floorUnique(), floor->unique());
    EXPECT_EQ(editor->popupButton()->numberOfItems(), 3);
    EXPECT_EQ(editor->popupButton()->indexOfSelectedItem(), 0);
    act([&](AccessorFloor&) { stair->setValueForKeyPath(fw::Value(1), "properties." + modeKey); });
    EXPECT_EQ(editor->popupButton()->indexOfSelectedItem(), 1) << "the pop-up follows the model";
    // A stored mode the pop-up has no entry for leaves it as it was.
    act([&](AccessorFloor&) { stair->setValueForKeyPath(fw::Value(3), "properties." + modeKey); });
    EXPECT_EQ(editor->popupButton()->indexOfSelectedItem(), 1);
    EXPECT_TRUE(log.contains("index out of bounds!"));
    act([&](AccessorFloor&) { stair->setValueForKeyPath(fw::Value(1), "properties." + modeKey); });
    doc->undoManager()->removeAllActions();

    editor->popupButton()->selectItemAtIndex(2);
    act([&](AccessorFloor&) { editor->popupButtonChanged(); });
    EXPECT_EQ(mode(), 2);
    ASSERT_TRUE(doc->undoManager()->canUndo());
    menu->customUndo();
    EXPECT_EQ(mode(), 1) << "one step takes the choice back";
}

TEST_F(StairPanelField, AMaterialChosenForTheWellMakesTheModeCustom)
{
    EXPECT_EQ(mode(), 0);
    act([&](AccessorFloor& a) {
        a.SetSelection(stair);
        editor->doFocusGalleryItem(nullptr, a, false);
    });
    EXPECT_EQ(mode(), 2);
    EXPECT_EQ(stair->stringForPropertyKey("mconfigEditorKey"), customKey);
}
