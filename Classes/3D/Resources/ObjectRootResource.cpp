/*
 * Makes the root scene node of a model and ties it to the model resource before the children are
 * added below it.
 */
#include "Classes/3D/Resources/ObjectRootResource.h"

#include "Classes/3D/Resources/ResourceSeams.h"

ObjectNodeResourceInstanceData* ObjectRootResource::CreateInstanceData(ObjectNode*)
{
    return new ObjectRootResourceInstanceData(this);
}

ObjectNode* ObjectRootResource::UpdateSceneObject_Internal(const UpdateSceneObjectParams*)
{
    return fw::Seam<ISceneNodeKinds>::get().CreateObjectRootNode(this);
}

ObjectNode* ObjectRootResource::UpdateSceneObject(const UpdateSceneObjectParams* params, ModelResource* model)
{
    ObjectNode* node = UpdateSceneObject_Internal(params);
    // Without a root there is no parent for the children, so the walk ends here.
    if (!node)
        return nullptr;
    fw::Seam<ISceneNodeKinds>::get().SetObjectRootResource(node, model);
    AddChildSubtrees(node, params);
    return node;
}

ObjectNode* ObjectRootResourceInstanceData::UpdateSceneObject_Internal(const UpdateSceneObjectParams*)
{
    // The cast holds because the constructor accepts nothing but an ObjectRootResource.
    return fw::Seam<ISceneNodeKinds>::get().CreateObjectRootNode(static_cast<ObjectRootResource*>(GetResource()));
}
