// The updaters that follow the room work: stairs learn the room they stand in on every floor
// they reach, and the ground floor's rooms shape the terrain.
#include "StoreyFixture.h"
#include "Classes/Building/FloorRefs.h"

#include "Classes/Building/ModelUpdaters.h"
#include "Classes/Building/RoomMaps.h"
#include "Classes/Transactions/QueueContext.h"
#include "Classes/Transactions/SFMarker.h"
#include "Classes/Transactions/UpdateGraphSeams.h"

using ModelUpdaterTest = StackTest;

// A full change on the ground floor's accessor writes one rectangle per room to the building. The
// later run on the upper floor must leave that list alone.
TEST_F(ModelUpdaterTest, TheGroundFloorHandsItsRoomRectanglesToTheTerrain)
{
    onlyStorey();
    storey(floor, 0, {250, 250});
    Floor* ground = floor;
    {
        AccessorFloor a(ground, AccessorReason::EditCommand, true);
        TerrainBoundsUpdater::fullChange(a, nullptr);
    }
    ASSERT_EQ(building->boundsForTerrain()->count(), 2);
    fw::Rect all;
    // The first rectangle is taken as it is, so the empty start value has no part in the union.
    for (const fw::Value& v : *building->boundsForTerrain())
        all = fw::isEmptyRect(all) ? v.toRect() : fw::unionRect(all, v.toRect());
    // Just the x extent is checked: the two rectangles together run from about 0 to about 800,
    // each end within 20.
    EXPECT_NEAR(all.origin.x, 0, 20);
    EXPECT_NEAR(all.maxX(), 800, 20);
    // Another storey's rooms do not shape the terrain.
    Floor* upper = storey(addFloor(true), 0, {250});
    {
        AccessorFloor a(upper, AccessorReason::EditCommand, true);
        TerrainBoundsUpdater::fullChange(a, nullptr);
    }
    // The upper storey has one room, so replacing the list would give 1 and appending to it would
    // give 3. A count of 2 rules out both.
    EXPECT_EQ(building->boundsForTerrain()->count(), 2);
}

// Three runs of the same updater: first assignment, nothing changed, stair moved. Each opens its
// accessor on the ground floor alone, yet the upper floor's entry in the map must follow too.
TEST_F(ModelUpdaterTest, AStairKnowsItsRoomOnEveryFloorItReaches)
{
    Floor* ground = storey(floor, 0, {250, 250});
    Floor* upper = storey(addFloor(true), 0, {250, 250});
    // The middle of this rectangle is (50 + 100/2, 50 + 200/2) = (100, 150), the point the room
    // lookups below use.
    auto stair = stairOn(ground, 1, fw::Rect(50, 50, 100, 200));
    {
        AccessorFloor a(ground, AccessorReason::EditCommand, true);
        a.AddFurniture(stair.get());
    }
    // Finds the expected room by geometry alone, without the map under test. Null when no ceiling
    // group of the floor contains the point.
    auto groupAt = [&](Floor* f, fw::Point p) -> CeilingGroup* {
        for (const fw::Value& v : *f->floorRefs().ceilingGroups)
            if (auto* g = v.as<CeilingGroup>(); g && g->containsPoint(p))
                return g;
        return nullptr;
    };
    // Looks the map up again on every call. If the building holds no map of this type the result
    // is a null string, which fails the comparison with a room's unique.
    auto mapped = [&](Floor* f) {
        auto* map = dynamic_cast<StairToCGMap_Building*>(building->buildingRefs().stairToCGMap.get());
        return map ? map->ceilingGroupUniqueForStairUnique(stair->unique(), f->unique()) : QString();
    };
    {
        AccessorFloor a(ground, AccessorReason::EditCommand, true);
        StairToCGUpdater::fullChange(a, nullptr);
        // The first assignment reloads the stair's model.
        EXPECT_TRUE(a.GetSFMarker()->isQueued(SFMarker::cmdsReloadXMLModels, stair.get()));
    }
    // Both lookups must succeed before the lines below dereference them.
    ASSERT_TRUE(groupAt(ground, {100, 150}) && groupAt(upper, {100, 150}));
    EXPECT_EQ(mapped(ground), groupAt(ground, {100, 150})->unique());
    EXPECT_EQ(mapped(upper), groupAt(upper, {100, 150})->unique());
    {
        AccessorFloor a(ground, AccessorReason::EditCommand, true);
        StairToCGUpdater::fullChange(a, nullptr);
        EXPECT_FALSE(a.GetSFMarker()->isQueued(SFMarker::cmdsReloadXMLModels, stair.get()));  // nothing changed
    }
    // Moved into the other room, the stair changes rooms on both floors and is reloaded once.
    stair->properties()->setObject(fw::Point(550, 50), "origin");
    {
        AccessorFloor a(ground, AccessorReason::EditCommand, true);
        StairToCGUpdater::fullChange(a, nullptr);
        EXPECT_TRUE(a.GetSFMarker()->isQueued(SFMarker::cmdsReloadXMLModels, stair.get()));
    }
    // With its origin at (550, 50) the stair's middle is (600, 150), in the second room of both
    // floors.
    EXPECT_EQ(mapped(ground), groupAt(ground, {600, 150})->unique());
    EXPECT_EQ(mapped(upper), groupAt(upper, {600, 150})->unique());
    {
        AccessorFloor a(ground, AccessorReason::EditCommand, true);
        a.RemoveFurniture(stair.get());
    }
}

// The last argument of updateBaseHeights chooses between a minor run (false) and a full one
// (true). Both get the same queue, so the flag alone makes the difference.
TEST_F(ModelUpdaterTest, AFullRunRebasesEveryItemOfTheFloorAMinorOneOnlyTheDraggedOnes)
{
    Floor* ground = storey(floor, 0, {250});
    auto dragged = stairOn(ground, 0, fw::Rect(50, 50, 100, 100));
    auto still = stairOn(ground, 0, fw::Rect(200, 50, 100, 100));
    {
        AccessorFloor a(ground, AccessorReason::EditCommand, true);
        a.AddFurniture(dragged.get());
        a.AddFurniture(still.get());
    }
    IModelUpdaters& updaters = buildingModelUpdaters();
    QueueContext q;
    // Only the dragged stair is listed as moved; the other stands on the same floor and is left
    // out on purpose.
    q.movedObjects = fw::make<fw::Array>();
    q.movedObjects->addObject(fw::Value(static_cast<fw::Object*>(dragged.get())));
    {
        AccessorFloor a(ground, AccessorReason::EditCommand, true);
        updaters.updateBaseHeights(a, &q, false);
        // The marker belongs to the accessor, so it is asked while that is still open.
        EXPECT_TRUE(a.GetSFMarker()->isQueued(SFMarker::cmdsChangeBaseHeight, dragged.get()));
        EXPECT_FALSE(a.GetSFMarker()->isQueued(SFMarker::cmdsChangeBaseHeight, still.get()));
    }
    {
        AccessorFloor a(ground, AccessorReason::EditCommand, true);
        updaters.updateBaseHeights(a, &q, true);
        EXPECT_TRUE(a.GetSFMarker()->isQueued(SFMarker::cmdsChangeBaseHeight, dragged.get()));
        // Queued although it is not among the moved objects: a full run takes every item of the
        // floor.
        EXPECT_TRUE(a.GetSFMarker()->isQueued(SFMarker::cmdsChangeBaseHeight, still.get()));
    }
    for (auto* s : {dragged.get(), still.get()}) {
        AccessorFloor a(ground, AccessorReason::EditCommand, true);
        a.RemoveFurniture(s);
    }
}
