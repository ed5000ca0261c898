/*
 * Builds and updates a scene subtree in which four strips each have their own material node with
 * one mesh beneath it, next to a single room connector node. One strip index runs through the name
 * tables, the node arrays and the strip records, so all of them must keep the same order. The
 * container starts without geometry. The update data reads walls, planes and nodes in its
 * constructor, and its Apply later writes the resulting faces into the container's meshes. Named
 * properties are passed on from the container to the child node they concern.
 */
#include "Classes/3D/Containers/VirtualWallContainer.h"

#include "Classes/3D/Containers/DisplayingStubs.h"

#include "Classes/3D/Containers/ContainerVisibleObjectHandle.h"
#include "Classes/3D/Containers/WallContainer.h"
#include "Classes/3D/Containers/WallContainerUpdateData.h"
#include "Classes/3D/Containers/WallGeometry.h"
#include "Classes/3D/Scene/MaterialNode.h"
#include "Classes/3D/Scene/MeshNode.h"
#include "Classes/3D/Scene/ObjectNodeWriteContext.h"
#include "Classes/3D/Scene/ObjectRootNode.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/Floor.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/VirtualWall.h"
#include "Classes/Transactions/AccessorDoc.h"

#include <cmath>

// Indexed by Strip, like the two tables below. Each key serves twice: as the name of the material
// node in the constructor and as the property name that the MConfig overload of SetProperty looks
// for.
const char* const VirtualWallContainer::kMaterialKeys[StripCount] = {"upperLeftTexture", "upperRightTexture",
                                                                     "lowerLeftTexture", "lowerRightTexture"};
const char* const VirtualWallContainer::kForcedOpacityNames[StripCount] = {
    "_upperLeftMaterialNode.forcedOpacity", "_upperRightMaterialNode.forcedOpacity",
    "_lowerLeftMaterialNode.forcedOpacity", "_lowerRightMaterialNode.forcedOpacity"};
const char* const VirtualWallContainer::kRoomIdNames[StripCount] = {"_upperLeftMeshNode.roomId", "_upperRightMeshNode.roomId",
                                                                    "_lowerLeftMeshNode.roomId", "_lowerRightMeshNode.roomId"};

MemoryPool<VirtualWallContainer>& VirtualWallContainer::Pool()
{
    // Allocated once and never deleted, so the pool still exists for containers that are released
    // during program exit.
    static auto* pool = new MemoryPool<VirtualWallContainer>;
    return *pool;
}

VirtualWallContainer* VirtualWallContainer::Create(IDisplayedWall* wall)
{
    // The object is constructed in pool memory, so it must go back through Delete and not through
    // a plain delete expression. When the pool gives no slot the result is null.
    void* slot = Pool().Alloc();
    return slot ? new (slot) VirtualWallContainer(wall) : nullptr;
}

VirtualWallContainer::VirtualWallContainer(IDisplayedWall* wall)
    : LineContainer(wall ? wall->displayedObject() : nullptr), handleLink(std::make_shared<ContainerHandleLink>())
{
    handleLink->container = this;
    // Null when there is no wall or its building has no usable exterior configuration; the
    // material nodes then start with the default material.
    MConfig* exterior = ExteriorConfigOf(wall ? wall->displayedObject() : nullptr);
    for (int s = 0; s < StripCount; ++s) {
        materials[size_t(s)] = CreateContainerMaterialNode(QString::fromLatin1(kMaterialKeys[s]), exterior);
        // The room id stays -1 (inherit) until the model sets it.
        meshes[size_t(s)] = CreateContainerMesh(0, 100, true);
    }
    connector = ParentRoomConnectorNode::Create();
    ObjectNodeWriteContext context(nullptr);
    // Each mesh goes under its material before the materials go under the container, so complete
    // branches are attached.
    for (int s = 0; s < StripCount; ++s)
        context.InsertSubNode(materials[size_t(s)], meshes[size_t(s)]);
    for (MaterialNode* m : materials)
        context.InsertSubNode(this, m);
    context.InsertSubNode(this, connector);
    SetRootFlag(true);
}

VirtualWallContainer::~VirtualWallContainer()
{
    // Holders of the shared link can outlive the container. Clearing the pointer under the link's
    // mutex means that a reader taking the same mutex finds either the container or null.
    std::lock_guard<std::mutex> g(handleLink->mutex);
    handleLink->container = nullptr;
}

void VirtualWallContainer::Delete() { DeleteInto(this, Pool()); }

RoomIdSet VirtualWallContainer::GetRoomIds() const
{
    // A strip whose own id is still -1 reports the id of its nearest ancestor that has one. Strips
    // already removed are null and are skipped.
    return EffectiveRoomIds({meshes[UpperLeft], meshes[UpperRight], meshes[LowerLeft], meshes[LowerRight]});
}

bool VirtualWallContainer::SetProperty(const QString& name, float value)
{
    for (int s = 0; s < StripCount; ++s)
        if (name == QLatin1String(kForcedOpacityNames[s])) {
            ObjectNodeWriteContext context(nullptr);
            // The opacity belongs to the material node, so it is passed on there under its plain
            // name.
            context.SetProperty(materials[size_t(s)], QStringLiteral("forcedOpacity"), value);
            return false;
        }
    return LineContainer::SetProperty(name, value);
}

bool VirtualWallContainer::SetProperty(const QString& name, int value)
{
    for (int s = 0; s < StripCount; ++s)
        if (name == QLatin1String(kRoomIdNames[s])) {
            ObjectNodeWriteContext context(nullptr);
            // Setting "_upperLeftMeshNode.roomId" to 3 writes 3 to that mesh and also to the
            // connector's positive Z side. The lower strips change only their own mesh.
            context.SetProperty(meshes[size_t(s)], QStringLiteral("roomId"), value);
            // The upper strips tell the connector which rooms it joins.
            if (s == UpperLeft)
                context.SetProperty(connector, QStringLiteral("roomIdInPositiveZDirection"), value);
            else if (s == UpperRight)
                context.SetProperty(connector, QStringLiteral("roomIdInNegativeZDirection"), value);
            return true;
        }
    return LineContainer::SetProperty(name, value);
}

bool VirtualWallContainer::SetProperty(const QString& name, MConfig* value)
{
    for (int s = 0; s < StripCount; ++s)
        if (name == QLatin1String(kMaterialKeys[s])) {
            ObjectNodeWriteContext context(nullptr);
            context.SetMaterial(materials[size_t(s)], nullptr, value);
            return true;
        }
    return LineContainer::SetProperty(name, value);
}

void VirtualWallContainer::RemoveSubNode(ObjectNode* child, bool notify)
{
    // The base class detaches the child first. Afterwards its address is only compared, not
    // followed, so the checks below do not depend on the child still existing. A mesh hangs under
    // its material, so both pointers are dropped together.
    LineContainer::RemoveSubNode(child, notify);
    if (child == connector)
        connector = nullptr;
    for (int s = 0; s < StripCount; ++s)
        if (materials[size_t(s)] == child)
            materials[size_t(s)] = nullptr, meshes[size_t(s)] = nullptr;
}

void VirtualWallContainer::UpdateExteriorMaterials(fw::Object* argument)
{
    // An argument of another type, or one without a configuration, leaves the materials as they
    // are.
    auto* update = dynamic_cast<ExteriorMaterialUpdate*>(argument);
    if (!update || !update->exteriorConfig)
        return;
    ObjectNodeWriteContext context(nullptr);
    // A side without a ceiling shows the exterior on both its strips. With a ceiling on the left
    // only, UpperLeft and LowerLeft keep their materials while UpperRight and LowerRight change.
    if (!update->hasLeftSideCeiling) {
        context.SetMaterial(materials[UpperLeft], nullptr, update->exteriorConfig);
        context.SetMaterial(materials[LowerLeft], nullptr, update->exteriorConfig);
    }
    if (!update->hasRightSideCeiling) {
        context.SetMaterial(materials[UpperRight], nullptr, update->exteriorConfig);
        context.SetMaterial(materials[LowerRight], nullptr, update->exteriorConfig);
    }
}

// ---------------------------------------------------------------------------
// Update data

namespace {
const MPlane* sidePlane(IDisplayedWall* wall, bool left, bool floorPlane, AccessorDoc* accessor)
{
    // Null comes back when the side has no ceiling, the ceiling has no such plane, or the plane
    // fails the height test. The caller then falls back to the end node. The pointer refers to the
    // ceiling's own plane, so it should not be kept.
    IDisplayedCeiling* ceiling = wall->displayedSideCeiling(left, ServicesOf(accessor));
    PlaneDesc* desc = !ceiling      ? nullptr
                      : floorPlane ? ceiling->displayedFloorPlane()
                                   : ceiling->displayedCeilingPlane();
    return desc && WallPlaneHasHeights(desc->plane()) ? &desc->plane() : nullptr;
}
}  // namespace

VirtualWallContainerUpdateData::VirtualWallContainerUpdateData(IDisplayedWall* wall, IFloor* floor, AccessorDoc* accessor)
{
    // Without a wall the strips keep their defaults: visible, with all heights zero.
    if (!wall)
        return;
    origin = wall->displayedEndOrigin(true);
    destination = wall->displayedEndOrigin(false);
    // Plane and node heights are measured from the storey, so its start height is added once, in
    // the strip step below.
    const float base = floor ? floor->stackHeightStart() : 0;
    IDisplayedNode* o = wall->displayedEndNode(true);
    IDisplayedNode* d = wall->displayedEndNode(false);
    // A side's height at one end: its plane there, or the node's height (offset for the floor).
    auto at = [&](bool left, bool floorPlane, bool atOrigin) {
        if (const MPlane* p = sidePlane(wall, left, floorPlane, accessor))
            return WallPlaneHeightAt(*p, atOrigin ? origin : destination);
        // Both sides share this node value, so when neither has a plane the strip has no height at
        // that end.
        IDisplayedNode* n = atOrigin ? o : d;
        return n ? (floorPlane ? n->displayedOffsetToFloor() : n->displayedHeight()) : 0.0f;
    };
    auto strip = [&](bool floorPlane, bool visible) {
        StripRecord r;
        r.visible = visible;
        // Each end is compared by itself, because sloping planes can make the left side higher at
        // one end and the right side at the other. With 240 on the left, 300 on the right and a
        // base of 300, that end runs from 540 to 600.
        const float lo = at(true, floorPlane, true), ro = at(false, floorPlane, true);
        const float ld = at(true, floorPlane, false), rd = at(false, floorPlane, false);
        r.topAtOrigin = std::fmax(lo, ro) + base;
        r.topAtDestination = std::fmax(ld, rd) + base;
        r.bottomAtOrigin = std::fmin(lo, ro) + base;
        r.bottomAtDestination = std::fmin(ld, rd) + base;
        return r;
    };
    // Strips 0 and 1 use the ceiling planes, 2 and 3 the floor planes. The two strips of a pair
    // get equal heights and can differ only in visibility.
    for (int s = 0; s < VirtualWallContainer::StripCount; ++s)
        strips[size_t(s)] = strip(s >= VirtualWallContainer::LowerLeft, wall->displayedStripIsVisible(s, ServicesOf(accessor)));
}

void VirtualWallContainerUpdateData::ApplyToMeshes(ObjectNode* const meshes[4]) const
{
    // Room for six vertices of three coordinates, the two triangles of one strip.
    float v[18];
    for (int s = 0; s < VirtualWallContainer::StripCount; ++s) {
        ObjectNode* mesh = meshes[s];
        const StripRecord& r = strips[size_t(s)];
        if (!r.visible) {
            // A strip that is hidden now may have been drawn before, so its old geometry has to
            // go.
            WallContainerUpdateData::DestroyMeshContent(mesh);
            continue;
        }
        if (!mesh)
            continue;
        // Heights are absolute already.
        WallSideFace(v, origin, destination, r.bottomAtOrigin, r.bottomAtDestination, r.topAtOrigin, r.topAtDestination, 0);
        ObjectNodeWriteContext context(nullptr);
        // The strips of a pair have the same corners; this last argument, 1 for the right ones, is
        // what tells them apart.
        context.SetVertexPositionsAndNormals(mesh, 6, v, nullptr, (s == VirtualWallContainer::UpperRight ||
                                                                   s == VirtualWallContainer::LowerRight) ? 1 : 0);
    }
}

void VirtualWallContainerUpdateData::Apply(SceneNode*, LineContainer* container) const
{
    auto* c = dynamic_cast<VirtualWallContainer*>(container);
    if (!c)
        return;
    // The order must be that of Strip, since ApplyToMeshes pairs mesh and record by index.
    ObjectNode* const meshes[4] = {c->GetMesh(VirtualWallContainer::UpperLeft), c->GetMesh(VirtualWallContainer::UpperRight),
                                   c->GetMesh(VirtualWallContainer::LowerLeft), c->GetMesh(VirtualWallContainer::LowerRight)};
    ApplyToMeshes(meshes);
}
