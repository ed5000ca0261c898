/*
 * Checks the helpers that measure, trim, extend and build Bezier paths. The tests make small paths
 * whose lengths and corners can be worked out by hand, run one helper, and compare the resulting
 * elements or the length. Trimming to a length keeps the front of a path and trimming from a
 * length keeps the rest, so the two are checked against each other at the cut. Straight lines are
 * compared exactly or nearly so, while curve lengths are approximated within a given bound and get
 * a wider tolerance.
 */
#include "Classes/Base/BezierPathExt.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using fw::BezierPathElement;
using fw::Point;

// The first point becomes the move and each later one a line, so n points give n elements, plus
// one when the path is closed. An empty list leaves the path without a move.
fw::Ref<fw::BezierPath> polyline(std::initializer_list<Point> points, bool close = false)
{
    auto p = fw::BezierPath::bezierPath();
    bool first = true;
    for (const Point& pt : points) {
        if (first)
            p->moveToPoint(pt);
        else
            p->lineToPoint(pt);
        first = false;
    }
    if (close)
        p->closePath();
    return p;
}

// The fourth edge, from (0, 1) back to (0, 0), exists only as the closing element. The path thus
// has five elements and a length of 4.
fw::Ref<fw::BezierPath> unitSquare() { return polyline({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true); }

// A curve element stores its two control points first and its end last, hence points[2]. The path
// must not be empty, since the index would then be -1.
Point lastPoint(const fw::BezierPath& p)
{
    const auto& el = p.element(p.elementCount() - 1);
    return el.type == BezierPathElement::CurveTo ? el.points[2] : el.points[0];
}

void expectNear(const Point& a, const Point& b, double tolerance = 1e-6)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}

TEST(BezierPathExtTest, Lengths)
{
    EXPECT_DOUBLE_EQ(BezierPathExt::length(*polyline({{0, 0}, {3, 4}})), 5);
    EXPECT_DOUBLE_EQ(BezierPathExt::length(*unitSquare()), 4);
    EXPECT_DOUBLE_EQ(BezierPathExt::length(*fw::BezierPath::bezierPath()), 0);

    auto straight = fw::BezierPath::bezierPath();  // control points in order on the segment
    straight->moveToPoint(Point(0, 0));
    // The end point comes first in this call, followed by the two control points. With both on the
    // segment and in order, at 2 and 5, the curve never doubles back and is exactly 9 long.
    straight->curveToPoint(Point(9, 0), Point(2, 0), Point(5, 0));
    EXPECT_DOUBLE_EQ(BezierPathExt::length(*straight), 9);

    // A quarter circle of radius 100: within the bound of its true length.
    auto arc = fw::BezierPath::bezierPath();
    arc->appendBezierPathWithArcWithCenter(Point(0, 0), 100, 0, 90);
    // A quarter of the circumference 2 * pi * 100 is 50 * pi, about 157.08.
    const double quarter = M_PI * 50;
    EXPECT_NEAR(BezierPathExt::lengthWithMaximumError(*arc, 0.01), quarter, 0.1);
    // A zero bound still ends.
    EXPECT_NEAR(BezierPathExt::lengthWithMaximumError(*arc, 0), quarter, 0.1);
}

TEST(BezierPathExtTest, TrimmingLinesAndClosedPaths)
{
    auto line = polyline({{0, 0}, {10, 0}});
    auto head = BezierPathExt::bezierPathByTrimmingToLength(*line, 4);
    ASSERT_EQ(head->elementCount(), 2);
    EXPECT_EQ(head->element(1).type, BezierPathElement::LineTo);
    EXPECT_EQ(head->element(1).points[0], Point(4, 0));
    auto tail = BezierPathExt::bezierPathByTrimmingFromLength(*line, 4);
    ASSERT_EQ(tail->elementCount(), 3);  // the original move, the cut point, the line to the end
    EXPECT_EQ(tail->element(1).type, BezierPathElement::MoveTo);
    EXPECT_EQ(tail->element(1).points[0], Point(4, 0));
    EXPECT_EQ(tail->element(2).points[0], Point(10, 0));

    auto square = unitSquare();
    // Cutting at exactly the full length must keep the closing element and not replace it with a
    // line to the same point.
    auto whole = BezierPathExt::bezierPathByTrimmingToLength(*square, 4);
    EXPECT_EQ(whole->elements().size(), square->elements().size());
    EXPECT_EQ(whole->element(4).type, BezierPathElement::ClosePath);
    auto mostly = BezierPathExt::bezierPathByTrimmingToLength(*square, 3.5);  // half way along the closing edge
    ASSERT_EQ(mostly->elementCount(), 5);
    // The first three edges use up 3 of the 3.5, and the remaining 0.5 lies on the closing edge. A
    // partly kept closing edge has to become a line, as closing would draw it in full.
    EXPECT_EQ(mostly->element(4).type, BezierPathElement::LineTo);
    expectNear(mostly->element(4).points[0], Point(0, 0.5));
    // The remainder has the original move, a move to the cut at (0, 0.5), and the rest of the
    // closing edge as a line to the start.
    auto rest = BezierPathExt::bezierPathByTrimmingFromLength(*square, 3.5);
    ASSERT_EQ(rest->elementCount(), 3);
    expectNear(rest->element(1).points[0], Point(0, 0.5));
    expectNear(rest->element(2).points[0], Point(0, 0));

    for (double beyond : {4.0, 50.0}) {  // only the move-tos are left
        auto nothing = BezierPathExt::bezierPathByTrimmingFromLength(*square, beyond);
        ASSERT_EQ(nothing->elementCount(), 1) << beyond;
        EXPECT_EQ(nothing->element(0).type, BezierPathElement::MoveTo);
    }
}

TEST(BezierPathExtTest, TrimmingCurvesSplitsThemByLength)
{
    auto s = fw::BezierPath::bezierPath();
    s->moveToPoint(Point(0, 0));
    // This S-shaped curve is symmetric about (50, 0), so half its length also falls at half its
    // parameter. The cuts at 0.25 and 0.9 are the ones that tell a split by length from a split by
    // parameter.
    s->curveToPoint(Point(100, 0), Point(20, 80), Point(80, -80));
    const double total = BezierPathExt::lengthWithMaximumError(*s, 0.01);
    for (double cut : {0.25, 0.5, 0.9}) {
        auto head = BezierPathExt::bezierPathByTrimmingToLength(*s, total * cut, 0.01);
        auto tail = BezierPathExt::bezierPathByTrimmingFromLength(*s, total * cut, 0.01);
        ASSERT_EQ(head->element(head->elementCount() - 1).type, BezierPathElement::CurveTo);
        // The tolerance is wider than the 0.01 bound because errors add up: the total, the cut and
        // the new measurement are each approximate.
        EXPECT_NEAR(BezierPathExt::lengthWithMaximumError(*head, 0.01), total * cut, 0.05) << cut;
        EXPECT_NEAR(BezierPathExt::lengthWithMaximumError(*tail, 0.01), total * (1 - cut), 0.05) << cut;
        // The two pieces meet where the cut is.
        expectNear(lastPoint(*head), tail->element(1).points[0], 1e-9);
        expectNear(lastPoint(*tail), Point(100, 0), 1e-9);
    }
}

TEST(BezierPathExtTest, ArrowHeadsFollowThePath)
{
    auto line = polyline({{0, 0}, {10, 0}});
    auto start = BezierPathExt::bezierPathWithArrowHeadForStartOfLength(*line, 3, 30);
    // A chevron: one barb tip, the path's start, the other barb tip.
    ASSERT_EQ(start->elementCount(), 3);
    EXPECT_EQ(start->element(0).type, BezierPathElement::MoveTo);
    // Barbs of length 3 at 30 degrees reach c = 2.598 along the path and s = 1.5 to either side.
    // At the end of the line they point back, giving x = 10 - 2.598 = 7.402, and the order of the
    // sides is swapped.
    const double c = 3 * std::cos(M_PI / 6), s = 3 * std::sin(M_PI / 6);
    expectNear(start->element(0).points[0], Point(c, -s));
    expectNear(start->element(1).points[0], Point(0, 0));
    expectNear(start->element(2).points[0], Point(c, s));

    auto end = BezierPathExt::bezierPathWithArrowHeadForEndOfLength(*line, 3, 30);
    ASSERT_EQ(end->elementCount(), 3);
    expectNear(end->element(1).points[0], Point(10, 0));
    expectNear(end->element(0).points[0], Point(10 - c, s));
    expectNear(end->element(2).points[0], Point(10 - c, -s));

    // A curved path gives curved barbs.
    auto bow = fw::BezierPath::bezierPath();
    bow->moveToPoint(Point(0, 0));
    bow->curveToPoint(Point(30, 0), Point(0, 20), Point(30, 20));
    auto curved = BezierPathExt::bezierPathWithArrowHeadForStartOfLength(*bow, 5, 20);
    EXPECT_EQ(curved->element(1).type, BezierPathElement::CurveTo);
    // Two barbs of length 5 make 10. The tolerance allows for barbs that follow the bend.
    EXPECT_NEAR(BezierPathExt::length(*curved), 10, 0.2);
}

TEST(BezierPathExtTest, FirstPointAppendingAndAngles)
{
    EXPECT_EQ(BezierPathExt::firstPoint(*polyline({{2, 3}, {4, 5}})), Point(2, 3));
    // A path without elements answers the origin, which a caller cannot tell from a path that
    // really starts there.
    EXPECT_EQ(BezierPathExt::firstPoint(*fw::BezierPath::bezierPath()), Point(0, 0));
    EXPECT_EQ(BezierPathExt::firstPoint(*polyline({{2, 3}}, true)), Point(2, 3));

    auto base = polyline({{0, 0}, {1, 0}});
    auto other = polyline({{7, 7}, {8, 8}});
    other->moveToPoint(Point(9, 9));
    other->curveToPoint(Point(12, 9), Point(10, 10), Point(11, 10));
    // Of the four elements in other only the first move is dropped, so 2 + 3 = 5 remain and the
    // line to (8, 8) now runs on from (1, 0).
    BezierPathExt::appendBezierPathRemovingInitialMoveToPoint(*base, *other);
    ASSERT_EQ(base->elementCount(), 5);
    EXPECT_EQ(base->element(2).type, BezierPathElement::LineTo);
    EXPECT_EQ(base->element(3).type, BezierPathElement::MoveTo);  // later moves are kept
    // The first stored point of the curve is its first control point, although the call above
    // named the end point (12, 9) first.
    EXPECT_EQ(base->element(4).points[0], Point(10, 10));

    const struct {
        Point to;
        float degrees;
    } angles[] = {{{1, 0}, 0}, {{0, 1}, 90}, {{-1, 0}, 180}, {{0, -1}, -90}, {{1, 1}, 45}, {{-1, -1}, -135}};
    // Angles grow from the positive x axis towards positive y and turn negative below the axis:
    // (-1, -1) gives -135, not 225.
    for (const auto& a : angles)
        EXPECT_NEAR(BezierPathExt::GetDegreesOfLineFromPoint(Point(0, 0), a.to), a.degrees, 1e-4) << a.degrees;
}

TEST(BezierPathExtTest, RoundedRectangles)
{
    auto p = BezierPathExt::pathWithRect(fw::Rect(10, 20, 40, 30), 50);  // radius cut to 15
    // Half the shorter side, 30 / 2 = 15, limits the radius. The path starts on the left edge
    // where the first corner ends, at y = 20 + 15 = 35.
    EXPECT_EQ(p->element(0).points[0], Point(10, 35));
    const fw::Rect b = p->bounds();
    EXPECT_NEAR(b.origin.x, 10, 1e-9);
    EXPECT_NEAR(b.origin.y, 20, 1e-9);
    EXPECT_NEAR(b.size.width, 40, 1e-9);
    EXPECT_NEAR(b.size.height, 30, 1e-9);
    // The corner's circle has its centre at (25, 35). The point tested is about 20.5 away from it,
    // beyond the radius of 15.
    EXPECT_FALSE(p->containsPoint(Point(10.5, 20.5)));  // the corner is cut away
    EXPECT_TRUE(p->containsPoint(Point(30, 35)));
    // The arc length of the corners: two straight sides of 10, two of 0, four quarter circles of 15.
    EXPECT_NEAR(BezierPathExt::length(*p), 20 + 2 * M_PI * 15, 0.2);

    auto r = BezierPathExt::bezierPathWithRoundedRect(fw::Rect(0, 0, 100, 40), 10);
    const fw::Rect rb = r->bounds();
    EXPECT_NEAR(rb.size.width, 100, 1e-9);
    EXPECT_NEAR(rb.size.height, 40, 1e-9);
    EXPECT_NEAR(BezierPathExt::length(*r), 2 * 80 + 2 * 20 + 2 * M_PI * 10, 0.2);
}

}  // namespace
