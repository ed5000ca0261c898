#include "Classes/FloorPlan/SnapGrid.h"

#include "Classes/Base/GeometryFunctions.h"
#include "Classes/Base/LineGeometry.h"
#include "Classes/Model/GraphicsUtilities.h"

#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Color.h"

#include <algorithm>
#include <cmath>

namespace {
// 89.01 as the single-precision value the comparisons use.
const double kSGRightAngle = double(89.01f);
const float kSGRadius = 20.0f;

fw::Point sgMidpoint(const MLine& l) { return fw::Point((l.start.x + l.end.x) / 2, (l.start.y + l.end.y) / 2); }

fw::Point sgPolar(fw::Point from, double length, double degrees)
{
    const double r = degrees * M_PI / 180.0;
    return fw::Point(from.x + length * std::cos(r), from.y + length * std::sin(r));
}

fw::Rect sgLineBounds(const MLine& l, double margin)
{
    const double x0 = std::min(l.start.x, l.end.x), y0 = std::min(l.start.y, l.end.y);
    const double x1 = std::max(l.start.x, l.end.x), y1 = std::max(l.start.y, l.end.y);
    return fw::Rect(x0 - margin, y0 - margin, x1 - x0 + 2 * margin, y1 - y0 + 2 * margin);
}

bool sgRectsOverlap(const fw::Rect& a, const fw::Rect& b)
{
    return a.origin.x < b.origin.x + b.size.width && b.origin.x < a.origin.x + a.size.width &&
           a.origin.y < b.origin.y + b.size.height && b.origin.y < a.origin.y + a.size.height;
}
}  // namespace

double SGNormalizeAngle(double a)
{
    a = std::fmod(a, 360.0);
    if (a < 0)
        a += 360.0;
    return a >= 360.0 ? 0.0 : a;
}

double SGAngleDistance(double a, double b) { return std::min(SGNormalizeAngle(a - b), SGNormalizeAngle(b - a)); }

// ---------------------------------------------------------------------------

fw::Point SnapTransform::apply(fw::Point p) const
{
    const fw::Point q(origin.x + p.x, origin.y + p.y);
    if (rotation == 0.0f)
        return q;
    const fw::Point pivot(origin.x + size.width * 0.5, origin.y + size.height * 0.5);
    return GraphicsUtilities::rotatePoint(q, pivot, rotation);
}

MLine SnapTransform::apply(const MLine& l) const { return MLine(apply(l.start), apply(l.end)); }

SnapGrid::SnapGrid(int pointCount_, int lineCount_)
{
    if (pointCount_ > 0) {
        points = std::make_unique<SGPoint[]>(size_t(pointCount_));
        pointCount = pointCount_;
    }
    if (lineCount_ > 0) {
        lines = std::make_unique<SGLine[]>(size_t(lineCount_));
        lineCount = lineCount_;
    }
}

SnapGrid::~SnapGrid() = default;

fw::Rect SnapGrid::PointBounds() const
{
    if (!points || pointCount <= 0)
        return fw::Rect();
    double x0 = points[0].position.x, y0 = points[0].position.y, x1 = x0, y1 = y0;
    for (int i = 1; i < pointCount; ++i) {
        const fw::Point p = points[i].position;
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return fw::Rect(x0, y0, x1 - x0, y1 - y0);
}

void SnapGrid::UpdateCenter()
{
    const fw::Rect b = PointBounds();
    center = fw::Point(std::round(float(b.origin.x + b.size.width / 2)), std::round(float(b.origin.y + b.size.height / 2)));
}

// ---------------------------------------------------------------------------

SGLineSelector_AcceptEverything& SGLineSelector_AcceptEverything::shared()
{
    static SGLineSelector_AcceptEverything instance;
    return instance;
}

SGLineSelector_Orientation::SGLineSelector_Orientation(const SnapGrid& grid, const SnapTransform& transform)
    : reference(transform.apply(grid.center))
{
}

bool SGLineSelector_Orientation::Accept(const MLine& line, float normalAngle) const
{
    const float d = float(AngleFromPointToPoint(reference, sgMidpoint(line)));
    return SGAngleDistance(normalAngle, d) >= kSGRightAngle;
}

// ---------------------------------------------------------------------------

namespace {
// The moving features placed by the transform, worked out once per query rather than once per
// fixed line; grids larger than the buffer are placed pair by pair.
constexpr int kSGPlacedMax = 16;

struct SGPlacedLine {
    MLine line;
    float normal;  // the moving normal turned by the transform
    float direction, reverse;
};

SGPlacedLine sgPlace(const SGLine& m, const SnapTransform& t)
{
    SGPlacedLine p;
    p.normal = float(SGNormalizeAngle(m.normalAngle + t.rotation));
    p.line = t.apply(m.line);
    p.direction = float(AngleFromPointToPoint(p.line.start, p.line.end));
    p.reverse = float(SGNormalizeAngle(p.direction + 180.0f));
    return p;
}
}  // namespace

bool SnapPointsToLineEnds(const SnapGrid& fixed, const SnapGrid& moving, const SnapTransform& transform,
                          const ISGLineSelector& selector, SnapResult* out)
{
    if (!fixed.lines || fixed.lineCount <= 0)
        return false;
    fw::Point placed[kSGPlacedMax];
    const bool buffered = moving.pointCount <= kSGPlacedMax;
    for (int j = 0; buffered && j < moving.pointCount; ++j)
        placed[j] = transform.apply(moving.points[j].position);
    for (int i = 0; i < fixed.lineCount; ++i) {
        const SGLine& f = fixed.lines[i];
        for (int j = 0; j < moving.pointCount; ++j) {
            const fw::Point q = buffered ? placed[j] : transform.apply(moving.points[j].position);
            auto within = [&q](fw::Point e) {
                const double dx = e.x - q.x, dy = e.y - q.y;
                return float(dx * dx + dy * dy) <= kSGRadius * kSGRadius;
            };
            fw::Point candidate;
            if (within(f.line.start))
                candidate = f.line.start;
            else if (within(f.line.end))
                candidate = f.line.end;
            else
                continue;
            if (!selector.Accept(f.line, f.normalAngle))
                continue;
            *out = SnapResult{candidate, f.normalAngle, moving.points[j].tag};
            return true;
        }
    }
    return false;
}

bool SnapLinesToLines(const SnapGrid& fixed, const SnapGrid& moving, const SnapTransform& transform,
                      const ISGLineSelector& selector, SnapResult* out)
{
    if (!fixed.lines || fixed.lineCount <= 0)
        return false;
    SGPlacedLine placed[kSGPlacedMax];
    const bool buffered = moving.lineCount <= kSGPlacedMax;
    for (int j = 0; buffered && j < moving.lineCount; ++j)
        placed[j] = sgPlace(moving.lines[j], transform);
    for (int i = 0; i < fixed.lineCount; ++i) {
        const SGLine& f = fixed.lines[i];
        const float a = f.normalAngle;
        float fd = -1;  // the fixed line's direction, once a pair needs it
        for (int j = 0; j < moving.lineCount; ++j) {
            const SGPlacedLine m = buffered ? placed[j] : sgPlace(moving.lines[j], transform);
            if (SGAngleDistance(m.normal, a) < kSGRightAngle)
                continue;
            fw::Point offset;
            if (!LineDockingOffset(f.line, m.line, &offset))
                continue;
            if (!selector.Accept(f.line, f.normalAngle))
                continue;
            if (fd < 0)
                fd = float(AngleFromPointToPoint(f.line.start, f.line.end));
            if (std::min(SGAngleDistance(m.direction, fd), SGAngleDistance(m.reverse, fd)) >= 45.0)
                continue;
            const fw::Point mid = sgMidpoint(m.line);
            *out = SnapResult{fw::Point(mid.x + offset.x, mid.y + offset.y), a, moving.lines[j].tag};
            return true;
        }
    }
    return false;
}

bool LineDockingOffset(const MLine& f, const MLine& l, fw::Point* out)
{
    const fw::Point m = sgMidpoint(l);
    if (LineIsHorizontal(f)) {
        const float lo = float(std::min(f.start.x, f.end.x)), hi = float(std::max(f.start.x, f.end.x));
        if (m.x >= lo && m.x <= hi) {
            *out = fw::Point(0, double(float((f.start.y + f.end.y) / 2)) - m.y);
            if (std::fabs(float(out->y)) <= kSGRadius)
                return true;
        }
    }
    if (LineIsVertical(f)) {
        const float lo = float(std::min(f.start.y, f.end.y)), hi = float(std::max(f.start.y, f.end.y));
        if (m.y >= lo && m.y <= hi) {
            *out = fw::Point(double(float((f.start.x + f.end.x) / 2)) - m.x, 0);
            if (std::fabs(float(out->x)) <= kSGRadius)
                return true;
        }
    }
    if (!sgRectsOverlap(sgLineBounds(f, 50), sgLineBounds(l, 50)))
        return false;
    fw::Point crossing;
    if (!endlessesDoIntersect(f, l, &crossing)) {
        // A side parallel to a slanted face docks flush when its midpoint lies along the face.
        if (LineIsHorizontal(f) || LineIsVertical(f))
            return false;
        const double fx = f.end.x - f.start.x, fy = f.end.y - f.start.y, len2 = fx * fx + fy * fy;
        if (len2 <= 0)
            return false;
        const double t = ((m.x - f.start.x) * fx + (m.y - f.start.y) * fy) / len2;
        if (t < 0 || t > 1)
            return false;
    }
    *out = vectorFromPointToLine(m, f);
    return out->x * out->x + out->y * out->y <= double(kSGRadius * kSGRadius);
}

// ---------------------------------------------------------------------------

SGRenderStyle_Default& SGRenderStyle_Default::shared()
{
    static SGRenderStyle_Default instance;
    return instance;
}

SGRenderStyle_Debug& SGRenderStyle_Debug::shared()
{
    static SGRenderStyle_Debug instance;
    return instance;
}

void SGRenderStyle_Default::DrawLine(const MLine& line, float normalAngle, float zoom)
{
    fw::BezierPath::strokeLineFromPoint(line.start, line.end);
    const fw::Point mid = sgMidpoint(line);
    fw::BezierPath::strokeLineFromPoint(mid, sgPolar(mid, 6.0 / zoom, normalAngle));
}

void SGRenderStyle_Default::DrawPoint(fw::Point point, float angle, float zoom)
{
    auto circle = fw::BezierPath::bezierPathWithOvalInRect(fw::Rect(point.x - 20, point.y - 20, 40, 40));
    circle->setLineWidth(pointStrokeWidth(zoom));
    circle->stroke();
    fw::BezierPath::strokeLineFromPoint(point, sgPolar(point, 20, angle));
}

void SGRenderStyle_Default::BeginLines(float) { fw::Color::calibratedRGB(0.2, 0.4, 0.9, 0.9).set(); }
void SGRenderStyle_Default::BeginPoints(float) { fw::Color::calibratedRGB(0.2, 0.4, 0.9, 0.9).set(); }
void SGRenderStyle_Debug::BeginLines(float) { fw::Color::orangeColor().set(); }

void SGRenderStyle_Debug::BeginPoints(float zoom)
{
    fw::Color::calibratedRGB(1, 0, 0).set();
    fw::BezierPath::setDefaultLineWidth(2.0 / zoom);
}

void DrawSnapGrid(const SnapGrid& grid, const SnapTransform& transform, const ISGLineSelector& selector,
                  ISGRenderStyle& style, float zoom)
{
    fw::BezierPath::setDefaultLineWidth(1.0 / zoom);
    if (grid.lines) {
        style.BeginLines(zoom);
        for (int i = 0; i < grid.lineCount; ++i) {
            const MLine l = transform.apply(grid.lines[i].line);
            if (selector.Accept(l, grid.lines[i].normalAngle))
                style.DrawLine(l, grid.lines[i].normalAngle, zoom);
        }
    }
    if (grid.points) {
        style.BeginPoints(zoom);
        for (int i = 0; i < grid.pointCount; ++i)
            style.DrawPoint(transform.apply(grid.points[i].position), 0, zoom);
    }
    fw::BezierPath::setDefaultLineWidth(1.0);
}

void DrawSnapGrid(const SnapGrid& grid, const ISGLineSelector& selector, ISGRenderStyle& style, float zoom)
{
    DrawSnapGrid(grid, SnapTransform{fw::Point(0, 0), fw::Size(1, 1), 0}, selector, style, zoom);
}
