/*
 * Carries no data and no target node: Apply reaches the queue through the scene it is given. It
 * leaves the lighting unlocked.
 */
#pragma once
// Stops the modification queue from inside its own worker.

#include "Classes/3D/Scene/SceneModificationMessage.h"

class SceneModificationMessage_Shutdown : public SceneModificationMessage {
public:
    explicit SceneModificationMessage_Shutdown(SceneNode* scene) : SceneModificationMessage(scene, nullptr) {}
    void Apply(SceneNode* scene) override;
    QString GetTypeString() const override { return "Shutdown"; }
    int GetMessageType() const override { return 38; }
    bool LocksLighting() const override { return false; }

};
