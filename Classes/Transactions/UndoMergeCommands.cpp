/*
 * Undoes and redoes the two kinds of node merge on one floor. A command finds its floor and its
 * wall or node by unique, and returns without changing or recording anything if that fails.
 * Otherwise it describes what is about to vanish, then within a FloorEdit pastes the descriptions
 * it carries, removes the items they replace and puts openings back in place. It hands the fresh
 * descriptions to a twin of the opposite class, so each undo feeds the next redo and the reverse.
 * The steps are linked by uniques and not by pointers, because pasting and deleting replace the
 * objects themselves.
 */
#include "Classes/Transactions/UndoMergeCommands.h"

#include "Classes/Transactions/GapGeometrics.h"
#include "Classes/Transactions/UndoEditorSeams.h"
#include "Classes/Transactions/UndoGapUtils.h"
#include "Classes/Transactions/UndoGraphEditing.h"
#include "Classes/Transactions/UndoMoveUtils.h"

#include "Classes/Model/Gap.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"

#include "Platform/Core/Log.h"

FW_DEFINE_CLASS(UndoMerge1Node, UndoEditorCmd, fw::NotArchivable)
FW_DEFINE_CLASS(RedoMerge1Node, UndoEditorCmd, fw::NotArchivable)
FW_DEFINE_CLASS(UndoMerge2Nodes, UndoEditorCmd, fw::NotArchivable)
FW_DEFINE_CLASS(RedoMerge2Nodes, UndoEditorCmd, fw::NotArchivable)

namespace {
// The descriptions of a wall's two nodes and of the wall itself, in this order.
fw::Ref<fw::Array> mcWallWithNodes(Wall* wall, AccessorDoc& accessor)
{
    // The nodes come before the wall because the wall names them as its ends. The other lists
    // built for pasting in this code keep the same order, nodes first and walls after.
    auto descs = fw::make<fw::Array>();
    for (fw::Object* item : {static_cast<fw::Object*>(wall->originNode()), static_cast<fw::Object*>(wall->destinationNode()),
                             static_cast<fw::Object*>(wall)})
        descs->addObject(fw::Value(UndoGraphEditing::descOf(item, accessor)));
    return descs;
}
}  // namespace

// ---------------------------------------------------------------------------
// A node between two walls

UndoMerge1Node* UndoMerge1Node::initWithActionName(const QString& actionName, const QString& floorUnique,
                                                   const QString& abbrWallUnique, const QString& mergedNodeUnique,
                                                   const fw::Ref<fw::Array>& cpdescs,
                                                   const fw::Ref<fw::Dictionary>& originsForGapUniques,
                                                   const UndoGraphEditing::WallPlaces& wallPlaces, AccessorDoc& accessor)
{
    static const char* const op =
        "-[UndoMerge1Node initWithActionName:floorUnique:abbrWallUnique:mergedNodeUnique:cpdescs:originsForGapUniques:accessor:]";
    _wallPlaces = wallPlaces;
    UndoCommandBase::initWithActionName(actionName, accessor);
    // Missing uniques are only logged and the command is still built; it is doExecute that gives
    // up when the wall cannot be found.
    if (floorUnique.isEmpty())
        fw::logf("%s - %@ == NULL", op, "pFloorUnique");
    if (abbrWallUnique.isEmpty())
        fw::logf("%s - %@ == NULL", op, "pAbbrWallUnique");
    if (mergedNodeUnique.isEmpty())
        fw::logf("%s - %@ == NULL", op, "pMergedNodeUnique");
    _floorUnique = floorUnique;
    _abbrWallUnique = abbrWallUnique;
    _mergedNodeUnique = mergedNodeUnique;
    // Null collections become empty ones, so doExecute can paste and loop without checking them.
    _cpdescs = cpdescs ? cpdescs : fw::make<fw::Array>();
    _originsForGapUniques = originsForGapUniques ? originsForGapUniques : fw::make<fw::Dictionary>();
    return this;
}

fw::Ref<fw::Array> UndoMerge1Node::doGetDesiredFloorUniques() { return UndoGraphEditing::floorList(_floorUnique); }

fw::Ref<UndoCmdSelection> UndoMerge1Node::doExecute(AccessorDoc& accessor)
{
    auto& model = fw::Seam<IUndoEditorModel>::get();
    Floor* floor = floorForUnique(_floorUnique);
    // Without a floor the lookup is skipped and merged stays null, so both failures end in the
    // return below, before any change and before a twin is registered.
    auto* merged = dynamic_cast<Wall*>(floor ? model.wallForUnique(_abbrWallUnique, accessor, floor) : nullptr);
    if (!merged) {
        fw::logf("%s - %@ == NULL", "-[UndoMerge1Node doExecute:]", "abbrWall");
        return {};
    }
    fw::Object* node = nullptr;
    fw::Ref<fw::Array> kept;
    // Read while the openings still sit in the joined wall, because the paste below moves them to
    // the two separate walls. The redo uses these placements to put them back into the joined wall
    // exactly as they were.
    const fw::Ref<fw::Dictionary> joined = GapPlacement::placementsOfWallGaps(merged);
    {
        // The braces limit the FloorEdit to the changes themselves. The twin is made after it has
        // ended, which is why node and kept are declared outside.
        UndoGraphEditing::FloorEdit edit(floor, accessor);
        // Taken before the paste and the deletion, as this is what the redo pastes to bring the
        // joined wall back.
        kept = mcWallWithNodes(merged, accessor);
        // The two walls name the merged wall's nodes, which still stand, and take their openings
        // back from it as they are pasted.
        edit.paste(_cpdescs.get());
        // The node can only be looked up after the paste, which is what brings it back.
        node = model.nodeForUnique(_mergedNodeUnique, edit.accessor, floor);
        model.deleteWall(merged, edit.accessor);
        _wallPlaces.restore(edit.accessor, floor);
        // Docking into the pasted walls rewrote each opening's free origin and its place in the
        // wall's list: the placement of before puts back all of it, a bare origin only that.
        for (const auto& [gapUnique, kept] : _originsForGapUniques->entries())
            if (fw::Object* gap = model.gapForUnique(gapUnique, edit.accessor, floor)) {
                // An entry holds either a GapPlacement or a bare point. A placement that restores
                // itself is finished here; if it fails, its origin alone is applied. For a bare
                // point the cast gives null and the point is applied directly. Openings that are
                // no longer on the floor are passed over. The loop variable kept hides the array
                // of the same name outside, which belongs to the twin.
                auto* placement = kept.as<GapPlacement>();
                if (!placement || !placement->restoreToGap(dynamic_cast<Gap*>(gap), edit.accessor))
                    UndoMoveUtils::applyOrigin(placement ? placement->origin() : kept.toPoint(), gap);
            }
        if (auto* n = dynamic_cast<Node*>(node))
            n->triggerWNCChange();
    }
    if (!node) {
        fw::logf("%s - %@ == NULL", "-[UndoMerge1Node doExecute:]", "node");
        return {};
    }
    auto twin = fw::make<RedoMerge1Node>();
    // The origins go through the redo unchanged and come back to the next undo, so however often
    // the step is repeated, the openings return to the placements recorded at first.
    twin->initWithActionName(actionName(), accessor, node, kept, _abbrWallUnique, _originsForGapUniques, joined);
    registerOpposite(twin);
    return UndoCmdSelection::selectionWithItem(node, UndoCmdSelection::PlanItems);
}

RedoMerge1Node* RedoMerge1Node::initWithActionName(const QString& actionName, AccessorDoc& accessor, fw::Object* node,
                                                   const fw::Ref<fw::Array>& keptCPDescs, const QString& keptWallUnique,
                                                   const fw::Ref<fw::Dictionary>& originsForGapUniques,
                                                   const fw::Ref<fw::Dictionary>& joinedPlacements)
{
    UndoCommandBase::initWithActionName(actionName, accessor);
    auto* n = dynamic_cast<Node*>(node);
    // The floor is read from the live node, so this has to be called while the node stands on its
    // floor, as it does right after the undo has pasted it.
    _floorUnique = n ? n->floorUnique() : QString();
    if (_floorUnique.isEmpty())
        fw::logf("%s - %@ == NULL",
                 "-[RedoMerge1Node initWithActionName:accessor:node:keptCPDescs:keptWallUnique:originsForGapUniques:]",
                 "[[pNode floor] unique]");
    _nodeUnique = UndoGraphEditing::uniqueOf(node);
    _keptCPDescs = keptCPDescs ? keptCPDescs : fw::make<fw::Array>();
    _keptWallUnique = keptWallUnique;
    _originsForGapUniques = originsForGapUniques ? originsForGapUniques : fw::make<fw::Dictionary>();
    // Unlike the other collections this one may stay null, since the argument is optional.
    // doExecute then leaves out the final placement step.
    _joinedPlacements = joinedPlacements;
    return this;
}

fw::Ref<fw::Array> RedoMerge1Node::doGetDesiredFloorUniques() { return UndoGraphEditing::floorList(_floorUnique); }

fw::Ref<UndoCmdSelection> RedoMerge1Node::doExecute(AccessorDoc& accessor)
{
    auto& model = fw::Seam<IUndoEditorModel>::get();
    Floor* floor = floorForUnique(_floorUnique);
    auto* node = dynamic_cast<Node*>(floor ? model.nodeForUnique(_nodeUnique, accessor, floor) : nullptr);
    if (!node) {
        fw::logf("%s - %@ == NULL", "-[RedoMerge1Node doExecute:]", "node");
        return {};
    }
    // Gathers what the next undo will paste, the node first and then its two walls, while all
    // three still stand. For a node N between walls A and B the list is N, A, B.
    auto descs = fw::make<fw::Array>();
    // The references keep the openings alive after their walls are gone, until they are docked
    // into the joined wall.
    std::vector<fw::Ref<Gap>> gaps;
    descs->addObject(fw::Value(UndoGraphEditing::descOf(node, accessor)));
    // Only a node with exactly two walls can be turned into one wall, so just in that case are
    // walls described and openings collected.
    if (node->walls().size() == 2) {
        for (const fw::Ref<Wall>& w : node->walls())
            descs->addObject(fw::Value(UndoGraphEditing::descOf(w.get(), accessor)));
        for (const fw::Ref<Wall>& w : node->walls())
            for (const fw::Value& g : *w->gaps())
                if (auto* gap = g.as<Gap>())
                    gaps.emplace_back(gap);
    } else {
        fw::logf("%s - %@", "-[RedoMerge1Node doExecute:]", "node has wall count != 2");
    }
    Wall* merged = nullptr;
    UndoGraphEditing::WallPlaces places;
    {
        UndoGraphEditing::FloorEdit edit(floor, accessor);
        // The places have to be noted before the paste and the deletion change the walls around
        // the node. The twin restores them when it splits the wall again.
        places = UndoGraphEditing::WallPlaces::of(node, edit.accessor);
        // The joined wall is pasted before the node goes, and the openings follow last, when their
        // new wall can be looked up by its unique.
        edit.paste(_keptCPDescs.get());
        model.deleteNode(node, edit.accessor);
        merged = dynamic_cast<Wall*>(model.wallForUnique(_keptWallUnique, edit.accessor, floor));
        if (!merged)
            fw::logf("%s - %@ == NULL", "-[RedoMerge1Node doExecute:]", "newWallAbbreviation");
        else
            for (const fw::Ref<Gap>& gap : gaps)
                if (gap->wall() != merged)
                    GapPlacement::redockKeepingFreePlacement(gap.get(), merged, edit.accessor.services.get());
        // Docking takes each origin from where the opening stands and appends it to the list:
        // the joined wall's openings go back exactly where the join had put them.
        if (merged && _joinedPlacements)
            GapPlacement::restorePlacements(*_joinedPlacements, edit.accessor, floor);
    }
    auto twin = fw::make<UndoMerge1Node>();
    // What is the kept wall here is the abbreviated wall for the undo, and the node of this
    // command is the merged node it brings back. With N, A, B in descs the undo has all it needs
    // to rebuild both sides.
    twin->initWithActionName(actionName(), _floorUnique, _keptWallUnique, _nodeUnique, descs, _originsForGapUniques,
                             places, accessor);
    registerOpposite(twin);
    return merged ? UndoCmdSelection::selectionWithItem(merged, UndoCmdSelection::PlanItems) : fw::Ref<UndoCmdSelection>();
}

// ---------------------------------------------------------------------------
// A loose wall end into another node

UndoMerge2Nodes* UndoMerge2Nodes::initWithActionName(const QString& actionName, fw::Object* newWall,
                                                     fw::Object* oldWall, fw::Object* mergable, fw::Object* anchor,
                                                     const fw::Ref<fw::Dictionary>& influencedGapPositions,
                                                     AccessorDoc& accessor)
{
    static const char* const op =
        "-[UndoMerge2Nodes initWithActionName:newWall:oldWall:mergable:anchor:influencedGapPositions:accessor:]";
    UndoCommandBase::initWithActionName(actionName, accessor);
    const std::pair<fw::Object*, const char*> arguments[] = {
        {newWall, "pNewWall"}, {oldWall, "pOldWall"}, {mergable, "pMergable"}, {anchor, "pAnchor"}};
    // A missing argument is logged by name but does not stop the init. doExecute checks the new
    // wall and both descriptions before it touches the floor.
    for (const auto& [item, name] : arguments)
        if (!item)
            fw::logf("%s - %@ == NULL", op, name);
    if (!influencedGapPositions)
        fw::logf("%s - %@ == NULL", op, "pInfluencedGapPositions");
    auto* old = dynamic_cast<Selectable*>(oldWall);
    _floorUnique = old ? old->floorUnique() : QString();
    // The old wall and the loose node are described here, so both must still stand when this is
    // called. The new wall and the anchor are kept by unique only, as they remain on the floor
    // after the merge.
    _oldWallCPDesc = UndoGraphEditing::descOf(oldWall, accessor);
    _mergableCPDesc = UndoGraphEditing::descOf(mergable, accessor);
    _newWallUnique = UndoGraphEditing::uniqueOf(newWall);
    _anchorUnique = UndoGraphEditing::uniqueOf(anchor);
    _influencedGapPositions = influencedGapPositions ? influencedGapPositions : fw::make<fw::Dictionary>();
    _mergablePlaces = UndoGraphEditing::WallPlaces::of(dynamic_cast<Node*>(mergable), accessor);
    return this;
}

fw::Ref<fw::Array> UndoMerge2Nodes::doGetDesiredFloorUniques() { return UndoGraphEditing::floorList(_floorUnique); }

fw::Ref<UndoCmdSelection> UndoMerge2Nodes::doExecute(AccessorDoc& accessor)
{
    auto& model = fw::Seam<IUndoEditorModel>::get();
    Floor* floor = floorForUnique(_floorUnique);
    auto* newWall = dynamic_cast<Wall*>(floor ? model.wallForUnique(_newWallUnique, accessor, floor) : nullptr);
    if (!newWall || !_oldWallCPDesc || !_mergableCPDesc) {
        fw::logf("%s - %@ == NULL", "-[UndoMerge2Nodes doExecute:]", !newWall ? "newWall" : "cpdesc");
        return {};
    }
    // Both are read from the new wall before it is deleted: its description with its nodes, and
    // the positions of the openings it influences. The redo pastes the first and restores the
    // second.
    const fw::Ref<fw::Array> kept = mcWallWithNodes(newWall, accessor);
    const fw::Ref<fw::Dictionary> positions = UndoGapUtils::unkeptInfluencedGapPositions(newWall);
    const QString oldWallUnique = _oldWallCPDesc->unique(), mergableUnique = _mergableCPDesc->unique();
    {
        UndoGraphEditing::FloorEdit edit(floor, accessor);
        auto descs = fw::make<fw::Array>();
        // What is pasted are descriptions made from the kept ones as templates, not the kept
        // objects themselves. The loose node goes in before the wall that ends at it.
        descs->addObject(fw::Value(CPDesc::cpdescWithTemplate(_mergableCPDesc.get())));
        descs->addObject(fw::Value(CPDesc::cpdescWithTemplate(_oldWallCPDesc.get())));
        edit.paste(descs.get());
        // The new wall is removed only once the old one is back. The places and the opening
        // positions are set after that, so neither the paste nor the deletion can disturb them
        // again.
        model.deleteWall(newWall, edit.accessor);
        _mergablePlaces.restore(edit.accessor, floor);
        UndoGapUtils::restoreInfluencedGapPositions(_influencedGapPositions.get(), edit.accessor, floor);
        if (auto* old = dynamic_cast<Wall*>(model.wallForUnique(oldWallUnique, edit.accessor, floor)))
            old->triggerWNCChange();
    }
    auto twin = fw::make<RedoMerge2Nodes>();
    // The uniques of both walls and both nodes are passed as strings, because the new wall no
    // longer exists at this point and will be found by its unique after the redo has pasted it.
    twin->initWithActionName(actionName(), _floorUnique, kept, oldWallUnique, _newWallUnique, mergableUnique,
                             _anchorUnique, positions, accessor);
    registerOpposite(twin);
    auto selection = fw::make<fw::Array>();
    // The anchor was not pasted here, it has stood all along. Both nodes are looked up afresh, and
    // one that is not found is left out of the selection.
    for (fw::Object* n : {model.nodeForUnique(mergableUnique, accessor, floor), model.nodeForUnique(_anchorUnique, accessor, floor)})
        if (n)
            selection->addObject(fw::Value(n));
    return UndoCmdSelection::selectionWithItems(selection, UndoCmdSelection::PlanItems);
}

RedoMerge2Nodes* RedoMerge2Nodes::initWithActionName(const QString& actionName, const QString& floorUnique,
                                                     const fw::Ref<fw::Array>& keptCPDescs,
                                                     const QString& oldWallUnique, const QString& newWallUnique,
                                                     const QString& mergableUnique, const QString& anchorUnique,
                                                     const fw::Ref<fw::Dictionary>& influencedGapPositions,
                                                     AccessorDoc& accessor)
{
    UndoCommandBase::initWithActionName(actionName, accessor);
    _floorUnique = floorUnique;
    _keptCPDescs = keptCPDescs ? keptCPDescs : fw::make<fw::Array>();
    _oldWallUnique = oldWallUnique;
    _newWallUnique = newWallUnique;
    _mergableUnique = mergableUnique;
    _anchorUnique = anchorUnique;
    // As in the other inits, null becomes an empty dictionary, so the restore call in doExecute
    // has one to work through.
    _influencedGapPositions = influencedGapPositions ? influencedGapPositions : fw::make<fw::Dictionary>();
    return this;
}

fw::Ref<fw::Array> RedoMerge2Nodes::doGetDesiredFloorUniques() { return UndoGraphEditing::floorList(_floorUnique); }

fw::Ref<UndoCmdSelection> RedoMerge2Nodes::doExecute(AccessorDoc& accessor)
{
    auto& model = fw::Seam<IUndoEditorModel>::get();
    Floor* floor = floorForUnique(_floorUnique);
    fw::Object* oldWall = floor ? model.wallForUnique(_oldWallUnique, accessor, floor) : nullptr;
    if (!oldWall) {
        fw::logf("%s - %@ == NULL", "-[RedoMerge2Nodes doExecute:]", "oldWall");
        return {};
    }
    // Taken from the old wall before anything changes, since the next undo has to return the
    // openings to these positions.
    const fw::Ref<fw::Dictionary> positions = UndoGapUtils::unkeptInfluencedGapPositions(oldWall);
    fw::Object* anchor = nullptr;
    {
        UndoGraphEditing::FloorEdit edit(floor, accessor);
        edit.paste(_keptCPDescs.get());
        fw::Object* newWall = model.wallForUnique(_newWallUnique, edit.accessor, floor);
        fw::Object* mergable = model.nodeForUnique(_mergableUnique, edit.accessor, floor);
        anchor = model.nodeForUnique(_anchorUnique, edit.accessor, floor);
        auto twin = fw::make<UndoMerge2Nodes>();
        // Here the twin is made in the middle of the edit. Its init needs the new wall, which
        // exists only after the paste, and describes the old wall, the loose node and their
        // places, which is possible only before the deletion below. Moving it to the end, as in
        // the other commands, would leave it nothing to describe.
        twin->initWithActionName(actionName(), newWall, oldWall, mergable, anchor, positions, edit.accessor);
        registerOpposite(twin);
        // This is the only removal in the redo: the old wall gets no delete call of its own,
        // unlike the new wall in the undo.
        if (mergable)
            model.deleteNode(mergable, edit.accessor);
        // Comes after the deletion so that the kept positions have the last word over whatever the
        // paste and the deletion did to the openings.
        UndoGapUtils::restoreInfluencedGapPositions(_influencedGapPositions.get(), edit.accessor, floor);
        if (auto* w = dynamic_cast<Wall*>(newWall))
            w->triggerWNCChange();
    }
    // The loose node has been deleted, so the anchor it was merged into is selected. If the anchor
    // is not found, the selection is empty.
    return anchor ? UndoCmdSelection::selectionWithItem(anchor, UndoCmdSelection::PlanItems) : fw::Ref<UndoCmdSelection>();
}
