/*
 * Compares the walls of a room pair by pair, cursor walls left out, and rejects the room at the
 * first crossing; a null room is rejected too.
 */
#include "Classes/Building/RoomValidate.h"

#include "Classes/Base/LineGeometry.h"
#include "Classes/Building/Room.h"

bool RoomValidate::roomIsValid(Room* room)
{
    if (!room)
        return false;
    const std::vector<RoomWallRef>& walls = room->walls();
    for (size_t i = 0; i < walls.size(); ++i) {
        if (walls[i]->isCursorWall())
            continue;
        const fw::Point a1 = walls[i]->roomOriginNode()->origin(), a2 = walls[i]->roomDestinationNode()->origin();
        // Starting past i tests each pair once: four walls need six tests.
        for (size_t j = i + 1; j < walls.size(); ++j) {
            if (walls[j]->isCursorWall())
                continue;
            // Walls that share an end point do not cross.
            if (LineSectionsDoIntersect(a1, a2, walls[j]->roomOriginNode()->origin(), walls[j]->roomDestinationNode()->origin()))
                return false;
        }
    }
    return true;
}
