#pragma once
// The floor view's right-click menus: the manager chooses the menu that fits what was clicked
// (the empty plan, a node, a wall, a ceiling, the camera, another item, a multiple selection, or
// only the cancel item while the tool blocks menus), one builder per kind makes it, and the
// menu pops up over the view that was clicked (the plan, the 3D view or the background editor).

#include "Classes/FloorPlan/PendingManagers.h"

namespace fw {
class Menu;
}

class ContextMenuManager : public PendingManager {
    FW_OBJECT(ContextMenuManager, PendingManager)
public:
    // The topmost item of the accessor's floor under the plan point, then the menu for it.
    virtual void handleControlClick(fw::Point p, fw::Event* event, fw::View* targetView, AccessorDoc& accessor);
    // The menu for the hit item (or none), built and popped up over the target view.
    void handleControlClick_hit(fw::Point p, fw::Event* event, fw::View* targetView, AccessorDoc& accessor,
                                fw::Object* hit);
    // Stages the hit as the selection when it is not part of it, and builds the fitting menu.
    fw::Ref<fw::Menu> menuForHit(fw::View* targetView, AccessorDoc& accessor, fw::Object* hit);
    void itemWillBeDeleted(fw::Object*, AccessorDoc&) override {}
    void documentWillClose(AccessorDoc&) override;

protected:
    virtual void _popUp(fw::Menu* menu, fw::Event* event, fw::View* targetView);

private:
    // The menu pops up without blocking: it stays alive until the next one replaces it.
    fw::Ref<fw::Menu> _shownMenu;
};
