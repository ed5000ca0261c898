#include "Classes/Building/RoomUpdaterMemo.h"

#include "Classes/Building/FloorKeyedTable.h"

#include "Classes/Building/CSelectable.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/ModelQuery.h"
#include "Classes/Building/RoomFacade.h"
#include "Classes/Building/RoomReuse.h"
#include "Classes/Building/SplitGraphAlg.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>
#include <unordered_set>

namespace {
// Everything a finding reads of one connected part, as words (pointers, bits of coordinates and
// angles, counts, kinds) and the uniques beside them, in the order the finding meets them.
struct MemoPart {
    std::vector<IRoomNode*> nodes;  // in the order the split gave them
    std::vector<uint64_t> words;
    std::vector<QString> uniques;
    uint64_t shape = 0;  // of the words but positions and angles
    // The floor's wall counts it was found with: they bound the walks.
    size_t allWalls = 0, realWalls = 0;
    RoomDictionary allRooms, realRooms;
    RoomFacade::PartTrace allTrace, realTrace;
};

struct FloorMemo {
    fw::WeakRef<Floor> floor;
    // The parts in the order the split gave them, filed by shape.
    std::vector<MemoPart> parts;
    std::unordered_multimap<uint64_t, size_t> partsByShape;
    // The floor's lists the parts were split from; with them the same the split is too, as long
    // as each node keeps its walls and each wall its ends.
    std::vector<IRoomNode*> nodes;
    std::vector<IRoomWall*> allWalls, realWalls;
    bool splitKept = false;  // the parts and lists stand for the last finding (not with repeated uniques)
    // Where each node's reads begin in its part's words, and the nodes whose reads list each wall:
    // with the notes of writes a finding compares in place only the nodes reading what was written.
    struct NodeWords {
        uint32_t part = 0;
        size_t word = 0, unique = 0;
        bool listed = false;  // in the floor's list of nodes, so alive while that list stays
    };
    bool wordsIndexed = false;
    std::unordered_map<const IRoomNode*, NodeWords> wordsOfNode;
    std::unordered_multimap<const IRoomWall*, IRoomNode*> readersOfWall;
    uint64_t findNotesFrom = UINT64_MAX;  // the position of the notes of writes the next finding reads from
    size_t compared = 0;                  // nodes whose reads the last finding compared in place
    // The last finding's rooms over the whole floor: each part's, patched where parts changed.
    std::shared_ptr<RoomDictionary> allRooms, realRooms;
    // The state each surface's geometry came from: the last update's, and this one's so far. One
    // entry a surface for as long as updates look at it, so that an update allocates only for new ones.
    struct State {
        uint64_t hash = 0;
        bool hashed = false;  // noteBounds may come first
        std::optional<fw::Rect> bounds;
    };
    struct Reads;
    struct Seen {
        State last, next;
        bool inLast = false;
        int nextAt = -1;  // the update whose state next is
        // What its hash was combined of at the update readAt: the room, its nodes and walls and
        // their reads' entries (of the reads' epoch then).
        const Room* room = nullptr;
        std::vector<const void*> keys;
        std::vector<Reads*> reads;
        int readAt = -1, readsEpoch = -1;
        size_t roomNodes = 0;
        int readersEpoch = -1;  // filed among the readers of what its reads depend on then
        // Where the lists held it at the end of the last update that kept them (list -1: not
        // listed then), and the found room it stood for.
        int list = -1;
        qint64 listAt = -1;
        bool holds = false;
        QString heldKey;
    };
    std::unordered_map<const CSelectable*, Seen> surfaces;
    int found = 0, kept = 0, local = 0;
    int updates = 0;
    // The rooms of the last finding over all walls and over the real ones: a part searched again
    // takes over those along paths whose nodes did not change.
    RoomReuse allReuse, realReuse;
    bool settled = false;
    // What surfaces read of each node and wall (by its interface), worked out once an update: kept
    // across updates (by address, so it is cleared when it grows well past the floor) with the
    // update it is of.
    struct Reads {
        uint64_t hash = 0;
        int at = -1;
        int changedAt = -1;  // the last update whose reads differed from the update's before
        // Of a wall: the state of its face lines' caches they were hashed at (0: none), and that hash.
        uint64_t wallState = 0, wallFaces = 0;
        // Whose notes of writes may change them: itself and, of a node, the walls meeting there
        // (their angles), of a wall, its ends (its central line).
        std::vector<const void*> dependsOn;
    };
    std::unordered_map<const void*, Reads> readsOf;
    int readsEpoch = 0;  // counts the clearings of readsOf (the surfaces' entries point into it)
    // The surfaces whose reads depend on each node and wall: a surface none of whose are noted as
    // written since the last update, reading the same room, has the state of then unvisited.
    std::unordered_map<const void*, std::vector<const CSelectable*>> readersOf;
    int readersEpoch = 0;  // counts the clearings of readersOf
    uint64_t notesFrom = UINT64_MAX;  // the position of the notes of writes the next update reads from
    int visitAt = -1;  // the update the surfaces to visit were taken for
    bool visitAll = true;
    std::unordered_set<const CSelectable*> visit;
    std::unordered_set<const CSelectable*> visitNext;  // checked already when a write of their reads was noted
    // The surfaces entries with this update's state, in the order of their first look.
    std::vector<const CSelectable*> touched;
    // The surface's entry with this update's state begun empty at its first look.
    Seen& seenNow(const CSelectable* surface)
    {
        Seen& seen = surfaces[surface];
        if (seen.nextAt != updates) {
            seen.nextAt = updates;
            seen.next = State();
            touched.push_back(surface);
        }
        return seen;
    }
    // What the last update left of the floor's surfaces, so that the next looks only at those
    // noted as written: the lists' items in order, the surfaces standing for each found room
    // (by list), the rooms none stood for, and the epochs of the filing then.
    bool surfacesKept = false;
    std::vector<const fw::Object*> listed[2];
    QHash<QString, std::vector<const CSelectable*>> heldBy[2];
    std::vector<QString> unheld;
    int keptReadsEpoch = -1, keptReadersEpoch = -1;
    // The uniques the findings since the last update set or took out; lost when one found the
    // whole floor again.
    std::vector<QString> roomKeys;
    bool roomKeysLost = true;
    std::unordered_set<const CSelectable*> forced;  // marked changed since
    bool visitingKept = false;  // this update looks only at the surfaces of surfacesToVisit
    // The lists surfacesToVisit found as noted, with their stamps then.
    const fw::Array* visitedLists[2] = {nullptr, nullptr};
    quint64 visitedStamps[2] = {0, 0};
    std::vector<QString> newRoomsAsked;
    State& nextOf(const CSelectable* surface) { return seenNow(surface).next; }
};

// The memo the update under way works with: surfaces are looked up one by one.
struct {
    const Floor* floor = nullptr;
    FloorMemo* memo = nullptr;
} currentMemo;

std::unordered_map<const Floor*, FloorMemo>& memoTable()
{
    static std::unordered_map<const Floor*, FloorMemo> table;
    return table;
}

FloorMemo& memoOf(Floor* floor)
{
    // Asked several times a surface: the memo of the finding under way is taken without locking
    // the floor's weak reference (a mutex and a retain each time). A floor lives through its own
    // update; after a finding that no update followed, what a call for a floor made since at the
    // same address writes is dropped by its first finding, which takes the way below.
    if (floor && currentMemo.floor == floor)
        return *currentMemo.memo;
    currentMemo = {};
    auto& table = memoTable();
    // A floor that died leaves its entry (and the rooms it holds) until a sweep.
    static size_t lookUps = 0;
    sweepDeadFloors(table, floor, lookUps);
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

// Fills the part's words and uniques; answers the count of wall ends in the part (twice its walls).
size_t describePart(const std::vector<IRoomNode*>& nodes, const QSet<const IRoomWall*>& floorWalls, MemoPart& part)
{
    size_t ends = 0;
    uint64_t shape = nodes.size();
    for (IRoomNode* n : nodes) {
        shape = roomMemoMix(shape, uint64_t(reinterpret_cast<uintptr_t>(n)));
        const fw::Point p = n->origin();
        const size_t count = n->roomWallCount();
        // Pushed one by one: an insert of a list costs several times its few words.
        for (uint64_t word : {uint64_t(reinterpret_cast<uintptr_t>(n)), roomMemoBits(p.x), roomMemoBits(p.y), uint64_t(count)})
            part.words.push_back(word);
        part.uniques.push_back(n->unique());
        ends += count;
        for (size_t i = 0; i < count; ++i) {
            IRoomWall* w = n->roomWallAt(i);
            if (!w) {
                part.words.push_back(0);
                continue;
            }
            const uint64_t kinds = (w->isVirtualWall() ? 1 : 0) | (w->isCursorWall() ? 2 : 0) | (floorWalls.contains(w) ? 4 : 0);
            for (uint64_t word : {uint64_t(reinterpret_cast<uintptr_t>(w)), uint64_t(reinterpret_cast<uintptr_t>(w->roomOriginNode())),
                                  uint64_t(reinterpret_cast<uintptr_t>(w->roomDestinationNode())), roomMemoBits(double(w->angle())), kinds})
                part.words.push_back(word);
            shape = roomMemoMix(roomMemoMix(shape, uint64_t(reinterpret_cast<uintptr_t>(w))), kinds);
            part.uniques.push_back(w->unique());
        }
    }
    part.shape = shape;
    return ends;
}

struct MovedNode {
    IRoomNode* node;
    fw::Point before;
    bool positionMoved;  // not only the angle of a wall to a moved node
};

fw::Point roomMemoPoint(uint64_t x, uint64_t y)
{
    double px, py;
    std::memcpy(&px, &x, sizeof px);
    std::memcpy(&py, &y, sizeof py);
    return fw::Point(px, py);
}

// Whether the part is the one remembered with only positions and angles changed; the nodes whose
// position or a wall's angle changed, with their positions then.
bool movedOnly(const MemoPart& was, const MemoPart& now, const std::vector<IRoomNode*>& nodes, std::vector<MovedNode>& moved)
{
    if (was.words.size() != now.words.size() || was.uniques != now.uniques)
        return false;
    const std::vector<uint64_t>& a = was.words;
    const std::vector<uint64_t>& b = now.words;
    size_t at = 0;
    for (IRoomNode* n : nodes) {
        // The node, its position and wall count; then each wall as 0 or five words, the fourth its angle.
        if (a[at] != b[at] || a[at + 3] != b[at + 3])
            return false;
        const bool positionMoved = a[at + 1] != b[at + 1] || a[at + 2] != b[at + 2];
        bool changed = positionMoved;
        const fw::Point before = roomMemoPoint(a[at + 1], a[at + 2]);
        const size_t count = size_t(b[at + 3]);
        at += 4;
        for (size_t i = 0; i < count; ++i) {
            if (b[at] == 0) {
                if (a[at] != 0)
                    return false;
                ++at;
                continue;
            }
            if (a[at] != b[at] || a[at + 1] != b[at + 1] || a[at + 2] != b[at + 2] || a[at + 4] != b[at + 4])
                return false;
            changed = changed || a[at + 3] != b[at + 3];
            at += 5;
        }
        if (changed)
            moved.push_back({n, before, positionMoved});
    }
    return true;
}

// Whether the cleaning may take out other walls than before: a wall goes when a chain of other
// walls through nodes exactly on it joins its ends, so a node that moved counts only where it can
// be in or at the end of such a chain, then or now: two of its walls to one node, a neighbour on
// the way to another, or neighbours on opposite sides along one line that holds a wall spanning
// the node (looked for along that line). The tests are wide of the exact one on purpose.
bool mayCoverOtherwise(const std::vector<MovedNode>& moved)
{
    for (bool then : {true, false}) {
        auto at = [&](IRoomNode* n) {
            if (then)
                for (const MovedNode& m : moved)
                    if (m.node == n)
                        return m.before;
            return n->origin();
        };
        auto onLine = [](fw::Point p, fw::Point q, fw::Point x) {
            const double dx = q.x - p.x, dy = q.y - p.y, cx = x.x - p.x, cy = x.y - p.y;
            const double scale = std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(q.x), std::fabs(q.y), std::fabs(x.x), std::fabs(x.y), 1.0});
            return !(std::fabs(dx * cy - dy * cx) > 1e-9 * scale * scale);
        };
        std::vector<IRoomNode*> around, line, next;
        for (const MovedNode& m : moved) {
            if (!m.positionMoved)
                continue;
            const fw::Point c = at(m.node);
            around.clear();
            for (size_t i = 0; i < m.node->roomWallCount(); ++i) {
                IRoomWall* w = m.node->roomWallAt(i);
                IRoomNode* other = w ? w->roomCounterPart(m.node) : nullptr;
                if (!other)
                    return true;
                around.push_back(other);
            }
            if (around.size() > 64)
                return true;
            for (size_t i = 0; i < around.size(); ++i)
                for (size_t j = i + 1; j < around.size(); ++j) {
                    if (around[i] == around[j])
                        return true;
                    const fw::Point p = at(around[i]), q = at(around[j]);
                    if (!onLine(p, q, c))
                        continue;
                    const double dx = q.x - c.x, dy = q.y - c.y, px = p.x - c.x, py = p.y - c.y;
                    const double dot = dx * px + dy * py;
                    const double eps = 1e-6 * (dx * dx + dy * dy + px * px + py * py) + 1e-12;
                    if (dot >= -eps)
                        return true;  // one neighbour on the way to the other (or on the node)
                    // Opposite sides: a wall along this line over the node would be covered by a chain through it.
                    line.assign(1, m.node);
                    std::unordered_map<IRoomNode*, double> along{{m.node, 0.0}};
                    for (size_t k = 0; k < line.size(); ++k) {
                        if (line.size() > 100000)
                            return true;
                        IRoomNode* x = line[k];
                        for (size_t e = 0; e < x->roomWallCount(); ++e) {
                            IRoomWall* w = x->roomWallAt(e);
                            IRoomNode* y = w ? w->roomCounterPart(x) : nullptr;
                            if (!y)
                                return true;
                            const fw::Point py2 = at(y);
                            if (along.count(y) || !onLine(p, q, py2))
                                continue;
                            along.emplace(y, (py2.x - c.x) * dx + (py2.y - c.y) * dy);
                            line.push_back(y);
                        }
                    }
                    const double span = 1e-6 * (dx * dx + dy * dy) + 1e-12;
                    for (IRoomNode* x : line) {
                        if (x == m.node)
                            continue;
                        for (size_t e = 0; e < x->roomWallCount(); ++e) {
                            IRoomNode* y = x->roomWallAt(e)->roomCounterPart(x);
                            const auto ty = along.find(y);
                            if (y == m.node || ty == along.end())
                                continue;
                            const double tx = along.at(x);
                            if (std::min(tx, ty->second) <= span && std::max(tx, ty->second) >= -span)
                                return true;
                        }
                    }
                }
        }
    }
    return false;
}

RoomDictionary roomsOfPart(const std::vector<IRoomNode*>& part, const std::vector<IRoomWall*>& walls, RoomReuse& reuse, RoomFacade::PartTrace& trace)
{
    std::vector<RoomFacade::PartTrace> traces;
    RoomDictionary rooms = RoomFacade::roomsForNodes(part, walls, reuse, traces);
    trace = traces.size() == 1 ? std::move(traces.front()) : RoomFacade::PartTrace();
    return rooms;
}

void placeRooms(const RoomDictionary& rooms, const std::unordered_map<const IRoomNode*, size_t>& partOfNode,
                std::vector<MemoPart>& parts, RoomDictionary MemoPart::*into)
{
    for (const auto& [key, room] : rooms)
        if (!room->nodes().empty())
            if (const auto at = partOfNode.find(room->nodes().front().get()); at != partOfNode.end())
                (parts[at->second].*into)[key] = room;
}

enum class PartNow { Same, Moved, Differs };

// Whether the remembered part reads now what it read then, reading its nodes and walls in the
// order describePart does, without noting anything; Moved when only positions and angles
// differ, with the nodes whose position or a wall's angle changed (positions then) and where
// their words begin. The floor's lists must be those the words were noted with. The nodes are
// read in the split's order, so each one past a part's first (a listed node) was reached through
// a wall of an earlier one that compared equal: every node read is one the floor still reaches.
// Compares one node's reads, from its words at `at` and its uniques at `u` (both moved past it);
// false when they differ otherwise than by the position and wall angles (noted in `moved`).
bool compareNode(const MemoPart& was, IRoomNode* n, size_t& at, size_t& u, std::vector<MovedNode>& moved, std::vector<size_t>& movedAt)
{
    const std::vector<uint64_t>& a = was.words;
    const size_t count = n->roomWallCount();
    if (at + 4 > a.size() || a[at] != uint64_t(reinterpret_cast<uintptr_t>(n)) || a[at + 3] != uint64_t(count) || u >= was.uniques.size() ||
        n->unique() != was.uniques[u])
        return false;
    const fw::Point p = n->origin();
    const bool positionMoved = a[at + 1] != roomMemoBits(p.x) || a[at + 2] != roomMemoBits(p.y);
    bool changed = positionMoved;
    const size_t start = at;
    at += 4;
    ++u;
    for (size_t i = 0; i < count; ++i) {
        IRoomWall* w = n->roomWallAt(i);
        if (!w) {
            if (at >= a.size() || a[at] != 0)
                return false;
            ++at;
            continue;
        }
        // Whether the floor lists the wall is as then: the lists are.
        const uint64_t kinds = (w->isVirtualWall() ? 1 : 0) | (w->isCursorWall() ? 2 : 0);
        if (at + 5 > a.size() || a[at] != uint64_t(reinterpret_cast<uintptr_t>(w)) ||
            a[at + 1] != uint64_t(reinterpret_cast<uintptr_t>(w->roomOriginNode())) ||
            a[at + 2] != uint64_t(reinterpret_cast<uintptr_t>(w->roomDestinationNode())) || (a[at + 4] & 3) != kinds ||
            u >= was.uniques.size() || w->unique() != was.uniques[u])
            return false;
        changed = changed || a[at + 3] != roomMemoBits(double(w->angle()));
        at += 5;
        ++u;
    }
    if (changed) {
        moved.push_back({n, roomMemoPoint(a[start + 1], a[start + 2]), positionMoved});
        movedAt.push_back(start);
    }
    return true;
}

// Whether the remembered part reads now what it read then, reading its nodes and walls in the
// order describePart does, without noting anything; Moved when only positions and angles
// differ, with the nodes whose position or a wall's angle changed (positions then) and where
// their words begin. The floor's lists must be those the words were noted with. The nodes are
// read in the split's order, so each one past a part's first (a listed node) was reached through
// a wall of an earlier one that compared equal: every node read is one the floor still reaches.
PartNow comparePart(const MemoPart& was, std::vector<MovedNode>& moved, std::vector<size_t>& movedAt)
{
    size_t at = 0, u = 0;
    for (IRoomNode* n : was.nodes)
        if (!compareNode(was, n, at, u, moved, movedAt))
            return PartNow::Differs;
    if (at != was.words.size() || u != was.uniques.size())
        return PartNow::Differs;
    return moved.empty() ? PartNow::Same : PartNow::Moved;
}

// Files where each remembered node's words begin and which nodes read each wall; false (nothing
// to go by) when a node is remembered twice.
bool indexWords(FloorMemo& memo)
{
    memo.wordsOfNode.clear();
    memo.readersOfWall.clear();
    memo.wordsOfNode.reserve(memo.nodes.size());
    memo.readersOfWall.reserve(memo.nodes.size() * 2);
    for (size_t i = 0; i < memo.parts.size(); ++i) {
        const MemoPart& part = memo.parts[i];
        size_t at = 0, u = 0;
        for (IRoomNode* n : part.nodes) {
            if (at + 4 > part.words.size() || !memo.wordsOfNode.try_emplace(n, FloorMemo::NodeWords{uint32_t(i), at, u, false}).second)
                return false;
            const size_t count = size_t(part.words[at + 3]);
            at += 4;
            ++u;
            for (size_t k = 0; k < count && at < part.words.size(); ++k) {
                if (part.words[at] == 0) {
                    ++at;
                    continue;
                }
                memo.readersOfWall.emplace(reinterpret_cast<const IRoomWall*>(uintptr_t(part.words[at])), n);
                at += 5;
                ++u;
            }
        }
    }
    for (IRoomNode* n : memo.nodes)
        if (const auto it = memo.wordsOfNode.find(n); it != memo.wordsOfNode.end())
            it->second.listed = true;
    memo.wordsIndexed = true;
    return true;
}

// Notes the position and wall angles of a node that comparePart found moved.
void noteMoved(MemoPart& part, IRoomNode* n, size_t at)
{
    const fw::Point p = n->origin();
    part.words[at + 1] = roomMemoBits(p.x);
    part.words[at + 2] = roomMemoBits(p.y);
    at += 4;
    for (size_t i = 0; i < n->roomWallCount(); ++i)
        if (IRoomWall* w = n->roomWallAt(i)) {
            part.words[at + 3] = roomMemoBits(double(w->angle()));
            at += 5;
        } else {
            ++at;
        }
}

// The dictionary to patch: a copy while a caller still holds the one handed out.
RoomDictionary& ownRooms(std::shared_ptr<RoomDictionary>& rooms)
{
    if (!rooms)
        rooms = std::make_shared<RoomDictionary>();
    else if (rooms.use_count() > 1)
        rooms = std::make_shared<RoomDictionary>(*rooms);
    return *rooms;
}

// Sets or takes out the part's changed rooms in the whole floor's, noting the rooms that left.
void patchRooms(RoomDictionary& whole, const std::vector<std::pair<QString, fw::Ref<Room>>>& changes, std::vector<fw::Ref<Room>>& gone)
{
    for (const auto& [key, room] : changes) {
        const auto it = whole.find(key);
        if (it != whole.end() && it->second.get() != room.get())
            gone.push_back(it->second);
        if (room)
            it != whole.end() ? void(it->second = room) : void(whole.emplace(key, room));
        else if (it != whole.end())
            whole.erase(it);
    }
}

// The part's rooms replaced by those of a search of it, in the part and the whole floor's.
void replaceRooms(RoomDictionary& part, RoomDictionary&& now, RoomDictionary& whole, std::vector<fw::Ref<Room>>& gone)
{
    for (const auto& [key, room] : part) {
        gone.push_back(room);
        whole.erase(key);
    }
    for (const auto& [key, room] : now)
        whole.insert_or_assign(key, room);
    part = std::move(now);
}

// A reuse table that kept rooms a finding did not touch grows with rooms it made and dropped
// (rooms that failed their check): past twice the rooms it is swept, carrying every room kept.
void settleReuse(RoomReuse& reuse, const std::vector<fw::Ref<Room>>& gone, const RoomDictionary& rooms)
{
    for (const fw::Ref<Room>& room : gone)
        reuse.drop(room.get());
    if (reuse.size() <= 2 * rooms.size() + 64) {
        reuse.advanceKeeping();
        return;
    }
    for (const auto& [key, room] : rooms)
        reuse.carry(room.get());
    reuse.advance();
}

// The finding over the floor's lists that the memo's parts were split from: each part compared
// in place, the unchanged ones kept, those whose nodes only moved walked again or searched, the
// whole floor's dictionaries patched for those. False, with nothing changed, where the general
// finding has to run: another part changed otherwise, or more than four parts changed. With the
// owners noted as written since the last finding, only the nodes reading one of them are compared.
bool findAgainInPlace(FloorMemo& memo, const std::vector<IRoomNode*>& nodes, const std::vector<IRoomWall*>& allWalls,
                      const std::vector<IRoomWall*>& realWalls, const std::vector<const void*>* written)
{
    if (!memo.splitKept || memo.parts.empty() || !memo.allRooms || nodes != memo.nodes || allWalls != memo.allWalls ||
        realWalls != memo.realWalls)
        return false;
    const bool virtualWalls = realWalls.size() != allWalls.size();
    struct Change {
        size_t part;
        std::vector<MovedNode> moves;
        std::vector<size_t> at;
    };
    std::vector<Change> changes;
    std::vector<MovedNode> moves;
    std::vector<size_t> at;
    if (written && !memo.wordsIndexed && !indexWords(memo))
        written = nullptr;
    std::vector<std::pair<const FloorMemo::NodeWords*, IRoomNode*>> reading;
    bool unlisted = false;
    if (written) {
        // A written node reads itself, and the nodes listing its walls read their angles; a
        // written wall is read by the nodes listing it. Any other change of what a node reads
        // notes the node (its walls, its unique) or one of its walls (ends, kind, unique, angle).
        auto add = [&](IRoomNode* n) {
            if (const auto it = memo.wordsOfNode.find(n); it != memo.wordsOfNode.end()) {
                unlisted = unlisted || !it->second.listed;
                reading.emplace_back(&it->second, n);
            }
        };
        auto addReadersOf = [&](const IRoomWall* w) {
            const auto [first, last] = memo.readersOfWall.equal_range(w);
            for (auto it = first; it != last; ++it)
                add(it->second);
        };
        for (const void* key : *written) {
            if (const auto it = memo.wordsOfNode.find(static_cast<const IRoomNode*>(key)); it != memo.wordsOfNode.end()) {
                const FloorMemo::NodeWords& w = it->second;
                unlisted = unlisted || !w.listed;
                reading.emplace_back(&w, const_cast<IRoomNode*>(it->first));
                const std::vector<uint64_t>& words = memo.parts[w.part].words;
                size_t k = w.word + 4;
                for (size_t i = 0; i < size_t(words[w.word + 3]) && k < words.size(); ++i) {
                    if (words[k] == 0) {
                        ++k;
                        continue;
                    }
                    addReadersOf(reinterpret_cast<const IRoomWall*>(uintptr_t(words[k])));
                    k += 5;
                }
            }
            addReadersOf(static_cast<const IRoomWall*>(key));
        }
        // A node only a wall reaches may be gone with it: the parts are then read in order.
        if (unlisted)
            written = nullptr;
    }
    if (written) {
        std::sort(reading.begin(), reading.end(), [](const auto& a, const auto& b) {
            return a.first->part != b.first->part ? a.first->part < b.first->part : a.first->word < b.first->word;
        });
        reading.erase(std::unique(reading.begin(), reading.end()), reading.end());
        memo.compared = reading.size();
        for (size_t r = 0; r < reading.size();) {
            const size_t i = reading[r].first->part;
            moves.clear();
            at.clear();
            for (; r < reading.size() && reading[r].first->part == i; ++r) {
                size_t word = reading[r].first->word, unique = reading[r].first->unique;
                if (!compareNode(memo.parts[i], reading[r].second, word, unique, moves, at))
                    return false;
            }
            if (!moves.empty()) {
                if (changes.size() == 4)
                    return false;
                changes.push_back({i, moves, at});
            }
        }
    } else {
        memo.compared = 0;
        for (size_t i = 0; i < memo.parts.size(); ++i) {
            moves.clear();
            at.clear();
            memo.compared += memo.parts[i].nodes.size();
            const PartNow now = comparePart(memo.parts[i], moves, at);
            if (now == PartNow::Differs || (now == PartNow::Moved && changes.size() == 4))
                return false;
            if (now == PartNow::Moved)
                changes.push_back({i, moves, at});
        }
    }

    memo.local = 0;
    std::vector<fw::Ref<Room>> allGone, realGone;
    std::vector<std::pair<QString, fw::Ref<Room>>> allChanged, realChanged;
    for (Change& change : changes) {
        MemoPart& part = memo.parts[change.part];
        for (size_t k = 0; k < change.moves.size(); ++k)
            noteMoved(part, change.moves[k].node, change.at[k]);
        std::vector<IRoomNode*> moved;
        for (const MovedNode& m : change.moves)
            moved.push_back(m.node);
        std::vector<std::vector<IRoomNode*>> allTouched, realTouched;
        const bool rewalked = part.allTrace.search && (!virtualWalls || part.realTrace.search) && !mayCoverOtherwise(change.moves) &&
                              RoomFacade::rewalkPart(part.allTrace, moved, allTouched) &&
                              (!virtualWalls || RoomFacade::rewalkPart(part.realTrace, moved, realTouched));
        if (rewalked) {
            allChanged.clear();
            RoomFacade::roomsAfterRewalk(part.allTrace, allTouched, memo.allReuse, part.allRooms, &allChanged);
            patchRooms(ownRooms(memo.allRooms), allChanged, allGone);
            for (const auto& [key, room] : allChanged)
                memo.roomKeys.push_back(key);
            if (virtualWalls) {
                realChanged.clear();
                RoomFacade::roomsAfterRewalk(part.realTrace, realTouched, memo.realReuse, part.realRooms, &realChanged);
                patchRooms(ownRooms(memo.realRooms), realChanged, realGone);
            }
            ++memo.local;
        } else {
            for (const auto& [key, room] : part.allRooms)
                memo.roomKeys.push_back(key);
            replaceRooms(part.allRooms, roomsOfPart(part.nodes, allWalls, memo.allReuse, part.allTrace), ownRooms(memo.allRooms), allGone);
            for (const auto& [key, room] : part.allRooms)
                memo.roomKeys.push_back(key);
            if (virtualWalls)
                replaceRooms(part.realRooms, roomsOfPart(part.nodes, realWalls, memo.realReuse, part.realTrace), ownRooms(memo.realRooms),
                             realGone);
        }
    }
    settleReuse(memo.allReuse, allGone, *memo.allRooms);
    settleReuse(memo.realReuse, realGone, *memo.realRooms);
    memo.found = int(changes.size());
    memo.kept = int(memo.parts.size() - changes.size());
    return true;
}
}  // namespace

RoomUpdaterMemo::Found RoomUpdaterMemo::findRooms(Floor* floor, const std::vector<IRoomNode*>& nodes,
                                                  const std::vector<IRoomWall*>& allWalls, const std::vector<IRoomWall*>& realWalls,
                                                  bool writesNoted)
{
    const bool virtualWalls = realWalls.size() != allWalls.size();
    currentMemo = {};
    FloorMemo& memo = memoOf(floor);
    if (memo.readsOf.size() > 2 * (allWalls.size() + nodes.size()) + 64) {
        memo.readsOf.clear();
        ++memo.readsEpoch;
    }
    if (memo.readersOf.size() > 4 * (allWalls.size() + nodes.size()) + 64) {
        memo.readersOf.clear();
        ++memo.readersEpoch;
    }
    memo.readsOf.reserve(allWalls.size() + nodes.size());
    currentMemo = {floor, &memo};
    // The surfaces' pass asks the rooms whose uniques changed: past a few thousand it looks at all.
    if (memo.roomKeys.size() > 4096)
        memo.roomKeysLost = true;
    // Read before anything of the floor is: what is written from here on is read by the next finding.
    const uint64_t notesEnd = fw::Dictionary::notesEnd();
    std::vector<const void*> written;
    const bool byNotes = writesNoted && memo.findNotesFrom != UINT64_MAX && fw::Dictionary::notesSince(memo.findNotesFrom, written);
    memo.findNotesFrom = writesNoted ? notesEnd : UINT64_MAX;
    if (findAgainInPlace(memo, nodes, allWalls, realWalls, byNotes ? &written : nullptr))
        return {memo.allRooms, memo.realRooms};
    memo.roomKeysLost = true;
    memo.compared = 0;
    memo.wordsIndexed = false;

    Found result;
    RoomDictionary allRooms, realRooms;
    const QSet<const IRoomWall*> floorWalls(allWalls.begin(), allWalls.end());
    auto split = fw::make<SplitGraphAlg>();
    const std::vector<std::vector<IRoomNode*>>& graphs = split->connectedGraphsFromNodes(nodes);

    std::vector<MemoPart> parts(graphs.size());
    std::vector<bool> kept(graphs.size(), false), keepable(graphs.size(), false);
    // A part whose nodes only moved, found again from its last finding's walks.
    std::vector<MemoPart*> movedFrom(graphs.size(), nullptr);
    std::vector<std::vector<MovedNode>> moves(graphs.size());
    std::unordered_map<const IRoomNode*, size_t> partOfNode;
    partOfNode.reserve(nodes.size());
    // Rooms of two parts can share a unique only when node uniques repeat (a broken plan): then
    // the whole floor is searched as one, as the finding merges such rooms across parts.
    QSet<QString> nodeUniques;
    nodeUniques.reserve(qsizetype(nodes.size()));
    bool repeatedUniques = false;
    size_t missing = 0;
    for (size_t i = 0; i < graphs.size(); ++i) {
        parts[i].nodes = graphs[i];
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
            const auto [first, last] = memo.partsByShape.equal_range(parts[i].shape);
            for (auto it = first; it != last; ++it) {
                MemoPart& was = memo.parts[it->second];
                if ((keepable[i] || (was.allWalls == allWalls.size() && was.realWalls == realWalls.size())) &&
                    was.words == parts[i].words && was.uniques == parts[i].uniques) {
                    parts[i].allRooms = was.allRooms;
                    parts[i].realRooms = was.realRooms;
                    // The walks noted ran with the floor's wall counts of then as their bound.
                    if (was.allWalls == allWalls.size() && was.realWalls == realWalls.size()) {
                        parts[i].allTrace = was.allTrace;
                        parts[i].realTrace = was.realTrace;
                    }
                    kept[i] = true;
                    break;
                }
            }
        }
        if (!kept[i]) {
            const auto [first, last] = memo.partsByShape.equal_range(parts[i].shape);
            for (auto it = first; it != last && !movedFrom[i]; ++it) {
                MemoPart& was = memo.parts[it->second];
                moves[i].clear();
                if (was.allTrace.search && (!virtualWalls || was.realTrace.search) && was.allWalls == allWalls.size() &&
                    was.realWalls == realWalls.size() && movedOnly(was, parts[i], graphs[i], moves[i]) && !moves[i].empty() &&
                    !mayCoverOtherwise(moves[i]))
                    movedFrom[i] = &was;
            }
        }
        missing += kept[i] ? 0 : 1;
    }

    // Parts found with repeated uniques hold no rooms of their own: they are not remembered, and
    // the next update searches the whole floor.
    const bool whole = repeatedUniques || !memo.splitKept || memo.parts.empty() || missing > 4;
    memo.local = 0;
    if (whole) {
        // Each part's finding is noted for the next update.
        std::vector<RoomFacade::PartTrace> allTraces, realTraces;
        allRooms = RoomFacade::roomsForNodes(nodes, allWalls, memo.allReuse, allTraces);
        if (virtualWalls)
            realRooms = RoomFacade::roomsForNodes(nodes, realWalls, memo.realReuse, realTraces);
        for (size_t i = 0; i < parts.size() && allTraces.size() == parts.size(); ++i) {
            parts[i].allTrace = std::move(allTraces[i]);
            if (realTraces.size() == parts.size())
                parts[i].realTrace = std::move(realTraces[i]);
        }
        if (!repeatedUniques) {
            for (MemoPart& p : parts)
                p.allRooms.clear(), p.realRooms.clear();
            placeRooms(allRooms, partOfNode, parts, &MemoPart::allRooms);
            placeRooms(realRooms, partOfNode, parts, &MemoPart::realRooms);
        }
    } else {
        for (size_t i = 0; i < parts.size(); ++i) {
            bool rewalked = false;
            if (MemoPart* was = movedFrom[i]) {
                std::vector<IRoomNode*> moved;
                for (const MovedNode& m : moves[i])
                    moved.push_back(m.node);
                parts[i].allTrace = std::move(was->allTrace);
                parts[i].realTrace = std::move(was->realTrace);
                std::vector<std::vector<IRoomNode*>> allTouched, realTouched;
                rewalked = RoomFacade::rewalkPart(parts[i].allTrace, moved, allTouched) &&
                           (!virtualWalls || RoomFacade::rewalkPart(parts[i].realTrace, moved, realTouched));
                if (rewalked) {
                    parts[i].allRooms = std::move(was->allRooms);
                    RoomFacade::roomsAfterRewalk(parts[i].allTrace, allTouched, memo.allReuse, parts[i].allRooms);
                    if (virtualWalls) {
                        parts[i].realRooms = std::move(was->realRooms);
                        RoomFacade::roomsAfterRewalk(parts[i].realTrace, realTouched, memo.realReuse, parts[i].realRooms);
                    }
                    for (const auto& [key, room] : parts[i].allRooms)
                        memo.allReuse.carry(room.get());
                    for (const auto& [key, room] : parts[i].realRooms)
                        memo.realReuse.carry(room.get());
                    ++memo.local;
                }
            }
            if (!kept[i] && !rewalked) {
                parts[i].allRooms = roomsOfPart(graphs[i], allWalls, memo.allReuse, parts[i].allTrace);
                if (virtualWalls)
                    parts[i].realRooms = roomsOfPart(graphs[i], realWalls, memo.realReuse, parts[i].realTrace);
            } else if (kept[i]) {
                for (const auto& [key, room] : parts[i].allRooms)
                    memo.allReuse.carry(room.get());
                for (const auto& [key, room] : parts[i].realRooms)
                    memo.realReuse.carry(room.get());
            }
            for (const auto& [key, room] : parts[i].allRooms)
                allRooms.emplace_hint(allRooms.end(), key, room);
            for (const auto& [key, room] : parts[i].realRooms)
                realRooms.emplace_hint(realRooms.end(), key, room);
        }
    }

    memo.allReuse.advance();
    memo.realReuse.advance();
    memo.parts.clear();
    memo.partsByShape.clear();
    memo.found = int(whole ? parts.size() : missing);
    memo.kept = int(whole ? 0 : parts.size() - missing);
    memo.splitKept = !repeatedUniques;
    if (!repeatedUniques) {
        memo.parts = std::move(parts);
        for (size_t i = 0; i < memo.parts.size(); ++i)
            memo.partsByShape.emplace(memo.parts[i].shape, i);
    }
    memo.nodes = nodes;
    memo.allWalls = allWalls;
    memo.realWalls = realWalls;
    memo.allRooms = std::make_shared<RoomDictionary>(std::move(allRooms));
    memo.realRooms = std::make_shared<RoomDictionary>(std::move(realRooms));
    return {memo.allRooms, memo.realRooms};
}

namespace {
// A floor's nodes and walls are of exactly these classes: told by class, the cast that every
// update makes for each of them is a pointer adjustment; anything else takes the general cast.
template <class T, class I>
T* roomMemoAs(I* item)
{
    if (!item)
        return nullptr;
    if (typeid(*item) == typeid(T))
        return static_cast<T*>(item);
    return dynamic_cast<T*>(item);
}

// What a corner at the node reads: its position, heights and every wall that meets there (how
// they group, where they run).
uint64_t roomMemoNodeReads(IRoomNode* n, FloorMemo::Reads& reads)
{
    reads.dependsOn.assign(1, n);
    const fw::Point p = n->origin();
    uint64_t h = roomMemoMix(roomMemoMix(roomMemoMix(0, uint64_t(reinterpret_cast<uintptr_t>(n))), roomMemoBits(p.x)), roomMemoBits(p.y));
    if (auto* node = roomMemoAs<Node>(n))
        h = roomMemoMix(roomMemoMix(h, roomMemoBits(double(node->height()))), roomMemoBits(double(node->offsetToFloor())));
    const size_t count = n->roomWallCount();
    h = roomMemoMix(h, count);
    for (size_t i = 0; i < count; ++i)
        if (IRoomWall* w = n->roomWallAt(i)) {
            reads.dependsOn.push_back(w);
            h = roomMemoMix(roomMemoMix(h, uint64_t(reinterpret_cast<uintptr_t>(w))), roomMemoBits(double(w->angle())));
            h = roomMemoMix(h, w->isVirtualWall() ? 1 : 0);
        }
    return h;
}

// What a room's surface reads of one of its walls: its unique, side lines and angle (worked out
// again only when their caches' state moved since the reads noted) and its central line.
uint64_t roomMemoWallReads(Wall* w, FloorMemo::Reads& reads)
{
    reads.dependsOn.assign(1, static_cast<const IRoomWall*>(w));
    for (Node* end : {w->originNode(), w->destinationNode()})
        if (end)
            reads.dependsOn.push_back(static_cast<const IRoomNode*>(end));
    const uint64_t state = w->faceLinesState();
    if (state == 0 || state != reads.wallState) {
        uint64_t h = roomMemoMix(roomMemoMix(0, uint64_t(reinterpret_cast<uintptr_t>(w))), uint64_t(qHash(w->unique())));
        for (const MLine& l : {w->leftLine(), w->rightLine()})
            for (double v : {l.start.x, l.start.y, l.end.x, l.end.y})
                h = roomMemoMix(h, roomMemoBits(v));
        reads.wallFaces = roomMemoMix(h, roomMemoBits(double(w->angle())));
        // Read after the reads filled the caches: 0 when one stayed empty.
        reads.wallState = w->faceLinesState();
    }
    uint64_t h = reads.wallFaces;
    const MLine c = w->centralLine();
    for (double v : {c.start.x, c.start.y, c.end.x, c.end.y})
        h = roomMemoMix(h, roomMemoBits(v));
    return h;
}

// The surfaces whose reads depend on a node or wall noted as written since the last update took
// them; all of them without notes of then (the first update, notes dropped since). Taken again
// when writes were noted during the update, so that what is read later in it is read as it is.
void takeVisits(FloorMemo& memo)
{
    const bool fresh = memo.visitAt != memo.updates;
    if (fresh) {
        memo.visitAt = memo.updates;
        memo.visit.swap(memo.visitNext);
        memo.visitNext.clear();
        memo.visitAll = false;
    }
    if (memo.visitAll)
        return;
    const uint64_t end = fw::Dictionary::notesEnd();
    if (!fresh && end == memo.notesFrom)
        return;
    std::vector<const void*> written;
    memo.visitAll = memo.notesFrom == UINT64_MAX || !fw::Dictionary::notesSince(memo.notesFrom, written);
    // Notes lost within the update may have been of surfaces checked before: the next visits all.
    memo.notesFrom = memo.visitAll && !fresh ? UINT64_MAX : end;
    if (memo.visitAll)
        return;
    for (const void* key : written)
        if (const auto it = memo.readersOf.find(key); it != memo.readersOf.end())
            for (const CSelectable* surface : it->second) {
                memo.visit.insert(surface);
                // An update that looks only at the surfaces it took at its start leaves the others
                // named now to the next.
                if (const auto seen = memo.surfaces.find(surface);
                    !fresh && (memo.visitingKept || (seen != memo.surfaces.end() && seen->second.readAt == memo.updates)))
                    memo.visitNext.insert(surface);
            }
}
}  // namespace

RoomUpdaterMemo::SurfaceState RoomUpdaterMemo::surfaceChanged(Floor* floor, CSelectable* surface)
{
    FloorMemo& memo = memoOf(floor);
    takeVisits(memo);
    FloorMemo::Seen& seen = memo.seenNow(surface);
    Room* room = surface->room();
    // Nothing it reads was noted as written since the last update looked at all of it: the same.
    if (!memo.visitAll && seen.inLast && seen.last.hashed && seen.readAt == memo.updates - 1 && seen.room == room &&
        seen.readsEpoch == memo.readsEpoch && seen.readersEpoch == memo.readersEpoch &&
        (room ? room->nodeCount() : 0) == seen.roomNodes && !memo.visit.count(surface)) {
        seen.readAt = memo.updates;
        seen.next.hash = seen.last.hash;
        seen.next.hashed = true;
        if (!seen.next.bounds)
            seen.next.bounds = seen.last.bounds;
        SurfaceState state;
        state.changed = false;
        state.before = seen.last.bounds;
        return state;
    }
    // What the corners read: the room, its nodes (positions, heights, the walls meeting there) and
    // the side lines of its walls. A node or wall is read for every surface it bounds (four or
    // more): its part is worked out once per update. A surface that reads the same entries as at
    // the last update, none of them changed since, has the hash of then.
    const bool hashedLast = seen.inLast && seen.last.hashed && seen.readAt == memo.updates - 1;
    bool same = hashedLast && seen.room == room && seen.readsEpoch == memo.readsEpoch;
    if (seen.readAt != memo.updates) {
        seen.room = room;
        seen.readAt = memo.updates;
        seen.readsEpoch = memo.readsEpoch;
    }
    size_t at = 0;
    bool changed = false;
    auto read = [&](const void* key, auto&& work) {
        FloorMemo::Reads* reads;
        if (same && at < seen.keys.size() && seen.keys[at] == key) {
            reads = seen.reads[at];
        } else {
            same = false;
            reads = &memo.readsOf[key];
            seen.keys.resize(at);
            seen.reads.resize(at);
            seen.keys.push_back(key);
            seen.reads.push_back(reads);
        }
        ++at;
        if (reads->at != memo.updates) {
            const uint64_t h = work(*reads);
            if (reads->at != memo.updates - 1 || reads->hash != h)
                reads->changedAt = memo.updates;
            reads->hash = h;
            reads->at = memo.updates;
        }
        changed = changed || reads->changedAt == memo.updates;
    };
    if (room) {
        for (const RoomNodeRef& n : room->nodes())
            read(n.get(), [&](FloorMemo::Reads& reads) { return roomMemoNodeReads(n.get(), reads); });
        for (const RoomWallRef& rw : room->walls())
            read(rw.get(), [&](FloorMemo::Reads& reads) {
                auto* w = roomMemoAs<Wall>(rw.get());
                if (!w)
                    reads.dependsOn.assign(1, rw.get());
                return w ? roomMemoWallReads(w, reads) : uint64_t(1);
            });
    }
    // Filed under whatever its reads depend on now, and under its room (whose nodes and unique
    // may change without a node or wall written), so that a note of any of them visits it.
    auto file = [&](const void* key) {
        std::vector<const CSelectable*>& readers = memo.readersOf[key];
        if (std::find(readers.begin(), readers.end(), surface) == readers.end())
            readers.push_back(surface);
    };
    if (room)
        file(static_cast<const Room*>(room));
    for (const FloorMemo::Reads* reads : seen.reads)
        for (const void* key : reads->dependsOn)
            file(key);
    seen.readersEpoch = memo.readersEpoch;
    seen.roomNodes = room ? room->nodeCount() : 0;
    same = same && at == seen.keys.size();
    if (at != seen.keys.size()) {
        seen.keys.resize(at);
        seen.reads.resize(at);
    }
    uint64_t h = uint64_t(reinterpret_cast<uintptr_t>(room));
    if (same && !changed) {
        h = seen.last.hash;
    } else {
        for (const FloorMemo::Reads* reads : seen.reads)
            h = roomMemoMix(h, reads->hash);
    }
    SurfaceState state;
    FloorMemo::State& next = seen.next;
    next.hash = h;
    next.hashed = true;
    if (seen.inLast) {
        state.changed = seen.last.hash != h;
        state.before = seen.last.bounds;
        if (!next.bounds)
            next.bounds = seen.last.bounds;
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
    memoOf(floor).nextOf(surface).bounds = bounds;
    return bounds;
}

void RoomUpdaterMemo::noteSurface(Floor* floor, CSelectable* surface)
{
    const FloorMemo& memo = memoOf(floor);
    if (const auto it = memo.surfaces.find(surface);
        it == memo.surfaces.end() || it->second.nextAt != memo.updates || !it->second.next.hashed)
        surfaceChanged(floor, surface);
}

void RoomUpdaterMemo::markChanged(Floor* floor, CSelectable* surface)
{
    FloorMemo& memo = memoOf(floor);
    if (const auto it = memo.surfaces.find(surface); it != memo.surfaces.end()) {
        it->second.last.hash = 0;
        it->second.next.hash = 0;
        it->second.readAt = -1;  // nor its hash of then
    }
    memo.forced.insert(surface);
}

std::optional<fw::Rect> RoomUpdaterMemo::lastBounds(Floor* floor, CSelectable* surface)
{
    const FloorMemo& memo = memoOf(floor);
    const auto it = memo.surfaces.find(surface);
    return it == memo.surfaces.end() || !it->second.inLast ? std::nullopt : it->second.last.bounds;
}

namespace {
// Whether the list holds the items noted, in that order.
bool roomMemoListed(const fw::Array* list, const std::vector<const fw::Object*>& listed)
{
    if (!list || size_t(list->count()) != listed.size())
        return false;
    const std::vector<fw::Value>& values = list->values();
    for (size_t i = 0; i < listed.size(); ++i)
        if (values[i].toObject() != listed[i])
            return false;
    return true;
}

void roomMemoUnhold(FloorMemo& memo, FloorMemo::Seen& seen, const CSelectable* surface)
{
    if (!seen.holds || seen.list < 0)
        return;
    seen.holds = false;
    const auto it = memo.heldBy[seen.list].find(seen.heldKey);
    if (it == memo.heldBy[seen.list].end())
        return;
    if (const auto at = std::find(it->begin(), it->end(), surface); at != it->end())
        it->erase(at);
    if (it->empty())
        memo.heldBy[seen.list].erase(it);
}

// Notes the lists' items, each surface's place and the found room it stands for, the rooms none
// stands for; drops the entries of surfaces the lists no longer hold. False when an item is not
// a surface the update looked at.
bool roomMemoKeepLists(FloorMemo& memo, fw::Array* const (&lists)[2], const RoomDictionary& rooms)
{
    for (auto& seen : memo.surfaces)
        seen.second.list = -1;
    for (int k = 0; k < 2; ++k) {
        memo.heldBy[k].clear();
        memo.listed[k].clear();
        memo.listed[k].reserve(size_t(lists[k]->count()));
        qint64 at = 0;
        for (const fw::Value& v : *lists[k]) {
            fw::Object* o = v.toObject();
            memo.listed[k].push_back(o);
            const CSelectable* s = SurfaceOfItem(o);
            const auto it = s ? memo.surfaces.find(s) : memo.surfaces.end();
            if (it == memo.surfaces.end() || it->second.list >= 0)
                return false;  // not looked at, or listed twice
            FloorMemo::Seen& seen = it->second;
            seen.list = k;
            seen.listAt = at++;
            const Room* room = s->room();
            seen.holds = room && rooms.count(room->unique());
            seen.heldKey = seen.holds ? room->unique() : QString();
            if (seen.holds)
                memo.heldBy[k][seen.heldKey].push_back(s);
        }
    }
    for (auto it = memo.surfaces.begin(); it != memo.surfaces.end();)
        it = it->second.list < 0 ? memo.surfaces.erase(it) : std::next(it);
    memo.unheld.clear();
    for (const auto& [key, room] : rooms)
        if (!memo.heldBy[0].contains(key) || !memo.heldBy[1].contains(key))
            memo.unheld.push_back(key);
    return true;
}
}  // namespace

RoomUpdaterMemo::Visits RoomUpdaterMemo::surfacesToVisit(Floor* floor, fw::Array* ceilings, fw::Array* groups, const RoomDictionary& rooms)
{
    FloorMemo& memo = memoOf(floor);
    Visits visits;
    memo.visitingKept = false;
    if (!memo.surfacesKept || memo.roomKeysLost || memo.keptReadsEpoch != memo.readsEpoch || memo.keptReadersEpoch != memo.readersEpoch ||
        !roomMemoListed(ceilings, memo.listed[0]) || !roomMemoListed(groups, memo.listed[1]))
        return visits;
    takeVisits(memo);
    if (memo.visitAll)
        return visits;
    auto add = [&](const CSelectable* s) {
        if (const auto it = memo.surfaces.find(s); it != memo.surfaces.end() && it->second.list >= 0)
            visits.at[it->second.list].push_back(it->second.listAt);
    };
    for (const CSelectable* s : memo.visit)
        add(s);
    for (const CSelectable* s : memo.forced)
        add(s);
    // A surface stands for its room's unique: where a finding set or took one out, it may vanish.
    for (const QString& key : memo.roomKeys)
        for (int k = 0; k < 2; ++k)
            if (const auto it = memo.heldBy[k].constFind(key); it != memo.heldBy[k].constEnd())
                for (const CSelectable* s : *it)
                    add(s);
    for (std::vector<qint64>& at : visits.at) {
        std::sort(at.begin(), at.end());
        at.erase(std::unique(at.begin(), at.end()), at.end());
    }
    memo.visitedLists[0] = ceilings, memo.visitedLists[1] = groups;
    memo.visitedStamps[0] = ceilings->stamp(), memo.visitedStamps[1] = groups->stamp();
    memo.newRoomsAsked = memo.roomKeys;
    memo.newRoomsAsked.insert(memo.newRoomsAsked.end(), memo.unheld.begin(), memo.unheld.end());
    memo.visitingKept = true;
    visits.kept = true;
    return visits;
}

void RoomUpdaterMemo::noteHeld(Floor* floor, CSelectable* surface, const QString* unique)
{
    FloorMemo& memo = memoOf(floor);
    if (!memo.visitingKept)
        return;
    const auto it = memo.surfaces.find(surface);
    if (it == memo.surfaces.end() || it->second.list < 0)
        return;
    FloorMemo::Seen& seen = it->second;
    // The room it stood for may be left without a surface.
    if (seen.holds && (!unique || *unique != seen.heldKey))
        memo.newRoomsAsked.push_back(seen.heldKey);
    roomMemoUnhold(memo, seen, surface);
    if (unique) {
        seen.holds = true;
        seen.heldKey = *unique;
        memo.heldBy[seen.list][*unique].push_back(surface);
    }
}

bool RoomUpdaterMemo::isHeld(Floor* floor, int list, const QString& unique)
{
    const FloorMemo& memo = memoOf(floor);
    return memo.heldBy[list].contains(unique);
}

std::vector<QString> RoomUpdaterMemo::roomsToAsk(Floor* floor, const RoomDictionary& rooms)
{
    FloorMemo& memo = memoOf(floor);
    std::vector<QString> keys;
    for (const QString& key : memo.newRoomsAsked)
        if (rooms.count(key))
            keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

void RoomUpdaterMemo::endUpdate(Floor* floor, fw::Array* ceilings, fw::Array* groups, const RoomDictionary* rooms)
{
    FloorMemo& memo = memoOf(floor);
    if (memo.visitingKept) {
        // The surfaces not looked at keep the state of their last look.
        for (const CSelectable* s : memo.touched)
            if (const auto it = memo.surfaces.find(s); it != memo.surfaces.end() && it->second.nextAt == memo.updates) {
                it->second.last = std::move(it->second.next);
                it->second.inLast = true;
            }
    } else {
        // Only the surfaces this update looked at are remembered: the others are gone.
        for (auto it = memo.surfaces.begin(); it != memo.surfaces.end();) {
            if (it->second.nextAt != memo.updates) {
                it = memo.surfaces.erase(it);
                continue;
            }
            it->second.last = std::move(it->second.next);
            it->second.inLast = true;
            ++it;
        }
    }
    bool kept = ceilings && groups && rooms;
    if (kept) {
        fw::Array* const lists[2] = {ceilings, groups};
        auto asVisited = [&](int k) {
            return lists[k] == memo.visitedLists[k] && lists[k]->stamp() == memo.visitedStamps[k];
        };
        if (memo.visitingKept && (asVisited(0) || roomMemoListed(ceilings, memo.listed[0])) &&
            (asVisited(1) || roomMemoListed(groups, memo.listed[1]))) {
            // Only the rooms asked about can have gained or lost their last surface.
            memo.unheld.clear();
            for (const QString& key : memo.newRoomsAsked)
                if (rooms->count(key) && (!memo.heldBy[0].contains(key) || !memo.heldBy[1].contains(key)))
                    memo.unheld.push_back(key);
        } else {
            kept = roomMemoKeepLists(memo, lists, *rooms);
        }
    }
    memo.surfacesKept = kept;
    memo.keptReadsEpoch = memo.readsEpoch;
    memo.keptReadersEpoch = memo.readersEpoch;
    memo.roomKeys.clear();
    memo.roomKeysLost = false;
    memo.forced.clear();
    memo.touched.clear();
    memo.newRoomsAsked.clear();
    memo.visitingKept = false;
    memo.visitedLists[0] = memo.visitedLists[1] = nullptr;
    ++memo.updates;
    currentMemo = {};
}

void RoomUpdaterMemo::forget(Floor* floor)
{
    if (currentMemo.floor == floor)
        currentMemo = {};
    memoTable().erase(floor);
}

size_t RoomUpdaterMemo::floorsRemembered() { return memoTable().size(); }

std::pair<int, int> RoomUpdaterMemo::lastCounts(Floor* floor)
{
    const auto it = memoTable().find(floor);
    return it == memoTable().end() ? std::pair<int, int>() : std::pair<int, int>(it->second.found, it->second.kept);
}

size_t RoomUpdaterMemo::lastCompared(Floor* floor)
{
    const auto it = memoTable().find(floor);
    return it == memoTable().end() ? 0 : it->second.compared;
}

int RoomUpdaterMemo::lastRewalked(Floor* floor)
{
    const auto it = memoTable().find(floor);
    return it == memoTable().end() ? 0 : it->second.local;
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
