// The edit and plan commands of the menus while the floor view is first responder, their
// enabling questions, and the drop target with its three drop managers.
#include "Classes/FloorPlan/FloorView.h"

#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/FloorPlan/EditorInputUtils.h"
#include "Classes/FloorPlan/FloorViewDocument.h"
#include "Classes/FloorPlan/BgDragAndDropManager.h"
#include "Classes/FloorPlan/LibDragAndDropManager.h"
#include "Classes/FloorPlan/MatDragAndDropManager.h"
#include "Classes/FloorPlan/PendingManagers.h"
#include "Classes/FloorPlan/ShiftManager.h"
#include "Classes/FloorPlan/ZoomManager.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/IACBehaviour.h"

#include "Platform/Core/Log.h"
#include "Platform/UI/DragAndDrop.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/ClipView.h"
#include "Platform/UI/Window.h"

#include <memory>

// Runs a command under the live accessor, else a document accessor of its own (reason 22).
template <class F>
void FloorView::_withEditAccessor(F&& body)
{
    // own stays empty when a live accessor is found, so an accessor is destroyed at the end only
    // if it was made here, and only after the body has run. With neither a live accessor nor a
    // model document the body is not called.
    AccessorDoc* live = GetCurrentAccessor();
    std::unique_ptr<AccessorDoc> own;
    if (!live) {
        if (!modelDocument())
            return;
        own = std::make_unique<AccessorDoc>(modelDocument(), AccessorReason::EditCommand, true);
        live = own.get();
    }
    body(*live);
}

// The same with the live floor accessor, else a floor accessor on the selected floor.
template <class F>
void FloorView::_withEditFloorAccessor(F&& body)
{
    AccessorFloor* live = GetCurrentAccessorFloor();
    std::unique_ptr<AccessorFloor> own;
    if (!live) {
        // A live document accessor is not enough for these commands: without a live floor accessor
        // one is opened on the selected floor, and without a selected floor the command does
        // nothing.
        Floor* floor = selectedFloor();
        if (!floor)
            return;
        own = std::make_unique<AccessorFloor>(floor, AccessorReason::EditCommand, true);
        live = own.get();
    }
    body(*live);
}

// Reading under the live accessor, else one without updates (reason 36).
template <class F>
bool FloorView::_withReadAccessor(F&& body)
{
    AccessorDoc* live = GetCurrentAccessor();
    std::unique_ptr<AccessorDoc> own;
    if (!live) {
        // False without a document means that validateUserInterfaceItem reports the item as
        // disabled.
        if (!modelDocument())
            return false;
        own = std::make_unique<AccessorDoc>(modelDocument(), AccessorReason::AdHocRead, false);
        live = own.get();
    }
    return body(*live);
}

void FloorView::selectAll()
{
    _withEditAccessor([this](AccessorDoc& a) { _selectAll(a); });
}

void FloorView::_selectAll(AccessorDoc& a)
{
    // A null list is treated like an empty one, and both leave the present selection as it is
    // instead of clearing it.
    fw::Array* items = a.behaviour ? a.behaviour->ItemsInFloor() : nullptr;
    if (!items || items->count() == 0)
        return;
    // A single item is handed over as the object itself, not as an array of one, and it does not
    // pass through the tests of the loop below.
    if (items->count() == 1) {
        a.SetSelection(items->objectAtIndex(0).toObject());
        return;
    }
    auto chosen = fw::make<fw::Array>();
    for (const fw::Value& v : *items) {
        fw::Object* o = v.toObject();
        // The camera representation and background objects stay out of a selection of several
        // items. Of five items with one camera representation and two background objects, two
        // reach the array.
        if (o == a.newCameraRep)
            continue;
        if (auto* g = dynamic_cast<GraphicsBaseObject*>(o); g && g->isBackgroundObject())
            continue;
        chosen->addObject(v);
    }
    a.SetSelection(chosen.get());
}

void FloorView::deselectAll()
{
    _withEditAccessor([](AccessorDoc& a) { a.ClearSelection(); });
}

void FloorView::cut()
{
    // The manager is fetched from the document at each command, not kept, and without a document
    // or a manager the command does nothing. The copy, paste, delete and duplicate commands below
    // follow the same pattern.
    _withEditFloorAccessor([this](AccessorFloor& a) {
        if (IFVCopyPaste* cp = _fvDocument ? _fvDocument->copyPasteManager() : nullptr)
            cp->cutSelection(a);
    });
}

void FloorView::copy()
{
    _withEditFloorAccessor([this](AccessorFloor& a) {
        if (IFVCopyPaste* cp = _fvDocument ? _fvDocument->copyPasteManager() : nullptr)
            cp->copySelection(a);
    });
}

void FloorView::paste()
{
    _withEditFloorAccessor([this](AccessorFloor& a) {
        if (IFVCopyPaste* cp = _fvDocument ? _fvDocument->copyPasteManager() : nullptr)
            cp->pasteSelection(a);
    });
}

// The trailing underscore is needed because delete is a C++ keyword.
void FloorView::delete_()
{
    _withEditFloorAccessor([this](AccessorFloor& a) {
        if (IFVCopyPaste* cp = _fvDocument ? _fvDocument->copyPasteManager() : nullptr)
            cp->deleteSelection(a);
    });
}

void FloorView::duplicate()
{
    _withEditFloorAccessor([this](AccessorFloor& a) {
        if (IFVCopyPaste* cp = _fvDocument ? _fvDocument->copyPasteManager() : nullptr)
            cp->duplicateSelection(a);
    });
}

void FloorView::moveToHigherFloor()
{
    _withEditAccessor([this](AccessorDoc& a) {
        // The selection is passed by reference, hence the null test first. canMoveToHigherFloor
        // asks the same manager with the same selection and direction, so a change to the
        // arguments belongs in both places.
        if (_shiftManager && a.newSelection)
            _shiftManager->moveItems(*a.newSelection, ShiftManager::ToHigherFloor, a);
    });
}

void FloorView::moveToLowerFloor()
{
    _withEditAccessor([this](AccessorDoc& a) {
        if (_shiftManager && a.newSelection)
            _shiftManager->moveItems(*a.newSelection, ShiftManager::ToLowerFloor, a);
    });
}

// The zoom commands open no accessor and use the manager without a null test, so it must be set
// before a menu can reach them.
void FloorView::zoomIn() { _zoomManager->incrementZoom(); }
void FloorView::zoomOut() { _zoomManager->decrementZoom(); }
void FloorView::zoomDefault() { _zoomManager->setDefaultZoom(); }

void FloorView::doShowBlueprints()
{
    // The background panel needs an accessor to open with; the preferences panel below does not,
    // so it is called directly.
    _withEditAccessor([this](AccessorDoc& a) {
        if (_fvDocument)
            _fvDocument->showBackgroundEditorPanel(a);
    });
}

void FloorView::doShowOptions()
{
    if (_fvDocument)
        _fvDocument->openPreferencePanelShowingFloorViewPrefs();
}

namespace {
IFVCopyPaste* fvCopyPaste(IFloorViewDocument* document)
{
    return document ? document->copyPasteManager() : nullptr;
}
}  // namespace

// These five questions answer false without a document or a manager. The menu commands above do
// not ask them again, whereas the Delete key in EditorInputUtils asks canDelete before it deletes.
bool FloorView::canCut(AccessorDoc& a) { auto* cp = fvCopyPaste(_fvDocument); return cp && cp->canCut(a); }
bool FloorView::canCopy(AccessorDoc& a) { auto* cp = fvCopyPaste(_fvDocument); return cp && cp->canCopy(a); }
bool FloorView::canPaste(AccessorDoc& a) { auto* cp = fvCopyPaste(_fvDocument); return cp && cp->canPaste(a); }
bool FloorView::canDelete(AccessorDoc& a) { auto* cp = fvCopyPaste(_fvDocument); return cp && cp->canDelete(a); }
bool FloorView::canDuplicate(AccessorDoc& a) { auto* cp = fvCopyPaste(_fvDocument); return cp && cp->canDuplicate(a); }
bool FloorView::canMoveToHigherFloor(AccessorDoc& a)
{
    // The null tests stand first because the selection is dereferenced in the last operand.
    return _shiftManager && a.newSelection && _shiftManager->canMoveItems(*a.newSelection, ShiftManager::ToHigherFloor, a);
}
bool FloorView::canMoveToLowerFloor(AccessorDoc& a)
{
    return _shiftManager && a.newSelection && _shiftManager->canMoveItems(*a.newSelection, ShiftManager::ToLowerFloor, a);
}
bool FloorView::canZoomIn(AccessorDoc&) { return _zoomManager->canIncrementZoom(); }
bool FloorView::canZoomOut(AccessorDoc&) { return _zoomManager->canDecrementZoom(); }

bool FloorView::validateUserInterfaceItem(fw::Object* item)
{
    // The question goes out to the shared action table, which comes back to the can... methods of
    // this view with the same accessor. Validation only reads, so the accessor opened for it is
    // one without updates.
    return _withReadAccessor([this, item](AccessorDoc& a) {
        return EditorInputUtils::validateUserInterfaceItem(item, this, a);
    });
}

// ---------------------------------------------------------------------------
// Drops

std::vector<IFVDragAndDropManager*> FloorView::_dragAndDropManagers() const
{
    // The order is the precedence: the first manager that accepts the drag gets it, so the library
    // manager goes before the material manager and that one before the background manager. Entries
    // may be null.
    return {_libDragAndDropManager, _matDragAndDropManager, _bgDragAndDropManager};
}

IFVDragAndDropManager* FloorView::_dragAndDropManagerForDraggingInfo(fw::DraggingInfo* info) const
{
    // Every drag callback runs this search anew instead of using _currentDragAndDropManager, so a
    // manager has to accept the same dragging info from entry to drop to stay in charge.
    for (IFVDragAndDropManager* m : _dragAndDropManagers())
        if (m && m->fvdAcceptsDraggingInfo(info))
            return m;
    return nullptr;
}

unsigned FloorView::draggingEntered(fw::DraggingInfo* info)
{
    // The timers stop for any drag that enters, even one that no manager accepts, because this
    // comes before the search.
    stopRunningTimers();
    IFVDragAndDropManager* m = _dragAndDropManagerForDraggingInfo(info);
    Floor* floor = selectedFloor();
    if (!m || !floor)
        return fw::DragOperationNone;
    AccessorFloor a(floor, AccessorReason::DragEntered, true);
    const unsigned operation = m->fvdDraggingEntered(info, a);
    // The operation has two uses: it is the answer to the drag source's side, and here it switches
    // the drop highlight on or off.
    _updateInDragOperationFlag(operation, m);
    return operation;
}

unsigned FloorView::draggingUpdated(fw::DraggingInfo* info)
{
    IFVDragAndDropManager* m = _dragAndDropManagerForDraggingInfo(info);
    Floor* floor = selectedFloor();
    if (!m || !floor)
        return fw::DragOperationNone;
    AccessorFloor a(floor, AccessorReason::DragUpdated, true);
    const unsigned operation = m->fvdDraggingUpdated(info, a);
    _updateInDragOperationFlag(operation, m);
    return operation;
}

void FloorView::draggingExited(fw::DraggingInfo* info)
{
    IFVDragAndDropManager* m = _dragAndDropManagerForDraggingInfo(info);
    Floor* floor = selectedFloor();
    if (!m || !floor)
        return;
    AccessorFloor a(floor, AccessorReason::DragExited, true);
    m->fvdDraggingExited(info, a);
    // DragOperationNone clears both the highlight flag and the remembered manager.
    _updateInDragOperationFlag(fw::DragOperationNone, nullptr);
}

bool FloorView::performDragOperation(fw::DraggingInfo* info)
{
    IFVDragAndDropManager* m = _dragAndDropManagerForDraggingInfo(info);
    Floor* floor = selectedFloor();
    if (!m || !floor)
        return false;
    AccessorFloor a(floor, AccessorReason::PerformDrop, true);
    const fw::Point p = localCor(info->draggingLocation());
    // The drop point, converted from the window to the view's local coordinates, becomes the
    // accessor's cursor location before the manager performs the drop, so code that reads the
    // cursor from the services finds the place of the drop.
    a.services->invalidateTrigger("CURSOR");
    a.services->setCursorLocation(p);
    // The scene changes of a drop travel as one batch once the scene feed groups messages.
    const bool done = m->fvdPerformDragOperation(info, a);
    // The view takes the keyboard only after a successful drop; a refused one leaves the first
    // responder alone.
    if (done)
        if (fw::Window* w = window())
            w->makeFirstResponder(this);
    // Runs for a refused drop too, since the drag is over either way and the highlight has to go.
    _updateInDragOperationFlag(fw::DragOperationNone, nullptr);
    return done;
}

void FloorView::_updateInDragOperationFlag(unsigned operation, IFVDragAndDropManager* manager)
{
    const bool accepted = operation != fw::DragOperationNone;
    // Only a change of state costs a redraw. Entering with an accepted operation turns the flag
    // from false to true and redraws; further accepted updates find true equal to true and skip
    // the block. Copying on scroll is off meanwhile because drawRect strokes a frame along the
    // visible edge, and copied pixels would carry pieces of the old frame into the plan.
    if (accepted != _inDragAndDropOperation) {
        setNeedsDisplay(true);
        if (fw::ScrollView* s = enclosingScrollView())
            if (fw::ClipView* clip = s->contentView())
                clip->setCopiesOnScroll(!accepted);
    }
    _inDragAndDropOperation = accepted;
    // Set on each call, outside the test above, so a change of manager is recorded even while the
    // flag stays true.
    _currentDragAndDropManager = accepted ? manager : nullptr;
}
