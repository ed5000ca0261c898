#include "Classes/3D/Scene/SceneModificationMessage_DragPerformed.h"

#include "Classes/3D/Scene/AbsentService.h"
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
    auto onGround = [&](float t) {
        const pilVector3D<float> p = o + d * t;
        return pilVector3D<float>{p.x, 0, p.z};
    };
    if (d.y >= 0)  // upwards (or level: it never meets the ground)
        return onGround(600);
    const float t = -o.y / d.y;
    if (t < 0)
        return onGround(600);
    if (t > 1000)
        return onGround(1000);
    return onGround(t);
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
    pilVector3D<float> origin, direction;
    if (IsKindOfClassNamed(draggedObject.get(), "FurnitureItem")) {
        if (!s->MakeMouseRay(x, y, nullptr, viewport, origin, direction))
            return;
        s->UpdateMeshOctree(1);
        float distance = std::numeric_limits<float>::infinity();
        ObjectNode* node = nullptr;
        int pickId = -1;
        const bool hit = s->CastRay(origin, direction, ignoreFE0, distance, node, pickId);
        const pilVector3D<float> p = FurnitureDropPoint(origin, direction, hit, distance);
        fw::Ref<fw::Object> held = s->LockOwner();
        if (!held)
            return;
        fw::Object* owner = held.get();
        const fw::Value libData = draggedObject->valueForKey("libData");
        const fw::Value document = owner->valueForKey("document");
        fw::RunLoop::main().performOnMainThread([held, libData, document, p] {
            auto args = fw::Array::create({libData, document, fw::Value(fw::Point{p.x, p.z}), fw::Value(p.y)});
            if (held->respondsToSelector("createObjectNode:"))
                held->performSelector("createObjectNode:", fw::Value(args));
        });
        return;
    }
    if (IsKindOfClassNamed(draggedObject.get(), "MaterialItem")) {
        // The drop record belongs to the materials library, which is not part of this runtime yet.
        LogAbsentOnce("DragPerformed", "material drop record");
    }
    if (s->ClearHover())
        s->RequestRedraw();
}
