#pragma once
// Joining a dragged wall end to what it is dropped on: onto another node (the end merges into
// it) or onto a wall (the wall is cut there and the end becomes the cut's node). The node-merge
// drag manager owns the two connectors in priority order, offers their snap suggestions while a
// node is dragged and applies the connection when the mouse goes up.

#include "Classes/FloorPlan/PendingManagers.h"

#include "Platform/Core/Set.h"

class Node;
class NodeSnapSuggestion;
class Selectable;
class Wall;

// An anchor point, or none.
struct ViewPoint {
    bool empty = true;
    fw::Point point;
};

class INodeDragConnector {
public:
    virtual ~INodeDragConnector() = default;
    virtual bool canConnectDraggedNode(Node* node, fw::Point localCor, AccessorDoc& accessor) = 0;
    virtual fw::Ref<NodeSnapSuggestion> suggestionForNode(Node* node, fw::Point localCor, AccessorDoc& accessor) = 0;
    virtual Selectable* findAnchorSelectableByTargetNode(Node* node, fw::Point localCor, AccessorDoc& accessor) = 0;
    virtual ViewPoint findAnchorPointByTargetNode(Node* node, fw::Point localCor, AccessorDoc& accessor) = 0;
    // Whether the connection at the point would take place now: what setupUndo may only be
    // called after, so that no undo step stands for a connection that did not happen.
    virtual bool canConnectDraggedItems(fw::Point localCor, AccessorFloor& accessor) = 0;
    virtual void setupUndo(Node* node, AccessorDoc& accessor) = 0;
    virtual bool tryToConnectDraggedItems(fw::Point localCor, AccessorFloor& accessor) = 0;

    // The dragged node qualifies while it ends exactly one wall; answers that wall.
    static Wall* mergedWallOf(Node* node);
    // The staged selection's only item when it is a node that is not the wall tool's cursor node.
    static Node* stagedDraggedNode(AccessorDoc& accessor);
};

class NodeToNodeConnector : public fw::Object, public INodeDragConnector {
    FW_OBJECT(NodeToNodeConnector, fw::Object)
public:
    bool canConnectDraggedNode(Node* node, fw::Point localCor, AccessorDoc& accessor) override;
    fw::Ref<NodeSnapSuggestion> suggestionForNode(Node* node, fw::Point localCor, AccessorDoc& accessor) override;
    Selectable* findAnchorSelectableByTargetNode(Node* node, fw::Point localCor, AccessorDoc& accessor) override;
    ViewPoint findAnchorPointByTargetNode(Node* node, fw::Point localCor, AccessorDoc& accessor) override;
    bool canConnectDraggedItems(fw::Point localCor, AccessorFloor& accessor) override;
    void setupUndo(Node* node, AccessorDoc& accessor) override;
    bool tryToConnectDraggedItems(fw::Point localCor, AccessorFloor& accessor) override;


private:
    Node* _findAnchorNodeByTargetNode(Node* node, fw::Point localCor, AccessorDoc& accessor);
};

class NodeToWallConnector : public fw::Object, public INodeDragConnector {
    FW_OBJECT(NodeToWallConnector, fw::Object)
public:
    bool canConnectDraggedNode(Node* node, fw::Point localCor, AccessorDoc& accessor) override;
    fw::Ref<NodeSnapSuggestion> suggestionForNode(Node* node, fw::Point localCor, AccessorDoc& accessor) override;
    Selectable* findAnchorSelectableByTargetNode(Node* node, fw::Point localCor, AccessorDoc& accessor) override;
    ViewPoint findAnchorPointByTargetNode(Node* node, fw::Point localCor, AccessorDoc& accessor) override;
    bool canConnectDraggedItems(fw::Point localCor, AccessorFloor& accessor) override;
    void setupUndo(Node* node, AccessorDoc& accessor) override;
    bool tryToConnectDraggedItems(fw::Point localCor, AccessorFloor& accessor) override;


private:
    Wall* _findAnchorWallByTargetNode(Node* node, fw::Point localCor, AccessorDoc& accessor);
    // The wall of the node snap manager's current suggestion, logged when there is none.
    Wall* _suggestedAnchorWall(AccessorDoc& accessor, const char* op);
};

class NodeMergeDragManager : public PendingMouseManager {
    FW_OBJECT(NodeMergeDragManager, PendingMouseManager)
public:
    Manager* initWithAccessor(AccessorDoc& accessor) override;
    // The suggestion of the first connector that can take the node; none when none can.
    virtual fw::Ref<NodeSnapSuggestion> suggestionForNode(Node* node, fw::Point localCor, AccessorDoc& accessor);
    void requestDragFinalization(Node* node);
    void mouseUpWithLocalCor(fw::Point localCor, AccessorFloor& accessor) override;
    // Whether a connector took the node (then its undo step is registered).
    bool tryToFinalizeDrag(Node* node, fw::Point localCor, AccessorFloor& accessor);
    void itemWillBeDeleted(fw::Object* item, AccessorDoc& accessor) override;

    const std::vector<fw::Ref<fw::Object>>& prioritizedConnectors() const { return _prioritizedConnectors; }
    const fw::Set& nodesWaitingForDragFinalization() const { return *_nodesWaitingForDragFinalization; }

private:
    std::vector<fw::Ref<fw::Object>> _prioritizedConnectors;
    fw::Ref<fw::Set> _nodesWaitingForDragFinalization = fw::make<fw::Set>();
};
