#include "Transactions/SFMarker.h"

#include "Transactions/AccessorDoc.h"
#include "Transactions/IACBehaviour.h"
#include "Transactions/PlanItem.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/Set.h"

#include <QtCore/QStringList>
#include <algorithm>

namespace {
int gRetainCount = 0;
}  // namespace

SFMarker* SFMarker::currentInstance = nullptr;

// ---------------------------------------------------------------------------
// Context and lists

SFContext::SFContext(AccessorDoc* accessor, SFMarker* marker) : accessor(accessor), marker(marker)
{
    // The document's scene object and its scene node come with the scene runtime; until then
    // a context has neither and the flush sends nothing.
}

bool SFMarkerList::add(fw::Object* item)
{
    if (!item || (!duplicates_ && contains(item)))
        return false;
    items_.emplace_back(item);
    members_.insert(item);
    return true;
}

void SFMarkerList::remove(fw::Object* item)
{
    if (!contains(item))
        return;
    items_.erase(std::remove_if(items_.begin(), items_.end(), [item](const auto& r) { return r.get() == item; }),
                 items_.end());
    members_.erase(item);
}

void SFMarkerList::clear()
{
    items_.clear();
    members_.clear();
}

QString SFMarkerList::description() const
{
    QStringList parts;
    for (const auto& i : items_)
        parts.append(i->description());
    return "(" + parts.join(", ") + ")";
}

SFMarkerData::SFMarkerData()
{
    static const char* const names[SFMarker::ListCount] = {
        "cmdsEndUpdateObjects", "cmdsChangeCGIDs", "cmdsChange3DTransform", "cmdsReloadXMLModels",
        "cmdsChangeBaseHeight", "cmdsUpdateWallMaterials", "cmdsUpdateWindowLights", "cmdsDockModelToWalls",
        "cmdsUndockModelFromWalls", "cmdsRemoveWindowLightSourceNodes", "cmdsRebuildWindowLightSourceNodes",
        "cmdsUpdateVertices", "cmdsChangeCGIDsOnLeftSide", "cmdsChangeCGIDsOnRightSide", "cmdsUpdateLeftMaterial",
        "cmdsUpdateRightMaterial", "cmdsUpdateFloorMaterial", "cmdsUpdateCeilingMaterial", "needsInspectorUpdate"};
    allLists.reserve(SFMarker::ListCount);
    for (int i = 0; i < SFMarker::ListCount; ++i)
        allLists.emplace_back(names[i], i == SFMarker::cmdsEndUpdateObjects);
}

SFMarkerData& SFMarkerData::shared()
{
    static SFMarkerData* data = new SFMarkerData;  // lives for the process
    return *data;
}

bool SFMarkerData::hasPendingWork() const
{
    for (const auto& l : allLists)
        if (!l.isEmpty())
            return true;
    return !vanishingItems.empty() || wncGeometryDidChangeFully || floorStructureDidChange ||
        exteriorWallMaterialDidChange || sunlightModeDidChange;
}

void SFMarkerData::discard()
{
    for (auto& l : allLists)
        l.clear();
    vanishingItems.clear();
    vanishingKeep.clear();
    wncGeometryDidChangeFully = floorStructureDidChange = exteriorWallMaterialDidChange = sunlightModeDidChange = false;
}

// ---------------------------------------------------------------------------
// Life of the marker

SFMarker::SFMarker(AccessorDoc* bound) : SFContext(bound, this), boundAccessor(bound), data(&SFMarkerData::shared())
{
    if (currentInstance)
        fw::logf("%s - %@ != NULL", "SFMarker", "SFMarker::currentInstance");
    currentInstance = this;
}

SFMarker::~SFMarker()
{
    if (currentInstance == this)
        currentInstance = nullptr;
}

SFMarker* RetainSFMarker(AccessorDoc* accessor)
{
    if (gRetainCount++ == 0) {
        if (SFMarker::currentInstance)
            fw::logf("%s - %@ != NULL", "RetainSFMarker", "SFMarker::currentInstance");
        return new SFMarker(accessor);
    }
    return SFMarker::currentInstance;
}

void ReleaseSFMarker()
{
    if (gRetainCount <= 0) {
        fw::logf("%s - %@ : %i", "ReleaseSFMarker", "invalid", gRetainCount - 1);
        return;
    }
    if (--gRetainCount == 0) {
        if (!SFMarker::currentInstance)
            fw::logf("%s - %@ == NULL", "ReleaseSFMarker", "SFMarker::currentInstance");
        delete SFMarker::currentInstance;
    }
}

int SFMarkerRetainCount() { return gRetainCount; }

// The accessor the whole-model requests run under: the live one. A marker can outlive the
// accessor it was made for when a holder never released it.
static AccessorDoc* liveAccessor() { return GetCurrentAccessor(); }

// ---------------------------------------------------------------------------
// Queueing

void SFMarker::AddToList(ListId list, fw::Object* item) { data->allLists[size_t(list)].add(item); }

bool SFMarker::isQueued(ListId list, fw::Object* item) const { return data->allLists[size_t(list)].contains(item); }

void SFMarker::AddChangeCGIDsOnLeftSide(fw::Object* wall)
{
    const fw::Value ceiling = PlanItem::send(wall, "leftSideCeiling:", {(liveAccessor() ? liveAccessor()->wrapped() : fw::Value())});
    PlanItem::send(wall, "fieAdjustToChangeForKeyPath:value:target:accessor:",
                   {fw::Value("leftSideCeiling"), ceiling, fw::Value(wall), (liveAccessor() ? liveAccessor()->wrapped() : fw::Value())});
    AddToList(cmdsChangeCGIDsOnLeftSide, wall);
}

void SFMarker::AddChangeCGIDsOnRightSide(fw::Object* wall)
{
    const fw::Value ceiling = PlanItem::send(wall, "rightSideCeiling:", {(liveAccessor() ? liveAccessor()->wrapped() : fw::Value())});
    PlanItem::send(wall, "fieAdjustToChangeForKeyPath:value:target:accessor:",
                   {fw::Value("rightSideCeiling"), ceiling, fw::Value(wall), (liveAccessor() ? liveAccessor()->wrapped() : fw::Value())});
    AddToList(cmdsChangeCGIDsOnRightSide, wall);
}

void SFMarker::AddReloadModel(fw::Object* item, bool needsInspector)
{
    AddToList(cmdsReloadXMLModels, item);
    AddToList(cmdsChange3DTransform, item);
    if (needsInspector)
        AddToList(needsInspectorUpdate, item);
}

void SFMarker::AddVanishingItem(fw::Object* item)
{
    if (item && data->vanishingItems.insert(item).second)
        data->vanishingKeep.emplace_back(item);
}

void SFMarker::InsertWallContainer(fw::Object* wall)
{
    // Posting the container under the scene root waits for the scene runtime's containers.
    if (sceneNode && PlanItem::send(wall, "lineContainer").toPointer())
        return;
    PlanItem::logAbsentOnce("SFMarker::InsertWallContainer", "sceneNode");
}

void SFMarker::InsertNodeContainer(fw::Object* node)
{
    if (sceneNode && PlanItem::send(node, "nodeContainer").toPointer())
        return;
    PlanItem::logAbsentOnce("SFMarker::InsertNodeContainer", "sceneNode");
}

// ---------------------------------------------------------------------------
// Flags and whole-model requests

void SFMarker::SetWNCGeometryDidChangeFully()
{
    data->wncGeometryDidChangeFully = true;
    if (AccessorDoc* a = liveAccessor())
        a->fullUpdateRequested = true;
}

void SFMarker::SetFloorStructureDidChange()
{
    AccessorDoc* a = liveAccessor();
    if (IACBehaviour* b = a ? a->behaviour : nullptr) {
        const fw::Ref<fw::Set> xml = b->XMLSelectablesInBuilding();
        for (const fw::Value& v : *xml)
            PlanItem::send(v.toObject(), "flushLastBaseHeight");
        if (b->GetFloor())
            a->SyncStairsWithFloors();
    }
    data->floorStructureDidChange = true;
    if (a)
        a->fullUpdateRequested = true;
}

void SFMarker::UpdateAllGeometry()
{
    AccessorDoc* a = liveAccessor();
    IACBehaviour* b = a ? a->behaviour : nullptr;
    if (!b)
        return;
    const fw::Ref<fw::Set> xml = b->XMLSelectablesInBuilding();
    for (const fw::Value& v : *xml)
        PlanItem::send(v.toObject(), "flushLastBaseHeight");
    const fw::Ref<fw::Set> wnc = b->WNCSelectablesInBuilding();
    for (const fw::Value& v : *wnc)
        AddToList(cmdsUpdateVertices, v.toObject());
    for (const fw::Value& v : *xml)
        AddToList(cmdsChange3DTransform, v.toObject());
}

void SFMarker::SetExteriorWallMaterialDidChange(bool alsoStairs)
{
    data->exteriorWallMaterialDidChange = true;
    AccessorDoc* a = liveAccessor();
    if (!alsoStairs || !a || !a->behaviour)
        return;
    const fw::Ref<fw::Set> stairs = a->behaviour->StairsInBuilding();
    for (const fw::Value& v : *stairs) {
        AddToList(cmdsReloadXMLModels, v.toObject());
        AddToList(cmdsChange3DTransform, v.toObject());
    }
}

fw::Ref<fw::Array> SFMarker::affectedSetOfItems(const fw::Array& items)
{
    auto result = fw::make<fw::Array>();
    std::unordered_set<fw::Object*> seen;
    auto add = [&](fw::Object* o) {
        if (o && seen.insert(o).second)
            result->addObject(fw::Value(o));
    };
    auto expandNode = [&](fw::Object* node) {
        const fw::Value heldWalls = PlanItem::send(node, "walls");
        fw::Array* walls = heldWalls.toArray();
        if (!walls)
            return;
        for (const fw::Value& w : *walls) {
            fw::Object* other = PlanItem::send(w.toObject(), "counterPart:", {fw::Value(node)}).toObject();
            const fw::Value heldOther = PlanItem::send(other, "walls");
            fw::Array* otherWalls = heldOther.toArray();
            if (!otherWalls)
                continue;
            for (const fw::Value& v : *otherWalls) {
                fw::Object* wall = v.toObject();
                add(wall);
                add(PlanItem::send(wall, "originNode").toObject());
                add(PlanItem::send(wall, "destinationNode").toObject());
                add(PlanItem::send(wall, "leftSideCeiling:", {(liveAccessor() ? liveAccessor()->wrapped() : fw::Value())}).toObject());
                add(PlanItem::send(wall, "rightSideCeiling:", {(liveAccessor() ? liveAccessor()->wrapped() : fw::Value())}).toObject());
                const fw::Value heldGaps = PlanItem::send(wall, "gaps");
                if (fw::Array* gaps = heldGaps.toArray())
                    for (const fw::Value& g : *gaps)
                        add(g.toObject());
            }
        }
    };
    for (const fw::Value& v : items) {
        fw::Object* item = v.toObject();
        if (PlanItem::isKindOfClassNamed(item, "Node")) {
            expandNode(item);
        } else if (PlanItem::isKindOfClassNamed(item, "Wall")) {
            expandNode(PlanItem::send(item, "originNode").toObject());
            expandNode(PlanItem::send(item, "destinationNode").toObject());
        } else if (PlanItem::isKindOfClassNamed(item, "Ceiling")) {
            const fw::Value nodesValue = PlanItem::send(PlanItem::send(item, "room").toObject(), "nodes");
            if (fw::Array* nodes = nodesValue.toArray())
                for (const fw::Value& n : *nodes)
                    expandNode(n.toObject());
        } else if (PlanItem::flag(item, "isXMLSelectable")) {
            add(item);
        }
    }
    return result;
}

void SFMarker::BeginUpdateItems(const fw::Array& items, const QString&)
{
    // The scene suspends its own updates of the affected items; that call waits for the scene.
    affectedSetOfItems(items);
    PlanItem::logAbsentOnce("SFMarker::BeginUpdateItems", "Scene::__beginUpdateItems:");
}

void SFMarker::EndUpdateItems(const fw::Array& items, const QString&)
{
    const fw::Ref<fw::Array> affected = affectedSetOfItems(items);
    for (const fw::Value& v : *affected)
        AddToList(cmdsEndUpdateObjects, v.toObject());
}

// ---------------------------------------------------------------------------
// The flush

void SFMarker::InvokeAllSceneUpdates()
{
    AccessorDoc* a = liveAccessor();
    if (!data->wncGeometryDidChangeFully || !a || !a->behaviour)
        return;
    const fw::Value self = fw::Value::pointer(static_cast<SFMarker*>(this));
    const fw::Ref<fw::Set> wnc = a->behaviour->WNCSelectablesInBuilding();
    for (const fw::Value& v : *wnc)
        if (PlanItem::answers(v.toObject(), "rq_invokeAllSceneUpdates:"))
            PlanItem::send(v.toObject(), "rq_invokeAllSceneUpdates:", {self});
    data->wncGeometryDidChangeFully = false;
}

void SFMarker::_send(ListId id, const char* selector)
{
    SFMarkerList& l = data->allLists[size_t(id)];
    const fw::Value context = fw::Value::pointer(static_cast<SFContext*>(this));
    const auto items = l.items();
    for (const auto& item : items)
        PlanItem::send(item.get(), selector, {context});
    l.clear();
}

void SFMarker::_flush()
{
    SceneFeed::BeginGroupMessages(this);
    for (fw::Object* v : data->vanishingItems)
        for (int i = 0; i < ListCount; ++i)
            if (i != cmdsEndUpdateObjects)
                data->allLists[size_t(i)].remove(v);
    data->vanishingItems.clear();
    data->vanishingKeep.clear();
    AccessorDoc* a = liveAccessor();
    if (data->floorStructureDidChange && a && a->behaviour) {
        const fw::Value context = fw::Value::pointer(static_cast<SFContext*>(this));
        const fw::Ref<fw::Set> items = a->behaviour->ItemsInBuilding();
        for (const fw::Value& v : *items)
            PlanItem::send(v.toObject(), "sf_floorStructureDidChange:", {context});
        data->floorStructureDidChange = false;
    }
    _send(cmdsUpdateVertices, "sf_updateVertices:");
    _send(cmdsChangeBaseHeight, "sf_changeBaseHeight:");
    _send(cmdsRemoveWindowLightSourceNodes, "sf_removeWindowLightSourceNode:");
    _send(cmdsRebuildWindowLightSourceNodes, "sf_rebuildWindowLightSourceNode:");
    _send(cmdsUndockModelFromWalls, "sf_undockModelFromWall:sfMarker:");
    _send(cmdsDockModelToWalls, "sf_dockModelToWall:sfMarker:");
    _send(cmdsReloadXMLModels, "sf_reload3DModel:");
    _send(cmdsChange3DTransform, "sf_change3DTransform:");
    _send(cmdsChangeCGIDs, "sf_changeCGIDs:");
    _send(cmdsChangeCGIDsOnLeftSide, "sf_changeCGIDsOnLeftSide:");
    _send(cmdsChangeCGIDsOnRightSide, "sf_changeCGIDsOnRightSide:");
    _send(cmdsUpdateLeftMaterial, "sf_updateLeftMaterial:");
    _send(cmdsUpdateRightMaterial, "sf_updateRightMaterial:");
    _send(cmdsUpdateFloorMaterial, "sf_updateFloorMaterial:");
    _send(cmdsUpdateCeilingMaterial, "sf_updateCeilingMaterial:");
    _send(cmdsUpdateWindowLights, "sf_updateWindowLight:");
    data->exteriorWallMaterialDidChange = false;
    data->sunlightModeDidChange = false;
    _send(cmdsUpdateWallMaterials, "sf_updateWallMaterials:");
    data->allLists[cmdsEndUpdateObjects].clear();
    data->allLists[needsInspectorUpdate].clear();
    SceneFeed::EndGroupMessages(this);
}

void SFMarker::Validate()
{
    if (!sceneNode || suppress3DUpdates || !data->hasPendingWork())
        data->discard();
    else
        _flush();
    for (const auto& l : data->allLists)
        if (!l.isEmpty())
            fw::logf("%s - %@ : %@, %@", "Validate", "cmds not processed", l.description(), QString::fromLatin1(l.name()));
}

namespace SceneFeed {
bool BeginGroupMessages(SFMarker* marker)
{
    // SceneNode::BeginGroupMessages once the marker's context carries a scene node.
    return marker && marker->sceneNode;
}
void EndGroupMessages(SFMarker*) {}
}  // namespace SceneFeed
