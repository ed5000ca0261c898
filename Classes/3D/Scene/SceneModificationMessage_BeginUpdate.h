#pragma once
// Opens an update bracket of one node: its lighting is redone from its old and new boxes at the end.

#include "Classes/3D/Scene/SceneModificationMessage.h"

class SceneModificationMessage_BeginUpdate : public SceneModificationMessage {
public:
    SceneModificationMessage_BeginUpdate(SceneNode* scene, ObjectNode* node) : SceneModificationMessage(scene, node) {}
    void Apply(SceneNode* scene) override;
    bool IsSupersededBy(const SceneModificationMessage&) const override { return false; }
    QString GetTypeString() const override { return "BeginUpdate"; }
    int GetMessageType() const override { return 19; }
    bool LocksLighting() const override { return true; }

};
