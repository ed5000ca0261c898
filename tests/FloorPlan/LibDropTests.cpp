// Library models dropped from the furniture gallery onto the plan: furniture centred under the
// pointer, doors and windows into the wall under it (outlined while hovering), the category rule,
// undo and selection, and drags that are not the gallery's.
#include "PlanEditUndoRecorder.h"
#include "SnapFixture.h"

#include "Classes/Building/LibraryModels.h"
#include "Classes/FloorPlan/LibDragAndDropManager.h"
#include "Classes/Base/PlanDragTypes.h"
#include "Classes/Model/DoorWindow.h"
#include "Classes/Model/Furniture.h"
#include "tests/Furniture/FurnitureFixture.h"

#include "Platform/UI/DragAndDrop.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/Graphics/BezierPath.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QImage>

using fw::Point;

namespace {
// A library model as the gallery holds it: its template path, categories and editor size.
struct TestModel : fw::Object {
    // The path says which template to build from, the categories decide between door, window and
    // furniture, and the size serves to centre the piece under the pointer.
    QString path, name;
    QStringList categories;
    fw::Size size;
};

// Answers from a TestModel's fields. Objects of other types get empty facts, no categories and an
// empty size, so asking about them does not fail.
struct TestLibraryModels : ILibraryModels {
    LibraryModelFacts factsOf(fw::Object* o) override
    {
        LibraryModelFacts f;
        if (auto* m = dynamic_cast<TestModel*>(o)) {
            f.incompletePath = m->path;
            f.localizedName = m->name;
        }
        return f;
    }
    QStringList categoriesOf(fw::Object* o) override
    {
        auto* m = dynamic_cast<TestModel*>(o);
        return m ? m->categories : QStringList();
    }
    fw::Size sizeInEditorOf(fw::Object* o) override
    {
        auto* m = dynamic_cast<TestModel*>(o);
        return m ? m->size : fw::Size();
    }
};

// The gallery's cell as the drag's source.
struct GalleryCell : fw::Object, ILibraryDragSource {
    fw::Ref<TestModel> model;
    // Hands out a plain pointer that the cell's own reference keeps alive, so the cell has to
    // outlive the drag that uses it.
    fw::Object* draggedLibData() override { return model.get(); }
};

fw::Ref<TestModel> model(const char* path, QStringList categories, fw::Size size = fw::Size(80, 60))
{
    auto m = fw::make<TestModel>();
    m->path = QString::fromLatin1(path);
    m->name = QStringLiteral("Model");
    m->categories = std::move(categories);
    m->size = size;
    return m;
}

// The plan has one wall along y 0 from x 0 to 600, so drops at y 300 or more land well clear of
// it. Created items are checked through the floor and through the undo recorder.
struct LibDrops : SnapFixture {
    void SetUp() override
    {
        SnapFixture::SetUp();
        buildPlan({{"A", Point(0, 0)}, {"B", Point(600, 0)}}, {{"w", "A", "B"}}, {0, 1}, {0});
        makeView(makeSnapTestManager);
    }
    // A drag from a cell of the gallery (or from another source) to a plan point.
    fw::Ref<fw::DraggingSession> dragTo(fw::Object* source, Point to)
    {
        auto pb = fw::Pasteboard::pasteboardWithUniqueName();
        pb->declareTypes({LibGalleryPboardType}, nullptr);
        // The text names the cupboard whatever the cell holds, yet the window drags below make
        // windows. What is created therefore follows the source's dragged model, not this text.
        pb->setString(QStringLiteral("Models:Cupboard.xml"), LibGalleryPboardType);
        auto session = fw::DraggingSession::beginDraggingSession(pb.get(), source);
        // The first move into the window is the drag entering it. Tests that need a hover update
        // have to move once more.
        session->moveTo(window.get(), windowPoint(to));
        return session;
    }
    LibDragAndDropManager& manager() { return *view->libDragAndDropManager(); }
    std::vector<fw::Object*> itemsOfKind(const fw::Class* c)
    {
        std::vector<fw::Object*> out;
        AccessorFloor a(floor, AccessorReason::AdHocRead, false);
        // Doors and windows are kept among the floor's gaps and furniture in a list of its own, so
        // both are searched. The kind test also accepts subclasses.
        for (fw::Array* list : {floor->getFurnitures(a), floor->getGaps(a)})
            for (const fw::Value& v : *list)
                if (v.toObject()->isKindOfClass(*c))
                    out.push_back(v.toObject());
        return out;
    }

    furniture_test::Library library;
    TestLibraryModels models;
    // Each scope follows the object it points to, so on destruction the scope goes first.
    fw::Seam<ILibraryModels>::Scope modelsScope{&models};
    RecordingPlanEditUndo undo;
    fw::Seam<IPlanEditUndo>::Scope undoScope{&undo};
};
}  // namespace

TEST_F(LibDrops, AFurnitureModelDroppedAtAPointIsCentredThereSelectedAndUndoable)
{
    auto cell = fw::make<GalleryCell>();
    cell->model = model("Models:Cupboard.xml", {"Kitchen"}, fw::Size(80, 60));
    auto session = dragTo(cell.get(), Point(300, 300));
    // The answer during the hover must already be a copy, before anything is dropped.
    EXPECT_EQ(session->operation(), unsigned(fw::DragOperationCopy));
    ASSERT_TRUE(session->drop());
    const std::vector<fw::Object*> furniture = itemsOfKind(&Furniture::staticClass());
    ASSERT_EQ(furniture.size(), 1u);
    auto* f = static_cast<Furniture*>(furniture[0]);
    // The origin is a corner, so centring takes off half the size: 300 - 40 is 260 across and 300
    // - 30 is 270 down.
    EXPECT_NEAR(f->origin().x, 300 - 40, 0.5);
    EXPECT_NEAR(f->origin().y, 300 - 30, 0.5);
    ASSERT_EQ(undo.created.size(), 1u);
    EXPECT_EQ(undo.created[0], f);
    AccessorFloor a(floor, AccessorReason::AdHocRead, false);
    ASSERT_TRUE(a.newSelection);
    ASSERT_EQ(a.newSelection->count(), 1);
    EXPECT_EQ(a.newSelection->objectAtIndex(0).toObject(), f);
}

TEST_F(LibDrops, TheCategoriesDecideWhatADropMakes)
{
    struct Case {
        const char* name;
        QStringList categories;
        const char* path;
        const fw::Class* made;
    };
    // Case does not matter in category names, a door wins when both kinds are listed, and whatever
    // is neither becomes furniture.
    const Case cases[] = {
        {"doors", {"Doors"}, "Models:TestDoor.xml", &Door::staticClass()},
        {"lower-case doors", {"doors"}, "Models:TestDoor.xml", &Door::staticClass()},
        {"windows", {"Windows"}, "Models:TestWindow.xml", &Window::staticClass()},
        {"doors and windows: a door", {"Doors", "windows"}, "Models:TestDoor.xml", &Door::staticClass()},
        {"anything else", {"Living"}, "Models:Cupboard.xml", &Furniture::staticClass()},
    };
    double x = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counted for each row, since several rows make doors and earlier ones stay on the floor.
        const size_t before = itemsOfKind(c.made).size();
        fw::Object* item = nullptr;
        {
            AccessorFloor a(floor, AccessorReason::PerformDrop, true);
            // Calls the creation step without a drag and with no wall given. The points run from
            // (100, 400) in steps of 100, apart from each other and far from the wall at y 0.
            item = LibDragAndDropManager::createFromLibData(model(c.path, c.categories).get(), nullptr, Point(x, 400), a);
        }
        ASSERT_TRUE(item);
        EXPECT_TRUE(item->isKindOfClass(*c.made));
        EXPECT_EQ(itemsOfKind(c.made).size(), before + 1);
        x += 100;
    }
}

TEST_F(LibDrops, AWindowOverAWallOutlinesItAndGoesIntoIt)
{
    auto cell = fw::make<GalleryCell>();
    cell->model = model("Models:TestWindow.xml", {"Windows"});
    // Enters at x 310 so that the next move, to x 300, is a real change of position and counts as
    // an update.
    auto session = dragTo(cell.get(), Point(310, 0));
    // Entering forgets any wall; the next update finds the one under the pointer.
    EXPECT_EQ(manager().wall(), nullptr);
    session->moveTo(window.get(), windowPoint(Point(300, 0)));
    EXPECT_EQ(manager().wall(), walls.at("w"));
    // Off the wall the outline goes.
    session->moveTo(window.get(), windowPoint(Point(300, 300)));
    EXPECT_EQ(manager().wall(), nullptr);
    session->moveTo(window.get(), windowPoint(Point(300, 0)));
    ASSERT_TRUE(session->drop());
    // The drop ends the outline too, so the manager holds no wall once the window is in it.
    EXPECT_EQ(manager().wall(), nullptr);
    const std::vector<fw::Object*> windows = itemsOfKind(&Window::staticClass());
    ASSERT_EQ(windows.size(), 1u);
    // The window must know its wall, which a window merely placed at the same point would not.
    EXPECT_EQ(static_cast<Gap*>(windows[0])->wall(), walls.at("w"));
}

TEST_F(LibDrops, AWindowDroppedAwayFromEveryWallStandsFree)
{
    auto cell = fw::make<GalleryCell>();
    cell->model = model("Models:TestWindow.xml", {"Windows"});
    // 350 below the only wall, so the drop has none to go into. The window is still created and
    // simply stays undocked.
    auto session = dragTo(cell.get(), Point(300, 350));
    EXPECT_EQ(manager().wall(), nullptr);
    ASSERT_TRUE(session->drop());
    const std::vector<fw::Object*> windows = itemsOfKind(&Window::staticClass());
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_FALSE(static_cast<Gap*>(windows[0])->isDockedToWall());
}

TEST_F(LibDrops, ADragThatIsNotTheGallerysIsRefused)
{
    // A plain object is no library drag source. The pasteboard still carries the gallery's type,
    // so that type alone must not be enough for the drag to be accepted.
    auto stranger = fw::make<fw::Object>();
    EXPECT_FALSE(manager().fvdAcceptsDraggingInfo(nullptr));
    auto session = dragTo(stranger.get(), Point(300, 300));
    EXPECT_EQ(session->operation(), unsigned(fw::DragOperationNone));
    EXPECT_FALSE(session->drop());
    EXPECT_TRUE(itemsOfKind(&Furniture::staticClass()).empty());
    // A refused drop must leave no trace, neither an item on the floor nor an undo entry.
    EXPECT_TRUE(undo.created.empty());
}

TEST_F(LibDrops, TheReceivingWallIsFilledLightBlueWhileAWindowHovers)
{
    auto cell = fw::make<GalleryCell>();
    cell->model = model("Models:TestWindow.xml", {"Windows"});
    auto session = dragTo(cell.get(), Point(310, 0));
    session->moveTo(window.get(), windowPoint(Point(300, 0)));
    ASSERT_EQ(manager().wall(), walls.at("w"));
    // Asks for a redraw, so that the grabbed picture shows the wall as it looks during the hover.
    view->setNeedsDisplay(true);
    const QImage shot = window->grabContents().convertToFormat(QImage::Format_RGB32);
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/snapshots");
    QDir().mkpath(dir);
    // The picture is kept for looking at. The checks below use the image in memory and do not
    // depend on the file.
    shot.save(QDir(dir).filePath("plan-library-drop-wall.png"));
    const fw::Rect r = walls.at("w")->intersectionPath()->bounds();
    // Samples the middle of the wall's thickness at x 150, well away from the window hovering at x
    // 300, so the colour read is the wall's fill.
    const Point w = windowPoint(Point(150, r.origin.y + r.size.height / 2));
    // Window y grows upwards while image rows count from the top, so the row is turned over. In an
    // image 600 high, y 200 is row 399.
    const QColor c(shot.pixel(int(w.x), shot.height() - 1 - int(w.y)));
    // Blue must clearly exceed red to be a tint and not grey, and the second check also rules out
    // a dark blue.
    EXPECT_GT(c.blue(), c.red() + 10);
    EXPECT_GT(c.blue(), 150);
    // Ends the drag without dropping, so no window is added and no drag is left open.
    session->cancel();
}
