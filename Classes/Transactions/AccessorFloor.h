#pragma once
// The accessor of an action that edits one floor: it stages copies of the floor's lists, the
// factory adds to and removes from the copies, every query of the action sees them, and the
// commit writes them back into the floor in one step.

#include "Classes/Transactions/AccessorDoc.h"

class ICharacteristicCache;

class AccessorFloor : public AccessorDoc {
public:
    AccessorFloor(Floor* floor, int reason, bool withUpdates);
    ~AccessorFloor() override;

    void AddWall(fw::Object* wall);
    void AddNode(fw::Object* node);
    void AddCeiling(fw::Object* ceiling);
    void AddCeilingGroup(fw::Object* group);
    void AddGap(fw::Object* gap);
    void AddFurniture(fw::Object* furniture);
    void AddWalls(const fw::Array& walls);
    void AddNodes(const fw::Array& nodes);
    void AddCeilings(const fw::Array& ceilings);
    void AddCeilingGroups(const fw::Array& groups);
    void AddGaps(const fw::Array& gaps);
    void AddFurnitures(const fw::Array& furnitures);

    void RemoveWall(fw::Object* wall);
    void RemoveNode(fw::Object* node);
    void RemoveCeiling(fw::Object* ceiling);
    void RemoveCeilingGroup(fw::Object* group);
    void RemoveGap(fw::Object* gap);
    void RemoveFurniture(fw::Object* furniture);
    void RemoveCeilings(const fw::Array& ceilings);
    void RemoveCeilingGroups(const fw::Array& groups);

    ICharacteristicCache* GetCharacteristicCache() const;
    void SetCharacteristicCache(ICharacteristicCache* cache) { characteristicCache = cache; }
    void AssertHasFloorUnique(const QString& unique) const;
    // Whether something was staged or unstaged since the accessor began.
    bool HasStagedChanges() const { return stagedChanges_; }
    // The staged lists were put in another order (a re-made item takes back its saved place):
    // the commit writes them back though nothing was added or removed.
    void StagedListsReordered();
    // Whether the list holds the item itself. The accessor's lists are looked up through an index
    // kept while they only grow, so staging a plan item by item stays linear.
    bool Holds(const fw::Array* list, const fw::Object* item);
    // While a floor is emptied whole, what is removed leaves the staged lists in one pass at the
    // end instead of one search and shift per item; meanwhile Holds and HasLeft answer as if it
    // had gone at once.
    void BeginRemovingAll();
    void EndRemovingAll();
    bool HasLeft(const fw::Object* item) const;
    // The staged items' stamp when the accessor copied them from the floor.
    quint64 itemsStampAtStart() const { return itemsStampAtStart_; }

    // Fields, in this order, after the base's.
    Floor* floor = nullptr;
    fw::Ref<fw::Array> newWalls;
    fw::Ref<fw::Array> newNodes;
    fw::Ref<fw::Array> newCeilings;
    fw::Ref<fw::Array> newCeilingGroups;
    fw::Ref<fw::Array> newGaps;
    fw::Ref<fw::Array> newFurnitures;
    fw::Ref<fw::Array> newItems;
    ICharacteristicCache* characteristicCache = nullptr;  // not retained

private:
    bool stage(fw::Array& kindList, fw::Object* item);
    void unstage(fw::Array& kindList, fw::Object* item);
    void markDaylight(fw::Object* item);
    void stairToOtherFloors(fw::Object* stair, bool add);
    bool isStagedList(const fw::Array* list) const;
    void flushLeaving();
    bool stagedChanges_ = false;
    quint64 itemsStampAtStart_ = 0;
    struct StagedIndex;
    std::unique_ptr<StagedIndex> index_;
};

bool ApplyItemsToDataModel_Floor(AccessorFloor& accessor);
