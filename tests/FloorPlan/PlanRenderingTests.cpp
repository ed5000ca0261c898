/*
 * Checks the plan's dimension arrows, length labels, gap rulers and highlights. The first tests
 * pass plain numbers and points to the rendering functions and compare what comes back. Where the
 * result is paint, the drawing goes through darkPixelsOf into a small white image and is judged by
 * its count of dark pixels. The tests on PlanMetricsFixture build the flat first and measure its
 * real walls, windows and nodes. The label test changes the stored unit and the default locale,
 * which outlive a test, and puts both back.
 */
#include "RenderStyleFixture.h"
#include "Classes/Building/FloorRefs.h"
#include "Classes/Base/Metrics.h"

#include "Classes/FloorPlan/PlanRendering.h"
#include "Classes/Model/Gap.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"

#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Image.h"
#include "Platform/Core/UserDefaults.h"
#include <QtCore/QLocale>
#include <set>

#include <functional>

#include <gtest/gtest.h>

using fw::Point;
using fw::Rect;

namespace {

// Kinds 1 and 2 fall back to simpler ones as the room shrinks, while 3 and 4 come back unchanged
// even at length 1 with a label of 100. The sizes 16 and 22 are screen sizes, so they are divided
// by the zoom before they are compared with the plan length. For kind 2 at zoom 1, length 10 is
// under 16 and gives 5, length 20 is not and stays 2.
TEST(PlanRenderingTest, TheDimensionKindFollowsTheLengthTheLabelAndTheZoom)
{
    const struct {
        int kind;
        double length, label;
        float zoom;
        int expected;
    } cases[] = {
        {1, 300, 40, 1, 1},      // 40 + 22 fits: two half arrows around the label
        {1, 61, 40, 1, 2},       // the label does not fit between arrows: one double arrow
        {1, 100, 0, 0.125f, 5},  // 16 / 0.125 = 128 > 100: the label alone
        {1, 150, 0, 0.125f, 2},  // 22 / 0.125 = 176 > 150 but 128 <= 150
        {2, 10, 0, 1, 5},
        {2, 20, 0, 1, 2},
        {3, 1, 100, 1, 3},
        {4, 1, 100, 1, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolveArrowKind(c.kind, c.length, c.label, c.zoom), c.expected)
            << c.kind << " " << c.length << " " << c.label << " " << c.zoom;
}

// Lengths are written once, but a change of the unit or of the decimal point writes them again.
TEST(PlanRenderingTest, LengthLabelsFollowTheUnitAndTheDecimalPoint)
{
    fw::UserDefaults& defaults = fw::UserDefaults::standardUserDefaults();
    const fw::Value keep = defaults.objectForKey(Metrics::MetricsIndexKey);
    // A default-constructed QLocale takes the current default, so this copy has to exist before
    // the first setDefault below.
    const QLocale keepLocale;
    std::set<QString> seen;
    for (const char* locale : {"C", "de_DE"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        // Unit 0 comes round again at the end: a label remembered from the first round must not
        // survive the units in between, nor a later one be returned for it.
        for (int unit : {0, 1, 9, 0}) {
            defaults.setInteger(unit, Metrics::MetricsIndexKey);
            // The repeated 250.5 asks for the same text twice in a row, so the second answer may
            // come from memory and still has to equal the freshly formatted one.
            for (float length : {250.5f, 250.5f, 12.0f}) {
                const QString label = PlanLengthLabel(length);
                EXPECT_EQ(label, Metrics::shared()->lineStringFromValue(length)) << locale << " " << unit << " " << length;
                // Three units, two lengths and two locales allow at most 12 different texts. A
                // length written without decimals reads the same in both locales, which is why the
                // bound below is lower.
                seen.insert(label);
            }
        }
    }
    QLocale::setDefault(keepLocale);
    defaults.setObject(keep, Metrics::MetricsIndexKey);
    // Three units and two decimal points: the checks above saw different texts.
    EXPECT_GE(seen.size(), 8u);
}

TEST(PlanRenderingTest, LabelsAreTurnedOnlyWhenTheyWouldReadUpsideDown)
{
    // The sum of both angles decides, and only the open range between 90 and 270 turns the label:
    // 0 + 180 is turned, 350 + 20 = 370 reads like 10 and is not. The limits themselves stay
    // unturned, so vertical text keeps its direction.
    const struct {
        double angle, extra;
        bool turned;
    } cases[] = {{180, 0, true}, {90, 0, false}, {270, 0, false}, {91, 0, true}, {269, 0, true},
                 {0, 180, true}, {350, 20, false}, {-90, 0, false}};
    for (const auto& c : cases)
        EXPECT_EQ(LabelIsTurned(c.angle, c.extra), c.turned) << c.angle << " + " << c.extra;
    // Angles are measured from the first point to the second and run from 0 up to 360 rather than
    // going negative: straight back along y is 270, not -90, and (-5, -5) gives 180 + 45 = 225.
    EXPECT_DOUBLE_EQ(ArrowAngle({0, 0}, {10, 0}), 0);
    EXPECT_DOUBLE_EQ(ArrowAngle({10, 0}, {0, 0}), 180);
    EXPECT_NEAR(ArrowAngle({0, 0}, {0, 10}), 90, 1e-3);
    EXPECT_NEAR(ArrowAngle({0, 10}, {0, 0}), 270, 1e-3);
    EXPECT_NEAR(ArrowAngle({0, 0}, {-5, -5}), 225, 1e-9);
}

TEST(PlanRenderingTest, RulerPointsRunFromTheSidesStartThroughTheGapsEnds)
{
    // A horizontal wall 20 thick from 0 to 500; gaps listed out of order along it.
    const MLine left(0, -10, 500, -10), right(0, 10, 500, 10);
    // A stub at c of width w covers c - w/2 to c + w/2. The lambda's own reference to the stub
    // ends on return, so the entry has to be usable after that.
    auto entry = [](double c, double w) {
        const fw::Ref<GapStub> s = GapStub::stubWithCenter(Point(c, 0), w, 0);
        return GapRulerEntry::of(*s);
    };
    // The gap at 350 covers 310 to 390 and the one at 100 covers 55 to 145. Sorted along the wall
    // and framed by its ends they give the six positions in xs, read in pairs as the solid
    // stretches.
    const GapRulerPoints p = GapRulerPointsForLines(left, right, {entry(350, 80), entry(100, 90)});
    ASSERT_TRUE(p.matches());
    const std::vector<double> xs = {0, 55, 145, 310, 390, 500};
    ASSERT_EQ(p.left.size(), xs.size());
    for (size_t i = 0; i < xs.size(); ++i) {
        EXPECT_NEAR(p.left[i].x, xs[i], 1e-9) << i;
        EXPECT_NEAR(p.right[i].x, xs[i], 1e-9) << i;
    }
    // Three solid stretches per side; each fits on its line.
    for (size_t i = 0; i + 1 < p.left.size(); i += 2)
        EXPECT_TRUE(RulerFitsLine(left, p.left[i], p.left[i + 1])) << i;
    // A gap hanging over the wall's end: its stretch reaches past the line and is not drawn.
    const GapRulerPoints over = GapRulerPointsForLines(left, right, {entry(480, 80)});
    ASSERT_EQ(over.left.size(), 4u);
    EXPECT_TRUE(RulerFitsLine(left, over.left[0], over.left[1]));
    EXPECT_FALSE(RulerFitsLine(left, over.left[2], over.left[3])) << "500 to 520 lies beyond the end";
    EXPECT_TRUE(RulerFitsLine(left, Point(0, 0), Point(501, 0))) << "one unit past the end still fits";
}

TEST(PlanRenderingTest, AStubIsTurnedWithItsWall)
{
    // At 90 degrees the width of 80 runs along y, so the ends lie 40 either side of the centre, at
    // y 60 and 140. The size stays that of the unturned stub.
    const fw::Ref<GapStub> s = GapStub::stubWithCenter(Point(100, 100), 80, 90);
    EXPECT_NEAR(s->west().x, 100, 1e-9);
    EXPECT_NEAR(s->west().y, 60, 1e-9);
    EXPECT_NEAR(s->east().y, 140, 1e-9);
    EXPECT_DOUBLE_EQ(s->size().width, 80);
    // The comparison is strict, as a sort's ordering must be: two points at the same distance are
    // neither before the other.
    EXPECT_TRUE(CompareDistanceToPoint(Point(1, 0), Point(2, 0), Point()));
    EXPECT_FALSE(CompareDistanceToPoint(Point(2, 0), Point(0, 2), Point())) << "equal distances compare equal";
}

TEST(PlanRenderingTest, ColoursOfTheModes)
{
    const fw::Color blue = MetricsColor(1, 0.2f);
    EXPECT_DOUBLE_EQ(blue.alphaComponent(), 1) << "mode 1 ignores the opacity";
    EXPECT_DOUBLE_EQ(blue.blueComponent(), 1);
    const fw::Color grey = MetricsColor(0, 0.4f);
    EXPECT_NEAR(grey.alphaComponent(), 0.4, 1e-6);
    EXPECT_NEAR(grey.redComponent(), 0.33, 1e-9);
    const fw::Color h = HighlightColor(), s = fw::Color::selectedControlColor();
    // The highlight is the selection colour mixed half and half with mid grey, hence s / 2 + 0.5 /
    // 2.
    EXPECT_NEAR(h.redComponent(), s.redComponent() / 2 + 0.25, 1e-9);
    EXPECT_DOUBLE_EQ(h.alphaComponent(), 0.5);
}

// Draws into a small image and counts the dark pixels.
int darkPixelsOf(const std::function<void()>& draw, fw::Size size = fw::Size(200, 60))
{
    fw::Ref<fw::Image> image = fw::Image::imageWithSize(size);
    image->lockFocus();
    // The white ground goes down before draw runs, so that what is counted afterwards comes from
    // the drawing and not from an unpainted image.
    fw::Color::whiteColor().setFill();
    fw::BezierPath::fillRect(Rect(Point(), size));
    draw();
    image->unlockFocus();
    const QImage q = image->qimage().convertToFormat(QImage::Format_RGB32);
    // Lightness runs from 0 to 255, and a pixel counts below 160, so the faint fringe of an
    // anti-aliased edge is left out.
    int n = 0;
    for (int y = 0; y < q.height(); ++y)
        for (int x = 0; x < q.width(); ++x)
            n += QColor(q.pixel(x, y)).lightness() < 160;
    return n;
}

// The head needs 8 screen points, that is 8 / zoom plan units. From 10 to 17.9 there are 7.9 units
// and nothing is drawn, to 18.5 there are 8.5. At zoom 2, 14.5 - 10 = 4.5 units make 9 points and
// suffice.
TEST(PlanRenderingTest, HalfArrowsShorterThanTheirHeadAreSkipped)
{
    EXPECT_EQ(darkPixelsOf([] { fw::Color::blackColor().setFill(); RenderHalfArrow(true, 10, 17.9, 1); }), 0);
    EXPECT_GT(darkPixelsOf([] {
                  fw::Color::blackColor().setFill();
                  fw::AffineTransform::translation(0, 30).concat();
                  RenderHalfArrow(true, 10, 18.5, 1);
              }),
              4);
    // The same arrow at zoom 2 is half as long in plan units: 4 units are enough.
    EXPECT_GT(darkPixelsOf([] {
                  fw::Color::blackColor().setFill();
                  fw::AffineTransform t = fw::AffineTransform::translation(0, 30);
                  t.scaleBy(2);
                  t.concat();
                  RenderHalfArrow(false, 10, 14.5, 2);
              }),
              4);
}

TEST(PlanRenderingTest, AnUnknownKindAndAZeroNormalAreLoggedNotFatal)
{
    EXPECT_EQ(darkPixelsOf([] { _RenderArrows(7, 0, {10, 30}, {190, 30}, {0, 1}, 1, 1, 1, 0); }), 0);
    // A zero normal takes length 1 and still draws.
    EXPECT_GT(darkPixelsOf([] { _RenderArrows(1, 0, {10, 30}, {190, 30}, {0, 0}, 1, 1, 1, 0); }), 20);
}

// An empty fixture of its own gives the tests below a suite name apart from the other users of
// RenderStyleFixture.
struct PlanMetricsFixture : RenderStyleFixture {};

TEST_F(PlanMetricsFixture, WallSidesShowOneOrTwoDimensionsAndRoomSidesTheLabelOnly)
{
    buildFlat();
    int both = 0, one = 0, labelOnly = 0, arrows = 0;
    for (const fw::Value& v : *floor->floorRefs().items) {
        auto* w = dynamic_cast<Wall*>(v.toObject());
        if (!w || w->isVirtualWall())
            continue;
        const auto dims = WallSideDimensions(w);
        const float l = std::hypot(w->leftLine().end.x - w->leftLine().start.x, w->leftLine().end.y - w->leftLine().start.y);
        const float r = std::hypot(w->rightLine().end.x - w->rightLine().start.x, w->rightLine().end.y - w->rightLine().start.y);
        // Sides whose lengths differ by less than half a unit share one dimension; otherwise each
        // side gets its own.
        EXPECT_EQ(dims.size(), std::fabs(l - r) < 0.5f ? 1u : 2u);
        (dims.size() == 2 ? both : one)++;
        for (const WallSideDimension& d : dims) {
            const bool room = d.line == w->leftLine() ? w->hasLeftSideCeiling() : w->hasRightSideCeiling();
            EXPECT_EQ(d.kind, room ? 4 : 1);
            (d.kind == 4 ? labelOnly : arrows)++;
        }
    }
    // These counts keep the loop from passing on a flat where one of the cases never occurs.
    EXPECT_GT(both, 0);
    EXPECT_GT(arrows, 0) << "outer sides";
    EXPECT_GT(labelOnly, 0) << "sides facing a room";
}

TEST_F(PlanMetricsFixture, AWallWithTwoGapsHasThreeStretchesPerSideAndAStubAddsABreak)
{
    buildFlat();
    // Both windows sit in the wall from 0 to 400, centred at 120 and 290. With a width of 120 they
    // cover 60 to 180 and 230 to 350, leaving three solid stretches.
    Wall* wall = windows[0]->wall();
    ASSERT_EQ(wall, windows[1]->wall());
    std::vector<GapRulerEntry> entries;
    for (const fw::Value& v : *wall->gaps())
        entries.push_back(GapRulerEntry::ofItem(v.toObject()));
    ASSERT_EQ(entries.size(), 2u);
    GapRulerPoints p = GapRulerPointsForWall(wall, entries);
    ASSERT_TRUE(p.matches());
    EXPECT_EQ(p.left.size() / 2, 3u);
    for (size_t i = 0; i + 1 < p.left.size(); i += 2) {
        EXPECT_TRUE(RulerFitsLine(wall->leftLine(), p.left[i], p.left[i + 1])) << i;
        EXPECT_TRUE(RulerFitsLine(wall->rightLine(), p.right[i], p.right[i + 1])) << i;
    }
    // The first window's two ends lie its width apart.
    EXPECT_NEAR(std::hypot(p.left[1].x - p.left[2].x, p.left[1].y - p.left[2].y), 120, 1e-6);
    // The stub covers 185 to 225, inside the 50 units between the windows, so it splits that
    // stretch in two and makes four.
    const fw::Ref<GapStub> stub = GapStub::stubWithCenter(Point(205, 0), 40, wall->angle());
    entries.push_back(GapRulerEntry::of(*stub));
    p = GapRulerPointsForWall(wall, entries);
    EXPECT_EQ(p.left.size() / 2, 4u);
}

}  // namespace

namespace {

TEST_F(PlanMetricsFixture, HighlightsMarkWallsNodesAndOpeningsButNotVirtualWalls)
{
    buildFlat();
    Wall* real = windows[2]->wall();
    // The plan drawn from (380, -40): the wall from 400 to 700 along the top and its first node.
    const auto drawn = [&](const std::function<void()>& draw) {
        return darkPixelsOf(
            [&] {
                // The shift puts plan point (400, 0) at (20, 40), so the wall covers x 20 to 320
                // of the 400 x 120 image with room around it for the node and the window.
                fw::AffineTransform::translation(-380, 40).concat();
                draw();
            },
            fw::Size(400, 120));
    };
    Node* firstNode = real->originNode();
    ASSERT_TRUE(firstNode);
    const struct {
        const char* what;
        std::function<void()> draw;
        bool marks;
    } cases[] = {
        {"wall", [&] { RenderWall(real, 1); }, true},
        {"virtual wall", [&] { RenderWall(virtualWall, 1); }, false},
        {"node", [&] { RenderNodeHighlight(firstNode, 1); }, true},
        {"window", [&] { RenderItemHighlight(windows[2], 1); }, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(drawn(c.draw) > 0, c.marks) << c.what;
}

}  // namespace
