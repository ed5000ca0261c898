// Polygons cut into triangles on their 3D positions.

#include "Classes/3D/Importers/Collada/ColladaTriangulation.h"

#include <gtest/gtest.h>

namespace {

using Tri = std::array<int, 3>;

// The triangles as numbers of the input vertices (found by position).
std::vector<Tri> triangulate(const std::vector<Vertex3f>& polygon, ColladaTriangleList* out = nullptr,
                             const std::vector<Vertex3f>& normals = {})
{
    // Starts empty, so its size after the call must equal the count TriangulatePolygon returns.
    ColladaTriangleList list;
    const int n = ColladaTriangulation::TriangulatePolygon(polygon, normals, {}, list);
    EXPECT_EQ(size_t(n), list.triangles.size());
    std::vector<Tri> tris;
    for (const ColladaTriangle& t : list.triangles) {
        Tri tri{-1, -1, -1};
        for (int j = 0; j < 3; ++j) {
            const Vertex3f p{t.positions[3 * j], t.positions[3 * j + 1], t.positions[3 * j + 2]};
            // The loop doesn't stop at the first match, so of several equal vertices the last
            // one's number is kept. A corner that equals no input vertex stays -1 and fails the
            // comparison in the cases below.
            for (size_t i = 0; i < polygon.size(); ++i)
                if (polygon[i] == p)
                    tri[size_t(j)] = int(i);
        }
        tris.push_back(tri);
    }
    if (out)
        *out = list;
    return tris;
}

std::vector<Vertex3f> reversed(std::vector<Vertex3f> v)
{
    std::reverse(v.begin(), v.end());
    return v;
}

// Counter-clockwise seen from +z; the notch is vertex 3 at (1, 1, 0).
const std::vector<Vertex3f> L = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};

TEST(ColladaTriangulation, CutsConvexConcaveAndDegeneratePolygons)
{
    struct Case {
        const char* what;
        std::vector<Vertex3f> polygon;
        // Compared in order, corners included, so another valid cut would fail too. For the L the
        // cut runs from 0 to the notch 3: the piece 0 3 4 5 is fanned first, then 0 1 2 3.
        std::vector<Tri> expected;
    } cases[] = {
        {"square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 3}}},
        {"L split at its notch", L, {{0, 3, 4}, {0, 4, 5}, {0, 1, 2}, {0, 2, 3}}},
        // The other way round its convex corners are flagged: the fan of the reversed order.
        {"L reversed", reversed(L), {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 5}}},
        {"straight corner dropped", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}}, {{0, 2, 3}, {0, 3, 4}}},
        {"U",
         {{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {2, 3, 0}, {2, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}},
         {{0, 5, 6}, {0, 6, 7}, {0, 1, 4}, {0, 4, 5}, {1, 2, 3}, {1, 3, 4}}},
        {"L in the plane y = 0",
         {{0, 0, 0}, {2, 0, 0}, {2, 0, 1}, {1, 0, 1}, {1, 0, 2}, {0, 0, 2}},
         {{0, 3, 4}, {0, 4, 5}, {0, 1, 2}, {0, 2, 3}}},
        {"all one point", {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, {}},
        {"two points", {{0, 0, 0}, {1, 0, 0}}, {}},
        {"triangle", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(triangulate(c.polygon), c.expected) << c.what;
}

TEST(ColladaTriangulation, CornersMeasureTheirAngleAndNotchInTheirOwnPlane)
{
    const auto convex = ColladaTriangulation::CornerAngle({0, 1, 0}, {0, 0, 0}, {1, 0, 0});
    EXPECT_FALSE(convex.notch);
    EXPECT_NEAR(convex.angle, 90, 1e-9);
    // The corner is the middle argument. The edge in is (-1, 0), the edge out (0, 1), so their
    // cross product has z = -1: a right turn in a counter-clockwise outline, and 360 - 90 = 270
    // degrees inside.
    const auto notch = ColladaTriangulation::CornerAngle({2, 1, 0}, {1, 1, 0}, {1, 2, 0});
    EXPECT_TRUE(notch.notch);
    EXPECT_NEAR(notch.angle, 270, 1e-9);
    EXPECT_EQ(ColladaTriangulation::CornerAngle({0, 0, 0}, {1, 0, 0}, {2, 0, 0}).cross, 0);
}

TEST(ColladaTriangulation, PolygonsWithABridgeToAHoleCoverTheRing)
{
    // A square with a square hole, joined along one bridge walked both ways: 10 corners, 8 triangles,
    // covering the ring's area exactly.
    const std::vector<Vertex3f> ring = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0},
                                        {1, 1, 0}, {1, 3, 0}, {3, 3, 0}, {3, 1, 0}, {1, 1, 0}};
    ColladaTriangleList list;
    // The numbers returned are ignored: (0, 0, 0) and (1, 1, 0) each occur twice, so a position
    // can't tell which of the two was used.
    triangulate(ring, &list);
    double area = 0;
    for (const ColladaTriangle& t : list.triangles) {
        const double ax = t.positions[3] - t.positions[0], ay = t.positions[4] - t.positions[1];
        const double bx = t.positions[6] - t.positions[0], by = t.positions[7] - t.positions[1];
        // Taken absolute per triangle, so that triangles of opposite winding can't cancel out. The
        // expected sum is 4 * 4 - 2 * 2 = 12.
        area += std::abs(ax * by - ay * bx) / 2;
    }
    EXPECT_NEAR(area, 12, 1e-6);
}

TEST(ColladaTriangulation, TrianglesTakeNormalsOnlyWhereEveryCornerHasOne)
{
    ColladaTriangleList list;
    // Three normals for four vertices: the triangle 0 1 2 is fully covered, while 0 2 3 lacks the
    // normal of vertex 3 and gets nine zeros, not a mix.
    triangulate({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, &list, {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
    ASSERT_EQ(list.triangles.size(), 2u);
    // Three floats per corner: index 2 is the z of the first corner, 8 that of the third.
    EXPECT_EQ(list.triangles[0].normals[2], 1.0f);
    EXPECT_EQ(list.triangles[0].normals[8], 1.0f);
    for (float n : list.triangles[1].normals)
        EXPECT_EQ(n, 0.0f);
}

}  // namespace
