#pragma once
// The GL textures and the offscreen material pictures as the materials see them (IMaterialGL).

struct IMaterialGL;
IMaterialGL& applicationMaterialGL();
