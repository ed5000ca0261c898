// The corrections the plan's warnings offer: a wall drawn across another split into pieces that
// meet at the crossing, and a zero-length wall with a loose end deleted; each one undo step.
#include "WallToolFixture.h"

#include "Classes/FloorPlan/MessageManager.h"
#include "Classes/FloorPlan/PlanMessages.h"

#include <cmath>

using fw::Point;

namespace {
struct AutoCorrectTest : WallToolFixture {
    // Tests call this by hand after changing the plan and before reading messages(), so the list
    // matches the walls as they now stand.
    void rebuild()
    {
        AccessorFloor a(floor, AccessorReason::MouseUp, false);
        view->messageManager()->wncsDidChange(a);
    }
    // The cast also accepts classes derived from Kind. The pointers are borrowed from the message
    // manager, so fetch them again after a rebuild.
    template <class Kind>
    std::vector<Kind*> messages()
    {
        std::vector<Kind*> out;
        for (const auto& m : view->messageManager()->wallMsgs())
            if (auto* k = dynamic_cast<Kind*>(m.get()))
                out.push_back(k);
        return out;
    }
    // An empty title is how a message says it offers no correction.
    QString titleOf(MessageBase* m)
    {
        AccessorDoc a(&document, AccessorReason::AdHocRead, false);
        return m->doGetTitleForAutoCorrectButton(a);
    }
    // Runs the correction whatever titleOf() returns, so tests can also check that a message
    // offering nothing leaves the plan alone.
    void correct(MessageBase* m)
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        m->doAutoCorrect(a);
    }
    // Returns the first node strictly closer than 0.5 to p, or null when there is none.
    Node* nodeAt(Point p) const
    {
        for (Node* n : nodes())
            if (std::hypot(n->origin().x - p.x, n->origin().y - p.y) < 0.5)
                return n;
        return nullptr;
    }
};
}  // namespace

TEST_F(AutoCorrectTest, AWallDrawnAcrossAnotherIsSplitAtTheCrossingInOneUndoStep)
{
    addWall(addNode(at(200, 0)), addNode(at(200, 300)));
    selectTool(ToolManager::WallToolIndex);
    click(at(50, 150));
    click(at(350, 150));
    key(fw::KeyCode::Escape);
    // Drawing alone does not split anything: the placed wall and the drawn one still cross as two
    // whole walls.
    ASSERT_EQ(walls().size(), 2u);
    rebuild();
    const auto crossings = messages<WallIntersectionWarning>();
    ASSERT_EQ(crossings.size(), 1u);
    EXPECT_EQ(titleOf(crossings[0]), QStringLiteral("Split into Separate Walls"));
    const std::string drawn = snapshot();

    correct(crossings[0]);
    const std::string corrected = snapshot();
    // Each wall is cut in two at (200, 150), giving 2 x 2 = 4 pieces. All four must share one node
    // there; separate nodes on the same spot would leave the junction with fewer walls.
    EXPECT_EQ(walls().size(), 4u);
    Node* junction = nodeAt(at(200, 150));
    ASSERT_TRUE(junction);
    EXPECT_EQ(junction->walls().size(), 4u);
    for (Point end : {at(200, 0), at(200, 300), at(50, 150), at(350, 150)}) {
        ASSERT_TRUE(nodeAt(end));
        EXPECT_EQ(nodeAt(end)->walls().size(), 1u);
    }
    rebuild();
    EXPECT_TRUE(messages<WallIntersectionWarning>().empty());

    // One step back to the crossing walls as drawn, and forward again.
    undo();
    EXPECT_EQ(snapshot(), drawn);
    rebuild();
    EXPECT_EQ(messages<WallIntersectionWarning>().size(), 1u);
    redo();
    EXPECT_EQ(walls().size(), 4u);
    EXPECT_EQ(snapshot(), corrected);
    undo();
    EXPECT_EQ(snapshot(), drawn);
    // The step before is the drawn wall's own.
    undo();
    // Only the wall placed with addWall is left, since adding it that way made no undo step.
    EXPECT_EQ(walls().size(), 1u);
}

TEST_F(AutoCorrectTest, WallsThatNoLongerCrossAreLeftAlone)
{
    Wall* across = addWall(addNode(at(0, 150)), addNode(at(300, 150)));
    addWall(addNode(at(150, 0)), addNode(at(150, 300)));
    rebuild();
    const auto crossings = messages<WallIntersectionWarning>();
    ASSERT_EQ(crossings.size(), 1u);
    {
        // The wall moves off the other before the correction is asked for.
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        // The wall now runs from x = 200 to x = 300 and misses the other at x = 150. There is
        // deliberately no rebuild() afterwards: the outdated message must check the crossing again
        // for itself.
        across->originNode()->setOrigin(at(200, 150));
    }
    const std::string before = snapshot();
    correct(crossings[0]);
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(log.contains("!wallsDoIntersect"));
    // A refused correction must not leave an empty undo step behind.
    EXPECT_FALSE(canUndo());
}

TEST_F(AutoCorrectTest, AZeroLengthWallIsDeletedOnlyWhenOneOfItsEndsIsLoose)
{
    struct Case {
        const char* name;
        bool bothEndsShared;
        double y;  // each case in a row of its own
    };
    // The first case's walls stay in the plan during the second, so the wall is found by its id
    // and the count is compared with wallsBefore.
    for (const Case& c : {Case{"both ends shared", true, 0}, Case{"a loose end", false, 200}}) {
        SCOPED_TRACE(c.name);
        Node* a = addNode(at(100, c.y + 100));
        // The ends are 0.5 apart, which still counts as zero length.
        Node* b = addNode(at(100.5, c.y + 100));
        // The id is kept rather than the wall pointer, because the correction may delete the wall.
        const QString unique = addWall(a, b)->unique();
        // The extra walls give a and b two walls each. Without them, both nodes carry only the
        // short wall.
        if (c.bothEndsShared) {
            addWall(addNode(at(0, c.y)), a);
            addWall(b, addNode(at(300, c.y)));
        }
        rebuild();
        ZeroLengthWarning* zero = nullptr;
        for (ZeroLengthWarning* m : messages<ZeroLengthWarning>())
            if (m->wallUnique() == unique)
                zero = m;
        ASSERT_TRUE(zero);
        const std::string before = snapshot();
        const size_t wallsBefore = walls().size();
        EXPECT_EQ(titleOf(zero), c.bothEndsShared ? QString() : QStringLiteral("Delete Wall"));
        correct(zero);
        if (c.bothEndsShared) {
            EXPECT_EQ(snapshot(), before);
            EXPECT_FALSE(canUndo());
            continue;
        }
        EXPECT_EQ(walls().size(), wallsBefore - 1);
        rebuild();
        for (ZeroLengthWarning* m : messages<ZeroLengthWarning>())
            EXPECT_NE(m->wallUnique(), unique);
        ASSERT_TRUE(canUndo());
        undo();
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(AutoCorrectTest, TheOtherKindsOfferNoCorrection)
{
    Node* shared = addNode(at(0, 0));
    addWall(shared, addNode(at(300, 0)));
    // The walls leave the shared node almost in line, 0.5 apart after 200, so one folds back over
    // the other.
    addWall(shared, addNode(at(200, 0.5)));
    rebuild();
    const auto folds = messages<InverseParallelWarning>();
    ASSERT_EQ(folds.size(), 1u);
    EXPECT_EQ(titleOf(folds[0]), QString());
    const std::string before = snapshot();
    correct(folds[0]);
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(log.contains("call forbidden!"));
}
