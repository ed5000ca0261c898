#pragma once
// Hands the scene a new selection set; the scene owns it once the message is applied.

#include "Classes/3D/Scene/SceneModificationMessage.h"

class InspectorObjectNodeSet;

class SceneModificationMessage_SelectionChanged : public SceneModificationMessage {
public:
    SceneModificationMessage_SelectionChanged(SceneNode* scene, InspectorObjectNodeSet* selection)
        : SceneModificationMessage(scene, nullptr), selection(selection) {}
    // A set never applied goes with the message.
    ~SceneModificationMessage_SelectionChanged() override;
    void Apply(SceneNode* scene) override;
    QString GetTypeString() const override { return "SelectionChanged"; }
    int GetMessageType() const override { return 33; }
    bool LocksLighting() const override { return false; }

private:
    InspectorObjectNodeSet* selection;
};
