// The arrow keys on the plan: one step per press in the chosen unit, continuous moves from the
// first key repeat at the speed of the time that passed, one undo step per move, what ends a
// move, immovable selections, and the camera's axis moves.
#include "PlanEditUndoRecorder.h"
#include "SnapFixture.h"

#include "Classes/FloorPlan/KeyMoveManagers.h"
#include "Classes/Base/Metrics.h"
#include "Classes/Model/DoorWindow.h"
#include "tests/Gaps/GapLibrary.h"

using fw::EventType;
using fw::Point;

// Calls the manager's step directly, so a test can attempt one without a key press having begun a
// move first.
struct KeyMoveTestPeer {
    static void moveWithStepSideLength(KeyMoveItemsManager& manager, AccessorDoc& accessor, float s)
    {
        manager._moveWithStepSideLength(accessor, s);
    }
};

namespace {
// Time in seconds, advanced only by the tests, so distances that depend on elapsed time come out
// the same on each run.
double gKeyMoveNow = 1000;
double keyMoveClock() { return gKeyMoveNow; }

// Uses a single wall from (100, 100) to (400, 100), key events sent through the application, and
// timer ticks made by hand. Moves are read from node A and undo steps from the recorder.
struct KeyMoves : SnapFixture {
    void SetUp() override
    {
        SnapFixture::SetUp();
        // Set afresh for each test, as the step table below switches the unit to feet and inches.
        fw::UserDefaults::standardUserDefaults().setInteger(0, Metrics::MetricsIndexKey);
        buildPlan({{"A", Point(100, 100)}, {"B", Point(400, 100)}}, {{"w", "A", "B"}}, {0, 1}, {0});
        makeView(makeSnapTestManager);
        // The clock is set through a static function and so outlasts this view's manager. TearDown
        // has to put it back.
        KeyMoveItemsManager::setClockForTesting(keyMoveClock);
        gKeyMoveNow = 1000;
    }
    void TearDown() override
    {
        KeyMoveItemsManager::setClockForTesting(nullptr);
        SnapFixture::TearDown();
    }
    void select(fw::Object* item)
    {
        AccessorFloor a(floor, AccessorReason::MouseUp, true);
        a.SetSelection(item);
    }
    // The event takes the application's normal dispatch, so these tests also cover the way from
    // the window to the manager. The repeat flag separates a held key from a fresh press.
    void key(EventType type, unsigned short code, bool repeat = false, unsigned flags = 0)
    {
        auto e = fw::Event::keyEvent(type, windowPoint(Point(0, 0)), flags, 0, window.get(), "", "", repeat, code);
        fw::Application::sharedApplication()->sendEvent(e.get());
    }
    void tick(double seconds)
    {
        // The clock advances before the handler runs, because the handler measures the time that
        // has passed. Calling it directly means no event loop has to run.
        gKeyMoveNow += seconds;
        view->keyMoveItemsManager()->handleTimer(nullptr);
    }
    Point a() const { return nodes.at("A")->origin(); }
    KeyMoveItemsManager& items() { return *view->keyMoveItemsManager(); }

    RecordingPlanEditUndo undo;
    // Declared after undo, so the seam lets go of the recorder before the recorder is destroyed.
    fw::Seam<IPlanEditUndo>::Scope undoScope{&undo};
};

// Compares with a small tolerance, since steps such as 0.1 and 1.27 have no exact binary form.
void expectNear(Point got, Point want)
{
    EXPECT_NEAR(got.x, want.x, 1e-4);
    EXPECT_NEAR(got.y, want.y, 1e-4);
}
}  // namespace

TEST_F(KeyMoves, OnePressMovesTheSelectionOneStep)
{
    struct Case {
        const char* name;
        int stepIndex;
        int metricsIndex;  // 0 metres, 9 feet and inches
        unsigned short key;
        Point move;
    };
    // Index 2 gives 1 cm in metric but 1.27 cm, half an inch, in feet and inches, so the unit
    // picks the step as well as the index. Plan y grows downwards, which makes up a negative move.
    const Case cases[] = {
        {"factory step, right, metric", 2, 0, fw::KeyCode::RightArrow, Point(1, 0)},
        {"factory step, right, feet and inches", 2, 9, fw::KeyCode::RightArrow, Point(1.27, 0)},
        {"smallest step, left", 0, 0, fw::KeyCode::LeftArrow, Point(-0.1, 0)},
        {"largest step, up", 4, 0, fw::KeyCode::UpArrow, Point(0, -20)},
        {"half step, down", 1, 0, fw::KeyCode::DownArrow, Point(0, 0.5)},
    };
    select(walls.at("w"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fw::UserDefaults::standardUserDefaults().setInteger(c.stepIndex, "kmStepIndex");
        fw::UserDefaults::standardUserDefaults().setInteger(c.metricsIndex, Metrics::MetricsIndexKey);
        // The wall is not put back between rows, so both the position and the number of undo steps
        // are compared with their values just before the press.
        const Point before = a();
        const size_t undoSteps = undo.steps.size();
        key(EventType::KeyDown, c.key);
        key(EventType::KeyUp, c.key);
        expectNear(Point(a().x - before.x, a().y - before.y), c.move);
        // B staying 300 to the right of A shows that the whole wall moved and was not stretched.
        expectNear(nodes.at("B")->origin(), Point(a().x + 300, a().y));
        // One press, one undo step, from where the move began.
        ASSERT_EQ(undo.steps.size(), undoSteps + 1);
        EXPECT_EQ(undo.steps.back().items, 1u);
        ASSERT_TRUE(undo.steps.back().firstItem);
        EXPECT_FALSE(items().inMoving());
    }
    // Clears the stored step, so that a later test such as the held key one starts from the
    // factory step of 1.
    fw::UserDefaults::standardUserDefaults().setObject(fw::Value(), "kmStepIndex");
}

TEST_F(KeyMoves, HeldKeysCombineWithUpAndRightWinning)
{
    struct Case {
        // The flags stand in the order up, down, left, right.
        KeyDownCounterSet keys;
        Point move;
    };
    // Opposite keys do not cancel out: one of them wins its axis. The axes are worked out
    // separately, so a diagonal gets the full step on both, (-2, 2) for a step of 2, and is not
    // shortened.
    const Case cases[] = {
        {{true, true, false, false}, Point(0, -2)},   // up and down: up
        {{false, false, true, true}, Point(2, 0)},    // left and right: right
        {{false, true, true, false}, Point(-2, 2)},   // down and left
        {{false, false, false, false}, Point(0, 0)},
    };
    for (const Case& c : cases)
        expectNear(KeyMoveVectorForKeys(c.keys, 2), c.move);
}

TEST_F(KeyMoves, AHeldKeyMovesContinuouslyAsOneUndoStep)
{
    select(walls.at("w"));
    const Point start = a();
    // The first press moves one step at once but starts no timer. Only the repeat that follows
    // turns it into a continuous move.
    key(EventType::KeyDown, fw::KeyCode::RightArrow);
    expectNear(a(), Point(start.x + 1, start.y));
    EXPECT_FALSE(items().timerIsRunning());
    key(EventType::KeyDown, fw::KeyCode::RightArrow, true);
    EXPECT_TRUE(items().timerIsRunning());
    // While the move runs, the selection it works on may be neither changed nor deleted.
    EXPECT_TRUE(items().blocksSelectionChange());
    EXPECT_TRUE(items().blocksDeleting());
    // The first tick goes 80 / 20 cm; later ones 80 cm a second for the time that passed.
    tick(0.05);
    // 80 / 20 is 4, added to the 1 from the press, which gives 5.
    expectNear(a(), Point(start.x + 5, start.y));
    tick(0.1);
    // 0.1 s at 80 cm a second is 8, and 5 + 8 is 13.
    expectNear(a(), Point(start.x + 13, start.y));
    // With the move-faster modifier held: 250 cm a second.
    setModifiers(fw::OptionKeyMask);
    tick(0.05);
    // 0.05 s at 250 cm a second is 12.5, and 13 + 12.5 is 25.5. The modifier was set with
    // setModifiers and not sendFlags, since the next test shows a change sent by sendFlags ending
    // the move.
    expectNear(a(), Point(start.x + 25.5, start.y));
    setModifiers(0);
    // Nothing is recorded while the key is down. The release records the press and the ticks
    // together as one step.
    EXPECT_TRUE(undo.steps.empty());
    key(EventType::KeyUp, fw::KeyCode::RightArrow);
    EXPECT_FALSE(items().timerIsRunning());
    EXPECT_FALSE(items().blocksSelectionChange());
    ASSERT_EQ(undo.steps.size(), 1u);
    // The recorder keeps its first item as a general object, so it is cast to the type that has an
    // origin.
    auto* first = dynamic_cast<GraphicsBaseObject*>(undo.steps[0].firstItem);
    ASSERT_TRUE(first);
    // The undo step restores the whole move: it knows where its first item began.
    EXPECT_NE(first->origin(), undo.steps[0].originAtBegin);
}

TEST_F(KeyMoves, AModifierChangeEndsTheMoveAndTheNextRepeatBeginsANewOne)
{
    select(walls.at("w"));
    key(EventType::KeyDown, fw::KeyCode::LeftArrow);
    key(EventType::KeyDown, fw::KeyCode::LeftArrow, true);
    ASSERT_TRUE(items().inMoving());
    // The key is still down here, so the modifier change alone ends the move, stops the timer and
    // records the undo step.
    sendFlags(fw::ShiftKeyMask);
    EXPECT_FALSE(items().inMoving());
    EXPECT_FALSE(items().timerIsRunning());
    EXPECT_EQ(undo.steps.size(), 1u);
    // No fresh press is needed: a repeat from the key still held is enough to begin a new move,
    // which the release then records as a second step.
    key(EventType::KeyDown, fw::KeyCode::LeftArrow, true);
    EXPECT_TRUE(items().inMoving());
    key(EventType::KeyUp, fw::KeyCode::LeftArrow);
    EXPECT_EQ(undo.steps.size(), 2u);
    // Lifts the modifier again, so that it is not left held when the test ends.
    sendFlags(0);
}

TEST_F(KeyMoves, ADoorInAWallDoesNotMoveButTheKeyIsConsumed)
{
    // Has to exist before the door is created, as the door is made from a model path.
    gaps_test::Library library;
    Gap* door = nullptr;
    {
        AccessorFloor acc(floor, AccessorReason::EditCommand, true);
        door = static_cast<Gap*>(FloorItemFactory::createDoor(Point(250, 100), true, nullptr, "Door", "Models:TestDoor.xml",
                                                              nullptr, walls.at("w"), acc));
    }
    ASSERT_TRUE(door);
    // Being docked is what makes the door immovable, so the test would prove nothing with a door
    // standing free.
    ASSERT_TRUE(door->isDockedToWall());
    select(door);
    const Point before = door->origin();
    // The event goes straight to the manager because its return value, consumed or not, is what is
    // being tested.
    auto e = fw::Event::keyEvent(EventType::KeyDown, windowPoint(Point(0, 0)), 0, 0, window.get(), "", "", false,
                                 fw::KeyCode::RightArrow);
    {
        AccessorFloor acc(floor, AccessorReason::KeyDown, true);
        // True although nothing moves: the manager keeps the arrow key for itself even when the
        // selection cannot follow it.
        EXPECT_TRUE(items().keyDown(e.get(), acc));
        EXPECT_FALSE(items().inMoving());
    }
    EXPECT_EQ(door->origin(), before);
    // Other keys are not the manager's.
    auto other = fw::Event::keyEvent(EventType::KeyDown, windowPoint(Point(0, 0)), 0, 0, window.get(), "k", "k", false,
                                     fw::KeyCode::K);
    AccessorFloor acc(floor, AccessorReason::KeyDown, true);
    EXPECT_FALSE(items().keyDown(other.get(), acc));
}

TEST_F(KeyMoves, AMoveStepWithoutAMoveIsRefused)
{
    fw::LogCapture logs;
    const Point before = a();
    AccessorFloor acc(floor, AccessorReason::KeyDown, true);
    KeyMoveTestPeer::moveWithStepSideLength(items(), acc, 5);
    // The refusal is reported in the log and leaves the plan as it was, so a step with no move
    // begun is neither silent nor harmful to positions.
    EXPECT_TRUE(logs.contains("!inMoving"));
    EXPECT_EQ(a(), before);
}

namespace {
// A camera representation that writes the axis moves it is told to begin and end.
struct RecordingCameraRep : fw::Object, ICameraRepKeyMoves {
    // The calls are kept in order, so the tests check the sequence as well as which axis moves
    // were begun or ended.
    std::vector<std::string> calls;
    bool dragged = false;
    bool isBeingDragged() const override { return dragged; }
    void beginMoveAlongZAxis_neg(fw::Object*, AccessorDoc&) override { calls.push_back("begin z-"); }
    void beginMoveAlongZAxis_pos(fw::Object*, AccessorDoc&) override { calls.push_back("begin z+"); }
    void beginMoveAlongXAxis_neg(fw::Object*, AccessorDoc&) override { calls.push_back("begin x-"); }
    void beginMoveAlongXAxis_pos(fw::Object*, AccessorDoc&) override { calls.push_back("begin x+"); }
    void endMoveAlongZAxis_neg(AccessorDoc&) override { calls.push_back("end z-"); }
    void endMoveAlongZAxis_pos(AccessorDoc&) override { calls.push_back("end z+"); }
    void endMoveAlongXAxis_neg(AccessorDoc&) override { calls.push_back("end x-"); }
    void endMoveAlongXAxis_pos(AccessorDoc&) override { calls.push_back("end x+"); }
};
}  // namespace

TEST_F(KeyMoves, TheArrowsStartAndStopTheCamerasAxisMoves)
{
    auto camera = fw::make<RecordingCameraRep>();
    KeyMoveCamManager& manager = *view->keyMoveCamManager();
    // Each press gets an accessor of its own, so the camera has to be set on it each time before
    // the manager is called. The manager's answer is passed back to show whether it took the key.
    auto press = [&](EventType type, unsigned short code) {
        auto e = fw::Event::keyEvent(type, windowPoint(Point(0, 0)), 0, 0, window.get(), "", "", false, code);
        AccessorFloor acc(floor, type == EventType::KeyDown ? AccessorReason::KeyDown : AccessorReason::KeyUp, false);
        acc.newCameraRep = camera.get();
        return type == EventType::KeyDown ? manager.keyDown(e.get(), acc) : manager.keyUp(e.get(), acc);
    };
    EXPECT_TRUE(press(EventType::KeyDown, fw::KeyCode::UpArrow));
    EXPECT_TRUE(press(EventType::KeyDown, fw::KeyCode::LeftArrow));
    EXPECT_TRUE(manager.blocksSelectionChange());
    EXPECT_EQ(camera->calls, (std::vector<std::string>{"begin z-", "begin x-"}));
    camera->calls.clear();
    // Releasing up while left stays down ends every direction not held, never the held one.
    EXPECT_TRUE(press(EventType::KeyUp, fw::KeyCode::UpArrow));
    // Left is still held, so x- is missing. The others are ended even if they were never begun, as
    // with z+ and x+ here.
    EXPECT_EQ(camera->calls, (std::vector<std::string>{"end z-", "end z+", "end x+"}));
    camera->calls.clear();
    {
        AccessorDoc acc(&document, AccessorReason::FlagsChanged, false);
        acc.newCameraRep = camera.get();
        // Stopping ends all four directions, including left, which no key release has ended.
        manager.stopMovingCamera(acc);
    }
    EXPECT_EQ(camera->calls, (std::vector<std::string>{"end z-", "end z+", "end x-", "end x+"}));
    EXPECT_FALSE(manager.blocksSelectionChange());
    // A camera being dragged does not take the keys.
    camera->dragged = true;
    // Emptied so that the check below sees only what the refused press does.
    camera->calls.clear();
    EXPECT_FALSE(press(EventType::KeyDown, fw::KeyCode::RightArrow));
    EXPECT_TRUE(camera->calls.empty());
}
