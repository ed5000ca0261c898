// A single dragged door or window slides along its wall, leaves it when dragged off, docks into
// another wall it passes over and, free, keeps to an axis while one drag modifier is held.
#include "SnapFixture.h"

#include "tests/Gaps/GapLibrary.h"

#include "Classes/Base/LineGeometry.h"
#include "Classes/FloorPlan/GapSnapManager.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/DoorWindow.h"

#include "Platform/Core/UserDefaults.h"

#include <cmath>
#include <limits>

using fw::Point;

namespace {
struct GapSnap : SnapFixture {
    void SetUp() override
    {
        SnapFixture::SetUp();
        library = std::make_unique<gaps_test::Library>();
        // Two walls apart: one along x, one along y to its right.
        buildPlan({{"A", Point(0, 0)}, {"B", Point(400, 0)}, {"C", Point(700, 0)}, {"D", Point(700, 400)}},
                  {{"W1", "A", "B"}, {"W2", "C", "D"}}, {0, 1, 2, 3}, {0, 1});
        makeView(makeSnapTestManager);
        w1 = walls.at("W1");
        w2 = walls.at("W2");
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        const MLine c = w1->centralLine();
        window = static_cast<Gap*>(FloorItemFactory::createWindow(Point((c.start.x + c.end.x) / 2, c.start.y), true, nullptr,
                                                                  "Window", "Models:TestWindow.xml", nullptr, w1, a));
    }
    void TearDown() override
    {
        fw::UserDefaults::standardUserDefaults().setInteger(0, SettingsManager::keyForOption("snapByModifiers"));
        setModifiers(0);
        SnapFixture::TearDown();
        library.reset();
    }
    void begin()
    {
        AccessorFloor a(floor, AccessorReason::MouseDown, true);
        a.SetSelection(window);
        window->beginMoveObject(a.services.get());
    }
    void moveTo(Point p)
    {
        AccessorFloor a(floor, AccessorReason::MouseDragged, true);
        a.SetSelection(window);
        window->moveObjectTo(p, Point(), a.services.get());
    }
    void end()
    {
        AccessorFloor a(floor, AccessorReason::MouseUp, true);
        a.SetSelection(window);
        window->endMoveObject(a.services.get());
    }
    GapSnapManager* manager() const { return view->gapSnapManager(); }
    static double offLine(Point p, Wall* w) { return DistanceFromPointToLine(p, w->centralLine()); }

    std::unique_ptr<gaps_test::Library> library;
    Wall* w1 = nullptr;
    Wall* w2 = nullptr;
    Gap* window = nullptr;
};
}  // namespace

TEST_F(GapSnap, AWindowSlidesUndocksAndDocksOntoAnotherWall)
{
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->wall(), w1);
    const double y = w1->centralLine().start.y;
    begin();
    // Along its wall, a little off the line: it slides, staying on the central line.
    moveTo(Point(120, y + 4));
    EXPECT_EQ(manager()->currentRule(), static_cast<IDragRule*>(manager()->slideRule()));
    EXPECT_EQ(window->wall(), w1);
    EXPECT_NEAR(window->origin().x, 120, 1e-6);
    EXPECT_NEAR(offLine(window->origin(), w1), 0, 1e-6);
    // Far off the wall: undocked, exactly at the target.
    moveTo(Point(520, 220));
    EXPECT_EQ(manager()->currentRule(), static_cast<IDragRule*>(manager()->undockRule()));
    EXPECT_FALSE(window->isDockedToWall());
    EXPECT_EQ(window->origin(), Point(520, 220));
    // Over the other wall: docked into it in the same step.
    const double x2 = w2->centralLine().start.x;
    moveTo(Point(x2 + 3, 200));
    EXPECT_EQ(manager()->currentRule(), static_cast<IDragRule*>(manager()->dockRule()));
    EXPECT_EQ(window->wall(), w2);
    EXPECT_NEAR(window->origin().y, 200, 1);
    EXPECT_NEAR(offLine(window->origin(), w2), 0, 1e-3);
    end();
    EXPECT_FALSE(manager()->betweenBeginAndEnd());
}

TEST_F(GapSnap, AFreeGapKeepsToAnAxisWithOneModifierOnly)
{
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        window->undockFromWall(a.services.get());
    }
    const struct {
        unsigned flags;
        bool snapByModifiers;
        Point target, expected;
    } cases[] = {
        {fw::CommandKeyMask, true, {260, 300}, {260, 250}},
        {fw::OptionKeyMask, true, {300, 330}, {200, 330}},
        {fw::CommandKeyMask | fw::OptionKeyMask, true, {240, 310}, {240, 310}},
        {fw::CommandKeyMask, false, {250, 280}, {250, 280}},
        {0, true, {230, 290}, {230, 290}},
    };
    for (const auto& c : cases) {
        window->setOrigin(Point(200, 250));
        fw::UserDefaults::standardUserDefaults().setInteger(c.snapByModifiers ? 0 : 1,
                                                            SettingsManager::keyForOption("snapByModifiers"));
        setModifiers(c.flags);
        begin();
        moveTo(c.target);
        EXPECT_EQ(window->origin(), c.expected) << c.flags << " " << c.snapByModifiers;
        EXPECT_FALSE(window->isDockedToWall());
        end();
    }
}

// Pressing the horizontal modifier mid-drag puts the free gap back onto the line through the start.
TEST_F(GapSnap, AModifierPressedMidDragSnapsTheFreeGapBack)
{
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        window->undockFromWall(a.services.get());
        window->setOrigin(Point(200, 250));
    }
    begin();
    moveTo(Point(240, 300));
    setModifiers(fw::CommandKeyMask);
    EXPECT_EQ(window->origin(), Point(240, 250));
    setModifiers(0);
    EXPECT_EQ(window->origin(), Point(240, 300));
    end();
}

TEST_F(GapSnap, WithSnappingSwitchedOffAGapStillSlides)
{
    setModifiers(fw::ShiftKeyMask);
    begin();
    const double y = w1->centralLine().start.y;
    moveTo(Point(150, y - 3));
    EXPECT_EQ(window->wall(), w1);
    EXPECT_NEAR(offLine(window->origin(), w1), 0, 1e-6);
    end();
}

TEST_F(GapSnap, ATargetThatIsNotAFinitePointIsRefused)
{
    const Point before = window->origin();
    begin();
    for (Point bad : {Point(std::nan(""), 10), Point(10, std::numeric_limits<double>::infinity())}) {
        fw::LogCapture log;
        moveTo(bad);
        EXPECT_EQ(window->origin(), before);
        EXPECT_EQ(window->independentOrigin(), before);
        EXPECT_EQ(window->wall(), w1);
        EXPECT_TRUE(log.contains("nan-value parameters!"));
    }
    EXPECT_EQ(GapSnapSuggestion::withOrigin(Point(std::nan(""), 0), nullptr), nullptr);
    end();
}

TEST_F(GapSnap, WhereADockedGapBelongsOnItsWall)
{
    AccessorFloor a(floor, AccessorReason::EditCommand, true);
    const Point on = manager()->getGapOriginSuggestion(window, a);
    EXPECT_NEAR(offLine(on, w1), 0, 1e-6);
    window->undockFromWall(a.services.get());
    fw::LogCapture log;
    EXPECT_EQ(manager()->getGapOriginSuggestion(window, a), window->origin());
    EXPECT_TRUE(log.contains("TMP - not docked to wall"));
}
