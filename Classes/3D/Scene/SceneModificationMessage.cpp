/*
 * Supplies the defaults that the kinds of modification override: applying does nothing, no
 * lighting lock is counted, and a queued deletion of the same target supersedes the message.
 */
#include "Classes/3D/Scene/SceneModificationMessage.h"

#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Scene/SceneNode.h"

QString SceneModificationMessage::GetTypeString() const
{
    return "GetTypeString() HAS TO BE OVERWRITTEN (SceneModificationMessage)";
}

void SceneModificationMessage::Apply(SceneNode*) {}
void SceneModificationMessage::ApplyToRemovedTarget(SceneNode*) {}
void SceneModificationMessage::PostTo(SceneNode* s) { s->PostModificationMessage(this); }
bool SceneModificationMessage::LocksLighting() const { return false; }

bool SceneModificationMessage::IsSupersededBy(const SceneModificationMessage& other) const
{
    // Type 3 is DeleteNode. The null test keeps a message without a target from ever matching.
    return other.GetMessageType() == 3 && target && other.GetTargetNode() == target;
}

bool SceneModificationMessage::IsDeleteNode() const { return false; }
void SceneModificationMessage::Broadcast(SceneModificationMessage*) {}

void SceneModificationMessage::InvalidateLightingForSubtree(SceneNode* s, ObjectNode* node, int room)
{
    const AABB box = node->ComputeAABB_Recursive();
    // An empty box has nothing to relight, while an infinite one cannot be narrowed to a region
    // and invalidates everything.
    if (box.IsEmpty())
        return;
    if (box.HasInfiniteExtent())
        s->InvalidateAllLighting();
    else
        s->InvalidateLightingForAABB(box, room);
}
