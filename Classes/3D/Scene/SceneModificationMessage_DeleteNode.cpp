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
    InvalidateLightingForSubtree(s, target, target->GetRoomId());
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
    if (owner && owner->respondsToSelector("isDeletingValid:") &&
        !owner->performSelector("isDeletingValid:", fw::Value::pointer(node)).toBool())
        return;
    bool detach = true;
    if (owner && owner->respondsToSelector("isRemovingFromParentValid:"))
        detach = owner->performSelector("isRemovingFromParentValid:", fw::Value::pointer(node)).toBool();
    if (detach)
        ObjectNode::DetachFromParent(node, false);
    if (s)
        s->ForgetQueuedDeletesOf(node);
    node->Delete();
    target = nullptr;
}
