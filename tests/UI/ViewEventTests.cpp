/*
 * Drives windows, views, menus, bindings and drags with made-up events and checks what small
 * recording classes saw. Most events enter through the shared application, which passes them to
 * the window and on to a view; the recorders convert the window point into their own coordinates.
 * Window coordinates have y running up, while the plan view's y runs down, so many expected
 * numbers come from that flip. The application, main run loop and named pasteboards are shared by
 * all tests, so timers are invalidated and the main menu is reset before a test ends.
 */
#include "Platform/Core/Array.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/Core/Timer.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/DragAndDrop.h"
#include "Platform/UI/Menu.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/Slider.h"
#include "Platform/UI/TrackingArea.h"
#include "Platform/UI/ValueTransformer.h"
#include "Platform/UI/Window.h"

#include <QtCore/QMimeData>
#include <QtGui/QMouseEvent>

#include <gtest/gtest.h>

using namespace fw;

namespace {

// A flipped plan-like view that records where drags land in its own coordinates.
class PlanView : public View {
    FW_OBJECT(PlanView, View)
public:
    // Puts the origin at the top left with y running down; the expected points in the tests below
    // depend on it.
    bool isFlipped() const override { return true; }
    // Needed for a click to make the view first responder, which the scroll test checks.
    bool acceptsFirstResponder() override { return true; }
    // A null view stands for the window's coordinates here, so the stored point is in this view's
    // own system, scrolling included.
    void mouseDown(Event* e) override { points.push_back(convertPointFromView(e->locationInWindow(), nullptr)); }
    void mouseDragged(Event* e) override { points.push_back(convertPointFromView(e->locationInWindow(), nullptr)); }
    void mouseUp(Event* e) override
    {
        points.push_back(convertPointFromView(e->locationInWindow(), nullptr));
        // Counted apart from the points, because a press, one drag and a release together leave
        // three entries in that list.
        ++ups;
    }
    // One view can own several areas, so the user data tells which of them reported.
    void mouseEntered(Event* e) override { log.push_back(QStringLiteral("enter ") + e->userData().toString()); }
    void mouseExited(Event* e) override { log.push_back(QStringLiteral("exit ") + e->userData().toString()); }
    std::vector<Point> points;
    QStringList log;
    int ups = 0;
};

// A responder for menu validation and actions.
class Editor : public View {
    FW_OBJECT(Editor, View)
public:
    bool acceptsFirstResponder() override { return true; }
    bool validateUserInterfaceItem(Object* item) override
    {
        // The item arrives as a plain object; one that does not offer the interface with an action
        // is refused.
        auto* ui = dynamic_cast<UserInterfaceItem*>(item);
        // Only "paste:" depends on the flag; any other action is accepted.
        return ui && !(ui->action() == Selector("paste:") && !canPaste);
    }
    bool canPaste = false;
    int copies = 0;
};

// A drop target for a custom type.
class Gallery : public View {
    FW_OBJECT(Gallery, View)
public:
    unsigned draggingEntered(DraggingInfo* info) override
    {
        // Counts entries, not moves: a second move inside the view must leave it at 1.
        ++entered;
        return DragOperationCopy;
    }
    void draggingExited(DraggingInfo*) override { ++exited; }
    bool performDragOperation(DraggingInfo* info) override
    {
        // Read during the drop, while the dragging info is at hand, and kept for the checks
        // afterwards.
        received = info->draggingPasteboard()->stringForType(QStringLiteral("DMV_LibGallery_PboardType"));
        source = info->draggingSource();
        location = convertPointFromView(info->draggingLocation(), nullptr);
        return true;
    }
    int entered = 0, exited = 0;
    QString received;
    // Not owned, and only compared with the view that began the drag.
    Object* source = nullptr;
    Point location;
};

class Model : public Object {
    FW_OBJECT(Model, Object)
public:
    // Starts at 1, which the bound sliders show as 1.0, or as 100 through the transformer.
    double zoom = 1;
};

}  // namespace

FW_DEFINE_CLASS(PlanView, View, fw::NotArchivable)
FW_DEFINE_CLASS_WITH(Editor, View, fw::NotArchivable, [](Class& c) {
    // Menu items send their action by name, so the method has to be registered here for the
    // responder search to find it.
    c.addMethod("copy:", [](Object* o, const Arguments&) {
        ++static_cast<Editor*>(o)->copies;
        return Value();
    });
    // Does nothing but has to exist: without it the Paste item would be disabled because nobody
    // takes the action, and the validation would go untested.
    c.addMethod("paste:", [](Object*, const Arguments&) { return Value(); });
})
FW_DEFINE_CLASS(Gallery, View, fw::NotArchivable)
FW_DEFINE_CLASS_WITH(Model, Object, fw::NotArchivable, [](Class& c) {
    // The getter and setter let a binding reach the field through the key "zoom".
    c.addProperty(
        "zoom", [](Object* o) { return Value(static_cast<Model*>(o)->zoom); },
        [](Object* o, const Value& v) { static_cast<Model*>(o)->zoom = v.toDouble(); });
})

static Ref<Event> mouse(EventType t, Window* w, Point p)
{
    // The point is in window coordinates; there are no modifier flags and the click count is 1.
    return Event::mouseEvent(t, p, 0, monotonicSeconds(), w, 1);
}

TEST(ViewGeometry, FlippedAndUnflippedConversionsAndHitTest)
{
    auto w = Window::create(Rect(100, 100, 400, 300), WindowStyleTitled);
    auto outer = View::create(Rect(50, 40, 200, 100));  // unflipped, in the unflipped content view
    auto inner = View::create<PlanView>(Rect(10, 20, 80, 50));  // flipped child
    w->contentView()->addSubview(outer);
    outer->addSubview(inner);
    // Content (window) coordinates of inner's top-left corner (flipped origin):
    // outer spans y 40..140; inner spans y 60..110 in window coordinates; its top is 110.
    Point p = inner->convertPointToView(Point(0, 0), nullptr);
    // The x offsets add up, 50 + 10 = 60.
    EXPECT_DOUBLE_EQ(p.x, 60);
    EXPECT_DOUBLE_EQ(p.y, 110);
    p = inner->convertPointFromView(Point(70, 100), nullptr);
    // Measured from the top-left corner (60, 110): 70 - 60 = 10 across and 110 - 100 = 10 down.
    EXPECT_DOUBLE_EQ(p.x, 10);
    EXPECT_DOUBLE_EQ(p.y, 10);
    // Between siblings' coordinate systems and back.
    const Point q = outer->convertPointFromView(Point(5, 5), inner.get());
    // In outer's system q is (15, 65), because inner covers y 20 to 70 there and its y runs down
    // from 70. Converting back must give the start again.
    EXPECT_EQ(inner->convertPointFromView(q, outer.get()), Point(5, 5));
    // The point lies in both views, and the deepest one wins.
    EXPECT_EQ(w->contentView()->hitTest(Point(70, 100)), inner.get());
    // Inner begins at x 60 and y 60, so this point is in outer alone.
    EXPECT_EQ(w->contentView()->hitTest(Point(55, 45)), outer.get());
    // A hidden view takes no hits; the same point now falls through to its superview.
    inner->setHidden(true);
    EXPECT_EQ(w->contentView()->hitTest(Point(70, 100)), outer.get());
    // The host widget follows the frame (Qt's y runs down from the superview's top).
    EXPECT_EQ(outer->widget()->geometry(), QRect(50, 300 - 140, 200, 100));
    // Inner's top edge is at 70 of outer's 100, so its widget starts 30 from the top.
    EXPECT_EQ(inner->widget()->geometry(), QRect(10, 100 - 70, 80, 50));
}

TEST(ViewGeometry, AutoresizingFollowsTheSuperview)
{
    auto parent = View::create(Rect(0, 0, 200, 100));
    auto fill = View::create(Rect(10, 10, 180, 80));
    // Only the size may change: the superview grows by 100 and 50, so 180 by 80 becomes 280 by 130
    // with the margins still 10.
    fill->setAutoresizingMask(ViewWidthSizable | ViewHeightSizable);
    auto pinned = View::create(Rect(150, 70, 40, 20));
    // Only the left and bottom margins may change, so the view keeps its size and its distance to
    // the top right corner, moving by 100 and 50.
    pinned->setAutoresizingMask(ViewMinXMargin | ViewMinYMargin);
    parent->addSubview(fill);
    parent->addSubview(pinned);
    parent->setFrameSize(Size(300, 150));
    EXPECT_EQ(fill->frame(), Rect(10, 10, 280, 130));
    EXPECT_EQ(pinned->frame(), Rect(250, 120, 40, 20));
}

TEST(ViewEvents, FlippedViewInScrollViewGetsDragsAtModelPoints)
{
    auto w = Window::create(Rect(0, 0, 300, 300), WindowStyleTitled | WindowStyleResizable);
    auto scroll = View::create<ScrollView>(Rect(0, 0, 200, 200));
    scroll->setHasVerticalScroller(true);
    scroll->setHasHorizontalScroller(true);
    auto plan = View::create<PlanView>(Rect(0, 0, 1000, 800));
    scroll->setDocumentView(plan);
    w->contentView()->addSubview(scroll);
    w->makeKeyAndOrderFront(nullptr);
    // Scrolls before the clicks, so a conversion that ignored the scroll offset would give wrong
    // points.
    plan->scrollPoint(Point(300, 200));
    const Rect vis = scroll->documentVisibleRect();
    EXPECT_DOUBLE_EQ(vis.origin.x, 300);
    EXPECT_DOUBLE_EQ(vis.origin.y, 200);
    // The scroller reflects the position.
    EXPECT_GT(scroll->contentView()->bounds().origin.y, 0);

    // Smaller than the scroll view's 200 by 200, because the scrollers take room; the scroll
    // limits below use this size.
    const Size cs = scroll->contentSize();
    // Window point of the clip's top-left corner: the scroll view sits at the bottom of the
    // content, its top edge at y 200.
    const Point topLeft(0, 200);
    Application* app = Application::sharedApplication();
    // Ten right of and twenty below the clip's corner, which now shows document point (300, 200),
    // so the view must record (310, 220).
    app->sendEvent(mouse(EventType::LeftMouseDown, w.get(), Point(topLeft.x + 10, topLeft.y - 20)).get());
    app->sendEvent(mouse(EventType::LeftMouseDragged, w.get(), Point(topLeft.x + 30, topLeft.y - 50)).get());
    app->sendEvent(mouse(EventType::LeftMouseUp, w.get(), Point(topLeft.x + 30, topLeft.y - 50)).get());
    // The checks below index into the list, so the test stops here if an event went missing.
    ASSERT_EQ(plan->points.size(), 3u);
    EXPECT_EQ(plan->points[0], Point(310, 220));
    EXPECT_EQ(plan->points[1], Point(330, 250));
    EXPECT_EQ(plan->ups, 1);
    EXPECT_EQ(w->firstResponder(), plan.get());
    EXPECT_LT(cs.width, 200);  // the vertical scroller takes room

    // A scroll wheel moves the clip view; precise deltas are points.
    app->sendEvent(Event::scrollEvent(Point(50, 150), 0, w.get(), 0, -40, true, EventPhaseChanged).get());
    // A vertical delta of -40 moves the visible part further down the document, from 200 to 240.
    EXPECT_DOUBLE_EQ(scroll->documentVisibleRect().origin.y, 240);
    // Scrolling never leaves the document.
    plan->scrollPoint(Point(5000, 5000));
    // The furthest origin is the document size less the visible size; asking for 5000 stops there.
    EXPECT_DOUBLE_EQ(scroll->documentVisibleRect().origin.x, 1000 - cs.width);
    EXPECT_DOUBLE_EQ(scroll->documentVisibleRect().origin.y, 800 - cs.height);
    w->close();
}

TEST(ViewEvents, TrackingAreaReportsEnterAndExit)
{
    auto w = Window::create(Rect(0, 0, 200, 200), WindowStyleTitled);
    auto v = View::create<PlanView>(Rect(50, 50, 100, 100));
    w->contentView()->addSubview(v);
    // In window coordinates this area covers x 50 to 100 and y 100 to 150, as the view is flipped
    // and its top is at 150.
    v->addTrackingArea(TrackingArea::trackingArea(Rect(0, 0, 50, 50), TrackingMouseEnteredAndExited | TrackingActiveAlways,
                                                  v.get(), Value("a")));
    // Covers window x 100 to 150 and y 50 to 100, so it meets the first area only at a corner.
    v->addTrackingRect(Rect(50, 50, 50, 50), v.get(), Value("b"), false);
    Application* app = Application::sharedApplication();
    auto move = [&](double x, double y) { app->sendEvent(mouse(EventType::MouseMoved, w.get(), Point(x, y)).get()); };
    move(10, 10);
    EXPECT_TRUE(v->log.isEmpty());
    move(60, 140);  // inside area a (flipped view: its top-left)
    // Still inside a, so no second enter may be logged.
    move(70, 130);
    // A single move crosses from one area to the other; the exit has to be reported before the
    // enter.
    move(140, 60);  // leaves a, enters b
    move(190, 190);
    EXPECT_EQ(v->log, (QStringList{"enter a", "exit a", "enter b", "exit b"}));
}

TEST(ViewEvents, TimerFiresDuringADragAndNotInDefaultModeOnly)
{
    auto w = Window::create(Rect(0, 0, 200, 200), WindowStyleTitled);
    auto v = View::create<PlanView>(Rect(0, 0, 200, 200));
    w->contentView()->addSubview(v);
    int common = 0, defaultOnly = 0;
    auto t1 = Timer::timer(0.01, true, [&](Timer*) { ++common; });
    auto t2 = Timer::timer(0.01, true, [&](Timer*) { ++defaultOnly; });
    // The common modes include the one used while dragging, so this timer keeps firing; the other
    // is tied to the default mode.
    RunLoop::main().addTimer(t1, RunLoopCommonModes);
    RunLoop::main().addTimer(t2, DefaultRunLoopMode);
    Application* app = Application::sharedApplication();
    // The press alone switches the run loop to the tracking mode, which lasts until the release.
    app->sendEvent(mouse(EventType::LeftMouseDown, w.get(), Point(10, 10)).get());
    EXPECT_EQ(RunLoop::main().currentMode(), EventTrackingRunLoopMode);
    // The second argument ends the wait as soon as it is met; one second is just the upper limit.
    RunLoop::main().runFor(1.0, [&] { return common >= 3; });
    EXPECT_GE(common, 3);
    EXPECT_EQ(defaultOnly, 0);
    app->sendEvent(mouse(EventType::LeftMouseUp, w.get(), Point(10, 10)).get());
    EXPECT_EQ(RunLoop::main().currentMode(), DefaultRunLoopMode);
    // Shows that the second timer was only held back and fires again once the drag is over.
    RunLoop::main().runFor(1.0, [&] { return defaultOnly >= 1; });
    EXPECT_GE(defaultOnly, 1);
    // Both callbacks write to local variables by reference, and the main run loop lives on after
    // the test.
    t1->invalidate();
    t2->invalidate();
}

TEST(Sheets, SheetReturnsItsCodeAndTimersFireWhileItRuns)
{
    auto w = Window::create(Rect(0, 0, 400, 300), WindowStyleTitled);
    w->makeKeyAndOrderFront(nullptr);
    auto sheet = Window::create(Rect(0, 0, 200, 100), WindowStyleTitled);
    auto inner = Window::create(Rect(0, 0, 100, 50), WindowStyleTitled);
    std::vector<int> codes;
    // Returns at once; the code arrives through the callback when the sheet ends.
    w->beginSheet(sheet.get(), [&](int code) { codes.push_back(code); });
    EXPECT_EQ(w->attachedSheet(), sheet.get());
    EXPECT_TRUE(sheet->isSheet());
    EXPECT_EQ(RunLoop::main().currentMode(), ModalPanelRunLoopMode);
    // A sheet over the sheet.
    sheet->beginSheet(inner.get(), [&](int code) { codes.push_back(code * 10); });
    int fired = 0;
    auto t = Timer::timer(0.01, true, [&](Timer*) {
        // The inner sheet ends at the third tick and the outer one at the fifth. The counter is
        // raised only here, so the second test sees the same tick.
        if (++fired == 3)
            sheet->endSheet(inner.get(), 2);
        if (fired == 5)
            w->endSheet(sheet.get(), ModalResponseOK);
    });
    // Common modes are needed, as the run loop is in the modal panel mode while the sheets are up.
    RunLoop::main().addTimer(t, RunLoopCommonModes);
    RunLoop::main().runFor(2.0, [&] { return codes.size() == 2; });
    t->invalidate();
    // The inner callback multiplies by ten, so 2 shows up as 20 and cannot be taken for the outer
    // sheet's code. It must also come first.
    EXPECT_EQ(codes, (std::vector<int>{20, ModalResponseOK}));
    EXPECT_EQ(w->attachedSheet(), nullptr);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(RunLoop::main().currentMode(), DefaultRunLoopMode);
    // A window with a sheet takes no clicks.
    auto v = View::create<PlanView>(Rect(0, 0, 400, 300));
    w->contentView()->addSubview(v);
    auto s2 = Window::create(Rect(0, 0, 100, 100), WindowStyleTitled);
    // A sheet may begin without a callback when nobody wants its code.
    w->beginSheet(s2.get(), nullptr);
    Application::sharedApplication()->sendEvent(mouse(EventType::LeftMouseDown, w.get(), Point(10, 10)).get());
    // The view fills the window and would have recorded the press, so an empty list shows that the
    // window refused it.
    EXPECT_TRUE(v->points.empty());
    w->endSheet(s2.get());
    w->close();
}

TEST(Modal, RunModalReturnsTheStopCodeAndTimersFire)
{
    auto panel = Window::create(Rect(0, 0, 100, 100), WindowStyleTitled);
    int fired = 0;
    auto t = Timer::timer(0.01, true, [&](Timer*) {
        // Equality, not at least, so the stop is asked for just once even if the timer ticks
        // again.
        if (++fired == 2)
            Application::sharedApplication()->stopModalWithCode(42);
    });
    // Added to the modal mode only, so it cannot fire before the modal run has started.
    RunLoop::main().addTimer(t, ModalPanelRunLoopMode);
    // Blocks until the timer's second tick stops it, and returns the code given there.
    const int code = Application::sharedApplication()->runModalForWindow(panel.get());
    t->invalidate();
    EXPECT_EQ(code, 42);
    EXPECT_FALSE(panel->isVisible());
}

TEST(Menus, ValidationDisablesItemsAndKeyEquivalentsSendActions)
{
    auto w = Window::create(Rect(0, 0, 200, 200), WindowStyleTitled);
    auto editor = View::create<Editor>(Rect(0, 0, 200, 200));
    w->contentView()->addSubview(editor);
    w->makeKeyAndOrderFront(nullptr);
    // The items name no target, so the search for a taker begins at the first responder.
    w->makeFirstResponder(editor.get());
    auto menu = Menu::menuWithTitle(QStringLiteral("Edit"));
    auto copy = menu->addItemWithTitle(QStringLiteral("Copy"), Selector("copy:"), QStringLiteral("c"));
    auto paste = menu->addItemWithTitle(QStringLiteral("Paste"), Selector("paste:"), QStringLiteral("v"));
    // No class here has this method, which makes it the case of an action without a taker.
    auto zoom = menu->addItemWithTitle(QStringLiteral("Zoom In"), Selector("zoomIn:"), QString());
    menu->update();
    EXPECT_TRUE(copy->isEnabled());
    EXPECT_FALSE(paste->isEnabled());  // the editor's validation refuses
    EXPECT_FALSE(zoom->isEnabled());   // nobody takes the action
    editor->canPaste = true;
    // Changing the flag does not touch the item; its state is worked out again on update.
    menu->update();
    EXPECT_TRUE(paste->isEnabled());

    // The characters are a control code and only the string without modifiers is "c", so the
    // shortcut has to be matched against the latter.
    auto key = Event::keyEvent(EventType::KeyDown, Point(), CommandKeyMask, 0, w.get(), QStringLiteral("\x03"),
                               QStringLiteral("c"), false, KeyCode::C);
    EXPECT_TRUE(menu->performKeyEquivalent(key.get()));
    EXPECT_EQ(editor->copies, 1);
    // Through the window and the main menu bar.
    auto main = Menu::menuWithTitle(QString());
    auto editItem = main->addItemWithTitle(QStringLiteral("Edit"), Selector(), QString());
    // The menu bar holds the Edit menu as a submenu, so the shortcut has to be searched for below
    // the top level.
    main->setSubmenu(menu, editItem.get());
    Application::sharedApplication()->setMainMenu(main);
    Application::sharedApplication()->sendEvent(key.get());
    EXPECT_EQ(editor->copies, 2);
    // The main menu belongs to the shared application and would otherwise still be there for later
    // tests.
    Application::sharedApplication()->setMainMenu(nullptr);
    // Without the responder in the chain the item disables.
    editor->removeFromSuperview();
    // The editor was the only taker of "copy:", so with it out of the window the item has to
    // switch off.
    menu->update();
    EXPECT_FALSE(copy->isEnabled());
    w->close();
}

TEST(Bindings, SliderMovesTheModelAndFollowsIt)
{
    auto model = make<Model>();
    auto slider = Slider::slider(Rect(0, 0, 150, 20), 0.5, 4.0, 1.0);
    // Binding pulls the model's value into the slider at once and keeps both in step from then on.
    slider->bind(ValueBinding, model.get(), QStringLiteral("zoom"));
    EXPECT_DOUBLE_EQ(slider->doubleValue(), 1.0);
    // Acts as the user's own move, which is what writes through to the model.
    slider->userMovedTo(2.5);
    EXPECT_DOUBLE_EQ(model->zoom, 2.5);
    // Set through the key and not by assigning the field, since a plain assignment would tell the
    // binding nothing.
    model->setValueForKey(Value(3.25), QStringLiteral("zoom"));
    EXPECT_DOUBLE_EQ(slider->doubleValue(), 3.25);
    // Out of range values are clamped before they reach the model.
    slider->userMovedTo(99);
    EXPECT_DOUBLE_EQ(model->zoom, 4.0);
    // Tick marks only: values snap.
    slider->setNumberOfTickMarks(8);
    slider->setAllowsTickMarkValuesOnly(true);
    // Eight marks from 0.5 to 4.0 are 3.5 / 7 = 0.5 apart, so 1.1 goes to the mark at 1.0.
    slider->userMovedTo(1.1);
    EXPECT_DOUBLE_EQ(model->zoom, 1.0);
    // A transformer between the two.
    auto m2 = make<Model>();
    // The first function turns the model's value into the slider's, 1 into 100; the second goes
    // back, 250 into 2.5.
    auto t = BlockValueTransformer::transformer([](const Value& v) { return Value(v.toDouble() * 100); },
                                                [](const Value& v) { return Value(v.toDouble() / 100); });
    auto s2 = Slider::slider(Rect(0, 0, 150, 20), 0, 400, 0);
    s2->bind(ValueBinding, m2.get(), QStringLiteral("zoom"),
             Dictionary::create({Dictionary::Entry(ValueTransformerBindingOption, Value(t))}));
    EXPECT_DOUBLE_EQ(s2->doubleValue(), 100);
    s2->userMovedTo(250);
    EXPECT_DOUBLE_EQ(m2->zoom, 2.5);
    s2->unbind(ValueBinding);
    // Still bound, this would write 0.5; the model has to keep 2.5.
    s2->userMovedTo(50);
    EXPECT_DOUBLE_EQ(m2->zoom, 2.5);
}

TEST(DragAndDrop, CustomTypeTravelsFromOneViewToAnother)
{
    auto w = Window::create(Rect(0, 0, 400, 200), WindowStyleTitled);
    auto source = View::create<PlanView>(Rect(0, 0, 200, 200));
    auto target = View::create<Gallery>(Rect(200, 0, 200, 200));
    // Only registered types make a view a destination. The source view registers none, so a move
    // over it gives no operation.
    target->registerForDraggedTypes({QStringLiteral("DMV_LibGallery_PboardType"), FilenamesPboardType});
    w->contentView()->addSubview(source);
    w->contentView()->addSubview(target);
    Pasteboard* pb = Pasteboard::pasteboardWithName(DragPboard);
    // The type is declared before its data is set.
    pb->declareTypes({QStringLiteral("DMV_LibGallery_PboardType")}, nullptr);
    pb->setString(QStringLiteral("Models:Chair"), QStringLiteral("DMV_LibGallery_PboardType"));
    auto session = DraggingSession::beginDraggingSession(pb, source.get());
    EXPECT_EQ(session->moveTo(w.get(), Point(100, 100)), DragOperationNone);  // over the source
    EXPECT_EQ(session->moveTo(w.get(), Point(250, 150)), DragOperationCopy);
    EXPECT_EQ(session->currentDestination(), target.get());
    // A further move inside the same view gives the operation again without a second enter.
    EXPECT_EQ(session->moveTo(w.get(), Point(260, 140)), DragOperationCopy);
    EXPECT_TRUE(session->drop());
    EXPECT_EQ(target->entered, 1);
    EXPECT_EQ(target->received, QStringLiteral("Models:Chair"));
    EXPECT_EQ(target->source, source.get());
    // The drop happens at the last position, (260, 140); the view starts at x 200 and is not
    // flipped, so it sees (60, 140).
    EXPECT_EQ(target->location, Point(60, 140));

    // File names arrive as an array of paths; an unregistered type finds no destination.
    Pasteboard* files = Pasteboard::pasteboardWithName(QStringLiteral("files"));
    files->declareTypes({FilenamesPboardType}, nullptr);
    files->setPropertyList(Value(Array::create({QStringLiteral("/tmp/a.png")})), FilenamesPboardType);
    // The caller owns the data object, hence the unique pointer.
    auto mime = std::unique_ptr<QMimeData>(files->makeMimeData());
    auto back = Pasteboard::pasteboardWithUniqueName();
    // A second pasteboard reads the data back, so the paths have to survive the trip through Qt's
    // own format.
    back->readFromMimeData(mime.get());
    ASSERT_TRUE(back->propertyListForType(FilenamesPboardType).toArray());
    EXPECT_EQ(back->propertyListForType(FilenamesPboardType).toArray()->objectAtIndex(0).toString(),
              QStringLiteral("/tmp/a.png"));
    // The test creates no file at this path.
    EXPECT_TRUE(back->canReadImage());
    Pasteboard* other = Pasteboard::pasteboardWithName(QStringLiteral("other"));
    other->declareTypes({QStringLiteral("DMV_MatGallery_PboardType")}, nullptr);
    EXPECT_FALSE(other->canReadImage());
    auto s2 = DraggingSession::beginDraggingSession(other, nullptr);
    // The same point accepted the earlier drag; only the type differs, and the gallery has not
    // registered this one.
    EXPECT_EQ(s2->moveTo(w.get(), Point(250, 150)), DragOperationNone);
    // With no destination under the pointer, the drop reports failure.
    EXPECT_FALSE(s2->drop());
}

TEST(Events, KeyCodesAndModifiersFromQt)
{
    // On macOS Qt swaps the two keys: its Control modifier is the Command key and its Meta
    // modifier is the Control key.
    EXPECT_EQ(Event::modifierFlagsFromQt(Qt::ControlModifier), CommandKeyMask);
    EXPECT_EQ(Event::modifierFlagsFromQt(Qt::AltModifier), OptionKeyMask);
    EXPECT_EQ(Event::modifierFlagsFromQt(Qt::MetaModifier), ControlKeyMask);
    EXPECT_EQ(Event::modifierFlagsFromQt(Qt::ShiftModifier | Qt::ControlModifier), ShiftKeyMask | CommandKeyMask);
    struct Case { int key; unsigned short code; };
    // The letter A has code 0, so zero is a real key and cannot be used to mean none.
    for (Case c : {Case{Qt::Key_A, 0}, Case{Qt::Key_S, 1}, Case{Qt::Key_D, 2}, Case{Qt::Key_W, 13}, Case{Qt::Key_C, 8},
                   Case{Qt::Key_Backspace, 51}, Case{Qt::Key_Delete, 117}, Case{Qt::Key_Escape, 53},
                   Case{Qt::Key_Left, 123}, Case{Qt::Key_Right, 124}, Case{Qt::Key_Down, 125}, Case{Qt::Key_Up, 126}})
        EXPECT_EQ(Event::keyCodeFromQt(c.key, 0, false), c.code) << c.key;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::MetaModifier);
    auto e = Event::fromQt(press, EventType::LeftMouseDown, nullptr, Point(1, 1));
    // A left press went in; the Control modifier alone turns it into a right press, and the flag
    // stays set on the event.
    EXPECT_EQ(e->type(), EventType::RightMouseDown);  // Control-click
    EXPECT_TRUE(e->modifierFlagsOfEvent() & ControlKeyMask);
}

TEST(MouseEventDeltas, AMoveOrDragCarriesHowFarThePointerWentSinceTheLastMouseEvent)
{
    // Turning the 3D view by dragging reads these; Qt's mouse events carry no movement of their own.
    const struct {
        QEvent::Type qtType;
        EventType type;
        // The distances are taken from this position; the local one stays at (5, 5) for all steps
        // and would give none.
        QPointF global;
        // Tells a repeated reading from a new event: the second one stamped 1002 must repeat 10
        // and -5 and not give zero.
        quint64 stamp;
        // The difference from the last event's position, with y running down as in Qt: 95 - 100 =
        // -5. A press or release carries none.
        double dx, dy;
    } steps[] = {
        {QEvent::MouseButtonPress, EventType::LeftMouseDown, {100, 100}, 1001, 0, 0},
        {QEvent::MouseMove, EventType::LeftMouseDragged, {110, 95}, 1002, 10, -5},
        {QEvent::MouseMove, EventType::LeftMouseDragged, {110, 95}, 1002, 10, -5},  // one event read twice
        {QEvent::MouseMove, EventType::LeftMouseDragged, {130, 95}, 1003, 20, 0},
        {QEvent::MouseButtonRelease, EventType::LeftMouseUp, {130, 95}, 1004, 0, 0},
        {QEvent::MouseMove, EventType::MouseMoved, {131, 97}, 1005, 1, 2},
    };
    // Order matters, as each conversion measures from the one before: the last step goes from
    // (130, 95) to (131, 97), giving 1 and 2.
    for (const auto& s : steps) {
        const bool held = s.type == EventType::LeftMouseDragged || s.type == EventType::LeftMouseDown;
        // In Qt a move has no button of its own; a drag shows only in the set of buttons held
        // down.
        QMouseEvent q(s.qtType, QPointF(5, 5), s.global, s.qtType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      held ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        q.setTimestamp(s.stamp);
        const Ref<Event> e = Event::fromQt(q, s.type, nullptr, Point(5, 5));
        EXPECT_DOUBLE_EQ(e->deltaX(), s.dx) << s.stamp;
        EXPECT_DOUBLE_EQ(e->deltaY(), s.dy) << s.stamp;
    }
}
