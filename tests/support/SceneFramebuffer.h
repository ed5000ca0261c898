#pragma once
// The GL the scene tests draw with: the shared context made current on the main thread (with the
// GL mutexes the scene needs), and an offscreen target with depth and stencil, which the
// openings' cut-outs need.

#include <QtOpenGL/QOpenGLFramebufferObject>

#include <memory>

// False when Qt gave no shared context.
bool makeGlobalGLContextCurrent();
// Valid, or null (not bound).
std::unique_ptr<QOpenGLFramebufferObject> makeDepthStencilFramebuffer(int width, int height);
