#pragma once
// The common base of the octrees: an octant's box and its eight child slots. Child octants
// come from the pool of their tree's root and go back to it.

#include "Classes/3D/Scene/AABB.h"
#include "Classes/3D/Scene/MemoryPool.h"

class GenericOctree {
public:
    GenericOctree() = default;
    GenericOctree(const GenericOctree&) = delete;
    GenericOctree& operator=(const GenericOctree&) = delete;
    // Frees the children (into the tree's pool) and, in a root, destroys that pool.
    virtual ~GenericOctree();

    virtual int GetItemCount() const = 0;
    virtual void LogRender2D(int depth) const = 0;
    virtual void ClearContent() = 0;

    // One child, through the tree's pool when there is one, else with its deleting destructor.
    static void FreeChild(GenericOctree* octree, GenericOctree* child);
    // Every octant below the root back to the root's pool; clears the child slots on the way.
    static void FreeSubtree(GenericOctree* root);

    // The root takes ownership of the pool its octants come from.
    void SetOctantPool(MemoryPoolBase* pool) { octantPool = pool; }
    MemoryPoolBase* GetOctantPool() const;  // the root's
    void SetChild(int index, GenericOctree* child);
    GenericOctree* GetChild(int index) const { return children[index]; }
    bool HasChildren() const { return hasChildren; }
    GenericOctree* GetParent() const { return parent; }
    // The octant's box (with its size and centre), as a root is given it before it is filled.
    void SetBounds(const AABB& b);
    AABB GetBounds() const { return {box[2], box[1], box[4], -box[3], -box[0], -box[5]}; }
    int GetDepth() const { return depth; }

protected:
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
};
