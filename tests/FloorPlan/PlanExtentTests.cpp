// The plan's extent (every floor's items and the camera, as the view sizes itself by it) kept by
// the floors' item indexes as items move: after each edit of a table it equals a pass over every
// item, growing and shrinking with what moved. The item under the pointer, found through the same
// index, is the one a pass from the top finds, at rest and while a drag is held.
#include "GapToolFixture.h"

#include <functional>

using namespace gaptool_test;
using fw::Point;

namespace {
struct PlanExtent : GapToolFixture {
    // The kept region and that of a pass over the items, under one reading accessor.
    std::pair<ViewRegion, ViewRegion> regions()
    {
        AccessorDoc a(&document, AccessorReason::AdHocRead, false);
        return {view->doGetRegionOfItemsInCurrentLayer(a.services.get()),
                GraphicsView::optimalRectForAllObjectsInCurrentLayer(view.get(), a.services.get())};
    }
    Node* nodeAt(Point p)
    {
        AccessorFloor a(floor, AccessorReason::AdHocRead, false);
        for (const fw::Value& v : *floor->getNodes(a))
            if (auto* n = v.as<Node>(); n && n->origin() == p)
                return n;
        return nullptr;
    }
    Wall* added = nullptr;
};
}  // namespace

TEST_F(PlanExtent, TheKeptExtentIsThatOfAPassOverEveryItemAfterEachEdit)
{
    makeStandardView();
    const auto pressAndDragNode = [this](Point from, Point to) {
        return [this, from, to] {
            ASSERT_TRUE(nodeAt(from)) << "no node at " << from.x << "," << from.y;
            pressAndDrag(from, to);
        };
    };
    const auto releaseAt = [this](Point at) { return [this, at] { release(at); }; };
    // The drag steps are where the index is brought up by what moved (the list stays); a
    // release, an addition or a deletion may give the floor a new list.
    const std::vector<std::pair<const char*, std::function<void()>>> edits = {
        {"as opened", [] {}},
        {"a corner dragged out, held", pressAndDragNode(Point(400, 300), Point(900, 700))},
        {"dragged further, held", [this] { send(fw::EventType::LeftMouseDragged, Point(1200, 800)); }},
        {"dragged back in, held", [this] { send(fw::EventType::LeftMouseDragged, Point(420, 310)); }},
        {"released", releaseAt(Point(420, 310))},
        {"a wall far out added", [this] {
             AccessorFloor a(floor, AccessorReason::EditCommand, true);
             Node* n1 = static_cast<Node*>(FloorItemFactory::createNode(Point(-2000, -1500), nullptr, 250, false, a));
             Node* n2 = static_cast<Node*>(FloorItemFactory::createNode(Point(-1600, -1500), nullptr, 250, false, a));
             added = static_cast<Wall*>(FloorItemFactory::createWall(n1, n2, nullptr, false, a));
         }},
        {"its end dragged in, held", pressAndDragNode(Point(-1600, -1500), Point(-1000, -900))},
        {"its end dragged out, held", [this] { send(fw::EventType::LeftMouseDragged, Point(-2500, -1900)); }},
        {"released there", releaseAt(Point(-2500, -1900))},
        {"the wall deleted", [this] {
             select({added});
             view->delete_();
         }},
        {"zoomed", [this] { setZoomIndex(zoomIndex() + 1); }},
        {"a room on another floor", [this] { addRoom(addFloor(false), fw::Rect(3000, 3000, 500, 400)); }},
        {"the first corner dragged, held", pressAndDragNode(Point(0, 0), Point(-300, -200))},
        {"and back, held", [this] { send(fw::EventType::LeftMouseDragged, Point(0, 0)); }},
        {"released at home", releaseAt(Point(0, 0))},
    };
    std::optional<fw::Rect> previous;
    bool changed = false;
    for (const auto& [what, edit] : edits) {
        edit();
        const auto [kept, full] = regions();
        ASSERT_FALSE(full.isEmpty) << what;
        EXPECT_FALSE(kept.isEmpty) << what;
        EXPECT_EQ(kept.rect, full.rect) << what << ": kept " << kept.rect.origin.x << "," << kept.rect.origin.y << " "
                                        << kept.rect.size.width << "x" << kept.rect.size.height << ", pass "
                                        << full.rect.origin.x << "," << full.rect.origin.y << " "
                                        << full.rect.size.width << "x" << full.rect.size.height;
        changed |= previous && *previous != full.rect;
        previous = full.rect;
    }
    EXPECT_TRUE(changed);  // the edits moved the extent
}

namespace {
// What a pass from the top over the cursor's items finds first.
GraphicsBaseObject* topByPass(FloorView& view, fw::Point p, AccessorDoc& a)
{
    const auto items = view.doGetItemsInCurrentLayer_Cursor(a.services.get());
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if ((*it)->isBeingDragged() || (*it)->checkPointInObject(p))
            return it->get();
    return nullptr;
}
}  // namespace

TEST_F(PlanExtent, TheItemUnderThePointerIsTheOneAPassFromTheTopFinds)
{
    makeStandardView();
    const auto compare = [this](const char* when) {
        AccessorFloor a(floor, AccessorReason::AdHocRead, false);
        int found = 0;
        for (double x = -40; x <= 760; x += 20)
            for (double y = -40; y <= 340; y += 20) {
                GraphicsBaseObject* byPass = topByPass(*view, Point(x, y), a);
                EXPECT_EQ(view->topItemForCursor(Point(x, y), a), byPass) << when << " at " << x << "," << y;
                found += byPass != nullptr;
            }
        return found;
    };
    EXPECT_GT(compare("at rest"), 10);  // walls, nodes and windows under the pointer
    pressAndDrag(Point(400, 300), Point(450, 350));
    EXPECT_GT(compare("while a node is dragged"), 10);
    release(Point(450, 350));
    pressAndDrag(Point(200, 0), Point(200, 40));
    compare("while a wall is dragged");
    release(Point(200, 40));
    compare("after the drags");
}
