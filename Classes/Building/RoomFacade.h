#pragma once
// Finds the rooms of a floor: components, cleaned of dangling walls, searched for cycles,
// and only cycles whose walls do not cross.

#include "Classes/Building/Room.h"

class RoomFacade {
public:
    static RoomDictionary roomsForNodes(const std::vector<IRoomNode*>& nodes, const std::vector<IRoomWall*>& floorWalls);
    // Also appends the container cycles (not validated, possibly several times).
    static RoomDictionary roomsForNodes(const std::vector<IRoomNode*>& nodes, const std::vector<IRoomWall*>& floorWalls,
                                        std::vector<fw::Ref<Room>>& containerRooms);

private:
    // Container cycles are made only for a caller that keeps them (not null).
    static RoomDictionary _roomsForNodes(const std::vector<IRoomNode*>& nodes, const std::vector<IRoomWall*>& floorWalls,
                                         std::vector<fw::Ref<Room>>* containerRooms);
    // A zero-length wall (two nodes on one point) comes only from a broken plan.
    static bool _hasTooShortWall(Room* room);
};
