/*
 * Hands the target to the scene, which opens the bracket.
 */
#include "Classes/3D/Scene/SceneModificationMessage_BeginUpdate.h"

#include "Classes/3D/Scene/SceneNode.h"

void SceneModificationMessage_BeginUpdate::Apply(SceneNode* s) { s->BeginObjectUpdate_Internal(target); }
