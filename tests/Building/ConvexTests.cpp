/*
 * Turns room outlines into triangles, has them merged into convex pieces and checks the pieces
 * with measures worked out independently. A ConvexRoom supplies the points and owns the
 * triangulation, ConvexFacade makes the list from it, and expectConvexCover compares the two.
 * Other tests hand small sources straight to the convexity check and to the area-weighted centre.
 * Where a message is expected, a log capture has to be open before the call, since the logged
 * lines are compared exactly.
 */
#include "Classes/Building/ConvexListGrow.h"
#include "Classes/Building/ConvexUtils.h"
#include "Classes/Building/TriangleFacade.h"
#include "Platform/Core/Log.h"
#include "TriangulationFixtures.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using ConvexRoom = TriangulatedSource;

// The order of the indices is the order of the corners along the outline, and both the convexity
// and the area check depend on it.
Points outlineOf(const ConvexQueue& c, const Points& points)
{
    Points r;
    for (uint32_t i : c.indices())
        r.push_back(points[i]);
    return r;
}

// Convex by cross products, independent of the angle test under test.
bool isGeometricallyConvex(const Points& p)
{
    // Zero means that no real turn has been met yet. The first turn sets the direction, so
    // outlines of either winding pass and only a change of direction fails.
    int sign = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const fw::Point& a = p[i];
        const fw::Point& b = p[(i + 1) % p.size()];
        const fw::Point& c = p[(i + 2) % p.size()];
        // For (0, 0), (100, 0), (100, 100) this gives 100 * 100 - 0 * 0 = 10000, a turn to the
        // positive side. The same corner walked backwards gives -10000.
        const double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        // Corners on a straight side turn neither way and must not set or break the direction.
        if (std::fabs(cross) < 1e-6)
            continue;
        const int s = cross > 0 ? 1 : -1;
        if (sign != 0 && s != sign)
            return false;
        sign = s;
    }
    return true;
}

// Every triangle lies in exactly one piece; each piece is convex and its outline is the
// union of its triangles.
void expectConvexCover(ConvexRoom& room, const ConvexListGrow& list)
{
    const Points points = room.points();
    // A multiset keeps repeats, so a triangle placed in two pieces is counted twice and shows up
    // below.
    std::multiset<const Poly*> placed;
    for (const auto& piece : list.convexes()) {
        const Points outline = outlineOf(*piece, points);
        EXPECT_TRUE(isGeometricallyConvex(outline));
        EXPECT_TRUE(ConvexUtils::indicesAreConvex(piece->indices(), room.stubs));
        // Points are in centimetres, hence the division by 10000. The tolerance is a thousandth of
        // the area but never below 0.001: 0.025 for a piece of 25 square metres.
        EXPECT_NEAR(shoelaceArea(outline) / 10000.0, piece->areaSQM(), 1e-3 * std::max(1.0f, piece->areaSQM()));
        for (const auto& t : piece->polys())
            placed.insert(t.get());
    }
    // Equal totals rule out strays and repeats, and the loop then finds each triangle exactly
    // once.
    ASSERT_EQ(placed.size(), room.owned->triangleCount());
    for (const auto& t : room.owned->triangles())
        EXPECT_EQ(placed.count(t.get()), 1u);
}

}  // namespace

TEST(Convex, SmallRectangleIsOnePiece)
{
    ConvexRoom room(rectangle(400, 300));
    auto list = ConvexFacade::convexListForTriangulationSource(&room);
    ASSERT_EQ(list->convexes().size(), 1u);
    EXPECT_FLOAT_EQ(list->convexes()[0]->areaSQM(), 12);
    // Four corners remain from two triangles, so their shared diagonal is no longer part of the
    // outline.
    EXPECT_EQ(list->convexes()[0]->indices().size(), 4u);
    expectConvexCover(room, *list);
}

TEST(Convex, PiecesGrowToTwentySquareMetres)
{
    ConvexRoom room(rectangle(1000, 500));
    auto list = ConvexFacade::convexListForTriangulationSource(&room);
    // The room has 50 square metres and falls into two triangles of 25. Each is already past 20,
    // so they are not joined although together they would be convex.
    ASSERT_EQ(list->convexes().size(), 2u);
    EXPECT_FLOAT_EQ(list->convexes()[0]->areaSQM(), 25);
    EXPECT_FLOAT_EQ(list->convexes()[1]->areaSQM(), 25);
    expectConvexCover(room, *list);
}

TEST(Convex, LShapedRoomNeedsTwoPiecesThatLeaveTheInnerCornerOut)
{
    ConvexRoom room(lShape());
    auto list = ConvexFacade::convexListForTriangulationSource(&room);
    // The exact number depends on how the room was cut into triangles, but an L can never be a
    // single convex piece.
    EXPECT_GE(list->convexes().size(), 2u);
    for (const auto& piece : list->convexes())
        EXPECT_FALSE(PlanPolygon(outlineOf(*piece, room.points())).containsPoint({400, 300}));
    expectConvexCover(room, *list);
}

TEST(Convex, PiecesCoverEveryShape)
{
    const std::vector<Points> shapes{regularPolygon(30, 300), star(6, 600, 200), comb(10), spiral(2, 20), reversed(lShape()), squareLShape()};
    for (const Points& p : shapes) {
        ConvexRoom room(p);
        // Without this check a shape that failed to triangulate would pass, as no triangles and no
        // pieces agree with each other.
        ASSERT_GT(room.owned->triangleCount(), 0u);
        fw::LogCapture log;  // the spiral has more triangles than growing has steps
        auto list = ConvexFacade::convexListForTriangulationSource(&room);
        expectConvexCover(room, *list);
    }
}

TEST(Convex, RunningOutOfStepsStillPlacesEveryTriangle)
{
    // Enough small triangles that growing uses up its 1000 steps.
    ConvexRoom room(regularPolygon(400, 300));
    fw::LogCapture log;
    auto list = ConvexFacade::convexListForTriangulationSource(&room);
    // The whole log is compared, so the message has to appear exactly once.
    EXPECT_EQ(log.lines(), QStringList{"-[ConvexListGrow(Reprocess) _fusionTriangles] - loopCounter <= 0"});
    expectConvexCover(room, *list);
}

TEST(Convex, NoTrianglesNoPieces)
{
    fw::LogCapture quiet;
    auto plain = fw::make<ConvexListGrow>();
    plain->init();
    plain->invalidate();
    EXPECT_TRUE(plain->convexes().empty());
    EXPECT_EQ(quiet.lines(), QStringList{"-[ConvexListGrow init] - invalid initializer! ('ConvexListGrow')"});

    ConvexRoom room(Points{{0, 0}, {100, 0}});
    EXPECT_TRUE(ConvexFacade::convexListForTriangulationSource(&room)->convexes().empty());
    ConvexRoom refused(lShape());
    refused.valid = false;
    refused.owned->invalidate();
    auto list = ConvexFacade::convexListForTriangulationSource(&refused);
    EXPECT_TRUE(list->convexes().empty());
    refused.valid = true;
    // Validity has changed, so the triangulation is told to start over first, and then the list
    // that was built from it while it was empty.
    refused.owned->invalidate();
    list->invalidate();
    expectConvexCover(refused, *list);
}

TEST(Convex, ConvexityByTurningClasses)
{
    fw::LogCapture log;
    EXPECT_FALSE(ConvexUtils::pointsAreConcave(TestSource(rectangle(100, 100)).stubs));
    EXPECT_FALSE(ConvexUtils::pointsAreConcave(TestSource(reversed(rectangle(100, 100))).stubs));
    EXPECT_TRUE(ConvexUtils::pointsAreConcave(TestSource(Points{{0, 0}, {100, 50}, {0, 100}, {30, 50}}).stubs));  // arrow head
    // A straight corner: fine among corners turning to smaller angles, not among the others.
    const Points straight{{0, 0}, {0, 100}, {50, 100}, {100, 100}, {100, 0}};
    // The corner (50, 100) lies on a straight side. The same five points pass in one direction and
    // count as concave in the other, so callers have to mind the winding.
    EXPECT_FALSE(ConvexUtils::pointsAreConcave(TestSource(straight).stubs));
    EXPECT_TRUE(ConvexUtils::pointsAreConcave(TestSource(reversed(straight)).stubs));
    EXPECT_FALSE(ConvexUtils::pointsAreConcave(TestSource(Points{{0, 0}, {1, 0}, {0, 1}}).stubs));
    // Checked before the two-point source is used, as that one does log.
    EXPECT_TRUE(log.lines().isEmpty());
    EXPECT_FALSE(ConvexUtils::pointsAreConcave(TestSource(Points{{0, 0}, {1, 0}}).stubs));
    EXPECT_EQ(log.lines(), QStringList{"+[ConvexUtils pointsAreConcave:] - point count < 3!"});
    // Index 9 points past the four corners, and the answer is then "not convex".
    EXPECT_FALSE(ConvexUtils::indicesAreConvex({0, 1, 9}, TestSource(rectangle(1, 1)).stubs));
    EXPECT_EQ(ConvexUtils::convexBreakIndicesFromPoints(TestSource(rectangle(100, 100)).stubs), std::vector<uint32_t>{});
}

TEST(Convex, CentreIsWeightedByArea)
{
    // Triangles of 6 and 2 square metres with centres at x = 0 and x = 1000.
    TestSource s(Points{{-300, 0}, {300, 0}, {0, 400}, {800, 0}, {1200, 0}, {1000, 200}});
    auto big = Poly::polyWithTriangulationSource(&s, 0, 1, 2);
    auto small = Poly::polyWithTriangulationSource(&s, 3, 4, 5);
    ASSERT_FLOAT_EQ(big->areaSQCM(), 120000);
    ASSERT_FLOAT_EQ(small->areaSQCM(), 40000);
    // The piece starts with the smaller triangle, so a centre taken from the first one would be
    // noticed.
    auto piece = ConvexQueue::convexWithPoly(small.get(), &s);
    piece->addPoly(big.get());
    const fw::Point c = piece->center();
    const fw::Point cs = small->center(), cb = big->center();
    // The larger triangle's share is 120000 / 160000 = 0.75. Along x this gives 1000 - 0.75 * 1000
    // = 250, where a plain mean would give 500.
    EXPECT_NEAR(c.x, cs.x + 0.75 * (cb.x - cs.x), 1e-2);
    EXPECT_NEAR(c.y, cs.y + 0.75 * (cb.y - cs.y), 1e-2);
    EXPECT_FLOAT_EQ(piece->areaSQM(), 16);
    fw::LogCapture log;
    auto empty = fw::make<ConvexQueue>();
    EXPECT_EQ(empty->center(), fw::Point());
    EXPECT_EQ(log.lines(), QStringList{"+[ConvexUtils(ConvexUtils_Center) centerOfConvex:] - poly count == 0"});
}
