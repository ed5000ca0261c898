#pragma once
// Conveniences on events, menus, pop-up buttons, scroll views, views and windows, and the default
// answers that every view and window gives until an editor view replaces them. A view replaces a
// context-menu default by registering the operation's selector ("canCut:", "zoomIn:", …) in its
// class, and its scales by being an IViewScales.

#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"

#include <vector>

namespace fw {
class Event;
class Menu;
class MenuItem;
class PopUpButton;
class ScrollView;
class View;
class Window;
}

namespace EventExt {

// Scroll-wheel events answer the precise deltas, every other event the classic ones.
double myScrollingDeltaX(const fw::Event* event);
double myScrollingDeltaY(const fw::Event* event);
// The event's location in window coordinates as a point value; null after a log line without a window.
fw::Value globalMouseLocation(const fw::Event* event);

}  // namespace EventExt

namespace MenuExt {

// Every item of the menu and of its submenus, recursively, set to the off state.
void flushMenuItemStates(fw::Menu* menu);
void _flushMenuItemState(fw::MenuItem* item);

}  // namespace MenuExt

namespace PopUpButtonExt {

void flushMenuItemStates(fw::PopUpButton* button);
// The first item whose represented object equals the string; when none does, the first item of the
// menu tree after a log line (null, with a second line, when there are no items).
fw::MenuItem* itemWithRepresentedObject(fw::PopUpButton* button, const QString& representedObject);
void selectItemByRepresentedObject(fw::PopUpButton* button, const QString& representedObject);
// Every item of the menu tree, each once, in menu order (depth first).
std::vector<fw::MenuItem*> _itemArray_Recursive(fw::PopUpButton* button);

}  // namespace PopUpButtonExt

namespace ScrollViewExt {

void scrollToTop(fw::ScrollView* scrollView);

}  // namespace ScrollViewExt

namespace ViewExt {

// Direct subviews, then depth first, then every match in the tree (the view itself first).
fw::View* firstSubviewOfType(fw::View* view, const fw::Class& type);
fw::View* firstSubviewOfType_Recursively(fw::View* view, const fw::Class& type);
std::vector<fw::View*> subviewsOfType(fw::View* view, const fw::Class& type);
void logViewHierarchy(fw::View* view);
// Strokes the visible part (or the bounds) inset by 1, width 4, in the selected-control colour.
void highlightForDragAndDrop(fw::View* view);
// A view that takes a change of the screen's backing scale itself (and tells its subviews).
class IBackingScaleFollower {
public:
    virtual void backingScaleFactorDidChange() = 0;

protected:
    ~IBackingScaleFollower() = default;
};
// Passes the notice to every subview; a subview that is an IBackingScaleFollower takes it.
void backingScaleFactorDidChange(fw::View* view);
void moveFrameAboutX(fw::View* view, float dx);
void moveFrameAboutY(fw::View* view, float dy);
void resizeFrameAboutX(fw::View* view, float dw);
void resizeFrameAboutY(fw::View* view, float dh);
void show(fw::View* view);
void hide(fw::View* view);
void mySetNeedsDisplay(fw::View* view);

// The scales a view draws at, as the plan styles read them from the view they draw into (the
// print preview and the off-screen export view answer their own).
class IViewScales {
public:
    virtual float zoomFactor() const = 0;
    virtual float fetchTextScale() const { return 1; }

protected:
    ~IViewScales() = default;
};

// Defaults that editor views replace: each logs that it has to be overwritten; the can… queries
// answer false, zoomFactor 1 (for a view that is no IViewScales). fetchTextScale answers 1
// without a log.
void zoomIn(fw::View* view, fw::Object* sender);
void zoomOut(fw::View* view, fw::Object* sender);
void zoomDefault(fw::View* view, fw::Object* sender);
bool canCut(fw::View* view, void* accessor);
bool canCopy(fw::View* view, void* accessor);
bool canPaste(fw::View* view, void* accessor);
bool canDelete(fw::View* view, void* accessor);
bool canDuplicate(fw::View* view, void* accessor);
bool canMoveToHigherFloor(fw::View* view, void* accessor);
bool canMoveToLowerFloor(fw::View* view, void* accessor);
bool canZoomIn(fw::View* view, void* accessor);
bool canZoomOut(fw::View* view, void* accessor);
float zoomFactor(fw::View* view);
float fetchTextScale(fw::View* view);

}  // namespace ViewExt

// A window the inspector's field editors ask for their accessor (the forwarding windows).
class IBgAccessorWindow {
public:
    virtual bool doGetUsesBGAccessor() const = 0;
    virtual fw::Object* bgContainer() const = 0;

protected:
    ~IBgAccessorWindow() = default;
};

namespace WindowExt {

// Window collection behaviour has no meaning on this desktop: the value is stored on the window.
void setCollectionBehaviorIfPossible(fw::Window* window, unsigned behavior);
// What the window answers as an IBgAccessorWindow; false and null for any other.
bool doGetUsesBGAccessor(fw::Window* window);
fw::Object* bgContainer(fw::Window* window);

}  // namespace WindowExt
