// What each light adds to a lumel row or a vertex, how it classifies surfaces by plane and room,
// and its property setters. Runs without a scene: the run context has no octree, so nothing is
// shadowed.
#include "Classes/3D/Resources/LightSourceNode.h"
#include "Classes/3D/Resources/LightingComputation.h"
#include "Platform/Core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A run context of the given mode over the lights, with room 1 joined to room 2.
struct LightRun {
    explicit LightRun(int mode = 1)
    {
        LightingRunInputs in;
        in.roomConnections[1] = {2};
        context = std::make_unique<LightingUpdateContext>(ConfigForMode(mode), in, nullptr, 0, nullptr, nullptr);
        item = std::make_unique<UpdateLightingWork>(nullptr, nullptr, 1, context.get());
    }
    std::unique_ptr<LightingUpdateContext> context;
    std::unique_ptr<UpdateLightingWork> item;
};

// One lumel row of n points along x from start, one per 25 cm, on a floor facing up.
struct Row {
    explicit Row(const pilVector3D<float>& s, uint32_t n = 1, pilVector3D<float> n_ = {0, 1, 0})
        : start(s), normal(n_), direct(3 * n, 0.0f), soft(3 * n, 0.0f)
    {
        row.first = 0;
        row.last = n - 1;
        end = start + pilVector3D<float>{25.0f * float(n - 1), 0, 0};
        row.start = &start;
        row.end = &end;
        row.stepX = 25;
    }
    LumelRowTarget target(UpdateLightingWork* item)
    {
        LumelRowTarget t;
        t.item = item;
        t.normalX = normal.x, t.normalY = normal.y, t.normalZ = normal.z;
        t.direct = direct.data();
        t.soft = soft.data();
        return t;
    }
    pilVector3D<float> start, end, normal;
    LumelRow row;
    std::vector<float> direct, soft;
};

struct Deleter {
    void operator()(ObjectNode* n) const { n->Delete(); }
};
template <class T>
using Owned = std::unique_ptr<T, Deleter>;

Owned<OmniLightSourceNode> omniAt(const pilVector3D<float>& p, float luminance = 1,
                                  pilColorRGB<float> colour = {1, 1, 1})
{
    Owned<OmniLightSourceNode> light(OmniLightSourceNode::Create(colour, luminance));
    light->SetTransform(pilTransform3D<float>::Translation(p));
    return light;
}

float softFactor(float distance)
{
    return 2.25f * std::pow(2.7182817f, -0.5f * distance * distance * 0.01f * 0.000625f) / 2.5066283f + 0.1f;
}

}  // namespace

// Omni light 200 cm above a floor: cos(theta) x luminance x 5 x 100 / (d + 100) at each lumel.
TEST(OmniLight, DirectLightFallsOffWithDistanceAndAngle)
{
    LightRun run;
    auto light = omniAt({0, 200, 0}, 2.0f, {1, 0.5f, 0.25f});
    Row row({0, 0, 0}, 9);
    light->GetLightRow(row.row, row.target(run.item.get()));
    for (uint32_t i = 0; i < 9; ++i) {
        const float x = 25.0f * float(i);
        const float d = std::sqrt(x * x + 200 * 200);
        const float cosTheta = 200 / d;
        const float expected = cosTheta * 2 * 5 * 100 / (d + 100);
        SCOPED_TRACE(i);
        EXPECT_NEAR(row.direct[3 * i], expected, 1e-4f);
        EXPECT_NEAR(row.direct[3 * i + 1], expected * 0.5f, 1e-4f);
        EXPECT_NEAR(row.direct[3 * i + 2], expected * 0.25f, 1e-4f);
        EXPECT_NEAR(row.soft[3 * i], 0.2f * softFactor(d), 1e-5f);
    }
    // Farther lumels get less.
    for (uint32_t i = 1; i < 9; ++i)
        EXPECT_LT(row.direct[3 * i], row.direct[3 * (i - 1)]);
}

TEST(OmniLight, EdgeCasesOfTheFormulas)
{
    LightRun run;
    {
        // Luminance 0 adds nothing to either array.
        auto dark = omniAt({0, 100, 0}, 0);
        Row row({0, 0, 0}, 3);
        dark->GetLightRow(row.row, row.target(run.item.get()));
        for (float v : row.direct)
            EXPECT_EQ(v, 0);
        for (float v : row.soft)
            EXPECT_EQ(v, 0);
    }
    {
        // At the light's own position: no direct light, the soft factor at distance 0.
        auto light = omniAt({0, 0, 0});
        Row row({0, 0, 0});
        light->GetLightRow(row.row, row.target(run.item.get()));
        EXPECT_EQ(row.direct[0], 0);
        EXPECT_NEAR(row.soft[0], 0.1f * (2.25f / 2.5066283f + 0.1f), 1e-6f);
    }
    {
        // Below the floor: facing away, soft light only.
        auto light = omniAt({0, -100, 0});
        Row row({0, 0, 0});
        light->GetLightRow(row.row, row.target(run.item.get()));
        EXPECT_EQ(row.direct[0], 0);
        EXPECT_GT(row.soft[0], 0);
    }
}

TEST(OmniLight, MinimumLuminanceFloorsEachChannelByItsColour)
{
    LightRun run;
    run.item->usesMinLuminance = true;
    auto light = omniAt({0, 100, 0}, 1.0f, {1, 0.5f, 0});
    Row row({3000, 0, 0});  // far away: the plain value is tiny
    light->GetLightRow(row.row, row.target(run.item.get()));
    EXPECT_NEAR(row.direct[0], 0.65f, 1e-6f);
    EXPECT_NEAR(row.direct[1], 0.325f, 1e-6f);
    EXPECT_GE(row.direct[2], 0.0f);
    EXPECT_LT(row.direct[2], 0.01f);
}

TEST(WindowLight, DaylightLawAndIntensityModes)
{
    LightRun run;
    Owned<WindowLightSourceNode> window(WindowLightSourceNode::Create(0, {1, 1, 1}, 3, 100, 120, 0, 2));
    EXPECT_EQ(window->GetColor(), (pilColorRGB<float>{0.925f, 0.95f, 1.0f}));
    EXPECT_FALSE(window->HasFlare());
    const float expected = 0.925f * 100 / (0.1f * 100 + 100) * 2 * 1;  // d = 100, cos = 1
    Row row2({0, 0, 0});
    window->SetTransform(pilTransform3D<float>::Translation({0, 100, 0}));
    window->GetLightRow(row2.row, row2.target(run.item.get()));
    EXPECT_NEAR(row2.direct[0], expected, 1e-4f);

    EXPECT_TRUE(window->SetProperty("sunlightIntensityMode", 1));
    EXPECT_EQ(window->GetColor(), (pilColorRGB<float>{0.08f, 0.09f, 0.1f}));
    EXPECT_TRUE(window->SetProperty("sunlightIntensityMode", 5));
    EXPECT_EQ(window->GetColor(), (pilColorRGB<float>{0, 0, 0}));
    Row black({0, 0, 0});
    window->GetLightRow(black.row, black.target(run.item.get()));
    EXPECT_EQ(black.direct[0], 0);
    EXPECT_EQ(black.soft[0], 0);
}

TEST(SpotLights, ConesFadeAndSettersRecomputeThem)
{
    LightRun run;
    // Pointing down: its z axis is -y.
    pilTransform3D<float> down;
    down.yAxis = {0, 0, 1};
    down.zAxis = {0, -1, 0};
    down.translation = {0, 200, 0};
    Owned<CircularSpotLightSourceNode> spot(CircularSpotLightSourceNode::Create({1, 1, 1}, 1, 100, 100));
    spot->SetTransform(down);
    EXPECT_NEAR(spot->cosOuter, 1 / std::sqrt(2.0f), 1e-6f);
    EXPECT_NEAR(spot->cosFadeEnd, 0.5f / std::sqrt(2.0f), 1e-6f);
    Row row({0, 0, 0}, 30);  // 0 .. 725 cm along x
    spot->GetLightRow(row.row, row.target(run.item.get()));
    EXPECT_NEAR(row.direct[0], 5 * 100.0f / 300.0f, 1e-4f);  // full cone straight below
    EXPECT_EQ(row.direct[3 * 29], 0);                       // far outside the cone
    bool faded = false;
    for (uint32_t i = 1; i < 29; ++i) {
        const float x = 25.0f * float(i);
        const float m = 200 / std::sqrt(x * x + 200 * 200);
        if (m < spot->cosOuter && m > spot->cosFadeEnd && row.direct[3 * i] > 0)
            faded = true;
    }
    EXPECT_TRUE(faded);
    EXPECT_TRUE(spot->SetProperty("radius", 0.0f));
    EXPECT_NEAR(spot->cosOuter, 1.0f, 1e-6f);

    // Handle distance 0: cosines 0, every point in front is lit without fading.
    Owned<CircularSpotLightSourceNode> flat(CircularSpotLightSourceNode::Create({1, 1, 1}, 1, 0, 0));
    EXPECT_EQ(flat->cosOuter, 0);
    EXPECT_EQ(flat->cosFadeEnd, 0);

    Owned<RectangularSpotLightSourceNode> rect(RectangularSpotLightSourceNode::Create({1, 1, 1}, 1, 100, 200, 100));
    EXPECT_NEAR(rect->cosHalfWidth, 100 / std::sqrt(100.0f * 100 + 100 * 100), 1e-6f);
    EXPECT_NEAR(rect->cosHalfHeight, 100 / std::sqrt(50.0f * 50 + 100 * 100), 1e-6f);
    EXPECT_TRUE(rect->SetProperty("width", 0.0f));
    EXPECT_NEAR(rect->cosHalfWidth, 1.0f, 1e-6f);
    // "radius" is not a rectangular spot's: it falls through and changes nothing.
    const float before = rect->cosHalfHeight;
    EXPECT_FALSE(rect->SetProperty("radius", 5.0f));
    EXPECT_EQ(rect->cosHalfHeight, before);
    rect->SetTransform(down);
    Row under({0, 0, 0});
    rect->SetProperty("width", 200.0f);
    rect->GetLightRow(under.row, under.target(run.item.get()));
    EXPECT_NEAR(under.direct[0], 5 * 100.0f / 200.0f, 1e-4f);  // 100 / d law, d = 200
}

TEST(SunLight, AmbientOnlyWithoutIntersectionTestsOrAnOpening)
{
    for (int mode : {0, 1}) {
        LightRun run(mode);
        Owned<DirectionalLightSourceNode> sun(DirectionalLightSourceNode::Create({1, 1, 1}, {0, -1, 0}, 1));
        EXPECT_FALSE(sun->IsPositional());
        Row row({0, 0, 0}, 2);
        sun->GetLightRow(row.row, row.target(run.item.get()));
        const float ambient = std::max(0.1f * 0.007843138f * 32 / 0.1f, 0.007843138f * 32);
        for (uint32_t i = 0; i < 2; ++i) {
            // Without a stencil opening the ray never reports passing one: no direct light.
            EXPECT_EQ(row.direct[3 * i], 0) << mode;
            EXPECT_NEAR(row.soft[3 * i], ambient, 1e-6f) << mode;
        }
        float direct[3] = {}, soft[3] = {};
        sun->GetLightVertex(run.item.get(), {0, 1, 0}, {0, 0, 0}, direct, soft);
        EXPECT_NEAR(direct[0], 1.0f, 1e-6f);  // vertices: unshadowed direct light e
    }
}

TEST(LightClassification, ByPlaneSideAndRooms)
{
    LightRun run;
    auto light = omniAt({0, 100, 0});
    const LightPlane floor{{0, 1, 0}, 0};
    const LightPlane ceilingAbove{{0, -1, 0}, 50};  // faces down at y = 50... light behind it
    struct Case {
        LightPlane plane;
        int surfaceRoom, lightRoom, expected;
    };
    const Case cases[] = {
        {floor, 1, 1, 1},         // same room, in front
        {ceilingAbove, 1, 1, 2},  // same room, behind: soft only
        {floor, 2, 1, 3},         // joined room
        {floor, 3, 1, 0},         // neither the light's room nor joined
        {floor, 1, 4, 0},         // the light's room has no connections
    };
    for (const Case& c : cases)
        EXPECT_EQ(light->GetPotentialIlluminationClassification(c.plane, c.surfaceRoom, c.lightRoom,
                                                                run.context.get()),
                  c.expected)
            << c.surfaceRoom << " / " << c.lightRoom;
    Owned<DirectionalLightSourceNode> sun(DirectionalLightSourceNode::Create({1, 1, 1}, {0, -1, 0}, 1));
    EXPECT_EQ(sun->GetPotentialIlluminationClassification(floor, 1, 1, run.context.get()), 1);
    EXPECT_EQ(sun->GetPotentialIlluminationClassification(ceilingAbove, 1, 1, run.context.get()), 2);
}

TEST(LightProperties, SettersTellWhetherLightingMustBeRecomputed)
{
    auto light = omniAt({0, 0, 0}, 1);
    EXPECT_FALSE(light->SetProperty("hasFlare", false));
    EXPECT_FALSE(light->HasFlare());
    EXPECT_TRUE(light->SetProperty("luminance", 3.0f));
    EXPECT_EQ(light->GetProperty("luminance", 0.0f), 3.0f);
    EXPECT_TRUE(light->SetProperty("color", pilColorRGB<float>{0.5f, 1, 0}));
    EXPECT_NEAR(light->GetScaledColor().r, 0.15f, 1e-6f);
    EXPECT_NEAR(light->GetScaledColor().g, 0.3f, 1e-6f);
    EXPECT_EQ(light->GetClassName(), "OmniLightSourceNode");
    EXPECT_EQ(light->GetType(), 6);
    EXPECT_TRUE(light->ComputeAABB_Recursive().HasInfiniteExtent());
}

TEST(LightingConfig, ModesAndTheirDescription)
{
    EXPECT_FALSE(ConfigForMode(0).useIntersectionTests);
    EXPECT_EQ(ConfigForMode(2).lumelsPerMeter, 8);
    fw::LogCapture log;
    const LightingConfig odd = ConfigForMode(7);
    EXPECT_TRUE(log.contains("ConfigForMode - unhandled case : 7"));
    EXPECT_EQ(odd.lumelsPerMeter, 4);
    EXPECT_FLOAT_EQ(odd.lumelsPerCentimetre, 0.04f);
    EXPECT_TRUE(odd.useIntersectionTests);
    EXPECT_EQ(ConfigForMode(1).Describe(), "lumels per meter : 4; use intersection tests : YES");
}
