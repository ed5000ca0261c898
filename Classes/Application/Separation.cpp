/*
 * Moves panes of the main window, such as the 3D view, library and inspector, into windows of
 * their own and back. A request asks the split view that owns the pane to change its mode;
 * DelSplitViewEntry does the move and holds the SeparateWindowRef, which keeps the window and
 * brings the pane home when the user closes it. A pane's mouse-move listener is unregistered from
 * the main window and registered with the new one. Views change parents on the way, so local
 * references must keep them alive, and _shutDown must be set before code closes a window.
 */
#include "Classes/Application/Separation.h"

#include "Classes/3D/View/GCGLView.h"
#include "Classes/Application/ForwardingWindow.h"
#include "Classes/Application/GUILayout.h"
#include "Classes/Application/LibraryPanelSupport.h"
#include "Classes/Application/MainWindowController.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Application/SplitViews.h"
#include "Classes/FloorPlan/ForwardedMouseMoves.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/Materials/LibraryController.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/UI/Menu.h"
#include "Platform/UI/MenuItem.h"

FW_DEFINE_CLASS(DelSplitViewEntry, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(SeparateWindowRef, fw::Object, fw::NotArchivable)

// ---------------------------------------------------------------------------
// The questions for any view

namespace SeparationWindow {

// The search starts at the view itself and goes up, so a control deep in a pane finds the pane
// around it. A null view gives null.
static ISeparableView* nearestSeparable(fw::View* view)
{
    for (fw::View* v = view; v; v = v->superview())
        if (auto* s = dynamic_cast<ISeparableView*>(v))
            return s;
    return nullptr;
}

QString getTitleForSeparationWindow(fw::View* view)
{
    ISeparableView* s = nearestSeparable(view);
    return s ? s->getTitleForSeparationWindow() : QString();
}

// Asks only this view, unlike the other questions here, which climb to an ancestor. The caller has
// to pass the container itself; anything else is logged and has no listener.
IForwardedMouseMovedEventListener* getForwardedMouseMovedEventListener(fw::View* view)
{
    if (auto* s = dynamic_cast<ISeparableView*>(view))
        return s->getForwardedMouseMovedEventListener();
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", "-[NSView getForwardedMouseMovedEventListener]",
             view ? view->className() : QString());
    return nullptr;
}

bool canRequestSeparateWindow(fw::View* view)
{
    ISeparableView* s = nearestSeparable(view);
    return s && s->canRequestSeparateWindow();
}

bool canRequestUnSeparateWindow(fw::View* view)
{
    ISeparableView* s = nearestSeparable(view);
    return s && s->canRequestUnSeparateWindow();
}

// Every separable view on the way up runs its hook; the container's does the work.
void requestSeparateWindow(fw::View* view)
{
    fw::Ref<fw::View> keep(view);
    // The chain is collected before any hook runs, because a hook may take the container out of
    // its superview and a walk up from there would end early. keep holds the view while its
    // parents change.
    std::vector<ISeparableView*> chain;
    for (fw::View* v = view; v; v = v->superview())
        if (auto* s = dynamic_cast<ISeparableView*>(v))
            chain.push_back(s);
    for (ISeparableView* s : chain)
        s->doSeparateWindowWasRequested();
}

void requestUnSeparateWindow(fw::View* view)
{
    fw::Ref<fw::View> keep(view);
    std::vector<ISeparableView*> chain;
    for (fw::View* v = view; v; v = v->superview())
        if (auto* s = dynamic_cast<ISeparableView*>(v))
            chain.push_back(s);
    for (ISeparableView* s : chain)
        s->doUnSeparateWindowWasRequested();
}

}  // namespace SeparationWindow

// ---------------------------------------------------------------------------
// SeparableContainer

QString SeparableContainer::titleForContainer(int containerMode)
{
    // These are keys for localizedText, not texts to show; both the window title and the menu item
    // look them up. Another mode gives an empty string, which suppresses the menu entry.
    switch (containerMode) {
    case 1: return QStringLiteral("3D-VIEW");
    case 2: return QStringLiteral("LIBRARY");
    case 3: return QStringLiteral("INSPECTOR");
    case 4: return QStringLiteral("LIBRARY & INSPECTOR");
    default: return {};
    }
}

DelSplitView* SeparableContainer::splitViewForContainer(MyDocument* document, int containerMode)
{
    if (!document)
        return nullptr;
    if (containerMode == 1) {
        ContainerSet* set = document->guiContainerSet();
        return set ? set->thickSplitviewIfAny() : nullptr;
    }
    return document->thinSplitView();
}

// The first 3D view below the view, depth first, that takes forwarded mouse moves.
static IForwardedMouseMovedEventListener* firstListeningGLView(fw::View* view)
{
    // A match must be both a listener and a GCGLView. Each child is tested before its own
    // subviews, and the view passed in is not tested itself.
    for (const fw::Ref<fw::View>& sub : view->subviews()) {
        if (auto* listener = dynamic_cast<IForwardedMouseMovedEventListener*>(sub.get());
            listener && sub->isKindOf<GCGLView>())
            return listener;
        if (IForwardedMouseMovedEventListener* below = firstListeningGLView(sub.get()))
            return below;
    }
    return nullptr;
}

IForwardedMouseMovedEventListener* SeparableContainer::getForwardedMouseMovedEventListener()
{
    // The 3D pane's view and the inspector's small 3D view follow the pointer in the window the
    // pane moves to; the library and the plan have none.
    const int mode = separableContainerMode();
    // The cast goes across from the container interface to the view that implements it; an object
    // that is no view has no listener.
    auto* self = dynamic_cast<fw::View*>(this);
    return self && (mode == 1 || mode == 3) ? firstListeningGLView(self) : nullptr;
}

static DelSplitView* owningSeparationSplitView(SeparableContainer* c)
{
    const int mode = c->separableContainerMode();
    DelSplitView* split = SeparableContainer::splitViewForContainer(c->separableDocument(), mode);
    // The can and do methods below share this lookup, so a pane without its split view is logged
    // and then treated as not movable.
    if (!split)
        fw::logf("%s - %@ == NULL", "-[NSView(SeparationWindow) canRequestSeparateWindow]",
                 mode == 1 ? "thickSplitView" : "thinSplitview");
    return split;
}

bool SeparableContainer::canRequestSeparateWindow()
{
    DelSplitView* split = owningSeparationSplitView(this);
    return split && split->containerCanBeSeparated(separableContainerMode());
}

bool SeparableContainer::canRequestUnSeparateWindow()
{
    DelSplitView* split = owningSeparationSplitView(this);
    return split && split->containerCanBeUnSeparated(separableContainerMode());
}

void SeparableContainer::doSeparateWindowWasRequested()
{
    if (DelSplitView* split = owningSeparationSplitView(this)) {
        // The extra reference holds the split view through both calls, while panes are moved in
        // the tree around it. The mode changes first, so that resortSubviews works on the new
        // arrangement.
        fw::Ref<fw::View> keep(split);
        split->ensureContainer_isInMode(separableContainerMode(), DelSplitViewEntry::InSeparateWindow);
        split->resortSubviews();
    }
}

void SeparableContainer::doUnSeparateWindowWasRequested()
{
    if (DelSplitView* split = owningSeparationSplitView(this)) {
        fw::Ref<fw::View> keep(split);
        split->ensureContainer_isInMode(separableContainerMode(), DelSplitViewEntry::InMainWindow);
        split->resortSubviews();
    }
}

// ---------------------------------------------------------------------------
// DelSplitViewEntry

DelSplitViewEntry::~DelSplitViewEntry()
{
    // An entry that goes away closes its window without putting the pane back.
    if (_windowRef)
        _windowRef->shutdown();
}

void DelSplitViewEntry::putContainerInMainWindow(DelSplitView* splitView)
{
    if (_separationMode == InMainWindow)
        return;
    // The local reference has to be taken before the member is cleared and before shutdown()
    // replaces the window's content view. Without it the container could be freed before it is
    // added to the split view.
    fw::Ref<fw::View> container = _container;
    _container = nullptr;
    if (_windowRef) {
        _windowRef->shutdown();
        _windowRef = nullptr;
    }
    if (container && splitView) {
        container->removeFromSuperview();
        if (auto* thin = dynamic_cast<ThinSplitView*>(splitView))
            thin->addSubviewSorted(container);
        else
            splitView->addSubview(container);
    }
    _separationMode = InMainWindow;
}

void DelSplitViewEntry::putContainerHidden(fw::View* container)
{
    if (_separationMode == Hidden)
        return;
    if (!container)
        fw::logf("%s - %@ == NULL", "-[DelSplitViewEntry putContainerHidden:]", "pContainer");
    // Coming from a separate window, shutdown() drops the container as content view, so keep must
    // hold it until _container does. A null container is logged and leaves _container as it was,
    // but the mode still becomes Hidden.
    fw::Ref<fw::View> keep(container);
    if (_windowRef) {
        _windowRef->shutdown();
        _windowRef = nullptr;
    }
    if (container) {
        _container = keep;
        container->removeFromSuperview();
    }
    _separationMode = Hidden;
}

void DelSplitViewEntry::putContainerInSeparateWindow_document_containerMode(DelSplitView* splitView, MyDocument* document,
                                                                           int containerMode)
{
    if (_separationMode == InSeparateWindow)
        return;
    if (_windowRef) {
        _windowRef->shutdown();
        _windowRef = nullptr;
    }
    // The factory moves the view in _container, which putContainerHidden fills. With a null
    // _container it logs and returns an empty reference, so no window is held.
    if (!splitView)
        fw::logf("%s - %@ == NULL", "-[DelSplitViewEntry putContainerInSeparateWindow:]", "pSplitView");
    else
        _windowRef = SeparateWindowFactory::openSeparateWindowForView(_container.get(), splitView, document, containerMode);
    _separationMode = InSeparateWindow;
}

void DelSplitViewEntry::shutdown()
{
    if (_windowRef) {
        _windowRef->shutdown();
        _windowRef = nullptr;
    }
}

// ---------------------------------------------------------------------------
// SeparateWindowRef

SeparateWindowRef::~SeparateWindowRef()
{
    // The observer's lambda captures this and the window points back as delegate, so both ties
    // must be cut before the object goes.
    fw::NotificationCenter::defaultCenter().removeObserver(this);
    if (_window)
        _window->setDelegate(nullptr);
}

SeparateWindowRef* SeparateWindowRef::initWithWindow(fw::Window* window, DelSplitView* splitView, int containerMode,
                                                     IForwardedMouseMovedEventListener* listener, MyDocument* document)
{
    _window = fw::Ref<fw::Window>(window);
    _splitView = splitView;
    _containerMode = containerMode;
    _listener = listener;
    _document = document;
    fw::NotificationCenter::defaultCenter().addObserver(this, fw::WindowWillCloseNotification, window,
                                                        [this](const fw::Notification&) { windowWillClose(); });
    return this;
}

bool SeparateWindowRef::windowShouldClose(fw::Window*) { return true; }

void SeparateWindowRef::windowWillClose()
{
    static const char* const function = "-[SeparateWindowRef windowWillClose:]";
    // The flag is already set when shutdown() closes the window; the rest runs when the user does.
    if (_shutDown)
        return;
    // putContainerInMainWindow calls shutdown() on its window reference and then releases it. With
    // _shutDown already set that call returns at once and doesn't close the window a second time,
    // and keep holds the object until this method ends.
    fw::Ref<SeparateWindowRef> keep(this);
    _shutDown = true;
    fw::NotificationCenter::defaultCenter().removeObserver(this);
    // Gives the mouse moves back to the main window, the reverse of the handover in
    // openSeparateWindowForView.
    MainWindowController* main = _document ? _document->mainWindowController() : nullptr;
    if (!_listener)
        fw::logf("%s - %@ == NULL", function, "_listener");
    else if (!main)
        fw::logf("%s - %@ == NULL", function, "mainWindow");
    else
        main->mainWindow()->registerForForwardedMouseMovedEvents(_listener);
    if (!_splitView) {
        fw::logf("%s - %@", function, "_splitView");
        return;
    }
    fw::Ref<fw::View> split(_splitView);
    // The window is still the container's: take it out before the split view takes it back.
    if (_window)
        _window->setContentView(fw::make<fw::View>());
    _splitView->ensureContainer_isInMode(_containerMode, DelSplitViewEntry::InMainWindow);
    _splitView->resortSubviews();
}

void SeparateWindowRef::shutdown()
{
    if (_shutDown)
        return;
    // The flag and the observer go first: close() posts the will-close notification, and
    // windowWillClose would otherwise put the container back into the split view. The empty
    // content view frees the container from the closing window for its next place.
    _shutDown = true;
    fw::NotificationCenter::defaultCenter().removeObserver(this);
    if (_window) {
        _window->setDelegate(nullptr);
        _window->setContentView(fw::make<fw::View>());
        _window->close();
    }
}

// ---------------------------------------------------------------------------
// SeparateWindowFactory

namespace {
constexpr double kSeparateWindowInset = 24;
}

void SeparateWindowFactory::placeSeparateWindowOverPlan(fw::Window* window, MyDocument* document)
{
    // Over the plan's top left corner and no lower than the plan: the 3D view's bar below it, with
    // its segments at both ends, stays in sight.
    fw::View* plan = document ? document->floorView() : nullptr;
    fw::Window* main = plan ? plan->window() : nullptr;
    // Without a plan in sight there is nothing to align to, and the window keeps its frame; the
    // same goes for a visible part of 48 or less in either direction.
    if (!window || !main || plan->isHiddenOrHasHiddenAncestor())
        return;
    const fw::Rect visible = plan->visibleRect();
    if (visible.size.width <= 2 * kSeparateWindowInset || visible.size.height <= 2 * kSeparateWindowInset)
        return;
    const fw::Rect onScreen = main->convertRectToScreen(plan->convertRectToView(visible, nullptr));
    fw::Rect frame = window->frame();
    const double room = onScreen.size.height - 2 * kSeparateWindowInset;
    const double chrome = frame.size.height - window->contentRectForFrameRect(frame).size.height;
    // The window only shrinks, never grows, and a tall one keeps at least 120 for its content. A
    // plan 600 high leaves room for 552, so a window of 728 becomes 552. A plan 100 high leaves
    // 52, and with 28 of title bar the height becomes 148 instead.
    frame.size.height = std::min(frame.size.height, std::max(room, chrome + 120));
    // y grows upwards on the screen: the top edge stands an inset below the plan's top.
    frame.origin = fw::Point(onScreen.origin.x + kSeparateWindowInset,
                             onScreen.origin.y + onScreen.size.height - kSeparateWindowInset - frame.size.height);
    // With the plan's lower edge at 200 and the heights 600 and 552, 200 + 600 - 24 - 552 puts the
    // window's lower edge at 224 and its top at 776, 24 below the plan's top at 800.
    window->setFrame(frame, false);
}

fw::Ref<SeparateWindowRef> SeparateWindowFactory::openSeparateWindowForView(fw::View* view, DelSplitView* splitView,
                                                                           MyDocument* document, int containerMode)
{
    static const char* const function = "+[SeparateWindowFactory openSeparateWindowForView:]";
    if (!view) {
        fw::logf("%s - %@ == NULL", function, "pView");
        return {};
    }
    // Read before the view moves: the window's content gets the size the pane had last.
    const fw::Size size = view->frame().size;
    auto window = fw::Window::create<ForwardingWindow>(fw::Rect(0, 0, size.width, size.height),
                                                       fw::WindowStyleTitled | fw::WindowStyleClosable |
                                                           fw::WindowStyleMiniaturizable | fw::WindowStyleResizable);
    view->setFrame(fw::Rect(0, 0, size.width, size.height));
    view->setAutoresizingMask(fw::ViewMinXMargin | fw::ViewWidthSizable | fw::ViewMaxXMargin | fw::ViewMinYMargin |
                              fw::ViewHeightSizable | fw::ViewMaxYMargin);
    window->setDocument(document);
    window->setTitle(fw::localizedText(SeparationWindow::getTitleForSeparationWindow(view).toLatin1().constData()));
    window->setContentView(fw::Ref<fw::View>(view));
    window->setCollectionBehavior(128);
    window->setAcceptsMouseMovedEvents(true);
    placeSeparateWindowOverPlan(window.get(), document);
    window->orderFront(nullptr);
    IForwardedMouseMovedEventListener* listener = SeparationWindow::getForwardedMouseMovedEventListener(view);
    if (listener) {
        // The listener leaves the main window before it joins the new one, so that it isn't fed by
        // both. The owner is found through the split view, because the view itself now belongs to
        // the new window.
        fw::Window* owner = splitView ? splitView->window() : nullptr;
        if (auto* main = dynamic_cast<MainWindow*>(owner))
            main->unregisterForForwardedMouseMovedEvents(listener);
        else if (owner)
            fw::logf("%s - %@ : %@", function, "unsupported window type", owner->className());
        else
            fw::logf("%s - %@ == NULL", function, "mainWindow");
        window->registerForForwardedMouseMovedEvents(listener);
    }
    // The library and the combined panel have no listener: nothing to hand over.
    auto ref = fw::make<SeparateWindowRef>();
    ref->initWithWindow(window.get(), splitView, containerMode, listener, document);
    // The caller must keep the returned reference: it holds the window, and its destructor clears
    // the delegate and the observer.
    window->setDelegate(ref.get());
    return ref;
}

// ---------------------------------------------------------------------------
// CMenuUtils

std::vector<fw::Ref<fw::MenuItem>> CMenuUtils::addSeparationEntriesToMenu(fw::Menu* menu, fw::View* targetView,
                                                                          bool useSeparator, qint64* afterIndex)
{
    std::vector<fw::Ref<fw::MenuItem>> added;
    const QString title = SeparationWindow::getTitleForSeparationWindow(targetView);
    if (!menu || title.isEmpty())
        return added;
    if (useSeparator)
        added.push_back(fw::MenuItem::separatorItem());
    // The window the view is in decides between the two entries; a view without a window counts as
    // separated and is offered the way back.
    const bool inMain = targetView->window() && targetView->window()->isKindOf<MainWindow>();
    auto item = fw::make<fw::MenuItem>();
    // The titles are keys of the main table: the user reads them in normal case.
    item->setTitle(fw::format(fw::localizedText(inMain ? "SEPARATE %@" : "EMBEDD %@"), fw::localizedText(title.toLatin1().constData())));
    item->setAction(fw::Selector(inMain ? "requestSeparateWindow:" : "requestUnSeparateWindow:"));
    item->setKeyEquivalent(QString());
    // A fixed target sends the action to this view even when another has the focus.
    item->setTarget(targetView);
    added.push_back(item);
    for (const auto& i : added) {
        if (!afterIndex || *afterIndex < 0) {
            menu->addItem(i);
        } else {
            menu->insertItem(i, *afterIndex);
            *afterIndex = menu->indexOfItem(i.get());
        }
    }
    return added;
}

// ---------------------------------------------------------------------------
// The furniture library panel

namespace {

constexpr int kLibraryContainer = 2;

MyDocument* documentOf(IMaterialDocument* document)
{
    // A document of another class gives null, which callers treat as no split view and no plan.
    return dynamic_cast<MyDocument*>(document);
}

// Offers the library's moves through an interface, addressing the thin split view directly instead
// of climbing from a view. It holds no state.
struct LibraryPanelWindow final : ILibraryPanelWindow {
    void stopPlanTimers(IMaterialDocument* document) override
    {
        MyDocument* d = documentOf(document);
        if (FloorView* plan = d && d->mainWindowController() ? d->mainWindowController()->floorView() : nullptr)
            plan->stopRunningTimers();
    }

    bool isInMainWindow(fw::View* view) override
    {
        return view && view->window() && view->window()->isKindOf<MainWindow>();
    }

    static DelSplitView* splitView(IMaterialDocument* document, const char* missing)
    {
        MyDocument* d = documentOf(document);
        DelSplitView* split = d ? d->thinSplitView() : nullptr;
        if (!split)
            fw::logf("%s - %@ == NULL", "-[LibraryBackground canRequestSeparateWindow]", missing);
        return split;
    }

    bool canSeparateLibrary(IMaterialDocument* document) override
    {
        DelSplitView* split = splitView(document, "thinSplitview");
        // In the combined pane the library is no container of the split view: nothing to move.
        return split && split->containerCanBeSeparated(kLibraryContainer) && split->doGetContainer(kLibraryContainer);
    }

    bool canUnSeparateLibrary(IMaterialDocument* document) override
    {
        DelSplitView* split = splitView(document, "thinSplitview");
        return split && split->containerCanBeUnSeparated(kLibraryContainer);
    }

    void separateLibrary(IMaterialDocument* document) override
    {
        if (DelSplitView* split = splitView(document, "thickSplitView")) {
            fw::Ref<fw::View> keep(split);
            split->ensureContainer_isInMode(kLibraryContainer, DelSplitViewEntry::InSeparateWindow);
            split->resortSubviews();
        }
    }

    void unSeparateLibrary(IMaterialDocument* document) override
    {
        // Without a split view the call is logged by splitView() and does nothing else;
        // separateLibrary behaves alike.
        if (DelSplitView* split = splitView(document, "thinSplitview")) {
            fw::Ref<fw::View> keep(split);
            split->ensureContainer_isInMode(kLibraryContainer, DelSplitViewEntry::InMainWindow);
            split->resortSubviews();
        }
    }
};

}  // namespace

ILibraryPanelWindow& applicationLibraryPanelWindow()
{
    // Made on the first call and kept to the end of the run, so callers may hold on to the
    // reference.
    static LibraryPanelWindow window;
    return window;
}
