#pragma once
// The building scene's side of room surfaces (ICeilingScene): ceiling containers made with their
// first geometry, group nodes posted under their floor's mirror plane, the containers moved under
// their group's nodes by the scene feed, and geometry, materials, visible parts and the floor
// order sent to them as scene messages.

#include "Classes/Building/CeilingSceneSeams.h"

ICeilingScene& buildingCeilingScene();
