#include "Classes/Building/TriangulationIndex.h"
#include "TriangulationFixtures.h"

#include <gtest/gtest.h>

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

TEST(TriangulationIndex, GridVisitsEveryPointInsideATriangle)
{
    const Points points = spiral(3, 3);
    const TrianglePointGrid grid(points);
    int inside = 0;
    // Long thin triangles and small ones, across the whole spread of points.
    for (size_t i = 0; i + 2 < points.size(); i += 5) {
        const fw::Point& a = points[i];
        const fw::Point& b = points[(i * 31 + 7) % points.size()];
        const fw::Point& c = points[(i * 17 + 3) % points.size()];
        const PlanPolygon triangle({a, b, c});
        std::vector<bool> visited(points.size(), false);
        grid.anyInTriangle(a, b, c, [&](uint32_t j) {
            visited[j] = true;
            return false;
        });
        for (size_t j = 0; j < points.size(); ++j) {
            if (triangle.containsPoint(points[j])) {
                ++inside;
                ASSERT_TRUE(visited[j]) << "triangle " << i << " point " << j;
            }
        }
    }
    EXPECT_GT(inside, 1000);
}
