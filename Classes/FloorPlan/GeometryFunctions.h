#pragma once
// Plan geometry helpers of the floor-plan editor that other subsystems share.

#include "Platform/Graphics/Geometry.h"

// Direction from the first plan point to the second, in degrees in [0, 360).
double AngleFromPointToPoint(const fw::Point& from, const fw::Point& to);
