#include "Classes/3D/Scene/Octrees/GenericOctree.h"

MemoryPoolBase* GenericOctree::GetOctantPool() const
{
    const GenericOctree* root = this;
    while (root->parent)
        root = root->parent;
    return root->octantPool;
}

void GenericOctree::SetChild(int i, GenericOctree* child)
{
    children[i] = child;
    if (child) {
        child->parent = this;
        child->depth = depth + 1;
        child->index = i;
        hasChildren = true;
    }
}

void GenericOctree::FreeChild(GenericOctree* octree, GenericOctree* child)
{
    if (!child)
        return;
    if (MemoryPoolBase* pool = octree->GetOctantPool())
        pool->Delete(child);
    else
        delete child;
}

void GenericOctree::FreeSubtree(GenericOctree* root)
{
    if (!root)
        return;
    MemoryPoolBase* pool = root->GetOctantPool();
    for (GenericOctree*& child : root->children) {
        if (!child)
            continue;
        FreeSubtree(child);
        if (pool)
            pool->Delete(child);
        else
            delete child;
        child = nullptr;
    }
    root->hasChildren = false;
}

GenericOctree::~GenericOctree()
{
    hasChildren = false;
    // A child found here (its owner skipped FreeSubtree) still came from the root's pool,
    // which a child reaches through its parents.
    for (GenericOctree*& child : children) {
        FreeChild(this, child);
        child = nullptr;
    }
    if (!parent && octantPool) {
        delete octantPool;
        octantPool = nullptr;
    }
}

void GenericOctree::SetBounds(const AABB& b)
{
    box[0] = -b.maxY, box[1] = b.minY, box[2] = b.minX, box[3] = -b.maxX, box[4] = b.minZ, box[5] = -b.maxZ;
    size[0] = b.maxX - b.minX, size[1] = b.maxY - b.minY, size[2] = b.maxZ - b.minZ;
    centre[0] = (b.minX + b.maxX) / 2, centre[1] = (b.minY + b.maxY) / 2, centre[2] = (b.minZ + b.maxZ) / 2;
}
