// The accessor: registry of live accessors, update control, staged selection, floor staging.
#include "BuildingFixture.h"
#include "Classes/Building/FloorRefs.h"
#include "Classes/Building/FloorInternals.h"

#include "Classes/Model/DoorWindow.h"

#include "Classes/Transactions/IACBehaviour.h"
#include "Classes/Transactions/SFMarker.h"

using AccessorTest = BuildingFixture;

TEST_F(AccessorTest, NestedAccessorOfOneKindHandsCurrencyBackToTheOuter)
{
    fw::LogCapture log;
    AccessorDoc outer(&document, AccessorReason::EditCommand, true);
    EXPECT_EQ(GetCurrentAccessor(), &outer);
    {
        AccessorDoc inner(&document, AccessorReason::AdHocChange, true);
        EXPECT_TRUE(log.contains("IncrementDocInstanceCount - invalid instance count : 1"));
        EXPECT_EQ(GetCurrentAccessor(), &inner);
        EXPECT_EQ(LiveAccessorCount(AccessorDoc::KindDoc), 2);
    }
    // The outer accessor is still live, so it is current again.
    EXPECT_EQ(GetCurrentAccessor(), &outer);
    EXPECT_EQ(LiveAccessorCount(AccessorDoc::KindDoc), 1);
}

TEST_F(AccessorTest, CurrentAccessorPrefersFloorThenBackgroundThenDocument)
{
    AccessorDoc doc(&document, AccessorReason::EditCommand, true);
    AccessorDoc bg(&document, AccessorReason::EditCommand, true, AccessorDoc::KindBG);
    EXPECT_EQ(GetCurrentAccessor(), &bg);
    {
        AccessorFloor floor(building->selectedFloor(), AccessorReason::EditCommand, true);
        EXPECT_EQ(GetCurrentAccessor(), &floor);
        EXPECT_EQ(GetCurrentAccessorFloor(), &floor);
        EXPECT_EQ(AsAccessorFloor(&floor), &floor);
    }
    EXPECT_EQ(GetCurrentAccessor(), &bg);
    fw::LogCapture log;
    EXPECT_EQ(AsAccessorFloor(&doc), nullptr);
    EXPECT_TRUE(log.contains("AsAccessorFloor - no accessor floor"));
    EXPECT_FALSE(AssertIsAccessorBG(&doc));
    EXPECT_TRUE(log.contains("AssertIsAccessorBG - no accessor bg"));
}

TEST_F(AccessorTest, ReasonsThatForceAFullRun)
{
    for (int reason = 0; reason <= 38; ++reason) {
        AccessorDoc a(&document, reason, true);
        const bool forced = reason == 2 || reason == 8 || reason == 28 || reason == 31 || reason == 34;
        EXPECT_EQ(a.IsFullUpdate(), forced) << reason;
        a.fullUpdateRequested = true;
        EXPECT_TRUE(a.IsFullUpdate()) << reason;
    }
}

TEST_F(AccessorTest, MissingDocumentLeavesTheAccessorEmpty)
{
    fw::LogCapture log;
    AccessorDoc a(nullptr, AccessorReason::AdHocRead, false);
    EXPECT_TRUE(log.contains("AccessorDoc - fpDocument == NULL"));
    EXPECT_EQ(a.building, nullptr);
    EXPECT_EQ(a.updateMap, nullptr);
    a.SetSelection(static_cast<fw::Object*>(nullptr));
    EXPECT_TRUE(log.contains("SetSelection - fpGBO == NULL"));
}

TEST_F(AccessorTest, SelectionMarksOnlyRealChanges)
{
    auto a1 = TestItem::make("a");
    auto a2 = TestItem::make("b");
    AccessorDoc a(&document, AccessorReason::MouseDown, true);
    Trigger& selection = a.updateMap->trigger(UpdateMap::SELECTION);

    a.SetSelection(a1.get());
    EXPECT_TRUE(selection.IsInvalidated());
    EXPECT_EQ(a1->invalidations, 1);
    selection.state = Update::Clean;
    a.SetSelection(a1.get());  // already the only staged item
    EXPECT_FALSE(selection.IsInvalidated());

    a.AddToSelection(a1.get());  // marks although nothing is added
    EXPECT_TRUE(selection.IsInvalidated());
    EXPECT_EQ(a.newSelection->count(), 1);

    a.AddToSelection(fw::Array::create({a1, a2}).get());
    EXPECT_EQ(a.newSelection->count(), 2);
    EXPECT_EQ(a.GetSelectionRepresentative(), nullptr);  // no multi-selection representative yet

    selection.state = Update::Clean;
    a.RemoveFromSelection(TestItem::make("c").get());  // not staged: nothing
    EXPECT_FALSE(selection.IsInvalidated());
    a.RemoveFromSelection(a2.get());
    EXPECT_TRUE(selection.IsInvalidated());
    EXPECT_EQ(a.GetSelectionRepresentative(), a1.get());

    a.ClearSelection();
    EXPECT_TRUE(a.newSelection->isEmpty());
}

TEST_F(AccessorTest, RestrictSelectionKeepsItemsOfTheFloor)
{
    Floor* ground = building->selectedFloor();
    auto mine = TestItem::make("mine", ground);
    auto other = TestItem::make("other");
    ground->floorRefs().items->addObject(mine);
    AccessorDoc a(&document, AccessorReason::EditCommand, true);
    a.SetSelection(fw::Array::create({mine, other}).get());
    a.RestrictSelectionToFloor(ground);
    ASSERT_EQ(a.newSelection->count(), 1);
    EXPECT_EQ(a.newSelection->objectAtIndex(0).toObject(), mine.get());
}

TEST_F(AccessorTest, FloorAccessorStagesUntilItsCommit)
{
    Floor* floor = building->selectedFloor();
    fw::Array* storedWalls = floor->floorInternals().walls.get();
    {
        AccessorFloor a(floor, AccessorReason::MouseUp, true);
        // A wall between two nodes that are not staged: free, as no ceiling borders it.
        auto from = fw::make<Node>(), to = fw::make<Node>();
        from->initWithAccessor(a.services.get(), nullptr, fw::Point(0, 0), 250, "1");
        to->initWithAccessor(a.services.get(), nullptr, fw::Point(300, 0), 250, "2");
        auto wall = fw::make<Wall>();
        ASSERT_TRUE(wall->initWithAccessor(a.services.get(), nullptr, from.get(), to.get()));
        a.AddWall(wall.get());
        EXPECT_TRUE(a.updateMap->trigger(UpdateMap::WNC_COUNT).IsInvalidated());
        EXPECT_EQ(a.behaviour->WallsInFloor()->count(), 1);
        EXPECT_EQ(a.behaviour->WallsInFloor(floor)->count(), 1);
        EXPECT_EQ(a.behaviour->FreeWallsInFloor()->count(), 1);
        EXPECT_EQ(a.behaviour->WallsInBuilding()->count(), 1);
        EXPECT_EQ(a.behaviour->WNCSelectablesInFloor()->count(), 1);
        EXPECT_EQ(storedWalls->count(), 0);
    }
    // Written back in place: the floor's array keeps its identity.
    EXPECT_EQ(floor->floorInternals().walls.get(), storedWalls);
    ASSERT_EQ(storedWalls->count(), 1);
    EXPECT_EQ(floor->floorRefs().items->count(), 1);
}

TEST_F(AccessorTest, FloorAccessorWithoutUpdatesKeepsItsEdits)
{
    Floor* floor = building->selectedFloor();
    fw::Ref<Node> node;
    {
        AccessorFloor a(floor, AccessorReason::AdHocRead, false);
        node = fw::make<Node>();
        node->initWithAccessor(a.services.get(), nullptr, fw::Point(0, 0), 250, "1");
        a.AddNode(node.get());
    }
    EXPECT_TRUE(node->isValid());
    EXPECT_EQ(floor->floorInternals().nodes->count(), 1);
    {
        AccessorFloor a(floor, AccessorReason::AdHocRead, false);
        a.RemoveNode(node.get());
    }
    EXPECT_EQ(floor->floorInternals().nodes->count(), 0);
    EXPECT_EQ(floor->floorRefs().items->count(), 0);
    EXPECT_FALSE(node->isValid());
    // An accessor that staged nothing writes nothing back.
    auto stray = TestItem::make("x");
    floor->floorInternals().gaps->addObject(stray);
    {
        AccessorFloor a(floor, AccessorReason::AdHocRead, false);
        floor->floorInternals().gaps->removeAllObjects();
    }
    EXPECT_EQ(floor->floorInternals().gaps->count(), 0);
}

TEST_F(AccessorTest, AddingTwiceStagesOnce)
{
    Floor* floor = building->selectedFloor();
    auto furniture = TestItem::make("f", floor);
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        a.AddFurniture(furniture.get());
        a.AddFurniture(furniture.get());
        EXPECT_EQ(a.newFurnitures->count(), 1);
        EXPECT_EQ(a.newItems->count(), 1);
    }
    EXPECT_EQ(floor->floorRefs().items->count(), 1);
}

TEST_F(AccessorTest, DaylightGapForcesAFullRun)
{
    struct Case {
        const char* what;
        bool isWindow, templateDeclaresDaylight;
        bool full;
    };
    const Case cases[] = {
        {"a window whose template lets daylight in", true, true, true},
        {"a window whose template declares no daylight", true, false, false},
        {"a door of a closed style that does not open", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Floor* floor = building->selectedFloor();
        fw::Ref<Gap> gap = c.isWindow ? fw::Ref<Gap>(fw::make<Window>()) : fw::Ref<Gap>(fw::make<Door>());
        gap->initWithGraphicsLayer(building.get());
        gap->_xmlSelectablePreInit(floor, building.get(), nullptr);
        gap->xmlSelectableRefs()->templateEmitsDaylight = c.templateDeclaresDaylight;
        gap->properties()->setObject(3.0f, "door_style");
        gap->properties()->setObject(0.0f, "flap_maxangle");
        AccessorFloor a(floor, AccessorReason::MouseDragged, true);
        EXPECT_FALSE(a.IsFullUpdate());
        a.AddGap(gap.get());
        EXPECT_EQ(a.IsFullUpdate(), c.full);
        EXPECT_EQ(a.updateMap->trigger(UpdateMap::LIGHT_COUNT).IsInvalidated(), c.full);
        EXPECT_TRUE(a.updateMap->trigger(UpdateMap::XML_COUNT).IsInvalidated());
        a.RemoveGap(gap.get());
    }
}

TEST_F(AccessorTest, StairIsPutOnTheFloorsItReachesAtOnce)
{
    Floor* ground = building->selectedFloor();
    Floor* first = addFloor();
    Floor* second = addFloor();
    ASSERT_EQ(building->indexOfFloor(ground), 0u);
    (void)first;
    auto stair = stairOn(ground, 2);
    {
        AccessorFloor a(ground, AccessorReason::EditCommand, true);
        a.AddFurniture(stair.get());
        EXPECT_EQ(first->floorInternals().furnitures->count(), 1);
        EXPECT_EQ(second->floorRefs().items->count(), 1);
        EXPECT_EQ(ground->floorInternals().furnitures->count(), 0);
        // Listed once over the building; based on its own floor only.
        EXPECT_EQ(a.behaviour->StairsInBuilding()->count(), 1);
        EXPECT_EQ(a.behaviour->StairsBasedOnFloor()->count(), 1);
        EXPECT_EQ(a.behaviour->StairsBasedOnFloor(first)->count(), 0);
    }
    EXPECT_EQ(ground->floorInternals().furnitures->count(), 1);
    {
        AccessorFloor a(ground, AccessorReason::EditCommand, true);
        a.RemoveFurniture(stair.get());
        EXPECT_EQ(first->floorInternals().furnitures->count(), 0);
        EXPECT_EQ(second->floorRefs().items->count(), 0);
    }
    EXPECT_EQ(ground->floorInternals().furnitures->count(), 0);
}

TEST_F(AccessorTest, SyncStairsWithFloorsFollowsRelevantFloors)
{
    Floor* ground = building->selectedFloor();
    Floor* first = addFloor();
    Floor* second = addFloor();
    ASSERT_EQ(building->indexOfFloor(ground), 0u);
    auto stair = stairOn(ground, 1);  // flights on ground and first, the opening up to second
    ground->floorInternals().furnitures->addObject(stair);
    ground->floorRefs().items->addObject(stair);
    AccessorDoc a(&document, AccessorReason::AdHocChange, true);
    a.SyncStairsWithFloors();
    EXPECT_EQ(first->floorInternals().furnitures->count(), 1);
    EXPECT_EQ(second->floorInternals().furnitures->count(), 1);
    stair->properties()->setObject(fw::Value(0.0f), "floorSpan");
    a.SyncStairsWithFloors();
    EXPECT_EQ(first->floorInternals().furnitures->count(), 1);
    EXPECT_EQ(second->floorInternals().furnitures->count(), 0);
    EXPECT_EQ(ground->floorInternals().furnitures->count(), 1);
    EXPECT_TRUE(a.updateMap->node(UpdateMap::applyItems).IsInvalidated());
}

TEST_F(AccessorTest, FloorAccessorHandsItsSelectionToTheLiveDocumentAccessor)
{
    // A node on the floor, and one that has left it (no longer connected to the floor's layer).
    Floor* floor = building->selectedFloor();
    PlanGraph g(floor, 2);
    Node* connectedItem = g.nodes[0].get();
    Node* disconnectedItem = g.nodes[1].get();
    disconnectedItem->disconnectFromGraphicsLayer();
    ASSERT_TRUE(connectedItem->isValid());
    AccessorDoc doc(&document, AccessorReason::MouseDown, true);
    {
        AccessorFloor a(floor, AccessorReason::MouseDown, true);
        a.SetSelection(fw::Array::create({connectedItem, disconnectedItem}).get());
    }
    ASSERT_EQ(doc.newSelection->count(), 1);
    EXPECT_EQ(doc.newSelection->objectAtIndex(0).toObject(), connectedItem);
}

TEST_F(AccessorTest, OnlyTheOutermostHolderReleasesTheMarkerLast)
{
    EXPECT_EQ(SFMarkerRetainCount(), 0);
    {
        AccessorDoc outer(&document, AccessorReason::EditCommand, true);
        outer.GetSFMarker();
        {
            AccessorDoc inner(&document, AccessorReason::AdHocChange, true);
            inner.GetSFMarker();
            EXPECT_EQ(SFMarkerRetainCount(), 2);
        }
        EXPECT_EQ(SFMarkerRetainCount(), 1);
    }
    EXPECT_EQ(SFMarkerRetainCount(), 0);
    // An accessor without updates that asks for the marker still gives it back.
    {
        fw::LogCapture log;
        AccessorDoc a(&document, AccessorReason::AdHocRead, false);
        a.GetSFMarker();
        EXPECT_TRUE(log.contains("GetSFMarker - sf marker requires update map!"));
    }
    EXPECT_EQ(SFMarkerRetainCount(), 0);
}

TEST(UpdateMapTest, MarksPropagateAlongTheEdges)
{
    struct Case {
        UpdateMap::TriggerId trigger;
        std::vector<UpdateMap::NodeId> runs;
    };
    const Case cases[] = {
        {UpdateMap::WNC_2D_GEOMETRY,
         {UpdateMap::room, UpdateMap::cToCG, UpdateMap::wallToCeiling, UpdateMap::gapToDaylight, UpdateMap::stairToCG,
          UpdateMap::itemToCGID, UpdateMap::standardLight, UpdateMap::wallMsgs, UpdateMap::applySelection,
          UpdateMap::baseHeight, UpdateMap::windowLight, UpdateMap::sortLevel, UpdateMap::stackBuilding,
          UpdateMap::terrainBounds, UpdateMap::optimalFloorViewSize, UpdateMap::applyItems}},
        {UpdateMap::SELECTION,
         {UpdateMap::applySelection, UpdateMap::sortLevel, UpdateMap::fieldsView, UpdateMap::applyItems}},
        {UpdateMap::CURSOR, {UpdateMap::cursor}},
    };
    fw::LogCapture quiet;
    for (const Case& c : cases) {
        AccessorDoc a(nullptr, AccessorReason::AdHocRead, false);
        UpdateMap map;
        map.trigger(c.trigger).Invalidate();
        map.Run(a);
        for (int n = 0; n < UpdateMap::NodeCount; ++n) {
            const bool expected = std::find(c.runs.begin(), c.runs.end(), UpdateMap::NodeId(n)) != c.runs.end();
            EXPECT_EQ(map.node(UpdateMap::NodeId(n)).state == Update::Executed, expected)
                << UpdateMap::triggerName(c.trigger) << " " << UpdateMap::nodeName(UpdateMap::NodeId(n));
        }
    }
    EXPECT_EQ(UpdateMap::runOrder().front(), UpdateMap::room);
    EXPECT_EQ(UpdateMap::runOrder().back(), UpdateMap::applyItems);
}

TEST(UpdateMapTest, PendingMinorChangesCatchUpInTheNextFullRun)
{
    fw::LogCapture quiet;
    GetPendingMinorChanges().roomStructure = true;
    AccessorDoc a(nullptr, AccessorReason::MouseUp, false);
    UpdateMap map;
    map.Run(a);
    EXPECT_EQ(map.node(UpdateMap::room).state, Update::Executed);
    EXPECT_FALSE(GetPendingMinorChanges().roomStructure);
}
