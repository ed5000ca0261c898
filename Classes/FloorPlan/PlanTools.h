#pragma once
// The plan tools: the default answers of the graphics view's size questions (GVTool_Default, with
// the process-wide suspension while a document is read), the base of every tool (ToolBase), and the
// stand-in base of the toolbar's tools. The tools themselves live in DragTool.h, WallTool.h and GapTools.h.

#include "Classes/FloorPlan/ITool.h"

class FloorView;
class IFloorViewDocument;

class GVTool_Default : public fw::Object, public IGVTool {
    FW_OBJECT(GVTool_Default, fw::Object)
public:
    GVTool_Default() = default;
    static fw::Ref<GVTool_Default> tool();

    // While a document is read the view port is not united into the view's region.
    static void beginSuspend(bool on);
    static void endSuspend(bool on);
    static int suspendCounter();
    // An empty region takes the rectangle; else the union, with whole-number edges outward.
    static void uniteIntegralRect(ViewRegion& region, const fw::Rect& r);

    ViewRegion optimalRectForAllViews(AccessorDoc& accessor, GraphicsView* view) override;
    void reFocusAfterOptimalRectDidChange(fw::Point modelCenter, GraphicsView* view) override;
    void uniteWithCurrentViewPortInModelBounds(ViewRegion* region, GraphicsView* view) override;
};

class ToolBase : public GVTool_Default, public ITool {
    FW_OBJECT(ToolBase, GVTool_Default)
public:
    ToolBase() = default;
    ToolBase* initWithFloorView(FloorView* floorView);

    ViewRegion optimalRectForAllViews(AccessorDoc& a, GraphicsView* v) override { return GVTool_Default::optimalRectForAllViews(a, v); }
    void reFocusAfterOptimalRectDidChange(fw::Point c, GraphicsView* v) override { GVTool_Default::reFocusAfterOptimalRectDidChange(c, v); }
    void uniteWithCurrentViewPortInModelBounds(ViewRegion* r, GraphicsView* v) override { GVTool_Default::uniteWithCurrentViewPortInModelBounds(r, v); }

    void documentWillClose(AccessorFloor&) override {}
    void mouseDownWithLocalCor(fw::Point, AccessorFloor&) override {}
    void mouseUpWithLocalCor(fw::Point, AccessorFloor&) override {}
    void mouseDraggedWithLocalCor(fw::Point, AccessorFloor&) override {}
    void mouseMovedWithLocalCor(fw::Point, AccessorDoc&) override {}
    bool keyDown(fw::Event*, AccessorFloor&) override { return false; }
    bool keyUp(fw::Event*, AccessorFloor&) override { return false; }
    void flagsChanged(AccessorDoc&) override {}
    void scrollWheel(fw::Point) override {}
    void doubleClickInChooser(AccessorDoc&) override {}
    void doubleClickInFloorView(AccessorDoc&) override {}
    void prepareSelection(AccessorFloor&) override {}
    void prepareDeselection(AccessorFloor&) override {}
    fw::Ref<ICursorDesc> cursorDescForGlobalCor(AccessorDoc& accessor) override;
    // Every kind answers these; the base logs and answers nil or NO.
    fw::Ref<ICursorDesc> cursorDescForLocalCor(fw::Point p, AccessorDoc& accessor) override;
    bool blocksContextMenus() override;
    bool blocksUndo() override;
    bool blocksDeleting() override;
    bool blocksSelectionChange() override;
    bool blocks2D3DSwitches() override;
    bool doAutoscrollByMouseDragged(fw::Point p) override;
    bool doAutoscrollByMouseMoved(fw::Point p) override;
    void itemWillBeDeleted(fw::Object* item, AccessorDoc& accessor) override;

    FloorView* floorView() const { return _floorView; }

protected:
    void _logHasToBeOverwritten(const char* operation) const;

    IFloorViewDocument* _document = nullptr;  // not retained
    FloorView* _floorView = nullptr;          // not retained
};

// The base of the plan's tools (drag, wall, placing): it blocks nothing, asks for no autoscroll
// and shows its kind's cursor; each tool overrides what its editing needs.
class PlanToolBase : public ToolBase {
    FW_OBJECT(PlanToolBase, ToolBase)
public:
    fw::Ref<ICursorDesc> cursorDescForLocalCor(fw::Point p, AccessorDoc& accessor) override;
    bool blocksContextMenus() override { return false; }
    bool blocksUndo() override { return false; }
    bool blocksDeleting() override { return false; }
    bool blocksSelectionChange() override { return false; }
    bool blocks2D3DSwitches() override { return false; }
    bool doAutoscrollByMouseDragged(fw::Point) override { return false; }
    bool doAutoscrollByMouseMoved(fw::Point) override { return false; }
    void itemWillBeDeleted(fw::Object*, AccessorDoc&) override {}
};
