/*
 * Tests a polygon against a rectangle, cheapest check first: separate bounds settle it at once,
 * and otherwise one of three cases must hold. Either the rectangle holds all points, or an edge of
 * one crosses an edge of the other, or the polygon holds all four corners.
 */
#include "Classes/Base/PolygonUtils.h"

#include "Classes/Base/RectUtils.h"
#include "Classes/Base/LineGeometry.h"
#include "Classes/Base/PlanPolygon.h"

#include <algorithm>

bool PolygonUtils::nodeStubPolygon(const std::vector<fw::Point>& origins, const fw::Rect& rect)
{
    if (!_boundsDoIntersect(origins, rect))
        return false;
    // Bounds may overlap without contact, as when the rectangle sits in the notch of an L. The two
    // containment cases are needed because a shape wholly within the other crosses no edge.
    return _nodeStubs_inRect(origins, rect) || _nodeStubs_intersectRect(origins, rect) || _rect_inNodeStubs(rect, origins);
}

bool PolygonUtils::_boundsDoIntersect(const std::vector<fw::Point>& origins, const fw::Rect& rect)
{
    if (origins.empty())
        return false;
    return fw::intersectsRect(RectUtils::boundsOfPoints(origins.data(), origins.size()), rect);
}

bool PolygonUtils::_nodeStubs_inRect(const std::vector<fw::Point>& origins, const fw::Rect& rect)
{
    // True for an empty list, which the bounds check has already turned away.
    return std::all_of(origins.begin(), origins.end(), [&](const fw::Point& p) { return fw::pointInRect(p, rect); });
}

bool PolygonUtils::_nodeStubs_intersectRect(const std::vector<fw::Point>& origins, const fw::Rect& rect)
{
    const double x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
    const fw::Point edges[4][2] = {
        {{x, y}, {x, y + h}}, {{x, y + h}, {x + w, y + h}}, {{x + w, y + h}, {x + w, y}}, {{x + w, y}, {x, y}}};
    const size_t n = origins.size();
    for (size_t i = 0; i < n; ++i) {
        const fw::Point& a = origins[i];
        // The modulo adds the closing edge from the last point to the first.
        const fw::Point& b = origins[(i + 1) % n];
        for (const auto& e : edges)
            if (LineSectionsDoIntersect(a, b, e[0], e[1]))
                return true;
    }
    return false;
}

bool PolygonUtils::_rect_inNodeStubs(const fw::Rect& rect, const std::vector<fw::Point>& origins)
{
    // The closed outline with the plan's polygon checks: no points or a NaN give an empty one.
    PlanPolygon polygon = PlanPolygon::polygonWithPoints(origins, "+[PolygonUtils(Cases) _rect:inNodeStubs:]");
    const double x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
    const fw::Point corners[4] = {{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}};
    // A corner on the outline counts as outside, so a rectangle touching the outline from within
    // is left to the edge test.
    return std::all_of(std::begin(corners), std::end(corners),
                       [&](const fw::Point& c) { return vbpBezierPathContainsPoint(polygon, c); });
}
