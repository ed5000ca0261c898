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

TEST_F(BuildingMoveTest, ARoomMovingAsAWholeKeepsItsPlanes)
{
    PlanKinds kinds;
    fw::Class* characteristic = standInClass("Characteristic", true);
    if (!kinds.available() || !characteristic)
        GTEST_SKIP() << "the plan classes or the room characteristics are built";
    auto keep = [](fw::Object* o, const fw::Arguments& a) {
        static_cast<KindItem*>(o)->received.push_back(a);
        return fw::Value(o);
    };
    characteristic->addMethod("initWithPriority:translatableMode:cselectable:doCopyName:", keep);
    characteristic->addMethod("resetTranslatableMode:", keep);
    characteristic->addMethod("ceilingPlaneDescStrAtPoint:", [](fw::Object*, const fw::Arguments& a) {
        return fw::Value(fw::format("ceiling %@", a.at(0)));
    });
    characteristic->addMethod("floorPlaneDescStrAtPoint:", [](fw::Object*, const fw::Arguments& a) {
        return fw::Value(fw::format("floor %@", a.at(0)));
    });

    Floor* floor = building->selectedFloor();
    PlanGraph g(floor, 3);
    Node *n1 = g.nodes[0].get(), *n2 = g.nodes[1].get(), *n3 = g.nodes[2].get();
    auto room = [](std::initializer_list<Node*> nodes) {
        auto r = TestItem::make("room");
        for (Node* n : nodes)
            r->roomNodes->addObject(n);
        return r;
    };
    auto whole = room({n1, n2}), partly = room({n2, n3});
    auto moving = KindItem::make(kinds.ceiling, "c1", floor);
    moving->room = whole.get();
    moving->bounds = fw::Rect(0, 0, 10, 20);
    auto staying = KindItem::make(kinds.ceiling, "c2", floor);
    staying->room = partly.get();
    floor->floorRefs().ceilings->addObjectsFromArray(*fw::Array::create({moving.get(), staying.get()}));

    AccessorDoc a(&document, AccessorReason::MouseDragged, true);
    const auto kept = Building::pkKeptRoomPlaneDescsFromObjects(*fw::Array::create({n1, n2}), a);
    ASSERT_EQ(kept->allKeys(), QStringList{"c1"});
    auto* snapshot = kept->objectForKey("c1").as<KindItem>();
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->received.at(0).at(2).toObject(), moving.get());
    EXPECT_EQ(snapshot->received.at(0).at(0).toInt() + snapshot->received.at(0).at(1).toInt(), 0);

    Building::pkApplyRoomPlaneDescs_Original(*fw::make<fw::Dictionary>(), a);
    EXPECT_FALSE(a.updateMap->trigger(UpdateMap::ROOM_PLANES).IsInvalidated());
    Building::pkApplyRoomPlaneDescs_Translated(*kept, a);
    EXPECT_EQ(moving->properties->objectForKey("ceilingPlaneDescStr").toString(), "ceiling {5, 10}");
    EXPECT_EQ(moving->properties->objectForKey("floorPlaneDescStr").toString(), "floor {5, 10}");
    EXPECT_EQ(snapshot->received.back().at(0).toInt(), 0);
    EXPECT_TRUE(a.updateMap->trigger(UpdateMap::ROOM_PLANES).IsInvalidated());
    EXPECT_TRUE(a.IsFullUpdate());

    // A ceiling that is gone is logged and skipped; the others are still written, as they were.
    fw::LogCapture log;
    kept->setObject(fw::Value(snapshot), "gone");
    Building::pkApplyRoomPlaneDescs_Original(*kept, a);
    EXPECT_TRUE(log.contains("c == NULL ( gone )"));
    EXPECT_EQ(snapshot->received.back().at(0).toInt(), 1);
}
