/*
 * Hands the target to the scene, which closes the bracket.
 */
#include "Classes/3D/Scene/SceneModificationMessage_EndUpdate.h"

#include "Classes/3D/Scene/SceneNode.h"

void SceneModificationMessage_EndUpdate::Apply(SceneNode* s) { s->EndObjectUpdate_Internal(target); }
