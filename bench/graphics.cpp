// Stroking and filling 100,000 path segments into a 2000 x 2000 image, through the platform layer and,
// as the baseline of the same run, through the painter directly.

#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "Platform/Graphics/Shadow.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <benchmark/benchmark.h>
#include <cmath>
#include <random>

namespace {

// Compares drawing through the platform layer with the same shapes drawn by QPainter. Both sides
// take their geometry from one cached random walk or from the same circle, and build their paths
// before timing starts, so the loops measure drawing and its set-up. The layer draws into one
// shared image between lockFocus and unlockFocus, while each painter case has its own QImage. No
// ratios are computed here: a case is read against the one whose name ends in "_baseline".
constexpr int kSegments = 100000;
constexpr int kSide = 2000;

std::vector<fw::Point> walk()
{
    // The fixed seed repeats the same walk on each run of a given build.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> step(-40, 40);
    std::vector<fw::Point> pts;
    double x = kSide / 2.0, y = kSide / 2.0;
    // One point more than there are segments: 100,001 points join into 100,000 lines.
    for (int i = 0; i <= kSegments; ++i) {
        // Keeps the walk on the image: from x = 1990 a step of 40 stops at 2000.
        x = std::clamp(x + step(rng), 0.0, double(kSide));
        y = std::clamp(y + step(rng), 0.0, double(kSide));
        pts.emplace_back(x, y);
    }
    return pts;
}

const std::vector<fw::Point>& points()
{
    // Built on the first call and then shared, so every case sees identical points; callers fetch
    // it before their timed loops.
    static const std::vector<fw::Point> p = walk();
    return p;
}

fw::Ref<fw::BezierPath> polyline(bool curves);

enum class Shape { Walk, WalkCurves, Quads, Circle };

// Walk: a random polyline (self-crossing; stroked). Quads: 25,000 small rectangles in one path.
// Circle: one simple polygon of 100,000 edges.
std::vector<fw::Point> outline(Shape shape)
{
    if (shape == Shape::Circle) {
        std::vector<fw::Point> pts;
        // Stops short of the full turn, so the first point isn't repeated at the end. Each edge is
        // about 0.057 units long (2 * pi * 900 / 100,000).
        for (int i = 0; i < kSegments; ++i) {
            const double t = 2 * M_PI * i / kSegments;
            pts.emplace_back(kSide / 2.0 + 900 * std::cos(t), kSide / 2.0 + 900 * std::sin(t));
        }
        return pts;
    }
    return points();
}

fw::Ref<fw::BezierPath> makePath(Shape shape)
{
    if (shape == Shape::Quads) {
        auto path = fw::BezierPath::bezierPath();
        const auto& p = points();
        // Four edges each, so 25,000 rectangles again make 100,000 segments and the items count
        // holds for this shape too. Those at the right or top border reach past the image, up to
        // 2006 across.
        for (int i = 0; i < kSegments / 4; ++i)
            path->appendBezierPathWithRect(fw::Rect(p[size_t(i)].x, p[size_t(i)].y, 6, 4));
        return path;
    }
    if (shape == Shape::Circle)
        return fw::BezierPath::bezierPathWithPolygon(outline(shape));
    return polyline(shape == Shape::WalkCurves);
}

QPainterPath qtPath(Shape shape)
{
    QPainterPath path;
    // Qt's default is the odd-even rule, which would leave holes where rectangles overlap.
    path.setFillRule(Qt::WindingFill);
    if (shape == Shape::Quads) {
        const auto& p = points();
        for (int i = 0; i < kSegments / 4; ++i)
            path.addRect(QRectF(p[size_t(i)].x, p[size_t(i)].y, 6, 4));
        return path;
    }
    // Quads have returned above, so this is the walk or the circle; neither is empty, which the
    // access to the first point relies on.
    const auto pts = outline(shape);
    path.moveTo(pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) {
        if (shape == Shape::WalkCurves)
            path.cubicTo(pts[i - 1].x + 10, pts[i - 1].y, pts[i].x, pts[i].y - 10, pts[i].x, pts[i].y);
        else
            path.lineTo(pts[i].x, pts[i].y);
    }
    // Adds the last edge back to the first point: 99,999 lines plus this one make 100,000.
    if (shape == Shape::Circle)
        path.closeSubpath();
    return path;
}

fw::Ref<fw::BezierPath> polyline(bool curves)
{
    auto path = fw::BezierPath::bezierPath();
    const auto& p = points();
    path->moveToPoint(p[0]);
    for (size_t i = 1; i < p.size(); ++i) {
        // The same curve as in qtPath, but here the end point comes first and the control points
        // follow. From (1000, 1000) to (1020, 990) the controls are (1010, 1000) and (1020, 980).
        // The two versions must change together.
        if (curves)
            path->curveToPoint(p[i], {p[i - 1].x + 10, p[i - 1].y}, {p[i].x, p[i].y - 10});
        else
            path->lineToPoint(p[i]);
    }
    return path;
}

fw::Ref<fw::Image> target()
{
    // Kept across cases and not cleared between them, so drawing lands on top of what earlier
    // iterations left.
    static fw::Ref<fw::Image> img = fw::Image::imageWithSize(fw::Size(kSide, kSide));
    return img;
}

void drawFw(benchmark::State& state, bool fill, Shape shape)
{
    auto path = makePath(shape);
    auto img = target();
    for (auto _ : state) {
        // Focus is taken and released in every iteration, matching the painter that drawQt
        // constructs and destroys each time. The colour is set after taking focus because it
        // applies to the current drawing context.
        img->lockFocus();
        fw::Color::blueColor().set();
        if (fill)
            path->fill();
        else
            path->stroke();
        img->unlockFocus();
    }
    // Reported as segments per second, whatever the shape.
    state.SetItemsProcessed(state.iterations() * kSegments);
}

void drawQt(benchmark::State& state, bool fill, Shape shape)
{
    const QPainterPath path = qtPath(shape);
    QImage img(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&img);
        painter.setRenderHint(QPainter::Antialiasing);
        // Flips the y axis, since QPainter's origin is at the top left: y = 0 maps to 2000, the
        // bottom edge, and y = 2000 to 0.
        painter.setTransform(QTransform(1, 0, 0, -1, 0, kSide));
        if (fill)
            painter.fillPath(path, Qt::blue);
        else
            painter.strokePath(path, QPen(Qt::blue, 1));
    }
    state.SetItemsProcessed(state.iterations() * kSegments);
}

// Many one-segment paths: the per-drawing cost of the layer.
void strokeManyFw(benchmark::State& state)
{
    auto img = target();
    const auto& p = points();
    for (auto _ : state) {
        img->lockFocus();
        fw::Color::blueColor().set();
        // Starts at 1 because each line needs the point before it; the colour set once above
        // serves all 100,000 lines.
        for (size_t i = 1; i < p.size(); ++i)
            fw::BezierPath::strokeLineFromPoint(p[i - 1], p[i]);
        img->unlockFocus();
    }
    state.SetItemsProcessed(state.iterations() * kSegments);
}

void strokeManyQt(benchmark::State& state)
{
    QImage img(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    const auto& p = points();
    for (auto _ : state) {
        QPainter painter(&img);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(QTransform(1, 0, 0, -1, 0, kSide));
        painter.setPen(QPen(Qt::blue, 1));
        for (size_t i = 1; i < p.size(); ++i) {
            // A new path for each segment, so that the baseline also pays for building 100,000
            // paths and not just for drawing lines.
            QPainterPath seg;
            seg.moveTo(p[i - 1].x, p[i - 1].y);
            seg.lineTo(p[i].x, p[i].y);
            painter.drawPath(seg);
        }
    }
    state.SetItemsProcessed(state.iterations() * kSegments);
}

// 1,000 small rects, plain and under a blurred shadow (no painter baseline: the painter has no shadows).
void shadowedRects(benchmark::State& state, bool shadow)
{
    auto img = target();
    const auto& p = points();
    // Made once outside the loop; only applying it and drawing under it are timed.
    auto sh = fw::Shadow::shadowWithOffset(fw::Size(2, -2), 1, fw::Color::blackColor().colorWithAlphaComponent(0.4));
    for (auto _ : state) {
        img->lockFocus();
        // Set inside the focus, before the fills it is to affect.
        if (shadow)
            sh->set();
        fw::Color::whiteColor().setFill();
        for (int i = 0; i < 1000; ++i)
            fw::BezierPath::fillRect(fw::Rect(p[size_t(i)].x, p[size_t(i)].y, 30, 20));
        img->unlockFocus();
    }
    // Items are rectangles here, not segments, so this rate can't be compared with the other
    // cases.
    state.SetItemsProcessed(state.iterations() * 1000);
}

}  // namespace

// The arguments after the case name go to the function: for drawQt and drawFw these are fill or
// stroke, then the shape. A pair must pass the same ones to be comparable.
BENCHMARK_CAPTURE(shadowedRects, fill_1000_rects_baseline, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(shadowedRects, fill_1000_rects_with_shadow, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawQt, stroke_polyline_baseline, false, Shape::Walk)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawFw, stroke_polyline, false, Shape::Walk)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawQt, stroke_curves_baseline, false, Shape::WalkCurves)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawFw, stroke_curves, false, Shape::WalkCurves)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawQt, fill_25k_rects_baseline, true, Shape::Quads)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawFw, fill_25k_rects, true, Shape::Quads)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawQt, stroke_25k_rects_baseline, false, Shape::Quads)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawFw, stroke_25k_rects, false, Shape::Quads)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawQt, fill_100k_gon_baseline, true, Shape::Circle)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawFw, fill_100k_gon, true, Shape::Circle)->Unit(benchmark::kMillisecond);
BENCHMARK(strokeManyQt)->Name("stroke_100k_single_segment_paths_baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(strokeManyFw)->Name("stroke_100k_single_segment_paths")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Has to come before the application object, which reads it when constructed; a platform that
    // is already set wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
