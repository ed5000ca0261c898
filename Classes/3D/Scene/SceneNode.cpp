/*
 * Builds and tears down the scene root and keeps the state that its worker threads share with
 * callers: message queues, scene properties, the record of member nodes, the hover pointers and
 * the redraw request. The constructor prepares what the loops read, starts the threads and then
 * adds the first camera. The destructor goes the other way: it stops the threads, works off the
 * queued modifications itself and only then deletes the nodes and the light map manager. Shared
 * state is either atomic or guarded by a mutex of its own. A redraw request is just a flag, which
 * a worker loop later forwards to the delegate on the main thread.
 */
#include "Classes/3D/Scene/SceneNode.h"

#include "Classes/3D/Resources/LightMapManager.h"

#include "Classes/3D/Scene/CameraNode.h"
#include "Classes/3D/Scene/EnvironmentNode.h"

#include "Classes/3D/Scene/AbsentService.h"
#include "Classes/3D/Scene/InvokeFunctionCmdList.h"
#include "Classes/3D/Scene/MeshNode.h"
#include "Classes/3D/Scene/Permission.h"
#include "Classes/3D/Scene/SceneModificationMessage.h"
#include "Classes/3D/Scene/SceneModificationMessage_InsertSubNode.h"
#include "Classes/3D/Scene/SetPropertyCmdList.h"
#include "Classes/3D/Scene/ThreadPriority.h"
#include "Classes/3D/Scene/ViewModificationMessage.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"

#include <algorithm>
#include <mutex>

MemoryPool<SceneNode>& SceneNode::Pool()
{
    // The pool is allocated once and never freed, so it outlives static objects whose destructors
    // might still delete a scene.
    static MemoryPool<SceneNode>* pool = new MemoryPool<SceneNode>;
    return *pool;
}

SceneNode* SceneNode::CreateInstance(fw::Object* owner, bool importScene, fw::Object* redrawDelegate)
{
    // A null owner is logged but not refused; the constructor copes with it when it asks for the
    // class name.
    if (!owner)
        fw::logf("%s - %@ == NULL", "CreateInstance", QString("fpScene"));
    void* slot = Pool().Alloc();
    if (!slot)
        return nullptr;
    auto* scene = new (slot) SceneNode(owner, importScene);
    // The threads already run by now. Until the delegate is set, forwardRedrawRequest returns
    // early and leaves the request flag standing, so no request is lost.
    scene->SetRedrawDelegate(redrawDelegate);
    // The first idle moment of the worker asks for a redraw, now that it knows whom to ask.
    scene->modificationQueue.condition.notify_all();
    return scene;
}

namespace {
// The octrees' any-hit walks skip meshes whose flags say they cast no shadow.
bool sceneMeshCastsShadows(ObjectNode* node)
{
    auto* mesh = dynamic_cast<MeshNode*>(node);
    // Any node that is not a MeshNode counts as casting no shadow.
    return mesh && (mesh->GetMeshFlags() & MeshNode::CanCastShadows) != 0;
}
}  // namespace

SceneNode::SceneNode(fw::Object* ownerObject, bool import) : owner(ownerObject), ownerWeak(ownerObject), importScene(import)
{
    // Before the threads start: they read the containers' settings without a lock.
    for (MeshOctreeContainer& octree : meshOctrees) {
        octree.SetScene(this);
        octree.SetShadowCasterTest(sceneMeshCastsShadows);
    }
    setSceneNode(this);
    lightMapManager = new LightMapManager;
    environmentNode = EnvironmentNode::Create(this);
    skyboxes[0].InitDay();
    skyboxes[1].InitNight();
    // The loops may run at once, so the octrees, light map manager, environment node and skyboxes
    // must all be set up before this call.
    startThreads();
    BeginGroupMessages();
    const QString ownerClass = owner ? owner->className() : QString();
    // The camera's range depends on the owner's class name. A null owner matches neither name and
    // gets the wider range, 0.1 to 100000 instead of 1 to 10000.
    const bool buildingLike = ownerClass == "BuildingScene" || ownerClass == "InspectorScene";
    InsertSubNode(this, CameraNode::CreateInstance(buildingLike ? new FOVConfig_3D(-1, 1, 10000)
                                                                : new FOVConfig_3D(-1, 0.1f, 100000),
                                                   import));
    SetProperty(QString("roomId"), 0);
    EndGroupMessages();
}

void SceneNode::startThreads()
{
    modificationQueue.Start(MessageQueueWorkerThreadStartDelegate::Bind(this, &SceneNode::ModificationQueueLoop),
                            "SceneNode modification");
    propertyQueue.Start(MessageQueueWorkerThreadStartDelegate::Bind(this, &SceneNode::PropertyQueueLoop),
                        "SceneNode property");
    {
        std::lock_guard<std::mutex> g(viewMutex);
        // Set before the thread is created: ViewThreadLoop returns as soon as it finds the flag
        // false, so a thread started earlier could end at once. The lighting flag below follows
        // the same rule.
        viewThreadRunning = true;
    }
    viewThread = std::thread([this] { ViewThreadLoop(); });
    SetMiddleThreadPriority(viewThread, "SceneNode view");
    {
        std::lock_guard<std::mutex> g(lightingMutex);
        lightingThreadRunning = true;
    }
    lightingThread = std::thread([this] { LightingThreadLoop(); });
    SetMiddleThreadPriority(lightingThread, "SceneNode lighting");
}

void SceneNode::Delete() { DeleteInto(this, Pool()); }

int SceneNode::GetType() const { return 8; }
QString SceneNode::GetTypeName() const { return "SceneNode"; }

// The scene root can't answer ray queries without being told which octree to use. This overload
// and the two after it log the call and answer as if nothing was hit.
ObjectNode* SceneNode::GetAnyRayIntersectedObjectNode(const RayQuery&)
{
    fw::logf("%s - call forbidden! '%@'", "GetAnyRayIntersectedObjectNode", QString("mesh octree parameter required"));
    return nullptr;
}
ObjectNode* SceneNode::GetFirstRayIntersectedObjectNode(const RayQuery&, RayHitRecord&)
{
    fw::logf("%s - call forbidden! '%@'", "GetFirstRayIntersectedObjectNode", QString("mesh octree parameter required"));
    return nullptr;
}
bool SceneNode::IsAnyPrimitiveIntersectedByRays(const RayQuery&)
{
    fw::logf("%s - call forbidden! '%@'", "IsAnyPrimitiveIntersectedByRays", QString("mesh octree parameter required"));
    return false;
}

bool SceneNode::SetProperty(const QString& name, int value)
{
    if (name == "lightingMode") {
        bool stale = false;
        {
            std::lock_guard<std::mutex> g(lightingMutex);
            // Entering mode 2 after a light has moved unbaked makes the stored lighting stale. For
            // example, going from mode 1 to 2 with lightMovedUnbaked set gives stale = true and
            // clears the flag, so the same move is not counted again.
            stale = value == 2 && lightingModeValue != 2 && lightMovedUnbaked;
            if (value == 2)
                lightMovedUnbaked = false;
            lightingModeValue = value;
        }
        // Called with the mutex released, because lightingMutex is not recursive and locking it
        // again on this thread would deadlock.
        if (stale)
            InvalidateAllLighting();
        // LightingThreadLoop computes only in mode 2 and otherwise sleeps on this condition, so it
        // has to be woken to notice the new mode.
        lightingCondition.notify_all();
        RequestRedraw();
        return true;
    }
    return ObjectNode::SetProperty(name, value);
}

bool SceneNode::SetProperty(const QString& name, bool value)
{
    if (name == "groundPlaneEnabled") {
        // Stored without a redraw request; the value takes effect with the next frame that is
        // drawn.
        groundPlaneEnabled.store(value);
        return false;
    }
    return ObjectNode::SetProperty(name, value);
}

bool SceneNode::SetProperty(const QString& name, float value)
{
    if (name == "globalLightIntensity") {
        globalLightIntensity.store(value);
        RequestRedraw();
        return true;
    }
    return ObjectNode::SetProperty(name, value);
}

bool SceneNode::SetProperty(const QString& name, const pilVector3D<float>& value)
{
    // The direction is kept by the environment node, not by the scene.
    if (name == "globalLightDirection")
        return environmentNode ? environmentNode->SetProperty(name, value) : true;
    return ObjectNode::SetProperty(name, value);
}

bool SceneNode::GetProperty(const QString& name, bool defaultValue) const
{
    if (name == "groundPlaneEnabled")
        return groundPlaneEnabled.load();
    return ObjectNode::GetProperty(name, defaultValue);
}

int SceneNode::GetProperty(const QString& name, int defaultValue) const
{
    if (name == "lightingMode") {
        // The getter is const but must lock the same mutex as the setter, hence the cast.
        std::lock_guard<std::mutex> g(const_cast<std::mutex&>(lightingMutex));
        return lightingModeValue;
    }
    return ObjectNode::GetProperty(name, defaultValue);
}

void SceneNode::SetRedrawDelegate(fw::Object* delegate)
{
    std::lock_guard<std::mutex> g(redrawMutex);
    // A delegate that doesn't implement ISceneRedrawDelegate is treated like null. The raw
    // listener and the weak reference change together under the mutex, so a reader never pairs one
    // delegate's listener with another's reference.
    redrawListener = dynamic_cast<ISceneRedrawDelegate*>(delegate);
    redrawDelegate = redrawListener ? delegate : nullptr;
    redrawDelegateWeak = fw::WeakRef<fw::Object>(redrawDelegate);
}

// Teardown.
void SceneNode::stopViewThread()
{
    {
        // The flag changes under the mutex the loop waits with. Otherwise the change and its
        // notify could fall between the loop's check and its wait, and the join below would never
        // return.
        std::lock_guard<std::mutex> g(viewMutex);
        viewThreadRunning = false;
    }
    viewCondition.notify_all();
    // A thread that was already joined is not joinable, so stopping twice does no harm.
    if (viewThread.joinable())
        viewThread.join();
}

void SceneNode::stopLightingThread()
{
    {
        std::lock_guard<std::mutex> g(lightingMutex);
        lightingThreadRunning = false;
    }
    lightingCondition.notify_all();
    if (lightingThread.joinable())
        lightingThread.join();
}

// Permissions are revoked before each stop, not just once, so that one granted while an earlier
// worker was ending doesn't start a new lighting computation that the next join has to wait for.
void SceneNode::StopThreads()
{
    RevokePermissions();
    propertyQueue.Stop();
    RevokePermissions();
    modificationQueue.Stop();
    RevokePermissions();
    stopViewThread();
    RevokePermissions();
    stopLightingThread();
    threadsStopped = true;
}

namespace {
void sceneUnindexDelete(std::unordered_multimap<const ObjectNode*, SceneModificationMessage*>& index,
                        SceneModificationMessage* m)
{
    // Several queued deletes can name the same target, so the key alone is not enough. With two
    // messages for one node, only the entry of m goes and the other stays indexed.
    auto [it, end] = index.equal_range(m->GetTargetNode());
    for (; it != end; ++it)
        if (it->second == m) {
            index.erase(it);
            return;
        }
}
}  // namespace

// The caller must hold modificationQueue.mutex. Comparing with the front is enough as long as
// queuedDeletes keeps the order of the queue; a message that is no queued delete simply doesn't
// match.
void SceneNode::takeQueuedDelete(SceneModificationMessage* m)
{
    if (!queuedDeletes.empty() && queuedDeletes.front() == m) {
        queuedDeletes.pop_front();
        // A null target means ForgetQueuedDeletesOf has already taken the message out of the
        // index.
        if (m->GetTargetNode())
            sceneUnindexDelete(queuedDeleteTargets, m);
    }
}

namespace {
void sceneCollectSubtree(const ObjectNode* node, std::vector<const ObjectNode*>& into)
{
    // The node itself comes first, then everything below it through both the ordinary and the
    // stencil child lists.
    into.push_back(node);
    for (const pilLinkedList<ObjectNode>* list : {&node->GetSubNodes(), &node->GetStencilSubNodes()})
        for (const ObjectNode* n = list->GetFirst(); n; n = n->GetNext())
            sceneCollectSubtree(n, into);
}
}  // namespace

void SceneNode::ForgetQueuedDeletesOf(ObjectNode* node)
{
    if (!node)
        return;
    std::lock_guard<std::mutex> g(modificationQueue.mutex);
    if (queuedDeleteTargets.empty())
        return;
    // Compared by address only: a queued target may already be gone.
    std::vector<const ObjectNode*> subtree;
    sceneCollectSubtree(node, subtree);
    for (const ObjectNode* n : subtree) {
        // The messages stay in the queue but lose their target, and their index entries go at the
        // same time. erase returns the next entry, so the loop goes on without using an invalid
        // iterator.
        auto [it, end] = queuedDeleteTargets.equal_range(n);
        for (; it != end; it = queuedDeleteTargets.erase(it))
            it->second->ForgetTarget();
    }
}

// Reaches only insertions still in the queue; one the worker has already taken is no longer in
// this list.
void SceneNode::ForgetPendingInsertionOf(ObjectNode* node)
{
    std::lock_guard<std::mutex> g(modificationQueue.mutex);
    for (SceneMessage* m = modificationQueue.messages.GetFirst(); m; m = m->GetNext())
        if (auto* insert = dynamic_cast<SceneModificationMessage_InsertSubNode*>(m))
            insert->ForgetNode(node);
}

// While the hold lasts, ModificationQueueLoop waits as if the queue were empty.
void SceneNode::HoldModificationQueue() { modificationQueue.Hold(); }
void SceneNode::ReleaseModificationQueue() { modificationQueue.ReleaseHold(); }

// Works off what the stopped worker left behind, on the destroying thread. The queue's mutex is
// released before a message is applied, so applying it may use the queue again.
void SceneNode::drainModificationQueue()
{
    for (;;) {
        SceneMessage* m;
        {
            std::lock_guard<std::mutex> g(modificationQueue.mutex);
            m = modificationQueue.messages.GetFirst();
            if (!m)
                return;
            modificationQueue.messages.Remove(m);
            takeQueuedDelete(static_cast<SceneModificationMessage*>(m));
        }
        ObjectNode* target = m->GetTargetNode();
        // Messages aimed at the scene itself or at nothing are deleted unapplied. A target still
        // in the graph gets the normal Apply under the locks, a detached one gets
        // ApplyToRemovedTarget.
        if (target && target != this) {
            if (ObjectNode::ContainsSubNode(this, target, true))
                underReservation("~SceneNode", [&] { m->Apply(this); });
            else
                m->ApplyToRemovedTarget(this);
        }
        delete m;
    }
}

SceneNode::~SceneNode()
{
    std::unique_lock<std::mutex> rl(redrawMutex);
    if (redrawDelegate)
        fw::logf("%s - %@ != NULL ( %@ )", "~SceneNode", QString("this->redrawDelegate"),
                 QString("was 'documentWillClose' called?"));
    // Released before the threads are joined: the loops lock redrawMutex when they forward a
    // redraw, and a join with it held could wait for ever.
    rl.unlock();
    StopThreads();
    drainModificationQueue();
    DeleteSelection(selection.exchange(nullptr));
    // The scene's own content: every direct sub-node deletes its subtree.
    while (ObjectNode* child = GetSubNodes().GetFirst()) {
        // Detaching takes the child out of the list, so GetFirst gives the next one on the
        // following turn and the loop ends.
        DetachFromParent(child, false);
        child->Delete();
    }
    if (environmentNode)
        environmentNode->Delete();
    environmentNode = nullptr;
    delete setPropertyCmdList;
    setPropertyCmdList = nullptr;
    delete invokeFunctionCmdList;
    invokeFunctionCmdList = nullptr;
    for (;;) {
        std::unique_lock<std::mutex> l(propertyQueue.mutex);
        SceneMessage* m = propertyQueue.messages.GetFirst();
        if (!m)
            break;
        propertyQueue.messages.Remove(m);
        // Unlocked before the delete, so the message's destructor doesn't run with the queue's
        // mutex held.
        l.unlock();
        delete m;  // a query's destruction gives its delegate back on the main thread
    }
    {
        std::lock_guard<std::mutex> g(lightingMutex);
        while (SceneMessage* m = lightingMessages.GetFirst()) {
            lightingMessages.Remove(m);
            delete m;
        }
        // This pointed at one of the messages just deleted.
        queuedInvalidateAll = nullptr;
    }
    {
        std::lock_guard<std::mutex> g(viewMutex);
        while (ViewModificationMessage* m = viewMessages.GetFirst()) {
            viewMessages.Remove(m);
            delete m;
        }
    }
    {
        std::lock_guard<std::mutex> g(lightSourceMutex);
        lightSources.clear();
    }
    // After every node: the regions of the meshes hold its tiles.
    delete lightMapManager;
    lightMapManager = nullptr;
    setSceneNode(nullptr);
}

// Redraw requests.
void SceneNode::RequestRedraw()
{
    // The flag is set before the wake-up, so the woken worker finds it. Several requests before
    // the next forwarding merge into one callback.
    redrawRequested.store(true);
    modificationQueue.condition.notify_all();
}

bool SceneNode::IsRedrawRequested() { return redrawRequested.load(); }

void SceneNode::forwardRedrawRequest()
{
    fw::Ref<fw::Object> held;
    ISceneRedrawDelegate* listener = nullptr;
    {
        std::lock_guard<std::mutex> g(redrawMutex);
        held = redrawDelegateWeak.lock();
        listener = redrawListener;
    }
    // A request made before the delegate is known waits for it.
    if (!held || !listener)
        return;
    // Read and cleared at once, so that one loop's forwarding is not repeated by the other.
    if (!redrawRequested.exchange(false))
        return;
    // The lambda holds the strong reference, so the delegate stays alive until the main thread has
    // made the call.
    fw::RunLoop::main().performOnMainThread([held, listener] { listener->onSceneNeedsRedraw(); });
}

// Answers -1 if the ancestor is not on record, 1 if the candidate lies below it and 0 otherwise.
// The walk starts at the candidate's parent, so a node is not its own descendant. Both pointers
// are looked up by address before the candidate is dereferenced, which lets a caller ask about a
// node that may be gone.
int SceneNode::ContainsMember(const ObjectNode* ancestor, const ObjectNode* candidate) const
{
    std::lock_guard<std::mutex> g(memberMutex);
    if (ancestor != this && !members.count(ancestor))
        return -1;
    // Held across the walk: a node leaves the record before it can be deleted.
    if (!members.count(candidate))
        return 0;
    for (const ObjectNode* p = candidate->GetParent(); p; p = p->GetParent())
        if (p == ancestor)
            return 1;
    return 0;
}

void SceneNode::AddMember(const ObjectNode* node)
{
    {
        std::lock_guard<std::mutex> g(memberMutex);
        members.insert(node);
    }
    // Done after memberMutex is released, and only for direct children of the scene.
    if (node->GetParent() == this)
        OnSubtreeBoxChanged(node);  // perhaps at the address of one gone: its boxes are new
}

void SceneNode::RemoveMember(const ObjectNode* node)
{
    std::lock_guard<std::mutex> g(memberMutex);
    members.erase(node);
}

void SceneNode::OnNodeRemoved(ObjectNode* node)
{
    ObjectNode* expected = node;
    // Each hover pointer is cleared only if it still names this node, so a hover set meanwhile by
    // another thread survives. expected is reloaded every time because a failed exchange
    // overwrites it with the value found.
    hoveredNode.compare_exchange_strong(expected, nullptr);
    expected = node;
    hoveredObjectRootNode.compare_exchange_strong(expected, nullptr);
    expected = node;
    hoveredMaterialNode.compare_exchange_strong(expected, nullptr);
    RemoveVisibleObject(node);
    // An update bracket whose node leaves the scene can never be closed: its lighting locks go
    // with it, or lighting would stay locked for good.
    int openBrackets = 0;
    {
        std::lock_guard<std::mutex> g(objectUpdateMutex);
        auto it = objectUpdateTable.find(node);
        if (it != objectUpdateTable.end()) {
            // The count is copied out so the locks are given back after objectUpdateMutex is
            // released. A node removed with nestingCount 2 leads to two unlocks below.
            openBrackets = it->second.nestingCount;
            objectUpdateTable.erase(it);
        }
    }
    for (int i = 0; i < openBrackets; ++i)
        UnlockLightingUpdates();
}

void SceneNode::SetHover(ObjectNode* node, ObjectNode* objectRoot)
{
    hoveredNode.store(node);
    hoveredObjectRootNode.store(objectRoot);
}

bool SceneNode::ClearHover()
{
    // Each exchange is stored in its own variable so that all three run; joined directly with ||,
    // the first non-null one would leave the rest uncleared.
    const bool any = hoveredNode.exchange(nullptr) != nullptr;
    const bool anyRoot = hoveredObjectRootNode.exchange(nullptr) != nullptr;
    const bool anyMaterial = hoveredMaterialNode.exchange(nullptr) != nullptr;
    return any || anyRoot || anyMaterial;
}
