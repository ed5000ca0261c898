#pragma once
// The orbit cameras of the previews: a horizontal and a vertical angle and a zoom factor around a
// centre taken from the scene's objects. The edit state fixes centre and distance when it is
// reset; the focus state fits the scene's current object box at every render, with a cache the
// scene's worker may drop at any time.

#include "Classes/3D/Containers/PreviewCameraState.h"
#include "Classes/3D/Scene/AABB.h"
#include "Classes/Base/pilTransform3D.h"

#include <memory>
#include <mutex>

class CameraStateDesc : public fw::Object, public ICameraStateDesc {
    FW_OBJECT(CameraStateDesc, fw::Object)
public:
    CameraStateDesc* init();  // not to be used: logs, zero values
    CameraStateDesc* initWithHorizontal(float horizontal, float vertical, float zoom);
    float horizontal() const { return _horizontal; }
    float vertical() const { return _vertical; }
    float zoom() const { return _zoom; }
    bool isValid() const override;
    QString debugString() const;

private:
    float _horizontal = 0, _vertical = 0, _zoom = 0;
};

class CameraState : public PreviewCameraState {
    FW_OBJECT(CameraState, PreviewCameraState)
public:
    CameraState* initWithCameraNode(CameraNode* camera);
    CameraNode* cameraNode() const override { return _cameraNode; }
    void setScene(Scene* scene) override { _scene = scene; }
    void rotateHorizontal(float d);
    void rotateVertical(float d);
    void zoom(float d);
    float horizontal() const { return _horizontal; }
    float vertical() const { return _vertical; }
    float zoomFactor() const { return _zoom; }
    void applyForSize_context(float& size, ObjectNodeReadContext& context) override;
    void applyForSize_cameraNode_context(float& size, ObjectNode* camera, ObjectNodeReadContext& context) override;
    void invalidateAABB() override {}
    void reset() override;
    fw::Ref<fw::Object> cameraStateDesc() override;
    void applyCameraStateDesc(fw::Object* desc) override;

    // The orbit transform: the camera at centre + Z × distance, looking at the centre.
    static pilTransform3D<float> orbitTransform(float horizontal, float vertical, const pilVector3D<float>& centre,
                                                float distance);
    // The eye distance at which the box fits a view angle of 65 degrees.
    static float fittedDistance(const AABB& box);

protected:
    void _applyTransform(const pilTransform3D<float>& t, ObjectNode* camera, const char* operation);
    Scene* _scene = nullptr;            // not retained: the scene holds the state
    CameraNode* _cameraNode = nullptr;  // not owned
    float _horizontal = 0, _vertical = 0, _zoom = 0;
};

class EditCameraState : public CameraState {
    FW_OBJECT(EditCameraState, CameraState)
public:
    void reset() override;
    void applyForSize_cameraNode_context(float& size, ObjectNode* camera, ObjectNodeReadContext& context) override;
    pilVector3D<float> center() const { return _center; }
    float cameraDistance() const { return _cameraDistance; }

private:
    pilVector3D<float> _center{0, 0, 0};
    float _cameraDistance = 0;
};

class FocusCameraState : public CameraState {
    FW_OBJECT(FocusCameraState, CameraState)
public:
    void applyForSize_cameraNode_context(float& size, ObjectNode* camera, ObjectNodeReadContext& context) override;
    void invalidateAABB() override;
    bool hasCachedAABB();

private:
    std::recursive_mutex _lc;
    std::unique_ptr<AABB> _aabb;
};

// The provider of the previews' camera states.
IPreviewCameraStates& previewCameraStatesProvider();
