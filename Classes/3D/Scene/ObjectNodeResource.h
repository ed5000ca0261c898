#pragma once
// What a scene node needs of the resource it shows. The resource kinds (meshes, materials,
// imported models) live with the 3D resources and derive from this.

#include "Classes/3D/Scene/AABB.h"
#include "Classes/Base/pilTransform3D.h"

class ObjectNode;
class ObjectNodeResourceInstanceData;

class ObjectNodeResource {
public:
    virtual ~ObjectNodeResource() = default;
    // The resource's own transform, which a node made from it takes as its local transform.
    virtual pilTransform3D<float> GetTransform() const = 0;
    // Extends the box by the resource's geometry placed by the transform; nothing without geometry.
    virtual void AddToAABB(AABB& box, const pilTransform3D<float>& transform) const = 0;
    // Per-node data holding one reference on the resource, or null.
    virtual ObjectNodeResourceInstanceData* CreateInstanceData(ObjectNode* node) = 0;
};
