#pragma once
// The new-wall rules that align the wall being drawn with walls that exist: parallel (within 5
// degrees) to a wall of the floor, its end level with an end of that wall, or perpendicular (within
// 5 degrees) to a wall at its start node.

#include "Classes/Base/MLine.h"
#include "Classes/FloorPlan/WallSnapManager.h"

// One parallel fit of the wall being drawn to a partner wall.
struct WPFit {
    bool isEmpty = true;
    int kind = 0;  // 1 parallel, 2 level with the anchor, 3 a node lies under the mouse
    float anchorDistance = 0;
    fw::Point anchor;
    fw::Point cursor;
    Wall* newWall = nullptr;      // not retained
    Wall* partnerWall = nullptr;  // not retained
    fw::Point fittedPoint;
    float levelDistance = 0;
    bool anchorIsNode = true;
    MLine levelLine;
    MLine parallelLine;
    fw::Point levelPoint;

    WPFit() = default;
    WPFit(int kind, fw::Point mouse, fw::Point anchor, Wall* partner, Wall* newWall);
    // Whether this fit is better than the best so far: a higher kind, then a nearer anchor, then
    // a fixed order of the points and partners, so the winner never depends on the wall order.
    bool isBetterThan(const WPFit& best) const;
};

// Where the endless centre lines of two walls meet (the first wall's origin when they do not).
fw::Point wppIntersection(Wall* w1, Wall* w2);
// The candidate walls perpendicular (within 5 degrees) to w, long enough, not attached to w and
// not excluded, in the candidates' order.
std::vector<Wall*> wppPerpendicularWalls(Wall* w, const std::vector<Wall*>& candidates, const std::vector<Wall*>& excluded);

class WallParallelRule : public WallNewSnapRule {
public:
    fw::Ref<WallSnapSuggestion> suggestion(AccessorDoc& accessor, Node* preNode, fw::Point localCor) override;
    void drawHint(WallSnapSuggestion* suggestion, AccessorDoc& accessor) override;
    const char* ruleName() const override { return "WallParallelRule"; }
};

class WallPerpendicularRule : public WallParallelRule {
public:
    fw::Ref<WallSnapSuggestion> suggestion(AccessorDoc& accessor, Node* preNode, fw::Point localCor) override;
    void drawHint(WallSnapSuggestion* suggestion, AccessorDoc& accessor) override;
    const char* ruleName() const override { return "WallPerpendicularRule"; }
};

// The circular difference of two angles in degrees, in [0, 180].
float wppAngleDistance(float x, float y);
