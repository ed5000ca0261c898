// Window frames with the window system's title bar round them: a frame set before the window shows
// is the frame it shows with, and a frame saved by name comes back as it was saved, on screen; a
// borderless window cut to a shape.
#include "tests/support/WindowFrames.h"

#include "Platform/Core/UserDefaults.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"

#include <QtTest/QTest>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

using namespace fw;

namespace {

const QMargins kTitleBar(3, 24, 3, 3);

struct WindowFrameTest : ::testing::Test {
    void SetUp() override { UserDefaults::useIsolatedStore(); }
    // A titled window framed like the window system frames every window (before it shows, as a
    // window manager does when it maps it).
    Ref<Window> makeWindow()
    {
        auto w = Window::create(Rect(200, 200, 500, 300), WindowStyleTitled | WindowStyleClosable | WindowStyleResizable);
        frames.frame(w->widget(), kTitleBar);
        return w;
    }
    static void show(Window* w)
    {
        w->makeKeyAndOrderFront(nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w->widget()));
        QTest::qWait(50);
    }
    static Rect visibleFrame() { return Screen::mainScreen()->visibleFrame(); }
    WindowFrames frames;
};

void expectRect(const Rect& got, const Rect& want, const char* what)
{
    EXPECT_EQ(stringFromRect(got).toStdString(), stringFromRect(want).toStdString()) << what;
}

// The window's frame, once the window system has placed it: on a loaded machine the frame it was
// mapped with may reach Qt after the window is exposed.
void expectFrame(Window* w, const Rect& want, const char* what)
{
    (void)QTest::qWaitFor([&] { return stringFromRect(w->frame()) == stringFromRect(want); }, 2000);
    expectRect(w->frame(), want, what);
}

}  // namespace

TEST_F(WindowFrameTest, AFrameSetBeforeTheWindowShowsIsTheFrameItShowsWith)
{
    const Rect asked(150, 120, 700, 500);
    // The first window cannot know the title bar before it is framed; the next one takes it from it.
    for (int i = 0; i < 2; ++i) {
        Ref<Window> w = makeWindow();
        w->setFrame(asked, false);
        show(w.get());
        expectFrame(w.get(), asked, i == 0 ? "first window" : "second window");
        // The title bar and borders are the window system's: the window's own rectangle is inside.
        if (frames.active())
            expectRect(w->contentRectForFrameRect(w->frame()),
                       Rect(153, 123, 700 - 6, 500 - 27), "inside the frame");
        w->close();
    }
}

TEST_F(WindowFrameTest, ASavedFrameComesBackAsItWasSavedEveryTime)
{
    const Rect v = visibleFrame();
    const Rect saved(v.origin.x + 40, v.origin.y + 30, 640, 480);
    UserDefaults::standardUserDefaults().setObject(Value(stringFromRect(saved)), "NSWindow Frame FrameTest");
    for (int open = 0; open < 5; ++open) {
        Ref<Window> w = makeWindow();
        ASSERT_TRUE(w->setFrameUsingName("FrameTest"));
        w->setFrameAutosaveName("FrameTest");
        show(w.get());
        expectFrame(w.get(), saved, "shown");
        EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey("NSWindow Frame FrameTest").toStdString(),
                  stringFromRect(saved).toStdString())
            << "open " << open;
        w->close();
    }
}

TEST_F(WindowFrameTest, ASavedFrameComesBackWithinTheScreensVisibleFrame)
{
    const Rect v = visibleFrame();
    const struct {
        const char* what;
        Rect saved;
        Rect restored;
    } cases[] = {
        {"taller than the screen", Rect(v.origin.x + 10, v.origin.y, 800, v.size.height + 150),
         Rect(v.origin.x + 10, v.origin.y, 800, v.size.height)},
        {"wider and off to the right", Rect(v.origin.x + 300, v.origin.y + 20, v.size.width + 60, 400),
         Rect(v.origin.x, v.origin.y + 20, v.size.width, 400)},
        {"below the bottom edge", Rect(v.origin.x + 50, v.origin.y - 200, 600, 400), Rect(v.origin.x + 50, v.origin.y, 600, 400)},
        {"within", Rect(v.origin.x + 50, v.origin.y + 60, 600, 400), Rect(v.origin.x + 50, v.origin.y + 60, 600, 400)},
    };
    for (const auto& c : cases) {
        UserDefaults::standardUserDefaults().setObject(Value(stringFromRect(c.saved)), "NSWindow Frame FrameTest");
        Ref<Window> w = makeWindow();
        ASSERT_TRUE(w->setFrameUsingName("FrameTest")) << c.what;
        show(w.get());
        expectFrame(w.get(), c.restored, c.what);
        w->close();
    }
    // Nothing saved, or too small a frame: nothing is taken.
    Ref<Window> w = makeWindow();
    EXPECT_FALSE(w->setFrameUsingName("NothingSavedHere"));
    UserDefaults::standardUserDefaults().setObject(Value(stringFromRect(Rect(0, 0, 50, 40))), "NSWindow Frame FrameTest");
    EXPECT_FALSE(w->setFrameUsingName("FrameTest"));
}

TEST_F(WindowFrameTest, ABorderlessWindowShowsOnlyInsideItsShape)
{
    auto w = Window::create(Rect(300, 300, 200, 100), WindowStyleBorderless);
    w->setOpaque(false);
    EXPECT_EQ(stringFromRect(w->shapeBounds()).toStdString(), stringFromRect(Rect(0, 0, 200, 100)).toStdString());
    // A panel 16 narrower on its right, 6 in from the other edges (window coordinates grow upwards).
    w->setShape(BezierPath::bezierPathWithRect(Rect(6, 10, 172, 84)));
    show(w.get());
    expectRect(w->shapeBounds(), Rect(6, 10, 172, 84), "the shape");
    w->setShape(nullptr);
    expectRect(w->shapeBounds(), Rect(0, 0, 200, 100), "the whole frame again");
    w->close();
}
