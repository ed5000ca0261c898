// The ear test, the polygon paths and the rebuild test.
#include "Building/Triangulation.h"

#include "Building/LineGeometry.h"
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

PlanPolygon Triangulation::_polygonFromNodeStubs(const std::vector<uint64_t>& positions, const PointTable& table)
{
    static constexpr const char* name = "-[Triangulation(PrServices) _polygonFromNodeStubs:]";
    if (positions.size() < 3) {
        fw::logf("%s - %@", name, QStringLiteral("[pNodeStubs count] < 3!"));
        return PlanPolygon();
    }
    std::vector<fw::Point> points;
    points.reserve(positions.size());
    for (uint64_t p : positions)
        points.push_back(table.origins[size_t(p)]);
    return PlanPolygon::polygonWithPoints(points, name);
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

bool Triangulation::_polyIsValid(uint64_t a, uint64_t b, uint64_t c, const PlanPolygon& polygon, const PointTable& table)
{
    if (_polyIsDegenerate(a, b, c, table))
        return false;
    const fw::Point& pa = table.origins[size_t(a)];
    const fw::Point& pb = table.origins[size_t(b)];
    const fw::Point& pc = table.origins[size_t(c)];
    // The centroid alone tells an ear (inside) from a reflex corner, in either orientation.
    const fw::Point centroid((pa.x + pb.x + pc.x) / 3.0, (pa.y + pb.y + pc.y) / 3.0);
    if (!vbpBezierPathContainsPoint(polygon, centroid))
        return false;
    const PlanPolygon triangle =
        PlanPolygon::polygonWithPoints({pa, pb, pc}, "-[Triangulation(PrServices) _polyIsValidPt1:pt2:pt3:polygon:]");
    const fw::Object* oa = table.objects[size_t(a)];
    const fw::Object* ob = table.objects[size_t(b)];
    const fw::Object* oc = table.objects[size_t(c)];
    // Points already clipped away count too.
    for (size_t j = 0; j < table.origins.size(); ++j) {
        const fw::Object* o = table.objects[j];
        if (o == oa || o == ob || o == oc)
            continue;
        if (vbpBezierPathContainsPoint(triangle, table.origins[j]))
            return false;
    }
    return true;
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
    const PlanPolygon polygon = _polygonFromNodeStubs(all, table);
    for (const auto& t : _triangles) {
        if (t->index1() >= stubs.size() || t->index2() >= stubs.size() || t->index3() >= stubs.size())
            return true;
        if (!_polyIsValid(t->index1(), t->index2(), t->index3(), polygon, table))
            return true;
    }
    return false;
}
