#include "Classes/Base/FilePath.h"
#include "Classes/Base/FilePathFolders.h"
#include "Classes/Base/SpecialFilePathDescriptorBase.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Log.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

// Library folders and one document package in a temporary folder.
class FilePathTest : public testing::Test {
protected:
    QTemporaryDir dir;
    fw::Ref<fw::Dictionary> document = fw::Dictionary::create();
    QString models, textures, package;

    void SetUp() override
    {
        models = dir.filePath("Resources/Models");
        textures = models + "/Textures";
        package = dir.filePath("Plan.dmv");
        QDir().mkpath(textures);
        QDir().mkpath(package + "/Contents/ImportModels");
        QDir().mkpath(package + "/Contents/ImportTextures");
        document->setObject(package, "bundlePath");
        FilePathFolders::setModelPath([this] { return models; });
        FilePathFolders::setTexturePath([this] { return textures; });
        auto packageOf = [](fw::Object* d) {
            auto* dict = dynamic_cast<fw::Dictionary*>(d);
            return dict ? dict->objectForKey("bundlePath").toString() : QString();
        };
        FilePathFolders::setCurrentBundlePath(packageOf);
        FilePathFolders::setImportModelsPath([packageOf](fw::Object* d) {
            QString p = packageOf(d);
            return p.isEmpty() ? QString() : p + "/Contents/ImportModels";
        });
        FilePathFolders::setImportTexturesPath([packageOf](fw::Object* d) {
            QString p = packageOf(d);
            return p.isEmpty() ? QString() : p + "/Contents/ImportTextures";
        });
    }
    void TearDown() override { FilePathFolders::reset(); }
};

}  // namespace

TEST_F(FilePathTest, ParsesPrintsAndCompletes)
{
    fw::LogCapture log;
    struct Case {
        const char* text;
        FilePathBaseId base;
        const char* relative;
        const char* incomplete;
        QString complete;
    };
    const Case cases[] = {
        {"Models:Stairs/Structure/S_Stair.xml", FilePathBaseId::Models, "Stairs/Structure/S_Stair.xml",
         "Models:Stairs/Structure/S_Stair.xml", models + "/Stairs/Structure/S_Stair.xml"},
        {"Textures:Woods/WoodenCeiling1.png", FilePathBaseId::Textures, "Woods/WoodenCeiling1.png",
         "Textures:Woods/WoodenCeiling1.png", textures + "/Woods/WoodenCeiling1.png"},
        {"DocImportModels:chair.dae", FilePathBaseId::DocImportModels, "chair.dae", "DocImportModels:chair.dae",
         package + "/Contents/ImportModels/chair.dae"},
        {"DocImportTextures:/wood.png", FilePathBaseId::DocImportTextures, "/wood.png",
         "DocImportTextures:/wood.png", package + "/Contents/ImportTextures/wood.png"},
        // Absolute paths read from text are no user choice: they do not complete.
        {"/Users/x/a.dae", FilePathBaseId::Untranslated, "Users/x/a.dae", "Untranslated:Users/x/a.dae", ""},
        // An unknown base word is no path.
        {"Foo:bar.xml", FilePathBaseId::Invalid, "bar.xml", "bar.xml", ""},
        {"a:b:c", FilePathBaseId::Invalid, "b:c", "b:c", ""},
        {":x", FilePathBaseId::Invalid, "x", "x", ""},
        {"plain.xml", FilePathBaseId::Invalid, "plain.xml", "plain.xml", ""},
    };
    for (const Case& c : cases) {
        FilePath f(c.text);
        EXPECT_EQ(f.GetBase(), c.base) << c.text;
        EXPECT_EQ(f.GetRelativePath(), c.relative) << c.text;
        EXPECT_EQ(f.GetIncompletePath(), c.incomplete) << c.text;
        EXPECT_EQ(f.GetCompletePath(document.get()), c.complete) << c.text;
    }
    EXPECT_TRUE(log.contains("GetBasePath_Incomplete - FilePathBaseId::Invalid"));
    EXPECT_TRUE(log.contains("GetBasePath_Complete - FilePathBaseId::Invalid"));
    EXPECT_EQ(FilePath("Models:a/b/c.xml").GetLastPathComponent(), "c.xml");
}

TEST_F(FilePathTest, CompletionStaysInsideItsBaseFolder)
{
    fw::LogCapture log;
    const char* refused[] = {"Models:../secret.txt", "Models:Stairs/../../x", "Textures://etc/passwd",
                             "DocImportModels:a/../../../../etc/passwd"};
    for (const char* t : refused) {
        EXPECT_EQ(FilePath(t).GetCompletePath(document.get()), "") << t;
    }
    EXPECT_EQ(log.count("GetCompletePath - path outside its base folder"), 4);
    // A link inside the library that leads out of it is refused as well.
    ASSERT_TRUE(QFile::link(dir.path(), models + "/escape"));
    EXPECT_EQ(FilePath("Models:escape/Plan.dmv").GetCompletePath(document.get()), "");
    // Also when the file (or more of the path) does not exist behind the link: the link
    // itself is what leads out.
    for (const char* t : {"Models:escape/no-such-file", "Models:escape/no/such/folder/file.xml", "Models:escape"})
        EXPECT_EQ(FilePath(t).GetCompletePath(document.get()), "") << t;
    // A dangling link is refused too: what is made through it would land at its target.
    ASSERT_TRUE(QFile::link(dir.filePath("nowhere"), models + "/dangling"));
    EXPECT_EQ(FilePath("Models:dangling/file.xml").GetCompletePath(document.get()), "");
    // A link that stays inside completes, existing or not.
    ASSERT_TRUE(QFile::link(textures, models + "/inner"));
    EXPECT_EQ(FilePath("Models:inner/no-such-file").GetCompletePath(document.get()), models + "/inner/no-such-file");
    EXPECT_EQ(FilePath("Models:missing/folder/file.xml").GetCompletePath(document.get()), models + "/missing/folder/file.xml");
    // Names that merely contain dots are fine.
    EXPECT_EQ(FilePath("Models:a..b/c.xml").GetCompletePath(document.get()), models + "/a..b/c.xml");
}

TEST_F(FilePathTest, UserChosenAbsolutePathsComplete)
{
    FilePath chosen = FilePath::userChosenPath("/home/u/models/a.dae");
    EXPECT_TRUE(chosen.IsUserChosen());
    EXPECT_EQ(chosen.GetIncompletePath(), "Untranslated:home/u/models/a.dae");
    EXPECT_EQ(chosen.GetCompletePath(nullptr), "/home/u/models/a.dae");
    FilePath reread(chosen.GetIncompletePath());
    EXPECT_FALSE(reread.IsUserChosen());
    EXPECT_EQ(reread, chosen);  // equality is base and path
    EXPECT_FALSE(FilePath::userChosenPath("relative/a.dae").IsUserChosen());
}

// A path read back (not chosen) completes only inside a folder allowed at that moment, and only
// while it is: every allow is undone by one forbid; "..", a sibling folder of a longer name and a
// link out of the folder are not inside.
TEST_F(FilePathTest, AnAllowedFolderLetsUntranslatedPathsInsideItComplete)
{
    const QString folder = dir.filePath("import");
    QDir().mkpath(folder + "/sub");
    QDir().mkpath(dir.filePath("import2"));
    QFile::link(dir.path(), folder + "/up");
    struct Case {
        QString path;
        bool completes;
    } cases[] = {
        {folder + "/duck.tga", true},
        {folder + "/sub/duck.tga", true},
        {folder + "/../import2/duck.tga", false},
        {dir.filePath("import2/duck.tga"), false},
        {folder + "/up/Plan.dmv", false},
        {folder, false},
    };
    const auto completes = [](const QString& p) {
        return !FilePath("Untranslated:" + p.mid(1)).GetCompletePath(nullptr).isEmpty();
    };
    fw::LogCapture log;
    for (const Case& c : cases)
        EXPECT_FALSE(completes(c.path)) << c.path.toStdString() << " before any allow";
    FilePath::AllowUntranslatedFolder(folder);
    FilePath::AllowUntranslatedFolder(folder + "/");
    for (const Case& c : cases)
        EXPECT_EQ(completes(c.path), c.completes) << c.path.toStdString();
    FilePath::ForbidUntranslatedFolder(folder);
    EXPECT_TRUE(completes(folder + "/duck.tga")) << "one allow is still in force";
    FilePath::ForbidUntranslatedFolder(folder);
    for (const Case& c : cases)
        EXPECT_FALSE(completes(c.path)) << c.path.toStdString() << " after the last forbid";
    FilePath::AllowUntranslatedFolder("relative/import");
    EXPECT_FALSE(completes("/relative/import/duck.tga"));
}

TEST_F(FilePathTest, EqualityAndMissingFolders)
{
    EXPECT_EQ(FilePath(FilePathBaseId::Models, "a.xml"), FilePath("Models:a.xml"));
    EXPECT_NE(FilePath(FilePathBaseId::Models, "a.xml"), FilePath(FilePathBaseId::Textures, "a.xml"));
    EXPECT_EQ(FilePath(FilePathBaseId::Models, QString()).GetRelativePath(), "");
    FilePath none;
    EXPECT_EQ(none.GetBase(), FilePathBaseId::Invalid);
    EXPECT_EQ(none.GetCompletePath(nullptr), "");

    // A document without a package: the package folders are absent.
    EXPECT_EQ(FilePath("DocImportModels:x.dae").GetCompletePath(nullptr), "");
    FilePathFolders::reset();
    fw::LogCapture log;
    EXPECT_EQ(FilePath("Models:x.xml").GetCompletePath(nullptr), "");
    EXPECT_EQ(FilePath("Models:y.xml").GetCompletePath(nullptr), "");
    EXPECT_EQ(log.count("no folder supplied yet : PathFactory::modelPath"), 1);
}

TEST(FilePathBaseIds, WordsAndPrefixes)
{
    fw::LogCapture log;
    EXPECT_EQ(FilePathBaseIdFromName("DocImportTextures"), FilePathBaseId::DocImportTextures);
    EXPECT_EQ(FilePathBaseIdFromName("models"), FilePathBaseId::Invalid);
    EXPECT_EQ(FilePathBaseIdName(FilePathBaseId::Textures), "Textures");
    EXPECT_EQ(FilePathBaseIdName(FilePathBaseId(9)), "NO_MCONFIG_INCOMPLETE_PATH");
    EXPECT_EQ(GetBasePath_Incomplete(FilePathBaseId::Untranslated), "Untranslated:");
    EXPECT_EQ(GetBasePath_Incomplete(FilePathBaseId(7)), "");
    EXPECT_TRUE(log.contains("GetBasePath_Incomplete - unknown PathBaseId : 7"));
    EXPECT_EQ(GetBasePath_Complete(FilePathBaseId::Untranslated, nullptr), "/");
    EXPECT_EQ(GetBasePath_Complete(FilePathBaseId(-3), nullptr), "");
    EXPECT_TRUE(log.contains("GetBasePath_Complete - unknown PathBaseId : -3"));
}

TEST(SpecialFilePaths, RegistryFollowsParents)
{
    ClearSpecialFilePathRegistryForTesting();
    RegisterApplicationSpecialFilePaths();
    fw::LogCapture log;
    QString resources = fw::Bundle::mainBundle().resourcePath();
    EXPECT_EQ(GetSpecialPath(12), resources + "/Models/Textures");
    EXPECT_EQ(GetSpecialPath(8), resources + "/Samples");
    EXPECT_EQ(GetSpecialPath(5), fw::Bundle::mainBundle().bundlePath());
    EXPECT_EQ(GetSpecialPath(20), "");
    EXPECT_TRUE(log.contains("GetPath - call forbidden! 'document reference'"));
    EXPECT_EQ(GetSpecialPath(13), "");
    EXPECT_TRUE(log.contains("GetSpecialPath - descriptor == NULL"));
    EXPECT_EQ(GetApplicationResourcesPath(), resources);

    // A cycle of parents ends with the missing-descriptor line instead of recursing.
    RegisterSpecialFilePathDescriptor(new SpecialFilePathDescriptor(30, "a", 31));
    RegisterSpecialFilePathDescriptor(new SpecialFilePathDescriptor(31, "b", 30));
    EXPECT_EQ(GetSpecialPath(30), "");

    // Registering an id again replaces its descriptor instead of adding a second entry.
    RegisterSpecialFilePathDescriptor(new SpecialFilePathDescriptor(8, "Examples", 6));
    EXPECT_EQ(GetSpecialPath(8), resources + "/Examples");
    ClearSpecialFilePathRegistryForTesting();
}

namespace {
// The process's open file descriptors (the listing's own included, the same each time).
int filePathOpenDescriptorCount()
{
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}
}  // namespace

// Registering the paths again and again and resolving each keeps no file open: the registry
// holds the descriptors as objects only, replaced ones deleted.
TEST(SpecialFilePaths, RegisteringAndResolvingThePathsLeavesNoFileOpen)
{
    ClearSpecialFilePathRegistryForTesting();
    const int before = filePathOpenDescriptorCount();
    for (int round = 0; round < 3; ++round) {
        RegisterApplicationSpecialFilePaths();
        for (int id : {5, 6, 7, 8, 9, 10, 11, 12})
            EXPECT_FALSE(GetSpecialPath(id).isEmpty()) << id;
    }
    EXPECT_EQ(filePathOpenDescriptorCount(), before);
    ClearSpecialFilePathRegistryForTesting();
}

namespace {
// Says so on the error stream when it is deleted.
class TellingDescriptor : public SpecialFilePathDescriptor {
public:
    using SpecialFilePathDescriptor::SpecialFilePathDescriptor;
    ~TellingDescriptor() override { std::fputs("descriptor deleted\n", stderr); }
};
}  // namespace

TEST(SpecialFilePaths, TheRegistryDeletesItsDescriptorsWithTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ClearSpecialFilePathRegistryForTesting();
            RegisterApplicationSpecialFilePaths();
            RegisterSpecialFilePathDescriptor(new TellingDescriptor(40, "Telling", 6));
            std::exit(0);
        },
        testing::ExitedWithCode(0), "descriptor deleted");
}
