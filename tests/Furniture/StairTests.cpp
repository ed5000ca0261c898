/*
 * Checks how a stair relates to the storeys of its building: which floors its flights cover, how
 * many steps it gets, which panel material keys it stores per floor, and where it is sorted and
 * boxed. The fixture builds three storeys and puts each stair on the lowest one, so a span of 2 is
 * the most that fits. Many results depend on the floor selected in the building, so the tests
 * select a floor first and calculate afterwards. Heights and spans are set through the property
 * dictionaries as floats, because the stair reads them from there.
 */
#include "FurnitureFixture.h"
#include "StairTestPeer.h"

#include "Classes/Transactions/AccessorDoc.h"

using namespace furniture_test;

namespace {
// A building of three storeys; the accessor works on the lowest.
struct StairTests : FurnitureFixture {
    void SetUp() override
    {
        FurnitureFixture::SetUp();
        // The fixture's accessor has to go before another is opened on the same document. The
        // inner block ends that one before open() is called.
        accessor.reset();
        {
            AccessorDoc a(&document, AccessorReason::EditCommand, true);
            // Adds floors up to three, whatever number the base fixture starts with.
            while (building->floors()->count() < 3)
                building->createFloorAndDontSetupUndo(a, nullptr, nullptr, QString(), false, false);
        }
        ASSERT_EQ(building->floors()->count(), 3);
        floor = levelAt(0);  // the stairs stand on the lowest storey
        open();
        upper1 = levelAt(1);
        upper2 = levelAt(2);
    }
    // Stores the span as given. A value above what the building allows stays in the property and
    // is clipped when it is read.
    Stair* stairWithSpan(float span)
    {
        Stair* s = stair();
        s->properties()->setObject(fw::Value(span), "floorSpan");
        return s;
    }
    Floor* levelAt(int i) { return building->floors()->objectAtIndex(i).as<Floor>(); }
    Floor* upper1 = nullptr;
    Floor* upper2 = nullptr;
};
}  // namespace

TEST_F(StairTests, SpansFloorsAndPanelPairsOverThreeStoreys)
{
    // One row per stored span. A stair has clipped + 1 flights, so models is 1, 2 and 3. The
    // relevant floors add the storey above the last flight where there is one: 2 for span 0, 3 for
    // span 1, and still 3 for span 5, which already reaches the top.
    struct Case {
        float span;
        unsigned clipped;
        size_t models;
        bool lastPairHasUpper;
        size_t relevant;
        bool canIncrease, canDecrease;
    };
    const Case cases[] = {
        {0, 0, 1, true, 2, true, false},
        {1, 1, 2, true, 3, true, true},
        {5, 2, 3, false, 3, false, true},
    };
    for (const Case& c : cases) {
        Stair* s = stairWithSpan(c.span);
        // Two storeys lie above the lowest one; the limit does not depend on the stored span.
        EXPECT_EQ(s->maxPossibleFloorSpan(), 2u);
        EXPECT_EQ(s->unclippedFloorSpan(), unsigned(c.span));
        EXPECT_EQ(s->clippedFloorSpan(), c.clipped);
        const std::vector<Floor*> models = s->getFloorsForStairModels();
        ASSERT_EQ(models.size(), c.models) << c.span;
        for (size_t j = 0; j < models.size(); ++j)
            EXPECT_EQ(models[j], levelAt(int(j)));
        const auto pairs = s->getFloorPairsForStairPanels();
        ASSERT_EQ(pairs.size(), c.models);
        // Each pair but the last names the next storey as its upper floor. The last is checked
        // separately, because its upper floor is null when the flight stands on the top storey.
        for (size_t j = 0; j + 1 < pairs.size(); ++j)
            EXPECT_EQ(pairs[j].second, levelAt(int(j + 1)));
        EXPECT_EQ(pairs.back().second != nullptr, c.lastPairHasUpper);
        EXPECT_EQ(s->relevantFloors().size(), c.relevant);
        EXPECT_EQ(s->stairPanelFloorUniques().size(), c.models);
        EXPECT_EQ(s->canIncreaseFloorSpan(), c.canIncrease);
        EXPECT_EQ(s->canDecreaseFloorSpan(), c.canDecrease);
        // With span 1 the top storey carries no flight, yet the stair belongs to it as the floor
        // just above the last one.
        EXPECT_EQ(s->isContainedInFloor(upper2), c.relevant == 3);
    }
}

TEST_F(StairTests, DecreaseWritesTheUnclippedSpanMinusOneAndRefusesBelowZero)
{
    Stair* s = stairWithSpan(5);
    s->doDecreaseFloorSpan(services());
    // Counts down from the stored 5, not from the clipped 2, so the result is 4 and not 1. The
    // stair still reaches the top storey afterwards.
    EXPECT_FLOAT_EQ(s->floatForPropertyKey("floorSpan"), 4);
    Stair* flat = stairWithSpan(0);
    quiet.clear();
    flat->doDecreaseFloorSpan(services());
    EXPECT_FLOAT_EQ(flat->floatForPropertyKey("floorSpan"), 0);
    EXPECT_TRUE(quiet.contains("![self canDecreaseFloorSpan]"));
}

TEST_F(StairTests, StepCountsFollowEachStoreysHeight)
{
    // Storey height and expected steps. The steps come out at 258 / 15 = 17.2, 280 / 16 = 17.5 and
    // 175 / 10 = 17.5 high.
    const std::pair<float, int> cases[] = {{258, 15}, {280, 16}, {175, 10}};
    for (const auto& [storey, steps] : cases) {
        for (Floor* f : {floor, upper1}) {
            // The storey height is wall plus ceiling panel: 238 + 20 = 258 in the first case. Both
            // lower storeys get it, and the stair is made afterwards because it stores its step
            // count at creation.
            f->properties()->setObject(fw::Value(storey - 20), "defaultWallHeight");
            f->properties()->setObject(fw::Value(20.0f), "ceilingPanelThickness");
        }
        Stair* s = stair();
        EXPECT_EQ(s->calculateCurrentStairCount(upper1), steps) << storey;
        EXPECT_FLOAT_EQ(s->floatForPropertyKey("stairCount"), float(steps));  // stored at creation
    }
}

TEST_F(StairTests, PanelKeysPerFloor)
{
    const QString mode = Stair::stairPanelMaterialKeyForFloorUnique_Mode("101");
    const QString custom = Stair::stairPanelMaterialKeyForFloorUnique_CustomMat("101");
    EXPECT_EQ(mode, "stairPanelMaterialMode+101");
    EXPECT_EQ(custom, "mconfig_id_stairPanelMaterialCustomMat+101");
    EXPECT_TRUE(Stair::isStairPanelMaterialKey_Mode(mode));
    EXPECT_FALSE(Stair::isStairPanelMaterialKey_Mode(custom));
    // A key path carries the prefix "properties." while a key does not, and the key path check
    // refuses the bare key.
    EXPECT_TRUE(Stair::isStairPanelMaterialKeyPath_CustomMat("properties." + custom));
    EXPECT_FALSE(Stair::isStairPanelMaterialKeyPath_CustomMat(custom));
    EXPECT_EQ(Stair::extractFloorUniqueFromKey(mode), "101");
    EXPECT_EQ(Stair::extractFloorUniqueFromKeyPath("properties." + custom), "101");
    EXPECT_EQ(StairTestPeer::convertModeKeyToCustomMatKey(mode), custom);
    EXPECT_EQ(Stair::_convertCustomMatKeyToModeKey(custom), mode);
    quiet.clear();
    // The floor's unique is what follows the one plus sign. A second plus sign gives three parts,
    // and the answer is a null string with a log message instead of a guess.
    EXPECT_TRUE(Stair::extractFloorUniqueFromKey("stairPanelMaterialMode+1+2").isNull());
    EXPECT_TRUE(quiet.contains("couldn't split correctly"));

    Stair* s = stairWithSpan(2);
    quiet.clear();
    StairTestPeer::ensureStairPanelMaterialsExist(s);  // a document without a material table
    EXPECT_TRUE(quiet.contains("configID"));
    EXPECT_FALSE(s->properties()->containsKey(Stair::stairPanelMaterialKeyForFloorUnique_Mode(floor->unique())));

    // Knows a single material reference and answers a null string for others. It is declared
    // before the scope, so it outlives its use there.
    struct Materials final : ITemplateMaterials {
        QString configIDForRef(DocumentHandle*, const QString& ref) override { return ref == "-3246" ? "panel-7" : QString(); }
        std::optional<bool> isTransparent(DocumentHandle*, const QString&) override { return false; }
        QString brickConfigID(DocumentHandle*) override { return "brick"; }
    } materials;
    fw::Seam<ITemplateMaterials>::Scope scope(&materials);
    // The earlier call wrote no mode key, so this one starts from nothing. Now that the material
    // resolves, each of the three floors gets both its keys.
    StairTestPeer::ensureStairPanelMaterialsExist(s);
    for (Floor* f : {floor, upper1, upper2}) {
        EXPECT_TRUE(s->properties()->containsKey(Stair::stairPanelMaterialKeyForFloorUnique_Mode(f->unique())));
        EXPECT_EQ(s->stringForPropertyKey(Stair::stairPanelMaterialKeyForFloorUnique_CustomMat(f->unique())), "panel-7");
    }
}

TEST_F(StairTests, SortLevelOnItsFlightsAndAboveThem)
{
    Stair* s = stairWithSpan(1);  // flights on the two lower storeys
    // Enters the level times ten: 900000 + 10 * 250 = 902500. On the next storey the same formula
    // uses that storey's own wall height.
    floor->properties()->setObject(fw::Value(250.0f), "defaultWallHeight");
    building->selectFloor(floor);
    s->calculateSortLevel(services());
    EXPECT_FLOAT_EQ(s->sortLevel(), 900000 + 2500);
    building->selectFloor(upper1);
    s->calculateSortLevel(services());
    EXPECT_TRUE(s->topBanisterIsVisible());
    EXPECT_FLOAT_EQ(s->sortLevel(), 900000 + 10 * upper1->defaultWallHeight());
    building->selectFloor(upper2);
    s->calculateSortLevel(services());
    // This storey lies above the last flight, so the stair drops to a fixed level below those of
    // its flights, without a wall height in it.
    EXPECT_FLOAT_EQ(s->sortLevel(), 400000);
}

TEST_F(StairTests, SceneBoxSpansTheStoreyShownOverTheTurnedBox)
{
    // Three storeys of different heights; the stair climbs all three.
    const float walls[3] = {240, 280, 200}, panels[3] = {20, 20, 10};
    Floor* levels[3] = {floor, upper1, upper2};
    for (int i = 0; i < 3; ++i) {
        levels[i]->properties()->setObject(fw::Value(walls[i]), "defaultWallHeight");
        levels[i]->properties()->setObject(fw::Value(panels[i]), "ceilingPanelThickness");
    }
    Stair* s = stairWithSpan(2);
    s->setRotation(90);
    const fw::Point o = s->origin();
    const fw::Size size = s->size();
    // The turn leaves the centre of the box in place, so the expected edges are measured from
    // there. The plan's y becomes z in the scene.
    const double cx = o.x + size.width / 2, cy = o.y + size.height / 2;
    struct Case {
        Floor* shown;
        float bottom, top;
    };
    const float b = s->baseheight();
    // The storeys are 240 + 20 = 260, 280 + 20 = 300 and 200 + 10 = 210 high, so they start at 0,
    // 260 and 560. The base height shifts bottom and top alike. For a box of 100 by 300, the
    // turned one would reach 150 to each side in x and 50 in z.
    const std::vector<Case> cases = {{floor, b, b + 260}, {upper1, 260 + b, 260 + b + 300}, {upper2, 560 + b, 560 + b + 210}};
    for (const Case& c : cases) {
        building->selectFloor(c.shown);
        const AABB a = s->calculateAABB(services());
        EXPECT_FLOAT_EQ(a.minY, c.bottom) << c.shown->stackHeightStart();
        EXPECT_FLOAT_EQ(a.maxY, c.top) << c.shown->stackHeightStart();
        // Turned by 90 degrees about its centre: width and depth change places.
        EXPECT_NEAR(a.minX, cx - size.height / 2, 1e-3);
        EXPECT_NEAR(a.maxX, cx + size.height / 2, 1e-3);
        EXPECT_NEAR(a.minZ, cy - size.width / 2, 1e-3);
        EXPECT_NEAR(a.maxZ, cy + size.width / 2, 1e-3);
    }
}
