// The ear test, the polygon lookups and the rebuild test.
#include "Classes/Building/Triangulation.h"

#include "Classes/Base/LineGeometry.h"
#include "Classes/Building/TriangulationPredicates.h"
#include "Platform/Core/Log.h"

#include <algorithm>
#include <cmath>
#include <functional>

Triangulation::PointTable Triangulation::_pointTable(const NodeStubList& stubs)
{
    PointTable t;
    const size_t n = stubs.size();
    t.origins.reserve(n);
    t.firstPosition.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        t.origins.push_back(stubs[i]->origin());
        t.firstPosition.push_back(i);
    }
    if (n <= 32) {
        // Few points: pairs compared directly cost less than the sort, and nearly always none meet.
        bool shared = false;
        for (size_t i = 0; i < n && !shared; ++i) {
            for (size_t j = i + 1; j < n && !shared; ++j)
                shared = t.origins[i] == t.origins[j];
        }
        if (!shared)
            return t;
    }
    t.objects.reserve(n);
    for (size_t i = 0; i < n; ++i)
        t.objects.push_back(stubs[i].object());
    // Positions on one point, each group linked round. One object is one point, so an object
    // listed again is found in its group, whose members are in list order.
    std::vector<uint32_t> order(n);
    for (uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        const fw::Point &p = t.origins[a], &q = t.origins[b];
        return p.x < q.x || (p.x == q.x && (p.y < q.y || (p.y == q.y && a < b)));
    });
    std::vector<uint32_t> byObject;
    for (size_t k = 0; k < order.size();) {
        size_t end = k + 1;
        while (end < order.size() && t.origins[order[end]] == t.origins[order[k]])
            ++end;
        if (end - k > 1) {
            if (t.twin.empty()) {
                t.twin.resize(n);
                for (uint32_t i = 0; i < t.twin.size(); ++i)
                    t.twin[i] = i;
            }
            for (size_t m = k; m < end; ++m)
                t.twin[order[m]] = order[m + 1 == end ? k : m + 1];
            byObject.assign(order.begin() + long(k), order.begin() + long(end));
            std::stable_sort(byObject.begin(), byObject.end(), [&](uint32_t a, uint32_t b) { return std::less<const fw::Object*>()(t.objects[a], t.objects[b]); });
            for (size_t m = 1; m < byObject.size(); ++m) {
                if (t.objects[byObject[m]] == t.objects[byObject[m - 1]])
                    t.firstPosition[byObject[m]] = t.firstPosition[byObject[m - 1]];
            }
        }
        k = end;
    }
    return t;
}

namespace {

// The positions of the points that may lie in an ear of a simple outline: corners that do not
// turn as the outline does (reflex, in line with their neighbours, or on top of one). A
// corner only ever turns less as its neighbours are clipped, so these stay all there are.
std::vector<uint32_t> cornersThatMayBlock(const std::vector<fw::Point>& o, int turn)
{
    std::vector<uint32_t> r;
    const size_t n = o.size();
    for (size_t i = 0; i < n; ++i) {
        if (triangulation::orientation(o[i == 0 ? n - 1 : i - 1], o[i], o[i + 1 == n ? 0 : i + 1]) != turn)
            r.push_back(uint32_t(i));
    }
    return r;
}

std::vector<uint32_t> allPositions(size_t n)
{
    std::vector<uint32_t> r(n);
    for (size_t i = 0; i < n; ++i)
        r[i] = uint32_t(i);
    return r;
}

}  // namespace

Triangulation::EarTestIndex::EarTestIndex(const PointTable& t, bool onlyCornersThatMayBlock)
    : table(t)
    , turn(triangulation::outlineOrientation(t.origins))
    , points(t.origins, onlyCornersThatMayBlock ? cornersThatMayBlock(t.origins, turn) : allPositions(t.origins.size()))
{
}

Triangulation::EarTestIndex Triangulation::_polygonFromNodeStubs(const PointTable& table, bool forClipping)
{
    if (table.origins.size() < 3)
        fw::logf("%s - %@", "-[Triangulation(PrServices) _polygonFromNodeStubs:]", QStringLiteral("[pNodeStubs count] < 3!"));
    return EarTestIndex(table, forClipping);
}

bool Triangulation::_polyIsValid(uint64_t a, uint64_t b, uint64_t c, const EarTestIndex& lookup)
{
    const PointTable& table = lookup.table;
    const fw::Point& pa = table.origins[size_t(a)];
    const fw::Point& pb = table.origins[size_t(b)];
    const fw::Point& pc = table.origins[size_t(c)];
    // A corner is an ear only when it turns as the outline does: reflex corners and corners
    // on one line with their neighbours never are.
    if (lookup.turn == 0 || triangulation::orientation(pa, pb, pc) != lookup.turn)
        return false;
    // A point on a side blocks the ear as one inside does: the new side would run through it
    // and the rest of the outline would touch itself there. Points already clipped away
    // count too (they stay in the lookup); a point on top of a corner (an outline that
    // touches itself there, or a corner's own object listed again) does not.
    return !lookup.points.anyInTriangle(pa, pb, pc, lookup.turn, [&](uint32_t j) {
        const fw::Point& q = table.origins[j];
        return q != pa && q != pb && q != pc && triangulation::inClosedTriangle(pa, pb, pc, lookup.turn, q);
    });
}

namespace {

// Whether two sides of the outline that share no corner cross each other. Sides are swept by
// their left ends, so only sides whose x ranges overlap are compared.
bool outlineCrossesItself(const std::vector<fw::Point>& o)
{
    const size_t n = o.size();
    if (n < 4)
        return false;
    std::vector<uint32_t> sides(n);
    for (uint32_t i = 0; i < n; ++i)
        sides[i] = i;
    auto minX = [&](uint32_t i) { return std::min(o[i].x, o[(i + 1) % n].x); };
    auto maxX = [&](uint32_t i) { return std::max(o[i].x, o[(i + 1) % n].x); };
    std::sort(sides.begin(), sides.end(), [&](uint32_t a, uint32_t b) { return minX(a) < minX(b); });
    for (size_t k = 0; k < n; ++k) {
        const uint32_t i = sides[k];
        const fw::Point &a = o[i], &b = o[(i + 1) % n];
        const double lowY = std::min(a.y, b.y), highY = std::max(a.y, b.y);
        for (size_t m = k + 1; m < n && minX(sides[m]) <= maxX(i); ++m) {
            const uint32_t j = sides[m];
            if ((j + 1) % n == i || (i + 1) % n == j)
                continue;
            const fw::Point &c = o[j], &d = o[(j + 1) % n];
            if (std::max(c.y, d.y) < lowY || std::min(c.y, d.y) > highY)
                continue;
            if (triangulation::orientation(a, b, c) * triangulation::orientation(a, b, d) < 0 &&
                triangulation::orientation(c, d, a) * triangulation::orientation(c, d, b) < 0)
                return true;
        }
    }
    return false;
}

}  // namespace

bool Triangulation::_needsRebuildAfterGeometryChanged() const
{
    const NodeStubList& stubs = _triangulationSource->innerPoints();
    // Triangles index positions: a list of another length makes them name other points.
    if (stubs.size() != _pointCountAtClipping || stubs.size() < 3)
        return true;
    const PointTable table = _pointTable(stubs);
    const EarTestIndex lookup = _polygonFromNodeStubs(table, false);
    std::vector<uint64_t> all(stubs.size());
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = i;
    RemainingOutline outline(table.origins, all);
    double twiceArea = 0;
    for (const Corners& t : _corners) {
        const uint64_t a = t.a, b = t.b, c = t.c;
        if (a >= stubs.size() || b >= stubs.size() || c >= stubs.size())
            return true;
        if (!_polyIsValid(a, b, c, lookup))
            return true;
        const fw::Point& pa = table.origins[size_t(a)];
        const fw::Point& pb = table.origins[size_t(b)];
        const fw::Point& pc = table.origins[size_t(c)];
        if (!outline.containsPoint(fw::Point((pa.x + pb.x + pc.x) / 3.0, (pa.y + pb.y + pc.y) / 3.0)))
            return true;
        twiceArea += std::fabs((pb.x - pa.x) * (pc.y - pa.y) - (pc.x - pa.x) * (pb.y - pa.y));
    }
    // Corners that were left on one line got no triangle; once one of them has moved off
    // that line the triangles no longer cover the outline.
    double outlineTwiceArea = 0;
    const fw::Point& o = table.origins[0];
    for (size_t i = 1; i + 1 < table.origins.size(); ++i) {
        const fw::Point& u = table.origins[i];
        const fw::Point& v = table.origins[i + 1];
        outlineTwiceArea += (u.x - o.x) * (v.y - o.y) - (v.x - o.x) * (u.y - o.y);
    }
    if (std::fabs(twiceArea - std::fabs(outlineTwiceArea)) > 1e-9 * std::fabs(outlineTwiceArea))
        return true;
    // An outline that crosses itself has no area of its own: triangles kept from before would
    // give it the area of its shape of then, and a fresh clipping does not (what a room's area
    // is must not depend on the shapes it had).
    return outlineCrossesItself(table.origins);
}
