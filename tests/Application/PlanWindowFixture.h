#pragma once
// A planned document in its window with the Edit menu's controller, and the user's input on its
// plan: mouse presses and drags, keys, drops from the furniture library.

#include "WindowFixture.h"

#include "Classes/Application/MainWindowController.h"
#include "Classes/Application/MenuController.h"
#include "Classes/Base/PlanDragTypes.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/Materials/LibData.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Transactions/AccessorFloor.h"

#include "Platform/UI/Application.h"
#include "Platform/UI/DragAndDrop.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/MenuItem.h"
#include "Platform/UI/Pasteboard.h"

#include <initializer_list>

// The gallery's cell as the drag's source.
struct PlanGalleryCell : fw::Object, ILibraryDragSource {
    fw::Object* libData = nullptr;
    fw::Object* draggedLibData() override { return libData; }
};

struct PlanWindowTest : DocumentTest {
    void SetUp() override
    {
        DocumentTest::SetUp();
        doc = makePlannedDocument();
        doc->makeWindowControllers();
        doc->mainWindowController()->showWindow();
        view = dynamic_cast<FloorView*>(doc->floorView());
        ASSERT_TRUE(view);
        window = view->window();
        window->makeFirstResponder(view);
        floor = doc->building()->selectedFloor();
        menu = fw::make<MenuController>();
        menu->init();
        menu->buildMainMenu(nullptr);
        menu->setDocumentSource([this] { return doc.get(); });
    }
    void TearDown() override
    {
        if (doc)
            doc->close();
        DocumentTest::TearDown();
    }

    // On the floor the window shows (the upper one, its flat at (100, 50), 700 × 500, inner wall at
    // x 400), in the model's size; made without an undo step.
    Furniture* furnitureOf(const char* model, fw::Point at)
    {
        LibData* data = doc->libDataFactory()->libDataForIncompletePath(QString::fromLatin1(model));
        EXPECT_TRUE(data);
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        return dynamic_cast<Furniture*>(FloorItemFactory::createFurnitureWithLibData(data, at, nullptr, nullptr, a));
    }
    // The same, 200 × 90.
    Furniture* sofa(fw::Point at, const char* model = "Models:Living/Sofa_3Seat.xml")
    {
        Furniture* f = furnitureOf(model, at);
        if (f)
            f->setSize(fw::Size(200, 90));
        return f;
    }
    void select(std::initializer_list<fw::Object*> items)
    {
        AccessorFloor a(floor, AccessorReason::MouseUp, true);
        auto list = fw::make<fw::Array>();
        for (fw::Object* o : items)
            list->addObject(fw::Value(o));
        a.SetSelection(list.get());
    }

    fw::Point windowPoint(fw::Point model) const
    {
        return view->convertPointToView(view->modelPointToViewPoint(model), nullptr);
    }
    void mouse(fw::EventType type, fw::Point model)
    {
        auto e = fw::Event::mouseEvent(type, windowPoint(model), 0, 0, window, 1);
        fw::Application::sharedApplication()->sendEvent(e.get());
    }
    // A press, a few drag steps, a release: one gesture of the drag tool.
    void drag(fw::Point from, fw::Point to)
    {
        mouse(fw::EventType::LeftMouseDown, from);
        for (int i = 1; i <= 4; ++i)
            mouse(fw::EventType::LeftMouseDragged,
                  fw::Point(from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4));
        mouse(fw::EventType::LeftMouseUp, to);
    }
    void key(fw::EventType type, unsigned short code, const QString& characters = QString())
    {
        auto e = fw::Event::keyEvent(type, windowPoint(fw::Point(0, 0)), 0, 0, window, characters, characters, false, code);
        fw::Application::sharedApplication()->sendEvent(e.get());
    }
    // A model of the library dragged from the gallery and dropped at a plan point.
    bool dropFromLibrary(const QString& model, fw::Point at)
    {
        auto cell = fw::make<PlanGalleryCell>();
        cell->libData = doc->libDataFactory()->libDataForIncompletePath(model);
        if (!cell->libData)
            return false;
        auto pb = fw::Pasteboard::pasteboardWithUniqueName();
        pb->declareTypes({LibGalleryPboardType}, nullptr);
        pb->setString(model, LibGalleryPboardType);
        auto session = fw::DraggingSession::beginDraggingSession(pb.get(), cell.get());
        session->moveTo(window, windowPoint(at));
        return session->drop();
    }

    // The Edit menu's Undo item as the menu shows it.
    QString undoTitle()
    {
        fw::MenuItem* item = menu->itemForAction("customUndo:");
        menu->validateUserInterfaceItem(item);
        return item->title();
    }

    fw::Ref<MyDocument> doc;
    FloorView* view = nullptr;
    fw::Window* window = nullptr;
    Floor* floor = nullptr;
    fw::Ref<MenuController> menu;
};

// The centre of a furniture item with no rotation, in plan coordinates.
inline fw::Point centreOf(Furniture* f)
{
    return fw::Point(f->origin().x + f->size().width / 2, f->origin().y + f->size().height / 2);
}
