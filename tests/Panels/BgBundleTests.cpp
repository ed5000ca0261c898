// The package folder of the plan images: imports copy the file's bytes under names the program
// makes, dropped files reach the selected floor as one undo step, and nothing outside the
// package is read, written or removed.
#include "BackgroundFixture.h"

#include "Classes/FloorPlan/FloorViewDocument.h"
#include "Classes/Panels/Background/BackgroundEditorController.h"
#include "Classes/Panels/Background/BgBundle.h"

#include "Platform/Archive/PropertyList.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <sys/stat.h>

using fw::Point;
using fw::Size;

namespace {
// Keeps the source files in a temporary directory of their own, apart from the package, so an
// import has to bring its file in from outside.
struct BgPackage : BackgroundFixture {
    void SetUp() override
    {
        BackgroundFixture::SetUp();
        ASSERT_TRUE(files.isValid());
        // At 72 dpi one pixel is one unit, so this image is expected to measure 800 by 600. 72
        // dots per inch of 0.0254 m are about 2835 per metre.
        QImage plan(800, 600, QImage::Format_RGB32);
        plan.fill(Qt::darkCyan);
        plan.setDotsPerMeterX(2835);  // 72 dpi
        plan.setDotsPerMeterY(2835);
        ASSERT_TRUE(plan.save(source("plan.jpg"), "JPEG"));
    }
    QString source(const QString& name) const { return QDir(files.path()).filePath(name); }
    QString floorUnique() { return floorAt(0)->sourceFloorUnique(); }
    // The layout is the layers folder, then the floor's unique, then the item's unique.
    QString itemFolder(const QString& unique) { return QDir(doc.layersPath).filePath(floorUnique() + "/" + unique); }
    // A file that cannot be opened gives an empty array, so comparing a missing copy with a source
    // that has content fails as it should.
    static QByteArray bytesOf(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir files;
};
}  // namespace

// Follows one import through its results: the files in the item's folder, the description handed
// back, and the description read again from disk. A paste through the container then shows how the
// counter moves on.
TEST_F(BgPackage, AnImportCopiesTheFileIntoANewItemFolder)
{
    // The counter is raised before each use, so 4 makes the next unique 5.
    doc.bgItemUnique = 4;
    fw::Ref<BgItemCPDesc> d = BgBundle::importCompletePath(source("plan.jpg"), floorUnique(), Point(30, 40), &doc);
    ASSERT_NE(d, nullptr);
    const QString folder = itemFolder("5");
    // The bytes are copied as they are; the JPEG is not encoded again.
    EXPECT_EQ(bytesOf(folder + "/image"), bytesOf(source("plan.jpg")));
    EXPECT_EQ(bytesOf(folder + "/confirmation"), QByteArray("1"));
    EXPECT_TRUE(bgbConfirmation(folder));
    EXPECT_EQ(d->unique(), "5");
    // The path starts from the "BgLayers:" prefix and not from a place on disk, so it does not
    // name the temporary directory.
    EXPECT_EQ(d->incompletePath(), QString("BgLayers:%1/5/image").arg(floorUnique()));
    EXPECT_EQ(d->name(), "plan");
    EXPECT_EQ(d->size(), Size(800, 600));
    EXPECT_EQ(d->origin(), Point(30, 40));
    EXPECT_FLOAT_EQ(d->rotation(), 0);
    EXPECT_FLOAT_EQ(d->proportionalMode(), 3);
    EXPECT_FLOAT_EQ(d->cropPercentsLeft() + d->cropPercentsRight() + d->cropPercentsTop() + d->cropPercentsBottom(), 0);
    // The description file reads back as what the import made.
    const fw::Ref<BgItemCPDesc> stored = BgBundle::cpdescForItemUnique("5", floorUnique(), &doc);
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE(stored->isEqualToBgItemCPDesc(d.get()));
    // Pasted as a new item, it draws the next unique: an import takes two.
    AccessorBG a(static_cast<IBgContainer*>(doc.container.get()), AccessorReason::EditCommand, true);
    BgItem* item = doc.container->pasteItemFromSrcPath_(source("plan.jpg"), Point(0, 0), a);
    ASSERT_NE(item, nullptr);
    // The import drew 6 and named the folder with it, then the item drew 7. An item's unique and
    // its folder's name may therefore differ.
    EXPECT_EQ(item->unique(), "7");
    EXPECT_TRUE(QFileInfo(itemFolder("6") + "/image").isFile());
}

// The counter starts at 0, so the import takes unique 1, whose folder is filled beforehand. The
// folder is replaced as a whole: overwriting just the image would leave "stale" behind.
TEST_F(BgPackage, AnEarlierImportsLeftoversUnderTheSameUniqueAreReplaced)
{
    QDir().mkpath(itemFolder("1") + "/stale");
    QFile old(itemFolder("1") + "/image");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("left by a document closed without saving");
    old.close();
    ASSERT_NE(BgBundle::importCompletePath(source("plan.jpg"), floorUnique(), Point(), &doc), nullptr);
    EXPECT_EQ(bytesOf(itemFolder("1") + "/image"), bytesOf(source("plan.jpg")));
    EXPECT_FALSE(QFileInfo::exists(itemFolder("1") + "/stale"));
}

TEST_F(BgPackage, OnlyRegularImageFilesAreImported)
{
    // Safe form: folders, pipes, text and missing files are refused before anything is made.
    QDir().mkpath(source("folder.png"));
    // Opening a pipe that has no writer would block, so the kind of file must be settled before it
    // is read.
    ASSERT_EQ(mkfifo(source("pipe.png").toLocal8Bit().constData(), 0600), 0);
    // The name ends in .png but the content is text, so the extension alone must not be enough.
    QFile text(source("notes.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not an image");
    text.close();
    const struct {
        const char* name;
        const char* log;
    } cases[] = {{"missing.png", "file not found"}, {"folder.png", "invalid image file"},
                 {"pipe.png", "invalid image file"}, {"notes.png", "invalid image file"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each row, so a line logged for an earlier row cannot satisfy this one.
        fw::LogCapture log;
        EXPECT_EQ(BgBundle::importCompletePath(source(c.name), floorUnique(), Point(), &doc), nullptr);
        EXPECT_TRUE(log.contains(c.log));
    }
    // A refusal uses up no unique and leaves no floor folder.
    EXPECT_EQ(doc.bgItemUnique, 0);
    EXPECT_FALSE(QFileInfo::exists(QDir(doc.layersPath).filePath(floorUnique())));
}

// Covers both ends of the copy: a link as the source, and a floor unique that would lead out of
// the layers folder.
TEST_F(BgPackage, ALinkIsCopiedAsTheFileItNamesAndNamesComeFromTheProgram)
{
    // The odd name belongs only to the link. Below, the floor's folder holds the single entry "1",
    // taken from the counter.
    ASSERT_TRUE(QFile::link(source("plan.jpg"), source("..evil name;rm.png")));
    fw::Ref<BgItemCPDesc> d = BgBundle::importCompletePath(source("..evil name;rm.png"), floorUnique(), Point(), &doc);
    ASSERT_NE(d, nullptr);
    const QFileInfo copied(itemFolder("1") + "/image");
    EXPECT_TRUE(copied.isFile());
    // A copied link would break as soon as its target moved; the package has to hold the bytes
    // themselves.
    EXPECT_FALSE(copied.isSymLink());
    EXPECT_EQ(bytesOf(copied.filePath()), bytesOf(source("plan.jpg")));
    const QStringList made = QDir(QDir(doc.layersPath).filePath(floorUnique())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    EXPECT_EQ(made, QStringList{"1"});
    // A floor unique that is not a number never becomes a path.
    fw::LogCapture log;
    EXPECT_EQ(BgBundle::importCompletePath(source("plan.jpg"), "../../outside", Point(), &doc), nullptr);
    EXPECT_TRUE(log.contains("invalid unique"));
    // The layers folder lies two levels down, in Contents/BgLayers, so "../../outside" would have
    // ended up right in the package directory.
    EXPECT_FALSE(QFileInfo::exists(QDir(package.path()).filePath("outside")));
}

// The floor's folder is a link to a directory elsewhere. An import clears the item folder first,
// and through the link that would delete files the package does not own, so it must refuse before
// clearing.
TEST_F(BgPackage, AFloorFolderLinkedOutOfThePackageIsNeverEmptied)
{
    QTemporaryDir outside;
    // Named "1" because that is the unique the import will draw, which makes this the folder it
    // would clear.
    QDir().mkpath(QDir(outside.path()).filePath("1"));
    QFile keep(QDir(outside.path()).filePath("1/precious"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    QDir().mkpath(doc.layersPath);
    ASSERT_TRUE(QFile::link(outside.path(), QDir(doc.layersPath).filePath(floorUnique())));
    fw::LogCapture log;
    EXPECT_EQ(BgBundle::importCompletePath(source("plan.jpg"), floorUnique(), Point(), &doc), nullptr);
    EXPECT_TRUE(log.contains("outside the background folder"));
    EXPECT_TRUE(QFileInfo::exists(QDir(outside.path()).filePath("1/precious")));
}

// Both sides shrink by the same factor. The image is 2000 times as wide as it is high, so a width
// held at 10000 leaves a height of 5.
TEST_F(BgPackage, AHugeImageIsLaidWithinTheLargestItemSize)
{
    QImage wide(20000, 10, QImage::Format_RGB32);
    wide.fill(Qt::white);
    ASSERT_TRUE(wide.save(source("wide.png"), "PNG"));
    fw::Ref<BgItemCPDesc> d = BgBundle::importCompletePath(source("wide.png"), floorUnique(), Point(), &doc);
    ASSERT_NE(d, nullptr);
    EXPECT_DOUBLE_EQ(d->size().width, 10000);
    EXPECT_DOUBLE_EQ(d->size().height, 5);
}

// Checks the copy and confirmation helpers on their own, without an import around them.
TEST_F(BgPackage, FileHelpersReportWhatFailed)
{
    QFile other(source("other"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    fw::LogCapture log;
    QString error;
    // The target already exists, and the copy fails instead of overwriting it.
    EXPECT_FALSE(fmCopyPath(source("plan.jpg"), source("other"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(log.count("fmCopyPath - "), 4);
    const QString folder = source("item");
    QDir().mkpath(folder);
    // With no confirmation stored the answer is false, the same as for a stored false.
    EXPECT_FALSE(bgbConfirmation(folder));
    EXPECT_TRUE(log.contains("bgbConfirmation - confirmationValue == NULL"));
    ASSERT_TRUE(bgbSetConfirmation(folder, false));
    EXPECT_FALSE(bgbConfirmation(folder));
    ASSERT_TRUE(bgbSetConfirmation(folder, true));
    EXPECT_TRUE(bgbConfirmation(folder));
}

namespace {
// The editor's sheet without a window: what its paste needs of the document.
struct SheetlessDocument final : IExtPanelDocument {
    DocumentHandle* myDocument() override { return nullptr; }
    UndoFacade* undoFacade() override { return facade; }
    fw::Window* mainWindow() override { return nullptr; }
    // Borrowed; the test sets it to the fixture's facade.
    UndoFacade* facade = nullptr;
};
}  // namespace

// Two files dropped together share one accessor and one undo step, so a single undo must take both
// images away and a single redo bring both back.
TEST_F(BgPackage, DroppedFilesEnterTheEditorAtTheDropPointAsOneUndoStep)
{
    QImage small(40, 30, QImage::Format_RGB32);
    small.fill(Qt::red);
    ASSERT_TRUE(small.save(source("kitchen.png"), "PNG"));
    SheetlessDocument sheet;
    sheet.facade = facade.get();
    auto editor = fw::make<BackgroundEditorController>();
    editor->initWithDocument(&sheet, &doc, doc.container.get());
    // The accessor ends with the lambda, so the images are in the layer when the call returns.
    const auto drop = [&](const QStringList& paths, Point at) {
        AccessorBG a(static_cast<IBgContainer*>(doc.container.get()), AccessorReason::PerformDrop, true);
        return editor->pasteItemsFromSrcPathes_SetupUndo(paths, at, a);
    };
    EXPECT_EQ(drop(QStringList{source("plan.jpg"), source("kitchen.png")}, Point(100, 200))->count(), 2);
    // No event loop turns here to close the group, so it is closed by hand before the undo is
    // tried.
    doc.undo->endEventGroup();
    ASSERT_EQ(storedItems().count(), 2);
    for (const fw::Value& v : storedItems()) {
        auto* item = v.as<BgItem>();
        EXPECT_EQ(item->origin(), Point(100, 200));
        EXPECT_TRUE(BgBundle::isPackageImagePath(item->incompletePath())) << item->incompletePath().toStdString();
        // completeImagePath turns the prefixed path into a place on disk, where the copied file
        // must be found.
        EXPECT_TRUE(QFileInfo(BgBundle::completeImagePath(item->incompletePath(), &doc)).isFile());
    }
    // The images keep the order of the dropped paths, and the name is the file's without its
    // extension.
    EXPECT_EQ(storedItem(1)->name(), "kitchen");
    EXPECT_TRUE(doc.undo->canUndo());
    doc.undo->undo();
    EXPECT_TRUE(storedItems().isEmpty());
    doc.undo->redo();
    EXPECT_EQ(storedItems().count(), 2);
    // Nothing dropped that is an image: no step, a line saying so.
    doc.undo->removeAllActions();
    fw::LogCapture log;
    EXPECT_EQ(drop(QStringList{source("missing.png")}, Point())->count(), 0);
    doc.undo->endEventGroup();
    EXPECT_TRUE(log.contains("[newItems count] == 0"));
    // The history was cleared before this drop, so nothing to undo means that the empty drop
    // registered no step.
    EXPECT_FALSE(doc.undo->canUndo());
}

// The folder of the first import is in use by an image of the layer when the counter is set back
// to 0. The next import must step over that number.
TEST_F(BgPackage, ACounterBehindTheImagesNeverEmptiesTheirFolders)
{
    // Mended: an import clears its folder first; with a counter that fell behind (a damaged
    // document) that folder could be one the document's own images show.
    ASSERT_NE(BgBundle::importCompletePath(source("plan.jpg"), floorUnique(), Point(), &doc), nullptr);
    // The image's own unique is "2" but its path points into folder 1, so the folder in use is
    // known only from the path.
    addItems({desc("2", Point(0, 0), Size(100, 100), 0, 0.5f, 0, 0, QString("BgLayers:%1/1/image").arg(floorUnique()))});
    const QByteArray kept = bytesOf(itemFolder("1") + "/image");
    doc.bgItemUnique = 0;
    QImage other(10, 10, QImage::Format_RGB32);
    other.fill(Qt::red);
    ASSERT_TRUE(other.save(source("other.png"), "PNG"));
    fw::Ref<BgItemCPDesc> d = BgBundle::importCompletePath(source("other.png"), floorUnique(), Point(), &doc);
    ASSERT_NE(d, nullptr);
    // Unique 1 is passed over because folder 1 is in use. Folder 2 does not exist, so the import
    // takes 2 although an image has that unique.
    EXPECT_EQ(d->unique(), "2");
    EXPECT_EQ(bytesOf(itemFolder("1") + "/image"), kept);
}
