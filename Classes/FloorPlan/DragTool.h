#pragma once
// Select and move.

#include "Classes/FloorPlan/PlanTools.h"

class GraphicsView;

// Select and move: the graphics view's own click selection, handles and rubber band work only
// while this tool is selected (it unfreezes the view). While the mouse is down it refuses undo,
// deleting, selection changes and 2D/3D switches; it chooses the cursor for the point.
class DragTool : public PlanToolBase {
    FW_OBJECT(DragTool, PlanToolBase)
public:
    void mouseDownWithLocalCor(fw::Point p, AccessorFloor& accessor) override;
    void mouseUpWithLocalCor(fw::Point p, AccessorFloor& accessor) override;
    void mouseMovedWithLocalCor(fw::Point p, AccessorDoc& accessor) override;
    void prepareSelection(AccessorFloor& accessor) override;
    void prepareDeselection(AccessorFloor& accessor) override;
    fw::Ref<ICursorDesc> cursorDescForLocalCor(fw::Point p, AccessorDoc& accessor) override;
    bool blocksContextMenus() override;
    bool blocksUndo() override { return _mouseDown; }
    bool blocksDeleting() override { return _mouseDown; }
    bool blocksSelectionChange() override { return _mouseDown; }
    bool blocks2D3DSwitches() override { return _mouseDown; }
    // Dragging items or a rubber band past the edge scrolls the plan.
    bool doAutoscrollByMouseDragged(fw::Point) override { return true; }

    bool mouseDown() const { return _mouseDown; }
    // Shared with the background editor's cursor updater.
    static fw::Ref<ICursorDesc> cursorDescForLocalCor(fw::Point p, bool mouseDown, GraphicsView* view,
                                                      AccessorDoc& accessor);

private:
    bool _mouseDown = false;
};
