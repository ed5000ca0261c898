#pragma once
// The mouse moved over the view: the hover follows the node under it.

#include "Classes/3D/Scene/SceneModificationMessage_MouseMessage.h"

class SceneModificationMessage_MouseMove : public SceneModificationMessage_MouseMessage {
public:
    using SceneModificationMessage_MouseMessage::SceneModificationMessage_MouseMessage;
    void Apply(SceneNode* scene) override;
};
