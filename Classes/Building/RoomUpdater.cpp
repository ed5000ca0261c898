#include "Classes/Building/RoomUpdater.h"
#include "Classes/Transactions/SFMarker.h"

#include "Classes/Building/Ceiling.h"
#include "Classes/Building/CeilingSideIndex.h"
#include "Classes/Building/CeilingGroup.h"
#include "Classes/Building/ModelQuery.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorRefs.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Building/FloorKeyedTable.h"
#include "Classes/Building/RoomBalanceFacade.h"
#include "Classes/Building/RoomFacade.h"
#include "Classes/Building/RoomMaps.h"
#include "Classes/Building/RoomUpdaterMemo.h"
#include "Classes/Building/StandardLightMap.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Model/Selectable.h"
#include "Classes/Model/Gap.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/SFMarker.h"
#include "Platform/Core/Log.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>

void RoomUpdater::ensureMaps(Floor* floor)
{
    if (!floor)
        return;
    FloorRefs& refs = floor->floorRefs();
    if (!refs.cToCGMap)
        refs.cToCGMap = fw::make<CToCGMap>();
    if (!refs.wallToCeilingMap)
        refs.wallToCeilingMap = fw::make<WallToCeilingMap>();
    if (!refs.gapToDaylightMap)
        refs.gapToDaylightMap = fw::make<GapToDaylightMap>();
    if (!refs.standardLightMap)
        refs.standardLightMap = fw::make<StandardLightMap>();
    if (!refs.itemToCGIDMap) {
        auto map = fw::make<ItemToCGIDMap_Floor>();
        map->setFloor(floor);
        refs.itemToCGIDMap = map;
    }
}

namespace {
// Every update casts every surface, node and wall of the floor's lists.
template <class T>
T* exactlyAs(const fw::Value& v)
{
    return ItemOfClass<T>(v.toObject());
}

CSelectable* surfaceOf(const fw::Value& v) { return SurfaceOfItem(v.toObject()); }

template <class T>
std::vector<fw::Ref<T>> surfacesOfKind(fw::Array* list)
{
    std::vector<fw::Ref<T>> result;
    if (list)
        for (const fw::Value& v : *list)
            if (T* s = exactlyAs<T>(v))
                result.emplace_back(s);
    return result;
}

// A point inside the room (the centre of its first triangle), for containment between rooms.
std::optional<fw::Point> interiorPoint(CSelectable* s)
{
    Triangulation* t = s->triangulation();
    if (!t || t->triangleCount() == 0)
        return std::nullopt;
    const Poly& p = *t->triangles().front();
    return fw::Point((p.pt1().x + p.pt2().x + p.pt3().x) / 3, (p.pt1().y + p.pt2().y + p.pt3().y) / 3);
}

fw::Ref<fw::Array> arrayOf(const std::vector<fw::Ref<Ceiling>>& list)
{
    auto a = fw::make<fw::Array>();
    for (const auto& c : list)
        a->addObject(fw::Value(static_cast<fw::Object*>(c.get())));
    return a;
}
}  // namespace

namespace {
// The rooms a finding gives now: over all walls (the ceilings' rooms) and, where virtual walls
// divide them, over the real walls balanced against those (the groups' rooms; without virtual
// walls the groups have the ceilings' rooms and groupRooms stays empty). The ceilings' rooms are
// the memo's dictionary, held unchanged for as long as this is.
struct FoundRooms {
    std::vector<IRoomNode*> nodes;
    std::shared_ptr<const RoomDictionary> heldRooms;
    const RoomDictionary& ceilingRooms;
    RoomDictionary groupRooms;
    bool virtualWalls = false;
};

FoundRooms findRooms(AccessorFloor& accessor)
{
    // The floor's nodes and walls as the finding takes them, kept per floor with copies of the
    // lists they were taken from. A copy shares its list's elements, and a list whose elements
    // are shared is copied before it is written: while the accessor's lists share the kept
    // copies' elements they hold the same items, and no item is visited again.
    struct Lists {
        fw::WeakRef<Floor> floor;
        fw::Ref<fw::Array> nodesFrom, wallsFrom;
        std::vector<IRoomNode*> nodes;
        std::vector<IRoomWall*> allWalls, realWalls;
    };
    static std::unordered_map<const Floor*, Lists> listsOfFloor;
    static size_t lookUps = 0;
    sweepDeadFloors(listsOfFloor, accessor.floor, lookUps);
    Lists& lists = listsOfFloor[accessor.floor];
    if (lists.floor.lock().get() != accessor.floor) {
        lists = Lists();
        lists.floor = fw::WeakRef<Floor>(accessor.floor);
    }
    if (!lists.nodesFrom || &lists.nodesFrom->values() != &accessor.newNodes->values() ||
        &lists.wallsFrom->values() != &accessor.newWalls->values()) {
        lists.nodesFrom = accessor.newNodes->copy();
        lists.wallsFrom = accessor.newWalls->copy();
        lists.nodes.clear();
        lists.allWalls.clear();
        lists.realWalls.clear();
        for (const fw::Value& v : *lists.nodesFrom)
            if (Node* n = exactlyAs<Node>(v))
                lists.nodes.push_back(n);
        for (const fw::Value& v : *lists.wallsFrom)
            if (Wall* w = exactlyAs<Wall>(v)) {
                lists.allWalls.push_back(w);
                if (!w->isVirtualWall())
                    lists.realWalls.push_back(w);
            }
    }
    std::vector<IRoomNode*> nodes = lists.nodes;
    const std::vector<IRoomWall*>& allWalls = lists.allWalls;
    const std::vector<IRoomWall*>& realWalls = lists.realWalls;
    // Only the connected parts that changed since the floor's last update are searched again; the
    // model's nodes and walls note their writes.
    RoomUpdaterMemo::Found rooms = RoomUpdaterMemo::findRooms(accessor.floor, nodes, allWalls, realWalls, true);
    const bool virtualWalls = realWalls.size() != allWalls.size();
    RoomDictionary groupRooms;
    if (virtualWalls)
        groupRooms = RoomBalanceFacade::balancedCGRooms(*rooms.realRooms, *rooms.allRooms, nodes);
    const RoomDictionary& ceilingRooms = *rooms.allRooms;
    return FoundRooms{std::move(nodes), std::move(rooms.allRooms), ceilingRooms, std::move(groupRooms), virtualWalls};
}

// The rooms of a finding by unique, hashed once, with whether a ceiling and a group of the
// floor stand for each: a surface's look-up tells whether its room stays, and the rooms left
// without one are met in their dictionary's order without a second look-up.
class RoomMatch {
public:
    struct Entry {
        int ceiling = -1, group = -1;  // the room's place among the ceilings' and the groups' rooms
    };
    // sameRooms: the groups have the ceilings' rooms.
    RoomMatch(const RoomDictionary& ceilingRooms, const RoomDictionary& groupRooms, bool sameRooms)
        : _ceilingRooms(ceilingRooms), _groupRooms(groupRooms), _ceilingHeld(ceilingRooms.size(), 0),
          _groupHeld(groupRooms.size(), 0)
    {
        _entries.reserve(qsizetype(ceilingRooms.size() + (sameRooms ? 0 : groupRooms.size())));
        int at = 0;
        for (const auto& [key, room] : ceilingRooms) {
            Entry& e = _entries[key];
            e.ceiling = at;
            e.group = sameRooms ? at : -1;
            ++at;
        }
        if (sameRooms)
            return;
        at = 0;
        for (const auto& [key, room] : groupRooms)
            _entries[key].group = at++;
    }
    // The entry of a room of either dictionary; null for a unique of neither.
    const Entry* find(const QString& unique) const
    {
        const auto it = _entries.constFind(unique);
        return it == _entries.constEnd() ? nullptr : &*it;
    }
    // Notes that a ceiling stands for the entry's room; false when it has no room to stand for.
    bool holdCeiling(const Entry* e) { return hold(e ? e->ceiling : -1, _ceilingHeld, _ceilingsHeld); }
    bool holdGroup(const Entry* e) { return hold(e ? e->group : -1, _groupHeld, _groupsHeld); }
    void dropGroups()
    {
        std::fill(_groupHeld.begin(), _groupHeld.end(), 0);
        _groupsHeld = 0;
    }
    // Whether a ceiling stands for each of the ceilings' rooms and a group for each of the groups'.
    bool everyRoomHeld() const { return _ceilingsHeld == _ceilingHeld.size() && _groupsHeld == _groupHeld.size(); }
    // The rooms no ceiling (group) stands for, in their dictionary's order.
    template <class F>
    void forNewCeilings(F&& f) const { forNew(_ceilingRooms, _ceilingHeld, f); }
    template <class F>
    void forNewGroups(F&& f) const { forNew(_groupRooms, _groupHeld, f); }

private:
    const RoomDictionary &_ceilingRooms, &_groupRooms;
    QHash<QString, Entry> _entries;
    std::vector<char> _ceilingHeld, _groupHeld;
    size_t _ceilingsHeld = 0, _groupsHeld = 0;
    static bool hold(int at, std::vector<char>& held, size_t& count)
    {
        if (at < 0)
            return false;
        count += held[size_t(at)] ? 0 : 1;
        held[size_t(at)] = 1;
        return true;
    }
    template <class F>
    static void forNew(const RoomDictionary& rooms, const std::vector<char>& held, F& f)
    {
        size_t at = 0;
        for (const auto& [key, room] : rooms)
            if (!held[at++])
                f(key, room.get());
    }
};

// Whether the ceilings and the groups stand for exactly the rooms found (each list for its
// dictionary): each unique hashed once instead of looked up and noted in ordered trees.
bool holdRooms(fw::Array* ceilings, fw::Array* groups, const FoundRooms& found)
{
    const RoomDictionary& groupRooms = found.virtualWalls ? found.groupRooms : found.ceilingRooms;
    RoomMatch match(found.ceilingRooms, groupRooms, !found.virtualWalls);
    for (fw::Array* list : {ceilings, groups})
        if (list)
            for (const fw::Value& v : *list)
                if (auto* s = v.as<CSelectable>()) {
                    Room* room = s->room();
                    const RoomMatch::Entry* entry = room ? match.find(room->unique()) : nullptr;
                    if (!(list == ceilings ? match.holdCeiling(entry) : match.holdGroup(entry)))
                        return false;
                }
    return match.everyRoomHeld();
}
}  // namespace

namespace {
// Whether the bulb hangs within one of the areas (closed rectangles).
bool roomUpdaterBulbIn(const StandardLightDesc& b, const std::vector<fw::Rect>& areas)
{
    return std::any_of(areas.begin(), areas.end(), [&](const fw::Rect& r) {
        return b.x >= r.origin.x && b.x <= r.maxX() && b.y >= r.origin.y && b.y <= r.maxY();
    });
}

// Adds the groups, not among them yet, with a bulb for which test(group, bulb) holds.
template <class Test>
void addGroupsWithBulbs(const StandardLightMap& lights, const std::vector<fw::Ref<CeilingGroup>>& list, std::set<QString>& groups,
                        Test&& test)
{
    for (const auto& g : list)
        if (!groups.count(g->unique()))
            if (const std::vector<StandardLightDesc>* bulbs = lights.lightsForCeilingGroupUnique(g->unique()))
                if (std::any_of(bulbs->begin(), bulbs->end(), [&](const StandardLightDesc& b) { return test(g.get(), b); }))
                    groups.insert(g->unique());
}

// Adds the groups with a bulb hanging in one of the areas or carrying another room's id than its
// group's. A group's id changes only when it is numbered again, so while the groups numbered
// since the last maps step are among those placed anyway, the bulbs' own records answer.
void addGroupsWithBulbsToPlace(AccessorFloor& accessor, const std::vector<fw::Rect>& areas, std::set<QString>& groups)
{
    FloorRefs& refs = accessor.floor->floorRefs();
    auto* lights = dynamic_cast<StandardLightMap*>(refs.standardLightMap.get());
    if (!lights)
        return;
    auto* ids = dynamic_cast<ItemToCGIDMap_Floor*>(refs.itemToCGIDMap.get());
    const std::vector<QString>* numbered = ids ? ids->groupsNumberedSinceMark() : nullptr;
    if (numbered && std::all_of(numbered->begin(), numbered->end(), [&](const QString& g) { return groups.count(g) > 0; })) {
        lights->addGroupsWithBulbsIn(areas, groups);
        groups.insert(lights->groupsWithBulbsOfOtherRooms().begin(), lights->groupsWithBulbsOfOtherRooms().end());
        return;
    }
    addGroupsWithBulbs(*lights, surfacesOfKind<CeilingGroup>(accessor.newCeilingGroups.get()), groups,
                       [&](CeilingGroup* g, const StandardLightDesc& b) { return b.roomId != g->cgid() || roomUpdaterBulbIn(b, areas); });
}
}  // namespace

// What the last maps step of a floor read and answered: the ceilings and groups in list order
// with their uniques, each ceiling's group and room id. Kept only when every ceiling had an id
// slot and every wall its ids.
struct RoomMapsPass {
    quint64 edits = 0;
    std::vector<fw::Ref<Ceiling>> ceilings;
    std::vector<fw::Ref<CeilingGroup>> groups;
    QStringList ceilingUniques, groupUniques;
    std::vector<int> groupCGIDs;
    std::vector<std::pair<QString, int>> ceilingGroups;
    std::vector<char> ownGroup;
    QHash<QString, int> cgidOfCeiling;
    std::map<int, QString> groupOfCGID;
    // Made at the first local pass: each ceiling's room and walls, and the ceilings along each
    // wall. A ceiling's walls change only with its room's nodes, which drops its geometry and
    // flags its sides to be checked, so only flagged ceilings are read again.
    bool alongKept = false;
    std::vector<const Room*> ceilingRooms;
    std::vector<std::vector<Wall*>> ceilingWalls;
    QHash<const Wall*, std::vector<int>> ceilingsAlongWall;

    // Takes every ceiling's flag; answers the ceilings along the walls, in list order.
    std::vector<int> ceilingsAlong(const std::set<Wall*>& walls);
};

std::vector<int> RoomMapsPass::ceilingsAlong(const std::set<Wall*>& walls)
{
    if (!alongKept) {
        ceilingRooms.assign(ceilings.size(), nullptr);
        ceilingWalls.assign(ceilings.size(), {});
        ceilingsAlongWall.clear();
    }
    for (size_t i = 0; i < ceilings.size(); ++i) {
        Ceiling* c = ceilings[i].get();
        const bool flagged = c->takeWallSidesToCheck();
        if (alongKept && !flagged && c->room() == ceilingRooms[i])
            continue;
        std::vector<Wall*> now;
        if (c->room())
            for (const RoomWallRef& rw : c->room()->walls())
                now.push_back(dynamic_cast<Wall*>(rw.get()));
        ceilingRooms[i] = c->room();
        if (now == ceilingWalls[i])
            continue;
        for (Wall* w : ceilingWalls[i])
            if (auto it = ceilingsAlongWall.find(w); it != ceilingsAlongWall.end())
                if (auto at = std::lower_bound(it->begin(), it->end(), int(i)); at != it->end() && *at == int(i))
                    it->erase(at);
        for (Wall* w : now) {
            std::vector<int>& along = ceilingsAlongWall[w];
            if (auto at = std::lower_bound(along.begin(), along.end(), int(i)); at == along.end() || *at != int(i))
                along.insert(at, int(i));
        }
        ceilingWalls[i] = std::move(now);
    }
    alongKept = true;
    std::vector<int> along;
    for (Wall* w : walls)
        if (auto it = ceilingsAlongWall.constFind(w); it != ceilingsAlongWall.constEnd())
            along.insert(along.end(), it->begin(), it->end());
    std::sort(along.begin(), along.end());
    along.erase(std::unique(along.begin(), along.end()), along.end());
    return along;
}

bool RoomUpdater::keepRooms(AccessorFloor& accessor)
{
    // A step of a drag or of a held key is followed by the full run of its mouse-up or key-up,
    // which finds the rooms; finding them at every step would cost each step as much.
    if (!accessor.floor || accessor.reason == AccessorReason::MouseDragged || accessor.reason == AccessorReason::KeyDown)
        return false;
    const FoundRooms found = findRooms(accessor);
    if (holdRooms(accessor.newCeilings.get(), accessor.newCeilingGroups.get(), found))
        return false;
    updateRooms(accessor);
    return true;
}

RoomUpdateCounts RoomUpdater::updateRooms(AccessorFloor& accessor, const std::vector<fw::Object*>* movedNodes)
{
    RoomUpdateCounts counts;
    Floor* floor = accessor.floor;
    if (!floor) {
        fw::logf("%s - %@ == NULL", "RoomUpdater::updateRooms", "pAccessor.floor");
        return counts;
    }
    ensureMaps(floor);
    // A full update of surfaces that a read has just made keeps those whose state is unchanged
    // (their geometry is what it would make again) and rebuilds the maps and bulbs whole.
    const bool settled = accessor.fullUpdateRequested && RoomUpdaterMemo::isSettled(floor);
    const bool full = accessor.fullUpdateRequested && !settled;
    FoundRooms found = findRooms(accessor);
    const RoomDictionary& cRooms = found.ceilingRooms;
    // Without virtual walls the groups have the ceilings' rooms (the same objects: a surface made
    // for a room takes a copy of it, since a room tells one surface of its changes).
    const RoomDictionary& gRooms = found.virtualWalls ? found.groupRooms : cRooms;
    fw::Array* ceilingList = accessor.newCeilings.get();
    fw::Array* groupList = accessor.newCeilingGroups.get();
    // While the surfaces stand as the last update left them, only those filed under something
    // written since, or standing for a room whose unique the finding set or took out, are looked
    // at; every other one keeps its room and state, as looking at it would find.
    const RoomUpdaterMemo::Visits visits = !full && !settled && !movedNodes && !found.virtualWalls
                                               ? RoomUpdaterMemo::surfacesToVisit(floor, ceilingList, groupList, cRooms)
                                               : RoomUpdaterMemo::Visits();
    std::optional<RoomMatch> match;
    if (!visits.kept)
        match.emplace(cRooms, gRooms, !found.virtualWalls);

    // Surfaces whose rooms stay may still have moved: those around the moved nodes when they are
    // given, else those whose corners or walls changed since the last update (all of them when
    // a full update was asked for).
    // Where ceilings changed, came or went: a bulb there may hang in another room now.
    std::vector<fw::Rect> changedAreas;
    auto noteArea = [&](const std::optional<fw::Rect>& r) {
        if (r)
            changedAreas.push_back(*r);
    };
    auto touched = [&](CSelectable* s) {
        const RoomUpdaterMemo::SurfaceState state = RoomUpdaterMemo::surfaceChanged(floor, s);
        const bool changed = state.changed;
        if (changed && dynamic_cast<Ceiling*>(s))
            noteArea(state.before);
        if (full)
            return true;
        if (!movedNodes)
            return changed;
        for (fw::Object* n : *movedNodes)
            if (auto* rn = dynamic_cast<IRoomNode*>(n); rn && s->room() && s->room()->containsNode(rn))
                return true;
        return false;
    };
    // Only the walls of ceilings that changed, came or went can turn another side to a room.
    std::set<Wall*> sideWalls;
    auto addSideWalls = [&](CSelectable* s) {
        if (s->room())
            for (const RoomWallRef& rw : s->room()->walls())
                if (auto* w = dynamic_cast<Wall*>(rw.get()))
                    sideWalls.insert(w);
    };
    std::set<QString> changedGroups;
    // One look-up of each surface's unique answers whether its room stays, whether it vanishes
    // and which rooms have a surface already.
    std::vector<fw::Ref<Ceiling>> vanishing;
    std::vector<fw::Ref<CeilingGroup>> vanishingGroups;
    // Whether every surface that stays with a room is looked at here: then only the new ones
    // are left to note at the end.
    bool allLookedAt = true;
    auto lookAt = [&](const fw::Value& v, bool ofGroups) {
        auto* s = surfaceOf(v);
        Room* room = s ? s->room() : nullptr;
        const QString unique = room ? room->unique() : QString();
        // Kept: without virtual walls both lists stand for the ceilings' rooms.
        const bool kept = visits.kept && room && cRooms.count(unique);
        const RoomMatch::Entry* entry = room && match ? match->find(unique) : nullptr;
        if ((entry || kept) && touched(s)) {
            s->_handleWNCChange();
            if (exactlyAs<CeilingGroup>(v)) {
                changedGroups.insert(unique);
            } else {
                noteArea(RoomUpdaterMemo::noteBounds(floor, s));
                addSideWalls(s);
            }
        }
        if (visits.kept && s)
            RoomUpdaterMemo::noteHeld(floor, s, kept ? &unique : nullptr);
        bool vanishes = false;
        if (!ofGroups) {
            if (Ceiling* c = exactlyAs<Ceiling>(v); c && !(match ? match->holdCeiling(entry) : kept))
                vanishing.emplace_back(c), vanishes = true;
        } else if (CeilingGroup* g = exactlyAs<CeilingGroup>(v); g && !(match ? match->holdGroup(entry) : kept)) {
            vanishingGroups.emplace_back(g), vanishes = true;
        }
        allLookedAt = allLookedAt && (!room || entry || kept || vanishes);
    };
    for (fw::Array* list : {ceilingList, groupList}) {
        const bool ofGroups = list == groupList;
        if (visits.kept) {
            for (qint64 at : visits.at[ofGroups ? 1 : 0])
                lookAt(list->objectAtIndex(at), ofGroups);
        } else {
            for (const fw::Value& v : *list)
                lookAt(v, ofGroups);
        }
    }
    // The rooms no surface of a list stands for, in dictionary order.
    const std::vector<QString> roomsToAsk = visits.kept ? RoomUpdaterMemo::roomsToAsk(floor, cRooms) : std::vector<QString>();
    auto forNewRooms = [&](bool ofGroups, auto&& f) {
        if (match) {
            ofGroups ? match->forNewGroups(f) : match->forNewCeilings(f);
            return;
        }
        for (const QString& key : roomsToAsk)
            if (!RoomUpdaterMemo::isHeld(floor, ofGroups ? 1 : 0, key))
                if (const auto it = cRooms.find(key); it != cRooms.end())
                    f(key, it->second.get());
    };
    // Making and deleting ceilings leaves the groups' list as it is; should it not, the groups
    // are set against their rooms again below.
    const quint64 groupsStamp = groupList->stamp();
    const qint64 ceilingsBefore = ceilingList->count(), groupsBefore = groupList->count();

    // Ceilings.
    const fw::Ref<fw::Array> vanishingList = arrayOf(vanishing);
    fw::Dictionary newRooms;
    forNewRooms(false, [&](const QString& key, Room* room) {
        newRooms.setObject(fw::Value(static_cast<fw::Object*>(Room::roomWithRoom(room).get())), key);
    });
    std::vector<Ceiling*> created;
    forNewRooms(false, [&](const QString& key, Room*) {
        if (auto* c = dynamic_cast<Ceiling*>(FloorItemFactory::createCeilingWithKey(key, newRooms, *vanishingList, accessor))) {
            created.push_back(c);
            ++counts.ceilingsCreated;
        }
    });
    for (const auto& c : vanishing) {
        noteArea(RoomUpdaterMemo::lastBounds(floor, c.get()));
        addSideWalls(c.get());
        FloorItemFactory::deleteCeiling(c.get(), accessor);
        ++counts.ceilingsDeleted;
    }

    // Ceiling groups.
    if (accessor.newCeilingGroups.get() != groupList || groupList->stamp() != groupsStamp) {
        allLookedAt = false;
        groupList = accessor.newCeilingGroups.get();
        if (!match)
            match.emplace(cRooms, gRooms, !found.virtualWalls);
        match->dropGroups();
        vanishingGroups.clear();
        for (const auto& g : surfacesOfKind<CeilingGroup>(groupList))
            if (Room* room = g->room(); !match->holdGroup(room ? match->find(room->unique()) : nullptr))
                vanishingGroups.push_back(g);
    }
    std::vector<CSelectable*> createdGroups;
    forNewRooms(true, [&](const QString& key, Room* room) {
        if (fw::Object* g = FloorItemFactory::createCeilingGroup(Room::roomWithRoom(room).get(), accessor)) {
            createdGroups.push_back(dynamic_cast<CSelectable*>(g));
            changedGroups.insert(key);
            ++counts.groupsCreated;
        }
    });
    for (const auto& g : vanishingGroups) {
        FloorItemFactory::deleteCeilingGroup(g.get(), accessor);
        ++counts.groupsDeleted;
    }
    for (Ceiling* c : created) {
        noteArea(RoomUpdaterMemo::noteBounds(floor, c));
        addSideWalls(c);
    }
    // Bulbs follow the groups that are new, moved or renumbered, and those hanging where ceilings
    // changed.
    addGroupsWithBulbsToPlace(accessor, changedAreas, changedGroups);
    const std::set<QString> resided =
        _updateMaps(accessor, settled ? nullptr : &changedGroups, movedNodes || accessor.fullUpdateRequested ? nullptr : &sideWalls,
                    settled ? nullptr : &changedAreas);
    // A new ceiling's corners were placed before the map said which side of each wall it is on;
    // those that gained a side have worked them out again with the map already.
    for (Ceiling* c : created)
        if (!resided.count(c->unique()))
            c->_handleWNCChange();
    // New surfaces are noted as they are now, so that the next update leaves them alone. While
    // the lists changed only by what this update made and deleted, those are the ones it made.
    const bool onlyMade = allLookedAt && accessor.newCeilings.get() == ceilingList && accessor.newCeilingGroups.get() == groupList &&
                          ceilingList->count() == ceilingsBefore - counts.ceilingsDeleted + counts.ceilingsCreated &&
                          groupList->count() == groupsBefore - counts.groupsDeleted + counts.groupsCreated;
    if (onlyMade) {
        for (Ceiling* c : created)
            if (c->room())
                RoomUpdaterMemo::noteSurface(floor, c);
        for (CSelectable* g : createdGroups)
            if (g && g->room())
                RoomUpdaterMemo::noteSurface(floor, g);
    } else {
        for (fw::Array* list : {accessor.newCeilings.get(), accessor.newCeilingGroups.get()})
            for (const fw::Value& v : *list)
                if (auto* s = surfaceOf(v); s && s->room())
                    RoomUpdaterMemo::noteSurface(floor, s);
    }
    // The lists as they stand now are what the next update compares with.
    if (found.virtualWalls)
        RoomUpdaterMemo::endUpdate(floor);
    else
        RoomUpdaterMemo::endUpdate(floor, accessor.newCeilings.get(), accessor.newCeilingGroups.get(), &cRooms);
    return counts;
}

namespace {
// Which side of the wall the room lies on: the one holding a point just off the wall's middle
// (+1 left, -1 right, 0 neither). Along the normal of the wall's axis: the side lines of a
// wall shorter than the walls it meets are clipped short and may even run backwards.
int roomSideOfWall(const PlanPolygon& outline, Wall* w)
{
    if (!w || !w->originNode() || !w->destinationNode())
        return 0;
    const fw::Point a = w->originNode()->origin(), b = w->destinationNode()->origin();
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (!(length > 0))
        return 0;
    const fw::Point mid((a.x + b.x) / 2, (a.y + b.y) / 2), n(-(b.y - a.y) / length, (b.x - a.x) / length);
    if (outline.containsPoint(fw::Point(mid.x + n.x, mid.y + n.y)))
        return 1;
    if (outline.containsPoint(fw::Point(mid.x - n.x, mid.y - n.y)))
        return -1;
    // A room thinner than the probe (a corner standing by the opposite wall) holds neither point:
    // its side is the one its outline turns to along the wall, which its corners alone decide.
    const std::vector<fw::Point>& points = outline.points();
    const size_t count = points.size();
    double twiceArea = 0;
    for (size_t i = 0; i < count; ++i)
        twiceArea += points[i].x * points[(i + 1) % count].y - points[(i + 1) % count].x * points[i].y;
    for (size_t i = 0; i < count && twiceArea != 0; ++i) {
        const fw::Point &p = points[i], &q = points[(i + 1) % count];
        const int along = p == a && q == b ? 1 : p == b && q == a ? -1 : 0;
        if (along)
            return twiceArea > 0 ? along : -along;
    }
    return 0;
}

using WallSides = std::pair<QString, QString>;
WallSides sidesOf(const WallToCeilingMap& map, Wall* w)
{
    return {map.leftSideCeilingUniqueForWallUnique(w->unique()), map.rightSideCeilingUniqueForWallUnique(w->unique())};
}

// The junction corners carry the ceiling of their wall's side: a wall whose side changed
// ceiling and its nodes drop their geometry, and the ceilings on both sides of before and now
// are noted, to work out their corners again once the map is whole.
void noteChangedSides(const std::map<Wall*, WallSides>& before, const WallToCeilingMap& map, std::set<QString>& resided)
{
    for (const auto& [w, then] : before)
        if (const WallSides now = sidesOf(map, w); then != now) {
            for (const QString& c : {then.first, then.second, now.first, now.second})
                if (!c.isNull())
                    resided.insert(c);
            w->_handleWNCChange();
            for (Node* n : {w->originNode(), w->destinationNode()})
                if (n)
                    n->_handleWNCChange();
        }
}
}  // namespace

std::set<QString> RoomUpdater::_mapWallSides(AccessorFloor& accessor, WallToCeilingMap& sides,
                                             const std::vector<fw::Ref<Ceiling>>& ceilings, const std::set<Wall*>* onlyWalls,
                                             RoomMapsPass* pass)
{
    // The ceiling on each side of each wall: the one whose room lies on that side (the last
    // one in the list when two claim it).
    std::map<Wall*, WallSides> before;
    auto decide = [&](Ceiling* c, bool taken) {
        if (!taken)
            c->takeWallSidesToCheck();
        if (!c->room())
            return;
        std::optional<PlanPolygon> outline;
        for (const RoomWallRef& rw : c->room()->walls()) {
            auto* w = dynamic_cast<Wall*>(rw.get());
            if (onlyWalls && !before.count(w))
                continue;
            if (!outline)
                outline = c->room()->outline();
            if (const int side = roomSideOfWall(*outline, w); side > 0)
                sides.setLeftSideCeilingUnique(c->unique(), w->unique());
            else if (side < 0)
                sides.setRightSideCeilingUnique(c->unique(), w->unique());
        }
    };
    if (onlyWalls) {
        for (Wall* w : *onlyWalls)
            before[w] = sidesOf(sides, w);
        for (Wall* w : *onlyWalls)
            sides.removeWallUnique(w->unique());
        // Only the ceilings along those walls can claim them, in list order.
        if (pass)
            for (int i : pass->ceilingsAlong(*onlyWalls))
                decide(ceilings[size_t(i)].get(), true);
        else
            for (const auto& c : ceilings)
                decide(c.get(), false);
    } else {
        for (const fw::Value& v : *accessor.newWalls)
            if (Wall* w = v.as<Wall>())
                before[w] = sidesOf(sides, w);
        sides.flushMap();
        for (const auto& c : ceilings)
            decide(c.get(), false);
    }
    std::set<QString> resided;
    noteChangedSides(before, sides, resided);
    return resided;
}

void RoomUpdater::keepWallSides(AccessorFloor& accessor)
{
    Floor* floor = accessor.floor;
    if (!floor)
        return;
    ensureMaps(floor);
    auto* sides = dynamic_cast<WallToCeilingMap*>(floor->floorRefs().wallToCeilingMap.get());
    if (!sides) {
        fw::logf("%s - %@", "RoomUpdater::keepWallSides", "the floor's room maps are of another kind");
        return;
    }
    fw::Array* list = accessor.newCeilings.get();
    if (!list)
        return;
    // Only the walls of the rooms whose corners moved since the last check can have turned;
    // each of them is decided again by every ceiling whose room has it. A moved corner is queued
    // for its vertices with the walls at it, so only the ceilings around those can be asked.
    const CeilingSideIndex& index = CeilingSideIndex::of(*list, floor->floorRefs().ceilings.get());
    auto ceilingAt = [&](qint64 i) { return list->objectAtIndex(i).as<Ceiling>(); };
    auto inOrder = [](std::vector<qint64>& at) {
        std::sort(at.begin(), at.end());
        at.erase(std::unique(at.begin(), at.end()), at.end());
    };
    std::vector<qint64> asked;
    for (const auto& item : GetSFMarkerData().allLists[size_t(ISFQueue::cmdsUpdateVertices)].items()) {
        auto addAround = [&](const IRoomNode* n) {
            const std::vector<qint64>& at = index.aroundNode(n);
            asked.insert(asked.end(), at.begin(), at.end());
        };
        if (auto* n = dynamic_cast<Node*>(item.get()))
            addAround(n);
        else if (auto* w = dynamic_cast<Wall*>(item.get()))
            for (Node* end : {w->originNode(), w->destinationNode()})
                if (end)
                    addAround(end);
    }
    inOrder(asked);
    std::map<Wall*, WallSides> before;
    for (qint64 i : asked)
        if (Ceiling* c = ceilingAt(i); c && c->takeWallSidesToCheck() && c->room())
            for (const RoomWallRef& rw : c->room()->walls())
                if (auto* w = dynamic_cast<Wall*>(rw.get()))
                    before.emplace(w, sidesOf(*sides, w));
    if (before.empty())
        return;
    std::vector<qint64> deciding;
    for (const auto& [w, then] : before) {
        sides->removeWallUnique(w->unique());
        const std::vector<qint64>& at = index.alongWall(w);
        deciding.insert(deciding.end(), at.begin(), at.end());
    }
    inOrder(deciding);
    for (qint64 i : deciding) {
        Ceiling* c = ceilingAt(i);
        if (!c || !c->room())
            continue;
        std::optional<PlanPolygon> outline;
        for (const RoomWallRef& rw : c->room()->walls()) {
            auto* w = dynamic_cast<Wall*>(rw.get());
            if (!before.count(w))
                continue;
            if (!outline)
                outline = c->room()->outline();
            if (const int side = roomSideOfWall(*outline, w); side > 0)
                sides->setLeftSideCeilingUnique(c->unique(), w->unique());
            else if (side < 0)
                sides->setRightSideCeilingUnique(c->unique(), w->unique());
        }
    }
    std::set<QString> resided;
    noteChangedSides(before, *sides, resided);
    std::vector<qint64> changed;
    for (const QString& unique : resided) {
        const std::vector<qint64>& at = index.ofUnique(unique);
        changed.insert(changed.end(), at.begin(), at.end());
    }
    inOrder(changed);
    for (qint64 i : changed)
        if (Ceiling* c = ceilingAt(i)) {
            c->_handleWNCChange();
            c->takeWallSidesToCheck();
            RoomUpdaterMemo::markChanged(floor, c);
        }
}

void RoomUpdater::updateMaps(AccessorFloor& accessor, const std::set<QString>* changedGroups)
{
    _updateMaps(accessor, changedGroups, nullptr);
}

namespace {
// Whether the pass was made from these lists, with these uniques, and the maps have had no other
// change since: then only the ceilings without a group of their own ask for theirs again.
bool passHolds(const RoomMapsPass& pass, const std::vector<fw::Ref<Ceiling>>& ceilings,
               const std::vector<fw::Ref<CeilingGroup>>& groups, ItemToCGIDMap_Floor& ids, const CToCGMap& cToCG,
               const WallToCeilingMap& sides)
{
    if (pass.edits != ids.edits() || !cToCG.standsFromLastCombination() || pass.ceilings.size() != ceilings.size() ||
        pass.groups.size() != groups.size())
        return false;
    for (size_t i = 0; i < ceilings.size(); ++i)
        if (pass.ceilings[i].get() != ceilings[i].get() || pass.ceilingUniques[qsizetype(i)] != ceilings[i]->unique())
            return false;
    for (size_t i = 0; i < groups.size(); ++i)
        if (pass.groups[i].get() != groups[i].get() || pass.groupUniques[qsizetype(i)] != groups[i]->unique())
            return false;
    return !sides.changedSinceMark();
}
}  // namespace

std::set<QString> RoomUpdater::_updateMaps(AccessorFloor& accessor, const std::set<QString>* changedGroups, const std::set<Wall*>* sideWalls,
                                           const std::vector<fw::Rect>* changedAreas)
{
    Floor* floor = accessor.floor;
    ensureMaps(floor);
    FloorRefs& refs = floor->floorRefs();
    auto* cToCG = dynamic_cast<CToCGMap*>(refs.cToCGMap.get());
    auto* sides = dynamic_cast<WallToCeilingMap*>(refs.wallToCeilingMap.get());
    auto* ids = dynamic_cast<ItemToCGIDMap_Floor*>(refs.itemToCGIDMap.get());
    if (!cToCG || !sides || !ids) {
        fw::logf("%s - %@", "RoomUpdater::updateMaps", "the floor's room maps are of another kind");
        return {};
    }
    const auto ceilings = surfacesOfKind<Ceiling>(accessor.newCeilings.get());
    const auto groups = surfacesOfKind<CeilingGroup>(accessor.newCeilingGroups.get());

    // After a local room update whose lists and ids are those of the last pass, a ceiling with a
    // group of its own keeps it and its id; the others, and the walls whose sides were decided
    // again, are worked out as a whole pass would.
    std::shared_ptr<RoomMapsPass> kept = std::move(ids->lastPass());
    const bool local = changedGroups && sideWalls && kept && passHolds(*kept, ceilings, groups, *ids, *cToCG, *sides);
    std::shared_ptr<RoomMapsPass> pass = local ? std::move(kept) : std::make_shared<RoomMapsPass>();
    bool whole = true;  // every ceiling has an id slot and every wall its ids
    if (!local) {
        pass->ceilings = ceilings;
        pass->groups = groups;
        pass->ceilingUniques.reserve(qsizetype(ceilings.size()));
        pass->groupUniques.reserve(qsizetype(groups.size()));
        pass->groupCGIDs.reserve(groups.size());
        pass->ceilingGroups.reserve(ceilings.size());
        pass->ownGroup.reserve(ceilings.size());
        pass->cgidOfCeiling.reserve(qsizetype(ceilings.size()));
        for (const auto& g : groups) {
            pass->groupUniques.append(g->unique());
            pass->groupCGIDs.push_back(g->cgid());
        }
    }
    const QStringList& groupUniques = pass->groupUniques;
    const std::vector<int>& groupCGIDs = pass->groupCGIDs;
    QHash<QString, int>& cgidOfCeiling = pass->cgidOfCeiling;

    // Each ceiling joins the group of its own room, else the smallest group whose room holds it.
    // Each group's unique and id are read once per update, not once per ceiling it takes.
    std::unordered_map<QString, size_t> groupOfUnique;
    if (!local) {
        groupOfUnique.reserve(groups.size());
        for (size_t i = 0; i < groups.size(); ++i)
            groupOfUnique.emplace(groupUniques[qsizetype(i)], i);
    }
    // A bulb carries the id of the ceiling it hangs under, which may be another group's.
    // Hashed: thousands of ceilings, each looked up for every wall side and opening.
    std::vector<std::pair<int*, int>> cgidBefore;
    bool recombine = !local;
    for (size_t c = 0; c < ceilings.size(); ++c) {
        if (local && pass->ownGroup[c])
            continue;
        const QString unique = local ? pass->ceilingUniques[qsizetype(c)] : ceilings[c]->unique();
        const auto own = local ? groupOfUnique.end() : groupOfUnique.find(unique);
        std::optional<size_t> best;
        if (own != groupOfUnique.end())
            best = own->second;
        else if (const std::optional<fw::Point> p = interiorPoint(ceilings[c].get()))
            for (size_t i = 0; i < groups.size(); ++i) {
                CeilingGroup* g = groups[i].get();
                if (g->room() && g->room()->outline().containsPoint(*p) && (!best || g->area() < groups[*best]->area()))
                    best = i;
            }
        const int index = best ? int(*best) : -1;
        if (local) {
            recombine = recombine || pass->ceilingGroups[c].second != index;
            pass->ceilingGroups[c].second = index;
        } else {
            pass->ceilingUniques.append(unique);
            pass->ceilingGroups.emplace_back(unique, index);
            pass->ownGroup.push_back(own != groupOfUnique.end());
        }
        int* slot = ids->ceilingCGIDSlot(unique);
        if (changedGroups)
            cgidBefore.emplace_back(slot, slot ? *slot : -1);
        if (slot) {
            *slot = best ? groupCGIDs[*best] : 0;
            cgidOfCeiling[unique] = *slot;
        } else {
            whole = false;
            cgidOfCeiling[unique] = ids->cgidForCeilingUnique(unique);
        }
    }
    std::set<int> renumbered;
    for (const auto& [slot, before] : cgidBefore)
        if ((slot ? *slot : -1) != before)
            renumbered.insert(before);

    if (recombine)
        cToCG->combineAll(groupUniques, pass->ceilingGroups);

    const std::set<QString> resided = _mapWallSides(accessor, *sides, ceilings, sideWalls, local ? pass.get() : nullptr);
    auto setWallIds = [&](Wall* w) {
        // A wall the map will not take (no unique yet) gets its ids on the next update.
        auto* desc = ids->addedCGIDsDescForWallUnique(w->unique());
        if (!desc) {
            whole = false;
            return;
        }
        auto idOf = [&](const QString& c) { return c.isNull() ? 0 : cgidOfCeiling[c]; };
        const int oldLeft = desc->left, oldRight = desc->right;
        desc->set(idOf(sides->leftSideCeilingUniqueForWallUnique(w->unique())),
                  idOf(sides->rightSideCeilingUniqueForWallUnique(w->unique())));
        if (desc->left != oldLeft || desc->right != oldRight)
            ids->noteWallIdsChanged(w, oldLeft, oldRight, desc->left, desc->right);
        // The scene's faces of a side whose room changed take the new room's id.
        if (accessor.updateMap) {
            if (desc->left != oldLeft)
                accessor.GetSFMarker()->AddChangeCGIDsOnLeftSide(w);
            if (desc->right != oldRight)
                accessor.GetSFMarker()->AddChangeCGIDsOnRightSide(w);
        }
    };
    // Locally, only the walls decided again can have other sides, and with no ceiling renumbered
    // the others keep their ids.
    if (local && renumbered.empty()) {
        for (Wall* w : *sideWalls)
            if (ids->cgidsDescForWallUnique(w->unique()))
                setWallIds(w);
    } else {
        for (const fw::Value& v : *accessor.newWalls)
            if (Wall* w = v.as<Wall>())
                setWallIds(w);
    }

    // Light emitters are counted afresh per group; then the default bulbs follow the rooms.
    // A group whose count of light emitters changed gains or loses its default bulbs.
    const std::map<QString, int> lampsBefore = changedGroups ? ids->raisedLightEmitterCounts() : std::map<QString, int>();
    ids->flushLightEmitterCounts(groupUniques, local);
    if (!local)
        for (size_t i = 0; i < groups.size(); ++i)
            pass->groupOfCGID.emplace(groupCGIDs[i], groupUniques[qsizetype(i)]);
    const std::map<int, QString>& groupOfCGID = pass->groupOfCGID;

    // Furniture stands in the room of its origin; it is flagged when its corners reach others.
    // A changed room reaches its scene container; a lamp that is on is its room's light.
    std::optional<CeilingPointIndex> rooms;
    for (const fw::Value& v : *accessor.newFurnitures) {
        auto* item = dynamic_cast<Selectable*>(v.toObject());
        const QString u = item ? item->unique() : QString();
        if (u.isNull())
            continue;
        if (!ids->hasFurnitureUnique(u))
            ids->addFurnitureUnique(u);
        CGIDsDescFurniture1F* desc = ids->cgidsDescForFurniture1FUnique(u);
        const fw::Point origin = item->properties()->objectForKey("origin").toPoint();
        const fw::Rect box = item->closeBounds();
        if (!rooms)
            rooms.emplace(ceilings);
        auto cgidAt = [&](const fw::Point& p) {
            Ceiling* c = rooms->ceilingAt(p);
            return c ? ids->ceilingCGID(c->unique()).value_or(0) : 0;
        };
        std::set<int> touched;
        for (const fw::Point& corner : {box.origin, fw::Point(box.maxX(), box.origin.y), fw::Point(box.origin.x, box.maxY()),
                                        fw::Point(box.maxX(), box.maxY())})
            if (box.size.width > 0 || box.size.height > 0)
                touched.insert(cgidAt(corner));
        const int room = cgidAt(origin);
        if (desc->set(room, touched.size() > 1))
            if (SFMarker* marker = accessor.GetSFMarker())
                marker->AddChangeCGIDs(item);
        auto* furniture = dynamic_cast<Furniture*>(item);
        if (furniture && furniture->isLightEmitter())
            if (const auto g = groupOfCGID.find(room); g != groupOfCGID.end())
                ids->increaseLightEmitterCountForCGUnique(g->second);
    }
    // An opening in a wall faces the rooms on the wall's two sides (the right side is its +z);
    // one that emits light counts for both rooms' groups.
    for (const fw::Value& v : *accessor.newGaps) {
        auto* gap = dynamic_cast<Gap*>(v.toObject());
        Wall* w = gap ? gap->wall() : nullptr;
        if (!w || gap->unique().isEmpty())
            continue;
        const QString left = sides->leftSideCeilingUniqueForWallUnique(w->unique());
        const QString right = sides->rightSideCeilingUniqueForWallUnique(w->unique());
        auto idOf = [&](const QString& c) { return c.isNull() ? 0 : cgidOfCeiling[c]; };
        if (!ids->cgidsDescForGapUnique(gap->unique()))
            ids->addGapUnique(gap->unique());
        if (CGIDsDescGap* desc = ids->cgidsDescForGapUnique(gap->unique()); desc && desc->set(idOf(right), idOf(left)))
            if (SFMarker* marker = accessor.GetSFMarker())
                marker->AddChangeCGIDs(gap);
        if (gap->isLightEmitter())
            for (const QString& side : {left, right})
                if (!side.isNull())
                    if (const QString group = cToCG->ceilingGroupUniqueForCeilingUnique(side); !group.isNull())
                        ids->increaseLightEmitterCountForCGUnique(group);
    }
    // Ceilings that gain or lose a side work out their corners again before the bulbs are
    // placed under them.
    std::vector<fw::Rect> residedAreas;
    auto rework = [&](Ceiling* c) {
        c->_handleWNCChange();
        RoomUpdaterMemo::markChanged(floor, c);
        if (changedGroups)
            if (const std::optional<fw::Rect> r = RoomUpdaterMemo::noteBounds(floor, c))
                residedAreas.push_back(*r);
    };
    // Their groups' corners were read from them before: they and their bulbs follow too.
    std::set<QString> residedGroups;
    if (!resided.empty()) {
        for (const auto& c : ceilings)
            if (resided.count(c->unique())) {
                rework(c.get());
                if (const QString g = cToCG->ceilingGroupUniqueForCeilingUnique(c->unique()); !g.isNull())
                    residedGroups.insert(g);
            }
        for (const auto& g : groups)
            if (residedGroups.count(g->unique())) {
                g->_handleWNCChange();
                RoomUpdaterMemo::markChanged(floor, g.get());
            }
    }
    if (auto* lights = dynamic_cast<StandardLightMap*>(refs.standardLightMap.get())) {
        std::set<QString> groupsToPlace;
        if (changedGroups) {
            groupsToPlace = *changedGroups;
            const std::map<QString, int> lampsNow = ids->raisedLightEmitterCounts();
            auto addChanged = [&](const std::map<QString, int>& from, const std::map<QString, int>& to) {
                for (const auto& [g, n] : from)
                    if (const auto it = to.find(g); it == to.end() || it->second != n)
                        groupsToPlace.insert(g);
            };
            addChanged(lampsBefore, lampsNow);
            addChanged(lampsNow, lampsBefore);
            groupsToPlace.insert(residedGroups.begin(), residedGroups.end());
            if (renumbered.empty())
                lights->addGroupsWithBulbsIn(residedAreas, groupsToPlace);
            else
                addGroupsWithBulbs(*lights, groups, groupsToPlace, [&](CeilingGroup*, const StandardLightDesc& b) {
                    return renumbered.count(b.roomId) || roomUpdaterBulbIn(b, residedAreas);
                });
        }
        lights->updateMap(floor, accessor, changedGroups ? &groupsToPlace : nullptr, changedAreas);
    }
    // What this pass read and answered, for the next one; nothing changed the maps since.
    sides->mark();
    ids->markNumbered();
    if (whole) {
        pass->edits = ids->edits();
        ids->lastPass() = std::move(pass);
    }
    return resided;
}

int RoomUpdater::cgidForPoint(const fw::Point& p, AccessorFloor& accessor)
{
    auto* ids = accessor.floor ? dynamic_cast<ItemToCGIDMap_Floor*>(accessor.floor->floorRefs().itemToCGIDMap.get()) : nullptr;
    if (!ids)
        return 0;
    Ceiling* found = nullptr;
    for (const auto& c : surfacesOfKind<Ceiling>(accessor.newCeilings.get()))
        if (c->containsPoint(p))
            found = c.get();
    if (!found)
        return 0;
    return ids->ceilingCGID(found->unique()).value_or(0);
}

CeilingPointIndex::CeilingPointIndex(const std::vector<fw::Ref<Ceiling>>& ceilings) : _ceilings(ceilings)
{
    _outlines.reserve(ceilings.size());
    bool any = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const auto& c : ceilings) {
        _outlines.push_back(c->innerPointPath());
        const PlanPolygon& o = _outlines.back();
        if (o.isEmpty())
            continue;
        const fw::Rect b = o.bounds();
        if (!std::isfinite(b.origin.x) || !std::isfinite(b.origin.y) || !std::isfinite(b.maxX()) || !std::isfinite(b.maxY()))
            continue;
        x0 = any ? std::min(x0, b.origin.x) : b.origin.x;
        y0 = any ? std::min(y0, b.origin.y) : b.origin.y;
        x1 = any ? std::max(x1, b.maxX()) : b.maxX();
        y1 = any ? std::max(y1, b.maxY()) : b.maxY();
        any = true;
    }
    if (!any) {
        for (size_t i = 0; i < _outlines.size(); ++i)
            if (!_outlines[i].isEmpty())
                _unfiled.push_back(int(i));
        return;
    }
    _bounds = fw::Rect(x0, y0, x1 - x0, y1 - y0);
    // About one ceiling per cell.
    const int side = std::max(1, int(std::ceil(std::sqrt(double(ceilings.size())))));
    _columns = _bounds.size.width > 0 ? side : 1;
    _rows = _bounds.size.height > 0 ? side : 1;
    std::vector<std::pair<int, int>> filed;  // cell, ceiling
    for (size_t i = 0; i < _outlines.size(); ++i) {
        const PlanPolygon& o = _outlines[i];
        if (o.isEmpty())
            continue;
        const fw::Rect b = o.bounds();
        if (!std::isfinite(b.origin.x) || !std::isfinite(b.origin.y) || !std::isfinite(b.maxX()) || !std::isfinite(b.maxY())) {
            _unfiled.push_back(int(i));
            continue;
        }
        for (int r = _row(b.origin.y); r <= _row(b.maxY()); ++r)
            for (int col = _column(b.origin.x); col <= _column(b.maxX()); ++col)
                filed.emplace_back(r * _columns + col, int(i));
    }
    std::sort(filed.begin(), filed.end());
    _cellStart.assign(size_t(_columns * _rows) + 1, 0);
    _entries.reserve(filed.size());
    for (const auto& [cell, ceiling] : filed) {
        ++_cellStart[size_t(cell) + 1];
        _entries.push_back(ceiling);
    }
    for (size_t i = 1; i < _cellStart.size(); ++i)
        _cellStart[i] += _cellStart[i - 1];
}

int CeilingPointIndex::_column(double x) const
{
    // The cell of a coordinate never falls as it grows, so a ceiling filed from the cell of its
    // least x to that of its most is met from every point between.
    const double at = _bounds.size.width > 0 ? (x - _bounds.origin.x) / _bounds.size.width * _columns : 0;
    return std::clamp(int(std::floor(at)), 0, _columns - 1);
}

int CeilingPointIndex::_row(double y) const
{
    const double at = _bounds.size.height > 0 ? (y - _bounds.origin.y) / _bounds.size.height * _rows : 0;
    return std::clamp(int(std::floor(at)), 0, _rows - 1);
}

Ceiling* CeilingPointIndex::ceilingAt(const fw::Point& p) const
{
    if (std::isnan(p.x) || std::isnan(p.y)) {
        // Each ceiling says so, as the scan's tests did.
        for (const auto& c : _ceilings)
            c->containsPoint(p);
        return nullptr;
    }
    int found = -1;
    // Outlines without finite bounds are tested whatever the point.
    for (auto it = _unfiled.rbegin(); it != _unfiled.rend() && found < 0; ++it)
        if (_outlines[size_t(*it)].containsPoint(p))
            found = *it;
    if (!_cellStart.empty() && p.x >= _bounds.origin.x && p.x <= _bounds.maxX() && p.y >= _bounds.origin.y && p.y <= _bounds.maxY()) {
        const size_t cell = size_t(_row(p.y) * _columns + _column(p.x));
        for (size_t e = _cellStart[cell + 1]; e > _cellStart[cell] && _entries[e - 1] > found; --e)
            if (_outlines[size_t(_entries[e - 1])].containsPoint(p)) {
                found = _entries[e - 1];
                break;
            }
    }
    return found < 0 ? nullptr : _ceilings[size_t(found)].get();
}
