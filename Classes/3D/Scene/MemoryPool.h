#pragma once
// Per-class pools: objects of the scene graph are made in slots of 256-slot blocks instead of
// one heap call each, and are given back by their own delete operation.

#include "Classes/3D/Scene/DebugAids.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <map>
#include <new>
#include <set>
#include <utility>

// What code that does not know the pooled class (the octree code) allocates and frees through.
class MemoryPoolBase {
public:
    virtual ~MemoryPoolBase() = default;
    virtual void* Alloc() = 0;
    virtual void Delete(void* object) = 0;
    virtual bool FreeIfContained(void* address) = 0;
};

template <class T>
class MemoryPool : public MemoryPoolBase {
public:
    MemoryPool() = default;
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    // Objects still alive are not destroyed; their memory goes with the storage.
    ~MemoryPool() override
    {
        Block* b = firstBlock;
        while (b) {
            Block* next = b->next;
            ::operator delete(b->storage, std::align_val_t(kAlign));
            delete b;
            b = next;
        }
        firstBlock = lastBlock = nullptr;
    }

    // A raw slot, or null when no memory could be had.
    void* Alloc() override
    {
        std::lock_guard<std::mutex> guard(mutex);
        // The first block of the list with a free slot, found without walking the full ones.
        Block* b = nonFull.empty() ? nullptr : nonFull.begin()->second;
        if (!b) {
            b = newBlock();
            if (!b)
                return nullptr;
        }
        const int64_t i = b->firstFreeRun;
        RunHeader* h = header(b, i);
        const int64_t n = h->length;
        const int64_t k = h->nextRun;
        if (n == 1) {
            b->firstFreeRun = k;
        } else {
            b->firstFreeRun = i + 1;
            RunHeader* h1 = header(b, i + 1);
            h1->length = n - 1;
            h1->nextRun = k;
        }
        if (--b->freeCount == 0)
            nonFull.erase({b->sequence, b});
        return slot(b, i);
    }

    // Gives the slot back; the object in it must already be destroyed.
    void Free(void* address)
    {
        std::lock_guard<std::mutex> guard(mutex);
        Block* b = blockContaining(address);
        if (!b) {
            DebugBreak();
            std::fputs("WARNING: Freed unallocated object, or uncontained object\n", stdout);
            std::fflush(stdout);
            return;
        }
        const int64_t i = (static_cast<char*>(address) - b->storage) / int64_t(kSlotSize);
        // A slot given back twice would chain itself into the free runs and be handed out twice.
        if (isFree(b, i)) {
            DebugBreak();
            std::fputs("WARNING: Freed object twice\n", stdout);
            std::fflush(stdout);
            return;
        }
        RunHeader* h = header(b, i);
        h->length = 1;
        h->nextRun = b->firstFreeRun;
        b->firstFreeRun = i;
        if (++b->freeCount == 1)
            nonFull.insert({b->sequence, b});
        if (b->freeCount == b->capacity)
            releaseBlock(b);
    }

    void Delete(void* object) override
    {
        if (!object)
            return;
        static_cast<T*>(object)->~T();
        Free(object);
    }

    bool FreeIfContained(void* address) override
    {
        bool found;
        {
            std::lock_guard<std::mutex> guard(mutex);
            found = blockContaining(address) != nullptr;
        }
        if (found)
            Delete(address);
        return found;
    }

    // Inspection for tests and diagnostics.
    int BlockCount() const
    {
        std::lock_guard<std::mutex> guard(mutex);
        int n = 0;
        for (Block* b = firstBlock; b; b = b->next)
            ++n;
        return n;
    }
    // The slot index of an address and the position of its block in the list, -1 when not held.
    int64_t SlotIndexOf(const void* address, int* blockIndex = nullptr) const
    {
        std::lock_guard<std::mutex> guard(mutex);
        int n = 0;
        for (Block* b = firstBlock; b; b = b->next, ++n) {
            if (contains(b, address)) {
                if (blockIndex)
                    *blockIndex = n;
                return (static_cast<const char*>(address) - b->storage) / int64_t(kSlotSize);
            }
        }
        return -1;
    }

    const uint64_t slotsPerBlock = 256;

private:
    struct RunHeader {
        int64_t length;
        int64_t nextRun;
    };
    struct Block {
        char* storage = nullptr;
        int64_t firstFreeRun = 0;
        int64_t freeCount = 0;
        int64_t capacity = 0;
        Block* previous = nullptr;
        Block* next = nullptr;
        uint64_t sequence = 0;  // blocks join the list at its end: list order is this order
    };
    static constexpr std::size_t kAlign = alignof(T) > alignof(RunHeader) ? alignof(T) : alignof(RunHeader);
    // Every slot must hold a run header even for tiny classes.
    static constexpr std::size_t kRawSize = sizeof(T) > sizeof(RunHeader) ? sizeof(T) : sizeof(RunHeader);
    static constexpr std::size_t kSlotSize = (kRawSize + kAlign - 1) / kAlign * kAlign;

    char* slot(Block* b, int64_t i) const { return b->storage + i * int64_t(kSlotSize); }
    RunHeader* header(Block* b, int64_t i) const { return reinterpret_cast<RunHeader*>(slot(b, i)); }
    bool contains(const Block* b, const void* address) const
    {
        const char* a = static_cast<const char*>(address);
        return a >= b->storage && a < b->storage + b->capacity * int64_t(kSlotSize);
    }
    bool isFree(Block* b, int64_t i) const
    {
        for (int64_t r = b->firstFreeRun; r >= 0;) {
            const RunHeader* h = header(b, r);
            if (i >= r && i < r + h->length)
                return true;
            r = h->nextRun;
        }
        return false;
    }
    Block* blockContaining(const void* address) const
    {
        // The block with the highest start at or below the address, if the address lies in it.
        const char* a = static_cast<const char*>(address);
        auto it = byStorage.upper_bound(a);
        if (it == byStorage.begin())
            return nullptr;
        --it;
        return contains(it->second, address) ? it->second : nullptr;
    }
    Block* newBlock()
    {
        Block* b = new (std::nothrow) Block;
        if (!b)
            return nullptr;
        b->storage = static_cast<char*>(
            ::operator new(kSlotSize * slotsPerBlock, std::align_val_t(kAlign), std::nothrow));
        if (!b->storage) {
            delete b;
            return nullptr;
        }
        b->firstFreeRun = 0;
        b->freeCount = int64_t(slotsPerBlock);
        b->capacity = int64_t(slotsPerBlock);
        RunHeader* h = header(b, 0);
        h->length = int64_t(slotsPerBlock);
        h->nextRun = -1;
        b->previous = lastBlock;
        if (lastBlock)
            lastBlock->next = b;
        else
            firstBlock = b;
        lastBlock = b;
        b->sequence = nextSequence++;
        nonFull.insert({b->sequence, b});
        byStorage[b->storage] = b;
        return b;
    }
    void releaseBlock(Block* b)
    {
        if (b->previous)
            b->previous->next = b->next;
        else
            firstBlock = b->next;
        if (b->next)
            b->next->previous = b->previous;
        else
            lastBlock = b->previous;
        nonFull.erase({b->sequence, b});
        byStorage.erase(b->storage);
        ::operator delete(b->storage, std::align_val_t(kAlign));
        delete b;
    }

    Block* firstBlock = nullptr;
    Block* lastBlock = nullptr;
    std::set<std::pair<uint64_t, Block*>> nonFull;
    std::map<const char*, Block*> byStorage;
    uint64_t nextSequence = 0;
    mutable std::mutex mutex;
};
