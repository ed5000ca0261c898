#pragma once
// A click in the view, resolved into the node hit.

#include "Classes/3D/Scene/SceneModificationMessage_MouseMessage.h"

class SceneModificationMessage_MouseClick : public SceneModificationMessage_MouseMessage {
public:
    using SceneModificationMessage_MouseMessage::SceneModificationMessage_MouseMessage;
    void Apply(SceneNode* scene) override;
};
