#include "Classes/Base/DebugViews.h"

#include "Platform/Graphics/GraphicsContext.h"

#include <algorithm>

FW_DEFINE_CLASS(BlueView, fw::View, fw::NotArchivable)
FW_DEFINE_CLASS(RedView, fw::View, fw::NotArchivable)

namespace {

// The tint over the dirty area, then a frame one unit wide just inside the bounds.
void drawTintAndFrame(const fw::Rect& dirtyRect, const fw::Rect& bounds, const fw::Color& tint,
                      const fw::Color& frame)
{
    fw::GraphicsContext* gc = fw::GraphicsContext::currentContextOrLog("drawRect");
    if (!gc)
        return;
    // Filled as the framework's rectangle fill and frame do: copied, not blended.
    auto fill = [gc](const fw::Rect& r) { gc->fillRectUsingOperation(r, fw::CompositingOperation::Copy); };
    gc->setFillColor(tint);
    fill(dirtyRect);
    const double x = bounds.origin.x, y = bounds.origin.y, w = bounds.size.width, h = bounds.size.height;
    if (w <= 0 || h <= 0)
        return;
    const double t = std::min({1.0, w, h});
    gc->setFillColor(frame);
    fill(fw::Rect(x, y, w, t));
    fill(fw::Rect(x, y + h - t, w, t));
    if (h > 2 * t) {
        fill(fw::Rect(x, y + t, t, h - 2 * t));
        fill(fw::Rect(x + w - t, y + t, t, h - 2 * t));
    }
}

}  // namespace

void BlueView::drawRect(const fw::Rect& dirtyRect)
{
    drawTintAndFrame(dirtyRect, bounds(), TintColor, FrameColor);
}

void RedView::drawRect(const fw::Rect& dirtyRect)
{
    drawTintAndFrame(dirtyRect, bounds(), TintColor, FrameColor);
}
