#pragma once
// One item of work run by the work manager's pool; deleted by the worker that ran it.

#include "Classes/Base/pilLinkedElement.h"

#include <atomic>

class WorkManager;

class Work : public pilLinkedElement<Work> {
public:
    Work() = default;
    virtual ~Work() = default;
    // What kind of item this is; the lighting work answers its own.
    virtual int GetKind() const { return 0; }
    virtual void Run() = 0;

    void Cancel() { cancelled.store(true); }
    // The index 0 .. n-1 of the pool worker running the item, -1 while it does not run.
    int GetWorkerIndex() const;
    bool IsCancelled() const { return cancelled.load(); }
    // The batch the item belongs to, for WorkManager::WaitForGroup; set before it is queued.
    void SetGroup(const void* g) { group = g; }
    const void* GetGroup() const { return group; }

private:
    friend class WorkManager;
    struct WorkManagerWorker* worker = nullptr;  // set only while it runs
    std::atomic<bool> cancelled{false};          // read by the running item, set by others
    const void* group = nullptr;
};
