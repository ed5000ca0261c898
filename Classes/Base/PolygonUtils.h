#pragma once
// Whether a plan polygon touches a rectangle: the rubber-band selection test of walls, gaps,
// furniture and background items. The polygon is given by the origins of its node stubs and
// closes from the last point back to the first. Edges cross as the plan's line geometry decides
// (LineSectionsDoIntersect); containment is the plan polygon's non-zero winding.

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

private:
    static bool _boundsDoIntersect(const std::vector<fw::Point>& origins, const fw::Rect& rect);
    static bool _nodeStubs_inRect(const std::vector<fw::Point>& origins, const fw::Rect& rect);
    static bool _nodeStubs_intersectRect(const std::vector<fw::Point>& origins, const fw::Rect& rect);
    static bool _rect_inNodeStubs(const fw::Rect& rect, const std::vector<fw::Point>& origins);
};
