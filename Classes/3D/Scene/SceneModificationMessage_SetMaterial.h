#pragma once
// Gives one material node a material configuration.

#include "Classes/3D/Resources/ResourceSeams.h"
#include "Classes/3D/Scene/SceneModificationMessage.h"

class MaterialConfig;

class SceneModificationMessage_SetMaterial : public SceneModificationMessage {
public:
    SceneModificationMessage_SetMaterial(SceneNode* scene, ObjectNode* materialNode, MaterialConfig* config,
                                         void* argument);
    void Apply(SceneNode* scene) override;
    QString GetTypeString() const override { return "SetMaterial"; }
    int GetMessageType() const override { return 5; }
    bool LocksLighting() const override { return false; }

private:
    MaterialConfigRef config;  // held until the message is gone: it waits for a scene thread
    void* argument;
    MConfigIn3DUse held;  // the argument is the configuration
};
