/*
 * Gives a row its open or closed height at the start, then relays the animation to the sheet's
 * controller: begin and end go straight through, and each step in between stores the new height
 * first.
 */
#include "Classes/Panels/Floor/FPLevelRow.h"

#include "Classes/Panels/Floor/EditingFloorStub.h"
#include "Classes/Panels/Floor/FloorPropertiesController.h"

FW_DEFINE_CLASS(FPLevelRow, fw::Object, fw::NotArchivable)

FPLevelRow* FPLevelRow::initWithLevel(EditingFloorStub* level, bool isOpen)
{
    _level = fw::WeakRef<EditingFloorStub>(level);
    _controller = level ? level->floorPropertiesController() : nullptr;
    _height = isOpen ? ExpandedHeight : CollapsedHeight;
    return this;
}

void FPLevelRow::animationDidBegin(const QString&)
{
    if (_controller)
        _controller->animationDidBegin();
}

void FPLevelRow::animationDidProgress(const fw::Value& value, const QString&)
{
    _height = value.toFloat();
    // A row whose level is gone or no longer selected still takes the height, but asks for no
    // reload.
    const fw::Ref<EditingFloorStub> level = _level.lock();
    if (_controller && level && _controller->selectedLevel() == level.get())
        _controller->reloadFPList();
}

void FPLevelRow::animationDidEnd(const QString&)
{
    if (_controller)
        _controller->animationDidEnd();
}
