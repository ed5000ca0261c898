/*
 * Does not join, as a thread cannot wait for itself.
 */
#include "Classes/3D/Scene/SceneModificationMessage_Shutdown.h"

#include "Classes/3D/Scene/SceneNode.h"

void SceneModificationMessage_Shutdown::Apply(SceneNode* s) { s->GetModificationQueue().StopWithoutJoin(); }
