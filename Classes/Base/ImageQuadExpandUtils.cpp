/*
 * Fits an image into a blank icon of the requested size and draws it there, on whole coordinates
 * because the fitted rect is rounded. Without a source image the blank icon is returned.
 */
#include "Classes/Base/ImageQuadExpandUtils.h"

#include "Classes/Base/RectUtils.h"

#include <cmath>

fw::Ref<fw::Image> ImageQuadExpandUtils::iconForTemplate(const fw::Ref<fw::Image>& image, const fw::Size& resolution)
{
    auto icon = fw::Image::imageWithSize(resolution);
    if (!icon || !image)
        return icon;
    const fw::Rect r = RectUtils::rectOfSize(image->size(), fw::Rect(fw::Point(), resolution));
    const fw::Rect target(std::round(r.origin.x), std::round(r.origin.y), std::round(r.size.width),
                          std::round(r.size.height));
    icon->lockFocus();
    image->drawInRect(target, fw::Rect(), fw::CompositingOperation::Copy, 1.0);
    icon->unlockFocus();
    return icon;
}
