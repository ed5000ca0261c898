#pragma once
// Answers the target's pointer property of the given name ("this" answers the node itself).

#include "Classes/3D/Scene/GetPropertyMessage.h"

class GetObjectPropertyMessage : public GetPropertyMessage {
public:
    using GetPropertyMessage::GetPropertyMessage;
    QString GetTypeString() const override { return "GetObjectProperty"; }
    void Apply(SceneNode* scene) override;
    int GetMessageType() const override { return 2; }
};
