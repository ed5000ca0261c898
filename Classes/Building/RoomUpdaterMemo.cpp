#include "Classes/Building/RoomUpdaterMemo.h"

#include "Classes/Building/CSelectable.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/RoomFacade.h"
#include "Classes/Building/RoomReuse.h"
#include "Classes/Building/SplitGraphAlg.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"

#include <QtCore/QSet>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// Everything a finding reads of one connected part, as words (pointers, bits of coordinates and
// angles, counts, kinds) and the uniques beside them, in the order the finding meets them.
struct MemoPart {
    std::vector<uint64_t> words;
    std::vector<QString> uniques;
    uint64_t hash = 0;
    // The floor's wall counts it was found with: they bound the walks.
    size_t allWalls = 0, realWalls = 0;
    RoomDictionary allRooms, realRooms;
};

struct FloorMemo {
    fw::WeakRef<Floor> floor;
    std::unordered_multimap<uint64_t, MemoPart> parts;
    // The state each surface's geometry came from: the last update's, and this one's so far.
    struct Seen {
        uint64_t hash = 0;
        bool hashed = false;  // noteBounds may come first
        std::optional<fw::Rect> bounds;
    };
    std::unordered_map<const CSelectable*, Seen> surfaces, nextSurfaces;
    int found = 0, kept = 0;
    int updates = 0;
    // The rooms of the last finding over all walls and over the real ones: a part searched again
    // takes over those along paths whose nodes did not change.
    RoomReuse allReuse, realReuse;
    bool settled = false;
    // What surfaces read of each node and wall (by its interface), within one update.
    std::unordered_map<const void*, uint64_t> readsOf;
};

std::unordered_map<const Floor*, FloorMemo>& memoTable()
{
    static std::unordered_map<const Floor*, FloorMemo> table;
    return table;
}

FloorMemo& memoOf(Floor* floor)
{
    auto& table = memoTable();
    // A floor that died leaves its entry (and the rooms it holds) until the next look-up.
    for (auto it = table.begin(); it != table.end();)
        it = it->first != floor && !it->second.floor.lock() ? table.erase(it) : std::next(it);
    FloorMemo& memo = table[floor];
    if (memo.floor.lock().get() != floor) {
        memo = FloorMemo();
        memo.floor = fw::WeakRef<Floor>(floor);
    }
    return memo;
}

uint64_t roomMemoBits(double v)
{
    uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    return u;
}

uint64_t roomMemoMix(uint64_t h, uint64_t w)
{
    h ^= w + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h * 0xff51afd7ed558ccdull;
}

uint64_t roomMemoHash(const std::vector<uint64_t>& words)
{
    uint64_t h = words.size();
    for (uint64_t w : words)
        h = roomMemoMix(h, w);
    return h;
}

// Fills the part's words and uniques; answers the count of wall ends in the part (twice its walls).
size_t describePart(const std::vector<IRoomNode*>& nodes, const QSet<const IRoomWall*>& floorWalls, MemoPart& part)
{
    size_t ends = 0;
    for (IRoomNode* n : nodes) {
        const fw::Point p = n->origin();
        const size_t count = n->roomWallCount();
        part.words.insert(part.words.end(), {uint64_t(reinterpret_cast<uintptr_t>(n)), roomMemoBits(p.x), roomMemoBits(p.y), count});
        part.uniques.push_back(n->unique());
        ends += count;
        for (size_t i = 0; i < count; ++i) {
            IRoomWall* w = n->roomWallAt(i);
            if (!w) {
                part.words.push_back(0);
                continue;
            }
            const uint64_t kinds = (w->isVirtualWall() ? 1 : 0) | (w->isCursorWall() ? 2 : 0) | (floorWalls.contains(w) ? 4 : 0);
            part.words.insert(part.words.end(), {uint64_t(reinterpret_cast<uintptr_t>(w)),
                                                 uint64_t(reinterpret_cast<uintptr_t>(w->roomOriginNode())),
                                                 uint64_t(reinterpret_cast<uintptr_t>(w->roomDestinationNode())),
                                                 roomMemoBits(double(w->angle())), kinds});
            part.uniques.push_back(w->unique());
        }
    }
    part.hash = roomMemoHash(part.words);
    return ends;
}

void placeRooms(const RoomDictionary& rooms, const std::unordered_map<const IRoomNode*, size_t>& partOfNode,
                std::vector<MemoPart>& parts, RoomDictionary MemoPart::*into)
{
    for (const auto& [key, room] : rooms)
        if (!room->nodes().empty())
            if (const auto at = partOfNode.find(room->nodes().front().get()); at != partOfNode.end())
                (parts[at->second].*into)[key] = room;
}
}  // namespace

RoomUpdaterMemo::Found RoomUpdaterMemo::findRooms(Floor* floor, const std::vector<IRoomNode*>& nodes,
                                                  const std::vector<IRoomWall*>& allWalls, const std::vector<IRoomWall*>& realWalls)
{
    Found result;
    const bool virtualWalls = realWalls.size() != allWalls.size();
    FloorMemo& memo = memoOf(floor);
    memo.readsOf.clear();
    memo.readsOf.reserve(allWalls.size() + nodes.size());
    const QSet<const IRoomWall*> floorWalls(allWalls.begin(), allWalls.end());
    auto split = fw::make<SplitGraphAlg>();
    const std::vector<std::vector<IRoomNode*>>& graphs = split->connectedGraphsFromNodes(nodes);

    std::vector<MemoPart> parts(graphs.size());
    std::vector<bool> kept(graphs.size(), false), keepable(graphs.size(), false);
    std::unordered_map<const IRoomNode*, size_t> partOfNode;
    partOfNode.reserve(nodes.size());
    // Rooms of two parts can share a unique only when node uniques repeat (a broken plan): then
    // the whole floor is searched as one, as the finding merges such rooms across parts.
    QSet<QString> nodeUniques;
    nodeUniques.reserve(qsizetype(nodes.size()));
    bool repeatedUniques = false;
    size_t missing = 0;
    for (size_t i = 0; i < graphs.size(); ++i) {
        const size_t ends = describePart(graphs[i], floorWalls, parts[i]);
        for (IRoomNode* n : graphs[i]) {
            partOfNode.emplace(n, i);
            const QString u = n->unique();
            repeatedUniques = repeatedUniques || nodeUniques.contains(u);
            nodeUniques.insert(u);
        }
        // A walk stops after the floor's wall count (plus two) steps; within a part it comes
        // round after at most its wall ends, so while those stay below that bound the part's
        // rooms do not depend on the rest of the floor.
        // With the same wall counts the bound is the same whatever the part's size.
        keepable[i] = ends + 4 <= realWalls.size() && ends + 4 <= allWalls.size();
        parts[i].allWalls = allWalls.size();
        parts[i].realWalls = realWalls.size();
        {
            const auto [first, last] = memo.parts.equal_range(parts[i].hash);
            for (auto it = first; it != last; ++it)
                if ((keepable[i] || (it->second.allWalls == allWalls.size() && it->second.realWalls == realWalls.size())) &&
                    it->second.words == parts[i].words && it->second.uniques == parts[i].uniques) {
                    parts[i].allRooms = it->second.allRooms;
                    parts[i].realRooms = it->second.realRooms;
                    kept[i] = true;
                    break;
                }
        }
        missing += kept[i] ? 0 : 1;
    }

    const bool whole = repeatedUniques || memo.parts.empty() || missing > 4;
    if (whole) {
        result.allRooms = RoomFacade::roomsForNodes(nodes, allWalls, memo.allReuse);
        if (virtualWalls)
            result.realRooms = RoomFacade::roomsForNodes(nodes, realWalls, memo.realReuse);
        if (!repeatedUniques) {
            for (MemoPart& p : parts)
                p.allRooms.clear(), p.realRooms.clear();
            placeRooms(result.allRooms, partOfNode, parts, &MemoPart::allRooms);
            placeRooms(result.realRooms, partOfNode, parts, &MemoPart::realRooms);
        }
    } else {
        for (size_t i = 0; i < parts.size(); ++i) {
            if (!kept[i]) {
                parts[i].allRooms = RoomFacade::roomsForNodes(graphs[i], allWalls, memo.allReuse);
                if (virtualWalls)
                    parts[i].realRooms = RoomFacade::roomsForNodes(graphs[i], realWalls, memo.realReuse);
            } else {
                for (const auto& [key, room] : parts[i].allRooms)
                    memo.allReuse.carry(room.get());
                for (const auto& [key, room] : parts[i].realRooms)
                    memo.realReuse.carry(room.get());
            }
            for (const auto& [key, room] : parts[i].allRooms)
                result.allRooms.emplace_hint(result.allRooms.end(), key, room);
            for (const auto& [key, room] : parts[i].realRooms)
                result.realRooms.emplace_hint(result.realRooms.end(), key, room);
        }
    }

    memo.allReuse.advance();
    memo.realReuse.advance();
    memo.parts.clear();
    memo.found = int(whole ? parts.size() : missing);
    memo.kept = int(whole ? 0 : parts.size() - missing);
    if (!repeatedUniques)
        for (size_t i = 0; i < parts.size(); ++i) {
            const uint64_t h = parts[i].hash;
            memo.parts.emplace(h, std::move(parts[i]));
        }
    return result;
}

namespace {
// What a corner at the node reads: its position, heights and every wall that meets there (how
// they group, where they run).
uint64_t roomMemoNodeReads(IRoomNode* n)
{
    const fw::Point p = n->origin();
    uint64_t h = roomMemoMix(roomMemoMix(roomMemoMix(0, uint64_t(reinterpret_cast<uintptr_t>(n))), roomMemoBits(p.x)), roomMemoBits(p.y));
    if (auto* node = dynamic_cast<Node*>(n))
        h = roomMemoMix(roomMemoMix(h, roomMemoBits(double(node->height()))), roomMemoBits(double(node->offsetToFloor())));
    const size_t count = n->roomWallCount();
    h = roomMemoMix(h, count);
    for (size_t i = 0; i < count; ++i)
        if (IRoomWall* w = n->roomWallAt(i)) {
            h = roomMemoMix(roomMemoMix(h, uint64_t(reinterpret_cast<uintptr_t>(w))), roomMemoBits(double(w->angle())));
            h = roomMemoMix(h, w->isVirtualWall() ? 1 : 0);
        }
    return h;
}

// What a room's surface reads of one of its walls: its unique, side lines and angle.
uint64_t roomMemoWallReads(Wall* w)
{
    uint64_t h = roomMemoMix(roomMemoMix(0, uint64_t(reinterpret_cast<uintptr_t>(w))), uint64_t(qHash(w->unique())));
    for (const MLine& l : {w->leftLine(), w->rightLine(), w->centralLine()})
        for (double v : {l.start.x, l.start.y, l.end.x, l.end.y})
            h = roomMemoMix(h, roomMemoBits(v));
    return roomMemoMix(h, roomMemoBits(double(w->angle())));
}
}  // namespace

RoomUpdaterMemo::SurfaceState RoomUpdaterMemo::surfaceChanged(Floor* floor, CSelectable* surface)
{
    FloorMemo& memo = memoOf(floor);
    // What the corners read: the room, its nodes (positions, heights, the walls meeting there) and
    // the side lines of its walls. A node or wall is read for every surface it bounds (four or
    // more): its part is worked out once per update.
    uint64_t h = uint64_t(reinterpret_cast<uintptr_t>(surface->room()));
    if (Room* room = surface->room()) {
        for (const RoomNodeRef& n : room->nodes()) {
            auto [at, fresh] = memo.readsOf.try_emplace(n.get(), 0);
            if (fresh)
                at->second = roomMemoNodeReads(n.get());
            h = roomMemoMix(h, at->second);
        }
        for (const RoomWallRef& rw : room->walls()) {
            auto [at, fresh] = memo.readsOf.try_emplace(rw.get(), 0);
            if (fresh) {
                auto* w = dynamic_cast<Wall*>(rw.get());
                at->second = w ? roomMemoWallReads(w) : 1;
            }
            h = roomMemoMix(h, at->second);
        }
    }
    SurfaceState state;
    FloorMemo::Seen& next = memo.nextSurfaces[surface];
    next.hash = h;
    next.hashed = true;
    if (const auto it = memo.surfaces.find(surface); it != memo.surfaces.end()) {
        state.changed = it->second.hash != h;
        state.before = it->second.bounds;
        if (!next.bounds)
            next.bounds = it->second.bounds;
    }
    return state;
}

std::optional<fw::Rect> RoomUpdaterMemo::noteBounds(Floor* floor, CSelectable* surface)
{
    // The corners of a room narrower than its walls can lie outside its nodes.
    std::optional<fw::Rect> bounds;
    auto add = [&](fw::Point p) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return;
        if (!bounds) {
            bounds = fw::Rect(p.x, p.y, 0, 0);
            return;
        }
        const double x0 = std::min(bounds->origin.x, p.x), y0 = std::min(bounds->origin.y, p.y);
        const double x1 = std::max(bounds->maxX(), p.x), y1 = std::max(bounds->maxY(), p.y);
        bounds = fw::Rect(x0, y0, x1 - x0, y1 - y0);
    };
    if (surface->room()) {
        for (const RoomNodeRef& n : surface->room()->nodes())
            add(n->origin());
        for (const NodeStubRef& p : surface->innerPoints())
            add(p->origin());
    }
    memoOf(floor).nextSurfaces[surface].bounds = bounds;
    return bounds;
}

void RoomUpdaterMemo::noteSurface(Floor* floor, CSelectable* surface)
{
    const FloorMemo& memo = memoOf(floor);
    if (const auto it = memo.nextSurfaces.find(surface); it == memo.nextSurfaces.end() || !it->second.hashed)
        surfaceChanged(floor, surface);
}

void RoomUpdaterMemo::markChanged(Floor* floor, CSelectable* surface)
{
    FloorMemo& memo = memoOf(floor);
    for (auto* seen : {&memo.surfaces, &memo.nextSurfaces})
        if (const auto it = seen->find(surface); it != seen->end())
            it->second.hash = 0;
}

std::optional<fw::Rect> RoomUpdaterMemo::lastBounds(Floor* floor, CSelectable* surface)
{
    const FloorMemo& memo = memoOf(floor);
    const auto it = memo.surfaces.find(surface);
    return it == memo.surfaces.end() ? std::nullopt : it->second.bounds;
}

void RoomUpdaterMemo::endUpdate(Floor* floor)
{
    // Only the surfaces this update looked at are remembered: the others are gone.
    FloorMemo& memo = memoOf(floor);
    memo.surfaces.swap(memo.nextSurfaces);
    memo.nextSurfaces.clear();
    memo.readsOf.clear();
    ++memo.updates;
}

void RoomUpdaterMemo::forget(Floor* floor)
{
    memoTable().erase(floor);
}

std::pair<int, int> RoomUpdaterMemo::lastCounts(Floor* floor)
{
    const auto it = memoTable().find(floor);
    return it == memoTable().end() ? std::pair<int, int>() : std::pair<int, int>(it->second.found, it->second.kept);
}

int RoomUpdaterMemo::updateCount(const Floor* floor)
{
    const auto it = memoTable().find(floor);
    return it == memoTable().end() || it->second.floor.lock().get() != floor ? 0 : it->second.updates;
}

void RoomUpdaterMemo::settle(Floor* floor)
{
    // Only a memo that has seen an update knows the surfaces' state.
    if (updateCount(floor) > 0)
        memoOf(floor).settled = true;
}

void RoomUpdaterMemo::unsettle(Floor* floor)
{
    if (const auto it = memoTable().find(floor); it != memoTable().end())
        it->second.settled = false;
}

bool RoomUpdaterMemo::isSettled(Floor* floor)
{
    const auto it = memoTable().find(floor);
    return it != memoTable().end() && it->second.floor.lock().get() == floor && it->second.settled;
}
