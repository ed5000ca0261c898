#pragma once
// The vertex attribute blocks of one render buffer, guarded between the threads that use them:
// the main thread binds to draw, the scene's modification worker and the light-map workers
// lock to read or write. One process-wide mutex guards the counters of every buffer; waiters
// sleep on a condition instead of polling.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

class BufferObject {
public:
    BufferObject();
    BufferObject(const BufferObject& other);
    BufferObject& operator=(const BufferObject&) = delete;
    virtual ~BufferObject();

    // Gives up this buffer's own storage and shares the other's (not its offset table).
    virtual BufferObject* Share(BufferObject* other);
    // Discards the contents when the size changes; nothing happens at the same size.
    virtual void Resize(uint32_t byteSize);
    // Null (and no lock) without storage; the matching unlock then does nothing.
    virtual void* LockRead();
    virtual void* LockWrite();
    // Null when the buffer is busy: a light-map worker then skips or retries.
    virtual void* TryLockReadWrite();
    virtual void UnlockRead();
    virtual void UnlockWrite(bool changed);
    virtual void UnlockReadWrite(bool changed);
    // Block `index` inside data handed out by a lock; data itself beyond the offset table.
    virtual void* GetArrayPointer(int index, void* data) const = 0;
    // Block `index` of the storage, to hand to GL.
    virtual void* GetArray(int index) const = 0;
    // False while a writer holds the buffer.
    virtual bool Bind();
    virtual void Unbind();
    virtual bool Rebind();
    virtual void FreeStorage();
    virtual void MarkModified();

    std::vector<uint32_t>& OffsetTable() { return *offsetTable; }
    const std::vector<uint32_t>& OffsetTable() const { return *offsetTable; }
    uint32_t GetSize() const { return size; }
    bool IsModified() const;
    int GetReaders() const;
    int GetWriter() const;
    int GetBinds() const;

    // The buffer-object mutex: also taken while block pointers are handed to GL.
    static std::mutex& Mutex();

    // The GL buffer object holding a copy of the storage, uploaded again when the storage changed
    // since; bound to GL_ARRAY_BUFFER when it was uploaded. 0 without storage or while a writer
    // holds it: the caller then hands the client arrays. Main thread, a context current.
    unsigned int GLArrayBuffer(bool* uploaded = nullptr);
    // Byte offset of block `index` in the storage (and in its GL copy).
    uintptr_t GetArrayOffset(int index) const;
    // Whether the GL copy holds what the storage holds now.
    bool IsGLCopyCurrent() const;
    // Grows with every change of the storage: a copy made of it is stale once this moved.
    uint64_t GetVersion() const { return version.load(std::memory_order_acquire); }
    // Never the same for two buffers of the process, even at one address after another.
    uint64_t GetSerial() const { return serial; }
    // Grows with every buffer made and every change of any buffer's storage: what was drawn from
    // the buffers as they were is current while it stands still.
    static uint64_t ChangeCount();

protected:
    uint8_t* Storage() const { return storage; }

private:
    void giveUpShare(bool destroying);
    void noteChanged();
    static std::condition_variable& Released();

    bool modified = true;
    // Counts the changes of the storage; the GL copy holds glVersion of them.
    std::atomic<uint64_t> version{1};
    const uint64_t serial;
    uint64_t glVersion = 0;
    unsigned int glName = 0;
    int* sharedCount;
    std::vector<uint32_t>* offsetTable;
    void* mappedData = nullptr;
    int readers = 0;
    int writer = 0;
    int binds = 0;
    uint8_t* storage = nullptr;
    uint32_t size = 0;
};

// Where the storage of render buffers comes from. A scene holds a few small buffers per mesh (a
// wall's side is a few hundred bytes), made and dropped by the hundred thousand as a preview
// opens and closes: blocks up to LargestPooled bytes are cut from shared slabs and a freed block
// is handed out again for the next one of its size; once EmptySlabsKept slabs hold no block in
// use, those go back to the heap. The main thread and the scene workers cut from slabs of their
// own. Larger storage is the heap's.
namespace BufferStorage {
constexpr uint32_t LargestPooled = 4096;
constexpr size_t EmptySlabsKept = 16;  // of 256 KB each
void* Allocate(uint32_t bytes);
// bytes as allocated.
void Free(void* block, uint32_t bytes);
struct Counts {
    size_t slabs = 0;
    size_t blocksInUse = 0;
    size_t freeBlocks = 0;  // waiting to be handed out again
};
Counts GetCounts();
}  // namespace BufferStorage

// Blocks in client memory, handed to GL as client arrays: the kind every render buffer uses.
class BufferObject_Fallback : public BufferObject {
public:
    static BufferObject* Create();
    void* GetArrayPointer(int index, void* data) const override;
    void* GetArray(int index) const override;
};
