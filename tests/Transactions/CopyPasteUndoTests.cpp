// The undoable step of an auto-corrected wall crossing, replayed from copy descriptions.

#include "CopyPasteFixture.h"

#include "Classes/Transactions/CPDescManager.h"
#include "Classes/Transactions/UndoAutoCorrectCommands.h"

#include <QtCore/QSet>

namespace {

std::vector<Wall*> ofWalls(const fw::Array& items)
{
    std::vector<Wall*> out;
    for (const fw::Value& v : items)
        if (Wall* w = v.as<Wall>())
            out.push_back(w);
    return out;
}

struct CopyPasteUndoTest : CopyPasteFixture {
    // Only walls are compared, so their uniques need no class name in front. The set ignores
    // order, which undo and redo need not keep.
    QSet<QString> wallUniques(Floor* f)
    {
        QSet<QString> out;
        for (Wall* w : wallsOf(f))
            out.insert(w->unique());
        return out;
    }
};

TEST_F(CopyPasteUndoTest, AnAutoCorrectedCrossingIsUndoneAndRedoneWithItsUniques)
{
    Node *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
    Wall *across = nullptr, *down = nullptr;
    // The walls cross at (200, 200), the middle of both, without sharing a node there.
    act(ground, [&](AccessorFloor& x) {
        a = node(x, 0, 200);
        b = node(x, 400, 200);
        c = node(x, 200, 0);
        d = node(x, 200, 400);
        across = wall(x, a, b);
        down = wall(x, c, d);
    });
    const QSet<QString> crossing = wallUniques(ground);
    ASSERT_EQ(crossing.size(), 2);

    // The correction as the plan editor makes it: both walls meet in a node at the crossing.
    QSet<QString> pieces;
    act(ground, [&](AccessorFloor& x) {
        // Described while both walls still exist, as undo has to rebuild them from this.
        const fw::Ref<fw::Array> before = CPDescManager::cpdescsForItems(*fw::Array::create({across, down}), &x);
        Node* m = node(x, 200, 200);
        auto made = fw::make<fw::Array>();
        // The four pieces are made before the long walls are deleted, so each end node has a wall
        // throughout.
        for (auto [from, to] : {std::pair{a, m}, {m, b}, {c, m}, {m, d}})
            made->addObject(fw::Value(wall(x, from, to)));
        FloorItemFactory::deleteWall(across, x);
        FloorItemFactory::deleteWall(down, x);
        for (Wall* w : ofWalls(*made))
            pieces.insert(w->unique());
        // Registers the step from the old descriptions and the new walls, once the floor is
        // already in its corrected state.
        facade->prepareAutoCorrectIntersection(*before, *made, ground->sourceFloorUnique(), x);
    });
    ASSERT_EQ(wallUniques(ground), pieces);
    ASSERT_TRUE(undo->canUndo());

    undo->undo();
    EXPECT_EQ(wallUniques(ground), crossing);
    undo->redo();
    EXPECT_EQ(wallUniques(ground), pieces);
    undo->undo();
    EXPECT_EQ(wallUniques(ground), crossing);
    // The restored walls must use the original node objects, so undo has to connect to existing
    // nodes and not create new ones at the same places.
    for (Wall* w : wallsOf(ground))
        EXPECT_TRUE((w->originNode() == a && w->destinationNode() == b) ||
                    (w->originNode() == c && w->destinationNode() == d));
}

}  // namespace
