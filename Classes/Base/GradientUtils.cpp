/*
 * Fills paths with two-colour gradients and derives a text scale from a user default. Each fill
 * first makes sure there is a context to draw in, then saves the graphics state, clips to the
 * path, draws the gradient and restores the state, so the clip does not reach later drawing.
 */
#include "Classes/Base/GradientUtils.h"

#include "Platform/Core/UserDefaults.h"
#include "Platform/Graphics/Gradient.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <cmath>

fw::Color GradientUtilsInterpolateColor(double t, const fw::Color& start, const fw::Color& end)
{
    // Both colours are brought into device RGB first, because mixing components is meaningful only
    // within one colour space.
    const fw::Color a = start.colorUsingDeviceRGB();
    const fw::Color b = end.colorUsingDeviceRGB();
    return fw::Color::deviceRGB(a.red * (1 - t) + b.red * t, a.green * (1 - t) + b.green * t,
                                a.blue * (1 - t) + b.blue * t, a.alpha * (1 - t) + b.alpha * t);
}

void gradientUtilsFillBezierPath_Linear(const fw::BezierPath& path, const fw::Color& start, const fw::Color& end,
                                        bool horizontal)
{
    if (!fw::GraphicsContext::currentContextOrLog("gradientUtilsFillBezierPath_Linear"))
        return;
    // The axis starts at the bounds' origin and changes one coordinate only. Bounds at (10, 20) of
    // size 100 x 50 give an axis to (110, 20) when horizontal, otherwise to (10, 70).
    const fw::Rect b = path.bounds();
    const fw::Point to = horizontal ? fw::Point(b.origin.x + b.size.width, b.origin.y)
                                    : fw::Point(b.origin.x, b.origin.y + b.size.height);
    const fw::Color a = start.colorUsingDeviceRGB(), z = end.colorUsingDeviceRGB();
    fw::GraphicsContext::saveGraphicsState();
    path.addClip();
    fw::Gradient::drawAxialShading(b.origin, to, [&](double t) { return GradientUtilsInterpolateColor(t, a, z); },
                                   true, true);
    fw::GraphicsContext::restoreGraphicsState();
}

void gradientUtilsFillBezierPath_Linear(const fw::BezierPath& path, const fw::Color& start, const fw::Color& end,
                                        const fw::Point& startPoint, const fw::Point& endPoint)
{
    auto gradient = fw::Gradient::gradientWithStartingColor(start, end);
    // Leaving before the state is saved keeps the save and restore calls paired.
    if (!gradient || !fw::GraphicsContext::currentContextOrLog("gradientUtilsFillBezierPath_Linear"))
        return;
    fw::GraphicsContext::saveGraphicsState();
    path.addClip();
    gradient->drawFromPoint(startPoint, endPoint, 0);
    fw::GraphicsContext::restoreGraphicsState();
}

void gradientUtilsFillBezierPath_Radial(const fw::BezierPath& path, const fw::Color& start, const fw::Color& end,
                                        const fw::Point& startCenter, double startRadius, const fw::Point& endCenter,
                                        double endRadius)
{
    auto gradient = fw::Gradient::gradientWithStartingColor(start, end);
    if (!gradient || !fw::GraphicsContext::currentContextOrLog("gradientUtilsFillBezierPath_Radial"))
        return;
    fw::GraphicsContext::saveGraphicsState();
    path.addClip();
    gradient->drawFromCenter(startCenter, startRadius, endCenter, endRadius, 0);
    fw::GraphicsContext::restoreGraphicsState();
}

// A positive setting shrinks by 0.005 a step and a negative one enlarges by 0.02 a step: 20 gives
// 0.9, -10 gives 1.2, and 0 gives 1.
float PrintTextScale()
{
    const float s = fw::UserDefaults::standardUserDefaults().floatForKey("printTextScale");
    if (s > 0)
        return 1.0f - 0.005f * s;
    if (s < 0)
        return 1.0f + 0.02f * std::fabs(s);
    return 1.0f;
}
