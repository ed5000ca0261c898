// The harness itself, on plain Qt widgets and without the program: input arrives where, when and
// as it was sent; menus open by mouse and by mnemonic; a modal dialog does not stop the road; the
// screen and the titles show what is shown. A road that fails can then be trusted to show a fault
// of the program.
#include "RoadFixture.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

#include <memory>
#include <vector>

namespace {

// Every mouse, wheel and key event the widget hears.
class InputRecorder : public QWidget {
public:
    // One record serves three kinds of event, and the fields that don't apply stay at zero:
    // pointer events leave key and wheel at 0, a wheel event has no button and no key, a key press
    // has the default position and no wheel. Positions are local to the widget, so a test adds the
    // widget's screen origin when it sends and compares without it.
    struct Seen {
        QEvent::Type type;
        QPoint pos;
        Qt::MouseButton button;
        Qt::MouseButtons buttons;
        Qt::KeyboardModifiers modifiers;
        int key;
        int wheel;
    };
    std::vector<Seen> seen;

    InputRecorder()
    {
        // With tracking on, moves arrive without a button held too, which is why the drag test has
        // to strip the moves before the press. Strong focus lets a click give the widget the
        // keyboard, which the key test waits for before it sends a chord.
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
    }
    // Returns a copy in order of arrival. The tests make that copy inside onMain, where the
    // handlers also write the list, and look at it afterwards without touching the list again.
    std::vector<Seen> of(QEvent::Type type) const
    {
        std::vector<Seen> out;
        for (const Seen& s : seen)
            if (s.type == type)
                out.push_back(s);
        return out;
    }

protected:
    // The press, release, double click and move handlers all end here; the event's own type is
    // what tells them apart later. The fractional position is rounded to whole pixels so that it
    // can be compared exactly with the point sent.
    void mouse(QMouseEvent* e)
    {
        seen.push_back({e->type(), e->position().toPoint(), e->button(), e->buttons(), e->modifiers(), 0, 0});
    }
    void mousePressEvent(QMouseEvent* e) override { mouse(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { mouse(e); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { mouse(e); }
    void mouseMoveEvent(QMouseEvent* e) override { mouse(e); }
    void wheelEvent(QWheelEvent* e) override
    {
        // The vertical angle is kept with its sign: positive for a turn away from the user,
        // negative for one towards the user. The tests compare the sign, not the size.
        seen.push_back({e->type(), e->position().toPoint(), Qt::NoButton, e->buttons(), e->modifiers(), 0,
                        e->angleDelta().y()});
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        // The press of a modifier itself is left out, so Ctrl+Shift+Z leaves one record, for Z,
        // with both modifiers in its modifiers field. The chord test relies on this when it asks
        // for exactly one key press.
        if (e->key() != Qt::Key_Control && e->key() != Qt::Key_Shift && e->key() != Qt::Key_Alt &&
            e->key() != Qt::Key_Meta)
            seen.push_back({e->type(), {}, Qt::NoButton, {}, e->modifiers(), e->key(), 0});
    }
};

// Called from the test bodies before drive starts, so it touches the widget directly. Raising and
// activating bring the window to the front, where it can take clicks and keys. The geometry is
// that of the widget without its window frame, the same rectangle the screen test expects back.
void showAt(QWidget* w, const QRect& geometry, const QString& title)
{
    w->setWindowTitle(title);
    w->setGeometry(geometry);
    w->show();
    w->raise();
    w->activateWindow();
}

}  // namespace

class RoadHarness : public RoadTest {
protected:
    // The tests here put up their own widgets before drive and open no document.
    bool launchesProgram() const override { return false; }
};

TEST_F(RoadHarness, PointerInputArrivesWhereAndAsItWasSent)
{
    // Owned outside the lambda so that the widget outlives the road; the lambda works with the raw
    // pointer.
    auto recorder = std::make_unique<InputRecorder>();
    showAt(recorder.get(), QRect(100, 100, 500, 400), QStringLiteral("Pointer probe"));
    InputRecorder* r = recorder.get();
    drive([&](RoadDriver& d) {
        ASSERT_TRUE(d.waitForWindow(recorder.get()));
        // Input is sent in screen coordinates and heard in widget coordinates. With the widget at
        // (100, 100), the click for (50, 60) goes to (150, 160) on the screen and must be recorded
        // as (50, 60) again.
        const QPoint origin = d.screenRect(recorder.get()).topLeft();
        // Emptied on the main thread, since the event handlers append to the list there.
        const auto clear = [&] { d.onMain([&] { r->seen.clear(); }); };

        // The points reach towards the edges of the 500 by 400 widget, (499, 0) being its last
        // column and first row, so an offset of one pixel would lose that click or shift it.
        // Button and modifier change from row to row, so a value left over from the click before
        // shows up.
        const struct {
            Qt::MouseButton button;
            Qt::KeyboardModifiers modifiers;
            QPoint at;
        } clicks[] = {{Qt::LeftButton, {}, {50, 60}},
                      {Qt::LeftButton, Qt::ControlModifier, {300, 20}},
                      {Qt::RightButton, Qt::ShiftModifier, {10, 390}},
                      {Qt::MiddleButton, Qt::AltModifier, {499, 0}}};
        for (const auto& c : clicks) {
            clear();
            d.clickAt(origin + c.at, c.button, c.modifiers);
            // Read without a wait: the click must have been handled by the time clickAt has
            // returned and this call gets its turn on the main thread.
            const auto presses = d.onMain([&] { return r->of(QEvent::MouseButtonPress); });
            const auto releases = d.onMain([&] { return r->of(QEvent::MouseButtonRelease); });
            // The count is asserted, not just expected, because the lines below index the first
            // element. A failing ASSERT returns from the lambda and so ends the road.
            ASSERT_EQ(presses.size(), 1u) << c.at.x() << "," << c.at.y();
            ASSERT_EQ(releases.size(), 1u);
            EXPECT_EQ(presses[0].pos, c.at);
            EXPECT_EQ(presses[0].button, c.button);
            EXPECT_EQ(presses[0].modifiers, c.modifiers);
            EXPECT_EQ(releases[0].pos, c.at);
            EXPECT_EQ(releases[0].modifiers, c.modifiers);
        }
        // After the modifiers went up, a plain click is plain again.
        clear();
        // The last click of the loop held Alt; a modifier not let go would show in this press.
        d.clickAt(origin + QPoint(5, 5));
        EXPECT_EQ(d.onMain([&] { return r->of(QEvent::MouseButtonPress); }).at(0).modifiers, Qt::NoModifier);

        clear();
        d.doubleClickAt(origin + QPoint(200, 200));
        EXPECT_EQ(d.onMain([&] { return r->of(QEvent::MouseButtonDblClick); }).size(), 1u);

        // A drag: the press where it starts, every step a move with the button held, the release
        // where it ends.
        clear();
        // From (20, 20) to (220, 120) in five steps makes 40 across and 20 down a step: (60, 40),
        // (100, 60), (140, 80), (180, 100), (220, 120). The third and the fifth are checked below.
        d.drag(origin + QPoint(20, 20), origin + QPoint(220, 120), 5, Qt::ShiftModifier);
        // The whole list is taken here, not one type of it, because the order of press, moves and
        // release is what is being tested.
        auto seen = d.onMain([&] { return r->seen; });
        // The pointer first moves to where the drag starts.
        while (!seen.empty() && seen.front().type == QEvent::MouseMove)
            seen.erase(seen.begin());
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.front().type, QEvent::MouseButtonPress);
        EXPECT_EQ(seen.front().pos, QPoint(20, 20));
        EXPECT_EQ(seen.front().modifiers, Qt::ShiftModifier);
        EXPECT_EQ(seen.back().type, QEvent::MouseButtonRelease);
        EXPECT_EQ(seen.back().pos, QPoint(220, 120));
        EXPECT_EQ(seen.back().modifiers, Qt::ShiftModifier);
        // Moves count when the left button alone is down, which leaves out any move made before
        // the press or after the release.
        std::vector<QPoint> held;
        for (const auto& s : seen)
            if (s.type == QEvent::MouseMove && s.buttons == Qt::LeftButton)
                held.push_back(s.pos);
        ASSERT_EQ(held.size(), 5u);
        EXPECT_EQ(held[2], QPoint(140, 80)) << "the third of five steps";
        EXPECT_EQ(held[4], QPoint(220, 120));

        clear();
        d.scrollAt(origin + QPoint(100, 100), 2);
        // Two notches must come as two events, not as one event of double size.
        const auto wheels = d.onMain([&] { return r->of(QEvent::Wheel); });
        ASSERT_EQ(wheels.size(), 2u);
        EXPECT_GT(wheels[0].wheel, 0);
        // The list is not cleared in between, so the last wheel event is the one this call caused.
        d.scrollAt(origin + QPoint(100, 100), -1);
        EXPECT_LT(d.onMain([&] { return r->of(QEvent::Wheel); }).back().wheel, 0);
        EXPECT_EQ(d.pointerPosition(), origin + QPoint(100, 100));
    });
}

TEST_F(RoadHarness, KeysAndTextArriveAsTyped)
{
    auto recorder = std::make_unique<InputRecorder>();
    // The two windows lie side by side, this one from x 100 to 400 and the field from 700 to 1100,
    // so neither covers the other's middle, where the clicks go.
    showAt(recorder.get(), QRect(100, 100, 300, 200), QStringLiteral("Key probe"));
    InputRecorder* r = recorder.get();
    auto field = std::make_unique<QLineEdit>();
    showAt(field.get(), QRect(700, 100, 400, 40), QStringLiteral("Text probe"));
    QLineEdit* f = field.get();
    drive([&](RoadDriver& d) {
        ASSERT_TRUE(d.waitForWindow(recorder.get()));
        ASSERT_TRUE(d.waitForWindow(field.get()));
        d.clickAt(d.screenRect(recorder.get()).center());
        // Focus follows the click with a delay; a chord sent earlier could go to the other window.
        ASSERT_TRUE(d.waitUntil([&] { return r->hasFocus(); }));
        const struct {
            const char* chord;
            int key;
            Qt::KeyboardModifiers modifiers;
        } chords[] = {{"Ctrl+W", Qt::Key_W, Qt::ControlModifier},
                      {"Ctrl+Shift+Z", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
                      {"Alt+F", Qt::Key_F, Qt::AltModifier},
                      {"Escape", Qt::Key_Escape, Qt::NoModifier},
                      {"Return", Qt::Key_Return, Qt::NoModifier},
                      {"F11", Qt::Key_F11, Qt::NoModifier},
                      {"Ctrl+,", Qt::Key_Comma, Qt::ControlModifier},
                      // "+" is the shifted "=": the chord adds Shift, Qt reads the plus.
                      {"Ctrl++", Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier},
                      {"Shift+Left", Qt::Key_Left, Qt::ShiftModifier | Qt::KeypadModifier}};
        for (const auto& c : chords) {
            // Cleared before each chord so that the count of one below speaks of this chord alone.
            d.onMain([&] { r->seen.clear(); });
            d.keyChord(QLatin1String(c.chord));
            const auto keys = d.onMain([&] { return r->of(QEvent::KeyPress); });
            ASSERT_EQ(keys.size(), 1u) << c.chord;
            EXPECT_EQ(keys[0].key, c.key) << c.chord;
            // Qt marks arrow keys as keypad keys on X11.
            EXPECT_EQ(keys[0].modifiers & ~Qt::KeypadModifier, c.modifiers & ~Qt::KeypadModifier) << c.chord;
        }

        d.clickAt(d.screenRect(field.get()).center());
        ASSERT_TRUE(d.waitUntil([&] { return f->hasFocus(); }));
        // Capitals and punctuation on shifted keys, and characters no key of the map has.
        const QString text = QString::fromUtf8("Plan B: 3+4=7, (Küche) € ÿ!");
        d.typeText(text);
        // The whole text is compared, so a character dropped, doubled, swapped or typed without
        // its Shift fails here.
        EXPECT_EQ(d.onMain([&] { return f->text(); }), text);
        // Selecting everything makes the next character replace the text. It also shows that Ctrl
        // was let go: with Ctrl still down, the x would be a shortcut and not a letter.
        d.keyChord(QStringLiteral("Ctrl+A"));
        d.typeText(QStringLiteral("x"));
        EXPECT_EQ(d.onMain([&] { return f->text(); }), QStringLiteral("x"));
    });
}

TEST_F(RoadHarness, MenusOpenByMouseAndByMnemonic)
{
    auto window = std::make_unique<QWidget>();
    auto* bar = new QMenuBar(window.get());
    // The ampersand marks the mnemonic letter. The driver's calls name menus and items without it,
    // so "&Probe" is opened as "Probe" and listed items come back as "First", not "&First".
    QMenu* probe = bar->addMenu(QStringLiteral("&Probe"));
    probe->addAction(QStringLiteral("&First"));
    // The separator must not turn up among the titles, while the disabled item after it must: the
    // expected list is First, Second, Off.
    probe->addSeparator();
    QAction* second = probe->addAction(QStringLiteral("Second"));
    QAction* off = probe->addAction(QStringLiteral("Off"));
    off->setEnabled(false);
    QMenu* other = bar->addMenu(QStringLiteral("&Other"));
    other->addAction(QStringLiteral("Third"));
    auto* layout = new QVBoxLayout(window.get());
    // The layout places the bar along the window's top edge, where the driver finds its titles.
    layout->setMenuBar(bar);
    int chosen = 0;
    // Counts how often the item was triggered, so a click that fires twice or not at all shows as
    // a wrong number.
    QObject::connect(second, &QAction::triggered, [&] { ++chosen; });
    showAt(window.get(), QRect(200, 200, 500, 300), QStringLiteral("Menu probe"));
    drive([&](RoadDriver& d) {
        ASSERT_TRUE(d.waitForWindow(window.get()));
        QMenu* opened = d.openMenu(QStringLiteral("Probe"));
        EXPECT_EQ(opened, probe);
        EXPECT_EQ(d.menuItemTitles(opened), (QStringList{"First", "Second", "Off"}));
        EXPECT_TRUE(d.menuItemEnabled(opened, QStringLiteral("Second")));
        EXPECT_FALSE(d.menuItemEnabled(opened, QStringLiteral("Off")));
        // An unknown title gives an empty rectangle, which is how a caller tells that the item is
        // not there.
        EXPECT_TRUE(d.menuItemRect(opened, QStringLiteral("Missing")).isEmpty());
        d.keyChord(QStringLiteral("Escape"));
        // The menu must be gone before the next one is asked for, or the mnemonic would go to the
        // menu still open.
        ASSERT_TRUE(d.waitUntil([&] { return !probe->isVisible(); }));

        EXPECT_EQ(d.openMenuByMnemonic(QLatin1Char('O')), other);
        d.keyChord(QStringLiteral("Escape"));
        ASSERT_TRUE(d.waitUntil([&] { return !other->isVisible(); }));

        ASSERT_EQ(d.openMenuByMnemonic(QLatin1Char('P')), probe);
        const QRect item = d.menuItemRect(probe, QStringLiteral("Second"));
        ASSERT_FALSE(item.isEmpty());
        d.clickAt(item.center());
        EXPECT_TRUE(d.waitUntil([&] { return chosen == 1; }));
        // Choosing an item closes its menu, so no pop-up may be left over to swallow the next
        // input.
        EXPECT_EQ(d.openPopupMenu(), nullptr);

        EXPECT_TRUE(d.chooseMenuItem(QStringLiteral("Probe"), QStringLiteral("Second")));
        EXPECT_TRUE(d.waitUntil([&] { return chosen == 2; }));
        // The menu exists but the item does not: the call reports false, and the wait after it
        // checks that the menu opened for the search does not stay open.
        EXPECT_FALSE(d.chooseMenuItem(QStringLiteral("Probe"), QStringLiteral("Missing")));
        EXPECT_TRUE(d.waitUntil([&] { return d.openPopupMenu() == nullptr; }));
        EXPECT_EQ(d.openMenu(QStringLiteral("Missing")), nullptr);
    });
}

TEST_F(RoadHarness, AModalDialogDoesNotStopTheRoad)
{
    auto window = std::make_unique<QWidget>();
    auto* ask = new QPushButton(QStringLiteral("Ask"), window.get());
    ask->setGeometry(20, 20, 120, 30);
    // Starts at a value that no outcome of the dialog gives: the buttons answer 10 and up, a
    // cancelled dialog answers 0.
    int answer = -1;
    QStringList order;
    QObject::connect(ask, &QPushButton::clicked, [&] {
        // The question's own loop runs inside the click, as the program's alerts do.
        QDialog dialog(window.get());
        dialog.setWindowTitle(QStringLiteral("Question"));
        auto* row = new QHBoxLayout(&dialog);
        for (const char* title : {"Save", "Cancel", "&Don't Save"}) {
            auto* b = new QPushButton(QString::fromUtf8(title), &dialog);
            row->addWidget(b);
            // The number of titles noted so far is this button's code, taken before its own title
            // is added: Save 0, Cancel 1, Don't Save 2. It is captured by value, as the variable
            // is gone when the button is clicked. Adding 10 keeps the answers apart from Qt's own
            // Rejected (0) and Accepted (1).
            const int code = int(order.size());
            order << QString::fromUtf8(title);
            QObject::connect(b, &QPushButton::clicked, &dialog, [&dialog, code] { dialog.done(10 + code); });
        }
        dialog.setModal(true);
        // The click handler stays inside this call until the dialog ends, so the answer is written
        // after the dialog has closed and has to be waited for.
        answer = dialog.exec();
    });
    showAt(window.get(), QRect(300, 300, 400, 200), QStringLiteral("Dialog probe"));
    drive([&](RoadDriver& d) {
        ASSERT_TRUE(d.waitForWindow(window.get()));
        EXPECT_EQ(d.visibleDialog(), nullptr);
        d.clickAt(d.screenRect(ask).center());
        QWidget* dialog = d.waitForDialog();
        ASSERT_NE(dialog, nullptr) << "no dialog came up";
        EXPECT_EQ(d.frontWindowTitle(), QStringLiteral("Question"));
        // Titles come back without the mnemonic's ampersand and in the order the buttons were
        // added.
        EXPECT_EQ(d.dialogButtonTitles(dialog), (QStringList{"Save", "Cancel", "Don't Save"}));
        const QRect dontSave = d.dialogButton(dialog, QStringLiteral("Don't Save"));
        ASSERT_FALSE(dontSave.isEmpty());
        d.clickAt(dontSave.center());
        EXPECT_TRUE(d.waitForWindowToClose(dialog));
        // Don't Save has code 2, so the answer is 10 + 2 = 12.
        EXPECT_TRUE(d.waitUntil([&] { return answer == 12; })) << answer;

        // Left open at the road's end, it is cancelled so that the road can end.
        d.clickAt(d.screenRect(ask).center());
        ASSERT_NE(d.waitForDialog(), nullptr);
    });
    // Read after drive has returned. Rejected differs from the 12 of the first dialog, so it can
    // come only from the second one.
    EXPECT_EQ(answer, int(QDialog::Rejected));
}

TEST_F(RoadHarness, TheScreenAndTheTitlesShowTheWindow)
{
    auto window = std::make_unique<QWidget>();
    window->setAutoFillBackground(true);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, QColor(30, 160, 90));
    window->setPalette(palette);
    // The dash and the ü lie outside ASCII, so the title comparisons below also check that the
    // text survives the way to the X server and back.
    const QString title = QString::fromUtf8("Colour probe – grün");
    showAt(window.get(), QRect(400, 300, 320, 240), title);
    drive([&](RoadDriver& d) {
        ASSERT_TRUE(d.waitForWindow(window.get()));
        const QRect r = d.screenRect(window.get());
        EXPECT_EQ(r, QRect(400, 300, 320, 240));
        // The wait covers the time between showing the window and its pixels reaching the screen.
        // The same share is then expected of the picture returned, so a wait that ran out fails
        // there.
        const QImage shot = d.waitForScreen(
            [&](const QImage& s) { return roadpixels::shareOf(s, r, QColor(30, 160, 90), 2) == 1.0; });
        EXPECT_EQ(roadpixels::shareOf(shot, r, QColor(30, 160, 90), 2), 1.0);
        EXPECT_EQ(roadpixels::commonest(shot, r), QColor(30, 160, 90));
        EXPECT_EQ(roadpixels::colourCount(shot, r), 1);
        // The counter-check: grown by 10 pixels on every side, the area is 340 by 260 = 88400
        // pixels, of which the window fills 76800, about 0.87. A measure that always answered 1
        // would fail here.
        EXPECT_LT(roadpixels::shareOf(shot, r.adjusted(-10, -10, 10, 10), QColor(30, 160, 90), 2), 1.0);
        EXPECT_EQ(d.grab(r).size(), r.size());
        // Asked of the X server, not of Qt, so it shows what was really handed over.
        EXPECT_EQ(d.xWindowTitle(window.get()), title);
        EXPECT_EQ(d.frontWindowTitle(), title);
        EXPECT_TRUE(d.visibleWindowTitles().contains(title));

        d.onMain([&] { window->hide(); });
        EXPECT_TRUE(d.waitForWindowToClose(window.get()));
        // Hidden in Qt at once; the server unmaps it when the request arrives.
        EXPECT_TRUE(d.waitUntil([&] { return !d.visibleWindowTitles().contains(title); }));
        // Hiding is finished for a person when the colour has left the screen, so the pixels are
        // waited for after the titles.
        const QImage after = d.waitForScreen(
            [&](const QImage& s) { return roadpixels::shareOf(s, r, QColor(30, 160, 90), 2) < 0.5; });
        EXPECT_LT(roadpixels::shareOf(after, r, QColor(30, 160, 90), 2), 0.5);
    });
}
