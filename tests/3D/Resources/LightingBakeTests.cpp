// Whole light-map runs over live scenes: what the tiles hold under an omni light, the shadow a
// box casts, cancellation in the middle of a run, and the lighting messages of the scene.
#include "Classes/3D/Resources/BufferObject.h"
#include "Classes/3D/Resources/LightMapManager.h"
#include "Classes/3D/Resources/MeshNodeResource.h"
#include "Classes/3D/Resources/LightingComputation.h"
#include "Classes/3D/Resources/LightingMessage.h"
#include "Classes/3D/Scene/ObjectNodeWriteContext.h"
#include "Classes/3D/Scene/Permission.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/3D/Scene/WorkManager.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"
#include "LightingTestSupport.h"
#include "bench/LightFlat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <thread>
#include <vector>

namespace {

class BakeReceiver : public fw::Object, public LightMapProgressReceiver {
    FW_OBJECT(BakeReceiver, fw::Object)
public:
    void lightMapCalculationsDidStart() override { ++started; }
    void lightMapCalculationsDidProceed(float f) override
    {
        ++proceeded;
        if (f < 0 || f > 1)
            ++outOfRange;
    }
    void lightMapCalculationsDidFinish() override { ++finished; }
    std::atomic<int> started{0}, proceeded{0}, finished{0}, outOfRange{0};
};

class LightingBake : public ::testing::Test {
public:
    void SetUp() override
    {
        receiver = fw::make<BakeReceiver>();
        scene = SceneNode::CreateInstance(receiver.get(), false, nullptr);
        scene->SetRedrawDelegate(nullptr);
        scene->SetProperty("lightingMode", 2);
    }
    void TearDown() override
    {
        scene->Delete();
        fw::RunLoop::main().runFor(0.01);
    }
    void insert(ObjectNode* node)
    {
        scene->InsertSubNode(scene, node);
        settle();
    }
    void settle() { SettleLightingScene(scene); }
    bool bake(int workers = 3)
    {
        scene->MakePermission();
        WorkManager pool(workers);
        const bool done = RunLightMapComputation(scene, pool);
        scene->RevokePermissions();
        return done;
    }
    fw::Ref<BakeReceiver> receiver;
    SceneNode* scene = nullptr;
};

// The diffuse byte of the lumel of a horizontal mesh's light map that covers world (x, z), or -1.
// (x0, z0) is the mesh's minimum corner: every triangle of a rectangle spans the whole rectangle,
// so its rectangle in lumels starts 2 to 3 lumels before x0 * 0.04 and z0 * 0.04.
int lumelAt(MeshNode* mesh, float x0, float z0, float x, float z, int channel = 0)
{
    for (const LightMapRegion& r : mesh->GetMeshInstanceData()->GetRegions()) {
        if (!r.container)
            continue;
        const auto& c = r.corners;
        const float minS = std::min({c[0][0], c[1][0], c[2][0]}), minT = std::min({c[0][1], c[1][1], c[2][1]});
        const float s = minS + (x - x0) * 0.04f, t = minT + (z - z0) * 0.04f;
        auto side = [&](int i, int j) {
            return (c[j][0] - c[i][0]) * (t - c[i][1]) - (c[j][1] - c[i][1]) * (s - c[i][0]);
        };
        const float d0 = side(0, 1), d1 = side(1, 2), d2 = side(2, 0);
        const bool inside = (d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0);
        if (!inside)
            continue;
        const std::vector<uint8_t> d = r.container->CopyDiffuseBuffer();
        const size_t px = size_t(r.x) + size_t(s), py = size_t(r.y) + size_t(t);
        return d[(py * 512 + px) * 3 + size_t(channel)];
    }
    return -1;
}

// An omni light that counts how often the bake asks whether it reaches a surface.
class CountingOmniLight : public OmniLightSourceNode {
public:
    CountingOmniLight() : OmniLightSourceNode({1, 1, 1}, 0.25f) {}
    void Delete() override { delete this; }
    int GetPotentialIlluminationClassification(const LightPlane& plane, int surfaceRoomId, int lightRoomId,
                                               const LightingUpdateContext* context) const override
    {
        ++asked;
        return OmniLightSourceNode::GetPotentialIlluminationClassification(plane, surfaceRoomId, lightRoomId, context);
    }
    mutable std::atomic<int> asked{0};
};

}  // namespace

FW_DEFINE_CLASS(BakeReceiver, fw::Object, fw::NotArchivable)

// An omni light 200 cm over a 600 x 600 floor: the lumels' bytes are the tone map of the light's
// formula, brighter below the light than towards the corners.
TEST_F(LightingBake, OmniLightOverAFloorFallsOffAtItsLumels)
{
    MeshNode* floor = nullptr;
    insert(lightflat::Wrap(lightflat::Quad(-300, -300, 300, 300, 0, true), 1, 1, 1, 1, &floor));
    // Dim enough that no lumel saturates.
    const float luminance = 0.25f;
    OmniLightSourceNode* light = OmniLightSourceNode::Create({1, 1, 1}, luminance);
    light->SetTransform(pilTransform3D<float>::Translation({0, 200, 0}));
    light->SetProperty("roomId", 1);
    insert(light);
    ASSERT_EQ(scene->GetLightSources().size(), 1u);

    ASSERT_TRUE(bake());
    EXPECT_EQ(receiver->started, 1);
    EXPECT_EQ(receiver->finished, 1);
    EXPECT_GT(receiver->proceeded, 0);
    EXPECT_EQ(receiver->outOfRange, 0);
    EXPECT_TRUE(floor->IsLightingValid());
    ASSERT_EQ(floor->GetMeshInstanceData()->GetRegions().size(), 2u);

    // The quad's first corner is (-300, 0, -300).
    struct Sample {
        float x, z;
    };
    const Sample samples[] = {{0, 0}, {100, 0}, {0, -200}, {-250, 250}};
    int previous = 256;
    for (const Sample& p : samples) {
        // The lumel centre nearest the point.
        const float s = std::floor((p.x + 300) * 0.04f) + 0.5f, t = std::floor((p.z + 300) * 0.04f) + 0.5f;
        const float x = s / 0.04f - 300, z = t / 0.04f - 300;
        const float d = std::sqrt(x * x + 200.0f * 200.0f + z * z);
        const float direct = (200 / d) * luminance * 5 * 100 / (d + 100);
        const float soft = luminance * 0.1f * (2.25f * std::pow(2.7182817f, -0.5f * d * d * 0.01f * 0.000625f) / 2.5066283f + 0.1f);
        uint8_t diffuse, specular;
        LightMapToneMap(direct, soft, diffuse, specular);
        const int got = lumelAt(floor, -300, -300, p.x, p.z);
        ASSERT_GE(got, 0) << p.x << ", " << p.z;
        // The row's points come from the affine map: a float ulp may move a byte by one.
        EXPECT_NEAR(got, int(diffuse), 1) << p.x << ", " << p.z;
        EXPECT_LT(got, previous);
        previous = got;
    }
}

// A box between the light and the floor: the lumels below it get only the blocked term and the
// soft light; those beside it are lit.
TEST_F(LightingBake, ABoxCastsItsShadowOnTheFloor)
{
    MeshNode* floor = nullptr;
    insert(lightflat::Wrap(lightflat::Quad(-300, -300, 300, 300, 0, true), 1, 1, 1, 1, &floor));
    insert(lightflat::Wrap(lightflat::Box({0, 100, 0}, {100, 100, 100}), 1, 1, 1, 1));
    OmniLightSourceNode* light = OmniLightSourceNode::Create({1, 1, 1}, 1.0f);
    light->SetTransform(pilTransform3D<float>::Translation({0, 250, 0}));
    light->SetProperty("roomId", 1);
    insert(light);
    ASSERT_TRUE(bake());

    // The box's top edge throws the shadow out to x = 50 * 250 / 100 = 125 at y = 0.
    const float blocked = 0.1f * 0.003921569f;
    for (float x : {0.0f, 30.0f, -40.0f}) {
        const float d = std::sqrt(x * x + 250.0f * 250.0f);
        const float soft = 0.1f * (2.25f * std::pow(2.7182817f, -0.5f * d * d * 0.01f * 0.000625f) / 2.5066283f + 0.1f);
        uint8_t diffuse, specular;
        LightMapToneMap(blocked, soft, diffuse, specular);
        EXPECT_NEAR(lumelAt(floor, -300, -300, x, 10), int(diffuse), 1) << x;
    }
    const int shadow = lumelAt(floor, -300, -300, 0, 10);
    for (float x : {160.0f, -180.0f, 250.0f}) {
        const int lit = lumelAt(floor, -300, -300, x, 10);
        EXPECT_GT(lit, shadow + 60) << x;
    }
}

// The shadow octree is built once while the meshes and their boxes stay as they were, and again
// when a box moved: the shadow then follows the box, as a first run over the moved box gives.
TEST_F(LightingBake, TheShadowOctreeIsKeptUntilAMeshMovesAndTheShadowFollowsIt)
{
    MeshNode* floor = nullptr;
    insert(lightflat::Wrap(lightflat::Quad(-300, -300, 300, 300, 0, true), 1, 1, 1, 1, &floor));
    ObjectRootNode* box = lightflat::Wrap(lightflat::Box({0, 100, 0}, {100, 100, 100}), 1, 1, 1, 1);
    insert(box);
    OmniLightSourceNode* light = OmniLightSourceNode::Create({1, 1, 1}, 1.0f);
    light->SetTransform(pilTransform3D<float>::Translation({0, 250, 0}));
    light->SetProperty("roomId", 1);
    insert(light);
    const ShadowOctreeCache& cache = scene->GetLightMapManager()->GetShadowOctreeCache();
    const int before = cache.GetBuildCount();
    ASSERT_TRUE(bake());
    EXPECT_EQ(cache.GetBuildCount(), before + 1);
    const int shadow = lumelAt(floor, -300, -300, 0, 10), lit = lumelAt(floor, -300, -300, 250, 10);
    ASSERT_GT(lit, shadow + 60);

    // Everything relit over the same meshes: the same octree and the same lumels.
    scene->InvalidateAllLighting();
    settle();
    ASSERT_TRUE(bake());
    EXPECT_EQ(cache.GetBuildCount(), before + 1);
    EXPECT_EQ(lumelAt(floor, -300, -300, 0, 10), shadow);
    EXPECT_EQ(lumelAt(floor, -300, -300, 250, 10), lit);

    // The box moved over x = 250: a new octree, and the shadow went with the box (the light
    // stands beside it now: the shadow falls a little further out).
    ObjectNodeWriteContext(scene).SetTransform(box, pilTransform3D<float>::Translation({250, 0, 0}));
    settle();
    scene->InvalidateAllLighting();
    settle();
    ASSERT_TRUE(bake());
    EXPECT_EQ(cache.GetBuildCount(), before + 2);
    EXPECT_LT(lumelAt(floor, -300, -300, 270, 10), lit - 60);
    EXPECT_GT(lumelAt(floor, -300, -300, 0, 10), shadow + 60);
}

// Revoking the permission while the run goes stops it early: the scene stays consistent (every
// region in a live tile, processed count unchanged) and the next run lights what was left.
TEST_F(LightingBake, CancellingMidRunLeavesTheSceneConsistent)
{
    lightflat::Flat flat = lightflat::Build(5, 2);
    for (ObjectNode* n : flat.nodes)
        scene->InsertSubNode(scene, n);
    settle();
    const unsigned int processedBefore = scene->GetProcessedInvalidationCount();

    scene->MakePermission();
    std::atomic<bool> done{false};
    bool completed = true;
    std::thread baker([&] {
        WorkManager pool(4);
        completed = RunLightMapComputation(scene, pool);
        done = true;
    });
    // Revoke once some progress was reported.
    while (receiver->proceeded.load() < 3 && !done.load())
        std::this_thread::yield();
    scene->RevokePermissions();
    baker.join();
    EXPECT_FALSE(completed);
    EXPECT_EQ(scene->GetProcessedInvalidationCount(), processedBefore);
    EXPECT_EQ(receiver->finished, 1);
    int unlit = 0;
    LightMapManager* manager = scene->GetLightMapManager();
    for (MeshNode* m : flat.meshes) {
        if (!m->IsLightingValid())
            ++unlit;
        for (const LightMapRegion& r : m->GetMeshInstanceData()->GetRegions())
            if (r.container) {
                EXPECT_TRUE(manager->IsValidContainer(r.container));
            }
        for (auto& [tile, indices] : m->GetMeshInstanceData()->DrawGroups())
            EXPECT_TRUE(manager->IsValidContainer(tile));
    }
    EXPECT_GT(unlit, 0) << "the run was not cut short";

    // The next run completes and lights every mesh.
    ASSERT_TRUE(bake(4));
    EXPECT_EQ(scene->GetProcessedInvalidationCount(), scene->GetInvalidationCount() - 0u);
    for (MeshNode* m : flat.meshes)
        EXPECT_TRUE(m->IsLightingValid());
}

// The scene's threads stopped while its own lighting thread bakes (as a window's close does): the
// pool's workers drop the run's remaining mesh items, so fewer are done than were queued, nothing
// runs for the scene afterwards, and the scene is freed while every worker is done with it.
TEST_F(LightingBake, StoppingTheThreadsDropsTheRunsRemainingItems)
{
    const lightflat::Flat flat = lightflat::Build(24, 16);
    for (ObjectNode* n : flat.nodes)
        scene->InsertSubNode(scene, n);
    settle();
    scene->MakePermission();
    scene->SetLightingState(2);
    scene->InvalidateAllLighting();
    ASSERT_TRUE(fw::RunLoop::main().runFor(60, [&] { return receiver->proceeded.load() > 0; }));
    scene->StopThreads();
    const int done = receiver->proceeded.load();
    EXPECT_EQ(receiver->finished.load(), 1);
    EXPECT_LT(done, int(flat.meshes.size()) / 2) << "the run went on after the stop";
    EXPECT_EQ(WorkManager::Shared().GetOutstanding(), 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(receiver->proceeded.load(), done);
    int unlit = 0;
    for (MeshNode* m : flat.meshes)
        unlit += m->IsLightingValid() ? 0 : 1;
    EXPECT_GT(unlit, 0);
    EXPECT_NE(scene->GetProcessedInvalidationCount(), scene->GetInvalidationCount());
}

namespace {
// The bytes of regions' rectangles in their tiles, diffuse then specular; each tile copied once.
class RegionBytes {
public:
    std::vector<uint8_t> operator()(const LightMapRegion& r)
    {
        auto it = tiles.find(r.container);
        if (it == tiles.end())
            it = tiles.emplace(r.container, std::make_pair(r.container->CopyDiffuseBuffer(), r.container->CopySpecularBuffer()))
                     .first;
        std::vector<uint8_t> out;
        for (const std::vector<uint8_t>* tile : {&it->second.first, &it->second.second})
            for (uint32_t row = 0; row < r.height; ++row) {
                const size_t at = (size_t(r.y + row) * r.container->GetWidth() + r.x) * 3;
                out.insert(out.end(), tile->begin() + long(at), tile->begin() + long(at + size_t(r.width) * 3));
            }
        return out;
    }

private:
    std::map<const LightMapContainer*, std::pair<std::vector<uint8_t>, std::vector<uint8_t>>> tiles;
};
}  // namespace

// However many workers share a bake, and however a big mesh's rows are shared among them, every
// triangle's region holds the same lumels: the flat, with one floor under it big enough to be
// lit in bands by idle workers. The shadow snapshot's octree, with small leaves or with the
// threshold doubling per level, answers the same rays, so the lumels do not move either; nor do
// they when each worker places its regions into tiles of its own (atlas shards), where no two
// regions of a tile overlap either.
TEST_F(LightingBake, OneAndFourWorkersAndEitherShadowOctreeBakeTheSameLightMaps)
{
    struct Baked {
        SceneNode* scene;
        lightflat::Flat flat;
    };
    auto make = [](int workers, bool boundedLeaves, bool sharded = false) {
        Baked b{SceneNode::CreateInstance(nullptr, false, nullptr), lightflat::Build(5, 2)};
        b.scene->SetRedrawDelegate(nullptr);
        b.scene->SetProperty("lightingMode", 2);
        MeshNode* under = nullptr;
        b.flat.nodes.push_back(lightflat::Wrap(lightflat::Quad(-100, -100, 2100, 800, -1, true), 1, 1, 1, 1, &under));
        b.flat.meshes.push_back(under);
        for (ObjectNode* n : b.flat.nodes)
            b.scene->InsertSubNode(b.scene, n);
        SettleLightingScene(b.scene);
        b.scene->MakePermission();
        WorkManager pool(workers);
        LightingConfig config = ConfigForMode(1);
        config.boundedShadowLeaves = boundedLeaves;
        if (sharded)
            config.tilesPerAtlasShard = 0;
        EXPECT_TRUE(RunLightMapComputation(b.scene, pool, &config));
        b.scene->RevokePermissions();
        return b;
    };
    struct Case {
        int workers;
        bool boundedLeaves, sharded;
    };
    Baked one = make(1, true);
    for (const Case c : {Case{4, true, false}, Case{1, false, false}, Case{4, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.workers << " workers, bounded leaves " << c.boundedLeaves << ", sharded "
                                        << c.sharded);
        Baked other = make(c.workers, c.boundedLeaves, c.sharded);
        std::map<const LightMapContainer*, std::vector<const LightMapRegion*>> inTile;
        ASSERT_EQ(one.flat.meshes.size(), other.flat.meshes.size());
        size_t compared = 0;
        RegionBytes bytesOfOne, bytesOfOther;
        for (size_t m = 0; m < one.flat.meshes.size(); ++m) {
            EXPECT_TRUE(other.flat.meshes[m]->IsLightingValid()) << m;
            const std::vector<LightMapRegion>& a = one.flat.meshes[m]->GetMeshInstanceData()->GetRegions();
            const std::vector<LightMapRegion>& b = other.flat.meshes[m]->GetMeshInstanceData()->GetRegions();
            ASSERT_EQ(a.size(), b.size()) << m;
            for (size_t t = 0; t < a.size(); ++t) {
                ASSERT_TRUE(a[t].container && b[t].container) << m << " " << t;
                ASSERT_EQ(a[t].width, b[t].width);
                ASSERT_EQ(a[t].height, b[t].height);
                for (int k = 0; k < 3; ++k) {
                    EXPECT_EQ(a[t].corners[k][0], b[t].corners[k][0]);
                    EXPECT_EQ(a[t].corners[k][1], b[t].corners[k][1]);
                }
                EXPECT_EQ(bytesOfOne(a[t]), bytesOfOther(b[t])) << "mesh " << m << " triangle " << t;
                inTile[b[t].container].push_back(&b[t]);
                ++compared;
            }
        }
        EXPECT_GT(compared, 1000u);
        for (const auto& [tile, regions] : inTile)
            for (size_t i = 0; i < regions.size(); ++i)
                for (size_t k = i + 1; k < regions.size(); ++k) {
                    const LightMapRegion &p = *regions[i], &q = *regions[k];
                    ASSERT_TRUE(p.x + p.width <= q.x || q.x + q.width <= p.x || p.y + p.height <= q.y ||
                                q.y + q.height <= p.y)
                        << "regions overlap in a tile";
                }
        other.scene->Delete();
    }
    one.scene->Delete();
}

// A run over nodes already lit recomputes nothing; a raised modification count relights the node.
TEST_F(LightingBake, CurrentNodesAreSkippedAndChangedOnesRelit)
{
    MeshNode* floor = nullptr;
    insert(lightflat::Wrap(lightflat::Quad(-100, -100, 100, 100, 0, true), 1, 1, 1, 1, &floor));
    OmniLightSourceNode* light = OmniLightSourceNode::Create({1, 1, 1}, 1.0f);
    light->SetTransform(pilTransform3D<float>::Translation({0, 100, 0}));
    light->SetProperty("roomId", 1);
    insert(light);
    ASSERT_TRUE(bake());
    const LightMapContainer* tile = floor->GetMeshInstanceData()->GetRegions()[0].container;
    ASSERT_NE(tile, nullptr);
    const int bright = lumelAt(floor, -100, -100, 0, 0);
    // Dim the light without telling the floor: nothing is relit.
    light->SetProperty("luminance", 0.1f);
    ASSERT_TRUE(bake());
    EXPECT_EQ(lumelAt(floor, -100, -100, 0, 0), bright);
    floor->IncrementModificationCount(false);
    ASSERT_TRUE(bake());
    EXPECT_LT(lumelAt(floor, -100, -100, 0, 0), bright);
    // The regions keep their places in the tile.
    EXPECT_EQ(floor->GetMeshInstanceData()->GetRegions()[0].container, tile);
}

// The figures a run hands the benchmark add up: one item per mesh whatever the pool's size, one
// runner per worker, the wall time split into its serial and parallel parts, an idle share
// between 0 and 1.
TEST_F(LightingBake, ARunTellsItsItemsAndWhereItsTimeWent)
{
    const lightflat::Flat flat = lightflat::Build(2, 1);
    for (ObjectNode* n : flat.nodes)
        scene->InsertSubNode(scene, n);
    settle();
    for (const int workers : {1, 7, 3}) {
        SCOPED_TRACE(workers);
        scene->GetLock().LockWrite();
        scene->IncrementModificationCount(true);
        scene->GetLock().UnlockWrite();
        scene->MakePermission();
        WorkManager pool(workers);
        LightingRunStats stats;
        ASSERT_TRUE(RunLightMapComputation(scene, pool, nullptr, &stats));
        scene->RevokePermissions();
        for (MeshNode* m : flat.meshes)
            EXPECT_TRUE(m->IsLightingValid());
        EXPECT_EQ(stats.workers, workers);
        EXPECT_EQ(stats.runners, workers);
        EXPECT_GT(stats.runnersUpMs, 0);
        EXPECT_LE(stats.runnersUpMs, stats.wallMs);
        EXPECT_EQ(stats.items, int(flat.meshes.size()));
        EXPECT_GT(stats.busyMs, 0);
        EXPECT_GT(stats.busyCpuMs, 0);
        EXPECT_GT(stats.serialCpuMs, 0);
        EXPECT_NEAR(stats.serialMs + stats.parallelMs, stats.wallMs, 1e-6);
        EXPECT_LE(stats.leadInMs, stats.serialMs);
        EXPECT_LE(stats.longestItemMs, stats.parallelMs + 1e-6);
        EXPECT_GE(stats.IdleShare(), 0);
        EXPECT_LE(stats.IdleShare(), 1);
    }
}

namespace {
// Other work holding a pool worker until released or cancelled.
class HoldingWork : public Work {
public:
    explicit HoldingWork(const std::atomic<bool>& r) : released(r) {}
    void Run() override
    {
        while (!released.load() && !IsCancelled())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

private:
    const std::atomic<bool>& released;
};
}  // namespace

// The bake waits for its runners: on a pool whose workers are all held by other work, the
// runners queued behind it start late and the bake still lights every mesh; when the pool drops
// them unrun (its queue cancelled), the bake still ends. (A free worker would run them all: the
// bake waits for its own items, not for the others'.)
TEST_F(LightingBake, ABakeEndsWhenItsRunnersWaitBehindOtherWorkOrAreDropped)
{
    const lightflat::Flat flat = lightflat::Build(2, 1);
    for (ObjectNode* n : flat.nodes)
        scene->InsertSubNode(scene, n);
    settle();
    for (const bool dropped : {false, true}) {
        SCOPED_TRACE(dropped ? "dropped" : "late");
        scene->GetLock().LockWrite();
        scene->IncrementModificationCount(true);
        scene->GetLock().UnlockWrite();
        const int startedBefore = receiver->started.load();
        scene->MakePermission();
        WorkManager pool(3);
        std::atomic<bool> released{false}, done{false};
        for (int k = 0; k < 3; ++k)
            pool.AddWork(new HoldingWork(released));
        bool completed = false;
        std::thread baker([&] {
            completed = RunLightMapComputation(scene, pool);
            done = true;
        });
        while (receiver->started.load() == startedBefore)
            std::this_thread::yield();
        // The runners are queued behind the held workers by now; the bake cannot end before they
        // are run or dropped.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(done.load());
        if (dropped)
            pool.CancelAll();
        else
            released = true;
        baker.join();
        scene->RevokePermissions();
        EXPECT_TRUE(done.load());
        if (!dropped) {
            EXPECT_TRUE(completed);
            for (MeshNode* m : flat.meshes)
                EXPECT_TRUE(m->IsLightingValid());
        }
        released = true;
    }
}

TEST_F(LightingBake, ARunWithoutPermissionOrLightsStillEnds)
{
    fw::LogCapture log;
    WorkManager pool(2);
    EXPECT_FALSE(RunLightMapComputation(scene, pool));
    EXPECT_TRUE(log.contains("UpdateLighting - permission == NULL"));
    EXPECT_EQ(receiver->finished, 0);

    MeshNode* floor = nullptr;
    insert(lightflat::Wrap(lightflat::Quad(-100, -100, 100, 100, 0, true), 1, 1, 1, 1, &floor));
    scene->InvalidateAllLighting();
    settle();
    ASSERT_TRUE(bake());
    EXPECT_EQ(receiver->finished, 1);
    // No light: the lumels hold the tone map of nothing.
    EXPECT_EQ(lumelAt(floor, -100, -100, 0, 0), 0);
}

// Box messages merge with later box messages of the same room that cover them or that they
// cover; other rooms and other kinds never merge.
TEST(LightingMessages, BoxMessagesMergeByCoverAndRoom)
{
    const AABB small{0, 0, 0, 1, 1, 1}, big{-1, -1, -1, 2, 2, 2}, apart{5, 5, 5, 6, 6, 6};
    struct Case {
        AABB a;
        int roomA;
        AABB b;
        int roomB;
        int expected;
    };
    const Case cases[] = {
        {small, 1, big, 1, -1}, {big, 1, small, 1, 1}, {small, 1, small, 1, -1},
        {small, 1, big, 2, 0},  {small, -1, big, -1, -1}, {small, -1, big, 1, 0}, {small, 1, apart, 1, 0},
    };
    for (const Case& c : cases) {
        LightingMessage_InvalidateAABB a(c.a, c.roomA), b(c.b, c.roomB);
        EXPECT_EQ(a.Merge(&b), c.expected);
    }
    LightingMessage_InvalidateAABB box(small, 1);
    LightingMessage_InvalidateAll all;
    EXPECT_EQ(box.Merge(&all), 0);
    EXPECT_EQ(all.Merge(&box), 0);
    EXPECT_EQ(LightingMessage_InvalidateAABB({-0.5f, 0, 1.9f, 2.5f, 3, 4}).GetTypeString(),
              "InvalidateAABB roomId=-1 aabb={0, 0, 1}, {2, 3, 4}");
}

TEST_F(LightingBake, PostedMessagesCompactAndRaiseTheInvalidationCount)
{
    scene->LockLightingUpdates();
    const unsigned int before = scene->GetInvalidationCount();
    scene->InvalidateLightingForAABB({0, 0, 0, 10, 10, 10}, 3);
    scene->InvalidateLightingForAABB({2, 2, 2, 5, 5, 5}, 3);     // covered by the first
    scene->InvalidateLightingForAABB({-5, -5, -5, 20, 20, 20}, 4);  // another room
    EXPECT_EQ(scene->GetInvalidationCount(), before + 3);
    // The lighting thread compacts whenever it wakes (a post may already have woken it), and
    // applies nothing while locked.
    EXPECT_TRUE(fw::RunLoop::main().runFor(5, [&] {
        scene->SetLightingState(0);  // wakes it
        return scene->GetLightingMessageCount() == 2;
    }));
    fw::RunLoop::main().runFor(0.05);
    EXPECT_EQ(scene->GetLightingMessageCount(), 2);
    scene->UnlockLightingUpdates();
    EXPECT_TRUE(fw::RunLoop::main().runFor(5, [&] { return scene->GetLightingMessageCount() == 0; }));
}

// A plan with a light per room invalidates everything once per room; each waiting invalidation
// of everything is replaced by the next, and the one left still reaches every mesh.
TEST_F(LightingBake, AWaitingInvalidationOfEverythingGivesWayToTheNextOne)
{
    MeshNode* mesh = nullptr;
    insert(lightflat::Wrap(lightflat::Quad(-50, -50, 50, 50, 0, true), 1, 1, 1, 1, &mesh));
    const unsigned int meshCount = mesh->GetModificationCount();
    scene->LockLightingUpdates();
    scene->InvalidateAllLighting();
    scene->InvalidateLightingForAABB({0, 0, 0, 10, 10, 10}, 3);
    scene->InvalidateAllLighting();
    scene->InvalidateLightingForAABB({-5, -5, -5, 20, 20, 20}, 4);
    scene->InvalidateAllLighting();
    EXPECT_EQ(scene->GetLightingMessageCount(), 3);
    scene->UnlockLightingUpdates();
    EXPECT_TRUE(fw::RunLoop::main().runFor(5, [&] { return scene->GetLightingMessageCount() == 0; }));
    settle();
    EXPECT_GT(mesh->GetModificationCount(), meshCount);
    // Taken by the lighting thread, it no longer stands for the next one.
    scene->LockLightingUpdates();
    scene->InvalidateAllLighting();
    EXPECT_EQ(scene->GetLightingMessageCount(), 1);
    scene->UnlockLightingUpdates();
}

// An invalidation of everything stales each node that belongs to the scene when it is applied,
// once, and no other: a node out of the scene then keeps its light map, one that joins later
// does not count the scene's earlier invalidations, and one that leaves keeps those it took.
TEST_F(LightingBake, AnInvalidationOfEverythingStalesTheMembersOfItsTime)
{
    MeshNode* stays = nullptr;
    MeshNode* away = nullptr;
    insert(lightflat::Wrap(lightflat::Quad(-50, -50, 50, 50, 0, true), 1, 1, 1, 1, &stays));
    ObjectNode* awayRoot = lightflat::Wrap(lightflat::Quad(100, 100, 150, 150, 0, true), 1, 1, 1, 1, &away);
    insert(awayRoot);
    const auto invalidateAll = [&] {
        scene->InvalidateAllLighting();
        ASSERT_TRUE(fw::RunLoop::main().runFor(5, [&] { return scene->GetLightingMessageCount() == 0; }));
        settle();
    };
    invalidateAll();  // without a light, the insertions stale nothing
    ASSERT_TRUE(bake());
    const auto underWriteLock = [&](auto change) {
        scene->GetLock().LockWrite();
        change();
        scene->GetLock().UnlockWrite();
    };
    const unsigned int stays0 = stays->GetModificationCount(), away0 = away->GetModificationCount();
    const unsigned int root0 = scene->GetModificationCount();
    ASSERT_TRUE(stays->IsLightingValid());
    ASSERT_TRUE(away->IsLightingValid());

    underWriteLock([&] { scene->RemoveSubNode(awayRoot, true); });
    invalidateAll();
    EXPECT_EQ(stays->GetModificationCount(), stays0 + 1);
    EXPECT_EQ(scene->GetModificationCount(), root0 + 1);
    EXPECT_FALSE(stays->IsLightingValid());
    EXPECT_EQ(away->GetModificationCount(), away0);
    EXPECT_TRUE(away->IsLightingValid());
    EXPECT_EQ(away->GetLitModificationCount(), away->GetModificationCount());

    underWriteLock([&] { scene->AddSubNode(awayRoot, true); });
    EXPECT_EQ(away->GetModificationCount(), away0);
    EXPECT_TRUE(away->IsLightingValid());
    invalidateAll();
    EXPECT_EQ(stays->GetModificationCount(), stays0 + 2);
    EXPECT_EQ(away->GetModificationCount(), away0 + 1);
    EXPECT_FALSE(away->IsLightingValid());
    underWriteLock([&] { scene->RemoveSubNode(awayRoot, true); });
    EXPECT_EQ(away->GetModificationCount(), away0 + 1);
    underWriteLock([&] { scene->AddSubNode(awayRoot, true); });
    EXPECT_EQ(away->GetModificationCount(), away0 + 1);

    ASSERT_TRUE(bake());
    for (MeshNode* m : {stays, away}) {
        EXPECT_TRUE(m->IsLightingValid());
        EXPECT_EQ(m->GetLitModificationCount(), m->GetModificationCount());
    }
}

// The flares a frame draws follow the lights that come and go and turn their flares on or off,
// in the order of the light list.
TEST_F(LightingBake, FlaredLightsFollowTheLightsAndTheirFlares)
{
    OmniLightSourceNode* lights[3] = {OmniLightSourceNode::Create({1, 1, 1}, 1.0f), OmniLightSourceNode::Create({1, 1, 1}, 1.0f),
                                      OmniLightSourceNode::Create({1, 1, 1}, 1.0f)};
    lights[1]->SetProperty("hasFlare", false);
    for (OmniLightSourceNode* light : lights)
        insert(light);
    using Flared = std::vector<const LightSourceNode*>;
    EXPECT_EQ(scene->GetFlaredLightSources(), (Flared{lights[0], lights[2]}));
    const auto setFlare = [&](OmniLightSourceNode* light, bool on) {
        {
            ObjectNodeWriteContext w(scene);
            w.SetProperty(light, "hasFlare", on);
        }
        settle();
    };
    setFlare(lights[1], true);
    setFlare(lights[0], false);
    EXPECT_EQ(scene->GetFlaredLightSources(), (Flared{lights[1], lights[2]}));
    {
        ObjectNodeWriteContext w(scene);
        w.RemoveSubNode(scene, lights[2]);
    }
    settle();
    EXPECT_EQ(scene->GetFlaredLightSources(), (Flared{lights[1]}));
    lights[2]->Delete();
}

// A box message reaches the meshes in the box's shadow from the light and leaves the rest.
TEST_F(LightingBake, ABoxMessageRelightsWhatLiesInItsShadowVolume)
{
    MeshNode* under = nullptr;
    MeshNode* beside = nullptr;
    insert(lightflat::Wrap(lightflat::Quad(-50, -50, 50, 50, 0, true), 1, 1, 1, 1, &under));
    insert(lightflat::Wrap(lightflat::Quad(400, 400, 500, 500, 0, true), 1, 1, 1, 1, &beside));
    OmniLightSourceNode* light = OmniLightSourceNode::Create({1, 1, 1}, 1.0f);
    light->SetTransform(pilTransform3D<float>::Translation({0, 300, 0}));
    light->SetProperty("roomId", 1);
    insert(light);
    fw::RunLoop::main().runFor(5, [&] { return scene->GetLightingMessageCount() == 0; });
    const unsigned int underCount = under->GetModificationCount(), besideCount = beside->GetModificationCount();
    scene->InvalidateLightingForAABB({-10, 100, -10, 10, 120, 10}, 1);
    EXPECT_TRUE(fw::RunLoop::main().runFor(5, [&] { return scene->GetLightingMessageCount() == 0; }));
    settle();
    EXPECT_GT(under->GetModificationCount(), underCount);
    EXPECT_EQ(beside->GetModificationCount(), besideCount);
}

// A lid turned away from the light (its front faces the floor) still shadows the floor: a face
// seen from behind blocks light as well as one seen from the front.
TEST_F(LightingBake, AFaceTurnedAwayFromTheLightCastsAShadow)
{
    MeshNode* floor = nullptr;
    insert(lightflat::Wrap(lightflat::Quad(-300, -300, 300, 300, 0, true), 1, 1, 1, 1, &floor));
    MeshNode* lid = nullptr;
    insert(lightflat::Wrap(lightflat::Quad(-50, -50, 50, 50, 150, false), 1, 1, 1, 1, &lid));
    lid->SetMeshFlags(lid->GetMeshFlags() | MeshNode::CanCastShadows);
    OmniLightSourceNode* light = OmniLightSourceNode::Create({1, 1, 1}, 1.0f);
    light->SetTransform(pilTransform3D<float>::Translation({0, 250, 0}));
    light->SetProperty("roomId", 1);
    insert(light);
    ASSERT_TRUE(bake());
    // The lid's edge at 50 throws the shadow out to 50 * 250 / 100 = 125.
    const int shadow = lumelAt(floor, -300, -300, 0, 10);
    for (float x : {30.0f, -60.0f, 100.0f})
        EXPECT_NEAR(lumelAt(floor, -300, -300, x, 10), shadow, 3) << x;
    for (float x : {160.0f, -180.0f, 250.0f})
        EXPECT_GT(lumelAt(floor, -300, -300, x, 10), shadow + 60) << x;
}

// What ends or skips a shadow ray's search must not change its answer. One lumel under an omni
// light (its ray ends 4.5 short of the floor): blocked by what lies between, whatever its faces'
// side, and not by what lies behind the light, under the floor or within the ray's last 4.5.
TEST_F(LightingBake, AShadowRayIsBlockedOnlyByWhatLiesBetweenTheLightAndItsEnd)
{
    enum class Expect { Lit, Shadow };
    const struct {
        const char* name;
        pilVector3D<float> centre, size;  // a box; a zero size: a lid at centre.y facing the floor
        Expect expect;
    } cases[] = {
        {"nothing", {0, 0, 0}, {0, 0, 0}, Expect::Lit},
        {"box between", {0, 100, 0}, {100, 100, 100}, Expect::Shadow},
        {"lid seen from behind", {0, 150, 0}, {0, 0, 0}, Expect::Shadow},
        {"box behind the light", {0, 350, 0}, {100, 100, 100}, Expect::Lit},
        {"box under the floor", {0, -100, 0}, {100, 100, 100}, Expect::Lit},
        {"box just above the ray's end", {0, 11, 0}, {100, 10, 100}, Expect::Shadow},
        {"box within the ray's last 4.5", {0, 2.5f, 0}, {100, 3, 100}, Expect::Lit},
        {"box beside the ray", {200, 100, 0}, {100, 100, 100}, Expect::Lit},
    };
    const float x = 0, z = 10, lightY = 250;
    const float d = std::sqrt(x * x + lightY * lightY + z * z);
    const float soft = 0.1f * (2.25f * std::pow(2.7182817f, -0.5f * d * d * 0.01f * 0.000625f) / 2.5066283f + 0.1f);
    uint8_t shadowByte, specular;
    LightMapToneMap(0.1f * 0.003921569f, soft, shadowByte, specular);
    // The lumel's centre, not the point asked: the lit byte is compared with the first case's.
    int lit = -1;
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        MeshNode* floor = nullptr;
        insert(lightflat::Wrap(lightflat::Quad(-300, -300, 300, 300, 0, true), 1, 1, 1, 1, &floor));
        // Small cubes away from the ray, so that the shadow octree has octants along it to end at.
        for (float fx = -275; fx <= 275; fx += 50)
            for (float fz = -275; fz <= 275; fz += 50)
                if (fx * fx + fz * fz > 120 * 120)
                    scene->InsertSubNode(scene, lightflat::Wrap(lightflat::Box({fx, 5 + (fx + fz + 550) / 5, fz}, {10, 10, 10}), 1, 1, 1, 1));
        if (c.size.x > 0) {
            insert(lightflat::Wrap(lightflat::Box(c.centre, c.size), 1, 1, 1, 1));
        } else if (c.centre.y > 0) {
            MeshNode* lid = nullptr;
            insert(lightflat::Wrap(lightflat::Quad(-50, -50, 50, 50, c.centre.y, false), 1, 1, 1, 1, &lid));
            lid->SetMeshFlags(lid->GetMeshFlags() | MeshNode::CanCastShadows);
        }
        OmniLightSourceNode* light = OmniLightSourceNode::Create({1, 1, 1}, 1.0f);
        light->SetTransform(pilTransform3D<float>::Translation({0, lightY, 0}));
        light->SetProperty("roomId", 1);
        insert(light);
        ASSERT_TRUE(bake());
        const int got = lumelAt(floor, -300, -300, x, z);
        ASSERT_GE(got, 0);
        if (lit < 0)
            lit = got;
        if (c.expect == Expect::Shadow) {
            EXPECT_NEAR(got, int(shadowByte), 1);
        } else {
            EXPECT_NEAR(got, lit, 1);
            EXPECT_GT(got, int(shadowByte) + 60);
        }
    }
}

namespace {
// The colour bytes a vertex-lit mesh holds, with the world position of each vertex.
struct LitVertex {
    pilVector3D<float> at;
    int rgb[3];
};
std::vector<LitVertex> vertexColours(MeshNode* mesh)
{
    std::vector<LitVertex> out;
    MeshNodeResourceInstanceData* data = mesh->GetMeshInstanceData();
    MeshNodeResource* resource = data->GetMeshResource();
    BufferObject* source = resource->GetRenderBuffer();
    BufferObject* own = data->GetRenderBuffer();
    const int colours = data->GetDescriptor().colorsIndex;
    if (!source || !own || colours < 0)
        return out;
    const auto* positions = reinterpret_cast<const float*>(
        static_cast<const uint8_t*>(source->LockRead()) + source->OffsetTable()[size_t(resource->GetDescriptor().verticesIndex)]);
    const auto* bytes = static_cast<const uint8_t*>(own->LockRead()) + own->OffsetTable()[size_t(colours)];
    for (uint32_t i = 0; i < resource->GetDescriptor().vertexCount; ++i)
        out.push_back({{positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]},
                       {int(bytes[3 * i]), int(bytes[3 * i + 1]), int(bytes[3 * i + 2])}});
    own->UnlockRead();
    source->UnlockRead();
    return out;
}

// The byte an omni light (white, luminance l at p) gives a white vertex facing up at v,
// shadowed or not.
int omniVertexByte(const pilVector3D<float>& light, float l, const pilVector3D<float>& v, bool shadowed)
{
    const pilVector3D<float> dv = v - light;
    const float d = std::sqrt(dv.Dot(dv));
    const float cosTheta = -(dv.y / d);
    const float direct = shadowed ? l * 0.1f * 0.003921569f : cosTheta * l * 5 * 100 / (d + 100);
    const float soft = l * 0.1f * (2.25f * std::pow(2.7182817f, -0.5f * d * d * 0.01f * 0.000625f) / 2.5066283f + 0.1f);
    const float s = 0.6f - 1.0f / (4.0f * soft + 1.6666666f);
    const float value = 1.7f - 1.0f / (std::max(s, direct) + 0.58823526f);
    return int(std::min(1.0f, std::max(0.0f, value)) * 255);
}
}  // namespace

// A floor lit per vertex: each corner's colour is the tone map of the omni formula at that
// corner; a box on the way to one corner leaves it the blocked term.
TEST_F(LightingBake, VertexLightingWritesTheLightOfEachCorner)
{
    MeshNode* floor = lightflat::Quad(-300, -300, 300, 300, 0, true);
    floor->SetMeshFlags(floor->GetMeshFlags() | MeshNode::UsesVertexLighting);
    insert(lightflat::Wrap(floor, 1, 1, 1, 1));
    // Halfway from the light to the corner (300, 0, 300), well clear of the other corners' rays.
    insert(lightflat::Wrap(lightflat::Box({0, 100, 0}, {60, 60, 60}), 1, 1, 1, 1));
    const pilVector3D<float> at{-300, 200, -300};
    const float luminance = 0.25f;
    OmniLightSourceNode* light = OmniLightSourceNode::Create({1, 1, 1}, luminance);
    light->SetTransform(pilTransform3D<float>::Translation(at));
    light->SetProperty("roomId", 1);
    insert(light);
    ASSERT_TRUE(bake());
    EXPECT_TRUE(floor->IsLightingValid());
    // No light map for a vertex-lit mesh.
    for (const LightMapRegion& r : floor->GetMeshInstanceData()->GetRegions())
        EXPECT_EQ(r.container, nullptr);
    const std::vector<LitVertex> vertices = vertexColours(floor);
    ASSERT_EQ(vertices.size(), 6u);
    int below = -1, far = -1;
    for (const LitVertex& v : vertices) {
        const bool shadowed = v.at.x > 0 && v.at.z > 0;
        const int expected = omniVertexByte(at, luminance, v.at, shadowed);
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_NEAR(v.rgb[ch], expected, 1) << v.at.x << ", " << v.at.z << " channel " << ch;
        if (v.at.x < 0 && v.at.z < 0)
            below = v.rgb[0];
        if (shadowed)
            far = v.rgb[0];
    }
    // The corner under the light is bright; the shadowed one nearly black.
    EXPECT_GT(below, 150);
    EXPECT_LT(far, 15);
    EXPECT_LT(far, omniVertexByte(at, luminance, {300, 0, 300}, false));
}

// A box message records, per light whose shadow volume it reached, the box; a bake that runs to
// its end empties the record, and a light leaving the scene takes its entries along.
TEST_F(LightingBake, TheBoxesTurnedIntoShadowVolumesAreRecordedUntilTheNextBake)
{
    MeshNode* floor = nullptr;
    insert(lightflat::Wrap(lightflat::Quad(-50, -50, 50, 50, 0, true), 1, 1, 1, 1, &floor));
    OmniLightSourceNode* inRoom = OmniLightSourceNode::Create({1, 1, 1}, 1.0f);
    inRoom->SetTransform(pilTransform3D<float>::Translation({0, 300, 0}));
    inRoom->SetProperty("roomId", 1);
    insert(inRoom);
    OmniLightSourceNode* elsewhere = OmniLightSourceNode::Create({1, 1, 1}, 1.0f);
    elsewhere->SetTransform(pilTransform3D<float>::Translation({900, 300, 0}));
    elsewhere->SetProperty("roomId", 7);
    insert(elsewhere);
    fw::RunLoop::main().runFor(5, [&] { return scene->GetLightingMessageCount() == 0; });
    ASSERT_TRUE(scene->GetLightingInvalidations().empty());

    const AABB box{-10, 100, -10, 10, 120, 10};
    scene->InvalidateLightingForAABB(box, 1);
    EXPECT_TRUE(fw::RunLoop::main().runFor(5, [&] { return scene->GetLightingMessageCount() == 0; }));
    settle();
    std::vector<SceneNode::LightingInvalidatingAABBEntry> record = scene->GetLightingInvalidations();
    ASSERT_EQ(record.size(), 1u);  // room 7 is not joined to room 1
    EXPECT_EQ(record[0].light, inRoom);
    EXPECT_EQ(record[0].roomId, 1);
    EXPECT_TRUE(record[0].box == box);

    // The lighting thread bakes once the document is ready; the finished bake empties it.
    scene->InvalidateLightingForAABB({-20, 100, -20, 0, 110, 0}, 1);
    scene->MakePermission();
    scene->SetLightingState(1);
    scene->InvalidateAllLighting();
    EXPECT_TRUE(fw::RunLoop::main().runFor(10, [&] {
        return receiver->finished.load() > 0 && scene->GetLightingInvalidations().empty() &&
               scene->GetProcessedInvalidationCount() == scene->GetInvalidationCount();
    })) << scene->GetLightingInvalidations().size();
    EXPECT_TRUE(floor->IsLightingValid());

    // A light that leaves the scene leaves the record too.
    scene->SetProperty("lightingMode", 1);
    scene->InvalidateLightingForAABB(box, 1);
    EXPECT_TRUE(fw::RunLoop::main().runFor(5, [&] { return scene->GetLightingInvalidations().size() == 1; }));
    scene->DeleteNode(inRoom);
    settle();
    EXPECT_TRUE(scene->GetLightingInvalidations().empty());
}

// A plan with a bulb per room has as many lights as rooms: a surface is asked about by the lights
// of its own room and the rooms joined to it only, and the lights of other rooms change no lumel.
TEST_F(LightingBake, ASurfaceAsksOnlyTheLightsOfItsRoomAndTheOthersChangeNoLumel)
{
    MeshNode* floor = nullptr;
    insert(lightflat::Wrap(lightflat::Quad(-300, -300, 300, 300, 0, true), 1, 1, 1, 1, &floor));
    auto* own = new CountingOmniLight;
    own->SetTransform(pilTransform3D<float>::Translation({50, 200, -30}));
    own->SetProperty("roomId", 1);
    insert(own);
    ASSERT_TRUE(bake());
    std::vector<int> alone;
    for (float x = -250; x <= 250; x += 125)
        for (float z = -250; z <= 250; z += 125)
            alone.push_back(lumelAt(floor, -300, -300, x, z));
    ASSERT_GT(own->asked.load(), 0);

    std::vector<CountingOmniLight*> others;
    for (int i = 0; i < 40; ++i) {
        auto* light = new CountingOmniLight;
        light->SetTransform(pilTransform3D<float>::Translation({float(i % 8) * 60 - 240, 150, float(i / 8) * 60 - 120}));
        light->SetProperty("roomId", 5 + i % 3);
        insert(light);
        others.push_back(light);
    }
    own->asked = 0;
    ASSERT_TRUE(bake());
    EXPECT_GT(own->asked.load(), 0);
    EXPECT_TRUE(floor->IsLightingValid());
    for (const CountingOmniLight* light : others)
        EXPECT_EQ(light->asked.load(), 0);
    std::vector<int> withOthers;
    for (float x = -250; x <= 250; x += 125)
        for (float z = -250; z <= 250; z += 125)
            withOthers.push_back(lumelAt(floor, -300, -300, x, z));
    EXPECT_EQ(withOthers, alone);
    EXPECT_EQ(std::count(alone.begin(), alone.end(), -1), 0);
}
