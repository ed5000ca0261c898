#pragma once
// Heights of a room plane (n · (x, h, y) = d) at plan points, as the wall-like containers take
// them: computed in double precision from the plane's single-precision values, kept as float.

#include "Classes/Building/MPlane.h"
#include "Platform/Graphics/Geometry.h"

// A plane that gives heights: neither unset (all zero) nor vertical.
inline bool WallPlaneHasHeights(const MPlane& plane) { return plane.normal.y != 0.0f; }

inline float WallPlaneHeightAt(const MPlane& plane, double x, double y)
{
    return float((double(plane.normal.x) * x + double(plane.normal.z) * y - double(plane.d)) / -double(plane.normal.y));
}
inline float WallPlaneHeightAt(const MPlane& plane, const fw::Point& p) { return WallPlaneHeightAt(plane, p.x, p.y); }
