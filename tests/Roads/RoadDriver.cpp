/*
 * Sends pointer and key input to the running program through an X11 connection and reads back what
 * its widgets, windows and screen show. Input methods end in settle(), which waits until the
 * program has read the input and its event loop has turned a few times, so the next step sees the
 * result. Widgets are looked at on the program's thread through onMain, while clicks and waits can
 * run on the caller's. Positions are screen pixels, logical coordinates times the device pixel
 * ratio, so a rectangle found here can be clicked or cut out of a screenshot directly.
 */
#include "RoadDriver.h"
#include "RoadX11.h"

#include "Classes/Application/MainWindowController.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/FloorPlan/FloorView.h"

#include "Platform/UI/Application.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QThread>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeySequence>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// False as well when there is no application object yet.
bool onMainThread()
{
    return qApp && QThread::currentThread() == qApp->thread();
}

// "&Save" and "Save" are the same title to a reader.
QString plainTitle(QString t)
{
    // A doubled ampersand stands for a real one, so it is parked as a control character while the
    // mnemonic marks are removed: "Save && &Close" becomes "Save & Close".
    t.replace(QLatin1String("&&"), QString(QChar(0x1)));
    t.remove(QLatin1Char('&'));
    t.replace(QChar(0x1), QLatin1Char('&'));
    return t;
}

// Qt reports logical coordinates; the pointer and the screenshots use pixels. At a ratio of 2, a
// widget at (100, 50) of 80 x 20 gives (200, 100) and 160 x 40. No widget gives an empty
// rectangle, which callers test with isEmpty().
QRect globalRectOf(const QWidget* w)
{
    if (!w)
        return {};
    const qreal dpr = w->devicePixelRatioF();
    const QPoint origin = w->mapToGlobal(QPoint(0, 0));
    return QRect(QPoint(qRound(origin.x() * dpr), qRound(origin.y() * dpr)), w->size() * dpr);
}

// The same for a part of a widget, such as one menu entry or list row, given in the widget's own
// coordinates.
QRect globalRectOf(const QWidget* w, const QRect& local)
{
    if (!w || local.isEmpty())
        return {};
    const qreal dpr = w->devicePixelRatioF();
    const QPoint origin = w->mapToGlobal(local.topLeft());
    return QRect(QPoint(qRound(origin.x() * dpr), qRound(origin.y() * dpr)), local.size() * dpr);
}

// isVisible() turns true as soon as a widget is shown, before the window system has put it up; the
// exposed state waits for that. The window handle belongs to a native window, so ask this of
// top-level windows: an ordinary child widget has none and gives false.
bool shownOnScreen(const QWidget* w)
{
    return w && w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed();
}

// The modal window (alert, file dialog) or sheet up now.
QWidget* shownDialog()
{
    // The active modal widget goes first, because with several dialogs up it is the one that takes
    // input. The search after it also finds window-modal sheets and modeless QDialogs.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible())
        return modal;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && (w->windowModality() != Qt::NonModal || qobject_cast<QDialog*>(w)))
            return w;
    return nullptr;
}

}  // namespace

RoadDriver::RoadDriver() : _x(std::make_unique<RoadX11>()) {}

// Defined here because the unique_ptr needs the complete RoadX11 type to delete it.
RoadDriver::~RoadDriver() = default;

bool RoadDriver::connect(QString* why)
{
    return _x->open(why);
}

void RoadDriver::disconnect()
{
    _x->close();
}

// --- the program's thread ----------------------------------------------------------------------

void RoadDriver::_runOnMain(const std::function<void()>& fn)
{
    // A blocking queued call to one's own thread would deadlock, so there the function runs
    // directly. From another thread the call returns once fn has finished, which is why the
    // functions passed in may capture the caller's locals by reference.
    if (onMainThread())
        fn();
    else
        QMetaObject::invokeMethod(qApp, fn, Qt::BlockingQueuedConnection);
}

void RoadDriver::_syncInput()
{
    // The marker goes out behind the input sent so far, so once the program has seen it, that
    // input has been read too.
    const quint32 serial = _x->sendMarker();
    QElapsedTimer clock;
    clock.start();
    bool seen = false;
    // On the program's own thread a plain wait would stop the loop that has to read the marker. It
    // pumps events instead, in slices of up to 50 ms, until the marker arrives or a minute has
    // passed.
    if (onMainThread()) {
        while (!(seen = _x->markerSeen(serial)) && clock.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    } else {
        seen = _x->waitForMarker(serial, 60000);
    }
    // Records a failure but does not throw or stop, so the calling method runs on.
    if (!seen)
        ADD_FAILURE() << "the program did not read its input within a minute (its event loop is stuck)";
}

void RoadDriver::settle()
{
    _syncInput();
    // Each hop is a turn of the event loop: Qt delivers what it read, then what that posted.
    for (int i = 0; i < 3; ++i) {
        // Off the program's thread, an empty blocking call does the same job: it returns only
        // after the event loop has come round to it.
        if (onMainThread())
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        else
            _runOnMain([] {});
    }
}

// The predicate runs on the program's thread and may read widgets freely. It is tried before the
// clock is looked at, so even a wait of 0 seconds tests it once. The limit is not exact, as each
// round also settles first.
bool RoadDriver::waitUntil(const std::function<bool()>& pred, double seconds)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        settle();
        if (onMain(pred))
            return true;
        if (clock.elapsed() > qint64(seconds * 1000))
            return false;
        // Between tries the program must be able to go on: its own thread keeps handling events,
        // another one just sleeps.
        if (onMainThread())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// --- pointer -----------------------------------------------------------------------------------

namespace {
// X11 counts the buttons 1 left, 2 middle, 3 right. Any other Qt button is sent as the left one.
unsigned xButton(Qt::MouseButton b)
{
    switch (b) {
    case Qt::RightButton: return 3;
    case Qt::MiddleButton: return 2;
    default: return 1;
    }
}
}  // namespace

void RoadDriver::moveTo(QPoint p)
{
    _x->motion(p);
    settle();
}

void RoadDriver::press(Qt::MouseButton button)
{
    _x->button(xButton(button), true);
    settle();
}

void RoadDriver::release(Qt::MouseButton button)
{
    _x->button(xButton(button), false);
    settle();
}

// The pointer arrives and settles first, so hover effects are in place before the press. The
// modifiers, press and release then go out together, with a single settle at the end.
void RoadDriver::clickAt(QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    moveTo(p);
    _modifiers(modifiers, true);
    _x->button(xButton(button), true);
    _x->button(xButton(button), false);
    _modifiers(modifiers, false);
    settle();
}

void RoadDriver::doubleClickAt(QPoint p, Qt::KeyboardModifiers modifiers)
{
    moveTo(p);
    _modifiers(modifiers, true);
    // The four in one go: the second press must follow the first within the double-click time.
    for (int i = 0; i < 2; ++i) {
        _x->button(1, true);
        _x->button(1, false);
    }
    _modifiers(modifiers, false);
    settle();
}

void RoadDriver::drag(QPoint from, QPoint to, int steps, Qt::KeyboardModifiers modifiers, Qt::MouseButton button)
{
    moveTo(from);
    _modifiers(modifiers, true);
    press(button);
    // At least one step, which also keeps the division below from dividing by zero. Each step
    // settles, so the program sees separate moves; multiplying before dividing makes the last one
    // land exactly on the target. From 0 to 100 in 3 steps the stops are 33, 67 and 100.
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i)
        moveTo(from + (to - from) * i / steps);
    release(button);
    _modifiers(modifiers, false);
    settle();
}

void RoadDriver::scrollAt(QPoint p, int clicks)
{
    moveTo(p);
    // X11 reports the wheel as buttons, 4 for up and 5 for down, with one press and release per
    // notch: -3 sends button 5 three times, and 0 just moves the pointer.
    const unsigned b = clicks > 0 ? 4 : 5;
    for (int i = 0; i < std::abs(clicks); ++i) {
        _x->button(b, true);
        _x->button(b, false);
    }
    settle();
}

QPoint RoadDriver::pointerPosition()
{
    return _x->pointer();
}

// --- keyboard ----------------------------------------------------------------------------------

void RoadDriver::_key(unsigned long keysym, bool down)
{
    if (!_x->key(keysym, down))
        ADD_FAILURE() << "no key of the keyboard map types keysym 0x" << std::hex << keysym;
}

void RoadDriver::_modifiers(Qt::KeyboardModifiers modifiers, bool down)
{
    // Pressed in this order and released in reverse, as a hand would: Ctrl, Shift down, then
    // Shift, Ctrl up. Pass the same set both times, or a key stays down and alters the input that
    // follows.
    static const Qt::KeyboardModifier order[] = {Qt::ControlModifier, Qt::ShiftModifier, Qt::AltModifier,
                                                 Qt::MetaModifier};
    if (down) {
        for (Qt::KeyboardModifier m : order)
            if (modifiers & m)
                _key(RoadX11::keysymForModifier(m), true);
    } else {
        for (auto it = std::rbegin(order); it != std::rend(order); ++it)
            if (modifiers & *it)
                _key(RoadX11::keysymForModifier(*it), false);
    }
}

// The keys stay down across later calls until releaseModifiers gets the same set.
void RoadDriver::holdModifiers(Qt::KeyboardModifiers modifiers)
{
    _modifiers(modifiers, true);
    settle();
}

void RoadDriver::releaseModifiers(Qt::KeyboardModifiers modifiers)
{
    _modifiers(modifiers, false);
    settle();
}

void RoadDriver::keyChord(const QString& chord)
{
    // Portable text keeps the key names the same in every language of the system.
    const QKeySequence sequence = QKeySequence::fromString(chord, QKeySequence::PortableText);
    if (sequence.isEmpty()) {
        ADD_FAILURE() << "not a key chord: " << chord.toStdString();
        return;
    }
    // A sequence may hold several chords, such as "Ctrl+K, Ctrl+C"; each is pressed, released and
    // settled before the next.
    for (int i = 0; i < sequence.count(); ++i) {
        const QKeyCombination combination = sequence[i];
        Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
        const unsigned long sym = RoadX11::keysymForQtKey(combination.key());
        // "+" sits on the shifted "=" key: the chord needs Shift although it does not say so.
        if (_x->needsShift(sym) || combination.key() == Qt::Key_Backtab)
            modifiers |= Qt::ShiftModifier;
        _modifiers(modifiers, true);
        _key(sym, true);
        _key(sym, false);
        _modifiers(modifiers, false);
        settle();
    }
}

// Presses just the key, not modifiers named with it. The key is let go whether the predicate came
// true or the time ran out, and the result tells which.
bool RoadDriver::holdKeyUntil(const QString& key, const std::function<bool()>& pred, double seconds)
{
    const QKeySequence sequence = QKeySequence::fromString(key, QKeySequence::PortableText);
    if (sequence.count() != 1) {
        ADD_FAILURE() << "not one key: " << key.toStdString();
        return false;
    }
    const unsigned long sym = RoadX11::keysymForQtKey(sequence[0].key());
    _key(sym, true);
    settle();
    const bool held = waitUntil(pred, seconds);
    _key(sym, false);
    settle();
    return held;
}

void RoadDriver::typeText(const QString& text)
{
    const unsigned long shift = RoadX11::keysymForModifier(Qt::ShiftModifier);
    // Going by whole code points keeps a character outside the 16-bit range in one piece instead
    // of two surrogates.
    for (const char32_t c : text.toUcs4()) {
        const unsigned long sym = RoadX11::keysymForCharacter(c);
        if (_x->hasKey(sym)) {
            // Shift is held for this one character, so "aB" sends a plain key and then a shifted
            // one.
            const bool shifted = _x->needsShift(sym);
            if (shifted)
                _key(shift, true);
            _key(sym, true);
            _key(sym, false);
            if (shifted)
                _key(shift, false);
            settle();
            continue;
        }
        // A character the keyboard lacks is lent a key nobody uses while it is typed, as input
        // tools do; the settle lets Qt read the changed map first.
        const unsigned code = _x->lendKey(sym);
        // Without a spare key the rest of the text is not typed either.
        if (!code) {
            ADD_FAILURE() << "no spare key to type U+" << std::hex << unsigned(c);
            return;
        }
        settle();
        _x->keycode(code, true);
        _x->keycode(code, false);
        settle();
        // The key is given back only after the settle above: Qt has to translate the press while
        // the lent mapping still holds.
        _x->returnKey(code);
        settle();
    }
}

// --- locating ----------------------------------------------------------------------------------

QRect RoadDriver::screenRect(QPointer<QWidget> widget)
{
    // The QPointer is read on the program's thread, so a widget deleted in the meantime gives an
    // empty rectangle instead of a dangling access.
    return onMain([&] { return globalRectOf(widget.data()); });
}

QRect RoadDriver::screenRect(fw::View* view)
{
    return onMain([&] { return view ? globalRectOf(view->widget()) : QRect(); });
}

QRect RoadDriver::screenRect(fw::Window* window)
{
    return onMain([&] { return window ? globalRectOf(window->widget()) : QRect(); });
}

QPoint RoadDriver::planPointToScreen(MyDocument* document, fw::Point planPoint)
{
    // Without a document, view or window the result is the default point (0, 0), which looks like
    // a real screen position, so make sure the plan is up before clicking there.
    return onMain([&] {
        FloorView* view = document ? document->planView() : nullptr;
        if (!view || !view->window())
            return QPoint();
        // Plan to view (zoom and draw offset), view to window (scroll and the views above), window
        // to the screen.
        const fw::Point inView = view->modelPointToViewPoint(planPoint);
        const fw::Point inWindow = view->convertPointToView(inView, nullptr);
        const QPointF global = fw::Screen::toQtGlobal(view->window()->convertPointToScreen(inWindow));
        const qreal dpr = view->widget() ? view->widget()->devicePixelRatioF() : 1.0;
        return QPoint(qRound(global.x() * dpr), qRound(global.y() * dpr));
    });
}

QRect RoadDriver::planAreaRect(MyDocument* document)
{
    return onMain([&] {
        MainWindowController* controller = document ? document->mainWindowController() : nullptr;
        fw::View* area = controller ? controller->planArea() : nullptr;
        return area ? globalRectOf(area->widget()) : QRect();
    });
}

// --- windows -----------------------------------------------------------------------------------

bool RoadDriver::isShownOnScreen(QPointer<QWidget> window)
{
    return onMain([&] { return shownOnScreen(window.data()); });
}

bool RoadDriver::waitForWindow(QPointer<QWidget> window, double seconds)
{
    return waitUntil([&] { return shownOnScreen(window.data()); }, seconds);
}

bool RoadDriver::waitForWindowToClose(QPointer<QWidget> window, double seconds)
{
    // A deleted window clears the QPointer and counts as closed, just like a hidden one.
    return waitUntil([&] { return !window || !window->isVisible(); }, seconds);
}

QString RoadDriver::xWindowTitle(QPointer<QWidget> window)
{
    // The window id is fetched on the program's thread, then the title is asked for over the X11
    // connection, so this is the title outside the program rather than Qt's own. A window without
    // a native handle gives an empty string.
    const WId id = onMain([&]() -> WId {
        QWidget* top = window ? window->window() : nullptr;
        return top && top->windowHandle() ? top->windowHandle()->winId() : 0;
    });
    return id ? _x->windowTitle(quintptr(id)) : QString();
}

QString RoadDriver::frontWindowTitle()
{
    const QStringList titles = _x->stackedTitles();
    return titles.isEmpty() ? QString() : titles.front();
}

QStringList RoadDriver::visibleWindowTitles()
{
    return _x->stackedTitles();
}

// --- menus -------------------------------------------------------------------------------------

namespace {
QMenuBar* frontMenuBar()
{
    // The candidates are in order of preference: the key window, the active window, then whatever
    // else is visible. The first visible menu bar among them wins, and duplicates do no harm.
    QList<QWidget*> candidates;
    if (fw::Window* key = fw::Application::sharedApplication()->keyWindow(); key && key->widget())
        candidates << key->widget();
    if (QWidget* active = QApplication::activeWindow())
        candidates << active;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            candidates << w;
    for (QWidget* w : candidates)
        for (QMenuBar* bar : w->findChildren<QMenuBar*>())
            if (bar->isVisible())
                return bar;
    return nullptr;
}

// Compares without mnemonic marks, so callers pass "Save" for "&Save". The match is exact,
// including case and any trailing dots.
QAction* actionTitled(const QList<QAction*>& actions, const QString& title)
{
    for (QAction* a : actions)
        if (a->isVisible() && !a->isSeparator() && plainTitle(a->text()) == title)
            return a;
    return nullptr;
}
}  // namespace

QMenu* RoadDriver::openMenu(const QString& title)
{
    QMenu* menu = nullptr;
    const QRect r = onMain([&] {
        QMenuBar* bar = frontMenuBar();
        QAction* a = bar ? actionTitled(bar->actions(), title) : nullptr;
        if (!a)
            return QRect();
        // An entry without a menu leaves this null, and then nothing is clicked.
        menu = a->menu();
        return globalRectOf(bar, bar->actionGeometry(a));
    });
    if (r.isEmpty() || !menu)
        return nullptr;
    // The click lets the program run, which may delete the menu; the guard notices that while
    // waiting.
    QPointer<QMenu> guard(menu);
    clickAt(r.center());
    return waitUntil([&] { return guard && guard->isVisible(); }) ? menu : nullptr;
}

QMenu* RoadDriver::openMenuByMnemonic(QChar letter)
{
    keyChord(QStringLiteral("Alt+") + letter);
    QMenu* menu = nullptr;
    // The result of the wait can be ignored, since the last try leaves menu null when no popup
    // came up within 5 seconds.
    waitUntil([&] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu != nullptr;
    }, 5);
    return menu;
}

QMenu* RoadDriver::openPopupMenu()
{
    return onMain([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); });
}

namespace {
// Accepts the combo box itself or a widget around it, and then takes the first one found inside.
QComboBox* comboOf(QWidget* w)
{
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo;
    return w ? w->findChild<QComboBox*>() : nullptr;
}
}  // namespace

QString RoadDriver::popUpTitle(QPointer<QWidget> popUp)
{
    return onMain([&] {
        QComboBox* combo = comboOf(popUp);
        return combo ? combo->currentText() : QString();
    });
}

bool RoadDriver::choosePopUpItem(QPointer<QWidget> popUp, const QString& item)
{
    const QPointer<QComboBox> combo = onMain([&] { return QPointer<QComboBox>(comboOf(popUp)); });
    if (!combo)
        return false;
    clickAt(screenRect(QPointer<QWidget>(combo.data())).center());
    QRect at;
    bool enabled = false;
    const bool shown = waitUntil([&] {
        // The list opens in a window of its own, so wait for that window to be on the screen
        // before measuring a row.
        if (!combo || !combo->view() || !shownOnScreen(combo->view()->window()))
            return false;
        const int row = combo->findText(item);
        // An item that is not there will not turn up by waiting. Ending the wait with enabled
        // still false makes the method return false at once.
        if (row < 0)
            return true;
        const QModelIndex index = combo->model()->index(row, 0);
        // A disabled item cannot be chosen.
        enabled = combo->model()->flags(index) & Qt::ItemIsEnabled;
        QAbstractItemView* list = combo->view();
        // visualRect() is relative to the viewport, not to the list around it. An empty one means
        // the row is not laid out yet, so the wait goes on.
        at = globalRectOf(list->viewport(), list->visualRect(index));
        return !at.isEmpty();
    });
    if (!shown || !enabled || at.isEmpty())
        return false;
    moveTo(at.center());
    clickAt(at.center());
    return true;
}

QRect RoadDriver::menuItemRect(QMenu* menu, const QString& item)
{
    QPointer<QMenu> guard(menu);
    return onMain([&] {
        if (!guard || !guard->isVisible())
            return QRect();
        QAction* a = actionTitled(guard->actions(), item);
        return a ? globalRectOf(guard, guard->actionGeometry(a)) : QRect();
    });
}

bool RoadDriver::menuItemEnabled(QMenu* menu, const QString& item)
{
    QPointer<QMenu> guard(menu);
    return onMain([&] {
        // An item that is not found gives false too; check menuItemRect or menuItemTitles to tell
        // it from a disabled one.
        QAction* a = guard ? actionTitled(guard->actions(), item) : nullptr;
        return a && a->isEnabled();
    });
}

bool RoadDriver::menuItemChecked(QMenu* menu, const QString& item)
{
    QPointer<QMenu> guard(menu);
    return onMain([&] {
        QAction* a = guard ? actionTitled(guard->actions(), item) : nullptr;
        return a && a->isCheckable() && a->isChecked();
    });
}

QMenu* RoadDriver::openSubmenu(QMenu* menu, const QString& item)
{
    const QRect r = menuItemRect(menu, item);
    if (r.isEmpty())
        return nullptr;
    // Two moves give the menu real pointer movement over the entry, and the submenu opens from
    // hovering, without a click.
    moveTo(r.center() + QPoint(-4, 0));
    moveTo(r.center());
    QPointer<QMenu> guard(menu);
    QMenu* sub = nullptr;
    waitUntil([&] {
        QAction* a = guard ? actionTitled(guard->actions(), item) : nullptr;
        sub = a ? a->menu() : nullptr;
        return sub && shownOnScreen(sub);
    }, 10);
    // The wait may have run out with a submenu found but not shown, so its state is checked once
    // more, on the program's thread.
    return sub && onMain([&] { return shownOnScreen(sub); }) ? sub : nullptr;
}

QStringList RoadDriver::menuItemTitles(QMenu* menu)
{
    QPointer<QMenu> guard(menu);
    return onMain([&] {
        QStringList titles;
        if (guard)
            for (QAction* a : guard->actions())
                if (a->isVisible() && !a->isSeparator())
                    titles << plainTitle(a->text());
        return titles;
    });
}

bool RoadDriver::chooseMenuItem(const QString& menu, const QString& item)
{
    QMenu* open = openMenu(menu);
    if (!open)
        return false;
    const QRect r = menuItemRect(open, item);
    if (r.isEmpty()) {
        // Closes the menu again, as an open popup would take the next input.
        keyChord(QStringLiteral("Escape"));
        return false;
    }
    // True means the entry was found and clicked, not that its action ran; a disabled entry is
    // clicked as well.
    clickAt(r.center());
    return true;
}

// --- dialogs -----------------------------------------------------------------------------------

QWidget* RoadDriver::visibleDialog()
{
    return onMain(shownDialog);
}

QWidget* RoadDriver::waitForDialog(double seconds)
{
    QWidget* dialog = nullptr;
    const bool shown = waitUntil([&] {
        dialog = shownDialog();
        // With no dialog yet this is false, so the wait covers both the dialog's creation and its
        // appearance on the screen.
        return shownOnScreen(dialog);
    }, seconds);
    return shown ? dialog : nullptr;
}

QRect RoadDriver::dialogButton(QPointer<QWidget> dialog, const QString& title)
{
    // Looks through all levels of children and takes the first visible button with that title; no
    // match gives an empty rectangle.
    return onMain([&] {
        if (dialog)
            for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
                if (b->isVisible() && plainTitle(b->text()) == title)
                    return globalRectOf(b);
        return QRect();
    });
}

QStringList RoadDriver::dialogButtonTitles(QPointer<QWidget> dialog)
{
    return onMain([&] {
        QStringList titles;
        if (dialog)
            for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
                if (b->isVisible() && !b->text().isEmpty())
                    titles << plainTitle(b->text());
        return titles;
    });
}

QStringList RoadDriver::dialogTexts(QPointer<QWidget> dialog)
{
    return onMain([&] {
        QStringList texts;
        if (!dialog)
            return texts;
        // Texts come grouped by kind, labels first and then line edits, so their order is not that
        // on the screen.
        for (QLabel* l : dialog->findChildren<QLabel*>())
            if (l->isVisible() && !l->text().isEmpty())
                texts << l->text();
        for (QLineEdit* e : dialog->findChildren<QLineEdit*>())
            if (e->isVisible() && !e->text().isEmpty())
                texts << e->text();
        return texts;
    });
}

// --- the screen --------------------------------------------------------------------------------

QImage RoadDriver::grabScreen()
{
    return onMain([] {
        // Window 0 means the whole screen, so popups and other windows are in the picture too.
        // Without a screen the image is null.
        QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->grabWindow(0).toImage() : QImage();
    });
}

QImage RoadDriver::grab(const QRect& screenRect)
{
    return grabScreen().copy(screenRect);
}

QImage RoadDriver::waitForScreen(const std::function<bool(const QImage&)>& pred, double seconds)
{
    QElapsedTimer clock;
    clock.start();
    QImage shot;
    for (;;) {
        settle();
        shot = grabScreen();
        // The picture is returned whether the predicate accepted it or the time ran out, so the
        // caller has to check it again. Unlike in waitUntil, the predicate runs on the calling
        // thread and should look at the image, not at widgets.
        if (pred(shot) || clock.elapsed() > qint64(seconds * 1000))
            return shot;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void RoadDriver::saveShot(const QImage& image, const QString& name)
{
    // Writes nothing unless the environment variable names a directory, which is created when
    // needed.
    if (const QByteArray dir = qgetenv("DOMOVIA_SCREENSHOT_DIR"); !dir.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        image.save(QDir(QString::fromLocal8Bit(dir)).filePath(name + QStringLiteral(".png")));
    }
}

// --- pixels ------------------------------------------------------------------------------------

namespace roadpixels {

namespace {
// Visits the pixels of the rectangle that lie inside the image, row by row, until f returns false.
// Alpha is forced to opaque, so equal colours compare equal whatever the image format held there.
template <class F>
void eachPixel(const QImage& image, const QRect& rect, F&& f)
{
    const QRect r = rect.intersected(image.rect());
    // The loop reads each line as 32-bit QRgb values, so images in other formats are converted
    // first.
    const QImage rgb = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
                           ? image
                           : image.convertToFormat(QImage::Format_RGB32);
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = r.left(); x <= r.right(); ++x)
            if (!f(line[x] | 0xff000000u))
                return;
    }
}
}  // namespace

double shareOf(const QImage& image, const QRect& rect, QColor colour, int tolerance)
{
    qint64 all = 0, near = 0;
    const QRgb c = colour.rgb();
    eachPixel(image, rect, [&](QRgb p) {
        ++all;
        // Each channel is compared by itself: with a tolerance of 8, a red of 200 accepts 192 to
        // 208.
        if (std::abs(qRed(p) - qRed(c)) <= tolerance && std::abs(qGreen(p) - qGreen(c)) <= tolerance &&
            std::abs(qBlue(p) - qBlue(c)) <= tolerance)
            ++near;
        return true;
    });
    // A rectangle wholly outside the image has no pixels and gives 0 instead of a division by
    // zero.
    return all ? double(near) / double(all) : 0.0;
}

QColor commonest(const QImage& image, const QRect& rect)
{
    QHash<QRgb, qint64> counts;
    eachPixel(image, rect, [&](QRgb p) {
        ++counts[p];
        return true;
    });
    QRgb best = 0;
    // Starting at -1 tells "no pixels" from a real colour, and then an invalid QColor is returned.
    // On a tie the winner depends on the hash order, so do not rely on it.
    qint64 bestCount = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > bestCount)
            best = it.key(), bestCount = it.value();
    return bestCount < 0 ? QColor() : QColor::fromRgb(best);
}

int colourCount(const QImage& image, const QRect& rect, int limit)
{
    QSet<QRgb> seen;
    eachPixel(image, rect, [&](QRgb p) {
        seen.insert(p);
        // Stops as soon as the limit is reached, so a result equal to the limit means "at least
        // that many".
        return int(seen.size()) < limit;
    });
    return int(seen.size());
}

double changedShare(const QImage& a, const QImage& b)
{
    // Images of different sizes, or null ones, count as unchanged, so compare the sizes first
    // where that matters. Otherwise 50 differing pixels in 100 x 50 give 50 / 5000 = 0.01.
    if (a.size() != b.size() || a.isNull())
        return 0;
    qint64 changed = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            changed += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return double(changed) / (double(a.width()) * a.height());
}

}  // namespace roadpixels
