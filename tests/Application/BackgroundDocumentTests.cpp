// A document's plan images: dropped files land in its package, travel with it when it is saved
// and come back, images and files, when it is opened.
#include "DocumentFixture.h"

#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/PlanBackground.h"
#include "Classes/Panels/Background/BackgroundEditorController.h"
#include "Classes/Panels/Background/BgBundle.h"
#include "Classes/Panels/Background/BgContainer.h"
#include "Classes/Panels/Background/BgItem.h"
#include "Classes/Panels/Background/BgLayer.h"

#include "Platform/Core/Seam.h"

#include <QtCore/QFileInfo>
#include <QtGui/QImage>

TEST_F(DocumentTest, PlanImagesTravelWithThePackage)
{
    // The odd size of 64 by 48 is a fingerprint: the last picture check reads the file back and
    // expects the same size.
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(path("scan.png"), "PNG"));

    fw::Ref<MyDocument> doc = makeNewDocument();
    auto* container = dynamic_cast<BgContainer*>(doc->bgContainer());
    ASSERT_NE(container, nullptr);
    // One layer per floor is the rule here, so the layer the drop lands in exists before any image
    // does.
    ASSERT_EQ(container->layers()->count(), doc->building()->floors()->count());
    {
        // The block ends the drop's accessor before the editor is confirmed below.
        AccessorDoc drop(doc.get(), AccessorReason::PerformDrop, true);
        fw::Seam<IPlanBackground>::get().showBackgroundEditorPanel(doc.get(), {path("scan.png")}, fw::Point(10, 20), drop);
    }
    // The drop opened the background editor with the image placed; its OK lays it on the floor.
    BackgroundEditorController* editor = BackgroundEditorController::openEditorOfDocument(doc.get());
    ASSERT_NE(editor, nullptr);
    editor->doEndSheetConfirm(nullptr);
    BgLayer* layer = container->currentLayer();
    ASSERT_EQ(layer->storedBgItems()->count(), 1);
    // Kept as a string of its own, because the item belongs to the first document, which is closed
    // and released before the comparison.
    const QString incomplete = layer->storedBgItems()->objectAtIndex(0).as<BgItem>()->incompletePath();
    // The stored path names no file by itself; it has to be completed with a document. That lets
    // the same string work for the saved document and for the one that reads it.
    EXPECT_TRUE(QFileInfo(BgBundle::completeImagePath(incomplete, doc.get())).isFile());

    QString error;
    ASSERT_TRUE(doc->saveToURL(path("Scans.domovia"), &error)) << error.toStdString();
    doc->close();
    doc = nullptr;

    fw::Ref<MyDocument> read = fw::make<MyDocument>();
    read->init();
    ASSERT_TRUE(read->readFromURL(path("Scans.domovia"), MyDocument::DocumentType, &error)) << error.toStdString();
    read->documentDidLoad();
    auto* back = dynamic_cast<BgContainer*>(read->bgContainer());
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->currentLayer(), nullptr);
    ASSERT_EQ(back->currentLayer()->storedBgItems()->count(), 1);
    auto* item = back->currentLayer()->storedBgItems()->objectAtIndex(0).as<BgItem>();
    EXPECT_EQ(item->incompletePath(), incomplete);
    EXPECT_EQ(item->origin(), fw::Point(10, 20));
    EXPECT_EQ(item->name(), "scan");
    EXPECT_EQ(item->bgDocument(), read.get());
    const QString file = BgBundle::completeImagePath(incomplete, read.get());
    // This must stop the test on failure, because the next check cuts the folder off by its length
    // and would otherwise cut at a random place.
    ASSERT_TRUE(file.startsWith(read->workingBundlePath() + "/")) << file.toStdString();
    // The part after the working folder is looked up in the saved package: a file at working
    // folder + "/a/image" must also exist at Scans.domovia + "/a/image".
    EXPECT_TRUE(QFileInfo(path("Scans.domovia") + file.mid(read->workingBundlePath().size())).isFile());
    EXPECT_EQ(QImage(file).size(), QSize(64, 48));
    // New imports continue after the stored counter.
    EXPECT_GT(read->nextBgItemUnique().toInt(), item->unique().toInt());
}

TEST_F(DocumentTest, APlanImageFarFromTheRoomsWidensThePlansExtent)
{
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(path("far.png"), "PNG"));
    fw::Ref<MyDocument> doc = makePlannedDocument();
    doc->makeWindowControllers();
    auto* view = dynamic_cast<FloorView*>(doc->floorView());
    ASSERT_NE(view, nullptr);
    // Each measurement opens its own accessor and drops it again, so none is held while the image
    // is dropped and confirmed.
    auto extent = [&] {
        AccessorDoc a(doc.get(), AccessorReason::AdHocChange, false);
        return view->optimalRectForAllObjectsInCurrentLayer(a);
    };
    const ViewRegion before = extent();
    {
        AccessorDoc drop(doc.get(), AccessorReason::PerformDrop, true);
        fw::Seam<IPlanBackground>::get().showBackgroundEditorPanel(doc.get(), {path("far.png")},
                                                                 fw::Point(40000, 30000), drop);
    }
    BackgroundEditorController::openEditorOfDocument(doc.get())->doEndSheetConfirm(nullptr);
    auto* container = dynamic_cast<BgContainer*>(doc->bgContainer());
    ASSERT_EQ(container->currentLayer()->storedBgItems()->count(), 1);
    auto* item = container->currentLayer()->storedBgItems()->objectAtIndex(0).as<BgItem>();
    // The image's bounds depend on the zoom, so they are taken at the zoom of the same view that
    // measures the extent.
    const fw::Rect image = item->bounds(view->zoomFactor());
    const ViewRegion after = extent();
    ASSERT_FALSE(after.isEmpty);
    // The image with its margin of 100 lies inside, and what was there before stays.
    EXPECT_LE(after.rect.maxX(), std::max(before.rect.maxX(), image.maxX() + 100) + 0.5);
    // Together with the upper limit above, this pins the right edge to half a unit. With an image
    // ending at x 40050, beyond everything else, the extent must end between 40149.5 and 40150.5.
    EXPECT_GE(after.rect.maxX(), image.maxX() + 100 - 0.5);
    EXPECT_GE(after.rect.maxY(), image.maxY() + 100 - 0.5);
    // An empty region has no edges worth comparing, so the left and top are checked only if the
    // plan had an extent before the drop.
    if (!before.isEmpty) {
        EXPECT_LE(after.rect.minX(), before.rect.minX());
        EXPECT_LE(after.rect.minY(), before.rect.minY());
    }
    doc->close();
}
