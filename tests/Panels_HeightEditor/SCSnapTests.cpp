// Snapping a dragged height: the grid of the larger unit, the snap list each kind of handle
// collects, the 15 cm catch, Shift; and the drag plane that turns the cursor's ray into a height.
#include "HeightEditorFixture.h"

#include "Classes/Panels/HeightEditor/SCSnapping.h"

#include <cmath>

using namespace heighteditor;

namespace {
struct ShiftHeld {
    explicit ShiftHeld(bool held) : saved(SCConnectInfoSnapManager::shiftIsHeld())
    {
        SCConnectInfoSnapManager::shiftIsHeld() = [held] { return held; };
    }
    ~ShiftHeld() { SCConnectInfoSnapManager::shiftIsHeld() = saved; }
    std::function<bool()> saved;
};
}  // namespace

TEST(SCSnapGrid, TheGridRunsThroughTheMultiplesOfTheLargerUnitBetweenTheBounds)
{
    struct Row {
        const char* name;
        float min, max, unit;
        std::vector<float> grid;
    } rows[] = {
        {"floor offset range", -190, 250, 100, {-190, -100, 0, 100, 200, 250}},
        {"ceiling range", 10, 1600, 100, {10, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100, 1200, 1300, 1400, 1500, 1600, 1600}},
        {"zero as a bound", 0, 300, 100, {0, 100, 200, 300, 300}},
        {"yards", 10, 300, 91.44f, {10, 91.44f, 182.88f, 274.32f, 300}},
        {"all below zero", -250, -10, 100, {-250, -100, -200, -10}},
    };
    for (const Row& r : rows) {
        const std::vector<float> grid = SCConnectInfoSnapManager::gridHeights(r.min, r.max, r.unit);
        ASSERT_EQ(grid.size(), r.grid.size()) << r.name;
        for (size_t i = 0; i < grid.size(); ++i)
            EXPECT_NEAR(grid[i], r.grid[i], 1e-3) << r.name << " at " << i;
    }
}

struct SCSnapTest : HeightEditorTest {
    // Two rooms side by side sharing the wall x = 400; the right one's ceiling at 280.
    void drawNeighbours()
    {
        room(floor, 0, 0, 400, 300);
        freeWall(floor, {400, 0}, {700, 0});
        freeWall(floor, {700, 0}, {700, 300});
        freeWall(floor, {700, 300}, {400, 300});
        open();
        left = level(floor)->ceilingAtPt({200, 150});
        right = level(floor)->ceilingAtPt({550, 150});
        with([&](AccessorDoc& a) { right->ccinfoForKey("height")->animateHeightTo(280, a); });
    }
    EditingCeilingStub* left = nullptr;
    EditingCeilingStub* right = nullptr;
};

TEST_F(SCSnapTest, APlaneSnapsToItsStartAndTheNeighboursHeightWithinFifteenCentimetres)
{
    drawNeighbours();
    ShiftHeld noShift(false);
    fw::Ref<SCConnectInfoSnapManager> m =
        with([&](AccessorDoc& a) { return SCConnectInfoSnapManager::makeForCInfo(left->ccinfoForKey("height"), a); });
    EXPECT_FALSE(m->inSnapping());  // only between the drag's begin and end
    with([&](AccessorDoc& a) { m->beginSnap(a); });
    EXPECT_EQ(m->snapHeights(), (std::vector<float>{0, 250, 280}));  // 0 lies in a ceiling's range
    EXPECT_TRUE(m->inSnapping());
    struct Row {
        float dragged, snapped;
    } rows[] = {
        {262, 250},  // 12 off the start
        {265, 250},  // as near to both: the lower wins
        {266, 280},  // 14 off the neighbour
        {235, 250},  // 15 off: still caught
        {234, 234},  // 16 off: free
        {295, 280},
        {296, 296},
        {280, 280},
    };
    for (const Row& r : rows)
        EXPECT_EQ(m->snapHeight(r.dragged), r.snapped) << r.dragged;
    m->endSnap();
    EXPECT_FALSE(m->isOpen());
}

TEST_F(SCSnapTest, ShiftTurnsSnappingOffAndHeightsCloserThanATenthOfAMillimetreAreOne)
{
    drawNeighbours();
    fw::Ref<SCConnectInfoSnapManager> m =
        with([&](AccessorDoc& a) { return SCConnectInfoSnapManager::makeForCInfo(left->ccinfoForKey("height"), a); });
    with([&](AccessorDoc& a) { m->beginSnap(a); });
    {
        ShiftHeld shift(true);
        EXPECT_FALSE(m->inSnapping());
    }
    {
        ShiftHeld noShift(false);
        EXPECT_TRUE(m->inSnapping());
    }
    m->addSnapHeight(280.005f);
    m->addSnapHeight(300);
    EXPECT_EQ(m->snapHeights().size(), 4u);
    // A second begin keeps the open list (and says so).
    fw::LogCapture log;
    with([&](AccessorDoc& a) { m->beginSnap(a); });
    EXPECT_TRUE(log.contains("_snapHeights"));
    EXPECT_EQ(m->snapHeights(), (std::vector<float>{0, 250, 280, 300}));
}

TEST_F(SCSnapTest, EachKindOfHandleCollectsTheHeightsAroundIt)
{
    drawNeighbours();
    // A free wall standing at the left room's corner (0, 0), its ends at 250 and 200.
    freeWall(floor, {0, 0}, {0, -300});
    open();
    left = level(floor)->ceilingAtPt({200, 150});
    right = level(floor)->ceilingAtPt({550, 150});
    auto* wall = level(floor)->editingFreeWallStubs().front().get();
    with([&](AccessorDoc& a) {
        right->ccinfoForKey("height")->animateHeightTo(280, a);
        wall->fcinfoForCurrentKeyAndNodeUnique(wall->destinationNodeUnique())->animateHeightTo(200, a);
        left->ccinfoForKey("height")->animateHeightTo(240, a);
    });
    choose(left, {{0, 0}, {400, 0}, {400, 300}});
    with([&](AccessorDoc& a) { left->ncinfoForKey("height", cornerAt(left, {400, 300}))->animateHeightTo(300, a); });
    const auto snapsOf = [&](ConnectInfo* c) {
        return with([&](AccessorDoc& a) {
            fw::Ref<SCConnectInfoSnapManager> m = SCConnectInfoSnapManager::makeForCInfo(c, a);
            m->beginSnap(a);
            return m->snapHeights();
        });
    };
    const QString atOrigin = cornerAt(left, {0, 0}), atShared = cornerAt(left, {400, 0});
    struct Row {
        const char* name;
        ConnectInfo* cinfo;
        std::vector<float> snaps;
    } rows[] = {
        // its own 270 at its middle (tilted up to 300), the neighbour's 280 where they meet, the
        // free wall's 250 at the corner
        {"plane", left->ccinfoForKey("height"), {0, 250, 270, 280}},
        // its own, the free wall's end there, the two other corners
        {"corner at the wall", left->ncinfoForKey("height", atOrigin), {0, 240, 250, 300}},
        // its own, the neighbour at the same node, the two other corners
        {"corner on the shared wall", left->ncinfoForKey("height", atShared), {0, 240, 280, 300}},
        // the wall end: the left room's corner there, its other end
        {"wall end", wall->fcinfoForCurrentKeyAndNodeUnique(wall->originNodeUnique()), {0, 200, 240, 250}},
        // the whole wall: its two ends
        {"whole wall", wall->hcinfoForCurrentKey(), {0, 200, 225, 250}},
    };
    for (const Row& r : rows) {
        ASSERT_NE(r.cinfo, nullptr) << r.name;
        std::vector<float> got = snapsOf(r.cinfo);
        EXPECT_EQ(got, r.snaps) << r.name;
    }
}

TEST(SCDragPlane, TheCursorsRayMeetsTheUprightPlaneFacingTheEyeOrGivesNoHeight)
{
    struct Row {
        const char* name;
        SCDragVec handle, eye, origin, direction;
        std::optional<double> height;
    } rows[] = {
        {"straight at the handle", {0, 0, 0}, {0, 100, 500}, {0, 100, 500}, {0, -100, -500}, 0.0},
        {"level gaze", {0, 0, 0}, {0, 100, 500}, {0, 100, 500}, {0, 0, -1}, 100.0},
        {"looking up", {0, 0, 0}, {0, 100, 500}, {0, 100, 500}, {0, 1, -1}, 600.0},
        {"oblique eye", {100, 0, 100}, {400, 200, 500}, {400, 200, 500}, {-300, -150, -400}, 50.0},
        {"nearly along the plane", {0, 0, 0}, {0, 100, 500}, {0, 100, 500}, {1, 0, -0.01}, 100.0},
        {"away from the plane", {0, 0, 0}, {0, 100, 500}, {0, 100, 500}, {0, 0, 1}, std::nullopt},
        {"parallel to the plane", {0, 0, 0}, {0, 100, 500}, {0, 100, 500}, {1, 0, 0}, std::nullopt},
        {"parallel and upward", {0, 0, 0}, {0, 100, 500}, {0, 100, 500}, {0, 1, 0}, std::nullopt},
        {"parallel beyond the plane", {0, 0, 0}, {0, 100, 500}, {0, 100, -100}, {0, 1, 0}, std::nullopt},
        {"parallel beyond, sideways", {0, 0, 0}, {0, 100, 500}, {0, 100, -100}, {1, 0, 0}, std::nullopt},
        {"plane behind the ray", {0, 0, 0}, {0, 100, 500}, {0, 0, -100}, {0, 0, -1}, std::nullopt},
        {"eye above the handle", {0, 0, 0}, {0, 500, 0}, {0, 500, 0}, {0, -1, 0}, std::nullopt},
        {"no direction", {0, 0, 0}, {0, 100, 500}, {0, 100, 500}, {0, 0, 0}, std::nullopt},
    };
    for (const Row& r : rows) {
        const std::optional<SCDragVec> x = scDragPlaneIntersection(r.handle, r.eye, r.origin, r.direction);
        ASSERT_EQ(x.has_value(), r.height.has_value()) << r.name;
        if (x) {
            EXPECT_TRUE(std::isfinite(x->x) && std::isfinite(x->z)) << r.name;
            EXPECT_NEAR(x->y, *r.height, 1e-6) << r.name;
        }
    }
}
