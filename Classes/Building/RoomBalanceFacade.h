#pragma once
// Differences between old and new rooms, and the balance that puts every ceiling room into
// some ceiling-group room.

#include "Classes/Building/Room.h"

class AccessorDoc;

class RoomBalanceFacade {
public:
    // The items, in order, whose room's unique is not among the new rooms. S answers room().
    template <class S>
    static std::vector<fw::Ref<S>> vanishingCSelectables(const RoomDictionary& newRooms, const std::vector<fw::Ref<S>>& cselectables)
    {
        std::vector<fw::Ref<S>> result;
        for (const fw::Ref<S>& s : cselectables) {
            Room* room = s->room();
            if (!room || newRooms.find(room->unique()) == newRooms.end())
                result.push_back(s);
        }
        return result;
    }
    static RoomDictionary addedRoomsFromNewRooms(const RoomDictionary& newRooms, const RoomDictionary& andOldRooms);
    // The ceiling-group rooms plus a copy of every ceiling room that none of them covers.
    // selectedFloorNodes: the nodes the accessor's behaviour gives for the selected floor.
    static RoomDictionary balancedCGRooms(const RoomDictionary& cgRooms, const RoomDictionary& toForCRooms,
                                          const std::vector<IRoomNode*>& selectedFloorNodes);
    // The same over the nodes that the accessor's behaviour gives for the selected floor.
    static RoomDictionary balancedCGRooms(const RoomDictionary& cgRooms, const RoomDictionary& toForCRooms, AccessorDoc& accessor);
};
