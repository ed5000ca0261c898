/*
 * Resolves the camera and sets the stored transform on it; without a camera nothing happens.
 */
#include "Classes/3D/Scene/ViewModificationMessage_SetCameraTransform.h"

#include "Classes/3D/Scene/SceneNode.h"

void ViewModificationMessage_SetCameraTransform::Apply(SceneNode* scene)
{
    ObjectNode* c = cameraFor(scene);
    if (!c)
        return;
    replaceCameraTransform(scene, c, transform);
}
