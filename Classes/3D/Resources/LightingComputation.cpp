#include "Classes/3D/Resources/LightingComputation.h"

#include "Classes/3D/Resources/LightSourceNode.h"
#include "Classes/3D/Scene/MeshNode.h"
#include "Classes/3D/Scene/Permission.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/3D/Scene/WorkManager.h"
#include "Platform/Core/Log.h"

#include <chrono>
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

LumelBuffer::LumelBuffer(int n) : capacity(n * n)
{
    direct = new float[size_t(capacity) * 3]();
    soft = new float[size_t(capacity) * 3]();
}

LumelBuffer::~LumelBuffer()
{
    delete[] direct;
    delete[] soft;
}

namespace {
bool lightingMeshCastsShadows(ObjectNode* node)
{
    auto* mesh = dynamic_cast<MeshNode*>(node);
    return mesh && (mesh->GetMeshFlags() & MeshNode::CanCastShadows) != 0;
}
}  // namespace

LightingUpdateContext::LightingUpdateContext(const LightingConfig& config, const LightingRunInputs& in,
                                             LumelBuffer** buffers, int bufferCount, Permission* p, WorkManager* work)
    : lumelsPerMeter(config.lumelsPerMeter), lumelsPerCentimetre(config.lumelsPerCentimetre),
      useIntersectionTests(config.useIntersectionTests), permission(p), scene(in.scene), lumelBuffers(buffers),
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

bool LightingUpdateContext::IsOccluded(RayQuery& query, float) const
{
    if (!useIntersectionTests || !meshOctree.IsBuilt())
        return false;
    return const_cast<MeshOctreeContainer&>(meshOctree).CastRay(query) != nullptr;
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
    std::lock_guard<std::mutex> g(writeAccessMutex);
    if (--writeAccessCount == 0 && scene) {
        scene->GetLock().RelockRead();
        std::this_thread::sleep_for(std::chrono::microseconds(1));
    }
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
    return context && i >= 0 && i < context->lumelBufferCount ? context->lumelBuffers[i] : nullptr;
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

bool RunLightMapComputation(SceneNode* scene, WorkManager& pool)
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
    auto* context = new LightingUpdateContext(ConfigForMode(1), in, buffers.data(), n, permission, &pool);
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
