/*
 * Draws into the back buffer of a hidden window and reads the pixels back from there. Lock enters
 * the window's context, Begin or BeginNoClear sets the viewport and End restores it. ReadRGBA
 * reads from whichever context is current, so it belongs between Lock and Unlock.
 */
#include "Classes/3D/Resources/FramebufferObject_Fallback.h"

#include "Classes/3D/Resources/OpenGL.h"
#include "Platform/Core/Log.h"
#include "Platform/GL/GLContext.h"

#include <algorithm>

FramebufferObject_Fallback::FramebufferObject_Fallback(uint32_t w, uint32_t h, bool contextLocked)
{
    // Made 1 x 1 and brought to its real size by SetSize below; without a context only the numbers
    // are kept.
    context = fw::GLContext::createWithWindow(1, 1, fw::GLContext::globalGLContext_IsLocked(contextLocked));
    if (!context)
        fw::logf("%s - %@ == NULL", "FramebufferObject_Fallback", QStringLiteral("context"));
    else
        backingScaleFactor = float(context->backingScaleFactor());
    SetSize(w, h);
}

FramebufferObject_Fallback::~FramebufferObject_Fallback() = default;

void FramebufferObject_Fallback::SetSize(uint32_t w, uint32_t h)
{
    if (context)
        context->setWindowSize(int(w), int(h));
    width = w;
    height = h;
}

void FramebufferObject_Fallback::EnsureSize(uint32_t w, uint32_t h, uint32_t, uint32_t)
{
    // Each side only grows: asking 100 x 300 of a 200 x 200 target gives 200 x 300.
    const uint32_t nw = std::max(w, width);
    const uint32_t nh = std::max(h, height);
    if (nw != width || nh != height)
        SetSize(nw, nh);
}

void FramebufferObject_Fallback::Lock()
{
    OpenGL::EnterContext(context.get(), OpenGL::kTagFallbackFramebuffer);
}

void FramebufferObject_Fallback::Unlock()
{
    OpenGL::ExitContext(context.get(), OpenGL::kTagFallbackFramebuffer);
}

bool FramebufferObject_Fallback::begin(bool clear)
{
    glPushAttrib(GL_VIEWPORT_BIT);
    // The viewport counts pixels, so the window size is scaled: 300 x 200 at a factor of 2 gives
    // 600 x 400.
    glViewport(0, 0, GLsizei(float(width) * backingScaleFactor), GLsizei(float(height) * backingScaleFactor));
    if (clear)
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return true;
}

bool FramebufferObject_Fallback::Begin()
{
    return begin(true);
}

bool FramebufferObject_Fallback::BeginNoClear()
{
    return begin(false);
}

void FramebufferObject_Fallback::End(GLuint)
{
    glPopAttrib();
}

void FramebufferObject_Fallback::ReadRGBA(uint8_t* buffer, uint32_t w, uint32_t h)
{
    if (!buffer)
        return;
    glFlush();
    GLint packAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    // Keeps rows tight: an alignment of 8 would pad a 3-pixel row from 12 to 16 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, GLsizei(w), GLsizei(h), GL_RGBA, GL_UNSIGNED_BYTE, buffer);
    glReadBuffer(GL_FRONT);
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
}
