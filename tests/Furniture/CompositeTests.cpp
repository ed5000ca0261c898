/*
 * Checks how a front is read from its one-line string, written back and laid out. The string has
 * four parts divided by " * ": type, cells, selected uniques and hierarchy, where 1#2,3 says that
 * cell 1 is split into 2 and 3. A hierarchy that breaks a rule leaves the composite without a root
 * and a line in the log, while a bad pair or a cell without a unique is dropped and the rest is
 * kept. The last two tests cover the proportional layout and the material mapping taken from a
 * cell's properties.
 */
#include "Classes/Model/Composite.h"

#include "Platform/Core/Log.h"

#include <gtest/gtest.h>

namespace {
// A front split into a left door and a right column of two drawers.
const QString kFront =
    "type=front * unique=1+splitMode=1+pos={0, 0}+size={1, 1} # unique=2+incompletePath=Models:Door.xml+pos={0, 0}+size={0.25, 1}"
    " # unique=3+splitMode=2+pos={0.25, 0}+size={0.75, 1} # unique=4+group=drawers+depth_mm=0.5+pos={0.25, 0}+size={0.75, 0.5}"
    " # unique=5+mconfig_id_handle=77+pos={0.25, 0.5}+size={0.75, 0.5} * 4;5 * 1#2,3;3#4,5";

// Without a furniture and a document, the string alone decides what the cells hold.
fw::Ref<MutableComposite> read(const QString& text)
{
    auto c = fw::make<MutableComposite>(nullptr, nullptr);
    c->resetWithCompositeString(text);
    return c;
}

// The tree as text: pre-order of uniques with their rectangles and properties.
QString shape(const Composite& c)
{
    QStringList out;
    for (CompositeHierarchy* n : c.allHierarchies()) {
        const MutableCompositeElement* e = n->element();
        out << QString("%1[%2,%3,%4,%5]%6").arg(e->unique()).arg(e->pos().x).arg(e->pos().y).arg(e->size().width).arg(e->size().height).arg(
                   e->properties()->description());
    }
    return out.join(" ");
}
}  // namespace

TEST(CompositeString, NestedSplitsReadAndWriteBackIdentically)
{
    fw::LogCapture quiet;
    auto c = read(kFront);
    ASSERT_TRUE(c->rootHierarchy());
    EXPECT_EQ(c->compositeType(), "front");
    EXPECT_EQ(c->rootHierarchy()->allUniques(), QStringList({"1", "2", "3", "4", "5"}));
    EXPECT_EQ(c->leaves().size(), 3u);
    EXPECT_EQ(c->selectedElementUniques(), QStringList({"4", "5"}));
    // The root is level 0; 5 lies under 3, and 3 under 1.
    EXPECT_EQ(c->hierarchyLevelByUnique("5"), 2);
    // 5 covers x from 0.25 to 1 and y from 0.5 to 1.
    EXPECT_EQ(c->leafAtPt({0.5, 0.75})->unique(), "5");
    EXPECT_EQ(c->leafByUnique("3"), nullptr);  // inner nodes are no leaves
    EXPECT_EQ(c->rootHierarchy()->compositeHierarchyString(), "1#2,3;3#4,5");

    const QString written = c->compositeString();
    auto again = read(written);
    // The trees are compared as well as the strings, since a value dropped in writing would be
    // missing from both strings alike.
    EXPECT_EQ(shape(*again), shape(*c));
    EXPECT_EQ(again->compositeString(), written);
    // Fractions are written with six decimals, so the text differs from kFront and is compared
    // with its own second writing. A whole number such as splitMode gets no decimals.
    EXPECT_TRUE(written.contains("depth_mm=0.500000"));
    EXPECT_TRUE(written.contains("splitMode=2+"));
    EXPECT_FALSE(quiet.contains("invalid"));
}

TEST(CompositeString, OneCellWritesAnEmptyHierarchyAndNeedsExactlyOneCell)
{
    fw::LogCapture quiet;
    auto one = read("type=shelf * unique=9+pos={0, 0}+size={1, 1} *  * ");
    ASSERT_TRUE(one->rootHierarchy());
    EXPECT_TRUE(one->compositeString().endsWith(" * "));
    auto two = read("type=shelf * unique=1+pos={0, 0}+size={1, 1} # unique=2+pos={0, 0}+size={1, 1} *  * ");
    // With two cells and no hierarchy entry nothing says which one is the root, so the string is
    // refused.
    EXPECT_FALSE(two->rootHierarchy());
    EXPECT_TRUE(quiet.contains("elem count requires hierarchy"));
}

TEST(CompositeString, ReadingAgainReusesTheCellsAndRaisesTheNextUnique)
{
    auto c = fw::make<MutableComposite>(nullptr, nullptr);
    c->resetWithCompositeString(kFront);
    // Holds pointers, not values: cells are matched by their unique and the same objects are used
    // again, so a pointer to a cell outlasts a second reading of the same string.
    const std::vector<MutableCompositeElement*> before = c->rootHierarchy()->allElements();
    c->resetWithCompositeString(kFront);
    EXPECT_EQ(c->rootHierarchy()->allElements(), before);
    QString text = kFront;
    // The unique is changed in the cells and in the hierarchy, or the hierarchy would name a cell
    // that is not there. The next unique is the highest plus one, 12 + 1.
    text.replace("unique=5", "unique=12").replace("3#4,5", "3#4,12");
    c->resetWithCompositeString(text);
    EXPECT_EQ(c->nextCompositeElementUnique(), "13");
}

TEST(CompositeString, HostileStringsAreRefusedWithALogLine)
{
    // The rectangles are all alike, since only the hierarchy part matters to these cases.
    const QString cells = "unique=1+splitMode=1+pos={0, 0}+size={1, 1} # unique=2+pos={0, 0}+size={1, 1} # "
                          "unique=3+pos={0, 0}+size={1, 1} # unique=4+pos={0, 0}+size={1, 1} # unique=5+pos={0, 0}+size={1, 1}";
    struct Case {
        const char* hierarchy;
        const char* log;
    };
    const Case cases[] = {
        {"1#2,3;2#1,4", "cycle"},          // the root becomes a child
        {"1#2,3;4#5,1;5#4,2", "two parents"},
        {"1#2,3;4#3,5", "two parents"},    // 3 under 1 and under 4
        {"1#2,2", "two parents"},          // one node twice
        {"1#1,2", "two parents"},          // a node inside itself
        {"1#2,3;1#4,5", "two splits"},     // one node split twice
    };
    for (const Case& c : cases) {
        // A new capture for each case, so that the message of an earlier one cannot satisfy the
        // check.
        fw::LogCapture log;
        auto composite = read("type=t * " + cells + " *  * " + c.hierarchy);
        EXPECT_FALSE(composite->rootHierarchy()) << c.hierarchy;
        EXPECT_TRUE(log.contains(c.log)) << c.hierarchy;
        // After a refusal no cell can be found either: there is no half-built tree.
        EXPECT_EQ(composite->leafByUnique("1"), nullptr);
    }
    fw::LogCapture log;
    // Two parts instead of the four that are needed.
    EXPECT_FALSE(read("type=t * " + cells)->rootHierarchy());
    EXPECT_TRUE(log.contains("invalid component count"));
}

TEST(CompositeString, TheFirstEntryNamesTheRootAndUnreachedNodesAreDropped)
{
    const QString cells = "unique=1+splitMode=1+pos={0, 0}+size={1, 1} # unique=2+pos={0, 0}+size={0.5, 1} # "
                          "unique=3+splitMode=2+pos={0.5, 0}+size={0.5, 1} # unique=4+pos={0.5, 0}+size={0.5, 0.5} # "
                          "unique=5+pos={0.5, 0.5}+size={0.5, 0.5}";
    fw::LogCapture log;
    // 3#4,5 comes first, so 3 is the root although 1#2,3 puts it under 1. Cells 1 and 2 cannot be
    // reached from 3 and are left out without a refusal.
    auto c = read("type=t * " + cells + " *  * 3#4,5;1#2,3");
    ASSERT_TRUE(c->rootHierarchy());
    EXPECT_EQ(c->rootHierarchy()->allUniques(), QStringList({"3", "4", "5"}));
    EXPECT_FALSE(log.contains("refused"));
    // A cycle above the named root (4 and 5 inside each other) is still refused.
    auto cyclic = read("type=t * " + cells + " # unique=6+pos={0, 0}+size={1, 1} *  * 1#2,3;4#5,1;5#4,6");
    // From root 1 only 2 and 3 are reached, so a walk down from the root would miss the cycle.
    // Each child has a single parent here, which leaves the cycle as the only fault.
    EXPECT_FALSE(cyclic->rootHierarchy());
    EXPECT_TRUE(log.contains("cycle"));
}

TEST(CompositeString, ADeepChainIsRefusedWithoutExhaustingTheStack)
{
    QStringList cells, entries;
    const int levels = 10000;
    // Entry i splits node 2i+1 into 2i+2 and 2i+3, and the next entry splits 2i+3:
    // 1#2,3;3#4,5;5#6,7. Ten thousand splits thus need 20001 cells, which is why the bound is
    // included.
    for (int i = 0; i <= 2 * levels; ++i)
        cells << QString("unique=%1+splitMode=2+pos={0, 0}+size={1, 1}").arg(i + 1);
    for (int i = 0; i < levels; ++i)
        entries << QString("%1#%2,%3").arg(2 * i + 1).arg(2 * i + 2).arg(2 * i + 3);
    fw::LogCapture log;
    auto c = read("type=t * " + cells.join(" # ") + " *  * " + entries.join(";"));
    // Each level hangs below the one before, so code that called itself once per level could use
    // up the stack before it gave an answer.
    EXPECT_FALSE(c->rootHierarchy());
    EXPECT_TRUE(log.contains("deeper than"));

    // A chain within the limit is a tree.
    entries = entries.mid(0, CompositeHierarchyBuilder::kMaxDepth - 1);
    // kMaxDepth - 1 splits make kMaxDepth levels, the root included. They need 2 * kMaxDepth - 1
    // cells, of which kMaxDepth are leaves.
    auto shallow = read("type=t * " + cells.mid(0, 2 * CompositeHierarchyBuilder::kMaxDepth - 1).join(" # ") + " *  * " + entries.join(";"));
    ASSERT_TRUE(shallow->rootHierarchy());
    EXPECT_EQ(shallow->leaves().size(), size_t(CompositeHierarchyBuilder::kMaxDepth));
}

TEST(CompositeString, SeparatorsInValuesRoundTrip)
{
    auto c = read(kFront);
    MutableCompositeElement* door = c->leafByUnique("2");
    ASSERT_TRUE(door);
    // Holds the format's separators: + and = of the pairs, # and * of the cells and parts, ; and ,
    // of the hierarchy. %20 has to come back as these three characters and not as a space.
    const QString hostile = "Models:A+B=C # D * E;F,G#H%20";
    door->properties()->setObject(fw::Value(hostile), "incompletePath");
    door->properties()->setObject(fw::Value(QString("x * y")), "group");
    const QString written = c->compositeString();
    // Starts after the writing, so it hears only the reading.
    fw::LogCapture log;
    auto back = read(written);
    ASSERT_TRUE(back->rootHierarchy()) << written.toStdString();
    EXPECT_EQ(back->leafByUnique("2")->incompletePath(), hostile);
    EXPECT_EQ(back->leafByUnique("2")->group(), "x * y");
    EXPECT_EQ(back->compositeString(), written);
    EXPECT_FALSE(log.contains("invalid"));
}

TEST(CompositeString, MalformedPairsAndCellsAreDroppedAndLogged)
{
    fw::LogCapture log;
    // junk has no "=", the second cell has no unique, and cell 3 has a width and a size that
    // cannot be read. The hierarchy names only 1, 2 and 3, which all survive, so the tree is still
    // built.
    auto c = read("type=t * unique=1+splitMode=1+junk+pos={0, 0}+size={1, 1} # pos={0, 0}+size={1, 1} # "
                  "unique=2+pos={0, 0}+size={0.5, 1} # unique=3+width=abc+pos={0.5, 0}+size=nonsense *  * 1#2,3");
    ASSERT_TRUE(c->rootHierarchy());
    EXPECT_TRUE(log.contains("couldn't parse"));
    EXPECT_TRUE(log.contains("unique == NULL"));
    MutableCompositeElement* third = c->leafByUnique("3");
    ASSERT_TRUE(third);
    // Text that is no number reads as 0, and the cell itself stays.
    EXPECT_FLOAT_EQ(third->properties()->objectForKey("width").toFloat(), 0);
    EXPECT_EQ(third->size().width, 0);
}

TEST(CompositeLayout, ProportionalLayoutKeepsTheRatios)
{
    auto c = read(kFront);
    // Twice the width at the same height: 0.25 and 0.75 become 0.5 and 1.5, while cell 5 keeps its
    // y of 0.5.
    c->rootHierarchy()->setRect_Recursively(fw::Rect(0, 0, 2, 1));
    const MutableCompositeElement* left = c->leafByUnique("2");
    const MutableCompositeElement* top = c->leafByUnique("4");
    EXPECT_NEAR(left->size().width, 0.5, 1e-6);
    EXPECT_NEAR(top->pos().x, 0.5, 1e-6);
    EXPECT_NEAR(top->size().width, 1.5, 1e-6);
    EXPECT_NEAR(c->leafByUnique("5")->pos().y, 0.5, 1e-6);
    // The cell's fractions are scaled into the content rectangle: x = 10 + 0 * 100 and width = 0.5
    // * 100.
    const fw::Rect r = left->rectInContentRect(fw::Rect(10, 20, 100, 50));
    EXPECT_NEAR(r.origin.x, 10, 1e-6);
    EXPECT_NEAR(r.size.width, 50, 1e-6);
}

TEST(CompositeMapping, MaterialKeysGiveTheMapping)
{
    fw::Dictionary p;
    p.setObject(fw::Value(QString("12")), "mconfig_id_front");
    p.setObject(fw::Value(QString("13")), "mconfig_id_.$texture");
    p.setObject(fw::Value(QString("14")), "mconfig_id_");
    p.setObject(fw::Value(1.0f), "width");
    const fw::Ref<fw::Dictionary> m = CompositeMConfigIDMappingCache::mconfigIDMappingForProperties(p);
    // Two of the four keys count: front, and the empty name left by the bare prefix. The name that
    // begins with .$ is left out, and width has no prefix.
    EXPECT_EQ(m->count(), 2);
    EXPECT_EQ(m->objectForKey("front").toString(), "12");
    EXPECT_EQ(m->objectForKey("").toString(), "14");
}
