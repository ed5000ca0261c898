#pragma once
// Two further octree kinds: triangles held as vertex indices, paired with the coplanar stencil
// triangles, and plain object pointers. Nothing in the system makes either yet. The octants hold
// no vertex positions, so an index-triangle octant over its threshold cannot distribute its
// triangles: Build reports that by throwing "TODO" (as the kinds' other missing operations do).

#include "Classes/3D/Scene/Octrees/GenericOctree.h"
#include "Classes/Base/pilMutableArray.h"

#include <atomic>

struct IndexTriangle {
    int i0 = 0, i1 = 0, i2 = 0;
    float plane[4] = {};  // normal, then d
    int flags = 0;
    float sortKey = 0;
};

class IndexTriangleOctree : public GenericOctree {
public:
    enum : int { RootSplitThreshold = 50, DepthLimit = 7 };

    // A root with an empty box, or with the given one; either makes its own octant pool.
    IndexTriangleOctree();
    explicit IndexTriangleOctree(const AABB& box);
    // A child octant, made by CreateChild in the root's pool.
    struct AsChild {};
    explicit IndexTriangleOctree(AsChild);
    ~IndexTriangleOctree() override;

    // Triangles, plus stencil and unmatched triangles once stencil triangles were added.
    int GetItemCount() const override;
    void LogRender2D(int depth) const override;
    void ClearContent() override;
    void CopyContent(GenericOctree& other) const override;
    GenericOctree* CreateChild(const AABB& box, int depth, int index, GenericOctree* root) override;
    // Throws "TODO" while the octant holds triangles (drawing them is not built).
    void RenderDebug() const override;

    void AddTriangle(int i0, int i1, int i2, const float plane[4], int flags);
    void AddStencilTriangle(int i0, int i1, int i2, const float plane[4], int flags);
    // Below the threshold (or at the depth limit): sorts by key, and with stencil triangles
    // pairs each triangle with the stencil triangles in its plane, moving the unpaired ones to
    // the unmatched list. Above: makes the children and throws "TODO".
    static void Build(IndexTriangleOctree* octant);

    const pilMutableArray<IndexTriangle>& GetTriangles() const { return triangles; }
    const pilMutableArray<IndexTriangle>& GetStencilTriangles() const { return stencilTriangles; }
    const pilMutableArray<IndexTriangle>& GetUnmatchedTriangles() const { return unmatchedTriangles; }
    // The indices of the stencil triangles in the plane of triangle i, or null.
    const pilMutableArray<int>* GetStencilIndices(int i) const { return stencilIndices[i]; }
    bool HasStencilTriangles() const { return hasStencilTriangles; }
    // Octants of this kind alive in the process.
    static int LiveCount() { return liveCount.load(); }

private:
    void clearIndexLists();

    pilMutableArray<IndexTriangle> unmatchedTriangles;
    pilMutableArray<IndexTriangle> triangles;
    pilMutableArray<IndexTriangle> stencilTriangles;
    pilMutableArray<pilMutableArray<int>*> stencilIndices;  // one per triangle
    bool hasStencilTriangles = false;
    static std::atomic<int> liveCount;
};

class ObjectOctree : public GenericOctree {
public:
    enum : int { RootSplitThreshold = 10, DepthLimit = 6 };

    ObjectOctree();
    explicit ObjectOctree(const AABB& box);
    struct AsChild {};
    explicit ObjectOctree(AsChild) {}
    ~ObjectOctree() override;

    int GetItemCount() const override { return objects.GetCount(); }
    void LogRender2D(int depth) const override;
    void ClearContent() override { objects = pilMutableArray<void*>(); }
    // Not built: throws the integer 1.
    void CopyContent(GenericOctree& other) const override;
    GenericOctree* CreateChild(const AABB& box, int depth, int index, GenericOctree* root) override;

    void AddObject(void* object) { objects.Add(object); }
    const pilMutableArray<void*>& GetObjects() const { return objects; }

private:
    pilMutableArray<void*> objects;
};
