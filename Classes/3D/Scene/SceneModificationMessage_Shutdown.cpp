#include "3D/Scene/SceneModificationMessage_Shutdown.h"

#include "3D/Scene/SceneNode.h"

void SceneModificationMessage_Shutdown::Apply(SceneNode* s) { s->GetModificationQueue().StopWithoutJoin(); }
