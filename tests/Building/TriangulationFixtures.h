/*
 * Builds outlines of different difficulty, from rectangles to combs and spirals, and offers them
 * to the triangulation code through a source that tests can change. The source turns points into
 * virtual nodes, hands these out as its inner points and counts the notifications it gets back. A
 * derived source triangulates itself on construction and keeps the result. The area helpers then
 * measure how much of an outline the triangles cover.
 */
#pragma once
// Polygons and a triangulation source for the triangulation and convex decomposition tests.

#include "Classes/Model/ITriangulationSource.h"
#include "Classes/Base/PlanPolygon.h"
#include "Classes/Building/TriangleFacade.h"
#include "Classes/Building/Triangulation.h"
#include "Classes/Building/VirtualNode.h"

#include <cmath>
#include <numbers>
#include <vector>

using Points = std::vector<fw::Point>;

class TestSource : public ITriangulationSource {
public:
    explicit TestSource(const Points& points = {}) { setPoints(points); }

    void setPoints(const Points& points)
    {
        // Uniques restart at 100 on each call, so the point at position i has the same unique
        // whichever outline is set.
        stubs.clear();
        for (size_t i = 0; i < points.size(); ++i)
            stubs.push_back(NodeStubRef(VirtualNode::virtualNodeWithPoint(points[i], 250, 0, QString::number(100 + i), nullptr)));
    }
    // Moves one stub by replacing it with a copy at the new point (positions stay).
    void movePoint(size_t i, const fw::Point& p)
    {
        // The old unique is carried over, so the corner stays the same node by name and place. No
        // triangulation is told; the test has to do that.
        stubs[i] = NodeStubRef(VirtualNode::virtualNodeWithPoint(p, 250, 0, stubs[i]->unique(), nullptr));
    }
    Points points() const
    {
        Points r;
        for (const auto& s : stubs)
            r.push_back(s->origin());
        return r;
    }

    const NodeStubList& innerPoints() override { return stubs; }
    bool roomIsValid() override { return valid; }
    void triangulationDidChange(Triangulation*) override { ++changes; }
    void triangulationDidReload(Triangulation*) override { ++reloads; }
    Triangulation* triangulation() override { return current; }

    NodeStubList stubs;
    bool valid = true;
    int changes = 0;
    int reloads = 0;
    // Not owned: whoever sets it must keep the triangulation alive.
    Triangulation* current = nullptr;
};

// A polygon that keeps its triangulation, as a room surface does.
struct TriangulatedSource : TestSource {
    explicit TriangulatedSource(const Points& p);
    // Destroyed before the base's stubs, so this reference is dropped while the nodes still exist.
    fw::Ref<Triangulation> owned;
};

inline double shoelaceArea(const Points& p)
{
    // Twice the signed area, whose sign depends on the winding; fabs drops it. For rectangle(4, 3)
    // the terms are 0, 12, 12 and 0, giving 24 / 2 = 12.
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const fw::Point& u = p[i];
        const fw::Point& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return std::fabs(a) / 2.0;
}

// The share of the outline's area that the triangles cover.
inline double coveredShare(const Points& p, const Triangulation& t)
{
    // The triangles hold positions in p, so p must be in the order that was triangulated. Overlaps
    // count twice: 1 means a full cover only if no triangles overlap. An outline without area
    // would divide by zero.
    double covered = 0;
    for (const auto& tri : t.triangles()) {
        const fw::Point &a = p[tri->index1()], &b = p[tri->index2()], &c = p[tri->index3()];
        covered += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return covered / shoelaceArea(p);
}

inline Points reversed(Points p)
{
    std::reverse(p.begin(), p.end());
    return p;
}

inline Points rectangle(double w, double h) { return {{0, 0}, {w, 0}, {w, h}, {0, h}}; }

inline Points regularPolygon(int n, double r)
{
    Points p;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

inline Points lShape() { return {{0, 0}, {600, 0}, {600, 200}, {200, 200}, {200, 400}, {0, 400}}; }
// Its last three points after clipping lie on one line.
inline Points squareLShape() { return {{0, 0}, {400, 0}, {400, 200}, {200, 200}, {200, 400}, {0, 400}}; }

inline Points star(int spikes, double outer, double inner)
{
    Points p;
    for (int i = 0; i < 2 * spikes; ++i) {
        // Corners lie half a spike apart, even ones outside: 12 spikes give 24 corners at steps of
        // 15 degrees.
        const double a = std::numbers::pi * i / spikes;
        const double r = i % 2 ? inner : outer;
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

// A strip wound in `turns` turns: the outer curve outwards, the inner curve back.
inline Points spiral(double turns, double stepDegrees)
{
    Points outer, inner;
    const double a0 = 80, perTurn = 120, width = 50;
    // The small tolerance keeps the last sample when rounding carries deg just past the end. Two
    // turns in steps of 7 stop at 714 degrees: 103 samples, 206 points.
    for (double deg = 0; deg <= turns * 360.0 + 1e-9; deg += stepDegrees) {
        const double t = deg / 360.0;
        const double rad = deg * std::numbers::pi / 180.0;
        // Each turn moves out by 120 and the strip is 50 wide, leaving a gap of 70 between turns.
        const double ro = a0 + perTurn * t;
        outer.push_back({ro * std::cos(rad), ro * std::sin(rad)});
        inner.push_back({(ro - width) * std::cos(rad), (ro - width) * std::sin(rad)});
    }
    Points p = outer;
    for (auto it = inner.rbegin(); it != inner.rend(); ++it)
        p.push_back(*it);
    return p;
}

// Teeth of width 20 and gaps of 20 standing on a base 50 high.
inline Points comb(int teeth)
{
    const double length = 40.0 * teeth - 20.0;
    Points p{{0, 0}, {length, 0}};
    // From right to left, back along the top of the base. comb(2) has length 60 and goes (60,
    // 350), (40, 350), (40, 50), (20, 50), (20, 350), (0, 350).
    for (int i = teeth - 1; i >= 0; --i) {
        p.push_back({40.0 * i + 20, 350});
        p.push_back({40.0 * i, 350});
        // The leftmost tooth has no gap beside it; its left side is the closing edge to (0, 0).
        if (i > 0) {
            p.push_back({40.0 * i, 50});
            p.push_back({40.0 * i - 20, 50});
        }
    }
    return p;
}

inline fw::Point triangleCentroid(const Poly& t) { return {(t.pt1().x + t.pt2().x + t.pt3().x) / 3, (t.pt1().y + t.pt2().y + t.pt3().y) / 3}; }

inline TriangulatedSource::TriangulatedSource(const Points& p) : TestSource(p)
{
    // The base has already filled the stubs here, but triangulation() still answers null until the
    // next line.
    owned = TriangleFacade::trianglesForTriangulationSource(this);
    current = owned.get();
}
