/*
 * Collects what an edit requires of the 3D scene and sends it in one fixed order. Requests land in
 * the named lists and flags of SFMarkerData, which is shared by successive markers and lives for
 * the process, so work can outlast the marker that queued it. Validate decides what happens to
 * that work: it is discarded when there is no scene graph, held while the scene is frozen or
 * updates are suppressed, and otherwise delivered by _flush. RetainSFMarker and ReleaseSFMarker
 * count the users of the single current marker and must be paired. The SceneFeed functions bracket
 * message groups on the marker's scene.
 */
#include "Classes/Transactions/SFMarker.h"

#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/IACBehaviour.h"
#include "Classes/Model/IDocumentScene.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/PlanItem.h"
#include "Classes/Transactions/UpdateMap.h"

#include "Classes/Model/Gap.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/TemplateObjectSeams.h"
#include "Classes/Model/XMLSelectable.h"
#include "Classes/Model/SFItem.h"
#include "Classes/Model/WallSceneSeams.h"
#include "Classes/Model/Wall.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"
#include "Platform/Core/Set.h"

#include <QtCore/QStringList>
#include <algorithm>

namespace {
// Open RetainSFMarker calls. The marker is created on the step from 0 to 1 and deleted on the step
// back to 0.
int gRetainCount = 0;

// Calls the operation when the item is of the kind; false when it is not.
template <class Kind, class Op>
bool call(fw::Object* item, Op op)
{
    // A null item fails the cast as well and answers false; notAnItemOf then stays silent about
    // it.
    auto* k = dynamic_cast<Kind*>(item);
    if (!k)
        return false;
    op(*k);
    return true;
}

void notAnItemOf(fw::Object* item, const char* operation)
{
    if (!item)
        return;
    // The first argument is the key for logging once: class name plus operation. A hundred items
    // of one class that lack an operation give one line, while a second operation on that class
    // gives its own.
    fw::logOnce(item->className() + QLatin1Char(' ') + QLatin1String(operation),
                fw::format("%s - %@ : %@", "SFMarker", "operation not available", fw::format("-[%@ %s]", item->className(), operation)));
}

void flushLastBaseHeights(const fw::Set& items)
{
    for (const fw::Value& v : items)
        if (auto* xml = dynamic_cast<ISFItem_XMLSelectable*>(v.toObject()))
            xml->flushLastBaseHeight();
        else
            notAnItemOf(v.toObject(), "flushLastBaseHeight");
}
}  // namespace

SFMarker* SFMarker::currentInstance = nullptr;

// ---------------------------------------------------------------------------
// Dock and undock requests

FW_DEFINE_CLASS(GapWallPair, fw::Object, fw::NotArchivable)

GapWallPair* GapWallPair::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[GapWallPair init]", className());
    return this;
}

GapWallPair* GapWallPair::initWithGap(fw::Object* gap, fw::Object* wall)
{
    _gap = fw::Ref<fw::Object>(gap);
    _wall = fw::Ref<fw::Object>(wall);
    return this;
}

// Each request makes a new pair object, so comparing pointers would never find an earlier request
// for the same gap and wall. The result is borrowed from the vector and is null when no pair is
// equal.
GapWallPair* GapWallPair::equivalentInPairs(const std::vector<fw::Ref<fw::Object>>& pairs) const
{
    for (const auto& p : pairs)
        if (auto* pair = dynamic_cast<GapWallPair*>(p.get()); pair && isEqualToGapWallPair(*pair))
            return pair;
    return nullptr;
}

QString GapWallPair::description() const
{
    return fw::format("(%@, %@)", _gap ? _gap->description() : QString("nil"), _wall ? _wall->description() : QString("nil"));
}

// ---------------------------------------------------------------------------
// Context and lists

SFAccessorContext::SFAccessorContext(AccessorDoc* accessor, SFMarker* marker) : SFContext(accessor, marker) { bindScene(); }

AccessorServices* SFAccessorContext::services() const { return accessor ? accessor->services.get() : nullptr; }

void SFAccessorContext::bindScene()
{
    // A document without a scene (no window yet) has neither, and the flush sends nothing.
    scene = accessor && accessor->document ? accessor->document->scene() : nullptr;
    sceneNode = scene ? scene->sceneNode() : nullptr;
}

FW_DEFINE_CLASS(SFMarkerArray, fw::Object, fw::NotArchivable)

void SFMarkerArray::append(fw::Object* item)
{
    // Both containers change together: items_ keeps the order and the references, members_ the
    // plain pointers for lookup. In a list that takes duplicates, items_ repeats an item that
    // members_ holds once.
    items_.emplace_back(item);
    members_.insert(item);
}

bool SFMarkerArray::addObject(fw::Object* item)
{
    if (!item || containsObject(item))
        return false;
    append(item);
    return true;
}

void SFMarkerArray::addObjectsFromArray(const fw::Array& items)
{
    for (const fw::Value& v : items)
        addObject(v.toObject());
}

void SFMarkerArray::addObjectsFromSet(const fw::Set& items)
{
    for (const fw::Value& v : items)
        addObject(v.toObject());
}

void SFMarkerArray::removeObject(fw::Object* item)
{
    if (!containsObject(item))
        return;
    // Takes out every occurrence and keeps the order of the rest: removing a from [a, b, a] leaves
    // [b]. That is why a single erase from members_ is enough, also where duplicates are allowed.
    items_.erase(std::remove_if(items_.begin(), items_.end(), [item](const auto& r) { return r.get() == item; }),
                 items_.end());
    members_.erase(item);
}

void SFMarkerArray::removeAllObjects()
{
    items_.clear();
    // Clearing keeps the buckets of the largest content ever held and zeroes them all, so after a
    // plan's load every later action would pay for the whole plan: a fresh set starts small.
    if (!members_.empty())
        members_ = {};
}

QString SFMarkerArray::description() const
{
    QStringList parts;
    for (const auto& i : items_)
        parts.append(i->description());
    return "(" + parts.join(", ") + ")";
}

bool SFMarkerList::add(fw::Object* item)
{
    // Without duplicates an item keeps the place of its first request, and later requests answer
    // false. With duplicates only null is refused.
    if (!duplicates_)
        return addObject(item);
    if (!item)
        return false;
    append(item);
    return true;
}

SFMarkerData::SFMarkerData()
{
    // The names stand in ListId order, because the list built at index i takes names[i] and is
    // later reached by its enum value. A name out of place would label the wrong list in the log
    // of unprocessed commands.
    static const char* const names[SFMarker::ListCount] = {
        "cmdsEndUpdateObjects", "cmdsChangeCGIDs", "cmdsChange3DTransform", "cmdsReloadXMLModels",
        "cmdsChangeBaseHeight", "cmdsUpdateWallMaterials", "cmdsUpdateWindowLights", "cmdsDockModelToWalls",
        "cmdsUndockModelFromWalls", "cmdsRemoveWindowLightSourceNodes", "cmdsRebuildWindowLightSourceNodes",
        "cmdsUpdateVertices", "cmdsChangeCGIDsOnLeftSide", "cmdsChangeCGIDsOnRightSide", "cmdsUpdateLeftMaterial",
        "cmdsUpdateRightMaterial", "cmdsUpdateFloorMaterial", "cmdsUpdateCeilingMaterial", "needsInspectorUpdate"};
    allLists.reserve(SFMarker::ListCount);
    // Only cmdsEndUpdateObjects takes duplicates. Two EndUpdateItems calls that both reach one
    // wall queue it twice, so neither end request is lost.
    for (int i = 0; i < SFMarker::ListCount; ++i)
        allLists.emplace_back(names[i], i == SFMarker::cmdsEndUpdateObjects);
}

SFMarkerData& SFMarkerData::shared()
{
    static SFMarkerData* data = new SFMarkerData;  // lives for the process
    return *data;
}

SFMarkerData& GetSFMarkerData() { return SFMarkerData::shared(); }

bool SFMarkerData::hasPendingWork() const
{
    // needsInspectorUpdate counts too, so a request for the inspector alone is enough to cause a
    // flush.
    for (const auto& l : allLists)
        if (!l.isEmpty())
            return true;
    return !vanishingItems.empty() || wncGeometryDidChangeFully || floorStructureDidChange ||
        exteriorWallMaterialDidChange || sunlightModeDidChange;
}

// Returns the shared state to empty, including the mark that says which scene the work is held
// for. Nothing is delivered, so the requests are lost to the scene.
void SFMarkerData::discard()
{
    for (auto& l : allLists)
        l.clear();
    vanishingItems.clear();
    vanishingKeep.clear();
    wncGeometryDidChangeFully = floorStructureDidChange = exteriorWallMaterialDidChange = sunlightModeDidChange = false;
    heldForScene = fw::WeakRef<fw::Object>();
    isHeld = false;
}

// ---------------------------------------------------------------------------
// Life of the marker

SFMarker::SFMarker(AccessorDoc* bound) : SFAccessorContext(bound, this), boundAccessor(bound), data(&GetSFMarkerData())
{
    if (currentInstance)
        fw::logf("%s - %@ != NULL", "SFMarker", "SFMarker::currentInstance");
    currentInstance = this;
    // Work held back for another document's scene (or one gone since) must not reach this one.
    if (data->isHeld && data->heldForScene.lock().get() != (scene ? scene->sceneObject() : nullptr)) {
        fw::logf("%s - %@", "SFMarker", "held scene commands of another scene discarded");
        data->discard();
    }
}

SFMarker::~SFMarker()
{
    // A marker that has since been replaced as the current one must not clear its successor's
    // pointer.
    if (currentInstance == this)
        currentInstance = nullptr;
}

// Only the outermost call uses its accessor; nested calls get the existing marker whatever they
// pass. Retain, retain, release, release takes the count through 1, 2, 1, 0, and the marker lives
// until the last release.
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
    // A release without a retain is logged with the count it would have led to, -1 for a count of
    // 0, and leaves the count as it was. Otherwise the next retain would start below zero and
    // create no marker.
    if (gRetainCount <= 0) {
        fw::logf("%s - %@ : %i", "ReleaseSFMarker", "invalid", gRetainCount - 1);
        return;
    }
    if (--gRetainCount == 0) {
        if (!SFMarker::currentInstance)
            fw::logf("%s - %@ == NULL", "ReleaseSFMarker", "SFMarker::currentInstance");
        // Deleting does not flush. Whatever Validate has not sent stays in the shared data for the
        // next marker.
        delete SFMarker::currentInstance;
    }
}

int SFMarkerRetainCount() { return gRetainCount; }

// The accessor the whole-model requests run under: the live one. A marker can outlive the
// accessor it was made for when a holder never released it.
static AccessorDoc* liveAccessor() { return GetCurrentAccessor(); }
static AccessorServices* liveServices()
{
    AccessorDoc* a = liveAccessor();
    return a ? a->services.get() : nullptr;
}

// ---------------------------------------------------------------------------
// Queueing

void SFMarker::AddToList(ListId list, fw::Object* item) { data->allLists[size_t(list)].add(item); }

bool SFMarker::isQueued(ListId list, fw::Object* item) const { return data->allLists[size_t(list)].contains(item); }

void SFMarker::AddChangeCGIDsOnLeftSide(fw::Object* wall)
{
    // The wall is adjusted at once, while the scene command waits for the flush. An item that is
    // not a wall is queued without the adjustment. services may be null when there is no live
    // accessor.
    if (auto* w = dynamic_cast<Wall*>(wall)) {
        AccessorServices* services = liveServices();
        w->fieAdjustToChangeForKeyPath("leftSideCeiling", fw::Value(w->leftSideCeiling(services)), w, services);
    }
    AddToList(cmdsChangeCGIDsOnLeftSide, wall);
}

void SFMarker::AddChangeCGIDsOnRightSide(fw::Object* wall)
{
    if (auto* w = dynamic_cast<Wall*>(wall)) {
        AccessorServices* services = liveServices();
        w->fieAdjustToChangeForKeyPath("rightSideCeiling", fw::Value(w->rightSideCeiling(services)), w, services);
    }
    AddToList(cmdsChangeCGIDsOnRightSide, wall);
}

void SFMarker::AddReloadModel(fw::Object* item, bool needsInspector)
{
    // A reload always brings a transform with it, and _flush sends the reload list first, so the
    // transform is applied to the model just loaded.
    AddToList(cmdsReloadXMLModels, item);
    AddToList(cmdsChange3DTransform, item);
    if (needsInspector)
        AddToList(needsInspectorUpdate, item);
}

// The latest request wins for a gap and wall: it joins its own list and cancels the equal one in
// the opposite list. Undock (g, w) followed by dock (g, w) leaves only the dock; a pair with
// another wall is untouched.
void SFMarker::_addGapWallPair(ListId own, ListId opposite, fw::Object* gap, fw::Object* wall)
{
    if (!gap || !wall)
        return;
    auto pair = fw::make<GapWallPair>();
    pair->initWithGap(gap, wall);
    SFMarkerList& mine = data->allLists[size_t(own)];
    if (!pair->equivalentInPairs(mine.items())) {
        // The 2D geometry is invalidated and a full update requested only for a pair not yet
        // queued; repeating a request changes nothing here.
        if (AccessorDoc* a = liveAccessor()) {
            if (a->updateMap)
                a->updateMap->trigger(UpdateMap::WNC_2D_GEOMETRY).Invalidate();
            a->fullUpdateRequested = true;
        }
        mine.add(pair.get());
    }
    SFMarkerList& theirs = data->allLists[size_t(opposite)];
    // Each round removes the pair it found, so the loop ends when no equal pair is left.
    while (GapWallPair* equal = pair->equivalentInPairs(theirs.items()))
        theirs.remove(equal);
}

void SFMarker::AddDockModelToWall(fw::Object* gap, fw::Object* wall)
{
    _addGapWallPair(cmdsDockModelToWalls, cmdsUndockModelFromWalls, gap, wall);
}

void SFMarker::AddUndockModelFromWall(fw::Object* gap, fw::Object* wall)
{
    _addGapWallPair(cmdsUndockModelFromWalls, cmdsDockModelToWalls, gap, wall);
}

void SFMarker::AddVanishingItem(fw::Object* item)
{
    // vanishingItems holds plain pointers for lookup, and vanishingKeep holds the references that
    // keep them valid until the flush. The insert result stops a second reference for an item
    // already marked.
    if (item && data->vanishingItems.insert(item).second)
        data->vanishingKeep.emplace_back(item);
}

// ---------------------------------------------------------------------------
// Flags and whole-model requests

void SFMarker::SetWNCGeometryDidChangeFully()
{
    data->wncGeometryDidChangeFully = true;
    // The request goes to the live accessor; the flag itself is set even when there is none and
    // waits for InvokeAllSceneUpdates.
    if (AccessorDoc* a = liveAccessor())
        a->fullUpdateRequested = true;
}

void SFMarker::SetFloorStructureDidChange()
{
    AccessorDoc* a = liveAccessor();
    if (IACBehaviour* b = a ? a->behaviour : nullptr) {
        // The last base heights are flushed before the stairs are synchronised with the floors.
        // Both happen now, while the items hear of the new structure only in _flush.
        const fw::Ref<fw::Set> xml = b->XMLSelectablesInBuilding();
        flushLastBaseHeights(*xml);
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
    // Nothing is sent here: the walls, nodes and ceilings side goes to the vertex list and the
    // models to the transform list. The lists refuse repeats, so calling this several times before
    // a flush costs no extra deliveries.
    const fw::Ref<fw::Set> xml = b->XMLSelectablesInBuilding();
    flushLastBaseHeights(*xml);
    const fw::Ref<fw::Set> wnc = b->WNCSelectablesInBuilding();
    for (const fw::Value& v : *wnc)
        AddToList(cmdsUpdateVertices, v.toObject());
    for (const fw::Value& v : *xml)
        AddToList(cmdsChange3DTransform, v.toObject());
}

void SFMarker::SetExteriorWallMaterialDidChange(bool alsoStairs)
{
    // The flag is set before the early return, so the exterior faces are updated even when the
    // stairs are left out or no building is reachable.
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

// Answers the surroundings of the given items, each object once and in first-seen order. Nodes,
// walls and room surfaces contribute through their nodes, XML selectables only themselves, and
// other kinds nothing.
fw::Ref<fw::Array> SFMarker::affectedSetOfItems(const fw::Array& items)
{
    auto result = fw::make<fw::Array>();
    std::unordered_set<fw::Object*> seen;
    auto add = [&](fw::Object* o) {
        if (o && seen.insert(o).second)
            result->addObject(fw::Value(o));
    };
    AccessorServices* services = liveServices();
    auto expandNode = [&](Node* node) {
        if (!node)
            return;
        // Goes one wall beyond the node. With walls A-B and B-C, expanding A reaches B, whose
        // walls add both A-B and B-C with nodes A, B and C, their side ceilings and their gaps. A
        // node without walls adds nothing.
        for (const auto& w : node->walls()) {
            Node* other = w->counterPart(node);
            if (!other)
                continue;
            for (const auto& wall : other->walls()) {
                add(wall.get());
                add(wall->originNode());
                add(wall->destinationNode());
                add(wall->leftSideCeiling(services));
                add(wall->rightSideCeiling(services));
                if (fw::Array* gaps = wall->gaps())
                    for (const fw::Value& g : *gaps)
                        add(g.toObject());
            }
        }
    };
    for (const fw::Value& v : items) {
        fw::Object* item = v.toObject();
        if (auto* node = dynamic_cast<Node*>(item)) {
            expandNode(node);
        } else if (auto* wall = dynamic_cast<Wall*>(item)) {
            expandNode(wall->originNode());
            expandNode(wall->destinationNode());
        } else if (auto* surface = dynamic_cast<IRoomSurfaceItem*>(item)) {
            for (fw::Object* n : surface->roomNodesInOrder())
                expandNode(dynamic_cast<Node*>(n));
        } else if (auto* selectable = dynamic_cast<Selectable*>(item); selectable && selectable->isXMLSelectable()) {
            add(item);
        }
    }
    return result;
}

void SFMarker::BeginUpdateItems(const fw::Array& items, const QString&)
{
    // The scene holds back its own updates of the affected items until the flush ends them.
    const fw::Ref<fw::Array> affected = affectedSetOfItems(items);
    if (scene)
        scene->beginUpdateItems(*affected);
}

void SFMarker::EndUpdateItems(const fw::Array& items, const QString&)
{
    // The affected set is computed afresh from the items as they are now. The ends are only queued
    // here; _flush passes them to the scene.
    const fw::Ref<fw::Array> affected = affectedSetOfItems(items);
    for (const fw::Value& v : *affected)
        AddToList(cmdsEndUpdateObjects, v.toObject());
}

// ---------------------------------------------------------------------------
// The flush

void SFMarker::InvokeAllSceneUpdates()
{
    AccessorDoc* a = liveAccessor();
    // The flag stays set when there is no building to ask or the scene is frozen, so the request
    // survives for a later call. _flush neither acts on this flag nor clears it.
    if (!data->wncGeometryDidChangeFully || !a || !a->behaviour || isFrozen())
        return;
    const fw::Ref<fw::Set> wnc = a->behaviour->WNCSelectablesInBuilding();
    for (const fw::Value& v : *wnc)
        if (auto* item = dynamic_cast<IRQItem*>(v.toObject()))
            item->rq_invokeAllSceneUpdates(this);
    data->wncGeometryDidChangeFully = false;
}

void SFMarker::_send(ListId id, const char* operation, bool (*deliver)(fw::Object* item, SFMarker* marker))
{
    SFMarkerList& l = data->allLists[size_t(id)];
    // A copy with its own references: a delivery may queue or remove items without disturbing the
    // loop or freeing what is still to be visited.
    const auto items = l.items();
    for (const auto& item : items)
        if (!deliver(item.get(), this))
            notAnItemOf(item.get(), operation);
    // Also drops what the deliveries added to this same list. Commands they add to a list sent
    // later in _flush still go out in the same flush.
    l.clear();
}

void SFMarker::_changeBaseHeights()
{
    // What others stand on is re-based before what stands on it; an item whose base height
    // changed has reloaded its model already.
    SFMarkerList& l = data->allLists[cmdsChangeBaseHeight];
    const auto items = l.items();
    auto underlay = [](fw::Object* o) {
        auto* xml = dynamic_cast<XMLSelectable*>(o);
        return xml && xml->doGetCanBeStackUnderlay();
    };
    // Two passes put the underlays first and keep the queue order within each group: [chair,
    // table, lamp], where only the table can be an underlay, becomes [table, chair, lamp]. The
    // plain pointers rely on the references in items.
    std::vector<fw::Object*> ordered;
    for (const auto& i : items)
        if (underlay(i.get()))
            ordered.push_back(i.get());
    for (const auto& i : items)
        if (!underlay(i.get()))
            ordered.push_back(i.get());
    for (fw::Object* o : ordered) {
        auto* xml = dynamic_cast<ISFItem_XMLSelectable*>(o);
        if (!xml)
            notAnItemOf(o, "sf_changeBaseHeight:");
        else if (xml->sf_changeBaseHeight(this))
            data->allLists[cmdsReloadXMLModels].remove(o);
    }
    l.clear();
}

void SFMarker::_flush()
{
    // The flush's own group: a light-map run that started before it throws its result away, and
    // the lighting starts again once the group is closed.
    IDocumentScene* feed = scene;
    // Held in a local so that the begin here and the end below go to the same scene.
    if (feed)
        feed->beginSceneFeed();
    // A vanishing item gets no further commands, but its queued end stays, because the scene may
    // still be holding back updates begun for it.
    for (fw::Object* v : data->vanishingItems)
        for (int i = 0; i < ListCount; ++i)
            if (i != cmdsEndUpdateObjects)
                data->allLists[size_t(i)].remove(v);
    // A dock request of a vanishing gap (or into a vanishing wall) goes with it.
    for (ListId id : {cmdsDockModelToWalls, cmdsUndockModelFromWalls}) {
        // The loop above compares the list entries themselves, which here are pairs, so it cannot
        // find a gap or wall inside one. These two lists are therefore searched by the pair's
        // members.
        SFMarkerList& l = data->allLists[size_t(id)];
        const auto pairs = l.items();
        for (const auto& p : pairs)
            if (auto* pair = dynamic_cast<GapWallPair*>(p.get()))
                if (data->vanishingItems.count(pair->gap()) || data->vanishingItems.count(pair->wall()))
                    l.remove(pair);
    }
    // The plain pointers go before the references that kept their objects alive.
    data->vanishingItems.clear();
    data->vanishingKeep.clear();
    AccessorDoc* a = liveAccessor();
    if (data->floorStructureDidChange && a && a->behaviour) {
        const fw::Ref<fw::Set> items = a->behaviour->ItemsInBuilding();
        for (const fw::Value& v : *items)
            if (auto* item = dynamic_cast<ISFItem*>(v.toObject()))
                item->sf_floorStructureDidChange(this);
            else
                notAnItemOf(v.toObject(), "sf_floorStructureDidChange:");
        // Cleared only after the items were told; without a building the flag waits for a later
        // flush. This step runs ahead of the lists, so commands the items queue in response are
        // sent below.
        data->floorStructureDidChange = false;
    }
    _send(cmdsUpdateVertices, "sf_updateVertices:", [](fw::Object* o, SFMarker* m) { return call<ISFItem>(o, [m](ISFItem& i) { i.sf_updateVertices(m); }); });
    _changeBaseHeights();
    _send(cmdsRemoveWindowLightSourceNodes, "sf_removeWindowLightSourceNode:", [](fw::Object* o, SFMarker* m) { return call<ISFItem_Gap>(o, [m](ISFItem_Gap& i) { i.sf_removeWindowLightSourceNode(m); }); });
    _send(cmdsRebuildWindowLightSourceNodes, "sf_rebuildWindowLightSourceNode:", [](fw::Object* o, SFMarker* m) { return call<ISFItem_Gap>(o, [m](ISFItem_Gap& i) { i.sf_rebuildWindowLightSourceNode(m); }); });
    // Undocking goes before docking. A gap moved from wall W1 to W2 has one pair in each list,
    // since the pairs differ, and must leave W1 before it joins W2.
    _send(cmdsUndockModelFromWalls, "sf_undockModelFromWall:sfMarker:", [](fw::Object* o, SFMarker* m) {
        auto* p = dynamic_cast<GapWallPair*>(o);
        return p && call<ISFItem_Gap>(p->gap(), [m, p](ISFItem_Gap& i) { i.sf_undockModelFromWall(p->wall(), m); });
    });
    _send(cmdsDockModelToWalls, "sf_dockModelToWall:sfMarker:", [](fw::Object* o, SFMarker* m) {
        auto* p = dynamic_cast<GapWallPair*>(o);
        return p && call<ISFItem_Gap>(p->gap(), [m, p](ISFItem_Gap& i) { i.sf_dockModelToWall(p->wall(), m); });
    });
    _send(cmdsReloadXMLModels, "sf_reload3DModel:", [](fw::Object* o, SFMarker* m) { return call<ISFItem_XMLSelectable>(o, [m](ISFItem_XMLSelectable& i) { i.sf_reload3DModel(m); }); });
    // Read before the send, which empties the list, and after the steps above, whose deliveries
    // may still have queued transforms.
    const bool transformed = !data->allLists[cmdsChange3DTransform].isEmpty();
    _send(cmdsChange3DTransform, "sf_change3DTransform:", [](fw::Object* o, SFMarker* m) { return call<ISFItem_XMLSelectable>(o, [m](ISFItem_XMLSelectable& i) { i.sf_change3DTransform(m); }); });
    _send(cmdsChangeCGIDs, "sf_changeCGIDs:", [](fw::Object* o, SFMarker* m) { return call<ISFItem>(o, [m](ISFItem& i) { i.sf_changeCGIDs(m); }); });
    _send(cmdsChangeCGIDsOnLeftSide, "sf_changeCGIDsOnLeftSide:", [](fw::Object* o, SFMarker* m) { return call<ISFItem>(o, [m](ISFItem& i) { i.sf_changeCGIDsOnLeftSide(m); }); });
    _send(cmdsChangeCGIDsOnRightSide, "sf_changeCGIDsOnRightSide:", [](fw::Object* o, SFMarker* m) { return call<ISFItem>(o, [m](ISFItem& i) { i.sf_changeCGIDsOnRightSide(m); }); });
    _send(cmdsUpdateLeftMaterial, "sf_updateLeftMaterial:", [](fw::Object* o, SFMarker* m) { return call<ISFItem>(o, [m](ISFItem& i) { i.sf_updateLeftMaterial(m); }); });
    _send(cmdsUpdateRightMaterial, "sf_updateRightMaterial:", [](fw::Object* o, SFMarker* m) { return call<ISFItem>(o, [m](ISFItem& i) { i.sf_updateRightMaterial(m); }); });
    _send(cmdsUpdateFloorMaterial, "sf_updateFloorMaterial:", [](fw::Object* o, SFMarker* m) { return call<ISFItem>(o, [m](ISFItem& i) { i.sf_updateFloorMaterial(m); }); });
    _send(cmdsUpdateCeilingMaterial, "sf_updateCeilingMaterial:", [](fw::Object* o, SFMarker* m) { return call<ISFItem>(o, [m](ISFItem& i) { i.sf_updateCeilingMaterial(m); }); });
    _send(cmdsUpdateWindowLights, "sf_updateWindowLight:", [](fw::Object* o, SFMarker* m) { return call<ISFItem_Gap>(o, [m](ISFItem_Gap& i) { i.sf_updateWindowLight(m); }); });
    // Must run before cmdsUpdateWallMaterials is sent, because it queues the docked gaps on that
    // list.
    if (data->exteriorWallMaterialDidChange)
        _updateExteriorMaterials();
    data->exteriorWallMaterialDidChange = false;
    if (data->sunlightModeDidChange)
        _updateSunlightMode();
    data->sunlightModeDidChange = false;
    _send(cmdsUpdateWallMaterials, "sf_updateWallMaterials:", [](fw::Object* o, SFMarker* m) { return call<ISFItem_Gap>(o, [m](ISFItem_Gap& i) { i.sf_updateWallMaterials(m); }); });
    // Moved models leave the graph's ray-test octrees stale.
    if (transformed)
        fw::Seam<ITemplateObjectScene>::get().invalidateMeshOctrees(a ? a->services.get() : nullptr);
    // The brackets close after the group, so that the updates they held back apply first.
    auto ended = fw::make<fw::Array>();
    for (const auto& item : data->allLists[cmdsEndUpdateObjects].items())
        ended->addObject(fw::Value(item.get()));
    data->allLists[cmdsEndUpdateObjects].clear();
    // This list has no delivery of its own. It is emptied so that it counts neither as pending
    // work nor as an unprocessed command.
    data->allLists[needsInspectorUpdate].clear();
    if (feed)
        feed->endSceneFeed();
    if (IDocumentScene* s = scene; s && ended->count() > 0)
        s->endUpdateItems(*ended);
}

namespace {
// The pointers are borrowed and the set they come from is released on return, so they are meant
// for immediate use. Without an accessor or behaviour the result is empty.
std::vector<Gap*> gapsOfBuilding(AccessorDoc* a)
{
    std::vector<Gap*> gaps;
    if (!a || !a->behaviour)
        return gaps;
    const fw::Ref<fw::Set> list = a->behaviour->GapsInBuilding();
    for (const fw::Value& v : *list)
        if (Gap* g = v.as<Gap>())
            gaps.push_back(g);
    return gaps;
}
}  // namespace

void SFMarker::_updateExteriorMaterials()
{
    AccessorDoc* a = liveAccessor();
    if (a && a->behaviour) {
        // The opacity falls back to 1 when the accessor has no document. The scene and its node
        // are then taken from the marker, so this pass writes to the scene being flushed.
        SFContext_ExteriorWallUpdate context(a, this, float(a->document ? a->document->extWallForcedOpacity() : 1));
        context.sceneNode = sceneNode;
        context.scene = scene;
        const fw::Ref<fw::Set> items = a->behaviour->ItemsInBuilding();
        for (const fw::Value& v : *items)
            if (auto* item = dynamic_cast<ISFItem*>(v.toObject()))
                item->sf_updateExtWallForcedOpacity(&context);
    }
    // The walls' and junctions' exterior faces take the brick material; the openings' reveals
    // are written again below.
    if (a && a->behaviour) {
        SFAccessorContext context(a, this);
        context.sceneNode = sceneNode;
        context.scene = scene;
        const fw::Ref<fw::Set> all = a->behaviour->ItemsInBuilding();
        for (const fw::Value& v : *all)
            if (auto* item = dynamic_cast<Selectable*>(v.toObject()); item && (dynamic_cast<Wall*>(item) || dynamic_cast<Node*>(item)))
                fw::Seam<IWallScene>::get().updateExteriorMaterials(item, &context);
    }
    // Only gaps docked to a wall are queued; _flush sends them right after the sunlight step.
    for (Gap* g : gapsOfBuilding(a))
        if (g->isDockedToWall())
            AddToList(cmdsUpdateWallMaterials, g);
}

void SFMarker::_updateSunlightMode()
{
    // Calls the gaps directly instead of queueing them, so the new mode is in place before the
    // wall materials are sent.
    for (Gap* g : gapsOfBuilding(liveAccessor()))
        g->sf_updateSunlightMode(this);
}

bool SFMarker::isFrozen() const
{
    return scene && scene->sceneFeedIsFrozen();
}

// What is left after a flush was queued on a list already sent. It is logged but not removed, so
// the next flush delivers it.
void SFMarker::_logUnprocessed() const
{
    for (const auto& l : data->allLists)
        if (!l.isEmpty())
            fw::logf("%s - %@ : %@, %@", "Validate", "cmds not processed", l.description(), QString::fromLatin1(l.name()));
}

void SFMarker::Validate()
{
    // The scene is looked up again because the one bound at construction may have gone, or a
    // window may have opened since.
    bindScene();
    if (!sceneNode) {
        // Nothing may reach a document whose scene graph does not exist (yet).
        data->discard();
        return;
    }
    if (isFrozen() || suppress3DUpdates) {
        // Kept, in order, for the first flush of this scene after it thaws: dropping them would
        // leave the 3D view behind the plan.
        if (data->hasPendingWork()) {
            data->isHeld = true;
            // scene cannot be null here, since bindScene gives a sceneNode only together with a
            // scene. The weak reference lets the next marker tell whether the held work belongs to
            // its own scene without keeping that scene alive.
            data->heldForScene = fw::WeakRef<fw::Object>(scene->sceneObject());
        }
        return;
    }
    if (!data->hasPendingWork()) {
        // With nothing pending this only resets the hold mark, which would otherwise still name a
        // scene.
        data->discard();
        return;
    }
    _flush();
    data->isHeld = false;
    data->heldForScene = fw::WeakRef<fw::Object>();
    _logUnprocessed();
}

namespace SceneFeed {
namespace {
IDocumentScene* sceneWithGraph(SFMarker* marker)
{
    return marker && marker->sceneNode ? marker->scene : nullptr;
}
}  // namespace

// True means a group was opened and needs a matching EndGroupMessages. A null marker or a scene
// without a graph opens none and answers false.
bool BeginGroupMessages(SFMarker* marker)
{
    // The document's scene as it is now: the one bound earlier may have gone since.
    if (marker)
        marker->bindScene();
    IDocumentScene* s = sceneWithGraph(marker);
    if (!s)
        return false;
    s->beginMessageGroup();
    return true;
}

void EndGroupMessages(SFMarker* marker)
{
    // Does not bind again: the end goes to the scene the marker holds at this moment, and to none
    // when it has no graph.
    if (IDocumentScene* s = sceneWithGraph(marker))
        s->endMessageGroup();
}
}  // namespace SceneFeed
