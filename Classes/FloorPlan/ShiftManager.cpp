#include "Classes/FloorPlan/ShiftManager.h"

#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/Model/Selectable.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/BuildingCPFacade.h"
#include "Classes/Transactions/CPDesc.h"
#include "Classes/Transactions/CPDescManager.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/CopyPasteManager.h"
#include "Classes/Transactions/CopyPasteManagerSeams.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/UndoEditorCmd.h"
#include "Classes/Transactions/UndoFacade.h"
#include "Classes/Transactions/UndoShiftCommands.h"

#include "Platform/Core/Log.h"

#include <vector>

FW_DEFINE_CLASS(ShiftManager, PendingManager, fw::NotArchivable)

Floor* ShiftManager::neighbourFloor(Floor* floor, int shiftMode)
{
    if (!floor)
        return nullptr;
    return shiftMode == ToHigherFloor ? floor->overlyingLevel() : floor->underlyingLevel();
}

bool ShiftManager::canMoveItems(const fw::Array& items, int shiftMode, AccessorDoc& accessor)
{
    if (items.isEmpty() || !_floorView || !_floorView->canCopy(accessor))
        return false;
    for (const fw::Value& v : items) {
        auto* item = dynamic_cast<Selectable*>(v.toObject());
        if (!item || !neighbourFloor(item->floor(), shiftMode))
            return false;
    }
    return true;
}

bool ShiftManager::canMoveToHigherFloor(AccessorDoc& accessor)
{
    return accessor.newSelection && canMoveItems(*accessor.newSelection, ToHigherFloor, accessor);
}

bool ShiftManager::canMoveToLowerFloor(AccessorDoc& accessor)
{
    return accessor.newSelection && canMoveItems(*accessor.newSelection, ToLowerFloor, accessor);
}

namespace {
// Each element of its kind told to follow the floor above or below; false for another mode.
template <class T, class Up, class Down>
bool retarget(const fw::Array& list, int shiftMode, const char* op, Up up, Down down)
{
    if (shiftMode != ShiftManager::ToHigherFloor && shiftMode != ShiftManager::ToLowerFloor) {
        fw::logf("%s - unhandled case : %i", op, shiftMode);
        return false;
    }
    for (const fw::Value& v : list)
        if (T* t = v.as<T>())
            shiftMode == ShiftManager::ToHigherFloor ? up(t) : down(t);
    return true;
}
}  // namespace

bool ShiftManager::moveCPDescs(const fw::Array& cpdescs, int shiftMode, AccessorDoc& accessor)
{
    return retarget<CPDesc>(
        cpdescs, shiftMode, "+[ShiftManager moveCPDescs:shiftMode:accessor:]",
        [&](CPDesc* d) { d->moveFloorUniqueToHigherFloor(accessor.building); },
        [&](CPDesc* d) { d->moveFloorUniqueToLowerFloor(accessor.building); });
}

bool ShiftManager::moveIdentifiers(const fw::Array& identifiers, int shiftMode, AccessorDoc& accessor)
{
    return retarget<SelectableIdentifier>(
        identifiers, shiftMode, "+[ShiftManager moveIdentifiers:shiftMode:accessor:]",
        [&](SelectableIdentifier* i) { i->moveFloorUniqueToHigherFloor(accessor); },
        [&](SelectableIdentifier* i) { i->moveFloorUniqueToLowerFloor(accessor); });
}

namespace {
std::vector<QString> floorUniquesOf(const fw::Array& cpdescs)
{
    std::vector<QString> out;
    for (const fw::Value& v : cpdescs)
        if (auto* d = v.as<CPDesc>())
            out.push_back(d->floorUnique());
    return out;
}
}  // namespace

Floor* ShiftManager::destinationFloor(const fw::Array& cpdescs, int shiftMode, AccessorDoc& accessor)
{
    // Of the floors the descriptions now name, in the building's order: the highest for mode 1,
    // the lowest for mode 2.
    Floor* chosen = nullptr;
    qint64 chosenIndex = -1;
    fw::Array* floors = accessor.building ? accessor.building->floors() : nullptr;
    if (!floors)
        return nullptr;
    for (const fw::Value& v : cpdescs) {
        auto* d = v.as<CPDesc>();
        Floor* f = d ? accessor.building->floorForUnique(d->floorUnique()) : nullptr;
        const qint64 index = f ? floors->indexOfObjectIdenticalTo(fw::Value(f)) : fw::Array::NotFound;
        if (index == fw::Array::NotFound)
            continue;
        if (!chosen || (shiftMode == ToHigherFloor ? index > chosenIndex : index < chosenIndex)) {
            chosen = f;
            chosenIndex = index;
        }
    }
    return chosen;
}

void ShiftManager::deleteFloorByFloor(const fw::Array& items, AccessorFloor* live)
{
    for (const FloorItems& group : UndoEditorCmd::fetchFloorsAndItems(items)) {
        if (live && live->floor == group.floor) {
            fw::Seam<ICPBuilding>::get().deleteItems(*group.items, *live);
            continue;
        }
        AccessorFloor own(group.floor, AccessorReason::AdHocChange, true);
        fw::Seam<ICPBuilding>::get().deleteItems(*group.items, own);
    }
}

fw::Ref<fw::Array> ShiftManager::moveItems(const fw::Array& items, int shiftMode, AccessorDoc& accessor)
{
    static const char* const op = "-[ShiftManager moveItems:shiftMode:accessor:]";
    if (items.isEmpty()) {
        fw::logf("%s - %@", op, "[pItems count] == 0");
        return {};
    }
    // The plan's commands hand in the live floor accessor as often as a document accessor; each
    // floor's part opens its own, so either will do. Only the background's cannot reach the plan.
    if (IsAccessorBG(&accessor) || !accessor.building) {
        fw::logf("%s - %@", op, "pass an accessor doc!");
        return {};
    }
    if (shiftMode != ToHigherFloor && shiftMode != ToLowerFloor) {
        fw::logf("%s - unhandled case : %i", op, shiftMode);
        return {};
    }

    // Everything is checked before the first item is deleted, so a refused move changes nothing.
    const fw::Ref<USIDesc> toRestore = USIDesc::descWithItems(items, accessor);
    const fw::Ref<fw::Array> cpdescs = CPDescManager::cpdescsForItemsAndDependencies(items, accessor);
    if (cpdescs->isEmpty()) {
        fw::logf("%s - %@", op, "[cpdescs count] == 0");
        return {};
    }
    const std::vector<QString> floorsBefore = floorUniquesOf(*cpdescs);
    moveCPDescs(*cpdescs, shiftMode, accessor);
    if (floorUniquesOf(*cpdescs) == floorsBefore) {
        fw::logf("%s - %@", op, "no neighbour floor");
        return {};
    }

    // The items are made again on the new floor first and deleted only when every one of them was:
    // a move that fails its check is taken back whole, loses nothing and leaves no undo step.
    // A live floor accessor holds its floor's lists until it ends, so that floor's part runs under
    // it; every other floor's part runs under its own accessor (BuildingCPFacade).
    AccessorFloor* live = AsAccessorFloor(&accessor);
    Floor* liveFloor = live ? live->floor : nullptr;
    auto pastedHere = fw::make<fw::Array>();
    auto descsHere = fw::make<fw::Array>();
    fw::Ref<BuildingCPOperation> paste = BuildingCPFacade::makeOperation(accessor.document);
    auto descsElsewhere = fw::make<fw::Array>();
    for (const fw::Value& v : *cpdescs) {
        auto* d = v.as<CPDesc>();
        (d && liveFloor && d->floorUnique() == liveFloor->unique() ? descsHere : descsElsewhere)->addObject(v);
    }
    paste->requestPaste(*descsElsewhere);
    const fw::Ref<BuildingCPResult> result = BuildingCPFacade::runOperation(paste.get());
    if (!descsHere->isEmpty())
        pastedHere = CopyPasteManager::pasteItems(descsHere.get(), false, false,
                                                  accessor.document ? accessor.document->characteristicCache() : nullptr,
                                                  *live);
    auto newItems = fw::make<fw::Array>();
    if (result && result->pastedItems())
        newItems->addObjectsFromArray(*result->pastedItems());
    newItems->addObjectsFromArray(*pastedHere);
    Floor* destFloor = destinationFloor(*cpdescs, shiftMode, accessor);
    if (!result || newItems->count() != cpdescs->count() || !destFloor) {
        if (!result)
            fw::logf("%s - %@ == NULL", op, "result");
        else if (!destFloor)
            fw::logf("%s - %@ == NULL", op, "destFloor");
        else
            fw::logf("%s - %@ : %i / %i", op, "pasted count differs", int(newItems->count()), int(cpdescs->count()));
        deleteFloorByFloor(*newItems, live);
        return {};
    }
    deleteFloorByFloor(items, live);

    const fw::Ref<USIDesc> toDelete = USIDesc::descWithItems(*newItems, accessor);
    if (auto* facade = accessor.document ? dynamic_cast<UndoFacade*>(accessor.document->undoFacade()) : nullptr)
        facade->prepareUndoShiftItemsWithDescToDelete(toDelete, toRestore, accessor);
    else
        fw::logf("%s - %@ == NULL", op, "undoFacade");

    accessor.building->selectFloor(destFloor);
    accessor.SetSelection(newItems.get());
    return newItems;
}
