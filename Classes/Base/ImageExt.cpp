/*
 * Draws images through a vertically mirrored coordinate system, crops them into new images and
 * reads single pixels. The mirroring changes the current transform, so the drawing functions wrap
 * it in a saved and restored graphics state.
 */
#include "Classes/Base/ImageExt.h"

#include "Platform/Graphics/AffineTransform.h"
#include "Platform/Graphics/GraphicsContext.h"

namespace ImageExt {

// Maps y to height - y for everything drawn afterwards in the current graphics state.
static void flipAbout(double height)
{
    fw::AffineTransform t;
    t.translateXBy(0, height);
    t.scaleXBy(1, -1);
    t.concat();
}

void myDrawFlippedAtPt(const fw::Ref<fw::Image>& image, const fw::Point& point, float fraction, const fw::Rect&)
{
    if (!image)
        return;
    fw::GraphicsContext::saveGraphicsState();
    flipAbout(image->size().height);
    // The negated y cancels the mirroring of the position. For a height of 50 and y = 20 the image
    // is drawn from -20 to 30, which lands on 70 to 20.
    image->drawAtPoint(fw::Point(point.x, -point.y), fw::Rect(), fw::CompositingOperation::SourceOver, fraction);
    fw::GraphicsContext::restoreGraphicsState();
}

void myDrawFlippedInRect(const fw::Ref<fw::Image>& image, const fw::Rect& rect, float fraction, const fw::Rect& bounds)
{
    // The empty source rect selects the whole image.
    myDrawFlippedInRect(image, rect, fw::Rect(), fraction, bounds);
}

void myDrawFlippedInRect(const fw::Ref<fw::Image>& image, const fw::Rect& rect, const fw::Rect& fromRect, float fraction,
                         const fw::Rect& bounds)
{
    if (!image)
        return;
    fw::GraphicsContext::saveGraphicsState();
    flipAbout(bounds.origin.y + bounds.size.height);
    image->drawInRect(rect, fromRect, fw::CompositingOperation::SourceOver, fraction);
    fw::GraphicsContext::restoreGraphicsState();
}

fw::Ref<fw::Image> croppedImageByLeft(const fw::Ref<fw::Image>& image, float left, float right, float top, float bottom,
                                      bool flip)
{
    if (!image || !image->isValid())
        return nullptr;
    const float w = float(image->size().width), h = float(image->size().height);
    // The fractions become a source rect in image units: 0.25 off both left and right of a 200
    // wide image leaves x = 50 and a width of 100.
    const fw::Rect source(left * w, top * h, (1.0f - left - right) * w, (1.0f - top - bottom) * h);
    auto result = fw::Image::imageWithSize(image->size());
    if (!result)
        return nullptr;
    // Nothing left to show (a zero source rect would stand for the whole image).
    if (source.size.width <= 0 || source.size.height <= 0)
        return result;
    result->lockFocus();
    if (flip)
        flipAbout(h);
    image->drawInRect(fw::Rect(0, 0, w, h), source, fw::CompositingOperation::Copy, 1.0);
    result->unlockFocus();
    return result;
}

fw::Color inBitmapRepGetColorAtX(const fw::Ref<fw::Image>& image, int x, int y)
{
    if (!image)
        return fw::Color::clearColor();
    // Rows are counted from the other edge for an unflipped image: with 100 rows, y = 0 reads row
    // 99.
    return image->colorAtPixel(x, image->isFlipped() ? y : image->pixelsHigh() - 1 - y);
}

}  // namespace ImageExt
