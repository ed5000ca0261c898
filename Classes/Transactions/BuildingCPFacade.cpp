/*
 * Groups paste and delete requests by floor, runs them floor by floor and keeps the outcome in a
 * result object. The operation creates a floor's part the first time that floor's unique turns up
 * and drops requests whose floor can't be found. The facade runs the parts before it builds the
 * result, because pasted items exist only after the run. Documents and floors are held as plain
 * pointers, so they must stay alive as long as these objects are used.
 */
#include "Classes/Transactions/BuildingCPFacade.h"

#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/CPDesc.h"
#include "Classes/Transactions/CopyPasteManager.h"
#include "Classes/Transactions/CopyPasteManagerSeams.h"
#include "Classes/Model/IModelDocument.h"

#include "Classes/Model/Selectable.h"

#include "Platform/Core/Log.h"

FW_DEFINE_CLASS(BCPFloorOperation, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(BuildingCPOperation, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(BuildingCPResult, fw::Object, fw::NotArchivable)

// ---------------------------------------------------------------------------
// One floor

BCPFloorOperation* BCPFloorOperation::initWithFloor(Floor* floor)
{
    _floor = floor;
    return this;
}

void BCPFloorOperation::requestPaste(CPDesc* cpdesc) { _cpdescsToPaste->addObject(fw::Value(cpdesc)); }

void BCPFloorOperation::requestDelete(fw::Object* item) { _itemsToDelete->addObject(fw::Value(item)); }

void BCPFloorOperation::runOperation(IModelDocument* document)
{
    if (_itemsToDelete->isEmpty() && _cpdescsToPaste->isEmpty())
        return;
    // The floor's update graph runs when this accessor ends, before the next floor's part.
    AccessorFloor accessor(_floor, AccessorReason::AdHocChange, true);
    if (!_itemsToDelete->isEmpty())
        fw::Seam<ICPBuilding>::get().deleteItems(*_itemsToDelete, accessor);
    // _pastedItems is set only here, so a floor with deletions alone keeps it null;
    // BuildingCPOperation::pastedItems tests for that.
    if (!_cpdescsToPaste->isEmpty())
        _pastedItems = CopyPasteManager::pasteItems(_cpdescsToPaste.get(), false, false,
                                                    document ? document->characteristicCache() : nullptr, accessor);
}

// ---------------------------------------------------------------------------
// The operation

BuildingCPOperation* BuildingCPOperation::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[BuildingCPOperation init]", className());
    return this;
}

BuildingCPOperation* BuildingCPOperation::initWithDocument(IModelDocument* document)
{
    _document = document;
    return this;
}

// Returns the floor's part, creating it on first use. An unknown floor is logged and gives null,
// which makes the callers skip that one request and go on with the rest.
BCPFloorOperation* BuildingCPOperation::_getFloorOp(const QString& floorUnique)
{
    if (auto* op = _floorOperations->objectForKey(floorUnique).as<BCPFloorOperation>())
        return op;
    Floor* floor = fw::Seam<ICPBuilding>::get().floorForUnique(_document ? _document->building() : nullptr, floorUnique);
    if (!floor) {
        fw::logf("%s - %@ == NULL ( %@ )", "-[BuildingCPOperation _getFloorOp:]", "pFloorUnique", floorUnique);
        return nullptr;
    }
    auto op = fw::make<BCPFloorOperation>();
    op->initWithFloor(floor);
    _floorOperations->setObject(fw::Value(op), floorUnique);
    // The dictionary entry keeps the part alive once the local reference is gone, so the plain
    // pointer stays valid as long as the entry does.
    return op.get();
}

// Each description goes to the floor it names itself. Shifting one item from floor A to floor B,
// with a description that names B, gives two parts: A with one deletion and B with one paste.
// Values that are not a CPDesc are ignored.
void BuildingCPOperation::requestPaste(const fw::Array& cpdescs)
{
    for (const fw::Value& v : cpdescs)
        if (CPDesc* d = v.as<CPDesc>())
            if (BCPFloorOperation* op = _getFloorOp(d->floorUnique()))
                op->requestPaste(d);
}

void BuildingCPOperation::requestDelete(const fw::Array& items)
{
    for (const fw::Value& v : items)
        if (auto* item = v.as<Selectable>())
            if (BCPFloorOperation* op = _getFloorOp(item->floorUnique()))
                op->requestDelete(item);
}

void BuildingCPOperation::runOperation()
{
    for (const QString& key : _floorOperations->allKeys())
        if (auto* op = _floorOperations->objectForKey(key).as<BCPFloorOperation>())
            op->runOperation(_document);
}

// A floor counts as affected once a request has created its part, even before the run and even if
// it only loses items.
std::vector<Floor*> BuildingCPOperation::affectedFloors() const
{
    std::vector<Floor*> out;
    for (const QString& key : _floorOperations->allKeys())
        if (auto* op = _floorOperations->objectForKey(key).as<BCPFloorOperation>())
            out.push_back(op->floor());
    return out;
}

fw::Ref<fw::Array> BuildingCPOperation::pastedItems() const
{
    auto out = fw::make<fw::Array>();
    for (const QString& key : _floorOperations->allKeys())
        if (auto* op = _floorOperations->objectForKey(key).as<BCPFloorOperation>(); op && op->pastedItems())
            out->addObjectsFromArray(*op->pastedItems());
    return out;
}

// ---------------------------------------------------------------------------
// The result

BuildingCPResult* BuildingCPResult::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[BuildingCPResult init]", className());
    return this;
}

BuildingCPResult* BuildingCPResult::initWithOperation(const BuildingCPOperation* operation)
{
    // A null operation leaves the result as constructed: no document, no floors, and an empty item
    // array rather than a null one.
    if (!operation)
        return this;
    // Floors and items are collected once, now; a later run of the operation does not show up in
    // this result.
    _document = operation->document();
    _affectedFloors = operation->affectedFloors();
    _pastedItems = operation->pastedItems();
    return this;
}

Floor* BuildingCPResult::singleAffectedFloor() const
{
    return _affectedFloors.size() == 1 ? _affectedFloors.front() : nullptr;
}

Floor* BuildingCPResult::destFloorForShiftMode(int shiftMode)
{
    static const char* const op = "-[BuildingCPResult destFloorForShiftMode:]";
    // Sorts the member itself, so affectedFloors() returns the new order afterwards. The switch
    // relies on lowest first: with storeys 0 and 1 affected, ToLowerFloor takes the front, 0, and
    // ToHigherFloor the back, 1. With a single floor both modes return it.
    fw::Seam<ICPBuilding>::get().sortFloorsInCurrentOrder(_document ? _document->building() : nullptr, _affectedFloors);
    if (_affectedFloors.empty()) {
        fw::logf("%s - %@", op, "no affected floors");
        return nullptr;
    }
    switch (shiftMode) {
    case ToLowerFloor:
        return _affectedFloors.front();
    case ToHigherFloor:
        return _affectedFloors.back();
    default:
        fw::logf("%s - unhandled case : %i", op, shiftMode);
        return nullptr;
    }
}

// ---------------------------------------------------------------------------

fw::Ref<BuildingCPOperation> BuildingCPFacade::makeOperation(IModelDocument* document)
{
    auto op = fw::make<BuildingCPOperation>();
    op->initWithDocument(document);
    return op;
}

fw::Ref<BuildingCPResult> BuildingCPFacade::runOperation(BuildingCPOperation* operation)
{
    if (operation)
        operation->runOperation();
    auto result = fw::make<BuildingCPResult>();
    result->initWithOperation(operation);
    return result;
}
