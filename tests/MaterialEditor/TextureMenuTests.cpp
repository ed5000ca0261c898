// The texture menu tree of a document: the library's folders as they lie on disk, the no-texture
// entry, the imported textures in their groups and the import command.
#include "../Materials/MaterialsFixture.h"

#include "Classes/Application/MyDocument.h"
#include "Classes/Materials/TextureMenu.h"

#include "Platform/UI/Menu.h"

#include <gtest/gtest.h>

namespace {

// The picture is twice as wide as high, so the icon tests see a source that is not square. It
// returns void because the assertion inside requires that.
void writePicture(const QString& path, const fw::Color& colour = fw::Color::calibratedRGB(0.8, 0.2, 0.1, 1))
{
    QDir().mkpath(QFileInfo(path).path());
    fw::Ref<fw::Image> image = fw::Image::imageWithPixelSize(20, 10, fw::Size(20, 10));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            image->setColorAtPixel(colour, x, y);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(image->PNGRepresentation());
}

// The tree as one line: folders with their entries in brackets, separators as "---".
QString outline(const TexRep* entry)
{
    QStringList parts;
    for (const auto& c : entry->childs()) {
        if (c->doGetIsSeparator())
            parts << "---";
        else if (c->doGetIsAddImportButton())
            parts << "+import";
        else if (c->incompletePath() == kNoMConfigIncompletePath)
            parts << "none";
        else if (c->incompletePath() == TexRep::ImportFolderPath)
            parts << "Imports(" + outline(c.get()) + ")";
        else if (c->doGetIsDirectory())
            parts << c->name() + "(" + outline(c.get()) + ")";
        else
            parts << c->name();
    }
    return parts.join(", ");
}

// Builds a library and an import folder that hold one example of each case the tree has to list,
// group, sort or leave out.
struct TextureMenuTest : MaterialsFixture {
    void SetUp() override
    {
        MaterialsFixture::SetUp();
        const QString lib = temp.path() + "/Library";
        QDir().mkpath(lib + "/Textures");
        useLibrary(lib);
        const QString tex = lib + "/Textures/";
        // Tile 10 is written before Tile 2, so neither the order of creation nor plain text order
        // gives the sequence the test expects.
        writePicture(tex + "Tiles/Tile 10.png");
        writePicture(tex + "Tiles/Tile 2.png");
        writePicture(tex + "Tiles/.Tile 3.png");  // hidden
        writeFile(tex + "Tiles/notes.txt", "not a picture");
        writePicture(tex + "OnlyHidden/.secret.png");
        QDir().mkpath(tex + "EmptySub/Inner");
        writePicture(tex + "Glass/Glas1.jpg");
        writePicture(tex + "Glass/Glas2.png");
        imports = bundle + "/Contents/ImportTextures/";
        writePicture(imports + "Brick.png");
        writePicture(imports + "Gone.png");
        writePicture(imports + "A[12ab]/x.png");
        writePicture(imports + "A[12ab]/y.png");
        writePicture(imports + "z.png");
        // These two enter the table as textures imported by themselves, while the configurations
        // added with addConfig below stand for textures that came with a model.
        table()->addImportedTextureMConfig("DocImportTextures:Brick.png");
        table()->addImportedTextureMConfig("DocImportTextures:Gone.png");
        // Removed only after the table knows it, so the entry remains and its file is missing.
        QFile::remove(imports + "Gone.png");  // imported, then gone from the package
        addConfig("x", "DocImportTextures:A[12ab]/x.png", "-300001", ".");
        addConfig("y", "DocImportTextures:A[12ab]/y.png", "-300002", ".");
        // This file is directly in the import folder and has no bracketed folder to be grouped
        // under.
        addConfig("z", "DocImportTextures:z.png", "-300003", ".");
    }
    void TearDown() override
    {
        // The tree belongs to this document, so it is dropped while the document is still there.
        TextureMenus::flushTextureMenus(document.get());
        MaterialsFixture::TearDown();
        MyDocument::installDocumentFolders();  // the folders the folder's other tests' documents use
    }
    QString imports;
};

}  // namespace

TEST_F(TextureMenuTest, ListsTheLibraryFoldersThenTheImportsAndTheCommand)
{
    TexRep* root = TextureMenus::rootTextureMenu(document.get());
    ASSERT_TRUE(root);
    // Hidden files, non-pictures, a folder of hidden files only and the never-offered glass are left
    // out; a folder holding only an empty folder stays, as an entry without entries; Tile 2 comes
    // before Tile 10; the explicit imports (the vanished one too) and the model's group stand apart
    // with one separator; a texture lying loose in the import folder belongs to no group.
    EXPECT_EQ(outline(root), "EmptySub(), Glass(Glas2), Tiles(Tile 2, Tile 10), ---, none, ---, "
                             "Imports(Brick, Gone, ---, A[12ab](x, y)), +import");
    EXPECT_EQ(TextureMenus::rootTextureMenu(document.get()), root) << "one tree per document until flushed";
    // Counting the outline from 0: three folders, a separator, the no-texture entry, another
    // separator, and then the imports at 6.
    EXPECT_EQ(TextureMenus::importTextureMenu(document.get()), root->childs()[6].get());
}

TEST_F(TextureMenuTest, MenuItemsCarryTheirEntriesAndOnlyFoldersWithEntriesCanBeChosen)
{
    // The cases pair a folder without entries with one that has some, and library files with
    // imported ones. The action is the same for all; a missing target is what makes EmptySub
    // impossible to choose.
    TexRep* root = TextureMenus::rootTextureMenu(document.get());
    auto target = fw::make<fw::Object>();
    const struct {
        QString path;
        const char* title;
        bool hasTarget;
        const char* action;
    } cases[] = {
        {"Textures:EmptySub", "NOT LOCALIZED >> EmptySub <<", false, "menuItemClicked:"},
        {"Textures:Tiles", "Tiles", true, "menuItemClicked:"},
        {"Textures:Tiles/Tile 10.png", "NOT LOCALIZED >> Tile 10 <<", true, "menuItemClicked:"},
        {"DocImportTextures:Brick.png", "Brick", true, "menuItemClicked:"},
        {"DocImportTextures:A[12ab]", "A", true, "menuItemClicked:"},
        {"DocImportTextures:A[12ab]/y.png", "y", true, "menuItemClicked:"},
    };
    for (const auto& c : cases) {
        TexRep* entry = root->childByIncompletePath(c.path);
        ASSERT_TRUE(entry) << c.path.toStdString();
        fw::Ref<fw::MenuItem> item = entry->doMakeMenuItem(target.get());
        // The title is the display name: the folder A[12ab] appears as A, and a name without a
        // translation appears inside the NOT LOCALIZED mark.
        EXPECT_EQ(item->title(), c.title) << c.path.toStdString();
        EXPECT_EQ(item->target() != nullptr, c.hasTarget) << c.path.toStdString();
        EXPECT_EQ(item->action(), fw::Selector(c.action)) << c.path.toStdString();
        EXPECT_EQ(item->representedObject().as<TexRep>(), entry);
    }
    // The import command has an action of its own, so choosing it is not taken for choosing a
    // texture.
    fw::Ref<fw::MenuItem> command = root->childThatIsAddImportButton()->doMakeMenuItem(target.get());
    EXPECT_EQ(command->action(), fw::Selector("addImportTextureMenuItemClicked:"));
    EXPECT_EQ(command->target(), target.get());
}

TEST_F(TextureMenuTest, IconsAreMadeWhenTheirItemIsShownAt14By14AndAVanishedFileHasNone)
{
    TexRep* root = TextureMenus::rootTextureMenu(document.get());
    TexRep* tile = root->childByIncompletePath("Textures:Tiles/Tile 2.png");
    TexRep* gone = root->childByIncompletePath("DocImportTextures:Gone.png");
    ASSERT_TRUE(tile && gone);
    fw::Ref<fw::MenuItem> item = tile->doMakeMenuItem(nullptr);
    EXPECT_FALSE(tile->iconIsMade()) << "no picture is read before its menu opens";
    EXPECT_EQ(item->image(), nullptr);
    // Making the item and giving it its picture are separate calls; only this second one reads the
    // file.
    tile->doFinalizeMenuItem(item.get());
    ASSERT_TRUE(item->image());
    EXPECT_EQ(item->image()->size(), fw::Size(14, 14));
    // The 20 by 10 source ends up as 14 by 14 real pixels and is not merely drawn at that size.
    EXPECT_EQ(item->image()->pixelsWide(), 14);
    fw::Ref<fw::MenuItem> goneItem = gone->doMakeMenuItem(nullptr);
    gone->doFinalizeMenuItem(goneItem.get());
    // The icon counts as made although there is no image: the flag records that the attempt is
    // over, and not that it succeeded.
    EXPECT_TRUE(gone->iconIsMade());
    EXPECT_EQ(goneItem->image(), nullptr);
    EXPECT_TRUE(log.contains("completePath"));
}

TEST_F(TextureMenuTest, AFlushedTreeIsBuiltAgainFromTheTableOfThatMoment)
{
    TexRep* first = TextureMenus::rootTextureMenu(document.get());
    writePicture(imports + "Later.png");
    table()->addImportedTextureMConfig("DocImportTextures:Later.png");
    // The tree was built before the import and does not follow the table by itself.
    EXPECT_FALSE(first->childByIncompletePath("DocImportTextures:Later.png"));
    // Resetting the import folder rebuilds that part alone; the flush further down drops the whole
    // tree.
    TextureMenus::importTextureMenu(document.get())->resetChilds();
    EXPECT_EQ(outline(TextureMenus::importTextureMenu(document.get())), "Brick, Gone, Later, ---, A[12ab](x, y)");
    // The tree is fetched again after the flush, and first is not used from here on.
    TextureMenus::flushTextureMenus(document.get());
    TexRep* second = TextureMenus::rootTextureMenu(document.get());
    EXPECT_TRUE(second->childByIncompletePath("DocImportTextures:Later.png"));
}

TEST(TextureMenuNames, DisplayNamesOfPaths)
{
    // Only the last part of the path is shown, cut at its first dot: Oak.small.tif gives Oak. Oak1
    // is shown as Oak too, and text without a colon is answered with a fixed message.
    const struct {
        const char* path;
        const char* shown;
    } cases[] = {
        {"DocImportTextures:Oak.tif", "Oak"},
        {"DocImportTextures:Oak.small.tif", "Oak"},
        {"DocImportModels:Chair[1f2e]/Textures/wood.jpg", "wood"},
        {"Textures:Woods/Oak1.png", "Oak"},
        {"Textures:Woods", "Woods"},
        {"no colon", "invalid incomplete path"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TexRep::localizeIncompletePath(c.path), c.shown) << c.path;
}
