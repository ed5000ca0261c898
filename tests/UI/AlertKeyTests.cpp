// The keys of an alert's buttons, pressed on the alert as a sheet: Return the first button, Escape
// the one titled "Cancel", Command-D the one titled "Don't Save"; other keys press nothing.
#include "Platform/UI/Alert.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/Window.h"

#include <gtest/gtest.h>

using namespace fw;

TEST(AlertKeys, EachAnswerHasItsKeyOnASheet)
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
