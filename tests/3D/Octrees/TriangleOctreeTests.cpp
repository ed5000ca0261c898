/*
 * Tests triangle ray casting from the bottom up: one ray against one triangle, the building of a
 * triangle octree, the visitors that walk it, and the mesh resource on top. Most octree tests
 * build a tree from a list of entries and then look into its octants or send rays through it.
 * Random trees are compared with a plain scan over the same entries, while small hand-placed ones
 * pin down split planes, flags and stencil openings. An entry's index ties a triangle found in the
 * tree back to its source and also selects the stencils that cut it.
 */
#include "Classes/3D/Scene/Octrees/MeshRayTests.h"
#include "Classes/3D/Scene/Octrees/TriangleOctreeVisitors.h"
#include "OctreeFixtures.h"
#include "Platform/Core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <random>
#include <set>

namespace {

using V = pilVector3D<float>;

// The triangle (0,0,0) (1,0,0) (0,1,0): its front faces +z.
const TriangleOctreeEntry kFloor = TriangleOctreeEntry::Make({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0);

struct RayTriangleCase {
    const char* name;
    V origin, direction;
    // Exclusive: a hit at distance 2 is refused with limit 2 and taken with 2.001.
    float limit;
    bool hits;
    float t;  // checked when it hits
};

// Edges and corners count as inside, while back faces and parallel rays miss. The oblique ray goes
// from (-0.75, 0.25, 1) to (0.25, 0.25, 0), a path of length sqrt(2), so t is a distance and not a
// multiple of the direction as written.
const RayTriangleCase kRayTriangleCases[] = {
    {"inside, from the front", {0.25f, 0.25f, 2}, {0, 0, -1}, 10, true, 2},
    {"on an edge", {0.5f, 0, 1}, {0, 0, -1}, 10, true, 1},
    {"on the hypotenuse", {0.5f, 0.5f, 1}, {0, 0, -1}, 10, true, 1},
    {"on a corner", {1, 0, 3}, {0, 0, -1}, 10, true, 3},
    {"just outside an edge", {0.5f, -0.001f, 1}, {0, 0, -1}, 10, false, 0},
    {"outside past the hypotenuse", {0.6f, 0.6f, 1}, {0, 0, -1}, 10, false, 0},
    {"from behind", {0.25f, 0.25f, -2}, {0, 0, 1}, 10, false, 0},
    {"parallel above the plane", {-1, 0.25f, 1}, {1, 0, 0}, 10, false, 0},
    {"parallel in the plane", {-1, 0.25f, 0}, {1, 0, 0}, 10, false, 0},
    {"pointing away", {0.25f, 0.25f, 2}, {0, 0, 1}, 10, false, 0},
    {"hit exactly at the limit", {0.25f, 0.25f, 2}, {0, 0, -1}, 2, false, 0},
    {"hit just inside the limit", {0.25f, 0.25f, 2}, {0, 0, -1}, 2.001f, true, 2},
    {"origin on the triangle", {0.25f, 0.25f, 0}, {0, 0, -1}, 10, true, 0},
    {"oblique", {-0.75f, 0.25f, 1}, {1, 0, -1}, 10, true, std::sqrt(2.0f)},
};

// A triangle octree root over the given corners, built, with its box grown as a mesh's.
struct BuiltOctree {
    TriangleOctree root;
    explicit BuiltOctree(const std::vector<TriangleOctreeEntry>& entries)
    {
        // Has to be in place before Build, which creates the child octants.
        root.SetOctantPool(new MemoryPool<TriangleOctree>);
        AABB b;
        for (const auto& e : entries)
            b.Extend(e.a), b.Extend(e.b), b.Extend(e.c);
        // The margin gives a flat mesh a box with volume: a wall at z = 0 gets z from -0.2 to 0.2.
        // Tests rely on its size too, as corners from 0.2 to 3.8 make the box [0, 4] with its
        // centre at exactly 2.
        b.minX -= 0.2f, b.minY -= 0.2f, b.minZ -= 0.2f, b.maxX += 0.2f, b.maxY += 0.2f, b.maxZ += 0.2f;
        root.SetBounds(b);
        for (const auto& e : entries)
            root.AddTriangle(e);
        TriangleOctree::Build(&root);
    }
    // The root is a member and goes with this object; only what hangs below it and its content
    // need freeing here.
    ~BuiltOctree() { GenericOctree::FreeSubtree(&root); }
};

// Walks depth first and appends every octant without children. The flag is only ever raised, so
// the caller must start it at false.
void collectLeaves(const TriangleOctree* o, std::vector<const TriangleOctree*>& leaves, bool& innerHoldsItems)
{
    if (!o->HasChildren()) {
        leaves.push_back(o);
        return;
    }
    if (o->GetTriangleCount())
        innerHoldsItems = true;
    for (int i = 0; i < 8; ++i) {
        EXPECT_NE(o->GetChild(i), nullptr) << "a split octant has all eight children";
        // The expectation above does not end the function, so a missing child has to be skipped
        // here or the recursion would follow a null pointer.
        if (o->GetChild(i))
            collectLeaves(static_cast<const TriangleOctree*>(o->GetChild(i)), leaves, innerHoldsItems);
    }
}

// Each entry's index equals its position in the returned vector, which lets tests look up the
// source triangle with entries[index].
std::vector<TriangleOctreeEntry> randomEntries(unsigned seed, int n, float extent, float size)
{
    std::mt19937 rng(seed);
    const std::vector<float> c = octree_fixtures::randomCorners(rng, n, extent, size);
    std::vector<TriangleOctreeEntry> out;
    for (int t = 0; t < n; ++t) {
        // Nine floats per triangle: triangle 2 starts at c[18].
        const float* p = c.data() + 9 * t;
        out.push_back(TriangleOctreeEntry::Make({p[0], p[1], p[2]}, {p[3], p[4], p[5]}, {p[6], p[7], p[8]}, t));
    }
    return out;
}

class FakeStencils : public StencilTriangleSource {
public:
    std::mutex mutex;
    std::map<int, pilMutableArray<StencilTriangle>> byHost;
    std::mutex& Mutex() override { return mutex; }
    // Returns null for a host without stencils. The pointer leads into the map, whose elements
    // stay where they are when other hosts are added.
    const pilMutableArray<StencilTriangle>* StencilTrianglesOf(int host) override
    {
        auto it = byHost.find(host);
        return it == byHost.end() ? nullptr : &it->second;
    }
};

}  // namespace

TEST(IntersectRayTriangle, TableOfCases)
{
    for (const RayTriangleCase& c : kRayTriangleCases) {
        SCOPED_TRACE(c.name);
        V hit;
        // No row expects -1, so a hit that leaves t unwritten fails.
        float t = -1;
        ASSERT_EQ(IntersectRayTriangle(Ray(c.origin, c.direction), kFloor, hit, t, c.limit), c.hits);
        if (c.hits) {
            EXPECT_NEAR(t, c.t, 1e-5f);
            EXPECT_NEAR(hit.z, 0, 1e-5f);
        }
    }
}

TEST(IntersectRayTriangle, DegenerateTriangleNeverStopsARay)
{
    // The corners lie on one line, so the cross product of the edges is zero, and with it the
    // plane normal and the area.
    const TriangleOctreeEntry line = TriangleOctreeEntry::Make({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, 0);
    EXPECT_EQ(line.plane[0], 0);
    EXPECT_EQ(line.plane[1], 0);
    EXPECT_EQ(line.plane[2], 0);
    EXPECT_EQ(line.areaSquared, 0);
    V hit;
    float t;
    // The ray passes right through the line at (0.5, 0, 0), well within the limit, so only the
    // missing area can reject it.
    EXPECT_FALSE(IntersectRayTriangle(Ray({0.5f, 0, 1}, {0, 0, -1}), line, hit, t, 10));
    // A stencil triangle computes its own plane the same way.
    EXPECT_TRUE(IntersectRayTriangle(Ray({0.1f, 0.1f, 1}, {0, 0, -1}), StencilTriangle{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                                     hit, t, 10));
}

TEST(TriangleOctree, SmallMeshIsOneLeafLargestFirst)
{
    std::vector<TriangleOctreeEntry> entries;
    for (int i = 0; i < 50; ++i) {
        // 37 and 50 share no factor, so the sizes 0.1 to 5.0 each occur once in shuffled order: i
        // = 0 gives 0.1, i = 1 gives 3.8, i = 2 gives 2.5. The sorting check below therefore has
        // real work to test.
        const float s = float((i * 37) % 50 + 1) * 0.1f;
        entries.push_back(TriangleOctreeEntry::Make({0, 0, float(i)}, {s, 0, float(i)}, {0, s, float(i)}, i));
    }
    entries.push_back(TriangleOctreeEntry::Make({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, 99));  // degenerate
    // Dropping i = 0 makes room for the degenerate entry and brings the count to 50, equal to the
    // root's split threshold, which must not cause a split yet.
    entries.erase(entries.begin());  // 50 in all
    BuiltOctree tree(entries);
    EXPECT_FALSE(tree.root.HasChildren());
    ASSERT_EQ(tree.root.GetTriangleCount(), 50);
    for (int i = 1; i < 50; ++i)
        EXPECT_GE(tree.root.GetTriangle(i - 1).areaSquared, tree.root.GetTriangle(i).areaSquared);
    EXPECT_EQ(tree.root.GetTriangle(49).index, 99);  // zero area sorts last
}

TEST(TriangleOctree, BuildKeepsEveryTriangleInTheLeavesItReaches)
{
    const std::vector<TriangleOctreeEntry> entries = randomEntries(11, 3000, 10, 0.6f);
    BuiltOctree tree(entries);
    ASSERT_TRUE(tree.root.HasChildren());
    EXPECT_EQ(tree.root.GetTriangleCount(), 0);
    std::vector<const TriangleOctree*> leaves;
    bool innerHoldsItems = false;
    collectLeaves(&tree.root, leaves, innerHoldsItems);
    EXPECT_FALSE(innerHoldsItems);
    // A triangle can sit in several leaves, so distinct indices are counted instead of entries.
    std::set<int> seen;
    for (const TriangleOctree* leaf : leaves) {
        const AABB b = leaf->GetBounds();
        // A loose bound: a leaf may hold more than its own threshold, up to eight times as many,
        // and a threshold below 1 is taken as 1. With 50 the bound is 400.
        EXPECT_LE(leaf->GetTriangleCount(), std::max(leaf->GetSplitThreshold(), 1) * 8);
        for (int i = 0; i < leaf->GetTriangleCount(); ++i) {
            const TriangleOctreeEntry& e = leaf->GetTriangle(i);
            // Both range checks must stop the test, because the index is used as a subscript next.
            ASSERT_GE(e.index, 0);
            ASSERT_LT(e.index, 3000);
            const TriangleOctreeEntry& original = entries[size_t(e.index)];
            EXPECT_EQ(e.a, original.a);  // the index names the mesh's own triangle
            EXPECT_EQ(e.flags, original.flags);
            EXPECT_FLOAT_EQ(e.areaSquared, original.areaSquared);
            // Its corner box reaches the leaf's box.
            AABB tb;
            tb.Extend(e.a), tb.Extend(e.b), tb.Extend(e.c);
            // A necessary condition only: the triangle's box may overlap the leaf where the
            // triangle itself does not. Touching counts, so a triangle lying in a shared face
            // passes for the leaves on both sides.
            EXPECT_TRUE(tb.minX <= b.maxX && tb.maxX >= b.minX && tb.minY <= b.maxY && tb.maxY >= b.minY &&
                        tb.minZ <= b.maxZ && tb.maxZ >= b.minZ);
            if (i) {
                EXPECT_GE(leaf->GetTriangle(i - 1).areaSquared, e.areaSquared);
            }
            seen.insert(e.index);
        }
    }
    EXPECT_EQ(seen.size(), 3000u);
}

TEST(TriangleOctree, TriangleInAFacePlaneGoesToBothSides)
{
    // 60 small triangles away from the centre force a split of the box [0, 4]^3 at 2; one
    // more lies exactly in the plane x = 2.
    std::vector<TriangleOctreeEntry> entries;
    for (int i = 0; i < 60; ++i)
        entries.push_back(TriangleOctreeEntry::Make({0.2f, 0.2f, 0.2f}, {0.4f, 0.2f, 0.2f}, {0.2f, 0.4f, 0.2f}, i));
    entries.push_back(TriangleOctreeEntry::Make({2, 0.5f, 0.5f}, {2, 1, 0.5f}, {2, 0.5f, 1}, 60));
    // This far corner at 3.8 and the small triangles at 0.2 fix the box, which the 0.2 margin
    // turns into [0, 4]. Moving either would shift the centre and take triangle 60 off the split
    // plane.
    entries.push_back(TriangleOctreeEntry::Make({3.8f, 3.8f, 3.8f}, {3.6f, 3.8f, 3.8f}, {3.8f, 3.6f, 3.8f}, 61));
    BuiltOctree tree(entries);
    ASSERT_TRUE(tree.root.HasChildren());
    ASSERT_FLOAT_EQ(tree.root.GetCentre()[0], 2);
    auto holds = [](const GenericOctree* o, int index) {
        const auto* t = static_cast<const TriangleOctree*>(o);
        for (int i = 0; i < t->GetTriangleCount(); ++i)
            if (t->GetTriangle(i).index == index)
                return true;
        return false;
    };
    // In a child's index 4 stands for upper x, 2 for upper y and 1 for upper z. Triangle 60 has y
    // and z between 0.5 and 1, so it belongs to children 0 and 4, which differ only in x.
    EXPECT_TRUE(holds(tree.root.GetChild(0), 60));
    EXPECT_TRUE(holds(tree.root.GetChild(4), 60));
    EXPECT_FALSE(holds(tree.root.GetChild(7), 60));
    EXPECT_TRUE(holds(tree.root.GetChild(7), 61));
}

TEST(TriangleOctree, StopFlagEndsTheBuildAfterOneLevel)
{
    const std::vector<TriangleOctreeEntry> entries = randomEntries(5, 2000, 10, 0.2f);
    TriangleOctree root;
    root.SetOctantPool(new MemoryPool<TriangleOctree>);
    // Centres lie within 10 and corners at most 0.2 further out, so this box holds all the
    // triangles.
    root.SetBounds({-11, -11, -11, 11, 11, 11});
    for (const auto& e : entries)
        root.AddTriangle(e);
    // Raised before the build starts, yet the root is still split once. With 2000 triangles at
    // least one child gets 250 or more, far above the root's threshold of 50, so the flag is what
    // keeps the children whole.
    std::atomic<bool> stop{true};
    TriangleOctree::Build(&root, &stop);
    ASSERT_TRUE(root.HasChildren());
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(root.GetChild(i)->HasChildren());
    GenericOctree::FreeSubtree(&root);
}

TEST(TriangleOctree, LogRender2DAndCopyContent)
{
    const std::vector<TriangleOctreeEntry> entries = randomEntries(3, 12, 1, 0.2f);
    BuiltOctree tree(entries);
    fw::LogCapture log;
    tree.root.LogRender2D(1);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "       12 triangles");
    TriangleOctree copy;
    // The copy was given no bounds of its own, so the box compared below must come from this call.
    tree.root.CopyContent(copy);
    EXPECT_EQ(copy.GetTriangleCount(), 12);
    EXPECT_EQ(copy.GetBounds(), tree.root.GetBounds());
    EXPECT_EQ(copy.GetSplitThreshold(), 50);
}

// The walks through a built octree answer what a scan over every triangle answers.
TEST(TriangleRayWalks, AgreeWithAScanOverEveryTriangle)
{
    const std::vector<TriangleOctreeEntry> entries = randomEntries(23, 4000, 8, 1.0f);
    BuiltOctree tree(entries);
    std::mt19937 rng(99);
    // The triangles reach at most 9 from the origin on each axis, so some rays start outside the
    // tree and some inside.
    std::uniform_real_distribution<float> at(-11, 11);
    std::normal_distribution<float> dir(0, 1);
    OctreeMeshRayTests tests;
    int hits = 0;
    for (int i = 0; i < 3000; ++i) {
        const Ray ray({at(rng), at(rng), at(rng)}, {dir(rng), dir(rng), dir(rng)});
        // Every real hit lies within 40 of the origin; beyond, near-parallel rays meet the planes
        // so far out that the inside test is rounding noise.
        const float limit = i % 4 == 0 ? 6.0f : 40.0f;
        // Doubles as the limit passed to each test, so it shrinks with every hit and the scan ends
        // with the nearest one. If nothing is hit, bestIndex stays -1.
        float best = limit;
        int bestIndex = -1;
        for (const auto& e : entries) {
            V hit;
            float t;
            if (IntersectRayTriangle(ray, e, hit, t, best))
                best = t, bestIndex = e.index;
        }
        SCOPED_TRACE(i);
        RayHitRecord rec = RayHitRecord::Unlimited();
        const bool found = tests.TraceClosest(tree.root, ray, 0, rec, nullptr, limit);
        ASSERT_EQ(found, bestIndex >= 0);
        // This query only tells whether something blocks the ray, so it must agree with the
        // closest-hit query on whether there is a hit at all.
        EXPECT_EQ(tests.TraceInverseRay(tree.root, ray, 1, nullptr, nullptr, limit), bestIndex >= 0);
        if (found) {
            ++hits;
            EXPECT_NEAR(rec.distance, best, 1e-4f);
            EXPECT_NEAR(rec.distanceSquared, best * best, 1e-3f);
            // Distances are measured along ray.direction, so the scan's distance leads straight to
            // the expected point.
            const V expected = ray.origin + ray.direction * best;
            EXPECT_NEAR(rec.point.x, expected.x, 1e-3f);
        }
    }
    EXPECT_GT(hits, 500);  // the sample does test hits, not only misses
}

TEST(TriangleRayWalks, HitOutsideTheOctantIsTakenWhereItLies)
{
    // A long triangle across the split plane x = 2 of [0, 4]; the ray meets it at x = 2.5 after
    // passing x < 2 above it: only the upper octant may accept it.
    std::vector<TriangleOctreeEntry> entries;
    // These 60 copies only force the split. With low x and high y and z they land in child 3, away
    // from the two octants visited below.
    for (int i = 0; i < 60; ++i)
        entries.push_back(TriangleOctreeEntry::Make({0.1f, 3.9f, 3.9f}, {0.1f, 3.8f, 3.9f}, {0.2f, 3.9f, 3.9f}, i));
    entries.push_back(TriangleOctreeEntry::Make({0.5f, 0.5f, 1}, {3.5f, 0.5f, 1}, {0.5f, 3.5f, 1}, 60));  // faces +z
    // Its plane y = z also meets the ray at (2.5, 1, 1), but its normal (0, 16, -16) points along
    // the ray. It shows its back there and cannot be mistaken for triangle 60.
    entries.push_back(TriangleOctreeEntry::Make({0, 0, 0}, {4, 4, 4}, {4, 0, 0}, 61));  // bounds only
    BuiltOctree tree(entries);
    const Ray ray({0.5f, 1, 3}, {1, 0, -1});  // reaches z = 1 at x = 2.5
    RayHitRecord rec = RayHitRecord::Unlimited();
    // Visit is called directly, without a walk, so that each octant's answer can be checked
    // separately.
    TriangleOctreeNodeVisitor_InverseRayTracing_Closest visitor(ray, 0, 100, &rec);
    auto* lowerX = tree.root.GetChild(0);  // x, y, z < centre: holds the triangle, not the hit
    ASSERT_GT(lowerX->GetItemCount(), 0);
    // False lets a walk go on. Accepting a hit that lies beyond this octant could hide a nearer
    // triangle held only by an octant in between.
    EXPECT_FALSE(visitor.Visit(*lowerX, ray));
    EXPECT_TRUE(visitor.Visit(*tree.root.GetChild(4), ray));
    EXPECT_EQ(visitor.GetHitTriangle().index, 60);
    EXPECT_NEAR(rec.point.x, 2.5f, 1e-5f);
}

TEST(TriangleRayWalks, StencilTrianglesLetRaysThroughInTheStencilMode)
{
    std::vector<TriangleOctreeEntry> wall = {TriangleOctreeEntry::Make({0, 0, 0}, {4, 0, 0}, {0, 4, 0}, 0)};
    BuiltOctree tree(wall);
    FakeStencils stencils;
    // Key 0 is the index of the wall's only triangle. The point (0.7, 0.7) falls inside this
    // opening, while (2, 1.5) is outside it but still on the wall.
    stencils.byHost[0].Add(StencilTriangle{{0.5f, 0.5f, 0}, {1.5f, 0.5f, 0}, {0.5f, 1.5f, 0}});
    const Ray throughHole({0.7f, 0.7f, 2}, {0, 0, -1});
    const Ray besideHole({2, 1.5f, 2}, {0, 0, -1});
    bool passed = false;
    TriangleOctreeNodeVisitor_InverseRayTracing cut(throughHole, 0, 100, &passed, &stencils);
    // True means the walk ran to its end without a visitor stopping it, so here the ray got
    // through.
    EXPECT_TRUE(GenericOctree::Traverse(&tree.root, throughHole, cut));
    EXPECT_TRUE(passed);
    // Cleared so that the next check cannot see the value left by the first ray.
    passed = false;
    TriangleOctreeNodeVisitor_InverseRayTracing solid(besideHole, 0, 100, &passed, &stencils);
    EXPECT_FALSE(GenericOctree::Traverse(&tree.root, besideHole, solid));
    EXPECT_FALSE(passed);
    // The mode that ignores stencils is stopped by the wall.
    TriangleOctreeNodeVisitor_InverseRayTracing ignoring(throughHole, 1, 100, &passed, &stencils);
    EXPECT_FALSE(GenericOctree::Traverse(&tree.root, throughHole, ignoring));
    RayHitRecord rec = RayHitRecord::Unlimited();
    TriangleOctreeNodeVisitor_InverseRayTracing_Closest nearest(throughHole, 0, 100, &rec, &stencils);
    EXPECT_TRUE(GenericOctree::Traverse(&tree.root, throughHole, nearest));
}

TEST(TriangleRayWalks, FlagsSkipTrianglesByMode)
{
    std::vector<TriangleOctreeEntry> t = {TriangleOctreeEntry::Make({0, 0, 0}, {4, 0, 0}, {0, 4, 0}, 0)};
    const Ray ray({1, 1, 2}, {0, 0, -1});
    const struct {
        int flags, mode;
        bool blocks;
    } cases[] = {{0, 0, true}, {0, 1, true}, {4, 0, true}, {4, 1, false}, {16, 0, false}, {16, 1, false}};
    // Flag 4 takes a triangle out in mode 1 only, flag 16 in both modes, and no flags leaves it
    // solid in both.
    for (const auto& c : cases) {
        t[0].flags = c.flags;
        // Built anew for each case because the flags travel with the entries added to the tree.
        BuiltOctree tree(t);
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << " mode " << c.mode);
        EXPECT_EQ(octreeMeshRayTests().TraceInverseRay(tree.root, ray, c.mode, nullptr, nullptr, 100), c.blocks);
        // The target (1, 1, -2) lies as far behind the wall as the origin lies in front, so the
        // segment crosses it halfway.
        EXPECT_EQ(octreeMeshRayTests().TraceSecondaryRay(tree.root, ray.origin, {1, 1, -2}, c.mode, nullptr, 100), c.blocks);
    }
}

TEST(TriangleRayWalks, TheMeshResourceAnswersThroughTheConnectedService)
{
    const std::vector<float> corners = {0, 0, 0, 4, 0, 0, 0, 4, 0};
    octree_fixtures::RayMeshNode node(corners);
    RayHitRecord rec = RayHitRecord::Unlimited();
    ASSERT_TRUE(node.Resource().TraceClosest(Ray({1, 1, 3}, {0, 0, -1}), 0, rec, nullptr, 100));
    EXPECT_FLOAT_EQ(rec.distance, 3);
    // The same origin facing +z has the triangle behind it, so nothing blocks the ray.
    EXPECT_FALSE(node.Resource().TraceInverseRay(Ray({1, 1, 3}, {0, 0, 1}), 0, nullptr, nullptr, 100));
}

namespace {
// Stencil references as a mesh node keeps them: collected per host triangle, read back by
// the ray tests.
class CollectedStencils : public StencilTriangleCollector {
public:
    std::mutex mutex;
    std::map<int, pilMutableArray<StencilTriangle>> byHost;
    std::mutex& Mutex() override { return mutex; }
    bool AddTriangle(int host, const Vertex3f& a, const Vertex3f& b, const Vertex3f& c) override
    {
        // The first triangle for a host creates its list.
        return byHost[host].Add(StencilTriangle{a, b, c});
    }
    const pilMutableArray<StencilTriangle>* StencilTrianglesOf(int host) override
    {
        // Uses find because operator[] would add an empty list for every host asked about and so
        // change the number of hosts.
        auto it = byHost.find(host);
        return it == byHost.end() ? nullptr : &it->second;
    }
};
}  // namespace

TEST(TriangleRayWalks, TheMeshResourceLetsRaysThroughTheOpeningsItsStencilsCut)
{
    octree_fixtures::RayMeshNode wall({0, 0, 0, 10, 0, 0, 0, 10, 0});
    octree_fixtures::RayMeshNode hole({1, 1, 0, 2, 1, 0, 1, 2, 0});
    CollectedStencils refs;
    // The references must be collected before any trace that uses them. The identity transform
    // leaves the hole where it is, in the wall's own plane z = 0.
    wall.Resource().UpdateStencilReferences(&hole.Resource(), pilTransform3D<float>::Identity(), &refs);
    // The wall is a single triangle, so all openings fall under one host.
    ASSERT_EQ(refs.byHost.size(), 1u);
    const Ray throughHole({1.2f, 1.2f, 5}, {0, 0, -1});
    const Ray beside({5, 3, 5}, {0, 0, -1});
    RayQuery q = RayQuery::Unlimited(throughHole);
    // False means nothing blocks: (1.2, 1.2) lies inside the hole, and the query records that a
    // stencil was passed.
    EXPECT_FALSE(wall.Resource().TraceInverseRay(throughHole, 0, &q, &refs, 100));
    EXPECT_TRUE(q.passedStencil);
    // A fresh query, so its flag reflects this ray alone; (5, 3) is on the wall but outside the
    // hole.
    RayQuery q2 = RayQuery::Unlimited(beside);
    EXPECT_TRUE(wall.Resource().TraceInverseRay(beside, 0, &q2, &refs, 100));
    EXPECT_FALSE(q2.passedStencil);
    RayHitRecord hit = RayHitRecord::Unlimited();
    EXPECT_FALSE(wall.Resource().TraceClosest(throughHole, 0, hit, &refs, 100));
    // The segment ends at z = -5, beyond the wall, so only the opening can leave it unblocked; the
    // one beside it is stopped.
    EXPECT_FALSE(wall.Resource().TraceSecondaryRay(throughHole.origin, {1.2f, 1.2f, -5}, 0, &refs, 100));
    EXPECT_TRUE(wall.Resource().TraceSecondaryRay(beside.origin, {5, 3, -5}, 0, &refs, 100));
    // Without the references (or in the mode that ignores them) the wall is whole.
    EXPECT_TRUE(wall.Resource().TraceInverseRay(throughHole, 0, nullptr, nullptr, 100));
    EXPECT_TRUE(wall.Resource().TraceInverseRay(throughHole, 1, nullptr, &refs, 100));
}
