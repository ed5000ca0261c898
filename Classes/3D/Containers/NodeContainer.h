#pragma once
// The scene container of a wall junction: the walls' boxes end at the node's intersection path,
// and this closes that polygon with a top cap (at the ceilings around it), a bottom cap (at the
// floor's base) and, on floors with a ceiling panel, a cap at the panel's top. Each cap is written
// twice with opposite windings, so that it shows from above and from below; its meshes are made
// as it is first written.

#include "Classes/3D/Containers/ContainerUpdateData.h"
#include "Classes/3D/Containers/SelectableContainer.h"

#include <array>
#include <vector>

class AccessorDoc;
class IAssemblySelectionDelegate;
class IFloor;
class MaterialNode;
class MConfig;
class IDisplayedNode;

class NodeContainer : public SelectableContainer {
public:
    enum Mesh { TopReversed, Top, BottomReversed, Bottom, PanelReversed, Panel, MeshCount };

    static MemoryPool<NodeContainer>& Pool();
    // The editor's selection delegate, when an editor builds it, is what its forced opacities ask.
    static NodeContainer* Create(IDisplayedNode* node, IFloor* floor, AccessorDoc* accessor,
                                 IAssemblySelectionDelegate* delegate = nullptr);
    NodeContainer(IDisplayedNode* node, IFloor* floor, AccessorDoc* accessor, IAssemblySelectionDelegate* delegate = nullptr);

    // A cap's mesh is made the first time the cap is written (a junction without an outline has
    // none, a storey without a ceiling panel no panel cap).
    ObjectNode* GetMesh(Mesh m) const { return meshes[size_t(m)]; }
    // The mesh to write a cap to, made under its material when it has none yet.
    ObjectNode* MeshToWrite(Mesh m);
    MaterialNode* GetInteriorMaterialNode() const { return interior; }
    MaterialNode* GetExteriorMaterialNode() const { return exterior; }
    bool HasCeilingPanel() const { return hasCeilingPanel; }

    void Delete() override;
    QString GetTypeName() const override { return QStringLiteral("NodeContainer"); }
    // The object root's drawing: its faces may be merged unless it turns them.
    bool MayDrawMerged() const override { return !GetFlipFaces(); }
    using SelectableContainer::SetProperty;
    bool SetProperty(const QString& name, float value) override;
    bool SetProperty(const QString& name, MConfig* value) override;
    void RemoveSubNode(ObjectNode* child, bool notify) override;
    // "UpdateVertices", "ChangeFloorOrder" (both delete their data and relight) and
    // "UpdateExteriorMaterials" (an ExteriorMaterialUpdate, untouched).
    bool InvokeFunction(const QString& functionName, void* argument) override;

    void DestroyCeilingPanelInNodeContainer();

private:
    bool hasCeilingPanel = false;
    MaterialNode* interior = nullptr;
    MaterialNode* exterior = nullptr;
    std::array<ObjectNode*, MeshCount> meshes{};
};

class NodeContainerUpdateData : public IContainerUpdateData {
public:
    NodeContainerUpdateData() = default;
    // The junction as the storey shows it, its corners' rooms and nodes as the storey shows them.
    NodeContainerUpdateData(IDisplayedNode* node, IFloor* floor, AccessorDoc* accessor);

    void ApplyToContainer(SceneNode* sceneNode, NodeContainer* container) const;
    int VertexCount() const { return int(points.size() / 2); }

    bool hasIntersectionPath = false;
    std::vector<float> points;  // x, y per vertex
    std::vector<float> tops, bottoms, panelTops;
    float ceilingPanelThickness = 0;
    bool hasCeilingPanel = false;
};

// Queues the junction's new data as the named call; the data is freed when the call does not run.
void queueNodeContainerUpdate(SceneNode* graph, ObjectNode* container, const QString& functionName,
                              NodeContainerUpdateData* data);
