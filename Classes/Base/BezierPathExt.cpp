/*
 * Measures paths by arc length, cuts them at a length, and builds arrow heads, rounded boxes and
 * small circles. The measuring and trimming walks carry the current point and the start of the
 * subpath along, because an element holds just its own points. A curve is measured by halving it
 * until it is nearly flat, and cut by bisecting its parameter until the left piece has the wanted
 * length. Arrow heads reuse the trimming: they are two copies of the path's first stretch, turned
 * about its start. No state is kept between calls.
 */
#include "Classes/Base/BezierPathExt.h"

#include "Classes/Base/GradientUtils.h"
#include "Platform/Graphics/AffineTransform.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Shadow.h"
#include "Platform/Graphics/StringDrawing.h"

#include <algorithm>
#include <cmath>

namespace BezierPathExt {

namespace {

using fw::BezierPathElement;
using fw::Point;

// One curve piece with its start p0, control points p1 and p2, and end p3. Path elements do not
// store the start, so it has to come from the walk over the path.
struct Cubic {
    Point p0, p1, p2, p3;
};

// Squares summed in single precision, the root taken in double.
double distance(const Point& a, const Point& b)
{
    const float dx = float(b.x - a.x);
    const float dy = float(b.y - a.y);
    return std::sqrt(double(dx * dx + dy * dy));
}

Point lerp(const Point& a, const Point& b, double t) { return Point(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t); }

// Cuts the curve at t by repeated interpolation, so both halves trace the original exactly and
// share the point m. With x values 0, 3, 6, 9 and t 0.5 the steps give 1.5, 4.5, 7.5, then 3 and
// 6, then m = 4.5; left is 0, 1.5, 3, 4.5. The left output must not be the input curve itself,
// since c.p3 is read after left is written.
void split(const Cubic& c, double t, Cubic& left, Cubic& right)
{
    const Point a = lerp(c.p0, c.p1, t), b = lerp(c.p1, c.p2, t), d = lerp(c.p2, c.p3, t);
    const Point ab = lerp(a, b, t), bd = lerp(b, d, t);
    const Point m = lerp(ab, bd, t);
    left = {c.p0, a, ab, m};
    right = {m, bd, d, c.p3};
}

// Halving stops after this many levels: a zero or negative bound would otherwise split without end.
constexpr int MaximumSplitDepth = 16;

// A curve is never shorter than its chord nor longer than its control polygon, so the gap between
// the two bounds the error. With polygon 12, chord 10 and a bound of 3 the answer is 11; with a
// bound of 0.1 the curve is halved and the halves are added. The bound holds for each piece, not
// for the sum, so errors of many pieces can add up.
double cubicLength(const Cubic& c, double e, int depth = 0)
{
    const double polygon = distance(c.p0, c.p1) + distance(c.p1, c.p2) + distance(c.p2, c.p3);
    const double chord = distance(c.p0, c.p3);
    // A NaN coordinate makes this comparison false, so the recursion ends instead of splitting on.
    if (polygon - chord > e && depth < MaximumSplitDepth) {
        Cubic l, r;
        split(c, 0.5, l, r);
        return cubicLength(l, e, depth + 1) + cubicLength(r, e, depth + 1);
    }
    return (polygon + chord) / 2;
}

// Bisection over t (single precision) until the left piece measures the length within the bound.
void splitAtLength(const Cubic& c, double d, double e, Cubic& left, Cubic& right)
{
    // The wanted parameter is kept between low and high. For an evenly spaced straight curve of
    // length 8 and d = 2, t = 0.5 measures 4, so high becomes 0.5 and t 0.25, which measures 2 and
    // ends the search.
    float low = 0, high = 1, t = 0.5f;
    for (;;) {
        split(c, t, left, right);
        // The piece is measured with half the bound, which keeps the measuring error small against
        // the tolerance tested next. left and right are already filled here, so each return below
        // hands out the last split.
        const double measured = cubicLength(left, e / 2);
        if (std::fabs(d - measured) < e || !std::isfinite(measured))
            return;
        float next;
        if (d > measured) {
            low = t;
            next = (high + t) / 2;
        } else {
            high = t;
            next = (low + t) / 2;
        }
        // Single precision runs out of midpoints at some step, and t then stays put. This ends the
        // search when the bound is zero or when d lies outside the curve's length.
        if (next == t)
            return;
        t = next;
    }
}

// p0 is not passed on: the path's current point must already be there. The end point goes before
// the two control points in curveToPoint.
void appendCurve(fw::BezierPath& p, const Cubic& c) { p.curveToPoint(c.p3, c.p1, c.p2); }

// The element stores both control points first and the end last; current must be the end of the
// element before it.
Cubic cubicOf(const Point& current, const fw::BezierPath::Element& el)
{
    return {current, el.points[0], el.points[1], el.points[2]};
}

// Closing leads back to the start of the subpath, so a walk has to update its start at each
// move-to before it meets the close. Move-to and line-to keep their one point at index 0.
Point endOf(const fw::BezierPath::Element& el, const Point& subpathStart)
{
    switch (el.type) {
    case BezierPathElement::CurveTo:
        return el.points[2];
    case BezierPathElement::ClosePath:
        return subpathStart;
    default:
        return el.points[0];
    }
}

}  // namespace

// Move-tos add nothing, and a close counts as the line back to the start. A triangle (0, 0), (3,
// 0), (3, 4) with a close gives 3 + 4 + 5 = 12. The error bound applies to the flat pieces of
// curves; lines are measured directly.
double lengthWithMaximumError(const fw::BezierPath& path, double maximumError)
{
    Point current, start;
    double total = 0;
    for (const auto& el : path.elements()) {
        switch (el.type) {
        case BezierPathElement::MoveTo:
            start = el.points[0];
            break;
        case BezierPathElement::LineTo:
            total += distance(current, el.points[0]);
            break;
        case BezierPathElement::CurveTo:
            total += cubicLength(cubicOf(current, el), maximumError);
            break;
        case BezierPathElement::ClosePath:
            total += distance(current, start);
            break;
        }
        current = endOf(el, start);
    }
    return total;
}

double length(const fw::BezierPath& path) { return lengthWithMaximumError(path, DefaultMaximumError); }

// Copies whole elements while they fit and cuts the first one that does not. For lines (0, 0) to
// (3, 0) to (3, 4) and length 5, the first line uses 3, and the second is cut at (5 - 3) / 4 =
// 0.5, so the result ends at (3, 2). A length beyond the path's end gives a copy of the whole
// path.
fw::Ref<fw::BezierPath> bezierPathByTrimmingToLength(const fw::BezierPath& path, double trimLength, double maximumError)
{
    auto result = fw::BezierPath::bezierPath();
    Point current, start;
    double walked = 0;
    for (const auto& el : path.elements()) {
        switch (el.type) {
        case BezierPathElement::MoveTo:
            result->moveToPoint(el.points[0]);
            start = el.points[0];
            break;
        case BezierPathElement::LineTo:
        case BezierPathElement::ClosePath: {
            const Point end = endOf(el, start);
            const double d = distance(current, end);
            if (trimLength >= walked + d) {
                if (el.type == BezierPathElement::LineTo)
                    result->lineToPoint(end);
                else
                    result->closePath();
                walked += d;
                break;
            }
            // A close that is cut short becomes a plain line, so the subpath stays open. The test
            // of d avoids a division by zero on a segment without length.
            result->lineToPoint(lerp(current, end, d > 0 ? (trimLength - walked) / d : 0));
            return result;
        }
        case BezierPathElement::CurveTo: {
            const Cubic c = cubicOf(current, el);
            const double s = cubicLength(c, maximumError);
            if (trimLength >= walked + s) {
                appendCurve(*result, c);
                walked += s;
                break;
            }
            Cubic l, r;
            // The remaining length is counted from this curve's own start, hence the subtraction
            // of what was walked.
            splitAtLength(c, trimLength - walked, maximumError, l, r);
            appendCurve(*result, l);
            return result;
        }
        }
        current = endOf(el, start);
    }
    return result;
}

// Counterpart of bezierPathByTrimmingToLength: elements that end at or before the length are
// dropped, the one that crosses it is cut, and later ones are copied. With lines (0, 0) to (3, 0)
// to (3, 4) and length 5, the result runs from (3, 2) to (3, 4). Move-tos are copied even before
// the cut, so the result can hold move-tos with nothing drawn after them.
fw::Ref<fw::BezierPath> bezierPathByTrimmingFromLength(const fw::BezierPath& path, double trimLength,
                                                       double maximumError)
{
    auto result = fw::BezierPath::bezierPath();
    Point current, start;
    double walked = 0;
    for (const auto& el : path.elements()) {
        switch (el.type) {
        case BezierPathElement::MoveTo:
            result->moveToPoint(el.points[0]);
            start = el.points[0];
            break;
        case BezierPathElement::LineTo:
        case BezierPathElement::ClosePath: {
            const Point end = endOf(el, start);
            const double d = distance(current, end);
            // The comparison is strict. When the length falls exactly on a joint, the next element
            // with a length takes the branch below at fraction 0 and so gets the move-to it needs.
            if (walked > trimLength) {
                if (el.type == BezierPathElement::LineTo)
                    result->lineToPoint(end);
                else
                    result->closePath();
            } else if (walked + d > trimLength) {
                result->moveToPoint(lerp(current, end, d > 0 ? (trimLength - walked) / d : 0));
                result->lineToPoint(end);
            }
            walked += d;
            break;
        }
        case BezierPathElement::CurveTo: {
            const Cubic c = cubicOf(current, el);
            const double s = cubicLength(c, maximumError);
            if (walked > trimLength) {
                appendCurve(*result, c);
            } else if (walked + s > trimLength) {
                Cubic l, r;
                splitAtLength(c, trimLength - walked, maximumError, l, r);
                // The kept half starts in the middle of the curve, so the current point must be
                // moved there before the curve is appended.
                result->moveToPoint(r.p0);
                appendCurve(*result, r);
            }
            walked += s;
            break;
        }
        }
        current = endOf(el, start);
    }
    return result;
}

Point firstPoint(const fw::BezierPath& path)
{
    if (!path.isEmpty() && path.element(0).type == BezierPathElement::MoveTo)
        return path.element(0).points[0];
    return Point(0, 0);
}

// Joins the other path to the current point instead of starting a new subpath. The path must
// already have a current point, and the joint is seamless if that point equals the other path's
// start.
void appendBezierPathRemovingInitialMoveToPoint(fw::BezierPath& path, const fw::BezierPath& other)
{
    const auto& elements = other.elements();
    for (size_t i = 0; i < elements.size(); ++i) {
        const auto& el = elements[i];
        switch (el.type) {
        case BezierPathElement::MoveTo:
            // Later move-tos stay, so separate subpaths of the other path remain separate.
            if (i != 0)
                path.moveToPoint(el.points[0]);
            break;
        case BezierPathElement::LineTo:
            path.lineToPoint(el.points[0]);
            break;
        case BezierPathElement::CurveTo:
            path.curveToPoint(el.points[2], el.points[0], el.points[1]);
            break;
        case BezierPathElement::ClosePath:
            path.closePath();
            break;
        }
    }
}

// The order relies on each added step acting on a point before the earlier ones: p goes to the
// origin, the turn happens there, and the result goes back. p itself stays where it is.
static fw::AffineTransform rotationAbout(const Point& p, double degrees)
{
    fw::AffineTransform t;
    t.translateXBy(p.x, p.y);
    t.rotateByDegrees(degrees);
    t.translateXBy(-p.x, -p.y);
    return t;
}

// For a straight path from (0, 0) along x, with length 4 and angle 30, the barb tips lie near
// (3.46, 2) and (3.46, -2), and the chevron passes through (0, 0).
fw::Ref<fw::BezierPath> bezierPathWithArrowHeadForStartOfLength(const fw::BezierPath& path, double arrowLength,
                                                                double angle)
{
    auto barb = bezierPathByTrimmingToLength(path, arrowLength);
    // The reversed copy is taken before the barb is turned in place, so both start from the
    // untouched piece. It runs towards the tip and the barb away from it; as the tip is the centre
    // of both turns, they still meet there and can be joined into one line.
    auto result = barb->bezierPathByReversingPath();
    const Point tip = firstPoint(path);
    barb->transformUsingAffineTransform(rotationAbout(tip, angle));
    result->transformUsingAffineTransform(rotationAbout(tip, -angle));
    appendBezierPathRemovingInitialMoveToPoint(*result, *barb);
    return result;
}

// Reversing turns the path's end into its start, so the same construction serves both ends.
fw::Ref<fw::BezierPath> bezierPathWithArrowHeadForEndOfLength(const fw::BezierPath& path, double arrowLength,
                                                              double angle)
{
    return bezierPathWithArrowHeadForStartOfLength(*path.bezierPathByReversingPath(), arrowLength, angle);
}

fw::Ref<fw::BezierPath> bezierPathForString(const QString& text, const fw::Font& font)
{
    return fw::StringDrawing::bezierPathForString(text, font);
}

void fillPath_withGradientFromColor(const fw::BezierPath& path, const fw::Color& from, const fw::Color& to,
                                    bool horizontal)
{
    gradientUtilsFillBezierPath_Linear(path, from, to, horizontal);
}

fw::Ref<fw::BezierPath> pathWithRect(const fw::Rect& rect, int radius)
{
    const double w = rect.size.width, h = rect.size.height;
    // A negative radius counts as 0, and one that is too large is cut to a whole number: for a box
    // of 30 by 9 and radius 5, half the smaller side is 4.5, so the radius becomes 4.
    double r = std::max(0, radius);
    if (r > std::min(w, h) / 2)
        r = std::max(0.0, std::trunc(std::min(w, h) / 2));
    auto p = fw::BezierPath::bezierPath();
    // The outline is built at the origin and moved to the rectangle at the end. It goes up the
    // left side, along y = h, down the right side and back, and each arc begins exactly where the
    // line before it stops.
    p->moveToPoint(Point(0, r));
    p->lineToPoint(Point(0, h - r));
    p->appendBezierPathWithArcWithCenter(Point(r, h - r), r, 180, 90, true);
    p->lineToPoint(Point(w - r, h));
    p->appendBezierPathWithArcWithCenter(Point(w - r, h - r), r, 90, 0, true);
    p->lineToPoint(Point(w, r));
    p->appendBezierPathWithArcWithCenter(Point(w - r, r), r, 0, 270, true);
    p->lineToPoint(Point(r, 0));
    p->appendBezierPathWithArcWithCenter(Point(r, r), r, 270, 180, true);
    p->closePath();
    p->transformUsingAffineTransform(fw::AffineTransform::translation(rect.origin.x, rect.origin.y));
    return p;
}

void fillRect_withRoundEdges(const fw::Rect& rect, int radius) { pathWithRect(rect, radius)->fill(); }

// The arc tangent covers just -90 to 90 degrees, so lines that do not run to the right are shifted
// by half a turn: (-1, -1) gives 45 - 180 = -135. The small limits on dx avoid a division by zero;
// straight up comes out near 90, straight down near -90, and two equal points give 180.
float GetDegreesOfLineFromPoint(const Point& from, const Point& to)
{
    const float dx = float(to.x - from.x);
    const float dy = float(to.y - from.y);
    const double pi = 3.14159265358979323846;
    double a;
    if (dx > 0)
        a = std::atan(dy / std::max(dx, 0.000001f));
    else
        a = std::atan(dy / std::min(dx, -0.000001f)) + (dy < 0 ? -pi : pi);
    return float(a * 180 / pi);
}

void fillLabelRect(const fw::Rect& rect, const fw::Color& color)
{
    const fw::Color c = color.colorWithAlphaComponent(0.6);
    auto path = pathWithRect(rect, 5);
    // The shadow is set inside a saved state, so the gradient afterwards casts none. The white
    // fill casts it and gives the gradient, whose colours are partly transparent, an even base.
    fw::GraphicsContext::saveGraphicsState();
    fw::Shadow::shadowWithOffset(fw::Size(2, -2), 1, fw::Color::calibratedWhite(0, 0.4))->set();
    fw::Color::whiteColor().setFill();
    path->fill();
    fw::GraphicsContext::restoreGraphicsState();
    fillPath_withGradientFromColor(*path, c.blendedColorWithFraction(0.3, fw::Color::whiteColor()),
                                   c.blendedColorWithFraction(0.3, fw::Color::blackColor()));
}

// The arcs run one after another round the box, and the straight sides are the joins between them,
// the last one made by the close. A box of 100 by 40 at the origin with radius 10 has its centres
// at x 10 and 90, y 10 and 30. Unlike pathWithRect, this takes the radius as given, so the caller
// must keep it within half the smaller side.
fw::Ref<fw::BezierPath> bezierPathWithRoundedRect(const fw::Rect& rect, float radius)
{
    const fw::Rect inner = fw::insetRect(rect, radius, radius);
    const float minX = float(inner.origin.x), minY = float(inner.origin.y);
    const float maxX = float(inner.origin.x + inner.size.width), maxY = float(inner.origin.y + inner.size.height);
    auto p = fw::BezierPath::bezierPath();
    p->appendBezierPathWithArcWithCenter(Point(minX, minY), radius, 180, 270);
    p->appendBezierPathWithArcWithCenter(Point(maxX, minY), radius, 270, 360);
    p->appendBezierPathWithArcWithCenter(Point(maxX, maxY), radius, 0, 90);
    p->appendBezierPathWithArcWithCenter(Point(minX, maxY), radius, 90, 180);
    p->closePath();
    return p;
}

void strokeAroundPt(const Point& point, float zoomFactor) { strokeAroundPt(point, 8, zoomFactor); }

void strokeAroundPt(const Point& point, float radius, float zoomFactor)
{
    const float r = radius / zoomFactor;
    auto circle = fw::BezierPath::bezierPathWithOvalInRect(fw::Rect(point.x - r, point.y - r, 2 * r, 2 * r));
    circle->setLineWidth(1.0f / zoomFactor);
    circle->stroke();
}

}  // namespace BezierPathExt
