/*
 * Answers questions about plan lines and sections and moves, turns or resizes them. Directions
 * come from AngleFromPointToPoint in degrees and are compared in single precision, while crossings
 * are worked out from slopes, with axis-parallel lines handled apart. Projection, distance,
 * nearness and triangle area all rest on vectorFromPointToLine, which in turn uses the
 * endless-line crossing. Functions that change a line do so in place through their reference
 * parameter.
 */
#include "Classes/Base/LineGeometry.h"

#include "Classes/Base/GeometryFunctions.h"
#include "Platform/Core/Log.h"

#include <cfloat>
#include <cmath>
#include <numbers>

namespace {

// Used both as degrees when angles are compared and as plan units when coordinates are.
constexpr float kTolerance = 0.1f;

fw::Point midPoint(const fw::Point& a, const fw::Point& b) { return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0}; }
double length(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }
double lineLength(const MLine& l) { return length(l.end.x - l.start.x, l.end.y - l.start.y); }

// Angle difference of two lines, both angles in single precision.
float angleDifference(const MLine& a, const MLine& b) { return float(LineAngle(a)) - float(LineAngle(b)); }

// Width and height are at least 1, so that a section along an axis still has an area to overlap:
// (0, 0) to (0, 50) gives a rect of 1 x 50.
fw::Rect sectionRect(const fw::Point& a, const fw::Point& b)
{
    return fw::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(std::fabs(b.x - a.x), 1.0), std::max(std::fabs(b.y - a.y), 1.0));
}

bool pointsCoincide(const fw::Point& a, const fw::Point& b)
{
    return std::fabs(a.x - b.x) < kTolerance && std::fabs(a.y - b.y) < kTolerance;
}

// Takes degrees. A negative length goes the opposite way, which LineThroughPointWithAngle relies
// on.
fw::Point pointAtAngle(const fw::Point& from, double angle, double len)
{
    const double r = angle / 360.0 * 2.0 * std::numbers::pi;
    return {from.x + len * std::cos(r), from.y + len * std::sin(r)};
}

}  // namespace

fw::Point NormalizedVector(double dx, double dy)
{
    double len = length(dx, dy);
    // A zero vector stays (0, 0) instead of dividing by zero, so callers get no direction rather
    // than a NaN. Otherwise (3, 4) gives (0.6, 0.8).
    if (len == 0)
        len = 1;
    return {dx / len, dy / len};
}

fw::Point LineUnitVector(const MLine& line) { return NormalizedVector(line.end.x - line.start.x, line.end.y - line.start.y); }

double Steepness(const MLine& line)
{
    // Only exactly equal x values count as vertical here. Callers that may meet vertical lines
    // sort them out first or have to cope with DBL_MAX.
    if (line.end.x == line.start.x) {
        fw::logf("%s - %@", "Steepness", QStringLiteral("infinite steepness!"));
        return DBL_MAX;
    }
    return (line.end.y - line.start.y) / (line.end.x - line.start.x);
}

double LineAngle(const MLine& line) { return AngleFromPointToPoint(line.start, line.end); }

float ReducedAngle(float a)
{
    while (a >= 360.0f)
        a -= 360.0f;
    while (a < 0.0f)
        a += 360.0f;
    return a;
}

// Direction matters: lines at 10 and 190 degrees are not parallel by this test but inverse
// parallel.
bool LinesAreParallel(const MLine& line1, const MLine& line2) { return std::fabs(angleDifference(line1, line2)) < kTolerance; }

bool LinesAreParallelWithTolerance(const MLine& line1, const MLine& line2, float tolerance, float* outDifference)
{
    const float d = std::fabs(angleDifference(line1, line2));
    if (outDifference)
        *outDifference = d;
    return tolerance > d;
}

// Zero difference means exactly opposite directions: angles of 10 and 190 differ by 180, leaving
// 0. The difference is reported even when the answer is false.
bool LinesAreInverseParallelWithTolerance(const MLine& line1, const MLine& line2, float tolerance, float* outDifference)
{
    const float d = std::fabs(std::fabs(angleDifference(line1, line2)) - 180.0f);
    if (outDifference)
        *outDifference = d;
    return tolerance > d;
}

bool LinesArePerpendicularWithTolerance(const MLine& line1, const MLine& line2, float tolerance, float* outDifference)
{
    float b = std::fabs(angleDifference(line1, line2));
    // Folding by half turns lets either perpendicular direction count: 10 and 280 differ by 270,
    // which folds to 90 and gives a deviation of 0.
    while (b > 180.0f)
        b -= 180.0f;
    const float d = std::fabs(b - 90.0f);
    if (outDifference)
        *outDifference = d;
    return tolerance > d;
}

bool PointIsOnLine(const MLine& line, const fw::Point& point) { return PointIsOnLineWithTolerance(line, point, kTolerance); }

// Tests against the endless line, not the section between its ends. For a slanted line the
// deviation is measured along y, not at right angles to the line. The nearly vertical case comes
// first because YValueAt needs a usable slope.
bool PointIsOnLineWithTolerance(const MLine& line, const fw::Point& point, float tolerance)
{
    const fw::Point mid = midPoint(line.start, line.end);
    if (std::fabs(float(line.start.x - line.end.x)) < tolerance)
        return std::fabs(float(mid.x - point.x)) < tolerance;
    if (std::fabs(float(line.start.y - line.end.y)) < tolerance)
        return std::fabs(float(mid.y - point.y)) < tolerance;
    return std::fabs(float(point.y - YValueAt(line, point.x))) < tolerance;
}

bool LineIsHorizontal(const MLine& line)
{
    const float a = float(LineAngle(line));
    // The comparison with 360 catches directions just below the x axis, such as 359.95.
    return std::fabs(a) < kTolerance || std::fabs(a - 180.0f) < kTolerance || std::fabs(a - 360.0f) < kTolerance;
}

bool LineIsVertical(const MLine& line)
{
    const float a = float(LineAngle(line));
    return std::fabs(a - 90.0f) < kTolerance || std::fabs(a - 270.0f) < kTolerance;
}

QString LineDescription(const MLine& line)
{
    return fw::format("%@ -> %@", fw::stringFromPoint(line.start), fw::stringFromPoint(line.end));
}

bool endlessesDoIntersect(const fw::Point& p1, const fw::Point& p2, const fw::Point& q1, const fw::Point& q2, fw::Point* outPoint)
{
    fw::Point dummy;
    fw::Point& out = outPoint ? *outPoint : dummy;
    // Cleared up front, so a false answer from this function leaves (0, 0) in the caller's point.
    out = fw::Point();
    // Lines in the same or in opposite directions have no single crossing. The reduced difference
    // of nearly equal angles may lie just above 0 or just below 360, hence three comparisons.
    const float a = ReducedAngle(float(AngleFromPointToPoint(p1, p2)) - float(AngleFromPointToPoint(q1, q2)));
    if (std::fabs(a) < kTolerance || std::fabs(a - 180.0f) < kTolerance || std::fabs(a - 360.0f) < kTolerance)
        return false;

    // Sorted by extent in plan units, not by angle. A General line spans more than 0.1 in both x
    // and y, so its slope is neither zero nor infinite and may be divided by below.
    enum Kind { Horizontal, Vertical, General };
    auto kind = [](const fw::Point& s, const fw::Point& e) {
        if (std::fabs(e.y - s.y) <= 0.1)
            return Horizontal;
        if (std::fabs(e.x - s.x) <= 0.1)
            return Vertical;
        return General;
    };
    const Kind k1 = kind(p1, p2), k2 = kind(q1, q2);
    // Very short lines can differ in angle and still both fall within the same 0.1 extent, and the
    // branches below have no case for such a pair.
    if (k1 == k2 && k1 != General)
        return false;
    const fw::Point m1 = midPoint(p1, p2), m2 = midPoint(q1, q2);
    const MLine l1(p1, p2), l2(q1, q2);
    double x = 0, y = 0;
    if (k1 == Horizontal && k2 == Vertical) {
        x = m2.x;
        y = m1.y;
    } else if (k1 == Vertical && k2 == Horizontal) {
        x = m1.x;
        y = m2.y;
    } else if (k1 == Horizontal) {
        const double s2 = Steepness(l2);
        y = m1.y;
        // Solves the second line's equation for x at the known y: for y = 5 and a line from (0, 0)
        // to (10, 10) the slope is 1 and x is 5.
        x = (s2 * q1.x - q1.y + y) / s2;
    } else if (k1 == Vertical) {
        const double s2 = Steepness(l2);
        x = m1.x;
        y = s2 * x - (s2 * q1.x - q1.y);
    } else if (k2 == Horizontal) {
        const double s1 = Steepness(l1);
        y = m2.y;
        x = (s1 * p1.x - p1.y + y) / s1;
    } else if (k2 == Vertical) {
        const double s1 = Steepness(l1);
        x = m2.x;
        y = s1 * x - (s1 * p1.x - p1.y);
    } else {
        const double s1 = Steepness(l1), s2 = Steepness(l2);
        // Equates both line equations. For (0, 0) to (10, 10) and (0, 10) to (10, 0) the slopes
        // are 1 and -1, so x = (0 + 10) / 2 = 5 and y = 5. The angle test above keeps the slopes
        // apart.
        x = (s1 * p1.x - p1.y - (s2 * q1.x - q1.y)) / (s1 - s2);
        y = s1 * x - (s1 * p1.x - p1.y);
    }
    out = fw::Point(x, y);
    return true;
}

bool endlessesDoIntersect(const MLine& line1, const MLine& line2, fw::Point* outPoint)
{
    return endlessesDoIntersect(line1.start, line1.end, line2.start, line2.end, outPoint);
}

// Sections that share an end point, within the tolerance, do not count as crossing; this returns
// before outPoint is touched. When the endless lines cross outside the sections, outPoint holds
// that crossing although the answer is false, so read it only after true.
bool LineSectionsDoIntersect(const fw::Point& p1, const fw::Point& p2, const fw::Point& q1, const fw::Point& q2, fw::Point* outPoint)
{
    if (pointsCoincide(p1, q1) || pointsCoincide(p1, q2) || pointsCoincide(p2, q1) || pointsCoincide(p2, q2))
        return false;
    const fw::Rect r1 = sectionRect(p1, p2), r2 = sectionRect(q1, q2);
    fw::Point dummy;
    fw::Point& out = outPoint ? *outPoint : dummy;
    out = fw::Point();
    if (!fw::intersectsRect(r1, r2))  // touching rectangles do not
        return false;
    if (!endlessesDoIntersect(p1, p2, q1, q2, &out))
        return false;
    // The crossing already lies on both endless lines, so testing it against both section rects is
    // enough to place it within the sections.
    return fw::pointInRect(out, r1) && fw::pointInRect(out, r2);  // the max edges lie outside
}

bool LineSectionsDoIntersect(const fw::Point& p1, const fw::Point& p2, const fw::Point& q1, const fw::Point& q2)
{
    return LineSectionsDoIntersect(p1, p2, q1, q2, nullptr);
}

bool LineSectionsDoIntersect(const fw::Point& p1, const fw::Point& p2, const MLine& section, fw::Point* outPoint)
{
    return LineSectionsDoIntersect(p1, p2, section.start, section.end, outPoint);
}

bool LineSectionsDoIntersect(const fw::Point& p1, const fw::Point& p2, const MLine& section)
{
    return LineSectionsDoIntersect(p1, p2, section.start, section.end, nullptr);
}

fw::Rect ExpandedLineBounds(const MLine& line, double margin)
{
    return fw::Rect(std::min(line.start.x, line.end.x) - margin, std::min(line.start.y, line.end.y) - margin,
                    std::fabs(line.end.x - line.start.x) + 2 * margin, std::fabs(line.end.y - line.start.y) + 2 * margin);
}

// For a line running towards +x, a positive distance moves it towards lower y; a negative one
// moves it to the other side.
void ShiftLineOrthogonally(MLine& line, double distance)
{
    const fw::Point u = LineUnitVector(line);
    const fw::Point shift(distance * u.y, -distance * u.x);
    TranslateLine(line, shift);
}

// A distance of 2 turns (0, 0) to (10, 0) into (-2, 0) to (12, 0). A line without length has no
// direction to grow in and is left as it is.
void ExpandBothEnds(MLine& line, double distance)
{
    if (lineLength(line) == 0) {
        fw::logf("%s - %@", "ExpandBothEnds", QStringLiteral("zero length line can't be expanded!"));
        return;
    }
    const fw::Point u = LineUnitVector(line);
    line.start = fw::Point(line.start.x - u.x * distance, line.start.y - u.y * distance);
    line.end = fw::Point(line.end.x + u.x * distance, line.end.y + u.y * distance);
}

// The result starts at the point and keeps the line's direction and length.
MLine ParallelLineThroughPoint(const MLine& line, const fw::Point& point)
{
    return MLine(point, fw::Point(point.x + (line.end.x - line.start.x), point.y + (line.end.y - line.start.y)));
}

// The reference supplies direction and length, the other line only its start point. The result is
// turned by +90 degrees, so a reference along +x gives a line towards +y.
void PerpendicularLineThroughPoint(const MLine& reference, const MLine& line, MLine* out)
{
    double angle = LineAngle(reference) + 90.0;
    while (angle >= 360.0)
        angle -= 360.0;
    const float len = float(lineLength(reference));
    *out = MLine(line.start, pointAtAngle(line.start, angle, len));
}

MLine PerpendicularLineAtStart(const MLine& line)
{
    MLine out;
    PerpendicularLineThroughPoint(line, line, &out);
    return out;
}

// Gives the shortest step from the point to the endless line. Lines along an axis are answered
// directly from one coordinate, which also keeps them out of the slope arithmetic.
fw::Point vectorFromPointToLine(const fw::Point& point, const MLine& line)
{
    const fw::Point mid = midPoint(line.start, line.end);
    if (std::fabs(line.start.x - line.end.x) < 0.0001)
        return {double(float(mid.x)) - point.x, 0};
    if (std::fabs(line.start.y - line.end.y) < 0.0001)
        return {0, double(float(mid.y)) - point.y};
    if (PointIsOnLine(line, point))
        return {};
    // Both the line and its parallel through the point are crossed with one perpendicular k, and
    // the gap between the crossings is the step. For the line (0, 0) to (10, 10) and the point (0,
    // 10), a is (-5, 5) and b is (0, 0), so the step is (5, -5) and the projection (5, 5).
    const MLine k = PerpendicularLineAtStart(line);
    const MLine l = ParallelLineThroughPoint(line, point);
    fw::Point a, b;
    const bool okA = endlessesDoIntersect(k, l, &a);
    const bool okB = endlessesDoIntersect(k, line, &b);
    if (!okA || !okB)
        fw::logf("%s - %@", "vectorFromPointToLine", QStringLiteral("!EndlessRelationIntersecting"));
    return {b.x - a.x, b.y - a.y};
}

fw::Point PointProjectedOntoLine(const fw::Point& point, const MLine& line)
{
    const fw::Point v = vectorFromPointToLine(point, line);
    return {point.x + v.x, point.y + v.y};
}

double DistanceFromPointToLine(const fw::Point& point, const MLine& line)
{
    const fw::Point v = vectorFromPointToLine(point, line);
    return length(v.x, v.y);
}

double YAxisIntercept(const MLine& line) { return line.start.y - Steepness(line) * line.start.x; }

// Requires the same direction, so two opposite lines on one track do not qualify. With the
// directions equal, testing one point of line1 is enough.
bool LinesAreCollinear(const MLine& line1, const MLine& line2)
{
    return LinesAreParallel(line1, line2) && PointIsOnLineWithTolerance(line2, line1.start, kTolerance);
}

bool LinesAreInverseParallel(const MLine& line1, const MLine& line2)
{
    return std::fabs(std::fabs(angleDifference(line1, line2)) - 180.0f) < kTolerance;
}

bool LinesAreAtRightAngleMultiple(const MLine& line1, const MLine& line2)
{
    float b = std::fabs(angleDifference(line1, line2));
    while (b > 90.0f)
        b -= 90.0f;
    return std::fabs(b - 90.0f) < kTolerance;
}

// Inverse of YValueAt. The line must not be horizontal, because its slope is the divisor.
double XValueAt(const MLine& line, double y)
{
    const double s = Steepness(line);
    return (s * line.start.x - line.start.y + y) / s;
}

double YValueAt(const MLine& line, double x)
{
    const double s = Steepness(line);
    return s * x - (s * line.start.x - line.start.y);
}

// A unit vector stored as a line from the origin, pointing to the side ShiftLineOrthogonally moves
// to for a positive distance.
MLine LineNormal(const MLine& line)
{
    const fw::Point u = LineUnitVector(line);
    return MLine(fw::Point(), fw::Point(u.y, -u.x));
}

fw::Point NormalizeVector(const fw::Point& vector) { return NormalizedVector(vector.x, vector.y); }

// The point is the middle of a 400 unit line, 200 to each side, with the angle in degrees.
MLine LineThroughPointWithAngle(const fw::Point& point, double angle)
{
    const fw::Point a = pointAtAngle(point, angle, -200.0);
    const fw::Point b = pointAtAngle(point, angle, 200.0);
    return MLine(a, b);
}

fw::Point LineVectorWithLength(const MLine& line, double len)
{
    const fw::Point u = LineUnitVector(line);
    return {u.x * len, u.y * len};
}

void MoveLineCenterTo(MLine& line, const fw::Point& center)
{
    const fw::Point mid = midPoint(line.start, line.end);
    TranslateLine(line, fw::Point(center.x - mid.x, center.y - mid.y));
}

std::array<double, 4> LineBoundsRect(const MLine& line)
{
    const fw::Point mid = midPoint(line.start, line.end);
    if (LineIsHorizontal(line))
        return {line.start.x, mid.y - 10, line.end.x, mid.y + 10};
    if (LineIsVertical(line))
        return {mid.x - 10, line.start.y, mid.x + 10, line.end.y};
    return {std::min(line.start.x, line.end.x), std::min(line.start.y, line.end.y), std::fabs(line.end.x - line.start.x),
            std::fabs(line.end.y - line.start.y)};
}

// Turns the line about its midpoint and keeps its length: (0, 0) to (10, 0) aligned to +y becomes
// (5, -5) to (5, 5). A direction without length collapses the line onto its midpoint.
void AlignLineToDirection(MLine& line, const MLine& direction)
{
    const fw::Point mid = midPoint(line.start, line.end);
    const double half = lineLength(line) / 2.0;
    const fw::Point u = LineUnitVector(direction);
    line = MLine(fw::Point(mid.x - u.x * half, mid.y - u.y * half), fw::Point(mid.x + u.x * half, mid.y + u.y * half));
}

void TranslateLine(MLine& line, const fw::Point& vector)
{
    line.start = fw::Point(line.start.x + vector.x, line.start.y + vector.y);
    line.end = fw::Point(line.end.x + vector.x, line.end.y + vector.y);
}

// The start stays fixed and the angle is absolute, not added to the present one.
void RotateLineTo(MLine& line, double angle)
{
    const float len = float(lineLength(line));
    line.end = pointAtAngle(line.start, angle, len);
}

// A null string means that no coordinate is NaN, so the result doubles as a check. Infinite values
// are not reported.
QString LineNaNDescription(const MLine& line)
{
    if (!std::isnan(line.start.x) && !std::isnan(line.start.y) && !std::isnan(line.end.x) && !std::isnan(line.end.y))
        return QString();
    return fw::format("( %f, %f ) -> ( %f, %f )", line.start.x, line.start.y, line.end.x, line.end.y);
}

void ShiftLineSectionOrthogonally(fw::Point& p1, fw::Point& p2, double distance)
{
    // Coincident points define no direction to shift across, so both stay unchanged.
    if (p1 == p2)
        return;
    MLine line(p1, p2);
    ShiftLineOrthogonally(line, distance);
    p1 = line.start;
    p2 = line.end;
}

void ShortenLineBothEnds(MLine& line, double distance)
{
    // Capped at half the length so that the ends meet in the middle instead of passing each other:
    // a line of length 10 shortened by 8 uses 5 at each end.
    const double d = std::min(distance, lineLength(line) / 2.0);
    const fw::Point u = LineUnitVector(line);
    line.start = fw::Point(line.start.x + u.x * d, line.start.y + u.y * d);
    line.end = fw::Point(line.end.x - u.x * d, line.end.y - u.y * d);
}

bool PointIsNearLineSection(const MLine& section, const fw::Point& point, double distance)
{
    // Closed intervals, so that a section along an axis (an empty bounding box) can still be near.
    const double minX = std::min(section.start.x, section.end.x), maxX = std::max(section.start.x, section.end.x);
    const double minY = std::min(section.start.y, section.end.y), maxY = std::max(section.start.y, section.end.y);
    const bool meets = point.x + distance >= minX && point.x - distance <= maxX && point.y + distance >= minY
        && point.y - distance <= maxY;
    // The distance is to the endless line, so the box test is what rejects points beyond the ends.
    // For (0, 0) to (10, 0) and a distance of 2, the point (13, 0) is at distance 0 but fails
    // because 13 - 2 is greater than 10.
    return meets && DistanceFromPointToLine(point, section) < distance;
}

// Half of base times height: (0, 0) to (10, 0) with the point (3, 4) gives 0.5 * 10 * 4 = 20.
double TriangleAreaOfLineAndPoint(const MLine& line, const fw::Point& point)
{
    return 0.5 * lineLength(line) * DistanceFromPointToLine(point, line);
}
