// The building scene's side of stairs (IStairScene): the container from the stair's own model,
// a flight per storey from the structure template, sized to that storey's heights at the
// stair's centre, and the openings' panels in the rooms' group nodes.

#include "Classes/3D/Containers/StairScene.h"

#include "Classes/3D/Containers/AssemblyContainer.h"
#include "Classes/3D/Containers/CeilingGroupContainer.h"
#include "Classes/3D/Containers/FloorHeightsAtPoint.h"
#include "Classes/3D/Containers/StairContainer.h"
#include "Classes/3D/Containers/TemplateObjectScene.h"
#include "Classes/3D/Containers/WallContainer.h"
#include "Classes/3D/Resources/ResourceSeams.h"
#include "Classes/3D/Scene/ObjectNodeWriteContext.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/3D/Templates/ModelManager.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/CeilingGroup.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/ModelQuery.h"
#include "Classes/Building/ModelUpdaters.h"
#include "Classes/Building/RoomMaps.h"
#include "Classes/Model/Stair.h"
#include "Classes/Model/WNCAccessorScope.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Platform/Core/Log.h"

#include <algorithm>

// Both paths are incomplete and go through objFromIncompletePath. They are shared by all stairs;
// the model that varies from stair to stair comes from the stair's own incompletePath and goes
// into the container.
const QString StairScene::kStructureTemplate = QStringLiteral("Models:Stairs/Structure/S_Stair.xml");
const QString StairScene::kPanelTemplate = QStringLiteral("Models:Stairs/StairPanel/T_StairPanel.xml");

namespace {
// Passed as rootNodeType: the first when the stair's own model is instanced into its container,
// the second for flights and panels.
constexpr int kRoomConnectorRoot = 18;
constexpr int kObjectRoot = 4;

// A void pointer has lost its type, so it must have been an ObjectNode pointer when it was
// converted, as the one updateStairContainer returns is. Casting straight to StairContainer could
// give a wrong address, since that class has several bases. Null and nodes of another class come
// out as null.
StairContainer* stairContainerOf(void* container) { return dynamic_cast<StairContainer*>(static_cast<ObjectNode*>(container)); }

// The stair's room on its own floor before the item-to-room update has run.
int stairRoomId(Stair* stair, AccessorServices* services)
{
    // Stays 0 when the services lead to no accessor, and the container is then written with room
    // id 0.
    int cgid = 0;
    if (AccessorDoc* accessor = WNCAccessorScope::docOf(services))
        ItemToCGIDUpdater::forecastForFurniture(stair, &cgid, *accessor);
    return cgid;
}

MaterialConfig* materialConfigOf(Stair* stair)
{
    return fw::Seam<IMaterialTable>::get().MaterialConfigOf(stair->document());
}

void insertInto(ObjectNode* parent, ObjectNode* node, bool asStencil, SceneNode* graph)
{
    // Only a parent that is already in a scene is changed through the graph. Otherwise the node is
    // added directly, under a write context of no scene.
    if (graph && parent->GetSceneNode()) {
        if (asStencil)
            graph->InsertStencilSubNode(parent, node);
        else
            graph->InsertSubNode(parent, node);
        return;
    }
    ObjectNodeWriteContext context(nullptr);
    if (asStencil)
        parent->AddStencilSubNode(node, false);
    else
        parent->AddSubNode(node, false);
}

// The template instanced into the node, which is a root of no scene yet.
ObjectNode* instanceInto(const QString& path, const fw::Dictionary* args, ObjectNode* node, Stair* stair)
{
    ODPInstanceRequest request;
    request.arguments = args;
    // The template is built into the caller's node, so on success the result should be that very
    // node; CreateStairPanel checks this.
    request.objectNode = node;
    request.rootNodeType = kObjectRoot;
    request.document = stair->document();
    return ODPUtils::objFromIncompletePath(path, request);
}

// The storey's place counted from the stair's own storey.
float floorIndexOf(IDisplayedStair* shown, IFloor* floor)
{
    const IFloor* own = shown->displayedStorey();
    // Both indexes are widened to signed 64 bits before the subtraction, so a storey below the
    // stair's own gives a negative number: own index 2 and floor index 1 give -1. Without an own
    // storey the place is 0.
    return own ? float(qint64(floor->indexInBuilding()) - qint64(own->indexInBuilding())) : 0.0f;
}

void setTransform(ObjectNode* node, const pilTransform3D<float>& t, SceneNode* graph)
{
    // A node in the scene is moved through the graph; one not yet inserted is set directly.
    if (graph && node->GetSceneNode())
        graph->SetNodeTransform(node, t);
    else
        node->SetTransform(t);
}
}  // namespace

// ---------------------------------------------------------------------------
// A stair of the building

StairOnItsFloors::StairOnItsFloors(Stair* stair) : TemplateItemOnItsFloor(stair), _stair(stair) {}

std::vector<IFloor*> StairOnItsFloors::displayedFloorsForStairModels()
{
    // The pointers are converted one by one, because a vector of Floor pointers does not convert
    // to a vector of IFloor pointers. Without a stair the list is empty.
    std::vector<IFloor*> out;
    if (_stair)
        for (Floor* f : _stair->getFloorsForStairModels())
            out.push_back(f);
    return out;
}

std::vector<std::pair<IFloor*, IFloor*>> StairOnItsFloors::displayedFloorPairsForStairPanels()
{
    std::vector<std::pair<IFloor*, IFloor*>> out;
    if (_stair)
        for (const auto& [lower, upper] : _stair->getFloorPairsForStairPanels())
            out.emplace_back(lower, upper);
    return out;
}

int StairOnItsFloors::displayedStairCount(IFloor* storey)
{
    return _stair ? _stair->calculateCurrentStairCount(dynamic_cast<Floor*>(storey)) : 0;
}

// ---------------------------------------------------------------------------
// The steps

StairScene::StartAndRange StairScene::GetStartAndRangeForModel(Stair* stair, AccessorDoc& accessor, IFloor* floor)
{
    const FloorHeightsAtPoint h(stair, accessor, floor);
    // The slab counts only where there is a ceiling at the stair's centre; elsewhere the range
    // ends at the height GetCeilingHeight gives.
    const float thickness = h.HasCeiling() && floor ? floor->ceilingPanelThickness() : 0.0f;
    const float start = h.GetFloorHeight();
    // The range runs from the storey's floor to the top of its slab. With the floor at 3.0, the
    // ceiling at 5.5 and a slab of 0.3, the start is 3.0 and the range 5.5 + 0.3 - 3.0 = 2.8.
    return {start, h.GetCeilingHeight() + thickness - start};
}

float StairScene::PanelHeight(Stair* stair, AccessorDoc& accessor, IFloor* floor)
{
    // With a storey above, the opening is as high as the real gap at the stair's centre: an upper
    // floor at 2.8 over a ceiling at 2.5 gives 0.3. On the top storey there is no upper floor to
    // measure, so the nominal slab thickness is used, and without any floor the height is 0.
    IFloor* upper = floor ? floor->overlyingLevel() : nullptr;
    if (!upper)
        return floor ? floor->ceilingPanelThickness() : 0.0f;
    return FloorHeightsAtPoint(stair, accessor, upper).GetFloorHeight() -
           FloorHeightsAtPoint(stair, accessor, floor).GetCeilingHeight();
}

pilTransform3D<float> StairScene::PanelTransform(Stair* stair, AccessorDoc& accessor, IFloor* floor, IFloor* hostFloor)
{
    // Plan position and rotation come from the stair as from any furniture; only the height is
    // replaced below.
    const Transform3D m = Furniture::makeTransform3DWithFurniture(stair, 0);
    pilTransform3D<float> t;
    std::copy(m.begin(), m.end(), t.Data());
    // Both panels line the slab over the lower room, from that room's ceiling up, wherever the
    // storey that holds the panel's group node stands.
    t.translation.y = FloorHeightsAtPoint(stair, accessor, floor).GetCeilingHeight();
    // The group nodes hang under the storey's plane, which is lifted to the storey's base (taken
    // from the model, so that a move still posted counts and no scene state is read here).
    if (hostFloor)
        t.translation.y -= hostFloor->stackHeightStart();
    return t;
}

// Finds the ceiling group the stair passes on one storey, or null when the building has no map,
// the map names no group for the stair there, or the named group is not found. UpdateStencils
// takes null as a side without an opening.
CeilingGroup* StairScene::CeilingGroupOf(Stair* stair, AccessorDoc& accessor, IFloor* floor)
{
    Building* building = stair->building();
    auto* map = building ? dynamic_cast<StairToCGMap_Building*>(building->buildingRefs().stairToCGMap.get()) : nullptr;
    if (!map || !floor)
        return nullptr;
    // The map is asked with the source floor's unique, so a level that stands for a floor finds
    // the same entry as the floor itself.
    const QString unique = map->ceilingGroupUniqueForStairUnique(stair->unique(), floor->sourceFloorUnique());
    if (unique.isEmpty())
        return nullptr;
    // For a real floor the unique is resolved through the accessor.
    if (auto* f = dynamic_cast<Floor*>(floor))
        return dynamic_cast<CeilingGroup*>(CeilingGroupForUnique(unique, accessor, f));
    // A level shows the groups of the floor it stands for.
    if (auto* level = dynamic_cast<IDisplayingLevel*>(floor))
        for (CeilingGroup* group : level->ceilingGroupStubs())
            if (group && group->unique() == unique)
                return group;
    return nullptr;
}

StairModelNode* StairScene::CreateStairModel(IDisplayedStair* shown, StairContainer* container, AccessorDoc& accessor,
                                             IFloor* floor)
{
    Stair* stair = shown->displayedStair();
    // Both storeys are measured at the stair's centre. The one above is needed as well, because
    // the template also takes the height and slab of the overlying storey; on the top storey both
    // are passed as 0.
    const StartAndRange own = GetStartAndRangeForModel(stair, accessor, floor);
    IFloor* over = floor->overlyingLevel();
    const StartAndRange above = over ? GetStartAndRangeForModel(stair, accessor, over) : StartAndRange{};
    // A copy, so that the values put below size this flight only and do not reach the stair's own
    // properties.
    fw::Ref<fw::Dictionary> args = stair->properties() ? stair->properties()->copy() : fw::Dictionary::create();
    const auto put = [&](const char* key, float value) { args->setObject(fw::Value(value), QString::fromLatin1(key)); };
    put("height", own.range);
    put("heightOfOverlayingFloor", over ? above.range : 0.0f);
    put("ceilingPanelThickness", floor->ceilingPanelThickness());
    put("ceilingPanelThicknessOfOverlayingFloor", over ? over->ceilingPanelThickness() : 0.0f);
    // The flight is made 0.5 smaller than the stair, the panel in CreateStairPanel only 0.25. A
    // stair 100 wide gets a flight of 99.5 in an opening of 99.75, so the flight does not touch
    // the lining.
    put("width", stair->floatForPropertyKey("width") - 0.5f);
    put("depth", stair->floatForPropertyKey("depth") - 0.5f);
    put("floorIndex", floorIndexOf(shown, floor));
    put("stairCount", float(shown->displayedStairCount(floor)));

    // The floor's unique is stored in the node at creation, and SetStairModelRoomId later finds
    // the flight by it.
    StairModelNode* model = StairModelNode::Create(floor, floor->unique(), stair, container);
    if (!model)
        return nullptr;
    // The flight hangs nowhere yet, so a failed instance is simply returned to its pool.
    if (!instanceInto(kStructureTemplate, args.get(), model, stair)) {
        model->Delete();
        return nullptr;
    }
    ApplyItemMaterialMapping(model, stair);
    // The narrower model, centred like the stair's own, stands on the storey's floor.
    model->SetTransform(pilTransform3D<float>::Translation({0, own.start, 0}));
    return model;
}

StairPanelNode* StairScene::CreateStairPanel(IDisplayedStair* shown, AccessorDoc& accessor, IFloor* floor, MConfig* material,
                                             bool floorSide)
{
    Stair* stair = shown->displayedStair();
    // Unlike a flight, the panel starts from an empty dictionary and takes only the values named
    // here.
    fw::Ref<fw::Dictionary> args = fw::Dictionary::create();
    const auto put = [&](const char* key, float value) { args->setObject(fw::Value(value), QString::fromLatin1(key)); };
    put("width", stair->floatForPropertyKey("width") - 0.25f);
    // The height belongs to the slab over the lower storey, and both sides pass that same lower
    // storey, so the two panels of a pair are equally high.
    put("height", PanelHeight(stair, accessor, floor));
    put("depth", stair->floatForPropertyKey("depth") - 0.25f);
    put("shape", stair->floatForPropertyKey("shape"));
    put("flip", stair->floatForPropertyKey("flip"));
    put("stairCount", float(shown->displayedStairCount(floor)));
    fw::Dictionary* props = stair->properties();
    // A key the stair does not have is left out rather than passed as 0.
    for (const char* key : {"middle_width", "middle_depth", "stairAngle", "innerSize", "hasColumn", "style_banister_left",
                            "style_banister_right", "banister_depth"})
        if (props && props->containsKey(QString::fromLatin1(key)))
            args->setObject(props->objectForKey(QString::fromLatin1(key)), QString::fromLatin1(key));
    put("floorIndex", floorIndexOf(shown, floor));
    // The floor side only cuts; the lining is drawn once, by the ceiling side.
    put("isFloorPanel", floorSide ? 1.0f : 0.0f);

    StairPanelNode* panel = StairPanelNode::Create();
    if (!panel)
        return nullptr;
    ObjectNode* made = instanceInto(kPanelTemplate, args.get(), panel, stair);
    // Covers two failures: a null result, where only the panel has to go, and a different node,
    // where that node is deleted too. The panel is in no scene and no pair yet, so nothing else
    // refers to it.
    if (made != panel) {
        fw::logf("%s - %@", floorSide ? "CreateStairPanel_Floor" : "CreateStairPanel_Ceiling",
                 floorSide ? "stairPanelNode != fpPair.floorPanel" : "stairPanelNode != fpPair.ceilingPanel");
        if (made)
            made->Delete();
        panel->Delete();
        return nullptr;
    }
    // Only the ".spc" nodes take the material; ".cut" is never drawn in colour and needs none.
    if (MaterialConfig* config = materialConfigOf(stair); config && material)
        SetMaterialOfNodesNamed(panel, QStringLiteral(".spc"), config, material);
    // The height always comes from the lower storey, while the host is the storey whose group node
    // will hold the panel: the upper one for the floor side, the lower one for the ceiling side.
    panel->SetTransform(PanelTransform(stair, accessor, floor, floorSide ? floor->overlyingLevel() : floor));
    return panel;
}

void StairScene::UpdateStencils(StairContainer* container, IDisplayedStair* shown, AccessorDoc* accessor, SceneNode* graph,
                                const PanelHost& hostOf)
{
    // Rebuilds everything the stair shows on its storeys: old panels go first, then the flights
    // are swapped, then each pair of storeys gets new panels, materials and room ids. Without a
    // stair or an accessor nothing is touched, so the existing nodes stay.
    Stair* stair = shown ? shown->displayedStair() : nullptr;
    if (!container) {
        fw::logf("%s - %@ == NULL", "+[Stair(SF) updateStencils:withStair:sceneNode:accessor:]", "pStairContainer");
        return;
    }
    if (!stair || !accessor)
        return;
    // Has to come before the loop over the pairs, which reads each pair's material from the
    // stair's properties by key.
    stair->ensureStairPanelMaterialsExist(accessor->services.get());
    // The old pairs go before new ones are added; otherwise the list would hold two pairs for one
    // storey and the surfaces would be cut twice.
    container->DestroyStairPanels(graph);

    // The flights are swapped at once under the graph's write lock: an insertion left queued
    // would land after the next update had looked for the old flights, and a flight stand twice.
    std::vector<StairModelNode*> made;
    // The new flights are built before the write lock is taken, so that instancing the templates
    // does not hold up drawing. A storey whose flight fails is left out and the others still
    // appear.
    for (IFloor* floor : shown->displayedFloorsForStairModels())
        if (StairModelNode* model = CreateStairModel(shown, container, *accessor, floor))
            made.push_back(model);
    {
        ObjectNodeWriteContext context(graph);
        // StairModels returns a finished list, so unlinking and deleting its entries does not
        // disturb a walk of the tree.
        for (StairModelNode* old : container->StairModels()) {
            context.RemoveSubNode(old->GetParent(), old);
            old->Delete();
        }
        // Without exactly one ".root" node there is nowhere to hang the flights. They are then
        // deleted, since nothing else owns them.
        ObjectNode* frame = container->GetFrameMaterialNode();
        for (StairModelNode* model : made) {
            if (frame) {
                context.InsertSubNode(frame, model);
                continue;
            }
            fw::logf("%s - %@ == NULL", "+[Stair _insertStairModel:intoFloor:updateContext:]", "frameMaterialNode");
            model->Delete();
        }
    }

    MaterialConfig* config = materialConfigOf(stair);
    for (const auto& floors : shown->displayedFloorPairsForStairPanels()) {
        // Named copies: structured bindings cannot be captured by the lambda below in every compiler.
        const auto lower = floors.first;
        const auto upper = floors.second;
        // Either side may be missing: on the top storey there is no upper floor, and a storey may
        // have no group at the stair. One group is enough for a pair, which then has a panel on
        // that side only.
        CeilingGroup* below = CeilingGroupOf(stair, *accessor, lower);
        CeilingGroup* above = upper ? CeilingGroupOf(stair, *accessor, upper) : nullptr;
        const QString key = Stair::stairPanelMaterialKeyForFloorUnique_CustomMat(lower->sourceFloorUnique());
        MConfig* material = config ? fw::Seam<IMaterialTable>::get().ConfigForID(config, stair->stringForPropertyKey(key))
                                   : nullptr;
        if (!below && !above) {
            container->ResetRoomIds(graph);
            continue;
        }
        StairPanelPair* pair = container->AddStairPanelPair(lower);
        const auto place = [&](CeilingGroup* group, bool floorSide) {
            // A given hostOf decides alone: when it answers null, the side is skipped and the
            // group's own container is not tried. Without hostOf the group's floor or ceiling
            // container is the host.
            auto* host = hostOf ? hostOf(group, floorSide)
                                : static_cast<ObjectNode*>(floorSide ? group->sceneRefs().floorContainer
                                                                     : group->sceneRefs().ceilingContainer);
            if (!host) {
                fw::logf("%s - %@ == NULL", "+[Stair _insertStairPanel:intoFloorPair:updateContext:]",
                         floorSide ? "ceilingGroupContainer_Floor" : "ceilingGroupContainer_Ceiling");
                return;
            }
            StairPanelNode* panel = CreateStairPanel(shown, *accessor, lower, material, floorSide);
            if (!panel) {
                fw::logf("%s - %@ == NULL", "+[Stair _insertStairPanel:intoFloorPair:updateContext:]",
                         floorSide ? "stairPanelPair.floorPanel" : "stairPanelPair.ceilingPanel");
                return;
            }
            // The panel is recorded in its pair before it enters the scene, so that from then on
            // DestroyStairPanels can find it. ceilingSide is the opposite of floorSide, hence the
            // negation.
            container->SetPanel(pair, panel, !floorSide);
            insertInto(host, panel, true, graph);
        };
        if (below)
            place(below, false);
        if (above)
            place(above, true);
        // The connector joins two rooms or none: with a group on one side only, both ids are set
        // to 0.
        if (below && above)
            container->SetRoomIds(below->cgid(), above->cgid(), graph);
        else
            container->ResetRoomIds(graph);
    }
    // The openings show the material their mode gives (the room's ceiling, the floor above, a
    // chosen one); the custom-material key always names it.
    stair->_updateStairPanelMaterial(accessor->services.get());
}

void StairScene::UpdateStairPanelTransforms(StairContainer* container, Stair* stair, AccessorDoc* accessor,
                                            SceneNode* graph)
{
    if (!container || !accessor)
        return;
    // Works on copies taken under the mutex, so the lock is not held during the scene calls. The
    // copies count the guards too, which keeps them valid even if the pairs are dropped meanwhile.
    for (const StairPanelPair& pair : container->StairPanelPairs()) {
        IFloor* upper = pair.floor ? pair.floor->overlyingLevel() : nullptr;
        const auto place = [&](IFloor* host) {
            // Without a stair there is nothing to measure, and the panels get the default
            // transform.
            return stair ? PanelTransform(stair, *accessor, pair.floor, host) : pilTransform3D<float>{};
        };
        // A panel may have gone with its group node since the pair was filled, so the guard is
        // asked before the pointer is used.
        if (pair.ceilingPanel && pair.ceilingGuard && !pair.ceilingGuard->isPanelDestroyed())
            setTransform(pair.ceilingPanel, place(pair.floor), graph);
        if (pair.floorPanel && pair.floorGuard && !pair.floorGuard->isPanelDestroyed())
            setTransform(pair.floorPanel, place(upper), graph);
    }
}

// ---------------------------------------------------------------------------
// The seam

namespace {
struct BuildingStairScene : IStairScene {
    void* updateStairContainer(void* existing, Stair* stair, AccessorServices* services) override
    {
        if (!stair)
            return nullptr;
        // The interface passes containers as void pointers, and they go in and out as ObjectNode
        // pointers; stairContainerOf relies on that.
        ObjectNode* container = static_cast<ObjectNode*>(existing);
        const bool made = !container;
        if (made)
            container = StairContainer::Create(stair);
        if (!container)
            return nullptr;
        // In the scene the stair's own model is only the frame its flights hang under.
        fw::Ref<fw::Dictionary> args = stair->properties() ? stair->properties()->copy() : fw::Dictionary::create();
        // Set on a copy, so the stair's own properties never carry the frame flag.
        args->setObject(fw::Value(1.0f), QStringLiteral("stairFrame"));
        SceneNode* graph = GraphOfContainer(container, made, services);
        ODPInstanceRequest request;
        request.arguments = args.get();
        request.objectNode = container;
        request.sceneNode = graph;
        request.rootNodeType = kRoomConnectorRoot;
        request.document = stair->document();
        // On failure only a container made in this call is deleted; one that was passed in remains
        // the caller's.
        if (!ODPUtils::objFromIncompletePath(stair->incompletePath(), request)) {
            if (made)
                container->Delete();
            return nullptr;
        }
        ApplyItemMaterialMapping(container, stair, graph);
        // The id is a forecast, because the item-to-room map may not have this stair yet. The
        // flights get theirs later, through changeRoomIds.
        WriteIntProperties(graph, container, {{QStringLiteral("roomId"), stairRoomId(stair, services)}});
        return container;
    }

    void updateStencils(void* container, Stair* stair, AccessorServices* services) override
    {
        // Lives only for this call; nothing may keep a pointer to it.
        StairOnItsFloors shown(stair);
        StairScene::UpdateStencils(stairContainerOf(container), stair ? &shown : nullptr, WNCAccessorScope::docOf(services),
                                   DocumentGraphOf(services));
        StairScene::UpdateStairPanelTransforms(stairContainerOf(container), stair, WNCAccessorScope::docOf(services),
                                               DocumentGraphOf(services));
    }

    void updatePanelTransforms(void* container, Stair* stair, AccessorServices* services) override
    {
        StairScene::UpdateStairPanelTransforms(stairContainerOf(container), stair, WNCAccessorScope::docOf(services),
                                               DocumentGraphOf(services));
    }

    void changeRoomIds(void* c, Stair* stair, AccessorServices* services) override
    {
        StairContainer* container = stairContainerOf(c);
        Building* building = stair ? stair->building() : nullptr;
        auto* map = building ? dynamic_cast<ItemToCGIDMap_Building*>(building->buildingRefs().itemToCGIDMap.get()) : nullptr;
        if (!container || !map)
            return;
        // A stair with no entry in the map gives null, and each of its flights then gets room id
        // 0, so that no flight keeps the id of a room it has left.
        const CGIDsDescFurnitureNF* desc = map->cgidsDescForStairNFUnique(stair->unique());
        SceneNode* graph = DocumentGraphOf(services);
        for (Floor* floor : stair->relevantFloors())
            if (floor)
                container->SetStairModelRoomId(floor->unique(), desc ? desc->roomIdForFloorUnique(floor->unique()) : 0, graph);
    }

    void setPanelMaterial(void* c, Stair* stair, const QString& key, AccessorServices* services) override
    {
        StairContainer* container = stairContainerOf(c);
        // A key that yields no floor unique names no panel material and is ignored.
        const QString floorUnique = Stair::extractFloorUniqueFromKey(key);
        if (!container || !stair || floorUnique.isNull())
            return;
        MaterialConfig* config = materialConfigOf(stair);
        // The property holds the id of a material in the document's table. When it resolves to
        // nothing, the panels keep the material they have.
        MConfig* m = config ? fw::Seam<IMaterialTable>::get().ConfigForID(config, stair->stringForPropertyKey(key)) : nullptr;
        if (!m)
            return;
        for (const StairPanelPair& pair : container->StairPanelPairs()) {
            if (!pair.floor || pair.floor->unique() != floorUnique)
                continue;
            SceneNode* graph = DocumentGraphOf(services);
            // Both sides of the opening change in one message group. A group the caller already
            // has open is used as it is and not ended here.
            const bool ownGroup = graph && graph->GetGroupDepth() == 0;
            if (ownGroup)
                graph->BeginGroupMessages();
            // SetPanel stores the guard together with the panel, so a side that has a panel has a
            // guard to ask.
            if (pair.floorPanel && !pair.floorGuard->isPanelDestroyed())
                SetMaterialOfNodesNamed(pair.floorPanel, QStringLiteral(".spc"), config, m);
            if (pair.ceilingPanel && !pair.ceilingGuard->isPanelDestroyed())
                SetMaterialOfNodesNamed(pair.ceilingPanel, QStringLiteral(".spc"), config, m);
            if (ownGroup)
                graph->EndGroupMessages();
            return;
        }
    }

    void releaseStair(void* c, AccessorServices* services) override
    {
        // A null pointer or a node of another class is ignored. Afterwards the container exists
        // without a stair, and GetSelectable answers null.
        if (StairContainer* container = stairContainerOf(c))
            container->ReleaseSelectable(DocumentGraphOf(services));
    }

    bool containsNode(void* c, void* node) override
    {
        StairContainer* container = stairContainerOf(c);
        // The node must have been an ObjectNode pointer before it became a void pointer, like the
        // container.
        return container && container->ContainsObjectNode(static_cast<ObjectNode*>(node));
    }
};
}  // namespace

IStairScene& buildingStairScene()
{
    // Built on the first call and shared by all callers; it has no fields, so nothing carries over
    // from one stair to the next.
    static BuildingStairScene scene;
    return scene;
}
