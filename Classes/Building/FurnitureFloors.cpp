// What furniture and stairs read of their floor, building and document.

#include "Classes/Building/BuildingServices.h"

#include "Classes/Building/Building.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/Floor.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/FurnitureSeams.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/AccessorDoc.h"

namespace {
// Answers through the chain from floor to building or document. Where a link is missing the answer
// falls back to a null string, an empty list, 0, null or false, so a caller cannot tell a missing
// floor from a height of 0. It holds no state, which lets one instance serve all buildings.
class BuildingFurnitureFloors final : public IFurnitureFloors {
public:
    QString nextFurnitureUnique(Floor* floor) override
    {
        IModelDocument* d = floor ? floor->document() : nullptr;
        return d ? d->nextFurnitureUnique() : QString();
    }
    // Keeps the building's floor order but skips entries that are not floors, so a position here
    // need not match one in the building's array.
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
    // The floor passed in only leads to its building; the selected one may be another.
    Floor* selectedFloor(Floor* floor) override
    {
        Building* b = floor ? floor->building() : nullptr;
        return b ? b->selectedFloor() : nullptr;
    }
    bool roomMaterialsAtPoint(Floor* floor, fw::Point point, AccessorServices* accessor, QString& floorConfigID,
                              QString& ceilingConfigID) override
    {
        // The ceiling is looked up within the accessor's transaction, so without one the answer is
        // false. Both output strings are written only when a ceiling was found.
        AccessorDoc* a = accessor ? accessor->transaction() : nullptr;
        Ceiling* c = floor && a ? Ceiling::ceilingForPoint(point, floor, *a) : nullptr;
        if (!c)
            return false;
        floorConfigID = c->floorConfigIDForWalls();
        ceilingConfigID = c->ceilingConfigIDForWalls();
        return true;
    }
};
}  // namespace

IFurnitureFloors& buildingFurnitureFloors()
{
    static BuildingFurnitureFloors floors;
    return floors;
}
