#include "Classes/3D/Scene/DebugAids.h"
#include "Classes/3D/Scene/Octrees/TriangleOctree.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"
#include "SceneTestSupport.h"

#include <QtGui/QOpenGLContext>
#include <gtest/gtest.h>

namespace {
// A root with its own octant pool, three children and a grandchild under each.
MemoryPool<TriangleOctree>* makeTree(TriangleOctree*& root)
{
    auto* pool = new MemoryPool<TriangleOctree>;
    root = new TriangleOctree;
    root->SetOctantPool(pool);
    for (int i = 0; i < 8; i += 3) {
        auto* child = new (pool->Alloc()) TriangleOctree;
        root->SetChild(i, child);
        child->SetChild(0, new (pool->Alloc()) TriangleOctree);
    }
    return pool;
}
}  // namespace

TEST(OctreeTeardown, SubtreesGoBackToTheRootsPool)
{
    TriangleOctree* root;
    MemoryPool<TriangleOctree>* pool = makeTree(root);
    EXPECT_EQ(pool->BlockCount(), 1);
    GenericOctree::FreeSubtree(root);
    EXPECT_FALSE(root->HasChildren());
    EXPECT_EQ(pool->BlockCount(), 0);
    delete root;  // destroys the pool with it

    // A root deleted without FreeSubtree still returns its grandchildren to the pool.
    pool = makeTree(root);
    const std::string out = captureStdout([&] { delete root; });
    EXPECT_EQ(out, "");
}

TEST(OctreeTeardown, DescribeIndentsByDepth)
{
    TriangleOctree octant;
    for (int i = 0; i < 12; ++i)
        octant.AddTriangle(TriangleOctreeEntry{});
    fw::LogCapture log;
    octant.Describe(2);
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_EQ(log.lines()[0], "          12 triangles");
    octant.ClearTriangles();
    EXPECT_EQ(octant.GetTriangleCount(), 0);
}

TEST(DebugAids, PrintsAndCornerMarks)
{
    pilTransform3D<float> t = pilTransform3D<float>::Translation({1, 2, 3});
    const std::string out = captureStdout([&] {
        PrintVector("v", {1, 2.5f, -3});
        PrintTransform("t", t);
        PrintAABB("b", AABB{0, 0, 0, 2, 4, 6});
    });
    EXPECT_EQ(out, "v ( 1.00,  2.50, -3.00)\n"
                   "t:\nx:  1.00;  0.00;  0.00;  0.00\ny:  0.00;  1.00;  0.00;  0.00\n"
                   "z:  0.00;  0.00;  1.00;  0.00\np:  1.00;  2.00;  3.00;  1.00\n"
                   "b:\n 0.00,  2.00 ( 2.00);   0.00,  4.00 ( 4.00);   0.00,  6.00 ( 6.00)\n");
    const auto v = AABBCornerSegments(AABB{0, 0, 0, 10, 10, 10}, 5, 10);
    ASSERT_EQ(v.size(), 48u);
    EXPECT_EQ(v[0], (pilVector3D<float>{-5, -5, -5}));
    EXPECT_EQ(v[1], (pilVector3D<float>{5, -5, -5}));   // along x into the box
    EXPECT_EQ(v[47], (pilVector3D<float>{15, 15, 5}));  // the far corner, along z inwards
    EXPECT_GE(GetProcessorCount(), 1);
    // Earlier tests of the run may have left a context current, or logged the line already.
    if (QOpenGLContext* current = QOpenGLContext::currentContext())
        current->doneCurrent();
    fw::resetLogOnce();
    fw::LogCapture log;
    DrawAABBCorners(AABB{}, 5, 10);  // no GL context in this test: nothing drawn
    EXPECT_TRUE(log.contains("DrawAABBCorners - current GL context absent"));
}
