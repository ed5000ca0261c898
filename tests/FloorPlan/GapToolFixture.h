#pragma once
// A floor view with its standard managers and tools over a room of four walls, with the
// document's undo facade and a library whose default door, window and stair models are the
// test templates: clicks go through the window as the user's would.

#include "FloorViewFixture.h"

#include "Classes/Building/LibraryModels.h"
#include "Classes/Model/ILibDataFactory.h"
#include "Classes/Model/DoorWindow.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Transactions/UndoFacade.h"
#include "tests/Furniture/FurnitureFixture.h"

#include "Platform/UI/UndoManager.h"

namespace gaptool_test {

// A library model: its template path and editor size.
struct TestModel : fw::Object {
    QString path, name;
    bool stair = false;
    fw::Size size;
};

// The default models of the tools resolve to the test templates; other paths to nothing.
struct DefaultModels : ILibraryModels, ILibDataFactory {
    DefaultModels()
    {
        add("Models:Doors2/Config/C_Door_Simple_1.xml", "Models:TestDoor.xml", "Door", false, fw::Size(90, 24));
        add("Models:Windows2/Config/C_Window_Simple_1.xml", "Models:TestWindow.xml", "Window", false, fw::Size(120, 24));
        add("Models:Stairs/Config/C_Stair_Simple_1.xml", "Models:Stair.xml", "Stair", true, fw::Size(100, 300));
    }
    void add(const char* defaultPath, const char* path, const char* name, bool stair, fw::Size size)
    {
        auto m = fw::make<TestModel>();
        m->path = QString::fromLatin1(path);
        m->name = QString::fromLatin1(name);
        m->stair = stair;
        m->size = size;
        models[QString::fromLatin1(defaultPath)] = m;
    }
    LibraryModelFacts factsOf(fw::Object* o) override
    {
        LibraryModelFacts f;
        if (auto* m = dynamic_cast<TestModel*>(o)) {
            f.incompletePath = m->path;
            f.localizedName = m->name;
            f.representsStairModel = m->stair;
        }
        return f;
    }
    fw::Object* libDataObjectForIncompletePath(const QString& path) override
    {
        auto it = models.find(path);
        return it == models.end() ? nullptr : it->second.get();
    }
    QStringList categoriesOf(fw::Object*) override { return {}; }
    fw::Size sizeInEditorOf(fw::Object* o) override
    {
        auto* m = dynamic_cast<TestModel*>(o);
        return m ? m->size : fw::Size();
    }
    std::map<QString, fw::Ref<TestModel>> models;
};

struct GapToolFixture : FloorViewFixture {
    void SetUp() override
    {
        FloorViewFixture::SetUp();
        facade->initWithUndoManager(documentUndo.get());
        document.facade = facade.get();
        document.documentUndo = documentUndo.get();
        document.libFactory = &models;
        floor = addFloor(true);
        // Walls 0..3: top (y 0), right (x 400), bottom (y 300), left (x 0).
        addRoom(floor, fw::Rect(0, 0, 400, 300));
    }
    void TearDown() override
    {
        documentUndo->removeAllActions();
        FloorViewFixture::TearDown();
    }
    // The standard managers, or the test's own in one slot.
    void makeStandardView(int slot = -1, std::function<fw::Ref<Manager>()> make = {})
    {
        makeView([slot, make](int s) { return s == slot && make ? make() : fw::Ref<Manager>(); });
    }
    void click(fw::Point p)
    {
        send(fw::EventType::LeftMouseDown, p);
        send(fw::EventType::LeftMouseUp, p);
    }
    int toolIndex() const { return int(fvDocument->properties()->objectForKey("toolIndex").toInt()); }
    // A drag as the user makes it: press, four steps (with the modifiers held after the press),
    // and (drag) the release, after which the run loop closes its undo group.
    void pressAndDrag(fw::Point from, fw::Point to, unsigned flags = 0)
    {
        send(fw::EventType::LeftMouseDown, from);
        if (flags)
            sendFlags(flags);
        for (int i = 1; i <= 4; ++i)
            send(fw::EventType::LeftMouseDragged,
                 fw::Point(from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4), flags);
    }
    void release(fw::Point at, unsigned flags = 0)
    {
        send(fw::EventType::LeftMouseUp, at, flags);
        documentUndo->endEventGroup();
    }
    void drag(fw::Point from, fw::Point to)
    {
        pressAndDrag(from, to);
        release(to);
    }
    void select(std::initializer_list<fw::Object*> items)
    {
        auto list = fw::make<fw::Array>();
        for (fw::Object* item : items)
            list->addObject(fw::Value(item));
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        a.SetSelection(list.get());
    }

    template <class T = fw::Object>
    std::vector<T*> itemsOf(bool gaps)
    {
        std::vector<T*> out;
        AccessorFloor a(floor, AccessorReason::AdHocRead, false);
        for (const fw::Value& v : *(gaps ? floor->getGaps(a) : floor->getFurnitures(a)))
            if (auto* t = dynamic_cast<T*>(v.toObject()))
                out.push_back(t);
        return out;
    }
    std::vector<fw::Object*> staged()
    {
        std::vector<fw::Object*> out;
        AccessorFloor a(floor, AccessorReason::AdHocRead, false);
        if (a.newSelection)
            for (const fw::Value& v : *a.newSelection)
                out.push_back(v.toObject());
        return out;
    }
    Wall* wallAt(int index)
    {
        AccessorFloor a(floor, AccessorReason::AdHocRead, false);
        return dynamic_cast<Wall*>(floor->getWalls(a)->objectAtIndex(index).toObject());
    }
    int undoSteps() const { return documentUndo->undoCount(); }

    furniture_test::Library library;
    DefaultModels models;
    fw::Seam<ILibraryModels>::Scope modelsScope{&models};
    fw::Ref<fw::UndoManager> documentUndo = fw::make<fw::UndoManager>();
    fw::Ref<UndoFacade> facade = fw::make<UndoFacade>();
    Floor* floor = nullptr;
};

}  // namespace gaptool_test
