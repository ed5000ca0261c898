/*
 * Stores the new translation by value, with the node as the base's target, so the caller's vector
 * need not outlive the call. Apply compares it with the translation in the node's transform.
 */
#pragma once
// Moves a node to a new translation.

#include "Classes/3D/Scene/SceneModificationMessage.h"
#include "Classes/Base/pilVector3D.h"
class SceneModificationMessage_SetPosition : public SceneModificationMessage {
public:
    SceneModificationMessage_SetPosition(SceneNode* scene, ObjectNode* node, const pilVector3D<float>& position)
        : SceneModificationMessage(scene, node), position(position) {}
    void Apply(SceneNode* scene) override;
    QString GetTypeString() const override { return "SetNodePosition"; }
    int GetMessageType() const override { return 8; }
    bool LocksLighting() const override { return true; }

private:
    pilVector3D<float> position;
};
