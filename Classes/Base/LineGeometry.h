#pragma once
// Plan line geometry shared by the room validation, the triangulation, the ceilings and
// the editing tools. Coordinates are centimetres (doubles), angles degrees in [0, 360).
// 0.1 (degree or centimetre) is the default tolerance.

#include "Classes/Base/MLine.h"
#include "Platform/Graphics/Geometry.h"

#include <QtCore/QString>
#include <array>

fw::Point LineUnitVector(const MLine& line);
// (dx, dy) divided by its length; the zero vector stays zero.
fw::Point NormalizedVector(double dx, double dy);
// Logs and answers the largest double for a vertical line.
double Steepness(const MLine& line);
double LineAngle(const MLine& line);
// An angle brought into [0, 360) by adding or subtracting 360, in single precision.
float ReducedAngle(float degrees);

bool LinesAreParallel(const MLine& line1, const MLine& line2);
// Each answers whether the tolerance is greater than the difference it writes to outDifference.
bool LinesAreParallelWithTolerance(const MLine& line1, const MLine& line2, float tolerance, float* outDifference = nullptr);
bool LinesAreInverseParallelWithTolerance(const MLine& line1, const MLine& line2, float tolerance, float* outDifference = nullptr);
bool LinesArePerpendicularWithTolerance(const MLine& line1, const MLine& line2, float tolerance, float* outDifference = nullptr);

bool PointIsOnLine(const MLine& line, const fw::Point& point);
bool PointIsOnLineWithTolerance(const MLine& line, const fw::Point& point, float tolerance);
bool LineIsHorizontal(const MLine& line);
bool LineIsVertical(const MLine& line);
QString LineDescription(const MLine& line);

// Intersection of the endless lines through (p1, p2) and (q1, q2); NO when (inverse) parallel.
bool endlessesDoIntersect(const fw::Point& p1, const fw::Point& p2, const fw::Point& q1, const fw::Point& q2, fw::Point* outPoint);
bool endlessesDoIntersect(const MLine& line1, const MLine& line2, fw::Point* outPoint);
// Whether two sections cross; sections that share an end point (within 0.1) do not.
bool LineSectionsDoIntersect(const fw::Point& p1, const fw::Point& p2, const fw::Point& q1, const fw::Point& q2, fw::Point* outPoint);
bool LineSectionsDoIntersect(const fw::Point& p1, const fw::Point& p2, const fw::Point& q1, const fw::Point& q2);
bool LineSectionsDoIntersect(const fw::Point& p1, const fw::Point& p2, const MLine& section, fw::Point* outPoint);
bool LineSectionsDoIntersect(const fw::Point& p1, const fw::Point& p2, const MLine& section);

fw::Rect ExpandedLineBounds(const MLine& line, double margin);
void ShiftLineOrthogonally(MLine& line, double distance);
void ExpandBothEnds(MLine& line, double distance);
MLine ParallelLineThroughPoint(const MLine& line, const fw::Point& point);
void PerpendicularLineThroughPoint(const MLine& reference, const MLine& line, MLine* out);
MLine PerpendicularLineAtStart(const MLine& line);

fw::Point vectorFromPointToLine(const fw::Point& point, const MLine& line);
fw::Point PointProjectedOntoLine(const fw::Point& point, const MLine& line);
double DistanceFromPointToLine(const fw::Point& point, const MLine& line);

// Kept for the editing tools; the room code does not use them.
double YAxisIntercept(const MLine& line);
bool LinesAreCollinear(const MLine& line1, const MLine& line2);
bool LinesAreInverseParallel(const MLine& line1, const MLine& line2);
bool LinesAreAtRightAngleMultiple(const MLine& line1, const MLine& line2);
double XValueAt(const MLine& line, double y);
double YValueAt(const MLine& line, double x);
MLine LineNormal(const MLine& line);
fw::Point NormalizeVector(const fw::Point& vector);
MLine LineThroughPointWithAngle(const fw::Point& point, double angle);
fw::Point LineVectorWithLength(const MLine& line, double length);
void MoveLineCenterTo(MLine& line, const fw::Point& center);
std::array<double, 4> LineBoundsRect(const MLine& line);
void AlignLineToDirection(MLine& line, const MLine& direction);
void TranslateLine(MLine& line, const fw::Point& vector);
void RotateLineTo(MLine& line, double angle);
QString LineNaNDescription(const MLine& line);  // null when no coordinate is NaN
void ShiftLineSectionOrthogonally(fw::Point& p1, fw::Point& p2, double distance);
void ShortenLineBothEnds(MLine& line, double distance);
bool PointIsNearLineSection(const MLine& section, const fw::Point& point, double distance);
double TriangleAreaOfLineAndPoint(const MLine& line, const fw::Point& point);
