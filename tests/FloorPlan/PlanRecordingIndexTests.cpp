// The floor view looks a pass's items up in an index of the floor by their bounds: after every kind
// of edit the index answers exactly the items a walk over the whole floor would, in its order, so
// a pass over a small window meets only what is there.
#include "FloorViewFixture.h"

#include "Classes/Model/GraphicsBaseObject.h"
#include "Classes/Model/Selectable.h"

#include <QtGui/QImage>

#include <algorithm>
#include <functional>
#include <random>

using fw::Point;

namespace {

struct PlanRecordingIndex : FloorViewFixture {
    Floor* floor = nullptr;
    std::vector<fw::Object*> nodes;
    std::vector<fw::Object*> walls;

    // Short walls in a wide grid: most of them far outside the window.
    void addWallGrid(int side, double pitch)
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        for (int i = 0; i < side; ++i)
            for (int j = 0; j < side; ++j) {
                fw::Object* n0 = FloorItemFactory::createNode(Point(i * pitch, j * pitch), nullptr, 250, false, a);
                fw::Object* n1 = FloorItemFactory::createNode(Point(i * pitch + 200, j * pitch), nullptr, 250, false, a);
                nodes.push_back(n0);
                nodes.push_back(n1);
                walls.push_back(FloorItemFactory::createWall(n0, n1, nullptr, false, a));
            }
    }

    // A grid of side × side rooms of 400 × 300; answers its inner nodes, each a corner of four rooms.
    std::vector<fw::Object*> addRoomGrid(int side)
    {
        std::vector<fw::Object*> grid;
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        for (int r = 0; r <= side; ++r)
            for (int c = 0; c <= side; ++c)
                grid.push_back(FloorItemFactory::createNode(Point(400.0 * c, 300.0 * r), nullptr, 250, false, a));
        const auto at = [&](int r, int c) { return grid[size_t(r * (side + 1) + c)]; };
        for (int r = 0; r <= side; ++r)
            for (int c = 0; c <= side; ++c) {
                if (c < side)
                    FloorItemFactory::createWall(at(r, c), at(r, c + 1), nullptr, false, a);
                if (r < side)
                    FloorItemFactory::createWall(at(r, c), at(r + 1, c), nullptr, false, a);
            }
        std::vector<fw::Object*> inner;
        for (int r = 1; r < side; ++r)
            for (int c = 1; c < side; ++c)
                inner.push_back(at(r, c));
        return inner;
    }

    fw::Array& items()
    {
        AccessorDoc a(&document, AccessorReason::AdHocRead, false);
        return *a.behaviour->ItemsInFloor(floor);
    }

    // What a pass over r meets when every item of the floor is looked at.
    std::vector<GraphicsBaseObject*> walkedMeeting(const fw::Rect& r)
    {
        std::vector<GraphicsBaseObject*> met;
        for (const fw::Value& v : items())
            if (auto* item = dynamic_cast<GraphicsBaseObject*>(v.toObject()))
                if (fw::intersectsRect(fw::insetRect(item->bounds(view->zoomFactor()), -10, -10), r))
                    met.push_back(item);
        return met;
    }

    std::vector<GraphicsBaseObject*> indexedMeeting(const fw::Rect& r)
    {
        return view->planItemIndex(floor, items(), view->zoomFactor()).itemsMeeting(r);
    }

    // The window's part of the plan and a few rectangles over and beside it.
    std::vector<fw::Rect> probes() const
    {
        const fw::Rect v = view->visiblePartOfModelRect();
        return {v,
                fw::Rect(-500, -500, 300, 300),
                fw::Rect(2900, 2900, 900, 700),
                fw::Rect(0, 0, 20000, 20000),
                fw::Rect(v.origin.x + v.size.width / 2, v.origin.y, 5, 5)};
    }

    void expectIndexAnswersTheWalk(const char* after)
    {
        // Drawn first: the index is brought up to the edit as a redraw brings it.
        window->grabContents();
        for (const fw::Rect& r : probes())
            EXPECT_EQ(indexedMeeting(r), walkedMeeting(r))
                << after << ", rect " << r.origin.x << "," << r.origin.y << " " << r.size.width << "x" << r.size.height;
    }

    // A node's drag steps, as the drag tool makes them.
    void beginDrag(fw::Object* node)
    {
        AccessorFloor a(floor, AccessorReason::MouseDown, true);
        a.SetSelection(node);
        static_cast<GraphicsBaseObject*>(node)->beginMoveObject(a.services.get());
    }
    void dragTo(fw::Object* node, Point to)
    {
        AccessorFloor a(floor, AccessorReason::MouseDragged, true);
        a.SetSelection(node);
        static_cast<GraphicsBaseObject*>(node)->moveObjectTo(to, Point(), a.services.get());
    }
    void endDrag(fw::Object* node)
    {
        AccessorFloor a(floor, AccessorReason::MouseUp, true);
        a.SetSelection(node);
        static_cast<GraphicsBaseObject*>(node)->endMoveObject(a.services.get());
    }
    void moveNode(fw::Object* node, Point to)
    {
        beginDrag(node);
        dragTo(node, to);
        endDrag(node);
    }
};

}  // namespace

TEST_F(PlanRecordingIndex, APassOverTheWindowMeetsOnlyTheItemsThere)
{
    floor = addFloor(true);
    addWallGrid(12, 700);
    makeView(nullptr);
    const QImage first = window->grabContents().convertToFormat(QImage::Format_RGB32);

    const fw::Rect v = view->visiblePartOfModelRect();
    const std::vector<GraphicsBaseObject*> met = indexedMeeting(v);
    EXPECT_EQ(met, walkedMeeting(v));
    ASSERT_FALSE(met.empty());
    // The window shows a corner of the plan: the far walls are neither met nor looked at.
    PlanItemIndex& index = view->planItemIndex(floor, items(), view->zoomFactor());
    EXPECT_LT(index.lastVisited(), index.count() / 2);
    auto* far = static_cast<GraphicsBaseObject*>(walls.back());
    EXPECT_EQ(std::find(met.begin(), met.end(), far), met.end());

    // Drawn again unchanged, the window's picture is the same.
    const QImage again = window->grabContents().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(first, again);
}

TEST_F(PlanRecordingIndex, AfterEachEditTheIndexAnswersWhatAWalkOverTheFloorWould)
{
    floor = addFloor(true);
    addWallGrid(8, 700);
    makeView(nullptr);
    expectIndexAnswersTheWalk("loaded");

    const fw::Rect v = view->visiblePartOfModelRect();
    const Point inWindow(v.origin.x + v.size.width / 3, v.origin.y + v.size.height / 3);
    struct Edit {
        const char* name;
        std::function<void()> run;
    };
    const Edit edits[] = {
        {"a far node moved into the window", [&] { moveNode(nodes.back(), inWindow); }},
        {"a node in the window moved far away", [&] { moveNode(nodes.front(), Point(4600, 4700)); }},
        {"a wall added in the window",
         [&] {
             AccessorFloor a(floor, AccessorReason::EditCommand, true);
             fw::Object* n0 = FloorItemFactory::createNode(Point(inWindow.x, inWindow.y + 150), nullptr, 250, false, a);
             fw::Object* n1 = FloorItemFactory::createNode(Point(inWindow.x + 300, inWindow.y + 150), nullptr, 250, false, a);
             walls.push_back(FloorItemFactory::createWall(n0, n1, nullptr, false, a));
         }},
        {"a wall in the window deleted",
         [&] {
             AccessorFloor a(floor, AccessorReason::EditCommand, true);
             fw::Ref<fw::Array> gone = fw::Array::create({fw::Value(walls.back())});
             FloorItemFactory::deleteItems(*gone, a);
         }},
{"a far node dragged into the window, before the mouse goes up",
         [&] {
             beginDrag(nodes[nodes.size() - 3]);
             dragTo(nodes[nodes.size() - 3], Point(inWindow.x - 120, inWindow.y + 60));
         }},
        {"the same node dragged on within the window",
         [&] { dragTo(nodes[nodes.size() - 3], Point(inWindow.x - 60, inWindow.y + 90)); }},
        {"the same node dragged out of the window", [&] { dragTo(nodes[nodes.size() - 3], Point(5200, 300)); }},
        {"the drag ended", [&] { endDrag(nodes[nodes.size() - 3]); }},
        {"the zoom changed", [&] { setZoomIndex(zoomIndex() + 1); }},
        {"a node moved within the window after the zoom", [&] { moveNode(nodes[1], Point(inWindow.x + 90, inWindow.y)); }},
    };
    for (const Edit& e : edits) {
        e.run();
        expectIndexAnswersTheWalk(e.name);
    }
}

// A drag step stages nothing: the floor's item list is left as it was, stamps and all, so the index
// of the next frame only looks again at where the node was and went instead of being rebuilt.
TEST_F(PlanRecordingIndex, ADragStepLeavesTheFloorsItemListAsItWas)
{
    floor = addFloor(true);
    addWallGrid(6, 700);
    makeView(nullptr);
    window->grabContents();
    fw::Object* node = nodes[2];
    beginDrag(node);
    const quint64 stamp = items().stamp(), prefix = items().stampOfPrefix();
    const qint64 count = items().count();
    dragTo(node, Point(950, 120));
    dragTo(node, Point(1000, 160));
    EXPECT_EQ(items().stamp(), stamp);
    EXPECT_EQ(items().stampOfPrefix(), prefix);
    expectIndexAnswersTheWalk("two drag steps");
    endDrag(node);
    expectIndexAnswersTheWalk("the drag ended");
    // An action that stages an item writes the list back.
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        FloorItemFactory::createNode(Point(80, 90), nullptr, 250, false, a);
    }
    EXPECT_NE(items().stamp(), stamp);
    EXPECT_EQ(items().count(), count + 1);
}

// Drags of seeded nodes of a grid of rooms, each with a few steps: the steps leave the item list
// alone, and after each mouse-up the floor's items stand as a stable sort by their levels worked
// out afresh puts the list they had before the drag (the rooms' areas, and so the ceilings'
// levels, change as their corners move).
TEST_F(PlanRecordingIndex, AfterEachDragTheItemsStandAsAFullSortPutsThem)
{
    floor = addFloor(true);
    const std::vector<fw::Object*> inner = addRoomGrid(4);
    makeView(nullptr);
    const auto levelsNow = [&] {
        AccessorDoc a(&document, AccessorReason::AdHocRead, false);
        for (const fw::Value& v : items())
            if (auto* s = v.as<Selectable>())
                s->calculateSortLevel(a.services.get());
    };
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> pick(0, int(inner.size()) - 1), offset(-120, 120), steps(1, 4);
        for (int drag = 0; drag < 6; ++drag) {
            fw::Object* node = inner[size_t(pick(random))];
            const std::vector<fw::Value> before = items().values();
            beginDrag(node);
            const quint64 stamp = items().stamp();
            Point to = static_cast<Node*>(node)->origin();
            for (int i = steps(random); i > 0; --i) {
                to = Point(to.x + offset(random) / 4.0, to.y + offset(random) / 4.0);
                dragTo(node, to);
            }
            EXPECT_EQ(items().stamp(), stamp) << "seed " << seed << ", drag " << drag;
            endDrag(node);
            std::vector<fw::Value> expected;
            for (const fw::Value& v : before)
                if (items().indexOfObjectIdenticalTo(v) != fw::Array::NotFound)
                    expected.push_back(v);
            for (const fw::Value& v : items())
                if (std::find_if(before.begin(), before.end(), [&](const fw::Value& b) { return b.toObject() == v.toObject(); }) == before.end())
                    expected.push_back(v);
            levelsNow();
            std::stable_sort(expected.begin(), expected.end(), [](const fw::Value& l, const fw::Value& r) {
                return l.as<Selectable>()->compare(r.as<Selectable>()) < 0;
            });
            std::vector<fw::Object*> want, have;
            for (const fw::Value& v : expected)
                want.push_back(v.toObject());
            for (const fw::Value& v : items())
                have.push_back(v.toObject());
            EXPECT_EQ(have, want) << "seed " << seed << ", drag " << drag;
        }
    }
}

// A mouse-up that re-sorts a few items (ceilings whose areas changed their level) leaves the view's
// index as one built afresh from the list would be, without building it again.
TEST_F(PlanRecordingIndex, AReSortMovesTheIndexsEntriesAsARebuildWouldPlaceThem)
{
    floor = addFloor(true);
    const std::vector<fw::Object*> inner = addRoomGrid(4);
    makeView(nullptr);
    window->grabContents();
    size_t rebuilds = view->planItemIndex(floor, items(), view->zoomFactor()).rebuilds();
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(0, int(inner.size()) - 1), offset(-150, 150);
    int reordered = 0;
    for (int drag = 0; drag < 12; ++drag) {
        fw::Object* node = inner[size_t(pick(random))];
        std::vector<fw::Object*> before;
        for (const fw::Value& v : items())
            before.push_back(v.toObject());
        const Point at = static_cast<Node*>(node)->origin();
        moveNode(node, Point(at.x + offset(random), at.y + offset(random)));
        std::vector<fw::Object*> after;
        for (const fw::Value& v : items())
            after.push_back(v.toObject());
        const bool sameItems = after.size() == before.size() && std::is_permutation(after.begin(), after.end(), before.begin());
        if (sameItems && after != before)
            ++reordered;
        window->grabContents();
        PlanItemIndex& kept = view->planItemIndex(floor, items(), view->zoomFactor());
        // A drag that makes or takes a room's items rebuilds; one that only reorders them must not.
        if (sameItems) {
            EXPECT_EQ(kept.rebuilds(), rebuilds) << "drag " << drag << " rebuilt the index";
        }
        rebuilds = kept.rebuilds();
        PlanItemIndex fresh;
        fresh.refresh(items(), view->zoomFactor());
        ASSERT_EQ(kept.count(), fresh.count()) << "drag " << drag;
        for (qint64 i = 0; i < qint64(fresh.count()); ++i) {
            EXPECT_EQ(kept.itemAtPosition(i), fresh.itemAtPosition(i)) << "drag " << drag << ", place " << i;
            EXPECT_EQ(kept.positionOf(fresh.itemAtPosition(i)), fresh.positionOf(fresh.itemAtPosition(i)));
        }
        // Small windows tiling the plan, each meeting a few rooms' items.
        for (double x = -200; x < 1800; x += 150)
            for (double y = -200; y < 1400; y += 110) {
                const fw::Rect r(x, y, 150, 110);
                EXPECT_EQ(kept.itemsMeeting(r), fresh.itemsMeeting(r)) << "drag " << drag << ", window " << x << "," << y;
            }
        fw::Point keptLeast(1e18, 1e18), keptMost(-1e18, -1e18), freshLeast = keptLeast, freshMost = keptMost;
        size_t keptCount = 0, freshCount = 0;
        kept.addFrameExtent(keptLeast, keptMost, keptCount);
        fresh.addFrameExtent(freshLeast, freshMost, freshCount);
        EXPECT_EQ(keptLeast, freshLeast);
        EXPECT_EQ(keptMost, freshMost);
        EXPECT_EQ(keptCount, freshCount);
    }
    EXPECT_GT(reordered, 0);  // some mouse-ups did re-sort the list
}
