/*
 * Builds the context menus, one function per kind of clicked thing. Each makes a CMenu, which
 * holds the target view, the accessor, the document's plan view and the growing menu, appends
 * items in display order and returns the menu. CMenu decides which view answers the edit questions
 * and receives the edit actions, while camera and flip actions go to the clicked object, and merge
 * and split go to a manager or, for a node's merge, to the node. Conditions are evaluated once,
 * during building, against the accessor's state at that moment, so the selection must be staged
 * before a builder is called.
 */
#include "Classes/FloorPlan/ContextMenuBuilders.h"

#include "Classes/Base/AppKitExt.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/FloorViewDocument.h"
#include "Classes/FloorPlan/MergeManager.h"
#include "Classes/FloorPlan/PendingManagers.h"
#include "Classes/FloorPlan/SplitManager.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Bundle.h"
#include "Platform/UI/Menu.h"
#include "Platform/UI/View.h"

namespace {
// The focus navigation mode of the document locks the camera's own moves.
constexpr int kFocusNavigationMode = 2;

// Finds the 3D view's class by its name at run time, so no header of that view is needed here. A
// null view, or a class that is not registered, gives false, and the view is then treated like any
// other.
bool isMainGLView(fw::View* view)
{
    const fw::Class* gl = fw::Class::classNamed(QStringLiteral("MainGLView"));
    return view && gl && view->isKindOfClass(*gl);
}

// One menu under construction for a target view and an accessor.
struct CMenu {
    CMenu(fw::View* view, AccessorDoc& accessor)
        : view(view), accessor(accessor), floorView(FloorView::of(accessor.floorView)),
          menu(fw::Menu::menuWithTitle(QString()))
    {
    }

    // Adds the item even when the condition fails, so a menu keeps its layout and just lacks a
    // target there. A null target with a true condition ends the same way, which matters where a
    // cast or manager may be null.
    void item(const char* key, const char* action, fw::Object* target, bool condition = true)
    {
        auto i = fw::MenuItem::itemWithTitle(fw::Bundle::mainBundle().localizedString(QString::fromLatin1(key), QString()),
                                             fw::Selector(action), QString());
        if (condition)
            i->setTarget(target);
        menu->addItem(i);
    }
    void separator() { menu->addItem(fw::MenuItem::separatorItem()); }

    // The view's answers: the plan view's own; the 3D view edits the document's selection through
    // the document's plan view, and sends it the edits; else the defaults every view has.
    FloorView* planView() const
    {
        // A plan view that was clicked answers for itself, even if it is not the accessor's plan
        // view. For the 3D view the result can still be null when the accessor has no plan view;
        // the callers below then fall back to the clicked view.
        if (auto* plan = dynamic_cast<FloorView*>(view))
            return plan;
        return isMainGLView(view) ? floorView : nullptr;
    }
    // Uses the same choice as the can... methods below, so the view asked whether an edit is
    // possible is also the one sent the action. Change one and the other must follow. The cast
    // gives both branches a common type.
    fw::View* editTarget() const { return planView() ? static_cast<fw::View*>(planView()) : view; }
    bool canCut() { return planView() ? planView()->canCut(accessor) : ViewExt::canCut(view, &accessor); }
    bool canCopy() { return planView() ? planView()->canCopy(accessor) : ViewExt::canCopy(view, &accessor); }
    bool canPaste() { return planView() ? planView()->canPaste(accessor) : ViewExt::canPaste(view, &accessor); }
    bool canDelete() { return planView() ? planView()->canDelete(accessor) : ViewExt::canDelete(view, &accessor); }
    bool canDuplicate()
    {
        return planView() ? planView()->canDuplicate(accessor) : ViewExt::canDuplicate(view, &accessor);
    }
    bool canMoveToHigherFloor()
    {
        return planView() ? planView()->canMoveToHigherFloor(accessor) : ViewExt::canMoveToHigherFloor(view, &accessor);
    }
    bool canMoveToLowerFloor()
    {
        return planView() ? planView()->canMoveToLowerFloor(accessor) : ViewExt::canMoveToLowerFloor(view, &accessor);
    }
    bool canZoomIn() { return planView() ? planView()->canZoomIn(accessor) : ViewExt::canZoomIn(view, &accessor); }
    bool canZoomOut() { return planView() ? planView()->canZoomOut(accessor) : ViewExt::canZoomOut(view, &accessor); }
    // True when the camera may be moved. Without a plan view or a document nothing is locked, so
    // the answer is true; with a document in mode 2 it is false, in any other mode true.
    bool nav() const
    {
        IFloorViewDocument* d = floorView ? floorView->floorViewDocument() : nullptr;
        return !d || d->navMode() != kFocusNavigationMode;
    }

    void editItems()
    {
        item("STR_CUT", "cut:", editTarget(), canCut());
        item("STR_COPY", "copy:", editTarget(), canCopy());
        item("STR_PASTE", "paste:", editTarget(), canPaste());
        item("STR_DELETE", "delete:", editTarget(), canDelete());
        item("STR_DUPLICATE", "duplicate:", editTarget(), canDuplicate());
    }
    void moveItems()
    {
        item("STR_MOVE_TO_HIGHER_FLOOR", "moveToHigherFloor:", editTarget(), canMoveToHigherFloor());
        item("STR_MOVE_TO_LOWER_FLOOR", "moveToLowerFloor:", editTarget(), canMoveToLowerFloor());
    }
    void cameraItems(fw::Object* target)
    {
        // These selectors have no colon, unlike the edit actions, so their methods take no sender.
        // They go to the clicked item rather than to editTarget.
        item("STR_FOCUS_IN_3DVIEW", "focusIn3DView", target, nav());
        item("STR_CAMERA_FLY_AROUND", "cameraFlyAround", target, nav());
    }
    // Camera items, the edit items and the move items, as every item's menu ends.
    void itemTail(fw::Object* target)
    {
        cameraItems(target);
        separator();
        editItems();
        separator();
        moveItems();
    }

    fw::View* view;
    AccessorDoc& accessor;
    FloorView* floorView;
    fw::Ref<fw::Menu> menu;
};

}  // namespace

fw::Ref<fw::Menu> BackgroundCMenu::cMenuForTargetView(fw::View* view, AccessorDoc& accessor)
{
    CMenu m(view, accessor);
    // Both zoom actions must be supported, and the 3D view is left out even if it responds to
    // them. The separator belongs to this block, so a menu without zoom items does not start with
    // one.
    if (view && view->respondsToSelector("zoomIn:") && view->respondsToSelector("zoomOut:") && !isMainGLView(view)) {
        m.item("STR_ZOOM_IN", "zoomIn:", view, m.canZoomIn());
        m.item("STR_ZOOM_OUT", "zoomOut:", view, m.canZoomOut());
        m.separator();
    }
    // Paste is the one edit action offered here, because menuForHit clears the selection when
    // nothing was hit, leaving nothing to cut, copy, delete or duplicate.
    m.item("STR_PASTE", "paste:", m.editTarget(), m.canPaste());
    // This item and the next bring their own leading separator, so a view that supports neither
    // gets a menu ending at paste.
    if (view && view->respondsToSelector("doShowBlueprints:")) {
        m.separator();
        m.item("STR_TB_ACTION_EDIT_BLUEPRINTS", "doShowBlueprints:", view);
    }
    if (view && view->respondsToSelector("doShowOptions:")) {
        m.separator();
        m.item("STR_TB_ACTION_OPTIONS", "doShowOptions:", view);
    }
    return m.menu;
}

fw::Ref<fw::Menu> BgItemCMenu::cMenuForTargetView(fw::View* view, AccessorDoc& accessor)
{
    CMenu m(view, accessor);
    m.editItems();
    return m.menu;
}

fw::Ref<fw::Menu> CancelCMenu::cMenuForTargetView(fw::View* view, AccessorDoc& accessor)
{
    CMenu m(view, accessor);
    // Goes to the accessor's plan view, not the clicked view, so cancelling from the 3D view still
    // reaches the plan's tool.
    m.item("STR_CANCEL", "cancelCurrentTool", accessor.floorView);
    return m.menu;
}

fw::Ref<fw::Menu> MultiSelectionCMenu::cMenuForTargetView(fw::View* view, AccessorDoc& accessor)
{
    CMenu m(view, accessor);
    MergeManager* merge = m.floorView ? m.floorView->mergeManager() : nullptr;
    // The null test comes first, so without a plan view or manager canMerge is not called and the
    // item stays untargeted.
    m.item("STR_MERGE", "merge", merge, merge && merge->canMerge(accessor));
    m.separator();
    m.editItems();
    m.separator();
    m.moveItems();
    return m.menu;
}

fw::Ref<fw::Menu> NodeCMenu::cMenuForTargetView(fw::View* view, fw::Object* node, AccessorDoc& accessor)
{
    CMenu m(view, accessor);
    auto* n = dynamic_cast<Node*>(node);
    // The node itself performs the merge, unlike in the multiple selection menu, where the merge
    // manager does.
    m.item("STR_MERGE", "merge", node, n && n->canMerge(false, accessor.services.get()));
    m.separator();
    m.itemTail(node);
    return m.menu;
}

fw::Ref<fw::Menu> WallCMenu::cMenuForTargetView(fw::View* view, fw::Object* wall, AccessorDoc& accessor)
{
    CMenu m(view, accessor);
    auto* w = dynamic_cast<Wall*>(wall);
    // A virtual wall gets neither the flip item nor its separator, so its menu starts with split.
    if (w && !w->isVirtualWall()) {
        m.item("STR_FLIP_WALL_ORIENTATION", "flipDelta", wall);
        m.separator();
    }
    SplitManager* split = m.floorView ? m.floorView->splitManager() : nullptr;
    // Split is sent to the split manager, which is asked about the accessor rather than the wall;
    // it relies on menuForHit having staged this wall as the selection.
    m.item("STR_SPLIT", "split", split, split && split->canSplit(accessor));
    m.separator();
    m.itemTail(wall);
    return m.menu;
}

fw::Ref<fw::Menu> CeilingCMenu::cMenuForTargetView(fw::View* view, fw::Object* ceiling, AccessorDoc& accessor)
{
    CMenu m(view, accessor);
    // Shares its title key and action with the wall's item, so a new wording for one changes both.
    m.item("STR_FLIP_WALL_ORIENTATION", "flipDelta", ceiling);
    m.separator();
    m.itemTail(ceiling);
    return m.menu;
}

fw::Ref<fw::Menu> CameraRepCMenu::cMenuForTargetView(fw::View* view, fw::Object* cameraRep, AccessorDoc& accessor)
{
    CMenu m(view, accessor);
    // The three camera moves depend on nav and are off together in focus navigation; the floor
    // moves below have conditions of their own.
    m.item("STR_CENTER_ON_SCREEN", "animateToCenterOnScreen", cameraRep, m.nav());
    m.separator();
    m.item("STR_SWITCH_TO_BIRD_PERSPECTIVE", "animateToBirdPerspective", cameraRep, m.nav());
    m.item("STR_SWITCH_TO_HUMAN_PERSPECTIVE", "animateToHumanPerspective", cameraRep, m.nav());
    m.separator();
    m.moveItems();
    return m.menu;
}

fw::Ref<fw::Menu> SelectableCMenu::cMenuForTargetView(fw::View* view, fw::Object* selectable, AccessorDoc& accessor)
{
    CMenu m(view, accessor);
    m.itemTail(selectable);
    return m.menu;
}
