#pragma once
// The building scene's side of walls, virtual walls and junctions (the model's IWallScene): it
// makes their containers, posts them into the document's graph, and turns the scene feed's
// requests into update data and typed property commands on the containers.

struct IWallScene;

IWallScene& buildingWallScene();
