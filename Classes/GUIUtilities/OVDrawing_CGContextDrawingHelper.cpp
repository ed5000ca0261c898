/*
 * Draws linear, radial and glossy gradients into a given context. The two-colour overloads place
 * their colours at 0 and 1 and call the list versions; the glossy ones compute four stops and end
 * in the linear list version. Both list versions build a gradient first and then draw it through
 * drawInto, which takes care of the current context and does nothing for a null one.
 */
#include "Classes/GUIUtilities/OVDrawing_CGContextDrawingHelper.h"

#include "Classes/GUIUtilities/OVDrawing_ColorsHelper.h"

#include "Platform/Core/Log.h"
#include "Platform/Graphics/Gradient.h"

namespace {

// Returns null when the counts differ, which the callers take as nothing to draw. Each colour goes
// through the colour helper, so the gradient receives device white or device RGB colours only, and
// the float locations are widened to double.
fw::Ref<fw::Gradient> gradientOf(const std::vector<fw::Color>& colors, const std::vector<float>& locations)
{
    if (colors.size() != locations.size()) {
        fw::log(QStringLiteral("Different Count of Colors and Locations passed to gradient"));
        return nullptr;
    }
    std::vector<fw::Color> converted;
    std::vector<double> at;
    for (size_t i = 0; i < colors.size(); ++i) {
        converted.push_back(OVDrawing_ColorsHelper::createCGColorRefFromPlattformColor(colors[i]));
        at.push_back(locations[i]);
    }
    return fw::Gradient::gradientWithColors(converted, at);
}

// Draws into the context, making it current for the call when it is not.
template <class Draw>
void drawInto(fw::GraphicsContext* context, Draw draw)
{
    if (!context)
        return;
    // Decided once, before the push, because the same comparison would come out differently
    // afterwards. The pop depends on this answer too, so the context stack ends as it began.
    const bool push = fw::GraphicsContext::currentContext() != context;
    if (push)
        fw::GraphicsContext::pushContext(fw::Ref<fw::GraphicsContext>(context));
    draw();
    if (push)
        fw::GraphicsContext::popContext();
}

// Packs the two flags into the gradient's option bits; with neither set the result is 0. The
// second flag concerns the area past the end location, although the public parameters feeding it
// are called drawsAfterStartPoint.
int optionsOf(bool before, bool after)
{
    return (before ? fw::GradientDrawsBeforeStartingLocation : 0) | (after ? fw::GradientDrawsAfterEndingLocation : 0);
}

}  // namespace

void OVDrawing_CGContextDrawingHelper::drawGradientFromPoint(const fw::Point& start, const fw::Point& toPoint,
                                                             const std::vector<fw::Color>& withPlattformColors,
                                                             const std::vector<float>& andLocations,
                                                             fw::GraphicsContext* inContext, bool drawsBeforeStartPoint,
                                                             bool drawsAfterStartPoint)
{
    fw::Ref<fw::Gradient> g = gradientOf(withPlattformColors, andLocations);
    if (!g)
        return;
    // Capturing by reference works because drawInto runs the lambda before it returns and does not
    // keep it.
    drawInto(inContext,
             [&] { g->drawFromPoint(start, toPoint, optionsOf(drawsBeforeStartPoint, drawsAfterStartPoint)); });
}

void OVDrawing_CGContextDrawingHelper::drawGradientFromPoint(const fw::Point& start, const fw::Point& toPoint,
                                                             const fw::Color& withPlattformStartColor,
                                                             const fw::Color& andPlattformEndColor,
                                                             fw::GraphicsContext* inContext)
{
    // The extension flags stay at their default of false here.
    drawGradientFromPoint(start, toPoint, {withPlattformStartColor, andPlattformEndColor}, {0.0f, 1.0f}, inContext);
}

void OVDrawing_CGContextDrawingHelper::drawRadialGradientFromCenterPoint(
    const fw::Point& startCenter, const fw::Point& toCenterPoint, float withStartRadius, float toEndRadius,
    const std::vector<fw::Color>& withPlattformColors, const std::vector<float>& andLocations,
    fw::GraphicsContext* inContext, bool drawsBeforeStartPoint, bool drawsAfterStartPoint)
{
    fw::Ref<fw::Gradient> g = gradientOf(withPlattformColors, andLocations);
    if (!g)
        return;
    // The arguments are regrouped for the gradient: each centre travels with its own radius,
    // whereas this method takes both centres first and then both radii.
    drawInto(inContext, [&] {
        g->drawFromCenter(startCenter, withStartRadius, toCenterPoint, toEndRadius,
                          optionsOf(drawsBeforeStartPoint, drawsAfterStartPoint));
    });
}

void OVDrawing_CGContextDrawingHelper::drawRadialGradientFromCenterPoint(
    const fw::Point& startCenter, const fw::Point& toCenterPoint, float withStartRadius, float toEndRadius,
    const fw::Color& withPlattformStartColor, const fw::Color& andPlattformEndColor, fw::GraphicsContext* inContext)
{
    drawRadialGradientFromCenterPoint(startCenter, toCenterPoint, withStartRadius, toEndRadius,
                                      {withPlattformStartColor, andPlattformEndColor}, {0.0f, 1.0f}, inContext);
}

// Derives the stops by adding multiples of the strength to the colour's calibrated RGB channels;
// alpha is kept. The first half runs from +0.1 to +0.05, the second from -0.05 to +0.25, and the
// jump between 0.499 and 0.501 makes the hard edge. A grey of 0.5 at strength 1 gives 0.6, 0.55,
// 0.45 and, without the white point adjustment, 0.75. Both output vectors are replaced and must
// not be null.
void OVDrawing_CGContextDrawingHelper::glossyStops(const fw::Color& color, float s, bool adjustWhitepoint,
                                                   std::vector<fw::Color>* colors, std::vector<float>* locations)
{
    float c[4];
    OVDrawing_ColorsHelper::getRGBAComponents(c, color);
    // Touches only the blue of the last stop. At strength 1 the adjustment raises red and green by
    // 0.25 but blue by 0.1, which makes the bright end yellower; without it all three rise alike.
    const float k = adjustWhitepoint ? 0.1f : 0.25f;
    auto shifted = [&](float d, float blue) {
        return fw::Color::calibratedRGB(c[0] + d * s, c[1] + d * s, c[2] + blue * s, c[3]);
    };
    *colors = {shifted(0.1f, 0.1f), shifted(0.05f, 0.05f), shifted(-0.05f, -0.05f), shifted(0.25f, k)};
    *locations = {0.0f, 0.499f, 0.501f, 1.0f};
}

void OVDrawing_CGContextDrawingHelper::drawGlossyGradientFromPoint(const fw::Point& start, const fw::Point& toPoint,
                                                                   const fw::Color& withPlattformColor,
                                                                   float andGlossyStrength, bool andAdjustWhitepoint,
                                                                   fw::GraphicsContext* inContext)
{
    std::vector<fw::Color> colors;
    std::vector<float> locations;
    glossyStops(withPlattformColor, andGlossyStrength, andAdjustWhitepoint, &colors, &locations);
    drawGradientFromPoint(start, toPoint, colors, locations, inContext);
}

void OVDrawing_CGContextDrawingHelper::drawGlossyGradientFromPoint(const fw::Point& start, const fw::Point& toPoint,
                                                                   const fw::Color& withPlattformColor,
                                                                   float andGlossyStrength,
                                                                   fw::GraphicsContext* inContext)
{
    drawGlossyGradientFromPoint(start, toPoint, withPlattformColor, andGlossyStrength, true, inContext);
}
