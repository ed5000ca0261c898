/*
 * Takes a key press through Delete or Escape, then the selected tool, then one of the key-move
 * managers, and decides which plan menu items are enabled. A later step still runs when an earlier
 * one has taken the key, and the results are or-ed into one answer. Nothing is stored here: the
 * functions work on the view's managers and on the accessor the caller has opened. Escape and the
 * two select-all menu items share one test for whether the selection may change now.
 */
#include "Classes/FloorPlan/EditorInputUtils.h"

#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/FloorViewDocument.h"
#include "Classes/FloorPlan/KeyMoveManagers.h"
#include "Classes/FloorPlan/PendingManagers.h"
#include "Classes/FloorPlan/ToolManager.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/AccessorFloor.h"

#include "Platform/Core/Log.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/Responder.h"


namespace {
// Compares by identity. With no camera representation, no selection, or two selected items the
// answer is false, which sends the key to the item mover instead.
bool cameraRepIsSelectedAlone(AccessorDoc& a)
{
    return a.newCameraRep && a.newSelection && a.newSelection->count() == 1 &&
           a.newSelection->objectAtIndex(0).toObject() == a.newCameraRep;
}

}  // namespace

bool EditorInputUtils::blocksSelectionChange(FloorView* view)
{
    if (!view)
        return false;
    ITool* tool = view->toolManager() ? view->toolManager()->selectedTool() : nullptr;
    // One blocker is enough. A missing tool manager, tool or key-move manager counts as not
    // blocking.
    return (tool && tool->blocksSelectionChange()) ||
           (view->keyMoveCamManager() && view->keyMoveCamManager()->blocksSelectionChange()) ||
           (view->keyMoveItemsManager() && view->keyMoveItemsManager()->blocksSelectionChange());
}

bool EditorInputUtils::keyDown(fw::Event* e, FloorView* view, bool useKeyMoveManager, AccessorFloor& a)
{
    if (!e || !view)
        return false;
    bool handled = false;
    const unsigned short code = e->keyCode();
    if (code == fw::KeyCode::Delete || code == fw::KeyCode::ForwardDelete) {
        IFVCopyPaste* cp = view->floorViewDocument() ? view->floorViewDocument()->copyPasteManager() : nullptr;
        // The key counts as taken even when nothing can be deleted; the user then hears a beep and
        // the caller does not pass the key on.
        if (cp && cp->canDelete(a))
            cp->deleteSelection(a);
        else
            fw::Application::beep();
        handled = true;
    } else if (code == fw::KeyCode::Escape) {
        // The loop runs over a copy of the list, so a manager that changes the view's own list in
        // escWasPressed cannot invalidate the iteration.
        for (const auto& m : std::vector<fw::Ref<Manager>>(view->managers()))
            m->escWasPressed();
        // Asked only after the managers have heard Escape, so the answer reflects the state they
        // were left in.
        if (blocksSelectionChange(view))
            fw::Application::beep();
        else
            a.ClearSelection();
        handled = true;
    }
    // The camera key waits for the camera representation of the 3D view.
    if (ITool* tool = view->toolManager() ? view->toolManager()->selectedTool() : nullptr)
        handled = tool->keyDown(e, a) || handled;
    if (useKeyMoveManager) {
        if (cameraRepIsSelectedAlone(a)) {
            // The call stands left of the || so that it runs even when handled is already true;
            // the other order would skip it.
            handled = view->keyMoveCamManager()->keyDown(e, a) || handled;
        } else {
            ITool* tool = view->toolManager() ? view->toolManager()->selectedTool() : nullptr;
            // Only the tool is asked, not blocksSelectionChange(view): that one also counts a key
            // move under way, which would then block its own next key.
            if (tool && tool->blocksSelectionChange()) {
                fw::Application::beep();
                handled = true;
            } else {
                handled = view->keyMoveItemsManager()->keyDown(e, a) || handled;
            }
        }
    }
    return handled;
}

bool EditorInputUtils::flagsChanged(fw::Event* e, FloorView* view, AccessorDoc& a)
{
    if (!view)
        return true;
    view->keyMoveCamManager()->flagsChanged(e, a);
    view->keyMoveItemsManager()->flagsChanged(e, a);
    return true;
}

bool EditorInputUtils::validateUserInterfaceItem(fw::Object* item, FloorView* view, AccessorDoc& a)
{
    auto* uiItem = dynamic_cast<fw::UserInterfaceItem*>(item);
    if (!uiItem || !view)
        return false;
    if (!a.document) {
        fw::logf("%s - %@ == NULL", "+[EditorInputUtils validateUserInterfaceItem:view:accessor:]", "pAccessor.document");
        return false;
    }
    // Names are compared exactly, colon included, and an unlisted name ends at the final false. A
    // new menu action therefore stays disabled until it gets a line here.
    const QString action = uiItem->action().name();
    if (action == "selectAll:" || action == "deselectAll:")
        return !blocksSelectionChange(view);
    if (action == "cut:")
        return view->canCut(a);
    if (action == "copy:")
        return view->canCopy(a);
    if (action == "paste:")
        return view->canPaste(a);
    if (action == "delete:")
        return view->canDelete(a);
    if (action == "duplicate:")
        return view->canDuplicate(a);
    if (action == "moveToHigherFloor:")
        return view->canMoveToHigherFloor(a);
    if (action == "moveToLowerFloor:")
        return view->canMoveToLowerFloor(a);
    if (action == "cancelCurrentTool")
        return true;
    if (action == "zoomIn:")
        return view->canZoomIn(a);
    if (action == "zoomOut:")
        return view->canZoomOut(a);
    if (action == "zoomDefault:" || action == "doShowOptions:" || action == "doShowBlueprints:")
        return true;
    // Separate windows come with the document window; until then a plan never leaves its window.
    if (action == "requestSeparateWindow:" || action == "requestUnSeparateWindow:")
        return false;
    return false;
}
