#pragma once
// An offscreen GL context (compatibility profile, fixed function) with a framebuffer, and a
// render context that draws mesh buffers with client arrays straight through GL.

#include "Classes/3D/Resources/Material.h"
#include "Classes/3D/Resources/RenderContextAccess.h"

#include <QtGui/QImage>
#include <QtGui/QOffscreenSurface>
#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLFramebufferObject>

#include <memory>
#include <vector>

// Makes its context current on construction and releases it on destruction. A test must check ok()
// first, since image() uses the framebuffer without testing for null.
class OffscreenGL {
public:
    OffscreenGL(int w, int h);
    ~OffscreenGL();
    bool ok() const { return fbo != nullptr; }
    QImage image() const { return fbo->toImage(); }
    QOpenGLFramebufferObject* framebuffer() const { return fbo.get(); }

private:
    QOffscreenSurface surface;
    QOpenGLContext context;
    // Last member, made in the constructor body once the context is current; null when the context
    // could not be had.
    std::unique_ptr<QOpenGLFramebufferObject> fbo;
};

// Preview target over a framebuffer of the offscreen context.
class FramebufferPreviewTarget : public MaterialPreviewTarget {
public:
    FramebufferPreviewTarget(int w, int h);
    int Width() const override { return fbo.width(); }
    int Height() const override { return fbo.height(); }
    // Nothing is really locked: the count goes up here and down in Unlock, so balanced use ends at
    // 0.
    void Lock() override { ++locks; }
    void Begin() override { fbo.bind(); }
    void End() override { fbo.release(); }
    void ReadRGBA(uint8_t* buffer, int w, int h) override;
    void Unlock() override { --locks; }
    int locks = 0;

private:
    // Held by value, so a context must already be current when the target is constructed.
    QOpenGLFramebufferObject fbo;
};

// Queries are answered from the fields below, which a test may set beforehand; the array and draw
// calls go to GL at once.
class DirectRenderContext : public RenderContextAccess {
public:
    int RenderPass() const override { return renderPass; }
    void SetSkipGeometryNodes(bool s) override { skipGeometryNodes = s; }
    bool OutOfViewGap() const override { return outOfViewGap; }
    bool RenderStateHasCameraCeilingGroup() const override { return ceilingGroup; }
    DocumentHandle* Document() const override { return document; }
    unsigned int SharedOpaqueGlassTexture() override { return glassTexture; }
    GLStateAccess& StateCache() override { return state; }
    int LightingMode() const override { return lightingMode; }
    bool UseColorBuffer() const override { return false; }
    void SetErrorOccurred() override { errorOccurred = true; }
    bool PushBufferObject(BufferObject* buffer) override;
    void PopBufferObject() override;
    void BindVertexArray(BufferObject* buffer, int index) override;
    void BindNormalArray(BufferObject* buffer, int index) override;
    void BindColorArray(BufferObject* buffer, int index) override;
    void BindTexCoordArray(int unit, BufferObject* buffer, int index) override;
    void DisableClientArray(ClientArray kind, int unit) override;
    void BeginGLAccess(int, int) override {}
    void EndGLAccess() override {}
    void DrawArrays(uint32_t vertexCount) override;
    void DrawElements(const std::vector<int>& indices) override;
    bool IsValidLightMapContainer(LightMapContainer*) override { return false; }
    unsigned int LightMapID(LightMapContainer*) override { return 1281; }
    unsigned int SpecularMapID(LightMapContainer*) override { return 1281; }

    int renderPass = 0;
    bool skipGeometryNodes = false;
    bool outOfViewGap = false;
    bool ceilingGroup = false;
    bool errorOccurred = false;
    int lightingMode = 0;
    unsigned int glassTexture = 77;
    DocumentHandle* document = nullptr;
    PlainGLState state;
    // Works as a stack whose last entry is the buffer bound now. The pointers are not owned, so a
    // buffer must live until it is popped.
    std::vector<BufferObject*> bound;
    // Goes up by one for each DrawArrays or DrawElements call, however many triangles it draws.
    int draws = 0;
};
