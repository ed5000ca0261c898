/*
 * Computes a direction with the one-argument arctangent, correcting the half-plane by hand.
 */
#include "FloorPlan/GeometryFunctions.h"

#include <cmath>
#include <numbers>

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
        // For (-1, -1) the arctangent gives 45 degrees; subtracting 180 gives -135, which the loop
        // below turns into 225. Coinciding points give 180.
        radians = std::atan(dy / dx) + (dy >= 0 ? std::numbers::pi : -std::numbers::pi);
    }
    double degrees = radians / (2.0 * std::numbers::pi) * 360.0;
    while (degrees >= 360.0)
        degrees -= 360.0;
    while (degrees < 0.0)
        degrees += 360.0;
    return degrees;
}
