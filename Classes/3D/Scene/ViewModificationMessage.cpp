/*
 * Helpers shared by the camera messages.
 */
#include "Classes/3D/Scene/ViewModificationMessage.h"

#include "Classes/3D/Scene/SceneNode.h"

ObjectNode* ViewModificationMessage::cameraFor(SceneNode* scene) const
{
    return camera ? camera : scene->GetActiveCamera();
}

void ViewModificationMessage::replaceCameraTransform(SceneNode* scene, ObjectNode* c, const pilTransform3D<float>& t)
{
    // No lock is held between these two calls, so another writer may get in first. The read lock
    // is retaken below because the caller still expects to hold it.
    scene->GetLock().UnlockPriorityRead();
    scene->GetLock().LockWrite();
    c->SetTransform(t);
    scene->GetLock().UnlockWrite();
    scene->GetLock().LockPriorityRead();
    scene->RequestRedraw();
}
