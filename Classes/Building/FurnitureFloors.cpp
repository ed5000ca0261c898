// What furniture and stairs read of their floor, building and document.

#include "Classes/Building/BuildingServices.h"

#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Model/FurnitureSeams.h"
#include "Classes/Model/IModelDocument.h"

namespace {
class BuildingFurnitureFloors final : public IFurnitureFloors {
public:
    QString nextFurnitureUnique(Floor* floor) override
    {
        IModelDocument* d = floor ? floor->document() : nullptr;
        return d ? d->nextFurnitureUnique() : QString();
    }
    std::vector<Floor*> buildingLevels(Floor* floor) override
    {
        std::vector<Floor*> out;
        Building* b = floor ? floor->building() : nullptr;
        if (b && b->floors())
            for (const fw::Value& v : *b->floors())
                if (Floor* f = v.as<Floor>())
                    out.push_back(f);
        return out;
    }
    QString floorUnique(Floor* floor) override { return floor ? floor->unique() : QString(); }
    float stackHeightSize(Floor* floor) override { return floor ? floor->stackHeightSize() : 0; }
    float defaultWallHeight(Floor* floor) override { return floor ? floor->defaultWallHeight() : 0; }
    Floor* selectedFloor(Floor* floor) override
    {
        Building* b = floor ? floor->building() : nullptr;
        return b ? b->selectedFloor() : nullptr;
    }
};
}  // namespace

IFurnitureFloors& buildingFurnitureFloors()
{
    static BuildingFurnitureFloors floors;
    return floors;
}
