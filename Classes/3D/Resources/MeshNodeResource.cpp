/*
 * Keeps one mesh's triangles in a render buffer that several scene instances can share, answers
 * ray tests on them through an octree, and draws them. New positions go through one writer, which
 * refits the buffer, renews the box, derives texture coordinates and normals and marks the octree
 * stale; the next ray test builds the tree again under a mutex. What differs per instance lies in
 * a second buffer, whose arrays are bound first; the shared buffer's arrays are then added and the
 * draw is issued. Positions set through an instance therefore reach the shared mesh first, and the
 * instance's own layout follows its vertex count.
 */
#include "Classes/3D/Resources/MeshNodeResource.h"

#include "Classes/3D/Resources/BufferObject.h"
#include "Classes/3D/Resources/MeshCreator.h"
#include "Classes/3D/Resources/RenderContextAccess.h"
#include "Classes/3D/Resources/ResourceSeams.h"
#include "Classes/3D/Scene/Octrees/TriangleOctree.h"
#include "Platform/Core/Log.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kOctreeSetting = 50;

// A negative index means that the layout lacks the attribute. It becomes null here, so callers can
// test the pointer instead of the index.
float* block(BufferObject* buffer, void* data, int index)
{
    return index < 0 ? nullptr : static_cast<float*>(buffer->GetArrayPointer(index, data));
}

// An instance's own buffer: none while its layout holds no attribute (most meshes never get one of
// their own), laid out as the resource's otherwise.
BufferObject* layoutInstanceBuffer(const RenderBufferDescriptor& wanted, BufferObject* buffer,
                                   RenderBufferDescriptor& updated, bool carryOver)
{
    if (!buffer && wanted.ByteSize() == 0) {
        // The vertex count is recorded even without a buffer: Render and pushBoundBufferObject
        // compare it with the resource's count to decide how to draw.
        updated = RenderBufferDescriptor::With(wanted.vertexCount, wanted.flags);
        return nullptr;
    }
    // A buffer that already exists comes this way even when no attribute is wanted. Callers must
    // store the returned pointer in place of the one they passed.
    return LayoutRenderBuffer(wanted, buffer, updated, carryOver);
}

void printLine(const char* text)
{
    std::fputs(text, stdout);
    std::fflush(stdout);
}

// The unit normal of (b - a) x (c - a) and the plane's d.
Vertex3f unitNormal(const Vertex3f& a, const Vertex3f& b, const Vertex3f& c) { return FaceNormal(a, b, c); }

// Projects each triangle of `positions` (placed by the transform) on the plane of the dominant
// axis of its normal, in metres.
void projectDominant(const float* positions, uint32_t n, const pilTransform3D<float>& t, float* out)
{
    // Corners left over after the last full triangle are skipped: with n = 7, tri takes 0 and 3,
    // and corner 6 gets no coordinates.
    for (uint32_t tri = 0; tri + 2 < n; tri += 3) {
        Vertex3f p[3];
        for (int k = 0; k < 3; ++k) {
            const float* q = positions + 3 * (tri + k);
            p[k] = t.TransformPoint({q[0], q[1], q[2]});
        }
        // Taken from the placed corners, not the stored ones, so turning the mesh can change the
        // plane its texture is projected on.
        const Vertex3f nrm = unitNormal(p[0], p[1], p[2]);
        const float ax = std::fabs(nrm.x), ay = std::fabs(nrm.y), az = std::fabs(nrm.z);
        // On a tie z wins over y, and y over x. A floor with normal (0, 1, 0) takes the second
        // case, u = x and v = z, so its corner (250, 0, 120) gets the coordinates (2.5, 1.2).
        for (int k = 0; k < 3; ++k) {
            float u, v;
            if (az >= ay && az >= ax)
                u = p[k].x, v = p[k].y;
            else if (ay >= ax && ay >= az)
                u = p[k].x, v = p[k].z;
            else
                u = p[k].z, v = p[k].y;
            out[2 * (tri + k)] = u * 0.01f;
            out[2 * (tri + k) + 1] = v * 0.01f;
        }
    }
}

}  // namespace

MeshNodeResource::MeshNodeResource(MeshCreator& builder, int kind, uint32_t flags) : meshKind(kind), renderFlags(flags)
{
    // Runs in the body so that the builder meets a finished object: kind and flags set, no buffer
    // yet, octree mode 0.
    builder.WriteToMeshResource(*this, flags);
}

// Lays out the buffer but writes no positions and leaves the octree mode at 0, so ray tests report
// no hit until a mode is set and positions are written.
MeshNodeResource::MeshNodeResource(const RenderBufferDescriptor& descriptor, int kind, uint32_t flags)
    : meshKind(kind), renderFlags(flags)
{
    renderBuffer = LayoutRenderBuffer(descriptor, nullptr, renderBufferDescriptor, false);
}

// Takes no mutex, so no other thread may still be tracing against the mesh or asking for its
// octree.
MeshNodeResource::~MeshNodeResource()
{
    dropTriangleOctree();
    if (renderBuffer)
        delete renderBuffer;
    else
        fw::logf("%s - %@ == NULL", "~MeshNodeResource", "this->renderBuffer");
    renderBuffer = nullptr;
}

// Gives the instance a buffer of its own only under vertex lighting, since colours depend on where
// the instance stands. Projected coordinates depend on that too and join them: flags 12 (8 + 4)
// lay out colours and texture coordinates, flags 8 colours alone, and flags 4 no buffer at all.
ObjectNodeResourceInstanceData* MeshNodeResource::CreateInstanceData(ObjectNode* owner)
{
    auto* data = new MeshNodeResourceInstanceData(this, owner);
    if (renderFlags & VertexLighting) {
        uint32_t f = RenderBufferDescriptor::Colors;
        if (renderFlags & ProjectedTexCoords)
            f |= RenderBufferDescriptor::DiffuseTexCoords;
        data->SetRenderBuffer(LayoutRenderBuffer(RenderBufferDescriptor::With(renderBufferDescriptor.vertexCount, f),
                                                 nullptr, data->Descriptor(), false));
    }
    return data;
}

// The caller chooses the layout. If it holds no attribute the instance gets a null buffer but
// still remembers the vertex count.
MeshNodeResourceInstanceData* MeshNodeResource::CreateInstanceData(ObjectNode* owner,
                                                                   const RenderBufferDescriptor& descriptor)
{
    auto* data = new MeshNodeResourceInstanceData(this, owner);
    data->SetRenderBuffer(layoutInstanceBuffer(descriptor, nullptr, data->Descriptor(), false));
    return data;
}

// Grows the box by the mesh's bounds as placed by the transform. Under a rotation the result
// encloses the turned bounds, so it can be larger than the mesh itself.
void MeshNodeResource::AddToAABB(AABB& box, const pilTransform3D<float>& t) const
{
    if (IsIdentity(t)) {
        box.Merge(bounds);
        return;
    }
    // The corners of an empty box are no points of the mesh; transformed and added, they would
    // spoil the caller's box.
    if (bounds.IsEmpty())
        return;
    // The three low bits of i pick the maximum or minimum per axis: i = 5 (binary 101) gives maxX,
    // minY, maxZ.
    for (int i = 0; i < 8; ++i)
        box.Extend(t.TransformPoint({(i & 1) ? bounds.maxX : bounds.minX, (i & 2) ? bounds.maxY : bounds.minY,
                                     (i & 4) ? bounds.maxZ : bounds.minZ}));
}

ObjectNode* MeshNodeResource::UpdateSceneObject_Internal(const UpdateSceneObjectParams*)
{
    return fw::Seam<ISceneNodeKinds>::get().CreateMeshNode(meshKind, this, renderFlags);
}

// Does no locking of its own: SetTriangleOctreeMode calls it with the mutex held, the destructor
// when nobody else uses the mesh. The subtree goes first, while its root still exists, and the
// pointer is cleared because a null one tells the builders to make a new tree.
void MeshNodeResource::dropTriangleOctree()
{
    if (triangleOctree) {
        GenericOctree::FreeSubtree(triangleOctree);
        delete triangleOctree;
        triangleOctree = nullptr;
    }
}

// Mode 1 is the one that has an octree. Any other mode drops the tree and clears the stale flag,
// after which GetTriangleOctree returns null and the ray tests return false. Static, so that a
// null resource can be passed and is ignored.
void MeshNodeResource::SetTriangleOctreeMode(MeshNodeResource* r, int mode)
{
    if (!r || mode == r->triangleOctreeMode)
        return;
    std::lock_guard<std::mutex> g(r->triangleOctreeMutex);
    r->dropTriangleOctree();
    r->triangleOctreeMode = mode;
    // Made at the first ask: most meshes of a build (a preview's walls) are never asked for one,
    // and a tree and its pool for each cost a good part of setting the mesh up.
    r->triangleOctreeOwedEmpty.store(mode == 1, std::memory_order_relaxed);
    // Stored last and with release: a thread that reads the flag with acquire then also sees the
    // mode and the owed-empty flag set above.
    r->triangleOctreeStale.store(mode == 1, std::memory_order_release);
}

// Builds nothing and leaves the old tree in place. The owed-empty flag is cleared before the stale
// flag is raised, so that a thread seeing the new stale flag builds from the positions instead of
// handing out an empty tree.
void MeshNodeResource::InvalidateTriangleOctree()
{
    if (triangleOctreeMode == 1) {
        triangleOctreeOwedEmpty.store(false, std::memory_order_relaxed);
        triangleOctreeStale.store(true, std::memory_order_release);
    }
}

// Returns the tree for mode 1, building it first if it is stale, and null for other modes. A
// rebuild reuses the same object and a change of mode deletes it, so callers must not keep the
// pointer across either.
TriangleOctree* MeshNodeResource::GetTriangleOctree() const
{
    // The usual path, without the mutex. The acquire pairs with the release stores that follow a
    // build, so the finished tree is visible along with the cleared flag.
    if (!triangleOctreeStale.load(std::memory_order_acquire))
        return triangleOctree;
    std::lock_guard<std::mutex> g(triangleOctreeMutex);
    // Asked again under the mutex, because another thread may have built the tree while this one
    // waited. The mutex already orders the accesses, so relaxed is enough.
    if (triangleOctreeStale.load(std::memory_order_relaxed)) {
        auto* self = const_cast<MeshNodeResource*>(this);
        if (triangleOctreeOwedEmpty.load(std::memory_order_relaxed)) {
            // The mode was set and no positions asked for a tree of their triangles.
            if (!triangleOctree) {
                self->triangleOctree = new TriangleOctree;
                // Set here as well as in buildTriangleOctree, which assumes that an existing tree
                // already has its pool.
                self->triangleOctree->SetOctantPool(new MemoryPool<TriangleOctree>);
                self->triangleOctree->SetBounds(AABB::Empty());
            }
            triangleOctreeStale.store(false, std::memory_order_release);
            return triangleOctree;
        }
        // A reader's lock: waits for a writer of the positions, shares with other readers.
        void* data = renderBuffer ? renderBuffer->LockRead() : nullptr;
        // Without a buffer or a lock the positions are null, and the build below yields a tree
        // with bounds but no triangles.
        const float* pos = data ? block(renderBuffer, data, renderBufferDescriptor.verticesIndex) : nullptr;
        self->buildTriangleOctree(pos, renderBufferDescriptor.vertexCount);
        if (data)
            renderBuffer->UnlockRead();
        // Cleared after the build, not before: the flag is what keeps other threads off the path
        // that skips the mutex while the tree is incomplete.
        triangleOctreeStale.store(false, std::memory_order_release);
    }
    return triangleOctree;
}

// Fills the octree from flattened positions, nine floats per triangle. GetTriangleOctree calls it
// with the octree mutex held and the positions locked for reading.
void MeshNodeResource::buildTriangleOctree(const float* positions, uint32_t n)
{
    if (triangleOctreeMode != 1)
        return;
    if (triangleOctree) {
        // An existing tree is emptied and filled again, which keeps its pool and its address.
        GenericOctree::FreeSubtree(triangleOctree);
        triangleOctree->ClearTriangles();
    } else {
        triangleOctree = new TriangleOctree;
        triangleOctree->SetOctantPool(new MemoryPool<TriangleOctree>);
    }
    AABB box;
    AddToAABB(box, pilTransform3D<float>::Identity());
    // The margin gives flat meshes some thickness: a floor with minY = maxY = 0 gets a box from
    // -0.2 to 0.2 in y.
    box.minX -= 0.2f, box.minY -= 0.2f, box.minZ -= 0.2f;
    box.maxX += 0.2f, box.maxY += 0.2f, box.maxZ += 0.2f;
    triangleOctree->SetBounds(box);
    // Too few corners or no positions still leave a valid, empty tree with its bounds set.
    if (n <= 2 || !positions)
        return;
    triangleOctree->ReserveTriangles(int(n / 3));
    for (uint32_t t = 0; 3 * t + 2 < n; ++t) {
        const float* p = positions + 9 * t;
        TriangleOctreeEntry e;
        e.a = {p[0], p[1], p[2]};
        e.b = {p[3], p[4], p[5]};
        e.c = {p[6], p[7], p[8]};
        // Kept unnormalised for areaSquared below. Its length is twice the triangle's area, so the
        // stored value is four times the squared area: legs of 3 and 4 give a length of 12 and
        // store 144, where the area is 6.
        const Vertex3f cross = (e.b - e.a).Cross(e.c - e.a);
        const Vertex3f nrm = NormalizedUnlessZeroOrUnit(cross);
        // Points on the plane satisfy normal · point + plane[3] = 0. A floor at y = 5 facing up is
        // stored as (0, 1, 0, -5).
        e.plane[0] = nrm.x, e.plane[1] = nrm.y, e.plane[2] = nrm.z, e.plane[3] = -nrm.Dot(e.a);
        e.flags = 0;
        // The triangle's place in the buffer, the same numbering that UpdateStencilReferences
        // hands to the collector as the host triangle.
        e.index = int(t);
        e.areaSquared = cross.Dot(cross);
        triangleOctree->AddTriangle(e);
    }
    // Comes last, as it works on the bounds and triangles gathered above.
    TriangleOctree::Build(triangleOctree);
}

// Both SetVertexPositions overloads end here and differ only in how corner(i) reads its input.
// Positions are written first; texture coordinates and normals are then derived from the written
// values, so they follow the reversed order, and are left alone if the layout has no positions.
template <typename Corner>
void MeshNodeResource::writePositions(uint32_t n, Corner corner, bool reverse)
{
    // A new layout is made only when the vertex count changes, and the old contents are not
    // carried over.
    if (n != renderBufferDescriptor.vertexCount)
        renderBuffer = LayoutRenderBuffer(RenderBufferDescriptor::With(n, renderBufferDescriptor.flags), renderBuffer,
                                          renderBufferDescriptor, false);
    const RenderBufferDescriptor& d = renderBufferDescriptor;
    void* data = renderBuffer->LockWrite();
    if (!data)
        return;
    float* pos = block(renderBuffer, data, d.verticesIndex);
    // Started afresh so that the box can shrink as well as grow.
    bounds = AABB::Empty();
    for (uint32_t t = 0; 3 * t + 2 < n; ++t)
        for (int k = 0; k < 3; ++k) {
            // Reversing swaps the first and third corner of a triangle: for t = 1 the corners are
            // read as 5, 4, 3. This turns the winding, and with it the normals derived below.
            const Vertex3f c = corner(3 * t + (reverse ? 2 - k : k));
            bounds.Extend(c);
            if (pos) {
                float* o = pos + 3 * (3 * t + k);
                o[0] = c.x, o[1] = c.y, o[2] = c.z;
            }
        }
    // Marked while the write lock is still held: a ray test that now wants the octree waits for
    // its read lock and so builds from the complete new positions.
    if (pos)
        InvalidateTriangleOctree();
    // Projected in the mesh's own space, with no placement applied. The second argument is the
    // plane's d, as in the octree entries, and the factor 0.01 matches projectDominant.
    if (float* tex = block(renderBuffer, data, d.diffuseTexCoordsIndex))
        for (uint32_t t = 0; pos && 3 * t + 2 < n; ++t) {
            const float* p = pos + 9 * t;
            const Vertex3f a{p[0], p[1], p[2]}, b{p[3], p[4], p[5]}, c{p[6], p[7], p[8]};
            const Vertex3f nrm = unitNormal(a, b, c);
            TexCoord2f uv[3];
            ProjectTriangleTexCoords(nrm, -nrm.Dot(a), a, b, c, uv[0], uv[1], uv[2]);
            for (int k = 0; k < 3; ++k)
                tex[2 * (3 * t + k)] = uv[k].u * 0.01f, tex[2 * (3 * t + k) + 1] = uv[k].v * 0.01f;
        }
    // One face normal is repeated for the three corners, which gives flat shading; the
    // SmoothNormals flag is not consulted here.
    if (float* nor = block(renderBuffer, data, d.normalsIndex))
        for (uint32_t t = 0; pos && 3 * t + 2 < n; ++t) {
            const float* p = pos + 9 * t;
            const Vertex3f nrm = unitNormal({p[0], p[1], p[2]}, {p[3], p[4], p[5]}, {p[6], p[7], p[8]});
            for (int k = 0; k < 3; ++k) {
                float* o = nor + 3 * (3 * t + k);
                o[0] = nrm.x, o[1] = nrm.y, o[2] = nrm.z;
            }
        }
    renderBuffer->UnlockWrite(true);
}

// Corner i is read from positions[3i] to positions[3i + 2], so the array must hold three floats
// for each corner of the full triangles.
void MeshNodeResource::SetVertexPositions(uint32_t n, const float* positions, bool reverse)
{
    writePositions(
        n, [positions](uint32_t i) { return Vertex3f{positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]}; },
        reverse);
}

// Corner 2, for example, is (plan[4], heights[2], plan[5]): the second plan coordinate becomes z
// and the height becomes y.
void MeshNodeResource::SetVertexPositions(uint32_t n, const float* plan, const float* heights, bool reverse)
{
    writePositions(
        n, [plan, heights](uint32_t i) { return Vertex3f{plan[2 * i], heights[i], plan[2 * i + 1]}; }, reverse);
}

// Writes into the shared buffer, so the coordinates reach each instance that has no diffuse
// coordinates of its own. Does nothing for a mesh without the flag or the attribute.
void MeshNodeResource::UpdateProjectedTexCoords(const pilTransform3D<float>& t)
{
    const RenderBufferDescriptor& d = renderBufferDescriptor;
    if (d.vertexCount < 3 || d.diffuseTexCoordsIndex < 0 || !(renderFlags & ProjectedTexCoords))
        return;
    if (void* data = renderBuffer->LockWrite()) {
        projectDominant(block(renderBuffer, data, d.verticesIndex), d.vertexCount, t,
                        block(renderBuffer, data, d.diffuseTexCoordsIndex));
        renderBuffer->UnlockWrite(true);
    }
}

namespace {

bool waitForStencilWriter(StencilTriangleCollector* stencils)
{
    // The guard lasts for this one statement. UpdateStencilReferences holds the same mutex for its
    // whole pass, so taking it waits for a pass under way; it is free again on return, and ray
    // tests do not hold each other up.
    if (stencils)
        std::lock_guard<std::mutex> g(stencils->Mutex());
    return true;
}

}  // namespace

// Without an octree, that is in a mode other than 1, the ray counts as a miss. The octree is
// fetched first, and its mutex and read lock are released again before the wait for the stencil
// mutex, so this path never holds them together.
bool MeshNodeResource::TraceInverseRay(const Ray& ray, int mode, RayQuery* query, StencilTriangleCollector* stencils,
                                       float maxDistance)
{
    TriangleOctree* octree = GetTriangleOctree();
    if (!octree)
        return false;
    waitForStencilWriter(stencils);
    return fw::Seam<IMeshRayTests>::get().TraceInverseRay(*octree, ray, mode, query, stencils, maxDistance);
}

// Takes the same steps as TraceInverseRay; without an octree, hit is left as the caller passed it.
bool MeshNodeResource::TraceClosest(const Ray& ray, int mode, RayHitRecord& hit, StencilTriangleCollector* stencils,
                                    float maxDistance)
{
    TriangleOctree* octree = GetTriangleOctree();
    if (!octree)
        return false;
    waitForStencilWriter(stencils);
    return fw::Seam<IMeshRayTests>::get().TraceClosest(*octree, ray, mode, hit, stencils, maxDistance);
}

// Tests between two points instead of along a ray. False also stands for a mesh without an octree,
// so it cannot be told from a clear path.
bool MeshNodeResource::TraceSecondaryRay(const Vertex3f& from, const Vertex3f& to, int mode,
                                         StencilTriangleCollector* stencils, float limit)
{
    TriangleOctree* octree = GetTriangleOctree();
    if (!octree)
        return false;
    waitForStencilWriter(stencils);
    return fw::Seam<IMeshRayTests>::get().TraceSecondaryRay(*octree, from, to, mode, stencils, limit);
}

// Compares each triangle of this mesh with each one of the stencil, brought into this mesh's space
// by t, and records the pairs that share a plane. The cost is the product of both triangle counts.
// It only adds to the collector, so entries from an earlier pass stay unless the caller removes
// them.
void MeshNodeResource::UpdateStencilReferences(MeshNodeResource* stencil, const pilTransform3D<float>& t,
                                               StencilTriangleCollector* references)
{
    if (!stencil || renderBufferDescriptor.vertexCount < 3 || !renderBuffer || !stencil->renderBuffer)
        return;
    void* mine = renderBuffer->LockRead();
    // A mesh can be its own stencil; the buffer is then locked once, and the unlock below is
    // skipped to match.
    void* theirs = stencil == this ? mine : stencil->renderBuffer->LockRead();
    // Starts without a mutex, because references may be null, and is held over the whole pass so
    // that ray tests do not read half-written lists.
    std::unique_lock<std::mutex> guard;
    if (references)
        guard = std::unique_lock<std::mutex>(references->Mutex());
    const float* p = mine ? block(renderBuffer, mine, renderBufferDescriptor.verticesIndex) : nullptr;
    const float* q = theirs ? block(stencil->renderBuffer, theirs, stencil->renderBufferDescriptor.verticesIndex) : nullptr;
    const uint32_t myTriangles = renderBufferDescriptor.vertexCount / 3;
    const uint32_t theirTriangles = stencil->renderBufferDescriptor.vertexCount / 3;
    for (uint32_t i = 0; p && q && i < myTriangles; ++i) {
        const float* a = p + 9 * i;
        const Vertex3f pa{a[0], a[1], a[2]};
        const Vertex3f n = unitNormal(pa, {a[3], a[4], a[5]}, {a[6], a[7], a[8]});
        for (uint32_t j = 0; j < theirTriangles; ++j) {
            const float* b = q + 9 * j;
            const Vertex3f s0 = t.TransformPoint({b[0], b[1], b[2]});
            const Vertex3f s1 = t.TransformPoint({b[3], b[4], b[5]});
            const Vertex3f s2 = t.TransformPoint({b[6], b[7], b[8]});
            const Vertex3f m = unitNormal(s0, s1, s2);
            // Accepts normals less than about 8 degrees apart (dot product at least 0.99) and
            // planes at most 0.01 apart. Against an upward host at y = 0, a stencil at y = 0.005
            // matches and one at 0.02 does not; one facing down fails, as 1 - (-1) = 2. Overlap is
            // not tested, so a coplanar triangle lying elsewhere is recorded too.
            if (std::fabs(1 - n.Dot(m)) > 0.01f || std::fabs(n.Dot(pa) - m.Dot(s0)) > 0.01f)
                continue;
            if (!references)
                fw::logf("%s - %@ == NULL", "UpdateStencilReferences", "fpStencilReferences");
            else if (!references->AddTriangle(int(i), s0, s1, s2))
                fw::logf("%s - %@ == NULL", "UpdateStencilReferences", "stencilTriangles");
        }
    }
    // Frees the stencil mutex before the read locks, the reverse of the order in which they were
    // taken.
    guard = {};
    if (theirs && stencil != this)
        stencil->renderBuffer->UnlockRead();
    if (mine)
        renderBuffer->UnlockRead();
}

// ---- instance data

MeshNodeResourceInstanceData::MeshNodeResourceInstanceData(MeshNodeResource* r, ObjectNode* o)
    : ObjectNodeResourceInstanceData(r), owner(o)
{
}

// The instance owns its buffer, and deleting null is fine if it never had one. SetRenderBuffer
// merely stores a pointer, so a buffer must not be given to two instances, and one that is
// replaced must be freed by the caller.
MeshNodeResourceInstanceData::~MeshNodeResourceInstanceData()
{
    delete renderBuffer;
    renderBuffer = nullptr;
}

ObjectNodeResourceInstanceData* MeshNodeResourceInstanceData::Clone() const
{
    auto* copy = new MeshNodeResourceInstanceData(GetMeshResource(), owner);
    copy->drawGroups = drawGroups;
    // The copy's draw groups name the tiles its own regions hold.
    copy->regions = regions;
    copy->regionLumels = regionLumels;
    copy->renderBufferDescriptor = renderBufferDescriptor;
    if (renderBuffer) {
        // Takes the layout's result and is then dropped: the copy keeps the source's descriptor,
        // whose block indexes describe the bytes copied below.
        RenderBufferDescriptor laid;
        copy->renderBuffer = LayoutRenderBuffer(renderBufferDescriptor, nullptr, laid, false);
        if (void* from = renderBuffer->LockRead()) {
            if (void* to = copy->renderBuffer->LockWrite()) {
                // The smaller size bounds the copy, so neither buffer is overrun if their sizes
                // differ.
                std::memcpy(to, from, std::min(renderBuffer->GetSize(), copy->renderBuffer->GetSize()));
                copy->renderBuffer->UnlockWrite(true);
            }
            renderBuffer->UnlockRead();
        }
    }
    return copy;
}

// The instance's arrays are drawn together with the resource's positions, corner by corner, so its
// vertex count has to follow. Here the old contents are carried over, unlike in writePositions,
// since nothing in this step writes them again.
void MeshNodeResourceInstanceData::afterPositionsChanged()
{
    MeshNodeResource* r = GetMeshResource();
    if (r->GetDescriptor().vertexCount != renderBufferDescriptor.vertexCount)
        renderBuffer = layoutInstanceBuffer(RenderBufferDescriptor::With(r->GetDescriptor().vertexCount,
                                                                         RenderBufferDescriptor::DataPerTriangle),
                                            renderBuffer, renderBufferDescriptor, true);
    // Only logged: when drawing, normals are taken from the resource's buffer.
    if (renderBufferDescriptor.Has(RenderBufferDescriptor::Normals))
        fw::logf("%s - %@", "SetVertexPositions", "HIER");
}

// The positions belong to the shared resource, so the change shows in its other instances too,
// while only this instance's own buffer is refitted.
void MeshNodeResourceInstanceData::SetVertexPositions(uint32_t n, const float* positions, bool reverse)
{
    GetMeshResource()->SetVertexPositions(n, positions, reverse);
    afterPositionsChanged();
}

void MeshNodeResourceInstanceData::SetVertexPositions(uint32_t n, const float* plan, const float* heights,
                                                      bool reverse)
{
    // Must come before afterPositionsChanged, which compares against the count that this call
    // sets.
    GetMeshResource()->SetVertexPositions(n, plan, heights, reverse);
    afterPositionsChanged();
}

// Reads the shared positions and writes the coordinates into the instance's own buffer, so that
// two instances of one mesh can stand in different places and each have a fitting projection.
void MeshNodeResourceInstanceData::UpdateProjectedTexCoords(const pilTransform3D<float>& t)
{
    MeshNodeResource* r = GetMeshResource();
    const RenderBufferDescriptor& rd = r->GetDescriptor();
    if ((renderBufferDescriptor.vertexCount == 0 && rd.vertexCount == 0) ||
        renderBufferDescriptor.diffuseTexCoordsIndex < 0 || !(r->GetRenderFlags() & MeshNodeResource::ProjectedTexCoords))
        return;
    if (rd.vertexCount < 3 || !renderBuffer || !r->GetRenderBuffer())
        return;
    void* to = renderBuffer->LockWrite();
    void* from = r->GetRenderBuffer()->LockRead();
    // The smaller of the two counts is used, so neither buffer is overrun: with 300 corners in the
    // resource and 240 here, 240 are written.
    if (to && from)
        projectDominant(block(r->GetRenderBuffer(), from, rd.verticesIndex),
                        std::min(rd.vertexCount, renderBufferDescriptor.vertexCount), t,
                        block(renderBuffer, to, renderBufferDescriptor.diffuseTexCoordsIndex));
    // Each lock is undone on its own, since one may have succeeded where the other failed.
    if (from)
        r->GetRenderBuffer()->UnlockRead();
    if (to)
        renderBuffer->UnlockWrite(true);
}

void MeshNodeResourceInstanceData::UpdateStencilReferences(MeshNodeResourceInstanceData* stencil,
                                                           const pilTransform3D<float>& t,
                                                           StencilTriangleCollector* references)
{
    if (stencil)
        GetMeshResource()->UpdateStencilReferences(stencil->GetMeshResource(), t, references);
}

// Binds the instance's own arrays, then lets pushBoundBufferObject add the shared ones and draw.
// The order matters: the own arrays are bound while their buffer is on top, before the resource's
// buffer is pushed over it.
void MeshNodeResourceInstanceData::Render(RenderContextAccess& ctx)
{
    if (!GetResource())
        return;
    if (renderBufferDescriptor.vertexCount == 0) {
        pushBoundBufferObject(ctx, false, false);
        return;
    }
    // Without attributes of its own the instance draws the resource's alone.
    const bool own = renderBuffer || renderBufferDescriptor.ByteSize() != 0;
    // If the instance's buffer is missing or cannot be pushed, the mesh is still drawn with the
    // resource's arrays alone, and the context is told of the error.
    if (own && (!renderBuffer || !ctx.PushBufferObject(renderBuffer))) {
        pushBoundBufferObject(ctx, false, false);
        ctx.SetErrorOccurred();
        return;
    }
    const RenderBufferDescriptor& d = renderBufferDescriptor;
    const bool ownDiffuse = d.diffuseTexCoordsIndex >= 0;
    const bool ownDetail = d.detailTexCoordsIndex >= 0;
    if (ownDiffuse)
        ctx.BindTexCoordArray(0, renderBuffer, d.diffuseTexCoordsIndex);
    if (ownDetail)
        ctx.BindTexCoordArray(1, renderBuffer, d.detailTexCoordsIndex);
    // Colours count only when lighting is on; otherwise the array is switched off, so that one
    // left enabled by an earlier draw has no effect.
    if (ctx.UseColorBuffer() && d.colorsIndex >= 0 && ctx.LightingMode() != 0)
        ctx.BindColorArray(renderBuffer, d.colorsIndex);
    else
        ctx.DisableClientArray(RenderContextAccess::ColorArray, 0);
    GLStateAccess& state = ctx.StateCache();
    // Mode 2 draws with light maps. Unit 2 takes the light map and unit 3 the specular map of the
    // same tile, which is why both read the same coordinates.
    if (ctx.LightingMode() == 2) {
        state.SetTexture2D(2, true);
        state.SetTexture2D(3, true);
        if (d.lightMapTexCoordsIndex >= 0) {
            ctx.BindTexCoordArray(2, renderBuffer, d.lightMapTexCoordsIndex);
            ctx.BindTexCoordArray(3, renderBuffer, d.lightMapTexCoordsIndex);
        } else {
            ctx.DisableClientArray(RenderContextAccess::TexCoordArray, 2);
            ctx.DisableClientArray(RenderContextAccess::TexCoordArray, 3);
        }
    } else {
        state.SetTexture2D(2, false);
        state.SetTexture2D(3, false);
    }
    // The flags tell which of units 0 and 1 are already bound, so that the shared coordinates do
    // not replace the instance's.
    pushBoundBufferObject(ctx, ownDiffuse, ownDetail);
    if (own)
        ctx.PopBufferObject();
}

// Adds the shared arrays, issues the draw and switches the arrays off again. Render also calls it
// with both flags false to draw the resource without any instance data.
void MeshNodeResourceInstanceData::pushBoundBufferObject(RenderContextAccess& ctx, bool ownDiffuse, bool ownDetail)
{
    MeshNodeResource* r = GetMeshResource();
    const RenderBufferDescriptor& rd = r->GetDescriptor();
    if (rd.vertexCount == 0)
        return;
    BufferObject* buffer = r->GetRenderBuffer();
    // Nothing has been pushed at this point, so returning early needs no pop.
    if (!buffer || !ctx.PushBufferObject(buffer)) {
        printLine("PushBoundBufferObject() failed");
        return;
    }
    GLStateAccess& state = ctx.StateCache();
    ctx.BindVertexArray(buffer, rd.verticesIndex);
    if (!ownDiffuse) {
        if (rd.diffuseTexCoordsIndex >= 0) {
            ctx.BindTexCoordArray(0, buffer, rd.diffuseTexCoordsIndex);
        } else {
            ctx.DisableClientArray(RenderContextAccess::TexCoordArray, 0);
            state.SetTexture2D(0, false);
        }
    }
    // Detail texturing falls back on the diffuse coordinates; with neither present, unit 1 is
    // turned off.
    if (!ownDetail) {
        if (rd.detailTexCoordsIndex >= 0)
            ctx.BindTexCoordArray(1, buffer, rd.detailTexCoordsIndex);
        else if (rd.diffuseTexCoordsIndex >= 0)
            ctx.BindTexCoordArray(1, buffer, rd.diffuseTexCoordsIndex);
        else
            state.SetTexture2D(1, false);
    }
    if (rd.normalsIndex >= 0)
        ctx.BindNormalArray(buffer, rd.normalsIndex);
    else
        ctx.DisableClientArray(RenderContextAccess::NormalArray, 0);

    auto drawAll = [&] {
        ctx.BeginGLAccess(1, 1);
        ctx.DrawArrays(rd.vertexCount);
        ctx.EndGLAccess();
    };
    if (ctx.LightingMode() == 2) {
        // Light-map coordinates are stored per corner in the instance's buffer, so they fit only
        // when both counts agree. With 36 corners in the resource and 30 here, nothing is drawn in
        // this mode.
        if (renderBufferDescriptor.vertexCount == rd.vertexCount) {
            // With no triangles assigned to tiles yet, the whole mesh is drawn with the light-map
            // units off.
            if (drawGroups.empty()) {
                state.SetTexture2D(3, false);
                state.SetTexture2D(2, false);
                drawAll();
            } else {
                // One draw per tile, because each needs its own pair of textures. The indices name
                // corners of the shared buffer, and triangles whose tile is no longer valid are
                // left out of this draw.
                for (auto& [tile, indices] : drawGroups) {
                    if (!ctx.IsValidLightMapContainer(tile))
                        continue;
                    state.BindTexture2D(2, ctx.LightMapID(tile));
                    state.BindTexture2D(3, ctx.SpecularMapID(tile));
                    ctx.BeginGLAccess(1, 1);
                    ctx.DrawElements(indices);
                    ctx.EndGLAccess();
                }
                // Turned off after the last tile, so that whatever is drawn next does not pick up
                // this mesh's light map.
                state.SetTexture2D(3, false);
                state.SetTexture2D(2, false);
            }
        }
    } else {
        state.SetTexture2D(3, false);
        state.SetTexture2D(2, false);
        drawAll();
    }
    if (rd.normalsIndex >= 0)
        ctx.DisableClientArray(RenderContextAccess::NormalArray, 0);
    if (rd.diffuseTexCoordsIndex >= 0)
        for (int unit = 0; unit < 4; ++unit)
            ctx.DisableClientArray(RenderContextAccess::TexCoordArray, unit);
    ctx.DisableClientArray(RenderContextAccess::VertexArray, 0);
    ctx.PopBufferObject();
}

// Draws the shared positions and nothing else: no colours, normals or texture coordinates are
// bound, and the instance's buffer is not used.
void MeshNodeResourceInstanceData::RenderGeometryOnly(RenderContextAccess& ctx)
{
    MeshNodeResource* r = GetMeshResource();
    // The push is the last condition, so each early return leaves the buffer stack as it was.
    if (!r || !r->GetRenderBuffer() || !ctx.PushBufferObject(r->GetRenderBuffer()))
        return;
    ctx.BindVertexArray(r->GetRenderBuffer(), r->GetDescriptor().verticesIndex);
    ctx.BeginGLAccess(1, 1);
    ctx.DrawArrays(r->GetDescriptor().vertexCount);
    ctx.EndGLAccess();
    ctx.DisableClientArray(RenderContextAccess::VertexArray, 0);
    ctx.PopBufferObject();
}
