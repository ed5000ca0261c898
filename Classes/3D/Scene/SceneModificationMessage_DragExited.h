#pragma once
// A library item left the view: the hover is cleared.

#include "Classes/3D/Scene/SceneModificationMessage_DragMessage.h"

class SceneModificationMessage_DragExited : public SceneModificationMessage_DragMessage {
public:
    using SceneModificationMessage_DragMessage::SceneModificationMessage_DragMessage;
    QString GetTypeString() const override { return "DragExited"; }
    int GetMessageType() const override { return 23; }
    void Apply(SceneNode* scene) override;
};
