// The measuring hints: the angle bubbles at the docking node, the distances along the wall under
// the mouse, and the arrow and outline geometry every snap hint shares.
#include "SnapFixture.h"

#include "Classes/Base/Metrics.h"
#include "Classes/FloorPlan/PlanHintManagers.h"
#include "Classes/FloorPlan/SnapHintDrawing.h"

#include "Platform/Graphics/Image.h"

#include <QtGui/QImage>

#include <algorithm>
#include <functional>
#include <cmath>

using fw::Point;

struct PlanHintTestPeer {
    static auto measureWall(const HintManager* manager, Wall* wall, float zoomFactor)
    {
        return manager->_measureWall(wall, zoomFactor);
    }
};

namespace {
// Adds nothing to SnapFixture; it gives these tests their suite name.
struct Hints : SnapFixture {};
}  // namespace

TEST_F(Hints, BubblesShowTheAnglesBetweenNeighbouringWallsAndOnlyRightAnglesInBlue)
{
    // The flag is expected on both bubbles of a node, so 270 counts as right along with 90, and so
    // does a straight 180. The 90.5 case shows that half a degree off already loses it.
    const struct {
        double second;  // direction of the second wall from the node; the first runs along +x
        float degrees;
        bool rightAngle;
    } cases[] = {{90, 90.0f, true}, {180, 180.0f, true}, {45, 45.0f, false}, {9, 9.0f, false}, {90.5, 90.5f, false},
                 {120, 120.0f, false}};
    for (const auto& c : cases) {
        const std::string tag = std::to_string(c.second);
        // Keeps the plans of the loop apart: walls are 300 long and the nodes at least 1000 from
        // each other. 90.5 rounds to 91 and stands at x = 91000, clear of the 90 case at 90000.
        const Point o(std::round(c.second) * 1000, 0);
        buildPlan({{"O" + tag, o}, {"X" + tag, Point(o.x + 300, 0)}, {"Y" + tag, polar(o, 300, c.second)}},
                  {{"x" + tag, "O" + tag, "X" + tag}, {"y" + tag, "O" + tag, "Y" + tag}}, {0, 1, 2}, {0, 1});
        // At zoom 0.5 a pixel is two plan units, which is why the 50 pixels checked below come out
        // as a distance of 100.
        auto bubbles = NodeDragHighlightManager::bubblesForNode(nodes.at("O" + tag), 0.5f);
        ASSERT_EQ(bubbles.size(), 2u) << tag;
        std::vector<float> seen = {bubbles[0].degrees, bubbles[1].degrees};
        std::sort(seen.begin(), seen.end());
        // Two walls leave two gaps that fill the circle, and either may come first in the list,
        // hence the sorting. For 120 the pair is 120 and 240, and the smaller is compared.
        const float small = std::min(c.degrees, 360.0f - c.degrees);
        EXPECT_NEAR(seen[0], small, 1e-3) << tag;
        EXPECT_NEAR(seen[0] + seen[1], 360.0f, 1e-3) << tag;
        for (const auto& b : bubbles) {
            EXPECT_EQ(b.rightAngle, c.rightAngle) << tag << " " << b.degrees;
            EXPECT_EQ(b.text, QString::number(double(b.degrees), 'f', 1) + QStringLiteral(" °")) << tag;
            // The bubble sits 50 pixels out on the bisector of its gap.
            EXPECT_NEAR(std::hypot(b.center.x - o.x, b.center.y - o.y), 100.0, 1e-6) << tag;
        }
    }
}

TEST_F(Hints, AFreeEndShowsTheBubblesOfTheNodeAtItsWallsOtherEnd)
{
    buildPlan({{"O", Point(0, 0)}, {"X", Point(300, 0)}, {"Y", Point(0, 300)}}, {{"x", "O", "X"}, {"y", "O", "Y"}}, {0, 1, 2},
              {0, 1});
    makeView(makeSnapTestManager);
    // X has a single wall and so no angle of its own to show; the search goes along that wall to
    // O, where two walls meet. O, having its own angles, stays itself.
    EXPECT_EQ(NodeDragHighlightManager::shownNode(nodes.at("X")), nodes.at("O"));
    EXPECT_EQ(NodeDragHighlightManager::shownNode(nodes.at("O")), nodes.at("O"));
    NodeDragHighlightManager* m = view->nodeDragHighlightManager();
    fw::Rect r;
    // Without a docking node there is no area to redraw, and the call says so by returning false.
    EXPECT_FALSE(m->invalRect(&r));
    floor->setDockingNode(nodes.at("X"));
    EXPECT_EQ(m->dragNode(), nodes.at("X"));
    ASSERT_TRUE(m->invalRect(&r));
    // The area is a square of 160 pixels turned into plan units, centred on the shown node O at
    // (0, 0) and not on the docking node X. At zoom 0.5 it would be 320 wide, from -160 to 160.
    const double side = 160.0 / view->zoomFactor();
    EXPECT_EQ(r, fw::Rect(-side / 2, -side / 2, side, side));
    AccessorDoc a(&document, AccessorReason::EditCommand, true);
    // The manager holds on to the node between calls, so it has to let go of it before the node is
    // deleted.
    m->itemWillBeDeleted(nodes.at("X"), a);
    EXPECT_EQ(m->dragNode(), nullptr);
}

TEST(NodeDragHighlightManager, TranslatedAngleFormatsAreFilledOnlyWhenTheyHaveTheirTwoPlaceholders)
{
    // The filled formats have one %1.1f and one %@, in either order. A different number format, a
    // third placeholder, a missing one or a doubled one falls back to the number, a space and the
    // unit.
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {{"%1.1f %@", "45.5 deg"},     {"%@ %1.1f", "deg 45.5"},  {"%1.1f%@", "45.5deg"},
                 {"%d %@", "45.5 deg"},         {"%1.1f %@ %s", "45.5 deg"}, {"%1.1f", "45.5 deg"},
                 {"%@ %@", "45.5 deg"},         {"", "45.5 deg"}};
    for (const auto& c : cases)
        EXPECT_EQ(NodeDragHighlightManager::fillAngleFormat(QString::fromUtf8(c.format), 45.5f, QStringLiteral("deg")),
                  QString::fromUtf8(c.expected))
            << c.format;
    // A degree sign that looks like a placeholder is not filled in again.
    EXPECT_EQ(NodeDragHighlightManager::fillAngleFormat(QStringLiteral("%@ %1.1f"), 90.0f, QStringLiteral("%1.1f")),
              QStringLiteral("%1.1f 90.0"));
}

TEST(NodeDragHighlightManager, ThePointerGuardsAgainstAZeroLengthAndNaN)
{
    fw::LogCapture log;
    // Equal points have no direction to divide out, yet the caller still gets a path that can be
    // drawn; a NaN, in contrast, gives an empty path. Both leave a message in the log.
    auto same = ndhmTriangle(Point(5, 5), Point(5, 5), 1);
    EXPECT_TRUE(log.contains("attempt to divide by zero!"));
    EXPECT_FALSE(same->isEmpty());
    auto bad = ndhmTriangle(Point(NAN, 0), Point(10, 0), 1);
    EXPECT_TRUE(bad->isEmpty());
    EXPECT_TRUE(log.contains("nan-values"));
    // A base 10 pixels wide across the far point.
    auto p = ndhmTriangle(Point(0, 0), Point(100, 0), 0.5f);
    const fw::Rect b = p->bounds();
    // Ten pixels at zoom 0.5 are 20 units, the height of the base; the width is the distance
    // between the two points.
    EXPECT_NEAR(b.size.height, 20.0, 1e-9);
    EXPECT_NEAR(b.size.width, 100.0, 1e-9);
}

TEST_F(Hints, TheWallHintShowsOnlyWithAWallToolBeforeTheFirstClick)
{
    buildPlan({{"A", Point(0, 0)}, {"B", Point(400, 0)}}, {{"W", "A", "B"}}, {0, 1}, {0});
    makeView(makeSnapTestManager);
    HintManager* h = view->hintManager();
    AccessorDoc a(&document, AccessorReason::MouseMoved, true);
    h->mouseMovedWithLocalCor(Point(100, 5), a);
    EXPECT_FALSE(h->isActive());  // the drag tool
    setToolIndex(ToolManager::WallToolIndex);
    h->mouseMovedWithLocalCor(Point(100, 5), a);
    EXPECT_TRUE(h->isActive());
    EXPECT_EQ(h->cursor(), Point(100, 5));
    // A wall being drawn: no hint, and the cursor is its cursor node.
    wallTool().node = nodes.at("B");
    h->mouseMovedWithLocalCor(Point(100, 5), a);
    // The mouse is at (100, 5), but while the tool holds a node the cursor is that node's place, B
    // at (400, 0).
    EXPECT_EQ(h->cursor(), Point(400, 0));
    EXPECT_FALSE(h->isActive());
    wallTool().node = nullptr;
    h->mouseMovedWithLocalCor(Point(100, 5), a);
    EXPECT_TRUE(h->isActive());
    // The wall tool is still chosen here, so it is this call alone that puts the hint out, leaving
    // (-1, -1) as the cursor.
    h->itemMustStopBeingHighlighted();
    EXPECT_EQ(h->cursor(), Point(-1, -1));
    EXPECT_FALSE(h->isActive());
}

TEST_F(Hints, SquareEndsShowOnePairOfDistancesAndMitredEndsBoth)
{
    // W meets V at a right angle in B, so the mitre makes its two sides differ in length. Free
    // touches no other wall, and its sides are equal.
    buildPlan({{"A", Point(0, 0)}, {"B", Point(400, 0)}, {"C", Point(400, 400)}, {"F0", Point(0, 1000)},
               {"F1", Point(400, 1000)}},
              {{"W", "A", "B"}, {"V", "B", "C"}, {"Free", "F0", "F1"}}, {0, 1, 2, 3, 4}, {0, 1, 2});
    makeView(makeSnapTestManager);
    setToolIndex(ToolManager::WallToolIndex);
    HintManager* h = view->hintManager();
    AccessorDoc a(&document, AccessorReason::MouseMoved, true);
    auto shown = [](const HintManager::WallMeasure& m) {
        int n = 0;
        for (const auto& l : m.labels)
            n += l.isEmpty() ? 0 : 1;
        return n;
    };
    h->mouseMovedWithLocalCor(Point(100, 1000), a);
    const auto free = PlanHintTestPeer::measureWall(h, walls.at("Free"), 0.5f);
    EXPECT_EQ(shown(free), 2);
    // The labels come in two pairs, 0 with 1 and 2 with 3. A wall with square ends fills one of
    // them, chosen by theta. The mouse at x = 100 splits the 400 long wall into 100 and 300.
    const int pair = free.theta >= 270 ? 0 : 2;
    EXPECT_EQ(free.labels[pair], Metrics::shared()->lineStringFromValue(100));
    EXPECT_EQ(free.labels[pair + 1], Metrics::shared()->lineStringFromValue(300));
    // The labels turn with the wall: at 0 they sit 36 and 21 pixels from the middle.
    h->mouseMovedWithLocalCor(Point(100, 0), a);
    const auto corner = PlanHintTestPeer::measureWall(h, walls.at("W"), 0.5f);
    EXPECT_EQ(shown(corner), 4);
    const Point mid((corner.leftPoint.x + corner.rightPoint.x) / 2, (corner.leftPoint.y + corner.rightPoint.y) / 2);
    const Point d(corner.labelPoints[3].x - mid.x, corner.labelPoints[3].y - mid.y);
    const double r = corner.theta * M_PI / 180.0;
    // The offset (36, 21) is turned by theta and divided by the zoom: theta 0 gives (72, 42),
    // theta 90 gives (-42, 72).
    EXPECT_NEAR(d.x, (36 * std::cos(r) - 21 * std::sin(r)) / 0.5, 1e-3);
    EXPECT_NEAR(d.y, (36 * std::sin(r) + 21 * std::cos(r)) / 0.5, 1e-3);
}

TEST(WallAngleRule, TheLabelShowsWholeDegreesWith360AsZero)
{
    EXPECT_EQ(WallAngleRule::angleLabel(35), QStringLiteral("35°"));
    EXPECT_EQ(WallAngleRule::angleLabel(360), QStringLiteral("0°"));
    EXPECT_EQ(WallAngleRule::angleLabel(0), QStringLiteral("0°"));
}

// ---------------------------------------------------------------------------

TEST(SnapHintDrawing, ArrowCornersAtZoomOneAndTwo)
{
    // Pointing up the screen (direction (0, -1)) the arrow is not turned.
    const Point shape1[7] = {{-6, 0}, {-6, 20}, {-15, 18}, {0, 40}, {15, 18}, {6, 20}, {6, 0}};
    auto at1 = suArrowPoints(Point(0, 0), Point(0, -1), 1);
    for (int i = 0; i < 7; ++i) {
        // The corners run round the outline from one end of the base, 0, over the tip, 3, to the
        // other end, 6. The added 0.5 is half a pixel at zoom 1.
        EXPECT_NEAR(at1[size_t(i)].x, shape1[i].x + 0.5, 1e-3) << i;
        EXPECT_NEAR(at1[size_t(i)].y, shape1[i].y + 0.5, 1e-3) << i;
    }
    // At zoom 2 the lengths are 3, 8 (7.5 rounds up), 9, 10 and 20, on the half-pixel grid.
    const Point shape2[7] = {{-3, 0}, {-3, 10}, {-8, 9}, {0, 20}, {8, 9}, {3, 10}, {3, 0}};
    auto at2 = suArrowPoints(Point(10, 10), Point(0, -1), 2);
    for (int i = 0; i < 7; ++i) {
        // Half a pixel is 0.25 units at zoom 2, so the tip, for one, is expected at (10.25,
        // 30.25).
        EXPECT_NEAR(at2[size_t(i)].x, 10 + shape2[i].x + 0.25, 1e-3) << i;
        EXPECT_NEAR(at2[size_t(i)].y, 10 + shape2[i].y + 0.25, 1e-3) << i;
    }
}

TEST(SnapHintDrawing, AnArrowsTipLies40PixelsAgainstItsDirection)
{
    // The tip is the point less 40 times the direction: for (0, 1) its y is 50 - 40 = 10.
    const struct {
        Point direction;
        Point tip;
    } cases[] = {{{1, 0}, {60, 50}}, {{-1, 0}, {140, 50}}, {{0, 1}, {100, 10}}, {{0, -1}, {100, 90}}};
    for (const auto& c : cases) {
        const auto p = suArrowPoints(Point(100, 50), c.direction, 1);
        // The tolerance of 1 leaves room for the shift onto the half-pixel grid.
        EXPECT_NEAR(p[3].x, c.tip.x, 1.0) << c.direction.x << "," << c.direction.y;
        EXPECT_NEAR(p[3].y, c.tip.y, 1.0) << c.direction.x << "," << c.direction.y;
        // The base straddles the point.
        EXPECT_NEAR((p[0].x + p[6].x) / 2, 100, 1.0);
        EXPECT_NEAR((p[0].y + p[6].y) / 2, 50, 1.0);
    }
}

// What the highlight functions put on the page: nothing for a wall too short to show, a centre line
// for a virtual wall, the outline for a wall, a frame with outward arrows for an axis lock.
TEST_F(Hints, HighlightsDrawWhatTheirItemShows)
{
    // The nodes of the short wall are 0.3 apart, which the assertion on longEnough below confirms
    // is too little to show.
    buildPlan({{"A", Point(20, 50)}, {"B", Point(180, 50)}, {"S0", Point(100, 150)}, {"S1", Point(100.3, 150)}},
              {{"wall", "A", "B"}, {"short", "S0", "S1"}}, {0, 1, 2, 3}, {0, 1});
    Wall* virtualWall = nullptr;
    {
        // This editing accessor ends with its block, before render opens reading ones on the
        // document.
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        fw::Object* v0 = FloorItemFactory::createNode(Point(20, 100), nullptr, 250, false, a);
        fw::Object* v1 = FloorItemFactory::createNode(Point(180, 100), nullptr, 250, false, a);
        virtualWall = static_cast<Wall*>(FloorItemFactory::createWall(v0, v1, nullptr, true, a));
    }
    ASSERT_FALSE(walls.at("short")->longEnough());
    auto render = [&](const std::function<void(AccessorDoc&)>& draw) {
        // 200 pixels for 200 units: plan coordinates can be probed directly as pixels.
        auto image = fw::Image::imageWithPixelSize(200, 200, fw::Size(200, 200));
        image->lockFocus();
        {
            AccessorDoc a(&document, AccessorReason::AdHocRead, false);
            // No view is made in this test, so the zoom is set by hand to match the image's scale.
            a.zoomFactor = 1;
            draw(a);
        }
        image->unlockFocus();
        return image->qimage().convertToFormat(QImage::Format_ARGB32);
    };
    // QImage counts its rows from the top while the plan's y is counted from the bottom here: y =
    // 46 is read from row 200 - 1 - 46 = 153.
    auto at = [](const QImage& img, int x, int y) { return QColor::fromRgba(img.pixel(x, img.height() - 1 - y)); };
    // Asks for some opacity as well as a clear lead of blue over red, so faint edge pixels and
    // greys do not count.
    auto blue = [](const QColor& c) { return c.alpha() > 40 && c.blue() > c.red() + 30; };
    auto blank = [](const QImage& img) {
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qAlpha(img.pixel(x, y)) != 0)
                    return false;
        return true;
    };

    EXPECT_TRUE(blank(render([&](AccessorDoc& a) { _suRenderWallHighlight(walls.at("short"), a); })));

    const QImage line = render([&](AccessorDoc& a) { _suRenderWallHighlight(virtualWall, a); });
    // The line lies on the axis at y = 100. Four units to either side, the distance at which the
    // ordinary wall's outline is looked for below, nothing may show.
    EXPECT_TRUE(blue(at(line, 100, 100)));
    EXPECT_FALSE(blue(at(line, 100, 104)));
    EXPECT_FALSE(blue(at(line, 100, 96)));

    const QImage outline = render([&](AccessorDoc& a) { _suRenderWallHighlight(walls.at("wall"), a); });
    EXPECT_TRUE(blue(at(outline, 100, 46)) || blue(at(outline, 100, 54)));
    EXPECT_FALSE(blue(at(outline, 100, 75)));

    // The frame spans x 60 to 140 and y 120 to 160. The arrows are probed 20 units outside its
    // left and right edges, and the place of a vertical arrow 15 above its top. The two flags
    // switch the horizontal and the vertical arrows.
    const QImage lock = render([&](AccessorDoc& a) { _suRenderAxisLockHint(fw::Rect(60, 120, 80, 40), true, false, a); });
    EXPECT_TRUE(blue(at(lock, 60, 140)));    // the frame
    EXPECT_FALSE(blue(at(lock, 100, 140)));  // its inside
    EXPECT_TRUE(blue(at(lock, 40, 140)));    // the left arrow, pointing out
    EXPECT_TRUE(blue(at(lock, 160, 140)));   // the right arrow
    EXPECT_FALSE(blue(at(lock, 100, 175)));  // no vertical arrows
    // The drawing state is given back: a later fill lands where it is told.
    const QImage after = render([&](AccessorDoc& a) {
        _suRenderAxisLockHint(fw::Rect(60, 120, 80, 40), true, true, a);
        suHintBlue(1.0).setFill();
        fw::BezierPath::fillRect(fw::Rect(0, 0, 10, 10));
    });
    // (5, 5) is the middle of the filled square and far from the frame. A shift, turn or clip left
    // over from the arrows could move the fill away or cut it off.
    EXPECT_TRUE(blue(at(after, 5, 5)));
}
