#include "Classes/3D/Resources/BufferObject.h"
#include "Classes/3D/Resources/RenderBufferDescriptor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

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
