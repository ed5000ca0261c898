#include "Classes/3D/Resources/ImageFBOContainer.h"

#include "Classes/3D/Resources/FramebufferObject.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "Platform/GL/GLContext.h"

#include <algorithm>
#include <cmath>

FW_DEFINE_CLASS(ImageFBOContainer, fw::Object, fw::NotArchivable)

ImageFBOContainer::ImageFBOContainer(uint32_t width, uint32_t height)
{
    fw::GLContext* context = fw::GLContext::lockGlobalContext();
    OpenGL::EnterContext(context, OpenGL::kTagGlobalContext);
    const uint32_t maxSize = uint32_t(std::max(0, OpenGL::SharedLimits()[1]));
    framebufferObject = FramebufferObject::Create(std::min(width, maxSize), std::min(height, maxSize), false, true, true);
    OpenGL::ExitContext(context, OpenGL::kTagGlobalContext);
    fw::GLContext::unlockGlobalContext();
}

ImageFBOContainer::~ImageFBOContainer()
{
    delete framebufferObject;
}

ImageFBOContainer* ImageFBOContainer::GetSharedThumbnail()
{
    static ImageFBOContainer* thumbnail = new ImageFBOContainer(192, 192);
    return thumbnail;
}

ImageFBOContainer* ImageFBOContainer::GetShared(double width, double height, double backingScale)
{
    static std::mutex m;
    static ImageFBOContainer* shared = nullptr;
    const float scale = float(backingScale);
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

void ImageFBOContainer::EnsureSize(uint32_t width, uint32_t height)
{
    framebufferObject->Lock();
    framebufferObject->EnsureSize(width, height, width, height);
    framebufferObject->Unlock();
}

