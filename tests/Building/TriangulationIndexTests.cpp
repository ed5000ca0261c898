#include "Classes/Building/TriangulationIndex.h"
#include "TriangulationFixtures.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace {

// Sample points: a grid across the bounds, every corner, every edge's midpoint.
Points samples(const Points& outline, int steps)
{
    const PlanPolygon polygon(outline);
    const fw::Rect b = polygon.bounds();
    Points r;
    for (int i = -1; i <= steps + 1; ++i)
        for (int j = -1; j <= steps + 1; ++j)
            r.push_back({b.origin.x + b.size.width * i / steps, b.origin.y + b.size.height * j / steps});
    for (size_t i = 0; i < outline.size(); ++i) {
        const fw::Point& a = outline[i];
        const fw::Point& c = outline[(i + 1) % outline.size()];
        r.push_back(a);
        r.push_back({(a.x + c.x) / 2, (a.y + c.y) / 2});
    }
    return r;
}

}  // namespace

TEST(TriangulationIndex, OutlineAnswersAsThePlainPolygonWhileCornersGo)
{
    for (const Points& shape : {comb(9), spiral(2, 7), star(12, 500, 150), lShape()}) {
        std::vector<uint64_t> remaining(shape.size());
        for (size_t i = 0; i < shape.size(); ++i)
            remaining[i] = i;
        RemainingOutline outline(shape, remaining);
        // Take corners away in a scattered order, comparing after each round.
        for (int round = 0; round < 4 && remaining.size() > 3; ++round) {
            Points now;
            for (uint64_t p : remaining)
                now.push_back(shape[size_t(p)]);
            const PlanPolygon plain(now);
            for (const fw::Point& s : samples(now, 23))
                ASSERT_EQ(outline.containsPoint(s), plain.containsPoint(s)) << "round " << round << " at " << s.x << ", " << s.y;
            for (size_t k = remaining.size() / 3; k > 0 && remaining.size() > 3; --k) {
                const size_t at = (k * 7) % remaining.size();
                outline.remove(remaining[at]);
                remaining.erase(remaining.begin() + std::ptrdiff_t(at));
            }
        }
    }
}

TEST(TriangulationIndex, TreeVisitsEveryPointInOrOnATriangle)
{
    // A spiral's points and a lattice, whose points often lie exactly on the triangles' sides;
    // lattices of several sizes, since trees of fewer points have larger leaves.
    struct Lattice {
        double turns, stepDegrees;
        int columns, rows, minInside, minOnSide;
    };
    const Lattice lattices[] = {{3, 3, 61, 41, 1000, 1000}, {1, 12, 21, 11, 100, 100}, {1, 12, 7, 5, 20, 20}, {1, 12, 2, 2, 5, 5}, {0.5, 30, 2, 2, 0, 1}};
    for (const Lattice& lattice : lattices) {
        Points points = spiral(lattice.turns, lattice.stepDegrees);
        const size_t spiralCount = points.size();
        for (int x = 0; x < lattice.columns; ++x)
            for (int y = 0; y < lattice.rows; ++y)
                points.push_back({600.0 / (lattice.columns - 1) * x - 300, 400.0 / (lattice.rows - 1) * y - 200});
        std::vector<uint32_t> all(points.size());
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = uint32_t(i);
        const TrianglePointTree tree(points, all);
        int inside = 0, onSide = 0;
        // Long thin triangles and small ones, across the whole spread of points, on lattice
        // corners and on spiral corners.
        const size_t stride = points.size() > 500 ? 5 : 1;
        for (size_t i = 0; i + 2 < points.size(); i += stride) {
            const fw::Point& a = points[i];
            const fw::Point& b = points[spiralCount + (i * 31 + 7) % (points.size() - spiralCount)];
            const fw::Point& c = points[(i * 17 + 3) % points.size()];
            const int turn = triangulation::orientation(a, b, c);
            std::vector<bool> visited(points.size(), false);
            tree.anyInTriangle(a, b, c, turn, [&](uint32_t j) {
                visited[j] = true;
                return false;
            });
            const PlanPolygon open({a, b, c});
            for (size_t j = 0; j < points.size(); ++j) {
                if (turn != 0 && triangulation::inClosedTriangle(a, b, c, turn, points[j])) {
                    const bool strictly = open.containsPoint(points[j]);
                    inside += strictly;
                    onSide += !strictly;
                    ASSERT_TRUE(visited[j]) << points.size() << " points, triangle " << i << " point " << j;
                }
            }
        }
        EXPECT_GE(inside, lattice.minInside) << points.size() << " points";
        EXPECT_GE(onSide, lattice.minOnSide) << points.size() << " points";
    }
}

// Points in slanted rows make thin turned boxes; triangles whose sides run along a row, or end
// on it, or pass a hair beside it far from the origin, must still reach every point in or on them.
TEST(TriangulationIndex, TurnedBoxesKeepPointsOnAndBesideTheSides)
{
    struct Row {
        fw::Point start, step;
    };
    const Row rows[] = {{{0, 0}, {3, 7}}, {{100000.25, -50000.5}, {-0.1, 0.3}}, {{-20, 5}, {1e-3, 25}}};
    for (const Row& row : rows) {
        Points points;
        for (int i = 0; i < 300; ++i)
            points.push_back({row.start.x + row.step.x * i, row.start.y + row.step.y * i});
        std::vector<uint32_t> all(points.size());
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = uint32_t(i);
        const TrianglePointTree tree(points, all);
        const fw::Point normal(-row.step.y, row.step.x);
        int reached = 0;
        for (int from = 0; from + 40 < 300; from += 37) {
            const fw::Point& a = points[size_t(from)];
            const fw::Point& b = points[size_t(from + 40)];
            // A third corner off the row on either side, a little or far, and on the row itself.
            for (const double off : {1e-6, -1e-6, 0.5, -0.5, 40.0, 0.0}) {
                const fw::Point c(b.x + normal.x * off, b.y + normal.y * off);
                const int turn = triangulation::orientation(a, b, c);
                std::vector<bool> visited(points.size(), false);
                tree.anyInTriangle(a, b, c, turn, [&](uint32_t j) {
                    visited[j] = true;
                    return false;
                });
                for (size_t j = 0; j < points.size(); ++j) {
                    const fw::Point& q = points[j];
                    // No turn: the triangle is the stretch of the row from a to b.
                    const bool in = turn == 0 ? triangulation::orientation(a, b, q) == 0 && q.x >= std::min(a.x, b.x) && q.x <= std::max(a.x, b.x)
                                                    && q.y >= std::min(a.y, b.y) && q.y <= std::max(a.y, b.y)
                                              : triangulation::inClosedTriangle(a, b, c, turn, q);
                    if (in) {
                        ++reached;
                        ASSERT_TRUE(visited[j]) << "row at " << row.start.x << " from " << from << " off " << off << " point " << j;
                    }
                }
            }
        }
        EXPECT_GT(reached, 200);
    }
}

TEST(TriangulationIndex, CornerSetAnswersTheNextMemberRoundTheEnd)
{
    // Against an ordered set, over several words of the summary.
    const size_t n = 10000;
    CornerSet corners(n);
    std::set<uint32_t> reference;
    std::mt19937_64 rng(5);
    std::uniform_int_distribution<uint32_t> position(0, uint32_t(n - 1));
    for (int step = 0; step < 20000; ++step) {
        const uint32_t p = position(rng);
        if (step % 3 == 0 || reference.size() > 300) {
            corners.erase(p);
            reference.erase(p);
        } else {
            corners.insert(p);
            reference.insert(p);
        }
        const uint32_t from = position(rng);
        std::optional<uint32_t> expected;
        if (auto it = reference.lower_bound(from); it != reference.end())
            expected = *it;
        else if (!reference.empty())
            expected = *reference.begin();
        ASSERT_EQ(corners.nextFrom(from), expected) << "step " << step << " from " << from;
    }
    for (uint32_t p : std::set<uint32_t>(reference))
        corners.erase(p);
    EXPECT_EQ(corners.nextFrom(0), std::nullopt);
    corners.insert(uint32_t(n - 1));
    EXPECT_EQ(corners.nextFrom(0), n - 1);
    EXPECT_EQ(corners.nextFrom(uint32_t(n - 1)), n - 1);
}
