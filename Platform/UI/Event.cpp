/*
 * Builds the toolkit's events, either from plain values or from Qt's mouse, key, wheel and gesture
 * events, and answers questions about the present pointer and keyboard state. The fromQt()
 * overloads translate modifiers, key codes, characters and phases, then pass the results to the
 * plain factories, which all start from _make(). Mouse events also go through a global record of
 * the last pointer position, which supplies their deltas. Because of it, the deltas depend on the
 * order in which mouse events are converted.
 */
#include "Platform/UI/Event.h"

#include "Platform/Core/Format.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/UI/Screen.h"

#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QWheelEvent>
#include <QtGui/QNativeGestureEvent>
#include <QtCore/QHash>

namespace fw {

FW_DEFINE_CLASS(Event, Object, fw::NotArchivable)

// The fields every event has.
static Ref<Event> baseEvent(EventType type, Point location, unsigned flags, double timestamp, Window* window)
{
    return Event::_make(type, location, flags, timestamp, window);
}

Ref<Event> Event::_make(EventType type, Point location, unsigned flags, double timestamp, Window* window)
{
    auto e = make<Event>();
    e->type_ = type;
    e->location_ = location;
    e->flags_ = flags;
    e->timestamp_ = timestamp;
    e->window_ = window;
    return e;
}

Ref<Event> Event::mouseEvent(EventType type, Point locationInWindow, unsigned modifierFlags, double timestamp,
                             Window* window, int clickCount, double pressure)
{
    auto e = baseEvent(type, locationInWindow, modifierFlags, timestamp, window);
    e->clickCount_ = clickCount;
    e->pressure_ = pressure;
    // The button number follows from the type: 1 for right, 2 for other. Left and plain move
    // events keep the field's default.
    switch (type) {
    case EventType::RightMouseDown: case EventType::RightMouseUp: case EventType::RightMouseDragged:
        e->buttonNumber_ = 1;
        break;
    case EventType::OtherMouseDown: case EventType::OtherMouseUp: case EventType::OtherMouseDragged:
        e->buttonNumber_ = 2;
        break;
    default:
        break;
    }
    return e;
}

// Serves modifier changes as well as presses and releases: fromQt() passes FlagsChanged here for
// Shift, Control and the like.
Ref<Event> Event::keyEvent(EventType type, Point locationInWindow, unsigned modifierFlags, double timestamp, Window* window,
                           const QString& characters, const QString& charactersIgnoringModifiers, bool isARepeat,
                           unsigned short keyCode)
{
    auto e = baseEvent(type, locationInWindow, modifierFlags, timestamp, window);
    e->characters_ = characters;
    e->charactersIgnoring_ = charactersIgnoringModifiers;
    e->repeat_ = isARepeat;
    e->keyCode_ = keyCode;
    return e;
}

Ref<Event> Event::scrollEvent(Point locationInWindow, unsigned modifierFlags, Window* window, double deltaX, double deltaY,
                              bool precise, unsigned phase, unsigned momentumPhase)
{
    // The caller passes no time, so the event is stamped with the moment it is made. The gesture
    // and enter/exit factories do the same.
    auto e = baseEvent(EventType::ScrollWheel, locationInWindow, modifierFlags, monotonicSeconds(), window);
    e->precise_ = precise;
    e->scrollingDeltaX_ = deltaX;
    e->scrollingDeltaY_ = deltaY;
    // Classic deltas are in lines; precise devices report points, about ten to a line.
    e->deltaX_ = precise ? deltaX / 10.0 : deltaX;
    // A precise deltaY of 25 points gives deltaY_ 2.5 and scrollingDeltaY_ 25; a notched wheel's 3
    // lines give 3 in both.
    e->deltaY_ = precise ? deltaY / 10.0 : deltaY;
    e->phase_ = phase;
    e->momentumPhase_ = momentumPhase;
    return e;
}

Ref<Event> Event::magnifyEvent(Point locationInWindow, unsigned modifierFlags, Window* window, double magnification,
                               unsigned phase)
{
    auto e = baseEvent(EventType::Magnify, locationInWindow, modifierFlags, monotonicSeconds(), window);
    e->magnification_ = magnification;
    e->phase_ = phase;
    return e;
}

Ref<Event> Event::rotateEvent(Point locationInWindow, unsigned modifierFlags, Window* window, double rotation,
                              unsigned phase)
{
    auto e = baseEvent(EventType::Rotate, locationInWindow, modifierFlags, monotonicSeconds(), window);
    e->rotation_ = rotation;
    e->phase_ = phase;
    return e;
}

Ref<Event> Event::enterExitEvent(EventType type, Point locationInWindow, unsigned modifierFlags, Window* window,
                                 TrackingArea* area, const Value& userData)
{
    auto e = baseEvent(type, locationInWindow, modifierFlags, monotonicSeconds(), window);
    e->trackingArea_ = area;
    e->userData_ = userData;
    return e;
}

// Covers presses, releases, moves and drags. Scroll, magnify and rotate events carry a location
// too but answer false.
bool Event::isMouseEvent() const
{
    switch (type_) {
    case EventType::LeftMouseDown: case EventType::LeftMouseUp: case EventType::RightMouseDown:
    case EventType::RightMouseUp: case EventType::MouseMoved: case EventType::LeftMouseDragged:
    case EventType::RightMouseDragged: case EventType::OtherMouseDown: case EventType::OtherMouseUp:
    case EventType::OtherMouseDragged:
        return true;
    default:
        return false;
    }
}

// Copies every field and then replaces the type alone. Nothing is derived again, so the button
// number and click count stay those of this event.
Ref<Event> Event::copyWithType(EventType type) const
{
    auto e = make<Event>(*this);
    e->type_ = type;
    return e;
}

Ref<Event> Event::copyWithLocation(Point locationInWindow) const
{
    auto e = make<Event>(*this);
    e->location_ = locationInWindow;
    return e;
}

QString Event::description() const
{
    return format("Event type=%i loc=%@ flags=0x%x clicks=%i keyCode=%i", int(type_), stringFromPoint(location_), flags_,
                  clickCount_, int(keyCode_));
}

// Qt's Control counts as Command and Qt's Meta as Control, so Ctrl+Shift comes out as
// CommandKeyMask with ShiftKeyMask. The key table in keyCodeFromQt() makes the same swap, and the
// two have to agree.
unsigned Event::modifierFlagsFromQt(int m)
{
    unsigned f = 0;
    if (m & Qt::ShiftModifier)
        f |= ShiftKeyMask;
    if (m & Qt::ControlModifier)
        f |= CommandKeyMask;
    if (m & Qt::AltModifier)
        f |= OptionKeyMask;
    if (m & Qt::MetaModifier)
        f |= ControlKeyMask;
    if (m & Qt::KeypadModifier)
        f |= NumericPadKeyMask;
    return f;
}

// The inverse of modifierFlagsFromQt(), to be changed together with it. Flags outside these five
// are dropped.
int Event::qtModifiersFromFlags(unsigned f)
{
    int m = 0;
    if (f & ShiftKeyMask)
        m |= Qt::ShiftModifier;
    if (f & CommandKeyMask)
        m |= Qt::ControlModifier;
    if (f & OptionKeyMask)
        m |= Qt::AltModifier;
    if (f & ControlKeyMask)
        m |= Qt::MetaModifier;
    if (f & NumericPadKeyMask)
        m |= Qt::KeypadModifier;
    return m;
}

// X11 key codes of the main block, by position (evdev code + 8), so that the positional
// codes (A, S, D, W for movement) follow the key, not the layout.
static unsigned short keyCodeFromX11(quint32 sc)
{
    // Entry i belongs to code i + 9, so the order matters: an entry added or removed in the middle
    // shifts all that follow. Code 38, for example, reads entry 29, which is A.
    static const unsigned short table[] = {
        /* 9 Esc */ KeyCode::Escape,
        /* 10..19: 1..0 */ KeyCode::Digit1, KeyCode::Digit2, KeyCode::Digit3, KeyCode::Digit4, KeyCode::Digit5,
        KeyCode::Digit6, KeyCode::Digit7, KeyCode::Digit8, KeyCode::Digit9, KeyCode::Digit0,
        /* 20 */ KeyCode::Minus, KeyCode::Equal, KeyCode::Delete, KeyCode::Tab,
        /* 24..33 */ KeyCode::Q, KeyCode::W, KeyCode::E, KeyCode::R, KeyCode::T, KeyCode::Y, KeyCode::U, KeyCode::I,
        KeyCode::O, KeyCode::P,
        /* 34 */ KeyCode::LeftBracket, KeyCode::RightBracket, KeyCode::Return, KeyCode::Control,
        /* 38..46 */ KeyCode::A, KeyCode::S, KeyCode::D, KeyCode::F, KeyCode::G, KeyCode::H, KeyCode::J, KeyCode::K,
        KeyCode::L,
        /* 47 */ KeyCode::Semicolon, KeyCode::Quote, KeyCode::Grave, KeyCode::Shift, KeyCode::Backslash,
        /* 52..58 */ KeyCode::Z, KeyCode::X, KeyCode::C, KeyCode::V, KeyCode::B, KeyCode::N, KeyCode::M,
        /* 59 */ KeyCode::Comma, KeyCode::Period, KeyCode::Slash,
    };
    // The 53 entries cover codes 9 to 61. Testing the lower bound first matters because sc is
    // unsigned and sc - 9 would wrap to a huge index.
    if (sc < 9 || sc >= 9 + sizeof(table) / sizeof(table[0]))
        return KeyCode::Unknown;
    return table[sc - 9];
}

// Tries three sources in turn: the keypad codes, the physical position on X11, then Qt's key
// value. Each falls through to the next when it has no answer.
unsigned short Event::keyCodeFromQt(int key, quint32 nativeScanCode, bool keypad)
{
    if (keypad) {
        // The arithmetic relies on Keypad0 to Keypad7 being consecutive; 8 and 9 are listed apart
        // and do not depend on that.
        if (key >= Qt::Key_0 && key <= Qt::Key_7)
            return KeyCode::Keypad0 + (key - Qt::Key_0);
        switch (key) {
        case Qt::Key_8: return KeyCode::Keypad8;
        case Qt::Key_9: return KeyCode::Keypad9;
        case Qt::Key_Period: case Qt::Key_Comma: return KeyCode::KeypadDecimal;
        case Qt::Key_Asterisk: return KeyCode::KeypadMultiply;
        case Qt::Key_Plus: return KeyCode::KeypadPlus;
        case Qt::Key_Minus: return KeyCode::KeypadMinus;
        case Qt::Key_Slash: return KeyCode::KeypadDivide;
        case Qt::Key_Enter: return KeyCode::KeypadEnter;
        case Qt::Key_Equal: return KeyCode::KeypadEquals;
        case Qt::Key_Clear: return KeyCode::KeypadClear;
        // Other keypad keys, such as the arrows with Num Lock off, go on to the general lookup.
        default: break;
        }
    }
    // The scan codes have this numbering only on X11. On a French layout the key that types A sits
    // at code 24, so it is reported as KeyCode::Q, its position. Other platforms use the layout's
    // key below.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        const unsigned short byPosition = keyCodeFromX11(nativeScanCode);
        if (byPosition != KeyCode::Unknown)
            return byPosition;
    }
    // Built once, on the first lookup, and only read afterwards.
    static const QHash<int, unsigned short> byKey = [] {
        QHash<int, unsigned short> h;
        const char* letters = "ASDFHGZXCVBQWERYT";  // up to 17, then the rest below
        // Paired with the string above by index, so both need the same length. The codes skip 10:
        // B is letter 10 counting from 0 and gets 11.
        const unsigned short letterCodes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17};
        for (int i = 0; letters[i]; ++i)
            h.insert(Qt::Key_A + (letters[i] - 'A'), letterCodes[i]);
        h.insert(Qt::Key_O, KeyCode::O); h.insert(Qt::Key_U, KeyCode::U); h.insert(Qt::Key_I, KeyCode::I);
        h.insert(Qt::Key_P, KeyCode::P); h.insert(Qt::Key_L, KeyCode::L); h.insert(Qt::Key_J, KeyCode::J);
        h.insert(Qt::Key_K, KeyCode::K); h.insert(Qt::Key_N, KeyCode::N); h.insert(Qt::Key_M, KeyCode::M);
        const unsigned short digits[] = {KeyCode::Digit0, KeyCode::Digit1, KeyCode::Digit2, KeyCode::Digit3,
                                         KeyCode::Digit4, KeyCode::Digit5, KeyCode::Digit6, KeyCode::Digit7,
                                         KeyCode::Digit8, KeyCode::Digit9};
        for (int i = 0; i < 10; ++i)
            h.insert(Qt::Key_0 + i, digits[i]);
        h.insert(Qt::Key_Equal, KeyCode::Equal); h.insert(Qt::Key_Minus, KeyCode::Minus);
        h.insert(Qt::Key_BracketRight, KeyCode::RightBracket); h.insert(Qt::Key_BracketLeft, KeyCode::LeftBracket);
        h.insert(Qt::Key_Return, KeyCode::Return); h.insert(Qt::Key_Enter, KeyCode::KeypadEnter);
        h.insert(Qt::Key_Apostrophe, KeyCode::Quote); h.insert(Qt::Key_Semicolon, KeyCode::Semicolon);
        h.insert(Qt::Key_Backslash, KeyCode::Backslash); h.insert(Qt::Key_Comma, KeyCode::Comma);
        h.insert(Qt::Key_Slash, KeyCode::Slash); h.insert(Qt::Key_Period, KeyCode::Period);
        // Qt reports Shift+Tab as a key of its own, Backtab; it is the same physical key.
        h.insert(Qt::Key_Tab, KeyCode::Tab); h.insert(Qt::Key_Backtab, KeyCode::Tab);
        h.insert(Qt::Key_Space, KeyCode::Space); h.insert(Qt::Key_QuoteLeft, KeyCode::Grave);
        // The names cross over: Qt's Backspace is KeyCode::Delete, while Qt's Delete becomes
        // ForwardDelete further down.
        h.insert(Qt::Key_Backspace, KeyCode::Delete); h.insert(Qt::Key_Escape, KeyCode::Escape);
        // Control gives Command here and Meta gives Control below, matching modifierFlagsFromQt().
        h.insert(Qt::Key_Control, KeyCode::Command); h.insert(Qt::Key_Shift, KeyCode::Shift);
        h.insert(Qt::Key_CapsLock, KeyCode::CapsLock); h.insert(Qt::Key_Alt, KeyCode::Option);
        h.insert(Qt::Key_Meta, KeyCode::Control);
        h.insert(Qt::Key_F1, KeyCode::F1); h.insert(Qt::Key_F2, KeyCode::F2); h.insert(Qt::Key_F3, KeyCode::F3);
        h.insert(Qt::Key_F4, KeyCode::F4); h.insert(Qt::Key_F5, KeyCode::F5); h.insert(Qt::Key_F6, KeyCode::F6);
        h.insert(Qt::Key_F7, KeyCode::F7); h.insert(Qt::Key_F8, KeyCode::F8); h.insert(Qt::Key_F9, KeyCode::F9);
        h.insert(Qt::Key_F10, KeyCode::F10); h.insert(Qt::Key_F11, KeyCode::F11); h.insert(Qt::Key_F12, KeyCode::F12);
        h.insert(Qt::Key_F13, KeyCode::F13); h.insert(Qt::Key_F14, KeyCode::F14); h.insert(Qt::Key_F15, KeyCode::F15);
        h.insert(Qt::Key_Help, KeyCode::Help); h.insert(Qt::Key_Home, KeyCode::Home);
        h.insert(Qt::Key_PageUp, KeyCode::PageUp); h.insert(Qt::Key_Delete, KeyCode::ForwardDelete);
        h.insert(Qt::Key_End, KeyCode::End); h.insert(Qt::Key_PageDown, KeyCode::PageDown);
        h.insert(Qt::Key_Left, KeyCode::LeftArrow); h.insert(Qt::Key_Right, KeyCode::RightArrow);
        h.insert(Qt::Key_Down, KeyCode::DownArrow); h.insert(Qt::Key_Up, KeyCode::UpArrow);
        return h;
    }();
    return byKey.value(key, KeyCode::Unknown);
}

// Characters the function keys deliver, as the system's key handlers compare them.
static QString functionKeyCharacters(int key, const QString& text)
{
    switch (key) {
    case Qt::Key_Up: return QString(QChar(FunctionKey::UpArrow));
    case Qt::Key_Down: return QString(QChar(FunctionKey::DownArrow));
    case Qt::Key_Left: return QString(QChar(FunctionKey::LeftArrow));
    case Qt::Key_Right: return QString(QChar(FunctionKey::RightArrow));
    case Qt::Key_Delete: return QString(QChar(FunctionKey::Delete));
    case Qt::Key_Home: return QString(QChar(FunctionKey::Home));
    case Qt::Key_End: return QString(QChar(FunctionKey::End));
    case Qt::Key_PageUp: return QString(QChar(FunctionKey::PageUp));
    case Qt::Key_PageDown: return QString(QChar(FunctionKey::PageDown));
    // Backspace delivers 0x7f whatever text Qt supplies, which keeps it apart from the Delete
    // key's function character above.
    case Qt::Key_Backspace: return QString(QChar(0x7f));
    case Qt::Key_Return: case Qt::Key_Enter: return QString(QChar('\r'));
    case Qt::Key_Escape: return QString(QChar(0x1b));
    case Qt::Key_Tab: return QString(QChar('\t'));
    default:
        // Function keys are computed by distance from F1, so F5 gives FunctionKey::F1 + 4. This
        // relies on both ranges being consecutive.
        if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
            return QString(QChar(ushort(FunctionKey::F1 + (key - Qt::Key_F1))));
        return text;
    }
}

namespace {
// Where the pointer was at the last mouse event: a move or drag carries how far it went since then,
// which turning by dragging reads (deltaX, deltaY; y grows downwards). One event read twice (a filter
// and the view) keeps its movement.
struct LastPointer {
    QPointF at;
    // Qt's timestamp of that event; with the position it identifies an event seen before.
    quint64 stamp = 0;
    double dx = 0, dy = 0;
    // False until the first mouse event, whose movement is then 0 for want of an earlier point.
    bool known = false;
};
LastPointer gLastPointer;

// Updates the record from one event. Global positions keep the distance right even when successive
// events go to different windows.
void takeMovement(const QMouseEvent& q, EventType type)
{
    LastPointer& p = gLastPointer;
    const QPointF at = q.globalPosition();
    // The same time and place mean the same event read again. Measuring anew would give 0 and lose
    // the movement, so the stored deltas stand.
    if (p.known && q.timestamp() == p.stamp && at == p.at)
        return;
    const bool moves = type == EventType::MouseMoved || type == EventType::LeftMouseDragged ||
                       type == EventType::RightMouseDragged || type == EventType::OtherMouseDragged;
    // From (100, 50) to (107, 46) gives dx 7 and dy -4. Presses and releases report 0 but still
    // store their position, so a drag is measured from the press.
    p.dx = moves && p.known ? at.x() - p.at.x() : 0;
    p.dy = moves && p.known ? at.y() - p.at.y() : 0;
    p.at = at;
    p.stamp = q.timestamp();
    p.known = true;
}
}  // namespace

Ref<Event> Event::fromQt(const QMouseEvent& q, EventType type, Window* window, Point locationInWindow)
{
    unsigned flags = modifierFlagsFromQt(q.modifiers());
    // Control-click is the one-button right click.
    if ((flags & ControlKeyMask) && (type == EventType::LeftMouseDown || type == EventType::LeftMouseUp ||
                                     type == EventType::LeftMouseDragged)) {
        // ControlKeyMask comes from Qt's Meta modifier, so that is the key that triggers this. The
        // type changes before the event is built, which gives it the right button's number; the
        // flag itself stays set.
        type = type == EventType::LeftMouseDown ? EventType::RightMouseDown
               : type == EventType::LeftMouseUp ? EventType::RightMouseUp
                                                 : EventType::RightMouseDragged;
    }
    const int clicks = q.type() == QEvent::MouseButtonDblClick ? 2 : 1;
    // Has to run before the deltas are read from gLastPointer below, and takes the type as already
    // converted.
    takeMovement(q, type);
    // Qt's timestamps are in milliseconds, the event's in seconds: 2500 becomes 2.5.
    Ref<Event> event = mouseEvent(type, locationInWindow, flags, double(q.timestamp()) / 1000.0, window, clicks);
    event->setDeltas(gLastPointer.dx, gLastPointer.dy);
    return event;
}

Ref<Event> Event::fromQt(const QKeyEvent& q, Window* window, Point locationInWindow)
{
    EventType type = q.type() == QEvent::KeyRelease ? EventType::KeyUp : EventType::KeyDown;
    const bool modifierKey = q.key() == Qt::Key_Shift || q.key() == Qt::Key_Control || q.key() == Qt::Key_Alt ||
                             q.key() == Qt::Key_Meta || q.key() == Qt::Key_CapsLock;
    // Pressing and releasing a modifier both become FlagsChanged, replacing the KeyUp or KeyDown
    // chosen above.
    if (modifierKey)
        type = EventType::FlagsChanged;
    const bool keypad = q.modifiers() & Qt::KeypadModifier;
    const QString chars = functionKeyCharacters(q.key(), q.text());
    QString ignoring = chars;
    // Control turns a key's text into a control character or none at all (Ctrl+Z "\x1a", Ctrl+3
    // escape, Ctrl+2 nothing): without the modifiers it is the key's own character.
    const bool printableKey = q.key() >= Qt::Key_Space && q.key() <= Qt::Key_AsciiTilde;
    // Ctrl+Z has key 'Z' and text 0x1a, so this yields "z". Return, Escape and the arrows have Qt
    // key values far above the printable range and keep the characters chosen for them. Text that
    // is already printable is left alone, so Shift+A stays "A" here.
    if (printableKey && (chars.isEmpty() || chars.at(0).unicode() < 0x20 || chars.at(0).unicode() == 0x7f))
        ignoring = QString(QChar(char16_t(q.key()))).toLower();
    return keyEvent(type, locationInWindow, modifierFlagsFromQt(q.modifiers()), double(q.timestamp()) / 1000.0, window,
                    chars, ignoring, q.isAutoRepeat(), keyCodeFromQt(q.key(), q.nativeScanCode(), keypad));
}

// Momentum is not mapped here and gives EventPhaseNone; the wheel conversion handles it apart.
static unsigned phaseFromQt(Qt::ScrollPhase p)
{
    switch (p) {
    case Qt::ScrollBegin: return EventPhaseBegan;
    case Qt::ScrollUpdate: return EventPhaseChanged;
    case Qt::ScrollEnd: return EventPhaseEnded;
    default: return EventPhaseNone;
    }
}

Ref<Event> Event::fromQt(const QWheelEvent& q, Window* window, Point locationInWindow)
{
    // A device that reports pixels is taken as precise and its pixels are used as they are.
    // Otherwise the angle counts: 240 is 2 lines, and -60 is half a line the other way.
    const bool precise = !q.pixelDelta().isNull();
    double dx, dy;
    if (precise) {
        dx = q.pixelDelta().x();
        dy = q.pixelDelta().y();
    } else {
        // One notch is 120 eighths of a degree: one line.
        dx = q.angleDelta().x() / 120.0;
        dy = q.angleDelta().y() / 120.0;
    }
    // Undoes the inversion Qt says the deltas were delivered with, so their sign does not depend
    // on that scrolling setting.
    if (q.inverted()) {
        dx = -dx;
        dy = -dy;
    }
    // Scrolling that coasts on after the fingers lift goes into momentumPhase alone, with the
    // ordinary phase left at none. A handler can thus tell it from scrolling by hand.
    const bool momentum = q.phase() == Qt::ScrollMomentum;
    auto e = scrollEvent(locationInWindow, modifierFlagsFromQt(q.modifiers()), window, dx, dy, precise,
                         momentum ? EventPhaseNone : phaseFromQt(q.phase()), momentum ? EventPhaseChanged : EventPhaseNone);
    return e;
}

Ref<Event> Event::fromQt(const QNativeGestureEvent& q, Window* window, Point locationInWindow)
{
    // Begin and end events do not say which gesture they belong to, so they go out as magnify
    // events with the phase began or ended. A rotation is therefore always in the changed phase.
    unsigned phase = EventPhaseChanged;
    if (q.gestureType() == Qt::BeginNativeGesture)
        phase = EventPhaseBegan;
    else if (q.gestureType() == Qt::EndNativeGesture)
        phase = EventPhaseEnded;
    if (q.gestureType() == Qt::RotateNativeGesture)
        return rotateEvent(locationInWindow, modifierFlagsFromQt(q.modifiers()), window, q.value(), phase);
    return magnifyEvent(locationInWindow, modifierFlagsFromQt(q.modifiers()), window, q.value(), phase);
}

Point Event::mouseLocation()
{
    return Screen::fromQtGlobal(QPointF(QCursor::pos()));
}

unsigned Event::modifierFlags()
{
    // Asks the window system for the keys held right now, rather than the state as of the last
    // event delivered.
    return modifierFlagsFromQt(QGuiApplication::queryKeyboardModifiers());
}

unsigned Event::pressedMouseButtons()
{
    const Qt::MouseButtons b = QGuiApplication::mouseButtons();
    // Bit n stands for button number n as mouseEvent() assigns it: right is button 1 and value 2,
    // middle is button 2 and value 4. Left and right held together give 3.
    unsigned out = 0;
    if (b & Qt::LeftButton)
        out |= 1;
    if (b & Qt::RightButton)
        out |= 2;
    if (b & Qt::MiddleButton)
        out |= 4;
    return out;
}

}  // namespace fw
