/*
 * Merges walls on the plan, either by removing the node between two walls and putting one wall in
 * their place, or by drawing the loose end of a wall into another node. Three lookups read the
 * staged selection to decide which case applies; canMerge and merge share them, so both judge a
 * selection alike. In both cases a new wall is pasted from the description of an old one, and
 * whatever undo needs from the old parts is collected before they are deleted.
 */
#include "Classes/FloorPlan/MergeManager.h"

#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Building/ModelQuery.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/WallSnapManager.h"
#include "Classes/Model/Gap.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/CPDesc.h"
#include "Classes/Transactions/ConnectionUtils.h"
#include "Classes/Transactions/CopyPasteManager.h"
#include "Classes/Transactions/GapGeometrics.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/SFMarker.h"
#include "Classes/Transactions/UndoFacade.h"
#include "Classes/Transactions/UndoGapUtils.h"
#include "Classes/Transactions/UndoGraphEditing.h"

#include "Platform/Core/Log.h"

// The context menus send "merge" to this manager (target-action).
static void setupMergeManager(fw::Class& c)
{
    c.addMethod("merge", [](fw::Object* o, const fw::Arguments&) { static_cast<MergeManager*>(o)->merge(); return fw::Value(); });
}
FW_DEFINE_CLASS_WITH(MergeManager, PendingManager, fw::NotArchivable, setupMergeManager)

namespace {
// Null without a document or with an undo facade of another type; the merges then skip preparing
// an undo step.
UndoFacade* mmUndoFacade(AccessorDoc& accessor)
{
    return accessor.document ? dynamic_cast<UndoFacade*>(accessor.document->undoFacade()) : nullptr;
}
ICharacteristicCache* mmCache(AccessorDoc& accessor)
{
    return accessor.document ? accessor.document->characteristicCache() : nullptr;
}
// Queues both sides of the wall for a material update; a null wall or an accessor without a marker
// is ignored.
void mmMarkSides(Wall* wall, AccessorDoc& accessor)
{
    if (SFMarker* marker = wall ? accessor.GetSFMarker() : nullptr) {
        marker->AddToList(SFMarker::cmdsUpdateLeftMaterial, wall);
        marker->AddToList(SFMarker::cmdsUpdateRightMaterial, wall);
    }
}
fw::Ref<CPDesc> mmDescOf(Selectable* item, AccessorDoc& accessor)
{
    return item ? fw::ref_cast<CPDesc>(item->cpdesc(accessor.services.get())) : fw::Ref<CPDesc>();
}
}  // namespace

// Refuses ends that are already connected too closely. If a loose wall runs from A to B and B is
// chosen as the anchor for A, the replacement would start and end at B.
bool MergeManager::mergableCanJoinAnchor(const Node* mergable, const Node* anchor)
{
    return mergable && anchor && mergable != anchor && !ConnectionUtils::directConnectionExistsBetweenNode1(mergable, anchor) &&
        !ConnectionUtils::level2ConnectionExistsBetweenNode1(mergable, anchor);
}

// ---------------------------------------------------------------------------
// The situations of a selection

Node* MergeManager::_findSingleNodeInSelectedItems(AccessorDoc& accessor)
{
    fw::Array* staged = accessor.newSelection.get();
    // Just the first staged item is looked at, whatever the size of the selection.
    auto* node = staged && staged->count() > 0 ? dynamic_cast<Node*>(staged->firstObject().toObject()) : nullptr;
    return node && node->canMerge(false, accessor.services.get()) ? node : nullptr;
}

Node* MergeManager::_findNodeConnectingTwoWallsInSelectedItems(AccessorDoc& accessor)
{
    fw::Array* staged = accessor.newSelection.get();
    if (!staged || staged->count() != 2)
        return nullptr;
    auto* w1 = dynamic_cast<Wall*>(staged->objectAtIndex(0).toObject());
    auto* w2 = dynamic_cast<Wall*>(staged->objectAtIndex(1).toObject());
    if (!w1 || !w2)
        return nullptr;
    // Wall direction does not matter, so ends are compared crosswise. For walls A to B and C to B,
    // the origin A matches neither end of the second wall, then the destination B matches its
    // destination, and B is the shared node.
    Node* shared = nullptr;
    if (w1->originNode() == w2->originNode() || w1->originNode() == w2->destinationNode())
        shared = w1->originNode();
    else if (w1->destinationNode() == w2->originNode() || w1->destinationNode() == w2->destinationNode())
        shared = w1->destinationNode();
    return shared && shared->canMerge(true, accessor.services.get()) ? shared : nullptr;
}

Node* MergeManager::_findMergableNodeInSelectedItems(AccessorDoc& accessor, Node** outAnchor)
{
    fw::Array* staged = accessor.newSelection.get();
    if (!staged || staged->count() != 2)
        return nullptr;
    auto* n1 = dynamic_cast<Node*>(staged->objectAtIndex(0).toObject());
    auto* n2 = dynamic_cast<Node*>(staged->objectAtIndex(1).toObject());
    if (!n1 || !n2)
        return nullptr;
    // The node with exactly one wall is the one that moves. If both have one, the first staged
    // moves and the second stays as the anchor; if neither has, the pair cannot be merged.
    Node* mergable = n1->walls().size() == 1 ? n1 : n2->walls().size() == 1 ? n2 : nullptr;
    Node* anchor = mergable == n1 ? n2 : n1;
    if (!mergable || !mergableCanJoinAnchor(mergable, anchor))
        return nullptr;
    // Written only on success, and optional, since canMerge asks without needing the anchor.
    if (outAnchor)
        *outAnchor = anchor;
    return mergable;
}

bool MergeManager::_floorCanMergeNodes(AccessorDoc& accessor)
{
    return _findSingleNodeInSelectedItems(accessor) || _findNodeConnectingTwoWallsInSelectedItems(accessor) ||
        _findMergableNodeInSelectedItems(accessor, nullptr);
}

bool MergeManager::canMerge(AccessorDoc& accessor) { return _floorCanMergeNodes(accessor); }

// Entry for the menu action. It works in the accessor that is already open, or else opens one on
// the view's selected floor; without such a floor nothing happens.
void MergeManager::merge()
{
    if (AccessorFloor* live = GetCurrentAccessorFloor()) {
        merge(*live);
        return;
    }
    Floor* floor = _floorView ? _floorView->selectedFloor() : nullptr;
    if (!floor)
        return;
    AccessorFloor accessor(floor, AccessorReason::AdHocChange, true);
    merge(accessor);
}

void MergeManager::merge(AccessorFloor& accessor)
{
    // The order decides between overlapping cases: with two nodes selected, a first node that can
    // be merged by itself is dissolved, and the pair is not considered.
    Node* node = _findSingleNodeInSelectedItems(accessor);
    if (!node)
        node = _findNodeConnectingTwoWallsInSelectedItems(accessor);
    if (node) {
        performMergeNode(node, accessor);
        return;
    }
    Node* anchor = nullptr;
    if (Node* mergable = _findMergableNodeInSelectedItems(accessor, &anchor))
        performMergeFromMergable(mergable, anchor, true, accessor);
}

// ---------------------------------------------------------------------------
// A node between two walls

Wall* MergeManager::performMergeNode(Node* node, AccessorFloor& accessor)
{
    static const char* const op = "+[MergeManager performMergeNode:accessor:]";
    if (!node || node->walls().size() != 2) {
        fw::logf("%s - %@", op, "works only for nodes with 2 walls");
        return nullptr;
    }
    // Checked before anything is deleted: the joined wall could not be made where the far ends are
    // one node or already joined, and the node and both walls would be gone with no undo step.
    Node* p = node->walls()[0]->counterPart(node);
    Node* q = node->walls()[1]->counterPart(node);
    // Take walls A-N and N-B with a third wall A-B closing the triangle: removing N would lay a
    // second wall between A and B, so it is refused. Two walls that both lead from N to A are
    // refused too.
    if (!p || !q || p == q || ConnectionUtils::directConnectionExistsBetweenNode1(p, q)) {
        fw::logf("%s - %@", op, "far ends already joined");
        return nullptr;
    }
    // Holds the node through the whole call although the floor lets go of it. The two uniques are
    // copied now because the undo step is prepared after the deletion.
    const fw::Ref<Node> keptNode(node);
    const QString nodeUnique = node->unique();
    const QString floorUnique = node->floorUnique();
    auto descs = fw::make<fw::Array>();
    // The node's description comes first and those of its two walls follow, in the node's order.
    descs->addObject(fw::Value(mmDescOf(node, accessor)));
    auto origins = fw::make<fw::Dictionary>();
    for (const fw::Ref<Wall>& w : node->walls()) {
        descs->addObject(fw::Value(mmDescOf(w.get(), accessor)));
        for (const fw::Value& g : *w->gaps())
            if (auto* gap = g.as<Gap>())
                origins->setObject(fw::Value(GapPlacement::placementOfGap(gap).get()), gap->unique());
    }
    const UndoGraphEditing::WallPlaces places = UndoGraphEditing::WallPlaces::of(node, accessor);
    bool ambiguous = false;
    auto ceilings = fw::make<fw::Array>(), groups = fw::make<fw::Array>();
    Wall* merged = _internalMergeNode(node, &ambiguous, ceilings.get(), groups.get(), accessor);
    if (!merged)
        return nullptr;
    // Runs only when the old walls had their bodies on different sides, so that neither side could
    // simply be taken over.
    if (ambiguous)
        Wall::tryToAutoAlignNewWall(merged, accessor.services.get());
    // Has to follow the merge, because the step refers to the new wall by its unique.
    if (UndoFacade* facade = mmUndoFacade(accessor))
        facade->prepareUndoMerge1Node(merged->unique(), floorUnique, nodeUnique, descs, origins, accessor, &places);
    return merged;
}

Wall* MergeManager::_internalMergeNode(Node* node, bool* resultIsAmbiguous, fw::Array* outAffectedCeilings,
                                       fw::Array* outAffectedCeilingGroups, AccessorFloor& accessor)
{
    static const char* const op = "+[MergeManager _internalMergeNode:resultIsAmbiguous:outAffectedCeilings:"
                                  "outAffectedCeilingGroups:accessor:]";
    if (!node || node->walls().size() != 2) {
        fw::logf("%s - %@", op, "works only for nodes with 2 walls!");
        return nullptr;
    }
    Floor* floor = accessor.floor;
    // Strong references, since walls and nodes are still used after they have been deleted from
    // the floor.
    const fw::Ref<Node> n(node);
    const fw::Ref<Wall> a(node->walls()[0]), c(node->walls()[1]);
    const fw::Ref<Node> p(a->counterPart(node)), q(c->counterPart(node));
    if (!p || !q) {
        fw::logf("%s - %@", op, "invalid parameters!");
        return nullptr;
    }
    // Asked while the node still has its walls; the results are handed to the floor's own node
    // deletion near the end.
    const fw::Ref<fw::Array> ceilings = CeilingsForNode(node, accessor, floor);
    const fw::Ref<fw::Array> groups = CeilingGroupsForNode(node, accessor, floor);
    // The longer wall lends its description to the merged one: of 200 and 300 the wall of 300 is
    // used, and on a tie the first.
    const fw::Ref<CPDesc> desc = mmDescOf(a->wallLength() >= c->wallLength() ? a.get() : c.get(), accessor);
    // Both sides are read along the same walk, from p through the node to q: the first wall is
    // seen from p, the second from the node. Seen from the node for both, two walls in one line
    // with bodies on the same side would look opposite.
    const bool l1 = a->isAlignedLeftNodeDependent(p.get());
    const bool l2 = c->isAlignedLeftNodeDependent(node);
    // Collected before the walls go; the references keep the gaps alive until they are docked to
    // the merged wall.
    std::vector<fw::Ref<Gap>> gaps;
    for (const fw::Ref<Wall>& w : {a, c})
        for (const fw::Value& g : *w->gaps())
            if (auto* gap = g.as<Gap>())
                gaps.emplace_back(gap);
    // Node deletion stays suspended until both walls are gone; the two calls must remain paired.
    floor->beginSuspendNodeDeletion();
    FloorItemFactory::deleteWall(a.get(), accessor);
    FloorItemFactory::deleteWall(c.get(), accessor);
    floor->endSuspendNodeDeletion(accessor);
    FloorItemFactory::deleteNode(node, accessor);
    // Pasted from p to q, the direction in which the sides were read above, so left and right keep
    // their meaning.
    auto* merged = dynamic_cast<Wall*>(CopyPasteManager::pasteSingleWall(desc.get(), p.get(), q.get(), false, true,
                                                                          mmCache(accessor), accessor));
    if (!merged)
        return nullptr;
    // Left and left give left, right and right give right. Left and right leave the alignment as
    // pasted and report the result as ambiguous to the caller.
    if (l1 == l2) {
        if (l1)
            merged->alignLeft();
        else
            merged->alignRight();
    }
    if (resultIsAmbiguous)
        *resultIsAmbiguous = l1 != l2;
    if (auto* view = FloorView::of(accessor.floorView); view && view->wallSnapManager())
        view->wallSnapManager()->stopShowingHints();
    // A gap that already belongs to the merged wall needs no docking.
    for (const fw::Ref<Gap>& gap : gaps)
        if (gap->wall() != merged)
            GapPlacement::redockKeepingFreePlacement(gap.get(), merged, accessor.services.get());
    // The reference n keeps the node valid here, after its deletion through the factory above.
    floor->deleteNode(node, *ceilings, *groups);
    // Results are appended, so a list passed in keeps its earlier entries; null is accepted when
    // the caller does not need them.
    if (outAffectedCeilings)
        outAffectedCeilings->addObjectsFromArray(*ceilings);
    if (outAffectedCeilingGroups)
        outAffectedCeilingGroups->addObjectsFromArray(*groups);
    mmMarkSides(merged, accessor);
    return merged;
}

// ---------------------------------------------------------------------------
// A loose end into a node

Wall* MergeManager::performMergeFromMergable(Node* mergable, Node* anchor, bool prepareUndo, AccessorFloor& accessor)
{
    static const char* const op = "+[MergeManager performMergeFromMergable:toAnchor:prepareUndo:accessor:]";
    // With more walls on the node it would be no loose end, and the one replacement wall made here
    // could not stand in for them.
    if (!mergable || !anchor || mergable->walls().size() != 1) {
        fw::logf("%s - %@", op, "mergable node has wall count != 1");
        return nullptr;
    }
    const fw::Ref<Node> m(mergable);
    const fw::Ref<Wall> b(mergable->walls().front());
    const fw::Ref<Node> f(b->counterPart(mergable));
    if (!f) {
        fw::logf("%s - %@", op, "invalid parameters!");
        return nullptr;
    }
    // Read from the far end f, which stays in place, towards the loose end.
    const bool left = b->isAlignedLeftNodeDependent(f.get());
    // Taken from the old wall before the paste, for the undo step below.
    const fw::Ref<fw::Dictionary> positions = UndoGapUtils::unkeptInfluencedGapPositions(b.get());
    const fw::Ref<CPDesc> desc = mmDescOf(b.get(), accessor);
    // The ends are chosen so that the new wall can be aligned left in either case. A body on the
    // right of the walk from f lies on the left of the walk back, so such a wall is laid from the
    // anchor to f.
    auto* made = dynamic_cast<Wall*>(CopyPasteManager::pasteSingleWall(desc.get(), left ? f.get() : anchor,
                                                                        left ? anchor : f.get(), false, true,
                                                                        mmCache(accessor), accessor));
    if (!made)
        return nullptr;
    // Walked from its first node the new wall runs as the old one did from f, so its body stays
    // on the side the old wall had.
    made->alignLeft();
    // Comes before the loose node is deleted, as the step is prepared from the old wall and both
    // nodes. With prepareUndo false no step is recorded here.
    if (prepareUndo)
        if (UndoFacade* facade = mmUndoFacade(accessor))
            facade->prepareUndoMerge2Nodes(made, b.get(), mergable, anchor, positions, accessor);
    FloorItemFactory::deleteNode(mergable, accessor);
    made->triggerWNCChange();
    mmMarkSides(made, accessor);
    return made;
}
