/*
 * Turns one ceiling item into two containers of scene nodes, one for the ceiling side and one for
 * the floor side, each with up to two material nodes that carry a mesh. Both sides share one path
 * for geometry: the update data reads the triangulation and a plane when it is constructed, stores
 * the triangles in a single winding, and an Apply method writes them to the container's meshes,
 * one of them reversed. Later changes arrive by name through SetProperty and InvokeFunction, and
 * "UpdateVertices" ends in the same Apply methods. The base keeps plain pointers to the materials
 * and meshes, which have to be cleared when those nodes go.
 */
#include "Classes/3D/Containers/CeilingContainer.h"

#include "Classes/3D/Containers/DisplayingStubs.h"

#include "Classes/3D/Containers/WallContainer.h"
#include "Classes/3D/Scene/MaterialNode.h"
#include "Classes/3D/Scene/MeshNode.h"
#include "Classes/3D/Scene/ObjectNodeWriteContext.h"
#include "Classes/3D/Scene/RenderContext.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorRefs.h"
#include "Classes/Building/Poly.h"
#include "Classes/Building/RoomMaps.h"
#include "Classes/Building/Triangulation.h"
#include "Platform/Core/Log.h"

// ---------------------------------------------------------------------------
// Update data

namespace {
// Gives 0 when the floor, its map, the ceiling or the ceiling's entry in the map is missing, so 0
// means "no room" to the meshes.
int roomIdOf(IDisplayedCeiling* ceiling, IFloor* floor)
{
    auto* map = floor ? dynamic_cast<ItemToCGIDMap_Floor*>(floor->floorRefs().itemToCGIDMap.get()) : nullptr;
    return map && ceiling ? map->ceilingCGID(ceiling->displayedUnique()).value_or(0) : 0;
}

// Solves normal.x * x + normal.y * h + normal.z * y = d for the height h; the plan's y is the
// scene's z. With normal (0, 1, 0) and d = 250 the result is -250 / -1 = 250. A missing plane, or
// a vertical one where the division would be by zero, gives height 0.
float heightOnPlane(const PlaneDesc* desc, double x, double y)
{
    if (!desc)
        return 0;
    const MPlane& p = desc->plane();
    if (p.normal.y == 0)
        return 0;
    return float((double(p.normal.x) * x + double(p.normal.z) * y - double(p.d)) / -double(p.normal.y));
}
}  // namespace

CeilingContainerUpdateData::CeilingContainerUpdateData(IDisplayedCeiling* ceiling, IFloor* floor, Side s) : side(s)
{
    // Set before the early return below, so data without a triangulation still carries its side
    // and room and is applied as a mesh of no vertices.
    roomId = roomIdOf(ceiling, floor);
    Triangulation* t = ceiling ? ceiling->displayedTriangulation() : nullptr;
    if (!t)
        return;
    const PlaneDesc* plane = s == CeilingSide ? ceiling->displayedCeilingPlane() : ceiling->displayedFloorPlane();
    // Corners are not shared between triangles: each takes three plan points of two floats and
    // three heights, so two triangles need 12 and 6 floats.
    vertices.reserve(6 * t->triangleCount());
    heights.reserve(3 * t->triangleCount());
    for (const fw::Ref<Poly>& poly : t->triangles()) {
        const NodeStubRef stubs[3] = {poly->nodeStub1(), poly->nodeStub2(), poly->nodeStub3()};
        double corners[3][2];
        float h[3];
        for (int i = 0; i < 3; ++i) {
            // A missing stub counts as the plan's origin, which keeps three corners per triangle.
            const fw::Point o = stubs[i] ? stubs[i]->origin() : fw::Point();
            corners[i][0] = o.x;
            corners[i][1] = o.y;
            h[i] = heightOnPlane(plane, o.x, o.y);
        }
        AddTriangle(corners, h);
    }
}

// Takes finished arrays, two plan floats for each height, and does not reorder them, so the caller
// has to supply the stored winding. The count is read from h before h is moved away, which relies
// on vertexCount being declared ahead of heights in the class.
CeilingContainerUpdateData::CeilingContainerUpdateData(std::vector<float> v, std::vector<float> h, Side s, int room)
    : side(s), roomId(room), vertexCount(uint32_t(h.size())), vertices(std::move(v)), heights(std::move(h))
{
}

void CeilingContainerUpdateData::AddTriangle(const double corners[3][2], const float h[3])
{
    float c[3][2];
    for (int i = 0; i < 3; ++i) {
        c[i][0] = float(corners[i][0]);
        c[i][1] = float(corners[i][1]);
    }
    // The sign of t tells the winding in plan, computed from the narrowed floats that are actually
    // stored. Corners (0,0), (1,0), (0,1) give t = 0 * 0 - 1 * 1 = -1 and keep their order;
    // swapping the last two gives t = 1 and they are stored from last to first, so both inputs end
    // up with the same winding.
    const float t = (c[1][1] - c[0][1]) * (c[2][0] - c[0][0]) - (c[1][0] - c[0][0]) * (c[2][1] - c[0][1]);
    // A degenerate triangle (t = 0) is stored reversed as well.
    const int order[3] = {t >= 0 ? 2 : 0, 1, t >= 0 ? 0 : 2};
    for (int i : order) {
        vertices.push_back(c[i][0]);
        vertices.push_back(c[i][1]);
        heights.push_back(h[i]);
    }
    vertexCount += 3;
}

// Weaves the plan points and heights into x, height, z triples: plan point (3, 4) at height 2
// becomes (3, 2, 4). No normals are passed, and the reversed flag, not a second set of data, turns
// the faces round for the opposite side.
void WriteCeilingMesh(ObjectNode* mesh, const CeilingContainerUpdateData& data, bool reversed)
{
    if (!mesh)
        return;
    std::vector<float> positions(size_t(3) * data.vertexCount);
    for (uint32_t i = 0; i < data.vertexCount; ++i) {
        positions[3 * i] = data.vertices[2 * i];
        positions[3 * i + 1] = data.heights[i];
        positions[3 * i + 2] = data.vertices[2 * i + 1];
    }
    ObjectNodeWriteContext context(nullptr);
    context.SetVertexPositionsAndNormals(mesh, int(data.vertexCount), positions.data(), nullptr, reversed ? 1 : 0);
    context.SetProperty(mesh, QStringLiteral("roomId"), data.roomId);
}

void CeilingContainerUpdateData::ApplyToFloorContainer(CeilingContainer_Floor* container) const
{
    if (!container)
        return;
    // As stored the triangles face down: the floor faces up, the exterior underside down.
    WriteCeilingMesh(container->GetFirstMeshNode(), *this, true);
    if (MeshNode* brick = container->GetSecondMeshNode()) {
        WriteCeilingMesh(brick, *this, false);
        // WriteCeilingMesh has just put the room's id on this mesh too, so it is set back to 0
        // here; the exterior underside belongs to no room.
        ObjectNodeWriteContext context(nullptr);
        context.SetProperty(brick, QStringLiteral("roomId"), 0);
    }
}

void CeilingContainerUpdateData::ApplyToCeilingContainer(CeilingContainer_Ceiling* container) const
{
    if (!container)
        return;
    // The first mesh keeps the stored winding and faces down into the room; the flipped one is
    // reversed and faces up.
    WriteCeilingMesh(container->GetFirstMeshNode(), *this, false);
    WriteCeilingMesh(container->GetSecondMeshNode(), *this, true);
}

// The cast back to the real type matters: deleting a void pointer would run no destructor, and the
// vectors would not be released.
void DropCeilingUpdateData(void* data) { delete static_cast<CeilingContainerUpdateData*>(data); }
void DropCeilingFloorOrder(void* data) { delete static_cast<CeilingFloorOrder*>(data); }

// ---------------------------------------------------------------------------
// The base of both sides

CeilingContainerBase::CeilingContainerBase(IDisplayedCeiling* c)
    : SelectableContainer(c ? c->displayedObject() : nullptr), ceiling(c), ceilingUnique(c ? c->displayedUnique() : QString())
{
}

CeilingContainerBase::~CeilingContainerBase() = default;

void CeilingContainerBase::clearReferences()
{
    firstMaterial = secondMaterial = nullptr;
    firstMesh = secondMesh = nullptr;
}

// A mesh hangs below its material, so when the material leaves, both pointers of the pair are
// dropped. The child is only compared here, after the base has removed it, and never dereferenced.
void CeilingContainerBase::RemoveSubNode(ObjectNode* child, bool notify)
{
    SelectableContainer::RemoveSubNode(child, notify);
    if (child == firstMaterial) {
        firstMaterial = nullptr;
        firstMesh = nullptr;
    } else if (child == secondMaterial) {
        secondMaterial = nullptr;
        secondMesh = nullptr;
    }
}

void CeilingContainerBase::DestroySubNodes(SceneNode* sceneNode)
{
    MaterialNode* order[2] = {firstMaterial, secondMaterial};
    if (DestroysSecondFirst())
        std::swap(order[0], order[1]);
    // The local array holds the materials from here on, so the members are already null while the
    // nodes are being deleted and cannot be left dangling.
    clearReferences();
    for (MaterialNode* m : order) {
        if (!m)
            continue;
        if (sceneNode) {
            sceneNode->DeleteNode(m);
        } else {
            // Without a scene node the container does the work itself: the material is detached
            // first, so that the container does not keep a deleted child.
            ObjectNodeWriteContext context(nullptr);
            context.RemoveSubNode(this, m);
            m->Delete();
        }
    }
}

void CeilingContainerBase::DeleteAllSubNodes(SceneNode* sceneNode)
{
    // Unlike DestroySubNodes, this needs the scene node; without one nothing is deleted and the
    // pointers stay as they are.
    if (!sceneNode) {
        fw::logf("%s - %@ == NULL", "DeleteAllSubNodes", "fpSceneNode");
        return;
    }
    sceneNode->DeleteSubNodes(this);
    clearReferences();
}

// True only when the container was inserted by this call. Repeating the call with the same group
// changes nothing and returns false.
bool CeilingContainerBase::AttachToGroupContainer(ObjectNode* group, SceneNode* sceneNode)
{
    if (!group || group == groupContainer || !sceneNode)
        return false;
    sceneNode->InsertSubNode(group, this);
    groupContainer = group;
    postedIntoScene = true;
    return true;
}

void CeilingContainerBase::Render(RenderContext& context)
{
    // The sub-nodes are drawn with this container as their root; the outer root is put back
    // afterwards so that nodes drawn later don't inherit it.
    ObjectRootNode* outer = context.objectRootNode;
    if (GetRootFlag())
        context.objectRootNode = this;
    ObjectNode::Render(context);
    context.objectRootNode = outer;
}

void CeilingContainerBase::logForeignFloor(const QString& floorUnique, const char* label) const
{
    // Silent when the ceiling belongs to the given floor; only a mismatch is logged.
    if (!ceiling || ceiling->displayedFloorUnique() == floorUnique)
        return;
    fw::logf("%s - %@ : %@, %@", "DescribeItem_Internal", label, ceilingUnique, ceiling->displayedFloorUnique());
}

// ---------------------------------------------------------------------------
// Ceiling side

MemoryPool<CeilingContainer_Ceiling>& CeilingContainer_Ceiling::Pool()
{
    // Allocated once and never deleted, so the pool outlives any container that is released while
    // the program's statics are being destroyed.
    static auto* pool = new MemoryPool<CeilingContainer_Ceiling>;
    return *pool;
}

CeilingContainer_Ceiling* CeilingContainer_Ceiling::Create(IDisplayedCeiling* ceiling, IFloor* floor)
{
    // The object is built in a slot of the pool, so it has to end through Delete, which hands it
    // to the same pool, and not through a plain delete. Without a slot the result is null.
    void* slot = Pool().Alloc();
    return slot ? new (slot) CeilingContainer_Ceiling(ceiling, floor) : nullptr;
}

CeilingContainer_Ceiling::CeilingContainer_Ceiling(IDisplayedCeiling* c, IFloor* floor) : CeilingContainerBase(c)
{
    ConstructSubNodes(c, floor, nullptr);
    SetRootFlag(true);
}

void CeilingContainer_Ceiling::Delete() { DeleteInto(this, Pool()); }

void CeilingContainer_Ceiling::ConstructSubNodes(IDisplayedCeiling* c, IFloor* floor, SceneNode* sceneNode)
{
    // A hidden ceiling part leaves the container without sub-nodes; the other methods therefore
    // check the pointers before use.
    if (!c || !c->displayedCeilingPartIsVisible())
        return;
    MConfig* config = ConfigForID(c->displayedObject(), c->displayedCeilingConfigID());
    MaterialNode* material = CreateContainerMaterialNode(QStringLiteral("ceilingTexture"), config);
    MeshNode* mesh = CreateContainerMesh(c->displayedPickId(false), 300, true);
    MaterialNode* flippedMaterial = CreateContainerMaterialNode(QStringLiteral("invisibleFlippedCeilingTexture"), config);
    // The flipped mesh gets pick id 0 where the first one gets the ceiling's own, and it is marked
    // not visible below.
    MeshNode* flipped = CreateContainerMesh(0, 300, true);
    {
        ObjectNodeWriteContext context(sceneNode);
        if (mesh)
            context.SetProperty(mesh, QStringLiteral("useMinLuminance"), true);
        if (flipped)
            context.SetProperty(flipped, QStringLiteral("visible"), false);
        if (material && mesh)
            context.InsertSubNode(material, mesh);
        if (material)
            context.InsertSubNode(this, material);
        if (flippedMaterial && flipped)
            context.InsertSubNode(flippedMaterial, flipped);
        if (flippedMaterial)
            context.InsertSubNode(this, flippedMaterial);
        // These are recorded before the two steps that follow, because ApplyFloorOrder does
        // nothing without secondMaterial and the vertices go to the recorded meshes. A mesh counts
        // only if it has a material to hang from.
        firstMaterial = material;
        firstMesh = material ? mesh : nullptr;
        secondMaterial = flippedMaterial;
        secondMesh = flippedMaterial ? flipped : nullptr;
        ApplyFloorOrder(floor && floor->isHighestFloor());
        const CeilingContainerUpdateData data(c, floor, CeilingContainerUpdateData::CeilingSide);
        data.ApplyToCeilingContainer(this);
    }
}

void CeilingContainer_Ceiling::ApplyFloorOrder(bool isHighestFloor)
{
    if (!secondMaterial)
        return;
    ObjectNodeWriteContext context(nullptr);
    context.SetProperty(secondMaterial, QStringLiteral("forcedOpacity"), isHighestFloor ? 0.0f : 1.0f);
}

bool CeilingContainer_Ceiling::SetProperty(const QString& name, MConfig* value)
{
    if (name == QLatin1String("ceilingTexture")) {
        if (firstMaterial) {
            ObjectNodeWriteContext context(nullptr);
            context.SetMaterial(firstMaterial, nullptr, value);
        }
        // The result is false although the name was handled; other names go on to the base.
        return false;
    }
    return CeilingContainerBase::SetProperty(name, value);
}

bool CeilingContainer_Ceiling::InvokeFunction(const QString& functionName, void* argument)
{
    if (functionName == QLatin1String("UpdateVertices")) {
        auto* data = static_cast<CeilingContainerUpdateData*>(argument);
        if (data)
            data->ApplyToCeilingContainer(this);
        // The call owns its argument and frees it even though it came as a void pointer, so the
        // caller must not touch it again. Null is accepted. The cast is unchecked: the name alone
        // decides the type, so the two have to match.
        delete data;
        return true;
    }
    if (functionName == QLatin1String("ChangeFloorOrder")) {
        auto* order = static_cast<CeilingFloorOrder*>(argument);
        if (order)
            ApplyFloorOrder(order->isHighestFloor);
        delete order;
        return true;
    }
    return CeilingContainerBase::InvokeFunction(functionName, argument);
}

void CeilingContainer_Ceiling::DescribeItem_Internal(const QString& floorUnique)
{
    logForeignFloor(floorUnique, "CEILING (ceiling)");
}

void CeilingContainer_Ceiling::BuildSilhouettes_Directional(SilhouetteList& list, int)
{
    constexpr int flippedCeilingKind = 1;
    // Only the flipped mesh is entered, and only while it is opaque; its box is taken at the
    // moment of the call.
    if (secondMesh && !secondMesh->IsTransparent())
        list.push_back(new SilhouetteLeaf_MeshNode(secondMesh->GetAABB_Recursive(), secondMesh, flippedCeilingKind));
}

// ---------------------------------------------------------------------------
// Floor side

MemoryPool<CeilingContainer_Floor>& CeilingContainer_Floor::Pool()
{
    static auto* pool = new MemoryPool<CeilingContainer_Floor>;
    return *pool;
}

CeilingContainer_Floor* CeilingContainer_Floor::Create(IDisplayedCeiling* ceiling, IFloor* floor)
{
    void* slot = Pool().Alloc();
    return slot ? new (slot) CeilingContainer_Floor(ceiling, floor) : nullptr;
}

CeilingContainer_Floor::CeilingContainer_Floor(IDisplayedCeiling* c, IFloor* floor) : CeilingContainerBase(c)
{
    ConstructSubNodes(c, floor, nullptr);
    SetRootFlag(true);
}

void CeilingContainer_Floor::Delete() { DeleteInto(this, Pool()); }

void CeilingContainer_Floor::ConstructSubNodes(IDisplayedCeiling* c, IFloor* floor, SceneNode* sceneNode)
{
    if (!c || !c->displayedFloorPartIsVisible())
        return;
    // A missing floor is treated as the ground floor. There the brick pair stays null, and both
    // the vertex update and the exterior material update skip it.
    const bool ground = !floor || floor->isGroundFloor();
    MaterialNode* material = CreateContainerMaterialNode(QStringLiteral("floorTexture"), ConfigForID(c->displayedObject(), c->displayedFloorConfigID()));
    MeshNode* mesh = CreateContainerMesh(c->displayedPickId(true), 200, true);
    MaterialNode* brickMaterial = nullptr;
    MeshNode* brick = nullptr;
    if (!ground) {
        brickMaterial = CreateContainerMaterialNode(QStringLiteral("brickTexture"), ExteriorConfigOf(c->displayedObject()));
        brick = CreateContainerMesh(0, 200, true);
    }
    ObjectNodeWriteContext context(sceneNode);
    for (MeshNode* m : {mesh, brick})
        if (m)
            context.SetProperty(m, QStringLiteral("useMinLuminance"), true);
    if (brick)
        context.SetProperty(brick, QStringLiteral("roomId"), 0);
    if (material)
        context.InsertSubNode(this, material);
    if (material && mesh)
        context.InsertSubNode(material, mesh);
    if (brickMaterial)
        context.InsertSubNode(this, brickMaterial);
    if (brickMaterial && brick)
        context.InsertSubNode(brickMaterial, brick);
    firstMaterial = material;
    firstMesh = material ? mesh : nullptr;
    secondMaterial = brickMaterial;
    secondMesh = brickMaterial ? brick : nullptr;
    // Comes last, since the vertices are written to the meshes recorded just above.
    const CeilingContainerUpdateData data(c, floor, CeilingContainerUpdateData::FloorSide);
    data.ApplyToFloorContainer(this);
}

bool CeilingContainer_Floor::SetProperty(const QString& name, MConfig* value)
{
    MaterialNode* target = nullptr;
    if (name == QLatin1String("floorTexture"))
        target = firstMaterial;
    else if (name == QLatin1String("flippedFloorTexture"))
        target = secondMaterial;
    else
        return CeilingContainerBase::SetProperty(name, value);
    // "flippedFloorTexture" means the brick material here, so on the ground floor, which has none,
    // the call has no effect.
    if (target) {
        ObjectNodeWriteContext context(nullptr);
        context.SetMaterial(target, nullptr, value);
    }
    return false;
}

bool CeilingContainer_Floor::InvokeFunction(const QString& functionName, void* argument)
{
    if (functionName == QLatin1String("UpdateVertices")) {
        auto* data = static_cast<CeilingContainerUpdateData*>(argument);
        if (data)
            data->ApplyToFloorContainer(this);
        delete data;
        return true;
    }
    if (functionName == QLatin1String("UpdateExteriorMaterials")) {
        // The exterior configuration travels with the call (read on the main thread).
        auto* update = static_cast<fw::Object*>(argument);
        // The argument must have been passed as an fw::Object pointer, because a void pointer can
        // only be cast back to the type it came from; the dynamic cast then checks the real class.
        // Unlike the vertex data it is not deleted here, and the result is false.
        auto* exterior = dynamic_cast<ExteriorMaterialUpdate*>(update);
        if (secondMaterial && exterior && exterior->exteriorConfig) {
            ObjectNodeWriteContext context(nullptr);
            context.SetMaterial(secondMaterial, nullptr, exterior->exteriorConfig);
        }
        return false;
    }
    return CeilingContainerBase::InvokeFunction(functionName, argument);
}

void CeilingContainer_Floor::DescribeItem_Internal(const QString& floorUnique)
{
    logForeignFloor(floorUnique, "CEILING (floor)");
}
