#pragma once
// Where the end of a wall being drawn goes. Six rules in a fixed order propose a point (angle steps
// with Option held, a node of the floor below, parallel and perpendicular to existing walls, level
// within 25 cm, the mouse point); the first that answers wins. The proposal then docks onto a node
// or a wall under it (or under the mouse), and the answer tells the wall tool the point, what was
// hit, and what the winning rule shows as its hint.

#include "Classes/Building/FCondition.h"
#include "Classes/FloorPlan/Manager.h"

#include "Platform/Core/Set.h"

#include <memory>
#include <vector>

class IModifierManager;
class Node;
class Wall;
struct GVEvent;
struct SnappingSettings;
struct WPFit;

// What snapping and the hints read of the wall tools: the wall being drawn (its origin node is the
// start of the new wall) and the node under the cursor, both null before the first click of a wall.
class IWallToolDrawing {
public:
    virtual ~IWallToolDrawing() = default;
    virtual Wall* cursorWall() const = 0;
    virtual Node* cursorNode() const = 0;
};

struct WSnapContext {
    const SnappingSettings* settings = nullptr;
    IModifierManager* modifierManager = nullptr;
    IWallToolDrawing* wallTool = nullptr;  // refreshed before every snap
};

// The wall being drawn, or null.
Wall* WSnapDrawnWall(const WSnapContext* context);

// Accepts every node but the start node and the nodes joined to it by a wall.
class AcceptNodeForWSnapFCondition : public FCondition {
public:
    explicit AcceptNodeForWSnapFCondition(Node* node);
    bool AcceptSelectable(fw::Object* item) override;

private:
    fw::Ref<fw::Set> _excluded = fw::make<fw::Set>();
};

// Accepts the walls that are long enough and not attached to the start node.
class AcceptWallForWSnapFCondition : public FCondition {
public:
    explicit AcceptWallForWSnapFCondition(Node* node);
    bool AcceptSelectable(fw::Object* item) override;

private:
    Node* _node = nullptr;  // not retained
};

class WallSnapSuggestion : public fw::Object {
    FW_OBJECT(WallSnapSuggestion, fw::Object)
public:
    WallSnapSuggestion();
    ~WallSnapSuggestion() override;
    // Refused: made with initWithPreSnappedPos.
    WallSnapSuggestion* init();
    WallSnapSuggestion* initWithPreSnappedPos(fw::Point preSnapped, fw::Point localCor, Node* preNode,
                                              std::vector<fw::Rect> invalRects, const WSnapContext* context,
                                              AccessorDoc& accessor);

    // A point onto the centre line of a wall, along the direction from the start.
    static fw::Point snapPoint(fw::Point point, fw::Point start, Wall* wall);
    static bool tryFetchNodeWithPreSnappedPos(fw::Point preSnapped, fw::Point localCor, Node** outNode,
                                              fw::Point* outPoint, const WSnapContext* context, AccessorDoc& accessor);
    static bool tryFetchWallWithPreSnappedPos(fw::Point preSnapped, fw::Point localCor, Wall** outWall,
                                              fw::Point* outPoint, const WSnapContext* context, AccessorDoc& accessor);

    fw::Point snappedPos() const { return _snappedPos; }
    void setSnappedPos(fw::Point p) { _snappedPos = p; }
    Node* hitNode() const { return _hitNode; }
    void setHitNode(Node* node);
    Wall* hitWall() const { return _hitWall; }
    Wall* fixPartnerWall() const { return _fixPartnerWall; }
    void setFixPartnerWall(Wall* wall);
    const WPFit* wpFit() const { return _wpFit.get(); }
    void setWPFit(const WPFit& fit);
    const std::vector<fw::Rect>& invalRects() const { return _invalRects; }
    // The level point of the fit when it came level, else false.
    bool intersection(fw::Point* outPoint) const;

private:
    fw::Point _snappedPos;
    Node* _hitNode = nullptr;         // not retained
    Wall* _hitWall = nullptr;         // not retained
    Wall* _fixPartnerWall = nullptr;  // not retained
    std::unique_ptr<WPFit> _wpFit;
    std::vector<fw::Rect> _invalRects;
};

class IWallNewSnapRule {
public:
    virtual ~IWallNewSnapRule() = default;
    virtual fw::Ref<WallSnapSuggestion> suggestion(AccessorDoc& accessor, Node* preNode, fw::Point localCor) = 0;
    virtual void drawHint(WallSnapSuggestion* suggestion, AccessorDoc& accessor) = 0;
    virtual void drawHitNode(WallSnapSuggestion* suggestion, AccessorDoc& accessor) = 0;
    virtual void drawHitWall(WallSnapSuggestion* suggestion, AccessorDoc& accessor) = 0;
    virtual void drawIntersection(fw::Point point, AccessorDoc& accessor) = 0;
};

class WallNewSnapRule : public IWallNewSnapRule {
public:
    virtual ~WallNewSnapRule() = default;
    // Refused: made with initWithWSnapContext.
    WallNewSnapRule* init();
    WallNewSnapRule* initWithWSnapContext(const WSnapContext* context);
    fw::Ref<WallSnapSuggestion> suggestion(AccessorDoc& accessor, Node* preNode, fw::Point localCor) override;
    void drawHint(WallSnapSuggestion* suggestion, AccessorDoc& accessor) override;
    void drawHitNode(WallSnapSuggestion* suggestion, AccessorDoc& accessor) override;
    void drawHitWall(WallSnapSuggestion*, AccessorDoc&) override {}
    void drawIntersection(fw::Point point, AccessorDoc& accessor) override;
    virtual const char* ruleName() const { return "WallNewSnapRule"; }

protected:
    // A suggestion at a pre-snapped point, docked.
    fw::Ref<WallSnapSuggestion> _suggestionAt(fw::Point preSnapped, fw::Point localCor, Node* preNode,
                                              std::vector<fw::Rect> rects, AccessorDoc& accessor) const;
    const WSnapContext* _context = nullptr;  // not owned
};

// 5-degree steps while the rotate modifier (Option) is held.
class WallAngleRule : public WallNewSnapRule {
public:
    fw::Ref<WallSnapSuggestion> suggestion(AccessorDoc& accessor, Node* preNode, fw::Point localCor) override;
    void drawHint(WallSnapSuggestion* suggestion, AccessorDoc& accessor) override;
    const char* ruleName() const override { return "WallAngleRule"; }
    // The label of the angle bubble: whole degrees (360 shown as 0) and the degree sign.
    static QString angleLabel(float snappedAngle);
};

// Onto a node of the floor below.
class WallUFRule : public WallNewSnapRule {
public:
    fw::Ref<WallSnapSuggestion> suggestion(AccessorDoc& accessor, Node* preNode, fw::Point localCor) override;
    void drawHint(WallSnapSuggestion*, AccessorDoc&) override {}
    const char* ruleName() const override { return "WallUFRule"; }
};

// Horizontal or vertical while the end is within 25 of the start's line.
class WallRoundRule : public WallNewSnapRule {
public:
    fw::Ref<WallSnapSuggestion> suggestion(AccessorDoc& accessor, Node* preNode, fw::Point localCor) override;
    void drawHint(WallSnapSuggestion*, AccessorDoc&) override {}
    const char* ruleName() const override { return "WallRoundRule"; }
};

class WallDefaultRule : public WallNewSnapRule {
public:
    fw::Ref<WallSnapSuggestion> suggestion(AccessorDoc& accessor, Node* preNode, fw::Point localCor) override;
    void drawHint(WallSnapSuggestion*, AccessorDoc&) override {}
    const char* ruleName() const override { return "WallDefaultRule"; }
};

class WallParallelRule;
class WallPerpendicularRule;

class WallSnapManager : public Manager {
    FW_OBJECT(WallSnapManager, Manager)
public:
    WallSnapManager();
    ~WallSnapManager() override;
    void documentDidLoad(AccessorDoc& accessor) override;
    fw::Ref<WallSnapSuggestion> snapForLocalCor(fw::Point localCor, Node* preNode, Wall* wall, AccessorDoc& accessor);
    void drawRect(fw::Rect rect, AccessorDoc& accessor) override;
    const std::vector<fw::Rect>& invalRects() const { return _invalRects; }
    virtual void stopShowingHints();
    // A modifier changed: the end of the wall being drawn is snapped again where the mouse last was.
    virtual void flagsChangedWithEvent(const GVEvent& event, AccessorDoc& accessor);
    virtual void flagsChanged(AccessorDoc& accessor);
    void itemWillBeDeleted(fw::Object*, AccessorDoc&) override {}

    WSnapContext* context() const { return _context.get(); }
    IWallNewSnapRule* currentRule() const { return _currentRule; }
    WallSnapSuggestion* currentSuggestion() const { return _currentSuggestion.get(); }
    fw::Point lastLocalCor() const { return _lastLocalCor; }

private:
    IWallToolDrawing* _currentWallTool() const;

    std::unique_ptr<WSnapContext> _context;
    std::unique_ptr<WallAngleRule> _angleRule;
    std::unique_ptr<WallUFRule> _ufRule;
    std::unique_ptr<WallParallelRule> _parallelRule;
    std::unique_ptr<WallPerpendicularRule> _perpendicularRule;
    std::unique_ptr<WallRoundRule> _roundRule;
    std::unique_ptr<WallDefaultRule> _defaultRule;
    IWallNewSnapRule* _currentRule = nullptr;  // not owned
    fw::Ref<WallSnapSuggestion> _currentSuggestion;
    std::vector<fw::Rect> _invalRects;
    fw::Point _lastLocalCor;
    bool _hasLastLocalCor = false;
};
