#pragma once
// Walks the accepted walls of a cleaned component and answers its minimal cycles: rooms
// (non-negative turning sum) by unique, and container cycles (the outer boundaries).

#include "Classes/Building/Room.h"
#include "Platform/Core/Object.h"

#include <QtCore/QSet>
#include <vector>

class FindCirclesAlg : public fw::Object {
    FW_OBJECT(FindCirclesAlg, fw::Object)
public:
    // The answer belongs to this object. Call once.
    const RoomDictionary& roomsForNodes(const std::vector<IRoomNode*>& nodes, const std::vector<IRoomWall*>& floorWalls,
                                        const std::vector<IRoomWall*>& remainingWalls, std::vector<fw::Ref<Room>>& containerRooms);

private:
    void _iterateThroughWalls(const std::vector<IRoomWall*>& walls, std::vector<fw::Ref<Room>>& containerRooms, bool right);
    fw::Ref<Room> _tryToFindRoomForWall(IRoomWall* wall, IRoomNode* firstNode, IRoomNode* secondNode, std::vector<IRoomNode*>& nodePath,
                                        float* outAngle, bool right, uint64_t limitCounter);
    // The walls still to be searched on one side, in their order.
    static std::vector<IRoomWall*> _pending(const std::vector<IRoomWall*>& walls, const QSet<const IRoomWall*>& removed);

    RoomDictionary _rooms;
    std::vector<IRoomWall*> _acceptedWalls;
    QSet<const IRoomWall*> _accepted;
    // _wallsO2D and _wallsD2O: the accepted walls minus those removed from each side.
    QSet<const IRoomWall*> _removedO2D;
    QSet<const IRoomWall*> _removedD2O;
    float _maxRecursiveCalls = 0;
};
