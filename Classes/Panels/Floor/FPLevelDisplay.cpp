#include "Classes/Panels/Floor/FPLevelDisplay.h"

#include "Classes/Panels/Floor/EditingFloorStub.h"
#include "Classes/Panels/Floor/FPDisplayingStubs.h"
#include "Classes/Panels/Floor/FloorPropertiesController.h"

#include "Classes/3D/Scene/ObjectNodeWriteContext.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/CeilingGroup.h"
#include "Classes/Building/Floor.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Model/Gap.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Stair.h"
#include "Classes/Model/VirtualWall.h"
#include "Classes/Model/Wall.h"
#include "Classes/Model/WNCAccessorScope.h"
#include "Classes/Transactions/AccessorDoc.h"

#include <QtCore/QHash>

// One map per kind, by the item's unique, and all of them in the order they were made.
struct FPLevelStubs {
    // Kinds is the number of kinds and sizes byUnique, so it has to stay last.
    enum Kind { RoomWall, FreeWall, RoomVirtualWall, NodeKind, CeilingKind, CeilingGroupKind, GapKind, FurnitureKind, StairKind, Kinds };
    QHash<QString, fw::Ref<DisplayingStub>> byUnique[Kinds];
    std::vector<fw::Ref<DisplayingStub>> all;

    // An unknown unique gives null, since value() then returns an empty reference. The cast is
    // unchecked: S must be the class stored under this kind, or a base of it.
    template <class S>
    S* find(Kind kind, const QString& unique) const
    {
        return static_cast<S*>(byUnique[kind].value(unique).get());
    }
    template <class S, class Item>
    void add(Kind kind, Item* item, EditingFloorStub* level)
    {
        if (!item)
            return;
        auto stub = fw::make<S>();
        // Decided at compile time, so a stub class needs only the init function of its own branch.
        if constexpr (std::is_base_of_v<DisplayingWallStub, S>)
            stub->initWithWall(item, level);
        else
            stub->initWithItem(item, level);
        byUnique[kind].insert(item->unique(), stub);
        all.push_back(stub);
    }
};

// Lists kept by _held, one slot per kind. An unset slot means not asked for yet; a set but empty
// vector means the floor was asked and had none.
struct FPLevelLists {
    std::optional<std::vector<Wall*>> roomWalls, freeWalls;
    std::optional<std::vector<VirtualWall*>> virtualWalls;
    std::optional<std::vector<Node*>> nodes;
    std::optional<std::vector<Ceiling*>> ceilings;
    std::optional<std::vector<CeilingGroup*>> groups;
    std::optional<std::vector<Gap*>> gaps;
    std::optional<std::vector<Furniture*>> furniture;
    std::optional<std::vector<Stair*>> stairs;
};

FPLevelDisplay::FPLevelDisplay(EditingFloorStub* level) : _level(level) {}
// Defined here, where FPLevelStubs and FPLevelLists are complete, because destroying the pointers
// that own them needs the full types.
FPLevelDisplay::~FPLevelDisplay() = default;

// --- the storey as edited ----------------------------------------------------------------------

QString FPLevelDisplay::unique() const { return _level->unique(); }
QString FPLevelDisplay::sourceFloorUnique() const { return _level->sourceFloorUnique(); }
float FPLevelDisplay::stackHeightStart() const { return _level->stackHeightStart(); }
float FPLevelDisplay::stackHeightSize() const { return _level->stackHeightSize(); }
float FPLevelDisplay::ceilingPanelThickness() const { return _level->ceilingPanelThickness(); }
bool FPLevelDisplay::hasCeilingPanel() const { return _level->hasCeilingPanel(); }
bool FPLevelDisplay::isGroundFloor() const { return _level->isGroundFloor(); }
bool FPLevelDisplay::isHighestFloor() const { return _level->isHighestFloor(); }
quint64 FPLevelDisplay::indexInBuilding() const { return _level->indexInBuilding(); }

// Steps from level to level and returns the neighbour's display, null where there is no level
// above.
FPLevelDisplay* FPLevelDisplay::overlyingLevel() const
{
    EditingFloorStub* above = _level->overlyingLevel();
    return above ? &above->display() : nullptr;
}

FPLevelDisplay* FPLevelDisplay::underlyingLevel() const
{
    EditingFloorStub* below = _level->underlyingLevel();
    return below ? &below->display() : nullptr;
}

FloorRefs& FPLevelDisplay::floorRefs() { return _level->representedFloor()->floorRefs(); }

fw::Object* FPLevelDisplay::getCeilingForUnique(const QString& unique, AccessorDoc& accessor)
{
    // A level that does not show its own items has no ceiling to offer, whatever its floor
    // contains.
    return _level->showsOwnItems() ? _level->representedFloor()->getCeilingForUnique(unique, accessor) : nullptr;
}

// --- the items ---------------------------------------------------------------------------------

Floor* FPLevelDisplay::_listedFloor() const
{
    Floor* floor = _level->representedFloor();
    // The one gate for the item lists. A level that does not show its own items yields a floor
    // only while rebuildDisplayingStubs has the flag set; at other times its lists come out empty.
    return floor && (_level->showsOwnItems() || _listingForStandIns) ? floor : nullptr;
}

namespace {
// Copies out the entries that really are a T, in list order. A null list gives an empty result,
// and other entries are passed over, which is how stairs are picked from the furniture list.
template <class T>
std::vector<T*> itemsIn(fw::Array* list)
{
    std::vector<T*> out;
    if (list)
        for (const fw::Value& v : *list)
            if (auto* t = dynamic_cast<T*>(v.toObject()))
                out.push_back(t);
    return out;
}

// The condition for kinds that are listed whole.
template <class T>
bool everyItem(T*) { return true; }
}  // namespace

// Lists the items of one kind that pass keep. The result holds plain pointers and does not keep
// the items alive.
template <class T, class Keep>
std::vector<T*> FPLevelDisplay::_itemsOf(fw::Array* (Floor::*list)(AccessorDoc&), Keep keep) const
{
    Floor* floor = _listedFloor();
    if (!floor)
        return {};
    // Open until the end of the function, so that keep also runs while the accessor is there.
    WNCAccessorScope scope(floor, AccessorReason::AdHocRead, false);
    std::vector<T*> out;
    for (T* item : itemsIn<T>((floor->*list)(*scope.get())))
        if (keep(item))
            out.push_back(item);
    return out;
}

// Like _itemsOf, but for getters that return an owned array, and without a condition.
template <class T>
std::vector<T*> FPLevelDisplay::_wallsOf(fw::Ref<fw::Array> (Floor::*list)(AccessorDoc&)) const
{
    Floor* floor = _listedFloor();
    if (!floor)
        return {};
    WNCAccessorScope scope(floor, AccessorReason::AdHocRead, false);
    // The array is a temporary that lives to the end of this statement, long enough for itemsIn to
    // copy the pointers out.
    return itemsIn<T>((floor->*list)(*scope.get()).get());
}

// Returns the kept list of a kind, making it on first use. Without held lists, make runs on each
// call.
template <class T, class Make>
std::vector<T*> FPLevelDisplay::_held(std::optional<std::vector<T*>> FPLevelLists::*slot, Make make)
{
    if (!_heldLists || !_level->showsOwnItems())
        return make();
    std::optional<std::vector<T*>>& kept = (*_heldLists).*slot;
    // Tests whether the slot is set, not whether the list has entries, so an empty floor is asked
    // only once too.
    if (!kept)
        kept = make();
    return *kept;
}

// Starts with empty slots, also when lists were already held. Items added to or removed from the
// floor after a slot is filled do not show until the lists are released or held anew.
void FPLevelDisplay::holdItemLists() { _heldLists = std::make_unique<FPLevelLists>(); }
void FPLevelDisplay::releaseItemLists() { _heldLists.reset(); }

std::vector<Wall*> FPLevelDisplay::roomWallStubs()
{
    return _held(&FPLevelLists::roomWalls, [this] { return _wallsOf<Wall>(&Floor::getRoomWalls); });
}
std::vector<Wall*> FPLevelDisplay::freeWallStubs()
{
    return _held(&FPLevelLists::freeWalls, [this] { return _wallsOf<Wall>(&Floor::getFreeWalls); });
}
std::vector<VirtualWall*> FPLevelDisplay::roomVirtualWallStubs()
{
    return _held(&FPLevelLists::virtualWalls, [this] { return _wallsOf<VirtualWall>(&Floor::getRoomVirtualWalls); });
}
std::vector<Node*> FPLevelDisplay::nodeStubs()
{
    return _held(&FPLevelLists::nodes, [this] { return _itemsOf<Node>(&Floor::getNodes, everyItem<Node>); });
}
std::vector<Ceiling*> FPLevelDisplay::ceilingStubs()
{
    return _held(&FPLevelLists::ceilings, [this] { return _itemsOf<Ceiling>(&Floor::getCeilings, everyItem<Ceiling>); });
}
std::vector<CeilingGroup*> FPLevelDisplay::ceilingGroupStubs()
{
    return _held(&FPLevelLists::groups,
                 [this] { return _itemsOf<CeilingGroup>(&Floor::getCeilingGroups, everyItem<CeilingGroup>); });
}
// Doors and windows in a wall.
std::vector<Gap*> FPLevelDisplay::gapStubs()
{
    return _held(&FPLevelLists::gaps,
                 [this] { return _itemsOf<Gap>(&Floor::getGaps, [](Gap* g) { return g->isDockedToWall(); }); });
}
// Furniture that is part of the rooms' structure.
std::vector<Furniture*> FPLevelDisplay::furnitureStubs()
{
    return _held(&FPLevelLists::furniture, [this] {
        // Stairs come from the same floor list, so they are excluded here and listed by stairStubs
        // instead.
        return _itemsOf<Furniture>(&Floor::getFurnitures,
                                   [](Furniture* f) { return !f->isStair() && f->isPartOfRoomStructure(); });
    });
}
// Stairs reaching in from a floor below are that floor's.
std::vector<Stair*> FPLevelDisplay::stairStubs()
{
    return _held(&FPLevelLists::stairs, [this] {
        Floor* own = _level->representedFloor();
        return _itemsOf<Stair>(&Floor::getFurnitures, [own](Stair* s) { return s->floor() == own; });
    });
}

// --- the stand-ins -------------------------------------------------------------------------------

void FPLevelDisplay::rebuildDisplayingStubs()
{
    _displayingStubs = std::make_unique<FPLevelStubs>();
    // A copy not applied yet lists no items to the sheet's assembly, but its own preview reads its
    // floor's items through stand-ins of the copy: its heights, its place in the stack.
    _listingForStandIns = true;
    // Clears the flag on every way out, an exception included. Left set, it would make the level
    // list its items to outside callers as well.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{_listingForStandIns};
    FPLevelStubs& s = *_displayingStubs;
    // Each kind's map sized for its items at once, not grown item by item.
    auto addAll = [&](FPLevelStubs::Kind kind, const auto& items, auto make) {
        // After 12 room walls, 3 free walls raise the room reserved in all to 15, while their own
        // map is sized for 3.
        s.byUnique[kind].reserve(qsizetype(items.size()));
        s.all.reserve(s.all.size() + items.size());
        for (auto* item : items)
            make(item);
    };
    addAll(FPLevelStubs::RoomWall, roomWallStubs(),
           [&](Wall* w) { s.add<DisplayingRoomWallStub>(FPLevelStubs::RoomWall, w, _level); });
    addAll(FPLevelStubs::FreeWall, freeWallStubs(),
           [&](Wall* w) { s.add<FPEditingFreeWallStub>(FPLevelStubs::FreeWall, w, _level); });
    addAll(FPLevelStubs::RoomVirtualWall, roomVirtualWallStubs(), [&](VirtualWall* w) {
        // Passed as a Wall so that add hands initWithWall the same pointer type as for the other
        // two wall kinds.
        s.add<DisplayingRoomVirtualWallStub>(FPLevelStubs::RoomVirtualWall, static_cast<Wall*>(w), _level);
    });
    addAll(FPLevelStubs::NodeKind, nodeStubs(), [&](Node* n) { s.add<FPEditingNodeStub>(FPLevelStubs::NodeKind, n, _level); });
    addAll(FPLevelStubs::CeilingKind, ceilingStubs(),
           [&](Ceiling* c) { s.add<FPEditingCeilingStub>(FPLevelStubs::CeilingKind, c, _level); });
    addAll(FPLevelStubs::CeilingGroupKind, ceilingGroupStubs(),
           [&](CeilingGroup* g) { s.add<DisplayingCeilingGroupStub>(FPLevelStubs::CeilingGroupKind, g, _level); });
    addAll(FPLevelStubs::GapKind, gapStubs(), [&](Gap* g) { s.add<FPDisplayingGapStub>(FPLevelStubs::GapKind, g, _level); });
    addAll(FPLevelStubs::FurnitureKind, furnitureStubs(),
           [&](Furniture* f) { s.add<FPDisplayingFurnitureStub>(FPLevelStubs::FurnitureKind, f, _level); });
    addAll(FPLevelStubs::StairKind, stairStubs(),
           [&](Stair* st) { s.add<FPDisplayingStairStub>(FPLevelStubs::StairKind, st, _level); });
}

// Frees the set as a whole; the lookups give null again until the next rebuild.
void FPLevelDisplay::releaseDisplayingStubs() { _displayingStubs.reset(); }

void FPLevelDisplay::doUpdateScreen(AccessorDoc& accessor, bool carefully)
{
    FloorPropertiesController* controller = _level->floorPropertiesController();
    FloorAssemblyContainer* assembly = controller ? controller->assemblyContainer() : nullptr;
    if (!assembly)
        return;
    if (ReflectionPlaneNode* plane = assembly->GetReflectionPlaneForFloorUnique(unique())) {
        ObjectNodeWriteContext context(nullptr);
        // The plane is placed by the level's start height alone: a level starting at 2.8 has it at
        // (0, 2.8, 0).
        context.SetTransform(plane, pilTransform3D<float>::Translation({0, stackHeightStart(), 0}));
    }
    // Runs over a copied list of plain pointers, so the set must not be rebuilt or released during
    // the loop.
    for (DisplayingStub* stub : displayingStubs())
        stub->updateScreen(accessor, carefully);
}

// In the order they were made, and empty when no set exists. The set keeps ownership.
std::vector<DisplayingStub*> FPLevelDisplay::displayingStubs() const
{
    std::vector<DisplayingStub*> out;
    if (_displayingStubs)
        for (const auto& s : _displayingStubs->all)
            out.push_back(s.get());
    return out;
}

#define FP_LEVEL_LOOKUP(name, type, kind)                                                             \
    type* FPLevelDisplay::name(const QString& unique) const                                           \
    {                                                                                                 \
        return _displayingStubs ? _displayingStubs->find<type>(FPLevelStubs::kind, unique) : nullptr; \
    }
FP_LEVEL_LOOKUP(roomWallForUnique, DisplayingWallStub, RoomWall)
FP_LEVEL_LOOKUP(freeWallForUnique, DisplayingWallStub, FreeWall)
FP_LEVEL_LOOKUP(roomVirtualWallForUnique, DisplayingWallStub, RoomVirtualWall)
FP_LEVEL_LOOKUP(nodeStubForUnique, DisplayingNodeStub, NodeKind)
FP_LEVEL_LOOKUP(ceilingStubForUnique, DisplayingCeilingStub, CeilingKind)
FP_LEVEL_LOOKUP(ceilingGroupStubForUnique, DisplayingCeilingGroupStub, CeilingGroupKind)
FP_LEVEL_LOOKUP(gapStubForUnique, DisplayingGapStub, GapKind)
FP_LEVEL_LOOKUP(furnitureStubForUnique, DisplayingFurnitureStub, FurnitureKind)
FP_LEVEL_LOOKUP(stairStubForUnique, DisplayingStairStub, StairKind)
#undef FP_LEVEL_LOOKUP

DisplayingWallStub* FPLevelDisplay::nonVirtualWallForUnique(const QString& unique) const
{
    // Room walls are tried before free walls. A virtual wall's unique gives null here.
    if (DisplayingWallStub* room = roomWallForUnique(unique))
        return room;
    return freeWallForUnique(unique);
}

IDisplayedNode* FPLevelDisplay::displayingNodeForUnique(const QString& unique) { return nodeStubForUnique(unique); }
IDisplayedCeiling* FPLevelDisplay::displayingCeilingForUnique(const QString& unique) { return ceilingStubForUnique(unique); }
IDisplayedTemplateItem* FPLevelDisplay::displayingTemplateItemForUnique(const QString& unique)
{
    // Gaps and furniture share one interface but have separate maps, so both are tried, gaps
    // first.
    if (DisplayingGapStub* gap = gapStubForUnique(unique))
        return gap;
    return furnitureStubForUnique(unique);
}
IDisplayedStair* FPLevelDisplay::displayingStairForUnique(const QString& unique) { return stairStubForUnique(unique); }
IDisplayedWall* FPLevelDisplay::displayingWallForUnique(const QString& unique)
{
    // Virtual walls are tried last, after room and free walls, so a unique found in none of the
    // three maps gives null.
    if (DisplayingWallStub* wall = nonVirtualWallForUnique(unique))
        return wall;
    return roomVirtualWallForUnique(unique);
}
