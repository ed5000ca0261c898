#pragma once
// A document and plan items for the tests of the building and the transactions. The items
// answer the plan operations the model calls by name, with values the test sets.

#include "Building/Building.h"
#include "Building/Floor.h"
#include "Transactions/AccessorDoc.h"
#include "Transactions/AccessorFloor.h"
#include "Transactions/IModelDocument.h"

#include "Platform/Core/Array.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"

#include <gtest/gtest.h>

class TestDocument : public IModelDocument {
public:
    MyDocument* myDocument() override { return nullptr; }
    Building* building() override { return building_; }
    void setBuilding(Building* b) override { building_ = b; }
    fw::Object* floorView() override { return floorView_; }
    float zoomFactor() override { return 1.5f; }
    QString nextFloorUnique() override { return fw::format("%i", ++floorCounter); }
    QString nextNodeUnique() override { return fw::format("%i", ++nodeCounter); }
    void updateChangeCount(int change) override { changes.push_back(change); }
    fw::Object* characteristicCache() override { return nullptr; }
    fw::Object* bgContainer() override { return nullptr; }
    fw::Object* undoFacade() override { return nullptr; }
    fw::Object* materialConfig() override { return nullptr; }
    int extWallForcedOpacity() override { return 1; }

    Building* building_ = nullptr;
    fw::Object* floorView_ = nullptr;
    int floorCounter = 0;
    int nodeCounter = 0;
    std::vector<int> changes;
};

// A plan item with settable answers.
class TestItem : public fw::Object {
    FW_OBJECT(TestItem, fw::Object)
public:
    static fw::Ref<TestItem> make(const QString& unique, Floor* floor = nullptr)
    {
        auto i = fw::make<TestItem>();
        i->unique = unique;
        i->floor = floor;
        return i;
    }
    QString description() const override { return unique; }

    QString unique;
    Floor* floor = nullptr;
    bool isFreeWall = false, isVirtualWall = false, isStair = false, emitsDayLight = false;
    bool isPartOfRoomStructure = false, isCursor = false, isValid = true, nodeLocked = false;
    bool isWNC = false, isXML = false, connected = true, selected = false;
    int sortLevel = 0;
    int invalidations = 0;
    fw::Rect bounds;
    fw::Ref<fw::Array> relevantFloors;
    fw::Ref<fw::Array> walls = fw::make<fw::Array>();      // a node's walls, or a room's
    fw::Ref<fw::Array> roomNodes = fw::make<fw::Array>();  // a room's nodes
    fw::Ref<fw::Array> gaps = fw::make<fw::Array>();
    fw::Object* originNode = nullptr;
    fw::Object* destinationNode = nullptr;
    fw::Object* room = nullptr;
    int wallType = 0;

    bool hit(const fw::Point& p) const
    {
        return p.x >= bounds.origin.x && p.x < bounds.origin.x + bounds.size.width && p.y >= bounds.origin.y &&
               p.y < bounds.origin.y + bounds.size.height;
    }
};

// A building of floors made through the accessor, as a document makes it.
struct BuildingFixture : ::testing::Test {
    void SetUp() override
    {
        fw::UserDefaults::useIsolatedStore();
        AccessorDoc accessor(&document, AccessorReason::DocumentInit, true);
        building = Building::buildingWithAccessor(accessor);
    }
    void TearDown() override { document.building_ = nullptr; }

    Floor* addFloor(bool select = false)
    {
        AccessorDoc accessor(&document, AccessorReason::EditCommand, true);
        return building->createFloorAndDontSetupUndo(accessor, nullptr, nullptr, QString(), false, select);
    }
    Floor* floorAt(int i) { return building->floors()->objectAtIndex(i).as<Floor>(); }

    TestDocument document;
    fw::Ref<Building> building;
    fw::LogCapture quiet;
};
