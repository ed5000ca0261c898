// The furniture library in the document window: its panel fills the layout's library container,
// its cells get thumbnails of the shipped models, and a sofa dragged from it onto the plan stands
// there with its symbol from the library's renderers and in the 3D view.

#include "WindowFixture.h"

#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Materials/FurnitureItem.h"
#include "Classes/Materials/GalleryQueue.h"
#include "Classes/Materials/LibraryController.h"
#include "Classes/Materials/LibraryThumbnailCache.h"
#include "Classes/3D/View/MainGLView.h"
#include "Classes/Building/BuildingRefs.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Model/PlanSymbolSeams.h"
#include "Classes/Transactions/AccessorFloor.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/UI/DragAndDrop.h"
#include "Platform/UI/Pasteboard.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <cmath>

// Each stage feeds the next: the gallery's cell fills the pasteboard, the drop makes the
// furniture, and that furniture is then sketched and looked for in the 3D frame. The assertions
// stop the test where a later stage would have nothing to work on.
TEST_F(DocumentTest, TheLibraryPaneShowsTheShippedModelsBesideThePlan)
{
    // Has to be set before the window is built, because the index decides whether the library gets
    // a container of its own.
    fw::UserDefaults::standardUserDefaults().setInteger(0, "guiLayoutIndex_new");
    // The flat is drawn in the open window, as the user draws it.
    fw::Ref<MyDocument> doc = makeNewDocument();
    // Also chosen before the panel exists, which takes it over as its selected category. The sofa
    // looked up later is a Living model, so another category would leave it without a cell.
    doc->guiPrefs()->setLibrarySelectedCategory("Living");
    doc->makeWindowControllers();
    Floor* floor = doc->building()->selectedFloor();
    drawFlat(*doc, floor, 100, 50, 700, 500, 300);
    MainWindowController* controller = doc->mainWindowController();
    LibraryController* library = doc->libraryController();
    ASSERT_NE(library, nullptr);
    IContainerSet* set = doc->containerSet();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(library->libraryBackground()->superview(), set->containerAtIndex(IContainerSet::LibraryContainer));
    EXPECT_EQ(LibraryController::forDocument(doc.get()), library);
    EXPECT_EQ(library->selectedCategory(), "Living");
    ASSERT_FALSE(library->gallery()->items().empty());
    controller->showWindow();
    // Waits at most 60 seconds and returns as soon as the queue is idle; a timeout gives false and
    // ends the test before thumbnails are checked.
    ASSERT_TRUE(fw::RunLoop::main().runFor(60, [] { return GalleryQueue::shared().isIdle(); }));
    ASSERT_EQ(doc->libraryController(), library);
    for (const auto& item : library->gallery()->items())
        EXPECT_TRUE(dynamic_cast<FurnitureItem*>(item.get())->thumbnail());

    // The sofa's cell dragged from the library and dropped on the plan, in the room on the left.
    LibData* sofa = doc->libDataFactory()->libDataForIncompletePath("Models:Living/Sofa_3Seat.xml");
    ASSERT_NE(sofa, nullptr);
    FurnitureItem* cell = nullptr;
    // The cell is found by the identity of its `LibData`, not by name, so the gallery and the
    // document's factory must hand out the same object.
    for (const auto& item : library->gallery()->items())
        if (auto* f = dynamic_cast<FurnitureItem*>(item.get()); f && f->libData() == sofa)
            cell = f;
    ASSERT_NE(cell, nullptr);
    auto* plan = dynamic_cast<FloorView*>(doc->floorView());
    ASSERT_NE(plan, nullptr);
    auto pb = fw::Pasteboard::pasteboardWithUniqueName();
    // The type is declared before the cell writes, as a pasteboard takes data only for types it
    // has been told of.
    pb->declareTypes({cell->doGetPboardType()}, nullptr);
    cell->doWritePasteboard(pb.get());
    auto session = fw::DraggingSession::beginDraggingSession(pb.get(), cell);
    const fw::Point dropAt(250, 180);
    // The drop point is in plan units, so it goes from model to view and from view to window
    // coordinates. The session drops at the place it was last moved to, which is why this precedes
    // `drop()`.
    session->moveTo(controller->window(), plan->convertPointToView(plan->modelPointToViewPoint(dropAt), nullptr));
    ASSERT_TRUE(session->drop());
    Furniture* placed = nullptr;
    {
        // The loop leaves `placed` at the last piece on the floor, or null if the drop added none.
        AccessorFloor a(floor, AccessorReason::AdHocRead, false);
        for (const fw::Value& v : *floor->getFurnitures(a))
            placed = v.as<Furniture>();
    }
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->incompletePath(), sofa->incompletePath());
    // The piece may come to rest a little off the drop point. An offset of 40 by 40 is about 56.6
    // and passes; 50 by 40 is about 64 and fails.
    EXPECT_LT(std::hypot(placed->centerPoint().x - dropAt.x, placed->centerPoint().y - dropAt.y), 60);

    // Its symbol on the plan comes from the library's renderers.
    PlanSketchRequest r;
    r.incompletePath = placed->incompletePath();
    r.width = placed->size().width;
    r.height = placed->size().height;
    r.zoomFactor = 0.5f;
    r.document = doc.get();
    // Created before the sketch is requested, so that messages logged while drawing are caught.
    fw::LogCapture sketchLog;
    fw::Ref<fw::Image> sketch = fw::Seam<IPlanSymbols>::get().furnitureSketch(r);
    ASSERT_TRUE(sketch);
    EXPECT_FALSE(sketchLog.contains("fpDocument")) << "its textures load from the document's cache";
    // A width of 201 at zoom 0.5 gives 100.5, rounded to 101. The pixel width may be larger than
    // that, since an image can hold several pixels per unit of size.
    EXPECT_EQ(int(std::lround(sketch->size().width)), int(std::lround(r.width * 0.5)));
    EXPECT_GE(sketch->pixelsWide(), int(std::lround(r.width * 0.5)));
    int drawn = 0, red = 0;
    for (int y = 0; y < sketch->pixelsHigh(); ++y)
        for (int x = 0; x < sketch->pixelsWide(); ++x) {
            const fw::Color c = sketch->colorAtPixel(x, y);
            // Only pixels more than half opaque count. For a sketch of 100 by 50 pixels the limit
            // is 5000 / 3 = 1666, so at least 1667 must be drawn.
            drawn += c.alpha > 0.5;
            red += c.alpha > 0.5 && c.red > 0.9 && c.green < 0.2 && c.blue < 0.2;
        }
    EXPECT_GT(drawn, sketch->pixelsWide() * sketch->pixelsHigh() / 3) << "the sofa seen from above";
    EXPECT_EQ(red, 0) << "a drawn sofa, not the red-crossed stand-in of a model that could not be drawn";

    // The camera stands in the room at eye height, south of the sofa, and looks north at it.
    auto* camera = dynamic_cast<CameraRep*>(doc->building()->buildingRefs().cameraRep.get());
    ASSERT_NE(camera, nullptr);
    MainGLView* gl = doc->glController() ? doc->glController()->glView() : nullptr;
    ASSERT_NE(gl, nullptr);
    // The order matters: the camera's changes are made inside one sync bracket, the run loop gets
    // half a second to act on them, and the window is drawn before the frame is fetched. Fetched
    // earlier, `lastFrame()` could still show the previous view.
    const auto lookAtTheSofa = [&](const fw::Point& from, float rotation, float tilt) {
        camera->beginSyncWithTargetImmediately();
        camera->setCenter(from);
        camera->setHeight(170);
        camera->setRotation(rotation);
        camera->setRotationX(tilt);
        camera->endSyncWithTargetImmediately();
        fw::RunLoop::main().runFor(0.5);
        controller->window()->contentView()->display();
        return gl->lastFrame();
    };
    // The sofa's fabric, against the white walls and the wooden floor: a grey-beige of low saturation,
    // darker than the walls, in the middle of the 3D view only when the sofa stands there.
    const auto sofaInTheMiddle = [](const QImage& frame) {
        // Samples every fourth pixel in the middle fifth of the width and from 40 to 80 percent of
        // the height. A frame of 500 by 400 gives 25 columns and 40 rows, so 1000 samples, and
        // more than 300 hits are needed to find the sofa.
        int hits = 0, samples = 0;
        for (int y = frame.height() * 2 / 5; y < frame.height() * 4 / 5; y += 4)
            for (int x = frame.width() * 2 / 5; x < frame.width() * 3 / 5; x += 4) {
                const QColor c = frame.pixelColor(x, y);
                ++samples;
                hits += c.valueF() < 0.8 && c.hsvSaturationF() < 0.3;
            }
        // A frame too small to sample gives 0.0 and not a division by zero. That value would
        // satisfy the check on the wall, but not the one on the sofa.
        return samples ? double(hits) / samples : 0.0;
    };
    // Both frames are taken from the same spot with the same tilt, so only the heading differs and
    // the wall serves as the control for the colour test.
    const QImage away = lookAtTheSofa(fw::Point(250, 480), 180, -15);
    ASSERT_FALSE(away.isNull());
    const QImage facing = lookAtTheSofa(fw::Point(250, 480), 0, -15);
    EXPECT_GT(sofaInTheMiddle(facing), 0.3) << "the dropped sofa stands in the 3D view";
    EXPECT_LT(sofaInTheMiddle(away), 0.1) << "the wall behind the camera shows no sofa";

    const QImage shot = controller->window()->grabContents().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(shot.isNull());
    shot.save(QCoreApplication::applicationDirPath() + "/library_window.png");
    saveShot(controller->window(), "library-window.png");
    doc->close();
    // `doc` still holds the closed document, so the lookup is made with a live pointer.
    EXPECT_EQ(LibraryController::forDocument(doc.get()), nullptr) << "the panel leaves with its window";
}

TEST_F(DocumentTest, ANeverSavedDocumentTakesItsThumbnailFolderWithIt)
{
    fw::UserDefaults::standardUserDefaults().setInteger(0, "guiLayoutIndex_new");
    fw::Ref<MyDocument> doc = makePlannedDocument();
    doc->guiPrefs()->setLibrarySelectedCategory("Living");
    doc->makeWindowControllers();
    // The test rests on this: an unsaved document keeps its files in a temporary bundle, and that
    // is what closing has to remove.
    ASSERT_TRUE(doc->hasTmpBundlePath());
    doc->mainWindowController()->showWindow();
    // The cells ask for their pictures when they are drawn.
    doc->mainWindowController()->window()->contentView()->display();
    ASSERT_TRUE(fw::RunLoop::main().runFor(60, [] { return GalleryQueue::shared().isIdle(); }));
    // Waited for after the queue, since finished thumbnails may still be on their way to disk.
    // Looking sooner could find the folder empty.
    ASSERT_TRUE(CacheFacade::waitForWrites());

    LibraryThumbnailCache* cache = doc->libraryThumbnailCache();
    ASSERT_NE(cache, nullptr);
    // Copied now because the cache's path is empty once the document has closed. The parent is the
    // document's own folder: /tmp/a/lib would give /tmp/a, and the neighbour is then made in /tmp.
    const QString libraryFolder = cache->folderPath();
    const QString documentFolder = QFileInfo(libraryFolder).absolutePath();
    ASSERT_FALSE(libraryFolder.isEmpty());
    EXPECT_FALSE(QDir(libraryFolder).entryList({"*.png"}, QDir::Files).isEmpty()) << "the cells' pictures were written";
    // Another document's folder beside it stays.
    const QString neighbour = QFileInfo(documentFolder).absolutePath() + "/0123456789abcdef0123456789abcdef";
    ASSERT_TRUE(QDir().mkpath(neighbour));

    doc->close();
    EXPECT_FALSE(QFileInfo::exists(documentFolder));
    // The cache object outlives the close, but with no path it no longer points to the removed
    // folder.
    EXPECT_TRUE(cache->folderPath().isEmpty());
    ASSERT_NE(doc->materialsThumbnailCache(), nullptr);
    EXPECT_TRUE(doc->materialsThumbnailCache()->folderPath().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(neighbour));
    // The test made this folder and `close()` must spare it, so the test removes it itself.
    QDir(neighbour).removeRecursively();
}
