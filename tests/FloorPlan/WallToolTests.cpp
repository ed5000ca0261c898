// The wall tool driven through the floor view with synthesized moves, clicks and keys: chains of
// walls, rooms, starting and ending on nodes and walls, cancelling, one undo step per wall, and
// nodes deleted under the tool.
#include "WallToolFixture.h"

#include "Classes/Transactions/UndoNewWallCommands.h"

using fw::Point;

// Drives the wall tool with synthesized clicks, moves and keys, then checks the plan, the tool's
// own state and the undo stack together. A typical test selects the tool, clicks a chain and
// compares snapshot() strings from before and after, so undo and redo have to restore the plan as
// written there and not just its counts. The first click places a start node and later clicks fix
// walls, with a cursor wall trailing the mouse until the chain closes, meets a node or wall, or is
// cancelled. The splitting object counts its calls, which shows when a wall was cut. The peer
// struct opens the tool's list of new walls to the test of a deleted node.
struct WallToolTestPeer {
    static const WallList& newWallsList(const WallTool& tool) { return tool._newWallsList(); }
};

namespace {
struct WallToolTest : WallToolFixture {
    void drawChain(std::initializer_list<Point> points)
    {
        for (const Point& p : points)
            click(p);
    }
    // Where the user clicks on a wall: inside its drawn body, level with a point of its axis.
    static Point onBody(Wall* w, Point axisPoint)
    {
        // The drawn body need not lie centred on the axis, so the offset between the middle of the
        // body's box and the middle of the axis is added to the axis point. With an axis from (0,
        // 0) to (400, 0) and a box from y 0 to y 20, the offset is (0, 10), and axis point (150,
        // 0) becomes a click at (150, 10).
        const fw::Rect b = w->intersectionPath()->bounds();
        const Point s = w->originNodeOrigin(), e = w->destinationNodeOrigin();
        const Point mid((s.x + e.x) / 2, (s.y + e.y) / 2);
        return Point(axisPoint.x + b.origin.x + b.size.width / 2 - mid.x, axisPoint.y + b.origin.y + b.size.height / 2 - mid.y);
    }
    // Matches within half a unit instead of exactly, and gives the first such node, or null when
    // there is none. Callers assert the result before they use it.
    Node* nodeAt(Point p) const
    {
        for (Node* n : nodes())
            if (std::hypot(n->origin().x - p.x, n->origin().y - p.y) < 0.5)
                return n;
        return nullptr;
    }
};
}  // namespace

TEST_F(WallToolTest, AClosedChainOfFourWallsIsOneRoomAndEndsTheTool)
{
    selectTool(ToolManager::WallToolIndex);
    drawChain({at(0, 0), at(400, 0), at(400, 300), at(0, 300)});
    EXPECT_EQ(walls().size(), 4u);  // three fixed, and the cursor wall
    EXPECT_TRUE(wallTool().cursorNode());
    EXPECT_TRUE(wallTool().blocksUndo());
    // The wall count stays at four: the cursor wall is gone and a fixed wall closes the ring.
    // There are four nodes and not five because that wall ends on the start node instead of making
    // one of its own.
    click(at(0, 0));

    EXPECT_EQ(toolIndex(), ToolManager::DragToolIndex);
    EXPECT_FALSE(wallTool().cursorNode());
    EXPECT_FALSE(wallTool().cursorWall());
    ASSERT_EQ(walls().size(), 4u);
    ASSERT_EQ(nodes().size(), 4u);
    // Two walls at each node prove that the ring is joined at the start as well. Two nodes lying
    // on one spot would look the same on screen but have one wall each.
    for (Node* n : nodes())
        EXPECT_EQ(n->walls().size(), 2u);
    for (Wall* w : walls())
        EXPECT_FALSE(w->isCursorWall());
    ASSERT_EQ(rooms().size(), 1u);
    // 400 by 300 gives 120000, the area spanned by the clicked corners, so the thickness of the
    // walls takes nothing off it.
    EXPECT_NEAR(rooms()[0]->area(), 400.0 * 300.0, 1.0);
    // Closing a room decides the sides by itself: no align handle.
    EXPECT_FALSE(align().alignHandle());
    EXPECT_FALSE(floor->dockingNode());
    EXPECT_FALSE(log.contains("_dntype"));
    EXPECT_FALSE(log.contains("wrong proceed type"));
}

TEST_F(WallToolTest, EachWallIsOneUndoStepBackToTheEmptyPlanAndForwardAgain)
{
    selectTool(ToolManager::WallToolIndex);
    // states[i] is the plan with i fixed walls. The first click fixes none and is not recorded, so
    // four walls give five entries. The entries in the middle are taken while a cursor wall still
    // hangs on the chain, yet must equal the plan after an undo, so snapshot() has to leave the
    // cursor wall out.
    std::vector<std::string> states{snapshot()};
    click(at(0, 0));
    for (Point p : {at(400, 0), at(400, 300), at(0, 300), at(0, 0)}) {
        click(p);
        states.push_back(snapshot());
    }
    ASSERT_EQ(states.size(), 5u);
    EXPECT_EQ(states.front(), "");
    EXPECT_NE(states.back().find("room area"), std::string::npos);

    // Runs from 4 down to 1, each undo leading from states[i] to states[i - 1]. The index is
    // unsigned, so the loop has to stop before 0, where i - 1 would wrap around.
    for (size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(canUndo()) << i;
        undo();
        EXPECT_EQ(snapshot(), states[i - 1]) << "after undoing wall " << i;
    }
    EXPECT_FALSE(canUndo());
    EXPECT_TRUE(walls().empty());
    EXPECT_TRUE(nodes().empty());
    // The redo run starts from the empty plan that the loop above ended in, so redo number i has
    // to give states[i].
    for (size_t i = 1; i < states.size(); ++i) {
        redo();
        EXPECT_EQ(snapshot(), states[i]) << "after redoing wall " << i << log.lines().join("\n").toStdString();
    }
}

TEST_F(WallToolTest, AChainStartedInsideAWallSplitsItAndTheFirstWallsUndoJoinsItAgain)
{
    Node* a = addNode(at(0, 0));
    Node* b = addNode(at(400, 0));
    Wall* w = addWall(a, b);
    // The unique is copied before the click, because w is not used again once the wall has been
    // split.
    const QString wallUnique = w->unique();
    const std::string before = snapshot();

    selectTool(ToolManager::WallToolIndex);
    click(onBody(w, at(200, 0)));
    // The wall is cut by the starting click itself, before any new wall is fixed. The node made by
    // the cut becomes the docking node, from which the first wall of the chain starts.
    EXPECT_EQ(splitting.calls, 1);
    EXPECT_EQ(wallTool().dockingNodeType(), WTDockingNodeTypeCreatedBySplit);
    Node* split = nodeAt(at(200, 0));
    ASSERT_TRUE(split);
    EXPECT_EQ(floor->dockingNode(), split);
    click(at(200, 200));
    // Escape drops the cursor wall that hangs from (200, 200) and keeps the wall already fixed.
    key(fw::KeyCode::Escape);

    EXPECT_EQ(toolIndex(), ToolManager::DragToolIndex);
    EXPECT_EQ(walls().size(), 3u);  // two halves and the new wall
    ASSERT_TRUE(nodeAt(at(200, 0)));
    // Three walls meet here: the two halves and the drawn one.
    EXPECT_EQ(nodeAt(at(200, 0))->walls().size(), 3u);
    ASSERT_TRUE(nodeAt(at(200, 200)));
    const std::string drawn = snapshot();

    // One step: the drawn wall and the split.
    undo();
    EXPECT_EQ(snapshot(), before);
    ASSERT_EQ(walls().size(), 1u);
    // The joined wall has its old unique again, so whatever refers to the wall by unique still
    // finds it after the undo.
    EXPECT_EQ(walls()[0]->unique(), wallUnique);
    EXPECT_FALSE(canUndo());
    redo();
    EXPECT_EQ(snapshot(), drawn);
}

TEST_F(WallToolTest, EndingOnANodeOrOnAWallConnectsThereAndEndsTheTool)
{
    // Both endings run through the same steps. On a node the new wall joins the one there, giving
    // two walls; on a wall the target is cut first, giving two halves and the new wall, three in
    // all.
    struct Case {
        const char* name;
        bool onWall;
    };
    for (const Case& c : {Case{"node", false}, Case{"wall", true}}) {
        SCOPED_TRACE(c.name);
        Node* a = addNode(at(0, 300));
        Node* b = addNode(at(400, 300));
        Wall* w = addWall(a, b);
        const std::string before = snapshot();
        const Point target = c.onWall ? at(200, 300) : at(400, 300);

        selectTool(ToolManager::WallToolIndex);
        click(at(200, 0));
        click(c.onWall ? onBody(w, target) : target);
        EXPECT_EQ(toolIndex(), ToolManager::DragToolIndex);
        EXPECT_FALSE(wallTool().cursorNode());
        Node* end = nodeAt(target);
        ASSERT_TRUE(end);
        EXPECT_EQ(end->walls().size(), c.onWall ? 3u : 2u);
        EXPECT_EQ(walls().size(), c.onWall ? 3u : 2u);
        EXPECT_EQ(splitting.calls, c.onWall ? 1 : 0);
        // A free chain ending on another wall cannot tell the sides: the handle is offered.
        EXPECT_TRUE(align().alignHandle());
        const std::string drawn = snapshot();

        undo();
        EXPECT_EQ(snapshot(), before);
        redo();
        EXPECT_EQ(snapshot(), drawn);
        // The redo above put the wall back, so it is undone once more to leave just the two nodes
        // and their wall for the cleanup.
        undo();

        align().hideAlignHandle();
        // The recorded actions belong to items that are about to be deleted, so they go first and
        // the next case starts with an empty undo stack.
        undoManager->removeAllActions();
        AccessorFloor cleanup(floor, AccessorReason::EditCommand, true);
        // The nodes are gathered before any is deleted, since deleting changes the list that
        // nodes() reads. The references keep the objects alive, so isValid() can still be asked of
        // a node that went along with an earlier one.
        std::vector<fw::Ref<Node>> left;
        for (Node* n : nodes())
            left.emplace_back(n);
        for (const fw::Ref<Node>& n : left)
            if (n->isValid())
                FloorItemFactory::deleteNode(n.get(), cleanup);
        // The fixture lives through both cases, and the counter is compared with the calls of one
        // case.
        splitting.calls = 0;
    }
}

TEST_F(WallToolTest, EscapeCancelsTheOpenChainAndKeepsTheFixedWalls)
{
    selectTool(ToolManager::WallToolIndex);
    // A single click and Esc leave nothing.
    click(at(0, 0));
    // One click makes two nodes, the fixed start and the one under the cursor. Escape has to
    // remove both, as no wall was fixed to keep the start.
    EXPECT_EQ(nodes().size(), 2u);
    key(fw::KeyCode::Escape);
    EXPECT_EQ(toolIndex(), ToolManager::DragToolIndex);
    EXPECT_TRUE(nodes().empty());
    EXPECT_TRUE(walls().empty());
    EXPECT_FALSE(canUndo());

    // Two fixed walls stay; the cursor wall goes.
    selectTool(ToolManager::WallToolIndex);
    // Three clicks fix two walls with three nodes. The move then stretches the cursor wall, so
    // that Escape meets it at full length.
    drawChain({at(0, 0), at(300, 0), at(300, 200)});
    move(at(100, 250));
    key(fw::KeyCode::Escape);
    EXPECT_EQ(walls().size(), 2u);
    EXPECT_EQ(nodes().size(), 3u);
    EXPECT_FALSE(wallTool().cursorNode());
    EXPECT_FALSE(floor->dockingNode());
    for (Wall* w : walls())
        EXPECT_FALSE(w->isCursorWall());
    EXPECT_FALSE(log.contains("_cursorNode still exists!"));
}

TEST_F(WallToolTest, EscapeRightAfterStartingInAWallRestoresTheWallUnsplit)
{
    Node* a = addNode(at(0, 0));
    Node* b = addNode(at(400, 0));
    Wall* w = addWall(a, b);
    const QString unique = w->unique();
    const std::string before = snapshot();
    selectTool(ToolManager::WallToolIndex);
    click(onBody(w, at(150, 0)));
    move(at(150, 100));
    // The two halves and the cursor wall. Nothing has been fixed yet, so Escape has to join the
    // halves again, and it leaves no undo step behind.
    ASSERT_EQ(walls().size(), 3u);
    key(fw::KeyCode::Escape);
    EXPECT_EQ(snapshot(), before);
    ASSERT_EQ(walls().size(), 1u);
    EXPECT_EQ(walls()[0]->unique(), unique);
    EXPECT_FALSE(canUndo());
}

TEST_F(WallToolTest, ClickingTwiceOnOneSpotEndsTheChainWithoutAShortWall)
{
    selectTool(ToolManager::WallToolIndex);
    drawChain({at(0, 0), at(300, 0)});
    // The cursor wall would run from (300, 0) to (300, 0). It is dropped and the chain ends, and
    // this click adds no undo step, so a single undo below empties the plan.
    click(at(300, 0));
    EXPECT_EQ(toolIndex(), ToolManager::DragToolIndex);
    ASSERT_EQ(walls().size(), 1u);
    const Point a = walls()[0]->originNodeOrigin(), b = walls()[0]->destinationNodeOrigin();
    // The wall that stays is the drawn one of length 300, not a leftover of the second click.
    EXPECT_GE(std::hypot(b.x - a.x, b.y - a.y), 299.0);
    EXPECT_EQ(nodes().size(), 2u);
    undo();
    EXPECT_TRUE(walls().empty());
    EXPECT_FALSE(canUndo());
}

TEST_F(WallToolTest, TheToolSurvivesANodeOfItsChainDeletedUnderIt)
{
    selectTool(ToolManager::WallToolIndex);
    drawChain({at(0, 0), at(300, 0), at(300, 200)});
    move(at(100, 200));
    // After three clicks the chain goes on from (300, 200), so that is the docking node. Deleting
    // it takes the second fixed wall and the cursor wall with it, and the wall from (0, 0) to
    // (300, 0) is the one left.
    Node* docking = dynamic_cast<Node*>(floor->dockingNode());
    ASSERT_TRUE(docking);
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        FloorItemFactory::deleteNode(docking, a);
    }
    EXPECT_TRUE(log.contains("NODE ALREADY DELETED!"));
    EXPECT_FALSE(wallTool().cursorNode());
    EXPECT_FALSE(wallTool().cursorWall());
    EXPECT_FALSE(floor->dockingNode());
    // The list holds references, which would keep a deleted wall's object alive, so its validity
    // is checked and not just its presence.
    for (const fw::Ref<Wall>& w : WallToolTestPeer::newWallsList(wallTool()))
        EXPECT_TRUE(w->isValid());
    EXPECT_EQ(walls().size(), 1u);

    // Drawing goes on with a new chain.
    move(at(50, 300));
    // With the old chain gone this click starts a new one instead of fixing a wall from the old
    // end. The next click fixes one wall, which makes two with the survivor.
    click(at(0, 400));
    click(at(300, 400));
    key(fw::KeyCode::Escape);
    EXPECT_EQ(walls().size(), 2u);
    for (Wall* w : walls())
        EXPECT_TRUE(w->isValid());
}

TEST_F(WallToolTest, WhileDrawingTheToolRefusesUndoDeletingSelectionMenusAndSwitches)
{
    selectTool(ToolManager::WallToolIndex);
    WallTool& tool = wallTool();
    auto blocks = [&] {
        return std::vector<bool>{tool.blocksUndo(), tool.blocksDeleting(), tool.blocksSelectionChange(),
                                 tool.blocksContextMenus(), tool.blocks2D3DSwitches()};
    };
    // Selecting the tool blocks nothing. The five answers turn true with the first click of a
    // chain and false again once it is cancelled.
    EXPECT_EQ(blocks(), std::vector<bool>(5, false));
    click(at(0, 0));
    EXPECT_EQ(blocks(), std::vector<bool>(5, true));
    const fw::Rect visible = view->visiblePartOfModelRect();
    // The point lies 50 beyond the right edge but within the height of the visible part, so the
    // horizontal overshoot alone has to start the scrolling.
    EXPECT_TRUE(tool.doAutoscrollByMouseMoved(Point(visible.maxX() + 50, visible.origin.y + 10)));
    EXPECT_FALSE(tool.doAutoscrollByMouseMoved(at(10, 10)));
    key(fw::KeyCode::Escape);
    EXPECT_EQ(blocks(), std::vector<bool>(5, false));
    EXPECT_FALSE(tool.doAutoscrollByMouseDragged(Point(visible.maxX() + 50, visible.origin.y + 10)));
}

TEST_F(WallToolTest, TheVirtualWallToolDrawsVirtualWallsAndNeverOffersTheHandle)
{
    Node* a = addNode(at(0, 300));
    Node* b = addNode(at(400, 300));
    Wall* w = addWall(a, b);
    selectTool(ToolManager::VirtualWallToolIndex);
    click(at(200, 0));
    click(at(400, 0));
    click(onBody(w, at(200, 300)));
    EXPECT_EQ(toolIndex(), ToolManager::DragToolIndex);
    // The chain has two walls, one from (200, 0) to (400, 0) and one on to the clicked wall. The
    // halves of that ordinary wall stay ordinary, so the count is two although the plan holds more
    // walls.
    int virtuals = 0;
    for (Wall* w : walls())
        virtuals += w->isVirtualWall() ? 1 : 0;
    EXPECT_EQ(virtuals, 2);
    EXPECT_FALSE(align().alignHandle());
}

TEST_F(WallToolTest, TheCursorNodeFollowsTheMouseAndTheWheel)
{
    selectTool(ToolManager::WallToolIndex);
    click(at(0, 0));
    move(at(250, 130));
    ASSERT_TRUE(wallTool().cursorNode());
    EXPECT_NEAR(wallTool().cursorNode()->origin().x, at(250, 130).x, 0.5);
    EXPECT_NEAR(wallTool().cursorNode()->origin().y, at(250, 130).y, 0.5);
    // The wheel moves the plan under a resting mouse, so the tool takes the point passed here and
    // moves the cursor node as it does for a mouse move.
    view->toolManager()->scrollWheel(at(260, 170));
    EXPECT_NEAR(wallTool().cursorNode()->origin().x, at(260, 170).x, 0.5);
    EXPECT_NEAR(wallTool().cursorNode()->origin().y, at(260, 170).y, 0.5);
    key(fw::KeyCode::Escape);
}

TEST_F(WallToolTest, TheScrollableAreaOnlyGrowsWhileTheToolIsSelected)
{
    selectTool(ToolManager::WallToolIndex);
    WallTool& tool = wallTool();
    // The accessor is a temporary that lives until the end of this full expression, which covers
    // the call.
    EXPECT_TRUE(tool.optimalRectForAllViews(*std::make_unique<AccessorDoc>(&document, 36, false), view.get()).isEmpty);
    const fw::Rect start = tool.area();
    ViewRegion region;
    tool.uniteWithCurrentViewPortInModelBounds(&region, view.get());
    EXPECT_FALSE(region.isEmpty);
    // The region may only grow: it contains the earlier area, unless that had no width yet. The
    // tool's own area then covers the region too, and the region's left edge and width are whole
    // numbers.
    EXPECT_TRUE(fw::containsRect(region.rect, start) || start.size.width == 0);
    EXPECT_TRUE(fw::containsRect(tool.area(), region.rect));
    EXPECT_EQ(region.rect.origin.x, std::floor(region.rect.origin.x));
    EXPECT_EQ(region.rect.size.width, std::floor(region.rect.size.width));
}

TEST(WallToolRecords, NameTheirHitsAndRefuseThePlainInitialiser)
{
    // The value 7 is no known hit and falls back to the name of the undefined one.
    const std::vector<std::pair<int, QString>> hits{{WTHitUndefined, "WTHitUndefined"},
                                                    {WTHitBackground, "WTHitBackground"},
                                                    {WTHitNode, "WTHitNode"},
                                                    {WTHitWall, "WTHitWall"},
                                                    {7, "WTHitUndefined"}};
    for (const auto& [hit, name] : hits)
        EXPECT_EQ(WTUndoDesc::hitDesc(hit), name);
    fw::LogCapture log;
    fw::make<WTUndoDesc>()->init();
    fw::make<WTSplitDesc>()->init();
    EXPECT_EQ(log.count("invalid initializer!"), 2);
    auto d = fw::make<WTUndoDesc>();
    d->initWithBeginHit(WTHitUndefined, nullptr);
    EXPECT_TRUE(log.contains("hit == WTHitUndefined"));
    // With no split recorded the getter gives null and logs it, so a caller has to expect null.
    EXPECT_EQ(d->beginSplitWallCPDesc(), nullptr);
    EXPECT_TRUE(log.contains("_beginSplitWallCPDesc"));
}

TEST_F(WallToolTest, AWallSplittingWallsAtBothEndsUndoesAndRedoesWithTheSameUniquesTwice)
{
    Wall* top = addWall(addNode(at(0, 0)), addNode(at(400, 0)));
    Wall* bottom = addWall(addNode(at(0, 300)), addNode(at(400, 300)));
    const QString topUnique = top->unique(), bottomUnique = bottom->unique();
    const std::string before = snapshot();
    selectTool(ToolManager::WallToolIndex);
    click(onBody(top, at(200, 0)));
    click(onBody(bottom, at(200, 300)));
    EXPECT_EQ(toolIndex(), ToolManager::DragToolIndex);
    EXPECT_EQ(splitting.calls, 2);
    // Each of the two walls is cut in half, which makes four, and the new wall between them is the
    // fifth.
    EXPECT_EQ(walls().size(), 5u);
    const std::string drawn = snapshot();

    // The second round undoes what the redo put back rather than what was drawn, so it fails if
    // the redo gives the halves or the new wall other uniques.
    for (int cycle = 0; cycle < 2; ++cycle) {
        SCOPED_TRACE(cycle);
        undo();
        EXPECT_EQ(snapshot(), before);
        std::vector<QString> uniques;
        for (Wall* w : walls())
            uniques.push_back(w->unique());
        // Looked up by value, because the order of the walls after joining is not part of the
        // check.
        EXPECT_NE(std::find(uniques.begin(), uniques.end(), topUnique), uniques.end());
        EXPECT_NE(std::find(uniques.begin(), uniques.end(), bottomUnique), uniques.end());
        EXPECT_FALSE(canUndo());
        redo();
        EXPECT_EQ(snapshot(), drawn);
    }
    EXPECT_FALSE(log.contains("no splitWall for unique"));
}

TEST_F(WallToolTest, WithoutAWallSplitAClickOnAWallStartsNothing)
{
    // The fixture's splitting is released before the absent one is installed. The scope object has
    // a name so that it stays in force until the end of the test.
    splittingScope.reset();
    fw::Seam<IWallToolSplitting>::Scope none(&IWallToolSplitting::absent());
    Wall* w = addWall(addNode(at(0, 0)), addNode(at(400, 0)));
    const std::string before = snapshot();
    selectTool(ToolManager::WallToolIndex);
    click(onBody(w, at(200, 0)));
    EXPECT_EQ(toolIndex(), ToolManager::DragToolIndex);
    EXPECT_FALSE(wallTool().cursorNode());
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(canUndo());
}

TEST_F(WallToolTest, ARedoWithoutTheWallsDescriptionMakesNoWallAndItsUndoFindsNothing)
{
    Node* a = addNode(at(0, 0));
    Node* b = addNode(at(300, 0));
    fw::Ref<CPDesc> da, db;
    {
        AccessorDoc acc(&document, AccessorReason::AdHocRead, false);
        // The descriptions are read under a read accessor whose block closes before the edit
        // accessor below is opened.
        da = fw::ref_cast<CPDesc>(a->cpdesc(acc.services.get()));
        db = fw::ref_cast<CPDesc>(b->cpdesc(acc.services.get()));
    }
    const std::string before = snapshot();
    {
        AccessorDoc acc(&document, AccessorReason::EditCommand, true);
        auto redo = fw::make<RedoWTNewWall>();
        redo->initWithActionName("STR_UNDO_CREATE", nullptr, da, db, false, false, QString(), QString(), nullptr, nullptr,
                                 acc);
        // Without a wall description the redo returns false and changes nothing, yet it still
        // registers its undo, as canUndo() shows further down.
        EXPECT_FALSE(redo->doExecute(acc));
    }
    EXPECT_EQ(snapshot(), before);
    // Closes the open undo group, so that the action registered above can be undone as a step.
    undoManager->endEventGroup();
    ASSERT_TRUE(canUndo());
    undo();  // the registered undo finds no wall
    EXPECT_TRUE(log.contains("-[UndoWTNewWall doExecute:] - wall == NULL"));
    EXPECT_EQ(snapshot(), before);
}
