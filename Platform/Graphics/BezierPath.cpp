/*
 * Stores an outline as a list of move, line, curve and close elements with its stroke and fill
 * settings, and builds, measures, reshapes and draws it. Rects, ovals and arcs are reduced to the
 * four basic calls, one per element type, which keep every subpath starting with a move. Painting
 * goes through the current graphics context; Qt gets the outline from toQPainterPath() or from
 * Drawing, which keeps the converted path between uses. Drawing does not compare that kept path
 * with the elements, so each edit has to announce itself through outlineChanged().
 */
#include "Platform/Graphics/BezierPath.h"

#include "Platform/Core/Log.h"
#include "Platform/Graphics/AffineTransform.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <QtGui/QPainterPath>
#include <algorithm>
#include <cmath>
#include <mutex>

namespace fw {

FW_DEFINE_CLASS(BezierPath, Object, NotArchivable)

namespace {

// Settings a new path starts with; shared by the whole process, so they are read and written under
// defaultsMutex.
struct Defaults {
    double lineWidth = 1;
    double miter = 10;
    double flatness = 0.6;
    LineCapStyle cap = LineCapStyle::Butt;
    LineJoinStyle join = LineJoinStyle::Miter;
    WindingRule winding = WindingRule::NonZero;
};

Defaults& defaults()
{
    static Defaults d;
    return d;
}

std::mutex defaultsMutex;

bool finitePoint(const Point& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Cubic extremes along one axis: roots of the derivative in (0, 1).
void cubicExtremes(double p0, double p1, double p2, double p3, double* lo, double* hi)
{
    auto at = [&](double t) {
        const double u = 1 - t;
        return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
    };
    // Coefficients of the derivative divided by 3: a t^2 + b t + c. For the values 0, 1, 1, 0 they
    // are a = 0, b = -2 and c = 1, so t = 0.5 and the curve peaks at 0.75, below its control
    // values.
    const double a = -p0 + 3 * p1 - 3 * p2 + p3, b = 2 * (p0 - 2 * p1 + p2), c = p1 - p0;
    // The ends are left out: the caller has already put them into lo and hi, and this only widens
    // that range.
    auto take = [&](double t) {
        if (t > 0 && t < 1) {
            const double v = at(t);
            *lo = std::min(*lo, v);
            *hi = std::max(*hi, v);
        }
    };
    // With almost no square term the derivative is a line with at most one root, and dividing by 2
    // * a would blow up. With b gone as well it is constant and there is no turning point.
    if (std::fabs(a) < 1e-12) {
        if (std::fabs(b) > 1e-12)
            take(-c / b);
        return;
    }
    const double disc = b * b - 4 * a * c;
    if (disc < 0)
        return;
    const double s = std::sqrt(disc);
    take((-b + s) / (2 * a));
    take((-b - s) / (2 * a));
}

}  // namespace

// ---------------------------------------------------------------------------
// Defaults and immediate drawing.

template <class T>
T readDefault(T Defaults::*field)
{
    // Returns a copy made under the lock. The mutex is not recursive, so code that already holds
    // it must not call these helpers.
    std::lock_guard<std::mutex> l(defaultsMutex);
    return defaults().*field;
}

template <class T>
void writeDefault(T Defaults::*field, T value)
{
    std::lock_guard<std::mutex> l(defaultsMutex);
    defaults().*field = value;
}

void BezierPath::setDefaultLineWidth(double w) { writeDefault(&Defaults::lineWidth, w); }
double BezierPath::defaultLineWidth() { return readDefault(&Defaults::lineWidth); }
void BezierPath::setDefaultLineCapStyle(LineCapStyle s) { writeDefault(&Defaults::cap, s); }
LineCapStyle BezierPath::defaultLineCapStyle() { return readDefault(&Defaults::cap); }
void BezierPath::setDefaultLineJoinStyle(LineJoinStyle s) { writeDefault(&Defaults::join, s); }
LineJoinStyle BezierPath::defaultLineJoinStyle() { return readDefault(&Defaults::join); }
void BezierPath::setDefaultMiterLimit(double m) { writeDefault(&Defaults::miter, m); }
double BezierPath::defaultMiterLimit() { return readDefault(&Defaults::miter); }
void BezierPath::setDefaultWindingRule(WindingRule r) { writeDefault(&Defaults::winding, r); }
WindingRule BezierPath::defaultWindingRule() { return readDefault(&Defaults::winding); }
void BezierPath::setDefaultFlatness(double f) { writeDefault(&Defaults::flatness, f); }
double BezierPath::defaultFlatness() { return readDefault(&Defaults::flatness); }

// These work on a temporary path that takes the defaults of the moment, so strokeRect() uses the
// default line width.
void BezierPath::fillRect(const Rect& r) { bezierPathWithRect(r)->fill(); }
void BezierPath::strokeRect(const Rect& r) { bezierPathWithRect(r)->stroke(); }
void BezierPath::clipRect(const Rect& r) { bezierPathWithRect(r)->addClip(); }

void BezierPath::strokeLineFromPoint(const Point& from, const Point& to)
{
    auto p = bezierPath();
    p->moveToPoint(from);
    p->lineToPoint(to);
    p->stroke();
}

// ---------------------------------------------------------------------------
// Making paths.

BezierPath::BezierPath()
{
    // One lock for all six settings, so no writer gets in between; later changes to the defaults
    // do not reach paths already made.
    std::lock_guard<std::mutex> l(defaultsMutex);
    const Defaults& d = defaults();
    lineWidth_ = d.lineWidth;
    miter_ = d.miter;
    flatness_ = d.flatness;
    cap_ = d.cap;
    join_ = d.join;
    winding_ = d.winding;
}

Ref<BezierPath> BezierPath::bezierPath() { return make<BezierPath>(); }

Ref<BezierPath> BezierPath::bezierPathWithRect(const Rect& r)
{
    auto p = bezierPath();
    p->appendBezierPathWithRect(r);
    return p;
}

Ref<BezierPath> BezierPath::bezierPathWithOvalInRect(const Rect& r)
{
    auto p = bezierPath();
    p->appendBezierPathWithOvalInRect(r);
    return p;
}

Ref<BezierPath> BezierPath::bezierPathWithRoundedRect(const Rect& r, double xRadius, double yRadius)
{
    auto p = bezierPath();
    p->appendBezierPathWithRoundedRect(r, xRadius, yRadius);
    return p;
}

Ref<BezierPath> BezierPath::bezierPathWithPolygon(const std::vector<Point>& points)
{
    auto p = bezierPath();
    // No points give an empty path; a single one gives a move and a close.
    if (points.empty())
        return p;
    p->moveToPoint(points.front());
    for (size_t i = 1; i < points.size(); ++i)
        p->lineToPoint(points[i]);
    p->closePath();
    return p;
}

Ref<BezierPath> BezierPath::copy() const
{
    // The constructor fills in the defaults, which are then overwritten. The kept Qt path in
    // drawn_ is not carried over, so the copy converts its own when drawn.
    auto p = make<BezierPath>();
    p->elements_ = elements_;
    p->subpathStart_ = subpathStart_;
    p->lineWidth_ = lineWidth_;
    p->miter_ = miter_;
    p->flatness_ = flatness_;
    p->dashPhase_ = dashPhase_;
    p->dash_ = dash_;
    p->cap_ = cap_;
    p->join_ = join_;
    p->winding_ = winding_;
    return p;
}

void BezierPath::ensureCurrentPoint(const char* operation)
{
    // After this call elements_ is not empty, which the callers rely on when they look at
    // elements_.back().
    if (!elements_.empty())
        return;
    // One log line for the whole process, naming whichever operation came first.
    static bool logged = false;
    if (!logged) {
        logged = true;
        log(QStringLiteral("BezierPath::%1 - no current point, starting at {0, 0}").arg(QLatin1String(operation)));
    }
    moveToPoint(Point());
}

void BezierPath::moveToPoint(const Point& p)
{
    Element e;
    e.type = BezierPathElement::MoveTo;
    e.points[0] = p;
    elements_.push_back(e);
    outlineChanged();
    // Remembered because a close returns here, and because drawing on after a close starts a new
    // subpath from here.
    subpathStart_ = p;
}

void BezierPath::lineToPoint(const Point& p)
{
    ensureCurrentPoint("lineToPoint");
    // After a close the pen is back at the subpath start, and the move written here makes that
    // explicit: a line added to a closed rect leaves move, three lines, close, move, line.
    // Reversal finds subpaths by their moves and depends on it.
    if (elements_.back().type == BezierPathElement::ClosePath)
        moveToPoint(subpathStart_);
    Element e;
    e.type = BezierPathElement::LineTo;
    e.points[0] = p;
    elements_.push_back(e);
    outlineChanged();
}

void BezierPath::curveToPoint(const Point& end, const Point& controlPoint1, const Point& controlPoint2)
{
    ensureCurrentPoint("curveToPoint");
    if (elements_.back().type == BezierPathElement::ClosePath)
        moveToPoint(subpathStart_);
    Element e;
    e.type = BezierPathElement::CurveTo;
    // Stored as control, control, end, although the end comes first in the parameters.
    e.points[0] = controlPoint1;
    e.points[1] = controlPoint2;
    e.points[2] = end;
    elements_.push_back(e);
    outlineChanged();
}

void BezierPath::relativeMoveToPoint(const Point& d)
{
    // An empty path counts from the origin; asking hasCurrentPoint() first avoids the log line in
    // currentPoint().
    const Point c = hasCurrentPoint() ? currentPoint() : Point();
    moveToPoint({c.x + d.x, c.y + d.y});
}

void BezierPath::relativeLineToPoint(const Point& d)
{
    const Point c = hasCurrentPoint() ? currentPoint() : Point();
    lineToPoint({c.x + d.x, c.y + d.y});
}

void BezierPath::relativeCurveToPoint(const Point& end, const Point& cp1, const Point& cp2)
{
    // All three points are offsets from the same current point, not from each other.
    const Point c = hasCurrentPoint() ? currentPoint() : Point();
    curveToPoint({c.x + end.x, c.y + end.y}, {c.x + cp1.x, c.y + cp1.y}, {c.x + cp2.x, c.y + cp2.y});
}

void BezierPath::closePath()
{
    // An empty path has nothing to close, and a second close in a row is ignored.
    if (elements_.empty() || elements_.back().type == BezierPathElement::ClosePath)
        return;
    Element e;
    e.type = BezierPathElement::ClosePath;
    // Keeps the start in the element, so that currentPoint() can answer it after a close.
    e.points[0] = subpathStart_;
    elements_.push_back(e);
    outlineChanged();
}

void BezierPath::removeAllPoints()
{
    // Line width, dash and the other settings stay, which reversing and flattening use to get an
    // empty path with the same look.
    elements_.clear();
    outlineChanged();
    subpathStart_ = Point();
}

void BezierPath::appendBezierPath(const BezierPath& other)
{
    const std::vector<Element> els = other.elements_;  // other may be this path
    for (const Element& e : els) {
        switch (e.type) {
        case BezierPathElement::MoveTo: moveToPoint(e.points[0]); break;
        case BezierPathElement::LineTo: lineToPoint(e.points[0]); break;
        case BezierPathElement::CurveTo: curveToPoint(e.points[2], e.points[0], e.points[1]); break;
        case BezierPathElement::ClosePath: closePath(); break;
        }
    }
}

void BezierPath::appendBezierPathWithRect(const Rect& r)
{
    moveToPoint({r.minX(), r.minY()});
    lineToPoint({r.maxX(), r.minY()});
    lineToPoint({r.maxX(), r.maxY()});
    lineToPoint({r.minX(), r.maxY()});
    closePath();
}

void BezierPath::appendBezierPathWithPoints(const std::vector<Point>& points)
{
    if (points.empty())
        return;
    // On a path that has elements the points continue the outline with a line to the first one;
    // the result is left open either way.
    if (elements_.empty())
        moveToPoint(points.front());
    else
        lineToPoint(points.front());
    for (size_t i = 1; i < points.size(); ++i)
        lineToPoint(points[i]);
}

void BezierPath::appendBezierPathWithOvalInRect(const Rect& r)
{
    // Four quarter curves, counter-clockwise from the right middle.
    const double k = 0.5522847498307936;
    const double cx = r.midX(), cy = r.midY(), rx = r.size.width / 2, ry = r.size.height / 2;
    moveToPoint({cx + rx, cy});
    // Each control point lies k of a radius along the tangent from its end point. For a circle of
    // radius 10 about the origin the first quarter runs from (10, 0) to (0, 10) with controls (10,
    // 5.52) and (5.52, 10).
    curveToPoint({cx, cy + ry}, {cx + rx, cy + k * ry}, {cx + k * rx, cy + ry});
    curveToPoint({cx - rx, cy}, {cx - k * rx, cy + ry}, {cx - rx, cy + k * ry});
    curveToPoint({cx, cy - ry}, {cx - rx, cy - k * ry}, {cx - k * rx, cy - ry});
    curveToPoint({cx + rx, cy}, {cx + k * rx, cy - ry}, {cx + rx, cy - k * ry});
    closePath();
}

void BezierPath::appendBezierPathWithRoundedRect(const Rect& r, double xRadius, double yRadius)
{
    const Rect s = standardizedRect(r);
    // std::clamp needs an upper bound that is not below the lower one, hence the standardized
    // rect. A 10 x 4 rect with radii 3 and 3 gets rx = 3 and ry = 2. A radius that is not finite
    // counts as 0, which gives square corners.
    double rx = std::clamp(std::isfinite(xRadius) ? xRadius : 0.0, 0.0, s.size.width / 2);
    double ry = std::clamp(std::isfinite(yRadius) ? yRadius : 0.0, 0.0, s.size.height / 2);
    if (rx <= 0 || ry <= 0) {
        appendBezierPathWithRect(s);
        return;
    }
    // The same factor the arc code works out for a quarter turn, 4/3 * tan(pi / 8).
    const double k = 0.5522847498307936;
    const double x0 = s.minX(), x1 = s.maxX(), y0 = s.minY(), y1 = s.maxY();
    // Runs round in the same sense as appendBezierPathWithRect(), starting after the corner at the
    // smallest x and y.
    moveToPoint({x0 + rx, y0});
    lineToPoint({x1 - rx, y0});
    curveToPoint({x1, y0 + ry}, {x1 - rx + k * rx, y0}, {x1, y0 + ry - k * ry});
    lineToPoint({x1, y1 - ry});
    curveToPoint({x1 - rx, y1}, {x1, y1 - ry + k * ry}, {x1 - rx + k * rx, y1});
    lineToPoint({x0 + rx, y1});
    curveToPoint({x0, y1 - ry}, {x0 + rx - k * rx, y1}, {x0, y1 - ry + k * ry});
    lineToPoint({x0, y0 + ry});
    curveToPoint({x0 + rx, y0}, {x0, y0 + ry - k * ry}, {x0 + rx - k * rx, y0});
    closePath();
}

void BezierPath::appendBezierPathWithArcWithCenter(const Point& center, double radius, double startAngle,
                                                   double endAngle, bool clockwise)
{
    appendBezierPathWithArcWithCenterRadians(center, radius, startAngle * M_PI / 180.0, endAngle * M_PI / 180.0,
                                             clockwise);
}

void BezierPath::appendBezierPathWithArcWithCenterRadians(const Point& center, double radius, double startAngle,
                                                          double endAngle, bool clockwise)
{
    if (!std::isfinite(radius) || !std::isfinite(startAngle) || !std::isfinite(endAngle) || !finitePoint(center)) {
        log(QStringLiteral("BezierPath::appendBezierPathWithArcWithCenter - arc with non-finite values ignored"));
        return;
    }
    const double twoPi = 2 * M_PI;
    double sweep = endAngle - startAngle;
    // Counter-clockwise arcs run toward growing angles, clockwise ones toward falling angles;
    // a sweep beyond a full turn is one full turn.
    if (!clockwise) {
        // From 350 to 10 degrees the difference is -340; adding a full turn gives a sweep of 20.
        if (sweep < 0)
            sweep = std::fmod(sweep, twoPi) + twoPi;
        sweep = std::min(sweep, twoPi);
    } else {
        // The mirror case: 10 to 350 degrees clockwise is 340 - 360 = -20.
        if (sweep > 0)
            sweep = std::fmod(sweep, twoPi) - twoPi;
        sweep = std::max(sweep, -twoPi);
    }
    auto pointAt = [&](double t) { return Point(center.x + radius * std::cos(t), center.y + radius * std::sin(t)); };
    const Point first = pointAt(startAngle);
    // A path under way is joined to the arc by a straight line; with an empty sweep that line, or
    // the move, is all that is added.
    if (elements_.empty())
        moveToPoint(first);
    else
        lineToPoint(first);
    if (std::fabs(sweep) < 1e-12)
        return;
    // One curve for each quarter turn begun: 90 degrees give 1, 100 give 2, a full turn 4. The
    // 1e-9 keeps a rounding error from splitting exactly 90 degrees into two curves.
    const int segments = std::max(1, int(std::ceil(std::fabs(sweep) / (M_PI / 2) - 1e-9)));
    const double step = sweep / segments;
    // Control distance, in radii, for a curve spanning step. It carries the sign of the sweep, so
    // the tangents below turn round for clockwise arcs without a separate case.
    const double h = 4.0 / 3.0 * std::tan(step / 4);
    double a = startAngle;
    for (int i = 0; i < segments; ++i) {
        // The last end comes from the whole sweep, so rounding in the repeated additions does not
        // move it.
        const double b = (i == segments - 1) ? startAngle + sweep : a + step;
        const Point p0 = pointAt(a), p3 = pointAt(b);
        const Point c1(p0.x - h * radius * std::sin(a), p0.y + h * radius * std::cos(a));
        const Point c2(p3.x + h * radius * std::sin(b), p3.y - h * radius * std::cos(b));
        curveToPoint(p3, c1, c2);
        a = b;
    }
}

void BezierPath::appendBezierPathWithArcFromPoint(const Point& point1, const Point& point2, double radius)
{
    ensureCurrentPoint("appendBezierPathWithArcFromPoint");
    const Point p0 = currentPoint();
    // Vectors from the corner point1 back to the current point and on to point2.
    const double ax = p0.x - point1.x, ay = p0.y - point1.y, bx = point2.x - point1.x, by = point2.y - point1.y;
    const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    // Written as !(radius > 0) so that NaN also leaves here; without a radius or a real corner
    // only the line to point1 remains.
    if (!(radius > 0) || la == 0 || lb == 0) {
        lineToPoint(point1);
        return;
    }
    const double cosT = (ax * bx + ay * by) / (la * lb);
    const double theta = std::acos(std::clamp(cosT, -1.0, 1.0));
    // Near 0 the tangent and sine of theta / 2 vanish, and near pi the bisector does, so the
    // divisions below would have almost nothing to divide by.
    if (theta < 1e-9 || std::fabs(theta - M_PI) < 1e-9) {
        lineToPoint(point1);
        return;
    }
    // From (0, 0) round the corner (10, 0) toward (10, 10) with radius 2: theta is 90 degrees, d =
    // 2, the tangent points are (8, 0) and (10, 2), and the centre is (8, 2). The cross product
    // below is -100, so the arc runs counter-clockwise from -90 to 0 degrees.
    const double d = radius / std::tan(theta / 2);  // from point1 to the tangent points
    const Point t1(point1.x + ax / la * d, point1.y + ay / la * d);
    const Point t2(point1.x + bx / lb * d, point1.y + by / lb * d);
    // The centre lies on the bisector of the two unit vectors, radius / sin(theta / 2) away from
    // the corner.
    const double bisx = ax / la + bx / lb, bisy = ay / la + by / lb, bl = std::hypot(bisx, bisy);
    const double cd = radius / std::sin(theta / 2);
    const Point c(point1.x + bisx / bl * cd, point1.y + bisy / bl * cd);
    const double a0 = std::atan2(t1.y - c.y, t1.x - c.x), a1 = std::atan2(t2.y - c.y, t2.x - c.x);
    // The turn from the incoming to the outgoing line decides the direction.
    const bool clockwise = (ax * by - ay * bx) > 0;
    lineToPoint(t1);
    // The arc call adds nothing when its values are not finite, so the size is noted to tell
    // whether there is a joining line to drop.
    const size_t before = elements_.size();
    appendBezierPathWithArcWithCenterRadians(c, radius, a0, a1, clockwise);
    // The arc began with a line to its own first point (t1 again); drop it.
    if (elements_.size() > before && elements_[before].type == BezierPathElement::LineTo)
        elements_.erase(elements_.begin() + long(before));
    outlineChanged();
}

// ---------------------------------------------------------------------------
// Queries.

BezierPathElement BezierPath::elementAtIndex(int index, Point* points) const
{
    if (index < 0 || index >= int(elements_.size())) {
        log(QStringLiteral("BezierPath::elementAtIndex - index %1 out of bounds (%2 elements)")
                .arg(index)
                .arg(elements_.size()));
        return BezierPathElement::ClosePath;
    }
    const Element& e = elements_[size_t(index)];
    if (points) {
        // A curve hands out three points, a move or a line one, a close none, so an array for any
        // element needs room for three.
        const int n = e.type == BezierPathElement::CurveTo ? 3 : (e.type == BezierPathElement::ClosePath ? 0 : 1);
        for (int i = 0; i < n; ++i)
            points[i] = e.points[i];
    }
    return e.type;
}

void BezierPath::setAssociatedPoints(const Point* points, int index)
{
    if (!points || index < 0 || index >= int(elements_.size())) {
        log(QStringLiteral("BezierPath::setAssociatedPoints - index %1 out of bounds").arg(index));
        return;
    }
    outlineChanged();
    Element& e = elements_[size_t(index)];
    // Reads as many points as elementAtIndex() gives for this element; the type itself stays as it
    // is.
    const int n = e.type == BezierPathElement::CurveTo ? 3 : (e.type == BezierPathElement::ClosePath ? 0 : 1);
    for (int i = 0; i < n; ++i)
        e.points[i] = points[i];
}

Point BezierPath::currentPoint() const
{
    if (elements_.empty()) {
        log(QStringLiteral("BezierPath::currentPoint - the path is empty"));
        return {};
    }
    const Element& e = elements_.back();
    // A close holds the subpath start in points[0], so that is the current point after it.
    return e.type == BezierPathElement::CurveTo ? e.points[2] : e.points[0];
}

Rect BezierPath::controlPointBounds() const
{
    // Control points count as well, so this is quick but can be larger than bounds(): a curve from
    // (0, 0) to (10, 0) with controls (0, 10) and (10, 10) gives a height of 10 here and 7.5
    // there.
    bool any = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const Element& e : elements_) {
        const int n = e.type == BezierPathElement::CurveTo ? 3 : (e.type == BezierPathElement::ClosePath ? 0 : 1);
        for (int i = 0; i < n; ++i) {
            const Point& p = e.points[i];
            if (!finitePoint(p))
                continue;
            if (!any) {
                x0 = x1 = p.x;
                y0 = y1 = p.y;
                any = true;
            }
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
    }
    return any ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect();
}

Rect BezierPath::bounds() const
{
    bool any = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    auto add = [&](const Point& p) {
        if (!finitePoint(p))
            return;
        // The first finite point sets the box; starting from the zeros would pull the origin into
        // the result.
        if (!any) {
            x0 = x1 = p.x;
            y0 = y1 = p.y;
            any = true;
        }
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    };
    Point cur;
    for (const Element& e : elements_) {
        switch (e.type) {
        case BezierPathElement::MoveTo:
        case BezierPathElement::LineTo:
            add(e.points[0]);
            cur = e.points[0];
            break;
        case BezierPathElement::CurveTo:
            // The ends go in first, as cubicExtremes() only widens a range that already covers
            // them.
            add(cur);
            add(e.points[2]);
            if (any && finitePoint(cur) && finitePoint(e.points[0]) && finitePoint(e.points[1]) && finitePoint(e.points[2])) {
                cubicExtremes(cur.x, e.points[0].x, e.points[1].x, e.points[2].x, &x0, &x1);
                cubicExtremes(cur.y, e.points[0].y, e.points[1].y, e.points[2].y, &y0, &y1);
            }
            cur = e.points[2];
            break;
        case BezierPathElement::ClosePath:
            cur = e.points[0];
            break;
        }
    }
    return any ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect();
}

bool BezierPath::containsPoint(const Point& p) const
{
    if (!finitePoint(p) || elements_.empty())
        return false;
    // A point outside the control points' bounds is outside: Qt answers so too, but only once the
    // path is built, which a hover test over every wall of a plan pays for each wall. (A path begun
    // at a point that is not finite starts at the origin in Qt.)
    if (elements_.front().type == BezierPathElement::MoveTo && finitePoint(elements_.front().points[0])) {
        // A curve does not leave the box around its ends and control points, so this box can rule
        // a point out without solving for the extremes.
        const Rect r = controlPointBounds();
        if (p.x < r.minX() || p.x > r.maxX() || p.y < r.minY() || p.y > r.maxY())
            return false;
    }
    return toQPainterPath().contains(QPointF(p.x, p.y));
}

// ---------------------------------------------------------------------------
// Derived paths.

Ref<BezierPath> BezierPath::bezierPathByReversingPath() const
{
    // Copied for the settings only; the points are written afresh below.
    auto out = copy();
    out->removeAllPoints();
    // Each subpath runs backwards from its last point; a closed one stays closed and starts where it ended.
    size_t i = 0;
    while (i < elements_.size()) {
        size_t j = i + 1;
        while (j < elements_.size() && elements_[j].type != BezierPathElement::MoveTo)
            ++j;
        // Subpath [i, j): elements_[i] is a move unless the path started without one.
        struct Seg {
            BezierPathElement type;
            Point from, c1, c2, to;
        };
        std::vector<Seg> segs;
        Point start = elements_[i].type == BezierPathElement::MoveTo ? elements_[i].points[0] : Point();
        Point cur = start;
        bool closed = false;
        for (size_t k = i; k < j; ++k) {
            const Element& e = elements_[k];
            switch (e.type) {
            case BezierPathElement::MoveTo: cur = start = e.points[0]; break;
            case BezierPathElement::LineTo:
                segs.push_back({BezierPathElement::LineTo, cur, {}, {}, e.points[0]});
                cur = e.points[0];
                break;
            case BezierPathElement::CurveTo:
                segs.push_back({BezierPathElement::CurveTo, cur, e.points[0], e.points[1], e.points[2]});
                cur = e.points[2];
                break;
            case BezierPathElement::ClosePath:
                closed = true;
                // The closing line is implicit again after reversal; a subpath ending on its start
                // keeps its last real segment.
                cur = start;
                break;
            }
        }
        if (closed) {
            // Reversed: start at the subpath start, walk the segments backwards, close.
            out->moveToPoint(start);
            // The implicit closing line becomes a real first line: triangle A, B, C, close has the
            // segments A-B and B-C and comes out as A, C, B, close. An outline that already ends
            // on its start needs no such line.
            const Point lastEnd = segs.empty() ? start : segs.back().to;
            if (lastEnd != start)
                out->lineToPoint(lastEnd);
            for (size_t k = segs.size(); k-- > 0;) {
                const Seg& s = segs[k];
                // A curve in this place is still written out, since a close can only draw a
                // straight line.
                if (k == 0 && s.type == BezierPathElement::LineTo)
                    break;  // the close brings it back to the start
                // A segment walked backwards ends at its old start, and a curve swaps its two
                // control points.
                if (s.type == BezierPathElement::LineTo)
                    out->lineToPoint(s.from);
                else
                    out->curveToPoint(s.from, s.c2, s.c1);
            }
            out->closePath();
        } else {
            // An open A, B, C comes out as C, B, A.
            out->moveToPoint(cur);
            for (size_t k = segs.size(); k-- > 0;) {
                const Seg& s = segs[k];
                if (s.type == BezierPathElement::LineTo)
                    out->lineToPoint(s.from);
                else
                    out->curveToPoint(s.from, s.c2, s.c1);
            }
        }
        i = j;
    }
    return out;
}

Ref<BezierPath> BezierPath::bezierPathByFlatteningPath() const
{
    auto out = copy();
    out->removeAllPoints();
    // A flatness that is zero, negative or not finite gives no usable segment count, so a fixed
    // tolerance steps in.
    const double tol = flatness_ > 0 && std::isfinite(flatness_) ? flatness_ : 0.6;
    Point cur;
    for (const Element& e : elements_) {
        switch (e.type) {
        case BezierPathElement::MoveTo: out->moveToPoint(e.points[0]); cur = e.points[0]; break;
        case BezierPathElement::LineTo: out->lineToPoint(e.points[0]); cur = e.points[0]; break;
        case BezierPathElement::ClosePath: out->closePath(); cur = e.points[0]; break;
        case BezierPathElement::CurveTo: {
            const Point p0 = cur, p1 = e.points[0], p2 = e.points[1], p3 = e.points[2];
            // Segments from the second differences: error <= 3/4 * max|d2| / n^2.
            const double ddx = std::max(std::fabs(p0.x - 2 * p1.x + p2.x), std::fabs(p1.x - 2 * p2.x + p3.x));
            const double ddy = std::max(std::fabs(p0.y - 2 * p1.y + p2.y), std::fabs(p1.y - 2 * p2.y + p3.y));
            const double dd = std::hypot(ddx, ddy);
            // The bound solved for n: for the points (0, 0), (0, 10), (10, 10), (10, 0) and a
            // tolerance of 0.6, dd is 14.14 and sqrt(17.7) = 4.2 gives 5 lines.
            int n = std::isfinite(dd) ? int(std::ceil(std::sqrt(0.75 * dd / tol))) : 1;
            // A curve with no second differences gives n = 0 and still needs its one line.
            n = std::clamp(n, 1, 1000);
            for (int k = 1; k <= n; ++k) {
                const double t = double(k) / n, u = 1 - t;
                const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
                // The last point is p3 itself, not a rounded sum, so the next element joins
                // exactly.
                out->lineToPoint(k == n ? p3
                                        : Point(b0 * p0.x + b1 * p1.x + b2 * p2.x + b3 * p3.x,
                                                b0 * p0.y + b1 * p1.y + b2 * p2.y + b3 * p3.y));
            }
            cur = p3;
            break;
        }
        }
    }
    return out;
}

void BezierPath::transformUsingAffineTransform(const AffineTransform& t)
{
    outlineChanged();
    for (Element& e : elements_)
        for (Point& p : e.points)
            p = t.transformPoint(p);
    // The start has to move with the points, or a line drawn after a close would begin at the old
    // place.
    subpathStart_ = t.transformPoint(subpathStart_);
}

void BezierPath::setLineDash(const std::vector<double>& pattern, double phase)
{
    dash_ = pattern;
    // Neither value goes into the Qt path, so a dash change needs no outlineChanged().
    dashPhase_ = std::isfinite(phase) ? phase : 0;
}

// ---------------------------------------------------------------------------
// Drawing.

void BezierPath::fill() const
{
    if (GraphicsContext* c = GraphicsContext::currentContextOrLog("BezierPath::fill"))
        c->fillPath(*this);
}

void BezierPath::stroke() const
{
    if (GraphicsContext* c = GraphicsContext::currentContextOrLog("BezierPath::stroke"))
        c->strokePath(*this);
}

void BezierPath::addClip() const
{
    if (GraphicsContext* c = GraphicsContext::currentContextOrLog("BezierPath::addClip"))
        c->clipToPath(*this);
}

void BezierPath::setClip() const
{
    if (GraphicsContext* c = GraphicsContext::currentContextOrLog("BezierPath::setClip"))
        c->replaceClipWithPath(*this);
}

// The converted path with a flag for whether it is in use. Held by shared_ptr, so a Drawing keeps
// its own alive even when the path has replaced it.
struct BezierPath::Drawn {
    QPainterPath path;
    std::atomic<bool> drawing{false};  // Qt writes what it works out into the path's shared data unguarded
};

void BezierPath::setWindingRule(WindingRule r)
{
    // The fill rule is part of the Qt path, so this counts as an outline change although no point
    // moves.
    winding_ = r;
    outlineChanged();
}

BezierPath::Drawing::Drawing(const BezierPath& path)
{
    // Two threads may both find nothing and convert; the later store stays in drawn_, and each
    // goes on with the one it made.
    std::shared_ptr<Drawn> kept = path.drawn_.load(std::memory_order_acquire);
    if (!kept) {
        kept = std::make_shared<Drawn>();
        kept->path = path.toQPainterPath();
        path.drawn_.store(kept, std::memory_order_release);
    }
    // exchange() lets one user at a time have the kept path. Another thread or a nested drawing
    // converts again from the elements, because a copied QPainterPath would share the very data
    // the flag protects.
    if (!kept->drawing.exchange(true, std::memory_order_acquire))
        kept_ = std::move(kept);
    else
        own_ = std::make_unique<QPainterPath>(path.toQPainterPath());
}

BezierPath::Drawing::~Drawing()
{
    // The release pairs with the acquire in the constructor, so the next user sees what Qt wrote
    // into the path meanwhile. A private path has no flag to clear.
    if (kept_)
        kept_->drawing.store(false, std::memory_order_release);
}

// Use the reference only while this Drawing lives.
const QPainterPath& BezierPath::Drawing::path() const { return kept_ ? kept_->path : *own_; }

bool BezierPath::Drawing::drawsOwnPathOf(const BezierPath& path) const
{
    // False for a private path, and also when the path's kept one has been replaced since.
    return kept_ && path.drawn_.load(std::memory_order_acquire) == kept_;
}

QPainterPath BezierPath::toQPainterPath() const
{
    QPainterPath q;
    q.setFillRule(winding_ == WindingRule::EvenOdd ? Qt::OddEvenFill : Qt::WindingFill);
    for (const Element& e : elements_) {
        // A curve is left out as a whole when any of its three points is not finite.
        const Point* p = e.points;
        if (!finitePoint(p[0]) || (e.type == BezierPathElement::CurveTo && (!finitePoint(p[1]) || !finitePoint(p[2]))))
            continue;  // Qt refuses non-finite points; skip the element
        switch (e.type) {
        case BezierPathElement::MoveTo: q.moveTo(p[0].x, p[0].y); break;
        case BezierPathElement::LineTo: q.lineTo(p[0].x, p[0].y); break;
        case BezierPathElement::CurveTo: q.cubicTo(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y); break;
        case BezierPathElement::ClosePath: q.closeSubpath(); break;
        }
    }
    return q;
}

void BezierPath::appendQPainterPath(const QPainterPath& q)
{
    // Qt has no close element: closeSubpath() leaves a line back to the start, so a closed path
    // comes in with that line and without a ClosePath.
    for (int i = 0; i < q.elementCount(); ++i) {
        const QPainterPath::Element e = q.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement: moveToPoint({e.x, e.y}); break;
        case QPainterPath::LineToElement: lineToPoint({e.x, e.y}); break;
        case QPainterPath::CurveToElement:
            // Qt stores a curve as three elements: first control, second control, end. All three
            // are used up here, and a curve cut short at the end of the list is ignored.
            if (i + 2 < q.elementCount()) {
                const QPainterPath::Element c2 = q.elementAt(i + 1), end = q.elementAt(i + 2);
                curveToPoint({end.x, end.y}, {e.x, e.y}, {c2.x, c2.y});
                i += 2;
            }
            break;
        case QPainterPath::CurveToDataElement: break;
        }
    }
}

QString BezierPath::description() const
{
    QString s = QStringLiteral("BezierPath (%1 elements) bounds %2").arg(elements_.size()).arg(stringFromRect(bounds()));
    return s;
}

}  // namespace fw
