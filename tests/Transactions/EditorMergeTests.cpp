// Splits, merges and node connections done by the plan editor's own operations on a real plan,
// undone and redone: the plan comes back as it was with every unique, each door and window on
// the wall part it lay on, and the undo menu names the step.
#include "EditorFixture.h"

#include "Classes/FloorPlan/MergeManager.h"
#include "Classes/FloorPlan/SplitManager.h"
#include "Classes/Transactions/GapSplit.h"
#include "Classes/Transactions/UndoNodeCommands.h"

using namespace editor_test;

namespace {
struct EditorMerge : EditorWorld {
    Node* nodeAt(fw::Point p) const
    {
        for (Node* n : nodes())
            if (std::fabs(n->origin().x - p.x) < 1e-6 && std::fabs(n->origin().y - p.y) < 1e-6)
                return n;
        return nullptr;
    }
    Wall* wallBetween(Node* a, Node* b) const
    {
        for (Wall* w : walls())
            if ((w->originNode() == a && w->destinationNode() == b) || (w->originNode() == b && w->destinationNode() == a))
                return w;
        return nullptr;
    }
};
}  // namespace

TEST_F(EditorMerge, SplitAtAPointPutsTheNewNodeThereWithTheInterpolatedHeightAndOneUndoStepRestoresTheWall)
{
    std::vector<Wall*> w;
    Window *left = nullptr, *right = nullptr;
    build([&](AccessorFloor& a) {
        w = room(a, 0, 0, 600, 300);
        w[0]->originNode()->setHeight(200);
        w[0]->destinationNode()->setHeight(300);
        left = window(a, w[0], {150, 0});
        right = window(a, w[0], {450, 0});
    });
    const QString wallUnique = w[0]->unique();
    const std::string before = snapshot();
    // A point off the wall is projected onto its line.
    Node* s = splitSelected(w[0], {200, 40});
    ASSERT_TRUE(s);
    EXPECT_EQ(pt(s->origin()), pt({200, 0}));
    EXPECT_NEAR(s->height(), 200 + 100.0 * 200 / 600, 1e-3);
    ASSERT_TRUE(left->wall() && right->wall());
    EXPECT_EQ(left->wall()->destinationNode(), s);
    EXPECT_EQ(right->wall()->originNode(), s);
    EXPECT_EQ(documentUndo->undoActionName(), QString("Split Wall"));
    const std::string after = snapshot();

    undo();
    EXPECT_EQ(snapshot(), before);
    ASSERT_TRUE(left->wall());
    EXPECT_EQ(left->wall()->unique(), wallUnique);
    redo();
    EXPECT_EQ(snapshot(), after);
    expectRoundTrip(before, after);
}

TEST_F(EditorMerge, SplitPointsNearAnEndAreKeptTwoCentimetresAwayAndShortWallsAreNotSplittable)
{
    struct Case {
        double length, at, expectedX;
        bool splittable;
    };
    const Case cases[] = {
        {600, 1.0, 2.0, true},    // clamped off the origin
        {600, 599.5, 598.0, true},  // clamped off the destination
        {600, 300, 300, true},
        {5.5, 2.75, 2.75, true},  // just long enough for the menus
        {5.0, 2.5, 2.5, false},   // not from the menus, though the operation still splits it
        {3.0, 0.5, 0.5, false},   // too short to clamp: split where asked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        Wall* w = nullptr;
        build([&](AccessorFloor& a) { w = wall(a, node(a, 0, 1000), node(a, c.length, 1000)); });
        bool splittable = false;
        Node* s = nullptr;
        act([&](AccessorFloor& a) {
            a.SetSelection(w);
            splittable = SplitManager().canSplit(a);
            s = SplitManager::performSplitWall(w, {c.at, 1000}, a);
        });
        EXPECT_EQ(splittable, c.splittable);
        ASSERT_TRUE(s);
        EXPECT_NEAR(s->origin().x, c.expectedX, 1e-4);
        EXPECT_EQ(s->walls().size(), 2u);
        build([&](AccessorFloor& a) { FloorItemFactory::deleteNode(s, a); });
    }
}

TEST_F(EditorMerge, GapSplitSortsOpeningsByTheSideOfTheCutTheyLieOn)
{
    Wall* w = nullptr;
    std::vector<Gap*> g;
    build([&](AccessorFloor& a) {
        // A vertical wall, where dx is held off zero.
        w = wall(a, node(a, 100, 0), node(a, 100, 800));
        g = {window(a, w, {100, 100}), door(a, w, {100, 350}), window(a, w, {100, 700})};
    });
    const fw::Ref<GapSplit> split = GapSplit::gapSplitWithWall(w, {100, 500});
    ASSERT_EQ(split->gaps1().size(), 2u);
    ASSERT_EQ(split->gaps2().size(), 1u);
    EXPECT_EQ(split->gaps1()[0].get(), g[0]);
    EXPECT_EQ(split->gaps1()[1].get(), g[1]);
    EXPECT_EQ(split->gaps2()[0].get(), g[2]);
    fw::LogCapture log;
    fw::make<GapSplit>()->init();
    EXPECT_TRUE(log.contains("invalid initializer!"));
}

TEST_F(EditorMerge, MergingANodeOfTwoBentWallsGivesOneWallWithTheLongerWallsPropertiesAndUndoBringsBothBack)
{
    Node *p = nullptr, *n = nullptr, *q = nullptr;
    Window *w1 = nullptr, *w2 = nullptr;
    build([&](AccessorFloor& a) {
        p = node(a, 0, 0);
        n = node(a, 400, 20);
        q = node(a, 600, 0);
        Wall* longer = wall(a, p, n);
        Wall* shorter = wall(a, n, q);
        longer->setLineWidth(24);
        shorter->setLineWidth(12);
        longer->alignLeft();
        shorter->alignLeft();
        w1 = window(a, longer, {200, 10});
        w2 = window(a, shorter, {500, 10});
    });
    const QString nodeUnique = n->unique();
    const std::string before = snapshot();
    Wall* merged = nullptr;
    act([&](AccessorFloor& a) { merged = MergeManager::performMergeNode(n, a); });
    ASSERT_TRUE(merged);
    EXPECT_EQ(walls().size(), 1u);
    EXPECT_EQ(nodes().size(), 2u);
    EXPECT_EQ(merged->originNode(), p);
    EXPECT_EQ(merged->destinationNode(), q);
    EXPECT_FLOAT_EQ(merged->lineWidth(), 24);
    EXPECT_TRUE(merged->isAlignedLeft());
    EXPECT_EQ(w1->wall(), merged);
    EXPECT_EQ(w2->wall(), merged);
    EXPECT_EQ(documentUndo->undoActionName(), QString("Join Walls"));
    const std::string after = snapshot();

    undo();
    EXPECT_EQ(snapshot(), before);
    Node* back = nodeAt({400, 20});
    ASSERT_TRUE(back);
    EXPECT_EQ(back->unique(), nodeUnique);
    EXPECT_EQ(w1->wall(), wallBetween(p, back));
    EXPECT_EQ(w2->wall(), wallBetween(back, q));
    redo();
    EXPECT_EQ(snapshot(), after);
    expectRoundTrip(before, after);
}

TEST_F(EditorMerge, WhichSelectionsCanBeMerged)
{
    std::vector<Wall*> box, triangle;
    Node *loose = nullptr, *far = nullptr;
    build([&](AccessorFloor& a) {
        box = room(a, 0, 0, 400, 300);
        Node* t1 = node(a, 1000, 0);
        Node* t2 = node(a, 1400, 0);
        Node* t3 = node(a, 1200, 300);
        triangle = {wall(a, t1, t2), wall(a, t2, t3), wall(a, t3, t1)};
        far = node(a, 2000, 0);
        loose = node(a, 2000, 300);
        wall(a, far, loose);
    });
    auto can = [&](std::initializer_list<fw::Object*> items) {
        bool answer = false;
        act([&](AccessorFloor& a) {
            auto list = fw::make<fw::Array>();
            for (fw::Object* i : items)
                list->addObject(fw::Value(i));
            a.SetSelection(list.get());
            answer = MergeManager().canMerge(a);
        });
        return answer;
    };
    EXPECT_TRUE(can({box[0]->destinationNode()}));                    // a corner of a four-node room
    EXPECT_FALSE(can({triangle[0]->destinationNode()}));              // a corner of a triangle
    EXPECT_TRUE(can({box[0], box[1]}));                                // two walls sharing a node
    EXPECT_FALSE(can({box[0], box[2]}));                               // two walls sharing none
    EXPECT_TRUE(can({loose, box[0]->originNode()}));                   // a loose end and another node
    EXPECT_FALSE(can({loose, far}));                                   // already joined
    EXPECT_FALSE(can({box[0]->originNode(), box[1]->destinationNode()}));  // neither ends one wall
}

TEST_F(EditorMerge, MergingALooseEndIntoANodeReplacesItsWallAndUndoBringsTheEndBackWithItsOpening)
{
    Node *f = nullptr, *m = nullptr, *k = nullptr;
    Window* win = nullptr;
    build([&](AccessorFloor& a) {
        f = node(a, 0, 0);
        m = node(a, 380, 10);
        k = node(a, 400, 0);
        Wall* b = wall(a, f, m);
        wall(a, k, node(a, 400, 300));
        win = window(a, b, {150, 4});
    });
    const QString mergableUnique = m->unique();
    const std::string before = snapshot();
    Wall* made = nullptr;
    act([&](AccessorFloor& a) { made = MergeManager::performMergeFromMergable(m, k, true, a); });
    ASSERT_TRUE(made);
    EXPECT_EQ(nodes().size(), 3u);
    EXPECT_EQ(k->walls().size(), 2u);
    EXPECT_EQ(win->wall(), made);
    EXPECT_EQ(documentUndo->undoActionName(), QString("Connect Walls"));
    const std::string after = snapshot();

    undo();
    EXPECT_EQ(snapshot(), before);
    ASSERT_TRUE(nodeAt({380, 10}));
    EXPECT_EQ(nodeAt({380, 10})->unique(), mergableUnique);
    EXPECT_EQ(k->walls().size(), 1u);
    redo();
    EXPECT_EQ(snapshot(), after);
    expectRoundTrip(before, after);
}

TEST_F(EditorMerge, AFreeEndDroppedOnANodeUndoesBackToWhereTheDragBeganAndRedoesWithTheSameUniques)
{
    Node *f = nullptr, *x = nullptr, *k = nullptr;
    build([&](AccessorFloor& a) {
        f = node(a, 0, 0);
        x = node(a, 300, 200);
        k = node(a, 400, 0);
        wall(a, f, x);
        wall(a, k, node(a, 400, 300));
    });
    const QString draggedUnique = x->unique();
    const std::string before = snapshot();
    // The drag: the free end moved onto the anchor, then dropped.
    build([&](AccessorFloor&) { x->setOrigin({400, 0}); });
    dropOnNode(x, k, {300, 200});
    EXPECT_EQ(nodes().size(), 3u);
    EXPECT_EQ(k->walls().size(), 2u);
    ASSERT_TRUE(wallBetween(f, k));
    const QString madeUnique = wallBetween(f, k)->unique();
    const std::string after = snapshot();

    undo();
    EXPECT_EQ(snapshot(), before);
    ASSERT_TRUE(nodeAt({300, 200}));
    EXPECT_EQ(nodeAt({300, 200})->unique(), draggedUnique);
    EXPECT_EQ(k->walls().size(), 1u);
    redo();
    EXPECT_EQ(snapshot(), after);
    ASSERT_TRUE(wallBetween(f, k));
    EXPECT_EQ(wallBetween(f, k)->unique(), madeUnique);
    expectRoundTrip(before, after);
}

TEST_F(EditorMerge, AFreeEndDroppedOnAWallWithADoorOnEachSideSplitsItAndUndoGivesTheWholeWallBack)
{
    std::vector<Wall*> w;
    Node *f = nullptr, *x = nullptr;
    Door *d1 = nullptr, *d2 = nullptr;
    build([&](AccessorFloor& a) {
        w = room(a, 0, 0, 600, 400);
        d1 = door(a, w[2], {450, 400});
        d2 = door(a, w[2], {150, 400});
        f = node(a, 300, -300);
        x = node(a, 320, -100);
        wall(a, f, x);
    });
    const QString anchorUnique = w[2]->unique();
    const fw::Point o1 = d1->origin(), o2 = d2->origin();
    const std::string before = snapshot();
    build([&](AccessorFloor&) { x->setOrigin({300, 400}); });
    dropOnWall(x, w[2], {320, -100}, {300, 400});
    EXPECT_EQ(x->walls().size(), 3u);
    ASSERT_TRUE(d1->wall() && d2->wall());
    EXPECT_NE(d1->wall(), d2->wall());
    EXPECT_TRUE(d1->wall()->originNode() == x || d1->wall()->destinationNode() == x);
    EXPECT_EQ(pt(d1->origin()), pt(o1));
    EXPECT_EQ(pt(d2->origin()), pt(o2));
    const std::string after = snapshot();

    undo();
    EXPECT_EQ(snapshot(), before);
    ASSERT_TRUE(d1->wall());
    EXPECT_EQ(d1->wall()->unique(), anchorUnique);
    EXPECT_EQ(d2->wall(), d1->wall());
    EXPECT_EQ(pt(x->origin()), pt({320, -100}));
    redo();
    EXPECT_EQ(snapshot(), after);
    expectRoundTrip(before, after);
}

TEST_F(EditorMerge, AConnectRedoWhoseAnchorIsGoneLeavesTheDraggedNodeWhereItIs)
{
    Node *f = nullptr, *x = nullptr, *k = nullptr;
    build([&](AccessorFloor& a) {
        f = node(a, 0, 0);
        x = node(a, 300, 200);
        k = node(a, 400, 0);
        wall(a, f, x);
        wall(a, k, node(a, 400, 300));
    });
    build([&](AccessorFloor&) { x->setOrigin({400, 0}); });
    dropOnNode(x, k, {300, 200});
    undo();
    const QString kUnique = k->unique();
    build([&](AccessorFloor& a) { FloorItemFactory::deleteNode(k, a); });
    const std::string without = snapshot();
    fw::LogCapture log;
    redo();
    EXPECT_TRUE(log.contains("anchorNode")) << log.lines().join("\n").toStdString();
    EXPECT_EQ(snapshot(), without);
    EXPECT_FALSE(kUnique.isEmpty());
}

TEST_F(EditorMerge, ASplitAMergeAndAConnectUndoOneByOneToThePlanOfBeforeAndRedoInOrder)
{
    std::vector<Wall*> w;
    Node *f = nullptr, *x = nullptr;
    build([&](AccessorFloor& a) {
        w = room(a, 0, 0, 600, 400);
        window(a, w[0], {150, 0});
        window(a, w[0], {450, 0});
        f = node(a, 900, 0);
        x = node(a, 900, 300);
        wall(a, f, x);
    });
    std::vector<std::string> states{snapshot()};
    Node* s = splitSelected(w[0], {300, 0});
    ASSERT_TRUE(s);
    states.push_back(snapshot());
    act([&](AccessorFloor& a) { ASSERT_TRUE(MergeManager::performMergeNode(s, a)); });
    states.push_back(snapshot());
    Node* corner = nodeAt({600, 400});
    ASSERT_TRUE(corner);
    build([&](AccessorFloor&) { x->setOrigin({600, 400}); });
    states.push_back(snapshot());  // the drag itself is not a step of its own here
    dropOnNode(x, corner, {900, 300});
    states.push_back(snapshot());
    // The drop's undo also takes the node back where its drag began.
    undo();
    EXPECT_EQ(snapshot(), states[2]);
    undo();
    EXPECT_EQ(snapshot(), states[1]);
    undo();
    EXPECT_EQ(snapshot(), states[0]);
    redo();
    EXPECT_EQ(snapshot(), states[1]);
    redo();
    EXPECT_EQ(snapshot(), states[2]);
    redo();
    EXPECT_EQ(snapshot(), states[4]);
}

// Where the far ends of the node's walls are already joined, the joined wall cannot be made: the
// merge is refused before anything is deleted, instead of losing the node and both walls.
TEST_F(EditorMerge, AMergeWhoseFarEndsAreAlreadyJoinedIsRefusedAndLosesNothing)
{
    Node* n = nullptr;
    build([&](AccessorFloor& a) {
        Node* p = node(a, 0, 0);
        Node* q = node(a, 400, 0);
        n = node(a, 200, 300);
        wall(a, p, n);
        wall(a, n, q);
        wall(a, p, q);
    });
    const std::string before = snapshot();
    Wall* merged = nullptr;
    act([&](AccessorFloor& a) { merged = MergeManager::performMergeNode(n, a); });
    EXPECT_EQ(merged, nullptr);
    EXPECT_TRUE(quiet.contains("far ends already joined"));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(documentUndo->undoCount(), 0);
}

// The joined wall's docking rewrites each opening's free origin; the merge's undo puts that back
// too, so the saved document is the one of before, and redo gives the one after the merge.
TEST_F(EditorMerge, AMergesUndoAndRedoGiveBackTheSavedDocumentsWithTheOpeningsFreeOrigins)
{
    Node* n = nullptr;
    build([&](AccessorFloor& a) {
        std::vector<Wall*> w = room(a, 0, 0, 600, 300);
        n = node(a, 300, 300);
        Wall* bottom = w[2];
        Node* r = bottom->originNode();
        Node* s = bottom->destinationNode();
        FloorItemFactory::deleteWall(bottom, a);
        Wall* b1 = wall(a, r, n);
        Wall* b2 = wall(a, n, s);
        window(a, b1, {450, 300});
        door(a, b2, {150, 300});
        window(a, w[0], {300, 0});
    });
    const QByteArray before = archive();
    const std::string beforeState = storedState();
    act([&](AccessorFloor& a) { ASSERT_TRUE(MergeManager::performMergeNode(n, a)); });
    const QByteArray after = archive();
    const std::string afterState = storedState();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        undo();
        EXPECT_EQ(storedState(), beforeState);
        EXPECT_EQ(archive(), before);
        redo();
        EXPECT_EQ(storedState(), afterState);
        EXPECT_EQ(archive(), after);
    }
}

// Deleting the node where four rooms meet deletes its four walls: the one room left is tried as
// the fusion of two of the four while the walls deleted with the node no longer have their nodes.
TEST_F(EditorMerge, DeletingTheNodeWhereFourRoomsMeetLeavesOneRoomOverAllFour)
{
    Node* centre = nullptr;
    build([&](AccessorFloor& a) {
        Node* n[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                n[i][j] = node(a, 300 * j, 200 * i);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 2; ++j) {
                wall(a, n[i][j], n[i][j + 1]);
                wall(a, n[j][i], n[j + 1][i]);
            }
        centre = n[1][1];
    });
    ASSERT_EQ(ceilings().size(), 4u);
    double quarters = 0;
    for (Ceiling* c : ceilings())
        quarters += c->area();
    act([&](AccessorFloor& a) { FloorItemFactory::deleteNode(centre, a); });
    ASSERT_EQ(ceilings().size(), 1u);
    EXPECT_EQ(walls().size(), 8u);
    // The four quarters and the floor under the walls that parted them.
    EXPECT_GT(ceilings().front()->area(), quarters);
}

// Splitting re-docks each opening into the part under it, which takes its origin from where it
// stands (onto the wall's axis here, and into another wall where one lies under it); the split's
// undo puts back each opening's whole placement, and its redo the one the split gave.
TEST_F(EditorMerge, ASplitsUndoAndRedoPutEachOpeningBackWhereItStood)
{
    struct Case {
        const char* name;
        fw::Point openingAt;  // where the opening is moved along its wall before the split
        bool neighbour;       // a wall close beside, under the opening's centre once re-docked
    };
    const Case cases[] = {
        {"off the axis", {0, 75}, false},
        {"on the axis", {-9, 75}, false},
        {"beside another wall", {-9, 75}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        std::vector<Wall*> w;
        Window* win = nullptr;
        build([&](AccessorFloor& a) {
            w = room(a, 0, 0, 400, 300);
            win = window(a, w[3], {0, 225});
            if (c.neighbour)
                wall(a, node(a, -20, 40), node(a, -20, 110));
        });
        dragGap(win, c.openingAt, w[3]);
        const Saved before = saved();
        ASSERT_TRUE(splitSelected(w[3], {0, 113}));
        expectSavedRoundTrip(before, saved());
    }
}

// The joined wall is pasted at the ends of the lists, and on its undo the node and its two walls
// again: the undo puts each back in the place it had in the floor's lists and in its far node's.
TEST_F(EditorMerge, AJoinsUndoPutsTheNodeAndBothWallsBackInTheirPlacesInTheFloorAndAtTheFarNodes)
{
    Node* n = nullptr;
    build([&](AccessorFloor& a) {
        Node* p = node(a, 0, 0);
        n = node(a, 300, 0);
        Node* q = node(a, 600, 0);
        wall(a, p, n);  // first at p and in the floor's list
        wall(a, p, node(a, 0, 300));
        wall(a, q, node(a, 600, 300));
        wall(a, p, node(a, -300, 0));
        wall(a, n, q);  // last in the floor's list, between the two others at q
        wall(a, q, node(a, 900, 0));
    });
    const Saved before = saved();
    act([&](AccessorFloor& a) { ASSERT_TRUE(MergeManager::performMergeNode(n, a)); });
    expectSavedRoundTrip(before, saved());
}

// A loose end joined to a node, from the menu or dropped there: the undo pastes the end and its
// wall at the ends of the lists and puts them back where they stood, at the far node too. Its
// window, docked again into the pasted wall, gets back the free origin it stored (docking takes
// it from where the window stands, off the slanted wall's axis here).
TEST_F(EditorMerge, ALooseEndsJoinUndoPutsTheEndAndItsWallBackInTheirPlaces)
{
    for (const bool fromMenu : {true, false}) {
        SCOPED_TRACE(fromMenu ? "from the menu" : "dropped");
        TearDown();
        SetUp();
        Node *end = nullptr, *anchor = nullptr;
        Window* win = nullptr;
        build([&](AccessorFloor& a) {
            Node* f = node(a, 0, 0);
            end = node(a, 380, 110);
            win = window(a, wall(a, f, end), {150, 60});  // first at f and in the floor's list
            wall(a, f, node(a, 0, 300));
            wall(a, f, node(a, -300, 0));
            anchor = node(a, 400, 0);
            wall(a, anchor, node(a, 400, 300));
        });
        ASSERT_NE(pt(win->independentOrigin()), pt(win->origin()));
        const Saved before = saved();
        if (fromMenu)
            act([&](AccessorFloor& a) { ASSERT_TRUE(MergeManager::performMergeFromMergable(end, anchor, true, a)); });
        else
            dragOntoNode(end, anchor);
        expectSavedRoundTrip(before, saved());
    }
}
