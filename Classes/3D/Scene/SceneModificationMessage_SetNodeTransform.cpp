/*
 * Replaces a node's transform and refreshes what depends on it: lighting, mesh octrees and the
 * picture. An unchanged transform costs none of this.
 */
#include "Classes/3D/Scene/SceneModificationMessage_SetNodeTransform.h"

#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Platform/Core/Log.h"

SceneModificationMessage_SetNodeTransform::SceneModificationMessage_SetNodeTransform(
    SceneNode* s, ObjectNode* node, const pilTransform3D<float>& t)
    : SceneModificationMessage(s, node), transform(t)
{
    if (!node)
        fw::logf("%s - %@ == NULL", "SceneModificationMessage_SetNodeTransform", QString("fpNode"));
}

bool SceneModificationMessage_SetNodeTransform::IsSupersededBy(const SceneModificationMessage& other) const
{
    // Both must set the same non-null node: of two transforms for one node, the later replaces the
    // whole of the earlier.
    return other.GetMessageType() == 9 && target && other.GetTargetNode() == target;
}

void SceneModificationMessage_SetNodeTransform::Apply(SceneNode* s)
{
    if (!target) {
        fw::logf("%s - %@ == NULL", "Apply", QString("node"));
        return;
    }
    if (target->GetTransform() == transform)
        return;
    const bool inUpdate = s->IsInObjectUpdate(target);
    // Lighting is invalidated before and after the change, since the node may light or shade one
    // place, and one room, before it and another after. Both are skipped during an object update.
    if (!inUpdate)
        InvalidateLightingForSubtree(s, target, target->GetEffectiveRoom());
    s->GetLock().RelockWrite();
    target->SetTransform(transform);
    s->GetLock().RelockRead();
    // Picking uses the octrees, which still describe the old placement.
    s->InvalidateMeshOctrees();
    if (!inUpdate)
        InvalidateLightingForSubtree(s, target, target->GetEffectiveRoom());
    s->RequestRedraw();
}
