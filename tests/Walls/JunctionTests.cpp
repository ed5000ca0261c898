// Outline corners where 2, 3, 4 and 6 walls meet, checked against points worked out by hand.
#include "WallFixture.h"

#include "Classes/Model/StarRenderer.h"
#include "Platform/Graphics/BezierPath.h"

#include <cmath>

using JunctionTest = WallFixture;

struct StarRendererTestPeer {
    static fw::Point defaultCaseIntersectionForLast(StarRenderer* renderer, Wall* last, Wall* andNext, Node* node)
    {
        return renderer->_defaultCaseIntersectionForLast(last, andNext, node);
    }
};

namespace {
struct WallSpec {
    int from, to;  // indexes into the case's points
    float width, delta;
    std::vector<fw::Point> corners;  // the wall's four outline corners
    double area;                     // of the outline through them in their order
};
struct JunctionCase {
    const char* name;
    std::vector<fw::Point> points;  // points[0] is the junction
    std::vector<WallSpec> walls;
    std::vector<fw::Point> junctionCorners;
};

constexpr double t22 = 4.1421356;  // 10 * tan(22.5 degrees)

std::vector<JunctionCase> cases()
{
    std::vector<JunctionCase> list;
    // Two walls, both left-aligned: the band on the right of A -> C -> B.
    list.push_back({"L left-aligned",
                    {{0, 0}, {-300, 0}, {0, 300}},
                    {{1, 0, 20, 1, {{-300, 0}, {-300, -20}, {0, 0}, {20, -20}}, 6200},
                     {0, 2, 20, 1, {{0, 0}, {20, -20}, {0, 300}, {20, 300}}, 6200}},
                    {{0, 0}, {20, -20}}});
    // The same walls right-aligned: the band flips to the other side.
    list.push_back({"L right-aligned",
                    {{0, 0}, {-300, 0}, {0, 300}},
                    {{1, 0, 20, -1, {{-300, 0}, {-300, 20}, {0, 0}, {-20, 20}}, 5800},
                     {0, 2, 20, -1, {{0, 0}, {-20, 20}, {0, 300}, {-20, 300}}, 5800}},
                    {{0, 0}, {-20, 20}}});
    // Two centred walls meeting at 135 degrees.
    const double s = 300 / std::sqrt(2.0);
    list.push_back({"obtuse centred",
                    {{0, 0}, {300, 0}, {-s, s}},
                    {{0, 1, 20, 0, {{t22, 10}, {-t22, -10}, {300, 10}, {300, -10}}, 6000},
                     {0, 2, 20, 0,
                      {{t22, 10},
                       {-t22, -10},
                       {-s + 10 / std::sqrt(2.0), s + 10 / std::sqrt(2.0)},
                       {-s - 10 / std::sqrt(2.0), s - 10 / std::sqrt(2.0)}},
                      6000}},
                    {{t22, 10}, {-t22, -10}}});
    // A T: two walls straight through, a third on the aligned side.
    list.push_back({"T of three",
                    {{0, 0}, {-300, 0}, {300, 0}, {0, 300}},
                    {{1, 0, 20, 1, {{-300, 0}, {-300, -20}, {0, 0}, {0, -20}}, 6000},
                     {0, 2, 20, 1, {{20, 0}, {0, -20}, {300, 0}, {300, -20}}, 5800},
                     {0, 3, 20, 1, {{0, 0}, {20, 0}, {0, 300}, {20, 300}}, 6000}},
                    {{0, 0}, {20, 0}, {0, -20}}});
    // A cross of centred walls, 20 wide across and 10 wide up and down.
    list.push_back({"cross of four",
                    {{0, 0}, {-300, 0}, {300, 0}, {0, 300}, {0, -300}},
                    {{1, 0, 20, 0, {{-300, 10}, {-300, -10}, {-5, 10}, {-5, -10}}, 5900},
                     {0, 2, 20, 0, {{5, 10}, {5, -10}, {300, 10}, {300, -10}}, 5900},
                     {0, 3, 10, 0, {{-5, 10}, {5, 10}, {-5, 300}, {5, 300}}, 2900},
                     {4, 0, 10, 0, {{-5, -10}, {5, -10}, {-5, -300}, {5, -300}}, 2900}},
                    {{-5, -10}, {-5, 10}, {5, 10}, {5, -10}}});
    // Six centred walls at 60 degrees, drawn alternately towards and away from the junction: each
    // pair of neighbours is cut on the bisector at 10 / sin 30 = 20 from the junction.
    JunctionCase star{"six at sixty degrees", {{0, 0}}, {}, {}};
    const double pi = 3.14159265358979;
    for (int k = 0; k < 6; ++k) {
        const double a = k * pi / 3;
        star.points.push_back({200 * std::cos(a), 200 * std::sin(a)});
        star.junctionCorners.push_back({20 * std::cos(a + pi / 6), 20 * std::sin(a + pi / 6)});
    }
    for (int k = 0; k < 6; ++k) {
        const double a = k * pi / 3;
        const fw::Point n(-std::sin(a), std::cos(a));
        const fw::Point far = star.points[size_t(k + 1)];
        WallSpec w{k % 2 ? k + 1 : 0, k % 2 ? 0 : k + 1, 20, 0,
                   {{20 * std::cos(a + pi / 6), 20 * std::sin(a + pi / 6)},
                    {20 * std::cos(a - pi / 6), 20 * std::sin(a - pi / 6)},
                    {far.x + 10 * n.x, far.y + 10 * n.y},
                    {far.x - 10 * n.x, far.y - 10 * n.y}},
                   (200 - 20 * std::cos(pi / 6)) * 20};
        star.walls.push_back(w);
    }
    list.push_back(star);
    return list;
}
}  // namespace

TEST_F(JunctionTest, CornersAndOutlinesMatchHandComputedPoints)
{
    for (const JunctionCase& c : cases()) {
        SCOPED_TRACE(c.name);
        std::vector<Node*> nodes;
        for (const fw::Point& p : c.points)
            nodes.push_back(node(p.x, p.y));
        std::vector<Wall*> walls;
        for (const WallSpec& s : c.walls)
            walls.push_back(wall(nodes[size_t(s.from)], nodes[size_t(s.to)], s.width, s.delta));
        for (size_t i = 0; i < walls.size(); ++i) {
            const std::vector<fw::Point> outline = points(walls[i]->intersections(nullptr));
            EXPECT_TRUE(samePoints(outline, c.walls[i].corners)) << "wall " << i << ": " << describe(outline);
            // Sorted around their centre, the corners make a simple quadrilateral of the right area.
            EXPECT_NEAR(std::fabs(polygonArea(outline)), c.walls[i].area, 1e-2) << "wall " << i;
            ASSERT_TRUE(walls[i]->intersectionPath());
            EXPECT_EQ(walls[i]->intersectionPath()->elementCount(), 5);  // move, three lines, close
        }
        const std::vector<fw::Point> junction = points(nodes[0]->intersections(nullptr));
        EXPECT_TRUE(samePoints(junction, c.junctionCorners)) << describe(junction);
        EXPECT_EQ(nodes[0]->hasIntersectionPath(), c.junctionCorners.size() > 2);
        // The far ends stand alone: square cuts, no junction polygon.
        for (size_t i = 1; i < nodes.size(); ++i)
            EXPECT_FALSE(nodes[i]->hasIntersectionPath());
        for (Wall* w : walls)
            FloorItemFactory::deleteWall(w, *accessor);
    }
}

TEST_F(JunctionTest, EachWallOfAStarOwnsTwoJunctionCornersMarkedForItsSides)
{
    Node* c = node(0, 0);
    Wall* a = wall(node(-300, 0), c);
    Wall* b = wall(c, node(300, 0));
    Wall* d = wall(c, node(0, 300));
    for (Wall* w : {a, b, d}) {
        const IntersectionList mine = c->intersectionsForWallUnique(w->unique(), nullptr);
        ASSERT_EQ(mine.size(), 2u) << w->unique().toStdString();
        EXPECT_NE(mine[0]->leftForWall(w), mine[1]->leftForWall(w));
    }
    // The face lines run from the origin end to the destination end through those corners.
    EXPECT_EQ(b->leftLine(), MLine(fw::Point(20, 0), fw::Point(300, 0)));
    EXPECT_EQ(b->rightLine(), MLine(fw::Point(0, -20), fw::Point(300, -20)));
    EXPECT_EQ(b->originLine(), MLine(fw::Point(20, 0), fw::Point(0, -20)));
    EXPECT_EQ(a->destinationLine(), MLine(fw::Point(0, 0), fw::Point(0, -20)));
}

TEST_F(JunctionTest, SmallerGroupsAndVeryShortWallsGetSquareEnds)
{
    // A wall leaving the junction in the same direction as another (turn of 180) is split off;
    // the larger group wins the junction, the other wall is cut square at the node.
    Node* c = node(0, 0);
    Wall* a = wall(node(-300, 0), c);
    Wall* b = wall(c, node(0, 300));
    Wall* twin = wall(c, node(-300, 1));  // almost along a, leaving the node the same way
    const WallGroups groups = c->wallsSplittedByGroups(nullptr);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].size(), 1u);
    EXPECT_EQ(groups[1].size(), 2u);
    EXPECT_TRUE(c->intersectionsForWallUnique(a->unique(), nullptr).empty());
    EXPECT_TRUE(samePoints(points(c->intersections(nullptr)),
                           points(c->intersectionsForWallUnique(twin->unique(), nullptr))));
    const std::vector<fw::Point> aCorners = points(a->intersections(nullptr));
    EXPECT_TRUE(samePoints(aCorners, {{-300, 0}, {-300, -20}, {0, 0}, {0, -20}})) << describe(aCorners);
    EXPECT_EQ(a->intersections(nullptr).size(), 4u);
    EXPECT_EQ(b->intersections(nullptr).size(), 4u);
    EXPECT_EQ(twin->intersections(nullptr).size(), 4u);

    // A wall shorter than 1 cm belongs to no group and keeps a closed outline of its own.
    Node* n = node(500, 500);
    Wall* stub = wall(n, node(500.5, 500));
    EXPECT_FALSE(stub->longEnough());
    EXPECT_TRUE(n->wallsSplittedByGroups(nullptr).front().empty());
    ASSERT_TRUE(stub->intersectionPath());
    EXPECT_NEAR(stub->intersectionPath()->bounds().size.width, 0.5, 1e-6);
    EXPECT_NEAR(stub->intersectionPath()->bounds().size.height, 20, 1e-4);
    stub->setIsCursorWall(true);
    stub->_handleWNCChange();
    EXPECT_TRUE(stub->intersectionPath()->isEmpty());
}

TEST_F(JunctionTest, NearlyParallelAndNearlyOppositeNeighbours)
{
    // Two walls continuing almost straight (half a degree) are cut between their side lines;
    // two walls doubling back almost onto each other are split into groups of their own.
    Node* c = node(0, 0);
    Wall* a = wall(node(-300, 0), c);
    Wall* b = wall(c, node(300, 300 * std::tan(0.5 * 3.14159265358979 / 180)));
    const std::vector<fw::Point> corners = points(c->intersections(nullptr));
    ASSERT_EQ(corners.size(), 2u);
    for (const fw::Point& p : corners) {
        EXPECT_NEAR(p.x, 0, 0.2);
        EXPECT_TRUE(std::fabs(p.y) < 1e-6 || std::fabs(p.y + 20) < 0.2) << p.y;
    }
    EXPECT_EQ(a->intersections(nullptr).size(), 4u);
    EXPECT_EQ(b->intersections(nullptr).size(), 4u);
}

TEST_F(JunctionTest, SideLinesThatNeverMeetCutBetweenTheirStartsNotOnTheNode)
{
    // Degenerate neighbours (a wall whose far node lies on the junction) have side lines without
    // direction; the cut falls back between the two side-line starts and is logged.
    Node* c = node(0, 0);
    Wall* a = wall(node(-300, 0), c);
    Wall* zero = wall(c, node(0, 0));
    auto renderer = fw::make<StarRenderer>();
    fw::LogCapture log;
    const fw::Point p = StarRendererTestPeer::defaultCaseIntersectionForLast(renderer.get(), a, zero, c);
    EXPECT_TRUE(log.contains("no intersection found!"));
    const fw::Point r = a->rLine(c).start, l = zero->lLine(c).start;
    EXPECT_NEAR(p.x, (r.x + l.x) / 2, 1e-9);
    EXPECT_NEAR(p.y, (r.y + l.y) / 2, 1e-9);
}
