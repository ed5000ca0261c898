// The package layout, the private folder of untitled packages, and packages that are not whole.
#include "DocumentFixture.h"

#include "Classes/Application/PathCompleter.h"
#include "Classes/Application/PathCompleterUtils.h"
#include "Classes/3D/Resources/ResourceSeams.h"

#include "Platform/Archive/KeyedArchiver.h"
#include "Platform/Core/Bundle.h"

#include <sys/stat.h>

TEST_F(DocumentTest, ANewPackageHoldsExactlyItsEntries)
{
    // Hidden entries are listed too at both levels, so a stray dot file or a leftover temporary
    // file in a new package would fail the test.
    const QString package = path("New.domovia");
    ASSERT_TRUE(TmpDirAccess::createBundleStructureAt(package));
    EXPECT_EQ(QDir(package).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"Contents"});
    QStringList entries = QDir(BundleAccess::contentPathFromBundlePath(package))
                              .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // Sorted to match the expected list, whatever order the folder listing uses.
    entries.sort();
    EXPECT_EQ(entries, QStringList({"CacheRef", "ImportModels", "ImportTextures", "Materials.xml", "PkgInfo"}));
    EXPECT_EQ(fileBytes(BundleAccess::pkgPathFromBundlePath(package)), QByteArray("????????"));
    // The material file starts as a byte-for-byte copy of the template in the resources.
    EXPECT_EQ(fileBytes(BundleAccess::materialConfigPathFromBundlePath(package)),
              fileBytes(fw::Bundle::mainBundle().resourcePath() + "/Models/XMLGlobal/MaterialsTemplate.xml"));
    const QString cacheRef = BundleAccess::cacheRefFromBundlePath(package);
    EXPECT_TRUE(BundleAccess::cacheRefIsWellFormed(cacheRef)) << cacheRef.toStdString();
}

TEST_F(DocumentTest, UntitledPackagesLiveInAPrivateFolderUnderTheFirstFreeName)
{
    const QString privateFolder = TmpDirAccess::privateTmpFolder();
    ASSERT_FALSE(privateFolder.isEmpty());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(privateFolder).constData(), &st), 0);
    // The mask removes the file type bits and leaves the permissions: the owner may do everything,
    // group and others nothing.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_FALSE(privateFolder.startsWith(QDir::tempPath() + "/Domovia"));

    // With the names 0 and 1 taken, the first free one is tmp2.
    ASSERT_TRUE(TmpDirAccess::createBundleStructureAt(privateFolder + "/tmp0.domovia"));
    ASSERT_TRUE(TmpDirAccess::createBundleStructureAt(privateFolder + "/tmp1.domovia"));
    EXPECT_EQ(TmpDirAccess::findTmpPath(), privateFolder + "/tmp2.domovia");
    // findTmpPath only works out a name and reserves nothing, so the new document arrives at the
    // same tmp2 that was returned a line earlier.
    fw::Ref<MyDocument> doc = makeNewDocument();
    EXPECT_EQ(doc->tmpBundlePath(), privateFolder + "/tmp2.domovia");
    doc->close();
    EXPECT_TRUE(TmpDirAccess::removeBundleStructureAt(privateFolder + "/tmp0.domovia"));
    EXPECT_TRUE(TmpDirAccess::removeBundleStructureAt(privateFolder + "/tmp1.domovia"));
    // Removing a package that is already gone, or an empty path, answers false instead of counting
    // as done.
    EXPECT_FALSE(TmpDirAccess::removeBundleStructureAt(privateFolder + "/tmp1.domovia"));
    EXPECT_FALSE(TmpDirAccess::removeBundleStructureAt(QString()));
}

TEST_F(DocumentTest, CopyingAPackageThatCannotBeCopiedKeepsBothSides)
{
    const QString source = path("Source.domovia");
    const QString destination = path("Destination.domovia");
    ASSERT_TRUE(TmpDirAccess::createBundleStructureAt(source));
    ASSERT_TRUE(TmpDirAccess::createBundleStructureAt(destination));
    // The cache reference serves as the destination's mark: it stays the same if the destination
    // was left alone and equals the source's once the copy has gone through.
    const QByteArray oldCacheRef = fileBytes(BundleAccess::cacheRefPathFromBundlePath(destination));
    // A link inside the source is refused, so the copy fails half way.
    ASSERT_TRUE(QFile::link("/etc/hostname", BundleAccess::contentPathFromBundlePath(source) + "/Link"));
    EXPECT_FALSE(TmpDirAccess::moveBundleStructureFrom(source, destination, nullptr));
    EXPECT_TRUE(QFileInfo(source).isDir());
    EXPECT_EQ(fileBytes(BundleAccess::cacheRefPathFromBundlePath(destination)), oldCacheRef);
    // Only the two packages may be in the folder. A half-made copy left beside them, even a hidden
    // one, would raise the count.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);

    // With the link gone the same call succeeds, which shows that the link was the only obstacle.
    // In spite of its name the function copies: the source is still there afterwards.
    QFile::remove(BundleAccess::contentPathFromBundlePath(source) + "/Link");
    EXPECT_TRUE(TmpDirAccess::moveBundleStructureFrom(source, destination, nullptr));
    EXPECT_TRUE(QFileInfo(source).isDir());
    EXPECT_EQ(fileBytes(BundleAccess::cacheRefPathFromBundlePath(destination)),
              fileBytes(BundleAccess::cacheRefPathFromBundlePath(source)));
    EXPECT_FALSE(TmpDirAccess::moveBundleStructureFrom(QString(), destination, nullptr));
}

// Packages that are not whole: each opens with a clear error and nothing on disk changes.
TEST_F(DocumentTest, BrokenPackagesOpenWithAnErrorAndChangeNothing)
{
    fw::Ref<MyDocument> doc = makePlannedDocument();
    QString error;
    ASSERT_TRUE(doc->saveToURL(path("Good.domovia"), &error));
    // The intact bytes are kept as the raw material for the truncated and corrupted cases.
    const QByteArray good = fileBytes(BundleAccess::objectsPathFromBundlePath(path("Good.domovia")));

    QString ignored;
    // A well-formed archive whose root is a string, so decoding works and the failure has to come
    // from checking what kind of object the root is.
    const QByteArray otherRoot = fw::KeyedArchiver::archivedDataWithRootObject(fw::Value(QStringLiteral("x")), &ignored);

    struct Case {
        const char* name;
        std::function<void(const QString& package)> damage;
    };
    // Replaces the whole Objects file. The file closes when the lambda returns, so the bytes are
    // on disk before the folder is listed and the package is read.
    const auto writeObjects = [](const QString& package, const QByteArray& bytes) {
        QFile f(BundleAccess::objectsPathFromBundlePath(package));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    // Each entry damages a fresh copy in one way. The closures hold good, otherRoot and
    // writeObjects by reference, so those have to stay alive until the loop below has finished.
    const std::vector<Case> cases = {
        {"no Objects", [](const QString& p) { QFile::remove(BundleAccess::objectsPathFromBundlePath(p)); }},
        {"empty Objects", [&](const QString& p) { writeObjects(p, {}); }},
        {"truncated", [&](const QString& p) { writeObjects(p, good.left(good.size() / 2)); }},
        {"corrupted", [&](const QString& p) {
             QByteArray bad = good;
             // Flips bits in the bytes 40, 137, 234 and so on, leaving the first 40 as they are so
             // that the start still looks like an archive. The mask is not zero, so every byte it
             // touches really changes.
             for (qsizetype i = 40; i < bad.size(); i += 97)
                 bad[i] = char(bad[i] ^ 0x5a);
             writeObjects(p, bad);
         }},
        {"not an archive", [&](const QString& p) { writeObjects(p, "<plist>no</plist>"); }},
        {"archive without a building", [&](const QString& p) { writeObjects(p, otherRoot); }},
        {"Objects is a folder", [](const QString& p) {
             // The file has to go first, because a folder cannot be made under a name that a file
             // still holds.
             QFile::remove(BundleAccess::objectsPathFromBundlePath(p));
             QDir().mkpath(BundleAccess::objectsPathFromBundlePath(p));
         }},
        {"no Contents", [](const QString& p) { QDir(BundleAccess::contentPathFromBundlePath(p)).removeRecursively(); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter gives each case its own name, Broken0, Broken1 and so on, so that no damage
        // carries over to the next case.
        const QString package = path(QStringLiteral("Broken%1.domovia").arg(n++));
        ASSERT_TRUE(TmpDirAccess::copyTree(path("Good.domovia"), package));
        c.damage(package);
        // Listed after the damage and before the read, so that any difference later comes from
        // opening or closing the document.
        const QStringList before = treeListing(folder.path());

        fw::Ref<MyDocument> read = fw::make<MyDocument>();
        read->init();
        QString why;
        // A refused read must give a reason and leave the document as if it had never been tied to
        // a file, with neither the loaded flag nor a file address set.
        EXPECT_FALSE(read->readFromURL(package, MyDocument::DocumentType, &why));
        EXPECT_FALSE(why.isEmpty());
        EXPECT_FALSE(read->didLoadDocumentFromFile());
        EXPECT_TRUE(read->fileURL().isEmpty());
        read->close();

        // Taken after close, and over the whole test folder, so files that the read left beside
        // the package are noticed as well.
        const QStringList after = treeListing(folder.path());
        EXPECT_EQ(after, before);
    }
}

TEST_F(DocumentTest, StoredPropertiesAreReadAsKnownEntriesOnly)
{
    fw::Ref<MyDocument> doc = makePlannedDocument();
    // Remembered before the entry is overwritten, as the reference for the counter after the read.
    const qint64 floorUnique = doc->properties()->objectForKey("floorUnique").toInt();
    // A crafted dictionary: a lower floor counter, a key path, an unknown key, a value of another kind.
    doc->properties()->setObject(fw::Value(3), "floorUnique");
    // A dotted key must be taken as an unknown name and dropped. If it were followed as a path, a
    // file could set values deep inside the document's preferences.
    doc->properties()->setObject(fw::Value(7), "guiprefs.properties.toolIndex");
    doc->properties()->setObject(fw::Value(QStringLiteral("x")), "zoomIndex");
    doc->properties()->setObject(fw::Value(1), "navMode");
    QString error;
    ASSERT_TRUE(doc->saveToURL(path("Crafted.domovia"), &error)) << error.toStdString();

    fw::Ref<MyDocument> read = fw::make<MyDocument>();
    read->init();
    ASSERT_TRUE(read->readFromURL(path("Crafted.domovia"), MyDocument::DocumentType, &error));
    fw::Dictionary* p = read->properties();
    // The counter stays at the highest floor the building has, above the stored one.
    EXPECT_EQ(p->objectForKey("floorUnique").toInt(), floorUnique);
    {
        // Adding a floor shows that the corrected counter is really used: the new floor gets the
        // next number after the highest one. Had the stored 3 been taken over, the number would
        // not follow on from the floors in the building.
        AccessorDoc accessor(read.get(), AccessorReason::EditCommand, true);
        Floor* added = read->building()->createFloorAndDontSetupUndo(accessor, nullptr, nullptr, QString(), false, true);
        EXPECT_EQ(added->unique().toLongLong(), floorUnique + 1);
    }
    EXPECT_FALSE(p->containsKey("guiprefs.properties.toolIndex"));
    // The stored text is of the wrong kind for this entry, so the document keeps 3.
    EXPECT_EQ(p->objectForKey("zoomIndex").toInt(), 3);
    // The entries are judged one by one: navMode is known and well formed, so it is taken even
    // though its neighbours are refused.
    EXPECT_EQ(read->navMode(), 1);
    EXPECT_TRUE(quiet.contains("unknown property"));
    read->close();  // its private copy goes with it
    doc->close();
}

struct PathCase {
    // A prefix that names a base folder, a colon, and the path below that folder.
    const char* incomplete;
    const char* expected;  // "@R" the resources, "@P" the package; empty: refused
};

TEST_F(DocumentTest, IncompletePathsCompleteInsideTheirFolder)
{
    fw::Ref<MyDocument> doc = makeNewDocument();
    const QString resources = fw::Bundle::mainBundle().resourcePath();
    const QString package = doc->currentBundlePath();
    // The rows with dots show where the limit lies. Models:x/../Doors/door.xml steps back only as
    // far as Models, so it is accepted and returned with its dots. Textures:x/../../../y climbs
    // two levels above Textures and is refused with an empty string. An unknown prefix such as Foo
    // becomes an ordinary folder name, and a path with two colons comes back unchanged.
    const std::vector<PathCase> cases = {
        {"Models:Stairs/Config/C_Stair_Simple_1.xml", "@R/Models/Stairs/Config/C_Stair_Simple_1.xml"},
        {"Textures:Wood/oak.jpg", "@R/Models/Textures/Wood/oak.jpg"},
        {"DocImportTextures:/oak.png", "@P/Contents/ImportTextures/oak.png"},
        {"DocImportModels:chair/chair.dvt", "@P/Contents/ImportModels/chair/chair.dvt"},
        {"BgLayers:layer1.png", "@P/Contents/BgLayers/layer1.png"},
        {"Untranslated:", ""},
        {"Untranslated:home/user/a.png", "/home/user/a.png"},
        {"Untranslated:/home/user/a.png", "/home/user/a.png"},
        {"Foo:bar.png", "Foo/bar.png"},
        {"a:b:c", "a:b:c"},
        {"Models:../../etc/passwd", ""},
        {"DocImportTextures:../../Objects", ""},
        {"Textures:x/../../../y", ""},
        {"Models:x/../Doors/door.xml", "@R/Models/x/../Doors/door.xml"},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.incomplete);
        QString expected = QString::fromUtf8(c.expected);
        // The placeholders are filled in here because both folders are known only when the test
        // runs.
        expected.replace("@R", resources).replace("@P", package);
        EXPECT_EQ(doc->pathCompleter()->completePath(QString::fromUtf8(c.incomplete)), expected);
    }
    // A bare prefix without a colon gives its base folder, though a note is logged.
    EXPECT_EQ(doc->pathCompleter()->completePath("Models"), resources + "/Models");
    EXPECT_TRUE(quiet.contains("only 1 component is ok?"));
    EXPECT_TRUE(quiet.contains("unknown prefix"));

    // The leading slash of the second part is dropped in merging and in splitting, so Models:/a/b
    // cannot be mistaken for an absolute path.
    EXPECT_EQ(PathCompleterUtils::mergePrefix("DocImportTextures", "/oak.png"), "DocImportTextures:oak.png");
    EXPECT_EQ(PathCompleterUtils::splitInPrefixAndSuffix("Models:/a/b"), QStringList({"Models", "a/b"}));
    // Three parts are returned as they are, which lets a caller see that this is not one prefix
    // with one suffix.
    EXPECT_EQ(PathCompleterUtils::splitInPrefixAndSuffix("a:b:c").size(), 3);
    EXPECT_EQ(PathCompleterUtils::prefixOf("Models:a"), "Models");
    EXPECT_EQ(PathCompleterUtils::suffixOf("plain"), "");
    // A valid path needs a prefix, so a plain file name is not enough.
    EXPECT_FALSE(PathCompleterUtils::pathIsValid("plain.png"));
    EXPECT_TRUE(PathCompleterUtils::pathIsValid("Models:plain.png"));
}

// The 3D view loads a model imported into the document from the document's package, and a library
// model from the resources, as the document itself completes them.
TEST_F(DocumentTest, TheSceneCompletesModelPathsAgainstTheirDocument)
{
    fw::Ref<MyDocument> doc = makeNewDocument();
    fw::LogCapture log;
    // The scene reaches the paths through this seam, so the test takes the same way in and
    // compares the result with the document's own completer.
    IDocumentModelPaths& paths = fw::Seam<IDocumentModelPaths>::get();
    for (const char* incomplete : {"DocImportModels:chair/chair.dvt", "DocImportTextures:/oak.png", "Models:Stairs/Config/C_Stair_Simple_1.xml"}) {
        SCOPED_TRACE(incomplete);
        EXPECT_EQ(paths.CompletePath(FilePath(QString::fromUtf8(incomplete)), doc.get()),
                  doc->pathCompleter()->completePath(QString::fromUtf8(incomplete)));
    }
    // The comparison above would also hold if both sides returned an empty string. This check
    // shows that the model's path really lies in the document's package.
    EXPECT_TRUE(paths.CompletePath(FilePath("DocImportModels:chair/chair.dvt"), doc.get()).startsWith(doc->currentBundlePath()));
    EXPECT_FALSE(log.contains("not connected")) << log.lines().join('\n').toStdString();
}

TEST_F(DocumentTest, CacheReferencesAreTakenOnlyInTheirOwnForm)
{
    // The accepted form is three groups of digits joined by dots, of any length from 0.1.0
    // upwards.
    for (const char* good : {"12345.788000000.12345678901234567890123456", "0.1.0"})
        EXPECT_TRUE(BundleAccess::cacheRefIsWellFormed(good)) << good;
    // Among the refused are too few groups, letters, and a good reference followed by more text.
    // The trailing line break has a case of its own because a pattern's end mark can match just
    // before it.
    for (const char* bad : {"", "../..", "12.34", "1.2.3/..", "a.b.c", "1.2.3\n", "/tmp/x.1.2"})
        EXPECT_FALSE(BundleAccess::cacheRefIsWellFormed(bad)) << bad;
    const QString package = path("Ref.domovia");
    ASSERT_TRUE(TmpDirAccess::createBundleStructureAt(package));
    QFile f(BundleAccess::cacheRefPathFromBundlePath(package));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("../../../home");
    // Closed before the reference is read back, so that the bytes are no longer waiting in the
    // file's buffer.
    f.close();
    // A malformed reference on disk comes back as an empty string, so the path in the file never
    // reaches the caller.
    EXPECT_EQ(BundleAccess::cacheRefFromBundlePath(package), QString());
}

// A save in place keeps the package's permissions: those of its folders and files as they were
// found when it opened, and the package folder's as they are when it is saved.
TEST_F(DocumentTest, SavingInPlaceKeepsThePackagesPermissions)
{
    // Gives the permission bits alone, or -1 if the path cannot be examined, so a missing file can
    // never match an expected mode.
    const auto mode = [](const QString& p) {
        struct stat st {};
        return ::stat(QFile::encodeName(p).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    const QString package = path("Shared.domovia");
    {
        // The first document only produces the package and is closed before the permissions are
        // changed.
        fw::Ref<MyDocument> doc = makePlannedDocument();
        QString error;
        ASSERT_TRUE(doc->saveToURL(package, &error)) << error.toStdString();
        doc->close();
    }
    const QString contents = BundleAccess::contentPathFromBundlePath(package);
    const QString textures = BundleAccess::importTexturesPathFromBundlePath(package);
    const QString objects = BundleAccess::objectsPathFromBundlePath(package);
    ASSERT_EQ(::chmod(QFile::encodeName(package).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(contents).constData(), 0755), 0);
    // The textures folder gets a mode different from its parents, so a save that gave every folder
    // the same permissions would be caught.
    ASSERT_EQ(::chmod(QFile::encodeName(textures).constData(), 0750), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(objects).constData(), 0644), 0);

    fw::Ref<MyDocument> doc = fw::make<MyDocument>();
    doc->init();
    QString error;
    // The modes are set before this read because the read is when those of the inner folders are
    // noted.
    ASSERT_TRUE(doc->readFromURL(package, MyDocument::DocumentType, &error)) << error.toStdString();
    doc->documentDidLoad();
    // Saves to the address the document was opened from, which is the save in place that has to
    // carry the permissions over.
    ASSERT_TRUE(doc->saveToURL(package, &error)) << error.toStdString();
    EXPECT_EQ(mode(package), 0755);
    EXPECT_EQ(mode(contents), 0755);
    EXPECT_EQ(mode(textures), 0750);
    // Changed while the document was open: the package folder keeps its new permissions.
    ASSERT_EQ(::chmod(QFile::encodeName(package).constData(), 0751), 0);
    ASSERT_TRUE(doc->saveToURL(package, &error)) << error.toStdString();
    EXPECT_EQ(mode(package), 0751);
    // The inner folder must keep its mode through the second save too, and must not pick up the
    // package folder's new 0751.
    EXPECT_EQ(mode(textures), 0750);
    doc->close();
}
