/*
 * Does stateless arithmetic on points, vectors, sizes and rectangles, returning new values and
 * leaving the arguments alone. The distance functions build on each other: the segment distance
 * and the nearest-point search both end in the point-to-point one. Fitting works in two steps,
 * first a size and then centerRect to place it. Many functions narrow coordinates to float first,
 * while others, such as rotatePoint, stay in double.
 */
#include "Classes/GUIUtilities/OVDrawing_GeometryHelper.h"

#include "Platform/Core/Log.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

float OVDrawing_GeometryHelper::angleOfRay(const fw::Point& ray)
{
    const float x = float(ray.x), y = float(ray.y);
    const float bound = 1e-6f;
    // atan alone covers only the right half-plane, so rays with x <= 0 are turned by pi below, the
    // sign following y. For (-1, 1) atan gives -pi/4 and the result is 3pi/4. Bounding x away from
    // 0 avoids a division by zero: (0, 1) comes out at about pi/2, and (0, 0) gives pi.
    if (x > 0)
        return std::atan(y / std::max(x, bound));
    const float a = std::atan(y / std::min(x, -bound));
    return y >= 0 ? a + float(M_PI) : a - float(M_PI);
}

float OVDrawing_GeometryHelper::dotProductWithPoint(const fw::Point& a, const fw::Point& secondPoint)
{
    return float(a.x) * float(secondPoint.x) + float(a.y) * float(secondPoint.y);
}

float OVDrawing_GeometryHelper::distanceOfPoint(const fw::Point& p, const fw::Point& toPoint)
{
    const float dx = float(p.x) - float(toPoint.x), dy = float(p.y) - float(toPoint.y);
    return std::sqrt(dx * dx + dy * dy);
}

float OVDrawing_GeometryHelper::distanceOfPoint(const fw::Point& p, const fw::Point& a, const fw::Point& b)
{
    const float abx = float(b.x) - float(a.x), aby = float(b.y) - float(a.y);
    const float len2 = abx * abx + aby * aby;
    // Without a direction there is nothing to project on; the huge value makes such a segment lose
    // any search for the smallest distance.
    if (len2 == 0)
        return FLT_MAX;
    // t is where p projects onto the segment, 0 at a and 1 at b. With a (0,0), b (10,0) and p
    // (3,4), t is 0.3 and the distance 4; with p (13,4), t is 1.3, so the distance to b counts,
    // which is 5.
    const float t = (abx * (float(p.x) - float(a.x)) + aby * (float(p.y) - float(a.y))) / len2;
    if (t < 0)
        return distanceOfPoint(p, a);
    if (t > 1)
        return distanceOfPoint(p, b);
    return distanceOfPoint(p, fw::Point(float(a.x) + t * abx, float(a.y) + t * aby));
}

fw::Point OVDrawing_GeometryHelper::nearestPointInArray(const std::vector<fw::Point>& points, const fw::Point& fromPoint)
{
    if (points.empty()) {
        fw::log(QStringLiteral("No Points for distance measuring specified!"));
        return {};
    }
    fw::Point best = points.front();
    float bestDistance = distanceOfPoint(best, fromPoint);
    for (const fw::Point& q : points) {
        const float d = distanceOfPoint(q, fromPoint);
        // The strict comparison keeps the earlier point when two are equally near.
        if (d < bestDistance) {
            bestDistance = d;
            best = q;
        }
    }
    return best;
}

fw::Point OVDrawing_GeometryHelper::intersectLineStartPoint(const fw::Point& a1, const fw::Point& a2,
                                                            const fw::Point& b1, const fw::Point& b2)
{
    const float rx = float(a2.x) - float(a1.x), ry = float(a2.y) - float(a1.y);
    const float sx = float(b2.x) - float(b1.x), sy = float(b2.y) - float(b1.y);
    // Solves a1 + t*r = b1 + u*s by cross products. For (0,0)-(4,4) and (0,4)-(4,0) the
    // denominator is -32, t and u are both 0.5 and the crossing is (2,2). A zero denominator means
    // parallel, which includes segments lying on one line.
    const float denominator = rx * sy - ry * sx;
    if (denominator == 0)
        return {};
    const float qx = float(b1.x) - float(a1.x), qy = float(b1.y) - float(a1.y);
    const float t = (qx * sy - qy * sx) / denominator;
    const float u = (qx * ry - qy * rx) / denominator;
    // Both ends count as part of a segment, so segments that merely touch do cross. A real
    // crossing at the origin looks the same to the caller as none.
    if (t < 0 || t > 1 || u < 0 || u > 1)
        return {};
    return fw::Point(float(a1.x) + t * rx, float(a1.y) + t * ry);
}

fw::Point OVDrawing_GeometryHelper::scaleVector(const fw::Point& v, float by)
{
    return fw::Point(v.x * by, v.y * by);
}

float OVDrawing_GeometryHelper::length(const fw::Point& v)
{
    const float x = float(v.x), y = float(v.y);
    return std::sqrt(x * x + y * y);
}

fw::Point OVDrawing_GeometryHelper::normalize(const fw::Point& v)
{
    const float l = length(v);
    // A zero vector has no direction and stays (0, 0) instead of being divided by zero.
    if (l == 0)
        return {};
    return fw::Point(v.x / l, v.y / l);
}

fw::Point OVDrawing_GeometryHelper::flipBy90Degrees(const fw::Point& v)
{
    // Gives a perpendicular of equal length: (1, 0) becomes (0, -1), clockwise when y points up.
    return fw::Point(v.y, -v.x);
}

fw::Point OVDrawing_GeometryHelper::multipyVector(const fw::Point& a, const fw::Point& withVector)
{
    return fw::Point(a.x * withVector.x, a.y * withVector.y);
}

fw::Point OVDrawing_GeometryHelper::addVector(const fw::Point& a, const fw::Point& toVector)
{
    return fw::Point(a.x + toVector.x, a.y + toVector.y);
}

// Only the size of rect matters; its origin is ignored.
fw::Rect OVDrawing_GeometryHelper::centerRect(const fw::Rect& rect, const fw::Rect& inRect)
{
    return fw::Rect(inRect.midX() - rect.size.width / 2, inRect.midY() - rect.size.height / 2, rect.size.width,
                    rect.size.height);
}

// Fills one side of the target exactly, enlarging small sizes too: 200x100 into 50x50 gives 50x25.
// Both heights must be non-zero, as they are divisors.
fw::Size OVDrawing_GeometryHelper::proportionallyScaleSize(const fw::Size& size, const fw::Size& toFitInSize)
{
    const float aspect = float(size.width) / float(size.height);
    const float fitAspect = float(toFitInSize.width) / float(toFitInSize.height);
    if (aspect > fitAspect)
        return fw::Size(toFitInSize.width, float(toFitInSize.width) / aspect);
    return fw::Size(aspect * float(toFitInSize.height), toFitInSize.height);
}

fw::Rect OVDrawing_GeometryHelper::scaledRectInBounds(const fw::Rect& bounds, const fw::Size& size)
{
    const fw::Size s = proportionallyScaleSize(size, bounds.size);
    return centerRect(fw::Rect(fw::Point(), s), bounds);
}

// Unlike scaledRectInBounds this only shrinks; a size that already fits is just centred.
fw::Rect OVDrawing_GeometryHelper::fittedRectInBounds(const fw::Rect& bounds, const fw::Size& size)
{
    float w = float(size.width), h = float(size.height);
    if (w > float(bounds.size.width)) {
        // The other side is scaled before w is overwritten, since the ratio needs the old width.
        // 200x100 in 50x20 becomes 50x25 here, then 40x20 in the height step.
        h = h * float(bounds.size.width) / w;
        w = float(bounds.size.width);
    }
    if (h > float(bounds.size.height)) {
        w = w * float(bounds.size.height) / h;
        h = float(bounds.size.height);
    }
    return centerRect(fw::Rect(0, 0, w, h), bounds);
}

fw::Point OVDrawing_GeometryHelper::rotatePoint(const fw::Point& p, const fw::Point& c, float withDegrees)
{
    // Degrees become radians; a turn of 90 about the origin takes (1, 0) to (0, 1).
    const double theta = withDegrees / 360.0 * 2 * M_PI;
    const double dx = p.x - c.x, dy = p.y - c.y;
    return fw::Point(c.x + dx * std::cos(theta) - dy * std::sin(theta), c.y + dx * std::sin(theta) + dy * std::cos(theta));
}

fw::Rect OVDrawing_GeometryHelper::boundsOfPoints(const std::vector<fw::Point>& points)
{
    double minX = 3.4028234663852886e38, minY = 3.4028234663852886e38, maxX = -10000, maxY = -10000;
    for (const fw::Point& p : points) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    return fw::Rect(minX, minY, maxX - minX, maxY - minY);
}

fw::Point OVDrawing_GeometryHelper::findNearestPointOnRectangle(const fw::Rect& rect, const fw::Point& forPoint)
{
    // A point inside the rectangle is returned as it is, not moved to an edge. std::clamp needs
    // its low bound not above the high one, which the inner max ensures.
    return fw::Point(std::clamp(forPoint.x, rect.minX(), std::max(rect.minX(), rect.maxX())),
                     std::clamp(forPoint.y, rect.minY(), std::max(rect.minY(), rect.maxY())));
}

// The origin is scaled along with the size, so the rectangle also moves relative to (0, 0).
fw::Rect OVDrawing_GeometryHelper::scaleRect(const fw::Rect& rect, float byFactor)
{
    return fw::Rect(rect.origin.x * byFactor, rect.origin.y * byFactor, rect.size.width * byFactor,
                    rect.size.height * byFactor);
}

fw::Rect OVDrawing_GeometryHelper::roundRect(const fw::Rect& rect)
{
    // Origin and size are rounded separately: x 0.4 with width 1.2 becomes 0 and 1.
    return fw::Rect(std::round(float(rect.origin.x)), std::round(float(rect.origin.y)),
                    std::round(float(rect.size.width)), std::round(float(rect.size.height)));
}
