#include "Classes/3D/Resources/LightingComputation.h"

#include "Classes/3D/Resources/LightMapManager.h"
#include "Classes/3D/Resources/LightSourceNode.h"
#include "Classes/3D/Resources/MeshNodeResource.h"
#include "Classes/3D/Resources/ResourceSeams.h"
#include "Classes/3D/Scene/MaterialNode.h"
#include "Classes/3D/Scene/MemoryPool.h"
#include "Classes/3D/Scene/MeshNode.h"
#include "Classes/3D/Scene/Permission.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/3D/Scene/WorkManager.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"

#include <cmath>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <ctime>
#include <thread>
#include <memory>
#include <algorithm>

LightingConfig ConfigForMode(int mode)
{
    switch (mode) {
    case 0: return {4, 0.04f, false};
    case 1: return {4, 0.04f, true};
    case 2: return {8, 0.08f, true};
    default:
        fw::logf("%s - unhandled case : %i", "ConfigForMode", mode);
        return {4, 0.04f, true};
    }
}

Ray LightingRay(const pilVector3D<float>& origin, const pilVector3D<float>& d)
{
    Ray r;
    r.origin = origin;
    r.direction = d;
    const float lengthSquared = d.Dot(d);
    if (lengthSquared != 1.0f && lengthSquared != 0.0f)
        r.direction = d * (1.0f / std::sqrt(lengthSquared));
    const float* axis[3] = {&r.direction.x, &r.direction.y, &r.direction.z};
    float* inverse[3] = {&r.inverseDirection.x, &r.inverseDirection.y, &r.inverseDirection.z};
    for (int a = 0; a < 3; ++a) {
        *inverse[a] = *axis[a] == 0 ? std::numeric_limits<float>::infinity() : 1.0f / *axis[a];
        r.negative[a] = *inverse[a] < 0 ? 1 : 0;
        r.notNegative[a] = 1 - r.negative[a];
    }
    return r;
}

QString LightingConfig::Describe() const
{
    return fw::format("lumels per meter : %i; use intersection tests : %@", lumelsPerMeter,
                      QString(useIntersectionTests ? "YES" : "NO"));
}

LightingUpdateContext::LightingUpdateContext(const LightingConfig& config, const LightingRunInputs& in,
                                             LumelBuffer** buffers, int bufferCount, Permission* p, WorkManager* work)
    : lumelsPerMeter(config.lumelsPerMeter), lumelsPerCentimetre(config.lumelsPerCentimetre),
      useIntersectionTests(config.useIntersectionTests), backFacesBlock(config.backFacesBlock), boundedShadowLeaves(config.boundedShadowLeaves), tilesPerAtlasShard(config.tilesPerAtlasShard), permission(p), scene(in.scene), lumelBuffers(buffers),
      lumelBufferCount(bufferCount), invalidationCount(in.invalidationCount), lightingMode(in.lightingMode),
      lightMapManager(in.lightMapManager), lightSources(in.lightSources), roomConnections(in.roomConnections),
      pool(work)
{
    // In the lights' order, each light once per room it reaches (joined lists may repeat a room).
    for (const LightSourceNode* light : lightSources) {
        const int room = light->GetLightRoomId();
        const auto add = [&](int reached) {
            std::vector<const LightSourceNode*>& list = lightsReaching[reached];
            if (list.empty() || list.back() != light)
                list.push_back(light);
        };
        add(room);
        if (const std::vector<int>* joined = JoinedRooms(room))
            for (int other : *joined)
                add(other);
    }
    // Without a scene there is nothing to snapshot; a run builds it under the scene's read lock.
    if (!scene)
        BuildShadowCasters({});
    if (permission)
        permission->Retain();
}

LightingUpdateContext::~LightingUpdateContext()
{
    for (UpdateLightingWork* item : meshItems)
        delete item;
    if (shadowOctree && ownsShadowOctree) {
        GenericOctree::FreeSubtree(shadowOctree);
        delete shadowOctree;
    }
    if (permission)
        permission->Release();
}

ShadowOctreeCache::~ShadowOctreeCache() { release(); }

void ShadowOctreeCache::release()
{
    if (!octree)
        return;
    GenericOctree::FreeSubtree(octree);
    delete octree;
    octree = nullptr;
}

namespace {
bool sameEntries(const std::vector<MeshOctreeEntry>& a, const std::vector<MeshOctreeEntry>& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const MeshOctreeEntry& x, const MeshOctreeEntry& y) {
               return x.mesh == y.mesh && x.box == y.box && x.height == y.height;
           });
}
}  // namespace

MeshOctree* ShadowOctreeCache::Get(std::vector<MeshOctreeEntry> meshEntries, std::vector<MeshOctreeEntry> stencilEntries,
                                   bool boundedLeaves)
{
    if (octree && bounded == boundedLeaves && sameEntries(meshes, meshEntries) && sameEntries(stencils, stencilEntries))
        return octree;
    release();
    octree = new MeshOctree;
    octree->SetOctantPool(new MemoryPool<MeshOctree>);
    if (boundedLeaves)
        octree->SetBoundedLeaves();
    octree->FillEntries(meshEntries, stencilEntries);
    meshes = std::move(meshEntries);
    stencils = std::move(stencilEntries);
    bounded = boundedLeaves;
    ++builds;
    return octree;
}

void LightingUpdateContext::BuildShadowCasters(std::vector<const ObjectNode*> below)
{
    if (shadowCastersBuilt)
        return;
    shadowCastersBuilt = true;
    if (scene) {
        const std::vector<MeshNode*> meshNodes = scene->GetMeshNodes();
        // The octree of the registries' meshes still below the scene (found by address among the
        // nodes the lighting walk reached, as the scene's own octree does mesh by mesh).
        std::sort(below.begin(), below.end());
        auto isBelow = [&](const ObjectNode* m) { return std::binary_search(below.begin(), below.end(), m); };
        std::vector<MeshOctreeEntry> meshEntries = MeshOctree::EntriesOf(meshNodes, isBelow);
        std::vector<MeshOctreeEntry> stencilEntries = MeshOctree::EntriesOf(scene->GetStencilMeshNodes(), isBelow);
        if (lightMapManager) {
            shadowOctree = lightMapManager->GetShadowOctreeCache().Get(std::move(meshEntries), std::move(stencilEntries),
                                                                       boundedShadowLeaves);
        } else {
            shadowOctree = new MeshOctree;
            ownsShadowOctree = true;
            shadowOctree->SetOctantPool(new MemoryPool<MeshOctree>);
            if (boundedShadowLeaves)
                shadowOctree->SetBoundedLeaves();
            shadowOctree->FillEntries(meshEntries, stencilEntries);
        }
        shadowCasters.reserve(meshNodes.size());
        for (MeshNode* m : meshNodes) {
            // Only the meshes in the octree are looked up; the others may still be built by the
            // main thread.
            if (!isBelow(m))
                continue;
            ShadowCaster c;
            c.mesh = m;
            MeshNodeResourceInstanceData* data = m->GetMeshInstanceData();
            c.resource = data ? data->GetMeshResource() : nullptr;
            c.triangles = c.resource ? c.resource->GetTriangleOctree() : nullptr;
            c.inverseWorld = m->GetInverseWorldTransform();
            c.box = m->GetAABB_Recursive();
            StencilReferences* refs = m->GetStencilReferences();
            c.stencils = refs && refs->GetCount() > 0 ? refs : nullptr;
            c.pickId = m->GetPickId();
            c.flags = m->GetMeshFlags();
            MaterialNode* material = m->GetMaterialNode();
            c.seeThrough = material && material->GetForcedOpacity() && *material->GetForcedOpacity() < 0.5f;
            shadowCasters.push_back(c);
        }
    }
    // Half full at most, so that a missing mesh ends its probe at once.
    size_t tableSize = 2;
    casterShift = 63;
    while (tableSize < 2 * shadowCasters.size())
        tableSize *= 2, --casterShift;
    casterSlots.assign(tableSize, CasterSlot{});
    for (size_t k = 0; k < shadowCasters.size(); ++k) {
        const ObjectNode* mesh = shadowCasters[k].mesh;
        size_t i = casterSlot(mesh);
        // A mesh the registry lists twice keeps its first snapshot.
        while (casterSlots[i].mesh && casterSlots[i].mesh != mesh)
            i = (i + 1) & (tableSize - 1);
        if (!casterSlots[i].mesh)
            casterSlots[i] = {mesh, k};
    }
}

void LightingUpdateContext::SetMeshItems(std::vector<UpdateLightingWork*> items)
{
    meshItems = std::move(items);
    nextMeshItem.store(0);
}

void LightingUpdateContext::RunMeshItems(const Work& runner)
{
    for (;;) {
        // A stopped run drops the items left at the next boundary: the context deletes them.
        if (runner.IsCancelled() || IsRevoked())
            return;
        const size_t i = nextMeshItem.fetch_add(1, std::memory_order_relaxed);
        if (i >= meshItems.size())
            break;
        // Deleted once run, by its worker (its bands are all done by then).
        std::unique_ptr<UpdateLightingWork> item(meshItems[i]);
        meshItems[i] = nullptr;
        item->runner = &runner;
        item->Run();
        if (progressReceiver) {
            // About a thousand reports in all: a report per item of a plan of 50,000 meshes queued
            // the workers on the report's mutex and the main thread on its messages.
            const size_t total = meshItems.size(), step = std::max<size_t>(1, total / 1000);
            const size_t done = meshItemsDone.fetch_add(1, std::memory_order_relaxed) + 1;
            if (done % step == 0 || done == total) {
                std::lock_guard<std::mutex> g(progressMutex);
                if (done > meshItemsReported) {
                    meshItemsReported = done;
                    progressReceiver->lightMapCalculationsDidProceed(float(done) / float(total));
                }
            }
        }
    }
    helpOpenBands(runner);
}

void LightingUpdateContext::OpenBands(std::shared_ptr<LumelBandSource> source)
{
    std::lock_guard<std::mutex> g(bandsMutex);
    openBands.push_back(std::move(source));
    openBandCount.store(int(openBands.size()), std::memory_order_release);
}

void LightingUpdateContext::CloseBands(const LumelBandSource* source)
{
    std::lock_guard<std::mutex> g(bandsMutex);
    for (size_t i = 0; i < openBands.size(); ++i)
        if (openBands[i].get() == source) {
            openBands.erase(openBands.begin() + std::ptrdiff_t(i));
            break;
        }
    openBandCount.store(int(openBands.size()), std::memory_order_release);
}

bool LightingUpdateContext::HelpOneBand(const Work& worker, const LumelBandSource* except)
{
    if (openBandCount.load(std::memory_order_acquire) <= 1)
        return false;
    std::shared_ptr<LumelBandSource> source;
    {
        std::lock_guard<std::mutex> g(bandsMutex);
        for (const std::shared_ptr<LumelBandSource>& s : openBands)
            if (s.get() != except) {
                source = s;
                break;
            }
    }
    return source && source->HelpOnce(worker);
}

void LightingUpdateContext::helpOpenBands(const Work& runner)
{
    // Round the open meshes, so that the workers spread over them rather than queue on one.
    for (size_t turn = 0; !runner.IsCancelled() && !IsRevoked(); ++turn) {
        if (openBandCount.load(std::memory_order_acquire) == 0)
            return;
        std::shared_ptr<LumelBandSource> source;
        {
            std::lock_guard<std::mutex> g(bandsMutex);
            if (openBands.empty())
                return;
            source = openBands[turn % openBands.size()];
        }
        source->Help(runner);
        // Its owner withdraws it once its last band is taken.
        CloseBands(source.get());
    }
}

bool LightingUpdateContext::IsRevoked() const { return permission && permission->IsRevoked(); }

void LightingUpdateContext::QueueHelper(Work* helper)
{
    waitingHelpers.fetch_add(1, std::memory_order_relaxed);
    helper->SetGroup(this);
    pool->AddWork(helper);
}

namespace {
// The any-hit walk of a shadow ray over the run's snapshot of the meshes: the filters of the
// meshes' own ray test, then their triangle walk with the stencil triangles they have.
class ShadowRayVisitor : public GenericOctree::Visitor {
public:
    ShadowRayVisitor(const LightingUpdateContext& c, RayQuery& q,
                     std::vector<const LightingUpdateContext::ShadowCaster*>* walked = nullptr)
        : context(c), query(q), walkedMeshes(walked)
    {
        // The box of the segment the ray may be blocked on, a little wider than rounding can
        // move a hit: an entry box apart from it is missed or met beyond the reach.
        const float reach = q.maxDistance;
        if (q.ray && reach > 0 && std::isfinite(reach) && q.maxDistanceSquared == reach * reach) {
            const pilVector3D<float> a = q.ray->origin, b = a + q.ray->direction * reach;
            const float scale = std::max({1.0f, std::fabs(a.x), std::fabs(a.y), std::fabs(a.z), std::fabs(b.x),
                                          std::fabs(b.y), std::fabs(b.z)});
            const float margin = 1e-4f * scale + 1e-3f;
            segment.minX = std::min(a.x, b.x) - margin, segment.maxX = std::max(a.x, b.x) + margin;
            segment.minY = std::min(a.y, b.y) - margin, segment.maxY = std::max(a.y, b.y) + margin;
            segment.minZ = std::min(a.z, b.z) - margin, segment.maxZ = std::max(a.z, b.z) + margin;
            bounded = true;
            // The slab test of the entries' boxes, grown by the margin: it lets through every box
            // the exact tests below would take, and a few they refuse.
            const float o[3] = {a.x, a.y, a.z};
            const float inv[3] = {q.ray->inverseDirection.x, q.ray->inverseDirection.y, q.ray->inverseDirection.z};
            for (int k = 0; k < 3; ++k) {
                origin[k] = o[k];
                inverse[k] = inv[k];
                // Along an axis the ray does not move, the segment's box already holds the test.
                slabbed[k] = std::isfinite(inv[k]);
            }
            boxMargin = margin;
            reachWithMargin = reach + margin;
        }
    }
    bool Visit(GenericOctree& octant, const Ray& ray) override
    {
        for (const MeshOctreeEntry& e : static_cast<MeshOctree&>(octant).GetMeshes()) {
            // The entry's box first: most meshes of an octant are not on the ray, and the test needs
            // no look-up of the mesh.
            if (bounded && (e.box.minX > segment.maxX || e.box.maxX < segment.minX || e.box.minY > segment.maxY ||
                            e.box.maxY < segment.minY || e.box.minZ > segment.maxZ || e.box.maxZ < segment.minZ))
                continue;
            if (bounded) {
                if (!slabWithinReach(e.box))
                    continue;
            } else {
                pilVector3D<float> at;
                if (!IntersectRayAABB(ray, e.box, at) || (at - ray.origin).Dot(at - ray.origin) >= query.maxDistanceSquared)
                    continue;
            }
            const LightingUpdateContext::ShadowCaster* c = context.FindShadowCaster(e.mesh);
            if (!c || !(c->flags & MeshNode::CanCastShadows) || !c->resource)
                continue;
            if (!passes(*c, ray))
                continue;
            const Ray local = LightingRay(c->inverseWorld.TransformPoint(ray.origin), c->inverseWorld.TransformVector(ray.direction));
            if (c->flags & MeshNode::PickByBounds) {
                AABB own;
                c->resource->AddToAABB(own, pilTransform3D<float>::Identity());
                float t = 0;
                if (IntersectRayBox(local, own, t) && t * t < query.maxDistanceSquared)
                    return true;
                continue;
            }
            if (c->triangles && fw::Seam<IMeshRayTests>::get().TraceInverseRay(*c->triangles, local, query.meshTestMode ? 1 : 0, &query,
                                                              c->stencils, query.maxDistance))
                return true;
            if (c->triangles && walkedMeshes)
                walkedMeshes->push_back(c);
        }
        return false;
    }

private:
    // The ray within its reach meets the box grown by the margin.
    bool slabWithinReach(const AABB& box) const
    {
        const float lo[3] = {box.minX, box.minY, box.minZ}, hi[3] = {box.maxX, box.maxY, box.maxZ};
        float tNear = 0, tFar = reachWithMargin;
        for (int k = 0; k < 3; ++k) {
            if (!slabbed[k])
                continue;
            float t0 = (lo[k] - boxMargin - origin[k]) * inverse[k];
            float t1 = (hi[k] + boxMargin - origin[k]) * inverse[k];
            if (t0 > t1)
                std::swap(t0, t1);
            tNear = std::max(tNear, t0);
            tFar = std::min(tFar, t1);
        }
        return tNear <= tFar;
    }

    bool passes(const LightingUpdateContext::ShadowCaster& c, const Ray& ray) const
    {
        if (query.skipSeeThrough && c.seeThrough)
            return false;
        if (c.pickId != 0 && query.excludedPickIds)
            for (int i = 0; i < query.excludedPickIds->GetCount(); ++i)
                if ((*query.excludedPickIds)[i] == c.pickId)
                    return false;
        if ((c.flags & (MeshNode::Visible | MeshNode::CanCastShadows)) == 0 || c.box.IsEmpty())
            return false;
        float t = 0;
        return IntersectRayBox(ray, c.box, t) && t * t < query.maxDistanceSquared;
    }

    const LightingUpdateContext& context;
    RayQuery& query;
    std::vector<const LightingUpdateContext::ShadowCaster*>* walkedMeshes;
    AABB segment;
    bool bounded = false;
    float origin[3] = {}, inverse[3] = {};
    bool slabbed[3] = {};
    float boxMargin = 0, reachWithMargin = 0;
};
}  // namespace

bool LightingUpdateContext::IsOccluded(RayQuery& query, float) const
{
    MeshOctree* root = shadowOctree;
    if (!useIntersectionTests || !root || !query.ray)
        return false;
    // The run's own octree is never rebuilt while the run lasts: its rays need no lock.
    const float reach = query.maxDistance;
    const bool backFaces = backFacesBlock && reach > 0 && std::isfinite(reach);
    // The meshes whose triangles the ray was walked through, per worker thread.
    thread_local std::vector<const ShadowCaster*> walked;
    walked.clear();
    ShadowRayVisitor visitor(*this, query, backFaces ? &walked : nullptr);
    // The walk ends at the light: no mesh entered beyond it blocks the ray, and a ray across a
    // large plan would otherwise pass every octant to the plan's edge.
    const float walkReach = reach > 0 && std::isfinite(reach) && query.maxDistanceSquared == reach * reach
                                ? reach : std::numeric_limits<float>::infinity();
    if (!GenericOctree::Traverse(root, *query.ray, visitor, walkReach))
        return true;
    if (!backFaces)
        return false;
    // The triangle walk stops rays at front faces only; a face turned away from the light is met
    // from its front by the same segment run backwards, so single-sided walls and lids shadow too.
    // Only the meshes the ray went through can hold such a face.
    const Ray& forward = *query.ray;
    const Ray backward = LightingRay(forward.origin + forward.direction * reach, forward.direction * -1.0f);
    RayQuery reverse = query;
    reverse.ray = &backward;
    // Stopping short of the light: a surface the light sits on is not met at its very start.
    reverse.maxDistance = reach * 0.9999f;
    reverse.maxDistanceSquared = reverse.maxDistance * reverse.maxDistance;
    reverse.passedStencil = false;
    bool blocked = false;
    for (const ShadowCaster* c : walked) {
        const Ray local = LightingRay(c->inverseWorld.TransformPoint(backward.origin), c->inverseWorld.TransformVector(backward.direction));
        if (fw::Seam<IMeshRayTests>::get().TraceInverseRay(*c->triangles, local, reverse.meshTestMode ? 1 : 0, &reverse,
                                                          c->stencils, reverse.maxDistance)) {
            blocked = true;
            break;
        }
    }
    query.passedStencil = query.passedStencil || reverse.passedStencil;
    return blocked;
}

bool LightingUpdateContext::IsAnyPrimitiveIntersectedByRays(const RayQuery& query) const
{
    if (!useIntersectionTests || !scene)
        return false;
    return scene->IsAnyPrimitiveIntersectedByRays(query);
}

void LightingUpdateContext::BeginWriteAccess()
{
    std::lock_guard<std::mutex> g(writeAccessMutex);
    if (writeAccessCount++ == 0 && scene)
        scene->GetLock().RelockWrite();
}

void LightingUpdateContext::EndWriteAccess()
{
    bool readersWait = false;
    {
        std::lock_guard<std::mutex> g(writeAccessMutex);
        if (--writeAccessCount == 0 && scene) {
            scene->GetLock().RelockRead();
            readersWait = scene->GetLock().HasWaitingReaders();
        }
    }
    // The pause lets the readers the downgrade woke in before the next write; taken outside the
    // mutex, so that it does not hold up the other workers' writes (a sleep of 1 us lasts some
    // 50 us). With no reader waiting there is nobody to let in: a pause then only hands the core
    // to another worker queued on it.
    if (readersWait)
        std::this_thread::yield();
}

const std::vector<int>* LightingUpdateContext::JoinedRooms(int roomId) const
{
    auto it = roomConnections.find(roomId);
    return it == roomConnections.end() ? nullptr : &it->second;
}

const std::vector<const LightSourceNode*>& LightingUpdateContext::LightsReaching(int roomId) const
{
    static const std::vector<const LightSourceNode*> none;
    auto it = lightsReaching.find(roomId);
    return it == lightsReaching.end() ? none : it->second;
}

// --- work items -------------------------------------------------------------------------------

UpdateLightingWork::UpdateLightingWork(ObjectNode* n, ObjectNode* root, int room, LightingUpdateContext* c)
    : usesMinLuminance(n && n->UsesMinLuminance()), roomId(room), node(n),
      pickIds(n ? n->GetMeshPIDEntry() : nullptr), objectRoot(root), context(c)
{
}

LumelBuffer* UpdateLightingWork::GetLumelBuffer() const
{
    const int i = runner ? runner->GetWorkerIndex() : GetWorkerIndex();
    if (!context || i < 0 || i >= context->lumelBufferCount)
        return nullptr;
    return context->lumelBuffers[i];
}

int UpdateLightingWork::GetAtlasShard() const
{
    const int i = runner ? runner->GetWorkerIndex() : GetWorkerIndex();
    return context && context->atlasShards > 1 && i >= 0 ? i % context->atlasShards : -1;
}

void LightingUpdateContext::ChooseAtlasShards(double lumels)
{
    // A shard's last tile is left part full: sharded only while each worker's part of the run
    // fills several tiles (16: some 6 % more tiles at most), so a small run packs as before.
    const double tiles = lightMapManager ? lumels / (double(lightMapManager->GetTileWidth()) * lightMapManager->GetTileHeight()) : 0;
    const int most = std::min(lumelBufferCount, LightMapManager::kShards);
    const int wanted = tilesPerAtlasShard > 0 ? int(std::min<double>(most, tiles / tilesPerAtlasShard)) : most;
    atlasShards = wanted > 1 ? wanted : 0;
}

bool UpdateLightingWork::ShouldStop() const
{
    return IsCancelled() || (runner && runner->IsCancelled()) || (context && context->IsRevoked());
}

void UpdateLightingWork::Run()
{
    if (!context) {
        ObjectNode::UpdateLighting(node, this);
        return;
    }
    context->runningItems.fetch_add(1, std::memory_order_relaxed);
    const int64_t start = context->clock.Now(), cpu = LightingRunClock::ThreadCpu();
    ObjectNode::UpdateLighting(node, this);
    context->clock.Ran(start, context->clock.Now(), LightingRunClock::ThreadCpu() - cpu, waitedNs, waitedCpuNs, false);
    context->runningItems.fetch_sub(1, std::memory_order_relaxed);
}

int64_t LightingRunClock::ThreadCpu()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void LightingRunClock::Ran(int64_t start, int64_t end, int64_t cpu, int64_t wait, int64_t waitCpu, bool helper)
{
    int64_t seen = firstStart.load(std::memory_order_relaxed);
    while (start < seen && !firstStart.compare_exchange_weak(seen, start, std::memory_order_relaxed)) {
    }
    seen = lastEnd.load(std::memory_order_relaxed);
    while (end > seen && !lastEnd.compare_exchange_weak(seen, end, std::memory_order_relaxed)) {
    }
    seen = longest.load(std::memory_order_relaxed);
    while (end - start > seen && !longest.compare_exchange_weak(seen, end - start, std::memory_order_relaxed)) {
    }
    busy.fetch_add(end - start - wait, std::memory_order_relaxed);
    busyCpu.fetch_add(cpu - waitCpu, std::memory_order_relaxed);
    waited.fetch_add(wait, std::memory_order_relaxed);
    (helper ? helpers : items).fetch_add(1, std::memory_order_relaxed);
}

void LightingRunClock::RunnerStarted(int64_t at)
{
    int64_t seen = lastRunnerStart.load(std::memory_order_relaxed);
    while (at > seen && !lastRunnerStart.compare_exchange_weak(seen, at, std::memory_order_relaxed)) {
    }
    runners.fetch_add(1, std::memory_order_relaxed);
}

void LightingRunClock::Fill(LightingRunStats& s, int64_t runEnd) const
{
    constexpr double ms = 1e-6;
    const int64_t first = std::min(firstStart.load(), runEnd), last = std::max(first, lastEnd.load());
    s.wallMs = double(runEnd) * ms;
    s.parallelMs = double(last - first) * ms;
    s.serialMs = s.wallMs - s.parallelMs;
    s.leadInMs = double(first) * ms;
    s.busyMs = double(busy.load()) * ms;
    s.busyCpuMs = double(busyCpu.load()) * ms;
    s.waitMs = double(waited.load()) * ms;
    s.longestItemMs = double(longest.load()) * ms;
    s.items = items.load();
    s.helperItems = helpers.load();
    s.runners = runners.load();
    s.runnersUpMs = double(lastRunnerStart.load()) * ms;
}

// --- the run ----------------------------------------------------------------------------------

namespace {
// What lighting a mesh costs, for the order of the run's items: the lumels its regions held after
// the last run, else its box's surface at the run's density.
double lightingCost(ObjectNode* node, float lumelsPerCentimetre)
{
    auto* mesh = static_cast<MeshNode*>(node);
    MeshNodeResourceInstanceData* data = mesh->GetMeshInstanceData();
    const double lumels = data ? data->GetRegionLumels() : 0;
    if (lumels > 0)
        return lumels;
    const AABB box = mesh->GetAABB_Recursive();
    if (box.IsEmpty())
        return 0;
    const double x = box.maxX - box.minX, y = box.maxY - box.minY, z = box.maxZ - box.minZ;
    return 2 * (x * y + y * z + z * x) * double(lumelsPerCentimetre) * double(lumelsPerCentimetre);
}

// The graph down to its meshes in one walk, before any worker starts: an item per mesh with the
// room, object root and material its path gives it. A node above the meshes is current once its
// sub-nodes have their items, as when each node's item queued its sub-nodes' on the pool.
void collectMeshItems(ObjectNode* node, UpdateLightingWork& item, std::vector<std::pair<double, UpdateLightingWork*>>& out,
                      std::vector<const ObjectNode*>& reached)
{
    const unsigned int count = node->GetModificationCount();
    ObjectNode* objectRoot = node->GetType() == 4 && node->IsObjectRoot() ? node : item.objectRoot;
    for (const pilLinkedList<ObjectNode>* list : {&node->GetSubNodes(), &node->GetStencilSubNodes()}) {
        for (ObjectNode* child = list->GetFirst(); child; child = child->GetNext()) {
            if (item.ShouldStop())
                return;
            reached.push_back(child);
            int room = child->GetEffectiveRoom();
            if (room == -1)
                room = item.roomId;
            UpdateLightingWork* w = node->CreateUpdateLightingWork(&item, child, objectRoot, room, item.context);
            if (!w)
                continue;
            if (child->GetType() == MeshNode::kType) {
                out.emplace_back(lightingCost(child, item.context->lumelsPerCentimetre), w);
                continue;
            }
            collectMeshItems(child, *w, out, reached);
            delete w;
        }
    }
    if (node->GetLitModificationCount() == count)
        return;
    if (node->ComputeLighting(&item) && !item.ShouldStop())
        node->SetLitModificationCount(count);
}

// One per worker: takes the run's mesh items in turn, then the bands other meshes left open.
class LightingRunner : public Work {
public:
    explicit LightingRunner(LightingUpdateContext* c) : context(c) {}
    void Run() override
    {
        context->clock.RunnerStarted(context->clock.Now());
        context->RunMeshItems(*this);
    }

private:
    LightingUpdateContext* context;
};
}  // namespace

void LightingUpdateContext::QueueRunners(int count)
{
    for (int k = 0; k < count && pool; ++k) {
        if (queuedRunners.fetch_add(1, std::memory_order_relaxed) >= lumelBufferCount)
            return;
        auto* runner = new LightingRunner(this);
        runner->SetGroup(this);
        pool->AddWork(runner);
    }
}

bool RunLightMapComputation(SceneNode* scene, WorkManager& pool, const LightingConfig* config, LightingRunStats* stats)
{
    const LightingRunClock::Clock::time_point began = LightingRunClock::Clock::now();
    const int64_t cpuBegan = LightingRunClock::ThreadCpu();
    Permission* permission = scene->RetainNewestPermission();
    if (!permission) {
        fw::logf("%s - %@ == NULL", "UpdateLighting", QString("permission"));
        return false;
    }
    LightingRunInputs in;
    in.scene = scene;
    in.invalidationCount = scene->GetInvalidationCount();
    const int n = pool.GetWorkerCount();
    // One block for every worker's buffer: one allocation and one free per run.
    std::unique_ptr<LumelBuffer[]> bufferBlock(new LumelBuffer[size_t(n)]);
    std::vector<LumelBuffer*> buffers;
    for (int i = 0; i < n; ++i)
        buffers.push_back(&bufferBlock[size_t(i)]);
    ReadWriteLock& lock = scene->GetLock();
    lock.ReserveWriteLock();
    lock.LockRead();
    in.lightMapManager = scene->GetLightMapManager();
    in.lightSources = scene->GetLightSources();
    in.roomConnections = scene->GetRoomConnections();
    in.lightingMode = scene->GetProperty("lightingMode", 0);
    auto* context = new LightingUpdateContext(config ? *config : ConfigForMode(1), in, buffers.data(), n, permission, &pool);
    for (const LightSourceNode* light : in.lightSources)
        const_cast<LightSourceNode*>(light)->PrepareLighting(scene);

    auto* receiver = dynamic_cast<LightMapProgressReceiver*>(scene->GetOwner());
    context->progressReceiver = receiver;
    if (receiver)
        receiver->lightMapCalculationsDidStart();
    // Every mesh's item is listed at once, the dearest first, so that no worker waits for a walk
    // to reach its work and the run does not end on a big mesh started last.
    std::vector<std::pair<double, UpdateLightingWork*>> costs;
    std::vector<const ObjectNode*> reached;
    {
        UpdateLightingWork root(scene, nullptr, 0, context);
        collectMeshItems(scene, root, costs, reached);
    }
    // The shadow snapshot of the meshes the walk reached, on this thread, which holds the scene's
    // read lock; ready before any runner is queued. A run stopped meanwhile builds nothing more
    // and queues no runner.
    const bool go = !permission->IsRevoked();
    if (go)
        context->BuildShadowCasters(std::move(reached));
    std::stable_sort(costs.begin(), costs.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<UpdateLightingWork*> items;
    items.reserve(costs.size());
    double lumels = 0;
    for (const auto& [cost, item] : costs) {
        items.push_back(item);
        lumels += cost;
    }
    context->ChooseAtlasShards(lumels);
    context->SetMeshItems(std::move(items));
    // The runners are queued once the list is set, so that each is woken once (a wake-up costs
    // the waker some 15 us on a virtual machine: the first runner starts meanwhile).
    pool.SetTotal(pool.GetRunning() + pool.GetOutstanding());
    const bool queue = go && !permission->IsRevoked();
    if (queue)
        context->QueueRunners(1);
    const int64_t cpuQueued = LightingRunClock::ThreadCpu();
    if (queue)
        context->QueueRunners(n);
    // Only this run's items: a close does not wait for another scene's run on the shared pool,
    // and a stopped run's items still waiting behind that run's are dropped.
    while (!pool.WaitForGroup(context, std::chrono::milliseconds(5)))
        if (permission->IsRevoked())
            pool.CancelGroup(context);
    const int64_t cpuIdle = LightingRunClock::ThreadCpu();
    lock.UnlockRead();
    lock.ReleaseWriteLockReservation();
    bool touched = false;
    for (LumelBuffer* b : buffers)
        touched = touched || b->touched;
    bufferBlock.reset();
    if (touched)
        scene->RequestRedraw();
    const bool completed = !permission->IsRevoked();
    if (completed)
        scene->SetProcessedInvalidationCount(in.invalidationCount);
    if (receiver)
        receiver->lightMapCalculationsDidFinish();
    if (stats) {
        stats->workers = n;
        context->clock.Fill(*stats, context->clock.Now());
        // The clock started with the context; the run began before it.
        const double before = std::chrono::duration<double, std::milli>(
                                  LightingRunClock::Clock::now() - began).count() - stats->wallMs;
        stats->wallMs += before;
        stats->serialMs += before;
        stats->leadInMs += before;
        if (stats->runners > 0)
            stats->runnersUpMs += before;
        stats->serialCpuMs = double(cpuQueued - cpuBegan + LightingRunClock::ThreadCpu() - cpuIdle) * 1e-6;
    }
    permission->Release();
    delete context;
    return completed;
}
