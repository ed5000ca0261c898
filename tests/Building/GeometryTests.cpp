#include "Classes/Base/LineGeometry.h"
#include "Classes/Building/MPlane.h"
#include "Classes/Base/PlanPolygon.h"
#include "Classes/Base/GeometryFunctions.h"
#include "Platform/Core/Log.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

TEST(Geometry, DirectionAnglesLieInTheCircle)
{
    struct Case { fw::Point to; double angle; };
    const Case cases[] = {{{10, 0}, 0}, {{0, 10}, 90}, {{-10, 0}, 180}, {{0, -10}, 270}, {{10, 10}, 45}, {{-10, -10}, 225}, {{10, -10}, 315}};
    // Vertical directions are off by the 1e-5 floor on dx (about 6e-5 degrees here).
    for (const Case& c : cases)
        EXPECT_NEAR(AngleFromPointToPoint({0, 0}, c.to), c.angle, 1e-4) << c.to.x << ", " << c.to.y;
    EXPECT_NE(AngleFromPointToPoint({0, 0}, {0, 10}), 90.0);
    EXPECT_NEAR(AngleFromPointToPoint({5, 5}, {5, 5}), 180, 1e-9);  // no direction: dx taken as -1e-5
    EXPECT_TRUE(std::isnan(AngleFromPointToPoint({0, 0}, {std::nan(""), 1})));
    EXPECT_NEAR(LineAngle(MLine(0, 0, 10, -0.0087)), 359.95, 0.001);
}

TEST(Geometry, ParallelPerpendicularAndAxisTests)
{
    const MLine east(0, 0, 100, 0), west(100, 0, 0, 0), north(0, 0, 0, 100), almostEast(0, 0, 100, -0.0873);
    EXPECT_TRUE(LinesAreParallel(east, MLine(5, 5, 50, 5)));
    EXPECT_FALSE(LinesAreParallel(east, west));
    EXPECT_FALSE(LinesAreParallel(east, almostEast));  // 0 and 359.95 differ by 359.95
    float d = -1;
    EXPECT_TRUE(LinesAreInverseParallelWithTolerance(east, west, 0.1f, &d));
    EXPECT_FLOAT_EQ(d, 0);
    EXPECT_TRUE(LinesArePerpendicularWithTolerance(east, north, 0.1f, &d));
    EXPECT_TRUE(LinesArePerpendicularWithTolerance(west, north, 0.1f, &d));
    EXPECT_FALSE(LinesArePerpendicularWithTolerance(east, west, 0.1f, &d));
    EXPECT_FLOAT_EQ(d, 90);
    EXPECT_TRUE(LineIsHorizontal(almostEast));
    EXPECT_TRUE(LineIsHorizontal(west));
    EXPECT_TRUE(LineIsVertical(MLine(0, 100, 0, 0)));
    EXPECT_FALSE(LineIsVertical(east));
    EXPECT_TRUE(PointIsOnLine(MLine(0, 0, 100, 50), {50, 25.05}));
    EXPECT_FALSE(PointIsOnLine(MLine(0, 0, 100, 50), {50, 26}));
    EXPECT_TRUE(PointIsOnLine(north, {0.05, 500}));  // endless
    EXPECT_EQ(LineDescription(MLine(1, 2, 3.5, 4)), "{1, 2} -> {3.5, 4}");
}

TEST(Geometry, SteepnessOfAVerticalLineLogs)
{
    fw::LogCapture log;
    EXPECT_EQ(Steepness(MLine(3, 0, 3, 10)), DBL_MAX);
    EXPECT_EQ(log.lines(), QStringList{"Steepness - infinite steepness!"});
    EXPECT_DOUBLE_EQ(Steepness(MLine(0, 0, 10, 5)), 0.5);
}

TEST(Geometry, EndlessLinesIntersect)
{
    fw::Point p(7, 7);
    // Horizontal and vertical within 0.1 of the axes: the mid coordinates decide.
    EXPECT_TRUE(endlessesDoIntersect({0, 10}, {100, 10.09}, {40, 0}, {40.09, 100}, &p));
    EXPECT_NEAR(p.x, 40.045, 1e-12);
    EXPECT_NEAR(p.y, 10.045, 1e-12);
    EXPECT_TRUE(endlessesDoIntersect(MLine(0, 0, 100, 100), MLine(0, 100, 100, 0), &p));
    EXPECT_NEAR(p.x, 50, 1e-9);
    EXPECT_NEAR(p.y, 50, 1e-9);
    EXPECT_TRUE(endlessesDoIntersect(MLine(0, 0, 100, 50), MLine(30, -10, 30, 10), &p));
    EXPECT_NEAR(p.y, 15, 1e-9);
    EXPECT_TRUE(endlessesDoIntersect(MLine(0, 20, 10, 20), MLine(0, 0, 10, 10), &p));
    EXPECT_NEAR(p.x, 20, 1e-9);
    // Angles that differ by 359.95 are parallel in either order; the out point is reset.
    const MLine east(0, 0, 100, 0), almostEast(0, 10, 100, 9.9127);
    EXPECT_FALSE(endlessesDoIntersect(east, almostEast, &p));
    EXPECT_EQ(p, fw::Point());
    EXPECT_FALSE(endlessesDoIntersect(almostEast, east, &p));
    EXPECT_FALSE(endlessesDoIntersect(east, MLine(50, 5, 0, 5), &p));
}

TEST(Geometry, LineSectionsCross)
{
    fw::Point p;
    EXPECT_TRUE(LineSectionsDoIntersect({-10, 0}, {10, 0}, {0, -10}, {0, 10}, &p));
    EXPECT_EQ(p, fw::Point(0, 0));
    EXPECT_FALSE(LineSectionsDoIntersect({0, 0}, {100, 0}, {100, 0}, {100, 100}));       // a corner
    EXPECT_FALSE(LineSectionsDoIntersect({0, 0}, {100, 0}, {100.05, 0.05}, {50, 100}));  // end within 0.1
    EXPECT_FALSE(LineSectionsDoIntersect({0, 0}, {100, 0}, {150, -10}, {150, 10}));      // meet outside one
    EXPECT_FALSE(LineSectionsDoIntersect({0, 0}, {100, 100}, MLine(0, 300, 300, 0)));    // meet outside both
    EXPECT_TRUE(LineSectionsDoIntersect({0, 0}, {100, 100}, MLine(0, 100, 100, 0)));
}

TEST(Geometry, VectorsFromPointsToLines)
{
    EXPECT_EQ(vectorFromPointToLine({5, 5}, MLine(0, 0, 10, 0)), fw::Point(0, -5));
    EXPECT_EQ(vectorFromPointToLine({5, 5}, MLine(0, 0, 0, 10)), fw::Point(-5, 0));
    EXPECT_EQ(vectorFromPointToLine({50, 25.05}, MLine(0, 0, 100, 50)), fw::Point());
    const fw::Point v = vectorFromPointToLine({0, 10}, MLine(0, 0, 10, 10));
    EXPECT_NEAR(v.x, 5, 1e-4);
    EXPECT_NEAR(v.y, -5, 1e-4);
    EXPECT_NEAR(DistanceFromPointToLine({0, 10}, MLine(0, 0, 10, 10)), std::sqrt(50.0), 1e-4);
    const fw::Point f = PointProjectedOntoLine({0, 10}, MLine(0, 0, 10, 10));
    EXPECT_NEAR(f.x, 5, 1e-4);
    EXPECT_NEAR(f.y, 5, 1e-4);
}

TEST(Geometry, MovingAndBuildingLines)
{
    MLine l(0, 0, 10, 0);
    ExpandBothEnds(l, 2);
    EXPECT_EQ(l, MLine(-2, 0, 12, 0));
    MLine zero(3, 3, 3, 3);
    fw::LogCapture log;
    ExpandBothEnds(zero, 2);
    EXPECT_EQ(zero, MLine(3, 3, 3, 3));
    EXPECT_EQ(log.lines(), QStringList{"ExpandBothEnds - zero length line can't be expanded!"});
    MLine s(0, 0, 10, 0);
    ShiftLineOrthogonally(s, 5);
    EXPECT_EQ(s, MLine(0, -5, 10, -5));
    EXPECT_EQ(ParallelLineThroughPoint(MLine(1, 1, 4, 5), {10, 10}), MLine(10, 10, 13, 14));
    const MLine perp = PerpendicularLineAtStart(MLine(2, 3, 12, 3));
    EXPECT_EQ(perp.start, fw::Point(2, 3));
    EXPECT_NEAR(perp.end.x, 2, 1e-9);
    EXPECT_NEAR(perp.end.y, 13, 1e-9);
    EXPECT_EQ(ExpandedLineBounds(MLine(10, 20, 0, 5), 1), fw::Rect(-1, 4, 12, 17));
    EXPECT_EQ(LineUnitVector(MLine(0, 0, 0, 0)), fw::Point(0, 0));
    EXPECT_EQ(NormalizedVector(3, 4), fw::Point(0.6, 0.8));
    MLine r(0, 0, 10, 0);
    RotateLineTo(r, 90);
    EXPECT_NEAR(r.end.x, 0, 1e-9);
    EXPECT_NEAR(r.end.y, 10, 1e-9);
    MLine shortened(0, 0, 10, 0);
    ShortenLineBothEnds(shortened, 8);
    EXPECT_EQ(shortened, MLine(5, 0, 5, 0));
    EXPECT_TRUE(LinesAreAtRightAngleMultiple(MLine(0, 0, 1, 0), MLine(0, 0, -1, 0)));
    EXPECT_TRUE(PointIsNearLineSection(MLine(0, 0, 100, 0), {50, 3}, 5));
    EXPECT_FALSE(PointIsNearLineSection(MLine(0, 0, 100, 0), {150, 0}, 5));
    EXPECT_TRUE(LineNaNDescription(MLine(0, 0, 1, 1)).isNull());
    EXPECT_EQ(LineNaNDescription(MLine(std::nan(""), 0, 1, 1)), "( nan, 0.000000 ) -> ( 1.000000, 1.000000 )");
}

TEST(Geometry, PlaneThroughThreePoints)
{
    const MPlane empty;
    EXPECT_EQ(empty.normal.x, 0);
    EXPECT_TRUE(std::signbit(empty.d));
    const MPlane p(0, 0, 100, 100, 0, 100, 0, 100, 100);
    EXPECT_EQ(p.normal.x, 0);
    EXPECT_EQ(p.normal.y, -10000);
    EXPECT_EQ(p.normal.z, 0);
    EXPECT_EQ(p.d, -1000000);
    const MPlane copy(p);
    EXPECT_EQ(copy.d, p.d);
}

TEST(Geometry, PolygonContainmentByNonZeroWinding)
{
    const PlanPolygon square(std::vector<fw::Point>{{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    const PlanPolygon reversedSquare(std::vector<fw::Point>{{0, 100}, {100, 100}, {100, 0}, {0, 0}});
    for (const PlanPolygon* p : {&square, &reversedSquare}) {
        EXPECT_TRUE(p->containsPoint({50, 50}));
        EXPECT_FALSE(p->containsPoint({150, 50}));
        EXPECT_FALSE(p->containsPoint({100, 50}));  // on the outline
        EXPECT_FALSE(p->containsPoint({0, 0}));
    }
    // A pentagram: its centre is wound twice and counts as inside.
    std::vector<fw::Point> star;
    for (int i = 0; i < 5; ++i) {
        const double a = 2 * M_PI * (2 * i % 5) / 5;
        star.push_back({100 * std::cos(a), 100 * std::sin(a)});
    }
    EXPECT_TRUE(PlanPolygon(star).containsPoint({0, 0}));
    fw::LogCapture log;
    EXPECT_FALSE(vbpBezierPathContainsPoint(square, {std::nan(""), 5}));
    EXPECT_EQ(log.lines(), QStringList{"vbpBezierPathContainsPoint - pPt contains nan-values"});
    log.clear();
    EXPECT_TRUE(PlanPolygon::polygonWithPoints({}, "ctx").isEmpty());
    EXPECT_EQ(log.lines(), QStringList({"vbpAlloc - invalid input! : ctx, zero count", " "}));
    log.clear();
    EXPECT_TRUE(PlanPolygon::polygonWithPoints({{0, 0}, {1, std::nan("")}}, "ctx").isEmpty());
    EXPECT_EQ(log.lines(), QStringList({"vbpAlloc - invalid input! : ctx, nan-values", "vbpAlloc -      : 0.000000, 0.000000",
                                        "vbpAlloc -      : 1.000000, nan", " "}));
}
