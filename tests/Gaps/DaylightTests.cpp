// Openings learn from which side daylight comes in once the rooms are found, and each room gets
// its window lights from them: in front of the opening on its daylight side, weighted by area.
#include "GapFixture.h"
#include "Classes/Building/FloorRefs.h"

#include "Classes/Building/CeilingGroup.h"
#include "Classes/Building/ModelUpdaters.h"
#include "Classes/Building/RoomMaps.h"
#include "Classes/Transactions/QueueContext.h"

#include <cmath>
#include <functional>

using namespace gaps_test;

namespace {
struct DaylightTest : GapFixture {
    GapToDaylightMap* daylight() { return dynamic_cast<GapToDaylightMap*>(floor->floorRefs().gapToDaylightMap.get()); }
    std::optional<int> direction(Gap* g) { return daylight() ? daylight()->daylightDirectionForGapUnique(g->unique()) : std::nullopt; }
    CeilingGroup* groupAt(fw::Point p)
    {
        for (const fw::Value& v : *floor->floorRefs().ceilingGroups)
            if (auto* g = v.as<CeilingGroup>(); g && g->containsPoint(p))
                return g;
        return nullptr;
    }
    // The room whose outline along the walls' centres holds the point (an opening's sides lie
    // inside the wall).
    CeilingGroup* separatedAt(fw::Point p)
    {
        for (const fw::Value& v : *floor->floorRefs().ceilingGroups)
            if (auto* g = v.as<CeilingGroup>(); g && g->separationPath() && g->separationPath()->containsPoint(p))
                return g;
        return nullptr;
    }
    // Two rooms side by side, 400 x 300 each, sharing the wall at x = 400.
    void twoRooms()
    {
        Node* a = node(0, 0);
        Node* b = node(400, 0);
        Node* c = node(800, 0);
        Node* d = node(800, 300);
        Node* e = node(400, 300);
        Node* f = node(0, 300);
        top = wall(a, b);
        wall(b, c);
        outerRight = wall(c, d);
        bottomRight = wall(d, e);
        wall(e, f);
        left = wall(f, a);
        shared = wall(b, e);
    }
    Wall *top = nullptr, *bottomRight = nullptr, *left = nullptr, *shared = nullptr, *outerRight = nullptr;
};
}  // namespace

TEST_F(DaylightTest, AnOutsideOpeningGetsTheSideOfItsRoomAndAnInsideOneNone)
{
    twoRooms();
    Window* north = window(top, {200, 0});
    Window* south = window(bottomRight, {600, 300});
    Window* west = window(left, {0, 150});
    Window* between = window(shared, {400, 150});
    ASSERT_TRUE(north && south && west && between);
    commit();
    ASSERT_TRUE(daylight());
    // Every opening got a direction stored, the one between two rooms 0 (stored all the same).
    for (Gap* g : {static_cast<Gap*>(north), static_cast<Gap*>(south), static_cast<Gap*>(west), static_cast<Gap*>(between)})
        ASSERT_TRUE(direction(g).has_value()) << g->unique().toStdString();
    EXPECT_EQ(*direction(between), 0);
    // Outside openings face their room: the side whose point lies in the room decides the sign.
    for (Gap* g : {static_cast<Gap*>(north), static_cast<Gap*>(south), static_cast<Gap*>(west)}) {
        const int d = *direction(g);
        ASSERT_NE(d, 0) << g->unique().toStdString();
        EXPECT_TRUE(separatedAt(d > 0 ? g->south() : g->north())) << g->unique().toStdString();
        EXPECT_FALSE(separatedAt(d > 0 ? g->north() : g->south())) << g->unique().toStdString();
    }
    EXPECT_EQ(GapToDaylightUpdater::daylightDirection(north, *accessor), *direction(north));
}

TEST_F(DaylightTest, EachRoomGetsAWindowLightPerDaylightOpeningWeightedByArea)
{
    twoRooms();
    Window* small = window(top, {100, 0});
    Window* large = window(top, {300, 0});
    window(shared, {400, 150});  // between the rooms: no daylight, no light
    ASSERT_TRUE(small && large);
    small->setValueForKeyPath(fw::Value(60.0f), "properties.width");
    commit();
    CeilingGroup* room = groupAt({200, 150});
    ASSERT_TRUE(room);
    const GapLightsInCGDesc* desc = room->gapLightsDesc();
    ASSERT_TRUE(desc);
    ASSERT_EQ(desc->wraps.size(), 2u);
    const float areaSmall = small->floatForPropertyKey("width") * small->floatForPropertyKey("height");
    const float areaLarge = large->floatForPropertyKey("width") * large->floatForPropertyKey("height");
    ASSERT_NE(areaSmall, areaLarge);
    for (const auto& wrap : desc->wraps) {
        const GapLightConfig* c = wrap->gapLightConfig();
        auto* g = dynamic_cast<Gap*>(c->object);
        ASSERT_TRUE(g == small || g == large);
        const float area = g == small ? areaSmall : areaLarge;
        EXPECT_FLOAT_EQ(c->value1, area);
        EXPECT_NEAR(c->value2, std::pow(area / (areaSmall + areaLarge), 0.8f), 1e-5);
        // 50 in front of the opening, at half its height over the sill; on the room's side.
        const fw::Point o = g->origin();
        EXPECT_NEAR(std::hypot(c->position.x - o.x, c->position.z - o.y), 50, 1e-3);
        EXPECT_NEAR(c->position.y, floor->stackHeightStart() + g->floatForPropertyKey("offset_unten") + g->floatForPropertyKey("height") / 2, 1e-3);
        EXPECT_TRUE(room->containsPoint(fw::Point(c->position.x, c->position.z)));
        // The opening holds the configuration, and the scene is told.
        auto* held = dynamic_cast<GapLightConfigWrap*>(g->lightConfigWrap());
        ASSERT_TRUE(held && held->gapLightConfig());
        EXPECT_TRUE(GapLightConfigsEqual(*held->gapLightConfig(), *c));
    }
    CeilingGroup* other = groupAt({600, 150});
    ASSERT_TRUE(other && other->gapLightsDesc());
    EXPECT_TRUE(other->gapLightsDesc()->wraps.empty());

    // Running again leaves equal lights alone: nothing queued for the scene.
    WindowLightUpdater::fullChange(*accessor, nullptr);
    EXPECT_FALSE(marker()->isQueued(SFMarker::cmdsUpdateWindowLights, small));
    EXPECT_FALSE(marker()->isQueued(SFMarker::cmdsUpdateWindowLights, large));
    // A taller window changes both lights: its own area and the other's weight.
    large->setValueForKeyPath(fw::Value(150.0f), "properties.height");
    WindowLightUpdater::fullChange(*accessor, nullptr);
    EXPECT_TRUE(marker()->isQueued(SFMarker::cmdsUpdateWindowLights, small));
    EXPECT_TRUE(marker()->isQueued(SFMarker::cmdsUpdateWindowLights, large));
}

TEST_F(DaylightTest, AGapWithoutRoomsOrWallHasNoDirectionAndChangesAreQueuedOnce)
{
    Window* free = window(nullptr, {1000, 1000});
    ASSERT_TRUE(free);
    EXPECT_EQ(GapToDaylightUpdater::daylightDirection(free, *accessor), 0);
    room(400, 300);
    commit();
    auto q = std::make_unique<QueueContext>();
    q->daylightGaps = fw::make<fw::Set>();
    q->daylightGaps->addObject(fw::Value(free));
    daylight()->removeGapUnique(free->unique());
    GapToDaylightUpdater::fullChange(*accessor, q.get());
    // The first computation stores even a 0, and tells the scene; the second is silent.
    ASSERT_TRUE(direction(free).has_value());
    EXPECT_EQ(*direction(free), 0);
    EXPECT_TRUE(marker()->isQueued(SFMarker::cmdsReloadXMLModels, free));
    commit();
    GapToDaylightUpdater::fullChange(*accessor, q.get());
    EXPECT_FALSE(marker()->isQueued(SFMarker::cmdsReloadXMLModels, free));
}

namespace {
struct LightSnapshot {
    const fw::Object* gap;
    float x, y, z, value1, value2;
    int roomId;
    bool operator==(const LightSnapshot&) const = default;
};
std::vector<LightSnapshot> lightsOf(const CeilingGroup* group)
{
    std::vector<LightSnapshot> out;
    for (const auto& wrap : group->gapLightsDesc()->wraps) {
        const GapLightConfig* c = wrap->gapLightConfig();
        out.push_back({c->object, c->position.x, c->position.y, c->position.z, c->value1, c->value2, c->roomId});
    }
    return out;
}
}  // namespace

// The pass builds only the groups around daylight openings and those that had lights; after each
// edit every group holds the lights a build of that group gives, and each opening its room's.
TEST_F(DaylightTest, AfterEachEditEveryGroupHoldsTheLightsItsOwnBuildGives)
{
    twoRooms();
    Window* moving = window(top, {200, 0});
    commit();
    Window* added = nullptr;
    const struct {
        const char* edit;
        std::function<void()> run;
        fw::Point litRoom, darkRoom;  // a point in a room with lights, one in a room without
        bool callPass = false;        // a property written alone marks no update: the pass is called
    } edits[] = {
        {"the only window of the left room goes to the right room",
         [&] {
             moving->undockFromWall(services());
             moving->setOrigin(fw::Point(800, 150));
             moving->dockToWall(outerRight, true, services());
         },
         {600, 150}, {200, 150}},
        {"a window is added to the left room", [&] { added = window(left, {0, 150}); }, {200, 150}, {200, 150}},
        {"the added window is deleted", [&] { FloorItemFactory::deleteGap(added, *accessor); }, {600, 150}, {200, 150}},
        {"the window grows", [&] { moving->setValueForKeyPath(fw::Value(150.0f), "properties.height"); }, {600, 150}, {200, 150}, true},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.edit);
        e.run();
        commit();
        if (e.callPass)
            WindowLightUpdater::fullChange(*accessor, nullptr);
        ASSERT_TRUE(groupAt(e.litRoom) && groupAt(e.darkRoom));
        EXPECT_FALSE(groupAt(e.litRoom)->gapLightsDesc()->wraps.empty());
        if (groupAt(e.darkRoom) != groupAt(e.litRoom)) {
            EXPECT_TRUE(groupAt(e.darkRoom)->gapLightsDesc()->wraps.empty());
        }
        for (const fw::Value& v : *floor->floorRefs().ceilingGroups) {
            auto* group = v.as<CeilingGroup>();
            const std::vector<LightSnapshot> held = lightsOf(group);
            group->invalidateGapLightsDesc();
            EXPECT_EQ(held, lightsOf(group)) << group->unique().toStdString();
            for (const auto& wrap : group->gapLightsDesc()->wraps) {
                auto* gap = dynamic_cast<Gap*>(wrap->gapLightConfig()->object);
                auto* current = gap ? dynamic_cast<GapLightConfigWrap*>(gap->lightConfigWrap()) : nullptr;
                ASSERT_TRUE(current && current->gapLightConfig());
                EXPECT_TRUE(GapLightConfigsEqual(*current->gapLightConfig(), *wrap->gapLightConfig()));
            }
        }
    }
}

// A pass asks each opening's point only of the ceilings near it; every answer is the one asking
// every ceiling gives: a window of a room standing free inside a larger one lies in the larger
// room and gets no daylight, those of the outer walls get their side.
TEST_F(DaylightTest, APassGivesEachOpeningTheSideAskingEveryCeilingGives)
{
    // A row of four rooms of 1000 x 800, a free-standing room of 200 x 200 inside the first and the last.
    std::vector<Node*> tops, bottoms;
    for (int i = 0; i <= 4; ++i)
        tops.push_back(node(1000.0 * i, 0)), bottoms.push_back(node(1000.0 * i, 800));
    std::vector<Gap*> outside, inside;
    for (int i = 0; i < 4; ++i) {
        outside.push_back(window(wall(tops[size_t(i)], tops[size_t(i + 1)]), {1000.0 * i + 500, 0}));
        wall(bottoms[size_t(i)], bottoms[size_t(i + 1)]);
    }
    for (int i = 0; i <= 4; ++i)
        wall(tops[size_t(i)], bottoms[size_t(i)]);
    for (double x : {400.0, 3400.0}) {
        Node* a = node(x, 300);
        Node* b = node(x + 200, 300);
        Node* c = node(x + 200, 500);
        Node* d = node(x, 500);
        Wall* top = wall(a, b);
        wall(b, c), wall(c, d), wall(d, a);
        inside.push_back(window(top, {x + 100, 300}));
    }
    for (const auto* list : {&outside, &inside})
        for (Gap* g : *list)
            ASSERT_TRUE(g);
    commit();
    ASSERT_TRUE(daylight());
    for (const auto* list : {&outside, &inside})
        for (Gap* g : *list) {
            SCOPED_TRACE(g->origin().x);
            ASSERT_TRUE(direction(g).has_value());
            EXPECT_EQ(*direction(g), GapToDaylightUpdater::daylightDirection(g, *accessor));
            EXPECT_EQ(*direction(g) != 0, list == &outside);
        }
}
