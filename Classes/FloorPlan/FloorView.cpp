/*
 * Runs the floor plan view: binds menu commands to it, owns the managers that share the
 * interaction work, and works out which object lies under the cursor and how large the plan is.
 * floorViewWithDocument makes the view and initWithAccessor fills the manager list;
 * documentDidLoad then starts the observations and documentWillClose ends them. Loading, deletion
 * and closing are broadcast through that list in creation order, while typed pointers to the same
 * managers serve direct calls. Model work goes through accessors, and several methods called
 * without one reuse the live accessor or open their own for the call.
 */
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/PerspectiveSettings.h"
#include "Classes/FloorPlan/StandardStyle.h"

#include "Classes/Base/CursorRectUtils.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/FloorPlan/AutoscrollManager.h"
#include "Classes/FloorPlan/FloorViewDocument.h"
#include "Classes/FloorPlan/HighlightManagers.h"
#include "Classes/FloorPlan/KeyMoveManagers.h"
#include "Classes/FloorPlan/BgDragAndDropManager.h"
#include "Classes/FloorPlan/LibDragAndDropManager.h"
#include "Classes/FloorPlan/MatDragAndDropManager.h"
#include "Classes/FloorPlan/MessageManager.h"
#include "Classes/FloorPlan/MergeManager.h"
#include "Classes/FloorPlan/NodeConnectors.h"
#include "Classes/FloorPlan/SplitManager.h"
#include "Classes/Base/PlanDragTypes.h"
#include "Classes/FloorPlan/ModifierManager.h"
#include "Classes/FloorPlan/NodeSnapManager.h"
#include "Classes/FloorPlan/PendingManagers.h"
#include "Classes/FloorPlan/PlacementHints.h"
#include "Classes/FloorPlan/PlanBackground.h"
#include "Classes/FloorPlan/ShiftManager.h"
#include "Classes/FloorPlan/ContextMenuManager.h"
#include "Classes/FloorPlan/StairHintManager.h"
#include "Classes/FloorPlan/PlanHintManagers.h"
#include "Classes/FloorPlan/FurnitureRotateManager.h"
#include "Classes/FloorPlan/FurnitureSnapManager.h"
#include "Classes/FloorPlan/GapSnapManager.h"
#include "Classes/FloorPlan/MultiSelectionRep.h"
#include "Classes/FloorPlan/MultiSelectionSnapManager.h"
#include "Classes/FloorPlan/WallDragSnapManager.h"
#include "Classes/FloorPlan/WallSnapManager.h"
#include "Classes/FloorPlan/SelectionManagers.h"
#include "Classes/FloorPlan/SnapSettings.h"
#include "Classes/FloorPlan/ToolManager.h"
#include "Classes/FloorPlan/ZoomManager.h"
#include "Classes/Model/SelectionRect.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/AccessorServicesBridge.h"
#include "Classes/Transactions/IACBehaviour.h"
#include "Classes/Model/IModelDocument.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/Core/Seam.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/UI/ClipView.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/Window.h"

#include <algorithm>
#include <cmath>
#include <limits>

// The commands of the menus reach the view by their action names (target-action).
static void setupFloorView(fw::Class& c)
{
    // Wraps a member function without arguments as an action. The sender's arguments are dropped
    // and an empty value is returned, so a command that needs its sender can't be registered this
    // way.
    auto command = [&c](const char* action, void (FloorView::*member)()) {
        c.addMethod(action, [member](fw::Object* o, const fw::Arguments&) {
            (static_cast<FloorView*>(o)->*member)();
            return fw::Value();
        });
    };
    command("selectAll:", &FloorView::selectAll);
    command("deselectAll:", &FloorView::deselectAll);
    command("cut:", &FloorView::cut);
    command("copy:", &FloorView::copy);
    command("paste:", &FloorView::paste);
    command("delete:", &FloorView::delete_);
    command("duplicate:", &FloorView::duplicate);
    command("moveToHigherFloor:", &FloorView::moveToHigherFloor);
    command("moveToLowerFloor:", &FloorView::moveToLowerFloor);
    command("zoomIn:", &FloorView::zoomIn);
    command("zoomOut:", &FloorView::zoomOut);
    command("zoomDefault:", &FloorView::zoomDefault);
    command("doShowBlueprints:", &FloorView::doShowBlueprints);
    command("doShowOptions:", &FloorView::doShowOptions);
    command("cancelCurrentTool", &FloorView::cancelCurrentTool);
    // The building's drags and the update graph's selection updater ask the view for these.
    auto manager = [&c](const char* name, auto member) {
        // The typed manager pointer is widened to fw::Object* before it is boxed, so a caller by
        // name gets an untyped object and must cast it back. The result is null when keepFVManager
        // rejected that manager.
        c.addMethod(name, [member](fw::Object* o, const fw::Arguments&) {
            return fw::Value(static_cast<fw::Object*>((static_cast<FloorView*>(o)->*member)()));
        });
    };
    manager("dependencyManager", &FloorView::dependencyManager);
    manager("glViewSelectionManager", &FloorView::glViewSelectionManager);
    manager("keyMoveCamManager", &FloorView::keyMoveCamManager);
    manager("multiSelectionRotateManager", &FloorView::multiSelectionRotateManager);
    // The item factory tells the view of a deletion by name: its managers and tools hear it too.
    c.addMethod("itemWillBeDeleted:accessor:", [](fw::Object* o, const fw::Arguments& a) {
        // Both arguments are needed. A call with fewer than two, without an accessor or with a
        // null item ends here silently, before the member function with its log line is reached.
        AccessorDoc* accessor = a.size() >= 2 ? AccessorServicesBridge::accessorFromWrapped(a[1]) : nullptr;
        if (accessor && a[0].toObject())
            static_cast<FloorView*>(o)->itemWillBeDeleted(a[0].toObject(), *accessor);
        return fw::Value();
    });
}
FW_DEFINE_CLASS_WITH(FloorView, GraphicsView, fw::NotArchivable, setupFloorView)

namespace {
// Gives every manager class the same plain function signature, so the table below can hold the
// constructors as function pointers.
template <class T>
fw::Ref<Manager> makeFVManager()
{
    return fw::make<T>();
}

// One row of the manager table. The row's index is the slot number used by makeStandardManager,
// managerClassName and the switch in initWithAccessor.
struct FVManagerSlot {
    const char* name;
    fw::Ref<Manager> (*make)();
};

// The order of creation, which is the order of every broadcast.
const FVManagerSlot kFVManagerSlots[FloorView::ManagerCount] = {
    {"ModifierManager", makeFVManager<ModifierManager>},
    {"SyncManager", makeFVManager<SyncManager>},
    {"SettingsManager", makeFVManager<SettingsManager>},
    {"AlignManager", makeFVManager<AlignManager>},
    {"AutoscrollManager", makeFVManager<AutoscrollManager>},
    {"BgDragAndDropManager", makeFVManager<BgDragAndDropManager>},
    {"LibDragAndDropManager", makeFVManager<LibDragAndDropManager>},
    {"MatDragAndDropManager", makeFVManager<MatDragAndDropManager>},
    {"CameraSnapManager", makeFVManager<CameraSnapManager>},
    {"CursorManager", makeFVManager<CursorManager>},
    {"KeyMoveCamManager", makeFVManager<KeyMoveCamManager>},
    {"KeyMoveItemsManager", makeFVManager<KeyMoveItemsManager>},
    {"MessageManager", makeFVManager<MessageManager>},
    {"MergeManager", makeFVManager<MergeManager>},
    {"MultiSelectionSnapManager", makeFVManager<MultiSelectionSnapManager>},
    {"MultiSelectionRotateManager", makeFVManager<MultiSelectionRotateManager>},
    {"NodeDragHighlightManager", makeFVManager<NodeDragHighlightManager>},
    {"ContextMenuManager", makeFVManager<ContextMenuManager>},
    {"DependencyManager", makeFVManager<DependencyManager>},
    {"FlipManager", makeFVManager<FlipManager>},
    {"FurnitureSnapManager", makeFVManager<FurnitureSnapManager>},
    {"FurnitureRotateManager", makeFVManager<FurnitureRotateManager>},
    {"GapHintManager", makeFVManager<GapHintManager>},
    {"GapSnapManager", makeFVManager<GapSnapManager>},
    {"GLViewSelectionManager", makeFVManager<GLViewSelectionManager>},
    {"HighlightManager", makeFVManager<HighlightManager>},
    {"HintManager", makeFVManager<HintManager>},
    {"ToolManager", makeFVManager<ToolManager>},
    {"WallSnapManager", makeFVManager<WallSnapManager>},
    {"WallDragSnapManager", makeFVManager<WallDragSnapManager>},
    {"NodeMergeDragManager", makeFVManager<NodeMergeDragManager>},
    {"NodeSnapManager", makeFVManager<NodeSnapManager>},
    {"ZoomManager", makeFVManager<ZoomManager>},
    {"ShiftManager", makeFVManager<ShiftManager>},
    {"SplitManager", makeFVManager<SplitManager>},
    {"StairHintManager", makeFVManager<StairHintManager>},
};

// Keeps the typed getter of a manager: the slot's object must be of the slot's class.
template <class T>
void keepFVManager(T*& field, Manager* manager)
{
    // A maker can supply an object of another class. The field then becomes null while the manager
    // still stays in the broadcast list, which is one reason why the methods below test these
    // pointers before using them.
    field = dynamic_cast<T*>(manager);
    if (!field)
        fw::logf("%s - %@ : %@", "-[FloorView initWithAccessor:]", "invalid class", manager->className());
}

// Shared by registration, removal and the comparison in observeValueForKeyPath, so the three can't
// drift apart.
const QString kFVZoomIndexKeyPath = QStringLiteral("properties.zoomIndex");
}  // namespace

// Makes the default manager of a slot without initialising it; initWithAccessor does that
// afterwards. A slot outside 0 to ManagerCount - 1 gives null.
fw::Ref<Manager> FloorView::makeStandardManager(int slot)
{
    if (slot < 0 || slot >= ManagerCount)
        return nullptr;
    return kFVManagerSlots[slot].make();
}

// Returns an empty string rather than null for a slot out of range, so the result can be used as
// text without a test.
const char* FloorView::managerClassName(int slot)
{
    return (slot < 0 || slot >= ManagerCount) ? "" : kFVManagerSlots[slot].name;
}

FloorView::FloorView() = default;

FloorView::~FloorView()
{
    // The bounds observer's closure holds a plain pointer to this view, so it must be gone before
    // the view is.
    fw::NotificationCenter::defaultCenter().removeObserver(this);
    PlanAttributes::removeListener(this);
    // A view that goes before its document closed stops observing it (the document outlives its view).
    if (_observing)
        _unregisterObservations();
    if (_cursorRectUtils)
        _cursorRectUtils->clearCursorRects();
}

// The way to get a ready view: it is initialised, with its managers in place, when it is returned.
// The accessor is local, so it ends with this call and nothing may keep a pointer to it. Without a
// document or its model the result is null.
fw::Ref<FloorView> FloorView::floorViewWithDocument(IFloorViewDocument* document, const ManagerMaker& maker)
{
    if (!document || !document->modelDocument()) {
        fw::logf("%s - %@ == NULL", "+[FloorView floorViewWithDocument:]", "document");
        return nullptr;
    }
    auto view = fw::make<FloorView>();
    AccessorDoc accessor(document->modelDocument(), AccessorReason::DocumentInit, true);
    view->initWithAccessor(accessor, document, maker);
    return view;
}

// Must run before any other method that needs the managers or the cursor rectangle helper. It sets
// the state first, builds the managers, and registers defaults and drag types last.
FloorView* FloorView::initWithAccessor(AccessorDoc& accessor, IFloorViewDocument* document, const ManagerMaker& maker)
{
    // The building becomes the base class's graphics layer. building() casts that layer back
    // without a check, so nothing but a Building may be passed here.
    initWithGraphicsLayer(accessor.building);
    // Has to come before the manager loop, because the managers are initialised with this same
    // accessor and find the view through it.
    accessor.SetFloorView(this);
    _fvDocument = document;
    _cursorRectUtils = std::make_unique<CursorRectUtils>();
    _cursorRectUtils->initWithView(this);
    _frozen = false;
    _cursorInView = false;
    _localCorAtMouseDown = fw::Point();
    _startMouseDragging = false;
    _inDragAndDropOperation = false;
    _currentDragAndDropManager = nullptr;
    _inShadowLayers = 0;
    _managers.clear();

    // Each manager joins the list while it initialises, so a later one can use the earlier ones.
    Manager* made[ManagerCount] = {};
    for (int slot = 0; slot < ManagerCount; ++slot) {
        // A maker may replace single managers: returning null for a slot selects the standard one,
        // and with no maker at all every slot gets its standard manager.
        fw::Ref<Manager> manager = maker ? maker(slot) : nullptr;
        if (!manager)
            manager = makeStandardManager(slot);
        made[slot] = manager.get();
        manager->initWithAccessor(accessor);
        // A manager that joined the list during its own initialisation is already the last entry,
        // and this test keeps it from being entered twice, which would make it hear each broadcast
        // twice.
        if (_managers.empty() || _managers.back().get() != manager.get())
            _managers.push_back(manager);  // a manager without a floor view could not join by itself
        // The case numbers repeat the row order of kFVManagerSlots: row 27 holds the ToolManager,
        // so case 27 fills _toolManager. Inserting or moving a row means renumbering here,
        // otherwise the casts fail and fields stay null. The field is set after the manager's
        // initialisation, so a manager can't reach itself through it while initialising.
        switch (slot) {
        case 0: keepFVManager(_modifierManager, made[slot]); break;
        case 1: keepFVManager(_syncManager, made[slot]); break;
        case 2: keepFVManager(_settingsManager, made[slot]); break;
        case 3: keepFVManager(_alignManager, made[slot]); break;
        case 4: keepFVManager(_autoscrollManager, made[slot]); break;
        case 5: keepFVManager(_bgDragAndDropManager, made[slot]); break;
        case 6: keepFVManager(_libDragAndDropManager, made[slot]); break;
        case 7: keepFVManager(_matDragAndDropManager, made[slot]); break;
        case 8: keepFVManager(_cameraSnapManager, made[slot]); break;
        case 9: keepFVManager(_cursorManager, made[slot]); break;
        case 10: keepFVManager(_keyMoveCamManager, made[slot]); break;
        case 11: keepFVManager(_keyMoveItemsManager, made[slot]); break;
        case 12: keepFVManager(_messageManager, made[slot]); break;
        case 13: keepFVManager(_mergeManager, made[slot]); break;
        case 14: keepFVManager(_multiSelectionSnapManager, made[slot]); break;
        case 15: keepFVManager(_multiSelectionRotateManager, made[slot]); break;
        case 16: keepFVManager(_nodeDragHighlightManager, made[slot]); break;
        case 17: keepFVManager(_contextMenuManager, made[slot]); break;
        case 18: keepFVManager(_dependencyManager, made[slot]); break;
        case 19: keepFVManager(_flipManager, made[slot]); break;
        case 20: keepFVManager(_furnitureSnapManager, made[slot]); break;
        case 21: keepFVManager(_furnitureRotateManager, made[slot]); break;
        case 22: keepFVManager(_gapHintManager, made[slot]); break;
        case 23: keepFVManager(_gapSnapManager, made[slot]); break;
        case 24: keepFVManager(_glViewSelectionManager, made[slot]); break;
        case 25: keepFVManager(_highlightManager, made[slot]); break;
        case 26: keepFVManager(_hintManager, made[slot]); break;
        case 27: keepFVManager(_toolManager, made[slot]); break;
        case 28: keepFVManager(_wallSnapManager, made[slot]); break;
        case 29: keepFVManager(_wallDragSnapManager, made[slot]); break;
        case 30: keepFVManager(_nodeMergeDragManager, made[slot]); break;
        case 31: keepFVManager(_nodeSnapManager, made[slot]); break;
        case 32: keepFVManager(_zoomManager, made[slot]); break;
        case 33: keepFVManager(_shiftManager, made[slot]); break;
        case 34: keepFVManager(_splitManager, made[slot]); break;
        case 35: keepFVManager(_stairHintManager, made[slot]); break;
        }
    }

    // The view may not be in a window yet; documentDidLoad makes the same request again later.
    if (fw::Window* w = window())
        w->makeFirstResponder(this);
    // The plan options' factory values, until the preferences write them.
    auto factory = fw::make<fw::Dictionary>();
    // Registered defaults answer only for keys that have no stored value, so a user's own choice
    // wins over the 1 and 0 given here.
    factory->setObject(fw::Value(1), "showUnderlayingFootprint");
    factory->setObject(fw::Value(0), "showUnderlayingInterior");
    fw::UserDefaults::standardUserDefaults().registerDefaults(*factory);
    PerspectiveSettingsManager::registerFactoryDefaults(
        {StandardPerspective::factoryPrefix(), CADPerspective::factoryPrefix(), DetailPerspective::factoryPrefix()});
    registerForDraggedTypes({LibGalleryPboardType, MatGalleryPboardType, fw::FilenamesPboardType});
    discardCursorRects();
    setGridColor(fw::Color::calibratedWhite(0.94, 1));
    return this;
}

// Adds a manager at the end of the list, and so last in every broadcast. Null and a manager
// already present are ignored, which makes repeated calls harmless to the order.
void FloorView::addManager(Manager* manager)
{
    if (!manager)
        return;
    for (const auto& m : _managers)
        if (m.get() == manager)
            return;
    _managers.emplace_back(manager);
}

IModelDocument* FloorView::modelDocument() const
{
    return _fvDocument ? _fvDocument->modelDocument() : nullptr;
}

// An unchecked cast that holds because initWithAccessor passes a building as the layer. Null comes
// back as null, so callers test the result.
Building* FloorView::building() const
{
    return static_cast<Building*>(graphicsLayer());
}

Floor* FloorView::selectedFloor() const
{
    Building* b = building();
    return b ? b->selectedFloor() : nullptr;
}

// ---------------------------------------------------------------------------
// Life cycle

void FloorView::documentDidLoad(AccessorDoc& accessor)
{
    // The base class loads first, then the managers, and after them come the parts that rely on
    // both: observation, zoom, scrolling and size.
    GraphicsView::documentDidLoad(accessor.services.get());
    // Iterates over a copy, because a manager may call addManager during the broadcast and so
    // reallocate _managers. The copied references also keep the managers alive until the loop
    // ends.
    for (const auto& m : std::vector<fw::Ref<Manager>>(_managers))
        m->documentDidLoad(accessor);
    // Comes before the zoom is set up, so a change of the observed zoom index from here on reaches
    // _zoomIndexDidChange.
    _registerObservations();
    if (_zoomManager)
        _zoomManager->initFloorViewZoom();
    if (fw::ScrollView* scrollView = enclosingScrollView())
        if (fw::ClipView* clip = scrollView->contentView()) {
            // A clip view posts its bounds changes only when told to. Scrolling moves its bounds,
            // and without this notification the cursor rectangles would stay where they were
            // before the scroll.
            clip->setPostsBoundsChangedNotifications(true);
            fw::NotificationCenter::defaultCenter().addObserver(this, fw::ViewBoundsDidChangeNotification, clip,
                                                                [this](const fw::Notification&) { resetCursorRects(); });
        }
    if (fw::Window* w = window())
        w->makeFirstResponder(this);
    else
        fw::logf("%s - %@ == NULL", "-[FloorView documentDidLoad:]", "window");
    // Used without a null test: the helper is created in initWithAccessor, which therefore has to
    // precede the load.
    _cursorRectUtils->viewDidMoveToWindow();
    // The plan's size follows its content from the start.
    optimalRectDidChange(accessor.services.get());
}

// Takes down what documentDidLoad set up. Observation stops before the managers close, so changes
// they make while closing no longer call back into the view.
void FloorView::documentWillClose(AccessorDoc& accessor)
{
    GraphicsView::documentWillClose();
    fw::NotificationCenter::defaultCenter().removeObserver(this);
    _unregisterObservations();
    const auto managers = _managers;
    for (const auto& m : managers)
        m->documentWillClose(accessor);
    // A second pass, so that every manager has heard of the close before the first one loses its
    // document; a manager may still use another one while closing.
    for (const auto& m : managers)
        m->setDocumentToNull();
}

// Passes the removal on to the managers, again over a copy of the list in case it changes
// meanwhile.
void FloorView::removeFromDocument()
{
    for (const auto& m : std::vector<fw::Ref<Manager>>(_managers))
        m->removeFromDocument();
}

// Starts observing once: _observing makes a second call do nothing, so no observer is entered
// twice. Without a properties owner it logs and leaves the flag false, and a later call can still
// succeed.
void FloorView::_registerObservations()
{
    fw::Object* owner = _fvDocument ? _fvDocument->propertiesOwner() : nullptr;
    if (!owner) {
        fw::logf("%s - %@ == NULL", "-[FloorView registerObservations]", "_document");
        return;
    }
    if (_observing)
        return;
    _observing = true;
    owner->addObserver(this, kFVZoomIndexKeyPath, 0);
    if (Building* b = building()) {
        b->addObserver(this, "_floors", 0);
        b->addObserver(this, "_selectedFloor", 0);
    }
    Preferences::addListener<PlanDrawingPreferences>(this);
    PlanAttributes::addListener(this);
}

// Mirrors _registerObservations entry by entry, so whatever is added there must be removed here
// too. It asks the document for the same owner again, and therefore has to run while the document
// can still give it.
void FloorView::_unregisterObservations()
{
    fw::Object* owner = _fvDocument ? _fvDocument->propertiesOwner() : nullptr;
    if (!owner) {
        fw::logf("%s - %@ == NULL", "-[FloorView unregisterObservations]", "_document");
        return;
    }
    if (!_observing)
        return;
    _observing = false;
    owner->removeObserver(this, kFVZoomIndexKeyPath);
    if (Building* b = building()) {
        b->removeObserver(this, "_floors");
        b->removeObserver(this, "_selectedFloor");
    }
    Preferences::removeListener<PlanDrawingPreferences>(this);
    PlanAttributes::removeListener(this);
}

// A new zoom index and a change of the floors or the selected floor get their own handling. The
// redraw at the end follows for any key path, even one that matches no branch.
void FloorView::observeValueForKeyPath(const QString& keyPath, fw::Object*, const fw::Dictionary&, void*)
{
    if (keyPath == kFVZoomIndexKeyPath)
        _zoomIndexDidChange();
    else if (keyPath == "_floors" || keyPath == "_selectedFloor")
        cleanManagers();
    setNeedsDisplay(true);
}

// Brings what depends on the zoom up to date. updateZoom has to run before the selection rectangle
// is told, because that reads the factor from the zoom manager.
void FloorView::_zoomIndexDidChange()
{
    if (_alignManager)
        _alignManager->hideAlignHandle();
    if (_zoomManager)
        _zoomManager->updateZoom();
    if (SelectionRect* rect = selectionRect()) {
        // Joins the accessor that is already live, if there is one, so the change becomes part of
        // the running work. Otherwise own holds a new one that ends with this block; with neither
        // an accessor nor a model, the rectangle isn't told.
        AccessorDoc* live = GetCurrentAccessor();
        std::unique_ptr<AccessorDoc> own;
        if (!live && modelDocument()) {
            own = std::make_unique<AccessorDoc>(modelDocument(), AccessorReason::AdHocChange, true);
            live = own.get();
        }
        if (live)
            rect->zoomDidChange(_zoomManager ? _zoomManager->selectedZoomFactor() : zoomFactor(), live->services.get());
    }
    resetCursorRects();
}

// ---------------------------------------------------------------------------
// Services

bool FloorView::blockMouseAt(fw::Point p)
{
    // The align manager is asked first, and its yes settles the matter; the message manager
    // decides the rest. With neither present, the mouse isn't blocked.
    if (_alignManager && _alignManager->blockMouseAt(p))
        return true;
    return _messageManager && _messageManager->blockMouseAt(p);
}

// Cancelling means going back to the drag tool, so a tool is still selected afterwards.
void FloorView::cancelCurrentTool()
{
    if (_toolManager)
        _toolManager->setToolIndex(ToolManager::DragToolIndex);
    setNeedsDisplay(true);
}

// Deselects and reselects the same tool. That runs its own clean-up and then its set-up, so
// unfinished editing is dropped while the choice of tool stays. The order matters: reversed, the
// tool would end up deselected.
void FloorView::cancelCurrentToolsEditingProcess(AccessorFloor& accessor)
{
    if (!_toolManager)
        return;
    if (ITool* tool = _toolManager->selectedTool()) {
        tool->prepareDeselection(accessor);
        tool->prepareSelection(accessor);
    }
}

// Drops tool work and the align handle when the floors or the selected floor change, since both
// may refer to the earlier floor. With no live floor accessor and no selected floor it returns
// early, without a redraw.
void FloorView::cleanManagers()
{
    AccessorFloor* live = GetCurrentAccessorFloor();
    std::unique_ptr<AccessorFloor> own;
    if (!live) {
        Floor* floor = selectedFloor();
        if (!floor)
            return;
        own = std::make_unique<AccessorFloor>(floor, AccessorReason::AdHocChange, true);
        live = own.get();
    }
    if (_alignManager)
        _alignManager->hideAlignHandle();
    cancelCurrentToolsEditingProcess(*live);
    setNeedsDisplay(true);
}

// Tells both key move managers that the view is giving up the keyboard, though the view keeps its
// first responder status here. It borrows the live accessor or opens one with the StopTimers
// reason.
void FloorView::stopRunningTimers()
{
    AccessorDoc* live = GetCurrentAccessor();
    std::unique_ptr<AccessorDoc> own;
    if (!live) {
        if (!modelDocument())
            return;
        own = std::make_unique<AccessorDoc>(modelDocument(), AccessorReason::StopTimers, true);
        live = own.get();
    }
    if (_keyMoveCamManager)
        _keyMoveCamManager->floorViewWillResignFirstResponder(*live);
    if (_keyMoveItemsManager)
        _keyMoveItemsManager->floorViewWillResignFirstResponder(*live);
}

// Spreads the news of a deletion while the item still exists, so that holders can let go of it:
// first the document's inspector, then the base class, then the managers.
void FloorView::itemWillBeDeleted(fw::Object* item, AccessorDoc& accessor)
{
    if (!item) {
        fw::logf("%s - %@ == NULL", "-[FloorView itemWillBeDeleted:accessor:]", "pItem");
        return;
    }
    if (_fvDocument)
        _fvDocument->inspectorItemWillBeDeleted(item);
    // The base class deals with graphics objects alone. Items of other classes skip this step but
    // still reach the inspector and the managers.
    if (auto* object = dynamic_cast<GraphicsBaseObject*>(item))
        GraphicsView::itemWillBeDeleted(object, accessor.services.get());
    for (const auto& m : std::vector<fw::Ref<Manager>>(_managers))
        m->itemWillBeDeleted(item, accessor);
}

// Null when there is no tool manager or it has no selected tool.
ITool* FloorView::gvTool() const
{
    return _toolManager ? _toolManager->selectedTool() : nullptr;
}

namespace {
// Grows region to cover other as well. Empty regions are sorted out first, because their rectangle
// means nothing and would distort the union. For example, (0, 0, 10, 10) with (20, 0, 5, 5)
// becomes (0, 0, 25, 10).
void uniteFVRegion(ViewRegion& region, const ViewRegion& other)
{
    if (other.isEmpty)
        return;
    if (region.isEmpty) {
        region = other;
        return;
    }
    region.rect = fw::unionRect(region.rect, other.rect);
}

// Collects the graphics objects of a list and skips entries of other kinds. The camera goes last,
// which matches topItemForCursor, where it is tested before the floor's items. A null list or
// camera just adds nothing.
std::vector<fw::Ref<GraphicsBaseObject>> planObjectsOf(fw::Array* items, fw::Object* cameraRep)
{
    std::vector<fw::Ref<GraphicsBaseObject>> result;
    if (items)
        for (const fw::Value& v : *items)
            if (auto* o = dynamic_cast<GraphicsBaseObject*>(v.toObject()))
                result.emplace_back(o);
    if (auto* camera = dynamic_cast<GraphicsBaseObject*>(cameraRep))
        result.emplace_back(camera);
    return result;
}
}  // namespace

// The plan's extent is the union of its items, the background layer and the messages on show. It
// stays empty when none of them has a region.
ViewRegion FloorView::optimalRectForAllObjectsInCurrentLayer(AccessorDoc& accessor)
{
    ViewRegion region = doGetRegionOfItemsInCurrentLayer(accessor.services.get());
    if (fw::Object* bgLayer = CurrentPlanBackgroundLayer(accessor))
        uniteFVRegion(region, fw::Seam<IPlanBackground>::get().bgLayerRegion(bgLayer, zoomFactor()));
    if (_messageManager)
        uniteFVRegion(region, _messageManager->optimalRectForMessages());
    return region;
}

// Lists the items of the behaviour's current floor plus the camera. Without a transaction or a
// behaviour the list is empty.
std::vector<fw::Ref<GraphicsBaseObject>> FloorView::doGetItemsInCurrentLayer_Drag(AccessorServices* accessor)
{
    AccessorDoc* a = accessor ? accessor->transaction() : nullptr;
    if (!a || !a->behaviour)
        return {};
    return planObjectsOf(a->behaviour->ItemsInFloor(), a->newCameraRep);
}

std::vector<fw::Ref<GraphicsBaseObject>> FloorView::doGetItemsInCurrentLayer_Cursor(AccessorServices* accessor)
{
    return doGetItemsInCurrentLayer_Drag(accessor);
}

// A switch returned by reference, so a caller can write to it. It is one static value, so setting
// it affects every floor view in the process until it is set back.
bool& FloorView::regionByFullPass()
{
    static bool full = false;
    return full;
}

// Finds the same region as the base class's pass over the items, but from the extents kept by each
// floor's item index. The full pass is used when the switch asks for it or when the accessor lacks
// a building or behaviour.
ViewRegion FloorView::doGetRegionOfItemsInCurrentLayer(AccessorServices* accessor)
{
    AccessorDoc* a = accessor ? accessor->transaction() : nullptr;
    if (regionByFullPass() || !a || !a->building || !a->behaviour)
        return GraphicsView::optimalRectForAllObjectsInCurrentLayer(this, accessor);
    const float zoom = zoomFactor();
    // Starts with the corners turned inside out, least at plus and most at minus infinity, so the
    // first extent replaces both without a special case.
    fw::Point least(std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity());
    fw::Point most(-least.x, -least.y);
    size_t count = 0;
    // Goes through all floors, not just the selected one, as doGetItemsInCurrentLayer_OptRect
    // does. Both must cover the same items, or the two ways to the region would differ.
    for (const fw::Value& f : *a->building->floors())
        if (Floor* floor = f.as<Floor>())
            if (fw::Array* items = a->behaviour->ItemsInFloor(floor))
                planItemIndex(floor, *items, zoom).addFrameExtent(least, most, count);
    // The camera belongs to no floor's index, so it is added by hand. The negative inset widens it
    // by kFrameMargin on each side; with a margin m, a width of 10 becomes 10 + 2m.
    if (auto* camera = dynamic_cast<GraphicsBaseObject*>(a->newCameraRep))
        if (const ViewRegion r = camera->boundsForViewFrameCheck(zoom); !r.isEmpty) {
            const fw::Rect grown = fw::insetRect(r.rect, -PlanItemIndex::kFrameMargin, -PlanItemIndex::kFrameMargin);
            least = fw::Point(std::min(least.x, grown.minX()), std::min(least.y, grown.minY()));
            most = fw::Point(std::max(most.x, grown.maxX()), std::max(most.y, grown.maxY()));
            ++count;
        }
    ViewRegion region;
    // Has to return before the corners are used, as they are still infinite when nothing was
    // counted.
    if (count == 0)
        return region;
    region.isEmpty = false;
    // As the pass unites them: the first rectangle as it is, every later union to whole units.
    if (count > 1)
        least = fw::Point(std::floor(least.x), std::floor(least.y)), most = fw::Point(std::ceil(most.x), std::ceil(most.y));
    region.rect = fw::Rect(least.x, least.y, most.x - least.x, most.y - least.y);
    return region;
}

// Returns the topmost object at a point, or null. An object being dragged counts as hit wherever
// the point is, and the camera wins over all floor items.
GraphicsBaseObject* FloorView::topItemForCursor(fw::Point p, AccessorDoc& a)
{
    const auto hit = [p](GraphicsBaseObject* item) { return item->isBeingDragged() || item->checkPointInObject(p); };
    if (auto* camera = dynamic_cast<GraphicsBaseObject*>(a.newCameraRep); camera && hit(camera))
        return camera;
    fw::Array* items = a.behaviour ? a.behaviour->ItemsInFloor() : nullptr;
    Floor* floor = a.behaviour ? a.behaviour->GetFloor() : nullptr;
    if (!items || !floor)
        return nullptr;
    // The index narrows the search to items near the point, so the exact and costlier test in hit
    // runs on few of them.
    PlanItemIndex& index = planItemIndex(floor, *items, zoomFactor());
    // An item holds only points within its bounds; one being dragged may be anywhere.
    const std::vector<GraphicsBaseObject*> met = index.itemsMeeting(fw::Rect(p.x - 0.5, p.y - 0.5, 1, 1));
    qint64 best = -1;
    // Walks from the end and stops at the first hit, so it relies on the index listing items from
    // bottom to top.
    for (auto it = met.rbegin(); it != met.rend(); ++it)
        if (hit(*it)) {
            best = index.positionOf(*it);
            break;
        }
    // Dragged items may lie outside the square and so be missing from met. They compete by
    // position: with a hit at 4, a dragged item at 7 wins, while one at 2 changes nothing. A best
    // of -1 means that neither step found anything.
    for (const GraphicsBaseObject* dragged : GraphicsBaseObject::itemsBeingDragged())
        if (dragged->isBeingDragged())
            best = std::max(best, index.positionOf(dragged));
    return best < 0 ? nullptr : index.itemAtPosition(best);
}

std::vector<fw::Ref<GraphicsBaseObject>> FloorView::doGetItemsInCurrentLayer_OptRect(AccessorServices* accessor)
{
    AccessorDoc* a = accessor ? accessor->transaction() : nullptr;
    if (!a || !a->building)
        return {};
    std::vector<fw::Ref<GraphicsBaseObject>> result;
    for (const fw::Value& f : *a->building->floors()) {
        // Passes no camera for the single floors. It is appended once after the loop; otherwise it
        // would appear once per floor.
        auto items = planObjectsOf(a->behaviour ? a->behaviour->ItemsInFloor(f.as<Floor>()) : nullptr, nullptr);
        result.insert(result.end(), items.begin(), items.end());
    }
    if (auto* camera = dynamic_cast<GraphicsBaseObject*>(a->newCameraRep))
        result.emplace_back(camera);
    return result;
}

// Ends unfinished interaction when the application goes to the background: the tool's editing
// first, then a mouse press in progress. The resize freeze is ended even if no button was down.
// Without a selected floor nothing is done.
void FloorView::appWillResignActive(AccessorDoc& accessor)
{
    Floor* floor = accessor.building ? accessor.building->selectedFloor() : nullptr;
    if (!floor)
        return;
    AccessorFloor a(floor, AccessorReason::AdHocChange, true);
    cancelCurrentToolsEditingProcess(a);
    // Puts the press state back to the values set by initWithAccessor, so a drag isn't continued
    // from an old starting point when the application returns.
    if (inMouseDown_()) {
        _localCorAtMouseDown = fw::Point();
        _startMouseDragging = false;
        setInMouseDown_(false);
        if (accessor.building)
            accessor.building->resetMoveCmdCounter();
    }
    endFreezeResizeFlag(a.services.get(), true);
}

// The visible part of the plan with the drawing offset taken out. A clip origin of (100, 50) and
// an offset of (20, 10) give (80, 40); the size is unchanged.
fw::Rect FloorView::clipBounds() const
{
    const fw::Rect r = clipViewBounds();
    const fw::Point o = drawOffset();
    return fw::Rect(r.origin.x - o.x, r.origin.y - o.y, r.size.width, r.size.height);
}

#ifndef NDEBUG
// Exists in debug builds alone, so callers need the same NDEBUG condition.
void FloorView::buildCriticalContent()
{
    fw::logf("%s - %@", "-[FloorView buildCriticalContent]", "BUILD CRITICAL CONTENT");
    Floor* floor = selectedFloor();
    if (!floor)
        return;
    AccessorFloor a(floor, AccessorReason::EditCommand, true);
    // Nodes 1 and 2 share a place, as do nodes 0 and 3. The ring of walls therefore has two that
    // lie on top of each other, 300 long, and two of zero length.
    const fw::Point points[4] = {{100, 100}, {100, 400}, {100, 400}, {100, 100}};
    fw::Object* nodes[4];
    for (int i = 0; i < 4; ++i)
        nodes[i] = FloorItemFactory::createNode(points[i], nullptr, 230, false, a);
    // The remainder closes the ring: for i = 3 the second node is node 0 again. All nodes must
    // exist first, since each wall joins two of them.
    for (int i = 0; i < 4; ++i)
        FloorItemFactory::createWall(nodes[i], nodes[(i + 1) % 4], nullptr, false, a);
}
#endif
