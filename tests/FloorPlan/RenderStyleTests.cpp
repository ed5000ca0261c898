/*
 * Covers the plan styles from their stored settings up to finished pictures. The first tests take
 * the settings manager, the wall pattern cache and the label geometry alone, without a floor. The
 * RenderStyleFixture tests then draw the flat in two ways: a RecordingStyle lists which items each
 * layer handed on, and an off-screen image lets pixels be compared or counted. Settings travel
 * through the user defaults, where a style's manager observes its own keys, so a test that changes
 * a key affects styles already made. Several tests switch to an isolated store or remove their
 * keys at the end for that reason.
 */
#include "PlanPicture.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Classes/Building/FloorRefs.h"
#include "RenderStyleFixture.h"

#include "Classes/Base/LineGeometry.h"
#include "Classes/FloorPlan/PerspectiveTiling.h"
#include "Classes/FloorPlan/PlanRendering.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/MultiSelectionRep.h"
#include "Classes/Building/BuildingRefs.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/Model/Gap.h"
#include "Classes/Model/PlanSymbolSeams.h"
#include "Classes/Model/VirtualWall.h"

#include "Platform/Core/UserDefaults.h"
#include "tests/support/PixelDifference.h"
#include "tests/support/TestPaths.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>

using fw::Point;
using fw::Rect;

namespace {
fw::UserDefaults& defaults() { return fw::UserDefaults::standardUserDefaults(); }

// A manager that counts the reloads its change notices cause.
struct CountingManager : PerspectiveSettingsManager {
    int notices = 0;
    void observeValueForKeyPath(const QString& k, fw::Object* of, const fw::Dictionary& c, void* x) override
    {
        // Counted before the base class reloads, so a notice is recorded whatever the reload does
        // with it.
        ++notices;
        PerspectiveSettingsManager::observeValueForKeyPath(k, of, c, x);
    }
};

// Setting keys are this prefix, an underscore and the setting's name, which is how the tests below
// spell them out.
const QString Std = StandardPerspective::factoryPrefix();
}  // namespace

TEST(PerspectiveSettingsTest, FortyTwoDistinctKeysWithTheFactoryValues)
{
    // Three styles, each with a screen and a printing prefix, times seven settings make 42. The
    // set swallows duplicates, so two settings sharing one key would bring the size below that.
    std::set<QString> keys;
    for (const QString& prefix : {StandardPerspective::factoryPrefix(), CADPerspective::factoryPrefix(),
                                  DetailPerspective::factoryPrefix()})
        for (const QString& p : {prefix, PerspectiveSettingsManager::printingPrefix(prefix)})
            for (const QString& suffix : PerspectiveSettingsManager::settingKeySuffixes())
                keys.insert(PerspectiveSettingsManager::keyForSetting(p, suffix));
    EXPECT_EQ(keys.size(), 42u);
    EXPECT_TRUE(keys.count("cadPerspectiveConfigForPrinting_showShadows"));
    EXPECT_TRUE(keys.count("standardPerspectiveConfig_showWallDetails"));
    const fw::Ref<fw::Dictionary> f = StandardPerspective::factorySettings();
    const std::pair<const char*, int> expected[] = {{"showWallDetails", 0}, {"showGapRuler", 2}, {"showFlaps", 0},
                                                    {"showBricks", 0},      {"showXMLItemSize", 2}, {"showCeilingName", 0},
                                                    {"showShadows", 0}};
    EXPECT_EQ(f->count(), 7);
    for (const auto& [key, value] : expected)
        EXPECT_EQ(f->objectForKey(key).toInt(), value) << key;
}

TEST(PerspectiveSettingsTest, FactoryValuesStandUntilTheUserSetsAKey)
{
    auto& defaults = fw::UserDefaults::standardUserDefaults();
    // The prefix belongs to none of the three styles, so registering it leaves their values alone.
    // Only the plain prefix is registered below, yet the printing key is expected to get its
    // factory value too.
    const QString ruler = PerspectiveSettingsManager::keyForSetting("factoryTest", "showGapRuler");
    const QString printedSize = PerspectiveSettingsManager::keyForSetting("factoryTestForPrinting", "showXMLItemSize");
    const QString flaps = PerspectiveSettingsManager::keyForSetting("factoryTest", "showFlaps");
    // Stored before the registration, to show that registering supplies fallbacks and does not
    // write over a stored value. Once the key is removed further down, the registered 0 shows
    // through.
    defaults.setInteger(1, flaps);
    PerspectiveSettingsManager::registerFactoryDefaults({"factoryTest"});
    EXPECT_EQ(defaults.integerForKey(ruler), 2);
    EXPECT_EQ(defaults.integerForKey(printedSize), 2);
    EXPECT_EQ(defaults.integerForKey(flaps), 1);  // the user's value wins
    defaults.removeObjectForKey(flaps);
    EXPECT_EQ(defaults.integerForKey(flaps), 0);
}

TEST(PerspectiveSettingsTest, AManagerReadsItsKeysOnceEachAndFollowsThem)
{
    // In the fresh store no factory values are registered, which is why showGapRuler reads 0 here
    // and not its factory value 2.
    fw::UserDefaults::useIsolatedStore();
    defaults().setInteger(2, Std + "_showFlaps");
    defaults().setInteger(1, "cadPerspectiveConfig_showFlaps");
    auto m = fw::make<CountingManager>();
    m->initWithPrefix(Std);
    EXPECT_EQ(m->settings()->showFlaps, 2);
    EXPECT_EQ(m->settings()->showGapRuler, 0) << "a missing key reads as 0";
    EXPECT_EQ(m->settings()->showLights, 0);

    defaults().setInteger(1, Std + "_showCeilingName");
    EXPECT_EQ(m->settings()->showCeilingName, 1);
    EXPECT_EQ(m->notices, 1) << "one reload per change, not one per style class";
    defaults().setInteger(2, "cadPerspectiveConfig_showCeilingName");
    EXPECT_EQ(m->notices, 1) << "another style's key is not observed";

    // Closing ends the observation but keeps the last settings: the key goes to 0 below while
    // showCeilingName stays at 1.
    m->documentWillClose();
    defaults().setInteger(0, Std + "_showCeilingName");
    EXPECT_EQ(m->notices, 1);
    EXPECT_EQ(m->settings()->showCeilingName, 1);
}

TEST(PerspectiveSettingsTest, ReleasingAManagerStillOpenLogsAndStopsObserving)
{
    fw::UserDefaults::useIsolatedStore();
    // The capture is opened outside the inner block because the message is written when the
    // manager is destroyed at that block's end.
    fw::LogCapture log;
    {
        auto m = fw::make<PerspectiveSettingsManager>();
        m->initWithPrefix(Std);
    }
    EXPECT_TRUE(log.contains("was documentWillClose: called?"));
    defaults().setInteger(1, Std + "_showFlaps");  // must not reach the freed manager
}

TEST(PerspectiveSettingsTest, ThreeValuedSettings)
{
    // 0 shows for everything, 2 for selected items only, and each other number hides, so a stray 7
    // or -1 in the store behaves like 1 and not like a default.
    const struct { int value; bool selected; bool shows; } cases[] = {
        {0, false, true}, {0, true, true}, {1, false, false}, {1, true, false},
        {2, false, false}, {2, true, true}, {7, true, false}, {-1, true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PerspectiveSettings::shows(c.value, c.selected), c.shows) << c.value << " " << c.selected;
}

TEST(WallPatternCacheTest, WidthsOutsideTheSlotsNeverIndexThem)
{
    fw::LogCapture log;
    auto cache = fw::make<WallPatternCache>();
    // Widths are rounded to a whole slot from 0 to 299. -0.6 rounds to -1 and 299.5 to 300, each
    // one step outside, and NaN and infinity have no slot at all. These get -1 and a null pattern
    // instead of an index.
    const float bad[] = {-1.0f, -0.6f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         299.5f, 300.0f, 1e9f};
    for (float w : bad) {
        EXPECT_EQ(WallPatternCache::slotForLineWidth(w), -1) << w;
        EXPECT_EQ(cache->grayPatternForLineWidth(w, 1), nullptr) << w;
        EXPECT_EQ(cache->redPatternForLineWidth(w, 1), nullptr) << w;
    }
    // A refused width must not leave an entry behind in either colour.
    EXPECT_EQ(cache->filledSlotCount(), 0);
    // The same rounding from the inside: -0.4 goes to 0, 24.6 up to 25, and 299.4 down to 299, the
    // last slot.
    const struct { float width; int slot; } good[] = {{-0.4f, 0}, {0.4f, 0}, {24.6f, 25}, {299.4f, 299}};
    for (const auto& g : good)
        EXPECT_EQ(WallPatternCache::slotForLineWidth(g.width), g.slot) << g.width;
}

TEST(WallPatternCacheTest, OneImagePerWholeWidthAtTheZoomUntilFlushed)
{
    fw::LogCapture log;
    auto cache = fw::make<WallPatternCache>();
    fw::Image* a = cache->grayPatternForLineWidth(24.6f, 0.5f);
    ASSERT_NE(a, nullptr);
    // Width 24.6 takes slot 25, and 25 x 0.5 = 12.5 is rounded up to 13 pixels.
    EXPECT_EQ(a->size(), fw::Size(200, 13)) << "25 cm at zoom 0.5";
    // 25.2 also rounds to 25, so the image made for zoom 0.5 comes back although zoom 2 is asked
    // for. After a change of zoom the cache therefore has to be flushed before new sizes appear.
    EXPECT_EQ(cache->grayPatternForLineWidth(25.2f, 2.0f), a) << "the slot is chosen by the width alone";
    fw::Image* brick = cache->redPatternForLineWidth(0.2f, 1);
    ASSERT_NE(brick, nullptr);
    EXPECT_EQ(brick->size().height, 1) << "never less than one unit high";
    EXPECT_TRUE(log.contains("imgWidth < 1.0f"));
    // One grey and one red image: the two colours are counted apart, and the second grey request
    // added nothing.
    EXPECT_EQ(cache->filledSlotCount(), 2);
    cache->flushCache();
    EXPECT_EQ(cache->filledSlotCount(), 0);
    // After the flush the same slot is built anew at the zoom now asked for, 25 x 2 = 50.
    EXPECT_EQ(cache->grayPatternForLineWidth(25, 2)->size().height, 50);
}

TEST(WallPatternCacheTest, TheStretchedImageSpansTheBoxAlongTheLine)
{
    // A horizontal line and two points above it: the box is 0..100 x 0..30.
    const MLine span = WallImageSpan(MLine(0, 0, 100, 0), Point(10, 30), Point(90, 30));
    // Half the diagonal of the 100 x 30 box, about 52.2. The span is centred on the box at (50,
    // 15), so it runs from about -2.2 to 102.2 and reaches past the wall at both ends.
    const double h = std::hypot(100.0, 30.0) / 2;
    EXPECT_NEAR(span.start.x, 50 - h, 1e-4);
    EXPECT_NEAR(span.end.x, 50 + h, 1e-4);
    EXPECT_NEAR(span.start.y, 15, 1e-4);
    EXPECT_NEAR(span.end.y, 15, 1e-4);
}

// With no picture to lay over the grey (none ships), the pattern is one colour, and filling the
// wall's outline with it draws what laying the image along the wall draws, at any angle.
TEST_F(RenderStyleFixture, APlainPatternFillsTheWallAsTheImageLaidAlongItWould)
{
    fw::LogCapture quiet;
    buildFlat();
    Wall* slanted = nullptr;
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        // The slanted wall lies clear of the flat, which ends at x 1000, and rises 250 over 300,
        // so neither its sides nor the laid image follow the pixel grid.
        slanted = wall(a, {1300, 100}, {1600, 350});
    }
    auto cache = fw::make<WallPatternCache>();
    const WallPatternCache::Pattern* brick = cache->redPattern(20, 1);
    ASSERT_NE(brick, nullptr);
    EXPECT_TRUE(brick->plain);
    Wall* level = nullptr;
    // Takes the first real wall in the floor's order; the virtual one is passed over.
    for (const fw::Value& v : *floor->floorRefs().items)
        if (auto* w = dynamic_cast<Wall*>(v.toObject()); w && !level && !w->isVirtualWall())
            level = w;
    ASSERT_NE(level, nullptr);
    for (Wall* w : {level, slanted})
        for (float opacity : {1.0f, 0.5f}) {
            const WallPatternCache::Pattern* grey = cache->grayPattern(w->lineWidth(), 1);
            ASSERT_NE(grey, nullptr);
            EXPECT_TRUE(grey->plain);
            // A negative inset enlarges the box by 5 on each side, so the pictures contain
            // untouched white around the outline, which onEdge needs to recognise the rim.
            const fw::Rect around = fw::insetRect(w->intersectionPath()->bounds(), -5, -5);
            const QImage laid = drawPlanPicture(around, 1, [&] {
                DesignUtils::stretchImage(grey->image.get(), w, w->isAlignedLeft(), opacity, 1);
            });
            const QImage filled = drawPlanPicture(around, 1, [&] { DesignUtils::fillWithPlainPattern(w, opacity); });
            // A pixel of the outline's edge has both an untouched and a covered pixel next to it.
            const auto onEdge = [&](int x, int y) {
                bool white = false, grey = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        // Neighbours are clamped to the picture, so a pixel on its border looks at
                        // itself again instead of reading outside.
                        const int u = std::clamp(x + dx, 0, filled.width() - 1), v = std::clamp(y + dy, 0, filled.height() - 1);
                        (QColor(filled.pixel(u, v)).lightness() >= 250 ? white : grey) = true;
                    }
                return white && grey;
            };
            int off = 0, covered = 0;
            for (int y = 0; y < laid.height(); ++y)
                for (int x = 0; x < laid.width(); ++x) {
                    const QColor a(laid.pixel(x, y)), b(filled.pixel(x, y));
                    // The three channel differences are added up, and more than 30 counts as a
                    // different pixel, unless it lies on the outline's rim, where the two ways of
                    // painting blend differently.
                    off += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 30
                           && !onEdge(x, y);
                    covered += b.lightness() < 250;
                }
            // Two empty pictures would also agree, so a minimum of painted pixels is required
            // first.
            EXPECT_GT(covered, 1000) << opacity;
            EXPECT_EQ(off, 0) << "only the outline's anti-aliased edge may differ, " << opacity;
        }
}

TEST(LabelPlacementTest, TheAngleFollowsTheLineAndIsNotFoldedBack)
{
    // A line drawn backwards keeps its own angle: 180 stays 180, and downward to upward gives 270
    // rather than -90. A line without length has no direction and gets 180, so callers still
    // receive a finite angle.
    const struct { MLine line; double angle; } cases[] = {
        {MLine(0, 0, 100, 0), 0}, {MLine(100, 0, 0, 0), 180}, {MLine(0, 0, 0, 100), 90},
        {MLine(0, 100, 0, 0), 270}, {MLine(0, 0, 0, 0), 180}, {MLine(0, 0, 100, 100), 45},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(StandardPerspective::labelAngle(c.line), c.angle, 1e-3)
            << c.line.start.x << "," << c.line.start.y << " -> " << c.line.end.x << "," << c.line.end.y;
}

TEST(LabelPlacementTest, NamesSitOnTheLineAreasHangBelowCentredAtAnyZoom)
{
    const fw::Size text(40, 10);
    const MLine line(100, 200, 300, 200);
    const struct { float scale; } zooms[] = {{0.5f}, {1}, {2}};
    for (const auto& z : zooms) {
        const fw::AffineTransform name = StandardPerspective::labelFrame(line, Point(), text, z.scale, true);
        const fw::AffineTransform area = StandardPerspective::labelFrame(line, Point(), text, z.scale, false);
        // Text keeps its screen size, so its plan size shrinks as the scale grows: at 2 the 40 x
        // 10 text takes 20 x 5 units. The name then covers y 195 to 200 and the area 200 to 205,
        // meeting at the line.
        const double w = 40 / z.scale, h = 10 / z.scale;
        // The box's corners in plan units: centred on (200, 200), of the text's size / scale.
        const Point n0 = name.transformPoint(Point(0, 0)), n1 = name.transformPoint(Point(40, 10));
        EXPECT_NEAR(n0.x, 200 - w / 2, 1e-3);
        EXPECT_NEAR(n1.x, 200 + w / 2, 1e-3);
        EXPECT_NEAR(n0.y, 200 - h, 1e-3);
        EXPECT_NEAR(n1.y, 200, 1e-3);
        const Point a0 = area.transformPoint(Point(0, 0)), a1 = area.transformPoint(Point(40, 10));
        EXPECT_NEAR(a0.y, 200, 1e-3);
        EXPECT_NEAR(a1.y, 200 + h, 1e-3);
        EXPECT_NEAR(a0.x, n0.x, 1e-3);
    }
    // A line drawn right to left turns the text upside down about the same anchor.
    const fw::AffineTransform back = StandardPerspective::labelFrame(MLine(300, 200, 100, 200), Point(), text, 1, true);
    // Drawn left to right, the text's corner (0, 0) would lie at (180, 190). Turned by 180 degrees
    // about the anchor (200, 200) it arrives at (220, 210).
    const Point b0 = back.transformPoint(Point(0, 0));
    EXPECT_NEAR(b0.x, 220, 1e-3);
    EXPECT_NEAR(b0.y, 210, 1e-3);
}

TEST_F(RenderStyleFixture, LayersHandTheFloorsItemsToTheirDrawingInFloorOrder)
{
    buildFlat();
    auto style = makeStyle<RecordingStyle<StandardPerspective>>(Std);
    // The rectangle encloses the whole flat with a margin, so culling removes nothing and the
    // counts below are those of the floor.
    drawLayers(*style, Rect(-100, -100, 1200, 1000));
    const auto walls = style->callsStartingWith("wall ");
    const auto nodes = style->callsStartingWith("node ");
    // Three walls along the top, three in the middle, four between and beside the rooms, two at
    // the hall's sides and two along the bottom make 14. The 12 nodes are four at y 0, three at y
    // 800 and five at y 500, where the virtual wall adds one.
    EXPECT_EQ(walls.size(), 14u) << "every real wall, not the virtual one";
    EXPECT_EQ(nodes.size(), 12u) << "every node";
    EXPECT_EQ(style->callsStartingWith("metrics ").size(), 15u) << "dimension lines of every wall by default";
    // Walls and nodes come in one walk, in the floor's order.
    std::vector<std::string> expected;
    for (const fw::Value& v : *floor->floorRefs().items) {
        fw::Object* o = v.toObject();
        // typeid asks for exactly Wall. A dynamic_cast would also accept the virtual wall, which
        // is a Wall of a derived type and is not filled.
        if (typeid(*o) == typeid(Wall))
            expected.push_back("wall " + RecordingStyle<StandardPerspective>::at(static_cast<Wall*>(o)));
        else if (typeid(*o) == typeid(Node))
            expected.push_back("node " + RecordingStyle<StandardPerspective>::at(static_cast<Node*>(o)));
    }
    std::vector<std::string> walked;
    for (const std::string& c : style->calls)
        if (c.rfind("wall ", 0) == 0 || c.rfind("node ", 0) == 0)
            walked.push_back(c);
    EXPECT_EQ(walked, expected);
    // The ceilings come first, then the groups with the four labels.
    const auto first = std::find(style->calls.begin(), style->calls.end(), "ceiling");
    const auto group = std::find(style->calls.begin(), style->calls.end(), "group");
    const auto wall = std::find_if(style->calls.begin(), style->calls.end(), [](const std::string& c) { return c.rfind("wall", 0) == 0; });
    // Positions in the one call list stand for painting order, so an earlier iterator means a
    // lower layer.
    EXPECT_LT(first, group);
    EXPECT_LT(group, wall);
    EXPECT_EQ(style->callsStartingWith("name ").size(), 4u);
    EXPECT_EQ(style->callsStartingWith("area ").size(), 4u);
    // Flaps under the walls, door and window symbols over them (cutting them), in floor order.
    const auto flaps = style->callsStartingWith("flaps ");
    const auto symbols = style->callsStartingWith("symbol ");
    EXPECT_EQ(flaps.size(), 7u);
    EXPECT_EQ(symbols.size(), 7u);
    // The expected list is built from the floor's own items, which checks the order as well as the
    // number of flaps.
    EXPECT_EQ(flaps, [&] {
        std::vector<std::string> gapsInOrder;
        for (const fw::Value& v : *floor->floorRefs().items)
            if (auto* g = dynamic_cast<Gap*>(v.toObject()))
                gapsInOrder.push_back("flaps " + RecordingStyle<StandardPerspective>::at(g));
        return gapsInOrder;
    }());
    const auto firstFlap = std::find(style->calls.begin(), style->calls.end(), flaps.front());
    const auto firstSymbol = std::find(style->calls.begin(), style->calls.end(), symbols.front());
    // base() of the reverse search points one place past the last wall's call, so the comparison
    // below holds when the symbols start after that place.
    const auto lastWall = std::find(style->calls.rbegin(), style->calls.rend(), walls.back()).base();
    EXPECT_LT(firstFlap, wall);
    EXPECT_LT(lastWall, firstSymbol);
}

TEST_F(RenderStyleFixture, FlapsAndSelectedGapsFollowTheirSettingAndSelection)
{
    buildFlat();
    doors[0]->gboRefs()->isSelected = true;
    // 0 draws the flaps of all seven openings, 2 those of the one selected door, 1 none. The pass
    // has no view, yet the selected flag counts here, unlike for the furniture's sizes.
    const struct {
        int showFlaps;
        size_t flaps;
    } cases[] = {{0, 7}, {2, 1}, {1, 0}};
    for (const auto& c : cases) {
        defaults().setInteger(c.showFlaps, Std + "_showFlaps");
        // A new style per case reads the setting when it is made, and its call list starts empty.
        auto style = makeStyle<RecordingStyle<StandardPerspective>>(Std);
        drawLayers(*style, Rect(-100, -100, 1200, 1000));
        EXPECT_EQ(style->callsStartingWith("flaps ").size(), c.flaps) << c.showFlaps;
        // The selected door is drawn last, over the others.
        const auto symbols = style->callsStartingWith("symbol ");
        ASSERT_EQ(symbols.size(), 7u);
        // The door was created first, so it would come early in floor order; it is last because
        // selected openings have a layer of their own after the unselected ones. The symbols stay
        // at seven whatever showFlaps says.
        EXPECT_EQ(symbols.back(), "symbol " + RecordingStyle<StandardPerspective>::at(doors[0]));
    }
    defaults().removeObjectForKey(Std + "_showFlaps");
}

TEST_F(RenderStyleFixture, RulersReplaceTheSideDimensionsOfWallsWithASelectedGap)
{
    buildFlat();
    Wall* withWindows = windows[0]->wall();
    defaults().setInteger(2, Std + "_showGapRuler");
    auto style = makeStyle<RecordingStyle<StandardPerspective>>(Std);
    AccessorDoc a(&document, AccessorReason::AdHocRead, false);
    // The question is asked outside any layer, so the test pushes the context that drawLayers
    // would otherwise provide, and pops it again before the style is put aside.
    style->pushRenderContext(a, floor, nullptr, 1);
    fw::Ref<fw::Object> stub;
    EXPECT_FALSE(style->_rulersAreVisibleForWall(withWindows, &stub)) << "showGapRuler 2 and nothing selected";
    windows[1]->gboRefs()->isSelected = true;
    EXPECT_TRUE(style->_rulersAreVisibleForWall(withWindows, &stub));
    // windows[1] is still selected, but the selection opens rulers for the wall holding it and for
    // no other.
    EXPECT_FALSE(style->_rulersAreVisibleForWall(doors[0]->wall(), &stub)) << "another wall's gap";
    EXPECT_FALSE(stub) << "no gap is being placed";
    style->popRenderContext();
    defaults().setInteger(0, Std + "_showGapRuler");
    // With setting 0 the wall of an unselected door has rulers too, so selection no longer plays a
    // part.
    auto always = makeStyle<RecordingStyle<StandardPerspective>>(Std);
    always->pushRenderContext(a, floor, nullptr, 1);
    EXPECT_TRUE(always->_rulersAreVisibleForWall(doors[0]->wall(), &stub));
    always->popRenderContext();
    defaults().removeObjectForKey(Std + "_showGapRuler");
}

TEST_F(RenderStyleFixture, ItemsFarFromTheRedrawnRectangleAreSkippedUnlessAllAreDrawn)
{
    buildFlat();
    using Rec = RecordingStyle<StandardPerspective>;
    // drawn is a fixed count to check only where it isn't 0. In the other rows the expected number
    // comes from the overlap computed below, so a 0 there does not mean that nothing is drawn.
    const struct { Rect r; size_t drawn; } cases[] = {
        {Rect(725, 5, 270, 470), 0}, {Rect(840, 200, 20, 20), 0}, {Rect(5000, 5000, 10, 10), 0}, {Rect(-100, -100, 1200, 1000), 14},
    };
    for (const auto& c : cases) {
        auto culled = makeStyle<Rec>(Std);
        drawLayers(*culled, c.r);
        std::set<std::string> drawn;
        // Cutting off the five characters of "wall " leaves the centre, which serves as the wall's
        // identity in the set.
        for (const std::string& w : culled->callsStartingWith("wall "))
            drawn.insert(w.substr(5));
        // Drawn exactly when the bounds grown by 10 meet the rectangle.
        size_t meeting = 0;
        for (const fw::Value& v : *floor->floorRefs().items)
            if (auto* w = dynamic_cast<Wall*>(v.toObject()); w && typeid(*w) == typeid(Wall)) {
                // The grown bounds are tested against the rectangle. For the far rectangle at 5000
                // no wall meets it; for the small one in the bath's middle the nearest walls lie
                // well over 10 units away.
                const bool meets = fw::intersectsRect(fw::insetRect(w->bounds(1), -10, -10), c.r);
                meeting += meets;
                EXPECT_EQ(drawn.count(Rec::at(w)), meets ? 1u : 0u) << Rec::at(w);
            }
        EXPECT_EQ(drawn.size(), meeting);
        if (c.drawn) {
            EXPECT_EQ(drawn.size(), c.drawn);
        }
        // The virtual wall runs from (500, 500) to (500, 800), so its centre is 500,650. Its
        // dimension appears even for the rectangle at 5000.
        EXPECT_EQ(culled->callsStartingWith("metrics 500,650").size(), 1u) << "virtual walls are drawn without culling";
    }
    // A rectangle in the middle of one room meets some walls, not all; far away none.
    auto mid = makeStyle<Rec>(Std);
    drawLayers(*mid, Rect(725, 5, 270, 470));
    EXPECT_GT(mid->callsStartingWith("wall ").size(), 3u);
    EXPECT_LT(mid->callsStartingWith("wall ").size(), 14u);
    auto far = makeStyle<Rec>(Std);
    drawLayers(*far, Rect(5000, 5000, 10, 10));
    EXPECT_TRUE(far->callsStartingWith("wall ").empty());
    EXPECT_TRUE(far->callsStartingWith("node ").empty());
    EXPECT_TRUE(far->callsStartingWith("name ").empty());

    // The false argument turns off the use of the redrawn rectangle, so items are drawn although
    // none lies near it.
    auto all = makeStyle<Rec>(PerspectiveSettingsManager::printingPrefix(Std), false);
    drawLayers(*all, Rect(5000, 5000, 10, 10));
    EXPECT_EQ(all->callsStartingWith("wall ").size(), 14u) << "printing draws every item";
    EXPECT_EQ(all->callsStartingWith("node ").size(), 12u);
}

TEST_F(RenderStyleFixture, WallDimensionsFollowTheirSettingButVirtualWallsAlwaysShow)
{
    buildFlat();
    // One style serves all three cases: it follows the changed key by itself, and its calls are
    // cleared before each pass so that counts don't add up.
    auto style = makeStyle<RecordingStyle<StandardPerspective>>(Std);
    Wall* selected = nullptr;
    for (const fw::Value& v : *floor->floorRefs().items)
        if (auto* w = dynamic_cast<Wall*>(v.toObject()); w && typeid(*w) == typeid(Wall) && !selected)
            selected = w;
    ASSERT_NE(selected, nullptr);
    selected->gboRefs()->isSelected = true;
    // 0 gives the 14 real walls and the virtual one, 1 leaves the virtual one alone, and 2 adds
    // the selected wall to it.
    const struct { int value; size_t metrics; } cases[] = {{0, 15}, {1, 1}, {2, 2}};
    for (const auto& c : cases) {
        defaults().setInteger(c.value, Std + "_showWallDetails");
        style->calls.clear();
        drawLayers(*style, Rect(-100, -100, 1200, 1000));
        EXPECT_EQ(style->callsStartingWith("metrics ").size(), c.metrics) << c.value;
        // The virtual wall's dimension comes first in each case, ahead of those of the real walls.
        EXPECT_EQ(style->callsStartingWith("metrics ")[0], "metrics 500,650") << c.value;
    }
    selected->gboRefs()->isSelected = false;
}

TEST_F(RenderStyleFixture, RoomLabelsFollowTheirSetting)
{
    buildFlat();
    auto style = makeStyle<RecordingStyle<StandardPerspective>>(Std);
    CeilingGroup* kitchen = nullptr;
    for (CeilingGroup* g : groups())
        if (g->name() == "Kitchen")
            kitchen = g;
    ASSERT_NE(kitchen, nullptr);
    kitchen->gboRefs()->isSelected = true;
    // Name and area are switched together: four pairs at 0, none at 1, and at 2 the pair of the
    // selected kitchen.
    const struct { int value; size_t names; } cases[] = {{0, 4}, {1, 0}, {2, 1}};
    for (const auto& c : cases) {
        defaults().setInteger(c.value, Std + "_showCeilingName");
        style->calls.clear();
        drawLayers(*style, Rect(-100, -100, 1200, 1000));
        EXPECT_EQ(style->callsStartingWith("name ").size(), c.names) << c.value;
        EXPECT_EQ(style->callsStartingWith("area ").size(), c.names) << c.value;
    }
    // The calls are still those of the last case, setting 2, where the kitchen alone is labelled.
    EXPECT_EQ(style->callsStartingWith("name "), std::vector<std::string>{"name Kitchen"});
    kitchen->gboRefs()->isSelected = false;
}

TEST_F(RenderStyleFixture, ThePassContextAndItsFailures)
{
    auto style = makeStyle<StandardPerspective>(Std);
    EXPECT_EQ(style->currentRenderContext(), nullptr);
    {
        AccessorDoc a(&document, AccessorReason::AdHocRead, false);
        a.zoomFactor = 2;
        // The zoom comes from the accessor and the opacity from the call, so the two are given
        // different values to tell them apart in the context.
        style->pushRenderContext(a, floor, nullptr, 0.2f);
        const PerspectiveRenderContext* c = style->currentRenderContext();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->zoomFactor, 2);
        EXPECT_EQ(c->opacity, 0.2f);
        EXPECT_EQ(c->floor, floor);
        EXPECT_FALSE(c->isDrawingToScreen) << "no view: printing and other off-screen passes";
        style->popRenderContext();
    }
    EXPECT_EQ(style->currentRenderContext(), nullptr);
    // A pop without a push must leave the style usable and write a log line rather than fail.
    style->popRenderContext();
    EXPECT_TRUE(quiet.contains("_renderContext == NULL"));
}

TEST_F(RenderStyleFixture, TheSwitchFollowsThePreferenceAndFlushesEveryStyle)
{
    fw::UserDefaults::useIsolatedStore();
    defaults().setInteger(1, "perspectiveIndex");
    auto sw = fw::make<Perspective>();
    sw->initWithDocument(&document);
    // The switch takes up the stored index once the document has loaded; from then on it follows
    // the key.
    sw->documentDidLoad();
    EXPECT_EQ(sw->perspectiveIdentifier(), "cad");
    EXPECT_TRUE(sw->currentIsCadPerspective());
    EXPECT_EQ(sw->previewType(), 2u);
    // The numbers 0, 1 and 2 choose standard, CAD and detail. An index outside them, such as 7 or
    // -1, falls back to standard instead of leaving no style.
    const struct { int index; const char* id; } cases[] = {{2, "detail"}, {0, "standard"}, {1, "cad"}, {7, "standard"}, {-1, "standard"}};
    for (const auto& c : cases) {
        defaults().setInteger(c.index, "perspectiveIndex");
        EXPECT_EQ(sw->perspectiveIdentifier(), c.id) << c.index;
    }
    EXPECT_EQ(sw->perspectiveForKey("detail")->typeTilesWNC(), true);
    EXPECT_EQ(sw->perspectiveForKey("cad")->typeFillsWNC(), true);
    EXPECT_EQ(sw->perspectiveForKey("standard")->typeDrawsBricks(), true);

    // A setting of the standard style reaches it while another style is current.
    defaults().setInteger(1, "perspectiveIndex");
    defaults().setInteger(2, Std + "_showFlaps");
    EXPECT_EQ(sw->perspectiveForKey("standard")->settings()->showFlaps, 2);
    EXPECT_EQ(sw->perspectiveForKey("cad")->settings()->showFlaps, 0);

    // Each style has a cache of its own, so each is given an entry first. Without that the zero
    // counts after the flush would prove nothing.
    for (const char* key : {"standard", "cad", "detail"})
        EXPECT_NE(sw->perspectiveForKey(key)->wallPatternCache()->grayPatternForLineWidth(20, 1), nullptr);
    sw->flushWallCache();
    for (const char* key : {"standard", "cad", "detail"})
        EXPECT_EQ(sw->perspectiveForKey(key)->wallPatternCache()->filledSlotCount(), 0) << key;
    sw->documentWillClose();
    defaults().setInteger(2, "perspectiveIndex");
    EXPECT_EQ(sw->perspectiveIdentifier(), "cad") << "a closed document no longer follows";
}

namespace {
// The plan symbols the styles draw, with the pieces told to forget their pictures.
struct ForgettingSymbols : IPlanSymbols {
    // Taken while the real implementation is still installed. The object must therefore be made
    // before the Scope that installs it, or it would forward each call to itself without end.
    IPlanSymbols& real = fw::Seam<IPlanSymbols>::get();
    std::set<QString> forgotten;
    fw::Ref<fw::Image> furnitureSketch(const PlanSketchRequest& r) override { return real.furnitureSketch(r); }
    std::vector<FlapNodeProperties> flaps(const QString& path, const fw::Dictionary& values, DocumentHandle* d) override
    {
        return real.flaps(path, values, d);
    }
    void forgetSketches(const QString& key) override
    {
        // Recorded and then passed on, so the sketches are really dropped and only the bookkeeping
        // is added.
        forgotten.insert(key);
        real.forgetSketches(key);
    }
};
}  // namespace

TEST_F(RenderStyleFixture, FurnitureOfEveryFloorDropsItsSketchesWhenTheStylesClassChanges)
{
    buildFlat();
    furnish();
    Floor* upstairs = addFloor(false);
    // A piece on a second floor shows whether the change reaches beyond the floor being drawn.
    ASSERT_NE(place("Living/Sofa_3Seat.xml", {200, 200}, 0, upstairs), nullptr);
    // Uniques as the document would hand them out (this fixture has no furniture counter).
    std::set<QString> every;
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        for (Furniture* f : furniture) {
            // The set's size before the insertion numbers the pieces 0 to 5, so each has a
            // different key. Five come from furnish() and one from upstairs.
            f->setUnique(QString("piece %1").arg(every.size()), a.services.get());
            every.insert(f->unique());
        }
    }
    ASSERT_EQ(every.size(), 6u);
    ForgettingSymbols symbols;
    // Declared after symbols and so destroyed before it: the seam lets go of the replacement while
    // it still exists.
    fw::Seam<IPlanSymbols>::Scope symbolsScope{&symbols};
    fw::UserDefaults::useIsolatedStore();
    defaults().setInteger(0, "perspectiveIndex");
    auto sw = fw::make<Perspective>();
    sw->initWithDocument(&document);
    sw->documentDidLoad();
    // The document loads with index 0. Each change to another style drops the sketches of all six
    // pieces, while writing the same index again drops none, since the style's class stays the
    // same.
    const struct { int index; bool drops; } cases[] = {{2, true}, {2, false}, {1, true}, {0, true}, {0, false}};
    for (const auto& c : cases) {
        symbols.forgotten.clear();
        defaults().setInteger(c.index, "perspectiveIndex");
        EXPECT_EQ(symbols.forgotten, c.drops ? every : std::set<QString>()) << c.index;
    }
    sw->documentWillClose();
}

TEST_F(RenderStyleFixture, EachStyleMatchesItsGoldenImage)
{
    buildFlat();
    // Rulers on every wall with an opening, whatever the preferences of the machine.
    for (const QString& prefix : {Std, CADPerspective::factoryPrefix(), DetailPerspective::factoryPrefix()})
        defaults().setInteger(0, prefix + "_showGapRuler");
    const auto styles = everyStyle();
    for (const auto& s : styles) {
        const QImage shot = drawImage(*s.style, Rect(-50, -50, 1100, 900), 0.5f);
        // Saved before the comparison, so the picture is there to look at when the test fails.
        savePicture(shot, QString("golden-%1.png").arg(s.name));
        const QString golden = (testSourceDir() + QStringLiteral("/FloorPlan/golden/%1.png")).arg(s.name);
        QImage expected(golden);
        ASSERT_FALSE(expected.isNull()) << golden.toStdString();
        expected = expected.convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(expected.size(), shot.size());
        // Text and anti-aliasing may differ by a few levels between machines; shapes may not.
        int off = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor a(shot.pixel(x, y)), b(expected.pixel(x, y));
                // A pixel differs when its three channel differences add up to more than 60, which
                // lets small shifts in shade pass.
                if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 60)
                    ++off;
            }
        // At zoom 0.5 the plan takes 550 x 450 = 247500 pixels, so fewer than 1237 of them, half a
        // percent, may differ.
        EXPECT_LT(off, shot.width() * shot.height() / 200) << s.name << ": " << off << " pixels differ";
    }
    for (const QString& prefix : {Std, CADPerspective::factoryPrefix(), DetailPerspective::factoryPrefix()})
        defaults().removeObjectForKey(prefix + "_showGapRuler");
}

TEST_F(RenderStyleFixture, APlanDrawnOnAPoolThreadHasTheSamePixels)
{
    buildFlat();
    for (const QString& prefix : {Std, CADPerspective::factoryPrefix(), DetailPerspective::factoryPrefix()})
        defaults().setInteger(0, prefix + "_showGapRuler");
    const auto styles = everyStyle();
    QThreadPool* pool = QThreadPool::globalInstance();
    for (const auto& s : styles) {
        const Rect plan(-50, -50, 1100, 900);
        // Drawn on the calling thread first, as the picture that the pool thread's result must
        // equal.
        const QImage here = drawImage(*s.style, plan, 0.5f);
        // A pool thread that has just handed work back (Qt's own image conversions among it)
        // counts as busy for a moment, and with two threads the drawing would then stay here.
        pool->waitForDone();
        bool onPool = false, nestedInPlace = false;
        const QImage there = drawPlanPicture(plan, 0.5f, [&] {
            // The picture is read as soon as this returns, and the lambdas use the caller's
            // variables by reference, so the call has to wait until the drawing is done.
            DrawOnPoolThread([&] {
                onPool = pool->contains(QThread::currentThread());
                const QThread* drawing = QThread::currentThread();
                // A nested call must run on the thread it is made from. Handing the work to the
                // pool again and waiting for it could block when no other thread is free.
                DrawOnPoolThread([&] { nestedInPlace = QThread::currentThread() == drawing; });
                drawLayers(*s.style, plan, 0.5f);
            });
        });
        EXPECT_TRUE(onPool) << s.name;
        EXPECT_TRUE(nestedInPlace) << s.name;
        // Full equality, without the tolerance of the golden images, because both pictures come
        // from the same machine and fonts.
        EXPECT_EQ(here, there) << s.name;
    }
    // What the drawing throws reaches the caller.
    EXPECT_THROW(DrawOnPoolThread([] { throw std::runtime_error("draw"); }), std::runtime_error);
    for (const QString& prefix : {Std, CADPerspective::factoryPrefix(), DetailPerspective::factoryPrefix()})
        defaults().removeObjectForKey(prefix + "_showGapRuler");
}


// A frame painted in bands of rows on the pool's threads has the pixels of the frame painted in
// one, whatever the band count (band edges cut through walls, labels and arrows), in every style,
// with the rooms' labels' halos of the detail style (shadows across band edges) and, to screen,
// the selection's dashed outlines.
TEST_F(RenderStyleFixture, AFramePaintedInBandsHasThePixelsOfOnePaintedWhole)
{
    buildFlat();
    furnish();
    for (const QString& prefix : {Std, CADPerspective::factoryPrefix(), DetailPerspective::factoryPrefix()})
        defaults().setInteger(0, prefix + "_showGapRuler");
    windows[2]->gboRefs()->isSelected = true;
    // The flag above makes the window layers treat it as selected, and this list reaches the
    // accessor for the selection layer's dashed outline. Both are needed for the pass to screen.
    selection = {windows[2]};
    auto view = fw::make<FloorView>();
    const auto styles = everyStyle();
    const Rect plan(-50, -50, 1100, 900);
    for (const auto& s : styles)
        for (FloorView* v : {static_cast<FloorView*>(nullptr), view.get()}) {
            const QImage whole = drawImage(*s.style, plan, 0.5f, v);
            // Uneven numbers such as 3 and 7 put the band edges at places where they cut through
            // different shapes than a halving does.
            for (int bands : {2, 3, 7}) {
                const QImage banded = drawPlanPicture(plan, 0.5f, [&] {
                    fw::GraphicsContext::drawInBands(bands, [&] {
                        // Bands are painted from recorded drawing, so the layers must find a
                        // recording context here and not the image itself.
                        EXPECT_TRUE(fw::GraphicsContext::currentContext()->isRecording());
                        drawLayers(*s.style, plan, 0.5f, 1, v);
                    });
                });
                // A line crossing a band's edge may come out a level off along it, no more.
                const PixelDifference d = pixelDifference(whole, banded);
                // Two limits work together: no channel may be off by more than one level, and the
                // pixels that are off may number at most 247 of the 247500.
                EXPECT_LE(d.levels, 1) << s.name << (v ? " to screen, " : ", ") << bands << " bands, " << d.pixels
                                       << " pixels:" << d.first;
                EXPECT_LE(d.pixels, whole.width() * whole.height() / 1000) << s.name << ", " << bands << " bands";
            }
        }
    for (const QString& prefix : {Std, CADPerspective::factoryPrefix(), DetailPerspective::factoryPrefix()})
        defaults().removeObjectForKey(prefix + "_showGapRuler");
}

TEST_F(RenderStyleFixture, TheFlatInThreeStylesAtThreeZooms)
{
    buildFlat();
    furnish();
    // As a user sees it on screen by default: rulers only on the wall of the selected window, the
    // size only of the selected sofa.
    for (const QString& prefix : {Std, CADPerspective::factoryPrefix(), DetailPerspective::factoryPrefix()}) {
        // With 2 the rulers and sizes depend on the selection, so the flags and the list below
        // decide what the pictures show.
        defaults().setInteger(2, prefix + "_showGapRuler");
        defaults().setInteger(2, prefix + "_showXMLItemSize");
    }
    windows[2]->gboRefs()->isSelected = true;
    furniture[0]->gboRefs()->isSelected = true;
    selection = {windows[2], furniture[0]};
    auto view = fw::make<FloorView>();
    const auto styles = everyStyle();
    for (const auto& s : styles)
        for (float zoom : {0.25f, 0.5f, 1.0f}) {
            const QImage shot = drawImage(*s.style, Rect(-50, -50, 1100, 900), zoom, view.get());
            savePicture(shot, QString("%1-%2.png").arg(s.name).arg(int(zoom * 100)));
            // A wall's middle is drawn, a room's middle is not black.
            const auto at = [&](double x, double y) { return QColor(shot.pixel(int((x + 50) * zoom), int((y + 50) * zoom))); };
            // Plan points are shifted by 50 and scaled before the pixel is read: at zoom 0.25 the
            // wall point (200, 0) is pixel (62, 12).
            EXPECT_LT(at(200, 0).lightness(), 230) << s.name << " " << zoom;
            // The detail style shows the room's parquet floor, the others their light grey one (clear
            // of the room's label, drawn over the floor).
            if (std::string(s.name) == "detail")
                EXPECT_GT(at(60, 420).red(), at(60, 420).blue() + 40) << zoom;
            else
                EXPECT_GT(at(60, 420).lightness(), 150) << s.name << " " << zoom;
            // A window cuts its wall with its own colour: blue-grey, plain grey in the CAD style.
            const QColor window = at(windows[0]->origin().x, windows[0]->origin().y);
            // Read at the centre of the first window, which must be darker than the wall's limit
            // above, so the symbol has covered the wall's fill.
            EXPECT_LT(window.lightness(), 150) << s.name << " " << zoom;
            if (std::string(s.name) == "cad")
                EXPECT_LE(std::abs(window.blue() - window.red()), 3) << zoom;
            else
                EXPECT_GT(window.blue(), window.red() + 15) << s.name << " " << zoom;
        }
    for (const QString& prefix : {Std, CADPerspective::factoryPrefix(), DetailPerspective::factoryPrefix()}) {
        defaults().removeObjectForKey(prefix + "_showGapRuler");
        defaults().removeObjectForKey(prefix + "_showXMLItemSize");
    }
}

namespace {
// The pixels of a plan square in a picture of the plan from (-50, -50) at a zoom.
struct Patch {
    // A pixel enters at most one of the three colour counts, but total includes each one sampled.
    // A shade that fits none therefore shows as a sum below total.
    int brown = 0, grey = 0, white = 0, total = 0;
    std::set<QRgb> colours;
};
Patch patchOf(const QImage& shot, Rect square, float zoom)
{
    Patch p;
    // Steps of 1 / zoom plan units move on by one pixel. At 0.5 a square of 60 units is read in
    // steps of 2, giving 30 x 30 = 900 samples.
    for (double y = square.origin.y; y < square.origin.y + square.size.height; y += 1 / zoom)
        for (double x = square.origin.x; x < square.origin.x + square.size.width; x += 1 / zoom) {
            const QColor c(shot.pixel(int((x + 50) * zoom), int((y + 50) * zoom)));
            ++p.total;
            p.colours.insert(c.rgb());
            // The order matters little for clear colours, but the ranges do: brown needs red over
            // blue by more than 40, grey a nearly neutral lightness from 211 to 235, white at
            // least 250. The gap between 235 and 250 keeps grey and white apart.
            if (c.red() > c.blue() + 40)
                ++p.brown;
            else if (std::abs(c.red() - c.blue()) <= 4 && c.lightness() > 210 && c.lightness() < 236)
                ++p.grey;
            else if (c.lightness() >= 250)
                ++p.white;
        }
    return p;
}
}  // namespace

TEST_F(RenderStyleFixture, TheDetailStyleTilesRoomFloorsWithTheirMaterials)
{
    buildFlat();
    auto detail = makeStyle<DetailPerspective>(DetailPerspective::factoryPrefix());
    auto standard = makeStyle<StandardPerspective>(Std);
    const Rect plan(-50, -50, 1100, 900);
    // Both squares keep away from the walls and from the label near each room's centre, so the
    // samples show the floor alone.
    const Rect living(40, 280, 60, 60), hall(40, 720, 40, 40);
    for (float zoom : {0.5f, 1.0f}) {
        const QImage tiled = drawImage(*detail, plan, zoom), plain = drawImage(*standard, plan, zoom);
        savePicture(tiled, QString("tiles-detail-%1.png").arg(int(zoom * 100)));
        // The living room's parquet: brown planks of several shades, no grey.
        const Patch parquet = patchOf(tiled, living, zoom);
        // Nine tenths leaves room for dark joints between planks: at zoom 0.5 more than 810 of the
        // 900 samples must be brown.
        EXPECT_GT(parquet.brown, parquet.total * 9 / 10) << zoom;
        EXPECT_GT(parquet.colours.size(), 4u) << zoom << " planks, not one flat colour";
        EXPECT_EQ(parquet.grey, 0) << zoom;
        // The standard style fills the same floor grey.
        const Patch grey = patchOf(plain, living, zoom);
        EXPECT_GT(grey.grey, grey.total * 9 / 10) << zoom;
        EXPECT_EQ(grey.brown, 0) << zoom;
        // A floor without a material is not filled at all in the detail style.
        const Patch bare = patchOf(tiled, hall, zoom);
        EXPECT_EQ(bare.white, bare.total) << zoom;
    }
    // Drawing floors takes tiles from the material table, and this checks that none of it was
    // booked as a use by the 3D side.
    EXPECT_EQ(materials->table()->useCount3DSum(), 0) << "the tiles hold no 3D use";
}

TEST_F(RenderStyleFixture, WithoutThePatternCacheTheDetailStyleFillsNothingAndLogsOnce)
{
    buildFlat();
    // Swaps in the implementation that stands for a missing pattern cache, for the rest of this
    // test; the earlier one returns when the scope ends.
    fw::Seam<IPlanMaterialTiles>::Scope none{&IPlanMaterialTiles::absent()};
    // Messages logged once are remembered across tests, so an earlier test could have used them up
    // and the counts of 1 below would then be 0.
    fw::resetLogOnce();
    fw::LogCapture log;
    auto detail = makeStyle<DetailPerspective>(DetailPerspective::factoryPrefix());
    const QImage shot = drawImage(*detail, Rect(-50, -50, 1100, 900), 0.5f);
    // The second drawing gives the messages a chance to repeat; the counts below must still be 1.
    drawImage(*detail, Rect(-50, -50, 1100, 900), 0.5f);
    const Patch p = patchOf(shot, Rect(40, 280, 60, 60), 0.5f);
    EXPECT_EQ(p.white, p.total) << "no grey fill stands in for the tiles";
    for (const char* op : {"IPlanMaterialTiles::tileCeiling", "IPlanMaterialTiles::tileWall", "IPlanMaterialTiles::tileNode"})
        EXPECT_EQ(log.count(QString(op) + " - not connected"), 1) << op;
}

TEST_F(RenderStyleFixture, FurnitureSizeArrowsFollowTheirSettingSelectionAndDragging)
{
    buildFlat();
    furnish();
    ASSERT_EQ(furniture.size(), 5u);
    Furniture* sofa = furniture[0];
    auto view = fw::make<FloorView>();
    auto style = makeStyle<RecordingStyle<StandardPerspective>>(Std);
    const struct {
        int setting;
        bool selected, dragged, toScreen, shown;
    } cases[] = {
        {0, false, false, false, true},
        {1, true, false, true, false},
        {2, false, false, true, false},
        {2, true, false, true, true},
        {2, true, false, false, false},  // off screen nothing counts as selected
        {0, false, true, false, false},  // a piece being dragged shows no size
    };
    for (const auto& c : cases) {
        // The style made above the loop follows the key, so each case changes the setting under
        // the same style.
        defaults().setInteger(c.setting, Std + "_showXMLItemSize");
        sofa->gboRefs()->isSelected = c.selected;
        sofa->gboRefs()->isBeingDragged = c.dragged;
        style->calls.clear();
        const QImage shot = drawImage(*style, Rect(-50, -50, 1100, 900), 1, c.toScreen ? view.get() : nullptr);
        // The width arrow runs 7 points under the sofa's front, its label on it.
        const fw::Point o = sofa->origin();
        const fw::Size sz = sofa->size();
        // The strip searched starts 3 units under the sofa's box and ends 13 under it, which
        // encloses the arrow at 7. It stops 20 short of both sides, and the plan's offset of 50
        // turns units into pixels at zoom 1.
        int dark = 0;
        for (int y = int(o.y + sz.height + 3); y < int(o.y + sz.height + 14); ++y)
            for (int x = int(o.x + 20); x < int(o.x + sz.width - 20); ++x) {
                const QColor px(shot.pixel(x + 50, y + 50));
                // Dark and nearly neutral pixels are counted, so a coloured shade under the strip
                // isn't taken for the arrow or its text.
                dark += px.lightness() < 150 && std::abs(px.red() - px.blue()) < 10;
            }
        const std::string what = fw::format("setting %i selected %i dragged %i screen %i", c.setting, c.selected,
                                             c.dragged, c.toScreen).toStdString();
        if (c.shown)
            EXPECT_GT(dark, 60) << what;
        else
            EXPECT_EQ(dark, 0) << what;
        // Every piece near the rectangle goes to the metrics, selected only when drawn to screen.
        EXPECT_EQ(style->callsStartingWith("size").size(), furniture.size()) << what;
        EXPECT_EQ(style->callsStartingWith("size selected").size(), c.selected && c.toScreen ? 1u : 0u) << what;
        if (c.toScreen && c.selected && c.shown)  // the sofa and its arrows, 30 points around
            savePicture(shot.copy(int(o.x + 20), int(o.y + 20), int(sz.width + 60), int(sz.height + 60)), "sofa-size.png");
    }
    sofa->gboRefs()->isBeingDragged = false;
    defaults().removeObjectForKey(Std + "_showXMLItemSize");
}

TEST_F(RenderStyleFixture, APieceSelectedAloneShowsItsHandlesOnScreen)
{
    buildFlat();
    furnish();
    Furniture* sofa = furniture[0];
    Furniture* table = furniture[1];
    // Sizes are switched off so that an arrow or its label can't be mistaken for a handle.
    defaults().setInteger(1, Std + "_showXMLItemSize");
    auto style = makeStyle<StandardPerspective>(Std);
    auto view = fw::make<FloorView>();
    const struct {
        std::vector<GraphicsBaseObject*> selected;
        bool toScreen, handles;
    } cases[] = {
        {{sofa}, true, true},
        {{sofa, table}, true, false},
        {{sofa}, false, false},
        {{}, true, false},
    };
    for (const auto& c : cases) {
        selection = c.selected;
        // The flag and the accessor's list are kept in step for each case. The third row selects
        // the sofa but draws without a view, where no handles belong.
        sofa->gboRefs()->isSelected = std::find(c.selected.begin(), c.selected.end(), sofa) != c.selected.end();
        table->gboRefs()->isSelected = c.selected.size() > 1;
        const QImage shot = drawImage(*style, Rect(-50, -50, 1100, 900), 1, c.toScreen ? view.get() : nullptr);
        // The corner and edge handles sit 23 points outside the sofa's box, above it.
        const fw::Point o = sofa->origin();
        // A point 100 to the right of the sofa's corner and 60 above it shows bare floor and gives
        // the colour that the handle pixels must stand out from.
        const QColor floorColour(shot.pixel(int(o.x) + 50 + 100, int(o.y) + 50 - 60));
        int marked = 0;
        // Two of the handles are sampled, the top left corner's and the top edge's, each in a
        // square of 13 x 13 pixels.
        for (const fw::Point h : {fw::Point(o.x - 23, o.y - 23), fw::Point(o.x + sofa->size().width / 2, o.y - 23)})
            for (int y = -6; y <= 6; ++y)
                for (int x = -6; x <= 6; ++x) {
                    const QColor px(shot.pixel(int(h.x) + 50 + x, int(h.y) + 50 + y));
                    marked += std::abs(px.red() - floorColour.red()) + std::abs(px.blue() - floorColour.blue()) > 40;
                }
        if (c.handles) {
            EXPECT_GT(marked, 20) << c.selected.size();
            savePicture(shot.copy(int(o.x), int(o.y), int(sofa->size().width + 100), int(sofa->size().height + 100)),
                        "sofa-handles.png");
        } else {
            EXPECT_EQ(marked, 0) << c.selected.size() << " " << c.toScreen;
        }
    }
    selection.clear();
    defaults().removeObjectForKey(Std + "_showXMLItemSize");
}

TEST_F(RenderStyleFixture, AMultiSelectionShowsItsHandlesOnScreen)
{
    buildFlat();
    furnish();
    defaults().setInteger(1, Std + "_showXMLItemSize");
    auto style = makeStyle<StandardPerspective>(Std);
    auto view = fw::make<FloorView>();
    const Rect plan(-50, -50, 1100, 900);
    // Both references are drawn before the multiple selection exists, one for each kind of pass,
    // because a pass to screen may differ from the other even without handles.
    const QImage onScreen = drawImage(*style, plan, 1, view.get()), offScreen = drawImage(*style, plan, 1);
    auto rep = fw::make<MultiSelectionRep>();
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        fw::Array items;
        items.addObject(furniture[0]);
        items.addObject(furniture[1]);
        rep->initWithAccessor(a, items);
    }
    // The layer finds the representation through the building, so it takes part in drawing from
    // this assignment until it is cleared at the end.
    building->buildingRefs().multiSelectionRep = rep;
    const auto changed = [](const QImage& shot, const QImage& before) {
        int n = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                n += shot.pixel(x, y) != before.pixel(x, y);
        return n;
    };
    const QImage withHandles = drawImage(*style, plan, 1, view.get());
    // Exact comparison is enough here: the two passes differ only in the representation, so each
    // changed pixel belongs to its handles.
    EXPECT_GT(changed(withHandles, onScreen), 50) << "the rotate handles around both pieces";
    EXPECT_EQ(changed(drawImage(*style, plan, 1), offScreen), 0) << "not off screen";
    // Every change lies near the two pieces' box.
    const fw::Rect box = fw::insetRect(rep->bounds(1), -40, -40);
    for (int y = 0; y < withHandles.height(); ++y)
        for (int x = 0; x < withHandles.width(); ++x)
            if (withHandles.pixel(x, y) != onScreen.pixel(x, y)) {
                // Pixel positions go back to plan units by taking off the offset of 50; at zoom 1
                // no scaling is needed.
                ASSERT_TRUE(fw::pointInRect(fw::Point(x - 50, y - 50), box)) << x << "," << y;
            }
    building->buildingRefs().multiSelectionRep = nullptr;
    defaults().removeObjectForKey(Std + "_showXMLItemSize");
}

TEST_F(RenderStyleFixture, TheCameraCastsItsShadowInTheShadowLayerWhenDrawnToScreen)
{
    buildFlat();
    auto camera = fw::make<CameraRep>();
    {
        AccessorDoc a(&document, AccessorReason::EditCommand, true);
        camera->initWithAccessor(a.services.get());
    }
    camera->setCenter(Point(850, 650));
    // Initialising the camera also entered it in the building, which is where both camera layers
    // look for it.
    ASSERT_EQ(building->buildingRefs().cameraRep.get(), camera.get());
    auto style = makeStyle<RecordingStyle<StandardPerspective>>(Std);
    auto view = fw::make<FloorView>();
    // The second rectangle ends 30 units short of the camera's centre and still counts as near,
    // while the one at the origin does not. Without a view neither layer draws the camera.
    const struct {
        bool toScreen;
        Rect r;
        size_t drawn;
    } cases[] = {
        {true, Rect(-50, -50, 1100, 900), 1},
        {true, Rect(800, 600, 20, 20), 1},
        {true, Rect(0, 0, 100, 100), 0},  // far from the camera
        {false, Rect(-50, -50, 1100, 900), 0},
    };
    for (const auto& c : cases) {
        AccessorDoc a(&document, AccessorReason::AdHocRead, false);
        // The context is pushed by hand so that each camera layer can be run alone and its calls
        // counted apart.
        style->pushRenderContext(a, floor, c.toScreen ? view.get() : nullptr, 1);
        style->calls.clear();
        style->renderCameraRepShadowLayer(c.r);
        EXPECT_EQ(style->callsStartingWith("camera").size(), c.drawn) << c.toScreen << " " << c.r.origin.x;
        style->calls.clear();
        style->renderCameraRepLayer(c.r);
        EXPECT_EQ(style->callsStartingWith("camera").size(), c.drawn) << "the symbol over the selection";
        style->popRenderContext();
    }
    // The shadow layer's symbol lies where the camera is.
    const QImage shot = drawImage(*style, Rect(-50, -50, 1100, 900), 1, view.get());
    const fw::Point centre = camera->center();
    int blue = 0;
    for (int y = -15; y <= 15; ++y)
        for (int x = -15; x <= 15; ++x) {
            const QColor px(shot.pixel(int(centre.x) + 50 + x, int(centre.y) + 50 + y));
            // Clearly blue pixels in a square of 31 x 31 around the centre mark the camera, since
            // the hall's floor under it is grey.
            blue += px.blue() > px.red() + 40;
        }
    EXPECT_GT(blue, 20);
    // Selected, it shows its handles over the selection; the shadow layer never does.
    camera->gboRefs()->isSelected = true;
    // The whole pass is compared with the one before the selection, and the only change between
    // them is the flag, so the differing pixels are the handles.
    const QImage selected = drawImage(*style, Rect(-50, -50, 1100, 900), 1, view.get());
    int changed = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            changed += selected.pixel(x, y) != shot.pixel(x, y);
    EXPECT_GT(changed, 20);
    const auto shadowLayerAlone = [&] {
        fw::Ref<fw::Image> image = fw::Image::imageWithSize(fw::Size(1100, 900));
        // The image is set up the way a plan picture is, flipped and moved by 50, but runs a
        // single layer and leaves out all that would cover it.
        image->setFlipped(true);
        image->lockFocus();
        fw::AffineTransform::translation(50, 50).concat();
        AccessorDoc a(&document, AccessorReason::AdHocRead, false);
        style->pushRenderContext(a, floor, view.get(), 1);
        style->renderCameraRepShadowLayer(Rect(-50, -50, 1100, 900));
        style->popRenderContext();
        image->unlockFocus();
        return image->qimage();
    };
    const QImage shadowSelected = shadowLayerAlone();
    camera->gboRefs()->isSelected = false;
    // Drawn once with the camera selected and once without; equal images show that the flag has no
    // effect in this layer.
    EXPECT_EQ(shadowLayerAlone(), shadowSelected);

    // A plan without its camera logs the missing symbol when drawn to screen, and only then.
    building->buildingRefs().cameraRep = nullptr;
    for (bool toScreen : {true, false}) {
        // A fresh capture for each pass, so the message logged by the pass to screen isn't found
        // again in the second.
        fw::LogCapture log;
        AccessorDoc a(&document, AccessorReason::AdHocRead, false);
        style->pushRenderContext(a, floor, toScreen ? view.get() : nullptr, 1);
        style->renderCameraRepLayer(Rect(-50, -50, 1100, 900));
        style->popRenderContext();
        EXPECT_EQ(log.contains("cameraRep == NULL"), toScreen);
    }
}

TEST(SelectionOutlineTest, TheOutlineKeepsItsScreenWidthAtEveryZoom)
{
    for (float zoom : {0.5f, 1.0f, 2.0f}) {
        fw::Ref<fw::Image> image = fw::Image::imageWithSize(fw::Size(100, 100));
        image->setFlipped(true);
        image->lockFocus();
        fw::Color::whiteColor().setFill();
        fw::BezierPath::fillRect(Rect(0, 0, 100, 100));
        fw::AffineTransform::scaling(zoom, zoom).concat();
        // A square of 60 screen points from (20, 20).
        StandardPerspective::RenderSelectionOutline(*fw::BezierPath::bezierPathWithRect(Rect(20 / zoom, 20 / zoom, 60 / zoom, 60 / zoom)), zoom);
        image->unlockFocus();
        const QImage q = image->qimage().convertToFormat(QImage::Format_RGB32);
        const fw::Color sel = fw::Color::selectedControlColor();
        const QColor inside(q.pixel(50, 50));
        EXPECT_NEAR(inside.blueF(), 1.0, 0.02) << zoom;
        // The fill is half transparent over white, so each channel lies midway between 1 and the
        // selection colour's.
        EXPECT_NEAR(inside.redF(), (1 + sel.redComponent()) / 2, 0.03) << zoom << " half the selected colour over white";
        // The stroke: dark on the edge, two points wide, dashed 4 on 1 off along it.
        int dark = 0;
        for (int x = 22; x < 78; ++x)
            dark += QColor(q.pixel(x, 20)).lightness() < 100;
        // The 56 pixels sampled leave out the corners. With 4 on and 1 off about 45 would be dark;
        // the bound of 33 - 4 = 29 allows for blended dash ends, and the upper limit demands at
        // least one gap.
        EXPECT_GT(dark, 56 * 3 / 5 - 4) << zoom;
        EXPECT_LT(dark, 56) << zoom << " gaps of the dash";
        // The stroke is centred on the edge at 20 and reaches one point to either side, so row 22
        // must already show the lighter fill.
        EXPECT_GT(QColor(q.pixel(50, 22)).lightness(), 150) << zoom << " not wider than two points";
    }
}
