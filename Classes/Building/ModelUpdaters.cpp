#include "Classes/Building/ModelUpdaters.h"

#include "Classes/Building/Building.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/CeilingCells.h"
#include "Classes/Building/CeilingGroup.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorRefs.h"
#include "Classes/Building/FullUpdate.h"
#include "Classes/Building/GraphRoomUpdaters.h"
#include "Classes/Building/ModelQuery.h"
#include "Classes/Building/PickIdLinks.h"
#include "Classes/Building/RoomMaps.h"
#include "Classes/Building/RoomUpdater.h"
#include "Classes/Building/Room.h"
#include "Classes/Building/StackBuilding.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Gap.h"
#include "Classes/Model/Stair.h"
#include "Classes/Model/Wall.h"
#include "Classes/Model/XMLSelectable.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/IACBehaviour.h"
#include "Classes/Transactions/QueueContext.h"
#include "Classes/Transactions/SFMarker.h"
#include "Classes/Transactions/UndoFloorCommands.h"
#include "Classes/Transactions/UpdateGraphSeams.h"

#include "Platform/Core/Log.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace {
bool hasNaN(const fw::Point& p) { return std::isnan(p.x) || std::isnan(p.y); }

// A NaN point is never inside, and says so.
bool pathContains(const PlanPolygon* path, const fw::Point& p)
{
    if (!path)
        return false;
    if (hasNaN(p)) {
        fw::logf("%s - %@", "vbpBezierPathContainsPoint", "pPt contains nan-values");
        return false;
    }
    return path->containsPoint(p);
}

bool separationContains(fw::Object* surface, const fw::Point& p)
{
    auto* s = dynamic_cast<CSelectable*>(surface);
    return s && pathContains(s->separationPath(), p);
}

void logPath(const PlanPolygon* path)
{
    const auto& points = path ? path->points() : std::vector<fw::Point>();
    fw::logf("%s - %@ : %@, %i", "gdfLogBezierPath", "BEZIER PATH", "[Ceiling separationPath]", int(points.size() + (points.empty() ? 0 : 1)));
    for (size_t i = 0; i < points.size(); ++i)
        fw::logf("%s - %@ : %f, %f", "gdfLogBezierPath", i == 0 ? "moveto" : "lineto", points[i].x, points[i].y);
    if (!points.empty())
        fw::logf("%s - %@", "gdfLogBezierPath", "closepath");
}

GapToDaylightMap* daylightMapOf(Floor* floor)
{
    if (!floor)
        return nullptr;
    FloorRefs& refs = floor->floorRefs();
    if (!refs.gapToDaylightMap)
        refs.gapToDaylightMap = fw::make<GapToDaylightMap>();
    return dynamic_cast<GapToDaylightMap*>(refs.gapToDaylightMap.get());
}

struct BuildingModelUpdaters final : IModelUpdaters {
    void mapGapsToDaylight(AccessorDoc& a, QueueContext* q) override { GapToDaylightUpdater::fullChange(a, q); }
    void mapStairsToGroups(AccessorDoc& a, QueueContext* q) override { StairToCGUpdater::fullChange(a, q); }
    void linkMeshPickIds(AccessorDoc& a, QueueContext*) override { PickIdLinks::link(a); }
    void updateBaseHeights(AccessorDoc& a, QueueContext* q, bool full) override
    {
        full ? BaseHeightUpdater::fullChange(a, q) : BaseHeightUpdater::minorChange(a, q);
    }
    void updateWindowLights(AccessorDoc& a, QueueContext* q) override { WindowLightUpdater::fullChange(a, q); }
    void updateStacking(AccessorDoc& a, QueueContext* q) override { StackBuildingUpdater::fullChange(a, q); }
    void rebuildTerrainBounds(AccessorDoc& a, QueueContext* q) override { TerrainBoundsUpdater::fullChange(a, q); }
};
}  // namespace

IModelUpdaters& buildingModelUpdaters()
{
    static BuildingModelUpdaters updaters;
    return updaters;
}

// ---------------------------------------------------------------------------
// Daylight

namespace {
// The surfaces of a list around the walls a pass asks about, found in one walk of the list: those
// of a wall's first node whose room holds the wall, the ones and in the order a query of the list
// (CeilingsForWall) answers.
class SurfacesAroundWalls {
public:
    explicit SurfacesAroundWalls(fw::Array* list) : _list(list) {}
    // Before the first answer: the walls to be asked about.
    void want(fw::Object* wall)
    {
        if (auto* w = dynamic_cast<IRoomWall*>(wall); w && w->roomOriginNode())
            _byNode.try_emplace(w->roomOriginNode());
    }
    std::vector<fw::Object*> around(fw::Object* wall)
    {
        std::vector<fw::Object*> out;
        auto* w = dynamic_cast<IRoomWall*>(wall);
        if (!w || !_list)
            return out;
        auto holds = [w](fw::Object* surface) {
            CSelectable* s = SurfaceOfItem(surface);
            Room* room = s ? s->room() : nullptr;
            return room && room->containsWall(w);
        };
        if (!_built)
            build();
        const auto it = _byNode.find(w->roomOriginNode());
        if (it == _byNode.end()) {
            // A wall not announced: the whole list.
            for (const fw::Value& v : *_list)
                if (holds(v.toObject()))
                    out.push_back(v.toObject());
            return out;
        }
        for (fw::Object* surface : it->second)
            if (holds(surface))
                out.push_back(surface);
        return out;
    }

private:
    void build()
    {
        _built = true;
        if (_byNode.empty())
            return;
        for (const fw::Value& v : *_list) {
            CSelectable* s = SurfaceOfItem(v.toObject());
            if (Room* room = s ? s->room() : nullptr)
                for (const RoomNodeRef& n : room->nodes()) {
                    const auto it = _byNode.find(n.get());
                    // A cycle through a node twice lists the surface once.
                    if (it != _byNode.end() && (it->second.empty() || it->second.back() != v.toObject()))
                        it->second.push_back(v.toObject());
                }
        }
    }
    fw::Array* _list;
    bool _built = false;
    std::unordered_map<const IRoomNode*, std::vector<fw::Object*>> _byNode;
};

// The floor's ceilings filed by their separation paths' bounds (a path holds no point outside
// them), so that each opening of a pass asks a few ceilings instead of every one.
class SeparationGrid {
public:
    explicit SeparationGrid(fw::Array* ceilings) : _ceilings(ceilings) {}
    // Every ceiling whose path may hold the point (a finite one).
    template <class F>
    void forEachNear(const fw::Point& p, F&& f)
    {
        if (!_built)
            build();
        _cells.visit(p, [&](size_t i) { f(_filed[i]); });
    }

private:
    // Made at the first question: a pass whose openings all lie between two rooms asks none.
    void build()
    {
        _built = true;
        std::vector<fw::Rect> bounds;
        if (_ceilings)
            for (const fw::Value& v : *_ceilings) {
                CSelectable* c = SurfaceOfItem(v.toObject());
                const PlanPolygon* path = c ? c->separationPath() : nullptr;
                if (!path || path->points().empty())
                    continue;  // holds no point
                double x0 = path->points()[0].x, y0 = path->points()[0].y, x1 = x0, y1 = y0;
                for (const fw::Point& q : path->points()) {
                    x0 = std::min(x0, q.x), y0 = std::min(y0, q.y);
                    x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
                }
                _filed.push_back(v.toObject());
                // No finite bounds: asked at every point (the cells keep an empty box for every point).
                const bool finite = std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1);
                bounds.push_back(finite ? fw::Rect(x0, y0, x1 - x0, y1 - y0) : fw::Rect());
            }
        _cells.sort(bounds);
    }

    fw::Array* _ceilings;
    bool _built = false;
    std::vector<fw::Object*> _filed;
    CeilingCells _cells;
};

// With the pass's look-ups, or (both null) asking the floor's lists.
int daylightDirectionOf(Gap* gap, AccessorDoc& accessor, SurfacesAroundWalls* ceilingsAround, SeparationGrid* grid)
{
    Floor* floor = accessor.behaviour ? accessor.behaviour->GetFloor() : nullptr;
    if (!gap || !gap->wall() || !floor)
        return 0;
    fw::Object* room = nullptr;
    if (ceilingsAround) {
        const std::vector<fw::Object*> sides = ceilingsAround->around(gap->wall());
        if (sides.size() != 1)
            return 0;
        room = sides[0];
    } else {
        const fw::Ref<fw::Array> sides = CeilingsForWall(gap->wall(), accessor, floor);
        if (!sides || sides->count() != 1)
            return 0;
        room = sides->objectAtIndex(0).toObject();
    }
    const fw::Point centre = gap->centerPoint();
    // A point that is not a number is never inside, and each path asked says so: every one is asked.
    if (grid && !hasNaN(centre)) {
        bool inOther = false;
        grid->forEachNear(centre, [&](fw::Object* c) { inOther = inOther || (c != room && separationContains(c, centre)); });
        if (inOther)
            return 0;
    } else if (fw::Array* all = accessor.behaviour->CeilingsInFloor()) {
        for (const fw::Value& v : *all)
            if (v.toObject() != room && separationContains(v.toObject(), centre))
                return 0;
    }
    auto* r = dynamic_cast<CSelectable*>(room);
    const PlanPolygon* path = r ? r->separationPath() : nullptr;
    if (pathContains(path, gap->south()))
        return 1;
    if (pathContains(path, gap->north()))
        return -1;
    fw::logf("%s - %@", "rebuildDaylightDirectionForGap", "no point in separation path!");
    for (auto [label, p] : {std::pair{"origin", gap->origin()}, {"south", gap->south()}, {"north", gap->north()}})
        fw::logf("%s - %@ : %f, %f", "rebuildDaylightDirectionForGap", label, p.x, p.y);
    logPath(path);
    return 0;
}
}  // namespace

int GapToDaylightUpdater::daylightDirection(Gap* gap, AccessorDoc& accessor)
{
    return daylightDirectionOf(gap, accessor, nullptr, nullptr);
}

void GapToDaylightUpdater::fullChange(AccessorDoc& accessor, QueueContext* queueContext)
{
    if (!queueContext || !queueContext->daylightGaps || !accessor.behaviour)
        return;
    GapToDaylightMap* map = daylightMapOf(accessor.behaviour->GetFloor());
    if (!map)
        return;
    const fw::Ref<fw::Array> gaps = queueContext->daylightGaps->allObjects();
    if (gaps->count() == 0)
        return;
    Floor* floor = accessor.behaviour->GetFloor();
    SurfacesAroundWalls ceilingsAround(floor ? floor->getCeilings(accessor) : nullptr);
    for (const fw::Value& v : *gaps)
        if (auto* gap = dynamic_cast<Gap*>(v.toObject()); gap && gap->wall())
            ceilingsAround.want(gap->wall());
    SeparationGrid grid(accessor.behaviour->CeilingsInFloor());
    bool emittersChanged = false;
    for (const fw::Value& v : *gaps) {
        auto* gap = dynamic_cast<Gap*>(v.toObject());
        if (!gap || gap->unique().isEmpty())
            continue;
        const int d = daylightDirectionOf(gap, accessor, &ceilingsAround, &grid);
        // The first computation always stores, even 0: a missing entry compares as 100.
        const int before = map->daylightDirectionForGapUnique(gap->unique()).value_or(100);
        if (d == before)
            continue;
        const bool emitted = gap->isLightEmitter();
        map->setDaylightDirection(d, gap->unique());
        emittersChanged = emittersChanged || gap->isLightEmitter() != emitted;
        if (SFMarker* marker = accessor.GetSFMarker())
            marker->AddReloadModel(gap, false);
    }
    // The rooms were mapped before this (the run order puts the maps first): a window that now lets
    // daylight in, or no longer does, changes whether its rooms need default bulbs.
    if (emittersChanged && IsAccessorFloor(&accessor))
        RoomUpdater::updateMaps(static_cast<AccessorFloor&>(accessor));
}

// ---------------------------------------------------------------------------
// Stairs in rooms

void StairToCGUpdater::fullChange(AccessorDoc& accessor, QueueContext*)
{
    Building* building = accessor.building;
    if (!building || !accessor.behaviour || FullUpdate::defersBuildingWork())
        return;
    StairToCGMap_Building fresh;
    const fw::Ref<fw::Set> stairs = accessor.behaviour->StairsInBuilding();
    const fw::Ref<fw::Array> stairList = stairs ? stairs->allObjects() : fw::make<fw::Array>();
    for (const fw::Value& v : *stairList) {
        auto* stair = dynamic_cast<XMLSelectable*>(v.toObject());
        if (!stair)
            continue;
        const fw::Point points[5] = {stair->centerPoint(), stair->northwest(), stair->northeast(), stair->southwest(),
                                     stair->southeast()};
        for (Floor* f : stair->relevantFloors()) {
            fw::Array* groups = f ? accessor.behaviour->CeilingGroupsInFloor(f) : nullptr;
            if (!groups)
                continue;
            for (const fw::Value& g : *groups)
                for (const fw::Point& p : points)
                    if (separationContains(g.toObject(), p)) {
                        fresh.connectStair(stair, g.toObject(), f->unique());
                        break;
                    }
        }
    }
    auto& refs = building->buildingRefs();
    if (!dynamic_cast<StairToCGMap_Building*>(refs.stairToCGMap.get()))
        refs.stairToCGMap = fw::make<StairToCGMap_Building>();
    auto* map = static_cast<StairToCGMap_Building*>(refs.stairToCGMap.get());
    SFMarker* marker = accessor.GetSFMarker();
    for (fw::Object* stair : map->updateToMap(fresh, accessor))
        if (marker)
            marker->AddReloadModel(stair, false);
}

// ---------------------------------------------------------------------------
// Room ids of items

void ItemToCGIDUpdater::fullChange(AccessorDoc& accessor, QueueContext*)
{
    _updateSelectedFloor(accessor);
    _updateBuilding(accessor);
}

void ItemToCGIDUpdater::forecastForFurniture(Furniture* furniture, int* outCGID, AccessorDoc& accessor)
{
    if (!outCGID)
        return;
    *outCGID = 0;
    Floor* floor = furniture ? furniture->floor() : nullptr;
    fw::Array* ceilings = floor && accessor.behaviour ? accessor.behaviour->CeilingsInFloor(floor) : nullptr;
    auto* ids = floor ? dynamic_cast<ItemToCGIDMap_Floor*>(floor->floorRefs().itemToCGIDMap.get()) : nullptr;
    if (!ceilings || !ids)
        return;
    const std::array<fw::Point, 4> frame = furniture->getRotatedFrame();
    for (const fw::Value& c : *ceilings)
        for (const fw::Point& p : frame)
            if (separationContains(c.toObject(), p))
                *outCGID = ids->cgidForCeilingUnique(c.as<CSelectable>()->unique());
}

void ItemToCGIDUpdater::_updateSelectedFloor(AccessorDoc& accessor)
{
    if (IsAccessorFloor(&accessor) && !roomMapsDoneEarlierInRun(accessor, UpdateMap::itemToCGID))
        RoomUpdater::updateMaps(static_cast<AccessorFloor&>(accessor));
}

void ItemToCGIDUpdater::_updateBuilding(AccessorDoc& accessor)
{
    Building* building = accessor.building;
    auto* map = building ? dynamic_cast<ItemToCGIDMap_Building*>(building->buildingRefs().itemToCGIDMap.get()) : nullptr;
    if (!map || !accessor.behaviour || FullUpdate::defersBuildingWork())
        return;
    const fw::Ref<fw::Set> stairs = accessor.behaviour->StairsInBuilding();
    const fw::Ref<fw::Array> stairList = stairs ? stairs->allObjects() : fw::make<fw::Array>();
    SFMarker* marker = accessor.GetSFMarker();
    for (const fw::Value& v : *stairList) {
        auto* stair = dynamic_cast<Stair*>(v.toObject());
        CGIDsDescFurnitureNF* desc = stair ? map->cgidsDescForStairNFUnique(stair->unique()) : nullptr;
        if (!desc)
            continue;
        const std::array<fw::Point, 4> frame = stair->getRotatedFrame();
        bool changed = false;
        for (Floor* f : stair->relevantFloors()) {
            if (!f)
                continue;
            // The first ceiling of the floor that holds a corner gives the room, through that floor's own map.
            fw::Array* ceilings = accessor.behaviour->CeilingsInFloor(f);
            auto* ids = dynamic_cast<ItemToCGIDMap_Floor*>(f->floorRefs().itemToCGIDMap.get());
            int roomId = 0;
            if (ceilings && ids)
                for (const fw::Value& c : *ceilings)
                    if (std::any_of(frame.begin(), frame.end(), [&](const fw::Point& p) { return separationContains(c.toObject(), p); })) {
                        roomId = ids->cgidForCeilingUnique(c.as<CSelectable>()->unique());
                        break;
                    }
            changed |= desc->setRoomId(roomId, f->unique());
        }
        if (changed && marker)
            marker->AddChangeCGIDs(stair);
    }
}

// ---------------------------------------------------------------------------
// Base heights

void BaseHeightUpdater::fullChange(AccessorDoc& accessor, QueueContext*)
{
    SFMarker* marker = accessor.GetSFMarker();
    const fw::Ref<fw::Array> items = accessor.behaviour ? accessor.behaviour->XMLSelectablesInFloor() : fw::Ref<fw::Array>();
    if (!marker || !items)
        return;
    for (const fw::Value& v : *items)
        marker->AddToList(SFMarker::cmdsChangeBaseHeight, v.toObject());
}

void BaseHeightUpdater::minorChange(AccessorDoc& accessor, QueueContext* queueContext)
{
    SFMarker* marker = accessor.GetSFMarker();
    if (!marker || !queueContext || !queueContext->movedObjects)
        return;
    for (const fw::Value& v : *queueContext->movedObjects)
        if (dynamic_cast<XMLSelectable*>(v.toObject()))
            marker->AddToList(SFMarker::cmdsChangeBaseHeight, v.toObject());
}

// ---------------------------------------------------------------------------
// Window lights

namespace {
// The groups of each floor whose window lights were not empty after the last pass: a group
// without a daylight opening in its walls ends empty, so those and the groups of the floor's
// daylight openings are all a pass has to build again.
std::unordered_map<const Floor*, std::vector<fw::WeakRef<CeilingGroup>>>& groupsWithLights()
{
    static std::unordered_map<const Floor*, std::vector<fw::WeakRef<CeilingGroup>>> groups;
    return groups;
}

// Gives each opening of the group's lights its configuration where it changed.
void applyGapLights(CeilingGroup* group, SFMarker* marker)
{
    for (const fw::Ref<GapLightConfigWrap>& wrap : group->gapLightsDesc()->wraps) {
        GapLightConfig* config = wrap->gapLightConfig();
        auto* gap = config ? dynamic_cast<Gap*>(config->object) : nullptr;
        if (!gap)
            continue;
        auto* current = dynamic_cast<GapLightConfigWrap*>(gap->lightConfigWrap());
        if (current && current->gapLightConfig() && GapLightConfigsEqual(*current->gapLightConfig(), *config))
            continue;
        gap->setLightConfigWrap(wrap.get());
        if (marker)
            marker->AddToList(SFMarker::cmdsUpdateWindowLights, gap);
    }
}
}  // namespace

void WindowLightUpdater::fullChange(AccessorDoc& accessor, QueueContext*)
{
    fw::Array* groups = accessor.behaviour ? accessor.behaviour->CeilingGroupsInFloor() : nullptr;
    Floor* floor = accessor.behaviour ? accessor.behaviour->GetFloor() : nullptr;
    if (!groups || !floor)
        return;
    // Candidates: the groups around the walls of daylight openings, and those that had lights.
    QSet<const CeilingGroup*> candidates;
    std::vector<fw::WeakRef<CeilingGroup>>& lit = groupsWithLights()[floor];
    std::vector<fw::Ref<CeilingGroup>> hadLights;
    for (const fw::WeakRef<CeilingGroup>& weak : lit)
        if (fw::Ref<CeilingGroup> g = weak.lock()) {
            candidates.insert(g.get());
            hadLights.push_back(std::move(g));
        }
    std::vector<Gap*> daylit;
    if (fw::Array* gaps = accessor.behaviour->GapsInFloor())
        for (const fw::Value& v : *gaps)
            if (auto* gap = dynamic_cast<Gap*>(v.toObject()); gap && gap->wall() && DaylightDirectionForGap(gap, nullptr))
                daylit.push_back(gap);
    SurfacesAroundWalls groupsAround(floor->getCeilingGroups(accessor));
    for (Gap* gap : daylit)
        groupsAround.want(gap->wall());
    for (Gap* gap : daylit)
        for (fw::Object* g : groupsAround.around(gap->wall()))
            candidates.insert(dynamic_cast<CeilingGroup*>(g));
    lit.clear();
    if (candidates.isEmpty())
        return;
    SFMarker* marker = accessor.GetSFMarker();
    // In the list's order, as a pass over every group sets an opening's light.
    for (const fw::Value& v : *groups) {
        auto* group = dynamic_cast<CeilingGroup*>(v.toObject());
        if (!group || !candidates.remove(group))
            continue;
        group->invalidateGapLightsDesc();
        if (group->gapLightsDesc()->wraps.empty())
            continue;
        lit.emplace_back(group);
        applyGapLights(group, marker);
    }
    // A group out of the list (an undo holds it) keeps its lights: it is built again if it returns.
    for (const fw::Ref<CeilingGroup>& g : hadLights)
        if (candidates.contains(g.get()))
            lit.emplace_back(g);
}

// ---------------------------------------------------------------------------
// Storeys

void StackBuildingUpdater::fullChange(AccessorDoc& accessor, QueueContext*)
{
    Building* building = accessor.building;
    if (!building || FullUpdate::defersBuildingWork())
        return;
    if (building->floors()->count() < 2) {
        // Not stacked: a storey's kept layer would only hold its ceilings.
        for (const fw::Value& v : *building->floors())
            if (Floor* f = v.as<Floor>())
                f->floorRefs().stackMemo.reset();
        return;
    }
    std::vector<Floor*> floors;
    std::vector<StackLayer*> layers;
    for (const fw::Value& v : *building->floors())
        if (Floor* f = v.as<Floor>()) {
            floors.push_back(f);
            // Each storey's layer as it was, its changed ceilings worked out again.
            layers.push_back(RefreshStackLayer(f, accessor));
        }
    StackLayerRanges(layers);
    bool changed = false;
    for (size_t i = 0; i < floors.size(); ++i) {
        Floor* f = floors[i];
        const float stacked = layers[i]->StackedDefaultWallHeight();
        const float current = f->defaultWallHeight();
        // A height that is not a number would spread to every storey above: it is never written.
        if (std::isnan(stacked)) {
            fw::logf("%s - %@", "-[StackBuildingUpdater fullChange:queueContext:]", "stacked height is not a number");
            continue;
        }
        if (stacked == current && !std::isnan(current))
            continue;
        // A document just read keeps the heights it was saved with.
        if (FullUpdate::keepsStoredHeights() && !std::isnan(current))
            continue;
        f->setValueForKeyPath(fw::Value(stacked), "properties.defaultWallHeight");
        changed = true;
    }
    if (changed) {
        building->stackHeightWillChange(accessor);
        FloorStackDidChange(accessor, false);
    }
}

// ---------------------------------------------------------------------------
// Terrain

void TerrainBoundsUpdater::fullChange(AccessorDoc& accessor, QueueContext*)
{
    Building* building = accessor.building;
    Floor* floor = accessor.behaviour ? accessor.behaviour->GetFloor() : nullptr;
    if (!building || !floor || building->groundFloor() != floor)
        return;
    auto bounds = fw::make<fw::Array>();
    if (fw::Array* ceilings = accessor.behaviour->CeilingsInFloor())
        for (const fw::Value& v : *ceilings)
            if (auto* c = dynamic_cast<Selectable*>(v.toObject()))
                bounds->addObject(fw::Value(c->closeBounds()));
    building->setBoundsForTerrain(bounds);
}
