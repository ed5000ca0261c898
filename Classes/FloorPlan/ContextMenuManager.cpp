/*
 * Turns a right click into a menu in three steps: find the item under the point, stage the
 * selection and pick a builder, then pop the menu up. Callers that already know the hit item enter
 * at handleControlClick_hit. The selection is staged in the accessor before the builder runs,
 * because the builders' conditions read it from there.
 */
#include "Classes/FloorPlan/ContextMenuManager.h"

#include "Classes/Building/Ceiling.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/ModelQuery.h"
#include "Classes/FloorPlan/ContextMenuBuilders.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/FloorViewDocument.h"
#include "Classes/FloorPlan/FurnitureRotateManager.h"
#include "Classes/FloorPlan/ToolManager.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/AccessorFloor.h"

#include "Platform/Core/Log.h"
#include "Platform/UI/Menu.h"

FW_DEFINE_CLASS(ContextMenuManager, PendingManager, fw::NotArchivable)

void ContextMenuManager::handleControlClick(fw::Point p, fw::Event* event, fw::View* targetView, AccessorDoc& accessor)
{
    // The cast is valid only after IsAccessorFloor has confirmed the kind. A document accessor, or
    // a floor accessor without a floor, falls back to the floor selected in the plan view; with no
    // floor at all the click counts as empty plan.
    Floor* floor = IsAccessorFloor(&accessor) ? static_cast<AccessorFloor&>(accessor).floor : nullptr;
    if (!floor && _floorView)
        floor = _floorView->selectedFloor();
    fw::Object* hit = floor ? SelectableForPoint(accessor, floor, p.x, p.y) : nullptr;
    handleControlClick_hit(p, event, targetView, accessor, hit);
}

void ContextMenuManager::handleControlClick_hit(fw::Point, fw::Event* event, fw::View* targetView,
                                                AccessorDoc& accessor, fw::Object* hit)
{
    // Done before the sheet test, so timers, the resize freeze and the rotate manager are settled
    // even when no menu follows.
    if (_floorView) {
        _floorView->stopRunningTimers();
        _floorView->endFreezeResizeFlag(accessor.services.get(), true);
        if (FurnitureRotateManager* rotate = _floorView->furnitureRotateManager())
            rotate->contextMenuWillPopup();
    }
    // No menu opens over a sheet, and the selection is left as it was, since menuForHit has not
    // run yet.
    if (_document && _document->mainWindowShowsSheet())
        return;
    fw::Ref<fw::Menu> menu = menuForHit(targetView, accessor, hit);
    if (!menu) {
        fw::logf("%s - %@ == NULL", "-[ContextMenuManager handleControlClick:eventForPopupMenu:targetView:accessor:hit:]",
                 "contextMenu");
        return;
    }
    _popUp(menu.get(), event, targetView);
}

fw::Ref<fw::Menu> ContextMenuManager::menuForHit(fw::View* targetView, AccessorDoc& accessor, fw::Object* hit)
{
    if (hit) {
        // A click on one of three selected items keeps all three, so staged is 3 and the multiple
        // selection menu follows. A click on an unselected item replaces them, so staged is 1 and
        // that item's own menu follows.
        if (!accessor.newSelection || !accessor.newSelection->containsObject(fw::Value(hit)))
            accessor.SetSelection(hit);
    } else {
        accessor.ClearSelection();
    }
    const qint64 staged = accessor.newSelection ? accessor.newSelection->count() : 0;
    // Tested after the staging above, so the click changes the selection even when just the cancel
    // item is shown.
    ToolManager* tools = _floorView ? _floorView->toolManager() : nullptr;
    if (tools && tools->blocksContextMenus())
        return CancelCMenu::cMenuForTargetView(targetView, accessor);
    if (hit && staged < 2) {
        // Virtual walls are walls here.
        if (dynamic_cast<Node*>(hit))
            return NodeCMenu::cMenuForTargetView(targetView, hit, accessor);
        if (dynamic_cast<Wall*>(hit))
            return WallCMenu::cMenuForTargetView(targetView, hit, accessor);
        if (dynamic_cast<Ceiling*>(hit))
            return CeilingCMenu::cMenuForTargetView(targetView, hit, accessor);
        if (dynamic_cast<CameraRep*>(hit))
            return CameraRepCMenu::cMenuForTargetView(targetView, hit, accessor);
        // Must stay last: it takes whatever selectable the casts above did not match.
        return SelectableCMenu::cMenuForTargetView(targetView, hit, accessor);
    }
    if (hit)
        return MultiSelectionCMenu::cMenuForTargetView(targetView, accessor);
    return BackgroundCMenu::cMenuForTargetView(targetView, accessor);
}

void ContextMenuManager::_popUp(fw::Menu* menu, fw::Event* event, fw::View* targetView)
{
    // Stored before the popup starts, since the caller's own reference ends when
    // handleControlClick_hit returns.
    _shownMenu = fw::Ref<fw::Menu>(menu);
    fw::Menu::popUpContextMenu(menu, event, targetView);
}

void ContextMenuManager::documentWillClose(AccessorDoc&)
{
    _shownMenu = nullptr;
}
