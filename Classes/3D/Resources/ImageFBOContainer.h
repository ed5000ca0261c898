#pragma once
// The render targets that material, library and sketch images are drawn into: a shared 192-pixel
// thumbnail target and a shared image target that grows with its requests.

#include "Platform/Core/Object.h"

#include <cstdint>

class FramebufferObject;

// An object, so that the materials can hand a container through their interfaces.
class ImageFBOContainer : public fw::Object {
    FW_OBJECT(ImageFBOContainer, fw::Object)
public:
    // Made under the global context lock; sizes capped at the GL texture limit.
    ImageFBOContainer(uint32_t width, uint32_t height);
    ~ImageFBOContainer() override;  // the shared containers are never destroyed
    ImageFBOContainer(const ImageFBOContainer&) = delete;
    ImageFBOContainer& operator=(const ImageFBOContainer&) = delete;

    static ImageFBOContainer* GetSharedThumbnail();
    // Sized ceil(2 x scale x width) by ceil(2 x scale x height), capped.
    static ImageFBOContainer* GetShared(double width, double height, double backingScale);
    void EnsureSize(uint32_t width, uint32_t height);

    FramebufferObject* GetFramebufferObject() const { return framebufferObject; }

private:
    FramebufferObject* framebufferObject = nullptr;  // owned
};

