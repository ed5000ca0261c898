/*
 * Runs both directions of the wall auto-correction through one shared routine: describe the walls
 * about to go, re-create the stored ones, delete, then register a command with the two roles
 * swapped. The subclasses differ only in the opposite they make and in when the identifiers are
 * resolved for the deletion.
 */
#include "Classes/Transactions/UndoAutoCorrectCommands.h"

#include "Classes/Transactions/CPDescManager.h"
#include "Classes/Transactions/CopyPasteManagerSeams.h"

FW_DEFINE_CLASS(UndoAutoCorrectIntersectionBase, UndoPasteBase, fw::Abstract)
FW_DEFINE_CLASS(UndoAutoCorrectIntersection, UndoAutoCorrectIntersectionBase, fw::NotArchivable)
FW_DEFINE_CLASS(RedoAutoCorrectIntersection, UndoAutoCorrectIntersectionBase, fw::NotArchivable)

UndoAutoCorrectIntersectionBase* UndoAutoCorrectIntersectionBase::initWithActionName(
    const QString& actionName, const fw::Array& cpdescsToRestore, const fw::Array& identifiersToDelete,
    const QString& floorUnique, AccessorDoc& accessor)
{
    UndoCommandBase::initWithActionName(actionName, accessor);
    // Copies, so that later edits to the caller's arrays cannot alter what this step restores or
    // deletes.
    _cpdescsToRestore = cpdescsToRestore.copy();
    _identifiersToDelete = identifiersToDelete.copy();
    _floorUnique = floorUnique;
    return this;
}

fw::Ref<fw::Array> UndoAutoCorrectIntersectionBase::doGetDesiredFloorUniques()
{
    return fw::Array::create({fw::Value(_floorUnique)});
}

fw::Ref<UndoCmdSelection> UndoAutoCorrectIntersectionBase::doExecute(AccessorDoc& accessor)
{
    const fw::Ref<fw::Array> resolved = SelectableIdentifier::selectables(*_identifiersToDelete, accessor);
    // Must come before the deletion below: the descriptions are taken while the walls still exist,
    // and the opposite has nothing else to rebuild them from.
    const fw::Ref<fw::Array> removed = CPDescManager::cpdescsForFullUndoDependenciesForItems(
        *fw::Seam<ICPBuilding>::get().filteredForDeleting(*resolved), accessor);
    const fw::Ref<fw::Array> restored = UndoPastePasteCPDescsFloorByFloor(*_cpdescsToRestore, accessor);
    UndoPasteDeleteItemsFloorByFloor(resolvesAgainBeforeDeleting()
                                         ? *SelectableIdentifier::selectables(*_identifiersToDelete, accessor)
                                         : *resolved);
    const fw::Ref<UndoAutoCorrectIntersectionBase> opposite = makeOpposite();
    // The roles swap here. If two walls were cut into four pieces, the undo restores the two and
    // deletes the four, and the redo made here restores the four and deletes the two.
    opposite->initWithActionName(actionName(), *removed, *SelectableIdentifier::selectableIdentifiers(*restored),
                                 _floorUnique, accessor);
    registerOpposite(opposite);
    return UndoCmdSelection::selectionWithItems(restored, UndoCmdSelection::PlanItems);
}

fw::Ref<UndoAutoCorrectIntersectionBase> UndoAutoCorrectIntersection::makeOpposite() const
{
    return fw::make<RedoAutoCorrectIntersection>();
}

fw::Ref<UndoAutoCorrectIntersectionBase> RedoAutoCorrectIntersection::makeOpposite() const
{
    return fw::make<UndoAutoCorrectIntersection>();
}
