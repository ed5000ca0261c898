// Inspector windows: getting back on screen, listeners of forwarded mouse moves, detaching and closing.
#include "GUIFixtures.h"

#include "Classes/GUIUtilities/VK/VKInspectorWindow.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/TextField.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QImage>
#include <gtest/gtest.h>

namespace {

class GalleryWindow : public VKInspectorWindow {
    FW_OBJECT(GalleryWindow, VKInspectorWindow)
public:
    fw::Ref<fw::View> doMakeRootView() override
    {
        return fw::TextField::labelWithString(QStringLiteral("Materials"), fw::Rect(0, 0, 220, 160));
    }
};

struct Listener : IForwardedMouseMovedEventListener {
    int moves = 0;
    std::vector<AccessorServices*> accessors;
    void forwardMouseMovedInWindow(fw::Event*, AccessorServices* a) override
    {
        ++moves;
        accessors.push_back(a);
    }
};

}  // namespace

FW_DEFINE_CLASS(GalleryWindow, VKInspectorWindow, fw::NotArchivable)

TEST(InspectorWindows, UnclippingMovesTheWindowOrPushesTheMainWindow)
{
    const fw::Rect screen(0, 0, 1920, 1080);
    struct Case {
        fw::Rect frame;
        fw::Size move;
        double push;
        float pointerY;
    };
    const Case cases[] = {
        {fw::Rect(100, 100, 300, 400), fw::Size(0, 0), 0, 0},        // inside: stays
        {fw::Rect(-50, 100, 300, 400), fw::Size(50, 0), 0, 0},       // 50 < 114: the window moves
        {fw::Rect(-150, 100, 300, 400), fw::Size(170, 0), 170, 0},   // 150 >= 114: the main window is pushed too
        {fw::Rect(1770, 100, 300, 400), fw::Size(-150, 0), 0, 0},    // right cut 150 > 114... see below
        {fw::Rect(100, 800, 300, 400), fw::Size(0, -140), 0, -140},  // top cut 120: down by 140
        {fw::Rect(100, -50, 300, 400), fw::Size(0, 50), 0, 50},      // bottom cut 50: up by 50
    };
    for (const Case& c : cases) {
        const VKInspectorWindow::Unclip u = VKInspectorWindow::unclipFor(c.frame, screen);
        if (c.frame.origin.x == 1770) {
            EXPECT_EQ(u.mainWindowPush, -170);
            EXPECT_EQ(u.windowMove, fw::Size(-170, 0));
            continue;
        }
        EXPECT_EQ(u.windowMove, c.move) << fw::stringFromRect(c.frame).toStdString();
        EXPECT_EQ(u.mainWindowPush, c.push);
        EXPECT_EQ(u.pointerYMove, c.pointerY);
    }
}

TEST(InspectorWindows, ListenersAreRegisteredOnceAndGetMouseMovesUnderAnAccessor)
{
    AccessorRegistryScope registry;
    auto w = VKInspectorWindow::inspectorWindow<GalleryWindow>(fw::Point(400, 400), false, fakeDocument(), false);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->getRootView()->frame(), w->myContentView()->contentFrame());
    EXPECT_EQ(w->initialHeight(), 160);
    Listener a, b;
    fw::LogCapture log;
    w->registerForForwardedMouseMovedEvents(&a);
    w->registerForForwardedMouseMovedEvents(&a);
    EXPECT_EQ(log.count("already contained"), 1);
    w->registerForForwardedMouseMovedEvents(&b);
    EXPECT_EQ(w->forwardedMouseMovedEventListenerCount(), 2);
    w->unregisterForForwardedMouseMovedEvents(&b);
    w->unregisterForForwardedMouseMovedEvents(&b);
    EXPECT_EQ(log.count("not contained"), 1);
    w->registerForForwardedMouseMovedEvents(nullptr);
    EXPECT_TRUE(log.contains("pListener == NULL"));

    w->sendEvent(fw::Event::mouseEvent(fw::EventType::MouseMoved, fw::Point(10, 10), 0, 0, w.get(), 0).get());
    EXPECT_EQ(a.moves, 1);
    EXPECT_EQ(registry.events, (QStringList{"open 6", "commit 6"}));
    w->closeCurrentInspector(nullptr);
}

TEST(InspectorWindows, DraggingDetachesAndClosingPutsTheMainWindowBack)
{
    auto parent = fw::Window::create(fw::Rect(100, 100, 600, 400), fw::WindowStyleTitled);
    parent->makeKeyAndOrderFront(nullptr);
    auto w = VKInspectorWindow::inspectorWindow<GalleryWindow>(fw::Point(700, 300), false, nullptr, false);
    ASSERT_TRUE(w);
    w->addAsChildToWindow(parent.get());
    EXPECT_EQ(w->parentWindow(), parent.get());
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/GUIUtilities-renders");
    QDir().mkpath(dir);
    const QImage shot = w->grabContents();
    EXPECT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(dir + QStringLiteral("/inspector-window.png")));
    EXPECT_FALSE(w->isDetached());
    w->windowWillMove();
    EXPECT_TRUE(w->isDetached());
    EXPECT_EQ(w->parentWindow(), nullptr);

    int closed = 0;
    int token;
    fw::NotificationCenter::defaultCenter().addObserver(&token, VKInspectorWindow::ClosedNotificationName, w.get(),
                                                        [&](const fw::Notification&) { ++closed; });
    w->closeCurrentInspector(nullptr);
    EXPECT_EQ(closed, 1);
    fw::NotificationCenter::defaultCenter().removeObserver(&token);
    parent->close();

    fw::LogCapture log;
    EXPECT_FALSE(VKInspectorWindow::inspectorWindow<VKInspectorWindow>(fw::Point(), false, nullptr, false));
    EXPECT_TRUE(log.contains("VKInspectorWindow must be subclassed!"));
}
