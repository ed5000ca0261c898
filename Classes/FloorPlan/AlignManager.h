#pragma once
// The align handle: two arrow buttons on either side of the last wall of a chain the wall tool
// connected without being able to decide on which side the walls' bodies lie. Hovering a button
// previews the chain aligned to that side, clicking it aligns the chain; a press anywhere else
// removes the handle. The preview is taken back whenever the handle goes without a click, so a
// hover leaves nothing in the model, and every handle starts with no side hovered.

#include "Classes/FloorPlan/Manager.h"
#include "Classes/Model/WNCTypes.h"

#include "Platform/Graphics/BezierPath.h"

#include <vector>

class AlignHandle;
class Node;
class Wall;

class AlignHandleArea : public fw::Object {
    FW_OBJECT(AlignHandleArea, fw::Object)
public:
    AlignHandleArea() = default;
    AlignHandleArea* init();  // refused
    AlignHandleArea* initWithOrigin(fw::Point origin, float angle, FloorView* floorView);

    fw::Point origin() const { return _origin; }
    float angle() const { return _angle; }
    // The point d plan units from the origin in the area's direction, on the pixel grid.
    fw::Point centerForDistance(float d) const;
    // 55 cm plus 27.5 points from the origin.
    fw::Point center() const;
    // The square of 32 points around the centre.
    fw::Rect bounds() const;
    // The arrowhead, its tip pointing away from the wall; empty when a corner is not a number.
    fw::Ref<fw::BezierPath> path() const;
    bool isHighlighted() const { return _isHighlighted; }
    void setIsHighlighted(bool flag);
    bool isPressed() const { return _isPressed; }
    void setIsPressed(bool flag);
    bool hitByPoint(fw::Point p) const;
    void draw(AccessorDoc& accessor);
    void invalidateInView() const;

private:
    double _zoom() const;
    fw::Point _roundToPixel(fw::Point p) const;

    FloorView* _floorView = nullptr;  // not retained
    fw::Point _origin;
    float _angle = 0;
    bool _isHighlighted = false;
    bool _isPressed = false;
};

class AlignManager;

class AlignHandle : public fw::Object {
    FW_OBJECT(AlignHandle, fw::Object)
public:
    AlignHandle() = default;
    AlignHandle* init();  // refused
    AlignHandle* initWithFloorView(FloorView* floorView, Node* latestNode, Wall* preWall, const WallList& newWalls);

    const WallList& getNewWalls() const { return _newWalls; }
    Node* latestNode() const { return _latestNode; }
    Wall* preWall() const { return _preWall; }
    fw::Point center() const { return _center; }
    AlignHandleArea* leftArea() const { return _leftArea.get(); }
    AlignHandleArea* rightArea() const { return _rightArea.get(); }
    bool hitByPoint(fw::Point p) const;
    bool mouseDownWithLocalCor(fw::Point p, AccessorFloor& accessor);
    void mouseDraggedWithLocalCor(fw::Point p, AccessorFloor& accessor);
    void mouseUpWithLocalCor(fw::Point p, AccessorFloor& accessor);
    bool mouseMovedWithLocalCor(fw::Point p, AccessorDoc& accessor);
    void cancel();
    void draw(AccessorDoc& accessor);

private:
    AlignManager* _manager() const;

    FloorView* _floorView = nullptr;  // not retained
    Node* _latestNode = nullptr;      // not retained
    Wall* _preWall = nullptr;         // not retained
    fw::Point _center;
    fw::Ref<AlignHandleArea> _leftArea;
    fw::Ref<AlignHandleArea> _rightArea;
    WallList _newWalls;
};

class AlignManager : public Manager {
    FW_OBJECT(AlignManager, Manager)
public:
    enum : int { HighlightNone = 0, HighlightLeft = 1, HighlightRight = 2 };

    AlignManager() = default;
    ~AlignManager() override;
    Manager* initWithAccessor(AccessorDoc& accessor) override;

    virtual void showAlignHandleForLatestNode(Node* latestNode, Wall* preWall, const WallList& newWalls,
                                              bool ignoreMouseUpOnce);
    virtual void hideAlignHandle();
    void escWasPressed() override { hideAlignHandle(); }
    void documentWillClose(AccessorDoc&) override { hideAlignHandle(); }
    // Whether the align handle claims a plan point (then the view's own handling and the tool skip it).
    virtual bool blockMouseAt(fw::Point p);
    virtual void mouseDownWithLocalCor(fw::Point p, AccessorFloor& accessor);
    virtual void mouseDraggedWithLocalCor(fw::Point p, AccessorFloor& accessor);
    virtual void mouseUpWithLocalCor(fw::Point p, AccessorFloor& accessor);
    virtual void mouseMovedWithLocalCor(fw::Point p, AccessorDoc& accessor);
    virtual void itemMustStopBeingHighlighted() {}
    void drawRect(fw::Rect rect, AccessorDoc& accessor) override;
    fw::Rect bounds() override { return fw::Rect(); }
    void itemWillBeDeleted(fw::Object* item, AccessorDoc& accessor) override;

    void clickLeft(AlignHandle* handle, Node* latestNode, Wall* preWall, const WallList& newWalls);
    void clickRight(AlignHandle* handle, Node* latestNode, Wall* preWall, const WallList& newWalls);
    void clickCancel(AlignHandle* handle, Node* latestNode, Wall* preWall, const WallList& newWalls);
    void highlightLeft(AccessorDoc& accessor);
    void highlightRight(AccessorDoc& accessor);
    void highlightNone(AccessorDoc& accessor);

    AlignHandle* alignHandle() const { return _alignHandle.get(); }
    int highlight() const { return _highlight; }

private:
    // The alignment the chain had when the handle came: what ending a hover gives back.
    void _restoreShownAlignment();
    void _releaseHandle();
    void _alignChain(const WallList& walls, int side);
    void _highlightSide(int side, const char* function);

    fw::Ref<AlignHandle> _alignHandle;
    int _highlight = HighlightNone;
    std::vector<double> _shownDeltas;
};
