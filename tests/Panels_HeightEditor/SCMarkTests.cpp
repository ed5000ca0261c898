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

// Labels beside their handles never overlap: each takes the first free place of right below, right
// above, left below, left above, above and below; the higher rank is placed first, and a label
// with no free place is hidden. None covers another handle's dot.
TEST(SCLabelLayoutTest, LabelsTakeTheFirstFreePlaceByRankOrAreHidden)
{
    const auto req = [](int owner, double x, double y, int rank) {
        return SCLabelRequest{reinterpret_cast<const void*>(intptr_t(owner)), {x, y}, 60, 22, rank};
    };
    struct Case {
        const char* what;
        std::vector<SCLabelRequest> requests;
        std::vector<fw::Rect> dots;
        std::vector<std::optional<fw::Point>> want;  // lower-left corners, none for hidden
    };
    const std::vector<Case> cases{
        {"one label stands right, a little below", {req(1, 100, 100, 0)}, {}, {fw::Point(110, 85)}},
        {"two far apart both stand first", {req(1, 100, 100, 0), req(2, 400, 100, 0)}, {}, {fw::Point(110, 85), fw::Point(410, 85)}},
        {"the second at one handle goes above", {req(1, 100, 100, 1), req(2, 100, 100, 0)}, {}, {fw::Point(110, 85), fw::Point(110, 107)}},
        {"the higher rank keeps the first place", {req(1, 100, 100, 0), req(2, 100, 100, 2)}, {}, {fw::Point(110, 107), fw::Point(110, 85)}},
        {"a dot on the first place sends it above", {req(1, 100, 100, 0)}, {fw::Rect(120, 90, 16, 16)}, {fw::Point(110, 107)}},
        {"its own dot does not count", {req(1, 100, 100, 0)}, {fw::Rect(92, 92, 16, 16)}, {fw::Point(110, 85)}},
        {"seven at one handle: six places, the lowest rank hidden",
         {req(1, 100, 100, 6), req(2, 100, 100, 5), req(3, 100, 100, 4), req(4, 100, 100, 3), req(5, 100, 100, 2),
          req(6, 100, 100, 1), req(7, 100, 100, 0)},
         {},
         {fw::Point(110, 85), fw::Point(110, 107), fw::Point(30, 85), fw::Point(30, 107), fw::Point(70, 129),
          fw::Point(70, 63), std::nullopt}},
    };
    for (const Case& c : cases) {
        const std::vector<std::optional<fw::Rect>> got = scLayOutLabels(c.requests, c.dots, 1);
        ASSERT_EQ(got.size(), c.want.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].has_value(), c.want[i].has_value()) << c.what << " " << i;
            if (got[i] && c.want[i]) {
                EXPECT_EQ(got[i]->origin, *c.want[i]) << c.what << " " << i << ": " << got[i]->origin.x << " " << got[i]->origin.y;
            }
        }
        for (size_t i = 0; i < got.size(); ++i)
            for (size_t j = i + 1; j < got.size(); ++j)
                if (got[i] && got[j]) {
                    const fw::Rect a = *got[i], b = *got[j];
                    EXPECT_FALSE(a.origin.x < b.origin.x + b.size.width && b.origin.x < a.origin.x + a.size.width &&
                                 a.origin.y < b.origin.y + b.size.height && b.origin.y < a.origin.y + a.size.height)
                        << c.what << " " << i << " " << j;
                }
    }
}
