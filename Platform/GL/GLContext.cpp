/*
 * Wraps a Qt GL context together with the one surface it draws on, and keeps a process-wide
 * context that new ones share with by default. Both creation calls go through _init, which builds
 * the context first and then a surface in the format Qt really gave. The global context is made
 * lazily under a mutex and published through atomics, so it can also be read without the lock.
 * makeCurrent() has to succeed before GL calls meant for a context, and it does so only on the
 * context's own thread.
 */
#include "Platform/GL/GLContext.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/Core/Seam.h"

#include <QtCore/QThread>
#include <QtCore/QVariant>
#include <QtGui/QGuiApplication>
#include <QtGui/QOffscreenSurface>
#include <QtGui/QOpenGLContext>
#include <QtGui/QWindow>

namespace fw {

FW_DEFINE_CLASS(GLContext, Object, NotArchivable)

struct GLContext::Impl {
    // Declared first so that it is destroyed last, after the surfaces made for it.
    std::unique_ptr<QOpenGLContext> context;
    std::unique_ptr<QOffscreenSurface> offscreen;
    std::unique_ptr<QWindow> window;
    // _init makes either the window or the offscreen surface; before that the answer is null.
    QSurface* surface() const
    {
        if (window)
            return window.get();
        return offscreen.get();
    }
};

namespace {

// Dynamic property on the Qt context that holds its GLContext pointer, written by _init and read
// by currentContext().
const char* const kOwnerProperty = "fwGLContext";

// Not recursive: a thread that holds it through lockGlobalContext() must ask with
// globalGLContext_IsLocked(true), as globalGLContext() would lock again.
std::mutex& globalContextMutex()
{
    static std::mutex m;
    return m;
}

// Made once, never destroyed: Qt contexts must not outlive the application object, so the global one is
// left to the process exit.
std::atomic<GLContext*> gGlobalContext{nullptr};
std::atomic<bool> gGlobalContextExists{false};

// Expects the caller to hold the global-context mutex. An existing context is returned on any
// thread, but only the main thread can make it; a failure stores nothing, so a later call tries
// again.
GLContext* makeGlobalContext()
{
    if (GLContext* existing = gGlobalContext.load())
        return existing;
    if (!RunLoop::isMainThread() || !QGuiApplication::instance()) {
        log(QStringLiteral("globalGLContext - the global GL context is made on the main thread of a running application"));
        return nullptr;
    }
    Ref<GLContext> c = GLContext::create(nullptr);
    if (!c)
        return nullptr;
    gGlobalContext = c.leak();  // published after it is complete
    // Set after the pointer, so a caller that sees true also finds the context.
    gGlobalContextExists = true;
    return gGlobalContext;
}

}  // namespace

GLContext::GLContext() : d(std::make_unique<Impl>()) {}

GLContext::~GLContext()
{
    if (d->context && QOpenGLContext::currentContext() == d->context.get())
        d->context->doneCurrent();
}

QSurfaceFormat GLContext::globalPixelFormat()
{
    QSurfaceFormat f;
    f.setRenderableType(QSurfaceFormat::OpenGL);
    f.setProfile(QSurfaceFormat::CompatibilityProfile);
    f.setVersion(2, 1);
    f.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    f.setDepthBufferSize(16);
    f.setStencilBufferSize(8);
    f.setRedBufferSize(8);
    f.setGreenBufferSize(8);
    f.setBlueBufferSize(8);
    f.setAlphaBufferSize(8);
    return f;
}

bool GLContext::_init(GLContext* share, const QSurfaceFormat& format, int windowWidth, int windowHeight)
{
    if (!RunLoop::isMainThread() || !QGuiApplication::instance()) {
        log(QStringLiteral("GLContext::create - GL contexts are made on the main thread of a running application"));
        return false;
    }
    // While the global context itself is being made this pointer is still null, so it shares with
    // nothing.
    if (!share)
        share = gGlobalContext.load();
    d->context = std::make_unique<QOpenGLContext>();
    d->context->setFormat(format);
    if (share)
        d->context->setShareContext(share->qtContext());
    if (!d->context->create()) {
        log(QStringLiteral("GLContext::create - Qt made no GL context"));
        return false;
    }
    // Sharing can fail although the context was made; that is logged but does not fail the
    // creation.
    if (share && !d->context->shareContext())
        log(QStringLiteral("GLContext::create - the context does not share with the given one"));
    d->context->setProperty(kOwnerProperty, QVariant::fromValue<void*>(this));
    // create() passes 0 and gets the offscreen surface; createWithWindow() passes at least 1 and
    // gets the window.
    if (windowWidth > 0) {
        d->window = std::make_unique<QWindow>();
        d->window->setSurfaceType(QSurface::OpenGLSurface);
        // The format Qt settled on, not the one asked for, so that surface and context match.
        d->window->setFormat(d->context->format());
        d->window->setFlags(Qt::FramelessWindowHint | Qt::Tool);
        d->window->resize(windowWidth, windowHeight);
        d->window->create();
    } else {
        d->offscreen = std::make_unique<QOffscreenSurface>();
        d->offscreen->setFormat(d->context->format());
        d->offscreen->create();
        if (!d->offscreen->isValid()) {
            log(QStringLiteral("GLContext::create - no offscreen surface"));
            return false;
        }
    }
    return true;
}

Ref<GLContext> GLContext::create(GLContext* share, const QSurfaceFormat& format)
{
    auto c = make<GLContext>();
    if (!c->_init(share, format, 0, 0))
        return {};
    return c;
}

Ref<GLContext> GLContext::createWithWindow(int width, int height, GLContext* share, const QSurfaceFormat& format)
{
    auto c = make<GLContext>();
    // Clamping keeps a zero width from choosing the offscreen branch: 0 x 200 becomes a 1 x 200
    // window.
    if (!c->_init(share, format, std::max(1, width), std::max(1, height)))
        return {};
    return c;
}

GLContext* GLContext::globalGLContext()
{
    std::lock_guard<std::mutex> lock(globalContextMutex());
    return makeGlobalContext();
}

GLContext* GLContext::globalGLContext_IsLocked(bool isLocked)
{
    if (isLocked)
        return makeGlobalContext();
    return globalGLContext();
}

bool GLContext::globalGLContextExists()
{
    return gGlobalContextExists.load();
}

GLContext* GLContext::existingGlobalContext()
{
    return gGlobalContext.load();
}

GLContext* GLContext::lockGlobalContext()
{
    // The lock stays held on return, even when the answer is null, so each call needs one
    // unlockGlobalContext() on the same thread.
    globalContextMutex().lock();
    return gGlobalContext;
}

void GLContext::unlockGlobalContext()
{
    globalContextMutex().unlock();
}

bool GLContext::makeCurrent()
{
    if (!d->context)
        return false;
    if (d->context->thread() != QThread::currentThread()) {
        logOnce(QStringLiteral("GLContext::makeCurrent-thread"),
                QStringLiteral("GLContext::makeCurrent - a GL context is made current on its own (the main) thread only"));
        return false;
    }
    if (QOpenGLContext::currentContext() == d->context.get() && d->context->surface() == d->surface())
        return true;
    return d->context->makeCurrent(d->surface());
}

void GLContext::doneCurrent()
{
    if (d->context && QOpenGLContext::currentContext() == d->context.get())
        d->context->doneCurrent();
}

GLContext* GLContext::currentContext()
{
    QOpenGLContext* q = QOpenGLContext::currentContext();
    if (!q)
        return nullptr;
    // A Qt context made elsewhere lacks the property; the empty QVariant then gives null.
    return static_cast<GLContext*>(q->property(kOwnerProperty).value<void*>());
}

bool GLContext::anyContextIsCurrent()
{
    return QOpenGLContext::currentContext() != nullptr;
}

bool GLContext::hasWindow() const
{
    return bool(d->window);
}

void GLContext::setWindowSize(int width, int height)
{
    if (d->window)
        d->window->resize(std::max(1, width), std::max(1, height));
}

void GLContext::swapBuffers()
{
    if (d->context && d->surface())
        d->context->swapBuffers(d->surface());
}

double GLContext::backingScaleFactor() const
{
    if (d->window)
        return d->window->devicePixelRatio();
    return 1;
}

QOpenGLContext* GLContext::qtContext() const
{
    return d->context.get();
}

QString GLContext::description() const
{
    return format("<GLContext %p%@>", static_cast<const void*>(this),
                  d->window ? QStringLiteral(" window") : QString());
}

}  // namespace fw
