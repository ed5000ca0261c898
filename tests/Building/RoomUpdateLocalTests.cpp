// A room update finds rooms again only in the connected parts of the wall graph that changed
// since the floor's last update, and only the surfaces whose corners or walls changed drop their
// geometry; the rooms are those a finding over the whole floor gives.
#include "RoomPlanFixture.h"
#include "RoomUpdateState.h"

#include "Classes/Building/RoomFacade.h"
#include "Classes/Building/RoomUpdaterMemo.h"
#include "Classes/Building/StandardLightMap.h"

#include <limits>
#include <optional>
#include <tuple>
#include <sstream>

namespace {
struct RoomUpdateLocal : RoomPlanFixture {
    // Three rooms apart from one another: three parts of the wall graph.
    void threeRooms()
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        box(a, {0, 0}, {300, 300});
        box(a, {1000, 0}, {1300, 300});
        box(a, {2000, 0}, {2300, 300});
    }
    // The three rooms on a floor of their own, updated twice: the next update starts from what
    // the last one kept.
    void threeRoomsOnANewFloor()
    {
        floor = addFloor(true);
        nodes.clear();
        threeRooms();
        for (int i = 0; i < 2; ++i)
            update();
    }
    // The rooms and maps a full update from nothing leaves.
    std::string fullUpdateState()
    {
        RoomUpdaterMemo::forget(floor);
        {
            AccessorFloor a(floor, AccessorReason::AdHocChange, true);
            a.fullUpdateRequested = true;
            RoomUpdater::updateRooms(a);
        }
        return roomUpdateState(floor);
    }
    std::set<QString> ceilingUniques() const
    {
        std::set<QString> out;
        for (Ceiling* c : ceilings())
            out.insert(c->unique());
        return out;
    }
    std::set<QString> foundEverywhere() const
    {
        std::set<QString> out;
        for (const auto& [key, room] : roomsFromNothing())
            out.insert(key);
        return out;
    }
    // Makes the edit in an action of its own and updates the rooms: checks which parts were
    // searched again and that the ceilings are the rooms of a finding over the whole floor.
    void editAndCheck(const char* what, const std::function<void(AccessorFloor&)>& edit, int found, int kept)
    {
        {
            AccessorFloor a(floor, AccessorReason::EditCommand, true);
            edit(a);
        }
        update();
        const auto [searched, taken] = RoomUpdaterMemo::lastCounts(floor);
        EXPECT_EQ(searched, found) << what;
        EXPECT_EQ(taken, kept) << what;
        EXPECT_EQ(ceilingUniques(), foundEverywhere()) << what;
    }
    // The first corner of the ceiling whose room holds the point, held so that its object stays
    // alive: a ceiling that dropped its geometry makes new ones.
    NodeStubRef firstCorner(fw::Point p) const
    {
        Ceiling* c = at(ceilings(), p);
        return c && !c->innerPoints().empty() ? c->innerPoints().front() : NodeStubRef();
    }
};
}  // namespace

TEST_F(RoomUpdateLocal, OnlyThePartsThatChangedAreSearchedAgainAndOnlyTheirSurfacesDropTheirGeometry)
{
    threeRooms();
    update();
    ASSERT_EQ(ceilings().size(), 3u);
    struct Step {
        const char* what;
        std::function<void(AccessorFloor&)> edit;
        int found, kept;
        bool leftMoved, middleMoved, rightMoved;
    } steps[] = {
        {"nothing changed", [](AccessorFloor&) {}, 0, 3, false, false, false},
        {"a corner of the middle room moved",
         [&](AccessorFloor&) { nodes.at({1300, 300})->setValueForKeyPath(fw::Value(fw::Point(1320, 310)), "properties.origin"); },
         1, 2, false, true, false},
        {"a fourth room drawn apart", [&](AccessorFloor& a) { box(a, {3000, 0}, {3300, 300}); }, 1, 3, false, false, false},
        {"a wall of the left room taken away", [&](AccessorFloor& a) { FloorItemFactory::deleteWall(nodes.at({0, 0})->walls().front().get(), a); },
         1, 3, false, false, false},
        {"the right room joined to the fourth by a wall", [&](AccessorFloor& a) { wall(a, {2300, 300}, {3000, 300}); }, 1, 2, false, false, true},
    };
    for (const Step& step : steps) {
        const NodeStubRef middle = firstCorner({1100, 100});
        const NodeStubRef right = firstCorner({2100, 100});
        editAndCheck(step.what, step.edit, step.found, step.kept);
        EXPECT_EQ(firstCorner({1100, 100}).get() != middle.get(), step.middleMoved) << step.what;
        EXPECT_EQ(firstCorner({2100, 100}).get() != right.get(), step.rightMoved) << step.what;
    }
    EXPECT_EQ(ceilings().size(), 3u);
    // The maps these updates left (wall sides, room ids, bulbs) are those of a full update.
    const std::string local = roomUpdateState(floor);
    RoomUpdaterMemo::forget(floor);
    {
        AccessorFloor a(floor, AccessorReason::AdHocChange, true);
        a.fullUpdateRequested = true;
        RoomUpdater::updateRooms(a);
    }
    EXPECT_EQ(local, roomUpdateState(floor));
}

TEST_F(RoomUpdateLocal, AFloorWhoseNodeUniquesRepeatIsSearchedAsAWhole)
{
    threeRooms();
    update();
    // A node of the right room takes the unique of one of the left room (a broken plan): their
    // rooms could then share a unique, which the finding over the whole floor settles.
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        nodes.at({2300, 300})->setUnique(nodes.at({0, 0})->unique(), a.services.get());
    }
    update();
    const auto [found, kept] = RoomUpdaterMemo::lastCounts(floor);
    EXPECT_EQ(kept, 0);
    EXPECT_EQ(found, 3);
    EXPECT_EQ(ceilingUniques(), foundEverywhere());
}


// While a finding of one floor is under way (a minor run's, which no update follows when the
// rooms stay), the memo answers for another floor from that floor's own.
TEST_F(RoomUpdateLocal, AnotherFloorsMemoAnswersForItWhileAFindingIsUnderWay)
{
    Floor* first = floor;
    {
        AccessorFloor a(first, AccessorReason::EditCommand, true);
        box(a, {0, 0}, {300, 300});
    }
    update();
    Ceiling* firstCeiling = ceilings().at(0);
    floor = addFloor(true);
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        box(a, {5000, 0}, {5400, 300});
    }
    update();
    Ceiling* secondCeiling = ceilings().at(0);
    const std::optional<fw::Rect> firstBounds = RoomUpdaterMemo::lastBounds(first, firstCeiling);
    const std::optional<fw::Rect> secondBounds = RoomUpdaterMemo::lastBounds(floor, secondCeiling);
    ASSERT_TRUE(firstBounds && secondBounds);
    {
        AccessorFloor a(first, AccessorReason::EditCommand, true);
        EXPECT_FALSE(RoomUpdater::keepRooms(a));
    }
    for (const auto& [onFloor, ceiling, bounds] :
         {std::tuple{first, firstCeiling, firstBounds}, std::tuple{floor, secondCeiling, secondBounds}}) {
        const std::optional<fw::Rect> now = RoomUpdaterMemo::lastBounds(onFloor, ceiling);
        ASSERT_TRUE(now.has_value()) << (onFloor == first ? "first floor" : "second floor");
        EXPECT_EQ(now->origin.x, bounds->origin.x);
        EXPECT_EQ(now->maxX(), bounds->maxX());
    }
    EXPECT_FALSE(RoomUpdaterMemo::lastBounds(floor, firstCeiling).has_value());
}

// A part with as many wall ends as the floor has walls (every plan of one part) is taken over when
// nothing in it changed and the floor's wall counts, which bound the walks, are those it was found
// with; a wall added anywhere changes them, and the part is searched again.
TEST_F(RoomUpdateLocal, APartAsLargeAsTheFloorIsTakenOverWhileTheFloorsWallCountsStay)
{
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        // Two rooms side by side.
        for (const auto& [from, to] : std::vector<std::pair<fw::Point, fw::Point>>{
                 {{0, 0}, {300, 0}}, {{300, 0}, {600, 0}}, {{600, 0}, {600, 300}}, {{600, 300}, {300, 300}},
                 {{300, 300}, {0, 300}}, {{0, 300}, {0, 0}}, {{300, 0}, {300, 300}}})
            wall(a, from, to);
    }
    update();
    ASSERT_EQ(ceilings().size(), 2u);
    struct Step {
        const char* what;
        std::function<void(AccessorFloor&)> edit;
        int found, kept;
    } steps[] = {
        {"nothing changed", [](AccessorFloor&) {}, 0, 1},
        {"a wall drawn apart", [&](AccessorFloor& a) { wall(a, {1000, 0}, {1300, 0}); }, 2, 0},
        {"nothing changed again", [](AccessorFloor&) {}, 0, 2},
        {"a corner of the rooms moved",
         [&](AccessorFloor&) { nodes.at({600, 300})->setValueForKeyPath(fw::Value(fw::Point(620, 310)), "properties.origin"); }, 1, 1},
    };
    for (const Step& step : steps) {
        editAndCheck(step.what, step.edit, step.found, step.kept);
        EXPECT_EQ(ceilings().size(), 2u) << step.what;
    }
}

// The room at a point found through the ceilings filed by their bounds is the one a scan of
// every ceiling finds (the last in the list whose corners hold it): over a block of rooms, a room
// standing inside one of them, a room apart, on walls, on corners and outside.
TEST_F(RoomUpdateLocal, TheCeilingAtAPointIsTheOneAScanFinds)
{
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        grid(a, 3, 2);
        box(a, {350, 450}, {550, 650});
        box(a, {2000, 0}, {2250, 300});
    }
    update();
    const std::vector<Ceiling*> list = ceilings();
    ASSERT_EQ(list.size(), 8u);
    std::vector<fw::Ref<Ceiling>> refs(list.begin(), list.end());
    const CeilingPointIndex index(refs);
    auto scan = [&](fw::Point p) {
        Ceiling* found = nullptr;
        for (Ceiling* c : list)
            if (c->containsPoint(p))
                found = c;
        return found;
    };
    int inside = 0, nested = 0;
    for (double x = -100; x <= 2400; x += 12.5)
        for (double y = -100; y <= 900; y += 12.5) {
            const fw::Point p(x, y);
            Ceiling* expected = scan(p);
            EXPECT_EQ(index.ceilingAt(p), expected) << x << ", " << y;
            inside += expected ? 1 : 0;
            nested += x > 400 && x < 500 && y > 500 && y < 600 && expected ? 1 : 0;
        }
    EXPECT_GT(inside, 1000);
    EXPECT_GT(nested, 0);
    EXPECT_EQ(index.ceilingAt(fw::Point(std::nan(""), 10)), nullptr);
}

// After a local update whose surfaces stay (no ceiling or group comes or goes), the maps are
// worked out only for what changed and, with the surfaces and bulbs, are those of a full update:
// a triangle whose apex is moved across its base turns every wall's sides and room ids.
TEST_F(RoomUpdateLocal, TheMapsOfALocalUpdateWhereNodesMovedAreThoseOfAFullUpdate)
{
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        wall(a, {0, 0}, {400, 0});
        wall(a, {400, 0}, {200, 300});
        wall(a, {200, 300}, {0, 0});
        box(a, {3000, 0}, {3300, 300});
    }
    update();
    ASSERT_EQ(ceilings().size(), 2u);
    Wall* base = nodes.at({0, 0})->walls().front().get();
    Node* apex = nodes.at({200, 300});
    auto* ids = dynamic_cast<ItemToCGIDMap_Floor*>(floor->floorRefs().itemToCGIDMap.get());
    ASSERT_TRUE(ids);
    auto baseIds = [&] {
        const CGIDsDescWall* d = ids->cgidsDescForWallUnique(base->unique());
        return d ? std::make_pair(d->left, d->right) : std::make_pair(-2, -2);
    };
    // The maps (each ceiling's group and id, each wall's sides and ids) and the surfaces: the
    // group's corners are read from its ceiling, whose corners follow the walls' sides.
    auto maps = [&] { return roomUpdateState(floor); };
    auto fullMaps = [&] {
        RoomUpdaterMemo::forget(floor);
        AccessorFloor a(floor, AccessorReason::AdHocChange, true);
        a.fullUpdateRequested = true;
        RoomUpdater::updateRooms(a);
        return maps();
    };
    fullMaps();
    struct Step {
        const char* what;
        fw::Point to;
        bool baseTurns;
    } steps[] = {
        {"the apex moved 7 cm", {207, 300}, false},
        {"the apex moved across the base", {207, -300}, true},
        {"the apex moved back", {200, 300}, true},
    };
    for (const Step& step : steps) {
        const std::vector<Ceiling*> before = ceilings();
        const auto idsBefore = baseIds();
        {
            AccessorFloor a(floor, AccessorReason::EditCommand, true);
            apex->setValueForKeyPath(fw::Value(step.to), "properties.origin");
        }
        update();
        // The same surfaces: the maps were worked out locally.
        ASSERT_EQ(ceilings(), before) << step.what;
        const std::string local = maps();
        const auto idsAfter = baseIds();
        EXPECT_NE(idsAfter.first, -2) << step.what;
        if (step.baseTurns)
            EXPECT_EQ(idsAfter, std::make_pair(idsBefore.second, idsBefore.first)) << step.what;
        else
            EXPECT_EQ(idsAfter, idsBefore) << step.what;
        EXPECT_EQ(local, fullMaps()) << step.what;
    }
}

// The groups whose bulbs hang in an area, found through the bulbs' cells, are those a scan of
// every group's bulbs finds: small and large areas over a block of rooms, one reaching past the
// cells, one far away and one without finite bounds.
TEST_F(RoomUpdateLocal, TheGroupsWithBulbsInAnAreaAreThoseAScanFinds)
{
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        grid(a, 12, 9, 700, 500);
    }
    update();
    auto* lights = dynamic_cast<StandardLightMap*>(floor->floorRefs().standardLightMap.get());
    ASSERT_TRUE(lights);
    auto scan = [&](const fw::Rect& r) {
        std::set<QString> out;
        for (CeilingGroup* g : groups())
            if (const std::vector<StandardLightDesc>* bulbs = lights->lightsForCeilingGroupUnique(g->unique()))
                for (const StandardLightDesc& b : *bulbs)
                    if (b.x >= r.origin.x && b.x <= r.maxX() && b.y >= r.origin.y && b.y <= r.maxY())
                        out.insert(g->unique());
        return out;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<StandardLightDesc>* first = lights->lightsForCeilingGroupUnique(groups().front()->unique());
    ASSERT_TRUE(first && !first->empty());
    const fw::Rect areas[] = {
        {first->front().x, first->front().y, 0, 0},  // one bulb exactly
        {300, 200, 1500, 900},     // a few rooms, across cells
        {2000, 1000, 4000, 3000},  // many rooms
        {-5000, -5000, 20000, 20000},
        {20000, 20000, 100, 100},
        {-inf, 0, inf, 600},
    };
    for (const fw::Rect& r : areas) {
        const std::set<QString> expected = scan(r);
        std::set<QString> found;
        lights->addGroupsWithBulbsIn({r}, found);
        EXPECT_EQ(found, expected) << r.origin.x << ", " << r.origin.y << " " << r.size.width << " x " << r.size.height;
    }
    EXPECT_EQ(scan(areas[0]).size(), 1u);
    EXPECT_EQ(scan(areas[3]).size(), groups().size());
}
// Every way of writing what a surface's corners read (a corner's position and heights, its walls'
// order, a wall's width (its face lines), notified or not) drops the geometry of exactly the surfaces that read it at the next
// update, and a write that changes nothing drops none.
TEST_F(RoomUpdateLocal, EveryWriteOfWhatASurfaceReadsDropsTheGeometryOfTheSurfacesReadingIt)
{
    threeRooms();
    update();
    Node* corner = nodes.at({1300, 300});
    Node* lower = nodes.at({2000, 0});
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        lower->setHeight(180);
        lower->setOffsetToFloor(20);
    }
    Wall* side = corner->walls().front().get();
    {
        // Centred, its width moves its face lines only.
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        side->setDelta(0);
    }
    update();
    const QByteArray lowerData = lower->propertiesData();
    const struct Write {
        const char* how;
        std::function<void()> write;
        bool middleDrops;
    } writes[] = {
        {"nothing", [] {}, false},
        {"height by key path", [&] { corner->setValueForKeyPath(fw::Value(300.0f), "properties.height"); }, true},
        {"setHeight", [&] { corner->setHeight(260); }, true},
        {"setOffsetToFloor", [&] { corner->setOffsetToFloor(15); }, true},
        {"offset by key path", [&] { corner->setValueForKeyPath(fw::Value(0.0f), "properties.offsetToFloor"); }, true},
        {"height stored without notice", [&] { corner->properties()->setObject(fw::Value(240.0f), "height"); }, true},
        {"offset stored without notice", [&] { corner->properties()->setObject(fw::Value(5.0f), "offsetToFloor"); }, true},
        {"height removed without notice", [&] { corner->properties()->removeObjectForKey("height"); }, true},
        {"archived properties", [&] { ASSERT_TRUE(corner->setPropertiesFromData(lowerData)); }, true},
        {"origin by key path", [&] { corner->setValueForKeyPath(fw::Value(fw::Point(1300, 300)), "properties.origin"); }, true},
        {"a centred wall's width", [&] { side->setLineWidth(side->lineWidth() + 4); }, true},
        {"a centred wall's width stored without notice, its lines then dropped", [&] {
             side->properties()->setObject(fw::Value(side->lineWidth() + 4), "lineWidth");
             side->_handleWNCChangeWithoutSceneUpdates();
             side->originNode()->_handleWNCChangeWithoutSceneUpdates();
             side->destinationNode()->_handleWNCChangeWithoutSceneUpdates();
         }, true},
        {"the walls at the corner listed the other way round",
         [&] { corner->moveWall(corner->walls().back().get(), 0); }, true},
        {"the same height again", [&] { corner->setHeight(corner->height()); }, false},
    };
    for (const Write& w : writes) {
        const NodeStubRef left = firstCorner({100, 100});
        const NodeStubRef middle = firstCorner({1100, 100});
        const NodeStubRef right = firstCorner({2100, 100});
        {
            AccessorFloor a(floor, AccessorReason::EditCommand, true);
            w.write();
        }
        update();
        EXPECT_EQ(firstCorner({1100, 100}).get() != middle.get(), w.middleDrops) << w.how;
        EXPECT_EQ(firstCorner({100, 100}).get(), left.get()) << w.how;
        EXPECT_EQ(firstCorner({2100, 100}).get(), right.get()) << w.how;
    }
}

// A surface is looked at again when the notes of writes it would need were dropped: a corner
// written and the notes of it then dropped by many later writes.
TEST_F(RoomUpdateLocal, ASurfaceIsLookedAtAgainWhenTheNotesOfWritesItNeedsWereDropped)
{
    threeRooms();
    update();
    update();
    const NodeStubRef left = firstCorner({100, 100});
    const NodeStubRef middle = firstCorner({1100, 100});
    ASSERT_TRUE(middle);
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        nodes.at({1300, 300})->properties()->setObject(fw::Value(240.0f), "height");
    }
    for (int i = 0; i < 200000; ++i)
        fw::Dictionary::noteWriteOf(nullptr);
    update();
    EXPECT_NE(firstCorner({1100, 100}).get(), middle.get());
    EXPECT_EQ(firstCorner({100, 100}).get(), left.get());
}

// The surfaces an update makes stand for the rooms found and are noted as they are then: at the
// next update, with nothing changed in between, they keep their geometry.
TEST_F(RoomUpdateLocal, TheSurfacesAnUpdateMakesKeepTheirGeometryAtTheNextOne)
{
    struct Case {
        const char* what;
        std::function<void(AccessorFloor&)> edit;
    } cases[] = {
        {"a room drawn apart", [&](AccessorFloor& a) { box(a, {3000, 0}, {3300, 300}); }},
        {"a room divided by a wall", [&](AccessorFloor& a) { wall(a, {1000, 0}, {1300, 300}); }},
        {"a room divided by a virtual wall", [&](AccessorFloor& a) { wall(a, {2000, 0}, {2300, 300}, true); }},
        {"a room divided by a virtual wall drawn apart",
         [&](AccessorFloor& a) {
             box(a, {3000, 0}, {3300, 300});
             wall(a, {3000, 0}, {3300, 300}, true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        floor = addFloor(true);
        nodes.clear();
        threeRooms();
        update();
        std::set<CSelectable*> before;
        for (Ceiling* s : ceilings())
            before.insert(s);
        for (CeilingGroup* s : groups())
            before.insert(s);
        {
            AccessorFloor a(floor, AccessorReason::EditCommand, true);
            c.edit(a);
        }
        const RoomUpdateCounts made = update();
        EXPECT_GT(made.ceilingsCreated, 0);
        EXPECT_EQ(ceilingUniques(), foundEverywhere());
        // A surface that stays may count as changed once more when its ceilings gained a side.
        std::vector<CSelectable*> surfaces;
        for (Ceiling* s : ceilings())
            if (!before.count(s))
                surfaces.push_back(s);
        for (CeilingGroup* s : groups())
            if (!before.count(s))
                surfaces.push_back(s);
        std::vector<NodeStubRef> corners;
        for (CSelectable* s : surfaces) {
            ASSERT_FALSE(s->innerPoints().empty());
            corners.push_back(s->innerPoints().front());
        }
        update();
        for (size_t i = 0; i < surfaces.size(); ++i)
            EXPECT_EQ(surfaces[i]->innerPoints().front().get(), corners[i].get()) << surfaces[i]->unique().toStdString();
    }
}

// The minor run of an edit keeps the rooms only while the ceilings and the groups stand for
// exactly the rooms found: a room hung inside a walled one by virtual walls and moved out of it
// keeps its ceiling but needs a group of its own.
TEST_F(RoomUpdateLocal, AnEditThatKeepsEveryCeilingButNeedsAnotherGroupUpdatesTheRooms)
{
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        box(a, {0, 0}, {600, 400});
        wall(a, {100, 100}, {300, 100}, true);
        wall(a, {300, 100}, {200, 300}, true);
        wall(a, {200, 300}, {100, 100}, true);
        wall(a, {0, 0}, {100, 100}, true);
    }
    update();
    ASSERT_EQ(ceilings().size(), 2u);
    ASSERT_EQ(groups().size(), 1u);
    const std::set<QString> before = ceilingUniques();
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        for (const auto& [from, to] : std::vector<std::pair<fw::Point, fw::Point>>{
                 {{100, 100}, {-300, -300}}, {{300, 100}, {-100, -300}}, {{200, 300}, {-200, -100}}})
            nodes.at({from.x, from.y})->setValueForKeyPath(fw::Value(to), "properties.origin");
        EXPECT_TRUE(RoomUpdater::keepRooms(a));
    }
    EXPECT_EQ(ceilingUniques(), before);
    EXPECT_EQ(groups().size(), 2u);
}

// An update looks only at the surfaces filed under something written since the last one, and at
// those standing for a room whose unique the finding set or took out; every other one keeps its
// room and state. Where a surface's room changes with no node or wall of it written (its nodes
// or unique changed in place, a wall that bounds it no longer counted), what the update leaves
// is what looking at every surface leaves.
TEST_F(RoomUpdateLocal, ASurfaceNoWriteNamesIsLookedAtWhenItsRoomChanged)
{
    struct Case {
        const char* what;
        std::function<void(AccessorFloor&)> edit;
    } cases[] = {
        {"a corner taken out of the middle ceiling's room in place",
         [&](AccessorFloor&) {
             Room* room = at(ceilings(), {1100, 100})->room();
             room->deleteNode(room->nodes().front().get());
         }},
        {"a corner added to the middle group's room in place",
         [&](AccessorFloor&) {
             Room* room = at(groups(), {1100, 100})->room();
             room->addNode(nodes.at({0, 0}), room->nodes()[0].get(), room->nodes()[1].get());
         }},
        {"a corner renamed", [&](AccessorFloor& a) { nodes.at({1300, 300})->generateNewUnique(a.services.get()); }},
        {"a corner renamed with its rooms not told", [&](AccessorFloor&) { nodes.at({1300, 300})->setUnique("renamed", nullptr); }},
        {"a wall of the middle room taken away",
         [&](AccessorFloor& a) { FloorItemFactory::deleteWall(nodes.at({1300, 300})->walls().front().get(), a); }},
        {"the middle room divided by a wall", [&](AccessorFloor& a) { wall(a, {1000, 0}, {1300, 300}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        threeRoomsOnANewFloor();
        auto surfaces = [&] {
            std::vector<CSelectable*> out;
            for (Ceiling* c : ceilings())
                out.push_back(c);
            for (CeilingGroup* g : groups())
                out.push_back(g);
            return out;
        };
        const std::string before = roomUpdateState(floor);
        const std::vector<CSelectable*> surfacesBefore = surfaces();
        {
            AccessorFloor a(floor, AccessorReason::EditCommand, true);
            c.edit(a);
        }
        update();
        const std::string local = roomUpdateState(floor);
        // A surface whose room changed in place is made again for the room found.
        EXPECT_TRUE(local != before || surfaces() != surfacesBefore);
        EXPECT_EQ(local, fullUpdateState());
        EXPECT_EQ(ceilingUniques(), foundEverywhere());
    }
}
