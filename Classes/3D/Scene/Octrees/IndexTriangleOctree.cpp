#include "Classes/3D/Scene/Octrees/IndexTriangleOctree.h"

#include "Platform/Core/Log.h"

#include <QtGui/QOpenGLContext>
#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

std::atomic<int> IndexTriangleOctree::liveCount{0};

namespace {
template <class Kind>
GenericOctree* makeChildOf(Kind* parentOctant, GenericOctree* root)
{
    MemoryPoolBase* pool = root ? root->GetOctantPool() : nullptr;
    void* slot = pool ? pool->Alloc() : ::operator new(sizeof(Kind), std::nothrow);
    return slot ? new (slot) Kind(typename Kind::AsChild{}) : nullptr;
}

void logUnimplemented() { fw::logf("%s - %@", "LogRender2D", "unimplementend"); }
}  // namespace

// ---- index triangles ----

IndexTriangleOctree::IndexTriangleOctree() : IndexTriangleOctree(AABB::Empty()) {}

IndexTriangleOctree::IndexTriangleOctree(const AABB& b)
{
    ++liveCount;
    SetBounds(b);
    splitThreshold = RootSplitThreshold;
    maxDepth = DepthLimit;
    SetOctantPool(new MemoryPool<IndexTriangleOctree>);
}

IndexTriangleOctree::IndexTriangleOctree(AsChild) { ++liveCount; }

IndexTriangleOctree::~IndexTriangleOctree()
{
    ClearContent();
    --liveCount;
}

int IndexTriangleOctree::GetItemCount() const
{
    if (hasStencilTriangles)
        return triangles.GetCount() + stencilTriangles.GetCount() + unmatchedTriangles.GetCount();
    return triangles.GetCount();
}

void IndexTriangleOctree::LogRender2D(int) const { logUnimplemented(); }

void IndexTriangleOctree::clearIndexLists()
{
    for (pilMutableArray<int>* list : stencilIndices)
        delete list;
    stencilIndices = pilMutableArray<pilMutableArray<int>*>();
}

void IndexTriangleOctree::ClearContent()
{
    unmatchedTriangles = pilMutableArray<IndexTriangle>();
    triangles = pilMutableArray<IndexTriangle>();
    stencilTriangles = pilMutableArray<IndexTriangle>();
    clearIndexLists();
    hasStencilTriangles = false;
}

void IndexTriangleOctree::CopyContent(GenericOctree& other) const
{
    GenericOctree::CopyContent(other);
    auto* o = dynamic_cast<IndexTriangleOctree*>(&other);
    if (!o)
        return;
    o->unmatchedTriangles = unmatchedTriangles;
    o->triangles = triangles;
    o->stencilTriangles = stencilTriangles;
    o->clearIndexLists();
    for (const pilMutableArray<int>* list : stencilIndices)
        o->stencilIndices.Add(list ? new pilMutableArray<int>(*list) : nullptr);
    o->hasStencilTriangles = hasStencilTriangles;
}

GenericOctree* IndexTriangleOctree::CreateChild(const AABB& b, int childDepth, int childIndex, GenericOctree* root)
{
    auto* child = static_cast<IndexTriangleOctree*>(makeChildOf(this, root));
    if (!child)
        return nullptr;
    child->InitChild(this, b, childDepth, childIndex, 2 * splitThreshold, DepthLimit);
    return child;
}

void IndexTriangleOctree::RenderDebug() const
{
    if (!QOpenGLContext::currentContext())
        return;
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glLineWidth(1);
    glEnable(GL_DEPTH_TEST);
    if (!triangles.IsEmpty())
        throw "TODO";
    GenericOctree::RenderDebug();
}

void IndexTriangleOctree::AddTriangle(int i0, int i1, int i2, const float plane[4], int flags)
{
    IndexTriangle t;
    t.i0 = i0, t.i1 = i1, t.i2 = i2;
    std::copy(plane, plane + 4, t.plane);
    t.flags = flags;
    triangles.Add(t);
}

void IndexTriangleOctree::AddStencilTriangle(int i0, int i1, int i2, const float plane[4], int flags)
{
    IndexTriangle t;
    t.i0 = i0, t.i1 = i1, t.i2 = i2;
    std::copy(plane, plane + 4, t.plane);
    t.flags = flags;
    stencilTriangles.Add(t);
    hasStencilTriangles = true;
}

namespace {
bool samePlane(const IndexTriangle& a, const IndexTriangle& b)
{
    const float dot = a.plane[0] * b.plane[0] + a.plane[1] * b.plane[1] + a.plane[2] * b.plane[2];
    return std::fabs(1 - dot) <= 0.01f && std::fabs(a.plane[3] - b.plane[3]) <= 0.01f;
}
bool byKey(const IndexTriangle& a, const IndexTriangle& b) { return a.sortKey < b.sortKey; }
}  // namespace

void IndexTriangleOctree::Build(IndexTriangleOctree* o)
{
    if (!o)
        return;
    if (o->triangles.GetCount() > o->splitThreshold && o->depth < o->maxDepth) {
        for (int i = 0; i < 8; ++i) {
            auto* child = static_cast<IndexTriangleOctree*>(o->EnsureChild(i));
            if (!child)
                continue;
            child->triangles.Reallocate(o->triangles.GetCount(), 1);
            child->stencilTriangles.Reallocate(o->stencilTriangles.GetCount(), 1);
        }
        throw "TODO";  // the octants hold indices only: no positions to distribute them by
    }
    if (!o->hasStencilTriangles) {
        std::sort(o->triangles.begin(), o->triangles.end(), byKey);
        return;
    }
    o->clearIndexLists();
    for (const IndexTriangle& t : o->triangles) {
        pilMutableArray<int>* matches = new pilMutableArray<int>;
        for (int s = 0; s < o->stencilTriangles.GetCount(); ++s)
            if (samePlane(t, o->stencilTriangles[s]))
                matches->Add(s);
        o->stencilIndices.Add(matches);
    }
    for (int i = o->triangles.GetCount() - 1; i >= 0; --i)
        if (o->stencilIndices[i]->IsEmpty()) {
            o->unmatchedTriangles.Add(o->triangles[i]);
            o->triangles.RemoveAt(i);
            delete o->stencilIndices[i];
            o->stencilIndices.RemoveAt(i);
        }
    std::sort(o->unmatchedTriangles.begin(), o->unmatchedTriangles.end(), byKey);
    // The triangles and their index lists keep their pairing through the sort.
    std::vector<int> order(size_t(o->triangles.GetCount()));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return o->triangles[a].sortKey < o->triangles[b].sortKey; });
    pilMutableArray<IndexTriangle> sorted;
    pilMutableArray<pilMutableArray<int>*> sortedIndices;
    for (int i : order) {
        sorted.Add(o->triangles[i]);
        sortedIndices.Add(o->stencilIndices[i]);
    }
    o->triangles = std::move(sorted);
    o->stencilIndices = std::move(sortedIndices);
}

// ---- objects ----

ObjectOctree::ObjectOctree() : ObjectOctree(AABB::Empty()) {}

ObjectOctree::ObjectOctree(const AABB& b)
{
    SetBounds(b);
    splitThreshold = RootSplitThreshold;
    maxDepth = DepthLimit;
    SetOctantPool(new MemoryPool<ObjectOctree>);
}

ObjectOctree::~ObjectOctree() { ClearContent(); }

void ObjectOctree::LogRender2D(int) const { logUnimplemented(); }

void ObjectOctree::CopyContent(GenericOctree&) const { throw 1; }

GenericOctree* ObjectOctree::CreateChild(const AABB& b, int childDepth, int childIndex, GenericOctree* root)
{
    auto* child = static_cast<ObjectOctree*>(makeChildOf(this, root));
    if (!child)
        return nullptr;
    child->InitChild(this, b, childDepth, childIndex, 2 * splitThreshold, DepthLimit);
    return child;
}
