#pragma once
// A group's property commands, applied as one batch under one lock upgrade.

#include "Classes/3D/Scene/SceneModificationMessage.h"
#include "Classes/3D/Scene/SetPropertyCmdList.h"
class SceneModificationMessage_SetProperty : public SceneModificationMessage {
public:
    SceneModificationMessage_SetProperty(SceneNode* scene, SetPropertyCmdList* list);
    ~SceneModificationMessage_SetProperty() override;
    void Apply(SceneNode* scene) override;
    // Drops the commands for the node a queued delete is about to remove.
    void Broadcast(SceneModificationMessage* deleteMessage) override;
    virtual void ApplyCommands(SceneNode* scene);
    SetPropertyCmdList* GetCommands() const { return list; }
    QString GetTypeString() const override { return "SetProperty"; }
    int GetMessageType() const override { return 7; }
    bool LocksLighting() const override { return true; }

private:
    SetPropertyCmdList* list;
};
