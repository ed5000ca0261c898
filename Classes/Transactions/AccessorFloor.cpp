/*
 * Stages the edits of one floor and writes them back together. The constructor copies the floor's
 * seven lists, the add and remove methods change the copies through stage and unstage, and
 * ApplyItemsToDataModel_Floor puts the result into the stored arrays. Adding and removing also
 * mark triggers of the update map, while stagedChanges_ remembers that there is something to write
 * when no map exists. Stairs are the exception: they also go straight into the stored lists of the
 * other floors they concern. The destructor settles pending removals, then commits, and only then
 * releases the copies.
 */
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Model/Selectable.h"
#include "Classes/Model/XMLSelectable.h"

#include "Classes/Transactions/IACBehaviour.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/PlanItem.h"
#include "Classes/Transactions/TransactionFloors.h"


#include "Platform/Core/Log.h"

#include <unordered_set>

// Answers identity lookups in long lists from hash sets, and collects the items that leave while a
// floor is emptied.
struct AccessorFloor::StagedIndex {
    struct Entry {
        const fw::Array* list = nullptr;
        quint64 prefix = 0;
        qint64 indexed = 0;
        std::unordered_set<const fw::Object*> objects;
    };
    // The seven staged lists, and a list of another floor now and then.
    static constexpr size_t Kept = 8;
    Entry entries[Kept];
    size_t next = 0;
    bool removingAll = false;
    // Bare pointers, which keptAlive keeps valid: a freed address could be reused by a new object,
    // which would then seem to have left.
    std::unordered_set<const fw::Object*> leaving;
    std::vector<fw::Ref<fw::Object>> keptAlive;  // until the lists let go of them

    // With 40 items indexed and one appended, only the object at index 40 is added to the set
    // before the lookup; a changed prefix stamp makes all 41 be read again.
    bool holds(const fw::Array& list, const fw::Object* item)
    {
        // Small lists are searched: an index would cost more than it saves.
        if (list.count() < 32)
            return list.indexOfObjectIdenticalTo(const_cast<fw::Object*>(item)) != fw::Array::NotFound;
        Entry* e = nullptr;
        for (Entry& k : entries)
            if (k.list == &list)
                e = &k;
        // Slots are reused in turn: the ninth new list takes slot 8 % 8 = 0.
        if (!e)
            e = &entries[next++ % Kept];
        // A reused slot still describes its former list, so it fails the first test and is emptied
        // here.
        if (e->list != &list || e->prefix != list.stampOfPrefix() || e->indexed > list.count()) {
            e->list = &list;
            e->prefix = list.stampOfPrefix();
            e->indexed = 0;
            e->objects.clear();
        }
        for (; e->indexed < list.count(); ++e->indexed)
            if (const fw::Object* o = list.objectAtIndex(e->indexed).toObject())
                e->objects.insert(o);
        return e->objects.contains(item);
    }
};

// Without a floor the accessor is still built: the base gets a null document, the problem is
// logged and the staged lists start empty.
AccessorFloor::AccessorFloor(Floor* fpFloor, int reason, bool withUpdates)
    : AccessorDoc(fpFloor ? fw::Seam<ITransactionFloors>::get().document(fpFloor) : nullptr, reason, withUpdates, KindFloor),
      index_(std::make_unique<StagedIndex>())
{
    ITransactionFloors& floors = fw::Seam<ITransactionFloors>::get();
    floor = fpFloor;
    if (!fpFloor)
        fw::logf("%s - %@ == NULL", "AccessorFloor", "fpFloor");
    // Makes a fresh array in every case, so the staged lists are not null after construction and
    // edits leave the floor's own arrays alone until the write-back.
    auto copyOf = [&](FloorList which) {
        auto a = fw::make<fw::Array>();
        if (fw::Array* source = fpFloor ? floors.floorList(fpFloor, which) : nullptr)
            a->setArray(*source);
        return a;
    };
    newWalls = copyOf(FloorList::Walls);
    newNodes = copyOf(FloorList::Nodes);
    newCeilings = copyOf(FloorList::Ceilings);
    newCeilingGroups = copyOf(FloorList::CeilingGroups);
    newGaps = copyOf(FloorList::Gaps);
    newFurnitures = copyOf(FloorList::Furnitures);
    newItems = copyOf(FloorList::Items);
    // Read after the copy is filled, so that an equal stamp at the write-back means the items were
    // left alone.
    itemsStampAtStart_ = newItems->stamp();
    // A floor accessor made while loading, or before the document holds its building, finds the
    // camera representation through its floor.
    if (!building && fpFloor)
        building = floors.building(fpFloor);
    if (!newCameraRep) {
        Building* b = fpFloor ? floors.building(fpFloor) : nullptr;
        newCameraRep = b ? floors.cameraRep(b) : nullptr;
        if (!newCameraRep)
            fw::logf("%s - %@ == NULL", "AccessorFloor", "this->newCameraRep");
    }
}

AccessorFloor::~AccessorFloor()
{
    // The commit runs while the staged lists still exist. An accessor made without updates has
    // no update graph to write its staged lists back; it writes them itself so no edit is lost.
    const bool hasUpdateGraph = updateMap != nullptr;
    // Pending removals must reach the staged lists before the commit, or the removed items would
    // be written back into the floor.
    EndRemovingAll();
    Commit();
    if (!hasUpdateGraph && stagedChanges_)
        ApplyItemsToDataModel_Floor(*this);
    newWalls = nullptr;
    newNodes = nullptr;
    newCeilings = nullptr;
    newCeilingGroups = nullptr;
    newGaps = nullptr;
    newFurnitures = nullptr;
    newItems = nullptr;
    EndAccessor();
}

// ---------------------------------------------------------------------------
// Staging

bool AccessorFloor::Holds(const fw::Array* list, const fw::Object* item)
{
    if (!list || !item)
        return false;
    // Removed items are physically still in the staged lists during the pass, so leaving decides.
    // Any other list, such as a stored one of another floor, is searched as it is.
    if (index_->removingAll && index_->leaving.contains(item) && isStagedList(list))
        return false;
    return index_->holds(*list, item);
}

bool AccessorFloor::isStagedList(const fw::Array* list) const
{
    for (const fw::Ref<fw::Array>& own : {newWalls, newNodes, newCeilings, newCeilingGroups, newGaps, newFurnitures, newItems})
        if (own.get() == list)
            return true;
    return false;
}

// A flag, not a counter: a second call changes nothing, and the first EndRemovingAll ends the
// pass.
void AccessorFloor::BeginRemovingAll() { index_->removingAll = true; }

void AccessorFloor::EndRemovingAll()
{
    if (!index_->removingAll)
        return;
    index_->removingAll = false;
    flushLeaving();
}

bool AccessorFloor::HasLeft(const fw::Object* item) const { return index_->removingAll && index_->leaving.contains(item); }

// Rebuilds the staged lists without the items in leaving, keeping the order of the rest. It does
// not look at removingAll, so stage can call it in the middle of a pass, which then goes on
// collecting.
void AccessorFloor::flushLeaving()
{
    if (index_->leaving.empty())
        return;
    for (const fw::Ref<fw::Array>& list : {newWalls, newNodes, newCeilings, newCeilingGroups, newGaps, newFurnitures, newItems}) {
        if (!list)
            continue;
        std::vector<fw::Value> rest;
        rest.reserve(size_t(list->count()));
        for (const fw::Value& v : *list)
            if (!index_->leaving.contains(v.toObject()))
                rest.push_back(v);
        // A list of 100 with 40 leaving has 60 left and is refilled; one that lost nothing is not
        // touched, so its index stays usable.
        if (qint64(rest.size()) != list->count()) {
            list->removeAllObjects();
            list->addObjectsFromArray(fw::Array(std::move(rest)));
        }
    }
    index_->leaving.clear();
    index_->keptAlive.clear();
}

// Returns true only when the kind's list took the item; AddFurniture relies on this before it
// passes a stair on to other floors.
bool AccessorFloor::stage(fw::Array& kindList, fw::Object* item)
{
    if (!item)
        return false;
    // Staged again while the floor empties: what left goes first, as it would have.
    flushLeaving();
    // An object is staged once: a second add would put it twice into the floor's lists.
    if (Holds(&kindList, item)) {
        fw::logf("%s - %@ : %@", "AccessorFloor::stage", "already staged", item);
        return false;
    }
    kindList.addObject(item);
    // Checked on its own, since an item may stand in newItems while missing from its kind's list.
    if (!Holds(newItems.get(), item))
        newItems->addObject(item);
    stagedChanges_ = true;
    return true;
}

// The flag serves the destructor's own write-back when there is no update map; the node serves the
// commit when there is one.
void AccessorFloor::StagedListsReordered()
{
    stagedChanges_ = true;
    MarkNode(UpdateMap::applyItems);
}

// Takes the item out of the staged selections, the graphics layer and the staged lists. The first
// two happen even for an item that no staged list holds.
void AccessorFloor::unstage(fw::Array& kindList, fw::Object* item)
{
    if (!item)
        return;
    newSelection->removeObjectIdenticalTo(item);
    if (AccessorDoc* doc = GetCurrentAccessorDoc())
        doc->RemoveFromSelection(item);
    if (auto* object = dynamic_cast<GraphicsBaseObject*>(item))
        object->disconnectFromGraphicsLayer();
    // Must come before the item enters leaving, because from then on Holds denies that the staged
    // lists have it.
    if (Holds(&kindList, item) || Holds(newItems.get(), item))
        stagedChanges_ = true;
    if (index_->removingAll) {
        // A second removal of the same item finds it in the set and takes no further reference.
        // The lists themselves shrink later, in flushLeaving.
        if (index_->leaving.insert(item).second)
            index_->keptAlive.emplace_back(item);
        return;
    }
    // Keep the object alive while it leaves the lists.
    const fw::Ref<fw::Object> keep(item);
    kindList.removeObjectIdenticalTo(item);
    newItems->removeObjectIdenticalTo(item);
}

// Null, or an item that is not an XMLSelectable, fails the cast and marks nothing.
void AccessorFloor::markDaylight(fw::Object* item)
{
    auto* xml = dynamic_cast<XMLSelectable*>(item);
    // A lamp that comes or goes changes whether its room needs a default bulb.
    auto* lamp = dynamic_cast<Furniture*>(item);
    if (xml && (xml->emitsDayLight() || (lamp && lamp->isLightEmitter()))) {
        MarkTrigger(UpdateMap::LIGHT_COUNT);
        fullUpdateRequested = true;
    }
}

// The trigger is marked before stage decides, so a wall refused as a duplicate marks it too. Walls
// and nodes share one trigger, ceilings and their groups another, gaps and furniture a third.
void AccessorFloor::AddWall(fw::Object* wall)
{
    MarkTrigger(UpdateMap::WNC_COUNT);
    stage(*newWalls, wall);
}

void AccessorFloor::AddNode(fw::Object* node)
{
    MarkTrigger(UpdateMap::WNC_COUNT);
    stage(*newNodes, node);
}

void AccessorFloor::AddCeiling(fw::Object* ceiling)
{
    MarkTrigger(UpdateMap::CSELECTABLES_CAMERA_REP);
    stage(*newCeilings, ceiling);
}

void AccessorFloor::AddCeilingGroup(fw::Object* group)
{
    MarkTrigger(UpdateMap::CSELECTABLES_CAMERA_REP);
    stage(*newCeilingGroups, group);
}

void AccessorFloor::AddGap(fw::Object* gap)
{
    MarkTrigger(UpdateMap::XML_COUNT);
    markDaylight(gap);
    stage(*newGaps, gap);
}

void AccessorFloor::AddFurniture(fw::Object* furniture)
{
    MarkTrigger(UpdateMap::XML_COUNT);
    markDaylight(furniture);
    if (stage(*newFurnitures, furniture) && isStairItem(furniture))
        stairToOtherFloors(furniture, true);
}

namespace {
// Runs over a copy of the values, because the array passed in may be a staged list that f changes:
// RemoveCeilings(*newCeilings) would otherwise shift the list under the loop.
template <class F>
void each(const fw::Array& items, F f)
{
    const auto snapshot = items.values();
    for (const fw::Value& v : snapshot)
        f(v.toObject());
}
}  // namespace

void AccessorFloor::AddWalls(const fw::Array& a) { each(a, [this](fw::Object* o) { AddWall(o); }); }
void AccessorFloor::AddNodes(const fw::Array& a) { each(a, [this](fw::Object* o) { AddNode(o); }); }
void AccessorFloor::AddCeilings(const fw::Array& a) { each(a, [this](fw::Object* o) { AddCeiling(o); }); }
void AccessorFloor::AddCeilingGroups(const fw::Array& a) { each(a, [this](fw::Object* o) { AddCeilingGroup(o); }); }
void AccessorFloor::AddGaps(const fw::Array& a) { each(a, [this](fw::Object* o) { AddGap(o); }); }
void AccessorFloor::AddFurnitures(const fw::Array& a) { each(a, [this](fw::Object* o) { AddFurniture(o); }); }

void AccessorFloor::RemoveWall(fw::Object* wall)
{
    MarkTrigger(UpdateMap::WNC_COUNT);
    unstage(*newWalls, wall);
}

void AccessorFloor::RemoveNode(fw::Object* node)
{
    MarkTrigger(UpdateMap::WNC_COUNT);
    unstage(*newNodes, node);
}

void AccessorFloor::RemoveCeiling(fw::Object* ceiling)
{
    MarkTrigger(UpdateMap::CSELECTABLES_CAMERA_REP);
    unstage(*newCeilings, ceiling);
}

void AccessorFloor::RemoveCeilingGroup(fw::Object* group)
{
    MarkTrigger(UpdateMap::CSELECTABLES_CAMERA_REP);
    unstage(*newCeilingGroups, group);
}

void AccessorFloor::RemoveCeilings(const fw::Array& a) { each(a, [this](fw::Object* o) { RemoveCeiling(o); }); }
void AccessorFloor::RemoveCeilingGroups(const fw::Array& a) { each(a, [this](fw::Object* o) { RemoveCeilingGroup(o); }); }

void AccessorFloor::RemoveGap(fw::Object* gap)
{
    MarkTrigger(UpdateMap::XML_COUNT);
    markDaylight(gap);
    unstage(*newGaps, gap);
}

void AccessorFloor::RemoveFurniture(fw::Object* furniture)
{
    MarkTrigger(UpdateMap::XML_COUNT);
    markDaylight(furniture);
    // unstage may drop the last reference, yet the stair test and relevantFloors still need the
    // object.
    const fw::Ref<fw::Object> keep(furniture);
    unstage(*newFurnitures, furniture);
    if (furniture && isStairItem(furniture))
        stairToOtherFloors(furniture, false);
}

// Changes the stored furniture and item lists of the other floors directly, so the effect is there
// at once, without waiting for the commit. The accessor's own floor is skipped because its lists
// are staged.
void AccessorFloor::stairToOtherFloors(fw::Object* stair, bool add)
{
    auto* selectable = dynamic_cast<Selectable*>(stair);
    if (!selectable)
        return;
    for (Floor* other : selectable->relevantFloors()) {
        if (!other || other == floor)
            continue;
        fw::Array& furnitures = *fw::Seam<ITransactionFloors>::get().floorList(other, FloorList::Furnitures);
        fw::Array& items = *fw::Seam<ITransactionFloors>::get().floorList(other, FloorList::Items);
        if (add) {
            furnitures.addObject(stair);
            items.addObject(stair);
            // An added stair lands at the end of the list, so the items are sorted again; a
            // removal keeps the order of the rest.
            if (behaviour)
                behaviour->ResortItemsInFloor(other);
        } else {
            furnitures.removeObjectIdenticalTo(stair);
            items.removeObjectIdenticalTo(stair);
        }
    }
}

// ---------------------------------------------------------------------------

ICharacteristicCache* AccessorFloor::GetCharacteristicCache() const
{
    // A cache set on this accessor goes before the document's. It is not owned, so the caller must
    // keep it alive while it is in use here.
    if (characteristicCache)
        return characteristicCache;
    return document ? document->characteristicCache() : nullptr;
}

// Only logs a mismatch and lets the action go on. Qt treats a null string as equal to an empty
// one, so without a floor an empty unique passes.
void AccessorFloor::AssertHasFloorUnique(const QString& unique) const
{
    const QString is = floor ? fw::Seam<ITransactionFloors>::get().sourceFloorUnique(floor) : QString();
    if (is != unique)
        fw::logf("%s - %@ : %@, %@", "AssertHasFloorUnique", "invalid (is, should)", is, unique);
}

// Replaces the content of the floor's stored lists with the staged copies. A missing staged list
// is logged and skipped while the others are still written, and the result is true in every case.
bool ApplyItemsToDataModel_Floor(AccessorFloor& accessor)
{
    Floor* floor = accessor.floor;
    ITransactionFloors& floors = fw::Seam<ITransactionFloors>::get();
    // Without a floor this gives null for each list, so nothing is written.
    auto stored = [&](FloorList which) { return floor ? floors.floorList(floor, which) : nullptr; };
    auto take = [](fw::Array* target, const fw::Ref<fw::Array>& staged, const char* member) {
        if (!staged) {
            fw::logf("%s - %@ == NULL", "ApplyItemsToDataModel_Floor", member);
            return;
        }
        // The stored array keeps its identity; only its content is replaced.
        if (target)
            target->setArray(*staged);
    };
    if (!accessor.newItems) {
        fw::logf("%s - %@ == NULL", "ApplyItemsToDataModel_Floor", "this->newItems");
    } else {
        // A copy the action left as it was holds nothing the floor did not hold before.
        if (accessor.newCameraRep && accessor.newItems->stamp() != accessor.itemsStampAtStart() &&
            accessor.newItems->indexOfObjectIdenticalTo(accessor.newCameraRep) != fw::Array::NotFound)
            fw::logf("%s - %@", "ApplyItemsToDataModel_Floor", "camera rep shouldn't be contained in floor items");
        if (fw::Array* items = stored(FloorList::Items))
            items->setArray(*accessor.newItems);
        else
            fw::logf("%s - %@ == NULL", "ApplyItemsToDataModel_Floor", "this->floorRefs");
    }
    take(stored(FloorList::Walls), accessor.newWalls, "this->newWalls");
    take(stored(FloorList::Nodes), accessor.newNodes, "this->newNodes");
    take(stored(FloorList::Ceilings), accessor.newCeilings, "this->newCeilings");
    take(stored(FloorList::CeilingGroups), accessor.newCeilingGroups,
         "this->newCeilingGroups");
    take(stored(FloorList::Gaps), accessor.newGaps, "this->newGaps");
    take(stored(FloorList::Furnitures), accessor.newFurnitures, "this->newFurnitures");
    return true;
}
