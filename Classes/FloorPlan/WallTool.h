#pragma once
// Drawing chains of walls and of virtual walls: each click fixes the provisional wall that follows
// the mouse (the cursor wall, ending at the cursor node) and starts the next; a click on a node or
// a wall connects the chain there and ends it; a chain may start inside a wall, which is split.
// Every fixed or connected wall is one undo step; a split at either end folds into that step.

#include "Classes/FloorPlan/PlanTools.h"
#include "Classes/FloorPlan/WallSnapManager.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/WNCTypes.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/CPDesc.h"

#include "Platform/Core/Array.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Seam.h"

class Floor;

// Splitting a wall at a point where a chain starts or ends on it (the split manager's model
// operation): the node that now divides the wall, or null when the wall was not split.
class IWallToolSplitting {
public:
    virtual ~IWallToolSplitting() = default;
    virtual Node* performSplitWall(Wall* wall, fw::Point point, AccessorFloor& accessor) = 0;
    static IWallToolSplitting& absent();
};

enum WTDockingNodeType : int {
    WTDockingNodeTypeUndefined = 0,
    WTDockingNodeTypeExistedBefore = 1,
    WTDockingNodeTypeCreatedByClick = 2,
    WTDockingNodeTypeCreatedBySplit = 3,
    WTDockingNodeTypeIsNull = 4,
};

enum WTProceed : int { WTProceedUndefined = 0, WTProceedEnd = 1, WTProceedContinue = 2, WTProceedCancel = 3 };

enum WTHit : int { WTHitUndefined = 0, WTHitBackground = 1, WTHitNode = 2, WTHitWall = 3 };

// The undo record of the wall being drawn: what its two clicks hit, and the descriptions of the
// walls those clicks split.
class WTUndoDesc : public fw::Object {
    FW_OBJECT(WTUndoDesc, fw::Object)
public:
    WTUndoDesc() = default;
    WTUndoDesc* init();  // refused
    WTUndoDesc* initWithBeginHit(int hit, const fw::Ref<CPDesc>& cpdesc);
    void setEndHit(int hit, const fw::Ref<CPDesc>& cpdesc);
    void setWall(Wall* wall) { _wall = fw::Ref<Wall>(wall); }
    Wall* wall() const { return _wall.get(); }
    int beginHit() const { return _beginHit; }
    int endHit() const { return _endHit; }
    CPDesc* beginSplitWallCPDesc() const;
    CPDesc* endSplitWallCPDesc() const;
    // The placements of the split walls' openings, taken before each split (GapPlacement).
    void addSplitWallGaps(const fw::Ref<fw::Dictionary>& placements)
    {
        if (placements)
            _splitWallGaps->addEntriesFromDictionary(*placements);
    }
    const fw::Ref<fw::Dictionary>& splitWallGaps() const { return _splitWallGaps; }
    static QString hitDesc(int hit);

private:
    int _beginHit = WTHitUndefined;
    int _endHit = WTHitUndefined;
    fw::Ref<Wall> _wall;  // retained: a deleted wall stays readable
    fw::Ref<CPDesc> _beginSplitWallCPDesc;
    fw::Ref<CPDesc> _endSplitWallCPDesc;
    fw::Ref<fw::Dictionary> _splitWallGaps = fw::make<fw::Dictionary>();
};

// How to take back the split of the wall a chain started on: the descriptions of its origin
// node, destination node and of the wall, taken before the split, and the node the split made.
class WTSplitDesc : public fw::Object {
    FW_OBJECT(WTSplitDesc, fw::Object)
public:
    WTSplitDesc() = default;
    WTSplitDesc* init();  // refused
    WTSplitDesc* initWithWall(Wall* wall, AccessorDoc& accessor);
    void setSplitNode(Node* node) { _splitNode = fw::Ref<Node>(node); }
    Node* splitNode() const { return _splitNode.get(); }
    fw::Array* cpdescs() const { return _cpdescs.get(); }
    // The split node goes with both halves and the wall comes back whole between its nodes.
    void restoreStateBeforeSplit(AccessorFloor& accessor);

private:
    fw::Ref<fw::Array> _cpdescs;
    fw::Ref<Node> _splitNode;  // retained, checked with isValid
};

class WallTool : public PlanToolBase, public IWallToolDrawing {
    FW_OBJECT(WallTool, PlanToolBase)
public:
    WallTool() = default;
    ~WallTool() override;

    virtual bool doGetProducesVirtualWalls() const { return false; }
    virtual bool doGetShowAlignHandles() const { return true; }

    // IWallToolDrawing.
    Wall* cursorWall() const override { return _cursorWall.get(); }
    Node* cursorNode() const override { return _cursorNode.get(); }
    int dockingNodeType() const { return _dntype; }
    int proceed() const { return _proceed; }
    WTUndoDesc* undoDesc() const { return _undoDesc.get(); }
    WTSplitDesc* splitDesc() const { return _splitDesc.get(); }
    fw::Rect area() const { return _area; }

    // IGVTool.
    ViewRegion optimalRectForAllViews(AccessorDoc& accessor, GraphicsView* view) override;
    void reFocusAfterOptimalRectDidChange(fw::Point modelCenter, GraphicsView* view) override;
    void uniteWithCurrentViewPortInModelBounds(ViewRegion* region, GraphicsView* view) override;

    // ITool.
    void documentWillClose(AccessorFloor& accessor) override;
    void mouseDownWithLocalCor(fw::Point p, AccessorFloor& accessor) override;
    void mouseUpWithLocalCor(fw::Point p, AccessorFloor& accessor) override;
    void mouseDraggedWithLocalCor(fw::Point p, AccessorFloor& accessor) override;
    void mouseMovedWithLocalCor(fw::Point p, AccessorDoc& accessor) override;
    bool keyDown(fw::Event* event, AccessorFloor& accessor) override;
    void scrollWheel(fw::Point p) override;
    void doubleClickInFloorView(AccessorDoc& accessor) override;
    void prepareSelection(AccessorFloor& accessor) override;
    void prepareDeselection(AccessorFloor& accessor) override;
    bool blocksContextMenus() override { return _isDrawing(); }
    bool blocksUndo() override { return _isDrawing(); }
    bool blocksDeleting() override { return _isDrawing(); }
    bool blocksSelectionChange() override { return _isDrawing(); }
    bool blocks2D3DSwitches() override { return _isDrawing(); }
    bool doAutoscrollByMouseDragged(fw::Point p) override;
    bool doAutoscrollByMouseMoved(fw::Point p) override;
    void itemWillBeDeleted(fw::Object* item, AccessorDoc& accessor) override;

private:
    friend struct WallToolTestPeer;  // the tests read the walls the tool made
    const WallList& _newWallsList() const { return _newWalls; }
    bool _isDrawing() const { return _cursorWall || _cursorNode; }
    bool _isVisible(fw::Point p) const;
    Floor* _floorOf(AccessorDoc& accessor) const;
    fw::Ref<WallSnapSuggestion> _snap(fw::Point p, AccessorDoc& accessor);

    Node* _addNewNode(fw::Point p, bool* shouldCancel, AccessorFloor& accessor);
    void _createCursorNode(Node* start, fw::Point p, AccessorFloor& accessor);
    Node* _confirmCursorNode(bool* shouldCancel, AccessorFloor& accessor);
    void _deleteCursorNode(AccessorFloor& accessor);
    void _endCursorWallUpdate(AccessorDoc& accessor);
    bool _connectToNode(Node* node, bool* shouldCancel, AccessorFloor& accessor);
    bool _connectToWall(Wall* wall, fw::Point p, bool* shouldCancel, AccessorFloor& accessor);
    bool _addSplitInWall(Wall* wall, fw::Point p, bool* shouldCancel, AccessorFloor& accessor);
    void _cleanSingleNode(Node* node, AccessorFloor& accessor);
    bool _newWallsFormNewRoom() const;
    void _showAlignHandle(Node* latestNode, Wall* preWall, bool ignoreMouseUpOnce);
    void _undoSupportSetWall(Wall* wall);
    void _undoSupportMouseDown(int hit, const fw::Ref<CPDesc>& hitWallCPDesc, const fw::Ref<fw::Dictionary>& hitWallGaps,
                               AccessorFloor& accessor);
    void _setupUndoCmd(AccessorFloor& accessor);
    void _endTool(AccessorFloor& accessor);
    void _cancelTool(AccessorFloor& accessor);

    WallList _newWalls;
    // Retained so that a node deleted under the tool is never a dangling pointer; a deleted one
    // is forgotten in itemWillBeDeleted.
    fw::Ref<Node> _cursorNode;
    fw::Ref<Wall> _cursorWall;
    int _dntype = WTDockingNodeTypeUndefined;
    int _proceed = WTProceedUndefined;
    fw::Ref<WTUndoDesc> _undoDesc;
    fw::Ref<WTSplitDesc> _splitDesc;
    fw::Point _currentLocalCor;
    fw::Rect _area;
    bool _cursorWallInUpdate = false;
};

class VirtualWallTool : public WallTool {
    FW_OBJECT(VirtualWallTool, WallTool)
public:
    bool doGetProducesVirtualWalls() const override { return true; }
    bool doGetShowAlignHandles() const override { return false; }
};
