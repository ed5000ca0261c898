#include "Classes/3D/Resources/BufferObject.h"
#include "Classes/3D/Resources/RenderBufferDescriptor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

TEST(BufferObject, LocksAndBindings)
{
    std::unique_ptr<BufferObject> b(BufferObject_Fallback::Create());
    // Without storage a read lock answers null and takes nothing; its unlock does nothing.
    EXPECT_EQ(b->LockRead(), nullptr);
    EXPECT_EQ(b->GetReaders(), 0);
    b->UnlockRead();
    EXPECT_EQ(b->GetReaders(), 0);

    b->Resize(64);
    ASSERT_NE(b->LockWrite(), nullptr);
    EXPECT_FALSE(b->Bind());  // a writer holds it
    b->UnlockWrite(true);
    EXPECT_TRUE(b->IsModified());
    EXPECT_TRUE(b->Bind());
    EXPECT_FALSE(b->IsModified());
    b->Unbind();
    EXPECT_EQ(b->GetBinds(), 0);

    // A busy buffer answers null to a light-map worker instead of throwing.
    ASSERT_NE(b->TryLockReadWrite(), nullptr);
    EXPECT_EQ(b->TryLockReadWrite(), nullptr);
    b->UnlockReadWrite(false);
    EXPECT_EQ(b->GetReaders(), 0);
    EXPECT_EQ(b->GetWriter(), 0);
    // An unbalanced unlock is logged and changes nothing.
    b->UnlockReadWrite(false);
    b->UnlockWrite(false);
    EXPECT_EQ(b->GetWriter(), 0);
}

TEST(BufferObject, ResizeKeepsContentsOnlyAtTheSameSize)
{
    std::unique_ptr<BufferObject> b(BufferObject_Fallback::Create());
    b->Resize(16);
    auto* d = static_cast<uint8_t*>(b->LockWrite());
    std::memset(d, 7, 16);
    b->UnlockWrite(true);
    b->Resize(16);
    d = static_cast<uint8_t*>(b->LockRead());
    EXPECT_EQ(d[15], 7);
    b->UnlockRead();
    b->Resize(32);
    EXPECT_EQ(b->GetSize(), 32u);
    b->Resize(0);
    EXPECT_EQ(b->LockRead(), nullptr);
}

TEST(BufferObject, WriterWaitsForReadersWithoutSpinning)
{
    std::unique_ptr<BufferObject> b(BufferObject_Fallback::Create());
    b->Resize(8);
    ASSERT_NE(b->LockRead(), nullptr);
    std::atomic<bool> wrote{false};
    std::thread writer([&] {
        b->LockWrite();
        wrote = true;
        b->UnlockWrite(true);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(wrote.load());
    b->UnlockRead();
    writer.join();
    EXPECT_TRUE(wrote.load());
}

namespace {
// Every byte of a buffer's storage set to its mark.
void mark(BufferObject& b, uint8_t mark)
{
    auto* data = static_cast<uint8_t*>(b.LockWrite());
    ASSERT_NE(data, nullptr);
    std::memset(data, mark, b.GetSize());
    b.UnlockWrite(true);
}
bool holdsMark(BufferObject& b, uint8_t mark)
{
    const auto* data = static_cast<const uint8_t*>(b.LockRead());
    bool all = data != nullptr;
    for (uint32_t i = 0; all && i < b.GetSize(); ++i)
        all = data[i] == mark;
    b.UnlockRead();
    return all;
}
}  // namespace

TEST(BufferStorage, ABlockInUseIsNeverHandedOutAgain)
{
    // Storage kept by one buffer while others of many sizes come and go, some at the same size,
    // some shared: each keeps what it wrote; the pool gives everything back once nothing uses it.
    const BufferStorage::Counts start = BufferStorage::GetCounts();
    std::unique_ptr<BufferObject> held(BufferObject_Fallback::Create());
    held->Resize(192);
    mark(*held, 0xA5);
    std::unique_ptr<BufferObject> large(BufferObject_Fallback::Create());
    large->Resize(BufferStorage::LargestPooled + 1);
    mark(*large, 0x3C);
    std::vector<std::unique_ptr<BufferObject>> others;
    for (int round = 0; round < 3; ++round) {
        for (uint32_t bytes : {16u, 180u, 192u, 200u, 1000u, 4096u}) {
            others.emplace_back(BufferObject_Fallback::Create());
            others.back()->Resize(bytes);
            mark(*others.back(), uint8_t(others.size()));
        }
        // A sharer keeps the storage after its owner is gone.
        std::unique_ptr<BufferObject> sharer(new BufferObject_Fallback(*static_cast<BufferObject_Fallback*>(others.back().get())));
        others.back().reset();
        others.back() = std::move(sharer);
        for (size_t i = 0; i < others.size(); i += 2)
            if (others[i])
                others[i]->Resize(others[i]->GetSize() == 192 ? 176 : 0);  // freed or made anew
        for (size_t i = 0; i < others.size(); ++i)
            if (others[i] && others[i]->GetSize())
                mark(*others[i], uint8_t(100 + i));
        for (size_t i = 0; i < others.size(); ++i) {
            if (others[i] && others[i]->GetSize()) {
                EXPECT_TRUE(holdsMark(*others[i], uint8_t(100 + i))) << "buffer " << i << " round " << round;
            }
        }
        EXPECT_TRUE(holdsMark(*held, 0xA5)) << "round " << round;
        EXPECT_TRUE(holdsMark(*large, 0x3C));
    }
    others.clear();
    large.reset();
    EXPECT_EQ(BufferStorage::GetCounts().blocksInUse, start.blocksInUse + 1);
    held.reset();
    const BufferStorage::Counts end = BufferStorage::GetCounts();
    EXPECT_EQ(end.blocksInUse, start.blocksInUse);
    EXPECT_LE(end.slabs, std::max(start.slabs, BufferStorage::EmptySlabsKept + 1));
}

TEST(BufferStorage, SlabsEmptiedWhileOthersLiveGoBack)
{
    // One buffer made first lives on while the many made after it (a preview's, twelve
    // megabytes of them) are dropped: the slabs that held them go back to the heap.
    std::unique_ptr<BufferObject> held(BufferObject_Fallback::Create());
    held->Resize(256);
    mark(*held, 0x5A);
    const BufferStorage::Counts before = BufferStorage::GetCounts();
    std::vector<std::unique_ptr<BufferObject>> preview;
    for (int i = 0; i < 100000; ++i) {
        preview.emplace_back(BufferObject_Fallback::Create());
        preview.back()->Resize(i % 2 ? 96 : 160);
    }
    EXPECT_GT(BufferStorage::GetCounts().slabs, before.slabs + 2 * BufferStorage::EmptySlabsKept);
    // Dropped in an order that empties no slab until most of them are gone.
    for (size_t i = 0; i < preview.size(); i += 2)
        preview[i].reset();
    for (size_t i = 1; i < preview.size(); i += 2)
        preview[i].reset();
    const BufferStorage::Counts after = BufferStorage::GetCounts();
    EXPECT_EQ(after.blocksInUse, before.blocksInUse);
    EXPECT_LE(after.slabs, before.slabs + BufferStorage::EmptySlabsKept + 1);
    EXPECT_TRUE(holdsMark(*held, 0x5A));
    // What is still on the free lists is handed out sound.
    std::unique_ptr<BufferObject> next(BufferObject_Fallback::Create());
    next->Resize(96);
    mark(*next, 0x11);
    EXPECT_TRUE(holdsMark(*held, 0x5A));
    EXPECT_TRUE(holdsMark(*next, 0x11));
}

TEST(BufferStorage, AWorkersBlocksComeFromSlabsOfTheirOwn)
{
    // A block the main thread frees serves the main thread again, not a worker, whichever thread
    // frees it; a worker's block freed on the main thread goes back to the workers' slabs.
    std::unique_ptr<BufferObject> keep(BufferObject_Fallback::Create());
    keep->Resize(64);  // holds the main thread's slab
    auto address = [](BufferObject& b) {
        void* at = b.LockRead();
        b.UnlockRead();
        return at;
    };
    std::unique_ptr<BufferObject> mainMade(BufferObject_Fallback::Create());
    mainMade->Resize(208);
    void* mainBlock = address(*mainMade);
    std::unique_ptr<BufferObject> workerMade;
    void* workerBlock = nullptr;
    void* workerAfterMainFreed = nullptr;
    std::thread([&] {
        workerMade.reset(BufferObject_Fallback::Create());
        workerMade->Resize(208);
        workerBlock = address(*workerMade);
        mainMade.reset();  // freed on the worker
        std::unique_ptr<BufferObject> again(BufferObject_Fallback::Create());
        again->Resize(208);
        workerAfterMainFreed = address(*again);
    }).join();
    EXPECT_NE(workerAfterMainFreed, mainBlock) << "the main thread's block went to a worker";
    std::unique_ptr<BufferObject> mainAgain(BufferObject_Fallback::Create());
    mainAgain->Resize(208);
    EXPECT_EQ(address(*mainAgain), mainBlock);
    workerMade.reset();  // a worker's block freed on the main thread
    std::unique_ptr<BufferObject> mainThird(BufferObject_Fallback::Create());
    mainThird->Resize(208);
    EXPECT_NE(address(*mainThird), workerBlock);
}

TEST(BufferStorage, AFreedBlockServesTheNextOfItsSize)
{
    std::unique_ptr<BufferObject> keep(BufferObject_Fallback::Create());
    keep->Resize(64);  // holds the pool open
    std::unique_ptr<BufferObject> a(BufferObject_Fallback::Create());
    a->Resize(192);
    void* was = a->LockRead();
    a->UnlockRead();
    const BufferStorage::Counts before = BufferStorage::GetCounts();
    a.reset();
    EXPECT_EQ(BufferStorage::GetCounts().freeBlocks, before.freeBlocks + 1);
    std::unique_ptr<BufferObject> b(BufferObject_Fallback::Create());
    b->Resize(190);  // the same size class
    EXPECT_EQ(b->LockRead(), was);
    b->UnlockRead();
    const BufferStorage::Counts after = BufferStorage::GetCounts();
    EXPECT_EQ(after.freeBlocks, before.freeBlocks);
    EXPECT_EQ(after.slabs, before.slabs);
    // Another size takes a block of its own.
    std::unique_ptr<BufferObject> c(BufferObject_Fallback::Create());
    c->Resize(320);
    EXPECT_NE(c->LockRead(), was);
    c->UnlockRead();
}

TEST(RenderBufferDescriptor, LayoutTable)
{
    using D = RenderBufferDescriptor;
    struct Case {
        uint32_t flags;
        uint32_t bytes;
        std::vector<uint32_t> offsets;
        int vertices, diffuse, detail, lightMap, normals, colors;
    } cases[] = {
        {D::Vertices | D::Normals, 144, {0, 72}, 0, -1, -1, -1, 1, -1},
        {D::Vertices | D::DiffuseTexCoords | D::Normals, 192, {0, 72, 120}, 0, 1, -1, -1, 2, -1},
        {D::Colors | D::LightMapTexCoords, 66, {0, 48}, -1, -1, -1, 0, -1, 1},
        {D::DataPerTriangle, 0, {}, -1, -1, -1, -1, -1, -1},
    };
    for (const Case& c : cases) {
        RenderBufferDescriptor laid;
        std::unique_ptr<BufferObject> b(LayoutRenderBuffer(D::With(6, c.flags), nullptr, laid, false));
        EXPECT_EQ(b->GetSize(), c.bytes) << c.flags;
        EXPECT_EQ(b->OffsetTable(), c.offsets) << c.flags;
        EXPECT_EQ(laid.verticesIndex, c.vertices) << c.flags;
        EXPECT_EQ(laid.diffuseTexCoordsIndex, c.diffuse) << c.flags;
        EXPECT_EQ(laid.detailTexCoordsIndex, c.detail) << c.flags;
        EXPECT_EQ(laid.lightMapTexCoordsIndex, c.lightMap) << c.flags;
        EXPECT_EQ(laid.normalsIndex, c.normals) << c.flags;
        EXPECT_EQ(laid.colorsIndex, c.colors) << c.flags;
    }
}

TEST(RenderBufferDescriptor, RelayoutCarriesOverOrStartsWhite)
{
    using D = RenderBufferDescriptor;
    RenderBufferDescriptor laid;
    std::unique_ptr<BufferObject> b(LayoutRenderBuffer(D::With(3, D::Vertices | D::Normals), nullptr, laid, false));
    auto* f = static_cast<float*>(b->LockWrite());
    for (int i = 0; i < 18; ++i)
        f[i] = float(i);
    b->UnlockWrite(true);

    LayoutRenderBuffer(D::With(3, D::Vertices | D::LightMapTexCoords | D::Normals), b.get(), laid, true);
    EXPECT_EQ(laid.normalsIndex, 2);
    f = static_cast<float*>(b->LockRead());
    EXPECT_EQ(f[8], 8.0f);                                     // last position coordinate
    const float* normals = static_cast<float*>(b->GetArrayPointer(laid.normalsIndex, f));
    EXPECT_EQ(normals[0], 9.0f);
    EXPECT_EQ(normals[8], 17.0f);
    b->UnlockRead();

    LayoutRenderBuffer(D::With(3, D::Colors), b.get(), laid, false);
    auto* c = static_cast<uint8_t*>(b->LockRead());
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(c[i], 255) << i;
    b->UnlockRead();

    LayoutRenderBuffer(D::With(3, 0), b.get(), laid, false);
    EXPECT_EQ(b->GetSize(), 0u);
    EXPECT_TRUE(b->OffsetTable().empty());
}

TEST(RenderBufferDescriptor, DescribeNamesTheFlags)
{
    using D = RenderBufferDescriptor;
    RenderBufferDescriptor laid;
    std::unique_ptr<BufferObject> b(LayoutRenderBuffer(D::With(6, D::Vertices | D::Normals), nullptr, laid, false));
    EXPECT_EQ(laid.Describe(), "vertexCount 6\rflags { Normals Vertices }\rdiffuseTexCoordsIndex -1\r"
                               "detailTexCoordsIndex -1\rlightMapTexCoordsIndex -1\rverticesIndex 0\r"
                               "normalsIndex 1\rcolorsIndex -1");
}
