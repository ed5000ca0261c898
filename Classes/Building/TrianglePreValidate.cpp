#include "Classes/Building/TrianglePreValidate.h"

#include "Classes/Base/LineGeometry.h"
#include "Classes/Model/RoomGraph.h"
#include "Classes/Model/Wall.h"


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
    for (size_t j = 0; j < n; ++j) {
        double a = LineAngle(segments[j]) - LineAngle(segments[j + 1 == n ? 0 : j + 1]);
        while (a >= 360.0)
            a -= 360.0;
        while (a < 0.0)
            a += 360.0;
        const float difference = float(a);
        if (difference > 179.5f && difference < 180.5f)
            return true;
    }
    return false;
}
