/*
 * A message without a target node or data of its own: whatever it needs, it reads from the scene
 * when applied.
 */
#pragma once
// The rooms' connections changed: recompute them and relight everything.

#include "Classes/3D/Scene/SceneModificationMessage.h"

class SceneModificationMessage_InvalidateRoomConnections : public SceneModificationMessage {
public:
    explicit SceneModificationMessage_InvalidateRoomConnections(SceneNode* scene) : SceneModificationMessage(scene, nullptr) {}
    void Apply(SceneNode* scene) override;
    // Apply covers the whole scene, so one more message of type 37 makes this one redundant.
    bool IsSupersededBy(const SceneModificationMessage& other) const override { return other.GetMessageType() == 37; }
    QString GetTypeString() const override { return "InvalidateRoomConnections"; }
    int GetMessageType() const override { return 37; }
    bool LocksLighting() const override { return true; }

};
