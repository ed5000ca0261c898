#pragma once
// Measuring hints not tied to a snap: the distances along the wall under the mouse (or a circle
// round the node there) while a wall tool waits for the first click, and the angles between the
// walls at the floor's docking node while a wall is drawn or a node dragged.

#include "Classes/FloorPlan/PendingManagers.h"
#include "Platform/Graphics/BezierPath.h"

#include <vector>

class Node;
class Wall;

class HintManager : public PendingMouseManager {
    FW_OBJECT(HintManager, PendingMouseManager)
public:
    Manager* initWithAccessor(AccessorDoc& accessor) override;
    bool isActive() const;
    fw::Point cursor() const { return _cursor; }
    void mouseMovedWithLocalCor(fw::Point localCor, AccessorDoc& accessor) override;
    void drawRect(fw::Rect rect, AccessorDoc& accessor) override;
    void itemMustStopBeingHighlighted() override;
    void _drawRect(Wall* wall, float zoomFactor);
    void _drawRect(Node* node, float zoomFactor);

    // What the wall measurement shows: the labels' points and texts in the order right start,
    // right end, left start, left end (empty text: not shown), the angle the labels turn by and the
    // two face points across the wall.
    struct WallMeasure {
        fw::Point labelPoints[4];
        QString labels[4];
        float theta = 0;
        fw::Point leftPoint;
        fw::Point rightPoint;
    };

private:
    friend struct PlanHintTestPeer;  // the tests measure a wall directly
    WallMeasure _measureWall(Wall* wall, float zoomFactor) const;
    fw::Point _getCursor(fw::Point localCor) const;
    void _setInvalRectForLastCursor(fw::Point old, float zoomFactor);
    fw::Point _cursor{-1, -1};
};

class NodeDragHighlightManager : public PendingManager {
    FW_OBJECT(NodeDragHighlightManager, PendingManager)
public:
    void setDragNode(Node* node) { _dragNode1 = node; }
    Node* dragNode() const { return _dragNode1; }
    void beginDragNode(Node*) {}
    void endDragNode(Node*) {}
    // The area the bubbles cover, or false without a node.
    bool invalRect(fw::Rect* outRect) const;
    void drawRect(fw::Rect rect, AccessorDoc& accessor) override;
    void itemWillBeDeleted(fw::Object* item, AccessorDoc& accessor) override;
    // The node whose bubbles a drag node shows: itself, or the far end of its only wall.
    static Node* shownNode(Node* dragNode);

    // One bubble: the angle swept from the next wall to this one, its text, centre and colour.
    struct Bubble {
        float degrees = 0;
        QString text;
        fw::Point center;
        bool rightAngle = false;
    };
    static std::vector<Bubble> bubblesForNode(Node* node, float zoomFactor);
    // The localized "%1.1f %@" filled with an angle and the degree sign; a translation without
    // exactly those two placeholders is not used.
    static QString angleText(float degrees);
    static QString fillAngleFormat(QString format, float degrees, const QString& sign);

private:
    void _drawForDragNode(Node* node, AccessorDoc& accessor);
    Node* _dragNode1 = nullptr;  // not retained
    Node* _dragNode2 = nullptr;  // not retained; never set, read like the first
};

// The thin triangle from a to a base 10 pixels wide across c.
fw::Ref<fw::BezierPath> ndhmTriangle(fw::Point a, fw::Point c, float zoomFactor);
