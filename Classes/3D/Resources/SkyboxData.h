#pragma once
// One sky of a scene (day or night): its light intensity while active, its colour and its six faces in
// the shared texture container.

#include "Classes/Base/pilColorRGBA.h"
#include "Platform/GL/GL.h"

struct SkyboxData {
    float globalLightIntensity = 0;
    pilColorRGBA<float> color;
    GLuint* faces[6] = {};  // top, left, right, front, back, bottom

    // The shared texture container exists (it is retained before any scene is made).
    void InitDay();
    void InitNight();
};
