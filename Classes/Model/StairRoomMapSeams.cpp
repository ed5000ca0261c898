/*
 * Supplies the default room-map provider, which logs and returns null, so a caller must check the
 * map before using it.
 */
#include "Classes/Model/StairRoomMapSeams.h"

namespace {
struct AbsentStairRoomMaps final : IStairRoomMaps {
    IItemToCGIDMap_Building* itemToCGIDMap(Building*) override
    {
        fw::logMissing("ItemToCGIDMap_Building");
        return nullptr;
    }
};
}  // namespace

IStairRoomMaps& IStairRoomMaps::absent()
{
    static AbsentStairRoomMaps a;
    return a;
}
FW_SEAM_NAME(IStairRoomMaps);
