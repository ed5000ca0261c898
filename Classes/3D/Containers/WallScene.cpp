/*
 * Connects walls, virtual walls and junction nodes of the model with their containers in the scene
 * graph. Requests that change a container first look up the graph and the item's container and do
 * nothing if either is missing. Geometry is computed from the model at once and queued as update
 * data, while materials, room ids and opacities are set as properties addressed by name. A virtual
 * wall can also arrive as a Wall, so it is tested for first wherever the two differ. In the other
 * direction, a hit mesh is traced back to its item and side through the object root and the pick
 * id.
 */
#include "Classes/3D/Containers/WallScene.h"

#include "Classes/3D/Containers/ContainerVisibleObjectHandle.h"
#include "Classes/3D/Containers/NodeContainer.h"
#include "Classes/3D/Containers/VirtualWallContainer.h"
#include "Classes/3D/Containers/WallContainer.h"
#include "Classes/3D/Containers/WallContainerUpdateData.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/3D/Scene/InspectorObjectNodeSet.h"
#include "Classes/3D/Scene/MeshPIDRegistry.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/Floor.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/VirtualWall.h"
#include "Classes/Model/WNCAccessorScope.h"
#include "Classes/Model/Wall.h"
#include "Classes/Model/WallSceneSeams.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Model/IDocumentScene.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/SFMarker.h"

namespace {
// A null context gives a null graph, so the callers' graph test also covers their later use of
// context->accessor.
SceneNode* graphOf(SFContext* context) { return context ? context->sceneNode : nullptr; }

// Null for an item that is neither wall nor node, and for one whose container has not been made;
// callers treat both as nothing to update.
ObjectNode* containerOf(Selectable* item)
{
    if (auto* w = dynamic_cast<Wall*>(item))
        return static_cast<ObjectNode*>(w->lineContainer());
    if (auto* n = dynamic_cast<Node*>(item))
        return static_cast<ObjectNode*>(n->nodeContainer());
    return nullptr;
}

// For a node only exteriorConfig is set; room ids and ceiling flags keep their defaults, because
// just walls have sides.
fw::Ref<ExteriorMaterialUpdate> exteriorUpdateFor(Selectable* item)
{
    auto update = fw::make<ExteriorMaterialUpdate>();
    update->exteriorConfig = ExteriorConfigOf(item);
    if (auto* w = dynamic_cast<Wall*>(item)) {
        update->leftRoomId = w->leftMeshNodeRoomId();
        update->rightRoomId = w->rightMeshNodeRoomId();
        update->hasLeftSideCeiling = w->hasLeftSideCeiling();
        update->hasRightSideCeiling = w->hasRightSideCeiling();
    }
    return update;
}

void setMaterial(SceneNode* graph, ObjectNode* container, const char* key, Selectable* item, const QString& configID)
{
    // A configuration the table does not know is not sent: the face keeps its material.
    if (MConfig* config = ConfigForID(item, configID))
        graph->SetProperty(container, QString::fromLatin1(key), config);
}

void setWallOpacities(SceneNode* graph, ObjectNode* container, Wall* wall, AccessorDoc* accessor)
{
    WallForcedOpacityDesc d;
    wall->getForcedOpacityDesc(&d, nullptr, ServicesOf(accessor));
    // The order must match kForcedOpacityNames, since the loop pairs value and name by index
    // alone.
    const float values[6] = {d.left, d.right, d.origin, d.destination, d.top, d.bottom};
    for (int f = 0; f < 6; ++f)
        graph->SetProperty(container, QString::fromLatin1(WallContainer::kForcedOpacityNames[f]), values[f]);
}

// Holds no state: whatever a call needs comes from its arguments, so one shared instance can serve
// every document.
struct BuildingWallScene : IWallScene {
    WallCornerHeights cornerHeights(Wall* wall, AccessorServices* services) override
    {
        // Runs the same computation as the meshes, so the answer agrees with what is drawn. The
        // heights are relative to the storey's base, in the order Lo, Ld, Ro, Rd; a null wall
        // gives zeros.
        const WallContainerUpdateData d(wall, wall ? wall->floor() : nullptr, WNCAccessorScope::docOf(services));
        return {d.bottoms, d.tops};
    }

    void* createContainer(Selectable* item, AccessorServices* services) override
    {
        AccessorDoc* accessor = WNCAccessorScope::docOf(services);
        SceneNode* graph = DocumentGraphOf(services);
        // Tested before anything is created, so no container comes into being without a graph to
        // hold it.
        if (!graph || !item)
            return nullptr;
        ObjectNode* container = nullptr;
        // Has to precede the Wall test, which a virtual wall would pass too and then get a plain
        // wall's container.
        if (auto* v = dynamic_cast<VirtualWall*>(item))
            container = VirtualWallContainer::Create(v);
        else if (auto* w = dynamic_cast<Wall*>(item))
            container = WallContainer::Create(w, w->floor(), accessor);
        else if (auto* n = dynamic_cast<Node*>(item))
            container = NodeContainer::Create(n, n->floor(), accessor);
        // Still null here for an item of another kind, which then leaves the graph unchanged.
        if (container)
            graph->InsertSubNode(graph, container);
        // Turned into void* from an ObjectNode*. deleteContainer and addInspectorNode cast back to
        // exactly that type, so a pointer to a derived class must not be returned directly.
        return container;
    }

    void deleteContainer(void* container, AccessorServices* services) override
    {
        // Nothing is freed here: the document's scene is told and deals with the object. Without a
        // scene or a container the call has no effect.
        if (IDocumentScene* scene = DocumentSceneOf(services); scene && container)
            scene->onObjectDeleted(static_cast<ObjectNode*>(container));
    }

    void updateVertices(Selectable* item, SFContext* context, bool floorStructureChanged) override
    {
        SceneNode* graph = graphOf(context);
        ObjectNode* container = containerOf(item);
        if (!graph || !container)
            return;
        // The flag changes only the name the update is queued under; the data is built the same
        // way in both cases.
        const QString name = floorStructureChanged ? QStringLiteral("ChangeFloorOrder") : QStringLiteral("UpdateVertices");
        AccessorDoc* accessor = context->accessor;
        // The constructor reads the model now, before queueing, so the queued object holds
        // finished numbers. It is handed over as a raw pointer and neither kept nor deleted here.
        if (auto* v = dynamic_cast<VirtualWall*>(item))
            queueLineContainerUpdate(graph, container, name, new VirtualWallContainerUpdateData(v, v->floor(), accessor));
        else if (auto* w = dynamic_cast<Wall*>(item))
            queueLineContainerUpdate(graph, container, name, new WallContainerUpdateData(w, w->floor(), accessor));
        else if (auto* n = dynamic_cast<Node*>(item))
            queueNodeContainerUpdate(graph, container, name, new NodeContainerUpdateData(n, n->floor(), accessor));
    }

    void changeRoomIds(Wall* wall, bool left, SFContext* context) override
    {
        SceneNode* graph = graphOf(context);
        ObjectNode* container = containerOf(wall);
        if (!graph || !container)
            return;
        const int id = left ? wall->leftMeshNodeRoomId() : wall->rightMeshNodeRoomId();
        // A virtual wall has an upper and a lower strip per side. Both get their own material but
        // the same room id, and the branch returns before the plain wall's faces and opacities.
        if (auto* v = dynamic_cast<VirtualWall*>(wall)) {
            using S = VirtualWallContainer;
            const S::Strip upper = left ? S::UpperLeft : S::UpperRight, lower = left ? S::LowerLeft : S::LowerRight;
            setMaterial(graph, container, S::kMaterialKeys[lower], wall,
                        left ? v->lowerLeftConfigID(ServicesOf(context->accessor)) : v->lowerRightConfigID(ServicesOf(context->accessor)));
            setMaterial(graph, container, S::kMaterialKeys[upper], wall,
                        left ? v->upperLeftConfigID(ServicesOf(context->accessor)) : v->upperRightConfigID(ServicesOf(context->accessor)));
            graph->SetProperty(container, QString::fromLatin1(S::kRoomIdNames[upper]), id);
            graph->SetProperty(container, QString::fromLatin1(S::kRoomIdNames[lower]), id);
            return;
        }
        using W = WallContainer;
        // The two end faces belong to the left side: a new left room changes three faces, a new
        // right room only one. Top and bottom get no room id here.
        if (left)
            for (W::Face f : {W::LeftFace, W::OriginFace, W::DestinationFace})
                graph->SetProperty(container, QString::fromLatin1(W::kRoomIdNames[f]), id);
        else
            graph->SetProperty(container, QString::fromLatin1(W::kRoomIdNames[W::RightFace]), id);
        updateSideMaterial(wall, left, context);
        // Opacities are refreshed only when the document's setting is 1, and then for all six
        // faces, not just those of the changed side.
        if (context->accessor && context->accessor->document && context->accessor->document->extWallForcedOpacity() == 1)
            setWallOpacities(graph, container, wall, context->accessor);
    }

    // For a plain wall this is also the second half of changeRoomIds, so its grouping of faces
    // must stay in step with the room ids set there.
    void updateSideMaterial(Wall* wall, bool left, SFContext* context) override
    {
        SceneNode* graph = graphOf(context);
        ObjectNode* container = containerOf(wall);
        if (!graph || !container)
            return;
        if (auto* v = dynamic_cast<VirtualWall*>(wall)) {
            using S = VirtualWallContainer;
            setMaterial(graph, container, S::kMaterialKeys[left ? S::LowerLeft : S::LowerRight], wall,
                        left ? v->lowerLeftConfigID(ServicesOf(context->accessor)) : v->lowerRightConfigID(ServicesOf(context->accessor)));
            setMaterial(graph, container, S::kMaterialKeys[left ? S::UpperLeft : S::UpperRight], wall,
                        left ? v->upperLeftConfigID(ServicesOf(context->accessor)) : v->upperRightConfigID(ServicesOf(context->accessor)));
            return;
        }
        using W = WallContainer;
        // The origin and destination faces wear the left side's configuration; rightConfigID
        // reaches the right face alone.
        if (left)
            for (W::Face f : {W::LeftFace, W::OriginFace, W::DestinationFace})
                setMaterial(graph, container, W::kMaterialKeys[f], wall, wall->leftConfigID());
        else
            setMaterial(graph, container, W::kMaterialKeys[W::RightFace], wall, wall->rightConfigID());
    }

    void updateForcedOpacities(Selectable* item, SFContext* context) override
    {
        SceneNode* graph = graphOf(context);
        ObjectNode* container = containerOf(item);
        if (!graph || !container)
            return;
        if (auto* w = dynamic_cast<Wall*>(item)) {
            // Virtual walls are passed over, as the six face names belong to WallContainer.
            if (!w->isVirtualWall())
                setWallOpacities(graph, container, w, context->accessor);
        } else if (auto* n = dynamic_cast<Node*>(item)) {
            // A node has just two opacities, exterior and interior, addressed through its material
            // nodes.
            NodeForcedOpacityDesc d;
            n->getForcedOpacityDesc(&d, nullptr, ServicesOf(context->accessor));
            graph->SetProperty(container, QStringLiteral("_exteriorMaterialNode.forcedOpacity"), d.exterior);
            graph->SetProperty(container, QStringLiteral("_interiorMaterialNode.forcedOpacity"), d.interior);
        }
    }

    void updateExteriorMaterials(Selectable* item, SFContext* context) override
    {
        SceneNode* graph = graphOf(context);
        ObjectNode* container = containerOf(item);
        if (!graph || !container)
            return;
        // The local reference keeps the update alive for the length of the call below, which
        // receives only the raw pointer.
        const fw::Ref<ExteriorMaterialUpdate> update = exteriorUpdateFor(item);
        graph->InvokeFunction(container, QStringLiteral("UpdateExteriorMaterials"), update.get());
    }

    void addInspectorHandle(Wall* wall, int partMask, const fw::Value& objectNodeSet) override
    {
        auto* set = objectNodeSet.pointerAs<InspectorObjectNodeSet>();
        ObjectNode* container = containerOf(wall);
        if (!set || !container)
            return;
        ObjectNode* handle = nullptr;
        // The handle is chosen by the container's type, not the wall's, since each handle class
        // needs its own container class. partMask is passed on unchanged, and a container of
        // another type adds nothing.
        if (auto* v = dynamic_cast<VirtualWallContainer*>(container))
            handle = new VirtualWallContainerVisibleObjectHandle(v, partMask);
        else if (auto* w = dynamic_cast<WallContainer*>(container))
            handle = new WallContainerVisibleObjectHandle(w, partMask);
        if (handle)
            set->AddObject(handle);  // the set owns its handles
    }

    void addInspectorNode(void* container, const fw::Value& objectNodeSet) override
    {
        // The container itself goes into the set, unlike addInspectorHandle, which wraps it in a
        // new handle limited to some parts.
        if (auto* set = objectNodeSet.pointerAs<InspectorObjectNodeSet>(); set && container)
            set->AddObject(static_cast<ObjectNode*>(container));
    }

    int32_t reserveMeshPID() override { return MeshPIDRegistry::ReserveMeshPID(); }
    void unreserveMeshPID(int32_t id) override { MeshPIDRegistry::UnreserveMeshPID(id); }
};
}  // namespace

IWallScene& buildingWallScene()
{
    // Built on the first call, which the language makes safe between threads, and kept until the
    // program ends, so callers may hold on to the reference.
    static BuildingWallScene scene;
    return scene;
}

PickedPlanSurface PlanSurfaceForPick(ObjectNode* hitNode, int32_t pickId)
{
    PickedPlanSurface picked;
    // The hit is usually a mesh deep inside a container; the model item hangs on the root of its
    // object, so the search starts there.
    ObjectNode* root = hitNode ? ObjectNode::GetObjectRootNode(hitNode) : nullptr;
    // A missing root or a selectable of another type gives a null item. Both casts below then
    // fail, and the result stays empty with NoSide.
    picked.item = root ? dynamic_cast<Selectable*>(root->GetSelectable()) : nullptr;
    if (auto* wall = dynamic_cast<Wall*>(picked.item)) {
        // The side comes from the pick id alone. An id that belongs to neither side leaves NoSide,
        // but the wall is still reported as the item.
        switch (wall->meshPIDSet().SideOf(pickId)) {
        case WallMeshPIDSet::LeftSide: picked.side = PickedPlanSurface::WallLeft; break;
        case WallMeshPIDSet::RightSide: picked.side = PickedPlanSurface::WallRight; break;
        case WallMeshPIDSet::NoSide: break;
        }
    } else if (auto* ceiling = dynamic_cast<Ceiling*>(picked.item)) {
        // A ceiling item stands for a room with two surfaces, so a hit on its floor also names the
        // ceiling as item and differs only in side.
        switch (ceiling->meshPIDSet().SideOf(pickId)) {
        case CeilingMeshPIDSet::CeilingSide: picked.side = PickedPlanSurface::CeilingSurface; break;
        case CeilingMeshPIDSet::FloorSide: picked.side = PickedPlanSurface::FloorSurface; break;
        case CeilingMeshPIDSet::NoSide: break;
        }
    }
    return picked;
}
