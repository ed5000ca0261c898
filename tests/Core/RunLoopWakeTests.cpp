#include "Platform/Core/RunLoop.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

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
