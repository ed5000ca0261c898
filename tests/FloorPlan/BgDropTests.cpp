// Image files dropped from the file manager onto the plan: previews under the pointer, only
// regular image files within the pixel cap reach the background editor, one log line per file
// refused, and no drop while the window shows a sheet.
#include "SnapFixture.h"

#include "Classes/FloorPlan/BgDragAndDropManager.h"
#include "tests/Graphics/PngHeader.h"

#include "Platform/UI/DragAndDrop.h"
#include "Platform/UI/Pasteboard.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

using fw::Point;

namespace {
struct RecordingFVDocument : FloorViewDocument {
    bool sheet = false;
    std::vector<std::pair<QStringList, Point>> shown;
    bool mainWindowShowsSheet() override { return sheet; }
    void showBackgroundEditorPanel(const QStringList& paths, Point origin, AccessorDoc&) override
    {
        shown.emplace_back(paths, origin);
    }
};

struct BgDrops : SnapFixture {
    void SetUp() override
    {
        SnapFixture::SetUp();
        recording = fw::make<RecordingFVDocument>();
        recording->initWithModelDocument(&document);
        fvDocument = recording;
        makeView(makeSnapTestManager);
        ASSERT_TRUE(dir.isValid());
        QImage(40, 30, QImage::Format_RGB32).save(path("plan.png"));
        QImage(20, 10, QImage::Format_RGB32).save(path("other.png"));
        QFile text(path("notes.png"));
        text.open(QIODevice::WriteOnly);
        text.write("not an image");
        QDir().mkpath(path("folder.png"));
    }
    QString path(const char* name) const { return QDir(dir.path()).filePath(QString::fromLatin1(name)); }
    fw::Ref<fw::DraggingSession> dragFiles(const QStringList& files, Point to)
    {
        auto pb = fw::Pasteboard::pasteboardWithUniqueName();
        pb->declareTypes({fw::FilenamesPboardType}, nullptr);
        auto list = fw::make<fw::Array>();
        for (const QString& f : files)
            list->addObject(fw::Value(f));
        pb->setPropertyList(fw::Value(list), fw::FilenamesPboardType);
        auto session = fw::DraggingSession::beginDraggingSession(pb.get(), nullptr, false);
        session->moveTo(window.get(), windowPoint(to));
        return session;
    }
    BgDragAndDropManager& manager() { return *view->bgDragAndDropManager(); }

    QTemporaryDir dir;
    fw::Ref<RecordingFVDocument> recording;
};
}  // namespace

TEST_F(BgDrops, ImagesPreviewUnderThePointerAndTheGoodOnesReachTheBackgroundEditor)
{
    auto session = dragFiles({path("plan.png"), path("notes.png"), path("other.png")}, Point(100, 100));
    EXPECT_EQ(session->operation(), unsigned(fw::DragOperationCopy));
    // The two images are previewed in their own size.
    ASSERT_EQ(manager().entries().size(), 2u);
    EXPECT_EQ(manager().entries()[0].size, fw::Size(40, 30));
    session->moveTo(window.get(), windowPoint(Point(200, 150)));
    EXPECT_NEAR(manager().entries()[1].origin.x, 200, 1);
    fw::LogCapture logs;
    ASSERT_TRUE(session->drop());
    ASSERT_EQ(recording->shown.size(), 1u);
    EXPECT_EQ(recording->shown[0].first, (QStringList{path("plan.png"), path("other.png")}));
    EXPECT_NEAR(recording->shown[0].second.y, 150, 1);
    EXPECT_TRUE(logs.contains("invalid image file"));
    EXPECT_TRUE(logs.contains("notes.png"));
    EXPECT_TRUE(manager().entries().empty());
}

TEST_F(BgDrops, OnlyRegularImageFilesWithinThePixelCapAreTaken)
{
    struct Case {
        const char* name;
        QString file;
        bool taken;
    };
    const QString huge = path("huge.png");
    // A header that claims more pixels than the cap allows is refused before decoding.
    QImage(1, 1, QImage::Format_RGB32).save(huge);
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        // The PNG header's width and height (bytes 16..23): 100,000 by 100,000.
        const unsigned char dims[8] = {0x00, 0x01, 0x86, 0xA0, 0x00, 0x01, 0x86, 0xA0};
        bytes.replace(16, 8, reinterpret_cast<const char*>(dims), 8);
        f.seek(0);
        f.write(bytes);
    }
    const Case cases[] = {
        {"an image", path("plan.png"), true},
        {"text named like an image", path("notes.png"), false},
        {"a folder", path("folder.png"), false},
        {"a missing file", path("missing.png"), false},
        {"beyond the pixel cap", huge, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BgDragAndDropManager::loadImageWillSucceed(c.file), c.taken);
    }
}

TEST_F(BgDrops, NothingIsTakenWhileASheetIsShownOrWithoutFiles)
{
    recording->sheet = true;
    auto session = dragFiles({path("plan.png")}, Point(100, 100));
    EXPECT_FALSE(manager().fvdAcceptsDraggingInfo(session->draggingInfo()));
    EXPECT_FALSE(session->drop());
    EXPECT_TRUE(recording->shown.empty());
    recording->sheet = false;
    fw::LogCapture logs;
    EXPECT_FALSE(BgDragAndDropManager::acceptsDraggingInfo(nullptr));
    EXPECT_TRUE(logs.contains("pDraggingInfo"));
    auto text = dragFiles({path("notes.png")}, Point(100, 100));
    EXPECT_FALSE(text->drop());
    EXPECT_TRUE(recording->shown.empty());
}

// A plan image is judged by the bytes its decoding takes: a 16-bit image of 8191 × 8191 pixels
// (within the pixel cap, but 768 MB to decode) is refused before decoding and the window tells
// why in a sheet; an image whose format decodes at a scale is taken, decoded within the budget.
TEST_F(BgDrops, AnImageIsRefusedOrScaledDownByTheBytesItsDecodingTakes)
{
    const QString deep = path("deep.png");
    {
        QFile f(deep);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray png = pngDeclaring(QImage::Format_RGBA64, 8191, 8191);
        ASSERT_EQ(png.at(24), char(16));  // 16 bits a channel
        f.write(png);
    }
    QString problem;
    EXPECT_FALSE(BgDragAndDropManager::loadCappedImage(deep, &problem));
    EXPECT_TRUE(problem.contains("8191 × 8191 pixels")) << problem.toStdString();
    EXPECT_TRUE(problem.contains("768 MB")) << problem.toStdString();
    EXPECT_TRUE(problem.contains("128 MB")) << problem.toStdString();

    auto session = dragFiles({deep, path("plan.png")}, Point(100, 100));
    ASSERT_TRUE(session->drop());
    ASSERT_EQ(recording->shown.size(), 1u);
    EXPECT_EQ(recording->shown[0].first, QStringList{path("plan.png")});
    ASSERT_TRUE(manager().lastAlert());
    EXPECT_EQ(manager().lastAlert()->messageText(), QString("The image is too large to place in the plan."));
    EXPECT_EQ(manager().lastAlert()->informativeText(), problem);

    // 4200 × 4200 pixels decoded to 32 bits and kept premultiplied: 135 MB, decoded smaller.
    const QString wide = path("wide.jpg");
    {
        QImage photo(4200, 4200, QImage::Format_RGB32);
        photo.fill(Qt::gray);
        ASSERT_TRUE(photo.save(wide, "JPEG"));
    }
    const fw::Ref<fw::Image> scaled = BgDragAndDropManager::loadCappedImage(wide);
    ASSERT_TRUE(scaled);
    EXPECT_LT(scaled->pixelsWide(), 4200);
    EXPECT_GT(scaled->pixelsWide(), 3800);
    EXPECT_LE(fw::Image::decodedByteCount(scaled->pixelsWide(), scaled->pixelsHigh(), int(QImage::Format_RGB32)),
              BgDragAndDropManager::MaxDecodedBytes);
}
