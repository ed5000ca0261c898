/*
 * Checks the triangle and object octrees against brute force: the same rays go through a built
 * tree and through a plain scan of its contents, and the two must agree on whether and how far
 * away something is hit. Seeded random scenes supply the bulk of the cases, and small hand-placed
 * ones pin down single rules such as stencil pairing, sorting, split limits and copying. A tree is
 * filled first, then built, and only then walked or inspected. Roots are local variables whose
 * descendants are released through FreeSubtree where a test calls it, and the live count is
 * compared before and after.
 */
#include "Classes/3D/Scene/Octrees/IndexTriangleOctree.h"
#include "Classes/3D/Scene/Octrees/TriangleOctreeVisitors.h"
#include "OctreeFixtures.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>

namespace {
using V = pilVector3D<float>;

// The first three numbers are the plane's normal and the fourth its offset, which is how the
// matching in nearestByScan reads them.
const float kFloorPlane[4] = {0, 1, 0, 0};
const float kWallPlane[4] = {1, 0, 0, -2};
// Against the floor the normals' dot product is 0.999, so 1 - 0.999 = 0.001, and the offsets
// differ by 0.005; both stay under 0.01. The wall's dot product with the floor is 0, a difference
// of 1, so it cannot match.
const float kNearlyFloor[4] = {0, 0.999f, 0.0447f, 0.005f};  // within 0.01 of the floor's plane

// Takes the plane from TriangleOctreeEntry::Make instead of working it out here, so the scenes use
// the same normal direction and offset sign as the octree code. The output must have room for four
// floats.
void planeOf(const V& a, const V& b, const V& c, float out[4])
{
    const TriangleOctreeEntry e = TriangleOctreeEntry::Make(a, b, c, 0);
    std::copy(e.plane, e.plane + 4, out);
}

// Walks depth first and appends the leaves in child order. The cast is unchecked, so Tree must be
// the real type of every node under the one passed in.
template <class Tree>
void collectLeaves(const GenericOctree* o, std::vector<const Tree*>& out)
{
    // An octant may be missing: an object octree creates no child that nothing reaches.
    if (!o)
        return;
    if (!o->HasChildren()) {
        out.push_back(static_cast<const Tree*>(o));
        return;
    }
    EXPECT_EQ(o->GetItemCount(), 0);  // only leaves keep items
    for (int i = 0; i < 8; ++i)
        collectLeaves<Tree>(o->GetChild(i), out);
}

// Random triangles (facing every way) with the vertex list they index, plus floor squares at
// y = 0 with stencil squares cut into some of them.
struct IndexScene {
    // Vertices are not shared between triangles, even where corners coincide. The k-th triangle
    // added (from 0) therefore owns entries 3k to 3k + 2, and its i0 identifies it; the split test
    // relies on that.
    std::vector<V> vertices;
    struct Tri {
        int i0, i1, i2;
        float plane[4];
        bool stencil;
    };
    std::vector<Tri> tris;

    int vertex(const V& v)
    {
        vertices.push_back(v);
        return int(vertices.size()) - 1;
    }
    void add(const V& a, const V& b, const V& c, bool stencil)
    {
        // Braced initialisers run left to right, so the three vertices are appended in the order
        // a, b, c. In a parenthesised call the order would be open and the winding could change.
        Tri t{vertex(a), vertex(b), vertex(c), {}, stencil};
        planeOf(a, b, c, t.plane);
        tris.push_back(t);
    }
    // An upward-facing square of side s at height y around (x, z).
    void square(float x, float y, float z, float s, bool stencil)
    {
        // Corner order matters because rays meet front faces only. In the first triangle the edges
        // from the first corner are (0, 0, s) and (s, 0, s), whose cross product is (0, s * s, 0),
        // pointing up; the second triangle comes out the same way.
        const float h = s / 2;
        add({x - h, y, z - h}, {x - h, y, z + h}, {x + h, y, z + h}, stencil);
        add({x - h, y, z - h}, {x + h, y, z + h}, {x + h, y, z - h}, stencil);
    }

    IndexScene() = default;
    explicit IndexScene(unsigned seed)
    {
        std::mt19937 rng(seed);
        // Nine floats make one triangle, and the loop's bound drops an incomplete group at the
        // end.
        const std::vector<float> c = octree_fixtures::randomCorners(rng, 1500, 6.0f, 0.8f);
        for (size_t i = 0; i + 8 < c.size(); i += 9)
            add({c[i], c[i + 1], c[i + 2]}, {c[i + 3], c[i + 4], c[i + 5]}, {c[i + 6], c[i + 7], c[i + 8]}, false);
        // The tiles have side 2 and centres 2 apart, so 25 of them cover x and z from -5 to 5
        // without gaps. 13 of these satisfy the test on gx + gz and get an opening of side 1.
        for (int gx = -4; gx <= 4; gx += 2)
            for (int gz = -4; gz <= 4; gz += 2) {
                square(float(gx), 0, float(gz), 2, false);
                if ((gx + gz) % 4 == 0)
                    square(float(gx), 0, float(gz), 1, true);  // an opening in the middle of that tile
            }
    }

    void fill(IndexTriangleOctree& o) const
    {
        // Only fills the tree; the caller still has to call Build. Triangles carry indices, so
        // Build needs this list to find their corners when it splits.
        o.SetVertices(vertices);
        for (const Tri& t : tris)
            if (t.stencil)
                o.AddStencilTriangle(t.i0, t.i1, t.i2, t.plane, 0);
            else
                o.AddTriangle(t.i0, t.i1, t.i2, t.plane, 0);
    }

    // The nearest front-facing hit over every triangle, passing where the ray crosses a stencil
    // triangle in the hit triangle's plane.
    float nearestByScan(const Ray& ray, float limit) const
    {
        // Doubles as the limit for the next triangle, so it shrinks with each accepted hit and
        // farther triangles drop out. A hit that falls in an opening leaves it alone, so that
        // triangles behind the opening still count.
        float best = limit;
        for (const Tri& t : tris) {
            if (t.stencil)
                continue;
            V at;
            float d;
            if (!IntersectRayTriangle(ray, t.plane, vertices[size_t(t.i0)], vertices[size_t(t.i1)],
                                      vertices[size_t(t.i2)], at, d, best))
                continue;
            bool cut = false;
            for (const Tri& s : tris) {
                if (!s.stencil)
                    continue;
                // Same rule as the tree's pairing: normals and offsets may each differ by at most
                // 0.01. Planes facing opposite ways have a dot product of -1, a difference of 2,
                // and never match.
                const float dot = t.plane[0] * s.plane[0] + t.plane[1] * s.plane[1] + t.plane[2] * s.plane[2];
                if (std::fabs(1 - dot) > 0.01f || std::fabs(t.plane[3] - s.plane[3]) > 0.01f)
                    continue;
                // No limit here: a stencil in a nearly equal plane can be met slightly beyond the
                // floor hit, and a limit of best could then reject it and close the opening.
                V sat;
                float sd;
                if (IntersectRayTriangle(ray, s.plane, vertices[size_t(s.i0)], vertices[size_t(s.i1)],
                                         vertices[size_t(s.i2)], sat, sd, std::numeric_limits<float>::infinity()))
                    cut = true;
            }
            if (!cut)
                best = d;
        }
        // Infinity stands for no hit, which lets callers test the result with isfinite.
        return best < limit ? best : std::numeric_limits<float>::infinity();
    }
};

}  // namespace

TEST(IndexTriangleOctree, PairsTrianglesWithTheStencilsInTheirPlane)
{
    // The counter is shared by all trees of this type, so only the difference is meaningful. The
    // inner block ends the life of both the tree and its copy before the last check.
    const int before = IndexTriangleOctree::LiveCount();
    {
        IndexTriangleOctree o(AABB{0, 0, 0, 4, 4, 4});
        EXPECT_EQ(IndexTriangleOctree::LiveCount(), before + 1);
        o.AddTriangle(0, 1, 2, kFloorPlane, 0);
        o.AddTriangle(3, 4, 5, kWallPlane, 0);
        // The last argument differs from the first floor triangle's, yet both are expected to pair
        // with the stencil: the plane decides.
        o.AddTriangle(6, 7, 8, kFloorPlane, 2);
        EXPECT_EQ(o.GetItemCount(), 3);
        o.AddStencilTriangle(9, 10, 11, kNearlyFloor, 0);
        EXPECT_TRUE(o.HasStencilTriangles());
        EXPECT_EQ(o.GetItemCount(), 4);
        IndexTriangleOctree::Build(&o);
        // The wall triangle has no stencil in its plane: it moved to the unmatched list.
        ASSERT_EQ(o.GetTriangles().GetCount(), 2);
        ASSERT_EQ(o.GetUnmatchedTriangles().GetCount(), 1);
        EXPECT_EQ(o.GetUnmatchedTriangles()[0].i0, 3);
        for (int i = 0; i < 2; ++i) {
            ASSERT_NE(o.GetStencilIndices(i), nullptr);
            EXPECT_EQ(o.GetStencilIndices(i)->GetCount(), 1);
        }
        EXPECT_EQ(o.GetStencilIndices(2), nullptr);
        // Pairing moves triangles between lists without losing any: 2 matched, 1 unmatched and 1
        // stencil still make 4.
        EXPECT_EQ(o.GetItemCount(), 4);

        IndexTriangleOctree copy;
        o.CopyContent(copy);
        EXPECT_EQ(copy.GetTriangles().GetCount(), 2);
        ASSERT_NE(copy.GetStencilIndices(1), nullptr);
        EXPECT_NE(copy.GetStencilIndices(1), o.GetStencilIndices(1));  // its own lists

        fw::LogCapture log;
        o.LogRender2D(1);
        ASSERT_EQ(log.lines().size(), 1u);
        // The indent is four spaces plus three for each level passed in, hence seven for level 1.
        EXPECT_EQ(log.lines()[0], "       4 triangles");
    }
    EXPECT_EQ(IndexTriangleOctree::LiveCount(), before);
}

// Four triangles are too few to split, so no vertex list is needed. With no stencil in the tree,
// none of them moves to the unmatched list and all four stay in GetTriangles.
TEST(IndexTriangleOctree, LeavesSortByKey)
{
    IndexTriangleOctree o;
    for (float key : {3.0f, -1.0f, 2.5f, 0.0f}) {
        IndexTriangle t;
        t.sortKey = key;
        t.i0 = int(key * 10);
        o.AddTriangle(t);
    }
    IndexTriangleOctree::Build(&o);
    ASSERT_EQ(o.GetTriangles().GetCount(), 4);
    for (int i = 1; i < 4; ++i)
        EXPECT_LE(o.GetTriangles()[i - 1].sortKey, o.GetTriangles()[i].sortKey);
}

TEST(IndexTriangleOctree, SplitPutsEveryTriangleIntoTheLeavesItsCornersReach)
{
    const IndexScene scene(11);
    IndexTriangleOctree root(AABB{-1, -1, -1, 1, 1, 1});  // smaller than the triangles: it grows
    scene.fill(root);
    // Counted with the root already alive, so after FreeSubtree the number must return to exactly
    // this: descendants gone, root still there.
    const int before = IndexTriangleOctree::LiveCount();
    IndexTriangleOctree::Build(&root);
    ASSERT_TRUE(root.HasChildren());
    // More than eight new nodes means that at least one child was split again, so the checks below
    // cover more than one level.
    EXPECT_GT(IndexTriangleOctree::LiveCount(), before + 8);
    AABB corners;
    for (const V& v : scene.vertices)
        corners.Extend(v);
    // Build fits the box to the vertices and pads it by 0.2 on each side.
    EXPECT_FLOAT_EQ(root.GetBounds().minX, corners.minX - 0.2f);
    EXPECT_FLOAT_EQ(root.GetBounds().maxY, corners.maxY + 0.2f);
    for (int i = 0; i < 8; ++i) {
        ASSERT_NE(root.GetChild(i), nullptr);  // a split octant gets all eight
        EXPECT_EQ(root.GetChild(i)->GetSplitThreshold(), 100);
        EXPECT_EQ(root.GetChild(i)->GetMaxDepth(), 7);
    }
    std::vector<const IndexTriangleOctree*> leaves;
    collectLeaves<IndexTriangleOctree>(&root, leaves);
    ASSERT_GT(leaves.size(), 8u);
    // Each triangle sits in exactly the leaves whose box its corners reach.
    std::vector<std::set<const void*>> holders(scene.vertices.size());
    // A triangle may sit in a different list from leaf to leaf, depending on whether a stencil in
    // its plane reached that leaf too, so all three lists are gathered. The set is keyed by i0,
    // which belongs to one triangle only.
    for (const IndexTriangleOctree* leaf : leaves) {
        EXPECT_LE(leaf->GetDepth(), 7);
        for (const pilMutableArray<IndexTriangle>* list :
             {&leaf->GetTriangles(), &leaf->GetUnmatchedTriangles(), &leaf->GetStencilTriangles()})
            for (const IndexTriangle& t : *list)
                holders[size_t(t.i0)].insert(leaf);
    }
    for (const IndexScene::Tri& t : scene.tris) {
        const V& a = scene.vertices[size_t(t.i0)];
        const V& b = scene.vertices[size_t(t.i1)];
        const V& c = scene.vertices[size_t(t.i2)];
        std::set<const void*> expected;
        for (const IndexTriangleOctree* leaf : leaves)
            if (!CornersBeyondOneFace(a, b, c, leaf->GetBounds()))
                expected.insert(leaf);
        // Without this, a triangle that no leaf holds or expects would pass as two equal empty
        // sets. Comparing whole sets catches a missing leaf as well as an extra one.
        ASSERT_FALSE(expected.empty());
        ASSERT_EQ(holders[size_t(t.i0)], expected);
    }
    GenericOctree::FreeSubtree(&root);
    EXPECT_EQ(IndexTriangleOctree::LiveCount(), before);
}

TEST(IndexTriangleOctree, ClosestHitsEqualAScanAndOpeningsLetRaysThrough)
{
    const IndexScene scene(12);
    ASSERT_GT(scene.tris.size(), 1500u);
    IndexTriangleOctree root;
    scene.fill(root);
    IndexTriangleOctree::Build(&root);
    ASSERT_TRUE(root.HasChildren());
    std::mt19937 rng(4);
    std::uniform_real_distribution<float> at(-8, 8);
    std::normal_distribution<float> dir(0, 1);
    int hits = 0;
    for (int i = 0; i < 3000; ++i) {
        const Ray ray({at(rng), at(rng), at(rng)}, {dir(rng), dir(rng), dir(rng)});
        // Real hits lie within 40 of the origin; near-parallel planes farther out are noise.
        const float limit = i % 5 == 0 ? 4.0f : 40.0f;
        const float scan = scene.nearestByScan(ray, limit);
        // Each ray gets fresh visitors, since a visitor keeps the hit it has found.
        IndexTriangleOctreeNodeVisitor_RayTracing closest(IndexTriangleOctreeNodeVisitor_RayTracing::Mode::Closest,
                                                          limit);
        GenericOctree::Traverse(&root, ray, closest);
        IndexTriangleOctreeNodeVisitor_RayTracing any(IndexTriangleOctreeNodeVisitor_RayTracing::Mode::AnyHit, limit);
        GenericOctree::Traverse(&root, ray, any);
        SCOPED_TRACE(i);
        ASSERT_EQ(closest.HasHit(), std::isfinite(scan));
        // The any-hit walk may stop at a different triangle, so only the yes or no must agree; its
        // distance can be larger than the closest one but not smaller, apart from rounding.
        EXPECT_EQ(any.HasHit(), closest.HasHit());
        if (!closest.HasHit())
            continue;
        ++hits;
        EXPECT_NEAR(closest.GetHitDistance(), scan, 1e-3f);
        EXPECT_GE(any.GetHitDistance(), closest.GetHitDistance() - 1e-4f);
    }
    // Guards against a scene or ray change that makes nearly every ray miss, which would let the
    // comparisons above pass while proving little.
    EXPECT_GT(hits, 500);

    // Straight down through the middle of a cut tile it passes the floor; beside the cut it stops.
    auto down = [&](float x, float z) {
        IndexTriangleOctreeNodeVisitor_RayTracing v(IndexTriangleOctreeNodeVisitor_RayTracing::Mode::Closest, 100);
        IndexTriangleOctree only;
        IndexScene floor;
        floor.square(0, 0, 0, 2, false);
        floor.square(0, 0, 0, 1, true);
        floor.fill(only);
        IndexTriangleOctree::Build(&only);
        GenericOctree::Traverse(&only, Ray({x, 5, z}, {0, -1, 0}), v);
        return v.HasHit();
    };
    // The floor reaches from -1 to 1 and the opening from -0.5 to 0.5. The point (0.1, 0.2) is
    // inside both, while (0.8, 0.8) is on the floor only.
    EXPECT_FALSE(down(0.1f, 0.2f));
    EXPECT_TRUE(down(0.8f, 0.8f));
}

// 51 triangles are enough for Build to try a split, which needs their corners. The bad index must
// stop the split with one log line and leave no children behind.
TEST(IndexTriangleOctree, AnOctantWhoseCornersAreUnknownStaysALeaf)
{
    IndexTriangleOctree big(AABB{0, 0, 0, 4, 4, 4});
    big.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    for (int i = 0; i < 51; ++i) {
        IndexTriangle t;
        t.i0 = 0, t.i1 = 1, t.i2 = i == 30 ? 7 : 2;  // one refers past the vertex list
        // Keys run down from 51 to 1, so a first key of 1 after Build shows that the octant was
        // still finished as a sorted leaf after the split was given up.
        t.sortKey = float(51 - i);
        big.AddTriangle(t);
    }
    fw::LogCapture log;
    IndexTriangleOctree::Build(&big);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "IndexTriangleOctree::Build - a triangle's corner is outside the vertex list");
    EXPECT_FALSE(big.HasChildren());
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(big.GetChild(i), nullptr);
    ASSERT_EQ(big.GetTriangles().GetCount(), 51);
    EXPECT_EQ(big.GetTriangles()[0].sortKey, 1);
}

namespace {
struct Sphere {
    V centre;
    float radius;
};

// Spheres as the objects: the ray meets one where it enters it.
class SphereTest : public ObjectRayTest {
public:
    // Counts the exact tests, to show how many objects the tree spares a ray.
    int calls = 0;
    bool IntersectObject(void* object, const Ray& ray, float limit, float& t) override
    {
        ++calls;
        const Sphere& s = *static_cast<const Sphere*>(object);
        const V oc = ray.origin - s.centre;
        // Solves t * t + 2 * b * t + c = 0, which holds for a direction of length 1. A sphere of
        // radius 1 centred 5 ahead gives b = -5, c = 24 and disc = 1, so the ray enters at t = 4.
        const float b = oc.Dot(ray.direction), c = oc.Dot(oc) - s.radius * s.radius;
        const float disc = b * b - c;
        if (disc < 0)
            return false;
        const float r = std::sqrt(disc);
        // A negative near root means the origin is inside the sphere or past it, so the far root
        // is tried. It too is negative when the sphere lies behind, and the next line rejects
        // that. Since t is written even then, callers may use it only after true.
        t = -b - r >= 0 ? -b - r : -b + r;
        return t >= 0 && t < limit;
    }
};

AABB boxOf(const Sphere& s)
{
    return {s.centre.x - s.radius, s.centre.y - s.radius, s.centre.z - s.radius,
            s.centre.x + s.radius, s.centre.y + s.radius, s.centre.z + s.radius};
}
}  // namespace

TEST(ObjectOctree, ClosestObjectsEqualAScanOverEveryObject)
{
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> at(-20, 20), radius(0.2f, 1.5f);
    // Sized once and never grown, because the tree stores pointers to the elements.
    std::vector<Sphere> spheres(600);
    for (Sphere& s : spheres)
        s = {{at(rng), at(rng), at(rng)}, radius(rng)};
    ObjectOctree root;  // an empty box: Build fits it to the objects
    for (Sphere& s : spheres)
        root.AddObject(&s, boxOf(s));
    ObjectOctree::Build(&root);
    ASSERT_TRUE(root.HasChildren());
    std::vector<const ObjectOctree*> leaves;
    collectLeaves<ObjectOctree>(&root, leaves);
    for (const ObjectOctree* leaf : leaves)
        EXPECT_LE(leaf->GetDepth(), 6);

    SphereTest test;
    std::normal_distribution<float> dir(0, 1);
    int hits = 0, calls = 0;
    for (int i = 0; i < 3000; ++i) {
        const Ray ray({at(rng), at(rng), at(rng)}, {dir(rng), dir(rng), dir(rng)});
        const float limit = i % 4 == 0 ? 6.0f : std::numeric_limits<float>::infinity();
        float best = limit;
        const Sphere* nearest = nullptr;
        for (Sphere& s : spheres) {
            float t;
            // With a strict limit, a sphere at exactly the best distance does not replace the one
            // found earlier.
            if (test.IntersectObject(&s, ray, best, t))
                best = t, nearest = &s;
        }
        // The scan above used the same counter. It is read right after the closest cast, before
        // CastRay adds its own calls.
        test.calls = 0;
        float t = -1;
        void* found = ObjectOctree::CastRayClosest(&root, ray, limit, test, t);
        calls += test.calls;
        SCOPED_TRACE(i);
        ASSERT_EQ(found != nullptr, nearest != nullptr);
        EXPECT_EQ(ObjectOctree::CastRay(&root, ray, limit, test) != nullptr, nearest != nullptr);
        if (!found)
            continue;
        ++hits;
        EXPECT_NEAR(t, best, 1e-4f);
    }
    EXPECT_GT(hits, 300);
    // An average below 60 tests per ray, a tenth of what a scan needs.
    EXPECT_LT(calls, 3000 * 60);  // the walk asks a fraction of the 600 objects per ray
    GenericOctree::FreeSubtree(&root);
}

TEST(ObjectOctree, FewObjectsStayInOneLeafAndCopiesHoldTheirOwnLists)
{
    // Only the addresses are used, as identities; the values are never read.
    int objects[12];
    ObjectOctree o(AABB{-1, -1, -1, 5, 5, 5});  // centre 2, every object strictly inside
    for (int i = 0; i < 10; ++i)
        o.AddObject(&objects[i], AABB{float(i) * 0.3f, 0, 0, float(i) * 0.3f + 0.2f, 1, 1});
    ObjectOctree::Build(&o);
    EXPECT_FALSE(o.HasChildren());
    EXPECT_EQ(o.GetItemCount(), 10);
    // Ten objects at a threshold of ten stay together: a split takes more than the threshold.
    EXPECT_EQ(o.GetSplitThreshold(), 10);

    // Two more: the eleventh straddles x = 2 and lies in both halves; the twelfth only touches
    // y = 2 from below.
    o.AddObject(&objects[10], AABB{1.5f, 0, 0, 2.5f, 1, 1});
    o.AddObject(&objects[11], AABB{3, 1, 3, 3.5f, 2, 3.5f});
    ObjectOctree::Build(&o);
    ASSERT_TRUE(o.HasChildren());
    EXPECT_EQ(o.GetItemCount(), 0);
    // A missing child counts as not holding the object.
    auto holds = [&](int child, void* object) {
        const auto* c = static_cast<const ObjectOctree*>(o.GetChild(child));
        if (!c)
            return false;
        for (const ObjectOctreeEntry& e : c->GetObjects())
            if (e.object == object)
                return true;
        return false;
    };
    // The child number adds 4 for the upper x half, 2 for upper y and 1 for upper z. The eleventh
    // object is low in y and z and on both sides in x, giving 0 and 4. The twelfth is high in x
    // and z, giving 5; 7 would need it to reach above y = 2.
    EXPECT_TRUE(holds(0, &objects[10]));
    EXPECT_TRUE(holds(4, &objects[10]));
    EXPECT_TRUE(holds(5, &objects[11]));
    EXPECT_FALSE(holds(7, &objects[11]));
    EXPECT_EQ(o.GetChild(7), nullptr);  // nothing reaches it
    // The threshold doubles from one level to the next, here from 10 to 20.
    EXPECT_EQ(o.GetChild(0)->GetSplitThreshold(), 20);
    EXPECT_EQ(o.GetChild(0)->GetMaxDepth(), 6);

    // Starts with a different box, so the equality below shows that CopyTree brings the bounds
    // along.
    ObjectOctree copy(AABB{0, 0, 0, 1, 1, 1});
    GenericOctree::CopyTree(o, copy, &copy);
    EXPECT_EQ(copy.GetBounds(), o.GetBounds());
    ASSERT_NE(copy.GetChild(4), nullptr);
    EXPECT_EQ(copy.GetChild(4)->GetItemCount(), o.GetChild(4)->GetItemCount());
    EXPECT_EQ(copy.GetChild(7), nullptr);

    fw::LogCapture log;
    o.GetChild(4)->LogRender2D(0);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], QString("    %1 objects").arg(o.GetChild(4)->GetItemCount()));
    GenericOctree::FreeSubtree(&copy);
    GenericOctree::FreeSubtree(&o);
    EXPECT_EQ(o.GetItemCount(), 0);
}

TEST(OctreePlan, Render2DStrokesAndFillsEveryOctantAndLogsItsItems)
{
    // One more than the root's threshold, and all with the same box in the low corner. The root
    // therefore splits into child 0 alone, which keeps all eleven under its threshold of 20; hence
    // the two log lines.
    int objects[11];
    ObjectOctree o(AABB{10, 0, 10, 90, 8, 90});
    for (int& object : objects)
        o.AddObject(&object, AABB{12, 1, 12, 20, 2, 20});
    ObjectOctree::Build(&o);
    ASSERT_NE(o.GetChild(0), nullptr);
    fw::Ref<fw::Image> image = fw::Image::imageWithPixelSize(100, 100, fw::Size(100, 100));
    {
        fw::LogCapture log;
        fw::GraphicsContext::pushContext(fw::GraphicsContext::graphicsContextWithImage(image, false));
        GenericOctree::Render2D(&o, fw::Color::redColor(), fw::Color::blueColor(), 0, 4);
        fw::GraphicsContext::popContext();
        EXPECT_EQ(log.lines(), (QStringList{"    0 objects", "       11 objects"}));
    }
    auto colour = [&](int x, int y) { return image->colorAtPixel(x, y); };
    EXPECT_GT(colour(8, 50).red, 0.9);  // the root's outline, outside its rectangle
    EXPECT_LT(colour(8, 50).blue, 0.1);
    // Child 0 covers x from 10 to 50 only, so this pixel shows the root's own fill. The picture is
    // a plan: x and z give the pixel position and height plays no part.
    EXPECT_GT(colour(70, 70).blue, 0.9);  // filled inside
    EXPECT_LT(colour(3, 3).alpha, 0.1);   // nothing outside
    fw::resetLogOnce();  // the line is logged once per process
    fw::LogCapture log;
    GenericOctree::Render2D(&o, fw::Color::redColor(), fw::Color::blueColor(), 0, 4);
    ASSERT_EQ(log.lines().size(), 1u);  // without a graphics context: logged, nothing drawn
    GenericOctree::FreeSubtree(&o);
}
