/*
 * Carries a command list from the poster to the scene and owns it throughout. The calls have no
 * common target, so the base gets a null node and each entry names its own.
 */
#pragma once
// A group's function calls on nodes, applied as one batch.

#include "Classes/3D/Scene/SceneModificationMessage.h"
#include "Classes/3D/Scene/InvokeFunctionCmdList.h"
class SceneModificationMessage_InvokeFunction : public SceneModificationMessage {
public:
    SceneModificationMessage_InvokeFunction(SceneNode* scene, InvokeFunctionCmdList* list);
    ~SceneModificationMessage_InvokeFunction() override;
    void Apply(SceneNode* scene) override;
    QString GetTypeString() const override { return "InvokeFunction"; }
    int GetMessageType() const override { return 36; }
    bool LocksLighting() const override { return true; }

private:
    // Owned; null makes Apply do nothing.
    InvokeFunctionCmdList* list;
};
