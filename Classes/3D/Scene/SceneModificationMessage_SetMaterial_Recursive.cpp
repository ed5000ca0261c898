#include "3D/Scene/SceneModificationMessage_SetMaterial_Recursive.h"

#include "3D/Scene/ObjectNode.h"
#include "3D/Scene/SceneNode.h"

void SceneModificationMessage_SetMaterial_Recursive::Apply(SceneNode* s)
{
    s->GetLock().RelockWrite();
    ObjectNode* on = target ? target : static_cast<ObjectNode*>(s);
    on->SetMaterial_Recursive(name, argument, config);
    s->GetLock().RelockRead();
    s->RequestRedraw();
}
