#pragma once
// What the plan objects and the 2D views need of the editing transaction (the accessor).
// The transaction layer derives its accessor's view from this class and provides the registry
// of live and temporary accessors (IAccessorRegistry, installed at the composition root).
// Until it is installed the registry calls log once and answer nil.

#include "Classes/Base/DocumentHandle.h"
#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"

#include <QtCore/QString>
#include "Platform/Core/Seam.h"

#include <functional>
#include <memory>
#include <vector>

class GraphicsBaseObject;
class GraphicsLayer;
class Building;
class Floor;
class AccessorDoc;
class AccessorFloor;
class IModelDocument;
class ISFQueue;

// The update map's triggers, in its order; setters mark them while an action runs.
struct UpdateTriggers {
    enum TriggerId : int {
        SELECTION, WNC_COUNT, XML_COUNT, CSELECTABLES_CAMERA_REP, LIGHT_COUNT, ROOM_STRUCTURE, ROOM_PLANES,
        XML_2D_GEOMETRY, XML_3D_GEOMETRY, WNC_2D_GEOMETRY, WNC_3D_GEOMETRY, CAMERA_2D_GEOMETRY, GAP_DAYLIGHT,
        DRAGGING_ENDED, FV_DID_RESIZE, CURSOR, FIELDS_VIEW, TriggerCount
    };
};

class AccessorServices {
public:
    virtual ~AccessorServices() = default;

    // The staged selection: the items that are selected when the accessor commits.
    virtual std::vector<fw::Ref<GraphicsBaseObject>> newSelection() const = 0;
    // The staged selection's size and first item (null when empty), without copying it.
    virtual size_t newSelectionCount() const;
    virtual fw::Object* firstOfNewSelection() const;
    virtual void SetSelection(GraphicsBaseObject* item) = 0;
    virtual void AddToSelection(GraphicsBaseObject* item) = 0;
    virtual void RemoveFromSelection(GraphicsBaseObject* item) = 0;
    virtual void ClearSelection() = 0;
    // The only staged item, else the building's multi-selection representative; nil when none.
    virtual GraphicsBaseObject* GetSelectionRepresentative() = 0;

    virtual DocumentHandle* document() const = 0;
    virtual Building* building() const = 0;
    virtual float zoomFactor() const = 0;

    // The update map: triggers by name ("CURSOR", "FV DID RESIZE", "WNC 3D GEOMETRY", ...).
    virtual bool hasUpdateMap() const = 0;
    virtual void invalidateTrigger(const QString& trigger) = 0;
    // Marks the trigger; without an update map nothing.
    virtual void markTrigger(UpdateTriggers::TriggerId trigger) { (void)trigger; }
    virtual void setCursorLocation(fw::Point location) = 0;
    virtual void setFullUpdateRequested() = 0;
    virtual void RebuildFieldEditors() = 0;

    // Scene updates of items through the accessor's scene-feed marker.
    virtual void BeginUpdateItems(const std::vector<fw::Ref<GraphicsBaseObject>>& items, const QString& label) = 0;
    virtual void EndUpdateItems(const std::vector<fw::Ref<GraphicsBaseObject>>& items, const QString& label) = 0;

    // Template objects and gaps: the floor of a floor accessor, their scene-feed requests (the
    // marker's lists), the gaps whose daylight is computed again, the room-id updater, and the
    // walls and gaps of the selected floor. A view with no transaction behind it does nothing.
    enum class SceneFeedList {
        change3DTransform, changeBaseHeight, updateWallMaterials, removeWindowLight, rebuildWindowLight, changeCGIDs,
        needsInspectorUpdate
    };
    virtual Floor* floor() const { return nullptr; }
    virtual void queueSceneFeed(SceneFeedList, fw::Object*) {}
    virtual void queueReloadModel(fw::Object*, bool /*needsInspectorUpdate*/) {}
    // A dock (true) or undock request of the gap's model into or out of the wall's container.
    virtual void queueDockModel(fw::Object* /*gap*/, fw::Object* /*wall*/, bool /*dock*/) {}
    virtual void queueVanishing(fw::Object*) {}
    virtual void addDaylightGap(fw::Object*) {}
    virtual void invalidateItemToCGIDUpdater() {}
    // The rooms each stair stands in on its floors are found again.
    virtual void invalidateStairToCGUpdater() {}
    virtual std::vector<fw::Object*> wallsOfSelectedFloor() const { return {}; }
    virtual std::vector<fw::Object*> gapsOfSelectedFloor() const { return {}; }
    // Whether the marker has the item in a list (tests and the flush's callers).
    virtual bool isQueuedForSceneFeed(SceneFeedList, fw::Object*) const { return false; }

    // The transaction behind this view of it (the accessor the wall and node code runs under);
    // null for a view with none behind it.
    virtual AccessorDoc* transaction() const { return nullptr; }
    // The document as the transaction knows it; null for a view with none behind it.
    virtual IModelDocument* modelDocument() const { return nullptr; }
    // The same for a transaction on one floor; null for any other.
    virtual AccessorFloor* floorTransaction() const { return nullptr; }
    // The transaction's scene-feed marker, retained on first use, as the plan items queue into it.
    // Only an accessor with an update map has one.
    virtual ISFQueue* sceneFeedMarker() { return nullptr; }
    // The building as the plan objects' layer, and the hand-over of a new camera to the
    // transaction (it becomes the building's camera and is told of its first load).
    virtual GraphicsLayer* buildingLayer() const { return nullptr; }
    virtual void CameraRepWasRecreated(GraphicsBaseObject* cameraRep) { (void)cameraRep; }

    // Wrapping for the gesture operations, which take the accessor as a boxed pointer value.
    fw::Value wrapped();
    static AccessorServices* unwrap(const fw::Value& wrappedAccessor);

    // The live accessors and temporary ones, through IAccessorRegistry (reason codes as the
    // transaction layer defines them: 24 view changes, 37 ad-hoc changes).
    static AccessorServices* GetCurrentAccessor();
    static AccessorServices* GetCurrentAccessorFloor();
    static std::unique_ptr<AccessorServices> makeDocumentAccessor(DocumentHandle* document, int reason,
                                                                  bool withUpdates);
    static std::unique_ptr<AccessorServices> makeFloorAccessor(Floor* floor, int reason, bool withUpdates);
    // A temporary document accessor on the model's document as the floors know it.
    static std::unique_ptr<AccessorServices> makeAccessorOnModelDocument(IModelDocument* document, int reason,
                                                                         bool withUpdates);
};

// Reason codes (what started an action).
namespace AccessorReason {
enum : int {
    MouseDown = 0, MouseDragged = 1, MouseUp = 2, RightMouseDown = 3, MouseEnteredExited = 4, MouseMoved = 6,
    KeyDown = 7, KeyUp = 8, FlagsChanged = 9, DragEntered = 10, DragExited = 11, DragUpdated = 12,
    PerformDrop = 13, Magnify = 14, Rotate = 15, ScrollWheel = 16, StopTimers = 18, ResignActive = 20,
    MenuCommand = 21, EditCommand = 22, InspectorControl = 23, Miscellaneous = 24, InspectorEditing = 25,
    SheetEnded = 26, SceneClick = 27, UndoRedo = 28, DocumentInit = 29, DocumentDealloc = 30,
    WindowDidLoad = 31, DocumentClose = 32, ForcedFull = 34, Load = 35, AdHocRead = 36, AdHocChange = 37,
    ConvertFormat = 38,
};
}

// The registry of live accessors and the factory of temporary ones (provided by Classes/Transactions).
struct IAccessorRegistry {
    virtual ~IAccessorRegistry() = default;
    virtual AccessorServices* currentAccessor() = 0;
    virtual AccessorServices* currentAccessorFloor() = 0;
    virtual std::unique_ptr<AccessorServices> makeDocumentAccessor(DocumentHandle* document, int reason,
                                                                   bool withUpdates) = 0;
    virtual std::unique_ptr<AccessorServices> makeFloorAccessor(Floor* floor, int reason, bool withUpdates) = 0;
    virtual std::unique_ptr<AccessorServices> makeAccessorOnModelDocument(IModelDocument* document, int reason,
                                                                          bool withUpdates) = 0;
    static IAccessorRegistry& absent();
};
