// The keys of an alert's buttons, pressed on the alert as a sheet: Return the first button, Escape
// the one titled "Cancel", Command-D the one titled "Don't Save"; other keys press nothing. Its texts
// wrap within its width.
#include "Platform/Core/RunLoop.h"
#include "Platform/UI/Alert.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/Window.h"

#include <QtGui/QImage>
#include <gtest/gtest.h>

using namespace fw;

TEST(Alerts, EachAnswerHasItsKeyOnASheet)
{
    struct Case {
        const char* name;
        QString characters, ignoringModifiers;
        unsigned flags;
        unsigned short keyCode;
        int answer;  // 0: the sheet stays
    };
    const Case cases[] = {
        {"Return", "\r", "\r", 0, KeyCode::Return, AlertFirstButtonReturn},
        {"Escape", "\x1b", "\x1b", 0, KeyCode::Escape, AlertSecondButtonReturn},
        {"Command-D", "\x04", "d", CommandKeyMask, KeyCode::D, AlertThirdButtonReturn},
        {"D alone", "d", "d", 0, KeyCode::D, 0},
        {"Command-Shift-D", "\x04", "D", CommandKeyMask | ShiftKeyMask, KeyCode::D, 0},
    };
    auto w = Window::create(Rect(0, 0, 600, 400), WindowStyleTitled);
    w->makeKeyAndOrderFront(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto alert = Alert::alert();
        alert->setMessageText(QStringLiteral("Do you want to save the changes?"));
        alert->addButtonWithTitle(QStringLiteral("Save"));
        alert->addButtonWithTitle(QStringLiteral("Cancel"));
        alert->addButtonWithTitle(QStringLiteral("Don't Save"));
        int answer = 0;
        alert->beginSheetModalForWindow(w.get(), [&](int code) { answer = code; });
        ASSERT_EQ(w->attachedSheet(), alert->window());
        auto e = Event::keyEvent(EventType::KeyDown, Point(), c.flags, 0, alert->window(), c.characters,
                                 c.ignoringModifiers, false, c.keyCode);
        Application::sharedApplication()->sendEvent(e.get());
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(w->attachedSheet() == nullptr, c.answer != 0);
        if (w->attachedSheet())
            w->endSheet(w->attachedSheet(), ModalResponseAbort);
    }
    // Only a button of that title has the key.
    auto other = Alert::alert();
    other->addButtonWithTitle(QStringLiteral("Delete"));
    Button* keep = other->addButtonWithTitle(QStringLiteral("Don't Delete"));
    EXPECT_TRUE(keep->keyEquivalent().isEmpty());
    w->close();
}

TEST(Alerts, ALongMessageWrapsWithinTheAlert)
{
    // The rows of the picture holding dark (text) pixels, as bands of consecutive rows, above the buttons.
    const auto textLines = [](Alert* alert) {
        const QImage shot = alert->window()->grabContents();
        const int buttonsTop = shot.height() - int(alert->buttons()[0]->frame().origin.y + alert->buttons()[0]->frame().size.height);
        int bands = 0;
        bool inBand = false;
        for (int y = 0; y < buttonsTop - 4; ++y) {
            bool dark = false;
            for (int x = 0; x < shot.width() && !dark; ++x)
                dark = qGray(shot.pixel(x, y)) < 100;
            if (dark && !inBand)
                ++bands;
            inBand = dark;
        }
        return bands;
    };
    struct Case {
        const char* name;
        QString message;
        int lines;  // at least, with the informative text's one
    };
    const Case cases[] = {
        {"short", QStringLiteral("Saved."), 2},
        {"long", QString::fromUtf8("Do you want to save the changes you made in the document \u201cA house with a "
                                   "rather long name for its plan\u201d?"),
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto alert = Alert::alert();
        alert->setMessageText(c.message);
        alert->setInformativeText(QStringLiteral("Your changes will be lost if you don't save them."));
        alert->addButtonWithTitle(QStringLiteral("Save"));
        const int lines = textLines(alert.get());
        EXPECT_GE(lines, c.lines);
        EXPECT_LE(lines, c.lines + 1);
    }
}

// A sheet alert that nobody but its sheet holds (a controller's alert made, shown and forgotten) lives
// until the click on its button has been delivered: it went inside the click before, and the button's
// own code ran on freed memory.
TEST(Alerts, AnAlertOnlyItsSheetHoldsOutlivesTheClickOnItsButton)
{
    auto w = Window::create(Rect(0, 0, 600, 400), WindowStyleTitled);
    w->makeKeyAndOrderFront(nullptr);
    WeakRef<Alert> weak;
    Button* ok = nullptr;
    int answer = 0;
    {
        auto alert = Alert::alert();
        alert->setMessageText(QStringLiteral("These files could not be used."));
        ok = alert->addButtonWithTitle(QStringLiteral("OK"));
        alert->beginSheetModalForWindow(w.get(), [&](int code) { answer = code; });
        weak = WeakRef<Alert>(alert);
    }
    ASSERT_FALSE(weak.expired()) << "the sheet holds its alert";
    ok->performClick(nullptr);
    EXPECT_EQ(answer, AlertFirstButtonReturn);
    EXPECT_EQ(w->attachedSheet(), nullptr);
    EXPECT_FALSE(weak.expired()) << "the alert went while its button's click was still being delivered";
    RunLoop::main().runFor(0.05, [&] { return weak.expired(); });
    EXPECT_TRUE(weak.expired()) << "the alert is kept after the click";
    w->close();
}
