#include "Classes/Base/AppKitExt.h"

#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Color.h"
#include "Platform/UI/ClipView.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/Menu.h"
#include "Platform/UI/MenuItem.h"
#include "Platform/UI/PopUpButton.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"

#include <algorithm>

namespace EventExt {

double myScrollingDeltaX(const fw::Event* event)
{
    if (!event)
        return 0;
    return event->type() == fw::EventType::ScrollWheel ? event->scrollingDeltaX() : event->deltaX();
}

double myScrollingDeltaY(const fw::Event* event)
{
    if (!event)
        return 0;
    return event->type() == fw::EventType::ScrollWheel ? event->scrollingDeltaY() : event->deltaY();
}

fw::Value globalMouseLocation(const fw::Event* event)
{
    fw::Window* window = event ? event->window() : nullptr;
    if (!window) {
        fw::logf("%s - %@ == NULL", "-[NSEvent(Extensions) globalMouseLocation]", QString("window"));
        return fw::Value();
    }
    fw::View* content = window->contentView();
    const fw::Point p = content ? content->convertPointToView(event->locationInWindow(), nullptr) : event->locationInWindow();
    return fw::Value(p);
}

}  // namespace EventExt

namespace MenuExt {

void _flushMenuItemState(fw::MenuItem* item)
{
    if (!item)
        return;
    item->setState(0);
    if (item->hasSubmenu())
        flushMenuItemStates(item->submenu());
}

void flushMenuItemStates(fw::Menu* menu)
{
    if (!menu)
        return;
    for (const auto& item : menu->itemArray())
        _flushMenuItemState(item.get());
}

}  // namespace MenuExt

namespace PopUpButtonExt {

void flushMenuItemStates(fw::PopUpButton* button)
{
    if (button)
        MenuExt::flushMenuItemStates(button->menu());
}

static void collectItems(fw::Menu* menu, std::vector<fw::MenuItem*>& into)
{
    if (!menu)
        return;
    for (const auto& item : menu->itemArray()) {
        if (std::find(into.begin(), into.end(), item.get()) != into.end())
            continue;
        into.push_back(item.get());
        if (item->hasSubmenu())
            collectItems(item->submenu(), into);
    }
}

std::vector<fw::MenuItem*> _itemArray_Recursive(fw::PopUpButton* button)
{
    std::vector<fw::MenuItem*> items;
    if (button)
        collectItems(button->menu(), items);
    return items;
}

fw::MenuItem* itemWithRepresentedObject(fw::PopUpButton* button, const QString& representedObject)
{
    static const char* name = "-[NSPopUpButton(Fetch) itemWithRepresentedObject:]";
    const auto items = _itemArray_Recursive(button);
    for (fw::MenuItem* item : items)
        if (item->representedObject() == fw::Value(representedObject))
            return item;
    fw::MenuItem* fallback = items.empty() ? nullptr : items.front();
    fw::logf("%s - %@ : %@, %@", name, QString("original, fallback"), representedObject,
             fallback ? fw::Value(fw::Ref<fw::Object>(fallback)) : fw::Value());
    if (!fallback)
        fw::logf("%s - %@ == NULL ( %@ )", name, QString("result"), representedObject);
    return fallback;
}

void selectItemByRepresentedObject(fw::PopUpButton* button, const QString& representedObject)
{
    if (fw::MenuItem* item = itemWithRepresentedObject(button, representedObject))
        button->selectItem(item);
    else
        fw::logf("%s - %@ == NULL ( %@ )", "-[NSPopUpButton(Fetch) selectItemByRepresentedObject:]", QString("item"),
                 representedObject);
}

}  // namespace PopUpButtonExt

namespace ScrollViewExt {

void scrollToTop(fw::ScrollView* scrollView)
{
    fw::View* document = scrollView ? scrollView->documentView() : nullptr;
    if (!document)
        return;
    if (document->isFlipped()) {
        document->scrollPoint(fw::Point(0, 0));
        return;
    }
    const fw::Rect frame = document->frame();
    const double clipHeight = scrollView->contentView() ? scrollView->contentView()->bounds().size.height : 0;
    document->scrollPoint(fw::Point(0, frame.origin.y + frame.size.height - clipHeight));
}

}  // namespace ScrollViewExt

namespace ViewExt {

static bool matches(fw::View* view, const fw::Class& type) { return view && view->isKindOfClass(type); }

fw::View* firstSubviewOfType(fw::View* view, const fw::Class& type)
{
    if (view)
        for (const auto& sub : view->subviews())
            if (matches(sub.get(), type))
                return sub.get();
    fw::logf("%s - %@ : %@", "-[NSView(Hierarchy) firstSubviewOfType:]", QString("no subview of type"), type.name());
    return nullptr;
}

static fw::View* _firstSubviewOfType_Recursively(fw::View* view, const fw::Class& type)
{
    for (const auto& sub : view->subviews()) {
        if (matches(sub.get(), type))
            return sub.get();
        if (fw::View* inner = _firstSubviewOfType_Recursively(sub.get(), type))
            return inner;
    }
    return nullptr;
}

fw::View* firstSubviewOfType_Recursively(fw::View* view, const fw::Class& type)
{
    if (fw::View* found = view ? _firstSubviewOfType_Recursively(view, type) : nullptr)
        return found;
    fw::logf("%s - %@ : %@", "-[NSView(Hierarchy) firstSubviewOfType_Recursively:]", QString("no subview of type"),
             type.name());
    return nullptr;
}

static void _collectSubviewsOfType(fw::View* view, const fw::Class& type, std::vector<fw::View*>& svs)
{
    if (matches(view, type))
        svs.push_back(view);
    for (const auto& sub : view->subviews())
        _collectSubviewsOfType(sub.get(), type, svs);
}

std::vector<fw::View*> subviewsOfType(fw::View* view, const fw::Class& type)
{
    std::vector<fw::View*> svs;
    if (view)
        _collectSubviewsOfType(view, type, svs);
    return svs;
}

void logViewHierarchy(fw::View* view)
{
    int level = 0;
    for (fw::View* v = view; v; v = v->superview(), ++level) {
        const bool isContent = v->window() && v->window()->contentView() == v;
        const QString line = fw::format("%i %@ %@              %@", level, v->className(),
                                        QString(isContent ? "(window's content view)" : ""),
                                        fw::format("(%1.1f, %1.1f)", v->frame().size.width, v->frame().size.height));
        fw::logf("%s - %@", "+[NSView(Hierarchy) _logViewHierarchy:index:]", line);
    }
}

void highlightForDragAndDrop(fw::View* view)
{
    if (!view)
        return;
    fw::ScrollView* scroll = view->enclosingScrollView();
    const fw::Rect area = scroll ? scroll->documentVisibleRect() : view->bounds();
    auto path = fw::BezierPath::bezierPathWithRect(fw::insetRect(area, 1, 1));
    path->setLineWidth(4);
    fw::Color::selectedControlColor().setStroke();
    path->stroke();
}

void backingScaleFactorDidChange(fw::View* view)
{
    if (!view)
        return;
    const auto subviews = view->subviews();
    for (const auto& sub : subviews) {
        if (auto* follower = dynamic_cast<IBackingScaleFollower*>(sub.get()))
            follower->backingScaleFactorDidChange();
        else
            backingScaleFactorDidChange(sub.get());
    }
}

static void addToFrame(fw::View* view, double dx, double dy, double dw, double dh)
{
    if (!view)
        return;
    fw::Rect f = view->frame();
    f.origin.x += dx;
    f.origin.y += dy;
    f.size.width += dw;
    f.size.height += dh;
    view->setFrame(f);
}

void moveFrameAboutX(fw::View* view, float dx) { addToFrame(view, dx, 0, 0, 0); }
void moveFrameAboutY(fw::View* view, float dy) { addToFrame(view, 0, dy, 0, 0); }
void resizeFrameAboutX(fw::View* view, float dw) { addToFrame(view, 0, 0, dw, 0); }
void resizeFrameAboutY(fw::View* view, float dh) { addToFrame(view, 0, 0, 0, dh); }

void show(fw::View* view)
{
    if (view)
        view->setHidden(false);
}

void hide(fw::View* view)
{
    if (view)
        view->setHidden(true);
}

void mySetNeedsDisplay(fw::View* view)
{
    if (view)
        view->setNeedsDisplay(true);
}

static void logHasToBeOverwritten(fw::View* view, const char* name)
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", name, view ? view->className() : QString("View"));
}

static void defaultAction(fw::View* view, const char* selector, const char* name, fw::Object* sender)
{
    if (view && view->respondsToSelector(selector))
        view->performSelector(selector, fw::Value(fw::Ref<fw::Object>(sender)));
    else
        logHasToBeOverwritten(view, name);
}

static bool defaultQuery(fw::View* view, const char* selector, const char* name, void* accessor)
{
    if (view && view->respondsToSelector(selector))
        return view->performSelector(selector, fw::Value::pointer(accessor)).toBool();
    logHasToBeOverwritten(view, name);
    return false;
}

void zoomIn(fw::View* v, fw::Object* s) { defaultAction(v, "zoomIn:", "-[NSView(ContextMenuQueries) zoomIn:]", s); }
void zoomOut(fw::View* v, fw::Object* s) { defaultAction(v, "zoomOut:", "-[NSView(ContextMenuQueries) zoomOut:]", s); }
void zoomDefault(fw::View* v, fw::Object* s)
{
    defaultAction(v, "zoomDefault:", "-[NSView(ContextMenuQueries) zoomDefault:]", s);
}

#define VIEW_QUERY(op)                                                                                   \
    bool op(fw::View* v, void* a) { return defaultQuery(v, #op ":", "-[NSView(ContextMenuQueries) " #op ":]", a); }
VIEW_QUERY(canCut)
VIEW_QUERY(canCopy)
VIEW_QUERY(canPaste)
VIEW_QUERY(canDelete)
VIEW_QUERY(canDuplicate)
VIEW_QUERY(canMoveToHigherFloor)
VIEW_QUERY(canMoveToLowerFloor)
VIEW_QUERY(canZoomIn)
VIEW_QUERY(canZoomOut)
#undef VIEW_QUERY

float zoomFactor(fw::View* view)
{
    if (auto* scales = dynamic_cast<const IViewScales*>(view))
        return scales->zoomFactor();
    logHasToBeOverwritten(view, "-[NSView(ZoomFactor) zoomFactor]");
    return 1;
}

float fetchTextScale(fw::View* view)
{
    if (auto* scales = dynamic_cast<const IViewScales*>(view))
        return scales->fetchTextScale();
    return 1;
}

}  // namespace ViewExt

namespace WindowExt {

void setCollectionBehaviorIfPossible(fw::Window* window, unsigned behavior)
{
    if (window)
        window->setCollectionBehavior(behavior);
}

bool doGetUsesBGAccessor(fw::Window* window)
{
    auto* w = dynamic_cast<IBgAccessorWindow*>(window);
    return w && w->doGetUsesBGAccessor();
}

fw::Object* bgContainer(fw::Window* window)
{
    auto* w = dynamic_cast<IBgAccessorWindow*>(window);
    return w ? w->bgContainer() : nullptr;
}

}  // namespace WindowExt
