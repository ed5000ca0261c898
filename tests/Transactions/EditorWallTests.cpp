// Splitting a wall undone and redone on a real plan: the wall comes back whole with its unique
// and its openings, the split node and both halves go; redo brings the node and the halves back
// with their uniques, each opening on the half it lay on.
#include "EditorFixture.h"

#include "Classes/Transactions/CPDesc.h"
#include "Classes/Transactions/UndoWallCommands.h"

using namespace editor_test;

namespace {
struct EditorWall : EditorWorld {
    // The split manager's part: the wall's description, then the wall replaced by two halves
    // meeting at a new node, each opening docked into the half it lies on.
    Node* split(Wall* w, double t)
    {
        Node* made = nullptr;
        act([&](AccessorFloor& a) {
            const fw::Ref<fw::Object> desc = w->cpdesc(a.services.get());
            Node* o = w->originNode();
            Node* d = w->destinationNode();
            const fw::Point p = o->origin(), q = d->origin();
            std::vector<std::pair<Gap*, double>> openings;
            for (const fw::Value& v : *w->gaps()) {
                Gap* g = v.as<Gap>();
                const fw::Point c = g->origin();
                const double along = ((c.x - p.x) * (q.x - p.x) + (c.y - p.y) * (q.y - p.y)) /
                                     ((q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y));
                openings.push_back({g, along});
            }
            const fw::Ref<fw::Dictionary> properties = w->properties()->copy();
            o->lockNode(a.services.get());
            d->lockNode(a.services.get());
            FloorItemFactory::deleteWall(w, a);
            made = node(a, p.x + t * (q.x - p.x), p.y + t * (q.y - p.y));
            auto* first = static_cast<Wall*>(FloorItemFactory::createWall(o, made, properties.get(), false, a));
            auto* second = static_cast<Wall*>(FloorItemFactory::createWall(made, d, properties.get(), false, a));
            for (const auto& [g, along] : openings)
                g->dockToWall(along < t ? first : second, false, a.services.get());
            o->unlockNode(a.services.get());
            d->unlockNode(a.services.get());
            facade->prepareUndoSplitWall(desc.get(), o, d, made, a);
        });
        return made;
    }
};
}  // namespace

TEST_F(EditorWall, SplitWallUndoJoinsItWithItsOpeningsRedoSplitsItAgainWithTheSameUniques)
{
    std::vector<Wall*> w;
    Window *left = nullptr, *right = nullptr;
    build([&](AccessorFloor& a) {
        w = room(a, 0, 0, 600, 300);
        left = window(a, w[0], {150, 0});
        right = window(a, w[0], {450, 0});
    });
    const QString wallUnique = w[0]->unique();
    const std::string before = snapshot();
    Node* s = split(w[0], 0.5);
    ASSERT_TRUE(s);
    const QString splitUnique = s->unique();
    const std::string after = snapshot();
    ASSERT_NE(before, after);
    ASSERT_EQ(left->wall()->destinationNode(), s);
    ASSERT_EQ(right->wall()->originNode(), s);
    EXPECT_EQ(documentUndo->undoActionName(), QString("Split Wall"));

    undo();
    EXPECT_EQ(snapshot(), before);
    ASSERT_TRUE(left->wall());
    EXPECT_EQ(left->wall()->unique(), wallUnique);
    EXPECT_EQ(right->wall(), left->wall());
    for (Node* n : nodes())
        EXPECT_NE(n->unique(), splitUnique);

    redo();
    EXPECT_EQ(snapshot(), after);
    ASSERT_TRUE(left->wall() && right->wall());
    EXPECT_EQ(left->wall()->destinationNode()->unique(), splitUnique);
    EXPECT_EQ(right->wall()->originNode()->unique(), splitUnique);
    EXPECT_EQ(ceilings().size(), 1u);
    expectRoundTrip(before, after);
}

// A drawn wall's undo gives back the saved document of before and its redo the one of after,
// whether its ends were free, on a node or split a wall, each time over.
TEST_F(EditorWall, ADrawnWallsUndoAndRedoGiveBackTheSavedDocumentsAtBothEnds)
{
    struct Case {
        const char* name;
        int from, to;  // 0 free, 1 on a corner node, 2 splitting a wall
    };
    const Case cases[] = {
        {"free to free", 0, 0}, {"node to free", 1, 0}, {"free to node", 0, 1},
        {"split to free", 2, 0}, {"free to split", 0, 2}, {"split to split", 2, 2}, {"node to split", 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        std::vector<Wall*> w;
        build([&](AccessorFloor& a) {
            w = room(a, 0, 0, 600, 300);
            window(a, w[0], {150, 0});
            window(a, w[0], {450, 0});
            door(a, w[2], {300, 300});
        });
        auto end = [&](int kind, Wall* split, fw::Point splitAt, Node* corner, fw::Point freeAt) {
            End e;
            if (kind == 1)
                e.node = corner;
            else if (kind == 2)
                e.split = split, e.at = splitAt;
            else
                e.at = freeAt;
            return e;
        };
        const Saved before = saved();
        ASSERT_TRUE(draw(end(c.from, w[0], {300, 0}, w[0]->originNode(), {300, -400}),
                         end(c.to, w[2], {200, 300}, w[2]->originNode(), {300, 700})));
        expectSavedRoundTrip(before, saved());
    }
}
