// The floor's room maps after updates: the ceiling-to-group map answers as an ordered search of
// the groups would, and every ceiling's and wall side's room id is that of the group its ceiling
// is in, after edits that make, renumber and drop groups.
#include "RoomPlanFixture.h"
#include "RoomUpdateState.h"
#include "Classes/Building/FloorInternals.h"
#include "Classes/Building/RoomUpdaterMemo.h"
#include "Classes/Model/Furniture.h"

#include "Platform/Core/Log.h"

#include <set>

namespace {
// A lamp as the room maps see it: a piece of furniture with a unique, a footprint and a switch.
class PlacedLamp : public Furniture {
    FW_OBJECT(PlacedLamp, Furniture)
public:
    QString unique() override { return _itemUnique; }
    fw::Rect closeBounds() override { return _box; }
    void place(const QString& unique, fw::Point centre, bool on)
    {
        _itemUnique = unique;
        _box = fw::Rect(centre.x - 20, centre.y - 20, 40, 40);
        properties()->setObject(fw::Value(centre), "origin");
        properties()->setObject(fw::Value(on ? 1.0 : 0.0), "switches");
    }

private:
    QString _itemUnique;
    fw::Rect _box;
};

struct RoomMapsUpdate : RoomPlanFixture {
    WallToCeilingMap* sides() const { return dynamic_cast<WallToCeilingMap*>(floor->floorRefs().wallToCeilingMap.get()); }

    // Every ceiling in a group of the floor, listed among that group's ceilings, with the group's
    // id; every wall side with the id of the ceiling on it (0 without one).
    void expectMapsFollowTheGroups(const char* what) const
    {
        std::map<QString, CeilingGroup*> groups;
        for (CeilingGroup* g : RoomPlanFixture::groups())
            groups.emplace(g->unique(), g);
        ASSERT_FALSE(groups.empty()) << what;
        for (Ceiling* c : ceilings()) {
            const QString group = cToCG()->ceilingGroupUniqueForCeilingUnique(c->unique());
            const auto g = groups.find(group);
            ASSERT_NE(g, groups.end()) << what << ": a ceiling outside every group";
            EXPECT_EQ(ids()->ceilingCGID(c->unique()), g->second->cgid()) << what;
            const QStringList* fellows = cToCG()->fetchCeilingUniquesForCeilingUnique(c->unique());
            ASSERT_TRUE(fellows) << what;
            EXPECT_TRUE(fellows->contains(c->unique())) << what;
            mostFellows = std::max(mostFellows, fellows->size());
            EXPECT_EQ(fellows, cToCG()->ceilingUniquesForCeilingGroupUnique(group)) << what;
        }
        for (const fw::Value& v : *floor->floorInternals().walls) {
            auto* w = v.as<Wall>();
            CGIDsDescWall* d = w ? ids()->cgidsDescForWallUnique(w->unique()) : nullptr;
            ASSERT_TRUE(d) << what;
            auto idOf = [&](const QString& c) { return c.isNull() ? 0 : ids()->ceilingCGID(c).value_or(-2); };
            EXPECT_EQ(d->left, idOf(sides()->leftSideCeilingUniqueForWallUnique(w->unique()))) << what;
            EXPECT_EQ(d->right, idOf(sides()->rightSideCeilingUniqueForWallUnique(w->unique()))) << what;
        }
    }
    mutable qsizetype mostFellows = 0;

    void deleteWallBetween(AccessorFloor& a, std::pair<double, double> from, std::pair<double, double> to)
    {
        Node* start = nodes.at(from);
        for (const auto& w : start->walls())
            if (w->counterPart(start) == nodes.at(to)) {
                FloorItemFactory::deleteWall(w.get(), a);
                return;
            }
        ADD_FAILURE() << "no wall between the nodes";
    }
};
}  // namespace

FW_DEFINE_CLASS(PlacedLamp, Furniture, fw::NotArchivable)

// A ceiling combined into several groups (logged) answers the list of the group of least unique,
// whatever order the groups were named and combined in.
TEST(RoomMapsCeilingGroups, ACeilingInSeveralGroupsAnswersTheGroupOfLeastUnique)
{
    QStringList named;
    for (int i = 19; i >= 0; --i)
        named.append(QString("g%1").arg(i, 2, 10, QChar('0')));
    const struct Case {
        std::vector<int> groups;  // combined in this order
        int least;
    } cases[] = {{{7, 3, 15}, 3}, {{19, 18, 17, 1}, 1}, {{12, 5}, 5}, {{0, 11, 2}, 0}, {{16, 14, 9, 10, 13}, 9},
                 {{4, 6, 8}, 4}, {{19, 8}, 8}, {{17, 18, 19}, 17}};
    for (const Case& c : cases) {
        CToCGMap map;
        map.flushMapWithCeilingGroupUniques(named);
        for (const QString& g : named)
            map.combineCeilingUnique("own " + g, g);
        fw::LogCapture log;
        for (int g : c.groups)
            map.combineCeilingUnique("shared", named[19 - g]);
        const QString least = named[19 - c.least];
        const QStringList* found = map.fetchCeilingUniquesForCeilingUnique("shared");
        ASSERT_TRUE(found) << least.toStdString();
        EXPECT_EQ(found, map.ceilingUniquesForCeilingGroupUnique(least)) << least.toStdString();
        EXPECT_EQ(*found, QStringList({"own " + least, "shared"}));
        EXPECT_TRUE(log.contains("!= NULL"));
    }
}

// A repeated combination leaves the map as it is; the map is made again once another call
// changed it or when the last combination logged, so that its lines come again.
TEST(RoomMapsCeilingGroups, ARepeatedCombinationGivesTheMapAndLogLinesOfARebuild)
{
    const QStringList groups{"g1", "g2"};
    const std::vector<std::pair<QString, int>> plain{{"c1", 1}, {"c2", 0}, {"c3", -1}};
    const std::vector<std::pair<QString, int>> twice{{"c1", 1}, {"c1", 0}};
    const struct Case {
        const char* what;
        std::vector<std::pair<QString, int>> ceilings;
        std::function<void(CToCGMap&)> between;
        int lines;  // logged by the second combination
    } cases[] = {
        {"the same again", plain, [](CToCGMap&) {}, 0},
        {"a ceiling combined in between", plain, [](CToCGMap& m) { m.combineCeilingUnique("c3", "g1"); }, 0},
        {"a flush in between", plain, [](CToCGMap& m) { m.flushMapWithCeilingGroupUniques({"g2"}); }, 0},
        {"a ceiling twice", twice, [](CToCGMap&) {}, 1},
    };
    for (const Case& c : cases) {
        CToCGMap map, fresh;
        map.combineAll(groups, c.ceilings);
        c.between(map);
        fw::LogCapture log;
        map.combineAll(groups, c.ceilings);
        EXPECT_EQ(log.count("CToCGMap"), c.lines) << c.what;
        fresh.combineAll(groups, c.ceilings);
        for (const char* ceiling : {"c1", "c2", "c3"})
            EXPECT_EQ(map.ceilingGroupUniqueForCeilingUnique(ceiling), fresh.ceilingGroupUniqueForCeilingUnique(ceiling)) << c.what;
        for (const QString& g : groups) {
            const QStringList* had = map.ceilingUniquesForCeilingGroupUnique(g);
            const QStringList* made = fresh.ceilingUniquesForCeilingGroupUnique(g);
            ASSERT_TRUE(had && made) << c.what;
            EXPECT_EQ(*had, *made) << c.what;
        }
    }
}

TEST_F(RoomMapsUpdate, RoomIdsFollowTheGroupsThroughEditsThatMakeAndDropGroups)
{
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        grid(a, 3, 2);
    }
    update();
    expectMapsFollowTheGroups("a grid drawn");
    const struct Step {
        const char* what;
        std::function<void(AccessorFloor&)> edit;
    } steps[] = {
        {"a node moved", [&](AccessorFloor&) { nodes.at({300, 400})->setValueForKeyPath(fw::Value(fw::Point(320, 410)), "properties.origin"); }},
        {"an inner wall taken away (two rooms fuse)", [&](AccessorFloor& a) { deleteWallBetween(a, {600, 0}, {600, 400}); }},
        {"a room drawn apart", [&](AccessorFloor& a) { box(a, {2000, 0}, {2300, 300}); }},
        {"a virtual wall splits a room", [&](AccessorFloor& a) { wall(a, {0, 0}, {300, 400}, true); }},
        {"an outer wall taken away (a room opens)", [&](AccessorFloor& a) { deleteWallBetween(a, {0, 0}, {300, 0}); }},
    };
    for (const Step& s : steps) {
        {
            AccessorFloor a(floor, AccessorReason::EditCommand, true);
            s.edit(a);
        }
        update();
        expectMapsFollowTheGroups(s.what);
    }
    EXPECT_GE(mostFellows, 2) << "no group held two ceilings";
}

// Each group counts the lamps that are on in its room: through a lamp carried to another room,
// switched off and on, while elsewhere a corner moves (so that the update is a local one), the
// counts and the rest of the maps are those of a full update.
TEST_F(RoomMapsUpdate, LampCountsFollowTheLampsThroughLocalUpdates)
{
    auto lamp = fw::make<PlacedLamp>();
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        box(a, {0, 0}, {300, 300});
        box(a, {1000, 0}, {1300, 300});
        box(a, {2000, 0}, {2300, 300});
        lamp->initWithGraphicsLayer(building.get());
        lamp->place("Lamp#1", {150, 150}, true);
        a.AddFurniture(lamp.get());
    }
    update();
    auto lampsAt = [&](fw::Point p) {
        CeilingGroup* g = at(groups(), p);
        return g ? ids()->lightEmitterCountForCGUnique(g->unique()) : -1;
    };
    ASSERT_EQ(lampsAt({150, 150}), 1);
    const struct Step {
        const char* what;
        fw::Point centre;
        bool on;
        int first, second;  // the lamps counted in the first and second room
    } steps[] = {
        {"carried to the second room", {1150, 150}, true, 0, 1},
        {"switched off", {1150, 150}, false, 0, 0},
        {"switched on in the first room", {100, 100}, true, 1, 0},
        {"carried back to the second room", {1200, 200}, true, 0, 1},
    };
    double x = 2300;
    for (const Step& s : steps) {
        {
            AccessorFloor a(floor, AccessorReason::EditCommand, true);
            lamp->place("Lamp#1", s.centre, s.on);
            x += 7;
            nodes.at({2300, 300})->setValueForKeyPath(fw::Value(fw::Point(x, 300)), "properties.origin");
        }
        update();
        EXPECT_EQ(lampsAt({150, 150}), s.first) << s.what;
        EXPECT_EQ(lampsAt({1150, 150}), s.second) << s.what;
        const std::string local = roomUpdateState(floor);
        RoomUpdaterMemo::forget(floor);
        {
            AccessorFloor a(floor, AccessorReason::AdHocChange, true);
            a.fullUpdateRequested = true;
            RoomUpdater::updateRooms(a);
        }
        EXPECT_EQ(local, roomUpdateState(floor)) << s.what;
    }
}
