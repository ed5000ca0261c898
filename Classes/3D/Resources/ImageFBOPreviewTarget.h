#pragma once
// A material preview drawn into an image container's target at its allocated size.

#include "Classes/3D/Resources/Material.h"

class ImageFBOContainer;

// The preview sets GL state directly: the current state cache reads it back at the end, so that the
// cache stays trusted.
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
