// The align handle: where its buttons sit at every zoom, hover previews that leave nothing behind,
// a click that aligns the chain, and the ways the handle goes away.
#include "WallToolFixture.h"

using fw::Point;

namespace {
// The shared start for the tests below. The chain is copied out of the handle by value, so the
// walls' deltas can still be read after the handle has gone. An ASSERT in the drawing helper
// leaves just that helper, which is why it returns void.
struct AlignTest : WallToolFixture {
    WallList chain;
    // A chain of two walls drawn onto the end of a free wall: the tool cannot tell the sides.
    void drawOpenChain()
    {
        // The free wall runs from (0,300) to (400,300). The clicks then draw (100,0) to (400,0)
        // and (400,0) to (400,300), so the second wall ends on the free wall's end b and is the
        // one the handle sits on.
        Node* a = addNode(at(0, 300));
        Node* b = addNode(at(400, 300));
        addWall(a, b);
        selectTool(ToolManager::WallToolIndex);
        click(at(100, 0));
        click(at(400, 0));
        click(at(400, 300));
        ASSERT_TRUE(align().alignHandle());
        chain = align().alignHandle()->getNewWalls();
        ASSERT_EQ(chain.size(), 2u);
    }
    // Reads the alignment of the walls in chain order. The tests expect 1 for both walls after the
    // left button and -1 after the right one.
    std::vector<float> deltas() const
    {
        std::vector<float> out;
        for (const fw::Ref<Wall>& w : chain)
            out.push_back(w->delta());
        return out;
    }
    Point leftButton() const { return align().alignHandle()->leftArea()->center(); }
    Point rightButton() const { return align().alignHandle()->rightArea()->center(); }
    // Hides the fixture's non-const function of the same name, so that the const helpers above can
    // call it. Those helpers need a handle to be showing, because they dereference it unchecked.
    AlignManager& align() const { return *view->alignManager(); }
};
}  // namespace

TEST_F(AlignTest, TheButtonsSitBesideTheLastWallAtTheSameScreenDistanceAtEveryZoom)
{
    drawOpenChain();
    AlignHandle* handle = align().alignHandle();
    Wall* pre = handle->preWall();
    const MLine axis = pre->centralLine();
    const Point mid((axis.start.x + axis.end.x) / 2, (axis.start.y + axis.end.y) / 2);
    EXPECT_NEAR(handle->center().x, mid.x, 1e-9);
    EXPECT_NEAR(handle->center().y, mid.y, 1e-9);
    // Adding 720 before the modulo keeps the result from going negative. A wall at 270 degrees
    // gives 270 + 270 + 720 = 1260 for the left button, which comes out as 180.
    auto norm = [](float a) { return std::fmod(a + 720.0f, 360.0f); };
    EXPECT_NEAR(handle->rightArea()->angle(), norm(pre->angle() + 90), 1e-3);
    EXPECT_NEAR(handle->leftArea()->angle(), norm(pre->angle() + 270), 1e-3);
    const double z = view->zoomFactor();
    for (AlignHandleArea* area : {handle->leftArea(), handle->rightArea()}) {
        const Point c = area->center();
        // The distance has a fixed part in plan units and a part that shrinks as the zoom grows:
        // 82.5 at zoom 1, 68.75 at zoom 2. The tolerance of 1/z is one unit on screen.
        EXPECT_NEAR(std::hypot(c.x - mid.x, c.y - mid.y), 55.0 + 27.5 / z, 1.0 / z);
        EXPECT_NEAR(area->bounds().size.width, 32.0 / z, 1.0 / z);
        EXPECT_TRUE(area->hitByPoint(c));
        EXPECT_FALSE(area->hitByPoint(mid));
        // A NaN coordinate must count as a miss and be logged; the log is checked once after the
        // loop.
        EXPECT_FALSE(area->hitByPoint(Point(NAN, c.y)));
    }
    EXPECT_TRUE(log.contains("pPt contains nan-values"));
    // The two buttons lie on opposite sides of the wall.
    const Point l = handle->leftArea()->center(), r = handle->rightArea()->center();
    // The mean of the two centres falls on the wall's middle only if they are equally far from it
    // in opposite directions.
    EXPECT_NEAR((l.x + r.x) / 2, mid.x, 1.0 / z);
    EXPECT_NEAR((l.y + r.y) / 2, mid.y, 1.0 / z);
    // A zoom change removes the handle.
    fvDocument->setValueForKeyPath(fw::Value(4), "properties.zoomIndex");
    EXPECT_FALSE(align().alignHandle());
}

TEST_F(AlignTest, HoveringPreviewsASideAndLeavingTheHandleTakesThePreviewBack)
{
    drawOpenChain();
    const std::vector<float> shown = deltas();
    // Taken after the chain is drawn, so the comparison at the end counts just what the hovering
    // and Escape add.
    const int steps = undoManager->undoCount();
    EXPECT_EQ(align().highlight(), AlignManager::HighlightNone);

    move(leftButton());
    EXPECT_EQ(deltas(), std::vector<float>(2, 1.0f));
    EXPECT_TRUE(align().alignHandle()->leftArea()->isHighlighted());
    // This point lies 150 from the middle of the last wall, which is at (400,150). At zoom 1 a
    // button reaches 55 + 27.5 + 16 = 98.5 from there, so the mouse is off both buttons.
    move(at(250, 150));
    EXPECT_EQ(deltas(), shown);
    EXPECT_EQ(align().highlight(), AlignManager::HighlightNone);
    move(rightButton());
    EXPECT_EQ(deltas(), std::vector<float>(2, -1.0f));

    // Going away while hovered (Esc, a zoom change, a deletion) keeps no preview in the model.
    key(fw::KeyCode::Escape);
    EXPECT_FALSE(align().alignHandle());
    EXPECT_EQ(deltas(), shown);
    EXPECT_EQ(align().highlight(), AlignManager::HighlightNone);
    // Nor did the hovering leave steps of its own for undo.
    EXPECT_EQ(undoManager->undoCount(), steps);
}

TEST_F(AlignTest, ANewHandleStartsWithNoSideHovered)
{
    drawOpenChain();
    move(leftButton());
    ASSERT_EQ(align().highlight(), AlignManager::HighlightLeft);
    // Node and wall are read from the handle now, because hiding it takes away the way to reach
    // them.
    Node* latest = align().alignHandle()->latestNode();
    Wall* pre = align().alignHandle()->preWall();
    align().hideAlignHandle();
    // Read after hiding, which has already withdrawn the left preview, so this is the chain's real
    // alignment.
    const std::vector<float> shown = deltas();

    align().showAlignHandleForLatestNode(latest, pre, chain, false);
    ASSERT_TRUE(align().alignHandle());
    // The mouse still rests where the left button was hovered, yet showing a handle highlights
    // nothing until the next move arrives.
    EXPECT_EQ(align().highlight(), AlignManager::HighlightNone);
    // The same side hovered again previews it again.
    move(leftButton());
    EXPECT_EQ(deltas(), std::vector<float>(2, 1.0f));
    move(at(250, 150));
    EXPECT_EQ(deltas(), shown);
}

TEST_F(AlignTest, ClickingAButtonAlignsTheChainAndTheClickReachesNothingElse)
{
    drawOpenChain();
    // A click that also reached the wall tool could add a node under the button, which the count
    // would show.
    const size_t nodeCount = nodes().size();
    const Point button = rightButton();
    EXPECT_TRUE(view->blockMouseAt(button));
    move(button);
    press(button);
    // The pressed state has to be checked between press and release, since the release carries out
    // the alignment and removes the handle.
    EXPECT_TRUE(align().alignHandle()->rightArea()->isPressed());
    release(button);
    EXPECT_FALSE(align().alignHandle());
    EXPECT_EQ(deltas(), std::vector<float>(2, -1.0f));
    EXPECT_EQ(nodes().size(), nodeCount);
    // The alignment chosen stays: moving over the plan afterwards changes nothing.
    move(at(250, 150));
    EXPECT_EQ(deltas(), std::vector<float>(2, -1.0f));
}

TEST_F(AlignTest, PressingAButtonAndDraggingOffChangesNothing)
{
    drawOpenChain();
    const std::vector<float> shown = deltas();
    // The position is fetched once, before any event that might remove the handle.
    const Point button = leftButton();
    press(button);
    drag(at(250, 150));
    EXPECT_FALSE(align().alignHandle()->leftArea()->isPressed());
    release(at(250, 150));
    // The press began on a button, so releasing at (250,150) keeps the handle. In the next test a
    // press begun at that same point removes it.
    ASSERT_TRUE(align().alignHandle());
    EXPECT_EQ(deltas(), shown);
}

TEST_F(AlignTest, APressElsewhereOrDeletingAWallOfTheChainRemovesTheHandle)
{
    drawOpenChain();
    press(at(250, 150));
    release(at(250, 150));
    EXPECT_FALSE(align().alignHandle());

    // The handle is put back by hand over the same chain, with the last wall as its wall, so that
    // the undo below deletes the very wall it sits beside.
    align().showAlignHandleForLatestNode(chain.back()->destinationNode(), chain.back().get(), chain, true);
    ASSERT_TRUE(align().alignHandle());
    const size_t before = walls().size();
    undo();  // the last wall of the chain goes
    EXPECT_EQ(walls().size(), before - 1);
    EXPECT_FALSE(align().alignHandle()) << log.lines().join("\n").toStdString();
}

TEST_F(AlignTest, ASecondHandleOrAnEmptyChainIsRefused)
{
    drawOpenChain();
    AlignHandle* first = align().alignHandle();
    // A handle is already showing, so the call must leave it in place and just log. The same call
    // after hiding fails for another reason, the empty chain.
    align().showAlignHandleForLatestNode(nullptr, chain.back().get(), chain, false);
    EXPECT_EQ(align().alignHandle(), first);
    EXPECT_TRUE(log.contains("_alignHandle already created!"));
    align().hideAlignHandle();
    align().showAlignHandleForLatestNode(nullptr, chain.back().get(), WallList(), false);
    EXPECT_FALSE(align().alignHandle());
    EXPECT_TRUE(log.contains("!(pNewWalls) || ([pNewWalls count] == 0)"));
    AccessorDoc a(&document, AccessorReason::AdHocRead, false);
    // No handle exists at this point, so highlighting a side has nothing to act on and must end in
    // a log entry.
    align().highlightLeft(a);
    EXPECT_TRUE(log.contains("_alignHandle"));
    fw::make<AlignHandle>()->init();
    fw::make<AlignHandleArea>()->init();
    // One message from each of the two classes, whose plain init is not a valid way to make them.
    EXPECT_EQ(log.count("invalid initializer!"), 2);
}
