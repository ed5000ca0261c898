#pragma once
// A document and plan items for the tests of the building and the transactions. The items
// answer the plan operations the model calls on them, with values the test sets.

#include "Classes/Model/Stair.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/CSelectable.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorRefs.h"
#include "Classes/Building/RoomMaps.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Selectable.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/CopyPasteManager.h"
#include "Classes/Model/IDocumentScene.h"
#include "Classes/Model/IModelDocument.h"

#include "Platform/Core/Array.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"

#include <gtest/gtest.h>

class TestDocument : public IModelDocument {
public:
    DocumentHandle* myDocument() override { return nullptr; }
    Building* building() override { return building_; }
    void setBuilding(Building* b) override { building_ = b; }
    GraphicsView* floorView() override { return floorView_; }
    float zoomFactor() override { return 1.5f; }
    QString nextFloorUnique() override { return fw::format("%i", ++floorCounter); }
    QString nextNodeUnique() override { return fw::format("%i", ++nodeCounter); }
    void updateChangeCount(int change) override { changes.push_back(change); }
    ICharacteristicCache* characteristicCache() override { return characteristicCache_; }
    IBgContainer* bgContainer() override { return nullptr; }
    fw::Object* materialConfig() override { return nullptr; }
    int extWallForcedOpacity() override { return 1; }
    IDocumentScene* scene() override { return scene_; }
    CopyPasteManager* copyPasteManager() override { return dynamic_cast<CopyPasteManager*>(copyPasteManager_); }
    ILibDataFactory* libDataFactory() override { return libDataFactory_; }
    UndoFacade* undoFacade() override { return undoFacade_; }

    Building* building_ = nullptr;
    ICharacteristicCache* characteristicCache_ = nullptr;
    IDocumentScene* scene_ = nullptr;
    fw::Object* copyPasteManager_ = nullptr;
    ILibDataFactory* libDataFactory_ = nullptr;
    UndoFacade* undoFacade_ = nullptr;
    GraphicsView* floorView_ = nullptr;
    int floorCounter = 0;
    int nodeCounter = 0;
    std::vector<int> changes;
};

// A plan item on the plan object base with settable answers; the model calls it by type.
class TestItem : public Selectable {
    FW_OBJECT(TestItem, Selectable)
public:
    static fw::Ref<TestItem> make(const QString& unique, Floor* floor = nullptr)
    {
        auto i = fw::make<TestItem>();
        i->initWithGraphicsLayer(nullptr);
        i->itemUnique = unique;
        i->itemFloor = floor;
        return i;
    }
    QString description() const override { return itemUnique; }

    QString unique() override { return itemUnique; }
    Floor* floor() const override { return itemFloor; }
    bool checkPointInObject(fw::Point p) override { return hit(p); }
    void invalidateBounds() override { ++invalidations; }
    bool isWNCSelectable() override { return isWNC; }
    bool isXMLSelectable() override { return isXML; }
    fw::Rect closeBounds() override { return bounds; }
    fw::Point centerPoint() override
    {
        return fw::Point(bounds.origin.x + bounds.size.width / 2, bounds.origin.y + bounds.size.height / 2);
    }
    void calculateSortLevel(AccessorServices*) override {}
    // A deleted plan object is no longer valid.
    void prepareDelete() override { disconnectFromGraphicsLayer(); }

    QString itemUnique;
    Floor* itemFloor = nullptr;
    bool isStair = false, isPartOfRoomStructure = false;
    bool isWNC = false, isXML = false, isDockedToWall = false, isExteriorGap = false;
    int invalidations = 0;
    fw::Rect bounds;

    bool hit(const fw::Point& p) const
    {
        return p.x >= bounds.origin.x && p.x < bounds.origin.x + bounds.size.width && p.y >= bounds.origin.y &&
               p.y < bounds.origin.y + bounds.size.height;
    }
};

// A test item that answers as an object of another class (see standInClass).
class KindItem : public TestItem {
public:
    static fw::Ref<KindItem> make(const fw::Class* kind, const QString& unique, Floor* floor = nullptr)
    {
        auto i = fw::make<KindItem>();
        i->initWithGraphicsLayer(nullptr);
        i->kind = kind;
        i->itemUnique = unique;
        i->itemFloor = floor;
        return i;
    }
    const fw::Class& objectClass() const override { return kind ? *kind : TestItem::staticClass(); }

    const fw::Class* kind = nullptr;
    std::vector<fw::Arguments> received;  // what the stand-in's operations were sent
};

// A class of a subsystem that is not built into this test, stood in for by a subclass of the
// test item under the class's name, so that the code that dispatches by class name reaches it.
// Null when the real class is built: its own tests take over then. A stand-in with a factory
// makes KindItems of itself.
fw::Class* standInClass(const char* name, bool creatable = false, const fw::Class* superclass = nullptr);

// Stand-ins of the plan classes the building code dispatches on, in their hierarchy. Nodes, walls
// and room surfaces are the real ones (PlanGraph, RoomPlanFixture).
struct PlanKinds {
    PlanKinds();
    // False when one of them is built: the tests that use them are skipped then.
    bool available() const;

    const fw::Class *gap, *door, *furniture, *stair, *camera;
};

// Real nodes of a floor and walls between them, made through a floor accessor and the item factory
// as the plan editor makes them; the accessor ends before the constructor returns. Node i stands at
// (100 i, 100 (i mod 2)), so a chain zigzags and closes no room.
struct PlanGraph {
    PlanGraph(Floor* floor, int nodeCount, std::initializer_list<std::pair<int, int>> connections = {});

    Floor* floor;
    std::vector<fw::Ref<Node>> nodes;
    std::vector<fw::Ref<Wall>> walls;
};

// A grid of columns x rows rooms of w x h made through a floor accessor, with its rooms found.
// Answers the ceiling of each room, row by row.
std::vector<fw::Object*> buildRoomGrid(Floor* floor, int columns, int rows, double w = 300, double h = 400);

// The floor's wall-to-ceiling map with the ceilings on each side of a wall as the test sets them,
// in place of the one the room updater fills. Installed on the floor while it lives.
struct SideCeilings {
    explicit SideCeilings(Floor* floor);
    ~SideCeilings();
    void set(const Wall* wall, const QString& left, const QString& right);

    Floor* floor;
    fw::Ref<WallToCeilingMap> map;
};

// A building of floors made through the accessor, as a document makes it.
struct BuildingFixture : ::testing::Test {
    void SetUp() override
    {
        fw::UserDefaults::useIsolatedStore();
        AccessorDoc accessor(&document, AccessorReason::DocumentInit, true);
        building = Building::buildingWithAccessor(accessor);
    }
    // The room surfaces may outlive the test's document; they stop watching the area unit.
    void TearDown() override
    {
        for (const fw::Value& f : *building->floors())
            for (fw::Array* list : {f.as<Floor>()->floorRefs().ceilings.get(), f.as<Floor>()->floorRefs().ceilingGroups.get()})
                for (const fw::Value& s : *list)
                    if (CSelectable* surface = s.as<CSelectable>())
                        surface->unregisterItemKVO();
        document.building_ = nullptr;
    }

    Floor* addFloor(bool select = false)
    {
        AccessorDoc accessor(&document, AccessorReason::EditCommand, true);
        return building->createFloorAndDontSetupUndo(accessor, nullptr, nullptr, QString(), false, select);
    }
    Floor* floorAt(int i) { return building->floors()->objectAtIndex(i).as<Floor>(); }
    // A stair on the floor climbing span storeys more, its plan box given.
    fw::Ref<Stair> stairOn(Floor* floor, float span, fw::Rect box = fw::Rect(0, 0, 100, 300))
    {
        auto stair = fw::make<Stair>();
        stair->initWithGraphicsLayer(nullptr);
        stair->_xmlSelectablePreInit(floor, building.get(), nullptr);
        stair->properties()->setObject(fw::Value(span), "floorSpan");
        stair->properties()->setObject(box.origin, "origin");
        stair->properties()->setObject(box.size, "size");
        return stair;
    }

    TestDocument document;
    fw::Ref<Building> building;
    fw::LogCapture quiet;
};
