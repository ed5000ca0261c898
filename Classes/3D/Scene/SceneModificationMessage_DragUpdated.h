#pragma once
// A library item moved over the view: hover the node and, for a material, its material node.

#include "Classes/3D/Scene/SceneModificationMessage_DragMessage.h"

class SceneModificationMessage_DragUpdated : public SceneModificationMessage_DragMessage {
public:
    using SceneModificationMessage_DragMessage::SceneModificationMessage_DragMessage;
    QString GetTypeString() const override { return "DragUpdated"; }
    int GetMessageType() const override { return 24; }
    void Apply(SceneNode* scene) override;
};
