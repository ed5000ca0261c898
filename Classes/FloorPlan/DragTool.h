#pragma once
// Select and move.

#include "Classes/FloorPlan/PlanTools.h"

// Select and move: the graphics view's own click selection, handles and rubber band work only
// while this tool is selected (it unfreezes the view).
class DragTool : public PlanToolBase {
    FW_OBJECT(DragTool, PlanToolBase)
public:
    void prepareSelection(AccessorFloor& accessor) override;
    void prepareDeselection(AccessorFloor& accessor) override;
    fw::Ref<ICursorDesc> cursorDescForLocalCor(fw::Point p, AccessorDoc& accessor) override;
    // Dragging items or a rubber band past the edge scrolls the plan.
    bool doAutoscrollByMouseDragged(fw::Point) override { return true; }
};
