/*
 * Builds, places and closes a floating inspector panel and passes mouse-moved events on to
 * registered listeners. The inspectorWindow template makes the root view and the window, then
 * calls _initInspector, which fits the window on screen and only afterwards starts to observe
 * moves. A move of the inspector detaches it from its parent, while a move or resize of the main
 * window cancels that window's planned return. closeCurrentInspector undoes any push still
 * outstanding, tells the close listener and drops the observers before the window closes.
 */
#include "Classes/GUIUtilities/VK/VKInspectorWindow.h"

#include "Classes/GUIUtilities/MatPanelFrameStorage.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/Screen.h"

#include <cmath>
#include <typeinfo>
#include <utility>

FW_DEFINE_CLASS(VKInspectorWindow, VKSemiTransparentWindow, fw::NotArchivable)


VKInspectorWindow::~VKInspectorWindow()
{
    // The observer callbacks capture this, so they must be removed before the object goes; after
    // an earlier close this does nothing.
    _stopObserving();
}

// The null result makes inspectorWindow give up before it creates a window.
fw::Ref<fw::View> VKInspectorWindow::doMakeRootView()
{
    fw::logf("%s - %@", "-[VKInspectorWindow nibName]", QStringLiteral("VKInspectorWindow must be subclassed!"));
    return nullptr;
}

void VKInspectorWindow::_initInspector(const fw::Ref<fw::View>& root, const fw::Size& initialSize, IModelDocument* document,
                                       bool isAttached)
{
    // The root was built by a temporary instance of the kind, so anything doMakeRootView stores in
    // its own object does not reach this window.
    _theContentView = root;
    _initialViewSize = initialSize;
    _document = document;
    _toMoveBack = fw::Point();
    fw::Application* app = fw::Application::sharedApplication();
    _mainWindow = app ? app->mainWindow() : nullptr;
    // Comes before the observers are added, because a will-move notification heard during the
    // fitting would detach the panel at once.
    if (isAttached)
        _makeSureWindowIsUnclipped();
    auto& center = fw::NotificationCenter::defaultCenter();
    if (_mainWindow) {
        center.addObserver(this, fw::WindowDidResizeNotification, _mainWindow,
                           [this](const fw::Notification&) { invalidateMoveBack(true); });
        center.addObserver(this, fw::WindowDidMoveNotification, _mainWindow,
                           [this](const fw::Notification&) { invalidateMoveBack(false); });
    }
    center.addObserver(this, fw::WindowDidMoveNotification, this, [this](const fw::Notification&) { inspectorWindowDidMove(); });
    center.addObserver(this, fw::WindowWillMoveNotification, this, [this](const fw::Notification&) { windowWillMove(); });
    _observing = true;
    setAcceptsMouseMovedEvents(true);
    if (auto* panel = dynamic_cast<VKInspectorWindowContentView*>(myContentView())) {
        // The window owns the panel and the panel owns onClose, so a strong reference here would
        // form a cycle that keeps the window alive.
        fw::WeakRef<VKInspectorWindow> self(this);
        panel->onClose = [self] {
            if (fw::Ref<VKInspectorWindow> w = self.lock())
                w->closeCurrentInspector(w.get());
        };
    }
}

void VKInspectorWindow::_stopObserving()
{
    if (_observing)
        fw::NotificationCenter::defaultCenter().removeObserver(this);
    _observing = false;
}

void VKInspectorWindow::windowWillMove()
{
    if (fw::Window* parent = parentWindow())
        parent->removeChildWindow(this);
    setHasShadow(false);
    myContentView()->setOpenTriangleDirection(5);
    // Setting the direction updates only the window's shape; the panel must also be redrawn
    // without its pointer.
    myContentView()->setNeedsDisplay(true);
    setHasShadow(true);
}

void VKInspectorWindow::invalidateMoveBack(bool mainWindowResized)
{
    if (mainWindowResized)
        windowWillMove();
    // Zero means nothing to undo: once the main window has been moved or resized, closing leaves
    // it where it is.
    _toMoveBack.x = 0;
}

void VKInspectorWindow::inspectorWindowDidMove()
{
    VKMaterialGalleryWindow_StoreOrigin(this);
}

void VKInspectorWindow::closeCurrentInspector(fw::Object*)
{
    // Keeps the window alive to the end of the method, even if the listener drops the last other
    // reference.
    fw::Ref<VKInspectorWindow> keep(this);
    if (_toMoveBack.x != 0 && _mainWindow) {
        fw::Rect f = _mainWindow->frame();
        f.origin.x -= _toMoveBack.x;
        _mainWindow->setFrame(f, true, true);
        _toMoveBack.x = 0;
    }
    // The listener is cleared before it is called, so closing again from inside the call does not
    // notify it twice.
    if (IVKInspectorWindowCloseListener* listener = std::exchange(_closeListener, nullptr))
        listener->inspectorWindowDidClose(this);
    _stopObserving();
    if (fw::Window* parent = parentWindow())
        parent->removeChildWindow(this);
    close();
}

void VKInspectorWindow::resizeToHeight(float height, bool animated)
{
    // Records the pointer's distance from the top while the old height still holds; after the
    // resize the middle would be elsewhere.
    fixTriangle();
    fw::Rect f = frame();
    // Going from height 400 to 300 at y 100 gives y 200, so the top remains at 500. With a bottom
    // pointer y is kept, and the pointer's edge stays put.
    if (myContentView()->openTriangleDirection() != 2)
        f.origin.y += f.size.height - height;  // the top edge stays
    f.size.height = height;
    setFrame(f, true, animated);
}

void VKInspectorWindow::moveWindowBy(const fw::Size& offset)
{
    const fw::Rect f = frame();
    setFrame(fw::Rect(f.origin.x + offset.width, f.origin.y + offset.height, f.size.width, f.size.height), true);
}

VKInspectorWindow::Unclip VKInspectorWindow::unclipFor(const fw::Rect& frame, const fw::Rect& visible)
{
    Unclip u;
    fw::Rect f = frame;
    fw::Rect i = fw::intersectionRect(f, visible);
    if (i == f)
        return u;
    // The farthest a top or bottom pointer can slide from the middle: half the width less the
    // margin of 6, the corner of 14 and half the pointer's base, 16. A width of 300 allows 114.
    const float h = float(f.size.width / 2 - 36);
    // A window starting 30 below the visible area moves up 30, and the pointer's distance from the
    // top grows by 30, which keeps it at the same height on screen.
    if (f.origin.y != i.origin.y) {
        const double dy = f.origin.y - i.origin.y;
        u.fixesPointer = true;
        u.windowMove.height = -dy;
        u.pointerYMove = float(-dy);
    } else if (f.size.height != i.size.height) {
        // Over the top edge by 30, the window goes down 50, leaving a gap of 20.
        const double dy = (f.size.height - i.size.height) + 20;
        u.fixesPointer = true;
        u.windowMove.height = -dy;
        u.pointerYMove = float(-dy);
    }
    f.origin.y += u.windowMove.height;
    i = fw::intersectionRect(f, visible);
    if (f.origin.x != i.origin.x) {
        const double dx = i.origin.x - f.origin.x;
        if (h > std::fabs(dx)) {
            u.windowMove.width = dx;
            u.pointerXMove = float(-dx);
        } else {
            // Too far for the pointer to slide, so both windows shift equally and keep their
            // relative position. With width 300 and 200 cut off at the right, the branch below
            // gives -220 for both.
            u.mainWindowPush = dx + 20;
            u.windowMove.width = dx + 20;
        }
    } else if (f.size.width != i.size.width) {
        const double dx = f.size.width - i.size.width;
        if (h > std::fabs(dx)) {
            u.windowMove.width = -dx;
            u.pointerXMove = float(dx);
        } else {
            u.mainWindowPush = -(dx + 20);
            u.windowMove.width = -(dx + 20);
        }
    }
    return u;
}

void VKInspectorWindow::_makeSureWindowIsUnclipped()
{
    fw::Ref<fw::Screen> screen = _mainWindow ? _mainWindow->screen() : fw::Screen::mainScreen();
    const fw::Rect visible = screen ? screen->visibleFrame() : fw::Rect();
    const Unclip u = unclipFor(frame(), visible);
    // Must precede the vertical shift, since fixTriangle overwrites the stored pointer position.
    if (u.fixesPointer)
        fixTriangle();
    if (u.pointerYMove != 0)
        moveTriangleYBy(u.pointerYMove);
    if (u.pointerXMove != 0)
        myContentView()->moveTriangleXBy(u.pointerXMove);
    if (u.mainWindowPush != 0 && _mainWindow) {
        fw::Rect m = _mainWindow->frame();
        m.origin.x += u.mainWindowPush;
        _mainWindow->setFrame(m, true, true);
        _toMoveBack.x = u.mainWindowPush;
    }
    if (u.windowMove != fw::Size())
        moveWindowBy(u.windowMove);
}

void VKInspectorWindow::registerForForwardedMouseMovedEvents(IForwardedMouseMovedEventListener* listener)
{
    const char* op = "-[VKInspectorWindow registerForForwardedMouseMovedEvents:]";
    if (!listener) {
        fw::logf("%s - %@ == NULL", op, QStringLiteral("pListener"));
        return;
    }
    // The set holds bare pointers, so a listener has to unregister before it is destroyed. Adding
    // one twice is only logged.
    if (!_listeners.insert(listener).second)
        fw::logf("%s - %@ : %@", op, QStringLiteral("already contained"), QString::fromLatin1(typeid(*listener).name()));
}

void VKInspectorWindow::unregisterForForwardedMouseMovedEvents(IForwardedMouseMovedEventListener* listener)
{
    const char* op = "-[VKInspectorWindow unregisterForForwardedMouseMovedEvents:]";
    if (!listener) {
        fw::logf("%s - %@ == NULL", op, QStringLiteral("pListener"));
        return;
    }
    if (_listeners.erase(listener) == 0)
        fw::logf("%s - %@ : %@", op, QStringLiteral("not contained"), QString::fromLatin1(typeid(*listener).name()));
}

bool VKInspectorWindow::isRegisteredForForwardedMouseMovedEvents(IForwardedMouseMovedEventListener* listener) const
{
    return _listeners.count(listener) > 0;
}

void VKInspectorWindow::flushForwardedMouseMovedEventListenersOfType(const fw::Class& cls)
{
    // Listeners that are not framework objects fail the cast and stay registered.
    std::erase_if(_listeners, [&](IForwardedMouseMovedEventListener* l) {
        auto* o = dynamic_cast<fw::Object*>(l);
        return o && o->isKindOfClass(cls);
    });
}

void VKInspectorWindow::doHandleMouseMovedEvent(fw::Event* event)
{
    if (_listeners.empty())
        return;
    // A listener may unregister while it hears the event.
    const std::set<IForwardedMouseMovedEventListener*> listeners = _listeners;
    // The copy is walked but the live set is checked, so a listener removed during the pass is
    // skipped and one added waits for the next event.
    auto forward = [&](AccessorDoc& accessor) {
        for (auto* l : listeners)
            if (_listeners.count(l))
                l->forwardMouseMovedInWindow(event, accessor);
    };
    // An accessor already open is reused; otherwise one is made on the document for this event
    // alone.
    if (AccessorDoc* current = GetCurrentAccessor()) {
        forward(*current);
    } else if (_document) {
        AccessorDoc own(_document, AccessorReason::MouseMoved, true);
        forward(own);
    } else {
        fw::logf("%s - %@ == NULL", "-[VKInspectorWindow doHandleMouseMovedEvent:]", "_document");
    }
}

void VKInspectorWindow::sendEvent(fw::Event* event)
{
    if (event && event->type() == fw::EventType::MouseMoved)
        doHandleMouseMovedEvent(event);
    VKSemiTransparentWindow::sendEvent(event);
}
