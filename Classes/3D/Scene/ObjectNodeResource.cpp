/*
 * Builds a tree of scene nodes that mirrors a tree of resources. UpdateSceneObject makes one node
 * through the overridable UpdateSceneObject_Internal, then AddChildSubtrees recurses into the
 * children and attaches their results. Children are shared by retain count, one retain per entry
 * in the list.
 */
#include "Classes/3D/Scene/ObjectNodeResource.h"

#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Scene/ObjectNodeResourceInstanceData.h"

ObjectNodeResource::ObjectNodeResource() : Resource(false) {}

ObjectNodeResource::~ObjectNodeResource()
{
    // Balances the Acquire in AddChild; a child added twice is released twice.
    for (Resource* child : children)
        if (child)
            child->Release();
    children.RemoveAll();
}

ObjectNodeResourceInstanceData* ObjectNodeResource::CreateInstanceData(ObjectNode*)
{
    return new ObjectNodeResourceInstanceData(this);
}

void ObjectNodeResource::AddToAABB(AABB&, const pilTransform3D<float>&) const {}

void ObjectNodeResource::CollectMaterialNodes(pilMutableArray<MaterialNodeResource*>& collector)
{
    // Adds nothing for this resource itself, so a kind that belongs in the collector must override
    // this. Children of other resource kinds are skipped.
    for (Resource* child : children)
        if (auto* node = dynamic_cast<ObjectNodeResource*>(child))
            node->CollectMaterialNodes(collector);
}

ObjectNode* ObjectNodeResource::UpdateSceneObject(const UpdateSceneObjectParams* params)
{
    ObjectNode* node = UpdateSceneObject_Internal(params);
    // No node here means no subtree either: the children are not visited.
    if (!node)
        return nullptr;
    AddChildSubtrees(node, params);
    return node;
}

void ObjectNodeResource::AddChildSubtrees(ObjectNode* node, const UpdateSceneObjectParams* params)
{
    for (Resource* child : children) {
        auto* kind = dynamic_cast<ObjectNodeResource*>(child);
        if (!kind)
            continue;
        // A child that yields null is left out, and its siblings still follow.
        if (ObjectNode* sub = kind->UpdateSceneObject(params))
            node->AddSubNode(sub, true);
    }
}

ObjectNode* ObjectNodeResource::UpdateSceneObject_Internal(const UpdateSceneObjectParams*)
{
    return ObjectNode::Create(this);
}

void ObjectNodeResource::AddChild(Resource* child)
{
    if (!child)
        return;
    child->Acquire();
    children.Add(child);
}

ObjectNodeResourceInstanceData::ObjectNodeResourceInstanceData(ObjectNodeResource* r) : ResourceInstanceData(r) {}

ObjectNodeResource* ObjectNodeResourceInstanceData::GetResource() const
{
    return static_cast<ObjectNodeResource*>(resource);
}

ObjectNodeResourceInstanceData* ObjectNodeResourceInstanceData::Clone() const
{
    // Copies exactly this type, so a derived class with its own data must override Clone to keep
    // it.
    return new ObjectNodeResourceInstanceData(*this);
}
