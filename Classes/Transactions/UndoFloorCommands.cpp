/*
 * Takes floors and the floor panel's stubs back and forth through undo and redo. Two kinds of
 * snapshot carry the state: one holds a whole archived floor with the floor order, the other a
 * floor's properties, plane texts and free wall heights. When a command runs, it first builds its
 * opposite from the present state, registers it, and only then changes the building, so undo and
 * redo keep handing over to each other. Floors are named by their unique and looked up afresh at
 * each run. The building itself is reached through one seam, and stub changes go to the floor
 * panel's controller.
 */
#include "Classes/Transactions/UndoFloorCommands.h"

#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/UndoSeams.h"

#include "Classes/Base/ObjectExt.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Selectable.h"
#include "Classes/Model/Wall.h"

#include "Platform/Core/Log.h"

// The bases are abstract because their doExecute calls _makeOpposite, which only the concrete undo
// and redo classes define here.
FW_DEFINE_CLASS(FCPDesc, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(FPDesc, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(UndoRemoveFloorBase, UndoCommandBase, fw::Abstract)
FW_DEFINE_CLASS(UndoRestoreFloorBase, UndoCommandBase, fw::Abstract)
FW_DEFINE_CLASS(UndoCreateFloor, UndoRemoveFloorBase, fw::NotArchivable)
FW_DEFINE_CLASS(RedoDeleteFloor, UndoRemoveFloorBase, fw::NotArchivable)
FW_DEFINE_CLASS(RedoCreateFloor, UndoRestoreFloorBase, fw::NotArchivable)
FW_DEFINE_CLASS(UndoDeleteFloor, UndoRestoreFloorBase, fw::NotArchivable)
FW_DEFINE_CLASS(UndoFPConfirmInSceneBase, UndoCommandBase, fw::Abstract)
FW_DEFINE_CLASS(UndoFPConfirmInScene, UndoFPConfirmInSceneBase, fw::NotArchivable)
FW_DEFINE_CLASS(RedoFPConfirmInScene, UndoFPConfirmInSceneBase, fw::NotArchivable)
FW_DEFINE_CLASS(UndoFPStubBase, UndoCommandBase, fw::Abstract)
FW_DEFINE_CLASS(UndoCreateFPStub, UndoFPStubBase, fw::NotArchivable)
FW_DEFINE_CLASS(RedoDeleteFPStub, UndoFPStubBase, fw::NotArchivable)
FW_DEFINE_CLASS(RedoCreateFPStub, UndoFPStubBase, fw::NotArchivable)
FW_DEFINE_CLASS(UndoDeleteFPStub, UndoFPStubBase, fw::NotArchivable)
FW_DEFINE_CLASS(UndoSwapFPStubsBase, UndoCommandBase, fw::Abstract)
FW_DEFINE_CLASS(UndoSwapFPStubs, UndoSwapFPStubsBase, fw::NotArchivable)
FW_DEFINE_CLASS(RedoSwapFPStubs, UndoSwapFPStubsBase, fw::NotArchivable)

namespace {
// The implementation is fetched from the seam at each call and not cached in this file.
IUndoBuilding& buildingOps() { return fw::Seam<IUndoBuilding>::get(); }

// Gives the key under which plane texts are stored and found again. A value that is not a
// Selectable yields an empty string instead of a failure, so the writing and the reading side must
// both go through this function to agree on keys.
QString uniqueOfItem(const fw::Value& v)
{
    auto* s = v.as<Selectable>();
    return s ? s->unique() : QString();
}

// These key paths share the prefix "properties.", which is 11 characters long. The log in
// applyPropertiesDescsToOtherFloor cuts it off with mid(11), so "properties.floorPlaneDescStr" is
// logged as "floorPlaneDescStr"; a different prefix would need a different cut.
const QString kFloorPlaneDescStr = QStringLiteral("properties.floorPlaneDescStr");
const QString kCeilingPlaneDescStr = QStringLiteral("properties.ceilingPlaneDescStr");
const QString kNodeHeight = QStringLiteral("properties.height");
}  // namespace

// ---------------------------------------------------------------------------
// Snapshots

fw::Ref<FCPDesc> FCPDesc::fcpdescWithFloor(fw::Object* floor, const QStringList& floorSortOrder, AccessorDoc&)
{
    // Must run while the floor is still in the building. The sort order is the complete list of
    // uniques, so it records the floor's place among its neighbours as well as its contents.
    auto d = fw::make<FCPDesc>();
    d->_unique = buildingOps().uniqueOfFloor(floor);
    d->_floorSortOrder = floorSortOrder;
    d->_archive = buildingOps().archiveOfFloor(floor);
    return d;
}

bool FCPDesc::restoreWithAccessor(AccessorDoc& accessor, bool doUpdateScene, bool doSelectNewFloor) const
{
    // The stored order goes along with the archive so that the floor can return to its former
    // place. The result is passed on from the building operations unchanged.
    return buildingOps().restoreFloor(accessor, _archive, _floorSortOrder, doUpdateScene, doSelectNewFloor);
}

fw::Ref<FPDesc> FPDesc::fpdescWithFloor(fw::Object* floor, AccessorDoc& accessor)
{
    auto d = fw::make<FPDesc>();
    d->_unique = buildingOps().uniqueOfFloor(floor);
    fw::Dictionary* properties = floor ? floor->valueForKey("properties").toDictionary() : nullptr;
    // The deep copy keeps later edits of the live floor out of the snapshot. A floor without
    // properties gets an empty dictionary, and _applyKey then finds no value and skips each key.
    d->_properties = properties ? properties->deepCopy() : fw::make<fw::Dictionary>();
    d->_floorPlaneDescs = fw::make<fw::Dictionary>();
    d->_ceilingPlaneDescs = fw::make<fw::Dictionary>();
    d->_freeWallOriginHeights = fw::make<fw::Dictionary>();
    d->_freeWallDestinationHeights = fw::make<fw::Dictionary>();
    // This return comes after the dictionaries are made, so even the snapshot of a null floor can
    // be applied without meeting a null dictionary; its lookups just find nothing.
    if (!floor)
        return d;
    if (const fw::Ref<fw::Array> ceilings = buildingOps().ceilingsOfFloor(floor, accessor))
        for (const fw::Value& c : *ceilings) {
            const QString unique = uniqueOfItem(c);
            // A ceiling carries both plane texts, floor and ceiling, so one unique serves as key
            // in two separate dictionaries.
            d->_floorPlaneDescs->setObject(c.toObject()->valueForKeyPath(kFloorPlaneDescStr), unique);
            d->_ceilingPlaneDescs->setObject(c.toObject()->valueForKeyPath(kCeilingPlaneDescStr), unique);
        }
    if (const fw::Ref<fw::Array> walls = buildingOps().freeWallsOfFloor(floor, accessor))
        for (const fw::Value& w : *walls)
            if (auto* wall = w.as<Wall>()) {
                // Heights are keyed by node, not by wall. Where free walls meet, a node that ends
                // one wall and starts the next is recorded in both dictionaries with the same
                // height, and two walls starting at one node simply write the same entry twice.
                if (Node* n = wall->originNode())
                    d->_freeWallOriginHeights->setObject(n->height(), n->unique());
                if (Node* n = wall->destinationNode())
                    d->_freeWallDestinationHeights->setObject(n->height(), n->unique());
            }
    return d;
}

void FPDesc::_applyKey(const QString& key, fw::Object* floor) const
{
    // A key absent from the snapshot leaves the floor's current value in place; it is logged and
    // never overwritten with null.
    const fw::Value v = _properties->objectForKey(key);
    if (v.isNull()) {
        fw::logf("%s - %@ : %@", "-[FPDesc _applyKey:toFloor:]", "no value for key", key);
        return;
    }
    ObjectExt::bcPutValue(floor, v, fw::format("properties.%@", key));
}

// Writes the snapshot onto a floor that already exists, which may be a different object from the
// one described. Ceilings and nodes are matched by unique, so items unknown to the snapshot keep
// their values and are logged, and snapshot entries without a matching item are ignored.
void FPDesc::applyPropertiesDescsToOtherFloor(fw::Object* floor, AccessorDoc& accessor) const
{
    static const char* const op = "-[FPDesc applyPropertiesDescsToOtherFloor:accessor:]";
    // The snapshot copies the entire properties dictionary, but only these three keys are written
    // back. A further floor property that should survive undo has to be added here.
    for (const char* key : {"name", "defaultWallHeight", "ceilingPanelThickness"})
        _applyKey(QString::fromLatin1(key), floor);
    if (const fw::Ref<fw::Array> ceilings = buildingOps().ceilingsOfFloor(floor, accessor))
        for (const fw::Value& c : *ceilings) {
            const QString unique = uniqueOfItem(c);
            // Pairs each dictionary with the key path it was filled from, so both texts take the
            // same route. One missing text does not stop the other from being applied.
            const std::pair<fw::Dictionary*, const QString*> planes[] = {{_floorPlaneDescs.get(), &kFloorPlaneDescStr},
                                                                         {_ceilingPlaneDescs.get(), &kCeilingPlaneDescStr}};
            for (const auto& [texts, keyPath] : planes) {
                const fw::Value text = texts->objectForKey(unique);
                if (text.isNull())
                    fw::logf("%s - %@ == NULL", op, keyPath->mid(11));
                else
                    ObjectExt::bcPutString(c.toObject(), text.toString(), *keyPath);
            }
        }
    if (const fw::Ref<fw::Array> walls = buildingOps().freeWallsOfFloor(floor, accessor))
        for (const fw::Value& w : *walls)
            if (auto* wall = w.as<Wall>()) {
                // Each node is looked up by the role it has now: an origin in the origin heights,
                // a destination in the destination heights.
                const std::tuple<Node*, fw::Dictionary*, const char*> ends[] = {
                    {wall->originNode(), _freeWallOriginHeights.get(), "originHeightWrap"},
                    {wall->destinationNode(), _freeWallDestinationHeights.get(), "destinationHeightWrap"}};
                for (const auto& [node, heights, label] : ends) {
                    // A wall may lack a node at one end; the other end is still handled.
                    if (!node)
                        continue;
                    const fw::Value h = heights->objectForKey(node->unique());
                    if (h.isNull())
                        fw::logf("%s - %@ == NULL", op, label);
                    else
                        ObjectExt::bcPutFloat(node, float(h.toDouble()), kNodeHeight);
                }
            }
}

fw::Ref<fw::Array> MakeFCPDescsForAllFloors(AccessorDoc& accessor)
{
    auto out = fw::make<fw::Array>();
    // The list of uniques is read once and given to every description, so all of them carry the
    // same order.
    const QStringList uniques = buildingOps().floorUniques(accessor);
    for (const QString& unique : uniques)
        out->addObject(FCPDesc::fcpdescWithFloor(buildingOps().floorForUnique(accessor, unique), uniques, accessor));
    return out;
}

fw::Ref<fw::Array> MakeFPDescsForAllFloors(AccessorDoc& accessor)
{
    // The descriptions follow the building's floor order, though Restore finds floors by unique
    // and does not depend on it.
    auto out = fw::make<fw::Array>();
    for (const QString& unique : buildingOps().floorUniques(accessor))
        out->addObject(FPDesc::fpdescWithFloor(buildingOps().floorForUnique(accessor, unique), accessor));
    return out;
}

void FloorStackDidChange(AccessorDoc& accessor, bool fullUpdate) { buildingOps().floorStackDidChange(accessor, fullUpdate); }

QString FindClosestNeighbourOfFloorUnique(const QString& unique, const QStringList& uniques)
{
    // A lone floor has no neighbour, so fewer than two uniques give an empty string. This check
    // also makes the i + 1 below valid when the index is 0.
    if (uniques.size() < 2) {
        fw::logf("%s - %@ : %i", "FindClosestNeighbourOfFloorUnique", "invalid count", int(uniques.size()));
        return {};
    }
    const qsizetype i = uniques.indexOf(unique);
    if (i < 0) {
        fw::logf("%s - %@", "FindClosestNeighbourOfFloorUnique", "curIndex == NSNotFound");
        return {};
    }
    // Prefers the floor before and takes the one after only for the first entry. With A, B, C: C
    // gives B, B gives A, and A gives B.
    return i > 0 ? uniques.at(i - 1) : uniques.at(i + 1);
}

// Brings the building back to the snapshot's set of floors, their order and their properties. For
// example, with a snapshot of A, B, C and a building of C, A, D: B is restored, D is deleted, the
// order becomes A, B, C, and then the properties are applied. Both arrays must be non-null, since
// they are dereferenced unchecked.
void FloorsRestoreInfo::Restore(AccessorDoc& accessor) const
{
    auto& b = buildingOps();
    QStringList snapshotUniques;
    for (const fw::Value& v : *fcpdescs)
        if (auto* d = v.as<FCPDesc>()) {
            // The unique is noted even when the floor still exists, since this list decides below
            // which floors stay. Existing floors are not rebuilt from the archive; they only
            // receive their properties further down.
            snapshotUniques.append(d->unique());
            if (!b.floorForUnique(accessor, d->unique()))
                d->restoreWithAccessor(accessor, false, false);
        }
    // Surplus floors go after missing ones have come back, so exchanging one floor for another
    // passes through a building with both, not through one with neither.
    for (const QString& unique : b.floorUniques(accessor))
        if (!snapshotUniques.contains(unique))
            b.deleteFloorByUnique(accessor, unique, false);
    // Floors that were never removed may have changed places meanwhile, so the order is set for
    // the whole list once the set of floors is right.
    b.resortFloors(accessor, snapshotUniques);
    // Properties come after the floors are restored, because each target is looked up by unique
    // and a floor still missing would be skipped.
    for (const fw::Value& v : *fpdescs)
        if (auto* d = v.as<FPDesc>()) {
            if (fw::Object* floor = b.floorForUnique(accessor, d->unique()))
                d->applyPropertiesDescsToOtherFloor(floor, accessor);
            else
                fw::logf("%s - %@ : %@", "ApplyFloorProperties", "no floor for unique", d->unique());
        }
    // The floors above were restored without a scene update, so one full update follows here, when
    // order and properties are final.
    FloorStackDidChange(accessor, true);
    b.floorNamesWillChange(accessor);
    b.floorNamesDidChange(accessor);
}

// ---------------------------------------------------------------------------
// Create and delete

UndoRemoveFloorBase* UndoRemoveFloorBase::initWithActionName(const QString& actionName, AccessorDoc& accessor,
                                                             const QString& floorUnique)
{
    UndoCommandBase::initWithActionName(actionName, accessor);
    // Keeps the unique and not the floor object, because a floor that is deleted and restored
    // comes back from an archive.
    _floorUnique = floorUnique;
    return this;
}

fw::Ref<UndoCmdSelection> UndoRemoveFloorBase::doExecute(AccessorDoc& accessor)
{
    fw::Object* floor = buildingOps().floorForUnique(accessor, _floorUnique);
    if (!floor) {
        // Nothing to remove: no step is recorded for a change that does not happen.
        fw::logf("%s - %@ : %@", "-[UndoCreateFloor doExecute:]", "no floor for unique", _floorUnique);
        return {};
    }
    // The description has to be taken before the deletion, while the floor can still be archived
    // and the list of uniques still contains it. Removing B from A, B, C thus stores the order A,
    // B, C, which tells the restore where B belongs.
    fw::Ref<UndoRestoreFloorBase> opposite = _makeOpposite();
    opposite->initWithActionName(
        actionName(), accessor, FCPDesc::fcpdescWithFloor(floor, buildingOps().floorUniques(accessor), accessor));
    registerOpposite(opposite);
    buildingOps().deleteFloorByUnique(accessor, _floorUnique, true);
    return {};
}

UndoRestoreFloorBase* UndoRestoreFloorBase::initWithActionName(const QString& actionName, AccessorDoc& accessor,
                                                               const fw::Ref<FCPDesc>& fcpdesc)
{
    UndoCommandBase::initWithActionName(actionName, accessor);
    _fcpdesc = fcpdesc;
    return this;
}

fw::Ref<UndoCmdSelection> UndoRestoreFloorBase::doExecute(AccessorDoc& accessor)
{
    // Restoring over a floor with the same unique would make a duplicate, so the command stops
    // before registering an opposite and the history gains no step.
    if (!_fcpdesc || buildingOps().floorForUnique(accessor, _fcpdesc->unique())) {
        fw::logf("%s - %@ : %@", "-[UndoDeleteFloor doExecute:]", "floor already exists",
                 _fcpdesc ? _fcpdesc->unique() : QString());
        return {};
    }
    fw::Ref<UndoRemoveFloorBase> opposite = _makeOpposite();
    // The opposite needs only the unique: when it runs, it archives the floor anew and so picks up
    // the state the floor has by then.
    opposite->initWithActionName(actionName(), accessor, _fcpdesc->unique());
    registerOpposite(opposite);
    _fcpdesc->restoreWithAccessor(accessor, true, true);
    return {};
}

// The pairs keep creating and deleting apart. UndoCreateFloor removes the floor and leaves
// RedoCreateFloor, which restores it and leaves UndoCreateFloor again; UndoDeleteFloor and
// RedoDeleteFloor alternate likewise, starting with the restore.
fw::Ref<UndoRestoreFloorBase> UndoCreateFloor::_makeOpposite() const { return fw::make<RedoCreateFloor>(); }
fw::Ref<UndoRestoreFloorBase> RedoDeleteFloor::_makeOpposite() const { return fw::make<UndoDeleteFloor>(); }
fw::Ref<UndoRemoveFloorBase> RedoCreateFloor::_makeOpposite() const { return fw::make<UndoCreateFloor>(); }
fw::Ref<UndoRemoveFloorBase> UndoDeleteFloor::_makeOpposite() const { return fw::make<RedoDeleteFloor>(); }

// ---------------------------------------------------------------------------
// The floor panel's confirmed result

UndoFPConfirmInSceneBase* UndoFPConfirmInSceneBase::initWithActionName(const QString& actionName,
                                                                       AccessorDoc& accessor,
                                                                       const fw::Ref<fw::Array>& fcpdescs,
                                                                       const fw::Ref<fw::Array>& fpdescs)
{
    static const char* const op = "-[UndoFPConfirmInScene initWithActionName:accessor:fcpdescs:fpdescs:]";
    UndoCommandBase::initWithActionName(actionName, accessor);
    // Null arrays become empty ones because Restore dereferences both. An empty array is logged
    // but accepted.
    _fcpdescs = fcpdescs ? fcpdescs : fw::make<fw::Array>();
    _fpdescs = fpdescs ? fpdescs : fw::make<fw::Array>();
    if (_fcpdescs->isEmpty())
        fw::logf("%s - %@", op, "[_fcpdescs count] == 0");
    if (_fpdescs->isEmpty())
        fw::logf("%s - %@", op, "[_fpdescs count] == 0");
    return this;
}

fw::Ref<UndoCmdSelection> UndoFPConfirmInSceneBase::doExecute(AccessorDoc& accessor)
{
    // Both sets of descriptions are taken from the building as it stands before Restore changes
    // it. Taken afterwards, they would describe the restored state, and the redo would change
    // nothing.
    fw::Ref<UndoFPConfirmInSceneBase> opposite = _makeOpposite();
    opposite->initWithActionName(actionName(), accessor, MakeFCPDescsForAllFloors(accessor),
                                 MakeFPDescsForAllFloors(accessor));
    registerOpposite(opposite);
    FloorsRestoreInfo{_fcpdescs, _fpdescs}.Restore(accessor);
    return {};
}

fw::Ref<UndoFPConfirmInSceneBase> UndoFPConfirmInScene::_makeOpposite() const
{
    return fw::make<RedoFPConfirmInScene>();
}
fw::Ref<UndoFPConfirmInSceneBase> RedoFPConfirmInScene::_makeOpposite() const
{
    return fw::make<UndoFPConfirmInScene>();
}

// ---------------------------------------------------------------------------
// The floor panel's stubs

UndoFPStubBase* UndoFPStubBase::initWithActionName(const QString& actionName, AccessorDoc& accessor,
                                                   const QString& floorUnique, IFloorPropertiesController* controller)
{
    UndoCommandBase::initWithActionName(actionName, accessor);
    _floorUnique = floorUnique;
    _floorPropertiesController = controller;
    return this;
}

fw::Ref<UndoCmdSelection> UndoFPStubBase::doExecute(AccessorDoc& accessor)
{
    // The opposite is registered before the controller is checked, so the step stays in the
    // history even when there is no controller and only a log line results.
    fw::Ref<UndoFPStubBase> opposite = _makeOpposite();
    opposite->initWithActionName(actionName(), accessor, _floorUnique, _floorPropertiesController);
    registerOpposite(opposite);
    if (!_floorPropertiesController)
        fw::logf("%s - %@ == NULL", "-[UndoFPStub doExecute:]", "floorPropertiesController");
    else if (_removes())
        _floorPropertiesController->removeStubWithUnique(_floorUnique, accessor);
    else
        _floorPropertiesController->restoreStubWithUnique(_floorUnique, accessor);
    return {};
}

// Each pair alternates between removing and restoring the same stub; _removes, answered by the
// concrete class, selects the direction in doExecute.
fw::Ref<UndoFPStubBase> UndoCreateFPStub::_makeOpposite() const { return fw::make<RedoCreateFPStub>(); }
fw::Ref<UndoFPStubBase> RedoCreateFPStub::_makeOpposite() const { return fw::make<UndoCreateFPStub>(); }
fw::Ref<UndoFPStubBase> UndoDeleteFPStub::_makeOpposite() const { return fw::make<RedoDeleteFPStub>(); }
fw::Ref<UndoFPStubBase> RedoDeleteFPStub::_makeOpposite() const { return fw::make<UndoDeleteFPStub>(); }

UndoSwapFPStubsBase* UndoSwapFPStubsBase::initWithActionName(const QString& actionName, AccessorDoc& accessor,
                                                             const QString& unique1, const QString& unique2,
                                                             IFloorPropertiesController* controller)
{
    UndoCommandBase::initWithActionName(actionName, accessor);
    _unique1 = unique1;
    _unique2 = unique2;
    _floorPropertiesController = controller;
    return this;
}

fw::Ref<UndoCmdSelection> UndoSwapFPStubsBase::doExecute(AccessorDoc& accessor)
{
    // A swap is undone by the same swap, so the opposite receives both uniques in unchanged order.
    // Exchanging 1 and 2 turns 1, 2 into 2, 1, and doing it again gives 1, 2.
    fw::Ref<UndoSwapFPStubsBase> opposite = _makeOpposite();
    opposite->initWithActionName(actionName(), accessor, _unique1, _unique2, _floorPropertiesController);
    registerOpposite(opposite);
    if (_floorPropertiesController)
        _floorPropertiesController->swapUniques(_unique1, _unique2, accessor);
    else
        fw::logf("%s - %@ == NULL", "-[UndoSwapFPStubs doExecute:]", "floorPropertiesController");
    return {};
}

// Undo and redo do the same work here; the two classes differ only in which one they create as
// opposite.
fw::Ref<UndoSwapFPStubsBase> UndoSwapFPStubs::_makeOpposite() const { return fw::make<RedoSwapFPStubs>(); }
fw::Ref<UndoSwapFPStubsBase> RedoSwapFPStubs::_makeOpposite() const { return fw::make<UndoSwapFPStubs>(); }
