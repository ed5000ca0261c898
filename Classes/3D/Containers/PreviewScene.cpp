/*
 * Passes a preview's camera placement on to its camera state, and provides fallback states that
 * log the call or do nothing when no real ones are supplied. It also holds the helpers that
 * previews use to create and dispose of their own camera.
 */
#include "Classes/3D/Containers/PreviewScene.h"

#include "Classes/3D/Scene/CameraNode.h"
#include "Platform/Core/Log.h"

FW_DEFINE_CLASS(PreviewCameraState, fw::Object, fw::Abstract)
FW_DEFINE_CLASS(PreviewScene, Scene, fw::Abstract)

namespace {

// Without the 3D view's camera states (a test of this layer alone) the previews keep the base scene's camera.
class AbsentPreviewCameraState final : public PreviewCameraState {
public:
    explicit AbsentPreviewCameraState(CameraNode* camera) : camera(camera) {}
    void setScene(Scene*) override {}
    void applyForSize_context(float& size, ObjectNodeReadContext&) override
    {
        fw::logMissing("CameraState::applyForSize:context:");
        // The size is passed by reference, so the caller continues with a definite non-zero value.
        size = 1.0f;
    }
    void applyForSize_cameraNode_context(float& size, ObjectNode*, ObjectNodeReadContext&) override
    {
        fw::logMissing("CameraState::applyForSize:cameraNode:context:");
        size = 1.0f;
    }
    void invalidateAABB() override {}
    void reset() override {}
    fw::Ref<fw::Object> cameraStateDesc() override { return {}; }
    void applyCameraStateDesc(fw::Object*) override {}
    CameraNode* cameraNode() const override { return camera; }

private:
    // Not owned: the state only hands it back through cameraNode.
    CameraNode* camera;
};

struct AbsentPreviewCameraStates final : IPreviewCameraStates {
    fw::Ref<PreviewCameraState> makeEditCameraState(CameraNode* camera) override
    {
        fw::logMissing("EditCameraState");
        return fw::make<AbsentPreviewCameraState>(camera);
    }
    fw::Ref<PreviewCameraState> makeFocusCameraState(CameraNode* camera) override
    {
        fw::logMissing("FocusCameraState");
        return fw::make<AbsentPreviewCameraState>(camera);
    }
};

}  // namespace

IPreviewCameraStates& IPreviewCameraStates::absent()
{
    // The factory has no data of its own, so one instance serves all callers, while each make call
    // returns a new state.
    static AbsentPreviewCameraStates states;
    return states;
}
FW_SEAM_NAME(IPreviewCameraStates);

IFOVConfig* makePreviewFOVConfig() { return new FOVConfig_3D(-1, 1.0f, 10000); }

void deletePreviewCameraOutsideGraphs(CameraNode*& camera)
{
    // A camera with a parent is left to its graph. The caller's pointer is cleared in both cases,
    // so a second call does nothing.
    if (camera && !camera->GetParent())
        camera->Delete();
    camera = nullptr;
}

void PreviewScene::applyCameraForSize_context(float& size, ObjectNodeReadContext& context)
{
    // Without a state, the size and the camera stay as the caller passed them.
    if (_cameraState)
        _cameraState->applyForSize_context(size, context);
}

void PreviewScene::applyCameraForSize_cameraNode_context(float& size, ObjectNode* camera, ObjectNodeReadContext& context)
{
    if (_cameraState)
        _cameraState->applyForSize_cameraNode_context(size, camera, context);
}
