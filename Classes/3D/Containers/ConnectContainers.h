#pragma once
// The providers of the scene's containers: the walls', ceilings', objects', lights' and stairs' scene sides.
// Called by the composition root (connectServices), lowest layer first.

void connectContainersServices();
