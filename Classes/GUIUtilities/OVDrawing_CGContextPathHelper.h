#pragma once
// Paths of the drawing kit. Class operations only.

#include "Platform/Graphics/BezierPath.h"

class OVDrawing_CGContextPathHelper {
public:
    OVDrawing_CGContextPathHelper() = delete;

    // A rectangle with circular corners of the radius, counter-clockwise from the bottom edge in y-up space.
    // Replaces the path under construction.
    static void appendRoundRectPathInCGContext(fw::BezierPath& path, const fw::Rect& inRect, float withCornerRadius);
};
