#pragma once
// Joining walls at a node: a node between exactly two walls dissolves into one wall between their
// far ends, or a loose wall end merges into another node. The instance operations serve the
// menus and the context menu; the class operations also do the work of the node connectors.

#include "Classes/FloorPlan/PendingManagers.h"

class Node;
class Wall;

class MergeManager : public PendingManager {
    FW_OBJECT(MergeManager, PendingManager)
public:
    bool canMerge(AccessorDoc& accessor);
    // Under the live floor accessor, else one of its own on the selected floor.
    void merge();
    void merge(AccessorFloor& accessor);

    // Joins the node's two walls into one and registers the undo step; answers the new wall.
    static Wall* performMergeNode(Node* node, AccessorFloor& accessor);
    // Moves the end of the node's only wall onto the anchor and deletes the node; answers the new
    // wall (null when the node does not end exactly one wall).
    static Wall* performMergeFromMergable(Node* mergable, Node* anchor, bool prepareUndo, AccessorFloor& accessor);

    // No wall joins the two and no neighbour of the mergable node is joined to the anchor.
    static bool mergableCanJoinAnchor(const Node* mergable, const Node* anchor);

private:
    // The merge itself; answers the new wall or null.
    static Wall* _internalMergeNode(Node* node, bool* resultIsAmbiguous, fw::Array* outAffectedCeilings,
                                    fw::Array* outAffectedCeilingGroups, AccessorFloor& accessor);
    // The three situations of a staged selection.
    static Node* _findSingleNodeInSelectedItems(AccessorDoc& accessor);
    static Node* _findNodeConnectingTwoWallsInSelectedItems(AccessorDoc& accessor);
    static Node* _findMergableNodeInSelectedItems(AccessorDoc& accessor, Node** outAnchor);
    static bool _floorCanMergeNodes(AccessorDoc& accessor);
};
