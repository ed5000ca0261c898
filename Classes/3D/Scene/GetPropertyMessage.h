#pragma once
// An asynchronous read of a node's property: applied by the property-query worker, answered
// to a delegate on the main thread with the value boxed as a pointer.

#include "Classes/3D/Scene/SceneMessage.h"
#include "Platform/Core/Object.h"

class GetPropertyMessage : public SceneMessage {
public:
    GetPropertyMessage(ObjectNode* target, const QString& propertyName, fw::Object* delegate,
                       const fw::Selector& selector);
    // The delegate is given back on the main thread.
    ~GetPropertyMessage() override;

    ObjectNode* GetTargetNode() const override { return target; }
    QString GetTypeString() const override { return "GetTypeString() HAS TO BE OVERWRITTEN (GetPropertyMessage)"; }
    void ApplyToRemovedTarget(SceneNode*) override {}
    void PostTo(SceneNode* scene) override;
    virtual bool LocksLighting() const { return false; }
    virtual int GetMessageType() const = 0;

protected:
    // Sends the selector with the value to the delegate on the main thread, not waiting.
    void Answer(void* value);

    fw::Ref<fw::Object> delegate;
    fw::Selector selector;
    ObjectNode* target;
    QString propertyName;
};
