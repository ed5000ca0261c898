#include "Classes/3D/Scene/Octrees/MeshOctree.h"
#include "OctreeFixtures.h"
#include "Platform/Core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <thread>

using octree_fixtures::RandomScene;
using octree_fixtures::RayMeshNode;

namespace {

using V = pilVector3D<float>;

// A mesh of one upward-facing square (two triangles) of side s at height y around (x, z).
RayMeshNode* square(ObjectNode* root, float x, float y, float z, float s)
{
    const float h = s / 2;
    auto* n = new RayMeshNode({-h, 0, -h, -h, 0, h, h, 0, h, -h, 0, -h, h, 0, h, h, 0, -h});
    n->SetTransform(pilTransform3D<float>::Translation({x, y, z}));
    root->AddSubNode(n, false);
    return n;
}

int leafCount(const GenericOctree* o)
{
    if (!o->HasChildren())
        return 1;
    int n = 0;
    for (int i = 0; i < 8; ++i)
        if (o->GetChild(i))
            n += leafCount(o->GetChild(i));
    return n;
}

bool holdsMesh(const GenericOctree* o, const ObjectNode* mesh)
{
    for (const MeshOctreeEntry& e : static_cast<const MeshOctree*>(o)->GetMeshes())
        if (e.mesh == mesh)
            return true;
    return false;
}

// A query along the ray that ends at the limit.
RayQuery limitedQuery(const Ray& ray, float limit)
{
    RayQuery query = RayQuery::Unlimited(ray);
    query.maxDistance = limit, query.maxDistanceSquared = limit * limit;
    return query;
}

ObjectNode* gShadowless = nullptr;
bool castsShadow(ObjectNode* mesh) { return mesh != gShadowless; }

}  // namespace

TEST(MeshOctree, ClosestHitsEqualAScanOverEveryTriangle)
{
    RandomScene scene(2024, 60, 10, 110, 8);
    ASSERT_GT(scene.triangles.size(), 3000u);
    MeshOctreeContainer container;
    container.SetScene(scene.root);
    container.Build(scene.meshes, scene.stencilMeshes);
    ASSERT_NE(container.GetOctree(), nullptr);
    ASSERT_TRUE(container.GetOctree()->HasChildren());  // 60 meshes: split
    std::mt19937 rng(5);
    int hits = 0, meshMismatches = 0;
    for (int i = 0; i < 4000; ++i) {
        const Ray ray = scene.randomRay(rng);
        // Real hits lie within 120 of the origin; near-parallel planes farther out are noise.
        const float limit = i % 5 == 0 ? 8.0f : 120.0f;
        ObjectNode* scanMesh = nullptr;
        const float scan = scene.nearestByScan(ray, &scanMesh, limit);
        RayQuery query = limitedQuery(ray, limit);
        RayHitRecord hit = RayHitRecord::Unlimited();
        ObjectNode* mesh = container.CastRayClosest(query, hit);
        SCOPED_TRACE(i);
        ASSERT_EQ(mesh != nullptr, scanMesh != nullptr);
        EXPECT_EQ(container.CastRay(query) != nullptr, scanMesh != nullptr);  // any hit agrees too
        if (!mesh)
            continue;
        ++hits;
        EXPECT_NEAR(hit.distance, scan, 1e-3f);
        const V expected = ray.origin + ray.direction * scan;
        EXPECT_NEAR(hit.point.x, expected.x, 1e-2f);
        EXPECT_NEAR(hit.point.z, expected.z, 1e-2f);
        if (mesh != scanMesh) {
            // Two meshes at the same distance (within rounding) may go either way.
            ++meshMismatches;
            EXPECT_NEAR(scene.nearestByScan(ray, nullptr, limit), hit.distance, 1e-3f);
        }
    }
    EXPECT_GT(hits, 800);
    EXPECT_LT(meshMismatches, 5);
}

TEST(MeshOctree, FewMeshesMakeOneLeafAndManySplitWithStraddlersInEveryChildTheyOverlap)
{
    ObjectNode* root = ObjectNode::Create();
    std::vector<RayMeshNode*> meshes;
    for (int i = 0; i < 25; ++i)
        meshes.push_back(square(root, float(i % 5) * 4 - 8, 0, float(i / 5) * 4 - 8, 1));
    pilMutableArray<ObjectNode*> list, stencils;
    for (auto* m : meshes)
        list.Add(m);
    {
        MeshOctreeContainer c;
        c.SetScene(root);
        c.Build(list, stencils);
        EXPECT_FALSE(c.GetOctree()->HasChildren());
        EXPECT_EQ(c.GetOctree()->GetItemCount(), 25);
        // The root's box is the meshes' box grown by 2.
        EXPECT_FLOAT_EQ(c.GetOctree()->GetBounds().minX, -8.5f - 2);
        EXPECT_FLOAT_EQ(c.GetOctree()->GetBounds().maxY, 2);
    }
    // One more, straddling the centre plane x = 0 but only touching z = 0 from below.
    RayMeshNode* straddler = square(root, 0, 1, -0.5f, 1);
    list.Add(straddler);
    MeshOctreeContainer c;
    c.SetScene(root);
    c.Build(list, stencils);
    MeshOctree* tree = c.GetOctree();
    ASSERT_TRUE(tree->HasChildren());
    EXPECT_EQ(tree->GetItemCount(), 0);  // only leaves keep entries
    ASSERT_FLOAT_EQ(tree->GetCentre()[0], 0);
    ASSERT_FLOAT_EQ(tree->GetCentre()[2], 0);
    // The straddler (x from -0.5 to 0.5, z from -1 to 0) goes into both x halves, and only
    // touches the upper z half.
    std::set<int> holders;
    for (int i = 0; i < 8; ++i)
        if (tree->GetChild(i) && holdsMesh(tree->GetChild(i), straddler))
            holders.insert(i);
    EXPECT_EQ(holders, (std::set<int>{2, 6}));  // y upper, both x halves, lower z
    EXPECT_EQ(tree->GetChild(7), nullptr);  // no mesh reaches it
    EXPECT_GE(leafCount(tree), 2);
    fw::LogCapture log;
    tree->GetChild(2)->LogRender2D(1);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], QString("       %1 meshes").arg(tree->GetChild(2)->GetItemCount()));
    root->Delete();
}

TEST(MeshOctree, TouchingFacesDoNotCount)
{
    ObjectNode* root = ObjectNode::Create();
    pilMutableArray<ObjectNode*> list, stencils;
    // 26 squares at y = 0 over x in [-10, 10]; one square's box ends exactly on the centre x.
    for (int i = 0; i < 26; ++i)
        list.Add(square(root, float(i) * 0.8f - 10, 0, 0, 0.5f));
    MeshOctreeContainer c;
    c.SetScene(root);
    c.Build(list, stencils);
    const float cx = c.GetOctree()->GetCentre()[0];
    RayMeshNode* touching = square(root, cx - 0.5f, 3, 0, 1.0f);  // x from cx - 1 to cx
    list.Add(touching);
    c.Invalidate();
    c.Build(list, stencils);
    MeshOctree* tree = c.GetOctree();
    ASSERT_TRUE(tree->HasChildren());
    ASSERT_FLOAT_EQ(tree->GetCentre()[0], cx + 0.0f) << "the touching square must not move the box";
    for (int i = 0; i < 8; ++i)
        if (tree->GetChild(i) && (i & 4)) {
            EXPECT_FALSE(holdsMesh(tree->GetChild(i), touching)) << "child " << i;
        }
    root->Delete();
}

TEST(MeshOctree, AFlatMeshOnACentrePlaneIsInTheChildrenOnBothSidesAndIsHit)
{
    ObjectNode* root = ObjectNode::Create();
    pilMutableArray<ObjectNode*> list, stencils;
    // 26 squares at y = 0 and 26 at y = 10: the root's centre plane is y = 5.
    for (int i = 0; i < 26; ++i) {
        list.Add(square(root, float(i) * 0.8f - 10, 0, 0, 0.5f));
        list.Add(square(root, float(i) * 0.8f - 10, 10, 0, 0.5f));
    }
    RayMeshNode* onPlane = square(root, 3, 5, 3, 2);
    list.Add(onPlane);
    MeshOctreeContainer c;
    c.SetScene(root);
    c.Build(list, stencils);
    MeshOctree* tree = c.GetOctree();
    ASSERT_TRUE(tree->HasChildren());
    ASSERT_FLOAT_EQ(tree->GetCentre()[1], 5);
    std::set<int> holders;
    for (int i = 0; i < 8; ++i)
        if (tree->GetChild(i) && holdsMesh(tree->GetChild(i), onPlane))
            holders.insert(i);
    EXPECT_EQ(holders.size(), 2u);  // the child below the plane and the one above
    // Its face looks up: a ray from above meets it.
    const Ray ray(V(3, 9, 3), V(0, -1, 0));
    RayQuery query = RayQuery::Unlimited(ray);
    RayHitRecord hit = RayHitRecord::Unlimited();
    EXPECT_EQ(c.CastRayClosest(query, hit), onPlane);
    EXPECT_NEAR(hit.distance, 4, 1e-4f);
    root->Delete();
}

TEST(MeshOctree, ClosestAnswersTheNearerOfOverlappingMeshesAndAnyHitHonoursShadows)
{
    ObjectNode* root = ObjectNode::Create();
    pilMutableArray<ObjectNode*> list, stencils;
    RayMeshNode* far = square(root, 0, 0, 0, 4);  // listed first
    RayMeshNode* near = square(root, 0, 1, 0, 4);
    list.Add(far), list.Add(near);
    MeshOctreeContainer c;
    c.SetScene(root);
    const Ray down({0.3f, 5, 0.2f}, {0, -1, 0});
    RayQuery query = RayQuery::Unlimited(down);
    RayHitRecord hit = RayHitRecord::Unlimited();
    EXPECT_EQ(c.CastRayClosest(query, hit), nullptr);  // not built yet: no hit
    EXPECT_EQ(c.CastRay(query), nullptr);
    c.Build(list, stencils);
    EXPECT_EQ(c.CastRayClosest(query, hit), near);
    EXPECT_FLOAT_EQ(hit.distance, 4);
    EXPECT_EQ(c.CastRay(query), far);  // any hit: the first in the octant's list will do
    // Meshes that cast no shadow are skipped by the any-hit walk only.
    gShadowless = far;
    c.SetShadowCasterTest(castsShadow);
    EXPECT_EQ(c.CastRay(query), near);
    // The maximum distance stops both.
    RayQuery shortQuery = query;
    shortQuery.maxDistance = 3.5f, shortQuery.maxDistanceSquared = 3.5f * 3.5f;
    hit = RayHitRecord::Unlimited();
    EXPECT_EQ(c.CastRayClosest(shortQuery, hit), nullptr);
    EXPECT_EQ(c.CastRay(shortQuery), nullptr);
    root->Delete();
}

TEST(MeshOctree, MeshesThatLeftTheSceneAreNotEnteredAndInvalidationRebuilds)
{
    ObjectNode* root = ObjectNode::Create();
    pilMutableArray<ObjectNode*> list, stencils;
    RayMeshNode* kept = square(root, 0, 0, 0, 2);
    RayMeshNode* gone = square(root, 0, 1, 0, 2);
    RayMeshNode* stencil = square(root, 5, 0, 0, 2);
    list.Add(kept), list.Add(gone);
    stencils.Add(stencil);
    ObjectNode::DetachFromParent(gone, false);
    MeshOctreeContainer c;
    c.SetScene(root);
    c.Build(list, stencils);
    EXPECT_EQ(c.GetOctree()->GetItemCount(), 1);
    EXPECT_EQ(c.GetOctree()->GetStencilMeshes().GetCount(), 1);
    EXPECT_FLOAT_EQ(c.GetOctree()->GetBounds().maxX, 8);  // the stencil mesh widens the box
    const Ray down({0, 5, 0}, {0, -1, 0});
    RayQuery query = RayQuery::Unlimited(down);
    RayHitRecord hit = RayHitRecord::Unlimited();
    EXPECT_EQ(c.CastRayClosest(query, hit), kept);

    // Built stays built until invalidated; then the next Build sees the change.
    root->AddSubNode(gone, false);
    c.Build(list, stencils);
    EXPECT_EQ(c.GetOctree()->GetItemCount(), 1);
    c.Invalidate();
    EXPECT_EQ(c.GetOctree(), nullptr);
    c.Build(list, stencils);
    EXPECT_EQ(c.GetOctree()->GetItemCount(), 2);
    hit = RayHitRecord::Unlimited();
    EXPECT_EQ(c.CastRayClosest(query, hit), gone);
    root->Delete();
}

// Rebuilds and walks of one container from several threads never see a half-built tree.
TEST(MeshOctree, RebuildsAndWalksFromSeveralThreadsAgree)
{
    RandomScene scene(31, 40, 20, 40, 6);
    MeshOctreeContainer container;
    container.SetScene(scene.root);
    std::mt19937 rng(8);
    std::vector<Ray> rays;
    std::vector<ObjectNode*> expected;
    container.Build(scene.meshes, scene.stencilMeshes);
    for (int i = 0; i < 200; ++i) {
        rays.push_back(scene.randomRay(rng));
        RayQuery q = RayQuery::Unlimited(rays.back());
        RayHitRecord hit = RayHitRecord::Unlimited();
        expected.push_back(container.CastRayClosest(q, hit));
    }
    std::atomic<int> disagreements{0}, walks{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 30; ++round) {
                if (t == 0)
                    container.Invalidate();
                container.Build(scene.meshes, scene.stencilMeshes);
                for (size_t i = size_t(t); i < rays.size(); i += 4) {
                    RayQuery q = RayQuery::Unlimited(rays[i]);
                    RayHitRecord hit = RayHitRecord::Unlimited();
                    ObjectNode* got = container.CastRayClosest(q, hit);
                    if (!got && expected[i])
                        continue;  // perhaps invalidated in between: no answer is then the right one
                    ++walks;
                    if (got != expected[i])
                        ++disagreements;
                }
            }
        });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(disagreements.load(), 0);
    EXPECT_GT(walks.load(), 0);
}

TEST(MeshOctree, CollectRayMeshesGathersEachMeshWhoseBoxTheRayMeetsOnce)
{
    ObjectNode* root = ObjectNode::Create();
    pilMutableArray<ObjectNode*> list, stencils;
    std::vector<RayMeshNode*> rowA, rowB;
    for (int i = 0; i < 30; ++i) {
        rowA.push_back(square(root, float(-60 + 4 * i), 0, 0, 1));
        rowB.push_back(square(root, float(-60 + 4 * i), 0, 10, 1));
        list.Add(rowA.back()), list.Add(rowB.back());
    }
    MeshOctreeContainer c;
    c.SetScene(root);
    c.Build(list, stencils);
    ASSERT_TRUE(c.GetOctree()->HasChildren());

    // Along z through the two meshes at x = 20, far from the scene's origin.
    MeshNodeCountedSet found;
    MeshOctree::CollectRayMeshes(c.GetOctree(), {20, 0, -100}, {0, 0, 1}, found);
    ASSERT_EQ(found.GetCount(), 2);
    EXPECT_GE(found.IndexOf(rowA[20]), 0);
    EXPECT_GE(found.IndexOf(rowB[20]), 0);
    EXPECT_EQ(found.GetUseCount(0), 1);
    EXPECT_EQ(found.GetUseCount(1), 1);

    // Random rays gather what a test of every mesh's box gathers.
    std::mt19937 rng(8);
    std::uniform_real_distribution<float> at(-70, 70), jitter(-1, 1);
    std::uniform_int_distribution<int> pick(0, 29);
    int gathered = 0;
    for (int i = 0; i < 500; ++i) {
        // Aimed near one of the meshes, from above or below.
        const V origin{at(rng), jitter(rng) * 5, at(rng)};
        const V target{float(-60 + 4 * pick(rng)) + jitter(rng), 0, (i % 2 ? 10.0f : 0.0f) + jitter(rng)};
        const V direction = target - origin;
        MeshNodeCountedSet set;
        MeshOctree::CollectRayMeshes(c.GetOctree(), origin, direction, set);
        std::set<ObjectNode*> expected;
        const Ray ray(origin, direction);
        for (ObjectNode* mesh : list) {
            V hit;
            if (IntersectRayAABB(ray, MeshOctree::MeshBox(mesh), hit))
                expected.insert(mesh);
        }
        std::set<ObjectNode*> got;
        for (int k = 0; k < set.GetCount(); ++k) {
            got.insert(set.GetAt(k));
            EXPECT_EQ(set.GetUseCount(k), 1);
        }
        SCOPED_TRACE(i);
        ASSERT_EQ(got, expected);
        gathered += int(got.size());
    }
    EXPECT_GT(gathered, 50);
    root->Delete();
}

namespace {

// The walls of a grid of side x side rooms of 300 x 250, 250 high: one vertical quad a wall.
struct WallGrid {
    explicit WallGrid(int side)
    {
        auto wall = [&](float x0, float z0, float x1, float z1) {
            auto* n = new RayMeshNode({x0, 0, z0, x0, 250, z0, x1, 250, z1, x0, 0, z0, x1, 250, z1, x1, 0, z1});
            root->AddSubNode(n, false);
            meshes.Add(n);
        };
        for (int j = 0; j <= side; ++j)
            for (int i = 0; i < side; ++i) {
                wall(300.0f * float(i), 250.0f * float(j), 300.0f * float(i + 1), 250.0f * float(j));
                wall(300.0f * float(j), 250.0f * float(i), 300.0f * float(j), 250.0f * float(i + 1));
            }
    }
    ~WallGrid() { root->Delete(); }
    ObjectNode* root = ObjectNode::Create();
    pilMutableArray<ObjectNode*> meshes, stencils;
};

std::unique_ptr<MeshOctree> filledTree(const pilMutableArray<ObjectNode*>& meshes,
                                       const pilMutableArray<ObjectNode*>& stencils, bool bounded)
{
    auto tree = std::make_unique<MeshOctree>();
    tree->SetOctantPool(new MemoryPool<MeshOctree>);
    if (bounded)
        tree->SetBoundedLeaves();
    tree->Fill(meshes, stencils, [](ObjectNode*) { return true; });
    return tree;
}

}  // namespace

// A flat plan: with the threshold doubling per level, every wall was filed once per height slice
// and the leaves held more walls the larger the plan. Bounded leaves keep both flat.
TEST(MeshOctree, BoundedLeavesHoldAboutTheirThresholdAndEachWallInFewOctantsAsAFlatPlanGrows)
{
    for (int side : {8, 32}) {
        SCOPED_TRACE(side);
        WallGrid grid(side);
        const auto tree = filledTree(grid.meshes, grid.stencils, true);
        const MeshOctree::Entries entries = MeshOctree::CountEntries(tree.get());
        EXPECT_LE(double(entries.total) / double(grid.meshes.GetCount()), 2.5);
        EXPECT_LE(entries.largestOctant, size_t(2 * MeshOctree::RootSplitThreshold));
        // The root is a cube around the walls.
        const AABB b = tree->GetBounds();
        EXPECT_FLOAT_EQ(b.maxY - b.minY, b.maxX - b.minX);
        EXPECT_LE(b.minX, -2.0f);
        EXPECT_GE(b.maxZ, 250.0f * float(side) + 2);
    }
}

// The leaves change, not the answers: nearest and any hits equal a scan of every triangle.
TEST(MeshOctree, BoundedLeavesAnswerRaysAsAScanOverEveryTriangle)
{
    RandomScene scene(77, 300, 4, 30, 10);
    const auto tree = filledTree(scene.meshes, scene.stencilMeshes, true);
    ASSERT_TRUE(tree->HasChildren());
    std::mt19937 rng(11);
    int hits = 0;
    for (int i = 0; i < 3000; ++i) {
        const Ray ray = scene.randomRay(rng);
        const float limit = i % 4 == 0 ? 6.0f : 80.0f;
        ObjectNode* scanMesh = nullptr;
        const float scan = scene.nearestByScan(ray, &scanMesh, limit);
        RayQuery query = limitedQuery(ray, limit);
        MeshOctreeNodeVisitor_RayTracing_Closest closest(query, RayHitRecord::Unlimited());
        GenericOctree::Traverse(tree.get(), ray, closest);
        MeshOctreeNodeVisitor_RayTracing any(query);
        GenericOctree::Traverse(tree.get(), ray, any);
        SCOPED_TRACE(i);
        ASSERT_EQ(closest.GetHitMesh() != nullptr, scanMesh != nullptr);
        EXPECT_EQ(any.GetHitMesh() != nullptr, scanMesh != nullptr);
        if (!scanMesh)
            continue;
        ++hits;
        // A ray starting on a face (a hit at rounding distance) may count that face or the next.
        if (scan > 1e-3f) {
            EXPECT_NEAR(closest.GetBestHit().distance, scan, 1e-3f);
        }
    }
    EXPECT_GT(hits, 500);
}
