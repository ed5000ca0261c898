/*
 * Exercises the editing of a furniture front: splitting, deleting and selecting cells, and
 * dragging the dividers between them. A typical test reads a front from a string into a binary
 * tree, changes it through the composite or through a divider found at a point, then checks the
 * tree, the rectangles and the log. Rectangles are fractions of the front, so the whole is (0, 0,
 * 1, 1), with y growing downwards. Cells are named by unique strings, and the cells a split makes
 * take the next higher numbers.
 */
#include "Classes/Model/Composite.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"

#include <gtest/gtest.h>

namespace {
// Four parts stand between the " * " separators: type, cells, selection and hierarchy. The last
// two are empty here, which makes the only cell the root.
const QString kOneCell = "type=front * unique=1+width=60+pos={0, 0}+size={1, 1} *  * ";
// A left door and a right column of two drawers.
const QString kEditedFront =
    "type=front * unique=1+splitMode=1+pos={0, 0}+size={1, 1} # unique=2+pos={0, 0}+size={0.25, 1}"
    " # unique=3+splitMode=2+pos={0.25, 0}+size={0.75, 1} # unique=4+pos={0.25, 0}+size={0.75, 0.5}"
    " # unique=5+pos={0.25, 0.5}+size={0.75, 0.5} *  * 1#2,3;3#4,5";

struct CompositeEditing : ::testing::Test {
    // TheDeepestLevelStopsSplitting writes a split limit to the defaults, while the other tests
    // count on the unset one.
    void SetUp() override { fw::UserDefaults::useIsolatedStore(); }
    fw::Ref<MutableComposite> read(const QString& text)
    {
        auto c = fw::make<MutableComposite>(nullptr, nullptr);
        c->resetWithCompositeString(text);
        return c;
    }
    MutableCompositeElement* cell(MutableComposite& c, const char* unique)
    {
        // Looks among all nodes, so it also reaches inner ones such as the drawer column, for
        // which leafByUnique gives null.
        auto* n = c.subHierarchyByUnique(unique);
        return n ? n->element() : nullptr;
    }
    // Listens for a whole test, so it is cleared before a call whose own message matters.
    fw::LogCapture log;
};

struct CountingListener final : ICompositeSelectionListener {
    void selectionDidChange(SelectableComposite*) override { ++calls; }
    int calls = 0;
};

// ASSERT_TRUE leaves only this helper when the cell is null; the failure is recorded and the
// calling test goes on.
void expectRect(const MutableCompositeElement* e, double x, double y, double w, double h)
{
    ASSERT_TRUE(e);
    EXPECT_NEAR(e->pos().x, x, 1e-6) << e->unique().toStdString();
    EXPECT_NEAR(e->pos().y, y, 1e-6) << e->unique().toStdString();
    EXPECT_NEAR(e->size().width, w, 1e-6) << e->unique().toStdString();
    EXPECT_NEAR(e->size().height, h, 1e-6) << e->unique().toStdString();
}
}  // namespace

TEST_F(CompositeEditing, SplittingSideBySideHalvesTheCellAndSelectsTheHalves)
{
    auto c = read(kEditedFront);
    c->setSelectedElementUniques({"4"});
    // Cell 4 is (0.25, 0, 0.75, 0.5). Each half is 0.375 wide, so the second starts at 0.25 +
    // 0.375 = 0.625. The highest unique so far is 5, hence 6 and 7.
    c->splitElementsVertically(c->selection());
    const QStringList selected = c->selectedElementUniques();
    ASSERT_EQ(selected.size(), 2);
    EXPECT_EQ(selected, QStringList({"6", "7"}));
    EXPECT_FALSE(c->subHierarchyByUnique("4")->isLeaf());  // the old cell is an inner node now
    EXPECT_EQ(c->leafByUnique("4"), nullptr);
    expectRect(c->leafByUnique("6"), 0.25, 0, 0.375, 0.5);
    expectRect(c->leafByUnique("7"), 0.625, 0, 0.375, 0.5);
    // Mode 1 puts the children side by side, mode 2 stacks them. "Vertically" in the method's name
    // is the direction of the dividing line, so it gives mode 1.
    EXPECT_EQ(cell(*c, "4")->splitMode(), 1);
    EXPECT_EQ(c->leafByUnique("7")->splitMode(), 1);  // the halves carry the copied mode

    // A cell of width 0.5 gives two of 0.25; stacked halves split the height.
    auto one = read(kOneCell);
    one->selectAllElements();
    one->splitElementsVertically(one->selection());
    // 1 has become 2 | 3 by now, so this makes 4 and 5 out of the left half, each 0.5 high.
    one->splitElementsHorizontally({one->leafByUnique("2")});
    expectRect(one->leafByUnique("4"), 0, 0, 0.5, 0.5);
    expectRect(one->leafByUnique("5"), 0, 0.5, 0.5, 0.5);
    expectRect(one->leafByUnique("3"), 0.5, 0, 0.5, 1);
    EXPECT_FLOAT_EQ(one->leafByUnique("5")->properties()->objectForKey("width").toFloat(), 60);  // copied values
    // The written string reads back as the same tree.
    auto again = read(one->compositeString());
    EXPECT_EQ(again->rootHierarchy()->allUniques(), one->rootHierarchy()->allUniques());
    EXPECT_EQ(again->compositeString(), one->compositeString());
}

TEST_F(CompositeEditing, TheDeepestLevelStopsSplitting)
{
    struct Case {
        int limit;  // the user default; -1 leaves it unset (5)
        int levels;
    };
    // The unset case has to come first, as the later ones write the key and the loop never removes
    // it. With limit 2 the cells at levels 0 and 1 can be split and the one at level 2 cannot.
    for (const Case& k : {Case{-1, 5}, Case{2, 2}, Case{0, 0}}) {
        if (k.limit >= 0)
            fw::UserDefaults::standardUserDefaults().setInteger(k.limit, "compLargestAllowedHierLevel");
        auto c = read(kOneCell);
        MutableCompositeElement* e = c->leafByUnique("1");
        for (int level = 0; level < 8; ++level) {
            c->setSelectedElement(e);
            EXPECT_EQ(c->canSplitSelectionHorizontally(), level < k.levels) << k.limit << " " << level;
            // Also called beyond the limit, up to level 7: a refused split has to leave the tree
            // and the selection alone.
            c->splitElementsVertically({e});
            // The first half after a split, the same cell after a refusal, so the next turn works
            // on the deepest cell reached.
            e = c->selection().front();
        }
        EXPECT_EQ(c->hierarchyLevelByUnique(e->unique()), k.levels);
        // Each split turns one leaf into two: five splits give six leaves, and limit 0 leaves the
        // root alone.
        EXPECT_EQ(c->leaves().size(), size_t(k.levels + 1));
        EXPECT_FALSE(c->canSplitSelectionVertically());
        // An unsplittable cell stays, and stays selected.
        EXPECT_EQ(c->selectedElementUniques(), QStringList({e->unique()}));
    }
}

TEST_F(CompositeEditing, DeletingGivesTheParentsRectangleToTheSibling)
{
    // A leaf under the root: the other half becomes the root, over the whole front.
    auto one = read(kOneCell);
    one->splitElementsVertically({one->leafByUnique("1")});
    one->setSelectedElementUniques({"2"});
    EXPECT_TRUE(one->canDeleteSelection());
    // 3 takes the place and the rectangle of its parent 1, which goes along with 2.
    one->deleteLeafElements(one->selection());
    ASSERT_TRUE(one->rootHierarchy());
    EXPECT_EQ(one->rootHierarchy()->unique(), "3");
    EXPECT_TRUE(one->rootHierarchy()->isLeaf());
    expectRect(one->leafByUnique("3"), 0, 0, 1, 1);
    // The selection is a set of uniques, so an entry can outlive its cell.
    EXPECT_EQ(one->selectedElementUniques(), QStringList({"2"}));  // the selection stays
    one->setSelectedElementUniques({"3"});
    // The last cell is the root and has no parent whose rectangle could go to a sibling.
    EXPECT_FALSE(one->canDeleteSelection());
    log.clear();
    one->deleteLeafElements({one->leafByUnique("3")});
    EXPECT_TRUE(log.contains("no parent hierarchy found"));
    EXPECT_EQ(one->leaves().size(), 1u);

    // A leaf deeper down: the sibling's subtree takes the parent's rectangle, keeping its ratios.
    auto c = read(kEditedFront);
    c->splitElementsVertically({c->leafByUnique("5")});  // 5 → 6 | 7 in (0.25, 0.5, 0.75, 0.5)
    // 5 moves into the place of 3, from (0.25, 0.5, 0.75, 0.5) to (0.25, 0, 0.75, 1). Its halves
    // keep their widths and double in height.
    c->deleteLeafElements({c->leafByUnique("4")});
    EXPECT_EQ(c->rootHierarchy()->compositeHierarchyString(), "1#2,5;5#6,7");
    expectRect(cell(*c, "5"), 0.25, 0, 0.75, 1);
    expectRect(c->leafByUnique("6"), 0.25, 0, 0.375, 1);
    expectRect(c->leafByUnique("7"), 0.625, 0, 0.375, 1);
    EXPECT_EQ(c->subHierarchyByUnique("3"), nullptr);

    log.clear();
    c->deleteLeafElements({cell(*c, "5")});  // an inner node
    EXPECT_TRUE(log.contains("not in hierarchy or not a leaf"));
    EXPECT_EQ(c->leaves().size(), 3u);
}

TEST_F(CompositeEditing, SelectionChangesAnswerAndReachTheListenersOnce)
{
    auto c = read(kEditedFront);
    auto listener = std::make_shared<CountingListener>();
    c->addSelectionListener(listener);
    c->addSelectionListener(listener);  // a set: held once
    // The changing methods return whether the set of uniques is different afterwards, and the
    // listener hears of just those changes. Order does not count, so 4, 2 after 2, 4 is no change.
    // Down to the first deselectAllElements there are five true answers, hence five calls.
    EXPECT_TRUE(c->setSelectedElementUniques({"2", "4"}));
    EXPECT_FALSE(c->setSelectedElementUniques({"4", "2"}));
    EXPECT_EQ(listener->calls, 1);
    EXPECT_TRUE(c->isSelected(c->leafByUnique("4")));
    EXPECT_FALSE(c->addElementUniqueToSelection("4"));
    EXPECT_TRUE(c->addElementUniqueToSelection("99"));  // no such cell: kept, left out of the selection
    // Three uniques are held, but only 2 and 4 lead to cells.
    EXPECT_EQ(c->selection().size(), 2u);
    // Two cells leave in one call, which notifies once.
    EXPECT_TRUE(c->removeElementsFromSelection({c->leafByUnique("2"), c->leafByUnique("4")}));
    EXPECT_EQ(c->selectedElementUniques(), QStringList({"99"}));
    EXPECT_FALSE(c->removeElementUniqueFromSelection("2"));
    // Replaces the set instead of adding to it, so the leftover 99 is gone.
    EXPECT_TRUE(c->selectAllElements());
    EXPECT_EQ(c->selectedElementUniques(), QStringList({"2", "4", "5"}));
    EXPECT_TRUE(c->deselectAllElements());
    EXPECT_FALSE(c->hasSelection());
    EXPECT_FALSE(c->deselectAllElements());
    EXPECT_EQ(listener->calls, 5);
    c->removeSelectionListener(listener);
    c->setSelectedElement(c->leafByUnique("5"));
    EXPECT_EQ(listener->calls, 5);
}

TEST_F(CompositeEditing, EdgeBandsOfACell)
{
    auto c = read(kEditedFront);
    const MutableCompositeElement* drawer = c->leafByUnique("4");  // (0.25, 0, 0.75, 0.5)
    struct Case {
        fw::Point p;
        int mode;
    };
    // With tolerance 0.02 the band around the left edge at x = 0.25 runs from 0.23 up to, but not
    // including, 0.27. So 0.231 hits although it lies outside the cell, while y = 0.53 is too far
    // from the bottom edge at 0.5.
    const Case cases[] = {
        {{0.26, 0.2}, 1},     // left band
        {{0.99, 0.2}, 1},     // right band
        {{0.5, 0.49}, 2},     // bottom band
        {{0.26, 0.01}, 1},    // top and left overlap: the side wins
        {{0.5, 0.2}, 0},      // inside
        {{0.27, 0.2}, 0},     // the band's upper edge is out
        {{0.231, 0.2}, 1},
        {{0.5, 0.53}, 0},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(drawer->splitModeAtPt(k.p, 0.02f), k.mode) << k.p.x << "," << k.p.y;
        EXPECT_EQ(drawer->isSplitRegionHitAtPt(k.p, 1, 0.02f), k.mode == 1) << k.p.x << "," << k.p.y;
    }
    // 3 is no split mode, so even a point in the left band misses.
    EXPECT_FALSE(drawer->isSplitRegionHitAtPt({0.26, 0.2}, 3, 0.02f));
}

TEST_F(CompositeEditing, DividersUnderThePointer)
{
    auto c = read(kEditedFront);
    // The door's right edge: a side-by-side divider between the door and the drawer column.
    fw::Ref<CompSplit> door = c->findSplitAt({0.25, 0.3}, 0.02f);
    ASSERT_TRUE(door);
    // This class is named after the direction of the drag: it sits between side-by-side cells, the
    // ones splitElementsVertically makes.
    auto* sideBySide = dynamic_cast<CompSplitHorizontally*>(door.get());
    ASSERT_TRUE(sideBySide);
    EXPECT_EQ(sideBySide->left()->unique(), "2");
    EXPECT_EQ(sideBySide->right()->unique(), "3");
    EXPECT_EQ(door->parent()->unique(), "1");
    // Both neighbours keep at least 0.03 of the front, so the door can lose 0.22 and the column
    // 0.72.
    EXPECT_NEAR(door->minDelta(), -(0.25 - 0.03), 1e-6);
    EXPECT_NEAR(door->maxDelta(), 0.75 - 0.03, 1e-6);
    EXPECT_FALSE(c->findSplitAt({0.6, 0.25}, 0.02f));
    EXPECT_FALSE(c->findSplitAt({0.0, 0.3}, 0.02f));  // the outer edge divides nothing

    // Far to the left the door keeps 0.03; the drawers follow, and so does their column.
    door->moveToPt({-5, 0.3});
    expectRect(c->leafByUnique("2"), 0, 0, 0.03, 1);
    expectRect(cell(*c, "3"), 0.03, 0, 0.97, 1);
    expectRect(c->leafByUnique("4"), 0.03, 0, 0.97, 0.5);
    // The way is measured from the grab at 0.25, not from the clamped edge at 0.03: 0.5 - 0.25 is
    // added to the door's first width of 0.25.
    door->moveToPt({0.5, 0.3});  // back and on, from the grab
    expectRect(c->leafByUnique("2"), 0, 0, 0.5, 1);
    expectRect(c->leafByUnique("5"), 0.5, 0.5, 0.5, 0.5);
    // Between the two drawers: a stacked divider.
    fw::Ref<CompSplit> drawers = c->findSplitAt({0.6, 0.5}, 0.02f);
    ASSERT_TRUE(dynamic_cast<CompSplitVertically*>(drawers.get()));
    EXPECT_EQ(drawers->firstChild()->unique(), "4");
    EXPECT_EQ(drawers->secondChild()->unique(), "5");
    // The edge goes down by 0.4, so 4 grows from 0.5 to 0.9 and 5 is left with 0.1.
    drawers->moveToPt({0.6, 0.9});
    expectRect(c->leafByUnique("4"), 0.5, 0, 0.5, 0.9);
    expectRect(c->leafByUnique("5"), 0.5, 0.9, 0.5, 0.1);
}

TEST_F(CompositeEditing, AMovedDividerSurvivesALayoutOfTheWholeFront)
{
    // The door column is split again, so the divider moves the nodes between it and the root.
    auto c = read(kEditedFront);
    c->splitElementsVertically({c->leafByUnique("2")});  // 2 → 6 | 7, 7 at the divider
    // 6 covers 0 to 0.125 and 7 covers 0.125 to 0.25. The leaf that touches the divider is
    // therefore 7, though in the tree the split lies between 2 and 3.
    fw::Ref<CompSplit> split = c->findSplitAt({0.25, 0.3}, 0.01f);
    ASSERT_TRUE(split);
    EXPECT_EQ(split->firstChild()->unique(), "7");
    split->moveToPt({0.45, 0.3});
    expectRect(c->leafByUnique("7"), 0.125, 0, 0.325, 1);
    expectRect(cell(*c, "2"), 0, 0, 0.45, 1);
    // The layout places children by their ratios within the parent. Had the drag widened 7 and
    // left 2 at 0.25, this call would squeeze 6 and 7 back into the old width. With the nodes
    // above updated too, a layout over the same rectangle changes nothing.
    c->rootHierarchy()->setRect_Recursively(fw::Rect(0, 0, 1, 1));
    expectRect(cell(*c, "2"), 0, 0, 0.45, 1);
    expectRect(c->leafByUnique("7"), 0.125, 0, 0.325, 1);
    expectRect(cell(*c, "3"), 0.45, 0, 0.55, 1);
    auto back = read(c->compositeString());
    expectRect(back->leafByUnique("7"), 0.125, 0, 0.325, 1);
}

TEST_F(CompositeEditing, TheBaseDividerAnswersNothing)
{
    auto base = fw::make<CompSplit>();
    // The base class has no cells to offer: it answers null and mode 0, and logs that a subclass
    // has to take over.
    EXPECT_EQ(base->firstChild(), nullptr);
    EXPECT_EQ(base->splitMode(), 0);
    EXPECT_TRUE(log.contains("has to be overwritten by subclasses!"));
}

TEST_F(CompositeEditing, ACellOfNoFurnitureIsWrittenPlainly)
{
    auto c = read(kEditedFront);
    MutableCompositeElement* door = c->leafByUnique("2");
    door->setValueForKeyPath(fw::Value(QString("Models:Door.xml")), "properties.incompletePath");
    // A value written under "properties." also shows in the cell's material mapping, where the key
    // loses its prefix: mconfig_id_front becomes front.
    door->setValueForKeyPath(fw::Value(QString("8")), "properties.mconfig_id_front");
    EXPECT_EQ(door->incompletePath(), "Models:Door.xml");
    EXPECT_EQ(door->mconfigIDMapping()->objectForKey("front").toString(), "8");
    EXPECT_TRUE(c->compositeString().contains("mconfig_id_front=8"));
}
