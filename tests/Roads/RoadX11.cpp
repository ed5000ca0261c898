/*
 * Feeds pointer and key input to the program through the X server's XTest extension, over a second
 * display connection, and reads back the pointer position and window titles. open() must succeed
 * before any call that uses the display, and close() undoes it. sendMarker() posts a numbered
 * client message to a never-shown window of Qt's connection, and the filter records the number
 * when Qt reads it, so waitForMarker() can tell how far Qt has got in its event stream. Keysyms
 * are looked up in a copy of the keyboard mapping taken by open().
 */
#include "RoadX11.h"

#include <QtCore/QAbstractNativeEventFilter>
#include <QtCore/QHash>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

// Xlib after Qt: its macros would rename Qt's words.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

namespace {

// Swallows the driver's markers (Qt would warn of a client message it does not know) and counts them.
class MarkerFilter : public QAbstractNativeEventFilter {
public:
    xcb_atom_t atom = 0;
    // Guards seen: the filter writes it on the thread that reads Qt's events, while another thread
    // may be waiting on it.
    mutable std::mutex mutex;
    mutable std::condition_variable seenChanged;
    // The highest serial read so far: at 5, serials 1 to 5 all pass as seen.
    quint32 seen = 0;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        // XSendEvent sets the top bit of the event type, so a marker arrives as 161 (128 + 33);
        // without the mask it would not match 33, the client message type.
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        auto* cm = reinterpret_cast<xcb_client_message_event_t*>(event);
        // Other client messages, such as those from a window manager, must pass through for Qt to
        // handle.
        if (cm->type != atom)
            return false;
        {
            std::lock_guard lock(mutex);
            seen = std::max(seen, cm->data.data32[0]);
        }
        seenChanged.notify_all();
        return true;
    }
};

}  // namespace

struct RoadX11::Impl {
    Display* display = nullptr;
    std::unique_ptr<QWindow> markerWindow;  // Qt's own: a message to it reaches Qt's connection
    Window markerId = 0;
    MarkerFilter filter;
    // The last serial handed out. The first is 1, because seen starts at 0 and a serial of 0 would
    // pass at once. close() resets neither, so serials keep rising over a reopen.
    quint32 sent = 0;
    int minKeycode = 0, maxKeycode = 0, perKeycode = 0;
    std::vector<KeySym> keymap;

    KeySym symAt(int code, int level) const
    {
        // One row of perKeycode keysyms for each keycode, starting at minKeycode. With a minimum
        // of 8 and 7 per key, code 10 at level 1 is entry (10 - 8) * 7 + 1 = 15.
        return keymap[size_t(code - minKeycode) * size_t(perKeycode) + size_t(level)];
    }
    void readKeymap()
    {
        XDisplayKeycodes(display, &minKeycode, &maxKeycode);
        const int count = maxKeycode - minKeycode + 1;
        KeySym* syms = XGetKeyboardMapping(display, KeyCode(minKeycode), count, &perKeycode);
        keymap.assign(syms, syms + size_t(count) * size_t(perKeycode));
        XFree(syms);
    }
    // The key and its level (0 plain, 1 with Shift) that type the keysym; code 0 when none does.
    std::pair<int, int> keyFor(KeySym sym) const
    {
        // Levels are the outer loop so that a keysym some key types plainly is never reported as
        // needing Shift, even if a lower keycode has it at level 1.
        for (int level = 0; level < std::min(2, perKeycode); ++level)
            for (int code = minKeycode; code <= maxKeycode; ++code)
                if (symAt(code, level) == sym)
                    return {code, level};
        return {0, 0};
    }
    QString propertyText(Window w, Atom property, Atom type) const
    {
        Atom actual = 0;
        int format = 0;
        unsigned long count = 0, rest = 0;
        unsigned char* data = nullptr;
        // The length counts 32-bit units, so at most 16384 bytes of a property are read. A
        // property of another type than the one asked for comes back with no items, which gives an
        // empty text.
        const int status =
            XGetWindowProperty(display, w, property, 0, 4096, False, type, &actual, &format, &count, &rest, &data);
        QString text;
        if (status == Success && data && format == 8)
            text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(count));
        if (data)
            XFree(data);
        return text;
    }
    QString titleOf(Window w) const
    {
        // The UTF-8 title is preferred; the older WM_NAME is read only when that one is missing or
        // empty.
        const QString net = propertyText(w, XInternAtom(display, "_NET_WM_NAME", False),
                                         XInternAtom(display, "UTF8_STRING", False));
        return net.isEmpty() ? propertyText(w, XA_WM_NAME, XA_STRING) : net;
    }
    bool hasWMState(Window w) const
    {
        Atom actual = 0;
        int format = 0;
        unsigned long count = 0, rest = 0;
        unsigned char* data = nullptr;
        // Asks for zero bytes, since only the presence matters: the actual type comes back as 0
        // (None) when the window has no such property.
        const bool has = XGetWindowProperty(display, w, XInternAtom(display, "WM_STATE", False), 0, 0, False,
                                            AnyPropertyType, &actual, &format, &count, &rest, &data) == Success &&
                         actual != 0;
        if (data)
            XFree(data);
        return has;
    }
    // The program's window in a top-level of the root: the top-level itself without a window
    // manager, the window with WM_STATE inside a manager's frame.
    Window clientOf(Window w, int depth = 0) const
    {
        // The depth limit ends the search four levels below the window first asked about.
        if (hasWMState(w) || depth > 3)
            return w;
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned n = 0;
        Window found = 0;
        if (XQueryTree(display, w, &root, &parent, &children, &n)) {
            // clientOf() hands back its own argument when it finds nothing, so the result has to
            // be tested again before it counts as found.
            for (unsigned i = 0; i < n && !found; ++i)
                if (const Window c = clientOf(children[i], depth + 1); hasWMState(c))
                    found = c;
            if (children)
                XFree(children);
        }
        return found ? found : w;
    }
};

RoadX11::RoadX11() : d(std::make_unique<Impl>()) {}

RoadX11::~RoadX11()
{
    close();
}

bool RoadX11::open(QString* why)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display()) {
        *why = QStringLiteral("the program does not run on an X display (platform \"%1\")")
                   .arg(QGuiApplication::platformName());
        return false;
    }
    // A connection of our own: the input comes from outside the program, as a person's does.
    d->display = XOpenDisplay(DisplayString(x11->display()));
    if (!d->display) {
        *why = QStringLiteral("cannot open display %1").arg(QString::fromLocal8Bit(DisplayString(x11->display())));
        return false;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(d->display, &event, &error, &major, &minor)) {
        *why = QStringLiteral("the display has no XTest extension");
        // Works on a half-opened state too: the marker window does not exist yet, so only the
        // connection is closed.
        close();
        return false;
    }
    d->readKeymap();
    // Set before the filter is installed, as the filter compares every client message with it.
    d->filter.atom = xcb_atom_t(XInternAtom(d->display, "_DOMOVIA_ROAD_SYNC", False));
    d->markerWindow = std::make_unique<QWindow>();
    // Makes the native window, and so its id, without showing it.
    d->markerWindow->create();
    d->markerId = Window(d->markerWindow->winId());
    qApp->installNativeEventFilter(&d->filter);
    return true;
}

void RoadX11::close()
{
    // The marker window exists only once open() has got as far as the filter, so it also tells
    // whether there is a filter to remove. The application object must still be alive then. A
    // second close() does nothing.
    if (d->markerWindow) {
        qApp->removeNativeEventFilter(&d->filter);
        d->markerWindow.reset();
    }
    if (d->display) {
        XCloseDisplay(d->display);
        d->display = nullptr;
    }
}

void RoadX11::motion(QPoint p)
{
    // Screen -1 means the one the pointer is on. Xlib only buffers the fake input requests; a
    // later call that waits for the server, such as the XSync in sendMarker(), sends them out.
    XTestFakeMotionEvent(d->display, -1, p.x(), p.y(), CurrentTime);
}

void RoadX11::button(unsigned button, bool down)
{
    XTestFakeButtonEvent(d->display, button, down ? True : False, CurrentTime);
}

bool RoadX11::key(unsigned long keysym, bool down)
{
    // The level is dropped here: the caller holds Shift itself when needsShift() says so. False
    // means that no key types the keysym and nothing was sent.
    const int code = d->keyFor(keysym).first;
    if (code)
        XTestFakeKeyEvent(d->display, unsigned(code), down ? True : False, CurrentTime);
    return code != 0;
}

bool RoadX11::hasKey(unsigned long keysym) const
{
    return d->keyFor(keysym).first != 0;
}

bool RoadX11::needsShift(unsigned long keysym) const
{
    return d->keyFor(keysym).second == 1;
}

unsigned RoadX11::lendKey(unsigned long keysym)
{
    // Looks for a key with no keysym at any level, from the highest keycode down. The copied
    // keymap is not updated, so a second call before returnKey() would pick the same key, and
    // keyFor() does not find the lent keysym: press it with keycode().
    for (int code = d->maxKeycode; code >= d->minKeycode; --code) {
        bool unused = true;
        for (int level = 0; level < d->perKeycode && unused; ++level)
            unused = d->symAt(code, level) == NoSymbol;
        if (!unused)
            continue;
        // The same keysym at both levels, so that Shift makes no difference to what the key types.
        KeySym syms[2] = {keysym, keysym};
        XChangeKeyboardMapping(d->display, code, 2, syms, 1);
        // Returns only after the server has processed the new mapping. The mapping belongs to the
        // server and outlasts this connection, hence returnKey().
        XSync(d->display, False);
        return unsigned(code);
    }
    return 0;
}

void RoadX11::returnKey(unsigned keycode)
{
    KeySym none[2] = {NoSymbol, NoSymbol};
    XChangeKeyboardMapping(d->display, int(keycode), 2, none, 1);
    XSync(d->display, False);
}

void RoadX11::keycode(unsigned keycode, bool down)
{
    XTestFakeKeyEvent(d->display, keycode, down ? True : False, CurrentTime);
}

QPoint RoadX11::pointer() const
{
    Window root = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(d->display, DefaultRootWindow(d->display), &root, &child, &rx, &ry, &wx, &wy, &mask);
    return {rx, ry};
}

quint32 RoadX11::sendMarker()
{
    const quint32 serial = ++d->sent;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = d->markerId;
    e.xclient.message_type = Atom(d->filter.atom);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(serial);
    // With an empty event mask the server delivers the event to the client that created the
    // window, here Qt's connection. Requests of one connection are handled in order, so the marker
    // follows the input sent before it.
    XSendEvent(d->display, d->markerId, False, NoEventMask, &e);
    XSync(d->display, False);
    return serial;
}

bool RoadX11::markerSeen(quint32 serial) const
{
    std::lock_guard lock(d->filter.mutex);
    return d->filter.seen >= serial;
}

bool RoadX11::waitForMarker(quint32 serial, int milliseconds) const
{
    std::unique_lock lock(d->filter.mutex);
    // Returns at once if the serial was already read, and false when the time runs out. Calling it
    // on the thread that runs Qt's event loop would keep the filter from running, and an unread
    // marker would then time out.
    return d->filter.seenChanged.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                          [&] { return d->filter.seen >= serial; });
}

QString RoadX11::windowTitle(quintptr windowId) const
{
    return d->titleOf(Window(windowId));
}

QStringList RoadX11::stackedTitles() const
{
    QStringList out;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d->display, DefaultRootWindow(d->display), &root, &parent, &children, &n))
        return out;
    // XQueryTree lists the children bottom first.
    for (unsigned i = n; i-- > 0;) {
        XWindowAttributes a;
        // Leaves out unmapped windows, those that bypass the window manager, as pop-up menus
        // usually do, and input-only ones, which show nothing.
        if (!XGetWindowAttributes(d->display, children[i], &a) || a.map_state != IsViewable || a.override_redirect ||
            a.c_class == InputOnly)
            continue;
        if (const QString title = d->titleOf(d->clientOf(children[i])); !title.isEmpty())
            out << title;
    }
    if (children)
        XFree(children);
    return out;
}

unsigned long RoadX11::keysymForQtKey(int key)
{
    // Backtab shares the Tab key, so the caller has to hold Shift for it.
    static const QHash<int, KeySym> special = {
        {Qt::Key_Escape, XK_Escape}, {Qt::Key_Tab, XK_Tab}, {Qt::Key_Backtab, XK_Tab},
        {Qt::Key_Backspace, XK_BackSpace}, {Qt::Key_Return, XK_Return}, {Qt::Key_Enter, XK_KP_Enter},
        {Qt::Key_Insert, XK_Insert}, {Qt::Key_Delete, XK_Delete}, {Qt::Key_Pause, XK_Pause},
        {Qt::Key_Print, XK_Print}, {Qt::Key_Home, XK_Home}, {Qt::Key_End, XK_End}, {Qt::Key_Left, XK_Left},
        {Qt::Key_Up, XK_Up}, {Qt::Key_Right, XK_Right}, {Qt::Key_Down, XK_Down}, {Qt::Key_PageUp, XK_Prior},
        {Qt::Key_PageDown, XK_Next}, {Qt::Key_Menu, XK_Menu}, {Qt::Key_Shift, XK_Shift_L},
        {Qt::Key_Control, XK_Control_L}, {Qt::Key_Alt, XK_Alt_L}, {Qt::Key_Meta, XK_Super_L},
    };
    if (auto it = special.find(key); it != special.end())
        return it.value();
    // Both ranges are consecutive: F3 becomes XK_F1 + 2.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return XK_F1 + KeySym(key - Qt::Key_F1);
    // Letter keys are named by their capital; the key itself types the small letter.
    return keysymForCharacter(QChar::toLower(char32_t(key)));
}

unsigned long RoadX11::keysymForCharacter(char32_t c)
{
    // Line feed and tab have no keysym equal to their code, so they are taken before the Latin-1
    // rule. Beyond Latin-1, U+20AC becomes 0x010020AC.
    if (c == U'\n')
        return XK_Return;
    if (c == U'\t')
        return XK_Tab;
    // Latin-1 keysyms are the characters themselves, the rest Unicode with the 0x1000000 mark.
    return c < 0x100 ? KeySym(c) : 0x01000000 + KeySym(c);
}

unsigned long RoadX11::keysymForModifier(int qtModifier)
{
    // Takes one modifier at a time; a combination such as Control with Shift matches no case and
    // gives 0.
    switch (qtModifier) {
    case Qt::ControlModifier: return XK_Control_L;
    case Qt::ShiftModifier: return XK_Shift_L;
    case Qt::AltModifier: return XK_Alt_L;
    case Qt::MetaModifier: return XK_Super_L;
    default: return 0;
    }
}
