#pragma once
// The building scene's side of template objects (ITemplateObjectScene): a door or window is a
// gap container, a piece of furniture (a stair too) a furniture container, each filled from its
// model template with the item's properties and materials, placed by its transform, under the
// scene's root or, while docked, as a stencil of its wall's container. Also the template
// instancing's own furniture and composite container roots (ITemplateSceneNodes).

#include "Classes/3D/Scene/TemplateSceneNodes.h"
#include "Classes/Model/TemplateObjectSeams.h"

#include <utility>
#include <vector>

ITemplateObjectScene& buildingTemplateObjectScene();

class MaterialConfig;
class MConfig;
class SceneNode;

// Int properties of a node: scene messages in one group while a graph holds it, at once before.
void WriteIntProperties(SceneNode* graph, ObjectNode* node, const std::vector<std::pair<QString, int>>& values);
// The configuration for every material node of that name below the node (a scene message while
// a graph holds it).
void SetMaterialOfNodesNamed(ObjectNode* node, const QString& name, MaterialConfig* config, MConfig* m);
// The item's own material for each material node its mapping names.
void ApplyItemMaterialMapping(ObjectNode* container, XMLSelectable* item);

// The scene kinds of template instancing, with the furniture (16) and composite (17) roots.
class ContainerTemplateSceneNodes : public TemplateSceneNodes {
public:
    static ContainerTemplateSceneNodes& Shared();
    ObjectNode* CreateRootNode(int rootNodeType) override;
    TemplateInstanceAttributes* InstanceAttributes(ObjectNode* root) override;
};
