/*
 * Builds and maintains the scene subtree of a wall, and defines helpers for creating nodes,
 * ordering meshes and looking up materials and rooms that other containers use too. The
 * constructor makes the material nodes and the six face meshes, then writes the first geometry
 * from update data read from the model; ChangeFloorOrder later applies new update data in the same
 * way. Face and Mesh share the values 0 to 5, so one index reaches a face's material and its mesh.
 * Panel meshes hang together under the seventh material and are made on demand by MeshToWrite. Two
 * flags remember which panels the last update had.
 */
#include "Classes/3D/Containers/WallContainer.h"

#include "Classes/3D/Containers/ContainerVisibleObjectHandle.h"
#include "Classes/3D/Containers/WallContainerUpdateData.h"
#include "Classes/3D/Resources/Material.h"
#include "Classes/3D/Resources/MaterialNodeResource.h"
#include "Classes/3D/Resources/ResourceSeams.h"
#include "Classes/3D/Scene/MaterialNode.h"
#include "Classes/3D/Scene/MeshNode.h"
#include "Classes/3D/Scene/ObjectNodeWriteContext.h"
#include "Classes/Building/Building.h"
#include "Classes/Model/Selectable.h"
#include "Classes/Model/Wall.h"
#include "Classes/Model/WNCAccessorScope.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Model/IDocumentScene.h"
#include "Classes/Model/IModelDocument.h"
#include "Platform/Core/Log.h"

#include <algorithm>

FW_DEFINE_CLASS(ExteriorMaterialUpdate, fw::Object, fw::NotArchivable)

const char* const WallContainer::kMaterialKeys[FaceCount] = {"leftTexture", "rightTexture", "originTexture",
                                                             "destinationTexture", "topTexture", "bottomTexture",
                                                             "floorCeilingPanelTexture"};
// Follows the order of Face, as the loops use the position in this table as the index into the
// materials.
const char* const WallContainer::kForcedOpacityNames[FaceCount] = {
    "_leftMaterialNode.forcedOpacity",   "_rightMaterialNode.forcedOpacity",  "_originMaterialNode.forcedOpacity",
    "_destinationMaterialNode.forcedOpacity", "_topMaterialNode.forcedOpacity", "_bottomMaterialNode.forcedOpacity",
    "_floorCeilingPanelMaterialNode.forcedOpacity"};
// Only the six faces are listed, so a panel mesh's room id cannot be set by name through this
// container.
const char* const WallContainer::kRoomIdNames[6] = {"_leftMeshNode.roomId",   "_rightMeshNode.roomId",
                                                    "_originMeshNode.roomId", "_destinationMeshNode.roomId",
                                                    "_topMeshNode.roomId",    "_bottomMeshNode.roomId"};
// Must follow the order of Mesh, name for name.
const char* const WallContainer::kMeshNames[MeshCount] = {
    "_leftMeshNode", "_rightMeshNode", "_originMeshNode", "_destinationMeshNode", "_topMeshNode", "_bottomMeshNode",
    "floorPanelLeftMeshNode", "floorPanelRightMeshNode", "floorPanelTopMeshNode", "floorPanelBottomMeshNode",
    "floorPanelOriginMeshNode", "floorPanelDestinationMeshNode", "ceilingPanelLeftMeshNode", "ceilingPanelRightMeshNode",
    "ceilingPanelTopMeshNode", "ceilingPanelBottomMeshNode", "ceilingPanelOriginMeshNode",
    "ceilingPanelDestinationMeshNode"};

// ---------------------------------------------------------------------------
// Shared by the wall-like and junction containers

MeshNode* CreateContainerMesh(int pickId, int lightMappingPriority, bool castsShadows)
{
    MeshNode* mesh = MeshNode::Create(0, pickId);
    if (!mesh)
        return nullptr;
    uint32_t flags = MeshNode::Visible | MeshNode::HasTexCoords | MeshNode::HasNormals;
    if (castsShadows)
        flags |= MeshNode::CanCastShadows;
    mesh->SetMeshFlags(flags);
    mesh->SetProperty(QStringLiteral("lightingMode"), 1);
    mesh->SetProperty(QStringLiteral("lightMappingPriority"), lightMappingPriority);
    return mesh;
}

MaterialNode* CreateContainerMaterialNode(const QString& name, MConfig* config)
{
    // A null node is handed on to the caller, so entries of a container's material table can be
    // null.
    MaterialNode* node = MaterialNode::CreateInstance(MaterialNodeResource::DVT, nullptr, name, config);
    if (!node)
        return nullptr;
    // A node without a material draws the default one; it needs a material to keep its opacity.
    if (!config)
        node->SetMaterial(Material::GetDefaultMaterial());
    // Set after the material, because a node without one would not keep the value.
    node->SetProperty(QStringLiteral("forcedOpacity"), 1.0f);
    return node;
}

void InsertMeshInTableOrder(MaterialNode* material, ObjectNode* const* table, int slot, int last)
{
    // Looks for the nearest later slot that already has a mesh. If slots 6 and 9 are filled and 7
    // has just been made, the new mesh goes before the one in 9. With no later mesh it goes at the
    // end. The caller must have stored the mesh in its slot already.
    ObjectNode* before = nullptr;
    for (int n = slot + 1; n <= last && !before; ++n)
        before = table[n];
    ObjectNodeWriteContext context(nullptr);
    if (before)
        context.InsertSubNodeBefore(material, table[slot], before);
    else
        context.InsertSubNode(material, table[slot]);
}

RoomIdSet EffectiveRoomIds(std::initializer_list<const ObjectNode*> meshes)
{
    RoomIdSet ids;
    for (const ObjectNode* m : meshes) {
        if (!m)
            continue;
        int id = -1;
        // The climb starts at the mesh itself and stops at the first id other than -1; 0 is an id
        // like the others and stops it too. A mesh and material at -1 under a container with id 4
        // give 4.
        for (const ObjectNode* n = m; n; n = n->GetParent())
            if (n->GetRoomId() != -1) {
                id = n->GetRoomId();
                break;
            }
        ids.Add(id);
    }
    return ids;
}

MConfig* ConfigForID(fw::Object* selectable, const QString& configID)
{
    // An item or a panel's stand-in of one: both answer their document.
    auto* s = dynamic_cast<InspectorEditable*>(selectable);
    // An object that is not editable in this sense, or an empty id, gives null before the material
    // table is asked.
    if (!s || configID.isEmpty())
        return nullptr;
    IMaterialTable& table = fw::Seam<IMaterialTable>::get();
    MaterialConfig* config = table.MaterialConfigOf(s->document());
    return config ? table.ConfigForID(config, configID) : nullptr;
}

AccessorServices* ServicesOf(AccessorDoc* accessor) { return accessor ? accessor->services.get() : nullptr; }

IDocumentScene* DocumentSceneOf(AccessorServices* services)
{
    // Goes back from the model's view to the accessor it belongs to. The scene is null if the
    // accessor, its document or that document's scene is absent.
    AccessorDoc* accessor = WNCAccessorScope::docOf(services);
    return accessor && accessor->document ? accessor->document->scene() : nullptr;
}

SceneNode* DocumentGraphOf(AccessorServices* services)
{
    IDocumentScene* scene = DocumentSceneOf(services);
    return scene ? scene->sceneNode() : nullptr;
}

MConfig* ExteriorConfigOf(fw::Object* selectable)
{
    auto* s = dynamic_cast<InspectorEditable*>(selectable);
    // Null has several causes: no editable object, no building, an empty id, or no configuration
    // found for it. CreateContainerMaterialNode answers null with the default material.
    return s && s->building() ? ConfigForID(selectable, s->building()->brickConfigID()) : nullptr;
}

// ---------------------------------------------------------------------------
// WallContainer

MemoryPool<WallContainer>& WallContainer::Pool()
{
    // Left allocated until the process ends, so late releases still find their pool.
    static auto* pool = new MemoryPool<WallContainer>;
    return *pool;
}

WallContainer* WallContainer::Create(IDisplayedWall* wall, IFloor* floor, AccessorDoc* accessor,
                                       IAssemblySelectionDelegate* delegate, const Textures* textures)
{
    void* slot = Pool().Alloc();
    // Constructed in a pool slot, which is why Delete returns it to the pool.
    return slot ? new (slot) WallContainer(wall, floor, accessor, delegate, textures) : nullptr;
}

WallContainer::WallContainer(IDisplayedWall* wall, IFloor* floor, AccessorDoc* accessor,
                             IAssemblySelectionDelegate* delegate, const Textures* textures)
    : LineContainer(wall ? wall->displayedObject() : nullptr), handleLink(std::make_shared<ContainerHandleLink>())
{
    handleLink->container = this;
    // The exterior material is looked up unless all seven textures are given. With six given, the
    // lookup still happens and its result fills the remaining face.
    const bool everyFaceGiven = textures && std::all_of(textures->begin(), textures->end(), [](MConfig* c) { return c; });
    MConfig* exterior = everyFaceGiven ? nullptr : ExteriorConfigOf(wall ? wall->displayedObject() : nullptr);
    for (int f = 0; f < FaceCount; ++f) {
        MConfig* given = textures ? (*textures)[size_t(f)] : nullptr;
        materials[size_t(f)] = CreateContainerMaterialNode(QString::fromLatin1(kMaterialKeys[f]), given ? given : exterior);
    }
    // The two sides carry the wall's pick ids, so a pick tells the side; the rest carry none.
    const int32_t leftId = wall ? wall->displayedPickId(true) : 0;
    const int32_t rightId = wall ? wall->displayedPickId(false) : 0;
    // Read from the model here, but applied only at the end, when the meshes it writes to exist.
    const WallContainerUpdateData first(wall, floor, accessor);
    {
        // The block ends this write context before the property calls below open contexts of their
        // own.
        ObjectNodeWriteContext context(nullptr);
        // Only the six faces get meshes here. The index m also selects the material, which works
        // because Face and Mesh agree up to BottomMesh.
        for (int m = 0; m < BottomMesh + 1; ++m) {
            const int32_t pickId = m == LeftMesh ? leftId : m == RightMesh ? rightId : 0;
            meshes[size_t(m)] = makeMesh(pickId, true);
            context.InsertSubNode(materials[size_t(m)], meshes[size_t(m)]);
        }
        for (MaterialNode* material : materials)
            context.InsertSubNode(this, material);
        SetRootFlag(true);
    }
    WallForcedOpacityDesc opacities;
    if (wall)
        wall->displayedForcedOpacity(&opacities, delegate, ServicesOf(accessor));
    // Listed in the order of Face, to match the name table in the loop below. The panel is left
    // out and keeps the opacity of 1 it was created with.
    const float values[6] = {opacities.left, opacities.right, opacities.origin,
                             opacities.destination, opacities.top, opacities.bottom};
    for (int f = 0; f < PanelFace; ++f)
        SetProperty(QString::fromLatin1(kForcedOpacityNames[f]), values[f]);
    // ChangeFloorOrder compares against these flags. Were they left false, a later update without
    // panels would look like no change and the old panel geometry would stay.
    hasFloorPanel = first.hasFloorPanel;
    hasCeilingPanel = first.hasCeilingPanel;
    // There is no scene node to pass yet, as the container is still being built.
    first.Apply(nullptr, this);
}

WallContainer::~WallContainer()
{
    // The link can be held elsewhere for longer than the container lives, so the pointer is
    // cleared under the lock its readers share.
    std::lock_guard<std::mutex> g(handleLink->mutex);
    handleLink->container = nullptr;
}

void WallContainer::Delete() { DeleteInto(this, Pool()); }

ObjectNode* WallContainer::makeMesh(int32_t pickId, bool castsShadows)
{
    MeshNode* mesh = CreateContainerMesh(pickId, 600, castsShadows);
    // Wall meshes start at room 0, unlike the strips of a virtual wall, which start at -1 and
    // inherit. BuildSilhouettes_Directional depends on this 0 for sides that face no room.
    if (mesh)
        mesh->SetProperty(QStringLiteral("roomId"), 0);
    return mesh;
}

// An existing mesh is returned even if there is nothing to draw, so that old geometry can be
// overwritten. A missing one is made only for a panel slot with something to draw; otherwise the
// result is null.
ObjectNode* WallContainer::MeshToWrite(Mesh m, bool drawsSomething)
{
    // The faces' own meshes are made with the container.
    if (ObjectNode* mesh = meshes[size_t(m)]; mesh || !drawsSomething || m < FloorPanelLeftMesh)
        return mesh;
    MaterialNode* material = materials[PanelFace];
    // The panel material is null once RemoveSubNode has taken it out, and no panel mesh can be
    // made after that.
    if (!material)
        return nullptr;
    ObjectNode* mesh = makeMesh(0, false);  // panels cast no shadows
    if (!mesh)
        return nullptr;
    // Must come before the insertion, which reads the new mesh from the table.
    meshes[size_t(m)] = mesh;
    InsertMeshInTableOrder(material, meshes.data(), m, MeshCount - 1);
    return mesh;
}

// The cast holds because the table is filled only by makeMesh, which creates MeshNode objects.
MeshNode* WallContainer::GetMesh(Mesh m) const { return static_cast<MeshNode*>(meshes[size_t(m)]); }

RoomIdSet WallContainer::GetRoomIds() const
{
    // Panel meshes are left out, so they add no room to the wall.
    return EffectiveRoomIds({meshes[LeftMesh], meshes[RightMesh], meshes[OriginMesh], meshes[DestinationMesh],
                             meshes[TopMesh], meshes[BottomMesh]});
}

bool WallContainer::SetProperty(const QString& name, float value)
{
    for (int f = 0; f < FaceCount; ++f)
        if (name == QLatin1String(kForcedOpacityNames[f])) {
            ObjectNodeWriteContext context(nullptr);
            context.SetProperty(materials[size_t(f)], QStringLiteral("forcedOpacity"), value);
            // False is returned for a known name here and in the material overload, while the room
            // id overload returns true. The result therefore does not tell whether the name was
            // found.
            return false;
        }
    return LineContainer::SetProperty(name, value);
}

bool WallContainer::SetProperty(const QString& name, int value)
{
    // The limit is the length of kRoomIdNames; going up to MeshCount would read past its end.
    for (int m = 0; m < 6; ++m)
        if (name == QLatin1String(kRoomIdNames[m])) {
            ObjectNodeWriteContext context(nullptr);
            context.SetProperty(meshes[size_t(m)], QStringLiteral("roomId"), value);
            return true;
        }
    return LineContainer::SetProperty(name, value);
}

bool WallContainer::SetProperty(const QString& name, MConfig* value)
{
    for (int f = 0; f < FaceCount; ++f)
        if (name == QLatin1String(kMaterialKeys[f])) {
            ObjectNodeWriteContext context(nullptr);
            context.SetMaterial(materials[size_t(f)], nullptr, value);
            return false;
        }
    return LineContainer::SetProperty(name, value);
}

void WallContainer::RemoveSubNode(ObjectNode* child, bool notify)
{
    // The base class removes the child first; what follows only compares its address and clears
    // the pointers to it.
    LineContainer::RemoveSubNode(child, notify);
    for (int f = 0; f < FaceCount; ++f) {
        if (materials[size_t(f)] != child)
            continue;
        // The panel material takes all twelve panel meshes with it, while a face's material takes
        // only the mesh of the same index. Clearing them keeps the other methods from using meshes
        // of a branch that has left the container.
        materials[size_t(f)] = nullptr;
        if (f == PanelFace)
            for (int m = FloorPanelLeftMesh; m < MeshCount; ++m)
                meshes[size_t(m)] = nullptr;
        else
            meshes[size_t(f)] = nullptr;
    }
}

void WallContainer::BuildSilhouettes_Omni(SilhouetteList& list, int)
{
    // The whole wall becomes one leaf with a box around its entire subtree. The leaf holds a bare
    // pointer, so it must not be used after the container is gone.
    list.push_back(new SilhouetteLeaf_ObjectNode(GetAABB_Recursive(), this));
}

void WallContainer::BuildSilhouettes_Directional(SilhouetteList& list, int)
{
    // Tests the mesh's own id, not an inherited one, so -1 does not count. With the left side at 0
    // and the right side in room 4, only the left side is added.
    for (Mesh m : {LeftMesh, RightMesh})
        if (ObjectNode* mesh = meshes[size_t(m)]; mesh && mesh->GetRoomId() == 0)
            list.push_back(new SilhouetteLeaf_MeshNode(mesh->GetAABB_Recursive(), mesh));
}

void WallContainer::ChangeFloorOrder(const LineContainerUpdateData* data)
{
    const auto* d = dynamic_cast<const WallContainerUpdateData*>(data);
    if (!d)
        return;
    d->Apply(GetSceneNode(), this);
    // Only a panel that was there and is now absent is cleared. The flag is stored after the test,
    // which needs the old value.
    if (d->hasCeilingPanel != hasCeilingPanel && !d->hasCeilingPanel)
        DestroyCeilingPanelInWallContainer();
    hasCeilingPanel = d->hasCeilingPanel;
    if (d->hasFloorPanel != hasFloorPanel && !d->hasFloorPanel)
        DestroyFloorPanelInWallContainer();
    hasFloorPanel = d->hasFloorPanel;
}

void WallContainer::destroyPanel(int first)
{
    // A panel mesh is made the first time it has something to draw: one never made has nothing
    // to take away.
    for (int m = first; m < first + 6; ++m)
        if (meshes[size_t(m)])
            WallContainerUpdateData::DestroyMeshContent(meshes[size_t(m)]);
}

void WallContainer::DestroyFloorPanelInWallContainer()
{
    destroyPanel(FloorPanelLeftMesh);
}

void WallContainer::DestroyCeilingPanelInWallContainer()
{
    destroyPanel(CeilingPanelLeftMesh);
}

void WallContainer::UpdateExteriorMaterials(fw::Object* argument)
{
    auto* update = dynamic_cast<ExteriorMaterialUpdate*>(argument);
    // Without a configuration nothing changes, so the present materials are not replaced by none.
    if (!update || !update->exteriorConfig)
        return;
    ObjectNodeWriteContext context(nullptr);
    // Top, bottom and panel take the exterior material whatever the rooms are. The sides depend on
    // their room ids, where 0 and -1 both mean no room.
    std::vector<Face> faces = {TopFace, BottomFace, PanelFace};
    // The end faces follow the left side.
    if (update->leftRoomId < 1)
        faces.insert(faces.end(), {LeftFace, OriginFace, DestinationFace});
    // With room 3 on the left and 0 on the right, the right face joins top, bottom and panel,
    // while the left and end faces keep their materials.
    if (update->rightRoomId < 1)
        faces.push_back(RightFace);
    for (Face f : faces)
        context.SetMaterial(materials[size_t(f)], nullptr, update->exteriorConfig);
}
