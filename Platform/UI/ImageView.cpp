/*
 * Shows the image held in the control's value, placing it by scaling first and aligning
 * afterwards. Both setters end in setObjectValue, which filters the value and asks for a redraw;
 * drawing then computes the rectangle afresh from the current bounds, so no layout is cached.
 */
#include "Platform/UI/ImageView.h"

#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

namespace fw {

FW_DEFINE_CLASS(ImageView, Control, fw::NotArchivable)

Image* ImageView::image() const
{
    // Null when the value holds no image; callers must check.
    return value_.as<Image>();
}

void ImageView::setImage(const Ref<Image>& image)
{
    setObjectValue(Value(image));
}

void ImageView::setObjectValue(const Value& v)
{
    // Anything but an image is stored as an empty Value, which clears the view.
    value_ = v.as<Image>() ? v : Value();
    setNeedsDisplay(true);
}

Rect ImageView::imageRect() const
{
    Image* img = image();
    if (!img)
        return Rect();
    const Rect b = bounds();
    Size s = img->size();
    // Also guards the divisions below against a zero size.
    if (s.width <= 0 || s.height <= 0)
        return Rect();
    switch (scaling_) {
    case ImageScaling::AxesIndependently:
        // Fills the bounds, so alignment has no effect.
        return b;
    case ImageScaling::ProportionallyDown:
    case ImageScaling::ProportionallyUpOrDown: {
        // The smaller ratio fits both sides and keeps the proportions: 200x100 in 100x100 gives
        // 0.5, hence 100x50.
        double f = std::min(b.size.width / s.width, b.size.height / s.height);
        // Capped at 1, a 50x50 image stays that size in 100x100; ProportionallyUpOrDown would
        // double it.
        if (scaling_ == ImageScaling::ProportionallyDown)
            f = std::min(f, 1.0);
        s = Size(s.width * f, s.height * f);
        break;
    }
    case ImageScaling::None:
        break;
    }
    // Centred on both axes; the cases below override just the axis they name. An unscaled image
    // larger than the bounds overhangs equally: 120 wide in 100 starts at -10.
    double x = b.origin.x + (b.size.width - s.width) / 2, y = b.origin.y + (b.size.height - s.height) / 2;
    // Flipped views have y growing downwards, so top and bottom swap: a 50-high image in 100-high
    // bounds has its top position at y 0 when flipped, 50 when not.
    const double top = isFlipped() ? b.origin.y : b.origin.y + b.size.height - s.height;
    const double bottom = isFlipped() ? b.origin.y + b.size.height - s.height : b.origin.y;
    switch (alignment_) {
    case ImageAlignment::Top: y = top; break;
    case ImageAlignment::TopLeft: y = top; x = b.origin.x; break;
    case ImageAlignment::TopRight: y = top; x = b.origin.x + b.size.width - s.width; break;
    case ImageAlignment::Left: x = b.origin.x; break;
    case ImageAlignment::Bottom: y = bottom; break;
    case ImageAlignment::BottomLeft: y = bottom; x = b.origin.x; break;
    case ImageAlignment::BottomRight: y = bottom; x = b.origin.x + b.size.width - s.width; break;
    case ImageAlignment::Right: x = b.origin.x + b.size.width - s.width; break;
    case ImageAlignment::Center: break;
    }
    return Rect(x, y, s.width, s.height);
}

void ImageView::drawRect(const Rect& dirtyRect)
{
    // Draws the image into its full rectangle whatever dirtyRect says; a disabled control passes
    // 0.5 instead of 1.0.
    if (Image* img = image())
        img->drawInRect(imageRect(), Rect(), CompositingOperation::SourceOver, isEnabled() ? 1.0 : 0.5);
}

}  // namespace fw
