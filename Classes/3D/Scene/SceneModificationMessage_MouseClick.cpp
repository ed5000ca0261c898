/*
 * Resolves without the ground plane: a miss leaves the node null.
 */
#include "Classes/3D/Scene/SceneModificationMessage_MouseClick.h"

#include "Classes/3D/Scene/SceneNode.h"

void SceneModificationMessage_MouseClick::Apply(SceneNode* s) { s->ApplyMouseClick(resolve(s, false)); }
