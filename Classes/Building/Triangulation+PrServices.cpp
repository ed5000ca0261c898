// The ear test, the polygon paths and the rebuild test.
#include "Classes/Building/Triangulation.h"

#include "Classes/Base/LineGeometry.h"
#include "Platform/Core/Log.h"

#include <QtCore/QHash>
#include <cmath>

Triangulation::PointTable Triangulation::_pointTable(const NodeStubList& stubs)
{
    PointTable t;
    t.origins.reserve(stubs.size());
    t.objects.reserve(stubs.size());
    t.firstPosition.reserve(stubs.size());
    QHash<const fw::Object*, uint64_t> first;
    for (size_t i = 0; i < stubs.size(); ++i) {
        t.origins.push_back(stubs[i]->origin());
        t.objects.push_back(stubs[i].object());
        auto it = first.constFind(stubs[i].object());
        if (it == first.cend())
            it = first.insert(stubs[i].object(), i);
        t.firstPosition.push_back(it.value());
    }
    return t;
}

Triangulation::EarTestIndex Triangulation::_polygonFromNodeStubs(const std::vector<uint64_t>& positions, const PointTable& table)
{
    if (positions.size() < 3)
        fw::logf("%s - %@", "-[Triangulation(PrServices) _polygonFromNodeStubs:]", QStringLiteral("[pNodeStubs count] < 3!"));
    return EarTestIndex(table, positions);
}

bool Triangulation::_polyIsDegenerate(uint64_t a, uint64_t b, uint64_t c, const PointTable& table)
{
    const fw::Point& pa = table.origins[size_t(a)];
    const fw::Point& pb = table.origins[size_t(b)];
    const fw::Point& pc = table.origins[size_t(c)];
    const float sideSquared = float((pb.x - pa.x) * (pb.x - pa.x) + (pb.y - pa.y) * (pb.y - pa.y));
    if (std::sqrt(sideSquared) < 0.01f)
        return true;
    const fw::Point v = vectorFromPointToLine(pc, MLine(pa, pb));
    return std::hypot(v.x, v.y) < 0.01;
}

bool Triangulation::_polyIsValid(uint64_t a, uint64_t b, uint64_t c, EarTestIndex& lookup, const PointTable& table)
{
    if (_polyIsDegenerate(a, b, c, table))
        return false;
    const fw::Point& pa = table.origins[size_t(a)];
    const fw::Point& pb = table.origins[size_t(b)];
    const fw::Point& pc = table.origins[size_t(c)];
    // The centroid alone tells an ear (inside) from a reflex corner, in either orientation.
    // Every point is finite here (checked before clipping), so no containment test logs.
    const fw::Point centroid((pa.x + pb.x + pc.x) / 3.0, (pa.y + pb.y + pc.y) / 3.0);
    if (!lookup.remaining.containsPoint(centroid))
        return false;
    const PlanPolygon triangle({pa, pb, pc});
    const fw::Object* oa = table.objects[size_t(a)];
    const fw::Object* ob = table.objects[size_t(b)];
    const fw::Object* oc = table.objects[size_t(c)];
    // Points already clipped away count too.
    return !lookup.points.anyInTriangle(pa, pb, pc, [&](uint32_t j) {
        const fw::Object* o = table.objects[j];
        return o != oa && o != ob && o != oc && triangle.containsPoint(table.origins[j]);
    });
}

bool Triangulation::_triangleIsEmptyForIndex(int index, const std::vector<uint64_t>& remaining, const PointTable& table)
{
    const int k = int(remaining.size());
    const fw::Point& p = table.origins[size_t(remaining[size_t(index == 0 ? k - 1 : index - 1)])];
    const fw::Point& c = table.origins[size_t(remaining[size_t(index)])];
    const fw::Point& n = table.origins[size_t(remaining[size_t(index + 1 >= k ? 0 : index + 1)])];
    auto squared = [](const fw::Point& a, const fw::Point& b) { return float((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y)); };
    if (squared(p, c) < 1.0f || squared(c, n) < 1.0f || squared(p, n) < 1.0f)
        return true;
    const fw::Point v = vectorFromPointToLine(c, MLine(p, n));
    return std::hypot(v.x, v.y) < 0.1;
}

bool Triangulation::_needsRebuildAfterGeometryChanged() const
{
    const NodeStubList& stubs = _triangulationSource->innerPoints();
    // Triangles index positions: a list of another length makes them name other points.
    if (stubs.size() != _pointCountAtClipping || stubs.size() < 3)
        return true;
    const PointTable table = _pointTable(stubs);
    std::vector<uint64_t> all(stubs.size());
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = i;
    EarTestIndex lookup = _polygonFromNodeStubs(all, table);
    for (const auto& t : _triangles) {
        if (t->index1() >= stubs.size() || t->index2() >= stubs.size() || t->index3() >= stubs.size())
            return true;
        if (!_polyIsValid(t->index1(), t->index2(), t->index3(), lookup, table))
            return true;
    }
    return false;
}
