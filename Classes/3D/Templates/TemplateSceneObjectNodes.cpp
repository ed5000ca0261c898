/*
 * Makes and updates the scene nodes for materials, detail maps, anchors, daylight tags, flaps,
 * lights, reflection planes and stencils. TemplateObjectNode::Instantiate first obtains a
 * candidate, either reused or from CreateObjectNodeInstance, and passes it to
 * UpdateInstance_Internal, which evaluates the formulas with the visitor's variables. Creation
 * goes through the ITemplateSceneNodes seam, material lookups through IMaterialTable, and changes
 * to a node through the visitor's write context. The node's transform is not written here;
 * Instantiate sets it afterwards.
 */
#include "Classes/3D/Templates/TemplateSceneObjectNodes.h"

#include "Classes/3D/Resources/ResourceSeams.h"
#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Templates/TemplateSeams.h"
#include "Classes/Base/FormulaContainer.h"
#include "Classes/Base/pilColorRGB.h"
#include "Platform/Core/Log.h"

#include <cmath>

namespace {

// Looked up on each call instead of being cached, so the implementation in place at that moment is
// used.
ITemplateSceneNodes& sceneKinds() { return fw::Seam<ITemplateSceneNodes>::get(); }

// The named light parameter evaluated, or the fallback when the light has none.
float lightParameter(const TemplateLightSourceNode& light, const char* name, float fallback,
                     const fw::Dictionary* vars)
{
    // A missing entry and a container without a formula both lead to the fallback. The light's
    // parameters dictionary itself must not be null.
    auto* c = light.parameters->objectForKey(QString::fromLatin1(name)).as<FormulaContainer>();
    if (!c || !c->formula())
        return fallback;
    return c->formula()->Evaluate(vars);
}

}  // namespace

// ---- material

ObjectNode* TemplateMaterialNode::CreateObjectNodeInstance(TemplateVisitor& visitor)
{
    // A blank node without name, table or configuration; UpdateInstance_Internal fills these in,
    // so a new node and a reused one take the same path.
    return sceneKinds().CreateMaterialNode(visitor.materialMappings, QString(), nullptr, nullptr);
}

ObjectNode* TemplateMaterialNode::UpdateInstance_Internal(ObjectNode* node, TemplateVisitor& visitor)
{
    IMaterialTable& materials = fw::Seam<IMaterialTable>::get();
    MaterialConfig* table = materials.MaterialConfigOf(visitor.document);
    // The ref is a formula and is truncated to a whole number, so 12.8 selects ref 12.
    const int32_t refNumber = TemplateValues::ToInt32(ref.Evaluate(visitor.variables.get()));
    QString configId;
    // A mapping for the material's name takes precedence over its ref; the ref is consulted only
    // if the mapping gives nothing.
    if (visitor.materialMappings && materials.HasMConfigIDMappings(visitor.materialMappings))
        configId = materials.MConfigIDMapping(visitor.materialMappings, name);
    if (configId.isEmpty()) {
        // The number -9999 is looked up as an empty ref, any other as its decimal text, so 12
        // becomes "12".
        MConfig* byRef = materials.ConfigForRef(table, refNumber == -9999 ? QString() : QString::number(refNumber));
        if (byRef)
            configId = materials.ConfigID(byRef);
        // An unresolved material is only logged. The node is still produced, with a null
        // configuration, so its geometry and children are not lost.
        if (configId.isEmpty())
            fw::logf("%s - %@ : %@", "UpdateInstance_Internal",
                     QStringLiteral("TemplateMaterialNode::UpdateInstance_Internal() - configID == NULL"), name);
    }
    MConfig* config = configId.isEmpty() ? nullptr : materials.ConfigForID(table, configId);
    // A given node is rewritten in place, which keeps its identity in the scene; only without one
    // is a node created with its final values.
    if (node) {
        visitor.writeContext.SetProperty(node, QStringLiteral("name"), name);
        visitor.writeContext.SetMaterial(node, table, config);
    } else {
        node = sceneKinds().CreateMaterialNode(visitor.materialMappings, name, table, config);
    }
    // Optional: without the formula the property is not touched at all, rather than set to a
    // default.
    if (node && forcedOpacity)
        visitor.writeContext.SetProperty(node, QStringLiteral("forcedOpacity"),
                                         forcedOpacity->Evaluate(visitor.variables.get()));
    return node;
}

// ---- detail map

ObjectNode* TemplateDetailMapNode::CreateObjectNodeInstance(TemplateVisitor&)
{
    // The type number has to agree with what GetObjectNodeType answers for this kind, or
    // Instantiate would not reuse the node on the next run.
    return sceneKinds().CreateNodeOfType(21, 0);
}

ObjectNode* TemplateDetailMapNode::UpdateInstance_Internal(ObjectNode* node, TemplateVisitor& visitor)
{
    if (!node)
        node = sceneKinds().CreateNodeOfType(21, 0);
    const int32_t refNumber = TemplateValues::ToInt32(ref.Evaluate(visitor.variables.get()));
    IMaterialTable& materials = fw::Seam<IMaterialTable>::get();
    MaterialConfig* table = materials.MaterialConfigOf(visitor.document);
    // Unlike a material, a detail map is found by its ref alone; no name mapping is consulted.
    MConfig* byRef = materials.ConfigForRef(table, QString::number(refNumber));
    const QString configId = byRef ? materials.ConfigID(byRef) : QString();
    if (configId.isEmpty())
        fw::logf("TemplateDetailMapNode::CreateInstance_Internal() - configID == NULL (ref='%i')", refNumber);
    // An unknown ref writes a null configuration, so a reused node does not keep the detail
    // material of an earlier ref.
    if (node)
        visitor.writeContext.SetDetailMaterial(node, table,
                                               configId.isEmpty() ? nullptr : materials.ConfigForID(table, configId));
    return node;
}

// ---- anchor, daylight tag

ObjectNode* TemplateAnchorNode::CreateObjectNodeInstance(TemplateVisitor&) { return sceneKinds().CreateNodeOfType(2, 0); }

ObjectNode* TemplateAnchorNode::UpdateInstance_Internal(ObjectNode* node, TemplateVisitor& visitor)
{
    // Covers a call without a candidate; should creation fail again, null is returned and
    // Instantiate treats the anchor as a kind without a node.
    if (!node)
        node = sceneKinds().CreateNodeOfType(2, 0);
    if (node)
        visitor.writeContext.SetProperty(node, QStringLiteral("name"), name);
    return node;
}

ObjectNode* TemplateDaylightTagNode::CreateObjectNodeInstance(TemplateVisitor&)
{
    return sceneKinds().CreateNodeOfType(22, 0);
}

ObjectNode* TemplateDaylightTagNode::UpdateInstance_Internal(ObjectNode* node, TemplateVisitor&)
{
    // The tag has no values of its own to write, so an existing node is returned unchanged.
    return node ? node : sceneKinds().CreateNodeOfType(22, 0);
}

// ---- flap

ObjectNode* TemplateFlapNode::CreateObjectNodeInstance(TemplateVisitor&) { return sceneKinds().CreateNodeOfType(19, 0); }

ObjectNode* TemplateFlapNode::UpdateInstance_Internal(ObjectNode* node, TemplateVisitor& visitor)
{
    const fw::Dictionary* vars = visitor.variables.get();
    const Vertex3f p = pos.Evaluate(vars);
    const Vertex3f s = size.Evaluate(vars);
    if (!node)
        node = sceneKinds().CreateNodeOfType(19, 0);
    // With no node there is nothing to write to; the null result makes Instantiate attach any
    // children to the parent instead.
    if (!node)
        return nullptr;
    visitor.writeContext.SetProperty(node, QStringLiteral("pos"), p);
    visitor.writeContext.SetProperty(node, QStringLiteral("size"), s);
    // The direction is stored as an integer, so a formula giving 1.9 yields 1, while the angle
    // keeps its fraction.
    visitor.writeContext.SetProperty(node, QStringLiteral("direction"), int(TemplateValues::ToInt32(direction.Evaluate(vars))));
    visitor.writeContext.SetProperty(node, QStringLiteral("maxAngle"), maxAngle.Evaluate(vars));
    return node;
}

// ---- light

ObjectNode* TemplateLightSourceNode::CreateObjectNodeInstance(TemplateVisitor&)
{
    // The light kind is handed over at creation and not written again by the update, which only
    // chooses its properties by it.
    return sceneKinds().CreateNodeOfType(6, kind);
}

ObjectNode* TemplateLightSourceNode::UpdateInstance_Internal(ObjectNode* node, TemplateVisitor& visitor)
{
    const fw::Dictionary* vars = visitor.variables.get();
    const float lum = luminance.Evaluate(vars);
    const Vertex3f c = colour.Evaluate(vars);
    // No second attempt at creation here, unlike the flap: a light without a candidate yields no
    // node.
    if (!node)
        return nullptr;
    // Sizes depend on the kind: 2 has width and height, 1 has a radius, and other kinds get only
    // the common properties below. A kind 2 light with only a width of 0.5 gets height 0.2 and
    // handle distance 2.
    if (kind == 2) {
        visitor.writeContext.SetProperty(node, QStringLiteral("width"), lightParameter(*this, "width", 0.2f, vars));
        visitor.writeContext.SetProperty(node, QStringLiteral("height"), lightParameter(*this, "height", 0.2f, vars));
        visitor.writeContext.SetProperty(node, QStringLiteral("handleDistance"),
                                         lightParameter(*this, "handleDistance", 2.0f, vars));
    } else if (kind == 1) {
        visitor.writeContext.SetProperty(node, QStringLiteral("radius"), lightParameter(*this, "radius", 0.5f, vars));
        visitor.writeContext.SetProperty(node, QStringLiteral("handleDistance"),
                                         lightParameter(*this, "handleDistance", 2.0f, vars));
    }
    visitor.writeContext.SetProperty(node, QStringLiteral("luminance"), lum);
    // The x, y and z of the colour vector are taken as red, green and blue without scaling or
    // clamping.
    visitor.writeContext.SetProperty(node, QStringLiteral("color"), pilColorRGB<float>{c.x, c.y, c.z});
    visitor.writeContext.SetProperty(node, QStringLiteral("hasFlare"), hasFlare);
    return node;
}

// ---- reflection plane

ObjectNode* TemplateReflectionPlaneNode::CreateObjectNodeInstance(TemplateVisitor& visitor)
{
    // With the flag set no blank plane is made, so the update receives null and creates the plane
    // from the evaluated normal and distance. Otherwise the placeholder values given here are
    // overwritten by the update.
    if (visitor.instancingFlag)
        return nullptr;
    return sceneKinds().CreateReflectionPlaneNode({0, 0, 0}, 0);
}

ObjectNode* TemplateReflectionPlaneNode::UpdateInstance_Internal(ObjectNode* node, TemplateVisitor& visitor)
{
    const fw::Dictionary* vars = visitor.variables.get();
    const Vertex3f n = normal.Evaluate(vars);
    const float dv = d.Evaluate(vars);
    if (node) {
        visitor.writeContext.SetProperty(node, QStringLiteral("normal"), n);
        visitor.writeContext.SetProperty(node, QStringLiteral("d"), dv);
        return node;
    }
    // Reached only without a node to update. The plane made here is new to Instantiate, whose
    // caller inserts it under the parent.
    return sceneKinds().CreateReflectionPlaneNode(NormalizedUnlessZeroOrUnit(n), dv);
}

// ---- stencil

ObjectNode* TemplateStencilNode::CreateObjectNodeInstance(TemplateVisitor&)
{
    // As with lights, the kind is fixed when the node is created.
    return sceneKinds().CreateNodeOfType(7, kind);
}
