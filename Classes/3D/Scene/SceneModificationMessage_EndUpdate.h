/*
 * Declares the counterpart of the BeginUpdate message, which counts a lighting lock while it
 * waits.
 */
#pragma once
// Closes an update bracket of one node.

#include "Classes/3D/Scene/SceneModificationMessage.h"

class SceneModificationMessage_EndUpdate : public SceneModificationMessage {
public:
    SceneModificationMessage_EndUpdate(SceneNode* scene, ObjectNode* node) : SceneModificationMessage(scene, node) {}
    void Apply(SceneNode* scene) override;
    // Even a queued deletion of the node does not drop this message, so an opened bracket still
    // gets its end.
    bool IsSupersededBy(const SceneModificationMessage&) const override { return false; }
    QString GetTypeString() const override { return "EndUpdate"; }
    int GetMessageType() const override { return 18; }
    bool LocksLighting() const override { return true; }

};
