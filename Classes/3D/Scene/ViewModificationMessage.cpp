#include "3D/Scene/ViewModificationMessage.h"

#include "3D/Scene/SceneNode.h"

ObjectNode* ViewModificationMessage::cameraFor(SceneNode* scene) const
{
    return camera ? camera : scene->GetActiveCamera();
}
