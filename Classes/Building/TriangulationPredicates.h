#pragma once
// Exact orientation tests for the triangulation. A floating-point cross product decides
// whenever its error bound allows; otherwise the determinant is evaluated without rounding,
// so that points on one line, slivers and points on a triangle's side are always told apart.

#include "Platform/Graphics/Geometry.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace triangulation {

// The sign of (a - c) x (b - c) evaluated without rounding; the slow path of orientation.
int exactOrientation(const fw::Point& a, const fw::Point& b, const fw::Point& c);

// What filteredOrientation gives where the floating-point cross product cannot decide.
constexpr int kUndecided = 2;

// The sign of the floating-point cross product of orientation where its error bound decides
// it; kUndecided otherwise (where the exact test is needed).
[[gnu::always_inline]] inline int filteredOrientation(const fw::Point& a, const fw::Point& b, const fw::Point& c)
{
    const double left = (a.x - c.x) * (b.y - c.y);
    const double right = (a.y - c.y) * (b.x - c.x);
    const double det = left - right;
    // The rounding error of det stays below bound times the sum of the products' magnitudes
    // (three roundings of the differences and products, and one of the subtraction). Where the
    // products differ in sign or one is zero, |det| is that sum and always decides: so one test,
    // which the sign of either product does not steer (those branches were taken at random).
    constexpr double epsilon = 0x1p-53;
    constexpr double bound = (3.0 + 16.0 * epsilon) * epsilon;
    if (std::fabs(det) >= bound * (std::fabs(left) + std::fabs(right)))
        return (det > 0) - (det < 0);
    return kUndecided;
}

// +1 when a, b, c turn counter-clockwise (left), -1 clockwise, 0 when they lie on one line
// (or two of them coincide). Exact for all finite coordinates. Inline: the ear tests of large
// outlines spend most of their time here, nearly always on the fast path.
[[gnu::always_inline]] inline int orientation(const fw::Point& a, const fw::Point& b, const fw::Point& c)
{
    const int turn = filteredOrientation(a, b, c);
    return turn != kUndecided ? turn : exactOrientation(a, b, c);
}

// Whether p lies in the closed triangle a, b, c of the given orientation (+1 or -1): inside
// or on one of its sides.
[[gnu::always_inline]] inline bool inClosedTriangle(const fw::Point& a, const fw::Point& b, const fw::Point& c, int turn, const fw::Point& p)
{
    return orientation(a, b, p) * turn >= 0 && orientation(b, c, p) * turn >= 0 && orientation(c, a, p) * turn >= 0;
}

// The sign of the outline's area, +1 counter-clockwise, -1 clockwise, 0 for none.
int outlineOrientation(const fw::Point* points, size_t n);
inline int outlineOrientation(const std::vector<fw::Point>& points) { return outlineOrientation(points.data(), points.size()); }

}  // namespace triangulation
