// The drag tool with the real floor view: a wall end dragged with synthesized mouse events
// merges into the node it is dropped on or cuts the wall it is dropped on, each as one undo
// step that undo takes back to the plan of before; a drop that joins nothing stays a move. The
// tool refuses disruptive commands while the mouse is down and chooses the cursor.
#include "FloorViewFixture.h"
#include "Classes/Building/FloorInternals.h"

#include "Classes/Base/CursorDesc.h"
#include "Classes/Base/CursorFactory.h"
#include "Classes/Building/Characteristic.h"
#include "Classes/Building/ModelQuery.h"
#include "Classes/FloorPlan/DragTool.h"
#include "Classes/Transactions/UndoFacade.h"

#include "Platform/UI/UndoManager.h"

#include <algorithm>

using fw::EventType;
using fw::Point;

namespace {
// Connects a real undo manager to the document and sends mouse events to the real view. Tests
// compare the plan as text before and after, so undo and redo are judged by the whole floor and
// not by single fields.
struct DragToolFixture : FloorViewFixture {
    void SetUp() override
    {
        // The facade is attached to the document before the floor is added, so all later changes
        // to the model find it in place.
        FloorViewFixture::SetUp();
        facade->initWithUndoManager(undoManager.get());
        document.facade = facade.get();
        floor = addFloor(true);
    }
    void TearDown() override
    {
        // The members of this struct are destroyed before those of the base, where the document
        // lives. The recorded actions are dropped and the facade is detached first, so the
        // document doesn't refer to a facade that is gone.
        undoManager->removeAllActions();
        document.facade = nullptr;
        FloorViewFixture::TearDown();
    }
    Node* node(AccessorFloor& a, double x, double y)
    {
        return static_cast<Node*>(FloorItemFactory::createNode(Point(x, y), nullptr, 250, false, a));
    }
    Wall* wall(AccessorFloor& a, Node* from, Node* to)
    {
        return static_cast<Wall*>(FloorItemFactory::createWall(from, to, nullptr, false, a));
    }
    std::vector<Node*> nodes() const
    {
        std::vector<Node*> out;
        for (const fw::Value& v : *floor->floorInternals().nodes)
            out.push_back(v.as<Node>());
        return out;
    }
    std::vector<Wall*> walls() const
    {
        std::vector<Wall*> out;
        for (const fw::Value& v : *floor->floorInternals().walls)
            out.push_back(v.as<Wall>());
        return out;
    }
    std::string plan() const
    {
        // The lines are sorted, so the order in the floor's arrays doesn't count, while the
        // identifiers do: an undo has to bring back the same items. Positions are rounded to a
        // tenth. Walls appear by identifier alone, and how they are joined shows in each node's
        // wall count.
        std::vector<std::string> lines;
        for (Node* n : nodes())
            lines.push_back(fw::format("node %@ {%.1f, %.1f} %i", n->unique(), n->origin().x, n->origin().y,
                                       int(n->walls().size()))
                                .toStdString());
        for (Wall* w : walls())
            lines.push_back("wall " + w->unique().toStdString());
        std::sort(lines.begin(), lines.end());
        std::string out;
        for (const std::string& l : lines)
            out += l + "\n";
        return out;
    }
    void select(fw::Object* item)
    {
        AccessorDoc a(&document, AccessorReason::EditCommand, true);
        a.SetSelection(item);
    }
    // Press on the item, drag in steps, release.
    void drag(Point from, Point to)
    {
        send(EventType::LeftMouseDown, from);
        // Four equal steps, the last one exactly on the target, so the final drag event is handled
        // at the point of the drop. From (300, 200) to (500, 0) they are (350, 150), (400, 100),
        // (450, 50) and (500, 0).
        for (int i = 1; i <= 4; ++i)
            send(EventType::LeftMouseDragged,
                 Point(from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4));
        send(EventType::LeftMouseUp, to);
        // Closes the event's undo group by hand, so that everything from press to release can be
        // undone as one step.
        undoManager->endEventGroup();
    }
    // Relies on the drag tool being the first in the list. With another tool there, the cast gives
    // null.
    DragTool* tool() const { return dynamic_cast<DragTool*>(view->toolManager()->tools().at(0).get()); }

    Floor* floor = nullptr;
    fw::Ref<fw::UndoManager> undoManager = fw::make<fw::UndoManager>();
    fw::Ref<UndoFacade> facade = fw::make<UndoFacade>();
};
}  // namespace

TEST_F(DragToolFixture, AWallEndDroppedOnANodeMergesIntoItAsOneUndoStep)
{
    Node *end = nullptr, *anchor = nullptr;
    {
        // The accessor ends with this block, before the view is made and the events are sent.
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        end = node(a, 300, 200);
        wall(a, node(a, 0, 0), end);
        anchor = node(a, 500, 0);
        wall(a, anchor, node(a, 500, 300));
    }
    makeView({});
    const std::string before = plan();
    select(end);
    drag(end->origin(), anchor->origin());
    // Of the four nodes the dropped one disappears, and its wall now ends at the anchor, which had
    // one wall before and has two now.
    EXPECT_EQ(nodes().size(), 3u) << plan();
    EXPECT_EQ(anchor->walls().size(), 2u);
    EXPECT_TRUE(undoManager->canUndo());
    const std::string after = plan();
    // The second round shows that a redo leaves a step that can be undone again, not just a plan
    // that looks right.
    for (int round = 0; round < 2; ++round) {
        undoManager->undo();
        EXPECT_EQ(plan(), before);
        // One undo uses up the whole history. The drop was a single step, and building the plan
        // has left none behind.
        EXPECT_FALSE(undoManager->canUndo());
        undoManager->redo();
        EXPECT_EQ(plan(), after);
    }
}

TEST_F(DragToolFixture, AWallEndDroppedOnTheMiddleOfAWallSplitsItThere)
{
    Node* end = nullptr;
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        end = node(a, 200, -200);
        wall(a, node(a, 200, -500), end);
        wall(a, node(a, 0, 0), node(a, 600, 0));  // the wall dropped on
    }
    makeView({});
    const std::string before = plan();
    select(end);
    // Into the wall's body (it lies on the negative side of its nodes' line).
    drag(end->origin(), Point(203, -8));
    // The dragged node ends its own wall and both halves of the split one. On the whole floor two
    // walls have become three.
    ASSERT_EQ(end->walls().size(), 3u) << plan();
    // On the wall's line, where the line from the fixed end through the mouse meets it.
    const Point at = end->origin();
    // A cross product of zero means that the node is in line with the fixed end (200, -500) and
    // the mouse (203, -8). At y 0 that line has an x of about 203.05, so the node is not simply
    // put below the mouse.
    EXPECT_NEAR((at.x - 200) * (-8 + 500) - (at.y + 500) * (203 - 200), 0, 1e-3);
    EXPECT_LE(std::fabs(at.y), 9.0 + 1e-6);
    EXPECT_EQ(walls().size(), 3u);
    const std::string after = plan();
    for (int round = 0; round < 2; ++round) {
        undoManager->undo();
        EXPECT_EQ(plan(), before);
        undoManager->redo();
        EXPECT_EQ(plan(), after);
    }
}

TEST_F(DragToolFixture, ANodeOfTwoWallsAndADropOnNothingStayPlainMoves)
{
    Node *corner = nullptr, *anchor = nullptr, *loose = nullptr;
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        corner = node(a, 300, 0);
        wall(a, node(a, 0, 0), corner);
        wall(a, corner, node(a, 300, 300));
        anchor = node(a, 600, 0);
        wall(a, anchor, node(a, 600, 300));
        loose = node(a, 0, 500);
        wall(a, node(a, 0, 800), loose);
    }
    makeView({});
    const size_t nodeCount = nodes().size();
    select(corner);
    // The corner ends two walls. Dropped exactly on the anchor it still stays a node of its own,
    // and the anchor keeps its single wall.
    drag(corner->origin(), anchor->origin());
    EXPECT_EQ(nodes().size(), nodeCount);
    EXPECT_EQ(anchor->walls().size(), 1u);
    select(loose);
    // This node has one wall like those that merge, but there is neither a node nor a wall at
    // (200, 500) to join.
    drag(loose->origin(), Point(200, 500));
    EXPECT_EQ(nodes().size(), nodeCount);
    EXPECT_EQ(loose->walls().size(), 1u);
}

TEST_F(DragToolFixture, WhileTheMouseIsDownDisruptiveCommandsAreRefused)
{
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        wall(a, node(a, 0, 0), node(a, 300, 0));
    }
    makeView({});
    DragTool* t = tool();
    ASSERT_TRUE(t);
    auto blocks = [t] {
        return std::vector<bool>{t->blocksUndo(), t->blocksDeleting(), t->blocksSelectionChange(), t->blocks2D3DSwitches()};
    };
    EXPECT_EQ(blocks(), std::vector<bool>(4, false));
    // The press lands on empty ground, far from the wall, so it is the held button that blocks the
    // commands and not a dragged item.
    send(EventType::LeftMouseDown, Point(800, 800));
    EXPECT_EQ(blocks(), std::vector<bool>(4, true));
    send(EventType::LeftMouseUp, Point(800, 800));
    EXPECT_EQ(blocks(), std::vector<bool>(4, false));
    EXPECT_FALSE(t->blocksContextMenus());
}

TEST_F(DragToolFixture, TheCursorIsAnOpenHandOverAnItemAClosedOneWhilePressedAndAnArrowElsewhere)
{
    Node* n = nullptr;
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        n = node(a, 0, 0);
        wall(a, n, node(a, 300, 0));
    }
    makeView({});
    AccessorDoc a(&document, AccessorReason::AdHocRead, false);
    auto name = [&](Point p, bool down) {
        // The cursor is asked of a static function that is told whether the button is down, so no
        // events are needed and no tool state plays a part.
        fw::Ref<ICursorDesc> c = DragTool::cursorDescForLocalCor(p, down, view.get(), a);
        return c ? c->cursorDescStr().toStdString() : std::string("nil");
    };
    const std::string open = CursorFactory::cursorDescOpenHand()->cursorDescStr().toStdString();
    const std::string closed = CursorFactory::cursorDescClosedHand()->cursorDescStr().toStdString();
    const std::string arrow = CursorFactory::cursorDescArrow()->cursorDescStr().toStdString();
    EXPECT_EQ(name(Point(0, 0), false), open);
    EXPECT_EQ(name(Point(0, 0), true), closed);
    EXPECT_EQ(name(Point(2000, 2000), false), arrow);
    // A press over empty ground keeps the arrow, since there is nothing to take hold of.
    EXPECT_EQ(name(Point(2000, 2000), true), arrow);
}

TEST_F(DragToolFixture, AConnectorThatCannotConnectRegistersNoUndoStepAndAnswersFailure)
{
    Node* end = nullptr;
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        end = node(a, 200, -200);
        wall(a, node(a, 200, -500), end);
        wall(a, node(a, 0, 0), node(a, 600, 0));
    }
    makeView({});
    // Lying on the wall, but no drag has left a snap suggestion naming it.
    const Point onWall(200, -8);
    // Starts as true, so the false expected below has to come from the call.
    bool connected = true;
    fw::LogCapture log;
    {
        AccessorFloor a(floor, AccessorReason::MouseUp, true);
        a.SetSelection(end);
        // The node is put on the wall directly, without drag steps, which are what would leave a
        // suggestion behind.
        end->setOrigin(onWall);
        connected = view->nodeMergeDragManager()->tryToFinalizeDrag(end, onWall, a);
    }
    // Closes the group before the history is checked, so a step registered by mistake would count.
    undoManager->endEventGroup();
    EXPECT_FALSE(connected);
    EXPECT_FALSE(undoManager->canUndo());
    EXPECT_EQ(walls().size(), 2u);
    EXPECT_EQ(end->walls().size(), 1u);
    EXPECT_TRUE(log.contains("currentSuggestion"));
}
