// The rubber band's corner, snapping and label boxes.
#include "ModelFixtures.h"

#include "Classes/Base/CursorFactory.h"
#include "Classes/Model/SelectionRectItemMap.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/Model/SelectionRect.h"
#include "Platform/Core/Log.h"
#include "Platform/Graphics/Image.h"

#include <gtest/gtest.h>

using fw::Point;
using fw::Rect;

namespace {
// Whether the descriptor's cursor shows the named picture.
bool showsImage(const fw::Ref<ICursorDesc>& desc, const char* name)
{
    auto cursor = desc ? desc->cursor() : fw::Ref<fw::Cursor>();
    auto image = fw::Image::imageNamed(name);
    return cursor && image && cursor->qimage() == image->qimage().convertToFormat(cursor->qimage().format());
}
}  // namespace

TEST(SelectionRect, StartsEmptyWithTheEdgeOfAZeroLengthDrag)
{
    Plan plan;
    GVEvent e = plan.event(Point(300, 300));
    auto rect = fw::make<SelectionRect>();
    rect->initWithGraphicsView(plan.view.get(), Point(300, 300), 1, &e, &plan.accessor);
    EXPECT_EQ(rect->edge(), 135);
    EXPECT_EQ(plan.accessor.triggers.count("CURSOR"), 1);
    EXPECT_EQ(rect->currentRect().size, fw::Size(0, 0));
    EXPECT_TRUE(showsImage(rect->cursorDesc(), "ResizeCursorNE"));
}

TEST(SelectionRect, EdgeFollowsTheDragDirection)
{
    struct Case {
        double dx, dy;
        int edge;
    };
    const Case cases[] = {{10, 10, 225}, {-10, 10, 135}, {-10, -10, 45}, {10, -10, 315},
                          {10, 0, 225},  {0, 10, 225},   {0, -10, 45},   {-10, 0, 135}};
    Plan plan;
    for (const Case& c : cases) {
        auto rect = fw::make<SelectionRect>();
        rect->initWithGraphicsView(plan.view.get(), Point(300, 300), 1, nullptr, &plan.accessor);
        rect->setEndPointInViewCors(Point(300 + c.dx, 300 + c.dy), nullptr, &plan.accessor);
        EXPECT_EQ(rect->edge(), c.edge) << c.dx << ", " << c.dy;
    }
}

TEST(SelectionRect, SnapsToWholeNumbersAndPlacesItsLabels)
{
    Plan plan;
    auto rect = fw::make<SelectionRect>();
    rect->initWithGraphicsView(plan.view.get(), Point(10, 10), 1, nullptr, &plan.accessor);
    rect->setEndPointInViewCors(Point(10.4, 20), nullptr, &plan.accessor);
    EXPECT_EQ(rect->currentRect(), Rect(10.5, 10.5, 0, 10));
    rect->setEndPointInViewCors(Point(10.6, 20), nullptr, &plan.accessor);
    EXPECT_EQ(rect->currentRect().size.width, 1);

    rect->setEndPointInViewCors(Point(110, 60), nullptr, &plan.accessor);
    EXPECT_FLOAT_EQ(rect->labelWidth(), 100);
    EXPECT_FLOAT_EQ(rect->labelHeight(), 50);
    fw::Rect w, h, a;
    ASSERT_TRUE(rect->labelBoxes(w, h, a));  // edge 225: beside the south-east corner (110, 60)
    EXPECT_EQ(w, Rect(40, 75, 70, 20));
    EXPECT_EQ(h, Rect(125, 40, 70, 20));
    EXPECT_EQ(a, Rect(125, 75, 70, 20));
    EXPECT_TRUE(showsImage(rect->cursorDesc(), "ResizeCursorNW"));

    fw::LogCapture log;
    auto plain = fw::make<SelectionRect>();
    plain->init();
    EXPECT_TRUE(log.contains("-[SelectionRect init] - invalid initializer! ('SelectionRect')"));
    EXPECT_EQ(plain->currentRect(), Rect());
}

TEST(SelectionRectItemMap, RemembersTheStatesAtTheStartAndNeverCountsRepresentations)
{
    Plan plan;
    auto camera = fw::make<CameraRep>();
    camera->initWithGraphicsLayer(plan.layer.get());
    plan.layer->items.push_back(camera);
    plan.accessor.AddToSelection(plan.a.get());
    plan.accessor.AddToSelection(camera.get());

    auto map = fw::make<SelectionRectItemMap>();
    map->initWithAccessor(&plan.accessor, plan.view.get());
    plan.accessor.ClearSelection();  // later changes do not count
    EXPECT_TRUE(map->itemIsSelected(plan.a.get()));
    EXPECT_FALSE(map->itemIsSelected(plan.b.get()));
    EXPECT_FALSE(map->itemIsSelected(camera.get()));  // the camera stands for the view, never counts

    fw::LogCapture log;
    auto stranger = TestBox::boxIn(plan.layer.get(), Point(0, 0), fw::Size(10, 10));
    EXPECT_FALSE(map->itemIsSelected(stranger.get()));
    EXPECT_EQ(log.count("-[SelectionRectItemMap itemIsSelected:] - fallback used : TestBox"), 1);
    fw::make<SelectionRectItemMap>()->init();
    EXPECT_TRUE(log.contains("-[SelectionRectItemMap init] - invalid initializer! ('SelectionRectItemMap')"));
}
