/*
 * Declares one data class per scene node kind, each pairing a creation step with an update step
 * that both take the visitor. CreateObjectNodeInstance answers a new scene node, while
 * UpdateInstance_Internal receives an existing node and answers the node to go on with. Two
 * separate integer codes identify a class: GetObjectNodeType uses the numbering of the scene nodes
 * and GetTemplateType that of the templates. The public fields hold the template's side of the
 * data and have to be filled before a node is created from them.
 */
#pragma once
// The template nodes that each turn into one scene node of a fixed kind and set its
// properties: material, detail map, anchor, daylight tag, flap, light, reflection plane, stencil.

#include "Classes/3D/Templates/TemplateObjectNode.h"

#include <memory>

class TemplateMaterialNode : public TemplateObjectNode {
public:
    QString GetTypeName() const override { return QStringLiteral("MaterialNode"); }
    int GetObjectNodeType(const TemplateVisitor&) const override { return 3; }
    // Not interchangeable with the node type above: as a node type 2 is the anchor. The numberings
    // also cross at 19 (flap node, stencil template) and 21 (detail map node, light source
    // template).
    int GetTemplateType() const override { return 2; }
    ObjectNode* CreateObjectNodeInstance(TemplateVisitor& visitor) override;
    ObjectNode* UpdateInstance_Internal(ObjectNode* node, TemplateVisitor& visitor) override;

    QString name;
    pilFormula ref = TemplateValues::Constant(0);
    // Null until set, which keeps "no forced opacity" apart from a formula that yields 0; test it
    // before dereferencing. The unique_ptr also leaves this class without an implicit copy.
    std::unique_ptr<pilFormula> forcedOpacity;
};

class TemplateDetailMapNode : public TemplateObjectNode {
public:
    QString GetTypeName() const override { return QStringLiteral("DetailMapNode"); }
    int GetObjectNodeType(const TemplateVisitor&) const override { return 21; }
    int GetTemplateType() const override { return 20; }
    ObjectNode* CreateObjectNodeInstance(TemplateVisitor& visitor) override;
    ObjectNode* UpdateInstance_Internal(ObjectNode* node, TemplateVisitor& visitor) override;

    // Has no constant 0 as its initial value, unlike the material's ref.
    pilFormula ref;
};

class TemplateAnchorNode : public TemplateObjectNode {
public:
    QString GetTypeName() const override { return QStringLiteral("AnchorNode"); }
    int GetObjectNodeType(const TemplateVisitor&) const override { return 2; }
    int GetTemplateType() const override { return 0; }
    ObjectNode* CreateObjectNodeInstance(TemplateVisitor& visitor) override;
    ObjectNode* UpdateInstance_Internal(ObjectNode* node, TemplateVisitor& visitor) override;

    QString name;
};

class TemplateDaylightTagNode : public TemplateObjectNode {
public:
    QString GetTypeName() const override { return QStringLiteral("DaylightTagNode"); }
    int GetObjectNodeType(const TemplateVisitor&) const override { return 22; }
    int GetTemplateType() const override { return 18; }
    ObjectNode* CreateObjectNodeInstance(TemplateVisitor& visitor) override;
    // The class adds no fields, so whatever an update needs comes from the visitor or the base
    // class.
    ObjectNode* UpdateInstance_Internal(ObjectNode* node, TemplateVisitor& visitor) override;
};

class TemplateFlapNode : public TemplateObjectNode {
public:
    QString GetTypeName() const override { return QStringLiteral("FlapNode"); }
    int GetObjectNodeType(const TemplateVisitor&) const override { return 19; }
    int GetTemplateType() const override { return 12; }
    ObjectNode* CreateObjectNodeInstance(TemplateVisitor& visitor) override;
    ObjectNode* UpdateInstance_Internal(ObjectNode* node, TemplateVisitor& visitor) override;

    TemplateVector pos{0, 0, 0};
    TemplateVector size{0, 0, 0};
    pilFormula direction;
    pilFormula maxAngle;
};

class TemplateLightSourceNode : public TemplateObjectNode {
public:
    QString GetTypeName() const override { return QStringLiteral("LightSourceNode"); }
    int GetObjectNodeType(const TemplateVisitor&) const override { return 6; }
    int GetTemplateType() const override { return 21; }
    ObjectNode* CreateObjectNodeInstance(TemplateVisitor& visitor) override;
    ObjectNode* UpdateInstance_Internal(ObjectNode* node, TemplateVisitor& visitor) override;

    // Same codes as the kind argument of ITemplateSceneNodes::CreateNodeOfType for node type 6;
    // keep both lists in step.
    int kind = 0;  // 0 omni, 1 circular, 2 rectangular
    TemplateVector colour{0, 0, 0};
    pilFormula luminance;
    // The initialiser runs for each constructed node, so the dictionary can be filled without a
    // null check.
    fw::Ref<fw::Dictionary> parameters = fw::Dictionary::create();
    bool hasFlare = true;
};

class TemplateReflectionPlaneNode : public TemplateObjectNode {
public:
    QString GetTypeName() const override { return QStringLiteral("ReflectionPlaneNode"); }
    int GetObjectNodeType(const TemplateVisitor&) const override { return 11; }
    int GetTemplateType() const override { return 5; }
    ObjectNode* CreateObjectNodeInstance(TemplateVisitor& visitor) override;
    ObjectNode* UpdateInstance_Internal(ObjectNode* node, TemplateVisitor& visitor) override;

    // All zeros gives no direction, so a plane needs its normal set; d may stay at the constant 0.
    TemplateVector normal{0, 0, 0};
    pilFormula d = TemplateValues::Constant(0);
};

class TemplateStencilNode : public TemplateObjectNode {
public:
    QString GetTypeName() const override { return QStringLiteral("StencilNode"); }
    int GetObjectNodeType(const TemplateVisitor&) const override { return 7; }
    int GetTemplateType() const override { return 19; }
    ObjectNode* CreateObjectNodeInstance(TemplateVisitor& visitor) override;
    // Hands the node back untouched, so a kind changed after creation does not reach an existing
    // node through an update.
    ObjectNode* UpdateInstance_Internal(ObjectNode* node, TemplateVisitor&) override { return node; }

    int kind = 0;  // 1 stencil, 2 frame, 3 stencil model, other plain
};
