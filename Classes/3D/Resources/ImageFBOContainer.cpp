/*
 * Creates and resizes the offscreen targets that images are drawn into. The two shared getters
 * move to the main thread if needed, create their container on first use and then keep returning
 * it. The constructor takes the global context for the creation, and resizing happens under the
 * framebuffer's own lock.
 */
#include "Classes/3D/Resources/ImageFBOContainer.h"

#include "Classes/3D/Resources/FramebufferObject.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/GL/GLContext.h"

#include <algorithm>
#include <cmath>

FW_DEFINE_CLASS(ImageFBOContainer, fw::Object, fw::NotArchivable)

ImageFBOContainer::ImageFBOContainer(uint32_t width, uint32_t height)
{
    // The lock comes first and the context is entered under it; the release runs in reverse order.
    fw::GLContext* context = fw::GLContext::lockGlobalContext();
    OpenGL::EnterContext(context, OpenGL::kTagGlobalContext);
    // A negative limit would turn into a huge unsigned number, so it is raised to 0 before the
    // cast.
    const uint32_t maxSize = uint32_t(std::max(0, OpenGL::SharedLimits()[1]));
    framebufferObject = FramebufferObject::Create(std::min(width, maxSize), std::min(height, maxSize), false, true, true);
    OpenGL::ExitContext(context, OpenGL::kTagGlobalContext);
    fw::GLContext::unlockGlobalContext();
}

ImageFBOContainer::~ImageFBOContainer()
{
    delete framebufferObject;
}

namespace {
// GL contexts are made current on the main thread only: a worker's call runs there, waiting, with no
// lock of ours held meanwhile (the main thread may be asking for the same target).
template <class F>
ImageFBOContainer* onMainThread(F&& f)
{
    ImageFBOContainer* answer = nullptr;
    // Waiting is essential: the lambda writes to a local variable and uses the caller's arguments
    // by reference.
    fw::RunLoop::main().performOnMainThread([&] { answer = f(); }, true);
    return answer;
}
}  // namespace

ImageFBOContainer* ImageFBOContainer::GetSharedThumbnail()
{
    if (!fw::RunLoop::isMainThread())
        return onMainThread([] { return GetSharedThumbnail(); });
    static ImageFBOContainer* thumbnail = new ImageFBOContainer(192, 192);
    return thumbnail;
}

// Callers all get the same container, so a later request may resize the target an earlier caller
// still holds.
ImageFBOContainer* ImageFBOContainer::GetShared(double width, double height, double backingScale)
{
    // The hop comes before the mutex is taken; a worker waiting with it held would deadlock with a
    // main thread wanting it.
    if (!fw::RunLoop::isMainThread())
        return onMainThread([&] { return GetShared(width, height, backingScale); });
    static std::mutex m;
    static ImageFBOContainer* shared = nullptr;
    const float scale = float(backingScale);
    // 100 x 50 at scale 2 asks for 400 x 200 pixels.
    uint32_t w = uint32_t(std::ceil(2.0f * scale * float(width)));
    uint32_t h = uint32_t(std::ceil(2.0f * scale * float(height)));
    std::lock_guard<std::mutex> lock(m);
    if (!shared) {
        shared = new ImageFBOContainer(w, h);  // capped by the constructor
        return shared;
    }
    const uint32_t maxSize = uint32_t(std::max(0, OpenGL::SharedLimits()[1]));
    w = std::min(w, maxSize);
    h = std::min(h, maxSize);
    shared->framebufferObject->Lock();
    shared->framebufferObject->EnsureSize(w, h, w, h);
    shared->framebufferObject->Unlock();
    return shared;
}

// Passes the size on uncapped, unlike GetShared, and runs on the calling thread.
void ImageFBOContainer::EnsureSize(uint32_t width, uint32_t height)
{
    framebufferObject->Lock();
    framebufferObject->EnsureSize(width, height, width, height);
    framebufferObject->Unlock();
}

