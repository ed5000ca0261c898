/*
 * Collects the outline corners of a node and hands them out sorted by angle.
 * intersectionsFilteredByWalls drives it: it empties the list, has the default renderer fill this
 * cache, keeps the corners of the wanted walls and orders them around their centre. The member
 * list keeps the unfiltered corners in collection order; the result is a separate list sharing the
 * same corner objects. initWithNode must come first, since without a node the result is empty.
 */
#include "Classes/Model/IntersectionCache.h"

#include "Classes/Model/Intersection.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/NodeRendererManager.h"
#include "Classes/Model/StarRenderer.h"
#include "Classes/Model/Wall.h"
#include "Platform/Core/Log.h"

#include <algorithm>
#include <cmath>

FW_DEFINE_CLASS(IntersectionCache, fw::Object, fw::NotArchivable)

fw::Ref<IntersectionCache> IntersectionCache::cacheWithNode(Node* node)
{
    auto c = fw::make<IntersectionCache>();
    c->initWithNode(node);
    return c;
}

IntersectionCache* IntersectionCache::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[IntersectionCache init]", className());
    return this;
}

IntersectionCache* IntersectionCache::initWithNode(Node* node)
{
    _node = node;
    _intersections.clear();
    return this;
}

void IntersectionCache::addIntersection(fw::Point point, Node* node, const QString& ceilingUnique, Wall* wall1,
                                        Wall* wall2, bool left1, bool left2)
{
    // A NaN coordinate would spread into the centre and every angle taken from it, and NaN keys
    // break the strict ordering std::stable_sort needs; such a corner is put at (0, 0).
    if (std::isnan(point.x) || std::isnan(point.y)) {
        fw::logf("%s - %@ : %f, %f", "-[IntersectionCache addIntersection:node:ceilingUnique:wall1:wall2:left1:left2:]",
                 "[IntersectionCache addIntersection] - nan-intersection", 0.0, 0.0);
        point = fw::Point(0, 0);
    }
    auto i = fw::make<Intersection>();
    i->initWithPoint(point, node, ceilingUnique);
    // setLeft also takes the ceiling from the wall's side, so the ceilingUnique passed in lasts
    // only when both walls are null. With two walls the second decides.
    if (wall1)
        i->setLeft(left1, wall1);
    if (wall2)
        i->setLeft(left2, wall2);
    _intersections.push_back(i);
}

void IntersectionCache::addIntersection(fw::Point point, Node* node, const QString& ceilingUnique, Wall* wall, bool left)
{
    addIntersection(point, node, ceilingUnique, wall, nullptr, left, false);
}

IntersectionList IntersectionCache::_filteredIntersections(const IntersectionList& intersections, const WallList& inWalls)
{
    // Walls without a unique are left out; if none has one, no corner is kept.
    QStringList uniques;
    for (const auto& w : inWalls)
        if (!w->unique().isNull())
            uniques.append(w->unique());
    IntersectionList kept;
    for (const auto& i : intersections)
        if (std::any_of(uniques.begin(), uniques.end(), [&i](const QString& u) { return i->belongsToWallUnique(u); }))
            kept.push_back(i);
    return kept;
}

IntersectionList IntersectionCache::intersectionsFilteredByWalls(const WallList& walls, IntersectionCache* tmp)
{
    // addIntersection only appends, so without this the corners of an earlier call would come back
    // as well.
    _intersections.clear();
    if (!_node)
        return {};
    const WallGroups groups = _node->wallsSplittedByGroups(tmp);
    NodeRendererManager::shared()->defaultRenderer()->collectMarkPointsForNode(_node, groups, this);
    IntersectionList kept = _filteredIntersections(_intersections, walls);
    if (kept.empty())
        return kept;
    // The mean of the kept corners is the pivot for the angles: (0, 0), (4, 0), (4, 2) and (0, 2)
    // give (8/4, 4/4) = (2, 1). The return above for an empty list rules out a division by zero.
    fw::Point centre(0, 0);
    for (const auto& i : kept)
        centre = fw::Point(centre.x + i->origin().x, centre.y + i->origin().y);
    centre = fw::Point(centre.x / double(kept.size()), centre.y / double(kept.size()));
    std::vector<std::pair<float, fw::Ref<Intersection>>> keyed;
    keyed.reserve(kept.size());
    for (const auto& i : kept)
        keyed.emplace_back(Wall::directionAngle(centre, i->origin()), i);
    // Stable, so corners at equal angles keep the order in which they were collected.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t k = 0; k < kept.size(); ++k)
        kept[k] = keyed[k].second;
    return kept;
}
