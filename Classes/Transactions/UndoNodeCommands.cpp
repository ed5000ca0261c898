/*
 * Undoes and redoes the drag of a wall node in three forms: moved freely, joined to another node,
 * or joined to a wall that is cut at that point. Each form is a pair of commands, and running one
 * builds and registers its opposite from the state that held before the run. Objects are kept as
 * uniques, identifiers or descriptions and looked up at each run, since joins delete and remake
 * them. The gap positions around the move travel with each command and are written back after the
 * geometry has changed. A floor or node that is not found ends the run without an opposite.
 */
#include "Classes/Transactions/UndoNodeCommands.h"

#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/UndoEditorSeams.h"
#include "Classes/Transactions/UndoGapUtils.h"
#include "Classes/Transactions/UndoMoveUtils.h"
#include "Classes/Transactions/CPDesc.h"
#include "Classes/Transactions/CopyPasteManager.h"
#include "Classes/Transactions/GapGeometrics.h"
#include "Classes/Transactions/GapSplit.h"
#include "Classes/Transactions/UndoGraphEditing.h"

#include "Classes/Model/Wall.h"

#include "Classes/Model/Node.h"

#include "Platform/Core/Log.h"

FW_DEFINE_CLASS(UndoMoveNodeAndDontConnectBase, UndoEditorCmd, fw::Abstract)
FW_DEFINE_CLASS(UndoMoveNodeAndDontConnect, UndoMoveNodeAndDontConnectBase, fw::NotArchivable)
FW_DEFINE_CLASS(RedoMoveNodeAndDontConnect, UndoMoveNodeAndDontConnectBase, fw::NotArchivable)

UndoMoveNodeAndDontConnectBase* UndoMoveNodeAndDontConnectBase::initWithActionName(
    const QString& actionName, fw::Object* node, fw::Point vector, const fw::Ref<fw::Dictionary>& influencedGapPositions,
    AccessorDoc& accessor)
{
    UndoCommandBase::initWithActionName(actionName, accessor);
    auto* n = dynamic_cast<Node*>(node);
    if (!influencedGapPositions)
        fw::logf("%s - %@ == NULL", "-[UndoMoveNodeAndDontConnect initWithActionName:node:vector:influencedGapPositions:accessor:]",
                 "pInfluencedGapPositions");
    _floorUnique = n ? n->floorUnique() : QString();
    // Identifiers instead of pointers, so that a later run finds the objects that carry them by
    // then. The set is worked out once, here, from the node, and doExecute works on that set.
    _identifiers = SelectableIdentifier::selectableIdentifiers(
        *fw::Seam<IUndoEditorModel>::get().draggingDependencies(*arrayWith({node}), accessor));
    _nodeUnique = n ? n->unique() : QString();
    // The shift this command applies when run, added to the current origin: (-30, 10) takes a node
    // from (130, 40) to (100, 50), and the opposite command gets (30, -10).
    _nodeVector = vector;
    _influencedGapPositions = influencedGapPositions ? influencedGapPositions : fw::make<fw::Dictionary>();
    return this;
}

fw::Ref<fw::Array> UndoMoveNodeAndDontConnectBase::doGetDesiredFloorUniques()
{
    auto a = fw::make<fw::Array>();
    a->addObject(fw::Value(_floorUnique));
    return a;
}

// Works in three passes: all origins first, then the recorded gap positions, so that these have
// the last word over whatever the moves did to the gaps, and the change notices at the end.
void UndoMoveNodeAndDontConnectBase::_moveInFloorAccessor(Floor* floor, const fw::Array& items)
{
    AccessorFloor accessor(floor, AccessorReason::UndoRedo, true);
    for (const fw::Value& v : items)
        if (auto* g = v.as<GraphicsBaseObject>()) {
            const fw::Point o = g->origin();
            UndoMoveUtils::applyOrigin(fw::Point(o.x + _nodeVector.x, o.y + _nodeVector.y), g);
        }
    UndoGapUtils::restoreInfluencedGapPositions(_influencedGapPositions.get(), accessor, floor);
    // A key-path write of the origin drops the lines around it but leaves the surfaces to the
    // room update: surviving rooms learn of it here.
    for (const fw::Value& v : items)
        if (auto* s = v.as<Selectable>())
            s->triggerWNCChange();
}

// The positions come from the caller, because they must be read before the move while the twin may
// be built after it. The negated vector makes a run and its counter-run cancel out.
fw::Ref<UndoMoveNodeAndDontConnectBase> UndoMoveNodeAndDontConnectBase::_twinFor(
    fw::Object* node, const fw::Ref<fw::Dictionary>& positions, AccessorDoc& accessor) const
{
    fw::Ref<UndoMoveNodeAndDontConnectBase> twin = _makeOpposite();
    twin->initWithActionName(actionName(), node, fw::Point(-_nodeVector.x, -_nodeVector.y), positions, accessor);
    return twin;
}

fw::Ref<UndoCmdSelection> UndoMoveNodeAndDontConnect::doExecute(AccessorDoc& accessor)
{
    Floor* floor = floorForUnique(_floorUnique);
    if (!floor)
        return {};
    fw::Object* node = fw::Seam<IUndoEditorModel>::get().nodeForUnique(_nodeUnique, accessor, floor);
    // Read before the move, as these are the positions the redo has to bring back.
    const fw::Ref<fw::Dictionary> positions = UndoGapUtils::unkeptInfluencedGapPositions(node);
    const fw::Ref<fw::Array> items = SelectableIdentifier::selectables(*_identifiers, accessor);
    _moveInFloorAccessor(floor, *items);
    if (!node) {
        fw::logf("%s - %@ == NULL", "-[UndoMoveNodeAndDontConnect doExecute:]", "node");
        return {};
    }
    registerOpposite(_twinFor(node, positions, accessor));
    return UndoCmdSelection::selectionWithItem(node, UndoCmdSelection::PlanItems);
}

fw::Ref<UndoCmdSelection> RedoMoveNodeAndDontConnect::doExecute(AccessorDoc& accessor)
{
    Floor* floor = floorForUnique(_floorUnique);
    if (!floor)
        return {};
    fw::Object* node = fw::Seam<IUndoEditorModel>::get().nodeForUnique(_nodeUnique, accessor, floor);
    const fw::Ref<fw::Array> items = SelectableIdentifier::selectables(*_identifiers, accessor);
    // Checked before anything moves, so a missing node leaves the floor as it is.
    if (!node) {
        fw::logf("%s - %@ == NULL", "-[RedoMoveNodeAndDontConnect doExecute:]", "node");
        return {};
    }
    // The gap positions are read inside this call, so it has to stay ahead of the move.
    registerOpposite(_twinFor(node, UndoGapUtils::unkeptInfluencedGapPositions(node), accessor));
    _moveInFloorAccessor(floor, *items);
    return UndoCmdSelection::selectionWithItem(node, UndoCmdSelection::PlanItems);
}

// Each concrete class makes the other one, which lets the shared _twinFor build the right twin
// without knowing the direction.
fw::Ref<UndoMoveNodeAndDontConnectBase> UndoMoveNodeAndDontConnect::_makeOpposite() const
{
    return fw::make<RedoMoveNodeAndDontConnect>();
}
fw::Ref<UndoMoveNodeAndDontConnectBase> RedoMoveNodeAndDontConnect::_makeOpposite() const
{
    return fw::make<UndoMoveNodeAndDontConnect>();
}

// ---------------------------------------------------------------------------
// A free wall end joined to another node

FW_DEFINE_CLASS(UndoMoveNodeAndConnect, UndoEditorCmd, fw::NotArchivable)
FW_DEFINE_CLASS(RedoMoveNodeAndConnect, UndoEditorCmd, fw::NotArchivable)
FW_DEFINE_CLASS(UndoMoveNodeAndConnectToWallBase, UndoEditorCmd, fw::Abstract)
FW_DEFINE_CLASS(UndoMoveNodeAndConnectToWall, UndoMoveNodeAndConnectToWallBase, fw::NotArchivable)
FW_DEFINE_CLASS(RedoMoveNodeAndConnectToWall, UndoMoveNodeAndConnectToWallBase, fw::NotArchivable)

namespace {
// The influence centre's gaps as they stand now; a missing centre records none.
fw::Ref<fw::Dictionary> ncCenterPositions(const QString& centerUnique, AccessorDoc& accessor, Floor* floor,
                                          const char* op)
{
    // An empty unique is not looked up at all. Like a node that is not found, it gives an empty
    // dictionary and not null, so callers can pass the result straight on.
    fw::Object* center = centerUnique.isEmpty() ? nullptr
                                                : fw::Seam<IUndoEditorModel>::get().nodeForUnique(centerUnique, accessor, floor);
    if (!center) {
        fw::logf("%s - %@ == NULL", op, "influenceCenterNode");
        return fw::make<fw::Dictionary>();
    }
    return UndoGapUtils::unkeptInfluencedGapPositions(center);
}
void ncLogMissingArguments(const char* op, const QString& centerUnique, const fw::Dictionary* positions)
{
    if (centerUnique.isEmpty())
        fw::logf("%s - %@ == NULL", op, "pInfluenceCenterUnique");
    if (!positions)
        fw::logf("%s - %@ == NULL", op, "pInfluencedGapPositions");
}
// Null entries and objects that are no Selectable drop out at the cast, so callers need not test
// them.
void ncTouch(std::initializer_list<fw::Object*> items)
{
    for (fw::Object* i : items)
        if (auto* s = dynamic_cast<Selectable*>(i))
            s->triggerWNCChange();
}
}  // namespace

// Must be built while the node is still apart from the anchor: it describes the free node with its
// single wall and notes the walls the anchor has by itself. The point argument is not used; the
// place to return to is read from the node.
UndoMoveNodeAndConnect* UndoMoveNodeAndConnect::initWithActionName(
    const QString& actionName, fw::Object* node, fw::Point, fw::Object* anchorNode, const QString& influenceCenterUnique,
    const fw::Ref<fw::Dictionary>& influencedGapPositions, AccessorDoc& accessor)
{
    static const char* const op = "-[UndoMoveNodeAndConnect "
                                  "initWithActionName:node:vector:anchorNode:influenceCenterUnique:influencedGapPositions:accessor:]";
    UndoCommandBase::initWithActionName(actionName, accessor);
    ncLogMissingArguments(op, influenceCenterUnique, influencedGapPositions.get());
    if (!anchorNode)
        fw::logf("%s - %@ == NULL", op, "pAnchorNode");
    auto* n = dynamic_cast<Node*>(node);
    _floorUnique = n ? n->floorUnique() : QString();
    _nodeUnique = UndoGraphEditing::uniqueOf(node);
    _anchorUnique = UndoGraphEditing::uniqueOf(anchorNode);
    _influenceCenterUnique = influenceCenterUnique;
    _influencedGapPositions = influencedGapPositions ? influencedGapPositions : fw::make<fw::Dictionary>();
    // With walls A and B at the anchor now and A, B and C after the join, the undo recognises C as
    // the wall to remove because it is not in this list.
    if (auto* anchor = dynamic_cast<Node*>(anchorNode))
        for (const fw::Ref<Wall>& w : anchor->walls())
            _untouchedWallUniques << w->unique();
    _cpdescs = fw::make<fw::Array>();
    _cpdescs->addObject(fw::Value(UndoGraphEditing::descOf(node, accessor)));
    // A free end has one wall. With any other number the node alone is described, and the undo has
    // no wall to paste.
    if (n && n->walls().size() == 1)
        _cpdescs->addObject(fw::Value(UndoGraphEditing::descOf(n->walls().front().get(), accessor)));
    else
        fw::logf("%s - %@ : %i", op, "[singleWalls count] != 1", n ? int(n->walls().size()) : 0);
    // During a drag the stored begin point is where the node came from, say (0, 0) for a node now
    // at (40, 0), and that is the target. Where no begin point is stored, as can be when a redo
    // builds this command, the current origin serves.
    const fw::Value begin = n ? n->originAtBeginMoveObject() : fw::Value();
    _targetPoint = begin.is(fw::Value::Type::Point) ? begin.toPoint() : (n ? n->origin() : fw::Point());
    _nodePlaces = UndoGraphEditing::WallPlaces::of(n, accessor);
    return this;
}

fw::Ref<fw::Array> UndoMoveNodeAndConnect::doGetDesiredFloorUniques() { return UndoGraphEditing::floorList(_floorUnique); }

// Remakes the free node and its wall, moves the node to its target point, then removes the wall
// that the join left at the anchor. On the way it collects what the redo needs: the gap positions
// as they stand joined, and descriptions of the joined wall and its ends.
fw::Ref<UndoCmdSelection> UndoMoveNodeAndConnect::doExecute(AccessorDoc& accessor)
{
    static const char* const op = "-[UndoMoveNodeAndConnect doExecute:]";
    auto& model = fw::Seam<IUndoEditorModel>::get();
    Floor* floor = floorForUnique(_floorUnique);
    if (!floor)
        return {};
    const fw::Ref<fw::Dictionary> positions = ncCenterPositions(_influenceCenterUnique, accessor, floor, op);
    auto kept = fw::make<fw::Array>();
    fw::Object* node = nullptr;
    {
        UndoGraphEditing::FloorEdit edit(floor, accessor);
        auto descs = fw::make<fw::Array>();
        for (const fw::Value& d : *_cpdescs)
            descs->addObject(fw::Value(CPDesc::cpdescWithTemplate(d.as<CPDesc>())));
        edit.paste(descs.get());
        node = model.nodeForUnique(_nodeUnique, edit.accessor, floor);
        // The description may have been taken with the node at the drop point, so the pasted node
        // still has to go to where the drag began.
        UndoMoveUtils::applyOrigin(_targetPoint, node);
        auto* anchor = dynamic_cast<Node*>(model.nodeForUnique(_anchorUnique, edit.accessor, floor));
        Wall* made = nullptr;
        if (!anchor)
            fw::logf("%s - %@ == NULL", op, "anchorNode");
        else
            for (const fw::Ref<Wall>& w : anchor->walls())
                if (!_untouchedWallUniques.contains(w->unique()))
                    made = w.get();
        if (anchor && !made)
            fw::logf("%s - %@ == NULL", op, "rmWall");
        // Both ends and the wall are described before the deletion, since deleteWall can take an
        // end along and the redo pastes from these three.
        if (made) {
            for (fw::Object* item : {static_cast<fw::Object*>(made->originNode()),
                                     static_cast<fw::Object*>(made->destinationNode()), static_cast<fw::Object*>(made)})
                kept->addObject(fw::Value(UndoGraphEditing::descOf(item, accessor)));
            model.deleteWall(made, edit.accessor);
        }
        // Waits until the node's own wall is back and the joined one is gone; the gap positions
        // follow, and the change notices come last.
        _nodePlaces.restore(edit.accessor, floor);
        UndoGapUtils::restoreInfluencedGapPositions(_influencedGapPositions.get(), edit.accessor, floor);
        if (auto* n = dynamic_cast<Node*>(node)) {
            ncTouch({n});
            for (const fw::Ref<Wall>& w : n->walls())
                ncTouch({w.get()});
        }
    }
    if (!node) {
        fw::logf("%s - %@ == NULL", op, "node");
        return {};
    }
    auto twin = fw::make<RedoMoveNodeAndConnect>();
    twin->initWithActionName(actionName(), node, model.nodeForUnique(_anchorUnique, accessor, floor), fw::Point(), kept,
                             _influenceCenterUnique, positions, accessor);
    registerOpposite(twin);
    return UndoCmdSelection::selectionWithItem(node, UndoCmdSelection::PlanItems);
}

RedoMoveNodeAndConnect* RedoMoveNodeAndConnect::initWithActionName(
    const QString& actionName, fw::Object* node, fw::Object* anchorNode, fw::Point, const fw::Ref<fw::Array>& keptCPDescs,
    const QString& influenceCenterUnique, const fw::Ref<fw::Dictionary>& influencedGapPositions, AccessorDoc& accessor)
{
    static const char* const op = "-[RedoMoveNodeAndConnect initWithActionName:node:anchorNode:vector:keptCPDescs:"
                                  "influenceCenterUnique:influencedGapPositions:accessor:]";
    UndoCommandBase::initWithActionName(actionName, accessor);
    ncLogMissingArguments(op, influenceCenterUnique, influencedGapPositions.get());
    if (!anchorNode)
        fw::logf("%s - %@ == NULL", op, "pAnchorNode");
    auto* n = dynamic_cast<Node*>(node);
    _floorUnique = n ? n->floorUnique() : QString();
    _nodeUnique = UndoGraphEditing::uniqueOf(node);
    _anchorUnique = UndoGraphEditing::uniqueOf(anchorNode);
    _keptCPDescs = keptCPDescs ? keptCPDescs : fw::make<fw::Array>();
    _influenceCenterUnique = influenceCenterUnique;
    _influencedGapPositions = influencedGapPositions ? influencedGapPositions : fw::make<fw::Dictionary>();
    return this;
}

fw::Ref<fw::Array> RedoMoveNodeAndConnect::doGetDesiredFloorUniques() { return UndoGraphEditing::floorList(_floorUnique); }

// Joins by replacement: the kept wall to the anchor is pasted and the free node deleted, which
// takes the node's old wall with it. As the node is gone afterwards, no selection is returned.
fw::Ref<UndoCmdSelection> RedoMoveNodeAndConnect::doExecute(AccessorDoc& accessor)
{
    static const char* const op = "-[RedoMoveNodeAndConnect doExecute:]";
    auto& model = fw::Seam<IUndoEditorModel>::get();
    Floor* floor = floorForUnique(_floorUnique);
    fw::Object* node = floor ? model.nodeForUnique(_nodeUnique, accessor, floor) : nullptr;
    if (!node) {
        fw::logf("%s - %@ == NULL", op, "node");
        return {};
    }
    fw::Object* anchor = _anchorUnique.isEmpty() ? nullptr : model.nodeForUnique(_anchorUnique, accessor, floor);
    const fw::Ref<fw::Dictionary> positions = ncCenterPositions(_influenceCenterUnique, accessor, floor, op);
    UndoGraphEditing::FloorEdit edit(floor, accessor);
    // Built before the join, because the undo's initialiser reads the node's single wall, its
    // origin and the anchor's list of walls, and the steps below change these.
    auto twin = fw::make<UndoMoveNodeAndConnect>();
    twin->initWithActionName(actionName(), node, fw::Point(), anchor, _influenceCenterUnique, positions, edit.accessor);
    registerOpposite(twin);
    if (anchor) {
        // Paste first, delete second: the far end of the moving wall then has the new wall before
        // it loses the old one, and is at no moment a node without walls.
        const fw::Ref<fw::Array> made = edit.paste(_keptCPDescs.get());
        model.deleteNode(node, edit.accessor);
        for (const fw::Value& v : *made)
            ncTouch({v.toObject()});
    } else {
        fw::logf("%s - %@ == NULL", op, "anchorNode");
    }
    UndoGapUtils::restoreInfluencedGapPositions(_influencedGapPositions.get(), edit.accessor, floor);
    return {};
}

// ---------------------------------------------------------------------------
// A free wall end joined to a wall

UndoMoveNodeAndConnectToWallBase* UndoMoveNodeAndConnectToWallBase::initWithActionName(
    const QString& actionName, fw::Object* node, fw::Point nodeOrigin, const fw::Ref<CPDesc>& anchorWallCPDesc,
    const QString& movingWallUnique, const QString& influenceCenterUnique,
    const fw::Ref<fw::Dictionary>& influencedGapPositions, AccessorDoc& accessor)
{
    // Serves both directions. nodeOrigin is the place where this command puts the node when run:
    // the start of the drag for the undo, the cutting point on the wall for the redo. The anchor
    // wall's description passes unchanged from twin to twin, so its unique is the lasting name of
    // the uncut wall.
    UndoCommandBase::initWithActionName(actionName, accessor);
    ncLogMissingArguments("-[UndoMoveNodeAndConnectToWall initWithActionName:node:nodeOrigin:anchorWallCPDesc:"
                          "movingWallUnique:influenceCenterUnique:influencedGapPositions:accessor:]",
                          influenceCenterUnique, influencedGapPositions.get());
    auto* n = dynamic_cast<Node*>(node);
    _floorUnique = n ? n->floorUnique() : QString();
    _nodeUnique = UndoGraphEditing::uniqueOf(node);
    _nodeOrigin = nodeOrigin;
    _anchorWallCPDesc = anchorWallCPDesc;
    _movingWallUnique = movingWallUnique;
    _influenceCenterUnique = influenceCenterUnique;
    _influencedGapPositions = influencedGapPositions ? influencedGapPositions : fw::make<fw::Dictionary>();
    return this;
}

fw::Ref<fw::Array> UndoMoveNodeAndConnectToWallBase::doGetDesiredFloorUniques() { return UndoGraphEditing::floorList(_floorUnique); }

QString UndoMoveNodeAndConnectToWallBase::debugString() const
{
    return QStringLiteral("\r") + fw::format("  _floorUnique = %@\r", _floorUnique) +
        fw::format("  _nodeUnique = %@\r", _nodeUnique) + fw::format("  _nodeOrigin = %@\r", fw::Value(_nodeOrigin)) +
        fw::format("  _anchorWallCPDesc = %@\r", _anchorWallCPDesc ? _anchorWallCPDesc->unique() : QString()) +
        fw::format("  _movingWallUnique = %@\r", _movingWallUnique) +
        fw::format("  _influencedGapPositions = %i\r", int(_influencedGapPositions ? _influencedGapPositions->count() : 0));
}

// Replaces the wall by two that meet at the node. Both are pasted from one description, origin to
// node and node to destination, so the direction is kept: a wall from (0, 0) to (100, 0) cut at
// (40, 0) gives (0, 0) to (40, 0) and (40, 0) to (100, 0). The halves are returned in that order,
// fewer than two if a paste fails, none if the node, the wall or one of its ends is null.
std::vector<Wall*> UndoMoveNodeAndConnectToWallBase::connectNodeToWall(Node* node, Wall* wall, fw::Point point,
                                                                       bool identicalIDs, AccessorFloor& accessor)
{
    if (!node || !wall || !wall->originNode() || !wall->destinationNode()) {
        fw::logf("%s - %@", "+[UndoMoveNodeAndConnectToWall connectNodeToWall:wall:point:accessor:]", "invalid parameters!");
        return {};
    }
    auto& model = fw::Seam<IUndoEditorModel>::get();
    AccessorServices* services = accessor.services.get();
    const fw::Ref<Node> origin(wall->originNode()), destination(wall->destinationNode());
    // The split of the openings and the description are taken from the whole wall, so both must
    // precede deleteWall; redock uses the split once the halves stand.
    const fw::Ref<GapSplit> split = GapSplit::gapSplitWithWall(wall, point);
    const fw::Ref<CPDesc> desc = UndoGraphEditing::descOf(wall, accessor);
    // None of the three may go while it has no wall for a moment.
    node->lockNode(services);
    origin->lockNode(services);
    destination->lockNode(services);
    // Before the pastes, so that the halves meet at the cut and not at the node's old place.
    UndoMoveUtils::applyOrigin(point, node);
    const auto places = UndoGraphEditing::WallSlots::of(wall, accessor);
    model.deleteWall(wall, accessor);
    ICharacteristicCache* cache = accessor.characteristicCache;
    std::vector<Wall*> halves;
    for (const auto& [from, to] : {std::pair<Node*, Node*>{origin.get(), node}, std::pair<Node*, Node*>{node, destination.get()}})
        if (auto* half = dynamic_cast<Wall*>(CopyPasteManager::pasteSingleWall(CPDesc::cpdescWithTemplate(desc.get()).get(),
                                                                               from, to, identicalIDs, true, cache, accessor)))
            halves.push_back(half);
    if (halves.size() == 2)
        places.handOver(halves[0], halves[1], accessor);
    // Each lock above is paired with an unlock here; a return added in between would leave the
    // three nodes locked.
    node->unlockNode(services);
    origin->unlockNode(services);
    destination->unlockNode(services);
    split->redock(accessor);
    for (Wall* half : halves)
        half->triggerWNCChange();
    return halves;
}

// Gathers the openings of several walls in one dictionary, so that one restorePlacements call can
// put them all back.
fw::Ref<fw::Dictionary> UndoMoveNodeAndConnectToWallBase::_placementsOfWalls(const std::vector<Wall*>& walls)
{
    auto placements = fw::make<fw::Dictionary>();
    for (Wall* w : walls) {
        const fw::Ref<fw::Dictionary> ofWall = GapPlacement::placementsOfWallGaps(w);
        for (const auto& entry : ofWall->entries())
            placements->setObject(entry.second, entry.first);
    }
    return placements;
}

// Registers the opposite of the running command: undo true makes a redo, false an undo. The
// origin, positions and placements passed in must describe the state before the run, as they are
// what the twin will restore. Only an undo with a node yields a selection.
fw::Ref<UndoCmdSelection> UndoMoveNodeAndConnectToWallBase::_finish(fw::Object* node, fw::Point origin,
                                                                   const fw::Ref<fw::Dictionary>& positions,
                                                                   const fw::Ref<fw::Dictionary>& placements, bool undo,
                                                                   AccessorDoc& accessor)
{
    fw::Ref<UndoMoveNodeAndConnectToWallBase> twin;
    if (undo)
        twin = fw::make<RedoMoveNodeAndConnectToWall>();
    else
        twin = fw::make<UndoMoveNodeAndConnectToWall>();
    // The qualified name runs the base initialiser. The one in UndoMoveNodeAndConnectToWall would
    // also look up the anchor wall and gather its openings, which the caller has already done.
    twin->UndoMoveNodeAndConnectToWallBase::initWithActionName(actionName(), node, origin, _anchorWallCPDesc,
                                                               _movingWallUnique, _influenceCenterUnique, positions,
                                                               accessor);
    twin->_wallGapPlacements = placements;
    registerOpposite(twin);
    return undo && node ? UndoCmdSelection::selectionWithItem(node, UndoCmdSelection::PlanItems) : fw::Ref<UndoCmdSelection>();
}

UndoMoveNodeAndConnectToWall* UndoMoveNodeAndConnectToWall::initWithActionName(
    const QString& actionName, fw::Object* node, fw::Point nodeOrigin, const fw::Ref<CPDesc>& anchorWallCPDesc,
    const QString& movingWallUnique, const QString& influenceCenterUnique,
    const fw::Ref<fw::Dictionary>& influencedGapPositions, AccessorDoc& accessor)
{
    static const char* const op = "-[UndoMoveNodeAndConnectToWall initWithActionName:node:nodeOrigin:anchorWallCPDesc:"
                                  "movingWallUnique:influenceCenterUnique:influencedGapPositions:accessor:]";
    UndoMoveNodeAndConnectToWallBase::initWithActionName(actionName, node, nodeOrigin, anchorWallCPDesc, movingWallUnique,
                                                         influenceCenterUnique, influencedGapPositions, accessor);
    if (!node)
        fw::logf("%s - %@ == NULL", op, "pNode");
    if (!anchorWallCPDesc)
        fw::logf("%s - %@ == NULL", op, "pAnchorWallCPDesc");
    auto* n = dynamic_cast<Node*>(node);
    // The wall is searched for on the node's floor, so without a node, a floor or a description
    // there is no lookup.
    auto* anchor = n && anchorWallCPDesc && n->floor()
        ? dynamic_cast<Wall*>(fw::Seam<IUndoEditorModel>::get().wallForUnique(anchorWallCPDesc->unique(), accessor, n->floor()))
        : nullptr;
    if (n && anchorWallCPDesc && n->floor() && !anchor)
        fw::logf("%s - %@ == NULL ( %@ )", op, "anchorWall", anchorWallCPDesc->unique());
    // Made before the cut: the wall's openings as they stand whole.
    _wallGapPlacements = _placementsOfWalls({anchor});
    return this;
}

// Runs in three stages: one edit moves the node back and pastes the whole wall, deleteItems
// removes the halves, and a second edit hands the slots over and restores the openings. The moving
// wall stays at the node throughout and is told from the halves by its unique.
fw::Ref<UndoCmdSelection> UndoMoveNodeAndConnectToWall::doExecute(AccessorDoc& accessor)
{
    static const char* const op = "-[UndoMoveNodeAndConnectToWall doExecute:]";
    auto& model = fw::Seam<IUndoEditorModel>::get();
    Floor* floor = floorForUnique(_floorUnique);
    auto* node = dynamic_cast<Node*>(floor ? model.nodeForUnique(_nodeUnique, accessor, floor) : nullptr);
    if (!node || !_anchorWallCPDesc) {
        fw::logf("%s - %@ == NULL", op, !node ? "node" : "anchorWallCPDesc");
        return {};
    }
    fw::Object* moving = model.wallForUnique(_movingWallUnique, accessor, floor);
    if (!moving)
        fw::logf("%s - %@ == NULL", op, "movingWall");
    auto halves = fw::make<fw::Array>();
    std::vector<Wall*> halfWalls;
    for (const fw::Ref<Wall>& w : node->walls())
        if (w.get() != moving) {
            halves->addObject(fw::Value(w.get()));
            halfWalls.push_back(w.get());
        }
    // The openings on the halves, the node's place on the wall and the gap positions are all read
    // before the first edit, because the redo has to bring back the cut state.
    const fw::Ref<fw::Dictionary> cut = _placementsOfWalls(halfWalls);
    const fw::Point noted = node->origin();
    const fw::Ref<fw::Dictionary> positions = ncCenterPositions(_influenceCenterUnique, accessor, floor, op);
    fw::Object* anchor = nullptr;
    UndoGraphEditing::WallSlots places;
    {
        UndoGraphEditing::FloorEdit edit(floor, accessor);
        UndoMoveUtils::applyOrigin(_nodeOrigin, node);
        // The whole wall goes in while the halves still stand: its outer ends are then never
        // without a wall, and ofHalves can read the slots with halves and whole side by side.
        anchor = CopyPasteManager::pasteItem(CPDesc::cpdescWithTemplate(_anchorWallCPDesc.get()).get(), true, true,
                                             edit.cache, edit.accessor);
        if (auto* whole = dynamic_cast<Wall*>(anchor))
            places = UndoGraphEditing::WallSlots::ofHalves(node, whole->originNode(), whole->destinationNode(),
                                                           edit.accessor);
    }
    deleteItems(*halves);
    {
        UndoGraphEditing::FloorEdit edit(floor, accessor);
        if (auto* whole = dynamic_cast<Wall*>(anchor))
            places.handOver(whole, whole, edit.accessor);
        // Influenced positions first, wall openings second, so a gap recorded in both ends up with
        // its wall placement.
        UndoGapUtils::restoreInfluencedGapPositions(_influencedGapPositions.get(), edit.accessor, floor);
        if (_wallGapPlacements)
            GapPlacement::restorePlacements(*_wallGapPlacements, edit.accessor, floor);
        ncTouch({anchor, node});
    }
    // For a drag from (0, 0) to (40, 20), _nodeOrigin is (0, 0) and noted is (40, 20), which
    // becomes the redo's cutting point.
    return _finish(node, noted, positions, cut, true, accessor);
}

// Cuts the wall again at the recorded point through connectNodeToWall. The halves it returns are
// not kept, for the next undo finds them among the node's walls.
fw::Ref<UndoCmdSelection> RedoMoveNodeAndConnectToWall::doExecute(AccessorDoc& accessor)
{
    static const char* const op = "-[RedoMoveNodeAndConnectToWall doExecute:]";
    auto& model = fw::Seam<IUndoEditorModel>::get();
    Floor* floor = floorForUnique(_floorUnique);
    auto* node = dynamic_cast<Node*>(floor ? model.nodeForUnique(_nodeUnique, accessor, floor) : nullptr);
    if (!node || !_anchorWallCPDesc) {
        fw::logf("%s - %@ == NULL", op, !node ? "node" : "anchorWallCPDesc");
        return {};
    }
    const fw::Point current = node->origin();
    const fw::Ref<fw::Dictionary> positions = ncCenterPositions(_influenceCenterUnique, accessor, floor, op);
    auto* whole = dynamic_cast<Wall*>(model.wallForUnique(_anchorWallCPDesc->unique(), accessor, floor));
    // Registered ahead of the cut, while the wall is whole and the node still free, since that is
    // the state the undo must restore. The result is dropped, as a redo gets no selection from it.
    _finish(node, current, positions, _placementsOfWalls({whole}), false, accessor);
    UndoGraphEditing::FloorEdit edit(floor, accessor);
    auto* anchor = dynamic_cast<Wall*>(model.wallForUnique(_anchorWallCPDesc->unique(), edit.accessor, floor));
    if (!anchor) {
        fw::logf("%s - %@ == NULL", op, "anchorWall");
        return {};
    }
    connectNodeToWall(node, anchor, _nodeOrigin, true, edit.accessor);
    // After the cut, because connectNodeToWall redocks the openings itself and the recorded places
    // must have the last word.
    UndoGapUtils::restoreInfluencedGapPositions(_influencedGapPositions.get(), edit.accessor, floor);
    if (_wallGapPlacements)
        GapPlacement::restorePlacements(*_wallGapPlacements, edit.accessor, floor);
    return {};
}
