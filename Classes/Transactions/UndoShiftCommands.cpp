/*
 * Exchanges two sets of items: doExecute pastes the set in _toRestore, deletes the set in
 * _toDelete and registers a command of the other class with the sets swapped. A USIDesc keeps a
 * set in two forms, because the paste works from descriptions and the delete from identities.
 * Neither set is described again during a step; the same two objects pass from command to command.
 */
#include "Classes/Transactions/UndoShiftCommands.h"

#include "Classes/Transactions/CPDescManager.h"
#include "Classes/Transactions/UndoEditorCmd.h"

#include "Platform/Core/Log.h"

FW_DEFINE_CLASS(USIDesc, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(UndoShiftItemsBase, UndoCommandBase, fw::Abstract)
FW_DEFINE_CLASS(UndoShiftItems, UndoShiftItemsBase, fw::NotArchivable)
FW_DEFINE_CLASS(RedoShiftItems, UndoShiftItemsBase, fw::NotArchivable)

USIDesc* USIDesc::initWithItems(const fw::Array& items, AccessorDoc& accessor)
{
    _cpdescs = CPDescManager::cpdescsForItemsAndDependencies(items, accessor);
    _identifiers = SelectableIdentifier::selectableIdentifiers(items);
    return this;
}

fw::Ref<USIDesc> USIDesc::descWithItems(const fw::Array& items, AccessorDoc& accessor)
{
    auto d = fw::make<USIDesc>();
    d->initWithItems(items, accessor);
    return d;
}

UndoShiftItemsBase* UndoShiftItemsBase::initWithActionName(const QString& actionName, const fw::Ref<USIDesc>& toDelete,
                                                           const fw::Ref<USIDesc>& toRestore, AccessorDoc& accessor)
{
    UndoCommandBase::initWithActionName(actionName, accessor);
    // A null set becomes an empty one, so the methods below can dereference both sets without a
    // check.
    _toDelete = toDelete ? toDelete : fw::make<USIDesc>();
    _toRestore = toRestore ? toRestore : fw::make<USIDesc>();
    return this;
}

fw::Ref<fw::Array> UndoShiftItemsBase::doGetDesiredFloorUniques()
{
    return UndoEditorCmd::floorUniquesForCPDescs(*_toRestore->cpdescs());
}

fw::Ref<UndoCmdSelection> UndoShiftItemsBase::doExecute(AccessorDoc& accessor)
{
    if (fw::Ref<UndoShiftItemsBase> opposite = makeOpposite()) {
        // With A to delete and B to restore, the opposite gets B to delete and A to restore.
        opposite->initWithActionName(actionName(), _toRestore, _toDelete, accessor);
        registerOpposite(opposite);
    }
    const fw::Ref<fw::Array> pasted = UndoEditorCmd::pasteCPDescs(*_toRestore->cpdescs(), accessor);
    UndoEditorCmd::deleteIdentifiers(*_toDelete->identifiers(), accessor);
    return UndoCmdSelection::selectionWithItems(pasted, UndoCmdSelection::PlanItems);
}

fw::Ref<UndoShiftItemsBase> UndoShiftItems::makeOpposite() const { return fw::make<RedoShiftItems>(); }

fw::Ref<UndoShiftItemsBase> RedoShiftItems::makeOpposite() const { return fw::make<UndoShiftItems>(); }
