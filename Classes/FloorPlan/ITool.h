/*
 * Splits a plan tool's contract in two: the base interface answers for the view's visible region,
 * and the derived one adds input events, selection hooks, cursors and blocking queries. Every
 * operation is pure virtual, so a concrete tool has to implement both sets.
 */
#pragma once
// The plan tools as the floor view and its tool manager call them, and the graphics view's
// questions about its size that every tool answers (by default as GVTool_Default does).

#include "Classes/Base/CursorDesc.h"
#include "Classes/Model/GraphicsBaseObject.h"

#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"

class AccessorDoc;
class AccessorFloor;
class GraphicsView;
namespace fw {
class Event;
}

class IGVTool {
public:
    virtual ~IGVTool() = default;
    virtual ViewRegion optimalRectForAllViews(AccessorDoc& accessor, GraphicsView* view) = 0;
    virtual void reFocusAfterOptimalRectDidChange(fw::Point modelCenter, GraphicsView* view) = 0;
    // The region goes in by pointer so that the tool can change it in place, whereas
    // optimalRectForAllViews returns a new one.
    virtual void uniteWithCurrentViewPortInModelBounds(ViewRegion* region, GraphicsView* view) = 0;
};

class ITool : public IGVTool {
public:
    virtual void documentWillClose(AccessorFloor& accessor) = 0;
    virtual void mouseDownWithLocalCor(fw::Point p, AccessorFloor& accessor) = 0;
    virtual void mouseUpWithLocalCor(fw::Point p, AccessorFloor& accessor) = 0;
    virtual void mouseDraggedWithLocalCor(fw::Point p, AccessorFloor& accessor) = 0;
    // Unlike press, drag and release, a plain move gets only the document accessor, not a floor
    // accessor.
    virtual void mouseMovedWithLocalCor(fw::Point p, AccessorDoc& accessor) = 0;
    virtual bool keyDown(fw::Event* event, AccessorFloor& accessor) = 0;
    virtual bool keyUp(fw::Event* event, AccessorFloor& accessor) = 0;
    virtual void flagsChanged(AccessorDoc& accessor) = 0;
    virtual void scrollWheel(fw::Point p) = 0;
    virtual void doubleClickInChooser(AccessorDoc& accessor) = 0;
    virtual void doubleClickInFloorView(AccessorDoc& accessor) = 0;
    virtual void prepareSelection(AccessorFloor& accessor) = 0;
    virtual void prepareDeselection(AccessorFloor& accessor) = 0;
    virtual fw::Ref<ICursorDesc> cursorDescForGlobalCor(AccessorDoc& accessor) = 0;
    virtual fw::Ref<ICursorDesc> cursorDescForLocalCor(fw::Point p, AccessorDoc& accessor) = 0;
    // The blocking queries are separate, so a tool can hold off one kind of action and still allow
    // another.
    virtual bool blocksContextMenus() = 0;
    virtual bool blocksUndo() = 0;
    virtual bool blocksDeleting() = 0;
    virtual bool blocksSelectionChange() = 0;
    virtual bool blocks2D3DSwitches() = 0;
    virtual bool doAutoscrollByMouseDragged(fw::Point p) = 0;
    virtual bool doAutoscrollByMouseMoved(fw::Point p) = 0;
    // A tool that keeps a plain pointer to the item has to drop it here.
    virtual void itemWillBeDeleted(fw::Object* item, AccessorDoc& accessor) = 0;
};
