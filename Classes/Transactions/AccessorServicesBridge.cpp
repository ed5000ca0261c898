/*
 * Connects the plan objects, which know only the AccessorServices interface, with the accessor
 * that runs the action. Queries read the accessor's fields, selection calls are forwarded to it,
 * invalidations go to its update map and scene-feed requests to its marker. An accessor may lack a
 * map or a marker, so calls that need one check first and otherwise skip that step. The registry
 * hands out the services of live accessors and makes temporary ones, whose action ends when the
 * caller drops them.
 */
#include "Classes/Transactions/AccessorServicesBridge.h"

#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/IACBehaviour.h"
#include "Classes/Transactions/UpdateMap.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/SFMarker.h"

#include "Classes/Model/GraphicsBaseObject.h"

#include "Platform/Core/Log.h"

// Staged values that are not a GraphicsBaseObject are left out, so the result can be shorter than
// newSelectionCount: three staged values with one of another type give 2 here and 3 there.
std::vector<fw::Ref<GraphicsBaseObject>> AccessorServicesBridge::newSelection() const
{
    std::vector<fw::Ref<GraphicsBaseObject>> result;
    if (accessor->newSelection)
        for (const fw::Value& v : *accessor->newSelection)
            if (auto* o = v.as<GraphicsBaseObject>())
                result.emplace_back(o);
    return result;
}

size_t AccessorServicesBridge::newSelectionCount() const
{
    return accessor->newSelection ? size_t(accessor->newSelection->count()) : 0;
}

// Not filtered by type, so this may be an object that newSelection leaves out.
fw::Object* AccessorServicesBridge::firstOfNewSelection() const
{
    return newSelectionCount() > 0 ? accessor->newSelection->objectAtIndex(0).toObject() : nullptr;
}

AccessorFloor* AccessorServicesBridge::floorTransaction() const
{
    return IsAccessorFloor(accessor) ? static_cast<AccessorFloor*>(accessor) : nullptr;
}

IModelDocument* AccessorServicesBridge::modelDocument() const { return accessor->document; }

ISFQueue* AccessorServicesBridge::sceneFeedMarker() { return accessor->GetSFMarker(); }

void AccessorServicesBridge::SetSelection(GraphicsBaseObject* item) { accessor->SetSelection(item); }
void AccessorServicesBridge::AddToSelection(GraphicsBaseObject* item) { accessor->AddToSelection(item); }
void AccessorServicesBridge::RemoveFromSelection(GraphicsBaseObject* item) { accessor->RemoveFromSelection(item); }
void AccessorServicesBridge::ClearSelection() { accessor->ClearSelection(); }

// Null also when the representative exists but is not a GraphicsBaseObject.
GraphicsBaseObject* AccessorServicesBridge::GetSelectionRepresentative()
{
    return dynamic_cast<GraphicsBaseObject*>(accessor->GetSelectionRepresentative());
}

DocumentHandle* AccessorServicesBridge::document() const
{
    return accessor->document ? accessor->document->myDocument() : nullptr;
}

Building* AccessorServicesBridge::building() const { return accessor->building; }
float AccessorServicesBridge::zoomFactor() const { return accessor->zoomFactor; }
bool AccessorServicesBridge::hasUpdateMap() const { return accessor->updateMap != nullptr; }

// Looks the trigger up by name. An unknown name is logged, whereas an accessor without a map
// ignores the call silently.
void AccessorServicesBridge::invalidateTrigger(const QString& trigger)
{
    if (!accessor->updateMap)
        return;
    if (Trigger* t = accessor->updateMap->triggerNamed(trigger))
        t->Invalidate();
    else
        fw::logf("%s - %@ : %@", "invalidateTrigger", "unknown trigger", trigger);
}

void AccessorServicesBridge::markTrigger(UpdateTriggers::TriggerId trigger) { accessor->MarkTrigger(trigger); }

// Keeps its own copy of the point; a later call in the same action replaces the earlier one.
void AccessorServicesBridge::setCursorLocation(fw::Point location)
{
    if (accessor->updateMap)
        accessor->updateMap->queueContext.mouseLocation = std::make_unique<fw::Point>(location);
}

void AccessorServicesBridge::setFullUpdateRequested() { accessor->fullUpdateRequested = true; }
void AccessorServicesBridge::RebuildFieldEditors() { accessor->RebuildFieldEditors(); }

namespace {
fw::Ref<fw::Array> arrayOf(const std::vector<fw::Ref<GraphicsBaseObject>>& items)
{
    auto a = fw::make<fw::Array>();
    for (const auto& i : items)
        a->addObject(i);
    return a;
}
}  // namespace

// The marker is handed a temporary array, built from the items for this one call.
void AccessorServicesBridge::BeginUpdateItems(const std::vector<fw::Ref<GraphicsBaseObject>>& items, const QString& label)
{
    if (SFMarker* m = accessor->GetSFMarker())
        m->BeginUpdateItems(*arrayOf(items), label);
}

void AccessorServicesBridge::EndUpdateItems(const std::vector<fw::Ref<GraphicsBaseObject>>& items, const QString& label)
{
    if (SFMarker* m = accessor->GetSFMarker())
        m->EndUpdateItems(*arrayOf(items), label);
}

// Leads from a wrapped value back to its accessor; null when the value does not unwrap to
// services.
AccessorDoc* AccessorServicesBridge::accessorFromWrapped(const fw::Value& wrapped)
{
    AccessorServices* services = AccessorServices::unwrap(wrapped);
    return services ? services->transaction() : nullptr;
}

// ---------------------------------------------------------------------------
// The registry for the plan objects.

namespace {
// A temporary accessor the plan objects make and end by dropping it.
class TemporaryAccessor : public AccessorServicesBridge {
public:
    // The base is initialised first and takes the bare pointer before owned is moved from; the
    // move does not change the accessor's address. The accessor also has a bridge of its own in
    // services, so currentAccessor returns a different object from this one for the same accessor.
    explicit TemporaryAccessor(std::unique_ptr<AccessorDoc> owned)
        : AccessorServicesBridge(owned.get()), owned_(std::move(owned)) {}

private:
    // Dropping the temporary destroys the accessor, and with that its destructor ends the action.
    std::unique_ptr<AccessorDoc> owned_;
};

// Finds the model document behind a handle, asking the live accessors first so that a nested
// accessor works on the same model document as the one already open.
IModelDocument* documentFor(DocumentHandle* document)
{
    for (AccessorDoc* a : {GetCurrentAccessor(), static_cast<AccessorDoc*>(GetCurrentAccessorFloor()), GetCurrentAccessorDoc()})
        if (a && a->document && a->document->myDocument() == document)
            return a->document;
    // With no accessor open (a menu item chosen after the click's accessor closed), the document's
    // own model document.
    return IModelDocument::of(document);
}

class Registry final : public IAccessorRegistry {
public:
    // The returned services belong to the live accessor, so the pointer must not be kept beyond
    // that accessor's life. Null when none is open.
    AccessorServices* currentAccessor() override
    {
        AccessorDoc* a = GetCurrentAccessor();
        return a ? static_cast<AccessorServices*>(a->services.get()) : nullptr;
    }
    AccessorServices* currentAccessorFloor() override
    {
        AccessorFloor* a = GetCurrentAccessorFloor();
        return a ? static_cast<AccessorServices*>(a->services.get()) : nullptr;
    }
    std::unique_ptr<AccessorServices> makeDocumentAccessor(DocumentHandle* document, int reason,
                                                           bool withUpdates) override
    {
        return std::make_unique<TemporaryAccessor>(
            std::make_unique<AccessorDoc>(documentFor(document), reason, withUpdates, AccessorDoc::KindDoc));
    }
    // Needs no document, because AccessorFloor looks it up from the floor.
    std::unique_ptr<AccessorServices> makeFloorAccessor(Floor* floor, int reason, bool withUpdates) override
    {
        return std::make_unique<TemporaryAccessor>(std::make_unique<AccessorFloor>(floor, reason, withUpdates));
    }
    // Uses the given model document as it is, without the search in documentFor.
    std::unique_ptr<AccessorServices> makeAccessorOnModelDocument(IModelDocument* document, int reason,
                                                                  bool withUpdates) override
    {
        return std::make_unique<TemporaryAccessor>(
            std::make_unique<AccessorDoc>(document, reason, withUpdates, AccessorDoc::KindDoc));
    }
};
}  // namespace

// Created on the first call and shared from then on; the registry holds no state of its own.
IAccessorRegistry& transactionsAccessorRegistry()
{
    static Registry r;
    return r;
}

// ---------------------------------------------------------------------------
// Template objects and gaps

Floor* AccessorServicesBridge::floor() const
{
    // Checks the actual class, so a document accessor gives null, as does a floor accessor made
    // without a floor.
    auto* f = dynamic_cast<AccessorFloor*>(accessor);
    return f ? f->floor : nullptr;
}

namespace {
SFMarker::ListId markerList(AccessorServices::SceneFeedList list)
{
    using L = AccessorServices::SceneFeedList;
    switch (list) {
    case L::change3DTransform: return SFMarker::cmdsChange3DTransform;
    case L::changeBaseHeight: return SFMarker::cmdsChangeBaseHeight;
    case L::updateWallMaterials: return SFMarker::cmdsUpdateWallMaterials;
    case L::removeWindowLight: return SFMarker::cmdsRemoveWindowLightSourceNodes;
    case L::rebuildWindowLight: return SFMarker::cmdsRebuildWindowLightSourceNodes;
    case L::changeCGIDs: return SFMarker::cmdsChangeCGIDs;
    case L::needsInspectorUpdate: return SFMarker::needsInspectorUpdate;
    }
    // Reached only by a value outside the enumerators listed above. The switch has no default,
    // which lets compilers warn when a new enumerator has no case.
    return SFMarker::cmdsChange3DTransform;
}

// A null list gives an empty result and values without an object are skipped. The pointers are not
// retained, so they are good only while something else holds the objects.
std::vector<fw::Object*> objectsOf(fw::Array* list)
{
    std::vector<fw::Object*> out;
    if (list)
        for (const fw::Value& v : *list)
            if (fw::Object* o = v.toObject())
                out.push_back(o);
    return out;
}
}  // namespace

void AccessorServicesBridge::queueSceneFeed(SceneFeedList list, fw::Object* item)
{
    if (SFMarker* m = accessor->GetSFMarker())
        m->AddToList(markerList(list), item);
}

// False without a marker, since nothing can be queued then.
bool AccessorServicesBridge::isQueuedForSceneFeed(SceneFeedList list, fw::Object* item) const
{
    SFMarker* m = accessor->GetSFMarker();
    return m && m->isQueued(markerList(list), item);
}

void AccessorServicesBridge::queueReloadModel(fw::Object* item, bool needsInspectorUpdate)
{
    if (SFMarker* m = accessor->GetSFMarker())
        m->AddReloadModel(item, needsInspectorUpdate);
}

void AccessorServicesBridge::queueDockModel(fw::Object* gap, fw::Object* wall, bool dock)
{
    if (SFMarker* m = accessor->GetSFMarker()) {
        if (dock)
            m->AddDockModelToWall(gap, wall);
        else
            m->AddUndockModelFromWall(gap, wall);
    }
}

void AccessorServicesBridge::queueVanishing(fw::Object* item)
{
    if (SFMarker* m = accessor->GetSFMarker())
        m->AddVanishingItem(item);
}

// Invalidates the daylight trigger and records which gap caused it. The set is made on first use
// and holds a gap once, however often it is added.
void AccessorServicesBridge::addDaylightGap(fw::Object* gap)
{
    if (!accessor->updateMap || !gap)
        return;
    accessor->updateMap->trigger(UpdateMap::GAP_DAYLIGHT).Invalidate();
    QueueContext& q = accessor->updateMap->queueContext;
    if (!q.daylightGaps)
        q.daylightGaps = fw::make<fw::Set>();
    q.daylightGaps->addObject(fw::Value(gap));
}

// The full update is requested even without a map, where there is no node to invalidate.
// invalidateStairToCGUpdater follows the same pattern.
void AccessorServicesBridge::invalidateItemToCGIDUpdater()
{
    if (accessor->updateMap)
        accessor->updateMap->node(UpdateMap::itemToCGID).Invalidate();
    accessor->fullUpdateRequested = true;
}

void AccessorServicesBridge::invalidateStairToCGUpdater()
{
    if (accessor->updateMap)
        accessor->updateMap->node(UpdateMap::stairToCG).Invalidate();
    accessor->fullUpdateRequested = true;
}

// Empty when the accessor has no behaviour, the same as for a floor without walls.
std::vector<fw::Object*> AccessorServicesBridge::wallsOfSelectedFloor() const
{
    return objectsOf(accessor->behaviour ? accessor->behaviour->WallsInFloor() : nullptr);
}

std::vector<fw::Object*> AccessorServicesBridge::gapsOfSelectedFloor() const
{
    return objectsOf(accessor->behaviour ? accessor->behaviour->GapsInFloor() : nullptr);
}
