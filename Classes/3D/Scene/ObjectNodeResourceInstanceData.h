#pragma once
// The per-node part of a resource, owned by its node; its destruction gives up the node's
// retain on the resource.

#include "Classes/3D/Scene/Resource.h"

class ObjectNodeResource;

class ObjectNodeResourceInstanceData : public ResourceInstanceData {
public:
    ObjectNodeResourceInstanceData() = default;
    explicit ObjectNodeResourceInstanceData(ObjectNodeResource* resource);
    ObjectNodeResourceInstanceData(const ObjectNodeResourceInstanceData& other) = default;
    ~ObjectNodeResourceInstanceData() override = default;

    virtual ObjectNodeResource* GetResource() const;
    // A new instance data on the same resource (one more retain).
    virtual ObjectNodeResourceInstanceData* Clone() const;
};
