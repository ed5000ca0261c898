/*
 * Finds the corners at a node for groups of walls and stores them in the intersection cache. A
 * group of one wall goes to _collectMarkPointsForWall; larger groups are walked as a ring, cutting
 * each wall's right line with the next wall's left line. The angle between the two walls chooses
 * the cut, which yields a point relative to the node.
 */
#include "Classes/Model/StarRenderer.h"

#include "Classes/Base/LineGeometry.h"
#include "Classes/Model/IntersectionCache.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"
#include "Platform/Core/Log.h"

#include <cmath>

FW_DEFINE_CLASS(StarRenderer, BaseRenderer, fw::NotArchivable)

void StarRenderer::collectMarkPointsForNode(Node* node, const WallGroups& wallGroups, IntersectionCache* cache)
{
    for (const auto& group : wallGroups) {
        if (group.size() == 1)
            _collectMarkPointsForWall(group.front().get(), node, cache);
        else
            _collectMarkPointsForStar(group, node, cache);
    }
}

void StarRenderer::_collectMarkPointsForStar(const WallList& group, Node* node, IntersectionCache* cache)
{
    const size_t n = group.size();
    const fw::Point o = node->origin();
    // The modulus closes the ring: three walls give the pairs 0-1, 1-2 and 2-0, so neighbours must
    // be adjacent in the group.
    for (size_t i = 0; i < n; ++i) {
        Wall* last = group[i].get();
        Wall* next = group[(i + 1) % n].get();
        // Angles wrap: walls at 359.5 and 0.2 differ by 359.3 and count as parallel.
        const float d = std::fabs(last->angle() - next->angle());
        fw::Point p;
        if (d < 1 || (d > 359 && d < 361))
            p = _parallelCaseIntersectionForLast(last, next, node);
        else if (d > 179 && d < 181)
            p = _invParallelCaseIntersectionForLast(last, next, node);
        else
            p = _defaultCaseIntersectionForLast(last, next, node);
        // The node's origin is added back here, once for the three cases.
        cache->addIntersection(fw::Point(p.x + o.x, p.y + o.y), node, QString(), last, next, node != last->originNode(),
                               node == next->originNode());
    }
}

fw::Point StarRenderer::_parallelCaseIntersectionForLast(Wall* last, Wall* next, Node* node)
{
    const fw::Point a = last->rLine(node).start, b = next->lLine(node).start;
    return fw::Point((a.x + b.x) * 0.5, (a.y + b.y) * 0.5);
}

fw::Point StarRenderer::_invParallelCaseIntersectionForLast(Wall* last, Wall*, Node* node)
{
    return last->rLine(node).start;
}

fw::Point StarRenderer::_defaultCaseIntersectionForLast(Wall* last, Wall* next, Node* node)
{
    MLine r = last->rLine(node), l = next->lLine(node);
    fw::Point p;
    if (endlessesDoIntersect(r, l, &p))
        return p;
    auto round = [](MLine& line) {
        line = MLine(std::round(line.start.x), std::round(line.start.y), std::round(line.end.x), std::round(line.end.y));
    };
    // Second try on whole coordinates, where 10.4 becomes 10, before falling back to the midpoint.
    round(r);
    round(l);
    if (endlessesDoIntersect(r, l, &p))
        return p;
    static const char* const function = "-[StarRenderer(Cases) _defaultCaseIntersectionForLast:andNext:node:]";
    fw::logf("%s - %@", function, "no intersection found!");
    fw::logf("%s - %@ : %f", function, "pLast", double(last->angle()));
    fw::logf("%s - %@ : %f", function, "pNext", double(next->angle()));
    // Cut between the two side-line starts rather than on the node's origin, which would pull
    // both outlines into the middle of the junction.
    return _parallelCaseIntersectionForLast(last, next, node);
}
