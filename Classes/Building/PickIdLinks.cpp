#include "Classes/Building/PickIdLinks.h"

#include "Classes/Building/Ceiling.h"
#include "Classes/Building/CeilingGroup.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorRefs.h"
#include "Classes/Building/Room.h"
#include "Classes/Building/RoomMaps.h"
#include "Classes/3D/Scene/MeshPIDRegistry.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/IACBehaviour.h"

#include <unordered_map>
#include <unordered_set>

// What a pass read of each group: a group is linked again when any of it differs, or when the
// maps step gave one of its room's walls other side ids.
struct PickIdMemo {
    struct Group {
        fw::WeakRef<CeilingGroup> group;
        int cgid = 0;
        bool triangles = false;
        std::vector<std::pair<fw::WeakRef<Ceiling>, bool>> ceilings;  // with whether each has triangles
        std::vector<const void*> nodes, walls;                         // the room's, filed in byItem
        quint64 pass = 0;
    };
    std::unordered_map<const CeilingGroup*, Group> groups;
    std::unordered_map<const void*, std::vector<const CeilingGroup*>> byItem;  // node or wall -> groups
    fw::WeakRef<ItemToCGIDMap_Floor> ids;  // the maps whose log of renumbered walls the passes read
    quint64 roomsStamp = 0;
    quint64 pass = 0;
    std::vector<const CeilingGroup*> lastLinked;

    void file(const CeilingGroup* g, const Group& e)
    {
        for (const auto* list : {&e.nodes, &e.walls})
            for (const void* item : *list)
                byItem[item].push_back(g);
    }
    void unfile(const CeilingGroup* g, const Group& e)
    {
        for (const auto* list : {&e.nodes, &e.walls})
            for (const void* item : *list)
                if (auto it = byItem.find(item); it != byItem.end()) {
                    std::erase(it->second, g);
                    if (it->second.empty())
                        byItem.erase(it);
                }
    }
};

namespace {
// The room's corners and walls as the links read them.
void readRoom(Room* room, std::vector<const void*>& nodes, std::vector<const void*>& walls)
{
    nodes.clear(), walls.clear();
    if (!room)
        return;
    for (const RoomNodeRef& n : room->nodes())
        nodes.push_back(n.get());
    for (const RoomWallRef& w : room->walls())
        walls.push_back(w.get());
}

void readCeilings(CeilingGroup* group, AccessorDoc& accessor, std::vector<std::pair<fw::WeakRef<Ceiling>, bool>>& into)
{
    into.clear();
    for (Ceiling* c : group->ceilings(accessor))
        into.emplace_back(c, c && c->hasTriangles());
}

bool sameCeilings(const std::vector<std::pair<fw::WeakRef<Ceiling>, bool>>& then, CeilingGroup* group, AccessorDoc& accessor)
{
    const std::vector<Ceiling*> now = group->ceilings(accessor);
    if (now.size() != then.size())
        return false;
    for (size_t i = 0; i < now.size(); ++i)
        if (then[i].first.lock().get() != now[i] || then[i].second != (now[i] && now[i]->hasTriangles()))
            return false;
    return true;
}

bool sameRoom(const PickIdMemo::Group& then, Room* room)
{
    if (!room)
        return then.nodes.empty() && then.walls.empty();
    const std::vector<RoomNodeRef>& nodes = room->nodes();
    const std::vector<RoomWallRef>& walls = room->walls();
    if (nodes.size() != then.nodes.size() || walls.size() != then.walls.size())
        return false;
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].get() != then.nodes[i])
            return false;
    for (size_t i = 0; i < walls.size(); ++i)
        if (walls[i].get() != then.walls[i])
            return false;
    return true;
}

void linkGroup(CeilingGroup* group, AccessorDoc& accessor)
{
    Room* room = group->room();
    if (!room || !group->hasTriangles())
        return;
    const int g = group->cgid();
    auto idFor = [g](Wall* w) { return w->meshPIDSet().IdFacingRoom(g, w->leftMeshNodeRoomId(), w->rightMeshNodeRoomId()); };
    for (const RoomNodeRef& n : room->nodes()) {
        auto* node = dynamic_cast<Node*>(n.get());
        if (!node)
            continue;
        const WallList walls = node->nonVirtualWallsInRoom(room);
        if (walls.size() < 2)
            continue;
        std::vector<int32_t> ids;
        for (const fw::Ref<Wall>& w : walls)
            ids.push_back(idFor(w.get()));
        MeshPIDRegistry::LinkChain(ids.data(), int(ids.size()));
    }
    for (Ceiling* ceiling : group->ceilings(accessor)) {
        if (!ceiling || !ceiling->hasTriangles())
            continue;
        for (const RoomWallRef& rw : room->walls())
            if (auto* w = dynamic_cast<Wall*>(rw.get())) {
                MeshPIDRegistry::Link(idFor(w), ceiling->meshPIDSet().floorId);
                MeshPIDRegistry::Link(idFor(w), ceiling->meshPIDSet().ceilingId);
            }
    }
}

// The groups whose rooms have a wall the maps step turned another side to them since the last
// pass (a wall's id towards a room is that of the side whose room id is the room's).
std::unordered_set<const CeilingGroup*> renumberedGroups(const PickIdMemo& memo, ItemToCGIDMap_Floor* ids)
{
    std::unordered_set<const CeilingGroup*> queued;
    auto side = [](int g, int left, int right) { return g == left ? 1 : g == right ? 2 : 0; };
    for (const auto& [w, r] : ids->takeRenumberedWalls())
        if (const auto it = memo.byItem.find(static_cast<const IRoomWall*>(w)); it != memo.byItem.end())
            for (const CeilingGroup* g : it->second) {
                const int cgid = memo.groups.at(g).cgid;
                if (side(cgid, r.leftBefore, r.rightBefore) != side(cgid, r.left, r.right))
                    queued.insert(g);
            }
    return queued;
}
}  // namespace

bool& PickIdLinks::byFullPass()
{
    static bool full = false;
    return full;
}

void PickIdLinks::link(AccessorDoc& accessor, bool everyGroup)
{
    fw::Array* list = accessor.behaviour ? accessor.behaviour->CeilingGroupsInFloor() : nullptr;
    Floor* floor = accessor.behaviour ? accessor.behaviour->GetFloor() : nullptr;
    if (!list || !floor)
        return;
    std::shared_ptr<PickIdMemo>& kept = floor->floorRefs().pickIdMemo;
    if (!kept)
        kept = std::make_shared<PickIdMemo>();
    PickIdMemo& memo = *kept;
    auto* ids = dynamic_cast<ItemToCGIDMap_Floor*>(floor->floorRefs().itemToCGIDMap.get());
    // Maps made since the last pass do not know what changed before them.
    everyGroup = everyGroup || byFullPass() || !ids || memo.ids.lock().get() != ids;
    memo.ids = ids;
    const std::unordered_set<const CeilingGroup*> queued = ids ? renumberedGroups(memo, ids) : std::unordered_set<const CeilingGroup*>();
    const quint64 rooms = Room::topologyStamp();
    const bool roomsMoved = rooms != memo.roomsStamp;
    const quint64 pass = ++memo.pass;
    memo.lastLinked.clear();
    for (const fw::Value& v : *list) {
        auto* group = v.as<CeilingGroup>();
        if (!group)
            continue;
        auto [it, emplaced] = memo.groups.try_emplace(group);
        PickIdMemo::Group& e = it->second;
        if (e.pass == pass)
            continue;  // listed twice: linked once
        e.pass = pass;
        // A group that died and left its address to this one is new too.
        const bool fresh = emplaced || e.group.lock().get() != group;
        const int cgid = group->cgid();
        const bool triangles = group->room() && group->hasTriangles();
        const bool changed = everyGroup || fresh || queued.count(group) || e.cgid != cgid || e.triangles != triangles ||
                             (roomsMoved && !sameRoom(e, group->room())) || !sameCeilings(e.ceilings, group, accessor);
        if (!changed)
            continue;
        if (!emplaced)
            memo.unfile(group, e);
        e.group = group;
        e.cgid = cgid;
        e.triangles = triangles;
        readRoom(group->room(), e.nodes, e.walls);
        readCeilings(group, accessor, e.ceilings);
        memo.file(group, e);
        linkGroup(group, accessor);
        memo.lastLinked.push_back(group);
    }
    // Groups that left the list are forgotten: one that comes back is new.
    for (auto it = memo.groups.begin(); it != memo.groups.end();)
        if (it->second.pass != pass) {
            memo.unfile(it->first, it->second);
            it = memo.groups.erase(it);
        } else {
            ++it;
        }
    // Reading the rooms' walls may have built them; that changes no room's nodes.
    memo.roomsStamp = Room::topologyStamp();
}

std::vector<const CeilingGroup*> PickIdLinks::lastLinked(Floor* floor)
{
    const std::shared_ptr<PickIdMemo>& memo = floor ? floor->floorRefs().pickIdMemo : nullptr;
    return memo ? memo->lastLinked : std::vector<const CeilingGroup*>();
}
