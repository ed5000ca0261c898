/*
 * Resolves with the ground plane, so a miss can still yield a point.
 */
#include "Classes/3D/Scene/SceneModificationMessage_MouseMove.h"

#include "Classes/3D/Scene/SceneNode.h"

void SceneModificationMessage_MouseMove::Apply(SceneNode* s) { s->ApplyMouseMove(resolve(s, true), cameraCopy, viewport); }
