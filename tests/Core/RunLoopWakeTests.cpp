#include "Platform/Core/RunLoop.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QObject>

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using fw::RunLoop;

namespace {

// How a worker changes what the main thread waits for.
enum class WakeBy {
    WorkItRan,           // work performed on the main thread sets the condition
    WakeAfterItsChange,  // the worker sets it itself, then wakes the loop
};

struct WakeCase {
    const char* name;
    bool attached;
    WakeBy by;
};

}  // namespace

// With stopWhen asked only every 5 s, a runFor that returns well before that was ended by the wake:
// a hand-over must not wait for a poll.
TEST(RunLoopWake, AWaitingRunForAsksAgainWhenWoken)
{
    const WakeCase cases[] = {
        {"attached, performed work", true, WakeBy::WorkItRan},
        {"attached, wake after change", true, WakeBy::WakeAfterItsChange},
        {"stand-alone, performed work", false, WakeBy::WorkItRan},
        {"stand-alone, wake after change", false, WakeBy::WakeAfterItsChange},
    };
    for (const WakeCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.attached)
            RunLoop::detachFromQtEventLoop();
        for (int round = 0; round < 5; ++round) {
            std::atomic<bool> done{false};
            std::thread worker([&] {
                if (c.by == WakeBy::WorkItRan) {
                    RunLoop::main().performOnMainThread([&] { done = true; }, true);
                } else {
                    RunLoop::main().performOnMainThread([] {}, true);
                    done = true;
                    RunLoop::main().wakeUp();
                }
            });
            const double start = fw::monotonicSeconds();
            const bool met = RunLoop::main().runFor(5.0, [&] { return done.load(); }, 5.0);
            worker.join();
            EXPECT_TRUE(met);
            EXPECT_LT(fw::monotonicSeconds() - start, 4.0) << "round " << round;
        }
        if (!c.attached)
            RunLoop::attachToQtEventLoop();
    }
    EXPECT_TRUE(RunLoop::isAttachedToQt());
}

namespace {
// Counts the queued calls Qt delivers, whoever they are for.
struct QueuedCallCounter : QObject {
    int calls = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        calls += e->type() == QEvent::MetaCall;
        return false;
    }
};
}  // namespace

// Work handed over in a burst runs whole and in order, and takes one queued call of Qt's, not one
// each; a hand-over after the burst has run still wakes the loop.
TEST(RunLoopWake, ABurstOfHandOversPostsOneWakeUp)
{
    ASSERT_TRUE(RunLoop::isAttachedToQt());
    RunLoop::main().runFor(0.01);
    QueuedCallCounter counter;
    QCoreApplication::instance()->installEventFilter(&counter);
    constexpr int kBurst = 2000;
    std::vector<int> ran;
    std::thread worker([&] {
        for (int i = 0; i < kBurst; ++i)
            RunLoop::main().performOnMainThread([&ran, i] { ran.push_back(i); });
    });
    worker.join();
    // Qt's own loop, as the program turns it (runFor would run the work itself).
    const double began = fw::monotonicSeconds();
    while (fw::monotonicSeconds() - began < 5.0 && int(ran.size()) < kBurst)
        QCoreApplication::processEvents();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();  // whatever else the burst queued
    ASSERT_EQ(int(ran.size()), kBurst);
    for (int i = 0; i < kBurst; ++i)
        ASSERT_EQ(ran[size_t(i)], i) << "out of order";
    EXPECT_LT(counter.calls, 20) << "each hand-over posted a call of its own";
    std::atomic<bool> late{false};
    std::thread after([&] { RunLoop::main().performOnMainThread([&] { late = true; }); });
    after.join();
    const double start = fw::monotonicSeconds();
    EXPECT_TRUE(RunLoop::main().runFor(5.0, [&] { return late.load(); }, 5.0));
    EXPECT_LT(fw::monotonicSeconds() - start, 4.0) << "the hand-over after the burst did not wake the loop";
    QCoreApplication::instance()->removeEventFilter(&counter);
}
