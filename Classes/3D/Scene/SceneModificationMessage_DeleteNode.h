#pragma once
// Detaches a node and deletes it with its ordinary subtree.

#include "Classes/3D/Scene/SceneModificationMessage.h"
#include "Platform/Core/Object.h"
class SceneModificationMessage_DeleteNode : public SceneModificationMessage {
public:
    SceneModificationMessage_DeleteNode(SceneNode* scene, ObjectNode* node);
    void Apply(SceneNode* scene) override;
    void ApplyToRemovedTarget(SceneNode* scene) override;
    bool IsDeleteNode() const override { return true; }
    bool IsSupersededBy(const SceneModificationMessage&) const override { return false; }
    QString GetTypeString() const override { return "DeleteNode"; }
    int GetMessageType() const override { return 3; }
    bool LocksLighting() const override { return true; }

private:
    fw::Ref<fw::Object> owner;  // the target's owner, held from construction to destruction
};
