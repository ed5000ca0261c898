// What every node inherits for drawing and ray tests: the room filter, the frustum cull, the
// local transform on the GL matrix, the four-step stencil cut-out of its stencil sub-nodes, and
// the box-pruned descent of the ray tests.

#include "Classes/3D/Resources/GLStateCache.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "Classes/3D/Scene/MeshBatches.h"
#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Scene/Ray.h"
#include "Classes/3D/Scene/RenderContext.h"
#include "Classes/3D/Scene/SubNodeCullIndex.h"
#include "Platform/GL/GL.h"

#include <typeinfo>

namespace {
bool acceptedByRoomSet(const ObjectNode& node, const AcceptedRoomSet& rooms)
{
    return node.GetRoomIdForRendering1() == -2 || rooms.IsAccepted(node.GetRoomIdForRendering1());
}

void renderList(const pilLinkedList<ObjectNode>& list, RenderContext& context)
{
    for (ObjectNode* n = list.GetFirst(); n; n = n->GetNext())
        n->Render(context);
}

// The step, with or without the counting bit.
void setStencilStep(RenderContext& context, uint32_t step)
{
    const uint32_t mask = RenderContext::StencilStepMask | RenderContext::StencilCounting;
    context.renderPass = (context.renderPass & ~mask) | step;
}

void stencilTest(bool on)
{
    if (GLStateCache* c = OpenGL::CurrentStateCache())
        c->SetStencilTestEnabled(on);
    else if (on)
        glEnable(GL_STENCIL_TEST);
    else
        glDisable(GL_STENCIL_TEST);
}

// A little farther in depth, so that what meets the lining in its planes wins there.
void pushLiningBack(bool on)
{
    if (on) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1, 1);
    } else {
        glPolygonOffset(0, 0);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
}

// Sets the depth test's function and answers the one it replaces.
GLint swapDepthFunc(GLint func)
{
    GLint previous = GL_LESS;
    if (GLStateCache* c = OpenGL::CurrentStateCache()) {
        previous = c->depthFunc;
        c->SetDepthFunc(func);
    } else {
        glGetIntegerv(GL_DEPTH_FUNC, &previous);
        glDepthFunc(GLenum(func));
    }
    return previous;
}

// The box entry is nearer than the query's limit.
bool rayEntersWithin(const RayQuery& q, const Ray& ray, const AABB& box)
{
    float t = 0;
    return IntersectRayBox(ray, box, t) && t * t <= q.maxDistanceSquared;
}
}  // namespace

bool ObjectNode::IsLeftOutOfFrame(const RenderContext& context)
{
    return !acceptedByRoomSet(*this, context.acceptedRoomSet) ||
           (context.frustumValid && context.IsCulled(GetAABB_Recursive()));
}

SubNodeCullIndex* ObjectNode::subNodeCullIndex()
{
    SubNodeCullIndex* index = cullIndex.load(std::memory_order_acquire);
    if (!index) {
        // Frames of two views may reach it at once; the one that loses gives its copy back.
        auto* made = new SubNodeCullIndex;
        if (cullIndex.compare_exchange_strong(index, made, std::memory_order_acq_rel))
            index = made;
        else
            delete made;
    }
    return index;
}

void ObjectNode::CollectSubNodesToDraw(const RenderContext& context, std::vector<ObjectNode*>& out)
{
    if (!context.frustumValid || subNodes.GetCount() < SubNodeCullIndex::kMinimumSubNodes) {
        for (ObjectNode* n = subNodes.GetFirst(); n; n = n->GetNext())
            out.push_back(n);
        return;
    }
    subNodeCullIndex()->Collect(*this, context, out);
}

void ObjectNode::RenderSubNodes(RenderContext& context)
{
    // A long list seen from outside: runs of its sub-nodes drawn with their meshes merged.
    if (subNodes.GetCount() >= SubNodeCullIndex::kMinimumSubNodes && MeshBatches::AppliesTo(context)) {
        subNodeCullIndex()->Batches(context.reflectionDepth > 0).Render(*this, context);
        return;
    }
    if (!context.frustumValid || subNodes.GetCount() < SubNodeCullIndex::kMinimumSubNodes) {
        renderList(subNodes, context);
        return;
    }
    std::vector<ObjectNode*> drawn;
    CollectSubNodesToDraw(context, drawn);
    for (ObjectNode* n : drawn)
        n->Render(context);
}

void ObjectNode::Render(RenderContext& context)
{
    if (IsLeftOutOfFrame(context) || (context.mergedElsewhere && context.mergedElsewhere->count(this)))
        return;
    ++context.drawnCount;
    if (context.drawnNodes)
        context.drawnNodes->push_back(this);
    const pilTransform3D<float> savedTransform = context.transform;
    const bool pushed = !hasFlag(IdentityTransform);
    if (pushed) {
        glPushMatrix();
        glMultMatrixf(localTransform.Data());
    }
    context.transform = GetWorldTransform();

    const bool stencils = !stencilSubNodes.IsEmpty();
    const uint32_t savedPass = context.renderPass;
    if (stencils) {
        // Count the stencil volumes into the stencil buffer without touching colour or depth:
        // front faces raise it, back faces lower it, so what lies inside a volume ends non-zero.
        stencilTest(false);
        glClear(GL_STENCIL_BUFFER_BIT);
        stencilTest(true);
        glStencilFunc(GL_ALWAYS, 1, 0xffff);
        glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDepthMask(GL_FALSE);
        // In the see-through pass the opening's own lining and model already lie in the depth
        // buffer, in the volume's planes: counted against them the mark would break up into dots
        // and let the see-through face over them. The volume is counted wherever it is seen.
        const bool seeThroughPass = (context.renderPass & RenderContext::TransparentPass) != 0;
        const GLint depthTest = seeThroughPass ? swapDepthFunc(GL_ALWAYS) : 0;
        setStencilStep(context, 2 | RenderContext::StencilCounting);
        renderList(stencilSubNodes, context);
        if (seeThroughPass)
            swapDepthFunc(depthTest);
        glStencilFunc(GL_ALWAYS, 0, 0xffff);
        glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
        RenderContext::ToggleCullFace();
        setStencilStep(context, 1 | RenderContext::StencilCounting);
        // There the lining lies in the depth buffer pushed back (below); its back faces are
        // tested against it pushed back alike.
        if (seeThroughPass)
            pushLiningBack(true);
        renderList(stencilSubNodes, context);
        if (seeThroughPass)
            pushLiningBack(false);
        RenderContext::ToggleCullFace();
        glDepthMask(GL_TRUE);
        stencilTest(false);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // In colour only the parts of this pass: what is opaque was drawn in the opaque pass, and
        // drawn again it would fight the host's faces it meets in their planes.
        setStencilStep(context, 1);
        pushLiningBack(true);
        renderList(stencilSubNodes, context);
        pushLiningBack(false);
        stencilTest(true);
        glStencilFunc(GL_EQUAL, 0, 0xffffffff);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        context.renderPass = savedPass;
    }

    context.CallRenderPass(*this);
    RenderSubNodes(context);

    if (stencils) {
        stencilTest(false);
        setStencilStep(context, 3);
        renderList(stencilSubNodes, context);
        context.renderPass = savedPass;
    }
    if (pushed)
        glPopMatrix();
    context.transform = savedTransform;
}

bool ObjectNode::MayDrawMerged() const { return typeid(*this) == typeid(ObjectNode); }

void ObjectNode::RenderPass_Default(RenderContext&) {}
void ObjectNode::RenderPass_NoHighlight(RenderContext&) {}
void ObjectNode::RenderPass_GeometryOnly(RenderContext&) {}
void ObjectNode::RenderPass_Flare(RenderContext&) {}

ObjectNode* ObjectNode::GetAnyRayIntersectedObjectNode(const RayQuery& q)
{
    if (subNodes.IsEmpty() || !q.ray)
        return nullptr;
    const AABB box = GetAABB_Recursive();
    if (box.IsEmpty() || !rayEntersWithin(q, *q.ray, box))
        return nullptr;
    for (ObjectNode* n = subNodes.GetFirst(); n; n = n->GetNext())
        if (ObjectNode* hit = n->GetAnyRayIntersectedObjectNode(q))
            return hit;
    return nullptr;
}

ObjectNode* ObjectNode::GetFirstRayIntersectedObjectNode(const RayQuery& q, RayHitRecord& hit)
{
    if (!q.ray)
        return nullptr;
    const AABB box = GetAABB_Recursive();
    const bool boxPasses = !box.IsEmpty() && rayEntersWithin(q, *q.ray, box);
    if (!boxPasses)
        return nullptr;
    const pilLinkedList<ObjectNode>* list = !subNodes.IsEmpty() ? &subNodes
                                            : (!stencilSubNodes.IsEmpty() ? &stencilSubNodes : nullptr);
    if (!list)
        return nullptr;
    // Each answer is nearer than the record was, so the last one is the nearest.
    ObjectNode* nearest = nullptr;
    for (ObjectNode* n = list->GetFirst(); n; n = n->GetNext())
        if (ObjectNode* found = n->GetFirstRayIntersectedObjectNode(q, hit))
            nearest = found;
    return nearest;
}

bool ObjectNode::IsAnyPrimitiveIntersectedByRays(const RayQuery& q)
{
    if (subNodes.IsEmpty() || !q.ray || !q.secondRay)
        return false;
    const AABB box = GetAABB_Recursive();
    float t = 0;
    if (box.IsEmpty() || !rayEntersWithin(q, *q.ray, box) || !IntersectRayBox(*q.secondRay, box, t))
        return false;
    for (ObjectNode* n = subNodes.GetFirst(); n; n = n->GetNext())
        if (n->IsAnyPrimitiveIntersectedByRays(q))
            return true;
    return false;
}
