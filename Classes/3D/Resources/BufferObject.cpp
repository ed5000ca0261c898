/*
 * Holds vertex data in shareable storage, guards it with reader and writer counts, and uploads it
 * to a GL array buffer when the copy there is out of date. Small blocks come from two slab pools
 * and larger ones from the heap. One process-wide mutex guards the counts and share counters of
 * all buffers, and one condition variable wakes the threads waiting for a lock. A change raises
 * the buffer's version, and GLArrayBuffer compares that with the version it last uploaded. Each
 * successful lock needs the unlock of its own kind.
 */
#include "Classes/3D/Resources/BufferObject.h"

#include "Classes/3D/Resources/GLStateCache.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/GL/GL.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <typeinfo>

namespace {

// Writes its mark and returns; the callers then carry on with the operation that met the conflict.
void printBLIC()
{
    std::fputs("BLIC", stdout);
    std::fflush(stdout);
}

}  // namespace

namespace BufferStorage {
namespace {
constexpr uint32_t kStep = 16;  // size classes of 16 bytes; keeps blocks 16-byte aligned
constexpr int kClasses = int(LargestPooled / kStep);
// Slabs are aligned to their size, so a block finds its slab's header from its address.
constexpr size_t kSlabBytes = size_t(256) * 1024;
// A whole multiple of 16, so the first block after the header is aligned like the rest.
constexpr size_t kHeaderBytes = 16;

struct FreeBlock {
    FreeBlock* next;
};

struct Pool;
struct SlabHeader {
    Pool* pool;   // whose lists its free blocks go on, whichever thread frees them
    size_t live;  // blocks of the slab in use
};
// A larger header would reach into the first block of the slab.
static_assert(sizeof(SlabHeader) <= 16);

// A slab is 2^18 bytes and starts on a multiple of that, so clearing the low 18 bits of an address
// inside it gives its start. A block 5008 bytes into a slab loses exactly those 5008. This holds
// for pooled blocks only, not for those from malloc.
SlabHeader* slabOf(const void* block)
{
    return reinterpret_cast<SlabHeader*>(reinterpret_cast<uintptr_t>(block) & ~uintptr_t(kSlabBytes - 1));
}

struct Pool {
    std::mutex mutex;
    FreeBlock* free[kClasses] = {};
    uint8_t* bump = nullptr;  // in the newest slab, which is never given back while it fills
    uint8_t* bumpEnd = nullptr;
    std::vector<void*> slabs;
    size_t inUse = 0;
    size_t freeBlocks = 0;
    size_t emptySlabs = 0;  // of the older ones, no block in use

    // Looks one byte back because a full slab has bump equal to its end, which is already the
    // address of whatever follows it.
    bool isBumpSlab(const SlabHeader* h) const { return bump && slabOf(bump - 1) == h; }

    // The free blocks of emptied slabs leave the lists and their slabs go back to the heap: the
    // blocks a closed preview freed are not held for ever.
    void sweep()
    {
        // This pass must come before the slabs are freed: the list links are stored inside the
        // free blocks, so freeing first would leave the lists pointing into returned memory.
        for (FreeBlock*& head : free) {
            // Follows the address of the link rather than the block, so the list head and a link
            // in the middle are unlinked in the same way.
            FreeBlock** at = &head;
            while (FreeBlock* b = *at) {
                const SlabHeader* h = slabOf(b);
                if (h->live == 0 && !isBumpSlab(h)) {
                    *at = b->next;
                    --freeBlocks;
                } else {
                    at = &b->next;
                }
            }
        }
        std::erase_if(slabs, [this](void* slab) {
            auto* h = static_cast<SlabHeader*>(slab);
            if (h->live != 0 || isBumpSlab(h))
                return false;
            std::free(slab);
            return true;
        });
        emptySlabs = 0;
    }
};

// The main thread's scenes and the workers' (light-map runs adding attributes to meshes) fill
// slabs of their own, so that blocks a worker keeps do not pin the slabs of a scene the main
// thread dropped. Both live until the end of the process: buffers die on any thread.
Pool* pools()
{
    static Pool* both = new Pool[2];
    return both;
}

Pool& pool()
{
    // The thread that makes the first call is remembered for good and shares pool 0 with the main
    // thread; other threads use pool 1.
    static const std::thread::id first = std::this_thread::get_id();
    return pools()[fw::RunLoop::isMainThread() || std::this_thread::get_id() == first ? 0 : 1];
}

// Rounds up to the next multiple of 16: 1 to 16 bytes give class 0, and 40 bytes give class 2, a
// block of 48. Zero would give -1, so Allocate deals with it beforehand.
int classOf(uint32_t bytes) { return int((bytes + kStep - 1) / kStep) - 1; }
}  // namespace

void* Allocate(uint32_t bytes)
{
    if (bytes == 0)
        return nullptr;
    // Free makes the same choice from the size it is given, so a block must be freed with the byte
    // count it was allocated with.
    if (bytes > LargestPooled)
        return std::malloc(bytes);
    const int c = classOf(bytes);
    const size_t blockBytes = size_t(c + 1) * kStep;
    Pool& p = pool();
    std::lock_guard<std::mutex> g(p.mutex);
    if (FreeBlock* b = p.free[c]) {
        p.free[c] = b->next;
        --p.freeBlocks;
        ++p.inUse;
        SlabHeader* h = slabOf(b);
        // An older slab with no live block was counted as empty; reusing one of its blocks takes
        // it out of that count.
        if (h->live++ == 0 && !p.isBumpSlab(h))
            --p.emptySlabs;
        return b;
    }
    // Both pointers start null, so the first request also comes here. When a slab is replaced, the
    // unused bytes at its end are no longer handed out.
    if (size_t(p.bumpEnd - p.bump) < blockBytes) {
        if (p.bump && slabOf(p.bump - 1)->live == 0)
            ++p.emptySlabs;  // the slab filled before becomes an older one
        // The alignment is what lets slabOf find the header; plain malloc would not promise it.
        auto* slab = static_cast<uint8_t*>(std::aligned_alloc(kSlabBytes, kSlabBytes));
        if (!slab)
            return nullptr;
        p.slabs.push_back(slab);
        reinterpret_cast<SlabHeader*>(slab)->pool = &p;
        reinterpret_cast<SlabHeader*>(slab)->live = 0;
        p.bump = slab + kHeaderBytes;
        p.bumpEnd = slab + kSlabBytes;
    }
    void* b = p.bump;
    p.bump += blockBytes;
    ++p.inUse;
    ++slabOf(b)->live;
    return b;
}

void Free(void* block, uint32_t bytes)
{
    if (!block)
        return;
    if (bytes > LargestPooled) {
        std::free(block);
        return;
    }
    Pool& p = *slabOf(block)->pool;
    std::lock_guard<std::mutex> g(p.mutex);
    auto* b = static_cast<FreeBlock*>(block);
    const int c = classOf(bytes);
    // The link overwrites the first bytes of the block, so its contents are gone from here on.
    b->next = p.free[c];
    p.free[c] = b;
    ++p.freeBlocks;
    --p.inUse;
    SlabHeader* h = slabOf(b);
    // The live count drops for every block, but emptySlabs grows only when an older slab loses its
    // last one. Sweeping waits until EmptySlabsKept such slabs exist, because it walks every free
    // list.
    if (--h->live == 0 && !p.isBumpSlab(h) && ++p.emptySlabs >= EmptySlabsKept)
        p.sweep();
}

Counts GetCounts()
{
    Counts all;
    // The pools are locked one after the other, so the totals need not belong to a single moment.
    for (int i = 0; i < 2; ++i) {
        Pool& p = pools()[i];
        std::lock_guard<std::mutex> g(p.mutex);
        all.slabs += p.slabs.size();
        all.blocksInUse += p.inUse;
        all.freeBlocks += p.freeBlocks;
    }
    return all;
}
}  // namespace BufferStorage

// Never deleted, so buffers destroyed late in the process, after static objects have gone, can
// still lock it.
std::mutex& BufferObject::Mutex()
{
    static std::mutex* m = new std::mutex;
    return *m;
}

std::condition_variable& BufferObject::Released()
{
    static std::condition_variable* c = new std::condition_variable;
    return *c;
}

namespace {
std::atomic<uint64_t> gChanges{0};

uint64_t nextSerial()
{
    static std::atomic<uint64_t> next{1};
    // Creating a buffer counts as a change too, so an equal ChangeCount means that no buffer was
    // made or noted as changed in between.
    gChanges.fetch_add(1, std::memory_order_acq_rel);
    return next++;
}
}  // namespace

uint64_t BufferObject::ChangeCount() { return gChanges.load(std::memory_order_acquire); }

// Called with Mutex held. The version belongs to this buffer and tells whether its GL copy is
// stale; the global count covers all buffers.
void BufferObject::noteChanged()
{
    ++version;
    gChanges.fetch_add(1, std::memory_order_acq_rel);
}

BufferObject::BufferObject() : serial(nextSerial()), sharedCount(new int(1)), offsetTable(new std::vector<uint32_t>) {}

// The copy points at the same storage and raises the shared counter, so data written through one
// is seen by the other. The serial and the offset table are its own.
BufferObject::BufferObject(const BufferObject& other) : serial(nextSerial())
{
    std::lock_guard<std::mutex> g(Mutex());
    sharedCount = other.sharedCount;
    ++*sharedCount;
    offsetTable = new std::vector<uint32_t>(*other.offsetTable);
    storage = other.storage;
    size = other.size;
}

BufferObject::~BufferObject()
{
    // Destroyed on any thread: the GL copy goes with the next drawing on the main thread.
    if (glName)
        OpenGL::RetireArrayBuffer(glName);
    giveUpShare(true);
    delete offsetTable;
    offsetTable = nullptr;
}

// Drops this buffer's hold on the storage, and the last holder frees it: with two sharers the
// counter goes from 2 to 1 and the storage stays, then from 1 to 0 and it goes. The fields are
// cleared in every case.
void BufferObject::giveUpShare(bool destroying)
{
    int* counter;
    {
        std::lock_guard<std::mutex> g(Mutex());
        counter = sharedCount;
        if (counter)
            --*counter;
    }
    if (!counter) {
        if (destroying)
            fw::logf("%s - %@ == NULL", "~BufferObject", "this->retainCount");
        BufferStorage::Free(storage, size);
    } else if (*counter <= 0) {
        delete counter;
        // FreeStorage locks Mutex itself, and the mutex is not recursive, so the scope above has
        // to end first.
        FreeStorage();
    } else if (destroying) {
        // The other sharers keep the storage; only this buffer's hold on it goes.
        fw::logf("%s - %@ : %i", "~BufferObject", "invalid retainCount", *counter);
    }
    storage = nullptr;
    size = 0;
    sharedCount = nullptr;
}

BufferObject* BufferObject::Share(BufferObject* other)
{
    // Sharing with itself must stop here, since giving up the share first could free the very
    // storage to be taken over.
    if (!other || other == this)
        return this;
    {
        std::lock_guard<std::mutex> g(Mutex());
        if (readers || writer)
            printBLIC();
    }
    // FreeStorage frees the offset table record; a buffer always keeps one.
    std::vector<uint32_t> table = *offsetTable;
    giveUpShare(false);
    if (!offsetTable)
        offsetTable = new std::vector<uint32_t>(std::move(table));
    std::lock_guard<std::mutex> g(Mutex());
    sharedCount = other->sharedCount;
    ++*sharedCount;
    storage = other->storage;
    size = other->size;
    // The storage is now another one, so a GL copy made from the old one must not count as
    // current.
    modified = true;
    noteChanged();
    return this;
}

void BufferObject::Resize(uint32_t byteSize)
{
    {
        std::lock_guard<std::mutex> g(Mutex());
        if (byteSize == size)
            return;
        if (readers + writer + binds != 0)
            printBLIC();
        // Freed with the old size, which selects the pool or the heap. The old contents are not
        // carried over.
        BufferStorage::Free(storage, size);
        storage = static_cast<uint8_t*>(BufferStorage::Allocate(byteSize));
        // When the allocation fails, the size becomes 0 to match the null storage.
        size = storage ? byteSize : 0;
    }
    MarkModified();
}

void* BufferObject::LockRead()
{
    std::unique_lock<std::mutex> l(Mutex());
    if (!storage)
        return nullptr;
    // Waiting releases the mutex, so the writer can get in to unlock. Readers do not exclude each
    // other.
    Released().wait(l, [this] { return writer == 0; });
    if (readers++ == 0)
        mappedData = storage;
    return mappedData;
}

void* BufferObject::LockWrite()
{
    std::unique_lock<std::mutex> l(Mutex());
    if (!storage)
        return nullptr;
    // Needs the buffer to itself. A thread that still holds a read lock on it must release that
    // first, or it waits for itself.
    Released().wait(l, [this] { return readers == 0 && writer == 0; });
    writer = 1;
    mappedData = storage;
    return mappedData;
}

void* BufferObject::TryLockReadWrite()
{
    std::lock_guard<std::mutex> g(Mutex());
    if (readers != 0 || writer != 0)
        return nullptr;
    // Both counts at 1 mark the combined lock. UnlockReadWrite requires exactly this state, and
    // UnlockWrite refuses it because readers is not 0.
    readers = 1;
    writer = 1;
    mappedData = storage;
    return mappedData;
}

void BufferObject::UnlockRead()
{
    {
        std::lock_guard<std::mutex> g(Mutex());
        if (!storage)
            return;
        if (readers == 0) {
            fw::logf("%s - %@ : %i", "UnlockRead", "readers", readers);
            return;
        }
        if (--readers == 0)
            mappedData = nullptr;
    }
    Released().notify_all();
}

void BufferObject::UnlockWrite(bool changed)
{
    {
        std::lock_guard<std::mutex> g(Mutex());
        // LockWrite on a buffer without storage returns null and takes no lock, so the matching
        // unlock ends here without a log line.
        if (!storage && writer == 0)
            return;
        if (writer == 0 || readers != 0) {
            fw::logf("%s - %@ : %i", "UnlockWrite", "writer", writer);
            return;
        }
        writer = 0;
        // Passing false leaves the version alone, and the next draw can keep using the GL copy.
        if (changed) {
            modified = true;
            noteChanged();
        }
        mappedData = nullptr;
    }
    // Notified after the mutex is released, so a woken thread can take it straight away.
    Released().notify_all();
}

void BufferObject::UnlockReadWrite(bool changed)
{
    {
        std::lock_guard<std::mutex> g(Mutex());
        if (writer != 1 || readers != 1) {
            fw::logf("%s - %@ : %i", "UnlockReadWrite", "readers", readers);
            return;
        }
        writer = 0;
        readers = 0;
        if (changed) {
            modified = true;
            noteChanged();
        }
        mappedData = nullptr;
    }
    Released().notify_all();
}

bool BufferObject::Bind()
{
    std::lock_guard<std::mutex> g(Mutex());
    if (writer)
        return false;
    // Counted only on success; after a false answer there is nothing to Unbind.
    ++binds;
    if (modified) {
        // The count already includes this bind, so 2 means that another one was still held when
        // the data changed.
        if (binds >= 2)
            printBLIC();
        modified = false;
    }
    return true;
}

void BufferObject::Unbind()
{
    std::lock_guard<std::mutex> g(Mutex());
    --binds;
}

// Clears the modified flag like Bind but leaves the bind count alone, so it needs no Unbind of its
// own.
bool BufferObject::Rebind()
{
    std::lock_guard<std::mutex> g(Mutex());
    if (writer)
        return false;
    modified = false;
    return true;
}

void BufferObject::FreeStorage()
{
    std::lock_guard<std::mutex> g(Mutex());
    if (readers + writer + binds != 0)
        printBLIC();
    // The offset table goes with the storage, which is why Share saves a copy of it beforehand.
    delete offsetTable;
    offsetTable = nullptr;
    BufferStorage::Free(storage, size);
    storage = nullptr;
    size = 0;
}

void BufferObject::MarkModified()
{
    std::lock_guard<std::mutex> g(Mutex());
    modified = true;
    noteChanged();
}

// Returns the GL buffer name, uploading first when the version has moved on, or 0 when there is no
// data or a writer is active. It makes GL calls, so it needs a thread with the GL context current.
unsigned int BufferObject::GLArrayBuffer(bool* uploaded)
{
    if (uploaded)
        *uploaded = false;
    std::unique_lock<std::mutex> l(Mutex());
    if (!storage || size == 0 || writer)
        return 0;
    if (glName && glVersion == version)
        return glName;
    // Read the storage as a reader would, so that no writer changes it during the upload.
    if (readers++ == 0)
        mappedData = storage;
    // Noted before the mutex is released. If MarkModified raises the version from 7 to 8 during
    // the upload, glVersion is set to 7 and the next call uploads again.
    const uint64_t uploading = version;
    const void* data = storage;
    const uint32_t bytes = size;
    // The reader count now protects the storage from LockWrite, so other buffers need not wait for
    // the GL calls.
    l.unlock();
    OpenGL::DeleteRetiredArrayBuffers();
    if (!glName)
        glGenBuffers(1, &glName);
    GLStateCache::BindArrayBuffer(glName);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), data, GL_STATIC_DRAW);
    OpenGL::CountArrayBufferUpload(bytes);
    l.lock();
    glVersion = uploading;
    if (--readers == 0)
        mappedData = nullptr;
    l.unlock();
    // A writer may have started waiting during the upload because of the reader counted above.
    Released().notify_all();
    if (uploaded)
        *uploaded = true;
    return glName;
}

uintptr_t BufferObject::GetArrayOffset(int index) const
{
    const std::vector<uint32_t>& t = OffsetTable();
    // An index outside the table gives 0, the same as an array at the start of the buffer, so the
    // result alone does not show a bad index.
    return index >= 0 && index < int(t.size()) ? uintptr_t(t[index]) : 0;
}

bool BufferObject::IsGLCopyCurrent() const
{
    std::lock_guard<std::mutex> g(Mutex());
    return glName != 0 && glVersion == version;
}

bool BufferObject::IsModified() const
{
    std::lock_guard<std::mutex> g(Mutex());
    return modified;
}

int BufferObject::GetReaders() const
{
    std::lock_guard<std::mutex> g(Mutex());
    return readers;
}

int BufferObject::GetWriter() const
{
    std::lock_guard<std::mutex> g(Mutex());
    return writer;
}

int BufferObject::GetBinds() const
{
    std::lock_guard<std::mutex> g(Mutex());
    return binds;
}

BufferObject* BufferObject_Fallback::Create() { return new BufferObject_Fallback; }

void* BufferObject_Fallback::GetArrayPointer(int index, void* data) const
{
    const std::vector<uint32_t>& t = OffsetTable();
    // A null pointer or an index outside the table returns data unchanged. With offsets 0 and 48,
    // index 1 gives the address 48 bytes into data.
    if (index < 0 || index >= int(t.size()) || !data)
        return data;
    return static_cast<uint8_t*>(data) + t[index];
}

void* BufferObject_Fallback::GetArray(int index) const { return GetArrayPointer(index, Storage()); }
