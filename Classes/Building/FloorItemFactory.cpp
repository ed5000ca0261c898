/*
 * Makes and deletes the plan items of one storey, and everything works on the staged lists of the
 * AccessorFloor passed in. Creation initialises an object, runs its first-load step and only then
 * adds it to its list; a failed initialisation yields null and adds nothing. Deletion announces
 * the item, checks that its list still holds it, removes it and then takes it out of the document.
 * Nodes and walls delete each other in turn, and it is the list check that ends this recursion.
 * Batches go through deleteItems, which picks the deletion for each kind and shares one furniture
 * map among the walls.
 */
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/Model/DoorWindow.h"
#include "Classes/Model/Stair.h"
#include "Classes/Model/Wall.h"
#include "Classes/Model/GraphicsView.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/VirtualWall.h"

#include "Classes/Building/Building.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/CeilingGroup.h"
#include "Classes/Building/Characteristic.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorRefs.h"
#include "Classes/Building/LibraryModels.h"
#include "Classes/Building/ModelQuery.h"
#include "Classes/Building/Room.h"

#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/CopyPasteManager.h"
#include "Classes/Transactions/IACBehaviour.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Model/ILibDataFactory.h"
#include "Classes/Transactions/PlanItem.h"
#include "Classes/Transactions/SFMarker.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/UI/View.h"

#include <unordered_map>
#include <unordered_set>

namespace {

// The object lives through the staged lists; the returned pointer stays valid while they hold it.
fw::Object* kept(const fw::Ref<fw::Object>& object)
{
    if (!object)
        return nullptr;
    // Released at the end of the current event, as a newly made object is.
    fw::Ref<fw::Object> keep = object;
    // The empty closure exists for its capture: the reference goes when the run loop destroys the
    // closure. A caller that needs the object longer must take its own reference or rely on a list
    // that holds it.
    fw::RunLoop::main().performOnMainThread([keep] {});
    return object.get();
}

// The deletions ask this before they change any list, so an item that is already gone ends its
// deletion there.
bool inList(AccessorFloor& accessor, fw::Array* list, fw::Object* item) { return accessor.Holds(list, item); }

// Steps every deletion shares before the kind's own.
void announce(fw::Object* item, AccessorFloor& accessor)
{
    // Runs before the list check of the deletions, so it can happen twice for one item, for
    // example for a node reached again through its last wall.
    accessor.RemoveFromSelection(item);
    // A view that knows the accessor gets the item as it is. A plain floor view gets it cast to
    // GraphicsBaseObject, which is null for an item of another kind.
    if (auto* view = dynamic_cast<IPlanViewDeletions*>(accessor.floorView))
        view->itemWillBeDeleted(item, accessor);
    else if (auto* plain = accessor.floorView)
        plain->itemWillBeDeleted(dynamic_cast<GraphicsBaseObject*>(item), accessor.services.get());
}

// The object's scene containers leave the document's scene.
void deconstruct(fw::Object* item, AccessorFloor& accessor)
{
    // Without a document the scene is null, and the item is still told to drop its 3D objects,
    // with that null scene.
    IDocumentScene* scene = accessor.document ? accessor.document->scene() : nullptr;
    if (auto* selectable = dynamic_cast<Selectable*>(item))
        selectable->deconstructObjects3D(scene, accessor.services.get());
}

// Steps every deletion shares after the kind's own.
void leaveDocument(fw::Object* item, AccessorFloor& accessor)
{
    // The 3D objects go first, while the item still belongs to the document; prepareDelete comes
    // last, after removeFromDocument has had its turn.
    deconstruct(item, accessor);
    if (auto* selectable = dynamic_cast<Selectable*>(item)) {
        selectable->removeFromDocument(accessor.services.get());
        selectable->prepareDelete();
    }
}

bool isValid(fw::Object* item)
{
    // Null and objects that are not a GraphicsBaseObject count as invalid, so deleteItems passes
    // over them without a call.
    auto* object = dynamic_cast<GraphicsBaseObject*>(item);
    return object && object->isValid();
}

// The furniture of the floor docked to each wall, gathered once for a batch of deletions:
// asking every piece about every wall that goes made deleting n walls cost n times the
// furniture. Pieces dock only through an edit, so the map stays true while the batch runs;
// each wall's pieces keep the order of the floor's list.
class DockedFurniture {
public:
    // Batches nest like a stack: the constructor remembers the batch that was current and the
    // destructor puts it back. Instances must therefore end in the reverse order of their making,
    // which a local variable guarantees.
    explicit DockedFurniture(AccessorFloor& accessor) : accessor_(accessor), outer_(current_) { current_ = this; }
    ~DockedFurniture() { current_ = outer_; }
    // A copy would restore current_ a second time from its own destructor and could leave it
    // pointing at a batch that has ended.
    DockedFurniture(const DockedFurniture&) = delete;
    DockedFurniture& operator=(const DockedFurniture&) = delete;

    // The batch of this accessor being run, if any.
    static DockedFurniture* of(const AccessorFloor& accessor)
    {
        // Only the innermost batch is looked at, and it must belong to this very accessor object.
        // If a batch of another accessor is nested inside, the outer one is not found and
        // undockFurnitureFrom falls back to its full scan.
        return current_ && &current_->accessor_ == &accessor ? current_ : nullptr;
    }

    // The map is built on the first question, so a batch that deletes no wall never walks the
    // furniture. The returned reference stays good as long as the batch, since the map is not
    // changed after that first build.
    const std::vector<fw::Ref<Furniture>>& dockedTo(const fw::Object* wall)
    {
        if (!built_) {
            // A flag of its own, because an empty map is also a valid result: a floor with no
            // docked furniture would otherwise be scanned again for each wall.
            built_ = true;
            if (fw::Array* furniture = accessor_.behaviour->FurnituresInFloor())
                for (const fw::Value& v : *furniture)
                    if (auto* item = v.as<Furniture>())
                        if (Wall* slide = item->slideWall())
                            byWall_[slide].emplace_back(item);
        }
        // One shared empty vector lets the method return a reference for walls without furniture,
        // and find, unlike the index operator, adds no entry for them.
        static const std::vector<fw::Ref<Furniture>> none;
        const auto it = byWall_.find(wall);
        return it == byWall_.end() ? none : it->second;
    }

private:
    AccessorFloor& accessor_;
    DockedFurniture* outer_;
    bool built_ = false;
    // Walls are keys by address only and are not kept alive here, while the furniture is held by
    // reference. A piece deleted earlier in the batch is thus still in the map, and the reader has
    // to filter it out.
    std::unordered_map<const fw::Object*, std::vector<fw::Ref<Furniture>>> byWall_;
    static thread_local DockedFurniture* current_;
};
// One current batch per thread, so batches on different threads do not see each other.
thread_local DockedFurniture* DockedFurniture::current_ = nullptr;

// A wall about to go releases the furniture sliding along it.
void undockFurnitureFrom(fw::Object* wall, AccessorFloor& accessor)
{
    fw::Array* furniture = accessor.behaviour->FurnituresInFloor();
    if (!furniture)
        return;
    // Inside a batch only the pieces gathered for this wall are told. The two checks in the loop
    // drop pieces that were deleted since the map was built, such as one listed before its wall in
    // the same deleteItems call.
    if (DockedFurniture* batch = DockedFurniture::of(accessor)) {
        for (const fw::Ref<Furniture>& item : batch->dockedTo(wall))
            if (!accessor.HasLeft(item.get()) && accessor.Holds(furniture, item.get()))
                item->wallWillBeDeleted(wall);
        return;
    }
    // Outside a batch each piece still on the floor is told, docked to this wall or not, so
    // wallWillBeDeleted has to cope with a wall that is not its own.
    for (const fw::Value& f : furniture->values())
        if (auto* item = f.as<Furniture>(); item && !accessor.HasLeft(item))
            item->wallWillBeDeleted(wall);
}
}  // namespace

// ---------------------------------------------------------------------------
// Creation

fw::Object* FloorItemFactory::createNode(const fw::Point& position, const fw::Dictionary* properties, float height,
                                         bool asDockingNode, AccessorFloor& accessor)
{
    // Without a document the unique is an empty string, which is passed on as it is.
    const QString unique = accessor.document ? accessor.document->nextNodeUnique() : QString();
    return createNode(position, properties, height, asDockingNode, accessor, unique);
}

fw::Object* FloorItemFactory::createNode(const fw::Point& position, const fw::Dictionary* properties, float height,
                                         bool asDockingNode, AccessorFloor& accessor, const QString& unique)
{
    // Set before the initialisation, so the update is requested even when no node comes out of it.
    accessor.fullUpdateRequested = true;
    auto node = fw::make<Node>();
    if (!node->initWithAccessor(accessor.services.get(), properties, position, height, unique))
        return nullptr;
    node->documentDidLoadFirstTime(accessor.services.get());
    // The node enters the list before it can become the docking node, so the floor does not refer
    // to a node its lists do not hold.
    accessor.AddNode(node.get());
    if (asDockingNode && accessor.floor)
        accessor.floor->setDockingNode(node.get());
    return kept(node);
}

// Either end may be null or not a Node: the cast then gives null, initWithAccessor receives it,
// and the steps below skip that end.
fw::Object* FloorItemFactory::createWall(fw::Object* a, fw::Object* b, const fw::Dictionary* properties, bool isVirtualWall,
                                         AccessorFloor& accessor)
{
    accessor.fullUpdateRequested = true;
    auto* origin = dynamic_cast<Node*>(a);
    auto* destination = dynamic_cast<Node*>(b);
    if (destination)
        destination->setOrigin(destination->origin());
    AccessorServices* services = accessor.services.get();
    fw::Ref<Wall> wall;
    // Both kinds end up in the same Wall reference, so everything after the initialisation is
    // shared. The reference stays empty when initialisation fails, and the half-made object goes
    // with its local variable.
    if (isVirtualWall) {
        auto made = fw::make<VirtualWall>();
        if (made->initWithAccessor(services, properties, origin, destination))
            wall = made;
    } else {
        auto made = fw::make<Wall>();
        if (made->initWithAccessor(services, properties, origin, destination))
            wall = made;
    }
    if (!wall)
        return nullptr;
    wall->documentDidLoadFirstTime(services);
    // Paired with unregisterItemKVO in deleteWall.
    wall->registerItemKVO();
    accessor.AddWall(wall.get());
    // Each end lists the wall too. deleteNode reads that list to find the walls that go with a
    // node, and deleteWall reads it to see whether a node has none left.
    if (origin)
        origin->addWall(wall.get());
    if (destination)
        destination->addWall(wall.get());
    return kept(wall);
}

fw::Object* FloorItemFactory::createFurnitureWithIncompletePath(const QString& incompletePath,
                                                                const fw::Dictionary* properties, const QString& name,
                                                                const fw::Point& pos, const fw::Dictionary* mconfigIDMapping,
                                                                bool isImported, bool isStair, fw::Object* sketchImageGray,
                                                                fw::Object* sketchImageBlue, AccessorFloor& accessor)
{
    AccessorServices* services = accessor.services.get();
    fw::Ref<Furniture> furniture;
    // A stair is a piece of furniture with its own class: it takes the same arguments, goes into
    // the same list and is deleted by deleteFurniture.
    if (isStair) {
        auto stair = fw::make<Stair>();
        if (stair->initWithAccessor(services, properties, pos, name, incompletePath, mconfigIDMapping, isImported,
                                    sketchImageGray, sketchImageBlue))
            furniture = stair;
    } else {
        auto f = fw::make<Furniture>();
        if (f->initWithAccessor(services, properties, pos, name, incompletePath, mconfigIDMapping, isImported,
                                sketchImageGray, sketchImageBlue))
            furniture = f;
    }
    if (!furniture)
        return nullptr;
    furniture->documentDidLoadFirstTime(services);
    accessor.AddFurniture(furniture.get());
    // Called after AddFurniture, so the piece is already in the staged list when it hears of its
    // creation.
    furniture->furnitureWasCreated(services);
    return kept(furniture);
}

fw::Object* FloorItemFactory::createGap(const char* className, const fw::Point& pos, bool resetFlipped_,
                                        const fw::Dictionary* properties, const QString& name,
                                        const QString& incompletePath, const fw::Dictionary* mconfigIDMapping,
                                        fw::Object* wall, AccessorFloor& accessor)
{
    AccessorServices* services = accessor.services.get();
    fw::Ref<Gap> gap;
    // The contents of the names are compared, not the pointers. Any name other than "Door" gives a
    // window, so a new kind of gap needs its own branch here.
    if (qstrcmp(className, "Door") == 0)
        gap = fw::make<Door>();
    else
        gap = fw::make<Window>();
    if (!gap->initWithAccessor(services, properties, pos, name, incompletePath, mconfigIDMapping))
        return nullptr;
    gap->documentDidLoadFirstTime(services);
    accessor.AddGap(gap.get());
    // Docking comes after AddGap, so the gap is on the floor when it meets its wall. A null wall,
    // or an object that is not a Wall, leaves the gap in the plan undocked and with a warning.
    if (auto* w = dynamic_cast<Wall*>(wall))
        gap->dockToWall(w, resetFlipped_, services);
    else
        gap->createUndockedWarning(services);
    return kept(gap);
}

fw::Object* FloorItemFactory::createDoor(const fw::Point& pos, bool resetFlipped_, const fw::Dictionary* properties,
                                         const QString& name, const QString& incompletePath,
                                         const fw::Dictionary* mconfigIDMapping, fw::Object* wall, AccessorFloor& accessor)
{
    return createGap("Door", pos, resetFlipped_, properties, name, incompletePath, mconfigIDMapping, wall, accessor);
}

fw::Object* FloorItemFactory::createWindow(const fw::Point& pos, bool resetFlipped_, const fw::Dictionary* properties,
                                           const QString& name, const QString& incompletePath,
                                           const fw::Dictionary* mconfigIDMapping, fw::Object* wall, AccessorFloor& accessor)
{
    return createGap("Window", pos, resetFlipped_, properties, name, incompletePath, mconfigIDMapping, wall, accessor);
}

// ---------------------------------------------------------------------------
// Ceilings and ceiling groups

namespace {
// May return null, so the callers test the result before they use it.
CharacteristicCache* cacheOf(AccessorFloor& accessor)
{
    return CharacteristicCache::of(accessor.GetCharacteristicCache());
}
}  // namespace

// Shared by ceilings and ceiling groups; className selects the class, the list searched for
// duplicates and the list the surface joins. The function and duplicateLog texts serve only the
// log.
fw::Object* FloorItemFactory::createSurface(const char* className, const char* function, const char* duplicateLog,
                                            fw::Object* roomObject, AccessorFloor& accessor, fw::Object* characteristic)
{
    const bool isCeiling = qstrcmp(className, "Ceiling") == 0;
    auto* room = dynamic_cast<Room*>(roomObject);
    if (!room) {
        fw::logf("%s - %@ == NULL", function, "pRoom");
        return nullptr;
    }
    fw::Array* existing = isCeiling ? accessor.behaviour->CeilingsInFloor() : accessor.behaviour->CeilingGroupsInFloor();
    // Only a log: the index's word is enough (a scan per surface made reading a plan quadratic).
    if (ItemInListForUnique(existing, room->unique(), function, false))
        fw::logf("%s - %@", function, duplicateLog);
    // A characteristic that is null or of another class reaches initWithAccessor as null.
    auto* c = dynamic_cast<Characteristic*>(characteristic);
    fw::Ref<CSelectable> surface;
    if (isCeiling) {
        auto ceiling = fw::make<Ceiling>();
        if (ceiling->initWithAccessor(accessor, room, c))
            surface = ceiling;
    } else {
        auto group = fw::make<CeilingGroup>();
        if (group->initWithAccessor(accessor, room, c))
            surface = group;
    }
    if (!surface)
        return nullptr;
    surface->documentDidLoadFirstTime(accessor.services.get());
    // Observation starts before the surface joins its list; deleteCeiling and deleteCeilingGroup
    // end it before the surface leaves the list again.
    surface->registerItemKVO();
    if (isCeiling)
        accessor.AddCeiling(surface.get());
    else
        accessor.AddCeilingGroup(surface.get());
    return kept(surface);
}

fw::Object* FloorItemFactory::createCeiling(fw::Object* room, AccessorFloor& accessor, fw::Object* characteristic)
{
    return createSurface("Ceiling", "+[FloorItemFactory createCeiling:accessor:characteristic:]",
                         "attempt to create ceiling with nodes identical to existing one!", room, accessor, characteristic);
}

fw::Object* FloorItemFactory::createCeilingGroup(fw::Object* room, AccessorFloor& accessor, fw::Object* characteristic)
{
    return createSurface("CeilingGroup", "+[FloorItemFactory createCeilingGroup:accessor:characteristic:]",
                         "attempt to create ceiling group with nodes identical to existing one!", room, accessor,
                         characteristic);
}

// Takes the characteristic the cache holds for the room's unique, or a new one when there is no
// cache, no entry or no room. A missing room is logged and refused later, in createSurface.
fw::Object* FloorItemFactory::createCeiling(fw::Object* room, AccessorFloor& accessor)
{
    CharacteristicCache* cache = cacheOf(accessor);
    auto* r = dynamic_cast<Room*>(room);
    // The reference keeps the cached characteristic alive during the creation, whatever happens to
    // the cache meanwhile.
    fw::Ref<Characteristic> c(cache && r ? cache->ceilingCharacteristicForRoomUnique(r->unique()) : nullptr);
    if (!c)
        c = fw::make<Characteristic>();
    return createCeiling(room, accessor, c.get());
}

fw::Object* FloorItemFactory::createCeilingGroup(fw::Object* room, AccessorFloor& accessor)
{
    CharacteristicCache* cache = cacheOf(accessor);
    auto* r = dynamic_cast<Room*>(room);
    // Groups have their own lookup in the cache, so a ceiling and a group of the same room do not
    // share an entry through this path.
    fw::Ref<Characteristic> c(cache && r ? cache->ceilingGroupCharacteristicForRoomUnique(r->unique()) : nullptr);
    if (!c)
        c = fw::make<Characteristic>();
    return createCeilingGroup(room, accessor, c.get());
}

// The array of vanishing surfaces is ignored: a group takes its characteristic from the cache or
// starts with a new one, and does not inherit from a shrunken or fused room as a ceiling does.
fw::Object* FloorItemFactory::createCeilingGroupWithKey(const QString& key, const fw::Dictionary& newRooms,
                                                        const fw::Array&, AccessorFloor& accessor)
{
    return createCeilingGroup(newRooms.objectForKey(key).toObject(), accessor);
}

// Looks for a characteristic in a fixed order: the cache entry for the room's unique, a vanishing
// ceiling whose room this one abbreviates, then two vanishing ceilings whose rooms it fuses. The
// result is empty when none fits, and the caller then makes a new one.
fw::Ref<fw::Object> FloorItemFactory::inheritedCharacteristic(fw::Object* roomObject, const fw::Array& vanishing,
                                                              AccessorFloor& accessor)
{
    auto* room = dynamic_cast<Room*>(roomObject);
    if (!room)
        return {};
    CharacteristicCache* cache = cacheOf(accessor);
    if (Characteristic* c = cache ? cache->ceilingCharacteristicForRoomUnique(room->unique()) : nullptr)
        return fw::Ref<fw::Object>(c);
    // Vanishing entries that are not ceilings give null here and are skipped by the loops below.
    auto ceilingOf = [](const fw::Value& v) { return v.as<Ceiling>(); };
    // A room that shrank takes over from the ceiling whose room it abbreviates.
    for (const fw::Value& v : vanishing.values())
        if (Ceiling* old = ceilingOf(v); old && old->room() && room->isAbbreviationOfRoom(old->room()))
            return Characteristic::characteristicOf(Characteristic::Abbreviated, Characteristic::Unchanged, old, false);
    // A room made of two takes over from one of them; the last matching first ceiling wins.
    fw::Ref<fw::Object> c;
    const auto list = vanishing.values();
    // Each ceiling is paired with each one in the list, itself included, so the cost grows with
    // the square of the list.
    for (const fw::Value& j : list)
        for (const fw::Value& k : list) {
            Ceiling* cj = ceilingOf(j);
            Ceiling* ck = ceilingOf(k);
            if (!cj || !ck || !cj->room() || !ck->room() || !room->isFusionOfRoom(cj->room(), ck->room()))
                continue;
            // roomCompare decides which of the two gives its characteristic: true takes the
            // ceiling of the outer loop, false that of the inner one.
            const bool takeJ = cj->room()->roomCompare(ck->room());
            c = Characteristic::characteristicOf(Characteristic::Fused, Characteristic::Unchanged, takeJ ? cj : ck, false);
            // Leaves the inner loop only, so a later outer ceiling can replace the result. With A,
            // B and C vanishing and the room matching as A with B and as B with C, the pair found
            // from A is overwritten by the one found from B.
            break;
        }
    return c;
}

fw::Object* FloorItemFactory::createCeilingWithKey(const QString& key, const fw::Dictionary& newRooms,
                                                   const fw::Array& vanishingCeilings, AccessorFloor& accessor)
{
    // A room that cannot be used passes through here: inheritedCharacteristic returns empty for
    // it, and createSurface logs it and returns null.
    fw::Object* room = newRooms.objectForKey(key).toObject();
    fw::Ref<fw::Object> c = inheritedCharacteristic(room, vanishingCeilings, accessor);
    if (!c)
        c = fw::make<Characteristic>();
    return createCeiling(room, accessor, c.get());
}

fw::Object* FloorItemFactory::createFurnitureWithLibData(fw::Object* libData, const fw::Point& pos,
                                                         fw::Object* sketchImageGray, fw::Object* sketchImageBlue,
                                                         AccessorFloor& accessor)
{
    // The library model decides between stair and plain furniture. The facts are held in a local
    // because the mapping is handed on as a raw pointer that must last for the whole call.
    const LibraryModelFacts model = fw::Seam<ILibraryModels>::get().factsOf(libData);
    return createFurnitureWithIncompletePath(model.incompletePath, nullptr, model.localizedName, pos,
                                             model.mconfigIDMapping.get(), model.representsImportedModel,
                                             model.representsStairModel, sketchImageGray, sketchImageBlue, accessor);
}

fw::Object* FloorItemFactory::createDoor(const fw::Point& pos, bool resetFlipped_, fw::Object* libData, fw::Object* wall,
                                         AccessorFloor& accessor)
{
    // No properties are passed, so a door from the library gets only the model's name, path and
    // mapping.
    const LibraryModelFacts model = fw::Seam<ILibraryModels>::get().factsOf(libData);
    return createDoor(pos, resetFlipped_, nullptr, model.localizedName, model.incompletePath,
                      model.mconfigIDMapping.get(), wall, accessor);
}

fw::Object* FloorItemFactory::createWindow(const fw::Point& pos, bool resetFlipped_, fw::Object* libData, fw::Object* wall,
                                           AccessorFloor& accessor)
{
    const LibraryModelFacts model = fw::Seam<ILibraryModels>::get().factsOf(libData);
    return createWindow(pos, resetFlipped_, nullptr, model.localizedName, model.incompletePath,
                        model.mconfigIDMapping.get(), wall, accessor);
}

namespace {
// The library model of an incomplete path, through the document's library.
fw::Object* libDataForPath(const char* function, const QString& incompletePath, AccessorFloor& accessor)
{
    // Both a missing document and a document without a library factory end here with null, and the
    // callers then make no gap.
    ILibDataFactory* factory = accessor.document ? accessor.document->libDataFactory() : nullptr;
    if (!factory) {
        PlanItem::logAbsentOnce(function, "libDataFactory");
        return nullptr;
    }
    fw::Object* libData = factory->libDataObjectForIncompletePath(incompletePath);
    // A gap without its model would be an empty shell in the plan: nothing is made.
    if (!libData)
        fw::logf("%s - %@ == NULL ( %@ )", function, "libData", incompletePath);
    return libData;
}

// Answers with an empty path, which createDoor and createWindow take as having no default model,
// so they return null.
struct AbsentGapToolDefaults final : IGapToolDefaults {
    QString defaultDoorModelIncompletePath() override
    {
        fw::logMissing("+[GapTool defaultDoorModelIncompletePath]");
        return {};
    }
    QString defaultWindowModelIncompletePath() override
    {
        fw::logMissing("+[GapTool defaultWindowModelIncompletePath]");
        return {};
    }
};
}  // namespace

IGapToolDefaults& IGapToolDefaults::absent()
{
    // A function-local static is built at the first call, so it does not depend on the order in
    // which the globals of other files are initialised.
    static AbsentGapToolDefaults a;
    return a;
}
FW_SEAM_NAME(IGapToolDefaults);

fw::Object* FloorItemFactory::createDoor(const fw::Point& pos, bool resetFlipped_, const QString& incompletePath,
                                         fw::Object* wall, AccessorFloor& accessor)
{
    fw::Object* libData =
        libDataForPath("+[FloorItemFactory createDoor:resetFlipped_:incompletePath:wall:accessor:]", incompletePath, accessor);
    // Each shorter overload supplies one missing argument and calls the next: default path, then
    // library model, then the model's name and mapping, and at last createGap. A null at any stage
    // ends the chain.
    return libData ? createDoor(pos, resetFlipped_, libData, wall, accessor) : nullptr;
}

fw::Object* FloorItemFactory::createWindow(const fw::Point& pos, bool resetFlipped_, const QString& incompletePath,
                                           fw::Object* wall, AccessorFloor& accessor)
{
    fw::Object* libData = libDataForPath("+[FloorItemFactory createWindow:resetFlipped_:incompletePath:wall:accessor:]",
                                         incompletePath, accessor);
    return libData ? createWindow(pos, resetFlipped_, libData, wall, accessor) : nullptr;
}

fw::Object* FloorItemFactory::createDoor(const fw::Point& pos, bool resetFlipped_, fw::Object* wall, AccessorFloor& accessor)
{
    const QString path = fw::Seam<IGapToolDefaults>::get().defaultDoorModelIncompletePath();
    // An empty path stops here, so the library is not asked for a model with no path.
    return path.isEmpty() ? nullptr : createDoor(pos, resetFlipped_, path, wall, accessor);
}

fw::Object* FloorItemFactory::createWindow(const fw::Point& pos, bool resetFlipped_, fw::Object* wall,
                                           AccessorFloor& accessor)
{
    const QString path = fw::Seam<IGapToolDefaults>::get().defaultWindowModelIncompletePath();
    return path.isEmpty() ? nullptr : createWindow(pos, resetFlipped_, path, wall, accessor);
}

// ---------------------------------------------------------------------------
// Multi-selection representative

namespace {
// Makes no representative, so createMultiSelectionRep returns null while this is in use.
struct AbsentMultiSelectionReps final : IMultiSelectionReps {
    fw::Ref<fw::Object> makeAttachedRep(const fw::Array&, AccessorFloor&) override
    {
        fw::logMissing("-[MultiSelectionRep initWithAccessor:items:]");
        return {};
    }
    void detachRep(fw::Object*) override { fw::logMissing("-[SelectableBox setAttachedMultiSelectionRep:]"); }
};
}  // namespace

IMultiSelectionReps& IMultiSelectionReps::absent()
{
    static AbsentMultiSelectionReps a;
    return a;
}
FW_SEAM_NAME(IMultiSelectionReps);

// The building holds at most one representative, in its BuildingRefs, and this replaces it.
fw::Object* FloorItemFactory::createMultiSelectionRep(const fw::Array& items, AccessorFloor& accessor)
{
    if (!accessor.building) {
        fw::logf("%s - %@ == NULL", "+[FloorItemFactory createMultiSelectionRep:accessor:]", "buildingRefs");
        return nullptr;
    }
    BuildingRefs& refs = accessor.building->buildingRefs();
    // The old one goes before the new one is made. If making the new one fails, the building is
    // left with none.
    if (refs.multiSelectionRep)
        deleteMultiSelectionRep(refs.multiSelectionRep.get(), accessor);
    fw::Ref<fw::Object> rep = fw::Seam<IMultiSelectionReps>::get().makeAttachedRep(items, accessor);
    if (!rep)
        return nullptr;
    PlanItem::invalidateBounds(rep.get());
    refs.multiSelectionRep = rep;
    // Needs no delayed release as in kept, because the building's reference holds the
    // representative until it is replaced or deleted.
    return rep.get();
}

void FloorItemFactory::deleteMultiSelectionRep(fw::Object* rep, AccessorFloor& accessor)
{
    if (!rep)
        return;
    // The caller may pass the pointer held by the building's own reference, which is cleared
    // below, so a second reference keeps the object alive to the end.
    const fw::Ref<fw::Object> keep(rep);
    announce(rep, accessor);
    if (!accessor.building)
        return;
    BuildingRefs& refs = accessor.building->buildingRefs();
    // A representative that is no longer the building's current one is announced, but neither
    // detached nor allowed to clear the newer one.
    if (refs.multiSelectionRep.get() != rep)
        return;
    fw::Seam<IMultiSelectionReps>::get().detachRep(rep);
    PlanItem::invalidateBounds(rep);
    refs.multiSelectionRep = nullptr;
}

// ---------------------------------------------------------------------------
// Deletion

void FloorItemFactory::deleteNode(fw::Object* node, AccessorFloor& accessor)
{
    // While the floor suspends node deletion this does nothing at all, so nodes left without walls
    // stay in the plan.
    if (!node || (accessor.floor && accessor.floor->floorRefs().nodeDeletionSuspended()))
        return;
    // Set before the lock test, so a locked node stays but the full update is still requested.
    accessor.fullUpdateRequested = true;
    auto* planNode = dynamic_cast<Node*>(node);
    if (planNode && planNode->nodeLocked())
        return;
    announce(node, accessor);
    // The list may hold the last reference, and the node is still needed after RemoveNode.
    const fw::Ref<fw::Object> keep(node);
    if (!inList(accessor, accessor.behaviour->NodesInFloor(), node))
        return;
    // The floor must not go on docking to a node that has left the plan.
    if (accessor.floor && accessor.floor->dockingNode() == node)
        accessor.floor->setDockingNode(nullptr);
    // The node leaves the list before its walls are deleted. The deletion of its last wall finds
    // it empty and calls deleteNode again, and that inner call stops at the list check.
    accessor.RemoveNode(node);
    if (planNode) {
        // A copy, because each deleteWall takes its wall out of the node's own list while this
        // loop runs.
        const WallList copy = planNode->walls();
        for (const fw::Ref<Wall>& w : copy)
            deleteWall(w.get(), accessor);
    }
    leaveDocument(node, accessor);
}

void FloorItemFactory::deleteWall(fw::Object* wall, AccessorFloor& accessor)
{
    if (!wall)
        return;
    accessor.fullUpdateRequested = true;
    announce(wall, accessor);
    // The furniture is released while the wall and its ends are still whole, and, like the
    // announcement, before the list check.
    undockFurnitureFrom(wall, accessor);
    const fw::Ref<fw::Object> keep(wall);
    if (!inList(accessor, accessor.behaviour->WallsInFloor(), wall))
        return;
    auto* planWall = dynamic_cast<Wall*>(wall);
    if (planWall)
        planWall->unregisterItemKVO();
    accessor.RemoveWall(wall);
    if (planWall) {
        // The ends are held by reference, since deleting one of them below can set off further
        // deletions before the other is looked at.
        const fw::Ref<Node> origin(planWall->originNode());
        const fw::Ref<Node> destination(planWall->destinationNode());
        // The wall leaves both ends before either is tested. With a single loop the first end
        // could be deleted while the other still lists the wall.
        for (const fw::Ref<Node>& n : {origin, destination})
            if (n)
                n->removeWall(planWall);
        // A node goes with its last wall. For a wall from A to B where B has a second wall, A is
        // deleted and B stays; a locked node also stays, as deleteNode refuses it.
        for (const fw::Ref<Node>& n : {origin, destination})
            if (n && n->walls().empty())
                deleteNode(n.get(), accessor);
        // Gaps are undocked and not passed to deleteGap, so this method does not remove them from
        // the floor's list.
        planWall->undockGaps(accessor.services.get());
    }
    leaveDocument(wall, accessor);
}

void FloorItemFactory::deleteCeiling(fw::Object* ceiling, AccessorFloor& accessor)
{
    if (!ceiling)
        return;
    announce(ceiling, accessor);
    const fw::Ref<fw::Object> keep(ceiling);
    if (!inList(accessor, accessor.behaviour->CeilingsInFloor(), ceiling))
        return;
    auto* surface = dynamic_cast<CSelectable*>(ceiling);
    // The cache hears of the ceiling while it is still observed and listed. The same cache is
    // asked by room unique when a ceiling is created.
    if (CharacteristicCache* cache = cacheOf(accessor); cache && surface)
        cache->ceilingWillBeDeleted(surface);
    if (surface)
        surface->unregisterItemKVO();
    accessor.RemoveCeiling(ceiling);
    // The same order as in leaveDocument: scene first, then document, then prepareDelete.
    deconstruct(ceiling, accessor);
    if (surface) {
        surface->removeFromDocument(accessor.services.get());
        surface->prepareDelete();
    }
}

void FloorItemFactory::deleteCeilingGroup(fw::Object* group, AccessorFloor& accessor)
{
    if (!group)
        return;
    announce(group, accessor);
    const fw::Ref<fw::Object> keep(group);
    if (!inList(accessor, accessor.behaviour->CeilingGroupsInFloor(), group))
        return;
    auto* surface = dynamic_cast<CSelectable*>(group);
    // As for a ceiling, the cache is told before the group is unregistered and removed, but
    // through the call for groups.
    if (CharacteristicCache* cache = cacheOf(accessor); cache && surface)
        cache->ceilingGroupWillBeDeleted(surface);
    if (surface)
        surface->unregisterItemKVO();
    accessor.RemoveCeilingGroup(group);
    leaveDocument(group, accessor);
}

void FloorItemFactory::deleteFurniture(fw::Object* furniture, AccessorFloor& accessor)
{
    if (!furniture)
        return;
    announce(furniture, accessor);
    const fw::Ref<fw::Object> keep(furniture);
    if (!inList(accessor, accessor.behaviour->FurnituresInFloor(), furniture))
        return;
    // Furniture takes nothing else with it: the wall it slides along is left as it is.
    accessor.RemoveFurniture(furniture);
    leaveDocument(furniture, accessor);
}

void FloorItemFactory::deleteGap(fw::Object* gap, AccessorFloor& accessor)
{
    if (!gap)
        return;
    announce(gap, accessor);
    const fw::Ref<fw::Object> keep(gap);
    if (!inList(accessor, accessor.behaviour->GapsInFloor(), gap))
        return;
    accessor.RemoveGap(gap);
    if (auto* g = dynamic_cast<Gap*>(gap)) {
        // The order matters: a gap without a wall is what createGap warns about, so warnings are
        // stopped before the gap loses its wall.
        g->stopCreatingWarnings();
        g->undockFromWall(accessor.services.get());
    }
    leaveDocument(gap, accessor);
}

// Deletes the walls that only this ceiling's room uses; their nodes follow through deleteWall. If
// room A has walls 1 to 4 and room B walls 4 to 7, deleting A's ceiling removes walls 1, 2 and 3,
// and wall 4 stays for B.
void FloorItemFactory::_deleteCeilingDependentWNCs(fw::Object* ceiling, AccessorFloor& accessor)
{
    auto* surface = dynamic_cast<CSelectable*>(ceiling);
    Room* room = surface ? surface->room() : nullptr;
    if (!room)
        return;
    // The walls the other rooms' ceilings use stay: one pass over them, not one per wall.
    std::unordered_set<const IRoomWall*> used;
    const QString roomUnique = room->unique();
    if (fw::Array* ceilings = accessor.behaviour->CeilingsInFloor())
        for (const fw::Value& c : ceilings->values()) {
            // A ceiling that has already left no longer protects its walls, so deleting two
            // neighbouring rooms in one batch also removes the wall between them.
            auto* other = accessor.HasLeft(c.toObject()) ? nullptr : c.as<CSelectable>();
            Room* otherRoom = other ? other->room() : nullptr;
            if (!otherRoom || otherRoom->unique() == roomUnique)
                continue;
            for (const RoomWallRef& w : otherRoom->walls())
                used.insert(w.get());
        }
    // Collected with references before the first deletion, because deleting a wall can change what
    // the room and the other ceilings refer to. An entry that is no fw::Object becomes null, which
    // deleteWall ignores.
    std::vector<fw::Ref<fw::Object>> walls;
    for (const RoomWallRef& w : room->walls())
        if (!used.contains(w.get()))
            walls.emplace_back(dynamic_cast<fw::Object*>(w.get()));
    for (const fw::Ref<fw::Object>& w : walls)
        deleteWall(w.get(), accessor);
}

void FloorItemFactory::deleteFloorContents(const fw::Array& items, AccessorFloor& accessor)
{
    // Every wall goes, so the surfaces go first and alone: deleting them as an edit would look
    // for the walls only their room uses, and every wall deleted under a surface rebuilds it.
    std::vector<fw::Ref<fw::Object>> surfaces;
    // What remains holds no surface, so deleteItems below does not reach its ceiling branch and
    // does not search for dependent walls.
    const auto rest = fw::make<fw::Array>();
    for (const fw::Value& v : items)
        if (dynamic_cast<CSelectable*>(v.toObject()))
            surfaces.emplace_back(v.toObject());
        else
            rest->addObject(v);
    accessor.BeginRemovingAll();
    for (const fw::Ref<fw::Object>& surface : surfaces) {
        // A surface that is not a Ceiling is treated as a group.
        if (dynamic_cast<Ceiling*>(surface.get()))
            deleteCeiling(surface.get(), accessor);
        else
            deleteCeilingGroup(surface.get(), accessor);
    }
    // The lists answer the queries of what follows (the rooms of a node), so each kind leaves
    // them before the next is deleted.
    accessor.EndRemovingAll();
    accessor.BeginRemovingAll();
    deleteItems(*rest, accessor);
    accessor.EndRemovingAll();
}

void FloorItemFactory::deleteItems(const fw::Array& items, AccessorFloor& accessor)
{
    // With updateMap off there is no marker, and null is what the group calls receive.
    SFMarker* marker = accessor.updateMap ? accessor.GetSFMarker() : nullptr;
    const bool grouped = SceneFeed::BeginGroupMessages(marker);
    // Stands for the whole loop, although only undockFurnitureFrom uses it, by way of
    // DockedFurniture::of; without it each wall would scan all the furniture.
    DockedFurniture docked(accessor);
    // Works on a copy, since the caller may pass a list that the deletions themselves change.
    const auto copy = items.values();
    auto valid = isValid;
    for (const fw::Value& v : copy) {
        fw::Object* item = v.toObject();
        if (dynamic_cast<Wall*>(item)) {
            // An earlier item may have taken this one along, as a node does with its walls. A wall
            // that still passes the test meets the list check in deleteWall, so it is not removed
            // twice.
            if (valid(item))
                deleteWall(item, accessor);
        } else if (dynamic_cast<Node*>(item)) {
            if (valid(item))
                deleteNode(item, accessor);
        } else if (dynamic_cast<Furniture*>(item)) {
            if (valid(item))
                deleteFurniture(item, accessor);
        } else if (dynamic_cast<Gap*>(item)) {
            if (valid(item))
                deleteGap(item, accessor);
        } else if (dynamic_cast<Ceiling*>(item)) {
            // The ceiling must outlive its own deletion, because its room is read afterwards to
            // find the walls. The ceiling goes first so that no wall is deleted under a surface
            // that is still in the list.
            const fw::Ref<fw::Object> keep(item);
            deleteCeiling(item, accessor);
            _deleteCeilingDependentWNCs(item, accessor);
        } else if (dynamic_cast<CeilingGroup*>(item)) {
            const fw::Ref<fw::Object> keep(item);
            deleteCeilingGroup(item, accessor);
        } else if (dynamic_cast<CameraRep*>(item)) {
        } else {
            // Camera representations are left alone without a log. A null item matches none of the
            // casts and also ends here, with an empty class name.
            fw::logf("%s - %@ : %@", "+[FloorItemFactory deleteItems:accessor:]", "unhandled type",
                     item ? item->className() : QString());
        }
    }
    // Ends only a group that this call opened, so a group begun further out is not closed early.
    if (grouped)
        SceneFeed::EndGroupMessages(marker);
    // One redraw is requested for the whole batch.
    if (auto* view = accessor.floorView)
        view->setNeedsDisplay(true);
}

void FloorItemFactory::deleteSelectedItems(AccessorFloor& accessor)
{
    CopyPasteManager* manager = accessor.document ? accessor.document->copyPasteManager() : nullptr;
    if (!manager) {
        PlanItem::logAbsentOnce("+[FloorItemFactory deleteSelectedItems:]", "copyPasteManager");
        return;
    }
    // Nothing is deleted when the copy and paste manager refuses or when the accessor has no
    // selection.
    if (!manager->canDelete(accessor) || !accessor.newSelection)
        return;
    // What is deleted is the filtered selection, so the rules for what may go along or must stay
    // belong in Building::filteredForDeleting, not here.
    const fw::Ref<fw::Array> items = Building::filteredForDeleting(*accessor.newSelection);
    deleteItems(*items, accessor);
}
