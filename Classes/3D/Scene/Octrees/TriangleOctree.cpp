/*
 * Keeps one mesh's triangles in an octree, each entry carrying its plane and squared doubled area.
 * The owner adds entries to a root and calls Build, which copies each triangle into the children
 * its corners do not rule out, clears the parent and recurses until an octant holds few enough
 * triangles or is deep enough. A triangle crossing a border therefore sits in several leaves, and
 * a walk has to check which octant holds a hit point. CreateChild supplies the octants, from the
 * root's pool when there is one.
 */
#include "Classes/3D/Scene/Octrees/TriangleOctree.h"
#include "Classes/3D/Resources/OpenGL.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"

#include <QtGui/QOpenGLContext>
#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <vector>

TriangleOctreeEntry TriangleOctreeEntry::Make(const pilVector3D<float>& a, const pilVector3D<float>& b,
                                              const pilVector3D<float>& c, int index, int flags)
{
    TriangleOctreeEntry e;
    e.a = a, e.b = b, e.c = c;
    // The cross product gives both values: for a = (0,0,0), b = (2,0,0), c = (0,3,0) it is
    // (0,0,6), so areaSquared is 36 and the unit normal (0,0,1). A triangle without area keeps the
    // zero vector, which avoids a division by zero, and the ray test then rejects it.
    const pilVector3D<float> cross = (b - a).Cross(c - a);
    const float lengthSquared = cross.Dot(cross);
    const pilVector3D<float> n = lengthSquared > 0 ? cross * (1.0f / std::sqrt(lengthSquared)) : cross;
    e.plane[0] = n.x, e.plane[1] = n.y, e.plane[2] = n.z, e.plane[3] = -n.Dot(a);
    e.flags = flags;
    e.index = index;
    e.areaSquared = lengthSquared;
    return e;
}

float TriangleOctreeEntry::ComputeAreaSquared() const
{
    const pilVector3D<float> cross = (b - a).Cross(c - a);
    return cross.Dot(cross);
}

TriangleOctree::TriangleOctree()
{
    splitThreshold = RootSplitThreshold;
    maxDepth = DepthLimit;
}

TriangleOctree::~TriangleOctree() { ClearTriangles(); }

void TriangleOctree::Describe(int depth) const
{
    const QString line = QString("    ") + QString("   ").repeated(depth) + fw::format("%i triangles", GetTriangleCount());
    fw::logf("%@", line);
}

void TriangleOctree::ClearTriangles() { triangles = pilMutableArray<TriangleOctreeEntry>(); }

void TriangleOctree::CopyContent(GenericOctree& other) const
{
    GenericOctree::CopyContent(other);
    // An octree of another kind receives the base content only.
    if (auto* o = dynamic_cast<TriangleOctree*>(&other))
        o->triangles = triangles;
}

GenericOctree* TriangleOctree::CreateChild(const AABB& b, int childDepth, int childIndex, GenericOctree* root)
{
    MemoryPoolBase* pool = root ? root->GetOctantPool() : nullptr;
    void* slot = pool ? pool->Alloc() : ::operator new(sizeof(TriangleOctree), std::nothrow);
    if (!slot)
        return nullptr;
    auto* child = new (slot) TriangleOctree;
    // The split threshold doubles with each level, 50 at the root, then 100, then 200, so deeper
    // octants need more triangles before they split.
    child->InitChild(this, b, childDepth, childIndex, 2 * splitThreshold, DepthLimit);
    return child;
}

void TriangleOctree::RenderDebug() const
{
    if (!QOpenGLContext::currentContext()) {
        fw::logOnce("TriangleOctree::RenderDebug", "TriangleOctree::RenderDebug - no current GL context");
        return;
    }
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    // Counting down leaves unit 0 as the active texture unit.
    for (int unit = 3; unit >= 0; --unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glDisable(GL_TEXTURE_2D);
    }
    glLineWidth(1);
    OpenGL::Color3f(0, 0, 0);
    glEnable(GL_DEPTH_TEST);
    GenericOctree::RenderDebug();
}

bool CornersBeyondOneFace(const pilVector3D<float>& a, const pilVector3D<float>& b, const pilVector3D<float>& c,
                          const AABB& box)
{
    // The comparisons are strict, so a triangle lying exactly on a shared face is kept by the
    // octants on both sides. The test only excludes: a triangle may pass it and still miss the box
    // near an edge or corner.
    return (a.y > box.maxY && b.y > box.maxY && c.y > box.maxY) || (a.y < box.minY && b.y < box.minY && c.y < box.minY) ||
           (a.x > box.maxX && b.x > box.maxX && c.x > box.maxX) || (a.x < box.minX && b.x < box.minX && c.x < box.minX) ||
           (a.z > box.maxZ && b.z > box.maxZ && c.z > box.maxZ) || (a.z < box.minZ && b.z < box.minZ && c.z < box.minZ);
}

void TriangleOctree::Build(TriangleOctree* o, const std::atomic<bool>* stop)
{
    if (!o)
        return;
    const int n = o->triangles.GetCount();
    if (n <= o->splitThreshold || o->depth >= o->maxDepth) {
        // Large triangles are the likelier blockers, so a walk that stops at its first hit tends
        // to end sooner.
        std::sort(o->triangles.begin(), o->triangles.end(),
                  [](const TriangleOctreeEntry& x, const TriangleOctreeEntry& y) { return x.areaSquared > y.areaSquared; });
        return;
    }
    TriangleOctree* kids[8];
    AABB boxes[8];
    for (int i = 0; i < 8; ++i) {
        kids[i] = static_cast<TriangleOctree*>(o->EnsureChild(i));
        if (!kids[i])
            return;  // no memory for an octant: the octant stays a leaf with its triangles
        boxes[i] = kids[i]->GetBounds();
    }
    // Which children each triangle reaches, counted first so that every child's list is
    // allocated once at its final size.
    std::vector<unsigned char> reach(size_t(n), 0);
    int counts[8] = {};
    for (int t = 0; t < n; ++t)
        for (int i = 0; i < 8; ++i)
            if (const TriangleOctreeEntry& e = o->triangles[t]; !CornersBeyondOneFace(e.a, e.b, e.c, boxes[i])) {
                // Bit i stands for child i: a triangle reaching children 0 and 3 gets 1 + 8 = 9.
                reach[size_t(t)] |= (unsigned char)(1u << i);
                ++counts[i];
            }
    for (int i = 0; i < 8; ++i)
        kids[i]->triangles.Reallocate(kids[i]->triangles.GetCount() + counts[i], 1);
    for (int t = 0; t < n; ++t)
        for (int i = 0; i < 8; ++i)
            if (reach[size_t(t)] & (1u << i)) {
                TriangleOctreeEntry copy = o->triangles[t];
                copy.areaSquared = copy.ComputeAreaSquared();
                kids[i]->triangles.Add(copy);
            }
    // Cleared only after the children hold their copies, so that only leaves keep triangles.
    o->ClearTriangles();
    // Checked after the hand-over, so a stop loses no triangle: the new children simply stay
    // unsplit and unsorted.
    if (stop && stop->load())
        return;
    for (TriangleOctree* k : kids)
        Build(k, stop);
}
