#include "Classes/Building/RoomReuse.h"

#include <cstring>

namespace {
uint64_t roomReuseWord(const void* p) { return uint64_t(reinterpret_cast<uintptr_t>(p)); }

uint64_t roomReuseBits(double v)
{
    uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    return u;
}
}  // namespace

uint64_t RoomReuse::_pathHash(IRoomNode* const* nodes, size_t size)
{
    uint64_t h = 1469598103934665603ull ^ size;
    for (size_t i = 0; i < size; ++i)
        h = (h ^ roomReuseWord(nodes[i])) * 1099511628211ull;
    return h ^ (h >> 29);
}

void RoomReuse::_reads(IRoomNode* const* nodes, size_t size, std::vector<uint64_t>& words, std::vector<QString>* uniques)
{
    // What making a room and checking it read: the nodes' positions, the walls each lists (the
    // room's walls are picked from those) with their ends and whether a cursor drew them.
    words.clear();
    for (size_t i = 0; i < size; ++i) {
        IRoomNode* n = nodes[i];
        const fw::Point p = n->origin();
        const size_t count = n->roomWallCount();
        words.insert(words.end(), {roomReuseBits(p.x), roomReuseBits(p.y), count});
        for (size_t k = 0; k < count; ++k) {
            const IRoomWall* w = n->roomWallAt(k);
            if (!w) {
                words.push_back(0);
                continue;
            }
            words.insert(words.end(), {roomReuseWord(w), roomReuseWord(w->roomOriginNode()), roomReuseWord(w->roomDestinationNode()),
                                       uint64_t(w->isCursorWall() ? 1 : 0)});
        }
        if (uniques)
            uniques->push_back(n->unique());
    }
}

fw::Ref<Room> RoomReuse::take(IRoomNode* const* nodes, size_t size)
{
    const uint64_t h = _pathHash(nodes, size);
    const auto [first, last] = _paths.equal_range(h);
    for (auto it = first; it != last; ++it) {
        const auto at = _rooms.find(it->second);
        if (at == _rooms.end())
            continue;
        Entry& e = at->second;
        // The room may have been edited since it was made.
        const std::vector<RoomNodeRef>& had = e.room->nodes();
        if (had.size() != size || e.uniques.size() != size)
            continue;
        bool same = true;
        for (size_t i = 0; i < size && same; ++i)
            same = had[i].get() == nodes[i] && nodes[i]->unique() == e.uniques[i];
        if (!same)
            continue;
        _reads(nodes, size, _scratch, nullptr);
        if (_scratch != e.reads)
            continue;
        fw::Ref<Room> room = e.room;
        _paths.erase(it);
        _insert(_next, _nextPaths, std::move(e));
        _rooms.erase(at);
        return room;
    }
    return {};
}

const bool* RoomReuse::validOf(const Room* room) const
{
    const auto it = _next.find(room);
    return it == _next.end() ? nullptr : &it->second.valid;
}

void RoomReuse::add(const fw::Ref<Room>& room, bool valid)
{
    if (room->walls().size() != room->nodeCount())
        return;
    Entry e;
    e.room = room;
    e.valid = valid;
    const std::vector<IRoomNode*> nodes = room->nodeList();
    _reads(nodes.data(), nodes.size(), e.reads, &e.uniques);
    _insert(_next, _nextPaths, std::move(e));
}

void RoomReuse::carry(const Room* room)
{
    const auto at = _rooms.find(room);
    if (at == _rooms.end())
        return;
    _insert(_next, _nextPaths, std::move(at->second));
    _rooms.erase(at);
}

void RoomReuse::advance()
{
    _rooms.swap(_next);
    _paths.swap(_nextPaths);
    _next.clear();
    _nextPaths.clear();
}

void RoomReuse::_insert(std::unordered_map<const Room*, Entry>& rooms, std::unordered_multimap<uint64_t, const Room*>& paths, Entry entry)
{
    const Room* key = entry.room.get();
    const std::vector<IRoomNode*> nodes = entry.room->nodeList();
    paths.emplace(_pathHash(nodes.data(), nodes.size()), key);
    rooms[key] = std::move(entry);
}
