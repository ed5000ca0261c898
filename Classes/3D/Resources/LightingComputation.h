#pragma once
// One light-map run of a scene: the quality configuration, the run's context (write access by
// upgrading the scene lock, the shadow query through the run's own mesh octree), the per-worker
// lumel buffers, the mesh items listed from one walk of the graph and run on the work manager's
// pool, and the run's figures for the benchmark.

#include "Classes/3D/Scene/Octrees/MeshOctree.h"
#include "Classes/Base/pilTransform3D.h"
#include "Classes/3D/Scene/Work.h"

#include <QtCore/QString>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

class LightMapManager;
class LightMapProgressReceiver;
class LightSourceNode;
class MaterialNode;
class MeshNode;
class MeshNodeResource;
class TriangleOctree;
class UpdateLightingWork;
class StencilTriangleSource;
class ObjectNode;
class Permission;
class SceneNode;
class WorkManager;
struct RayQuery;
template <class T>
class pilMutableArray;

struct LightingConfig {
    int32_t lumelsPerMeter = 4;
    float lumelsPerCentimetre = 0.04f;
    bool useIntersectionTests = true;
    // Faces seen from behind stop shadow rays too (off: the front faces only, as the triangle walk
    // meets them; kept for the benchmark's baseline).
    bool backFacesBlock = true;
    // The shadow snapshot's octree keeps small leaves whatever the plan's size (off: the threshold
    // doubles per level, as in the scene's own octree; the same answers, kept to compare with).
    bool boundedShadowLeaves = true;
    // The tiles a run's lumels fill per atlas shard its workers place into (one shard per worker
    // at most; a run of fewer than two shards' tiles places as one). 0: a shard per worker.
    double tilesPerAtlasShard = 16;
    QString Describe() const;
};

LightingConfig ConfigForMode(int mode);

// A ray as Ray's constructor makes it, without the azimuth (no ray test of the bake reads it;
// its arc tangent cost a tenth of a bake).
Ray LightingRay(const pilVector3D<float>& origin, const pilVector3D<float>& direction);

// The direct and soft light of the band of rows being lit, one pair per pool worker. A cache
// line of its own: each worker counts its lumels in its buffer, band after band.
struct alignas(64) LumelBuffer {
    // A band is whole rows of about 256 lumels, or one row of the widest region (512).
    static constexpr int kLumels = 512;
    LumelBuffer() = default;
    ~LumelBuffer() = default;
    LumelBuffer(const LumelBuffer&) = delete;
    LumelBuffer& operator=(const LumelBuffer&) = delete;

    uint32_t lumelCount = 0;
    bool touched = false;
    int32_t capacity = kLumels;
    float direct[3 * kLumels];  // RGB triples, not cleared: each band clears its rows
    float soft[3 * kLumels];
};

// The scene-side facts a run reads, handed in so that a run can also be made without a live
// scene (tests of single lights).
struct LightingRunInputs {
    SceneNode* scene = nullptr;
    LightMapManager* lightMapManager = nullptr;
    std::vector<const LightSourceNode*> lightSources;
    std::map<int, std::vector<int>> roomConnections;
    int lightingMode = 2;
    unsigned int invalidationCount = 0;
};

// How a run spent its time, for the benchmark: figures that do not depend much on how loaded the
// machine is. Times in milliseconds.
struct LightingRunStats {
    int workers = 0;
    double wallMs = 0;      // the whole run, as the lighting thread sees it
    double serialMs = 0;    // before the first item starts and after the last one ends
    double leadInMs = 0;    // of which before the first item starts
    double parallelMs = 0;  // from the first item's start to the last one's end
    double busyMs = 0;      // the workers' time in items, waits for other workers' bands left out
    double busyCpuMs = 0;   // of which on a core (not descheduled by the machine's other load)
    double waitMs = 0;      // workers waiting inside items: for the shadow snapshot, for bands helpers took
    double serialCpuMs = 0; // the lighting thread's CPU before the first item is queued and after the last ends
    double longestItemMs = 0;
    double runnersUpMs = 0; // from the run's start until the last runner started
    int items = 0, helperItems = 0, runners = 0;
    // The workers' share of the parallel part spent without an item or waiting.
    double IdleShare() const
    {
        const double capacity = double(workers) * parallelMs;
        return capacity > 0 ? std::max(0.0, 1.0 - busyMs / capacity) : 0.0;
    }
};

// Counts the run's items as the workers run them (relaxed atomics: read once the pool is idle).
class LightingRunClock {
public:
    using Clock = std::chrono::steady_clock;
    LightingRunClock() : epoch(Clock::now()) {}
    int64_t Now() const { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - epoch).count(); }
    // The calling thread's CPU time in nanoseconds.
    static int64_t ThreadCpu();
    // An item ran from start to end (nanoseconds since the run began) using cpu on its core, of
    // which it spent wait (waitCpu on its core) waiting for other workers.
    void Ran(int64_t start, int64_t end, int64_t cpu, int64_t wait, int64_t waitCpu, bool helper);
    void RunnerStarted(int64_t at);
    void Fill(LightingRunStats& stats, int64_t runEnd) const;

private:
    Clock::time_point epoch;
    std::atomic<int64_t> firstStart{INT64_MAX}, lastEnd{0}, busy{0}, busyCpu{0}, waited{0}, longest{0};
    std::atomic<int64_t> lastRunnerStart{0};
    std::atomic<int> items{0}, helpers{0}, runners{0};
};

// The bands of rows of a mesh being lit, open to any worker of the run: runners without a mesh
// item left take them at once, without a pool item or a wake-up.
class LumelBandSource {
public:
    virtual ~LumelBandSource() = default;
    // Lights bands on the worker that runs the given item until none is left.
    virtual void Help(const Work& worker) = 0;
    // Lights one band on that worker; false when none was left.
    virtual bool HelpOnce(const Work& worker) = 0;
};

// The shadow octree of a scene's last light-map run, kept for its next runs while the entries it
// was built from (each mesh below the scene with its box) are the same: the octree holds nothing
// else, so equal entries give the octree a new build would. One run at a time uses it (runs of a
// scene hold its write reservation), and no worker reads it between runs.
class ShadowOctreeCache {
public:
    ShadowOctreeCache() = default;
    ~ShadowOctreeCache();
    ShadowOctreeCache(const ShadowOctreeCache&) = delete;
    ShadowOctreeCache& operator=(const ShadowOctreeCache&) = delete;

    // The octree of these entries: the kept one when they are those it was built from, else a
    // new one (which the cache then keeps). Valid until the next call or the cache's end.
    MeshOctree* Get(std::vector<MeshOctreeEntry> meshEntries, std::vector<MeshOctreeEntry> stencilEntries,
                    bool boundedLeaves);
    // How many octrees the cache has built.
    int GetBuildCount() const { return builds; }

private:
    void release();
    MeshOctree* octree = nullptr;
    std::vector<MeshOctreeEntry> meshes, stencils;
    bool bounded = false;
    int builds = 0;
};

class LightingUpdateContext {
public:
    LightingUpdateContext(const LightingConfig& config, const LightingRunInputs& inputs, LumelBuffer** lumelBuffers,
                          int lumelBufferCount, Permission* permission, WorkManager* pool);
    ~LightingUpdateContext();
    LightingUpdateContext(const LightingUpdateContext&) = delete;
    LightingUpdateContext& operator=(const LightingUpdateContext&) = delete;

    // True when the query's ray is blocked (never with intersection tests off).
    bool IsOccluded(RayQuery& query, float limit) const;
    bool IsAnyPrimitiveIntersectedByRays(const RayQuery& query) const;
    void BeginWriteAccess();
    void EndWriteAccess();
    bool IsRevoked() const;

    // The joined rooms of a light's room, or null when it has none.
    const std::vector<int>* JoinedRooms(int roomId) const;
    // The lights that can act on a surface of the room (its own and those of rooms joined to it),
    // in the order of lightSources: a surface then asks its room's lights, not every light of the
    // plan (a plan with a bulb per room has as many lights as rooms).
    const std::vector<const LightSourceNode*>& LightsReaching(int roomId) const;

    int32_t lumelsPerMeter;
    float lumelsPerCentimetre;
    bool useIntersectionTests;
    bool backFacesBlock = true;
    bool boundedShadowLeaves = true;
    double tilesPerAtlasShard;  // the configuration's
    Permission* permission;
    SceneNode* scene;
    LumelBuffer** lumelBuffers;
    int lumelBufferCount;
    unsigned int invalidationCount;
    int lightingMode;
    LightMapManager* lightMapManager;
    std::vector<const LightSourceNode*> lightSources;
    std::map<int, std::vector<int>> roomConnections;
    std::unordered_map<int, std::vector<const LightSourceNode*>> lightsReaching;
    WorkManager* pool;
    mutable LightingRunClock clock;
    // How many atlas shards the run's workers place into (LightMapManager::AllocateRegion): one
    // per worker when the run's lumels fill many tiles, so that the workers do not queue on one
    // atlas; 0 for a run of a few tiles, whose regions go to the first tile that takes them.
    int atlasShards = 0;
    // Set once the run's mesh costs (its lumels) are known, before any runner is queued.
    void ChooseAtlasShards(double lumels);

    // What a shadow ray needs of one mesh, taken when the run starts: the workers then read no
    // node state (transforms, boxes, materials) that would make them queue for its locks.
    struct ShadowCaster {
        MeshNode* mesh = nullptr;
        TriangleOctree* triangles = nullptr;
        MeshNodeResource* resource = nullptr;
        pilTransform3D<float> inverseWorld;
        AABB box;
        StencilTriangleSource* stencils = nullptr;  // null when the mesh has no stencil triangles
        int pickId = 0;
        uint32_t flags = 0;
        bool seeThrough = false;
    };
    // Looked up for every mesh a shadow ray's octants hold: an open-addressed table by address.
    const ShadowCaster* FindShadowCaster(const ObjectNode* mesh) const
    {
        for (size_t i = casterSlot(mesh);; i = (i + 1) & (casterSlots.size() - 1)) {
            const CasterSlot& slot = casterSlots[i];
            if (slot.mesh == mesh)
                return &shadowCasters[size_t(slot.index)];
            if (!slot.mesh)
                return nullptr;
        }
    }

    // The snapshot of the scene's meshes for shadow rays and their octree, built once, before any
    // runner is queued, by the lighting thread under the scene's read lock: the registries' meshes
    // among the nodes below the scene that the lighting walk reached. The octree comes from the
    // scene's light-map manager's cache when its meshes and their boxes are unchanged.
    void BuildShadowCasters(std::vector<const ObjectNode*> below);

    // The run's list of mesh items, taken in order by the runner items (one per worker) through
    // an index of their own instead of one pool item per mesh; the context owns the items. Set
    // before the first runner is queued.
    void SetMeshItems(std::vector<UpdateLightingWork*> items);
    size_t GetMeshItemCount() const { return meshItems.size(); }
    // Queues up to count more runners, never more than one per worker in all (the lighting thread).
    void QueueRunners(int count);
    // Runs mesh items until none is left or the runner is cancelled.
    void RunMeshItems(const Work& runner);
    // Told after each mesh item while there are up to a thousand, else after every thousandth of
    // them and after the last; the calls are serialised and their fractions rise.
    LightMapProgressReceiver* progressReceiver = nullptr;

    // The run's own counts of waiting and running items tell a mesh's worker whether other
    // workers are idle without taking the pool's mutex per band.
    void QueueHelper(Work* helper);
    // The meshes whose bands are open, published by their workers and withdrawn once every band
    // is taken.
    void OpenBands(std::shared_ptr<LumelBandSource> source);
    void CloseBands(const LumelBandSource* source);
    // One band of another open mesh than the given one, lit on the worker; false when none is open.
    bool HelpOneBand(const Work& worker, const LumelBandSource* except);
    std::atomic<int> waitingHelpers{0};
    std::atomic<int> runningItems{0};
    // Workers without an item while nothing waits: a big mesh's rows can be shared.
    bool HasIdleWorkers() const
    {
        return nextMeshItem.load(std::memory_order_relaxed) >= meshItems.size() &&
               waitingHelpers.load(std::memory_order_relaxed) <= 0 &&
               runningItems.load(std::memory_order_relaxed) < lumelBufferCount;
    }

private:
    size_t casterSlot(const ObjectNode* mesh) const
    {
        return size_t((uint64_t(reinterpret_cast<uintptr_t>(mesh)) * 0x9E3779B97F4A7C15ull) >> casterShift);
    }

    std::mutex writeAccessMutex;
    int writeAccessCount = 0;
    MeshOctree* shadowOctree = nullptr;  // never rebuilt while the run lasts
    bool ownsShadowOctree = false;       // else the scene's cache keeps it
    std::vector<ShadowCaster> shadowCasters;
    struct CasterSlot {
        const ObjectNode* mesh = nullptr;  // null: free
        size_t index = 0;                  // into shadowCasters
    };
    std::vector<CasterSlot> casterSlots;  // a power of two long
    int casterShift = 64;
    bool shadowCastersBuilt = false;
    std::vector<UpdateLightingWork*> meshItems;  // set once, before any runner is queued
    std::atomic<size_t> nextMeshItem{0};
    std::atomic<int> queuedRunners{0};
    std::mutex progressMutex;
    std::atomic<size_t> meshItemsDone{0};
    size_t meshItemsReported = 0;  // under progressMutex
    // Takes open bands until none is left; after the mesh items, so that no worker sleeps while
    // another mesh's rows wait.
    void helpOpenBands(const Work& runner);
    std::mutex bandsMutex;
    std::vector<std::shared_ptr<LumelBandSource>> openBands;  // under bandsMutex
    std::atomic<int> openBandCount{0};
};

class UpdateLightingWork : public Work {
public:
    static constexpr int kKind = 1;
    UpdateLightingWork(ObjectNode* node, ObjectNode* objectRoot, int roomId, LightingUpdateContext* context);
    ~UpdateLightingWork() override = default;

    int GetKind() const override { return kKind; }
    ObjectNode* GetTargetNode() const { return node; }
    void Run() override;
    // The buffer of the worker running this item.
    LumelBuffer* GetLumelBuffer() const;
    // The atlas shard this item's regions go to (-1: none).
    int GetAtlasShard() const;
    // Cancelled or the run's permission revoked.
    bool ShouldStop() const;

    bool usesMinLuminance;
    int32_t roomId;
    ObjectNode* node;
    std::shared_ptr<const pilMutableArray<int>> pickIds;
    ObjectNode* objectRoot;
    LightingUpdateContext* context;
    MaterialNode* materialNode = nullptr;
    int64_t waitedNs = 0, waitedCpuNs = 0;  // waiting for bands other workers took
    // The runner item whose worker runs this mesh item (not queued on the pool itself).
    const Work* runner = nullptr;
};

// Told on the lighting thread and the pool's workers; receivers guard what they touch.
class LightMapProgressReceiver {
public:
    virtual ~LightMapProgressReceiver() = default;
    virtual void lightMapCalculationsDidStart() = 0;
    virtual void lightMapCalculationsDidProceed(float fraction) = 0;
    virtual void lightMapCalculationsDidFinish() = 0;
};

// The run of SceneNode::UpdateLighting on the given pool; answers whether it completed
// (the permission was not revoked).
bool RunLightMapComputation(SceneNode* scene, WorkManager& pool, const LightingConfig* config = nullptr,
                            LightingRunStats* stats = nullptr);
