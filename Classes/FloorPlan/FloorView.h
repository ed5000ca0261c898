#pragma once
// The document's 2D plan editor: a graphics view over the document's building that shows the
// selected floor (and the floor below, faintly). It holds no editing logic of its own: for every
// event it builds one event record, opens the accessor of that kind of event and hands the event
// to the graphics view, its 36 managers and the tool manager in a fixed order, some of which may
// block the rest.
//
// Putting it into a window: `FloorView::floorViewWithDocument(document)` makes the view for the
// document's building; place it as the document view of a scroll view, then call
// `documentDidLoad` under an accessor of the document once the window stands.

#include "Classes/Base/PreferenceListeners.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/FloorPlan/ForwardedMouseMoves.h"
#include "Classes/FloorPlan/ITool.h"
#include "Classes/FloorPlan/Manager.h"
#include "Classes/FloorPlan/PerspectiveSettings.h"
#include "Classes/FloorPlan/PlanItemIndex.h"
#include "Classes/Model/GraphicsView.h"

#include "Platform/Core/Array.h"

#include <functional>
#include <memory>
#include <unordered_map>

class AccessorDoc;
class AccessorFloor;
class Building;
class CursorRectUtils;
class Floor;
class IFloorViewDocument;
class IFVDragAndDropManager;
class IModelDocument;

class AlignManager;
class AutoscrollManager;
class BgDragAndDropManager;
class CameraSnapManager;
class ContextMenuManager;
class CursorManager;
class DependencyManager;
class FlipManager;
class FurnitureSnapManager;
class FurnitureRotateManager;
class GapHintManager;
class GapSnapManager;
class GLViewSelectionManager;
class HighlightManager;
class HintManager;
class KeyMoveCamManager;
class KeyMoveItemsManager;
class LibDragAndDropManager;
class MatDragAndDropManager;
class MergeManager;
class MessageManager;
class ModifierManager;
class MultiSelectionRotateManager;
class MultiSelectionSnapManager;
class NodeDragHighlightManager;
class NodeMergeDragManager;
class NodeSnapManager;
class SettingsManager;
class ShiftManager;
class SplitManager;
class StairHintManager;
class SyncManager;
class ToolManager;
class WallSnapManager;
class WallDragSnapManager;
class ZoomManager;

// The preferences the plan is drawn with: the units and the underlying floor's footprint and interior.
struct PlanDrawingPreferences {
    static QStringList keys()
    {
        return QStringList{LengthUnitPreference::key(), AreaUnitPreference::key()} + UnderlyingFloorPreferences::keys();
    }
};

class FloorView : public GraphicsView,
                  public IForwardedMouseMovedEventListener,
                  public IPlanViewDeletions,
                  public IPlanAttributesListener,
                  public IPreferenceListener<PlanDrawingPreferences> {
    FW_OBJECT(FloorView, GraphicsView)
public:
    static constexpr int ManagerCount = 36;
    // Makes the manager of a slot of the order (0-based); an empty answer takes the standard one.
    using ManagerMaker = std::function<fw::Ref<Manager>(int slot)>;
    static fw::Ref<Manager> makeStandardManager(int slot);
    static const char* managerClassName(int slot);

    FloorView();
    ~FloorView() override;
    // The view of a document's building, made under a document accessor of its own.
    static fw::Ref<FloorView> floorViewWithDocument(IFloorViewDocument* document, const ManagerMaker& maker = {});
    // The plan view the model hands on (the document's, an accessor's) as the plan's editor with
    // its managers; null for none or another kind of graphics view. The model's layer cannot name
    // this class, so the one narrowing from the graphics view happens here.
    static FloorView* of(GraphicsView* view) { return dynamic_cast<FloorView*>(view); }
    FloorView* initWithAccessor(AccessorDoc& accessor, IFloorViewDocument* document, const ManagerMaker& maker = {});
    void documentDidLoad(AccessorDoc& accessor);
    void documentWillClose(AccessorDoc& accessor);
    void removeFromDocument();

    IFloorViewDocument* floorViewDocument() const { return _fvDocument; }
    IModelDocument* modelDocument() const;
    Building* building() const;
    Floor* selectedFloor() const;

    // Managers, in creation order.
    const std::vector<fw::Ref<Manager>>& managers() const { return _managers; }
    void addManager(Manager* manager);
    AlignManager* alignManager() const { return _alignManager; }
    AutoscrollManager* autoscrollManager() const { return _autoscrollManager; }
    BgDragAndDropManager* bgDragAndDropManager() const { return _bgDragAndDropManager; }
    CameraSnapManager* cameraSnapManager() const { return _cameraSnapManager; }
    ContextMenuManager* contextMenuManager() const { return _contextMenuManager; }
    CursorManager* cursorManager() const { return _cursorManager; }
    DependencyManager* dependencyManager() const { return _dependencyManager; }
    FlipManager* flipManager() const { return _flipManager; }
    FurnitureSnapManager* furnitureSnapManager() const { return _furnitureSnapManager; }
    FurnitureRotateManager* furnitureRotateManager() const { return _furnitureRotateManager; }
    GapHintManager* gapHintManager() const { return _gapHintManager; }
    GapSnapManager* gapSnapManager() const { return _gapSnapManager; }
    GLViewSelectionManager* glViewSelectionManager() const { return _glViewSelectionManager; }
    HighlightManager* highlightManager() const { return _highlightManager; }
    HintManager* hintManager() const { return _hintManager; }
    KeyMoveCamManager* keyMoveCamManager() const { return _keyMoveCamManager; }
    KeyMoveItemsManager* keyMoveItemsManager() const { return _keyMoveItemsManager; }
    LibDragAndDropManager* libDragAndDropManager() const { return _libDragAndDropManager; }
    MatDragAndDropManager* matDragAndDropManager() const { return _matDragAndDropManager; }
    MergeManager* mergeManager() const { return _mergeManager; }
    MessageManager* messageManager() const { return _messageManager; }
    ModifierManager* modifierManager() const { return _modifierManager; }
    MultiSelectionRotateManager* multiSelectionRotateManager() const { return _multiSelectionRotateManager; }
    MultiSelectionSnapManager* multiSelectionSnapManager() const { return _multiSelectionSnapManager; }
    NodeDragHighlightManager* nodeDragHighlightManager() const { return _nodeDragHighlightManager; }
    NodeMergeDragManager* nodeMergeDragManager() const { return _nodeMergeDragManager; }
    NodeSnapManager* nodeSnapManager() const { return _nodeSnapManager; }
    SettingsManager* settingsManager() const { return _settingsManager; }
    ShiftManager* shiftManager() const { return _shiftManager; }
    SplitManager* splitManager() const { return _splitManager; }
    StairHintManager* stairHintManager() const { return _stairHintManager; }
    SyncManager* syncManager() const { return _syncManager; }
    ToolManager* toolManager() const { return _toolManager; }
    WallSnapManager* wallSnapManager() const { return _wallSnapManager; }
    WallDragSnapManager* wallDragSnapManager() const { return _wallDragSnapManager; }
    ZoomManager* zoomManager() const { return _zoomManager; }

    // Events from the platform.
    void mouseDown(fw::Event* event) override;
    void mouseDragged(fw::Event* event) override;
    void mouseUp(fw::Event* event) override;
    void mouseMoved(fw::Event*) override {}
    void mouseEntered(fw::Event* event) override;
    void mouseExited(fw::Event* event) override;
    void keyDown(fw::Event* event) override;
    void keyUp(fw::Event* event) override;
    void flagsChanged(fw::Event* event) override;
    fw::Menu* menuForEvent(fw::Event* event) override;
    bool resignFirstResponder() override;
    void resetCursorRects() override;
    void doScrollWheel(fw::Event* event) override;
    void forwardMouseMovedInWindow(fw::Event* event, AccessorDoc& accessor) override;

    // The bodies, also called with synthetic records (autoscroll).
    void doMouseDown(const GVEvent& event, AccessorFloor& accessor);
    void doMouseDragged(const GVEvent& event, AccessorFloor& accessor);
    void doMouseUp(const GVEvent& event, AccessorFloor& accessor);
    void doForwardMouseMovedInWindow(const GVEvent& event, AccessorDoc& accessor, bool calledFromTimer);
    GVEvent makeGVEvent(fw::Event* event) const;
    bool pointIsInsideVisibleRect(fw::Point windowPoint) const;

    // State the managers and tools read.
    bool editable() const override { return !_frozen; }
    void setFrozen(bool frozen) { _frozen = frozen; }
    bool isOpaque() const override { return true; }
    bool cursorInView() const { return _cursorInView; }
    fw::Point localCorAtMouseDown() const { return _localCorAtMouseDown; }
    bool startMouseDragging() const { return _startMouseDragging; }
    bool inDragAndDropOperation() const { return _inDragAndDropOperation; }
    bool blockMouseAt(fw::Point p) override;

    // Services.
    void cancelCurrentTool();
    void cancelCurrentToolsEditingProcess(AccessorFloor& accessor);
    void cleanManagers();
    void stopRunningTimers();
    void itemWillBeDeleted(fw::Object* item, AccessorDoc& accessor) override;
    // A style's attribute was chosen in the preferences or the print sheet.
    void planAttributesDidChange() override { setNeedsDisplay(true); }
    ITool* gvTool() const;
    ViewRegion optimalRectForAllObjectsInCurrentLayer(AccessorDoc& accessor);
    std::vector<fw::Ref<GraphicsBaseObject>> doGetItemsInCurrentLayer_Drag(AccessorServices* accessor) override;
    std::vector<fw::Ref<GraphicsBaseObject>> doGetItemsInCurrentLayer_Cursor(AccessorServices* accessor) override;
    std::vector<fw::Ref<GraphicsBaseObject>> doGetItemsInCurrentLayer_OptRect(AccessorServices* accessor) override;
    // Every floor's items and the camera, from the floors' item indexes (their extents kept as
    // items are re-read): what a pass over them gives, at the cost of what changed.
    ViewRegion doGetRegionOfItemsInCurrentLayer(AccessorServices* accessor) override;
    // The bench's baseline: the region by a pass over every item, as before the indexes kept it.
    static bool& regionByFullPass();
    // The topmost item of the accessor's floor (or the camera) that is being dragged or holds the
    // point: what a pass from the top over doGetItemsInCurrentLayer_Cursor meets first, found
    // through the floor's item index.
    GraphicsBaseObject* topItemForCursor(fw::Point p, AccessorDoc& accessor);
    void appWillResignActive(AccessorDoc& accessor);
    void instructCeilingsCantBeDragged() {}
    fw::Rect clipBounds() const;
#ifndef NDEBUG
    // A developer's aid: a plan of four walls over two distinct points (not in release builds).
    void buildCriticalContent();
#endif

    // Drawing.
    void drawRect(const fw::Rect& dirtyRect) override;
    void _drawRect(const fw::Rect& rect, AccessorDoc& accessor);
    void beginShadowLayer(AccessorDoc& accessor);
    void endShadowLayer();
    int inShadowLayers() const { return _inShadowLayers; }

    // Commands of the menus (the sender is ignored) and their validation.
    void selectAll() override;
    void deselectAll() override;
    void cut() override;
    void copy() override;
    void paste() override;
    void delete_() override;
    void duplicate() override;
    void moveToHigherFloor() override;
    void moveToLowerFloor() override;
    void zoomIn() override;
    void zoomOut() override;
    void zoomDefault() override;
    void doShowBlueprints();
    void doShowOptions();
    bool canCut(AccessorDoc& accessor);
    bool canCopy(AccessorDoc& accessor);
    bool canPaste(AccessorDoc& accessor);
    bool canDelete(AccessorDoc& accessor);
    bool canDuplicate(AccessorDoc& accessor);
    bool canMoveToHigherFloor(AccessorDoc& accessor);
    bool canMoveToLowerFloor(AccessorDoc& accessor);
    bool canZoomIn(AccessorDoc& accessor);
    bool canZoomOut(AccessorDoc& accessor);
    bool validateUserInterfaceItem(fw::Object* item) override;

    unsigned draggingEntered(fw::DraggingInfo* info) override;
    unsigned draggingUpdated(fw::DraggingInfo* info) override;
    void draggingExited(fw::DraggingInfo* info) override;
    bool performDragOperation(fw::DraggingInfo* info) override;

    void observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                void* context) override;
    void preferenceDidChange(PlanDrawingPreferences) override { setNeedsDisplay(true); }

    // The index of a floor's items a drawing pass looks them up in, brought up to the list.
    PlanItemIndex& planItemIndex(Floor* floor, const fw::Array& items, float zoomFactor);
    void modelBoundsInvalidated(const fw::Rect& modelRect) override;

private:
    void _drawFloor(Floor* floor, float opacity, bool onTop, bool fillBg, const fw::Rect& clipRect, AccessorDoc& accessor);
    void _selectAll(AccessorDoc& accessor);
    // Drops.
    std::vector<IFVDragAndDropManager*> _dragAndDropManagers() const;
    IFVDragAndDropManager* _dragAndDropManagerForDraggingInfo(fw::DraggingInfo* info) const;
    void _updateInDragOperationFlag(unsigned operation, IFVDragAndDropManager* manager);
    void _preApply(const GVEvent& event);
    void _handleRightClick(fw::Event* event, const GVEvent& record, int reason);
    void _registerObservations();
    void _unregisterObservations();
    void _zoomIndexDidChange();
    template <class F> void _withEditAccessor(F&& body);
    template <class F> void _withEditFloorAccessor(F&& body);
    template <class F> bool _withReadAccessor(F&& body);

    IFloorViewDocument* _fvDocument = nullptr;  // not retained
    std::unique_ptr<CursorRectUtils> _cursorRectUtils;
    bool _frozen = false;
    bool _cursorInView = false;
    fw::Point _localCorAtMouseDown;
    bool _startMouseDragging = false;
    bool _inDragAndDropOperation = false;
    IFVDragAndDropManager* _currentDragAndDropManager = nullptr;  // not retained
    int _inShadowLayers = 0;
    bool _observing = false;
    std::vector<fw::Ref<Manager>> _managers;

    AlignManager* _alignManager = nullptr;
    AutoscrollManager* _autoscrollManager = nullptr;
    BgDragAndDropManager* _bgDragAndDropManager = nullptr;
    CameraSnapManager* _cameraSnapManager = nullptr;
    ContextMenuManager* _contextMenuManager = nullptr;
    CursorManager* _cursorManager = nullptr;
    DependencyManager* _dependencyManager = nullptr;
    FlipManager* _flipManager = nullptr;
    FurnitureSnapManager* _furnitureSnapManager = nullptr;
    FurnitureRotateManager* _furnitureRotateManager = nullptr;
    GapHintManager* _gapHintManager = nullptr;
    GapSnapManager* _gapSnapManager = nullptr;
    GLViewSelectionManager* _glViewSelectionManager = nullptr;
    HighlightManager* _highlightManager = nullptr;
    HintManager* _hintManager = nullptr;
    KeyMoveCamManager* _keyMoveCamManager = nullptr;
    KeyMoveItemsManager* _keyMoveItemsManager = nullptr;
    LibDragAndDropManager* _libDragAndDropManager = nullptr;
    MatDragAndDropManager* _matDragAndDropManager = nullptr;
    MergeManager* _mergeManager = nullptr;
    MessageManager* _messageManager = nullptr;
    ModifierManager* _modifierManager = nullptr;
    MultiSelectionRotateManager* _multiSelectionRotateManager = nullptr;
    MultiSelectionSnapManager* _multiSelectionSnapManager = nullptr;
    NodeDragHighlightManager* _nodeDragHighlightManager = nullptr;
    NodeMergeDragManager* _nodeMergeDragManager = nullptr;
    NodeSnapManager* _nodeSnapManager = nullptr;
    SettingsManager* _settingsManager = nullptr;
    ShiftManager* _shiftManager = nullptr;
    SplitManager* _splitManager = nullptr;
    StairHintManager* _stairHintManager = nullptr;
    SyncManager* _syncManager = nullptr;
    ToolManager* _toolManager = nullptr;
    WallSnapManager* _wallSnapManager = nullptr;
    WallDragSnapManager* _wallDragSnapManager = nullptr;
    ZoomManager* _zoomManager = nullptr;
    std::unordered_map<Floor*, std::unique_ptr<PlanItemIndex>> _planItemIndexes;
};
