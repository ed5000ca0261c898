#include "WindowFrames.h"

#include "Platform/UI/Window.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <QtWidgets/QWidget>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {
xcb_connection_t* connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t* c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, quint16(qstrlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return a;
}

// The 32-bit values of a property; false when the window has none.
bool property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t name, QVector<quint32>& values)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, xcb_get_property(c, 0, w, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
    const bool has = reply && reply->type != XCB_ATOM_NONE;
    if (has && reply->format == 32) {
        const auto* data = static_cast<const quint32*>(xcb_get_property_value(reply));
        values = QVector<quint32>(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return has;
}

// Sends what was asked and lets Qt read the property notices it brings.
void settle(xcb_connection_t* c)
{
    xcb_flush(c);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    QCoreApplication::processEvents();
}
}  // namespace

WindowFrames::WindowFrames()
{
    xcb_connection_t* c = connection();
    if (!c)
        return;
    // A window manager that runs says so on the root window: its frames are the real ones.
    QVector<quint32> check;
    if (property(c, rootWindow(c), atom(c, "_NET_SUPPORTING_WM_CHECK"), check))
        return;
    const xcb_atom_t supportedAtom = atom(c, "_NET_SUPPORTED");
    const xcb_atom_t extentsAtom = atom(c, "_NET_FRAME_EXTENTS");
    QVector<quint32> announced;
    property(c, rootWindow(c), supportedAtom, announced);
    if (!announced.contains(extentsAtom))
        announced << extentsAtom;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, rootWindow(c), supportedAtom, XCB_ATOM_ATOM, 32, quint32(announced.size()),
                        announced.constData());
    settle(c);
    active_ = true;
}

WindowFrames::~WindowFrames()
{
    if (!active_)
        return;
    // The announcement stays on the root window: tests that run at the same time on this display
    // may be framing their own windows, and a window without extents tells no frame anyway.
    // Windows that have not shown yet take the frame the last shown window had: one shown now
    // tells them there is none, so that no later test starts from the frames given here.
    fw::Ref<fw::Window> unframed = fw::Window::create(fw::Rect(0, 0, 120, 80), fw::WindowStyleTitled);
    unframed->orderFront(nullptr);
    unframed->frame();
    unframed->close();
}

void WindowFrames::frame(QWidget* window, const QMargins& m)
{
    xcb_connection_t* c = connection();
    if (!active_ || !c || !window)
        return;
    // Left, right, top, bottom.
    const quint32 extents[4] = {quint32(m.left()), quint32(m.right()), quint32(m.top()), quint32(m.bottom())};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), atom(c, "_NET_FRAME_EXTENTS"),
                        XCB_ATOM_CARDINAL, 32, 4, extents);
    const QDeadlineTimer deadline(5000);
    do
        settle(c);
    while (window->windowHandle()->frameMargins() != m && !deadline.hasExpired());
}
