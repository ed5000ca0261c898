#pragma once
// Finds the rooms of a floor: components, cleaned of dangling walls, searched for cycles,
// and only cycles whose walls do not cross.

#include "Classes/Building/Room.h"

class RoomReuse;

class RoomFacade {
public:
    static RoomDictionary roomsForNodes(const std::vector<IRoomNode*>& nodes, const std::vector<IRoomWall*>& floorWalls);
    // Also appends the container cycles (not validated, possibly several times).
    static RoomDictionary roomsForNodes(const std::vector<IRoomNode*>& nodes, const std::vector<IRoomWall*>& floorWalls,
                                        std::vector<fw::Ref<Room>>& containerRooms);
    // The same rooms, taking over those of an earlier finding along the same paths through nodes
    // that read the same (with that finding's check), and noting the rooms made for the next.
    static RoomDictionary roomsForNodes(const std::vector<IRoomNode*>& nodes, const std::vector<IRoomWall*>& floorWalls, RoomReuse& reuse);

private:
    // Container cycles are made only for a caller that keeps them (not null).
    static RoomDictionary _roomsForNodes(const std::vector<IRoomNode*>& nodes, const std::vector<IRoomWall*>& floorWalls,
                                         std::vector<fw::Ref<Room>>* containerRooms, RoomReuse* reuse);
    // A zero-length wall (two nodes on one point) comes only from a broken plan.
    static bool _hasTooShortWall(Room* room);
};
