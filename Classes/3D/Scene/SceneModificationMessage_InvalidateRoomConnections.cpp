/*
 * Recomputes the connections under the write lock, then invalidates all lighting back under the
 * read lock.
 */
#include "Classes/3D/Scene/SceneModificationMessage_InvalidateRoomConnections.h"

#include "Classes/3D/Scene/SceneNode.h"

void SceneModificationMessage_InvalidateRoomConnections::Apply(SceneNode* s)
{
    s->GetLock().RelockWrite();
    s->OnRoomConnectionsInvalidated();
    s->GetLock().RelockRead();
    s->InvalidateAllLighting();
}
