/*
 * Supplies the fallback for the floor and building queries: each call logs the selector it stands
 * in for, the queries answer null or an empty string, and the two setters change nothing. The
 * object holds no state, so one instance serves every caller.
 */
#include "Classes/Transactions/TransactionFloors.h"

namespace {
struct AbsentTransactionFloors final : ITransactionFloors {
    // The log text is the same for every list kind, so it does not tell which list was asked for.
    // The answer is null rather than an empty array, so it cannot be iterated without a check.
    fw::Array* floorList(Floor*, FloorList) override { fw::logMissing("-[Floor floorRefs] lists"); return nullptr; }
    IModelDocument* document(Floor*) override { fw::logMissing("-[Floor document]"); return nullptr; }
    Building* building(Floor*) override { fw::logMissing("-[Floor building]"); return nullptr; }
    QString sourceFloorUnique(Floor*) override { fw::logMissing("-[Floor sourceFloorUnique]"); return QString(); }
    Floor* asFloor(const fw::Value&) override { fw::logMissing("-[Floor class]"); return nullptr; }
    fw::Object* asObject(Floor*) override { fw::logMissing("-[Floor class]"); return nullptr; }
    fw::Array* floors(Building*) override { fw::logMissing("-[Building floors]"); return nullptr; }
    Floor* selectedFloor(Building*) override { fw::logMissing("-[Building selectedFloor]"); return nullptr; }
    void selectFloor(Building*, Floor*) override { fw::logMissing("-[Building selectFloor:]"); }
    GraphicsLayer* layer(Building*) override { fw::logMissing("-[Building graphicsLayer]"); return nullptr; }
    fw::Object* cameraRep(Building*) override { fw::logMissing("-[Building buildingRefs] cameraRep"); return nullptr; }
    void setCameraRep(Building*, fw::Object*) override { fw::logMissing("-[Building buildingRefs] cameraRep"); }
    fw::Object* multiSelectionRep(Building*) override
    {
        fw::logMissing("-[Building buildingRefs] multiSelectionRep");
        return nullptr;
    }
};
}  // namespace

ITransactionFloors& ITransactionFloors::absent()
{
    // Built on the first call and kept until the process ends, so the returned reference stays
    // valid.
    static AbsentTransactionFloors a;
    return a;
}
FW_SEAM_NAME(ITransactionFloors);
