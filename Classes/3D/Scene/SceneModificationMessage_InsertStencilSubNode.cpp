/*
 * Adds each child under the write lock, then measures and relights it under the read lock.
 */
#include "Classes/3D/Scene/SceneModificationMessage_InsertStencilSubNode.h"

#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Scene/SceneNode.h"

void SceneModificationMessage_InsertStencilSubNode::Apply(SceneNode* s)
{
    // Tells the inherited destructor not to delete the children as never inserted.
    applied = true;
    for (auto& [parent, child] : pairs) {
        if (!parent || !child)
            continue;
        settled(child);
        s->GetLock().RelockWrite();
        parent->AddStencilSubNode(child, true);
        s->GetLock().RelockRead();
        InvalidateLightingForSubtree(s, child, -1);
    }
}
