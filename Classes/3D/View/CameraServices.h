#pragma once
// The 3D view's side of the camera: the providers of ICameraServices (the camera's managers, its
// plan view and storeys), of ICameraActions (the items' focus and fly-around commands) and of the
// previews' camera states, installed by connectCameraServices at the composition root.

#include "Classes/Model/CameraManagers.h"

class IModelDocument;

// The document of an accessor's transaction, or of the camera's building.
IModelDocument* cameraDocumentOf(CameraRep* camera, AccessorServices* accessor);

// Installs the providers and registers the camera's factory defaults ("cameraSensitivity" 1,
// "autoFloorChangeAfterNavigation" 1).
void connectCameraServices();
