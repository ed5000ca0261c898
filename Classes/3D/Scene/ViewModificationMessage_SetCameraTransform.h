/*
 * Carries a ready-made transform to the scene's view thread, where Apply sets it on the camera.
 */
#pragma once
// Replaces the camera's local transform as a whole.

#include "Classes/3D/Scene/ViewModificationMessage.h"
#include "Classes/Base/pilTransform3D.h"

class ViewModificationMessage_SetCameraTransform : public ViewModificationMessage {
public:
    ViewModificationMessage_SetCameraTransform(ObjectNode* camera, const pilTransform3D<float>& transform)
        : ViewModificationMessage(camera), transform(transform) {}
    QString GetTypeString() const override { return "SetCameraTransform"; }
    void Apply(SceneNode* scene) override;

private:
    // Held by value, so it stays valid after the caller's own transform is gone.
    pilTransform3D<float> transform;
};
