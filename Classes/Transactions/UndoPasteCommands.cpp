/*
 * Deletes pasted items on undo and makes them again from copy descriptions on redo, with each
 * command building its counterpart while it runs. The undo holds identifiers that it resolves to
 * live items; the redo holds descriptions, which have to be taken from those items before they are
 * deleted. The two free functions do the work on the model: both sort their input by floor first
 * and then open a separate floor accessor for each group.
 */
#include "Classes/Transactions/UndoPasteCommands.h"

#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/CPDesc.h"
#include "Classes/Transactions/CPDescManager.h"
#include "Classes/Transactions/CopyPasteManager.h"
#include "Classes/Transactions/CopyPasteManagerSeams.h"
#include "Classes/Model/IModelDocument.h"

#include "Classes/Model/Selectable.h"

#include "Platform/Core/Log.h"

#include <vector>

FW_DEFINE_CLASS(UndoPasteBase, UndoCommandBase, fw::Abstract)
FW_DEFINE_CLASS(UndoPaste, UndoPasteBase, fw::NotArchivable)
FW_DEFINE_CLASS(RedoPaste, UndoPasteBase, fw::NotArchivable)

namespace {
// Keeps the first occurrence of each string in input order, so floors A, B, A come out as A, B.
fw::Ref<fw::Array> upUniqueStrings(const std::vector<QString>& strings)
{
    auto out = fw::make<fw::Array>();
    for (const QString& s : strings)
        if (!out->containsObject(s))
            out->addObject(s);
    return out;
}
}  // namespace

void UndoPasteDeleteItemsFloorByFloor(const fw::Array& items)
{
    // A vector of pairs keeps the floors in the order they first appear. Items on floors A, B, A
    // form two groups: A with two items, then B with one.
    std::vector<std::pair<Floor*, fw::Ref<fw::Array>>> byFloor;
    for (const fw::Value& v : items) {
        auto* item = v.as<Selectable>();
        // Entries that are not selectable or stand on no floor are skipped without a log line, as
        // there is no floor to open an accessor on.
        if (!item || !item->floor())
            continue;
        auto it = std::find_if(byFloor.begin(), byFloor.end(), [item](const auto& e) { return e.first == item->floor(); });
        if (it == byFloor.end())
            it = byFloor.insert(byFloor.end(), {item->floor(), fw::make<fw::Array>()});
        it->second->addObject(v);
    }
    // Deleting starts only once the sorting is done, because the grouping reads the floor from
    // each live item.
    for (const auto& [floor, list] : byFloor) {
        AccessorFloor floorAccessor(floor, AccessorReason::UndoRedo, true);
        fw::Seam<ICPBuilding>::get().deleteItems(*list, floorAccessor);
    }
}

fw::Ref<fw::Array> UndoPastePasteCPDescsFloorByFloor(const fw::Array& cpdescs, AccessorDoc& accessor)
{
    std::vector<std::pair<QString, fw::Ref<fw::Array>>> byFloor;
    for (const fw::Value& v : cpdescs) {
        const CPDesc* d = v.as<CPDesc>();
        if (!d)
            continue;
        auto it = std::find_if(byFloor.begin(), byFloor.end(), [d](const auto& e) { return e.first == d->floorUnique(); });
        if (it == byFloor.end())
            it = byFloor.insert(byFloor.end(), {d->floorUnique(), fw::make<fw::Array>()});
        it->second->addObject(v);
    }
    // Results are collected group by group, so their order can differ from that of the
    // descriptions when floors alternate in the input.
    auto made = fw::make<fw::Array>();
    ICharacteristicCache* cache = accessor.document ? accessor.document->characteristicCache() : nullptr;
    for (const auto& [unique, list] : byFloor) {
        Floor* floor = fw::Seam<ICPBuilding>::get().floorForUnique(accessor.building, unique);
        // A floor that cannot be found costs only its own descriptions: they are logged and left
        // out, and the other floors are still pasted. The result can therefore be shorter than the
        // input.
        if (!floor) {
            fw::logf("%s - %@ == NULL ( %@ )", "-[UndoEditorCmd pasteCPDescs:accessor:]", "floor", unique);
            continue;
        }
        AccessorFloor floorAccessor(floor, AccessorReason::UndoRedo, true);
        floorAccessor.SetCharacteristicCache(cache);
        made->addObjectsFromArray(*CopyPasteManager::pasteItems(list.get(), true, true, cache, floorAccessor));
    }
    return made;
}

UndoPaste* UndoPaste::initWithActionName(const QString& actionName, const fw::Array& items, AccessorDoc& accessor)
{
    UndoCommandBase::initWithActionName(actionName, accessor);
    // Identifiers are kept instead of pointers because a redo makes new objects, which can then be
    // found again by what identifies them.
    _identifiers = SelectableIdentifier::selectableIdentifiers(items);
    // An empty list is only logged; the command stays usable and asks for no floors.
    if (_identifiers->isEmpty())
        fw::logf("%s - %@", "-[UndoPaste initWithActionName:items:accessor:]", "identifiers count is 0");
    return this;
}

fw::Ref<fw::Array> UndoPaste::doGetDesiredFloorUniques()
{
    std::vector<QString> uniques;
    for (const fw::Value& v : *_identifiers)
        if (const auto* id = v.as<SelectableIdentifier>())
            uniques.push_back(id->floorUnique());
    return upUniqueStrings(uniques);
}

fw::Ref<UndoCmdSelection> UndoPaste::doExecute(AccessorDoc& accessor)
{
    const fw::Ref<fw::Array> items = SelectableIdentifier::selectables(*_identifiers, accessor);
    auto redo = fw::make<RedoPaste>();
    redo->initWithActionName(actionName(), *items, accessor);
    registerOpposite(redo);
    UndoPasteDeleteItemsFloorByFloor(*items);
    return {};
}

RedoPaste* RedoPaste::initWithActionName(const QString& actionName, const fw::Array& items, AccessorDoc& accessor)
{
    UndoCommandBase::initWithActionName(actionName, accessor);
    _cpdescs = CPDescManager::cpdescsForFullUndoDependenciesForItems(items, accessor);
    if (_cpdescs->isEmpty())
        fw::logf("%s - %@", "-[RedoPaste initWithActionName:items:accessor:]", "cpdescs count is 0");
    return this;
}

fw::Ref<fw::Array> RedoPaste::doGetDesiredFloorUniques()
{
    // The floors come from the descriptions, since the items themselves are deleted while this
    // command waits.
    std::vector<QString> uniques;
    for (const fw::Value& v : *_cpdescs)
        if (const auto* d = v.as<CPDesc>())
            uniques.push_back(d->floorUnique());
    return upUniqueStrings(uniques);
}

fw::Ref<UndoCmdSelection> RedoPaste::doExecute(AccessorDoc& accessor)
{
    const fw::Ref<fw::Array> items = UndoPastePasteCPDescsFloorByFloor(*_cpdescs, accessor);
    // The undo is built from the items really made, not from the descriptions, so it does not name
    // anything that was left out for want of a floor.
    auto undo = fw::make<UndoPaste>();
    undo->initWithActionName(actionName(), *items, accessor);
    registerOpposite(undo);
    return UndoCmdSelection::selectionWithItems(items, UndoCmdSelection::PlanItems);
}
