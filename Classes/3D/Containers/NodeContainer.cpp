/*
 * Turns a junction's outline into cap meshes in two stages. NodeContainerUpdateData reads the plan
 * and copies plain vertex arrays out of it; ApplyToContainer later writes those arrays into the
 * container's meshes. The constructor runs both stages at once, while later changes are queued on
 * the graph as named calls and arrive in InvokeFunction, which takes over the data. The top caps
 * hang under the exterior material and the others under the interior one, so removing a material
 * also ends the writing of its caps.
 */
#include "Classes/3D/Containers/NodeContainer.h"

#include "Classes/3D/Containers/DisplayingStubs.h"

#include "Classes/3D/Containers/WallContainer.h"
#include "Classes/3D/Containers/WallContainerUpdateData.h"
#include "Classes/3D/Containers/WallGeometry.h"
#include "Classes/3D/Scene/MaterialNode.h"
#include "Classes/3D/Scene/MeshNode.h"
#include "Classes/3D/Scene/ObjectNodeWriteContext.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/TriangleFacade.h"
#include "Classes/Model/Intersection.h"
#include "Classes/Model/Node.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Platform/Core/Log.h"

MemoryPool<NodeContainer>& NodeContainer::Pool()
{
    // Never destroyed, so containers can still be handed back to it while static objects are being
    // torn down.
    static auto* pool = new MemoryPool<NodeContainer>;
    return *pool;
}

NodeContainer* NodeContainer::Create(IDisplayedNode* node, IFloor* floor, AccessorDoc* accessor,
                                       IAssemblySelectionDelegate* delegate)
{
    // The slot comes from the pool, so the container has to end through Delete, which returns it
    // there, and not through a plain delete. Null comes back when the pool gives no slot.
    void* slot = Pool().Alloc();
    return slot ? new (slot) NodeContainer(node, floor, accessor, delegate) : nullptr;
}

NodeContainer::NodeContainer(IDisplayedNode* node, IFloor* floor, AccessorDoc* accessor,
                             IAssemblySelectionDelegate* delegate)
    : SelectableContainer(node ? node->displayedObject() : nullptr)
{
    MConfig* brick = ExteriorConfigOf(node ? node->displayedObject() : nullptr);
    interior = CreateContainerMaterialNode(QStringLiteral("_interiorMaterialNode"), brick);
    exterior = CreateContainerMaterialNode(QStringLiteral("_exteriorMaterialNode"), brick);
    for (MaterialNode* m : {interior, exterior})
        if (m) {
            m->SetProperty(QStringLiteral("lightingMode"), 1);
            m->SetProperty(QStringLiteral("lightMappingPriority"), 600);
        }
    {
        ObjectNodeWriteContext context(nullptr);
        context.InsertSubNode(this, interior);
        context.InsertSubNode(this, exterior);
        SetRootFlag(true);
    }
    NodeForcedOpacityDesc opacities;
    if (node)
        node->displayedForcedOpacity(&opacities, delegate, ServicesOf(accessor));
    // These names are routed to the two materials by this class's own SetProperty, so both
    // materials must already exist here.
    SetProperty(QStringLiteral("_exteriorMaterialNode.forcedOpacity"), opacities.exterior);
    SetProperty(QStringLiteral("_interiorMaterialNode.forcedOpacity"), opacities.interior);
    // A junction without an outline keeps its two materials but gets no meshes.
    if (node && node->displayedHasIntersectionPath()) {
        const NodeContainerUpdateData first(node, floor, accessor);
        hasCeilingPanel = first.hasCeilingPanel;
        first.ApplyToContainer(nullptr, this);
    }
}

void NodeContainer::Delete() { DeleteInto(this, Pool()); }

ObjectNode* NodeContainer::MeshToWrite(Mesh m)
{
    if (meshes[size_t(m)])
        return meshes[size_t(m)];
    // The top's two under the exterior material, the bottom's and the panel's under the interior.
    MaterialNode* material = m == TopReversed || m == Top ? exterior : interior;
    // The material may have been removed; the cap is then skipped by the caller.
    if (!material)
        return nullptr;
    ObjectNode* mesh = CreateContainerMesh(0, 600, false);
    if (!mesh)
        return nullptr;
    mesh->SetProperty(QStringLiteral("roomId"), 0);
    meshes[size_t(m)] = mesh;
    // Caps can be first written in any order, so the insertion gets the mesh table and the last
    // index of this material's range: 1 (Top) for the exterior, 5 (Panel) for the interior.
    InsertMeshInTableOrder(material, meshes.data(), m, material == exterior ? int(Top) : int(Panel));
    return mesh;
}

bool NodeContainer::SetProperty(const QString& name, float value)
{
    MaterialNode* target = name == QLatin1String("_interiorMaterialNode.forcedOpacity")   ? interior
                           : name == QLatin1String("_exteriorMaterialNode.forcedOpacity") ? exterior
                                                                                          : nullptr;
    // A null target has two causes: an unrelated name, or a known name whose material is gone.
    // Testing the names again sends only the first case to the base class.
    if (!target && name != QLatin1String("_interiorMaterialNode.forcedOpacity") &&
        name != QLatin1String("_exteriorMaterialNode.forcedOpacity"))
        return SelectableContainer::SetProperty(name, value);
    ObjectNodeWriteContext context(nullptr);
    context.SetProperty(target, QStringLiteral("forcedOpacity"), value);
    return false;
}

bool NodeContainer::SetProperty(const QString& name, MConfig* value)
{
    const bool isInterior = name == QLatin1String("interiorTexture");
    if (!isInterior && name != QLatin1String("exteriorTexture"))
        return SelectableContainer::SetProperty(name, value);
    ObjectNodeWriteContext context(nullptr);
    context.SetMaterial(isInterior ? interior : exterior, nullptr, value);
    return false;
}

void NodeContainer::RemoveSubNode(ObjectNode* child, bool notify)
{
    SelectableContainer::RemoveSubNode(child, notify);
    // The meshes below a removed material go with it, so their table entries are cleared too;
    // MeshToWrite would otherwise return them as still usable.
    if (child == exterior) {
        exterior = nullptr;
        meshes[TopReversed] = meshes[Top] = nullptr;
    } else if (child == interior) {
        interior = nullptr;
        for (Mesh m : {BottomReversed, Bottom, PanelReversed, Panel})
            meshes[size_t(m)] = nullptr;
    }
}

bool NodeContainer::InvokeFunction(const QString& functionName, void* argument)
{
    if (functionName == QLatin1String("UpdateVertices")) {
        auto* data = static_cast<NodeContainerUpdateData*>(argument);
        if (data)
            data->ApplyToContainer(GetSceneNode(), this);
        delete data;
        return true;
    }
    if (functionName == QLatin1String("ChangeFloorOrder")) {
        auto* data = static_cast<NodeContainerUpdateData*>(argument);
        if (data) {
            data->ApplyToContainer(GetSceneNode(), this);
            // ApplyToContainer does not touch the panel caps when the new data has no panel, so
            // going from panel to no panel must empty them here. In the other direction the call
            // above has already written them.
            if (data->hasCeilingPanel != hasCeilingPanel && !data->hasCeilingPanel)
                DestroyCeilingPanelInNodeContainer();
            hasCeilingPanel = data->hasCeilingPanel;
        }
        delete data;
        return true;
    }
    if (functionName == QLatin1String("UpdateExteriorMaterials")) {
        // The void pointer must have been made from an fw::Object pointer for this cast to be
        // valid, unlike the two calls above, which expect a NodeContainerUpdateData pointer. The
        // argument stays the caller's.
        auto* update = dynamic_cast<ExteriorMaterialUpdate*>(static_cast<fw::Object*>(argument));
        if (update && update->exteriorConfig) {
            ObjectNodeWriteContext context(nullptr);
            context.SetMaterial(interior, nullptr, update->exteriorConfig);
            context.SetMaterial(exterior, nullptr, update->exteriorConfig);
        }
        return false;
    }
    return SelectableContainer::InvokeFunction(functionName, argument);
}

void NodeContainer::DestroyCeilingPanelInNodeContainer()
{
    // A panel cap never written has no mesh to empty.
    for (Mesh m : {PanelReversed, Panel})
        if (meshes[size_t(m)])
            WallContainerUpdateData::DestroyMeshContent(meshes[size_t(m)]);
}

// ---------------------------------------------------------------------------
// Update data

namespace {
// The ceiling plane of the room a junction corner belongs to; null without one.
const MPlane* cornerPlane(const NodeStubRef& stub, IFloor* floor, AccessorDoc* accessor)
{
    // Each failed step returns null, which sends the corner on to its next source of height.
    auto* corner = dynamic_cast<Intersection*>(stub.object());
    if (!corner || corner->ceilingUnique().isEmpty() || !floor || !accessor)
        return nullptr;
    auto* ceiling = dynamic_cast<Ceiling*>(floor->getCeilingForUnique(corner->ceilingUnique(), *accessor));
    if (!ceiling)
        return nullptr;
    PlaneDesc* desc = DisplayedCeilingOn(floor, ceiling)->displayedCeilingPlane();
    if (!desc) {
        fw::logf("%s - %@ == NULL", "ncudGetHeights", QString("planeDesc"));
        return nullptr;
    }
    // The result points into the ceiling's own description and is not owned by the caller, so it
    // is used only while the update data is being built.
    return WallPlaneHasHeights(desc->plane()) ? &desc->plane() : nullptr;
}
}  // namespace

NodeContainerUpdateData::NodeContainerUpdateData(IDisplayedNode* node, IFloor* floor, AccessorDoc* accessor)
{
    if (!node || !node->displayedHasIntersectionPath())
        return;
    hasIntersectionPath = true;
    float base = 0;
    if (floor) {
        ceilingPanelThickness = floor->ceilingPanelThickness();
        hasCeilingPanel = floor->hasCeilingPanel();
        base = floor->stackHeightStart();
    }
    fw::Ref<Triangulation> triangulation = TriangleFacade::trianglesForTriangulationSource(node->displayedTriangulationSource());
    // The data still counts as having an outline, with no vertices, so applying it empties caps
    // written earlier.
    if (!triangulation)
        return;
    // Corners are not shared between triangles: two triangles give 6 vertices, hence 12 floats in
    // points and 6 in each height array.
    const size_t count = 3 * triangulation->triangleCount();
    points.reserve(2 * count);
    tops.reserve(count);
    for (const auto& triangle : triangulation->triangles()) {
        const NodeStubRef stubs[3] = {triangle->nodeStub1(), triangle->nodeStub2(), triangle->nodeStub3()};
        const MPlane* planes[3] = {};
        const MPlane* firstPlane = nullptr;
        // All three planes are looked up before any height is taken, because the first corner may
        // have to borrow the plane found at the third.
        for (int k = 0; k < 3; ++k) {
            planes[k] = stubs[k] ? cornerPlane(stubs[k], floor, accessor) : nullptr;
            if (!firstPlane)
                firstPlane = planes[k];
        }
        for (int k = 0; k < 3; ++k) {
            // A missing stub still adds a default point and a height, which keeps the arrays in
            // step by vertex index.
            const fw::Point p = stubs[k] ? stubs[k]->origin() : fw::Point();
            points.push_back(float(p.x));
            points.push_back(float(p.y));
            // A corner without a room borrows its triangle's first plane.
            const MPlane* plane = planes[k] ? planes[k] : firstPlane;
            auto* cornerNode = stubs[k] ? dynamic_cast<Node*>(stubs[k].object()) : nullptr;
            // The order is the room's plane, then the node's displayed height, then the stub's
            // height, then 0. These heights are relative to the storey: with a base of 3, a plane
            // height of 2.5 and a panel of 0.25, the top is 5.5, the bottom 3 and the panel top
            // 5.75.
            const float top = plane       ? WallPlaneHeightAt(*plane, p)
                              : cornerNode ? DisplayedNodeOn(floor, cornerNode)->displayedHeight()
                              : stubs[k]   ? stubs[k]->height()
                                           : 0.0f;
            tops.push_back(top + base);
            bottoms.push_back(base);
            panelTops.push_back(top + base + ceilingPanelThickness);
        }
    }
}

void NodeContainerUpdateData::ApplyToContainer(SceneNode*, NodeContainer* container) const
{
    using M = NodeContainer::Mesh;
    if (!hasIntersectionPath || !container)
        return;
    const int n = VertexCount();
    std::vector<float> v(size_t(3 * n));
    auto write = [&](M mesh, const std::vector<float>& heights, bool reverse) {
        for (int i = 0; i < n; ++i) {
            // Plan x and y become scene x and z, with the height as scene y: point (4, 7) at
            // height 2.5 is written as (4, 2.5, 7).
            v[size_t(3 * i)] = points[size_t(2 * i)];
            v[size_t(3 * i + 1)] = heights[size_t(i)];
            v[size_t(3 * i + 2)] = points[size_t(2 * i + 1)];
        }
        // With no vertices only an existing mesh is written, which clears it; no mesh is made just
        // to stay empty.
        ObjectNode* target = n > 0 ? container->MeshToWrite(mesh) : container->GetMesh(mesh);
        if (!target)
            return;
        ObjectNodeWriteContext context(nullptr);
        context.SetVertexPositionsAndNormals(target, n, v.data(), nullptr, reverse ? 1 : 0);
    };
    write(M::TopReversed, tops, true);
    write(M::Top, tops, false);
    write(M::BottomReversed, bottoms, true);
    write(M::Bottom, bottoms, false);
    if (hasCeilingPanel) {
        write(M::PanelReversed, panelTops, true);
        write(M::Panel, panelTops, false);
    }
}

void queueNodeContainerUpdate(SceneNode* graph, ObjectNode* container, const QString& functionName,
                              NodeContainerUpdateData* data)
{
    // This function owns the data from the start, so it frees it when there is nowhere to send it.
    if (!graph || !container) {
        delete data;
        return;
    }
    // The data travels as a void pointer, so this cast, the deleter and InvokeFunction must all
    // name the same type.
    graph->InvokeFunction(container, functionName, static_cast<void*>(data),
                          [](void* p) { delete static_cast<NodeContainerUpdateData*>(p); });
}
