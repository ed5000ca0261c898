/*
 * Takes plan items out and puts them back through pairs of commands, each of which builds and
 * registers its opposite while it runs, so undo and redo can alternate. The side about to lose
 * items describes them first, since a deleted item can no longer be described; the side that has
 * just brought items back records their uniques. Items are therefore looked up anew at each run,
 * and no item pointer is kept between runs. The creation pair handles one item on one floor, the
 * deletion pair a list of items together with what depends on them.
 */
#include "Classes/Transactions/UndoCreateDeleteCommands.h"

#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/CPDesc.h"
#include "Classes/Transactions/CPDescManager.h"
#include "Classes/Transactions/CopyPasteManager.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/UndoEditorSeams.h"

#include "Classes/Model/Furniture.h"
#include "Classes/Model/Gap.h"

#include "Platform/Core/Log.h"

FW_DEFINE_CLASS(UndoCreateXMLSelectable, UndoEditorCmd, fw::NotArchivable)
FW_DEFINE_CLASS(RedoCreateXMLSelectable, UndoEditorCmd, fw::NotArchivable)
FW_DEFINE_CLASS(UndoDelete, UndoEditorCmd, fw::NotArchivable)
FW_DEFINE_CLASS(RedoDelete, UndoEditorCmd, fw::NotArchivable)

namespace {
// Gives exactly one entry even when the unique is empty, so a creation command always names one
// floor, the count at which the editor commands switch floors.
fw::Ref<fw::Array> cdSingle(const QString& unique)
{
    auto a = fw::make<fw::Array>();
    a->addObject(fw::Value(unique));
    return a;
}
}  // namespace

// ---------------------------------------------------------------------------
// Creation

UndoCreateXMLSelectable* UndoCreateXMLSelectable::initWithActionName(const QString& actionName,
                                                                     fw::Object* xmlSelectable, AccessorDoc& accessor)
{
    UndoCommandBase::initWithActionName(actionName, accessor);
    // Null, or an object that is not a Selectable, leaves both uniques empty rather than failing
    // here. The class comes from the object itself, so it is recorded for any non-null object.
    auto* s = dynamic_cast<Selectable*>(xmlSelectable);
    _floorUnique = s ? s->floorUnique() : QString();
    _itemUnique = s ? s->unique() : QString();
    _itemClass = xmlSelectable ? &xmlSelectable->objectClass() : nullptr;
    return this;
}

fw::Ref<fw::Array> UndoCreateXMLSelectable::doGetDesiredFloorUniques() { return cdSingle(_floorUnique); }

fw::Ref<UndoCmdSelection> UndoCreateXMLSelectable::doExecute(AccessorDoc& accessor)
{
    static const char* const function = "-[UndoCreateXMLSelectable doExecute:]";
    auto& model = fw::Seam<IUndoEditorModel>::get();
    Floor* floor = floorForUnique(_floorUnique);
    // A floor that is gone skips the item lookup, so both failures reach the same log and return.
    // No opposite has been registered by then, so a failed undo leaves no redo step behind.
    auto* item = dynamic_cast<Selectable*>(floor ? model.selectableForUnique(_itemUnique, _itemClass, accessor, floor)
                                                 : nullptr);
    if (!item) {
        fw::logf("%s - %@ : %@, %@", function, "no selectable found for unique and type", _itemUnique,
                 _itemClass ? _itemClass->name() : QString("(null)"));
        return {};
    }
    // The copy description has to be taken before the deletion below, because it is all that the
    // redo has to rebuild the item from.
    auto twin = fw::make<RedoCreateXMLSelectable>();
    twin->initWithActionName(actionName(), accessor, fw::ref_cast<CPDesc>(item->cpdesc(accessor.services.get())),
                             _itemClass);
    registerOpposite(twin);

    AccessorFloor floorAccessor(floor, AccessorReason::UndoRedo, true);
    // The kind test also accepts subclasses, so one branch serves a whole family of classes.
    if (item->isKindOf<Furniture>())
        model.deleteFurniture(item, floorAccessor);
    else if (item->isKindOf<Gap>())
        model.deleteGap(item, floorAccessor);
    else
        fw::logf("%s - %@ : %@", function, "unknown _itemClass", item->className());
    return {};
}

RedoCreateXMLSelectable* RedoCreateXMLSelectable::initWithActionName(const QString& actionName, AccessorDoc& accessor,
                                                                     const fw::Ref<CPDesc>& cpdesc,
                                                                     const fw::Class* itemClass)
{
    UndoCommandBase::initWithActionName(actionName, accessor);
    _cpdesc = cpdesc;
    _itemClass = itemClass;
    return this;
}

fw::Ref<fw::Array> RedoCreateXMLSelectable::doGetDesiredFloorUniques()
{
    return cdSingle(_cpdesc ? _cpdesc->floorUnique() : QString());
}

fw::Ref<UndoCmdSelection> RedoCreateXMLSelectable::doExecute(AccessorDoc& accessor)
{
    Floor* floor = _cpdesc ? floorForUnique(_cpdesc->sourceFloorUnique()) : nullptr;
    if (!floor)
        return {};
    // Declared outside the block because it outlives the floor accessor, which closes at the end
    // of the block, before the twin is built and registered.
    fw::Object* item = nullptr;
    {
        ICharacteristicCache* cache = accessor.document ? accessor.document->characteristicCache() : nullptr;
        AccessorFloor floorAccessor(floor, AccessorReason::UndoRedo, true);
        floorAccessor.SetCharacteristicCache(cache);
        item = CopyPasteManager::pasteItem(_cpdesc.get(), true, true, cache, floorAccessor);
    }
    // A failed paste returns before registration, so no undo step is offered for an item that was
    // not re-created.
    if (!item)
        return {};
    auto twin = fw::make<UndoCreateXMLSelectable>();
    // The twin reads floor, unique and class from the pasted item, not from the description, so it
    // names the item as it now stands.
    twin->initWithActionName(actionName(), item, accessor);
    registerOpposite(twin);
    return UndoCmdSelection::selectionWithItem(item, UndoCmdSelection::PlanItems);
}

// ---------------------------------------------------------------------------
// Deletion

UndoDelete* UndoDelete::initWithActionName(const QString& actionName, const fw::Array& items, AccessorDoc& accessor)
{
    UndoCommandBase::initWithActionName(actionName, accessor);
    // Filtering comes first so that items which may not be deleted are neither described nor
    // selected again later.
    const fw::Ref<fw::Array> deletable = fw::Seam<IUndoEditorModel>::get().filteredForDeleting(items);
    _cpdescs = CPDescManager::cpdescsForFullUndoDependenciesForItems(*deletable, accessor);
    _places = UndoGraphEditing::ItemPlaces::of(*_cpdescs, accessor);
    // Taken from the filtered items, not from the descriptions, so undo selects what was deleted
    // directly. If deleting 1 wall takes 2 gaps along, the descriptions cover all 3 while this
    // holds 1 identifier.
    _selectionIdentifiers = SelectableIdentifier::selectableIdentifiers(*deletable);
    return this;
}

fw::Ref<fw::Array> UndoDelete::doGetDesiredFloorUniques() { return floorUniquesForCPDescs(*_cpdescs); }

fw::Ref<UndoCmdSelection> UndoDelete::doExecute(AccessorDoc& accessor)
{
    pasteCPDescs(*_cpdescs, accessor);
    _places.restore(accessor);
    // The identifiers can be resolved only now: the paste has re-created the items under their old
    // uniques, and the objects that were deleted are not the ones found here.
    const fw::Ref<fw::Array> items = SelectableIdentifier::selectables(*_selectionIdentifiers, accessor);
    auto twin = fw::make<RedoDelete>();
    twin->initWithActionName(actionName(), *items, accessor);
    registerOpposite(twin);
    return UndoCmdSelection::selectionWithItems(items, UndoCmdSelection::PlanItems);
}

RedoDelete* RedoDelete::initWithActionName(const QString& actionName, const fw::Array& items, AccessorDoc& accessor)
{
    UndoCommandBase::initWithActionName(actionName, accessor);
    _identifiers =
        SelectableIdentifier::selectableIdentifiers(*fw::Seam<IUndoEditorModel>::get().filteredForDeleting(items));
    return this;
}

fw::Ref<fw::Array> RedoDelete::doGetDesiredFloorUniques() { return floorUniquesForSelectableIdentifiers(*_identifiers); }

fw::Ref<UndoCmdSelection> RedoDelete::doExecute(AccessorDoc& accessor)
{
    const fw::Ref<fw::Array> items = SelectableIdentifier::selectables(*_identifiers, accessor);
    // The twin describes the items now, while they still exist.
    auto twin = fw::make<UndoDelete>();
    twin->initWithActionName(actionName(), *items, accessor);
    registerOpposite(twin);
    // Goes last, since it ends the life of the items the twin has just read. Nothing is left to
    // select, hence the null result.
    deleteItems(*items);
    return {};
}
