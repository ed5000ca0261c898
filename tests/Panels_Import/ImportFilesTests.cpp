// The files of an import: model names that stay one safe, unique file name in the package,
// the folder that holds a model and its textures, and the texture copies, which take only
// images from inside the confirmed folder and never overwrite one another.

#include "Classes/Panels/Import/ImportFiles.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

namespace {

// The ASSERT leaves only this helper, since it returns void, so after a failed open the calling
// test still goes on. The file is flushed and closed when f goes out of scope, which makes the
// bytes visible to the code under test.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// The encoder follows the extension of the path. JPEG is lossy, so only PNG files are suitable for
// an exact pixel comparison later.
void writeImage(const QString& path, QRgb colour)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path)) << path.toStdString();
}

// Names go into the XML exactly as given, so they must not need escaping. Each document also
// carries one image element under library_materials, outside library_images, even when the list is
// empty.
QByteArray colladaNaming(const QStringList& images)
{
    QByteArray text = "<?xml version=\"1.0\"?>\n<COLLADA><library_images>";
    for (const QString& i : images)
        text += "<image id=\"i\"><init_from>" + i.toUtf8() + "</init_from></image>";
    text += "</library_images><library_materials><image><init_from>ignored/never.png</init_from></image>"
            "</library_materials></COLLADA>";
    return text;
}

TEST(ImportNames, NameTable)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    // Together these two take the names Chair and Chair (2), so the next Chair gets number 3. The
    // hidden .Table[1] and the plain file Lamp[1] must not count as imports, which is why Table
    // and Lamp stay unnumbered below.
    QDir(folder).mkpath(QStringLiteral("Chair[1234]"));
    QDir(folder).mkpath(QStringLiteral("Chair (2)[5678]"));
    QDir(folder).mkpath(QStringLiteral(".Table[1]"));
    writeFile(folder + QStringLiteral("/Lamp[1]"), "not a folder");
    const QString untitled = fw::Bundle::mainBundle().localizedString(QStringLiteral("STR_UNTITLED_IMPORT_MODEL"));
    // Getting the key itself back would mean the text was not found, and the two blank-name rows
    // would then expect the wrong name.
    ASSERT_NE(untitled, QStringLiteral("STR_UNTITLED_IMPORT_MODEL"));
    struct Case {
        QString typed;
        QString name;
    };
    // The comparison with existing names is case-sensitive, so chair is free beside Chair.
    // Separators, colons and leading dots each become one underscore: "../x" has two dots and a
    // slash, giving "___x". A name of spaces alone counts as empty, yet the spaces around Sofa are
    // kept.
    const Case cases[] = {
        {QStringLiteral("Chair"), QStringLiteral("Chair (3)[h]")},
        {QStringLiteral("chair"), QStringLiteral("chair[h]")},
        {QStringLiteral("Table"), QStringLiteral("Table[h]")},
        {QStringLiteral("Lamp"), QStringLiteral("Lamp[h]")},
        {QStringLiteral("   "), untitled + QStringLiteral("[h]")},
        {QString(), untitled + QStringLiteral("[h]")},
        {QStringLiteral("  Sofa "), QStringLiteral("  Sofa [h]")},
        {QStringLiteral("../x"), QStringLiteral("___x[h]")},
        {QStringLiteral(".."), QStringLiteral("__[h]")},
        {QStringLiteral(".hidden"), QStringLiteral("_hidden[h]")},
        {QStringLiteral("a/b:c\\d"), QStringLiteral("a_b_c_d[h]")},
        {QStringLiteral("/etc/passwd"), QStringLiteral("_etc_passwd[h]")},
    };
    for (const Case& c : cases) {
        const QString name = ImportNameUtils::getNewImportName(c.typed, folder, QStringLiteral("h"));
        EXPECT_EQ(name, c.name) << c.typed.toStdString();
        const QString modelFolder = ImportNameUtils::modelFolderPath(folder, name);
        EXPECT_EQ(modelFolder, QDir::cleanPath(folder + QLatin1Char('/') + name)) << c.typed.toStdString();
    }
    // Still two after the loop: working out a name or a path creates no folder, so the rows cannot
    // influence one another.
    EXPECT_EQ(ImportNameUtils::getAllExistingImportNamesInFolder(folder).size(), 2);
    fw::LogCapture log;
    // Each of these would name the import folder itself, its parent or something deeper or
    // outside, instead of a direct child, and the refusal is an empty path.
    for (const QString& bad : {QStringLiteral(".."), QStringLiteral("../x"), QString(), QStringLiteral("a/b")})
        EXPECT_TRUE(ImportNameUtils::modelFolderPath(folder, bad).isEmpty()) << bad.toStdString();
}

TEST(ImportNames, HashIsTheTimeWithoutItsPointAndIsRemovedAgain)
{
    const QString hash = ImportHashUtils::generateHashcode();
    EXPECT_FALSE(hash.contains(QLatin1Char('.')));
    bool ok = false;
    // Seconds since 2001 with six decimals: well above 7e8 seconds once the point is dropped.
    EXPECT_GT(hash.toDouble(&ok), 7e14);
    EXPECT_TRUE(ok);
    // Only the last bracketed part is taken off, so a name that itself ends in brackets survives,
    // and a name without brackets comes back unchanged.
    EXPECT_EQ(ImportHashUtils::stringByRemovingHashcode(QStringLiteral("Chair (2)[123]")), QStringLiteral("Chair (2)"));
    EXPECT_EQ(ImportHashUtils::stringByRemovingHashcode(QStringLiteral("A [old][9]")), QStringLiteral("A [old]"));
    EXPECT_EQ(ImportHashUtils::stringByRemovingHashcode(QStringLiteral("Plain")), QStringLiteral("Plain"));
}

TEST(ImportFolders, DetectionTable)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    // Only textures the import copies count: images beside the model or below it.
    const QString model = root + "/a/Models/chair.dae";
    writeImage(root + "/a/Models/textures/wood.jpg", qRgb(1, 2, 3));
    writeImage(root + "/a/Models/my maps/t.jpg", qRgb(1, 2, 3));
    // A real, readable image, so its row below is refused for its location alone.
    writeImage(root + "/a/maps/x.jpg", qRgb(1, 2, 3));
    writeFile(root + "/a/Models/notes.png", "not an image");
    struct Case {
        const char* what;
        QStringList images;
        QString folder;
    };
    // The result is the model's own folder as soon as one named texture could be copied, and
    // otherwise the path of the model file. Names are percent-decoded, so my%20maps finds "my
    // maps".
    const Case cases[] = {
        {"textures below the model", {"textures/wood.jpg"}, root + "/a/Models"},
        {"names matched without regard to case", {"TEXTURES/Wood.JPG"}, root + "/a/Models"},
        {"spaces in a URL", {"my%20maps/t.jpg"}, root + "/a/Models"},
        {"maps beside the model's folder are not copied", {"../maps/x.jpg"}, model},
        {"no texture: the model itself", {}, model},
        {"an absolute system path is not proposed", {"file:///etc/hostname", "/usr/share/t.jpg"}, model},
        {"a missing texture", {"textures/none.jpg"}, model},
        {"a file that is no image", {"notes.png"}, model},
        {"one copied among refused ones", {"/etc/hostname", "textures/wood.jpg"}, root + "/a/Models"},
        {"an absolute name is not followed, even beside the model", {root + "/a/Models/textures/wood.jpg"}, model},
    };
    for (const Case& c : cases) {
        // Opening for writing truncates the file, so nothing of the previous row's document
        // remains.
        writeFile(model, colladaNaming(c.images));
        EXPECT_EQ(ImportFolderDetect::folderOfColladaModel(model), QDir::cleanPath(c.folder)) << c.what;
    }
    struct Confirm {
        QString chosen;
        bool accepted;
    };
    // The chosen folder must be the model's folder or one above it, compared by whole path
    // components: Models2 and Mod share leading text with Models but are refused. The root and a
    // trailing slash are the edge cases of such a comparison.
    const Confirm confirms[] = {
        {root + "/a/Models", true}, {root + "/a", true}, {root + "/a/", true}, {"/", true},
        {root + "/a/Models2", false}, {root + "/a/Mod", false}, {root + "/a/Models/textures", false}, {QString(), false},
    };
    for (const Confirm& c : confirms)
        EXPECT_EQ(ImportFolderDetect::canConfirm(c.chosen, root + "/a/Models"), c.accepted) << c.chosen.toStdString();
}

TEST(ImportCopies, TexturesOnlyFromInsideTheConfirmedFolderAndNeverOverwritten)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    const QString confirmed = root + "/source";
    const QString model = root + "/package/ImportModels/Chair[1]";
    QDir().mkpath(model);
    writeImage(confirmed + "/wood/grain.png", qRgb(200, 100, 0));
    writeImage(confirmed + "/oak/grain.png", qRgb(0, 100, 200));
    // Differs from its neighbour only in case, so this setup relies on a file system that keeps
    // the two apart.
    writeImage(confirmed + "/oak/Grain.png", qRgb(10, 10, 10));
    writeImage(root + "/outside/secret.png", qRgb(1, 2, 3));
    writeFile(confirmed + "/notes.png", "not an image at all");
    // Not in the list passed below, so it would show up in the package only if the copy swept the
    // whole folder.
    writeFile(confirmed + "/oak/.hidden.png", "x");
    // Must exist before the copy runs, so that the refusals are captured for the checks at the
    // end.
    fw::LogCapture log;
    // The repeated wood/grain.png must not produce a second copy. The path with ".." begins with
    // the confirmed folder's text but leads out of it, so it has to be resolved before it is
    // compared.
    const QHash<QString, QString> copied = ImportCopyUtils::copyModelTextures(
        model,
        {confirmed + "/wood/grain.png", confirmed + "/oak/grain.png", confirmed + "/oak/Grain.png", confirmed + "/wood/grain.png",
         root + "/outside/secret.png", confirmed + "/../outside/secret.png", confirmed + "/notes.png",
         confirmed + "/missing.png", "relative/grain.png"},
        confirmed);
    // Nine paths go in; one is a repeat and five are refused. The result maps each source path to
    // its file name in the model folder.
    EXPECT_EQ(copied.size(), 3);
    EXPECT_EQ(copied.value(confirmed + "/wood/grain.png"), QStringLiteral("grain.png"));
    EXPECT_EQ(copied.value(confirmed + "/oak/grain.png"), QStringLiteral("grain (2).png"));
    // Unlike model names, texture names clash without regard to case: Grain.png meets grain.png
    // and grain (2).png, so it gets number 3 while keeping its own capital.
    EXPECT_EQ(copied.value(confirmed + "/oak/Grain.png"), QStringLiteral("Grain (3).png"));
    EXPECT_EQ(QImage(model + "/grain.png").pixel(0, 0), qRgb(200, 100, 0));
    EXPECT_EQ(QImage(model + "/grain (2).png").pixel(0, 0), qRgb(0, 100, 200));
    // Hidden files are listed too, so any stray one left in the package would fail the comparison.
    QStringList files = QDir(model).entryList(QDir::Files | QDir::Hidden);
    // The default sort is case-sensitive: the capital G comes first, and the space in "grain (2)"
    // sorts before the dot in "grain.png".
    files.sort();
    EXPECT_EQ(files, (QStringList{"Grain (3).png", "grain (2).png", "grain.png"}));
    EXPECT_TRUE(log.contains(QStringLiteral("texture outside the confirmed folder")));
    EXPECT_TRUE(log.contains(QStringLiteral("not an image")));
}

}  // namespace
