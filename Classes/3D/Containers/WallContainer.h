#pragma once
// The scene container of one wall: a box of six faces (left, right, origin end, destination end,
// top, bottom) and, on floors with panels, the floor-panel box below and the ceiling-panel box
// above it. Each face has its own material node (its own material and forced opacity) and mesh
// node (its own room id); the twelve panel meshes share one material and are made only once they
// have something to draw. Doors and windows are not
// cut here: their containers stand in the wall container as stencil sub-nodes.

#include "Classes/3D/Containers/SelectableContainer.h"

#include <array>
#include <memory>

class AccessorDoc;
struct ContainerHandleLink;
class AccessorServices;
class IAssemblySelectionDelegate;
class IFloor;
class MaterialNode;
class MeshNode;
class MConfig;
class IDisplayedWall;
class WallContainerUpdateData;

// What "UpdateExteriorMaterials" carries to a wall-like or junction container: taken from the
// model on the main thread, so that the worker reads no model state.
class ExteriorMaterialUpdate : public fw::Object {
    FW_OBJECT(ExteriorMaterialUpdate, fw::Object)
public:
    MConfig* exteriorConfig = nullptr;  // the building's exterior material
    int leftRoomId = 0;
    int rightRoomId = 0;
    bool hasLeftSideCeiling = false;
    bool hasRightSideCeiling = false;
};

class WallContainer : public LineContainer {
public:
    static constexpr int kType = 9;
    enum Face { LeftFace, RightFace, OriginFace, DestinationFace, TopFace, BottomFace, PanelFace, FaceCount };
    // The mesh members in field order: the six faces, then the floor panel's and the ceiling
    // panel's six (left, right, top, bottom, origin, destination).
    enum Mesh {
        LeftMesh, RightMesh, OriginMesh, DestinationMesh, TopMesh, BottomMesh,
        FloorPanelLeftMesh, FloorPanelRightMesh, FloorPanelTopMesh, FloorPanelBottomMesh, FloorPanelOriginMesh,
        FloorPanelDestinationMesh,
        CeilingPanelLeftMesh, CeilingPanelRightMesh, CeilingPanelTopMesh, CeilingPanelBottomMesh,
        CeilingPanelOriginMesh, CeilingPanelDestinationMesh,
        MeshCount
    };
    static const char* const kMaterialKeys[FaceCount];
    static const char* const kForcedOpacityNames[FaceCount];
    static const char* const kRoomIdNames[6];
    static const char* const kMeshNames[MeshCount];

    static MemoryPool<WallContainer>& Pool();
    // Built completely, with its first geometry, before any scene sees it; null when a pool is
    // exhausted.
    // The editor's selection delegate, when an editor builds it, is what its forced opacities ask.
    // Its faces show the building's exterior material, or the textures given (a null one: the
    // exterior's).
    using Textures = std::array<MConfig*, FaceCount>;
    static WallContainer* Create(IDisplayedWall* wall, IFloor* floor, AccessorDoc* accessor,
                                 IAssemblySelectionDelegate* delegate = nullptr, const Textures* textures = nullptr);

    WallContainer(IDisplayedWall* wall, IFloor* floor, AccessorDoc* accessor, IAssemblySelectionDelegate* delegate = nullptr,
                  const Textures* textures = nullptr);
    // Its visible-object handles show nothing from here on.
    ~WallContainer() override;
    const std::shared_ptr<ContainerHandleLink>& GetHandleLink() const { return handleLink; }

    // The six faces' meshes are made with the container; a panel mesh is null until it is first
    // given something to draw (a wall of a single storey has no ceiling panel, the ground's floor
    // panel no sides where the rooms' floors lie on the ground).
    ObjectNode* const* Meshes() const { return meshes.data(); }
    // The mesh to write new geometry to: made under its material when it has none yet and the
    // geometry draws something, else null.
    ObjectNode* MeshToWrite(Mesh m, bool drawsSomething);
    MeshNode* GetMesh(Mesh m) const;
    MaterialNode* GetMaterialNode(Face f) const { return materials[size_t(f)]; }
    bool HasCeilingPanel() const { return hasCeilingPanel; }
    bool HasFloorPanel() const { return hasFloorPanel; }

    void Delete() override;
    int GetType() const override { return kType; }
    // The object root's drawing: its faces may be merged unless it turns them.
    bool MayDrawMerged() const override { return !GetFlipFaces(); }
    QString GetTypeName() const override { return QStringLiteral("WallContainer"); }
    bool ConnectsRooms() const override { return true; }
    RoomIdSet GetRoomIds() const override;
    using LineContainer::SetProperty;
    bool SetProperty(const QString& name, float value) override;
    bool SetProperty(const QString& name, int value) override;
    bool SetProperty(const QString& name, MConfig* value) override;
    void RemoveSubNode(ObjectNode* child, bool notify) override;
    void BuildSilhouettes_Omni(SilhouetteList& list, int roomId) override;
    void BuildSilhouettes_Directional(SilhouetteList& list, int roomId) override;
    void ChangeFloorOrder(const LineContainerUpdateData* data) override;
    void UpdateExteriorMaterials(fw::Object* update) override;

    void DestroyFloorPanelInWallContainer();
    void DestroyCeilingPanelInWallContainer();

private:
    void destroyPanel(int first);
    static ObjectNode* makeMesh(int32_t pickId, bool castsShadows);

    bool hasCeilingPanel = false;
    bool hasFloorPanel = false;
    std::array<MaterialNode*, FaceCount> materials{};
    std::array<ObjectNode*, MeshCount> meshes{};
    std::shared_ptr<ContainerHandleLink> handleLink;
};

// A whole container in the ray trees of the omni and spot lights.
class SilhouetteLeaf_ObjectNode : public Silhouette {
public:
    static constexpr int kKind = 4;
    SilhouetteLeaf_ObjectNode(const AABB& box, ObjectNode* container) : Silhouette(box, kKind), container(container) {}
    ObjectNode* container;
};

// One mesh in the sun's ray tree: a wall's side facing no room (kind 2), the flipped ceiling (1),
// the meshes of a door, window (3) or piece of furniture (5).
class SilhouetteLeaf_MeshNode : public Silhouette {
public:
    static constexpr int kKind = 2;
    SilhouetteLeaf_MeshNode(const AABB& box, ObjectNode* mesh, int kind = kKind) : Silhouette(box, kind), mesh(mesh) {}
    ObjectNode* mesh;
};

// The mesh nodes of the wall-like containers and junctions: empty, visible, with texture
// coordinates and normals derived from their positions, lit by light map.
MeshNode* CreateContainerMesh(int pickId, int lightMappingPriority, bool castsShadows);
// A mesh just put in slot of a container's mesh table, put under its material before the next
// made mesh of the slots up to last (the material's): its meshes stand in the table's order.
void InsertMeshInTableOrder(MaterialNode* material, ObjectNode* const* table, int slot, int last);
// A material node named by its material key, in identity naming, with the first material (none
// gives the default material) and forced opacity 1.
MaterialNode* CreateContainerMaterialNode(const QString& name, MConfig* config);
// The room ids of the meshes as the scene sees them: a mesh's own, or, while it inherits (-1),
// its nearest ancestor's; -1 when nobody up the chain has one.
RoomIdSet EffectiveRoomIds(std::initializer_list<const ObjectNode*> meshes);
// The building's exterior material of the document the model object belongs to.
MConfig* ExteriorConfigOf(fw::Object* selectable);
MConfig* ConfigForID(fw::Object* selectable, const QString& configID);
// The model's view of an accessor.
AccessorServices* ServicesOf(AccessorDoc* accessor);
// The document's scene object and its graph as an accessor reaches them (null without).
class IDocumentScene;
class SceneNode;
IDocumentScene* DocumentSceneOf(AccessorServices* services);
SceneNode* DocumentGraphOf(AccessorServices* services);
