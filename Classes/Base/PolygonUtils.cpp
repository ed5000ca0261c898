#include "Classes/Base/PolygonUtils.h"

#include "Classes/Base/RectUtils.h"
#include "Platform/Core/Log.h"
#include "Platform/Graphics/BezierPath.h"

#include <algorithm>
#include <atomic>
#include <cmath>

// Defined by the plan's line geometry (see LineSectionsSeam.cpp).
bool LineSectionsDoIntersect(const fw::Point& p1, const fw::Point& p2, const fw::Point& q1, const fw::Point& q2);

namespace {
std::atomic<PolygonUtils::LineSectionTest> gLineSectionTest{nullptr};

bool isNaN(const fw::Point& p)
{
    return std::isnan(p.x) || std::isnan(p.y);
}
}  // namespace

void PolygonUtils::setLineSectionTestForTesting(LineSectionTest test)
{
    gLineSectionTest.store(test);
}

bool PolygonUtils::lineSectionsDoIntersect(const fw::Point& p1, const fw::Point& p2, const fw::Point& q1, const fw::Point& q2)
{
    LineSectionTest t = gLineSectionTest.load();
    return t ? t(p1, p2, q1, q2) : LineSectionsDoIntersect(p1, p2, q1, q2);
}

bool PolygonUtils::nodeStubPolygon(const std::vector<fw::Point>& origins, const fw::Rect& rect)
{
    if (!_boundsDoIntersect(origins, rect))
        return false;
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
        const fw::Point& b = origins[(i + 1) % n];
        for (const auto& e : edges)
            if (lineSectionsDoIntersect(a, b, e[0], e[1]))
                return true;
    }
    return false;
}

bool PolygonUtils::_rect_inNodeStubs(const fw::Rect& rect, const std::vector<fw::Point>& origins)
{
    // The closed path with the checks of the plan's polygon paths: no points or a NaN give none.
    const char* caller = "+[PolygonUtils(Cases) _rect:inNodeStubs:]";
    fw::Ref<fw::BezierPath> path;
    if (origins.empty()) {
        fw::logf("%s - %@ : %@, %@", "vbpAlloc", "invalid input!", caller, "zero count");
    } else if (std::any_of(origins.begin(), origins.end(), isNaN)) {
        fw::logf("%s - %@ : %@, %@", "vbpAlloc", "invalid input!", caller, "nan-values");
        for (const fw::Point& p : origins)
            fw::logf("%s - %@ : %f, %f", "vbpAlloc", "    ", p.x, p.y);
        fw::log(QStringLiteral(" "));
    } else {
        path = fw::BezierPath::bezierPathWithPolygon(origins);
        path->setWindingRule(fw::WindingRule::NonZero);
    }
    const double x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
    const fw::Point corners[4] = {{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}};
    for (const fw::Point& c : corners) {
        if (isNaN(c)) {
            fw::logf("%s - %@", "vbpBezierPathContainsPoint", "pPt contains nan-values");
            return false;
        }
        if (!path || !path->containsPoint(c))
            return false;
    }
    return true;
}
