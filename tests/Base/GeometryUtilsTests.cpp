/*
 * Checks the geometry helpers for closed point lists, polygon hit tests and rectangles with small
 * shapes whose results can be worked out by hand. Indices into a point list wrap round at its end,
 * and polygons are closed from the last point back to the first. Invalid input is expected to give
 * an empty or negative result with a log line, which fw::LogCapture collects.
 */
#include "Classes/Base/PointArrayUtils.h"
#include "Classes/Base/PolygonUtils.h"
#include "Classes/Base/RectUtils.h"
#include "Platform/Core/Log.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

fw::Ref<fw::Array> boxed(std::initializer_list<fw::Point> points)
{
    // Wraps plain points in an fw::Array, the form the array-based helpers take; insetPointArray
    // works on a C array instead.
    auto a = fw::Array::create();
    for (const fw::Point& p : points)
        a->addObject(p);
    return a;
}

}  // namespace

TEST(PointArrayUtils, CyclicRanges)
{
    // Both ends count: 2 to 5 is four points, and 8 to 1 in a cycle of ten is 8, 9, 0, 1, also
    // four. Equal ends mean one point, not a full turn.
    EXPECT_EQ(PointArrayUtils::cycleFrom(2, 5, 10), 4);
    EXPECT_EQ(PointArrayUtils::cycleFrom(8, 1, 10), 4);
    EXPECT_EQ(PointArrayUtils::cycleFrom(3, 3, 10), 1);
    EXPECT_TRUE(PointArrayUtils::indexInCycle(9, 8, 1, 10));
    EXPECT_TRUE(PointArrayUtils::indexInCycle(0, 8, 1, 10));
    EXPECT_FALSE(PointArrayUtils::indexInCycle(5, 8, 1, 10));
    EXPECT_TRUE(PointArrayUtils::indexInCycle(3, 2, 5, 10));
    EXPECT_FALSE(PointArrayUtils::indexInCycle(6, 2, 5, 10));

    auto ten = fw::Array::create();
    for (int i = 0; i < 10; ++i)
        ten->addObject(fw::Point(i, 0));
    auto part = PointArrayUtils::partInRangeFrom(8, 1, *ten);
    // Stops the test on a wrong count, because the reads below need index 3 to exist.
    ASSERT_EQ(part->count(), 4);
    EXPECT_EQ(part->objectAtIndex(0).toPoint().x, 8);
    EXPECT_EQ(part->objectAtIndex(3).toPoint().x, 1);
    fw::LogCapture log;
    // Index 10 is one past the end. The result is an empty array, not null, so count() can be
    // called on it.
    EXPECT_EQ(PointArrayUtils::partInRangeFrom(10, 1, *ten)->count(), 0);
    EXPECT_TRUE(log.contains("+[PointArrayUtils partInRangeFrom:to:array:] - invalid input (from, to, arraySize) : 10, 1, 10"));
}

TEST(PointArrayUtils, InsetCentreAndLog)
{
    fw::Point square[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // Changes the array in place, moving each point by 1 towards the centre on each axis.
    PointArrayUtils::insetPointArray(square, 4, 1);
    EXPECT_EQ(square[0], fw::Point(1, 1));
    EXPECT_EQ(square[2], fw::Point(9, 9));
    auto diamond = PointArrayUtils::insettedCopyOfPointArray(*boxed({{5, 0}, {10, 5}, {5, 10}, {0, 5}}), 1);
    // The x of this corner equals the centre's, so only y moves. Shifting the slanted edges
    // inwards by 1 would have given about 1.41 instead.
    EXPECT_EQ(diamond->objectAtIndex(0).toPoint(), fw::Point(5, 1));
    EXPECT_EQ(diamond->objectAtIndex(1).toPoint(), fw::Point(9, 5));
    EXPECT_EQ(diamond->objectAtIndex(3).toPoint(), fw::Point(1, 5));
    fw::Point grown[2] = {{0, 0}, {4, 2}};
    // A negative inset grows the shape: the centre is (2, 1), so (4, 2) moves out to (5, 3).
    PointArrayUtils::insetPointArray(grown, 2, -1);
    EXPECT_EQ(grown[1], fw::Point(5, 3));
    EXPECT_TRUE(std::isnan(PointArrayUtils::centerOfPointArray(nullptr, 0).x));

    fw::LogCapture log;
    PointArrayUtils::logPointArray(*boxed({{1, 2}, {3.25, 4}}));
    ASSERT_EQ(log.lines().size(), 3);
    EXPECT_EQ(log.lines()[0], "+[PointArrayUtils logPointArray:] - pointCount : 2");
    // 3.25 is exact in binary, so one decimal is a tie that goes to the even digit, 3.2.
    EXPECT_EQ(log.lines()[1], "+[PointArrayUtils logPointArray:] - ( 1.0, 2.0 )   ( 3.2, 4.0 )   ");
}

TEST(PolygonUtils, CutsThroughPolygons)
{
    // An L shape: the cut from the outer corner to the inner one leaves the polygon's inside
    // through no edge; the cut across the notch crosses an edge.
    auto l = boxed({{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}});
    EXPECT_TRUE(PointArrayUtils::cutIsValidFrom(0, 3, *l));
    EXPECT_FALSE(PointArrayUtils::cutIsValidFrom(0, 1, *l));  // only two points in the range
    // A vertex that pokes into the polygon blocks the cut across it.
    auto poke = boxed({{0, 0}, {10, 0}, {10, 10}, {5, 2}, {0, 10}});
    // The cut from (10, 0) to (0, 10) meets the edge from (10, 10) to (5, 2) near (6.2, 3.8). The
    // cut from 0 to 3 ends at the poking vertex and stays inside.
    EXPECT_FALSE(PointArrayUtils::cutIsValidFrom(1, 4, *poke));
    EXPECT_TRUE(PointArrayUtils::cutIsValidFrom(0, 3, *poke));
}

TEST(PolygonUtils, RubberBandSelection)
{
    const std::vector<fw::Point> wall = {{0, 0}, {100, 0}, {100, 10}, {0, 10}};
    struct Case {
        fw::Rect rect;
        bool hit;
    };
    // Rectangles are x, y, width, height against an outline 100 wide and 10 high. The empty one
    // lies on the outline's edge and still misses.
    const Case cases[] = {
        {{-5, -5, 200, 30}, true},    // holds every corner
        {{40, -5, 20, 30}, true},     // crosses two edges, holds no corner
        {{40, 5, 20, 30}, true},      // crosses the bottom edge only
        {{20, 2, 10, 5}, true},       // lies inside the outline
        {{200, 200, 10, 10}, false},  // far away
        {{40, 20, 20, 20}, false},     // below the outline
        {{50, 0, 0, 0}, false},       // an empty rectangle touches nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(PolygonUtils::nodeStubPolygon(wall, c.rect), c.hit) << fw::stringFromRect(c.rect).toStdString();

    const std::vector<fw::Point> negative = {{-50, -50}, {-10, -50}, {-10, -10}, {-50, -10}};
    EXPECT_FALSE(PolygonUtils::nodeStubPolygon(negative, {0, 0, 100, 100}));
    EXPECT_FALSE(PolygonUtils::nodeStubPolygon({}, {0, 0, 100, 100}));

    // The function asks its elements only for origin(), so this local type can stand in for real
    // stubs.
    struct Stub {
        fw::Point o;
        fw::Point origin() const { return o; }
    };
    Stub a{{0, 0}}, b{{10, 0}}, c{{10, 10}};
    std::vector<Stub*> stubs = {&a, &b, &c};
    EXPECT_TRUE(PolygonUtils::nodeStubPolygon_fromStubs(stubs, {8, 1, 1, 1}));
    // Lies within the triangle's bounds but beyond its slanted edge, so a test of the bounds alone
    // would wrongly accept it.
    EXPECT_FALSE(PolygonUtils::nodeStubPolygon_fromStubs(stubs, {1, 8, 1, 1}));
}

TEST(PolygonUtils, NanPolygonsAreEmptyPaths)
{
    fw::LogCapture log;
    const double nan = std::nan("");
    // The bounds hold the rectangle, no corner is in it and no edge crosses: only the path decides.
    const std::vector<fw::Point> polygon = {{0, 0}, {100, 0}, {100, 100}, {nan, 100}, {0, 100}};
    // Without the NaN point this rectangle would lie inside the square and count as a hit.
    EXPECT_FALSE(PolygonUtils::nodeStubPolygon(polygon, {40, 40, 10, 10}));
    EXPECT_TRUE(log.contains("vbpAlloc - invalid input! : +[PolygonUtils(Cases) _rect:inNodeStubs:], nan-values"));
    // One indented line is logged for each of the five points.
    EXPECT_EQ(log.count(QStringLiteral("vbpAlloc - ") + "    " + " : "), 5);
}

TEST(RectUtils, AspectFitAndRotatedBounds)
{
    // The width limits the scale to 0.5, giving 100 x 50, and the 50 left over is split into 25
    // above and below.
    EXPECT_EQ(RectUtils::rectOfSize({200, 100}, {0, 0, 100, 100}), fw::Rect(0, 25, 100, 50));
    EXPECT_EQ(RectUtils::rectOfSize({100, 100}, {0, 0, 200, 100}), fw::Rect(50, 0, 100, 100));
    EXPECT_EQ(RectUtils::sizeOfSize({50, 100}, {100, 100}), fw::Size(50, 100));

    // Sines and cosines of the angle are not exact in floating point, hence the tolerance.
    auto near = [](const fw::Rect& a, const fw::Rect& b) {
        return std::fabs(a.origin.x - b.origin.x) < 1e-9 && std::fabs(a.origin.y - b.origin.y) < 1e-9 &&
               std::fabs(a.size.width - b.size.width) < 1e-9 && std::fabs(a.size.height - b.size.height) < 1e-9;
    };
    EXPECT_TRUE(near(BoundsOfRotatedRect({0, 0, 10, 10}, 90, 0), {0, 0, 10, 10}));
    // The last argument is a margin added on every side: 10 + 2 * 2 = 14, with the origin moved to
    // -2.
    EXPECT_TRUE(near(BoundsOfRotatedRect({0, 0, 10, 10}, 90, 2), {-2, -2, 14, 14}));
    EXPECT_NEAR(BoundsOfRotatedRect({0, 0, 10, 10}, 45, 0).size.width, 10 * std::sqrt(2.0), 1e-9);
    // So small an angle must leave the sides at 10 and 20; the margin of 1 then makes them 12 and
    // 22.
    EXPECT_EQ(BoundsOfRotatedRect(0, 0, 10, 20, 1e-8f, 1), fw::Rect(-1, -1, 12, 22));
}
