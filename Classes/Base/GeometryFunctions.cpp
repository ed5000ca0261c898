/*
 * Turns two plan points into a compass-free angle and guards path building and hit testing against
 * unusable coordinates. The point-list check runs before a polygon is built and the single-point
 * check before a path is queried, so a bad value ends in a log line and a harmless answer.
 */
#include "Classes/Base/GeometryFunctions.h"

#include "Platform/Core/Log.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// The arctangent covers only half the circle, so a direction with dx <= 0 gets half a turn added
// or taken off. A step of (-1, -1) gives 45 - 180 = -135, which the last loop turns into 225.
// Coincident points give 180, as dx becomes -1e-5 and dy is 0.
double AngleFromPointToPoint(const fw::Point& from, const fw::Point& to)
{
    double dx = to.x - from.x;
    const double dy = to.y - from.y;
    double radians;
    if (dx > 0) {
        // Keeps the quotient finite for nearly vertical directions.
        dx = std::max(dx, 1e-5);
        radians = std::atan(dy / dx);
    } else {
        dx = std::min(dx, -1e-5);
        radians = std::atan(dy / dx) + (dy >= 0 ? std::numbers::pi : -std::numbers::pi);
    }
    double degrees = radians / (2.0 * std::numbers::pi) * 360.0;
    while (degrees >= 360.0)
        degrees -= 360.0;
    while (degrees < 0.0)
        degrees += 360.0;
    return degrees;
}

bool vbpCheckPoints(const fw::Point* points, size_t count, const QString& context)
{
    if (count == 0 || !points) {
        fw::logf("%s - %@ : %@, %@", "vbpAlloc", QStringLiteral("invalid input!"), context, QStringLiteral("zero count"));
        fw::log(QStringLiteral(" "));
        return false;
    }
    const bool finite = std::all_of(points, points + count, [](const fw::Point& p) { return std::isfinite(p.x) && std::isfinite(p.y); });
    if (finite)
        return true;
    fw::logf("%s - %@ : %@, %@", "vbpAlloc", QStringLiteral("invalid input!"), context, QStringLiteral("nan-values"));
    for (size_t i = 0; i < count; ++i)
        fw::logf("%s - %@ : %f, %f", "vbpAlloc", QStringLiteral("    "), points[i].x, points[i].y);
    fw::log(QStringLiteral(" "));
    return false;
}

fw::Ref<fw::BezierPath> vbpAlloc(const fw::Point* points, size_t count, const QString& context)
{
    if (!vbpCheckPoints(points, count, context))
        return fw::BezierPath::bezierPath();
    return fw::BezierPath::bezierPathWithPolygon(std::vector<fw::Point>(points, points + count));
}

// An infinite coordinate passes here, while vbpCheckPoints rejects it.
bool vbpPointIsNaN(const fw::Point& point)
{
    if (!std::isnan(point.x) && !std::isnan(point.y))
        return false;
    fw::logf("%s - %@", "vbpBezierPathContainsPoint", QStringLiteral("pPt contains nan-values"));
    return true;
}

bool vbpBezierPathContainsPoint(const fw::BezierPath& path, const fw::Point& point)
{
    return !vbpPointIsNaN(point) && path.containsPoint(point);
}
