#include "Classes/Building/FindCirclesAlg.h"

#include "Classes/Building/RoomReuse.h"

#include <QtCore/QHash>
#include <algorithm>
#include <cmath>
#include <cstring>

FW_DEFINE_CLASS(FindCirclesAlg, fw::Object, fw::NotArchivable)

const RoomDictionary& FindCirclesAlg::roomsForNodes(const std::vector<IRoomNode*>& nodes, const std::vector<IRoomWall*>& floorWalls,
                                                    const std::vector<IRoomWall*>& remainingWalls, std::vector<fw::Ref<Room>>& containerRooms)
{
    return roomsForNodes(nodes, floorWalls, remainingWalls, &containerRooms);
}

const RoomDictionary& FindCirclesAlg::roomsForNodes(const std::vector<IRoomNode*>& nodes, const std::vector<IRoomWall*>& floorWalls,
                                                    const std::vector<IRoomWall*>& remainingWalls, std::vector<fw::Ref<Room>>* containerRooms)
{
    return roomsForNodes(nodes, floorWalls, remainingWalls, containerRooms, nullptr);
}

const RoomDictionary& FindCirclesAlg::roomsForNodes(const std::vector<IRoomNode*>& nodes, const std::vector<IRoomWall*>& floorWalls,
                                                    const std::vector<IRoomWall*>& remainingWalls, std::vector<fw::Ref<Room>>* containerRooms,
                                                    RoomReuse* reuse)
{
    (void)nodes;  // the walls say everything
    _rooms.clear();
    _index(remainingWalls);
    _removedO2D.assign(_walls.size(), false);
    _removedD2O.assign(_walls.size(), false);
    _candidates.clear();
    _keys.clear();
    _paths.clear();
    _slots.assign(64, -1);
    _walk = 0;
    _walkRecords.clear();
    _walkNodes.clear();
    _walksIndexed = false;
    _madeAtWalk = false;
    _maxRecursiveCalls = float(floorWalls.size() + 2);
    // Each pass takes its snapshot when it starts: pass 1 sees the removals of pass 0.
    _iterateThroughWalls(_pending(_removedO2D), containerRooms, false);
    _iterateThroughWalls(_pending(_removedD2O), containerRooms, true);
    // A later walk's room replaced an earlier one under the same unique: make them in walk order.
    std::vector<size_t> order(_candidates.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return _candidates[a].lastWalk < _candidates[b].lastWalk; });
    std::vector<IRoomNode*> pathNodes;
    for (size_t i : order) {
        const Candidate& c = _candidates[i];
        fw::Ref<Room> room = c.made;
        if (!room && reuse) {
            pathNodes.resize(c.size);
            for (size_t k = 0; k < c.size; ++k)
                pathNodes[k] = _nodes[size_t(_paths[c.pathOffset + k])];
            room = reuse->take(pathNodes.data(), pathNodes.size());
        }
        if (!room)
            room = _makeRoom(&_paths[c.pathOffset], c.size);
        _rooms.insert_or_assign(_rooms.end(), room->unique(), room);  // walls come in plan order, rooms mostly too
    }
    return _rooms;
}

// A direction turned round by 180 degrees, reduced in double precision.
static float reversedAngle(float angle)
{
    double reversed = double(angle) + 180.0;
    while (reversed >= 360.0)
        reversed -= 360.0;
    while (reversed < 0.0)
        reversed += 360.0;
    return float(reversed);
}

void FindCirclesAlg::_index(const std::vector<IRoomWall*>& remainingWalls)
{
    _acceptedWalls.clear();
    _nodes.clear();
    _uniqueIds.clear();
    _walls.clear();
    _wallObjects.clear();
    QHash<const IRoomWall*, int> wallPositions;
    std::unordered_map<const IRoomNode*, int>& nodePositions = _nodePositions;
    nodePositions.clear();
    QHash<QString, int> uniqueIds;
    wallPositions.reserve(qsizetype(remainingWalls.size()));
    nodePositions.reserve(remainingWalls.size() + 1);
    uniqueIds.reserve(qsizetype(remainingWalls.size()) + 1);
    auto position = [&](IRoomNode* node) {
        if (!node)
            return -1;
        const auto [found, fresh] = nodePositions.try_emplace(node, int(_nodes.size()));
        if (!fresh)
            return found->second;
        const int at = found->second;
        _nodes.push_back(node);
        const QString unique = node->unique();
        const auto id = uniqueIds.constFind(unique);
        if (id != uniqueIds.cend()) {
            _uniqueIds.push_back(*id);
        } else {
            _uniqueIds.push_back(int(uniqueIds.size()));
            uniqueIds.insert(unique, int(uniqueIds.size()));
        }
        return at;
    };
    for (IRoomWall* w : remainingWalls) {
        if (!w)
            continue;
        const auto found = wallPositions.constFind(w);
        if (found != wallPositions.cend()) {
            _acceptedWalls.push_back(*found);
            continue;
        }
        const int at = int(_walls.size());
        wallPositions.insert(w, at);
        const int origin = position(w->roomOriginNode());
        const int destination = position(w->roomDestinationNode());
        const float angle = w->angle();
        _walls.push_back({origin, destination, angle, reversedAngle(angle)});
        _wallObjects.push_back(w);
        _acceptedWalls.push_back(at);
    }
    _linkStart.assign(_nodes.size() + 1, 0);
    _links.clear();
    _links.reserve(_walls.size() * 2);
    for (size_t n = 0; n < _nodes.size(); ++n) {
        _linkStart[n] = _links.size();
        const IRoomNode* node = _nodes[n];
        for (size_t k = 0; k < node->roomWallCount(); ++k) {
            const auto found = wallPositions.constFind(node->roomWallAt(k));
            if (found == wallPositions.cend())
                continue;
            const WallEnds& e = _walls[size_t(*found)];
            const int here = int(n);
            _links.push_back({*found, e.origin == here ? e.destination : e.destination == here ? e.origin : -1});
        }
    }
    _linkStart[_nodes.size()] = _links.size();
    _seenInWalk.assign(size_t(uniqueIds.size()), 0);
}

std::vector<int> FindCirclesAlg::_pending(const std::vector<bool>& removed) const
{
    std::vector<int> r;
    r.reserve(_acceptedWalls.size());
    for (int w : _acceptedWalls) {
        if (!removed[size_t(w)])
            r.push_back(w);
    }
    return r;
}

void FindCirclesAlg::_iterateThroughWalls(const std::vector<int>& walls, std::vector<fw::Ref<Room>>* containerRooms, bool right)
{
    std::vector<int> nodePath;
    for (int w : walls) {
        nodePath.clear();
        float turning = 0;
        ++_walk;
        int stoppedAt = -1;
        if (!_tryToFindRoomForWall(w, _walls[size_t(w)].origin, _walls[size_t(w)].destination, nodePath, &turning, right, 0, &stoppedAt)) {
            _record(w, right, false, false, nodePath, stoppedAt);
            continue;
        }
        _record(w, right, true, turning >= 0, nodePath, -1);
        _madeAtWalk = _madeAtWalk || nodePath.size() < 3;
        if (turning >= 0) {
            _remember(nodePath, _walk);
        } else if (containerRooms || nodePath.size() < 3) {
            // Made even when dropped if it is too small: the room says so in the log.
            fw::Ref<Room> room = _makeRoom(nodePath.data(), nodePath.size());
            if (containerRooms)
                containerRooms->push_back(room);
        }
        // Each wall of the cycle has now been searched on the side this walk ran along.
        for (size_t i = 0; i < nodePath.size(); ++i) {
            const int n = nodePath[i];
            const int m = nodePath[i + 1 == nodePath.size() ? 0 : i + 1];
            for (size_t l = _linkStart[size_t(n)]; l < _linkStart[size_t(n) + 1]; ++l) {
                if (_links[l].counterPart != m)
                    continue;
                const int x = _links[l].wall;
                const bool fromOrigin = _walls[size_t(x)].origin == n;
                if (fromOrigin != right)
                    _removedO2D[size_t(x)] = true;
                else
                    _removedD2O[size_t(x)] = true;
                break;
            }
        }
    }
}

int FindCirclesAlg::_turnAt(int p, int b, bool right, float* outTurn) const
{
    // The wall a walk leaves node b by after coming in by wall p: the least (right: greatest) turn.
    const WallEnds& in = _walls[size_t(p)];
    int best = -1;
    float bestTurn = right ? -180.0f : 180.0f;
    for (size_t l = _linkStart[size_t(b)]; l < _linkStart[size_t(b) + 1]; ++l) {
        const int f = _links[l].wall;
        if (f == p)
            continue;
        const WallEnds& out = _walls[size_t(f)];
        int t = -1;
        if (out.origin == in.origin)
            t = in.origin;
        else if (out.destination == in.destination)
            t = in.destination;
        else if (out.origin == in.destination)
            t = in.destination;
        else if (out.destination == in.origin)
            t = in.origin;
        const float inAngle = t >= 0 && t == in.destination ? in.angle : in.reversed;
        const float outAngleOfF = t >= 0 && t == out.origin ? out.angle : out.reversed;
        float turn = outAngleOfF - inAngle;
        if (turn > 180.0f)
            turn -= 360.0f;
        if (turn < -180.0f)
            turn += 360.0f;
        if (right ? turn > bestTurn : turn < bestTurn) {
            bestTurn = turn;
            best = f;
        }
    }
    *outTurn = bestTurn;
    return best;
}

bool FindCirclesAlg::_tryToFindRoomForWall(int wall, int firstNode, int secondNode, std::vector<int>& nodePath, float* outAngle, bool right,
                                           uint64_t limitCounter, int* stoppedAt, std::vector<int>* walls, std::vector<float>* turns)
{
    // Tail recursion written as a loop: P the incoming wall, A the node left, B the node reached.
    int p = wall;
    int a = firstNode;
    int b = secondNode;
    for (uint64_t k = limitCounter;; ++k) {
        if (a < 0 || b < 0 || p < 0)
            return false;
        nodePath.push_back(a);
        if (b == nodePath.front()) {
            if (walls)
                walls->push_back(p);
            return !_repeatsNodeUnique(nodePath);
        }
        float bestTurn = 0;
        const int best = _turnAt(p, b, right, &bestTurn);
        if (walls) {
            walls->push_back(p);
            turns->push_back(right ? bestTurn : -bestTurn);
        }
        *outAngle += right ? bestTurn : -bestTurn;
        if (stoppedAt)
            *stoppedAt = b;  // its walls were read
        if (float(k) > _maxRecursiveCalls)
            return false;
        int next = -1;
        if (best >= 0) {
            const WallEnds& e = _walls[size_t(best)];
            next = e.origin == b ? e.destination : e.destination == b ? e.origin : -1;
        }
        p = best;
        a = b;
        b = next;
    }
}

bool FindCirclesAlg::_repeatsNodeUnique(const std::vector<int>& nodePath)
{
    // Two nodes of equal unique (one node twice among them) fail the walk.
    for (int n : nodePath) {
        uint64_t& seen = _seenInWalk[size_t(_uniqueIds[size_t(n)])];
        if (seen == _walk)
            return true;
        seen = _walk;
    }
    return false;
}

static uint64_t hashOfIds(const int* ids, size_t size)
{
    uint64_t h = 1469598103934665603ull ^ size;
    for (size_t i = 0; i < size; ++i)
        h = (h ^ uint64_t(uint32_t(ids[i]))) * 1099511628211ull;
    return h ^ (h >> 29);
}

void FindCirclesAlg::_remember(const std::vector<int>& nodePath, uint64_t walk)
{
    // The key: the sorted ids of the node uniques, which the room unique spells out.
    _scratch.clear();
    for (int n : nodePath)
        _scratch.push_back(_uniqueIds[size_t(n)]);
    std::sort(_scratch.begin(), _scratch.end());
    const uint64_t hash = hashOfIds(_scratch.data(), _scratch.size());
    const size_t mask = _slots.size() - 1;
    size_t slot = size_t(hash) & mask;
    for (; _slots[slot] >= 0; slot = (slot + 1) & mask) {
        Candidate& c = _candidates[size_t(_slots[slot])];
        if (c.hash == hash && c.size == _scratch.size() && std::equal(_scratch.begin(), _scratch.end(), _keys.begin() + ptrdiff_t(c.keyOffset))) {
            c.pathOffset = _paths.size();
            _paths.insert(_paths.end(), nodePath.begin(), nodePath.end());
            c.lastWalk = walk;
            c.made = nodePath.size() < 3 ? _makeRoom(nodePath.data(), nodePath.size()) : fw::Ref<Room>();
            return;
        }
    }
    Candidate c{_keys.size(), _paths.size(), uint32_t(nodePath.size()), hash, walk, {}};
    _keys.insert(_keys.end(), _scratch.begin(), _scratch.end());
    _paths.insert(_paths.end(), nodePath.begin(), nodePath.end());
    if (nodePath.size() < 3)
        c.made = _makeRoom(nodePath.data(), nodePath.size());  // logs, as each walk's room did
    _slots[slot] = int(_candidates.size());
    _candidates.push_back(std::move(c));
    if (_candidates.size() * 2 > _slots.size()) {
        _slots.assign(_slots.size() * 2, -1);
        const size_t grown = _slots.size() - 1;
        for (size_t i = 0; i < _candidates.size(); ++i) {
            size_t s = size_t(_candidates[i].hash) & grown;
            while (_slots[s] >= 0)
                s = (s + 1) & grown;
            _slots[s] = int(i);
        }
    }
}

fw::Ref<Room> FindCirclesAlg::_makeRoom(const int* path, size_t size) const
{
    std::vector<IRoomNode*> nodes(size);
    for (size_t i = 0; i < size; ++i)
        nodes[i] = _nodes[size_t(path[i])];
    return Room::roomWithNodes(nodes);
}

void FindCirclesAlg::_record(int wall, bool right, bool closed, bool room, const std::vector<int>& nodePath, int stoppedAt)
{
    const size_t offset = _walkNodes.size();
    _walkNodes.insert(_walkNodes.end(), nodePath.begin(), nodePath.end());
    if (!closed && stoppedAt >= 0)
        _walkNodes.push_back(stoppedAt);
    _walkRecords.push_back({wall, right, closed, room, uint32_t(offset), uint32_t(_walkNodes.size() - offset)});
}

void FindCirclesAlg::_indexWalks()
{
    // Node -> the walks that read it and the rooms whose path holds it, as flat lists; built once
    // for a finding, whose walks and paths a successful re-walk leaves as they were.
    // nodesOf(i): the nodes of list i, as a pointer and a count.
    auto build = [&](auto&& nodesOf, size_t lists, std::vector<uint32_t>& start, std::vector<uint32_t>& items) {
        start.assign(_nodes.size() + 1, 0);
        for (size_t i = 0; i < lists; ++i) {
            const auto [nodes, size] = nodesOf(i);
            for (size_t k = 0; k < size; ++k)
                ++start[size_t(nodes[k]) + 1];
        }
        for (size_t n = 0; n < _nodes.size(); ++n)
            start[n + 1] += start[n];
        items.resize(start.back());
        std::vector<uint32_t> next(start.begin(), start.end() - 1);
        for (size_t i = 0; i < lists; ++i) {
            const auto [nodes, size] = nodesOf(i);
            for (size_t k = 0; k < size; ++k)
                items[next[size_t(nodes[k])]++] = uint32_t(i);
        }
    };
    build([&](size_t i) { return std::pair(_walkNodes.data() + _walkRecords[i].offset, size_t(_walkRecords[i].size)); }, _walkRecords.size(),
          _walksStart, _walksOfNode);
    build([&](size_t i) { return std::pair(_paths.data() + _candidates[i].pathOffset, size_t(_candidates[i].size)); }, _candidates.size(),
          _candidatesStart, _candidatesOfNode);
    _walksIndexed = true;
}

bool FindCirclesAlg::rewalk(const std::vector<IRoomNode*>& moved, std::vector<std::vector<IRoomNode*>>& touched)
{
    if (!_walksIndexed)
        _indexWalks();
    // A walk's step at a node is decided by the directions of the node's walls alone, and so is
    // its turn there: only at a listed node and at the ends of a wall that turned can a walk go
    // on otherwise, or add another turn. A walk through none of them is the walk of before.
    std::vector<int> dirty;
    for (IRoomNode* node : moved) {
        const auto at = _nodePositions.find(node);
        if (at == _nodePositions.end())
            continue;  // no accepted wall reaches it: no walk reads it
        const int n = at->second;
        dirty.push_back(n);
        for (size_t l = _linkStart[size_t(n)]; l < _linkStart[size_t(n) + 1]; ++l) {
            WallEnds& e = _walls[size_t(_links[l].wall)];
            const float angle = _wallObjects[size_t(_links[l].wall)]->angle();
            if (std::memcmp(&angle, &e.angle, sizeof angle) == 0)
                continue;
            e.angle = angle;
            e.reversed = reversedAngle(e.angle);
            for (int end : {e.origin, e.destination})
                if (end >= 0)
                    dirty.push_back(end);
        }
    }
    auto readers = [&](const std::vector<uint32_t>& start, const std::vector<uint32_t>& items) {
        std::vector<uint32_t> found;
        for (int n : dirty)
            found.insert(found.end(), items.begin() + start[size_t(n)], items.begin() + start[size_t(n) + 1]);
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return found;
    };
    // Every wall of a long cycle (the outer boundary) starts a walk round it. A closed walk whose
    // last wall leads on into its first is a cycle of the walk's steps: a walk from another of its
    // walls, along it, takes the same steps from there with the same turns, and closes where it
    // started (the nodes differ), so its path is a rotation and its turning the same turns added
    // in its own order.
    struct Cycle {
        uint32_t offset;  // into cycleNodes and cycleTurns (the turn made at each node)
        uint32_t size;
        // The sum of every turn, and how far a sum of all but one of them in float, in any order,
        // can be from that sum less the one left out: beyond that the sign of a walk's turning
        // is known without adding its turns.
        double total, bound;
    };
    std::vector<Cycle> cycles;
    std::vector<int> cycleNodes;
    std::vector<float> cycleTurns;
    std::unordered_map<uint64_t, std::pair<uint32_t, uint32_t>> onCycle;  // wall and side -> cycle and place
    std::vector<int> walls;
    std::vector<float> turns;
    std::vector<int> nodePath;
    _steppedWalks = 0;
    for (uint32_t w : readers(_walksStart, _walksOfNode)) {
        const WalkRecord& r = _walkRecords[w];
        nodePath.clear();
        float turning = 0;
        ++_walk;
        const uint64_t key = uint64_t(uint32_t(r.wall)) * 2 + (r.right ? 1 : 0);
        bool closed = true;
        if (const auto found = onCycle.find(key); found != onCycle.end()) {
            // The walk is the cycle from the wall's place on: its path that rotation, compared
            // in two runs, and its outcome the sign of its turns added in its own order.
            const Cycle& c = cycles[found->second.first];
            const uint32_t start = found->second.second;
            const int* path = cycleNodes.data() + c.offset;
            const int* was = _walkNodes.data() + r.offset;
            if (!r.closed || r.size != c.size || !std::equal(path + start, path + c.size, was) ||
                !std::equal(path, path + start, was + (c.size - start)))
                return false;
            const double rest = c.total - double(cycleTurns[c.offset + start]);
            bool room = rest > 0;
            if (!(std::fabs(rest) > c.bound)) {
                for (uint32_t k = 1; k < c.size; ++k)
                    turning += cycleTurns[c.offset + (start + k) % c.size];
                room = turning >= 0;
            }
            if (room != r.room)
                return false;
            continue;
        } else {
            int stoppedAt = -1;
            ++_steppedWalks;
            walls.clear();
            turns.clear();
            closed = _tryToFindRoomForWall(r.wall, _walls[size_t(r.wall)].origin, _walls[size_t(r.wall)].destination, nodePath, &turning, r.right, 0,
                                           &stoppedAt, &walls, &turns);
            if (!closed && stoppedAt >= 0)
                nodePath.push_back(stoppedAt);
            float closing = 0;
            if (closed && walls.size() == nodePath.size() && _turnAt(walls.back(), nodePath.front(), r.right, &closing) == walls.front()) {
                const uint32_t at = uint32_t(cycles.size());
                const uint32_t size = uint32_t(nodePath.size());
                const uint32_t offset = uint32_t(cycleNodes.size());
                cycleTurns.push_back(r.right ? closing : -closing);
                cycleTurns.insert(cycleTurns.end(), turns.begin(), turns.end());
                double total = 0, magnitude = 0;
                for (uint32_t k = 0; k < size; ++k) {
                    total += double(cycleTurns[offset + k]);
                    magnitude += std::fabs(double(cycleTurns[offset + k]));
                }
                // A float sum of n terms is within n u / (1 - n u) of the sum of their magnitudes
                // of the exact sum (u = 2^-24); twice that leaves room for the double sums here.
                const double nu = double(size) * 0x1p-24;
                const double bound = nu < 0.25 ? 2 * nu / (1 - nu) * magnitude + 1e-30 : HUGE_VAL;
                cycles.push_back({offset, size, total, bound});
                for (uint32_t k = 0; k < size; ++k) {
                    cycleNodes.push_back(nodePath[k]);
                    const WallEnds& e = _walls[size_t(walls[k])];
                    // A walk starts at its wall's origin: only walls run from origin to destination.
                    if (e.origin == nodePath[k] && e.destination == nodePath[(k + 1) % size])
                        onCycle.try_emplace(uint64_t(uint32_t(walls[k])) * 2 + (r.right ? 1 : 0), at, k);
                }
            }
        }
        if (closed != r.closed || (closed && (turning >= 0) != r.room) || nodePath.size() != r.size ||
            !std::equal(nodePath.begin(), nodePath.end(), _walkNodes.begin() + ptrdiff_t(r.offset)))
            return false;
    }
    std::vector<uint32_t> order = readers(_candidatesStart, _candidatesOfNode);
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return _candidates[a].lastWalk < _candidates[b].lastWalk; });
    touched.clear();
    for (size_t i : order) {
        const Candidate& c = _candidates[i];
        std::vector<IRoomNode*>& nodes = touched.emplace_back(c.size);
        for (size_t k = 0; k < c.size; ++k)
            nodes[k] = _nodes[size_t(_paths[c.pathOffset + k])];
    }
    return true;
}
