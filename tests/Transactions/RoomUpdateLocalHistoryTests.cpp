// After every edit of a long seeded history (whose own updates find rooms again only in the parts
// of the wall graph that changed), a room update that does the same gives what a full update of
// the floor gives: the same surfaces with the same rooms, corners, triangles and areas (a surface
// whose geometry was not dropped where it changed shows old corners), the same ceiling groups,
// wall sides, room ids, light counts and default bulbs.
#include "EditorHistoryEdits.h"

#include "Classes/Building/RoomUpdater.h"
#include "Classes/Building/RoomUpdaterMemo.h"
#include "tests/Building/RoomUpdateState.h"

using namespace editor_test;

namespace {
struct RoomUpdateLocalHistory : EditorHistory {
    // The rooms found again where the wall graph changed since the floor's last update, only the
    // changed surfaces dropping their geometry.
    void localUpdate()
    {
        AccessorFloor a(floor, AccessorReason::AdHocChange, false);
        RoomUpdater::updateRooms(a);
    }
    // The floor's rooms found afresh everywhere, every surface's geometry dropped.
    void fullUpdate()
    {
        RoomUpdaterMemo::forget(floor);
        AccessorFloor a(floor, AccessorReason::AdHocChange, false);
        a.fullUpdateRequested = true;
        RoomUpdater::updateRooms(a);
    }
};
}  // namespace

TEST_P(RoomUpdateLocalHistory, AfterEveryEditTheRoomsCeilingsAndMapsAreThoseOfAFullUpdate)
{
    plan();
    fullUpdate();
    int steps = 0;
    while (steps < 1000) {
        if (!edit()) {
            kinds.pop_back();
            continue;
        }
        ++steps;
        localUpdate();
        const std::string local = roomUpdateState(floor);
        fullUpdate();
        ASSERT_EQ(local, roomUpdateState(floor)) << "after edit " << steps << " of kind " << kinds.back();
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RoomUpdateLocalHistory, ::testing::Range(1u, historyLastSeed(8) + 1));
