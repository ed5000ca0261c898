#include "Classes/Building/LineSections.h"

#include "Classes/Base/LineGeometry.h"
#include "Platform/Core/Log.h"

bool LineSection::addIndex(uint64_t index)
{
    if (isFull())
        return false;
    _indices[_count++] = index;
    return true;
}

// Whether the point lies on the line between its neighbours and runs on in the same direction
// (a point where the outline doubles back is a corner).
static bool isStraight(const fw::Point& previous, const fw::Point& point, const fw::Point& next)
{
    const double forward = (point.x - previous.x) * (next.x - point.x) + (point.y - previous.y) * (next.y - point.y);
    return forward > 0 && PointIsOnLine(MLine(previous, next), point);
}

std::vector<LineSection> LineSections::lineSectionsFromInnerPoints(const NodeStubList& innerPoints)
{
    const size_t n = innerPoints.size();
    if (n < 3) {
        fw::logf("%s - %@", "+[LineSections lineSectionsFromInnerPoints:]", QStringLiteral("at least 3 inner points required!"));
        return {};
    }
    std::vector<fw::Point> p;
    p.reserve(n);
    for (const NodeStubRef& s : innerPoints)
        p.push_back(s->origin());
    std::vector<bool> corner(n);
    for (size_t i = 0; i < n; ++i)
        corner[i] = !isStraight(p[(i + n - 1) % n], p[i], p[(i + 1) % n]);
    // Start at a corner so that no side is cut at the first point; a polygon without any (all
    // points on one line) starts at its first point.
    size_t start = 0;
    while (start < n && !corner[start])
        ++start;
    if (start == n)
        start = 0;

    std::vector<LineSection> sections(1);
    sections.back().addIndex(start);
    for (size_t k = 1; k <= n; ++k) {
        const size_t j = (start + k) % n;
        sections.back().addIndex(j);
        if (k < n && (corner[j] || sections.back().isFull())) {
            sections.emplace_back();
            sections.back().addIndex(j);
        }
    }
    return sections;
}
