/*
 * Checks how an undo manager gathers registrations into steps, replays them, drops them and
 * announces its groups. Registrations made during one event collect in an open group, which
 * becomes a step when the event ends or when undo closes it first. Undoing calls the registered
 * inverse; as that is the counter's own setter, the same call registers the way back for redo. The
 * fixture gives each test a new manager and counter, but the notification center, the application
 * and the count of live commands are shared, so tests clean up after themselves.
 */
#include "Platform/Core/Log.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/UndoManager.h"

#include <gtest/gtest.h>

using namespace fw;

namespace {

// A model value whose setter registers its own inverse, the way commands do.
class Counter : public Object {
    FW_OBJECT(Counter, Object)
public:
    int value = 0;
    // Not owned, and used without a check: set it before the first setValue.
    UndoManager* um = nullptr;
    void setValue(int v, const QString& name = QString())
    {
        // Read before the assignment, since the inverse has to carry the value being replaced.
        const int old = value;
        // A null name leaves the step's name alone, so a second unnamed change in the same event
        // keeps "Set Five".
        if (!name.isNull())
            um->setActionName(name);
        um->registerUndoWithTarget(this, Selector("restore:"), Value(old));
        value = v;
    }
};

void setupCounter(Class& c)
{
    c.addMethod("restore:", [](Object* o, const Arguments& a) {
        auto* self = static_cast<Counter*>(o);
        // Goes through the setter and not the field, so an undo registers its own inverse. No name
        // is passed, yet the redo name is still "Set Five": the manager carries it over.
        self->setValue(int(a.at(0).toInt()));
        return Value();
    });
}

// A command that holds itself as the registered object, as the undo facade does.
class Command : public Object {
    FW_OBJECT(Command, Object)
public:
    // Counts live instances, so a test can tell when the manager lets go of a command.
    static int alive;
    Command() { ++alive; }
    ~Command() override { --alive; }
};
int Command::alive = 0;

}  // namespace

// The setup function makes "restore:" callable by name, which the Selector registered in setValue
// depends on.
FW_DEFINE_CLASS_WITH(Counter, Object, fw::NotArchivable, setupCounter)
FW_DEFINE_CLASS_WITH(Command, Object, fw::NotArchivable, [](Class& c) {
    // Does nothing and registers nothing, so running it leaves no redo action that could keep the
    // command alive.
    c.addMethod("execute:", [](Object*, const Arguments&) { return Value(); });
})

class UndoManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        um = UndoManager::undoManager();
        counter = make<Counter>();
        counter->um = um.get();
    }
    // No run loop turns in these tests, so an event's group stays open until this is called.
    void endEvent() { Application::sharedApplication()->endOfEvent(); }
    // Declared before the counter and so destroyed after it; the counter's plain pointer stays
    // valid for its whole life.
    Ref<UndoManager> um;
    Ref<Counter> counter;
};

TEST_F(UndoManagerTest, RegistrationsOfOneEventAreOneStepAndNamesFollow)
{
    counter->setValue(1, QStringLiteral("Set One"));
    endEvent();
    counter->setValue(5, QStringLiteral("Set Five"));
    counter->setValue(7);  // same event: same step
    EXPECT_TRUE(um->canUndo());  // the open event group counts
    EXPECT_EQ(um->undoActionName(), QStringLiteral("Set Five"));
    endEvent();
    EXPECT_EQ(um->undoCount(), 2);

    // The step's actions run backwards: 7 goes to 5, then to 1. Each registers its opposite, so
    // the redo runs them backwards again and ends at 7.
    um->undo();
    EXPECT_EQ(counter->value, 1);
    EXPECT_EQ(um->undoActionName(), QStringLiteral("Set One"));
    EXPECT_EQ(um->redoActionName(), QStringLiteral("Set Five"));
    EXPECT_TRUE(um->canRedo());

    um->undo();
    EXPECT_EQ(counter->value, 0);
    EXPECT_FALSE(um->canUndo());

    um->redo();
    EXPECT_EQ(counter->value, 1);
    um->redo();
    EXPECT_EQ(counter->value, 7);
    EXPECT_EQ(um->undoActionName(), QStringLiteral("Set Five"));
    EXPECT_FALSE(um->canRedo());
    EXPECT_EQ(um->undoMenuItemTitle(), QStringLiteral("Undo Set Five"));

    // Undo again after redo, then a new action drops the redo stack.
    um->undo();
    EXPECT_EQ(counter->value, 1);
    // The undone "Set Five" is still waiting for redo here; this registration is what discards it.
    counter->setValue(3, QStringLiteral("Set Three"));
    endEvent();
    EXPECT_FALSE(um->canRedo());
    um->undo();
    EXPECT_EQ(counter->value, 1);
}

TEST_F(UndoManagerTest, UndoClosesTheOpenEventGroupFirst)
{
    counter->setValue(4, QStringLiteral("Four"));
    // There was no endEvent, so undo has to close the open group itself or it would find no step.
    um->undo();  // same event
    EXPECT_EQ(counter->value, 0);
    EXPECT_EQ(um->redoActionName(), QStringLiteral("Four"));
    EXPECT_EQ(um->groupingLevel(), 0);
}

TEST_F(UndoManagerTest, ExplicitNestedGroupsUndoAsOneStepInReverseOrder)
{
    // With grouping by event off, only the explicit begin and end calls open and close groups, so
    // the levels are exact.
    um->setGroupsByEvent(false);
    std::vector<int> order;
    um->beginUndoGrouping();
    um->registerUndoWithTarget(this, [&] { order.push_back(1); });
    um->beginUndoGrouping();
    um->registerUndoWithTarget(this, [&] { order.push_back(2); });
    um->registerUndoWithTarget(this, [&] { order.push_back(3); });
    EXPECT_EQ(um->groupingLevel(), 2);
    um->endUndoGrouping();
    um->registerUndoWithTarget(this, [&] { order.push_back(4); });
    um->setActionName(QStringLiteral("Outer"));
    um->endUndoGrouping();
    // The inner group became part of the outer one and did not turn into a step of its own.
    EXPECT_EQ(um->undoCount(), 1);
    EXPECT_EQ(um->undoActionName(), QStringLiteral("Outer"));
    um->undo();
    // The inner group keeps its place between 1 and 4, and its own actions are reversed too.
    EXPECT_EQ(order, (std::vector<int>{4, 3, 2, 1}));
}

TEST_F(UndoManagerTest, RegistrationWithoutGroupIsRefusedWhenNotGroupingByEvent)
{
    um->setGroupsByEvent(false);
    LogCapture log;
    um->registerUndoWithTarget(this, [] {});
    EXPECT_FALSE(um->canUndo());
    EXPECT_TRUE(log.contains(QStringLiteral("no open undo group")));
    um->endUndoGrouping();
    // One message comes from the refused registration and one from ending a group that was never
    // begun.
    EXPECT_EQ(log.count(QStringLiteral("no open undo group")), 2);
}

TEST_F(UndoManagerTest, DisabledRegistrationIsIgnoredAndNests)
{
    um->disableUndoRegistration();
    um->disableUndoRegistration();
    counter->setValue(2);
    um->enableUndoRegistration();
    // Still ignored: disabling counts, so two calls to disable need two calls to enable.
    counter->setValue(3);
    EXPECT_FALSE(um->isUndoRegistrationEnabled());
    um->enableUndoRegistration();
    EXPECT_TRUE(um->isUndoRegistrationEnabled());
    endEvent();
    EXPECT_FALSE(um->canUndo());
    LogCapture log;
    um->enableUndoRegistration();
    EXPECT_TRUE(log.contains(QStringLiteral("registration is not disabled")));
}

TEST_F(UndoManagerTest, NotificationsComeFromTheirOwnManager)
{
    auto other = UndoManager::undoManager();
    int didUndo = 0, didRedo = 0, otherUndo = 0;
    NotificationCenter& nc = NotificationCenter::defaultCenter();
    nc.addObserver(this, UndoManagerDidUndoChangeNotification, um.get(), [&](const Notification&) { ++didUndo; });
    nc.addObserver(this, UndoManagerDidRedoChangeNotification, um.get(), [&](const Notification&) { ++didRedo; });
    // Watches the same notification name but another sender, so it must stay at 0.
    nc.addObserver(this, UndoManagerDidUndoChangeNotification, other.get(), [&](const Notification&) { ++otherUndo; });
    counter->setValue(1);
    endEvent();
    um->undo();
    um->redo();
    // The callbacks capture local variables by reference while the center outlives the test, so
    // they have to go before it returns.
    nc.removeObserver(this);
    EXPECT_EQ(didUndo, 1);
    EXPECT_EQ(didRedo, 1);
    EXPECT_EQ(otherUndo, 0);
}

TEST_F(UndoManagerTest, SeparateManagersForNestedLevelsAndReleaseOfDroppedCommands)
{
    ASSERT_EQ(Command::alive, 0);
    auto level1 = UndoManager::undoManager();
    {
        auto cmd = make<Command>();
        level1->setActionName(QStringLiteral("Inside"));
        // The command is both target and argument. The argument is what keeps it alive, since a
        // target alone is not held.
        level1->registerUndoWithTarget(cmd.get(), Selector("execute:"), Value(cmd));
    }
    endEvent();
    EXPECT_EQ(Command::alive, 1);  // the manager holds it through the object
    EXPECT_TRUE(level1->canUndo());
    EXPECT_FALSE(um->canUndo());  // the document's own manager is untouched
    // Closing the level drops its manager and with it the command, exactly once.
    level1 = nullptr;
    EXPECT_EQ(Command::alive, 0);

    // A performed command is released after it ran.
    {
        auto cmd = make<Command>();
        um->registerUndoWithTarget(cmd.get(), Selector("execute:"), Value(cmd));
    }
    endEvent();
    um->undo();
    EXPECT_EQ(Command::alive, 0);
}

TEST_F(UndoManagerTest, RemovingATargetsActionsAndATargetThatDied)
{
    auto other = make<Counter>();
    other->um = um.get();
    counter->setValue(1);
    other->setValue(2);
    endEvent();
    // Both changes are in one step; only the counter's action leaves it. The undo therefore still
    // takes the other value from 2 to 0, while the counter stays at 1.
    um->removeAllActionsWithTarget(counter.get());
    um->undo();
    EXPECT_EQ(counter->value, 1);
    EXPECT_EQ(other->value, 0);

    auto shortLived = make<Counter>();
    shortLived->um = um.get();
    shortLived->setValue(9);
    endEvent();
    // Registering did not retain the target, so it dies here while its step remains; undo then
    // logs a message and calls nothing.
    shortLived = nullptr;
    LogCapture log;
    um->undo();
    EXPECT_TRUE(log.contains(QStringLiteral("target of the action is gone")));
}

TEST_F(UndoManagerTest, LevelsOfUndoDropTheOldestSteps)
{
    um->setLevelsOfUndo(2);
    for (int i = 1; i <= 4; ++i) {
        counter->setValue(i);
        endEvent();
    }
    EXPECT_EQ(um->undoCount(), 2);
    um->undo();
    um->undo();
    // The steps kept are 4 to 3 and 3 to 2; the two older ones are gone, so 2 is as far back as
    // undo goes.
    EXPECT_EQ(counter->value, 2);
    EXPECT_FALSE(um->canUndo());
}

TEST_F(UndoManagerTest, TheCloseNoticeTellsWhetherTheGroupBecameAStepAtItsLevel)
{
    // What a document counts: closes of the outermost group, outside undo and redo, that kept an action.
    struct Close {
        int level;
        bool empty, undoing;
        bool operator==(const Close&) const = default;
    };
    std::vector<Close> closes;
    NotificationCenter& nc = NotificationCenter::defaultCenter();
    nc.addObserver(this, UndoManagerDidCloseUndoGroupNotification, um.get(), [&](const Notification& n) {
        ASSERT_TRUE(n.userInfo);
        // The level is read after the close: 0 means the outermost group ended, 1 means a nested
        // one did.
        closes.push_back({um->groupingLevel(), n.userInfo->objectForKey(UndoManagerGroupWasEmptyKey).toBool(),
                          um->isUndoing() || um->isRedoing()});
    });
    // The facade's way of dropping a step that changed nothing: its actions go as the group closes.
    auto unchanged = make<Counter>();
    unchanged->um = um.get();
    nc.addObserver(this, UndoManagerWillCloseUndoGroupNotification, um.get(), [&](const Notification&) {
        // This notice arrives while the group is still open, so level 1 is the outermost group
        // about to close.
        if (um->groupingLevel() == 1)
            um->removeAllActionsWithTarget(unchanged.get());
    });
    struct Case {
        const char* name;
        std::function<void()> run;
        std::vector<Close> expected;
    };
    // The cases run in order on one manager; the final undo needs a step left by an earlier case.
    const Case cases[] = {
        {"an action in the event's group", [&] { counter->setValue(1); endEvent(); }, {{0, false, false}}},
        {"a named group with nothing in it", [&] { um->setActionName("Nothing"); endEvent(); }, {{0, true, false}}},
        {"an empty group in a group with an action",
         [&] {
             um->beginUndoGrouping();
             counter->setValue(2);
             um->beginUndoGrouping();
             um->endUndoGrouping();
             um->endUndoGrouping();
         },
         {{1, true, false}, {0, false, false}}},
        {"a group whose action goes as it closes", [&] { unchanged->setValue(0); endEvent(); }, {{0, true, false}}},
        {"an undo", [&] { um->undo(); }, {{0, false, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        closes.clear();
        c.run();
        EXPECT_EQ(closes, c.expected);
    }
    nc.removeObserver(this);
}
