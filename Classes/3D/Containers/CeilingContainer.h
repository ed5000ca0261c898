#pragma once
// The two scene containers of one room surface (a ceiling): the floor side carries the room's
// floor, seen from above, and above the ground floor the exterior underside of that floor panel;
// the ceiling side carries the room's ceiling, seen from below, and an upward-facing copy of it
// that is never drawn but casts the sun's shadow. Both take their triangles and heights from
// one kind of update data, made from the ceiling's triangulation and its floor or ceiling plane.

#include "Classes/3D/Containers/SelectableContainer.h"
#include "Classes/3D/Scene/Silhouette.h"

#include <cstdint>
#include <vector>

class IDisplayedCeiling;
class IFloor;
class MaterialNode;
class MConfig;
class MeshNode;
class ObjectNode;
class SceneNode;

// The triangles of a ceiling in plan coordinates with the heights of one of its planes,
// relative to the floor's base. One owner at a time: the maker, the queued call, the container.
class CeilingContainerUpdateData {
public:
    enum Side { FloorSide = 0, CeilingSide = 1 };
    // The room as the storey shows it.
    CeilingContainerUpdateData(IDisplayedCeiling* ceiling, IFloor* floor, Side side);
    // Plain triangles, for tests and the first geometry of a container without a ceiling.
    CeilingContainerUpdateData(std::vector<float> vertices, std::vector<float> heights, Side side, int roomId);

    void ApplyToFloorContainer(class CeilingContainer_Floor* container) const;
    void ApplyToCeilingContainer(class CeilingContainer_Ceiling* container) const;

    Side side = FloorSide;
    int roomId = 0;
    uint32_t vertexCount = 0;
    std::vector<float> vertices;  // plan x, plan y per vertex
    std::vector<float> heights;   // floor heights (floor side) or ceiling heights (ceiling side)

    // The triangles of the plan points as stored: every triangle turned so that
    // (xb - xa)(yc - ya) - (yb - ya)(xc - xa) >= 0.
    void AddTriangle(const double corners[3][2], const float cornerHeights[3]);
};

// Writes plan vertices at their heights into a mesh, in the stored or the reversed winding.
void WriteCeilingMesh(ObjectNode* mesh, const CeilingContainerUpdateData& data, bool reversed);

class CeilingContainerBase : public SelectableContainer {
public:
    explicit CeilingContainerBase(IDisplayedCeiling* ceiling);
    ~CeilingContainerBase() override;

    IDisplayedCeiling* GetCeiling() const { return ceiling; }
    const QString& GetCeilingUnique() const { return ceilingUnique; }
    ObjectNode* GetGroupContainer() const { return groupContainer; }
    // Whether an insertion into a graph was ever posted (main thread).
    bool IsPostedIntoScene() const { return postedIntoScene; }
    MaterialNode* GetFirstMaterialNode() const { return firstMaterial; }
    MaterialNode* GetSecondMaterialNode() const { return secondMaterial; }
    MeshNode* GetFirstMeshNode() const { return firstMesh; }
    MeshNode* GetSecondMeshNode() const { return secondMesh; }

    // Builds the sub-nodes with their first geometry (under the scene's write lock when a scene
    // node is given).
    virtual void ConstructSubNodes(IDisplayedCeiling* ceiling, IFloor* floor, SceneNode* sceneNode) = 0;
    // Removes the material nodes (their meshes with them): posted with a scene node, at once
    // without.
    void DestroySubNodes(SceneNode* sceneNode);
    // Posts the deletion of every sub-node; nothing without a scene node (logged).
    void DeleteAllSubNodes(SceneNode* sceneNode);
    // Moves the container under the group container; nothing when it is already there.
    // Answers whether an insertion was posted.
    bool AttachToGroupContainer(ObjectNode* group, SceneNode* sceneNode);

    // Itself as the current object root, then the plain node rendering: no GL state saved, no
    // face-culling toggle, the reflection plane kept for the subtree.
    void Render(RenderContext& context) override;
    bool MayDrawMerged() const override { return true; }
    void RemoveSubNode(ObjectNode* child, bool notify) override;

protected:
    // The order in which DestroySubNodes removes the two material nodes.
    virtual bool DestroysSecondFirst() const = 0;
    void logForeignFloor(const QString& floorUnique, const char* label) const;
    void clearReferences();

    IDisplayedCeiling* ceiling = nullptr;  // held by the base's selectable
    QString ceilingUnique;
    ObjectNode* groupContainer = nullptr;
    bool postedIntoScene = false;
    MaterialNode* firstMaterial = nullptr;
    MeshNode* firstMesh = nullptr;
    MaterialNode* secondMaterial = nullptr;
    MeshNode* secondMesh = nullptr;
};

class CeilingContainer_Ceiling : public CeilingContainerBase {
public:
    static constexpr int kType = 12;
    static MemoryPool<CeilingContainer_Ceiling>& Pool();
    static CeilingContainer_Ceiling* Create(IDisplayedCeiling* ceiling, IFloor* floor);

    CeilingContainer_Ceiling(IDisplayedCeiling* ceiling, IFloor* floor);

    void Delete() override;
    int GetType() const override { return kType; }
    QString GetTypeName() const override { return QStringLiteral("CeilingContainerType_Ceiling"); }
    void ConstructSubNodes(IDisplayedCeiling* ceiling, IFloor* floor, SceneNode* sceneNode) override;
    using CeilingContainerBase::SetProperty;
    bool SetProperty(const QString& name, MConfig* value) override;
    // "UpdateVertices" (ceiling-side data, deleted), "ChangeFloorOrder" (a bool carried as the
    // highest-floor answer taken on the main thread, see CeilingFloorOrder).
    bool InvokeFunction(const QString& functionName, void* argument) override;
    void DescribeItem_Internal(const QString& floorUnique);
    void BuildSilhouettes_Omni(SilhouetteList&, int) override {}
    void BuildSilhouettes_Directional(SilhouetteList& list, int roomId) override;

    // The flipped copy's forced opacity: 0 on the highest floor, else 1.
    void ApplyFloorOrder(bool isHighestFloor);

protected:
    bool DestroysSecondFirst() const override { return true; }
};

class CeilingContainer_Floor : public CeilingContainerBase {
public:
    static constexpr int kType = 13;
    static MemoryPool<CeilingContainer_Floor>& Pool();
    static CeilingContainer_Floor* Create(IDisplayedCeiling* ceiling, IFloor* floor);

    CeilingContainer_Floor(IDisplayedCeiling* ceiling, IFloor* floor);

    void Delete() override;
    int GetType() const override { return kType; }
    QString GetTypeName() const override { return QStringLiteral("CeilingContainerType_Floor"); }
    void ConstructSubNodes(IDisplayedCeiling* ceiling, IFloor* floor, SceneNode* sceneNode) override;
    using CeilingContainerBase::SetProperty;
    bool SetProperty(const QString& name, MConfig* value) override;
    // "UpdateVertices" (floor-side data, deleted), "UpdateExteriorMaterials" (the exterior
    // configuration, taken on the main thread).
    bool InvokeFunction(const QString& functionName, void* argument) override;
    void DescribeItem_Internal(const QString& floorUnique);
    void BuildSilhouettes_Omni(SilhouetteList&, int) override {}
    void BuildSilhouettes_Directional(SilhouetteList&, int) override {}

protected:
    bool DestroysSecondFirst() const override { return false; }
};

// What "ChangeFloorOrder" carries to a ceiling side: the floor's answer, read on the main thread.
struct CeilingFloorOrder {
    bool isHighestFloor = false;
};

// The update data's drop function (a call that does not run frees its data).
void DropCeilingUpdateData(void* data);
void DropCeilingFloorOrder(void* data);
