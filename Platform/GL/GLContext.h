#pragma once
// GL contexts over Qt: each context renders into an offscreen surface of its own (drawing that matters goes
// into framebuffer objects); one process-wide global context that every other context shares with.
// A Qt context is current on one thread only: GL runs on the main thread, and so are contexts made.

#include "Platform/Core/Object.h"

#include <QtGui/QSurfaceFormat>
#include <memory>
#include <mutex>

class QOpenGLContext;
class QSurface;

namespace fw {

class GLContext : public Object {
    FW_OBJECT(GLContext, Object)
public:
    // The shared pixel format: compatibility profile (fixed-function GL), double buffer, 8-bit stencil,
    // 16-bit depth.
    static QSurfaceFormat globalPixelFormat();

    // A new context sharing objects with share (none: with the global context when it exists), on an
    // offscreen surface of its own. Null, after a log line, when Qt cannot make one. Main thread only.
    static Ref<GLContext> create(GLContext* share = nullptr, const QSurfaceFormat& format = globalPixelFormat());
    // The same on a hidden window of the given size whose back buffer can be drawn and read (a stand-in for
    // drawing without framebuffer objects). The window can be resized.
    static Ref<GLContext> createWithWindow(int width, int height, GLContext* share = nullptr,
                                           const QSurfaceFormat& format = globalPixelFormat());

    // The global context: made on first use under the global-context mutex (null when it cannot be made).
    static GLContext* globalGLContext();
    // The same, taking the mutex only when the caller does not hold it yet.
    static GLContext* globalGLContext_IsLocked(bool isLocked);
    static bool globalGLContextExists();
    // The global context once made, without taking the mutex (it never changes afterwards); else null.
    static GLContext* existingGlobalContext();
    // Takes the global-context mutex and answers the global context (null when none was made yet).
    static GLContext* lockGlobalContext();
    static void unlockGlobalContext();

    // Makes the context current on the calling thread (false, logged, off the context's thread).
    bool makeCurrent();
    void doneCurrent();
    // The context current on the calling thread, when it is one of ours.
    static GLContext* currentContext();
    // Whether any GL context (ours or another Qt one) is current on the calling thread.
    static bool anyContextIsCurrent();

    bool hasWindow() const;
    void setWindowSize(int width, int height);  // only with a window
    void swapBuffers();
    double backingScaleFactor() const;
    QOpenGLContext* qtContext() const;

    GLContext();
    ~GLContext() override;
    QString description() const override;

private:
    struct Impl;
    bool _init(GLContext* share, const QSurfaceFormat& format, int windowWidth, int windowHeight);
    std::unique_ptr<Impl> d;
};

}  // namespace fw
