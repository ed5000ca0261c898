#include "3D/Scene/ViewModificationMessage_SetCameraTransform.h"

#include "3D/Scene/SceneNode.h"

void ViewModificationMessage_SetCameraTransform::Apply(SceneNode* scene)
{
    ObjectNode* c = cameraFor(scene);
    if (!c)
        return;
    // The view thread holds only a priority read lock while the renderer reads the camera
    // under its own; the write lock makes the replacement whole for every reader.
    scene->GetLock().UnlockPriorityRead();
    scene->GetLock().LockWrite();
    c->SetTransform(transform);
    scene->GetLock().UnlockWrite();
    scene->GetLock().LockPriorityRead();
    scene->RequestRedraw();
}
