#include "3D/Scene/SceneModificationMessage_MouseClick.h"

#include "3D/Scene/SceneNode.h"

void SceneModificationMessage_MouseClick::Apply(SceneNode* s) { s->ApplyMouseClick(resolve(s, false)); }
