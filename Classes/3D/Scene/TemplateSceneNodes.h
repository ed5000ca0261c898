#pragma once
// The scene graph's node kinds as template instancing makes them (ITemplateSceneNodes): mesh,
// material, anchor, flap, detail map, daylight tag and reflection plane nodes, and the object
// roots of an instance (object root, room connector), which keep its attribute record.

#include "Classes/3D/Templates/TemplateSeams.h"

class TemplateSceneNodes : public ITemplateSceneNodes {
public:
    static TemplateSceneNodes& Shared();

    ObjectNode* CreateMeshNode(int meshKind) override;
    // Source type 3: the name is the template's own, not translated.
    ObjectNode* CreateMaterialNode(LibDataMaterialMappings* mappings, const QString& name, MaterialConfig* table,
                                   MConfig* config) override;
    ObjectNode* CreateNodeOfType(int nodeType, int kind) override;
    // A furniture mirror (holding no object) in the plane normal · p = d.
    ObjectNode* CreateReflectionPlaneNode(const pilVector3D<float>& normal, float d) override;
    ObjectNode* CreateRootNode(int rootNodeType) override;
    // The record of a root this provider made; null for any other node.
    TemplateInstanceAttributes* InstanceAttributes(ObjectNode* root) override;
    void SetObjectRootFlag(ObjectNode* root) override;
};
