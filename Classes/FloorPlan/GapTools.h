#pragma once
// Placing doors, windows and stairs: one click makes the tool's default library model there,
// selects it and registers its creation as one undo step; the tool stays selected. Esc, or a
// click onto an item of the tool's kind, goes back to the drag tool.

#include "Classes/FloorPlan/PlanTools.h"

#include <QtCore/QString>

class AccessorFloor;
struct IGapToolDefaults;

// The tools' default models, for the item factory.
IGapToolDefaults& gapToolDefaults();

// The tools' shared answers: crosshair, autoscroll, context menus only to cancel, the geometry
// update of the plan at mouse-up, Esc.
class PlacingToolBase : public PlanToolBase {
    FW_OBJECT(PlacingToolBase, PlanToolBase)
public:
    void mouseUpWithLocalCor(fw::Point p, AccessorFloor& accessor) override;
    bool keyDown(fw::Event* event, AccessorFloor& accessor) override;
    bool blocksContextMenus() override { return true; }
    bool doAutoscrollByMouseDragged(fw::Point) override { return true; }
    bool doAutoscrollByMouseMoved(fw::Point) override { return true; }

protected:
    // Stages the new item, lets the hint follow, registers its creation with the document's undo.
    void _finishPlacement(fw::Object* item, fw::Point p, AccessorFloor& accessor);
    // The tool's placement hint hears the click as a mouse move.
    virtual void _hintFollows(fw::Point p, AccessorFloor& accessor) = 0;
};

class GapTool : public PlacingToolBase {
    FW_OBJECT(GapTool, PlacingToolBase)
public:
    static QString defaultDoorModelIncompletePath();
    static QString defaultWindowModelIncompletePath();

    void mouseDownWithLocalCor(fw::Point p, AccessorFloor& accessor) override;
    // Over no wall a click places nothing: the cursor says so before the click.
    fw::Ref<ICursorDesc> cursorDescForLocalCor(fw::Point p, AccessorDoc& accessor) override;

    // The new door or window docked to the wall; the gap tool itself makes none.
    virtual fw::Object* doCreateGap(fw::Point p, AccessorFloor& accessor, fw::Object* wall);
    // The wall whose docking bounds hold the point on the accessor's floor, or null.
    static fw::Object* receivingWall(fw::Point p, AccessorDoc& accessor);

protected:
    void _hintFollows(fw::Point p, AccessorFloor& accessor) override;
};

class DoorTool : public GapTool {
    FW_OBJECT(DoorTool, GapTool)
public:
    fw::Object* doCreateGap(fw::Point p, AccessorFloor& accessor, fw::Object* wall) override;
    void prepareSelection(AccessorFloor& accessor) override;
    void prepareDeselection(AccessorFloor& accessor) override;
};

class WindowTool : public GapTool {
    FW_OBJECT(WindowTool, GapTool)
public:
    fw::Object* doCreateGap(fw::Point p, AccessorFloor& accessor, fw::Object* wall) override;
    void prepareSelection(AccessorFloor& accessor) override;
    void prepareDeselection(AccessorFloor& accessor) override;
};

class StairTool : public PlacingToolBase {
    FW_OBJECT(StairTool, PlacingToolBase)
public:
    static QString defaultStairModelIncompletePath();

    void mouseDownWithLocalCor(fw::Point p, AccessorFloor& accessor) override;
    void prepareSelection(AccessorFloor& accessor) override;
    void prepareDeselection(AccessorFloor& accessor) override;

    // The default stair with its corner at the point; null when the library has no such model.
    fw::Object* doCreateStair(fw::Point p, AccessorFloor& accessor);

protected:
    void _hintFollows(fw::Point p, AccessorFloor& accessor) override;
};
