// The room surfaces found around a node or a wall (the model's topology queries, answered from an
// index of the surfaces by node once a floor has many rooms) are those a scan of the floor's lists
// finds, in the same order, after every edit of a seeded history on a plan of many rooms, after
// every undo back to its start, when a room takes or drops a node while its surface stays, and
// when the list changes with no room changing.
#include "EditorHistoryEdits.h"

#include "Classes/Building/CeilingGroup.h"
#include "Classes/Building/ModelQuery.h"

#include <sstream>

using namespace editor_test;

namespace {
std::vector<fw::Object*> rqiObjects(const fw::Ref<fw::Array>& list)
{
    std::vector<fw::Object*> out;
    if (list)
        for (const fw::Value& v : *list)
            out.push_back(v.toObject());
    return out;
}

Room* rqiRoomOf(fw::Object* surface)
{
    auto* s = dynamic_cast<CSelectable*>(surface);
    return s ? s->room() : nullptr;
}

// The surfaces of the list whose room passes the test, by a look at every one.
std::vector<fw::Object*> rqiScan(fw::Array* list, const std::function<bool(Room*)>& test)
{
    std::vector<fw::Object*> out;
    for (const fw::Value& v : *list)
        if (Room* r = rqiRoomOf(v.toObject()); r && test(r))
            out.push_back(v.toObject());
    return out;
}

struct RoomQueryIndex : EditorHistory {
    // A grid of rooms beside the history's two rooms, enough for the floor's lists to be indexed.
    void gridOfRooms(int columns, int rows)
    {
        build([&](AccessorFloor& a) {
            std::vector<Node*> at;
            for (int r = 0; r <= rows; ++r)
                for (int c = 0; c <= columns; ++c)
                    at.push_back(node(a, 1400 + 300 * c, 250 * r));
            auto n = [&](int r, int c) { return at[size_t(r * (columns + 1) + c)]; };
            for (int r = 0; r <= rows; ++r)
                for (int c = 0; c <= columns; ++c) {
                    if (c < columns)
                        wall(a, n(r, c), n(r, c + 1));
                    if (r < rows)
                        wall(a, n(r, c), n(r + 1, c));
                }
        });
    }

    // Every node's, wall's and ceiling's answers against the scan; the first difference, or empty.
    std::string differences()
    {
        AccessorDoc a(&document, AccessorReason::AdHocRead, false);
        fw::Array* ceilings = floor->getCeilings(a);
        fw::Array* groups = floor->getCeilingGroups(a);
        std::ostringstream out;
        auto compare = [&](const char* what, const QString& of, const std::vector<fw::Object*>& found,
                           const std::vector<fw::Object*>& scanned) {
            if (found != scanned && out.tellp() == 0)
                out << what << " of " << of.toStdString() << ": " << found.size() << " found, " << scanned.size()
                    << " by the scan";
        };
        for (Node* n : nodes()) {
            auto holds = [n](Room* r) { return r->containsNode(n); };
            compare("ceilings", n->unique(), rqiObjects(CeilingsForNode(n, a, floor)), rqiScan(ceilings, holds));
            compare("groups", n->unique(), rqiObjects(CeilingGroupsForNode(n, a, floor)), rqiScan(groups, holds));
            std::vector<fw::Object*> rooms;
            for (fw::Object* c : rqiScan(ceilings, holds))
                rooms.push_back(rqiRoomOf(c));
            compare("rooms", n->unique(), rqiObjects(RoomsForNode(n, a, floor)), rooms);
        }
        for (Wall* w : walls()) {
            auto holds = [w](Room* r) { return r->containsWall(w); };
            compare("ceilings", w->unique(), rqiObjects(CeilingsForWall(w, a, floor)), rqiScan(ceilings, holds));
            compare("groups", w->unique(), rqiObjects(CeilingGroupsForWall(w, a, floor)), rqiScan(groups, holds));
        }
        for (const fw::Value& v : *ceilings) {
            std::vector<fw::Object*> touching;
            for (const RoomNodeRef& n : rqiRoomOf(v.toObject())->nodes())
                for (fw::Object* c : rqiScan(ceilings, [&](Room* r) { return r->containsNode(n.get()); }))
                    if (std::find(touching.begin(), touching.end(), c) == touching.end())
                        touching.push_back(c);
            compare("touching", rqiRoomOf(v.toObject())->unique(),
                    rqiObjects(CeilingsTouchingCeiling(v.toObject(), a, floor)), touching);
        }
        return out.str();
    }
    qint64 ceilingCount() { return floor->floorRefs().ceilings->count(); }
};
}  // namespace

TEST_P(RoomQueryIndex, SurfacesAroundNodesAndWallsAreThoseOfAScanAfterEveryEditAndUndo)
{
    plan();
    gridOfRooms(9, 7);
    // Large enough to be indexed (small lists are scanned), while the deletes leave a few walls.
    ASSERT_GE(ceilingCount(), 64);
    ASSERT_EQ(differences(), "");
    int steps = 0;
    while (steps < 150) {
        if (!edit()) {
            kinds.pop_back();
            continue;
        }
        ++steps;
        ASSERT_EQ(differences(), "") << "after edit " << steps << " of kind " << kinds.back();
    }
    EXPECT_GE(ceilingCount(), 40);
    for (int undone = 1; documentUndo->canUndo(); ++undone) {
        undo();
        ASSERT_EQ(differences(), "") << "after undoing " << undone << ", an edit of kind " << kinds[size_t(steps - undone)];
    }
    EXPECT_GE(ceilingCount(), 64);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RoomQueryIndex, ::testing::Range(1u, historyLastSeed(2) + 1));

using RoomQueryIndexOwnChange = EditorWorld;

TEST_F(RoomQueryIndexOwnChange, ARoomTakingOrDroppingANodeIsSeenAroundThatNodeWhileItsCeilingKeepsItsPlace)
{
    build([&](AccessorFloor& a) {
        for (int i = 0; i < 40; ++i)
            room(a, 400.0 * i, 0, 300, 300);
    });
    ASSERT_GE(ceilings().size(), 40u);
    Ceiling* ceiling = ceilings()[7];
    Room* room = ceiling->room();
    ASSERT_TRUE(room && room->nodes().size() == 4);
    IRoomNode* first = room->nodes()[0].get();
    IRoomNode* second = room->nodes()[1].get();
    // A node of a room later in the list, so that the answer differs from the one before.
    Ceiling* other = ceilings()[20];
    auto* stranger = dynamic_cast<Node*>(other->room()->nodes()[0].get());
    ASSERT_TRUE(stranger);
    AccessorDoc a(&document, AccessorReason::AdHocRead, false);
    // Each question asked twice: the first after a change scans the list, the second reads the
    // index built then; both must give the scan's answer.
    auto around = [&](IRoomNode* node) {
        const std::vector<fw::Object*> asked = rqiObjects(CeilingsForNode(dynamic_cast<Node*>(node), a, floor));
        const std::vector<fw::Object*> again = rqiObjects(CeilingsForNode(dynamic_cast<Node*>(node), a, floor));
        EXPECT_EQ(again, asked);
        return again;
    };
    const std::vector<fw::Object*> before = around(stranger);
    ASSERT_EQ(before, std::vector<fw::Object*>{other});
    const quint64 listStamp = floor->floorRefs().ceilings->stamp();

    room->addNode(stranger, first, second);
    ASSERT_EQ(floor->floorRefs().ceilings->stamp(), listStamp) << "the list itself is unchanged";
    EXPECT_EQ(around(stranger), (std::vector<fw::Object*>{ceiling, other}));
    EXPECT_EQ(rqiObjects(RoomsForNode(stranger, a, floor)).size(), 2u);
    room->deleteNode(stranger);
    EXPECT_EQ(around(stranger), before);
    room->deleteNode(first);
    EXPECT_TRUE(around(first).empty());

    // The list losing a surface before the other, no room changing: the later one moves up.
    fw::Array* list = floor->floorRefs().ceilings.get();
    const fw::Ref<Ceiling> taken(ceilings()[3]);
    auto* corner = dynamic_cast<Node*>(taken->room()->nodes()[0].get());
    list->removeObjectIdenticalTo(fw::Value(taken.get()));
    EXPECT_TRUE(around(corner).empty());
    EXPECT_EQ(around(stranger), std::vector<fw::Object*>{other});
    list->insertObject(fw::Value(taken.get()), 3);
    EXPECT_EQ(around(corner), std::vector<fw::Object*>{taken.get()});
}
