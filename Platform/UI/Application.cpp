/*
 * Connects the framework's windows, menus and responders to Qt's event loop through one
 * process-wide instance. Events pass through sendEvent or _sendKeyEquivalent, which record the
 * current event around the delivery. When the outermost delivery returns, or Qt's dispatcher is
 * about to wait, endOfEvent runs the queued work and drops the objects kept for it. Actions
 * without an explicit target are resolved along the key window, its sheet parent, the main window,
 * the application and its delegate. Modal sessions nest as a stack of Qt event loops. Windows are
 * held as plain pointers, so each has to be withdrawn with _removeWindow before it goes away.
 */
#include "Platform/UI/Application.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/Menu.h"
#include "Platform/UI/ViewHost.h"
#include "Platform/UI/Window.h"

#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QEventLoop>
#include <QtCore/QThread>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>

namespace fw {

const QString ApplicationDidBecomeActiveNotification = QStringLiteral("ApplicationDidBecomeActiveNotification");
const QString ApplicationDidResignActiveNotification = QStringLiteral("ApplicationDidResignActiveNotification");
const QString ApplicationWillTerminateNotification = QStringLiteral("ApplicationWillTerminateNotification");
// Posted by run() after the hooks are in place and before the loop starts.
const QString ApplicationDidFinishLaunchingNotification = QStringLiteral("ApplicationDidFinishLaunchingNotification");

FW_DEFINE_CLASS(Application, Responder, fw::NotArchivable)

static Application* g_app = nullptr;

namespace {
// Key equivalents go to the menus before a Qt widget with the focus sees the key: a pop-up
// button or a list would take Ctrl and a digit as typing (a keyboard search), and the plan's
// shortcuts would stop working whenever one of them had the focus. Widgets that edit text get
// their keys first (Ctrl+C in a field copies its text); what they leave comes to the window.
class KeyEquivalentFilter : public QObject {
public:
    using QObject::QObject;
    // Installed on the application object, so it sees the events of other objects before they do.
    // Returning true swallows the key; false lets Qt deliver it as usual.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // Once, where the key first arrives: the focus widget of its window.
        auto* focus = e->type() == QEvent::KeyPress && watched->isWidgetType() ? static_cast<QWidget*>(watched) : nullptr;
        // An ignored key travels up to the parent widgets; these are not the focus widget, so the
        // key is not offered a second time.
        if (!focus || focus != focus->window()->focusWidget() || ViewHost::DeliveringToQt::depth > 0)
            return false;
        // Our own views pass their keys to their window, which asks for key equivalents first.
        if (dynamic_cast<ViewHost*>(focus) || dynamic_cast<WindowHost*>(focus) || editsText(focus))
            return false;
        // A window whose top-level widget is not a WindowHost, such as a plain Qt dialog, keeps
        // its keys.
        auto* host = dynamic_cast<WindowHost*>(focus->window());
        Window* window = host ? host->fwWindow() : nullptr;
        if (!window || !g_app)
            return false;
        auto event = Event::fromQt(*static_cast<QKeyEvent*>(e), window, window->mouseLocationOutsideOfEventStream());
        return Window::isKeyEquivalentEvent(event.get()) && g_app->_sendKeyEquivalent(window, event.get());
    }

private:
    static bool editsText(QWidget* w)
    {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QTextEdit*>(w) ||
            qobject_cast<QPlainTextEdit*>(w))
            return true;
        // A combo box that is not editable uses typed keys only to search its list, so key
        // equivalents come first there.
        auto* combo = qobject_cast<QComboBox*>(w);
        return combo && combo->isEditable();
    }
};
}  // namespace

Application::~Application() = default;

Application* Application::sharedApplication()
{
    if (!g_app) {
        // Lives as long as the process: windows, menus and end-of-event work refer to it.
        g_app = make<Application>().leak();
        // Hooking needs the Qt application and its thread. When the first call comes before there
        // is one, run() calls _hookEventLoop later.
        if (qApp && QThread::currentThread() == qApp->thread()) {
            if (!RunLoop::isAttachedToQt())
                RunLoop::attachToQtEventLoop();
            g_app->_hookEventLoop();
        }
    }
    return g_app;
}

Application* Application::initWithArguments(int& argc, char** argv)
{
    // QApplication keeps referring to argc and argv, so both must outlive it.
    if (!qApp)
        new QApplication(argc, argv);
    return sharedApplication();
}

// Lets the caller supply the instance, for example of a subclass. It counts only if nothing has
// asked for sharedApplication() before; after that the argument is ignored and the existing
// instance is returned.
Application* Application::initWithArguments(int& argc, char** argv, const Ref<Application>& application)
{
    if (!qApp)
        new QApplication(argc, argv);
    if (!g_app && application) {
        g_app = Ref<Application>(application).leak();
        if (QThread::currentThread() == qApp->thread()) {
            if (!RunLoop::isAttachedToQt())
                RunLoop::attachToQtEventLoop();
            g_app->_hookEventLoop();
        }
    }
    return sharedApplication();
}

void Application::_hookEventLoop()
{
    // Can be called repeatedly: a second filter or connection would handle things twice. Without a
    // dispatcher the flag stays false, so a later call tries again.
    if (hooked_)
        return;
    QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance(qApp->thread());
    if (!d)
        return;
    hooked_ = true;
    qApp->installEventFilter(new KeyEquivalentFilter(qApp));
    // About to wait means the events at hand are done: the end of the event.
    QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, qApp, [] {
        if (g_app)
            g_app->endOfEvent();
    });
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, qApp, [](Qt::ApplicationState s) {
        if (!g_app)
            return;
        // Qt's other states all count as not active, so going from inactive to hidden posts
        // nothing.
        const bool active = s == Qt::ApplicationActive;
        if (active == g_app->wasActive_)
            return;
        g_app->wasActive_ = active;
        NotificationCenter::defaultCenter().postNotification(
            active ? ApplicationDidBecomeActiveNotification : ApplicationDidResignActiveNotification, g_app);
    });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] {
        if (g_app)
            NotificationCenter::defaultCenter().postNotification(ApplicationWillTerminateNotification, g_app);
    });
}

// Returns the code given to terminate(), or 1 at once when there is no Qt application.
int Application::run()
{
    if (!qApp) {
        log(QStringLiteral("-[Application run] - no Qt application"));
        return 1;
    }
    _hookEventLoop();
    NotificationCenter::defaultCenter().postNotification(ApplicationDidFinishLaunchingNotification, this);
    return qApp->exec();
}

void Application::terminate(int code)
{
    // exit() only asks the event loop to return; control comes back to the caller first.
    if (qApp)
        qApp->exit(code);
}

Window* Application::keyWindow() const
{
    return key_;
}

// The key window if it can be main, else the most recently added visible window that can. A key
// panel that cannot be main thus leaves a document window as main. The order is that of
// registration, not of stacking on screen.
Window* Application::mainWindow() const
{
    if (key_ && key_->canBecomeMainWindow())
        return key_;
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
        if ((*it)->isVisible() && (*it)->canBecomeMainWindow())
            return *it;
    return nullptr;
}

Window* Application::windowWithWindowNumber(int number) const
{
    for (Window* w : windows_)
        if (w->windowNumber() == number)
            return w;
    return nullptr;
}

bool Application::isActive() const
{
    return qApp && QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void Application::setMainMenu(const Ref<Menu>& menu)
{
    mainMenu_ = menu;
    for (Window* w : windows_)
        w->_mainMenuChanged();
}

void Application::_addWindow(Window* w)
{
    windows_.push_back(w);
}

void Application::_removeWindow(Window* w)
{
    std::erase(windows_, w);
    if (key_ == w)
        key_ = nullptr;
    // The entry is emptied, not erased: its runModalForWindow is still on the stack and finds it
    // by index.
    for (auto& m : modal_)
        if (m.window == w)
            m.window = nullptr;
}

void Application::_setKeyWindow(Window* w)
{
    if (key_ == w)
        return;
    Window* old = key_;
    // Changed before either window is told, so keyWindow() already answers the new one inside
    // resignKeyWindow.
    key_ = w;
    if (old)
        old->resignKeyWindow();
    if (w)
        w->becomeKeyWindow();
}

// The chain of one window: its responders, the window, its delegate.
static Object* targetInWindow(Window* w, Selector action)
{
    // Lets callers pass the key or main window without checking that there is one.
    if (!w)
        return nullptr;
    for (Responder* r = w->firstResponder(); r; r = r->nextResponder())
        if (r->respondsToAction(action))
            return r;
    if (w->respondsToAction(action))
        return w;
    if (Object* d = w->delegate(); d && d->respondsToSelector(action))
        return d;
    return nullptr;
}

// Finds who would perform the action without performing it. The nearest candidate wins, so a
// focused view comes before its window, and the application and its delegate come last.
Object* Application::targetForAction(Selector action, Object* to, Object* from) const
{
    if (action.isNull())
        return nullptr;
    // An explicit target is the only candidate: if it does not respond, the answer is null and the
    // chain is not searched.
    if (to)
        return to->respondsToSelector(action) ? to : nullptr;
    // A sheet's own chain, then its parent's.
    if (Object* t = targetInWindow(key_, action))
        return t;
    if (key_ && key_->sheetParent())
        if (Object* t = targetInWindow(key_->sheetParent(), action))
            return t;
    Window* main = mainWindow();
    if (main != key_)
        if (Object* t = targetInWindow(main, action))
            return t;
    if (respondsToAction(action))
        return const_cast<Application*>(this);
    if (delegate_ && delegate_->respondsToSelector(action))
        return delegate_;
    return nullptr;
}

// False means that nobody took the action.
bool Application::sendAction(Selector action, Object* target, Object* sender)
{
    Object* t = targetForAction(action, target, sender);
    if (!t)
        return false;
    t->performSelector(action, Value(sender));
    return true;
}

void Application::sendEvent(Event* e)
{
    if (!e)
        return;
    Ref<Event> keep(e);
    // Events can nest, as when a click handler runs a modal loop. The outer event becomes current
    // again afterwards, and only the outermost delivery ends the event here; inside a modal loop,
    // the dispatcher's wait does it.
    Ref<Event> previous = current_;
    current_ = keep;
    if (Window* w = e->window())
        w->sendEvent(e);
    current_ = previous;
    if (!current_)
        endOfEvent();
}

// The same bracket as in sendEvent, for keys that the filter catches before they reach a window.
// The result tells the filter whether to swallow the key.
bool Application::_sendKeyEquivalent(Window* window, Event* e)
{
    Ref<Event> keep(e);
    Ref<Event> previous = current_;
    current_ = keep;
    const bool taken = window->performKeyEquivalent(e);
    current_ = previous;
    if (!current_)
        endOfEvent();
    return taken;
}

void Application::performAtEndOfEvent(const void* key, std::function<void()> fn)
{
    Application* app = sharedApplication();
    // Work with the same key is merged: the newer function takes over the older one's place in the
    // queue. Queuing A, B and A again runs the second A, then B. A null key never merges.
    if (key)
        for (auto& entry : app->endOfEvent_)
            if (entry.first == key) {
                entry.second = std::move(fn);
                return;
            }
    app->endOfEvent_.emplace_back(key, std::move(fn));
}

// Keeps an object alive until the event is over, so code still running inside it can finish after
// its owner has let go.
void Application::releaseAtEndOfEvent(const Ref<Object>& object)
{
    if (object)
        sharedApplication()->keptForEvent_.push_back(object);
}

void Application::endOfEvent()
{
    // Queued work may send events or run a modal loop and arrive here again; the call already
    // under way picks up whatever was added.
    if (inEndOfEvent_)
        return;
    inEndOfEvent_ = true;
    // Work may queue more work for the same end (closing a group can post notices).
    while (!endOfEvent_.empty() || !keptForEvent_.empty()) {
        // Moved out first, since a function may queue more and would otherwise change the vector
        // being walked. New entries run in the next round, so work that always queues itself again
        // would never let the loop end.
        auto work = std::move(endOfEvent_);
        endOfEvent_.clear();
        for (auto& w : work)
            if (w.second)
                w.second();
        // Released after the work, which may still use these objects. Their destructors may queue
        // more, and the loop condition sees it.
        auto kept = std::move(keptForEvent_);
        keptForEvent_.clear();
        kept.clear();
    }
    inEndOfEvent_ = false;
}

// Blocks in a nested event loop until stopModalWithCode is called, then returns its code. Sessions
// nest, and an inner one has to return before the outer one can.
int Application::runModalForWindow(Window* window)
{
    if (!window) {
        log(QStringLiteral("-[Application runModalForWindow:] - window == NULL"));
        return ModalResponseAbort;
    }
    Ref<Window> keep(window);
    QEventLoop loop;
    // ModalResponseStop is the answer if the loop ends without a code having been set.
    modal_.push_back({window, &loop, ModalResponseStop, false});
    // An index, not a reference: a nested session appends to the vector and may move its entries.
    const size_t index = modal_.size() - 1;
    window->_beginModal();
    window->makeKeyAndOrderFront(nullptr);
    int code;
    {
        RunLoopModeScope mode(ModalPanelRunLoopMode);
        // A stop may come before the loop runs (from the window's own setup).
        if (!modal_[index].stopped)
            loop.exec();
        code = modal_[index].code;
    }
    modal_.erase(modal_.begin() + index);
    window->_endModal();
    // Work queued by the closing click is done before the caller gets the answer, unless an
    // endOfEvent further up the stack is already running.
    endOfEvent();
    return code;
}

void Application::stopModalWithCode(int code)
{
    if (modal_.empty()) {
        log(QStringLiteral("-[Application stopModalWithCode:] - no modal session"));
        return;
    }
    // Only the innermost session is stopped. The flag is needed besides quit(), which has no
    // effect on a loop that has not started yet.
    Modal& m = modal_.back();
    m.code = code;
    m.stopped = true;
    m.loop->quit();
}

void Application::beep()
{
    QApplication::beep();
}

void Application::requestUserAttention(bool critical)
{
    // In QApplication::alert a duration of 0 lasts until the window becomes active; 1000 is one
    // second.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            QApplication::alert(w, critical ? 0 : 1000);
}

}  // namespace fw
