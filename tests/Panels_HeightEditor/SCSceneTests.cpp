// The storeys of the height editor as its 3D view is built from them: each level's lists of the
// floor's items, the stubs through which the containers read what is edited (a room's planes, a
// free wall's ends, the faces of the walls between rooms), and what of the scene belongs to the
// selected room or free wall.
#include "HeightEditorFixture.h"

#include "Classes/3D/Containers/CeilingContainer.h"
#include "Classes/3D/Containers/DisplayingStubs.h"
#include "Classes/3D/Containers/VirtualWallContainer.h"
#include "Classes/3D/Containers/WallContainerUpdateData.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Model/Gap.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/VirtualWall.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/AccessorFloor.h"

#include <algorithm>

using namespace heighteditor;

namespace {
// Two rooms side by side, 400 and 300 wide, parted by the wall at x = 400.
constexpr fw::Point scSceneLeftCorner{0, 0}, scSceneMiddleTop{400, 0}, scSceneMiddleBottom{400, 300};

// Returns the wall whose two end nodes stand on exactly the points a and b, or null when there is
// none. The coordinates are compared for equality, so callers must pass the very points the rooms
// were outlined with; a point along a wall finds nothing.
Wall* scSceneWallBetween(Floor* floor, const fw::Point& a, const fw::Point& b, AccessorDoc& accessor)
{
    for (const fw::Value& v : *floor->getWalls(accessor))
        if (auto* w = v.as<Wall>()) {
            const fw::Point o = w->originNode()->origin(), d = w->destinationNode()->origin();
            // Which end is the origin depends on how the wall was made, so both directions count:
            // asking for (400,0) and (400,300) also finds a wall running from (400,300) to
            // (400,0).
            if ((o == a && d == b) || (o == b && d == a))
                return w;
        }
    return nullptr;
}
}  // namespace

// Fixture for the scene tests. twoRooms() changes the model and is called before open(), so that
// the levels are built from the finished plan; roomStubAt() asks the editor's level and so is used
// only after open().
struct SCSceneTest : HeightEditorTest {
    // With asVirtual the rooms are parted by a virtual wall.
    void twoRooms(bool asVirtual = false)
    {
        // The outline passes through both ends of the later divider, (400,0) and (400,300),
        // although they lie on straight sides. That puts nodes there for the dividing wall to
        // join, and it splits the top and bottom sides, giving six outer walls instead of four.
        outline(floor, {scSceneLeftCorner, scSceneMiddleTop, {700, 0}, {700, 300}, scSceneMiddleBottom, {0, 300}});
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        FloorItemFactory::createWall(node(floor, a, 400, 0), node(floor, a, 400, 300), nullptr, asVirtual, a);
    }
    // Tests pass a point well inside a room, such as (200,150) for the left and (550,150) for the
    // right, and check the result for null before they use it.
    EditingCeilingStub* roomStubAt(const fw::Point& p) const { return level(floor)->ceilingAtPt(p); }
};

// Checks the level's lists against the known plan, then goes through them to see that every listed
// item can be looked up by its unique and that both lookups, by kind and for display, lead to the
// same stub.
TEST_F(SCSceneTest, EachLevelListsItsFloorsItemsAndAnswersForThemThroughItsStubs)
{
    twoRooms();
    Wall* free = freeWall(floor, {100, 500}, {300, 500});
    open();
    SCLevel* l = level(floor);
    ASSERT_NE(l, nullptr);
    AccessorDoc a(doc.get(), AccessorReason::AdHocRead, false);
    // Six walls from the outline plus the divider. The free wall is not counted here; it has a
    // list of its own.
    EXPECT_EQ(l->roomWallStubs().size(), 7u);
    EXPECT_EQ(l->freeWallStubs(), std::vector<Wall*>{free});
    EXPECT_EQ(l->ceilingStubs().size(), 2u);
    // Six nodes on the outline and the two ends of the free wall; the divider reuses nodes of the
    // outline and adds none.
    EXPECT_EQ(l->nodeStubs().size(), 8u);
    EXPECT_TRUE(l->roomVirtualWallStubs().empty());
    // Every item the scene is built from has the stub the containers read.
    for (Wall* w : l->roomWallStubs()) {
        auto* stub = l->roomWallForUnique(w->unique());
        ASSERT_NE(stub, nullptr);
        // The cast brings both sides to the same interface pointer type, so this compares object
        // identity and not content.
        EXPECT_EQ(l->displayingWallForUnique(w->unique()), static_cast<IDisplayedWall*>(stub));
        // An outer wall has a room on one side only, so one of these two may be null on both sides
        // of the comparison. The check after them requires at least one room.
        EXPECT_EQ(stub->leftSideCeilingStub(), l->ceilingForUnique(w->leftSideCeilingUnique()));
        EXPECT_EQ(stub->rightSideCeilingStub(), l->ceilingForUnique(w->rightSideCeilingUnique()));
        EXPECT_TRUE(stub->leftSideCeilingStub() || stub->rightSideCeilingStub()) << "a room wall with no room";
        // Room walls offer nothing to drag or select in the editor. Their shape follows from the
        // ceilings beside them, which are what is edited.
        EXPECT_FALSE(stub->canBeSelectedInEditor());
        EXPECT_TRUE(stub->cinfos().empty());
    }
    EXPECT_EQ(l->displayingWallForUnique(free->unique()), static_cast<IDisplayedWall*>(l->freeWallForUnique(free->unique())));
    for (Ceiling* c : l->ceilingStubs())
        EXPECT_EQ(l->displayingCeilingForUnique(c->unique()), static_cast<IDisplayedCeiling*>(l->ceilingForUnique(c->unique())));
    for (Node* n : l->nodeStubs())
        EXPECT_EQ(l->displayingNodeForUnique(n->unique()), static_cast<IDisplayedNode*>(l->nodeForUnique(n->unique())));
    // The wall between the rooms has one on each side.
    auto* middle = l->roomWallForUnique(scSceneWallBetween(floor, scSceneMiddleTop, scSceneMiddleBottom, a)->unique());
    ASSERT_NE(middle, nullptr);
    EXPECT_NE(middle->leftSideCeilingStub(), nullptr);
    EXPECT_NE(middle->rightSideCeilingStub(), nullptr);
    // Two non-null sides would also fit a wall standing inside a single room; only different stubs
    // show that it parts two rooms.
    EXPECT_NE(middle->leftSideCeilingStub(), middle->rightSideCeilingStub());
}

// Raises only the right room's ceiling by 40 and compares the wall's corner heights from before
// and after, first on the editor's level and then on the model's floor.
TEST_F(SCSceneTest, AWallBetweenTwoRoomsTakesEachFaceFromItsOwnRoomsEditedCeiling)
{
    twoRooms();
    open();
    SCLevel* l = level(floor);
    EditingCeilingStub* left = roomStubAt({200, 150});
    EditingCeilingStub* right = roomStubAt({550, 150});
    ASSERT_TRUE(left && right && left != right);
    AccessorDoc a(doc.get(), AccessorReason::EditCommand, true);
    Wall* middle = scSceneWallBetween(floor, scSceneMiddleTop, scSceneMiddleBottom, a);
    ASSERT_NE(middle, nullptr);
    // Holds the corner heights as they are at construction, so it has to be made before the edit
    // below; made later it would equal the second snapshot and the differences would be 0 instead
    // of 40.
    const WallContainerUpdateData before(DisplayedWallOn(l, middle), l, &a);
    // The ceiling is level, so its height at one point inside the room stands for the whole plane.
    // The surface check at the end relies on this too.
    const float flat = heightOn(right->ceilingPlaneDesc(), {550, 150});
    right->ccinfoForKey("height")->animateHeightTo(flat + 40, a);
    const WallContainerUpdateData after(DisplayedWallOn(l, middle), l, &a);
    // The left room's face stays, the right room's rises with its ceiling; the model is untouched.
    const bool rightIsRight = middle->rightSideCeilingUnique() == right->unique();
    // The corner indices depend on which side of the wall the right room lies. If it lies on the
    // right, Ro and Rd are expected to rise and Lo and Ld to stay; if the wall runs the other way,
    // the two pairs change places.
    const int risenA = rightIsRight ? Ro : Lo, risenB = rightIsRight ? Rd : Ld;
    const int keptA = rightIsRight ? Lo : Ro, keptB = rightIsRight ? Ld : Rd;
    EXPECT_NEAR(after.tops[risenA] - before.tops[risenA], 40, 1e-3);
    EXPECT_NEAR(after.tops[risenB] - before.tops[risenB], 40, 1e-3);
    EXPECT_FLOAT_EQ(after.tops[keptA], before.tops[keptA]);
    EXPECT_FLOAT_EQ(after.tops[keptB], before.tops[keptB]);
    // Seen on the building's own floor, the wall is as it was.
    const WallContainerUpdateData model(middle, floor, &a);
    // Built from the wall itself and the floor instead of the level's stub, so it reads the model,
    // which must still have the height from before the edit.
    EXPECT_FLOAT_EQ(model.tops[risenA], before.tops[risenA]);
    // The room's ceiling surface in the panel stands on the edited plane too.
    Ceiling* ceiling = right->ceiling();
    const CeilingContainerUpdateData surface(DisplayedCeilingOn(l, ceiling), l, CeilingContainerUpdateData::CeilingSide);
    // Without this the loop below would pass on an empty list and prove nothing.
    ASSERT_FALSE(surface.heights.empty());
    for (float h : surface.heights)
        EXPECT_NEAR(h, flat + 40, 1e-3);
}

// The editor's stubs show their items' own shapes and are held and picked as those items; only
// the storey and what is edited are the level's.
TEST_F(SCSceneTest, TheStubsShowTheirItemsOnTheLevelAndNameTheLevelsStubsAsNeighbours)
{
    twoRooms();
    Wall* free = freeWall(floor, {100, 500}, {300, 500});
    open();
    SCLevel* l = level(floor);
    AccessorDoc a(doc.get(), AccessorReason::AdHocRead, false);
    Wall* middle = scSceneWallBetween(floor, scSceneMiddleTop, scSceneMiddleBottom, a);
    ASSERT_TRUE(l && middle);
    // Lines are compared by exact ends, since the stub is expected to pass on its item's geometry
    // unchanged.
    const auto same = [](const MLine& x, const MLine& y) { return x.start == y.start && x.end == y.end; };
    for (Wall* w : {middle, free}) {
        IDisplayedWall* shown = DisplayedWallOn(l, w);
        // Checked first because a lookup that gave back the wall itself would make several of the
        // comparisons below compare the wall with itself.
        ASSERT_NE(shown, static_cast<IDisplayedWall*>(w)) << "no stub for the wall";
        EXPECT_EQ(shown->displayedObject(), w);
        EXPECT_EQ(shown->displayedUnique(), w->unique());
        // Here the stub must differ from its item: it names the level as its storey, not the
        // building's floor.
        EXPECT_EQ(shown->displayedFloorUnique(), l->unique());
        EXPECT_TRUE(same(shown->displayedLeftLine(), w->leftLine()));
        EXPECT_TRUE(same(shown->displayedRightLineWithInset(), w->rightLineWithInset()));
        EXPECT_EQ(shown->displayedIsFreeWall(), w->isFreeWall());
        // The pick id is the wall's own, so a hit on the mesh shown in the editor leads to the
        // same item as in the building.
        EXPECT_EQ(shown->displayedPickId(true), w->meshPIDSet().leftId);
        // The end nodes are the level's stubs and not the model's nodes; through them a node
        // height edited in the panel reaches the wall.
        EXPECT_EQ(shown->displayedEndNode(true), static_cast<IDisplayedNode*>(l->nodeForUnique(w->originNode()->unique())));
        EXPECT_EQ(shown->displayedEndNode(false), static_cast<IDisplayedNode*>(l->nodeForUnique(w->destinationNode()->unique())));
    }
    for (bool left : {true, false}) {
        const QString side = left ? middle->leftSideCeilingUnique() : middle->rightSideCeilingUnique();
        // Likewise a wall's neighbours are the level's ceiling stubs. Were they the model's
        // ceilings, the faces would stay at the old heights during an edit.
        EXPECT_EQ(DisplayedWallOn(l, middle)->displayedSideCeiling(left, a.services.get()),
                  static_cast<IDisplayedCeiling*>(l->ceilingForUnique(side)));
    }
    for (Ceiling* c : l->ceilingStubs()) {
        IDisplayedCeiling* shown = DisplayedCeilingOn(l, c);
        EditingCeilingStub* stub = l->ceilingForUnique(c->unique());
        EXPECT_EQ(shown->displayedObject(), c);
        EXPECT_EQ(shown->displayedFloorUnique(), l->unique());
        EXPECT_EQ(shown->displayedTriangulation(), c->triangulation());
        EXPECT_EQ(shown->displayedCeilingConfigID(), c->ceilingConfigID());
        EXPECT_EQ(shown->displayedPickId(true), c->displayedPickId(true));
        EXPECT_EQ(shown->displayedCeilingPlane(), stub->ceilingPlaneDesc());
        EXPECT_EQ(shown->displayedFloorPlane(), stub->floorPlaneDesc());
        // No height has been edited at this point, so what is asserted is that the level hands out
        // its own plane and not the one the model holds.
        EXPECT_NE(shown->displayedCeilingPlane(), c->ceilingPlaneDesc()) << "the model's plane, not the edited copy";
    }
    for (Node* n : l->nodeStubs()) {
        IDisplayedNode* shown = DisplayedNodeOn(l, n);
        EditingNodeStub* stub = l->nodeForUnique(n->unique());
        // Sets the stub apart from its node, so that the height check below can tell which one is
        // read. The node must keep its old height, or the expected n->height() + 17 would itself
        // be 17 higher.
        stub->setHeight(n->height() + 17);
        EXPECT_EQ(shown->displayedObject(), n);
        EXPECT_EQ(shown->displayedOrigin(), n->origin());
        EXPECT_EQ(shown->displayedTriangulationSource(), static_cast<ITriangulationSource*>(n));
        EXPECT_FLOAT_EQ(shown->displayedHeight(), n->height() + 17);
    }
}

// A room's virtual wall is no editing stub, yet its steps stand on the edited rooms beside it.
TEST_F(SCSceneTest, AVirtualWallsStepsFollowTheEditedCeilingsBesideIt)
{
    // The divider is virtual this time, so it appears in the level's list of virtual walls and is
    // displayed through a stub that is not among the editing stubs.
    twoRooms(true);
    open();
    SCLevel* l = level(floor);
    ASSERT_EQ(l->roomVirtualWallStubs().size(), 1u);
    VirtualWall* divider = l->roomVirtualWallStubs().front();
    // Fetched once and used through both edits below; the stub reads the edited values anew when
    // asked, so it need not be looked up again.
    IDisplayedWall* shown = DisplayedWallOn(l, divider);
    ASSERT_EQ(shown, static_cast<IDisplayedWall*>(l->virtualWallForUnique(divider->unique())));
    EXPECT_EQ(shown->displayedObject(), divider);
    EXPECT_EQ(shown->displayedFloorUnique(), l->unique());
    EXPECT_EQ(l->editingStubs().count(divider->unique()), 0u) << "a virtual wall is not edited";
    EditingCeilingStub* right = roomStubAt({550, 150});
    ASSERT_NE(right, nullptr);
    AccessorDoc a(doc.get(), AccessorReason::EditCommand, true);
    const float flat = heightOn(right->ceilingPlaneDesc(), {550, 150});
    const VirtualWallContainerUpdateData before(shown, l, &a);
    right->ccinfoForKey("height")->animateHeightTo(flat + 40, a);
    const VirtualWallContainerUpdateData after(shown, l, &a);
    using V = VirtualWallContainer;
    // Only the right room is raised, yet the tops of both upper strips rise by 40 while their
    // bottoms at the origin stay where they were: the step between the two ceilings opens by the
    // difference.
    for (int s : {V::UpperLeft, V::UpperRight}) {
        EXPECT_NEAR(after.strips[size_t(s)].topAtOrigin - before.strips[size_t(s)].topAtOrigin, 40, 1e-3) << s;
        EXPECT_NEAR(after.strips[size_t(s)].topAtDestination - before.strips[size_t(s)].topAtDestination, 40, 1e-3) << s;
        EXPECT_FLOAT_EQ(after.strips[size_t(s)].bottomAtOrigin, before.strips[size_t(s)].bottomAtOrigin) << s;
    }
    // The building's own floor still shows the flat ceilings.
    const VirtualWallContainerUpdateData model(divider, floor, &a);
    // The level and the floor may start at different stack heights, so each start is taken off
    // before the two are compared.
    EXPECT_FLOAT_EQ(model.strips[V::UpperLeft].topAtOrigin - floor->stackHeightStart(),
                    before.strips[V::UpperLeft].topAtOrigin - l->stackHeightStart());
    // A node's edited height reaches the virtual wall's ends.
    EditingNodeStub* end = l->nodeForUnique(divider->originNode()->unique());
    ASSERT_NE(end, nullptr);
    // The extra 25 parts the stub from the model's node; otherwise a virtual wall that read the
    // model would pass the two checks below as well.
    end->setHeight(end->height() + 25);
    EXPECT_FLOAT_EQ(shown->displayedEndHeight(true, false), end->height());
    EXPECT_FLOAT_EQ(shown->displayedEndNode(true)->displayedHeight(), end->height());
}

// Edits one value at each end, the height at the origin and the floor offset at the destination,
// and expects the other two to stay the model's. This shows that an edit is kept apart by both end
// and key.
TEST_F(SCSceneTest, AFreeWallInTheSceneStandsBetweenItsEndsEditedValues)
{
    Wall* wall = freeWall(floor, {0, 0}, {300, 0});
    open();
    SCLevel* l = level(floor);
    EditingFreeWallStub* stub = l->freeWallForUnique(wall->unique());
    ASSERT_NE(stub, nullptr);
    AccessorDoc a(doc.get(), AccessorReason::EditCommand, true);
    stub->setHVal(180, stub->originNodeUnique(), "height");
    stub->setHVal(20, stub->destinationNodeUnique(), "offsetToFloor");
    struct Case {
        bool atOrigin, offset;
        float shown;
    };
    // All four pairings of end and value. The edited ones expect the literals 180 and 20, the
    // untouched ones whatever the model's wall holds.
    const Case cases[] = {{true, false, 180}, {false, false, wall->destinationHeight()}, {true, true, wall->originOffsetToFloor()},
                          {false, true, 20}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(DisplayedWallOn(l, wall)->displayedEndHeight(c.atOrigin, c.offset), c.shown) << c.atOrigin << c.offset;
    EXPECT_NE(wall->originHeight(), 180.0f) << "the model changed before Apply";
}

// The room and free wall stubs are themselves the selection delegates. For each pairing of a
// selected item and a wall, the table states which faces and whether the top count as part of the
// selection.
TEST_F(SCSceneTest, TheSelectedRoomOrFreeWallOwnsItsPartsOfTheScene)
{
    twoRooms();
    Wall* free = freeWall(floor, {100, 500}, {300, 500});
    open();
    SCLevel* l = level(floor);
    EditingCeilingStub* left = roomStubAt({200, 150});
    EditingCeilingStub* right = roomStubAt({550, 150});
    EditingFreeWallStub* freeStub = l->freeWallForUnique(free->unique());
    ASSERT_TRUE(left && right && freeStub);
    AccessorDoc a(doc.get(), AccessorReason::AdHocRead, false);
    Wall* middle = scSceneWallBetween(floor, scSceneMiddleTop, scSceneMiddleBottom, a);
    Wall* outer = scSceneWallBetween(floor, scSceneLeftCorner, scSceneMiddleTop, a);  // the left room's only
    ASSERT_TRUE(middle && outer);
    // The wall's direction decides which face looks at the left room, so the expected sides are
    // derived from it instead of being fixed in the table.
    const bool leftOnLeft = middle->leftSideCeilingUnique() == left->unique();
    struct Case {
        const char* what;
        IAssemblySelectionDelegate* delegate;
        Wall* wall;
        bool leftSide, rightSide, top;
    };
    // A shared wall gives each room its own face, while the top belongs to both. With the left
    // room on the wall's left, the first row expects true, false, true and the second false, true,
    // true. An outer wall belongs to its one room entirely, including the face that looks away
    // from it.
    const Case cases[] = {
        {"the left room, the wall between", left, middle, leftOnLeft, !leftOnLeft, true},
        {"the right room, the wall between", right, middle, !leftOnLeft, leftOnLeft, true},
        {"the left room, its outer wall", left, outer, true, true, true},
        {"the right room, the left room's outer wall", right, outer, false, false, false},
        {"the free wall, its own wall", freeStub, free, true, true, true},
        {"the free wall, a room's wall", freeStub, middle, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.delegate->wallsLeftSideIsPartOfSelection(c.wall), c.leftSide) << c.what;
        EXPECT_EQ(c.delegate->wallsRightSideIsPartOfSelection(c.wall), c.rightSide) << c.what;
        EXPECT_EQ(c.delegate->wallsTopSideIsPartOfSelection(c.wall), c.top) << c.what;
    }
    // Corners: the room's own, the free wall's ends.
    Node* farCorner = outer->originNode()->origin() == scSceneLeftCorner ? outer->originNode() : outer->destinationNode();
    // The corner at (0,0) touches only the left room. A corner at x = 400 would belong to both and
    // could not tell them apart.
    EXPECT_TRUE(left->nodeIsPartOfSelection(farCorner));
    EXPECT_FALSE(right->nodeIsPartOfSelection(farCorner));
    EXPECT_TRUE(freeStub->nodeIsPartOfSelection(free->originNode()));
    EXPECT_FALSE(freeStub->nodeIsPartOfSelection(farCorner));
    EXPECT_TRUE(left->ceilingIsPartOfSelection(left->ceiling()));
    EXPECT_FALSE(left->ceilingIsPartOfSelection(right->ceiling()));
    EXPECT_EQ(left->selectedFloorUnique(), floor->unique());
}

// The scene can ask about the selection when there is none, so the editor must still give a
// delegate: it names no floor and answers false, even for a null ceiling.
TEST_F(SCSceneTest, WithNothingSelectedNothingOfTheSceneIsTheSelections)
{
    open();
    ASSERT_EQ(editor->selectedSCEditingStub(), nullptr) << "an empty storey has nothing to select";
    IAssemblySelectionDelegate* d = editor->assemblySelectionDelegate();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->selectedFloorUnique().isNull());
    EXPECT_FALSE(d->ceilingIsPartOfSelection(nullptr));
}

// Raises the floors on either side of two docked doors and checks how far the base of each is
// lifted. The outer door has one room beside it, the middle one has two.
TEST_F(SCSceneTest, ADoorRisesWithTheHigherOfTheEditedFloorsBesideItsWall)
{
    twoRooms();
    Gap* outerDoor = nullptr;
    Gap* middleDoor = nullptr;
    {
        // The inner block ends both accessors before the editor is opened and the later edits take
        // accessors of their own.
        AccessorDoc d(doc.get(), AccessorReason::AdHocRead, false);
        Wall* outer = scSceneWallBetween(floor, scSceneLeftCorner, scSceneMiddleTop, d);
        Wall* middle = scSceneWallBetween(floor, scSceneMiddleTop, scSceneMiddleBottom, d);
        ASSERT_TRUE(outer && middle);
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        // The position lies on the line of the wall that is passed along: (200,0) on the outer
        // wall, (400,150) on the divider. The static cast is unchecked and relies on createDoor
        // making a Gap.
        outerDoor = static_cast<Gap*>(
            FloorItemFactory::createDoor({200, 0}, true, nullptr, "Door", "Models:TestDoor.xml", nullptr, outer, a));
        middleDoor = static_cast<Gap*>(
            FloorItemFactory::createDoor({400, 150}, true, nullptr, "Door", "Models:TestDoor.xml", nullptr, middle, a));
    }
    // The expected rises come from the rooms beside the door's wall, so both doors must really be
    // docked before the table means anything.
    ASSERT_TRUE(outerDoor && outerDoor->isDockedToWall() && middleDoor && middleDoor->isDockedToWall());
    open();
    SCLevel* l = level(floor);
    EditingCeilingStub* left = roomStubAt({200, 150});
    EditingCeilingStub* right = roomStubAt({550, 150});
    ASSERT_TRUE(left && right);
    EXPECT_EQ(l->gapStubs().size(), 2u);
    struct Case {
        const char* what;
        float leftRaise, rightRaise, outerRise, middleRise;
    };
    // The rise is the higher of the edited floors beside the wall. With the left up 10 and the
    // right up 30, the middle door gets max(10, 30) = 30 and the outer one 10. With the left down
    // 20, the middle door stays at max(-20, 0) = 0, while the outer one follows its only room down
    // to -20.
    const Case cases[] = {
        {"nothing raised", 0, 0, 0, 0},
        {"the right room's floor up", 0, 30, 0, 30},
        {"both up, the left less", 10, 30, 10, 30},
        {"the left room's floor down", -20, 0, -20, 0},
    };
    // Measured once before the loop. Every row sets both floors to flat plus its own raise, so
    // rows do not build on each other. The left room's value serves for the right one too, as both
    // start level.
    const float flat = heightOn(left->floorPlaneDesc(), {200, 150});
    for (const Case& c : cases) {
        with([&](AccessorDoc& a) {
            left->ccinfoForKey("offsetToFloor")->animateHeightTo(flat + c.leftRaise, a);
            right->ccinfoForKey("offsetToFloor")->animateHeightTo(flat + c.rightRaise, a);
        });
        EXPECT_NEAR(l->editedBaseRise(outerDoor), c.outerRise, 1e-3) << c.what;
        EXPECT_NEAR(l->editedBaseRise(middleDoor), c.middleRise, 1e-3) << c.what;
    }
}

// Opened on one room of a large plan, the copy shows the room's surroundings only: the level lists
// what meets the shown area, while every room keeps its stub; no area shows everything.
TEST_F(SCSceneTest, AShownAreaListsOnlyTheItemsThatMeetItAndEveryStubStays)
{
    room(floor, 0, 0, 400, 300);
    room(floor, 5000, 0, 300, 300);
    open();
    SCLevel* l = level(floor);
    ASSERT_NE(l, nullptr);
    EditingCeilingStub* near = roomStubAt({200, 150});
    EditingCeilingStub* far = roomStubAt({5150, 150});
    ASSERT_TRUE(near && far);
    const std::optional<fw::Rect> area = SCEditorController::shownAreaFor(near);
    ASSERT_TRUE(area);
    // A negative inset enlarges the rectangle, so the area must hold the room's bounds grown by
    // one unit less than ShownMargin. That unit leaves slack at the edge.
    EXPECT_TRUE(fw::containsRect(*area, fw::insetRect(near->closeBounds(), -SCEditorController::ShownMargin + 1,
                                                      -SCEditorController::ShownMargin + 1)));
    // The counts below depend on this: an area that reached the far room would list its items as
    // well.
    EXPECT_FALSE(fw::intersectsRect(*area, far->closeBounds()));
    l->setShownArea(area);
    EXPECT_EQ(l->ceilingStubs(), std::vector<Ceiling*>{near->ceiling()});
    EXPECT_EQ(l->roomWallStubs().size(), 4u);
    EXPECT_EQ(l->nodeStubs().size(), 4u);
    // The count of four alone could be met by the wrong walls, so each listed wall must also
    // border the near room.
    for (Wall* w : l->roomWallStubs())
        EXPECT_TRUE(w->leftSideCeilingUnique() == near->unique() || w->rightSideCeilingUnique() == near->unique());
    // The area narrows the lists only. The far room's stub is the same object as before, so
    // pointers to it and the edits it holds outlive the change of area.
    EXPECT_EQ(l->ceilingForUnique(far->unique()), far) << "the far room keeps its stub";
    EXPECT_EQ(l->editingCeilingStubs().size(), 2u);
    // Taking the area away brings back the full lists: two separate rooms with four walls and four
    // corners each, hence 8 and 8.
    l->setShownArea(std::nullopt);
    EXPECT_EQ(l->ceilingStubs().size(), 2u);
    EXPECT_EQ(l->roomWallStubs().size(), 8u);
    EXPECT_EQ(l->nodeStubs().size(), 8u);
}
