#pragma once
// Aspect-fit placement of a size in a rectangle, and the bounds of a rotated rectangle.

#include "Platform/Graphics/Geometry.h"

#include <cstddef>

class RectUtils {
public:
    // The size scaled to fit the rectangle with its aspect ratio kept, centred in it.
    static fw::Rect rectOfSize(const fw::Size& size, const fw::Rect& rect);
    static fw::Size sizeOfSize(const fw::Size& size, const fw::Size& inSize);
    // From the smallest to the largest x and y of the points; the zero rect for none.
    static fw::Rect boundsOfPoints(const fw::Point* points, size_t count);
};

// The rectangle grown by the margin on every side, turned by the angle (degrees) about its
// centre, and bounded: the drawing bounds of rotated items.
fw::Rect BoundsOfRotatedRect(const fw::Rect& rect, float angle, float margin);
fw::Rect BoundsOfRotatedRect(double x, double y, double width, double height, float angle, float margin);
