#include "Classes/3D/Scene/SceneModificationMessage_SetMaterial.h"

#include "Classes/3D/Scene/AbsentService.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Platform/Core/Log.h"

SceneModificationMessage_SetMaterial::SceneModificationMessage_SetMaterial(SceneNode* s, ObjectNode* materialNode,
                                                                           MaterialConfig* c, void* a)
    : SceneModificationMessage(s, materialNode), config(c), argument(a)
{
    if (!materialNode)
        fw::logf("%s - %@", "SceneModificationMessage_SetMaterial", QString("fpMaterialNode"));
    if (config)
        LogAbsentOnce("SceneModificationMessage_SetMaterial", "3D use of material configurations");
}

void SceneModificationMessage_SetMaterial::Apply(SceneNode* s)
{
    if (!target)
        return;
    s->GetLock().RelockWrite();
    // The material node kind takes the configuration's material.
    LogAbsentOnce("SceneModificationMessage_SetMaterial::Apply", "material nodes");
    s->GetLock().RelockRead();
    s->RequestRedraw();
}
