// Plan edits in the document window become undo steps: furniture dragged, turned and resized by
// its handles, a selection of two moved by the arrow keys, a library drop, a door slid along its
// wall and into another; Undo puts each back exactly, Redo does it again, and the Edit menu names
// the step. A door pulled off its wall gets its warning in the plan's message manager.

#include "PlanWindowFixture.h"

#include "Classes/Application/ForwardingWindow.h"
#include "Classes/Application/MainWindowController.h"
#include "Classes/Application/MenuController.h"
#include "Classes/Building/BuildingRefs.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/Base/PlanDragTypes.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/KeyMoveManagers.h"
#include "Classes/FloorPlan/MessageManager.h"
#include "Classes/Materials/LibData.h"
#include "Classes/Model/DoorWindow.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/UndoFacade.h"

#include "Platform/UI/Application.h"
#include "Platform/UI/DragAndDrop.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/MenuItem.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/UndoManager.h"

using fw::EventType;
using fw::Point;

namespace {
// What Undo must give back of a plan item.
struct ItemState {
    QString unique;
    Point origin;
    fw::Size size;
    float angle = 0;
    // The defaulted comparison goes through the id, origin, size and angle and allows the float
    // angle no tolerance, so a turn that comes back a fraction of a degree off fails the undo
    // checks.
    bool operator==(const ItemState&) const = default;
};

// The state is a copy taken by value, so one read before an edit keeps the old numbers while the
// item moves on. Including the id means that an undo which rebuilt the item under a new id would
// not pass as the same item.
ItemState stateOf(XMLSelectable* item)
{
    return {item->unique(), item->origin(), item->size(), item->rotationOrAngle()};
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ItemState; without it a failed comparison would not print the fields in this readable form.
void PrintTo(const ItemState& s, std::ostream* os)
{
    *os << s.unique.toStdString() << " " << pointText(s.origin) << " " << s.size.width << "x" << s.size.height << " "
        << s.angle;
}

struct EditUndo : PlanWindowTest {
    // The answer comes from the menu controller's own validation of the Undo item, so a step
    // counts here only when the user could choose it.
    bool canUndo() { return menu->validateUserInterfaceItem(menu->itemForAction("customUndo:")); }
    bool canRedo() { return menu->validateUserInterfaceItem(menu->itemForAction("customRedo:")); }

    // The list is read afresh from the floor on every call. Tests that undo a creation, or that
    // must not rely on an old pointer, call it again instead of keeping an earlier result. The
    // accessor closes on return, but the raw pointers stay usable only as long as the floor's
    // items live.
    std::vector<Furniture*> furniture()
    {
        std::vector<Furniture*> out;
        AccessorFloor a(floor, AccessorReason::AdHocRead, false);
        for (const fw::Value& v : *floor->getFurnitures(a))
            out.push_back(v.as<Furniture>());
        return out;
    }
    // The ends may be given in either order: the flat's left wall is asked for as (100, 550) to
    // (100, 50) in one test and the other way round in another. Both end points must match, and
    // the result is null when no wall does, so callers assert it before use.
    Wall* wallBetween(Point p, Point q)
    {
        AccessorFloor a(floor, AccessorReason::AdHocRead, false);
        for (const fw::Value& v : *floor->getWalls(a)) {
            auto* w = v.as<Wall>();
            const Point o = w->originNodeOrigin(), d = w->destinationNodeOrigin();
            if ((o == p && d == q) || (o == q && d == p))
                return w;
        }
        return nullptr;
    }
};
}  // namespace

TEST_F(EditUndo, ADraggedSofaGoesBackOnUndoAndMovesAgainOnRedo)
{
    Furniture* f = sofa(Point(150, 250));
    ASSERT_TRUE(f);
    // Placing the sofa through the fixture must not leave a step, or the later check that one undo
    // empties the stack would mean nothing.
    EXPECT_FALSE(canUndo());
    const ItemState before = stateOf(f);
    drag(centreOf(f), Point(centreOf(f).x + 60, centreOf(f).y + 40));
    const ItemState moved = stateOf(f);
    // Asserted, not expected: had the drag missed the sofa, the state would equal the old one and
    // the undo check below would pass without proving anything.
    ASSERT_NE(moved.origin, before.origin) << "the drag moved the sofa";
    EXPECT_EQ(moved.unique, before.unique);
    ASSERT_TRUE(canUndo());
    EXPECT_EQ(undoTitle(), "Undo Move Furniture");

    menu->customUndo();
    // The sofa is looked up again because undo need not keep the same object; it is the only
    // furniture in the plan, so index 0 is the right one, and at() throws if undo removed it.
    EXPECT_EQ(stateOf(furniture().at(0)), before);
    EXPECT_FALSE(canUndo()) << "one drag, one step";
    ASSERT_TRUE(canRedo());
    menu->customRedo();
    EXPECT_EQ(stateOf(furniture().at(0)), moved);
    EXPECT_EQ(undoTitle(), "Undo Move Furniture");
}

TEST_F(EditUndo, TurningAndResizingBySofaHandlesAreUndoneExactly)
{
    const float zoom = view->zoomFactor();
    struct Case {
        const char* name;
        bool rotate;
        const char* model;
        const char* title;
    };
    // The two cases use different models and expect different step names, so a rotation recorded
    // as a resize would be caught by its title.
    const Case cases[] = {{"rotate", true, "Models:Living/Sofa_3Seat.xml", "Undo Rotate Furniture"},
                          {"resize", false, "Models:Dining/DiningTable.xml", "Undo Resize Furniture"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Furniture* f = sofa(Point(150, 250), c.model);
        ASSERT_TRUE(f);
        // No shipped model gives its editor size limits; these make the table's handles appear.
        for (const auto& [key, value] : {std::pair{"minwidth", 80.0f}, {"maxwidth", 300.0f}, {"mindepth", 70.0f},
                                         {"maxdepth", 120.0f}})
            f->properties()->setObject(fw::Value(value), QString::fromLatin1(key));
        select({f});
        const ItemState before = stateOf(f);
        const std::vector<Point> handles = c.rotate ? f->rotateHandlePositions(zoom) : f->resizeHandlePositions(zoom);
        ASSERT_FALSE(handles.empty());
        // The handle positions are offsets from the item's origin and are simply added to it
        // below. That sum is the handle's place in the plan only while the angle is 0.
        ASSERT_EQ(f->rotationOrAngle(), 0.0f) << "handle positions below are unrotated";
        const Point handle(f->origin().x + handles.back().x, f->origin().y + handles.back().y);
        drag(handle, Point(handle.x + 40, handle.y + 55));
        const ItemState edited = stateOf(f);
        // The whole state is compared because a turn may show in the angle and a resize in the
        // size; the origin alone could miss either.
        ASSERT_NE(edited, before) << "the handle changed the sofa";
        EXPECT_EQ(undoTitle(), c.title);
        menu->customUndo();
        EXPECT_EQ(stateOf(f), before);
        menu->customRedo();
        EXPECT_EQ(stateOf(f), edited);
        // This second undo checks that the step still works after a redo, and it also puts the
        // item back before the next case places its own at the same point.
        menu->customUndo();
        EXPECT_EQ(stateOf(f), before);
    }
}

TEST_F(EditUndo, ASelectionOfTwoMovedByAnArrowKeyOrADragIsOneStep)
{
    struct Case {
        const char* name;
        bool byKey;
    };
    const Case cases[] = {{"arrow key", true}, {"mouse drag", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Furniture* a = sofa(Point(150, 150));
        Furniture* b = sofa(Point(150, 350));
        ASSERT_TRUE(a && b);
        select({a, b});
        const ItemState beforeA = stateOf(a), beforeB = stateOf(b);
        if (c.byKey) {
            key(EventType::KeyDown, fw::KeyCode::RightArrow);
            // The release matters as much as the press: a held key keeps the selection in its key
            // move, and the step is examined only after that has ended.
            key(EventType::KeyUp, fw::KeyCode::RightArrow);
        } else {
            drag(centreOf(a), Point(centreOf(a).x + 50, centreOf(a).y + 20));
        }
        ASSERT_NE(a->origin(), beforeA.origin);
        // The distance is compared between the two items, not with a fixed number, since the arrow
        // key's stride is not this test's concern. With the drag, a move of 50 for one must be 50
        // for the other.
        EXPECT_EQ(b->origin().x - beforeB.origin.x, a->origin().x - beforeA.origin.x) << "both moved alike";
        EXPECT_EQ(b->origin().y - beforeB.origin.y, a->origin().y - beforeA.origin.y);
        const ItemState movedA = stateOf(a), movedB = stateOf(b);
        // Two items give the general name, whereas a single dragged sofa gives "Undo Move
        // Furniture".
        EXPECT_EQ(undoTitle(), "Undo Move Objects");
        menu->customUndo();
        EXPECT_EQ(stateOf(a), beforeA);
        EXPECT_EQ(stateOf(b), beforeB);
        EXPECT_FALSE(canUndo()) << "one move, one step";
        menu->customRedo();
        EXPECT_EQ(stateOf(a), movedA);
        EXPECT_EQ(stateOf(b), movedB);
        // The next case starts from an empty plan and no steps.
        {
            AccessorFloor remove(floor, AccessorReason::EditCommand, true);
            auto both = fw::make<fw::Array>();
            both->addObject(fw::Value(a));
            both->addObject(fw::Value(b));
            FloorItemFactory::deleteItems(*both, remove);
        }
        // Clearing comes after the accessor's block has closed, so steps left by the deletion go
        // too. Otherwise the redone move of the first case would still be on the stack, and the
        // second case would find canUndo() true after its single undo.
        doc->undoFacadeObject()->currentUndoManager()->removeAllActions();
    }
}

TEST_F(EditUndo, UndoRemovesADroppedSofaAndRedoBringsItBack)
{
    ASSERT_TRUE(dropFromLibrary("Models:Living/Sofa_3Seat.xml", Point(200, 300)));
    ASSERT_EQ(furniture().size(), 1u);
    const ItemState dropped = stateOf(furniture()[0]);
    EXPECT_EQ(undoTitle(), "Undo New Furniture");
    menu->customUndo();
    EXPECT_TRUE(furniture().empty());
    menu->customRedo();
    ASSERT_EQ(furniture().size(), 1u);
    // Comparing the full state requires redo to restore the dropped sofa under its old id and
    // place, not merely to add another one.
    EXPECT_EQ(stateOf(furniture()[0]), dropped);
}

TEST_F(EditUndo, ADoorSlidAlongItsWallOrIntoAnotherGoesBackToItsPlace)
{
    Wall* top = wallBetween(Point(100, 50), Point(400, 50));
    Wall* left = wallBetween(Point(100, 550), Point(100, 50));
    ASSERT_TRUE(top && left);
    Door* door = nullptr;
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        // The point (250, 50) is the middle of the top wall, which runs from x 100 to 400. The
        // cast yields null if the factory returns nothing or another type, which the assertion
        // after the block catches.
        door = dynamic_cast<Door*>(FloorItemFactory::createDoor(Point(250, 50), false, QStringLiteral("Models:Doors2/Config/C_Door_Simple_1.xml"), top, a));
    }
    ASSERT_TRUE(door);
    ASSERT_EQ(door->wall(), top);
    struct Case {
        const char* name;
        Point to;
        Wall* wall;
    };
    // The first target is 80 further along the same wall; the second is the middle of the left
    // wall, halfway between y 50 and 550, so the door has to change walls.
    const Case cases[] = {{"along its wall", Point(330, 50), top}, {"into another wall", Point(100, 300), left}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        select({door});
        const ItemState before = stateOf(door);
        drag(door->centerPoint(), c.to);
        ASSERT_EQ(door->wall(), c.wall);
        // The wall check alone cannot show a move in the first case, where the door starts and
        // ends in the top wall.
        ASSERT_NE(door->origin(), before.origin);
        const ItemState moved = stateOf(door);
        EXPECT_EQ(undoTitle(), "Undo Move Door");
        menu->customUndo();
        // ItemState does not hold the wall, so it is checked on its own beside the state after
        // undo and redo.
        EXPECT_EQ(door->wall(), top);
        EXPECT_EQ(stateOf(door), before);
        menu->customRedo();
        EXPECT_EQ(door->wall(), c.wall);
        EXPECT_EQ(stateOf(door), moved);
        // The door must be back in the top wall before the next case, whose own check after undo
        // expects that wall again.
        menu->customUndo();
        EXPECT_EQ(door->wall(), top);
    }
}

TEST_F(EditUndo, ADoorOffItsWallIsWarnedAboutInThePlan)
{
    Wall* top = wallBetween(Point(100, 50), Point(400, 50));
    ASSERT_TRUE(top);
    Door* door = nullptr;
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        door = dynamic_cast<Door*>(FloorItemFactory::createDoor(Point(250, 50), false, QStringLiteral("Models:Doors2/Config/C_Door_Simple_1.xml"), top, a));
    }
    ASSERT_TRUE(door);
    MessageManager* messages = view->messageManager();
    ASSERT_TRUE(messages);
    EXPECT_FALSE(messages->gapMsgs().contains(door->unique()));
    select({door});
    // The drop point lies 250 from the top wall and 150 from the left one, so the door is let go
    // in open floor and docks to neither.
    drag(door->centerPoint(), Point(250, 300));
    ASSERT_FALSE(door->isDockedToWall());
    EXPECT_TRUE(messages->gapMsgs().contains(door->unique()));
    EXPECT_TRUE(planUndockedWarningRect(door).has_value());
    menu->customUndo();
    EXPECT_EQ(door->wall(), top);
    // The warning must follow the undo as well as the drag: docking restored by undo has to clear
    // the entry under the door's id.
    EXPECT_FALSE(messages->gapMsgs().contains(door->unique())) << "docked again, no warning";
}


TEST_F(EditUndo, AHeldArrowKeyBlocksDeletingAndAPastedWallIsBroughtIntoView)
{
    Furniture* a = sofa(Point(150, 150));
    ASSERT_TRUE(a);
    select({a});
    // The title is only a label here; the view judges the item by its selector. The local
    // reference keeps the item alive during the call.
    auto validates = [&](const char* action) {
        auto item = fw::MenuItem::itemWithTitle(action, fw::Selector(action), "");
        return view->validateUserInterfaceItem(item.get());
    };
    EXPECT_TRUE(validates("delete:"));
    key(EventType::KeyDown, fw::KeyCode::RightArrow);
    EXPECT_FALSE(validates("delete:")) << "the selection is moving under the held key";
    EXPECT_FALSE(validates("cut:"));
    key(EventType::KeyUp, fw::KeyCode::RightArrow);
    EXPECT_TRUE(validates("delete:"));

    // Look far away from the flat, then paste a wall: the plan scrolls to it.
    Wall* left = wallBetween(Point(100, 50), Point(100, 550));
    ASSERT_TRUE(left);
    select({left});
    view->copy();
    view->focusModelPoint(Point(6000, 6000), false);
    const Point away = view->modelCenter();
    // This guards the scroll check at the end: centred exactly on (6000, 6000), the distance from
    // (400, 300) would be about 7990, and 2000 leaves room if the view stops short.
    ASSERT_GT(std::hypot(away.x - 400, away.y - 300), 2000);
    view->paste();
    // It lands to the right of everything built on the floor.
    Wall* pasted = nullptr;
    {
        AccessorFloor r(floor, AccessorReason::AdHocRead, false);
        for (const fw::Value& v : *floor->getWalls(r))
            if (v.as<Wall>()->originNodeOrigin().x > 800)
                pasted = v.as<Wall>();
    }
    // The copied wall stands at x 100, so the search for an origin beyond 800 cannot return it by
    // mistake; a null here means that the paste added no wall out there.
    ASSERT_TRUE(pasted);
    const Point mid((pasted->originNodeOrigin().x + pasted->destinationNodeOrigin().x) / 2,
                    (pasted->originNodeOrigin().y + pasted->destinationNodeOrigin().y) / 2);
    const Point centre = view->modelCenter();
    EXPECT_LT(std::hypot(centre.x - mid.x, centre.y - mid.y), 50) << pointText(centre) << " vs " << pointText(mid);
}

TEST_F(EditUndo, EditingTheCameraOrMinimisingTheWindowEndsTheArrowKeyMoves)
{
    fw::Object* camera = nullptr;
    {
        AccessorFloor a(floor, AccessorReason::AdHocRead, false);
        camera = a.newCameraRep;
    }
    auto* rep = dynamic_cast<CameraRep*>(camera);
    ASSERT_TRUE(rep);
    Furniture* s = sofa(Point(150, 150));
    ASSERT_TRUE(s);
    KeyMoveCamManager* camKeys = view->keyMoveCamManager();
    KeyMoveItemsManager* itemKeys = view->keyMoveItemsManager();
    ASSERT_TRUE(camKeys && itemKeys);

    // An arrow held on the camera alone drives it; an edit of its origin stops the keys' moves.
    select({camera});
    key(EventType::KeyDown, fw::KeyCode::UpArrow);
    // The block on changing the selection serves as the sign that a key move is running. It must
    // be seen on before the edit, or finding it off afterwards would prove nothing.
    ASSERT_TRUE(camKeys->blocksSelectionChange()) << "the held key drives the camera";
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        // The key is still down at this point, so it is the edit and not a release that must end
        // the move.
        rep->editDidBeginForKey("origin", a.services.get());
    }
    EXPECT_FALSE(camKeys->blocksSelectionChange());
    key(EventType::KeyUp, fw::KeyCode::UpArrow);

    // Minimising the window ends both the camera's and the items' key moves.
    key(EventType::KeyDown, fw::KeyCode::LeftArrow);
    ASSERT_TRUE(camKeys->blocksSelectionChange());
    // The window's handler is called directly, again with the arrow held, so the result does not
    // depend on a window really being minimised.
    doc->mainWindowController()->mainWindow()->mainWindowWillMiniaturize();
    EXPECT_FALSE(camKeys->blocksSelectionChange());
    key(EventType::KeyUp, fw::KeyCode::LeftArrow);
    // Selecting the sofa hands the arrows to the other manager, which is why the same sequence is
    // repeated with itemKeys.
    select({s});
    key(EventType::KeyDown, fw::KeyCode::RightArrow);
    ASSERT_TRUE(itemKeys->blocksDeleting()) << "the held key moves the sofa";
    doc->mainWindowController()->mainWindow()->mainWindowWillMiniaturize();
    EXPECT_FALSE(itemKeys->blocksDeleting());
    key(EventType::KeyUp, fw::KeyCode::RightArrow);
}

TEST_F(EditUndo, TheViewMenusCameraCommandsMoveTheCamera)
{
    auto* camera = dynamic_cast<CameraRep*>(doc->building()->buildingRefs().cameraRep.get());
    ASSERT_TRUE(camera && camera->animationManager());
    Furniture* s = sofa(Point(150, 150));
    ASSERT_TRUE(s);
    struct Pose {
        Point centre;
        float height, heading, tilt;
        bool operator==(const Pose&) const = default;
    };
    auto pose = [&] { return Pose{camera->centerPoint(), camera->height(), camera->cameraRotation(), camera->rotationX()}; };
    // Reset and focus set the camera's pose (the scene's camera glides after it); fly-around runs a timer.
    struct Case {
        const char* name;
        void (MenuController::*command)();
        bool selectSofa, animates;
    };
    // Reset runs first, before this test has selected anything; the sofa chosen for the focus case
    // stays selected afterwards.
    const Case cases[] = {
        {"reset", &MenuController::resetCameraPosition, false, false},
        {"focus", &MenuController::focusSelectedObject, true, false},
        {"fly around", &MenuController::flyAroundSelectedObject, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An animation still running could go on changing the camera after the pose is set, and
        // the comparison would then credit the command with that change.
        camera->animationManager()->cancelActiveAnimations_endSuspend(nullptr, false);
        // The start is some 3900 from the sofa at (150, 150), with a height and angles of its own,
        // so a command that works cannot leave the pose equal to this one.
        camera->setCenter(Point(-3000, 2500));
        camera->setHeight(900);
        camera->setRotation(200);
        camera->setRotationX(-30);
        const Pose away = pose();
        if (c.selectSofa)
            select({s});
        fw::LogCapture log;
        ((*menu).*c.command)();
        EXPECT_FALSE(log.contains("not connected")) << log.lines().join("\n").toStdString();
        if (c.animates)
            EXPECT_TRUE(camera->animationManager()->isAnimating());
        else
            EXPECT_FALSE(pose() == away);
    }
    // The last case leaves the fly-around's timer running; it is stopped here so that it does not
    // outlast the test.
    camera->animationManager()->cancelActiveAnimations_endSuspend(nullptr, false);
}
