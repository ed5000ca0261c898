// The furniture library in the document window: its panel fills the layout's library container,
// its cells get thumbnails of the shipped models, and a sofa taken from it stands on the plan with
// its symbol from the library's renderers.

#include "WindowFixture.h"

#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Materials/FurnitureItem.h"
#include "Classes/Materials/GalleryQueue.h"
#include "Classes/Materials/LibraryController.h"
#include "Classes/Materials/LibraryThumbnailCache.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Model/PlanSymbolSeams.h"
#include "Classes/Transactions/AccessorFloor.h"

#include "Platform/Core/RunLoop.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <cmath>

TEST_F(DocumentTest, TheLibraryPaneShowsTheShippedModelsBesideThePlan)
{
    fw::UserDefaults::standardUserDefaults().setInteger(0, "guiLayoutIndex_new");
    fw::Ref<MyDocument> doc = makePlannedDocument();
    doc->guiPrefs()->setLibrarySelectedCategory("Living");
    doc->makeWindowControllers();
    MainWindowController* controller = doc->mainWindowController();
    LibraryController* library = doc->libraryController();
    ASSERT_NE(library, nullptr);
    IContainerSet* set = doc->containerSet();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(library->libraryBackground()->superview(), set->containerAtIndex(IContainerSet::LibraryContainer));
    EXPECT_EQ(LibraryController::forDocument(doc.get()), library);
    EXPECT_EQ(library->selectedCategory(), "Living");
    ASSERT_FALSE(library->gallery()->items().empty());

    // A sofa from the library, put on the plan where the drop puts it.
    LibData* sofa = doc->libDataFactory()->libDataForIncompletePath("Models:Living/Sofa_3Seat.xml");
    ASSERT_NE(sofa, nullptr);
    Furniture* placed = nullptr;
    {
        AccessorFloor accessor(doc->building()->selectedFloor(), AccessorReason::EditCommand, true);
        placed = dynamic_cast<Furniture*>(
            FloorItemFactory::createFurnitureWithLibData(sofa, fw::Point(250, 250), nullptr, nullptr, accessor));
    }
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->incompletePath(), sofa->incompletePath());

    // The drop gives the item the model's default footprint.
    const LibSize footprint = sofa->sizeInEditor();
    placed->setSize(fw::Size(footprint.width > 0 ? footprint.width : 225, footprint.height > 0 ? footprint.height : 95));
    placed->setOrigin(fw::Point(120, 120));
    PlanSketchRequest r;
    r.incompletePath = placed->incompletePath();
    r.width = placed->size().width;
    r.height = placed->size().height;
    r.zoomFactor = 0.5f;
    r.document = doc.get();
    fw::Ref<fw::Image> sketch = fw::Seam<IPlanSymbols>::get().furnitureSketch(r);
    ASSERT_TRUE(sketch);
    EXPECT_EQ(int(std::lround(sketch->size().width)), int(std::lround(r.width * 0.5)));
    EXPECT_GE(sketch->pixelsWide(), int(std::lround(r.width * 0.5)));
    int drawn = 0, red = 0;
    for (int y = 0; y < sketch->pixelsHigh(); ++y)
        for (int x = 0; x < sketch->pixelsWide(); ++x) {
            const fw::Color c = sketch->colorAtPixel(x, y);
            drawn += c.alpha > 0.5;
            red += c.alpha > 0.5 && c.red > 0.9 && c.green < 0.2 && c.blue < 0.2;
        }
    EXPECT_GT(drawn, sketch->pixelsWide() * sketch->pixelsHigh() / 3) << "the sofa seen from above";
    EXPECT_EQ(red, 0) << "a drawn sofa, not the red-crossed stand-in of a model that could not be drawn";
    controller->showWindow();
    ASSERT_TRUE(fw::RunLoop::main().runFor(60, [] { return GalleryQueue::shared().isIdle(); }));
    ASSERT_EQ(doc->libraryController(), library);
    for (const auto& item : library->gallery()->items())
        EXPECT_TRUE(dynamic_cast<FurnitureItem*>(item.get())->thumbnail());
    controller->window()->contentView()->display();
    const QImage shot = controller->window()->grabContents().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(shot.isNull());
    shot.save(QCoreApplication::applicationDirPath() + "/library_window.png");
    saveShot(controller->window(), "library-window.png");
    doc->close();
    EXPECT_EQ(LibraryController::forDocument(doc.get()), nullptr) << "the panel leaves with its window";
}

TEST_F(DocumentTest, ANeverSavedDocumentTakesItsThumbnailFolderWithIt)
{
    fw::UserDefaults::standardUserDefaults().setInteger(0, "guiLayoutIndex_new");
    fw::Ref<MyDocument> doc = makePlannedDocument();
    doc->guiPrefs()->setLibrarySelectedCategory("Living");
    doc->makeWindowControllers();
    ASSERT_TRUE(doc->hasTmpBundlePath());
    doc->mainWindowController()->showWindow();
    // The cells ask for their pictures when they are drawn.
    doc->mainWindowController()->window()->contentView()->display();
    ASSERT_TRUE(fw::RunLoop::main().runFor(60, [] { return GalleryQueue::shared().isIdle(); }));
    ASSERT_TRUE(CacheFacade::waitForWrites());

    LibraryThumbnailCache* cache = doc->libraryThumbnailCache();
    ASSERT_NE(cache, nullptr);
    const QString libraryFolder = cache->folderPath();
    const QString documentFolder = QFileInfo(libraryFolder).absolutePath();
    ASSERT_FALSE(libraryFolder.isEmpty());
    EXPECT_FALSE(QDir(libraryFolder).entryList({"*.png"}, QDir::Files).isEmpty()) << "the cells' pictures were written";
    // Another document's folder beside it stays.
    const QString neighbour = QFileInfo(documentFolder).absolutePath() + "/0123456789abcdef0123456789abcdef";
    ASSERT_TRUE(QDir().mkpath(neighbour));

    doc->close();
    EXPECT_FALSE(QFileInfo::exists(documentFolder));
    EXPECT_TRUE(cache->folderPath().isEmpty());
    ASSERT_NE(doc->materialsThumbnailCache(), nullptr);
    EXPECT_TRUE(doc->materialsThumbnailCache()->folderPath().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(neighbour));
    QDir(neighbour).removeRecursively();
}
