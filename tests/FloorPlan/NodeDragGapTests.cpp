// A wall end dragged onto another node with the real floor view: the window of the dragged end's
// wall follows the drag, and undoing the connection puts it back exactly where it stood before
// the drag began; a drop that connects nothing is one step that does the same.
#include "GapToolFixture.h"

using namespace gaptool_test;
using fw::Point;

namespace {
struct NodeDragGaps : GapToolFixture {
    void SetUp() override
    {
        GapToolFixture::SetUp();
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        end = static_cast<Node*>(FloorItemFactory::createNode(Point(700, 250), nullptr, 250, false, a));
        auto* far = static_cast<Node*>(FloorItemFactory::createNode(Point(700, 0), nullptr, 250, false, a));
        free = static_cast<Wall*>(FloorItemFactory::createWall(far, end, nullptr, false, a));
        window = static_cast<Window*>(FloorItemFactory::createWindow(Point(700, 180), true, nullptr, "Window",
                                                                     "Models:TestWindow.xml", nullptr, free, a));
    }
    std::string windowState()
    {
        Gap* g = nullptr;
        for (Gap* each : itemsOf<Gap>(true))
            if (each->unique() == windowUnique)
                g = each;
        if (!g)
            return "gone";
        return fw::format("{%.4f, %.4f} %.4f on %@", g->origin().x, g->origin().y, g->angle(),
                          g->wall() ? g->wall()->unique() : QString("-"))
            .toStdString();
    }
    Node* end = nullptr;
    Wall* free = nullptr;
    Window* window = nullptr;
    QString windowUnique;
};
}  // namespace

TEST_F(NodeDragGaps, UndoingAConnectionPutsTheDraggedEndsWindowBackExactly)
{
    makeStandardView();
    windowUnique = window->unique();
    const std::string before = windowState();
    select({end});
    drag(end->origin(), Point(400, 300));  // onto the room's corner
    const std::string after = windowState();
    ASSERT_NE(after, before);
    ASSERT_EQ(undoSteps(), 1);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        documentUndo->undo();
        EXPECT_EQ(windowState(), before);
        documentUndo->redo();
        EXPECT_EQ(windowState(), after);
    }
}

TEST_F(NodeDragGaps, ADropOnNothingIsOneStepThatPutsTheWindowBackExactly)
{
    makeStandardView();
    windowUnique = window->unique();
    const std::string before = windowState();
    select({end});
    drag(end->origin(), Point(900, 400));
    const std::string after = windowState();
    ASSERT_NE(after, before);
    ASSERT_EQ(undoSteps(), 1);
    documentUndo->undo();
    EXPECT_EQ(windowState(), before);
    EXPECT_EQ(end->origin(), Point(700, 250));
    documentUndo->redo();
    EXPECT_EQ(windowState(), after);
}

TEST_F(NodeDragGaps, AWallsBodyAnswersAPointInsideItWithoutAHitMode)
{
    makeStandardView();
    // Half-way along the free wall, inside its body (on whichever side it lies).
    const Point inside = free->checkPointInObject(Point(700 + 5, 60), 0) ? Point(705, 60) : Point(695, 60);
    EXPECT_TRUE(free->checkPointInObject(inside));
    EXPECT_FALSE(free->checkPointInObject(Point(760, 60)));
}
