#pragma once
// A first-in, first-out list of messages served by a worker thread of its own. While the hold
// count is above 0 the worker takes no message and posting does not wake it.

#include "Classes/3D/Scene/MemberDelegate.h"
#include "Classes/3D/Scene/ThreadPriority.h"
#include "Classes/Base/pilLinkedList.h"

#include <condition_variable>
#include <mutex>
#include <thread>

template <class M>
class MessageQueue {
public:
    MessageQueue() = default;
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;
    // Empties the list; the owner has applied or deleted what was left.
    ~MessageQueue()
    {
        Stop();
        messages.Clear();
    }

    void Start(const MessageQueueWorkerThreadStartDelegate& delegate, const char* threadName)
    {
        std::lock_guard<std::mutex> g(mutex);
        if (running)
            return;
        startDelegate = delegate;
        running = true;
        worker = std::thread([this] { startDelegate.Invoke(); });
        SetMiddleThreadPriority(worker, threadName);
    }

    // Clears running, wakes and joins the worker; a stopped queue is not stopped again.
    void Stop()
    {
        std::unique_lock<std::mutex> l(mutex);
        if (!running) {
            l.unlock();
            join();
            return;
        }
        running = false;
        condition.notify_all();
        l.unlock();
        join();
    }

    // From the worker itself: it ends after the message it is applying.
    void StopWithoutJoin()
    {
        std::lock_guard<std::mutex> g(mutex);
        running = false;
        condition.notify_all();
    }

    void Post(M* message, bool callerHoldsMutex)
    {
        std::unique_lock<std::mutex> l(mutex, std::defer_lock);
        if (!callerHoldsMutex)
            l.lock();
        messages.Append(message);
        if (holdCount <= 0)
            condition.notify_all();
    }

    void Hold()
    {
        std::lock_guard<std::mutex> g(mutex);
        ++holdCount;
    }
    void ReleaseHold()
    {
        std::lock_guard<std::mutex> g(mutex);
        if (holdCount > 0 && --holdCount == 0 && !messages.IsEmpty())
            condition.notify_all();
    }

    // The worker loops and the owner work on these under the mutex.
    std::mutex mutex;
    std::condition_variable condition;
    pilLinkedList<M> messages;
    bool running = false;
    int holdCount = 0;
    // Messages the worker took off the list and has not finished applying: while the last one is
    // applied the list is already empty.
    int taken = 0;

    bool IsEmptyOrHeld() const { return messages.IsEmpty() || holdCount > 0; }
    // Nothing waits in the list and nothing taken from it is still being applied.
    bool IsAllApplied() const { return messages.IsEmpty() && taken == 0; }
    bool IsWorkerThread() const { return worker.get_id() == std::this_thread::get_id(); }

private:
    void join()
    {
        // Never from the worker itself (a Shutdown message stops its own queue).
        std::lock_guard<std::mutex> g(joinMutex);
        if (worker.joinable() && worker.get_id() != std::this_thread::get_id())
            worker.join();
    }

    std::thread worker;
    std::mutex joinMutex;
    MessageQueueWorkerThreadStartDelegate startDelegate;
};
