#include "Classes/Building/TriangleFacade.h"
#include "Classes/Building/TrianglePreValidate.h"
#include "Platform/Core/Log.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "OutlineGenerators.h"
#include "TriangulationFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <limits>
#include <thread>

namespace {

// Every sample point inside the polygon lies in exactly one triangle and every one outside
// in none; the triangle areas add up to the polygon's area.
void expectExactCover(const Points& polygon, const Triangulation& t)
{
    // Points left on one line after clipping need no triangles of their own.
    ASSERT_LE(t.triangleCount(), polygon.size() - 2);
    ASSERT_GT(t.triangleCount(), 0u);
    const double area = shoelaceArea(polygon);
    EXPECT_NEAR(t.areaSQCM(), area, area * 1e-3);  // a single-precision sum
    std::vector<PlanPolygon> triangles;
    double sum = 0;
    for (const auto& tri : t.triangles()) {
        triangles.emplace_back(Points{tri->pt1(), tri->pt2(), tri->pt3()});
        sum += shoelaceArea(Points{tri->pt1(), tri->pt2(), tri->pt3()});
    }
    EXPECT_NEAR(sum, area, area * 1e-9);
    const PlanPolygon outline(polygon);
    const fw::Rect b = outline.bounds();
    const int steps = 60;
    int inside = 0;
    for (int i = 0; i < steps; ++i) {
        for (int j = 0; j < steps; ++j) {
            const fw::Point p(b.origin.x + b.size.width * (i + 0.5137) / steps, b.origin.y + b.size.height * (j + 0.4711) / steps);
            int hits = 0;
            for (const auto& tri : triangles)
                hits += tri.containsPoint(p) ? 1 : 0;
            const bool in = outline.containsPoint(p);
            inside += in;
            ASSERT_EQ(hits, in ? 1 : 0) << "at " << p.x << ", " << p.y;
        }
    }
    EXPECT_GT(inside, 0);
}

struct Shape {
    const char* name;
    Points points;
    bool validates;
};

std::vector<Shape> shapes()
{
    Points collinear{{0, 0}, {100, 0}, {200, 0}, {300, 0}, {300, 150}, {300, 300}, {150, 300}, {0, 300}, {0, 150}};
    // Outline that touches itself at (100, 100): two stubs at one point.
    Points touching{{0, 0}, {100, 0}, {100, 100}, {200, 100}, {200, 200}, {100, 200}, {100, 100}, {0, 100}};
    // A duplicated corner: refused by the pre-validation, clipped without it.
    Points duplicate{{0, 0}, {0, 0}, {300, 0}, {300, 200}, {0, 200}};
    // The first ear's new side runs exactly through the inner corner (100, 200).
    Points lThroughCorner{{0, 0}, {300, 0}, {300, 200}, {100, 200}, {100, 300}, {0, 300}};
    // Less than a tenth of a millimetre high in the middle.
    Points sliver{{0, 0}, {1000, 0.004}, {2000, 0}, {2000, 0.009}, {0, 0.009}};
    return {
        {"square", rectangle(300, 300), true},
        {"convex 12-gon", regularPolygon(12, 500), true},
        {"convex 200-gon", regularPolygon(200, 2000), true},
        {"L shape", lShape(), true},
        {"square L shape", squareLShape(), true},
        {"star", star(7, 500, 150), true},
        {"spiral", spiral(3, 15), true},
        {"comb", comb(12), true},
        {"fine spiral", spiral(6, 4), true},
        {"long comb", comb(80), true},
        {"collinear points", collinear, true},
        {"touches itself", touching, true},
        {"duplicate point", duplicate, false},
        {"L with a corner on the first diagonal", lThroughCorner, true},
        {"sliver", sliver, false},
    };
}

// Each shape in both orientations: covered exactly, without a log line, and the triangles
// still fit when nothing has moved.
void expectShapesCovered(const std::vector<Shape>& shapes)
{
    for (const Shape& s : shapes) {
        for (bool reverse : {false, true}) {
            SCOPED_TRACE(std::string(s.name) + (reverse ? " reversed" : ""));
            const Points points = reverse ? reversed(s.points) : s.points;
            TestSource source(points);
            fw::LogCapture log;
            auto t = TriangleFacade::trianglesForTriangulationSource(&source, s.validates);
            expectExactCover(points, *t);
            const int reloads = source.reloads;
            t->invalidate();
            EXPECT_EQ(source.reloads, reloads) << "rebuilt without a move";
            EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join("\n").toStdString();
        }
    }
}

}  // namespace

TEST(Triangulation, CoversSimplePolygonsExactlyInEitherOrientation) { expectShapesCovered(shapes()); }

// Outlines that touch themselves are covered exactly with the default entry: corners shared
// by lobes, a corner on another side, sides of two lobes on one line through their corner.
TEST(Triangulation, CoversOutlinesThatTouchThemselvesExactly)
{
    auto outline = [](std::initializer_list<double> xy) {
        Points p;
        for (auto it = xy.begin(); it != xy.end(); it += 2)
            p.push_back({it[0], it[1]});
        return p;
    };
    expectShapesCovered({
        {"two squares at one corner", outline({0, 0, 100, 0, 100, 100, 200, 100, 200, 200, 100, 200, 100, 100, 0, 100}), true},
        {"three lobes meeting at two corners",
         outline({237, 44, 200, 44, 237, 29, 237, 44, 255, 29, 146, 15, 0, 15, 146, 0, 146, 15, 255, 15, 328, 103}), true},
        {"a lobe in the notch of a reflex corner",
         outline({0, 0, 400, 0, 400, 400, 200, 200, 230, 290, 180, 300, 200, 200, 0, 400}), true},
        {"a corner on another side", outline({0, 0, 400, 0, 400, 300, 300, 300, 200, 0, 100, 300, 0, 300}), true},
        {"two triangles whose sides meet on one line", outline({0, 0, 200, 0, 100, 100, 200, 200, 0, 200, 100, 100}), true},
        {"four lobes round a corner, sides on two lines",
         outline({0, 0, 300, 50, 50, 300, 0, 0, -50, 300, -300, 50, 0, 0, -300, -50, -50, -300, 0, 0, 50, -300, 300, -50}), true},
    });
}

// A node listed twice (an outline that comes back to it) is one object at two positions:
// triangles name it by its first position, in both orientations.
TEST(Triangulation, TrianglesNameANodeListedTwiceByItsFirstPosition)
{
    const Points shapes[] = {
        {{237, 44}, {200, 44}, {237, 29}, {237, 44}, {255, 29}, {146, 15}, {0, 15}, {146, 0}, {146, 15}, {255, 15}, {328, 103}},
        {{0, 0}, {100, 0}, {100, 100}, {200, 100}, {200, 200}, {100, 200}, {100, 100}, {0, 100}},
        {{0, 0}, {300, 50}, {50, 300}, {0, 0}, {-50, 300}, {-300, 50}, {0, 0}, {-300, -50}, {-50, -300}, {0, 0}, {50, -300}, {300, -50}},
    };
    for (const auto& [shape, reversed] : {std::pair{0, false}, {0, true}, {1, false}, {1, true}, {2, false}, {2, true}}) {
        const Points& listed = shapes[shape];
        const Points p = reversed ? Points(listed.rbegin(), listed.rend()) : listed;
        TestSource source(p);
        std::vector<uint64_t> first(p.size());
        for (size_t i = 0; i < p.size(); ++i) {
            first[i] = i;
            for (size_t j = 0; j < i; ++j) {
                if (p[i] == p[j]) {
                    source.stubs[i] = source.stubs[j];
                    first[i] = j;
                    break;
                }
            }
        }
        const fw::Ref<Triangulation> t = TriangleFacade::trianglesForTriangulationSource(&source, false);
        ASSERT_GT(t->triangleCount(), 0u) << shape << (reversed ? " reversed" : " as listed");
        for (const auto& poly : t->triangles()) {
            for (const uint64_t i : {poly->index1(), poly->index2(), poly->index3()}) {
                ASSERT_LT(i, p.size());
                EXPECT_EQ(i, first[i]) << shape << (reversed ? " reversed" : " as listed") << ": position " << i << " repeats an earlier node";
            }
        }
        EXPECT_NEAR(t->areaSQCM(), shoelaceArea(p), 1e-9 * shoelaceArea(p));
    }
}

TEST(Triangulation, ClipsTheSquareInItsFixedOrder)
{
    TestSource source(rectangle(100, 100));
    auto t = TriangleFacade::trianglesForTriangulationSource(&source);
    ASSERT_EQ(t->triangleCount(), 2u);
    const Poly& first = *t->triangles()[0];
    const Poly& last = *t->triangles()[1];
    EXPECT_EQ(std::vector<uint64_t>({first.index1(), first.index2(), first.index3()}), std::vector<uint64_t>({3, 0, 1}));
    EXPECT_EQ(std::vector<uint64_t>({last.index1(), last.index2(), last.index3()}), std::vector<uint64_t>({1, 2, 3}));
    EXPECT_EQ(source.reloads, 1);
    EXPECT_EQ(source.changes, 1);
}

namespace {

std::vector<Triangulation::Corners> cornersOf(const Points& p)
{
    TestSource source(p);
    return TriangleFacade::trianglesForTriangulationSource(&source, false)->triangleCorners();
}

// A source that triangulates another ring while its own is being triangulated (between the
// reading of its points and their clipping).
struct NestingSource : TestSource {
    using TestSource::TestSource;
    bool roomIsValid() override
    {
        TestSource other(otherRing);
        inner = TriangleFacade::trianglesForTriangulationSource(&other, true)->triangleCorners();
        return true;
    }
    Points otherRing;
    std::vector<Triangulation::Corners> inner;
};

}  // namespace

TEST(Triangulation, ATriangulationStartedWhileAnotherRunsLeavesItsPointsAlone)
{
    Points rotated = lShape();
    std::rotate(rotated.begin(), rotated.begin() + 2, rotated.end());
    for (const Points& other : {rotated, Points(outlines::convexOutline(300, 40))}) {
        ASSERT_NE(cornersOf(other), cornersOf(lShape()));
        NestingSource source(lShape());
        source.otherRing = other;
        const auto t = TriangleFacade::trianglesForTriangulationSource(&source, true);
        EXPECT_EQ(t->triangleCorners(), cornersOf(lShape())) << other.size();
        EXPECT_EQ(source.inner, cornersOf(other)) << other.size();
    }
}

TEST(Triangulation, LShapeLeavesTheNotchUncovered)
{
    TestSource source(lShape());
    auto t = TriangleFacade::trianglesForTriangulationSource(&source);
    ASSERT_EQ(t->triangleCount(), 4u);
    for (const auto& tri : t->triangles())
        EXPECT_FALSE(PlanPolygon(Points{tri->pt1(), tri->pt2(), tri->pt3()}).containsPoint({300, 300}));
}

TEST(Triangulation, PreValidationRefusesShortEdgesAndSpikes)
{
    const Points shortEdge{{0, 0}, {300, 0}, {300, 0.5}, {300, 200}, {0, 200}};
    // The outline runs out to (500, 100) and straight back along itself.
    const Points spike{{0, 0}, {300, 0}, {300, 100}, {500, 100}, {300, 100.2}, {300, 200}, {0, 200}};
    for (const Points& p : {shortEdge, spike}) {
        TestSource source(p);
        EXPECT_TRUE(TrianglePreValidate::triangulationMightFail(source.stubs));
        EXPECT_EQ(TriangleFacade::trianglesForTriangulationSource(&source, true)->triangleCount(), 0u);
        EXPECT_GT(TriangleFacade::trianglesForTriangulationSource(&source, false)->triangleCount(), 0u);
    }
    TestSource single(Points{{5, 5}});
    EXPECT_TRUE(TrianglePreValidate::triangulationMightFail(single.stubs));
    EXPECT_FALSE(TrianglePreValidate::triangulationMightFail({}));
    EXPECT_FALSE(TrianglePreValidate::triangulationMightFail(TestSource(lShape()).stubs));
}

TEST(Triangulation, InvalidRoomOrTooFewPointsGiveNoTriangles)
{
    fw::LogCapture log;
    TestSource two(Points{{0, 0}, {100, 0}});
    EXPECT_EQ(TriangleFacade::trianglesForTriangulationSource(&two, false)->triangleCount(), 0u);
    TestSource invalid(rectangle(100, 100));
    invalid.valid = false;
    EXPECT_EQ(TriangleFacade::trianglesForTriangulationSource(&invalid)->triangleCount(), 0u);
    EXPECT_EQ(invalid.reloads, 0);  // it never held triangles
    EXPECT_EQ(invalid.changes, 1);
    EXPECT_EQ(TriangleFacade::trianglesForTriangulationSource(&invalid, false)->triangleCount(), 2u);
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST(Triangulation, NotANumberGivesNoTrianglesAndOneLogLine)
{
    Points bad = lShape();
    bad[3].x = std::nan("");
    for (bool validates : {true, false}) {
        TestSource source(bad);
        fw::LogCapture log;
        auto t = TriangleFacade::trianglesForTriangulationSource(&source, validates);
        EXPECT_EQ(t->triangleCount(), 0u);
        EXPECT_EQ(log.lines().size(), 1) << log.lines().join("\n").toStdString();
        log.clear();
        t->invalidateByFlushingTriangles();
        EXPECT_EQ(t->triangleCount(), 0u);
        EXPECT_EQ(log.lines().size(), 1);
    }
    // Without a triangulation object: none either, said once, whichever corner it is.
    for (size_t at = 0; at < 3; ++at) {
        Points ring = rectangle(400, 300);
        ring[at].y = at == 1 ? std::numeric_limits<double>::infinity() : std::nan("");
        std::vector<Triangulation::Corners> corners{{0, 1, 2}};
        fw::LogCapture log;
        Triangulation::trianglesOfRing(ring.data(), ring.size(), corners);
        EXPECT_TRUE(corners.empty()) << at;
        EXPECT_EQ(log.lines().size(), 1) << at;
    }
    // A good polygon that turns bad loses its triangles and tells its source.
    TestSource source(lShape());
    auto t = TriangleFacade::trianglesForTriangulationSource(&source);
    ASSERT_EQ(t->triangleCount(), 4u);
    source.movePoint(2, {std::nan(""), 0});
    fw::LogCapture log;
    t->invalidate();
    EXPECT_EQ(t->triangleCount(), 0u);
    EXPECT_EQ(source.reloads, 2);
    EXPECT_EQ(log.lines().size(), 1);
}

TEST(Triangulation, KeepsTrianglesThatStillFitAndRebuildsOthers)
{
    TestSource source(rectangle(300, 300));
    auto t = TriangleFacade::trianglesForTriangulationSource(&source);
    const std::vector<fw::Ref<Poly>> before = t->triangles();
    source.movePoint(2, {310, 305});
    t->invalidate();
    EXPECT_EQ(t->triangles(), before);
    EXPECT_EQ(source.reloads, 1);
    EXPECT_EQ(source.changes, 2);
    // C pulled across the diagonal B-D: the square becomes an arrow head.
    source.movePoint(2, {100, 100});
    t->invalidate();
    EXPECT_NE(t->triangles(), before);
    EXPECT_EQ(source.reloads, 2);
    expectExactCover(source.points(), *t);
    // A point more: the old positions name other corners.
    source.setPoints({{0, 0}, {150, -50}, {300, 0}, {300, 300}, {0, 300}});
    t->invalidate();
    expectExactCover(source.points(), *t);
}

// The triangles of a pentagon still pass the ear test on its corners once they have moved so
// far that the outline crosses itself; kept, they would give the crossed outline the area of its
// old shape, where clipping it afresh gives none. A room's area must not hang on its history.
TEST(Triangulation, RebuildsTrianglesOfAnOutlineThatCrossesItself)
{
    const Points before = {{450, 60}, {310, 80}, {310, 320}, {60, 140}, {190, 60}};
    const Points crossed = {{207, -95}, {179, 245}, {301, 302}, {140, 127}, {191, 248}};
    TestSource source(before);
    auto t = TriangleFacade::trianglesForTriangulationSource(&source);
    ASSERT_EQ(t->triangleCount(), 3u);
    for (size_t i = 0; i < crossed.size(); ++i)
        source.movePoint(i, crossed[i]);
    fw::LogCapture log;
    t->invalidate();
    TestSource fresh(crossed);
    auto clippedAfresh = TriangleFacade::trianglesForTriangulationSource(&fresh);
    EXPECT_EQ(t->triangleCount(), clippedAfresh->triangleCount());
    EXPECT_EQ(t->areaSQCM(), clippedAfresh->areaSQCM());
    EXPECT_EQ(source.reloads, 2);
}

// The objects are made from the positions on the first call, once, however many threads ask.
TEST(Triangulation, MakesTriangleObjectsOnceFromItsPositions)
{
    TestSource source(star(12, 500, 200));
    auto t = TriangleFacade::trianglesForTriangulationSource(&source);
    ASSERT_EQ(t->triangleCount(), 22u);
    const std::vector<fw::Ref<Poly>>* seen[2] = {};
    std::thread other([&] { seen[0] = &t->triangles(); });
    seen[1] = &t->triangles();
    other.join();
    ASSERT_EQ(seen[0], seen[1]);
    const std::vector<fw::Ref<Poly>> objects = t->triangles();
    ASSERT_EQ(objects.size(), t->triangleCorners().size());
    for (size_t i = 0; i < objects.size(); ++i) {
        const Triangulation::Corners& c = t->triangleCorners()[i];
        EXPECT_EQ(objects[i]->triangulationSource(), &source);
        EXPECT_EQ((Triangulation::Corners{uint32_t(objects[i]->index1()), uint32_t(objects[i]->index2()), uint32_t(objects[i]->index3())}), c);
    }
    // A clipping afresh makes new objects.
    t->invalidateByFlushingTriangles();
    EXPECT_NE(t->triangles()[0], objects[0]);
}

TEST(Triangulation, FindsTrianglesByNodeUniques)
{
    TestSource source(rectangle(100, 100));  // uniques 100 to 103
    auto t = TriangleFacade::trianglesForTriangulationSource(&source);
    EXPECT_EQ(t->triangleForNodeUnique1("100", "101"), t->triangles()[0].get());
    EXPECT_EQ(t->triangleForNodeUnique("102"), t->triangles()[1].get());
    fw::LogCapture log;
    EXPECT_EQ(t->triangleForNodeUnique1("100", "999"), nullptr);
    const QStringList lines = log.lines();
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[0], "-[Triangulation triangleForNodeUnique1:andNodeUnique2:] - <<<");
    EXPECT_EQ(lines[1], "-[Triangulation triangleForNodeUnique1:andNodeUnique2:] - poly uniques : 103, 100, 101");
    EXPECT_EQ(lines[4], "-[Triangulation triangleForNodeUnique1:andNodeUnique2:] - result == NULL");
    EXPECT_EQ(lines[5], "-[Triangulation triangleForNodeUnique1:andNodeUnique2:] - triangleCount : 2");
    EXPECT_EQ(lines[7], "-[Triangulation triangleForNodeUnique1:andNodeUnique2:] - pNodeUnique2 : 999");
    log.clear();
    EXPECT_EQ(t->triangleForNodeUnique("999"), nullptr);
    EXPECT_EQ(log.lines(), QStringList{"-[Triangulation triangleForNodeUnique:] - result == NULL"});
}

TEST(Poly, ReadsCornersThroughItsSourceAndLogsOutOfBounds)
{
    TestSource source(Points{{0, 0}, {400, 0}, {0, 300}});
    auto p = Poly::polyWithTriangulationSource(&source, 0, 1, 2);
    EXPECT_FLOAT_EQ(p->areaSQCM(), 60000.0f);
    EXPECT_EQ(p->center(), fw::Point(400.0 / 3, 100));
    EXPECT_EQ(p->rect(), fw::Rect(0, 0, 400, 300));
    EXPECT_TRUE(p->containsNodeUnique("101"));
    EXPECT_FALSE(p->containsNodeUnique("104"));
    source.movePoint(1, {800, 0});
    EXPECT_FLOAT_EQ(p->areaSQCM(), 120000.0f);

    auto out = Poly::polyWithTriangulationSource(&source, 0, 1, 7);
    fw::LogCapture log;
    EXPECT_EQ(out->pt3(), fw::Point());
    EXPECT_TRUE(out->unique3().isNull());
    EXPECT_FALSE(out->nodeStub3());
    EXPECT_EQ(out->rect(), fw::Rect(0, 0, 800, 0));
    EXPECT_EQ(log.lines(), QStringList({"-[Poly pt3] - index out of bounds!", "-[Poly unique3] - index out of bounds!",
                                        "-[Poly nodeStub3] - index out of bounds!", "-[Poly rect] - _index3 out of bounds!"}));
}

// The area comes from the cross product of two sides: a third corner a hair off a slanted
// first side still counts, and corners far from the origin keep their full precision.
TEST(Poly, AreaIsHalfTheCrossProductOfTwoSides)
{
    struct Case {
        const char* what;
        Points corners;
        double area;
    };
    const double off = 0.05 / std::sqrt(1.25);  // 0.05 cm from the line through (0,0), (1000,500)
    const Case cases[] = {
        {"right triangle", {{0, 0}, {400, 0}, {0, 300}}, 60000},
        {"clockwise", {{0, 0}, {0, 300}, {400, 0}}, 60000},
        {"sliver off a slanted side", {{0, 0}, {1000, 500}, {500 - 0.5 * off, 250 + off}}, 0.5 * std::hypot(1000, 500) * 0.05},
        {"sliver the other side", {{0, 0}, {1000, 500}, {2000 + 0.5 * off, 1000 - off}}, 0.5 * std::hypot(1000, 500) * 0.05},
        {"far from the origin", {{0, 100000.3}, {1000, 100000.3}, {0, 100001.3}}, 500},
        {"third corner on the side", {{0, 0}, {1000, 500}, {500, 250}}, 0},
        {"two corners on top of each other", {{10, 10}, {10, 10}, {300, 40}}, 0},
    };
    for (const Case& c : cases) {
        TestSource source(c.corners);
        auto p = Poly::polyWithTriangulationSource(&source, 0, 1, 2);
        EXPECT_NEAR(p->areaSQCM(), c.area, c.area * 1e-6) << c.what;
    }
}

TEST(TriangleFacade, RendersTrianglesIntoTheCurrentContext)
{
    TestSource source(rectangle(100, 100));
    auto t = TriangleFacade::trianglesForTriangulationSource(&source);
    fw::LogCapture log;
    TriangleFacade::renderTriangulation(t.get(), 1);  // nowhere to draw
    EXPECT_EQ(log.count("no current graphics context"), 1);

    auto image = fw::Image::imageWithPixelSize(120, 120, fw::Size(120, 120));
    auto context = fw::GraphicsContext::graphicsContextWithImage(image, false);
    fw::GraphicsContext::pushContext(context);
    TriangleFacade::renderTriangulation(t.get(), 2);
    const fw::Color inside = context->readPixel({70, 20});
    const fw::Color outside = context->readPixel({110, 110});
    fw::GraphicsContext::popContext();
    context->finish();
    EXPECT_GT(inside.alpha, 0.1);   // the red fill
    EXPECT_LT(outside.alpha, 0.01);
}
