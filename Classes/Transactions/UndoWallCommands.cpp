/*
 * Joins two wall halves into one wall and splits it again, each doExecute building the twin that
 * reverses it. The commands keep uniques and descriptions instead of model pointers and look the
 * objects up at each run, since every step deletes and re-creates some of them. What the twin will
 * need is captured before the model changes: descriptions of the pieces about to go and the
 * present placements of the openings. Then the pieces are exchanged under a floor accessor, the
 * slots of the old walls are handed over, and the placements are restored last.
 */
#include "Classes/Transactions/UndoWallCommands.h"

#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/CPDesc.h"
#include "Classes/Transactions/CopyPasteManager.h"
#include "Classes/Transactions/GapGeometrics.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/UndoEditorSeams.h"
#include "Classes/Transactions/UndoGraphEditing.h"

#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"

#include "Platform/Core/Log.h"

FW_DEFINE_CLASS(UndoSplitWall, UndoEditorCmd, fw::NotArchivable)
FW_DEFINE_CLASS(RedoSplitWall, UndoEditorCmd, fw::NotArchivable)


UndoSplitWall* UndoSplitWall::initWithActionName(const QString& actionName, const fw::Ref<CPDesc>& cpdesc,
                                                 fw::Object* origin, fw::Object* destination, fw::Object* split,
                                                 const fw::Ref<fw::Dictionary>& gapPlacements, AccessorDoc& accessor)
{
    UndoCommandBase::initWithActionName(actionName, accessor);
    _cpdesc = cpdesc;
    // The dictionary given to either command tells how the openings stand after that command has
    // run, here on the whole wall. Null becomes empty because doExecute dereferences it unchecked.
    _gapPlacements = gapPlacements ? gapPlacements : fw::make<fw::Dictionary>();
    _originUnique = UndoGraphEditing::uniqueOf(origin);
    _destinationUnique = UndoGraphEditing::uniqueOf(destination);
    _splitUnique = UndoGraphEditing::uniqueOf(split);
    return this;
}

fw::Ref<fw::Array> UndoSplitWall::doGetDesiredFloorUniques()
{
    auto a = fw::make<fw::Array>();
    a->addObject(fw::Value(_cpdesc ? _cpdesc->floorUnique() : QString()));
    return a;
}

fw::Ref<UndoCmdSelection> UndoSplitWall::doExecute(AccessorDoc& accessor)
{
    auto& model = fw::Seam<IUndoEditorModel>::get();
    Floor* floor = _cpdesc ? floorForUnique(_cpdesc->sourceFloorUnique()) : nullptr;
    // A missing description and an unknown floor both end here, before the model is touched and
    // without a twin.
    if (!floor)
        return {};
    // The casts turn an unknown unique and an object of another type alike into null, so one test
    // below covers both.
    auto* split = dynamic_cast<Node*>(model.nodeForUnique(_splitUnique, accessor, floor));
    auto* origin = dynamic_cast<Node*>(model.nodeForUnique(_originUnique, accessor, floor));
    auto* destination = dynamic_cast<Node*>(model.nodeForUnique(_destinationUnique, accessor, floor));
    if (!split || !origin || !destination) {
        // Only the first missing node is named: if the split node and the origin are both gone,
        // the log says splitNode.
        fw::logf("%s - %@ == NULL", "-[UndoSplitWall doExecute:]", !split ? "splitNode" : !origin ? "origin" : "dest");
        return {};
    }
    // What the redo makes again: the split node, then each of its walls.
    auto descs = fw::make<fw::Array>();
    // Taken now because deleteNode below removes the node and its walls. A node between two halves
    // gives three entries, itself first.
    descs->addObject(fw::Value(UndoGraphEditing::descOf(split, accessor)));
    for (const fw::Ref<Wall>& w : split->walls())
        descs->addObject(fw::Value(UndoGraphEditing::descOf(w.get(), accessor)));

    fw::Object* wall = nullptr;
    {
        AccessorFloor floorAccessor(floor, AccessorReason::UndoRedo, true);
        ICharacteristicCache* cache = UndoGraphEditing::characteristicCache(accessor);
        floorAccessor.SetCharacteristicCache(cache);
        // Read while the openings still stand on the halves; this is the state the redo has to
        // bring back.
        const fw::Ref<fw::Dictionary> halves = GapPlacement::placementsNow(*_gapPlacements, floorAccessor, floor);
        model.forecastCeilingsBeforeRemovingNode(_originUnique, _destinationUnique, _splitUnique, floorAccessor, floor);
        // Pasting before deleteNode means origin and destination already carry the joined wall
        // when the halves go. The redo has to delete first, and so locks its nodes instead.
        wall = CopyPasteManager::pasteSingleWall(CPDesc::cpdescWithTemplate(_cpdesc.get()).get(), origin, destination,
                                                 true, true, cache, floorAccessor);
        // The slots are collected while both halves exist and handed over once they are gone, so
        // this line cannot move below deleteNode.
        const auto places = UndoGraphEditing::WallSlots::ofHalves(split, origin, destination, floorAccessor);
        model.deleteNode(split, floorAccessor);
        // The joined wall is passed for both halves, since it takes over the slots of each.
        if (auto* joined = dynamic_cast<Wall*>(wall))
            places.handOver(joined, joined, floorAccessor);
        // Docking into the joined wall takes each opening's origin from where it stands now.
        GapPlacement::restorePlacements(*_gapPlacements, floorAccessor, floor);
        // The redo finds its wall by unique, so without a pasted wall no twin is registered and
        // the result is a null selection.
        if (wall) {
            auto twin = fw::make<RedoSplitWall>();
            twin->initWithActionName(actionName(), wall, descs, _splitUnique, halves, floorAccessor);
            registerOpposite(twin);
        }
    }
    return wall ? UndoCmdSelection::selectionWithItem(wall, UndoCmdSelection::PlanItems) : fw::Ref<UndoCmdSelection>();
}

RedoSplitWall* RedoSplitWall::initWithActionName(const QString& actionName, fw::Object* wall,
                                                 const fw::Ref<fw::Array>& cpdescs, const QString& splitNodeUnique,
                                                 const fw::Ref<fw::Dictionary>& gapPlacements, AccessorDoc& accessor)
{
    UndoCommandBase::initWithActionName(actionName, accessor);
    _gapPlacements = gapPlacements ? gapPlacements : fw::make<fw::Dictionary>();
    auto* s = dynamic_cast<Selectable*>(wall);
    // The floor is read from the live wall here; when the redo runs, it has only the two strings
    // to find floor and wall again.
    _floorUnique = s ? s->floorUnique() : QString();
    _wallUnique = UndoGraphEditing::uniqueOf(wall);
    _cpdescs = cpdescs ? cpdescs : fw::make<fw::Array>();
    _splitNodeUnique = splitNodeUnique;
    return this;
}

fw::Ref<fw::Array> RedoSplitWall::doGetDesiredFloorUniques()
{
    auto a = fw::make<fw::Array>();
    a->addObject(fw::Value(_floorUnique));
    return a;
}

fw::Ref<UndoCmdSelection> RedoSplitWall::doExecute(AccessorDoc& accessor)
{
    auto& model = fw::Seam<IUndoEditorModel>::get();
    Floor* floor = floorForUnique(_floorUnique);
    // An unknown floor skips the lookup, so a missing floor and a missing wall take the same exit,
    // both logged as "wall".
    auto* wall = dynamic_cast<Wall*>(floor ? model.wallForUnique(_wallUnique, accessor, floor) : nullptr);
    if (!wall) {
        fw::logf("%s - %@ == NULL", "-[RedoSplitWall doExecute:]", "wall");
        return {};
    }
    // Held by reference because the nodes are used after deleteWall, both for unlocking and for
    // building the twin.
    const fw::Ref<Node> origin(wall->originNode()), destination(wall->destinationNode());
    // The undo pastes the wall back from this description, so it must be taken before deleteWall.
    const fw::Ref<CPDesc> wallDesc = UndoGraphEditing::descOf(wall, accessor);
    const fw::Ref<fw::Dictionary> whole = GapPlacement::placementsNow(*_gapPlacements, accessor, floor);
    {
        AccessorFloor floorAccessor(floor, AccessorReason::UndoRedo, true);
        ICharacteristicCache* cache = UndoGraphEditing::characteristicCache(accessor);
        floorAccessor.SetCharacteristicCache(cache);
        model.forecastCeilingsBeforeAddingNode(wall, _splitNodeUnique, floorAccessor, floor);
        // Deleting the wall must not take its nodes before the halves hold them again.
        AccessorServices* services = floorAccessor.services.get();
        origin->lockNode(services);
        destination->lockNode(services);
        const auto places = UndoGraphEditing::WallSlots::of(wall, floorAccessor);
        model.deleteWall(wall, floorAccessor);
        CopyPasteManager::pasteItems(_cpdescs.get(), true, true, cache, floorAccessor);
        // The paste has made the split node anew, so it is looked up by its unique; a pointer from
        // an earlier step would not lead to it.
        UndoGraphEditing::handOverToHalves(places, model.nodeForUnique(_splitNodeUnique, floorAccessor, floor),
                                           floorAccessor);
        GapPlacement::restorePlacements(*_gapPlacements, floorAccessor, floor);
        // Unlocking waits until the halves stand on both nodes. A return added between lock and
        // unlock would leave the nodes locked.
        origin->unlockNode(services);
        destination->unlockNode(services);
    }
    fw::Object* split = model.nodeForUnique(_splitNodeUnique, accessor, floor);
    if (!split) {
        fw::logf("%s - %@ == NULL", "-[RedoSplitWall doExecute:]", "splitNode");
        return {};
    }
    auto twin = fw::make<UndoSplitWall>();
    // The twin gets whole, the placements read before the wall was deleted, and not
    // _gapPlacements, which describes the openings on the halves.
    twin->initWithActionName(actionName(), wallDesc, origin.get(), destination.get(), split, whole, accessor);
    registerOpposite(twin);
    return UndoCmdSelection::selectionWithItem(split, UndoCmdSelection::PlanItems);
}
