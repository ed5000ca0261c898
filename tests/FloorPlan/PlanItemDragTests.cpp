// Nodes and walls dragged with synthesized mouse events through the real floor view: a lone node
// snaps to the grid of its wall or onto a node it merges with; a lone wall's drag is one undo step
// that gives back its nodes, the walls around it and the doors and windows exactly; several
// selected walls keep to the axis the modifier locks and move back as one step.
#include "GapToolFixture.h"

#include "Classes/FloorPlan/NodeSnapManager.h"

#include <algorithm>
#include "Classes/FloorPlan/MultiSelectionSnapManager.h"

using namespace gaptool_test;
using fw::Point;

namespace {
struct PlanItemDrags : GapToolFixture {
    void SetUp() override
    {
        GapToolFixture::SetUp();
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        freeEnd = static_cast<Node*>(FloorItemFactory::createNode(Point(700, 250), nullptr, 250, false, a));
        auto* far = static_cast<Node*>(FloorItemFactory::createNode(Point(700, 0), nullptr, 250, false, a));
        free = static_cast<Wall*>(FloorItemFactory::createWall(far, freeEnd, nullptr, false, a));
        window(Point(700, 180), free, a);
        window(Point(400, 100), wallOf(a, 1), a);  // on the room's right wall
        window(Point(300, 0), wallOf(a, 0), a);    // on the top wall, which the right wall's drag stretches
    }
    void window(Point at, Wall* wall, AccessorFloor& a)
    {
        FloorItemFactory::createWindow(at, true, nullptr, "Window", "Models:TestWindow.xml", nullptr, wall, a);
    }
    Wall* wallOf(AccessorFloor& a, int index) { return floor->getWalls(a)->objectAtIndex(index).as<Wall>(); }
    // A point inside the wall's body halfway between y0 and y1 of a vertical wall at x.
    Point onVerticalWall(Wall* wall, double x, double y)
    {
        return wall->checkPointInObject(Point(x + 5, y), 0) ? Point(x + 5, y) : Point(x - 5, y);
    }
    size_t nodeCount()
    {
        AccessorFloor a(floor, AccessorReason::AdHocRead, false);
        return size_t(floor->getNodes(a)->count());
    }
    // Every node, wall and door or window of the floor, as text to the fourth decimal.
    std::string plan()
    {
        std::vector<std::string> lines;
        AccessorFloor a(floor, AccessorReason::AdHocRead, false);
        for (const fw::Value& v : *floor->getNodes(a))
            if (auto* n = v.as<Node>())
                lines.push_back(fw::format("node %@ {%.4f, %.4f} %i", n->unique(), n->origin().x, n->origin().y,
                                           int(n->walls().size()))
                                    .toStdString());
        for (const fw::Value& v : *floor->getWalls(a))
            if (auto* w = v.as<Wall>())
                lines.push_back(fw::format("wall %@ %@-%@", w->unique(), w->originNode()->unique(),
                                           w->destinationNode()->unique())
                                    .toStdString());
        for (const fw::Value& v : *floor->getGaps(a))
            if (auto* g = v.as<Gap>())
                lines.push_back(fw::format("gap %@ {%.4f, %.4f} %.4f on %@", g->unique(), g->origin().x, g->origin().y,
                                           g->angle(), g->wall() ? g->wall()->unique() : QString("-"))
                                    .toStdString());
        std::sort(lines.begin(), lines.end());
        std::string out;
        for (const std::string& l : lines)
            out += l + "\n";
        return out;
    }
    // Undo and redo twice: each time the plan of before, then the plan of after.
    void expectUndoRedo(const std::string& before, const std::string& after)
    {
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            documentUndo->undo();
            EXPECT_EQ(plan(), before);
            documentUndo->redo();
            EXPECT_EQ(plan(), after);
        }
    }
    Node* freeEnd = nullptr;
    Wall* free = nullptr;
};
}  // namespace

TEST_F(PlanItemDrags, ALoneNodeSnapsWhileDraggedAndLandsWhereTheSnapSaid)
{
    makeStandardView();
    NodeSnapManager* snap = view->nodeSnapManager();
    const struct {
        const char* what;
        Point to;
        INodeDragSnapRule* rule;
        bool highlightsAnchor;
        Point lands;
        size_t nodesAfter;
    } cases[] = {
        {"near the line of its wall: the far end's x", Point(706, 420), snap->gridRule(), false, Point(700, 420), 6},
        {"near the room's corner: onto that node, merged", Point(404, 296), snap->mergeDragRule(), true,
         Point(400, 300), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = plan();
        const int steps = undoSteps();
        select({freeEnd});
        pressAndDrag(freeEnd->origin(), c.to);
        EXPECT_EQ(snap->currentRule(), c.rule);
        ASSERT_NE(snap->currentSuggestion(), nullptr);
        EXPECT_EQ(snap->currentSuggestion()->highlightsAnchorNode(), c.highlightsAnchor);
        EXPECT_EQ(freeEnd->origin(), c.lands);
        release(c.to);
        EXPECT_EQ(nodeCount(), c.nodesAfter);
        ASSERT_EQ(undoSteps(), steps + 1);
        const std::string after = plan();
        expectUndoRedo(before, after);
        documentUndo->undo();
        ASSERT_EQ(plan(), before);
    }
}

// The lone wall's step was registered by a name nothing answered, and its start was read from
// the wall's own origin, which is not where its nodes stand.
TEST_F(PlanItemDrags, ALoneWallsDragIsOneStepGivingBackItsNodesWallsAndWindowsExactly)
{
    makeStandardView();
    Wall* right = wallAt(1);
    const std::string before = plan();
    for (const Point by : {Point(120, 0), Point(-80, 0)}) {
        SCOPED_TRACE(by.x);
        select({right});
        const Point from = onVerticalWall(right, 400, 220);
        drag(from, Point(from.x + by.x, from.y + by.y));
        EXPECT_NEAR(right->originNodeOrigin().x, 400 + by.x, 1e-9);
        EXPECT_NEAR(right->destinationNodeOrigin().x, 400 + by.x, 1e-9);
        ASSERT_EQ(undoSteps(), 1);
        const std::string after = plan();
        ASSERT_NE(after, before);
        expectUndoRedo(before, after);
        documentUndo->undo();
        ASSERT_EQ(plan(), before);
        documentUndo->removeAllActions();
    }
}

// A wall or node leading the drag asked the view for its multi-selection snap manager by a name
// the view did not answer, so such a selection never snapped.
TEST_F(PlanItemDrags, SeveralWallsKeepToTheLockedAxisAndMoveBackAsOneStep)
{
    makeStandardView();
    Wall* right = wallAt(1);
    const std::string before = plan();
    const Point freeFar = free->originNodeOrigin(), rightTop = right->originNodeOrigin();
    select({free, right});
    const Point from = onVerticalWall(free, 700, 60), to(from.x + 60, from.y + 80);
    pressAndDrag(from, to, fw::OptionKeyMask);  // the vertical lock, held once the mouse is down
    EXPECT_NE(view->multiSelectionSnapManager()->currentRule(), nullptr);
    release(to, fw::OptionKeyMask);
    sendFlags(0);
    EXPECT_EQ(free->originNodeOrigin(), Point(freeFar.x, freeFar.y + 80));
    EXPECT_EQ(right->originNodeOrigin(), Point(rightTop.x, rightTop.y + 80));
    ASSERT_EQ(undoSteps(), 1);
    expectUndoRedo(before, plan());
}

// Nodes and walls asked the view by a name it did not answer to redraw the area a move touches.
TEST_F(PlanItemDrags, AMovedNodeOrWallMarksItsAreaAndItsNeighboursForRedrawing)
{
    makeStandardView();
    for (Selectable* item : std::initializer_list<Selectable*>{freeEnd, wallAt(1)}) {
        view->setNeedsDisplay(false);
        item->invalidateWNCInvalRect();
        EXPECT_TRUE(view->needsDisplay());
        EXPECT_EQ(view->dirtyRectForTesting(), view->modelRectToViewRect(item->wncInvalRect_IncludingNeighbours()));
    }
}
