#include "Classes/3D/Scene/Octrees/IndexTriangleOctree.h"
#include "Platform/Core/Log.h"

#include <gtest/gtest.h>

namespace {
const float kFloorPlane[4] = {0, 1, 0, 0};
const float kWallPlane[4] = {1, 0, 0, -2};
const float kNearlyFloor[4] = {0, 0.999f, 0.0447f, 0.005f};  // within 0.01 of the floor's plane
}  // namespace

TEST(IndexTriangleOctree, PairsTrianglesWithTheStencilsInTheirPlane)
{
    const int before = IndexTriangleOctree::LiveCount();
    {
        IndexTriangleOctree o(AABB{0, 0, 0, 4, 4, 4});
        EXPECT_EQ(IndexTriangleOctree::LiveCount(), before + 1);
        o.AddTriangle(0, 1, 2, kFloorPlane, 0);
        o.AddTriangle(3, 4, 5, kWallPlane, 0);
        o.AddTriangle(6, 7, 8, kFloorPlane, 2);
        EXPECT_EQ(o.GetItemCount(), 3);
        o.AddStencilTriangle(9, 10, 11, kNearlyFloor, 0);
        EXPECT_TRUE(o.HasStencilTriangles());
        EXPECT_EQ(o.GetItemCount(), 4);
        IndexTriangleOctree::Build(&o);
        // The wall triangle has no stencil in its plane: it moved to the unmatched list.
        ASSERT_EQ(o.GetTriangles().GetCount(), 2);
        ASSERT_EQ(o.GetUnmatchedTriangles().GetCount(), 1);
        EXPECT_EQ(o.GetUnmatchedTriangles()[0].i0, 3);
        for (int i = 0; i < 2; ++i) {
            ASSERT_NE(o.GetStencilIndices(i), nullptr);
            EXPECT_EQ(o.GetStencilIndices(i)->GetCount(), 1);
        }
        EXPECT_EQ(o.GetItemCount(), 4);

        IndexTriangleOctree copy;
        o.CopyContent(copy);
        EXPECT_EQ(copy.GetTriangles().GetCount(), 2);
        ASSERT_NE(copy.GetStencilIndices(1), nullptr);
        EXPECT_NE(copy.GetStencilIndices(1), o.GetStencilIndices(1));  // its own lists

        fw::LogCapture log;
        o.LogRender2D(0);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0], "LogRender2D - unimplementend");
    }
    EXPECT_EQ(IndexTriangleOctree::LiveCount(), before);
}

TEST(IndexTriangleOctree, SortsByKeyAndReportsTheMissingSplit)
{
    IndexTriangleOctree small;
    for (int i = 0; i < 3; ++i)
        small.AddTriangle(i, i, i, kFloorPlane, 0);
    IndexTriangleOctree::Build(&small);
    EXPECT_EQ(small.GetTriangles().GetCount(), 3);

    IndexTriangleOctree big(AABB{0, 0, 0, 4, 4, 4});
    for (int i = 0; i < 51; ++i)
        big.AddTriangle(i, i, i, kFloorPlane, 0);
    EXPECT_THROW(IndexTriangleOctree::Build(&big), const char*);
    ASSERT_TRUE(big.HasChildren());
    EXPECT_EQ(big.GetChild(5)->GetBounds(), (AABB{2, 0, 2, 4, 2, 4}));
    EXPECT_EQ(static_cast<IndexTriangleOctree*>(big.GetChild(5))->GetSplitThreshold(), 100);
    EXPECT_EQ(static_cast<IndexTriangleOctree*>(big.GetChild(5))->GetMaxDepth(), 7);
    GenericOctree::FreeSubtree(&big);
    EXPECT_EQ(big.GetItemCount(), 0);
}

TEST(ObjectOctree, HoldsPointersAndReportsTheMissingCopy)
{
    ObjectOctree o(AABB{0, 0, 0, 2, 2, 2});
    int a = 0, b = 0;
    o.AddObject(&a);
    o.AddObject(&b);
    EXPECT_EQ(o.GetItemCount(), 2);
    EXPECT_EQ(o.GetSplitThreshold(), 10);
    GenericOctree* child = o.EnsureChild(3);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetSplitThreshold(), 20);
    EXPECT_EQ(child->GetMaxDepth(), 6);
    ObjectOctree other;
    EXPECT_THROW(o.CopyContent(other), int);
    GenericOctree::FreeSubtree(&o);
    EXPECT_EQ(o.GetItemCount(), 0);
}
