// A stair's room ids, one per floor it reaches: the descriptor and the building's map, the stair
// registering itself as it gets a unique, is read or leaves, and the item-to-room update giving
// each floor the room the stair stands in there.
#include "StoreyFixture.h"
#include "Classes/Building/FloorRefs.h"

#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Building/ItemToCGIDMap_Building.h"
#include "Classes/Building/ModelUpdaters.h"
#include "Classes/Transactions/SFMarker.h"

#include <functional>

namespace {
ItemToCGIDMap_Building* stairMap(Building* b) { return dynamic_cast<ItemToCGIDMap_Building*>(b->buildingRefs().itemToCGIDMap.get()); }

QStringList pairsOf(const CGIDsDescFurnitureNF& d)
{
    QStringList out;
    for (const auto& p : d.floorUniqueCGIDPairs())
        out << p->debugString();
    return out;
}
}  // namespace

TEST(StairRoomIds, AFloorsRoomIdIsStoredOnlyWhenItChangesAndTheLastSetFloorComesLast)
{
    auto d = fw::make<CGIDsDescFurnitureNF>();
    // A floor without pair reads 0, so setting 0 there changes and stores nothing.
    EXPECT_EQ(d->roomIdForFloorUnique("g"), 0);
    EXPECT_FALSE(d->setRoomId(0, "g"));
    EXPECT_TRUE(d->floorUniqueCGIDPairs().empty());

    const struct {
        int id;
        const char* floor;
        bool changed;
        QStringList pairs;
    } steps[] = {
        {3, "g", true, {"g->3"}},
        {3, "g", false, {"g->3"}},
        {7, "u", true, {"g->3", "u->7"}},
        {4, "g", true, {"u->7", "g->4"}},  // a new id moves the floor to the end
        {0, "u", true, {"g->4", "u->0"}},  // 0 over a pair is a change and is kept
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(fw::format("%i on %s", s.id, s.floor).toStdString());
        EXPECT_EQ(d->setRoomId(s.id, s.floor), s.changed);
        EXPECT_EQ(d->roomIdForFloorUnique(s.floor), s.id);
        EXPECT_EQ(pairsOf(*d), s.pairs);
    }
    EXPECT_EQ(d->debugString(), "g->4; u->0; ");
    EXPECT_TRUE(d->containsCGID(4));
    EXPECT_FALSE(d->containsCGID(3));
    d->removeFloorUnique("g");
    EXPECT_EQ(pairsOf(*d), QStringList{"u->0"});
    EXPECT_EQ(d->roomIdForFloorUnique("g"), 0);
    EXPECT_FALSE(d->containsCGID(4));
}

using StairRoomIdTest = StackTest;

TEST_F(StairRoomIdTest, AStairHasItsDescriptorFromItsFirstUniqueUntilItLeavesTheDocument)
{
    ItemToCGIDMap_Building* map = stairMap(building.get());
    ASSERT_TRUE(map);
    auto stair = stairOn(floor, 1);
    stair->setUnique("Stair#1", nullptr);
    ASSERT_TRUE(map->cgidsDescForStairNFUnique("Stair#1"));
    map->cgidsDescForStairNFUnique("Stair#1")->setRoomId(5, floor->unique());

    // Reading the document again keeps the descriptor it has.
    stair->documentDidLoadFromDisk(nullptr);
    EXPECT_EQ(map->cgidsDescForStairNFUnique("Stair#1")->roomIdForFloorUnique(floor->unique()), 5);

    // A new unique starts afresh; the old one is gone.
    stair->setUnique("Stair#2", nullptr);
    ASSERT_TRUE(map->cgidsDescForStairNFUnique("Stair#2"));
    EXPECT_TRUE(map->cgidsDescForStairNFUnique("Stair#2")->floorUniqueCGIDPairs().empty());
    {
        fw::LogCapture log;
        EXPECT_FALSE(map->cgidsDescForStairNFUnique("Stair#1"));
        EXPECT_EQ(log.lines(), QStringList{"-[ItemToCGIDMap_Building cgidsDescForStairNFUnique:] - result == NULL ( Stair#1 )"});
    }

    stair->removeFromDocument(nullptr);
    {
        fw::LogCapture log;
        EXPECT_FALSE(map->cgidsDescForStairNFUnique("Stair#2"));
        // Removing it twice is logged and changes nothing.
        stair->removeFromDocument(nullptr);
        EXPECT_TRUE(log.contains("-[ItemToCGIDMap_Building _removeStairUnique:] - [_descForStairNFUniqueMap objectForKey:pUnique] == NULL"));
    }
    // A stair read from a file registers itself.
    stair->documentDidLoadFromDisk(nullptr);
    EXPECT_TRUE(map->cgidsDescForStairNFUnique("Stair#2"));
}

TEST_F(StairRoomIdTest, WrongItemsAndMissingUniquesAreLoggedWithTheirTexts)
{
    ItemToCGIDMap_Building* map = stairMap(building.get());
    ASSERT_TRUE(map);
    auto plain = fw::make<Furniture>();
    plain->initWithGraphicsLayer(nullptr);
    plain->_xmlSelectablePreInit(floor, building.get(), nullptr);
    plain->setUnique("12", nullptr);
    auto homeless = fw::make<Stair>();
    homeless->initWithGraphicsLayer(nullptr);
    homeless->setUnique("Stair#8", nullptr);  // no building: nothing to tell

    const struct {
        const char* what;
        std::function<void()> call;
        QStringList lines;
    } cases[] = {
        {"no item", [&] { map->addStair(nullptr); }, {"-[ItemToCGIDMap_Building addStair:] - pItem == NULL"}},
        {"no item to remove", [&] { map->removeStair(nullptr); }, {"-[ItemToCGIDMap_Building removeStair:] - pItem == NULL"}},
        // Added all the same, after both checks said so.
        {"furniture",
         [&] { map->addStair(plain.get()); },
         {"-[ItemToCGIDMap_Building addStair:] - dont't add furniture : 12",
          "-[ItemToCGIDMap_Building _addStairUnique:] - dont't add furniture : 12"}},
        {"no new unique",
         [&] { map->stairWillChangeUniqueFrom("Stair#3", QString()); },
         {"-[ItemToCGIDMap_Building stairWillChangeUniqueFrom:to:] - pNewUnique == NULL"}},
        {"a furniture's unique",
         [&] { map->stairWillChangeUniqueFrom(QString(), "13"); },
         {"-[ItemToCGIDMap_Building stairWillChangeUniqueFrom:to:] - dont't handle furniture : 13"}},
        {"a stair without building", [&] { homeless->addToCGIDMap(); }, {"-[Stair addToCGIDMap] - _selectableRefs->building == NULL"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fw::LogCapture log;
        c.call();
        EXPECT_EQ(log.lines(), c.lines);
    }
    fw::LogCapture log;
    EXPECT_TRUE(map->cgidsDescForStairNFUnique("12"));
    EXPECT_TRUE(map->cgidsDescForStairNFUnique("13"));
    EXPECT_FALSE(map->cgidsDescForStairNFUnique("Stair#8"));
}

TEST_F(StairRoomIdTest, AStairGetsTheRoomItStandsInOnEachFloorAndFollowsWhenItMoves)
{
    // Two rooms on the ground floor (0-400, 400-800); the upper storey's rooms start at x = 200.
    Floor* ground = storey(floor, 0, {250, 250});
    Floor* upper = storey(addFloor(true), 200, {250, 250});
    auto stair = stairOn(ground, 1, fw::Rect(50, 50, 100, 200));
    stair->setUnique("Stair#1", nullptr);
    {
        AccessorFloor a(ground, AccessorReason::EditCommand, true);
        a.AddFurniture(stair.get());
    }
    auto cgidAt = [&](Floor* f, fw::Point p) {
        for (const fw::Value& v : *f->floorRefs().ceilingGroups)
            if (auto* g = v.as<CeilingGroup>(); g && g->containsPoint(p))
                return g->cgid();
        ADD_FAILURE() << "no room at " << p.x << ", " << p.y;
        return -1;
    };
    auto roomId = [&](Floor* f) { return stairMap(building.get())->cgidsDescForStairNFUnique(stair->unique())->roomIdForFloorUnique(f->unique()); };
    auto update = [&](bool expectQueued) {
        AccessorFloor a(ground, AccessorReason::EditCommand, true);
        ItemToCGIDUpdater::fullChange(a, nullptr);
        EXPECT_EQ(a.GetSFMarker()->isQueued(SFMarker::cmdsChangeCGIDs, stair.get()), expectQueued);
    };
    ASSERT_EQ(stair->relevantFloors(), (std::vector<Floor*>{ground, upper}));

    update(true);
    EXPECT_EQ(roomId(ground), cgidAt(ground, {100, 150}));
    EXPECT_GT(roomId(ground), 0);
    EXPECT_EQ(roomId(upper), 0);  // below the upper storey's rooms, in none of them
    update(false);                // nothing changed

    // Into the other ground room, which lies under the upper storey's first room.
    stair->properties()->setObject(fw::Point(450, 50), "origin");
    update(true);
    EXPECT_EQ(roomId(ground), cgidAt(ground, {500, 150}));
    EXPECT_EQ(roomId(upper), cgidAt(upper, {500, 150}));
    EXPECT_NE(roomId(ground), roomId(upper));

    // A long stair just east of the ground floor's rooms stands in none of them there; turned a
    // quarter about its centre (830, 150) it reaches back into the second one (x 690 to 970).
    stair->properties()->setObject(fw::Point(810, 10), "origin");
    stair->properties()->setObject(fw::Size(40, 280), "size");
    update(true);
    EXPECT_EQ(roomId(ground), 0);
    EXPECT_EQ(roomId(upper), cgidAt(upper, {830, 150}));
    stair->properties()->setObject(fw::Value(90.0f), "rotation");
    update(true);
    EXPECT_EQ(roomId(ground), cgidAt(ground, {700, 150}));
    EXPECT_EQ(roomId(upper), cgidAt(upper, {830, 150}));

    // Deleted, the stair's descriptor goes with it.
    {
        AccessorFloor a(ground, AccessorReason::EditCommand, true);
        FloorItemFactory::deleteFurniture(stair.get(), a);
    }
    fw::LogCapture log;
    EXPECT_FALSE(stairMap(building.get())->cgidsDescForStairNFUnique("Stair#1"));
}
