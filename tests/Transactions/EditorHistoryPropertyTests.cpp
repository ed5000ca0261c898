// A long seeded sequence of plan edits through the editor's undo commands, undone to the start
// and redone to the end, gives back the document byte for byte at both ends, and the plan the
// user sees (walls, nodes, openings, furniture, rooms) at every step back.
#include "EditorFixture.h"

#include <random>

using namespace editor_test;

namespace {
struct EditorHistory : EditorWorld {
    std::mt19937 random{20261217};

    int pick(int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); }
    // Whole centimetres: a move and its negation then meet exactly.
    fw::Point smallVector() { return fw::Point(pick(41) - 20, pick(41) - 20); }
    template <class T>
    T* any(const std::vector<T*>& list)
    {
        return list.empty() ? nullptr : list[size_t(pick(int(list.size())))];
    }

    void plan()
    {
        build([&](AccessorFloor& a) {
            std::vector<Wall*> left = room(a, 0, 0, 400, 300);
            Node* q = left[0]->destinationNode();
            Node* r = left[1]->destinationNode();
            Node* q2 = node(a, 900, 0);
            Node* r2 = node(a, 900, 300);
            std::vector<Wall*> right = {wall(a, q, q2), wall(a, q2, r2), wall(a, r2, r)};
            window(a, left[0], {150, 0});
            door(a, left[1], {400, 150});
            window(a, right[0], {650, 0});
            window(a, right[1], {900, 150});
            cupboard(a, {150, 150});
            cupboard(a, {650, 150});
        });
    }

    // One edit of a kind drawn at random; false when the kind does not apply now.
    std::vector<int> kinds;
    bool edit()
    {
        const int kind = pick(7);
        kinds.push_back(kind);
        switch (kind) {
        case 0: {  // a node dragged alone
            dragNode(any(nodes()), smallVector());
            return true;
        }
        case 1: {  // a wall dragged
            dragWall(any(walls()), smallVector());
            return true;
        }
        case 2: {  // furniture dragged and turned
            Furniture* f = any(furnitures());
            const fw::Point by = smallVector();
            dragFurniture(f, by, float(pick(8) * 45));
            return true;
        }
        case 3: {  // an opening docked into a wall, moved along it or left free
            Gap* g = any(gaps());
            Wall* into = pick(4) == 0 ? nullptr : any(walls());
            fw::Point to(pick(900), 400 + pick(200));
            if (into) {
                const fw::Point p = into->originNodeOrigin(), d = into->destinationNodeOrigin();
                const double t = 0.25 + 0.125 * pick(5);
                to = fw::Point(std::round(p.x + t * (d.x - p.x)), std::round(p.y + t * (d.y - p.y)));
            }
            dragGap(g, to, into);
            return true;
        }
        case 4: {  // a selection of a node and a piece of furniture dragged together
            Furniture* f = any(furnitures());
            dragSelection({f, any(nodes())}, smallVector());
            return true;
        }
        case 5: {  // furniture or an opening resized
            XMLSelectable* item = pick(2) ? static_cast<XMLSelectable*>(any(furnitures())) : any(gaps());
            const fw::Size size = item->size();
            act([&](AccessorFloor& a) {
                facade->prepareUndoResizeXMLSelectable(item, a);
                item->setSize(fw::Size(std::max(40.0, size.width + pick(21) - 10), size.height));
                item->setValueForKeyPath(fw::Value(float(100 + pick(100))), "properties.height");
            });
            return true;
        }
        default: {  // furniture turned with its handle
            Furniture* f = any(furnitures());
            act([&](AccessorFloor& a) {
                facade->prepareUndoRotateSelectable(f, a);
                f->setValueForKeyPath(fw::Value(float(pick(360))), "properties.rotation");
            });
            return true;
        }
        }
    }
};
}  // namespace

TEST_F(EditorHistory, AThousandPlanEditsUndoneAndRedoneGiveBackBothDocumentsByteForByte)
{
    plan();
    const QByteArray start = archive();
    const std::string startState = storedState();
    std::vector<std::string> seen{snapshot()};

    int steps = 0;
    while (steps < 1000)
        if (edit()) {
            ++steps;
            seen.push_back(snapshot());
        }
    const QByteArray end = archive();
    const std::string endState = storedState();
    ASSERT_NE(start, end);
    ASSERT_EQ(documentUndo->undoCount(), 1000);

    int undone = 0;
    while (documentUndo->canUndo()) {
        undo();
        ++undone;
        ASSERT_EQ(snapshot(), seen[size_t(1000 - undone)]) << "after undoing " << undone << ", an edit of kind " << kinds[size_t(1000 - undone)];
    }
    EXPECT_EQ(undone, 1000);
    EXPECT_EQ(storedState(), startState);
    EXPECT_EQ(archive(), start);

    int redone = 0;
    while (documentUndo->canRedo()) {
        redo();
        ++redone;
    }
    EXPECT_EQ(redone, 1000);
    EXPECT_EQ(snapshot(), seen.back());
    EXPECT_EQ(storedState(), endState);
    EXPECT_EQ(archive(), end);
}
