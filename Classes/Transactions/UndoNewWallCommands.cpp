/*
 * Takes a newly drawn wall out again and brings it back, joining or cutting the walls it had split
 * on the way. prepareUndoWTNewWall records an UndoWTNewWall; when run, that describes the wall and
 * its ends, deletes the wall, joins the split walls and registers a RedoWTNewWall holding the
 * descriptions. The redo pastes them back and registers a fresh undo. Objects are remembered by
 * unique or by CPDesc instead of by pointer, because they are deleted and remade between steps.
 * What the twin needs must be read before a step changes the floor.
 */
#include "Classes/Transactions/UndoNewWallCommands.h"

#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/CPDesc.h"
#include "Classes/Transactions/CopyPasteManager.h"
#include "Classes/Transactions/GapGeometrics.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/UndoEditorSeams.h"
#include "Classes/Transactions/UndoFacade.h"
#include "Classes/Transactions/UndoGraphEditing.h"

#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"

#include "Platform/Core/Log.h"

#include <algorithm>

FW_DEFINE_CLASS(UndoWTNewWall, UndoEditorCmd, fw::NotArchivable)
FW_DEFINE_CLASS(RedoWTNewWall, UndoEditorCmd, fw::NotArchivable)

namespace {
QString nwUniqueOf(fw::Object* item)
{
    auto* s = dynamic_cast<Selectable*>(item);
    return s ? s->unique() : QString();
}

// An item that is null or no Selectable gives an empty reference, which nwPaste later answers with
// null instead of a paste.
fw::Ref<CPDesc> nwDescOf(fw::Object* item, AccessorDoc& accessor)
{
    auto* s = dynamic_cast<Selectable*>(item);
    return s ? fw::ref_cast<CPDesc>(s->cpdesc(accessor.services.get())) : fw::Ref<CPDesc>();
}

ICharacteristicCache* nwCharacteristicCache(AccessorDoc& accessor)
{
    return accessor.document ? accessor.document->characteristicCache() : nullptr;
}

// Pasting rewrites nothing of a copy, so the recorded description serves the next cycle as well.
fw::Object* nwPaste(const CPDesc* desc, ICharacteristicCache* cache, AccessorFloor& accessor)
{
    return desc ? CopyPasteManager::pasteItem(CPDesc::cpdescWithTemplate(desc).get(), true, true, cache, accessor)
                : nullptr;
}

// The end node, then for each of its walls the wall and the wall's other node: what makes the
// split at that end again.
fw::Ref<fw::Array> nwSplitDescs(Node* end, AccessorDoc& accessor)
{
    // Two walls meeting at N, one from A to N and one from N to B, give five entries: N, wall A-N,
    // A, wall N-B, B. The caller must have deleted the drawn wall first, or it would be listed
    // too.
    auto descs = fw::make<fw::Array>();
    descs->addObject(fw::Value(nwDescOf(end, accessor)));
    for (const fw::Ref<Wall>& w : end->walls()) {
        descs->addObject(fw::Value(nwDescOf(w.get(), accessor)));
        Node* other = w->originNode() == end ? w->destinationNode() : w->originNode();
        descs->addObject(fw::Value(nwDescOf(other, accessor)));
    }
    return descs;
}
}  // namespace

// Needs the wall still in place, since the command takes its unique and its floor from it; without
// one nothing is registered. An old-wall object of another class turns into null at the cast, and
// the undo then pastes no joined wall at that end.
void UndoFacade::prepareUndoWTNewWall(fw::Object* wall, bool mergeAtOrigin, bool mergeAtDestination,
                                      fw::Object* oldWallAtOriginCPDesc, fw::Object* oldWallAtDestinationCPDesc,
                                      AccessorDoc& accessor, const fw::Ref<fw::Dictionary>& gapPlacements)
{
    if (!wall) {
        fw::logf("%s - %@ == NULL",
                 "-[UndoFacade prepareUndoWTNewWall:mergeAtOrigin:mergeAtDestination:oldWallAtOriginCPDesc:"
                 "oldWallAtDestinationCPDesc:accessor:]",
                 "pWall");
        return;
    }
    auto c = fw::make<UndoWTNewWall>();
    c->initWithActionName(localizedActionName("STR_UNDO_CREATE", ClassNames::classnameForObject(wall)), wall,
                          mergeAtOrigin, mergeAtDestination,
                          fw::Ref<CPDesc>(dynamic_cast<CPDesc*>(oldWallAtOriginCPDesc)),
                          fw::Ref<CPDesc>(dynamic_cast<CPDesc*>(oldWallAtDestinationCPDesc)), accessor, gapPlacements);
    _registerRetainedCommand(c);
}

// ---------------------------------------------------------------------------

UndoWTNewWall* UndoWTNewWall::initWithActionName(const QString& actionName, fw::Object* wall, bool mergeAtOrigin,
                                                 bool mergeAtDestination, const fw::Ref<CPDesc>& oldWallAtOriginCPDesc,
                                                 const fw::Ref<CPDesc>& oldWallAtDestinationCPDesc,
                                                 AccessorDoc& accessor, const fw::Ref<fw::Dictionary>& gapPlacements)
{
    UndoCommandBase::initWithActionName(actionName, accessor);
    auto* s = dynamic_cast<Selectable*>(wall);
    _wallUnique = nwUniqueOf(wall);
    _floorUnique = s ? s->floorUnique() : QString();
    _mergeAtOrigin = mergeAtOrigin;
    _mergeAtDestination = mergeAtDestination;
    _oldWallAtOriginCPDesc = oldWallAtOriginCPDesc;
    _oldWallAtDestinationCPDesc = oldWallAtDestinationCPDesc;
    // Not null from here on, because doExecute dereferences it without a check; no recorded
    // openings means an empty dictionary.
    _gapPlacements = gapPlacements ? gapPlacements : fw::make<fw::Dictionary>();
    return this;
}

fw::Ref<fw::Array> UndoWTNewWall::doGetDesiredFloorUniques()
{
    auto a = fw::make<fw::Array>();
    a->addObject(fw::Value(_floorUnique));
    return a;
}

// The order is fixed: describe, delete the wall, join at the origin, join at the destination, put
// the openings back, register the redo. A missing floor or wall ends the run before any change and
// without a redo. Nothing is selected, as the wall is gone.
fw::Ref<UndoCmdSelection> UndoWTNewWall::doExecute(AccessorDoc& accessor)
{
    static const char* const function = "-[UndoWTNewWall doExecute:]";
    auto& model = fw::Seam<IUndoEditorModel>::get();
    Floor* floor = floorForUnique(_floorUnique);
    auto* wall = dynamic_cast<Wall*>(floor ? model.wallForUnique(_wallUnique, accessor, floor) : nullptr);
    if (!wall) {
        fw::logf("%s - %@ == NULL", function, "wall");
        return {};
    }
    // Taken while the wall still stands: deleting it may take an end node along, and the redo
    // needs all three.
    const fw::Ref<CPDesc> wallDesc = nwDescOf(wall, accessor);
    const fw::Ref<CPDesc> originDesc = nwDescOf(wall->originNode(), accessor);
    const fw::Ref<CPDesc> destinationDesc = nwDescOf(wall->destinationNode(), accessor);
    QString abbrUnique1, abbrUnique2;
    fw::Ref<fw::Array> cpdescs1, cpdescs2;
    {
        AccessorFloor floorAccessor(floor, AccessorReason::UndoRedo, true);
        ICharacteristicCache* cache = nwCharacteristicCache(accessor);
        floorAccessor.SetCharacteristicCache(cache);
        // Strong references, because the wall that leads to these nodes is deleted below and join
        // still has to ask them whether they are valid.
        const fw::Ref<Node> origin(wall->originNode()), destination(wall->destinationNode());
        // Reads the openings named in _gapPlacements as they stand now, on the halves. This is
        // what the redo puts back, so it has to come before the joins.
        const fw::Ref<fw::Dictionary> onHalves = GapPlacement::placementsNow(*_gapPlacements, floorAccessor, floor);
        // Goes before the joins, so that the walls found at a split node are its halves and the
        // descriptions taken there leave out the drawn wall.
        model.deleteWall(wall, floorAccessor);
        // Joins the wall that was split at an end again; the split node goes with both halves.
        auto join = [&](Node* end, const CPDesc* oldWall, QString& abbrUnique, fw::Ref<fw::Array>& descs) {
            if (!end || !end->isValid())
                return;
            // The halves must still exist when they are described and when ofHalves reads their
            // slots beside the joined wall. Only then may deleteNode remove them together with the
            // node, after which the joined wall takes the slots over.
            descs = nwSplitDescs(end, floorAccessor);
            auto* joined = dynamic_cast<Wall*>(nwPaste(oldWall, cache, floorAccessor));
            abbrUnique = nwUniqueOf(joined);
            const auto places = joined ? UndoGraphEditing::WallSlots::ofHalves(end, joined->originNode(),
                                                                              joined->destinationNode(), floorAccessor)
                                      : UndoGraphEditing::WallSlots();
            model.deleteNode(end, floorAccessor);
            // The joined wall is passed twice, since it takes over from the first half and from
            // the second.
            places.handOver(joined, joined, floorAccessor);
        };
        if (_mergeAtOrigin)
            join(origin.get(), _oldWallAtOriginCPDesc.get(), abbrUnique1, cpdescs1);
        if (_mergeAtDestination)
            join(destination.get(), _oldWallAtDestinationCPDesc.get(), abbrUnique2, cpdescs2);
        // Comes after both joins, so that neither can move the openings again.
        GapPlacement::restorePlacements(*_gapPlacements, floorAccessor, floor);
        auto twin = fw::make<RedoWTNewWall>();
        twin->initWithActionName(actionName(), wallDesc, originDesc, destinationDesc, _mergeAtOrigin,
                                 _mergeAtDestination, abbrUnique1, abbrUnique2, cpdescs1, cpdescs2, floorAccessor,
                                 onHalves);
        registerOpposite(twin);
    }
    return {};
}

// ---------------------------------------------------------------------------

RedoWTNewWall* RedoWTNewWall::initWithActionName(const QString& actionName, const fw::Ref<CPDesc>& cpdescForWall,
                                                 const fw::Ref<CPDesc>& cpdescForOrigin,
                                                 const fw::Ref<CPDesc>& cpdescForDestination, bool mergeAtOrigin,
                                                 bool mergeAtDestination, const QString& abbrUnique1,
                                                 const QString& abbrUnique2, const fw::Ref<fw::Array>& cpdescs1,
                                                 const fw::Ref<fw::Array>& cpdescs2, AccessorDoc& accessor,
                                                 const fw::Ref<fw::Dictionary>& gapPlacements)
{
    UndoCommandBase::initWithActionName(actionName, accessor);
    _cpdescForWall = cpdescForWall;
    _cpdescForOrigin = cpdescForOrigin;
    _cpdescForDest = cpdescForDestination;
    _mergeAtOrigin = mergeAtOrigin;
    _mergeAtDestination = mergeAtDestination;
    _abbrUnique1 = abbrUnique1;
    _abbrUnique2 = abbrUnique2;
    _cpdescs1 = cpdescs1;
    _cpdescs2 = cpdescs2;
    _gapPlacements = gapPlacements ? gapPlacements : fw::make<fw::Dictionary>();
    return this;
}

fw::Ref<fw::Array> RedoWTNewWall::doGetDesiredFloorUniques()
{
    auto a = fw::make<fw::Array>();
    // No wall exists while this command waits, so the floor is read from its description.
    a->addObject(fw::Value(_cpdescForWall ? _cpdescForWall->floorUnique() : QString()));
    return a;
}

// Brings the ends back first and pastes the wall between them last. If an end is still missing
// after that, the wall is left out, the failure is logged and the result holds no selection.
fw::Ref<UndoCmdSelection> RedoWTNewWall::doExecute(AccessorDoc& accessor)
{
    static const char* const function = "-[RedoWTNewWall doExecute:]";
    auto& model = fw::Seam<IUndoEditorModel>::get();
    Floor* floor = _cpdescForOrigin ? floorForUnique(_cpdescForOrigin->sourceFloorUnique()) : nullptr;
    if (!floor)
        return {};
    // The accessor is a parameter because nodes are looked up through the document before the edit
    // and through the floor accessor once some have been pasted there.
    auto nodeOf = [&](const CPDesc* desc, AccessorDoc& in) {
        return desc ? dynamic_cast<Node*>(model.nodeForUnique(desc->unique(), in, floor)) : nullptr;
    };
    Node* origin = nodeOf(_cpdescForOrigin.get(), accessor);
    Node* destination = nodeOf(_cpdescForDest.get(), accessor);
    // Descriptions of the joined walls, taken just before they are cut; the next undo pastes them
    // to join the walls again.
    fw::Ref<CPDesc> keptAtOrigin, keptAtDestination;
    fw::Object* wall = nullptr;
    fw::Ref<fw::Dictionary> whole;
    {
        AccessorFloor floorAccessor(floor, AccessorReason::UndoRedo, true);
        whole = GapPlacement::placementsNow(*_gapPlacements, floorAccessor, floor);
        ICharacteristicCache* cache = nwCharacteristicCache(accessor);
        floorAccessor.SetCharacteristicCache(cache);
        // Splits the joined wall again at a missing end, or makes the missing end anew.
        auto restoreEnd = [&](Node*& end, const CPDesc* endDesc, bool merge, const QString& abbrUnique,
                              const fw::Ref<fw::Array>& descs, fw::Ref<CPDesc>& kept, const char* what) {
            if (end)
                return;
            if (merge) {
                UndoGraphEditing::WallSlots places;
                // A loose end of the joined wall goes with it and is pasted again with the halves:
                // it takes back its place in the floor's list, and the halves find it by unique.
                std::vector<std::pair<QString, qint64>> ends;
                // Description, slots and the list positions of both ends are all read ahead of
                // deleteWall, which takes away what they are read from.
                if (auto* joined = dynamic_cast<Wall*>(model.wallForUnique(abbrUnique, floorAccessor, floor))) {
                    kept = nwDescOf(joined, floorAccessor);
                    places = UndoGraphEditing::WallSlots::of(joined, floorAccessor);
                    for (Node* n : {joined->originNode(), joined->destinationNode()})
                        ends.emplace_back(n->unique(), floorAccessor.newNodes->indexOfObjectIdenticalTo(
                                                           fw::Value(static_cast<fw::Object*>(n))));
                    model.deleteWall(joined, floorAccessor);
                } else {
                    fw::logf("%s - %@ : %@", function, what, abbrUnique);
                }
                CopyPasteManager::pasteItems(descs.get(), true, true, cache, floorAccessor);
                // Lowest position first: with nodes due at 2 and 5, placing the one for 5 first
                // would let the later insert at 2 push it on to 6.
                std::sort(ends.begin(), ends.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
                for (const auto& [unique, at] : ends)
                    if (fw::Object* n = model.nodeForUnique(unique, floorAccessor, floor))
                        UndoGraphEditing::WallPlaces::moveInList(*floorAccessor.newNodes, n, at);
                if (!ends.empty())
                    floorAccessor.StagedListsReordered();
                // The slots may hold nodes that were deleted with the joined wall and pasted anew,
                // so each is pointed at the node that now has the same unique. If none is found,
                // the slot stays as it was.
                for (fw::Ref<Node>* slot : {&places.origin, &places.destination})
                    if (*slot)
                        if (auto* now = dynamic_cast<Node*>(model.nodeForUnique((*slot)->unique(), floorAccessor, floor)))
                            *slot = fw::Ref<Node>(now);
                UndoGraphEditing::handOverToHalves(places, nodeOf(endDesc, floorAccessor), floorAccessor);
            } else {
                nwPaste(endDesc, cache, floorAccessor);
            }
            // Looked up again, since a paste yields a new object; still null if that failed, which
            // the checks below catch.
            end = nodeOf(endDesc, floorAccessor);
        };
        restoreEnd(origin, _cpdescForOrigin.get(), _mergeAtOrigin, _abbrUnique1, _cpdescs1, keptAtOrigin,
                   "_mergeAtOrigin : no splitWall for unique");
        restoreEnd(destination, _cpdescForDest.get(), _mergeAtDestination, _abbrUnique2, _cpdescs2,
                   keptAtDestination, "_mergeAtDestination : no splitWall for unique");
        if (!origin)
            fw::logf("%s - %@ == NULL", function, "origin");
        else if (!destination)
            fw::logf("%s - %@ == NULL", function, "dest");
        else
            wall = nwPaste(_cpdescForWall.get(), cache, floorAccessor);
        GapPlacement::restorePlacements(*_gapPlacements, floorAccessor, floor);
    }
    // The kept descriptions become the old walls of the next undo, and whole becomes the openings
    // it puts back.
    auto twin = fw::make<UndoWTNewWall>();
    twin->initWithActionName(actionName(), wall, _mergeAtOrigin, _mergeAtDestination, keptAtOrigin, keptAtDestination,
                             accessor, whole);
    registerOpposite(twin);
    return wall ? UndoCmdSelection::selectionWithItem(wall, UndoCmdSelection::PlanItems) : fw::Ref<UndoCmdSelection>();
}
