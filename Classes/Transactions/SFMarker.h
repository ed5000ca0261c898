#pragma once
// The process-wide scene-feed marker: retained by the accessors of an action, flushed by the
// outermost one. Model code queues items in its command lists (this wall's vertices changed,
// that node must be rebuilt); the flush sends each item its scene-feed operation once, in a
// fixed order, inside one message group of the document's scene node. Without a scene node the
// flush discards the lists (nothing may reach a scene graph that does not exist).

#include "Classes/Model/SFItem.h"

#include "Platform/Core/Array.h"
#include "Platform/Core/Object.h"
#include "Platform/Core/Set.h"

#include <QtCore/QString>
#include <array>
#include <unordered_set>
#include <vector>

class AccessorDoc;
class SFMarker;

// The context of one accessor's flush, bound to its document's scene.
class SFAccessorContext : public SFContext {
public:
    SFAccessorContext(AccessorDoc* accessor, SFMarker* marker);
    AccessorServices* services() const override;
    // Takes the document's scene object and its graph (none without a scene).
    void bindScene();
};

class SFContext_ExteriorWallUpdate : public SFAccessorContext {
public:
    SFContext_ExteriorWallUpdate(AccessorDoc* accessor, SFMarker* marker, float opacity)
        : SFAccessorContext(accessor, marker), extWallForcedOpacity(opacity)
    {
    }
    float extWallForcedOpacity;
};

// An ordered set: an object is added once, at the position of its first insertion.
class SFMarkerArray : public fw::Object {
    FW_OBJECT(SFMarkerArray, fw::Object)
public:
    size_t count() const { return items_.size(); }
    // The elements in order (what the enumerator walks).
    const std::vector<fw::Ref<fw::Object>>& objects() const { return items_; }
    bool containsObject(fw::Object* item) const { return members_.count(item) != 0; }
    // False when the object is null or contained already.
    bool addObject(fw::Object* item);
    void addObjectsFromArray(const fw::Array& items);
    void addObjectsFromSet(const fw::Set& items);
    void removeObject(fw::Object* item);
    void removeAllObjects();
    QString description() const override;

protected:
    void append(fw::Object* item);

private:
    std::vector<fw::Ref<fw::Object>> items_;
    std::unordered_multiset<fw::Object*> members_;
};

// One command list: an ordered set of items, or for "cmdsEndUpdateObjects" an ordered array that
// may repeat items.
class SFMarkerList : public SFMarkerArray {
public:
    explicit SFMarkerList(const char* name, bool allowsDuplicates = false) : name_(name), duplicates_(allowsDuplicates) {}
    const char* name() const { return name_; }
    bool add(fw::Object* item);
    void remove(fw::Object* item) { removeObject(item); }
    bool contains(fw::Object* item) const { return containsObject(item); }
    bool isEmpty() const { return count() == 0; }
    const std::vector<fw::Ref<fw::Object>>& items() const { return objects(); }
    void clear() { removeAllObjects(); }

private:
    const char* name_;
    bool duplicates_;
};

// The shared lists and flags every marker fills and empties; made once, kept for the process.
struct SFMarkerData {
    SFMarkerData();
    static SFMarkerData& shared();

    std::vector<SFMarkerList> allLists;  // in flush order of the list table
    std::unordered_set<fw::Object*> vanishingItems;
    std::vector<fw::Ref<fw::Object>> vanishingKeep;
    bool wncGeometryDidChangeFully = false;
    bool floorStructureDidChange = false;
    bool exteriorWallMaterialDidChange = false;
    bool sunlightModeDidChange = false;

    // The scene whose flush was held back (frozen or suppressed): the lists wait for that
    // scene's next flush. Null when nothing is held.
    fw::WeakRef<fw::Object> heldForScene;
    bool isHeld = false;

    bool hasPendingWork() const;
    void discard();
};

// The shared lists, made on first use.
SFMarkerData& GetSFMarkerData();

// A dock or undock request: the gap and the wall its model goes into or comes out of. Two
// requests are the same when both objects are.
class GapWallPair : public fw::Object {
    FW_OBJECT(GapWallPair, fw::Object)
public:
    GapWallPair() = default;
    // Refused: a pair needs its gap and wall.
    GapWallPair* init();
    GapWallPair* initWithGap(fw::Object* gap, fw::Object* wall);
    fw::Object* gap() const { return _gap.get(); }
    fw::Object* wall() const { return _wall.get(); }
    bool isEqualToGapWallPair(const GapWallPair& other) const { return _gap == other._gap && _wall == other._wall; }
    // The first element of the list equal to the pair; null when none.
    GapWallPair* equivalentInPairs(const std::vector<fw::Ref<fw::Object>>& pairs) const;
    QString description() const override;

private:
    fw::Ref<fw::Object> _gap;
    fw::Ref<fw::Object> _wall;
};

class SFMarker : public SFAccessorContext, public ISFQueue {
public:
    // The lists (ISFQueue::ListId) are in the order of allLists.

    explicit SFMarker(AccessorDoc* boundAccessor);
    ~SFMarker() override;
    SFMarker(const SFMarker&) = delete;
    SFMarker& operator=(const SFMarker&) = delete;

    static SFMarker* currentInstance;

    // Queueing.
    void AddToList(ListId list, fw::Object* item) override;
    bool isQueued(ListId list, fw::Object* item) const override;
    const SFMarkerList& list(ListId list) const { return data->allLists[size_t(list)]; }
    void AddChangeCGIDs(fw::Object* item) { AddToList(cmdsChangeCGIDs, item); }
    // Refresh the wall's side field editor, then queue the wall for its side's room ids.
    void AddChangeCGIDsOnLeftSide(fw::Object* wall) override;
    void AddChangeCGIDsOnRightSide(fw::Object* wall) override;
    void AddReloadModel(fw::Object* item, bool needsInspectorUpdate);
    // Queue the pair once (the first time marks WNC 2D GEOMETRY and a full update) and cancel an
    // equal request of the opposite kind.
    void AddDockModelToWall(fw::Object* gap, fw::Object* wall);
    void AddUndockModelFromWall(fw::Object* gap, fw::Object* wall);
    void AddVanishingItem(fw::Object* item) override;
    SFContext* context() override { return this; }
    void AddVanishingWall(fw::Object* wall) { AddVanishingItem(wall); }
    void AddVanishingNode(fw::Object* node) { AddVanishingItem(node); }
    bool isVanishing(fw::Object* item) const { return data->vanishingItems.count(item) != 0; }

    // Flags and whole-model requests.
    void SetWNCGeometryDidChangeFully();
    void SetFloorStructureDidChange();
    void UpdateAllGeometry();
    void SetExteriorWallMaterialDidChange(bool alsoStairs);
    void SetSunlightModeDidChange() { data->sunlightModeDidChange = true; }
    void BeginUpdateItems(const fw::Array& items, const QString& reason);
    void EndUpdateItems(const fw::Array& items, const QString& reason);
    // The items whose scene updates the scene must bracket for the given items.
    fw::Ref<fw::Array> affectedSetOfItems(const fw::Array& items);

    // The flush. While the building scene is frozen or the marker suppressed, Validate keeps
    // the lists for the scene's next flush after the thaw; without a scene graph it discards them.
    void InvokeAllSceneUpdates();
    void Validate();
    bool isFrozen() const;
    void setSuppress3DUpdates(bool suppress) { suppress3DUpdates = suppress; }

    AccessorDoc* boundAccessor;  // the accessor the marker was made for (not owned)
    SFMarkerData* data;
    bool suppress3DUpdates = false;

private:
    void _flush();
    void _addGapWallPair(ListId own, ListId opposite, fw::Object* gap, fw::Object* wall);
    void _updateExteriorMaterials();
    void _updateSunlightMode();
    void _send(ListId list, const char* operation, bool (*deliver)(fw::Object* item, SFMarker* marker));
    void _changeBaseHeights();
    void _logUnprocessed() const;
};

SFMarker* RetainSFMarker(AccessorDoc* accessor);
void ReleaseSFMarker();
int SFMarkerRetainCount();

namespace SceneFeed {
// Opens a plain message group on the marker's scene node (the lighting keeps its permission);
// false when there is none.
bool BeginGroupMessages(SFMarker* marker);
void EndGroupMessages(SFMarker* marker);
}  // namespace SceneFeed
