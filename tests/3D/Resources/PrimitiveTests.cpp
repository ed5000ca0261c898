/*
 * Checks MeshCreator's solids by building each into a fresh creator and inspecting the vertices,
 * triangles, normal merges and texture coordinates it holds. One table of cases drives the first
 * two tests: one compares counts, bounds and winding, the other rebuilds the plain convex solids
 * inverted and expects their winding to flip. The last two tests pin single vertices, merges and
 * normals that the totals can't show, such as where a sector starts.
 */
#include "Classes/3D/Resources/MeshCreator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// `merges` and `texCoords` are list lengths, like the other counts. When `vertices` is 0 the
// bounds are not compared.
struct Expected {
    size_t vertices;
    size_t triangles;
    AABB bounds;
    size_t merges;
    size_t texCoords;
};

// A mesh without vertices returns the default box untouched.
AABB boundsOf(const MeshCreator& m)
{
    AABB b;
    for (const Vertex3f& v : m.Vertices())
        b.Extend(v);
    return b;
}

void expectBox(const AABB& a, const AABB& b, const std::string& what)
{
    // An absolute tolerance, wide enough for the rounding in rim points computed from sines and
    // cosines.
    const float tol = 1e-3f;
    EXPECT_NEAR(a.minX, b.minX, tol) << what;
    EXPECT_NEAR(a.minY, b.minY, tol) << what;
    EXPECT_NEAR(a.minZ, b.minZ, tol) << what;
    EXPECT_NEAR(a.maxX, b.maxX, tol) << what;
    EXPECT_NEAR(a.maxY, b.maxY, tol) << what;
    EXPECT_NEAR(a.maxZ, b.maxZ, tol) << what;
}

// Every triangle with area faces away from the centre of a convex solid.
int inwardTriangles(const MeshCreator& m, const Vertex3f& centre)
{
    int inward = 0;
    const auto& v = m.Vertices();
    for (const auto& t : m.Triangles()) {
        // The cross product of two edges is the face normal, and its length is twice the
        // triangle's area.
        const Vertex3f n = (v[t.b] - v[t.a]).Cross(v[t.c] - v[t.a]);
        // A triangle without area has no direction. Its dot product would be about 0 and count as
        // inward below, so it's left out. The inversion test uses the same threshold and the two
        // must stay equal.
        if (n.Length() < 1e-4f)
            continue;
        const Vertex3f mid = (v[t.a] + v[t.b] + v[t.c]) * (1.0f / 3.0f);
        // A face whose plane passes through `centre` gives 0 and counts as inward, so the point
        // must lie strictly inside the solid. For the cube's face at x = 100, the offset from the
        // centre is +50 in x and an outward normal gives a positive product.
        if (n.Dot(mid - centre) <= 0)
            ++inward;
    }
    return inward;
}

const uint32_t kAll = 0xFFFF;
const uint32_t kRound = MeshCreator::HULL | MeshCreator::TOP | MeshCreator::BOTTOM;

// `convex` switches the winding check on. For open or hollow shapes it's false and `centre` goes
// unused, as no single point has every face turned away from it.
struct Case {
    std::string name;
    std::function<void(MeshCreator&)> build;
    Expected expected;
    bool convex;  // closed and convex around `centre`
    Vertex3f centre;
};

// The counts follow from the segments. A 20-segment hull has 21 rim pairs, 42 vertices, because
// the seam is doubled, and 40 triangles. The quarter sector has 5 segments: 6 pairs plus 2 axis
// points make 14 vertices, and 10 hull triangles plus 4 for the cut sides make 14. The 12-segment
// disc has 12 rim points and a centre, with 12 triangles for each of its two sides.
std::vector<Case> cases()
{
    // The lambdas that use this record and `e` capture by value. They run after this function has
    // returned, so capturing by reference would leave them pointing at dead locals.
    const MeshCreator::SideRecord frontTop{false, MeshCreator::FRONT | MeshCreator::TOP};
    const float e[6] = {0, 0, 0.1f, 0.9f, 0.2f, 0.8f};
    return {
        {"cube", [](MeshCreator& m) { m.AddCube({50, 50, 50}, {100, 100, 100}, nullptr, nullptr, nullptr); },
         {24, 12, {0, 0, 0, 100, 100, 100}, 0, 0}, true, {50, 50, 50}},
        {"cube front and top", [=](MeshCreator& m) { m.AddCube({50, 50, 50}, {100, 100, 100}, nullptr, nullptr, &frontTop); },
         {8, 4, {0, 0, 0, 100, 100, 100}, 0, 0}, false, {}},
        {"prism", [](MeshCreator& m) { m.AddPrism({0, 0, 0}, {200, 100, 80}, false, kAll); },
         {6, 8, {-100, -50, -40, 100, 50, 40}, 0, 0}, true, {0, -10, 0}},
        {"plane without hole", [](MeshCreator& m) { m.AddPlane({0, 0, 0}, {100, 0, 50}, false, {}, {}); },
         {8, 8, {-50, 0, -25, 50, 0, 25}, 0, 0}, false, {}},
        {"plane with two sizes zero", [](MeshCreator& m) { m.AddPlane({0, 0, 0}, {100, 0, 0}, false, {}, {}); },
         {0, 0, AABB::Empty(), 0, 0}, false, {}},
        {"cylinder hull", [](MeshCreator& m) { m.AddCylinder({0, 0, 0}, {100, 200, 100}, 20, false, MeshCreator::HULL, 0, 0, 0, false); },
         {42, 40, {-50, -100, -50, 50, 100, 50}, 2, 42}, false, {}},
        {"cylinder closed", [](MeshCreator& m) { m.AddCylinder({0, 0, 0}, {100, 200, 100}, 20, false, kRound, 0, 0, 0, false); },
         {86, 80, {-50, -100, -50, 50, 100, 50}, 4, 86}, true, {0, 0, 0}},
        {"cylinder sector", [](MeshCreator& m) { m.AddCylinder({0, 0, 0}, {100, 200, 100}, 20, false, MeshCreator::HULL, 0, 90, 180, true); },
         {14, 14, {0, -100, -50, 50, 100, 0}, 2, 14}, false, {}},
        {"cylinder with outer offset", [](MeshCreator& m) { m.AddCylinder({0, 0, 0}, {100, 200, 100}, 8, false, MeshCreator::HULL, 5, 0, 0, false); },
         {18, 16, {-50, -95, -50, 50, 105, 50}, 2, 18}, false, {}},
        {"toroid", [](MeshCreator& m) { m.AddToroid({0, 0, 0}, {100, 20, 100}, {}, {}, {}, 30, 30, 0, 0, 1, 1, {}, {}, {}, 12, kRound, false); },
         {104, 96, {-50, -10, -50, 50, 10, 50}, 8, 104}, false, {}},
        {"toroid narrowed at the top", [](MeshCreator& m) { m.AddToroid({0, 0, 0}, {100, 20, 100}, {}, {}, {}, 30, 30, 0, 0, 0.5f, 1, {}, {}, {}, 12, MeshCreator::HULL, false); },
         {52, 48, {-50, -10, -50, 50, 10, 50}, 4, 52}, false, {}},
        {"disc", [](MeshCreator& m) { m.AddDisc({0, 0, 0}, 12, MeshCreator::TOP | MeshCreator::BOTTOM, 50, 0, 0); },
         {13, 24, {-50, 0, -50, 50, 0, 50}, 0, 0}, false, {}},
        {"sphere 40", [](MeshCreator& m) { m.AddSphere(40, 40, false, 50); },
         {3120, 1520, {-50, -50, -50, 50, 50, 50}, 0, 0}, true, {0, 0, 0}},
        {"sphere 8", [](MeshCreator& m) { m.AddSphere(8, 8, false, 10); },
         {112, 48, {-10, -10, -10, 10, 10, 10}, 0, 0}, true, {0, 0, 0}},
        {"round cube", [](MeshCreator& m) { m.AddRoundCube({50, 25, 15}, {100, 50, 30}, 4, 0, false, 10, kAll); },
         {28, 52, {0, 0, 0, 100, 50, 30}, 0, 0}, true, {50, 25, 15}},
        {"round cube textured", [=](MeshCreator& m) { m.AddRoundCubeTextured({50, 25, 15}, {100, 50, 30}, 4, 0, false, 10, kAll, e, nullptr); },
         {28, 24, {0, 0, 0, 100, 50, 30}, 0, 28}, true, {50, 25, 15}},
        {"round cuboid", [](MeshCreator& m) { m.AddRoundCuboid({0, 0, 0}, {100, 60, 40}, 3, 10, false, 0); },
         {152, 156, {-50, -30, -20, 50, 30, 20}, 0, 0}, true, {0, 0, 0}},
        {"round cuboid at resolution 0", [](MeshCreator& m) { m.AddRoundCuboid({0, 0, 0}, {100, 60, 40}, 0, 10, false, 0); },
         {48, 44, {-50, -30, -20, 50, 30, 20}, 0, 0}, true, {0, 0, 0}},
    };
}

}  // namespace

TEST(Primitives, CountsBoundsAndWinding)
{
    for (const Case& c : cases()) {
        // A new creator for each case, since the counts cover everything it holds.
        MeshCreator m;
        c.build(m);
        EXPECT_EQ(m.Vertices().size(), c.expected.vertices) << c.name;
        EXPECT_EQ(m.Triangles().size(), c.expected.triangles) << c.name;
        EXPECT_EQ(m.NormalMerges().size(), c.expected.merges) << c.name;
        EXPECT_EQ(m.TexCoords().size(), c.expected.texCoords) << c.name;
        if (c.expected.vertices)
            expectBox(boundsOf(m), c.expected.bounds, c.name);
        // This has to come before the winding check, which indexes the vertices with these values.
        // ASSERT ends the test at a bad index, where EXPECT would go on and read out of range.
        for (const auto& t : m.Triangles()) {
            ASSERT_TRUE(t.a < m.Vertices().size() && t.b < m.Vertices().size() && t.c < m.Vertices().size()) << c.name;
        }
        if (c.convex) {
            EXPECT_EQ(inwardTriangles(m, c.centre), 0) << c.name;
        }
    }
}

TEST(Primitives, InvertReversesEveryTriangle)
{
    for (const Case& c : cases()) {
        // `rfind` with position 0 tests for a prefix, so the rounded solids are skipped. Cube,
        // prism, closed cylinder and both spheres remain.
        if (!c.convex || c.name.rfind("round", 0) == 0)
            continue;
        MeshCreator m;
        // `c.build` makes the normal solid, so each one is built again here with its invert flag
        // set. Both sphere cases end in the last branch, and so would a new convex case without
        // its own branch.
        if (c.name == "cube") {
            const MeshCreator::SideRecord inverted{true, 0xFFFF};
            m.AddCube({50, 50, 50}, {100, 100, 100}, nullptr, nullptr, &inverted);
        } else if (c.name == "prism") {
            m.AddPrism({0, 0, 0}, {200, 100, 80}, true, kAll);
        } else if (c.name == "cylinder closed") {
            m.AddCylinder({0, 0, 0}, {100, 200, 100}, 20, true, kRound, 0, 0, 0, false);
        } else {
            m.AddSphere(8, 8, true, 10);
        }
        // Counts the triangles that inwardTriangles doesn't skip. Equal numbers mean that each
        // triangle with area was reversed, not just some.
        int withArea = 0;
        for (const auto& t : m.Triangles())
            withArea += (m.Vertices()[t.b] - m.Vertices()[t.a]).Cross(m.Vertices()[t.c] - m.Vertices()[t.a]).Length() > 1e-4f;
        EXPECT_EQ(inwardTriangles(m, c.centre), withArea) << c.name;
    }
}

TEST(Primitives, CylinderDetails)
{
    MeshCreator m;
    m.AddCylinder({0, 0, 0}, {100, 200, 100}, 20, false, MeshCreator::HULL, 0, 0, 0, false);
    // u runs 0, 0.05, ... 1 along the bottom rim (every other vertex).
    for (int i = 0; i <= 20; ++i)
        EXPECT_NEAR(m.TexCoords()[2 * i].u, i * 0.05f, 1e-6f) << i;
    // Vertices 0 and 40 are the first and last bottom rim points, 20 segments of two vertices
    // apart. They share a place but differ in u, 0 against 1, so they stay separate and only their
    // normals are merged.
    EXPECT_EQ(m.NormalMerges()[0].a, 0u);
    EXPECT_EQ(m.NormalMerges()[0].b, 40u);

    // The sector's first rim pair sits at 90 degrees (+x), after the two axis points.
    MeshCreator s;
    s.AddCylinder({0, 0, 0}, {100, 200, 100}, 20, false, MeshCreator::HULL, 0, 90, 180, true);
    // Indices 0 and 1 are the axis points, so the rim starts at 2. The angle gives x = 50 * sin 90
    // = 50 and z = 0.
    EXPECT_NEAR(s.Vertices()[2].x, 50, 1e-4f);
    EXPECT_NEAR(s.Vertices()[2].z, 0, 1e-4f);

    // 400 to 380 degrees is the range 20 to 40: the first rim point at 20 degrees.
    MeshCreator w;
    w.AddCylinder({0, 0, 0}, {100, 200, 100}, 40, false, MeshCreator::HULL, 0, 400, 380, false);
    // The expected x is 50 * sin 20, about 17.1. Starting from the first argument without
    // reordering would give 50 * sin 40, about 32.1.
    EXPECT_NEAR(w.Vertices()[2].x, 50 * std::sin(20 * M_PI / 180), 1e-3f);
    // A segment spans 9 degrees, and each of the two that fit has two triangles.
    EXPECT_EQ(w.Triangles().size(), 4u);  // 20 degrees of 40 segments a turn: 2.2, truncated to 2
}

TEST(Primitives, DiscTopFacesDownAndPrismRidge)
{
    MeshCreator d;
    // With TOP alone the normals must have a negative y. The sign is checked on its own because
    // the disc isn't in the convex winding check.
    d.AddDisc({0, 0, 0}, 12, MeshCreator::TOP, 50, 0, 0);
    const auto& v = d.Vertices();
    for (const auto& t : d.Triangles())
        EXPECT_LT((v[t.b] - v[t.a]).Cross(v[t.c] - v[t.a]).y, 0);

    MeshCreator p;
    p.AddPrism({10, 20, 30}, {200, 100, 80}, false, kAll);
    // The ridge lies at the top, halfway through the depth: y = 20 + 50 = 70 and z = 30. Its ends
    // are at x = 10 + 100 and 10 - 100, with the +x end stored first. An offset centre shows that
    // the position is added on all three axes.
    EXPECT_EQ(p.Vertices()[4], Vertex3f(110, 70, 30));
    EXPECT_EQ(p.Vertices()[5], Vertex3f(-90, 70, 30));
}
