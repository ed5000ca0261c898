// The floor sheet's read-only stand-ins: each answers what its item answers but for the storey
// (its level's), the items it names (the level's stand-ins) and inspector changes (refused); the
// containers read a storey's heights and planes through them, so an edited wall height shows in
// the storey's own walls, junctions and rooms before it is applied.
#include "FloorPanelFixture.h"

#include "Classes/3D/Containers/CeilingContainer.h"
#include "Classes/3D/Containers/FloorHeightsAtPoint.h"
#include "Classes/3D/Containers/NodeContainer.h"
#include "Classes/3D/Containers/StairContainer.h"
#include "Classes/3D/Containers/StairScene.h"
#include "Classes/3D/Containers/TemplateObjectScene.h"
#include "Classes/3D/Containers/WallContainerUpdateData.h"
#include "Classes/Building/CeilingGroup.h"
#include "Classes/Building/FloorInternals.h"
#include "Classes/Building/PlaneDesc.h"
#include "Classes/Building/Triangulation.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Model/Gap.h"
#include "Classes/Model/Stair.h"
#include "Classes/Panels/Floor/FPDisplayingStubs.h"

#include <functional>
#include <map>

namespace {
class FPStubTest : public FloorPanelTest {
protected:
    void SetUp() override
    {
        FloorPanelTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function. Without this return the
        // code below would go on with a ground floor that may not have been set up.
        if (HasFatalFailure())
            return;
        AccessorFloor a(ground, AccessorReason::EditCommand, true);
        // Placed from x = 700 to 900, apart from the rooms, so that it belongs to none of them and
        // its ends are loose.
        freeWall = wall(a, {700, 0}, {900, 0});
        Wall* front = nullptr;
        // The wall is recognised by its exact ends and direction, (0, 0) to (300, 0). The window
        // then goes to (150, 0), the middle of that wall.
        for (const fw::Value& v : *ground->floorInternals().walls)
            if (auto* w = v.as<Wall>(); w && w->originNodeOrigin() == fw::Point(0, 0) && w->destinationNodeOrigin() == fw::Point(300, 0))
                front = w;
        window = static_cast<Gap*>(FloorItemFactory::createWindow({150, 0}, true, nullptr, "Window",
                                                                  "Models:Windows2/Config/C_Window_Simple_1.xml", nullptr, front, a));
        sofa = static_cast<Furniture*>(FloorItemFactory::createFurnitureWithIncompletePath(
            "Models:Living/Sofa_2Seat.xml", nullptr, "Model", {60, 260}, nullptr, false, false, nullptr, nullptr, a));
        // The factory's result is checked with a dynamic cast, so stair is null when the model
        // does not give a Stair. Tests that depend on it assert it first.
        stair = dynamic_cast<Stair*>(static_cast<Furniture*>(FloorItemFactory::createFurnitureWithIncompletePath(
            "Models:Stairs/Stair_Straight.xml", nullptr, "Stair", {450, 60}, nullptr, false, true, nullptr, nullptr, a)));
    }
    // The level's stand-ins as the preview makes them.
    EditingFloorStub* groundLevel()
    {
        EditingFloorStub* g = level(ground->unique());
        if (g && g->display().displayingStubs().empty())
            g->display().rebuildDisplayingStubs();
        return g;
    }
    // Takes the floor's list getter as a member pointer, so one function serves ceilings, groups
    // and other kinds. Returns the first entry of type T, or null if the list is null or holds
    // none.
    template <class T>
    T* firstOf(fw::Array* (Floor::*list)(AccessorDoc&)) const
    {
        AccessorDoc a(doc.get(), AccessorReason::AdHocChange, false);
        if (fw::Array* items = (ground->*list)(a))
            for (const fw::Value& v : *items)
                if (auto* item = v.as<T>())
                    return item;
        return nullptr;
    }
    Ceiling* aCeiling() const { return firstOf<Ceiling>(&Floor::getCeilings); }

    // Defined further down, after the helpers it uses. It is a member because it needs the
    // fixture's panel, graph and items.
    void expectHeightEditsUpdatedInPlace();

    Wall* freeWall = nullptr;
    Gap* window = nullptr;
    Furniture* sofa = nullptr;
    Stair* stair = nullptr;
};

// Solves the plane equation normal · p = d for the height. The plan's y is the scene's z, and the
// scene's y points up. A level plane with normal (0, 1, 0) and d = 250 gives 250 at every point.
// The normal's y must not be 0, so this is no use for an upright plane.
float planeHeightAt(const PlaneDesc* desc, double x, double y)
{
    const MPlane& p = desc->plane();
    return float((p.d - p.normal.x * x - p.normal.z * y) / p.normal.y);
}
}  // namespace

TEST_F(FPStubTest, EachStandInAnswersItsItemButForTheStoreyTheNeighboursAndTheInspector)
{
    open();
    EditingFloorStub* g = groundLevel();
    ASSERT_NE(g, nullptr);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(sofa, nullptr);
    ASSERT_NE(stair, nullptr);
    Wall* roomWall = window->wall();
    ASSERT_NE(roomWall, nullptr);
    ASSERT_NE(aCeiling(), nullptr);
    CeilingGroup* group = firstOf<CeilingGroup>(&Floor::getCeilingGroups);
    ASSERT_NE(group, nullptr);

    // No library model is part of a room's structure, so the level lists no furniture: the sofa's
    // stand-in is made as the level makes one.
    ASSERT_EQ(g->display().furnitureStubForUnique(sofa->unique()), nullptr);
    auto sofaStub = fw::make<DisplayingFurnitureStub>();
    sofaStub->initWithItem(sofa, g);
    const struct {
        const char* kind;
        Selectable* item;
        DisplayingStub* stub;
        const char* className;
    } cases[] = {
        {"room wall", roomWall, g->display().roomWallForUnique(roomWall->unique()), "DisplayingRoomWallStub"},
        {"free wall", freeWall, g->display().freeWallForUnique(freeWall->unique()), "FPEditingFreeWallStub"},
        {"node", roomWall->originNode(), g->display().nodeStubForUnique(roomWall->originNode()->unique()), "FPEditingNodeStub"},
        {"ceiling", aCeiling(), g->display().ceilingStubForUnique(aCeiling()->unique()), "FPEditingCeilingStub"},
        {"ceiling group", group, g->display().ceilingGroupStubForUnique(group->unique()), "DisplayingCeilingGroupStub"},
        {"window", window, g->display().gapStubForUnique(window->unique()), "FPDisplayingGapStub"},
        {"furniture", sofa, sofaStub.get(), "DisplayingFurnitureStub"},
        {"stair", stair, g->display().stairStubForUnique(stair->unique()), "FPDisplayingStairStub"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The fatal form is needed, since the lines after it use the pointer. It ends the whole
        // test, not just this row.
        ASSERT_NE(c.stub, nullptr);
        EXPECT_EQ(c.stub->className(), QString::fromLatin1(c.className));
        EXPECT_EQ(c.stub->unique(), c.item->unique());
        EXPECT_EQ(c.stub->representedSelectable(), c.item);
        EXPECT_EQ(c.stub->properties(), c.item->properties()) << "the item's own dictionary";
        EXPECT_EQ(c.stub->closeBounds(), c.item->closeBounds());
        EXPECT_FALSE(c.stub->isSelected());
        // The storey is the level's.
        EXPECT_EQ(c.stub->floorUnique(), g->unique());
        EXPECT_EQ(c.stub->level(), g);
        // Inspector changes are refused, named by the stand-in's own class.
        const QByteArray before = fw::KeyedArchiver::archivedDataWithRootObject(fw::Value(c.item->properties()));
        fw::LogCapture log;
        c.stub->setFloatPropertyForKey("height", 999, 0, 1000);
        c.stub->setStringPropertyForKey("name", "changed");
        EXPECT_TRUE(c.stub->uiPropertiesForKey("height")->allKeys().isEmpty());
        EXPECT_TRUE(c.stub->uiPropertiesSortOrder().isEmpty());
        EXPECT_TRUE(log.contains(QStringLiteral("-[%1 setFloatPropertyForKey:value:min:max:]").arg(c.className)));
        EXPECT_TRUE(log.contains("inspector not used"));
        EXPECT_EQ(fw::KeyedArchiver::archivedDataWithRootObject(fw::Value(c.item->properties())), before);
    }

    // The items a stand-in names are the level's stand-ins.
    DisplayingWallStub* w = g->display().roomWallForUnique(roomWall->unique());
    // Pointers are compared here, not uniques. A wall that answered the building's own node would
    // have the right unique and still be wrong, because that node knows nothing of the level's
    // edited heights.
    EXPECT_EQ(w->originNode(), g->display().nodeStubForUnique(roomWall->originNode()->unique()));
    EXPECT_EQ(w->destinationNode(), g->display().nodeStubForUnique(roomWall->destinationNode()->unique()));
    // A side without a room must answer null, as the item's flag says, and a side with one must
    // not.
    EXPECT_EQ(w->leftSideCeiling() != nullptr, roomWall->hasLeftSideCeiling());
    EXPECT_EQ(w->rightSideCeiling() != nullptr, roomWall->hasRightSideCeiling());
    // Takes whichever side has a ceiling, the left one first, and checks that it is the very
    // object the level lists.
    if (DisplayingCeilingStub* side = w->leftSideCeiling() ? w->leftSideCeiling() : w->rightSideCeiling()) {
        EXPECT_EQ(side, g->display().ceilingStubForUnique(side->unique()));
    }
    ASSERT_EQ(w->gaps().size(), 1u);
    EXPECT_EQ(w->gaps().front(), g->display().gapStubForUnique(window->unique()));
    EXPECT_EQ(g->display().gapStubForUnique(window->unique())->wall(), w);
    EXPECT_EQ(w->leftLine().start, roomWall->leftLine().start);
    // The number tells the two kinds of wall apart: 1 for the room wall and, on the next line, 2
    // for the free wall.
    EXPECT_EQ(w->wallType(), 1);
    EXPECT_EQ(g->display().freeWallForUnique(freeWall->unique())->wallType(), 2);
    EXPECT_EQ(g->display().ceilingStubForUnique(aCeiling()->unique())->ceilingGroup()->unique(), aCeiling()->ceilingGroupUnique());
    EXPECT_FALSE(sofaStub->isStair());
    // It stands on the level's start height.
    EXPECT_EQ(sofaStub->makeTransform3D(), Furniture::makeTransform3DWithFurniture(sofa, g->stackHeightStart()));
    EXPECT_TRUE(g->display().stairStubForUnique(stair->unique())->isStair());
    {
        fw::LogCapture log;
        // This question is not meant for the panel: the answer is null, and the log says where it
        // belongs.
        EXPECT_EQ(g->display().gapStubForUnique(window->unique())->wallSetBySF(), nullptr);
        EXPECT_TRUE(log.contains("should be used only in BuildingScene"));
    }
}

// What the containers read: through it each stand-in answers what its item answers, but for
// the storey (the level's) and the neighbours (the level's stand-ins of the item's).
TEST_F(FPStubTest, ThroughWhatTheContainersReadEachStandInAnswersItsItemButForTheStorey)
{
    open();
    EditingFloorStub* g = groundLevel();
    ASSERT_NE(g, nullptr);
    AccessorDoc a(doc.get(), AccessorReason::AdHocChange, false);
    AccessorServices* services = a.services.get();
    using Numbers = std::vector<double>;
    auto line = [](const MLine& l) { return Numbers{l.start.x, l.start.y, l.end.x, l.end.y}; };
    auto point = [](fw::Point p) { return Numbers{p.x, p.y}; };
    // Maps null to an empty string, so two missing neighbours compare equal and a missing one
    // never equals a present one that has a unique.
    auto uniqueOf = [](IDisplayedItem* item) { return item ? item->displayedUnique() : QString(); };

    const struct {
        const char* what;
        std::function<Numbers(IDisplayedWall*)> answer;
    } wallAnswers[] = {
        {"left line", [&](IDisplayedWall* w) { return line(w->displayedLeftLine()); }},
        {"right line", [&](IDisplayedWall* w) { return line(w->displayedRightLine()); }},
        {"origin line", [&](IDisplayedWall* w) { return line(w->displayedOriginLine()); }},
        {"destination line", [&](IDisplayedWall* w) { return line(w->displayedDestinationLine()); }},
        {"inset lines", [&](IDisplayedWall* w) {
             Numbers n = line(w->displayedLeftLineWithInset());
             for (double v : line(w->displayedRightLineWithInset()))
                 n.push_back(v);
             return n;
         }},
        {"side normals", [&](IDisplayedWall* w) {
             Numbers n = point(w->displayedSideNormal(true));
             n.push_back(w->displayedSideNormal(false).x);
             n.push_back(w->displayedSideNormal(false).y);
             return n;
         }},
        {"kind", [&](IDisplayedWall* w) { return Numbers{double(w->displayedIsVirtualWall()), double(w->displayedIsFreeWall())}; }},
        {"end heights", [&](IDisplayedWall* w) {
             return Numbers{w->displayedEndHeight(true, false), w->displayedEndHeight(false, false),
                            w->displayedEndHeight(true, true), w->displayedEndHeight(false, true)};
         }},
        {"end origins", [&](IDisplayedWall* w) {
             Numbers n = point(w->displayedEndOrigin(true));
             n.push_back(w->displayedEndOrigin(false).x);
             n.push_back(w->displayedEndOrigin(false).y);
             return n;
         }},
        {"pick ids", [&](IDisplayedWall* w) { return Numbers{double(w->displayedPickId(true)), double(w->displayedPickId(false))}; }},
        {"opacities", [&](IDisplayedWall* w) {
             WallForcedOpacityDesc o;
             // Marks three of the fields with -1 beforehand, so one the call leaves untouched can
             // be told from one set to 0. The delegate is null here; the answers with a selection
             // are the subject of TheStandInsForcedOpacitiesAreAskedOfTheSelection.
             o.left = o.right = o.top = -1;
             w->displayedForcedOpacity(&o, nullptr, services);
             return Numbers{o.left, o.right, o.origin, o.destination, o.top, o.bottom, o.panel};
         }},
        {"strips", [&](IDisplayedWall* w) {
             Numbers n;
             for (int s = 0; s < 4; ++s)
                 n.push_back(w->displayedStripIsVisible(s, services));
             return n;
         }},
    };
    Wall* roomWall = window->wall();
    ASSERT_NE(roomWall, nullptr);
    for (Wall* item : {roomWall, freeWall}) {
        IDisplayedWall* stub = g->display().displayingWallForUnique(item->unique());
        ASSERT_NE(stub, nullptr);
        // If the lookup fell back to the item itself, every comparison below would compare the
        // item with itself and pass.
        ASSERT_NE(stub, static_cast<IDisplayedWall*>(item));
        for (const auto& c : wallAnswers)
            EXPECT_EQ(c.answer(stub), c.answer(item)) << item->unique().toStdString() << ": " << c.what;
        EXPECT_EQ(stub->displayedUnique(), item->unique());
        EXPECT_EQ(stub->displayedFloorUnique(), g->unique()) << "the storey is the level";
        EXPECT_EQ(item->displayedFloorUnique(), ground->unique());
        EXPECT_EQ(stub->displayedObject(), dynamic_cast<fw::Object*>(stub)) << "a pick answers the stand-in";
        for (bool atOrigin : {true, false}) {
            IDisplayedNode* end = stub->displayedEndNode(atOrigin);
            EXPECT_EQ(uniqueOf(end), uniqueOf(item->displayedEndNode(atOrigin)));
            EXPECT_EQ(end, static_cast<IDisplayedNode*>(g->display().nodeStubForUnique(uniqueOf(end)))) << "the level's stand-in";
        }
        for (bool left : {true, false}) {
            // May be null, for example on an outer side. Both uniques are then empty and there is
            // no pointer left to check.
            IDisplayedCeiling* side = stub->displayedSideCeiling(left, services);
            EXPECT_EQ(uniqueOf(side), uniqueOf(item->displayedSideCeiling(left, services)));
            if (side) {
                EXPECT_EQ(side, static_cast<IDisplayedCeiling*>(g->display().ceilingStubForUnique(uniqueOf(side))));
            }
        }
    }
    // Makes sure that the branch for an existing side ceiling was really taken for the room wall,
    // and that the loop did not pass on nulls alone.
    ASSERT_TRUE(roomWall->displayedSideCeiling(true, services) || roomWall->displayedSideCeiling(false, services));

    const struct {
        const char* what;
        std::function<Numbers(IDisplayedNode*)> answer;
    } nodeAnswers[] = {
        {"origin", [&](IDisplayedNode* n) { return point(n->displayedOrigin()); }},
        {"heights", [&](IDisplayedNode* n) { return Numbers{n->displayedHeight(), n->displayedOffsetToFloor()}; }},
        {"column", [&](IDisplayedNode* n) {
             // Only whether there is a polygon goes into this list; that both share the same one
             // is checked by pointer below.
             return Numbers{double(n->displayedHasIntersectionPath()), double(n->displayedTriangulationSource() != nullptr)};
         }},
        {"opacities", [&](IDisplayedNode* n) {
             NodeForcedOpacityDesc o;
             o.exterior = -1;
             n->displayedForcedOpacity(&o, nullptr, services);
             return Numbers{o.interior, o.exterior};
         }},
    };
    // Covers the two ends of a room wall and a loose end of the free wall, so nodes in both
    // situations are asked.
    for (Node* item : {roomWall->originNode(), roomWall->destinationNode(), freeWall->originNode()}) {
        IDisplayedNode* stub = g->display().displayingNodeForUnique(item->unique());
        ASSERT_NE(stub, nullptr);
        ASSERT_NE(stub, static_cast<IDisplayedNode*>(item));
        for (const auto& c : nodeAnswers)
            EXPECT_EQ(c.answer(stub), c.answer(item)) << item->unique().toStdString() << ": " << c.what;
        // The junction's polygon is the node's own.
        EXPECT_EQ(stub->displayedTriangulationSource(), item->displayedTriangulationSource());
        EXPECT_EQ(stub->displayedFloorUnique(), g->unique());
        EXPECT_EQ(item->displayedFloorUnique(), ground->unique());
    }

    const struct {
        const char* what;
        // Answers are strings here because they mix numbers, flags and material names. A missing
        // plane or triangulation becomes "none", which keeps null answers comparable.
        std::function<QStringList(IDisplayedCeiling*)> answer;
    } ceilingAnswers[] = {
        {"planes", [&](IDisplayedCeiling* c) {
             QStringList out;
             for (PlaneDesc* d : {c->displayedFloorPlane(), c->displayedCeilingPlane()})
                 out << (d ? QStringLiteral("%1 %2 %3 %4").arg(d->plane().normal.x).arg(d->plane().normal.y).arg(d->plane().normal.z).arg(d->plane().d)
                           : QStringLiteral("none"));
             return out;
         }},
        {"triangles", [&](IDisplayedCeiling* c) {
             Triangulation* t = c->displayedTriangulation();
             // Only the number of triangles is compared, not their corners.
             return QStringList{t ? QString::number(t->triangleCount()) : QStringLiteral("none")};
         }},
        {"materials", [&](IDisplayedCeiling* c) { return QStringList{c->displayedFloorConfigID(), c->displayedCeilingConfigID()}; }},
        {"visible parts and pick ids", [&](IDisplayedCeiling* c) {
             return QStringList{QString::number(c->displayedFloorPartIsVisible()), QString::number(c->displayedCeilingPartIsVisible()),
                                QString::number(c->displayedPickId(true)), QString::number(c->displayedPickId(false))};
         }},
        {"points inside", [&](IDisplayedCeiling* c) {
             QStringList out;
             for (fw::Point p : {fw::Point(150, 200), fw::Point(-50, -50), fw::Point(299, 399)})
                 out << QString::number(c->displayedContainsPoint(p));
             return out;
         }},
    };
    Ceiling* ceiling = aCeiling();
    ASSERT_NE(ceiling, nullptr);
    IDisplayedCeiling* ceilingStub = g->display().displayingCeilingForUnique(ceiling->unique());
    ASSERT_NE(ceilingStub, nullptr);
    ASSERT_NE(ceilingStub, static_cast<IDisplayedCeiling*>(ceiling));
    for (const auto& c : ceilingAnswers)
        EXPECT_EQ(c.answer(ceilingStub), c.answer(ceiling)) << c.what;
    // Rules out that the triangle comparison above passed as "none" against "none".
    ASSERT_NE(ceiling->displayedTriangulation(), nullptr);
    EXPECT_EQ(ceilingStub->displayedFloorUnique(), g->unique());
    EXPECT_EQ(ceiling->displayedFloorUnique(), ground->unique());

    // The window and the stair as the template and stair scenes read them: the item, its place and
    // steps as on the building's floor, the storeys the level's.
    TemplateItemOnItsFloor windowOnFloor(window);
    IDisplayedTemplateItem* windowStub = g->display().displayingTemplateItemForUnique(window->unique());
    ASSERT_NE(windowStub, nullptr);
    EXPECT_EQ(windowStub->displayedTemplateItem(), windowOnFloor.displayedTemplateItem());
    EXPECT_EQ(windowStub->displayedTransform(), windowOnFloor.displayedTransform());
    // The storey is the level's display, not the building's floor. Anything that reads heights
    // through this answer therefore gets the edited ones.
    EXPECT_EQ(windowStub->displayedStorey(), static_cast<IFloor*>(&g->display()));
    EXPECT_EQ(windowOnFloor.displayedStorey(), static_cast<IFloor*>(ground));
    StairOnItsFloors stairOnFloors(stair);
    IDisplayedStair* stairStub = g->display().displayingStairForUnique(stair->unique());
    ASSERT_NE(stairStub, nullptr);
    EXPECT_EQ(stairStub->displayedStair(), stair);
    EXPECT_EQ(stairStub->displayedTransform(), stairOnFloors.displayedTransform());
    EXPECT_EQ(stairStub->displayedFloorsForStairModels(), std::vector<IFloor*>{&g->display()});
    EXPECT_EQ(stairOnFloors.displayedFloorsForStairModels(), std::vector<IFloor*>{ground});
    // Only one level is open, so the stair has a single pair, and its second half is null because
    // no storey lies above.
    EXPECT_EQ(stairStub->displayedFloorPairsForStairPanels(), (std::vector<std::pair<IFloor*, IFloor*>>{{&g->display(), nullptr}}));
    EXPECT_EQ(stairStub->displayedStairCount(&g->display()), stairOnFloors.displayedStairCount(ground));
}

TEST_F(FPStubTest, TheStandInsFollowTheLevelsEditedWallHeightAndTheFloorPlaneStays)
{
    open();
    // Handles the edit in two stages: with no difference the answers equal the item's, and after
    // an edit the height answers move by the difference while what belongs to the floor does not.
    EditingFloorStub* g = groundLevel();
    Node* node = freeWall->originNode();
    Ceiling* ceiling = aCeiling();
    ASSERT_NE(ceiling, nullptr);
    ASSERT_NE(ceiling->ceilingPlaneDesc(), nullptr);
    // δ = 0: every answer is the item's.
    EXPECT_FLOAT_EQ(g->display().nodeStubForUnique(node->unique())->height(), node->height());
    EXPECT_FLOAT_EQ(g->display().freeWallForUnique(freeWall->unique())->originHeight(), freeWall->originHeight());
    // Without a difference the very same plane object is handed on, so the pointers match. After
    // the edit the ceiling's plane is compared by its heights instead.
    EXPECT_EQ(g->display().ceilingStubForUnique(ceiling->unique())->ceilingPlaneDesc(), ceiling->ceilingPlaneDesc());

    edit(g, "defaultWallHeight", fw::Value(g->defaultWallHeight() + 25));
    ASSERT_FLOAT_EQ(g->fpDelta(), 25);
    g->display().rebuildDisplayingStubs();
    EXPECT_FLOAT_EQ(g->display().nodeStubForUnique(node->unique())->height(), node->height() + 25);
    EXPECT_FLOAT_EQ(g->display().nodeStubForUnique(node->unique())->offsetToFloor(), node->offsetToFloor());
    DisplayingWallStub* free = g->display().freeWallForUnique(freeWall->unique());
    EXPECT_FLOAT_EQ(free->originHeight(), freeWall->originHeight() + 25);
    EXPECT_FLOAT_EQ(free->destinationHeight(), freeWall->destinationHeight() + 25);
    DisplayingCeilingStub* c = g->display().ceilingStubForUnique(ceiling->unique());
    // Both planes are solved for their height at two opposite corners of the room and at its
    // middle. The small tolerance is for the division in planeHeightAt.
    for (const fw::Point p : {fw::Point(0, 0), fw::Point(150, 200), fw::Point(300, 400)})
        EXPECT_NEAR(planeHeightAt(c->ceilingPlaneDesc(), p.x, p.y), planeHeightAt(ceiling->ceilingPlaneDesc(), p.x, p.y) + 25, 1e-3);
    // Compared by pointer: raising the walls does not touch the floor, so the item's own plane is
    // still the answer.
    EXPECT_EQ(c->floorPlaneDesc(), ceiling->floorPlaneDesc());
    EXPECT_FLOAT_EQ(node->height(), 250) << "the building is left as it was";
}

TEST_F(FPStubTest, TheContainersShowTheEditedStoreysOwnWallsJunctionsAndRooms)
{
    open();
    EditingFloorStub* g = groundLevel();
    Wall* roomWall = window->wall();
    Ceiling* ceiling = aCeiling();
    Node* junction = nullptr;  // a node where three walls meet has a column
    // Takes the first node that has a column. If there is none, junction stays null and the
    // "junction tops" row returns an empty list, which the loop below reports.
    for (const fw::Value& v : *ground->floorInternals().nodes)
        if (auto* n = v.as<Node>(); n && n->hasIntersectionPath() && !junction)
            junction = n;
    AccessorDoc a(doc.get(), AccessorReason::AdHocChange, false);
    // What the containers build from what the level shows (its stand-ins) and from the building's
    // floor (the items), by container.
    const struct {
        const char* what;
        std::function<std::vector<float>(IFloor*)> heights;
        // Whether these heights go up with the wall height. Wall bottoms and the floor side of a
        // room stay where they are.
        bool follows;
    } cases[] = {
        {"room wall tops", [&](IFloor* f) { auto d = WallContainerUpdateData(DisplayedWallOn(f, roomWall), f, &a); return std::vector<float>(d.tops.begin(), d.tops.end()); }, true},
        {"room wall bottoms", [&](IFloor* f) { auto d = WallContainerUpdateData(DisplayedWallOn(f, roomWall), f, &a); return std::vector<float>(d.bottoms.begin(), d.bottoms.end()); }, false},
        {"free wall tops", [&](IFloor* f) { auto d = WallContainerUpdateData(DisplayedWallOn(f, freeWall), f, &a); return std::vector<float>(d.tops.begin(), d.tops.end()); }, true},
        {"ceiling side", [&](IFloor* f) { return CeilingContainerUpdateData(DisplayedCeilingOn(f, ceiling), f, CeilingContainerUpdateData::CeilingSide).heights; }, true},
        {"floor side", [&](IFloor* f) { return CeilingContainerUpdateData(DisplayedCeilingOn(f, ceiling), f, CeilingContainerUpdateData::FloorSide).heights; }, false},
        {"junction tops", [&](IFloor* f) { return junction ? NodeContainerUpdateData(DisplayedNodeOn(f, junction), f, &a).tops : std::vector<float>(); }, true},
    };
    std::vector<std::vector<float>> before;
    for (const auto& c : cases) {
        // Kept as the reference for two later checks: how far the level's heights move, and that
        // those of the building do not.
        before.push_back(c.heights(&g->display()));
        // An empty list would make the comparisons that follow pass without looking at a single
        // height.
        EXPECT_FALSE(before.back().empty()) << c.what;
        EXPECT_EQ(before.back(), c.heights(ground)) << c.what << ": unedited, the level shows the floor";
    }
    edit(g, "defaultWallHeight", fw::Value(g->defaultWallHeight() + 40));
    g->display().rebuildDisplayingStubs();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::vector<float> now = cases[i].heights(&g->display());
        // Has to hold before the loop reads both lists by the same index; an edit of the height
        // must not add or remove points.
        ASSERT_EQ(now.size(), before[i].size()) << cases[i].what;
        // Every point is checked on its own: it moves by 40 where the row follows the wall height,
        // and by 0 where it does not.
        for (size_t k = 0; k < now.size(); ++k)
            EXPECT_NEAR(now[k] - before[i][k], cases[i].follows ? 40 : 0, 1e-3) << cases[i].what << " at " << k;
        // Exact equality, since the building has not been edited yet. The level's reference values
        // serve for it because both were equal before the edit.
        EXPECT_EQ(cases[i].heights(ground), before[i]) << cases[i].what << ": the building's scene is unchanged";
    }
}

TEST_F(FPStubTest, AStairReachesOnlyThePanelsLevelsAboveItsOwn)
{
    // Two storeys above the stair's own, so the furthest it can reach in this panel is 2.
    Floor* second = addStorey(ground);
    addStorey(second);
    open();
    EditingFloorStub* g = groundLevel();
    DisplayingStairStub* s = g->display().stairStubForUnique(stair->unique());
    ASSERT_NE(s, nullptr);
    const struct {
        // What is stored, and what is left after cutting it to the levels present. The last row
        // stores 3 with only two levels above, and so gets 2.
        unsigned span, clipped;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}};
    for (const auto& c : cases) {
        stair->properties()->setObject(int(c.span), "floorSpan");
        EXPECT_EQ(s->unclippedFloorSpan(), c.span);
        EXPECT_EQ(s->maxPossibleFloorSpan(), 2u);
        EXPECT_EQ(s->clippedFloorSpan(), c.clipped) << c.span;
        const std::vector<EditingFloorStub*> reached = s->stairPanelFloors();
        // The stair's own level is part of the list, so it holds one more than the span: a stored
        // 3 is cut to 2 and gives three levels.
        ASSERT_EQ(reached.size(), c.clipped + 1) << c.span;
        EXPECT_EQ(reached.front(), g);
        // With a span of 0 the list has a single entry, and index 1 would be out of range.
        if (c.clipped > 0) {
            EXPECT_EQ(reached[1], g->overlyingLevel());
        }
    }
}

namespace {
// Every container box of the level's walls, junctions, rooms and openings, by kind and unique.
std::map<std::string, AABB> fpsBoxesOf(FloorAssemblyContainer* assembly, EditingFloorStub* level)
{
    std::map<std::string, AABB> out;
    const QString u = level->unique();
    // Keys are the kind, a space and the unique. The kind is needed because a room has two
    // containers under the same unique, one for each side. Other helpers look keys up by these
    // prefixes, so the spelling of a kind must be changed in both places.
    auto put = [&](const char* kind, const QString& unique, ObjectNode* c) {
        // A missing container is left out of the map, not recorded as an empty box. It then shows
        // up as a difference in size or as a missing key.
        const AABB box = c ? c->GetAABB_Recursive() : AABB();
        if (c && box.minY <= box.maxY)  // a node without a column has no box
            out[std::string(kind) + " " + unique.toStdString()] = box;
    };
    for (const auto& walls : {level->display().roomWallStubs(), level->display().freeWallStubs()})
        for (Wall* w : walls)
            put("wall", w->unique(), assembly->GetLineContainerForWallUnique(w->unique(), u));
    for (Node* n : level->display().nodeStubs())
        put("node", n->unique(), assembly->GetNodeContainerForNodeUnique(n->unique(), u));
    for (Ceiling* c : level->display().ceilingStubs()) {
        put("floor side", c->unique(), assembly->GetCeilingContainerFloorForCeilingUnique(c->unique(), u));
        put("ceiling side", c->unique(), assembly->GetCeilingContainerCeilingForCeilingUnique(c->unique(), u));
    }
    for (Gap* g : level->display().gapStubs())
        put("gap", g->unique(), assembly->GetGapContainerForGapUnique(g->unique(), u));
    for (Stair* s : level->display().stairStubs())
        put("stair", s->unique(), assembly->GetStairContainerForStairUnique(s->unique(), u));
    put("mirror", u, assembly->GetReflectionPlaneForFloorUnique(u));
    return out;
}
}  // namespace

// The same preview built from scratch has the same boxes as the one a height edit updated in place.
template <class Graph>
void fpsExpectSameAsBuiltAnew(FloorPropertiesController* panel, const std::vector<EditingFloorStub*>& levels,
                              AccessorDoc& accessor, Graph& graph)
{
    // The boxes have to be collected before the rebuild, because the containers they are read from
    // belong to the assembly that is about to be replaced.
    std::vector<std::map<std::string, AABB>> inPlace;
    for (EditingFloorStub* l : levels)
        inPlace.push_back(fpsBoxesOf(panel->assemblyContainer(), l));
    panel->buildPreviewAnew(accessor);
    // Lets the graph finish its work, so that the boxes of the new preview are read in their final
    // state.
    viewtest::settle(graph);
    ASSERT_NE(panel->assemblyContainer(), nullptr);
    for (size_t i = 0; i < levels.size(); ++i) {
        // The assembly is asked of the panel again, since a pointer from before the rebuild would
        // refer to the old one.
        const std::map<std::string, AABB> anew = fpsBoxesOf(panel->assemblyContainer(), levels[i]);
        // Equal sizes, together with every new key being found in the old map, mean that both hold
        // the same keys. A missing key makes at() throw.
        ASSERT_EQ(anew.size(), inPlace[i].size());
        for (const auto& [key, box] : anew) {
            // Only the vertical extent is compared, which is what a height edit moves.
            EXPECT_NEAR(inPlace[i].at(key).minY, box.minY, 0.01) << key;
            EXPECT_NEAR(inPlace[i].at(key).maxY, box.maxY, 0.01) << key;
        }
    }
}

// Three storeys, the middle one's heights edited one after the other: each edit updates the
// edited storey and the one above in place, and the preview is then what a build anew gives.
void FPStubTest::expectHeightEditsUpdatedInPlace()
{
    Floor* first = addStorey(ground);
    Floor* second = addStorey(first);
    open();
    // Ordered from the lowest storey to the highest; index 1 is the edited one and index 0 the one
    // that must not move.
    const std::vector<EditingFloorStub*> levels = {level(ground->unique()), level(first->unique()), level(second->unique())};
    EditingFloorStub* middle = levels[1];
    // The edits add up, as each starts from the value the one before left: the wall height goes up
    // by 60 and then down by 35, ending 25 above the start. The panel thickness between them
    // leaves the storey's own walls and ceilings where they are.
    const struct {
        const char* key;
        float by;
        bool wallsRise;  // the storey's own walls and ceilings
    } cases[] = {{"defaultWallHeight", 60, true}, {"ceilingPanelThickness", 12, false}, {"defaultWallHeight", -35, true}};
    // Running total over the cases, compared with the panel's own counter: 2, 4 and 6. The rebuild
    // at the end of each pass must not add to it.
    int updated = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " by " + std::to_string(c.by));
        FloorAssemblyContainer* assembly = panel->assemblyContainer();
        ASSERT_NE(assembly, nullptr);
        // Read anew in each pass, like the assembly above, because the previous pass ended by
        // building the preview again.
        const int built = panel->previewConstructions();
        const std::map<std::string, AABB> groundBefore = fpsBoxesOf(assembly, levels[0]);
        const std::map<std::string, AABB> middleBefore = fpsBoxesOf(assembly, middle);
        ASSERT_FALSE(middleBefore.empty());
        // Only if the test still has its stair. The check makes sure that the comparison of the
        // storey below includes it.
        if (stair) {
            ASSERT_EQ(groundBefore.count("stair " + stair->unique().toStdString()), 1u) << "the stair below is compared";
        }

        // Read from the level's properties and not from the building, so it already contains the
        // edits of earlier passes.
        const float was = middle->properties()->objectForKey(c.key).toFloat();
        edit(middle, c.key, fw::Value(was + c.by));
        // The same object as before the edit means that the preview was changed in place; a new
        // build would have brought another assembly.
        EXPECT_EQ(panel->assemblyContainer(), assembly) << "updated, not built anew";
        EXPECT_EQ(panel->previewConstructions(), built);
        updated += 2;
        EXPECT_EQ(panel->levelsUpdatedInPlace(), updated) << "the edited storey and the one above it";

        // The storey below is untouched; the edited one's tops follow a wall height.
        const std::map<std::string, AABB> groundAfter = fpsBoxesOf(assembly, levels[0]);
        // The tops of the storey below must not move in any of the cases, as the storeys are
        // stacked upwards from it.
        for (const auto& [key, box] : groundBefore)
            EXPECT_FLOAT_EQ(groundAfter.at(key).maxY, box.maxY) << key;
        if (c.wallsRise) {
            const std::map<std::string, AABB> middleAfter = fpsBoxesOf(assembly, middle);
            // The prefixes end in a space, as the keys of fpsBoxesOf are built. Only walls and
            // ceiling sides are taken, as their tops move by the full change: +60 in the first
            // case and -35 in the last.
            for (const char* key : {"wall ", "ceiling side "})
                for (const auto& [k, box] : middleAfter)
                    if (k.rfind(key, 0) == 0) {
                        EXPECT_NEAR(box.maxY - middleBefore.at(k).maxY, c.by, 0.01) << k;
                    }
        }
        AccessorDoc a(doc.get(), AccessorReason::AdHocChange, true);
        // Comes last in the pass because it replaces the assembly. The next case then edits the
        // freshly built preview.
        fpsExpectSameAsBuiltAnew(panel.get(), levels, a, graph);
    }
}

TEST_F(FPStubTest, AHeightEditMovesOnlyTheLevelsItChangesAndMatchesAPreviewBuiltAnew)
{
    {
        // The stair goes before the panel opens. An edit on a level that a stair reaches builds
        // the preview anew, as AStairsFlightsFollowTheEditedHeightsOfTheLevelsItReaches checks,
        // and the shared helper counts on updates in place.
        AccessorFloor a(ground, AccessorReason::EditCommand, true);
        auto items = fw::make<fw::Array>();
        items->addObject(stair);
        FloorItemFactory::deleteItems(*items, a);
        // The item is no longer on the floor. The helper tests this pointer to decide whether to
        // look for the stair's box.
        stair = nullptr;
    }
    expectHeightEditsUpdatedInPlace();
}

namespace {
// The stair's flights in the preview by the unique of their storey.
std::map<QString, AABB> fpsFlightsOf(FloorAssemblyContainer* assembly, Stair* stair, const QString& floorUnique)
{
    std::map<QString, AABB> out;
    // Without an assembly, or if the container is missing or of another type, the map stays empty.
    // Callers therefore check its size before using at().
    auto* c = assembly ? dynamic_cast<StairContainer*>(assembly->GetStairContainerForStairUnique(stair->unique(), floorUnique))
                       : nullptr;
    if (c)
        for (StairModelNode* flight : c->StairModels())
            out[flight->GetFloorUnique()] = flight->GetAABB_Recursive();
    return out;
}
}  // namespace

// A stair's flights are sized to the levels it stands on and reaches, with their edited heights:
// an edit there builds the preview anew, the building's own stair staying as it is.
TEST_F(FPStubTest, AStairsFlightsFollowTheEditedHeightsOfTheLevelsItReaches)
{
    ASSERT_NE(stair, nullptr);
    Floor* first = addStorey(ground);
    // Set before the panel opens, so the first preview already has two flights: one for the ground
    // storey and one for the storey above.
    stair->properties()->setObject(1, "floorSpan");
    open();
    EditingFloorStub* g = level(ground->unique());
    EditingFloorStub* f = level(first->unique());
    ASSERT_NE(f, nullptr);
    std::map<QString, AABB> was = fpsFlightsOf(panel->assemblyContainer(), stair, g->unique());
    ASSERT_EQ(was.size(), 2u);
    ASSERT_EQ(was.count(f->unique()), 1u);
    // The building's own heights, kept for the last check: the edits in the panel are not applied,
    // so these must not change.
    const std::vector<float> building = {ground->defaultWallHeight(), first->defaultWallHeight()};
    const struct {
        const char* what;
        EditingFloorStub* edited;
        float by;
        // Each value is the move since the previous case, not since the start. A taller upper
        // storey lifts only the top of its own flight, by 60. A ground storey taller by 30 lifts
        // the top of the lower flight and the whole upper flight by 30.
        float groundTop, upperBottom, upperTop;  // how far each moves
    } cases[] = {
        {"the upper storey taller", f, 60, 0, 0, 60},
        {"the stair's own storey taller", g, 30, 30, 30, 30},
        {"the stair's own storey lower", g, -50, -50, -50, -50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int built = panel->previewConstructions();
        // Starts from the level's present height, so the two edits of the ground storey add up:
        // +30 and then -50 leave it 20 below the building's value.
        edit(c.edited, "defaultWallHeight", fw::Value(c.edited->defaultWallHeight() + c.by));
        viewtest::settle(graph);
        // Exactly one build per edit: none would leave flights of the old size, and a second would
        // be wasted work.
        EXPECT_EQ(panel->previewConstructions(), built + 1) << "built anew";
        const std::map<QString, AABB> now = fpsFlightsOf(panel->assemblyContainer(), stair, g->unique());
        ASSERT_EQ(now.size(), 2u);
        const AABB& lower = now.at(g->unique());
        const AABB& upper = now.at(f->unique());
        // The lower flight stands on the lowest floor, which no wall height can move, so only its
        // top changes.
        EXPECT_NEAR(lower.minY, was.at(g->unique()).minY, 0.01) << "on the ground's floor";
        EXPECT_NEAR(lower.maxY - was.at(g->unique()).maxY, c.groundTop, 0.5);
        EXPECT_NEAR(upper.minY - was.at(f->unique()).minY, c.upperBottom, 0.5);
        EXPECT_NEAR(upper.maxY - was.at(f->unique()).maxY, c.upperTop, 0.5);
        // The next row gives its moves from this state.
        was = now;
    }
    EXPECT_EQ((std::vector<float>{ground->defaultWallHeight(), first->defaultWallHeight()}), building) << "the building's floors";
}

// What the template scene reads of a piece of furniture on a level: the level's storey, its start
// and its rooms as the level shows them, with their edited planes.
TEST_F(FPStubTest, FurnitureOnALevelStandsOnTheLevelsEditedStoreyAndRooms)
{
    // The storey is added before its sofa, which is placed at the same point of the plan as the
    // one below. Both therefore stand in a room, one on each storey.
    Floor* first = addStorey(ground);
    Furniture* upperSofa = nullptr;
    {
        AccessorFloor a(first, AccessorReason::EditCommand, true);
        upperSofa = static_cast<Furniture*>(FloorItemFactory::createFurnitureWithIncompletePath(
            "Models:Living/Sofa_2Seat.xml", nullptr, "Model", {60, 260}, nullptr, false, false, nullptr, nullptr, a));
    }
    ASSERT_NE(upperSofa, nullptr);
    open();
    EditingFloorStub* g = level(ground->unique());
    EditingFloorStub* f = level(first->unique());
    ASSERT_NE(f, nullptr);
    AccessorDoc a(doc.get(), AccessorReason::AdHocChange, false);
    // Both measurements are made on the building's floors before the edit and serve as the
    // reference for the level's answers.
    const FloorHeightsAtPoint groundRoom(sofa, a, ground);
    const FloorHeightsAtPoint upperRoom(upperSofa, a, first);
    ASSERT_NE(groundRoom.ceiling, nullptr) << "the sofa stands in a room";
    ASSERT_NE(upperRoom.ceiling, nullptr);

    edit(g, "defaultWallHeight", fw::Value(g->defaultWallHeight() + 40));
    viewtest::settle(graph);
    ASSERT_NE(g->display().ceilingStubForUnique(groundRoom.ceiling->unique()), nullptr);
    const struct {
        const char* what;
        Furniture* item;
        EditingFloorStub* level;
        // A reference to one of the two measurements above, which have to live as long as this
        // table.
        const FloorHeightsAtPoint& building;
        // Raising the ground storey by 40 lifts only the ceiling above its own sofa. The storey
        // above is moved as a whole, so there the floor and the ceiling both rise by 40.
        float floorRise, ceilingRise;
    } cases[] = {
        {"on the edited storey", sofa, g, groundRoom, 0, 40},
        {"on the storey above it", upperSofa, f, upperRoom, 40, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto stub = fw::make<DisplayingFurnitureStub>();
        stub->initWithItem(c.item, c.level);
        EXPECT_EQ(stub->displayedTemplateItem(), c.item);
        EXPECT_EQ(stub->displayedStorey(), static_cast<IFloor*>(&c.level->display()));
        const FloorHeightsAtPoint onLevel(c.item, a, stub->displayedStorey());
        // On a level the room is reported in shownCeiling, as an interface, and the field for the
        // building's Ceiling stays null. On the building's floors it was the latter that was
        // filled.
        EXPECT_EQ(onLevel.ceiling, nullptr);
        EXPECT_EQ(onLevel.shownCeiling, static_cast<IDisplayedCeiling*>(c.level->display().ceilingStubForUnique(c.building.ceiling->unique())))
            << "the room as the level shows it";
        // Differences are compared, not heights, so the test does not depend on the dimensions the
        // fixture happens to use.
        EXPECT_NEAR(onLevel.GetFloorHeight() - c.building.GetFloorHeight(), c.floorRise, 1e-3);
        EXPECT_NEAR(onLevel.GetCeilingHeight() - c.building.GetCeilingHeight(), c.ceilingRise, 1e-3);
        // It stands on the level's start.
        EXPECT_NEAR(stub->displayedTransform()[13] - c.item->sf_makeTransform3D()[13], c.floorRise, 1e-3);
    }
}

namespace {
// A selection that holds the sides and nodes it is told to.
struct FPSSelection : IAssemblySelectionDelegate {
    // The answers ignore which wall or node is asked about: a flag holds for each of them. That is
    // enough here, as the tests ask about one item at a time.
    bool left = false, right = false, origin = false, destination = false, top = false, bottom = false, node = false;
    QString selectedFloorUnique() override { return QString(); }
    bool wallsLeftSideIsPartOfSelection(Wall*) override { return left; }
    bool wallsRightSideIsPartOfSelection(Wall*) override { return right; }
    bool wallsTopSideIsPartOfSelection(Wall*) override { return top; }
    bool wallsBottomSideIsPartOfSelection(Wall*) override { return bottom; }
    bool wallsOriginSideIsPartOfSelection(Wall*) override { return origin; }
    bool wallsDestinationSideIsPartOfSelection(Wall*) override { return destination; }
    bool nodeIsPartOfSelection(Node*) override { return node; }
    bool ceilingIsPartOfSelection(Ceiling*) override { return false; }
    bool gapIsPartOfSelection(Gap*) override { return false; }
    bool stairIsPartOfSelection(Stair*) override { return false; }
    bool furnitureIsPartOfSelection(Furniture*) override { return false; }
};
}  // namespace

// The stand-ins' forced opacities are the selection's: a side or a column shown (1) when the
// delegate holds it, else hidden (0); a junction's interior is left as the caller set it.
TEST_F(FPStubTest, TheStandInsForcedOpacitiesAreAskedOfTheSelection)
{
    open();
    EditingFloorStub* g = groundLevel();
    ASSERT_NE(window, nullptr);
    Wall* roomWall = window->wall();
    ASSERT_NE(roomWall, nullptr);
    AccessorDoc a(doc.get(), AccessorReason::AdHocRead, false);
    // Besides nothing and everything selected, two rows alternate within each pair. Mixing up left
    // and right, origin and destination, or top and bottom would therefore show.
    const struct {
        bool left, right, origin, destination, top, bottom, node;
    } cases[] = {
        {false, false, false, false, false, false, false},
        {true, true, true, true, true, true, true},
        {true, false, true, false, true, false, true},
        {false, true, false, true, false, true, false},
    };
    for (const auto& c : cases) {
        FPSSelection selection;
        selection.left = c.left, selection.right = c.right, selection.origin = c.origin;
        selection.destination = c.destination, selection.top = c.top, selection.bottom = c.bottom, selection.node = c.node;
        const auto shown = [](bool part) { return part ? 1.0f : 0.0f; };
        for (Wall* item : {roomWall, freeWall}) {
            WallForcedOpacityDesc o;
            // -1 is neither of the two possible answers, so a field that the call does not write
            // would be noticed.
            o.left = o.right = o.origin = o.destination = o.top = o.bottom = o.panel = -1;
            g->display().displayingWallForUnique(item->unique())->displayedForcedOpacity(&o, &selection, a.services.get());
            // Six fields follow the flags. The panel, last in the list, is expected to be 1 in
            // every row, whatever is selected.
            EXPECT_EQ((std::vector<float>{o.left, o.right, o.origin, o.destination, o.top, o.bottom, o.panel}),
                      (std::vector<float>{shown(c.left), shown(c.right), shown(c.origin), shown(c.destination), shown(c.top),
                                          shown(c.bottom), 1}))
                << item->unique().toStdString();
        }
        NodeForcedOpacityDesc n;
        // Both start from -1: the exterior must be overwritten with the selection's answer, while
        // the interior has to come back as it was.
        n.interior = n.exterior = -1;
        g->display().displayingNodeForUnique(roomWall->originNode()->unique())->displayedForcedOpacity(&n, &selection, a.services.get());
        EXPECT_EQ(n.exterior, shown(c.node));
        EXPECT_EQ(n.interior, -1) << "left as it was";
    }
}

TEST_F(FPStubTest, ARoomsNeighboursBelowAndAboveAreTheRoomsOfItsShapeOnTheLevelsAroundIt)
{
    Floor* second = addStorey(ground);
    open();
    EditingFloorStub* g = groundLevel();
    EditingFloorStub* s = level(second->unique());
    ASSERT_NE(s, nullptr);
    s->display().rebuildDisplayingStubs();
    std::vector<DisplayingCeilingStub*> rooms;
    for (DisplayingStub* stub : g->display().displayingStubs())
        if (auto* c = dynamic_cast<DisplayingCeilingStub*>(stub))
            rooms.push_back(c);
    // The fixture's ground floor has two rooms. With only one, the last check, that neighbours do
    // not share a room above, would have nothing to compare.
    ASSERT_EQ(rooms.size(), 2u);
    std::vector<DisplayingCeilingStub*> above;
    for (DisplayingCeilingStub* c : rooms) {
        SCOPED_TRACE(c->unique().toStdString());
        EXPECT_EQ(c->underlyingCeiling(), nullptr) << "the lowest level has nothing below";
        DisplayingCeilingStub* over = c->overlyingCeiling();
        ASSERT_NE(over, nullptr);
        EXPECT_EQ(over->level(), s);
        // The storey above has rooms of its own with their own uniques, so the two can only be
        // matched by where they lie.
        EXPECT_NE(over->unique(), c->unique());
        EXPECT_TRUE(over->containsPoint(c->center())) << "the room of the same shape, over this one";
        // The way back must lead to the same object: looking up from a room and then down again
        // returns to the room it started from.
        EXPECT_EQ(over->underlyingCeiling(), c);
        EXPECT_EQ(over->overlyingCeiling(), nullptr) << "the highest level has nothing above";
        above.push_back(over);
    }
    EXPECT_NE(above[0], above[1]) << "rooms side by side have rooms of their own above";
}

TEST_F(FPStubTest, TheOpeningsAlongARoomsWallsAreTheLevelsStandInsAndAMissingOneIsLoggedAndLeftOut)
{
    Floor* second = addStorey(ground);
    open();
    EditingFloorStub* g = groundLevel();
    EditingFloorStub* s = level(second->unique());
    ASSERT_NE(s, nullptr);
    s->display().rebuildDisplayingStubs();
    AccessorDoc a(doc.get(), AccessorReason::AdHocChange, false);
    // The rooms are picked by a point inside each. (150, 200) lies in the one whose front wall
    // carries the window, and (450, 200) in the one beside it.
    Ceiling* withWindow = dynamic_cast<Ceiling*>(Ceiling::ceilingForPoint({150, 200}, ground, a));
    Ceiling* without = dynamic_cast<Ceiling*>(Ceiling::ceilingForPoint({450, 200}, ground, a));
    ASSERT_NE(withWindow, nullptr);
    ASSERT_NE(without, nullptr);
    const std::vector<DisplayingGapStub*> gaps = g->display().ceilingStubForUnique(withWindow->unique())->gapsAttachedToRoomWalls();
    ASSERT_EQ(gaps.size(), 1u);
    EXPECT_EQ(gaps.front(), g->display().gapStubForUnique(window->unique()));
    // The window's wall does not border this room, so an opening elsewhere on the same level must
    // not appear.
    EXPECT_TRUE(g->display().ceilingStubForUnique(without->unique())->gapsAttachedToRoomWalls().empty());

    // Seen from a level that has no stand-in of the window.
    ASSERT_EQ(s->display().gapStubForUnique(window->unique()), nullptr);
    auto elsewhere = fw::make<FPEditingCeilingStub>();
    elsewhere->initWithItem(withWindow, s);
    fw::LogCapture log;
    // The opening that was not found is dropped; the list does not get a null entry that callers
    // would have to expect.
    EXPECT_TRUE(elsewhere->gapsAttachedToRoomWalls().empty());
    EXPECT_TRUE(log.contains("-[DisplayingCeilingStub gapsAttachedToRoomWalls]"));
    // The message names the opening that is missing, besides the method that looked for it.
    EXPECT_TRUE(log.contains(window->unique()));
}

TEST_F(FPStubTest, AScreenUpdateSkipsAJunctionWithoutAColumnQuietlyAndTriesBothSidesOfARoom)
{
    Floor* second = addStorey(ground);
    open();
    EditingFloorStub* g = groundLevel();
    AccessorDoc a(doc.get(), AccessorReason::AdHocChange, false);
    Node* end = freeWall->originNode();
    ASSERT_FALSE(end->hasIntersectionPath()) << "a free wall's loose end has no column";
    {
        // Has its own block, so that this check for silence and the later count of messages do not
        // share a log.
        fw::LogCapture log;
        g->display().nodeStubForUnique(end->unique())->updateScreen(a, false);
        EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();
    }
    // A room of the storey above seen from the ground level has no containers there: each side
    // is looked for and missed on its own.
    Ceiling* upper = nullptr;
    // Keeps the first ceiling of the list; later ones are passed over because upper is already
    // set.
    if (fw::Array* list = second->getCeilings(a))
        for (const fw::Value& v : *list)
            if (!upper)
                upper = v.as<Ceiling>();
    ASSERT_NE(upper, nullptr);
    auto stray = fw::make<FPEditingCeilingStub>();
    // The room belongs to the upper storey but is given the ground level, where the assembly has
    // no containers under its unique.
    stray->initWithItem(upper, g);
    fw::LogCapture log;
    stray->updateScreen(a, false);
    // Two messages, one for each side: failing to find the floor container must not end the update
    // before the ceiling container is looked for. The two counts below show that each side is
    // named once.
    EXPECT_EQ(log.count("-[DisplayingCeilingStub updateScreen:carefully:]"), 2);
    EXPECT_EQ(log.count("ceilingContainer_Floor"), 1);
    EXPECT_EQ(log.count("ceilingContainer_Ceiling"), 1);
}
