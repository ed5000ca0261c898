#pragma once
// An off-screen render target with one or two colour textures. The base class is also the target that
// draws nothing (no framebuffer objects and no fallback allowed).

#include "Platform/GL/GL.h"

#include <atomic>
#include <cstdint>

class FramebufferObject {
public:
    FramebufferObject() = default;
    virtual ~FramebufferObject() = default;
    FramebufferObject(const FramebufferObject&) = delete;
    FramebufferObject& operator=(const FramebufferObject&) = delete;

    // A FramebufferObject_OpenGL when GL has framebuffer objects; else, when allowed, the hidden-window
    // fallback (contextLocked: the caller holds the global-context lock); else a target that does nothing.
    static FramebufferObject* Create(uint32_t width, uint32_t height, bool twoColorTextures, bool allowFallback,
                                     bool contextLocked);

    virtual void SetSize(uint32_t width, uint32_t height) {}
    virtual void EnsureSize(uint32_t width, uint32_t height, uint32_t viewportWidth, uint32_t viewportHeight) {}
    virtual void Lock() {}
    virtual void Unlock() {}
    virtual bool Begin() { return false; }
    virtual bool BeginNoClear() { return false; }
    virtual void End(GLuint framebuffer) {}
    virtual GLuint GetFramebufferID() { return 0; }
    virtual uint32_t GetWidth() { return 0; }
    virtual uint32_t GetHeight() { return 0; }
    virtual GLuint GetTexture() { return 1281; }
    virtual void BindTexture() {}
    virtual void UnbindTexture() {}
    virtual void EnableTextureTarget() {}
    virtual void DisableTextureTarget() {}
    // Pixels as RGBA bytes, bottom row first, width x height of them (clipped to the target).
    virtual void ReadRGBA(uint8_t* buffer, uint32_t width, uint32_t height) {}

    // Held by FramebufferObjectHandle.
    std::atomic<int32_t> referenceCount{0};
};
