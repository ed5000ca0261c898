// A stair's panel material field over its floor: its pop-up follows the floor's mode, a
// chosen mode is one undo step, and a material chosen for the well makes the mode the stair's own.
#include "MaterialGalleryFixture.h"

#include "Classes/Building/FloorItemFactory.h"

#include "Classes/Inspector/FieMConfigEditor.h"
#include "Classes/Materials/MConfigUpdater.h"
#include "Classes/Materials/MaterialDisplayMode.h"
#include "Classes/Model/MaterialEditableUtils.h"
#include "Classes/Model/Stair.h"

#include "Platform/Core/Log.h"

namespace {
// Sets up a stair with mode 0 and a custom material for the floor, and a field editor bound to the
// custom material's key. The mode lives under a second key, which the editor has to observe as
// well.
struct StairPanelField : MaterialGalleryTest {
    void SetUp() override
    {
        MaterialGalleryTest::SetUp();
        stair = dynamic_cast<Stair*>(furnitureOf("Models:Stairs/Stair_Straight.xml", fw::Point(150, 250)));
        ASSERT_TRUE(stair);
        customKey = Stair::stairPanelMaterialKeyForFloorUnique_CustomMat(floor->unique());
        modeKey = Stair::stairPanelMaterialKeyForFloorUnique_Mode(floor->unique());
        // Both properties are written before the editor is made, so it starts from a known mode
        // and material.
        stair->properties()->setObject(fw::Value(0), modeKey);
        stair->properties()->setObject(fw::Value(QStringLiteral("oak")), customKey);
        editor = fieldEditor<FieStairPanelMConfigEditor>("StairPanelMConfigEditor", customKey, stair,
                                                         MaterialEditableUtils::stairPanelFieldDescription(customKey));
        ASSERT_TRUE(editor && editor->popupButton());
        // Forgets the steps left by the set-up, so that canUndo() and one undo speak of the test's
        // own change.
        doc->undoManager()->removeAllActions();
    }
    void TearDown() override
    {
        // The editor is unbound and let go of before the base class takes the document down, while
        // the stair it observes still exists. unbind() accepts null, which covers a failed set-up
        // and the test that releases the editor itself.
        unbind(editor.get());
        editor = nullptr;
        MaterialGalleryTest::TearDown();
    }
    // Runs an edit as one user event: the accessor ends with the inner block, and then the event's
    // undo group is closed. Each call therefore makes a step of its own.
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
    // Puts the model back to 1, in line with the pop-up, and the steps so far are then forgotten.
    // The undo below can thus go from 2 back to 1 and no further.
    act([&](AccessorFloor&) { stair->setValueForKeyPath(fw::Value(1), "properties." + modeKey); });
    doc->undoManager()->removeAllActions();

    // Choosing an entry in code changes just the control. The editor's action is called separately
    // below, as a click would do.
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
        // Stands for a material going to this field. Besides switching the mode from 0 to 2, the
        // last entry of the pop-up, it makes the field's key the one the gallery fills next.
        editor->doFocusGalleryItem(nullptr, a, false);
    });
    EXPECT_EQ(mode(), 2);
    EXPECT_EQ(stair->stringForPropertyKey("mconfigEditorKey"), customKey);
}

// A field let go of while it observes (its inspector went with a closed document, no unbinding)
// hears nothing afterwards: neither its item's keys nor the material display mode of the process.
TEST_F(StairPanelField, AFieldLetGoOfWithoutUnbindingStopsObserving)
{
    // A weak reference tells whether the editor is really gone without keeping it alive. If
    // something still held it, the changes below would prove nothing.
    const fw::WeakRef<fw::Object> gone(editor.get());
    editor = nullptr;
    ASSERT_TRUE(gone.expired()) << "something else holds the field";
    // Touches the mode, the custom material and the editor key in turn. An observation left behind
    // would now call into the destroyed editor.
    act([&](AccessorFloor&) {
        stair->setValueForKeyPath(fw::Value(1), "properties." + modeKey);
        stair->setValueForKeyPath(fw::Value(QStringLiteral("pine")), "properties." + customKey);
        stair->setValueForKeyPath(fw::Value(customKey), "properties.mconfigEditorKey");
    });
    MaterialDisplayMode::announce();
    MConfigUpdater* updater = doc->mconfigUpdater();
    ASSERT_TRUE(updater);
    updater->updateFieMConfigEditors();
    // Confirms that the changes did reach the stair, so the silence was not due to a change that
    // never happened.
    EXPECT_EQ(mode(), 1);
}

#include "Classes/Inspector/FieStairFields.h"
#include "Classes/Model/StairShapes.h"

#include <QtCore/QFile>

namespace {
// Shapes with banister flags (the shipped shapes have none): 0 two flags, 1 one, 2 none.
struct FlaggedShapes : IStairShapesSource {
    QString path;
    QString stairShapesPath() override { return path; }
};

struct TopBanisterField : MaterialGalleryTest {
    void SetUp() override
    {
        MaterialGalleryTest::SetUp();
        shapes.path = this->path("FieStairShapes.xml");
        QFile file(shapes.path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Written before the field is made, and closed so that the whole text is on disk when the
        // shapes are read.
        file.write(R"(<shapes>
  <shape><flag key="banisterSimpleTopLeft"/><flag key="banisterSimpleTopTop"/></shape>
  <shape><flag key="banisterRoundTopInside"/></shape>
  <shape/>
</shapes>)");
        file.close();
        stair = dynamic_cast<Stair*>(furnitureOf("Models:Stairs/Stair_Straight.xml", fw::Point(150, 250)));
        ASSERT_TRUE(stair);
        editor = fieldEditor<FieTopBanisterField>("TopBanisterField", QStringLiteral("topBanister"), stair,
                                                  fw::Dictionary::create({{"editorClass", QString("TopBanisterField")}}));
        ASSERT_TRUE(editor);
        doc->undoManager()->removeAllActions();
    }
    void TearDown() override
    {
        unbind(editor.get());
        editor = nullptr;
        MaterialGalleryTest::TearDown();
    }
    QStringList titles() const
    {
        QStringList out;
        for (const auto& b : editor->buttons())
            out << b->title();
        return out;
    }
    // The definition returns a null pointer where it has no flags for an index; this turns it into
    // an empty list that can be compared with titles().
    static QStringList flagsOf(int shape)
    {
        const QStringList* flags = StairShapeDefinition::shared().flagsForShapeIndex(shape);
        return flags ? *flags : QStringList();
    }
    // Goes through the key path, so the observing field hears of the change. Values are stored as
    // float, the shape's index included.
    void setProperty(const QString& key, float value)
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        stair->setValueForKeyPath(fw::Value(value), "properties." + key);
    }

    FlaggedShapes shapes;
    // Already in place when SetUp() runs, as members are built before it. It must stay below
    // shapes, whose address it takes, so that it is destroyed first.
    fw::Seam<IStairShapesSource>::Scope shapesScope{&shapes};
    Stair* stair = nullptr;
    fw::Ref<FieTopBanisterField> editor;
    fw::LogCapture log;
};
}  // namespace

TEST_F(TopBanisterField, TheRowFollowsTheShapeAndItsButtonsWriteWithoutAStep)
{
    // Starts with the shape that has no flags, so that the buttons seen afterwards must come from
    // the change of shape.
    setProperty("shape", 2);
    EXPECT_TRUE(titles().isEmpty()) << "a shape without flags shows no buttons";
    setProperty("shape", 1);
    EXPECT_EQ(titles(), QStringList({"banisterRoundTopInside"}));
    const int other = 0;
    setProperty("shape", float(other));
    EXPECT_EQ(titles(), QStringList({"banisterSimpleTopLeft", "banisterSimpleTopTop"}));

    fw::Button* first = editor->buttons().front().get();
    const QString flag = first->title();
    // The state is set before the hit, because the editor writes the button's state into the
    // model: on becomes 1, off becomes 0.
    first->setState(fw::OnState);
    editor->doHitButton(first);
    EXPECT_FLOAT_EQ(stair->properties()->objectForKey(flag).toFloat(), 1.0f);
    EXPECT_FALSE(doc->undoManager()->canUndo()) << "a banister toggle has no undo step of its own";
    first->setState(fw::OffState);
    editor->doHitButton(first);
    EXPECT_FLOAT_EQ(stair->properties()->objectForKey(flag).toFloat(), 0.0f);
    // The model's value shows on its button.
    setProperty(flag, 1);
    EXPECT_EQ(editor->buttonForKey(flag)->state(), fw::OnState);

    // A flipped stair asks for the flipped pictures.
    setProperty("flip", 1);
    // Flipping changes the pictures but not the flags, so the titles stay the same. The picture's
    // name is the flag plus a suffix, as in "banisterSimpleTopLeft_flipped".
    EXPECT_EQ(titles(), flagsOf(other));
    EXPECT_EQ(FieTopBanisterField::imageNameForFlag(flag, true), flag + "_flipped");
    // Either the flipped picture exists or the log names it as asked for; both show that the field
    // looked for the flipped one.
    EXPECT_TRUE(fw::Image::imageNamed(flag + "_flipped") || log.contains(flag + "_flipped"));
}
