// Ray casts through the scene root's mesh octrees: answers agree with the boxes' analytic
// geometry and with the walk over the graph, honour the shadow flag, and follow the graph after
// meshes move, leave or arrive.
#include "Classes/3D/Scene/ObjectNodeReadContext.h"
#include "Classes/3D/Scene/Ray.h"
#include "SceneGLSupport.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <random>
#include <thread>
#include <vector>

namespace {

// Builds boxes in a real scene, casts rays at them and checks every answer against a plain
// ray-and-slab calculation on the same centres and sizes. addBox records each box's geometry
// beside its scene nodes, so entryDistance and nearestBox can predict the mesh, pick id and
// distance that a cast should report. The tests share one order of calls: change the scene, open a
// read context, bring the octree up to date with UpdateMeshOctree, cast, then clear the context.
// One test also casts before the update to pin down what an outdated octree answers, and the last
// runs the sequence on four threads at once.
struct PlacedBox {
    pilVector3D<float> centre, size;
    ObjectRootNode* root = nullptr;
    MeshNode* mesh = nullptr;
    int pickId = 0;
};

// Entry distance of the ray into the box grown by grow on every side (shrunk when negative), or
// none. Origins lie outside every box.
std::optional<float> entryDistance(const PlacedBox& b, const pilVector3D<float>& origin,
                                   const pilVector3D<float>& unitDirection, float grow)
{
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {unitDirection.x, unitDirection.y, unitDirection.z};
    const float c[3] = {b.centre.x, b.centre.y, b.centre.z};
    const float h[3] = {b.size.x / 2 + grow, b.size.y / 2 + grow, b.size.z / 2 + grow};
    // The ray is inside the box while it is between the two planes of all three axes, so near
    // keeps the latest entry and far the earliest exit. For a box of size 100 at the origin and a
    // ray from z = 1000 straight down -z, the z planes give 1050 and 950, swapped to near 950 and
    // far 1050.
    double near = -1e30, far = 1e30;
    for (int i = 0; i < 3; ++i) {
        const double lo = c[i] - h[i], hi = c[i] + h[i];
        // A ray parallel to this pair of planes never crosses them: it misses if it starts outside
        // them, and otherwise the axis sets no limit. Handling it here also avoids dividing by
        // zero.
        if (d[i] == 0) {
            if (o[i] < lo || o[i] > hi)
                return std::nullopt;
            continue;
        }
        double t0 = (lo - o[i]) / d[i], t1 = (hi - o[i]) / d[i];
        if (t0 > t1)
            std::swap(t0, t1);
        near = std::max(near, t0);
        far = std::min(far, t1);
    }
    // near > far means the ray leaves one pair of planes before it enters another; far < 0 means
    // the whole box lies behind the origin.
    if (near > far || far < 0)
        return std::nullopt;
    return float(near);
}

struct AnalyticHit {
    int box = -1;  // -1: nothing
    float distance = 0;
};

AnalyticHit nearestBox(const std::vector<PlacedBox>& boxes, const pilVector3D<float>& origin,
                       const pilVector3D<float>& unitDirection, float grow)
{
    AnalyticHit best;
    // The strict comparison keeps the lower index when two boxes are entered at the same distance.
    // With no box entered, box stays -1 and distance means nothing.
    for (int i = 0; i < int(boxes.size()); ++i)
        if (const auto t = entryDistance(boxes[i], origin, unitDirection, grow))
            if (best.box < 0 || *t < best.distance)
                best = {i, *t};
    return best;
}

pilVector3D<float> unit(const pilVector3D<float>& v)
{
    // The vector must not be zero, as its length is the divisor. Casts compare distances in world
    // units, which holds only for directions of length 1.
    const float l = std::sqrt(v.Dot(v));
    return {v.x / l, v.y / l, v.z / l};
}

class SceneRayCasts : public SceneGL {
public:
    PlacedBox addBox(const pilVector3D<float>& centre, const pilVector3D<float>& size, int pickId)
    {
        PlacedBox b;
        b.centre = centre;
        b.size = size;
        b.pickId = pickId;
        b.root = MakeBox(centre, size, 1, 1, 1, pickId, &b.mesh);
        insert(b.root);
        return b;
    }

    // A 6 x 6 grid of boxes of random sizes and offsets that never overlap: more meshes than one
    // octant holds, so the octree splits.
    std::vector<PlacedBox> addBoxGrid(std::mt19937& rng)
    {
        // These ranges are what keeps the boxes apart: a box reaches at most 40 + 15 = 55 from its
        // grid point in x and z, so neighbours 120 apart keep a gap of at least 10. Widening the
        // extent or the jitter needs a wider grid step.
        std::uniform_real_distribution<float> extent(20, 80), jitter(-15, 15), height(-50, 50);
        std::vector<PlacedBox> boxes;
        for (int i = 0; i < 6; ++i)
            for (int k = 0; k < 6; ++k) {
                const pilVector3D<float> centre{i * 120.0f + jitter(rng), height(rng), k * 120.0f + jitter(rng)};
                // Pick ids run from 1 to 36 in insertion order, so none equals the default 0. The
                // braces draw their random numbers from left to right, which keeps the layout
                // repeatable for a seed.
                boxes.push_back(addBox(centre, {extent(rng), extent(rng), extent(rng)}, int(boxes.size()) + 1));
            }
        return boxes;
    }

    // The nearest mesh hit straight down -z at (x, y) from z = 1000, through the picking cast.
    ObjectNode* castDown(float x, float y, float* distance = nullptr)
    {
        float d = 0;
        ObjectNode* node = nullptr;
        int pickId = -1;
        const bool hit = scene->CastRay({x, y, 1000}, {0, 0, -1}, false, d, node, pickId);
        // Written on a miss too, so the distance counts only when the returned node is not null.
        if (distance)
            *distance = d;
        return hit ? node : nullptr;
    }
};

}  // namespace

TEST_F(SceneRayCasts, SeededRaysAgreeWithTheBoxesAndTheGraphWalk)
{
    std::mt19937 rng(20240611);
    const std::vector<PlacedBox> boxes = addBoxGrid(rng);
    std::uniform_real_distribution<float> unitInterval(0, 1), spread(-1, 1);
    // The grid points run from 0 to 600 in x and z, so this is their centre. No box reaches much
    // more than 500 from it, which keeps origins 1500 away outside every box, as entryDistance
    // requires.
    const pilVector3D<float> middle{300, 0, 300};

    ObjectNodeReadContext read(scene);
    scene->UpdateMeshOctree(0);
    scene->UpdateMeshOctree(1);
    for (int which : {0, 1}) {
        MeshOctree* octree = scene->GetMeshOctreeContainer(which)->GetOctree();
        ASSERT_NE(octree, nullptr);
        // Items counted at the root itself: zero shows that all 36 meshes went down into octants,
        // so the casts below really descend the tree.
        EXPECT_EQ(octree->GetItemCount(), 0) << "the root should have split its meshes into octants";
    }

    int compared = 0, hits = 0, misses = 0, anyCompared = 0, anyHits = 0;
    for (int i = 0; i < 600; ++i) {
        // Origins on a sphere around the grid; half the rays aim near a box, half anywhere.
        const pilVector3D<float> towards = unit({spread(rng), spread(rng) * 0.6f, spread(rng)});
        const pilVector3D<float> origin = middle + towards * 1500.0f;
        pilVector3D<float> target;
        if (i % 2 == 0) {
            // Scaling by size - 1 keeps the index in range even if the float draw rounds up to 1:
            // 0.5 * 35 gives box 17. The offset of up to 30 per axis can exceed a small box's half
            // size, so some aimed rays miss their box.
            const PlacedBox& aim = boxes[size_t(unitInterval(rng) * (boxes.size() - 1))];
            target = aim.centre + pilVector3D<float>{spread(rng), spread(rng), spread(rng)} * 30.0f;
        } else {
            target = {spread(rng) * 400 + 300, spread(rng) * 90, spread(rng) * 400 + 300};
        }
        const pilVector3D<float> direction = unit(target - origin);
        SCOPED_TRACE(::testing::Message() << "ray " << i);

        // Rays that graze an edge answer either way: left out.
        const AnalyticHit exact = nearestBox(boxes, origin, direction, 0);
        const AnalyticHit grown = nearestBox(boxes, origin, direction, 0.5f);
        const AnalyticHit shrunk = nearestBox(boxes, origin, direction, -0.5f);
        // Growing and shrinking by 0.5 must leave the same nearest box, or none both times. Met
        // head-on, a face moves the entry by 1 in all; if the direction has only 0.1 along the
        // face's normal, it moves by 10 and the ray is left out.
        const bool clear = grown.box == shrunk.box && (grown.box < 0 || shrunk.distance - grown.distance < 5);
        if (clear) {
            ++compared;
            float distance = 0;
            ObjectNode* node = nullptr;
            int pickId = -1;
            const bool hit = scene->CastRay(origin, direction, false, distance, node, pickId);
            // This must stop the test on a mismatch: a hit where none is expected would index
            // boxes with -1 below.
            ASSERT_EQ(hit, exact.box >= 0);
            if (hit) {
                ++hits;
                EXPECT_EQ(node, boxes[exact.box].mesh);
                EXPECT_EQ(pickId, boxes[exact.box].pickId);
                EXPECT_NEAR(distance, exact.distance, 0.05f);
            } else {
                ++misses;
            }
            // The walk over the graph's boxes finds the same mesh.
            const Ray ray(origin, direction);
            RayQuery query = RayQuery::Unlimited(ray);
            RayHitRecord walked = RayHitRecord::Unlimited();
            // The qualified name calls ObjectNode's own version without virtual dispatch, so the
            // answer comes from the graph walk even if the scene's class overrides the method.
            EXPECT_EQ(scene->ObjectNode::GetFirstRayIntersectedObjectNode(query, walked), hit ? node : nullptr);
        }

        // Any hit within a limit, in octree 0: some box enters before the limit.
        const float limit = 1000 + unitInterval(rng) * 1000;
        bool nearLimit = false, blocked = false;
        for (const PlacedBox& b : boxes) {
            const auto inGrown = entryDistance(b, origin, direction, 0.5f);
            const auto inShrunk = entryDistance(b, origin, direction, -0.5f);
            // Every box is checked, not just the nearest, because an any-hit cast may answer with
            // whichever it meets first. With a limit of 1200, a box entered at 1197 rules the ray
            // out.
            if (bool(inGrown) != bool(inShrunk) || (inGrown && std::abs(*inGrown - limit) < 5))
                nearLimit = true;
            if (inShrunk && *inShrunk < limit)
                blocked = true;
        }
        if (nearLimit)
            continue;
        ++anyCompared;
        const Ray ray(origin, direction);
        RayQuery query = RayQuery::Unlimited(ray);
        query.maxDistance = limit;
        // The query carries the limit in both forms, so they are changed together.
        query.maxDistanceSquared = limit * limit;
        ObjectNode* blocker = scene->CastRay(query, 0);
        ASSERT_EQ(blocker != nullptr, blocked);
        if (blocker) {
            ++anyHits;
            // Which blocker comes back is left open; it only has to be one of the boxes and be
            // entered before the limit.
            const auto it = std::find_if(boxes.begin(), boxes.end(), [&](const PlacedBox& b) { return b.mesh == blocker; });
            ASSERT_NE(it, boxes.end());
            const auto t = entryDistance(*it, origin, direction, 0);
            ASSERT_TRUE(t.has_value());
            EXPECT_LT(*t, limit);
        }
    }
    read.Clear();
    // Enough of each kind that the comparison means something.
    EXPECT_GT(compared, 500);
    EXPECT_GT(hits, 150);
    EXPECT_GT(misses, 50);
    EXPECT_GT(anyCompared, 500);
    EXPECT_GT(anyHits, 100);
    // At least one compared ray must find no blocker, or a cast that always reported one could
    // pass.
    EXPECT_LT(anyHits, anyCompared);
}

TEST_F(SceneRayCasts, AnyHitCastSkipsMeshesThatCastNoShadow)
{
    const PlacedBox front = addBox({0, 0, 200}, {100, 100, 100}, 1);
    const PlacedBox back = addBox({0, 0, -200}, {100, 100, 100}, 2);
    struct Case {
        const char* name;
        bool frontCasts, backCasts;
        MeshNode* anyHit;  // the only mesh the any-hit cast may answer; null: none
    };
    const Case cases[] = {
        {"both cast", true, true, nullptr},
        {"the front one casts none", false, true, back.mesh},
        {"neither casts", false, false, nullptr},
        {"only the front one casts", true, false, front.mesh},
    };
    const Ray ray({0, 0, 1000}, {0, 0, -1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both flags are set in every case, since the meshes carry over from the one before, and
        // they are set before the read context opens.
        front.mesh->SetProperty(QString("canCastShadows"), c.frontCasts);
        back.mesh->SetProperty(QString("canCastShadows"), c.backCasts);
        ObjectNodeReadContext read(scene);
        scene->UpdateMeshOctree(0);
        RayQuery query = RayQuery::Unlimited(ray);
        ObjectNode* blocker = scene->CastRay(query, 0);
        // With both casting, either mesh is a valid answer. In the other cases at most one is, and
        // when only the back one casts, the ray has to pass through the front box to reach it.
        if (c.frontCasts && c.backCasts)
            EXPECT_TRUE(blocker == front.mesh || blocker == back.mesh);
        else
            EXPECT_EQ(blocker, c.anyHit);
        // The nearest-hit cast does not look at the flag.
        RayHitRecord hit = RayHitRecord::Unlimited();
        RayQuery nearest = RayQuery::Unlimited(ray);
        EXPECT_EQ(scene->CastRayClosest(nearest, 0, hit), front.mesh);
        // The front box's near face is at z = 200 + 50 = 250, and 1000 - 250 = 750.
        EXPECT_NEAR(hit.distance, 750, 0.01f);
        read.Clear();
    }
}

TEST_F(SceneRayCasts, MovedRemovedAndInsertedMeshesAreSeenAfterTheRebuild)
{
    PlacedBox moved = addBox({0, 0, 0}, {100, 100, 100}, 1);
    const PlacedBox stays = addBox({300, 0, 0}, {100, 100, 100}, 2);
    {
        ObjectNodeReadContext read(scene);
        scene->UpdateMeshOctree(1);
        EXPECT_EQ(castDown(0, 0), moved.mesh);
        EXPECT_EQ(castDown(600, 0), nullptr);
        read.Clear();
    }

    scene->SetNodeTransform(moved.root, pilTransform3D<float>::Translation({600, 0, 0}));
    settle();
    {
        ObjectNodeReadContext read(scene);
        // Out of date: nothing is answered from the old tree.
        EXPECT_FALSE(scene->GetMeshOctreeContainer(1)->IsBuilt());
        // This box has not moved and lies under the ray, so the null comes from the octree not
        // being built, not from a miss.
        EXPECT_EQ(castDown(300, 0), nullptr);
        scene->UpdateMeshOctree(1);
        EXPECT_EQ(castDown(0, 0), nullptr);
        float distance = 0;
        EXPECT_EQ(castDown(600, 0, &distance), moved.mesh);
        // The box's top face is at z = 50, hence 1000 - 50.
        EXPECT_NEAR(distance, 950, 0.01f);
        EXPECT_EQ(castDown(300, 0), stays.mesh);
        read.Clear();
    }

    scene->DeleteNode(moved.root);
    settle();
    {
        ObjectNodeReadContext read(scene);
        EXPECT_FALSE(scene->GetMeshOctreeContainer(1)->IsBuilt());
        scene->UpdateMeshOctree(1);
        EXPECT_EQ(castDown(600, 0), nullptr);
        EXPECT_EQ(castDown(300, 0), stays.mesh);
        read.Clear();
    }

    const PlacedBox arrived = addBox({0, 0, 0}, {100, 100, 100}, 3);
    {
        ObjectNodeReadContext read(scene);
        EXPECT_FALSE(scene->GetMeshOctreeContainer(1)->IsBuilt());
        scene->UpdateMeshOctree(1);
        EXPECT_EQ(castDown(0, 0), arrived.mesh);
        EXPECT_EQ(castDown(300, 0), stays.mesh);
        read.Clear();
    }
}

TEST_F(SceneRayCasts, ReadersRebuildAndCastFromSeveralThreadsAtOnce)
{
    std::mt19937 rng(7);
    const std::vector<PlacedBox> boxes = addBoxGrid(rng);
    std::atomic<int> wrong{0}, done{0};
    for (int round = 0; round < 8; ++round) {
        // Each round starts with outdated octrees. Threads 0 and 2 then update octree 0 while 1
        // and 3 update octree 1, so two readers compete for each rebuild.
        scene->InvalidateMeshOctrees();
        std::vector<std::thread> readers;
        for (int t = 0; t < 4; ++t)
            readers.emplace_back([&, t] {
                ObjectNodeReadContext read(scene, t % 2 == 0);
                scene->UpdateMeshOctree(t % 2);
                // Thread t takes boxes t, t + 4, t + 8 and so on, so the four threads cover each
                // box exactly once per round, nine apiece.
                for (size_t i = size_t(t); i < boxes.size(); i += 4) {
                    const PlacedBox& b = boxes[i];
                    // Straight down onto each box's top from above the grid.
                    const Ray ray({b.centre.x, 1000, b.centre.z}, {0, -1, 0});
                    RayQuery query = RayQuery::Unlimited(ray);
                    RayHitRecord hit = RayHitRecord::Unlimited();
                    // Failures are counted in an atomic and checked after the joins. A box centred
                    // at y = 10 with height 40 should be hit at 1000 - 10 - 20 = 970.
                    if (scene->CastRayClosest(query, t % 2, hit) != b.mesh ||
                        std::abs(hit.distance - (1000 - b.centre.y - b.size.y / 2)) > 0.05f)
                        ++wrong;
                    ++done;
                }
                read.Clear();
            });
        // All threads are joined before the next round invalidates the octrees, and before the
        // vector is destroyed, since destroying a joinable std::thread ends the program.
        for (std::thread& r : readers)
            r.join();
    }
    EXPECT_EQ(wrong.load(), 0);
    // 8 rounds of 36 boxes make 288 casts; without this count, zero wrong answers could also mean
    // that nothing was cast.
    EXPECT_EQ(done.load(), 8 * int(boxes.size()));
}
