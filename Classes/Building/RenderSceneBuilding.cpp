/*
 * Answers a renderer's questions about the building through one shared object: camera position,
 * ceilings over a plan point, neighbouring groups and the gaps outside a set of groups. Groups
 * travel as plain objects and are cast back to CeilingGroup here; a wrong type gives an empty or
 * neutral answer. Two answers are cached between calls, the per-floor cell indices and the last
 * set of outside gaps, each behind its own mutex. Both caches hold raw pointers that do not keep
 * their objects alive, so they are checked against stamps before anything behind them is read.
 */
#include "Classes/Building/RenderSceneBuilding.h"

#include "Classes/3D/Resources/AcceptedRoomSet.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/BuildingRefs.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/CeilingCellIndex.h"
#include "Classes/Building/CeilingGroup.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/ModelQuery.h"
#include "Classes/Building/Room.h"
#include "Classes/Building/RoomMaps.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/Model/Gap.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/IACBehaviour.h"

#include "Platform/Core/Set.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace {

// Without a description the output stays as the caller initialised it.
void copyPlane(const PlaneDesc* desc, float out[4])
{
    if (!desc)
        return;
    // The room plane works on (x, height, y); the scene's y is the height.
    const MPlane& p = desc->plane();
    out[0] = p.normal.x;
    out[1] = p.normal.y;
    out[2] = p.normal.z;
    out[3] = p.d;
}

// Room walls that are not of type Wall are left out. The pointers are borrowed from the room and
// go stale when its wall list is rebuilt and the walls are let go.
std::vector<Wall*> roomWallsOf(fw::Object* group)
{
    std::vector<Wall*> walls;
    auto* g = dynamic_cast<CeilingGroup*>(group);
    if (Room* room = g ? g->room() : nullptr)
        for (const RoomWallRef& w : room->walls())
            if (auto* wall = dynamic_cast<Wall*>(w.get()))
                walls.push_back(wall);
    return walls;
}

struct BuildingRenderScene final : IRenderSceneBuilding {
    bool cameraPosition(AccessorDoc* accessor, double& x, double& y, double& height) override
    {
        auto* camera = accessor ? dynamic_cast<CameraRep*>(accessor->newCameraRep) : nullptr;
        // The three outputs are written only on success.
        if (!camera)
            return false;
        const fw::Point c = camera->centerPoint();
        x = c.x;
        y = c.y;
        height = camera->height();
        return true;
    }

    std::vector<FloorCeilings> ceilingsAt(AccessorDoc* accessor, double x, double y) override
    {
        std::vector<FloorCeilings> floors;
        if (!accessor || !accessor->building || !accessor->behaviour)
            return floors;
        const fw::Point at(x, y);
        // The lock spans the whole loop because the index that indexFor returns is used in place,
        // inside the shared map.
        const std::lock_guard lock(cellIndicesLock);
        ++calls;
        for (const fw::Value& fv : *accessor->building->floors()) {
            auto* floor = fv.as<Floor>();
            if (!floor)
                continue;
            FloorCeilings entry;
            // A floor without a ceiling list still gets an entry, so the result follows the order
            // of the building's floors.
            entry.stackHeightStart = floor->stackHeightStart();
            if (fw::Array* ceilings = accessor->behaviour->CeilingsInFloor(floor))
                for (::Ceiling* ceiling : indexFor(floor).ceilingsAt(ceilings, at)) {
                    IRenderSceneBuilding::Ceiling room;
                    room.group = ceiling->ceilingGroup(*accessor);
                    copyPlane(ceiling->floorPlaneDesc(), room.floorPlane);
                    copyPlane(ceiling->ceilingPlaneDesc(), room.ceilingPlane);
                    entry.ceilings.push_back(room);
                }
            floors.push_back(std::move(entry));
        }
        // Floors of closed documents are let go once they have not been asked for a while.
        if (cellIndices.size() > 32)
            std::erase_if(cellIndices, [&](const auto& e) { return calls - e.second.lastCall > 1024; });
        return floors;
    }

    // Every frame asks where the camera stands: each floor keeps its ceilings sorted into cells.
    // Entries are compared by list and stamps before use, so one left by a deleted floor is
    // only sorted anew, never read.
    CeilingCellIndex& indexFor(Floor* floor)
    {
        // The first request for a floor creates its entry. Call this with cellIndicesLock held;
        // the reference stays valid when the map grows, until the entry is erased.
        CellIndexEntry& e = cellIndices[floor];
        e.lastCall = calls;
        return e.index;
    }
    struct CellIndexEntry {
        CeilingCellIndex index;
        quint64 lastCall = 0;
    };
    std::mutex cellIndicesLock;  // views of several documents may ask at once
    std::unordered_map<Floor*, CellIndexEntry> cellIndices;
    // Counts ceilingsAt calls and serves as the clock for lastCall; guarded by cellIndicesLock.
    quint64 calls = 0;

    bool roomHasVirtualWall(fw::Object* group) override
    {
        auto* g = dynamic_cast<CeilingGroup*>(group);
        Room* room = g ? g->room() : nullptr;
        if (!room)
            return false;
        // Reads the room's full wall list instead of roomWallsOf, which would drop walls of other
        // types.
        const auto& walls = room->walls();
        return std::any_of(walls.begin(), walls.end(), [](const RoomWallRef& w) { return w && w->isVirtualWall(); });
    }

    // Goes from the group's walls to their portal gaps and asks each such wall for the group on
    // its other side. Every portal adds its own result, so two portals into the same room can list
    // that group twice.
    std::vector<fw::Object*> groupsBehindPortals(fw::Object* group, AccessorDoc* accessor) override
    {
        std::vector<fw::Object*> behind;
        if (!accessor)
            return behind;
        for (Wall* wall : roomWallsOf(group)) {
            fw::Array* gaps = wall->gaps();
            if (!gaps)
                continue;
            for (const fw::Value& g : *gaps) {
                auto* gap = g.as<Gap>();
                if (!gap || !gap->doGetIsPortal())
                    continue;
                if (fw::Object* other = wall->counterPartCeilingGroup(group, accessor->services.get()))
                    behind.push_back(other);
            }
        }
        return behind;
    }

    // Follows the group's cgid to the stairs that touch it, then each stair's floor and cgid pairs
    // to the groups at its other ends. Several stairs to one group can list it repeatedly.
    std::vector<fw::Object*> groupsAcrossStairs(fw::Object* group, AccessorDoc* accessor) override
    {
        std::vector<fw::Object*> across;
        auto* g = dynamic_cast<CeilingGroup*>(group);
        if (!g || !accessor || !accessor->building)
            return across;
        auto* map = dynamic_cast<ItemToCGIDMap_Building*>(accessor->building->buildingRefs().itemToCGIDMap.get());
        if (!map)
            return across;
        const int cgid = g->cgid();
        // The named reference keeps the array alive for the whole loop.
        for (const fw::Ref<fw::Array> stairs = StairCGIDsDescsForCGID(cgid, *accessor); const fw::Value& s : *stairs) {
            CGIDsDescFurnitureNF* desc = map->cgidsDescForStairNFUnique(s.toString());
            if (!desc)
                continue;
            for (const fw::Ref<FloorUniqueCGIDPair>& pair : desc->floorUniqueCGIDPairs()) {
                Floor* floor = nullptr;
                // Skips the pair that leads back to the starting group, and pairs whose floor is
                // not in the building; the lookup also fills in floor for the call below.
                if (pair->cgid() == cgid || !accessor->building->hasFloorForUnique(pair->floorUnique(), &floor))
                    continue;
                if (fw::Object* other = CeilingGroupForCGID(pair->cgid(), *accessor, floor))
                    across.push_back(other);
            }
        }
        return across;
    }

    int32_t groupID(fw::Object* group) override
    {
        auto* g = dynamic_cast<CeilingGroup*>(group);
        return g ? g->cgid() : 0;
    }

    // Collects the uniques of the building's gaps, less those attached to the given groups' rooms
    // and those on free walls. A gap without a wall stays in. Just the last answer is cached, and
    // the groups are compared in order, so the same groups in another order are computed anew.
    fw::Ref<fw::Set> gapsOutside(const std::vector<fw::Object*>& groups, AccessorDoc* accessor) override
    {
        if (!accessor || !accessor->behaviour)
            return fw::make<fw::Set>();
        const std::lock_guard lock(gapsLock);
        // The answer holds while the rooms, the lists of gaps and ceilings (free walls follow the
        // rooms) and the gaps on the given rooms' walls stand still and no gap changed walls.
        std::vector<ListStamp> key;
        if (accessor->building)
            if (fw::Array* floors = accessor->building->floors()) {
                key.push_back({floors, floors->stamp()});
                for (const fw::Value& fv : *floors)
                    if (auto* floor = fv.as<Floor>())
                        for (fw::Array* list : {accessor->behaviour->GapsInFloor(floor), accessor->behaviour->CeilingsInFloor(floor)})
                            key.push_back({list, list ? list->stamp() : 0});
            }
        for (fw::Object* group : groups)
            for (Wall* wall : roomWallsOf(group))
                if (fw::Array* gaps = wall->gaps())
                    key.push_back({gaps, gaps->stamp()});
        // The order of the tests matters: the gap pointers in gapsHosts are followed last, after
        // the matching stamps have shown that the lists are unchanged.
        if (gapsAnswer && groups == gapsGroups && key == gapsKey && Room::topologyStamp() == gapsTopology
            && std::all_of(gapsHosts.begin(), gapsHosts.end(), [](const auto& h) { return h.first->wall() == h.second; }))
            return gapsAnswer;

        auto uniques = fw::make<fw::Set>();
        std::vector<fw::Object*> inside;
        for (fw::Object* group : groups)
            if (auto* g = dynamic_cast<CeilingGroup*>(group)) {
                const std::vector<fw::Object*> attached = g->gapsAttachedToRoomWalls();
                inside.insert(inside.end(), attached.begin(), attached.end());
            }
        // Sorted by address for the binary search below.
        std::sort(inside.begin(), inside.end());
        gapsHosts.clear();
        for (const fw::Ref<fw::Set> gaps = accessor->behaviour->GapsInBuilding(); const fw::Value& v : *gaps) {
            auto* gap = v.as<Gap>();
            if (!gap)
                continue;
            // Recorded before the filters, so that a skipped gap moving to another wall also ends
            // the cached answer.
            gapsHosts.emplace_back(gap, gap->wall());
            if (std::binary_search(inside.begin(), inside.end(), static_cast<fw::Object*>(gap)))
                continue;
            if (gap->wall() && gap->wall()->isFreeWall())
                continue;
            uniques->addObject(fw::Value(gap->unique()));
        }
        // A new set is made for each computation and the old one is not modified, so callers that
        // still hold it are unaffected.
        gapsAnswer = uniques;
        gapsGroups = groups;
        gapsKey = std::move(key);
        gapsTopology = Room::topologyStamp();
        return uniques;
    }

    struct ListStamp {
        const fw::Array* list = nullptr;  // compared only
        quint64 stamp = 0;
        bool operator==(const ListStamp&) const = default;
    };
    std::mutex gapsLock;
    fw::Ref<fw::Set> gapsAnswer;  // shared with the render states, which only read it
    std::vector<fw::Object*> gapsGroups;
    std::vector<ListStamp> gapsKey;
    quint64 gapsTopology = 0;
    std::vector<std::pair<Gap*, Wall*>> gapsHosts;  // compared only while the lists hold them
};

}  // namespace

IRenderSceneBuilding& buildingRenderScene()
{
    // One instance serves the whole process, so documents share both caches and their locks.
    static BuildingRenderScene building;
    return building;
}
