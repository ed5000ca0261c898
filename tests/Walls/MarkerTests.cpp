// What the walls and nodes queue in the scene-feed marker, and what a flush does without a scene.
#include "WallFixture.h"

#include "Classes/Transactions/SFMarker.h"

using MarkerTest = WallFixture;

TEST_F(MarkerTest, NewWallsQueueBothMaterialsAndGeometryChangesQueueVertices)
{
    SFMarker* m = marker();
    // Drops whatever is queued already, so that the entries checked below come from this test's
    // own walls and nodes.
    m->data->discard();
    Node* a = node(0, 0);
    Node* b = node(300, 0);
    Wall* w = wall(a, b);
    EXPECT_TRUE(m->isQueued(SFMarker::cmdsUpdateLeftMaterial, w));
    EXPECT_TRUE(m->isQueued(SFMarker::cmdsUpdateRightMaterial, w));
    EXPECT_TRUE(m->isQueued(SFMarker::cmdsUpdateVertices, a));
    EXPECT_TRUE(m->isQueued(SFMarker::cmdsUpdateVertices, w));
    // Each item is queued once however often it changes.
    w->setLineWidth(30);
    w->setLineWidth(40);
    // The three are nodes a and b and wall w; the two width changes add no further entries.
    EXPECT_EQ(m->list(SFMarker::cmdsUpdateVertices).count(), 3u);

    // A full geometry request reaches every wall and node of the building.
    m->data->discard();
    // Only raises a flag at first. InvokeAllSceneUpdates then turns it into list entries for the
    // items and clears it, and since the lists were discarded just before, the entries found below
    // come from this request.
    m->SetWNCGeometryDidChangeFully();
    EXPECT_TRUE(accessor->fullUpdateRequested);
    m->InvokeAllSceneUpdates();
    EXPECT_FALSE(m->data->wncGeometryDidChangeFully);
    for (SFMarker::ListId l : {SFMarker::cmdsUpdateVertices, SFMarker::cmdsChangeCGIDsOnLeftSide,
                               SFMarker::cmdsChangeCGIDsOnRightSide, SFMarker::cmdsUpdateLeftMaterial,
                               SFMarker::cmdsUpdateRightMaterial})
        EXPECT_TRUE(m->isQueued(l, w)) << m->list(l).name();
    EXPECT_TRUE(m->isQueued(SFMarker::cmdsUpdateVertices, b));
}

TEST_F(MarkerTest, DeletedWallsVanishAndAFlushWithoutSceneDiscards)
{
    SFMarker* m = marker();
    Node* a = node(0, 0);
    Wall* w = wall(a, node(300, 0));
    // Holds the wall beyond its deletion, because isVanishing is asked with the same pointer
    // afterwards.
    fw::Ref<Wall> keep(w);
    FloorItemFactory::deleteWall(w, *accessor);
    EXPECT_TRUE(m->isVanishing(w));
    // The end of an update is still sent for a vanishing item.
    auto items = fw::make<fw::Array>();
    Node* c = node(1000, 0);
    Wall* v = wall(c, node(1300, 0));
    items->addObject(fw::Value(static_cast<fw::Object*>(c)));
    // Only node c is handed over, yet wall v must be queued: the call reaches the walls attached
    // to a node.
    m->EndUpdateItems(*items, "test");
    EXPECT_TRUE(m->isQueued(SFMarker::cmdsEndUpdateObjects, v));
    fw::LogCapture log;
    m->Validate();
    EXPECT_FALSE(m->data->hasPendingWork());
    EXPECT_FALSE(log.contains("cmds not processed"));
}

// The walls form a chain a-b-c-d. Starting from a, the set takes ab, then neighbour b with its
// wall bc and that wall's far end c, and stops there, so cd and d stay out.
TEST_F(MarkerTest, AffectedSetOfANodeReachesTheWallsOfItsNeighbours)
{
    Node* a = node(0, 0);
    Node* b = node(300, 0);
    Node* c = node(600, 0);
    Node* d = node(900, 0);
    Wall* ab = wall(a, b);
    Wall* bc = wall(b, c);
    Wall* cd = wall(c, d);
    auto items = fw::make<fw::Array>();
    items->addObject(fw::Value(static_cast<fw::Object*>(a)));
    const fw::Ref<fw::Array> affected = marker()->affectedSetOfItems(*items);
    // Compares by identity, so another object that merely equals the one sought does not count.
    auto has = [&affected](fw::Object* o) { return affected->indexOfObjectIdenticalTo(fw::Value(o)) != fw::Array::NotFound; };
    EXPECT_TRUE(has(ab));
    EXPECT_TRUE(has(bc));
    EXPECT_TRUE(has(a) && has(b) && has(c));
    EXPECT_FALSE(has(cd));
    EXPECT_FALSE(has(d));
}
