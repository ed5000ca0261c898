// The in-plan warnings: which plans raise which message, that they go when the plan is mended,
// deletion, floors, the door's warning, the fitted area, and the bubble as the user sees it.
#include "SnapFixture.h"

#include "Classes/Building/FloorInternals.h"
#include "Classes/FloorPlan/MessageManager.h"
#include "Classes/FloorPlan/PlanMessages.h"
#include "Classes/Transactions/UpdateGraphSeams.h"
#include "Classes/Model/DoorWindow.h"
#include "tests/Gaps/GapLibrary.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Seam.h"

#include <functional>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QImage>

using fw::Point;

namespace {
// Expected texts are looked up by key in the same bundle the messages use, so a reworded or
// translated string does not break a test.
QString textOf(const char* key) { return fw::Bundle::mainBundle().localizedString(QString::fromLatin1(key), QString()); }

// A test here draws a plan on the fixture's floor, brings the manager's list up to date and reads
// it back. The floor, the view and the name maps of nodes and walls come from SnapFixture, so the
// names given to plan() are the ones later used in walls.at() and nodes.at().
struct PlanMessages : SnapFixture {
    void SetUp() override
    {
        SnapFixture::SetUp();
        // The view has to exist before manager() is called, since that reaches the message manager
        // through it.
        makeView(makeSnapTestManager);
    }
    MessageManager& manager() { return *view->messageManager(); }
    void rebuild()
    {
        // The accessor is made without updates and the manager is called directly, so what changes
        // here comes from wncsDidChange and not from the update graph.
        AccessorFloor a(floor, AccessorReason::MouseUp, false);
        manager().wncsDidChange(a);
    }
    // Walls given as (name, from, to) over named points, made in the order listed.
    void plan(const std::map<std::string, Point>& points, const std::vector<WallSpec>& specs)
    {
        std::vector<size_t> nodeOrder, wallOrder;
        // Both orders are plain 0, 1, 2 and so on. The points sit in a map and therefore run by
        // name, whatever order the call wrote them in, while the walls keep the order of their
        // list.
        for (size_t i = 0; i < points.size(); ++i)
            nodeOrder.push_back(i);
        for (size_t i = 0; i < specs.size(); ++i)
            wallOrder.push_back(i);
        buildPlan(points, specs, nodeOrder, wallOrder);
    }
    // The messages as "<class> <text key's text>" lines.
    std::vector<std::string> kinds()
    {
        // Only the class names are gathered, in the manager's own order, so a comparison with a
        // list checks number, kind and order together. Texts are compared separately where a test
        // needs them.
        std::vector<std::string> out;
        for (const auto& m : manager().wallMsgs())
            out.push_back(m->className().toStdString());
        return out;
    }
    Gap* freeDoor(Point at)
    {
        // The door is placed by position alone. The cast to Gap is unchecked and passes a null on,
        // which is why callers assert the result first.
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        return static_cast<Gap*>(FloorItemFactory::createDoor(at, true, nullptr, "Door", "Models:TestDoor.xml", nullptr, nullptr, a));
    }
    gaps_test::Library library;
};

// One plan and what it should raise. Walls refer to points by name, and a name missing from the
// plan throws at nodes.at() or walls.at(). An empty cursorWall or dockingNode means that none is
// set, and empty expectedKinds means that the plan must raise nothing.
struct WarningCase {
    const char* name;
    std::map<std::string, Point> points;
    std::vector<SnapFixture::WallSpec> walls;
    std::vector<std::string> virtualWalls;
    std::string cursorWall;
    std::string dockingNode;
    std::vector<std::string> expectedKinds;
    const char* expectedKey;  // the text of the first message, or null
};

// Degrees away from lying exactly back on the first wall. At 0.3 degrees a wall of 200 ends about
// 1.05 units off the other's line and still counts as folded back; 0.5 is the limit, and its case
// adds 0.001 so that rounding does not decide it.
const double kFold03 = 0.3, kFold05 = 0.5;

std::vector<WarningCase> warningCases()
{
    const Point o(0, 0);
    return {
        {"joined at a node", {{"A", o}, {"B", Point(300, 0)}, {"C", Point(300, 300)}},
         {{"ab", "A", "B"}, {"bc", "B", "C"}}, {}, "", "", {}, nullptr},
        {"crossing axes", {{"A", Point(0, 100)}, {"B", Point(300, 100)}, {"C", Point(150, 0)}, {"D", Point(150, 300)}},
         {{"ab", "A", "B"}, {"cd", "C", "D"}}, {}, "", "", {"WallIntersectionWarning"}, "STR_WALLS_DO_INTERSECT"},
        {"a wall crossing a partition", {{"A", Point(0, 100)}, {"B", Point(300, 100)}, {"C", Point(150, 0)}, {"D", Point(150, 300)}},
         {{"ab", "A", "B"}, {"cd", "C", "D"}}, {"cd"}, "", "", {"WallIntersectionWarning"}, "STR_WALLS_PARTITIONS_DO_INTERSECT"},
        {"two partitions crossing", {{"A", Point(0, 100)}, {"B", Point(300, 100)}, {"C", Point(150, 0)}, {"D", Point(150, 300)}},
         {{"ab", "A", "B"}, {"cd", "C", "D"}}, {"ab", "cd"}, "", "", {"WallIntersectionWarning"}, "STR_PARTITIONS_DO_INTERSECT"},
        {"touching end to end within 0.1", {{"A", o}, {"B", Point(300, 0)}, {"C", Point(300.05, 0.05)}, {"D", Point(300, 300)}},
         {{"ab", "A", "B"}, {"cd", "C", "D"}}, {}, "", "", {}, nullptr},
        {"folded back by 0.3 degrees", {{"A", o}, {"B", Point(300, 0)}, {"C", polar(Point(300, 0), 200, 180 + kFold03)}},
         {{"ab", "A", "B"}, {"bc", "B", "C"}}, {}, "", "", {"InverseParallelWarning"}, "STR_WALLS_ARE_INVERSE_PARALLEL"},
        {"folded back by 0.3 degrees the other way", {{"A", o}, {"B", Point(300, 0)}, {"C", polar(Point(300, 0), 200, 180 - kFold03)}},
         {{"ab", "A", "B"}, {"bc", "B", "C"}}, {}, "", "", {"InverseParallelWarning"}, "STR_WALLS_ARE_INVERSE_PARALLEL"},
        {"folded back with one partition", {{"A", o}, {"B", Point(300, 0)}, {"C", polar(Point(300, 0), 200, 180 + kFold03)}},
         {{"ab", "A", "B"}, {"bc", "B", "C"}}, {"bc"}, "", "", {"InverseParallelWarning"}, "STR_PARTITIONS_ARE_INVERSE_PARALLEL"},
        {"folded back, two partitions", {{"A", o}, {"B", Point(300, 0)}, {"C", polar(Point(300, 0), 200, 180 + kFold03)}},
         {{"ab", "A", "B"}, {"bc", "B", "C"}}, {"ab", "bc"}, "", "", {"InverseParallelWarning"},
         "STR_WALLS_PARTITIONS_ARE_INVERSE_PARALLEL"},
        {"half a degree apart", {{"A", o}, {"B", Point(300, 0)}, {"C", polar(Point(300, 0), 200, 180 + kFold05 + 1e-3)}},
         {{"ab", "A", "B"}, {"bc", "B", "C"}}, {}, "", "", {}, nullptr},
        {"the cursor wall never folds back", {{"A", o}, {"B", Point(300, 0)}, {"C", polar(Point(300, 0), 200, 180 + kFold03)}},
         {{"ab", "A", "B"}, {"bc", "B", "C"}}, {}, "bc", "", {}, nullptr},
        {"the cursor wall still crosses", {{"A", Point(0, 100)}, {"B", Point(300, 100)}, {"C", Point(150, 0)}, {"D", Point(150, 300)}},
         {{"ab", "A", "B"}, {"cd", "C", "D"}}, {}, "cd", "", {"WallIntersectionWarning"}, "STR_WALLS_DO_INTERSECT"},
        {"a wall of 0.9", {{"A", o}, {"B", Point(0.9, 0)}}, {{"ab", "A", "B"}}, {}, "", "", {"ZeroLengthWarning"},
         "STR_WALL_HAS_ZERO_LENGTH"},
        {"a partition of 0.9", {{"A", o}, {"B", Point(0.9, 0)}}, {{"ab", "A", "B"}}, {"ab"}, "", "", {"ZeroLengthWarning"},
         "STR_PARTITION_HAS_ZERO_LENGTH"},
        {"a wall of 1", {{"A", o}, {"B", Point(1, 0)}}, {{"ab", "A", "B"}}, {}, "", "", {}, nullptr},
        {"the node being placed", {{"A", o}, {"B", Point(0.9, 0)}}, {{"ab", "A", "B"}}, {}, "", "A", {}, nullptr},
    };
}
}  // namespace

// The whole table runs in one test body. The checks inside the loop are EXPECTs, so one failing
// case does not keep the later ones from running.
TEST_F(PlanMessages, EachPlanRaisesItsWarnings)
{
    for (const WarningCase& c : warningCases()) {
        SCOPED_TRACE(c.name);
        // Each case on a floor of its own, selected.
        floor = addFloor(true);
        // The cases reuse names such as "A" and "ab". Without clearing, a name the new case lacks
        // would still find an item on an earlier case's floor instead of throwing.
        nodes.clear();
        walls.clear();
        std::map<std::string, Point> points = c.points;
        std::vector<WallSpec> specs = c.walls;
        {
            AccessorFloor a(floor, AccessorReason::EditCommand, true);
            std::vector<std::pair<std::string, Point>> list(points.begin(), points.end());
            for (auto& [name, p] : list)
                nodes[name] = static_cast<Node*>(FloorItemFactory::createNode(p, nullptr, 250, false, a));
            for (const WallSpec& w : specs) {
                // Being a partition is a property given when the wall is made, so it is settled
                // here from the case's list of names.
                const bool isVirtual = std::find(c.virtualWalls.begin(), c.virtualWalls.end(), w.name) != c.virtualWalls.end();
                walls[w.name] = static_cast<Wall*>(FloorItemFactory::createWall(nodes.at(w.from), nodes.at(w.to), nullptr, isVirtual, a));
            }
        }
        // The cursor wall and the docking node are set once the items exist and the accessor has
        // closed. The messages must be rebuilt after this, or they would still describe the plan
        // without these two marks.
        if (!c.cursorWall.empty())
            walls.at(c.cursorWall)->setIsCursorWall(true);
        floor->setDockingNode(c.dockingNode.empty() ? nullptr : nodes.at(c.dockingNode));
        rebuild();
        EXPECT_EQ(kinds(), c.expectedKinds);
        // A failed EXPECT_EQ does not stop the test, so the list may be empty here although a
        // message was expected; front() on an empty list would be undefined.
        if (c.expectedKey && !manager().wallMsgs().empty()) {
            EXPECT_EQ(manager().wallMsgs().front()->text(), textOf(c.expectedKey));
        }
        // The floor stays in the building after its case, so it is not left holding a docking
        // node.
        floor->setDockingNode(nullptr);
    }
}

TEST_F(PlanMessages, ACrossingGoesWhenTheWallsNoLongerCrossAndNamesThemInTheFloorsOrder)
{
    plan({{"A", Point(0, 100)}, {"B", Point(300, 100)}, {"C", Point(150, 0)}, {"D", Point(150, 300)}},
         {{"ab", "A", "B"}, {"cd", "C", "D"}});
    rebuild();
    ASSERT_EQ(kinds(), std::vector<std::string>{"WallIntersectionWarning"});
    // The pointer is borrowed from the manager's list. It is used only up to the next rebuild,
    // which drops the message it points to.
    auto* crossing = dynamic_cast<WallIntersectionWarning*>(manager().wallMsgs().front().get());
    ASSERT_TRUE(crossing);
    // The wall made first is u1 and the later one u2, so a crossing reads the same from one
    // rebuild to the next.
    EXPECT_EQ(crossing->u1(), walls.at("ab")->unique());
    EXPECT_EQ(crossing->u2(), walls.at("cd")->unique());
    {
        AccessorFloor a(floor, AccessorReason::AdHocRead, false);
        const std::optional<Point> at = crossing->hasPos(a);
        ASSERT_TRUE(at);
        // The wall ab runs along y = 100 and cd along x = 150, so they meet at (150, 100), which
        // is where the message is anchored.
        EXPECT_NEAR(at->x, 150, 1e-6);
        EXPECT_NEAR(at->y, 100, 1e-6);
        // The wall's redraw area is widened by the bubble; another wall's is not.
        const std::optional<fw::Rect> r = manager().invalRectForWall(walls.at("cd"));
        ASSERT_TRUE(r);
        EXPECT_DOUBLE_EQ(r->origin.x, 150);
    }
    // Moving C from y = 0 to y = 150 leaves cd spanning 150 to 300, clear of ab at y = 100. Both
    // walls remain, so only the crossing can account for the message going.
    nodes.at("C")->setOrigin(Point(150, 150));
    rebuild();
    EXPECT_TRUE(kinds().empty());
    EXPECT_FALSE(manager().invalRectForWall(walls.at("cd")));
}

TEST_F(PlanMessages, TheUpdateGraphRebuildsTheMessagesAfterTheWallsChange)
{
    plan({{"A", Point(0, 100)}, {"B", Point(300, 100)}, {"C", Point(150, 0)}, {"D", Point(150, 300)}},
         {{"ab", "A", "B"}, {"cd", "C", "D"}});
    // Drawn under an accessor with updates: the wall-message updater ran at its end.
    EXPECT_EQ(kinds(), std::vector<std::string>{"WallIntersectionWarning"});
    {
        // This accessor has updates, and they run when the block closes. The expectation must
        // stand after the block, and rebuild() is left out on purpose, since it would hide a graph
        // that did nothing.
        AccessorFloor a(floor, AccessorReason::MouseUp, true);
        nodes.at("C")->setOrigin(Point(150, 150));
        nodes.at("C")->triggerWNCChange();
    }
    EXPECT_TRUE(kinds().empty());
}

// The long wall at y = 100 meets the three others at x = 100, 200 and 300, giving three messages
// that all name it. Announcing the deletion takes out one of them; the other two wait for the
// rebuild that follows the real deletion.
TEST_F(PlanMessages, DeletingAWallRemovesItsFirstCrossingAtOnceAndTheOthersAtTheNextRebuild)
{
    plan({{"A", Point(0, 100)}, {"B", Point(400, 100)},
          {"C1", Point(100, 0)}, {"D1", Point(100, 200)},
          {"C2", Point(200, 0)}, {"D2", Point(200, 200)},
          {"C3", Point(300, 0)}, {"D3", Point(300, 200)}},
         {{"long", "A", "B"}, {"x1", "C1", "D1"}, {"x2", "C2", "D2"}, {"x3", "C3", "D3"}});
    rebuild();
    ASSERT_EQ(manager().wallMsgs().size(), 3u);
    {
        // No updates here: the wall is still on the floor, so a rebuild at the end of this block
        // would find all three crossings again and cover up the removal.
        AccessorFloor a(floor, AccessorReason::EditCommand, false);
        manager().itemWillBeDeleted(walls.at("long"), a);
    }
    ASSERT_EQ(manager().wallMsgs().size(), 2u);
    // The long wall was made first and is u1 in each crossing, so u2 tells them apart. With x1
    // gone, x2 stands at the front.
    EXPECT_EQ(static_cast<WallIntersectionWarning*>(manager().wallMsgs().front().get())->u2(), walls.at("x2")->unique());
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        FloorItemFactory::deleteWall(walls.at("long"), a);
    }
    EXPECT_TRUE(manager().wallMsgs().empty());
}

TEST_F(PlanMessages, AnotherFloorShowsOnlyItsOwnMessages)
{
    plan({{"A", Point(0, 0)}, {"B", Point(0.5, 0)}}, {{"short", "A", "B"}});
    rebuild();
    ASSERT_EQ(kinds(), std::vector<std::string>{"ZeroLengthWarning"});
    Floor* first = floor;
    // The second floor is added without being selected, so the first one's message is still
    // showing while the crossing is drawn.
    Floor* second = addFloor(false);
    {
        AccessorFloor a(second, AccessorReason::EditCommand, true);
        fw::Object* n[4];
        const Point p[4] = {Point(0, 100), Point(300, 100), Point(150, 0), Point(150, 300)};
        for (int i = 0; i < 4; ++i)
            n[i] = FloorItemFactory::createNode(p[i], nullptr, 250, false, a);
        FloorItemFactory::createWall(n[0], n[1], nullptr, false, a);
        FloorItemFactory::createWall(n[2], n[3], nullptr, false, a);
    }
    {
        AccessorDoc a(&document, AccessorReason::EditCommand, true);
        // Selecting the floor under an accessor with updates is what exchanges the messages. The
        // helper rebuild() would not do, because it works on the fixture's floor, which is still
        // the first.
        building->selectFloor(second);
    }
    EXPECT_EQ(kinds(), std::vector<std::string>{"WallIntersectionWarning"});
    EXPECT_TRUE(manager().wallMsgs().front()->belongsToFloorWithUnique(second->unique()));
    EXPECT_FALSE(manager().wallMsgs().front()->belongsToFloorWithUnique(first->unique()));
}

TEST_F(PlanMessages, AFreeDoorShowsItsWarningAtItsNorthPointUntilItIsRemoved)
{
    plan({{"A", Point(0, 0)}, {"B", Point(400, 0)}}, {{"ab", "A", "B"}});
    // The door stands 300 units from the only wall, too far to dock, as the check of
    // isDockedToWall() below confirms.
    Gap* door = freeDoor(Point(200, 300));
    ASSERT_TRUE(door);
    // Without the gaps' editing seam connected here, the door does not tell the manager itself.
    manager().removeGapMsg(door);
    ASSERT_FALSE(door->isDockedToWall());
    manager().addGapMsg(door);
    ASSERT_EQ(manager().gapMsgs().size(), 1);
    // value() gives an empty pointer for an unknown key instead of failing, hence the assertion
    // that follows. The raw pointer is good only while the manager keeps the message, up to
    // removeGapMsg below.
    GapWarning* warning = manager().gapMsgs().value(door->unique()).get();
    ASSERT_TRUE(warning);
    EXPECT_EQ(warning->text(), textOf("STR_DOOR_IS_UNDOCKED"));
    EXPECT_EQ(warning->source(), door);
    {
        AccessorFloor a(floor, AccessorReason::AdHocRead, false);
        const std::optional<Point> at = warning->hasPos(a);
        ASSERT_TRUE(at);
        EXPECT_EQ(*at, door->north());
        // The bubble: 35 pixels high above the anchor, text width plus 70 wide.
        const ViewRegion b = warning->bounds();
        // The bubble keeps its size in pixels, so its size in plan units is divided by the zoom:
        // at a zoom of 2, 35 pixels are 17.5 units.
        const double z = view->zoomFactor();
        ASSERT_FALSE(b.isEmpty);
        EXPECT_NEAR(b.rect.origin.y, at->y - 35 / z, 1e-6);
        EXPECT_NEAR(b.rect.size.width, warning->widthTextDepending() / z, 1e-4);
        // The view's fitted area reaches 15 units beyond it.
        const ViewRegion fitted = manager().optimalRectForMessages();
        // The margin of 15 lies on every side, so the origin moves by 15 while the height grows by
        // twice that, 30.
        EXPECT_NEAR(fitted.rect.origin.x, b.rect.origin.x - 15, 1e-6);
        EXPECT_NEAR(fitted.rect.size.height, b.rect.size.height + 30, 1e-6);
    }
    EXPECT_TRUE(manager().invalRectForGap(door));
    manager().removeGapMsg(door);
    EXPECT_TRUE(manager().gapMsgs().isEmpty());
    EXPECT_FALSE(manager().invalRectForGap(door));
    EXPECT_TRUE(manager().optimalRectForMessages().isEmpty);
}

TEST_F(PlanMessages, ADoorThatRaisesNoWarningsGetsNoMessageAndOtherGapsAreRefused)
{
    Gap* door = freeDoor(Point(200, 300));
    ASSERT_TRUE(door);
    // Any message left from making the door is taken out first, so that an empty list afterwards
    // speaks for addDoorMsg alone.
    manager().removeGapMsg(door);
    door->stopCreatingWarnings();
    manager().addDoorMsg(door);
    EXPECT_TRUE(manager().gapMsgs().isEmpty());
    // The capture has to be in place before addGapMsg is called, as the refusal shows only in the
    // log and in the list staying empty.
    fw::LogCapture logs;
    auto plain = fw::make<Gap>();
    manager().addGapMsg(plain.get());
    EXPECT_TRUE(manager().gapMsgs().isEmpty());
    EXPECT_TRUE(logs.contains("unhandled class"));
}

TEST_F(PlanMessages, MessagesTakeNoClickAndTheBaseInitialisersAreRefused)
{
    plan({{"A", Point(0, 100)}, {"B", Point(300, 100)}, {"C", Point(150, 0)}, {"D", Point(150, 300)}},
         {{"ab", "A", "B"}, {"cd", "C", "D"}});
    rebuild();
    // The point lies ten units above the crossing at (150, 100), where the bubble stands, and the
    // view must not treat the click as taken by it.
    EXPECT_FALSE(view->blockMouseAt(Point(150, 90)));
    fw::LogCapture logs;
    EXPECT_EQ(fw::make<MessageBase>()->init(), nullptr);
    EXPECT_EQ(fw::make<WallIntersectionWarning>()->initWithText("x", floor->unique(), view.get()), nullptr);
    EXPECT_TRUE(logs.contains("invalid initializer! ('WallIntersectionWarning')"));
}

TEST_F(PlanMessages, TheBubbleIsDrawnAboveTheCrossing)
{
    plan({{"A", Point(0, 300)}, {"B", Point(600, 300)}, {"C", Point(300, 0)}, {"D", Point(300, 600)}},
         {{"ab", "A", "B"}, {"cd", "C", "D"}});
    rebuild();
    ASSERT_EQ(manager().wallMsgs().size(), 1u);
    view->setNeedsDisplay(true);
    window->makeKeyAndOrderFront(nullptr);
    const QImage shot = window->grabContents().convertToFormat(QImage::Format_RGB32);
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/snapshots");
    QDir().mkpath(dir);
    // The saved picture is there to be looked at. The result of saving is not checked, and the
    // test rests on the pixel read below.
    shot.save(QDir(dir).filePath("plan-message-crossing.png"));
    // The bubble's pale yellow fill, a little right of and above the anchor.
    const double z = view->zoomFactor();
    // The offsets are 80 pixels right and 20 up at any zoom, since dividing by z undoes the view's
    // scaling. Twenty is inside the bubble's height of 35.
    const Point w = windowPoint(Point(300 + 80 / z, 300 - 20 / z));
    // Window points count upwards from the bottom and image rows downwards from the top, so y is
    // turned over: in an image 600 high, y = 0 is row 599.
    const QColor c(shot.pixel(int(w.x), shot.height() - 1 - int(w.y)));
    EXPECT_GT(c.red(), 200);
    EXPECT_GT(c.green(), 200);
    EXPECT_LT(c.blue(), 230);
    // This is the check that asks for yellow. A light grey of 220, 220, 220 would pass the three
    // above, but its red and blue do not differ.
    EXPECT_GT(c.red() - c.blue(), 30);
}

namespace {
void moveNode(Node* n, Point to) { n->setOrigin(to); }

// The test rebuilds the messages itself: the update graph's rebuild is held off.
struct NoMessageRebuild final : IWallMessagesUpdater {
    // If the graph rebuilt at the end of each edit, the rebuild made by hand would come second,
    // and lastSearched() would no longer tell what the edit itself cost.
    void rebuildWallMessages(AccessorDoc&, QueueContext*) override {}
};

// An edit gets the fixture and an open accessor as arguments, so the table's functions need no
// captures and find their nodes and walls by name.
struct KeptEdit {
    const char* name;
    std::function<void(SnapFixture&, AccessorFloor&)> edit;
    size_t searched;  // the walls searched again: those the edit changed, made or took away
};
}  // namespace

// A rebuild after an edit searches again only the walls the edit touched, and gives the messages
// that searching every wall gives: a row of rooms with a crossing, a fold-back and a short wall,
// edited one after the other.
TEST_F(PlanMessages, ARebuildSearchesOnlyTheWallsAnEditTouchedAndGivesTheMessagesOfSearchingEveryWall)
{
    // Declared before the scope that points to it, so it is destroyed after the scope has ended
    // and the seam never refers to a dead object.
    NoMessageRebuild byHand;
    fw::Seam<IWallMessagesUpdater>::Scope held{&byHand};
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        // Corners are named by position, so adjoining walls that ask for "300,0" share one node.
        // The name drops fractions: (1000.5, 150) would find the node at (1000, 150), which is why
        // the short wall's far end is made directly.
        auto at = [&](double x, double y) {
            const std::string name = std::to_string(int(x)) + "," + std::to_string(int(y));
            if (!nodes.count(name))
                nodes[name] = static_cast<Node*>(FloorItemFactory::createNode(Point(x, y), nullptr, 250, false, a));
            return nodes.at(name);
        };
        auto wall = [&](const std::string& name, Node* from, Node* to) {
            walls[name] = static_cast<Wall*>(FloorItemFactory::createWall(from, to, nullptr, false, a));
        };
        for (int x = 0; x < 8; ++x) {
            wall("top" + std::to_string(x), at(x * 300, 0), at(x * 300 + 300, 0));
            wall("bottom" + std::to_string(x), at(x * 300, 300), at(x * 300 + 300, 300));
        }
        // Eight rooms in a row need nine sides, hence the <= here. With eight tops, eight bottoms
        // and the three odd walls below, the floor has 28 walls.
        for (int x = 0; x <= 8; ++x)
            wall("side" + std::to_string(x), at(x * 300, 0), at(x * 300, 300));
        wall("across", at(100, -100), at(100, 100));                                     // crosses top0
        wall("back", at(2400, 300), static_cast<Node*>(FloorItemFactory::createNode(polar(Point(2400, 300), 200, 180.3), nullptr, 250, false, a)));  // folds back on bottom7
        wall("short", at(1000, 150), static_cast<Node*>(FloorItemFactory::createNode(Point(1000.5, 150), nullptr, 250, false, a)));
    }
    // Class, text and position go into each line, so two lists agree only if the messages match in
    // wording, place and order, which is stricter than kinds().
    auto seen = [&] {
        std::vector<std::string> out;
        AccessorFloor a(floor, AccessorReason::AdHocRead, false);
        for (const auto& m : manager().wallMsgs()) {
            const std::optional<Point> p = m->hasPos(a);
            out.push_back(m->className().toStdString() + " " + m->text().toStdString() + " at " +
                          (p ? std::to_string(p->x) + "," + std::to_string(p->y) : std::string("-")));
        }
        return out;
    };
    rebuild();
    ASSERT_EQ(kinds(), (std::vector<std::string>{"ZeroLengthWarning", "WallIntersectionWarning", "InverseParallelWarning"}));
    // The edits build on one another and their order matters. The counts follow from the walls
    // that end at a moved node: "100,-100" has only "across", while "600,0" has top1, top2 and
    // side2, so 3. A deleted wall leaves nothing to search, so 0.
    const std::vector<KeptEdit> edits = {
        {"a corner moved off the crossing",
         [](SnapFixture& f, AccessorFloor&) { moveNode(f.nodes.at("100,-100"), Point(100, 50)); }, 1},
        {"a corner moved across two walls",
         [](SnapFixture& f, AccessorFloor&) { moveNode(f.nodes.at("600,0"), Point(640, 340)); }, 3},
        {"a wall made across a room",
         [](SnapFixture& f, AccessorFloor& a) {
             f.walls["new"] = static_cast<Wall*>(FloorItemFactory::createWall(f.nodes.at("1200,0"), f.nodes.at("1500,300"), nullptr, false, a));
         }, 1},
        {"a wall deleted", [](SnapFixture& f, AccessorFloor& a) { FloorItemFactory::deleteWall(f.walls.at("back"), a); }, 0},
        {"the short wall drawn out", [](SnapFixture& f, AccessorFloor&) { moveNode(f.walls.at("short")->destinationNode(), Point(1100, 150)); }, 1},
    };
    for (const KeptEdit& e : edits) {
        SCOPED_TRACE(e.name);
        {
            AccessorFloor a(floor, AccessorReason::EditCommand, true);
            e.edit(*this, a);
        }
        rebuild();
        // Read before the full rebuild below, which overwrites the count.
        EXPECT_EQ(manager().findings().lastSearched(), e.searched);
        const std::vector<std::string> kept = seen();
        // The switch is reached through a static function and so is not tied to this manager. It
        // goes back to false right after the one rebuild, or the next edit would be counted as a
        // search of every wall.
        PlanWarnings::KeptFindings::searchesEverything() = true;
        rebuild();
        PlanWarnings::KeptFindings::searchesEverything() = false;
        // This proves that the comparison list really came from searching the whole floor; without
        // it, two partial searches could agree and show nothing.
        EXPECT_EQ(manager().findings().lastSearched(), size_t(floor->floorInternals().walls->count()));
        EXPECT_EQ(seen(), kept);
    }
}
