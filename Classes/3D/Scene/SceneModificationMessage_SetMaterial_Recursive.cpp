/*
 * Passes a name and a configuration to the recursive setter under the write lock, then asks for a
 * redraw.
 */
#include "Classes/3D/Scene/SceneModificationMessage_SetMaterial_Recursive.h"

#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Scene/SceneNode.h"

SceneModificationMessage_SetMaterial_Recursive::SceneModificationMessage_SetMaterial_Recursive(
    SceneNode* s, ObjectNode* node, const QString& materialNodeName, MaterialConfig* c, void* a)
    : SceneModificationMessage(s, node), name(materialNodeName), config(c), argument(a), held(static_cast<MConfig*>(a))
{
}

void SceneModificationMessage_SetMaterial_Recursive::Apply(SceneNode* s)
{
    s->GetLock().RelockWrite();
    // A null target means the whole scene: the scene is itself a node, so the search starts at it.
    ObjectNode* on = target ? target : static_cast<ObjectNode*>(s);
    on->SetMaterial_Recursive(name, argument, config.get());
    s->GetLock().RelockRead();
    s->RequestRedraw();
}
