#pragma once
// The floor's and building's maps between rooms and items, all keyed by unique: which ceiling
// group each ceiling is in, which ceiling lies on each side of a wall, from which side a gap
// lets daylight in, and the room ids (CGIDs) of ceilings, groups, walls, gaps, furniture and
// stairs. The room updater fills them; items read them instead of recomputing geometry.

#include "Classes/Building/ItemToCGIDMap_Building.h"
#include "Classes/Model/IRoomMaps.h"
#include "Platform/Core/Object.h"

#include <QtCore/QStringList>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

class Floor;
class Building;

class CToCGMap : public fw::Object {
    FW_OBJECT(CToCGMap, fw::Object)
public:
    void flushMapWithCeilingGroupUniques(const QStringList& groupUniques);
    void combineCeilingUnique(const QString& ceiling, const QString& andCeilingGroupUnique);
    // A flush with the groups, then each ceiling combined into the group at its index (none when
    // negative). The same groups and ceilings as the last such call, which logged nothing, leave
    // the map as it is: the rebuild would make it again.
    void combineAll(const QStringList& groupUniques, const std::vector<std::pair<QString, int>>& ceilingGroups);
    QString ceilingGroupUniqueForCeilingUnique(const QString& ceiling, bool logMissing = false) const;
    // Null when the group was not in the last flush (logged).
    const QStringList* ceilingUniquesForCeilingGroupUnique(const QString& group) const;
    // The uniques of every ceiling sharing the ceiling's group; null (logged) when none.
    const QStringList* fetchCeilingUniquesForCeilingUnique(const QString& ceiling) const;
    // Whether the map is what the last combineAll made, no other call having changed it since.
    bool standsFromLastCombination() const { return _lastStands; }

private:
    // Hashed: every ceiling is combined on every update and asked for every frame.
    std::unordered_map<QString, QString> _groupForCeiling;
    std::unordered_map<QString, QStringList> _ceilingsForGroup;
    // A ceiling combined twice since the flush may sit in two groups' lists: then the first
    // group holding it is searched for.
    bool _combinedTwice = false;
    // What the last combineAll was given, while no other call has changed the map since.
    QStringList _lastGroups;
    std::vector<std::pair<QString, int>> _lastCeilings;
    bool _lastStands = false;
    bool _logged = false;
};

class WallToCeilingMap : public fw::Object, public IWallCeilingSides {
    FW_OBJECT(WallToCeilingMap, fw::Object)
public:
    void flushMap();
    void setLeftSideCeilingUnique(const QString& ceiling, const QString& forWallUnique);
    void setRightSideCeilingUnique(const QString& ceiling, const QString& forWallUnique);
    // Both sides of the wall forgotten (to be decided again).
    void removeWallUnique(const QString& wall);
    QString leftSideCeilingUniqueForWallUnique(const QString& wall) const override;
    QString rightSideCeilingUniqueForWallUnique(const QString& wall) const override;
    QString getDebugString() const;
    // Whether any wall's sides differ from what they were at the last mark (a flush counts as a
    // change); the maps step marks when it has brought the room ids in line with the sides.
    bool changedSinceMark() const;
    void mark();

private:
    std::unordered_map<QString, QString> _left, _right;
    // Each wall's sides when first touched since the mark; beyond a bound, all count as changed.
    std::unordered_map<QString, std::pair<QString, QString>> _sidesAtMark;
    bool _allChanged = false;
    void _note(const QString& wall);
};

class GapToDaylightMap : public fw::Object, public IGapDaylight {
    FW_OBJECT(GapToDaylightMap, fw::Object)
public:
    std::optional<int> daylightDirectionForGapUnique(const QString& gap) const override;
    void setDaylightDirection(int direction, const QString& forGapUnique);
    void removeGapUnique(const QString& gap) override;

private:
    std::map<QString, int> _directions;
};

// What the floor's maps step last worked the room ids out from (the room updater keeps it).
struct RoomMapsPass;

// Room ids: a positive number is a ceiling group's id, 0 no room, -1 never set. Every setter
// answers whether the stored value changed.
struct CGIDsDescWall {
    int left = -1, right = -1;
    bool set(int l, int r)
    {
        const bool changed = l != left || r != right;
        left = l;
        right = r;
        return changed;
    }
};
struct CGIDsDescGap {
    int positiveZ = -1, negativeZ = -1;
    bool set(int positive, int negative)
    {
        const bool changed = positive != positiveZ || negative != negativeZ;
        positiveZ = positive;
        negativeZ = negative;
        return changed;
    }
};
struct CGIDsDescFurniture1F {
    int roomId = -1;
    bool containedInMultipleCeilings = false;
    bool set(int id, bool multiple)
    {
        const bool changed = id != roomId || multiple != containedInMultipleCeilings;
        roomId = id;
        containedInMultipleCeilings = multiple;
        return changed;
    }
};
class ItemToCGIDMap_Floor : public fw::Object, public IWallRoomIds, public IGapRoomIds, public IFurnitureRoomIds {
    FW_OBJECT(ItemToCGIDMap_Floor, fw::Object)
public:
    void setFloor(Floor* floor) { _floor = floor; }

    // A new group draws its id from the building's room-group counter (1, 2, ...), so ids are
    // unique over all floors.
    int addCeilingGroupUnique(const QString& unique);
    void removeCeilingGroupUnique(const QString& unique);
    void addCeilingUnique(const QString& unique);
    void removeCeilingUnique(const QString& unique);
    void addWall(Wall* wall) override;
    void removeWall(Wall* wall) override;
    void addWallUnique(const QString& unique);
    void removeWallUnique(const QString& unique);
    void addFurnitureUnique(const QString& unique) override;
    void removeFurnitureUnique(const QString& unique) override;
    void addGapUnique(const QString& unique) override;
    void removeGapUnique(const QString& unique) override;
    void furnitureWillChangeUniqueFrom(const QString& from, const QString& to) override;
    void gapWillChangeUniqueFrom(const QString& from, const QString& to) override;
    bool gapRoomIds(const QString& unique, int* positiveZ, int* negativeZ) const override;

    int cgidForCGUnique(const QString& unique) const;            // 0 (logged) when missing
    int cgidForCeilingUnique(const QString& unique) const;       // 0 (logged) when missing
    bool setCGIDForCeilingUnique(int cgid, const QString& unique);
    // The ceiling's stored id, to be read and set in place; null when the ceiling is not mapped.
    int* ceilingCGIDSlot(const QString& unique);
    std::optional<int> ceilingCGID(const QString& unique) const;  // silent
    bool hasFurnitureUnique(const QString& unique) const override { return _furniture.count(unique) > 0; }
    CGIDsDescWall* cgidsDescForWallUnique(const QString& unique);
    // The wall's ids, added first when missing; null when the map does not take the unique.
    CGIDsDescWall* addedCGIDsDescForWallUnique(const QString& unique);
    CGIDsDescGap* cgidsDescForGapUnique(const QString& unique);
    CGIDsDescFurniture1F* cgidsDescForFurniture1FUnique(const QString& unique);  // logged when missing
    bool wallRoomIds(const QString& wallUnique, int* left, int* right) const override;
    // The group unique whose id is cgid; null when none.
    QString cgUniqueForCGID(int cgid) const;

    int lightEmitterCountForCGUnique(const QString& unique) const;
    bool hasLightEmitterCount(const QString& unique) const { return _lightEmitters.count(unique) > 0; }
    void flushLightEmitterCountForCGUnique(const QString& unique)
    {
        ++_edits;
        _lightEmitters[unique] = 0;
    }
    // Every group's count set to 0 (added where missing). With sameGroups, the groups are those
    // of the last call and nothing else changed the map since: only the counts raised since are
    // set back.
    void flushLightEmitterCounts(const QStringList& groups, bool sameGroups);
    // The groups counting a light emitter, with their counts, in unique order.
    std::map<QString, int> raisedLightEmitterCounts() const;
    void increaseLightEmitterCountForCGUnique(const QString& unique);

    // Counts every change made through the setters above (not through the handed-out slots and
    // descriptions, which only the maps step writes): equal counts mean nothing else changed.
    quint64 edits() const { return _edits; }
    std::shared_ptr<RoomMapsPass>& lastPass() { return _pass; }
    // The group's id without a log line when missing.
    std::optional<int> groupCGID(const QString& unique) const;
    // The walls whose side ids the maps step changed since the last take (not retained): the
    // pick-id links of their rooms are made again.
    struct Renumbered {
        int leftBefore, rightBefore, left, right;  // before the first change since the take, and now
    };
    void noteWallIdsChanged(const Wall* wall, int leftBefore, int rightBefore, int left, int right)
    {
        auto [it, added] = _renumberedWalls.try_emplace(wall, Renumbered{leftBefore, rightBefore, left, right});
        it->second.left = left, it->second.right = right;
    }
    std::unordered_map<const Wall*, Renumbered> takeRenumberedWalls() { return std::exchange(_renumberedWalls, {}); }
    // The groups given an id since the last mark; null when more than a few.
    const std::vector<QString>* groupsNumberedSinceMark() const { return _numberedOverflow ? nullptr : &_numbered; }
    void markNumbered()
    {
        _numbered.clear();
        _numberedOverflow = false;
    }

private:
    quint64 _edits = 0;
    std::vector<QString> _numbered;
    bool _numberedOverflow = true;
    std::shared_ptr<RoomMapsPass> _pass;
    Floor* _floor = nullptr;   // not retained
    int _fallbackCounter = 0;  // without a building
    // Hashed, and node-based so that the descriptions handed out stay put while others are added.
    std::unordered_map<QString, int> _lightEmitters;
    std::vector<QString> _raisedLightEmitters;  // the groups whose count rose from 0 since the last flush
    std::unordered_map<QString, int> _cg, _ceilings;
    std::unordered_map<QString, CGIDsDescWall> _walls;
    std::unordered_map<const Wall*, Renumbered> _renumberedWalls;
    std::unordered_map<QString, CGIDsDescFurniture1F> _furniture;
    std::unordered_map<QString, CGIDsDescGap> _gaps;
};

class AccessorDoc;

// The ceiling group each stair stands in on each floor it reaches: floor unique -> stair unique ->
// group unique. Rebuilt from scratch by the stair updater and handed over with updateToMap.
class StairToCGMap_Building : public fw::Object {
    FW_OBJECT(StairToCGMap_Building, fw::Object)
public:
    // A later call for the same stair and floor replaces the group.
    void connectStair(fw::Object* stair, fw::Object* ceilingGroup, const QString& floorUnique);
    QString ceilingGroupUniqueForStairUnique(const QString& stair, const QString& floorUnique) const;
    // The stairs whose group on some floor differs in the new map; then this map takes its contents.
    std::vector<fw::Object*> updateToMap(const StairToCGMap_Building& newMap, AccessorDoc& accessor);

private:
    std::map<QString, std::map<QString, QString>> _groupsForFloor;
};
