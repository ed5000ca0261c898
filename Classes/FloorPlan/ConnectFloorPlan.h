#pragma once
// The providers of the plan: view updaters, drag snapping, multi-selection, gap tools, wall messages, splitting.
// Called by the composition root (connectServices), lowest layer first.

void connectFloorPlanServices();
