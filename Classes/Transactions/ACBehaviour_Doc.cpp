#include "Classes/Transactions/ACBehaviour_Doc.h"
#include "Classes/Base/PlanCaches.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Model/Wall.h"

#include "Classes/Transactions/ACBehaviour_BG.h"
#include "Classes/Transactions/ACBehaviour_Floor.h"
#include "Classes/Transactions/AccessorBG.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Model/IModelDocument.h"

#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Log.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// ---------------------------------------------------------------------------
// Lists

fw::Array* ACBehaviour_Lists::storedList(FloorList kind, Floor* floor)
{
    return floor ? fw::Seam<ITransactionFloors>::get().floorList(floor, kind) : nullptr;
}

fw::Array* ACBehaviour_Lists::list(FloorList kind, Floor* floor) { return storedList(kind, floor); }


fw::Array* ACBehaviour_Lists::floors()
{
    return accessor && accessor->building ? fw::Seam<ITransactionFloors>::get().floors(accessor->building) : nullptr;
}

fw::Array* ACBehaviour_Lists::floorsForFilteredQueries() { return floors(); }

fw::Ref<fw::Set> ACBehaviour_Lists::overFloors(fw::Array* floorList, const std::function<void(Floor*, fw::Set&)>& add)
{
    auto result = fw::make<fw::Set>();
    Floor* current = GetFloor();
    if (current)
        add(current, *result);
    if (floorList) {
        const auto snapshot = floorList->values();
        for (const fw::Value& v : snapshot) {
            Floor* f = fw::Seam<ITransactionFloors>::get().asFloor(v);
            if (f && f != current)
                add(f, *result);
        }
    }
    return result;
}

fw::Ref<fw::Set> ACBehaviour_Lists::inBuilding(FloorList kind)
{
    return overFloors(floors(), [this, kind](Floor* f, fw::Set& set) {
        if (fw::Array* l = list(kind, f))
            for (const fw::Value& v : *l)
                set.addObject(v);
    });
}

fw::Ref<fw::Set> ACBehaviour_Lists::filteredInBuilding(const std::function<fw::Ref<fw::Array>(Floor*)>& perFloor,
                                                       fw::Array* floorList)
{
    return overFloors(floorList ? floorList : floorsForFilteredQueries(), [&perFloor](Floor* f, fw::Set& set) {
        for (const auto list = perFloor(f); const fw::Value& v : *list)
            set.addObject(v);
    });
}

namespace {
void append(fw::Array& to, const fw::Array* from)
{
    if (from)
        to.addObjectsFromArray(*from);
}

fw::Ref<fw::Array> filtered(const fw::Array* from, const std::function<bool(fw::Object*)>& keep)
{
    auto result = fw::make<fw::Array>();
    if (from)
        for (const fw::Value& v : *from)
            if (keep(v.toObject()))
                result->addObject(v);
    return result;
}

bool isFreeWall(fw::Object* w)
{
    auto* wall = dynamic_cast<Wall*>(w);
    return wall && wall->isFreeWall();
}
bool isVirtualWall(fw::Object* w)
{
    auto* wall = dynamic_cast<Wall*>(w);
    return wall && wall->isVirtualWall();
}
bool isStair(fw::Object* f) { return isStairItem(f); }
}  // namespace

fw::Ref<fw::Array> ACBehaviour_Lists::CSelectablesInFloor(Floor* floor)
{
    auto result = fw::make<fw::Array>();
    append(*result, list(FloorList::Ceilings, floor));
    append(*result, list(FloorList::CeilingGroups, floor));
    return result;
}

fw::Ref<fw::Set> ACBehaviour_Lists::CSelectablesInBuilding()
{
    return filteredInBuilding([this](Floor* f) { return CSelectablesInFloor(f); }, floors());
}

fw::Ref<fw::Array> ACBehaviour_Lists::WNCSelectablesInFloor(Floor* floor)
{
    auto result = fw::make<fw::Array>();
    if (!floor)
        return result;
    if (nodesBeforeWalls()) {
        append(*result, list(FloorList::Nodes, floor));
        append(*result, list(FloorList::Walls, floor));
    } else {
        append(*result, list(FloorList::Walls, floor));
        append(*result, list(FloorList::Nodes, floor));
    }
    append(*result, list(FloorList::Ceilings, floor));
    append(*result, list(FloorList::CeilingGroups, floor));
    return result;
}

fw::Ref<fw::Set> ACBehaviour_Lists::WNCSelectablesInBuilding()
{
    return filteredInBuilding([this](Floor* f) { return WNCSelectablesInFloor(f); }, floors());
}

fw::Ref<fw::Array> ACBehaviour_Lists::XMLSelectablesInFloor(Floor* floor)
{
    auto result = fw::make<fw::Array>();
    if (!floor)
        return result;
    append(*result, list(FloorList::Furnitures, floor));
    append(*result, list(FloorList::Gaps, floor));
    return result;
}

fw::Ref<fw::Set> ACBehaviour_Lists::XMLSelectablesInBuilding()
{
    return filteredInBuilding([this](Floor* f) { return XMLSelectablesInFloor(f); }, floors());
}

fw::Ref<fw::Array> ACBehaviour_Lists::FreeWallsInFloor(Floor* floor)
{
    return filtered(list(FloorList::Walls, floor), isFreeWall);
}

fw::Ref<fw::Set> ACBehaviour_Lists::FreeWallsInBuilding()
{
    return filteredInBuilding([this](Floor* f) { return FreeWallsInFloor(f); });
}

fw::Ref<fw::Array> ACBehaviour_Lists::NonVirtualWallsInFloor(Floor* floor)
{
    return filtered(list(FloorList::Walls, floor), [](fw::Object* w) { return !isVirtualWall(w); });
}

fw::Ref<fw::Set> ACBehaviour_Lists::NonVirtualWallsInBuilding()
{
    return filteredInBuilding([this](Floor* f) { return NonVirtualWallsInFloor(f); });
}

fw::Ref<fw::Array> ACBehaviour_Lists::FreeNonVirtualWallsInFloor(Floor* floor)
{
    return filtered(list(FloorList::Walls, floor), [](fw::Object* w) { return isFreeWall(w) && !isVirtualWall(w); });
}

fw::Ref<fw::Set> ACBehaviour_Lists::FreeNonVirtualWallsInBuilding()
{
    return filteredInBuilding([this](Floor* f) { return FreeNonVirtualWallsInFloor(f); });
}

fw::Ref<fw::Array> ACBehaviour_Lists::StairsInFloor(Floor* floor)
{
    return filtered(list(FloorList::Furnitures, floor), isStair);
}

fw::Ref<fw::Set> ACBehaviour_Lists::StairsInBuilding()
{
    return filteredInBuilding([this](Floor* f) { return StairsInFloor(f); });
}

fw::Ref<fw::Array> ACBehaviour_Lists::StairsBasedOnFloor(Floor* floor)
{
    return filtered(list(FloorList::Furnitures, floor),
                    [floor](fw::Object* s) { return isStair(s) && floorOf(s) == floor; });
}

fw::Ref<fw::Array> ACBehaviour_Lists::NonStairFurnituresInFloor(Floor* floor)
{
    return filtered(list(FloorList::Furnitures, floor), [](fw::Object* f) { return !isStair(f); });
}

fw::Ref<fw::Set> ACBehaviour_Lists::NonStairFurnituresInBuilding()
{
    return filteredInBuilding([this](Floor* f) { return NonStairFurnituresInFloor(f); });
}

fw::Ref<fw::Array> ACBehaviour_Lists::RoomStructureFurnituresInFloor(Floor* floor)
{
    return filtered(list(FloorList::Furnitures, floor),
                    [](fw::Object* f) {
                        auto* furniture = dynamic_cast<Furniture*>(f);
                        return furniture && !furniture->isStair() && furniture->isPartOfRoomStructure();
                    });
}

fw::Ref<fw::Set> ACBehaviour_Lists::RoomStructureFurnituresInBuilding()
{
    return filteredInBuilding([this](Floor* f) { return RoomStructureFurnituresInFloor(f); });
}

// ---------------------------------------------------------------------------
// Resorting

namespace {
thread_local size_t levelsWorkedOut = 0;
thread_local size_t placesWritten = 0;

// The object as a plan item (null for others), as dynamic_cast answers: an object's type never
// changes, so the cast is worked out once per type (and place of the object part in it) and then
// only applied. A list holds a few types, so they are searched in turn.
class SortLevelCaster {
public:
    Selectable* cast(fw::Object* object)
    {
        if (!object)
            return nullptr;
        const std::type_info* type = &typeid(*object);
        const char* whole = static_cast<const char*>(dynamic_cast<const void*>(object));
        const ptrdiff_t at = reinterpret_cast<const char*>(object) - whole;
        for (const Known& k : known_)
            if (k.type == type && k.at == at)
                return k.item ? reinterpret_cast<Selectable*>(reinterpret_cast<char*>(object) + k.offset) : nullptr;
        Selectable* item = dynamic_cast<Selectable*>(object);
        known_.push_back({type, at, item ? reinterpret_cast<char*>(item) - reinterpret_cast<char*>(object) : 0, item != nullptr});
        return item;
    }

private:
    struct Known {
        const std::type_info* type;
        ptrdiff_t at;      // of the object part within the whole object
        ptrdiff_t offset;  // from the object part to the item part
        bool item;
    };
    std::vector<Known> known_;
};
}  // namespace

void SortItemsByLevel(fw::Array* items)
{
    if (!items)
        return;
    // Where every element is a plan item whose level is a number, the order is by level alone (a
    // strict weak one, so the stable sort's result is the only one): each level is read once and
    // the places sorted by it, instead of two casts at each of the sort's comparisons.
    const std::vector<fw::Value>& values = items->values();
    std::vector<std::pair<float, size_t>> byLevel;
    byLevel.reserve(values.size());
    SortLevelCaster caster;
    for (size_t i = 0; i < values.size(); ++i) {
        const Selectable* item = caster.cast(values[i].toObject());
        if (!item || std::isnan(item->sortLevel())) {
            byLevel.clear();
            break;
        }
        byLevel.emplace_back(item->sortLevel(), i);
    }
    if (byLevel.size() != values.size()) {
        // An element that is not a plan item compares equal to everything before it: the order is
        // the comparison sort's own.
        items->sortUsingFunction([](const fw::Value& a, const fw::Value& b) {
            const Selectable* left = a.as<Selectable>();
            return left ? left->compare(b.as<Selectable>()) : 0;
        });
        return;
    }
    // A list already in order stays as it is, stamp and all.
    const auto lower = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (std::is_sorted(byLevel.begin(), byLevel.end(), lower))
        return;
    std::stable_sort(byLevel.begin(), byLevel.end(), lower);
    std::vector<fw::Value> sorted;
    sorted.reserve(values.size());
    for (const auto& [level, at] : byLevel)
        sorted.push_back(values[at]);
    items->setArray(fw::Array(std::move(sorted)));
}

bool ACBehaviour_Lists::recomputeSortLevels(fw::Array* items)
{
    if (!items)
        return false;
    // Each pair of neighbours is compared as the sort compares them, once both levels are set
    // (an item's level is its own): most resorts find the list in order and leave it there.
    // A level is worked out from the item alone; the list is not changed meanwhile.
    bool outOfOrder = false;
    float before = 0;
    SortLevelCaster caster;
    const std::vector<fw::Value>& values = items->values();
    for (size_t i = 0; i < values.size(); ++i) {
        Selectable* item = caster.cast(values[i].toObject());
        if (item) {
            item->calculateSortLevel(accessor->services.get());
            if (i > 0 && item->sortLevel() < before)
                outOfOrder = true;
        }
        before = item ? item->sortLevel() : 0;
    }
    levelsWorkedOut = values.size();
    return outOfOrder;
}

namespace {
// What the last resort of a list left, for every list holding the same elements (a floor's list
// and the staged copies of it share their stamp of contents): each level was worked out with the
// writes noted up to notesAt, and the list was in order. Then only the levels of items noted as
// written since, and of those whose level reads more than their own data, can have changed.
struct LevelsMemo {
    quint64 contents = 0;
    quint64 notesAt = 0;
    quint64 resets = 0;  // Selectable::sortLevelResets() then
    struct Place {
        Selectable* item;
        size_t at;
    };
    std::unordered_map<const fw::Object*, Place> followWrites;  // items whose level reads noted data
    std::vector<Place> everyTime;                                // items whose level reads more
    // Every element a plan item whose level is a number: the sort's order is then a strict weak one
    // (by level alone), so the list in order is sorted by level, and a stable sort of it puts each
    // item after those of lower levels and, among equal levels, where it stood. (An element that is
    // not a plan item compares equal to everything before it: there the order is the sort's own.)
    bool byLevel = true;
    bool repeats = false;  // an item followed here stands at two places
};

// A floor's list and the lists asked for directly, the latest last.
thread_local std::vector<LevelsMemo> levelsMemos;
thread_local quint64 levelsMemosEpoch = 0;
constexpr size_t KeptLevelsMemos = 8;

// They hold items by address: a floor that died takes them all.
void releaseLevelsMemos()
{
    levelsMemos.clear();
    levelsMemos.shrink_to_fit();
    levelsMemosEpoch = PlanCaches::epoch();
}
const bool levelsMemosReleases = (PlanCaches::registerRelease(&releaseLevelsMemos), true);

LevelsMemo* levelsMemoOf(const fw::Array& items)
{
    if (levelsMemosEpoch != PlanCaches::epoch())
        releaseLevelsMemos();
    for (LevelsMemo& m : levelsMemos)
        if (m.contents == items.stampOfContents())
            return m.resets == Selectable::sortLevelResets() ? &m : nullptr;
    return nullptr;
}

// Files the list as it stands after a resort that worked out every level (from notes position
// notesAt on).
void rememberLevels(const fw::Array& items, quint64 notesAt, quint64 resets)
{
    if (levelsMemosEpoch != PlanCaches::epoch())
        releaseLevelsMemos();
    std::erase_if(levelsMemos, [&](const LevelsMemo& m) { return m.contents == items.stampOfContents(); });
    if (levelsMemos.size() >= KeptLevelsMemos)
        levelsMemos.erase(levelsMemos.begin());
    LevelsMemo& m = levelsMemos.emplace_back();
    m.contents = items.stampOfContents();
    m.notesAt = notesAt;
    m.resets = resets;
    SortLevelCaster caster;
    std::unordered_set<const fw::Object*> others;
    const std::vector<fw::Value>& values = items.values();
    for (size_t i = 0; i < values.size(); ++i) {
        Selectable* item = caster.cast(values[i].toObject());
        if (!item || std::isnan(item->sortLevel())) {
            m.byLevel = false;
            if (!item)
                continue;
        }
        switch (item->sortLevelInputs()) {
        case Selectable::SortLevelInputs::Class: break;
        case Selectable::SortLevelInputs::NotedData:
            // An item listed again is worked out at every resort at its other places.
            if (!m.followWrites.try_emplace(values[i].toObject(), LevelsMemo::Place{item, i}).second) {
                m.everyTime.push_back({item, i});
                m.repeats = true;
            }
            break;
        case Selectable::SortLevelInputs::Other:
            m.everyTime.push_back({item, i});
            m.repeats = m.repeats || !others.insert(values[i].toObject()).second;
            break;
        }
    }
}

// The level the sort compares at a place: an object that is not a plan item counts as 0 after one.
float levelAt(const std::vector<fw::Value>& values, size_t i, SortLevelCaster& caster)
{
    const Selectable* item = caster.cast(values[i].toObject());
    return item ? item->sortLevel() : 0;
}

enum class Kept { InOrder, OutOfOrder, Unknown };

// Works out again the levels that may have changed since the memo (all of them are then as the
// whole pass works them out), giving their places in visit, and compares the neighbours of those;
// Unknown when the notes no longer tell which were written.
Kept keepLevels(const fw::Array& items, LevelsMemo& m, AccessorServices* services, std::vector<LevelsMemo::Place>& visit)
{
    std::vector<const void*> written;
    if (!fw::Dictionary::notesSince(m.notesAt, written))
        return Kept::Unknown;
    m.notesAt += written.size();
    visit = m.everyTime;
    for (const void* w : written)
        if (auto it = m.followWrites.find(static_cast<const fw::Object*>(w)); it != m.followWrites.end())
            visit.push_back(it->second);
    std::sort(visit.begin(), visit.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
    visit.erase(std::unique(visit.begin(), visit.end(), [](const auto& a, const auto& b) { return a.at == b.at; }), visit.end());
    for (const LevelsMemo::Place& p : visit) {
        p.item->calculateSortLevel(services);
        m.byLevel = m.byLevel && !std::isnan(p.item->sortLevel());
    }
    levelsWorkedOut = visit.size();
    // Every other pair of neighbours kept its levels and was in order.
    SortLevelCaster caster;
    const std::vector<fw::Value>& values = items.values();
    for (const LevelsMemo::Place& p : visit) {
        const float level = p.item->sortLevel();
        if (p.at > 0 && level < levelAt(values, p.at - 1, caster))
            return Kept::OutOfOrder;
        if (p.at + 1 < values.size() && caster.cast(values[p.at + 1].toObject()) &&
            levelAt(values, p.at + 1, caster) < level)
            return Kept::OutOfOrder;
    }
    return Kept::InOrder;
}

// The list's order after the items at the moved places (in order of place) changed their levels,
// every other item keeping its own, in a list ordered by level alone: the moved items taken out
// and merged back into the rest, each after the items of lower levels and, among equal levels,
// by where it stood, as a stable sort of the whole list places them. Rewrites only the stretch
// from the first place that changes to the last; gives that stretch ([from, from + written)).
std::pair<size_t, size_t> mergeMoved(fw::Array& items, const std::vector<LevelsMemo::Place>& moved)
{
    const std::vector<fw::Value>& values = items.values();
    const size_t n = values.size();
    SortLevelCaster caster;
    // What the stable sort orders by: the level, then the place.
    using Key = std::pair<float, size_t>;
    const auto keyAt = [&](size_t i) { return Key(caster.cast(values[i].toObject())->sortLevel(), i); };
    // The first place at or after i that keeps its item (n when none).
    const auto keptFrom = [&](size_t i) {
        auto gone = std::lower_bound(moved.begin(), moved.end(), i, [](const LevelsMemo::Place& p, size_t at) { return p.at < at; });
        for (; gone != moved.end() && gone->at == i; ++gone)
            ++i;
        return i;
    };
    // Where each moved item goes back: before the first kept item that sorts after it.
    struct Back {
        Key key;
        size_t before;
    };
    std::vector<Back> back;
    back.reserve(moved.size());
    for (const LevelsMemo::Place& p : moved)
        back.push_back({Key(p.item->sortLevel(), p.at), n});
    std::sort(back.begin(), back.end(), [](const Back& a, const Back& b) { return a.key < b.key; });
    for (Back& b : back) {
        // The kept items stand sorted by their keys: a search over the places, passing moved ones.
        size_t lo = 0, hi = n;
        while (lo < hi) {
            const size_t k = keptFrom(lo + (hi - lo) / 2);
            if (k >= hi) {
                hi = lo + (hi - lo) / 2;
            } else if (b.key < keyAt(k)) {
                b.before = k;
                hi = lo + (hi - lo) / 2;
            } else {
                lo = k + 1;
            }
        }
    }
    const size_t from = std::min(moved.front().at, back.front().before);
    const size_t to = std::min(n, std::max(moved.back().at + 1, back.back().before));
    std::vector<fw::Value> stretch;
    stretch.reserve(to - from);
    auto next = back.begin();
    auto gone = moved.begin();
    for (size_t i = from; i < to; ++i) {
        for (; next != back.end() && next->before == i; ++next)
            stretch.push_back(values[next->key.second]);
        if (gone != moved.end() && gone->at == i)
            ++gone;
        else
            stretch.push_back(values[i]);
    }
    for (; next != back.end(); ++next)
        stretch.push_back(values[next->key.second]);
    if (std::equal(stretch.begin(), stretch.end(), values.begin() + ptrdiff_t(from),
                   [](const fw::Value& a, const fw::Value& b) { return a.toObject() == b.toObject(); }))
        return {from, 0};
    std::vector<fw::Value> whole;
    whole.reserve(n);
    whole.insert(whole.end(), values.begin(), values.begin() + ptrdiff_t(from));
    whole.insert(whole.end(), std::make_move_iterator(stretch.begin()), std::make_move_iterator(stretch.end()));
    whole.insert(whole.end(), values.begin() + ptrdiff_t(to), values.end());
    items.setArray(fw::Array(std::move(whole)));
    return {from, to - from};
}

// The memo brought to the list after a merge rewrote [from, from + count): the places of the
// followed items there are taken again.
void replaceLevels(const fw::Array& items, LevelsMemo& m, size_t from, size_t count)
{
    m.contents = items.stampOfContents();
    // The stretch holds the elements it held, each once: an item followed there stood there.
    std::unordered_map<const Selectable*, LevelsMemo::Place*> others;
    for (LevelsMemo::Place& p : m.everyTime)
        if (p.at >= from && p.at < from + count)
            others.emplace(p.item, &p);
    SortLevelCaster caster;
    const std::vector<fw::Value>& values = items.values();
    for (size_t i = from; i < from + count; ++i) {
        Selectable* item = caster.cast(values[i].toObject());
        switch (item->sortLevelInputs()) {
        case Selectable::SortLevelInputs::Class: break;
        case Selectable::SortLevelInputs::NotedData: m.followWrites.at(values[i].toObject()).at = i; break;
        case Selectable::SortLevelInputs::Other: others.at(item)->at = i; break;
        }
    }
}
}  // namespace

size_t ACBehaviour_Lists::levelsWorkedOutByLastResort() { return levelsWorkedOut; }

size_t ACBehaviour_Lists::placesWrittenByLastResort() { return placesWritten; }

size_t ACBehaviour_Lists::levelsMemoCount() { return levelsMemos.size(); }

bool& ACBehaviour_Lists::sortsWholeList()
{
    static bool whole = false;
    return whole;
}

namespace {
// The whole sort, with the count of places it wrote.
void sortWholeList(fw::Array* items)
{
    const quint64 stamp = items->stamp();
    SortItemsByLevel(items);
    placesWritten = items->stamp() == stamp ? 0 : size_t(items->count());
}
}  // namespace

void ACBehaviour_Lists::ResortItemsInFloor()
{
    placesWritten = 0;
    fw::Array* items = ItemsInFloor();
    if (!items)
        return;
    // A list resorted before, unchanged since, works out only the levels that may have changed;
    // any other works out every level.
    if (LevelsMemo* m = levelsMemoOf(*items)) {
        std::vector<LevelsMemo::Place> moved;
        const Kept kept = keepLevels(*items, *m, accessor->services.get(), moved);
        if (kept == Kept::InOrder)
            return;
        if (kept == Kept::OutOfOrder) {
            if (m->byLevel && !sortsWholeList()) {
                const auto [from, count] = mergeMoved(*items, moved);
                placesWritten = count;
                if (!m->repeats) {
                    replaceLevels(*items, *m, from, count);
                    return;
                }
            } else {
                sortWholeList(items);
            }
            // The memo no longer holds for the elements in their old order (a copy of the list may
            // keep them): it is filed again for the new one.
            m->contents = items->stampOfContents();
            rememberLevels(*items, m->notesAt, m->resets);
            return;
        }
    }
    const quint64 notesAt = fw::Dictionary::notesEnd(), resets = Selectable::sortLevelResets();
    if (recomputeSortLevels(items))
        sortWholeList(items);
    rememberLevels(*items, notesAt, resets);
}

void ACBehaviour_Lists::ResortItemsInFloor(Floor* floor)
{
    // The current floor's levels are recomputed; the given floor's stored list is sorted with the
    // levels its items hold (stairs shared with the current floor take the fresh ones).
    recomputeSortLevels(ItemsInFloor());
    SortItemsByLevel(storedList(FloorList::Items, floor));
}

// ---------------------------------------------------------------------------
// Document behaviour

Floor* ACBehaviour_Doc::GetFloor()
{
    return accessor && accessor->building ? fw::Seam<ITransactionFloors>::get().selectedFloor(accessor->building) : nullptr;
}

fw::Array* ACBehaviour_Doc::floorsForFilteredQueries()
{
    if (accessor && accessor->document)
        if (Building* b = accessor->document->building())
            return fw::Seam<ITransactionFloors>::get().floors(b);
    return floors();
}

// ---------------------------------------------------------------------------
// Background behaviour

void ACBehaviour_BG::ResortItemsInFloor()
{
    // The staged images of the background accessor, lowest sort level first.
    auto* bg = dynamic_cast<AccessorBG*>(accessor);
    if (!bg || !bg->newBgItems)
        return;
    for (const fw::Value& v : bg->newBgItems->values())
        if (auto* item = dynamic_cast<IBgSortable*>(v.toObject()))
            item->calculateBgSortLevel(*bg);
    bg->newBgItems->sortUsingFunction([](const fw::Value& a, const fw::Value& b) {
        auto* x = dynamic_cast<IBgSortable*>(a.toObject());
        auto* y = dynamic_cast<IBgSortable*>(b.toObject());
        const float lx = x ? x->bgSortLevel() : 0, ly = y ? y->bgSortLevel() : 0;
        return lx < ly ? -1 : (lx > ly ? 1 : 0);
    });
}

void ACBehaviour_BG::ResortItemsInFloor(Floor*)
{
    fw::logf("%s - %@", "ResortItemsInFloor", "accessor bg doesn't support resorting floors");
}

// ---------------------------------------------------------------------------

IACBehaviour* SetupBehaviour(int kind, AccessorDoc* accessor)
{
    switch (kind) {
    case AccessorDoc::KindDoc: return new ACBehaviour_Doc(accessor);
    case AccessorDoc::KindFloor: return new ACBehaviour_Floor(accessor);
    case AccessorDoc::KindBG: return new ACBehaviour_BG(accessor);
    default:
        fw::logf("%s - unhandled case : %i", "SetupBehaviour", kind);
        fw::logf("%s - unhandled case", "SetupBehaviour");
        return nullptr;
    }
}

void ShutdownBehaviour(IACBehaviour** behaviour)
{
    if (!behaviour) {
        fw::logf("%s - %@ == NULL", "ShutdownBehaviour", "fpBehaviour");
        return;
    }
    if (!*behaviour) {
        fw::logf("%s - %@ == NULL", "ShutdownBehaviour", "*fpBehaviour");
        return;
    }
    delete *behaviour;
    *behaviour = nullptr;
}
