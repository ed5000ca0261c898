/*
 * Builds and queries two octrees, one of triangles given as indices into a shared vertex list and
 * one of object pointers with their boxes. Items are added to a root, and Build then pushes them
 * down into child octants until an octant is small or deep enough. The triangle tree needs
 * SetVertices before Build, since placing a triangle takes its corners, and its leaves end by
 * pairing triangles with the coplanar stencil triangles that cut openings in them. Rays go through
 * Traverse, which hands octants front to back to a visitor that keeps the accepted hit and shrinks
 * its distance limit.
 */
#include "Classes/3D/Scene/Octrees/IndexTriangleOctree.h"

#include "Classes/3D/Resources/OpenGL.h"
#include "Classes/3D/Scene/Octrees/TriangleOctree.h"
#include "Classes/3D/Scene/Octrees/TriangleOctreeVisitors.h"
#include "Platform/Core/Log.h"

#include <QtGui/QOpenGLContext>
#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

// Counts the live octants of all index triangle trees, children as well as roots. The default
// constructor delegates, so a root is counted once.
std::atomic<int> IndexTriangleOctree::liveCount{0};

namespace {
// What a root grows by beyond its items (as a mesh resource's triangle octree root does).
constexpr float RootMargin = 0.2f;

// Constructs a child in a slot of the root's pool, or in plain heap memory when there is no pool.
// The AsChild tag picks the constructor that makes no pool. Returns null when no memory is to be
// had, which callers must check.
template <class Kind>
GenericOctree* makeChildOf(Kind* parentOctant, GenericOctree* root)
{
    MemoryPoolBase* pool = root ? root->GetOctantPool() : nullptr;
    void* slot = pool ? pool->Alloc() : ::operator new(sizeof(Kind), std::nothrow);
    return slot ? new (slot) Kind(typename Kind::AsChild{}) : nullptr;
}

void logCount(int depth, int count, const char* what)
{
    // Indents by four spaces and three more per depth: depth 2 with 5 items gives ten spaces, then
    // "5 triangles".
    const QString line = QString("    ") + QString("   ").repeated(depth) + QString::number(count) + " " + what;
    fw::logf("%@", line);
}
}  // namespace

// ---- index triangles ----

IndexTriangleOctree::IndexTriangleOctree() : IndexTriangleOctree(AABB::Empty()) {}

IndexTriangleOctree::IndexTriangleOctree(const AABB& b)
{
    ++liveCount;
    SetBounds(b);
    splitThreshold = RootSplitThreshold;
    maxDepth = DepthLimit;
    // The pool belongs to the root alone; octants made by CreateChild at any depth draw their
    // memory from it.
    SetOctantPool(new MemoryPool<IndexTriangleOctree>);
}

// Leaves box, depth and thresholds at their defaults; CreateChild must call InitChild before the
// octant is used.
IndexTriangleOctree::IndexTriangleOctree(AsChild) { ++liveCount; }

IndexTriangleOctree::~IndexTriangleOctree()
{
    // The index lists are held by raw pointer, so they have to be deleted here. The children are
    // freed afterwards by the base destructor.
    ClearContent();
    --liveCount;
}

int IndexTriangleOctree::GetItemCount() const
{
    // Counts this octant alone. A triangle stored in several leaves counts in each of them.
    if (hasStencilTriangles)
        return triangles.GetCount() + stencilTriangles.GetCount() + unmatchedTriangles.GetCount();
    return triangles.GetCount();
}

void IndexTriangleOctree::LogRender2D(int d) const { logCount(d, GetItemCount(), "triangles"); }

void IndexTriangleOctree::clearIndexLists()
{
    // Entries may be null after CopyContent, which delete accepts.
    for (pilMutableArray<int>* list : stencilIndices)
        delete list;
    stencilIndices = pilMutableArray<pilMutableArray<int>*>();
}

// Drops this octant's own items only; its children and the root's vertex list stay. The flag is
// reset too, so a later Build does not try to pair.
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
    // An octant of another kind receives just the base part.
    auto* o = dynamic_cast<IndexTriangleOctree*>(&other);
    if (!o)
        return;
    o->unmatchedTriangles = unmatchedTriangles;
    o->triangles = triangles;
    o->stencilTriangles = stencilTriangles;
    o->clearIndexLists();
    // Each list is cloned, not shared, because both octants delete their own lists. Null entries
    // are kept so that positions still match the triangles.
    for (const pilMutableArray<int>* list : stencilIndices)
        o->stencilIndices.Add(list ? new pilMutableArray<int>(*list) : nullptr);
    o->hasStencilTriangles = hasStencilTriangles;
}

GenericOctree* IndexTriangleOctree::CreateChild(const AABB& b, int childDepth, int childIndex, GenericOctree* root)
{
    auto* child = static_cast<IndexTriangleOctree*>(makeChildOf(this, root));
    if (!child)
        return nullptr;
    // The threshold doubles per level: with T at the root, depth 1 splits above 2T and depth 2
    // above 4T. Triangles crossing a cut are stored more than once, so deeper splits must be worth
    // more.
    child->InitChild(this, b, childDepth, childIndex, 2 * splitThreshold, DepthLimit);
    return child;
}

void IndexTriangleOctree::RenderDebug() const
{
    if (!QOpenGLContext::currentContext()) {
        fw::logOnce("IndexTriangleOctree::RenderDebug", "IndexTriangleOctree::RenderDebug - no current GL context");
        return;
    }
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    // Counting down leaves texture unit 0 active after the loop.
    for (int unit = 3; unit >= 0; --unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glDisable(GL_TEXTURE_2D);
    }
    glLineWidth(1);
    OpenGL::Color3f(0, 0, 0);
    glEnable(GL_DEPTH_TEST);
    glBegin(GL_LINES);
    // Stencil triangles are not drawn. Every triangle gives three separate lines, the last joining
    // corner 2 to corner 0.
    for (const pilMutableArray<IndexTriangle>* list : {&triangles, &unmatchedTriangles})
        for (const IndexTriangle& t : *list) {
            pilVector3D<float> p[3];
            if (!Corners(t, p[0], p[1], p[2]))
                continue;
            for (int e = 0; e < 3; ++e) {
                glVertex3f(p[e].x, p[e].y, p[e].z);
                glVertex3f(p[(e + 1) % 3].x, p[(e + 1) % 3].y, p[(e + 1) % 3].z);
            }
        }
    glEnd();
    GenericOctree::RenderDebug();
}

// Stores the list in the root whichever octant it is called on, replacing the previous one. The
// indices of all triangles in the tree refer to it, so a new list must suit the triangles already
// added.
void IndexTriangleOctree::SetVertices(std::vector<pilVector3D<float>> positions)
{
    auto* root = static_cast<IndexTriangleOctree*>(GetRoot());
    root->vertices = std::move(positions);
}

// Climbs to the root, where the one vertex list of the tree lives. The cast relies on all octants
// of a tree being of the same kind.
const std::vector<pilVector3D<float>>& IndexTriangleOctree::GetVertices() const
{
    const GenericOctree* root = this;
    while (root->GetParent())
        root = root->GetParent();
    return static_cast<const IndexTriangleOctree*>(root)->vertices;
}

// Returns false and leaves a, b and c untouched when an index is out of range: with 4 vertices, 0
// to 3 are accepted, -1 and 4 are not.
bool IndexTriangleOctree::Corners(const IndexTriangle& t, pilVector3D<float>& a, pilVector3D<float>& b,
                                  pilVector3D<float>& c) const
{
    const std::vector<pilVector3D<float>>& v = GetVertices();
    const int n = int(v.size());
    if (t.i0 < 0 || t.i0 >= n || t.i1 < 0 || t.i1 >= n || t.i2 < 0 || t.i2 >= n)
        return false;
    a = v[size_t(t.i0)], b = v[size_t(t.i1)], c = v[size_t(t.i2)];
    return true;
}

namespace {
IndexTriangle makeTriangle(int i0, int i1, int i2, const float plane[4], int flags)
{
    IndexTriangle t;
    t.i0 = i0, t.i1 = i1, t.i2 = i2;
    std::copy(plane, plane + 4, t.plane);
    t.flags = flags;
    return t;
}
}  // namespace

void IndexTriangleOctree::AddTriangle(int i0, int i1, int i2, const float plane[4], int flags)
{
    AddTriangle(makeTriangle(i0, i1, i2, plane, flags));
}

void IndexTriangleOctree::AddStencilTriangle(int i0, int i1, int i2, const float plane[4], int flags)
{
    AddStencilTriangle(makeTriangle(i0, i1, i2, plane, flags));
}

void IndexTriangleOctree::AddTriangle(const IndexTriangle& t) { triangles.Add(t); }

void IndexTriangleOctree::AddStencilTriangle(const IndexTriangle& t)
{
    stencilTriangles.Add(t);
    // Build and GetItemCount go by this flag, so stencil triangles must be added through here and
    // not straight to the list.
    hasStencilTriangles = true;
}

namespace {
// Compares normals by their dot product and then the plane offsets. With unit normals 0.01 allows
// about 8 degrees between them; opposite normals give -1 and fail. Offsets 5.0 and 5.005 match,
// 5.0 and 5.02 do not.
bool samePlane(const IndexTriangle& a, const IndexTriangle& b)
{
    const float dot = a.plane[0] * b.plane[0] + a.plane[1] * b.plane[1] + a.plane[2] * b.plane[2];
    return std::fabs(1 - dot) <= 0.01f && std::fabs(a.plane[3] - b.plane[3]) <= 0.01f;
}
bool byKey(const IndexTriangle& a, const IndexTriangle& b) { return a.sortKey < b.sortKey; }
}  // namespace

// Must hold before distribute runs, because that ignores the result of Corners and would otherwise
// work with unset points.
bool IndexTriangleOctree::allCornersKnown() const
{
    pilVector3D<float> a, b, c;
    for (const pilMutableArray<IndexTriangle>* list : {&triangles, &stencilTriangles})
        for (const IndexTriangle& t : *list)
            if (!Corners(t, a, b, c))
                return false;
    return true;
}

// Copies each triangle into every child whose box CornersBeyondOneFace does not rule out, so one
// that straddles a cut lands in several. The source list is only read; the caller clears it
// afterwards.
void IndexTriangleOctree::distribute(const IndexTriangleOctree& from, const pilMutableArray<IndexTriangle>& list,
                                     IndexTriangleOctree* (&kids)[8], bool stencil)
{
    AABB boxes[8];
    for (int i = 0; i < 8; ++i) {
        boxes[i] = kids[i]->GetBounds();
        // Room for all of them, shrunk to fit once filled.
        (stencil ? kids[i]->stencilTriangles : kids[i]->triangles).Reallocate(list.GetCount(), 1);
    }
    for (const IndexTriangle& t : list) {
        pilVector3D<float> a, b, c;
        from.Corners(t, a, b, c);
        for (int i = 0; i < 8; ++i)
            if (!CornersBeyondOneFace(a, b, c, boxes[i])) {
                if (stencil)
                    kids[i]->AddStencilTriangle(t);
                else
                    kids[i]->AddTriangle(t);
            }
    }
    for (IndexTriangleOctree* k : kids) {
        pilMutableArray<IndexTriangle>& filled = stencil ? k->stencilTriangles : k->triangles;
        filled.Reallocate(filled.GetCount(), 1);
    }
}

// Splits while the regular triangles outnumber the threshold (a count equal to it stays a leaf)
// and the depth limit is not reached; stencil triangles do not count towards it. Leaves are then
// sorted by key, or paired with their stencils. A null octant is ignored.
void IndexTriangleOctree::Build(IndexTriangleOctree* o)
{
    if (!o)
        return;
    // Only a root may grow: a child's box is cut from its parent's and would overlap its siblings.
    if (!o->GetParent() && o->allCornersKnown()) {
        // A root holds every corner, or rays would miss the triangles outside it.
        AABB all;
        for (const pilMutableArray<IndexTriangle>* list : {&o->triangles, &o->stencilTriangles})
            for (const IndexTriangle& t : *list) {
                pilVector3D<float> a, b, c;
                o->Corners(t, a, b, c);
                all.Extend(a), all.Extend(b), all.Extend(c);
            }
        o->HoldItems(all, RootMargin);
    }
    if (o->triangles.GetCount() > o->splitThreshold && o->depth < o->maxDepth) {
        IndexTriangleOctree* kids[8] = {};
        bool split = o->allCornersKnown();
        if (!split)
            fw::logf("%s - %@", "IndexTriangleOctree::Build", "a triangle's corner is outside the vertex list");
        // All eight children are made before any triangle moves. If one cannot be made, the octant
        // still has its lists complete and can remain a leaf.
        for (int i = 0; split && i < 8; ++i)
            split = (kids[i] = static_cast<IndexTriangleOctree*>(o->EnsureChild(i))) != nullptr;
        if (split) {
            distribute(*o, o->triangles, kids, false);
            distribute(*o, o->stencilTriangles, kids, true);
            // Clearing has to follow both distribute calls, which read these lists. A split octant
            // keeps no items, so it needs no sorting or pairing and returns early.
            o->ClearContent();
            for (IndexTriangleOctree* k : kids)
                Build(k);
            return;
        }
        // Cannot split (unknown corners, no memory for an octant): it stays a leaf.
        for (GenericOctree*& child : o->children)
            if (child) {
                // FreeSubtree empties the child and returns what lies below it; the child itself
                // goes back with FreeOctant. The slot is then nulled so that it is not freed
                // again.
                FreeSubtree(child);
                FreeOctant(o, child);
                child = nullptr;
            }
        o->hasChildren = false;
    }
    if (!o->hasStencilTriangles) {
        std::sort(o->triangles.begin(), o->triangles.end(), byKey);
        return;
    }
    o->pairWithStencils();
}

// Keeps stencilIndices[i] as the list for triangles[i] throughout. The lists hold positions in
// stencilTriangles, which therefore must not be reordered or shortened afterwards. Triangles
// without a coplanar stencil move to unmatchedTriangles, so rays can test them without looking for
// openings.
void IndexTriangleOctree::pairWithStencils()
{
    clearIndexLists();
    for (const IndexTriangle& t : triangles) {
        auto* matches = new pilMutableArray<int>;
        for (int s = 0; s < stencilTriangles.GetCount(); ++s)
            if (samePlane(t, stencilTriangles[s]))
                matches->Add(s);
        stencilIndices.Add(matches);
    }
    // Goes backwards so that RemoveAt does not shift entries still to be looked at. The list is
    // deleted before its pointer is dropped from the array.
    for (int i = triangles.GetCount() - 1; i >= 0; --i)
        if (stencilIndices[i]->IsEmpty()) {
            unmatchedTriangles.Add(triangles[i]);
            triangles.RemoveAt(i);
            delete stencilIndices[i];
            stencilIndices.RemoveAt(i);
        }
    std::sort(unmatchedTriangles.begin(), unmatchedTriangles.end(), byKey);
    // The triangles and their index lists keep their pairing through the sort.
    std::vector<int> order(size_t(triangles.GetCount()));
    std::iota(order.begin(), order.end(), 0);
    // Sorts positions instead of triangles: keys 7, 3, 5 give the order 1, 2, 0, and both arrays
    // are then refilled in that order.
    std::sort(order.begin(), order.end(), [&](int a, int b) { return triangles[a].sortKey < triangles[b].sortKey; });
    pilMutableArray<IndexTriangle> sorted;
    pilMutableArray<pilMutableArray<int>*> sortedIndices;
    sorted.Reallocate(triangles.GetCount(), 1);
    sortedIndices.Reallocate(triangles.GetCount(), 1);
    for (int i : order) {
        sorted.Add(triangles[i]);
        sortedIndices.Add(stencilIndices[i]);
    }
    triangles = std::move(sorted);
    // The pointers move along with their ownership; calling clearIndexLists before this would
    // delete lists still in use.
    stencilIndices = std::move(sortedIndices);
}

// ---- rays through index triangles ----

IndexTriangleOctreeNodeVisitor_RayTracing::IndexTriangleOctreeNodeVisitor_RayTracing(Mode m, float maxDistance)
    : mode(m), limit(maxDistance)
{
}

// Accepts a hit when it lies within the limit and inside this octant, and no paired stencil
// triangle is hit by the same ray. A rejected triangle leaves the earlier hit and the limit
// unchanged.
bool IndexTriangleOctreeNodeVisitor_RayTracing::tryTriangle(const IndexTriangleOctree& octant, const IndexTriangle& t,
                                                            const pilMutableArray<int>* stencils, const Ray& ray)
{
    pilVector3D<float> a, b, c, at;
    float d;
    if (!octant.Corners(t, a, b, c) || !IntersectRayTriangle(ray, t.plane, a, b, c, at, d, limit))
        return false;
    // Pairs are made per leaf, so a hit is judged in the octant holding it, in either mode.
    if (!octant.Contains(at))
        return false;
    if (stencils) {
        const pilMutableArray<IndexTriangle>& cut = octant.GetStencilTriangles();
        // Tested without a distance limit, because a paired stencil may lie slightly behind its
        // triangle: with limit 10, a triangle hit at 9.998 is still cut by a stencil hit at
        // 10.005.
        for (int s : *stencils) {
            pilVector3D<float> sa, sb, sc, sat;
            float sd;
            if (octant.Corners(cut[s], sa, sb, sc) &&
                IntersectRayTriangle(ray, cut[s].plane, sa, sb, sc, sat, sd, std::numeric_limits<float>::infinity()))
                return false;  // the opening lets the ray through
        }
    }
    hasHit = true;
    hitTriangle = t;
    hitDistance = d;
    hitPoint = at;
    // Later triangles are tested against this shorter limit, so a farther one does not replace the
    // hit.
    limit = d;
    return true;
}

bool IndexTriangleOctreeNodeVisitor_RayTracing::Visit(GenericOctree& octant, const Ray& ray)
{
    const auto& o = static_cast<const IndexTriangleOctree&>(octant);
    bool accepted = false;
    for (int i = 0; i < o.GetTriangles().GetCount(); ++i) {
        // The |= still calls tryTriangle after a hit, so the closest mode sees the whole octant.
        accepted |= tryTriangle(o, o.GetTriangles()[i], o.GetStencilIndices(i), ray);
        if (accepted && mode == Mode::AnyHit)
            return true;
    }
    for (const IndexTriangle& t : o.GetUnmatchedTriangles()) {
        accepted |= tryTriangle(o, t, nullptr, ray);
        if (accepted && mode == Mode::AnyHit)
            return true;
    }
    // Stopping here is right for the closest hit too: accepted hits lie inside this octant, and
    // the octants still to come are farther along the ray.
    return accepted;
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

void ObjectOctree::LogRender2D(int d) const { logCount(d, objects.GetCount(), "objects"); }

// Copies the entries with their object pointers; the objects themselves are not duplicated.
void ObjectOctree::CopyContent(GenericOctree& other) const
{
    GenericOctree::CopyContent(other);
    if (auto* o = dynamic_cast<ObjectOctree*>(&other))
        o->objects = objects;
}

GenericOctree* ObjectOctree::CreateChild(const AABB& b, int childDepth, int childIndex, GenericOctree* root)
{
    auto* child = static_cast<ObjectOctree*>(makeChildOf(this, root));
    if (!child)
        return nullptr;
    child->InitChild(this, b, childDepth, childIndex, 2 * splitThreshold, DepthLimit);
    return child;
}

void ObjectOctree::AddObject(void* object, const AABB& box) { objects.Add({object, box}); }

// Moves objects into the children their boxes reach, a copy of the entry in each, then builds
// those children. Unlike the triangle tree, children are made only where an object needs one, so
// slots may stay empty.
void ObjectOctree::Build(ObjectOctree* o)
{
    if (!o)
        return;
    if (!o->GetParent()) {
        AABB all;
        for (const ObjectOctreeEntry& e : o->objects)
            all.Merge(e.box);
        o->HoldItems(all, RootMargin);
    }
    if (o->objects.GetCount() <= o->splitThreshold || o->depth >= o->maxDepth)
        return;
    AABB boxes[8];
    // An existing child is judged by its own box; for an empty slot the box is computed without
    // making the child.
    for (int i = 0; i < 8; ++i)
        boxes[i] = o->children[i] ? o->children[i]->GetBounds() : o->ChildBounds(i);
    pilMutableArray<ObjectOctreeEntry> kept;
    for (const ObjectOctreeEntry& e : o->objects) {
        bool placed = false;
        for (int i = 0; i < 8; ++i)
            if (BoxReaches(boxes[i], e.box))
                if (auto* child = static_cast<ObjectOctree*>(o->EnsureChild(i))) {
                    child->objects.Add(e);
                    placed = true;
                }
        // An object that found no child, for instance because none could be allocated, stays in
        // this octant, so an octant with children may hold objects as well.
        if (!placed)
            kept.Add(e);
    }
    o->objects = std::move(kept);
    for (GenericOctree* child : o->children)
        if (child)
            Build(static_cast<ObjectOctree*>(child));
}

// Returns the first object accepted on the way, not necessarily the nearest, or null when there is
// none. The limit is applied by the visitor, not by the walk.
void* ObjectOctree::CastRay(ObjectOctree* root, const Ray& ray, float limit, ObjectRayTest& test)
{
    ObjectOctreeNodeVisitor_RayTracing visitor(ObjectOctreeNodeVisitor_RayTracing::Mode::AnyHit, limit, test);
    Traverse(root, ray, visitor);
    return visitor.GetHitObject();
}

// Writes t only when an object is returned; on a miss the caller's value stays.
void* ObjectOctree::CastRayClosest(ObjectOctree* root, const Ray& ray, float limit, ObjectRayTest& test, float& t)
{
    ObjectOctreeNodeVisitor_RayTracing visitor(ObjectOctreeNodeVisitor_RayTracing::Mode::Closest, limit, test);
    Traverse(root, ray, visitor);
    if (visitor.GetHitObject())
        t = visitor.GetHitDistance();
    return visitor.GetHitObject();
}

ObjectOctreeNodeVisitor_RayTracing::ObjectOctreeNodeVisitor_RayTracing(Mode m, float maxDistance, ObjectRayTest& t)
    : mode(m), limit(maxDistance), test(t)
{
}

bool ObjectOctreeNodeVisitor_RayTracing::Visit(GenericOctree& octant, const Ray& ray)
{
    bool accepted = false;
    for (const ObjectOctreeEntry& e : static_cast<const ObjectOctree&>(octant).GetObjects()) {
        pilVector3D<float> at;
        // The box test comes first to spare the object's own test when the ray misses its box.
        if (!IntersectRayAABB(ray, e.box, at))
            continue;
        const pilVector3D<float> toBox = at - ray.origin;
        // Compares squares to avoid a root: a box entered at distance 6 fails limit 5, as 36 is
        // not below 25. A ray starting inside the box has distance 0. The negated form also skips
        // NaN.
        if (!(toBox.Dot(toBox) < limit * limit))
            continue;
        float t;
        if (!test.IntersectObject(e.object, ray, limit, t) || !(t >= 0 && t < limit))
            continue;
        // Any blocking object will do in this mode, so the hit need not lie in this octant.
        if (mode == Mode::AnyHit) {
            hitObject = e.object, hitDistance = t;
            return true;
        }
        // The object may reach octants farther along the ray: its hit counts where it lies.
        if (!octant.Contains(ray.origin + ray.direction * t))
            continue;
        // Lowering the limit lets the remaining objects of this octant win only with a nearer hit.
        hitObject = e.object, hitDistance = t, limit = t;
        accepted = true;
    }
    return accepted;
}
