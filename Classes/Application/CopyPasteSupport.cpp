#include "Classes/Application/CopyPasteSupport.h"

#include "Classes/Building/Building.h"
#include "Classes/Building/CSelectable.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/CeilingGroup.h"
#include "Classes/Building/Characteristic.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Building/ModelQuery.h"
#include "Classes/Building/Room.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/KeyMoveManagers.h"
#include "Classes/FloorPlan/PendingManagers.h"
#include "Classes/FloorPlan/ToolManager.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/CopyPasteManagerSeams.h"
#include "Classes/Model/IModelDocument.h"

namespace {
Room* cpRoomOf(fw::Object* surface)
{
    auto* s = dynamic_cast<CSelectable*>(surface);
    return s ? s->room() : nullptr;
}

QString cpFloorUnique(const Floor* floor) { return floor ? floor->sourceFloorUnique() : QString(); }

struct ApplicationCPBuilding final : ICPBuilding {
    Floor* floorForUnique(Building* building, const QString& unique) override
    {
        return building ? building->floorForUnique(unique) : nullptr;
    }
    QString overlyingFloorUnique(Building* building, const QString& unique) override
    {
        return building ? cpFloorUnique(building->overlyingFloorForFloorUnique(unique)) : QString();
    }
    QString underlyingFloorUnique(Building* building, const QString& unique) override
    {
        return building ? cpFloorUnique(building->underlyingFloorForFloorUnique(unique)) : QString();
    }
    void sortFloorsInCurrentOrder(Building* building, std::vector<Floor*>& floors) override
    {
        if (!building)
            return;
        auto array = fw::make<fw::Array>();
        for (Floor* f : floors)
            array->addObject(fw::Value(static_cast<fw::Object*>(f)));
        Building::resortFloors(*array, *building->currentFloorSortOrder());
        floors.clear();
        for (const fw::Value& v : *array)
            floors.push_back(v.as<Floor>());
    }
    void setDockingNode(Floor* floor, fw::Object* node) override
    {
        if (floor)
            floor->setDockingNode(node);
    }
    fw::Rect closeBoundsForWNCItemsInItems(const fw::Array& items) override
    {
        return Floor::closeBoundsForWNCItemsInItems(items);
    }
    fw::Ref<fw::Array> filteredForDeleting(const fw::Array& items) override { return Building::filteredForDeleting(items); }

    bool isRoomSurface(fw::Object* item) override { return dynamic_cast<CSelectable*>(item) != nullptr; }
    bool isExactlyCeiling(fw::Object* item) override { return item && item->isMemberOfClass(Ceiling::staticClass()); }
    bool isCeilingGroup(fw::Object* item) override { return dynamic_cast<CeilingGroup*>(item) != nullptr; }
    std::vector<Node*> roomNodes(fw::Object* surface) override
    {
        std::vector<Node*> out;
        if (Room* room = cpRoomOf(surface))
            for (const RoomNodeRef& n : room->nodes())
                if (auto* node = dynamic_cast<Node*>(n.get()))
                    out.push_back(node);
        return out;
    }
    std::vector<Wall*> roomWalls(fw::Object* surface) override
    {
        std::vector<Wall*> out;
        if (Room* room = cpRoomOf(surface))
            for (const RoomWallRef& w : room->walls())
                if (auto* wall = dynamic_cast<Wall*>(w.get()))
                    out.push_back(wall);
        return out;
    }
    QString roomUniqueWithNodeUniques(const QStringList& uniques) override
    {
        return Room::buildUniqueWithNodeUniques(uniques);
    }
    fw::Ref<fw::Array> ceilingsForWall(Wall* wall, AccessorDoc& accessor, Floor* floor) override
    {
        return CeilingsForWall(wall, accessor, floor);
    }
    fw::Ref<fw::Array> ceilingsForNode(Node* node, AccessorDoc& accessor, Floor* floor) override
    {
        return CeilingsForNode(node, accessor, floor);
    }

    // The clipboard's cache is never archived, so it keeps no building (a loaded document
    // replaces its building, which would leave the pointer dangling).
    fw::Ref<ICharacteristicCache> makeCharacteristicCache(IModelDocument*) override
    {
        return fw::Ref<ICharacteristicCache>(fw::make<CharacteristicCache>());
    }

    fw::Object* createNode(const fw::Dictionary* properties, const QString& unique, AccessorFloor& accessor) override
    {
        if (unique.isNull())
            return FloorItemFactory::createNode(fw::Point(), properties, 0, false, accessor);
        return FloorItemFactory::createNode(fw::Point(), properties, 0, false, accessor, unique);
    }
    fw::Object* createWall(Node* origin, Node* destination, const fw::Dictionary* properties, bool isVirtualWall,
                           AccessorFloor& accessor) override
    {
        return FloorItemFactory::createWall(origin, destination, properties, isVirtualWall, accessor);
    }
    fw::Object* createGap(bool isDoor, fw::Point origin, const fw::Dictionary* properties, const QString& name,
                          const QString& incompletePath, const fw::Dictionary* mapping, Wall* wall,
                          AccessorFloor& accessor) override
    {
        if (isDoor)
            return FloorItemFactory::createDoor(origin, false, properties, name, incompletePath, mapping, wall, accessor);
        return FloorItemFactory::createWindow(origin, false, properties, name, incompletePath, mapping, wall, accessor);
    }
    fw::Object* createFurniture(const QString& incompletePath, const fw::Dictionary* properties, const QString& name,
                                fw::Point origin, const fw::Dictionary* mapping, bool isImported, bool isStair,
                                fw::Object* gray, fw::Object* blue, AccessorFloor& accessor) override
    {
        return FloorItemFactory::createFurnitureWithIncompletePath(incompletePath, properties, name, origin, mapping,
                                                                   isImported, isStair, gray, blue, accessor);
    }
    void deleteItems(const fw::Array& items, AccessorFloor& accessor) override
    {
        FloorItemFactory::deleteItems(items, accessor);
    }
    void deleteSelectedItems(AccessorFloor& accessor) override { FloorItemFactory::deleteSelectedItems(accessor); }

    bool viewBlocksDeleting(GraphicsView* floorView) override
    {
        auto* view = FloorView::of(floorView);
        if (!view)
            return false;
        // A held arrow key is moving the selection: deleting it under the move would leave the move nothing.
        if (view->keyMoveItemsManager() && view->keyMoveItemsManager()->blocksDeleting())
            return true;
        return view->toolManager() && view->toolManager()->blocksDeleting();
    }
    void hideAlignHandle(GraphicsView* floorView) override
    {
        if (auto* view = FloorView::of(floorView); view && view->alignManager())
            view->alignManager()->hideAlignHandle();
    }
    void focusItems(GraphicsView* floorView, const fw::Array& items, bool preserve) override
    {
        auto* view = FloorView::of(floorView);
        if (!view)
            return;
        std::vector<fw::Ref<GraphicsBaseObject>> shown;
        for (const fw::Value& v : items)
            if (auto* item = v.as<GraphicsBaseObject>())
                shown.emplace_back(item);
        if (!shown.empty())
            view->focusItems(shown, preserve);
    }
};
}  // namespace

ICPBuilding& applicationCPBuilding()
{
    static ApplicationCPBuilding building;
    return building;
}
