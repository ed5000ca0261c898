/*
 * Turns a drop into a call to the scene's owner, chosen by the class of the dragged object.
 * Furniture gets a drop point from a ray cast, a material gets the material node above the mesh
 * hit, and anything else leaves just the hover to clear. The owner is called on the main thread,
 * and the closure holds a reference that keeps it alive until then.
 */
#include "Classes/3D/Scene/SceneModificationMessage_DragPerformed.h"

#include "Classes/3D/Scene/MatDragInfo.h"
#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Platform/Core/Array.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/Core/Value.h"

#include <limits>
#include <mutex>

pilVector3D<float> SceneModificationMessage_DragPerformed::FurnitureDropPoint(const pilVector3D<float>& o,
                                                                              const pilVector3D<float>& d, bool hit,
                                                                              float distance)
{
    if (hit)
        return o + d * distance;
    // Height is forced to 0 even where the ray has not reached the ground at that distance. From
    // (0, 2, 0) along (0.6, -0.8, 0), t is 2.5 and the point is (1.5, 0, 0).
    auto onGround = [&](float t) {
        const pilVector3D<float> p = o + d * t;
        return pilVector3D<float>{p.x, 0, p.z};
    };
    if (d.y >= 0)  // upwards (or level: it never meets the ground)
        return onGround(600);
    const float t = -o.y / d.y;
    // Happens when the origin is below the ground and the ray points down: height -1 with d.y -1
    // gives t = -1, a crossing behind the origin.
    if (t < 0)
        return onGround(600);
    // A nearly level ray meets the ground very far off: height 2 with d.y -0.001 gives t = 2000,
    // which is held to 1000.
    if (t > 1000)
        return onGround(1000);
    return onGround(t);
}

bool SceneModificationMessage_DragPerformed::castAtDrop(SceneNode* s, ObjectNode* camera, DropRay& ray) const
{
    if (!s->MakeMouseRay(x, y, camera, viewport, ray.origin, ray.direction))
        return false;
    s->UpdateMeshOctree(1);
    int pickId = -1;
    // A miss still answers true with a null node: furniture then falls back to the ground, while
    // dropMaterial gives up.
    if (!s->CastRay(ray.origin, ray.direction, ignoreFE0, ray.distance, ray.node, pickId))
        ray.node = nullptr;
    return true;
}

void SceneModificationMessage_DragPerformed::Apply(SceneNode* s)
{
    if (!draggedObject)
        return;
    if (!IsKindOfClassNamed(draggedObject.get(), "GalleryItem")) {
        if (s->ClearHover())
            s->RequestRedraw();
        return;
    }
    if (IsKindOfClassNamed(draggedObject.get(), "FurnitureItem")) {
        DropRay ray;
        if (!castAtDrop(s, nullptr, ray))
            return;
        const pilVector3D<float> p = FurnitureDropPoint(ray.origin, ray.direction, ray.node != nullptr, ray.distance);
        fw::Ref<fw::Object> held = s->LockOwner();
        if (!held)
            return;
        fw::Object* owner = held.get();
        const fw::Value libData = draggedObject->valueForKey("libData");
        const fw::Value document = owner->valueForKey("document");
        fw::RunLoop::main().performOnMainThread([held, libData, document, p] {
            // The position travels in two parts, x and z as a point and the height as a separate
            // last argument.
            auto args = fw::Array::create({libData, document, fw::Value(fw::Point{p.x, p.z}), fw::Value(p.y)});
            if (auto* graphOwner = dynamic_cast<ISceneGraphOwner*>(held.get()))
                graphOwner->createObjectNode(*args);
        });
        return;
    }
    if (IsKindOfClassNamed(draggedObject.get(), "MaterialItem"))
        dropMaterial(s);
    if (s->ClearHover())
        s->RequestRedraw();
}

void SceneModificationMessage_DragPerformed::dropMaterial(SceneNode* s)
{
    DropRay ray;
    if (!castAtDrop(s, cameraCopy, ray) || !ray.node)
        return;
    ObjectNode* hit = ray.node;
    // The material slot is the first material node from the hit upwards.
    ObjectNode* slot = hit;
    // The walk begins with the hit itself; if it passes the topmost parent without a material
    // node, the drop is ignored.
    while (slot && slot->GetType() != kMaterialNodeType)
        slot = slot->GetParent();
    if (!slot)
        return;
    fw::Ref<fw::Object> held = s->LockOwner();
    if (!held)
        return;
    ObjectNode* root = ObjectNode::GetObjectRootNode(hit);
    auto info = fw::make<MatDragInfo>();
    info->initWithIntersectedContainerNode(root ? root : hit, draggedObject->valueForKey("configID").toString(),
                                           slot->GetProperty(QStringLiteral("name")));
    fw::RunLoop::main().performOnMainThread([held, info] {
        if (auto* graphOwner = dynamic_cast<ISceneGraphOwner*>(held.get()))
            graphOwner->onMaterialDropped(info);
    });
}
