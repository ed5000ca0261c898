// The multi-item move of the plan view on the building.
#include "BuildingFixture.h"

#include "Classes/Model/GraphicsBaseObject.h"

using BuildingMoveTest = BuildingFixture;

TEST_F(BuildingMoveTest, FilteringKeepsTheCameraOnlyWhenItIsHit)
{
    auto camera = TestItem::make("camera");
    camera->bounds = fw::Rect(0, 0, 10, 10);
    auto other = TestItem::make("a");
    const auto selection = fw::Array::create({camera, other, other});
    AccessorDoc a(&document, AccessorReason::MouseDown, true);
    auto hit = Building::_initiallyFilteredSelection(*selection, camera.get(), fw::Point(5, 5), a);
    ASSERT_EQ(hit->count(), 1);
    EXPECT_EQ(hit->objectAtIndex(0).toObject(), camera.get());
    auto miss = Building::_initiallyFilteredSelection(*selection, camera.get(), fw::Point(50, 5), a);
    ASSERT_EQ(miss->count(), 1);  // duplicates dropped, the camera left out
    EXPECT_EQ(miss->objectAtIndex(0).toObject(), other.get());
    EXPECT_EQ(Building::_initiallyFilteredSelection(*fw::Array::create({camera}), camera.get(), fw::Point(50, 5), a)->count(), 1);
}

TEST_F(BuildingMoveTest, ACameraOfAnotherKindIsNeverHitAndSaysSo)
{
    auto camera = fw::make<fw::Dictionary>();
    auto other = TestItem::make("a");
    AccessorDoc a(&document, AccessorReason::MouseDown, true);
    fw::LogCapture log;
    auto filtered = Building::_initiallyFilteredSelection(*fw::Array::create({fw::Value(camera), fw::Value(other)}),
                                                          camera.get(), fw::Point(5, 5), a);
    ASSERT_EQ(filtered->count(), 1);
    EXPECT_EQ(filtered->objectAtIndex(0).toObject(), other.get());
    EXPECT_TRUE(log.contains("+[Building _initiallyFilteredSelection:] - not a plan item : Dictionary"));
}

TEST_F(BuildingMoveTest, ObjectsMoveByThePointersTravel)
{
    auto box = fw::make<GraphicsBaseObject>();
    box->initWithGraphicsLayer(building.get());
    box->properties()->setObject(fw::Value(fw::Point(10, 20)), "origin");
    const Building::Items items = {box};
    AccessorDoc a(&document, AccessorReason::MouseDown, true);
    building->beginMoveObjects(items, fw::Point(0, 0), fw::Point(), a.services.get());
    EXPECT_EQ(building->buildingRefs().dragInfo.pendingBeginObjects->count(), 1);
    building->moveObjects(items, fw::Point(0, 0), fw::Point(5, 7), a.services.get());
    building->moveObjects(items, fw::Point(0, 0), fw::Point(6, 8), a.services.get());
    EXPECT_EQ(box->origin(), fw::Point(16, 28));
    EXPECT_EQ(building->buildingRefs().dragInfo.moveCmdCounter, 2);
    EXPECT_TRUE(building->buildingRefs().dragInfo.pendingBeginObjects->isEmpty());
    EXPECT_TRUE(a.updateMap->trigger(UpdateMap::FV_DID_RESIZE).IsInvalidated());
    building->endMoveObjects(items, fw::Point(6, 8), a.services.get());
    EXPECT_TRUE(a.updateMap->trigger(UpdateMap::DRAGGING_ENDED).IsInvalidated());
}

TEST_F(BuildingMoveTest, ADragWithoutAStepEndsWithoutEndingAMove)
{
    auto box = fw::make<GraphicsBaseObject>();
    box->initWithGraphicsLayer(building.get());
    const Building::Items items = {box};
    AccessorDoc a(&document, AccessorReason::MouseDown, true);
    building->beginMoveObjects(items, fw::Point(0, 0), fw::Point(), a.services.get());
    building->endMoveObjects(items, fw::Point(0, 0), a.services.get());
    EXPECT_FALSE(a.updateMap->trigger(UpdateMap::DRAGGING_ENDED).IsInvalidated());
    EXPECT_TRUE(building->buildingRefs().dragInfo.pendingBeginObjects->isEmpty());
}

