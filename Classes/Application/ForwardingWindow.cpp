/*
 * Feeds mouse-moved events to a list of listeners ahead of the window's normal dispatch, inside an
 * accessor. A current accessor is reused; otherwise one is opened that lasts for the delivery. The
 * background window takes a background accessor from its container instead, and the main window
 * adds frame saving, redraws on key changes and the ending of moves on miniaturizing. The list
 * holds plain pointers, so a listener has to unregister before it is destroyed. Initialization
 * clears both document and listeners, so these are set afterwards.
 */
#include "Classes/Application/ForwardingWindow.h"

#include "Classes/Application/MainWindowController.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/3D/View/GLPanelController.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/KeyMoveManagers.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/Transactions/AccessorBG.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Log.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/Toolbar.h"

#include <algorithm>

FW_DEFINE_CLASS(ForwardingWindow, fw::Window, fw::NotArchivable)
FW_DEFINE_CLASS(BgForwardingWindow, ForwardingWindow, fw::NotArchivable)
FW_DEFINE_CLASS(MainWindow, ForwardingWindow, fw::NotArchivable)

const QString MainWindow::FrameAutosaveName = QStringLiteral("DMV_MainWindow");

void ForwardingWindow::initWithContentRect(const fw::Rect& contentRect, unsigned styleMask)
{
    fw::Window::initWithContentRect(contentRect, styleMask);
    _document = nullptr;
    _listeners.clear();
    // Windows do not get mouse-moved events by default; without this sendEvent would have none to
    // forward.
    setAcceptsMouseMovedEvents(true);
}

void ForwardingWindow::sendEvent(fw::Event* event)
{
    // Handling an event may drop the last outside reference to the window; this one keeps it alive
    // until the base class has returned.
    fw::Ref<ForwardingWindow> keep(this);
    if (event) {
        // The two hooks do not consume the event: it still reaches the base class below.
        if (event->type() == fw::EventType::LeftMouseUp)
            doHandleMouseUpEvent(event);
        else if (event->type() == fw::EventType::MouseMoved)
            doHandleMouseMovedEvent(event);
    }
    fw::Window::sendEvent(event);
}

void ForwardingWindow::_forwardWithAccessor(fw::Event* event, AccessorDoc& accessor)
{
    // A listener may unregister while it hears the event.
    const std::vector<IForwardedMouseMovedEventListener*> listeners = _listeners;
    // Walking the copy keeps the loop valid while the real list changes, and the lookup skips a
    // listener that has been removed and may be gone. With A, B and C registered, if A unregisters
    // B, only A and C are called. A listener added meanwhile waits for the next event.
    for (IForwardedMouseMovedEventListener* l : listeners)
        if (std::find(_listeners.begin(), _listeners.end(), l) != _listeners.end())
            l->forwardMouseMovedInWindow(event, accessor);
}

void ForwardingWindow::doHandleMouseMovedEvent(fw::Event* event)
{
    // A missing document is only logged here, since a current accessor can still serve the
    // listeners.
    if (!_document)
        fw::logf("%s - %@ == NULL", "-[ForwardingWindow doHandleMouseMovedEvent:]", "_document");
    if (_listeners.empty())
        return;
    if (AccessorDoc* current = GetCurrentAccessorDoc()) {
        _forwardWithAccessor(event, *current);
    } else if (_document) {
        // Lives until the end of this block, so one accessor covers the delivery to the whole
        // list.
        AccessorDoc accessor(_document, AccessorReason::MouseMoved, true);
        _forwardWithAccessor(event, accessor);
    }
}

void ForwardingWindow::registerForForwardedMouseMovedEvents(IForwardedMouseMovedEventListener* listener)
{
    static const char* const function = "-[ForwardingWindow registerForForwardedMouseMovedEvents:]";
    if (!listener) {
        fw::logf("%s - %@ == NULL", function, "pListener");
        return;
    }
    // Holding a listener once means that one event reaches it once and that one unregister call
    // removes it.
    if (isRegisteredForForwardedMouseMovedEvents(listener)) {
        auto* o = dynamic_cast<fw::Object*>(listener);
        fw::logf("%s - %@ : %@", function, "already contained", o ? o->className() : QStringLiteral("?"));
        return;
    }
    _listeners.push_back(listener);
}

void ForwardingWindow::unregisterForForwardedMouseMovedEvents(IForwardedMouseMovedEventListener* listener)
{
    static const char* const function = "-[ForwardingWindow unregisterForForwardedMouseMovedEvents:]";
    if (!listener) {
        fw::logf("%s - %@ == NULL", function, "pListener");
        return;
    }
    auto it = std::find(_listeners.begin(), _listeners.end(), listener);
    if (it == _listeners.end()) {
        auto* o = dynamic_cast<fw::Object*>(listener);
        fw::logf("%s - %@ : %@", function, "not contained", o ? o->className() : QStringLiteral("?"));
        return;
    }
    _listeners.erase(it);
}

void ForwardingWindow::flushForwardedMouseMovedEventListenersOfType(const fw::Class& cls)
{
    // A listener that is not an fw::Object has no class to test and stays. Finding no match is not
    // logged, unlike in unregisterForForwardedMouseMovedEvents.
    std::erase_if(_listeners, [&](IForwardedMouseMovedEventListener* l) {
        auto* o = dynamic_cast<fw::Object*>(l);
        return o && o->isKindOfClass(cls);
    });
}

bool ForwardingWindow::isRegisteredForForwardedMouseMovedEvents(IForwardedMouseMovedEventListener* listener) const
{
    return std::find(_listeners.begin(), _listeners.end(), listener) != _listeners.end();
}

fw::Object* ForwardingWindow::bgContainer() const
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", "-[ForwardingWindow bgContainer]", className());
    return nullptr;
}

void BgForwardingWindow::doHandleMouseMovedEvent(fw::Event* event)
{
    // Without a container that implements IBgContainer nothing is forwarded, even when a
    // background accessor is current. The window's document plays no part here.
    auto* container = dynamic_cast<IBgContainer*>(_bgContainer);
    if (!container || _listeners.empty())
        return;
    if (AccessorBG* current = GetCurrentAccessorBG()) {
        _forwardWithAccessor(event, *current);
        return;
    }
    AccessorBG accessor(container, AccessorReason::MouseMoved, true);
    _forwardWithAccessor(event, accessor);
}

// ---------------------------------------------------------------------------
// MainWindow

void MainWindow::initWithContentRect(const fw::Rect& contentRect, unsigned styleMask)
{
    ForwardingWindow::initWithContentRect(contentRect, styleMask);
    // A frame stored under the name replaces the one from contentRect; the next line has later
    // moves and resizes saved under the same name.
    setFrameUsingName(FrameAutosaveName);
    setFrameAutosaveName(FrameAutosaveName);
}

void MainWindow::becomeKeyWindow()
{
    ForwardingWindow::becomeKeyWindow();
    // Redraws the whole content, so that whatever is drawn differently in a key window is brought
    // up to date; resignKeyWindow does the same.
    if (contentView())
        contentView()->setNeedsDisplay(true);
}

void MainWindow::resignKeyWindow()
{
    ForwardingWindow::resignKeyWindow();
    if (contentView())
        contentView()->setNeedsDisplay(true);
}

void MainWindow::mainWindowWillMiniaturize()
{
    // The camera's moves and the plan's key-driven item moves end while the window is down.
    if (!_document)
        return;
    auto stop = [this](AccessorDoc& accessor) {
        // When newCameraRep is null or not a CameraRep, only the camera step is skipped; the
        // plan's moves are still ended.
        if (auto* camera = dynamic_cast<CameraRep*>(accessor.newCameraRep))
            camera->stopMovingCamera(accessor.services.get());
        FloorView* plan = _document->planView();
        if (KeyMoveItemsManager* keys = plan ? plan->keyMoveItemsManager() : nullptr)
            keys->mainWindowWillMiniaturize(accessor);
    };
    if (AccessorDoc* live = GetCurrentAccessor()) {
        stop(*live);
        return;
    }
    // Opened only when no accessor is current; it closes on return, after both stops have run.
    AccessorDoc own(_document, AccessorReason::AdHocChange, true);
    stop(own);
}

void MainWindow::runToolbarCustomizationPalette(fw::Object* sender)
{
    fw::logf("%s - begin... %@", "-[MainWindow runToolbarCustomizationPalette:]",
             sender ? sender->className() : QStringLiteral("(null)"));
    if (fw::Toolbar* bar = toolbar())
        bar->runCustomizationPalette(this);
    fw::logf("%s - ...end", "-[MainWindow runToolbarCustomizationPalette:]");
}

void MainWindow::toggleFullScreen()
{
    // The widget's own state decides, so there is no separate flag to fall out of step with it.
    // Without a widget the call does nothing.
    if (QWidget* w = widget())
        w->isFullScreen() ? w->showNormal() : w->showFullScreen();
}

bool MainWindow::isFullScreen() const
{
    QWidget* w = widget();
    return w && w->isFullScreen();
}

namespace {
struct GLPanelForwardingWindows final : IGLPanelWindows {
    fw::Ref<fw::Window> makeForwardingWindow(const fw::Rect& contentRect, unsigned styleMask, IGLPanelDocument* document) override
    {
        fw::Ref<ForwardingWindow> window = fw::Window::create<ForwardingWindow>(contentRect, styleMask);
        // Follows creation because initWithContentRect resets the document to null.
        window->setDocument(MyDocument::of(document ? document->myDocument() : nullptr));
        return window;
    }
};
}  // namespace

IGLPanelWindows& glPanelForwardingWindows()
{
    // One instance without state serves all callers and is made on the first call, so the returned
    // reference stays valid.
    static GLPanelForwardingWindows windows;
    return windows;
}
