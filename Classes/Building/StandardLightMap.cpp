/*
 * Keeps the default bulbs of registered room groups in step with the rooms and with the scene. A
 * group is registered first; updateMap then has placeLights work out its bulbs afresh, compares
 * them by index with the stored ones, and creates, updates or deletes scene nodes to match. The
 * same pass refiles the bulbs in a grid of cells, from which addGroupsWithBulbsIn finds the groups
 * an area touches. Descriptions, nodes and cells mirror each other, so a change to one must be
 * carried through to the others. The finder kept between calls saves searching for the ceilings
 * under the bulbs from scratch.
 */
#include "Classes/Building/StandardLightMap.h"

#include "Classes/Building/Ceiling.h"
#include "Classes/Building/CeilingGroup.h"
#include "Classes/Building/ConvexListGrow.h"
#include "Classes/Building/ConvexQueue.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorRefs.h"
#include "Classes/Building/RoomMaps.h"
#include "Classes/Building/RoomUpdaterMemo.h"
#include "Classes/Building/StandardLightSceneSeams.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Platform/Core/Log.h"

#include <algorithm>
#include <cmath>
#include <optional>

FW_DEFINE_CLASS(StandardLightMap, fw::Object, fw::NotArchivable)

void StandardLightMap::addCeilingGroupUnique(const QString& unique)
{
    static const char* const function = "-[StandardLightMap addCeilingGroup:]";
    if (unique.isNull()) {
        fw::logf("%s - %@ == NULL", function, "unique");
        return;
    }
    // A second registration must not reset the entry, because the stored bulbs are needed to find
    // their cells and nodes again.
    if (_lights.count(unique)) {
        fw::logf("%s - %@ != NULL", function, "[_standardLightSetForCGUnique objectForKey:unique]");
        return;
    }
    // The lookup itself creates an empty list. That entry is what makes updateMap consider the
    // group; no bulb is placed yet.
    _lights[unique];
}

namespace {
// Cells of 10 m: a room's bulbs fall in a few, and a changed room's bounds reach a few.
constexpr double kBulbCell = 1000;
// Indexes below 2^30 in size fit a qint64 and leave room to pack two of them into one key.
constexpr double kMostCellIndex = 1 << 30;
std::optional<qint64> bulbCellIndex(double v)
{
    // Rounds down rather than towards zero, so -5 falls in cell -1 and not in cell 0 together with
    // 5.
    const double at = std::floor(v / kBulbCell);
    // The negated comparison also turns away NaN, for which every less-than is false.
    if (!(std::fabs(at) < kMostCellIndex))
        return std::nullopt;
    return qint64(at);
}
// Rows stay below 2^30 in size, far less than the step of 2^32 between columns, so no two cells
// share a key even with negative indexes: column 1, row -1 gives 4294967295, and column 0, row -1
// gives -1.
qint64 bulbCellKey(qint64 column, qint64 row) { return column * (qint64(1) << 32) + row; }
}  // namespace

// Adding and removing are mirror images: a group with two bulbs in one cell is listed there twice,
// and each removal takes out one entry. Removal must therefore get the very descriptions that were
// filed, or stale entries stay behind.
void StandardLightMap::_file(const QString& group, const std::vector<StandardLightDesc>& bulbs, bool add)
{
    for (const StandardLightDesc& b : bulbs) {
        const std::optional<qint64> column = bulbCellIndex(b.x), row = bulbCellIndex(b.y);
        // A bulb at no finite place lies in no area.
        if (!column || !row)
            continue;
        const qint64 key = bulbCellKey(*column, *row);
        if (add) {
            _cells[key].push_back(group);
        } else if (auto it = _cells.find(key); it != _cells.end()) {
            std::vector<QString>& at = it->second;
            if (auto one = std::find(at.begin(), at.end(), group); one != at.end())
                at.erase(one);
            // Empty cells are dropped because addGroupsWithBulbsIn weighs the size of an area
            // against the number of cells in use.
            if (at.empty())
                _cells.erase(it);
        }
    }
}

// Adds to the set and keeps what is already in it; groups found earlier are not tested again.
void StandardLightMap::addGroupsWithBulbsIn(const std::vector<fw::Rect>& areas, std::set<QString>& groups) const
{
    auto in = [](const StandardLightDesc& b, const fw::Rect& r) {
        return b.x >= r.origin.x && b.x <= r.maxX() && b.y >= r.origin.y && b.y <= r.maxY();
    };
    auto anyIn = [&](const std::vector<StandardLightDesc>& bulbs, const fw::Rect& r) {
        return std::any_of(bulbs.begin(), bulbs.end(), [&](const StandardLightDesc& b) { return in(b, r); });
    };
    for (const fw::Rect& r : areas) {
        // An area from (500, 500) to (2500, 1500) covers columns 0 to 2 and rows 0 to 1, so it is
        // looked up by cell when at least 6 cells are in use.
        const std::optional<qint64> c0 = bulbCellIndex(r.origin.x), c1 = bulbCellIndex(r.maxX());
        const std::optional<qint64> r0 = bulbCellIndex(r.origin.y), r1 = bulbCellIndex(r.maxY());
        // An area of more cells than there are bulbs' cells asks every group.
        const bool cellwise = c0 && c1 && r0 && r1 && double(*c1 - *c0 + 1) * double(*r1 - *r0 + 1) <= double(_cells.size());
        // Also taken when a border of the area has no cell index, such as an infinite one.
        if (!cellwise) {
            for (const auto& [group, bulbs] : _lights)
                if (!groups.count(group) && anyIn(bulbs, r))
                    groups.insert(group);
            continue;
        }
        // A cell only suggests candidates, since it may reach beyond the area; the bulbs' exact
        // positions decide.
        for (qint64 column = *c0; column <= *c1; ++column)
            for (qint64 row = *r0; row <= *r1; ++row)
                if (auto cell = _cells.find(bulbCellKey(column, row)); cell != _cells.end())
                    for (const QString& group : cell->second)
                        if (!groups.count(group))
                            if (auto it = _lights.find(group); it != _lights.end() && anyIn(it->second, r))
                                groups.insert(group);
    }
}

void StandardLightMap::removeCeilingGroupUnique(const QString& unique, AccessorServices* accessor)
{
    // Must come before the descriptions are erased, as their positions tell which cells hold the
    // group.
    if (auto it = _lights.find(unique); it != _lights.end())
        _file(unique, it->second, false);
    _otherRooms.erase(unique);
    if (!_lights.erase(unique))
        fw::logf("%s - %@ == NULL", "-[StandardLightMap removeCeilingGroup:]", "lightSet");
    auto it = _nodes.find(unique);
    if (it == _nodes.end())
        return;
    // A null entry stands for a bulb that never got a node in the scene.
    for (void* node : it->second)
        if (node)
            fw::Seam<IStandardLightScene>::get().deleteBulb(node, accessor);
    _nodes.erase(it);
}

// The caller gets a copy of the list, but the nodes are the map's own and go away when it deletes
// their bulbs.
std::vector<void*> StandardLightMap::bulbNodesForCeilingGroupUnique(const QString& unique) const
{
    auto it = _nodes.find(unique);
    return it == _nodes.end() ? std::vector<void*>() : it->second;
}

// The pointer holds until the group is removed, but updateMap replaces the list's contents, so
// references to single bulbs don't outlive an update.
const std::vector<StandardLightDesc>* StandardLightMap::lightsForCeilingGroupUnique(const QString& unique) const
{
    auto it = _lights.find(unique);
    return it == _lights.end() ? nullptr : &it->second;
}

float StandardLightMap::luminanceFor(float m, float share)
{
    // The logarithm is 0 at 60, so the curve has no jump there. A room of 123 counts as 60 +
    // log2(64) = 66 and gets 66 * 0.018 = 1.188 for a share of 1.
    if (m > 60)
        m = 60 + std::log2(m - 60 + 1);
    return m * share * 0.018f;
}

// Only computes and leaves map and scene alone. The bulbs come in the order of the convex pieces,
// and updateMap pairs old and new bulbs by that order.
std::vector<StandardLightDesc> StandardLightMap::placeLights(CeilingGroup* group, int lightEmitterCount, AccessorDoc& accessor,
                                                             const CeilingPointFinder* finder)
{
    static const char* const function = "-[StandardLightSet updateCountAndConfiguration:]";
    std::vector<StandardLightDesc> lights;
    if (!group || !group->room()) {
        fw::logf("%s - %@", function, "skip");
        return lights;
    }
    // The empty list makes updateMap delete the bulbs the room had so far.
    if (lightEmitterCount != 0 || group->room()->containsVirtualWalls())
        return lights;
    Triangulation* t = group->triangulation();
    const float total = t ? t->areaSQCM() : 0;
    // Turns away NaN as well as 0, since the area is the divisor of every share below.
    if (!(total > 0))
        return lights;
    const fw::Ref<ConvexListGrow> pieces = ConvexFacade::convexListForTriangulationSource(group);
    if (!pieces)
        return lights;
    Floor* floor = group->floor();
    auto* ids = floor ? dynamic_cast<ItemToCGIDMap_Floor*>(floor->floorRefs().itemToCGIDMap.get()) : nullptr;
    const size_t n = pieces->convexes().size();
    for (const fw::Ref<ConvexQueue>& piece : pieces->convexes()) {
        const fw::Point c = piece->center();
        if (std::isnan(c.x) || std::isnan(c.y))
            fw::logf("%s - %@", function, "pos contains nan-values");
        Ceiling* under = finder ? finder->ceilingForPoint(c) : Ceiling::ceilingForPoint(c, floor, accessor);
        // A piece's centre on the line between two parts of the room lies in neither of them: the
        // bulb still hangs under the room's own ceiling, in its room.
        Ceiling* own = nullptr;
        if (!under) {
            const std::vector<Ceiling*> parts = group->ceilings(accessor);
            own = parts.empty() ? nullptr : parts.front();
        }
        // Both areas are in square centimetres here: a piece of 5 square metres in a room of 20
        // gives 50000 / 200000 = 0.25.
        float share = piece->areaSQM() * 10000 / total;
        // The limit is 10 square metres. A single piece filling a room of 8 gets share 2 and
        // luminance 8 * 2 * 0.018 = 0.288 instead of 0.144.
        if (n == 1 && total < 100000)
            share *= 2;  // a small room with one piece gets a brighter bulb
        StandardLightDesc d;
        d.x = float(c.x);
        d.y = float(c.y);
        // The height from ceilingHeightAt is taken as relative to the floor, so the stack start is
        // added; the result of heightAtPoint is used as it comes. Without a finite height the bulb
        // hangs from the stack start.
        if (own) {
            const float start = floor ? floor->stackHeightStart() : 0;
            const float h = own->ceilingHeightAt(c);
            d.height = (std::isfinite(h) ? start + h : start) - 60;
        } else {
            d.height = group->heightAtPoint(c, accessor) - 60;
        }
        d.weight = share;
        d.luminance = luminanceFor(total / 10000, share);
        Ceiling* room = under ? under : own;
        // The id is that of the ceiling found under the bulb, which may belong to another room
        // than the group; 0 stands for no ceiling or no id.
        d.roomId = room && ids ? ids->ceilingCGID(room->unique()).value_or(0) : 0;
        lights.push_back(d);
    }
    return lights;
}

CeilingPointFinder* StandardLightMap::_finderFor(Floor* floor, AccessorDoc& accessor, const std::vector<fw::Rect>* changedAreas)
{
    // The areas tell what changed since the last room update only if the finder was brought up
    // at that update.
    const int at = RoomUpdaterMemo::updateCount(floor);
    // With _finderAt at 6, bringUp is tried only at count 7. At count 8 an update was missed and
    // its areas are unknown, so the finder is made afresh, as it is when bringUp answers false.
    if (!(_finder && changedAreas && at == _finderAt + 1 && _finder->bringUp(floor, accessor, *changedAreas))) {
        _finder = std::make_shared<CeilingPointFinder>(floor, accessor);
        ++_finderMakes;
    }
    _finderAt = changedAreas ? at : -1;
    return _finder.get();
}

// Without a floor or its groups nothing is touched, and the stored bulbs stay as they are.
int StandardLightMap::updateMap(Floor* floor, AccessorDoc& accessor, const std::set<QString>* onlyGroups,
                                const std::vector<fw::Rect>* changedAreas)
{
    auto* ids = floor ? dynamic_cast<ItemToCGIDMap_Floor*>(floor->floorRefs().itemToCGIDMap.get()) : nullptr;
    fw::Array* groups = floor ? floor->getCeilingGroups(accessor) : nullptr;
    if (!groups)
        return 0;
    int changes = 0;
    // Brought up at every room update, so that the next one needs only its own areas.
    CeilingPointFinder* finder = changedAreas ? _finderFor(floor, accessor, changedAreas) : nullptr;
    // An empty list means no groups, while null means all of them. The return comes after the
    // finder was brought up, so its count does not fall behind.
    if (onlyGroups && onlyGroups->empty())
        return changes;
    // The few groups asked for are found by unique; the list is walked by identity only, so
    // that they are placed in its order.
    std::vector<const fw::Object*> asked;
    if (onlyGroups) {
        for (const QString& u : *onlyGroups)
            if (fw::Object* o = floor->getCeilingGroupForUnique(u, accessor))
                asked.push_back(o);
        // Sorted by address for the binary search below, which spares reading the unique of each
        // group that wasn't asked for.
        std::sort(asked.begin(), asked.end());
    }
    for (const fw::Value& v : *groups) {
        if (onlyGroups && !std::binary_search(asked.begin(), asked.end(), static_cast<const fw::Object*>(v.toObject())))
            continue;
        auto* g = v.as<CeilingGroup>();
        if (!g)
            continue;
        const QString u = g->unique();
        if (onlyGroups && !onlyGroups->count(u))
            continue;
        auto it = _lights.find(u);
        // Groups that were never registered get no bulbs; an update does not register them.
        if (it == _lights.end())
            continue;
        const int emitters = ids && ids->hasLightEmitterCount(u) ? ids->lightEmitterCountForCGUnique(u) : 0;
        // Without areas, the finder is made only once a group really needs placing, and then
        // serves the rest of the loop.
        if (!finder)
            finder = _finderFor(floor, accessor, nullptr);
        std::vector<StandardLightDesc> placed = placeLights(g, emitters, accessor, finder);
        std::vector<StandardLightDesc>& bulbs = it->second;
        std::vector<void*>& nodes = _nodes[u];
        // Keeps one node slot per stored bulb; slots of a group seen for the first time start as
        // null.
        nodes.resize(bulbs.size(), nullptr);
        IStandardLightScene& scene = fw::Seam<IStandardLightScene>::get();
        AccessorServices* services = accessor.services.get();
        // Bulbs are reused in order; only the difference is added or removed.
        const size_t common = std::min(bulbs.size(), placed.size());
        for (size_t i = 0; i < common; ++i) {
            const bool same = bulbs[i] == placed[i];
            changes += same ? 0 : 1;
            // A bulb placed while there was no scene gets its light once there is one.
            if (!nodes[i])
                nodes[i] = scene.createBulb(placed[i], services);
            else if (!same)
                scene.updateBulb(nodes[i], bulbs[i], placed[i], services);
        }
        // Surplus or missing bulbs count as one change each: going from 3 bulbs to 2 with one of
        // the shared two altered makes 1 + (3 - 2) = 2.
        changes += int(std::max(bulbs.size(), placed.size()) - common);
        // The surplus nodes have to be deleted before the resize below drops the only pointers the
        // map has to them.
        for (size_t i = placed.size(); i < nodes.size(); ++i)
            if (nodes[i])
                scene.deleteBulb(nodes[i], services);
        nodes.resize(placed.size(), nullptr);
        for (size_t i = common; i < placed.size(); ++i)
            nodes[i] = scene.createBulb(placed[i], services);
        // The old bulbs leave their cells while their descriptions still exist; the move at the
        // end of the loop overwrites them.
        _file(u, bulbs, false);
        _file(u, placed, true);
        const int own = ids ? ids->groupCGID(u).value_or(0) : 0;
        // Without ids both sides are 0 and nothing is noted. A bulb that carries 0 in a group with
        // an id counts as another room's.
        if (std::any_of(placed.begin(), placed.end(), [&](const StandardLightDesc& b) { return b.roomId != own; }))
            _otherRooms.insert(u);
        else
            _otherRooms.erase(u);
        bulbs = std::move(placed);
    }
    return changes;
}
