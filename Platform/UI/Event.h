/*
 * Carries mouse, key, scroll and gesture input as a single reference-counted Event class, whose
 * type tells a receiver which fields to read. The static factories build events from plain values
 * or Qt events and return a Ref; kind-specific fields rest on the defaults declared at the bottom
 * until something fills them. Outside code then reads through const accessors. Changing the type
 * or location means taking a copy, while setDeltas alters the event in place.
 */
#pragma once
// Input events: mouse, keys, scroll wheel, magnify, tracking. Key codes and modifier masks
// keep the values the system's code compares against; Qt's keys and modifiers map onto them
// (Command is Ctrl, Option is Alt, Control is Meta).

#include "Platform/Core/Object.h"
#include "Platform/Core/Value.h"
#include "Platform/Graphics/Geometry.h"

#include <QtCore/QString>

// Declared, not included, since they appear here just as references; code that calls a fromQt
// overload needs the matching Qt header itself.
class QMouseEvent;
class QKeyEvent;
class QWheelEvent;
class QNativeGestureEvent;

namespace fw {

class Window;
class TrackingArea;

// The numbers have gaps and are out of order (Rotate is 18, key types sit between mouse types), so
// don't test for a group of types with a numeric range or index an array by them.
enum class EventType : int {
    LeftMouseDown = 1,
    LeftMouseUp = 2,
    RightMouseDown = 3,
    RightMouseUp = 4,
    MouseMoved = 5,
    LeftMouseDragged = 6,
    RightMouseDragged = 7,
    MouseEntered = 8,
    MouseExited = 9,
    KeyDown = 10,
    KeyUp = 11,
    FlagsChanged = 12,
    CursorUpdate = 17,
    ScrollWheel = 22,
    OtherMouseDown = 25,
    OtherMouseUp = 26,
    OtherMouseDragged = 27,
    Magnify = 30,
    Rotate = 18,
};

// Modifier flag masks.
enum : unsigned {
    // Each flag is one bit from 16 up, so flags combine with OR: Shift plus Command is 0x20000 |
    // 0x100000 = 0x120000.
    AlphaShiftKeyMask = 1u << 16,
    ShiftKeyMask = 1u << 17,
    ControlKeyMask = 1u << 18,
    OptionKeyMask = 1u << 19,
    CommandKeyMask = 1u << 20,
    NumericPadKeyMask = 1u << 21,
    HelpKeyMask = 1u << 22,
    FunctionKeyMask = 1u << 23,
    // Keeps the upper 16 bits. AND with it before comparing flags for equality, or stray low bits
    // spoil the match: 0x120102 becomes 0x120000.
    DeviceIndependentModifierFlagsMask = 0xffff0000u,
};

// Scroll and gesture phases.
enum : unsigned {
    // The non-zero phases are single bits, so one mask can test several: phase & (Ended |
    // Cancelled), that is & 24, catches both ways a gesture stops. None is 0 and must be compared
    // with ==.
    EventPhaseNone = 0,
    EventPhaseBegan = 1,
    EventPhaseStationary = 2,
    EventPhaseChanged = 4,
    EventPhaseEnded = 8,
    EventPhaseCancelled = 16,
    EventPhaseMayBegin = 32,
};

// Hardware key codes by key position.
namespace KeyCode {
enum : unsigned short {
    // Codes follow key position, not the character, so no arithmetic works on them: Digit6 is 22
    // but Digit5 is 23, and Keypad7 is 89 but Keypad8 is 91. A is 0, so a zero code is a real key
    // and can't mean "no key".
    A = 0, S = 1, D = 2, F = 3, H = 4, G = 5, Z = 6, X = 7, C = 8, V = 9, B = 11, Q = 12, W = 13, E = 14,
    R = 15, Y = 16, T = 17, Digit1 = 18, Digit2 = 19, Digit3 = 20, Digit4 = 21, Digit6 = 22, Digit5 = 23,
    Equal = 24, Digit9 = 25, Digit7 = 26, Minus = 27, Digit8 = 28, Digit0 = 29, RightBracket = 30, O = 31,
    U = 32, LeftBracket = 33, I = 34, P = 35, Return = 36, L = 37, J = 38, Quote = 39, K = 40, Semicolon = 41,
    Backslash = 42, Comma = 43, Slash = 44, N = 45, M = 46, Period = 47, Tab = 48, Space = 49, Grave = 50,
    Delete = 51, Escape = 53, Command = 55, Shift = 56, CapsLock = 57, Option = 58, Control = 59,
    RightShift = 60, RightOption = 61, RightControl = 62, Function = 63, KeypadDecimal = 65,
    KeypadMultiply = 67, KeypadPlus = 69, KeypadClear = 71, KeypadDivide = 75, KeypadEnter = 76,
    KeypadMinus = 78, KeypadEquals = 81, Keypad0 = 82, Keypad1 = 83, Keypad2 = 84, Keypad3 = 85,
    Keypad4 = 86, Keypad5 = 87, Keypad6 = 88, Keypad7 = 89, Keypad8 = 91, Keypad9 = 92, F5 = 96, F6 = 97,
    F7 = 98, F3 = 99, F8 = 100, F9 = 101, F11 = 103, F13 = 105, F14 = 107, F10 = 109, F12 = 111, F15 = 113,
    Help = 114, Home = 115, PageUp = 116, ForwardDelete = 117, F4 = 118, End = 119, F2 = 120, PageDown = 121,
    F1 = 122, LeftArrow = 123, RightArrow = 124, DownArrow = 125, UpArrow = 126,
    // Outside the range of the real codes above; needed because 0 is already taken by A.
    Unknown = 0xffff,
};
}

// Characters that function keys deliver.
namespace FunctionKey {
enum : unsigned short {
    // These lie in Unicode's private use area, so they can't be confused with typed letters. They
    // are character values to look for in characters(), unlike the KeyCode entries of the same
    // name, which belong with keyCode(): UpArrow is 0xF700 here and 126 there.
    UpArrow = 0xF700, DownArrow = 0xF701, LeftArrow = 0xF702, RightArrow = 0xF703, F1 = 0xF704,
    Delete = 0xF728, Home = 0xF729, End = 0xF72B, PageUp = 0xF72C, PageDown = 0xF72D,
};
}

class Event : public Object {
    FW_OBJECT(Event, Object)
public:
    // Gives a MouseMoved event with no window, zero clicks and an Unknown key code.
    Event() = default;

    // Left out, the click count is 1 and pressure 1.0, although the fields themselves start at 0.
    // No button can be passed; type is the sole hint of which one is meant.
    static Ref<Event> mouseEvent(EventType type, Point locationInWindow, unsigned modifierFlags, double timestamp,
                                 Window* window, int clickCount = 1, double pressure = 1.0);
    static Ref<Event> keyEvent(EventType type, Point locationInWindow, unsigned modifierFlags, double timestamp,
                               Window* window, const QString& characters, const QString& charactersIgnoringModifiers,
                               bool isARepeat, unsigned short keyCode);
    // Takes no timestamp, unlike the mouse and key factories. The phase defaults to None, so a
    // plain wheel step needs no gesture bookkeeping.
    static Ref<Event> scrollEvent(Point locationInWindow, unsigned modifierFlags, Window* window, double deltaX,
                                  double deltaY, bool precise, unsigned phase = EventPhaseNone,
                                  unsigned momentumPhase = EventPhaseNone);
    // Defaults to Changed, not None as for scrolling: a call without a phase counts as a step in
    // the middle of a gesture.
    static Ref<Event> magnifyEvent(Point locationInWindow, unsigned modifierFlags, Window* window, double magnification,
                                   unsigned phase = EventPhaseChanged);
    // Degrees, counter-clockwise positive.
    static Ref<Event> rotateEvent(Point locationInWindow, unsigned modifierFlags, Window* window, double rotation,
                                  unsigned phase = EventPhaseChanged);
    static Ref<Event> enterExitEvent(EventType type, Point locationInWindow, unsigned modifierFlags, Window* window,
                                     TrackingArea* area, const Value& userData);

    // Qt events translated; the location is in the coordinates of the window's content
    // (origin bottom left, y up). A left click with Control held becomes a right click.
    static Ref<Event> fromQt(const QMouseEvent& e, EventType type, Window* window, Point locationInWindow);
    // Takes no EventType, since QKeyEvent itself says press or release; the mouse overload leaves
    // that choice to its caller. The location must be supplied because a Qt key event has none.
    static Ref<Event> fromQt(const QKeyEvent& e, Window* window, Point locationInWindow);
    static Ref<Event> fromQt(const QWheelEvent& e, Window* window, Point locationInWindow);
    static Ref<Event> fromQt(const QNativeGestureEvent& e, Window* window, Point locationInWindow);
    static unsigned modifierFlagsFromQt(int qtModifiers);
    // Qt reports the same key value for a digit in the top row and on the keypad, so keypad is
    // needed to tell them apart: Key_7 may mean Digit7 (26) or Keypad7 (89).
    static unsigned short keyCodeFromQt(int qtKey, quint32 nativeScanCode, bool keypad);
    // The reverse direction of modifierFlagsFromQt. Caps lock has no Qt keyboard modifier to map
    // to.
    static int qtModifiersFromFlags(unsigned flags);

    // The pointer position on the screen (origin bottom left of the primary screen, y up)
    // and the modifier keys held now, outside any event.
    static Point mouseLocation();
    // The live keyboard state, which may have moved on since an event was made. Use
    // modifierFlagsOfEvent() for the flags stored in an event; C++ doesn't allow a static and a
    // non-static method with the same name and parameters.
    static unsigned modifierFlags();
    static unsigned pressedMouseButtons();

    EventType type() const { return type_; }
    Point locationInWindow() const { return location_; }
    unsigned modifierFlagsOfEvent() const { return flags_; }
    double timestamp() const { return timestamp_; }
    Window* window() const { return window_; }
    int clickCount() const { return clickCount_; }
    int buttonNumber() const { return buttonNumber_; }
    double pressure() const { return pressure_; }

    QString characters() const { return characters_; }
    QString charactersIgnoringModifiers() const { return charactersIgnoring_; }
    bool isARepeat() const { return repeat_; }
    unsigned short keyCode() const { return keyCode_; }

    // Stored apart from the scrollingDelta pair below, so setting one pair doesn't change the
    // other.
    double deltaX() const { return deltaX_; }
    double deltaY() const { return deltaY_; }
    double deltaZ() const { return 0; }
    double scrollingDeltaX() const { return scrollingDeltaX_; }
    double scrollingDeltaY() const { return scrollingDeltaY_; }
    bool hasPreciseScrollingDeltas() const { return precise_; }
    unsigned phase() const { return phase_; }
    unsigned momentumPhase() const { return momentumPhase_; }
    double magnification() const { return magnification_; }
    double rotation() const { return rotation_; }

    TrackingArea* trackingArea() const { return trackingArea_; }
    Value userData() const { return userData_; }

    bool isMouseEvent() const;
    // FlagsChanged isn't included, so modifier changes need their own test.
    bool isKeyEvent() const { return type_ == EventType::KeyDown || type_ == EventType::KeyUp; }

    // Copy with another type or location (used when routing drags and tracking).
    Ref<Event> copyWithType(EventType type) const;
    // Const, so other holders of the original Ref keep seeing the old location.
    Ref<Event> copyWithLocation(Point locationInWindow) const;
    // Changes this event in place, visible to everyone holding the same Ref; set the deltas before
    // handing the event on.
    void setDeltas(double dx, double dy) { deltaX_ = dx; deltaY_ = dy; }

    QString description() const override;
    // Takes the five values that don't depend on the kind of event; anything kind-specific has to
    // be set on the result.
    static Ref<Event> _make(EventType type, Point location, unsigned flags, double timestamp, Window* window);

private:
    EventType type_ = EventType::MouseMoved;
    Point location_;
    unsigned flags_ = 0;
    double timestamp_ = 0;
    // A plain pointer: the event doesn't keep the window alive, and it is null when none was
    // given.
    Window* window_ = nullptr;
    int clickCount_ = 0;
    int buttonNumber_ = 0;
    double pressure_ = 0;
    QString characters_;
    QString charactersIgnoring_;
    bool repeat_ = false;
    // Not 0, which would read as the A key.
    unsigned short keyCode_ = KeyCode::Unknown;
    double deltaX_ = 0, deltaY_ = 0;
    double scrollingDeltaX_ = 0, scrollingDeltaY_ = 0;
    bool precise_ = false;
    unsigned phase_ = EventPhaseNone;
    unsigned momentumPhase_ = EventPhaseNone;
    double magnification_ = 0;
    double rotation_ = 0;
    // Not owned either; it must not be followed once the area is gone.
    TrackingArea* trackingArea_ = nullptr;
    Value userData_;
};

}  // namespace fw
