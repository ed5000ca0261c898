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
