#include "Classes/Building/BuildingServices.h"

#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Model/GraphicsBaseObject.h"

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
}  // namespace

IPlanFloors& buildingPlanFloors()
{
    static PlanFloors floors;
    return floors;
}
