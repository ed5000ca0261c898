#pragma once
// A closed plan polygon with the non-zero winding containment of a closed outline path.
// The room code tests containment against it many thousand times per update, so it keeps its
// points and bounds flat instead of going through a drawing path.

#include "Platform/Graphics/Geometry.h"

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

private:
    std::vector<fw::Point> points_;
    double minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
};

// Containment of a plan point; a point with a coordinate that is not a number logs and is outside.
bool vbpBezierPathContainsPoint(const PlanPolygon& polygon, const fw::Point& point);
