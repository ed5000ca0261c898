#pragma once
// The lock of one scene graph: ordinary and priority readers, writers, one write reservation
// and the upgrade of a reserved reader to the writer. It records counts, not owners, so every
// caller pairs its own calls.

#include <QtCore/QString>
#include <condition_variable>
#include <cstdint>
#include <mutex>

class ReadWriteLock {
public:
    ReadWriteLock();
    ~ReadWriteLock();
    ReadWriteLock(const ReadWriteLock&) = delete;
    ReadWriteLock& operator=(const ReadWriteLock&) = delete;

    bool LockRead();
    // seconds, when given, receives the time spent in the call.
    bool LockPriorityRead(double* seconds = nullptr);
    bool LockWrite();
    void UnlockRead();
    void UnlockPriorityRead();
    bool UnlockWrite();
    void ReserveWriteLock();
    void ReleaseWriteLockReservation();
    bool RelockWrite();
    bool RelockRead();
    // Whether a reader (ordinary or priority) waits for the lock now.
    bool HasWaitingReaders() const;

    QString Describe() const;
    void ValidateForRendering_() const;
    // Write sessions ended on any scene's lock, ever: a frame that finds it where the last one
    // left it meets the graphs as that one drew them.
    static uint64_t WritesEnded();

private:
    void wakeNext();  // mutex held

    int readLockCount = 0;
    int pendingReadLockCount = 0;
    int pendingPriorityReadLockCount = 0;
    int writeLockCount = 0;
    int pendingWriteLockCount = 0;
    int writeLockReservationCount = 0;
    mutable std::mutex mutex;
    std::condition_variable readCondition;
    std::condition_variable writeCondition;
    std::condition_variable priorityReadCondition;
};
