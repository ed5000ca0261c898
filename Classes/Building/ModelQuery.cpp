/*
 * Finds plan objects by unique, by point, by the nodes or walls they share, by room id and by
 * identity record. Floor queries fetch a list through listOf and scan it; for lists of 32 entries
 * and more, lookups by unique and by node can use two per-thread indexes, which compare stamps
 * before they answer. Building-wide queries walk the sets given by the accessor's behaviour.
 * Identity records resolve their floor first and then reuse the floor queries. A missing floor or
 * list gives null or an empty container.
 */
#include "Classes/Building/ModelQuery.h"
#include "Classes/Transactions/UndoCommandBase.h"

#include "Classes/Base/PlanCaches.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/CSelectable.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/CeilingGroup.h"
#include "Classes/Building/FCondition.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorRefs.h"
#include "Classes/Building/RoomMaps.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Selectable.h"
#include "Classes/Model/Wall.h"

#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/IACBehaviour.h"
#include "Classes/Transactions/PlanItem.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <unordered_map>
#include <vector>

namespace {
using ListFn = fw::Array* (Floor::*)(AccessorDoc&);

// The member pointer lets one helper serve the wall, node, gap and other lists. A null floor gives
// a null list, which the callers take as nothing found, so they need no floor check of their own.
fw::Array* listOf(Floor* floor, ListFn fn, AccessorDoc& accessor) { return floor ? (floor->*fn)(accessor) : nullptr; }

// An object in a plan list that is no plan item has neither unique nor outline: it is passed
// over, logged once per query and class.
void refuse(const char* function, const fw::Object* item)
{
    const QString cls = item->className();
    // The key joins function and class: a scan over a hundred objects of one foreign class logs
    // one line, and a second query meeting the same class logs its own. The item must not be null
    // here.
    fw::logOnce(QLatin1String(function) + QLatin1Char(' ') + cls,
                fw::format("%s - %@ : %@", function, "not a plan item", cls));
}

// A null entry gives a null string silently, a foreign object gives one after being reported.
// Callers that compare the result have to rule out a null unique first, since the two would be
// equal.
QString uniqueOfItem(const char* function, fw::Object* item)
{
    if (auto* selectable = dynamic_cast<Selectable*>(item))
        return selectable->unique();
    if (item)
        refuse(function, item);
    return QString();
}

// Hit testing goes through GraphicsBaseObject, not through the Selectable used for uniques. An
// object of another type counts as not hit.
bool itemContainsPoint(const char* function, fw::Object* item, double x, double y)
{
    if (auto* gbo = dynamic_cast<GraphicsBaseObject*>(item))
        return gbo->checkPointInObject(fw::Point(x, y));
    if (item)
        refuse(function, item);
    return false;
}

fw::Object* lastWithUnique(const char* function, fw::Array* list, const QString& unique)
{
    // A null unique is turned away because uniqueOfItem returns a null string for foreign objects,
    // which would then match.
    if (!list || unique.isNull())
        return nullptr;
    // Walking from the back makes the first match the last one in the list: with uniques [a, b,
    // a], looking for a gives position 2.
    for (qint64 i = list->count() - 1; i >= 0; --i) {
        fw::Object* item = list->objectAtIndex(i).toObject();
        if (uniqueOfItem(function, item) == unique)
            return item;
    }
    return nullptr;
}

// The items of a plan list by unique, kept across changes of the list: a changed list is
// compared with the items indexed (by identity, in order) and only the items that came or went
// are read, so that the copies a floor accessor makes of its floor's lists, each a new array,
// cost no scan. An answer is checked before it is given (a surface's unique follows its room); a
// unique not indexed is looked for the slow way, as is one that several items carry (the scan
// knows which is last).
class UniqueIndex {
public:
    // The owner and kind name the list: a floor's list of one kind is patched from its last
    // state whichever copy of it is asked.
    fw::Object* find(const char* function, const void* owner, const char* kind, fw::Array* list, const QString& unique,
                     bool scanOnMiss)
    {
        // This has to come first: it brings the entry up to the list, so that the pointers in
        // byUnique belong to objects the list holds now and may be read below.
        Entry& e = entryFor(owner, kind, list);
        auto it = e.byUnique.find(unique);
        if (it != e.byUnique.end()) {
            Slot& slot = it.value();
            if (slot.count == 1 && slot.item) {
                fw::Object* item = const_cast<fw::Object*>(slot.item);
                // The item's unique may have changed since it was indexed. On a mismatch control
                // leaves the block and reaches the last return, where scanOnMiss decides.
                if (uniqueOfItem(function, item) == unique)
                    return item;
            } else {
                // Carried by several, or by one whose place the index lost: the scan tells.
                fw::Object* found = lastWithUnique(function, list, unique);
                // Relearns a lost place. If A and B both carry u and B leaves, the slot has count
                // 1 but no item; the scan finds A and stores it, so the next query needs no scan.
                // The held check makes sure A was indexed under u, otherwise slot and count would
                // speak of different items.
                if (found && slot.count == 1)
                    if (auto h = e.held.find(found); h != e.held.end() && h->second.unique == unique)
                        slot.item = found;
                return found;
            }
        }
        // With scanOnMiss a unique that is not in the list costs a full scan on each query.
        // Without it such a unique, or one taken on after indexing, gives null.
        return scanOnMiss ? lastWithUnique(function, list, unique) : nullptr;
    }
    // How often an index was made from nothing; for tests of when it is patched.
    int builds() const { return builds_; }

private:
    // A non-null item implies count 1. The reverse does not hold: after a removal count can be 1
    // while item is still null.
    struct Slot {
        const fw::Object* item = nullptr;  // the one item with the unique, null while unknown
        int count = 0;                     // the items indexed with it
    };
    struct Held {
        QString unique;  // the unique it was indexed with
        int times = 0;   // its places in the list
    };
    // items mirrors the list, foreign objects included, while held has one record per distinct
    // Selectable. byUnique counts places, so an object listed twice gives its unique a count of 2.
    struct Entry {
        const void* owner = nullptr;
        const char* kind = nullptr;
        const fw::Array* list = nullptr;  // the list last compared, and its stamp then
        quint64 stamp = 0;
        std::vector<const fw::Object*> items;  // compared only; a removed one is never read
        QHash<QString, Slot> byUnique;
        std::unordered_map<const fw::Object*, Held> held;
    };
    // A few lists at a time: the floors' lists by kind, and lists asked for directly.
    static constexpr size_t Kept = 16;

    static void add(Entry& e, const fw::Object* o)
    {
        // The unique is read at an object's first place and reused for its further places. Because
        // held keeps it, remove later finds the same slot even if the object has changed its
        // unique meanwhile.
        auto h = e.held.find(o);
        if (h == e.held.end()) {
            auto* item = dynamic_cast<const Selectable*>(o);
            if (!item)
                return;
            h = e.held.emplace(o, Held{const_cast<Selectable*>(item)->unique(), 0}).first;
        }
        ++h->second.times;
        Slot& slot = e.byUnique[h->second.unique];
        // The first place stores the object and a second one sets item to null, since the index
        // cannot tell which of them is last in the list.
        slot.item = ++slot.count == 1 ? o : nullptr;
    }
    static void remove(Entry& e, const fw::Object* o)
    {
        // Works from the address and the held record alone, as the object may already be
        // destroyed. Objects that add passed over have no record and end here.
        auto h = e.held.find(o);
        if (h == e.held.end())
            return;
        if (auto it = e.byUnique.find(h->second.unique); it != e.byUnique.end()) {
            // At zero the slot goes, so that a later query takes the unique as not indexed. When
            // two places shrink to one, item is already null and stays so until find fills it in.
            if (--it->count == 0)
                e.byUnique.erase(it);
            else if (it->item == o)
                it->item = nullptr;
        }
        // The record goes with the last place, so an object that comes back has its unique read
        // afresh.
        if (--h->second.times == 0)
            e.held.erase(h);
    }
    // Brings the index to the list: the items both hold in the same order stay, the others are
    // taken out and put in (the removals first, so that an item that moved is counted once).
    static void patch(Entry& e, const fw::Array* list)
    {
        // Example: indexed [A, B, C, D], now [A, C, D, E]. A matches, B is gone, C and D match,
        // which leaves j at 3, so E alone is added. With [A, B] becoming [A, X, B], B does not
        // match X: it is taken out, then X and B are put in.
        const std::vector<fw::Value>& now = list->values();
        size_t i = 0, j = 0;
        std::vector<const fw::Object*> gone;
        std::vector<size_t> came;
        while (i < e.items.size() && j < now.size()) {
            if (e.items[i] == now[j].toObject())
                ++i, ++j;
            else
                gone.push_back(e.items[i++]);
        }
        // What is left of the old list once the new one is used up has gone as well: for [A, B, C]
        // becoming [A], the loop stops with i at 1, and B and C are removed.
        gone.insert(gone.end(), e.items.begin() + qsizetype(i), e.items.end());
        for (const fw::Object* o : gone)
            remove(e, o);
        // gone has its own copies of the pointers, so items can be overwritten now. j still marks
        // the first entry without a match, and everything from there on is added.
        e.items.resize(now.size());
        for (size_t k = 0; k < now.size(); ++k)
            e.items[k] = now[k].toObject();
        for (; j < now.size(); ++j)
            add(e, e.items[j]);
        // List address and stamp together let entryFor skip the comparison while the same array
        // stays unchanged.
        e.list = list;
        e.stamp = list->stamp();
    }
    Entry& entryFor(const void* owner, const char* kind, fw::Array* list)
    {
        // Checked before any entry is looked at, because after a new epoch the stored addresses
        // may belong to other objects. It also covers threads on which the release callback did
        // not run.
        if (epoch_ != PlanCaches::epoch())
            clear();
        Entry* e = nullptr;
        // kind is compared by address, not by text, so a caller has to pass the same pointer each
        // time for its list to find its entry again.
        for (Entry& k : entries_)
            if (k.owner == owner && k.kind == kind)
                e = &k;
        if (!e) {
            ++builds_;
            // Entries are reused in turn: the 17th list takes the place of the first, which is
            // indexed from nothing when it is asked for again.
            e = &entries_[next_++ % Kept];
            *e = Entry{};
            e->owner = owner, e->kind = kind;
        }
        // For a fresh entry list is null, so the first query patches from an empty state and
        // thereby indexes the whole list.
        if (e->list != list || e->stamp != list->stamp())
            patch(*e, list);
        return *e;
    }
public:
    // A floor died: its items' addresses may come back as other items.
    void clear()
    {
        for (Entry& e : entries_)
            e = Entry{};
        // The epoch is taken over here, so the next entryFor does not clear again. builds_ runs
        // on, being a count over the life of the index.
        next_ = 0;
        epoch_ = PlanCaches::epoch();
    }
    // Adds up records, not objects: one Selectable listed once under its own unique counts 3, one
    // each in items, held and byUnique.
    size_t heldItems() const
    {
        size_t n = 0;
        for (const Entry& e : entries_)
            n += e.items.size() + e.held.size() + size_t(e.byUnique.size());
        return n;
    }

private:
    Entry entries_[Kept];
    size_t next_ = 0;
    int builds_ = 0;
    quint64 epoch_ = 0;
};

// Small lists are scanned: an index would cost more than it saves.
constexpr qint64 IndexedCount = 32;

// Per thread: the 3D threads look ceilings up while the plan is drawn.
UniqueIndex& threadIndex()
{
    // Each thread makes its index on first use and shares it with no other, so the lookups take no
    // lock.
    thread_local UniqueIndex index;
    return index;
}

// The comma expression registers the callback during static initialisation; the variable exists
// just to run it. The callback clears the index of the thread it runs on, and the other threads
// notice through the epoch.
const bool uniqueIndexReleases = (PlanCaches::registerRelease([] { threadIndex().clear(); }), true);

fw::Object* itemInListForUnique(const void* owner, const char* kind, fw::Array* list, const QString& unique,
                                const char* function, bool scanOnMiss)
{
    // A list of 31 entries is scanned, one of 32 is indexed. scanOnMiss therefore matters for
    // indexed lists alone: a short list is searched in full either way.
    if (!list || unique.isNull() || list->count() < IndexedCount)
        return lastWithUnique(function, list, unique);
    return threadIndex().find(function, owner, kind, list, unique, scanOnMiss);
}

fw::Object* onFloor(const char* function, const QString& unique, AccessorDoc& accessor, Floor* floor, ListFn fn,
                    bool logNilUnique = true)
{
    if (unique.isNull() && logNilUnique)
        fw::logf("%s - %@ == NULL", function, "fpUnique");
    // The function name is both the log prefix and the list's kind in the index. That works
    // because each name is paired with one list getter; two getters under one name would patch a
    // single entry back and forth.
    return itemInListForUnique(floor, function, listOf(floor, fn, accessor), unique, function, true);
}

// The set must not be null. The first match in the set's own order is returned, so there is no
// last-one-wins rule as in the floor lists.
fw::Object* inBuilding(const char* function, const QString& unique, const fw::Ref<fw::Set>& set)
{
    if (unique.isNull()) {
        fw::logf("%s - %@ == NULL", function, "fpUnique");
        return nullptr;
    }
    for (const fw::Value& v : *set)
        if (uniqueOfItem(function, v.toObject()) == unique)
            return v.toObject();
    return nullptr;
}

// The building-wide lookups need accessor.behaviour to be set, as it is dereferenced here.
IACBehaviour& behaviourOf(AccessorDoc& accessor) { return *accessor.behaviour; }
}  // namespace

// Counts the calling thread's index; what other threads hold does not appear.
size_t UniqueIndexHeldItems() { return threadIndex().heldItems(); }

fw::Object* ItemInListForUnique(fw::Array* list, const QString& unique, const char* function, bool scanOnMiss)
{
    // The list's address is the owner and the kind is null, so a copy of the list gets an entry of
    // its own, unlike the copies of a floor's list.
    return itemInListForUnique(list, nullptr, list, unique, function, scanOnMiss);
}

fw::Object* WallForUnique(const QString& u, AccessorDoc& a, Floor* f) { return onFloor("WallForUnique", u, a, f, &Floor::getWalls); }
fw::Object* NodeForUnique(const QString& u, AccessorDoc& a, Floor* f) { return onFloor("NodeForUnique", u, a, f, &Floor::getNodes); }
fw::Object* FurnitureForUnique(const QString& u, AccessorDoc& a, Floor* f)
{
    return onFloor("FurnitureForUnique", u, a, f, &Floor::getFurnitures);
}
fw::Object* GapForUnique(const QString& u, AccessorDoc& a, Floor* f) { return onFloor("GapForUnique", u, a, f, &Floor::getGaps); }
fw::Object* CeilingForUnique(const QString& u, AccessorDoc& a, Floor* f)
{
    return onFloor("CeilingForUnique", u, a, f, &Floor::getCeilings);
}
fw::Object* CeilingGroupForUnique(const QString& u, AccessorDoc& a, Floor* f)
{
    // The false keeps a null unique out of the log; the result is null as in the other floor
    // lookups.
    return onFloor("CeilingGroupForUnique", u, a, f, &Floor::getCeilingGroups, false);
}

fw::Object* WallForUnique(const QString& u, AccessorDoc& a) { return inBuilding("WallForUnique", u, behaviourOf(a).WallsInBuilding()); }
fw::Object* NodeForUnique(const QString& u, AccessorDoc& a) { return inBuilding("NodeForUnique", u, behaviourOf(a).NodesInBuilding()); }
fw::Object* FurnitureForUnique(const QString& u, AccessorDoc& a)
{
    return inBuilding("FurnitureForUnique", u, behaviourOf(a).FurnituresInBuilding());
}
fw::Object* GapForUnique(const QString& u, AccessorDoc& a) { return inBuilding("GapForUnique", u, behaviourOf(a).GapsInBuilding()); }
fw::Object* CeilingForUnique(const QString& u, AccessorDoc& a)
{
    return inBuilding("CeilingForUnique", u, behaviourOf(a).CeilingsInBuilding());
}
fw::Object* CeilingGroupForUnique(const QString& u, AccessorDoc& a)
{
    return inBuilding("CeilingGroupForUnique", u, behaviourOf(a).CeilingGroupsInBuilding());
}

fw::Object* SelectableForUnique(const QString& unique, const fw::Class* itemClass, AccessorDoc& accessor, Floor* floor)
{
    // A null unique is logged but does not end the query: a camera is still returned, and the
    // other classes find nothing and log again.
    static const char* const function = "SelectableForUnique";
    if (unique.isNull())
        fw::logf("%s - %@ == NULL", function, "pUnique");
    // Exact class names choose the list, so a new subclass has to be named below to be found. A
    // null class gives a null name, which matches no branch and ends in the log.
    const QString name = itemClass ? itemClass->name() : QString();
    fw::Object* result = nullptr;
    // The camera comes from the accessor and not from a floor list, so the unique and the floor
    // play no part.
    if (name == QLatin1String("CameraRep"))
        return accessor.newCameraRep;
    // Related classes share a list, and the item found is not compared with the class asked for:
    // asking for a Door can return another kind of gap with that unique.
    if (name == QLatin1String("Wall") || name == QLatin1String("VirtualWall"))
        result = WallForUnique(unique, accessor, floor);
    else if (name == QLatin1String("Node"))
        result = NodeForUnique(unique, accessor, floor);
    else if (name == QLatin1String("Furniture") || name == QLatin1String("Stair"))
        result = FurnitureForUnique(unique, accessor, floor);
    else if (name == QLatin1String("Gap") || name == QLatin1String("Door") || name == QLatin1String("Window"))
        result = GapForUnique(unique, accessor, floor);
    else if (name == QLatin1String("Ceiling"))
        result = CeilingForUnique(unique, accessor, floor);
    else if (name == QLatin1String("CeilingGroup"))
        result = CeilingGroupForUnique(unique, accessor, floor);
    else
        fw::logf("%s - %@ : %@", function, "pItemClass not found", name);
    // Also reached after an unknown class, which thus logs two lines.
    if (!result)
        fw::logf("%s - %@ : %@, %@", function, "no result found for unique and type", unique, name);
    return result;
}

// ---------------------------------------------------------------------------

namespace {
// The result follows the list from back to front, not the order of the uniques: for the list [A,
// B, C] and the uniques of A and C it is [C, A]. Items that share a wanted unique are all added,
// and uniques without an item are left out silently.
fw::Ref<fw::Array> forUniques(const char* function, const fw::Array* uniques, fw::Array* list)
{
    auto result = fw::make<fw::Array>();
    if (!uniques || !list)
        return result;
    for (qint64 i = list->count() - 1; i >= 0; --i) {
        const fw::Value& v = list->objectAtIndex(i);
        if (uniques->containsObject(uniqueOfItem(function, v.toObject())))
            result->addObject(v);
    }
    return result;
}
}  // namespace

fw::Ref<fw::Array> FurnituresForUniques(const fw::Array* u, AccessorDoc& a, Floor* f)
{
    return forUniques("FurnituresForUniques", u, listOf(f, &Floor::getFurnitures, a));
}
fw::Ref<fw::Array> GapsForUniques(const fw::Array* u, AccessorDoc& a, Floor* f) {
    return forUniques("GapsForUniques", u, listOf(f, &Floor::getGaps, a));
}
fw::Ref<fw::Array> CeilingsForUniques(const fw::Array* u, AccessorDoc& a, Floor* f)
{
    return forUniques("CeilingsForUniques", u, listOf(f, &Floor::getCeilings, a));
}

// ---------------------------------------------------------------------------
// Point queries

namespace {
// The topmost item of the floor's item list that is hit and accepted.
fw::Object* topmostHit(const char* function, AccessorDoc& a, Floor* f, double x, double y,
                       const std::function<bool(fw::Object*)>& accept)
{
    fw::Array* items = listOf(f, &Floor::getItems, a);
    if (!items)
        return nullptr;
    // A copy shares the elements until the list changes under the walk: no element is copied.
    const fw::Array snapshot(*items);
    // The last item of the list counts as topmost, hence the reverse walk. The hit test runs
    // first, so accept sees no item that the point misses.
    for (auto it = snapshot.values().rbegin(); it != snapshot.values().rend(); ++it) {
        fw::Object* item = it->toObject();
        if (itemContainsPoint(function, item, x, y) && accept(item))
            return item;
    }
    return nullptr;
}

// Holds addresses for membership tests and keeps no object alive, so it is meant for the length of
// one query.
QSet<const fw::Object*> identities(const fw::Array* list)
{
    QSet<const fw::Object*> set;
    if (list)
        for (const fw::Value& v : *list)
            set.insert(v.toObject());
    return set;
}

fw::Point footOfPerpendicular(const fw::Point& p, const fw::Point& a, const fw::Point& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // A wall without length has no direction, and the division below would be by zero; its one
    // point is the answer.
    if (len2 == 0)
        return a;
    // t is the position along a to b, 0 at a and 1 at b. For p (3, 4), a (0, 0), b (10, 0) it is
    // 30 / 100 = 0.3 and the foot is (3, 0). It is not clamped: p (12, 5) gives 1.2 and the foot
    // (12, 0), beyond b.
    const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
    return fw::Point(a.x + t * dx, a.y + t * dy);
}

void writeFoot(Wall* wall, fw::Object* object, fw::Point* outPoint)
{
    // Without an object or a target nothing is written, and the caller's point keeps its value.
    if (!object || !outPoint)
        return;
    *outPoint = footOfPerpendicular(originOf(object), wall->originNodeOrigin(), wall->destinationNodeOrigin());
}

bool isXMLSelectable(fw::Object* item)
{
    auto* selectable = dynamic_cast<Selectable*>(item);
    return selectable && selectable->isXMLSelectable();
}

// The walls a gap can dock to: neither virtual nor the wall tool's cursor.
bool dockableWall(const Wall* wall) { return !wall->isVirtualWall() && !wall->isCursorWall(); }

bool isCursorNode(const Node* node) { return node && node->isCursorNode(); }

// Takes the first match from the front, the opposite order to topmostHit. Entries that are no
// CSelectable are passed over without a log line.
fw::Object* firstContaining(fw::Array* list, double x, double y)
{
    if (!list)
        return nullptr;
    for (const fw::Value& v : *list)
        if (auto* s = dynamic_cast<CSelectable*>(v.toObject()); s && s->containsPoint(fw::Point(x, y)))
            return v.toObject();
    return nullptr;
}
}  // namespace

fw::Object* SelectableForPoint(AccessorDoc& a, Floor* f, double x, double y)
{
    return topmostHit("SelectableForPoint", a, f, x, y, [](fw::Object*) { return true; });
}

fw::Object* XMLSelectableForPoint(AccessorDoc& a, Floor* f, double x, double y)
{
    return topmostHit("XMLSelectableForPoint", a, f, x, y, isXMLSelectable);
}

fw::Object* FurnitureForPoint(AccessorDoc& a, Floor* f, FCondition* condition, double x, double y)
{
    // Furniture (stairs included) is what the floor's furniture list holds.
    const auto furniture = identities(listOf(f, &Floor::getFurnitures, a));
    // The floor's item list gives the stacking order and the furniture set the kind, so furniture
    // below another item is still found. A null condition accepts everything.
    return topmostHit("FurnitureForPoint", a, f, x, y, [&](fw::Object* i) {
        return furniture.contains(i) && (!condition || condition->AcceptSelectable(i));
    });
}

fw::Object* GapForPoint(AccessorDoc& a, Floor* f, double x, double y)
{
    const auto gaps = identities(listOf(f, &Floor::getGaps, a));
    return topmostHit("GapForPoint", a, f, x, y, [&](fw::Object* i) { return gaps.contains(i); });
}

fw::Object* StairForPoint(AccessorDoc& a, Floor* f, FCondition* condition, double x, double y)
{
    // Tells stairs by type and isStair, so no set of identities is built as for furniture and
    // gaps.
    return topmostHit("StairForPoint", a, f, x, y, [&](fw::Object* i) {
        auto* furniture = dynamic_cast<Furniture*>(i);
        return furniture && furniture->isStair() && (!condition || condition->AcceptSelectable(i));
    });
}

fw::Object* NodeForPoint(AccessorDoc& a, Floor* f, FCondition* condition, double x, double y)
{
    fw::Array* nodes = listOf(f, &Floor::getNodes, a);
    if (!nodes)
        return nullptr;
    // Walks the node list itself from the front: where nodes overlap, the first one wins. The
    // condition is asked before the hit test, so it also sees nodes away from the point.
    for (const fw::Value& v : *nodes) {
        auto* n = v.as<Node>();
        if (!n || n->isCursorNode())
            continue;
        if (condition && !condition->AcceptSelectable(n))
            continue;
        if (n->checkPointInObject(fw::Point(x, y)))
            return n;
    }
    return nullptr;
}

// Anything that is no wall, null included, has no gap and gives false.
bool WallHasGapAtPoint(fw::Object* wall, double x, double y)
{
    auto* w = dynamic_cast<Wall*>(wall);
    fw::Array* gaps = w ? w->gaps() : nullptr;
    if (!gaps)
        return false;
    for (qint64 i = gaps->count() - 1; i >= 0; --i)
        if (itemContainsPoint("WallHasGapAtPoint", gaps->objectAtIndex(i).toObject(), x, y))
            return true;
    return false;
}

fw::Object* WallForPoint(int hitMode, AccessorDoc& a, Floor* f, FCondition* condition, fw::Object* object,
                         fw::Point* outPoint, double x, double y)
{
    fw::Array* walls = listOf(f, &Floor::getWalls, a);
    if (!walls)
        return nullptr;
    for (const fw::Value& v : *walls) {
        auto* w = v.as<Wall>();
        if (!w || w->isCursorWall())
            continue;
        // The hit test comes before the condition, so the condition is asked about walls under the
        // point alone.
        if (!w->checkPointInObject(fw::Point(x, y), hitMode))
            continue;
        if (condition && !condition->AcceptSelectable(w))
            continue;
        // A gap at the point hides its wall but does not end the search: another wall further on
        // in the list can still be returned.
        if (WallHasGapAtPoint(w, x, y))
            continue;
        // outPoint is written for the returned wall alone; when the result is null it is
        // unchanged.
        writeFoot(w, object, outPoint);
        return w;
    }
    return nullptr;
}

fw::Object* WallForPoint(int hitMode, AccessorDoc& a, Floor* f, FCondition* condition, double x, double y)
{
    return WallForPoint(hitMode, a, f, condition, nullptr, nullptr, x, y);
}

fw::Object* WallForPoint(int hitMode, AccessorDoc& a, Floor* f, double x, double y)
{
    return WallForPoint(hitMode, a, f, AcceptEverythingFCondition::Instance(), nullptr, nullptr, x, y);
}

fw::Object* WallWithGapDockBoundsForPoint(AccessorDoc& a, Floor* f, double x, double y)
{
    fw::Array* walls = listOf(f, &Floor::getWalls, a);
    if (!walls)
        return nullptr;
    for (const fw::Value& v : *walls) {
        auto* w = v.as<Wall>();
        // Gaps already in the wall do not matter here, whereas GapDockableWallForPoint passes over
        // a wall that has one at the point.
        if (w && dockableWall(w) && w->pointInGapDockBounds(fw::Point(x, y)))
            return w;
    }
    return nullptr;
}

fw::Object* GapDockableWallForPoint(AccessorDoc& a, Floor* f, fw::Object* object, fw::Point* outPoint, double x, double y)
{
    static const char* const function = "GapDockableWallForPoint";
    // With an object the line from its origin to the point must be long enough, else no wall is
    // looked at. The squared length is passed, which saves the root: from (100, 100) to (103, 104)
    // it is 9 + 16 = 25.
    if (object) {
        const fw::Point o = originOf(object);
        const float dx = float(x - o.x), dy = float(y - o.y);
        const float length2 = dx * dx + dy * dy;
        if (!Wall::length2LongEnough(length2))
            return nullptr;
    }
    fw::Array* walls = listOf(f, &Floor::getWalls, a);
    Wall* result = nullptr;
    if (walls)
        for (const fw::Value& v : *walls) {
            auto* w = v.as<Wall>();
            if (!w || !dockableWall(w))
                continue;
            if (!w->pointInGapDockBounds(fw::Point(x, y)))
                continue;
            if (WallHasGapAtPoint(w, x, y))
                continue;
            result = w;
            break;
        }
    if (!result)
        return nullptr;
    writeFoot(result, object, outPoint);
    // The checks from here on log and change nothing: the wall found is returned whatever they
    // say. An accessor without behaviour has no current wall list and logs the first line too.
    fw::Array* current = a.behaviour ? a.behaviour->WallsInFloor() : nullptr;
    if (!current || current->indexOfObjectIdenticalTo(result) == fw::Array::NotFound)
        fw::logf("%s - %@", function, "invalid result");
    if (result->isCursorWall())
        fw::logf("%s - %@ != NULL", function, "[result isCursorWall]");
    if (isCursorNode(result->originNode()))
        fw::logf("%s - %@ != NULL", function, "[[result originNode] isCursorNode]");
    if (isCursorNode(result->destinationNode()))
        fw::logf("%s - %@ != NULL", function, "[[result destinationNode] isCursorNode]");
    return result;
}

fw::Object* CeilingForPoint(AccessorDoc& a, Floor* f, double x, double y)
{
    return firstContaining(listOf(f, &Floor::getCeilings, a), x, y);
}

fw::Object* CeilingGroupForPoint(AccessorDoc& a, Floor* f, double x, double y)
{
    return firstContaining(listOf(f, &Floor::getCeilingGroups, a), x, y);
}

bool WallIsPerpendicular(fw::Object* wall, fw::Object* object, double x, double y)
{
    // Both arguments are tested before the return, so a call with two nulls logs both.
    if (!wall)
        fw::logf("%s - %@ == NULL", "WallIsPerpendicular", "fpWall");
    if (!object)
        fw::logf("%s - %@ == NULL", "WallIsPerpendicular", "fpStorageOrigin");
    if (!wall || !object)
        return false;
    auto* w = dynamic_cast<Wall*>(wall);
    return w && w->isPerpendicularToLineFrom(originOf(object), fw::Point(x, y), nullptr);
}

// ---------------------------------------------------------------------------
// Topology

namespace {
Room* roomOf(fw::Object* surface)
{
    auto* s = dynamic_cast<CSelectable*>(surface);
    return s ? s->room() : nullptr;
}

// The test is also called with null for entries that have no room, so each test has to accept a
// null pointer.
fw::Ref<fw::Array> surfacesWhoseRoom(fw::Array* list, bool lastToFirst, const std::function<bool(Room*)>& test)
{
    auto result = fw::make<fw::Array>();
    if (!list)
        return result;
    // auto makes this a copy of the values, so the walk keeps its elements even if the list
    // changes while a test runs.
    const auto snapshot = list->values();
    auto consider = [&](const fw::Value& v) {
        if (test(roomOf(v.toObject())))
            result->addObject(v);
    };
    if (lastToFirst)
        for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
            consider(*it);
    else
        for (const fw::Value& v : snapshot)
            consider(v);
    return result;
}

// The positions in a surface list of the surfaces whose room holds each node, so that a query
// for one node reads only the few surfaces around it. An entry holds while its list's contents
// (kept by the accessors' copies of it) and the rooms' topology stamp (every change of a room's
// nodes) do; otherwise it is built again from the list. A surface keeps its room for its whole life.
class RoomSurfaceIndex {
public:
    // Null when the list is small enough to be scanned, or asked about for the first time since it
    // or a room changed: a query between two changes (the room updater's) scans, as it would
    // without the index; the second one builds it.
    const std::vector<qint64>* positionsOf(fw::Array* list, const IRoomNode* node)
    {
        // Null tells the caller to scan, while a pointer to an empty vector says that no surface
        // holds the node. The vector belongs to an entry, so it has to be used before the next
        // query on this thread can replace that entry.
        if (!list || list->count() < RoomSurfaceIndexedCount)
            return nullptr;
        static const std::vector<qint64> none;
        const Entry* e = entryFor(list);
        if (!e)
            return nullptr;
        const auto it = e->positions.constFind(node);
        return it == e->positions.constEnd() ? &none : &it.value();
    }

private:
    // Small lists are scanned: an index would cost more than it saves.
    static constexpr qint64 RoomSurfaceIndexedCount = 32;
    struct Entry {
        quint64 contentsStamp = 0;
        quint64 roomsStamp = 0;
        bool built = false;  // asked about once: no positions yet
        QHash<const IRoomNode*, std::vector<qint64>> positions;
    };
    // The ceilings and groups of a floor and an accessor's copies of them.
    static constexpr size_t Kept = 8;
    const Entry* entryFor(fw::Array* list)
    {
        const quint64 rooms = Room::topologyStamp();
        Entry* e = nullptr;
        const quint64 contents = list->stampOfContents();
        // The list's address is not compared, so copies with the same contents stamp share an
        // entry. A changed list or room matches no entry and starts a new one.
        for (Entry& k : entries_)
            if (k.contentsStamp == contents && k.roomsStamp == rooms)
                e = &k;
        if (!e) {
            // The first query leaves an unbuilt entry and returns null. Entries are reused in
            // turn, so the ninth pair of stamps takes the place of the first.
            entries_[next_++ % Kept] = Entry{contents, rooms, false, {}};
            return nullptr;
        }
        if (!e->built) {
            e->built = true;
            for (qint64 i = 0; i < list->count(); ++i)
                if (Room* room = roomOf(list->objectAtIndex(i).toObject()))
                    for (const RoomNodeRef& n : room->nodes()) {
                        // Surfaces are read in rising order, so each vector is sorted and a repeat
                        // can only be its last element: nodes A, B, A in surface 5 give A the
                        // positions [5].
                        std::vector<qint64>& at = e->positions[n.get()];
                        if (at.empty() || at.back() != i)  // a cycle through a node twice lists it once
                            at.push_back(i);
                    }
        }
        return e;
    }
    Entry entries_[Kept];
    size_t next_ = 0;
};

// The surfaces of the list whose room passes the test, every one of which holds the node: the
// index's candidates in list order, else the whole list. The same surfaces in the same order.
fw::Ref<fw::Array> surfacesAroundNode(fw::Array* list, const IRoomNode* node, bool lastToFirst,
                                      const std::function<bool(Room*)>& test)
{
    // Per thread: the 3D threads look surfaces up while the plan is edited.
    thread_local RoomSurfaceIndex index;
    // The test must fail for rooms that do not hold the node, because the index leaves those
    // surfaces out. With a null node there are no candidates to look up and the whole list is
    // tested.
    const std::vector<qint64>* at = node ? index.positionsOf(list, node) : nullptr;
    if (!at)
        return surfacesWhoseRoom(list, lastToFirst, test);
    auto result = fw::make<fw::Array>();
    auto consider = [&](qint64 i) {
        const fw::Value& v = list->objectAtIndex(i);
        if (test(roomOf(v.toObject())))
            result->addObject(v);
    };
    if (lastToFirst)
        for (auto it = at->rbegin(); it != at->rend(); ++it)
            consider(*it);
    else
        for (qint64 i : *at)
            consider(i);
    return result;
}

std::function<bool(Room*)> containsBothUniques(const QString& u1, const QString& u2)
{
    // Asks for both nodes anywhere in the room; they need not be neighbours. The strings are
    // captured by value, so the test does not depend on the caller's.
    return [u1, u2](Room* room) { return room && room->containsNodeUnique(u1) && room->containsNodeUnique(u2); };
}

std::function<bool(Room*)> containsWall(fw::Object* wall)
{
    // The plain pointer is captured, so the wall must outlive the test. An object that is no
    // IRoomWall gives null, and the test then accepts no room.
    auto* w = dynamic_cast<IRoomWall*>(wall);
    return [w](Room* room) { return room && w && room->containsWall(w); };
}

std::function<bool(Room*)> containsNode(const IRoomNode* n)
{
    return [n](Room* room) { return room && n && room->containsNode(n); };
}

const IRoomNode* asRoomNode(fw::Object* node) { return dynamic_cast<IRoomNode*>(node); }

std::function<bool(Room*)> containsNode(fw::Object* node) { return containsNode(asRoomNode(node)); }

// A room holds a wall only when it holds the wall's origin.
const IRoomNode* originOfWall(fw::Object* wall)
{
    auto* w = dynamic_cast<IRoomWall*>(wall);
    return w ? w->roomOriginNode() : nullptr;
}

// Follows the order of the surfaces and leaves out those without a room. Nothing is merged, so a
// room shared by two surfaces would be listed twice.
fw::Ref<fw::Array> roomsOf(const fw::Array& surfaces)
{
    auto result = fw::make<fw::Array>();
    for (const fw::Value& v : surfaces)
        if (Room* r = roomOf(v.toObject()))
            result->addObject(fw::Value(static_cast<fw::Object*>(r)));
    return result;
}

fw::Ref<fw::Dictionary> roomsByUnique(fw::Array* surfaces)
{
    auto result = fw::make<fw::Dictionary>();
    if (surfaces)
        for (const fw::Value& v : *surfaces)
            if (Room* r = roomOf(v.toObject()))
                result->setObject(fw::Value(static_cast<fw::Object*>(r)), r->unique());
    return result;
}
}  // namespace

CSelectable* SurfaceOfItem(fw::Object* item)
{
    if (!item)
        return nullptr;
    // For the two exact classes the static cast replaces the costlier dynamic_cast, and the class
    // comparison is what makes it valid. Subclasses and other types take the general way below.
    const fw::Class* c = &item->objectClass();
    if (c == &Ceiling::staticClass())
        return static_cast<Ceiling*>(item);
    if (c == &CeilingGroup::staticClass())
        return static_cast<CeilingGroup*>(item);
    return dynamic_cast<CSelectable*>(item);
}

fw::Ref<fw::Array> CeilingsForNodeUniques(const QString& u1, const QString& u2, AccessorDoc& a, Floor* f)
{
    // Uniques give no node to ask the index about, so the whole list is scanned. The result runs
    // from last to first, unlike the wall and node queries.
    return surfacesWhoseRoom(listOf(f, &Floor::getCeilings, a), true, containsBothUniques(u1, u2));
}
fw::Ref<fw::Array> CeilingsForWall(fw::Object* wall, AccessorDoc& a, Floor* f)
{
    // The wall's origin picks the candidates and containsWall decides among them, since a room can
    // hold the origin without the wall.
    return surfacesAroundNode(listOf(f, &Floor::getCeilings, a), originOfWall(wall), false, containsWall(wall));
}
fw::Ref<fw::Array> CeilingsForNode(fw::Object* node, AccessorDoc& a, Floor* f)
{
    return surfacesAroundNode(listOf(f, &Floor::getCeilings, a), asRoomNode(node), false, containsNode(node));
}
fw::Ref<fw::Array> CeilingGroupsForNodeUniques(const QString& u1, const QString& u2, AccessorDoc& a, Floor* f)
{
    return surfacesWhoseRoom(listOf(f, &Floor::getCeilingGroups, a), true, containsBothUniques(u1, u2));
}
fw::Ref<fw::Array> CeilingGroupsForWall(fw::Object* wall, AccessorDoc& a, Floor* f)
{
    return surfacesAroundNode(listOf(f, &Floor::getCeilingGroups, a), originOfWall(wall), false, containsWall(wall));
}
fw::Ref<fw::Array> CeilingGroupsForNode(fw::Object* node, AccessorDoc& a, Floor* f)
{
    return surfacesAroundNode(listOf(f, &Floor::getCeilingGroups, a), asRoomNode(node), false, containsNode(node));
}
fw::Ref<fw::Array> RoomsForWall(fw::Object* wall, AccessorDoc& a, Floor* f) { return roomsOf(*CeilingsForWall(wall, a, f)); }
fw::Ref<fw::Array> RoomsForNode(fw::Object* node, AccessorDoc& a, Floor* f) { return roomsOf(*CeilingsForNode(node, a, f)); }

fw::Ref<fw::Array> CeilingsTouchingCeiling(fw::Object* ceiling, AccessorDoc& a, Floor* f)
{
    auto result = fw::make<fw::Array>();
    fw::Array* ceilings = listOf(f, &Floor::getCeilings, a);
    Room* room = roomOf(ceiling);
    if (!ceilings || !room)
        return result;
    // The ceiling itself is in the result when the floor's list holds it, as its room holds its
    // own nodes. The order follows the room's nodes, then the list.
    for (const RoomNodeRef& n : room->nodes()) {
        const fw::Ref<fw::Array> around = surfacesAroundNode(ceilings, n.get(), false, containsNode(n.get()));
        // Ceilings with a common side share at least two nodes and turn up once for each, hence
        // the check by identity.
        for (const fw::Value& c : *around)
            if (result->indexOfObjectIdenticalTo(c) == fw::Array::NotFound)
                result->addObject(c);
    }
    return result;
}

fw::Ref<fw::Dictionary> CeilingRoomsByUnique(AccessorDoc& a, Floor* f) { return roomsByUnique(listOf(f, &Floor::getCeilings, a)); }
fw::Ref<fw::Dictionary> CeilingGroupRoomsByUnique(AccessorDoc& a, Floor* f)
{
    return roomsByUnique(listOf(f, &Floor::getCeilingGroups, a));
}

// ---------------------------------------------------------------------------
// Room ids

namespace {
fw::Object* surfaceForCGID(const char* function, bool groups, int cgid, fw::Array* list, Floor* f)
{
    // A missing floor ends up as a missing map: both log the absence, skip the walk and then log
    // that the id was not found.
    auto* map = f ? dynamic_cast<ItemToCGIDMap_Floor*>(f->floorRefs().itemToCGIDMap.get()) : nullptr;
    if (!map)
        PlanItem::logAbsentOnce(function, "itemToCGIDMap");
    if (list && map)
        for (const fw::Value& v : *list) {
            auto* s = dynamic_cast<CSelectable*>(v.toObject());
            if (!s)
                continue;
            // The map is read in opposite directions: for groups from id to unique, for ceilings
            // from unique to id. An empty optional equals no id, so a surface the map does not
            // know is passed over.
            const std::optional<int> id = groups ? (map->cgUniqueForCGID(cgid) == s->unique() ? std::optional<int>(cgid)
                                                                                                : std::nullopt)
                                                 : map->ceilingCGID(s->unique());
            if (id == cgid)
                return v.toObject();
        }
    fw::logf("%s - %@ : %i", function, "no ceiling with cgid", cgid);
    return nullptr;
}
}  // namespace

fw::Object* CeilingForCGID(int cgid, AccessorDoc& a, Floor* f)
{
    return surfaceForCGID("CeilingForCGID", false, cgid, listOf(f, &Floor::getCeilings, a), f);
}

fw::Object* CeilingGroupForCGID(int cgid, AccessorDoc& a, Floor* f)
{
    return surfaceForCGID("CeilingGroupForCGID", true, cgid, listOf(f, &Floor::getCeilingGroups, a), f);
}

fw::Ref<fw::Array> StairCGIDsDescsForCGID(int cgid, AccessorDoc& a)
{
    auto result = fw::make<fw::Array>();
    auto* map = a.building ? dynamic_cast<ItemToCGIDMap_Building*>(a.building->buildingRefs().itemToCGIDMap.get()) : nullptr;
    if (!map) {
        PlanItem::logAbsentOnce("StairCGIDsDescsForCGID", "itemToCGIDMap");
        return result;
    }
    // Declaring stairs in the loop head keeps the set alive for the whole walk. accessor.behaviour
    // must be set.
    for (const auto stairs = a.behaviour->StairsInBuilding(); const fw::Value& v : *stairs) {
        const QString stair = uniqueOfItem("StairCGIDsDescsForCGID", v.toObject());
        CGIDsDescFurnitureNF* desc = map->cgidsDescForStairNFUnique(stair);
        if (!desc) {
            fw::logf("%s - %@ == NULL", "StairCGIDsDescsForCGID", "cgidsDesc");
            continue;
        }
        // The stair's unique is added, not the stair or its record, so callers have to look the
        // object up themselves.
        if (desc->containsCGID(cgid))
            result->addObject(fw::Value(stair));
    }
    return result;
}

// ---------------------------------------------------------------------------
// Identity records

namespace {
Floor* floorOfUnique(const QString& floorUnique, AccessorDoc& a, const char* function)
{
    // Starts as null and is set by hasFloorForUnique, so an accessor without a building and an
    // unknown unique end in the same log line.
    Floor* floor = nullptr;
    if (a.building)
        a.building->hasFloorForUnique(floorUnique, &floor);
    if (!floor)
        fw::logf("%s - %@ == NULL ( %@ )", function, "floor", floorUnique);
    return floor;
}
}  // namespace

fw::Object* SelectableOnFloorForUnique(const QString& floorUnique, const QString& itemUnique, const fw::Class* itemClass,
                                       AccessorDoc& a, const char* function)
{
    // The function name passed in labels a missing floor alone; a missing item is logged under
    // SelectableForUnique.
    Floor* floor = floorOfUnique(floorUnique, a, function);
    return floor ? SelectableForUnique(itemUnique, itemClass, a, floor) : nullptr;
}

// Null and objects of another type are both refused here, with an empty class name in the log for
// null.
fw::Object* SelectableForIdentifier(fw::Object* object, AccessorDoc& a)
{
    auto* identifier = dynamic_cast<SelectableIdentifier*>(object);
    if (!identifier) {
        fw::logf("%s - %@ : %@", "SelectableForIdentifier", "[identifier class] != 'SelectableIdentifier'",
                 object ? object->className() : QString());
        return nullptr;
    }
    return SelectableOnFloorForUnique(identifier->floorUnique(), identifier->itemUnique(), identifier->itemClass(), a,
                                      "SelectableForIdentifier");
}

fw::Ref<fw::Array> SelectablesForIdentifiers(const fw::Array& identifiers, AccessorDoc& a)
{
    static const char* const function = "SelectablesForIdentifiers";
    auto result = fw::make<fw::Array>();
    // Entries that cannot be resolved are logged and skipped, so positions do not correspond: if
    // the second of three identifiers has no floor, the third one's item is at position 1. A
    // repeated identifier adds its item again.
    for (const fw::Value& v : identifiers.values()) {
        fw::Object* object = v.toObject();
        auto* identifier = dynamic_cast<SelectableIdentifier*>(object);
        if (!identifier) {
            fw::logf("%s - %@ : %@", function, "[identifier class] != 'SelectableIdentifier'",
                     object ? object->className() : QString());
            continue;
        }
        Floor* floor = floorOfUnique(identifier->floorUnique(), a, function);
        if (!floor)
            continue;
        const fw::Class* cls = identifier->itemClass();
        fw::Object* item = SelectableForUnique(identifier->itemUnique(), cls, a, floor);
        // SelectableForUnique has already logged the miss under its own name; this line adds which
        // query asked.
        if (!item) {
            fw::logf("%s - %@ : %@, %@", function, "item == NULL", cls ? cls->name() : QString(), identifier->itemUnique());
            continue;
        }
        result->addObject(item);
    }
    return result;
}
