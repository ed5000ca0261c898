/*
 * Works out angles, distances, crossings, fitted rectangles and rotations as pure functions that
 * keep no state between calls. Degenerate input such as a zero vector, parallel lines or an empty
 * array mostly gets a fixed answer in place of a division by zero. The rectangle functions build
 * on each other: a size is scaled or shrunk first and then handed to centerRect with a zero
 * origin.
 */
#include "Classes/Model/GraphicsUtilities.h"

#include "Platform/Core/Log.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

using fw::Point;
using fw::Rect;
using fw::Size;

// Returns radians between -pi and pi. The quotient alone cannot tell opposite directions apart, so
// the left half is shifted by pi: (-1, 1) gives -pi/4 + pi = 3pi/4. The small limits keep the
// divisor away from zero, and a zero vector answers pi.
float GraphicsUtilities::angleOfRay(Point v)
{
    const double pi = M_PI;
    if (v.x > 0)
        return float(std::atan(v.y / std::max(v.x, 0.000001)));
    double a = std::atan(v.y / std::min(v.x, -0.000001));
    return float(v.y < 0 ? a - pi : a + pi);
}

float GraphicsUtilities::dotProductWithPoint(Point a, Point b)
{
    return float(a.x * b.x + a.y * b.y);
}

// Measures to the segment from o to d, not to the endless line. For p (5, 3), o (0, 0) and d (10,
// 0), t is 50 / 100 = 0.5, the foot is (5, 0) and the distance 3.
float GraphicsUtilities::distanceOfPoint(Point p, Point o, Point d)
{
    const float dx = float(d.x - o.x);
    const float dy = float(d.y - o.y);
    // A segment without length would divide by zero below; FLT_MAX makes it lose every comparison
    // for the nearest.
    if (dx == 0.0f && dy == 0.0f)
        return FLT_MAX;
    const float t = (dx * float(p.x - o.x) + dy * float(p.y - o.y)) / (dx * dx + dy * dy);
    Point q;
    if (t < 0.0f)
        q = o;
    else if (t > 1.0f)
        q = d;
    else
        q = Point(float(o.x + t * dx), float(o.y + t * dy));
    const float ex = float(p.x - q.x);
    const float ey = float(p.y - q.y);
    return std::sqrt(ex * ex + ey * ey);
}

float GraphicsUtilities::distanceOfPoint(Point p, Point q)
{
    const float dx = float(p.x - q.x);
    const float dy = float(p.y - q.y);
    return std::sqrt(dx * dx + dy * dy);
}

Point GraphicsUtilities::nearestPointInArray(const fw::Array& points, Point from)
{
    if (points.isEmpty()) {
        fw::logf("%s - %@", "+[GraphicsUtilities nearestPointInArray:fromPoint:]",
                 "no points for distance measuring specified!");
        return Point();
    }
    Point best = points[0].toPoint();
    float bestDistance = distanceOfPoint(best, from);
    for (const fw::Value& v : points) {
        const Point p = v.toPoint();
        const float d = distanceOfPoint(p, from);
        // The strict comparison keeps the earlier of two equally near points.
        if (d < bestDistance) {
            bestDistance = d;
            best = p;
        }
    }
    return best;
}

// Finds where segment a-b crosses segment c-d; the zero point stands for no crossing. Both
// parameters must lie in 0 to 1: (0, 0)-(4, 0) with (2, -1)-(2, 1) gives m = 8, u = v = 0.5 and
// the point (2, 0).
Point GraphicsUtilities::intersectLineStartPoint(Point a, Point b, Point c, Point d)
{
    const Point r(b.x - a.x, b.y - a.y);
    const float m = float(r.x * (d.y - c.y) - r.y * (d.x - c.x));
    if (m == 0.0f)
        return Point();
    const float u = float((d.x - c.x) * (a.y - c.y) - (d.y - c.y) * (a.x - c.x)) / m;
    const float v = float((a.y - c.y) * r.x - (a.x - c.x) * r.y) / m;
    if (u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f)
        return Point(a.x + u * r.x, a.y + u * r.y);
    return Point();
}

Point GraphicsUtilities::scaleVector(Point v, float f)
{
    return Point(v.x * f, v.y * f);
}

float GraphicsUtilities::length(Point v)
{
    return float(std::sqrt(v.x * v.x + v.y * v.y));
}

Point GraphicsUtilities::normalize(Point v)
{
    const float l = length(v);
    if (l == 0.0f)
        return Point();
    return Point(v.x / l, v.y / l);
}

// Keeps the length: (1, 0) becomes (0, -1).
Point GraphicsUtilities::flipBy90Degrees(Point v)
{
    return Point(v.y, -v.x);
}

Point GraphicsUtilities::multipyVector(Point a, Point b)
{
    return Point(a.x * b.x, a.y * b.y);
}

Point GraphicsUtilities::addVector(Point a, Point b)
{
    return Point(a.x + b.x, a.y + b.y);
}

Rect GraphicsUtilities::centerRect(Rect r, Rect bounds)
{
    const float dw = float(bounds.size.width - r.size.width);
    const float dh = float(bounds.size.height - r.size.height);
    Rect out = r;
    // The rectangle's own origin is added as an extra shift. One larger than the bounds is not
    // moved to negative offsets but starts at their origin.
    out.origin.x = bounds.origin.x + r.origin.x + (dw > 0.0f ? dw / 2.0f : 0.0f);
    out.origin.y = bounds.origin.y + r.origin.y + (dh > 0.0f ? dh / 2.0f : 0.0f);
    return out;
}

// Enlarges as well as shrinks: 200 x 100 into 100 x 100 has the ratio 2 > 1, so the width decides
// and the result is 100 x 50.
Size GraphicsUtilities::proportionallyScaleSize(Size s, Size t)
{
    const float e = float(s.width) / float(s.height);
    if (e > float(t.width) / float(t.height))
        return Size(t.width, t.width / e);
    return Size(e * t.height, t.height);
}

Rect GraphicsUtilities::scaledRectInBounds(Rect bounds, Size s)
{
    return centerRect(Rect(Point(), proportionallyScaleSize(s, bounds.size)), bounds);
}

// Only shrinks, so a size that already fits is centred as it is. 400 x 100 in 200 x 200 becomes
// 200 x 50.
Rect GraphicsUtilities::fittedRectInBounds(Rect bounds, Size s)
{
    const float e = float(s.width) / float(s.height);
    Size out = s;
    if (bounds.size.width < s.width) {
        const double h = bounds.size.width / e;
        if (bounds.size.height < h)
            out = Size(e * bounds.size.height, bounds.size.height);
        else
            out = Size(bounds.size.width, h);
    } else if (bounds.size.height < s.height) {
        out = Size(e * bounds.size.height, bounds.size.height);
    }
    return centerRect(Rect(Point(), out), bounds);
}

Point GraphicsUtilities::rotatePoint(Point p, Point c, float degrees)
{
    const float a = degrees * 2.0f * float(M_PI) / 360.0f;
    const float cs = std::cos(a);
    const float sn = std::sin(a);
    const double dx = p.x - c.x;
    const double dy = p.y - c.y;
    return Point(c.x + dx * cs - dy * sn, c.y + dx * sn + dy * cs);
}

Rect GraphicsUtilities::boundsOfPoints(const fw::Array& points)
{
    double maxX = -10000, maxY = -10000;
    double minX = DBL_MAX, minY = DBL_MAX;
    for (const fw::Value& v : points) {
        const Point p = v.toPoint();
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

Point GraphicsUtilities::findNearestPointOnRectangle(Rect r, Point p)
{
    if (fw::pointInRect(p, r))
        return p;
    // Outside the rectangle, limiting each coordinate by itself gives the nearest point on an edge
    // or corner.
    const auto limit = [](double v, double lo, double hi) { return std::max(lo, std::min(v, hi)); };
    return Point(limit(p.x, r.origin.x, r.origin.x + r.size.width),
                 limit(p.y, r.origin.y, r.origin.y + r.size.height));
}
