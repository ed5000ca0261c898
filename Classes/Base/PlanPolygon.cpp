/*
 * Keeps the bounds worked out at construction and answers containment in two steps: a cheap bounds
 * test, then a sum of windingStep over the edges.
 */
#include "Classes/Base/PlanPolygon.h"

#include "Classes/Base/GeometryFunctions.h"

#include <algorithm>
#include <cmath>

PlanPolygon::PlanPolygon(std::vector<fw::Point> points) : points_(std::move(points))
{
    if (points_.empty())
        return;
    // Seeded from a real point; starting from zero would stretch the bounds to the origin.
    minX_ = maxX_ = points_[0].x;
    minY_ = maxY_ = points_[0].y;
    for (const fw::Point& p : points_) {
        minX_ = std::min(minX_, p.x);
        maxX_ = std::max(maxX_, p.x);
        minY_ = std::min(minY_, p.y);
        maxY_ = std::max(maxY_, p.y);
    }
}

PlanPolygon PlanPolygon::polygonWithPoints(const std::vector<fw::Point>& points, const char* context)
{
    if (!vbpCheckPoints(points.data(), points.size(), QString::fromUtf8(context)))
        return PlanPolygon();
    return PlanPolygon(points);
}

fw::Rect PlanPolygon::bounds() const
{
    if (points_.empty())
        return fw::Rect();
    return fw::Rect(minX_, minY_, maxX_ - minX_, maxY_ - minY_);
}

bool PlanPolygon::containsPoint(const fw::Point& p) const
{
    const size_t n = points_.size();
    // A coordinate that is not a number fails these comparisons and so counts as outside.
    if (n < 3 || !(p.x > minX_ && p.x < maxX_ && p.y > minY_ && p.y < maxY_))
        return false;
    int winding = 0;
    for (size_t i = 0; i < n; ++i) {
        const fw::Point& a = points_[i];
        const fw::Point& b = points_[i + 1 == n ? 0 : i + 1];
        if (!windingStep(a, b, p, winding))
            return false;  // on the outline
    }
    // For the square (0,0), (4,0), (4,4), (0,4) and p (1,1), only the edge (4,0) to (4,4) counts,
    // which gives 1.
    return winding != 0;
}

bool vbpBezierPathContainsPoint(const PlanPolygon& polygon, const fw::Point& point)
{
    return !vbpPointIsNaN(point) && polygon.containsPoint(point);
}
