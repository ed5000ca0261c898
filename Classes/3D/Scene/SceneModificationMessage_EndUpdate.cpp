#include "3D/Scene/SceneModificationMessage_EndUpdate.h"

#include "3D/Scene/SceneNode.h"

void SceneModificationMessage_EndUpdate::Apply(SceneNode* s) { s->EndObjectUpdate_Internal(target); }
