// Pointer input, drags and the selection of the scene's view: rays through the camera, picking
// through the mesh octrees.

#include "Classes/3D/Scene/CameraNode.h"
#include "Classes/3D/Scene/InspectorObjectNodeSet.h"
#include "Classes/3D/Scene/MeshNode.h"
#include "Classes/3D/Scene/Ray.h"
#include "Classes/3D/Scene/ObjectNodeReadContext.h"
#include "Classes/3D/Scene/SceneModificationMessage_DragEntered.h"
#include "Classes/3D/Scene/SceneModificationMessage_DragExited.h"
#include "Classes/3D/Scene/SceneModificationMessage_DragPerformed.h"
#include "Classes/3D/Scene/SceneModificationMessage_DragUpdated.h"
#include "Classes/3D/Scene/SceneModificationMessage_MouseClick.h"
#include "Classes/3D/Scene/SceneModificationMessage_MouseMove.h"
#include "Classes/3D/Scene/SceneModificationMessage_SelectionChanged.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Platform/Core/Array.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/Core/Value.h"

namespace {
// Messages are applied with the camera as it was when the event happened.
ObjectNode* copyCamera(ObjectNode* camera)
{
    // A null camera, or a node of another type, gives null; the message then resolves through the
    // active camera.
    auto* c = dynamic_cast<CameraNode*>(camera);
    if (!c)
        return nullptr;
    CameraNode* copy = CameraNode::CreateCopy(*c);
    // The world transform becomes the copy's own, so it keeps the placement that the original gets
    // from its parents.
    if (copy)
        copy->SetTransform(c->GetWorldTransform());
    return copy;
}
}  // namespace

bool SceneNode::MakeMouseRay(float x, float y, ObjectNode* camera, const pilRectangle<int>& viewport,
                             pilVector3D<float>& origin, pilVector3D<float>& direction)
{
    // A null camera falls back to the active one. An active camera is required even when another
    // is passed in; without it the ray is zeroed and the result is false.
    auto* c = dynamic_cast<CameraNode*>(camera ? camera : GetActiveCamera());
    if (!GetActiveCamera() || !c) {
        origin = {};
        direction = {};
        return false;
    }
    const Ray ray = CameraNode::CreatePickRay(*c, x, y, viewport);
    origin = ray.origin;
    direction = ray.direction;
    return true;
}

// Valid indexes are 0 and 1; others give null, which the callers below check. Mouse picking uses
// 1.
MeshOctreeContainer* SceneNode::GetMeshOctreeContainer(int which)
{
    return which == 0 || which == 1 ? &meshOctrees[which] : nullptr;
}

// Builds the octree only if it is not built yet, so calling this before each pick is cheap while
// the graph stays the same.
void SceneNode::UpdateMeshOctree(int which)
{
    MeshOctreeContainer* octree = GetMeshOctreeContainer(which);
    if (!octree || octree->IsBuilt())
        return;
    pilMutableArray<ObjectNode*> meshList, stencilMeshList;
    {
        // The registry is locked just long enough to copy the node pointers. The build, which may
        // take longer, runs without the mutex.
        std::lock_guard<std::mutex> g(registryMutex);
        meshNodes.ForEach([&](MeshNode* mesh) { meshList.Add(mesh); });
        stencilMeshNodes.ForEach([&](MeshNode* mesh) { stencilMeshList.Add(mesh); });
    }
    octree->Build(meshList, stencilMeshList);
}

// Does not build the octree: call UpdateMeshOctree with the same index first.
ObjectNode* SceneNode::CastRay(RayQuery& query, int which)
{
    MeshOctreeContainer* octree = GetMeshOctreeContainer(which);
    return octree ? octree->CastRay(query) : nullptr;
}

ObjectNode* SceneNode::CastRayClosest(RayQuery& query, int which, RayHitRecord& hit)
{
    MeshOctreeContainer* octree = GetMeshOctreeContainer(which);
    return octree ? octree->CastRayClosest(query, hit) : nullptr;
}

// Finds the nearest mesh hit in octree 1. On a miss node is null, while distance and pickId keep
// the caller's values.
bool SceneNode::CastRay(const pilVector3D<float>& origin, const pilVector3D<float>& direction, bool, float& distance,
                        ObjectNode*& node, int& pickId)
{
    const Ray ray(origin, direction);
    RayQuery query = RayQuery::Unlimited(ray);
    RayHitRecord hit = RayHitRecord::Unlimited();
    node = CastRayClosest(query, 1, hit);
    if (!node)
        return false;
    distance = hit.distance;
    pickId = hit.pickId;
    return true;
}

// Picks at once, without a message. True does not imply a node: a hit on the ground sets only the
// point, so callers must check hit.node. On false the point is left as it was.
bool SceneNode::PickPoint(float x, float y, ObjectNode* camera, const pilRectangle<int>& viewport, bool ground,
                          SceneMouseHit& hit)
{
    hit.node = nullptr;
    hit.pickId = -1;
    pilVector3D<float> origin, direction;
    if (!MakeMouseRay(x, y, camera, viewport, origin, direction))
        return false;
    // A pick after a change of the graph sees the change.
    UpdateMeshOctree(1);
    float distance = 0;
    ObjectNode* node = nullptr;
    int pickId = -1;
    if (CastRay(origin, direction, false, distance, node, pickId)) {
        hit.point = origin + direction * distance;
        hit.node = node;
        hit.pickId = pickId;
        return true;
    }
    if (ground && !(direction.y > 0) && direction.y != 0) {
        // The ground is y = 0. From height 5 with direction.y -0.25, t is 20 and the point lies 20
        // directions along the ray. A level or rising ray never gets here.
        const float t = -origin.y / direction.y;
        if (t >= 0) {
            hit.point = origin + direction * t;
            return true;
        }
    }
    return false;
}

bool SceneNode::ignoresFE0Meshes() const
{
    // Without an owner, or with one that lacks the interface, the answer is false.
    auto* graphOwner = dynamic_cast<ISceneGraphOwner*>(owner);
    return graphOwner && graphOwner->doGetIgnoreFE0Meshes();
}

void SceneNode::OnMouseMove(const SceneMouseEvent& event, ObjectNode* camera, const pilRectangle<int>& viewport)
{
    // The camera is copied now, on the caller's side, so later camera moves do not shift this
    // event. The message deletes the copy.
    PostModificationMessage(new SceneModificationMessage_MouseMove(this, event, viewport,
                                                                   copyCamera(camera),
                                                                   ignoresFE0Meshes()));
}

void SceneNode::OnMouseClick(const SceneMouseEvent& event, ObjectNode* camera, const pilRectangle<int>& viewport)
{
    PostModificationMessage(new SceneModificationMessage_MouseClick(this, event, viewport,
                                                                    copyCamera(camera),
                                                                    ignoresFE0Meshes()));
}

// Runs when the message is applied. The position is stored first, whatever was hit, so
// GetMousePosition follows the mouse even over empty ground.
void SceneNode::ApplyMouseMove(const SceneMouseHit& hit, ObjectNode*, const pilRectangle<int>&)
{
    {
        std::lock_guard<std::mutex> g(inputMutex);
        mousePosition = hit.point;
    }
    // Only a node still in this scene's graph can be hovered; otherwise the hover is cleared.
    if (hit.node && ObjectNode::ContainsSubNode(this, hit.node, true)) {
        // Moving within the same node changes nothing, so no redraw is requested.
        if (hit.node == hoveredNode.load())
            return;
        SetHover(hit.node, ObjectNode::GetObjectRootNode(hit.node));
        RequestRedraw();
        return;
    }
    ClearHover();
}

void SceneNode::ApplyMouseClick(const SceneMouseHit& hit)
{
    // Stays empty for a click on nothing, and the owner is still told. For a hit it holds four
    // values in fixed order: root, node, pick id, modifier flags.
    fw::Ref<fw::Array> details = fw::Array::create();
    if (hit.node) {
        ObjectNode* root = ObjectNode::GetObjectRootNode(hit.node);
        // A node without an object root is logged and the owner hears nothing of the click.
        if (!root) {
            fw::log(QString::asprintf(
                "WARNING! SceneNode::OnObjectNodeClicked() -> no ObjectRootNode found forObjectNode '%p'\n",
                static_cast<void*>(hit.node)));
            return;
        }
        // The modifier flags decide whether the click replaces, extends or thins the selection.
        details = fw::Array::create({fw::Value::pointer(root), fw::Value::pointer(hit.node), fw::Value(hit.pickId),
                                     fw::Value(quint64(hit.event.modifierFlags))});
    }
    // The reference is captured by the closure, which keeps the owner alive until the main thread
    // has run it. If the owner is already gone, the click is dropped.
    fw::Ref<fw::Object> held = LockOwner();
    if (!held)
        return;
    fw::RunLoop::main().performOnMainThread([held, details] {
        if (auto* graphOwner = dynamic_cast<ISceneGraphOwner*>(held.get()))
            graphOwner->onObjectRootNodeClicked(*details);
    });
}

pilVector3D<float> SceneNode::GetMousePosition()
{
    // Shares the mutex with ApplyMouseMove, so a reader cannot see a half-written vector.
    std::lock_guard<std::mutex> g(inputMutex);
    return mousePosition;
}

// The four drag handlers differ only in the message type, so it is the template argument. A new
// kind needs a constructor that takes these same arguments.
template <class DragKind>
void SceneNode::postDrag(float x, float y, fw::Object* dragged, const pilRectangle<int>& bounds)
{
    PostModificationMessage(new DragKind(this, x, y, dragged, bounds, nullptr, ignoresFE0Meshes()));
}

void SceneNode::OnDraggingEntered(float x, float y, fw::Object* dragged, const pilRectangle<int>& bounds)
{
    postDrag<SceneModificationMessage_DragEntered>(x, y, dragged, bounds);
}
void SceneNode::OnDraggingUpdated(float x, float y, fw::Object* dragged, const pilRectangle<int>& bounds)
{
    postDrag<SceneModificationMessage_DragUpdated>(x, y, dragged, bounds);
}
void SceneNode::OnDraggingExited(float x, float y, fw::Object* dragged, const pilRectangle<int>& bounds)
{
    postDrag<SceneModificationMessage_DragExited>(x, y, dragged, bounds);
}
void SceneNode::OnDraggingPerformed(float x, float y, fw::Object* dragged, const pilRectangle<int>& bounds)
{
    postDrag<SceneModificationMessage_DragPerformed>(x, y, dragged, bounds);
}

namespace {
// Compares by content, not just by pointer. Null equals only null, and is checked first because
// the content comparison dereferences both.
bool sameSelection(InspectorObjectNodeSet* a, InspectorObjectNodeSet* b)
{
    if (!a || !b)
        return a == b;
    return a == b || *a == *b;
}
}  // namespace

void SceneNode::DeleteSelection(InspectorObjectNodeSet* set) { delete set; }

// Takes ownership of the set. One equal to the current selection is deleted here, unless it is the
// very object in use; any other goes to the message.
void SceneNode::OnSelectionChanged(InspectorObjectNodeSet* set)
{
    if (sameSelection(selection.load(), set)) {
        if (set != selection.load())
            DeleteSelection(set);
        return;
    }
    PostModificationMessage(new SceneModificationMessage_SelectionChanged(this, set));
}

void SceneNode::ApplySelection(InspectorObjectNodeSet* set)
{
    // The exchange installs the new set and yields the old one in one step. The old one is deleted
    // after that, unless the same pointer was passed again, which would free the set in use. A
    // null set clears the selection.
    InspectorObjectNodeSet* previous = selection.exchange(set);
    if (previous != set)
        DeleteSelection(previous);
    RequestRedraw();
}

void SceneNode::Redraw() { RequestRedraw(); }

void SceneNode::Render(RenderContext& context)
{
    // One read context serves the whole render and is cleared only after drawing ends.
    ObjectNodeReadContext readContext(this, true);
    RenderForOwner(context, readContext);
    readContext.Clear();
}
