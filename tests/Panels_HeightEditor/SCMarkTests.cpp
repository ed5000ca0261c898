// Marks without a view: how near the cursor must come, when a corner's mark gives way to the
// sliders, and the height labels (never "-0").
#include "HeightEditorFixture.h"

#include "Classes/Panels/HeightEditor/SCOverlay.h"

using namespace heighteditor;

TEST_F(HeightEditorTest, AMarkIsHitWithinFifteenPointsAndACornersMarkGivesWayToACompleteTriangle)
{
    room(floor, 0, 0, 400, 300);
    open();
    EditingCeilingStub* stub = ceilingStub(floor);
    NCInfo* corner = stub->ncinfoForKey("height", cornerAt(stub, {0, 0}));
    CCInfo* plane = stub->ccinfoForKey("height");
    ASSERT_TRUE(corner && plane);
    SCRenderer renderer;
    auto nodeMark = fw::make<SCNCInfoMark>();
    nodeMark->initWithCInfo(corner, &renderer);
    auto planeMark = fw::make<SCCCInfoMark>();
    planeMark->initWithCInfo(plane, &renderer);
    corner->setEditorVector(100, 100, 0.5f);
    plane->setEditorVector(100, 100, 0.5f);
    struct Row {
        fw::Point cursor;
        bool hit;
    } rows[] = {{{100, 100}, true}, {{114, 100}, true}, {{100, 86}, true}, {{110, 110}, true}, {{116, 100}, false}, {{111, 111}, false}};
    for (const Row& r : rows) {
        EXPECT_EQ(nodeMark->doGetHitByCursor(r.cursor), r.hit) << r.cursor.x << " " << r.cursor.y;
        EXPECT_EQ(planeMark->doGetHitByCursor(r.cursor), r.hit) << r.cursor.x << " " << r.cursor.y;
    }
    // Only a corner's mark draws its image; the others are covered by their sliders.
    EXPECT_FALSE(nodeMark->doGetMarkIsHiddenBySlider());
    EXPECT_TRUE(planeMark->doGetMarkIsHiddenBySlider());
    EXPECT_TRUE(nodeMark->doGetSelectingAllowed());
    choose(stub, {{0, 0}, {400, 0}, {400, 300}});
    EXPECT_FALSE(nodeMark->doGetSelectingAllowed());  // chosen already
    EXPECT_FALSE(nodeMark->doGetHitByCursor({100, 100}));  // the sliders take the mouse now
    EXPECT_TRUE(planeMark->doGetHitByCursor({100, 100}));
}

TEST(SCMarkLabel, HeightsJustBelowZeroReadAsZero)
{
    const Metrics* m = Metrics::shared();
    ASSERT_NE(m, nullptr);
    const QString zero = scHeightLabel(m, 0);
    EXPECT_EQ(scHeightLabel(m, -0.3f), zero);
    EXPECT_EQ(scHeightLabel(m, -0.0f), zero);
    EXPECT_FALSE(scHeightLabel(m, -0.49f).startsWith('-'));
    EXPECT_TRUE(scHeightLabel(m, -3.0f).startsWith('-'));
    EXPECT_EQ(scHeightLabel(m, 250), m->lineStringFromValue(250));
}

// A mark whose texture was given the name 1281 is drawn without a word; only a missing one is logged.
TEST(SCMarkTextureTest, OnlyAMissingTextureIsLogged)
{
    const struct { unsigned texture; bool names; const char* fault; } cases[] = {
        {0, false, "no textureID"},
        {1281, true, ""},
        {1281, false, "no textureID"},
        {7, false, "invalid texture"},
        {7, true, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scMarkTextureFault(c.texture, c.names), QString::fromLatin1(c.fault)) << c.texture << " " << c.names;
}
