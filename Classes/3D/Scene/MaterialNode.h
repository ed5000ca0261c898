#pragma once
// Puts one material in force for its sub-tree: while the sub-tree is drawn the material is on
// top of the render context's material stack. Material nodes have names, so that the document
// can give every material node of a name in a model its configuration. A MaterialDescriptor names
// such an assignment; the render context takes a list of them as highlight overrides.

#include "Classes/3D/Resources/Material.h"
#include "Classes/3D/Resources/MaterialNodeResource.h"
#include "Classes/3D/Scene/ObjectNode.h"

#include <optional>

class IMaterialTable;
class LibDataMaterialMappings;

class MaterialDescriptor {
public:
    MaterialDescriptor() = default;
    // The configuration's material; the configuration is kept in 3D use while held.
    MaterialDescriptor(const QString& name, MConfig* config, const QString& compositeElementUnique);
    MaterialDescriptor(const QString& name, const SmartPointer<Material>& material,
                       const QString& compositeElementUnique);
    MaterialDescriptor(const QString& name, const QString& compositeElementUnique);
    MaterialDescriptor(const MaterialDescriptor& other);
    MaterialDescriptor& operator=(const MaterialDescriptor& other);
    ~MaterialDescriptor();

    // Names equal (two nulls count as equal) and the context's composite element is this one's.
    bool Matches(const QString& materialNodeName, const RenderContext& context) const;
    QString Describe() const;

    QString materialNodeName;
    SmartPointer<Material> material;
    MConfig* mconfig = nullptr;
    QString compositeElementUnique;

private:
    // The provider the configuration's holds were taken through, and are given back to, whichever
    // is installed by then.
    IMaterialTable* holder = nullptr;
};

class MaterialNode : public ObjectNode {
public:
    static constexpr int kType = 3;

    // Material-name translators per resource source type.
    class MNNAccessor {
    public:
        virtual ~MNNAccessor() = default;
        virtual QString Translate(const QString& name, LibDataMaterialMappings* mappings) const = 0;
    };
    class MNNAccessorIdent : public MNNAccessor {
    public:
        QString Translate(const QString& name, LibDataMaterialMappings*) const override { return name; }
    };
    class MNNAccessor3DS : public MNNAccessor {
    public:
        QString Translate(const QString& name, LibDataMaterialMappings* mappings) const override;
    };
    // 1, 3 and 4: identity; 2: the library's mappings; other types are logged and get identity.
    static const MNNAccessor& FindInstance(int sourceType);

    static MemoryPool<MaterialNode>& Pool();
    static MaterialNode* CreateInstance(int sourceType);
    static MaterialNode* CreateInstance(int sourceType, LibDataMaterialMappings* mappings,
                                        MaterialNodeResource* resource);
    static MaterialNode* CreateInstance(int sourceType, LibDataMaterialMappings* mappings, const QString& name,
                                        MConfig* config);

    MaterialNode() = default;
    explicit MaterialNode(MaterialNodeResource* resource) : ObjectNode(resource) {}

    void SetMaterial(const SmartPointer<Material>& material);
    void SetMaterial(MConfig* config);
    // Its own material, else its resource's; empty without instance data.
    SmartPointer<Material> GetMaterial() const;
    std::optional<float> GetForcedOpacity() const { return forcedOpacity; }
    QString GetName() const { return name; }
    QString GetResourceMaterialName() const;

    void Delete() override;
    int GetType() const override { return kType; }
    bool MayDrawMerged() const override;
    void Render(RenderContext& context) override;
    // The sub-tree's items light with this node's material.
    UpdateLightingWork* CreateUpdateLightingWork(UpdateLightingWork* parentWork, ObjectNode* child,
                                                 ObjectNode* objectRoot, int room,
                                                 LightingUpdateContext* context) override;
    using ObjectNode::SetProperty;
    bool SetProperty(const QString& name, float value) override;
    bool SetProperty(const QString& name, int value) override;
    bool SetProperty(const QString& name, const QString& value) override;
    using ObjectNode::GetProperty;
    QString GetProperty(const QString& name) const override;
    void GetMaterialNodesByName(const QString& name, pilMutableArray<ObjectNode*>& into) override;
    void SetMaterial_Recursive(const QString& materialNodeName, void* argument, MaterialConfig* config) override;
    void LogModelStructureTree(int depth) override;

private:
    MaterialNodeResourceInstanceData* materialData() const;

    QString name;
    std::optional<float> forcedOpacity;
};
