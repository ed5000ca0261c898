// Packages crafted as an attacker would: links, pipes and devices in place of the entries a document
// reads and writes. Each is refused or left out, and neither the package nor anything beside it
// changes, whatever the document does before it is closed unsaved. Everything the tests make lies
// in their temporary folder.
#include "DocumentFixture.h"

#include "Classes/Application/MainWindowController.h"
#include "Classes/Application/MyDocumentController.h"
#include "Classes/Base/PackageFiles.h"
#include "Classes/Panels/Background/BackgroundEditorController.h"
#include "Classes/Panels/Background/BgContainer.h"
#include "Classes/Panels/Background/BgItem.h"
#include "Classes/Panels/Background/BgLayer.h"
#include "Classes/FloorPlan/PlanBackground.h"

#include "Platform/Core/RunLoop.h"
#include "Platform/Core/Seam.h"
#include "Platform/UI/Alert.h"
#include "Platform/UI/Button.h"
#include "tests/support/TreeListing.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QImage>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The listing as lines, so that a difference shows readably.
QStringList craftedTree(const QString& root)
{
    QStringList lines;
    for (const auto& [name, value] : treelisting::treeListing(root))
        lines << QString::fromLatin1(name.toPercentEncoding("/.") + ": " + value.left(40).toPercentEncoding(" /.<>?=\""));
    return lines;
}

// The lines only one listing has, "-" before and "+" after; empty when nothing changed.
std::string treeChanges(const QStringList& before, const QStringList& after)
{
    std::string changes;
    for (const QString& line : before)
        if (!after.contains(line))
            changes += "- " + line.toStdString() + "\n";
    for (const QString& line : after)
        if (!before.contains(line))
            changes += "+ " + line.toStdString() + "\n";
    return changes;
}

void writeCraftedFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

enum class Variant { RelativeLink, AbsoluteLink, Pipe, LinkToPipe, LinkToZeroDevice };

const char* variantName(Variant v)
{
    switch (v) {
    case Variant::RelativeLink: return "relative link out";
    case Variant::AbsoluteLink: return "absolute link out";
    case Variant::Pipe: return "pipe";
    case Variant::LinkToPipe: return "link to a pipe";
    case Variant::LinkToZeroDevice: return "link to a zero device";
    }
    return "";
}
}  // namespace

class CraftedPackageTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        // What lies beside the package: the user's pictures, a thesis, a pipe.
        writeCraftedFile(path("Pictures/2024/beach.jpg"), "beach");
        writeCraftedFile(path("Pictures/2024/sea/wave.jpg"), "wave");
        writeCraftedFile(path("Pictures/cat.jpg"), "cat");
        writeCraftedFile(path("thesis.txt"), "my thesis");
        ASSERT_EQ(::mkfifo(QFile::encodeName(path("outside-pipe")).constData(), 0600), 0);
        QImage picture(16, 12, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        ASSERT_TRUE(picture.save(path("scan.png"), "PNG"));
        fw::Ref<MyDocument> doc = makePlannedDocument();
        QString error;
        ASSERT_TRUE(doc->saveToURL(path("Good.domovia"), &error)) << error.toStdString();
        doc->close();
    }

    void TearDown() override
    {
        DocumentTest::TearDown();
        // Names that are not UTF-8 are beyond the temporary folder's own removal.
        PackageFiles::removeTree(folder.path());
    }

    // Puts the variant in place of the entry (relative to the package). A folder entry's links
    // point at the pictures, a file entry's at the thesis.
    void craft(const QString& package, const QString& entry, bool folderEntry, Variant variant)
    {
        const QString at = package + "/" + entry;
        ASSERT_TRUE(PackageFiles::kindAt(at) == PackageFiles::Kind::Missing || PackageFiles::removeTree(at));
        QDir().mkpath(QFileInfo(at).absolutePath());
        const int depth = int(entry.count('/')) + 1;  // from the entry's folder up to the temporary folder
        QString up;
        for (int i = 0; i < depth; ++i)
            up += "../";
        const QString target = folderEntry ? "Pictures" : "thesis.txt";
        const QByteArray name = QFile::encodeName(at);
        switch (variant) {
        case Variant::RelativeLink:
            ASSERT_EQ(::symlink(QFile::encodeName(up + target).constData(), name.constData()), 0);
            break;
        case Variant::AbsoluteLink:
            ASSERT_EQ(::symlink(QFile::encodeName(path(target)).constData(), name.constData()), 0);
            break;
        case Variant::Pipe: ASSERT_EQ(::mkfifo(name.constData(), 0600), 0); break;
        case Variant::LinkToPipe:
            ASSERT_EQ(::symlink(QFile::encodeName(path("outside-pipe")).constData(), name.constData()), 0);
            break;
        case Variant::LinkToZeroDevice: ASSERT_EQ(::symlink("/dev/zero", name.constData()), 0); break;
        }
    }

    // What a user does with an opened document short of saving it: the document settles, gets an
    // edit and a plan image, and is closed.
    void useAndCloseUnsaved(MyDocument& doc)
    {
        doc.documentDidLoad();
        doc.nextNodeUnique();
        doc.updateChangeCount(0);
        dropPlanImage(doc);
        doc.close();
    }

    // An interactive controller whose alerts are kept in shown as they come up.
    void watchAlerts(MyDocumentController& controller, std::vector<fw::Ref<fw::Alert>>& shown)
    {
        controller.setInteractive(true);
        controller.setAlertShownHandler([&shown](fw::Alert* alert, MyDocument*) { shown.push_back(fw::Ref<fw::Alert>(alert)); });
    }

    void dropPlanImage(MyDocument& doc)
    {
        {
            AccessorDoc drop(&doc, AccessorReason::PerformDrop, true);
            fw::Seam<IPlanBackground>::get().showBackgroundEditorPanel(&doc, {path("scan.png")}, fw::Point(10, 20), drop);
        }
        // The drop opens the background editor; its OK lays the image on the floor.
        if (BackgroundEditorController* editor = BackgroundEditorController::openEditorOfDocument(&doc))
            editor->doEndSheetConfirm(nullptr);
    }
};

TEST_F(CraftedPackageTest, LinksPipesAndDevicesInAPackageAreRefusedOrLeftOutAndNothingChanges)
{
    struct Entry {
        const char* path;
        bool folder;
        bool required;  // without it there is no document: the open is refused, naming it
    };
    const std::vector<Entry> entries = {
        {"Contents", true, true},
        {"Contents/Objects", false, true},
        {"Contents/Materials.xml", false, false},
        {"Contents/CacheRef", false, false},
        {"Contents/ModelIDMap", false, false},
        {"Contents/PkgInfo", false, false},
        {"Contents/LMDependencyListImported.plist", false, false},
        {"Contents/ImportTextures", true, false},
        {"Contents/ImportTextures/2024", true, false},
        {"Contents/ImportModels", true, false},
        {"Contents/BgLayers", true, false},
    };
    const std::vector<Variant> variants = {Variant::RelativeLink, Variant::AbsoluteLink, Variant::Pipe,
                                           Variant::LinkToPipe, Variant::LinkToZeroDevice};
    int n = 0;
    for (const Entry& entry : entries) {
        for (Variant variant : variants) {
            SCOPED_TRACE(std::string(entry.path) + ", " + variantName(variant));
            const QString package = path(QStringLiteral("Crafted%1.domovia").arg(n++));
            ASSERT_TRUE(TmpDirAccess::copyTree(path("Good.domovia"), package));
            craft(package, entry.path, entry.folder, variant);
            const auto before = craftedTree(folder.path());

            fw::Ref<MyDocument> doc = fw::make<MyDocument>();
            doc->init();
            QString error;
            const bool opened = doc->readFromURL(package, MyDocument::DocumentType, &error);
            if (entry.required) {
                EXPECT_FALSE(opened);
                EXPECT_TRUE(error.contains(entry.path)) << error.toStdString();
                doc->close();
            } else {
                ASSERT_TRUE(opened) << error.toStdString();
                useAndCloseUnsaved(*doc);
                // Saved elsewhere, the entry is no link, pipe or device any more.
                fw::Ref<MyDocument> again = fw::make<MyDocument>();
                again->init();
                ASSERT_TRUE(again->readFromURL(package, MyDocument::DocumentType, &error)) << error.toStdString();
                again->documentDidLoad();
                const QString copy = path(QStringLiteral("Saved%1.domovia").arg(n));
                ASSERT_TRUE(again->saveToURL(copy, &error)) << error.toStdString();
                again->close();
                EXPECT_NE(PackageFiles::kindAt(copy + "/" + entry.path), PackageFiles::Kind::Other);
                PackageFiles::removeTree(copy);
            }
            EXPECT_EQ(treeChanges(before, craftedTree(folder.path())), "");
        }
    }
}

// Opening, working and closing unsaved, or saving elsewhere, leave the package byte for byte.
TEST_F(CraftedPackageTest, WhatADocumentAddsBeforeASaveStaysOutOfThePackage)
{
    const auto before = craftedTree(path("Good.domovia"));
    // What earlier documents of the process left in the private folder is not this test's.
    const QStringList copiesBefore = QDir(TmpDirAccess::privateTmpFolder()).entryList({"open*"}, QDir::AllEntries);
    {
        fw::Ref<MyDocument> doc = fw::make<MyDocument>();
        doc->init();
        QString error;
        ASSERT_TRUE(doc->readFromURL(path("Good.domovia"), MyDocument::DocumentType, &error)) << error.toStdString();
        useAndCloseUnsaved(*doc);
        EXPECT_EQ(treeChanges(before, craftedTree(path("Good.domovia"))), "") << "closed without saving";
    }
    fw::Ref<MyDocument> doc = fw::make<MyDocument>();
    doc->init();
    QString error;
    ASSERT_TRUE(doc->readFromURL(path("Good.domovia"), MyDocument::DocumentType, &error)) << error.toStdString();
    doc->documentDidLoad();
    dropPlanImage(*doc);
    ASSERT_TRUE(doc->saveToURL(path("Elsewhere.domovia"), &error)) << error.toStdString();
    EXPECT_EQ(treeChanges(before, craftedTree(path("Good.domovia"))), "") << "saved elsewhere";
    // The image went with the save.
    auto* container = dynamic_cast<BgContainer*>(doc->bgContainer());
    ASSERT_NE(container, nullptr);
    ASSERT_EQ(container->currentLayer()->storedBgItems()->count(), 1);
    const QStringList saved = craftedTree(path("Elsewhere.domovia"));
    EXPECT_TRUE(std::any_of(saved.begin(), saved.end(), [](const QString& e) {
        return e.startsWith("Contents/BgLayers/") && e.contains("/image: file");
    })) << saved.join("\n").toStdString();
    doc->close();
    EXPECT_EQ(treeChanges(before, craftedTree(path("Good.domovia"))), "") << "closed after saving elsewhere";
    // The private copies went with their documents.
    EXPECT_EQ(QDir(TmpDirAccess::privateTmpFolder()).entryList({"open*"}, QDir::AllEntries), copiesBefore);
}

// Names that are not UTF-8 keep their bytes through an open and a save, and what an interrupted
// save left beside the package goes with the next one, whatever its names.
TEST_F(CraftedPackageTest, NamesThatAreNotUTF8AreKeptByteForByteThroughASave)
{
    const QByteArray package = QFile::encodeName(path("Good.domovia"));
    const QByteArray odd = "/Contents/ImportTextures/caf\xe9.jpg";
    const QByteArray oddFolder = "/Contents/BgLayers/\xff\xfe";
    ASSERT_EQ(::mkdir((package + "/Contents/BgLayers").constData(), 0700) == 0 || errno == EEXIST, true);
    ASSERT_EQ(::mkdir((package + oddFolder).constData(), 0700), 0);
    const auto writeRaw = [](const QByteArray& name, const char* text) {
        FILE* f = std::fopen(name.constData(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(text, f);
        std::fclose(f);
    };
    writeRaw(package + odd, "texture");
    writeRaw(package + oddFolder + "/\x80", "inside");
    const QByteArray stale = QFile::encodeName(path(".Good.domovia.saving-7"));
    ASSERT_EQ(::mkdir(stale.constData(), 0700), 0);
    writeRaw(stale + "/only\xe9", "left by a save that died");

    fw::Ref<MyDocument> doc = fw::make<MyDocument>();
    doc->init();
    QString error;
    ASSERT_TRUE(doc->readFromURL(path("Good.domovia"), MyDocument::DocumentType, &error)) << error.toStdString();
    doc->documentDidLoad();
    doc->nextNodeUnique();
    ASSERT_TRUE(doc->saveToURL(path("Good.domovia"), &error)) << error.toStdString();
    ASSERT_TRUE(doc->saveToURL(path("Elsewhere.domovia"), &error)) << error.toStdString();
    doc->close();
    const QByteArray elsewhere = QFile::encodeName(path("Elsewhere.domovia"));
    for (const QByteArray& at : {package, elsewhere}) {
        SCOPED_TRACE(at.toStdString());
        const auto readRaw = [](const QByteArray& name) {
            QFile f;
            FILE* file = std::fopen(name.constData(), "rb");
            if (!file)
                return QByteArray("missing");
            char buffer[64] = {};
            const size_t n = std::fread(buffer, 1, sizeof buffer, file);
            std::fclose(file);
            return QByteArray(buffer, qsizetype(n));
        };
        EXPECT_EQ(readRaw(at + odd), "texture");
        EXPECT_EQ(readRaw(at + oddFolder + "/\x80"), "inside");
    }
    struct stat st {};
    EXPECT_NE(::lstat(stale.constData(), &st), 0) << "the interrupted save's folder is still there";
}

// A package whose own name is not UTF-8 reaches the program with the stray bytes replaced; it opens,
// and Save writes it under its own bytes, not beside it.
TEST_F(CraftedPackageTest, APackageWhoseNameIsNotUTF8OpensAndSavesInPlace)
{
    const QByteArray raw = QFile::encodeName(folder.path()) + "/Plan\xff\xe9.domovia";
    ASSERT_EQ(std::rename(QFile::encodeName(path("Good.domovia")).constData(), raw.constData()), 0);
    const QString asGiven = QFile::decodeName(raw);
    ASSERT_NE(QFile::encodeName(asGiven), raw) << "the name must lose bytes on its way through Qt";
    const QByteArray objects = raw + "/Contents/Objects";
    const auto readRaw = [](const QByteArray& name) {
        QFile f;
        FILE* file = std::fopen(name.constData(), "rb");
        if (!file)
            return QByteArray();
        EXPECT_TRUE(f.open(file, QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        f.close();
        std::fclose(file);
        return bytes;
    };
    const QByteArray before = readRaw(objects);
    ASSERT_FALSE(before.isEmpty());

    fw::Ref<MyDocument> doc = fw::make<MyDocument>();
    doc->init();
    QString error;
    ASSERT_TRUE(doc->readFromURL(asGiven, MyDocument::DocumentType, &error)) << error.toStdString();
    doc->documentDidLoad();
    doc->nextNodeUnique();  // a change that reaches the archive
    ASSERT_TRUE(doc->saveToURL(doc->fileURL(), &error)) << error.toStdString();
    doc->close();
    const QByteArray after = readRaw(objects);
    EXPECT_FALSE(after.isEmpty());
    EXPECT_NE(after, before) << "the save did not reach the package";
    QStringList entries = craftedTree(folder.path()).filter(QRegularExpression("^[^/]*: folder$"));
    entries.sort();
    EXPECT_EQ(entries, QStringList({"Pictures: folder", "Plan%FF%E9.domovia: folder"}));
}

// The entries left out of a package are named to the user when it opens (a save will not keep
// them) and again when a save in place writes the package without them; later saves say nothing.
TEST_F(CraftedPackageTest, APackageWithEntriesLeftOutSaysSoWhenItOpensAndWhenASaveDropsThem)
{
    const QString package = path("Linked.domovia");
    ASSERT_TRUE(TmpDirAccess::copyTree(path("Good.domovia"), package));
    craft(package, "Contents/Link", false, Variant::AbsoluteLink);
    craft(package, "Contents/ImportTextures/pipe", false, Variant::Pipe);

    MyDocumentController controller;
    std::vector<fw::Ref<fw::Alert>> shown;
    watchAlerts(controller, shown);
    QString error;
    MyDocument* doc = controller.openDocumentWithContentsOfURL(package, true, &error);
    ASSERT_TRUE(doc) << error.toStdString();
    QStringList leftOut = doc->leftOutEntries();
    leftOut.sort();
    EXPECT_EQ(leftOut, QStringList({"Contents/ImportTextures/pipe", "Contents/Link"}));
    ASSERT_EQ(shown.size(), 1u);
    fw::Window* window = doc->mainWindowController()->window();
    EXPECT_EQ(window->attachedSheet(), shown[0]->window());
    EXPECT_EQ(shown[0]->messageText(), "Some entries of \u201cLinked\u201d were left out.");
    EXPECT_TRUE(shown[0]->informativeText().contains("Contents/Link")) << shown[0]->informativeText().toStdString();
    EXPECT_TRUE(shown[0]->informativeText().contains("Contents/ImportTextures/pipe"));
    EXPECT_TRUE(shown[0]->informativeText().contains("Saving the document will not keep them."));
    shown[0]->buttons().at(0)->performClick(nullptr);
    EXPECT_EQ(window->attachedSheet(), nullptr);

    ASSERT_TRUE(controller.saveDocument(doc));
    EXPECT_EQ(PackageFiles::kindAt(package + "/Contents/Link"), PackageFiles::Kind::Missing);
    EXPECT_TRUE(fw::RunLoop::main().runFor(5, [&] { return shown.size() == 2; }));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1]->messageText(), "\u201cLinked\u201d was saved without the links, pipes or devices it held.");
    EXPECT_TRUE(shown[1]->informativeText().contains("Contents/Link, ") || shown[1]->informativeText().contains(", Contents/Link"));
    EXPECT_EQ(window->attachedSheet(), shown[1]->window());
    shown[1]->buttons().at(0)->performClick(nullptr);
    EXPECT_TRUE(doc->leftOutEntries().isEmpty());
    ASSERT_TRUE(controller.saveDocument(doc));
    fw::RunLoop::main().runFor(0.1);
    EXPECT_EQ(shown.size(), 2u);
    controller.applicationWillTerminate();
}

// A save in place on the way to closing the window (the close question's Save) closes it; the
// notice of what the save dropped does not come up over a closed window.
TEST_F(CraftedPackageTest, ASaveThatClosesTheWindowClosesItThoughEntriesWereLeftOut)
{
    const QString package = path("Closing.domovia");
    ASSERT_TRUE(TmpDirAccess::copyTree(path("Good.domovia"), package));
    craft(package, "Contents/Link", false, Variant::RelativeLink);
    MyDocumentController controller;
    std::vector<fw::Ref<fw::Alert>> shown;
    watchAlerts(controller, shown);
    QString error;
    fw::Ref<MyDocument> doc(controller.openDocumentWithContentsOfURL(package, true, &error));
    ASSERT_TRUE(doc) << error.toStdString();
    ASSERT_EQ(shown.size(), 1u);
    shown[0]->buttons().at(0)->performClick(nullptr);
    // Another window stays open: the last one closed would bring the start-up sheet.
    fw::Ref<MyDocument> bystander(controller.newDocument());
    ASSERT_TRUE(controller.saveDocument(doc.get()));
    controller.removeDocument(doc.get());
    fw::RunLoop::main().runFor(0.1);
    EXPECT_TRUE(doc->isClosed());
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(PackageFiles::kindAt(package + "/Contents/Link"), PackageFiles::Kind::Missing);
    controller.applicationWillTerminate();
}
