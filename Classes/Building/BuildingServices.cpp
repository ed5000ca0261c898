#include "Classes/Building/BuildingServices.h"

#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorRefs.h"
#include "Classes/Building/ModelQuery.h"
#include "Classes/Building/StackDesc.h"
#include "Classes/Model/WNCAccessorScope.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/IModelDocument.h"
#include "Classes/Model/GraphicsBaseObject.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/NodeSurroundingsSeams.h"
#include "Platform/Archive/KeyedArchiver.h"
#include "Platform/Archive/KeyedUnarchiver.h"

namespace {
class PlanFloors final : public IPlanFloors {
public:
    QString floorUnique(Floor* floor) override { return floor ? floor->unique() : QString(); }
    FloorRefs* floorRefs(Floor* floor) override { return floor ? &floor->floorRefs() : nullptr; }
    Floor* selectedFloor(GraphicsLayer* layer) override
    {
        auto* building = dynamic_cast<Building*>(layer);
        return building ? building->selectedFloor() : nullptr;
    }
    fw::Point closeBoundsCenterForItems(const std::vector<fw::Ref<GraphicsBaseObject>>& items) override
    {
        auto array = fw::make<fw::Array>();
        for (const auto& i : items)
            array->addObject(fw::Value(i));
        return Floor::closeBoundsCenterForItems(*array);
    }
};

class TemplateObjectFloors final : public ITemplateObjectFloors {
public:
    fw::Object* roomMap(Floor* floor, RoomMap which) override
    {
        if (!floor)
            return nullptr;
        FloorRefs& refs = floor->floorRefs();
        return which == RoomMap::itemToCGID ? refs.itemToCGIDMap.get() : refs.gapToDaylightMap.get();
    }
    float documentZoomFactor(Floor* floor) override
    {
        IModelDocument* d = floor ? floor->document() : nullptr;
        const float z = d ? d->zoomFactor() : 1.0f;
        return z > 0 ? z : 1.0f;
    }
    GraphicsLayer* buildingLayer(Building* building) override { return building; }
    void encodeFloor(fw::KeyedArchiver& coder, Floor* floor, const QString& key) override
    {
        coder.encodeObject(fw::Value(static_cast<fw::Object*>(floor)), key);
    }
    Floor* decodeFloor(fw::KeyedUnarchiver& coder, const QString& key) override
    {
        // The floor object is kept by the building's list; the reference here is not retained.
        return coder.decodeObjectOfClass<Floor>(key).get();
    }
    Building* buildingWhileDecoding(fw::KeyedUnarchiver& coder, Floor* floor) override
    {
        return Node::buildingWhileDecoding(coder, floor);
    }
    MyDocument* documentWhileDecoding(fw::KeyedUnarchiver& coder, Floor* floor) override
    {
        return Node::documentWhileDecoding(coder, floor);
    }
    QString nextGapUnique(Floor* floor) override
    {
        IModelDocument* d = floor ? floor->document() : nullptr;
        return d ? d->nextGapUnique() : QString();
    }
    float stackHeightStart(Floor* floor) override { return floor ? floor->stackHeightStart() : 0; }
    float baseHeightAtPoint(fw::Point p, const fw::Dictionary* properties, Floor* floor, AccessorServices* services) override
    {
        AccessorDoc* accessor = WNCAccessorScope::docOf(services);
        WNCAccessorScope scope(floor, AccessorReason::AdHocRead, false);
        if (!accessor)
            accessor = scope.get();
        return accessor && floor ? BaseHeightAtPoint_Relative(p, properties, floor, *accessor) : 0;
    }
    float floorPlaneHeightAtPoint(fw::Point p, Floor* floor, AccessorServices* services) override
    {
        AccessorDoc* accessor = WNCAccessorScope::docOf(services);
        WNCAccessorScope scope(floor, AccessorReason::AdHocRead, false);
        if (!accessor)
            accessor = scope.get();
        return accessor && floor ? HeightOnFloorPlaneForPoint_Relative(p, floor, *accessor) : 0;
    }
};
}  // namespace

ITemplateObjectFloors& buildingTemplateObjectFloors()
{
    static TemplateObjectFloors floors;
    return floors;
}

IPlanFloors& buildingPlanFloors()
{
    static PlanFloors floors;
    return floors;
}

namespace {
struct BuildingNodeSurroundings final : INodeSurroundings {
    fw::Ref<fw::Array> ceilingsForNode(Node* node, AccessorServices& accessor, Floor* floor) override
    {
        AccessorDoc* a = accessor.transaction();
        return a ? CeilingsForNode(node, *a, floor) : fw::Ref<fw::Array>();
    }
    fw::Ref<fw::Array> ceilingGroupsForNode(Node* node, AccessorServices& accessor, Floor* floor) override
    {
        AccessorDoc* a = accessor.transaction();
        return a ? CeilingGroupsForNode(node, *a, floor) : fw::Ref<fw::Array>();
    }
    fw::Ref<fw::Array> roomsForNode(Node* node, AccessorServices& accessor, Floor* floor) override
    {
        AccessorDoc* a = accessor.transaction();
        return a ? RoomsForNode(node, *a, floor) : fw::Ref<fw::Array>();
    }
};
}  // namespace

INodeSurroundings& buildingNodeSurroundings()
{
    static BuildingNodeSurroundings surroundings;
    return surroundings;
}
