// Model queries by unique, point, topology, across floor scopes; the filter conditions.
#include "BuildingFixture.h"
#include "Classes/Building/FloorRefs.h"
#include "Classes/Building/FloorInternals.h"

#include "Classes/Building/Ceiling.h"
#include "Classes/Building/CeilingGroup.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Building/RoomUpdater.h"

#include <functional>
#include <map>
#include <set>

#include "Classes/Building/FCondition.h"
#include "Classes/Building/ModelQuery.h"
#include "Classes/Transactions/ACBehaviour_Doc.h"
#include "Classes/Transactions/IACBehaviour.h"
#include "Classes/Transactions/PlanItem.h"
#include "Classes/Transactions/UndoCommandBase.h"
#include "Classes/Model/Node.h"
#include "Platform/Core/Seam.h"

namespace {
// The item joins two lists: the one passed in, which holds items of its kind, and the floor's list
// of all items. Calls append, so the order of calls is the list order that the "later wins"
// expectations below rest on. The bounds matter only to point queries; tests that look up by
// unique leave them at the default.
fw::Ref<TestItem> placed(const QString& unique, Floor* floor, fw::Array& list, fw::Rect bounds = {})
{
    auto i = TestItem::make(unique, floor);
    i->bounds = bounds;
    list.addObject(i);
    floor->floorRefs().items->addObject(i);
    return i;
}
}  // namespace

using QueryTest = BuildingFixture;

// Two nodes on the ground floor share "n1", and the one added last must answer. "n9" lies on the
// upper floor: it is missed when the ground floor is named and found when no floor is given.
TEST_F(QueryTest, UniqueLookupsPreferTheLaterItemAndSeeStagedItems)
{
    Floor* ground = building->selectedFloor();
    Floor* upper = addFloor();
    auto first = placed("n1", ground, *ground->floorInternals().nodes);
    auto second = placed("n1", ground, *ground->floorInternals().nodes);
    auto far = placed("n9", upper, *upper->floorInternals().nodes);
    {
        // The read accessor lives only in this block, so it is gone before the edit accessor on
        // the same floor is made further down.
        AccessorDoc a(&document, AccessorReason::AdHocRead, false);
        EXPECT_EQ(NodeForUnique("n1", a, ground), second.get());
        EXPECT_EQ(NodeForUnique("n9", a, ground), nullptr);
        EXPECT_EQ(NodeForUnique("n9", a), far.get());
        fw::LogCapture log;
        // Both lookups answer a null unique with a null pointer, but only the node lookup reports
        // it. The capture starts here so that the absence of a CeilingGroupForUnique message can
        // be checked as well.
        EXPECT_EQ(NodeForUnique(QString(), a, ground), nullptr);
        EXPECT_TRUE(log.contains("NodeForUnique - fpUnique == NULL"));
        EXPECT_EQ(CeilingGroupForUnique(QString(), a, ground), nullptr);
        EXPECT_FALSE(log.contains("CeilingGroupForUnique"));
    }
    auto staged = TestItem::make("n5", ground);
    AccessorFloor a(ground, AccessorReason::EditCommand, true);
    // AddNode puts the item on the accessor's side only. Lookups through that accessor find it,
    // with or without a floor named, while the floor's own node list still counts the two "n1"
    // entries as long as the accessor is open.
    a.AddNode(staged.get());
    EXPECT_EQ(NodeForUnique("n5", a, ground), staged.get());
    EXPECT_EQ(NodeForUnique("n5", a), staged.get());
    EXPECT_EQ(ground->floorInternals().nodes->count(), 2);
}

// A long list is looked up through an index kept across its changes and across the copies a
// floor accessor makes of it; after every kind of edit each unique answers what the scan from the
// list's end does, in the floor's list and in a staged copy.
TEST_F(QueryTest, UniqueLookupsOfALongListAnswerAsTheScanThroughEditsAndCopies)
{
    Floor* ground = building->selectedFloor();
    // A reference to the floor's own list: the edits below change it directly, without an
    // accessor, so the lookup has to notice each change by itself.
    fw::Array& list = *ground->floorInternals().nodes;
    // Holds a reference to every item made until the test ends. An item taken out of the list
    // therefore stays alive, and its address cannot come back as that of a newer item and make a
    // stale answer look right.
    std::vector<fw::Ref<TestItem>> made;
    auto item = [&](const QString& unique) {
        made.push_back(TestItem::make(unique, ground));
        return fw::Value(static_cast<fw::Object*>(made.back().get()));
    };
    for (int i = 0; i < 40; ++i)
        list.addObject(item(QString("u%1").arg(i)));
    QStringList asked;
    // The list starts with u0 to u39, but u0 to u43 are asked for. u40 is a miss until an edit
    // adds it, and u41 to u43 stay misses throughout.
    for (int i = 0; i < 44; ++i)
        asked << QString("u%1").arg(i);
    // These two are asked from the first round on, before any item bears them, so a remembered
    // miss would show up once an edit brings them in.
    asked << "fresh" << "renamed";
    // The plain answer to compare with: walking from the end makes the later of two twins win, and
    // a unique that nobody bears gives null.
    auto scan = [](const fw::Array& in, const QString& unique) -> fw::Object* {
        for (qint64 i = in.count() - 1; i >= 0; --i)
            if (auto* s = in.objectAtIndex(i).as<TestItem>(); s && s->itemUnique == unique)
                return s;
        return nullptr;
    };
    // Asks for every unique twice, once against the floor's list through a document accessor and
    // once against the copy in a fresh floor accessor. A failing ASSERT returns from this lambda
    // only, so the remaining edits are still applied and compared, each under its own step name.
    auto compare = [&](const char* step) {
        {
            AccessorDoc read(&document, AccessorReason::AdHocRead, false);
            for (const QString& u : asked)
                ASSERT_EQ(NodeForUnique(u, read, ground), scan(list, u)) << step << ": " << qPrintable(u);
        }
        AccessorFloor staged(ground, AccessorReason::EditCommand, true);
        for (const QString& u : asked)
            ASSERT_EQ(NodeForUnique(u, staged, ground), scan(*staged.newNodes, u)) << step << " (staged): " << qPrintable(u);
    };
    compare("made");
    // Reads the list at the moment of the call, so an index means the position after all edits
    // applied so far.
    auto at = [&](qint64 i) { return list.objectAtIndex(i).as<TestItem>(); };
    struct Edit {
        const char* name;
        std::function<void()> apply;
    };
    // The edits build on one another, so their order fixes what each index hits. After the middle
    // removal u17 is gone and index 17 holds u18. The second "u5" wins until it is removed, then
    // the first answers again; the "u8" inserted at 2 must not win, since the old one stands
    // later. Renaming changes no list entry, only the item's itemUnique, so an index that watches
    // the list alone would go on answering for the old name.
    const Edit edits[] = {
        {"one in the middle removed", [&] { list.removeObjectAtIndex(17); }},
        {"one added at the end", [&] { list.addObject(item("u40")); }},
        {"a twin of an earlier one added", [&] { list.addObject(item("u5")); }},
        {"the later twin removed again", [&] { list.removeLastObject(); }},
        {"a twin inserted before the first", [&] { list.insertObject(item("u8"), 2); }},
        {"the earlier twin removed", [&] { list.removeObjectAtIndex(2); }},
        {"one moved to the front", [&] {
             // The value is taken out before the removal so that it can be put back. With u17
             // gone, index 30 holds u31; it moves to index 0 and shifts the items that stood
             // before it by one.
             const fw::Value v = list.objectAtIndex(30);
             list.removeObjectAtIndex(30);
             list.insertObject(v, 0);
         }},
        {"one renamed in place", [&] { at(10)->itemUnique = "renamed"; }},
        {"one removed and a new one with its unique added", [&] {
             // The unique is copied before its item leaves the list. At this point index 20 holds
             // u20, so the lookup must turn from the removed object to a different one with the
             // same unique at the end.
             const QString u = at(20)->itemUnique;
             list.removeObjectAtIndex(20);
             list.addObject(item(u));
         }},
        {"one replaced in place", [&] { list.replaceObjectAtIndex(5, item("fresh")); }},
        {"the list sorted backwards", [&] {
             // The negated comparison gives descending text order, not number order: "u8" comes
             // before "u40", and "renamed" and "fresh" go last. No two entries share a unique by
             // now, so there are no ties, but nearly every position changes.
             list.sortUsingFunction([](const fw::Value& a, const fw::Value& b) {
                 return -QString::compare(a.as<TestItem>()->itemUnique, b.as<TestItem>()->itemUnique);
             });
         }},
    };
    for (const Edit& e : edits) {
        e.apply();
        compare(e.name);
    }
}

TEST_F(QueryTest, SelectableForUniqueDispatchesOnTheClass)
{
    Floor* ground = building->selectedFloor();
    // "f1" really is on the floor, so the null below comes from the class asked for and not from a
    // missing item.
    placed("f1", ground, *ground->floorInternals().furnitures);
    AccessorDoc a(&document, AccessorReason::AdHocRead, false);
    fw::LogCapture log;
    // Array is not a class the dispatch knows. That is logged first, and the empty outcome is then
    // logged a second time with the unique and the type.
    EXPECT_EQ(SelectableForUnique("f1", &fw::Array::staticClass(), a, ground), nullptr);
    EXPECT_TRUE(log.contains("SelectableForUnique - pItemClass not found : Array"));
    EXPECT_TRUE(log.contains("no result found for unique and type : f1, Array"));
}

TEST_F(QueryTest, IdentifiersFindTheirItemsAgainOrSayWhyNot)
{
    Floor* ground = building->selectedFloor();
    auto node = placed("n1", ground, *ground->floorInternals().nodes);
    const fw::Class* nodeClass = &Node::staticClass();
    // An identifier carries an item class, a unique and the unique of a floor. The next two each
    // spoil one part: "77" names no floor of the document, and "n8" no node on the ground floor.
    auto found = SelectableIdentifier::selectableIdentifierWithItemClass(nodeClass, "n1", ground->sourceFloorUnique());
    auto noFloor = SelectableIdentifier::selectableIdentifierWithItemClass(nodeClass, "n1", "77");
    auto noItem = SelectableIdentifier::selectableIdentifierWithItemClass(nodeClass, "n8", ground->sourceFloorUnique());
    auto stranger = fw::make<fw::Array>();
    AccessorDoc a(&document, AccessorReason::AdHocRead, false);
    fw::LogCapture log;
    EXPECT_EQ(SelectableForIdentifier(found.get(), a), node.get());
    EXPECT_EQ(SelectableForIdentifier(noFloor.get(), a), nullptr);
    EXPECT_TRUE(log.contains("SelectableForIdentifier - floor == NULL ( 77 )"));
    EXPECT_EQ(SelectableForIdentifier(stranger.get(), a), nullptr);
    EXPECT_TRUE(log.contains("SelectableForIdentifier - [identifier class] != 'SelectableIdentifier' : Array"));
    // A null identifier gives null, just as the unusable ones above do.
    EXPECT_EQ(SelectableForIdentifier(nullptr, a), nullptr);

    // The usable identifier stands last on purpose: the list form has to log and pass over three
    // bad entries and still reach it. Bad entries leave no null behind, so the result holds one
    // item rather than four.
    const auto items = SelectablesForIdentifiers(
        *fw::Array::create({fw::Value(noFloor), fw::Value(stranger), fw::Value(noItem), fw::Value(found)}), a);
    ASSERT_EQ(items->count(), 1);
    EXPECT_EQ(items->objectAtIndex(0).toObject(), node.get());
    EXPECT_TRUE(log.contains("SelectablesForIdentifiers - floor == NULL ( 77 )"));
    EXPECT_TRUE(log.contains("SelectablesForIdentifiers - [identifier class] != 'SelectableIdentifier' : Array"));
    EXPECT_TRUE(log.contains("SelectablesForIdentifiers - item == NULL : Node, n8"));
}

TEST_F(QueryTest, CollectionsByUniquesComeInReverseListOrder)
{
    Floor* ground = building->selectedFloor();
    placed("g1", ground, *ground->floorInternals().gaps);
    placed("g2", ground, *ground->floorInternals().gaps);
    placed("g3", ground, *ground->floorInternals().gaps);
    AccessorDoc a(&document, AccessorReason::AdHocRead, false);
    // The floor lists g1, g2, g3. Asking for g1 and g3 leaves g2 out and puts g3 at index 0, so
    // callers must not expect the result to follow the array they passed in.
    const auto found = GapsForUniques(fw::Array::create({"g1", "g3"}).get(), a, ground);
    ASSERT_EQ(found->count(), 2);
    EXPECT_EQ(uniqueOf(found->objectAtIndex(0).toObject()), QString("g3"));
    // The floor's own method takes the same arguments without the floor and must find the gap too.
    EXPECT_EQ(ground->getGapsForUniques(fw::Array::create({"g2"}).get(), a)->count(), 1);
}

TEST_F(QueryTest, PointQueriesTakeTheTopmostAcceptedItem)
{
    Floor* ground = building->selectedFloor();
    auto& furnitures = *ground->floorInternals().furnitures;
    auto lower = placed("lower", ground, furnitures, fw::Rect(0, 0, 100, 100));
    auto upper = placed("upper", ground, furnitures, fw::Rect(50, 50, 100, 100));
    auto gap = placed("gap", ground, *ground->floorInternals().gaps, fw::Rect(0, 0, 10, 10));
    AccessorDoc a(&document, AccessorReason::AdHocRead, false);
    // The point (60, 60) lies in both rectangles, 0 to 100 and 50 to 150, and the item added later
    // wins. A null condition accepts everything; excluding the upper item lets the query go on to
    // the one beneath it.
    EXPECT_EQ(FurnitureForPoint(a, ground, nullptr, 60, 60), upper.get());
    EXPECT_EQ(FurnitureForPoint(a, ground, ExcludeFCondition::Instance(upper.get()), 60, 60), lower.get());
    EXPECT_EQ(FurnitureForPoint(a, ground, nullptr, 5, 5), lower.get());  // the gap is not furniture
    // Over all kinds the gap wins at (5, 5), as it was placed after the furniture that also covers
    // the point. Its bounds end at 10, so the gap query at (60, 60) finds nothing.
    EXPECT_EQ(SelectableForPoint(a, ground, 5, 5), gap.get());
    EXPECT_EQ(GapForPoint(a, ground, 60, 60), nullptr);
    EXPECT_EQ(StairForPoint(a, ground, nullptr, 60, 60), nullptr);
    // The stair goes into the furniture list and the list of all items by hand, as placed() does
    // for test items. It covers 40 to 140 both ways, so (60, 60) hits it. The two furniture items
    // under the same point are not stairs, so excluding the stair leaves null.
    auto stair = stairOn(ground, 0, fw::Rect(40, 40, 100, 100));
    furnitures.addObject(stair);
    ground->floorRefs().items->addObject(stair);
    EXPECT_EQ(StairForPoint(a, ground, AcceptEverythingFCondition::Instance(), 60, 60), stair.get());
    EXPECT_EQ(StairForPoint(a, ground, ExcludeFCondition::Instance(stair.get()), 60, 60), nullptr);
}

TEST_F(QueryTest, NodeAndWallPointQueriesSkipCursorItemsAndGaps)
{
    // A wall along y = 0 from 0 to 400 that gets a door in its middle, and one along y = 200.
    Floor* ground = building->selectedFloor();
    std::vector<Node*> n;
    Wall *wallWithDoor = nullptr, *behind = nullptr;
    {
        // The edit accessor ends with this block; the queries further down read the finished nodes
        // and walls through a document accessor.
        AccessorFloor a(ground, AccessorReason::EditCommand, true);
        for (const fw::Point& p : {fw::Point(0, 0), fw::Point(400, 0), fw::Point(100, 200), fw::Point(300, 200)})
            n.push_back(static_cast<Node*>(FloorItemFactory::createNode(p, nullptr, 250, false, a)));
        wallWithDoor = static_cast<Wall*>(FloorItemFactory::createWall(n[0], n[1], nullptr, false, a));
        behind = static_cast<Wall*>(FloorItemFactory::createWall(n[2], n[3], nullptr, false, a));
    }
    ASSERT_TRUE(wallWithDoor && behind);
    AccessorDoc a(&document, AccessorReason::AdHocRead, false);
    // Nodes are hit around their virtual origins, walls across their bodies.
    const fw::Point n1 = n[1]->virtualOrigin(), n3 = n[3]->virtualOrigin();
    ASSERT_NE(NodeForPoint(a, ground, nullptr, n3.x, n3.y), n[1]);
    EXPECT_EQ(NodeForPoint(a, ground, nullptr, n1.x, n1.y), n[1]);
    EXPECT_EQ(NodeForPoint(a, ground, nullptr, n3.x, n3.y), n[3]);
    EXPECT_EQ(NodeForPoint(a, ground, ExcludeFCondition::Instance(n[3]), n3.x, n3.y), nullptr);
    // The flag alone hides the node: the same point hit it just before. It is taken back at once
    // so that the later checks see an ordinary node.
    n[1]->setIsCursorNode(true);
    EXPECT_EQ(NodeForPoint(a, ground, nullptr, n1.x, n1.y), nullptr);
    n[1]->setIsCursorNode(false);

    // The middle of each wall's body (a wall lies to one side of its nodes' line).
    auto middle = [](Wall* w) {
        // The centre comes from the bounds of the wall's own path, since a point on the line
        // between its nodes may lie on the body's border.
        const fw::Rect r = w->checkPtPath(0)->bounds();
        return fw::Point(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
    };
    const double y = middle(wallWithDoor).y;
    const fw::Point other = middle(behind);
    EXPECT_EQ(WallForPoint(0, a, ground, 200, y), wallWithDoor);
    EXPECT_EQ(WallForPoint(0, a, ground, other.x, other.y), behind);
    EXPECT_EQ(WallForPoint(0, a, ground, 200, y + 100), nullptr);
    auto door = TestItem::make("door");
    // The door spans x 150 to 250 across the wall's middle line. So x = 200 falls into it and
    // misses the wall, while x = 100 on the same wall still hits.
    door->bounds = fw::Rect(150, y - 30, 100, 60);
    // The door is added to the wall's gaps alone and to none of the floor's lists, so the changed
    // answer comes from the wall's own gaps.
    wallWithDoor->gaps()->addObject(door);
    EXPECT_EQ(WallForPoint(0, a, ground, 200, y), nullptr);  // the door's place is not the wall's
    EXPECT_EQ(WallForPoint(0, a, ground, 100, y), wallWithDoor);
    EXPECT_TRUE(WallHasGapAtPoint(wallWithDoor, 200, y));
    EXPECT_FALSE(WallHasGapAtPoint(behind, 200, y));
    wallWithDoor->setIsCursorWall(true);
    EXPECT_EQ(WallForPoint(0, a, ground, 100, y), nullptr);
    wallWithDoor->setIsCursorWall(false);
    wallWithDoor->gaps()->removeObjectIdenticalTo(fw::Value(door));
}

TEST_F(QueryTest, ObjectsOfAnotherKindInThePlanListsArePassedOverAndLogged)
{
    Floor* ground = building->selectedFloor();
    auto stranger = fw::make<fw::Dictionary>();
    ground->floorInternals().nodes->addObject(stranger);
    ground->floorRefs().items->addObject(stranger);
    // The node stands between two entries of the stranger in both lists, so a search has to step
    // over one of them from whichever end it starts.
    auto node = placed("n1", ground, *ground->floorInternals().nodes, fw::Rect(0, 0, 10, 10));
    ground->floorInternals().nodes->addObject(stranger);  // the later entry is asked first
    ground->floorRefs().items->addObject(stranger);
    // Messages logged once only are remembered beyond a single test. Without this reset, one
    // already logged elsewhere could be held back and the count below would be wrong.
    fw::resetLogOnce();
    fw::LogCapture log;
    AccessorDoc a(&document, AccessorReason::AdHocRead, false);
    EXPECT_EQ(NodeForUnique("n1", a, ground), node.get());
    EXPECT_EQ(NodeForUnique("n1", a), node.get());
    EXPECT_EQ(SelectableForPoint(a, ground, 5, 5), node.get());
    EXPECT_EQ(SelectableForPoint(a, ground, 50, 50), nullptr);
    EXPECT_TRUE(log.contains("NodeForUnique - not a plan item : Dictionary"));
    EXPECT_TRUE(log.contains("SelectableForPoint - not a plan item : Dictionary"));
    EXPECT_EQ(log.count("SelectableForPoint - not a plan item : Dictionary"), 1);  // once per query and class

    PlanGraph g(ground, 2, {{0, 1}});
    Wall* wall = g.walls.at(0).get();
    // The stranger is now among the wall's gaps, where it must count as no gap at the point
    // instead of being asked for its bounds.
    wall->gaps()->addObject(fw::Value(stranger));
    EXPECT_FALSE(WallHasGapAtPoint(wall, 50, 50));
    EXPECT_TRUE(log.contains("WallHasGapAtPoint - not a plan item : Dictionary"));
    EXPECT_FALSE(WallHasGapAtPoint(stranger.get(), 50, 50));  // not a wall: no gaps
    wall->gaps()->removeObjectIdenticalTo(fw::Value(stranger));
    ground->floorInternals().nodes->removeObjectIdenticalTo(fw::Value(stranger));
    ground->floorRefs().items->removeObjectIdenticalTo(fw::Value(stranger));
}

TEST_F(QueryTest, CeilingTopology)
{
    // Two rooms sharing the wall x = 300 and one room apart from them.
    Floor* ground = building->selectedFloor();
    // Keyed by corner coordinates, so walls that meet in a corner share one Node. The rooms join
    // up only through such shared nodes.
    std::map<std::pair<int, int>, Node*> at;
    {
        AccessorFloor a(ground, AccessorReason::EditCommand, true);
        auto node = [&](int x, int y) {
            // The map creates a null entry for a corner not yet seen, and the reference lets the
            // new node be stored straight into it. A corner asked for again gives the node made
            // before.
            Node*& n = at[{x, y}];
            if (!n)
                n = static_cast<Node*>(FloorItemFactory::createNode(fw::Point(x, y), nullptr, 250, false, a));
            return n;
        };
        auto ring = [&](std::vector<std::pair<int, int>> corners) {
            for (size_t i = 0; i < corners.size(); ++i) {
                const auto [x1, y1] = corners[i];
                // The modulo closes the ring: with four corners the last round joins corner 3 to
                // corner 0.
                const auto [x2, y2] = corners[(i + 1) % corners.size()];
                FloorItemFactory::createWall(node(x1, y1), node(x2, y2), nullptr, false, a);
            }
        };
        ring({{0, 0}, {300, 0}, {300, 400}, {0, 400}});
        // The right-hand room gets three walls only, as its fourth side is the wall at x = 300
        // that the first ring made. A second ring would lay another wall there. Plain at[...] is
        // used just for corners that exist by then; for a new corner it would yield null.
        FloorItemFactory::createWall(at[{300, 0}], node(600, 0), nullptr, false, a);
        FloorItemFactory::createWall(at[{600, 0}], node(600, 400), nullptr, false, a);
        FloorItemFactory::createWall(at[{600, 400}], at[{300, 400}], nullptr, false, a);
        ring({{1000, 0}, {1300, 0}, {1300, 300}});
        // Runs after the last wall and inside the same accessor, since the rooms are worked out
        // from the walls staged there.
        RoomUpdater::updateRooms(a);
    }
    AccessorDoc a(&document, AccessorReason::AdHocRead, false);
    auto ceilingAt = [&](double x, double y) { return CeilingForPoint(a, ground, x, y); };
    fw::Object* left = ceilingAt(150, 200);
    fw::Object* right = ceilingAt(450, 200);
    // The room apart is a triangle whose slanting side runs from (1000, 0) to (1300, 300). At x =
    // 1250 it reaches from y = 0 to 250, so (1250, 100) is inside; the same height at x = 1050
    // would be outside.
    fw::Object* apart = ceilingAt(1250, 100);
    ASSERT_TRUE(left && right && apart);
    auto objects = [](const fw::Ref<fw::Array>& l) {
        std::vector<fw::Object*> s;
        for (const fw::Value& v : *l)
            s.push_back(v.toObject());
        return s;
    };
    const QString u1 = at[{300, 0}]->unique(), u2 = at[{300, 400}]->unique();
    // Both rooms along the shared wall, the later in the floor's list first.
    const std::vector<fw::Object*> shared = objects(CeilingsForNodeUniques(u1, u2, a, ground));
    ASSERT_EQ(shared.size(), 2u);
    // Membership is compared as a set, without regard to order; the order has its own check on the
    // list positions below.
    EXPECT_EQ(std::set<fw::Object*>(shared.begin(), shared.end()), (std::set<fw::Object*>{left, right}));
    fw::Array* list = ground->floorRefs().ceilings.get();
    EXPECT_GT(list->indexOfObjectIdenticalTo(fw::Value(shared.front())), list->indexOfObjectIdenticalTo(fw::Value(shared.back())));
    EXPECT_EQ(objects(CeilingsForNode(at[{0, 0}], a, ground)), std::vector<fw::Object*>{left});
    // The ceiling asked about counts as touching itself: the left one gives itself and its
    // neighbour, the lone one just itself.
    EXPECT_EQ(CeilingsTouchingCeiling(left, a, ground)->count(), 2);
    EXPECT_EQ(objects(CeilingsTouchingCeiling(apart, a, ground)), std::vector<fw::Object*>{apart});
    EXPECT_EQ(RoomsForNode(at[{300, 0}], a, ground)->count(), 2);
    EXPECT_EQ(CeilingRoomsByUnique(a, ground)->count(), 3);
    fw::LogCapture log;
    EXPECT_EQ(CeilingForCGID(99, a, ground), nullptr);
    EXPECT_TRUE(log.contains("CeilingForCGID - no ceiling with cgid : 99"));
    // Goes round in a circle: the right ceiling's unique leads to its group, the group's cgid
    // leads back to a group, and that must bear the ceiling's unique again.
    auto* group = dynamic_cast<CeilingGroup*>(CeilingGroupForCGID(dynamic_cast<CeilingGroup*>(
        ground->getCeilingGroupForUnique(static_cast<Ceiling*>(right)->unique(), a))->cgid(), a, ground));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->unique(), static_cast<Ceiling*>(right)->unique());
}

TEST_F(QueryTest, BehavioursAnswerEveryFloorScope)
{
    Floor* ground = building->selectedFloor();
    Floor* upper = addFloor();
    auto wall = placed("w", ground, *ground->floorInternals().walls);
    auto node = placed("n", ground, *ground->floorInternals().nodes);
    placed("u", upper, *upper->floorInternals().walls);
    {
        AccessorDoc a(&document, AccessorReason::AdHocRead, false);
        const auto wnc = a.behaviour->WNCSelectablesInFloor();
        ASSERT_EQ(wnc->count(), 2);
        // A document accessor lists the wall before the node, though both were placed on the same
        // floor; the floor accessor below does it the other way round.
        EXPECT_EQ(wnc->objectAtIndex(0).toObject(), wall.get());
        // Passing a null floor is not the same as passing none: without an argument the selected
        // floor answers, with null the result is an empty list, not a null one.
        EXPECT_TRUE(a.behaviour->WNCSelectablesInFloor(nullptr)->isEmpty());
        EXPECT_TRUE(a.behaviour->XMLSelectablesInFloor(nullptr)->isEmpty());
        // The building scope adds up both floors: "w" on the ground floor and "u" on the upper
        // one.
        EXPECT_EQ(a.behaviour->WallsInBuilding()->count(), 2);
        EXPECT_EQ(a.behaviour->CSelectablesInFloor()->count(), 0);
        EXPECT_EQ(a.behaviour->GetFloor(), ground);
        EXPECT_EQ(a.behaviour->GetItems(), ground->floorRefs().items.get());
    }
    {
        AccessorFloor a(ground, AccessorReason::EditCommand, true);
        const auto wnc = a.behaviour->WNCSelectablesInFloor();
        EXPECT_EQ(wnc->objectAtIndex(0).toObject(), node.get());  // nodes first for a floor accessor
        // An accessor opened on the ground floor still answers for another floor when that one is
        // named.
        EXPECT_EQ(a.behaviour->WallsInFloor(upper)->count(), 1);
    }
    fw::LogCapture log;
    AccessorDoc bg(&document, AccessorReason::AdHocRead, false, AccessorDoc::KindBG);
    // With the BG kind a resort is refused with a message.
    bg.behaviour->ResortItemsInFloor(ground);
    EXPECT_TRUE(log.contains("ResortItemsInFloor - accessor bg doesn't support resorting floors"));
    // 5 matches no kind the setup handles, so there is no behaviour to return and the number is
    // logged.
    EXPECT_EQ(SetupBehaviour(5, &bg), nullptr);
    EXPECT_TRUE(log.contains("SetupBehaviour - unhandled case : 5"));
}

TEST_F(QueryTest, ResortOrdersTheItemsByLevel)
{
    // Two nodes, their wall and a stair, listed from the last made to the first.
    Floor* ground = building->selectedFloor();
    PlanGraph g(ground, 2, {{0, 1}});
    auto stair = stairOn(ground, 0);
    ground->floorInternals().furnitures->addObject(stair);
    fw::Array& items = *ground->floorRefs().items;
    items.addObject(stair);
    // Works on a copy of the values, which is reversed and put back as a whole, so the resort
    // starts from the opposite of the order in which the items were made.
    std::vector<fw::Value> reversed = items.values();
    std::reverse(reversed.begin(), reversed.end());
    items.setArray(*fw::make<fw::Array>(reversed));
    AccessorDoc a(&document, AccessorReason::AdHocRead, false);
    a.behaviour->ResortItemsInFloor();
    ASSERT_EQ(items.count(), 4);
    // The pairwise check alone would also pass if every item had the same level. Collecting the
    // distinct levels shows that there was something to sort.
    std::set<float> levels;
    for (qint64 i = 0; i < items.count(); ++i) {
        const float level = items.objectAtIndex(i).as<Selectable>()->sortLevel();
        if (i > 0) {
            EXPECT_LE(items.objectAtIndex(i - 1).as<Selectable>()->sortLevel(), level) << i;
        }
        levels.insert(level);
    }
    EXPECT_GT(levels.size(), 1u);  // the kinds have levels of their own
}

// A resort leaves the list as sorting it after working out every level would, and a list found
// in order untouched (its stamp too). An object that is not a plan item compares as level 0 after
// an item and as equal to everything before one, as the sort compares.
TEST_F(QueryTest, ResortGivesTheOrderOfSortingAndLeavesAListInOrderAsItIs)
{
    Floor* ground = building->selectedFloor();
    PlanGraph g(ground, 3, {{0, 1}, {1, 2}});
    fw::Ref<fw::Object> other = fw::make<fw::Dictionary>();
    // One letter stands for one object: n and N are nodes, w and W walls, and o is the dictionary
    // that is no plan item. A case can then spell out its list as a short string.
    const std::map<char, fw::Object*> byLetter{{'n', g.nodes[0].get()}, {'N', g.nodes[1].get()}, {'w', g.walls[0].get()},
                                               {'W', g.walls[1].get()}, {'o', other.get()}};
    // The flag tells whether the resort must change the list. Walls sort before nodes, so "wn"
    // stays and "nw" moves. In "noW" the o is in order with both its neighbours, so the node stays
    // ahead of the wall; in "wonW" the node and W stand side by side and the list changes. The
    // empty string gives an empty list, which must stay untouched.
    const struct Case {
        const char* items;
        bool moves;
    } cases[] = {{"wn", false}, {"wWnN", false}, {"nw", true},  {"wnW", true},  {"NwnW", true},
                 {"noW", false}, {"wonW", true}, {"Wow", false}, {"nWowN", true}, {"", false}};
    fw::Array& items = *ground->floorRefs().items;
    for (const Case& c : cases) {
        std::vector<fw::Value> values;
        for (const char* l = c.items; *l; ++l)
            values.emplace_back(byLetter.at(*l));
        items.setArray(*fw::make<fw::Array>(values));
        // Read after the list has been filled, so that a different stamp later can only come from
        // the resort.
        const quint64 stamp = items.stamp();
        {
            AccessorDoc a(&document, AccessorReason::AdHocRead, false);
            a.behaviour->ResortItemsInFloor();
        }
        // The expected order comes from sorting a separate array with the same starting values, so
        // the resort is compared with SortItemsByLevel and not with a hand-written result.
        fw::Ref<fw::Array> sorted = fw::make<fw::Array>(values);
        SortItemsByLevel(sorted.get());
        EXPECT_EQ(items.values(), sorted->values()) << c.items;
        // Checks both directions: a list that had to move has a new stamp, and one already in
        // order keeps its old one, so a resort that rewrote equal contents would fail here.
        EXPECT_EQ(items.stamp() != stamp, c.moves) << c.items;
    }
}

#include "Classes/Building/Room.h"

TEST(PlanItemTest, RoomsAndPlanObjectsAnswerThroughTheirOwnOperations)
{
    fw::LogCapture log;
    auto room = Room::roomWithNodes({});
    // Operations are called by name through PlanItem::send, and the answer must equal that of the
    // direct call. The room is made without nodes, so it contains no unique and its node list is
    // empty but present.
    EXPECT_EQ(PlanItem::send(room.get(), "unique").toString(), room->unique());
    EXPECT_FALSE(PlanItem::send(room.get(), "containsNodeUnique:", {fw::Value("7")}).toBool());
    EXPECT_EQ(PlanItem::send(room.get(), "nodes").toArray()->count(), 0);
    EXPECT_FALSE(log.contains("operation not available"));
    // Anything else is logged once per class and operation (counted from a clean slate).
    fw::resetLogOnce();
    // Sent twice on purpose: the second call must add no further message.
    PlanItem::send(room.get(), "noSuchOperation");
    PlanItem::send(room.get(), "noSuchOperation");
    EXPECT_EQ(log.count("-[Room noSuchOperation]"), 1);
}
