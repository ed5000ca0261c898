#pragma once
// Two further octree kinds, which nothing in the program makes yet: triangles held as vertex
// indices into the root's vertex list, paired with the stencil triangles in their plane (so a
// ray passes a triangle where a paired stencil triangle cuts it), and plain objects with their
// boxes. Both split, sort and answer rays like the mesh and triangle octrees.

#include "Classes/3D/Scene/Octrees/GenericOctree.h"
#include "Classes/Base/pilMutableArray.h"
#include "Classes/Base/pilVector3D.h"

#include <atomic>
#include <vector>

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
    // The triangles' edges (those whose corners are in the vertex list), then the boxes.
    void RenderDebug() const override;

    // The corners the indices of the whole tree refer to (kept in the root).
    void SetVertices(std::vector<pilVector3D<float>> positions);
    const std::vector<pilVector3D<float>>& GetVertices() const;
    // Corners of a triangle of this tree; false when an index is outside the vertex list.
    bool Corners(const IndexTriangle& t, pilVector3D<float>& a, pilVector3D<float>& b, pilVector3D<float>& c) const;

    void AddTriangle(int i0, int i1, int i2, const float plane[4], int flags);
    void AddStencilTriangle(int i0, int i1, int i2, const float plane[4], int flags);
    // The whole record, sort key included.
    void AddTriangle(const IndexTriangle& triangle);
    void AddStencilTriangle(const IndexTriangle& triangle);

    // A root first grows to hold every corner (by 0.2 beyond them). Above the threshold (and below the depth limit): eight children, each given the triangles
    // and stencil triangles whose corners reach its box, then built in turn. A leaf sorts by
    // key, and with stencil triangles pairs each triangle with those in its plane, moving the
    // unpaired ones to the unmatched list. An octant whose triangles have a corner outside the
    // vertex list cannot be split: it stays a leaf (logged).
    static void Build(IndexTriangleOctree* octant);

    const pilMutableArray<IndexTriangle>& GetTriangles() const { return triangles; }
    const pilMutableArray<IndexTriangle>& GetStencilTriangles() const { return stencilTriangles; }
    const pilMutableArray<IndexTriangle>& GetUnmatchedTriangles() const { return unmatchedTriangles; }
    // The indices of the stencil triangles in the plane of triangle i, or null.
    const pilMutableArray<int>* GetStencilIndices(int i) const
    {
        return i >= 0 && i < stencilIndices.GetCount() ? stencilIndices[i] : nullptr;
    }
    bool HasStencilTriangles() const { return hasStencilTriangles; }
    // Octants of this kind alive in the process.
    static int LiveCount() { return liveCount.load(); }

private:
    void clearIndexLists();
    void pairWithStencils();
    bool allCornersKnown() const;
    static void distribute(const IndexTriangleOctree& from, const pilMutableArray<IndexTriangle>& list,
                           IndexTriangleOctree* (&kids)[8], bool stencil);

    pilMutableArray<IndexTriangle> unmatchedTriangles;
    pilMutableArray<IndexTriangle> triangles;
    pilMutableArray<IndexTriangle> stencilTriangles;
    pilMutableArray<pilMutableArray<int>*> stencilIndices;  // one per triangle
    bool hasStencilTriangles = false;
    std::vector<pilVector3D<float>> vertices;  // in the root
    static std::atomic<int> liveCount;
};

// A ray through an index-triangle octree: the first triangle that blocks it, or the nearest one
// it meets. Triangles seen from their front side stop it (edges included), except where it
// crosses a stencil triangle paired with the triangle. A hit counts only in the octant holding
// its point (the pairs are made per leaf), so the walk stops at the first octant that accepts one.
class IndexTriangleOctreeNodeVisitor_RayTracing : public GenericOctree::Visitor {
public:
    enum class Mode { AnyHit, Closest };
    IndexTriangleOctreeNodeVisitor_RayTracing(Mode mode, float maxDistance);
    bool Visit(GenericOctree& octant, const Ray& ray) override;

    bool HasHit() const { return hasHit; }
    const IndexTriangle& GetHitTriangle() const { return hitTriangle; }
    float GetHitDistance() const { return hitDistance; }
    const pilVector3D<float>& GetHitPoint() const { return hitPoint; }

private:
    bool tryTriangle(const IndexTriangleOctree& octant, const IndexTriangle& t, const pilMutableArray<int>* stencils,
                     const Ray& ray);

    Mode mode;
    float limit;
    bool hasHit = false;
    IndexTriangle hitTriangle;
    float hitDistance = 0;
    pilVector3D<float> hitPoint;
};

struct ObjectOctreeEntry {
    void* object = nullptr;
    AABB box;
};

// What an object octree asks of its objects: where a ray meets one (its hit within the box it
// was added with).
class ObjectRayTest {
public:
    virtual ~ObjectRayTest() = default;
    // True with the ray parameter of the hit when the ray meets the object at 0 <= t < limit.
    virtual bool IntersectObject(void* object, const Ray& ray, float limit, float& t) = 0;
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
    void ClearContent() override { objects = pilMutableArray<ObjectOctreeEntry>(); }
    void CopyContent(GenericOctree& other) const override;
    GenericOctree* CreateChild(const AABB& box, int depth, int index, GenericOctree* root) override;

    // An object with its box in the tree's space.
    void AddObject(void* object, const AABB& box);
    const pilMutableArray<ObjectOctreeEntry>& GetObjects() const { return objects; }

    // A root first grows to hold every object's box (by 0.2 beyond them). Above the threshold (and below the depth
    // limit) each object goes into every child its box reaches (as the mesh octree's entries);
    // an object that reaches none stays in the octant. Children exist only where objects reach.
    static void Build(ObjectOctree* octant);

    // The first object that blocks the ray within the limit, or null.
    static void* CastRay(ObjectOctree* root, const Ray& ray, float limit, ObjectRayTest& test);
    // The object with the nearest hit within the limit (its ray parameter in t), or null.
    static void* CastRayClosest(ObjectOctree* root, const Ray& ray, float limit, ObjectRayTest& test, float& t);

private:
    pilMutableArray<ObjectOctreeEntry> objects;
};

// The walk behind the object octree's casts.
class ObjectOctreeNodeVisitor_RayTracing : public GenericOctree::Visitor {
public:
    enum class Mode { AnyHit, Closest };
    ObjectOctreeNodeVisitor_RayTracing(Mode mode, float maxDistance, ObjectRayTest& test);
    bool Visit(GenericOctree& octant, const Ray& ray) override;
    void* GetHitObject() const { return hitObject; }
    float GetHitDistance() const { return hitDistance; }

private:
    Mode mode;
    float limit;
    ObjectRayTest& test;
    void* hitObject = nullptr;
    float hitDistance = 0;
};
