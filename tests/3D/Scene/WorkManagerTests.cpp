#include "Classes/3D/Scene/WorkManager.h"
#include "Classes/3D/Scene/DebugAids.h"

#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

struct Counters {
    std::atomic<int> ran{0};
    std::atomic<int> concurrent{0};
    std::atomic<int> maxConcurrent{0};
    std::mutex threadsMutex;
    std::set<std::thread::id> threads;
};

class CountingWork : public Work {
public:
    explicit CountingWork(Counters& c, int spinMicros = 2000) : c_(c), spin_(spinMicros) {}
    void Run() override
    {
        int now = ++c_.concurrent;
        int seen = c_.maxConcurrent.load();
        while (now > seen && !c_.maxConcurrent.compare_exchange_weak(seen, now)) {
        }
        {
            std::lock_guard<std::mutex> g(c_.threadsMutex);
            c_.threads.insert(std::this_thread::get_id());
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(spin_);
        while (std::chrono::steady_clock::now() < until && !IsCancelled())
            std::this_thread::yield();
        --c_.concurrent;
        ++c_.ran;
    }

private:
    Counters& c_;
    int spin_;
};

class SpawningWork : public Work {
public:
    SpawningWork(WorkManager& m, Counters& c) : m_(m), c_(c) {}
    void Run() override
    {
        for (int i = 0; i < 5; ++i)
            m_.AddWork(new CountingWork(c_, 100));
        ++c_.ran;
    }

private:
    WorkManager& m_;
    Counters& c_;
};

class ThrowingWork : public Work {
public:
    void Run() override { throw 1; }
};

struct ProgressRecorder {
    std::vector<unsigned> outstanding;
    void OnProgress(unsigned u, unsigned r, unsigned t) { outstanding.push_back(u); }
};

}  // namespace

TEST(WorkManager, RunsABatchOnEveryWorkerAndWaits)
{
    WorkManager manager(4);
    EXPECT_EQ(manager.GetWorkerCount(), 4);
    Counters c;
    ProgressRecorder rec;
    {
        std::lock_guard<std::mutex> g(manager.GetProgressMutex());
        manager.GetProgressEvent().AddDelegate(WorkManager::ProgressDelegate::Bind(&rec, &ProgressRecorder::OnProgress));
    }
    for (int i = 0; i < 10; ++i)
        manager.AddWork(new CountingWork(c));
    manager.WaitUntilIdle();
    EXPECT_EQ(c.ran, 10);
    EXPECT_LE(c.maxConcurrent, 4);
    EXPECT_GE(c.threads.size(), 2u);
    EXPECT_EQ(manager.GetOutstanding(), 0u);
    EXPECT_EQ(manager.GetTotal(), 10u);
    std::lock_guard<std::mutex> g(manager.GetProgressMutex());
    ASSERT_FALSE(rec.outstanding.empty());
    EXPECT_EQ(rec.outstanding.back(), 0u);
    unsigned peak = 0;
    for (unsigned u : rec.outstanding)
        peak = std::max(peak, u);
    EXPECT_LE(peak, 10u);
}

TEST(WorkManager, SharedPoolHasOneWorkerPerProcessor)
{
    WorkManager& shared = WorkManager::Shared();
    EXPECT_EQ(shared.GetWorkerCount(), GetProcessorCount());
    Counters c;
    for (int i = 0; i < 3 * shared.GetWorkerCount(); ++i)
        shared.AddWork(new CountingWork(c, 500));
    shared.WaitUntilIdle();
    EXPECT_EQ(c.ran, 3 * shared.GetWorkerCount());
    EXPECT_EQ(&shared, &WorkManager::Shared());
}

TEST(WorkManager, ItemsQueuedFromRunAndThrowingItemsAreHandled)
{
    WorkManager manager(2);
    Counters c;
    manager.AddWork(new ThrowingWork);
    manager.AddWork(new SpawningWork(manager, c));
    manager.WaitUntilIdle();
    EXPECT_EQ(c.ran, 6);
    EXPECT_EQ(manager.GetOutstanding(), 0u);
    EXPECT_EQ(manager.GetRunning(), 0u);
}

TEST(WorkManager, CancelAllDropsPendingItems)
{
    WorkManager manager(1);
    Counters c;
    for (int i = 0; i < 20; ++i)
        manager.AddWork(new CountingWork(c, 20000));
    manager.CancelAll();
    EXPECT_LT(c.ran, 20);
    EXPECT_EQ(manager.GetOutstanding(), 0u);
    // The pool still works afterwards.
    manager.AddWork(new CountingWork(c, 10));
    manager.WaitUntilIdle();
    EXPECT_EQ(manager.GetOutstanding(), 0u);
}

// A group's wait ends with the group's own items, not the pool's: a group queued behind another
// group's long item is dropped whole by its cancel while the other item runs on, uncancelled.
TEST(WorkManager, AGroupIsWaitedForAndCancelledApartFromTheOthers)
{
    WorkManager manager(1);
    Counters a, b;
    const int groupA = 0, groupB = 0;
    auto* longItem = new CountingWork(a, 5000000);
    longItem->SetGroup(&groupA);
    manager.AddWork(longItem);
    for (int i = 0; i < 5; ++i) {
        auto* w = new CountingWork(b, 10);
        w->SetGroup(&groupB);
        manager.AddWork(w);
    }
    EXPECT_FALSE(manager.WaitForGroup(&groupB, std::chrono::milliseconds(20)));
    manager.CancelGroup(&groupB);
    EXPECT_TRUE(manager.WaitForGroup(&groupB, std::chrono::milliseconds(0)));
    EXPECT_EQ(b.ran, 0);
    EXPECT_EQ(manager.GetOutstanding(), 1u);
    EXPECT_EQ(a.ran, 0);
    EXPECT_FALSE(manager.WaitForGroup(&groupA, std::chrono::milliseconds(1)));
    manager.CancelGroup(&groupA);
    EXPECT_TRUE(manager.WaitForGroup(&groupA, std::chrono::seconds(5)));
    EXPECT_EQ(a.ran, 1);
    // Items without a group are left to WaitUntilIdle, and the pool still works.
    manager.AddWork(new CountingWork(b, 10));
    manager.WaitUntilIdle();
    EXPECT_EQ(b.ran, 1);
    EXPECT_EQ(manager.GetOutstanding(), 0u);
}

// An item queued just as the only worker finishes its last one is still run: the worker's own
// look for more work and the queuing must not both conclude that the other will hand it over.
// A worker turning idle wakes the waiter, which looks again for a while before it sleeps once
// more: items that end one by one, the last long after that while (and after a second batch
// queued from a worker), still end the wait, and only once every one has run.
TEST(WorkManager, WaitingOutlastsItemsEndingOneByOne)
{
    WorkManager manager(4);
    Counters c;
    for (const int micros : {100, 1500, 4000, 40000})
        manager.AddWork(new CountingWork(c, micros));
    manager.WaitUntilIdle();
    EXPECT_EQ(c.ran.load(), 4);
    manager.AddWork(new SpawningWork(manager, c));
    manager.AddWork(new CountingWork(c, 30000));
    manager.WaitUntilIdle();
    EXPECT_EQ(c.ran.load(), 4 + 1 + 5 + 1);
    EXPECT_EQ(manager.GetOutstanding(), 0u);
    EXPECT_EQ(manager.GetRunning(), 0u);
}

TEST(WorkManager, AnItemQueuedAsTheWorkerGoesIdleIsRun)
{
    WorkManager manager(1);
    Counters c;
    int lost = 0;
    for (int round = 1; round <= 4000 && lost == 0; ++round) {
        manager.AddWork(new CountingWork(c, 0));
        // Queue the next item the moment this one has run, while its worker is on its way to idle.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (c.ran.load() < round && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        if (c.ran.load() < round)
            lost = round;
    }
    EXPECT_EQ(lost, 0) << "an item stayed queued beside an idle worker";
    manager.CancelAll();
}

namespace {
// Runs until cancelled, or gives up after a second and says so.
class UntilCancelledWork : public Work {
public:
    explicit UntilCancelledWork(std::atomic<int>& timedOut) : timedOut_(timedOut) {}
    void Run() override
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (!IsCancelled())
            if (std::chrono::steady_clock::now() > until) {
                ++timedOut_;
                return;
            }
    }

private:
    std::atomic<int>& timedOut_;
};
}  // namespace

// An item handed to an idle worker is on the running list before that worker wakes: a cancel in
// that gap must still reach the item when it starts.
TEST(WorkManager, ACancelBeforeTheWorkerWakesStopsTheItem)
{
    WorkManager manager(1);
    std::atomic<int> timedOut{0};
    for (int round = 0; round < 200 && timedOut.load() == 0; ++round) {
        manager.AddWork(new UntilCancelledWork(timedOut));
        manager.CancelAll();
    }
    EXPECT_EQ(timedOut.load(), 0) << "a cancelled item ran on as if never cancelled";
}

TEST(WorkManager, DestroyedRightAfterGoingIdle)
{
    // Workers that just finished may still be handing work around when the manager goes.
    for (int round = 0; round < 50; ++round) {
        Counters c;
        {
            WorkManager manager(4);
            for (int i = 0; i < 8; ++i)
                manager.AddWork(new CountingWork(c, 10));
            manager.WaitUntilIdle();
        }
        EXPECT_EQ(c.ran, 8);
    }
}

TEST(WorkManager, EqualDelegatesAreRemovedTogether)
{
    ProgressRecorder a, b;
    WorkManager::ProgressEvent event;
    auto da = WorkManager::ProgressDelegate::Bind(&a, &ProgressRecorder::OnProgress);
    event.AddDelegate(da);
    event.AddDelegate(WorkManager::ProgressDelegate::Bind(&b, &ProgressRecorder::OnProgress));
    event.AddDelegate(da);
    event.RemoveDelegate(da);
    EXPECT_EQ(event.GetDelegateCount(), 1);
    event.Fire(3, 1, 4);
    EXPECT_TRUE(a.outstanding.empty());
    ASSERT_EQ(b.outstanding.size(), 1u);
    EXPECT_EQ(b.outstanding[0], 3u);
}
