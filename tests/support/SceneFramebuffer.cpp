/*
 * Sets up the GL mutexes, makes the shared context current and creates offscreen targets, which
 * need a current context.
 */
#include "SceneFramebuffer.h"

#include "Classes/3D/Resources/OpenGL.h"
#include "Platform/GL/GLContext.h"

bool makeGlobalGLContextCurrent()
{
    OpenGL::InitializeMutexes();
    OpenGL::InitializeStateCacheMutex();
    fw::GLContext* global = fw::GLContext::globalGLContext();
    if (!global)
        return false;
    OpenGL::MakeCurrentContext(global);
    return true;
}

std::unique_ptr<QOpenGLFramebufferObject> makeDepthStencilFramebuffer(int width, int height)
{
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    auto fbo = std::make_unique<QOpenGLFramebufferObject>(width, height, format);
    // An incomplete framebuffer is destroyed on return, so callers need only test for null.
    if (!fbo->isValid())
        return nullptr;
    return fbo;
}
