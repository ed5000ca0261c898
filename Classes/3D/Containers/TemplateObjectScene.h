#pragma once
// The building scene's side of template objects (ITemplateObjectScene): a door or window is a
// gap container, a piece of furniture (a stair too) a furniture container, each filled from its
// model template with the item's properties and materials, placed by its transform, under the
// scene's root or, while docked, as a stencil of its wall's container. Also the template
// instancing's own furniture and composite container roots (ITemplateSceneNodes).

#include "Classes/3D/Scene/TemplateSceneNodes.h"
#include "Classes/Model/DisplayedItems.h"
#include "Classes/Model/TemplateObjectSeams.h"

#include <utility>
#include <vector>

ITemplateObjectScene& buildingTemplateObjectScene();

// A door, a window or a piece of furniture of the building on its own floor.
class TemplateItemOnItsFloor : public virtual IDisplayedTemplateItem {
public:
    explicit TemplateItemOnItsFloor(XMLSelectable* item) : _item(item) {}
    fw::Object* displayedObject() override;
    QString displayedUnique() override;
    QString displayedFloorUnique() override;
    XMLSelectable* displayedTemplateItem() override { return _item; }
    IFloor* displayedStorey() override;
    std::array<float, 16> displayedTransform() override;

private:
    XMLSelectable* _item;
};

class MaterialConfig;
class MConfig;
class SceneNode;

class AccessorServices;
class ObjectNode;

// Makes (without an existing one) or updates the container of a door, a window or a piece of
// furniture as it is shown: its item's template, properties and materials, the heights and room
// ids of the storey it stands on. Null when the template gives no instance. The container holds
// the item.
ObjectNode* UpdateTemplateContainer(ObjectNode* existing, IDisplayedTemplateItem* shown, AccessorServices* services);

// The graph a container is in or on its way into: its insertion is a queued scene message, so
// an existing container not yet in its graph is taken to be headed for the document's. A fresh
// container belongs to none. Changing a container directly holds this graph's write lock, lest
// the scene's threads walk it while it changes.
SceneNode* GraphOfContainer(ObjectNode* container, bool fresh, AccessorServices* services);
// Int properties of a node: scene messages in one group while a graph holds it, at once before
// (under the write lock of the graph it is headed for).
void WriteIntProperties(SceneNode* graph, ObjectNode* node, const std::vector<std::pair<QString, int>>& values);
// The configuration for every material node of that name below the node (a scene message while
// a graph holds it; at once, under the write lock of pending, before).
void SetMaterialOfNodesNamed(ObjectNode* node, const QString& name, MaterialConfig* config, MConfig* m,
                             SceneNode* pending = nullptr);
// The item's own material for each material node its mapping names.
void ApplyItemMaterialMapping(ObjectNode* container, XMLSelectable* item, SceneNode* pending = nullptr);

// The scene kinds of template instancing, with the furniture (16) and composite (17) roots.
class ContainerTemplateSceneNodes : public TemplateSceneNodes {
public:
    static ContainerTemplateSceneNodes& Shared();
    ObjectNode* CreateRootNode(int rootNodeType) override;
    TemplateInstanceAttributes* InstanceAttributes(ObjectNode* root) override;
};
