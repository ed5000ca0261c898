/*
 * Declares the suggestion object, the rule interface with its three implementations, and the
 * manager that runs them. A drag calls snapDragOrigin with the proposed origin and the mouse
 * position, and the manager passes both to its rules until one returns a suggestion. The manager
 * owns the rules for its whole life and remembers which one answered, because that rule also draws
 * the hint.
 */
#pragma once
// Snapping of a single dragged node: onto another node (the node-merge drag manager), onto a node
// of the floor below, or into line with the far ends of its walls.

#include "Classes/FloorPlan/ModifierDragManager.h"

#include <memory>

class Node;
class Wall;

// Carries the snapped position plus what a hint or a connector needs to know about the target. It
// is made in two steps, construction and then initWithOrigin.
class NodeSnapSuggestion : public ISnapSuggestion {
    FW_OBJECT(NodeSnapSuggestion, ISnapSuggestion)
public:
    // Refused: made with initWithOrigin.
    NodeSnapSuggestion* init();
    NodeSnapSuggestion* initWithOrigin(fw::Point origin);
    // The wall is kept as a plain pointer, so it must outlive the use of the suggestion. Null
    // means that no wall is attached.
    NodeSnapSuggestion* initWithOrigin(fw::Point origin, bool highlightsAnchorNode, Wall* attachedAnchorWall);
    fw::Point origin() const override { return _origin; }
    bool highlightsAnchorNode() const { return _highlightsAnchorNode; }
    Wall* attachedAnchorWall() const { return _attachedAnchorWall; }

private:
    fw::Point _origin;
    bool _highlightsAnchorNode = false;
    Wall* _attachedAnchorWall = nullptr;  // not retained
};

// An empty Ref from suggestionForNode means the rule does not apply, and the manager moves on to
// the next. origin is the proposed node position, localCor the mouse position; a rule may use
// either one.
class INodeDragSnapRule {
public:
    virtual ~INodeDragSnapRule() = default;
    virtual fw::Ref<NodeSnapSuggestion> suggestionForNode(Node* node, fw::Point origin, fw::Point localCor,
                                                          AccessorDoc& accessor) = 0;
    virtual void drawHintForSuggestion(NodeSnapSuggestion* suggestion, AccessorDoc& accessor) = 0;
};

// Aligns the node with the far ends of its walls.
class NodeGridSnapRule : public INodeDragSnapRule {
public:
    // 2: within 25 of the same height (horizontal), 1: within 25 of the same x (vertical), else 0.
    static int snapAlignByDistanceFrom(fw::Point from, fw::Point to, float* outPriority);
    fw::Ref<NodeSnapSuggestion> suggestionForNode(Node* node, fw::Point origin, fw::Point localCor,
                                                  AccessorDoc& accessor) override;
    // Alignment is not drawn: the manager still calls this when the grid rule answered, and
    // nothing appears.
    void drawHintForSuggestion(NodeSnapSuggestion*, AccessorDoc&) override {}

private:
    static Wall* _closestToGrid(const std::vector<Wall*>& walls);
};

// Holds no state; it forwards to the floor view's merge manager, found through the accessor on
// each call.
class NodeMergeDragRule : public INodeDragSnapRule {
public:
    fw::Ref<NodeSnapSuggestion> suggestionForNode(Node* node, fw::Point origin, fw::Point localCor,
                                                  AccessorDoc& accessor) override;
    void drawHintForSuggestion(NodeSnapSuggestion* suggestion, AccessorDoc& accessor) override;
};

// Applies while the building has a selected underlying floor, and gives no answer otherwise.
class NodeUFRule : public INodeDragSnapRule {
public:
    fw::Ref<NodeSnapSuggestion> suggestionForNode(Node* node, fw::Point origin, fw::Point localCor,
                                                  AccessorDoc& accessor) override;
    void drawHintForSuggestion(NodeSnapSuggestion*, AccessorDoc&) override {}
};

class NodeSnapManager : public Manager {
    FW_OBJECT(NodeSnapManager, Manager)
public:
    Manager* initWithAccessor(AccessorDoc& accessor) override;
    fw::Ref<NodeSnapSuggestion> snapDragOrigin(fw::Point origin, fw::Point localCor, Node* node, AccessorDoc& accessor);
    // Null before the first drag, while snapping is off, or when no rule answered the last call.
    NodeSnapSuggestion* currentSuggestion() const { return _currentSuggestion.get(); }
    INodeDragSnapRule* currentRule() const { return _currentRule; }
    void drawRect(fw::Rect rect, AccessorDoc& accessor) override;
    void itemWillBeDeleted(fw::Object*, AccessorDoc&) override {}

    NodeGridSnapRule* gridRule() const { return _gridRule.get(); }
    NodeMergeDragRule* mergeDragRule() const { return _mergeDragRule.get(); }
    NodeUFRule* ufRule() const { return _ufRule.get(); }

private:
    // Borrowed from the settings manager at init and read on each drag, so the object must stay
    // alive as long as this manager.
    const SnappingSettings* _settings = nullptr;
    std::unique_ptr<NodeGridSnapRule> _gridRule = std::make_unique<NodeGridSnapRule>();
    std::unique_ptr<NodeMergeDragRule> _mergeDragRule = std::make_unique<NodeMergeDragRule>();
    std::unique_ptr<NodeUFRule> _ufRule = std::make_unique<NodeUFRule>();
    // Points into one of the three rules above, so it stays valid as long as the manager does.
    INodeDragSnapRule* _currentRule = nullptr;  // not owned
    fw::Ref<NodeSnapSuggestion> _currentSuggestion;
};
