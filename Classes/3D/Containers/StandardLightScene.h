#pragma once
// The building scene's side of lights placed by the building: the default bulbs
// (IStandardLightScene), each an object root holding one white omni light, and the description
// writer shared with the window lights.

#include "Classes/Base/pilVector3D.h"
#include "Classes/Building/StandardLightSceneSeams.h"

class ObjectNode;
class SceneNode;

// Puts the node at the position, gives every light source of its sub-tree (itself included) the
// luminance and the node the room id: as scene messages when a graph is given, else at once (a
// node that no scene holds yet).
void ApplyLightDesc(ObjectNode* node, const pilVector3D<float>& position, float luminance, int roomId, SceneNode* graph);

IStandardLightScene& buildingStandardLightScene();
