#pragma once
// Whether a plan polygon touches a rectangle: the rubber-band selection test of walls, gaps,
// furniture and background items. The polygon is given by the origins of its node stubs and
// closes from the last point back to the first.

#include "Platform/Graphics/Geometry.h"

#include <vector>

class PolygonUtils {
public:
    static bool nodeStubPolygon(const std::vector<fw::Point>& origins, const fw::Rect& rect);
    // Any list of node stubs (pointers or references that answer origin()).
    template <class Stubs>
    static bool nodeStubPolygon_fromStubs(const Stubs& stubs, const fw::Rect& rect)
    {
        std::vector<fw::Point> origins;
        for (const auto& s : stubs)
            origins.push_back(s->origin());
        return nodeStubPolygon(origins, rect);
    }

    // The segment-crossing rule of the plan's line geometry; tests may put in another one.
    using LineSectionTest = bool (*)(const fw::Point& p1, const fw::Point& p2, const fw::Point& q1, const fw::Point& q2);
    static void setLineSectionTestForTesting(LineSectionTest test);  // null: the plan's rule
    static bool lineSectionsDoIntersect(const fw::Point& p1, const fw::Point& p2, const fw::Point& q1, const fw::Point& q2);

private:
    static bool _boundsDoIntersect(const std::vector<fw::Point>& origins, const fw::Rect& rect);
    static bool _nodeStubs_inRect(const std::vector<fw::Point>& origins, const fw::Rect& rect);
    static bool _nodeStubs_intersectRect(const std::vector<fw::Point>& origins, const fw::Rect& rect);
    static bool _rect_inNodeStubs(const fw::Rect& rect, const std::vector<fw::Point>& origins);
};
