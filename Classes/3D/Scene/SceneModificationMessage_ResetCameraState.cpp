/*
 * Resets through the owner interface; a null object or one without that interface is skipped.
 */
#include "Classes/3D/Scene/SceneModificationMessage_ResetCameraState.h"

#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/3D/Scene/SceneOwners.h"

void SceneModificationMessage_ResetCameraState::Apply(SceneNode*)
{
    if (auto* owner = dynamic_cast<ISceneGraphOwner*>(sceneObject))
        owner->resetCameraState();
}
