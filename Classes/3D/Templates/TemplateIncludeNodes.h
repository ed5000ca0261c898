#pragma once
// Template nodes that bring whole models into an instance: the include ("object") instances
// another template through the model manager, with arguments, return values and anchor
// placement; the import ("collada", "poly3ds") loads a model file through the model cache and
// fits its turned box into the node's position and size.

#include "Classes/3D/Templates/TemplateObjectNode.h"

struct TemplateMaterialMapping {
    QString originalID;
    QString name;
    int mappedID = 0;
};

class TemplateIncludeNode : public TemplateObjectNode {
public:
    QString GetTypeName() const override { return QStringLiteral("IncludeNode %1").arg(path); }
    int GetObjectNodeType(const TemplateVisitor&) const override { return 4; }
    int GetTemplateType() const override { return 9; }
    // The included instance's root comes from the model manager, not from here.
    ObjectNode* CreateObjectNodeInstance(TemplateVisitor&) override { return nullptr; }
    ObjectNode* UpdateInstance_Internal(ObjectNode*, TemplateVisitor&) override { return nullptr; }
    void InstantiateChildren(ObjectNode* target, ObjectNode* instanced, TemplateVisitor& visitor) override;
    void Debug_Rec_Internal(TemplateObjectNodeVisitor_Debug& counter) override;

    QString name;
    QString anchor;
    QString path;
    fw::Ref<fw::Dictionary> arguments = fw::Dictionary::create();
    fw::Ref<fw::Dictionary> returnDefaults = fw::Dictionary::create();
    bool canCastShadows = true;
};

class TemplateImportNode : public TemplateObjectNode {
public:
    QString GetTypeName() const override { return QStringLiteral("ImportNode"); }
    int GetObjectNodeType(const TemplateVisitor&) const override { return 0; }
    int GetTemplateType() const override { return 13; }
    ObjectNode* CreateObjectNodeInstance(TemplateVisitor&) override { return nullptr; }
    ObjectNode* UpdateInstance_Internal(ObjectNode* node, TemplateVisitor&) override { return node; }
    void InstantiateChildren(ObjectNode* target, ObjectNode* instanced, TemplateVisitor& visitor) override;
    ObjectNode* UpdateInstance_Internal_Collada(ObjectNode* node, TemplateVisitor& visitor);
    ObjectNode* UpdateInstance_Internal_3DS(ObjectNode* node, TemplateVisitor& visitor);
    // The transform that turns the loaded model by the rotation and scales and moves it so that
    // its turned box starts at the position with the extents of the size (a flat axis counts 1).
    static pilTransform3D<float> FitIntoBox(ObjectNode* loaded, const pilTransform3D<float>& rotation,
                                            const Vertex3f& position, const Vertex3f& size);

    TemplateVector size{0, 0, 0};
    TemplateVector scaleVector{1, 1, 1};
    int format = -1;  // 1 Collada, 0 3DS, -1 nothing to load
    QString path;
    bool flipNormals = false;
    bool transformFix = false;
    bool canCastShadows = true;
    bool useMinLuminance = false;
    int32_t lightingType = 0;
    int32_t texCoordImportMode = 0;
    int32_t scaleMode = 1;
    pilFormula scale;
    std::vector<TemplateMaterialMapping> materialMappings;
    QHash<QString, int> importedRefs;  // the mappings' refs by material name
};

// A node kind of the same family that no element makes.
class TemplateResourceModelNode : public TemplateObjectNode {
public:
    int GetTemplateType() const override { return 1; }
    ObjectNode* CreateObjectNodeInstance(TemplateVisitor&) override { return nullptr; }
    ObjectNode* UpdateInstance_Internal(ObjectNode*, TemplateVisitor&) override { return nullptr; }
};
