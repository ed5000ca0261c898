/*
 * Tracks whether the mouse is down and works out the cursor for select and move. Mouse moves just
 * record the position and request a cursor update; the choice itself is made in the static
 * cursorDescForLocalCor, which works through a fixed order of precedence: locked multiple
 * selection, blocked point, rubber band, handles, then the topmost item. Selecting the tool
 * unfreezes the plan view and deselecting it freezes the view again, so the two calls must come in
 * pairs.
 */
#include "Classes/FloorPlan/DragTool.h"

#include "Classes/Base/CursorFactory.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/BuildingRefs.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/FurnitureRotateManager.h"
#include "Classes/FloorPlan/MultiSelectionSnapManager.h"
#include "Classes/Model/GraphicsBaseObject.h"
#include "Classes/Model/SelectionRect.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/UpdateMap.h"

FW_DEFINE_CLASS(DragTool, PlanToolBase, fw::NotArchivable)

void DragTool::mouseDownWithLocalCor(fw::Point, AccessorFloor&) { _mouseDown = true; }

void DragTool::mouseUpWithLocalCor(fw::Point, AccessorFloor&) { _mouseDown = false; }

void DragTool::mouseMovedWithLocalCor(fw::Point p, AccessorDoc& accessor)
{
    // The trigger is marked on every move, but the position is stored only when the accessor has
    // an update map. The queue gets its own copy of the point.
    accessor.MarkTrigger(UpdateMap::CURSOR);
    if (accessor.updateMap)
        accessor.updateMap->queueContext.mouseLocation = std::make_unique<fw::Point>(p);
}

void DragTool::prepareSelection(AccessorFloor&)
{
    if (_floorView)
        _floorView->setFrozen(false);
}

void DragTool::prepareDeselection(AccessorFloor&)
{
    if (_floorView)
        _floorView->setFrozen(true);
    // Clears a press still held at the switch; otherwise blocksUndo and its siblings would go on
    // refusing if the mouse up went to another tool.
    _mouseDown = false;
}

bool DragTool::blocksContextMenus()
{
    // An active furniture rotation makes menuForHit offer just the cancel menu. A plain mouse
    // press does not.
    FurnitureRotateManager* rotate = _floorView ? _floorView->furnitureRotateManager() : nullptr;
    return rotate && rotate->isActive();
}

fw::Ref<ICursorDesc> DragTool::cursorDescForLocalCor(fw::Point p, AccessorDoc& accessor)
{
    return cursorDescForLocalCor(p, _mouseDown, _floorView, accessor);
}

namespace {
fw::Ref<ICursorDesc> dtHandleCursor(GraphicsBaseObject* item, fw::Point p, GraphicsView* view, AccessorDoc& accessor)
{
    AccessorServices* services = accessor.services.get();
    // During a resize the stored handle index counts, not the pointer, so the cursor holds when
    // the pointer slips off the handle. Otherwise -1 means that no handle was hit.
    const int handle = item->isBeingResized() ? item->currentResizeHandleIndex()
                                              : item->checkPointInHandle(p, nullptr, view, services);
    // The max matters only during a resize whose index is -1: it gives edge 0 instead of a huge
    // unsigned number. A handle of 3 passes through as 3.
    if (item->isBeingResized() || handle != -1)
        return CursorFactory::cursorDescResizeWithRotation(item->rotation(), edgeForIndex(unsigned(std::max(handle, 0))));
    if (item->isBeingRotated() || item->checkPointInRotateHandle(p, nullptr, view, services) != -1)
        return CursorFactory::cursorDescRotateWithRotation(item->rotation());
    // An empty result means no handle here, and dtChoose goes on to the next candidate.
    return {};
}

fw::Ref<ICursorDesc> dtChoose(fw::Point p, bool mouseDown, GraphicsView* view, AccessorDoc& accessor)
{
    auto* floorView = dynamic_cast<FloorView*>(view);
    if (MultiSelectionSnapManager* multi = floorView ? floorView->multiSelectionSnapManager() : nullptr;
        multi && !multi->selectionIsDraggable())
        return CursorFactory::cursorDescLockedHand();
    // Also the null check for view: the code below uses it without testing again.
    if (!view || view->blockMouseAt(p))
        return CursorFactory::cursorDescArrow();
    if (view->selectionRectActive())
        return view->selectionRect()->cursorDesc();
    std::vector<GraphicsBaseObject*> candidates;
    if (accessor.newSelection)
        for (const fw::Value& v : *accessor.newSelection)
            if (auto* g = v.as<GraphicsBaseObject>())
                candidates.push_back(g);
    if (accessor.building)
        if (auto* rep = dynamic_cast<GraphicsBaseObject*>(accessor.building->buildingRefs().multiSelectionRep.get()))
            candidates.push_back(rep);
    // Walks backwards, so the multiple selection's own item, added last, is asked first. With A
    // and B selected and M as that item, the order is M, B, A, and the first with a handle under
    // the point wins.
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it)
        if (fw::Ref<ICursorDesc> c = dtHandleCursor(*it, p, view, accessor))
            return c;
    GraphicsBaseObject* top = nullptr;
    if (floorView && !FloorView::regionByFullPass()) {
        top = floorView->topItemForCursor(p, accessor);
    } else {
        // The full pass also goes from the last item to the first and stops at the first match. An
        // item being dragged matches wherever the pointer is, so the closed hand stays during a
        // fast drag.
        const std::vector<fw::Ref<GraphicsBaseObject>> items = view->doGetItemsInCurrentLayer_Cursor(accessor.services.get());
        for (auto it = items.rbegin(); it != items.rend() && !top; ++it)
            if ((*it)->isBeingDragged() || (*it)->checkPointInObject(p))
                top = it->get();
    }
    if (GraphicsBaseObject* item = top) {
        // Background items do not show the open hand. Unpressed gives the arrow; pressed gives the
        // locked hand if the item is selected, compared by identity, and the crosshair if not.
        if (item->isBackgroundObject()) {
            const bool selected = accessor.newSelection &&
                accessor.newSelection->indexOfObjectIdenticalTo(fw::Value(item)) != fw::Array::NotFound;
            if (!mouseDown)
                return CursorFactory::cursorDescArrow();
            return selected ? CursorFactory::cursorDescLockedHand() : CursorFactory::cursorDescCrosshair();
        }
        return mouseDown ? CursorFactory::cursorDescClosedHand() : CursorFactory::cursorDescOpenHand();
    }
    return CursorFactory::cursorDescArrow();
}
}  // namespace

fw::Ref<ICursorDesc> DragTool::cursorDescForLocalCor(fw::Point p, bool mouseDown, GraphicsView* view,
                                                     AccessorDoc& accessor)
{
    // Callers get the arrow if the choice comes back empty, as it could from the rubber band's own
    // cursorDesc.
    fw::Ref<ICursorDesc> c = dtChoose(p, mouseDown, view, accessor);
    return c ? c : CursorFactory::cursorDescArrow();
}
