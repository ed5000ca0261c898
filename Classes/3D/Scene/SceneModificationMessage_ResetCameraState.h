#pragma once
// Asks the scene object to reset its camera state once the changes before it are applied.

#include "Classes/3D/Scene/SceneModificationMessage.h"
#include "Platform/Core/Object.h"
class SceneModificationMessage_ResetCameraState : public SceneModificationMessage {
public:
    SceneModificationMessage_ResetCameraState(SceneNode* scene, fw::Object* sceneObject)
        : SceneModificationMessage(scene, nullptr), sceneObject(sceneObject) {}
    void Apply(SceneNode* scene) override;
    QString GetTypeString() const override { return "ResetCameraState"; }
    int GetMessageType() const override { return 39; }
    bool LocksLighting() const override { return false; }

private:
    fw::Object* sceneObject;  // not retained: the scene object owns the scene
};
