// The event road of the floor view: one accessor per event, then the graphics view, the managers
// and the tool, in a fixed order.
#include "Classes/FloorPlan/FloorView.h"

#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/ModelQuery.h"
#include "Classes/Base/CursorRectUtils.h"
#include "Classes/FloorPlan/AutoscrollManager.h"
#include "Classes/FloorPlan/EditorInputUtils.h"
#include "Classes/FloorPlan/FloorViewDocument.h"
#include "Classes/FloorPlan/HighlightManagers.h"
#include "Classes/FloorPlan/KeyMoveManagers.h"
#include "Classes/FloorPlan/MessageManager.h"
#include "Classes/FloorPlan/ModifierManager.h"
#include "Classes/FloorPlan/NodeSnapManager.h"
#include "Classes/FloorPlan/NodeConnectors.h"
#include "Classes/FloorPlan/PendingManagers.h"
#include "Classes/FloorPlan/PlacementHints.h"
#include "Classes/FloorPlan/ContextMenuManager.h"
#include "Classes/FloorPlan/StairHintManager.h"
#include "Classes/FloorPlan/PlanHintManagers.h"
#include "Classes/FloorPlan/FurnitureRotateManager.h"
#include "Classes/FloorPlan/FurnitureSnapManager.h"
#include "Classes/FloorPlan/GapSnapManager.h"
#include "Classes/FloorPlan/MultiSelectionSnapManager.h"
#include "Classes/FloorPlan/WallDragSnapManager.h"
#include "Classes/FloorPlan/WallSnapManager.h"
#include "Classes/FloorPlan/ToolManager.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/AccessorFloor.h"

#include "Platform/Core/Log.h"
#include "Platform/UI/ClipView.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/Window.h"

#include <memory>

namespace {
const QString kFVCursorTrigger = QStringLiteral("CURSOR");

// The event types whose click count the record keeps.
bool fvTypeHasClickCount(quint64 type)
{
    // For types not listed here makeGVEvent records 0 and does not ask the event for its click
    // count.
    switch (type) {
    case 1: case 2: case 3: case 4: case 6: case 7: case 25: case 26: case 27:
        return true;
    default:
        return false;
    }
}

bool fvIsRightClick(const GVEvent& r)
{
    // A click with Control held counts as a right click. The flag alone is enough, whatever the
    // event type.
    return r.type == quint64(fw::EventType::RightMouseDown) || (r.modifierFlags & fw::ControlKeyMask);
}

// A document accessor: the live one, else one of our own.
struct FVDocScope {
    FVDocScope(IModelDocument* document, int reason)
    {
        // A live accessor is borrowed and own stays empty. With neither a live accessor nor a
        // document, accessor remains null, so users of the scope have to test it. An accessor made
        // here ends with the scope.
        accessor = GetCurrentAccessor();
        if (!accessor && document) {
            own = std::make_unique<AccessorDoc>(document, reason, true);
            accessor = own.get();
        }
    }
    AccessorDoc* accessor = nullptr;
    std::unique_ptr<AccessorDoc> own;
};
}  // namespace

bool FloorView::pointIsInsideVisibleRect(fw::Point windowPoint) const
{
    fw::Rect visible = clipViewBounds();
    // Converting to a null view means window coordinates, the space in which the pointer location
    // is given.
    visible = convertRectToView(visible, nullptr);
    return fw::pointInRect(windowPoint, visible);
}

GVEvent FloorView::makeGVEvent(fw::Event* e) const
{
    GVEvent r;
    // A null event yields the record with its default values.
    if (!e)
        return r;
    r.locationInWindow = e->locationInWindow();
    r.localCor = localCor(r.locationInWindow);
    r.isInVisibleRect = pointIsInsideVisibleRect(r.locationInWindow);
    r.type = quint64(e->type());
    r.modifierFlags = e->modifierFlagsOfEvent();
    r.clickCount = fvTypeHasClickCount(r.type) ? e->clickCount() : 0;
    r.window = e->window();
    // Marks the record as coming from a real event; doMouseUp takes a much shorter road for
    // synthetic ones.
    r.synthetic = false;
    return r;
}

// ---------------------------------------------------------------------------
// Mouse down

void FloorView::mouseDown(fw::Event* e)
{
    const GVEvent r = makeGVEvent(e);
    Floor* floor = selectedFloor();
    if (!floor) {
        fw::logf("%s - %@ == NULL", "-[FloorView mouseDown:]", "selectedFloor");
        return;
    }
    if (fvIsRightClick(r)) {
        // _preApply selects the item under the pointer under an accessor of its own, which is
        // closed again when it returns. Only then is the floor accessor for the menu opened, so
        // the menu works on the new selection.
        _preApply(r);
        AccessorFloor a(floor, AccessorReason::MouseDown, true);
        if (_alignManager)
            _alignManager->hideAlignHandle();
        if (_contextMenuManager)
            _contextMenuManager->handleControlClick(r.localCor, e, this, a);
        // A right click ends here: no tool hears of it and the mouse-down state is not set.
        return;
    }
    AccessorFloor a(floor, AccessorReason::MouseDown, true);
    doMouseDown(r, a);
}

void FloorView::doMouseDown(const GVEvent& r, AccessorFloor& a)
{
    // Only a count of exactly 2 is a double click; a third quick click has count 3 and is treated
    // as a new single press.
    if (r.clickCount == 2) {
        GraphicsView::doMouseDown(r, *a.services);
        if (_fvDocument)
            _fvDocument->reactToDoubleClick(a);
        _toolManager->doubleClickInFloorView(a);
    } else {
        // The reference point from which doMouseDragged measures whether a drag has begun.
        _localCorAtMouseDown = r.localCor;
        _startMouseDragging = false;
        // At a blocked point the base class and the tool are left out, while the modifier, align,
        // message and highlight managers still hear of the press.
        const bool blocked = blockMouseAt(r.localCor);
        if (!blocked)
            GraphicsView::doMouseDown(r, *a.services);
        _modifierManager->updateFlagsFromEvent(r, a);
        _alignManager->mouseDownWithLocalCor(r.localCor, a);
        _messageManager->mouseDownWithLocalCor(r.localCor, a);
        _highlightManager->mouseDownWithLocalCor(r.localCor, a);
        if (!blocked && !fvIsRightClick(r))
            _toolManager->mouseDownWithLocalCor(r.localCor, a);
    }
    // Set on both roads, double click included, and cleared at the end of doMouseUp.
    setInMouseDown_(true);
}

void FloorView::_preApply(const GVEvent& r)
{
    // While the main window shows a sheet, the selection stays as it is.
    if (_fvDocument && _fvDocument->mainWindowShowsSheet())
        return;
    if (!modelDocument())
        return;
    AccessorDoc a(modelDocument(), AccessorReason::MouseDown, true);
    Floor* floor = selectedFloor();
    // The clicked item replaces the whole selection, even if it was one of several selected items;
    // a click on empty space, or no selected floor, clears it.
    fw::Object* item = floor ? SelectableForPoint(a, floor, r.localCor.x, r.localCor.y) : nullptr;
    if (item)
        a.SetSelection(item);
    else
        a.ClearSelection();
    a.RebuildFieldEditors();
}

fw::Menu* FloorView::menuForEvent(fw::Event* e)
{
    const GVEvent r = makeGVEvent(e);
    // Has to come before the accessor below is opened, as in mouseDown, so that the menu finds the
    // selection already changed.
    _preApply(r);
    if (!modelDocument())
        return nullptr;
    AccessorDoc a(modelDocument(), AccessorReason::Miscellaneous, true);
    if (_contextMenuManager)
        _contextMenuManager->handleControlClick(r.localCor, e, this, a);
    // Set while the accessor is still open, since the request is made on the accessor itself.
    a.fullUpdateRequested = true;
    // The context menu manager has dealt with the click, so the platform is given no menu to show.
    return nullptr;
}

// ---------------------------------------------------------------------------
// Drag and up

void FloorView::mouseDragged(fw::Event* e)
{
    Floor* floor = selectedFloor();
    if (!floor)
        return;
    AccessorFloor a(floor, AccessorReason::MouseDragged, true);
    doMouseDragged(makeGVEvent(e), a);
}

void FloorView::doMouseDragged(const GVEvent& r, AccessorFloor& a)
{
    if (!_startMouseDragging) {
        // Small movements of the hand must not start a drag. An offset of 0.8 and 0.6 gives 0.64 +
        // 0.36 = 1, which is not more than 1, so nothing starts; 1 and 0.5 give 1.25 and do. Once
        // begun, the drag goes on even if the pointer returns to its start, until the button is
        // released.
        const double dx = r.localCor.x - _localCorAtMouseDown.x;
        const double dy = r.localCor.y - _localCorAtMouseDown.y;
        // More than one square centimetre, compared in single precision.
        if (float(dx * dx + dy * dy) > 1.0f)
            _startMouseDragging = true;
    }
    if (_startMouseDragging) {
        GraphicsView::doMouseDragged(r, *a.services);
        _toolManager->mouseDraggedWithLocalCor(r.localCor, a);
        _alignManager->mouseDraggedWithLocalCor(r.localCor, a);
        _messageManager->mouseDraggedWithLocalCor(r.localCor, a);
    }
    // Outside the test above, so the tool can ask for autoscroll even before the movement counts
    // as a drag.
    if (_toolManager->doAutoscrollByMouseDragged(r.localCor))
        _autoscrollManager->resetAutoscrollTargetWithEvent(r);
}

void FloorView::mouseUp(fw::Event* e)
{
    Floor* floor = selectedFloor();
    if (!floor)
        return;
    AccessorFloor a(floor, AccessorReason::MouseUp, true);
    doMouseUp(makeGVEvent(e), a);
}

void FloorView::doMouseUp(const GVEvent& r, AccessorFloor& a)
{
    // A synthetic release reaches only the base class and clears the mouse-down state. Tool,
    // managers, snap hints and the stored start of the drag are left untouched.
    if (r.synthetic) {
        GraphicsView::doMouseUp(r, *a.services);
    } else {
        _localCorAtMouseDown = fw::Point();
        _startMouseDragging = false;
        GraphicsView::doMouseUp(r, *a.services);
        _modifierManager->updateFlagsFromEvent(r, a);
        _toolManager->mouseUpWithLocalCor(r.localCor, a);
        _alignManager->mouseUpWithLocalCor(r.localCor, a);
        _messageManager->mouseUpWithLocalCor(r.localCor, a);
        _highlightManager->mouseUpWithLocalCor(r.localCor, a);
        _nodeMergeDragManager->mouseUpWithLocalCor(r.localCor, a);
        // The snap hints go only after the tool and the managers have handled the release, and the
        // redraw that follows removes them from the plan.
        _wallSnapManager->stopShowingHints();
        _furnitureSnapManager->stopShowingHints();
        _gapSnapManager->stopShowingHints();
        _cameraSnapManager->stopShowingHints();
        _multiSelectionSnapManager->stopShowingHints();
        setNeedsDisplay(true);
        if (Building* b = building())
            b->resetMoveCmdCounter();
    }
    setInMouseDown_(false);
}

// ---------------------------------------------------------------------------
// Moves, enter and exit

void FloorView::forwardMouseMovedInWindow(fw::Event* e, AccessorDoc& accessor)
{
    // The false says that a real event is behind the record, so its location can be used for
    // autoscroll as it is.
    doForwardMouseMovedInWindow(makeGVEvent(e), accessor, false);
}

void FloorView::doForwardMouseMovedInWindow(const GVEvent& r, AccessorDoc& a, bool calledFromTimer)
{
    _toolManager->mouseMovedWithLocalCor(r.localCor, a);
    _alignManager->mouseMovedWithLocalCor(r.localCor, a);
    _messageManager->mouseMovedWithLocalCor(r.localCor, a);
    // These two managers depend on the pointer being over the visible part of the plan. Outside it
    // they are told to drop their highlight instead of getting a position; the gap and stair hints
    // below get the position in either case.
    for (PendingMouseManager* m : {static_cast<PendingMouseManager*>(_highlightManager),
                                   static_cast<PendingMouseManager*>(_hintManager)}) {
        if (r.isInVisibleRect)
            m->mouseMovedWithLocalCor(r.localCor, a);
        else
            m->itemMustStopBeingHighlighted();
    }
    _gapHintManager->mouseMovedWithLocalCor(r.localCor, a);
    _stairHintManager->mouseMovedWithLocalCor(r.localCor, a);
    // Autoscroll goes on only if the selected tool's side wants it at this point.
    if (!_toolManager->doAutoscrollByMouseMoved(r.localCor))
        return;
    if (!calledFromTimer) {
        _autoscrollManager->resetAutoscrollTargetWithEvent(r);
        return;
    }
    // From the timer: where the pointer is now.
    GVEvent fresh = r;
    // The record may be old by the time the timer calls, and scrolling moves the plan under a
    // pointer at rest. The window location is therefore read anew, and the local position and
    // visibility are derived from it in that order.
    fresh.locationInWindow = pointerLocationInWindow();
    fresh.localCor = localCor(fresh.locationInWindow);
    fresh.isInVisibleRect = pointIsInsideVisibleRect(fresh.locationInWindow);
    fresh.synthetic = false;
    _autoscrollManager->resetAutoscrollTargetWithEvent(fresh);
}

void FloorView::mouseEntered(fw::Event* e)
{
    const GVEvent r = makeGVEvent(e);
    FVDocScope scope(modelDocument(), AccessorReason::MouseEnteredExited);
    // Set before the modifiers are updated, and even when there is no document to open an accessor
    // on.
    _cursorInView = true;
    if (scope.accessor)
        _modifierManager->updateFlagsFromEvent(r, *scope.accessor);
    GraphicsView::mouseEntered(e);
}

void FloorView::mouseExited(fw::Event* e)
{
    const GVEvent r = makeGVEvent(e);
    FVDocScope scope(modelDocument(), AccessorReason::MouseEnteredExited);
    _cursorInView = false;
    if (scope.accessor)
        _modifierManager->updateFlagsFromEvent(r, *scope.accessor);
    GraphicsView::mouseExited(e);
}

// ---------------------------------------------------------------------------
// Keys and modifiers

void FloorView::keyDown(fw::Event* e)
{
    Floor* floor = selectedFloor();
    if (!floor || !e)
        return;
    AccessorFloor a(floor, AccessorReason::KeyDown, true);
    // The key event's pointer location becomes the accessor's cursor location before any handler
    // runs, so the tool and the key-move managers can read it from there.
    a.services->invalidateTrigger(kFVCursorTrigger);
    a.services->setCursorLocation(localCor(e->locationInWindow()));
    // The true lets the key-move managers take part after the tool.
    if (EditorInputUtils::keyDown(e, this, true, a))
        return;
    const unsigned short code = e->keyCode();
    // These four keys come this far only if neither the tool nor a key move has taken them. They
    // end here even without a document, so the base class does not see them.
    if (code == fw::KeyCode::A || code == fw::KeyCode::S || code == fw::KeyCode::D || code == fw::KeyCode::W) {
        if (_fvDocument)
            _fvDocument->navigationKeyDown(e, a);
        return;
    }
    GraphicsView::keyDown(e);
}

void FloorView::keyUp(fw::Event* e)
{
    Floor* floor = selectedFloor();
    if (!floor || !e)
        return;
    AccessorFloor a(floor, AccessorReason::KeyUp, true);
    a.services->invalidateTrigger(kFVCursorTrigger);
    a.services->setCursorLocation(localCor(e->locationInWindow()));
    // The two results are kept apart so that the tool and the key-move manager both hear the
    // release; joining the calls with || would hide it from the second one.
    const bool byTool = _toolManager->keyUp(e, a);
    const auto selection = a.services->newSelection();
    // The same question as cameraRepIsSelectedAlone, asked of the services' selection list. The
    // size test comes first because front() is not allowed on an empty list.
    const bool cameraAlone =
        selection.size() == 1 && a.newCameraRep && static_cast<fw::Object*>(selection.front().get()) == a.newCameraRep;
    const bool byMove = cameraAlone ? _keyMoveCamManager->keyUp(e, a) : _keyMoveItemsManager->keyUp(e, a);
    if (!byTool && !byMove)
        GraphicsView::keyUp(e);
}

void FloorView::flagsChanged(fw::Event* e)
{
    if (!modelDocument())
        return;
    const GVEvent r = makeGVEvent(e);
    AccessorDoc a(modelDocument(), AccessorReason::FlagsChanged, true);
    // The modifier manager comes first, then both key-move managers through EditorInputUtils, and
    // the base class last.
    _modifierManager->updateFlagsFromEvent(r, a);
    EditorInputUtils::flagsChanged(e, this, a);
    GraphicsView::flagsChanged(e);
    // A modifier change may alter the feedback drawn over the plan, so the whole view is redrawn.
    setNeedsDisplay(true);
}

// ---------------------------------------------------------------------------
// Scroll wheel and first responder

void FloorView::doScrollWheel(fw::Event*)
{
    // The event is ignored: the tool gets the pointer's present position, converted to local
    // coordinates.
    _toolManager->scrollWheel(localCor(pointerLocationInWindow()));
}

bool FloorView::resignFirstResponder()
{
    // The tool is cancelled first, then the key-move managers are told, and only then does the
    // base class give up the role.
    cancelCurrentTool();
    AccessorFloor* live = GetCurrentAccessorFloor();
    std::unique_ptr<AccessorFloor> own;
    // With no live floor accessor and no selected floor there is nothing to open one on, and the
    // key-move managers are not told.
    if (!live)
        if (Floor* floor = selectedFloor()) {
            own = std::make_unique<AccessorFloor>(floor, AccessorReason::StopTimers, true);
            live = own.get();
        }
    if (live) {
        _keyMoveCamManager->floorViewWillResignFirstResponder(*live);
        _keyMoveItemsManager->floorViewWillResignFirstResponder(*live);
    }
    return GraphicsView::resignFirstResponder();
}

void FloorView::resetCursorRects()
{
    GraphicsView::resetCursorRects();
    // The base class sets its cursor areas first; the helper is optional and adds to them when
    // present.
    if (_cursorRectUtils)
        _cursorRectUtils->resetCursorRects();
}
