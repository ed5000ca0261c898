#pragma once
// Path measuring and trimming with an error bound, arrow heads that follow a path, string outlines,
// rectangles with round edges, the label box fill and small circles around points.

#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Color.h"

namespace fw {
class Font;
}

namespace BezierPathExt {

constexpr double DefaultMaximumError = 0.1;

double lengthWithMaximumError(const fw::BezierPath& path, double maximumError);
double length(const fw::BezierPath& path);
// The first part of the path up to the length, and what follows it (with every move-to kept).
fw::Ref<fw::BezierPath> bezierPathByTrimmingToLength(const fw::BezierPath& path, double trimLength,
                                                     double maximumError = DefaultMaximumError);
fw::Ref<fw::BezierPath> bezierPathByTrimmingFromLength(const fw::BezierPath& path, double trimLength,
                                                       double maximumError = DefaultMaximumError);
// The point of a leading move-to, else (0, 0) (also for an empty path).
fw::Point firstPoint(const fw::BezierPath& path);
void appendBezierPathRemovingInitialMoveToPoint(fw::BezierPath& path, const fw::BezierPath& other);
// A chevron from one barb tip through the path's start (end) to the other, each barb following the
// path for the length, turned by the angle (degrees) to either side.
fw::Ref<fw::BezierPath> bezierPathWithArrowHeadForStartOfLength(const fw::BezierPath& path, double arrowLength,
                                                                double angle);
fw::Ref<fw::BezierPath> bezierPathWithArrowHeadForEndOfLength(const fw::BezierPath& path, double arrowLength,
                                                              double angle);

fw::Ref<fw::BezierPath> bezierPathForString(const QString& text, const fw::Font& font);
// Vertical unless horizontal: the start colour at the path's lowest y (its bottom when unflipped) and
// the end colour at its highest, or from left to right. The system's one gradient fill of a path.
void fillPath_withGradientFromColor(const fw::BezierPath& path, const fw::Color& from, const fw::Color& to,
                                    bool horizontal = false);
// A rectangle whose corners are quarter circles; the radius is cut to half the smaller side.
fw::Ref<fw::BezierPath> pathWithRect(const fw::Rect& rect, int radius);
void fillRect_withRoundEdges(const fw::Rect& rect, int radius);
// Angle of the line in degrees, in (-180, 180].
float GetDegreesOfLineFromPoint(const fw::Point& from, const fw::Point& to);
// The label box: white under a soft shadow, then a vertical gradient around the colour.
void fillLabelRect(const fw::Rect& rect, const fw::Color& color);

// Four arcs of the radius about the corners of the rectangle inset by it.
fw::Ref<fw::BezierPath> bezierPathWithRoundedRect(const fw::Rect& rect, float radius);

// A circle of radius 8 (or the radius) screen points about the point, 1 screen point wide.
void strokeAroundPt(const fw::Point& point, float zoomFactor);
void strokeAroundPt(const fw::Point& point, float radius, float zoomFactor);

}  // namespace BezierPathExt
