#pragma once
// Plan geometry helpers of the floor-plan editor that other subsystems share.

#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Geometry.h"

#include <QtCore/QString>
#include <cstddef>

// Direction from the first plan point to the second, in degrees in [0, 360).
double AngleFromPointToPoint(const fw::Point& from, const fw::Point& to);

// The closed outline through the points, in order. No points, or a coordinate that is not a
// finite number, log (naming the context) and give an empty path.
fw::Ref<fw::BezierPath> vbpAlloc(const fw::Point* points, size_t count, const QString& context);
// The checks of vbpAlloc with its log lines, for outlines built in another form.
bool vbpCheckPoints(const fw::Point* points, size_t count, const QString& context);

// The path's containment; a point with a coordinate that is not a number logs and is outside.
bool vbpBezierPathContainsPoint(const fw::BezierPath& path, const fw::Point& point);
// The not-a-number check of vbpBezierPathContainsPoint with its log line.
bool vbpPointIsNaN(const fw::Point& point);
