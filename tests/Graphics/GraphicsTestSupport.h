#pragma once
// Drawing into offscreen images and reading their pixels back.

#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

#include <functional>

namespace gfxtest {

// A white (or clear) canvas of w x h points = pixels, drawn by draw with the image's context current.
inline fw::Ref<fw::Image> canvas(int w, int h, const std::function<void()>& draw, bool flipped = false,
                                 bool white = true)
{
    auto img = fw::Image::imageWithSize(fw::Size(w, h));
    img->setFlipped(flipped);
    img->lockFocus();
    if (white) {
        fw::Color::whiteColor().setFill();
        fw::GraphicsContext::currentContext()->fillRect(fw::Rect(0, 0, w, h));
    }
    draw();
    img->unlockFocus();
    return img;
}

// The pixel under user point (x, y) of an unflipped canvas (y up).
inline fw::Color at(const fw::Image& img, double x, double y)
{
    return img.colorAtPixel(int(x), img.pixelsHigh() - 1 - int(y));
}

inline bool near(const fw::Color& a, const fw::Color& b, double tol = 0.02)
{
    return std::fabs(a.red - b.red) <= tol && std::fabs(a.green - b.green) <= tol && std::fabs(a.blue - b.blue) <= tol
        && std::fabs(a.alpha - b.alpha) <= tol;
}

inline bool isRed(const fw::Color& c) { return c.red > 0.9 && c.green < 0.1 && c.blue < 0.1 && c.alpha > 0.9; }
inline bool isWhite(const fw::Color& c) { return c.red > 0.95 && c.green > 0.95 && c.blue > 0.95; }

}  // namespace gfxtest
