#pragma once
// The top of a model's resource tree; its scene node is an object root node, which holds the
// model resource while it exists.

#include "Classes/3D/Scene/ObjectNodeResource.h"
#include "Classes/3D/Scene/ObjectNodeResourceInstanceData.h"

class ModelResource;

class ObjectRootResource : public ObjectNodeResource {
public:
    ObjectNodeResourceInstanceData* CreateInstanceData(ObjectNode* owner) override;
    ObjectNode* UpdateSceneObject_Internal(const UpdateSceneObjectParams* params) override;
    // The walk, with the new root node made to hold the model.
    ObjectNode* UpdateSceneObject(const UpdateSceneObjectParams* params, ModelResource* model);
    using ObjectNodeResource::UpdateSceneObject;

    // Numbers the reader read with a decimal comma as a point, for the user who imports the model.
    int decimalCommasRead = 0;
};

class ObjectRootResourceInstanceData : public ObjectNodeResourceInstanceData {
public:
    explicit ObjectRootResourceInstanceData(ObjectRootResource* r) : ObjectNodeResourceInstanceData(r) {}
    ObjectNode* UpdateSceneObject_Internal(const UpdateSceneObjectParams* params);
};
