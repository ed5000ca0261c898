#pragma once
// Small node kinds model templates place in a model: a named anchor point, the hinged leaf of a
// door or window, a detail texture over a sub-tree, and the daylight marker.

#include "Classes/3D/Resources/Material.h"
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

struct FlapNodeProperties {
    pilVector3D<float> pos;
    pilVector3D<float> size;
    int32_t direction = 0;
    float maxAngle = 0;
    QString Describe() const;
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
    MaterialConfig* materialConfig = nullptr;
};

class DayLightTagNode : public ObjectNode {
public:
    static constexpr int kType = 22;
    static MemoryPool<DayLightTagNode>& Pool();
    static DayLightTagNode* Create();
    void Delete() override;
    int GetType() const override { return kType; }
};
