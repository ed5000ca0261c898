#pragma once
// Two-colour gradient fills of a path and the print text scale.

#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Color.h"

// Across the path's bounds: left to right when horizontal, otherwise from the lowest y (the bottom in an
// unflipped view) to the highest, extended over the whole path.
void gradientUtilsFillBezierPath_Linear(const fw::BezierPath& path, const fw::Color& start, const fw::Color& end,
                                        bool horizontal);
// Between the two points, not extended beyond them.
void gradientUtilsFillBezierPath_Linear(const fw::BezierPath& path, const fw::Color& start, const fw::Color& end,
                                        const fw::Point& startPoint, const fw::Point& endPoint);
void gradientUtilsFillBezierPath_Radial(const fw::BezierPath& path, const fw::Color& start, const fw::Color& end,
                                        const fw::Point& startCenter, double startRadius, const fw::Point& endCenter,
                                        double endRadius);
// The colour at t of the shading: each of red, green, blue and alpha start * (1 - t) + end * t.
fw::Color GradientUtilsInterpolateColor(double t, const fw::Color& start, const fw::Color& end);

// The factor print and export views scale their texts by, from the user default "printTextScale".
float PrintTextScale();
