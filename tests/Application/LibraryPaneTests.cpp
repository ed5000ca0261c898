// The furniture library in the document window: its panel fills the layout's library container,
// its cells get thumbnails of the shipped models, and a sofa taken from it stands on the plan with
// its symbol from the library's renderers.

#include "WindowFixture.h"

#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Materials/FurnitureItem.h"
#include "Classes/Materials/GalleryQueue.h"
#include "Classes/Materials/LibraryController.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Transactions/AccessorFloor.h"

#include "Platform/Core/RunLoop.h"

#include <QtCore/QCoreApplication>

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

    controller->showWindow();
    ASSERT_TRUE(fw::RunLoop::main().runFor(60, [] { return GalleryQueue::shared().isIdle(); }));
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
