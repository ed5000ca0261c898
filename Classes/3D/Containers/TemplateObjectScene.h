#pragma once
// The building scene's side of template objects (ITemplateObjectScene): a door or window is a
// gap container, a piece of furniture (a stair too) a furniture container, each filled from its
// model template with the item's properties and materials, placed by its transform, under the
// scene's root or, while docked, as a stencil of its wall's container. Also the template
// instancing's own furniture and composite container roots (ITemplateSceneNodes).

#include "Classes/3D/Scene/TemplateSceneNodes.h"
#include "Classes/Model/TemplateObjectSeams.h"

ITemplateObjectScene& buildingTemplateObjectScene();

// The scene kinds of template instancing, with the furniture (16) and composite (17) roots.
class ContainerTemplateSceneNodes : public TemplateSceneNodes {
public:
    static ContainerTemplateSceneNodes& Shared();
    ObjectNode* CreateRootNode(int rootNodeType) override;
    TemplateInstanceAttributes* InstanceAttributes(ObjectNode* root) override;
};
