/*
 * Exercises a pool that hands out fixed-size slots from blocks of 256, checking which slot and
 * block the next object gets, when blocks come and go, and what bad frees print. Objects are built
 * in place by the helper and go back either through Delete, which also runs the destructor, or
 * through Free, which takes raw storage. The live-object counter is shared by the whole file, so a
 * test that leaves an object behind makes later checks against zero fail.
 */
#include "Classes/3D/Scene/MemoryPool.h"
#include "Platform/Core/Log.h"
#include "SceneTestSupport.h"

#include <gtest/gtest.h>
#include <atomic>
#include <cstdio>
#include <set>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The counter is atomic because the threaded test constructs and destroys objects from several
// threads at once.
struct Pooled {
    explicit Pooled(int v) : value(v) { ++alive; }
    virtual ~Pooled() { --alive; }
    int value;
    double pad[3] = {};
    static std::atomic<int> alive;
};
std::atomic<int> Pooled::alive{0};

struct Other {
    double a[5];
};

Pooled* make(MemoryPool<Pooled>& pool, int v) { return new (pool.Alloc()) Pooled(v); }

}  // namespace

TEST(MemoryPool, SlotsAreReusedMostRecentlyFreedFirst)
{
    MemoryPool<Pooled> pool;
    Pooled* a = make(pool, 0);
    Pooled* b = make(pool, 1);
    Pooled* c = make(pool, 2);
    EXPECT_EQ(pool.SlotIndexOf(a), 0);
    EXPECT_EQ(pool.SlotIndexOf(c), 2);
    pool.Delete(b);
    Pooled* d = make(pool, 3);
    EXPECT_EQ(pool.SlotIndexOf(d), 1);
    Pooled* e = make(pool, 4);
    EXPECT_EQ(pool.SlotIndexOf(e), 3);
    for (Pooled* p : {a, c, d, e})
        pool.Delete(p);
    // A block goes away with its last object, so an empty pool holds none.
    EXPECT_EQ(pool.BlockCount(), 0);
    EXPECT_EQ(Pooled::alive, 0);
}

TEST(MemoryPool, BlocksAreMadeAndReleasedBy256)
{
    MemoryPool<Pooled> pool;
    std::vector<Pooled*> objects;
    // One more than a block holds: objects 0 to 255 fill block 0, and object 256 lands in slot 0
    // of block 1.
    for (int i = 0; i < 257; ++i)
        objects.push_back(make(pool, i));
    EXPECT_EQ(pool.BlockCount(), 2);
    int block = -1;
    EXPECT_EQ(pool.SlotIndexOf(objects[256], &block), 0);
    EXPECT_EQ(block, 1);
    pool.Delete(objects[256]);
    EXPECT_EQ(pool.BlockCount(), 1);
    // Drops the pointer already deleted, so the loop below does not free it twice.
    objects.pop_back();
    for (Pooled* p : objects)
        pool.Delete(p);
    EXPECT_EQ(pool.BlockCount(), 0);
    Pooled* fresh = make(pool, 9);
    EXPECT_EQ(pool.SlotIndexOf(fresh), 0);
    pool.Delete(fresh);
}

TEST(MemoryPool, ForeignAndDoubleFreesAreRefused)
{
    MemoryPool<Pooled> pool;
    MemoryPool<Other> other;
    Pooled* a = make(pool, 1);
    Pooled* b = make(pool, 2);
    // Raw storage in which no Other is ever constructed, hence the plain Free at the end.
    void* o = other.Alloc();
    std::string out = captureStdout([&] { pool.Free(o); });
    EXPECT_EQ(out, "WARNING: Freed unallocated object, or uncontained object\n");
    EXPECT_EQ(other.SlotIndexOf(o), 0);
    EXPECT_EQ(pool.BlockCount(), 1);

    // Free runs no destructor, so it is called by hand to keep the counter right. The object b
    // stays allocated meanwhile, which keeps the block, and so the address of a, inside the pool
    // for the second Free.
    a->~Pooled();
    pool.Free(a);
    out = captureStdout([&] { pool.Free(a); });
    EXPECT_EQ(out, "WARNING: Freed object twice\n");
    // The free list is intact: the one free slot is handed out once, then a new one.
    void* s1 = pool.Alloc();
    void* s2 = pool.Alloc();
    // Had the second Free linked the slot again, both allocations would return a.
    EXPECT_EQ(s1, a);
    EXPECT_NE(s2, a);
    pool.Free(s1);
    pool.Free(s2);
    pool.Delete(b);
    other.Free(o);
}

TEST(MemoryPool, FreeIfContainedDeletesOnlyItsOwn)
{
    MemoryPool<Pooled> pool;
    Pooled* a = make(pool, 1);
    alignas(Pooled) char outside[sizeof(Pooled)] = {};
    // The buffer holds no constructed object, so the refusal must come before any destructor call;
    // the counter staying at 1 shows that.
    std::string out = captureStdout([&] { EXPECT_FALSE(pool.FreeIfContained(outside)); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(Pooled::alive, 1);
    EXPECT_TRUE(pool.FreeIfContained(a));
    EXPECT_EQ(Pooled::alive, 0);
    EXPECT_EQ(pool.BlockCount(), 0);
}

TEST(MemoryPool, ConcurrentAllocAndFreeKeepSlotsDistinct)
{
    MemoryPool<Pooled> pool;
    constexpr int kThreads = 8;
    constexpr int kRounds = 2000;
    std::atomic<bool> clash{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::vector<Pooled*> mine;
            for (int r = 0; r < kRounds; ++r) {
                // The value encodes its owner: thread 3 in round 5 stores 6005, and 6005 / 2000
                // gives 3 back.
                mine.push_back(make(pool, t * kRounds + r));
                if (r % 3 == 2) {
                    // Free one from the middle so runs split and re-form.
                    Pooled* p = mine[mine.size() / 2];
                    mine.erase(mine.begin() + long(mine.size() / 2));
                    pool.Delete(p);
                }
            }
            // All values are read before this thread deletes anything, since a freed slot may at
            // once be reused by another thread.
            for (Pooled* p : mine)
                if (p->value / kRounds != t)
                    clash = true;  // another thread was handed a live slot
            for (Pooled* p : mine)
                pool.Delete(p);
        });
    }
    for (auto& th : threads)
        th.join();
    EXPECT_FALSE(clash);
    EXPECT_EQ(Pooled::alive, 0);
    EXPECT_EQ(pool.BlockCount(), 0);
}

// A new object goes into the first block of the list that has a free slot, whichever blocks were
// made, filled, emptied and given back before it.
TEST(MemoryPool, TheFirstBlockWithAFreeSlotTakesTheNextObject)
{
    MemoryPool<Pooled> pool;
    std::vector<Pooled*> objects;
    for (int i = 0; i < 4 * 256; ++i)
        objects.push_back(make(pool, i));
    ASSERT_EQ(pool.BlockCount(), 4);
    struct Step {
        const char* what;
        std::vector<int> freed;  // indices into objects
        int block, slot;         // where the next object lands
    };
    // The steps build on each other, so their order matters. Object 600 sits in block 2 at slot
    // 88, which stays free through the first step and is filled by the second. The third step
    // opens block 4, whose other 255 slots are still free when the fourth frees slot 44 of block
    // 1.
    const std::vector<Step> steps = {
        {"a slot of the third block, then of the first: the first", {600, 10}, 0, 10},
        {"then the third", {}, 2, 600 - 512},
        {"all full: a new block at the end", {}, 4, 0},
        {"a slot of the second and of the fifth: the second", {300}, 1, 300 - 256},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        for (int i : s.freed) {
            pool.Delete(objects[size_t(i)]);
            // Nulled so that the cleanup loops skip it.
            objects[size_t(i)] = nullptr;
        }
        Pooled* p = make(pool, -1);
        objects.push_back(p);
        int block = -1;
        EXPECT_EQ(pool.SlotIndexOf(p, &block), s.slot);
        EXPECT_EQ(block, s.block);
    }
    // The second block emptied and released: the list closes up, and its objects' slots are gone.
    for (size_t i = 256; i < 512; ++i)
        if (objects[i])
            pool.Delete(objects[i]), objects[i] = nullptr;
    // Slot 44 exists in each block, but the originals there hold values such as 44 or 556, and the
    // other objects marked -1 sit in slots 10, 88 and 0.
    for (Pooled*& p : objects)
        if (p && pool.SlotIndexOf(p) == 44 && p->value == -1)  // the one that went into the second block
            pool.Delete(p), p = nullptr;
    EXPECT_EQ(pool.BlockCount(), 4);
    // The last block still has free slots, so landing in slot 20 of block 0 shows the search
    // starts from the front after a block was removed.
    pool.Delete(objects[20]);
    objects[20] = nullptr;
    Pooled* p = make(pool, -2);
    int block = -1;
    EXPECT_EQ(pool.SlotIndexOf(p, &block), 20);
    EXPECT_EQ(block, 0);
    pool.Delete(p);
    for (Pooled* o : objects)
        if (o)
            pool.Delete(o);
    EXPECT_EQ(pool.BlockCount(), 0);
    EXPECT_EQ(Pooled::alive, 0);
}
