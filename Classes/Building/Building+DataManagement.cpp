// Creating and deleting floors.
#include "Classes/Building/Building.h"

#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorSortOrder.h"

#include "Classes/Transactions/AccessorBG.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/PlanItem.h"
#include "Classes/Transactions/UndoFacade.h"
#include "Classes/Transactions/UndoFloorCommands.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"

namespace {
// Keeps the order of the array.
QStringList uniqueStrings(const fw::Array& uniques)
{
    QStringList out;
    for (const fw::Value& v : uniques.values())
        out.append(v.toString());
    return out;
}
}  // namespace

// Makes a floor and puts it in the list, records the changes through the accessor, then updates
// the background layers, the mirror planes and, if asked, the scene. The returned pointer owns
// nothing: the reference held here ends with the call, and the floor lives on through the floor
// list.
Floor* Building::createFloorAndDontSetupUndo(AccessorDoc& accessor, IFloorSortOrder* floorSortOrder,
                                             const fw::Dictionary* properties, const QString& unique,
                                             bool doUpdateScene, bool doSelectNewFloor)
{
    fw::Ref<Floor> floor = Floor::floorWithAccessor(accessor, properties, unique);
    // The change is made on a copy, so _floors still holds the old list when the setter is handed
    // the new one.
    auto newFloors = _floors->copy();
    newFloors->addObject(floor);
    // Without a sort order the new floor stays last in the list.
    if (floorSortOrder)
        resortFloors(*newFloors, *floorSortOrder->getFloorUniques(floor->sourceFloorUnique()));
    // The change notices bracket both setters and the new layer. The pair for the selected floor
    // is sent even when the selection stays as it is.
    _willChangeFloorsKey();
    _willChangeSelectedFloorKey();
    _setValue_forKeyPath_accessor(fw::Value(newFloors), "_floors", accessor);
    if (doSelectNewFloor)
        _setValue_forKeyPath_accessor(fw::Value(static_cast<fw::Object*>(floor.get())), "_selectedFloor", accessor);
    if (IBgContainer* bg = document() ? document()->bgContainer() : nullptr)
        bg->makeLayerWithFloorUnique(floor->sourceFloorUnique());
    else
        PlanItem::logAbsentOnce("-[Building createFloorAndDontSetupUndo:]", "bgContainer");
    _didChangeFloorsKey(accessor);
    _didChangeSelectedFloorKey();
    // The new storey's room surfaces hang under a mirror plane of its own.
    if (document() && document()->scene()) {
        floor->_createReflectionPlane();
        // The new floor is left out because its plane was made just above.
        _moveReflectionPlanes(floor.get());
    }
    if (doUpdateScene)
        FloorStackDidChange(accessor, true);
    return floor.get();
}

// Passing null leaves no floor out, as after a deletion.
void Building::_moveReflectionPlanes(Floor* except)
{
    // The storeys above a new or removed one change their base height.
    for (const fw::Value& v : *_floors)
        if (auto* f = v.as<Floor>(); f && f != except)
            f->changeReflectionPlaneTransform();
}

void Building::deleteFloorAndDontSetupUndo(Floor* floor, AccessorDoc& accessor, bool doUpdateScene)
{
    // A building keeps at least one floor, so the last one is refused here.
    if (_floors->count() < 2) {
        fw::logf("%s - %@ : %i", "-[Building deleteFloorAndDontSetupUndo:accessor:doUpdateScene:]",
                 "floor count doesn't allow deleting", int(_floors->count()));
        return;
    }
    // The match is by identity, so another floor object with the same unique does not count.
    if (!floor || _floors->indexOfObjectIdenticalTo(floor) == NotFound) {
        fw::logf("%s - %@ : %@", "-[Building deleteFloorAndDontSetupUndo:accessor:doUpdateScene:]",
                 "pFloor not contained in _floors", floor ? floor->name() : QString());
        return;
    }
    // The neighbour is looked up while the floor is still listed, since the search starts from the
    // floor's own unique in the list.
    const QString neighbourUnique = FindClosestNeighbourOfFloorUnique(floor->sourceFloorUnique(), uniqueStrings(*floorUniques()));
    Floor* neighbour = floorForUnique(neighbourUnique);
    accessor.ClearSelection();
    // Replacing the list may drop the last other reference, and the floor is still used below.
    const fw::Ref<Floor> keep(floor);
    // The floor is told to close before it leaves the list and before its layer goes.
    floor->documentWillClose();
    auto newFloors = _floors->copy();
    newFloors->removeObjectIdenticalTo(floor);
    if (IBgContainer* bg = document() ? document()->bgContainer() : nullptr)
        bg->removeLayer(floor->sourceFloorUnique());
    else
        PlanItem::logAbsentOnce("-[Building deleteFloorAndDontSetupUndo:accessor:doUpdateScene:]", "bgContainer");
    _setValue_forKeyPath_accessor(fw::Value(newFloors), "_floors", accessor);
    // The selection moves to the neighbour just when the deleted floor was the selected one;
    // otherwise it stays.
    if (floor == _selectedFloor)
        _setValue_forKeyPath_accessor(fw::Value(static_cast<fw::Object*>(neighbour)), "_selectedFloor", accessor);
    // Code of this event may still hold the floor: it goes when the event is over.
    fw::RunLoop::main().performOnMainThread([keep] {});
    if (document() && document()->scene())
        _moveReflectionPlanes(nullptr);
    if (doUpdateScene)
        FloorStackDidChange(accessor, true);
}

void Building::deleteFloorByUniqueAndDontSetupUndo(const QString& unique, AccessorDoc& accessor, bool doUpdateScene)
{
    Floor* f = nullptr;
    if (!hasFloorForUnique(unique, &f)) {
        fw::logf("%s - %@ : %@", "-[Building deleteFloorByUniqueAndDontSetupUndo:accessor:doUpdateScene:]",
                 "no floor for unique", unique);
        return;
    }
    deleteFloorAndDontSetupUndo(f, accessor, doUpdateScene);
}

namespace {
// The member pointer picks the preparing method, so creating and deleting share the lookup of the
// facade. Without a facade the absence is logged and the caller carries on, with no undo prepared.
void prepareUndo(IModelDocument* document, const char* operation, void (UndoFacade::*prepare)(fw::Object*, AccessorDoc&),
                 fw::Object* floor, AccessorDoc& accessor)
{
    auto* facade = dynamic_cast<UndoFacade*>(document ? document->undoFacade() : nullptr);
    if (!facade) {
        PlanItem::logAbsentOnce(operation, "undoFacade");
        return;
    }
    (facade->*prepare)(floor, accessor);
}
}  // namespace

Floor* Building::createFloorAndSetupUndo(AccessorDoc& accessor, IFloorSortOrder* floorSortOrder, bool doUpdateScene,
                                         bool doSelectNewFloor)
{
    // The floor has to exist before its undo can be prepared, so creation comes first; deletion
    // works the other way round.
    Floor* floor = createFloorAndDontSetupUndo(accessor, floorSortOrder, nullptr, QString(), doUpdateScene, doSelectNewFloor);
    prepareUndo(document(), "prepareUndoCreateFloor:accessor:", &UndoFacade::prepareUndoCreateFloor, floor, accessor);
    return floor;
}

void Building::deleteFloorAndSetupUndo(Floor* floor, AccessorDoc& accessor)
{
    // The deletion below makes the same test, but by then the undo would already be prepared for a
    // floor that stays.
    if (_floors->count() < 2) {
        fw::logf("%s - %@ : %i", "-[Building deleteFloorAndSetupUndo:accessor:]", "floor count doesn't allow deleting",
                 int(_floors->count()));
        return;
    }
    // Prepared while the floor is still in the building, with its layer and its place in the list.
    prepareUndo(document(), "prepareUndoDeleteFloor:accessor:", &UndoFacade::prepareUndoDeleteFloor, floor, accessor);
    deleteFloorAndDontSetupUndo(floor, accessor, true);
}
