#include "Classes/3D/Scene/SceneModificationMessage_ResetCameraState.h"

#include "Classes/3D/Scene/SceneNode.h"

void SceneModificationMessage_ResetCameraState::Apply(SceneNode*)
{
    if (sceneObject && sceneObject->respondsToSelector("resetCameraState"))
        sceneObject->performSelector("resetCameraState");
}
