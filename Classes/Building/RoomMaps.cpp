/*
 * Holds lookup tables, keyed by uniques, that tie ceilings to ceiling groups, walls to ceilings on
 * both sides, gaps to a daylight direction, items of a floor to group numbers, and stairs to
 * groups. The tables store strings and numbers rather than the items, so whoever changes the plan
 * has to add, rename and remove entries along with it. CToCGMap must be flushed with the group
 * uniques before ceilings are combined into them, and light emitter counts must be flushed before
 * they can be raised. Several tables also track change, by remembering their last input, noting
 * old values since a mark or counting edits, so that callers can avoid repeated work.
 */
#include "Classes/Building/RoomMaps.h"

#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Model/Selectable.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/IACBehaviour.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"

#include <algorithm>

FW_DEFINE_CLASS(CToCGMap, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(WallToCeilingMap, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(GapToDaylightMap, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(ItemToCGIDMap_Floor, fw::Object, fw::NotArchivable)

// ---------------------------------------------------------------------------
// Ceilings to ceiling groups

void CToCGMap::flushMapWithCeilingGroupUniques(const QStringList& groupUniques)
{
    // Both directions are emptied together, since they describe the same pairs.
    _groupForCeiling.clear();
    _ceilingsForGroup.clear();
    _combinedTwice = false;
    _lastStands = false;
    // Gives each group an empty list. That is how combineCeilingUnique tells a known group from an
    // unknown one, and why a group without ceilings answers an empty list instead of null.
    for (const QString& g : groupUniques)
        _ceilingsForGroup[g];
}

void CToCGMap::combineCeilingUnique(const QString& ceiling, const QString& group)
{
    static const char* const function = "-[CToCGMap combineCeiling:andCeilingGroup:]";
    // A single combination makes the map differ from what combineAll last built, so its shortcut
    // must not apply any more.
    _lastStands = false;
    // The first group a ceiling is combined into stays its group.
    if (!_groupForCeiling.try_emplace(ceiling, group).second) {
        fw::logf("%s - %@ != NULL", function, "[_ceilingGroupForCeilingUniqueMap objectForKey:ceilingUnique]");
        // Goes on to the list below all the same. Combining c into g1 and then g2 leaves g1 as its
        // group, but both lists hold c; this flag sends fetchCeilingUniquesForCeilingUnique to the
        // slow search.
        _combinedTwice = true;
        _logged = true;
    }
    auto it = _ceilingsForGroup.find(group);
    if (it == _ceilingsForGroup.end()) {
        fw::logf("%s - %@ == NULL", function, "ceilingUniques");
        _logged = true;
        // The ceiling keeps its entry for the unknown group, though no list contains it.
        return;
    }
    it->second.append(ceiling);
}

void CToCGMap::combineAll(const QStringList& groupUniques, const std::vector<std::pair<QString, int>>& ceilingGroups)
{
    // Uniques handed on from the same items share their text, so an unchanged plan compares fast.
    if (_lastStands && groupUniques == _lastGroups && ceilingGroups == _lastCeilings)
        return;
    flushMapWithCeilingGroupUniques(groupUniques);
    // Gathers whether any combination of this run logged.
    _logged = false;
    for (const auto& [ceiling, group] : ceilingGroups)
        if (group >= 0)
            combineCeilingUnique(ceiling, groupUniques[group]);
    // Has to follow the loop, as each combination clears _lastStands. A run that logged does not
    // stand, so the same input is combined, and logged, again next time.
    _lastStands = !_logged;
    _lastGroups = groupUniques;
    _lastCeilings = ceilingGroups;
}

QString CToCGMap::ceilingGroupUniqueForCeilingUnique(const QString& ceiling, bool logMissing) const
{
    auto it = _groupForCeiling.find(ceiling);
    if (it != _groupForCeiling.end())
        return it->second;
    if (logMissing)
        fw::logf("%s - %@ == NULL ( %@ )", "-[CToCGMap ceilingGroupUniqueForCeilingUnique:]", "result", ceiling);
    // A null string stands for no group, whether or not the miss was logged.
    return QString();
}

const QStringList* CToCGMap::ceilingUniquesForCeilingGroupUnique(const QString& group) const
{
    // The answer points into the map itself, so it must not be used after the next flush.
    auto it = _ceilingsForGroup.find(group);
    if (it != _ceilingsForGroup.end())
        return &it->second;
    fw::logf("%s - %@ == NULL ( %@ )", "-[CToCGMap ceilingUniquesForCeilingGroupUnique:]", "result", group);
    return nullptr;
}

const QStringList* CToCGMap::fetchCeilingUniquesForCeilingUnique(const QString& ceiling) const
{
    // Every ceiling of a plan asks this every frame: through its group, not across all groups.
    if (!_combinedTwice) {
        if (auto g = _groupForCeiling.find(ceiling); g != _groupForCeiling.end())
            if (auto it = _ceilingsForGroup.find(g->second); it != _ceilingsForGroup.end())
                return &it->second;
    } else {
        // The group of least unique holding it, as an ordered walk would meet first.
        const QString* least = nullptr;
        const QStringList* found = nullptr;
        // Groups that do not sort before the best so far are skipped without searching their
        // lists. If g2 and g1 both hold the ceiling, g1 answers in whatever order the map is
        // walked.
        for (const auto& [group, ceilings] : _ceilingsForGroup)
            if ((!least || group < *least) && ceilings.contains(ceiling)) {
                least = &group;
                found = &ceilings;
            }
        if (found)
            return found;
    }
    fw::logf("%s - %@ : %@", "-[CToCGMap fetchCeilingUniquesForCeilingUnique:]", "not found", ceiling);
    return nullptr;
}

// ---------------------------------------------------------------------------
// Walls to ceilings, gaps to daylight

void WallToCeilingMap::flushMap()
{
    _left.clear();
    _right.clear();
    // The old sides are gone, so single walls can't be compared any more: the map counts as
    // changed until the next mark.
    _allChanged = true;
    _sidesAtMark.clear();
}

void WallToCeilingMap::setLeftSideCeilingUnique(const QString& c, const QString& w)
{
    // Must come before the write, because _note reads the sides as they still are.
    _note(w);
    _left[w] = c;
}
void WallToCeilingMap::setRightSideCeilingUnique(const QString& c, const QString& w)
{
    _note(w);
    _right[w] = c;
}
void WallToCeilingMap::removeWallUnique(const QString& w)
{
    // Noted before erasing, so a wall that loses its sides shows up as a change.
    _note(w);
    _left.erase(w);
    _right.erase(w);
}

void WallToCeilingMap::_note(const QString& w)
{
    // A drag step decides a few walls again; a whole map's worth is a rebuild.
    constexpr size_t kMostNoted = 4096;
    if (_allChanged)
        return;
    // Tested before looking for w: with 4096 walls noted, the next edit gives up on single walls
    // even if it concerns one of them.
    if (_sidesAtMark.size() >= kMostNoted) {
        _allChanged = true;
        _sidesAtMark.clear();
        return;
    }
    // Only the first edit since the mark is noted, so the sides kept are those at the mark and not
    // those between two edits.
    if (!_sidesAtMark.count(w))
        _sidesAtMark.emplace(w, std::make_pair(leftSideCeilingUniqueForWallUnique(w), rightSideCeilingUniqueForWallUnique(w)));
}

bool WallToCeilingMap::changedSinceMark() const
{
    if (_allChanged)
        return true;
    // Compares with the present sides, so edits that cancel out are no change: a left side going
    // from c1 to c2 and back to c1 answers false.
    for (const auto& [w, then] : _sidesAtMark)
        if (then.first != leftSideCeilingUniqueForWallUnique(w) || then.second != rightSideCeilingUniqueForWallUnique(w))
            return true;
    return false;
}

void WallToCeilingMap::mark()
{
    // Makes the present state the one that changedSinceMark compares with.
    _allChanged = false;
    _sidesAtMark.clear();
}

namespace {
QString roomMapLookup(const std::unordered_map<QString, QString>& map, const QString& key)
{
    // Uses find, not the index operator, so asking for an unknown key adds no entry.
    auto it = map.find(key);
    return it == map.end() ? QString() : it->second;
}
}  // namespace

QString WallToCeilingMap::leftSideCeilingUniqueForWallUnique(const QString& w) const { return roomMapLookup(_left, w); }
QString WallToCeilingMap::rightSideCeilingUniqueForWallUnique(const QString& w) const { return roomMapLookup(_right, w); }
QString WallToCeilingMap::getDebugString() const
{
    return fw::format("left %i; right %i", int(_left.size()), int(_right.size()));
}

std::optional<int> GapToDaylightMap::daylightDirectionForGapUnique(const QString& gap) const
{
    auto it = _directions.find(gap);
    // No value means that no direction is stored, which keeps it apart from a stored 0.
    if (it == _directions.end())
        return std::nullopt;
    return it->second;
}

void GapToDaylightMap::setDaylightDirection(int direction, const QString& gap) { _directions[gap] = direction; }
void GapToDaylightMap::removeGapUnique(const QString& gap) { _directions.erase(gap); }

// ---------------------------------------------------------------------------
// Items of one floor

namespace {
template <class M>
bool addRoomMapEntry(M& map, const QString& unique, const char* function, const char* keyText)
{
    // A null unique never becomes a key.
    if (unique.isNull()) {
        fw::logf("%s - %@ == NULL", function, "pUnique");
        return false;
    }
    // An existing entry keeps its value; false tells the caller that nothing was added.
    if (map.count(unique)) {
        fw::logf("%s - %@ != NULL", function, keyText);
        return false;
    }
    // Inserts a default value, which the caller may overwrite.
    map[unique];
    return true;
}

template <class M>
void removeRoomMapEntry(M& map, const QString& unique, const char* function, const char* keyText)
{
    if (!map.erase(unique))
        fw::logf("%s - %@ == NULL", function, keyText);
}
}  // namespace

int ItemToCGIDMap_Floor::addCeilingGroupUnique(const QString& unique)
{
    // Counts calls rather than changes: here and in the methods below it also rises when the edit
    // is then refused or finds nothing.
    ++_edits;
    // A known group keeps its number, which is returned. For a null unique the lookup finds
    // nothing either, so the answer is 0.
    if (!addRoomMapEntry(_cg, unique, "-[ItemToCGIDMap_Floor addCeilingGroup:]", "[_descForCGUniqueMap objectForKey:unique]"))
        return cgidForCGUnique(unique);
    // Room ids are never saved (they are found again after a document is read), so the building's
    // counter, which starts again with each reading, keeps them unique as the document's would.
    Building* b = _floor ? _floor->building() : nullptr;
    // A reference, so the increment below is stored in the counter itself. Without a floor or
    // building this map counts for itself.
    int& counter = b ? b->buildingRefs().roomGroupCounter : _fallbackCounter;
    // Raised before use: a counter at 4 gives this group 5 and stays at 5.
    _cg[unique] = ++counter;
    // Lists the first 64 newly numbered groups; one more sets the overflow flag, and from then on
    // nothing is appended.
    if (!_numberedOverflow && _numbered.size() < 64)
        _numbered.push_back(unique);
    else
        _numberedOverflow = true;
    return counter;
}

std::optional<int> ItemToCGIDMap_Floor::groupCGID(const QString& unique) const
{
    auto it = _cg.find(unique);
    if (it == _cg.end())
        return std::nullopt;
    return it->second;
}

void ItemToCGIDMap_Floor::removeCeilingGroupUnique(const QString& unique)
{
    ++_edits;
    removeRoomMapEntry(_cg, unique, "-[ItemToCGIDMap_Floor removeCeilingGroup:]", "[_descForCGUniqueMap objectForKey:unique]");
    // The emitter count goes with the group, but _raisedLightEmitters may still name it, so
    // readers of that list look each unique up again. The counter is not lowered, so the number is
    // not handed out again.
    _lightEmitters.erase(unique);
}

void ItemToCGIDMap_Floor::addCeilingUnique(const QString& unique)
{
    ++_edits;
    // A new ceiling starts at -1 until a group number is set, which differs from the 0 that
    // cgidForCeilingUnique answers for an unknown one.
    if (addRoomMapEntry(_ceilings, unique, "-[ItemToCGIDMap_Floor addCeiling:]", "[_descForCeilingUniqueMap objectForKey:unique]"))
        _ceilings[unique] = -1;
}

void ItemToCGIDMap_Floor::removeCeilingUnique(const QString& unique)
{
    ++_edits;
    removeRoomMapEntry(_ceilings, unique, "-[ItemToCGIDMap_Floor removeCeiling:]", "[_descForCeilingUniqueMap objectForKey:unique]");
}

void ItemToCGIDMap_Floor::addWall(Wall* wall)
{
    // A null wall is logged and leaves before _edits is raised.
    if (!wall) {
        fw::logf("%s - %@ == NULL", "-[ItemToCGIDMap_Floor addWall:]", "pItem");
        return;
    }
    addWallUnique(wall->unique());
}

void ItemToCGIDMap_Floor::removeWall(Wall* wall)
{
    if (!wall) {
        fw::logf("%s - %@ == NULL", "-[ItemToCGIDMap_Floor removeWall:]", "pItem");
        return;
    }
    removeWallUnique(wall->unique());
}

void ItemToCGIDMap_Floor::addWallUnique(const QString& u)
{
    ++_edits;
    addRoomMapEntry(_walls, u, "-[ItemToCGIDMap_Floor addWall:]", "[_descForWallUniqueMap objectForKey:unique]");
}
void ItemToCGIDMap_Floor::removeWallUnique(const QString& u)
{
    ++_edits;
    removeRoomMapEntry(_walls, u, "-[ItemToCGIDMap_Floor removeWall:]", "[_descForWallUniqueMap objectForKey:unique]");
}
void ItemToCGIDMap_Floor::addFurnitureUnique(const QString& u)
{
    ++_edits;
    addRoomMapEntry(_furniture, u, "-[ItemToCGIDMap_Floor _addFurnitureUnique:]", "[_descForFurniture1FUniqueMap objectForKey:pUnique]");
}
void ItemToCGIDMap_Floor::removeFurnitureUnique(const QString& u)
{
    ++_edits;
    removeRoomMapEntry(_furniture, u, "-[ItemToCGIDMap_Floor _removeFurnitureUnique:]",
                       "[_descForFurniture1FUniqueMap objectForKey:pUnique]");
}
void ItemToCGIDMap_Floor::addGapUnique(const QString& u)
{
    ++_edits;
    addRoomMapEntry(_gaps, u, "-[ItemToCGIDMap_Floor _addGapUnique:]", "[_descForGapUniqueMap objectForKey:pUnique]");
}
void ItemToCGIDMap_Floor::removeGapUnique(const QString& u)
{
    ++_edits;
    removeRoomMapEntry(_gaps, u, "-[ItemToCGIDMap_Floor _removeGapUnique:]", "[_descForGapUniqueMap objectForKey:pUnique]");
}

void ItemToCGIDMap_Floor::furnitureWillChangeUniqueFrom(const QString& from, const QString& to)
{
    ++_edits;
    if (to.isNull()) {
        fw::logf("%s - %@ == NULL", "-[ItemToCGIDMap_Floor furnitureWillChangeUniqueFrom:to:]", "pNewUnique");
        return;
    }
    // The ids of the old entry are not carried over: the new unique starts with a default entry,
    // replacing one already there. A null old unique just adds the new one.
    if (!from.isNull())
        _furniture.erase(from);
    _furniture[to] = CGIDsDescFurniture1F();
}

void ItemToCGIDMap_Floor::gapWillChangeUniqueFrom(const QString& from, const QString& to)
{
    ++_edits;
    if (to.isNull()) {
        fw::logf("%s - %@ == NULL", "-[ItemToCGIDMap_Floor gapWillChangeUniqueFrom:to:]", "pNewUnique");
        return;
    }
    // As with furniture, the renamed gap loses its room ids and has to get them anew.
    if (!from.isNull())
        _gaps.erase(from);
    _gaps[to] = CGIDsDescGap();
}

int ItemToCGIDMap_Floor::cgidForCGUnique(const QString& unique) const
{
    auto it = _cg.find(unique);
    if (it != _cg.end())
        return it->second;
    fw::logf("%s - %@ == NULL ( %@ )", "-[ItemToCGIDMap_Floor cgidsDescForCGUnique:]", "result", unique);
    // Use groupCGID to ask without a log line and to tell a missing group from a number.
    return 0;
}

int ItemToCGIDMap_Floor::cgidForCeilingUnique(const QString& unique) const
{
    auto it = _ceilings.find(unique);
    if (it != _ceilings.end())
        return it->second;
    fw::logf("%s - %@ == NULL ( %@ )", "-[ItemToCGIDMap_Floor cgidsDescForCeilingUnique:]", "result", unique);
    return 0;
}

bool ItemToCGIDMap_Floor::setCGIDForCeilingUnique(int cgid, const QString& unique)
{
    ++_edits;
    auto it = _ceilings.find(unique);
    // True only if the stored number really changed; an unknown ceiling and an equal number both
    // answer false, and no entry is made.
    if (it == _ceilings.end() || it->second == cgid)
        return false;
    it->second = cgid;
    return true;
}

int* ItemToCGIDMap_Floor::ceilingCGIDSlot(const QString& unique)
{
    // Null for an unknown ceiling. Writing through the slot does not raise _edits, unlike
    // setCGIDForCeilingUnique.
    auto it = _ceilings.find(unique);
    return it == _ceilings.end() ? nullptr : &it->second;
}

std::optional<int> ItemToCGIDMap_Floor::ceilingCGID(const QString& unique) const
{
    auto it = _ceilings.find(unique);
    if (it == _ceilings.end())
        return std::nullopt;
    return it->second;
}

QString ItemToCGIDMap_Floor::cgUniqueForCGID(int cgid) const
{
    // The map is keyed by unique, so this walks the groups one by one; a null string means that
    // none has the number.
    for (const auto& [unique, id] : _cg)
        if (id == cgid)
            return unique;
    return QString();
}

CGIDsDescWall* ItemToCGIDMap_Floor::cgidsDescForWallUnique(const QString& u)
{
    // Stays silent on a miss, unlike the furniture lookup below.
    auto it = _walls.find(u);
    return it == _walls.end() ? nullptr : &it->second;
}

CGIDsDescWall* ItemToCGIDMap_Floor::addedCGIDsDescForWallUnique(const QString& u)
{
    if (auto it = _walls.find(u); it != _walls.end())
        return &it->second;
    // Adding logs only for a null unique here, since known walls have returned already. That one
    // is refused, so the second lookup then gives null.
    addWallUnique(u);
    return cgidsDescForWallUnique(u);
}

bool ItemToCGIDMap_Floor::gapRoomIds(const QString& u, int* positiveZ, int* negativeZ) const
{
    // On a miss both outputs keep what they held. Either pointer may be null if the caller needs
    // one side only.
    auto it = _gaps.find(u);
    if (it == _gaps.end())
        return false;
    if (positiveZ)
        *positiveZ = it->second.positiveZ;
    if (negativeZ)
        *negativeZ = it->second.negativeZ;
    return true;
}

CGIDsDescGap* ItemToCGIDMap_Floor::cgidsDescForGapUnique(const QString& u)
{
    auto it = _gaps.find(u);
    return it == _gaps.end() ? nullptr : &it->second;
}

CGIDsDescFurniture1F* ItemToCGIDMap_Floor::cgidsDescForFurniture1FUnique(const QString& u)
{
    auto it = _furniture.find(u);
    if (it != _furniture.end())
        return &it->second;
    fw::logf("%s - %@ == NULL ( %@ )", "-[ItemToCGIDMap_Floor cgidsDescForFurniture1FUnique:]", "result", u);
    return nullptr;
}

bool ItemToCGIDMap_Floor::wallRoomIds(const QString& wallUnique, int* left, int* right) const
{
    // Here both pointers are written without a test, so neither may be null when the wall is
    // known.
    auto it = _walls.find(wallUnique);
    if (it == _walls.end())
        return false;
    *left = it->second.left;
    *right = it->second.right;
    return true;
}

int ItemToCGIDMap_Floor::lightEmitterCountForCGUnique(const QString& u) const
{
    auto it = _lightEmitters.find(u);
    if (it != _lightEmitters.end())
        return it->second;
    fw::logf("%s - %@ == NULL ( %@ )", "-[ItemToCGIDMap_Floor lightEmitterCountForCGUnique:]", "wrap", u);
    return 0;
}

void ItemToCGIDMap_Floor::increaseLightEmitterCountForCGUnique(const QString& u)
{
    ++_edits;
    auto it = _lightEmitters.find(u);
    // Only groups that flushLightEmitterCounts has entered can be counted; others are logged and
    // stay out.
    if (it == _lightEmitters.end()) {
        fw::logf("%s - %@ == NULL", "-[ItemToCGIDMap_Floor increaseLightEmitterCountForCGUnique:]", "wrap");
        return;
    }
    // Only the step from 0 to 1 lists the group: three increases leave a count of 3 and one entry
    // in the list.
    if (it->second++ == 0)
        _raisedLightEmitters.push_back(u);
}

std::map<QString, int> ItemToCGIDMap_Floor::raisedLightEmitterCounts() const
{
    std::map<QString, int> counts;
    // Skips groups removed since they were raised.
    for (const QString& u : _raisedLightEmitters)
        if (auto it = _lightEmitters.find(u); it != _lightEmitters.end() && it->second != 0)
            counts.emplace(u, it->second);
    return counts;
}

void ItemToCGIDMap_Floor::flushLightEmitterCounts(const QStringList& groups, bool sameGroups)
{
    ++_edits;
    // With the groups unchanged, only raised counts can differ from 0, so resetting those is
    // enough. Otherwise each given group is set to 0, which also makes the entries that later
    // increases need.
    if (sameGroups) {
        for (const QString& u : _raisedLightEmitters)
            if (auto it = _lightEmitters.find(u); it != _lightEmitters.end())
                it->second = 0;
    } else {
        for (const QString& g : groups)
            _lightEmitters[g] = 0;
    }
    // Cleared last, because the loop above reads it.
    _raisedLightEmitters.clear();
}

FW_DEFINE_CLASS(StairToCGMap_Building, fw::Object, fw::NotArchivable)

void StairToCGMap_Building::connectStair(fw::Object* stair, fw::Object* ceilingGroup, const QString& floorUnique)
{
    auto* s = dynamic_cast<Selectable*>(stair);
    auto* g = dynamic_cast<Selectable*>(ceilingGroup);
    // Both must be Selectables, as only their uniques are stored; the log names the stair first if
    // both fail.
    if (!s || !g) {
        fw::logf("%s - %@ == NULL", "-[StairToCGMap_Building connectStair:toCeilingGroup:floorUnique:]", !s ? "pStair" : "pCeilingGroup");
        return;
    }
    // Connecting a stair again on the same floor replaces its group.
    _groupsForFloor[floorUnique][s->unique()] = g->unique();
}

QString StairToCGMap_Building::ceilingGroupUniqueForStairUnique(const QString& stair, const QString& floorUnique) const
{
    const auto f = _groupsForFloor.find(floorUnique);
    // An unknown floor and an unknown stair give the same null string.
    if (f == _groupsForFloor.end())
        return QString();
    const auto it = f->second.find(stair);
    return it == f->second.end() ? QString() : it->second;
}

std::vector<fw::Object*> StairToCGMap_Building::updateToMap(const StairToCGMap_Building& newMap, AccessorDoc& accessor)
{
    std::vector<fw::Object*> changed;
    Building* building = accessor.building;
    // Without a building or behaviour no stair is compared and the answer is empty, but the new
    // map is still taken over at the end.
    if (building && accessor.behaviour)
        for (const fw::Value& fv : *building->floors()) {
            Floor* floor = fv.as<Floor>();
            if (!floor)
                continue;
            const fw::Ref<fw::Array> stairs = accessor.behaviour->StairsInFloor(floor);
            if (!stairs)
                continue;
            for (const fw::Value& sv : *stairs) {
                auto* stair = dynamic_cast<Selectable*>(sv.toObject());
                if (!stair)
                    continue;
                const QString before = ceilingGroupUniqueForStairUnique(stair->unique(), floor->unique());
                const QString after = newMap.ceilingGroupUniqueForStairUnique(stair->unique(), floor->unique());
                // Qt's comparison treats a null and an empty string as equal, so isNull is
                // compared too. A stair that gains or loses its entry thus counts as changed even
                // if the unique is empty.
                if (before.isNull() != after.isNull() || before != after)
                    if (std::find(changed.begin(), changed.end(), stair) == changed.end())
                        changed.push_back(stair);
            }
        }
    // Comes after the comparison, which still needs the old groups.
    _groupsForFloor = newMap._groupsForFloor;
    return changed;
}
