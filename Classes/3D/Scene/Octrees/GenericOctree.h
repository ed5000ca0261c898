#pragma once
// The common base of the octrees: an octant's box and its eight child slots, the walk of a ray
// through the octants front to back, and the ray-box test. Child octants come from the pool of
// their tree's root and go back to it.
//
// Child i covers the upper half of x when i & 4, of y when i & 2, of z when i & 1.

#include "Classes/3D/Scene/AABB.h"
#include "Classes/3D/Scene/MemoryPool.h"
#include "Classes/3D/Scene/Ray.h"

#include <limits>

namespace fw {
struct Color;
}

class GenericOctree {
public:
    // What the walk hands each octant that holds items to, in the order the ray meets them.
    class Visitor {
    public:
        virtual ~Visitor() = default;
        // True stops the walk.
        virtual bool Visit(GenericOctree& octant, const Ray& ray) = 0;
    };

    GenericOctree() = default;
    GenericOctree(const GenericOctree&) = delete;
    GenericOctree& operator=(const GenericOctree&) = delete;
    // Frees the children (into the tree's pool) and, in a root, destroys that pool.
    virtual ~GenericOctree();

    // Debug drawing of a leaf's box edges, from red to the octant's index colour.
    virtual void RenderBox(float x0, float y0, float z0, float x1, float y1, float z1) const;
    // Debug drawing of the subtree's boxes in green.
    virtual void RenderDebug() const;
    virtual int GetItemCount() const = 0;
    virtual void LogRender2D(int depth) const = 0;
    virtual void ClearContent() = 0;
    // The box and the parameters into the other octant; kinds add their items.
    virtual void CopyContent(GenericOctree& other) const;
    // A child octant with that box, depth and index, from the root's pool.
    virtual GenericOctree* CreateChild(const AABB& box, int depth, int index, GenericOctree* root) = 0;

    // Walks the octants the ray passes, front to back; false when the visitor stopped the walk,
    // true otherwise (also when the ray misses the root's box). With a reach, octants the ray
    // enters beyond origin + reach * direction are left out (a shadow ray ends at its light).
    static bool Traverse(GenericOctree* root, const Ray& ray, Visitor& visitor,
                         float reach = std::numeric_limits<float>::infinity());
    // Empties the octant, then every octant below it back to the root's pool; clears the slots.
    static void FreeSubtree(GenericOctree* octant);
    // One octant back to the tree's pool, or deleted when the tree has none.
    static void FreeOctant(GenericOctree* tree, GenericOctree* octant);
    // The target becomes a copy of the source's subtree (children made where the source has them,
    // dropped where it has none).
    static void CopyTree(const GenericOctree& source, GenericOctree& target, GenericOctree* root);
    // A plan of the subtree in the current graphics context: each octant's x-z rectangle stroked
    // and filled, its items logged (LogRender2D) one level deeper per depth.
    static void Render2D(const GenericOctree* octant, const fw::Color& stroke, const fw::Color& fill, int depth,
                         double lineWidth);
    // Whether an item's box belongs in an octant's box: overlap on every axis, where touching
    // faces do not count, except for an item box flat in an axis lying within the octant's
    // range on it (a floor on a centre plane belongs to both sides, or no ray would meet it).
    static bool BoxReaches(const AABB& octant, const AABB& item);

    // The root takes ownership of the pool its octants come from.
    void SetOctantPool(MemoryPoolBase* pool) { octantPool = pool; }
    MemoryPoolBase* GetOctantPool() const;  // the root's
    GenericOctree* GetRoot();
    void SetChild(int index, GenericOctree* child);
    GenericOctree* GetChild(int index) const { return children[index]; }
    // The child in that slot, made with CreateChild from this octant's box cut at its centre
    // when the slot is empty.
    GenericOctree* EnsureChild(int index);
    bool HasChildren() const { return hasChildren; }
    GenericOctree* GetParent() const { return parent; }
    // The octant's box (with its size, centre and squared radius), as a root is given it before
    // it is filled.
    void SetBounds(const AABB& b);
    AABB GetBounds() const { return {box[2], box[1], box[4], -box[3], -box[0], -box[5]}; }
    // The box of child i: this box cut at its centre.
    AABB ChildBounds(int index) const;
    // Minimum <= p <= maximum on every axis.
    bool Contains(const pilVector3D<float>& p) const;
    int GetDepth() const { return depth; }
    int GetIndex() const { return index; }
    int GetSplitThreshold() const { return splitThreshold; }
    int GetMaxDepth() const { return maxDepth; }
    float GetRadiusSquared() const { return radiusSquared; }
    const float* GetCentre() const { return centre; }

protected:
    // A root that does not hold every item's box strictly inside takes the union grown by the
    // margin: the walk misses a flat root and a hit point on the root's face may round outside.
    void HoldItems(const AABB& items, float margin);
    // What a child made by CreateChild starts with.
    void InitChild(GenericOctree* parentOctant, const AABB& b, int childDepth, int childIndex, int threshold,
                   int depthLimit);

    float box[6] = {};  // -max y, min y, min x, -max x, min z, -max z
    float size[3] = {};
    float centre[3] = {};
    int depth = 0;
    int index = 0;
    bool hasChildren = false;
    float radiusSquared = 0;
    int splitThreshold = 0;
    int maxDepth = 0;
    GenericOctree* parent = nullptr;
    GenericOctree* children[8] = {};
    MemoryPoolBase* octantPool = nullptr;  // set in a root only

private:
    struct Walk;
    static bool traverseOctant(GenericOctree* octant, const Walk& walk, float tx0, float ty0, float tz0,
                               float tx1, float ty1, float tz1);
    // The walk of the octants below top (top included) the ray passes before the limit.
    static bool walkFrom(GenericOctree* top, const Ray& ray, Visitor& visitor, float limit);
};

// The slab test of a ray against a box: true with the point where the ray enters it (the origin
// when it starts inside); a point within 1e-5 of an edge counts.
bool IntersectRayAABB(const Ray& ray, const AABB& box, pilVector3D<float>& hitPoint);

// One direction component with its inverse, sign flags and the azimuth kept in step.
void SetRayDirectionX(Ray& ray, float value);
void SetRayDirectionY(Ray& ray, float value);
void SetRayDirectionZ(Ray& ray, float value);
