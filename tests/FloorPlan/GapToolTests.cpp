// The door, window and stair tools driven by clicks on a floor view: each click makes one item,
// docked into the wall under it (doors and windows) or centred on it (stairs), selected, as one
// undo step; the tool stays selected; Esc or a click onto an item of the kind ends it.
#include "GapToolFixture.h"

#include "Classes/Base/CursorFactory.h"
#include "Classes/FloorPlan/GapTools.h"
#include "Classes/Model/Stair.h"

using namespace gaptool_test;
using fw::Point;

namespace {
struct GapTools : GapToolFixture {
    void SetUp() override
    {
        GapToolFixture::SetUp();
        makeStandardView();
    }
};
}  // namespace

TEST_F(GapTools, ADoorOrWindowClickedOntoAWallIsDockedSelectedAndOneUndoStep)
{
    struct Case {
        const char* name;
        int tool;
        const fw::Class* kind;
        const char* undoName;
    };
    const Case cases[] = {
        {"door", ToolManager::DoorToolIndex, &Door::staticClass(), "New Door"},
        {"window", ToolManager::WindowToolIndex, &Window::staticClass(), "New Window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        documentUndo->removeAllActions();
        setToolIndex(c.tool);
        click(Point(200, 0));
        const std::vector<Gap*> gaps = itemsOf<Gap>(true);
        ASSERT_EQ(gaps.size(), 1u);
        Gap* g = gaps[0];
        EXPECT_TRUE(g->isKindOfClass(*c.kind));
        EXPECT_EQ(g->wall(), wallAt(0));
        EXPECT_EQ(staged(), std::vector<fw::Object*>{g});
        EXPECT_EQ(toolIndex(), c.tool);
        EXPECT_EQ(undoSteps(), 1);
        EXPECT_EQ(documentUndo->undoActionName(), QString::fromLatin1(c.undoName));
        const QString unique = g->unique();

        documentUndo->undo();
        EXPECT_TRUE(itemsOf<Gap>(true).empty());
        documentUndo->redo();
        ASSERT_EQ(itemsOf<Gap>(true).size(), 1u);
        EXPECT_EQ(itemsOf<Gap>(true)[0]->unique(), unique);
        EXPECT_EQ(itemsOf<Gap>(true)[0]->wall(), wallAt(0));
        documentUndo->undo();
        EXPECT_TRUE(itemsOf<Gap>(true).empty());
    }
}

TEST_F(GapTools, TheToolStaysSelectedSoThatEachClickPlacesOneMore)
{
    setToolIndex(ToolManager::WindowToolIndex);
    click(Point(100, 0));
    click(Point(400, 150));
    click(Point(250, 300));
    const std::vector<Gap*> gaps = itemsOf<Gap>(true);
    ASSERT_EQ(gaps.size(), 3u);
    EXPECT_EQ(gaps[0]->wall(), wallAt(0));
    EXPECT_EQ(gaps[1]->wall(), wallAt(1));
    EXPECT_EQ(gaps[2]->wall(), wallAt(2));
    EXPECT_EQ(staged(), std::vector<fw::Object*>{gaps[2]});
    EXPECT_EQ(undoSteps(), 3);
    EXPECT_EQ(toolIndex(), ToolManager::WindowToolIndex);
}

TEST_F(GapTools, AClickOffEveryWallPlacesNothingAndTheCursorSaysSoBeforehand)
{
    for (int tool : {int(ToolManager::DoorToolIndex), int(ToolManager::WindowToolIndex)}) {
        SCOPED_TRACE(tool);
        setToolIndex(tool);
        ITool* t = view->toolManager()->selectedTool();
        AccessorFloor a(floor, AccessorReason::AdHocRead, false);
        fw::Ref<ICursorDesc> onWall = t->cursorDescForLocalCor(Point(200, 0), a);
        fw::Ref<ICursorDesc> inRoom = t->cursorDescForLocalCor(Point(200, 150), a);
        ASSERT_TRUE(onWall && inRoom);
        EXPECT_TRUE(onWall->isEqualToCursorDesc(CursorFactory::cursorDescCrosshair().get()));
        EXPECT_FALSE(inRoom->isEqualToCursorDesc(onWall.get()));
        EXPECT_EQ(inRoom->cursorDescStr(), QString("CursorDescOperationNotAllowed"));
    }
    click(Point(200, 150));
    click(Point(-300, -300));
    EXPECT_TRUE(itemsOf<Gap>(true).empty());
    EXPECT_EQ(undoSteps(), 0);
    EXPECT_EQ(toolIndex(), ToolManager::WindowToolIndex);
}

TEST_F(GapTools, AClickOntoAnExistingOpeningGoesBackToTheDragToolAndMakesNothing)
{
    setToolIndex(ToolManager::WindowToolIndex);
    click(Point(200, 0));
    ASSERT_EQ(itemsOf<Gap>(true).size(), 1u);
    setToolIndex(ToolManager::DoorToolIndex);
    click(Point(200, 0));
    EXPECT_EQ(itemsOf<Gap>(true).size(), 1u);
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(toolIndex(), ToolManager::DragToolIndex);
}

TEST_F(GapTools, AStairIsCentredOnTheClickWithTheHintsSizeSelectedAndOneUndoStep)
{
    setToolIndex(ToolManager::StairToolIndex);
    ASSERT_TRUE(view->stairHintManager()->isActive());
    click(Point(200, 150));
    const std::vector<Stair*> stairs = itemsOf<Stair>(false);
    ASSERT_EQ(stairs.size(), 1u);
    EXPECT_NEAR(stairs[0]->origin().x, 200 - 50, 0.01);
    EXPECT_NEAR(stairs[0]->origin().y, 150 - 150, 0.01);
    EXPECT_EQ(staged(), std::vector<fw::Object*>{stairs[0]});
    EXPECT_EQ(toolIndex(), ToolManager::StairToolIndex);
    EXPECT_EQ(undoSteps(), 1);
    // The hint follows the click.
    EXPECT_EQ(view->stairHintManager()->cursor(), Point(200, 150));
    // Its picture, 100 × 300 to whole pixels, and 20 pixels round it to repaint.
    const fw::Size picture = view->stairHintManager()->itemSize();
    const double z = view->zoomFactor(), grow = 20 / z;
    EXPECT_NEAR(picture.width, 100, 1 / z);
    EXPECT_NEAR(picture.height, 300, 1 / z);
    EXPECT_EQ(view->stairHintManager()->bounds(), fw::Rect(200 - picture.width / 2 - grow, 150 - picture.height / 2 - grow,
                                                          picture.width + 2 * grow, picture.height + 2 * grow));

    // A click onto the stair ends the tool. (The test's document reads no templates: the stair
    // takes the size its model would give it.)
    stairs[0]->setSize(fw::Size(100, 300));
    click(Point(210, 100));
    EXPECT_EQ(itemsOf<Stair>(false).size(), 1u);
    EXPECT_EQ(toolIndex(), ToolManager::DragToolIndex);
    EXPECT_FALSE(view->stairHintManager()->isActive());

    documentUndo->undo();
    EXPECT_TRUE(itemsOf<Stair>(false).empty());
}

TEST_F(GapTools, AStairToolWithoutItsLibraryModelMakesNothing)
{
    models.models.erase("Models:Stairs/Config/C_Stair_Simple_1.xml");
    setToolIndex(ToolManager::StairToolIndex);
    fw::LogCapture log;
    click(Point(200, 150));
    EXPECT_TRUE(itemsOf<Stair>(false).empty());
    EXPECT_EQ(undoSteps(), 0);
    EXPECT_TRUE(log.contains("-[StairTool doCreateStair:accessor:] - libData == NULL"));
}

TEST_F(GapTools, EscapeEndsEachPlacingToolAndOtherKeysPassOn)
{
    for (int tool : {int(ToolManager::DoorToolIndex), int(ToolManager::WindowToolIndex),
                     int(ToolManager::StairToolIndex)}) {
        SCOPED_TRACE(tool);
        setToolIndex(tool);
        ITool* t = view->toolManager()->selectedTool();
        auto other = fw::Event::keyEvent(fw::EventType::KeyDown, Point(), 0, 0, window.get(), "a", "a", false,
                                         fw::KeyCode::A);
        auto esc = fw::Event::keyEvent(fw::EventType::KeyDown, Point(), 0, 0, window.get(), "\x1b", "\x1b", false,
                                       fw::KeyCode::Escape);
        AccessorFloor a(floor, AccessorReason::KeyDown, true);
        EXPECT_FALSE(t->keyDown(other.get(), a));
        EXPECT_EQ(toolIndex(), tool);
        EXPECT_TRUE(t->keyDown(esc.get(), a));
        EXPECT_EQ(toolIndex(), ToolManager::DragToolIndex);
    }
}

TEST_F(GapTools, ThePlacingToolsBlockContextMenusAndNothingElse)
{
    for (int tool : {int(ToolManager::DoorToolIndex), int(ToolManager::WindowToolIndex),
                     int(ToolManager::StairToolIndex)}) {
        SCOPED_TRACE(tool);
        ITool* t = view->toolManager()->tools().at(size_t(tool)).get();
        EXPECT_TRUE(t->blocksContextMenus());
        EXPECT_FALSE(t->blocksUndo());
        EXPECT_FALSE(t->blocksDeleting());
        EXPECT_FALSE(t->blocksSelectionChange());
        EXPECT_FALSE(t->blocks2D3DSwitches());
        EXPECT_TRUE(t->doAutoscrollByMouseDragged(Point()));
        EXPECT_TRUE(t->doAutoscrollByMouseMoved(Point()));
    }
}
