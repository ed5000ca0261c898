#pragma once
// Gives the material nodes of a name below a node (or the whole scene) a material configuration.

#include "Classes/3D/Resources/ResourceSeams.h"
#include "Classes/3D/Scene/SceneModificationMessage.h"

class MaterialConfig;

class SceneModificationMessage_SetMaterial_Recursive : public SceneModificationMessage {
public:
    SceneModificationMessage_SetMaterial_Recursive(SceneNode* scene, ObjectNode* node, const QString& materialNodeName,
                                                   MaterialConfig* config, void* argument);
    void Apply(SceneNode* scene) override;
    QString GetTypeString() const override { return "SetMaterialRecursive"; }
    int GetMessageType() const override { return 4; }
    bool LocksLighting() const override { return false; }

private:
    QString name;
    MaterialConfigRef config;  // held until the message is gone: it waits for a scene thread
    void* argument;
    MConfigIn3DUse held;  // the argument is the configuration
};
