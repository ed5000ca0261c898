#pragma once
// A document with a building of floors, the test library of doors, windows and furniture, an
// undo facade and a copy-paste manager; every edit runs as one event under its own floor
// accessor, as the plan editor runs it.

#include "../Furniture/FurnitureFixture.h"
#include "../Walls/WallTestDocument.h"

#include "Classes/Building/Building.h"
#include "Classes/Building/CSelectable.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/Characteristic.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Model/DoorWindow.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/CPDesc.h"
#include "Classes/Transactions/CPPasteboard.h"
#include "Classes/Transactions/CopyPasteManager.h"
#include "Classes/Transactions/UndoFacade.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/UI/UndoManager.h"

#include <gtest/gtest.h>

class CPTestDocument : public WallTestDocument {
public:
    ICharacteristicCache* characteristicCache() override { return cache.get(); }
    UndoFacade* undoFacade() override { return facade; }
    fw::UndoManager* undoManager() override { return undo; }
    CopyPasteManager* copyPasteManager() override { return manager; }

    fw::Ref<CharacteristicCache> cache = fw::make<CharacteristicCache>();
    UndoFacade* facade = nullptr;
    fw::UndoManager* undo = nullptr;
    CopyPasteManager* manager = nullptr;
};

// One room as the tests build it: four nodes and walls (top, right, bottom, left), a door in the
// top wall, a window in the right wall and a cupboard inside.
struct CPRoom {
    std::vector<Node*> nodes;
    std::vector<Wall*> walls;
    Door* door = nullptr;
    Window* window = nullptr;
    Furniture* cupboard = nullptr;
};

struct CopyPasteFixture : ::testing::Test {
    void SetUp() override
    {
        fw::UserDefaults::useIsolatedStore();
        facade->initWithUndoManager(undo.get());
        document.facade = facade.get();
        document.undo = undo.get();
        {
            AccessorDoc accessor(&document, AccessorReason::DocumentInit, true);
            building = Building::buildingWithAccessor(accessor);
        }
        document.cache->setBuilding(building.get());
        ground = building->floors()->objectAtIndex(0).as<Floor>();  // a new building has one floor
        manager->initWithDocument(&document);
        document.manager = manager.get();
    }
    void TearDown() override
    {
        undo->removeAllActions();
        document.manager = nullptr;
        manager = nullptr;
        document.building_ = nullptr;
        building = nullptr;
    }

    Floor* addFloor()
    {
        AccessorDoc accessor(&document, AccessorReason::EditCommand, true);
        return building->createFloorAndDontSetupUndo(accessor, nullptr, nullptr, QString(), false, true);
    }
    // One user action on the floor: its own floor accessor, then the end of its event.
    template <class Edit>
    void act(Floor* floor, Edit edit)
    {
        {
            AccessorFloor accessor(floor, AccessorReason::EditCommand, true);
            edit(accessor);
        }
        undo->endEventGroup();
    }
    // The staged selection of a new action, then the command.
    template <class Command>
    void command(Floor* floor, const std::vector<fw::Object*>& selection, Command run)
    {
        act(floor, [&](AccessorFloor& a) {
            auto items = fw::make<fw::Array>();
            for (fw::Object* o : selection)
                items->addObject(fw::Value(o));
            a.SetSelection(items.get());
            run(a);
            lastSelection = a.newSelection ? a.newSelection->copy() : fw::make<fw::Array>();
        });
    }

    static Node* node(AccessorFloor& a, double x, double y)
    {
        return static_cast<Node*>(FloorItemFactory::createNode(fw::Point(x, y), nullptr, 250, false, a));
    }
    static Wall* wall(AccessorFloor& a, Node* from, Node* to)
    {
        return static_cast<Wall*>(FloorItemFactory::createWall(from, to, nullptr, false, a));
    }
    static Door* door(AccessorFloor& a, Wall* w, fw::Point at)
    {
        return static_cast<Door*>(
            FloorItemFactory::createDoor(at, true, nullptr, "Door", "Models:TestDoor.xml", nullptr, w, a));
    }
    static Window* window(AccessorFloor& a, Wall* w, fw::Point at)
    {
        return static_cast<Window*>(
            FloorItemFactory::createWindow(at, true, nullptr, "Window", "Models:TestWindow.xml", nullptr, w, a));
    }
    static Furniture* cupboard(AccessorFloor& a, fw::Point at)
    {
        return static_cast<Furniture*>(FloorItemFactory::createFurnitureWithIncompletePath(
            "Models:Cupboard.xml", nullptr, "Cupboard", at, nullptr, false, false, nullptr, nullptr, a));
    }
    // A closed room of 400 x 300 from (x, y) with its door, window and cupboard; its ceiling is
    // found when the action ends. Without its openings (which let daylight in) it gets a default bulb.
    CPRoom room(Floor* floor, double x = 0, double y = 0, bool withOpenings = true)
    {
        CPRoom r;
        act(floor, [&](AccessorFloor& a) {
            r.nodes = {node(a, x, y), node(a, x + 400, y), node(a, x + 400, y + 300), node(a, x, y + 300)};
            for (size_t i = 0; i < 4; ++i)
                r.walls.push_back(wall(a, r.nodes[i], r.nodes[(i + 1) % 4]));
            if (withOpenings) {
                r.door = door(a, r.walls[0], fw::Point(x + 150, y));
                r.window = window(a, r.walls[1], fw::Point(x + 400, y + 150));
            }
            r.cupboard = cupboard(a, fw::Point(x + 100, y + 100));
        });
        return r;
    }

    // The floor's stored lists, read under an accessor of its own.
    template <class T = fw::Object>
    std::vector<T*> itemsOf(Floor* floor, fw::Array* (Floor::*list)(AccessorDoc&))
    {
        std::vector<T*> out;
        AccessorDoc accessor(&document, AccessorReason::AdHocRead, false);
        if (fw::Array* items = (floor->*list)(accessor))
            for (const fw::Value& v : *items)
                if (T* t = v.as<T>())
                    out.push_back(t);
        return out;
    }
    std::vector<Node*> nodesOf(Floor* f) { return itemsOf<Node>(f, &Floor::getNodes); }
    std::vector<Wall*> wallsOf(Floor* f) { return itemsOf<Wall>(f, &Floor::getWalls); }
    std::vector<Gap*> gapsOf(Floor* f) { return itemsOf<Gap>(f, &Floor::getGaps); }
    std::vector<Furniture*> furnitureOf(Floor* f) { return itemsOf<Furniture>(f, &Floor::getFurnitures); }
    std::vector<CSelectable*> ceilingsOf(Floor* f) { return itemsOf<CSelectable>(f, &Floor::getCeilings); }

    static std::vector<CPDesc*> descs(const fw::Array& array)
    {
        std::vector<CPDesc*> out;
        for (const fw::Value& v : array)
            out.push_back(v.as<CPDesc>());
        return out;
    }

    furniture_test::Library library;
    CPTestDocument document;
    fw::Ref<Building> building;
    Floor* ground = nullptr;
    fw::Ref<fw::UndoManager> undo = fw::make<fw::UndoManager>();
    fw::Ref<UndoFacade> facade = fw::make<UndoFacade>();
    fw::Ref<CopyPasteManager> manager = fw::make<CopyPasteManager>();
    fw::Ref<fw::Array> lastSelection;
    fw::LogCapture log;
};
