#pragma once
// A node of a model's resource tree: a group with its transform and children. The scene node
// made from it takes the transform as its local transform and keeps instance data holding one
// retain on it. The 3D resources derive the root, mesh and material kinds from this.

#include "Classes/3D/Scene/AABB.h"
#include "Classes/3D/Scene/Resource.h"
#include "Classes/Base/pilMutableArray.h"
#include "Classes/Base/pilTransform3D.h"

class ObjectNode;
class ObjectNodeResourceInstanceData;
class MaterialNodeResource;

class ObjectNodeResource : public Resource {
public:
    // Made without a cache, deleted by its last release.
    ObjectNodeResource();
    // Releases every child.
    ~ObjectNodeResource() override;

    // Per-node data holding one retain on the resource, or null.
    virtual ObjectNodeResourceInstanceData* CreateInstanceData(ObjectNode* owner);
    // The resource's own transform, which a node made from it takes as its local transform.
    virtual pilTransform3D<float> GetTransform() const { return transform; }
    // Extends the box by the resource's geometry placed by the transform; nothing without geometry.
    virtual void AddToAABB(AABB& box, const pilTransform3D<float>& transform) const;
    // Hands every material node resource of the subtree to the collector, in tree order.
    virtual void CollectMaterialNodes(pilMutableArray<MaterialNodeResource*>& collector);
    // The scene node of this resource with the subtrees of its children, or null.
    virtual ObjectNode* UpdateSceneObject(const UpdateSceneObjectParams* params);
    // The one scene node of this resource.
    virtual ObjectNode* UpdateSceneObject_Internal(const UpdateSceneObjectParams* params);

    void SetTransform(const pilTransform3D<float>& t) { transform = t; }
    // Appends with one retain.
    void AddChild(Resource* child);
    const pilMutableArray<Resource*>& GetChildren() const { return children; }

protected:
    // The walk below a node already made (the root kind makes its own).
    void AddChildSubtrees(ObjectNode* node, const UpdateSceneObjectParams* params);

private:
    pilTransform3D<float> transform;
    pilMutableArray<Resource*> children;
};
