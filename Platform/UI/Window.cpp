/*
 * Drives one Qt host widget as a desktop window whose coordinates start at the bottom left and
 * grow upwards, while Qt's grow downwards. initWithContentRect comes first, because it builds the
 * host and the content view that the other methods work on; many of them do nothing without a
 * host. Moves, resizes, activation and closing reported by the host come in through the _host
 * methods, and input comes in through sendEvent, which picks the view or responder to handle it.
 * Frame changes go out through setFrame and are settled later by _fitFrame once the real title bar
 * size is known. Mouse tracking and sheets each push a run loop mode and keep a flag, so that the
 * mode is popped once.
 */
#include "Platform/UI/Window.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Cursor.h"
#include "Platform/UI/Menu.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Toolbar.h"
#include "Platform/UI/TrackingArea.h"
#include "Platform/UI/UIGeometry.h"
#include "Platform/UI/UndoManager.h"
#include "Platform/UI/ViewHost.h"

#include <QtCore/QTimer>
#include <QtGui/QPainterPath>
#include <QtGui/QRegion>
#include <QtGui/QTransform>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>
#include <cmath>

namespace fw {

const QString WindowDidMoveNotification = QStringLiteral("WindowDidMoveNotification");
const QString WindowWillMoveNotification = QStringLiteral("WindowWillMoveNotification");
const QString WindowDidResizeNotification = QStringLiteral("WindowDidResizeNotification");
const QString WindowWillCloseNotification = QStringLiteral("WindowWillCloseNotification");
const QString WindowDidBecomeKeyNotification = QStringLiteral("WindowDidBecomeKeyNotification");
const QString WindowDidResignKeyNotification = QStringLiteral("WindowDidResignKeyNotification");
const QString WindowDidMiniaturizeNotification = QStringLiteral("WindowDidMiniaturizeNotification");
const QString WindowDidDeminiaturizeNotification = QStringLiteral("WindowDidDeminiaturizeNotification");

// Registered as "UIWindow": "Window" is the archive class name of the plan's window openings.
FW_DEFINE_CLASS_NAMED(Window, "UIWindow", Responder, fw::NotArchivable)

static int g_nextWindowNumber = 1;

Window::Window() = default;

// The two flags stand for modes this window pushed and has not popped; without the pops the main
// run loop would stay in a mode whose window is gone. The content view is taken out before the
// host is given up, since others may still hold a reference to it.
Window::~Window()
{
    if (tracking_)
        RunLoop::main().popMode();
    if (sheetModeOn_)
        RunLoop::main().popMode();
    if (content_) {
        content_->_setWindow(nullptr);
        // Qt deletes child widgets with their parent, so the view's widget has to leave the host
        // before the host is deleted.
        if (content_->widget())
            content_->widget()->setParent(nullptr);
    }
    Application::sharedApplication()->_removeWindow(this);
    // deleteLater runs from the event loop, so the host outlives this object for a while and is
    // detached while the window still exists.
    if (host_) {
        if (auto* h = dynamic_cast<WindowHost*>(host_.data()))
            h->detach();
        host_->hide();
        host_->deleteLater();
    }
}

// CustomizeWindowHint switches off Qt's default title bar buttons, so that only those named by the
// style bits appear. A titled and closable window gets a close button but neither minimize nor
// maximize; a window without a title ignores the three button bits.
Qt::WindowFlags Window::qtWindowFlags() const
{
    Qt::WindowFlags f = Qt::Window;
    if (!(styleMask_ & WindowStyleTitled)) {
        f |= Qt::FramelessWindowHint;
    } else {
        f |= Qt::WindowTitleHint | Qt::CustomizeWindowHint;
        if (styleMask_ & WindowStyleClosable)
            f |= Qt::WindowCloseButtonHint;
        if (styleMask_ & WindowStyleMiniaturizable)
            f |= Qt::WindowMinimizeButtonHint;
        if (styleMask_ & WindowStyleResizable)
            f |= Qt::WindowMaximizeButtonHint;
    }
    if (level_ >= FloatingWindowLevel)
        f |= Qt::WindowStaysOnTopHint;
    return f;
}

// Passes on a title that was set before the host existed; setTitle only stores it in that case.
void Window::_buildHost()
{
    auto* h = new WindowHost(this, qtWindowFlags());
    host_ = h;
    h->setWindowTitle(title_);
}

// The order matters: setContentView and _mainMenuChanged both work on the host, and the menu bar
// comes last so that its height is added to contentRect's instead of being taken from it.
void Window::initWithContentRect(const Rect& contentRect, unsigned styleMask)
{
    styleMask_ = styleMask;
    number_ = g_nextWindowNumber++;
    _buildHost();
    Application::sharedApplication()->_addWindow(this);
    // setGeometry takes the area inside the system's frame, which is what a content rectangle
    // means here.
    host_->setGeometry(Screen::rectToQtGlobal(contentRect));
    lastOrigin_ = contentRect.origin;
    if (!(styleMask & WindowStyleResizable))
        host_->setFixedSize(host_->size());
    setContentView(View::create(Rect(Point(), contentRect.size)));
    _mainMenuChanged();
    // Taken again from the frame, because the menu bar may have grown the host downwards and the
    // frame includes the margins. Content at (100, 100) with a 22 high bar and no margins gives an
    // origin of (100, 78). A stale value would make the first _hostMoved shift the child windows
    // by the difference.
    lastOrigin_ = frame().origin;
}

void Window::setTitle(const QString& title)
{
    title_ = title;
    if (host_)
        host_->setWindowTitle(title);
}

QWidget* Window::widget() const
{
    return host_;
}

// Null and the current view are ignored, so once a content view is set there is one until the
// window goes. The new view leaves its old superview first, and this window becomes its next
// responder, so events the views leave unhandled end up here.
void Window::setContentView(const Ref<View>& view)
{
    if (!view || view == content_)
        return;
    auto* h = static_cast<WindowHost*>(host_.data());
    if (content_) {
        content_->_setWindow(nullptr);
        content_->setNextResponder(nullptr);
        if (content_->widget()) {
            content_->widget()->hide();
            content_->widget()->setParent(nullptr);
        }
    }
    if (view->superview())
        view->removeFromSuperview();
    content_ = view;
    content_->setNextResponder(this);
    if (QWidget* cw = content_->widget()) {
        cw->setParent(h->contentArea());
        // Qt hides a widget when its parent changes, so it has to be shown again.
        cw->show();
    }
    content_->_setWindow(this);
    _contentResized();
    if (firstResponder_ == nullptr)
        firstResponder_ = this;
    cursorRectsValid_ = false;
}

// Makes the content view fill the content area, with its origin at (0, 0). The menu bar and
// toolbar lie outside that area, so their heights are not part of the view's frame.
void Window::_contentResized()
{
    if (!content_ || !host_)
        return;
    auto* h = static_cast<WindowHost*>(host_.data());
    // Lay out now: a window that has not been shown yet has no content size otherwise.
    h->layoutBox()->setGeometry(h->rect());
    QWidget* area = h->contentArea();
    const Size s(area->width(), area->height());
    if (content_->frame() != Rect(Point(), s))
        content_->setFrame(Rect(Point(), s));
    content_->_syncGeometry();
    cursorRectsValid_ = false;
}

// ---------------------------------------------------------------------------
// Geometry

// The frame the window system draws round a titled window (title bar, borders). Qt knows it only
// once a window is on screen and framed; until then a window takes the one the last framed window
// of its kind had, so that the frame it is given before it shows is the frame it shows with.
static QMargins g_windowFrameMargins;

// A full-screen window counts as frameless even when its style has a title bar.
static bool hasSystemFrame(const QWidget* host)
{
    return host->windowType() == Qt::Window && !(host->windowFlags() & Qt::FramelessWindowHint) && !host->isFullScreen();
}

// While the window is on screen the real margins are read and also stored for the whole program; a
// hidden framed window gets the stored ones. Before any framed window has been shown these are
// zero, so a frame computed then may be off by the title bar, which pendingFrame_ makes up for.
QMargins Window::_frameMargins() const
{
    if (!host_ || !hasSystemFrame(host_))
        return QMargins();
    if (QWindow* handle = host_->windowHandle(); handle && host_->isVisible()) {
        g_windowFrameMargins = handle->frameMargins();
        return g_windowFrameMargins;
    }
    return g_windowFrameMargins;
}

// A framed window that is visible but reports null margins has not been framed by the window
// system yet. A frameless one only has to be visible.
bool Window::_frameMarginsKnown() const
{
    QWindow* handle = host_ ? host_->windowHandle() : nullptr;
    return handle && host_->isVisible() && (!hasSystemFrame(host_) || !handle->frameMargins().isNull());
}

// The origin is the bottom left corner, so it moves by the left and bottom margins, and the top
// margin only adds height. Content (100, 100, 400, 300) with margins of 8 at the left, right and
// bottom and 30 at the top becomes (92, 92, 416, 338).
static Rect grownBy(const Rect& r, const QMargins& m)
{
    return Rect(r.origin.x - m.left(), r.origin.y - m.bottom(), r.size.width + m.left() + m.right(),
                r.size.height + m.top() + m.bottom());
}

// The exact inverse of grownBy, so converting there and back with the same margins gives the same
// rectangle.
static Rect shrunkBy(const Rect& r, const QMargins& m)
{
    return Rect(r.origin.x + m.left(), r.origin.y + m.bottom(), r.size.width - m.left() - m.right(),
                r.size.height - m.top() - m.bottom());
}

// Worked out from the host on each call and not stored, so it follows moves made by the user at
// once.
Rect Window::frame() const
{
    if (!host_)
        return Rect();
    return grownBy(Screen::rectFromQtGlobal(host_->geometry()), _frameMargins());
}

Rect Window::contentRectForFrameRect(const Rect& f) const
{
    return host_ ? shrunkBy(f, _frameMargins()) : f;
}

Rect Window::frameRectForContentRect(const Rect& c) const
{
    return host_ ? grownBy(c, _frameMargins()) : c;
}

// The limits apply to the content size, not to f, so the resulting frame can differ from the one
// asked for. The bottom left corner stays put when a limit applies: a content height of 100 under
// a minimum of 200 raises the top edge by 100. The minimum must not exceed the maximum, as
// std::clamp requires.
void Window::setFrame(const Rect& f, bool display, bool animate)
{
    if (!host_)
        return;
    Rect c = contentRectForFrameRect(f);
    c.size.width = std::clamp(c.size.width, minSize_.width, maxSize_.width);
    c.size.height = std::clamp(c.size.height, minSize_.height, maxSize_.height);
    // Set on a frame the window system has not told yet: set again once it has (_fitFrame).
    if (_frameMarginsKnown())
        pendingFrame_.reset();
    else
        pendingFrame_ = PendingFrame{f, _frameMargins()};
    NotificationCenter::defaultCenter().postNotification(WindowWillMoveNotification, this);
    if (auto* d = dynamic_cast<WindowDelegate*>(delegate_))
        d->windowWillMove(this);
    // Rounded once, so that the fixed size and the geometry agree to the pixel.
    const QSize size(int(std::lround(c.size.width)), int(std::lround(c.size.height)));
    if (!(styleMask_ & WindowStyleResizable))
        host_->setFixedSize(size);
    // The inner rectangle: the window system puts its frame round it where the margins said.
    host_->setGeometry(QRect(Screen::rectToQtGlobal(c).topLeft(), size));
    _contentResized();
    // Called directly, so children have moved and observers have been told by the time setFrame
    // returns. If the host then reports the same position, _hostMoved finds no difference and
    // stops.
    _hostMoved();
    if (!frameAutosaveName_.isEmpty())
        saveFrameUsingName(frameAutosaveName_);
    if (display)
        this->display();
}

// Sets a frame again when it was first set with guessed margins. A frame 400 high set with zero
// margins gives 400 of content; once a 30 high title bar is known, setting it again gives 370 of
// content and the 400 asked for. Nothing is done if the guess was right.
void Window::_fitFrame()
{
    if (pendingFrame_ && (host_->isFullScreen() || host_->isMaximized() || host_->isMinimized()))
        pendingFrame_.reset();  // the window system chose the frame
    if (!pendingFrame_ || !_frameMarginsKnown())
        return;
    const PendingFrame pending = *pendingFrame_;
    // Cleared before setFrame, because setFrame comes back here through _hostMoved.
    pendingFrame_.reset();
    if (_frameMargins() != pending.margins)
        setFrame(pending.frame, true);
}

void Window::setFrameOrigin(const Point& origin)
{
    const Rect f = frame();
    setFrame(Rect(origin, f.size), false);
}

// Since y grows upwards, the origin lies one frame height below the top edge: a top at 800 with a
// height of 300 gives 500.
void Window::setFrameTopLeftPoint(const Point& p)
{
    const Rect f = frame();
    setFrameOrigin(Point(p.x, p.y - f.size.height));
}

// Two thirds of the spare height go below the window, which places it above the middle. With 900
// visible and a frame 300 high, 400 stay free below and 200 above.
void Window::center()
{
    Ref<Screen> s = screen();
    if (!s)
        return;
    const Rect v = s->visibleFrame(), f = frame();
    setFrameOrigin(Point(v.origin.x + (v.size.width - f.size.width) / 2,
                         v.origin.y + (v.size.height - f.size.height) * 2 / 3));
}

// size is that of the content view alone. With a 24 high menu bar, asking for 400 x 300 makes the
// inner rectangle 400 x 324. If it was 224 high at y 100, its new y is 100 + 224 - 324 = 0 and the
// top edge stays at 324.
void Window::setContentSize(const Size& size)
{
    const Rect f = frame();
    const Rect c = contentRectForFrameRect(f);
    // The menu bar and the toolbar stand above the content view: the window grows by them.
    const Size bars = _barsSize();
    const Size inner(size.width + bars.width, size.height + bars.height);
    // Keep the top edge where it is.
    Rect nc(c.origin.x, c.origin.y + c.size.height - inner.height, inner.width, inner.height);
    setFrame(frameRectForContentRect(nc), true);
}

// Measures the bars as the difference between the host and the content area. The layout is run
// first, as a window not shown yet would otherwise have an area of no meaningful size.
Size Window::_barsSize() const
{
    if (!host_)
        return Size();
    auto* h = static_cast<WindowHost*>(host_.data());
    h->layoutBox()->setGeometry(h->rect());
    const QWidget* area = h->contentArea();
    return Size(std::max(0, host_->width() - area->width()), std::max(0, host_->height() - area->height()));
}

// The host is told only when the window is resizable. Otherwise setFixedSize has already set Qt's
// minimum and maximum, and a new minimum would loosen them; setFrame still applies the limit.
void Window::setMinSize(const Size& s)
{
    minSize_ = s;
    if (host_ && (styleMask_ & WindowStyleResizable))
        host_->setMinimumSize(int(s.width), int(s.height));
}

void Window::setMaxSize(const Size& s)
{
    maxSize_ = s;
    // Capped as a double before the cast, since a very large maximum would not fit in an int.
    if (host_ && (styleMask_ & WindowStyleResizable))
        host_->setMaximumSize(int(std::min(s.width, 16777215.0)), int(std::min(s.height, 16777215.0)));
}

// Window points are measured from the bottom left of the content area, so the bars above it do not
// count. In an area 300 high, y 0 is widget y 300 and y 300 is widget y 0.
Point Window::convertPointToScreen(const Point& p) const
{
    if (!host_)
        return p;
    QWidget* area = static_cast<WindowHost*>(host_.data())->contentArea();
    return Screen::fromQtGlobal(area->mapToGlobal(QPointF(p.x, area->height() - p.y)));
}

Point Window::convertPointFromScreen(const Point& p) const
{
    if (!host_)
        return p;
    QWidget* area = static_cast<WindowHost*>(host_.data())->contentArea();
    const QPointF local = area->mapFromGlobal(Screen::toQtGlobal(p));
    return Point(local.x(), area->height() - local.y());
}

// Converting the origin is enough: both spaces have their origin at the bottom left and the same
// scale, so the size carries over.
Rect Window::convertRectToScreen(const Rect& r) const
{
    const Point o = convertPointToScreen(r.origin);
    return Rect(o, r.size);
}

Rect Window::convertRectFromScreen(const Rect& r) const
{
    const Point o = convertPointFromScreen(r.origin);
    return Rect(o, r.size);
}

double Window::backingScaleFactor() const
{
    return host_ ? host_->devicePixelRatioF() : 1.0;
}

Ref<Screen> Window::screen() const
{
    return Screen::screenFor(host_ ? host_->screen() : nullptr);
}

// w must be the content area or a widget inside it, as QWidget::mapTo only maps to an ancestor.
Point Window::_locationFromWidget(QWidget* w, const QPointF& pos) const
{
    if (!host_)
        return Point(pos.x(), pos.y());
    QWidget* area = static_cast<WindowHost*>(host_.data())->contentArea();
    const QPointF inArea = w == area ? pos : w->mapTo(area, pos);
    return Point(inArea.x(), area->height() - inArea.y());
}

Point Window::mouseLocationOutsideOfEventStream() const
{
    return convertPointFromScreen(Event::mouseLocation());
}

// ---------------------------------------------------------------------------
// Ordering

void Window::orderFront(Object* sender)
{
    if (!host_)
        return;
    host_->show();
    host_->raise();
    // Children are raised after their parent, each in turn with its own children, so they end up
    // above it and the last one added is on top.
    for (auto& c : children_)
        c->orderFront(sender);
}

void Window::makeKeyAndOrderFront(Object* sender)
{
    orderFront(sender);
    makeKeyWindow();
}

// Tells the application at once instead of waiting for the window system to report the activation
// through _hostActivated.
void Window::makeKeyWindow()
{
    if (!canBecomeKeyWindow())
        return;
    if (host_)
        host_->activateWindow();
    Application::sharedApplication()->_setKeyWindow(this);
}

void Window::orderOut(Object* sender)
{
    if (!host_)
        return;
    // A hidden window may never see the button released, which would leave the run loop in the
    // tracking mode.
    _endMouseTracking();
    host_->hide();
    Application* app = Application::sharedApplication();
    if (app->keyWindow() == this) {
        // Key status goes back to the window this one hung on: first the parent of a sheet, then
        // the parent of a child window. Only a window with neither searches the application's
        // list, from its end, for another that can take it.
        Window* next = sheetParent_ ? sheetParent_ : (parent_ ? parent_ : nullptr);
        if (!next)
            for (auto it = app->windows().rbegin(); it != app->windows().rend(); ++it)
                if (*it != this && (*it)->isVisible() && (*it)->canBecomeKeyWindow()) {
                    next = *it;
                    break;
                }
        app->_setKeyWindow(next && next->isVisible() ? next : nullptr);
    }
}

// Asks the delegate first, and a refusal beeps and leaves the window open. close() does not ask.
void Window::performClose(Object* sender)
{
    if (auto* d = dynamic_cast<WindowDelegate*>(delegate_))
        if (!d->windowShouldClose(this)) {
            Application::beep();
            return;
        }
    close();
}

// Hides the window but keeps its host, so it can be ordered front again later. closing_ stops a
// second round when an observer of the notification or a sheet's handler calls close() itself.
void Window::close()
{
    if (closing_)
        return;
    closing_ = true;
    // Leaving the parent drops the reference in its children_, which may be the last one.
    Ref<Window> keep(this);
    NotificationCenter::defaultCenter().postNotification(WindowWillCloseNotification, this);
    if (sheet_)
        endSheet(sheet_.get(), ModalResponseAbort);
    if (parent_)
        parent_->removeChildWindow(this);
    orderOut(nullptr);
    closing_ = false;
}

void Window::_hostClosed()
{
    // The window system's close button.
    performClose(nullptr);
}

bool Window::isVisible() const
{
    return host_ && host_->isVisible();
}

bool Window::isKeyWindow() const
{
    return Application::sharedApplication()->keyWindow() == this;
}

bool Window::isMainWindow() const
{
    return Application::sharedApplication()->mainWindow() == this;
}

void Window::becomeKeyWindow()
{
    NotificationCenter::defaultCenter().postNotification(WindowDidBecomeKeyNotification, this);
}

void Window::resignKeyWindow()
{
    NotificationCenter::defaultCenter().postNotification(WindowDidResignKeyNotification, this);
}

// Losing activation does not take key status away here; it only gives a pending frame a chance to
// settle.
void Window::_hostActivated(bool active)
{
    _fitFrame();
    Application* app = Application::sharedApplication();
    if (active && canBecomeKeyWindow())
        app->_setKeyWindow(this);
}

bool Window::isMiniaturized() const
{
    return host_ && host_->isMinimized();
}

void Window::miniaturize(Object* sender)
{
    if (host_)
        host_->showMinimized();
}

// Moves the children by the same distance as this window. Going from (100, 100) to (130, 90) takes
// a child at (200, 200) to (230, 190). A call without a change of origin moves nothing and posts
// nothing.
void Window::_hostMoved()
{
    _fitFrame();
    const Point o = frame().origin;
    const double dx = o.x - lastOrigin_.x, dy = o.y - lastOrigin_.y;
    // Stored before children and observers are reached, so a call that comes back in here does not
    // apply the same distance twice.
    lastOrigin_ = o;
    if (dx == 0 && dy == 0)
        return;
    for (auto& c : children_)
        c->setFrameOrigin(Point(c->frame().origin.x + dx, c->frame().origin.y + dy));
    NotificationCenter::defaultCenter().postNotification(WindowDidMoveNotification, this);
    if (!frameAutosaveName_.isEmpty())
        saveFrameUsingName(frameAutosaveName_);
}

void Window::_hostResized()
{
    // Done first, so that observers and the saved frame get the corrected size.
    _fitFrame();
    NotificationCenter::defaultCenter().postNotification(WindowDidResizeNotification, this);
    if (!frameAutosaveName_.isEmpty())
        saveFrameUsingName(frameAutosaveName_);
}

// The host may report its state more than once; comparing with the last known state gives one
// notification per change.
void Window::_hostMiniaturizeChanged()
{
    const bool now = isMiniaturized();
    if (now == miniaturized_)
        return;
    miniaturized_ = now;
    NotificationCenter::defaultCenter().postNotification(
        now ? WindowDidMiniaturizeNotification : WindowDidDeminiaturizeNotification, this);
}

// Tells the whole view tree, hidden views included, each view before its subviews. Repeating the
// current state does nothing, so views do not get two starts in a row.
void Window::_setLiveResize(bool on)
{
    if (liveResize_ == on || !content_)
        return;
    liveResize_ = on;
    std::function<void(View*)> walk = [&](View* v) {
        if (on)
            v->viewWillStartLiveResize();
        else
            v->viewDidEndLiveResize();
        for (auto& s : v->subviews())
            walk(s.get());
    };
    walk(content_.get());
}

// ---------------------------------------------------------------------------
// Appearance

void Window::setAlphaValue(double a)
{
    alpha_ = std::clamp(a, 0.0, 1.0);
    if (host_)
        host_->setWindowOpacity(alpha_);
}

void Window::setOpaque(bool opaque)
{
    opaque_ = opaque;
    if (host_)
        host_->setAttribute(Qt::WA_TranslucentBackground, !opaque);
}

void Window::setBackgroundColor(const Color& c)
{
    background_ = c;
    if (!host_)
        return;
    QPalette pal = host_->palette();
    pal.setColor(QPalette::Window, QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha)));
    host_->setPalette(pal);
    // Qt fills the background only for a fully opaque colour.
    host_->setAutoFillBackground(c.alpha >= 1.0);
}

void Window::setLevel(int level)
{
    level_ = level;
    if (!host_)
        return;
    const bool visible = host_->isVisible();
    host_->setWindowFlag(Qt::WindowStaysOnTopHint, level >= FloatingWindowLevel);
    // Changing a window flag makes Qt hide the widget, so one that was visible is shown again.
    if (visible)
        host_->show();
}

// Null removes the mask. The path is mirrored with y' = height - y, using the host's height at the
// time of the call: with a height of 200, y 50 becomes 150.
void Window::setShape(const Ref<BezierPath>& path)
{
    shape_ = path;
    if (!host_)
        return;
    if (!path) {
        host_->clearMask();
        return;
    }
    // Window coordinates grow upwards, the widget's downwards.
    const QTransform flip(1, 0, 0, -1, 0, host_->height());
    host_->setMask(QRegion(flip.map(path->toQPainterPath()).toFillPolygon().toPolygon(), Qt::WindingFill));
}

Rect Window::shapeBounds() const
{
    if (!host_ || host_->mask().isEmpty())
        return Rect(Point(), frame().size);
    const QRect r = host_->mask().boundingRect();
    // Mirrors the mask's box back to upward coordinates. In a host 200 high, a box at y 20 with a
    // height of 50 starts at 200 - 20 - 50 = 130.
    return Rect(r.x(), host_->height() - r.y() - r.height(), r.width(), r.height());
}

void Window::setIgnoresMouseEvents(bool on)
{
    ignoresMouse_ = on;
    if (host_)
        host_->setAttribute(Qt::WA_TransparentForMouseEvents, on);
}

void Window::display()
{
    if (content_)
        content_->display();
}

void Window::displayIfNeeded()
{
    if (content_)
        content_->displayIfNeeded();
}

QImage Window::grabContents()
{
    if (!host_)
        return QImage();
    QWidget* area = static_cast<WindowHost*>(host_.data())->contentArea();
    return area->grab().toImage();
}

// ---------------------------------------------------------------------------
// Responders and events

bool Window::makeFirstResponder(Responder* r)
{
    // Null means the window itself. If the old responder refuses to resign, nothing changes.
    if (r == firstResponder_)
        return true;
    if (firstResponder_ && !firstResponder_->resignFirstResponder())
        return false;
    Responder* target = r ? r : this;
    // By now the old responder has resigned, so when the new one refuses the window takes over
    // instead of going back.
    if (target != this && !target->becomeFirstResponder()) {
        firstResponder_ = this;
        return false;
    }
    firstResponder_ = target;
    if (auto* v = dynamic_cast<View*>(target); v && v->widget()) {
        v->widget()->setFocusPolicy(Qt::ClickFocus);
        v->widget()->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

// Goes through makeFirstResponder, so the hidden view is asked to resign and may refuse.
// _viewRemoved does not ask, because the view is leaving the window in any case.
void Window::_viewHidden(View* v)
{
    if (auto* fr = dynamic_cast<View*>(firstResponder_); fr && fr->isDescendantOf(v))
        makeFirstResponder(this);
    cursorRectsValid_ = false;
}

void Window::_viewRemoved(View* v)
{
    if (auto* fr = dynamic_cast<View*>(firstResponder_); fr && fr->isDescendantOf(v)) {
        firstResponder_ = this;
    }
    // The pressed view is going away: later drags and the release find no target, and the tracking
    // mode is popped now instead of on release.
    if (mouseDown_ && mouseDown_->isDescendantOf(v))
        _endMouseTracking();
    cursorRectsValid_ = false;
}

// Can be called at any time; tracking_ makes sure that only a mode pushed by a press is popped.
void Window::_endMouseTracking()
{
    mouseDown_ = nullptr;
    if (tracking_) {
        tracking_ = false;
        RunLoop::main().popMode();
    }
}

static bool isDown(EventType t)
{
    return t == EventType::LeftMouseDown || t == EventType::RightMouseDown || t == EventType::OtherMouseDown;
}
static bool isDragged(EventType t)
{
    return t == EventType::LeftMouseDragged || t == EventType::RightMouseDragged || t == EventType::OtherMouseDragged;
}
static bool isUp(EventType t)
{
    return t == EventType::LeftMouseUp || t == EventType::RightMouseUp || t == EventType::OtherMouseUp;
}

void Window::sendEvent(Event* e)
{
    if (!e || !content_)
        return;
    // A handler may close the window and drop the last reference to it while the event is still
    // being handled.
    Ref<Window> keep(this);
    const EventType t = e->type();
    // A window with a sheet takes no input of its own.
    if (sheet_ && (isDown(t) || t == EventType::KeyDown || t == EventType::ScrollWheel)) {
        // Scrolling is dropped without a beep. Moves, drags and releases still pass, so a press
        // that began before the sheet can end.
        if (t == EventType::KeyDown || isDown(t))
            Application::beep();
        return;
    }
    if (isDown(t)) {
        View* hit = content_->hitTest(e->locationInWindow());
        if (!hit)
            return;
        // The click reaches the view even if the old first responder refuses to give way.
        if (hit != firstResponder_ && hit->acceptsFirstResponder())
            makeFirstResponder(hit);
        // Ends a press that is still open, for example when the right button goes down during a
        // left drag, so that there is never more than one tracking mode from this window. Drags
        // then go to the newly hit view.
        _endMouseTracking();
        mouseDown_ = Ref<View>(hit);
        // While the button is down the run loop tracks: timers of the tracking mode fire.
        tracking_ = true;
        RunLoop::main().pushMode(EventTrackingRunLoopMode);
        hit->dispatchEvent(e);
        return;
    }
    if (isDragged(t)) {
        _updateTracking(e);
        if (mouseDown_)
            mouseDown_->dispatchEvent(e);
        return;
    }
    if (isUp(t)) {
        // Copied because _endMouseTracking clears mouseDown_. The mode is popped before the view
        // handles the release, so its action does not run in the tracking mode.
        Ref<View> target = mouseDown_;
        _endMouseTracking();
        if (target)
            target->dispatchEvent(e);
        // Runs after the release, when areas that are not tracked during drags count again, so
        // entries and exits held back by the drag are delivered now.
        _updateTracking(e);
        return;
    }
    switch (t) {
    case EventType::MouseMoved:
        _updateTracking(e);
        if (acceptsMouseMoved_ && firstResponder_)
            firstResponder_->mouseMoved(e);
        return;
    // These follow the pointer, not the first responder.
    case EventType::ScrollWheel:
    case EventType::Magnify:
    case EventType::Rotate:
        if (View* hit = content_->hitTest(e->locationInWindow()))
            hit->dispatchEvent(e);
        return;
    case EventType::KeyDown: {
        // The order decides who gets a key: key equivalents first, then Return for an enabled
        // default button, then Escape for the content views, and the rest goes to the first
        // responder or, without one, to the window. With Command held, Return and Escape skip the
        // button steps.
        const bool command = e->modifierFlagsOfEvent() & CommandKeyMask;
        if (performKeyEquivalent(e))
            return;
        // Return presses the default button, Escape a cancel button.
        if (!command && (e->keyCode() == KeyCode::Return || e->keyCode() == KeyCode::KeypadEnter) && defaultButton_ &&
            defaultButton_->isEnabled()) {
            if (!dynamic_cast<View*>(firstResponder_) || !dynamic_cast<View*>(firstResponder_)->performKeyEquivalent(e)) {
                defaultButton_->performClick(nullptr);
                return;
            }
        }
        if (!command && e->keyCode() == KeyCode::Escape && content_->performKeyEquivalent(e))
            return;
        (firstResponder_ ? firstResponder_ : this)->keyDown(e);
        return;
    }
    case EventType::KeyUp:
        (firstResponder_ ? firstResponder_ : this)->keyUp(e);
        return;
    case EventType::FlagsChanged:
        (firstResponder_ ? firstResponder_ : this)->flagsChanged(e);
        return;
    default:
        if (e->trackingArea() && e->trackingArea()->owner())
            e->trackingArea()->owner()->dispatchEvent(e);
        return;
    }
}

bool Window::isKeyEquivalentEvent(Event* e)
{
    if (!e || e->type() != EventType::KeyDown)
        return false;
    // F1 to F35 are menu keys of their own (Full Screen is F11): no view types with them.
    const QString chars = e->charactersIgnoringModifiers();
    // Function keys arrive as a single character in a run of 35 consecutive codes starting at F1,
    // so F11 is F1 + 10 and the end of the range is exclusive.
    const bool functionKey = chars.size() == 1 && chars.at(0).unicode() >= FunctionKey::F1 &&
                             chars.at(0).unicode() < FunctionKey::F1 + 35;
    return (e->modifierFlagsOfEvent() & CommandKeyMask) || functionKey;
}

bool Window::performKeyEquivalent(Event* e)
{
    // A window with a sheet answers no equivalents, neither its own nor the menu's.
    if (!content_ || !isKeyEquivalentEvent(e) || sheet_)
        return false;
    Ref<Window> keep(this);
    // Views are asked only about Command keys and come before the menu; a plain function key goes
    // straight to the main menu.
    if ((e->modifierFlagsOfEvent() & CommandKeyMask) && content_->performKeyEquivalent(e))
        return true;
    Menu* m = Application::sharedApplication()->mainMenu();
    return m && m->performKeyEquivalent(e);
}

// Lists a view before its subviews, in subview order, and leaves out a hidden view with everything
// below it. _updateCursor relies on this order to find the view on top.
static void collectViews(View* v, std::vector<View*>& out)
{
    if (v->isHidden())
        return;
    out.push_back(v);
    for (auto& s : v->subviews())
        collectViews(s.get(), out);
}

// The first option that is set decides alone. An area asking for both first responder and key
// window is judged by first responder only, and one with none of these options is never active.
static bool areaActive(const TrackingArea& a, Window* w)
{
    const unsigned o = a.options();
    if (o & TrackingActiveAlways)
        return true;
    if (o & TrackingActiveWhenFirstResponder)
        return w->firstResponder() == a.view();
    if (o & TrackingActiveInKeyWindow)
        return w->isKeyWindow();
    if (o & TrackingActiveInActiveApp)
        return Application::sharedApplication()->isActive() || w->isKeyWindow();
    return false;
}

// Works in two passes: first it compares each area's inside flag with the pointer and collects the
// changes, then it calls the owners. Owners may change views and areas in their handlers, so none
// is called while the view list is being walked, and the notices hold references to their areas.
void Window::_updateTracking(Event* e)
{
    if (!content_)
        return;
    const Point loc = e->locationInWindow();
    lastMouse_ = loc;
    const bool dragging = isDragged(e->type());
    std::vector<View*> views;
    collectViews(content_.get(), views);
    std::vector<std::pair<Ref<TrackingArea>, EventType>> notices;
    for (View* v : views) {
        const Point p = v->convertPointFromView(loc, nullptr);
        for (auto& area : v->trackingAreas()) {
            if (!areaActive(*area, this))
                continue;
            // A skipped area keeps its inside flag, so the change is noticed by the first update
            // that does not skip it.
            if (dragging && !(area->options() & TrackingEnabledDuringMouseDrag))
                continue;
            const Rect r = (area->options() & TrackingInVisibleRect) ? v->visibleRect() : area->rect();
            // An area scrolled completely out of view counts as outside, even if the pointer is
            // within its rectangle.
            const bool inside = v->mouseInRect(p, r) && !uigeom::empty(uigeom::intersect(r, v->visibleRect()));
            if (inside != area->_isInside()) {
                // The flag is kept up to date even for an area that asks for no entry or exit
                // events.
                area->_setInside(inside);
                if (area->options() & (TrackingMouseEnteredAndExited | TrackingCursorUpdate))
                    notices.emplace_back(area, inside ? EventType::MouseEntered : EventType::MouseExited);
            } else if (inside && (area->options() & TrackingMouseMoved) && e->type() == EventType::MouseMoved) {
                notices.emplace_back(area, EventType::MouseMoved);
            }
        }
    }
    // Exits before entries, so that an owner moving between its areas ends inside.
    std::stable_sort(notices.begin(), notices.end(), [](const auto& a, const auto& b) {
        return a.second == EventType::MouseExited && b.second != EventType::MouseExited;
    });
    for (auto& [area, type] : notices) {
        Responder* owner = area->owner();
        if (!owner)
            continue;
        if (type == EventType::MouseMoved) {
            owner->mouseMoved(e);
            continue;
        }
        auto ev = Event::enterExitEvent(type, loc, e->modifierFlagsOfEvent(), this, area.get(), area->userInfo());
        if (area->options() & TrackingMouseEnteredAndExited)
            type == EventType::MouseEntered ? owner->mouseEntered(ev.get()) : owner->mouseExited(ev.get());
        // Sent on entry only; leaving an area brings no cursor update.
        if ((area->options() & TrackingCursorUpdate) && type == EventType::MouseEntered)
            owner->cursorUpdate(ev->copyWithType(EventType::CursorUpdate).get());
    }
    // During a drag the cursor stays as it is.
    if (!dragging)
        _updateCursor(loc);
}

// Replays the exit as a mouse move to a point far outside any view, so the areas that were inside
// and are active report their exits by the usual path.
void Window::_pointerLeft()
{
    auto e = Event::mouseEvent(EventType::MouseMoved, Point(-1e9, -1e9), Event::modifierFlags(), monotonicSeconds(), this, 0);
    _updateTracking(e.get());
}

// ---------------------------------------------------------------------------
// Cursor rectangles

void Window::invalidateCursorRectsForView(View* view)
{
    // Marks the rectangles of the whole window, not just this view's; they are rebuilt at the next
    // cursor update.
    cursorRectsValid_ = false;
}

void Window::discardCursorRects()
{
    if (!content_)
        return;
    std::vector<View*> views;
    collectViews(content_.get(), views);
    for (View* v : views)
        v->discardCursorRects();
    cursorRectsValid_ = false;
}

void Window::resetCursorRects()
{
    if (!content_)
        return;
    std::vector<View*> views;
    collectViews(content_.get(), views);
    for (View* v : views) {
        // Dropped first, so that rebuilding does not add the same rectangles twice.
        v->discardCursorRects();
        v->resetCursorRects();
    }
    cursorRectsValid_ = true;
}

void Window::_rebuildCursorRectsIfNeeded()
{
    if (!cursorRectsValid_)
        resetCursorRects();
}

void Window::_updateCursor(const Point& loc)
{
    if (!cursorRectsEnabled_ || !content_ || !host_)
        return;
    _rebuildCursorRectsIfNeeded();
    std::vector<View*> views;
    collectViews(content_.get(), views);
    // The frontmost view's rect wins: later views in the walk are on top.
    Cursor* found = nullptr;
    for (View* v : views) {
        const Point p = v->convertPointFromView(loc, nullptr);
        const Rect vis = v->visibleRect();
        for (auto& cr : v->cursorRects())
            if (v->mouseInRect(p, uigeom::intersect(cr.rect, vis)))
                found = cr.cursor.get();
    }
    // Where no rectangle is hit, the current cursor is left alone.
    if (found)
        found->set();
}

// ---------------------------------------------------------------------------
// Child windows and sheets

void Window::addChildWindow(Window* child, WindowOrderingMode place)
{
    if (!child || child == this)
        return;
    // A window has one parent at a time, so it leaves the old one before it joins this one.
    if (child->parent_)
        child->parent_->removeChildWindow(child);
    child->parent_ = this;
    children_.push_back(Ref<Window>(child));
    // Children follow moves from here on.
    lastOrigin_ = frame().origin;
    if (isVisible() && place != WindowOrderingMode::Out)
        child->orderFront(nullptr);
}

void Window::removeChildWindow(Window* child)
{
    if (!child || child->parent_ != this)
        return;
    child->parent_ = nullptr;
    // May release the last reference to the child, so nothing touches it after this.
    std::erase_if(children_, [&](const Ref<Window>& w) { return w.get() == child; });
}

std::vector<Window*> Window::childWindows() const
{
    std::vector<Window*> out;
    for (auto& c : children_)
        out.push_back(c.get());
    return out;
}

void Window::beginSheet(Window* sheet, SheetHandler handler)
{
    // A rejected sheet is only logged and its handler is not called. One sheet is up at a time;
    // others wait in pendingSheets_ with their handlers and are not attached to this window until
    // their turn.
    if (!sheet || sheet == this || sheet->sheetParent_) {
        log(QStringLiteral("-[Window beginSheet:completionHandler:] - invalid sheet"));
        return;
    }
    if (sheet_) {
        pendingSheets_.emplace_back(Ref<Window>(sheet), std::move(handler));
        return;
    }
    sheet_ = Ref<Window>(sheet);
    sheetHandler_ = std::move(handler);
    sheet->sheetParent_ = this;
    // A sheet belongs to its window and has no menu bar of its own.
    sheet->_mainMenuChanged();
    // The sheet drops from the top edge of the content, centred.
    const Rect content = convertRectToScreen(Rect(Point(), content_ ? content_->frame().size : Size()));
    // A line of no height along the top edge, which the delegate may replace. For content (100,
    // 100, 400, 300) it is (100, 400, 400, 0), and a 200 x 150 sheet then gets the origin (200,
    // 250).
    Rect using_(content.origin.x, content.origin.y + content.size.height, content.size.width, 0);
    if (auto* d = dynamic_cast<WindowDelegate*>(delegate_))
        using_ = d->willPositionSheet(this, sheet, using_);
    // Read after _mainMenuChanged, which may have made the sheet smaller by removing its menu bar.
    const Rect sf = sheet->frame();
    if (QWidget* sw = sheet->widget()) {
        sw->setParent(host_, Qt::Dialog | Qt::FramelessWindowHint);
        // Qt applies a new modality only to a window that is not visible. setParent has just
        // hidden the sheet, so it takes effect when the sheet is shown at the end.
        sw->setWindowModality(Qt::WindowModal);
    }
    sheet->setFrameOrigin(Point(using_.origin.x + (using_.size.width - sf.size.width) / 2,
                                using_.origin.y - sf.size.height));
    // While a sheet is up the run loop is in the modal-panel mode.
    RunLoop::main().pushMode(ModalPanelRunLoopMode);
    sheetModeOn_ = true;
    _endMouseTracking();
    sheet->makeKeyAndOrderFront(nullptr);
}

void Window::endSheet(Window* sheet)
{
    endSheet(sheet, ModalResponseStop);
}

void Window::endSheet(Window* sheet, int returnCode)
{
    if (!sheet || sheet != sheet_.get()) {
        log(QStringLiteral("-[Window endSheet:returnCode:] - not this window's sheet"));
        return;
    }
    // sheet_ is cleared below, and this keeps the sheet alive until the handler has run.
    Ref<Window> keep = sheet_;
    SheetHandler handler = std::move(sheetHandler_);
    // Cleared explicitly, since a callable that was moved from need not be empty.
    sheetHandler_ = nullptr;
    // A sheet over this sheet ends first.
    if (sheet->sheet_)
        sheet->endSheet(sheet->sheet_.get(), ModalResponseAbort);
    // Done while sheetParent_ is still set, so that orderOut hands key status back to this window.
    sheet->orderOut(nullptr);
    if (QWidget* sw = sheet->widget()) {
        sw->setWindowModality(Qt::NonModal);
        // Makes the sheet an independent window again, with the flags of its own style.
        sw->setParent(nullptr, sheet->qtWindowFlags());
    }
    sheet->sheetParent_ = nullptr;
    sheet->_mainMenuChanged();
    sheet_ = nullptr;
    if (sheetModeOn_) {
        sheetModeOn_ = false;
        RunLoop::main().popMode();
    }
    if (isVisible())
        makeKeyWindow();
    // Runs when this window has no sheet any more, so the handler may begin a new one. That one
    // goes ahead of the queue, as _startNextSheet does nothing while a sheet is up.
    if (handler)
        handler(returnCode);
    _startNextSheet();
}

void Window::_startNextSheet()
{
    if (sheet_ || pendingSheets_.empty())
        return;
    auto next = std::move(pendingSheets_.front());
    // Taken off the queue before beginSheet; the local copy keeps the sheet alive meanwhile.
    pendingSheets_.pop_front();
    beginSheet(next.first.get(), std::move(next.second));
}

void Window::_beginModal()
{
    modal_ = true;
    if (host_)
        host_->setWindowModality(Qt::ApplicationModal);
}

void Window::_endModal()
{
    modal_ = false;
    // Hidden before the modality is reset, because Qt ignores the change on a visible window.
    orderOut(nullptr);
    if (host_)
        host_->setWindowModality(Qt::NonModal);
}

// ---------------------------------------------------------------------------
// Frames saved by name

static QString frameDefaultsKey(const QString& name)
{
    // The key under which frames are stored, such as "NSWindow Frame Main" for the name "Main".
    // Changing the prefix would make frames saved earlier impossible to find.
    return QStringLiteral("NSWindow Frame ") + name;
}

// The frame moved and cut down to lie within the visible frame of the screen it is mostly on.
static Rect fittedOnScreen(Rect f)
{
    // The screen holding the centre is chosen, or the main screen if none does, for instance after
    // a monitor was unplugged.
    const Point centre(f.origin.x + f.size.width / 2, f.origin.y + f.size.height / 2);
    Ref<Screen> screen = Screen::mainScreen();
    for (const Ref<Screen>& s : Screen::screens())
        if (pointInRect(centre, s->frame()))
            screen = s;
    if (!screen)
        return f;
    const Rect v = screen->visibleFrame();
    // The size is cut first, so that the upper limits of the clamps below cannot fall under the
    // lower ones. On a visible frame (0, 0, 1440, 900), a window (1200, 700, 600, 400) moves to
    // (840, 500) and keeps its size.
    f.size.width = std::min(f.size.width, v.size.width);
    f.size.height = std::min(f.size.height, v.size.height);
    f.origin.x = std::clamp(f.origin.x, v.origin.x, v.origin.x + v.size.width - f.size.width);
    f.origin.y = std::clamp(f.origin.y, v.origin.y, v.origin.y + v.size.height - f.size.height);
    return f;
}

bool Window::setFrameUsingName(const QString& name)
{
    if (name.isEmpty())
        return false;
    const QString text = UserDefaults::standardUserDefaults().stringForKey(frameDefaultsKey(name));
    if (text.isEmpty())
        return false;
    const Rect saved = rectFromString(text);
    // A saved frame under 100 in either direction is not used, and the window keeps the frame it
    // has.
    if (saved.size.width < 100 || saved.size.height < 100)
        return false;
    setFrame(fittedOnScreen(saved), false);
    return true;
}

void Window::setFrameAutosaveName(const QString& name)
{
    // Only remembers the name; restoring takes a call to setFrameUsingName. From here on setFrame,
    // _hostMoved and _hostResized save under it.
    frameAutosaveName_ = name;
}

void Window::saveFrameUsingName(const QString& name) const
{
    // A full-screen window's frame is the screen's, not the one to come back to.
    if (name.isEmpty() || !host_ || host_->isFullScreen() || host_->isMinimized())
        return;
    UserDefaults::standardUserDefaults().setObject(Value(stringFromRect(frame())), frameDefaultsKey(name));
}

// ---------------------------------------------------------------------------
// Menus, toolbar, undo

void Window::_mainMenuChanged()
{
    if (!host_)
        return;
    auto* h = static_cast<WindowHost*>(host_.data());
    Menu* main = Application::sharedApplication()->mainMenu();
    // Decides between three cases: take the bar away, create it, or refill the one that is there.
    // Only the first two change the window's height.
    const bool wantsBar = main && canBecomeMainWindow() && (styleMask_ & WindowStyleTitled);
    // The menu bar stands above the content: the window grows and shrinks by it, the content
    // keeps its size.
    const auto growBy = [this](int dy) {
        const QSize grown(host_->width(), host_->height() + dy);
        // A fixed size blocks resize, so a window that is not resizable gets a new fixed size.
        if (!(styleMask_ & WindowStyleResizable))
            host_->setFixedSize(grown);
        else
            host_->resize(grown);
        _contentResized();
    };
    if (!wantsBar) {
        if (menuBar_) {
            // Read before the bar is deleted. With a 22 high bar over 300 of content, the host
            // shrinks from 322 to 300.
            const int bar = menuBar_->sizeHint().height();
            h->layoutBox()->removeWidget(menuBar_);
            delete menuBar_;
            menuBar_ = nullptr;
            growBy(-bar);
        }
        return;
    }
    if (!menuBar_) {
        // An item of the box above the toolbar, not the layout's own menu bar: the window lays its
        // box out itself (also before it is shown), and that road leaves a layout's menu bar where
        // it is, under the toolbar.
        menuBar_ = new QMenuBar(h);
        h->layoutBox()->insertWidget(0, menuBar_);
        main->_fillMenuBar(menuBar_);
        growBy(menuBar_->sizeHint().height());
        return;
    }
    main->_fillMenuBar(menuBar_);
}

void Window::setToolbar(const Ref<Toolbar>& toolbar)
{
    // Needs the host, so it can only be called after initWithContentRect. Null takes the toolbar
    // away. Unlike with the menu bar the window does not grow, so the toolbar's height comes out
    // of the content area.
    auto* h = static_cast<WindowHost*>(host_.data());
    if (toolbar_ && toolbar_->_widget())
        toolbar_->_widget()->hide();
    toolbar_ = toolbar;
    if (toolbar_) {
        toolbar_->_attach(this);
        if (QWidget* w = toolbar_->_widget()) {
            // Below the menu bar, right above the content.
            h->layoutBox()->insertWidget(h->layoutBox()->indexOf(h->contentArea()), w);
            w->setVisible(toolbar_->isVisible());
        }
    }
}

UndoManager* Window::undoManager()
{
    // A manager from the delegate wins over all others. Otherwise a sheet without its own passes
    // the question up, through several levels if sheets are stacked, and any other window creates
    // its manager on first use. A window that already has one keeps it when it becomes a sheet.
    if (auto* d = dynamic_cast<WindowDelegate*>(delegate_))
        if (UndoManager* um = d->windowWillReturnUndoManager(this))
            return um;
    // A sheet without its own manager uses its parent's.
    if (sheetParent_ && !undoManager_)
        return sheetParent_->undoManager();
    if (!undoManager_)
        undoManager_ = UndoManager::undoManager();
    return undoManager_.get();
}

}  // namespace fw
