#pragma once
// The plan's 3D-view selection manager meets the document's building scene here, above both.

class IPlanSceneSelection;

IPlanSceneSelection& applicationPlanSceneSelection();
