/*
 * Checks the planes that give ceilings their heights, the integer rectangles by which ceilings are
 * compared, and virtual nodes. Planes are made from a height, a text or three points, then changed
 * and read back through their encoded text or through a helper that solves the plane equation for
 * the height. Shapes are built from triangulated outlines and compared with each other. For bad
 * input a log capture records what is written; it is cleared between cases, so that exact line
 * lists and counts cover one case at a time.
 */
#include "Classes/Building/CeilingShape.h"
#include "Classes/Building/PlaneDesc.h"
#include "Classes/Building/TriangleFacade.h"
#include "Platform/Core/Log.h"
#include "TriangulationFixtures.h"

#include <gtest/gtest.h>

namespace {

// Solves normal.x * x + normal.y * height + normal.z * y = d for the height: the plan's y runs
// along the plane's z, and the plane's y points up. For 0;1;0;250 this is (0 + 0 - 250) / -1 =
// 250. The plane must not be vertical, as normal.y is the divisor.
double heightAt(const PlaneDesc& p, double x, double y)
{
    const MPlane& m = p.plane();
    return (m.normal.x * x + m.normal.z * y - m.d) / -double(m.normal.y);
}

}  // namespace

TEST(PlaneDesc, HorizontalPlaneAndItsText)
{
    auto p = PlaneDesc::planeDescWithHeight(250);
    // The text holds normal x, y, z and then d, with six decimals each.
    EXPECT_EQ(p->encodeString(), "0.000000;1.000000;0.000000;250.000000");
    EXPECT_DOUBLE_EQ(heightAt(*p, 0, 0), 250);
    EXPECT_DOUBLE_EQ(heightAt(*p, -1234.5, 987), 250);
    auto copy = PlaneDesc::planeDescWithEncodeString(p->encodeString());
    EXPECT_EQ(copy->encodeString(), p->encodeString());
    // Texts are compared by their numbers, so a leading space and missing decimals make no
    // difference.
    EXPECT_TRUE(PlaneDesc::encodeString(p->encodeString(), " 0;1;0;250"));
    EXPECT_FALSE(PlaneDesc::encodeString(p->encodeString(), "0;1;0;250.5"));
    EXPECT_TRUE(p->isValidCeilingPlane());
    // Despite the name, the numbers are cut towards zero, not rounded to the nearest: 2.7 gives 2
    // and -3.99 gives -3.
    EXPECT_EQ(PlaneDesc::planeDescWithEncodeString("-1.9;2.7;0;-3.99")->encodeStringRoundedToInts(), "-1;2;0;-3");
}

TEST(PlaneDesc, SlopedPlanesAndRaising)
{
    auto p = PlaneDesc::planeDescWithHeight(0);
    // Height 200 at the origin, 300 at x = 100 and 200 at y = 100: the plane rises by 1 per unit
    // of x and is level along y. So x = 50 gives 250, and any y at x = 0 gives 200.
    p->updateWithPt1({0, 0}, 200, {100, 0}, 300, {0, 100}, 200);
    EXPECT_NEAR(heightAt(*p, 50, 0), 250, 1e-9);
    EXPECT_NEAR(heightAt(*p, 0, 777), 200, 1e-9);
    p->moveHeightAboutDelta(10);
    EXPECT_NEAR(heightAt(*p, 50, 0), 260, 1e-3);
    // 200 + 300 for the slope + 10 for the raise = 510.
    EXPECT_NEAR(heightAt(*p, 300, -40), 510, 1e-3);
    auto flat = PlaneDesc::planeDescWithHeight(250);
    flat->moveAboutDelta(10, {});
    EXPECT_NEAR(heightAt(*flat, 123, 456), 260, 1e-4);
    const QString before = p->encodeString();
    p->debugFlipY();
    EXPECT_NE(p->encodeString(), before);
    // Flipping twice must restore the very same text, not just a close one.
    p->debugFlipY();
    EXPECT_EQ(p->encodeString(), before);
    auto t = fw::make<PlaneDesc>();
    t->initWithTemplate(p.get());
    EXPECT_EQ(t->encodeString(), before);
    // Tilting about a point keeps the heights 10 cm beside it.
    auto tilt = PlaneDesc::planeDescWithHeight(250);
    // The plane drops from 270 to 250 within 10 units along both x and y, a slope of -2 each way.
    // On the far side it therefore rises: 290 at (90, 100).
    tilt->setPt({100, 100}, 270);
    EXPECT_NEAR(heightAt(*tilt, 100, 100), 270, 1e-3);
    EXPECT_NEAR(heightAt(*tilt, 110, 100), 250, 1e-3);
    EXPECT_NEAR(heightAt(*tilt, 100, 110), 250, 1e-3);
}

TEST(PlaneDesc, BadTextsKeepThePlaneAndLog)
{
    fw::LogCapture log;
    auto p = PlaneDesc::planeDescWithEncodeString("1;2;3");
    // Negative zero compares equal to zero, so only the sign bit can tell them apart.
    EXPECT_TRUE(std::signbit(p->plane().d));
    EXPECT_EQ(p->plane().normal.y, 0);
    EXPECT_EQ(log.lines(), QStringList{"-[PlaneDesc updateWithEncodeString:] - invalid encode string : 1;2;3"});
    log.clear();
    auto q = PlaneDesc::planeDescWithHeight(250);
    // One number too many is refused just like one too few.
    q->updateWithEncodeString("0;1;0;250;7");
    EXPECT_EQ(q->encodeString(), "0.000000;1.000000;0.000000;250.000000");
    log.clear();
    // Numbers that are not finite in a document's text are refused like a malformed text.
    for (const char* text : {"nan;1;0;250", "0;1;0;inf", "0;1e50;0;250"}) {
        // 1e50 is a finite double but lies beyond the largest float, about 3.4e38, so it is
        // refused along with nan and inf.
        q->updateWithEncodeString(text);
        EXPECT_EQ(q->encodeString(), "0.000000;1.000000;0.000000;250.000000") << text;
        EXPECT_EQ(log.lines(), QStringList{QString("-[PlaneDesc updateWithEncodeString:] - invalid encode string : ") + text});
        log.clear();
    }
    q->updateWithPt1({0, 0}, std::nanf(""), {1, 0}, 0, {0, 1}, 0);
    EXPECT_TRUE(log.contains("pdValidate - nan-value : d : updateWithPt1:h1:pt2:h2:pt3:h3 ( {0, 0}, {1, 0}, {0, 1} )"));
    log.clear();
    // A vertical plane has no heights: raising or tilting it keeps it and says so.
    auto wall = PlaneDesc::planeDescWithEncodeString("1;0;0;100");
    wall->moveHeightAboutDelta(10);
    wall->setPt({10, 10}, 250);
    EXPECT_EQ(wall->encodeString(), "1.000000;0.000000;0.000000;100.000000");
    // The first line names moveAboutDelta:innerPoints: although moveHeightAboutDelta was called.
    EXPECT_EQ(log.lines(), QStringList({"-[PlaneDesc moveAboutDelta:innerPoints:] - plane has no heights : 1.000000;0.000000;0.000000;100.000000",
                                        "-[PlaneDesc setPt:toHeight:] - plane has no heights : 1.000000;0.000000;0.000000;100.000000"}));
    log.clear();
    // Near the float range a move would overflow into a plane of infinities: it keeps the plane.
    auto far = PlaneDesc::planeDescWithEncodeString("0;1;0.05;2e38");
    const QString farText = far->encodeString();
    // The plane is about 2e38 high here. Bringing one point down to 240 while the heights 10 units
    // beside it stay needs slopes of about 2e37, and d would pass the float range. The raise below
    // would give 2e38 + 3e38 = 5e38, also too large.
    far->setPt({100, 50}, 240);
    far->moveHeightAboutDelta(3e38f);
    EXPECT_EQ(far->encodeString(), farText);
    EXPECT_EQ(log.count("moved plane would not be finite"), 2);
    log.clear();
    // An invalid text counts as four zeros, so it differs from a plane whose d is 1.
    EXPECT_FALSE(PlaneDesc::encodeString("1;2", "0;0;0;1"));
    // The trailing semicolon alone makes the second text invalid.
    EXPECT_TRUE(PlaneDesc::encodeString("1;2", "0;0;0;0;"));  // both invalid: both zeros
    // One line from the first comparison and two from the second.
    EXPECT_EQ(log.count("invalid encode string"), 3);
    log.clear();
    // The overload without inner points only logs, unlike the one with two arguments used on the
    // flat plane above.
    p->moveAboutDelta(5.0f);
    fw::make<PlaneDesc>()->init();
    EXPECT_EQ(log.lines(), QStringList({"-[PlaneDesc moveAboutDelta:] - unimplemented! ('PlaneDesc')",
                                        "-[PlaneDesc init] - invalid initializer! ('PlaneDesc')"}));
}

TEST(CeilingShape, RectanglesAreTriangleBoundsInsetByOne)
{
    // Each origin is rounded and moved in by 1, and each size loses 2: 10.4 gives 10 + 1 = 11, and
    // 100.5 gives 101 - 2 = 99. Halves go away from zero, so -10.5 below gives -11 + 1 = -10.
    EXPECT_EQ(CeilingShape::insetRectFromTriangleBounds(fw::Rect(10.4, 20.6, 100.5, 50.2)), (CeilingShape::IntRect{11, 22, 99, 48}));
    EXPECT_EQ(CeilingShape::insetRectFromTriangleBounds(fw::Rect(-10.5, 0, 3, 3)), (CeilingShape::IntRect{-10, 1, 1, 1}));
    TriangulatedSource room(rectangle(400, 300));
    auto shape = CeilingShape::shapeWithCeiling(&room);
    // A rectangle splits into two triangles, and the bounds of each are the whole rectangle.
    ASSERT_EQ(shape->rectCount(), 2);
    EXPECT_EQ(shape->rects()[0], (CeilingShape::IntRect{1, 1, 398, 298}));
}

TEST(CeilingShape, ComparesOutlines)
{
    TriangulatedSource a(rectangle(400, 300));
    Points shifted = rectangle(400, 300);
    std::rotate(shifted.begin(), shifted.begin() + 1, shifted.end());  // same outline, other first corner
    TriangulatedSource b(shifted);
    Points beside{{400, 0}, {800, 0}, {800, 300}, {400, 300}};
    TriangulatedSource c(beside);
    Points overlapping{{200, 0}, {600, 0}, {600, 300}, {200, 300}};
    TriangulatedSource d(overlapping);
    auto sa = CeilingShape::shapeWithCeiling(&a);
    EXPECT_TRUE(sa->isIdenticalToShape(CeilingShape::shapeWithCeiling(&b).get()));
    // The two rooms share the side at x = 400. The inset keeps them apart: one ends at 399 and the
    // other starts at 401.
    EXPECT_FALSE(sa->intersectsShape(CeilingShape::shapeWithCeiling(&c).get()));
    EXPECT_TRUE(sa->intersectsShape(CeilingShape::shapeWithCeiling(&d).get()));
    EXPECT_FALSE(sa->isIdenticalToShape(CeilingShape::shapeWithCeiling(&d).get()));

    // A strip's rectangles lie inside a box's rectangles, not the other way round.
    TriangulatedSource strip(rectangle(400, 100));
    TriangulatedSource box(rectangle(400, 400));
    // Asked of the strip, because a containment test in that one direction would wrongly find them
    // identical.
    EXPECT_FALSE(CeilingShape::shapeWithCeiling(&strip)->isIdenticalToShape(CeilingShape::shapeWithCeiling(&box).get()));
}

TEST(CeilingShape, FiltersCeilingsByShape)
{
    struct Ceiling : fw::Object, TriangulatedSource {
        explicit Ceiling(const Points& p) : TriangulatedSource(p) {}
    };
    auto a = fw::make<Ceiling>(rectangle(400, 300));
    auto b = fw::make<Ceiling>(Points{{0, 0}, {400, 0}, {400, 300}, {0, 300}});
    auto c = fw::make<Ceiling>(Points{{400, 0}, {800, 0}, {800, 300}, {400, 300}});
    auto d = fw::make<Ceiling>(Points{{200, 100}, {600, 100}, {600, 200}, {200, 200}});
    const std::vector<fw::Ref<Ceiling>> all{a, b, c, d};
    // Results keep the order of the list and include the ceiling that was asked about.
    EXPECT_EQ(CeilingShape::ceilingsWithIdenticalShapes(a.get(), all), (std::vector<fw::Ref<Ceiling>>{a, b}));
    EXPECT_EQ(CeilingShape::ceilingsWithIntersectingShapes(a.get(), all), (std::vector<fw::Ref<Ceiling>>{a, b, d}));
    fw::LogCapture log;
    // A bare nullptr has no pointer type to deduce from, so the ceiling type is named.
    EXPECT_TRUE(CeilingShape::ceilingsWithIntersectingShapes<Ceiling>(nullptr, all).empty());
    EXPECT_EQ(log.lines(), QStringList{"+[CeilingShape ceilingsWithIntersectingShapes:ceilings:] - pCoveringCeiling == NULL"});
}

TEST(VirtualNode, KeepsWhatItWasMadeWith)
{
    auto n = VirtualNode::virtualNodeWithPoint({10, 20}, 250, 12.5f, "42", nullptr);
    EXPECT_EQ(n->origin(), fw::Point(10, 20));
    EXPECT_EQ(n->pointValue(), fw::Point(10, 20));
    EXPECT_EQ(n->height(), 250);
    EXPECT_EQ(n->offsetToFloor(), 12.5f);
    EXPECT_EQ(n->unique(), "42");
    EXPECT_EQ(n->angleIntoRoom(), 0);
    n->setNormalIntoRoom({-1, 0});
    // The angle follows from the normal, in degrees: a normal pointing along negative x is half a
    // turn.
    EXPECT_FLOAT_EQ(n->angleIntoRoom(), 180);
    EXPECT_EQ(n->normalIntoRoom(), fw::Point(-1, 0));
    fw::LogCapture log;
    fw::make<VirtualNode>()->init();
    EXPECT_EQ(log.lines(), QStringList{"-[VirtualNode init] - invalid initializer! ('VirtualNode')"});
}
