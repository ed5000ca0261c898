#pragma once
// The node kinds as the 3D resources and the sky blend reach them.

#include "Classes/3D/Resources/ResourceSeams.h"
#include "Classes/3D/Resources/SkyboxBlendTimer.h"

class SceneNodeKinds : public ISceneNodeKinds, public ISkyboxBlending {
public:
    static SceneNodeKinds& Shared();

    ObjectNode* CreateMeshNode(int meshKind, MeshNodeResource* resource, uint32_t renderFlags) override;
    uint32_t GetMeshRenderFlags(ObjectNode* meshNode) override;
    // The geometry bits (texture coordinates, vertex lighting, normals) come from flags; the
    // node's visibility, shadow and pick bits stay.
    void SetMeshRenderFlags(ObjectNode* meshNode, uint32_t flags) override;
    ObjectNode* CreateMaterialNode(int sourceType, LibDataMaterialMappings* mappings,
                                   MaterialNodeResource* resource) override;
    void SetMaterialNodeMaterial(ObjectNode* materialNode, const SmartPointer<Material>& material) override;
    QString GetMaterialNodeName(ObjectNode* materialNode) override;
    ObjectNode* CreateObjectRootNode(ObjectRootResource* resource) override;
    void SetObjectRootResource(ObjectNode* rootNode, ModelResource* model) override;

    bool AdvanceSkyBoxBlend(ObjectNode* environmentNode, SceneNode* sceneNode, float step) override;
};
