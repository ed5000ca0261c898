// The poster pop-up: the library's poster pictures by folder, the materials, the imported textures
// and the import command; the chosen picture's material ref is stored.
#include "MaterialPanelFixture.h"

#include "Classes/Base/FilePathFolders.h"
#include "Classes/Materials/TextureMenu.h"

#include <gtest/gtest.h>

namespace {
// Sets up a small texture library on disk, four poster configurations in the table and a poster
// field editor built by hand over the building panel's stub.
struct PosterPopupTest : MaterialPanelTest {
    void SetUp() override
    {
        MaterialPanelTest::SetUp();
        library = path("Library/Textures");
        writePicture(library + "/Images/Art/Sunset.png", fw::Color::calibratedRGB(1, 0.5, 0, 1));
        writePicture(library + "/Images/Art/Harbour.png", fw::Color::calibratedRGB(0, 0.3, 0.8, 1));
        // A folder without pictures, to see that it is still listed in the menu.
        QDir().mkpath(library + "/Images/Maps");
        FilePathFolders::setTexturePath([this] { return library; });
        // Trees are kept per document, so one built from the former texture folder has to be
        // dropped after the path is changed.
        TextureMenus::flushTextureMenus(doc.get());
        // Only the first two have a picture file in a folder directly below Images. The third lies
        // one folder deeper and the fourth names a folder that is not there.
        const struct {
            const char* path;
            const char* ref;
        } posters[] = {{"Textures:Images/Art/Sunset.png", "-100001"},
                       {"Textures:Images/Art/Harbour.png", "-100002"},
                       {"Textures:Images/Art/Old/Deep.png", "-100003"},
                       {"Textures:Images/Lost/Far.png", "-100004"}};
        for (const auto& p : posters) {
            auto c = fw::make<MConfig>();
            c->initWithConfigID(QString(), p.ref, "", false, p.path, 1, 1, 1, false, 1, 0, fw::Point(0, 0), 0, 0, 1, 0,
                                {"."}, 0, doc.get());
            table()->addConfig(c);
        }
        // The panel comes first because both the stub and the inspector view used below belong to
        // it.
        MaterialEditorSupport::showBuildingPropertiesPanel(doc.get());
        stub = buildingPanel()->editingStub();
        // The ref is stored as a float; -100002 is far below 2^24 in size and so is held exactly.
        // It is set before the editor is made, which then starts on the Harbour poster.
        ObjectExt::bcPutFloat(stub, -100002.0f, "properties.poster");
        auto ui = fw::make<fw::Dictionary>();
        ui->setObject(QStringLiteral("PosterPopup"), "editorClass");
        ui->setObject(QStringLiteral("Picture"), "editorTitle");
        stub->userInterfaceProperties()->setObject(ui, "poster");
        FieInitContext context;
        context.key = "poster";
        context.editorClass = FieClassDefinition::instantiateFieEditorClass("PosterPopup");
        context.view = buildingPanel()->inspectorView();
        context.item = stub;
        context.uiProperties = ui;
        fw::Ref<FieBase> made = FieClassDefinition::instantiateFieEditor(fw::Rect(0, 0, 300, 40), context);
        popup = fw::ref_cast<FiePosterPopup>(made);
    }
    void TearDown() override
    {
        // The field editor works on the panel's view and stub, so it is released before the base
        // class closes the panel.
        popup = nullptr;
        TextureMenus::flushTextureMenus(doc.get());
        MaterialPanelTest::TearDown();
        // The texture path set in SetUp calls back into this fixture, so the normal folders are
        // installed again before the fixture goes away.
        MyDocument::installDocumentFolders();
    }
    QStringList titles(fw::Menu* menu)
    {
        QStringList out;
        for (const auto& item : menu->itemArray())
            out << (item->isSeparatorItem() ? QString("---") : item->title());
        return out;
    }
    QString library;
    EditingBuildingStub* stub = nullptr;
    fw::Ref<FiePosterPopup> popup;
};
}  // namespace

TEST_F(PosterPopupTest, ListsThePostersByFolderThenMaterialsImportsAndTheCommand)
{
    ASSERT_TRUE(popup);
    fw::Menu* menu = popup->button()->menu();
    EXPECT_EQ(titles(menu), QStringList({"NOT LOCALIZED >> Art <<", "NOT LOCALIZED >> Maps <<", "Materials", "---", "Imported Textures", "Import Textures…"}));
    // A poster three levels down and one of a folder not on disk are left out, logged.
    EXPECT_EQ(titles(menu->itemAtIndex(0)->submenu()), QStringList({"NOT LOCALIZED >> Sunset <<", "NOT LOCALIZED >> Harbour <<"}));
    EXPECT_TRUE(quiet.contains("component count != 2 : Textures:Images/Art/Old/Deep.png"));
    EXPECT_TRUE(quiet.contains("group == NULL"));
    EXPECT_EQ(menu->itemAtIndex(4)->target(), nullptr) << "no imported texture: the entry cannot be chosen";
    EXPECT_GT(menu->itemAtIndex(2)->submenu()->numberOfItems(), 0) << "the materials by category";
    // The button finds the configuration from the number stored in the stub: -100002.0 leads to
    // the ref "-100002".
    EXPECT_EQ(popup->button()->currentConfig(), table()->configForRef("-100002"));
}

TEST_F(PosterPopupTest, ChoosingAPosterStoresItsRefOnceAsOneStep)
{
    ASSERT_TRUE(popup);
    fw::Menu* art = popup->button()->menu()->itemAtIndex(0)->submenu();
    fw::UndoManager* level = facade()->currentUndoManager();
    // The group is closed before counting, so the choice below starts a step of its own.
    level->endEventGroup();
    const int before = level->undoCount();
    // The first entry is Sunset while Harbour is the stored poster, so this choice is a real
    // change.
    ASSERT_TRUE(art->itemAtIndex(0)->performAction());
    EXPECT_FLOAT_EQ(stub->valueForKeyPath("properties.poster").toFloat(), -100001.0f);
    level->endEventGroup();
    ASSERT_TRUE(art->itemAtIndex(0)->performAction());  // the poster shown already
    level->endEventGroup();
    // Two choices were made but only the first changed the ref; picking the poster already shown
    // adds no step.
    EXPECT_EQ(level->undoCount(), before + 1);
}
