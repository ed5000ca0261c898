/*
 * Pins the results of the rectangle, range, text and transform functions by comparing them with
 * values worked out by hand. Rectangles are half-open and empty ones drop out of unions and
 * intersections, and most of the cases sit on those borders. Number texts are held against a
 * printf reference over chosen and seeded random doubles. The transform tests fix the order in
 * which steps combine, which a symmetric example would not reveal.
 */
#include "Platform/Core/Log.h"
#include "Platform/Graphics/AffineTransform.h"
#include "Platform/Graphics/Geometry.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <random>

using namespace fw;

// Both functions treat x alike, with the left edge in and the right edge out. They differ in y:
// pointInRect takes y = 0 in and y = 10 out, and mouseInRect with its flipped argument true does
// the reverse.
TEST(Geometry, PointInRectCountsLowerEdgesOnly)
{
    const Rect r(0, 0, 10, 10);
    struct Case {
        Point p;
        bool in, inFlipped;
    } cases[] = {
        {{0, 0}, true, false},    // lower-left corner: in; a flipped view counts the top (y = 0) edge out
        {{10, 5}, false, false},  // right edge
        {{5, 10}, false, true},   // upper edge: out, but in for flipped views
        {{9.999, 9.999}, true, true},
        {{-0.001, 5}, false, false},
        {{NAN, 5}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pointInRect(c.p, r), c.in) << stringFromPoint(c.p).toStdString();
        EXPECT_EQ(mouseInRect(c.p, r, true), c.inFlipped) << stringFromPoint(c.p).toStdString();
    }
    // A rect of no size does not hold even its own origin.
    EXPECT_FALSE(pointInRect({0, 0}, Rect(0, 0, 0, 0)));
}

TEST(Geometry, UnionAndIntersectionWithEmptyRects)
{
    // The third rect has a height of 5 but no width, and one missing dimension is enough to make
    // it empty.
    const Rect a(0, 0, 10, 10), b(5, 5, 10, 10), empty(100, 100, 0, 5);
    EXPECT_EQ(unionRect(a, b), Rect(0, 0, 15, 15));
    EXPECT_EQ(unionRect(a, empty), a);  // an empty rect takes no part, wherever it lies
    EXPECT_EQ(unionRect(empty, a), a);
    // With nothing left to unite, the result is the zero rect and not either of the inputs, so the
    // origin (3, 3) is lost.
    EXPECT_EQ(unionRect(empty, Rect(3, 3, 0, 0)), Rect());
    EXPECT_EQ(intersectionRect(a, b), Rect(5, 5, 5, 5));
    EXPECT_EQ(intersectionRect(a, Rect(10, 0, 5, 5)), Rect());  // touching edges share nothing
    EXPECT_EQ(intersectionRect(a, Rect(20, 20, 5, 5)), Rect());
    EXPECT_TRUE(intersectsRect(a, b));
    EXPECT_FALSE(intersectsRect(a, Rect(2, 2, 0, 4)));
    EXPECT_TRUE(containsRect(a, Rect(0, 0, 10, 10)));
    EXPECT_FALSE(containsRect(a, Rect(1, 1, 0, 0)));
    EXPECT_TRUE(isEmptyRect(Rect(0, 0, -1, 5)));
    // Any comparison with NaN is false, so an emptiness check written as width <= 0 would let this
    // one through.
    EXPECT_TRUE(isEmptyRect(Rect(0, 0, NAN, 5)));
}

TEST(Geometry, InsetOffsetIntegralDivide)
{
    EXPECT_EQ(insetRect(Rect(0, 0, 10, 20), 2, 3), Rect(2, 3, 6, 14));
    EXPECT_EQ(insetRect(Rect(0, 0, 10, 20), -1, -1), Rect(-1, -1, 12, 22));
    EXPECT_EQ(offsetRect(Rect(1, 2, 3, 4), 10, -2), Rect(11, 0, 3, 4));
    // The edges move outwards to whole numbers: x runs from 0.5 to 1.7 and becomes 0 to 2, y runs
    // from -0.5 to 0.5 and becomes -1 to 1.
    EXPECT_EQ(integralRect(Rect(0.5, -0.5, 1.2, 1.0)), Rect(0, -1, 2, 2));
    EXPECT_EQ(integralRect(Rect(0.5, 0.5, 0, 3)), Rect());
    Rect slice, rest;
    // The slice is cut from the named edge: 3 off the right of a width of 10 starts at x = 7, and
    // the rest keeps the 7 before it.
    divideRect(Rect(0, 0, 10, 4), &slice, &rest, 3, RectEdge::MaxX);
    EXPECT_EQ(slice, Rect(7, 0, 3, 4));
    EXPECT_EQ(rest, Rect(0, 0, 7, 4));
    divideRect(Rect(0, 0, 10, 4), &slice, &rest, 30, RectEdge::MinY);  // more than there is: all of it
    EXPECT_EQ(slice, Rect(0, 0, 10, 4));
    EXPECT_EQ(rest.size.height, 0);
    EXPECT_EQ(standardizedRect(Rect(10, 10, -4, -2)), Rect(6, 8, 4, 2));
    EXPECT_EQ(rectFromPoints({5, 1}, {2, 7}), Rect(2, 1, 3, 6));
}

TEST(Geometry, TextFormsAndRanges)
{
    const Rect r(1.5, -2, 3, 0.25);
    EXPECT_EQ(stringFromRect(r), QStringLiteral("{{1.5, -2}, {3, 0.25}}"));
    EXPECT_EQ(rectFromString(stringFromRect(r)), r);
    EXPECT_EQ(pointFromString(QStringLiteral("{0.1, 1e3}")), Point(0.1, 1000));
    EXPECT_EQ(pointFromString(QStringLiteral("garbage")), Point());
    // The union also covers the gap: 2 to 5 and 10 to 11 give 2 to 11, a length of 9. The end of a
    // range is not part of it, which is why location 5 is outside Range(2, 3) below.
    EXPECT_EQ(unionRange(Range(2, 3), Range(10, 1)), Range(2, 9));
    EXPECT_EQ(intersectionRange(Range(2, 3), Range(4, 10)), Range(4, 1));
    EXPECT_EQ(intersectionRange(Range(2, 3), Range(10, 1)), Range(0, 0));
    EXPECT_TRUE(locationInRange(4, Range(2, 3)));
    EXPECT_FALSE(locationInRange(5, Range(2, 3)));
}

TEST(Geometry, NumberTextIsTheShortPrintfFormThatReadsBack)
{
    // Files hold these texts: they must stay what %.15g (or %.17g where that is not exact) writes.
    auto reference = [](double v) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15g", v);
        // For 1234567890123456 the 15 digits round to 1.23456789012346e+15, another number, so the
        // longer form is taken. 0.1 reads back at once and stays short.
        if (std::strtod(buf, nullptr) != v)
            std::snprintf(buf, sizeof buf, "%.17g", v);
        return QString::fromLatin1(buf);
    };
    std::vector<double> values{0.0, -0.0, 1.0, 0.1, 1e-4, 1e-5, 123456789012345.0, 1234567890123456.0, 1e21, 1e300,
                               5e-324, 2.5, -17.25, 1.0 / 3.0, 299.99999999999994, 4503599627370497.0};
    // The fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937_64 random(42);
    for (int i = 0; i < 2000; ++i) {
        const quint64 bits = random();
        double d;
        // Random bits taken as a double reach all magnitudes, which random decimal numbers would
        // not. Infinities and NaN are left out; NaN would fail the comparison with itself.
        std::memcpy(&d, &bits, sizeof d);
        if (std::isfinite(d))
            values.push_back(d);
        // The cast to signed comes before the subtraction, since unsigned arithmetic would wrap
        // below zero. The values run from -10000.00 to 10000.00 in hundredths.
        values.push_back(double(qint64(random() % 2000001) - 1000000) / 100.0);
    }
    for (double v : values) {
        const QString text = fw::numberText(v);
        EXPECT_EQ(text, reference(v)) << v;
        EXPECT_EQ(std::strtod(text.toLatin1().constData(), nullptr), v) << text.toStdString();
    }
}

TEST(AffineTransformTest, StepsApplyBeforeTheHeldTransform)
{
    AffineTransform t;
    t.translateXBy(10, 0);
    t.rotateByDegrees(90);  // rotation first, then the translation
    // (1, 0) turns to (0, 1) and then moves to (10, 1). In the other order it would end at (0,
    // 11).
    const Point p = t.transformPoint({1, 0});
    EXPECT_DOUBLE_EQ(p.x, 10);
    EXPECT_DOUBLE_EQ(p.y, 1);
    t.scaleXBy(2, 3);
    const Point q = t.transformPoint({1, 1});  // scale (2, 3), rotate: (-3, 2), translate: (7, 2)
    EXPECT_DOUBLE_EQ(q.x, 7);
    EXPECT_DOUBLE_EQ(q.y, 2);
    const Size s = t.transformSize({1, 0});  // no translation
    // EXPECT_DOUBLE_EQ allows a few units in the last place, which is next to nothing around 0. A
    // quarter turn built on a plain std::cos, about 6e-17, would fail here.
    EXPECT_DOUBLE_EQ(s.width, 0);
    EXPECT_DOUBLE_EQ(s.height, 2);
}

TEST(AffineTransformTest, AppendPrependInvert)
{
    AffineTransform a = AffineTransform::translation(5, 0), b = AffineTransform::scaling(2, 2);
    AffineTransform ab = a;
    // (1, 1) moves to (6, 1) and doubles to (12, 2). Prepending the scaling doubles first, to (2,
    // 2), and then moves to (7, 2).
    ab.appendTransform(b);  // a then b
    EXPECT_EQ(ab.transformPoint({1, 1}), Point(12, 2));
    AffineTransform ba = a;
    ba.prependTransform(b);  // b then a
    EXPECT_EQ(ba.transformPoint({1, 1}), Point(7, 2));

    AffineTransform t;
    t.translateXBy(3, -4);
    t.rotateByDegrees(33);
    t.scaleXBy(2, 0.5);
    AffineTransform inv = t;
    inv.invert();
    const Point back = inv.transformPoint(t.transformPoint({7, 9}));
    EXPECT_NEAR(back.x, 7, 1e-12);
    EXPECT_NEAR(back.y, 9, 1e-12);

    LogCapture logs;
    // Scaling x by 0 has determinant 0 and no inverse, and invert() then leaves the transform as
    // it was.
    AffineTransform singular = AffineTransform::scaling(0, 1);
    singular.invert();
    EXPECT_EQ(singular, AffineTransform::scaling(0, 1));
    EXPECT_FALSE(singular.isInvertible());
}
