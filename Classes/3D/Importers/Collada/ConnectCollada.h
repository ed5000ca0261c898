#pragma once

// Connects the Collada reader to the model readers' seam.
void connectColladaServices();
