// The furniture library panel in a window: the category's models in groups with their thumbnails,
// search, categories, the item size, file drops, drags of a model and tooltips.

#include "Classes/Base/PlanDragTypes.h"
#include "LibraryDocumentFixture.h"

#include "Classes/Base/Metrics.h"
#include "Classes/Materials/FurnitureItem.h"
#include "Classes/Materials/GalleryQueue.h"
#include "Classes/Materials/LibraryController.h"
#include "Classes/Model/LibraryPasteboard.h"

#include "Platform/Core/Array.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/MenuItem.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/Window.h"

#include <QtCore/QCoreApplication>

namespace {

struct RecordingImport final : ILibraryImport {
    void showImportConfirmOpenPanel(IMaterialDocument*, const QString& file) override { files << file; }
    QStringList files;
};

class LibraryPanel : public LibraryDocument {
protected:
    void SetUp() override
    {
        LibraryDocument::SetUp();
        fw::UserDefaults::standardUserDefaults().setInteger(1, "libGalleryItemSizeMode");
        window = fw::Window::create(fw::Rect(100, 100, 300, 640), 0);
        controller = fw::make<LibraryController>();
        controller->initWithDocument(document.get(), {[this] { return category; },
                                                      [this](const QString& c) { category = c; }});
        controller->documentDidLoad(window->contentView()->bounds());
        window->contentView()->addSubview(fw::Ref<fw::View>(controller->libraryBackground()));
        window->orderFront(nullptr);
    }
    void TearDown() override
    {
        fw::DraggingSession::setDragStarter({});
        controller->documentWillClose();
        controller->removeFromDocument();
        waitForQueue();
        controller = nullptr;
        window->close();
        window = nullptr;
        LibraryDocument::TearDown();
    }
    static bool waitForQueue()
    {
        return fw::RunLoop::main().runFor(60, [] { return GalleryQueue::shared().isIdle(); });
    }
    LibraryGallery* gallery() { return controller->gallery(); }
    std::vector<FurnitureItem*> cells()
    {
        std::vector<FurnitureItem*> out;
        for (const auto& item : gallery()->items())
            out.push_back(dynamic_cast<FurnitureItem*>(item.get()));
        return out;
    }
    void type(const QString& text) { controller->searchField()->userTyped(text); }

    QString category = "Living";
    fw::Ref<fw::Window> window;
    fw::Ref<LibraryController> controller;
};

}  // namespace

TEST_F(LibraryPanel, ShowsTheCategoryInGroupsAndEveryCellGetsItsThumbnail)
{
    fw::Ref<LibDataSet> living = document->libDataFactory()->libDataSetForCategory("Living");
    ASSERT_GT(living->count(), 1);
    ASSERT_EQ(int(gallery()->groups().size()), living->count());
    EXPECT_EQ(int(gallery()->items().size()), int(living->allLibDataItems().size()));
    EXPECT_FALSE(gallery()->groups()[0]->forIsolatedSubcat()) << "several groups: each has its caption";
    EXPECT_EQ(cells()[0]->libData(), living->libDataListAtIndex(0)[0].get());

    // The pop-up lists the categories by name, the selected one chosen.
    fw::MenuItem* selected = controller->popupButton()->selectedItem();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->representedObject().toString(), "Living");

    ASSERT_TRUE(waitForQueue());
    for (FurnitureItem* cell : cells()) {
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(cell->thumbnail()) << cell->name().toStdString();
    }
    EXPECT_EQ(GalleryQueue::shared().pendingCount(), 0u);
    gallery()->display();
    const QImage shot = window->grabContents();
    EXPECT_TRUE(shot.save(QCoreApplication::applicationDirPath() + "/library_panel.png"));
    // Cells are laid out in rows of the width: 300 wide at 128 gives 3 per line, 100 wide.
    const fw::Size s = cells()[0]->frame().size;
    EXPECT_EQ(gallery()->itemsPerLine(), GroupGeometrics::calculateItemsPerLine(float(gallery()->availableWidth()), 128));
    EXPECT_NEAR(s.width, gallery()->availableWidth() / gallery()->itemsPerLine(), 1e-6);
}

TEST_F(LibraryPanel, APanelMadeWiderLaysOutItsScrollViewThenItsCells)
{
    LibraryBackground* panel = controller->libraryBackground();
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(cells().empty());
    for (double width : {600.0, 240.0}) {
        fw::Size size = panel->frame().size;
        size.width = width;
        panel->setFrameSize(size);
        // The scroll view follows the panel, and the cells the scroll view, in that order.
        EXPECT_NEAR(controller->scrollView()->frame().size.width, width, 1.0) << width;
        EXPECT_EQ(gallery()->itemsPerLine(),
                  GroupGeometrics::calculateItemsPerLine(float(gallery()->availableWidth()), 128))
            << width;
        EXPECT_NEAR(cells()[0]->frame().size.width, gallery()->availableWidth() / gallery()->itemsPerLine(), 1e-6)
            << width;
    }
}

TEST_F(LibraryPanel, ClosingBeforeTheThumbnailsArriveLeavesNothingQueued)
{
    // The window closes at once: the cells withdraw before the queue gets to them.
    ASSERT_FALSE(cells().empty());
    controller->documentWillClose();
    EXPECT_EQ(GalleryQueue::shared().pendingCount(), 0u);
    ASSERT_TRUE(waitForQueue());
    for (FurnitureItem* cell : cells())
        EXPECT_FALSE(cell->thumbnail());
    EXPECT_EQ(document->libraryThumbnailCache()->renderCount(), 0) << "nothing rendered for a closed gallery";
}

TEST_F(LibraryPanel, SearchingShowsOneGroupOfResultsAndHidesTheCategoryStrip)
{
    type("sofa");
    EXPECT_FALSE(controller->libraryBackground()->doesShowCategoryArea());
    EXPECT_EQ(controller->selectedCategory(), "$SEARCH$");
    ASSERT_EQ(gallery()->groups().size(), 1u);
    EXPECT_TRUE(gallery()->groups()[0]->forIsolatedSubcat()) << "a single group has no caption";
    ASSERT_FALSE(cells().empty());
    for (FurnitureItem* cell : cells())
        EXPECT_TRUE(cell->name().toLower().contains("sofa")) << cell->name().toStdString();

    struct Case {
        const char* typed;
        const char* words;
    } cases[] = {{"zzzq", "'zzzq'."}, {"zzzq  wwwq", "'zzzq' & 'wwwq'."}};
    for (const Case& c : cases) {
        type(c.typed);
        EXPECT_TRUE(gallery()->items().empty());
        EXPECT_EQ(gallery()->emptyGalleryText(),
                  fw::Bundle::mainBundle().localizedString("STR_LIB_NO_SEARCH_RESULT_FOR") + " " + c.words);
    }

    type("");
    EXPECT_TRUE(controller->libraryBackground()->doesShowCategoryArea());
    EXPECT_EQ(controller->selectedCategory(), "Living");
    EXPECT_GT(gallery()->groups().size(), 1u);
    EXPECT_TRUE(gallery()->emptyGalleryText().isEmpty());
}

TEST_F(LibraryPanel, ChoosingACategoryReloadsAndEmptiesTheSearchTheSameOneDoesNot)
{
    fw::PopUpButton* popup = controller->popupButton();
    auto indexOf = [popup](const QString& name) {
        for (qint64 i = 0; i < popup->menu()->numberOfItems(); ++i)
            if (popup->menu()->itemAtIndex(i)->representedObject().toString() == name)
                return i;
        return qint64(-1);
    };
    // Held, so that a new cell cannot be made where a freed one was.
    fw::Ref<FurnitureItem> before(cells()[0]);
    popup->selectItemAtIndex(indexOf("Living"));
    controller->popupButtonIndexDidChange();
    EXPECT_EQ(cells()[0], before.get()) << "the selected category again does not reload";

    type("chair");
    ASSERT_GE(indexOf("Bedroom"), 0);
    popup->selectItemAtIndex(indexOf("Bedroom"));
    controller->popupButtonIndexDidChange();
    EXPECT_EQ(category, "Bedroom");
    EXPECT_TRUE(controller->searchField()->text().isEmpty()) << "another category empties the search";
    EXPECT_TRUE(controller->libraryBackground()->doesShowCategoryArea());
    const auto bedroom = document->libDataFactory()->libDataSetForCategory("Bedroom")->allLibDataItems();
    ASSERT_EQ(cells().size(), bedroom.size());
    EXPECT_EQ(cells()[0]->libData(), bedroom[0].get());

    // An import selects its category even when it is selected already, reloading then.
    before = fw::Ref<FurnitureItem>(cells()[0]);
    controller->selectCategoryWithName("Bedroom", true);
    EXPECT_NE(cells()[0], before.get());
    controller->selectCategoryWithName("Import", false);
    EXPECT_TRUE(gallery()->items().empty());
    EXPECT_EQ(gallery()->emptyGalleryText(), fw::Bundle::mainBundle().localizedString("STR_LIB_NO_IMPORTS"));
}

TEST_F(LibraryPanel, TheItemSizeSettingRebuildsTheGallery)
{
    struct Case {
        int mode;
        float size;
    } cases[] = {{2, 192}, {0, 128 * 0.7f}, {1, 128}};
    for (const Case& c : cases) {
        const fw::Ref<FurnitureItem> before(cells()[0]);  // held: its address stays taken
        fw::UserDefaults::standardUserDefaults().setInteger(c.mode, "libGalleryItemSizeMode");
        EXPECT_FLOAT_EQ(gallery()->preferredItemSize(), c.size) << c.mode;
        EXPECT_NE(cells()[0], before.get()) << "rebuilt for mode " << c.mode;
    }
    fw::LogCapture lines;
    fw::UserDefaults::standardUserDefaults().setInteger(5, "libGalleryItemSizeMode");
    EXPECT_FLOAT_EQ(gallery()->preferredItemSize(), 128);
    EXPECT_TRUE(lines.contains("unhandled case : 5"));
    fw::UserDefaults::standardUserDefaults().setInteger(1, "libGalleryItemSizeMode");
}

TEST_F(LibraryPanel, OnlyASingleColladaFileDroppedGoesToTheImport)
{
    RecordingImport import;
    fw::Seam<ILibraryImport>::Scope scope(&import);
    struct Case {
        QStringList files;
        bool accepted;
    } cases[] = {
        {{"/tmp/a.dae", "/tmp/b.dae"}, false},
        {{"/tmp/a.txt"}, false},
        {{"/tmp/Chair.DAE"}, true},
        {{}, false},
    };
    for (const Case& c : cases) {
        fw::Ref<fw::Pasteboard> pb = fw::Pasteboard::pasteboardWithUniqueName();
        pb->declareTypes({fw::FilenamesPboardType}, nullptr);
        auto list = fw::make<fw::Array>();
        for (const QString& f : c.files)
            list->addObject(fw::Value(f));
        pb->setPropertyList(fw::Value(fw::Ref<fw::Object>(list)), fw::FilenamesPboardType);
        fw::Ref<fw::DraggingSession> session = fw::DraggingSession::beginDraggingSession(pb.get(), nullptr, false);
        const unsigned op = gallery()->draggingEntered(session->draggingInfo());
        EXPECT_EQ(op, c.accepted ? fw::DragOperationCopy : fw::DragOperationNone) << c.files.join(",").toStdString();
        EXPECT_EQ(gallery()->isHighlighting(), c.accepted);
        gallery()->performDragOperation(session->draggingInfo());
        EXPECT_FALSE(gallery()->isHighlighting());
        session->cancel();
    }
    EXPECT_EQ(import.files, QStringList{"/tmp/Chair.DAE"});
}

TEST_F(LibraryPanel, DraggingACellCarriesTheModelAndAHalfTransparentSketch)
{
    FurnitureItem* cell = cells()[0];
    bool sawDrag = false;
    fw::DraggingSession::setDragStarter([&](fw::View* view, const fw::Ref<fw::Image>& image, const fw::Point&, fw::Event*,
                                            fw::Pasteboard* pb, fw::Object* source, bool slideBack) {
        sawDrag = true;
        EXPECT_EQ(view, cell);
        EXPECT_EQ(source, cell) << "the plan and the 3D view know the model by the drag's source";
        // What the plan's drop managers ask the source for.
        ILibraryDragSource* asSource = libraryDragSource(source);
        ASSERT_TRUE(asSource);
        EXPECT_EQ(asSource->draggedLibData(), static_cast<fw::Object*>(cell->libData()));
        EXPECT_TRUE(slideBack);
        EXPECT_EQ(pb->types(), QStringList{LibraryPasteboard::type()});
        EXPECT_EQ(LibraryPasteboard::read(pb), cell->libData()->incompletePath());
        EXPECT_TRUE(gallery()->isInDragSession());
        ASSERT_TRUE(image);
        double maxAlpha = 0;
        for (int y = 0; y < image->pixelsHigh(); ++y)
            for (int x = 0; x < image->pixelsWide(); ++x)
                maxAlpha = std::max(maxAlpha, image->colorAtPixel(x, y).alpha);
        EXPECT_GT(maxAlpha, 0.3);
        EXPECT_LT(maxAlpha, 0.7) << "drawn at half";
    });
    const fw::Point inCell = cell->convertPointToView(fw::Point(20, 20), nullptr);
    fw::Ref<fw::Event> down = fw::Event::mouseEvent(fw::EventType::LeftMouseDown, inCell, 0, 0, window.get(), 1);
    cell->mouseDown(down.get());
    EXPECT_TRUE(sawDrag);
    cell->draggingSessionEnded(fw::Point(), fw::DragOperationCopy);
    EXPECT_FALSE(gallery()->isInDragSession());

    // While a sheet covers the window, pressing starts no drag.
    sawDrag = false;
    auto sheet = fw::Window::create(fw::Rect(0, 0, 100, 50), 0);
    window->beginSheet(sheet.get(), nullptr);
    cell->mouseDown(down.get());
    EXPECT_FALSE(sawDrag);
    window->endSheet(sheet.get(), 0);
}

TEST_F(LibraryPanel, ACellsTooltipShowsTheModelsSize)
{
    for (FurnitureItem* cell : {cells().front(), cells().back()}) {
        LibData* model = cell->libData();
        const QStringList lines = cell->toolTipText().split('\r');
        ASSERT_EQ(lines.size(), 3) << cell->toolTipText().toStdString();
        EXPECT_EQ(lines[0], model->localizedName());
        Metrics* m = Metrics::shared();
        const LibSize size = model->sizeInEditor();
        EXPECT_TRUE(lines[1].startsWith(m->lineStringFromValue(float(size.width)) + " x ")) << lines[1].toStdString();
        EXPECT_TRUE(lines[1].endsWith(" x " + m->lineStringFromValue(float(size.height)))) << lines[1].toStdString();
    }
    EXPECT_GE(cells()[0]->toolTipTag(), 0) << "a tooltip rectangle over the cell";
}
