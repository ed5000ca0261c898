#pragma once
// Answers a new array (owned by the receiver) of the non-null pointer properties of every node
// of one type in the target's subtree.

#include "Classes/3D/Scene/GetPropertyMessage.h"

class GetObjectPropertyMessage_Recursive : public GetPropertyMessage {
public:
    GetObjectPropertyMessage_Recursive(unsigned int nodeType, ObjectNode* target, const QString& propertyName,
                                       fw::Object* delegate, const fw::Selector& selector)
        : GetPropertyMessage(target, propertyName, delegate, selector), nodeType(nodeType) {}
    QString GetTypeString() const override { return "GetObjectProperty_Recursive"; }
    void Apply(SceneNode* scene) override;
    int GetMessageType() const override { return 3; }

private:
    unsigned int nodeType;
};
