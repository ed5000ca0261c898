#pragma once
// The render target for GL without framebuffer objects: a hidden window whose context shares the global
// one; drawing goes into its back buffer, which is read back. It never shrinks.

#include "Classes/3D/Resources/FramebufferObject.h"
#include "Platform/Core/Object.h"

namespace fw {
class GLContext;
}

class FramebufferObject_Fallback : public FramebufferObject {
public:
    FramebufferObject_Fallback(uint32_t width, uint32_t height, bool contextLocked);
    ~FramebufferObject_Fallback() override;

    void SetSize(uint32_t width, uint32_t height) override;
    void EnsureSize(uint32_t width, uint32_t height, uint32_t viewportWidth, uint32_t viewportHeight) override;
    void Lock() override;
    void Unlock() override;
    bool Begin() override;
    bool BeginNoClear() override;
    void End(GLuint framebuffer) override;
    GLuint GetFramebufferID() override { return 0; }
    uint32_t GetWidth() override { return width; }
    uint32_t GetHeight() override { return height; }
    GLuint GetTexture() override { return 1281; }
    void ReadRGBA(uint8_t* buffer, uint32_t width, uint32_t height) override;

    fw::GLContext* GetContext() const { return context.get(); }

private:
    bool begin(bool clear);
    fw::Ref<fw::GLContext> context;  // owns its hidden window
    float backingScaleFactor = 1;
    uint32_t width = 0;
    uint32_t height = 0;
};
