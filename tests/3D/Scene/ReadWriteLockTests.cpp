/*
 * Drives the lock from one thread and from several, and reads its state back from the text of
 * Describe. Where an order matters, a test polls a pending counter until the other thread is known
 * to be queued, and only then lets go of what blocks it, so no outcome hangs on sleeping times. An
 * upgrade runs through a fixed sequence: reserve, lock for reading, relock for writing, relock for
 * reading, unlock, release the reservation.
 */
#include "Classes/3D/Scene/ReadWriteLock.h"
#include "Platform/Core/Log.h"

#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// Waits until the lock's description shows a counter at a value.
void waitFor(const ReadWriteLock& lock, const QString& counter, int value)
{
    // The colon before the number and the blank and return after it make the match exact: a wait
    // for 1 is not met by 12. There is no timeout, so a count that is never reached hangs the
    // test.
    const QString line = fw::format("%@: %i \r", counter, value);
    while (!lock.Describe().contains(line))
        std::this_thread::yield();
}

// Names fill a column of 29: the longest, pendingPriorityReadLockCount, has 28 characters and one
// blank.
QString padded(const char* name) { return QString(name).leftJustified(29, ' '); }

}  // namespace

TEST(ReadWriteLock, DescribeListsSixCounters)
{
    ReadWriteLock lock;
    EXPECT_EQ(lock.Describe(),
              "\rreadLockCount                : 0 \rpendingReadLockCount         : 0 \r"
              "pendingPriorityReadLockCount : 0 \rwriteLockCount               : 0 \r"
              "pendingWriteLockCount        : 0 \rwriteLockReservationCount    : 0 \r\r");
    // With no write lock held, UnlockWrite reports false and leaves the counters alone.
    EXPECT_FALSE(lock.UnlockWrite());
    lock.UnlockRead();  // nothing held: nothing changes
    EXPECT_TRUE(lock.Describe().contains("readLockCount                : 0 "));
}

TEST(ReadWriteLock, ReaderPassesAWaitingWriter)
{
    ReadWriteLock lock;
    lock.LockRead();
    std::atomic<bool> wrote{false};
    std::thread writer([&] {
        lock.LockWrite();
        wrote = true;
        lock.UnlockWrite();
    });
    // The writer must be queued before the reader starts; otherwise the reader could slip in ahead
    // of it and the test would show nothing.
    waitFor(lock, padded("pendingWriteLockCount"), 1);
    std::thread reader([&] {
        lock.LockRead();  // admitted at once although a writer waits
        lock.UnlockRead();
    });
    // This thread still holds its read lock, so a reader made to queue behind the writer would
    // never finish and the join would hang.
    reader.join();
    EXPECT_FALSE(wrote);
    lock.UnlockRead();
    writer.join();
    EXPECT_TRUE(wrote);
}

TEST(ReadWriteLock, PriorityReaderGoesBeforeWaitingWriters)
{
    ReadWriteLock lock;
    lock.LockWrite();
    std::vector<int> order;
    // Guards the vector by itself, so that the record does not depend on the lock under test.
    std::mutex orderMutex;
    auto note = [&](int who) {
        std::lock_guard<std::mutex> g(orderMutex);
        order.push_back(who);
    };
    std::thread writer([&] {
        lock.LockWrite();
        note(2);
        lock.UnlockWrite();
    });
    // The writer queues first, so plain order of arrival would give 2 before 1.
    waitFor(lock, padded("pendingWriteLockCount"), 1);
    std::thread priority([&] {
        lock.LockPriorityRead();
        note(1);
        lock.UnlockPriorityRead();
    });
    waitFor(lock, padded("pendingPriorityReadLockCount"), 1);
    lock.UnlockWrite();
    priority.join();
    writer.join();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], 1);
}

TEST(ReadWriteLock, ReservationKeepsWritersAndSecondReserversOut)
{
    ReadWriteLock lock;
    lock.ReserveWriteLock();
    std::atomic<int> stage{0};
    std::thread writer([&] {
        lock.LockWrite();
        stage = 1;
        lock.UnlockWrite();
    });
    std::thread reserver([&] {
        lock.ReserveWriteLock();
        lock.ReleaseWriteLockReservation();
    });
    // A second reserver is counted as a pending writer too, hence 2 with the plain writer.
    waitFor(lock, padded("pendingWriteLockCount"), 2);
    EXPECT_EQ(stage, 0);
    lock.ReleaseWriteLockReservation();
    writer.join();
    reserver.join();
    EXPECT_EQ(stage, 1);
}

TEST(ReadWriteLock, UpgradeWaitsForOtherReadersOnly)
{
    ReadWriteLock lock;
    // Alone: the upgrade is immediate.
    lock.ReserveWriteLock();
    // A reservation does not keep readers out, neither its holder here nor the other thread
    // further down.
    lock.LockRead();
    EXPECT_TRUE(lock.RelockWrite());
    EXPECT_TRUE(lock.Describe().contains("writeLockCount               : 1 "));
    EXPECT_TRUE(lock.RelockRead());
    EXPECT_TRUE(lock.Describe().contains("readLockCount                : 1 "));
    EXPECT_TRUE(lock.Describe().contains("writeLockCount               : 0 "));

    // With another reader present it waits until that reader leaves.
    std::atomic<bool> upgraded{false};
    std::atomic<bool> otherIn{false};
    std::atomic<bool> release{false};
    std::thread other([&] {
        lock.LockPriorityRead();
        otherIn = true;
        while (!release)
            std::this_thread::yield();
        lock.UnlockPriorityRead();
    });
    // The other reader has to be in before the upgrade starts, or the upgrade would go through at
    // once.
    while (!otherIn)
        std::this_thread::yield();
    // This thread takes no read lock of its own: it upgrades the one the main thread still holds
    // and turns it back into a read lock, which the main thread releases at the end.
    std::thread upgrader([&] {
        lock.RelockWrite();
        upgraded = true;
        lock.RelockRead();
    });
    waitFor(lock, padded("pendingWriteLockCount"), 1);
    EXPECT_FALSE(upgraded);
    release = true;
    other.join();
    upgrader.join();
    EXPECT_TRUE(upgraded);
    lock.UnlockRead();
    lock.ReleaseWriteLockReservation();
    EXPECT_TRUE(lock.Describe().contains("readLockCount                : 0 "));
}

TEST(ReadWriteLock, MisusedRelocksWarnAndStillHandTheLockOver)
{
    ReadWriteLock lock;
    fw::LogCapture log;
    EXPECT_TRUE(lock.RelockWrite());
    EXPECT_TRUE(log.contains("RelockWrite - WARNING! RelockWrite CALLED ON NON-LOCKED RW-Lock"));
    // True here shows that the misused relock did take the write lock.
    EXPECT_TRUE(lock.UnlockWrite());
    EXPECT_TRUE(lock.RelockRead());
    EXPECT_TRUE(log.contains("RelockRead - WARNING! CALLED ON NON-LOCKED RW-Lock"));
    EXPECT_TRUE(lock.Describe().contains("readLockCount                : 1 "));
    // The read lock gained by the misused RelockRead must go first, or LockWrite would wait for it
    // on this same thread.
    lock.UnlockRead();
    lock.LockWrite();
    lock.ValidateForRendering_();
    EXPECT_TRUE(log.contains("ValidateForRendering_ - RENDERING WOULD CAUSE DEADLOCK"));
    lock.UnlockWrite();
}

// Many threads of every kind: a writer never overlaps anyone, readers see whole state.
TEST(ReadWriteLock, MixedTrafficKeepsExclusionWithoutDeadlock)
{
    ReadWriteLock lock;
    std::atomic<int> readers{0};
    std::atomic<int> writers{0};
    std::atomic<bool> violated{false};
    int a = 0, b = 0;  // written together under the write lock; equal whenever read
    auto checkRead = [&] {
        // Each side announces itself before it looks for the other. If a reader and a writer
        // overlap, at least one of them therefore sees the other's count.
        ++readers;
        if (writers.load() != 0 || a != b)
            violated = true;
        --readers;
    };
    auto write = [&] {
        // fetch_add returns the count before the addition, so anything but 0 means another writer
        // is inside.
        if (writers.fetch_add(1) != 0 || readers.load() != 0)
            violated = true;
        ++a;
        ++b;
        --writers;
    };
    constexpr int kRounds = 3000;
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                lock.LockRead();
                checkRead();
                lock.UnlockRead();
            }
        });
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                lock.LockPriorityRead();
                checkRead();
                lock.UnlockPriorityRead();
            }
        });
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds / 3; ++i) {
                lock.LockWrite();
                write();
                lock.UnlockWrite();
            }
        });
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds / 3; ++i) {
                // The reservation comes before the read lock. Two threads that both held read
                // locks and both wanted to upgrade would each wait for the other to leave.
                lock.ReserveWriteLock();
                lock.LockRead();
                checkRead();
                // checkRead has already taken this thread off the readers count, so write does not
                // mistake it for an overlapping reader.
                lock.RelockWrite();
                write();
                lock.RelockRead();
                checkRead();
                lock.UnlockRead();
                lock.ReleaseWriteLockReservation();
            }
        });
    for (auto& th : threads)
        th.join();
    EXPECT_FALSE(violated);
    // Two plain writers and two upgrading threads write 1000 times each, 4000 in all; an increment
    // lost to an overlap would leave less.
    EXPECT_EQ(a, 4 * (kRounds / 3));
    // Every lock, wait and reservation has been given back, so all six counters are at 0.
    EXPECT_EQ(lock.Describe(),
              "\rreadLockCount                : 0 \rpendingReadLockCount         : 0 \r"
              "pendingPriorityReadLockCount : 0 \rwriteLockCount               : 0 \r"
              "pendingWriteLockCount        : 0 \rwriteLockReservationCount    : 0 \r\r");
}

// The writers' pause after a downgrade asks whether anybody waits to read.
TEST(ReadWriteLock, TellsWhetherReadersWait)
{
    ReadWriteLock lock;
    EXPECT_FALSE(lock.HasWaitingReaders());
    lock.LockWrite();
    EXPECT_FALSE(lock.HasWaitingReaders());  // a writer is no reader
    std::thread reader([&] {
        lock.LockRead();
        lock.UnlockRead();
    });
    // The write lock held here keeps the reader queued, so the answer below cannot change before
    // it is asked for.
    waitFor(lock, padded("pendingReadLockCount"), 1);
    EXPECT_TRUE(lock.HasWaitingReaders());
    std::thread priority([&] {
        lock.LockPriorityRead();
        lock.UnlockPriorityRead();
    });
    waitFor(lock, padded("pendingPriorityReadLockCount"), 1);
    EXPECT_TRUE(lock.HasWaitingReaders());
    lock.UnlockWrite();
    reader.join();
    priority.join();
    // Both readers have been admitted and have left, so nobody is pending.
    EXPECT_FALSE(lock.HasWaitingReaders());
}
