#pragma once
// Images drawn upright into flipped views, cropped, and read pixel by pixel.

#include "Platform/Graphics/Image.h"

namespace ImageExt {

// The whole image with its corner at the point, upright in a flipped view.
void myDrawFlippedAtPt(const fw::Ref<fw::Image>& image, const fw::Point& point, float fraction, const fw::Rect& bounds);
// The whole image (or the source rect of it) into the rect, upright in a flipped view of those bounds.
void myDrawFlippedInRect(const fw::Ref<fw::Image>& image, const fw::Rect& rect, float fraction, const fw::Rect& bounds);
void myDrawFlippedInRect(const fw::Ref<fw::Image>& image, const fw::Rect& rect, const fw::Rect& fromRect, float fraction,
                         const fw::Rect& bounds);

// The part left after cutting the fractions of the size off each side (top measured from the image's
// bottom edge, as its own coordinates run), stretched to the full size; mirrored top to bottom with flip.
fw::Ref<fw::Image> croppedImageByLeft(const fw::Ref<fw::Image>& image, float left, float right, float top, float bottom,
                                      bool flip);
// The colour of the pixel in the image's own coordinates (y from the bottom unless the image is flipped);
// clear outside the image.
fw::Color inBitmapRepGetColorAtX(const fw::Ref<fw::Image>& image, int x, int y);

}  // namespace ImageExt
