#pragma once
// The floor view's owner of the plan tools: it passes every tool event to the tool the toolbar
// selected (the document's tool index, clamped to the six tools), hands a press's mouse-up to the
// tool that took its mouse-down, and cancels the current tool when one of our menus opens.

#include "Classes/FloorPlan/Manager.h"
#include "Classes/FloorPlan/DragTool.h"
#include "Classes/FloorPlan/GapTools.h"
#include "Classes/FloorPlan/PlanTools.h"
#include "Classes/FloorPlan/WallTool.h"

#include <vector>

class ToolManager : public Manager, public ITool {
    FW_OBJECT(ToolManager, Manager)
public:
    enum : int { DragToolIndex = 0, WallToolIndex = 1, VirtualWallToolIndex = 2, DoorToolIndex = 3,
                 WindowToolIndex = 4, StairToolIndex = 5, ToolCount = 6 };

    ToolManager() = default;
    ~ToolManager() override;
    Manager* initWithAccessor(AccessorDoc& accessor) override;
    void documentDidLoad(AccessorDoc& accessor) override;
    void documentWillClose(AccessorDoc& accessor) override;
    void setDocumentToNull() override;
    void observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                void* context) override;

    const std::vector<fw::Ref<ToolBase>>& tools() const { return _tools; }
    // The tool index of the document, clamped to the tools (a damaged document cannot pick past them).
    int toolIndex() const;
    void setToolIndex(int index);
    ITool* selectedTool() const;
    ITool* toolInMouseDown() const { return _toolInMouseDown; }
    void setToolInMouseDown(ITool* tool) { _toolInMouseDown = tool; }
    bool inMouseDown() const { return _inMouseDown; }
    ToolBase* dragTool() const;
    ToolBase* wallTool() const;
    ToolBase* virtualWallTool() const;
    ToolBase* currentWallTool() const;
    // The tool index changed from one tool to another: the old tool is left, the new one selected.
    void toolIndexDidChange(int from, int to);

    // IGVTool and ITool, passed to the selected tool.
    ViewRegion optimalRectForAllViews(AccessorDoc& accessor, GraphicsView* view) override;
    void reFocusAfterOptimalRectDidChange(fw::Point modelCenter, GraphicsView* view) override;
    void uniteWithCurrentViewPortInModelBounds(ViewRegion* region, GraphicsView* view) override;
    void documentWillClose(AccessorFloor& accessor) override;
    void mouseDownWithLocalCor(fw::Point p, AccessorFloor& accessor) override;
    void mouseUpWithLocalCor(fw::Point p, AccessorFloor& accessor) override;
    void mouseDraggedWithLocalCor(fw::Point p, AccessorFloor& accessor) override;
    void mouseMovedWithLocalCor(fw::Point p, AccessorDoc& accessor) override;
    bool keyDown(fw::Event* event, AccessorFloor& accessor) override;
    bool keyUp(fw::Event* event, AccessorFloor& accessor) override;
    void flagsChanged(AccessorDoc& accessor) override;
    void scrollWheel(fw::Point p) override;
    void doubleClickInChooser(AccessorDoc& accessor) override;
    void doubleClickInFloorView(AccessorDoc& accessor) override;
    void prepareSelection(AccessorFloor&) override {}
    void prepareDeselection(AccessorFloor&) override {}
    fw::Ref<ICursorDesc> cursorDescForGlobalCor(AccessorDoc& accessor) override;
    fw::Ref<ICursorDesc> cursorDescForLocalCor(fw::Point p, AccessorDoc& accessor) override;
    bool blocksContextMenus() override;
    bool blocksUndo() override;
    bool blocksDeleting() override;
    bool blocksSelectionChange() override;
    bool blocks2D3DSwitches() override;
    bool doAutoscrollByMouseDragged(fw::Point p) override;
    bool doAutoscrollByMouseMoved(fw::Point p) override;
    void itemWillBeDeleted(fw::Object* item, AccessorDoc& accessor) override;

protected:
    // The tool at an index of the toolbar; the tests hand in tools of their own.
    virtual fw::Ref<ToolBase> _makeTool(int index);

private:
    void _beginMenu();
    ToolBase* _checkedTool(int index, const fw::Class& kind, const char* operation, const char* indexName) const;

    std::vector<fw::Ref<ToolBase>> _tools;
    ITool* _toolInMouseDown = nullptr;  // not retained
    bool _inMouseDown = false;
    bool _observing = false;
    int _observedToolIndex = 0;
};
