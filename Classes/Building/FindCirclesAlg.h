#pragma once
// Walks the accepted walls of a cleaned component and answers its minimal cycles: rooms
// (non-negative turning sum) by unique, and container cycles (the outer boundaries).

#include "Classes/Building/Room.h"
#include "Platform/Core/Object.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class RoomReuse;

class FindCirclesAlg : public fw::Object {
    FW_OBJECT(FindCirclesAlg, fw::Object)
public:
    // The answer belongs to this object. Call once.
    const RoomDictionary& roomsForNodes(const std::vector<IRoomNode*>& nodes, const std::vector<IRoomWall*>& floorWalls,
                                        const std::vector<IRoomWall*>& remainingWalls, std::vector<fw::Ref<Room>>& containerRooms);
    // The same for a caller that drops the container cycles (null): they are walked, not made.
    const RoomDictionary& roomsForNodes(const std::vector<IRoomNode*>& nodes, const std::vector<IRoomWall*>& floorWalls,
                                        const std::vector<IRoomWall*>& remainingWalls, std::vector<fw::Ref<Room>>* containerRooms);
    // The same, taking over the rooms an earlier finding made along the same paths (null: none).
    const RoomDictionary& roomsForNodes(const std::vector<IRoomNode*>& nodes, const std::vector<IRoomWall*>& floorWalls,
                                        const std::vector<IRoomWall*>& remainingWalls, std::vector<fw::Ref<Room>>* containerRooms,
                                        RoomReuse* reuse);
    // Hands the answer over instead of copying it.
    RoomDictionary takeRooms() { return std::move(_rooms); }

    // After the nodes listed moved without any wall, wall list, kind or unique of the component
    // changing: walks again every walk of the finding that read one of them or an end of one of
    // their walls whose angle changed, and answers whether each took its path again with the same
    // outcome. Then every walk and every room of a finding from nothing is that of this finding,
    // and `touched` gets the rooms found along a path through a node read differently now, in
    // walk order. The floor's wall counts must be those of the finding.
    bool rewalk(const std::vector<IRoomNode*>& moved, std::vector<std::vector<IRoomNode*>>& touched);
    // How many walks the last re-walk walked step by step (the others went round a cycle it had walked).
    size_t lastRewalkSteppedWalks() const { return _steppedWalks; }
    // Whether the finding made a room that logs when made (fewer than 3 nodes).
    bool madeAtWalk() const { return _madeAtWalk; }

private:
    // The component as flat arrays, built once: walks then never hash or call through the
    // node and wall interfaces, which made large plans slow.
    struct WallEnds {
        int origin;       // node position, -1 for none
        int destination;  // node position, -1 for none
        float angle;
        float reversed;   // angle + 180, reduced
    };
    struct Link {
        int wall;         // an accepted wall of the node, in the node's own order
        int counterPart;  // its other end seen from the node, -1 for none
    };
    // A room found, under the sorted ids of its node uniques; a later walk replaces the path.
    struct Candidate {
        size_t keyOffset;
        size_t pathOffset;
        uint32_t size;
        uint64_t hash;
        uint64_t lastWalk;
        fw::Ref<Room> made;  // a room of fewer than 3 nodes is made (and logs) at once
    };

    // One walk as it ran: the side it turned to, whether it closed, whether it turned as a room
    // does, and the nodes whose walls it read (its path, and the node it stopped at).
    struct WalkRecord {
        int wall;
        bool right;
        bool closed;
        bool room;
        uint32_t offset;
        uint32_t size;
    };

    void _index(const std::vector<IRoomWall*>& remainingWalls);
    void _indexWalks();
    void _record(int wall, bool right, bool closed, bool room, const std::vector<int>& nodePath, int stoppedAt);
    void _iterateThroughWalls(const std::vector<int>& walls, std::vector<fw::Ref<Room>>* containerRooms, bool right);
    // The closed path of one walk from a wall, or false when the walk fails.
    bool _tryToFindRoomForWall(int wall, int firstNode, int secondNode, std::vector<int>& nodePath, float* outAngle, bool right,
                               uint64_t limitCounter, int* stoppedAt = nullptr, std::vector<int>* walls = nullptr,
                               std::vector<float>* turns = nullptr);
    // The wall a walk leaves node b by after wall p (-1 for none) and the turn it makes.
    int _turnAt(int p, int b, bool right, float* outTurn) const;
    bool _repeatsNodeUnique(const std::vector<int>& nodePath);
    void _remember(const std::vector<int>& nodePath, uint64_t walk);
    fw::Ref<Room> _makeRoom(const int* path, size_t size) const;
    // The accepted walls still to be searched on one side, in their order.
    std::vector<int> _pending(const std::vector<bool>& removed) const;

    RoomDictionary _rooms;
    std::vector<int> _acceptedWalls;  // positions, in the order handed in
    std::vector<IRoomNode*> _nodes;
    std::vector<IRoomWall*> _wallObjects;          // wall position -> wall
    std::unordered_map<const IRoomNode*, int> _nodePositions;
    std::vector<WalkRecord> _walkRecords;
    std::vector<int> _walkNodes;
    // Node position -> the walks reading it and the rooms through it (offsets, one more at the end).
    bool _walksIndexed = false;
    std::vector<uint32_t> _walksStart, _walksOfNode, _candidatesStart, _candidatesOfNode;
    bool _madeAtWalk = false;
    size_t _steppedWalks = 0;
    std::vector<int> _uniqueIds;  // equal uniques, equal ids
    std::vector<WallEnds> _walls;
    std::vector<size_t> _linkStart;  // node position -> first link; one more at the end
    std::vector<Link> _links;
    // _wallsO2D and _wallsD2O: the accepted walls minus those removed from each side.
    std::vector<bool> _removedO2D;
    std::vector<bool> _removedD2O;
    std::vector<uint64_t> _seenInWalk;  // unique id -> last walk that met it
    uint64_t _walk = 0;
    std::vector<Candidate> _candidates;
    std::vector<int> _slots;  // open addressing over _candidates by key
    std::vector<int> _keys;
    std::vector<int> _paths;
    std::vector<int> _scratch;
    float _maxRecursiveCalls = 0;
};
