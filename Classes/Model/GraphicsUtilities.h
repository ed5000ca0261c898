/*
 * Offers stateless static functions, so no call depends on an earlier one and no instance is
 * needed. Points and rectangles are passed and returned by value, and the arguments stay
 * unchanged.
 */
#pragma once
// Plane geometry shared by the plan objects, the graphics view and the plan editor.
// Several results are single precision on purpose: thresholds elsewhere compare them.

#include "Platform/Core/Array.h"
#include "Platform/Graphics/Geometry.h"

#include <QtCore/QString>

class GraphicsUtilities {
public:
    static float angleOfRay(fw::Point v);
    static float dotProductWithPoint(fw::Point a, fw::Point secondPoint);
    // Takes a segment by its two end points; the overload with two arguments measures from point
    // to point.
    static float distanceOfPoint(fw::Point p, fw::Point toLineOrigin, fw::Point absoluteDestination);
    static fw::Point nearestPointInArray(const fw::Array& points, fw::Point fromPoint);
    static float distanceOfPoint(fw::Point p, fw::Point toPoint);
    // The zero point is the answer when the segments do not meet.
    static fw::Point intersectLineStartPoint(fw::Point a, fw::Point endPoint, fw::Point withLineStartPoint,
                                             fw::Point endPoint2);
    static fw::Point scaleVector(fw::Point v, float by);
    static float length(fw::Point v);
    static fw::Point normalize(fw::Point v);
    static fw::Point flipBy90Degrees(fw::Point v);
    static fw::Point multipyVector(fw::Point a, fw::Point withVector);
    static fw::Point addVector(fw::Point a, fw::Point toVector);
    static fw::Rect centerRect(fw::Rect r, fw::Rect inRect);
    static fw::Size proportionallyScaleSize(fw::Size s, fw::Size toFitInSize);
    // Fills the bounds as far as the proportions allow, while fittedRectInBounds never enlarges
    // the size.
    static fw::Rect scaledRectInBounds(fw::Rect bounds, fw::Size size);
    static fw::Rect fittedRectInBounds(fw::Rect bounds, fw::Size size);
    // The angle is in degrees, whereas angleOfRay answers in radians.
    static fw::Point rotatePoint(fw::Point p, fw::Point aroundPoint, float withDegrees);
    static fw::Rect boundsOfPoints(const fw::Array& points);
    static fw::Point findNearestPointOnRectangle(fw::Rect r, fw::Point forPoint);
};
