#pragma once
// The per-node part of a resource, owned by its node; its destruction gives up the node's
// reference on the resource.

class ObjectNodeResource;

class ObjectNodeResourceInstanceData {
public:
    virtual ~ObjectNodeResourceInstanceData() = default;
    virtual ObjectNodeResource* GetResource() const = 0;
};
