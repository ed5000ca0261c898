#include "Platform/Core/Log.h"
#include "Platform/Graphics/AffineTransform.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Graphics/StringDrawing.h"

#include <QtGui/QPainterPath>
#include <gtest/gtest.h>
#include <cmath>

using namespace fw;

namespace {

Point endOf(const BezierPath& p, int i)
{
    Point pts[3];
    const BezierPathElement e = p.elementAtIndex(i, pts);
    return e == BezierPathElement::CurveTo ? pts[2] : pts[0];
}

void expectNear(const Point& a, const Point& b, double tol = 1e-9)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

// The point of the arc through the middle of its sweep, from the curve's own formula at t = 0.5.
Point curveMid(const BezierPath& p, int i)
{
    Point pts[3];
    p.elementAtIndex(i, pts);
    const Point p0 = endOf(p, i - 1);
    return {(p0.x + 3 * pts[0].x + 3 * pts[1].x + pts[2].x) / 8, (p0.y + 3 * pts[0].y + 3 * pts[1].y + pts[2].y) / 8};
}

}  // namespace

TEST(BezierPathTest, ArcsRunBothWaysAndStartWithMoveOrLine)
{
    // Counter-clockwise from 0 to 90: one quarter through the upper right.
    auto ccw = BezierPath::bezierPath();
    ccw->appendBezierPathWithArcWithCenter({0, 0}, 10, 0, 90, false);
    ASSERT_EQ(ccw->elementCount(), 2);
    EXPECT_EQ(ccw->elementAtIndex(0), BezierPathElement::MoveTo);
    expectNear(endOf(*ccw, 0), {10, 0});
    expectNear(endOf(*ccw, 1), {0, 10});
    const Point m = curveMid(*ccw, 1);
    EXPECT_NEAR(std::hypot(m.x, m.y), 10, 0.01);
    EXPECT_GT(m.x, 0);
    EXPECT_GT(m.y, 0);

    // Clockwise from 0 to 90 goes the long way round: three quarters, through the lower half.
    auto cw = BezierPath::bezierPath();
    cw->moveToPoint({50, 50});
    cw->appendBezierPathWithArcWithCenter({0, 0}, 10, 0, 90, true);
    ASSERT_EQ(cw->elementCount(), 5);
    EXPECT_EQ(cw->elementAtIndex(1), BezierPathElement::LineTo);  // a line from the current point
    expectNear(endOf(*cw, 1), {10, 0});
    expectNear(endOf(*cw, 2), {0, -10});
    expectNear(endOf(*cw, 3), {-10, 0});
    expectNear(endOf(*cw, 4), {0, 10});

    // Counter-clockwise from 90 to 0 is also three quarters (angles grow past 360).
    auto wrap = BezierPath::bezierPath();
    wrap->appendBezierPathWithArcWithCenter({0, 0}, 10, 90, 0, false);
    EXPECT_EQ(wrap->elementCount(), 4);
    expectNear(endOf(*wrap, 1), {-10, 0});

    // A full turn, and no sweep at all.
    auto full = BezierPath::bezierPath();
    full->appendBezierPathWithArcWithCenter({0, 0}, 5, 0, 360);
    EXPECT_EQ(full->elementCount(), 5);
    expectNear(endOf(*full, 4), {5, 0});
    auto none = BezierPath::bezierPath();
    none->appendBezierPathWithArcWithCenter({1, 1}, 5, 30, 30);
    EXPECT_EQ(none->elementCount(), 1);
}

TEST(BezierPathTest, NegativeRadiusPutsTheArcOnTheOppositeSide)
{
    auto p = BezierPath::bezierPath();
    p->appendBezierPathWithArcWithCenter({0, 0}, -10, 0, 90, false);
    ASSERT_EQ(p->elementCount(), 2);
    expectNear(endOf(*p, 0), {-10, 0});
    expectNear(endOf(*p, 1), {0, -10});
    const Point m = curveMid(*p, 1);
    EXPECT_NEAR(std::hypot(m.x, m.y), 10, 0.01);
    EXPECT_LT(m.x, 0);
    EXPECT_LT(m.y, 0);
}

TEST(BezierPathTest, ContainmentFollowsTheWindingRule)
{
    // Two nested squares drawn the same way round: the inner one is a hole only under even-odd.
    auto p = BezierPath::bezierPath();
    p->appendBezierPathWithRect(Rect(0, 0, 30, 30));
    p->appendBezierPathWithRect(Rect(10, 10, 10, 10));
    EXPECT_EQ(p->windingRule(), WindingRule::NonZero);
    EXPECT_TRUE(p->containsPoint({15, 15}));
    EXPECT_TRUE(p->containsPoint({5, 5}));
    p->setWindingRule(WindingRule::EvenOdd);
    EXPECT_FALSE(p->containsPoint({15, 15}));
    EXPECT_TRUE(p->containsPoint({5, 5}));
    EXPECT_FALSE(p->containsPoint({35, 5}));

    // A reversed inner square is a hole under both rules.
    auto q = BezierPath::bezierPath();
    q->appendBezierPathWithRect(Rect(0, 0, 30, 30));
    q->appendBezierPath(*BezierPath::bezierPathWithRect(Rect(10, 10, 10, 10))->bezierPathByReversingPath());
    EXPECT_FALSE(q->containsPoint({15, 15}));

    // NaN points and empty paths contain nothing; an open polygon counts as closed.
    EXPECT_FALSE(p->containsPoint({NAN, 5}));
    EXPECT_FALSE(BezierPath::bezierPath()->containsPoint({0, 0}));
    auto open = BezierPath::bezierPath();
    open->moveToPoint({0, 0});
    open->lineToPoint({10, 0});
    open->lineToPoint({0, 10});
    EXPECT_TRUE(open->containsPoint({2, 2}));
    // A path with a NaN point neither crashes nor claims the plane.
    auto bad = BezierPath::bezierPathWithPolygon({{0, 0}, {NAN, 0}, {0, 10}});
    EXPECT_FALSE(bad->containsPoint({50, 50}));
}

// Containment answers what Qt's own test of the built path answers, at points inside, outside,
// on the edges and corners of the control points' bounds: polygons, curves, a path begun at a NaN
// point (Qt passes it over and starts at the origin), one with a NaN corner, under both rules.
TEST(BezierPathTest, ContainmentIsQtsForPointsAroundTheBounds)
{
    std::vector<Ref<BezierPath>> paths;
    paths.push_back(BezierPath::bezierPathWithPolygon({{10, 10}, {60, 20}, {40, 70}}));
    paths.push_back(BezierPath::bezierPathWithRect(Rect(-20, 5, 40, 30)));
    auto curve = BezierPath::bezierPath();
    curve->moveToPoint({0, 0});
    curve->curveToPoint({50, 0}, {10, 60}, {40, -40});
    curve->closePath();
    paths.push_back(curve);
    auto unbegun = BezierPath::bezierPath();
    unbegun->moveToPoint({NAN, NAN});
    unbegun->lineToPoint({30, 10});
    unbegun->lineToPoint({30, 30});
    unbegun->closePath();
    paths.push_back(unbegun);
    paths.push_back(BezierPath::bezierPathWithPolygon({{0, 0}, {NAN, 0}, {20, 10}, {0, 20}}));
    for (const Ref<BezierPath>& path : paths)
        for (WindingRule rule : {WindingRule::NonZero, WindingRule::EvenOdd}) {
            path->setWindingRule(rule);
            const Rect r = path->controlPointBounds();
            std::vector<Point> probes;
            for (double fx : {-0.25, 0.0, 0.1, 0.5, 0.9, 1.0, 1.25})
                for (double fy : {-0.25, 0.0, 0.1, 0.5, 0.9, 1.0, 1.25})
                    probes.push_back({r.minX() + fx * r.size.width, r.minY() + fy * r.size.height});
            probes.push_back({5, 3});  // inside the unbegun path's triangle from the origin
            probes.push_back({-1e-9, r.minY()});
            for (const Point& q : probes)
                EXPECT_EQ(path->containsPoint(q), path->toQPainterPath().contains(QPointF(q.x, q.y)))
                    << path->description().toStdString() << " at " << q.x << ", " << q.y;
        }
}

TEST(BezierPathTest, BoundsAndControlPointBounds)
{
    auto p = BezierPath::bezierPath();
    p->moveToPoint({0, 0});
    p->curveToPoint({10, 0}, {0, 10}, {10, 10});  // bulges up to y = 7.5
    const Rect b = p->bounds(), c = p->controlPointBounds();
    EXPECT_NEAR(b.size.height, 7.5, 1e-9);
    EXPECT_NEAR(b.size.width, 10, 1e-9);
    EXPECT_EQ(c, Rect(0, 0, 10, 10));
    EXPECT_EQ(BezierPath::bezierPath()->bounds(), Rect());
    auto oval = BezierPath::bezierPathWithOvalInRect(Rect(-5, 2, 10, 4));
    const Rect ob = oval->bounds();
    EXPECT_NEAR(ob.origin.x, -5, 1e-9);
    EXPECT_NEAR(ob.origin.y, 2, 1e-9);
    EXPECT_NEAR(ob.size.width, 10, 1e-9);
    EXPECT_NEAR(ob.size.height, 4, 1e-9);
}

TEST(BezierPathTest, ElementIterationAndAssociatedPoints)
{
    auto p = BezierPath::bezierPath();
    p->moveToPoint({1, 1});
    p->lineToPoint({2, 1});
    p->curveToPoint({3, 3}, {2, 2}, {3, 2});
    p->closePath();
    p->closePath();  // a second close adds nothing
    ASSERT_EQ(p->elementCount(), 4);
    Point pts[3];
    EXPECT_EQ(p->elementAtIndex(2, pts), BezierPathElement::CurveTo);
    EXPECT_EQ(pts[0], Point(2, 2));
    EXPECT_EQ(pts[1], Point(3, 2));
    EXPECT_EQ(pts[2], Point(3, 3));
    EXPECT_EQ(p->elementAtIndex(3), BezierPathElement::ClosePath);
    const Point moved[3] = {{0, 0}, {0, 0}, {9, 9}};
    p->setAssociatedPoints(moved, 2);
    EXPECT_EQ(p->currentPoint(), Point(1, 1));  // after a close: the subpath start
    p->elementAtIndex(2, pts);
    EXPECT_EQ(pts[2], Point(9, 9));
    {
        LogCapture logs;
        EXPECT_EQ(p->elementAtIndex(17, pts), BezierPathElement::ClosePath);
        EXPECT_TRUE(logs.contains(QStringLiteral("out of bounds")));
    }
    // A line after a close starts a new subpath at the old start.
    p->lineToPoint({5, 5});
    EXPECT_EQ(p->elementAtIndex(4), BezierPathElement::MoveTo);
    EXPECT_EQ(endOf(*p, 4), Point(1, 1));
    // Consecutive moves are kept.
    auto m = BezierPath::bezierPath();
    m->moveToPoint({0, 0});
    m->moveToPoint({1, 1});
    EXPECT_EQ(m->elementCount(), 2);
}

TEST(BezierPathTest, ReversingKeepsShapeAndClosure)
{
    auto open = BezierPath::bezierPath();
    open->moveToPoint({0, 0});
    open->lineToPoint({10, 0});
    open->curveToPoint({20, 10}, {15, 0}, {20, 5});
    auto r = open->bezierPathByReversingPath();
    ASSERT_EQ(r->elementCount(), 3);
    EXPECT_EQ(endOf(*r, 0), Point(20, 10));
    Point pts[3];
    EXPECT_EQ(r->elementAtIndex(1, pts), BezierPathElement::CurveTo);
    EXPECT_EQ(pts[0], Point(20, 5));  // control points swap
    EXPECT_EQ(pts[1], Point(15, 0));
    EXPECT_EQ(pts[2], Point(10, 0));
    EXPECT_EQ(endOf(*r, 2), Point(0, 0));

    auto tri = BezierPath::bezierPathWithPolygon({{0, 0}, {10, 0}, {0, 10}});
    auto rt = tri->bezierPathByReversingPath();
    ASSERT_EQ(rt->elementCount(), 4);
    EXPECT_EQ(endOf(*rt, 0), Point(0, 0));
    EXPECT_EQ(endOf(*rt, 1), Point(0, 10));
    EXPECT_EQ(endOf(*rt, 2), Point(10, 0));
    EXPECT_EQ(rt->elementAtIndex(3), BezierPathElement::ClosePath);
    // Twice reversed is the original.
    auto twice = rt->bezierPathByReversingPath();
    for (int i = 0; i < tri->elementCount(); ++i)
        EXPECT_EQ(endOf(*twice, i), endOf(*tri, i));
}

TEST(BezierPathTest, FlatteningAndTransforming)
{
    auto circle = BezierPath::bezierPathWithOvalInRect(Rect(-50, -50, 100, 100));
    circle->setFlatness(0.1);
    auto flat = circle->bezierPathByFlatteningPath();
    EXPECT_GT(flat->elementCount(), 16);
    for (int i = 0; i < flat->elementCount(); ++i) {
        Point pts[3];
        const BezierPathElement e = flat->elementAtIndex(i, pts);
        ASSERT_NE(e, BezierPathElement::CurveTo);
        if (e != BezierPathElement::ClosePath) {
            EXPECT_NEAR(std::hypot(pts[0].x, pts[0].y), 50, 0.1);
        }
    }
    AffineTransform t;
    t.translateXBy(100, 0);
    t.rotateByDegrees(90);
    auto moved = t.transformBezierPath(*BezierPath::bezierPathWithRect(Rect(0, 0, 10, 5)));
    const Rect b = moved->bounds();
    EXPECT_NEAR(b.origin.x, 95, 1e-9);
    EXPECT_NEAR(b.size.width, 5, 1e-9);
    EXPECT_NEAR(b.size.height, 10, 1e-9);
}

TEST(BezierPathTest, DefaultLineWidthIsTakenByNewPaths)
{
    const double old = BezierPath::defaultLineWidth();
    BezierPath::setDefaultLineWidth(3.5);
    EXPECT_EQ(BezierPath::bezierPath()->lineWidth(), 3.5);
    BezierPath::setDefaultLineWidth(old);
    EXPECT_EQ(BezierPath::bezierPath()->lineWidth(), old);
}

TEST(BezierPathTest, GlyphOutlinesStandOnTheBaseline)
{
    auto font = Font::systemFontOfSize(20);
    auto p = StringDrawing::bezierPathForString(QStringLiteral("Hl"), *font);
    ASSERT_GT(p->elementCount(), 4);
    EXPECT_EQ(p->elementAtIndex(0), BezierPathElement::MoveTo);
    const Rect b = p->bounds();
    EXPECT_NEAR(b.minY(), 0, 1.0);               // no descenders in "Hl"
    EXPECT_GT(b.maxY(), 10);                     // glyphs rise above the baseline (y up)
    EXPECT_LT(b.maxY(), font->ascender() + 1);
    auto wide = StringDrawing::bezierPathForString(QStringLiteral("HlHl"), *font);
    EXPECT_GT(wide->bounds().size.width, 1.8 * b.size.width);
}
