#include "Classes/Building/FindCirclesAlg.h"

FW_DEFINE_CLASS(FindCirclesAlg, fw::Object, fw::NotArchivable)

const RoomDictionary& FindCirclesAlg::roomsForNodes(const std::vector<IRoomNode*>& nodes, const std::vector<IRoomWall*>& floorWalls,
                                                    const std::vector<IRoomWall*>& remainingWalls, std::vector<fw::Ref<Room>>& containerRooms)
{
    (void)nodes;  // the walls say everything
    _rooms.clear();
    _acceptedWalls = remainingWalls;
    _accepted = QSet<const IRoomWall*>(remainingWalls.begin(), remainingWalls.end());
    _removedO2D.clear();
    _removedD2O.clear();
    _maxRecursiveCalls = float(floorWalls.size() + 2);
    // Each pass takes its snapshot when it starts: pass 1 sees the removals of pass 0.
    _iterateThroughWalls(_pending(_acceptedWalls, _removedO2D), containerRooms, false);
    _iterateThroughWalls(_pending(_acceptedWalls, _removedD2O), containerRooms, true);
    return _rooms;
}

std::vector<IRoomWall*> FindCirclesAlg::_pending(const std::vector<IRoomWall*>& walls, const QSet<const IRoomWall*>& removed)
{
    std::vector<IRoomWall*> r;
    r.reserve(walls.size());
    for (IRoomWall* w : walls) {
        if (!removed.contains(w))
            r.push_back(w);
    }
    return r;
}

void FindCirclesAlg::_iterateThroughWalls(const std::vector<IRoomWall*>& walls, std::vector<fw::Ref<Room>>& containerRooms, bool right)
{
    std::vector<IRoomNode*> nodePath;
    for (IRoomWall* w : walls) {
        nodePath.clear();
        float turning = 0;
        fw::Ref<Room> room = _tryToFindRoomForWall(w, w->roomOriginNode(), w->roomDestinationNode(), nodePath, &turning, right, 0);
        if (!room)
            continue;
        if (turning >= 0)
            _rooms[room->unique()] = room;
        else
            containerRooms.push_back(room);
        // Each wall of the cycle has now been searched on the side this walk ran along.
        const auto& nodes = room->nodes();
        for (size_t i = 0; i < nodes.size(); ++i) {
            IRoomNode* n = nodes[i].get();
            IRoomNode* m = nodes[i + 1 == nodes.size() ? 0 : i + 1].get();
            for (size_t k = 0; k < n->roomWallCount(); ++k) {
                IRoomWall* x = n->roomWallAt(k);
                if (!_accepted.contains(x) || x->roomCounterPart(n) != m)
                    continue;
                const bool fromOrigin = x->roomOriginNode() == n;
                if (fromOrigin != right)
                    _removedO2D.insert(x);
                else
                    _removedD2O.insert(x);
                break;
            }
        }
    }
}

// A direction turned round by 180 degrees, reduced in double precision.
static float reversedDirection(float angle)
{
    double a = double(angle) + 180.0;
    while (a >= 360.0)
        a -= 360.0;
    while (a < 0.0)
        a += 360.0;
    return float(a);
}

fw::Ref<Room> FindCirclesAlg::_tryToFindRoomForWall(IRoomWall* wall, IRoomNode* firstNode, IRoomNode* secondNode,
                                                    std::vector<IRoomNode*>& nodePath, float* outAngle, bool right, uint64_t limitCounter)
{
    // Tail recursion written as a loop: P the incoming wall, A the node left, B the node reached.
    IRoomWall* p = wall;
    IRoomNode* a = firstNode;
    IRoomNode* b = secondNode;
    for (uint64_t k = limitCounter;; ++k) {
        if (!a || !b || !p)
            return {};
        nodePath.push_back(a);
        if (b == nodePath.front()) {
            // Equal uniques fail the walk; the room sorts them for its own unique anyway. A
            // pair is compared here, so that a failing walk never makes a room that logs.
            if (nodePath.size() == 2 && nodePath[0]->unique() == nodePath[1]->unique())
                return {};
            fw::Ref<Room> room = Room::roomWithNodes(nodePath);
            return room->repeatsNodeUnique() ? fw::Ref<Room>() : room;
        }
        IRoomWall* best = nullptr;
        float bestTurn = right ? -180.0f : 180.0f;
        for (size_t i = 0; i < b->roomWallCount(); ++i) {
            IRoomWall* f = b->roomWallAt(i);
            if (f == p || !_accepted.contains(f))
                continue;
            IRoomNode* t = nullptr;
            if (f->roomOriginNode() == p->roomOriginNode())
                t = p->roomOriginNode();
            else if (f->roomDestinationNode() == p->roomDestinationNode())
                t = p->roomDestinationNode();
            else if (f->roomOriginNode() == p->roomDestinationNode())
                t = p->roomDestinationNode();
            else if (f->roomDestinationNode() == p->roomOriginNode())
                t = p->roomOriginNode();
            const float in = t && t == p->roomDestinationNode() ? p->angle() : reversedDirection(p->angle());
            const float out = t && t == f->roomOriginNode() ? f->angle() : reversedDirection(f->angle());
            float turn = out - in;
            if (turn > 180.0f)
                turn -= 360.0f;
            if (turn < -180.0f)
                turn += 360.0f;
            if (right ? turn > bestTurn : turn < bestTurn) {
                bestTurn = turn;
                best = f;
            }
        }
        *outAngle += right ? bestTurn : -bestTurn;
        if (float(k) > _maxRecursiveCalls)
            return {};
        IRoomNode* next = best ? best->roomCounterPart(b) : nullptr;
        p = best;
        a = b;
        b = next;
    }
}
