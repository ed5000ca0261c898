/*
 * Holds the working state of one editing action and commits it when the action ends. An accessor
 * registers itself under its kind, copies the view's selection and, when updates are wanted, owns
 * an update map; methods change the staged state and mark triggers or nodes on that map.
 * EndAccessor runs the map once through Commit, then releases marker, selection and behaviour and
 * leaves the registry. Nested accessors are found through the registry, and
 * ApplySelectionToDataModel_Doc passes a selection on to the document accessor while a floor
 * accessor is live beside it.
 */
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/UpdateGraphSeams.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Model/GraphicsView.h"
#include "Classes/Model/Selectable.h"

#include "Classes/Transactions/AccessorBG.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/AccessorServicesBridge.h"
#include "Classes/Transactions/IACBehaviour.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/PlanItem.h"
#include "Classes/Transactions/SFMarker.h"
#include "Classes/Transactions/TransactionFloors.h"


#include "Platform/Core/Log.h"

#include <QtCore/QSet>
#include <algorithm>
#include <cmath>
#include <execinfo.h>
#include <vector>

// ---------------------------------------------------------------------------
// Registry: per kind, the live accessors in the order they were made. The current instance of
// a kind is the one made last that is still live, so when a nested accessor of a kind ends
// the outer one becomes current again.

namespace {
// Indexed without a check, so callers pass a Kind constant or test validKind first. The list
// count, the range in validKind and the name table in IncrementInstanceCount have to agree.
std::vector<AccessorDoc*>& liveAccessors(int kind)
{
    static std::vector<AccessorDoc*> lists[3];
    return lists[kind];
}

bool validKind(int kind) { return kind >= 0 && kind <= 2; }

// Describes up to 32 frames, one per line, leaving out the innermost one.
QString callStack()
{
    void* frames[32];
    const int n = backtrace(frames, 32);
    char** symbols = backtrace_symbols(frames, n);
    QStringList lines;
    for (int i = 1; i < n && symbols; ++i)
        lines << QString::fromLocal8Bit(symbols[i]);
    // backtrace_symbols returns a single allocated block, so one free covers the strings too; they
    // were copied into QStrings above. When it fails it returns null, which the loop tests and
    // free accepts.
    free(symbols);
    return lines.join(QLatin1Char('\n'));
}

void IncrementInstanceCount(AccessorDoc* accessor, int kind)
{
    static const char* const names[3] = {"IncrementDocInstanceCount", "IncrementFloorInstanceCount",
                                         "IncrementBgInstanceCount"};
    if (!validKind(kind)) {
        fw::logf("%s - unhandled case : %i", "IncrementInstanceCount", kind);
        return;
    }
    auto& live = liveAccessors(kind);
    // A second live accessor of a kind is logged but still registered below. The logged number is
    // the count before this one is added, so the first nesting reports 1.
    if (!live.empty()) {
        if (kind == AccessorDoc::KindDoc)
            fw::logf("%s - %@", names[kind], callStack());
        fw::logf("%s - %@ : %i", names[kind], "invalid instance count", int(live.size()));
    }
    live.push_back(accessor);
}

void DecrementInstanceCount(AccessorDoc* accessor, int kind)
{
    if (!validKind(kind)) {
        fw::logf("%s - unhandled case : %i", "DecrementInstanceCount", kind);
        return;
    }
    auto& live = liveAccessors(kind);
    // Removes by pointer wherever the accessor stands, so the order of ending does not matter.
    // With A and B live, ending A first leaves B current; ending B first makes A current again.
    live.erase(std::remove(live.begin(), live.end(), accessor), live.end());
}

AccessorDoc* currentOfKind(int kind)
{
    auto& live = liveAccessors(kind);
    return live.empty() ? nullptr : live.back();
}
}  // namespace

int LiveAccessorCount(int kind) { return validKind(kind) ? int(liveAccessors(kind).size()) : 0; }

AccessorDoc* GetCurrentAccessorDoc() { return currentOfKind(AccessorDoc::KindDoc); }
AccessorFloor* GetCurrentAccessorFloor() { return static_cast<AccessorFloor*>(currentOfKind(AccessorDoc::KindFloor)); }
// An accessor registers in the base constructor, before its AccessorBG part exists. During that
// time the dynamic_cast answers null instead of a half-built object.
AccessorBG* GetCurrentAccessorBG() { return dynamic_cast<AccessorBG*>(currentOfKind(AccessorDoc::KindBG)); }

// The kind decides here, not the age: a live floor accessor wins over a background one, and both
// win over a document one, even if that was made last.
AccessorDoc* GetCurrentAccessor()
{
    if (AccessorDoc* a = currentOfKind(AccessorDoc::KindFloor))
        return a;
    if (AccessorDoc* a = currentOfKind(AccessorDoc::KindBG))
        return a;
    return currentOfKind(AccessorDoc::KindDoc);
}

// These tests read the type tag set by the base constructor and answer false for null.
bool IsAccessorDoc(const AccessorDoc* a) { return a && a->type == AccessorDoc::KindDoc; }
bool IsAccessorFloor(const AccessorDoc* a) { return a && a->type == AccessorDoc::KindFloor; }
bool IsAccessorBG(const AccessorDoc* a) { return a && a->type == AccessorDoc::KindBG; }

// Reports through the log and the result and does not stop the program, so the caller has to act
// on false.
bool AssertIsAccessorDoc(const AccessorDoc* a)
{
    if (IsAccessorDoc(a))
        return true;
    fw::logf("%s - %@", "AssertIsAccessorDoc", "no accessor doc");
    return false;
}

bool AssertIsAccessorFloor(const AccessorDoc* a)
{
    if (IsAccessorFloor(a))
        return true;
    fw::logf("%s - %@", "AssertIsAccessorFloor", "no accessor floor");
    return false;
}

bool AssertIsAccessorBG(const AccessorDoc* a)
{
    if (IsAccessorBG(a))
        return true;
    fw::logf("%s - %@", "AssertIsAccessorBG", "no accessor bg");
    return false;
}

AccessorFloor* AsAccessorFloor(AccessorDoc* a)
{
    if (!IsAccessorFloor(a)) {
        fw::logf("%s - %@", "AsAccessorFloor", "no accessor floor");
        // Only a floor accessor is an AccessorFloor; anything else answers null rather than a
        // pointer of the wrong type.
        return nullptr;
    }
    return static_cast<AccessorFloor*>(a);
}

AccessorBG* AsAccessorBG(AccessorDoc* a)
{
    if (!IsAccessorBG(a)) {
        fw::logf("%s - %@", "AsAccessorBG", "no accessor bg");
        return nullptr;
    }
    return dynamic_cast<AccessorBG*>(a);
}

// ---------------------------------------------------------------------------
// Construction and end

AccessorDoc::AccessorDoc(IModelDocument* fpDocument, int reason, bool withUpdates, int kind)
    : type(kind), reason(reason)
{
    // Without a document the accessor is still built, given a behaviour and registered; building,
    // document and view keep their initial values, so later code tests them for null.
    if (fpDocument) {
        building = fpDocument->building();
        document = fpDocument;
        floorView = fpDocument->floorView();
        zoomFactor = fpDocument->zoomFactor();
    }
    behaviour = SetupBehaviour(kind, this);
    if (!fpDocument)
        fw::logf("%s - %@ == NULL", "AccessorDoc", "fpDocument");
    // From here the accessor is the current one of its kind, although constructors of derived
    // classes have not run their bodies yet.
    IncrementInstanceCount(this, kind);
    SetupUpdatesAndSelection(withUpdates);
}

namespace {
// The selection the plan view shows.
fw::Array* viewSelectionOf(GraphicsView* view)
{
    return view ? view->gvInternals()->selection.get() : nullptr;
}
}  // namespace

void AccessorDoc::SetupUpdatesAndSelection(bool withUpdates)
{
    // Without a map MarkTrigger and MarkNode do nothing and Commit returns early, so the staged
    // state is dropped at the end.
    if (withUpdates)
        updateMap = std::make_unique<UpdateMap>();
    // An accessor made for loading starts without a camera representation; CameraRepWasRecreated
    // can supply it later.
    newCameraRep = (building && reason != AccessorReason::Load) ? fw::Seam<ITransactionFloors>::get().cameraRep(building) : nullptr;
    // A separate list, so staging does not touch what the view shows. It stays non-null until
    // EndAccessor, and the selection methods rely on that.
    newSelection = fw::make<fw::Array>();
    if (fw::Array* viewSelection = viewSelectionOf(floorView))
        newSelection->setArray(*viewSelection);
}

// Serves accessors that have not ended yet. A derived class with staged members of its own has to
// call EndAccessor in its own destructor, as AccessorBG does, because those members are gone by
// now.
AccessorDoc::~AccessorDoc() { EndAccessor(); }

void AccessorDoc::EndAccessor()
{
    if (ended_)
        return;
    // Set before the commit, so a call that comes back here while the commit runs returns at once.
    ended_ = true;
    Commit();
    // A marker retained by an accessor without an update graph is released here, since its
    // commit does not run.
    if (sfMarker) {
        ReleaseSFMarker();
        sfMarker = nullptr;
    }
    // Selection and behaviour go after the commit, which reads them, and the registry entry goes
    // last. While the commit runs, lookups by kind can still find this accessor.
    newSelection = nullptr;
    ShutdownBehaviour(&behaviour);
    DecrementInstanceCount(this, type);
}

// The listed reasons force a full update by themselves; for any other reason the flag on the
// accessor decides.
bool AccessorDoc::IsFullUpdate() const
{
    switch (reason) {
    case 2: case 8: case 28: case 31: case 34: return true;
    default: return fullUpdateRequested;
    }
}

SFMarker* AccessorDoc::GetSFMarker()
{
    // While the commit flushes its marker the update graph has run and is gone: what the flush's
    // items queue or ask then goes to that marker, later in the same flush.
    if (sfMarker)
        return sfMarker;
    if (!updateMap)
        fw::logf("%s - %@", "GetSFMarker", "sf marker requires update map!");
    // The marker is retained for the current document accessor if one is live, so nested accessors
    // work for the outer one. Each accessor keeps the pointer and retains at most once, which
    // Commit or EndAccessor pairs with one release.
    AccessorDoc* current = GetCurrentAccessorDoc();
    sfMarker = RetainSFMarker(current ? current : this);
    return sfMarker;
}

void AccessorDoc::Commit()
{
    if (!updateMap || !updatesEnabled)
        return;
    // Scene updates already queued are carried out before the update graph runs.
    if (sfMarker)
        sfMarker->InvokeAllSceneUpdates();
    updateMap->Run(*this);
    // Dropping the map before the marker is validated means that triggers marked during validation
    // have no effect and the graph cannot run twice.
    updateMap.reset();
    // Tested again because the graph may have fetched a marker that did not exist before the run.
    if (sfMarker) {
        // Only the last holder validates. At a count of 2 this accessor just gives up its share,
        // and the remaining holder finds 1 when it commits.
        if (SFMarkerRetainCount() == 1)
            sfMarker->Validate();
        ReleaseSFMarker();
        sfMarker = nullptr;
    }
}

void AccessorDoc::MarkTrigger(UpdateMap::TriggerId trigger)
{
    if (updateMap)
        updateMap->trigger(trigger).Invalidate();
}

void AccessorDoc::MarkNode(UpdateMap::NodeId node)
{
    if (updateMap)
        updateMap->node(node).Invalidate();
}

// ---------------------------------------------------------------------------
// Staged selection

void AccessorDoc::invalidateEach(const fw::Array& items)
{
    // Works on a copy of the values, so the loop stays valid if the list changes meanwhile.
    const auto snapshot = items.values();
    for (const fw::Value& v : snapshot)
        PlanItem::invalidateBounds(v.toObject());
}

void AccessorDoc::addStaged(fw::Object* item)
{
    // Keeps an item from being staged twice, and spares the bounds of an item that is already in.
    if (newSelection->containsObject(item))
        return;
    newSelection->addObject(item);
    PlanItem::invalidateBounds(item);
}

void AccessorDoc::removeStaged(fw::Object* item)
{
    if (!newSelection->containsObject(item))
        return;
    newSelection->removeObject(item);
    PlanItem::invalidateBounds(item);
}

void AccessorDoc::SetSelection(fw::Object* item)
{
    if (!item) {
        fw::logf("%s - %@ == NULL", "SetSelection", "fpGBO");
        return;
    }
    // If the item is already the sole selection, nothing is marked and no update follows.
    if (newSelection->count() == 1 && newSelection->objectAtIndex(0).toObject() == item)
        return;
    MarkTrigger(UpdateMap::SELECTION);
    newSelection->removeAllObjects();
    newSelection->addObject(item);
    PlanItem::invalidateBounds(item);
}

void AccessorDoc::SetSelection(const fw::Array* items)
{
    if (!items) {
        fw::logf("%s - %@ == NULL", "SetSelection", "fpGBOs");
        return;
    }
    // An equal list is left alone, so choosing the same items again does not mark SELECTION.
    if (items->isEqual(newSelection.get()))
        return;
    MarkTrigger(UpdateMap::SELECTION);
    newSelection->setArray(*items);
    invalidateEach(*newSelection);
}

void AccessorDoc::AddToSelection(fw::Object* item)
{
    if (!item) {
        fw::logf("%s - %@ == NULL", "AddToSelection", "fpGBO");
        return;
    }
    // Marked even when the item turns out to be staged already; the removal of a single item
    // checks first.
    MarkTrigger(UpdateMap::SELECTION);
    addStaged(item);
}

void AccessorDoc::AddToSelection(const fw::Array* items)
{
    if (!items) {
        fw::logf("%s - %@ == NULL", "AddToSelection", "fpGBOs");
        return;
    }
    MarkTrigger(UpdateMap::SELECTION);
    const auto snapshot = items->values();
    for (const fw::Value& v : snapshot)
        addStaged(v.toObject());
}

void AccessorDoc::RemoveFromSelection(fw::Object* item)
{
    if (!item) {
        fw::logf("%s - %@ == NULL", "RemoveFromSelection", "fpGBO");
        return;
    }
    // Tested before marking, so removing an item that is not selected causes no selection update.
    if (!newSelection->containsObject(item))
        return;
    MarkTrigger(UpdateMap::SELECTION);
    removeStaged(item);
}

void AccessorDoc::RemoveFromSelection(const fw::Array* items)
{
    if (!items) {
        fw::logf("%s - %@ == NULL", "RemoveFromSelection", "fpGBOs");
        return;
    }
    MarkTrigger(UpdateMap::SELECTION);
    // The caller may pass the staged selection itself, which shrinks as removeStaged works through
    // it; the snapshot keeps the loop on the original items.
    const auto snapshot = items->values();
    for (const fw::Value& v : snapshot)
        removeStaged(v.toObject());
}

void AccessorDoc::ClearSelection()
{
    if (newSelection->isEmpty())
        return;
    MarkTrigger(UpdateMap::SELECTION);
    // Has to come before the list is emptied, since the list names the items whose bounds are
    // invalidated.
    invalidateEach(*newSelection);
    newSelection->removeAllObjects();
}

// Keeps the staged items that the floor's own list holds, compared by identity. With A, B and C
// staged and B and D on the floor, B remains. A null floor has no list, so the selection ends up
// empty.
void AccessorDoc::RestrictSelectionToFloor(Floor* floor)
{
    if (newSelection->isEmpty())
        return;
    MarkTrigger(UpdateMap::SELECTION);
    fw::Array* items = floor ? fw::Seam<ITransactionFloors>::get().floorList(floor, FloorList::Items) : nullptr;
    auto kept = fw::make<fw::Array>();
    for (const fw::Value& v : *newSelection)
        if (items && items->indexOfObjectIdenticalTo(v) != fw::Array::NotFound)
            kept->addObject(v);
    newSelection->setArray(*kept);
}

void AccessorDoc::SelectFloorForItem(Floor* floor, fw::Object* item)
{
    // A stair that reaches the wanted floor causes no switch. If floor 1 is selected and the stair
    // spans 1 and 2, a call with floor 2 leaves floor 1 selected. Other items, and stairs that do
    // not reach the floor, go on to the switch below.
    if (item && isStairItem(item))
        if (auto* stair = dynamic_cast<Selectable*>(item)) {
            const std::vector<Floor*> relevant = stair->relevantFloors();
            if (std::find(relevant.begin(), relevant.end(), floor) != relevant.end())
                return;
        }
    ITransactionFloors& floors = fw::Seam<ITransactionFloors>::get();
    if (building && floor && floor != floors.selectedFloor(building)) {
        floors.selectFloor(building, floor);
        // Items of the floor just left must not stay staged, so the selection is cut down to the
        // new floor right after the switch.
        RestrictSelectionToFloor(floor);
    }
}

// One staged item represents itself. None or several are represented by the building's
// multi-selection object, so an empty selection does not answer null as long as there is a
// building.
fw::Object* AccessorDoc::GetSelectionRepresentative()
{
    if (newSelection->count() == 1)
        return newSelection->objectAtIndex(0).toObject();
    return building ? fw::Seam<ITransactionFloors>::get().multiSelectionRep(building) : nullptr;
}

void AccessorDoc::RebuildFieldEditors()
{
    // With a map the rebuild waits for the commit: the flag travels in the queue context and the
    // trigger gets the fields view visited. Several calls in one action then share a single run of
    // the graph.
    if (updateMap) {
        MarkTrigger(UpdateMap::FIELDS_VIEW);
        updateMap->queueContext.rebuildFieldEditors = true;
        return;
    }
    // Without a queue the document's inspector rebuilds at once.
    fw::Seam<IViewUpdaters>::get().updateFieldsView(*this, nullptr, false);
}

// ---------------------------------------------------------------------------
// Item lists with the camera representation

fw::Ref<fw::Array> AccessorDoc::withCameraRep(fw::Array* items, const char* function)
{
    // Built as a new list, because adding the camera to the one passed in would put it into the
    // floor's own items. Null items give a list with just the camera; a missing camera is logged
    // under the caller's name and the list is returned without it.
    auto result = fw::make<fw::Array>();
    if (items)
        result->setArray(*items);
    if (newCameraRep)
        result->addObject(newCameraRep);
    else
        fw::logf("%s - %@ == NULL", function, "this->newCameraRep");
    return result;
}

fw::Ref<fw::Array> AccessorDoc::ItemsInFloorIncludingCameraRep()
{
    return withCameraRep(behaviour ? behaviour->ItemsInFloor() : nullptr, "ItemsInFloorIncludingCameraRep");
}

fw::Ref<fw::Array> AccessorDoc::ItemsInFloorIncludingCameraRep(Floor* floor)
{
    return withCameraRep(behaviour ? behaviour->ItemsInFloor(floor) : nullptr, "ItemsInFloorIncludingCameraRep");
}

fw::Ref<fw::Set> AccessorDoc::ItemsInBuildingIncludingCameraRep()
{
    // Without a behaviour the result starts as an empty set and can still receive the camera.
    fw::Ref<fw::Set> result = behaviour ? behaviour->ItemsInBuilding() : fw::make<fw::Set>();
    if (newCameraRep)
        result->addObject(newCameraRep);
    else
        fw::logf("%s - %@ == NULL", "ItemsInBuildingIncludingCameraRep", "this->newCameraRep");
    return result;
}

// ---------------------------------------------------------------------------
// Life-cycle hooks

void AccessorDoc::SetBuilding(Building* b)
{
    building = b;
    // The camera representation belongs to the building; without one it is gone too.
    if (!b)
        newCameraRep = nullptr;
}

void AccessorDoc::SetFloorView(GraphicsView* view)
{
    if (view == floorView)
        return;
    floorView = view;
    // The staged items were chosen in the previous view, so they are dropped. The selection of the
    // new view is not read in here.
    ClearSelection();
}

void AccessorDoc::SetZoomFactor(float zoom)
{
    // An unchanged zoom marks nothing. NaN counts as a change and gets through to the trigger.
    if (zoom == zoomFactor && !std::isnan(zoom))
        return;
    zoomFactor = zoom;
    MarkTrigger(UpdateMap::FV_DID_RESIZE);
}

void AccessorDoc::MarkFloorViewDidResize() { MarkTrigger(UpdateMap::FV_DID_RESIZE); }

void AccessorDoc::DetachDocument()
{
    // Just the links are cut; the staged selection and the camera stay. Code that runs later has
    // to expect null, as ApplySelectionToDataModel_Doc does for the view.
    building = nullptr;
    document = nullptr;
    floorView = nullptr;
}

void AccessorDoc::CameraRepWasRecreated(fw::Object* cameraRep)
{
    // Staged before the building is tested, so the lists that include the camera use the new
    // object even when no building is set.
    newCameraRep = cameraRep;
    if (!building) {
        fw::logf("%s - %@ == NULL", "CameraRepWasRecreated", "this->building");
        return;
    }
    fw::Seam<ITransactionFloors>::get().setCameraRep(building, cameraRep);
    if (auto* camera = dynamic_cast<CameraRep*>(cameraRep)) {
        // The camera gets its host layer before it is told that the document has loaded.
        camera->setHostGraphicsLayer(fw::Seam<ITransactionFloors>::get().layer(building));
        camera->documentDidLoadFirstTime_AccessorDoc(services.get());
    }
}

GraphicsLayer* AccessorServicesBridge::buildingLayer() const { return fw::Seam<ITransactionFloors>::get().layer(accessor->building); }

void AccessorServicesBridge::CameraRepWasRecreated(GraphicsBaseObject* cameraRep) { accessor->CameraRepWasRecreated(cameraRep); }

void AccessorDoc::SceneWasRecreated()
{
    if (!newCameraRep)
        fw::logf("%s - %@ == NULL", "SceneWasRecreated", "this->newCameraRep");
}

// Brings the furniture and item lists of the floors into line with the floors each stair reaches,
// writing to those lists directly. For a stair reaching floors 1 and 2 of three, it is added to 1
// and 2 where missing and taken off 3. Floors that a stair reaches are noted and sorted again at
// the end.
void AccessorDoc::SyncStairsWithFloors()
{
    if (!behaviour || !building)
        return;
    const fw::Ref<fw::Set> stairs = behaviour->StairsInBuilding();
    QSet<Floor*> noted;
    ITransactionFloors& floorLists = fw::Seam<ITransactionFloors>::get();
    fw::Array* floorList = floorLists.floors(building);
    const auto floors = floorList ? floorList->values() : std::vector<fw::Value>();
    for (const fw::Value& s : *stairs) {
        fw::Object* stair = s.toObject();
        auto* selectable = dynamic_cast<Selectable*>(stair);
        // A stair that is not Selectable reaches no floor and is therefore removed from all of
        // them.
        const std::vector<Floor*> relevant = selectable ? selectable->relevantFloors() : std::vector<Floor*>();
        for (const fw::Value& fv : floors) {
            Floor* f = floorLists.asFloor(fv);
            if (!f)
                continue;
            fw::Array& furnitures = *floorLists.floorList(f, FloorList::Furnitures);
            fw::Array& items = *floorLists.floorList(f, FloorList::Items);
            const bool reaches = std::find(relevant.begin(), relevant.end(), f) != relevant.end();
            if (reaches) {
                // Tested by identity in each list separately, so a stair present in one list but
                // missing from the other is completed without a duplicate.
                if (furnitures.indexOfObjectIdenticalTo(stair) == fw::Array::NotFound)
                    furnitures.addObject(stair);
                if (items.indexOfObjectIdenticalTo(stair) == fw::Array::NotFound)
                    items.addObject(stair);
                noted.insert(f);
            } else {
                furnitures.removeObjectIdenticalTo(stair);
                items.removeObjectIdenticalTo(stair);
            }
        }
    }
    // Sorting waits until all stairs are placed, so a floor shared by several stairs is sorted
    // once. Walking the floor list rather than the set gives the building's order, which a QSet
    // does not keep.
    for (const fw::Value& fv : floors)
        if (Floor* f = floorLists.asFloor(fv); f && noted.contains(f))
            behaviour->ResortItemsInFloor(f);
    // The lists were changed without the staging methods, so the nodes are marked here directly.
    MarkNode(UpdateMap::applyItems);
    MarkNode(UpdateMap::sortLevel);
}

// ---------------------------------------------------------------------------

bool ApplySelectionToDataModel_Doc(AccessorDoc& accessor)
{
    // While floor and document accessors are both live, the selection goes to the document
    // accessor's staged list and the view is left alone. False says that nothing in the view has
    // changed.
    if (LiveAccessorCount(AccessorDoc::KindFloor) > 0 && LiveAccessorCount(AccessorDoc::KindDoc) > 0) {
        AccessorDoc* doc = GetCurrentAccessorDoc();
        if (!doc) {
            fw::logf("%s - %@ == NULL", "ApplySelectionToDataModel_Doc", "AccessorDoc::currentInstance");
            return false;
        }
        // Copied before ClearSelection, because accessor may be the document accessor itself and
        // its list would then be emptied first.
        const auto staged = accessor.newSelection ? accessor.newSelection->values() : std::vector<fw::Value>();
        doc->ClearSelection();
        // Items that are no longer valid are left behind, so they do not reach the outer
        // selection.
        for (const fw::Value& v : staged)
            if (auto* item = v.as<GraphicsBaseObject>(); item && item->isValid())
                doc->AddToSelection(v.toObject());
        return false;
    }
    if (!accessor.floorView) {
        fw::logf("%s - %@ == NULL", "ApplySelectionToDataModel_Doc", "this->floorView");
        return false;
    }
    if (!accessor.newSelection) {
        fw::logf("%s - %@ == NULL", "ApplySelectionToDataModel_Doc", "this->newSelection");
        return false;
    }
    fw::Array* viewSelection = viewSelectionOf(accessor.floorView);
    if (!viewSelection)
        return false;
    // What the view shows minus what is staged, worked out before the view's list is overwritten.
    // With A and B shown and B and C staged, A is left to be deselected.
    fw::Set deselected;
    for (const fw::Value& v : *viewSelection)
        deselected.addObject(v);
    for (const fw::Value& v : *accessor.newSelection)
        deselected.removeObject(v);
    Floor* current = accessor.behaviour ? accessor.behaviour->GetFloor() : nullptr;
    for (const fw::Value& v : *accessor.newSelection) {
        auto* item = v.as<Selectable>();
        // An item of another floor is reported but stays in the selection. Items without a floor
        // are not tested.
        if (item && item->floor() && !item->isContainedInFloor(current))
            fw::logf("%s - %@", "ApplySelectionToDataModel_Doc", "invalid selection (wrong level)");
    }
    // The view's list is replaced first, so code called by the marks below already finds the new
    // selection.
    viewSelection->setArray(*accessor.newSelection);
    for (const fw::Value& v : deselected)
        if (auto* item = v.as<GraphicsBaseObject>())
            item->markAsDeselected();
    for (const fw::Value& v : *accessor.newSelection)
        if (auto* item = v.as<GraphicsBaseObject>())
            item->markAsSelected();
    // Reached even when the staged selection equals the shown one; the background counterpart
    // returns false in that case.
    return true;
}
