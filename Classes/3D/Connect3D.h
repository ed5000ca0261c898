#pragma once
// The providers of the scene runtime: template files, the meshes' ray tests, the node kinds.
// Called by the composition root (connectServices), lowest layer first.

void connect3DServices();
