// Moves in the floor plan undone and redone on real plans: furniture, doors and windows along,
// off and between walls, a dragged wall, a drag of several items and a node dragged alone; and
// the begin-of-drag values and kept gap positions these commands are built from.
#include "EditorFixture.h"

#include "Classes/Transactions/GapGeometrics.h"
#include "Classes/Transactions/UndoEditorSeams.h"
#include "Classes/Transactions/UndoGapUtils.h"
#include "Classes/Transactions/UndoMoveCommands.h"
#include "Classes/Transactions/UndoMoveUtils.h"

using namespace editor_test;

namespace {
struct EditorMove : EditorWorld {
};
}  // namespace

TEST_F(EditorMove, FurnitureDragKeepsTheBackVectorAndBeginRotationAndLeavesNoBeginKeys)
{
    Furniture* f = nullptr;
    build([&](AccessorFloor& a) {
        f = cupboard(a, {100, 200});
        f->setValueForKeyPath(fw::Value(15.0f), "properties.rotation");
    });
    fw::Point vector;
    float rotation = -1;
    act([&](AccessorFloor&) {
        UndoMoveUtils::storeOriginAtBeginMoveObject(f);
        UndoMoveUtils::storeRotationAtBeginMoveObject(f);
        f->setOrigin({130, 190});
        f->setValueForKeyPath(fw::Value(40.0f), "properties.rotation");
        vector = UndoMoveUtils::vectorForSelectable(f);
        rotation = UndoMoveUtils::rotationAtBeginMoveObjectForSelectable(f);
        UndoMoveUtils::removeOriginAtBeginMoveObject(f);
        UndoMoveUtils::removeRotationAtBeginMoveObject(f);
    });
    EXPECT_EQ(vector, fw::Point(-30, 10));
    EXPECT_FLOAT_EQ(rotation, 15);
    for (const char* key : {"originAtBeginMoveObject", "rotationAtBeginMoveObject", "wallUniqueAtBeginMoveObject"})
        EXPECT_FALSE(f->properties()->containsKey(key)) << key;
}

TEST_F(EditorMove, MissingBeginValuesLogAndGiveNeutralValues)
{
    Furniture* f = nullptr;
    Window* free = nullptr;
    build([&](AccessorFloor& a) {
        f = cupboard(a, {100, 200});
        free = window(a, nullptr, {500, 500});
    });
    fw::LogCapture log;
    EXPECT_EQ(UndoMoveUtils::vectorForSelectable(f), fw::Point(0, 0));
    EXPECT_EQ(UndoMoveUtils::originAtBeginMoveObjectForSelectable(f), fw::Point(0, 0));
    EXPECT_FLOAT_EQ(UndoMoveUtils::rotationAtBeginMoveObjectForSelectable(f), 0);
    EXPECT_TRUE(UndoMoveUtils::wallUniqueAtBeginMoveObjectForGap(free).isNull());
    UndoGapUtils::unkeepInfluencedGapPositions(f);
    EXPECT_TRUE(log.contains("'originAtBeginMoveObject' not defined in"));
    EXPECT_TRUE(log.contains("'wallUniqueAtBeginMoveObject' not defined in"));
    EXPECT_TRUE(log.contains("+[UndoGapUtils unkeepInfluencedGapPositions:]"));
    // A gap that was free when its drag began keeps the empty string, not nothing.
    UndoMoveUtils::storeWallUniqueAtBeginMoveGap(free);
    EXPECT_EQ(UndoMoveUtils::wallUniqueAtBeginMoveObjectForGap(free), QString(""));
    EXPECT_FALSE(UndoMoveUtils::wallUniqueAtBeginMoveObjectForGap(free).isNull());
}

TEST_F(EditorMove, InfluencedGapsOfANodeAndOfAWallCountEachGapOnce)
{
    // Two rooms side by side: the middle wall's nodes are shared with three other walls each.
    std::vector<Wall*> left, right;
    build([&](AccessorFloor& a) {
        left = room(a, 0, 0, 400, 300);
        Node* q = left[0]->destinationNode();
        Node* r = left[1]->destinationNode();
        Node* q2 = node(a, 800, 0);
        Node* r2 = node(a, 800, 300);
        right = {wall(a, q, q2), wall(a, q2, r2), wall(a, r2, r)};
        window(a, left[0], {200, 0});   // top of the left room, at q
        window(a, left[1], {400, 150}); // the middle wall
        window(a, right[0], {600, 0});  // top of the right room, at q
        window(a, right[2], {600, 300});// bottom of the right room, at r
        window(a, left[3], {0, 150});   // far left: at neither node of the middle wall
    });
    Node* q = left[0]->destinationNode();
    EXPECT_EQ(UndoGapUtils::unkeptInfluencedGapPositions(q)->count(), 3);  // top-left, middle, top-right
    const fw::Ref<fw::Dictionary> middle = UndoGapUtils::unkeptInfluencedGapPositions(left[1]);
    EXPECT_EQ(middle->count(), 4);
    EXPECT_EQ(UndoGapUtils::unkeptInfluencedGapPositions(left[3]->destinationNode())->count(), 2);  // left, top-left
    EXPECT_EQ(UndoGapUtils::unkeptInfluencedGapPositions(left[3]->originNode())->count(), 1);       // left only
}

TEST_F(EditorMove, ApplyingAKeptPositionDocksOnlyWhenTheWallDiffers)
{
    std::vector<Wall*> w;
    Window* g = nullptr;
    build([&](AccessorFloor& a) {
        w = room(a, 0, 0, 400, 300);
        g = window(a, w[0], {200, 0});
    });
    const fw::Ref<GapGeometrics> onTop = GapGeometrics::gapGeometricsForGap(g);
    EXPECT_EQ(onTop->wallUnique(), w[0]->unique());

    // Moved along its wall: only origin and angle come back.
    act([&](AccessorFloor&) { g->setOrigin({120, 0}); });
    act([&](AccessorFloor& a) { onTop->applyToGap(g, a, floor); });
    EXPECT_EQ(g->wall(), w[0]);
    EXPECT_EQ(g->origin(), onTop->origin());

    // Docked into another wall: the record docks it back, keeping its flip.
    act([&](AccessorFloor& a) {
        g->undockFromWall(a.services.get());
        g->setOrigin({400, 150});
        g->dockToWall(w[1], false, a.services.get());
    });
    const bool flipped = g->boolForPropertyKey("flipped");
    act([&](AccessorFloor& a) { onTop->applyToGap(g, a, floor); });
    EXPECT_EQ(g->wall(), w[0]);
    EXPECT_EQ(g->origin(), onTop->origin());
    EXPECT_FLOAT_EQ(g->angle(), w[0]->angle());
    EXPECT_EQ(g->boolForPropertyKey("flipped"), flipped);

    // A record of a free gap leaves a docked gap docked.
    Window* loose = nullptr;
    build([&](AccessorFloor& a) { loose = window(a, nullptr, {900, 900}); });
    const fw::Ref<GapGeometrics> free = GapGeometrics::gapGeometricsForGap(loose);
    EXPECT_TRUE(free->wallUnique().isNull());
    act([&](AccessorFloor& a) {
        loose->setOrigin({100, 300});
        loose->dockToWall(w[2], false, a.services.get());
        free->applyToGap(loose, a, floor);
    });
    EXPECT_EQ(loose->wall(), w[2]);
}

TEST_F(EditorMove, ApplyOriginWritesNodesAndLibraryItemsOnlyAndOnlyWhenChanged)
{
    std::vector<Wall*> w;
    Window* g = nullptr;
    build([&](AccessorFloor& a) {
        w = room(a, 0, 0, 400, 300);
        g = window(a, w[0], {200, 0});
    });
    Node* n = w[0]->originNode();
    const fw::Ref<WriteCounter> writes = WriteCounter::watch(n, {"properties.origin"});
    act([&](AccessorFloor&) {
        UndoMoveUtils::applyOrigin(fw::Point(50, 500), w[0]);  // a wall follows its nodes
        UndoMoveUtils::applyOrigin(n->origin(), n);            // unchanged: no write
    });
    EXPECT_EQ(writes->count, 0);
    EXPECT_EQ(w[0]->originNodeOrigin(), fw::Point(0, 0));
    act([&](AccessorFloor&) {
        UndoMoveUtils::applyOrigin(fw::Point(-10, 0), n);
        UndoMoveUtils::applyOrigin(fw::Point(150, 0), g);
    });
    EXPECT_EQ(writes->count, 1);
    EXPECT_EQ(n->origin(), fw::Point(-10, 0));
    EXPECT_EQ(g->origin(), fw::Point(150, 0));
    writes->stop();
}

TEST_F(EditorMove, FurnitureMoveUndoSetsTheBeginRotationAndRedoTheRotationOfWhenUndoRan)
{
    Furniture* f = nullptr;
    build([&](AccessorFloor& a) {
        room(a, 0, 0, 500, 400);
        f = cupboard(a, {100, 200});
    });
    const QString unique = f->unique();
    const std::string before = snapshot();
    dragFurniture(f, {30, -10}, 90);
    const std::string after = snapshot();
    ASSERT_NE(before, after);
    EXPECT_EQ(documentUndo->undoActionName(), QString("Move Furniture"));
    undo();
    EXPECT_EQ(f->origin(), fw::Point(100, 200));
    EXPECT_FLOAT_EQ(f->rotation(), 0);
    EXPECT_EQ(f->unique(), unique);
    EXPECT_EQ(snapshot(), before);
    redo();
    EXPECT_EQ(f->origin(), fw::Point(130, 190));
    EXPECT_FLOAT_EQ(f->rotation(), 90);
    expectRoundTrip(before, after);
}

TEST_F(EditorMove, GapMovesBetweenWallsOffAWallAndAlongAWall)
{
    std::vector<Wall*> w;
    Window* g = nullptr;
    build([&](AccessorFloor& a) {
        w = room(a, 0, 0, 400, 300);
        g = window(a, w[0], {200, 0});
        g->setValueForKeyPath(fw::Value(true), "properties.flipped");
    });
    struct Case {
        const char* name;
        fw::Point to;
        int into;  // wall index, -1 for none
    };
    const Case cases[] = {{"into another wall", {400, 150}, 1}, {"off its wall", {200, -200}, -1}, {"along its wall", {120, 0}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = snapshot();
        Wall* home = g->wall();
        ASSERT_EQ(home, w[0]);
        dragGap(g, c.to, c.into < 0 ? nullptr : w[size_t(c.into)]);
        const std::string after = snapshot();
        ASSERT_NE(before, after);
        undo();
        EXPECT_EQ(g->wall(), w[0]);
        EXPECT_TRUE(g->boolForPropertyKey("flipped"));
        EXPECT_EQ(snapshot(), before);
        redo();
        EXPECT_EQ(g->wall(), c.into < 0 ? nullptr : w[size_t(c.into)]);
        EXPECT_EQ(snapshot(), after);
        undo();  // back home for the next case
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(EditorMove, GapRequiresRedockTable)
{
    std::vector<Wall*> w;
    Window *docked = nullptr, *free = nullptr;
    build([&](AccessorFloor& a) {
        w = room(a, 0, 0, 400, 300);
        docked = window(a, w[0], {200, 0});
        free = window(a, nullptr, {900, 900});
    });
    struct Case {
        Gap* gap;
        QString wallUnique;
        bool expected;
    };
    const Case cases[] = {
        {docked, w[0]->unique(), false}, {docked, w[1]->unique(), true}, {docked, QString(), true},
        {free, QString(), false},        {free, QString(""), false},     {free, w[0]->unique(), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UndoMoveGapBase::gapRequiresRedock(c.gap, c.wallUnique), c.expected)
            << c.gap->unique().toStdString() << " " << c.wallUnique.toStdString();
}

TEST_F(EditorMove, WallDragUndoRestoresNodesRoomsAndTheOpeningsOfTheWallsAtItsNodes)
{
    std::vector<Wall*> w;
    build([&](AccessorFloor& a) {
        w = room(a, 0, 0, 400, 300);
        window(a, w[0], {100, 0});   // top, at the dragged wall's origin node
        door(a, w[1], {400, 200});   // the dragged wall itself
        window(a, w[2], {300, 300}); // bottom, at its destination node
        window(a, w[3], {0, 150});   // left, at neither node
    });
    ASSERT_EQ(ceilings().size(), 1u);
    const std::string before = snapshot();
    dragWall(w[1], {60, 0});
    const std::string after = snapshot();
    ASSERT_NE(before, after);
    EXPECT_NEAR(ceilings().front()->area(), 460.0 * 300, 1) << "the room grew with the wall";
    expectRoundTrip(before, after);
    EXPECT_EQ(documentUndo->undoActionName(), QString("Move Wall"));
}

TEST_F(EditorMove, SelectionDragOfThreeItemsUndoesEverythingTheyDragged)
{
    std::vector<Wall*> w;
    Furniture* f = nullptr;
    Window* g = nullptr;
    build([&](AccessorFloor& a) {
        w = room(a, 0, 0, 400, 300);
        g = window(a, w[1], {400, 150});
        f = cupboard(a, {100, 100});
    });
    const std::string before = snapshot();
    // Both nodes of the right wall and a cupboard: the wall and its window go along.
    dragSelection({w[1]->originNode(), w[1]->destinationNode(), f}, {50, 20});
    const std::string after = snapshot();
    ASSERT_NE(before, after);
    EXPECT_EQ(f->origin(), fw::Point(150, 120));
    EXPECT_EQ(g->wall(), w[1]);
    expectRoundTrip(before, after);
    EXPECT_EQ(documentUndo->undoActionName(), QString("Move Objects"));
}

TEST_F(EditorMove, NodeDragUndoMovesItBackAndTheRoomAndOpeningsFollow)
{
    std::vector<Wall*> w;
    build([&](AccessorFloor& a) {
        w = room(a, 0, 0, 400, 300);
        window(a, w[0], {300, 0});
        window(a, w[1], {400, 100});
    });
    Node* q = w[0]->destinationNode();
    const double area = ceilings().front()->area();
    const std::string before = snapshot();
    dragNode(q, {-40, 25});
    const std::string after = snapshot();
    ASSERT_NE(before, after);
    EXPECT_NE(ceilings().front()->area(), area);
    undo();
    EXPECT_EQ(q->origin(), fw::Point(400, 0));
    EXPECT_NEAR(ceilings().front()->area(), area, 1e-3) << "the surviving room took the node's move";
    EXPECT_EQ(snapshot(), before);
    redo();
    EXPECT_EQ(q->origin(), fw::Point(360, 25));
    expectRoundTrip(before, after);
}

// A room's inner corner at a node follows the walls there: dragging a node changes the rooms at
// the far ends of its walls, though it is none of their corners. Dragged, the plan's rooms have
// the areas of the same plan built afresh.
TEST_F(EditorMove, DraggingANodeRenewsTheRoomsAtTheFarEndsOfItsWalls)
{
    auto plan = [&](fw::Point moved) {
        Node* made = nullptr;
        build([&](AccessorFloor& a) {
            Node* n2 = node(a, 409, 45);
            Node* n3 = node(a, 383, 307);
            Node* n4 = node(a, 44, 344);
            Node* n5 = node(a, 900, -35);
            made = node(a, moved.x, moved.y);
            Node* n9 = node(a, 206, 379);
            wall(a, n3, n4), wall(a, n2, n5), wall(a, n5, made), wall(a, made, n3);
            wall(a, n2, n4)->setDelta(-1);
            wall(a, n2, n3), wall(a, n2, made), wall(a, n4, n9), wall(a, n3, n9);
        });
        return made;
    };
    auto areas = [&] {
        std::vector<std::string> out;
        for (Ceiling* c : ceilings())
            out.push_back(num(c->area()));
        std::sort(out.begin(), out.end());
        return out;
    };
    // The small room between (383, 307), (44, 344) and (206, 379) has no corner at the dragged node.
    dragNode(plan({848, 262}), {3, -10});
    const std::vector<std::string> dragged = areas();
    TearDown();
    SetUp();
    plan({851, 252});
    EXPECT_EQ(dragged, areas());
}

// A wall whose node stands on another wall's line, dragged off it, changes the rooms, not only
// their corners: its undo and redo find them again as the drag's own update did.
TEST_F(EditorMove, UndoingAWallDragOffAnotherWallsLineFindsTheRoomsAgain)
{
    Wall* dragged = nullptr;
    build([&](AccessorFloor& a) {
        Node* p = node(a, 0, 0);
        Node* q = node(a, 400, 0);
        Node* apex = node(a, 200, 300);
        Node* onBase = node(a, 200, 0);
        wall(a, p, q), wall(a, q, apex), wall(a, apex, p);
        dragged = wall(a, p, onBase);
        wall(a, onBase, q);
    });
    const std::string before = snapshot();
    dragWall(dragged, {0, 100});
    const std::string after = snapshot();
    ASSERT_NE(before, after);
    Ceiling* top = nullptr;
    for (Ceiling* c : ceilings())
        if (c->room()->containsNode(dragged->destinationNode()))
            top = c;
    ASSERT_TRUE(top) << "the node off the base is a corner of a room";
    expectRoundTrip(before, after);
}

// A selection drag is led by a node or an item of its own; a wall or a room surface leading it is
// logged (the editor drags their nodes instead), any other item is not.
TEST_F(EditorMove, AWallOrARoomLeadingASelectionDragIsLogged)
{
    std::vector<Wall*> w;
    Furniture* f = nullptr;
    build([&](AccessorFloor& a) {
        w = room(a, 0, 0, 400, 300);
        f = cupboard(a, {100, 100});
    });
    ASSERT_FALSE(ceilings().empty());
    struct Case {
        const char* what;
        fw::Object* first;
        bool logged;
    };
    const Case cases[] = {{"a wall", w[0], true}, {"a room's ceiling", ceilings().front(), true}, {"a cupboard", f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fw::LogCapture log;
        act([&](AccessorFloor& a) {
            const fw::Ref<fw::Array> selection = fw::Array::create({fw::Value(c.first)});
            facade->prepareUndoMoveSelectedItems(*selection, c.first, fw::Point(), fw::Ref<fw::Dictionary>(), nullptr, a);
        });
        EXPECT_EQ(log.contains("pFirstItem has invalid class, drag nodes instead"), c.logged) << log.lines().join('\n').toStdString();
    }
}
