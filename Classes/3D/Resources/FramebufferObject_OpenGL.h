#pragma once
// A framebuffer object with one or two rectangle colour textures and a packed depth-stencil renderbuffer.
// Its GL names are made, resized and deleted on the main thread (GLDispatch); drawing and reading run on
// the thread that holds the GL context (Lock).

#include "Classes/3D/Resources/FramebufferObject.h"

namespace fw {
class GLContext;
}

class FramebufferObject_OpenGL : public FramebufferObject {
public:
    FramebufferObject_OpenGL(uint32_t width, uint32_t height, bool twoColorTextures);
    ~FramebufferObject_OpenGL() override;

    void SetSize(uint32_t width, uint32_t height) override;
    // Keeps a larger allocation until a request falls below half of it.
    void EnsureSize(uint32_t width, uint32_t height, uint32_t viewportWidth, uint32_t viewportHeight) override;
    void Lock() override;
    void Unlock() override;
    bool Begin() override;
    bool BeginNoClear() override;
    void End(GLuint framebuffer) override;
    GLuint GetFramebufferID() override { return framebuffer; }
    uint32_t GetWidth() override { return allocatedWidth; }
    uint32_t GetHeight() override { return allocatedHeight; }
    GLuint GetTexture() override { return colorTextures[currentIndex]; }
    void BindTexture() override;
    void UnbindTexture() override;
    void EnableTextureTarget() override;
    void DisableTextureTarget() override;
    void ReadRGBA(uint8_t* buffer, uint32_t width, uint32_t height) override;

    // Which colour texture and draw buffer the operations use (0, or 1 with two textures).
    void SetCurrentIndex(int index);
    uint32_t GetViewportWidth() const { return viewportWidth; }
    uint32_t GetViewportHeight() const { return viewportHeight; }
    // The allocation EnsureSize picks for one axis.
    static uint32_t EnsuredSide(uint32_t request, uint32_t allocated);

private:
    friend void GLDispatch_CreateFBO(FramebufferObject_OpenGL* fbo);
    friend void GLDispatch_SetSize(FramebufferObject_OpenGL* fbo, uint32_t width, uint32_t height);
    bool begin(bool clear);

    fw::GLContext* lockedContext = nullptr;
    GLuint colorTextures[2] = {1281, 1281};
    GLenum drawBuffers[2] = {GL_COLOR_ATTACHMENT0_EXT, GL_COLOR_ATTACHMENT1_EXT};
    int32_t currentIndex = 0;
    int32_t reserved = 1;
    GLuint framebuffer = 1281;
    GLuint renderbuffer = 0;
    uint32_t allocatedWidth = 0;
    uint32_t allocatedHeight = 0;
    uint32_t viewportWidth = 0;
    uint32_t viewportHeight = 0;
    bool twoColorTextures = false;
    int32_t inUse = 0;
};
