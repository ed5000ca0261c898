#pragma once
// A library item entered the view: hover the node under it.

#include "Classes/3D/Scene/SceneModificationMessage_DragMessage.h"

class SceneModificationMessage_DragEntered : public SceneModificationMessage_DragMessage {
public:
    using SceneModificationMessage_DragMessage::SceneModificationMessage_DragMessage;
    QString GetTypeString() const override { return "DragEntered"; }
    int GetMessageType() const override { return 25; }
    void Apply(SceneNode* scene) override;
};
