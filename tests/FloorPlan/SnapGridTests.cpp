// The snap grid's geometry: the point snap onto line ends, the line snap of sides onto faces,
// docking offsets, the orientation selector and the transform that places a moving grid.
#include "Classes/FloorPlan/SnapGrid.h"

#include "Classes/Base/GeometryFunctions.h"
#include "Classes/Base/LineGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using fw::Point;

namespace {
struct Face {
    MLine line;
    float normal;
};

std::unique_ptr<SnapGrid> fixedGrid(const std::vector<Face>& faces, const std::vector<Point>& points = {})
{
    auto g = std::make_unique<SnapGrid>(int(points.size()), int(faces.size()));
    for (size_t i = 0; i < faces.size(); ++i)
        g->lines[i] = SGLine{faces[i].line, faces[i].normal, -1};
    for (size_t i = 0; i < points.size(); ++i)
        g->points[i] = SGPoint{points[i], -1};
    g->UpdateCenter();
    return g;
}

// A 100 × 50 box at (0, 0): sides south, west, north, east and corners as furniture grids tag them.
std::unique_ptr<SnapGrid> boxGrid(double w = 100, double h = 50)
{
    auto g = std::make_unique<SnapGrid>(4, 4);
    const Point c(w / 2, h / 2);
    auto side = [&c](Point a, Point b, int tag) {
        return SGLine{MLine(a, b), float(AngleFromPointToPoint(c, Point((a.x + b.x) / 2, (a.y + b.y) / 2))), tag};
    };
    g->lines[0] = side({w, h}, {0, h}, 0);
    g->lines[1] = side({0, h}, {0, 0}, 90);
    g->lines[2] = side({0, 0}, {w, 0}, 180);
    g->lines[3] = side({w, 0}, {w, h}, 270);
    g->points[0] = SGPoint{{0, h}, 225};
    g->points[1] = SGPoint{{0, 0}, 315};
    g->points[2] = SGPoint{{w, 0}, 45};
    g->points[3] = SGPoint{{w, h}, 135};
    g->UpdateCenter();
    return g;
}

SnapTransform at(Point origin, float rotation = 0) { return SnapTransform{origin, fw::Size(100, 50), rotation}; }

struct RefuseEverything : ISGLineSelector {
    bool Accept(const MLine&, float) const override { return false; }
};
}  // namespace

TEST(SnapGrid, ArraysFollowTheCountsAndTheCentreIsRoundedHalfAwayFromZero)
{
    SnapGrid none(0, -3);
    EXPECT_EQ(none.points, nullptr);
    EXPECT_EQ(none.lines, nullptr);
    EXPECT_EQ(none.pointCount, 0);
    EXPECT_EQ(none.PointBounds(), fw::Rect());

    SnapGrid g(3, 2);
    EXPECT_EQ(g.lines[1].line, MLine());
    g.points[0].position = Point(-3, 4);
    g.points[1].position = Point(2, -1);
    g.points[2].position = Point(0, 10);
    EXPECT_EQ(g.PointBounds(), fw::Rect(-3, -1, 5, 11));
    g.UpdateCenter();
    EXPECT_EQ(g.center, Point(-1, 5));  // -0.5 rounds to -1, 4.5 to 5
}

TEST(SnapGrid, ATransformRotatesOnlyWhenTheRotationIsNotExactlyZero)
{
    const SnapTransform still{Point(10, 20), fw::Size(100, 50), 0};
    EXPECT_EQ(still.apply(Point(1, 2)), Point(11, 22));
    const SnapTransform turned{Point(10, 20), fw::Size(100, 50), 90};
    const Point q = turned.apply(Point(0, 0));  // the corner turned about (60, 45)
    EXPECT_NEAR(q.x, 85, 1e-4);
    EXPECT_NEAR(q.y, -5, 1e-4);
    const SnapTransform tiny{Point(10, 20), fw::Size(100, 50), 1e-6f};
    EXPECT_NE(tiny.apply(Point(0, 0)), Point(10, 20));
}

TEST(SnapGrid, AFixedGridWithoutLinesNeverSnaps)
{
    auto fixed = fixedGrid({}, {Point(0, 0), Point(100, 0)});
    auto moving = boxGrid();
    SnapResult r;
    EXPECT_FALSE(SnapPointsToLineEnds(*fixed, *moving, at(Point(0, 0)), SGLineSelector_AcceptEverything::shared(), &r));
    EXPECT_FALSE(SnapLinesToLines(*fixed, *moving, at(Point(0, 0)), SGLineSelector_AcceptEverything::shared(), &r));
}

TEST(SnapGrid, PointSnapTakesTheFirstPairInLoopOrderAndTheStartBeforeTheEnd)
{
    // A face from (0, 0) to (300, 0) looking down; the box's corners near both of its ends.
    auto fixed = fixedGrid({{MLine(0, 0, 300, 0), 90}});
    auto moving = boxGrid();
    const auto& all = SGLineSelector_AcceptEverything::shared();
    const struct {
        Point origin;
        bool snaps;
        Point point;
        int tag;
    } cases[] = {
        {{5, 3}, true, {0, 0}, 315},       // north-west corner near the start
        {{212, 3}, true, {300, 0}, 45},    // north-east corner near the end
        {{20, 0}, true, {0, 0}, 315},      // exactly 20 away
        {{20.01, 0}, false, {}, 0},        // just beyond
        {{-12, -16}, true, {0, 0}, 315},   // 20 away diagonally
        {{-100, -60}, true, {0, 0}, 135},  // only the south-east corner is near the start
    };
    for (const auto& c : cases) {
        SnapResult r;
        const bool snapped = SnapPointsToLineEnds(*fixed, *moving, at(c.origin), all, &r);
        EXPECT_EQ(snapped, c.snaps) << c.origin.x << ", " << c.origin.y;
        if (snapped && c.snaps) {
            EXPECT_EQ(r.point, c.point) << c.origin.x;
            EXPECT_EQ(r.tag, c.tag) << c.origin.x;
            EXPECT_FLOAT_EQ(r.normalAngle, 90);
        }
    }
    // Both ends within reach of one corner: the start wins.
    auto shortFace = fixedGrid({{MLine(0, 0, 10, 0), 90}});
    SnapResult r;
    ASSERT_TRUE(SnapPointsToLineEnds(*shortFace, *moving, at(Point(9, 0)), all, &r));
    EXPECT_EQ(r.point, Point(0, 0));
    // The first corner in the moving grid's order wins over a nearer later one.
    auto two = fixedGrid({{MLine(0, 0, 104, 0), 90}});
    ASSERT_TRUE(SnapPointsToLineEnds(*two, *moving, at(Point(5, 0)), all, &r));
    EXPECT_EQ(r.tag, 315);
    EXPECT_EQ(r.point, Point(0, 0));
}

TEST(SnapGrid, ARefusedFaceGivesNoPointSnapFromEitherEnd)
{
    auto fixed = fixedGrid({{MLine(0, 0, 10, 0), 90}});
    auto moving = boxGrid();
    SnapResult r;
    EXPECT_FALSE(SnapPointsToLineEnds(*fixed, *moving, at(Point(5, 0)), RefuseEverything(), &r));
}

TEST(SnapGrid, TheOrientationSelectorAcceptsOnlyFacesLookingAtTheItem)
{
    auto moving = boxGrid();
    // The item's centre lies at (50, 125); a face along y = 0 from x 0 to 100.
    const SGLineSelector_Orientation selector(*moving, at(Point(0, 100)));
    EXPECT_EQ(selector.reference, Point(50, 125));
    EXPECT_TRUE(selector.Accept(MLine(0, 0, 100, 0), 90));    // looks towards larger y, at the item
    EXPECT_FALSE(selector.Accept(MLine(0, 0, 100, 0), 270));  // looks away
    EXPECT_TRUE(selector.Accept(MLine(0, 0, 100, 0), 0));     // sideways, 90 off
    EXPECT_FALSE(selector.Accept(MLine(0, 0, 100, 0), 181));  // 89 off
}

TEST(SnapGrid, DockingOffsetsOnStraightAndSlantedFaces)
{
    const double s = std::sqrt(0.5);
    const struct {
        const char* name;
        MLine fixed, moving;
        bool docks;
        Point offset;
    } cases[] = {
        {"below a horizontal face", MLine(0, 0, 300, 0), MLine(100, 15, 0, 15), true, {0, -15}},
        {"midpoint at the face's end", MLine(0, 0, 300, 0), MLine(350, 10, 250, 10), true, {0, -10}},
        {"midpoint just beyond the end", MLine(0, 0, 300, 0), MLine(350.2, 10, 250.2, 10), false, {}},
        {"too far from the face", MLine(0, 0, 300, 0), MLine(100, 25, 0, 25), false, {}},
        {"beside a vertical face", MLine(0, 0, 0, 300), MLine(-12, 0, -12, 100), true, {12, 0}},
        {"across a slanted face", MLine(0, 0, 300, 300), MLine(100, 90, 130, 110), true, {-7.5, 7.5}},
        {"parallel to a slanted face", MLine(0, 0, 300, 300), MLine(100, 90, 150, 140), true, {-5, 5}},
        {"parallel, past the slanted face", MLine(0, 0, 300, 300), MLine(320, 310, 340, 330), false, {}},
        {"parallel, 25 from the slanted face", MLine(0, 0, 300, 300),
         MLine(100 + 25 * s, 100 - 25 * s, 150 + 25 * s, 150 - 25 * s), false, {}},
    };
    for (const auto& c : cases) {
        Point out;
        EXPECT_EQ(LineDockingOffset(c.fixed, c.moving, &out), c.docks) << c.name;
        if (c.docks) {
            EXPECT_NEAR(out.x, c.offset.x, 1e-6) << c.name;
            EXPECT_NEAR(out.y, c.offset.y, 1e-6) << c.name;
        }
    }
}

TEST(SnapGrid, LineSnapDocksAParallelSideAndSkipsFacesWithTheSameNormal)
{
    const auto& all = SGLineSelector_AcceptEverything::shared();
    auto moving = boxGrid();
    // A face along y = 0 looking down; the box's north side 12 below it.
    auto face = fixedGrid({{MLine(0, 0, 300, 0), 90}});
    SnapResult r;
    ASSERT_TRUE(SnapLinesToLines(*face, *moving, at(Point(40, 12)), all, &r));
    EXPECT_EQ(r.tag, 180);
    EXPECT_EQ(r.point, Point(90, 0));
    EXPECT_FLOAT_EQ(r.normalAngle, 90);
    // A face looking up has the north side's own normal: no dock.
    auto away = fixedGrid({{MLine(0, 0, 300, 0), 270}});
    EXPECT_FALSE(SnapLinesToLines(*away, *moving, at(Point(40, 12)), all, &r));
}

TEST(SnapGrid, ASideExactlyParallelToASlantedFaceDocksFlush)
{
    // A face at 45 degrees looking towards larger y; the box turned by 45 lies parallel below it.
    const MLine f(0, 0, 400, 400);
    auto face = fixedGrid({{f, 135}});
    auto moving = boxGrid();
    const SnapTransform t{Point(127, 173), fw::Size(100, 50), 45};
    const MLine north = t.apply(moving->lines[2].line);
    const Point mid((north.start.x + north.end.x) / 2, (north.start.y + north.end.y) / 2);
    const double gap = std::abs(DistanceFromPointToLine(mid, f));
    ASSERT_LT(gap, 20);
    SnapResult r;
    ASSERT_TRUE(SnapLinesToLines(*face, *moving, t, SGLineSelector_AcceptEverything::shared(), &r));
    EXPECT_EQ(r.tag, 180);
    EXPECT_NEAR(r.point.x, r.point.y, 1e-4);  // on the face's line
}
