#pragma once
// Points the camera by pitch and yaw from a position; the third angle is not used.

#include "Classes/3D/Scene/ViewModificationMessage.h"
#include "Classes/Base/pilTransform3D.h"

class ViewModificationMessage_SetCameraTarget : public ViewModificationMessage {
public:
    ViewModificationMessage_SetCameraTarget(ObjectNode* camera, const pilVector3D<float>& position,
                                            const pilVector3D<float>& angles)
        : ViewModificationMessage(camera), position(position), angles(angles) {}
    QString GetTypeString() const override { return "SetCameraTarget"; }
    void Apply(SceneNode* scene) override;
    static pilTransform3D<float> TransformFor(const pilVector3D<float>& position, float pitch, float yaw);

private:
    pilVector3D<float> position;
    pilVector3D<float> angles;
};
