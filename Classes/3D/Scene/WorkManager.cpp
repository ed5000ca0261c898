#include "Classes/3D/Scene/WorkManager.h"

#include "Classes/3D/Scene/DebugAids.h"
#include "Classes/3D/Scene/ThreadPriority.h"
#include "Platform/Core/Log.h"

#include <chrono>
#include <exception>

void WorkManager::ProgressEvent::Fire(unsigned int u, unsigned int r, unsigned int t)
{
    const size_t n = delegates.size();
    for (size_t i = 0; i < n && i < delegates.size(); ++i)
        if (delegates[i].HasImplementation())
            delegates[i].Invoke(u, r, t);
}

void WorkManager::ProgressEvent::AddDelegate(const ProgressDelegate& d)
{
    try {
        delegates.reserve(delegates.size() + 1);
    } catch (const std::bad_alloc&) {
        fw::logf("%s - %@", "Reallocate", QString("pilMutableObjectBuffer::Reallocate() -> allocation failed!"));
        return;
    }
    delegates.push_back(d);
}

void WorkManager::ProgressEvent::RemoveDelegate(const ProgressDelegate& d)
{
    for (size_t i = delegates.size(); i-- > 0;)
        if (delegates[i] == d)
            delegates.erase(delegates.begin() + long(i));
}

int Work::GetWorkerIndex() const { return worker ? worker->index : -1; }

WorkManager& WorkManager::Shared()
{
    // Never destroyed: workers may still be parked when the process ends.
    static WorkManager* shared = new WorkManager(GetProcessorCount());
    return *shared;
}

WorkManager::WorkManager(int count)
{
    workerCount = count > 0 ? count : 1;
    {
        std::lock_guard<std::mutex> g(workerMutex);
        for (int i = 0; i < workerCount; ++i) {
            auto* w = new WorkManagerWorker;
            w->manager = this;
            w->index = i;
            // Set before the thread starts, so that a manager destroyed at once still stops it.
            w->running = true;
            try {
                w->thread = std::thread([this, w] { WorkerLoop(w); });
                w->threadCreated = true;
                SetMiddleThreadPriority(w->thread, "WorkManager");
            } catch (const std::system_error&) {
                w->threadCreated = false;
            }
            workers.push_back(w);
            // A worker without a thread is never handed an item.
            if (w->threadCreated)
                idleWorkers.Append(w);
        }
    }
    Dispatch();
}

WorkManager::~WorkManager()
{
    CancelAll();
    for (WorkManagerWorker* w : workers) {
        {
            std::lock_guard<std::mutex> g(w->mutex);
            w->running = false;
        }
        w->condition.notify_all();
    }
    // Every thread ends before any worker is freed: a worker that just turned idle may still be
    // inside Dispatch, moving another worker between the lists.
    for (WorkManagerWorker* w : workers)
        if (w->thread.joinable())
            w->thread.join();
    for (WorkManagerWorker* w : workers)
        delete w;
}

void WorkManager::FireProgressLocked()
{
    std::lock_guard<std::mutex> p(progressMutex);
    progressEvent.Fire(outstanding, running, total);
}

void WorkManager::AddWork(Work* item)
{
    if (!item)
        return;
    {
        std::lock_guard<std::mutex> g(workMutex);
        pendingItems.Append(item);
        if (item->group)
            ++groupItems[item->group];
        ++outstanding;
        unsettled.fetch_add(1, std::memory_order_relaxed);
        ++total;
        FireProgressLocked();
    }
    Dispatch();
}

void WorkManager::Dispatch()
{
    // The idle worker and the pending item are taken together, under both locks: looked at apart,
    // an item queued while the worker was between the two lists would find no idle worker, and
    // the worker no item, and both would stay.
    WorkManagerWorker* w;
    Work* item;
    {
        std::lock_guard<std::mutex> g(workerMutex);
        w = idleWorkers.GetFirst();
        if (!w)
            return;
        std::lock_guard<std::mutex> h(workMutex);
        item = pendingItems.GetFirst();
        if (!item)
            return;
        pendingItems.Remove(item);
        runningItems.Append(item);
        ++running;
        idleWorkers.Remove(w);
        busyWorkers.Append(w);
    }
    {
        std::lock_guard<std::mutex> g(w->mutex);
        w->current = item;
    }
    w->condition.notify_one();
}

void WorkManager::WorkerLoop(WorkManagerWorker* w)
{
    for (;;) {
        Work* item;
        {
            std::unique_lock<std::mutex> l(w->mutex);
            // The deadline only bounds how long a worker sleeps without looking again.
            while (!w->current && w->running)
                w->condition.wait_until(l, std::chrono::system_clock::now() + std::chrono::seconds(3));
            item = w->current;
            if (!item)
                return;
        }
        // The item's cancelled flag is left as it is: a cancel that came after the item was handed
        // over and before this thread woke must still stop it.
        item->worker = w;
        bool failed = false;
        try {
            item->Run();
        } catch (...) {
            // An item that throws must not take the pool's thread with it.
            failed = true;
            fw::logf("%s - %@", "WorkManager", QString("work item ended with an exception"));
        }
        item->worker = nullptr;
        {
            std::lock_guard<std::mutex> g(w->mutex);
            w->current = nullptr;
        }
        const bool cancelled = item->cancelled.load() || failed;
        Finished(w, item, cancelled);
    }
}

void WorkManager::Finished(WorkManagerWorker* w, Work* item, bool cancelled)
{
    bool keepGoing = false;
    {
        std::lock_guard<std::mutex> g(workMutex);
        runningItems.Remove(item);
        --running;
        --outstanding;
        FireProgressLocked();
        if (!cancelled) {
            if (Work* next = pendingItems.GetFirst()) {
                pendingItems.Remove(next);
                runningItems.Append(next);
                ++running;
                {
                    std::lock_guard<std::mutex> wg(w->mutex);
                    w->current = next;
                }
                FireProgressLocked();
                keepGoing = true;
            }
        }
    }
    // Deleted before the worker counts as idle, so that a waiter never returns while an item
    // of its batch still exists.
    const void* group = item->group;
    delete item;
    if (group)
        groupItemGone(group);
    if (keepGoing) {
        unsettled.fetch_sub(1, std::memory_order_release);
    } else {
        {
            std::lock_guard<std::mutex> g(workerMutex);
            busyWorkers.Remove(w);
            idleWorkers.Append(w);
            unsettled.fetch_sub(1, std::memory_order_release);
            idleCondition.notify_all();
        }
        // An item queued while this worker was busy may still wait for an idle worker.
        Dispatch();
    }
}

void WorkManager::WaitUntilIdle()
{
    // Outstanding rather than the pending list: an item being handed to a worker is in neither
    // the pending list nor on a busy worker for a moment. A worker that finished its last item
    // stays busy until it deleted it. Sleeping while every worker is busy leaves the waiter's
    // core to them.
    std::unique_lock<std::mutex> l(workerMutex);
    auto idle = [&] {
        std::lock_guard<std::mutex> g(workMutex);
        return pendingItems.IsEmpty() && outstanding == 0 && busyWorkers.IsEmpty();
    };
    // A worker turning idle wakes the waiter, and the others mostly follow within a short while:
    // the waiter then looks again, on the core the idle worker left, for up to 2 ms in all
    // before it sleeps once more, so that the last one does not also wait for its wake-up (50 us
    // and more on a virtual machine). It spins for the first 200 us of each look and yields
    // after (on a loaded machine a yield can hand the core to another process for a while).
    auto lookedFor = std::chrono::steady_clock::duration::zero();
    constexpr auto kLookFor = std::chrono::milliseconds(2);
    constexpr auto kSpinFor = std::chrono::microseconds(200);
    while (!idle()) {
        idleCondition.wait(l);
        if (lookedFor >= kLookFor || idle())
            continue;
        l.unlock();
        const auto from = std::chrono::steady_clock::now();
        auto at = from;
        while (unsettled.load(std::memory_order_acquire) > 0 && at - from < kLookFor - lookedFor) {
            if (at - from >= kSpinFor)
                std::this_thread::yield();
            at = std::chrono::steady_clock::now();
        }
        lookedFor += at - from;
        l.lock();
    }
}

void WorkManager::groupItemGone(const void* group)
{
    // Under both locks, in the order Dispatch takes them: the waiter looks under the worker mutex.
    std::lock_guard<std::mutex> g(workerMutex);
    {
        std::lock_guard<std::mutex> h(workMutex);
        auto it = groupItems.find(group);
        if (it != groupItems.end() && --it->second == 0)
            groupItems.erase(it);
    }
    idleCondition.notify_all();
}

bool WorkManager::WaitForGroup(const void* group, std::chrono::milliseconds atMost)
{
    const auto until = std::chrono::steady_clock::now() + atMost;
    std::unique_lock<std::mutex> l(workerMutex);
    for (;;) {
        {
            std::lock_guard<std::mutex> g(workMutex);
            if (!groupItems.count(group))
                return true;
        }
        if (idleCondition.wait_until(l, until) == std::cv_status::timeout) {
            std::lock_guard<std::mutex> g(workMutex);
            return !groupItems.count(group);
        }
    }
}

void WorkManager::CancelGroup(const void* group)
{
    {
        std::lock_guard<std::mutex> g(workMutex);
        for (Work* item = pendingItems.GetFirst(); item;) {
            Work* next = item->GetNext();
            if (item->group == group) {
                pendingItems.Remove(item);
                --outstanding;
                item->Cancel();
                if (--groupItems[group] == 0)
                    groupItems.erase(group);
                delete item;
                unsettled.fetch_sub(1, std::memory_order_release);
            }
            item = next;
        }
        for (Work* item = runningItems.GetFirst(); item; item = item->GetNext())
            if (item->group == group)
                item->Cancel();
        FireProgressLocked();
    }
    std::lock_guard<std::mutex> g(workerMutex);
    idleCondition.notify_all();
}

void WorkManager::CancelAll()
{
    {
        std::lock_guard<std::mutex> g(workMutex);
        while (Work* item = pendingItems.GetFirst()) {
            pendingItems.Remove(item);
            --outstanding;
            FireProgressLocked();
            item->Cancel();
            if (item->group && --groupItems[item->group] == 0)
                groupItems.erase(item->group);
            delete item;
            unsettled.fetch_sub(1, std::memory_order_release);
        }
        for (Work* item = runningItems.GetFirst(); item; item = item->GetNext())
            item->Cancel();
    }
    {
        // A waiter may have been waiting on the pending items alone.
        std::lock_guard<std::mutex> g(workerMutex);
        idleCondition.notify_all();
    }
    WaitUntilIdle();
}

unsigned int WorkManager::GetOutstanding()
{
    std::lock_guard<std::mutex> g(workMutex);
    return outstanding;
}
unsigned int WorkManager::GetRunning()
{
    std::lock_guard<std::mutex> g(workMutex);
    return running;
}
unsigned int WorkManager::GetTotal()
{
    std::lock_guard<std::mutex> g(workMutex);
    return total;
}
void WorkManager::SetTotal(unsigned int t)
{
    std::lock_guard<std::mutex> g(workMutex);
    total = t;
}
