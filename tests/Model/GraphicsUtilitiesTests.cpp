// Plane geometry helpers.
#include "Classes/Model/GraphicsUtilities.h"

#include "Platform/Core/Log.h"

#include <gtest/gtest.h>
#include <cfloat>
#include <cmath>

using fw::Point;
using fw::Rect;
using fw::Size;
using GU = GraphicsUtilities;

TEST(GraphicsUtilities, AnglesDistancesAndRotation)
{
    EXPECT_NEAR(GU::angleOfRay(Point(0, 1)), M_PI / 2, 1e-5);
    // Angles are in radians and jump at the negative x axis: exactly on it the answer is +π, a
    // hair below it about -π. Differences between two angles have to allow for that step.
    EXPECT_FLOAT_EQ(GU::angleOfRay(Point(-1, 0)), float(M_PI));
    EXPECT_NEAR(GU::angleOfRay(Point(-1, -0.0001)), -M_PI, 1e-3);
    EXPECT_NEAR(GU::angleOfRay(Point(0, -1)), -M_PI / 2, 1e-5);

    // The foot of the perpendicular lies beyond the segment, so the distance runs to its end (10,
    // 0): the root of 25 + 16. A segment of no length, below, answers FLT_MAX rather than the
    // distance to its point.
    EXPECT_FLOAT_EQ(GU::distanceOfPoint(Point(15, 4), Point(0, 0), Point(10, 0)), float(std::sqrt(41.0)));
    EXPECT_FLOAT_EQ(GU::distanceOfPoint(Point(5, 4), Point(0, 0), Point(10, 0)), 4);
    EXPECT_EQ(GU::distanceOfPoint(Point(5, 4), Point(1, 1), Point(1, 1)), FLT_MAX);

    const Point r = GU::rotatePoint(Point(1, 0), Point(0, 0), 90);
    EXPECT_NEAR(r.x, 0, 1e-6);
    EXPECT_NEAR(r.y, 1, 1e-6);
    // This turns the opposite way from rotatePoint by +90 degrees, which would give (-3, 2).
    EXPECT_EQ(GU::flipBy90Degrees(Point(2, 3)), Point(3, -2));
    EXPECT_EQ(GU::normalize(Point(0, 0)), Point(0, 0));
    EXPECT_FLOAT_EQ(GU::length(Point(3, 4)), 5);
}

TEST(GraphicsUtilities, SegmentIntersection)
{
    EXPECT_EQ(GU::intersectLineStartPoint(Point(0, 0), Point(10, 10), Point(10, 10), Point(20, 0)), Point(10, 10));
    EXPECT_EQ(GU::intersectLineStartPoint(Point(0, 0), Point(10, 0), Point(0, 5), Point(10, 5)), Point(0, 0));
    EXPECT_EQ(GU::intersectLineStartPoint(Point(0, 0), Point(10, 10), Point(0, 10), Point(10, 0)), Point(5, 5));
    // The lines would cross at (5, 5), outside the first segment. A miss answers the first start
    // point, just as parallel lines do, so it looks the same as a hit at that point.
    EXPECT_EQ(GU::intersectLineStartPoint(Point(0, 0), Point(1, 1), Point(5, 0), Point(5, 10)), Point(0, 0));
}

TEST(GraphicsUtilities, FittingAndBounds)
{
    EXPECT_EQ(GU::fittedRectInBounds(Rect(0, 0, 100, 100), Size(50, 20)), Rect(25, 40, 50, 20));
    // Scaling enlarges by the smaller of 100 / 50 and 100 / 20, here 2. Fitting leaves a small
    // size alone and just centres it, but shrinks 200 × 50 by half.
    EXPECT_EQ(GU::scaledRectInBounds(Rect(0, 0, 100, 100), Size(50, 20)), Rect(0, 30, 100, 40));
    EXPECT_EQ(GU::fittedRectInBounds(Rect(0, 0, 100, 100), Size(200, 50)), Rect(0, 37.5, 100, 25));

    auto one = fw::Array::create({fw::Value(Point(3, 4))});
    EXPECT_EQ(GU::boundsOfPoints(*one), Rect(3, 4, 0, 0));
    auto pts = fw::Array::create({fw::Value(Point(0, 0)), fw::Value(Point(10, 5)), fw::Value(Point(-2, 8))});
    EXPECT_EQ(GU::boundsOfPoints(*pts), Rect(-2, 0, 12, 8));
    EXPECT_EQ(GU::nearestPointInArray(*pts, Point(9, 9)), Point(10, 5));
    fw::LogCapture log;
    // An empty array gives a log message and (0, 0), not a failure.
    EXPECT_EQ(GU::nearestPointInArray(fw::Array(), Point(9, 9)), Point(0, 0));
    EXPECT_TRUE(log.contains("no points for distance measuring specified!"));

    EXPECT_EQ(GU::findNearestPointOnRectangle(Rect(0, 0, 10, 10), Point(5, 5)), Point(5, 5));
    // Each coordinate is clamped on its own: 15 to 10 and -5 to 0.
    EXPECT_EQ(GU::findNearestPointOnRectangle(Rect(0, 0, 10, 10), Point(15, -5)), Point(10, 0));
}
