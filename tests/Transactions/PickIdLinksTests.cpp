// The pick-id links after an edit: the update links again only the groups whose links may have
// changed (those around the edit), and the registry then holds what linking every group gives. A
// table of edits on one plan of rooms, each after the last: a corner dragged and let go, a wall
// split, the split undone, a wall deleted, the deletion undone.
#include "EditorFixture.h"

#include "Classes/3D/Scene/MeshPIDRegistry.h"
#include "Classes/Building/CeilingGroup.h"
#include "Classes/Building/PickIdLinks.h"

#include <functional>
#include <set>

using namespace editor_test;

namespace {
struct PickIdWorld : EditorWorld {
    // Three by three rooms of 300 x 250.
    void grid()
    {
        build([&](AccessorFloor& a) {
            std::map<std::pair<int, int>, Node*> at;
            for (int x = 0; x <= 3; ++x)
                for (int y = 0; y <= 3; ++y)
                    at[{x, y}] = node(a, x * 300.0, y * 250.0);
            for (int x = 0; x <= 3; ++x)
                for (int y = 0; y <= 3; ++y) {
                    if (x < 3)
                        wall(a, at[{x, y}], at[{x + 1, y}]);
                    if (y < 3)
                        wall(a, at[{x, y}], at[{x, y + 1}]);
                }
        });
    }
    Node* nodeAt(fw::Point p) const
    {
        for (Node* n : nodes())
            if (n->origin() == p)
                return n;
        return nullptr;
    }
    Wall* wallBetween(fw::Point p, fw::Point q) const
    {
        for (Wall* w : walls()) {
            const fw::Point a = w->originNodeOrigin(), b = w->destinationNodeOrigin();
            if ((a == p && b == q) || (a == q && b == p))
                return w;
        }
        return nullptr;
    }
    // A corner dragged in steps and let go, each event under its own accessor.
    void drag(Node* n, fw::Point to)
    {
        const fw::Point from = n->origin();
        for (int i = 1; i <= 3; ++i) {
            AccessorFloor a(floor, AccessorReason::MouseDragged, true);
            n->setValueForKeyPath(fw::Value(fw::Point(from.x + (to.x - from.x) * i / 3, from.y + (to.y - from.y) * i / 3)),
                                  "properties.origin");
            n->triggerWNCChange();
        }
        AccessorFloor a(floor, AccessorReason::MouseUp, true);
        n->triggerWNCChange();
    }
    // The split manager's part: the wall replaced by two halves meeting at a new node.
    void split(Wall* w)
    {
        act([&](AccessorFloor& a) {
            const fw::Ref<fw::Object> desc = w->cpdesc(a.services.get());
            Node* o = w->originNode();
            Node* d = w->destinationNode();
            const fw::Point p = o->origin(), q = d->origin();
            const fw::Ref<fw::Dictionary> properties = w->properties()->copy();
            o->lockNode(a.services.get());
            d->lockNode(a.services.get());
            FloorItemFactory::deleteWall(w, a);
            Node* made = node(a, (p.x + q.x) / 2, (p.y + q.y) / 2);
            FloorItemFactory::createWall(o, made, properties.get(), false, a);
            FloorItemFactory::createWall(made, d, properties.get(), false, a);
            o->unlockNode(a.services.get());
            d->unlockNode(a.services.get());
            facade->prepareUndoSplitWall(desc.get(), o, d, made, a);
        });
    }
    void remove(Wall* w)
    {
        act([&](AccessorFloor& a) {
            fw::Array items;
            items.addObject(fw::Value(w));
            facade->prepareUndoDelete(items, a);
            FloorItemFactory::deleteWall(w, a);
        });
    }
    std::vector<CeilingGroup*> groups() const { return itemsOf<CeilingGroup>(floor->floorRefs().ceilingGroups.get()); }

    // Every id the floor's walls and ceilings hold, with its neighbours in the registry's order.
    std::map<int32_t, std::vector<int32_t>> links() const
    {
        std::map<int32_t, std::vector<int32_t>> out;
        auto add = [&](int32_t id) {
            if (auto entry = MeshPIDRegistry::AcquireEntry(id))
                out[id] = entry->GetNeighbours();
        };
        for (Wall* w : walls())
            add(w->meshPIDSet().leftId), add(w->meshPIDSet().rightId);
        for (Ceiling* c : ceilings())
            add(c->meshPIDSet().ceilingId), add(c->meshPIDSet().floorId);
        return out;
    }
    void linkEveryGroup()
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, false);
        PickIdLinks::link(a, true);
    }
};

struct PickIdEdit {
    const char* name;
    // The edit, and the corners of the plan it touches (a linked group's room has one of them).
    std::function<std::vector<fw::Point>(PickIdWorld&)> edit;
};

const PickIdEdit kPickIdEdits[] = {
    {"corner dragged",
     [](PickIdWorld& w) {
         w.drag(w.nodeAt({300, 250}), {340, 280});
         return std::vector<fw::Point>{{340, 280}};
     }},
    {"wall split",
     [](PickIdWorld& w) {
         w.split(w.wallBetween({600, 250}, {600, 500}));
         return std::vector<fw::Point>{{600, 375}};
     }},
    {"split undone",
     [](PickIdWorld& w) {
         w.undo();
         return std::vector<fw::Point>{{600, 250}, {600, 500}};
     }},
    {"wall deleted",
     [](PickIdWorld& w) {
         w.remove(w.wallBetween({300, 500}, {600, 500}));
         return std::vector<fw::Point>{{300, 500}, {600, 500}};
     }},
    {"deletion undone",
     [](PickIdWorld& w) {
         w.undo();
         return std::vector<fw::Point>{{300, 500}, {600, 500}};
     }},
};
}  // namespace

TEST_F(PickIdWorld, AnEditLinksOnlyTheGroupsAroundItAndLeavesTheLinksOfLinkingEveryGroup)
{
    grid();
    ASSERT_EQ(groups().size(), 9u);
    ASSERT_GT(walls().front()->meshPIDSet().leftId, 0);
    // The first pass of the floor links every group.
    EXPECT_EQ(PickIdLinks::lastLinked(floor).size(), 9u);
    const std::map<int32_t, std::vector<int32_t>> first = links();
    size_t linkedIds = 0;
    for (const auto& [id, neighbours] : first)
        linkedIds += neighbours.empty() ? 0 : 1;
    ASSERT_GT(linkedIds, first.size() / 2);
    linkEveryGroup();
    ASSERT_EQ(links(), first);

    for (const PickIdEdit& e : kPickIdEdits) {
        SCOPED_TRACE(e.name);
        const std::vector<fw::Point> spots = e.edit(*this);
        const std::vector<const CeilingGroup*> linked = PickIdLinks::lastLinked(floor);
        const std::vector<CeilingGroup*> all = groups();
        EXPECT_LT(linked.size(), all.size());
        for (const CeilingGroup* g : linked) {
            ASSERT_TRUE(std::count(all.begin(), all.end(), g));
            Room* room = const_cast<CeilingGroup*>(g)->room();
            ASSERT_TRUE(room);
            bool touches = false;
            for (const RoomNodeRef& n : room->nodes())
                for (const fw::Point& p : spots)
                    touches = touches || static_cast<Node*>(dynamic_cast<Node*>(n.get()))->origin() == p;
            EXPECT_TRUE(touches) << "a group away from the edit was linked again";
        }
        const std::map<int32_t, std::vector<int32_t>> after = links();
        linkEveryGroup();
        EXPECT_EQ(PickIdLinks::lastLinked(floor).size(), all.size());
        EXPECT_EQ(links(), after) << "linking every group added links the edit's pass did not make";
    }
}
