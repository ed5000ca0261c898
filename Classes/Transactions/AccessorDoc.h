#pragma once
// The scoped transaction through which every read and change of a document's model runs.
// Made on the stack for one action, passed by reference to the model operations, and
// committed when it goes out of scope: the update graph runs once and the outermost holder
// of the scene-feed marker flushes it.

#include "Classes/Transactions/AccessorServicesBridge.h"
#include "Classes/Transactions/UpdateMap.h"

#include "Platform/Core/Array.h"
#include "Platform/Core/Set.h"

#include <memory>

class Building;
class Floor;
class GraphicsView;
class IACBehaviour;
class IModelDocument;
class SFMarker;
class AccessorFloor;
class AccessorBG;

class AccessorDoc {
public:
    enum Kind : int { KindDoc = 0, KindFloor = 1, KindBG = 2 };

    AccessorDoc(IModelDocument* document, int reason, bool withUpdates, int kind = KindDoc);
    virtual ~AccessorDoc();
    AccessorDoc(const AccessorDoc&) = delete;
    AccessorDoc& operator=(const AccessorDoc&) = delete;

    // Update control.
    bool IsFullUpdate() const;
    SFMarker* GetSFMarker();
    void Commit();
    // Marks a trigger of the update map; without a map (an accessor made without updates) nothing.
    void MarkTrigger(UpdateMap::TriggerId trigger);
    void MarkNode(UpdateMap::NodeId node);

    // Staged selection.
    void SetSelection(fw::Object* item);
    void SetSelection(const fw::Array* items);
    void AddToSelection(fw::Object* item);
    void AddToSelection(const fw::Array* items);
    void RemoveFromSelection(fw::Object* item);
    void RemoveFromSelection(const fw::Array* items);
    void ClearSelection();
    void RestrictSelectionToFloor(Floor* floor);
    void SelectFloorForItem(Floor* floor, fw::Object* item);
    fw::Object* GetSelectionRepresentative();
    void RebuildFieldEditors();

    // Item lists with the camera representation.
    fw::Ref<fw::Array> ItemsInFloorIncludingCameraRep();
    fw::Ref<fw::Array> ItemsInFloorIncludingCameraRep(Floor* floor);
    fw::Ref<fw::Set> ItemsInBuildingIncludingCameraRep();

    // Life-cycle hooks of the document and building.
    void SetBuilding(Building* building);
    void SetFloorView(GraphicsView* view);
    void SetZoomFactor(float zoom);
    void MarkFloorViewDidResize();
    void DetachDocument();
    void CameraRepWasRecreated(fw::Object* cameraRep);
    void SceneWasRecreated();
    void SyncStairsWithFloors();

    // Fields, in this order.
    int type;
    int reason;
    Building* building = nullptr;
    IModelDocument* document = nullptr;
    GraphicsView* floorView = nullptr;  // the document's plan view; null without one
    float zoomFactor = 1;
    bool fullUpdateRequested = false;
    bool updatesEnabled = true;
    std::unique_ptr<UpdateMap> updateMap;
    IACBehaviour* behaviour = nullptr;
    SFMarker* sfMarker = nullptr;
    fw::Object* newCameraRep = nullptr;
    fw::Ref<fw::Array> newSelection;

    // The accessor as the plan objects see it; its wrapped value is what they are handed.
    std::unique_ptr<AccessorServicesBridge> services = std::make_unique<AccessorServicesBridge>(this);
    fw::Value wrapped() { return services->wrapped(); }

protected:
    // The kind's part of the end of an action, run by every destructor before the base's.
    void EndAccessor();

private:
    void SetupUpdatesAndSelection(bool withUpdates);
    void invalidateEach(const fw::Array& items);
    void addStaged(fw::Object* item);
    void removeStaged(fw::Object* item);
    fw::Ref<fw::Array> withCameraRep(fw::Array* items, const char* function);
    bool ended_ = false;
};

// Reason codes (what started an action): AccessorReason, Classes/Model/AccessorServices.h.

// The registry of live accessors.
AccessorDoc* GetCurrentAccessor();
AccessorDoc* GetCurrentAccessorDoc();
AccessorFloor* GetCurrentAccessorFloor();
AccessorBG* GetCurrentAccessorBG();
int LiveAccessorCount(int kind);

bool IsAccessorDoc(const AccessorDoc* accessor);
bool IsAccessorFloor(const AccessorDoc* accessor);
bool IsAccessorBG(const AccessorDoc* accessor);
bool AssertIsAccessorDoc(const AccessorDoc* accessor);
bool AssertIsAccessorFloor(const AccessorDoc* accessor);
bool AssertIsAccessorBG(const AccessorDoc* accessor);
AccessorFloor* AsAccessorFloor(AccessorDoc* accessor);
AccessorBG* AsAccessorBG(AccessorDoc* accessor);

bool ApplySelectionToDataModel_Doc(AccessorDoc& accessor);
