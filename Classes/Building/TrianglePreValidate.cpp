#include "Classes/Building/TrianglePreValidate.h"

#include "Classes/Base/LineGeometry.h"
#include "Classes/Base/MLine.h"
#include "Classes/Model/RoomGraph.h"
#include "Classes/Model/Wall.h"

#include <cmath>
#include <numbers>

bool TrianglePreValidate::triangulationMightFail(const NodeStubList& stubs)
{
    const size_t n = stubs.size();
    if (n == 0)
        return false;
    std::vector<MLine> segments;
    segments.reserve(n);
    for (size_t i = 0; i < n; ++i)
        segments.emplace_back(stubs[i]->pointValue(), stubs[i + 1 == n ? 0 : i + 1]->pointValue());
    for (const MLine& s : segments) {
        const double dx = s.end.x - s.start.x, dy = s.end.y - s.start.y;
        if (!Wall::length2LongEnough(float(dx * dx + dy * dy)))
            return true;
    }
    // A spike: the next segment runs back within half a degree of the reverse direction, that
    // is the angle between the two directions exceeds 179.5 degrees. Its cosine tells, without
    // an angle per segment.
    static const double limit = -std::cos(0.5 * std::numbers::pi / 180.0);
    for (size_t j = 0; j < n; ++j) {
        const MLine& a = segments[j];
        const MLine& b = segments[j + 1 == n ? 0 : j + 1];
        const double ux = a.end.x - a.start.x, uy = a.end.y - a.start.y;
        const double vx = b.end.x - b.start.x, vy = b.end.y - b.start.y;
        const double dot = ux * vx + uy * vy;
        if (dot < limit * std::sqrt((ux * ux + uy * uy) * (vx * vx + vy * vy)))
            return true;
    }
    return false;
}
