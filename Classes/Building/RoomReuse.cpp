/*
 * Remembers finished rooms by pointer and files each under a hash of its node path, so that a
 * later finding can look one up by path. The hash only proposes candidates; a room is handed over
 * after its nodes, their uniques and the recorded words all compare equal. Each entry carries the
 * number of the finding that last used it, and raising that number, by a sweep or without one,
 * makes the kept rooms available again.
 */
#include "Classes/Building/RoomReuse.h"

#include <cstring>

namespace {
uint64_t roomReuseWord(const void* p) { return uint64_t(reinterpret_cast<uintptr_t>(p)); }

// Compares positions by bit pattern, without tolerance: the smallest move counts as a change, and
// 0.0 differs from -0.0.
uint64_t roomReuseBits(double v)
{
    uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    return u;
}
}  // namespace

// Order matters: the same nodes from another starting point hash differently. carry repeats this
// formula inline, so both must change together.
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
        // The count goes before the walls so that lists of different shape cannot read alike: a
        // node with one wall and one null slot gives 3 + 4 + 1 = 8 words.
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
        // The stamp keeps one room from being handed out twice in a finding.
        if (at == _rooms.end() || at->second.finding == _finding)
            continue;  // gone, or already this finding's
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
        e.finding = _finding;
        return e.room;
    }
    return {};
}

// Also answers for rooms added in this finding. The pointer lasts only until the entry is erased.
const bool* RoomReuse::validOf(const Room* room) const
{
    const auto it = _rooms.find(room);
    return it == _rooms.end() || it->second.finding != _finding ? nullptr : &it->second.valid;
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
    e.path = _pathHash(nodes.data(), nodes.size());
    e.finding = _finding;
    _paths.emplace(e.path, room.get());
    _rooms[room.get()] = std::move(e);
}

void RoomReuse::carry(const Room* room)
{
    const auto at = _rooms.find(room);
    if (at == _rooms.end())
        return;
    // The recorded reads stay as they were, so a later take still refuses the room if its nodes
    // read differently by then.
    Entry& e = at->second;
    e.finding = _finding;
    // Filed under the nodes it has now, as a finding would look it up.
    uint64_t h = 1469598103934665603ull ^ e.room->nodes().size();
    for (const RoomNodeRef& n : e.room->nodes())
        h = (h ^ roomReuseWord(n.get())) * 1099511628211ull;
    h ^= h >> 29;
    if (h != e.path) {
        // Must run before the path is overwritten, since it searches under the old hash.
        _unfile(e);
        e.path = h;
        _paths.emplace(h, room);
    }
}

void RoomReuse::advance()
{
    // What this finding neither took, made nor carried goes: a pass over stamps only.
    for (auto it = _rooms.begin(); it != _rooms.end();)
        if (it->second.finding != _finding) {
            _unfile(it->second);
            it = _rooms.erase(it);
        } else
            ++it;
    // Raised only after the sweep: at finding 5, entries stamped 4 go, and those stamped 5 become
    // takeable in 6.
    ++_finding;
}

void RoomReuse::drop(const Room* room)
{
    const auto at = _rooms.find(room);
    if (at == _rooms.end() || at->second.finding == _finding)
        return;
    _unfile(at->second);
    _rooms.erase(at);
}

void RoomReuse::_unfile(const Entry& e)
{
    const auto [first, last] = _paths.equal_range(e.path);
    // Several rooms may share a hash, so the pointer picks the record.
    for (auto it = first; it != last; ++it)
        if (it->second == e.room.get()) {
            _paths.erase(it);
            return;
        }
}
