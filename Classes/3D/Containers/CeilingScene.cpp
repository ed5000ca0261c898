/*
 * Keeps the 3D containers of ceilings and ceiling groups in step with the model. Model state is
 * read here and sent to the containers as messages on the scene graph, mostly with a data object
 * that changes owner on the way. A ceiling's containers are made outside the graph and enter it in
 * updateVertices, which puts them under the nodes that createGroupContainers made and notes the
 * ceiling there. deleteGroupContainers depends on these notes to find the ceilings whose
 * containers would go down with the group's nodes.
 */
#include "Classes/3D/Containers/CeilingScene.h"

#include "Classes/3D/Containers/CeilingContainer.h"
#include "Classes/3D/Containers/CeilingGroupContainer.h"
#include "Classes/3D/Containers/WallContainer.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/CeilingGroup.h"
#include "Classes/Building/Floor.h"
#include "Classes/Model/WNCAccessorScope.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/IACBehaviour.h"
#include "Classes/Model/IDocumentScene.h"
#include "Classes/Transactions/SFMarker.h"
#include "Platform/Core/Log.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {
// A null context gives a null graph, so a caller that has tested the graph may use the context
// without a test of its own.
SceneNode* graphOf(SFContext* context) { return context ? context->sceneNode : nullptr; }

CeilingContainer_Floor* floorSideOf(Ceiling* c)
{
    return c ? static_cast<CeilingContainer_Floor*>(c->sceneRefs().floorContainer) : nullptr;
}
CeilingContainer_Ceiling* ceilingSideOf(Ceiling* c)
{
    return c ? static_cast<CeilingContainer_Ceiling*>(c->sceneRefs().ceilingContainer) : nullptr;
}

struct BuildingCeilingScene : ICeilingScene {
    // Fills the empty slots and leaves an occupied one as it is, with a log line, so a second call
    // neither replaces nor leaks a container. Nothing is inserted into the graph here; that waits
    // for updateVertices.
    void createContainers(Ceiling* ceiling, RoomSurfaceSceneRefs& refs, AccessorServices* services) override
    {
        static const char* const function = "-[Ceiling(Selectable) constructObjects3D:accessor:]";
        // Containers come into the scene under their group's nodes: without a graph none is made.
        if (!ceiling || !DocumentGraphOf(services))
            return;
        if (refs.floorContainer)
            fw::logf("%s - %@ != NULL", function, "_ceilingRefs->ceilingContainer_Floor");
        else
            refs.floorContainer = CeilingContainer_Floor::Create(ceiling, ceiling->floor());
        if (refs.ceilingContainer)
            fw::logf("%s - %@ != NULL", function, "_ceilingRefs->ceilingContainer_Ceiling");
        else
            refs.ceilingContainer = CeilingContainer_Ceiling::Create(ceiling, ceiling->floor());
    }

    // The posted flag decides who ends a container: once an insertion was posted the scene may
    // hold it, so the deletion goes through the scene. The slots in refs keep their old values, so
    // the caller must not use them afterwards.
    void deleteContainers(RoomSurfaceSceneRefs& refs, AccessorServices* services) override
    {
        IDocumentScene* scene = DocumentSceneOf(services);
        for (void* c : {refs.floorContainer, refs.ceilingContainer}) {
            auto* container = static_cast<CeilingContainerBase*>(c);
            if (!container)
                continue;
            if (scene && container->IsPostedIntoScene())
                scene->onObjectDeleted(container);
            else
                container->Delete();  // never inserted: nobody else knows it
        }
    }

    void updateVertices(Ceiling* ceiling, SFContext* context) override
    {
        SceneNode* graph = graphOf(context);
        // The accessor is needed to look up the ceiling's group; without it neither the placement
        // nor the geometry is sent.
        if (!graph || !ceiling || !context->accessor)
            return;
        CeilingContainer_Floor* floorSide = floorSideOf(ceiling);
        CeilingContainer_Ceiling* ceilingSide = ceilingSideOf(ceiling);
        // Placement comes before the geometry test below, so a ceiling without triangles still
        // gets its containers under the group.
        if (CeilingGroup* group = ceiling->ceilingGroup(*context->accessor)) {
            const RoomSurfaceSceneRefs& g = group->sceneRefs();
            for (auto [side, groupSide] : {std::pair<CeilingContainerBase*, void*>{floorSide, g.floorContainer},
                                           {ceilingSide, g.ceilingContainer}}) {
                auto* groupContainer = static_cast<ObjectNode*>(groupSide);
                // The ceiling is noted when an insertion was really posted. Repeated updates under
                // the same group therefore do not lengthen the list, while a ceiling with both
                // sides moved is noted once in each of the two group nodes.
                if (side && side->AttachToGroupContainer(groupContainer, graph))
                    static_cast<CeilingGroupContainer*>(groupContainer)->NoteAttachedCeiling(ceiling);
            }
        }
        // Without valid triangles no data is sent, and the containers keep the geometry they have.
        if (!ceiling->isValid() || !ceiling->hasTriangles())
            return;
        Floor* floor = ceiling->floor();
        // Each side gets data of its own, because the container that applies the data also deletes
        // it; one object shared by both sides would be freed twice. The drop function frees it
        // when the call does not run.
        if (floorSide)
            graph->InvokeFunction(floorSide, QStringLiteral("UpdateVertices"),
                                  new CeilingContainerUpdateData(ceiling, floor, CeilingContainerUpdateData::FloorSide),
                                  DropCeilingUpdateData);
        if (ceilingSide)
            graph->InvokeFunction(ceilingSide, QStringLiteral("UpdateVertices"),
                                  new CeilingContainerUpdateData(ceiling, floor, CeilingContainerUpdateData::CeilingSide),
                                  DropCeilingUpdateData);
    }

    void updateMaterial(Ceiling* ceiling, bool floorSide, SFContext* context) override
    {
        SceneNode* graph = graphOf(context);
        if (!graph || !ceiling)
            return;
        // The cast gives both branches of the conditional a common type; the two container classes
        // are unrelated to each other as pointers.
        ObjectNode* container = floorSide ? static_cast<ObjectNode*>(floorSideOf(ceiling)) : ceilingSideOf(ceiling);
        if (!container) {
            fw::logf("%s - %@ == NULL",
                     floorSide ? "-[Ceiling(SF) sf_updateFloorMaterial:]" : "-[Ceiling(SF) sf_updateCeilingMaterial:]",
                     floorSide ? "_ceilingRefs->ceilingContainer_Floor" : "_ceilingRefs->ceilingContainer_Ceiling");
            return;
        }
        const QString id = floorSide ? ceiling->floorConfigID() : ceiling->ceilingConfigID();
        // A configuration the table does not know is not sent: the surface keeps its material.
        if (MConfig* config = ConfigForID(ceiling, id))
            graph->SetProperty(container, floorSide ? QStringLiteral("floorTexture") : QStringLiteral("ceilingTexture"), config);
    }

    void updatePartIsVisible(Ceiling* ceiling, bool floorSide, SFContext* context) override
    {
        SceneNode* graph = graphOf(context);
        CeilingContainerBase* container = floorSide ? static_cast<CeilingContainerBase*>(floorSideOf(ceiling)) : ceilingSideOf(ceiling);
        // Tested before the graph, so a missing container is logged even when there is no graph. A
        // null ceiling has no container either and ends here, which is why the ceiling is used
        // without a test below.
        if (!container) {
            fw::logf("%s - %@ == NULL",
                     floorSide ? "-[Ceiling(SF) sf_updateFloorPartIsVisible:]" : "-[Ceiling(SF) sf_updateCeilingPartIsVisible:]",
                     floorSide ? "_ceilingRefs->ceilingContainer_Floor" : "_ceilingRefs->ceilingContainer_Ceiling");
            return;
        }
        if (!graph)
            return;
        // The removal works on the nodes the container holds at this moment, so it has to come
        // before the new ones are built.
        container->DestroySubNodes(graph);
        container->ConstructSubNodes(ceiling, ceiling->floor(), graph);
    }

    // A ceiling without a floor is sent as not being on the highest floor, which gives the flipped
    // copy a forced opacity of 1.
    void floorStructureDidChange(Ceiling* ceiling, SFContext* context) override
    {
        SceneNode* graph = graphOf(context);
        CeilingContainer_Ceiling* container = ceilingSideOf(ceiling);
        if (!graph || !container)
            return;
        // Read here on the main thread: the worker reads no model state.
        auto* order = new CeilingFloorOrder{ceiling->floor() && ceiling->floor()->isHighestFloor()};
        graph->InvokeFunction(container, QStringLiteral("ChangeFloorOrder"), order, DropCeilingFloorOrder);
    }

    void updateExteriorMaterials(Ceiling* ceiling, SFContext* context) override
    {
        SceneNode* graph = graphOf(context);
        CeilingContainer_Floor* container = floorSideOf(ceiling);
        if (!graph || !container)
            return;
        // This argument is a reference-counted object and not plain data, so no drop function goes
        // with it.
        auto update = fw::make<ExteriorMaterialUpdate>();
        update->exteriorConfig = ExteriorConfigOf(ceiling);
        graph->InvokeFunction(container, QStringLiteral("UpdateExteriorMaterials"), update.get());
    }

    // Each side is made on its own if its slot is empty, so a call with one node present adds just
    // the other. A floor without a mirror plane has the nodes placed directly under the graph.
    void createGroupContainers(CeilingGroup* group, RoomSurfaceSceneRefs& refs, AccessorServices* services) override
    {
        SceneNode* graph = DocumentGraphOf(services);
        if (!group || !graph)
            return;
        Floor* floor = group->floor();
        ObjectNode* plane = floor ? floor->reflectionPlaneForCeilingFloors() : nullptr;
        ObjectNode* parent = plane ? plane : graph;
        if (!refs.floorContainer)
            if (ObjectNode* node = CeilingGroupContainer_Floor::Create(group)) {
                // The slot is an untyped pointer and receives an ObjectNode pointer. Readers must
                // cast it back to ObjectNode first and from there to the group type, as the other
                // methods do.
                refs.floorContainer = node;
                graph->InsertSubNode(parent, node);
            }
        if (!refs.ceilingContainer)
            if (ObjectNode* node = CeilingGroupContainer_Ceiling::Create(group)) {
                refs.ceilingContainer = node;
                graph->InsertSubNode(parent, node);
            }
    }

    // Works in a fixed order: find the ceilings and empty their slots, sort them, hand the group's
    // nodes over for deletion, then make the containers again. The search reads its list from the
    // nodes themselves, so it must end before they are handed over.
    void deleteGroupContainers(CeilingGroup* group, RoomSurfaceSceneRefs& refs, AccessorServices* services) override
    {
        IDocumentScene* scene = DocumentSceneOf(services);
        SceneNode* graph = scene ? scene->sceneNode() : nullptr;
        if (!scene || !graph)
            return;
        // The group's nodes go with everything below them: the containers of ceilings that stay
        // (a room split or merged) are forgotten and made again, and the feed places the new
        // ones under the ceiling's new group.
        // Found through the ceilings the group's containers took, rather than every ceiling of
        // the floor (closing a plan deletes every group); remade in the floor's order.
        AccessorDoc* accessor = WNCAccessorScope::docOf(services);
        // Strong references, so that the ceilings found live until they are made again at the end.
        std::vector<fw::Ref<Ceiling>> remade;
        std::unordered_set<const Ceiling*> seen;
        Floor* floor = group ? group->floor() : nullptr;
        if (accessor && accessor->behaviour && floor)
            for (void* groupSide : {refs.floorContainer, refs.ceilingContainer}) {
                if (!groupSide)
                    continue;
                for (const fw::WeakRef<fw::Object>& weak :
                     static_cast<CeilingGroupContainer*>(static_cast<ObjectNode*>(groupSide))->GetAttachedCeilings()) {
                    fw::Ref<Ceiling> c = fw::ref_cast<Ceiling>(weak.lock());
                    // The same ceiling can be noted in both nodes, or more than once after moving
                    // away and back; the set lets it through once. Ceilings that are gone or now
                    // belong to another floor are passed over.
                    if (!c || c->floor() != floor || !seen.insert(c.get()).second)
                        continue;
                    RoomSurfaceSceneRefs& r = c->sceneRefsForScene();
                    bool lost = false;
                    // A slot is emptied only if its container still hangs under one of this
                    // group's nodes; a side that has moved to another group stays. Emptying is
                    // required, since createContainers does not fill an occupied slot.
                    for (void** side : {&r.floorContainer, &r.ceilingContainer})
                        if (auto* container = static_cast<CeilingContainerBase*>(*side);
                            container && container->GetGroupContainer() &&
                            (container->GetGroupContainer() == refs.floorContainer ||
                             container->GetGroupContainer() == refs.ceilingContainer)) {
                            *side = nullptr;
                            lost = true;
                        }
                    if (lost)
                        remade.push_back(c);
                }
            }
        if (remade.size() > 1)
            if (fw::Array* ceilings = accessor->behaviour->CeilingsInFloor(floor)) {
                // Ranks the ceilings seen by their place in the floor's list. With the floor order
                // A, B, C, D and B and D seen, B gets 0 and D gets 1, so a list found as D, B is
                // remade as B, D.
                std::unordered_map<const Ceiling*, size_t> place;
                for (const fw::Value& v : *ceilings)
                    if (auto* c = v.as<Ceiling>(); c && seen.count(c))
                        place.emplace(c, place.size());
                // A ceiling missing from the floor's list gets the rank place.size(), one past the
                // last, and so sorts behind the others; the stable sort keeps several such
                // ceilings in the order they were found.
                std::stable_sort(remade.begin(), remade.end(), [&](const fw::Ref<Ceiling>& a, const fw::Ref<Ceiling>& b) {
                    const auto pa = place.find(a.get()), pb = place.find(b.get());
                    return (pa != place.end() ? pa->second : place.size()) < (pb != place.end() ? pb->second : place.size());
                });
            }
        for (void* node : {refs.floorContainer, refs.ceilingContainer})
            if (node)
                scene->onObjectDeleted(static_cast<ObjectNode*>(node));
        for (const fw::Ref<Ceiling>& c : remade)
            c->constructObjects3D(nullptr, services);
    }
};
}  // namespace

ICeilingScene& buildingCeilingScene()
{
    static BuildingCeilingScene scene;
    return scene;
}
