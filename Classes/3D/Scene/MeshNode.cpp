/*
 * Implements a scene node that holds one triangle mesh: it creates the node in a pool, writes its
 * vertices, lights it, draws it and tests rays against it. Geometry sits in a resource reached
 * through the node's instance data, and a node without such data draws nothing and is hit by
 * nothing. Writing vertices marks the lighting invalid, has the root refresh the stencil cuts and
 * invalidates the boxes; ComputeLighting later marks the node lit again. Drawing compares the lit
 * count with the modification count to decide whether light maps may show. Ray tests run shared
 * filters on the world box first, then trace in mesh space against the triangles and stencil cuts.
 */
#include "Classes/3D/Scene/MeshNode.h"

#include "Classes/3D/Scene/MeshPIDRegistry.h"

#include "Classes/3D/Resources/LightingComputation.h"

#include "Classes/3D/Resources/BufferObject.h"
#include "Classes/3D/Resources/GLStateCache.h"
#include "Classes/3D/Resources/MeshCreator.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "Classes/3D/Scene/CameraNode.h"
#include "Classes/3D/Scene/MaterialNode.h"
#include "Classes/3D/Scene/ObjectRootNode.h"
#include "Classes/3D/Scene/Ray.h"
#include "Classes/3D/Scene/RenderContext.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Platform/Core/Log.h"
#include "Platform/GL/GL.h"

#include <typeinfo>
#include <atomic>

#include <algorithm>

// --- StencilReferences ---------------------------------------------------------------------------

bool StencilReferences::AddTriangle(int host, const Vertex3f& a, const Vertex3f& b, const Vertex3f& c)
{
    // The caller holds the mutex (the resource locks it around its writes).
    return triangles[host].Add({a, b, c});
}

const pilMutableArray<StencilTriangle>* StencilReferences::StencilTrianglesOf(int host)
{
    // Takes no lock itself, unlike Clear and GetCount. The pointer returned refers to the stored
    // list, so it must not be used after a Clear; null means the host has no stencil triangles.
    const auto it = triangles.find(host);
    return it == triangles.end() ? nullptr : &it->second;
}

void StencilReferences::Clear()
{
    std::lock_guard<std::mutex> g(mutex);
    triangles.clear();
}

size_t StencilReferences::GetCount()
{
    std::lock_guard<std::mutex> g(mutex);
    size_t n = 0;
    for (const auto& [host, list] : triangles)
        n += size_t(list.GetCount());
    return n;
}

// --- construction ----------------------------------------------------------------------------

MemoryPool<MeshNode>& MeshNode::Pool()
{
    // The pool is allocated once and never destroyed, so nodes released while the program's
    // statics are torn down still find it.
    static auto* pool = new MemoryPool<MeshNode>;
    return *pool;
}

MeshNode::MeshNode(int tag, int pick, uint32_t flags)
    : meshFlags(flags), stencilReferences(new StencilReferences), meshTag(tag), pickId(pick)
{
}

MeshNode* MeshNode::Create(int tag, int pick)
{
    void* slot = Pool().Alloc();
    return slot ? new (slot) MeshNode(tag, pick, Visible | CanCastShadows) : nullptr;
}

MeshNode* MeshNode::Create(int tag, MeshNodeResource* resource, int pick)
{
    return Create(tag, resource, Visible | CanCastShadows, pick);
}

MeshNode* MeshNode::Create(int tag, MeshNodeResource* resource, uint32_t flags, int pick)
{
    // The slot is raw pool memory, so the node is built in it by placement new, and a null slot
    // gives a null node. This overload forces CanCastShadows but not Visible: a caller whose flags
    // lack Visible gets a hidden node.
    void* slot = Pool().Alloc();
    if (!slot)
        return nullptr;
    auto* node = new (slot) MeshNode(tag, pick, flags | CanCastShadows);
    if (resource) {
        node->SetInstanceData(resource->CreateInstanceData(node));
        node->SetTransform(resource->GetTransform());
    }
    return node;
}

MeshNode* MeshNode::Create(int tag, MeshCreator& builder, uint32_t flags, int pick)
{
    void* slot = Pool().Alloc();
    if (!slot)
        return nullptr;
    auto* node = new (slot) MeshNode(tag, pick, flags | Visible | CanCastShadows);
    builder.WriteToMeshNode(node, flags);
    // The boxes depend on the vertices, so they are invalidated after the builder has written
    // them.
    node->InvalidateOwnAABB();
    node->InvalidateAABB();
    return node;
}

MeshNode* MeshNode::Create(int tag, uint32_t count, const float* positions, const float* normals, int option,
                           uint32_t flags, int pick)
{
    void* slot = Pool().Alloc();
    if (!slot)
        return nullptr;
    auto* node = new (slot) MeshNode(tag, pick, flags | Visible | CanCastShadows);
    if (normals)
        node->SetVertexPositionsAndNormals(count, positions, normals, option);
    else
        node->SetVertexPositions(count, positions, option);
    return node;
}

MeshNode::~MeshNode()
{
    if (!stencilReferences)
        fw::logf("%s - %@ == NULL", "~MeshNode", QString("this->stencilReferences_"));
    delete stencilReferences;
    stencilReferences = nullptr;
}

// Nodes are placed in pool slots by Create, so they must be given back through here; a plain
// delete would hand pool memory to the heap.
void MeshNode::Delete() { DeleteInto(this, Pool()); }

MeshNodeResourceInstanceData* MeshNode::GetMeshInstanceData() const
{
    // Gives null both when the node has no instance data and when its data is of another kind, so
    // callers need this one check.
    return dynamic_cast<MeshNodeResourceInstanceData*>(GetInstanceData());
}

uint32_t MeshNode::GetVertexCount() const
{
    MeshNodeResourceInstanceData* data = GetMeshInstanceData();
    MeshNodeResource* r = data ? data->GetMeshResource() : nullptr;
    return r ? r->GetDescriptor().vertexCount : 0;
}

unsigned int MeshNode::GetPolygonCount() const
{
    if (!GetInstanceData())
        return ObjectNode::GetPolygonCount();
    // Vertices are not shared between triangles: three in a row make one, so 36 vertices count as
    // 12 polygons. Instance data that is not a mesh's gives 0 here, not the base class's count.
    return GetVertexCount() / 3;
}

// --- geometry ------------------------------------------------------------------------------

void MeshNode::UpdateMesh(MeshCreator& builder, uint32_t flags)
{
    isLightingValid.store(false);
    SetMeshFlags(flags);
    builder.WriteToMeshNode(this, flags);
    InvalidateOwnAABB();
    InvalidateAABB();
}

MeshNodeResourceInstanceData* MeshNode::makeGeometry(uint32_t count)
{
    // The flags at this moment decide which blocks the buffer gets: HasTexCoords with HasNormals
    // gives positions, texture coordinates and normals, but no colours. Setting a flag later adds
    // no block to geometry that already exists.
    const uint32_t f = GetMeshFlags();
    uint32_t blocks = RenderBufferDescriptor::Vertices;
    if (f & HasTexCoords)
        blocks |= RenderBufferDescriptor::DiffuseTexCoords;
    if (f & UsesVertexLighting)
        blocks |= RenderBufferDescriptor::Colors;
    if (f & HasNormals)
        blocks |= RenderBufferDescriptor::Normals;
    auto* resource = new MeshNodeResource(RenderBufferDescriptor::With(count, blocks), meshTag, f);
    MeshNodeResource::SetTriangleOctreeMode(resource, 1);
    // The instance's own buffer starts with no attributes: the normals live in the resource, and
    // lighting or projection add what the instance needs of its own.
    MeshNodeResourceInstanceData* data =
        resource->CreateInstanceData(this, RenderBufferDescriptor::With(count, RenderBufferDescriptor::DataPerTriangle));
    SetInstanceData(data);
    return data;
}

void MeshNode::SetVertexPositions(uint32_t count, const float* positions, int option)
{
    SetVertexPositionsAndNormals(count, positions, nullptr, option);
}

void MeshNode::SetVertexPositionsAndNormals(uint32_t count, const float* positions, const float* normals, int option)
{
    // Three cases: no geometry and no vertices leaves the node as it is; no geometry but some
    // vertices creates a resource sized for count; existing geometry with neither vertices nor
    // normals is dropped. Otherwise the existing resource is written again, with the blocks it was
    // created with.
    MeshNodeResourceInstanceData* data = GetMeshInstanceData();
    if (!data) {
        if (count == 0)
            return;
        data = makeGeometry(count);
    } else if (count == 0 && !normals) {
        // No vertices left: the node has no geometry any more.
        SetInstanceData(nullptr);
        afterVerticesWritten();
        return;
    }
    // The write option's bit 0 reverses the winding.
    data->SetVertexPositions(count, positions, (option & 1) != 0);
    MeshNodeResource* resource = data->GetMeshResource();
    if (normals && resource) {
        BufferObject* buffer = resource->GetRenderBuffer();
        const RenderBufferDescriptor& d = resource->GetDescriptor();
        // Normals are written when the resource has a block for them and count fits in it;
        // otherwise they are skipped and the positions still stand. The size test keeps the copy
        // of 3 * count floats, 36 for 12 vertices, inside the block.
        if (buffer && d.normalsIndex >= 0 && count <= d.vertexCount) {
            if (void* block = buffer->LockWrite()) {
                auto* out = static_cast<float*>(buffer->GetArrayPointer(d.normalsIndex, block));
                std::copy(normals, normals + 3 * count, out);
                buffer->UnlockWrite(true);
            }
        }
    }
    // Calls the base version directly; the lighting flag that this class's override would clear is
    // cleared by afterVerticesWritten.
    ObjectNode::IncrementModificationCount(false);
    afterVerticesWritten();
}

void MeshNode::afterVerticesWritten()
{
    // The stored stencil triangles were worked out against the old vertices, so the root is asked
    // to refresh them. A node for which no root is found skips that step but still drops its
    // lighting and boxes.
    isLightingValid.store(false);
    if (ObjectNode* root = ObjectNode::GetObjectRootNode(this))
        root->RefreshStencilReferences();
    InvalidateOwnAABB();
    InvalidateAABB();
}

MaterialNode* MeshNode::GetMaterialNode()
{
    // The search starts at the node itself and climbs, so the nearest material node wins over
    // those further up.
    for (ObjectNode* n = this; n; n = n->GetParent())
        if (n->GetType() == MaterialNode::kType)
            return static_cast<MaterialNode*>(n);
    return nullptr;
}

bool MeshNode::IsTransparent()
{
    MaterialNode* m = GetMaterialNode();
    if (!m)
        return false;
    // A material node without a material counts as having the default one, while a mesh with no
    // material node above it is opaque. An opacity of exactly 1 is opaque, 0.99 is transparent.
    SmartPointer<Material> material = m->GetMaterial();
    if (!material)
        material = Material::GetDefaultMaterial();
    return material && material->opacity < 1;
}

bool MeshNode::IsSeeThrough()
{
    const MaterialNode* m = GetMaterialNode();
    // Adds the opacity forced on the material node: a material of opacity 1 under a forced 0.4 is
    // see-through here, though IsTransparent says false.
    return IsTransparent() || (m && m->GetForcedOpacity() && *m->GetForcedOpacity() < 1);
}

namespace {
std::atomic<uint64_t> gSeeThroughGeneration{0};
}

// A reader can keep the number it last saw and compare it. The acquire here pairs with the release
// in the bump, so whoever sees the new number also sees what the bumping thread wrote before it.
uint64_t MeshNode::SeeThroughGeneration() { return gSeeThroughGeneration.load(std::memory_order_acquire); }

void MeshNode::BumpSeeThroughGeneration() { gSeeThroughGeneration.fetch_add(1, std::memory_order_acq_rel); }

void MeshNode::UpdateTexCoordProjection(const pilTransform3D<float>& transform)
{
    if (MeshNodeResourceInstanceData* data = GetMeshInstanceData())
        data->UpdateProjectedTexCoords(transform);
    ObjectNode::UpdateTexCoordProjection(transform);
}

void MeshNode::IncrementModificationCount(bool recursive)
{
    ObjectNode::IncrementModificationCount(recursive);
    isLightingValid.store(false);
}

bool MeshNode::ComputeLighting(UpdateLightingWork* work)
{
    MeshNodeResourceInstanceData* data = GetMeshInstanceData();
    // With nothing to light the answer is true, so a caller does not take the node for one whose
    // buffer was busy.
    if (!data || !work)
        return true;
    // A busy buffer leaves the node unlit, so that the next run lights it.
    const bool lit = data->UpdateLighting(work, this);
    // A run told to stop may have left the colours half done, so the node is not marked valid,
    // even though the return value can still be true. The count is stored before the flag, so a
    // thread that sees the flag set finds the count that goes with it.
    if (lit && !work->ShouldStop()) {
        validAtCount.store(GetModificationCount());
        isLightingValid.store(true);
    }
    return lit;
}

// --- properties ------------------------------------------------------------------------------

bool MeshNode::SetProperty(const QString& name, bool value)
{
    // Each change is one atomic operation on one bit, so two threads setting different properties
    // do not lose each other's change, as a read followed by a write of the whole word could.
    auto setBit = [&](uint32_t bit) {
        if (value)
            meshFlags.fetch_or(bit);
        else
            meshFlags.fetch_and(~bit);
    };
    if (name == "visible") {
        setBit(Visible);
        InvalidateOwnAABB();
        InvalidateAABB();
        return true;
    }
    if (name == "canReflect") {
        setBit(CanReflect);
        return true;
    }
    if (name == "canCastShadows") {
        setBit(CanCastShadows);
        return true;
    }
    if (name == "useMinLuminance") {
        setBit(UseMinLuminance);
        return true;
    }
    if (name == "usesVertexLighting") {
        // Changes the flag alone: the colour block is chosen in makeGeometry, so geometry that
        // already exists keeps the blocks it has.
        setBit(UsesVertexLighting);
        fw::logf("%s - %@ : %@", "SetProperty", QString("usesVertexLighting"), QString(value ? "YES" : "NO"));
        return true;
    }
    return ObjectNode::SetProperty(name, value);
}

bool MeshNode::GetProperty(const QString& name, bool defaultValue) const
{
    const uint32_t f = GetMeshFlags();
    if (name == "visible")
        return (f & Visible) != 0;
    if (name == "canReflect")
        return (f & CanReflect) != 0;
    if (name == "canCastShadows")
        return (f & CanCastShadows) != 0;
    if (name == "useMinLuminance")
        return (f & UseMinLuminance) != 0;
    if (name == "usesVertexLighting")
        return (f & UsesVertexLighting) != 0;
    return ObjectNode::GetProperty(name, defaultValue);
}

// --- scene lists -----------------------------------------------------------------------------

void MeshNode::OnAddedToScene(SceneNode* scene, bool notify)
{
    ObjectNode::OnAddedToScene(scene, notify);
    if (scene)
        scene->RegisterMeshNode(this);
}

void MeshNode::OnStencilAddedToScene(SceneNode* scene, bool notify)
{
    ObjectNode::OnStencilAddedToScene(scene, notify);
    if (scene)
        scene->RegisterStencilMeshNode(this);
}

void MeshNode::OnRemovedFromScene(SceneNode* scene, bool notify)
{
    ObjectNode::OnRemovedFromScene(scene, notify);
    if (scene)
        scene->UnregisterMeshNode(this);
}

void MeshNode::OnStencilRemovedFromScene(SceneNode* scene, bool notify)
{
    ObjectNode::OnStencilRemovedFromScene(scene, notify);
    if (scene)
        scene->UnregisterStencilMeshNode(this);
}

void MeshNode::CollectMeshNodes(pilMutableArray<ObjectNode*>& into)
{
    // The node adds itself before the base class adds anything, so a mesh comes ahead of whatever
    // is collected below it.
    into.Add(this);
    ObjectNode::CollectMeshNodes(into);
}

void MeshNode::UpdateStencilReferences(pilMutableArray<ObjectNode*>& stencils)
{
    if (!stencilReferences) {
        fw::logf("%s - %@ == NULL", "UpdateStencilReferences", QString("this->stencilReferences_"));
        return;
    }
    // Clear takes the mutex and lets it go before the loop. It must not be held across the calls
    // below, because the resource locks it around its own writes and a std::mutex cannot be locked
    // twice by one thread.
    stencilReferences->Clear();
    const AABB box = GetAABB_Recursive();
    const pilTransform3D<float> inverse = GetInverseWorldTransform();
    MeshNodeResourceInstanceData* data = GetMeshInstanceData();
    for (int i = 0; i < stencils.GetCount(); ++i) {
        ObjectNode* stencil = stencils[i];
        if (!stencil || !data)
            continue;
        const AABB s = stencil->GetAABB_Recursive();
        // Both boxes are in world space and touching counts as overlap: a stencil ending at x = 2
        // still reaches a mesh starting at x = 2. Stencils that fail this cheap test are spared
        // the triangle work.
        const bool overlaps = s.minX <= box.maxX && s.maxX >= box.minX && s.minY <= box.maxY &&
                              s.maxY >= box.minY && s.minZ <= box.maxZ && s.maxZ >= box.minZ;
        auto* stencilData = dynamic_cast<MeshNodeResourceInstanceData*>(stencil->GetInstanceData());
        if (!overlaps || !stencilData)
            continue;
        // Stencil space to this mesh's space: the stencil's world transform, then back out of ours.
        data->UpdateStencilReferences(stencilData, inverse * stencil->GetWorldTransform(), stencilReferences);
    }
    ObjectNode::UpdateStencilReferences(stencils);
}

// --- ray tests -----------------------------------------------------------------------------

bool MeshNode::passesRayFilters(const RayQuery& q, RayKind kind)
{
    if (!q.ray)
        return false;
    // Looks at the forced opacity alone, with its own threshold: a node forced to 0.4 lets the ray
    // through, one forced to 0.5 still stops it.
    if (q.skipSeeThrough) {
        MaterialNode* m = GetMaterialNode();
        if (m && m->GetForcedOpacity() && *m->GetForcedOpacity() < 0.5f)
            return false;
    }
    // A pickId of 0 means the node has none, so it cannot be excluded by the list.
    if (pickId != 0 && q.excludedPickIds) {
        for (int i = 0; i < q.excludedPickIds->GetCount(); ++i)
            if ((*q.excludedPickIds)[i] == pickId)
                return false;
    }
    const uint32_t f = GetMeshFlags();
    // The first-hit test wants Visible. For the other kinds either bit is enough, so a hidden mesh
    // that casts shadows still blocks.
    const uint32_t needed = kind == RayKind::First ? uint32_t(Visible) : uint32_t(Visible | CanCastShadows);
    if ((f & needed) == 0)
        return false;
    const AABB box = GetAABB_Recursive();
    if (box.IsEmpty())
        return false;
    float t = 0;
    // The box must be entered strictly within reach: with a squared limit of 9, an entry at t = 3
    // is refused. Written as a negated less-than, the test also refuses a t that is not a number.
    if (!IntersectRayBox(*q.ray, box, t) || !(t * t < q.maxDistanceSquared))
        return false;
    if (q.skipTransparent && IsTransparent())
        return false;
    // Every caller uses the instance data without checking it again, relying on this. A missing
    // resource is refused here for first hits; the other two tests check for it themselves.
    MeshNodeResourceInstanceData* data = GetMeshInstanceData();
    if (!data || (kind == RayKind::First && !data->GetMeshResource()))
        return false;
    return true;
}

namespace {
Ray localRay(const pilTransform3D<float>& inverse, const Ray& world)
{
    // The origin moves as a point, the direction as a vector without the shift: for a mesh moved
    // by 10 along x, an origin at x = 12 becomes 2 and the direction stays.
    return Ray(inverse.TransformPoint(world.origin), inverse.TransformVector(world.direction));
}

bool localBoxHit(MeshNodeResource* resource, const Ray& local, float maxDistanceSquared)
{
    AABB own;
    // The identity transform gives the box along the mesh's own axes, to match the local ray. On a
    // rotated mesh it fits closer than the world box the filters tested.
    resource->AddToAABB(own, pilTransform3D<float>::Identity());
    float t = 0;
    return IntersectRayBox(local, own, t) && t * t < maxDistanceSquared;
}
}  // namespace

ObjectNode* MeshNode::GetAnyRayIntersectedObjectNode(const RayQuery& q)
{
    if (!passesRayFilters(q, RayKind::Any))
        return nullptr;
    MeshNodeResource* resource = GetMeshInstanceData()->GetMeshResource();
    if (!resource)
        return nullptr;
    const Ray local = localRay(GetInverseWorldTransform(), *q.ray);
    // Such meshes answer by their box, so neither their triangles nor their stencil cuts are
    // consulted.
    if (GetMeshFlags() & PickByBounds)
        return localBoxHit(resource, local, q.maxDistanceSquared) ? this : nullptr;
    if (!stencilReferences) {
        fw::logf("%s - %@ == NULL", "GetAnyRayIntersectedObjectNode", QString("this->stencilReferences"));
        return nullptr;
    }
    // The walk writes the passed-stencil flag into the query it gets; the caller reads it in its own.
    RayQuery copy = q;
    const bool hit = resource->TraceInverseRay(local, q.meshTestMode ? 1 : 0, &copy, stencilReferences, q.maxDistance);
    // Or-ed in, hit or not, so a flag set by a mesh tested earlier with the same query is not
    // lost.
    q.passedStencil = q.passedStencil || copy.passedStencil;
    return hit ? this : nullptr;
}

ObjectNode* MeshNode::GetFirstRayIntersectedObjectNode(const RayQuery& q, RayHitRecord& hit)
{
    if (!passesRayFilters(q, RayKind::First))
        return nullptr;
    if (!stencilReferences) {
        fw::logf("%s - %@ == NULL", "GetFirstRayIntersectedObjectNode", QString("this->stencilReferences"));
        return nullptr;
    }
    MeshNodeResource* resource = GetMeshInstanceData()->GetMeshResource();
    const Ray local = localRay(GetInverseWorldTransform(), *q.ray);
    if (!resource->TraceClosest(local, q.meshTestMode ? 1 : 0, hit, stencilReferences, q.maxDistance))
        return nullptr;
    // The distance was measured along the local ray, so the point is found in mesh space first and
    // then carried to the world.
    hit.point = GetWorldTransform().TransformPoint(local.origin + local.direction * hit.distance);
    hit.roomId = GetRoomId();
    hit.pickId = pickId;
    return this;
}

bool MeshNode::IsAnyPrimitiveIntersectedByRays(const RayQuery& q)
{
    if (!passesRayFilters(q, RayKind::Blocking) || !q.secondRay)
        return false;
    float t = 0;
    // The second ray must meet the world box too, but at any distance; the reach limit applies to
    // the first ray alone.
    if (!IntersectRayBox(*q.secondRay, GetAABB_Recursive(), t))
        return false;
    if (!stencilReferences) {
        fw::logf("%s - %@ == NULL", "IsAnyPrimitiveIntersectedByRays", QString("this->stencilReferences"));
        return false;
    }
    MeshNodeResource* resource = GetMeshInstanceData()->GetMeshResource();
    if (!resource)
        return false;
    const pilTransform3D<float> inverse = GetInverseWorldTransform();
    const Ray first = localRay(inverse, *q.ray);
    const Ray second = localRay(inverse, *q.secondRay);
    if (GetMeshFlags() & PickByBounds) {
        return localBoxHit(resource, first, q.maxDistanceSquared) &&
               localBoxHit(resource, second, std::numeric_limits<float>::infinity());
    }
    return resource->TraceSecondaryRay(first.origin, second.origin, q.meshTestMode ? 1 : 0, stencilReferences,
                                       q.maxDistance);
}

// --- drawing -------------------------------------------------------------------------------

namespace {
// Whether the node hangs, at some level, in its parent's stencil sub-nodes.
bool isStencilPart(ObjectNode* node)
{
    // Each ancestor is looked up in its own parent's stencil list, so a mesh nested deep inside an
    // opening is recognised as well. The cost grows with the depth and the length of those lists.
    for (ObjectNode* n = node; n && n->GetParent(); n = n->GetParent()) {
        const pilLinkedList<ObjectNode>& stencils = n->GetParent()->GetStencilSubNodes();
        for (ObjectNode* s = stencils.GetFirst(); s; s = s->GetNext())
            if (s == n)
                return true;
    }
    return false;
}
}  // namespace

void MeshNode::draw(RenderContext& context, bool overlay)
{
    if (context.skipGeometryNodes && context.MaterialStackDepth() > 0) {
        // An opening's opaque parts are counted into its host's stencil in either pass, but
        // drawn in colour only in the opaque one.
        const SmartPointer<Material> top = context.TopMaterial();
        const bool counting = (context.renderPass & RenderContext::StencilCounting) != 0;
        if (!counting || !isStencilPart(this) || !(top && top->opacity >= 1))
            return;
    }
    MeshNodeResourceInstanceData* data = GetMeshInstanceData();
    if (!(GetMeshFlags() & Visible) || !data)
        return;
    // Set before Render, which is handed this context. The lighting mode is put back further down
    // because the nodes drawn next share the same context.
    context.useColorBuffer = IsLightingValid();
    if (GetLitModificationCount() == GetModificationCount()) {
        data->Render(context);
    } else {
        // No stale light map is shown.
        const uint32_t mode = context.lightingMode;
        context.lightingMode = 0;
        data->Render(context);
        context.lightingMode = mode;
    }
    if (!overlay)
        return;
    const SmartPointer<Material> top = context.TopMaterial();
    if (top && top->reflectiveness > 0 && context.reflectionPlaneNode) {
        // The use is counted before the overlay checks for a captured texture, so the plane
        // registers as wanted even while it has no capture to show.
        context.reflectionPlaneNode->IncrementUseCount();
        drawReflectionOverlay(context, top->reflectiveness);
    }
}

// Compares the exact type: a subclass may draw in its own way, so it answers false, where a
// dynamic_cast would let it through.
bool MeshNode::MayDrawMerged() const { return typeid(*this) == typeid(MeshNode); }

void MeshNode::RenderPass_Default(RenderContext& context) { draw(context, true); }
void MeshNode::RenderPass_NoHighlight(RenderContext& context) { draw(context, false); }

void MeshNode::RenderPass_GeometryOnly(RenderContext& context)
{
    MeshNodeResourceInstanceData* data = GetMeshInstanceData();
    if (!(GetMeshFlags() & Visible) || !data)
        return;
    data->RenderGeometryOnly(context);
}

void MeshNode::drawReflectionOverlay(RenderContext& context, float reflectiveness)
{
    DrawReflectionOverlay(context, reflectiveness, [&] { RenderPass_GeometryOnly(context); });
}

void MeshNode::DrawReflectionOverlay(RenderContext& context, float reflectiveness,
                                     const std::function<void()>& geometry)
{
    ReflectionPlaneNode* plane = context.reflectionPlaneNode;
    // A reflection depth above 0 draws no overlay, so reflections do not nest.
    if (context.reflectionDepth > 0 || !plane || !context.reflectionEnabled || !context.camera)
        return;
    const unsigned int texture = plane->GetCaptureTexture();
    if (texture == 0 || texture == kNoTexture)
        return;
    GLStateCache* cache = OpenGL::CurrentStateCache();
    const SmartPointer<Material> top = context.TopMaterial();
    const MaterialColor* diffuse = top ? top->GetDiffuseColor() : nullptr;
    // The diffuse colour tints the mirror image, white if there is none, and the reflectiveness is
    // the alpha. With the blending set below, a fragment alpha of 0.3 gives 30% mirror image over
    // 70% of what is already drawn.
    const float tint[4] = {diffuse ? diffuse->r : 1, diffuse ? diffuse->g : 1, diffuse ? diffuse->b : 1,
                           reflectiveness};
    const bool lighting = cache ? cache->enableLighting : glIsEnabled(GL_LIGHTING);
    const bool blend = cache ? cache->enableBlend : glIsEnabled(GL_BLEND);
    GLint blendFunc[2] = {GL_ONE, GL_ZERO};
    if (cache)
        blendFunc[0] = cache->blendFunc[0], blendFunc[1] = cache->blendFunc[1];
    const GLuint previous = cache ? cache->boundTexture[0] : 0;
    const GLenum previousTarget = cache ? cache->boundTarget[0] : GLenum(GL_TEXTURE_2D);
    context.StateCache().SetEnabled(GL_LIGHTING, false);
    context.StateCache().ActiveTexture(0);
    context.StateCache().SetEnabled(GL_BLEND, true);
    context.StateCache().BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // The push comes after the blending and lighting changes above, so the pop returns to those
    // and not to the caller's state. That is why the values saved earlier are set back by hand at
    // the end.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushMatrix();
    // GL transforms eye planes by the inverse of the modelview matrix current when they are given.
    // Under the identity the generated coordinates are the plain eye-space x, y, z and w; the pop
    // then brings back the mesh's own matrix for drawing.
    glLoadIdentity();
    const GLfloat planes[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    const GLenum coords[4] = {GL_S, GL_T, GL_R, GL_Q};
    const GLenum gens[4] = {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q};
    for (int i = 0; i < 4; ++i) {
        glTexGeni(coords[i], GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
        glTexGenfv(coords[i], GL_EYE_PLANE, planes[i]);
        glEnable(gens[i]);
    }
    glPopMatrix();
    // Eye space to the capture's texels: the camera's projection, then [-1,1] to [0,1], then the
    // rectangle texture's size.
    const IFOVConfig* fov = context.camera->GetFOVConfig();
    const float w = float(context.viewport.width), h = float(context.viewport.height);
    const pilTransform3D<float> projection = PerspectiveTransform(fov->GetFieldOfView(w, h), h > 0 ? w / h : w,
                                                                  fov->GetNear(), fov->GetFar());
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    // GL applies these from the last to the first. A point projected to x = 0.5 becomes 0.25, then
    // 0.75, and in a capture 1024 wide texel 768, since rectangle textures are addressed in
    // texels.
    glScalef(float(plane->GetCaptureWidth()), float(plane->GetCaptureHeight()), 1);
    glTranslatef(0.5f, 0.5f, 0);
    glScalef(0.5f, 0.5f, 1);
    glMultMatrixf(projection.Data());
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_TEXTURE_RECTANGLE_ARB);
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, texture);
    OpenGL::Color4fv(tint);
    // The same triangles are drawn a second time at the depths already in the buffer, so equal
    // depth must pass; a strict less-than would reject the overlay.
    glDepthFunc(GL_LEQUAL);
    geometry();
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, 0);
    glDisable(GL_TEXTURE_RECTANGLE_ARB);
    // Attribute pops do not restore matrices, so the texture matrix is popped by hand. Each
    // texture unit has its own stack, so the geometry callback must leave the active unit as it
    // was.
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
    // The attribute pop brought the earlier colour back in GL, so a remembered tint would no
    // longer match and the next colour call could be wrongly skipped.
    OpenGL::ForgetColor();
    if (cache) {
        // GL state went back with the attributes; the cache follows.
        cache->SetBlendFunc(blendFunc[0], blendFunc[1]);
        cache->SetBlendEnabled(blend);
        cache->BindTexture(0, previous, previousTarget);
        cache->SetTexture2DEnabled(0, true);
        cache->SetLightingEnabled(lighting);
    } else {
        glBlendFunc(GLenum(blendFunc[0]), GLenum(blendFunc[1]));
        if (!blend)
            glDisable(GL_BLEND);
        if (lighting)
            glEnable(GL_LIGHTING);
    }
}

std::shared_ptr<const pilMutableArray<int>> MeshNode::GetMeshPIDEntry() const
{
    return pickId ? MeshPIDRegistry::NeighbourArray(pickId) : nullptr;
}
