/*
 * Creates, draws and destroys the pooled nodes for model instances, room connectors and mirrors.
 * Create builds a node in a slot of its class's own pool, and Delete names that same pool when the
 * node goes. Drawing hands state down through the RenderContext: a node changes fields such as
 * objectRootNode or reflectionPlaneNode, renders its sub-tree and puts the former values back.
 * Connectors and mirrors also enter themselves in the scene's lists when they are added and leave
 * them when removed.
 */
#include "Classes/3D/Scene/ObjectRootNode.h"

#include "Classes/3D/Resources/FramebufferObject.h"
#include "Classes/3D/Resources/GLStateCache.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "Classes/3D/Resources/ReflectionBehaviour.h"
#include "Classes/3D/Scene/ObjectNodeResource.h"
#include "Classes/3D/Scene/RenderContext.h"
#include "Classes/3D/Scene/Resource.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Platform/Core/Log.h"

#include <typeinfo>

// --- ObjectRootNode ------------------------------------------------------------------------

MemoryPool<ObjectRootNode>& ObjectRootNode::Pool()
{
    // Allocated once and not destroyed at exit, so a node deleted by another static object's
    // destructor still finds its pool.
    static auto* pool = new MemoryPool<ObjectRootNode>;
    return *pool;
}

ObjectRootNode* ObjectRootNode::Create()
{
    void* slot = Pool().Alloc();
    // Placement new builds the node inside the slot. Without a slot no constructor runs and the
    // caller gets null.
    return slot ? new (slot) ObjectRootNode() : nullptr;
}

ObjectRootNode* ObjectRootNode::Create(ObjectNodeResource* r)
{
    void* slot = Pool().Alloc();
    return slot ? new (slot) ObjectRootNode(r) : nullptr;
}

// The three containers are filled from the start because GetProperty copies them without a null
// check; SetDictionaries keeps the same rule.
ObjectRootNode::ObjectRootNode()
    : editorDictionary(fw::Dictionary::create()), attributeDictionary(fw::Dictionary::create()),
      sortedAttributeKeys(fw::Array::create())
{
}

ObjectRootNode::ObjectRootNode(ObjectNodeResource* r)
    : ObjectNode(r), editorDictionary(fw::Dictionary::create()), attributeDictionary(fw::Dictionary::create()),
      sortedAttributeKeys(fw::Array::create())
{
    // The reference taken here is the one the destructor or the next SetResource releases.
    if (r)
        resource = r->Acquire();
}

ObjectRootNode::~ObjectRootNode()
{
    if (resource)
        resource->Release();
    resource = nullptr;
}

void ObjectRootNode::Delete() { DeleteInto(this, Pool()); }

void ObjectRootNode::SetResource(Resource* r)
{
    // Acquiring first matters when the same resource is set again: releasing the last reference
    // first could destroy it before it is acquired. Null just drops the resource held.
    Resource* acquired = r ? r->Acquire() : nullptr;
    if (resource)
        resource->Release();
    resource = acquired;
}

void ObjectRootNode::SetDictionaries(fw::Ref<fw::Dictionary> editor, fw::Ref<fw::Dictionary> attributes,
                                     fw::Ref<fw::Array> keys)
{
    // Null arguments become new empty containers, so the getters do not return null.
    editorDictionary = editor ? editor : fw::Dictionary::create();
    attributeDictionary = attributes ? attributes : fw::Dictionary::create();
    sortedAttributeKeys = keys ? keys : fw::Array::create();
}

// Both names end here and do not reach ObjectNode, and their answers differ: true for flipFaces,
// false for rootFlag. Setting rootFlag also changes IsObjectRoot and opens the dictionaries to
// GetProperty.
bool ObjectRootNode::SetProperty(const QString& name, bool value)
{
    if (name == "flipFaces") {
        flipFaces = value;
        return true;
    }
    if (name == "rootFlag") {
        rootFlag = value;
        return false;
    }
    return ObjectNode::SetProperty(name, value);
}

// The dictionaries are offered while rootFlag is set; otherwise their names go to the base class
// like unknown ones.
void* ObjectRootNode::GetProperty(const QString& name, void* defaultValue) const
{
    if (rootFlag) {
        // A new copy with one reference the caller owns.
        fw::Ref<fw::Object> copy;
        if (name == "editorDictionary")
            copy = editorDictionary->copy();
        else if (name == "attributeDictionary")
            copy = attributeDictionary->copy();
        else if (name == "sortedAttributeKeys")
            copy = sortedAttributeKeys->copy();
        if (copy) {
            // The local Ref gives up its own reference on return, so this extra one keeps the copy
            // alive for the caller, who must release it.
            copy->retain();
            return copy.get();
        }
    }
    return ObjectNode::GetProperty(name, defaultValue);
}

// The exact type is compared, so a derived node such as a room connector is refused even though it
// inherits this method. A flipped root is refused because its culling has to be toggled around its
// own drawing, as Render does.
bool ObjectRootNode::MayDrawMerged() const { return !flipFaces && typeid(*this) == typeid(ObjectRootNode); }

void ObjectRootNode::Render(RenderContext& context)
{
    // Left out before its GL state is saved: most roots of a large plan are outside the frame.
    if (IsLeftOutOfFrame(context) || (context.mergedElsewhere && context.mergedElsewhere->count(this)))
        return;
    std::unique_ptr<GLStateCache> saved = OpenGL::CurrentStateCache() ? GLStateCache::Save() : nullptr;
    const bool root = IsObjectRoot();
    ReflectionPlaneNode* plane = context.reflectionPlaneNode;
    if (root)
        context.reflectionPlaneNode = nullptr;  // no overlay crosses into another object root
    // Toggling is its own inverse, so flips nest: a flipped root inside a flipped root is drawn
    // with the normal culling again. Nothing between the two toggles may return early, or the rest
    // of the frame would be culled the wrong way.
    if (flipFaces)
        RenderContext::ToggleCullFace();
    // A root without the flag leaves the outer one in place, so nodes below it see the nearest
    // flagged root above them.
    ObjectRootNode* outer = context.objectRootNode;
    if (rootFlag)
        context.objectRootNode = this;
    ObjectNode::Render(context);
    context.objectRootNode = outer;
    if (flipFaces)
        RenderContext::ToggleCullFace();
    if (root)
        context.reflectionPlaneNode = plane;
    if (saved)
        GLStateCache::Restore(std::move(saved));
}

// --- RoomConnectorNode -----------------------------------------------------------------------

MemoryPool<RoomConnectorNode>& RoomConnectorNode::Pool()
{
    static auto* pool = new MemoryPool<RoomConnectorNode>;
    return *pool;
}

RoomConnectorNode* RoomConnectorNode::Create()
{
    void* slot = Pool().Alloc();
    return slot ? new (slot) RoomConnectorNode() : nullptr;
}

void RoomConnectorNode::Delete() { DeleteInto(this, Pool()); }

// Both ids start at -1 and are handed to Add as they are, even before a room has been set.
RoomIdSet RoomConnectorNode::GetRoomIds() const
{
    RoomIdSet rooms;
    rooms.Add(roomIdInPositiveZDirection);
    rooms.Add(roomIdInNegativeZDirection);
    return rooms;
}

bool RoomConnectorNode::SetProperty(const QString& name, int value)
{
    const bool positive = name == "roomIdInPositiveZDirection";
    if (positive || name == "roomIdInNegativeZDirection") {
        int& field = positive ? roomIdInPositiveZDirection : roomIdInNegativeZDirection;
        // An unchanged id returns before the scene is told, so repeated sets do not invalidate the
        // room connections.
        if (field == value)
            return true;
        if (positive)
            ObjectNode::SetProperty(QString("roomIdForRendering1"), value);
        else
            SetRoomIdForRendering2(value);
        // Stored before the scene is told, so that it finds the new id if it asks for the rooms
        // during that call.
        field = value;
        if (SceneNode* scene = GetSceneNode())
            scene->OnRoomConnectionsInvalidated();
        return true;
    }
    // The base class runs first; the line after it then has the last word on roomIdForRendering1.
    // With a positive-Z room of 3, setting roomId to 7 still leaves 3 for rendering.
    const bool answer = ObjectRootNode::SetProperty(name, value);
    // A connector always renders with its positive-Z room.
    if (name == "roomId")
        ObjectNode::SetProperty(QString("roomIdForRendering1"), roomIdInPositiveZDirection);
    return answer;
}

int RoomConnectorNode::GetProperty(const QString& name, int defaultValue) const
{
    if (name == "roomIdInPositiveZDirection")
        return roomIdInPositiveZDirection;
    if (name == "roomIdInNegativeZDirection")
        return roomIdInNegativeZDirection;
    return ObjectRootNode::GetProperty(name, defaultValue);
}

void RoomConnectorNode::OnAddedToScene(SceneNode* scene, bool rebuildNow)
{
    ObjectRootNode::OnAddedToScene(scene, rebuildNow);
    if (scene)
        scene->AddRoomConnector(this, rebuildNow);
}

void RoomConnectorNode::OnRemovedFromScene(SceneNode* scene, bool rebuildNow)
{
    ObjectRootNode::OnRemovedFromScene(scene, rebuildNow);
    if (scene)
        scene->RemoveRoomConnector(this, rebuildNow);
}

MemoryPool<ParentRoomConnectorNode>& ParentRoomConnectorNode::Pool()
{
    static auto* pool = new MemoryPool<ParentRoomConnectorNode>;
    return *pool;
}

ParentRoomConnectorNode* ParentRoomConnectorNode::Create()
{
    void* slot = Pool().Alloc();
    return slot ? new (slot) ParentRoomConnectorNode() : nullptr;
}

// Needed although the class adds no data: the inherited Delete would hand the slot to the pool of
// RoomConnectorNode, from which it did not come.
void ParentRoomConnectorNode::Delete() { DeleteInto(this, Pool()); }

// --- ReflectionPlaneNode ---------------------------------------------------------------------

MemoryPool<ReflectionPlaneNode>& ReflectionPlaneNode::Pool()
{
    static auto* pool = new MemoryPool<ReflectionPlaneNode>;
    return *pool;
}

ReflectionPlaneNode* ReflectionPlaneNode::Create(int kind, fw::Object* object, const pilPlane<float>& p)
{
    void* slot = Pool().Alloc();
    if (!slot)
        return nullptr;
    auto* node = new (slot) ReflectionPlaneNode(kind, object);
    // Set after construction, so a behaviour must not read the plane while it is being created.
    node->plane = p;
    return node;
}

// The behaviour receives this node half built: isEnabled, useCount and capture are declared after
// it and not yet initialised.
ReflectionPlaneNode::ReflectionPlaneNode(int kind, fw::Object* object)
    : behaviour(ReflectionBehaviour::CreateBehaviour(kind, this, object))
{
    // The capture target is made by the first capture, on the thread that holds the GL context.
}

ReflectionPlaneNode::~ReflectionPlaneNode()
{
    if (!behaviour)
        fw::logf("%s - %@ == NULL", "~ReflectionPlaneNode", QString("this->behaviour"));
    delete behaviour;
    behaviour = nullptr;
}

void ReflectionPlaneNode::Delete() { DeleteInto(this, Pool()); }

unsigned int ReflectionPlaneNode::GetCaptureTexture() const { return capture ? capture.get()->GetTexture() : 1281; }
uint32_t ReflectionPlaneNode::GetCaptureWidth() const { return capture ? capture.get()->GetWidth() : 0; }
uint32_t ReflectionPlaneNode::GetCaptureHeight() const { return capture ? capture.get()->GetHeight() : 0; }

// The distance and the normal arrive in separate calls, so between them the plane mixes old and
// new values. Both setters take the value yet answer false.
bool ReflectionPlaneNode::SetProperty(const QString& name, float value)
{
    if (name == "d") {
        plane.d = value;
        return false;
    }
    return ObjectNode::SetProperty(name, value);
}

bool ReflectionPlaneNode::SetProperty(const QString& name, const pilVector3D<float>& value)
{
    if (name == "normal") {
        plane.normal = value;
        return false;
    }
    return ObjectNode::SetProperty(name, value);
}

void ReflectionPlaneNode::OnAddedToScene(SceneNode* scene, bool notify)
{
    // Mirrors register before the base class runs and also deregister before it; room connectors
    // do both after it.
    if (scene)
        scene->AddReflectionPlane(this);
    ObjectNode::OnAddedToScene(scene, notify);
}

void ReflectionPlaneNode::OnRemovedFromScene(SceneNode* scene, bool notify)
{
    if (scene)
        scene->RemoveReflectionPlane(this);
    ObjectNode::OnRemovedFromScene(scene, notify);
}

void ReflectionPlaneNode::Render(RenderContext& context)
{
    // Without capturing, the mirror is drawn like a plain node, and the context keeps whatever
    // plane an outer mirror has set.
    if (context.disableReflectionCapture || !isEnabled || !OpenGL::SupportsFramebufferObject()) {
        ObjectNode::Render(context);
        return;
    }
    // Leaving the mirror out of its own capture also stops it from reflecting itself without end.
    if (context.reflectionPlaneNode == this)
        return;  // its own reflection is being captured
    ReflectionPlaneNode* outer = context.reflectionPlaneNode;
    const float* colour = context.highlightColor;
    auto* infos = context.highlightInfos;
    context.reflectionPlaneNode = this;
    // The highlight is switched off for the sub-tree and restored below.
    context.highlightColor = nullptr;
    context.highlightInfos = nullptr;
    if (context.MaterialStackDepth() > 0) {
        // A second entry for the same material gives the sub-tree its own top of stack, which is
        // popped afterwards. An empty stack has no top to repeat, hence the other branch.
        context.PushMaterial(context.TopMaterial());
        ObjectNode::Render(context);
        context.ValidateMaterialStack();
        context.PopMaterial();
    } else {
        ObjectNode::Render(context);
    }
    context.highlightColor = colour;
    context.highlightInfos = infos;
    context.reflectionPlaneNode = outer;
}
