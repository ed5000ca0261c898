/*
 * Offers stateless gradient operations: the caller passes the target context, geometry and colours
 * with each call, and nothing is kept in between. The shorter overloads forward to the fuller
 * ones, so linear and glossy drawing share one path while radial drawing has its own. The glossy
 * stops can also be computed alone, without a context.
 */
#pragma once
// Gradients of the drawing kit: linear, radial and glossy, drawn into a context's clip. Class operations only.

#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Geometry.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <vector>

class OVDrawing_CGContextDrawingHelper {
public:
    // Deleted because the class only groups static operations; there is no state an instance could
    // hold.
    OVDrawing_CGContextDrawingHelper() = delete;

    // Colours and locations must pair up; otherwise a log line and nothing is drawn.
    static void drawGradientFromPoint(const fw::Point& start, const fw::Point& toPoint,
                                      const std::vector<fw::Color>& withPlattformColors,
                                      const std::vector<float>& andLocations, fw::GraphicsContext* inContext,
                                      bool drawsBeforeStartPoint = false, bool drawsAfterStartPoint = false);
    // Shorthand for two stops, the start colour at location 0 and the end colour at 1, with
    // nothing requested beyond either point.
    static void drawGradientFromPoint(const fw::Point& start, const fw::Point& toPoint,
                                      const fw::Color& withPlattformStartColor, const fw::Color& andPlattformEndColor,
                                      fw::GraphicsContext* inContext);
    // The radii pair with the centres in order, the start radius with startCenter and the end
    // radius with toCenterPoint. The list rule of the linear version holds here as well.
    static void drawRadialGradientFromCenterPoint(const fw::Point& startCenter, const fw::Point& toCenterPoint,
                                                  float withStartRadius, float toEndRadius,
                                                  const std::vector<fw::Color>& withPlattformColors,
                                                  const std::vector<float>& andLocations,
                                                  fw::GraphicsContext* inContext, bool drawsBeforeStartPoint = false,
                                                  bool drawsAfterStartPoint = false);
    // Two-stop form of the radial gradient, again at 0 and 1 and without extension past the
    // circles.
    static void drawRadialGradientFromCenterPoint(const fw::Point& startCenter, const fw::Point& toCenterPoint,
                                                  float withStartRadius, float toEndRadius,
                                                  const fw::Color& withPlattformStartColor,
                                                  const fw::Color& andPlattformEndColor,
                                                  fw::GraphicsContext* inContext);
    // Four stops with a hard highlight edge across the middle.
    static void drawGlossyGradientFromPoint(const fw::Point& start, const fw::Point& toPoint,
                                            const fw::Color& withPlattformColor, float andGlossyStrength,
                                            bool andAdjustWhitepoint, fw::GraphicsContext* inContext);
    // Turns the white point adjustment on, so the last stop's blue rises by 0.1 times the strength
    // where red and green rise by 0.25 times.
    static void drawGlossyGradientFromPoint(const fw::Point& start, const fw::Point& toPoint,
                                            const fw::Color& withPlattformColor, float andGlossyStrength,
                                            fw::GraphicsContext* inContext);
    // The stops of the glossy gradient (for its callers' tests).
    static void glossyStops(const fw::Color& color, float strength, bool adjustWhitepoint,
                            std::vector<fw::Color>* colors, std::vector<float>* locations);
};
