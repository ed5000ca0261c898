/*
 * Remembers which of Shift, Option and Command were down in the last event and passes a change on
 * to the plan's snap managers and the tool. updateFlagsFromEvent compares the old state with the
 * new, and the managers reached through the floor view are told only on a difference. A second,
 * independent class keeps the plan's current cursor and hands it to the scroll view around the
 * floor view.
 */
#include "Classes/FloorPlan/ModifierManager.h"

#include "Classes/Base/CursorDesc.h"
#include "Classes/Base/CursorFactory.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/NodeSnapManager.h"
#include "Classes/FloorPlan/PendingManagers.h"
#include "Classes/FloorPlan/PlanHintManagers.h"
#include "Classes/FloorPlan/FurnitureRotateManager.h"
#include "Classes/FloorPlan/FurnitureSnapManager.h"
#include "Classes/FloorPlan/GapSnapManager.h"
#include "Classes/FloorPlan/MultiSelectionSnapManager.h"
#include "Classes/FloorPlan/WallDragSnapManager.h"
#include "Classes/FloorPlan/WallSnapManager.h"
#include "Classes/FloorPlan/ToolManager.h"
#include "Classes/Model/GraphicsView.h"

#include "Platform/UI/Event.h"
#include "Platform/UI/ScrollView.h"

FW_DEFINE_CLASS(ModifierManager, Manager, fw::NotArchivable)
FW_DEFINE_CLASS(CursorManager, Manager, fw::NotArchivable)

bool ModifierManager::modifierIsActive(unsigned mask) const
{
    // With several bits in the mask one held key is enough: Shift|Option is true with Option
    // alone. A mask of 0 gives false.
    return ((mask & fw::ShiftKeyMask) && _shiftModifier) || ((mask & fw::OptionKeyMask) && _altModifier) ||
           ((mask & fw::CommandKeyMask) && _cmdModifier);
}

void ModifierManager::updateFlagsFromEvent(const GVEvent& e, AccessorDoc& a)
{
    const bool shift = _shiftModifier, alt = _altModifier, cmd = _cmdModifier;
    // The fields are set before the notice goes out, so a manager that asks modifierIsActive while
    // handling it reads the new keys.
    _shiftModifier = (e.modifierFlags & fw::ShiftKeyMask) != 0;
    _altModifier = (e.modifierFlags & fw::OptionKeyMask) != 0;
    _cmdModifier = (e.modifierFlags & fw::CommandKeyMask) != 0;
    if (shift != _shiftModifier || alt != _altModifier || cmd != _cmdModifier)
        _makeOtherManagersPerformFlagsChanged(e, a);
}

void ModifierManager::_makeOtherManagersPerformFlagsChanged(const GVEvent& e, AccessorDoc& a)
{
    FloorView* v = _floorView;
    if (!v)
        return;
    // This manager takes the event itself; the ones below get just the accessor.
    if (v->wallSnapManager())
        v->wallSnapManager()->flagsChangedWithEvent(e, a);
    // The casts give the list one element type; a manager the view does not have is null and
    // skipped.
    for (PendingSnapManager* m :
         {static_cast<PendingSnapManager*>(v->wallDragSnapManager()), static_cast<PendingSnapManager*>(v->furnitureSnapManager()),
          static_cast<PendingSnapManager*>(v->gapSnapManager()), static_cast<PendingSnapManager*>(v->cameraSnapManager()),
          static_cast<PendingSnapManager*>(v->multiSelectionSnapManager()),
          static_cast<PendingSnapManager*>(v->furnitureRotateManager())})
        if (m)
            m->flagsChanged(a);
    if (v->toolManager())
        v->toolManager()->flagsChanged(a);
}

// ---------------------------------------------------------------------------

Manager* CursorManager::initWithAccessor(AccessorDoc& accessor)
{
    Manager::initWithAccessor(accessor);
    _cursorDesc = CursorFactory::cursorDescArrow();
    return this;
}

void CursorManager::setCursorDesc(const fw::Ref<ICursorDesc>& desc)
{
    // A null or equal descriptor leaves the scroll view untouched, so repeated calls with the same
    // cursor cost little.
    if (!desc || (_cursorDesc && _cursorDesc->isEqualToCursorDesc(desc.get())))
        return;
    // Stored even when there is no scroll view to show it.
    _cursorDesc = desc;
    if (fw::ScrollView* s = _floorView ? _floorView->enclosingScrollView() : nullptr)
        s->setDocumentCursor(desc->cursor());
}
