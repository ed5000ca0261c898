/*
 * Draws the pieces that panels share: rounded outlines, gradient fills, centred captions and thin
 * separators. Painting goes to the current graphics context, which the caller must have set up.
 * Most gradients pass through the GradientUtils helpers, while fillPath clips and shades by
 * itself. Caption placement is computed apart from the drawing, in PanelCenteredTextOrigin.
 */
#include "Classes/Base/DrawingFunctions.h"

#include "Classes/Base/GradientUtils.h"

#include "Platform/Graphics/Font.h"
#include "Platform/Graphics/Gradient.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/StringDrawing.h"

#include <algorithm>
#include <cmath>

fw::Ref<fw::BezierPath> CurvedCornerRectPath(const fw::Rect& rect, float radius)
{
    const double x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height, r = radius;
    auto path = fw::BezierPath::bezierPath();
    path->moveToPoint(fw::Point(x + r, y));
    path->lineToPoint(fw::Point(x + w - r, y));
    path->curveToPoint(fw::Point(x + w, y + r), fw::Point(x + w, y), fw::Point(x + w, y));
    path->lineToPoint(fw::Point(x + w, y + h - r));
    path->curveToPoint(fw::Point(x + w - r, y + h), fw::Point(x + w, y + h), fw::Point(x + w, y + h));
    path->lineToPoint(fw::Point(x + r, y + h));
    path->curveToPoint(fw::Point(x, y + h - r), fw::Point(x, y + h), fw::Point(x, y + h));
    path->lineToPoint(fw::Point(x, y + r));
    path->curveToPoint(fw::Point(x + r, y), fw::Point(x, y), fw::Point(x, y));
    path->closePath();
    return path;
}

void BezierPathTools::fillPath(const fw::BezierPath* path, const fw::Color& withGradientFromColor,
                               const fw::Color& ToColor)
{
    fw::GraphicsContext* ctx = fw::GraphicsContext::currentContextOrLog("BezierPathTools::fillPath");
    if (!ctx)
        return;
    const fw::Rect b = path ? path->bounds() : fw::Rect();
    const fw::Color from = withGradientFromColor, to = ToColor;
    // The saved state confines the clip to this fill; without the restore, later drawing would be
    // clipped too.
    ctx->saveState();
    if (path)
        ctx->clipToPath(*path);
    else
        ctx->clipToRect(b);
    // The axis runs from the largest y at t = 0 to the smallest at t = 1. It is vertical, so the x
    // of its end points does not matter and stays 0.
    fw::Gradient::drawAxialShading(fw::Point(0, b.minY() + b.size.height), fw::Point(0, b.minY()),
                                   [from, to](double t) { return GradientUtilsInterpolateColor(t, to, from); }, false,
                                   false);
    ctx->restoreState();
}

fw::Color PanelBackgroundLightColor()
{
    return fw::Color::deviceRGB(0.9137254901960784, 0.9254901960784314, 0.9450980392156862);
}

fw::Color PanelBackgroundDarkColor()
{
    return fw::Color::deviceRGB(0.8352941176470589, 0.8588235294117647, 0.8862745098039215);
}

void DrawPanelBackgroundGradient(bool lightAtMinY, const fw::Rect& gradientRect, const fw::Rect& fillRect)
{
    const fw::Color light = PanelBackgroundLightColor(), dark = PanelBackgroundDarkColor();
    // Colours are laid out along gradientRect but only fillRect is painted, so a partial redraw
    // matches its surroundings: with gradientRect from y 0 to 100 and fillRect from 50 to 60, only
    // the middle tones appear.
    gradientUtilsFillBezierPath_Linear(*fw::BezierPath::bezierPathWithRect(fillRect), lightAtMinY ? light : dark,
                                       lightAtMinY ? dark : light, fw::Point(0, gradientRect.minY()),
                                       fw::Point(0, gradientRect.maxY()));
}

static fw::TextAttributes galleryGreyTextAttributes()
{
    return fw::TextAttributes::withFont(fw::Font::controlContentFontOfSize(10), fw::Color::calibratedWhite(0.5));
}

fw::Point PanelCenteredTextOrigin(const fw::Size& textSize, bool atTop, const fw::Rect& rect)
{
    const float x = std::round(float((rect.size.width - textSize.width) / 2));
    // The top is the larger y. For a rectangle at y 0 with height 100 and text 12 high, the origin
    // is 100 - 12 - 6 = 82 at the top and 6 at the bottom.
    const float y = atTop ? std::round(float(rect.origin.y + rect.size.height - textSize.height - 6))
                          : std::round(float(rect.origin.y + 6));
    return fw::Point(x, y);
}

void DrawPanelCenteredText(const QString& text, bool atTop, const fw::Rect& rect)
{
    // Measuring and drawing must use the same attributes, or the computed origin would not centre
    // the text.
    const fw::TextAttributes a = galleryGreyTextAttributes();
    fw::StringDrawing::drawAtPoint(text, PanelCenteredTextOrigin(fw::StringDrawing::sizeWithAttributes(text, a), atTop, rect),
                                   a);
}

void DrawPanelSeparatorBelowRect(const fw::Rect& rect)
{
    // Below means smaller y: a rectangle at y 20 gets its line from 16 to 17, leaving a gap of 3.
    DrawFadedSeparatorLine(float(rect.origin.x), float(rect.origin.x + rect.size.width),
                           std::round(float(rect.origin.y - 4)));
}

void DrawFadedSeparatorLine(float x0, float x1, float y)
{
    // Written as a negation so that NaN ends is rejected along with empty and reversed spans.
    if (!fw::GraphicsContext::currentContextOrLog("DrawFadedSeparatorLine") || !(x1 > x0))
        return;
    // Each fade takes at most half the line: a length of 300 gives 90 + 120 + 90, while 100 gives
    // two fades of 50 and no middle part.
    const float ramp = std::min(90.0f, (x1 - x0) / 2);
    const fw::Color faint = fw::Color::calibratedWhite(0, 0.02), line = fw::Color::calibratedWhite(0, 0.1);
    gradientUtilsFillBezierPath_Linear(*fw::BezierPath::bezierPathWithRect(fw::Rect(x0, y, ramp, 1)), faint, line, true);
    gradientUtilsFillBezierPath_Linear(*fw::BezierPath::bezierPathWithRect(fw::Rect(x1 - ramp, y, ramp, 1)), line, faint,
                                       true);
    const float middle = (x1 - ramp) - (x0 + ramp);
    if (middle > 0) {
        line.setFill();
        fw::BezierPath::bezierPathWithRect(fw::Rect(x0 + ramp, y, middle, 1))->fill();
    }
}

void DrawSeparatorLine(float x0, float x1, float y)
{
    fw::Color::calibratedWhite(0, 0.1).setStroke();
    // A stroke is centred on its path, so the half unit makes it fill one whole row: y 10.3 gives
    // 10.5, covering 10 to 11.
    const double atY = std::round(y) + 0.5;
    auto path = fw::BezierPath::bezierPath();
    path->moveToPoint(fw::Point(x0, atY));
    path->lineToPoint(fw::Point(x1, atY));
    path->setLineWidth(1);
    path->stroke();
}

// Neither this hook nor the next alters anything: this one has an empty body, the other returns
// its argument.
void PanelBackgroundAreaHook() {}

float PanelBackgroundHeightHook(float height)
{
    return height;
}
