#pragma once
// Exact orientation tests for the triangulation. A floating-point cross product decides
// whenever its error bound allows; otherwise the determinant is evaluated without rounding,
// so that points on one line, slivers and points on a triangle's side are always told apart.

#include "Platform/Graphics/Geometry.h"

#include <vector>

namespace triangulation {

// +1 when a, b, c turn counter-clockwise (left), -1 clockwise, 0 when they lie on one line
// (or two of them coincide). Exact for all finite coordinates.
int orientation(const fw::Point& a, const fw::Point& b, const fw::Point& c);

// Whether p lies in the closed triangle a, b, c of the given orientation (+1 or -1): inside
// or on one of its sides.
inline bool inClosedTriangle(const fw::Point& a, const fw::Point& b, const fw::Point& c, int turn, const fw::Point& p)
{
    return orientation(a, b, p) * turn >= 0 && orientation(b, c, p) * turn >= 0 && orientation(c, a, p) * turn >= 0;
}

// The sign of the outline's area, +1 counter-clockwise, -1 clockwise, 0 for none.
int outlineOrientation(const std::vector<fw::Point>& points);

}  // namespace triangulation
