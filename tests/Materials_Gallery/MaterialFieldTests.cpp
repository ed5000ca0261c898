// The inspector's material fields with the gallery: a field opens the gallery attached and owns it,
// a gallery cell dropped on a field applies at once, the walls' field counts its materials.
#include "MaterialGalleryFixture.h"

#include "Classes/Inspector/FieMConfigEditor.h"
#include "Classes/Inspector/GraphicsInspectorView.h"
#include "Classes/Inspector/InspectorController.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Bundle.h"

#include <gtest/gtest.h>

namespace {
// Calls the inspector's material fields directly, without mouse events, and watches the document's
// gallery and the selected sofa's properties. The tests that need a document first place and
// select a sofa, since the fields are taken from what the inspector then shows. The last test
// needs neither fixture nor document, as it calls static functions only.
struct MaterialFieldTest : MaterialGalleryTest {
    // Keeps the inspector's order and leaves out fields of other kinds. The pointers are borrowed
    // from the inspector's list and hold no reference, so they must not outlive it. Without an
    // inspector the result is empty, which callers have to check.
    std::vector<FieMConfigEditor*> fields()
    {
        std::vector<FieMConfigEditor*> out;
        InspectorFieldsView* list = doc->inspectorController() ? doc->inspectorController()->inspectorView() : nullptr;
        for (const auto& e : list ? list->fieldEditors() : std::vector<fw::Ref<FieBase>>())
            if (auto* f = dynamic_cast<FieMConfigEditor*>(e.get()))
                out.push_back(f);
        return out;
    }
    // Can be null, so the test asks for the facade itself before its first isOpen().
    VKPanelFacade* facadeOf() { return VKPanelFacade::existingForDocument(doc.get()); }
};
}  // namespace

TEST_F(MaterialFieldTest, TheFieldThatOpenedTheGalleryOwnsItWhileAnotherIsOpen)
{
    Furniture* couch = sofa(fw::Point(150, 250));
    select({couch});
    std::vector<FieMConfigEditor*> shown = fields();
    ASSERT_GE(shown.size(), 2u) << "the sofa shows fewer than two material fields";
    FieMConfigEditor* first = shown[0];
    FieMConfigEditor* second = shown[1];

    first->openGallery(AccessorReason::MouseDown);
    ASSERT_TRUE(facadeOf() && facadeOf()->isOpen());
    EXPECT_EQ(facadeOf()->materialGalleryWindowOwner(), first);
    // The field's key goes to the sofa, and its material is the gallery's selected cell.
    EXPECT_EQ(couch->stringForPropertyKey("mconfigEditorKey"), first->materialNodeKey());
    MaterialItem* selected = facadeOf()->materialGallery()->findFirstSelectedMaterialItem();
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->configID(), first->configID());

    // Owner and edited material are separate things: the sofa's key moves on to the second field,
    // while the gallery stays with the field that opened it.
    second->openGallery(AccessorReason::MouseDown);
    EXPECT_EQ(facadeOf()->materialGalleryWindowOwner(), first) << "the open gallery keeps its owner";
    EXPECT_EQ(couch->stringForPropertyKey("mconfigEditorKey"), second->materialNodeKey());
    // The field that is not the owner goes first. The other way round the gallery would already be
    // closed, and this step would prove nothing.
    second->doUnbindControls();
    EXPECT_TRUE(facadeOf()->isOpen()) << "the second field does not own the gallery";
    first->doUnbindControls();
    EXPECT_FALSE(facadeOf()->isOpen()) << "the owner's unbinding closes it";
}

TEST_F(MaterialFieldTest, AGalleryCellDroppedOnAFieldAppliesItAtOnce)
{
    Furniture* couch = sofa(fw::Point(150, 250));
    select({couch});
    openGallery();
    controller->selectCategoryWithName(QStringLiteral("Furniture"), true);
    std::vector<FieMConfigEditor*> shown = fields();
    ASSERT_FALSE(shown.empty());
    FieMConfigEditor* field = shown.back();
    const QString key = field->key();
    const QString before = couch->stringForPropertyKey(key);
    MaterialItem* other = nullptr;
    // Runs on to the last cell with a different material. It has to differ from the present one,
    // or an applied drop could not be told from a refused one.
    for (MaterialItem* item : gallery->materialItems())
        if (item->configID() != before)
            other = item;
    ASSERT_TRUE(other);
    const fw::Rect content = field->doGetContentField();
    {
        // Each drop gets its own accessor in a block, so the accessor is gone before the property
        // is read.
        AccessorDoc a(doc.get(), AccessorReason::PerformDrop, true);
        EXPECT_FALSE(field->performDrop(other, fw::Point(content.origin.x - 50, content.origin.y - 50), a))
            << "a drop outside the box";
    }
    EXPECT_EQ(couch->stringForPropertyKey(key), before);
    {
        AccessorDoc a(doc.get(), AccessorReason::PerformDrop, true);
        EXPECT_TRUE(field->performDrop(other, fw::Point(content.origin.x + 5, content.origin.y + 5), a));
    }
    EXPECT_EQ(couch->stringForPropertyKey(key), other->configID());
    EXPECT_FALSE(field->displaysDrop());

    // Another kind of drag source is refused without a change.
    auto stranger = fw::make<fw::Object>();
    {
        AccessorDoc a(doc.get(), AccessorReason::PerformDrop, true);
        field->performDrop(stranger.get(), fw::Point(content.origin.x + 5, content.origin.y + 5), a);
    }
    // Still the material from the accepted drop; the return value of the refused one is not looked
    // at.
    EXPECT_EQ(couch->stringForPropertyKey(key), other->configID());
}

TEST(MaterialFieldTexts, TheWallsFieldSaysHowManyMaterialsItShows)
{
    // Fetched from the string table and not spelled out, so the test holds in whatever language it
    // runs.
    const QString inUse = fw::Bundle::mainBundle().localizedString(QStringLiteral("STR_MATERIALS_IN_USE"));
    // One material shows its own name, two and three show the count, and four puts dots before it.
    EXPECT_EQ(FieMultiMConfigEditor::textForCount(1, QStringLiteral("Red Brick")), QStringLiteral("Red Brick"));
    EXPECT_EQ(FieMultiMConfigEditor::textForCount(2, QString()), QStringLiteral("2 ") + inUse);
    EXPECT_EQ(FieMultiMConfigEditor::textForCount(3, QString()), QStringLiteral("3 ") + inUse);
    EXPECT_EQ(FieMultiMConfigEditor::textForCount(4, QString()), QStringLiteral("... 4 ") + inUse);
    // Anything but a ceiling has no walls' materials.
    auto other = fw::make<fw::Object>();
    fw::LogCapture log;
    EXPECT_TRUE(FieMultiMConfigEditor::collectWallConfigIDs(other.get()).isEmpty());
}
