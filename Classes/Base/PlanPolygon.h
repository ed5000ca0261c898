#pragma once
// A closed plan polygon with the non-zero winding containment of a closed outline path.
// The room code tests containment against it many thousand times per update, so it keeps its
// points and bounds flat instead of going through a drawing path.

#include "Platform/Graphics/Geometry.h"

#include <algorithm>
#include <vector>

class PlanPolygon {
public:
    PlanPolygon() = default;
    explicit PlanPolygon(std::vector<fw::Point> points);

    // The closed outline through the points, in order. No points or a coordinate that is not a
    // finite number log (with the context) and give the empty polygon.
    static PlanPolygon polygonWithPoints(const std::vector<fw::Point>& points, const char* context);

    const std::vector<fw::Point>& points() const { return points_; }
    bool isEmpty() const { return points_.empty(); }
    // Bounding rectangle; the zero rectangle when empty.
    fw::Rect bounds() const;
    // Non-zero winding. Points on the outline count as outside, so that corners shared with
    // neighbouring polygons and points on a shared edge never count as inside either.
    bool containsPoint(const fw::Point& point) const;

    // One edge a -> b of an outline in the containment test of p: adds the edge's crossing to
    // the winding number and answers false when p lies on the edge.
    static bool windingStep(const fw::Point& a, const fw::Point& b, const fw::Point& p, int& winding)
    {
        const double cross = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
        if (cross == 0 && p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x) && p.y >= std::min(a.y, b.y)
            && p.y <= std::max(a.y, b.y))
            return false;
        if (a.y <= p.y) {
            if (b.y > p.y && cross > 0)
                ++winding;
        } else if (b.y <= p.y && cross < 0) {
            --winding;
        }
        return true;
    }

private:
    std::vector<fw::Point> points_;
    double minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
};

// Containment of a plan point; a point with a coordinate that is not a number logs and is outside.
bool vbpBezierPathContainsPoint(const PlanPolygon& polygon, const fw::Point& point);
