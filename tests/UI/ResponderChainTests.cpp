#include "Platform/UI/Application.h"
#include "Platform/UI/UndoManager.h"
#include "Platform/UI/Window.h"

#include <QtGui/QNativeGestureEvent>
#include <QtGui/QPointingDevice>

#include <gtest/gtest.h>

using namespace fw;

namespace {

// Records the actions and hooks that reach it.
class Canvas : public View {
    FW_OBJECT(Canvas, View)
public:
    bool acceptsFirstResponder() override { return true; }
    void viewWillMoveToWindow(Window* w) override { hooks << (w ? QStringLiteral("willMove") : QStringLiteral("willLeave")); }
    void viewDidMoveToWindow() override { hooks << (window() ? QStringLiteral("didMove") : QStringLiteral("didLeave")); }
    void viewDidChangeBackingProperties() override { hooks << QStringLiteral("backing"); }
    void scrollWheel(Event* e) override { lastScroll = Ref<Event>(e); }
    void magnifyWithEvent(Event* e) override { magnification += e->magnification(); }
    void rotateWithEvent(Event* e) override { rotation += e->rotation(); }
    QStringList hooks;
    QStringList actions;
    Ref<Event> lastScroll;
    double magnification = 0;
    double rotation = 0;
};

class Controller : public Object, public WindowDelegate {
    FW_OBJECT(Controller, Object)
public:
    UndoManager* windowWillReturnUndoManager(Window*) override { return um.get(); }
    Ref<UndoManager> um = UndoManager::undoManager();
    QStringList actions;
};

}  // namespace

static void setupCanvas(Class& c)
{
    for (const char* name : {"cut:", "copy:", "selectAll:", "zoomIn:"})
        c.addMethod(name, [name](Object* o, const Arguments&) {
            static_cast<Canvas*>(o)->actions << QString::fromLatin1(name);
            return Value();
        });
}
FW_DEFINE_CLASS_WITH(Canvas, View, fw::NotArchivable, setupCanvas)
FW_DEFINE_CLASS_WITH(Controller, Object, fw::NotArchivable, [](Class& c) {
    c.addMethod("duplicate:", [](Object* o, const Arguments&) {
        static_cast<Controller*>(o)->actions << QStringLiteral("duplicate:");
        return Value();
    });
})

TEST(ResponderChain, ActionsGoUpFromTheFirstResponderToTheWindowsDelegate)
{
    auto w = Window::create(Rect(0, 0, 300, 200), WindowStyleTitled);
    auto controller = make<Controller>();
    w->setDelegate(controller.get());
    auto canvas = View::create<Canvas>(Rect(0, 0, 300, 200));
    auto inner = View::create(Rect(10, 10, 50, 50));  // answers nothing itself
    w->contentView()->addSubview(canvas);
    canvas->addSubview(inner);
    EXPECT_EQ(canvas->hooks, (QStringList{"willMove", "didMove"}));
    w->makeKeyAndOrderFront(nullptr);
    w->makeFirstResponder(inner.get());
    Application* app = Application::sharedApplication();
    EXPECT_TRUE(app->sendAction(Selector("copy:"), nullptr, nullptr));
    EXPECT_TRUE(app->sendAction(Selector("duplicate:"), nullptr, nullptr));
    EXPECT_FALSE(app->sendAction(Selector("moveToHigherFloor:"), nullptr, nullptr));
    EXPECT_EQ(canvas->actions, QStringList{"copy:"});
    EXPECT_EQ(controller->actions, QStringList{"duplicate:"});
    EXPECT_EQ(app->targetForAction(Selector("zoomIn:")), canvas.get());
    // The undo manager comes from the window's delegate, for every view in it.
    EXPECT_EQ(inner->undoManager(), controller->um.get());
    // Scroll and magnify events reach the view under the pointer, with their phases.
    app->sendEvent(Event::scrollEvent(Point(100, 100), CommandKeyMask, w.get(), 0, 2, false, EventPhaseNone).get());
    ASSERT_TRUE(canvas->lastScroll);
    EXPECT_FALSE(canvas->lastScroll->hasPreciseScrollingDeltas());
    EXPECT_DOUBLE_EQ(canvas->lastScroll->deltaY(), 2);
    EXPECT_TRUE(canvas->lastScroll->modifierFlagsOfEvent() & CommandKeyMask);
    app->sendEvent(Event::scrollEvent(Point(100, 100), 0, w.get(), 0, 0, true, EventPhaseEnded).get());
    EXPECT_EQ(canvas->lastScroll->phase(), unsigned(EventPhaseEnded));
    app->sendEvent(Event::magnifyEvent(Point(100, 100), 0, w.get(), 0.25).get());
    EXPECT_DOUBLE_EQ(canvas->magnification, 0.25);
    // The touchpad's rotate gesture, from Qt and made by hand, turns into rotate events.
    QNativeGestureEvent q(Qt::RotateNativeGesture, QPointingDevice::primaryPointingDevice(), 2, QPointF(1, 1),
                          QPointF(1, 1), QPointF(1, 1), 12.5, QPointF());
    Ref<Event> fromQt = Event::fromQt(q, w.get(), Point(100, 100));
    EXPECT_EQ(fromQt->type(), EventType::Rotate);
    app->sendEvent(fromQt.get());
    app->sendEvent(Event::rotateEvent(Point(100, 100), 0, w.get(), -2.5).get());
    EXPECT_DOUBLE_EQ(canvas->rotation, 10);
    // Backing changes reach every view below.
    canvas->hooks.clear();
    w->contentView()->_backingChanged();
    EXPECT_EQ(canvas->hooks, QStringList{"backing"});
    canvas->removeFromSuperview();
    EXPECT_EQ(canvas->hooks, (QStringList{"backing", "willLeave", "didLeave"}));
    EXPECT_NE(w->firstResponder(), inner.get());
    w->close();
}

TEST(ResponderChain, EndOfEventWorkRunsOncePerKeyAndKeptObjectsAreLetGo)
{
    Application* app = Application::sharedApplication();
    int runs = 0;
    int key;
    Application::performAtEndOfEvent(&key, [&] { runs += 1; });
    Application::performAtEndOfEvent(&key, [&] { runs += 10; });  // replaces the first
    auto kept = make<Object>();
    WeakRef<Object> weak(kept);
    Application::releaseAtEndOfEvent(kept);
    kept = nullptr;
    EXPECT_FALSE(weak.expired());
    app->endOfEvent();
    EXPECT_EQ(runs, 10);
    EXPECT_TRUE(weak.expired());
}
