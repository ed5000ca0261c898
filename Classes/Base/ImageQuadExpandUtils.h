#pragma once
// Icons of a fixed size made from images of any proportions.

#include "Platform/Graphics/Image.h"

class ImageQuadExpandUtils {
public:
    // The image at the largest size of its proportions, centred in a clear image of the size.
    static fw::Ref<fw::Image> iconForTemplate(const fw::Ref<fw::Image>& image, const fw::Size& resolution);
};
