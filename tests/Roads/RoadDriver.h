#pragma once
// What a road does and sees: real X input sent to the program's display through the XTest
// extension, and what a person would look at (the screen's pixels, window titles, menus, dialogs).
// Every call is made from the road's own thread (RoadFixture.h); the program runs its event loop on
// the main thread meanwhile, so a modal dialog the road opens does not stop the road. Locating reads
// the program's objects and Qt's widget tree on the main thread (onMain); acting goes through X only.
// tests/Roads/README.md lists the helpers.

#include "Platform/Graphics/Geometry.h"

#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <functional>
#include <memory>
#include <type_traits>

class MyDocument;
class RoadX11;
class QMenu;
class QWidget;
namespace fw {
class View;
class Window;
}

// Generous: a loaded two-core machine draws a first window in seconds, not milliseconds.
inline constexpr double kRoadWait = 30.0;

class RoadDriver {
public:
    RoadDriver();
    ~RoadDriver();
    RoadDriver(const RoadDriver&) = delete;
    RoadDriver& operator=(const RoadDriver&) = delete;

    // Opens the driver's own connection to the display Qt uses and the marker the input syncs on.
    // Main thread, after the Qt application exists; false (and why) when XTest is missing.
    bool connect(QString* why);
    void disconnect();

    // --- the program's thread --------------------------------------------------------------------
    // Runs fn on the main thread and answers its result; the road's thread waits meanwhile.
    template <class F>
    auto onMain(F&& fn) -> std::invoke_result_t<F>
    {
        using R = std::invoke_result_t<F>;
        if constexpr (std::is_void_v<R>) {
            _runOnMain([&] { fn(); });
        } else {
            R result{};
            _runOnMain([&] { result = fn(); });
            return result;
        }
    }
    // Asks pred on the main thread, the input settled first, until it answers true or the time
    // runs out; answers whether it did.
    bool waitUntil(const std::function<bool()>& pred, double seconds = kRoadWait);
    // Every input sent so far has reached the program and what it set off has run: the X server has
    // processed it, Qt has read and delivered it, and the event loop went round after it.
    void settle();

    // --- pointer (screen pixels, as X has them) --------------------------------------------------
    void moveTo(QPoint p);
    void press(Qt::MouseButton button = Qt::LeftButton);
    void release(Qt::MouseButton button = Qt::LeftButton);
    void clickAt(QPoint p, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {});
    void doubleClickAt(QPoint p, Qt::KeyboardModifiers modifiers = {});
    // Press at from, steps moves on the straight line, release at to (each move delivered alone).
    void drag(QPoint from, QPoint to, int steps = 8, Qt::KeyboardModifiers modifiers = {},
              Qt::MouseButton button = Qt::LeftButton);
    // Wheel clicks at p: positive away from the user (up), negative toward.
    void scrollAt(QPoint p, int clicks);
    QPoint pointerPosition();

    // --- keyboard --------------------------------------------------------------------------------
    // A chord in QKeySequence's words: "Ctrl+W", "Ctrl+Shift+Z", "Alt+F", "Escape", "Return", "F11".
    // Modifiers go down first and up last, as fingers do.
    void keyChord(const QString& chord);
    void holdModifiers(Qt::KeyboardModifiers modifiers);
    // One key ("Up", "W") held down until pred holds (asked on the main thread) or the time is up,
    // then let go; answers whether pred held.
    bool holdKeyUntil(const QString& key, const std::function<bool()>& pred, double seconds = kRoadWait);
    void releaseModifiers(Qt::KeyboardModifiers modifiers);
    // Types the text key by key (Shift where the keyboard needs it); a character the keyboard map
    // lacks is put on a spare key for the moment.
    void typeText(const QString& text);

    // --- locating (screen pixels) ----------------------------------------------------------------
    QRect screenRect(QPointer<QWidget> widget);
    QRect screenRect(fw::View* view);
    QRect screenRect(fw::Window* window);
    static QPoint centre(const QRect& r) { return r.center(); }
    // A point of the plan (cm) on the screen, through the floor view's zoom and scroll.
    QPoint planPointToScreen(MyDocument* document, fw::Point planPoint);
    // The plan area of the document's window (the visible part of the plan).
    QRect planAreaRect(MyDocument* document);

    // --- windows ---------------------------------------------------------------------------------
    // Shown, mapped and drawn at least once.
    bool isShownOnScreen(QPointer<QWidget> window);
    bool waitForWindow(QPointer<QWidget> window, double seconds = kRoadWait);
    bool waitForWindowToClose(QPointer<QWidget> window, double seconds = kRoadWait);
    // The title as X has it (_NET_WM_NAME, else WM_NAME) of a top-level window.
    QString xWindowTitle(QPointer<QWidget> window);
    // The title of the topmost mapped window that has one, as a window manager would read it.
    QString frontWindowTitle();
    // The visible top-level windows, top first as X stacks them (menus and tool tips left out).
    QStringList visibleWindowTitles();

    // --- menus -----------------------------------------------------------------------------------
    // Clicks the title in the menu bar of the key window (else the front window with a menu bar)
    // and answers the menu once it is open; null when it did not open.
    QMenu* openMenu(const QString& title);
    // Alt + the letter; answers the menu that opened, null when none did.
    QMenu* openMenuByMnemonic(QChar letter);
    // The open popup menu (null when none).
    QMenu* openPopupMenu();
    // The item's rectangle on the screen (empty when the menu has no such visible item).
    QRect menuItemRect(QMenu* menu, const QString& item);
    bool menuItemEnabled(QMenu* menu, const QString& item);
    bool menuItemChecked(QMenu* menu, const QString& item);
    // The submenu of the item, opened by resting the pointer on the item; null when none opened.
    QMenu* openSubmenu(QMenu* menu, const QString& item);
    QStringList menuItemTitles(QMenu* menu);
    // Opens the menu by mouse and clicks the item; false when either was not there.
    bool chooseMenuItem(const QString& menu, const QString& item);
    // A pop-up button (a combo box): the title it shows, and its item chosen by mouse (the button
    // clicked, then the item in the list that opens); false when the list or the item was not there
    // or the item is disabled (the list is left open then).
    QString popUpTitle(QPointer<QWidget> popUp);
    bool choosePopUpItem(QPointer<QWidget> popUp, const QString& item);

    // --- dialogs ---------------------------------------------------------------------------------
    // The modal window (alert, file dialog) or sheet shown now; null when none.
    QWidget* visibleDialog();
    QWidget* waitForDialog(double seconds = kRoadWait);
    // A visible button of the window by its title (mnemonic marks ignored); empty when none.
    QRect dialogButton(QPointer<QWidget> dialog, const QString& title);
    QStringList dialogButtonTitles(QPointer<QWidget> dialog);
    // The texts the window shows in labels and fields.
    QStringList dialogTexts(QPointer<QWidget> dialog);

    // --- the screen ------------------------------------------------------------------------------
    QImage grabScreen();
    QImage grab(const QRect& screenRect);
    // Grabs until the picture passes (or the time runs out); answers the last one.
    QImage waitForScreen(const std::function<bool(const QImage&)>& pred, double seconds = kRoadWait);
    // Into $DOMOVIA_SCREENSHOT_DIR as name.png when that is set.
    static void saveShot(const QImage& image, const QString& name);

private:
    void _runOnMain(const std::function<void()>& fn);
    void _syncInput();
    void _key(unsigned long keysym, bool down);
    void _modifiers(Qt::KeyboardModifiers modifiers, bool down);
    std::unique_ptr<RoadX11> _x;
};

// --- pixels ---------------------------------------------------------------------------------------
namespace roadpixels {
// The share of the rectangle's pixels within tolerance (per channel) of the colour.
double shareOf(const QImage& image, const QRect& rect, QColor colour, int tolerance = 8);
// The most frequent colour of the rectangle.
QColor commonest(const QImage& image, const QRect& rect);
// How many different colours the rectangle holds (counted up to limit).
int colourCount(const QImage& image, const QRect& rect, int limit = 1000);
// The share of pixels that differ between two pictures of the same place (0 when they do not match
// in size).
double changedShare(const QImage& a, const QImage& b);
}  // namespace roadpixels
