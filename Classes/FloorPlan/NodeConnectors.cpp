/*
 * Joins the loose end of a wall to another node or to a wall when its drag ends.
 * NodeMergeDragManager keeps two connectors in order of priority, node before wall, and the first
 * that can take the dragged node supplies the snap suggestion and later the connection. Nodes
 * register during the drag and are handed the manager at mouse up. Finalizing then runs in a fixed
 * order: choose the connector, let it confirm, prepare the undo step, connect. The wall connector
 * also needs the current suggestion of the NodeSnapManager, because the wall to join is taken from
 * there.
 */
#include "Classes/FloorPlan/NodeConnectors.h"

#include "Classes/Building/FCondition.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/ModelQuery.h"
#include "Classes/Building/Building.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/MergeManager.h"
#include "Classes/FloorPlan/NodeSnapManager.h"
#include "Classes/FloorPlan/WallSnapManager.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/ConnectionUtils.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/UndoFacade.h"
#include "Classes/Transactions/UndoGapUtils.h"
#include "Classes/Transactions/UndoMoveUtils.h"
#include "Classes/Transactions/UndoNodeCommands.h"

#include "Platform/Core/Log.h"

FW_DEFINE_CLASS(NodeToNodeConnector, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(NodeToWallConnector, fw::Object, fw::NotArchivable)

namespace {
Floor* ncSelectedFloor(AccessorDoc& accessor) { return accessor.building ? accessor.building->selectedFloor() : nullptr; }

UndoFacade* ncUndoFacade(AccessorDoc& accessor)
{
    return accessor.document ? dynamic_cast<UndoFacade*>(accessor.document->undoFacade()) : nullptr;
}

// Gives null when there is no floor view, no snap manager or no suggestion at the moment, so
// callers need a single test.
NodeSnapSuggestion* ncCurrentSuggestion(AccessorDoc& accessor)
{
    auto* view = FloorView::of(accessor.floorView);
    NodeSnapManager* snap = view ? view->nodeSnapManager() : nullptr;
    return snap ? snap->currentSuggestion() : nullptr;
}

// The wall is null when the target is a node and the anchor wall when the target is a wall.
fw::Ref<NodeSnapSuggestion> ncSuggestionAt(fw::Point origin, Wall* wall)
{
    auto s = fw::make<NodeSnapSuggestion>();
    s->initWithOrigin(origin, true, wall);
    return s;
}
}  // namespace

Wall* INodeDragConnector::mergedWallOf(Node* node)
{
    // Exactly one wall makes a node a loose end. A node with no wall, or a corner shared by two or
    // more, gives null and is therefore refused by both connectors.
    return node && node->walls().size() == 1 ? node->walls().front().get() : nullptr;
}

Node* INodeDragConnector::stagedDraggedNode(AccessorDoc& accessor)
{
    // The dragged node is read from the staged selection, and only if it is the sole item there.
    // Several selected items or the cursor node give null, which turns the connection down.
    if (!accessor.newSelection || accessor.newSelection->count() != 1)
        return nullptr;
    auto* node = dynamic_cast<Node*>(accessor.newSelection->firstObject().toObject());
    return node && !node->isCursorNode() ? node : nullptr;
}

// ---------------------------------------------------------------------------
// Onto a node

Node* NodeToNodeConnector::_findAnchorNodeByTargetNode(Node* node, fw::Point p, AccessorDoc& accessor)
{
    Floor* floor = ncSelectedFloor(accessor);
    if (!floor || !node)
        return nullptr;
    // The dragged node is excluded from the search because it may lie at the tested point itself
    // and would hide the node beneath it.
    auto* hit = dynamic_cast<Node*>(NodeForPoint(accessor, floor, ExcludeFCondition::Instance(node), p.x, p.y));
    if (hit == node) {
        fw::logf("%s - %@", "-[NodeToNodeConnector _findAnchorNodeByTargetNode:localCor:accessor:]", "hit == pTargetNode");
        return nullptr;
    }
    // Two nodes joined directly must not be merged: a wall between them would start and end in the
    // same node.
    if (hit && ConnectionUtils::directConnectionExistsBetweenNode1(node, hit))
        return nullptr;
    return hit;
}

bool NodeToNodeConnector::canConnectDraggedNode(Node* node, fw::Point p, AccessorDoc& accessor)
{
    // The loose end test comes before the search on the floor; after it, MergeManager has the last
    // word on whether the pair may be joined.
    if (!mergedWallOf(node))
        return false;
    Node* anchor = _findAnchorNodeByTargetNode(node, p, accessor);
    return anchor && MergeManager::mergableCanJoinAnchor(node, anchor);
}

fw::Ref<NodeSnapSuggestion> NodeToNodeConnector::suggestionForNode(Node* node, fw::Point p, AccessorDoc& accessor)
{
    // Neither the loose end nor MergeManager's consent is tested here; NodeMergeDragManager calls
    // canConnectDraggedNode first. The suggestion uses the anchor's origin, not the pointer: with
    // p at (103, 98) and an anchor at (100, 100), the node snaps to (100, 100).
    Node* anchor = _findAnchorNodeByTargetNode(node, p, accessor);
    return anchor ? ncSuggestionAt(anchor->origin(), nullptr) : fw::Ref<NodeSnapSuggestion>();
}

Selectable* NodeToNodeConnector::findAnchorSelectableByTargetNode(Node* node, fw::Point p, AccessorDoc& accessor)
{
    return _findAnchorNodeByTargetNode(node, p, accessor);
}

ViewPoint NodeToNodeConnector::findAnchorPointByTargetNode(Node* node, fw::Point p, AccessorDoc& accessor)
{
    Node* anchor = _findAnchorNodeByTargetNode(node, p, accessor);
    // A default ViewPoint stands for no anchor found.
    return anchor ? ViewPoint{false, anchor->origin()} : ViewPoint{};
}

bool NodeToNodeConnector::canConnectDraggedItems(fw::Point p, AccessorFloor& accessor)
{
    // The node comes from the staged selection, not from the caller, so a drag of several items is
    // refused here even if one of its nodes could connect alone.
    Node* node = stagedDraggedNode(accessor);
    return node && canConnectDraggedNode(node, p, accessor);
}

void NodeToNodeConnector::setupUndo(Node* node, AccessorDoc& accessor)
{
    static const char* const op = "-[NodeToNodeConnector setupUndo:accessor:]";
    // This has to run before the merge, while the node still has its single wall; the far end
    // below is found through that wall.
    Wall* merged = mergedWallOf(node);
    if (!merged) {
        fw::logf("%s - %@ == NULL", op, "mergedWall");
        return;
    }
    // No pointer position is passed in, so the anchor is searched for at the node's virtualOrigin.
    Node* anchor = _findAnchorNodeByTargetNode(node, node->virtualOrigin(), accessor);
    Node* farEnd = merged->counterPart(node);
    // The move is recorded as a vector here, whereas the wall connector records the origin at the
    // start of the move. The far end is named by its unique id, or by an empty string if there is
    // none.
    if (UndoFacade* facade = ncUndoFacade(accessor))
        facade->prepareUndoMoveNodeAndConnectToNode(node, UndoMoveUtils::vectorForSelectable(node), anchor,
                                                    farEnd ? farEnd->unique() : QString(),
                                                    UndoGapUtils::keptInfluencedGapPositions(node), accessor);
    else
        fw::logf("%s - %@ == NULL", op, "undoFacade");
}

bool NodeToNodeConnector::tryToConnectDraggedItems(fw::Point p, AccessorFloor& accessor)
{
    Node* node = stagedDraggedNode(accessor);
    // The conditions are tested again, so the method does not depend on the caller having asked
    // canConnectDraggedItems.
    if (!node || !canConnectDraggedNode(node, p, accessor))
        return false;
    Node* anchor = _findAnchorNodeByTargetNode(node, p, accessor);
    if (!anchor) {
        fw::logf("%s - %@ == NULL", "-[NodeToNodeConnector tryToConnectDraggedItems:accessor:]", "anchorNode");
        return false;
    }
    // The dragged node is the one merged and the anchor the one it joins; a null result counts as
    // not connected.
    return MergeManager::performMergeFromMergable(node, anchor, false, accessor) != nullptr;
}

// ---------------------------------------------------------------------------
// Onto a wall

Wall* NodeToWallConnector::_findAnchorWallByTargetNode(Node* node, fw::Point p, AccessorDoc& accessor)
{
    Floor* floor = ncSelectedFloor(accessor);
    if (!floor || !node)
        return nullptr;
    auto* wall = dynamic_cast<Wall*>(WallForPoint(0, accessor, floor, p.x, p.y));
    // The dragged end lies on its own wall, so that wall is a likely hit and has to be refused, as
    // is one linked at the second level. A refused hit ends the search: no other wall under the
    // point is tried.
    if (!wall || ConnectionUtils::directConnectionExistsBetweenNode(node, wall) ||
        ConnectionUtils::level2ConnectionExistsBetweenNode(node, wall))
        return nullptr;
    return wall;
}

bool NodeToWallConnector::canConnectDraggedNode(Node* node, fw::Point p, AccessorDoc& accessor)
{
    // Besides a loose end, only a permitted wall under the point is needed; the current suggestion
    // is not consulted until canConnectDraggedItems.
    return mergedWallOf(node) && _findAnchorWallByTargetNode(node, p, accessor);
}

fw::Ref<NodeSnapSuggestion> NodeToWallConnector::suggestionForNode(Node* node, fw::Point p, AccessorDoc& accessor)
{
    Wall* own = mergedWallOf(node);
    // Each step needs the one before: no single wall means no far end, and no far end means that
    // no anchor is searched for, since the snap point is computed from the far end's origin.
    Node* farEnd = own ? own->counterPart(node) : nullptr;
    Wall* anchor = farEnd ? _findAnchorWallByTargetNode(node, p, accessor) : nullptr;
    if (!anchor)
        return {};
    // The anchor wall travels with the suggestion, so that finalizing can later take it from the
    // NodeSnapManager instead of searching again.
    return ncSuggestionAt(WallSnapSuggestion::snapPoint(p, farEnd->origin(), anchor), anchor);
}

Selectable* NodeToWallConnector::findAnchorSelectableByTargetNode(Node* node, fw::Point p, AccessorDoc& accessor)
{
    return _findAnchorWallByTargetNode(node, p, accessor);
}

ViewPoint NodeToWallConnector::findAnchorPointByTargetNode(Node* node, fw::Point p, AccessorDoc& accessor)
{
    // The answer is the plain pointer position, not the snap point that suggestionForNode
    // computes.
    return _findAnchorWallByTargetNode(node, p, accessor) ? ViewPoint{false, p} : ViewPoint{};
}

Wall* NodeToWallConnector::_suggestedAnchorWall(AccessorDoc& accessor, const char* op)
{
    // The wall is taken from the suggestion now in force, not from a new search at the pointer.
    // The op text names the calling method in the log.
    NodeSnapSuggestion* suggestion = ncCurrentSuggestion(accessor);
    if (!suggestion) {
        fw::logf("%s - %@ == NULL", op, "currentSuggestion");
        return nullptr;
    }
    // A suggestion for a node target has no wall; that is logged and the null is returned to the
    // caller.
    if (!suggestion->attachedAnchorWall())
        fw::logf("%s - %@ == NULL", op, "anchorWall");
    return suggestion->attachedAnchorWall();
}

bool NodeToWallConnector::canConnectDraggedItems(fw::Point p, AccessorFloor& accessor)
{
    Node* node = stagedDraggedNode(accessor);
    // The suggestion is asked for last because its absence is logged; a node that cannot connect
    // anyway leaves no such entry.
    return node && canConnectDraggedNode(node, p, accessor) &&
        _suggestedAnchorWall(accessor, "-[NodeToWallConnector canConnectDraggedItems:accessor:]");
}

void NodeToWallConnector::setupUndo(Node* node, AccessorDoc& accessor)
{
    static const char* const op = "-[NodeToWallConnector setupUndo:accessor:]";
    Wall* anchor = _suggestedAnchorWall(accessor, op);
    // Nothing is logged here, as _suggestedAnchorWall has already reported the reason.
    if (!anchor)
        return;
    // This is the loose end test of mergedWallOf, written out so that the wall count can be
    // logged; a null node is logged as 0.
    if (!node || node->walls().size() != 1) {
        fw::logf("%s - %@ : %i", op, "invalid node wall count", node ? int(node->walls().size()) : 0);
        return;
    }
    Wall* own = node->walls().front().get();
    Node* farEnd = own->counterPart(node);
    UndoFacade* facade = ncUndoFacade(accessor);
    if (!facade) {
        fw::logf("%s - %@ == NULL", op, "undoFacade");
        return;
    }
    // The undo step gets a description of the anchor wall instead of the wall itself. The local
    // reference keeps that description alive during the call, which receives a bare pointer.
    const fw::Ref<fw::Object> desc = anchor->cpdesc(accessor.services.get());
    facade->prepareUndoMoveNodeAndConnectToWall(node, UndoMoveUtils::originAtBeginMoveObjectForSelectable(node), desc.get(),
                                                own->unique(), farEnd ? farEnd->unique() : QString(),
                                                UndoGapUtils::keptInfluencedGapPositions(node), accessor);
}

bool NodeToWallConnector::tryToConnectDraggedItems(fw::Point p, AccessorFloor& accessor)
{
    static const char* const op = "-[NodeToWallConnector tryToConnectDraggedItems:accessor:]";
    Node* node = stagedDraggedNode(accessor);
    if (!node || !canConnectDraggedNode(node, p, accessor))
        return false;
    // Without the suggestion's wall nothing is connected, and the answer says so.
    Wall* anchor = _suggestedAnchorWall(accessor, op);
    if (!anchor)
        return false;
    const fw::Ref<NodeSnapSuggestion> own = suggestionForNode(node, p, accessor);
    // Since canConnectDraggedNode has already found both walls at p, the suggestion can be empty
    // only if the node's own wall has no far end; the pointer position then serves as the joint.
    const fw::Point at = own ? own->origin() : p;
    // Exactly two returned entries mean success; any other number is reported as not connected.
    return UndoMoveNodeAndConnectToWallBase::connectNodeToWall(node, anchor, at, true, accessor).size() == 2;
}

// ---------------------------------------------------------------------------
// The manager

FW_DEFINE_CLASS(NodeMergeDragManager, PendingMouseManager, fw::NotArchivable)

Manager* NodeMergeDragManager::initWithAccessor(AccessorDoc& accessor)
{
    PendingMouseManager::initWithAccessor(accessor);
    _prioritizedConnectors.reserve(2);
    // The order is the priority: where a node and a wall lie under the same point, as at a wall's
    // end, the node is tried first.
    _prioritizedConnectors.push_back(fw::make<NodeToNodeConnector>());
    _prioritizedConnectors.push_back(fw::make<NodeToWallConnector>());
    return this;
}

fw::Ref<NodeSnapSuggestion> NodeMergeDragManager::suggestionForNode(Node* node, fw::Point p, AccessorDoc& accessor)
{
    // The first connector that accepts the node decides. Its answer is returned even if empty, and
    // the next connector is not asked.
    for (const fw::Ref<fw::Object>& o : _prioritizedConnectors)
        if (auto* c = dynamic_cast<INodeDragConnector*>(o.get()); c && c->canConnectDraggedNode(node, p, accessor))
            return c->suggestionForNode(node, p, accessor);
    return {};
}

// The nodes are kept in a set, so a node that asks several times during one drag is finalized
// once.
void NodeMergeDragManager::requestDragFinalization(Node* node) { _nodesWaitingForDragFinalization->addObject(fw::Value(node)); }

void NodeMergeDragManager::mouseUpWithLocalCor(fw::Point p, AccessorFloor& accessor)
{
    if (_nodesWaitingForDragFinalization->count() == 0)
        return;
    // The loop runs over a separate array because finalizing may delete items, and
    // itemWillBeDeleted then takes them out of the set.
    const fw::Ref<fw::Array> waiting = _nodesWaitingForDragFinalization->allObjects();
    for (const fw::Value& v : *waiting)
        if (auto* node = v.as<Node>())
            node->finalizeNodeDragWithNodeMergeDragManager(this, p, accessor.services.get());
    // The fresh set ends the round: requests do not carry over to the next mouse up, nor do those
    // added while the loop was running.
    _nodesWaitingForDragFinalization = fw::make<fw::Set>();
}

bool NodeMergeDragManager::tryToFinalizeDrag(Node* node, fw::Point p, AccessorFloor& accessor)
{
    static const char* const op = "-[NodeMergeDragManager tryToFinalizeDrag:localCor:accessor:]";
    INodeDragConnector* connector = nullptr;
    // This is the same walk as in suggestionForNode, so with the same node and point the connector
    // that made the suggestion also makes the connection.
    for (const fw::Ref<fw::Object>& o : _prioritizedConnectors)
        if (auto* c = dynamic_cast<INodeDragConnector*>(o.get()); c && c->canConnectDraggedNode(node, p, accessor)) {
            connector = c;
            break;
        }
    // False tells the caller that nothing was connected.
    if (!connector)
        return false;
    // An undo step only for a connection that will happen: otherwise the node's plain move is
    // what undo takes back.
    if (!connector->canConnectDraggedItems(p, accessor)) {
        fw::logf("%s - %@", op, "connection refused, the drag stays a move");
        return false;
    }
    // The undo step must come before the connection, because it reads the node's wall, far end and
    // gap positions as they are before the node is joined.
    connector->setupUndo(node, accessor);
    if (!connector->tryToConnectDraggedItems(p, accessor)) {
        fw::logf("%s - %@", op, "did setup undo, but did not connect");
        return false;
    }
    return true;
}

void NodeMergeDragManager::itemWillBeDeleted(fw::Object* item, AccessorDoc&)
{
    // A deleted node must not be finalized at the next mouse up. The item may be of any kind, as
    // it is only looked up in the set.
    _nodesWaitingForDragFinalization->removeObject(fw::Value(item));
}
