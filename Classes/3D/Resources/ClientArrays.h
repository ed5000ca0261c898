#pragma once
// What a draw call hands to OpenGL::SetClientArrays: which client arrays are on, and their data.

#include <cstdint>

struct ClientArrays {
    bool vertex = false;
    bool normal = false;
    bool color = false;
    bool texCoord[4] = {false, false, false, false};
    const float* vertices = nullptr;     // three floats per vertex
    const float* normals = nullptr;      // three floats per vertex
    const uint8_t* colors = nullptr;     // three bytes per vertex
    const float* texCoords[4] = {nullptr, nullptr, nullptr, nullptr};  // two floats per vertex each
};
