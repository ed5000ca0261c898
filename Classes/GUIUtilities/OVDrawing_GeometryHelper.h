#pragma once
// Point, vector and rectangle arithmetic of the drawing kit; "single" operations compute in single precision
// as their callers expect. Class operations only.

#include "Platform/Core/Value.h"
#include "Platform/Graphics/Geometry.h"

#include <vector>

class OVDrawing_GeometryHelper {
public:
    OVDrawing_GeometryHelper() = delete;

    static float angleOfRay(const fw::Point& ray);  // single, in (-pi, pi]
    static float dotProductWithPoint(const fw::Point& a, const fw::Point& secondPoint);
    // To the segment a-b; a segment of length 0 gives the largest float.
    static float distanceOfPoint(const fw::Point& p, const fw::Point& toLineOrigin, const fw::Point& absoluteDestination);
    static float distanceOfPoint(const fw::Point& p, const fw::Point& toPoint);
    // The first nearest; an empty list logs and gives (0, 0).
    static fw::Point nearestPointInArray(const std::vector<fw::Point>& points, const fw::Point& fromPoint);
    // The crossing of two segments; (0, 0) when they are parallel or do not cross.
    static fw::Point intersectLineStartPoint(const fw::Point& a1, const fw::Point& endPoint,
                                             const fw::Point& withLineStartPoint, const fw::Point& b2);
    static fw::Point scaleVector(const fw::Point& v, float by);
    static float length(const fw::Point& v);
    static fw::Point normalize(const fw::Point& v);
    static fw::Point flipBy90Degrees(const fw::Point& v);
    static fw::Point multipyVector(const fw::Point& a, const fw::Point& withVector);
    static fw::Point addVector(const fw::Point& a, const fw::Point& toVector);
    static fw::Rect centerRect(const fw::Rect& rect, const fw::Rect& inRect);
    static fw::Size proportionallyScaleSize(const fw::Size& size, const fw::Size& toFitInSize);
    static fw::Rect scaledRectInBounds(const fw::Rect& bounds, const fw::Size& size);
    static fw::Rect fittedRectInBounds(const fw::Rect& bounds, const fw::Size& size);
    static fw::Point rotatePoint(const fw::Point& p, const fw::Point& aroundPoint, float withDegrees);
    static fw::Rect boundsOfPoints(const std::vector<fw::Point>& points);
    static fw::Point findNearestPointOnRectangle(const fw::Rect& rect, const fw::Point& forPoint);
    static fw::Rect scaleRect(const fw::Rect& rect, float byFactor);
    static fw::Rect roundRect(const fw::Rect& rect);
    static fw::Rect rectFromString(const QString& text) { return fw::rectFromString(text); }
    static QString stringFromRect(const fw::Rect& r) { return fw::stringFromRect(r); }
    static fw::Point pointFromString(const QString& text) { return fw::pointFromString(text); }
    static QString stringFromPoint(const fw::Point& p) { return fw::stringFromPoint(p); }
};
