// The material editor: a working copy edited in the sheet, copied into the configuration as one
// undo step on Apply or OK, nothing on Cancel; the texture and colour fields and the preview.
#include "MaterialPanelFixture.h"

#include "Classes/Materials/MaterialEditorSeams.h"
#include "Classes/Materials/TextureMenu.h"

#include "Platform/Core/UserDefaults.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QMenu>
#include <gtest/gtest.h>

namespace {
// Every test starts with a configuration out of the table and with the table's description taken
// before a sheet is open. The helpers look the controller and its fields up anew on each call, so
// a test that closes and reopens the sheet never works on a field of the earlier one.
struct MaterialEditorTest : MaterialPanelTest {
    void SetUp() override
    {
        MaterialPanelTest::SetUp();
        config = someConfig();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests below use config
        // without checking it again.
        ASSERT_TRUE(config);
        // This has to be read before open(): while the sheet is up the working copy is in the
        // table and the description differs.
        described = tableDescription();
    }
    // Opens the sheet through the panel interface for config and returns what materialEditor()
    // then finds, which is null when no material editor came up; hence the assertion after each
    // call.
    MatEditorController* open()
    {
        fw::Seam<IMaterialEditorPanels>::get().showMaterialEditor(doc.get(), config);
        return materialEditor();
    }
    // Call this only while the sheet is open, because the controller is used without a check. A
    // key that no field editor has gives null.
    FieBase* field(const char* key) { return editorIn(materialEditor()->inspectorView(), key); }
    FieTexturePopupHierarchical* texturePopup()
    {
        return dynamic_cast<FieTexturePopupHierarchical*>(field("incompletePath"));
    }
    // Picks the texture by performing its menu item, so the item's own target and action do the
    // work. The assertions end only this helper and not the calling test, which goes on to its own
    // checks.
    void chooseTexture(const QString& path)
    {
        fw::MenuItem* item = textureItem(texturePopup()->popupButton()->menu(), path);
        ASSERT_TRUE(item) << path.toStdString();
        ASSERT_TRUE(item->performAction());
    }
    MConfig* config = nullptr;
    QByteArray described;
};
}  // namespace

TEST_F(MaterialEditorTest, EditsTheWorkingCopyThroughItsFields)
{
    MatEditorController* editor = open();
    ASSERT_TRUE(editor);
    EXPECT_EQ(window->attachedSheet(), editor->window());
    MatEditorConfig* copy = editor->editingConfig();
    ASSERT_TRUE(copy);
    // The two need different IDs because both are in the table at once and configForID has to tell
    // them apart.
    EXPECT_NE(copy->configID(), config->configID());
    EXPECT_EQ(copy->MConfig::name(), config->name());
    EXPECT_EQ(table()->configForID(copy->configID()), copy) << "the copy is in the table while the sheet is open";
    // The lists are compared in order, so moving a field in the sheet fails here as well as adding
    // or dropping one.
    EXPECT_EQ(keysIn(editor->inspectorView()),
              QStringList({"name", "incompletePath", "color", "scale", "rotation", "translationX", "translationY",
                           "reflectiveness", "diffusion", "opacity", "specular"}));
    // Closing the event group after each edit keeps the two edits apart. In one shared group the
    // single undo below would take back the scale along with the texture.
    field("scale")->performEdit(FieEditKind::Control, fw::Value(2.5f));
    facade()->currentUndoManager()->endEventGroup();  // one user event after the other
    chooseTexture("Textures:Woods/Oak1.png");
    facade()->currentUndoManager()->endEventGroup();
    EXPECT_FLOAT_EQ(copy->scale(), 2.5f);
    EXPECT_EQ(copy->incompletePath(), "Textures:Woods/Oak1.png");
    EXPECT_NE(config->incompletePath(), "Textures:Woods/Oak1.png") << "the configuration waits for Apply or OK";
    // Each edit is undone inside the sheet on its own.
    facade()->currentUndoManager()->undo();
    // The configuration has not been written to yet, so its path is still the one the copy started
    // with.
    EXPECT_EQ(copy->incompletePath(), config->incompletePath());
    EXPECT_FLOAT_EQ(copy->scale(), 2.5f);
    saveShot(editor->window(), "material_editor");
    if (!qgetenv("DOMOVIA_PANEL_SHOTS").isEmpty()) {
        // The texture menu as it opens, with the Woods folder's submenu.
        QMenu* menu = texturePopup()->popupButton()->menu()->_qmenu();
        // Updating the menu is what gives its entries their icons, so it comes before the menu is
        // shown.
        texturePopup()->popupButton()->menu()->update();
        menu->popup(QPoint(400, 200));
        fw::MenuItem* woods = textureItem(texturePopup()->popupButton()->menu(), "Textures:Woods");
        ASSERT_TRUE(woods && woods->submenu());
        // The submenu is placed by hand at the right edge of the first menu: with a menu 300 wide
        // it opens at x = 700, and neither covers the other.
        woods->submenu()->_qmenu()->popup(QPoint(400 + menu->width(), 200));
        // popup() returns at once, so the events that paint both menus have to be run here before
        // the screen is grabbed.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        // The menus are windows of their own, so the whole screen is grabbed and not the sheet's
        // widget. saveShot above makes the directory, which save() would not do.
        QGuiApplication::primaryScreen()->grabWindow(0).save(qEnvironmentVariable("DOMOVIA_PANEL_SHOTS") + "/texture_menu.png");
        woods->submenu()->_qmenu()->hide();
        menu->hide();
    }
}

TEST_F(MaterialEditorTest, OKIsOneStepThatUndoAndRedoTakeBackAndForth)
{
    // The count is taken before the sheet opens, so whatever opening, editing and closing add to
    // the document's history shows in the comparison below.
    const int steps = documentSteps();
    MatEditorController* editor = open();
    ASSERT_TRUE(editor);
    field("scale")->performEdit(FieEditKind::Control, fw::Value(3.0f));
    chooseTexture("Textures:Bricks/Brick1.png");
    editor->doEndSheetConfirm(nullptr);
    EXPECT_EQ(materialEditor(), nullptr);
    // The values are read through the pointer held since SetUp: OK writes into the existing
    // configuration and does not put another object in its place.
    EXPECT_FLOAT_EQ(config->scale(), 3.0f);
    EXPECT_EQ(config->incompletePath(), "Textures:Bricks/Brick1.png");
    const QByteArray edited = tableDescription();
    EXPECT_NE(edited, described);
    // Two fields were edited, yet the document gains one step, so a history of 4 steps becomes 5
    // and not 6.
    EXPECT_EQ(documentSteps(), steps + 1);
    EXPECT_EQ(undoTitle(), "Undo Change Material “" + config->displayName() + "”");
    doc->undoManager()->undo();
    EXPECT_EQ(tableDescription(), described) << "the working copy is gone and the configuration is back";
    doc->undoManager()->redo();
    // The description covers the whole table, so redo has to bring back both values and nothing
    // besides them.
    EXPECT_EQ(tableDescription(), edited);
}

TEST_F(MaterialEditorTest, CancelLeavesTheTableAsItWasAndAnUneditedOKRecordsNothing)
{
    const int steps = documentSteps();
    // Cancel runs first and the unedited OK second on the same document, so the second round also
    // shows that the sheet opens normally after a cancelled one.
    for (bool cancel : {true, false}) {
        MatEditorController* editor = open();
        ASSERT_TRUE(editor);
        EXPECT_NE(tableDescription(), described) << "the working copy is in the table";
        if (cancel) {
            // Without an edit Cancel would have nothing to throw away. The OK round makes none on
            // purpose.
            field("opacity")->performEdit(FieEditKind::Control, fw::Value(0.5f));
            editor->doEndSheetCancel(nullptr);
        } else {
            editor->doEndSheetConfirm(nullptr);
        }
        EXPECT_EQ(materialEditor(), nullptr);
        EXPECT_EQ(tableDescription(), described);
        // The count is compared with the one from before the loop, so a step left by either round
        // would show.
        EXPECT_EQ(documentSteps(), steps);
    }
}

TEST_F(MaterialEditorTest, ApplyUnderAnotherOpenLevelRegistersItsStepOnThatLevel)
{
    auto outer = fw::make<fw::Object>();
    facade()->incrementUndoLevel(outer.get());
    // Read after the level is raised, so this is the manager of the new level and not the
    // document's own. The sheet is opened on top of it.
    fw::UndoManager* outerLevel = facade()->currentUndoManager();
    MatEditorController* editor = open();
    ASSERT_TRUE(editor);
    field("specular")->performEdit(FieEditKind::Control, fw::Value(0.75f));
    // Apply copies the values and leaves the sheet open, which is why the test still has to close
    // it. Cancel then ends the sheet without taking the applied step away.
    editor->doApply(nullptr);
    EXPECT_FLOAT_EQ(config->specular(), 0.75f);
    editor->doEndSheetCancel(nullptr);
    // Closing the sheet must give up the undo level it worked on, or later edits would be
    // registered in the wrong place.
    EXPECT_EQ(facade()->currentUndoManager(), outerLevel);
    outerLevel->endEventGroup();
    ASSERT_TRUE(outerLevel->canUndo()) << "the change has its step";
    outerLevel->undo();
    EXPECT_EQ(tableDescription(), described);
    // Balances incrementUndoLevel above, so the document is back on its former level before
    // TearDown.
    facade()->decrementUndoLevel();
}

TEST_F(MaterialEditorTest, TheTexturePathIsMarkedAlongItsMenu)
{
    MatEditorController* editor = open();
    ASSERT_TRUE(editor);
    const QString imports = doc->importTexturesPath();
    // The picture is put on disk and its configuration in the table by hand, which gives a path
    // with a Textures folder below the import's own folder.
    writePicture(imports + "/Chair[9f3c]/Textures/wood.png", fw::Color::calibratedRGB(0.5, 0.3, 0.1, 1));
    table()->addConfig([&] {
        auto c = fw::make<MConfig>();
        c->initWithConfigID(QString(), "-300077", "wood", false, "DocImportTextures:Chair[9f3c]/Textures/wood.png", 1, 1,
                            1, false, 1, 0, fw::Point(0, 0), 0, 0, 1, 0, {"."}, 0, doc.get());
        return c;
    }());
    // The tree keeps its entries once built, so the configuration added above appears only after
    // the import part is reset.
    TextureMenus::importTextureMenu(doc.get())->resetChilds();
    FieTexturePopup_CustomPopup* popup = texturePopup()->popupButton();
    texturePopup()->importTexRepWasCreated(nullptr, nullptr, nullptr);  // the menu again, from the rebuilt tree
    // The chosen entry is on and each folder above it is mixed. For Textures:Woods/Oak1.png that
    // is Woods~ and then Oak+, as marks() lists a folder before its contents.
    const struct {
        const char* path;
        QStringList marked;
    } cases[] = {
        {"Textures:Woods/Oak1.png", {"Woods~", "Oak+"}},
        {"NO_MCONFIG_INCOMPLETE_PATH", {"No Texture+"}},
        // A folder named like the library inside an import is a folder as any other.
        {"DocImportTextures:Chair[9f3c]/Textures/wood.png", {"Imported Textures~", "Chair~", "Textures~", "wood+"}},
    };
    // All paths are set on one pop-up in turn, so a mark left over from the path before would
    // appear as an extra entry in the list.
    for (const auto& c : cases) {
        popup->setMenuStateForIncompletePath(c.path);
        EXPECT_EQ(marks(popup->menu()), c.marked) << c.path;
    }
}

TEST_F(MaterialEditorTest, TheTexturePictureIsReadOncePerPathAndAgainAfterAnImport)
{
    MatEditorController* editor = open();
    ASSERT_TRUE(editor);
    FieTexturePopup_CustomPopup* popup = texturePopup()->popupButton();
    popup->currentImage();
    popup->currentImage();
    // Two requests for the same path cost one read, so the second is answered from the picture
    // kept.
    EXPECT_EQ(popup->imageReadCount(), 1);
    const QString file = path("Oak.png");
    writePicture(file, fw::Color::calibratedRGB(0.2, 0.6, 0.2, 1));
    ASSERT_TRUE(editor->panelDocument()->importTextureFromFilePath(file, texturePopup(), nullptr));
    EXPECT_TRUE(editor->editingConfig()->incompletePath().startsWith("DocImportTextures:Oak"))
        << "the imported texture is set at once";
    fw::Ref<fw::Image> shown = popup->currentImage();
    ASSERT_TRUE(shown);
    // The count goes from 1 to 2: the new path causes one more read and the import itself adds
    // none.
    EXPECT_EQ(popup->imageReadCount(), 2);
    // The pixel lies in the middle of the 16 by 16 picture. The tolerance leaves room for rounding
    // to 8 bits, where one step is about 0.004.
    EXPECT_NEAR(shown->colorAtPixel(8, 8).green, 0.6, 0.01);
}

TEST_F(MaterialEditorTest, ATextureImportedTwiceFromTwoFoldersWithOneNameKeepsBothPictures)
{
    const struct {
        const char* folder;
        fw::Color colour;
    } files[] = {{"a", fw::Color::calibratedRGB(1, 0, 0, 1)}, {"b", fw::Color::calibratedRGB(0, 0, 1, 1)}};
    QStringList paths;
    for (const auto& f : files) {
        // Both files are called Tile.png and differ only in their folder, a or b, and in their
        // colour.
        const QString source = path(QString(f.folder) + "/Tile.png");
        writePicture(source, f.colour);
        MConfig* imported = doc->importTextureFromFilePath(source);
        ASSERT_TRUE(imported);
        paths << imported->incompletePath();
    }
    ASSERT_NE(paths[0], paths[1]);
    // Red and blue are swapped between the two pictures, so if the second import had overwritten
    // the first, the check for paths[0] would read blue where red is expected.
    for (int i = 0; i < 2; ++i) {
        fw::Ref<fw::Image> image = fw::Image::imageWithContentsOfFile(
            doc->importTexturesPath() + "/" + paths[i].section(':', 1));
        ASSERT_TRUE(image) << paths[i].toStdString();
        EXPECT_NEAR(image->colorAtPixel(4, 4).red, files[i].colour.red, 0.01);
        EXPECT_NEAR(image->colorAtPixel(4, 4).blue, files[i].colour.blue, 0.01);
    }
    TexRep* imports = TextureMenus::importTextureMenu(doc.get());
    EXPECT_TRUE(imports->childByIncompletePath(paths[0]) && imports->childByIncompletePath(paths[1]));
}

TEST_F(MaterialEditorTest, TheColourFieldSwitchesTheTintAndStoresTheColourArchived)
{
    MatEditorController* editor = open();
    ASSERT_TRUE(editor);
    MatEditorConfig* copy = editor->editingConfig();
    auto* colour = dynamic_cast<FieMatColor*>(field("color"));
    ASSERT_TRUE(colour);
    // The tint switch is stored as a number and not as a truth value. Only the full 1.0 written
    // further down shows as on.
    ObjectExt::bcPutFloat(copy, 0.5f, "properties.hasColor");
    EXPECT_EQ(colour->checkBox()->state(), 0) << "a half tint shows off";
    EXPECT_FALSE(colour->colorWell()->isEnabled());
    const QByteArray stored = copy->properties()->objectForKey("color").toData();
    fw::UndoManager* level = facade()->currentUndoManager();
    level->endEventGroup();
    // The group with the half tint is closed first, so that edit is already counted in before and
    // cannot be taken for one made by the check box.
    const int before = level->undoCount();
    colour->checkBoxChanged();  // the box shows the stored state: nothing to do
    level->endEventGroup();
    EXPECT_EQ(level->undoCount(), before);
    colour->checkBox()->setState(1);
    colour->checkBoxChanged();
    EXPECT_EQ(copy->valueForKeyPath("properties.hasColor").toFloat(), 1.0f);
    EXPECT_TRUE(colour->colorWell()->isEnabled());
    // Switching the tint on touches the switch alone; the archived colour stays the same byte for
    // byte.
    EXPECT_EQ(copy->properties()->objectForKey("color").toData(), stored);
    level->endEventGroup();
    colour->colorWell()->setColor(fw::Color::calibratedRGB(0.25, 0.5, 0.75, 1));
    colour->colorWellChanged();
    const fw::Color c = MConfig::unarchivedColor(copy->properties()->objectForKey("color").toData());
    EXPECT_NEAR(c.red, 0.25, 1e-6);
    EXPECT_NEAR(c.blue, 0.75, 1e-6);
    level->endEventGroup();
    // One step for the switch and one for the colour. The groups closed after each keep them from
    // merging into one.
    EXPECT_EQ(level->undoCount(), before + 2);
}

TEST_F(MaterialEditorTest, DroppedPicturesBecomeTheTextureAndOtherFilesAreRefused)
{
    MatEditorController* editor = open();
    ASSERT_TRUE(editor);
    const QString first = path("First.png"), second = path("Second.png"), text = path("notes.txt");
    writePicture(first, fw::Color::calibratedRGB(1, 1, 0, 1));
    writePicture(second, fw::Color::calibratedRGB(0, 1, 1, 1));
    // The text file really exists, so it is its content that gets it refused and not a missing
    // file.
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no picture");
    f.close();
    EXPECT_FALSE(editor->background()->performDrag({text}, nullptr));
    EXPECT_TRUE(quiet.contains("invalid image file"));
    // One usable picture is enough for the drop to count as accepted; the text file between the
    // two does not stop the second picture.
    EXPECT_TRUE(editor->background()->performDrag({first, text, second}, nullptr));
    EXPECT_EQ(editor->editingConfig()->incompletePath(), "DocImportTextures:Second.png") << "each in turn, the last stays";
    // The first picture is no longer the chosen texture, but its import remains in the table.
    EXPECT_TRUE(table()->containsTextureIncompletePath("DocImportTextures:First.png"));
}

TEST_F(MaterialEditorTest, ThePreviewTurnsWithTheCursorAndRedrawsForANewBody)
{
    const fw::Rect b(0, 0, 200, 100);
    // The cases fit angle = 180 - 360 * position / size on each axis. The centre gives 0; x = 50
    // of 200 gives 180 - 90 = 90, and y = 75 of 100 gives 180 - 270 = -90.
    const struct {
        fw::Point cursor;
        float x, y;
    } cases[] = {{{100, 50}, 0, 0}, {{200, 50}, -180, 0}, {{100, 0}, 0, 180}, {{50, 75}, 90, -90}};
    for (const auto& c : cases) {
        const auto [x, y] = MatEditorPreview::anglesForCursor(b, c.cursor);
        EXPECT_FLOAT_EQ(x, c.x);
        EXPECT_FLOAT_EQ(y, c.y);
    }
    MatEditorController* editor = open();
    ASSERT_TRUE(editor);
    MatEditorPreview* preview = editor->preview();
    // Draws what is still pending from opening the sheet, so that the count read next can rise
    // only through the change of the setting.
    preview->displayIfNeeded();
    const int drawn = preview->drawCount();
    // Nothing is called on the preview itself: writing the setting has to be enough to mark it for
    // redrawing.
    fw::UserDefaults::standardUserDefaults().setInteger(2, "matPreviewDisplayMode");
    preview->displayIfNeeded();
    EXPECT_GT(preview->drawCount(), drawn);
}

TEST_F(MaterialEditorTest, ATexturesIconIsMadeWhenItsMenuOpens)
{
    MatEditorController* editor = open();
    ASSERT_TRUE(editor);
    fw::MenuItem* woods = textureItem(texturePopup()->popupButton()->menu(), "Textures:Woods");
    fw::MenuItem* oak = textureItem(texturePopup()->popupButton()->menu(), "Textures:Woods/Oak1.png");
    ASSERT_TRUE(woods && woods->submenu() && oak);
    EXPECT_EQ(oak->image(), nullptr);
    // The item has no image and the entry behind it has not made one either, so opening the sheet
    // reads no texture files for the menu.
    EXPECT_FALSE(oak->representedObject().as<TexRep>()->iconIsMade());
    woods->submenu()->update();  // what the menu does as it is about to show
    ASSERT_TRUE(oak->image());
    EXPECT_EQ(oak->image()->size(), fw::Size(14, 14));
    EXPECT_NE(woods->image(), nullptr) << "the folder's own picture";
}
