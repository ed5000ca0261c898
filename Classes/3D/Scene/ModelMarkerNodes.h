#pragma once
// Small node kinds model templates place in a model: a named anchor point, the hinged leaf of a
// door or window, a detail texture over a sub-tree, the daylight marker, and the parts of an
// opening that its host (a wall) draws through the stencil buffer.

#include "Classes/3D/Resources/Material.h"
#include "Classes/Base/FlapNodeProperties.h"
#include "Classes/3D/Resources/ResourceSeams.h"
#include "Classes/3D/Scene/ObjectNode.h"

class AnchorNode : public ObjectNode {
public:
    static constexpr int kType = 2;
    static MemoryPool<AnchorNode>& Pool();
    static AnchorNode* Create();

    void Delete() override;
    int GetType() const override { return kType; }
    // Itself when its name is the one asked for, else the first found below.
    ObjectNode* GetAnchorNode(const QString& name) override;
    using ObjectNode::SetProperty;
    bool SetProperty(const QString& name, const QString& value) override;
    using ObjectNode::GetProperty;
    QString GetProperty(const QString& name) const override;
    QString GetName() const { return name; }

private:
    QString name;
};

class FlapNode : public ObjectNode {
public:
    static constexpr int kType = 19;
    static MemoryPool<FlapNode>& Pool();
    static FlapNode* Create();

    void Delete() override;
    int GetType() const override { return kType; }
    using ObjectNode::SetProperty;
    bool SetProperty(const QString& name, const pilVector3D<float>& value) override;
    bool SetProperty(const QString& name, int value) override;
    bool SetProperty(const QString& name, float value) override;
    using ObjectNode::GetProperty;
    pilVector3D<float> GetProperty(const QString& name, const pilVector3D<float>& defaultValue) const override;
    int GetProperty(const QString& name, int defaultValue) const override;
    float GetProperty(const QString& name, float defaultValue) const override;
    // "properties": a new copy of the properties the caller deletes.
    void* GetProperty(const QString& name, void* defaultValue) const override;
    const FlapNodeProperties& GetFlapProperties() const { return properties; }

private:
    FlapNodeProperties properties;
};

class DetailMapNode : public ObjectNode {
public:
    static constexpr int kType = 21;
    static MemoryPool<DetailMapNode>& Pool();
    static DetailMapNode* Create();

    ~DetailMapNode() override;
    void Delete() override;
    int GetType() const override { return kType; }
    using ObjectNode::SetProperty;
    bool SetProperty(const QString& name, MaterialConfig* value) override;
    bool SetProperty(const QString& name, MConfig* value) override;
    void Render(RenderContext& context) override;
    const SmartPointer<Material>& GetMaterial() const { return material; }
    // Sets the detail material directly (a material not taken from a configuration).
    void SetMaterial(const SmartPointer<Material>& m) { material = m; }

private:
    SmartPointer<Material> material;
    MaterialConfigRef materialConfig;  // held: the destructor looks its configuration up in it
};

class DayLightTagNode : public ObjectNode {
public:
    static constexpr int kType = 22;
    static MemoryPool<DayLightTagNode>& Pool();
    static DayLightTagNode* Create();
    void Delete() override;
    int GetType() const override { return kType; }
};

// The parts of an opening, hung as stencil sub-nodes of their host. The host's render sets the
// stencil step in the low bits of `renderPass` (2 marking the opening, 1 the reveal, 3 the models
// after the host, 0 outside a host) and each kind draws only in its own steps.
class StencilNode : public ObjectNode {
public:
    static constexpr int kType = 7;
    static MemoryPool<StencilNode>& Pool();
    static StencilNode* Create();
    // 1 the cut-out volume, 2 the reveal, 3 the model in the opening, anything else plain.
    static StencilNode* CreateOfKind(int kind);

    void Delete() override;
    int GetType() const override { return kType; }
    virtual int GetStencilKind() const { return 0; }
};

// The volume cut out of the host: counted into the stencil buffer, never drawn, no surface for
// rays or shadows; its meshes are the host's stencil references.
class StencilNode_Stencil : public StencilNode {
public:
    static MemoryPool<StencilNode_Stencil>& Pool();
    static StencilNode_Stencil* Create();
    void Delete() override;
    int GetStencilKind() const override { return 1; }
    void Render(RenderContext& context) override;
    void OnAddedToScene(SceneNode* scene, bool notify) override;
    void OnRemovedFromScene(SceneNode* scene, bool notify) override;
    void CollectMeshNodes(pilMutableArray<ObjectNode*>& into) override;
    void CollectStencilReferences(pilMutableArray<ObjectNode*>& into) override;
    void UpdateStencilReferences(pilMutableArray<ObjectNode*>&) override {}
    ObjectNode* GetAnyRayIntersectedObjectNode(const RayQuery&) override { return nullptr; }
    ObjectNode* GetFirstRayIntersectedObjectNode(const RayQuery&, RayHitRecord&) override { return nullptr; }
    bool IsAnyPrimitiveIntersectedByRays(const RayQuery&) override { return false; }
};

// The reveal lining the hole: its back faces take the mark back where it stands, then it is drawn
// before the host; outside a host its inner faces are drawn too.
class StencilNode_Frame : public StencilNode {
public:
    static MemoryPool<StencilNode_Frame>& Pool();
    static StencilNode_Frame* Create();
    void Delete() override;
    int GetStencilKind() const override { return 2; }
    void Render(RenderContext& context) override;
    void CollectStencilReferences(pilMutableArray<ObjectNode*>&) override {}
    void UpdateStencilReferences(pilMutableArray<ObjectNode*>&) override {}
};

// What stands in the opening (frame, sash, glass, leaf, handles): drawn after the host.
class StencilNode_Model : public StencilNode {
public:
    static MemoryPool<StencilNode_Model>& Pool();
    static StencilNode_Model* Create();
    void Delete() override;
    int GetStencilKind() const override { return 3; }
    void Render(RenderContext& context) override;
    void CollectStencilReferences(pilMutableArray<ObjectNode*>&) override {}
    void UpdateStencilReferences(pilMutableArray<ObjectNode*>&) override {}
};
