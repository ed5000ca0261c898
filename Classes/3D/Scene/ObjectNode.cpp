/*
 * Keeps the tree of scene nodes: ordinary sub-nodes, which a node owns, in one list and stencil
 * sub-nodes in another, with world transforms and boxes cached behind validity flags. A change of
 * transform clears those caches down the sub-tree and the boxes of all parents; the getters
 * compute them again on demand. Adding or removing a child relinks it first, then settles stencil
 * marks and boxes, and tells the scene last. Many walks visit both lists, but some, such as
 * ForEachNode and GetAnchorNode, take ordinary sub-nodes only.
 */
#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Scene/SceneOwners.h"

#include "Classes/3D/Scene/AbsentService.h"
#include "Classes/3D/Scene/MeshNode.h"
#include "Classes/3D/Scene/ObjectNodeResource.h"
#include "Classes/3D/Scene/ObjectNodeResourceInstanceData.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/3D/Scene/SubNodeCullIndex.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Value.h"

#include <cstdio>

namespace {

// Indexed by the code GetType answers, so the order is fixed: FlapNode answers 19 and entry 19 is
// "FlapNodeType". A new name goes at the end, with 26 as its code; kTypeCount follows from the
// array's size.
const char* const kTypeNames[] = {
    "ObjectNodeType", "ExtruderNodeType", "AnchorNodeType", "MaterialNodeType", "ObjectRootNodeType",
    "MeshNodeType", "LightSourceNodeType", "StencilNodeType", "SceneNodeType", "WallContainerType",
    "VirtualWallContainerType", "ReflectionPlaneNodeType", "CeilingContainerType_Ceiling",
    "CeilingContainerType_Floor", "StairContainerType", "StairModelType", "FurnitureContainerType",
    "CompositeContainerType", "RoomConnectorNodeType", "FlapNodeType", "LatheNodeType", "DetailMapNodeType",
    "DayLightTagNodeType", "ResourceModelNodeType", "CameraNodeType", "NullNodeType",
};
constexpr int kTypeCount = int(sizeof(kTypeNames) / sizeof(kTypeNames[0]));

// The type name of a code for the structure dumps; a code outside the table is logged.
QString objNodeTypeString(int type)
{
    // GetTypeString answers a readable text for such a code and logs nothing; here the code is
    // logged and the answer is a default QString.
    if (type < 0 || type >= kTypeCount) {
        fw::logf("%s - %@ : %i", "objNodeTypeString", QString("unhandled type"), type);
        return QString();
    }
    return kTypeNames[type];
}

void logUnknownProperty(const char* message, const QString& name)
{
    fw::logf("%s - %@ : %@", "SetProperty", QString(message), name);
}

}  // namespace

// Visitors.
bool ObjectNodeVisitor_VisitorFunction::Visit(ObjectNode* node)
{
    (node->*function)();
    // True lets Accept go on into the sub-nodes, so the function runs on the whole sub-tree, the
    // node itself first.
    return true;
}
// The const is cast away because the stored function is a non-const member: run through
// AcceptConst, it can still change the nodes.
bool ObjectNodeVisitor_VisitorFunction::VisitConst(const ObjectNode* node)
{
    (const_cast<ObjectNode*>(node)->*function)();
    return true;
}
bool ObjectNodeVisitor_VisitorFunction_Sum::Visit(ObjectNode* node)
{
    sum += (node->*function)();
    return true;
}
bool ObjectNodeVisitor_VisitorFunction_Sum::VisitConst(const ObjectNode* node)
{
    sum += (node->*function)();
    return true;
}

// Construction and deletion.
MemoryPool<ObjectNode>& ObjectNode::Pool()
{
    // Allocated once and never freed, so a node deleted while static objects are being torn down
    // still finds its pool.
    static MemoryPool<ObjectNode>* pool = new MemoryPool<ObjectNode>;
    return *pool;
}

// The node is built in a slot of the pool and has to be ended with Delete, which hands it back to
// the same pool. Null when the pool gives no slot.
ObjectNode* ObjectNode::Create()
{
    void* slot = Pool().Alloc();
    return slot ? new (slot) ObjectNode() : nullptr;
}

ObjectNode* ObjectNode::Create(ObjectNodeResource* resource)
{
    void* slot = Pool().Alloc();
    return slot ? new (slot) ObjectNode(resource) : nullptr;
}

ObjectNode::ObjectNode() = default;

// The resource's transform is taken over only when the resource yields instance data. Without
// either, the node keeps its default transform and adds nothing to a box.
ObjectNode::ObjectNode(ObjectNodeResource* resource)
{
    if (!resource)
        return;
    instanceData = resource->CreateInstanceData(this);
    if (instanceData)
        SetTransform(resource->GetTransform());
}

void ObjectNode::Delete()
{
    if (GetSceneNode()) {
        std::fputs("ObjectNode::Delete() called while Object contained in SceneNode!\n", stdout);
        std::fflush(stdout);
    }
    // Its address may come back for another node: the record must not vouch for it meanwhile.
    if (SceneNode* scene = GetSceneNode(); scene && scene != this)
        scene->RemoveMember(this);
    // Classes with a pool of their own, such as AnchorNode, override Delete, since a slot must go
    // back to the pool it came from. The object is gone after this line.
    DeleteInto(this, Pool());
}

// Turns the throw of the list for a foreign element into false. Only a thrown int is caught;
// anything else passes through.
bool ObjectNode::unlinkSubNode(pilLinkedList<ObjectNode>& list, ObjectNode* child)
{
    try {
        list.Remove(child);
        return true;
    } catch (int) {
        return false;
    }
}

void ObjectNode::DeleteSubNodes()
{
    // Takes the first child until none is left instead of stepping along the list, because Delete
    // ends the very node that holds the link to the next. Unlinking and clearing the parent come
    // first, so the child's destructor finds itself in no list and below no parent.
    while (ObjectNode* child = subNodes.GetFirst()) {
        // A sub-node that names another list is not ours to delete; an exception here would
        // end the process, so the broken list is abandoned after its line is printed.
        if (!unlinkSubNode(subNodes, child)) {
            subNodes.Clear();
            break;
        }
        child->parent = nullptr;
        child->Delete();
    }
    if (SubNodeCullIndex* index = cullIndex.load(std::memory_order_acquire))
        index->Changed(nullptr);
}

// Runs after the destructors of derived classes, so virtual calls on this node reach only the
// ObjectNode versions, and the owner told below meets a node whose derived part is already gone.
ObjectNode::~ObjectNode()
{
    // The exchange reads and empties the field in one step, so only one thread can get the pointer
    // and ask the scene to forget the waiting insertion.
    if (SceneNode* s = pendingInsertion.exchange(nullptr, std::memory_order_acq_rel))
        s->ForgetPendingInsertionOf(this);
    // The owner hears of the end while the sub-nodes and the instance data still exist.
    if (owner) {
        if (auto* nodeOwner = dynamic_cast<IObjectNodeDeletionOwner*>(owner.get()))
            nodeOwner->objectNodeWillBeDeleted(this);
        owner = nullptr;
    }
    DeleteSubNodes();
    delete instanceData;
    instanceData = nullptr;
    // Stencil sub-nodes are let go here, not deleted as the ordinary ones are. Their parent
    // pointer is cleared because it would otherwise name freed memory.
    for (ObjectNode* s = stencilSubNodes.GetFirst(); s; s = s->GetNext())
        s->parent = nullptr;
    stencilSubNodes.Clear();
    subNodes.Clear();
    // Goes last, because DeleteSubNodes above still reports its change to the index.
    delete cullIndex.exchange(nullptr);
}

ObjectNode* ObjectNode::GetOwnerNode() { return this; }

// A plain node only passes the projection on. Its local transform is folded in before the
// sub-nodes are called, so each of them receives the transform of its parent's space.
void ObjectNode::UpdateTexCoordProjection(const pilTransform3D<float>& transform)
{
    const pilTransform3D<float> t = transform * localTransform;  // local, then the given one
    for (ObjectNode* n = subNodes.GetFirst(); n; n = n->GetNext())
        n->UpdateTexCoordProjection(t);
    for (ObjectNode* n = stencilSubNodes.GetFirst(); n; n = n->GetNext())
        n->UpdateTexCoordProjection(t);
}

QString ObjectNode::GetTypeString(int type)
{
    if (type < 0 || type >= kTypeCount)
        return "unknown node type";
    return kTypeNames[type];
}

QString ObjectNode::GetTypeString(const ObjectNode* node) { return GetTypeString(node ? node->GetType() : -1); }

QString ObjectNode::AssureType()
{
    const QString name = GetTypeName();
    fw::logf("%s - %@", "AssureType", name);
    return name;
}

QString ObjectNode::GetTypeName() const { return "generic ObjectNode"; }
fw::Object* ObjectNode::GetSelectable() { return nullptr; }
int ObjectNode::GetType() const { return 0; }
bool ObjectNode::ConnectsRooms() const { return false; }

// The nearest room on the way up wins, -1 meaning that none is set. Example: a node with -1, below
// a parent with -1, below one with 4, answers 4. With no room anywhere above, the answer is -1.
int ObjectNode::GetEffectiveRoom() const
{
    for (const ObjectNode* n = this; n; n = n->parent)
        if (n->roomId != -1)
            return n->roomId;
    return -1;
}

RoomIdSet ObjectNode::GetRoomIds() const
{
    RoomIdSet rooms;
    rooms.Add(GetEffectiveRoom());
    return rooms;
}

// Boxes.
AABB ObjectNode::GetAABB()
{
    {
        // The lock is let go before the box is computed, because GetWorldTransform takes
        // cacheMutex too and a std::mutex must not be locked twice by one thread.
        std::lock_guard<std::mutex> g(cacheMutex);
        if (hasFlag(OwnAABBValid))
            return ownBox;
    }
    AABB box;
    if (instanceData && instanceData->GetResource())
        instanceData->GetResource()->AddToAABB(box, GetWorldTransform());
    std::lock_guard<std::mutex> g(cacheMutex);
    ownBox = box;
    // Set for a node without geometry as well, so the flag says that the answer is known, not that
    // the box holds something.
    setFlag(OwnAABBValid);
    return box;
}

// Expects the transform of the parent's space: the local transform is applied here, and a caller
// that had included it already would apply it twice.
void ObjectNode::AddToAABB(AABB& box, const pilTransform3D<float>& transform)
{
    if (instanceData && instanceData->GetResource())
        instanceData->GetResource()->AddToAABB(box, transform * localTransform);
}

// World-space box of the node and both its lists, kept until InvalidateAABB clears the flag. A
// parent whose flag stayed set after a change below would go on answering with the old box, which
// is why the clearing climbs to the root.
AABB ObjectNode::GetAABB_Recursive()
{
    {
        std::lock_guard<std::mutex> g(cacheMutex);
        if (hasFlag(SubtreeAABBValid))
            return subtreeBox;
    }
    AABB box = GetAABB();
    for (ObjectNode* n = subNodes.GetFirst(); n; n = n->GetNext())
        box.Merge(n->GetAABB_Recursive());
    for (ObjectNode* n = stencilSubNodes.GetFirst(); n; n = n->GetNext())
        box.Merge(n->GetAABB_Recursive());
    std::lock_guard<std::mutex> g(cacheMutex);
    subtreeBox = box;
    setFlag(SubtreeAABBValid);
    return box;
}

void ObjectNode::AddToAABB_Recursive(AABB& box, const pilTransform3D<float>& transform)
{
    // AddToAABB applies localTransform itself, so it gets the transform as passed in, while the
    // sub-nodes get t, which includes it. Nothing is cached, since the target space is the
    // caller's choice.
    AddToAABB(box, transform);
    const pilTransform3D<float> t = transform * localTransform;
    for (ObjectNode* n = subNodes.GetFirst(); n; n = n->GetNext())
        n->AddToAABB_Recursive(box, t);
    for (ObjectNode* n = stencilSubNodes.GetFirst(); n; n = n->GetNext())
        n->AddToAABB_Recursive(box, t);
}

// Merges the sub-tree anew without its cached box, but the own box of each node still comes from
// GetAABB and its cache.
AABB ObjectNode::ComputeAABB_Recursive()
{
    AABB box = GetAABB();
    for (ObjectNode* n = subNodes.GetFirst(); n; n = n->GetNext())
        box.Merge(n->ComputeAABB_Recursive());
    for (ObjectNode* n = stencilSubNodes.GetFirst(); n; n = n->GetNext())
        box.Merge(n->ComputeAABB_Recursive());
    return box;
}

// Clears the sub-tree box on the node and on every parent, since each of those boxes contains this
// one. The node's own box keeps its flag; InvalidateTransform and SetInstanceData clear that
// themselves. Each index on the way is told which sub-node the change came through, null for the
// node where the walk starts.
void ObjectNode::InvalidateAABB()
{
    const ObjectNode* from = nullptr;
    const ObjectNode* top = nullptr;
    const ObjectNode* belowTop = nullptr;
    for (ObjectNode* n = this; n; from = n, n = n->parent) {
        n->clearFlag(SubtreeAABBValid);
        if (SubNodeCullIndex* index = n->cullIndex.load(std::memory_order_acquire))
            index->Changed(from);
        // When the loop ends, belowTop is the root's direct sub-node on this path. Example: called
        // on a mesh below a wall below the scene, it leaves top at the scene and belowTop at the
        // wall. Called on the root itself, belowTop is null.
        top = n, belowTop = from;
    }
    // The scene's lighting walk keeps the boxes of the root's other sub-nodes.
    if (SceneNode* scene = GetSceneNode(); scene && top == scene)
        scene->OnSubtreeBoxChanged(belowTop);
}

bool ObjectNode::IsInAcceptedRooms(const RoomIdSet& acceptedRooms) const
{
    // A room of -2 passes whatever the set holds. An empty set filters nothing, so it cannot be
    // used to say that no room is accepted.
    if (roomIdForRendering1 == -2)
        return true;
    return acceptedRooms.GetCount() == 0 || acceptedRooms.IndexOf(roomIdForRendering1) >= 0;
}

// Drawing and the ray tests are in ObjectNode+Render.cpp, the lighting walk in ObjectNode+Lighting.cpp.
bool ObjectNode::ComputeLighting(UpdateLightingWork*) { return true; }

// Visitors.
void ObjectNode::Accept(ObjectNodeVisitor& visitor)
{
    // A false answer closes only this branch; the siblings of the node are still visited.
    if (!visitor.Visit(this))
        return;
    for (ObjectNode* n = subNodes.GetFirst(); n;) {
        // The next link is read before the visit, so a visitor may unlink or delete the child it
        // is given, though not the sibling that follows.
        ObjectNode* next = n->GetNext();
        n->Accept(visitor);
        n = next;
    }
    for (ObjectNode* n = stencilSubNodes.GetFirst(); n;) {
        ObjectNode* next = n->GetNext();
        n->Accept(visitor);
        n = next;
    }
}

void ObjectNode::AcceptConst(ObjectNodeVisitor& visitor) const
{
    if (!visitor.VisitConst(this))
        return;
    for (const ObjectNode* n = subNodes.GetFirst(); n; n = n->GetNext())
        n->AcceptConst(visitor);
    for (const ObjectNode* n = stencilSubNodes.GetFirst(); n; n = n->GetNext())
        n->AcceptConst(visitor);
}

// Simpler than Accept: the answer of Visit is ignored, stencil sub-nodes are left out, and the
// links are read after the visit, so the visitor has to leave the node alive and in its list.
void ObjectNode::ForEachNode(ObjectNode* node, ObjectNodeVisitor& visitor)
{
    if (!node)
        return;
    visitor.Visit(node);
    for (ObjectNode* n = node->subNodes.GetFirst(); n; n = n->GetNext())
        ForEachNode(n, visitor);
}

// Depth first in list order, so of two anchors with the same name the one in the earlier branch
// wins. This version never answers with the node itself; AnchorNode overrides it for that.
ObjectNode* ObjectNode::GetAnchorNode(const QString& name)
{
    for (ObjectNode* n = subNodes.GetFirst(); n; n = n->GetNext())
        if (ObjectNode* a = n->GetAnchorNode(name))
            return a;
    return nullptr;
}

// Transforms.
void ObjectNode::transformChanged()
{
    // Render skips the matrix push for a node with this flag, so the flag has to follow
    // localTransform at each change.
    if (localTransform == pilTransform3D<float>::Identity())
        setFlag(IdentityTransform);
    else
        clearFlag(IdentityTransform);
    // Goes over the whole sub-tree, stencil sub-nodes included, since each world transform below
    // is built on this one.
    ObjectNodeVisitor_VisitorFunction invalidate(&ObjectNode::InvalidateTransform);
    Accept(invalidate);
    RefreshStencilReferences();
}

void ObjectNode::SetTransform(const pilTransform3D<float>& transform)
{
    // An equal transform returns here, so setting the same value again keeps all caches and
    // refreshes no stencil references.
    if (transform == localTransform)
        return;
    localTransform = transform;
    transformChanged();
}

void ObjectNode::SetPosition(const pilVector3D<float>& position)
{
    if (position == localTransform.translation)
        return;
    localTransform.translation = position;
    transformChanged();
}

void ObjectNode::InvalidateTransform()
{
    // The own box goes along with the transforms because GetAABB builds it from the world
    // transform.
    clearFlag(WorldTransformValid | InverseWorldTransformValid | OwnAABBValid);
    InvalidateAABB();
}

pilTransform3D<float> ObjectNode::GetWorldTransform()
{
    {
        // The lock is not held while the parent is asked, so the climb never holds two of these
        // locks at once. It ends at the first ancestor whose cached transform is still valid, or
        // at the root.
        std::lock_guard<std::mutex> g(cacheMutex);
        if (hasFlag(WorldTransformValid))
            return worldTransform;
    }
    // Local first, then the parent's world transform.
    const pilTransform3D<float> w = parent ? parent->GetWorldTransform() * localTransform : localTransform;
    std::lock_guard<std::mutex> g(cacheMutex);
    worldTransform = w;
    setFlag(WorldTransformValid);
    return w;
}

pilTransform3D<float> ObjectNode::GetInverseWorldTransform()
{
    {
        std::lock_guard<std::mutex> g(cacheMutex);
        if (hasFlag(InverseWorldTransformValid))
            return inverseWorldTransform;
    }
    // GetWorldTransform locks cacheMutex itself, so it has to be called between the two locked
    // blocks.
    const pilTransform3D<float> inv = Invert(GetWorldTransform());
    std::lock_guard<std::mutex> g(cacheMutex);
    inverseWorldTransform = inv;
    setFlag(InverseWorldTransformValid);
    return inv;
}

// Composes the local transforms from the node upwards, leaving out the ancestor's own, so the
// result takes the node's space into the ancestor's. For a node that is its own ancestor, out gets
// the default transform. False, with out untouched, when the ancestor is null or not on the way
// up.
bool ObjectNode::GetTransformRelativeTo(const ObjectNode* node, const ObjectNode* ancestor,
                                        pilTransform3D<float>& out)
{
    pilTransform3D<float> t;
    for (const ObjectNode* n = node; n; n = n->parent) {
        if (n == ancestor) {
            out = t;
            return true;
        }
        t = n->localTransform * t;  // the node's local first, then each parent's
    }
    return false;
}

// Inverts a general 4 by 4 matrix by its adjugate: each entry of inv is a signed 3 by 3 minor,
// already transposed, to be divided by the determinant. Example: a plain move by 5 along x has
// m[12] = 5; the term with m[12] * m[5] * m[10] makes inv[12] = -5, the determinant is 1, and the
// result moves by -5.
pilTransform3D<float> ObjectNode::Invert(const pilTransform3D<float>& mt)
{
    const float* m = mt.Data();
    double inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    const double det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    pilTransform3D<float> r;
    // A matrix that flattens space, such as one with a scale of 0 on an axis, has no inverse. The
    // default transform is answered then, and the division by zero is avoided.
    if (det == 0)
        return r;
    float* o = r.Data();
    for (int i = 0; i < 16; ++i)
        o[i] = float(inv[i] / det);
    return r;
}

bool ObjectNode::UsesMinLuminance() const { return false; }

// Adds how far the scene's light-map epoch has moved since the node joined, so one step of the
// epoch outdates all members without a walk over them. Example: own count 3, joined at epoch 10,
// scene now at 12, answer 5.
unsigned int ObjectNode::GetModificationCount() const
{
    const unsigned int own = modificationCount.load(std::memory_order_relaxed);
    const SceneNode* scene = GetSceneNode();
    return scene ? own + (scene->GetLightMapEpoch() - joinedAtLightMapEpoch.load(std::memory_order_relaxed)) : own;
}

// Leaving a scene keeps what its invalidations gave the count.
void ObjectNode::setSceneNode(SceneNode* s)
{
    // In that example, leaving at epoch 12 adds 2 to the own 3. The count stays 5 outside the
    // scene instead of dropping to a value that litModificationCount may already hold.
    if (const SceneNode* old = GetSceneNode())
        modificationCount.fetch_add(old->GetLightMapEpoch() - joinedAtLightMapEpoch.load(std::memory_order_relaxed),
                                    std::memory_order_relaxed);
    // Stored before the pointer, whose release store makes the epoch visible to a thread that
    // loads the pointer with acquire.
    joinedAtLightMapEpoch.store(s ? s->GetLightMapEpoch() : 0, std::memory_order_relaxed);
    sceneNode.store(s, std::memory_order_release);
}

// Outdates the lighting: UpdateLighting compares this count with the one it stored after its last
// finished run.
void ObjectNode::IncrementModificationCount(bool recursive)
{
    ++modificationCount;
    if (!recursive)
        return;
    for (ObjectNode* n = subNodes.GetFirst(); n; n = n->GetNext())
        n->IncrementModificationCount(true);
    for (ObjectNode* n = stencilSubNodes.GetFirst(); n; n = n->GetNext())
        n->IncrementModificationCount(true);
}

unsigned int ObjectNode::GetPolygonCount() const { return 0; }

unsigned int ObjectNode::GetPolygonCount(const ObjectNode* node, bool recursive)
{
    if (!node)
        return 0;
    if (!recursive)
        return node->GetPolygonCount();
    // The member pointer still reaches the override of each node's class. Example: a parent
    // answering 0 over two nodes of 12 and 20 gives 32, stencil sub-nodes included.
    ObjectNodeVisitor_VisitorFunction_Sum sum(&ObjectNode::GetPolygonCount);
    node->AcceptConst(sum);
    return sum.GetSum();
}

// Properties.
bool ObjectNode::SetProperty(const QString& name, bool value)
{
    if (name == "isStencilSubNode") {
        if (value)
            setFlag(StencilSubNodeFlag);
        else
            clearFlag(StencilSubNodeFlag);
        // False although the flag was taken over, so a false answer alone does not mean that the
        // name is unknown; the log line does.
        return false;
    }
    logUnknownProperty("SetProperty(bool) called for unknown propertyName", name);
    return false;
}

bool ObjectNode::SetProperty(const QString& name, float)
{
    logUnknownProperty("SetProperty(float) called for unknown propertyName", name);
    return false;
}

bool ObjectNode::SetProperty(const QString& name, int value)
{
    if (name == "lightingMode") {
        lightingMode = value;
        return true;
    }
    if (name == "lightMappingPriority") {
        lightMappingPriority = value;
        return false;
    }
    // Sets both room fields, so a differing roomIdForRendering1 has to be set afterwards. Example:
    // roomId 5, then roomIdForRendering1 -2, then roomId 6 leaves both at 6.
    if (name == "roomId") {
        roomId = value;
        roomIdForRendering1 = value;
        MeshNode::BumpSeeThroughGeneration();
        return true;
    }
    if (name == "roomIdForRendering1") {
        roomIdForRendering1 = value;
        return true;
    }
    logUnknownProperty("SetProperty(int) called for unknown propertyName", name);
    return false;
}

bool ObjectNode::SetProperty(const QString& name, const QString&)
{
    logUnknownProperty("SetProperty(string) called for unknown propertyName", name);
    return false;
}
bool ObjectNode::SetProperty(const QString& name, const pilVector3D<float>&)
{
    logUnknownProperty("SetProperty(vector) called for unknown propertyName", name);
    return false;
}
bool ObjectNode::SetProperty(const QString& name, const pilColorRGB<float>&)
{
    logUnknownProperty("SetProperty(color) called for unknown propertyName", name);
    return false;
}
bool ObjectNode::SetProperty(const QString& name, MConfig*)
{
    logUnknownProperty("SetProperty(MConfig) called for unknown propertyName", name);
    return false;
}
bool ObjectNode::SetProperty(const QString& name, MaterialConfig*)
{
    logUnknownProperty("SetProperty(MaterialConfig) called for unknown propertyName", name);
    return false;
}
bool ObjectNode::SetProperty(const QString& name, const MaterialDescriptor&)
{
    logUnknownProperty("SetProperty(MaterialDescriptor) called for unknown propertyName", name);
    return false;
}
bool ObjectNode::SetProperty(const QString& name, const StairModelCGIDDesc&)
{
    logUnknownProperty("SetProperty(StairModelCGIDDesc) called for unknown propertyName", name);
    return false;
}

template <class V>
bool ObjectNode::setPropertyRecursive(const QString& name, V value)
{
    bool any = SetProperty(name, value);
    // The call stands left of the ||, so it runs even when any is already true. The other way
    // round, the walk would pass over all nodes after the first that accepts the value.
    for (ObjectNode* n = subNodes.GetFirst(); n; n = n->GetNext())
        any = n->SetProperty_Recursive(name, value) || any;
    for (ObjectNode* n = stencilSubNodes.GetFirst(); n; n = n->GetNext())
        any = n->SetProperty_Recursive(name, value) || any;
    return any;
}

bool ObjectNode::SetProperty_Recursive(const QString& name, bool value) { return setPropertyRecursive(name, value); }
bool ObjectNode::SetProperty_Recursive(const QString& name, int value) { return setPropertyRecursive(name, value); }

// The room comes back as stored: -1 says that it is inherited, and GetEffectiveRoom finds the one
// that applies.
int ObjectNode::GetProperty(const QString& name, int defaultValue) const
{
    if (name == "roomId")
        return roomId;
    if (name == "roomIdForRendering1")
        return roomIdForRendering1;
    return defaultValue;
}
float ObjectNode::GetProperty(const QString&, float defaultValue) const { return defaultValue; }
bool ObjectNode::GetProperty(const QString&, bool defaultValue) const { return defaultValue; }
QString ObjectNode::GetProperty(const QString&) const { return QString(""); }
pilVector3D<float> ObjectNode::GetProperty(const QString&, const pilVector3D<float>& defaultValue) const
{
    return defaultValue;
}
void* ObjectNode::GetProperty(const QString& name, void* defaultValue) const
{
    if (name == "this")
        return const_cast<ObjectNode*>(this);
    return defaultValue;
}

void ObjectNode::CollectPointerProperty_Recursive(int type, const QString& name, pilMutableArray<void*>& into)
{
    // A node of another type adds nothing, but its sub-nodes are still searched. Who owns the
    // pointers depends on the class: the "properties" of a FlapNode are new copies for the caller
    // to delete.
    if (GetType() == type)
        if (void* p = GetProperty(name, static_cast<void*>(nullptr)))
            into.Add(p);  // a failed growth logs its own line
    for (ObjectNode* n = subNodes.GetFirst(); n; n = n->GetNext())
        n->CollectPointerProperty_Recursive(type, name, into);
    for (ObjectNode* n = stencilSubNodes.GetFirst(); n; n = n->GetNext())
        n->CollectPointerProperty_Recursive(type, name, into);
}

// Stencil sub-nodes are not searched here.
void ObjectNode::GetMaterialNodesByName(const QString& name, pilMutableArray<ObjectNode*>& into)
{
    for (ObjectNode* n = subNodes.GetFirst(); n; n = n->GetNext())
        n->GetMaterialNodesByName(name, into);
}

void ObjectNode::DescribeItem_Internal() {}
std::shared_ptr<const pilMutableArray<int>> ObjectNode::GetMeshPIDEntry() const { return nullptr; }

// Tree structure.
void ObjectNode::addChild(ObjectNode* child, ObjectNode* before, bool stencil, bool notify)
{
    // A child already below this node stays where it is: adding it again neither reorders it nor
    // moves it between the two lists. It has to be detached first for that.
    if (!child || child == this || child->parent == this)
        return;
    // Takes the child out of its old list and its old scene; OnAddedToScene would refuse a node
    // that still names a scene.
    DetachFromParent(child, notify);
    if (stencil) {
        stencilSubNodes.Append(child);
    } else if (before && before->parent == this && before->GetList() == &subNodes) {
        // Relink the tail behind the new child so that it lands in front of the sibling.
        pilLinkedList<ObjectNode> tail;
        // Example with A, B, C and a new X before B: C and then B move to the tail, X is appended,
        // and B and C return from the tail's end, which gives A, X, B, C.
        while (ObjectNode* last = subNodes.GetLast()) {
            subNodes.Remove(last);
            tail.Append(last);
            if (last == before)
                break;
        }
        subNodes.Append(child);
        while (ObjectNode* t = tail.GetLast()) {
            tail.Remove(t);
            subNodes.Append(t);
        }
    } else {
        // Also reached when the given sibling is not an ordinary sub-node of this node; the child
        // then goes to the end.
        subNodes.Append(child);
    }
    child->parent = this;
    pilMutableArray<ObjectNode*> references;
    child->CollectStencilReferences(references);
    // When this node has stencil sub-nodes, UpdateStencilReferences collects a list of its own and
    // the one passed here goes unused.
    if (references.GetCount() > 0)
        UpdateStencilReferences(references);
    // What hangs below a marked node gets the mark too, so that RefreshStencilReferences can climb
    // an unbroken run of marks up to the host.
    if (stencil)
        child->SetProperty_Recursive("isStencilSubNode", true);
    else if (hasFlag(StencilSubNodeFlag))
        SetProperty_Recursive("isStencilSubNode", true);
    InvalidateAABB();
    // Comes last, so that the hooks find parent, list and marks in their final state.
    if (SceneNode* scene = GetSceneNode())
        child->OnAddedToScene(scene, notify);
}

void ObjectNode::AddSubNode(ObjectNode* child, bool notify) { addChild(child, nullptr, false, notify); }
void ObjectNode::AddSubNodeBefore(ObjectNode* child, ObjectNode* sibling, bool notify)
{
    addChild(child, sibling, false, notify);
}
void ObjectNode::AddStencilSubNode(ObjectNode* child, bool notify) { addChild(child, nullptr, true, notify); }

void ObjectNode::DetachFromParent(ObjectNode* node, bool notify)
{
    if (!node)
        return;
    ObjectNode* old = node->parent;
    node->parent = nullptr;
    if (old)
        old->RemoveSubNode(node, notify);
}

void ObjectNode::RemoveSubNode(ObjectNode* child, bool notify)
{
    if (!child)
        return;
    child->parent = nullptr;
    // The list the child sits in decides, since its parent pointer is already cleared. Leaving the
    // stencil list also takes the mark off the child's whole sub-tree.
    if (child->GetList() == &subNodes) {
        subNodes.Remove(child);
    } else if (child->GetList() == &stencilSubNodes) {
        stencilSubNodes.Remove(child);
        child->SetProperty_Recursive("isStencilSubNode", false);
    } else {
        // Not ours: the list check prints its line and throws, as for any foreign element.
        subNodes.Remove(child);
    }
    // Has to follow the unlinking: a box rebuilt earlier would still include the child.
    InvalidateAABB();
    if (SceneNode* scene = GetSceneNode())
        child->OnRemovedFromScene(scene, notify);
}

bool ObjectNode::ContainsSubNode(const ObjectNode* node, const ObjectNode* candidate, bool recursive)
{
    // The candidate may be a node that was deleted after a message naming it was posted: the
    // scene's record says whether it is alive before its parents are walked, and the search
    // below (trees outside a scene) goes downwards by address only.
    if (!node || !candidate || node == candidate)
        return false;
    if (recursive)
        if (const SceneNode* scene = node->GetSceneNode())
            if (const int answer = scene->ContainsMember(node, candidate); answer >= 0)
                return answer == 1;
    for (const pilLinkedList<ObjectNode>* list : {&node->subNodes, &node->stencilSubNodes})
        for (const ObjectNode* n = list->GetFirst(); n; n = n->GetNext())
            if (n == candidate || (recursive && ContainsSubNode(n, candidate, true)))
                return true;
    return false;
}

bool ObjectNode::ContainsMeshNode(const ObjectNode* node)
{
    if (!node)
        return false;
    // The codes are those of kTypeNames: 5 is a mesh node, 3 a material node. A material node
    // closes its branch, so meshes below it do not count.
    const int type = node->GetType();
    if (type == 5)
        return true;
    if (type == 3)
        return false;
    for (const ObjectNode* n = node->subNodes.GetFirst(); n; n = n->GetNext())
        if (ContainsMeshNode(n))
            return true;
    for (const ObjectNode* n = node->stencilSubNodes.GetFirst(); n; n = n->GetNext())
        if (ContainsMeshNode(n))
            return true;
    return false;
}

ObjectNode* ObjectNode::GetObjectRootNode(ObjectNode* node)
{
    // The nearest root wins, and the node itself is asked first.
    for (ObjectNode* n = node; n; n = n->parent)
        if (n->IsObjectRoot())
            return n;
    return nullptr;
}

// Scene membership.
void ObjectNode::OnAddedToScene(SceneNode* scene, bool notify)
{
    // A node that already names a scene, even this same one, is refused together with its
    // sub-tree: the call logs and returns before any sub-node is visited.
    if (SceneNode* current = GetSceneNode()) {
        fw::logf("%s - %@ : %p", "OnAddedToScene", QString("this->sceneNode"), static_cast<void*>(current));
        fw::logf("%s - %@ : %p", "OnAddedToScene", QString("fpSceneNode"), static_cast<void*>(scene));
        fw::logf("%s - %@", "OnAddedToScene", QString("ObjectNode added to multiple SceneNodes (OnAddedToScene())"));
        return;
    }
    setSceneNode(scene);
    scene->AddMember(this);
    for (ObjectNode* n = subNodes.GetFirst(); n; n = n->GetNext())
        n->OnAddedToScene(scene, notify);
    for (ObjectNode* n = stencilSubNodes.GetFirst(); n; n = n->GetNext())
        n->OnAddedToScene(scene, notify);
}

void ObjectNode::OnStencilAddedToScene(SceneNode* scene, bool notify)
{
    if (SceneNode* current = GetSceneNode()) {
        fw::logf("%s - %@ : %p", "OnStencilAddedToScene", QString("this->sceneNode"), static_cast<void*>(current));
        fw::logf("%s - %@ : %p", "OnStencilAddedToScene", QString("fpSceneNode"), static_cast<void*>(scene));
        fw::logf("%s - %@", "OnStencilAddedToScene",
                 QString("ObjectNode added to multiple SceneNodes (OnStencilAddedToScene())"));
        return;
    }
    setSceneNode(scene);
    scene->AddMember(this);
    // Goes on through the stencil hook, so overrides of OnAddedToScene further down are not run by
    // this walk.
    for (ObjectNode* n = subNodes.GetFirst(); n; n = n->GetNext())
        n->OnStencilAddedToScene(scene, notify);
    for (ObjectNode* n = stencilSubNodes.GetFirst(); n; n = n->GetNext())
        n->OnStencilAddedToScene(scene, notify);
}

void ObjectNode::OnRemovedFromScene(SceneNode* scene, bool notify)
{
    SceneNode* current = GetSceneNode();
    if (!current)
        return;
    if (current != scene) {
        fw::logf("%s - %@", "OnRemovedFromScene", QString("ObjectNode removed from wrong SceneNode"));
        return;
    }
    // The scene is told while the node and its sub-tree still count as members. The record and the
    // scene pointer go only after the sub-nodes have left.
    scene->OnNodeRemoved(this);
    for (ObjectNode* n = subNodes.GetFirst(); n; n = n->GetNext())
        n->OnRemovedFromScene(scene, notify);
    for (ObjectNode* n = stencilSubNodes.GetFirst(); n; n = n->GetNext())
        n->OnRemovedFromScene(scene, notify);
    scene->RemoveMember(this);
    setSceneNode(nullptr);
}

void ObjectNode::OnStencilRemovedFromScene(SceneNode* scene, bool notify)
{
    SceneNode* current = GetSceneNode();
    if (!current)
        return;
    if (current != scene) {
        fw::logf("%s - %@", "OnStencilRemovedFromScene", QString("ObjectNode removed from wrong SceneNode"));
        return;
    }
    // Unlike OnRemovedFromScene, this walk does not call the scene's OnNodeRemoved.
    for (ObjectNode* n = subNodes.GetFirst(); n; n = n->GetNext())
        n->OnStencilRemovedFromScene(scene, notify);
    for (ObjectNode* n = stencilSubNodes.GetFirst(); n; n = n->GetNext())
        n->OnStencilRemovedFromScene(scene, notify);
    scene->RemoveMember(this);
    setSceneNode(nullptr);
}

// Stencil references.
void ObjectNode::RefreshStencilReferences()
{
    pilMutableArray<ObjectNode*> none;
    // For a marked node the host is the first unmarked ancestor, and it is updated only if the
    // topmost marked node hangs in its stencil list. Example: moving a mesh below a stencil node
    // below a wall leaves lastMarked at the stencil node and ancestor at the wall. The empty list
    // is enough, since a host with stencil sub-nodes collects its own.
    if (hasFlag(StencilSubNodeFlag)) {
        ObjectNode* lastMarked = this;
        ObjectNode* ancestor = parent;
        while (ancestor && ancestor->hasFlag(StencilSubNodeFlag)) {
            lastMarked = ancestor;
            ancestor = ancestor->parent;
        }
        if (ancestor && lastMarked->GetList() == &ancestor->stencilSubNodes)
            ancestor->UpdateStencilReferences(none);
    } else if (!stencilSubNodes.IsEmpty()) {
        UpdateStencilReferences(none);
    }
}

void ObjectNode::CollectMeshNodes(pilMutableArray<ObjectNode*>& into)
{
    for (ObjectNode* n = subNodes.GetFirst(); n; n = n->GetNext())
        n->CollectMeshNodes(into);
    for (ObjectNode* n = stencilSubNodes.GetFirst(); n; n = n->GetNext())
        n->CollectMeshNodes(into);
}

void ObjectNode::CollectStencilReferences(pilMutableArray<ObjectNode*>& into)
{
    for (ObjectNode* n = subNodes.GetFirst(); n; n = n->GetNext())
        n->CollectStencilReferences(into);
    for (ObjectNode* n = stencilSubNodes.GetFirst(); n; n = n->GetNext())
        n->CollectStencilReferences(into);
}

void ObjectNode::InvalidateStencilReferences()
{
    for (ObjectNode* n = this; n; n = n->parent)
        n->clearFlag(StencilReferencesValid);
}

void ObjectNode::UpdateStencilReferences(pilMutableArray<ObjectNode*>& references)
{
    // A node with stencil sub-nodes replaces the list it is handed by its own, so the nearest host
    // decides for everything below it. That list lives only during this call, so an override must
    // not keep a pointer to it.
    pilMutableArray<ObjectNode*> own;
    pilMutableArray<ObjectNode*>* use = &references;
    if (!stencilSubNodes.IsEmpty()) {
        CollectStencilReferences(own);
        use = &own;
    }
    for (ObjectNode* n = subNodes.GetFirst(); n; n = n->GetNext())
        n->UpdateStencilReferences(*use);
    setFlag(StencilReferencesValid);
}

int ObjectNode::BeginObjectUpdate()
{
    // A count, not a switch, so pairs may nest: two calls of Begin need two of End. Each node
    // counts for itself, which is why the sub-tree should hold the same nodes at both ends of a
    // pair.
    ++updateSuspensionCount;
    for (ObjectNode* n = subNodes.GetFirst(); n; n = n->GetNext())
        n->BeginObjectUpdate();
    for (ObjectNode* n = stencilSubNodes.GetFirst(); n; n = n->GetNext())
        n->BeginObjectUpdate();
    return updateSuspensionCount;
}

int ObjectNode::EndObjectUpdate()
{
    --updateSuspensionCount;
    for (ObjectNode* n = subNodes.GetFirst(); n; n = n->GetNext())
        n->EndObjectUpdate();
    for (ObjectNode* n = stencilSubNodes.GetFirst(); n; n = n->GetNext())
        n->EndObjectUpdate();
    return updateSuspensionCount;
}

void ObjectNode::SetMaterial_Recursive(const QString& materialNodeName, void* argument, MaterialConfig* config)
{
    for (ObjectNode* n = subNodes.GetFirst(); n; n = n->GetNext())
        n->SetMaterial_Recursive(materialNodeName, argument, config);
    for (ObjectNode* n = stencilSubNodes.GetFirst(); n; n = n->GetNext())
        n->SetMaterial_Recursive(materialNodeName, argument, config);
}

bool ObjectNode::IsObjectRoot() const { return false; }

bool ObjectNode::InvokeFunction(const QString& functionName, void*)
{
    fw::logf("%s - %@ : %@", "InvokeFunction", QString("'InvokeFunction' has to be overwritten"), functionName);
    return false;
}

void ObjectNode::BuildSilhouettes_Omni(SilhouetteList& list, int roomId)
{
    // Stencil sub-nodes are left out, so this walk gathers no silhouettes from them.
    for (ObjectNode* n = subNodes.GetFirst(); n; n = n->GetNext())
        n->BuildSilhouettes_Omni(list, roomId);
}

void ObjectNode::BuildSilhouettes_Directional(SilhouetteList& list, int roomId)
{
    for (ObjectNode* n = subNodes.GetFirst(); n; n = n->GetNext())
        n->BuildSilhouettes_Directional(list, roomId);
}

// Owner and instance data.
void ObjectNode::SetOwner(fw::Object* newOwner) { owner = fw::Ref<fw::Object>(newOwner); }

// The node owns the data: what it held is deleted here, and the new data in the destructor or at
// the next change. The same pointer returns early, or the node would keep data it had just
// deleted.
void ObjectNode::SetInstanceData(ObjectNodeResourceInstanceData* data)
{
    if (data == instanceData)
        return;
    delete instanceData;
    instanceData = data;
    // Other geometry: the cached boxes no longer hold.
    clearFlag(OwnAABBValid);
    InvalidateAABB();
}

// Diagnostic dumps.
void ObjectNode::LogTree(const ObjectNode* node, int depth)
{
    if (!node)
        return;
    if (depth == 0)
        fw::log(" ");
    // Three spaces for each level, so a node at depth 2 is indented by six.
    const QString line = QString("   ").repeated(depth) + fw::format("%@", objNodeTypeString(node->GetType()));
    fw::logf("%s - %@", "LogTree", line);
    for (const ObjectNode* n = node->subNodes.GetFirst(); n; n = n->GetNext())
        LogTree(n, depth + 1);
}

void ObjectNode::LogModelStructureTree(int depth) { logRoomTree(depth, "LogModelStructureTree"); }

void ObjectNode::logRoomTree(int depth, const char* logName)
{
    if (depth == 0)
        fw::log(" ");
    // The inherited room is resolved first, so "RoomId_Inherit" is printed only when no ancestor
    // has a room either.
    const int room = GetEffectiveRoom();
    QString roomText;
    if (room == -1)
        roomText = "RoomId_Inherit";
    else if (room == 0)
        roomText = "RoomId_Outside";
    else
        roomText = fw::format("%i", room);
    const QString line =
        QString("   ").repeated(depth) + fw::format("%@ (%@)", objNodeTypeString(GetType()), roomText);
    fw::logf("%s - %@", logName, line);
    // Goes through LogModelStructureTree and not logRoomTree, so logName serves this node's line
    // only.
    for (ObjectNode* n = subNodes.GetFirst(); n; n = n->GetNext())
        n->LogModelStructureTree(depth + 1);
}
