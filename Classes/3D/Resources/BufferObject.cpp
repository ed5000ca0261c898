#include "Classes/3D/Resources/BufferObject.h"

#include "Classes/3D/Resources/GLStateCache.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "Platform/Core/Log.h"
#include "Platform/GL/GL.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

namespace {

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
constexpr size_t kSlabBytes = size_t(256) * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::mutex mutex;
    FreeBlock* free[kClasses] = {};
    uint8_t* bump = nullptr;
    uint8_t* bumpEnd = nullptr;
    std::vector<void*> slabs;
    size_t inUse = 0;
    size_t freeBlocks = 0;

    // With no block in use every slab goes back: a scene's peak is not held for ever.
    void releaseAll()
    {
        for (void* slab : slabs)
            std::free(slab);
        slabs.clear();
        std::fill(std::begin(free), std::end(free), nullptr);
        bump = bumpEnd = nullptr;
        freeBlocks = 0;
    }
};

Pool& pool()
{
    static Pool* p = new Pool;  // buffers die on any thread, until the end of the process
    return *p;
}

int classOf(uint32_t bytes) { return int((bytes + kStep - 1) / kStep) - 1; }
}  // namespace

void* Allocate(uint32_t bytes)
{
    if (bytes == 0)
        return nullptr;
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
        return b;
    }
    if (size_t(p.bumpEnd - p.bump) < blockBytes) {
        auto* slab = static_cast<uint8_t*>(std::malloc(kSlabBytes));
        if (!slab)
            return nullptr;
        p.slabs.push_back(slab);
        p.bump = slab;
        p.bumpEnd = slab + kSlabBytes;
    }
    void* b = p.bump;
    p.bump += blockBytes;
    ++p.inUse;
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
    Pool& p = pool();
    std::lock_guard<std::mutex> g(p.mutex);
    if (--p.inUse == 0) {
        p.releaseAll();
        return;
    }
    auto* b = static_cast<FreeBlock*>(block);
    const int c = classOf(bytes);
    b->next = p.free[c];
    p.free[c] = b;
    ++p.freeBlocks;
}

Counts GetCounts()
{
    Pool& p = pool();
    std::lock_guard<std::mutex> g(p.mutex);
    return {p.slabs.size(), p.inUse, p.freeBlocks};
}
}  // namespace BufferStorage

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
    gChanges.fetch_add(1, std::memory_order_acq_rel);
    return next++;
}
}  // namespace

uint64_t BufferObject::ChangeCount() { return gChanges.load(std::memory_order_acquire); }

void BufferObject::noteChanged()
{
    ++version;
    gChanges.fetch_add(1, std::memory_order_acq_rel);
}

BufferObject::BufferObject() : serial(nextSerial()), sharedCount(new int(1)), offsetTable(new std::vector<uint32_t>) {}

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
        BufferStorage::Free(storage, size);
        storage = static_cast<uint8_t*>(BufferStorage::Allocate(byteSize));
        size = storage ? byteSize : 0;
    }
    MarkModified();
}

void* BufferObject::LockRead()
{
    std::unique_lock<std::mutex> l(Mutex());
    if (!storage)
        return nullptr;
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
        if (!storage && writer == 0)
            return;
        if (writer == 0 || readers != 0) {
            fw::logf("%s - %@ : %i", "UnlockWrite", "writer", writer);
            return;
        }
        writer = 0;
        if (changed) {
            modified = true;
            noteChanged();
        }
        mappedData = nullptr;
    }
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
    ++binds;
    if (modified) {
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
    const uint64_t uploading = version;
    const void* data = storage;
    const uint32_t bytes = size;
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
    Released().notify_all();
    if (uploaded)
        *uploaded = true;
    return glName;
}

uintptr_t BufferObject::GetArrayOffset(int index) const
{
    const std::vector<uint32_t>& t = OffsetTable();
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
    if (index < 0 || index >= int(t.size()) || !data)
        return data;
    return static_cast<uint8_t*>(data) + t[index];
}

void* BufferObject_Fallback::GetArray(int index) const { return GetArrayPointer(index, Storage()); }
