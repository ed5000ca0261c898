/*
 * Carries input, paint and window-state changes from Qt widgets to the framework's views and
 * windows. Mouse, wheel, gesture and key input is given a window and a location, wrapped by
 * Event::fromQt and sent through the shared Application, while painting and tool tips go straight
 * to the view and drags to DraggingSession. Both host classes keep a raw back pointer that
 * detach() clears, and the handlers that use it directly test it before they dereference it. The
 * top-level widget reports moves, resizes, closing and activation to its window.
 */
#include "Platform/UI/ViewHost.h"

#include "Platform/UI/Application.h"
#include "Platform/UI/DragAndDrop.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QNativeGestureEvent>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QVBoxLayout>

namespace fw {

ViewHost::ViewHost(View* view) : view_(view)
{
    // Without tracking, Qt delivers moves only while a button is down, and MouseMoved would not
    // arise here.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_AcceptTouchEvents, false);
}

// Presses and releases are sorted by the button that changed. A move has no such button, so the
// held ones decide, left first: left and right held together give LeftMouseDragged. A double click
// becomes an ordinary mouse-down type.
static EventType mouseType(QEvent::Type qt, Qt::MouseButton button, Qt::MouseButtons held)
{
    if (qt == QEvent::MouseButtonPress || qt == QEvent::MouseButtonDblClick) {
        if (button == Qt::RightButton) return EventType::RightMouseDown;
        if (button == Qt::LeftButton) return EventType::LeftMouseDown;
        return EventType::OtherMouseDown;
    }
    if (qt == QEvent::MouseButtonRelease) {
        if (button == Qt::RightButton) return EventType::RightMouseUp;
        if (button == Qt::LeftButton) return EventType::LeftMouseUp;
        return EventType::OtherMouseUp;
    }
    if (held & Qt::LeftButton) return EventType::LeftMouseDragged;
    if (held & Qt::RightButton) return EventType::RightMouseDragged;
    if (held != Qt::NoButton) return EventType::OtherMouseDragged;
    return EventType::MouseMoved;
}

// The position in e is relative to from, which need not be the view's own host. True means the
// event was sent, not that anything handled it; callers then skip QWidget's default, which would
// ignore the event and let Qt offer it to the parent widget.
bool ViewHost::forwardMouse(View* view, QWidget* from, QMouseEvent* e)
{
    Window* w = view ? view->window() : nullptr;
    if (!w)
        return false;
    const EventType type = mouseType(e->type(), e->button(), e->buttons());
    const Point loc = w->_locationFromWidget(from, e->position());
    auto ev = Event::fromQt(*e, type, w, loc);
    Application::sharedApplication()->sendEvent(ev.get());
    return true;
}

bool ViewHost::forwardKey(View* view, QKeyEvent* e)
{
    Window* w = view ? view->window() : nullptr;
    // While DeliveringToQt::depth is above zero the key is not sent through the application again;
    // false leaves it to Qt's own handling.
    if (!w || DeliveringToQt::depth > 0)
        return false;
    // Key events carry no position, so the window's current mouse location stands in.
    auto ev = Event::fromQt(*e, w, w->mouseLocationOutsideOfEventStream());
    Application::sharedApplication()->sendEvent(ev.get());
    return true;
}

bool ViewHost::event(QEvent* e)
{
    if (e->type() == QEvent::NativeGesture && view_ && view_->window()) {
        auto* g = static_cast<QNativeGestureEvent*>(e);
        // Begin and end go along with zoom and rotate so that receivers see where a gesture starts
        // and stops; other native gestures fall through to QWidget.
        if (g->gestureType() == Qt::ZoomNativeGesture || g->gestureType() == Qt::RotateNativeGesture ||
            g->gestureType() == Qt::BeginNativeGesture ||
            g->gestureType() == Qt::EndNativeGesture) {
            Window* w = view_->window();
            auto ev = Event::fromQt(*g, w, w->_locationFromWidget(this, g->position()));
            Application::sharedApplication()->sendEvent(ev.get());
            return true;
        }
    }
    if (e->type() == QEvent::ToolTip && view_) {
        auto* h = static_cast<QHelpEvent*>(e);
        // Bounds units per widget pixel; 1 avoids dividing by zero. With bounds of 100 by 100 at
        // the origin in a 200 by 200 widget both are 0.5, so pixel (50, 40) becomes (25, 20) in a
        // flipped view and (25, 80) otherwise, because Qt's y runs down.
        double sx = width() > 0 ? view_->bounds().size.width / width() : 1;
        double sy = height() > 0 ? view_->bounds().size.height / height() : 1;
        const Rect b = view_->bounds();
        const Point p(b.origin.x + h->pos().x() * sx,
                      view_->isFlipped() ? b.origin.y + h->pos().y() * sy : b.origin.y + b.size.height - h->pos().y() * sy);
        const QString tip = view_->toolTipAtPoint(p);
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(h->globalPos(), tip, this);
        // Handled even with no tip, so Qt does not go on to ask the parent widget.
        return true;
    }
    return QWidget::event(e);
}

void ViewHost::paintEvent(QPaintEvent* e)
{
    if (!view_)
        return;
    QPainter p(this);
    view_->_paint(p, e->rect());
}

void ViewHost::mousePressEvent(QMouseEvent* e)
{
    if (!forwardMouse(view_, this, e))
        QWidget::mousePressEvent(e);
}

void ViewHost::mouseMoveEvent(QMouseEvent* e)
{
    if (!forwardMouse(view_, this, e))
        QWidget::mouseMoveEvent(e);
}

void ViewHost::mouseReleaseEvent(QMouseEvent* e)
{
    if (!forwardMouse(view_, this, e))
        QWidget::mouseReleaseEvent(e);
}

void ViewHost::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (!forwardMouse(view_, this, e))
        QWidget::mouseDoubleClickEvent(e);
}

void ViewHost::wheelEvent(QWheelEvent* e)
{
    Window* w = view_ ? view_->window() : nullptr;
    if (!w) {
        QWidget::wheelEvent(e);
        return;
    }
    auto ev = Event::fromQt(*e, w, w->_locationFromWidget(this, e->position()));
    Application::sharedApplication()->sendEvent(ev.get());
}

void ViewHost::keyPressEvent(QKeyEvent* e)
{
    if (!forwardKey(view_, e))
        QWidget::keyPressEvent(e);
}

void ViewHost::keyReleaseEvent(QKeyEvent* e)
{
    if (!forwardKey(view_, e))
        QWidget::keyReleaseEvent(e);
}

void ViewHost::dragEnterEvent(QDragEnterEvent* e)
{
    DraggingSession::_qtDragEvent(view_, e);
}

void ViewHost::dragMoveEvent(QDragMoveEvent* e)
{
    DraggingSession::_qtDragEvent(view_, e);
}

void ViewHost::dragLeaveEvent(QDragLeaveEvent* e)
{
    // A leave event carries neither position nor data, hence the separate call.
    DraggingSession::_qtDragLeave(view_);
}

void ViewHost::dropEvent(QDropEvent* e)
{
    DraggingSession::_qtDragEvent(view_, e);
}

// ---------------------------------------------------------------------------

WindowHost::WindowHost(Window* window, Qt::WindowFlags flags) : QWidget(nullptr, flags), window_(window)
{
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    content_ = new QWidget(this);
    content_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Stretch 1 gives the content area the height that the layout's other items leave over.
    layout_->addWidget(content_, 1);
    content_->installEventFilter(this);
    setMouseTracking(true);
    content_->setMouseTracking(true);
}

bool WindowHost::event(QEvent* e)
{
    // A layout change can resize the content area while the window keeps its size, so resizeEvent
    // alone would miss it.
    if (e->type() == QEvent::LayoutRequest || e->type() == QEvent::Show) {
        const bool r = QWidget::event(e);
        if (window_)
            window_->_contentResized();
        return r;
    }
    return QWidget::event(e);
}

void WindowHost::moveEvent(QMoveEvent* e)
{
    QWidget::moveEvent(e);
    if (window_)
        window_->_hostMoved();
}

void WindowHost::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (!window_)
        return;
    // Qt has no live-resize bracket: a burst of resizes while shown counts as one.
    if (isVisible() && e->spontaneous()) {
        // Only spontaneous resizes, those coming from the window system, count as live; a resize
        // made by the program does not.
        window_->_setLiveResize(true);
        auto* t = findChild<QTimer*>(QStringLiteral("liveResizeEnd"));
        if (!t) {
            t = new QTimer(this);
            t->setObjectName(QStringLiteral("liveResizeEnd"));
            t->setSingleShot(true);
            QObject::connect(t, &QTimer::timeout, this, [this] {
                if (window_)
                    window_->_setLiveResize(false);
            });
        }
        // Restarting the one named timer extends the burst: resizes at 0, 100 and 200 ms end it at
        // about 450 ms.
        t->start(250);
    }
    // Applies any pending layout first, so the content area has its new geometry when the window
    // is told.
    layout_->activate();
    window_->_contentResized();
    window_->_hostResized();
}

void WindowHost::closeEvent(QCloseEvent* e)
{
    if (!window_) {
        QWidget::closeEvent(e);
        return;
    }
    // The window decides (and hides itself when it closes).
    e->ignore();
    window_->_hostClosed();
}

void WindowHost::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (!window_)
        return;
    // Qt sends this on both gaining and losing activation, so isActiveWindow() tells which.
    if (e->type() == QEvent::ActivationChange)
        window_->_hostActivated(isActiveWindow());
    else if (e->type() == QEvent::WindowStateChange)
        window_->_hostMiniaturizeChanged();
}

void WindowHost::keyPressEvent(QKeyEvent* e)
{
    // The content view serves only to lead forwardKey to the window.
    if (!window_ || !window_->contentView() || !ViewHost::forwardKey(window_->contentView(), e))
        QWidget::keyPressEvent(e);
}

void WindowHost::keyReleaseEvent(QKeyEvent* e)
{
    if (!window_ || !window_->contentView() || !ViewHost::forwardKey(window_->contentView(), e))
        QWidget::keyReleaseEvent(e);
}

void WindowHost::leaveEvent(QEvent* e)
{
    QWidget::leaveEvent(e);
    if (window_)
        window_->_pointerLeft();
}

}  // namespace fw
