/*
 * Keeps a list of colour stops sorted by location and paints it as linear or radial fills in the
 * current graphics context. Initialisation must succeed before drawing, as it fills the two
 * parallel vectors that setStops later turns into Qt stops. A drawing method works out the axis or
 * circles, builds the path to cover and passes both to fillAreaWithBrush; without a current
 * context it draws nothing. The brush itself extends the end colours without limit, so leaving out
 * the part before the start or after the end is done by cutting the path. drawAxialShading samples
 * a colour function instead of using the stored stops.
 */
#include "Platform/Graphics/Gradient.h"

#include "Platform/Core/Log.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QPainterPath>
#include <QtGui/QRadialGradient>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace fw {

FW_DEFINE_CLASS(Gradient, Object, NotArchivable)

Ref<Gradient> Gradient::gradientWithStartingColor(const Color& start, const Color& end)
{
    auto g = make<Gradient>();
    g->initWithStartingColor(start, end);
    return g;
}

Ref<Gradient> Gradient::gradientWithColors(const std::vector<Color>& colors, const std::vector<double>& locations)
{
    auto g = make<Gradient>();
    if (!g->initWithColors(colors, locations))
        return nullptr;
    return g;
}

bool Gradient::initWithStartingColor(const Color& start, const Color& end) { return initWithColors({start, end}, {0, 1}); }

bool Gradient::initWithColors(const std::vector<Color>& colors, const std::vector<double>& locations)
{
    // This check comes before the stops are cleared, so a failed call leaves earlier ones in
    // place. It also keeps the divisor colors.size() - 1 below from being zero.
    if (colors.size() < 2) {
        log(QStringLiteral("Gradient::initWithColors - a gradient needs at least two colours"));
        return false;
    }
    std::vector<double> locs = locations;
    // Empty locations are a normal request for even spacing and are not logged; only a real
    // mismatch is. Three colours land at 0, 0.5 and 1.
    if (locs.size() != colors.size()) {
        if (!locs.empty())
            log(QStringLiteral("Gradient::initWithColors - locations do not match the colours; spreading evenly"));
        locs.resize(colors.size());
        for (size_t i = 0; i < colors.size(); ++i)
            locs[i] = double(i) / double(colors.size() - 1);
    }
    // Indexes are sorted rather than the locations, so that each colour stays with its location.
    // The sort is stable because two colours at one location form a hard edge, whose sides depend
    // on the order given.
    std::vector<size_t> order(colors.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return locs[a] < locs[b]; });
    colors_.clear();
    locations_.clear();
    for (size_t i : order) {
        colors_.push_back(colors[i]);
        // Clamping after the sort keeps finite locations in order: -0.2, 0.5 and 1.4 become 0, 0.5
        // and 1.
        locations_.push_back(std::isfinite(locs[i]) ? std::clamp(locs[i], 0.0, 1.0) : 0.0);
    }
    return true;
}

void Gradient::getColor(Color* color, double* location, int index) const
{
    // A bad index leaves both outputs untouched, so a caller should set them beforehand. Either
    // pointer may be null when that value is not wanted.
    if (index < 0 || index >= int(colors_.size())) {
        log(QStringLiteral("Gradient::getColor - index %1 out of bounds").arg(index));
        return;
    }
    if (color)
        *color = colors_[size_t(index)];
    if (location)
        *location = locations_[size_t(index)];
}

Color Gradient::interpolatedColorAtLocation(double location) const
{
    // A gradient that was never initialised has no stops, and front() on an empty vector would be
    // undefined.
    if (colors_.empty())
        return Color::clearColor();
    // Written as a negation so that a NaN location also gives the first colour.
    if (!(location > locations_.front()))
        return colors_.front();
    if (location >= locations_.back())
        return colors_.back();
    for (size_t i = 1; i < locations_.size(); ++i) {
        if (location <= locations_[i]) {
            const double span = locations_[i] - locations_[i - 1];
            // f runs from 0 at the previous stop to 1 at this one. With stops at 0, 0.5 and 1,
            // location 0.75 falls in the second span and gives 0.25 / 0.5 = 0.5. The test on span
            // prevents a division by zero.
            const double f = span > 0 ? (location - locations_[i - 1]) / span : 1.0;
            return colors_[i - 1].blendedColorWithFraction(f, colors_[i]);
        }
    }
    return colors_.back();
}

void Gradient::setStops(QGradient& g) const
{
    QGradientStops stops;
    // Qt expects stops within 0 to 1 in ascending order, which initWithColors has arranged.
    for (size_t i = 0; i < colors_.size(); ++i)
        stops.append({locations_[i], colors_[i].qcolor()});
    g.setStops(stops);
    g.setSpread(QGradient::PadSpread);
}

namespace {

// The area to paint when a fill covers "everything": the current clip, in user space.
QPainterPath everywhere(GraphicsContext& ctx)
{
    const Rect r = ctx.clipBoundingBox();
    QPainterPath p;
    // One extra unit on each side puts the border of the path outside the clip, so its edge does
    // not show.
    p.addRect(QRectF(r.origin.x, r.origin.y, r.size.width, r.size.height).adjusted(-1, -1, 1, 1));
    return p;
}

// The band of the plane between the perpendiculars through a and b, widened to either side.
QPainterPath band(const QPainterPath& area, const Point& a, const Point& b, bool before, bool after)
{
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    // Coinciding points define no direction, and therefore no perpendiculars to cut along, so the
    // area is returned whole.
    if (!(len > 0))
        return area;
    const QRectF box = area.boundingRect();
    // Must exceed the distance from a to the farthest corner of the area, so that only the
    // intended cuts remove anything. A 30 by 40 box centred on a, with len 20, gives 50 + 0 + 20 +
    // 10 = 80.
    const double big = std::hypot(box.width(), box.height()) + std::hypot(box.center().x() - a.x, box.center().y() - a.y)
        + len + 10;
    // (ux, uy) is the unit vector from a to b and (nx, ny) is perpendicular to it; pt below takes
    // distances along these two.
    const double ux = dx / len, uy = dy / len, nx = -uy, ny = ux;
    // Distances are measured from a, so the band runs from 0 to len unless extended. With len 20
    // and big 80, extending only the start gives -80 to 20.
    const double t0 = before ? -big : 0, t1 = after ? len + big : len;
    QPainterPath b2;
    auto pt = [&](double t, double s) { return QPointF(a.x + ux * t + nx * s, a.y + uy * t + ny * s); };
    b2.moveTo(pt(t0, -big));
    b2.lineTo(pt(t1, -big));
    b2.lineTo(pt(t1, big));
    b2.lineTo(pt(t0, big));
    b2.closeSubpath();
    return area.intersected(b2);
}

// Finds the ends of an axis through the centre of the box, long enough that the perpendiculars at
// its ends touch the outermost corners. For a 100 by 40 box the half length is 50 at 0 degrees, 20
// at 90 degrees and about 49.5 at 45 degrees.
void angledEnds(const QRectF& r, double angle, Point* a, Point* b)
{
    const double rad = angle * M_PI / 180.0, c = std::cos(rad), s = std::sin(rad);
    const double ext = std::fabs(r.width() / 2 * c) + std::fabs(r.height() / 2 * s);
    const QPointF m = r.center();
    *a = Point(m.x() - c * ext, m.y() - s * ext);
    *b = Point(m.x() + c * ext, m.y() + s * ext);
}

}  // namespace

void Gradient::fillLinear(const QPainterPath& area, const Point& a, const Point& b, bool before, bool after) const
{
    GraphicsContext* ctx = GraphicsContext::currentContextOrLog("Gradient::draw");
    if (!ctx)
        return;
    QLinearGradient g(QPointF(a.x, a.y), QPointF(b.x, b.y));
    setStops(g);
    // When both sides are extended the padded brush already covers the whole area, so the path
    // intersection is skipped.
    const QPainterPath painted = (before && after) ? area : band(area, a, b, before, after);
    ctx->fillAreaWithBrush(painted, QBrush(g));
}

void Gradient::drawInRect(const Rect& rect, double angle) const
{
    if (isEmptyRect(rect))
        return;
    const QRectF r(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    Point a, b;
    angledEnds(r, angle, &a, &b);
    QPainterPath area;
    area.addRect(r);
    fillLinear(area, a, b, true, true);
}

void Gradient::drawInBezierPath(const BezierPath& path, double angle) const
{
    const Rect bounds = path.bounds();
    // The axis is fitted to the bounds of the path, so a path whose bounds have no width or no
    // height paints nothing.
    if (isEmptyRect(bounds))
        return;
    Point a, b;
    angledEnds(QRectF(bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height), angle, &a, &b);
    fillLinear(path.toQPainterPath(), a, b, true, true);
}

void Gradient::drawFromPoint(const Point& start, const Point& end, int options) const
{
    GraphicsContext* ctx = GraphicsContext::currentContextOrLog("Gradient::drawFromPoint");
    // The context is needed here already, because everywhere() reads its clip; fillLinear looks it
    // up again for the fill.
    if (!ctx)
        return;
    fillLinear(everywhere(*ctx), start, end, options & GradientDrawsBeforeStartingLocation,
               options & GradientDrawsAfterEndingLocation);
}

void Gradient::drawFromCenter(const Point& startCenter, double startRadius, const Point& endCenter, double endRadius,
                              int options) const
{
    GraphicsContext* ctx = GraphicsContext::currentContextOrLog("Gradient::drawFromCenter");
    if (!ctx)
        return;
    const double r0 = std::max(0.0, startRadius), r1 = std::max(0.0, endRadius);
    // Qt's focal circle plays the part of the start circle, where location 0 lies, and its centre
    // circle is the end, where location 1 lies.
    QRadialGradient g(QPointF(endCenter.x, endCenter.y), r1, QPointF(startCenter.x, startCenter.y), r0);
    setStops(g);
    QPainterPath area = everywhere(*ctx);
    // With a shared centre, radii 10 and 50 and no options set, this cut and the next leave just
    // the ring between the two circles.
    if (!(options & GradientDrawsAfterEndingLocation)) {
        QPainterPath c;
        c.addEllipse(QPointF(endCenter.x, endCenter.y), r1, r1);
        area = area.intersected(c);
    }
    if (!(options & GradientDrawsBeforeStartingLocation) && r0 > 0) {
        QPainterPath c;
        c.addEllipse(QPointF(startCenter.x, startCenter.y), r0, r0);
        area = area.subtracted(c);
    }
    ctx->fillAreaWithBrush(area, QBrush(g));
}

void Gradient::drawInRectRelativeCenterPosition(const Rect& rect, const Point& relativeCenter) const
{
    GraphicsContext* ctx = GraphicsContext::currentContextOrLog("Gradient::drawInRect");
    if (!ctx || isEmptyRect(rect))
        return;
    // The relative centre runs from -1 to 1 on each axis, with 0 in the middle. In {0, 0, 200,
    // 100}, (0.5, 0) gives the point (150, 50).
    const double cx = rect.midX() + std::clamp(relativeCenter.x, -1.0, 1.0) * rect.size.width / 2;
    const double cy = rect.midY() + std::clamp(relativeCenter.y, -1.0, 1.0) * rect.size.height / 2;
    // The radius reaches the farthest corner, so the last stop falls exactly there and the rect
    // holds the full run of colours. For the centre (150, 50) above, that is hypot(150, 50), about
    // 158.
    double r = 0;
    for (const Point& p : {Point(rect.minX(), rect.minY()), Point(rect.maxX(), rect.minY()),
                           Point(rect.minX(), rect.maxY()), Point(rect.maxX(), rect.maxY())})
        r = std::max(r, std::hypot(p.x - cx, p.y - cy));
    QRadialGradient g(QPointF(cx, cy), r);
    setStops(g);
    QPainterPath area;
    area.addRect(QRectF(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height));
    ctx->fillAreaWithBrush(area, QBrush(g));
}

void Gradient::drawAxialShading(const Point& start, const Point& end, const std::function<Color(double)>& colorAt,
                                bool extendStart, bool extendEnd)
{
    GraphicsContext* ctx = GraphicsContext::currentContextOrLog("Gradient::drawAxialShading");
    // Calling an empty std::function would throw, so it is checked along with the context.
    if (!ctx || !colorAt)
        return;
    QLinearGradient g(QPointF(start.x, start.y), QPointF(end.x, end.y));
    QGradientStops stops;
    constexpr int samples = 256;
    // The bound is inclusive so that both t = 0 and t = 1 are sampled: 257 calls of colorAt per
    // drawing, with Qt interpolating between neighbouring samples.
    for (int i = 0; i <= samples; ++i) {
        const double t = double(i) / samples;
        stops.append({t, colorAt(t).qcolor()});
    }
    g.setStops(stops);
    g.setSpread(QGradient::PadSpread);
    const QPainterPath all = everywhere(*ctx);
    ctx->fillAreaWithBrush((extendStart && extendEnd) ? all : band(all, start, end, extendStart, extendEnd), QBrush(g));
}

}  // namespace fw
