// Apply and the floor sheet's one undo step: the copies made floors, the levels written back as a
// snapshot, the ceilings and free walls of a taller storey raised with it.
#include "Classes/Panels/Floor/FloorPropertiesController.h"

#include "Classes/Panels/Floor/EditingFloorStub.h"

#include "Classes/Base/ObjectExt.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/PlaneDesc.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/UndoFacade.h"

#include "Platform/Core/Log.h"

#include <QtCore/QHash>

#include <cmath>
#include <set>

namespace {
// What Apply writes besides the floors' properties: ceilings and free walls follow the changed
// default wall height of their storey.
void raiseFloorItems(Floor* floor, float delta, AccessorDoc& accessor)
{
    if (!floor || delta == 0)
        return;
    if (fw::Array* ceilings = floor->getCeilings(accessor))
        for (const fw::Value& v : *ceilings)
            if (auto* c = v.as<Ceiling>(); c && c->ceilingPlaneDesc())
                ObjectExt::bcPutString(c, FloorPropertiesController::planeDescRaisedBy(c->ceilingPlaneDesc(), delta)->encodeString(),
                                       "properties.ceilingPlaneDescStr");
    std::set<Node*> ends;
    if (fw::Ref<fw::Array> walls = floor->getFreeWalls(accessor))
        for (const fw::Value& v : *walls)
            if (auto* w = v.as<Wall>()) {
                ends.insert(w->originNode());
                ends.insert(w->destinationNode());
            }
    for (Node* n : ends)
        if (n)
            ObjectExt::bcPutFloat(n, n->height() + delta, "properties.height");
}
}  // namespace

// A plane without a height component has no height to raise and is kept as it is.
fw::Ref<PlaneDesc> FloorPropertiesController::planeDescRaisedBy(const PlaneDesc* desc, float delta)
{
    auto out = fw::make<PlaneDesc>();
    out->initWithTemplate(desc);
    if (!desc || delta == 0)
        return out;
    const MPlane& p = desc->plane();
    const double b = p.normal.y;
    if (std::abs(b) < 1e-9 || !std::isfinite(b))
        return out;
    const double h00 = p.d / b, h10 = (p.d - p.normal.x) / b, h01 = (p.d - p.normal.z) / b;
    const MPlane moved(0, 0, h00 + delta, 1, 0, h10 + delta, 0, 1, h01 + delta);
    out->initWithPlane(&moved);
    return out;
}

// --- apply and the final undo ------------------------------------------------------------------------------

// Nothing of the building changes while the sheet is open: the state it had when the sheet opened
// (or at the last Apply) is the state it has when the sheet applies. So the floors' snapshot for the
// undo step is taken then, before anything is written, and never for a sheet that is cancelled.
fw::Ref<fw::Object> FloorPropertiesController::_keepCurrentStateForFinalUndo(AccessorServices*)
{
    return fw::make<fw::Array>();
}

void FloorPropertiesController::_takeKeptState(fw::Array* kept, AccessorDoc& accessor)
{
    if (!kept || kept->count() > 0)
        return;
    kept->addObject(fw::Value(static_cast<fw::Object*>(MakeFCPDescsForAllFloors(accessor).get())));
    kept->addObject(fw::Value(static_cast<fw::Object*>(MakeFPDescsForAllFloors(accessor).get())));
}

void FloorPropertiesController::_applyAndSetupFinalUndo(bool hasChanges, fw::Object* states, AccessorServices* accessor)
{
    static const char* const op = "-[FloorPropertiesController _applyAndSetupFinalUndo:states:accessor:]";
    if (!hasChanges) {
        fw::logf("%s - %@", op, "no changes in content");
        return;
    }
    AccessorDoc* a = accessor ? accessor->transaction() : nullptr;
    Building* b = building();
    auto* kept = dynamic_cast<fw::Array*>(states);
    if (!a || !b)
        return;
    _takeKeptState(kept, *a);
    const std::vector<EditingFloorStub*> active = floorStubs();
    const QStringList order = activeUniques();
    auto fcpdescs = fw::make<fw::Array>();
    auto fpdescs = fw::make<fw::Array>();
    QHash<QString, float> deltas;
    // A copy comes into being as a new floor with the level's properties and the items a duplicate
    // of its template keeps; the snapshot below then puts it in its place with the others.
    for (EditingFloorStub* level : active)
        if (!b->hasFloorForUnique(level->unique()))
            if (Floor* made = b->createFloorAndDontSetupUndo(*a, nullptr, level->properties(), level->unique(), false, false))
                if (Floor* source = level->representedFloor())
                    made->copyItemsFromTemplateFloor(source, *a);
    for (EditingFloorStub* level : active) {
        Floor* floor = b->floorForUnique(level->unique());
        if (!floor)
            continue;
        fcpdescs->addObject(fw::Value(static_cast<fw::Object*>(FCPDesc::fcpdescWithFloor(floor, order, *a).get())));
        fw::Ref<FPDesc> fp = FPDesc::fpdescWithFloor(floor, *a);
        for (const char* key : {"name", "defaultWallHeight", "ceilingPanelThickness"})
            fp->properties()->setObject(level->properties()->objectForKey(QString::fromLatin1(key)), QString::fromLatin1(key));
        fpdescs->addObject(fw::Value(static_cast<fw::Object*>(fp.get())));
        deltas.insert(level->unique(), level->fpDelta());
    }
    FloorsRestoreInfo{fcpdescs, fpdescs}.Restore(*a);
    for (auto it = deltas.cbegin(); it != deltas.cend(); ++it)
        raiseFloorItems(b->floorForUnique(it.key()), it.value(), *a);
    FloorStackDidChange(*a, true);
    if (b->hasFloorForUnique(uniqueOfSelectedStub()))
        b->selectFloorWithUnique(uniqueOfSelectedStub());
    if (auto* facade = dynamic_cast<UndoFacade*>(modelDocument()->undoFacade()); facade && kept && kept->count() == 2)
        facade->prepareUndoFPConfirmInScene(fw::Ref<fw::Array>(dynamic_cast<fw::Array*>(kept->objectAtIndex(0).toObject())),
                                            fw::Ref<fw::Array>(dynamic_cast<fw::Array*>(kept->objectAtIndex(1).toObject())), *a);
    // The stubs stand for the floors as they now are: a deleted level's stub would still point at
    // its floor's items, and a copy's at its template's.
    _rebuildStubs(*a);
}

void FloorPropertiesController::_rebuildStubs(AccessorDoc& accessor)
{
    Building* b = building();
    if (!b)
        return;
    const QString selected = uniqueOfSelectedStub();
    for (EditingFloorStub* s : _observedStubs)
        _unobserveStub(s);
    _observedStubs.clear();
    beginUpdateScreen(UpdateRebuild);
    replaceStubs(doCreateEditingStubs(b->floors(), accessor), b->hasFloorForUnique(selected) ? selected : QString());
    for (const fw::Ref<EditingStub>& s : allStubs())
        _observeStub(dynamic_cast<EditingFloorStub*>(s.get()));
    endUpdateScreen(accessor, true);
    if (_levelList)
        _levelList->reloadData(accessor);
}

