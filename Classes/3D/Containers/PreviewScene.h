#pragma once
// The base of the preview scenes: a scene whose camera a camera state places for the view's size.

#include "Classes/3D/Containers/PreviewCameraState.h"
#include "Classes/3D/Containers/Scene.h"

class IFOVConfig;

class PreviewScene : public Scene, public IFocusScene {
    FW_OBJECT(PreviewScene, Scene)
public:
    PreviewCameraState* cameraState() override { return _cameraState.get(); }
    void setCameraState(PreviewCameraState* state) { _cameraState = fw::Ref<PreviewCameraState>(state); }
    Scene* focusScene() override { return this; }

    void applyCameraForSize_context(float& size, ObjectNodeReadContext& context) override;
    void applyCameraForSize_cameraNode_context(float& size, ObjectNode* camera, ObjectNodeReadContext& context) override;
    bool isGroundPlaneEnabled() override { return true; }

protected:
    fw::Ref<PreviewCameraState> _cameraState;
};

// The field of view of the previews' cameras: derived from the viewport's shape.
IFOVConfig* makePreviewFOVConfig();
// Deletes a preview's camera that no graph holds (a graph deletes the nodes it holds itself).
void deletePreviewCameraOutsideGraphs(CameraNode*& camera);
