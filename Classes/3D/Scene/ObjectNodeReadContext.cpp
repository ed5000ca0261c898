/*
 * Gives a thread read access to a scene graph by pairing an entry in a process-wide registry with
 * the scene's read lock. Construction or Lock makes the entry and then takes the lock; Clear
 * undoes both, and must run on the thread that locked, because the entry belongs to that thread.
 * The destructor does the same as a logged fallback. In between, the query methods forward to the
 * nodes; only GetActiveCamera, ContainsNode and GetImage test that a scene is held.
 */
#include "Classes/3D/Scene/ObjectNodeReadContext.h"

#include "Classes/3D/Scene/MaterialNode.h"
#include "Classes/3D/Scene/ObjectRootNode.h"

#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Scene/Ray.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/3D/Scene/Set.h"
#include "Classes/Base/PointerComparer.h"
#include "Platform/Core/Log.h"

#include <cstdio>
#include <mutex>

namespace {

// The registry of threads holding a read context, shared by all threads: guarded by a mutex.
// A thread's identity is the address of a thread-local byte.
using ThreadRegistry = Set<const void*, PointerComparer<const void*>>;
std::mutex& registryMutex()
{
    // Allocated once and never deleted, so a context released late, during static destruction,
    // still finds a live mutex. The registry below is kept the same way.
    static std::mutex* m = new std::mutex;
    return *m;
}
ThreadRegistry& registry()
{
    static ThreadRegistry* r = new ThreadRegistry;
    return *r;
}
const void* threadIdentity()
{
    // Only the address matters; the byte is never read. Addresses differ between live threads, but
    // one may be reused after its thread ends, so an entry must be removed before then.
    thread_local char tag;
    return &tag;
}

}  // namespace

ObjectNodeReadContext::ObjectNodeReadContext(SceneNode* s) : ObjectNodeReadContext(s, false) {}

ObjectNodeReadContext::ObjectNodeReadContext(SceneNode* s, bool p) : scene(s), priority(p)
{
    // A null scene gives an empty context: no registration, no lock, and nothing for Clear or the
    // destructor to undo.
    if (scene)
        registerAndLock();
}

bool ObjectNodeReadContext::IsThreadRegistered()
{
    std::lock_guard<std::mutex> g(registryMutex());
    return registry().IndexOf(threadIdentity()) >= 0;
}

void ObjectNodeReadContext::registerAndLock()
{
    {
        // The inner block drops the registry mutex before the wait for the scene lock. Held across
        // that wait, it would stop current readers from unregistering, which they do before
        // unlocking, so a writer they block could never proceed.
        std::lock_guard<std::mutex> g(registryMutex());
        if (registry().IndexOf(threadIdentity()) >= 0) {
            // After a failed Lock the object lives on, and its destructor must not unlock a scene
            // it never locked.
            scene = nullptr;  // this context holds nothing; the thread's first one is unaffected
            std::fputs("ERROR: Locking ObjectNodeReadContext created while another context is still locked in "
                       "the same thread!\n",
                       stdout);
            std::fflush(stdout);
            throw 1;
        }
        registry().Add(threadIdentity());
    }
    if (priority)
        scene->GetLock().LockPriorityRead();
    else
        scene->GetLock().LockRead();
}

void ObjectNodeReadContext::Lock(SceneNode* s)
{
    // A context already holding a scene refuses a second one and keeps its present lock.
    if (scene)
        throw 1;
    scene = s;
    // Reuse through Lock takes an ordinary read lock, even if the context was constructed with
    // priority.
    priority = false;
    if (scene)
        registerAndLock();
}

// Needs a non-null scene, which both callers check first.
void ObjectNodeReadContext::unregisterAndUnlock(bool fromDestructor)
{
    bool missing;
    {
        std::lock_guard<std::mutex> g(registryMutex());
        missing = registry().IndexOf(threadIdentity()) < 0;
        if (!missing)
            registry().Remove(threadIdentity(), true);
    }
    // The member is cleared before anything can throw, so the context is already empty when an
    // exception leaves here; the local copy serves the unlock.
    SceneNode* s = scene;
    scene = nullptr;
    if (missing) {
        if (fromDestructor) {
            // Throwing from a destructor would end the process; the lock is still given back.
            fw::logf("%s - %@", "~ObjectNodeReadContext", QString("unlocked while not locked in this thread!"));
        } else {
            std::fputs("ERROR: ObjectNodeReadContext unlocked while not locked in this thread!\n", stdout);
            std::fflush(stdout);
            throw 1;
        }
    }
    // Must match the kind taken in registerAndLock, which is why priority is kept for as long as
    // the lock is held.
    if (priority)
        s->GetLock().UnlockPriorityRead();
    else
        s->GetLock().UnlockRead();
}

void ObjectNodeReadContext::Clear()
{
    // Makes a repeated Clear, or one on an empty context, do nothing.
    if (!scene)
        return;
    unregisterAndUnlock(false);
}

ObjectNodeReadContext::~ObjectNodeReadContext()
{
    // Reached with null after an explicit Clear. A derived class that stored a scene without
    // registering must null it before this runs, or it is treated as a lock from the wrong thread.
    if (!scene)
        return;
    fw::logf("%s - call forbidden! '%@'", "~ObjectNodeReadContext", QString("'Clear()' not called explicitly"));
    unregisterAndUnlock(true);
}

bool ObjectNodeReadContext::GetTransformRelativeTo(ObjectNode* node, ObjectNode* ancestor,
                                                   pilTransform3D<float>& out) const
{
    return ObjectNode::GetTransformRelativeTo(node, ancestor, out);
}

ObjectNode* ObjectNodeReadContext::GetAnchorNode(ObjectNode* node, const QString& name) const
{
    return node ? node->GetAnchorNode(name) : nullptr;
}

ObjectNode* ObjectNodeReadContext::GetParent(ObjectNode* node) const { return node ? node->GetParent() : nullptr; }

ObjectNode* ObjectNodeReadContext::GetAncestorOfType(ObjectNode* node, int type) const
{
    // The search starts at the node itself, so a node of the wanted type is its own answer.
    for (ObjectNode* n = node; n; n = n->GetParent())
        if (n->GetType() == type)
            return n;
    return nullptr;
}

int ObjectNodeReadContext::GetIntProperty(ObjectNode* node, const QString& name, int d) const
{
    return node ? node->GetProperty(name, d) : d;
}
float ObjectNodeReadContext::GetFloatProperty(ObjectNode* node, const QString& name, float d) const
{
    return node ? node->GetProperty(name, d) : d;
}
bool ObjectNodeReadContext::GetBoolProperty(ObjectNode* node, const QString& name, bool d) const
{
    return node ? node->GetProperty(name, d) : d;
}
QString ObjectNodeReadContext::GetStringProperty(ObjectNode* node, const QString& name) const
{
    return node ? node->GetProperty(name) : QString();
}
pilVector3D<float> ObjectNodeReadContext::GetVectorProperty(ObjectNode* node, const QString& name,
                                                            const pilVector3D<float>& d) const
{
    return node ? node->GetProperty(name, d) : d;
}

ObjectNode* ObjectNodeReadContext::GetActiveCamera() const { return scene ? scene->GetActiveCamera() : nullptr; }

pilTransform3D<float> ObjectNodeReadContext::GetWorldTransform(ObjectNode* node) const
{
    return node ? node->GetWorldTransform() : pilTransform3D<float>();
}
pilTransform3D<float> ObjectNodeReadContext::GetTransform(ObjectNode* node) const
{
    return node ? node->GetTransform() : pilTransform3D<float>();
}

bool ObjectNodeReadContext::ContainsMeshNode(ObjectNode* node) const { return ObjectNode::ContainsMeshNode(node); }

bool ObjectNodeReadContext::HasSubNodeOfType(ObjectNode* node, int type) const
{
    if (!node)
        return false;
    // Looks at direct sub-nodes only, not at deeper levels or the node itself.
    for (ObjectNode* n = node->GetSubNodes().GetFirst(); n; n = n->GetNext())
        if (n->GetType() == type)
            return true;
    return false;
}

unsigned int ObjectNodeReadContext::GetPolygonCount_Recursive(ObjectNode* node) const
{
    return ObjectNode::GetPolygonCount(node, true);
}

void ObjectNodeReadContext::GetAABB(ObjectNode* node, AABB& out) const
{
    GetAABB(node, pilTransform3D<float>::Identity(), out);
}

void ObjectNodeReadContext::GetAABB(ObjectNode* node, const pilTransform3D<float>& transform, AABB& out) const
{
    // Whatever the box held is discarded, so a null node yields the empty box.
    out = AABB::Empty();
    if (node)
        node->AddToAABB_Recursive(out, transform);
}

// The answer -1 covers both a null node and a node without the property.
int ObjectNodeReadContext::GetRoomId(ObjectNode* node) const { return node ? node->GetProperty("roomId", -1) : -1; }

SceneNode* ObjectNodeReadContext::GetSceneNode(ObjectNode* node) const { return node ? node->GetSceneNode() : nullptr; }

bool ObjectNodeReadContext::ContainsNode(ObjectNode* node) const
{
    return scene && ObjectNode::ContainsSubNode(scene, node, true);
}

void ObjectNodeReadContext::GetSubTree(ObjectNode* node, pilMutableArray<ObjectNode*>& out) const
{
    if (!node)
        return;
    // Parents come before their sub-nodes: A with sub-nodes B and D, where B holds C, appends A,
    // B, C, D. Earlier contents of the array stay, which the recursion relies on.
    out.Add(node);
    for (ObjectNode* n = node->GetSubNodes().GetFirst(); n; n = n->GetNext())
        GetSubTree(n, out);
}

bool ObjectNodeReadContext::GetFirstRayIntersectedObjectNode(ObjectNode* node, const Ray& ray, float& distance) const
{
    if (!node)
        return false;
    RayQuery query;
    query.ray = &ray;
    // The incoming distance is the search limit, set in both the query and the hit record with its
    // square: 10 gives 10 and 100. A hit at 4 then changes the caller's distance to 4, while a
    // miss leaves it at 10.
    query.maxDistance = distance;
    query.maxDistanceSquared = distance * distance;
    RayHitRecord hit;
    hit.distance = distance;
    hit.distanceSquared = distance * distance;
    if (!node->GetFirstRayIntersectedObjectNode(query, hit))
        return false;
    distance = hit.distance;
    return true;
}

ObjectNode* ObjectNodeReadContext::GetFirstRayIntersection(ObjectNode* node, const Ray& ray, RayHitRecord& hit,
                                                           bool skipSeeThrough) const
{
    if (!node)
        return nullptr;
    RayQuery query = RayQuery::Unlimited(ray);
    query.skipSeeThrough = skipSeeThrough;
    // Resets the caller's record before the search, so old contents do not limit it. With a null
    // node the record is left untouched.
    hit = RayHitRecord::Unlimited();
    return node->GetFirstRayIntersectedObjectNode(query, hit);
}

void ObjectNodeReadContext::Render(ObjectNode* node, RenderContext& context) const
{
    if (node)
        node->Render(context);
}

Material* ObjectNodeReadContext::GetMaterial(ObjectNode* materialNode) const
{
    // The cast gives null for a null pointer and for a node of another kind, so callers may pass
    // any node. The dictionary getters below rely on the same behaviour.
    auto* m = dynamic_cast<MaterialNode*>(materialNode);
    return m ? m->GetMaterial().Get() : nullptr;
}
fw::Dictionary* ObjectNodeReadContext::GetAttributeDictionary(ObjectNode* node) const
{
    auto* root = dynamic_cast<ObjectRootNode*>(node);
    return root ? root->GetAttributeDictionary() : nullptr;
}
fw::Dictionary* ObjectNodeReadContext::GetEditorDictionary(ObjectNode* node) const
{
    auto* root = dynamic_cast<ObjectRootNode*>(node);
    return root ? root->GetEditorDictionary() : nullptr;
}
fw::Array* ObjectNodeReadContext::GetSortedAttributeKeys(ObjectNode* node) const
{
    auto* root = dynamic_cast<ObjectRootNode*>(node);
    return root ? root->GetSortedAttributeKeys() : nullptr;
}
QImage ObjectNodeReadContext::GetImage(ObjectNode* node, const NodeImageRequest& request, FramebufferObject& target) const
{
    if (!scene || !node)
        return {};
    return ObjectNode::GetImage(node, request, target);
}
