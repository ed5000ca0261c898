#pragma once
// What the inspector's preview draws of a wall or virtual wall: chosen faces of the container,
// without moving the container's nodes. The preview's visible-object set owns the handle; the
// container may be deleted first (by the building scene), and then the handle shows nothing: the
// two share a link that the container clears when it dies.

#include "Classes/3D/Scene/ObjectNode.h"

#include <memory>
#include <mutex>
#include <vector>

class MaterialNode;

// The container side of the link; the container clears it in its destructor.
struct ContainerHandleLink {
    std::mutex mutex;
    ObjectNode* container = nullptr;
};

class ContainerVisibleObjectHandle : public ObjectNode {
public:
    ContainerVisibleObjectHandle(std::shared_ptr<ContainerHandleLink> link, int partMask);

    int GetPartMask() const { return partMask; }
    // The container, or null once it is gone.
    ObjectNode* GetContainer() const;

    // Made with the ordinary allocator.
    void Delete() override { delete this; }
    ObjectNode* GetOwnerNode() override { return GetContainer(); }
    bool IsVisibleObjectHandle() const override { return true; }
    AABB GetAABB_Recursive() override;
    void AddToAABB_Recursive(AABB& box, const pilTransform3D<float>& transform) override;
    void Render(RenderContext& context) override;
    void RenderPass_Default(RenderContext& context) override;
    void RenderPass_NoHighlight(RenderContext& context) override;

protected:
    // The selected faces' material nodes of the container, in drawing order.
    virtual std::vector<ObjectNode*> selectedFaces(ObjectNode* container) const = 0;

private:
    std::shared_ptr<ContainerHandleLink> link;
    int partMask;
};

class WallContainer;
class VirtualWallContainer;

// Mask bits 1 left, 2 right, 4 origin end, 8 destination end, 16 top, 32 bottom.
class WallContainerVisibleObjectHandle : public ContainerVisibleObjectHandle {
public:
    WallContainerVisibleObjectHandle(WallContainer* container, int partMask);
    QString GetTypeName() const override { return QStringLiteral("WallContainerVisibleObjectHandle"); }

protected:
    std::vector<ObjectNode*> selectedFaces(ObjectNode* container) const override;
};

// Mask bits 1 the left strips (lower, upper), 2 the right ones.
class VirtualWallContainerVisibleObjectHandle : public ContainerVisibleObjectHandle {
public:
    VirtualWallContainerVisibleObjectHandle(VirtualWallContainer* container, int partMask);
    QString GetTypeName() const override { return QStringLiteral("VirtualWallContainerVisibleObjectHandle"); }

protected:
    std::vector<ObjectNode*> selectedFaces(ObjectNode* container) const override;
};
