#pragma once
// An octant of the triangles of one mesh resource; the ray tests of picking and lighting try
// only the triangles near a ray.

#include "Classes/3D/Scene/Octrees/GenericOctree.h"
#include "Classes/Base/pilMutableArray.h"
#include "Classes/Base/pilVector3D.h"

struct TriangleOctreeEntry {
    pilVector3D<float> a, b, c;
    float plane[4] = {};  // unit normal of (b - a) x (c - a), then d = -normal . a
    int flags = 0;
    int index = 0;
    float areaSquared = 0;
};

class TriangleOctree : public GenericOctree {
public:
    TriangleOctree() = default;
    ~TriangleOctree() override;

    int GetItemCount() const override { return GetTriangleCount(); }
    void LogRender2D(int depth) const override { Describe(depth); }
    void ClearContent() override { ClearTriangles(); }

    int GetTriangleCount() const { return triangles.GetCount(); }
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
