/*
 * Sets a configuration on one material node under the write lock, then asks for a redraw without
 * touching the lighting. A target that is null or not a MaterialNode is left alone.
 */
#include "Classes/3D/Scene/SceneModificationMessage_SetMaterial.h"

#include "Classes/3D/Scene/MaterialNode.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Platform/Core/Log.h"

SceneModificationMessage_SetMaterial::SceneModificationMessage_SetMaterial(SceneNode* s, ObjectNode* materialNode,
                                                                           MaterialConfig* c, void* a)
    : SceneModificationMessage(s, materialNode), config(c), argument(a), held(static_cast<MConfig*>(a))
{
    // Only logged: the message still exists, and Apply returns early for it.
    if (!materialNode)
        fw::logf("%s - %@", "SceneModificationMessage_SetMaterial", QString("fpMaterialNode"));
}

void SceneModificationMessage_SetMaterial::Apply(SceneNode* s)
{
    if (!target)
        return;
    s->GetLock().RelockWrite();
    // The configuration travels as the message's argument.
    if (auto* m = dynamic_cast<MaterialNode*>(target); m && argument)
        m->SetMaterial(static_cast<MConfig*>(argument));
    s->GetLock().RelockRead();
    s->RequestRedraw();
}
