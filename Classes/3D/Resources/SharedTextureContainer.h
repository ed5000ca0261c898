#pragma once
// The textures every 3D view shares (ground, flare, glass, paving, sky faces, navigation overlays),
// loaded once per process on the first retain made while the global GL context exists, and kept
// for the process. A retain before that context loads nothing: a texture made then would have no
// context to live in, and the container would keep the failed names for good.

#include "Platform/GL/GL.h"

#include <atomic>
#include <cstdint>

struct SharedOverlayImage {
    GLuint texture = 1281;
    double size[2] = {0, 0};
};

class SharedTextureContainer {
public:
    static constexpr int kOverlayCount = 21;
    static const char* const kOverlayNames[kOverlayCount];
    static const char* const kSkyFaceNames[6];  // top, left, right, front, back, bottom

    // Counts a user; the first one makes the container, the first with the global context loads
    // its textures (in place: users that retained earlier see them).
    static SharedTextureContainer* Retain();
    static void Release();  // the container and its textures stay
    static SharedTextureContainer* Shared();  // null before the first retain
    static int UserCount();

    // Kind 0 day, 1 night: loads that kind's six faces on its first retain.
    void RetainSkyboxTextures(int kind);
    void ReleaseSkyboxTextures(int kind);

    GLuint groundPlane = 1281;
    GLuint flare = 1281;
    GLuint glass = 1281;
    GLuint bottom = 1281;
    GLuint paving = 1281;
    GLuint pavingBorder = 1281;
    GLuint daySky[6] = {1281, 1281, 1281, 1281, 1281, 1281};
    GLuint nightSky[6] = {1281, 1281, 1281, 1281, 1281, 1281};
    SharedOverlayImage overlays[kOverlayCount];
    int32_t dayRetainCount = 0;
    int32_t nightRetainCount = 0;

private:
    SharedTextureContainer() = default;
    void load();
    void loadSkyFaces(int kind);
    bool loaded = false;
};

// The sloped-ceiling editor's images, loaded once on the first retain made while the global GL
// context exists.
class SCMarkTextureContainer {
public:
    static constexpr int kImageCount = 9;
    static const char* const kImageNames[kImageCount];  // field order
    static SCMarkTextureContainer* Retain();
    static void Release();
    static SCMarkTextureContainer* Shared();
    SharedOverlayImage images[kImageCount];

private:
    SCMarkTextureContainer() = default;
    bool loaded = false;
};
