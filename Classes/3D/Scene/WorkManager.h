#pragma once
// The process-wide pool that runs work items (light-map baking): one worker thread per
// processor, a queue of pending items, and a progress event telling how many are outstanding.

#include "Classes/3D/Scene/MemberDelegate.h"
#include "Classes/3D/Scene/Work.h"
#include "Classes/Base/pilLinkedList.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

struct WorkManagerWorker : public pilLinkedElement<WorkManagerWorker> {
    bool threadCreated = false;
    std::thread thread;
    WorkManager* manager = nullptr;
    Work* current = nullptr;  // set by the manager, cleared by the worker
    int index = 0;
    std::condition_variable condition;
    std::mutex mutex;  // guards current and running
    bool running = false;
};

class WorkManager {
public:
    // Invoked with (outstanding, running, total).
    using ProgressDelegate = MemberDelegate<unsigned int, unsigned int, unsigned int>;

    class ProgressEvent {
    public:
        virtual ~ProgressEvent() = default;
        void Fire(unsigned int outstanding, unsigned int running, unsigned int total);
        void AddDelegate(const ProgressDelegate& d);
        // Removes every delegate equal to d.
        void RemoveDelegate(const ProgressDelegate& d);
        int GetDelegateCount() const { return int(delegates.size()); }

    private:
        std::vector<ProgressDelegate> delegates;
    };

    // The one instance, made with the processor count on first use.
    static WorkManager& Shared();

    explicit WorkManager(int workerCount);
    WorkManager(const WorkManager&) = delete;
    WorkManager& operator=(const WorkManager&) = delete;
    // Stops and joins the workers; the shared instance is never destroyed.
    ~WorkManager();

    void AddWork(Work* item);
    void WaitUntilIdle();
    // Until every item queued with the group is deleted (run or dropped), at most atMost: true
    // when none is left. Other groups' items may still run.
    bool WaitForGroup(const void* group, std::chrono::milliseconds atMost);
    // Cancels the group's running items and deletes its pending ones without running them.
    void CancelGroup(const void* group);
    void CancelAll();

    // Delegates are added and removed by callers holding the progress mutex.
    std::mutex& GetProgressMutex() { return progressMutex; }
    ProgressEvent& GetProgressEvent() { return progressEvent; }

    int GetWorkerCount() const { return workerCount; }
    unsigned int GetOutstanding();
    unsigned int GetRunning();
    unsigned int GetTotal();
    void SetTotal(unsigned int total);

private:
    void Dispatch();
    void WorkerLoop(WorkManagerWorker* worker);
    void Finished(WorkManagerWorker* worker, Work* item, bool cancelled);
    void FireProgressLocked();  // work mutex held

    std::mutex progressMutex;
    ProgressEvent progressEvent;
    unsigned int outstanding = 0;
    unsigned int running = 0;
    unsigned int total = 0;
    int workerCount = 0;
    // Items queued and not yet deleted by a worker that then turned idle or took the next one
    // (or dropped): WaitUntilIdle looks at it without the locks.
    std::atomic<int> unsettled{0};
    std::mutex workMutex;
    pilLinkedList<Work> pendingItems;
    pilLinkedList<Work> runningItems;
    std::unordered_map<const void*, int> groupItems;  // queued and not yet deleted, by group
    void groupItemGone(const void* group);             // work mutex not held
    std::mutex workerMutex;
    // Told under workerMutex when a worker turns idle; WaitUntilIdle sleeps on it.
    std::condition_variable idleCondition;
    pilLinkedList<WorkManagerWorker> idleWorkers;
    pilLinkedList<WorkManagerWorker> busyWorkers;
    std::vector<WorkManagerWorker*> workers;
};
