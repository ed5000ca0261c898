#pragma once
// The providers of the building layer: floors, surroundings, updaters, templates and stair room maps.
// Called by the composition root (connectServices), lowest layer first.

void connectBuildingServices();
