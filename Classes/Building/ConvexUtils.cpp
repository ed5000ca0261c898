/*
 * Judges outlines by their turns and measures pieces by their triangles. The convexity test and
 * the break search share _turnClasses(), which sets a corner against the one before it around the
 * closed ring; the test stops at the first change of class, while the search collects positions of
 * change. Area and centre read a piece's triangles, not its outline.
 */
#include "Classes/Building/ConvexUtils.h"

#include "Classes/Building/ConvexQueue.h"
#include "Classes/Base/LineGeometry.h"
#include "Classes/Base/GeometryFunctions.h"
#include "Platform/Core/Log.h"

void ConvexUtils::_turnClasses(const NodeStubList& points, size_t i, bool* first, bool* second)
{
    const size_t n = points.size();
    // Adding n before subtracting keeps the unsigned index from wrapping below zero: for n = 5 and
    // i = 0 the four points are 3, 4, 0 and 1.
    const fw::Point e = points[(i + n - 2) % n]->pointValue();
    const fw::Point o = points[(i + n - 1) % n]->pointValue();
    const fw::Point w = points[i]->pointValue();
    const fw::Point b = points[(i + 1) % n]->pointValue();
    const float dEO = float(AngleFromPointToPoint(e, o));
    const float dOW = float(AngleFromPointToPoint(o, w));
    const float dWB = float(AngleFromPointToPoint(w, b));
    *first = ReducedAngle(dEO - dOW) > 180.0f;
    *second = ReducedAngle(dOW - dWB) > 180.0f;
}

bool ConvexUtils::pointsAreConcave(const NodeStubList& points)
{
    const size_t n = points.size();
    if (n < 3) {
        fw::logf("%s - %@", "+[ConvexUtils pointsAreConcave:]", QStringLiteral("point count < 3!"));
        return false;
    }
    if (n == 3)
        return false;
    // A closed ring holding both classes must change class somewhere, so comparing neighbouring
    // corners is enough.
    for (size_t i = 0; i < n; ++i) {
        bool first, second;
        _turnClasses(points, i, &first, &second);
        if (first != second)
            return true;
    }
    return false;
}

bool ConvexUtils::indicesAreConvex(const std::vector<uint32_t>& indices, const NodeStubList& inPoints)
{
    NodeStubList stubs;
    stubs.reserve(indices.size());
    for (uint32_t i : indices) {
        if (i >= inPoints.size())
            return false;
        stubs.push_back(inPoints[i]);
    }
    return pointsAreConvex(stubs);
}

float ConvexUtils::areaOfConvexSQM(const ConvexQueue* convex)
{
    float sum = 0;
    for (const auto& p : convex->polys())
        sum += p->areaSQCM();
    return sum / 10000.0f;
}

fw::Point ConvexUtils::centerOfConvex(const ConvexQueue* convex)
{
    const auto& polys = convex->polys();
    if (polys.empty()) {
        fw::logf("%s - %@", "+[ConvexUtils(ConvexUtils_Center) centerOfConvex:]", QStringLiteral("poly count == 0"));
        return fw::Point();
    }
    float sx = 0, sy = 0, weights = 0;
    for (const auto& p : polys) {
        const float area = p->areaSQCM();
        if (area > 1e-6f) {
            const fw::Point c = p->center();
            sx += float(c.x) * area;
            sy += float(c.y) * area;
            weights += area;
        }
    }
    // Areas 3 and 1 with centres at x = 0 and x = 4 give (0 + 4) / 4 = 1.
    if (weights > 0)
        return fw::Point(sx / weights, sy / weights);
    // No triangle had an area above the threshold, so each centre counts equally; the list is not
    // empty here, so the divisor is at least 1.
    double mx = 0, my = 0;
    for (const auto& p : polys) {
        const fw::Point c = p->center();
        mx += c.x;
        my += c.y;
    }
    return fw::Point(mx / double(polys.size()), my / double(polys.size()));
}

std::vector<uint32_t> ConvexUtils::convexBreakIndicesFromPoints(const NodeStubList& points)
{
    const size_t n = points.size();
    std::vector<uint32_t> result;
    if (n < 3)
        fw::logf("%s - %@", "+[ConvexUtils convexBreakIndicesFromPoints:]", QStringLiteral("point count < 3!"));
    if (n <= 3)
        return result;
    for (size_t i = 0; i < n; ++i) {
        bool first, second;
        _turnClasses(points, i, &first, &second);
        // One odd corner at position 2 of five changes the class at 2 and back at 3; skipping 3
        // leaves the single break 2.
        if (first != second) {
            result.push_back(uint32_t(i));
            ++i;  // the corner after a break belongs to it
        }
    }
    return result;
}
