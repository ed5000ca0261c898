#pragma once
// The building as the scene's render state sees it: where the camera stands, the rooms at a plan
// point, the rooms behind a room's doors and across its stairs, and the doors and windows outside
// a set of rooms.

struct IRenderSceneBuilding;

IRenderSceneBuilding& buildingRenderScene();
