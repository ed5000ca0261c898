/*
 * Deletes a node that is in the scene or has already left it. Once the node is gone, target is
 * null, so a second call does nothing.
 */
#include "Classes/3D/Scene/SceneModificationMessage_DeleteNode.h"

#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Platform/Core/Value.h"

SceneModificationMessage_DeleteNode::SceneModificationMessage_DeleteNode(SceneNode* s, ObjectNode* node)
    : SceneModificationMessage(s, node), owner(node ? node->GetOwner() : nullptr)
{
}

void SceneModificationMessage_DeleteNode::Apply(SceneNode* s)
{
    if (!target)
        return;
    s->GetLock().RelockWrite();
    ObjectNode::DetachFromParent(target, true);
    // Measured after detaching but before Delete, while the node still exists.
    InvalidateLightingForSubtree(s, target, target->GetRoomId());
    // Other queued deletions of this node must forget it before it is freed.
    s->ForgetQueuedDeletesOf(target);
    target->Delete();
    target = nullptr;
    s->GetLock().RelockRead();
}

void SceneModificationMessage_DeleteNode::ApplyToRemovedTarget(SceneNode* s)
{
    if (!target)
        return;
    ObjectNode* node = target;
    auto* nodeOwner = dynamic_cast<IObjectNodeDeletionOwner*>(owner.get());
    // The owner may refuse the deletion altogether, or just the detaching; without such an owner
    // both go ahead.
    if (nodeOwner && !nodeOwner->isDeletingValid(node))
        return;
    if (!nodeOwner || nodeOwner->isRemovingFromParentValid(node))
        ObjectNode::DetachFromParent(node, false);
    if (s)
        s->ForgetQueuedDeletesOf(node);
    node->Delete();
    target = nullptr;
}
