/*
 * Lets many readers or one writer hold the lock, using counters guarded by one mutex and a
 * condition variable for each kind of waiter. Waiting threads are counted as pending and recheck
 * the counters after each wake-up, so a notification is only a hint. Waiting priority readers keep
 * new writers out, while ordinary waiting readers do not. A reader that wants to write reserves
 * the write lock, upgrades with RelockWrite, and can step back down with RelockRead.
 */
#include "Classes/3D/Scene/ReadWriteLock.h"

#include "Classes/3D/Scene/DebugAids.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"

#include <atomic>

namespace {
constexpr double kSlowPriorityRead = 0.05;
// Shared by all locks, so a changed value says that some write has ended, not which lock it was
// on.
std::atomic<uint64_t> gWritesEnded{0};
}

uint64_t ReadWriteLock::WritesEnded() { return gWritesEnded.load(std::memory_order_acquire); }

ReadWriteLock::ReadWriteLock() = default;
ReadWriteLock::~ReadWriteLock() = default;

// Called with the mutex held. Only the first kind that has waiters is woken: priority readers,
// then readers, then writers.
void ReadWriteLock::wakeNext()
{
    if (pendingPriorityReadLockCount > 0)
        priorityReadCondition.notify_all();
    else if (pendingReadLockCount > 0)
        readCondition.notify_all();
    else if (pendingWriteLockCount > 0)
        writeCondition.notify_all();
}

bool ReadWriteLock::LockRead()
{
    std::unique_lock<std::mutex> l(mutex);
    ++readLockCount;
    // Only an active writer holds a reader back; waiting writers and reservations do not. The
    // thread counts as pending while it sleeps and as a reader otherwise.
    while (writeLockCount > 0) {
        --readLockCount;
        ++pendingReadLockCount;
        readCondition.wait(l);
        --pendingReadLockCount;
        ++readLockCount;
    }
    return true;
}

bool ReadWriteLock::LockPriorityRead(double* seconds)
{
    const double start = fw::monotonicSeconds();
    {
        std::unique_lock<std::mutex> l(mutex);
        ++readLockCount;
        while (writeLockCount > 0) {
            --readLockCount;
            // This count is what LockWrite checks, so no new writer gets in ahead of a sleeping
            // priority reader.
            ++pendingPriorityReadLockCount;
            priorityReadCondition.wait(l);
            --pendingPriorityReadLockCount;
            ++readLockCount;
        }
    }
    // Includes the time spent getting the mutex as well as waiting for the writer.
    const double spent = fw::monotonicSeconds() - start;
    if (spent > kSlowPriorityRead)
        DebugBreak();
    if (seconds)
        *seconds = spent;
    return true;
}

void ReadWriteLock::UnlockRead()
{
    std::lock_guard<std::mutex> l(mutex);
    // An unlock without a matching lock is ignored, which keeps the count from going negative.
    if (readLockCount > 0) {
        --readLockCount;
        wakeNext();
    }
}

void ReadWriteLock::UnlockPriorityRead() { UnlockRead(); }

bool ReadWriteLock::LockWrite()
{
    std::unique_lock<std::mutex> l(mutex);
    for (;;) {
        // All four must be zero. A thread that already holds the lock, or the reservation, would
        // wait here for itself; the holder of a reservation goes through RelockWrite instead.
        if (writeLockCount + readLockCount + pendingPriorityReadLockCount + writeLockReservationCount == 0) {
            ++writeLockCount;
            return true;
        }
        if (pendingPriorityReadLockCount > 0)
            priorityReadCondition.notify_all();
        if (pendingWriteLockCount > 0)
            writeCondition.notify_all();
        ++pendingWriteLockCount;
        writeCondition.wait(l);
        --pendingWriteLockCount;
    }
}

bool ReadWriteLock::UnlockWrite()
{
    std::lock_guard<std::mutex> l(mutex);
    if (writeLockCount <= 0)
        return false;
    // Counted while the write lock is still held, so whoever gets the lock next already sees the
    // new number.
    gWritesEnded.fetch_add(1, std::memory_order_acq_rel);
    if (--writeLockCount == 0)
        wakeNext();
    return true;
}

void ReadWriteLock::ReserveWriteLock()
{
    std::unique_lock<std::mutex> l(mutex);
    // Passes only when there is neither a writer nor a reservation: 0 + 1 + 0 is 1, while either
    // one makes it 2. Active readers do not matter, so a thread can reserve while it reads.
    while (writeLockReservationCount + 1 + writeLockCount > 1) {
        ++pendingWriteLockCount;
        writeCondition.wait(l);
        --pendingWriteLockCount;
    }
    ++writeLockReservationCount;
}

void ReadWriteLock::ReleaseWriteLockReservation()
{
    std::lock_guard<std::mutex> l(mutex);
    if (writeLockReservationCount > 0)
        --writeLockReservationCount;
    // Writers, reservers and upgraders sleep on the same condition, so all are woken and each
    // rechecks its own rule.
    if (pendingWriteLockCount > 0)
        writeCondition.notify_all();
}

bool ReadWriteLock::RelockWrite()
{
    std::unique_lock<std::mutex> l(mutex);
    if (readLockCount <= 0) {
        fw::logf("%s - %@", "RelockWrite", QString("WARNING! RelockWrite CALLED ON NON-LOCKED RW-Lock"));
    } else {
        // The caller's own read lock goes first, or the wait below would never see zero readers.
        // If others still read, the caller holds nothing while it waits; a reservation then keeps
        // LockWrite callers from changing what it has read.
        --readLockCount;
        if (readLockCount == 0 && pendingPriorityReadLockCount == 0) {
            ++writeLockCount;
            return true;
        }
        if (pendingPriorityReadLockCount > 0)
            priorityReadCondition.notify_all();
    }
    // The reservation is not counted: the upgrader is expected to hold it.
    while (writeLockCount + readLockCount + pendingPriorityReadLockCount != 0) {
        if (pendingPriorityReadLockCount > 0)
            priorityReadCondition.notify_all();
        ++pendingWriteLockCount;
        writeCondition.wait(l);
        --pendingWriteLockCount;
    }
    ++writeLockCount;
    return true;
}

bool ReadWriteLock::RelockRead()
{
    const double start = fw::monotonicSeconds();
    {
        std::unique_lock<std::mutex> l(mutex);
        if (writeLockCount <= 0) {
            fw::logf("%s - %@", "RelockRead", QString("WARNING! CALLED ON NON-LOCKED RW-Lock"));
        } else {
            gWritesEnded.fetch_add(1, std::memory_order_acq_rel);
            if (--writeLockCount == 0) {
                // Write becomes read under a single hold of the mutex, so no other writer can come
                // between and the caller still sees its own changes. Other readers are let in
                // alongside it.
                ++readLockCount;
                if (pendingPriorityReadLockCount > 0)
                    priorityReadCondition.notify_all();
                if (pendingReadLockCount > 0)
                    readCondition.notify_all();
                return true;
            }
        }
        // The slow way, queued with the priority readers.
        while (readLockCount > 0 || pendingPriorityReadLockCount > 0 || writeLockCount > 0) {
            if (pendingPriorityReadLockCount >= 2)
                priorityReadCondition.notify_all();
            ++pendingPriorityReadLockCount;
            priorityReadCondition.wait(l);
            --pendingPriorityReadLockCount;
        }
        ++readLockCount;
        if (pendingPriorityReadLockCount > 0)
            priorityReadCondition.notify_all();
        if (pendingReadLockCount > 0)
            readCondition.notify_all();
    }
    if (fw::monotonicSeconds() - start > kSlowPriorityRead)
        DebugBreak();
    return true;
}

bool ReadWriteLock::HasWaitingReaders() const
{
    // The answer is a snapshot and may be outdated once the mutex is released.
    std::lock_guard<std::mutex> l(mutex);
    return pendingReadLockCount > 0 || pendingPriorityReadLockCount > 0;
}

QString ReadWriteLock::Describe() const
{
    // One hold of the mutex for all the counters, so the printed values belong to the same moment.
    std::lock_guard<std::mutex> l(mutex);
    QString s = "\r";
    s += fw::format("readLockCount                : %i \r", readLockCount);
    s += fw::format("pendingReadLockCount         : %i \r", pendingReadLockCount);
    s += fw::format("pendingPriorityReadLockCount : %i \r", pendingPriorityReadLockCount);
    s += fw::format("writeLockCount               : %i \r", writeLockCount);
    s += fw::format("pendingWriteLockCount        : %i \r", pendingWriteLockCount);
    s += fw::format("writeLockReservationCount    : %i \r", writeLockReservationCount);
    s += "\r";
    return s;
}

void ReadWriteLock::ValidateForRendering_() const
{
    // Copied out so that the logging runs without the mutex. The check only reports; it neither
    // waits nor stops the caller.
    int writers;
    {
        std::lock_guard<std::mutex> l(mutex);
        writers = writeLockCount;
    }
    if (writers > 0)
        fw::logf("%s - %@", "ValidateForRendering_", QString("RENDERING WOULD CAUSE DEADLOCK"));
}
