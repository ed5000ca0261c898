// Inspector windows: getting back on screen, listeners of forwarded mouse moves, detaching and closing.
#include "GUIFixtures.h"
#include "tests/Building/BuildingFixture.h"

#include "Classes/GUIUtilities/VK/VKInspectorWindow.h"
#include "Classes/Transactions/AccessorDoc.h"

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

// What each forwarded move came with: the accessor, its reason, kind and document, whether it runs
// updates, and how many document accessors were live.
struct Listener : IForwardedMouseMovedEventListener {
    struct Heard {
        AccessorDoc* accessor;
        int reason, kind;
        IModelDocument* document;
        bool withUpdates;
        int liveDocAccessors;
    };
    std::vector<Heard> heard;
    void forwardMouseMovedInWindow(fw::Event*, AccessorDoc& a) override
    {
        heard.push_back({&a, a.reason, a.type, a.document, a.updateMap != nullptr, LiveAccessorCount(AccessorDoc::KindDoc)});
    }
};

fw::Ref<fw::Event> mouseMovedIn(fw::Window* w)
{
    return fw::Event::mouseEvent(fw::EventType::MouseMoved, fw::Point(10, 10), 0, 0, w, 0);
}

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
    TestDocument document;
    auto w = VKInspectorWindow::inspectorWindow<GalleryWindow>(fw::Point(400, 400), false, &document, false);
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

    // No accessor in effect: one of the window's document, reason 6 with updates, ended after the listeners.
    ASSERT_EQ(LiveAccessorCount(AccessorDoc::KindDoc), 0);
    w->sendEvent(mouseMovedIn(w.get()).get());
    ASSERT_EQ(a.heard.size(), 1u);
    EXPECT_TRUE(b.heard.empty());
    EXPECT_EQ(a.heard[0].reason, AccessorReason::MouseMoved);
    EXPECT_EQ(a.heard[0].kind, AccessorDoc::KindDoc);
    EXPECT_EQ(a.heard[0].document, &document);
    EXPECT_TRUE(a.heard[0].withUpdates);
    EXPECT_EQ(a.heard[0].liveDocAccessors, 1);
    EXPECT_EQ(LiveAccessorCount(AccessorDoc::KindDoc), 0);

    // An accessor in effect is handed on and no other is opened.
    {
        AccessorDoc live(&document, AccessorReason::EditCommand, true);
        w->sendEvent(mouseMovedIn(w.get()).get());
        ASSERT_EQ(a.heard.size(), 2u);
        EXPECT_EQ(a.heard[1].accessor, &live);
        EXPECT_EQ(a.heard[1].liveDocAccessors, 1);
    }
    w->closeCurrentInspector(nullptr);
}

TEST(InspectorWindows, ForwardingNeedsADocumentOrAnAccessorInEffect)
{
    auto w = VKInspectorWindow::inspectorWindow<GalleryWindow>(fw::Point(400, 400), false, nullptr, false);
    ASSERT_TRUE(w);
    Listener a;
    w->registerForForwardedMouseMovedEvents(&a);
    fw::LogCapture log;
    w->sendEvent(mouseMovedIn(w.get()).get());
    EXPECT_TRUE(a.heard.empty());
    EXPECT_TRUE(log.contains("_document == NULL"));
    EXPECT_EQ(LiveAccessorCount(AccessorDoc::KindDoc), 0);

    TestDocument document;
    {
        AccessorDoc live(&document, AccessorReason::EditCommand, true);
        w->sendEvent(mouseMovedIn(w.get()).get());
    }
    ASSERT_EQ(a.heard.size(), 1u);
    EXPECT_EQ(a.heard[0].reason, AccessorReason::EditCommand);
    w->closeCurrentInspector(nullptr);
}

TEST(InspectorWindows, FlushingByClassDropsThoseListenersOnly)
{
    struct ObjectListener : fw::Object, Listener {};
    auto w = VKInspectorWindow::inspectorWindow<GalleryWindow>(fw::Point(400, 400), false, nullptr, false);
    ASSERT_TRUE(w);
    ObjectListener object;
    Listener plain;
    w->registerForForwardedMouseMovedEvents(&object);
    w->registerForForwardedMouseMovedEvents(&plain);
    w->flushForwardedMouseMovedEventListenersOfType(GalleryWindow::staticClass());
    EXPECT_EQ(w->forwardedMouseMovedEventListenerCount(), 2);
    w->flushForwardedMouseMovedEventListenersOfType(fw::Object::staticClass());
    EXPECT_FALSE(w->isRegisteredForForwardedMouseMovedEvents(&object));
    EXPECT_TRUE(w->isRegisteredForForwardedMouseMovedEvents(&plain));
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

    struct CloseListener final : IVKInspectorWindowCloseListener {
        void inspectorWindowDidClose(VKInspectorWindow* window) override { closed.push_back(window); }
        std::vector<VKInspectorWindow*> closed;
    } listener;
    w->setCloseListener(&listener);
    w->closeCurrentInspector(nullptr);
    w->closeCurrentInspector(nullptr);  // heard once: the listener is let go at the first close
    EXPECT_EQ(listener.closed, std::vector<VKInspectorWindow*>({w.get()}));
    parent->close();

    fw::LogCapture log;
    EXPECT_FALSE(VKInspectorWindow::inspectorWindow<VKInspectorWindow>(fw::Point(), false, nullptr, false));
    EXPECT_TRUE(log.contains("VKInspectorWindow must be subclassed!"));
}
