/*
 * Moves a node under the write lock, doing nothing if it is already there.
 */
#include "Classes/3D/Scene/SceneModificationMessage_SetPosition.h"

#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Scene/SceneNode.h"

void SceneModificationMessage_SetPosition::Apply(SceneNode* s)
{
    if (!target || target->GetTransform().translation == position)
        return;
    const bool inUpdate = s->IsInObjectUpdate(target);
    // Uses the room before the move; the call below asks again, as the move may change it.
    if (!inUpdate)
        InvalidateLightingForSubtree(s, target, target->GetEffectiveRoom());
    s->GetLock().RelockWrite();
    target->SetPosition(position);
    s->GetLock().RelockRead();
    if (!inUpdate)
        InvalidateLightingForSubtree(s, target, target->GetEffectiveRoom());
    s->RequestRedraw();
}
