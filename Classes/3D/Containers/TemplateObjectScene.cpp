/*
 * Turns doors, windows and furniture into container nodes and keeps those nodes in step with their
 * items. UpdateTemplateContainer does the main work: it makes or reuses a container, has ODPUtils
 * instance the item's template into it, then adds materials, the state of an opening or the fronts
 * of a composite, and last a furniture's room id. GraphOfContainer decides how changes travel:
 * without a graph they are written directly, with one they are scene messages or writes under its
 * lock. BuildingTemplateObjectScene is a stateless layer that casts the void handles back to
 * ObjectNode and finds the graph through the services. Room ids come from the storey's
 * ItemToCGIDMap_Floor and are as current as that map.
 */
#include "Classes/3D/Containers/TemplateObjectScene.h"

#include "Classes/3D/Containers/FloorHeightsAtPoint.h"
#include "Classes/3D/Containers/FurnitureContainer.h"
#include "Classes/3D/Containers/GapContainer.h"
#include "Classes/3D/Resources/GapLightConfigWrap.h"
#include "Classes/3D/Resources/LightSourceNode.h"
#include "Classes/3D/Resources/ResourceSeams.h"
#include "Classes/3D/Containers/StandardLightScene.h"
#include "Classes/3D/Scene/ObjectNodeWriteContext.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/3D/Templates/ModelManager.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorRefs.h"
#include "Classes/Building/ModelUpdaters.h"
#include "Classes/Building/RoomMaps.h"
#include "Classes/Model/Composite.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Model/Gap.h"
#include "Classes/Model/WNCAccessorScope.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Model/IDocumentScene.h"
#include "Platform/Core/Log.h"

#include <algorithm>

// A property write reaches a node in the graph as a scene message (inside the feed's group, or
// a group of its own); a node no graph holds yet is written at once.
SceneNode* GraphOfContainer(ObjectNode* container, bool fresh, AccessorServices* services)
{
    if (!container || fresh)
        return nullptr;
    // The node's own graph comes first; the document's is the fallback for a container whose
    // insertion is still queued.
    if (SceneNode* graph = container->GetSceneNode())
        return graph;
    return DocumentGraphOf(services);
}

void WriteIntProperties(SceneNode* graph, ObjectNode* node, const std::vector<std::pair<QString, int>>& values)
{
    // The node's own state decides, not the argument alone: a container queued for insertion has a
    // graph passed in but no GetSceneNode(), and so takes the direct path under that graph's lock.
    if (!graph || !node->GetSceneNode()) {
        ObjectNodeWriteContext context(graph);
        for (const auto& [name, value] : values)
            context.SetProperty(node, name, value);
        return;
    }
    // Joins a group the caller has open, or else opens and closes one, so that the values travel
    // together.
    const bool ownGroup = graph->GetGroupDepth() == 0;
    if (ownGroup)
        graph->BeginGroupMessages();
    for (const auto& [name, value] : values)
        graph->SetProperty(node, name, value);
    if (ownGroup)
        graph->EndGroupMessages();
}

void SetMaterialOfNodesNamed(ObjectNode* node, const QString& name, MaterialConfig* config, MConfig* m,
                             SceneNode* pending)
{
    // The message does the search by name itself. Below, the matching nodes are collected first
    // and then written under one context.
    if (SceneNode* graph = node->GetSceneNode()) {
        graph->SetMaterial_Recursive(node, name, config, m);
        return;
    }
    pilMutableArray<ObjectNode*> nodes;
    node->GetMaterialNodesByName(name, nodes);
    ObjectNodeWriteContext context(pending);
    for (ObjectNode* n : nodes)
        context.SetMaterial(n, config, m);
}

void ApplyItemMaterialMapping(ObjectNode* container, XMLSelectable* item, SceneNode* pending)
{
    // Without a mapping or a material table for the document, the materials that the template gave
    // stay as they are.
    fw::Dictionary* mapping = item->mconfigIDMapping();
    if (!mapping)
        return;
    IMaterialTable& table = fw::Seam<IMaterialTable>::get();
    MaterialConfig* config = table.MaterialConfigOf(item->document());
    if (!config)
        return;
    for (const auto& [name, id] : *mapping) {
        // An id the table cannot resolve is skipped, and its nodes keep their present material
        // while the remaining names are still applied.
        if (MConfig* m = table.ConfigForID(config, id.toString()))
            SetMaterialOfNodesNamed(container, name, config, m, pending);
    }
}

namespace {
// Root types for the instance request: UpdateTemplateContainer asks for 18 when the item is a Gap
// and for 16 otherwise.
constexpr int kFurnitureRoot = 16;
constexpr int kGapRoot = 18;

// The furniture's room in its storey's item-to-room-id map (-1 while the map does not know it).
int furnitureRoomId(Furniture* f, IFloor* storey)
{
    auto* map = f && storey ? dynamic_cast<ItemToCGIDMap_Floor*>(storey->floorRefs().itemToCGIDMap.get()) : nullptr;
    // The result -1 must stay distinct from 0, which counts as a known room:
    // UpdateTemplateContainer asks for a forecast only when the id is negative.
    if (!map || !f->hasUnique() || !map->hasFurnitureUnique(f->unique()))
        return -1;
    const CGIDsDescFurniture1F* d = map->cgidsDescForFurniture1FUnique(f->unique());
    return d ? d->roomId : -1;
}

// The rooms on the opening's two sides in its storey's room map (0 for a side the map does not know).
void gapRoomIds(Gap* gap, IFloor* storey, int* positive, int* negative)
{
    auto* map = gap && storey ? dynamic_cast<ItemToCGIDMap_Floor*>(storey->floorRefs().itemToCGIDMap.get()) : nullptr;
    // A failed lookup resets both sides together, so the caller gets no half-filled pair.
    if (!map || !map->gapRoomIds(gap->unique(), positive, negative))
        *positive = *negative = 0;
}

// A composite item's fronts: one composite container per leaf cell that names a model, that
// model instanced into it at the cell's size and placed on the item's front at the cell's place
// (cells lie in the unit square of the front, x along the width, y up the height). The
// instancing of the carcass removed the containers of the last build.
void CreateComposite(Furniture* furniture, FurnitureContainer* container, SceneNode* graph)
{
    // The composite can be absent until its properties exist, hence the second request after
    // creating them.
    MutableComposite* composite = furniture->getComposite();
    if (!composite) {
        furniture->ensureCompositePropertiesExist();
        composite = furniture->getComposite();
    }
    // Comes before the early return, so that no pair outlives the containers that the carcass
    // instancing removed.
    container->RemoveAllCompositePairs();
    if (!composite)
        return;
    const float width = furniture->floatForPropertyKey(QStringLiteral("width"));
    const float depth = furniture->floatForPropertyKey(QStringLiteral("depth"));
    const float height = furniture->floatForPropertyKey(QStringLiteral("height"));
    for (MutableCompositeElement* element : composite->leaves()) {
        // A cell that names no model stays an open space in the front.
        if (element->incompletePath().isEmpty())
            continue;
        CompositeContainer* cc = CompositeContainer::Create(furniture, element->unique());
        if (!cc)
            continue;
        // Works on a copy, because the sizes set below belong to this build and must not end up in
        // the element's stored properties.
        fw::Ref<fw::Dictionary> args = element->properties()->copy();
        const fw::Size cell = element->size();
        // Cell sizes are fractions of the item: a cell 0.5 wide in an item 80 wide asks for a
        // front 40 wide.
        args->setObject(fw::Value(float(cell.width * width)), QStringLiteral("width"));
        args->setObject(fw::Value(float(cell.height * height)), QStringLiteral("height"));
        // An element's own depth wins over the default of 2. The value is read back below to place
        // the front.
        if (!args->containsKey(QStringLiteral("depth")))
            args->setObject(fw::Value(2.0f), QStringLiteral("depth"));
        ODPInstanceRequest request;
        request.arguments = args.get();
        request.objectNode = cc;
        request.rootNodeType = CompositeContainer::kType;
        request.document = furniture->document();
        // A template that fails costs only its own cell. The container has not been put under a
        // parent here, so it is deleted directly.
        if (!ODPUtils::objFromIncompletePath(element->incompletePath(), request)) {
            cc->Delete();
            continue;
        }
        IMaterialTable& table = fw::Seam<IMaterialTable>::get();
        // Fronts take their materials from the element's mapping, not the item's. No pending graph
        // is passed, since the new container is not in one.
        if (MaterialConfig* config = table.MaterialConfigOf(furniture->document()))
            for (const auto& [name, id] : *element->mconfigIDMapping())
                if (MConfig* m = table.ConfigForID(config, id.toString()))
                    SetMaterialOfNodesNamed(cc, name, config, m);
        const fw::Point at = element->pos();
        const float elementDepth = float(args->objectForKey(QStringLiteral("depth")).toDouble());
        // x and z are measured from the item's centre, y from its base. In an item 80 wide and 60
        // deep, a cell at x 0.5 with width 0.5 lands at (0.5 + 0.25) * 80 - 40 = 20, and a front 2
        // deep at 30 - 1 = 29, so that a model centred in depth ends flush with the item's front
        // at 30.
        cc->SetTransform(pilTransform3D<float>::Translation(
            {float((at.x + cell.width / 2) * width - width / 2), float(at.y * height), depth / 2 - elementDepth / 2}));
        container->AddCompositePair(cc, element);
        // The transform and materials were written directly above, so the front is complete before
        // the insertion makes it visible to the graph.
        if (graph)
            graph->InsertSubNode(container, cc);
        else
            container->AddSubNode(cc, false);
    }
}

struct BuildingTemplateObjectScene : ITemplateObjectScene {
    void* updateContainer(void* existing, XMLSelectable* item, AccessorServices* services) override
    {
        if (!item)
            return nullptr;
        // The adapter may live on the stack, because UpdateTemplateContainer keeps no pointer to
        // it after returning.
        TemplateItemOnItsFloor shown(item);
        return UpdateTemplateContainer(static_cast<ObjectNode*>(existing), &shown, services);
    }

    void updateRoomId(void* container, XMLSelectable* item, AccessorServices* services) override
    {
        // Only furniture has a single room id. The two room ids of an opening are written in
        // UpdateTemplateContainer, and other items are ignored here.
        if (auto* f = dynamic_cast<Furniture*>(item); f && container)
            WriteIntProperties(DocumentGraphOf(services), static_cast<ObjectNode*>(container),
                               {{QStringLiteral("roomId"), furnitureRoomId(f, f->floor())}});
    }

    void deleteContainer(void* container, AccessorServices* services) override
    {
        auto* node = static_cast<ObjectNode*>(container);
        if (!node)
            return;
        IDocumentScene* scene = DocumentSceneOf(services);
        SceneNode* graph = node->GetSceneNode();
        {
            // The item goes now; the node follows when the scene applies the deletion.
            ObjectNodeWriteContext context(graph);
            if (auto* f = dynamic_cast<FurnitureContainer*>(node))
                f->ReleaseSelectable();
            else if (auto* g = dynamic_cast<GapContainer*>(node))
                g->ReleaseSelectable();
        }
        // The document's scene takes over the deletion where there is one. The direct delete is
        // left to a node outside any graph, because a graph could still be walking a node it
        // holds.
        if (scene)
            scene->onObjectDeleted(node);
        else if (!graph)
            node->Delete();
    }

    void setTransform(void* container, const float m[16], AccessorServices* services) override
    {
        SceneNode* graph = DocumentGraphOf(services);
        if (!container)
            return;
        pilTransform3D<float> t;
        // The sixteen floats are copied as they come, without transposing, so m must use the
        // element order of pilTransform3D.
        std::copy(m, m + 16, t.Data());
        if (graph)
            graph->SetNodeTransform(static_cast<ObjectNode*>(container), t);
        else
            static_cast<ObjectNode*>(container)->SetTransform(t);
    }

    void insertUnderRoot(void* container, AccessorServices* services) override
    {
        // The graph is itself the root node, so it is both the receiver of the message and the
        // parent.
        if (SceneNode* graph = DocumentGraphOf(services); graph && container)
            graph->InsertSubNode(graph, static_cast<ObjectNode*>(container));
    }

    void insertAsStencil(void* container, void* wallContainer, AccessorServices* services) override
    {
        SceneNode* graph = DocumentGraphOf(services);
        // Insertion exists only as a scene message, so without a graph nothing happens here, while
        // setTransform would write directly.
        if (!graph || !container || !wallContainer)
            return;
        graph->InsertStencilSubNode(static_cast<ObjectNode*>(wallContainer), static_cast<ObjectNode*>(container));
    }

    void setIntProperty(void* node, const QString& name, int value, AccessorServices* services) override
    {
        if (node)
            WriteIntProperties(DocumentGraphOf(services), static_cast<ObjectNode*>(node), {{name, value}});
    }

    void setMaterial(void* container, const QString& nodeName, const QString& configID,
                     AccessorServices* services) override
    {
        auto* node = static_cast<ObjectNode*>(container);
        // The item leads to the document and so to the material table; a node without a Selectable
        // has no table to resolve the id in and is left alone.
        auto* item = node ? dynamic_cast<Selectable*>(node->GetSelectable()) : nullptr;
        if (!item)
            return;
        IMaterialTable& table = fw::Seam<IMaterialTable>::get();
        MaterialConfig* config = table.MaterialConfigOf(item->document());
        MConfig* m = config ? table.ConfigForID(config, configID) : nullptr;
        // Passing false for fresh treats the container as in the graph or on its way there, so a
        // direct write still takes the graph's lock.
        if (m)
            SetMaterialOfNodesNamed(node, nodeName, config, m, GraphOfContainer(node, false, services));
    }

    void invalidateMeshOctrees(AccessorServices* services) override
    {
        if (SceneNode* graph = DocumentGraphOf(services))
            graph->InvalidateMeshOctrees();
    }

    void invalidateAllLighting(AccessorServices* services) override
    {
        if (SceneNode* graph = DocumentGraphOf(services))
            graph->InvalidateAllLighting();
    }

    // The daylight of a window: white, of the opening's width and height, luminance 2 until its
    // configuration gives it its own.
    void* makeWindowLight(int windowId, float width, float height, AccessorServices* services) override
    {
        return WindowLightSourceNode::Create(sunlightIntensityMode(services), {1, 1, 1}, windowId, width, height, 0, 2);
    }
    void insertWindowLight(void* light, AccessorServices* services) override
    {
        if (SceneNode* graph = DocumentGraphOf(services); graph && light)
            graph->InsertSubNode(graph, static_cast<ObjectNode*>(light));
    }
    void applyWindowLightConfig(void* light, fw::Object* configWrap, bool inScene, AccessorServices* services) override
    {
        auto* wrap = dynamic_cast<GapLightConfigWrap*>(configWrap);
        const GapLightConfig* config = wrap ? wrap->gapLightConfig() : nullptr;
        if (!light || !config)
            return;
        // value2 goes in as the luminance. With inScene false the graph is withheld even if the
        // document has one, which makes the writes immediate.
        ApplyLightDesc(static_cast<ObjectNode*>(light), config->position, config->value2, config->roomId,
                       inScene ? DocumentGraphOf(services) : nullptr);
    }
    void deleteWindowLight(void* light, bool inScene, AccessorServices* services) override
    {
        auto* node = static_cast<ObjectNode*>(light);
        if (!node)
            return;
        // A light posted into the scene goes through the scene, after its insertion.
        SceneNode* graph = node->GetSceneNode() ? node->GetSceneNode() : DocumentGraphOf(services);
        // The direct delete needs a light that neither a graph nor a parent holds, since either
        // would be left with a dangling child.
        if (inScene && graph)
            graph->DeleteNode(node);
        else if (!node->GetSceneNode() && !node->GetParent())
            node->Delete();
    }
    // The scene's sky follows the document's sunlight mode.
    int sunlightIntensityMode(AccessorServices* services) override
    {
        SceneNode* graph = DocumentGraphOf(services);
        // Without a graph the mode is 0, which is also what makeWindowLight then passes on to a
        // new light.
        return graph ? graph->GetActiveSkyBoxId() : 0;
    }
};
}  // namespace

// A null item is allowed: the queries then return empty strings, a null storey or a default
// transform, and UpdateTemplateContainer returns null.
fw::Object* TemplateItemOnItsFloor::displayedObject() { return _item; }
QString TemplateItemOnItsFloor::displayedUnique() { return _item ? _item->unique() : QString(); }
QString TemplateItemOnItsFloor::displayedFloorUnique() { return _item ? _item->floorUnique() : QString(); }
IFloor* TemplateItemOnItsFloor::displayedStorey() { return _item ? _item->floor() : nullptr; }
std::array<float, 16> TemplateItemOnItsFloor::displayedTransform() { return _item ? _item->sf_makeTransform3D() : Transform3D{}; }

ObjectNode* UpdateTemplateContainer(ObjectNode* existing, IDisplayedTemplateItem* shown, AccessorServices* services)
{
    XMLSelectable* item = shown ? shown->displayedTemplateItem() : nullptr;
    if (!item)
        return nullptr;
    IFloor* storey = shown->displayedStorey();
    auto* gap = dynamic_cast<Gap*>(item);
    auto* furniture = dynamic_cast<Furniture*>(item);
    ObjectNode* container = existing;
    // Remembers who owns the container: one made here is deleted again on failure, while an
    // existing one stays with the caller. It also marks the container as fresh, so that the graph
    // below is null and the writes are direct.
    const bool made = !container;
    if (made)
        container = gap ? static_cast<ObjectNode*>(GapContainer::Create(item)) : FurnitureContainer::Create(item);
    if (!container)
        return nullptr;
    SceneNode* graph = GraphOfContainer(container, made, services);
    ODPInstanceRequest request;
    request.arguments = item->properties();
    request.objectNode = container;
    request.sceneNode = graph;
    request.rootNodeType = gap ? kGapRoot : kFurnitureRoot;
    request.document = item->document();
    request.cacheType = item->isImported() ? 1 : 0;
    // Heights are taken on the storey as shown, which need not be the item's own floor. Openings
    // keep the defaults of the request.
    if (AccessorDoc* accessor = WNCAccessorScope::docOf(services); accessor && furniture) {
        const FloorHeightsAtPoint heights(item, *accessor, storey);
        request.baseHeight = heights.GetFloorHeight();
        request.ceilingHeight = heights.GetCeilingHeight();
    }
    // Null is returned on failure even when a container was passed in, so null does not mean that
    // the existing node is gone.
    if (!ODPUtils::objFromIncompletePath(item->incompletePath(), request)) {
        if (made)
            container->Delete();
        return nullptr;
    }
    // Has to follow the instancing, because the names in the mapping are looked up among the nodes
    // the template brought in.
    ApplyItemMaterialMapping(container, item, graph);
    // An existing container must match the kind of the item: a GapContainer needs a Gap, whose
    // drawing state is read here.
    if (auto* g = dynamic_cast<GapContainer*>(container)) {
        {
            // The inner block ends this context, and with it any lock on the graph, before
            // WriteIntProperties opens its own or posts messages.
            ObjectNodeWriteContext context(graph);
            g->SetDrawingState(gap->unique(), gap->isDockedToWall());
        }
        // The rooms on both sides as the room map last saw them, so that a connector made
        // after the map ran joins its rooms at once.
        int positive = 0, negative = 0;
        gapRoomIds(gap, storey, &positive, &negative);
        WriteIntProperties(graph, container,
                           {{QStringLiteral("lightMappingPriority"), 400},
                            {QStringLiteral("roomIdInPositiveZDirection"), positive},
                            {QStringLiteral("roomIdInNegativeZDirection"), negative}});
    }
    // Runs after the item's material mapping, so the new fronts are left to the mappings of their
    // own elements.
    if (auto* f = dynamic_cast<FurnitureContainer*>(container); f && furniture && furniture->isComposite())
        CreateComposite(furniture, f, graph);
    if (furniture) {
        // Furniture placed since the rooms were last mapped takes the room it is forecast to stand in.
        int room = furnitureRoomId(furniture, storey);
        // If there is no accessor or the forecast leaves the value alone, -1 is written as the
        // room id.
        if (room < 0)
            if (AccessorDoc* accessor = WNCAccessorScope::docOf(services))
                ItemToCGIDUpdater::forecastForFurniture(furniture, &room, *accessor);
        WriteIntProperties(graph, container, {{QStringLiteral("roomId"), room}});
    }
    return container;
}

ITemplateObjectScene& buildingTemplateObjectScene()
{
    static BuildingTemplateObjectScene scene;
    return scene;
}

ContainerTemplateSceneNodes& ContainerTemplateSceneNodes::Shared()
{
    static ContainerTemplateSceneNodes nodes;
    return nodes;
}

ObjectNode* ContainerTemplateSceneNodes::CreateRootNode(int rootNodeType)
{
    // These roots are made without an item, as they serve template instancing and not a particular
    // piece of furniture. Types other than the two containers, such as the openings' 18, go to the
    // base class.
    switch (rootNodeType) {
    case FurnitureContainer::kType: return FurnitureContainer::Create(nullptr);
    case CompositeContainer::kType: return CompositeContainer::Create(nullptr, QString());
    default: return TemplateSceneNodes::CreateRootNode(rootNodeType);
    }
}

TemplateInstanceAttributes* ContainerTemplateSceneNodes::InstanceAttributes(ObjectNode* root)
{
    // The pointer leads into the container itself, so it is valid only as long as the root lives.
    if (auto* c = dynamic_cast<TemplateInstanceContainer*>(root))
        return &c->instanceAttributes;
    return TemplateSceneNodes::InstanceAttributes(root);
}
