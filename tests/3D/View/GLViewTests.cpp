// The 3D views: a frame drawn offscreen from the document's camera shows what the scene holds,
// the press, drag and click road, the viewport of a flat view, drops, and the overlay controls'
// focus and routing.
#include "ViewFixture.h"

#include "Classes/3D/Scene/ObjectNodeReadContext.h"
#include "Classes/3D/View/MainGLView.h"
#include "Classes/3D/Scene/RenderContext.h"
#include "Classes/3D/View/CameraTargetManager.h"
#include "Platform/Core/Log.h"
#include "Platform/UI/DragAndDrop.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/Window.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>

using viewtest::DocumentTest;

namespace {
// Records what reaches the navigation controller.
struct RecordingNav final : INavController {
    // The press test resets these by assigning a fresh RecordingNav over the old one, so the
    // view's pointer stays good between cases.
    int downs = 0, drags = 0, ups = 0, keys = 0;
    void doMouseDown(fw::Event*, AccessorDoc&) override { ++downs; }
    void doMouseDragged(fw::Event*, AccessorDoc&) override { ++drags; }
    void doMouseUp(fw::Event*, AccessorDoc&) override { ++ups; }
    // False reports the key as not handled; the count still shows that the key got this far.
    bool doKeyDown(fw::Event*, AccessorDoc&) override { ++keys; return false; }
    void doKeyUp(fw::Event*, AccessorDoc&) override {}
    void doFlagsChanged(fw::Event*, AccessorDoc&) override {}
    void doRotate(fw::Event*, AccessorDoc&) override {}
    void doZoom(fw::Event*, AccessorDoc&) override {}
    void doScrollWheel(fw::Event*, AccessorDoc&) override {}
    void glViewWillResignFirstResponder(AccessorDoc&) override {}
};

// A control that counts what reaches it.
class CountingControl : public GCControl {
    FW_OBJECT(CountingControl, GCControl)
public:
    int downs = 0, focused = 0, resigned = 0, outerKeys = 0;
    fw::Rect frame;
    int sortOffset = 0;
    void setFrame(const fw::Rect& f) { frame = f; }
    void setSortOffset(int offset) { sortOffset = offset; }
    // The hit area is the frame and nothing else, so the tests choose what lies under the cursor
    // by moving frames.
    bool doGetHitByCursor(fw::Point p) override { return fw::pointInRect(p, frame); }
    // A higher offset puts the control nearer the top once the view has sorted its list; with
    // equal offsets the tests avoid overlaps except between parent and child.
    int doGetSortOffset() override { return sortOffset; }
    void doPrepareForDrawing(RenderContext&) override {}
    void doDraw(RenderContext&) override {}
    void mouseDown(fw::Point, AccessorDoc&) override { ++downs; }
    void doBecomeFocusedGCControl(AccessorDoc&) override { ++focused; }
    void doResignFocusedGCControl() override { ++resigned; }
    // Returning false lets the same key go on to the next control and at last to the navigation,
    // which is what the key counts in the focus test rely on.
    bool keyDown(unsigned short, AccessorDoc&) override
    {
        ++outerKeys;
        return false;
    }
};

fw::Ref<fw::Event> mouseAt(fw::EventType type, fw::Point inWindow, int clicks = 1)
{
    return fw::Event::mouseEvent(type, inWindow, 0, 0, nullptr, clicks);
}

// Red must pass 100 and lead both other channels by more than 60, which leaves room for shading
// but shuts out greys: (170, 90, 90) passes, (170, 120, 90) does not, since 170 is below 180.
bool isReddish(QRgb p) { return qRed(p) > 100 && qRed(p) > qGreen(p) + 60 && qRed(p) > qBlue(p) + 60; }
}  // namespace
FW_DEFINE_CLASS(CountingControl, GCControl, fw::NotArchivable)

TEST_F(DocumentTest, AFrameDrawnFromTheCameraShowsTheBuildingAndTurnsWithIt)
{
    GLController* controller = doc->glController();
    ASSERT_NE(controller, nullptr) << "the window's 3D pane has no view";
    MainGLView* view = controller->glView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->scene(), scene);
    // The size fixes the pixels read below: (160, 120) is the middle of a 320 by 240 frame.
    view->setFrameSize(fw::Size(320, 240));
    // The box is centred at height 100 with sides of 200, so it stands on the ground and its
    // middle is level with the camera. Its front face is at z = 100, 600 in front of the eye.
    graph->InsertSubNode(graph, viewtest::colouredBox({0, 100, 0}, {200, 200, 200}, 0.9f, 0.1f, 0.1f));
    viewtest::settle(graph);

    auto placeCamera = [&](float heading) {
        // The setters sit between begin and end so that the scene's camera gets the whole
        // placement together, not one property at a time.
        camera->beginSyncWithTargetImmediately();
        camera->setCenter(fw::Point(0, 700));
        camera->setHeight(100);
        camera->setRotationX(0);
        camera->setRotation(heading);
        camera->endSyncWithTargetImmediately();
        // The expected transform comes from the same values as the setters and tells the wait
        // below when the scene has caught up.
        const pilTransform3D<float> want = CameraTransformFor(fw::Point(0, 700), 100, heading, 0);
        // The scene's camera follows on another thread, so the loop runs until it matches, for 3
        // seconds at most. The z axis tells the headings 0, 90 and 180 apart; the translation
        // shows that the position has arrived too.
        fw::RunLoop::main().runFor(3, [&] {
            ObjectNodeReadContext reading(graph);  // the view thread writes it under the write lock
            ObjectNode* cam = graph->GetActiveCamera();
            return cam && std::fabs(cam->GetTransform().zAxis.z - want.zAxis.z) < 1e-4f &&
                   std::fabs(cam->GetTransform().translation.z - want.translation.z) < 1e-2f;
        });
    };
    // Each call draws anew under its own accessor, which is released before the next camera move.
    auto frame = [&] {
        AccessorDoc a(doc.get(), AccessorReason::AdHocRead, false);
        view->drawFrame(a);
        return view->lastFrame();
    };

    placeCamera(0);  // at (0, 100, 700) looking along -z, at the box
    const QImage facing = frame();
    // The pixel reads below assume one pixel for each point, so a frame of another size ends the
    // test here.
    ASSERT_EQ(facing.size(), QSize(320, 240));
    EXPECT_TRUE(isReddish(facing.pixel(160, 120))) << std::hex << facing.pixel(160, 120);
    // The corner shows that the red comes from the box and not from a frame filled with one
    // colour.
    EXPECT_FALSE(isReddish(facing.pixel(2, 2))) << std::hex << facing.pixel(2, 2);
    facing.save(QDir(QCoreApplication::applicationDirPath()).filePath("view3d_frame.png"));

    placeCamera(180);  // turned round: the box is behind the eye
    const QImage away = frame();
    // The same pixel as before, so the turned camera is the one thing that can have changed it.
    EXPECT_FALSE(isReddish(away.pixel(160, 120))) << std::hex << away.pixel(160, 120);

    placeCamera(90);  // a quarter turn: heading 90 looks along -x, the box is off to the left
    const QImage side = frame();
    EXPECT_FALSE(isReddish(side.pixel(160, 120)));
    // Three frames have been drawn by now, and each must have closed its drawing state.
    EXPECT_FALSE(view->isDrawing());
}

// The global context is taken in the middle of a frame, on the thread that is drawing. If the
// frame held that lock in a way its own thread could not pass, the test would hang here and not
// merely fail.
TEST_F(DocumentTest, AFrameMayMakeGLObjectsWithoutWaitingForItself)
{
    MainGLView* view = doc->glController()->glView();
    view->setFrameSize(fw::Size(64, 48));
    AccessorDoc a(doc.get(), AccessorReason::AdHocRead, false);
    // The frame is opened by hand to get between its start and its end. The context returned here
    // has to go back through endDraw, which takes it over.
    std::unique_ptr<RenderContext> context = view->beginDraw(&a);
    // What textures and shared framebuffers do while drawing: bracket the global context.
    fw::GLContext* global = fw::GLContext::lockGlobalContext();
    // Enter and exit are nested inside the lock and undone in reverse order, so the global context
    // is no longer current when the lock is let go.
    OpenGL::EnterContext(global, OpenGL::kTagGlobalContext);
    OpenGL::ExitContext(global, OpenGL::kTagGlobalContext);
    fw::GLContext::unlockGlobalContext();
    // Leaving the inner context must bring back the view's own one; otherwise the drawing on the
    // next line would have no context or the wrong one.
    EXPECT_EQ(OpenGL::EnteredContext(), view->openGLContext());
    view->drawRect_internal(*context);
    view->endDraw(std::move(context));
    EXPECT_EQ(view->lastFrame().size(), QSize(64, 48));
    // Ending the frame unwinds the last level, so no context stays entered on this thread.
    EXPECT_EQ(OpenGL::EnteredContext(), nullptr);
}

// The same view goes through all four cases, so each one also checks that the release before it
// left no state behind.
TEST_F(DocumentTest, APressBecomesADragBeyondFivePointsAndOnlyAClickOtherwise)
{
    RecordingNav nav;
    auto view = fw::make<MainGLView>();
    // The view is given a bare pointer to nav, which is declared first and therefore outlives it.
    view->initWithFrame_navController_glText(fw::Rect(0, 0, 200, 100), &nav, nullptr);
    view->setScene(scene);
    struct Case {
        double dx;
        bool drags;
    };
    // 5.9 would pass a plain "more than 5" test but must still count as a click, while 6 is a
    // drag. The case of -6 shows that the direction does not matter.
    for (const Case c : {Case{5, false}, Case{5.9, false}, Case{6, true}, Case{-6, true}}) {
        nav = RecordingNav();
        AccessorDoc a(doc.get(), AccessorReason::MouseDown, true);
        view->mouseDown_accessor(mouseAt(fw::EventType::LeftMouseDown, fw::Point(50, 50)).get(), a);
        view->mouseDragged_accessor(mouseAt(fw::EventType::LeftMouseDragged, fw::Point(50 + c.dx, 50)).get(), a);
        EXPECT_EQ(view->mouseDragStarted(), c.drags) << c.dx;
        // The very event that crosses the limit is passed on, so one move of 6 points gives one
        // drag, not zero.
        EXPECT_EQ(nav.drags, c.drags ? 1 : 0) << c.dx;
        view->mouseUp_accessor(mouseAt(fw::EventType::LeftMouseUp, fw::Point(50 + c.dx, 50)).get(), a);
        // The navigation hears the press and the release in every case, whether or not a drag came
        // between.
        EXPECT_EQ(nav.downs, 1);
        EXPECT_EQ(nav.ups, 1);
        EXPECT_FALSE(view->mouseIsDown());
    }
    view->documentWillClose();
}

TEST_F(DocumentTest, AFlatViewGetsAOnePixelViewportAndPointerRecordsAreInBackingPixels)
{
    auto view = fw::make<MainGLView>();
    // The height of 0 is the point of the case: a viewport without height would give the
    // projection a division by zero.
    view->initWithFrame_navController_glText(fw::Rect(0, 0, 120, 0), nullptr, nullptr);
    // Setting up the view makes GL calls, which need a current context. No frame is open here to
    // provide one, so the test enters it itself.
    OpenGL::EnterContext(view->openGLContext(), 1);
    view->setupGLView();
    OpenGL::ExitContext(view->openGLContext(), 1);
    // The viewport counts backing pixels: at a scale of 2, 120 points make 240.
    EXPECT_EQ(view->viewport().width, int(120 * view->viewBackingScale()));
    EXPECT_GE(view->viewport().height, 1);
    view->setFrameSize(fw::Size(120, 80));
    const SceneMouseEvent m = view->sceneMouseEvent(mouseAt(fw::EventType::LeftMouseDown, fw::Point(30, 20), 2).get());
    EXPECT_FLOAT_EQ(m.x, float(30 * view->viewBackingScale()));
    // With a height of 80 a flipped y would give 60; the record keeps 20 times the scale, so y is
    // scaled but not turned over.
    EXPECT_FLOAT_EQ(m.y, float(20 * view->viewBackingScale()));
    // The event was made with two clicks, and the record carries that on as its kind.
    EXPECT_EQ(m.kind, 2);
    view->documentWillClose();
}

TEST_F(DocumentTest, OnlyLibraryItemsAndMaterialsAreDropped)
{
    struct Case {
        QStringList types;
        unsigned op;
    };
    // A library item is copied into the scene, a material is linked to what it lands on, and a
    // foreign type or an empty list is refused.
    const Case cases[] = {{{MainGLView::LibGalleryPboardType}, fw::DragOperationCopy},
                          {{MainGLView::MatGalleryPboardType}, fw::DragOperationLink},
                          {{QStringLiteral("public.file-url")}, fw::DragOperationNone},
                          {{}, fw::DragOperationNone}};
    for (const Case& c : cases)
        EXPECT_EQ(MainGLView::dragOperationForTypes(c.types), c.op) << c.types.join(',').toStdString();
    MainGLView* view = doc->glController()->glView();
    EXPECT_FALSE(view->performDragOperation(nullptr));
    auto empty = fw::make<fw::DraggingInfo>();  // nothing on its pasteboard, no source
    // Without any type on the pasteboard this falls under the last row above, so both entering and
    // dropping must refuse it.
    EXPECT_FALSE(view->performDragOperation(empty.get()));
    EXPECT_EQ(view->draggingEntered(empty.get()), fw::DragOperationNone);
}

TEST_F(DocumentTest, TheControlUnderTheCursorTakesThePressAndFocusFollowsTheTopmost)
{
    RecordingNav nav;
    auto view = fw::make<MainGLView>();
    view->initWithFrame_navController_glText(fw::Rect(0, 0, 300, 200), &nav, nullptr);
    view->setScene(scene);
    auto panel = fw::make<CountingControl>();
    // The panel covers x 10 to 110 and y 10 to 70, the button 20 to 40 both ways inside it, and
    // the other control starts at x 200, clear of both.
    panel->setFrame(fw::Rect(10, 10, 100, 60));
    auto button = fw::make<CountingControl>();
    button->setFrame(fw::Rect(20, 20, 20, 20));
    button->setParent(panel.get());
    auto other = fw::make<CountingControl>();
    other->setFrame(fw::Rect(200, 10, 50, 50));
    AccessorDoc a(doc.get(), AccessorReason::MouseMoved, true);
    view->addControl(panel.get(), &a);
    // A sub-control is announced separately: it can be hit and focused, yet controls() lists just
    // the two top-level ones, as the count of 2 below shows.
    view->subControlWillBeAdded(button.get(), &a);
    view->addControl(other.get(), &a);
    // Capturing starts after the regular additions, so the count of 1 belongs to the repeated one.
    // The capture stays open for the removal at the end.
    fw::LogCapture log;
    view->addControl(panel.get(), &a);
    EXPECT_EQ(log.count("-[GCGLView addControl:accessor:] - control already added : CountingControl"), 1);
    EXPECT_EQ(view->controls().size(), 2u);

    auto moveTo = [&](fw::Point p) { view->forwardMouseMovedInWindow(mouseAt(fw::EventType::MouseMoved, p).get(), a); };
    moveTo(fw::Point(25, 25));  // over the button, inside the panel
    EXPECT_EQ(view->focus(), button.get());
    EXPECT_EQ(button->focused, 1);
    // Focus goes to the deepest control hit, and its parent is told as well.
    EXPECT_EQ(panel->focused, 1);
    moveTo(fw::Point(60, 50));  // the panel only: the button alone resigns
    EXPECT_EQ(view->focus(), panel.get());
    EXPECT_EQ(button->resigned, 1);
    EXPECT_EQ(panel->resigned, 0);
    // The pointer goes back first, so that the button holds the focus when the press comes.
    moveTo(fw::Point(25, 25));
    view->mouseDown_accessor(mouseAt(fw::EventType::LeftMouseDown, fw::Point(25, 25)).get(), a);
    EXPECT_EQ(button->downs, 1);
    EXPECT_EQ(panel->downs, 1);  // and up the chain
    EXPECT_EQ(nav.downs, 0);     // never the navigation
    view->mouseUp_accessor(mouseAt(fw::EventType::LeftMouseUp, fw::Point(25, 25)).get(), a);
    moveTo(fw::Point(220, 30));  // another panel: the whole first chain resigns
    EXPECT_EQ(view->focus(), other.get());
    // Still the panel's first resignation: moving between it and its own button did not count as
    // leaving it.
    EXPECT_EQ(panel->resigned, 1);
    moveTo(fw::Point(150, 150));  // beside every control
    EXPECT_EQ(view->focus(), nullptr);
    view->mouseDown_accessor(mouseAt(fw::EventType::LeftMouseDown, fw::Point(150, 150)).get(), a);
    // The count of 1 comes from this press alone, as the earlier one ended with the controls.
    EXPECT_EQ(nav.downs, 1);
    // Nothing has the focus now, so the key is offered to each top-level control and, as both
    // decline, to the navigation.
    view->keyDown_accessor(fw::Event::keyEvent(fw::EventType::KeyDown, fw::Point(), 0, 0, nullptr, QString("w"), QString("w"), false, 13).get(), a);
    EXPECT_EQ(panel->outerKeys, 1);
    EXPECT_EQ(other->outerKeys, 1);
    EXPECT_EQ(button->outerKeys, 0);  // sub-controls hear keys from their parents
    EXPECT_EQ(nav.keys, 1);

    // The topmost of two overlapping controls takes the focus.
    other->setFrame(fw::Rect(10, 10, 100, 60));
    // The two frames are now the same, so the offset alone decides: 1 lies above the panel's 0.
    other->setSortOffset(1);
    AccessorDoc frameAccessor(doc.get(), AccessorReason::AdHocRead, false);
    view->drawFrame(frameAccessor);  // sorts the flat list into draw order
    // The point (80, 60) is inside both panels but outside the button, so no sub-control can win.
    moveTo(fw::Point(80, 60));
    EXPECT_EQ(view->focus(), other.get());

    view->subControlWillBeRemoved(button.get());
    view->documentWillClose();
    // Closing has emptied the list, which is why removing the panel afterwards finds nothing and
    // logs it.
    EXPECT_TRUE(view->controls().empty());
    view->removeControl(panel.get());
    EXPECT_TRUE(log.contains("-[GCGLView removeControl:] - control already removed : CountingControl"));
}

TEST(GCGLViewGeometry, TheFrustumCentreProjectsToTheViewportCentre)
{
    // With the identity, the range -1 to 1 maps straight onto the viewport: x = 0 gives 10 + 200 /
    // 2 = 110 and y = 0 gives 20 + 100 / 2 = 70.
    pilTransform3D<float> projection;  // identity: clip space is world space
    const pilRectangle<int> viewport(10, 20, 200, 100);
    const pilVector3D<float> c = GCGLView::convert3DTo2D({0, 0, 0}, projection, viewport);
    EXPECT_FLOAT_EQ(c.x, 110);
    EXPECT_FLOAT_EQ(c.y, 70);
    const pilVector3D<float> corner = GCGLView::convert3DTo2D({1, -1, 0.5f}, projection, viewport);
    EXPECT_FLOAT_EQ(corner.x, 210);
    // y = -1 lands on the viewport's own origin, 20, so the result is not flipped to a downward y.
    EXPECT_FLOAT_EQ(corner.y, 20);
    // Depth passes through as it is; a mapping to the range 0 to 1 would give 0.75.
    EXPECT_FLOAT_EQ(corner.z, 0.5f);
}

TEST(GLViewFrame, TheWindowShowsTheFrameOpaqueWithItsOwnColours)
{
    // What a translucent wall leaves in the frame: colours with alpha below one.
    QImage frame(4, 2, QImage::Format_RGBA8888);
    // Alpha 0 is the hardest case: a conversion through premultiplied colours would turn these
    // pixels black and lose 200, 120, 40.
    frame.fill(QColor(200, 120, 40, 0));
    // One half-transparent pixel shows that colours are not darkened by their alpha either: red
    // must stay 10, not become 5.
    frame.setPixelColor(1, 1, QColor(10, 20, 30, 128));
    const QImage shown = GLView::opaqueFrame(frame);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            const QColor c = shown.pixelColor(x, y), want = frame.pixelColor(x, y);
            EXPECT_EQ(c.alpha(), 255) << x << "," << y;
            EXPECT_EQ(c.red(), want.red());
            EXPECT_EQ(c.green(), want.green());
            EXPECT_EQ(c.blue(), want.blue());
        }
}
