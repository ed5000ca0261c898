/*
 * Creates mesh, material and object-root nodes and adjusts them through plain ObjectNode pointers.
 * Creation is passed on to the node classes' own factories. The other calls find the concrete
 * class with dynamic_cast, so a null node or one of another kind yields zero, an empty string,
 * false or no change. The class declares no fields, so its callers can share one instance.
 */
#include "Classes/3D/Scene/SceneNodeKinds.h"

#include "Classes/3D/Resources/ModelResource.h"
#include "Classes/3D/Resources/ObjectRootResource.h"
#include "Classes/3D/Scene/EnvironmentNode.h"
#include "Classes/3D/Scene/MaterialNode.h"
#include "Classes/3D/Scene/MeshNode.h"
#include "Classes/3D/Scene/ObjectRootNode.h"

SceneNodeKinds& SceneNodeKinds::Shared()
{
    // Built on the first call; the language makes that first construction safe when several
    // threads arrive together.
    static SceneNodeKinds kinds;
    return kinds;
}

ObjectNode* SceneNodeKinds::CreateMeshNode(int meshKind, MeshNodeResource* resource, uint32_t renderFlags)
{
    // Meshes of a model are drawn: the resource's flags carry only what its buffers hold.
    return MeshNode::Create(meshKind, resource, renderFlags | MeshNode::Visible, 0);
}

uint32_t SceneNodeKinds::GetMeshRenderFlags(ObjectNode* node)
{
    auto* mesh = dynamic_cast<MeshNode*>(node);
    // Zero is also what a mesh with no flags set returns, so it does not prove that the node is
    // another kind.
    return mesh ? mesh->GetMeshFlags() : 0;
}

void SceneNodeKinds::SetMeshRenderFlags(ObjectNode* node, uint32_t flags)
{
    auto* mesh = dynamic_cast<MeshNode*>(node);
    if (!mesh)
        return;
    constexpr uint32_t geometry = MeshNode::HasTexCoords | MeshNode::UsesVertexLighting | MeshNode::HasNormals;
    // A visible mesh with normals, given flags holding just HasTexCoords, ends up visible with
    // texture coordinates and without normals. A Visible bit in the argument is masked out.
    mesh->SetMeshFlags((mesh->GetMeshFlags() & ~geometry) | (flags & geometry));
}

ObjectNode* SceneNodeKinds::CreateMaterialNode(int sourceType, LibDataMaterialMappings* mappings,
                                               MaterialNodeResource* resource)
{
    return MaterialNode::CreateInstance(sourceType, mappings, resource);
}

void SceneNodeKinds::SetMaterialNodeMaterial(ObjectNode* node, const SmartPointer<Material>& material)
{
    if (auto* m = dynamic_cast<MaterialNode*>(node))
        m->SetMaterial(material);
}

QString SceneNodeKinds::GetMaterialNodeName(ObjectNode* node)
{
    auto* m = dynamic_cast<MaterialNode*>(node);
    return m ? m->GetName() : QString();
}

ObjectNode* SceneNodeKinds::CreateObjectRootNode(ObjectRootResource* resource)
{
    return ObjectRootNode::Create(resource);
}

void SceneNodeKinds::SetObjectRootResource(ObjectNode* node, ModelResource* model)
{
    if (auto* root = dynamic_cast<ObjectRootNode*>(node))
        root->SetResource(model);
}

bool SceneNodeKinds::AdvanceSkyBoxBlend(ObjectNode* node, SceneNode* scene, float step)
{
    auto* environment = dynamic_cast<EnvironmentNode*>(node);
    return environment && environment->AdvanceSkyBoxBlend(step, scene);
}
