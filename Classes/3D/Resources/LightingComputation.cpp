#include "Classes/3D/Resources/LightingComputation.h"

#include "Classes/3D/Resources/LightSourceNode.h"
#include "Classes/3D/Resources/MeshNodeResource.h"
#include "Classes/3D/Resources/ResourceSeams.h"
#include "Classes/3D/Scene/MaterialNode.h"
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
#include <thread>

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

QString LightingConfig::Describe() const
{
    return fw::format("lumels per meter : %i; use intersection tests : %@", lumelsPerMeter,
                      QString(useIntersectionTests ? "YES" : "NO"));
}

LumelBuffer::LumelBuffer(int n) : capacity(n * n) {}

void LumelBuffer::Ensure()
{
    // Not cleared here: the mesh lighting clears each region's rectangle before lighting it.
    if (!direct)
        direct = static_cast<float*>(std::malloc(size_t(capacity) * 3 * sizeof(float)));
    if (!soft)
        soft = static_cast<float*>(std::malloc(size_t(capacity) * 3 * sizeof(float)));
}

LumelBuffer::~LumelBuffer()
{
    std::free(direct);
    std::free(soft);
}

namespace {
// The run's octree is built from the scene's mesh registries only: every entry is a mesh.
bool lightingMeshCastsShadows(ObjectNode* node)
{
    return node && (static_cast<MeshNode*>(node)->GetMeshFlags() & MeshNode::CanCastShadows) != 0;
}
}  // namespace

LightingUpdateContext::LightingUpdateContext(const LightingConfig& config, const LightingRunInputs& in,
                                             LumelBuffer** buffers, int bufferCount, Permission* p, WorkManager* work)
    : lumelsPerMeter(config.lumelsPerMeter), lumelsPerCentimetre(config.lumelsPerCentimetre),
      useIntersectionTests(config.useIntersectionTests), backFacesBlock(config.backFacesBlock), permission(p), scene(in.scene), lumelBuffers(buffers),
      lumelBufferCount(bufferCount), invalidationCount(in.invalidationCount), lightingMode(in.lightingMode),
      lightMapManager(in.lightMapManager), lightSources(in.lightSources), roomConnections(in.roomConnections),
      pool(work)
{
    if (scene) {
        meshOctree.SetScene(scene);
        meshOctree.SetShadowCasterTest(lightingMeshCastsShadows);
        pilMutableArray<ObjectNode*> meshes, stencilMeshes;
        for (MeshNode* m : scene->GetMeshNodes())
            meshes.Add(m);
        for (MeshNode* m : scene->GetStencilMeshNodes())
            stencilMeshes.Add(m);
        meshOctree.Build(meshes, stencilMeshes);
        for (MeshNode* m : scene->GetMeshNodes()) {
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
            shadowCasters.emplace(m, c);
        }
    }
    if (permission)
        permission->Retain();
}

LightingUpdateContext::~LightingUpdateContext()
{
    if (permission)
        permission->Release();
}

bool LightingUpdateContext::IsRevoked() const { return permission && permission->IsRevoked(); }

const LightingUpdateContext::ShadowCaster* LightingUpdateContext::FindShadowCaster(ObjectNode* mesh) const
{
    auto it = shadowCasters.find(mesh);
    return it == shadowCasters.end() ? nullptr : &it->second;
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
    }
    bool Visit(GenericOctree& octant, const Ray& ray) override
    {
        for (const MeshOctreeEntry& e : static_cast<MeshOctree&>(octant).GetMeshes()) {
            const LightingUpdateContext::ShadowCaster* c = context.FindShadowCaster(e.mesh);
            if (!c || !(c->flags & MeshNode::CanCastShadows) || !c->resource)
                continue;
            pilVector3D<float> at;
            if (!IntersectRayAABB(ray, e.box, at) || (at - ray.origin).Dot(at - ray.origin) >= query.maxDistanceSquared)
                continue;
            if (!passes(*c, ray))
                continue;
            const Ray local(c->inverseWorld.TransformPoint(ray.origin), c->inverseWorld.TransformVector(ray.direction));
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
};
}  // namespace

bool LightingUpdateContext::IsOccluded(RayQuery& query, float) const
{
    MeshOctree* root = meshOctree.GetOctree();
    if (!useIntersectionTests || !root || !query.ray)
        return false;
    // The run's own octree is never rebuilt while the run lasts: its rays need no lock.
    const float reach = query.maxDistance;
    const bool backFaces = backFacesBlock && reach > 0 && std::isfinite(reach);
    // The meshes whose triangles the ray was walked through, per worker thread.
    thread_local std::vector<const ShadowCaster*> walked;
    walked.clear();
    ShadowRayVisitor visitor(*this, query, backFaces ? &walked : nullptr);
    if (!GenericOctree::Traverse(root, *query.ray, visitor))
        return true;
    if (!backFaces)
        return false;
    // The triangle walk stops rays at front faces only; a face turned away from the light is met
    // from its front by the same segment run backwards, so single-sided walls and lids shadow too.
    // Only the meshes the ray went through can hold such a face.
    const Ray& forward = *query.ray;
    const Ray backward(forward.origin + forward.direction * reach, forward.direction * -1.0f);
    RayQuery reverse = query;
    reverse.ray = &backward;
    // Stopping short of the light: a surface the light sits on is not met at its very start.
    reverse.maxDistance = reach * 0.9999f;
    reverse.maxDistanceSquared = reverse.maxDistance * reverse.maxDistance;
    reverse.passedStencil = false;
    bool blocked = false;
    for (const ShadowCaster* c : walked) {
        const Ray local(c->inverseWorld.TransformPoint(backward.origin), c->inverseWorld.TransformVector(backward.direction));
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
    bool downgraded = false;
    {
        std::lock_guard<std::mutex> g(writeAccessMutex);
        if (--writeAccessCount == 0 && scene) {
            scene->GetLock().RelockRead();
            downgraded = true;
        }
    }
    // The pause lets waiting readers in; taken outside the mutex, so that it does not hold up
    // the other workers' writes (a sleep of 1 us lasts some 50 us).
    if (downgraded)
        std::this_thread::yield();
}

const std::vector<int>* LightingUpdateContext::JoinedRooms(int roomId) const
{
    auto it = roomConnections.find(roomId);
    return it == roomConnections.end() ? nullptr : &it->second;
}

// --- work items -------------------------------------------------------------------------------

UpdateLightingWork::UpdateLightingWork(ObjectNode* n, ObjectNode* root, int room, LightingUpdateContext* c)
    : usesMinLuminance(n && n->UsesMinLuminance()), roomId(room), node(n),
      pickIds(n ? static_cast<pilMutableArray<int>*>(n->GetMeshPIDEntry()) : nullptr), objectRoot(root), context(c)
{
}

LumelBuffer* UpdateLightingWork::GetLumelBuffer() const
{
    const int i = GetWorkerIndex();
    if (!context || i < 0 || i >= context->lumelBufferCount)
        return nullptr;
    LumelBuffer* b = context->lumelBuffers[i];
    b->Ensure();
    return b->direct && b->soft ? b : nullptr;
}

bool UpdateLightingWork::ShouldStop() const { return IsCancelled() || (context && context->IsRevoked()); }

void UpdateLightingWork::Run() { ObjectNode::UpdateLighting(node, this); }

// --- the run ----------------------------------------------------------------------------------

namespace {
class LightingProgressForwarder {
public:
    explicit LightingProgressForwarder(LightMapProgressReceiver* r) : receiver(r) {}
    void OnProgress(unsigned int outstanding, unsigned int, unsigned int total)
    {
        if (total == 0 || !receiver)
            return;
        float f = float(total - std::min(outstanding, total)) / float(total);
        receiver->lightMapCalculationsDidProceed(f < 0 ? 0 : f);
    }

private:
    LightMapProgressReceiver* receiver;
};
}  // namespace

bool RunLightMapComputation(SceneNode* scene, WorkManager& pool, const LightingConfig* config)
{
    Permission* permission = scene->RetainNewestPermission();
    if (!permission) {
        fw::logf("%s - %@ == NULL", "UpdateLighting", QString("permission"));
        return false;
    }
    LightingRunInputs in;
    in.scene = scene;
    in.invalidationCount = scene->GetInvalidationCount();
    const int n = pool.GetWorkerCount();
    std::vector<LumelBuffer*> buffers;
    for (int i = 0; i < n; ++i)
        buffers.push_back(new LumelBuffer(512));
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
    LightingProgressForwarder forwarder(receiver);
    const auto delegate = WorkManager::ProgressDelegate::Bind(&forwarder, &LightingProgressForwarder::OnProgress);
    {
        std::lock_guard<std::mutex> g(pool.GetProgressMutex());
        pool.GetProgressEvent().AddDelegate(delegate);
    }
    pool.AddWork(new UpdateLightingWork(scene, nullptr, 0, context));
    pool.SetTotal(pool.GetRunning() + pool.GetOutstanding());
    if (receiver)
        receiver->lightMapCalculationsDidStart();
    pool.WaitUntilIdle();
    {
        std::lock_guard<std::mutex> g(pool.GetProgressMutex());
        pool.GetProgressEvent().RemoveDelegate(delegate);
    }
    lock.UnlockRead();
    lock.ReleaseWriteLockReservation();
    bool touched = false;
    for (LumelBuffer* b : buffers) {
        touched = touched || b->touched;
        delete b;
    }
    if (touched)
        scene->RequestRedraw();
    const bool completed = !permission->IsRevoked();
    if (completed)
        scene->SetProcessedInvalidationCount(in.invalidationCount);
    if (receiver)
        receiver->lightMapCalculationsDidFinish();
    permission->Release();
    delete context;
    return completed;
}
