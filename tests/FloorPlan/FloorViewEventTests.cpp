// The event road: each event opens one accessor with its reason code, the managers see it in
// their order, blocking managers stop the rest and the tool gets what is left.
#include "FloorViewFixture.h"
#include "Classes/Building/FloorRefs.h"

#include "Classes/Building/CSelectable.h"

#include "Platform/Core/NotificationCenter.h"
#include "Platform/UI/DragAndDrop.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/Menu.h"

#include <functional>

using fw::EventType;
using fw::Point;
using Trace = std::vector<std::string>;

namespace {
// Starts each test with one selected floor holding a single 400 by 300 room and a view laid over
// it. The ground floor and its room must exist before makeView, because the view is loaded over
// them.
struct FloorViewEvents : FloorViewFixture {
    void SetUp() override
    {
        // The base has to run first: it makes the building that addFloor uses and the view
        // document that makeView hands to the view.
        FloorViewFixture::SetUp();
        ground = addFloor(true);
        addRoom(ground, fw::Rect(0, 0, 400, 300));
        makeView();
        // Loading the view makes the recording managers write their "didLoad" entries. They are
        // dropped here, so a test can compare the whole trace with just what its own events cause.
        fvTrace().clear();
    }
    // The unchecked cast holds only while makeView uses its default maker, which puts a RecAlign
    // in the align slot; the same goes for message() and RecMessage.
    RecAlign& align() { return *static_cast<RecAlign*>(view->alignManager()); }
    RecMessage& message() { return *static_cast<RecMessage*>(view->messageManager()); }
    // Tool 0 is the drag tool, the one that is current when a test starts, so most expectations
    // below name DragTool.
    RecTool<DragTool>& dragTool() { return recordingTool<RecTool<DragTool>>(0); }
    Floor* ground = nullptr;
};
}  // namespace

TEST_F(FloorViewEvents, AManagerJoinsInTheFixedOrderAndKnowsItsView)
{
    // This list and the table in makeRecordingManager describe the same slots and must change
    // together. The names are those of the wrapped classes, since the recording subclasses add no
    // class name of their own.
    const char* expected[FloorView::ManagerCount] = {
        "ModifierManager", "SyncManager", "SettingsManager", "AlignManager", "AutoscrollManager",
        "BgDragAndDropManager", "LibDragAndDropManager", "MatDragAndDropManager", "CameraSnapManager",
        "CursorManager", "KeyMoveCamManager", "KeyMoveItemsManager", "MessageManager", "MergeManager",
        "MultiSelectionSnapManager", "MultiSelectionRotateManager", "NodeDragHighlightManager",
        "ContextMenuManager", "DependencyManager", "FlipManager", "FurnitureSnapManager", "FurnitureRotateManager",
        "GapHintManager", "GapSnapManager", "GLViewSelectionManager", "HighlightManager", "HintManager",
        "ToolManager", "WallSnapManager", "WallDragSnapManager", "NodeMergeDragManager", "NodeSnapManager",
        "ZoomManager", "ShiftManager", "SplitManager", "StairHintManager"};
    // An assertion that stops the test, because the loop below indexes the list by slot and would
    // read past the end of a shorter one.
    ASSERT_EQ(view->managers().size(), size_t(FloorView::ManagerCount));
    for (int i = 0; i < FloorView::ManagerCount; ++i) {
        EXPECT_EQ(view->managers()[size_t(i)]->className(), expected[i]) << i;
        EXPECT_EQ(view->managers()[size_t(i)]->floorView(), view.get()) << i;
        EXPECT_EQ(view->managers()[size_t(i)]->document(), fvDocument.get()) << i;
    }
    // Counting from zero, ToolManager is entry 27 and ZoomManager entry 32 of the list above, so
    // the named getters must return the very objects of those slots.
    EXPECT_EQ(view->toolManager(), view->managers()[27].get());
    EXPECT_EQ(view->zoomManager(), view->managers()[32].get());
}

TEST_F(FloorViewEvents, BroadcastsGoToEveryManagerInCreationOrder)
{
    // Escape and a deletion reach all 36, in the order of the list.
    sendKey(EventType::KeyDown, fw::KeyCode::Escape);
    {
        // This reason shows up as 22 in the tags searched for below, with F because the accessor
        // is a floor accessor. The block ends it before the trace is read.
        AccessorFloor a(ground, AccessorReason::EditCommand, true);
        fw::Object* node = ground->floorRefs().items->objectAtIndex(0).toObject();
        view->itemWillBeDeleted(node, a);
    }
    // Keeps the entries ending in ".esc" and cuts those four characters off, so "ToolManager.esc"
    // becomes "ToolManager". The length test comes first because size() - 4 would wrap around for
    // a shorter entry. The tools record no escape, so the count is that of the managers alone.
    const Trace esc = [] {
        Trace t;
        for (const auto& s : fvTrace())
            if (s.size() > 4 && s.compare(s.size() - 4, 4, ".esc") == 0)
                t.push_back(s.substr(0, s.size() - 4));
        return t;
    }();
    // Must stop the test on a mismatch, since the loop reads one entry for each slot.
    ASSERT_EQ(esc.size(), size_t(FloorView::ManagerCount));
    for (int i = 0; i < FloorView::ManagerCount; ++i)
        EXPECT_EQ(esc[size_t(i)], FloorView::managerClassName(i)) << i;
    // Deletions: every manager, and the tool manager passes it to all six tools.
    Trace deleted;
    // Cutting at the first dot leaves the class name. Rec writes its own entry before it calls the
    // real manager, so ToolManager stands at 27, its six tools fill 28 to 33, and the eight
    // managers after it end with StairHintManager at 41, which makes 42 entries.
    for (const auto& s : fvTrace())
        if (s.find(".deleted@22F") != std::string::npos)
            deleted.push_back(s.substr(0, s.find('.')));
    ASSERT_EQ(deleted.size(), size_t(FloorView::ManagerCount + 6));
    EXPECT_EQ(deleted[0], "ModifierManager");
    EXPECT_EQ(deleted[27], "ToolManager");
    EXPECT_EQ(deleted.back(), "StairHintManager");
}

TEST_F(FloorViewEvents, EachEventOpensOneAccessorWithItsReason)
{
    // The expected entry does two jobs: it must be in the trace, and its tag from '@' on is the
    // only tag that the event may leave.
    struct Case {
        const char* what;
        std::function<void(FloorViewEvents&)> act;
        std::string expected;  // an entry the event must leave
    };
    // The cases share one view and run in this order, so each starts from the state the last one
    // left. The drag needs the press before it, and its 30 units take it past the drag threshold;
    // the release then ends that press.
    const std::vector<Case> cases = {
        {"mouse down", [](auto& f) { f.send(EventType::LeftMouseDown, Point(50, 50)); }, "DragTool.down@0F"},
        {"mouse dragged", [](auto& f) { f.send(EventType::LeftMouseDragged, Point(80, 50)); }, "DragTool.dragged@1F"},
        {"mouse up", [](auto& f) { f.send(EventType::LeftMouseUp, Point(80, 50)); }, "DragTool.up@2F"},
        {"key down", [](auto& f) { f.sendKey(EventType::KeyDown, fw::KeyCode::K); }, "DragTool.keyDown@7F"},
        {"key up", [](auto& f) { f.sendKey(EventType::KeyUp, fw::KeyCode::K); }, "DragTool.keyUp@8F"},
        {"modifiers", [](auto& f) { f.sendFlags(fw::ShiftKeyMask); }, "DragTool.flags@9D"},
        {"moved (forwarded)",
         [](auto& f) {
             // Moves are handed to the view directly instead of going through the application, so
             // the accessor is opened here and its reason, 6, is the one expected in the tag.
             auto e = fw::Event::mouseEvent(EventType::MouseMoved, f.windowPoint(Point(60, 60)), 0, 0, f.window.get(), 0);
             AccessorDoc a(&f.document, AccessorReason::MouseMoved, true);
             f.view->forwardMouseMovedInWindow(e.get(), a);
         },
         "DragTool.moved@6D"},
        {"resign first responder", [](auto& f) { f.view->resignFirstResponder(); }, "KeyMoveItemsManager.resign@18F"},
        {"stop running timers", [](auto& f) { f.view->stopRunningTimers(); }, "KeyMoveCamManager.resign@18D"},
        {"clean managers", [](auto& f) { f.view->cleanManagers(); }, "DragTool.deselect@37F"},
        {"mouse entered (Option held)",
         [](auto& f) {
             // The event is a temporary that lives to the end of this full statement, so the raw
             // pointer stays valid for the whole call.
             f.view->mouseEntered(fw::Event::enterExitEvent(EventType::MouseEntered, f.windowPoint(Point(60, 60)),
                                                            fw::OptionKeyMask, f.window.get(), nullptr, fw::Value())
                                      .get());
             EXPECT_TRUE(f.view->cursorInView());
         },
         "WallSnapManager.flagsWithEvent@4D"},
        {"mouse exited",
         [](auto& f) {
             // The exit carries no modifier flags while the entry before it had Option held. That
             // difference is a modifier change, which is why the tool is expected to hear of flags
             // here.
             f.view->mouseExited(
                 fw::Event::enterExitEvent(EventType::MouseExited, Point(-5, -5), 0, f.window.get(), nullptr, fw::Value())
                     .get());
             EXPECT_FALSE(f.view->cursorInView());
         },
         "DragTool.flags@4D"},
        {"right button press", [](auto& f) { f.send(EventType::RightMouseDown, Point(50, 50)); }, "ContextMenuManager.controlClick@24D"},
    };
    // Only the trace is reset between the cases; the pressed state, the modifiers and the cursor
    // state carry over.
    for (const auto& c : cases) {
        fvTrace().clear();
        c.act(*this);
        const Trace& t = fvTrace();
        EXPECT_NE(std::find(t.begin(), t.end(), c.expected), t.end()) << c.what;
        // Nothing of the event ran under another accessor.
        for (const auto& s : t) {
            // Entries of operations that take no accessor, such as "stopHints", have no '@' and
            // cannot be checked for a reason.
            const auto at = s.find('@');
            if (at != std::string::npos) {
                // For "DragTool.down@0F" the part compared is "@0F", so both the reason and the
                // kind of accessor have to agree.
                EXPECT_EQ(s.substr(at), c.expected.substr(c.expected.find('@'))) << c.what << ": " << s;
            }
        }
        // An accessor that outlived its event would still be counted here. Both kinds are added
        // up, so the sum is zero only when neither is left open.
        EXPECT_EQ(LiveAccessorCount(AccessorDoc::KindDoc) + LiveAccessorCount(AccessorDoc::KindFloor), 0) << c.what;
    }
}

TEST_F(FloorViewEvents, ASingleClickReachesTheManagersThenTheTool)
{
    send(EventType::LeftMouseDown, Point(50, 50));
    // Comparing the whole trace also proves who is not told: NodeMergeDragManager records mouse
    // events too, yet it hears the release below and not the press.
    EXPECT_EQ(fvTrace(), (Trace{"AlignManager.down@0F", "MessageManager.down@0F", "HighlightManager.down@0F",
                                "DragTool.down@0F"}));
    EXPECT_TRUE(view->inMouseDown_());
    EXPECT_EQ(view->localCorAtMouseDown(), Point(50, 50));
    fvTrace().clear();
    send(EventType::LeftMouseUp, Point(50, 50));
    // On the release the order turns round: the tool comes first and the managers after it, then
    // the snap managers drop their hints. Those last entries have no tag because stopShowingHints
    // takes no accessor.
    EXPECT_EQ(fvTrace(),
              (Trace{"DragTool.up@2F", "AlignManager.up@2F", "MessageManager.up@2F", "HighlightManager.up@2F",
                     "NodeMergeDragManager.up@2F", "WallSnapManager.stopHints", "FurnitureSnapManager.stopHints",
                     "GapSnapManager.stopHints", "CameraSnapManager.stopHints", "MultiSelectionSnapManager.stopHints"}));
    EXPECT_FALSE(view->inMouseDown_());
    // The press point goes back to the origin, so (0, 0) outside a press does not mean that the
    // mouse went down there.
    EXPECT_EQ(view->localCorAtMouseDown(), Point(0, 0));
}

TEST_F(FloorViewEvents, AClaimedPointStillReachesTheMouseManagersButNotTheTool)
{
    // Both flags are set in each round, so exactly one manager claims the point: the align manager
    // in round 0, the message manager in round 1.
    for (int claimer = 0; claimer < 2; ++claimer) {
        align().block = claimer == 0;
        message().block = claimer == 1;
        fvTrace().clear();
        send(EventType::LeftMouseDown, Point(50, 50));
        // The claim does not cut the managers' round short: HighlightManager comes after both
        // claimers and is still told. Only the "DragTool.down" entry of a normal click is missing.
        EXPECT_EQ(fvTrace(), (Trace{"AlignManager.down@0F", "MessageManager.down@0F", "HighlightManager.down@0F"}))
            << claimer;
        EXPECT_TRUE(view->blockMouseAt(Point(50, 50)));
        // Ends the press, so that the second round begins with the button up.
        send(EventType::LeftMouseUp, Point(50, 50));
    }
}

TEST_F(FloorViewEvents, ADoubleClickGoesToTheToolAloneWithoutTheManagers)
{
    // The last argument is the click count. With 2 the managers' entries of a single click are
    // absent, although the view still counts the button as down.
    send(EventType::LeftMouseDown, Point(50, 50), 0, 2);
    EXPECT_EQ(fvTrace(), (Trace{"DragTool.doubleClick@0F"}));
    EXPECT_TRUE(view->inMouseDown_());
}

TEST_F(FloorViewEvents, AControlClickSelectsWhatIsUnderThePointerAndOpensTheContextMenu)
{
    // A corner node of the room is under (0, 0), its ceiling in the middle; nothing lies beyond it.
    enum Under { NodeUnder, SurfaceUnder, NothingUnder };
    // The room spans 400 by 300 from the origin, so (200, 150) is its centre and x = 600 lies 200
    // units beyond its right side.
    for (const auto& [where, under] : std::vector<std::pair<Point, Under>>{
             {Point(0, 0), NodeUnder}, {Point(200, 150), SurfaceUnder}, {Point(600, 150), NothingUnder}}) {
        fvTrace().clear();
        send(EventType::LeftMouseDown, where, fw::ControlKeyMask);
        // Hiding the align handle comes before the menu is asked for. The press is not kept as a
        // mouse down, so the view does not treat later events as part of a drag.
        EXPECT_EQ(fvTrace(), (Trace{"AlignManager.hide", "ContextMenuManager.controlClick@0F"}));
        EXPECT_FALSE(view->inMouseDown_());
        EXPECT_TRUE(fvTraceOf("DragTool").empty());
        {
            // The selection is read through an accessor of its own, and the block closes it before
            // the release is sent and handled.
            AccessorDoc a(&document, AccessorReason::AdHocRead, false);
            // These two checks stop the test, because the lines below use the selection and its
            // first object without looking again. Beyond the room the selection has to exist but
            // be empty.
            ASSERT_TRUE(a.newSelection);
            ASSERT_EQ(a.newSelection->count(), under == NothingUnder ? 0 : 1);
            if (under == NodeUnder) {
                EXPECT_NE(dynamic_cast<Node*>(a.newSelection->objectAtIndex(0).toObject()), nullptr);
            }
            if (under == SurfaceUnder) {
                EXPECT_NE(dynamic_cast<CSelectable*>(a.newSelection->objectAtIndex(0).toObject()), nullptr);
            }
        }
        send(EventType::LeftMouseUp, where, fw::ControlKeyMask);
    }
}

TEST_F(FloorViewEvents, ADragStartsOnlyBeyondOneCentimetre)
{
    // The distance from the press at (50, 50) decides. (51, 50) is exactly 1 away and does not
    // drag; (50.6, 50.8) is also 1 away, though its offsets add up to 1.4. (52, 50) is 2 away and
    // (50, 48.5) is 1.5 away, so both drag; (50.5, 50.5) is about 0.71 away.
    struct Case {
        Point to;
        bool drags;
    };
    // Zoom 0.5: the window points of these plan points are exact.
    const std::vector<Case> cases = {{Point(51, 50), false},    {Point(50.6, 50.8), false}, {Point(52, 50), true},
                                     {Point(50, 48.5), true},   {Point(50.5, 50.5), false}};
    for (const auto& c : cases) {
        send(EventType::LeftMouseDown, Point(50, 50));
        // Cleared after the press, so that the counts below belong to the single drag event.
        fvTrace().clear();
        send(EventType::LeftMouseDragged, c.to);
        // Autoscroll is asked on every drag event, before the threshold too.
        EXPECT_EQ(fvTraceOf("DragTool.autoscrollDragged?").size(), 1u) << c.to.x << "," << c.to.y;
        EXPECT_EQ(fvTraceOf("DragTool.dragged").size(), c.drags ? 1u : 0u) << c.to.x << "," << c.to.y;
        EXPECT_EQ(view->startMouseDragging(), c.drags);
        // The release makes the next case measure from a fresh press instead of going on with a
        // drag already started.
        send(EventType::LeftMouseUp, c.to);
    }
    // Once started, every drag event is passed on, back at the press point too.
    send(EventType::LeftMouseDown, Point(50, 50));
    // Ten units are enough to start the drag. The next event lies at distance 0 from the press, so
    // it gets through only because the started state is remembered.
    send(EventType::LeftMouseDragged, Point(60, 50));
    fvTrace().clear();
    send(EventType::LeftMouseDragged, Point(50, 50));
    EXPECT_EQ(fvTraceOf("DragTool.dragged"), (Trace{"DragTool.dragged@1F"}));
    EXPECT_EQ(fvTraceOf("AlignManager"), (Trace{"AlignManager.dragged@1F"}));
    EXPECT_EQ(fvTraceOf("MessageManager"), (Trace{"MessageManager.dragged@1F"}));
    send(EventType::LeftMouseUp, Point(50, 50));
}

TEST_F(FloorViewEvents, ModifierChangesReachTheSnapManagersAndTheToolOnce)
{
    sendFlags(fw::ShiftKeyMask);
    // WallSnapManager is told through flagsChangedWithEvent and the others through flagsChanged,
    // which the operation names keep apart. The tool comes last.
    const Trace told = {"WallSnapManager.flagsWithEvent@9D", "WallDragSnapManager.flags@9D",
                        "FurnitureSnapManager.flags@9D",    "GapSnapManager.flags@9D",
                        "CameraSnapManager.flags@9D",       "MultiSelectionSnapManager.flags@9D",
                        "FurnitureRotateManager.flags@9D",  "DragTool.flags@9D"};
    // The key-move entries are taken out and checked by themselves below, so this comparison fixes
    // the order of the rest without saying where those two fall.
    Trace withoutKeyMoves;
    for (const auto& s : fvTrace())
        if (s.rfind("KeyMove", 0) != 0)
            withoutKeyMoves.push_back(s);
    EXPECT_EQ(withoutKeyMoves, told);
    // Holding Shift switches snapping off; the last line of the test sees it come back once the
    // flags are 0.
    EXPECT_FALSE(view->modifierManager()->snappingIsActive());
    // The key-move managers hear every change through the shared key handling.
    EXPECT_EQ(fvTraceOf("KeyMove"), (Trace{"KeyMoveCamManager.flags@9D", "KeyMoveItemsManager.flags@9D"}));

    // Control (Meta) alone changes none of the three: nobody but the key moves is told.
    fvTrace().clear();
    // Shift stays in the mask, so Control is the only difference from the event before.
    sendFlags(fw::ShiftKeyMask | fw::ControlKeyMask);
    EXPECT_EQ(fvTraceOf("WallSnap").size(), 0u);
    EXPECT_EQ(fvTraceOf("DragTool").size(), 0u);

    fvTrace().clear();
    // Letting go of everything changes Shift again, so the snap managers are told a second time.
    sendFlags(0);
    EXPECT_EQ(fvTraceOf("WallSnapManager"), (Trace{"WallSnapManager.flagsWithEvent@9D"}));
    EXPECT_TRUE(view->modifierManager()->snappingIsActive());
}

TEST_F(FloorViewEvents, KeyUpGoesToTheCameraOrTheItemsKeyMove)
{
    // The whole trace is compared: the tool comes first, and the camera's key-move manager is not
    // told at all.
    sendKey(EventType::KeyUp, fw::KeyCode::LeftArrow);
    EXPECT_EQ(fvTrace(), (Trace{"DragTool.keyUp@8F", "KeyMoveItemsManager.keyUp@8F"}));
}

TEST_F(FloorViewEvents, KeysGoToTheToolThenTheKeyMoves)
{
    // Here too the tool is asked before the key move, and of the two key-move managers only the
    // one for items gets the arrow.
    sendKey(EventType::KeyDown, fw::KeyCode::LeftArrow);
    EXPECT_EQ(fvTrace(), (Trace{"DragTool.keyDown@7F", "KeyMoveItemsManager.keyDown@7F"}));
    // A tool that blocks selection changes keeps the arrows from the item moves.
    dragTool().blocksSelection = true;
    fvTrace().clear();
    sendKey(EventType::KeyDown, fw::KeyCode::LeftArrow);
    EXPECT_EQ(fvTrace(), (Trace{"DragTool.keyDown@7F"}));
}

TEST_F(FloorViewEvents, ForwardedMovesFollowTheVisibleArea)
{
    // Takes window coordinates as they are, so a test can also name a point that lies on no
    // visible part of the plan.
    auto move = [this](Point windowPoint) {
        auto e = fw::Event::mouseEvent(EventType::MouseMoved, windowPoint, 0, 0, window.get(), 0);
        AccessorDoc a(&document, AccessorReason::MouseMoved, true);
        view->forwardMouseMovedInWindow(e.get(), a);
    };
    move(windowPoint(Point(50, 50)));
    // This is not the slot order: HintManager is slot 26 and GapHintManager slot 22, yet
    // HintManager is told first.
    EXPECT_EQ(fvTrace(), (Trace{"DragTool.moved@6D", "AlignManager.moved@6D", "MessageManager.moved@6D",
                                "HighlightManager.moved@6D", "HintManager.moved@6D", "GapHintManager.moved@6D",
                                "StairHintManager.moved@6D"}));
    fvTrace().clear();
    // Passed without conversion from plan units. The exact lists below also show that these
    // managers get "stopHighlight" in place of "moved", not along with it.
    move(Point(-500, -500));  // outside the window's visible part
    EXPECT_EQ(fvTraceOf("HighlightManager"), (Trace{"HighlightManager.stopHighlight"}));
    EXPECT_EQ(fvTraceOf("HintManager"), (Trace{"HintManager.stopHighlight"}));
}

TEST_F(FloorViewEvents, ChangingTheToolDuringAPressLeavesTheMouseUpWithThePressingTool)
{
    send(EventType::LeftMouseDown, Point(50, 50));
    // The switch takes effect at once, in the middle of the press: the old tool is deselected and
    // the new one selected, both under reason 37.
    setToolIndex(ToolManager::WallToolIndex);
    EXPECT_EQ(fvTraceOf("DragTool.deselect"), (Trace{"DragTool.deselect@37F"}));
    EXPECT_EQ(fvTraceOf("WallTool.select"), (Trace{"WallTool.select@37F"}));
    fvTrace().clear();
    // WallTool is current by now but never saw the press, so the release still belongs to
    // DragTool. The click that follows goes to WallTool from start to end.
    send(EventType::LeftMouseUp, Point(50, 50));
    EXPECT_EQ(fvTraceOf("DragTool.up"), (Trace{"DragTool.up@2F"}));
    EXPECT_EQ(fvTraceOf("WallTool.up").size(), 0u);
    fvTrace().clear();
    send(EventType::LeftMouseDown, Point(50, 50));
    send(EventType::LeftMouseUp, Point(50, 50));
    EXPECT_EQ(fvTraceOf("WallTool"), (Trace{"WallTool.down@0F", "WallTool.up@2F"}));
    EXPECT_EQ(fvTraceOf("DragTool").size(), 0u);
}

TEST_F(FloorViewEvents, OurMenusOpeningCancelTheCurrentTool)
{
    // Any tool but the drag tool will do; starting from the drag tool, the check below would hold
    // even if nothing had happened.
    setToolIndex(ToolManager::DoorToolIndex);
    auto menu = fw::Menu::menuWithTitle("Plan");
    fw::NotificationCenter::defaultCenter().postNotification(fw::MenuDidBeginTrackingNotification, menu.get());
    EXPECT_EQ(view->toolManager()->toolIndex(), ToolManager::DragToolIndex);
    // A notice from anything else (not our menus) leaves the tool alone.
    setToolIndex(ToolManager::DoorToolIndex);
    // The menu object is the same as before and only the notification name differs, so it is the
    // name that decides.
    fw::NotificationCenter::defaultCenter().postNotification("com.example.otherProcessMenu", menu.get());
    EXPECT_EQ(view->toolManager()->toolIndex(), ToolManager::DoorToolIndex);
}

TEST_F(FloorViewEvents, SelectingAnotherFloorResetsTheToolAndHidesTheAlignHandle)
{
    // Added without being selected, so that the change of floor happens later, with the trace
    // already cleared.
    Floor* upper = addFloor(false);
    fvTrace().clear();
    building->selectFloor(upper);
    EXPECT_NE(std::find(fvTrace().begin(), fvTrace().end(), "AlignManager.hide"), fvTrace().end());
    // The drag tool was current before and is current afterwards; the reset shows as a deselection
    // and a new selection of the same tool.
    EXPECT_FALSE(fvTraceOf("DragTool.deselect").empty());
    EXPECT_FALSE(fvTraceOf("DragTool.select").empty());
}

TEST_F(FloorViewEvents, TheFirstAcceptingDropManagerTakesEveryPhaseOfTheDrag)
{
    auto& lib = *static_cast<RecDrop<LibDragAndDropManager>*>(view->libDragAndDropManager());
    auto& mat = *static_cast<RecDrop<MatDragAndDropManager>*>(view->matDragAndDropManager());
    auto& bg = *static_cast<RecDrop<BgDragAndDropManager>*>(view->bgDragAndDropManager());
    // The recording managers ignore the dragging info, so an empty one is enough.
    auto info = fw::make<fw::DraggingInfo>();

    // Nobody accepts: refused silently, in the order library, material, background.
    EXPECT_EQ(view->draggingEntered(info.get()), 0u);
    // A drag entering the view makes both key-move managers resign, even when no manager goes on
    // to accept it.
    EXPECT_EQ(fvTraceOf("KeyMove"), (Trace{"KeyMoveCamManager.resign@18D", "KeyMoveItemsManager.resign@18D"}));
    EXPECT_EQ(fvTraceOf("LibDragAndDropManager.accepts?").size(), 1u);
    EXPECT_EQ(fvTrace().back(), "BgDragAndDropManager.accepts?");
    // Without an accepted entry there is nobody to perform the drop, so the answer is false.
    EXPECT_FALSE(view->performDragOperation(info.get()));
    EXPECT_FALSE(view->inDragAndDropOperation());

    // Two managers accept now. The material one is asked before the background one, so it should
    // get the phases alone.
    mat.accepts = bg.accepts = true;
    fvTrace().clear();
    EXPECT_EQ(view->draggingEntered(info.get()), 1u);
    EXPECT_TRUE(view->inDragAndDropOperation());
    EXPECT_EQ(view->draggingUpdated(info.get()), 1u);
    view->draggingExited(info.get());
    EXPECT_FALSE(view->inDragAndDropOperation());
    // The exit ended the operation, so the drag has to enter again before a drop can be performed.
    EXPECT_EQ(view->draggingEntered(info.get()), 1u);
    // The manager's own answer must come back to the caller, and the operation ends although the
    // drop failed.
    mat.performs = false;
    EXPECT_FALSE(view->performDragOperation(info.get()));
    EXPECT_FALSE(view->inDragAndDropOperation());
    // Leaves out the questions and the key-move resignations, so that just the phases remain:
    // entered is reason 10, updated 12, exited 11 and perform 13.
    Trace phases;
    for (const auto& s : fvTrace())
        if (s.find("accepts?") == std::string::npos && s.rfind("KeyMove", 0) != 0)
            phases.push_back(s);
    EXPECT_EQ(phases, (Trace{"MatDragAndDropManager.entered@10F", "MatDragAndDropManager.updated@12F",
                             "MatDragAndDropManager.exited@11F", "MatDragAndDropManager.entered@10F",
                             "MatDragAndDropManager.perform@13F"}));
    EXPECT_TRUE(fvTraceOf("BgDragAndDropManager.entered").empty());
    (void)lib;
}

TEST_F(FloorViewEvents, TheManagerBaseRefusesWhatEveryKindMustAnswer)
{
    auto bare = fw::make<Manager>();
    fw::LogCapture log;
    bare->init();
    EXPECT_TRUE(log.contains("-[Manager init] - invalid initializer! ('Manager')"));
    // Made under an accessor of a document without a floor view, the manager says so.
    document.floorView_ = nullptr;
    // The accessor has to be made between the two assignments, while the document has no view. The
    // message is expected although the document has its view back by the time the manager is
    // initialized.
    AccessorDoc a(&document, AccessorReason::AdHocRead, false);
    document.floorView_ = view.get();
    {
        fw::LogCapture made;
        bare->initWithAccessor(a);
        EXPECT_TRUE(made.contains("_floorView == NULL"));
        // A manager made by hand does not add itself to the view's list.
        EXPECT_EQ(view->managers().size(), size_t(FloorView::ManagerCount));
    }
    // The names are the ones that appear in the log text, not the C++ method names, so each is
    // matched by hand to the call that should write it.
    for (const char* operation : {"drawRect:accessor:", "bounds", "itemWillBeDeleted:accessor:"}) {
        // A new capture in each round, so that a message from an earlier operation cannot satisfy
        // this check.
        fw::LogCapture each;
        if (QString(operation) == "bounds")
            EXPECT_EQ(bare->bounds(), fw::Rect());
        else if (QString(operation) == "drawRect:accessor:")
            bare->drawRect(fw::Rect(), a);
        else
            bare->itemWillBeDeleted(nullptr, a);
        EXPECT_TRUE(each.contains(QString("-[Manager %1] - has to be overwritten by subclasses! ('Manager')").arg(operation)))
            << operation;
    }
}
