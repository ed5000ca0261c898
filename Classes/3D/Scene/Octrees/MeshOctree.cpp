/*
 * Files meshes by their scene-space boxes into an octree and walks that tree to answer ray casts.
 * Each mesh is measured once into an entry, FillEntries sets the root's box from the entries, and
 * Subdivide copies them down into the children they reach, so one mesh may sit in several leaves
 * while an octant that has split keeps none. The container holds a single root: Build fills it
 * under an exclusive lock, and casts walk it under a shared one with a visitor whose true result
 * ends the walk. Casts made before Build, or after an invalidation, find nothing.
 */
#include "Classes/3D/Scene/Octrees/MeshOctree.h"

#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"

#include <QtGui/QOpenGLContext>
#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <mutex>

// Children pass through here too: CreateChild constructs them with these root values and InitChild
// then gives them their own.
MeshOctree::MeshOctree()
{
    SetBounds(AABB::Empty());
    splitThreshold = RootSplitThreshold;
    maxDepth = DepthLimit;
}

MeshOctree::~MeshOctree() { ClearContent(); }

void MeshOctree::LogRender2D(int d) const
{
    const QString line = QString("    ") + QString("   ").repeated(d) + fw::format("%i meshes", meshes.GetCount());
    fw::logf("%@", line);
}

void MeshOctree::ClearContent()
{
    meshes = pilMutableArray<MeshOctreeEntry>();
    stencilMeshes = pilMutableArray<MeshOctreeEntry>();
}

void MeshOctree::CopyContent(GenericOctree& other) const
{
    GenericOctree::CopyContent(other);
    if (auto* o = dynamic_cast<MeshOctree*>(&other))
        o->meshes = meshes;
}

GenericOctree* MeshOctree::CreateChild(const AABB& b, int childDepth, int childIndex, GenericOctree* root)
{
    MemoryPoolBase* pool = root ? root->GetOctantPool() : nullptr;
    // Without a pool the slot comes from the heap. The nothrow form makes a failed allocation
    // return null, as the test below expects, and distribute skips a child that is null.
    void* slot = pool ? pool->Alloc() : ::operator new(sizeof(MeshOctree), std::nothrow);
    if (!slot)
        return nullptr;
    auto* child = new (slot) MeshOctree;
    // By default the threshold runs 25, 50, 100 down the levels, which is what ends the splitting:
    // 1000 meshes that all overlap stop at the latest six levels down, where it is 1600. With
    // bounded leaves it stays 25, so the depth limit of 20 and the test in separates end it
    // instead.
    child->InitChild(this, b, childDepth, childIndex, boundedLeaves ? splitThreshold : 2 * splitThreshold,
                     boundedLeaves ? BoundedDepthLimit : DepthLimit);
    // Handed on so that the child's own split and its children follow the same rule as the root.
    child->boundedLeaves = boundedLeaves;
    return child;
}

void MeshOctree::RenderMeshBoxes() const
{
    if (!QOpenGLContext::currentContext()) {
        fw::logOnce("MeshOctree::RenderMeshBoxes", "MeshOctree::RenderMeshBoxes - no current GL context");
        return;
    }
    OpenGL::Color3f(0, 0, 1);
    for (const MeshOctreeEntry& e : meshes)
        RenderBox(e.box.minX, e.box.minY, e.box.minZ, e.box.maxX, e.box.maxY, e.box.maxZ);
    RenderDebug();
}

AABB MeshOctree::MeshBox(ObjectNode* mesh)
{
    AABB b;
    if (!mesh)
        return b;
    const pilTransform3D<float> t =
        mesh->GetParent() ? mesh->GetParent()->GetWorldTransform() : pilTransform3D<float>::Identity();
    mesh->AddToAABB_Recursive(b, t);
    return b;
}

// The mesh must not be null if the entry is to be walked, since the visitors call it unchecked;
// EntriesOf drops nulls beforehand. The box is a snapshot, so a mesh that moves later needs a new
// entry.
MeshOctreeEntry MeshOctree::EntryOf(ObjectNode* mesh)
{
    MeshOctreeEntry e;
    e.mesh = mesh;
    e.box = MeshBox(mesh);
    e.height = e.box.maxY - e.box.minY;
    return e;
}

// Expects an empty root: the box is computed from the new entries alone, so it would not take
// account of earlier ones. The bounds must be set before Subdivide, which cuts the octants out of
// them.
void MeshOctree::FillEntries(const std::vector<MeshOctreeEntry>& meshEntries,
                             const std::vector<MeshOctreeEntry>& stencilEntries)
{
    // Room for all at once: the array grows by exactly what it is asked for.
    meshes.Reallocate(meshes.GetCount() + int(meshEntries.size()), 1);
    stencilMeshes.Reallocate(stencilMeshes.GetCount() + int(stencilEntries.size()), 1);
    AABB running;
    for (const MeshOctreeEntry& e : meshEntries) {
        meshes.Add(e);
        running.Merge(e.box);
    }
    for (const MeshOctreeEntry& e : stencilEntries) {
        stencilMeshes.Add(e);
        running.Merge(e.box);
    }
    // Boxes spanning 0 to 10 give a root from -2 to 12. Meshes on the rim thus lie strictly
    // inside, and a set that is flat at one height still gets a root 4 high.
    running.minX -= 2, running.minY -= 2, running.minZ -= 2;
    running.maxX += 2, running.maxY += 2, running.maxZ += 2;
    if (boundedLeaves)
        running = cubeAround(running);
    SetBounds(running);
    Subdivide(this);
}

// Counts first, then adds. Both passes apply the same test to the same boxes, so the room reserved
// for a child is exactly what it receives. An entry that straddles a boundary is copied into each
// child it reaches.
void MeshOctree::distribute(MeshOctree* octant, const pilMutableArray<MeshOctreeEntry>& entries,
                            const AABB (&boxes)[8], bool stencil)
{
    // Each child's list is sized once: the array grows by exactly what it is asked for, so adding
    // entry by entry copied the list at every entry (minutes for the root of a 50k-item plan).
    int reaching[8] = {};
    for (const MeshOctreeEntry& e : entries)
        for (int i = 0; i < 8; ++i)
            reaching[i] += BoxReaches(boxes[i], e.box) ? 1 : 0;
    MeshOctree* children[8] = {};
    for (int i = 0; i < 8; ++i) {
        // An octant that nothing reaches is not created, so code that goes through the children
        // must expect nulls.
        if (reaching[i] == 0)
            continue;
        children[i] = static_cast<MeshOctree*>(octant->EnsureChild(i));
        if (children[i]) {
            pilMutableArray<MeshOctreeEntry>& list = stencil ? children[i]->stencilMeshes : children[i]->meshes;
            list.Reallocate(list.GetCount() + reaching[i], 1);
        }
    }
    for (const MeshOctreeEntry& e : entries)
        for (int i = 0; i < 8; ++i)
            // The entry's box is the mesh's box under the same transform: copied, not measured again.
            if (children[i] && BoxReaches(boxes[i], e.box))
                (stencil ? children[i]->stencilMeshes : children[i]->meshes).Add(e);
}

void MeshOctree::AddMeshNode(ObjectNode* mesh) { meshes.Add(EntryOf(mesh)); }

void MeshOctree::AddStencilMeshNode(ObjectNode* mesh) { stencilMeshes.Add(EntryOf(mesh)); }

// Keeps the minimum corner and stretches the shorter sides: 40 x 4 x 20 becomes 40 x 40 x 40.
// Walls 4 high standing on its floor then stay in the lowest height slice for three halvings (20,
// 10, 5), where the flat box would cut them at the first.
AABB MeshOctree::cubeAround(const AABB& b)
{
    if (b.IsEmpty() || b.HasInfiniteExtent())
        return b;
    const float side = std::max({b.maxX - b.minX, b.maxY - b.minY, b.maxZ - b.minZ});
    // Two finite ends can still lie too far apart for a float, and a cube with an infinite side
    // could not be halved.
    if (!std::isfinite(side))
        return b;
    AABB c = b;
    c.maxX = c.minX + side, c.maxY = c.minY + side, c.maxZ = c.minZ + side;
    return c;
}

bool MeshOctree::separates(const MeshOctree* o, const AABB (&boxes)[8])
{
    // At most two copies per entry on average: for 30 entries the limit is 60, so a split that
    // files each in two children passes and one that files each in four (120) is refused. Counting
    // stops at the first copy over the limit.
    const size_t limit = 2 * (size_t(o->meshes.GetCount()) + size_t(o->stencilMeshes.GetCount()));
    size_t filed = 0;
    for (const pilMutableArray<MeshOctreeEntry>* list : {&o->meshes, &o->stencilMeshes})
        for (const MeshOctreeEntry& e : *list)
            for (const AABB& box : boxes)
                if (BoxReaches(box, e.box) && ++filed > limit)
                    return false;
    return true;
}

// Counts copies, not distinct meshes: a mesh filed in three leaves adds three to the total. A null
// octant counts as zero, which lets the recursion take the child slots unchecked.
MeshOctree::Entries MeshOctree::CountEntries(const MeshOctree* o)
{
    Entries counts;
    if (!o)
        return counts;
    counts.total = counts.largestOctant = size_t(o->meshes.GetCount()) + size_t(o->stencilMeshes.GetCount());
    for (const GenericOctree* child : o->children) {
        const Entries below = CountEntries(static_cast<const MeshOctree*>(child));
        counts.total += below.total;
        counts.largestOctant = std::max(counts.largestOctant, below.largestOctant);
    }
    return counts;
}

// Only the number of meshes triggers a split: with a threshold of 25, the 26th mesh does, while
// stencil meshes alone never do.
void MeshOctree::Subdivide(MeshOctree* o)
{
    if (!o || o->meshes.GetCount() <= o->splitThreshold || o->depth >= o->maxDepth)
        return;
    AABB boxes[8];
    for (int i = 0; i < 8; ++i)
        boxes[i] = o->children[i] ? o->children[i]->GetBounds() : o->ChildBounds(i);
    // Tested before anything is moved, so a refused octant stays a complete leaf, even above its
    // threshold.
    if (o->boundedLeaves && !separates(o, boxes))
        return;
    distribute(o, o->meshes, boxes, false);
    o->meshes = pilMutableArray<MeshOctreeEntry>();
    distribute(o, o->stencilMeshes, boxes, true);
    o->stencilMeshes = pilMutableArray<MeshOctreeEntry>();
    // Recursion waits until both lists are handed down. A child split before its stencil meshes
    // arrived would keep them in an octant whose meshes had already moved on.
    for (GenericOctree* child : o->children)
        if (child)
            Subdivide(static_cast<MeshOctree*>(child));
}

void MeshOctree::CollectRayMeshes(const MeshOctree* o, const pilVector3D<float>& origin,
                                  const pilVector3D<float>& direction, MeshNodeCountedSet& meshes)
{
    if (!o)
        return;
    const Ray ray(origin, direction);
    pilVector3D<float> at;
    // A missed octant rules out its whole subtree. The lookup in the set below is needed because a
    // mesh filed in several octants turns up again in each.
    if (!IntersectRayAABB(ray, o->GetBounds(), at))
        return;
    // The entries' boxes are in scene space, so is the ray they are tested against.
    for (const MeshOctreeEntry& e : o->meshes)
        if (meshes.IndexOf(e.mesh) < 0 && IntersectRayAABB(ray, e.box, at))
            meshes.Add(e.mesh);
    for (const GenericOctree* child : o->children)
        CollectRayMeshes(static_cast<const MeshOctree*>(child), origin, direction, meshes);
}

// ---- the container ----

MeshOctreeContainer::MeshOctreeContainer() : octree(new MeshOctree)
{
    // The root does not make a pool itself; CreateChild takes the slots of all descendants from
    // this one.
    octree->SetOctantPool(new MemoryPool<MeshOctree>);
}

MeshOctreeContainer::~MeshOctreeContainer()
{
    // The descendants go first, while the root that leads to them still exists. The call leaves
    // the root itself alive, which Build relies on to refill it.
    GenericOctree::FreeSubtree(octree);
    delete octree;
}

void MeshOctreeContainer::Build(const pilMutableArray<ObjectNode*>& meshList,
                                const pilMutableArray<ObjectNode*>& stencilMeshList)
{
    // Spares callers the exclusive lock when the tree is current. The test is repeated under the
    // lock because several threads can pass this one together.
    if (built.load())
        return;
    std::unique_lock<std::shared_mutex> exclusive(guard);
    if (built.load())
        return;  // another thread rebuilt it meanwhile
    GenericOctree::FreeSubtree(octree);
    // With no scene set every mesh is rejected: the tree is empty yet counts as built.
    octree->Fill(meshList, stencilMeshList,
                 [&](ObjectNode* mesh) { return scene && ObjectNode::ContainsSubNode(scene, mesh, true); });
    // Set last, so that GetOctree and the casts do not take up a tree that is still being filled.
    built.store(true);
}

ObjectNode* MeshOctreeContainer::CastRay(RayQuery& query)
{
    std::shared_lock<std::shared_mutex> shared(guard);
    // Tested under the lock, which keeps Build out until the walk ends. Null therefore means
    // either no blocker or no tree; IsBuilt tells them apart.
    if (!built.load() || !query.ray)
        return nullptr;
    MeshOctreeNodeVisitor_RayTracing visitor(query, shadowCasterTest);
    GenericOctree::Traverse(octree, *query.ray, visitor);
    return visitor.GetHitMesh();
}

ObjectNode* MeshOctreeContainer::CastRayClosest(RayQuery& query, RayHitRecord& hit)
{
    std::shared_lock<std::shared_mutex> shared(guard);
    if (!built.load() || !query.ray)
        return nullptr;
    RayHitRecord seed = hit;
    // The nearer limit wins, and the distance and its square change together. With a query maximum
    // of 8, a hit passed in at 5 stays 5, while one at 12 is cut to 8.
    if (query.maxDistance < seed.distance) {
        seed.distance = query.maxDistance;
        seed.distanceSquared = query.maxDistanceSquared;
    }
    MeshOctreeNodeVisitor_RayTracing_Closest visitor(query, seed);
    GenericOctree::Traverse(octree, *query.ray, visitor);
    // Without a new hit the caller's record stays untouched, rather than receiving the shortened
    // seed.
    if (visitor.GetHitMesh())
        hit = visitor.GetBestHit();
    return visitor.GetHitMesh();
}

ObjectNode* MeshOctreeContainer::CastSecondaryRay(RayQuery& query)
{
    std::shared_lock<std::shared_mutex> shared(guard);
    if (!built.load() || !query.ray)
        return nullptr;
    MeshOctreeNodeVisitor_RayTracing_SecondaryRay visitor(query, shadowCasterTest);
    GenericOctree::Traverse(octree, *query.ray, visitor);
    return visitor.GetHitMesh();
}

// ---- the visitors ----

namespace {
// The ray meets the entry's box nearer than the query's limit.
bool boxWithinReach(const MeshOctreeEntry& e, const Ray& ray, const RayQuery& query)
{
    pilVector3D<float> at;
    if (!IntersectRayAABB(ray, e.box, at))
        return false;
    // Compares squares to save a root, and strictly: a box met at offset (3, 4, 0) gives 25 and is
    // rejected when the limit is 5.
    const pilVector3D<float> d = at - ray.origin;
    return d.Dot(d) < query.maxDistanceSquared;
}
}  // namespace

MeshOctreeNodeVisitor_RayTracing::MeshOctreeNodeVisitor_RayTracing(RayQuery& q,
                                                                   MeshOctreeContainer::ShadowCasterTest s)
    : query(q), shadowCasterTest(s)
{
}

bool MeshOctreeNodeVisitor_RayTracing::Visit(GenericOctree& octant, const Ray& ray)
{
    // The cast holds because CreateChild makes only MeshOctree children. The cheap tests run
    // before the mesh's own, and the first blocker in list order is taken, not the nearest.
    for (const MeshOctreeEntry& e : static_cast<MeshOctree&>(octant).GetMeshes()) {
        if (shadowCasterTest && !shadowCasterTest(e.mesh))
            continue;
        if (!boxWithinReach(e, ray, query))
            continue;
        if (e.mesh->GetAnyRayIntersectedObjectNode(query)) {
            hitMesh = e.mesh;
            return true;
        }
    }
    return false;
}

// The best record starts as the seed, so only a non-null hit mesh shows that something was found.
MeshOctreeNodeVisitor_RayTracing_Closest::MeshOctreeNodeVisitor_RayTracing_Closest(RayQuery& q,
                                                                                   const RayHitRecord& seed)
    : query(q), best(seed)
{
}

bool MeshOctreeNodeVisitor_RayTracing_Closest::Visit(GenericOctree& octant, const Ray& ray)
{
    bool accepted = false;
    for (const MeshOctreeEntry& e : static_cast<MeshOctree&>(octant).GetMeshes()) {
        if (!boxWithinReach(e, ray, query))
            continue;
        // A fresh record per mesh, limited by the best distance so far, keeps a rejected hit from
        // spoiling the best one.
        RayHitRecord record = RayHitRecord::Unlimited();
        record.distance = best.distance;
        record.distanceSquared = best.distanceSquared;
        // A long wall filed in two octants may be hit in the second while the first is visited.
        // Taking that hit would end the walk before a nearer mesh filed only in the second was
        // tried; it is found again there. For the same reason the loop runs through all entries
        // before reporting.
        if (e.mesh->GetFirstRayIntersectedObjectNode(query, record) && octant.Contains(record.point)) {
            best = record;
            hitMesh = e.mesh;
            accepted = true;
        }
    }
    return accepted;
}

MeshOctreeNodeVisitor_RayTracing_SecondaryRay::MeshOctreeNodeVisitor_RayTracing_SecondaryRay(
    RayQuery& q, MeshOctreeContainer::ShadowCasterTest s)
    : query(q), shadowCasterTest(s)
{
}

bool MeshOctreeNodeVisitor_RayTracing_SecondaryRay::Visit(GenericOctree& octant, const Ray& ray)
{
    for (const MeshOctreeEntry& e : static_cast<MeshOctree&>(octant).GetMeshes()) {
        if (shadowCasterTest && !shadowCasterTest(e.mesh))
            continue;
        if (!boxWithinReach(e, ray, query))
            continue;
        // Differs from the any-hit walk only in this call; here too the first mesh that answers
        // ends the walk.
        if (e.mesh->IsAnyPrimitiveIntersectedByRays(query)) {
            hitMesh = e.mesh;
            return true;
        }
    }
    return false;
}
