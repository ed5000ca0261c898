// Nodes: walls, heights, radii, locking, merging and the spread of a change to the neighbours.
#include "WallFixture.h"

#include "Classes/Transactions/SFMarker.h"

#include <set>

using NodeTest = WallFixture;

TEST_F(NodeTest, WallsHeightsAndOffsets)
{
    Node* n = node(10, 20);
    EXPECT_EQ(n->origin(), fw::Point(10, 20));
    EXPECT_FLOAT_EQ(n->height(), 250);
    EXPECT_FLOAT_EQ(n->offsetToFloor(), 0);  // absent reads as 0
    Wall* w = wall(n, node(300, 20));
    n->addWall(w);  // already there: nothing changes
    EXPECT_EQ(n->walls().size(), 1u);
    n->setValueForKeyPath(fw::Value(230.0f), "properties.height");
    n->setValueForKeyPath(fw::Value(10.0f), "properties.offsetToFloor");
    EXPECT_FLOAT_EQ(n->height(), 220);
    EXPECT_FLOAT_EQ(n->offsetToFloor(), 10);
    fw::LogCapture log;
    EXPECT_FLOAT_EQ(n->heightForKey("width"), 0);
    EXPECT_TRUE(log.contains("-[Node heightForKey:] - unhandled key : width"));
    float lo = 1, hi = 1;
    node(0, 900)->wncGetMinHeight(&lo, &hi, accessor->services.get());
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 0);
}

TEST_F(NodeTest, RadiusShrinksBetweenCloseNeighboursButNotBelowFour)
{
    struct Case {
        double distance;
        float zoom, radius;
    };
    const std::vector<Case> cases = {{100, 1, 12}, {20, 1, 5}, {18, 1, 4}, {100, 0.25f, 24}, {100, 2, 6}};
    double y = 0;
    for (const Case& c : cases) {
        y += 1000;
        // Virtual walls keep the virtual origins on the stored origins.
        Node* a = node(0, y);
        Node* b = node(c.distance, y);
        wall(a, b, 0, 1, true);
        EXPECT_FLOAT_EQ(a->zoomedNodeRadius(c.zoom), c.radius) << c.distance << " at zoom " << c.zoom;
    }
}

TEST_F(NodeTest, VirtualOriginAndClickRadiusAtAThickWallEnd)
{
    Node* a = node(0, 0);
    Node* b = node(400, 0);
    wall(a, b, 40, 1);
    // One wall: drawn at the middle of the wall's end line.
    EXPECT_EQ(a->virtualOrigin(), fw::Point(0, -20));
    // The click radius covers most of the wall's width: min(0.6 * 40, half the end line).
    EXPECT_FLOAT_EQ(a->clickRadius(), 20);
    EXPECT_TRUE(a->checkPointInObject(fw::Point(0, -38)));
    EXPECT_FALSE(a->checkPointInObject(fw::Point(0, -41)));
}

TEST_F(NodeTest, LocksAreCountedAndNeverGoBelowZero)
{
    Node* n = node(0, 0);
    n->lockNode(accessor->services.get());
    EXPECT_TRUE(n->nodeLocked());
    fw::Ref<Node> keep(n);
    FloorItemFactory::deleteNode(n, *accessor);  // refused while locked
    EXPECT_EQ(accessor->newNodes->indexOfObjectIdenticalTo(fw::Value(n)), 0);
    n->unlockNode(accessor->services.get());  // back to 0 without walls: deleted
    EXPECT_EQ(accessor->newNodes->indexOfObjectIdenticalTo(fw::Value(n)), fw::Array::NotFound);

    Node* m = node(50, 50);
    fw::LogCapture log;
    m->unlockNode(accessor->services.get());
    EXPECT_TRUE(log.contains("unbalanced unlock"));
    EXPECT_EQ(m->lockCount(), 0);
    // Balanced again afterwards: lock, unlock deletes the wall-less node.
    m->lockNode(accessor->services.get());
    m->unlockNode(accessor->services.get());
    EXPECT_EQ(accessor->newNodes->indexOfObjectIdenticalTo(fw::Value(m)), fw::Array::NotFound);
}

TEST_F(NodeTest, MergeNeedsExactlyTwoWallsAndAStagedSelection)
{
    Node* a = node(0, 0);
    Node* b = node(300, 0);
    Node* c = node(600, 0);
    wall(a, b);
    wall(b, c);
    accessor->SetSelection(b);
    EXPECT_TRUE(b->canMerge(false, accessor->services.get()));
    accessor->AddToSelection(a);
    EXPECT_FALSE(b->canMerge(false, accessor->services.get()));
    EXPECT_TRUE(b->canMerge(true, accessor->services.get()));
    wall(b, node(300, 300));
    EXPECT_FALSE(b->canMerge(true, accessor->services.get()));
}

TEST_F(NodeTest, MovingANodeRefreshesItsWallsAndTheirNeighboursOnly)
{
    // A row of nodes n0 .. n5 with walls between them, and a branch at n2.
    std::vector<Node*> n;
    for (int i = 0; i < 6; ++i)
        n.push_back(node(300.0 * i, 0));
    std::vector<Wall*> row;
    for (int i = 0; i < 5; ++i)
        row.push_back(wall(n[size_t(i)], n[size_t(i + 1)]));
    Wall* branch = wall(n[2], node(600, 300));
    std::vector<Wall*> all = row;
    all.push_back(branch);
    for (Wall* w : all) {
        w->intersectionPath();
        w->bounds(1);
    }
    for (Node* x : n)
        x->virtualOrigin();
    SFMarker* m = marker();
    m->data->discard();

    n[3]->setOrigin(fw::Point(900, 40));
    n[3]->triggerWNCChange();

    // Walls at n3 and the walls at n3's neighbours n2 and n4 lose their cached outlines; the
    // walls further out keep theirs.
    const std::set<Wall*> touched = {row[1], row[2], row[3], row[4], branch};
    for (Wall* w : all) {
        const bool dropped = !w->hasCachedIntersectionPath() && !w->hasCachedIntersections();
        EXPECT_EQ(dropped, touched.count(w) == 1) << w->unique().toStdString();
        EXPECT_EQ(m->isQueued(SFMarker::cmdsUpdateVertices, w), touched.count(w) == 1) << w->unique().toStdString();
    }
    EXPECT_TRUE(row[0]->hasCachedIntersectionPath());
    for (int i : {2, 3, 4})
        EXPECT_TRUE(m->isQueued(SFMarker::cmdsUpdateVertices, n[size_t(i)]));
    EXPECT_FALSE(m->isQueued(SFMarker::cmdsUpdateVertices, n[0]));

    // Recomputed, the outlines follow the node.
    const std::vector<fw::Point> moved = points(row[2]->intersections(nullptr));
    EXPECT_TRUE(std::any_of(moved.begin(), moved.end(), [](const fw::Point& p) { return p.y > 30; }));
    EXPECT_EQ(row[3]->leftLine().start.y, row[2]->leftLine().end.y);  // the junction is shared
}

TEST_F(NodeTest, MoveThroughTheDragOperations)
{
    Node* a = node(0, 0);
    Node* b = node(300, 0);
    Wall* w = wall(a, b);
    w->intersections(nullptr);
    accessor->SetSelection(b);
    b->beginMoveObject(accessor->services.get());
    EXPECT_TRUE(b->moveObjectTo(fw::Point(300, 100), fw::Point(), accessor->services.get()));
    b->endMoveObject(accessor->services.get());
    EXPECT_EQ(b->origin(), fw::Point(300, 100));
    EXPECT_FALSE(w->hasCachedIntersections());
    // Only the first selected item drives a drag.
    EXPECT_FALSE(a->moveObjectTo(fw::Point(5, 5), fw::Point(), accessor->services.get()));
    EXPECT_EQ(a->origin(), fw::Point(0, 0));
}
