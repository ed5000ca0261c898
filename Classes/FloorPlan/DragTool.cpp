#include "Classes/FloorPlan/DragTool.h"

#include "Classes/Base/CursorFactory.h"
#include "Classes/FloorPlan/FloorView.h"

FW_DEFINE_CLASS(DragTool, PlanToolBase, fw::NotArchivable)

void DragTool::prepareSelection(AccessorFloor&)
{
    if (_floorView)
        _floorView->setFrozen(false);
}

void DragTool::prepareDeselection(AccessorFloor&)
{
    if (_floorView)
        _floorView->setFrozen(true);
}

fw::Ref<ICursorDesc> DragTool::cursorDescForLocalCor(fw::Point, AccessorDoc&)
{
    return CursorFactory::cursorDescArrow();
}
