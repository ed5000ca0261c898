#pragma once
// The render targets that material, library and sketch images are drawn into: a shared 192-pixel
// thumbnail target and a shared image target that grows with its requests.

#include "Classes/3D/Resources/Material.h"

#include <cstdint>

class FramebufferObject;

class ImageFBOContainer {
public:
    // Made under the global context lock; sizes capped at the GL texture limit.
    ImageFBOContainer(uint32_t width, uint32_t height);
    ~ImageFBOContainer();  // the shared containers are never destroyed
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

// A material preview drawn into a container's target at its allocated size. The preview sets GL state
// directly: the current state cache reads it back at the end, so that the cache stays trusted.
class ImageFBOPreviewTarget : public MaterialPreviewTarget {
public:
    explicit ImageFBOPreviewTarget(ImageFBOContainer& container) : container(container) {}
    int Width() const override;
    int Height() const override;
    void Lock() override;
    void Begin() override;
    void End() override;
    void ReadRGBA(uint8_t* buffer, int w, int h) override;
    void Unlock() override;

private:
    ImageFBOContainer& container;
};
