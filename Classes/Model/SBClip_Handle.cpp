/*
 * Ties the dimensions of a dragged box to a ratio, as the mask selects. When width and depth are
 * both tied, planFit finds their size first; otherwise height follows from one plan side.
 * Dimensions that are not tied, and requests with an unknown mask, stay as they came.
 */
#include "Classes/Model/SBClip_Handle.h"

#include "Platform/Core/Log.h"

#include <algorithm>
#include <cmath>

namespace {

// The largest size along the direction of (c, e) that fits within (a, b).
void planFit(float a, float b, float c, float e, float& outA, float& outB)
{
    // Keeps the divisor away from zero; for c <= 0 the half turn moves atan's result into the left
    // half plane, so c = 0, e = 1 gives about 90 degrees.
    double angle;
    if (c > 0)
        angle = std::atan(e / std::max(double(c), 0.00001));
    else
        angle = std::atan(e / std::min(double(c), -0.00001)) + (e >= 0 ? M_PI : -M_PI);
    double degrees = angle * 180.0 / M_PI;
    while (degrees < 0)
        degrees += 360;
    while (degrees >= 360)
        degrees -= 360;
    const double radians = double(float(degrees)) * M_PI / 180.0;
    // The diagonal is at least as long as either side, so t only ever has to shrink the vector:
    // 100 x 100 along 2:1 gives about 126.5 x 63.2, then t = 0.79 and 100 x 50.
    const float len = std::sqrt(a * a + b * b);
    const float vx = float(std::cos(radians)) * len;
    const float vy = float(std::sin(radians)) * len;
    float t = 1.0f;
    if (vx > a)
        t = std::min(t, a / vx);
    if (vy > b)
        t = std::min(t, b / vy);
    outA = vx * t;
    outB = vy * t;
}

}  // namespace

SBDimension SBClip_Handle::FindDimension_Unclipped(const SBDimension& q, const SBRatio& k, int mask) const
{
    SBDimension r = q;
    switch (mask) {
    case 3:
        r.height = k.height / k.width * q.width;
        break;
    case 5:
        planFit(q.width, q.depth, k.width, k.depth, r.width, r.depth);
        break;
    case 6:
        r.height = k.height / k.depth * q.depth;
        break;
    case 7:
        planFit(q.width, q.depth, k.width, k.depth, r.width, r.depth);
        // Needs the fitted width, not the requested one, so planFit runs first.
        r.height = k.height / k.width * r.width;
        break;
    default:
        fw::logf("%s - %@ : %i", "FindDimension_Unclipped", "can't interpret", mask);
        break;
    }
    return r;
}
