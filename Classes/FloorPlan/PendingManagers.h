#pragma once
// The managers of the floor view whose editing comes with later work (align handles, messages,
// highlights and hints, snapping, drops, key moves, context menus, split and merge). Each holds
// its slot in the view's order and answers the calls the view makes of it with the neutral
// answer: it claims no point, draws nothing, accepts no drop, blocks nothing.

#include "Classes/FloorPlan/Manager.h"
#include "Classes/FloorPlan/AlignManager.h"
#include "Classes/Model/GraphicsBaseObject.h"

#include "Platform/Core/Array.h"

struct GVEvent;
class Node;
class NodeSnapSuggestion;
namespace fw {
class DraggingInfo;
class Event;
class View;
}

// A manager that answers the broadcasts and draws nothing.
class PendingManager : public Manager {
    FW_OBJECT(PendingManager, Manager)
public:
    void drawRect(fw::Rect, AccessorDoc&) override {}
    fw::Rect bounds() override { return fw::Rect(); }
    void itemWillBeDeleted(fw::Object*, AccessorDoc&) override {}
};

// A manager that follows the mouse.
class PendingMouseManager : public PendingManager {
    FW_OBJECT(PendingMouseManager, PendingManager)
public:
    virtual void mouseDownWithLocalCor(fw::Point, AccessorFloor&) {}
    virtual void mouseDraggedWithLocalCor(fw::Point, AccessorFloor&) {}
    virtual void mouseUpWithLocalCor(fw::Point, AccessorFloor&) {}
    virtual void mouseMovedWithLocalCor(fw::Point, AccessorDoc&) {}
    virtual void itemMustStopBeingHighlighted() {}
};

// The drag snapping managers: they hear of modifier changes and stop their hints at mouse-up.
// The built ones derive from ModifierDragManager, which stands on this.
class PendingSnapManager : public PendingManager {
    FW_OBJECT(PendingSnapManager, PendingManager)
public:
    virtual void flagsChanged(AccessorDoc&) {}
    virtual void stopShowingHints() {}
};


// The three drop managers of the plan.
class IFVDragAndDropManager {
public:
    virtual ~IFVDragAndDropManager() = default;
    virtual bool fvdAcceptsDraggingInfo(fw::DraggingInfo* info) = 0;
    virtual unsigned fvdDraggingEntered(fw::DraggingInfo* info, AccessorFloor& accessor) = 0;
    virtual void fvdDraggingExited(fw::DraggingInfo* info, AccessorFloor& accessor) = 0;
    virtual unsigned fvdDraggingUpdated(fw::DraggingInfo* info, AccessorFloor& accessor) = 0;
    virtual bool fvdPerformDragOperation(fw::DraggingInfo* info, AccessorFloor& accessor) = 0;
};

class PendingDropManager : public PendingManager, public IFVDragAndDropManager {
    FW_OBJECT(PendingDropManager, PendingManager)
public:
    bool fvdAcceptsDraggingInfo(fw::DraggingInfo*) override { return false; }
    unsigned fvdDraggingEntered(fw::DraggingInfo*, AccessorFloor&) override { return 0; }
    void fvdDraggingExited(fw::DraggingInfo*, AccessorFloor&) override {}
    unsigned fvdDraggingUpdated(fw::DraggingInfo*, AccessorFloor&) override { return 0; }
    bool fvdPerformDragOperation(fw::DraggingInfo*, AccessorFloor&) override { return false; }
};

// The key moves of the camera and of the selected items.
class PendingKeyMoveManager : public PendingManager {
    FW_OBJECT(PendingKeyMoveManager, PendingManager)
public:
    virtual bool keyDown(fw::Event*, AccessorFloor&) { return false; }
    virtual bool keyUp(fw::Event*, AccessorFloor&) { return false; }
    virtual void flagsChanged(fw::Event*, AccessorDoc&) {}
    virtual void floorViewWillResignFirstResponder(AccessorDoc&) {}
    virtual bool blocksSelectionChange() { return false; }
};
