/*
 * Exercises the run loop and its timers by driving the shared main loop from the test's own
 * thread. Blocks change local counters, and runFor turns the loop until a condition holds or a
 * time limit passes, after which the counters are checked. Worker threads hand their blocks to the
 * main loop, so the main thread must run it before joining a worker that waits. The loop and its
 * attachment to Qt are shared by the tests, so repeating timers are invalidated and the attachment
 * is restored at the end.
 */
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/Core/Timer.h"

#include <gtest/gtest.h>
#include <chrono>
#include <thread>

using fw::RunLoop;

TEST(RunLoop, OneShotAndRepeatingTimers)
{
    int once = 0, repeated = 0;
    auto t1 = fw::Timer::scheduledTimer(0.01, false, [&](fw::Timer*) { ++once; });
    auto t2 = fw::Timer::scheduledTimer(0.005, true, [&](fw::Timer* t) {
        if (++repeated == 3)
            t->invalidate();  // from inside its own block
    });
    // The 2.0 is a limit, not a wait: the run ends as soon as both counts are reached.
    RunLoop::main().runFor(2.0, [&] { return once == 1 && repeated == 3; });
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeated, 3);
    EXPECT_FALSE(t1->isValid());
    EXPECT_FALSE(t2->isValid());
    // Six more periods of 0.005 s pass, in which an invalidated timer must not fire again.
    RunLoop::main().runFor(0.03);
    EXPECT_EQ(repeated, 3);
}

TEST(RunLoop, TimersFireOnlyInTheirModes)
{
    int defaultOnly = 0, tracking = 0, modal = 0, common = 0;
    // Created without being scheduled, so that addTimer alone decides the modes it fires in.
    auto d = fw::Timer::timer(0.002, true, [&](fw::Timer*) { ++defaultOnly; });
    RunLoop::main().addTimer(d, fw::DefaultRunLoopMode);
    // As rate timers are scheduled: default, tracking and modal modes.
    auto all = fw::Timer::timer(0.002, true, [&](fw::Timer*) {
        // One timer serves three modes, so the block asks the loop which one it is firing in;
        // firings in the default mode are not counted.
        const QString m = RunLoop::main().currentMode();
        if (m == fw::EventTrackingRunLoopMode) ++tracking;
        if (m == fw::ModalPanelRunLoopMode) ++modal;
    });
    for (const auto& m : {fw::DefaultRunLoopMode, fw::EventTrackingRunLoopMode, fw::ModalPanelRunLoopMode})
        RunLoop::main().addTimer(all, m);
    auto c = fw::Timer::timer(0.002, true, [&](fw::Timer*) { ++common; });
    RunLoop::main().addTimer(c, fw::RunLoopCommonModes);

    {
        fw::RunLoopModeScope drag(fw::EventTrackingRunLoopMode);
        const int before = defaultOnly;
        RunLoop::main().runFor(1.0, [&] { return tracking >= 3; });
        EXPECT_GE(tracking, 3);
        EXPECT_EQ(defaultOnly, before);  // waits for the drag to end
        const int commonInDrag = common;
        {
            fw::RunLoopModeScope panel(fw::ModalPanelRunLoopMode);  // a sheet during the drag
            RunLoop::main().runFor(1.0, [&] { return modal >= 3; });
            EXPECT_GE(modal, 3);
        }
        // Since commonInDrag was read, the loop has run in the panel's mode alone, so the increase
        // shows that the common modes include it.
        EXPECT_GT(common, commonInDrag);
    }
    EXPECT_EQ(RunLoop::main().currentMode(), fw::DefaultRunLoopMode);
    const int before = defaultOnly;
    RunLoop::main().runFor(1.0, [&] { return defaultOnly > before + 1; });
    EXPECT_GT(defaultOnly, before + 1);
    // The blocks refer to this function's locals and the loop outlives them, so the repeating
    // timers must be stopped before returning.
    d->invalidate();
    all->invalidate();
    c->invalidate();
}

TEST(RunLoop, PerformOnMainThreadFromWorkers)
{
    ASSERT_TRUE(RunLoop::isMainThread());
    std::atomic<int> ranOnMain{0};
    std::atomic<int> ranElsewhere{0};
    // Needs no lock: blocks on the main thread fill it, and the worker reads its size only after
    // its waiting call has returned.
    std::vector<int> order;
    std::thread worker([&] {
        EXPECT_FALSE(RunLoop::isMainThread());
        for (int i = 0; i < 5; ++i)
            RunLoop::main().performOnMainThread([&, i] {
                (RunLoop::isMainThread() ? ranOnMain : ranElsewhere)++;
                order.push_back(i);
            });
        // Waiting: returns only after the main thread ran it.
        RunLoop::main().performOnMainThread([&] { order.push_back(99); }, true);
        EXPECT_EQ(order.size(), 6u);
    });
    // This has to come before the join: the worker's last call waits for the main thread, and
    // joining first would leave both waiting for good.
    RunLoop::main().runFor(5.0, [&] { return order.size() == 6; });
    worker.join();
    EXPECT_EQ(ranOnMain.load(), 5);
    EXPECT_EQ(ranElsewhere.load(), 0);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 99}));

    bool inline_ = false;
    RunLoop::main().performOnMainThread([&] { inline_ = true; }, true);  // on main: at once
    EXPECT_TRUE(inline_);
}

TEST(RunLoop, DelayedPerformsAndCancelling)
{
    int target = 0;
    QStringList ran;
    RunLoop::main().performAfterDelay(0.02, [&] { ran << "late"; }, &target, "release");
    RunLoop::main().performAfterDelay(0.01, [&] { ran << "early"; }, &target, "other");
    RunLoop::main().performAfterDelay(0.0, [&] { ran << "cancelled"; }, &target, "gone");
    // Even the perform with a delay of 0.0 is still pending, as nothing runs until the loop is
    // turned.
    EXPECT_EQ(RunLoop::main().pendingPerformCount(&target), 3);
    // Cancels by target and key together, so the two performs with other keys on the same target
    // still run.
    RunLoop::main().cancelPerforms(&target, "gone");
    RunLoop::main().runFor(2.0, [&] { return ran.size() == 2; });
    EXPECT_EQ(ran, (QStringList{"early", "late"}));

    RunLoop::main().performAfterDelay(0.0, [&] { ran << "x"; }, &target);
    RunLoop::main().cancelPerforms(&target);
    RunLoop::main().runFor(0.02);
    EXPECT_EQ(ran.size(), 2);
}

TEST(RunLoop, StandAloneQueueWithoutQt)
{
    RunLoop::detachFromQtEventLoop();
    ASSERT_FALSE(RunLoop::isAttachedToQt());
    int fired = 0;
    bool fromWorker = false;
    auto t = fw::Timer::scheduledTimer(0.003, true, [&](fw::Timer*) { ++fired; });
    std::thread worker([&] { RunLoop::main().performOnMainThread([&] { fromWorker = RunLoop::isMainThread(); }, true); });
    RunLoop::main().runFor(2.0, [&] { return fired >= 3 && fromWorker; });
    worker.join();
    t->invalidate();
    RunLoop::attachToQtEventLoop();
    EXPECT_GE(fired, 3);
    EXPECT_TRUE(fromWorker);
    EXPECT_TRUE(RunLoop::isAttachedToQt());
}

// Workers keep waking the main thread while its pump goes and comes back (as it goes with the
// application at exit): no wake-up may post to a pump on its way out, and every perform still runs.
TEST(RunLoop, WakeUpsFromWorkersSurviveThePumpGoing)
{
    std::atomic<bool> stop{false};
    // The blocks refer to ran, so they must all have run before the test returns; the last runFor
    // sees to that.
    std::atomic<int> posted{0}, ran{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back([&] {
            // Paced, so the queue stays small however slow the main thread is.
            while (!stop) {
                RunLoop::main().performOnMainThread([&] { ++ran; });
                ++posted;
                std::this_thread::sleep_for(std::chrono::microseconds(20));
            }
        });
    for (int i = 0; i < 200; ++i) {
        RunLoop::detachFromQtEventLoop();
        EXPECT_FALSE(RunLoop::isAttachedToQt());
        RunLoop::attachToQtEventLoop();
        RunLoop::main().runFor(0.001);
    }
    stop = true;
    for (std::thread& t : workers)
        t.join();
    // With the workers joined, posted no longer changes and can serve as the target count.
    RunLoop::main().runFor(5.0, [&] { return ran.load() == posted.load(); });
    EXPECT_EQ(ran.load(), posted.load());
    EXPECT_TRUE(RunLoop::isAttachedToQt());
}
