#pragma once
// Lookups of the model by unique, by point, by topology and by room id. They read the floors
// only through the accessor (so inside a floor accessor they see its staged items); results
// are items the floors own, or new arrays and dictionaries.

#include "Platform/Core/Array.h"
#include "Platform/Core/Dictionary.h"

class AccessorDoc;
class CSelectable;
class FCondition;
class Floor;
namespace fw { class Class; }

// By unique on one floor (the list from its end, so later items win) and over all floors.
fw::Object* WallForUnique(const QString& unique, AccessorDoc& accessor, Floor* floor);
fw::Object* NodeForUnique(const QString& unique, AccessorDoc& accessor, Floor* floor);
fw::Object* FurnitureForUnique(const QString& unique, AccessorDoc& accessor, Floor* floor);
fw::Object* GapForUnique(const QString& unique, AccessorDoc& accessor, Floor* floor);
fw::Object* CeilingForUnique(const QString& unique, AccessorDoc& accessor, Floor* floor);
fw::Object* CeilingGroupForUnique(const QString& unique, AccessorDoc& accessor, Floor* floor);
fw::Object* WallForUnique(const QString& unique, AccessorDoc& accessor);
fw::Object* NodeForUnique(const QString& unique, AccessorDoc& accessor);
fw::Object* FurnitureForUnique(const QString& unique, AccessorDoc& accessor);
fw::Object* GapForUnique(const QString& unique, AccessorDoc& accessor);
fw::Object* CeilingForUnique(const QString& unique, AccessorDoc& accessor);
fw::Object* CeilingGroupForUnique(const QString& unique, AccessorDoc& accessor);
// The last plan item of the list with the unique (a floor's list or an accessor's copy of one);
// large lists are looked up through an index kept while they only grow. A unique the index does
// not hold is scanned for (an item's unique may have changed since), unless the caller only
// checks for twins and takes the index's word (scanOnMiss false).
fw::Object* ItemInListForUnique(fw::Array* list, const QString& unique, const char* function, bool scanOnMiss = true);
// What the calling thread's index of uniques holds (its lists' items and uniques); for tests.
size_t UniqueIndexHeldItems();

// By unique and exact class.
fw::Object* SelectableForUnique(const QString& unique, const fw::Class* itemClass, AccessorDoc& accessor, Floor* floor);

// By identity record (a SelectableIdentifier: "floorUnique", "itemUnique", "itemClass" as a class pointer).
fw::Object* SelectableForIdentifier(fw::Object* identifier, AccessorDoc& accessor);
// The item of that class and unique on the floor of that unique; null when the floor is gone
// (logged under the caller's name) or the item is not there.
fw::Object* SelectableOnFloorForUnique(const QString& floorUnique, const QString& itemUnique, const fw::Class* itemClass,
                                       AccessorDoc& accessor, const char* function);
fw::Ref<fw::Array> SelectablesForIdentifiers(const fw::Array& identifiers, AccessorDoc& accessor);

// Collections by uniques (in reverse list order).
fw::Ref<fw::Array> FurnituresForUniques(const fw::Array* uniques, AccessorDoc& accessor, Floor* floor);
fw::Ref<fw::Array> GapsForUniques(const fw::Array* uniques, AccessorDoc& accessor, Floor* floor);
fw::Ref<fw::Array> CeilingsForUniques(const fw::Array* uniques, AccessorDoc& accessor, Floor* floor);

// By plan point on one floor.
fw::Object* SelectableForPoint(AccessorDoc& accessor, Floor* floor, double x, double y);
fw::Object* XMLSelectableForPoint(AccessorDoc& accessor, Floor* floor, double x, double y);
fw::Object* FurnitureForPoint(AccessorDoc& accessor, Floor* floor, FCondition* condition, double x, double y);
fw::Object* GapForPoint(AccessorDoc& accessor, Floor* floor, double x, double y);
fw::Object* StairForPoint(AccessorDoc& accessor, Floor* floor, FCondition* condition, double x, double y);
fw::Object* NodeForPoint(AccessorDoc& accessor, Floor* floor, FCondition* condition, double x, double y);
fw::Object* WallForPoint(int hitMode, AccessorDoc& accessor, Floor* floor, FCondition* condition, fw::Object* object,
                         fw::Point* outPoint, double x, double y);
fw::Object* WallForPoint(int hitMode, AccessorDoc& accessor, Floor* floor, FCondition* condition, double x, double y);
fw::Object* WallForPoint(int hitMode, AccessorDoc& accessor, Floor* floor, double x, double y);
fw::Object* WallWithGapDockBoundsForPoint(AccessorDoc& accessor, Floor* floor, double x, double y);
fw::Object* GapDockableWallForPoint(AccessorDoc& accessor, Floor* floor, fw::Object* object, fw::Point* outPoint,
                                    double x, double y);
fw::Object* CeilingForPoint(AccessorDoc& accessor, Floor* floor, double x, double y);
fw::Object* CeilingGroupForPoint(AccessorDoc& accessor, Floor* floor, double x, double y);
bool WallHasGapAtPoint(fw::Object* wall, double x, double y);
bool WallIsPerpendicular(fw::Object* wall, fw::Object* object, double x, double y);

// The ceiling or group an item of a floor's surface lists is; null for anything else. The lists
// hold items of exactly those classes: told by class, the cast is a pointer adjustment (every
// update makes it for every surface); a subclass takes the general cast.
CSelectable* SurfaceOfItem(fw::Object* item);
// An item of a floor's lists as a T: they hold items of exactly their classes, so the class is
// told first and the cast is then a pointer adjustment; a subclass takes the general cast.
template <class T>
T* ItemOfClass(fw::Object* item)
{
    if (!item)
        return nullptr;
    if (&item->objectClass() == &T::staticClass())
        return static_cast<T*>(item);
    return dynamic_cast<T*>(item);
}

// Room surfaces and rooms by topology on one floor.
fw::Ref<fw::Array> CeilingsForNodeUniques(const QString& nodeUnique1, const QString& nodeUnique2, AccessorDoc& accessor,
                                          Floor* floor);
fw::Ref<fw::Array> CeilingsForWall(fw::Object* wall, AccessorDoc& accessor, Floor* floor);
fw::Ref<fw::Array> CeilingsForNode(fw::Object* node, AccessorDoc& accessor, Floor* floor);
fw::Ref<fw::Array> CeilingsTouchingCeiling(fw::Object* ceiling, AccessorDoc& accessor, Floor* floor);
fw::Ref<fw::Array> CeilingGroupsForNodeUniques(const QString& nodeUnique1, const QString& nodeUnique2,
                                               AccessorDoc& accessor, Floor* floor);
fw::Ref<fw::Array> CeilingGroupsForWall(fw::Object* wall, AccessorDoc& accessor, Floor* floor);
fw::Ref<fw::Array> CeilingGroupsForNode(fw::Object* node, AccessorDoc& accessor, Floor* floor);
fw::Ref<fw::Array> RoomsForWall(fw::Object* wall, AccessorDoc& accessor, Floor* floor);
fw::Ref<fw::Array> RoomsForNode(fw::Object* node, AccessorDoc& accessor, Floor* floor);
fw::Ref<fw::Dictionary> CeilingRoomsByUnique(AccessorDoc& accessor, Floor* floor);
fw::Ref<fw::Dictionary> CeilingGroupRoomsByUnique(AccessorDoc& accessor, Floor* floor);

// By room id.
fw::Object* CeilingForCGID(int cgid, AccessorDoc& accessor, Floor* floor);
fw::Object* CeilingGroupForCGID(int cgid, AccessorDoc& accessor, Floor* floor);
// The uniques of the stairs that stand in the room with that id on some floor.
fw::Ref<fw::Array> StairCGIDsDescsForCGID(int cgid, AccessorDoc& accessor);
