// The end of an action reaches the plan view: its scrollable area grows with the plan, and the
// cursor follows the tool under the pointer.
#include "FloorViewFixture.h"

#include "Classes/Base/CursorFactory.h"
#include "Classes/Transactions/QueueContext.h"
#include "Classes/Transactions/UpdateGraphSeams.h"
#include "Classes/Transactions/UpdateMap.h"

#include "Platform/Core/Seam.h"

namespace {
struct FloorViewUpdaterTest : FloorViewFixture {
    void SetUp() override
    {
        FloorViewFixture::SetUp();
        ground = addFloor(true);
        addRoom(ground, fw::Rect(0, 0, 600, 400));
        makeView();
    }
    Floor* ground = nullptr;
};
}  // namespace

TEST_F(FloorViewUpdaterTest, TheViewGrowsToAPlanDrawnBeyondIt)
{
    const fw::Size before = view->frame().size;
    const fw::Rect far(-4000, -3000, 9000, 7000);
    addRoom(ground, far);
    // The whole plan fits in the view at its zoom, without anyone asking the view.
    EXPECT_GE(view->frame().size.width, far.size.width * view->zoomFactor() - 1);
    EXPECT_GE(view->frame().size.height, far.size.height * view->zoomFactor() - 1);
    EXPECT_GT(view->frame().size.width, before.width);
}

TEST_F(FloorViewUpdaterTest, TheCursorIsTheToolsAnswerWhereThePointerIs)
{
    IViewUpdaters& updaters = fw::Seam<IViewUpdaters>::get();
    ASSERT_NE(&updaters, &IViewUpdaters::absent());
    // A stored pointer location wins over where the system's pointer is.
    QueueContext q;
    q.mouseLocation = std::make_unique<fw::Point>(300, 200);
    EXPECT_EQ(MouseLocationForQueueContext(&q, view.get()), fw::Point(300, 200));
    EXPECT_EQ(MouseLocationForQueueContext(nullptr, nullptr), fw::Point());

    view->cursorManager()->setCursorDesc(CursorFactory::cursorDescCrosshair());
    AccessorDoc a(&document, AccessorReason::AdHocChange, false);
    const fw::Ref<ICursorDesc> expected = view->toolManager()->cursorDescForLocalCor(fw::Point(300, 200), a);
    ASSERT_TRUE(expected);
    ASSERT_FALSE(expected->isEqualToCursorDesc(CursorFactory::cursorDescCrosshair().get()));
    updaters.updateCursor(a, &q, false);
    ASSERT_TRUE(view->cursorManager()->cursorDesc());
    EXPECT_TRUE(view->cursorManager()->cursorDesc()->isEqualToCursorDesc(expected.get()));
}
