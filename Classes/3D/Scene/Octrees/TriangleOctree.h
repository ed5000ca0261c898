#pragma once
// An octant of the triangles of one mesh resource; the ray tests of picking and lighting try
// only the triangles near a ray. After Build only leaves hold triangles, largest first.

#include "Classes/3D/Scene/Octrees/GenericOctree.h"
#include "Classes/Base/pilMutableArray.h"
#include "Classes/Base/pilVector3D.h"

#include <atomic>

struct TriangleOctreeEntry {
    pilVector3D<float> a, b, c;
    float plane[4] = {};  // unit normal of (b - a) x (c - a), then d = -normal . a
    int flags = 0;
    int index = 0;
    float areaSquared = 0;

    // The entry of a triangle: its plane (a zero normal stays zero) and squared doubled area.
    static TriangleOctreeEntry Make(const pilVector3D<float>& a, const pilVector3D<float>& b,
                                    const pilVector3D<float>& c, int index, int flags = 0);
    // Squared length of (b - a) x (c - a).
    float ComputeAreaSquared() const;
};

// All three corners strictly beyond one face of the box (above its maximum or below its
// minimum on one axis): the triangle cannot reach it.
bool CornersBeyondOneFace(const pilVector3D<float>& a, const pilVector3D<float>& b, const pilVector3D<float>& c,
                          const AABB& box);

class TriangleOctree : public GenericOctree {
public:
    enum : int { RootSplitThreshold = 50, DepthLimit = 50 };

    // A root (50 triangles before a split, depth 50 at most); its pool is set by the owner.
    TriangleOctree();
    ~TriangleOctree() override;

    int GetItemCount() const override { return GetTriangleCount(); }
    void LogRender2D(int depth) const override { Describe(depth); }
    void ClearContent() override { ClearTriangles(); }
    void CopyContent(GenericOctree& other) const override;
    GenericOctree* CreateChild(const AABB& box, int depth, int index, GenericOctree* root) override;
    void RenderDebug() const override;

    // Splits the octant and its descendants; the stop flag, when set, ends it after one level.
    static void Build(TriangleOctree* octant, const std::atomic<bool>* stop = nullptr);

    int GetTriangleCount() const { return triangles.GetCount(); }
    const TriangleOctreeEntry& GetTriangle(int i) const { return triangles[i]; }
    const pilMutableArray<TriangleOctreeEntry>& GetTriangles() const { return triangles; }
    void Describe(int depth) const;
    void ClearTriangles();
    void AddTriangle(const TriangleOctreeEntry& entry) { triangles.Add(entry); }
    // Room for n triangles in an empty octant, so that filling it is linear.
    void ReserveTriangles(int n)
    {
        if (triangles.IsEmpty())
            triangles.Reallocate(n, 1);
    }

private:
    pilMutableArray<TriangleOctreeEntry> triangles;
};
