/*
 * Draws and measures chosen faces of a wall-like container through a separate node. Each operation
 * asks GetContainer afresh, since the container may have gone, lets the subclass's selectedFaces
 * turn the mask into material nodes, and works on those. Render sets up the transform and goes
 * through the context's render pass, whose default and no-highlight forms draw the same faces.
 */
#include "Classes/3D/Containers/ContainerVisibleObjectHandle.h"

#include "Classes/3D/Containers/VirtualWallContainer.h"
#include "Classes/3D/Containers/WallContainer.h"
#include "Classes/3D/Scene/MaterialNode.h"
#include "Classes/3D/Scene/RenderContext.h"
#include "Platform/GL/GL.h"

ContainerVisibleObjectHandle::ContainerVisibleObjectHandle(std::shared_ptr<ContainerHandleLink> l, int mask)
    : link(std::move(l)), partMask(mask)
{
}

ObjectNode* ContainerVisibleObjectHandle::GetContainer() const
{
    if (!link)
        return nullptr;
    // The container clears this pointer when it dies, so it is read under the mutex both sides
    // share.
    std::lock_guard<std::mutex> g(link->mutex);
    return link->container;
}

AABB ContainerVisibleObjectHandle::GetAABB_Recursive()
{
    // Starts from the handle's own box, which is also the whole answer once the container is gone.
    AABB box = GetAABB();
    if (ObjectNode* c = GetContainer())
        for (ObjectNode* face : selectedFaces(c))
            box.Merge(face->GetAABB_Recursive());
    return box;
}

void ContainerVisibleObjectHandle::AddToAABB_Recursive(AABB& box, const pilTransform3D<float>& transform)
{
    if (ObjectNode* c = GetContainer())
        for (ObjectNode* face : selectedFaces(c))
            face->AddToAABB_Recursive(box, transform);
}

void ContainerVisibleObjectHandle::Render(RenderContext& context)
{
    if (!GetContainer())
        return;
    if (context.frustumValid && context.IsCulled(GetAABB_Recursive()))
        return;
    const pilTransform3D<float> savedTransform = context.transform;
    // The answer is kept so that the push and the pop below match. The context's transform is set
    // and restored in either case, to stay in step with the GL matrix.
    const bool pushed = !(GetFlags() & IdentityTransform);
    if (pushed) {
        glPushMatrix();
        glMultMatrixf(GetTransform().Data());
    }
    context.transform = GetWorldTransform();
    context.CallRenderPass(*this);
    if (pushed)
        glPopMatrix();
    context.transform = savedTransform;
}

void ContainerVisibleObjectHandle::RenderPass_Default(RenderContext& context)
{
    if (ObjectNode* c = GetContainer())
        for (ObjectNode* face : selectedFaces(c))
            face->Render(context);
}

void ContainerVisibleObjectHandle::RenderPass_NoHighlight(RenderContext& context) { RenderPass_Default(context); }

// A null container gives a null link, and the handle then draws nothing.
WallContainerVisibleObjectHandle::WallContainerVisibleObjectHandle(WallContainer* container, int mask)
    : ContainerVisibleObjectHandle(container ? container->GetHandleLink() : nullptr, mask)
{
}

std::vector<ObjectNode*> WallContainerVisibleObjectHandle::selectedFaces(ObjectNode* container) const
{
    std::vector<ObjectNode*> faces;
    auto* c = static_cast<WallContainer*>(container);
    // The face number is the bit number, so the order of the Face values must match the mask bits.
    // Mask 5 is 1 + 4 and picks faces 0 and 2, the left face and the origin end; a face without a
    // material node is left out.
    for (int f = WallContainer::LeftFace; f <= WallContainer::BottomFace; ++f)
        if ((GetPartMask() & (1 << f)) && c->GetMaterialNode(WallContainer::Face(f)))
            faces.push_back(c->GetMaterialNode(WallContainer::Face(f)));
    return faces;
}

VirtualWallContainerVisibleObjectHandle::VirtualWallContainerVisibleObjectHandle(VirtualWallContainer* container, int mask)
    : ContainerVisibleObjectHandle(container ? container->GetHandleLink() : nullptr, mask)
{
}

std::vector<ObjectNode*> VirtualWallContainerVisibleObjectHandle::selectedFaces(ObjectNode* container) const
{
    using V = VirtualWallContainer;
    std::vector<ObjectNode*> faces;
    auto* c = static_cast<V*>(container);
    // Here one bit stands for two strips, so a table replaces the shift. Its order is the drawing
    // order: mask 2 gives lower right, then upper right, and mask 3 gives all four with the left
    // pair first.
    const std::pair<int, V::Strip> order[4] = {{1, V::LowerLeft}, {1, V::UpperLeft}, {2, V::LowerRight}, {2, V::UpperRight}};
    for (const auto& [bit, strip] : order)
        if ((GetPartMask() & bit) && c->GetMaterialNode(strip))
            faces.push_back(c->GetMaterialNode(strip));
    return faces;
}
