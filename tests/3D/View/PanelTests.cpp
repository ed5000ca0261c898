// The overlay control tree and the navigation panels over a real 3D view: the tree's add,
// remove, flush, recursion, draw order and keys; the panels' size and placement; the press,
// drag and release of every area routed by the view to the right camera motion, animation or
// focus-controller step (recorded by doubles); the tooltips, which follow a resize; the fade
// under the cursor; the focus areas' timers; and a picture of the walk panel over a furnished flat.
#include "ViewFixture.h"

#include "Classes/3D/Scene/RenderContext.h"
#include "Classes/3D/View/FlyPanelAreas.h"
#include "Classes/3D/View/FocusPanelAreas.h"
#include "Classes/3D/View/GCGLView.h"
#include "Classes/3D/View/INavPanelControllers.h"
#include "Classes/3D/View/MainGLView.h"
#include "Classes/3D/View/NavigationPanel.h"
#include "Classes/3D/View/WalkPanelAreas.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/Core/Seam.h"
#include "Platform/UI/Application.h"
#include "bench/LightFlat.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>

#include <string>

using viewtest::DocumentTest;

namespace {

// Tests the overlay controls and navigation panels mostly by comparing one ordered text log with
// expected lines. PanelTest swaps the camera's move and animation managers for doubles that write
// to this log, and hands its panels recording controllers that do the same. Synthesized mouse
// events enter through the view, which passes them to the area under the pointer, and what that
// area calls ends up in the log. Time comes from a fake clock and timer handlers are called by
// hand, so steps and fades have exact values. The closing tests use the document's own view
// instead, one of them comparing pixels of drawn frames.
std::string fmt2(float v)
{
    char b[32];
    // Adding 0.0f turns a negative zero into a plain one, so an intensity of -0.0f is logged as
    // 0.00. A small negative value such as -0.004 still prints as -0.00.
    std::snprintf(b, sizeof b, "%.2f", double(v + 0.0f));
    return b;
}

const char* motionName(CameraMotion m)
{
    // The enum value is the index, so the order here must follow CameraMotion; the 14 names cover
    // the values 0 to 13.
    static const char* names[] = {"StraveX", "StraveX-", "StraveY", "StraveY-", "StraveZ", "StraveZ-", "RotateX",
                                  "RotateX-", "RotateY", "RotateY-", "AlongX", "AlongX-", "AlongZ", "AlongZ-"};
    return names[int(m)];
}

// One log of everything the doubles hear, in order.
std::vector<std::string>* gLog = nullptr;
// Without a log the line is dropped. That is the case in the picture test at the end, which uses
// the recording controllers without the PanelTest fixture that sets gLog.
void note(const std::string& s)
{
    if (gLog)
        gLog->push_back(s);
}

// Takes the place of the camera's move manager. It writes down which motion begins or ends and how
// strongly, and leaves the camera where it is; the sender and the accessor are not recorded.
class RecordingMoveManager : public ICameraMoveManager {
    FW_OBJECT(RecordingMoveManager, ICameraMoveManager)
public:
    void beginMotion(CameraMotion m, float v, fw::Object*, AccessorServices*) override
    {
        note(std::string("begin ") + motionName(m) + " " + fmt2(v));
    }
    void endMotion(CameraMotion m, fw::Object*, AccessorServices*) override { note(std::string("end ") + motionName(m)); }
    void documentWillClose(AccessorServices*) override {}
    void appWillResignActive(AccessorServices*) override {}
};

// Takes the place of the camera's animation manager. The operations the panel buttons are tested
// for are logged; the empty ones leave no trace, so a call to one of them would not show up in an
// expected list.
class RecordingAnimationManager : public ICameraAnimationManager {
    FW_OBJECT(RecordingAnimationManager, ICameraAnimationManager)
public:
    bool isAnimating() override { return false; }
    void animateTo_rotateTo(CameraVector, CameraVector) override {}
    void animateToHeight_angle(float, float) override {}
    void animateToBirdPerspective() override { note("animateToBirdPerspective"); }
    void animateToHumanPerspective() override { note("animateToHumanPerspective"); }
    void animateToHumanPerspective_HeightOnly() override {}
    void animateToCenterOnScreen() override { note("animateToCenterOnScreen"); }
    void focusSingleSelection(AccessorServices*) override {}
    void focusSelectable(Selectable*, AccessorServices*) override {}
    void focusSelectedItems(const std::vector<fw::Ref<GraphicsBaseObject>>& items, AccessorServices*) override
    {
        // The number of items is logged, not which ones they are.
        note("focusSelectedItems " + std::to_string(items.size()));
    }
    void focusPoint_rotation_rotationX(CameraVector, float, float) override {}
    void flyAroundSelection(AccessorServices*) override { note("flyAroundSelection"); }
    void flyAroundSelectable(Selectable*, AccessorServices*) override {}
    void cancelActiveAnimations_endSuspend(AccessorServices*, bool) override {}
    void documentWillClose(AccessorServices*) override {}
};

// Plays the mode controller for the walk and fly panels. It keeps the areas it is given as plain
// pointers, which do not keep them alive, and gives them up when the panel says it will
// disconnect.
struct RecordingModeController final : INavPanelModeController {
    std::vector<GCNavArea*> areas;
    void connectWithEyeArea_moveArea_straveArea_buttons(GCWalkEyeArea* e, GCWalkMoveArea* m, GCWalkStraveArea* s,
                                                        GCWalkButtons* b) override
    {
        areas = {e, m, s, b};
        note("connectWalk");
    }
    void connectWithEyeArea_moveArea_heightArea_buttons(GCFlyEyeArea* e, GCFlyMoveArea* m, GCFlyHeightArea* h,
                                                        GCWalkButtons* b) override
    {
        areas = {e, m, h, b};
        note("connectFly");
    }
    void didConnectToControls() override
    {
        // The areas are switched on here, once all of them have been handed over. The focus cross
        // test shows what an inactive area does: it accepts the press but moves nothing.
        for (GCNavArea* a : areas)
            a->setActive(true);
        note("didConnect");
    }
    void willDisconnectFromControls() override
    {
        areas.clear();
        note("willDisconnect");
    }
    void beginGLNavigationDragging(AccessorDoc&) override { note("beginDrag"); }
    void endGLNavigationDragging(AccessorDoc&) override { note("endDrag"); }
};

// Plays the controller behind the focus panel. Steps are logged with the value the area passes,
// which makes both the direction and the amount of a tick visible.
struct RecordingFocusController final : INavPanelFocusController {
    GCFocusMove* move = nullptr;
    GCFocusAutoRotate* autoRotate = nullptr;
    // Set to true to act as a controller that no longer exists while the panel's areas are still
    // there.
    bool gone = false;
    // Multiplies the auto rotation: with 3, a basic step of -0.7 arrives as -2.10.
    float speedFactor = 3;
    // Hands out the controller on request, or null once gone is set. An area holding this
    // reference has to fetch before use and cope with null.
    struct Ref final : INavPanelFocusControllerRef {
        RecordingFocusController* c;
        explicit Ref(RecordingFocusController* c) : c(c) {}
        INavPanelFocusController* Fetch() override { return c->gone ? nullptr : c; }
    };
    void connectWithMoveControl_autoRotateControl(GCFocusMove* m, GCFocusAutoRotate* a) override
    {
        move = m;
        autoRotate = a;
        note("connectFocus");
    }
    void didConnectToControls() override
    {
        move->setActive(true);
        autoRotate->setActive(true);
        note("didConnect");
    }
    void willDisconnectFromControls() override { note("willDisconnect"); }
    std::unique_ptr<INavPanelFocusControllerRef> createFetchRef() override { return std::make_unique<Ref>(this); }
    void prepareMouseDown(AccessorDoc&) override { note("prepareMouseDown"); }
    void prepareMouseUp(AccessorDoc&) override { note("prepareMouseUp"); }
    void rotateHorizontal(float s, AccessorDoc&) override { note("rotateHorizontal " + fmt2(s)); }
    void rotateVertical(float s, AccessorDoc&) override { note("rotateVertical " + fmt2(s)); }
    void zoom(float s, AccessorDoc&) override { note("zoom " + fmt2(s)); }
    float getAutorotateSpeedFactor() override { return speedFactor; }
};

// The point is in window coordinates. PanelTest's view has no parent and its origin is at (0, 0),
// so view points can be passed unchanged there; a test on the document's view has to convert them
// first.
fw::Ref<fw::Event> panelMouseAt(fw::EventType type, fw::Point p)
{
    return fw::Event::mouseEvent(type, p, 0, 0, nullptr, 1);
}

// A control that records what reaches it into the shared log, with its name.
class TreeControl : public GCControl {
    FW_OBJECT(TreeControl, GCControl)
public:
    std::string name;
    bool handlesKeys = false;
    int keys = 0;
    int doGetSortOffset() override { return sortOffset; }
    float doGetZOffset() override { return zOffset; }
    // The hit test uses the frame alone, so a test that wants the cursor to find this control has
    // to set one first.
    bool doGetHitByCursor(fw::Point p) override { return fw::pointInRect(p, frame); }
    void doPrepareForDrawing(RenderContext&) override {}
    void doDraw(RenderContext&) override {}
    void unprepare() override
    {
        // Logged before the base class does its work, which unprepares the subcontrols. A parent's
        // line therefore stands ahead of those of its children.
        note("unprepare " + name);
        GCControl::unprepare();
    }
    void doResignFocusedGCControl() override { note("resign " + name); }
    bool keyDown(unsigned short, AccessorDoc&) override
    {
        // Counted whether or not the key is handled, so the sum over a tree tells how many
        // controls were asked.
        ++keys;
        return handlesKeys;
    }
    int sortOffset = 0;
    float zOffset = 0;
    fw::Rect frame;
};

}  // namespace
FW_DEFINE_CLASS(RecordingMoveManager, ICameraMoveManager, fw::NotArchivable)
FW_DEFINE_CLASS(RecordingAnimationManager, ICameraAnimationManager, fw::NotArchivable)
FW_DEFINE_CLASS(TreeControl, GCControl, fw::NotArchivable)

namespace {
// A selectable that reports meshes, which is what the inspector panel's visibility asks of a
// selection; the camera does not meet that condition.
class MeshedItem : public Selectable {
    FW_OBJECT(MeshedItem, Selectable)
public:
    bool selectableHasMeshes() override { return true; }
};
}  // namespace
FW_DEFINE_CLASS(MeshedItem, Selectable, fw::NotArchivable)

namespace {

// Builds a view of its own, apart from the one the document's controller holds, and shows it the
// document's scene. The recording controllers are plain members that the panels point to, so the
// view has to give up its panel before the fixture is destroyed.
class PanelTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        gLog = &log;
        view = fw::make<MainGLView>();
        view->initWithFrame_navController_glText(fw::Rect(0, 0, 800, 600), nullptr, nullptr);
        view->setScene(scene);
        view->setDocument(doc.get());
        CameraRepRefs* refs = camera->cameraRepRefs();
        ASSERT_NE(refs, nullptr);
        // The camera's real managers are held here so that TearDown can put them back.
        savedMove = refs->moveManager;
        savedAnimation = refs->animationManager;
        refs->moveManager = fw::make<RecordingMoveManager>();
        refs->animationManager = fw::make<RecordingAnimationManager>();
    }
    void TearDown() override
    {
        // The order matters. The view closes while the doubles and the log are still there to be
        // called; then the real managers return, the log pointer is cleared before the vector it
        // points to goes away, and the document is torn down last.
        view->documentWillClose();
        CameraRepRefs* refs = camera->cameraRepRefs();
        refs->moveManager = savedMove;
        refs->animationManager = savedAnimation;
        gLog = nullptr;
        view = nullptr;
        DocumentTest::TearDown();
    }

    // Shows the walk panel for kind 0, the fly panel for 1 and the focus panel for anything else,
    // replacing the panel shown before. Position mode 2 puts it at the right edge and 1 in the
    // middle of the view's width.
    GCNavPanel* addPanel(int kind, int positionMode = 2)
    {
        AccessorDoc a(doc.get(), AccessorReason::MouseMoved, true);
        // Kept in the fixture because a test may build another panel with the same visibility
        // object.
        navVis = SimpleNavVis::navVis(view.get());
        GCNavPanel* panel = kind == 0   ? view->addNavPanelWalk(&modes, positionMode, navVis.get(), &a)
                            : kind == 1 ? view->addNavPanelFly(&modes, positionMode, navVis.get(), &a)
                                        : view->addNavPanelFocus(&focus, positionMode, navVis.get(), &a);
        // Drops the lines written while connecting, so a test starts with an empty log. Tests
        // about connecting call the view's own methods instead.
        log.clear();
        return panel;
    }
    void moveTo(fw::Point p, AccessorDoc& a) { view->forwardMouseMovedInWindow(panelMouseAt(fw::EventType::MouseMoved, p).get(), a); }
    // Moves the pointer there first: the move gives the control under it the focus, and the press
    // is then delivered to that control.
    void press(fw::Point p, AccessorDoc& a)
    {
        moveTo(p, a);
        view->mouseDown_accessor(panelMouseAt(fw::EventType::LeftMouseDown, p).get(), a);
    }
    void drag(fw::Point p, AccessorDoc& a) { view->mouseDragged_accessor(panelMouseAt(fw::EventType::LeftMouseDragged, p).get(), a); }
    void release(fw::Point p, AccessorDoc& a) { view->mouseUp_accessor(panelMouseAt(fw::EventType::LeftMouseUp, p).get(), a); }

    std::vector<std::string> log;
    fw::Ref<MainGLView> view;
    fw::Ref<INavVis> navVis;
    RecordingModeController modes;
    RecordingFocusController focus;
    viewtest::FakeClock clock;
    fw::Ref<ICameraMoveManager> savedMove;
    fw::Ref<ICameraAnimationManager> savedAnimation;
};

}  // namespace

// ---------------------------------------------------------------------------
// The control tree

TEST_F(PanelTest, TheTreeRefusesMisuseFlushesInReverseAndRecursesOnlyWhereItShould)
{
    AccessorDoc a(doc.get(), AccessorReason::MouseMoved, true);
    auto parent = fw::make<TreeControl>();
    auto child = fw::make<TreeControl>();
    fw::LogCapture capture;
    parent->addSubcontrol(child.get(), &a);  // the parent is not in a view yet
    EXPECT_TRUE(capture.contains("-[GCControl addSubcontrol:accessor:] - _glView == NULL ( add subcontrols only if parent already added! )"));
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_TRUE(parent->subcontrols().empty());

    // Joining the view is what allows the parent to take subcontrols; the same call was refused
    // above.
    view->addControl(parent.get(), &a);
    std::vector<fw::Ref<TreeControl>> kids;
    for (const char* n : {"A", "B", "C"}) {
        auto k = fw::make<TreeControl>();
        k->name = n;
        parent->addSubcontrol(k.get(), &a);
        kids.push_back(k);
    }
    // Adding B a second time is logged and leaves the list at three entries.
    parent->addSubcontrol(kids[1].get(), &a);
    EXPECT_TRUE(capture.contains("-[GCControl addSubcontrol:accessor:] - already contained"));
    EXPECT_EQ(parent->subcontrols().size(), 3u);
    EXPECT_EQ(kids[0]->parent(), parent.get());
    // The flat list counts the parent along with its three children.
    EXPECT_EQ(view->controlsFlatInDrawOrder().size(), 4u);

    auto grandchild = fw::make<TreeControl>();
    kids[2]->addSubcontrol(grandchild.get(), &a);
    // The fraction and the active state pass down through all levels, here from the parent over C
    // to the grandchild. A highlight set directly stays on its one control.
    parent->setFractionRecursively(0.3f);
    EXPECT_FLOAT_EQ(grandchild->fraction(), 0.3f);
    kids[0]->_setHighlight(0.7f);
    EXPECT_FLOAT_EQ(kids[0]->highlight(), 0.7f);
    EXPECT_FLOAT_EQ(parent->highlight(), 0.0f);
    parent->setActive(false);
    EXPECT_FALSE(grandchild->active());

    // Keys reach every control, and a grandchild that handles one makes the whole walk answer yes.
    grandchild->handlesKeys = true;
    EXPECT_TRUE(parent->outerKeyDown(13, a));
    // One visit each for the parent, A, B, C and the grandchild makes 5.
    EXPECT_EQ(parent->keys + kids[0]->keys + kids[1]->keys + kids[2]->keys + grandchild->keys, 5);
    grandchild->handlesKeys = false;
    EXPECT_FALSE(parent->outerKeyDown(13, a));

    // This child was refused at the start, so there is nothing to remove and the call is logged.
    parent->removeSubcontrol(child.get());
    EXPECT_TRUE(capture.contains("-[GCControl removeSubcontrol:] - not contained"));
    grandchild->name = "G";
    log.clear();
    parent->flushSubcontrols();
    // The last one added goes first. G appears right after C because C unprepares its own
    // subcontrols before the flush goes on to B.
    EXPECT_EQ(log, (std::vector<std::string>{"unprepare C", "unprepare G", "unprepare B", "unprepare A"}));
    EXPECT_TRUE(kids[2]->subcontrols().empty());
    EXPECT_EQ(kids[0]->parent(), nullptr);
    EXPECT_EQ(view->controlsFlatInDrawOrder().size(), 1u);
    view->removeControl(parent.get());
    (void)child->didUnprepare();
    child->unprepare();  // never added: it logs and is let go quietly
}

TEST_F(PanelTest, ControlsSortBySortOffsetThenLargerZFirst)
{
    auto a = fw::make<TreeControl>(), b = fw::make<TreeControl>();
    a->sortOffset = 101, b->sortOffset = 100;
    a->zOffset = 0, b->zOffset = 5;
    // A result of -1 means drawn earlier. The sort offset decides first: b with 100 precedes a
    // with 101, although by z alone b's 5 against 0 would be compared.
    EXPECT_EQ(b->compareToGCControl(a.get()), -1);
    EXPECT_EQ(a->compareToGCControl(b.get()), 1);
    a->sortOffset = b->sortOffset = 100;
    a->zOffset = 0.5f, b->zOffset = 0;
    EXPECT_EQ(a->compareToGCControl(b.get()), -1);  // the higher one is drawn first, below
    b->zOffset = 0.5f;
    EXPECT_EQ(a->compareToGCControl(b.get()), 0);
    // Neither control ever joined a view, so no view will unprepare them; the test does it before
    // they are released.
    a->unprepare();
    b->unprepare();
}

TEST_F(PanelTest, FadesLastAsLongAsTheDistanceTimesTheSpeedFactorAndTheFlashPeaksAtTheMiddle)
{
    AccessorDoc a(doc.get(), AccessorReason::MouseMoved, true);
    auto c = fw::make<TreeControl>();
    view->addControl(c.get(), &a);
    GCAnimator* animator = view->gcAnimator();
    // Reads the length of the newest animation, which stands at the end of the animator's list.
    auto duration = [&] { return animator->animations().back()->toTime() - animator->animations().back()->fromTime(); };
    c->setFractionRecursively(0.25f);
    // Showing fades to 1. From 0.25 that is a distance of 0.75, and with a speed factor of 1 it
    // takes 0.75 seconds.
    c->setHidden(false);
    EXPECT_NEAR(duration(), 0.75, 1e-6);
    c->setFractionRecursively(0);
    // The distance is 1 and the factor 2, hence two seconds.
    c->animateFractionTo(1, 2);
    EXPECT_NEAR(duration(), 2.0, 1e-6);
    EXPECT_EQ(animator->animations().size(), 1u);  // the same action: replaced
    c->setHidden(true);  // from 0 to 0: a zero-length fade
    EXPECT_NEAR(duration(), 0.0, 1e-9);
    // The zero-length fade needs a tick to finish, even though the clock has not moved.
    animator->handleTimer(nullptr);
    EXPECT_EQ(c->fraction(), 0.0f);

    c->animateHighlight();
    std::vector<float> seen;
    for (int i = 0; i < 4; ++i) {
        // The flash lasts one second. Quarter steps find it at 0.5 on the way up, at 1 in the
        // middle, at 0.5 on the way down and at 0 at the end.
        clock.now += 0.25;
        animator->handleTimer(nullptr);
        seen.push_back(c->highlight());
    }
    EXPECT_NEAR(seen[0], 0.5f, 1e-5);
    EXPECT_NEAR(seen[1], 1.0f, 1e-5);
    EXPECT_NEAR(seen[2], 0.5f, 1e-5);
    EXPECT_EQ(seen[3], 0.0f);

    // Starts a fade that is still running when the control is removed on the next line.
    c->animateFractionTo(1);
    view->removeControl(c.get());  // its animations go with it
    EXPECT_TRUE(animator->animations().empty());
}

TEST_F(PanelTest, RemovingAFocusedSubcontrolMakesItResignBeforeItIsUnprepared)
{
    AccessorDoc a(doc.get(), AccessorReason::MouseMoved, true);
    auto parent = fw::make<TreeControl>();
    parent->name = "P";
    parent->frame = fw::Rect(0, 0, 200, 200);
    view->addControl(parent.get(), &a);
    auto child = fw::make<TreeControl>();
    child->name = "C";
    child->frame = fw::Rect(10, 10, 20, 20);
    parent->addSubcontrol(child.get(), &a);
    // The point lies in both frames, and the focus goes to the child, the deeper of the two. The
    // parent still answers that it has the focus, since one of its subcontrols holds it.
    moveTo(fw::Point(15, 15), a);
    ASSERT_EQ(view->focus(), child.get());
    EXPECT_TRUE(parent->hasFocus());
    log.clear();
    parent->removeSubcontrol(child.get());
    // The child hears about losing the focus while it is still prepared; the reverse order would
    // call into a control already taken apart.
    EXPECT_EQ(log, (std::vector<std::string>{"resign C", "unprepare C"}));
}

// ---------------------------------------------------------------------------
// Panels: size, placement, visibility

TEST_F(PanelTest, PanelsMeasureTheirAreasAndSitAtTheBottomOfTheView)
{
    struct Case {
        int kind, mode;
        double viewWidth;
        fw::Size size;
        fw::Point offset;
    };
    // In mode 2 the walk panel starts at 800 - 166 - 10 = 624. In mode 1 it is centred: (800 -
    // 166) / 2 = 317. A width of 801 gives 317.5, which is rounded up to 318, and the focus
    // panel's 329.5 becomes 330 in the same way.
    for (const Case& c : {Case{0, 2, 800, {166, 181}, {624, 10}}, Case{0, 1, 800, {166, 181}, {317, 10}},
                          Case{0, 1, 801, {166, 181}, {318, 10}}, Case{1, 2, 800, {199, 186}, {591, 10}},
                          Case{2, 1, 800, {141, 107}, {330, 10}}}) {
        view->setFrameSize(fw::Size(c.viewWidth, 600));
        GCNavPanel* panel = addPanel(c.kind, c.mode);
        EXPECT_EQ(panel->calculateSize(), c.size) << c.kind << " " << c.mode;
        EXPECT_EQ(panel->calculateOffset(), c.offset) << c.kind << " " << c.mode << " " << c.viewWidth;
    }
    view->setFrameSize(fw::Size(800, 600));
    GCNavPanel* walk = addPanel(0, 2);
    // Starting from values far outside the view lets the first area set all four limits.
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (GCNavArea* area : walk->areas()) {
        minX = std::min(minX, area->bounds().minX());
        minY = std::min(minY, area->bounds().minY());
        maxX = std::max(maxX, area->bounds().maxX());
        maxY = std::max(maxY, area->bounds().maxY());
    }
    // The box around the placed areas has the measured size of 166 by 181. Its corner is not the
    // panel's offset of (624, 10) but lies 8 points further left and 11 higher.
    EXPECT_EQ(fw::Rect(minX, minY, maxX - minX, maxY - minY), fw::Rect(616, 21, 166, 181));

    auto odd = fw::make<GCNavPanelFocus>();
    // Position mode 3 has no placement. The panel logs that and leaves its areas at the
    // coordinates they have inside the panel.
    odd->initWithPositionMode_navVis_controller(3, navVis.get(), &focus);
    AccessorDoc a(doc.get(), AccessorReason::MouseMoved, true);
    fw::LogCapture capture;
    view->addControl(odd.get(), &a);
    EXPECT_TRUE(capture.contains("-[GCNavPanel calculateOffset] - unhandled position mode : 3"));
    EXPECT_EQ(odd->areas()[0]->bounds(), fw::Rect(12, 13, 93, 101));  // unmoved
    view->removeControl(odd.get());
}

TEST_F(PanelTest, ThePanelFadesOutWhenTheCursorLeavesTheViewAndInWhenItComesBack)
{
    GCNavPanel* panel = addPanel(0);
    EXPECT_EQ(panel->fraction(), 1.0f);  // the cursor (0, 0) is inside
    AccessorDoc a(doc.get(), AccessorReason::MouseMoved, true);
    GCAnimator* animator = view->gcAnimator();
    moveTo(fw::Point(100, 100), a);
    EXPECT_TRUE(panel->underCursor());
    animator->handleTimer(nullptr);
    moveTo(fw::Point(-5, 100), a);
    EXPECT_FALSE(panel->underCursor());
    // Half of a one-second fade from 1 to 0 has passed, so the panel stands at 0.5, and its areas
    // with it.
    clock.now += 0.5;
    animator->handleTimer(nullptr);
    EXPECT_NEAR(panel->fraction(), 0.5f, 1e-5);
    for (GCNavArea* area : panel->areas())
        EXPECT_NEAR(area->fraction(), 0.5f, 1e-5);
    moveTo(fw::Point(100, 100), a);  // back in the middle of the fade: from 0.5, for half a second
    clock.now += 0.25;
    animator->handleTimer(nullptr);
    EXPECT_NEAR(panel->fraction(), 0.75f, 1e-5);
    // Runs 0.25 seconds past the end of the fade. The fraction stops at exactly 1, and the
    // animator gives up its timer once nothing is left to animate.
    clock.now += 0.5;
    animator->handleTimer(nullptr);
    EXPECT_EQ(panel->fraction(), 1.0f);
    EXPECT_FALSE(animator->hasTimer());

    // The application's activation asks again at the last pointer position (a press beside the
    // panel moves it without telling the panel).
    moveTo(fw::Point(300, 300), a);
    view->mouseDown_accessor(panelMouseAt(fw::EventType::LeftMouseDown, fw::Point(-5, 100)).get(), a);
    view->mouseUp_accessor(panelMouseAt(fw::EventType::LeftMouseUp, fw::Point(-5, 100)).get(), a);
    // The panel still believes the pointer is inside, because the press did not reach it. The
    // notification below makes it look at the stored position again.
    EXPECT_TRUE(panel->underCursor());
    fw::NotificationCenter::defaultCenter().postNotification(fw::ApplicationDidResignActiveNotification, nullptr);
    EXPECT_FALSE(panel->underCursor());
}

TEST(NavVis, TheBuildingPanelShowsOverTheViewOrItsBarUnlessSomethingElseIsGoingOn)
{
    // The view covers the window's heights 100 to 400 and the bar those from 70 to 100. Test
    // points are in view coordinates, so y = -15 is 85 in the window, on the bar, while y = -45 is
    // 55 and below both.
    auto window = fw::make<fw::View>();
    window->initWithFrame(fw::Rect(0, 0, 400, 400));
    auto glView = fw::make<fw::View>();
    glView->initWithFrame(fw::Rect(0, 100, 400, 300));
    auto bar = fw::make<fw::View>();
    bar->initWithFrame(fw::Rect(0, 70, 400, 30));
    window->addSubview(glView);
    window->addSubview(bar);
    // A document reduced to what the visibility rule asks for; each case sets the answers through
    // the fields.
    struct Document final : INavVisDocument {
        fw::View *view, *bar;
        bool dragging = false, material = false, library = false;
        // 0 shows the plan and the 3D view together, 1 the plan alone, 2 the 3D view alone.
        int toggle = 0;
        fw::View* mainGLView() override { return view; }
        fw::View* barContainer() override { return bar; }
        bool inGLNavigationDragging() override { return dragging; }
        int toggleState2D3D() override { return toggle; }
        bool materialGalleryIsInDragSession() override { return material; }
        bool libraryGalleryIsInDragSession() override { return library; }
    } d;
    d.view = glView.get();
    d.bar = bar.get();
    // The object holds on to d and asks it again at every check, which is why changing the fields
    // between cases is enough.
    auto vis = BuildingNavVis::navVis(&d);
    struct Case {
        fw::Point p;
        bool dragging;
        int toggle;
        bool material, library, visible;
    };
    // A camera drag outweighs the pointer's position, so the panel does not vanish when the drag
    // leaves the view. A hidden 3D view or a gallery drag hides the panel even with the pointer
    // inside.
    for (const Case& c : {Case{{200, 150}, false, 0, false, false, true},   // in the view
                          Case{{400, 300}, false, 0, false, false, true},   // on its corner
                          Case{{200, -15}, false, 0, false, false, true},   // on the bar below it
                          Case{{200, -45}, false, 0, false, false, false},  // beside both
                          Case{{200, -45}, true, 0, false, false, true},    // beside both, but dragging the camera
                          Case{{200, 150}, false, 2, false, false, true},   // the 3D view alone
                          Case{{200, 150}, false, 1, false, false, false},  // the plan alone
                          Case{{200, 150}, false, 0, true, false, false},   // a material drag
                          Case{{200, 150}, false, 0, false, true, false}}) {  // a library drag
        d.dragging = c.dragging;
        d.toggle = c.toggle;
        d.material = c.material;
        d.library = c.library;
        EXPECT_EQ(vis->visibleForViewPos(c.p), c.visible) << c.p.x << ", " << c.p.y;
    }
    fw::LogCapture capture;
    // A missing bar is reported when the object is created, not at the first check.
    d.bar = nullptr;
    BuildingNavVis::navVis(&d);
    EXPECT_TRUE(capture.contains("+[BuildingNavVis navVis:] - _barContainer == NULL"));
}

TEST(NavPanelInitialisers, PlainInitialisersAreRefused)
{
    // Each message carries the class of the object itself, not of the base class whose initialiser
    // was called, so a log line tells which subclass was set up wrongly.
    fw::LogCapture capture;
    auto panel = fw::make<GCNavPanelWalk>();
    panel->init();
    auto area = fw::make<GCWalkStraveArea>();
    area->init();
    auto vis = fw::make<SimpleNavVis>();
    vis->init();
    auto animation = fw::make<GCLinearAnimation>();
    animation->init();
    EXPECT_TRUE(capture.contains("-[GCNavPanel init] - invalid initializer! ('GCNavPanelWalk')"));
    EXPECT_TRUE(capture.contains("-[GCNavArea init] - invalid initializer! ('GCWalkStraveArea')"));
    EXPECT_TRUE(capture.contains("-[INavVis init] - invalid initializer! ('SimpleNavVis')"));
    EXPECT_TRUE(capture.contains("-[GCAnimation init] - invalid initializer! ('GCLinearAnimation')"));
    panel->unprepare();
    area->unprepare();
}

TEST_F(PanelTest, TheInspectorPanelNeedsASelectionWithMeshesAndThePanelWithoutVisibilityLogs)
{
    auto vis = InspectorNavVis::navVis_document(view.get(), doc.get());
    EXPECT_FALSE(vis->visibleForViewPos(fw::Point(10, 10)));  // nothing selected
    {
        AccessorDoc a(doc.get(), AccessorReason::MouseMoved, true);
        // The accessor's selection is replaced for this block and put back at its end, before the
        // accessor goes out of scope.
        const fw::Ref<fw::Array> kept = a.newSelection;
        a.newSelection = fw::make<fw::Array>();
        a.newSelection->addObject(fw::Value(camera));  // the camera has no meshes
        EXPECT_FALSE(InspectorNavVis::_selectionIsValid(a));
        auto item = fw::make<MeshedItem>();
        a.newSelection->addObject(fw::Value(item.get()));
        EXPECT_TRUE(vis->visibleForViewPos(fw::Point(10, 10)));  // asks the accessor in effect
        // The view is 600 high and a point exactly on its upper edge is already outside here.
        // BuildingNavVis in the test above still accepts the corner of its view.
        EXPECT_FALSE(vis->visibleForViewPos(fw::Point(10, 600)));  // beside the view
        a.newSelection = kept;
    }
    auto panel = fw::make<GCNavPanelWalk>();
    fw::LogCapture capture;
    // The missing visibility object is logged but does not stop the initialiser; the update below
    // then logs once more instead of using the null pointer.
    panel->initWithPositionMode_navVis_controller(2, nullptr, &modes);
    EXPECT_TRUE(capture.contains("-[GCNavPanel initWithPositionMode:navVis:] - pNavVis == NULL"));
    panel->updateVisibilityWithCursorPosInView(fw::Point(1, 1));
    EXPECT_TRUE(capture.contains("-[GCNavPanel updateVisibilityWithCursorPosInView:] - _navVis == NULL"));
    panel->unprepare();
}

// ---------------------------------------------------------------------------
// Areas: every press reaches the right operation

TEST_F(PanelTest, EachAreaDrivesItsOwnCameraMotionOrAnimation)
{
    // Points relative to the area's origin; the walk and fly panels sit at (624, 10) and (591, 10).
    struct Case {
        const char* what;
        int kind, area;
        fw::Point down, up;
        // The whole log from press to release, in order. An empty list means that the area took
        // the press but started nothing.
        std::vector<std::string> expected;
    };
    // The circles are 90 points wide with their middle at 45, so 67.5 gives (67.5 - 45) / 45 =
    // 0.50. Walking forward is a negative StraveZ, which is why pressing above the middle logs
    // -0.50. A button acts on release, and then only if the release is on the button that was
    // pressed.
    const std::vector<Case> cases = {
        {"walk circle straight up: forward, no turning", 0, 1, {44, 67.5}, {44, 67.5},
         {"beginDrag", "end RotateY", "begin StraveZ -0.50", "begin RotateY 0.00", "endDrag", "end StraveZ", "end RotateY"}},
        {"walk circle at 45 degrees: turns and walks", 0, 1, {67.5, 67.5}, {67.5, 67.5},
         {"beginDrag", "begin StraveZ -0.50", "begin RotateY 0.50", "endDrag", "end StraveZ", "end RotateY"}},
        {"walk circle at its centre: nothing lit, zero intensities", 0, 1, {45, 45}, {45, 45},
         {"beginDrag", "end StraveZ", "begin StraveZ 0.00", "begin RotateY 0.00", "endDrag", "end StraveZ", "end RotateY"}},
        {"sideways bar right of its middle", 0, 2, {75, 20}, {75, 20},
         {"beginDrag", "begin StraveX 0.50", "endDrag", "end StraveX"}},
        {"eye slider below its middle looks down", 0, 0, {15, 23.75}, {15, 23.75},
         {"beginDrag", "begin RotateX -0.50", "end RotateX", "endDrag"}},
        {"human-perspective button released on it", 0, 0, {40, 50}, {40, 50}, {"animateToHumanPerspective"}},
        {"human-perspective button released elsewhere", 0, 0, {40, 50}, {10, 50}, {}},
        {"centre button", 0, 3, {17.5, 17.5}, {17.5, 17.5}, {"animateToCenterOnScreen"}},
        {"rotate button without a selection", 0, 3, {50.5, 17.5}, {50.5, 17.5}, {}},
        {"look circle to the right: turns, no pitch", 1, 0, {67.5, 46}, {67.5, 46},
         {"beginDrag", "end RotateX", "begin RotateX 0.00", "begin RotateY 0.50", "endDrag", "end RotateX", "end RotateY"}},
        {"flying circle up and right: forward and sideways", 1, 1, {67.5, 67.5}, {67.5, 67.5},
         {"beginDrag", "begin StraveZ -0.50", "begin StraveX 0.50", "endDrag", "end StraveZ", "end StraveX"}},
        {"height slider's upper half rises", 1, 2, {15, 71.25}, {15, 71.25},
         {"beginDrag", "begin StraveY 0.50", "end StraveY", "endDrag"}},
        {"bird's-eye button", 1, 2, {40, 65}, {40, 65}, {"animateToBirdPerspective"}},
        {"bird's-eye button released on the human one", 1, 2, {40, 65}, {40, 30}, {}},
        {"human-perspective button of the fly panel", 1, 2, {40, 30}, {40, 30}, {"animateToHumanPerspective"}},
        {"between slider and buttons, inside the shape", 1, 2, {30, 10}, {30, 10}, {}},
    };
    for (const Case& c : cases) {
        GCNavPanel* panel = addPanel(c.kind);
        GCNavArea* area = panel->areas().at(size_t(c.area));
        const fw::Point o = area->bounds().origin;
        AccessorDoc a(doc.get(), AccessorReason::MouseDown, true);
        const fw::Point down(o.x + c.down.x, o.y + c.down.y), up(o.x + c.up.x, o.y + c.up.y);
        press(down, a);
        // Checked for the cases with an empty log too: it shows that the press did reach the area,
        // so the silence is the area's own answer.
        EXPECT_EQ(view->focus(), area) << c.what;
        // A plain click sends no drag event, so its log holds the steps of the press and the
        // release alone.
        if (up != down)
            drag(up, a);
        release(up, a);
        EXPECT_EQ(log, c.expected) << c.what;
    }
}

TEST_F(PanelTest, TheRotateAndFocusButtonsNeedASelectionOtherThanTheCamera)
{
    GCNavPanel* panel = addPanel(0);
    auto* buttons = dynamic_cast<GCWalkButtons*>(panel->areas().at(3));
    ASSERT_NE(buttons, nullptr);
    EXPECT_FALSE(buttons->rotateEnabled());
    EXPECT_TRUE(buttons->centerEnabled());
    AccessorDoc a(doc.get(), AccessorReason::MouseDown, true);
    const fw::Ref<fw::Array> kept = a.newSelection;
    a.newSelection = fw::make<fw::Array>();
    a.newSelection->addObject(fw::Value(camera));
    // The buttons work out their state when they are told of a change, so each change to the
    // selection has to be followed by this call.
    buttons->selectionDidChange(a);
    EXPECT_FALSE(buttons->focusEnabled());  // the camera alone
    auto item = fw::make<Selectable>();
    a.newSelection->addObject(fw::Value(item.get()));
    buttons->selectionDidChange(a);
    ASSERT_TRUE(buttons->focusEnabled());
    const fw::Point o = buttons->bounds().origin;
    struct Case {
        fw::Point down, up;
        std::vector<std::string> expected;
    };
    // The count is 2 because the camera stays in the selection beside the new item. It does not
    // enable the buttons by itself, but it is passed along with the rest.
    for (const Case& c : {Case{{82.5, 17.5}, {82.5, 17.5}, {"focusSelectedItems 2"}},
                          Case{{50.5, 17.5}, {50.5, 17.5}, {"flyAroundSelection"}},
                          Case{{50.5, 17.5}, {82.5, 17.5}, {}}}) {  // pressed on one, released on its neighbour
        log.clear();
        press(fw::Point(o.x + c.down.x, o.y + c.down.y), a);
        drag(fw::Point(o.x + c.up.x, o.y + c.up.y), a);
        release(fw::Point(o.x + c.up.x, o.y + c.up.y), a);
        EXPECT_EQ(log, c.expected);
    }
    a.newSelection = kept;
}

TEST_F(PanelTest, AFourWayDragBeyondTheEdgeSpeedsUpWhileTheHighlightStaysFull)
{
    GCNavPanel* panel = addPanel(0);
    auto* circle = dynamic_cast<GCNavSlidingArea*>(panel->areas().at(1));
    const fw::Point o = circle->bounds().origin;
    AccessorDoc a(doc.get(), AccessorReason::MouseDown, true);
    press(fw::Point(o.x + 60, o.y + 45), a);
    // The pointer is 90 points from the middle and the half width is 45, so the motion gets 90 /
    // 45 = 2.00. The intensity used for drawing is held at 1.
    drag(fw::Point(o.x + 45 + 90, o.y + 45), a);  // twice the half width to the right
    EXPECT_EQ(log.back(), "begin RotateY 2.00");
    EXPECT_EQ(circle->intensity().right, 1.0f);
    // Part 8 is the right-hand one; the focus cross uses the same number for its right side.
    EXPECT_EQ(circle->highlightedPart(), 8);
    // Direction angles and their snapping zones.
    EXPECT_NEAR(GCNavSlidingArea::directionDegrees(0, 1), 180, 1e-3);
    // Angles start at straight down and grow through right (90), up (180) and left (270). Straight
    // down itself comes out just below 360, not as 0.
    EXPECT_NEAR(GCNavSlidingArea::directionDegrees(1, 0), 90, 1e-3);
    EXPECT_NEAR(GCNavSlidingArea::directionDegrees(-1, 0), 270, 1e-3);
    EXPECT_GT(GCNavSlidingArea::directionDegrees(0, -1), 359.99f);  // just short of a full turn: straight down
    // The release is well outside the circle and must still end the slide, since the circle keeps
    // the drag it started.
    release(fw::Point(o.x + 45 + 90, o.y + 45), a);
    EXPECT_FALSE(circle->sliding());
}

TEST_F(PanelTest, EveryAreaShowsItsTooltipAndTheTooltipsFollowAResize)
{
    struct Case {
        int kind, area;
        fw::Point at;
        const char* key;
    };
    const std::vector<Case> cases = {
        {0, 0, {10, 50}, "STR_HINTWALK_EYE"},          {0, 0, {40, 50}, "STR_HINTWALK_CENTER"},
        {0, 1, {45, 45}, "STR_HINTWALK_WALK"},         {0, 2, {50, 20}, "STR_HINTWALK_STRAVE"},
        {0, 3, {10, 10}, "STR_HINTBUTTONS_CENTER"},    {0, 3, {50, 10}, "STR_HINTBUTTONS_ROTATE"},
        {0, 3, {90, 10}, "STR_HINTBUTTONS_FOCUS"},     {1, 0, {45, 45}, "STR_HINTFLY_EYE"},
        {1, 1, {45, 45}, "STR_HINTFLY_FLY"},           {1, 2, {10, 50}, "STR_HINTFLY_HEIGHT"},
        {1, 2, {40, 65}, "STR_HINTFLY_BIRD_PERSPECTIVE"}, {1, 2, {40, 30}, "STR_HINTFLY_HUMAN_PERSPECTIVE"},
        {2, 0, {10, 44}, "STR_HINTFOCUS_LEFT_RIGHT"},  {2, 0, {40, 10}, "STR_HINTFOCUS_UP_DOWN"},
        {2, 0, {40, 80}, "STR_HINTFOCUS_UP_DOWN"},     {2, 0, {65, 20}, "STR_HINTFOCUS_ZOOM"},
        {2, 0, {65, 65}, "STR_HINTFOCUS_ZOOM"},        {2, 1, {20, 20}, "STR_HINTFOCUS_AUTO_ROTATE"},
    };
    for (const Case& c : cases) {
        // Back to 800, because the case before left the view at 1000.
        view->setFrameSize(fw::Size(800, 600));
        GCNavPanel* panel = addPanel(c.kind);
        const QString text = fw::Bundle::mainBundle().localizedString(QString::fromLatin1(c.key));
        // A key without a text would come back unchanged, and comparing tooltips with it would
        // then say little.
        ASSERT_NE(text, QString::fromLatin1(c.key)) << "no text for " << c.key;
        fw::Point o = panel->areas().at(size_t(c.area))->bounds().origin;
        EXPECT_EQ(view->toolTipAtPoint(fw::Point(o.x + c.at.x, o.y + c.at.y)), text) << c.key;
        view->setFrameSize(fw::Size(1000, 600));
        const fw::Point old(o.x + c.at.x, o.y + c.at.y);
        o = panel->areas().at(size_t(c.area))->bounds().origin;
        // The left side reduces to the new origin minus the old one. In position mode 2 the panel
        // follows the right edge, so it moves by 1000 - 800 = 200.
        EXPECT_EQ(o.x - old.x + c.at.x, 200) << c.key;  // the panel moved with the right edge
        EXPECT_EQ(view->toolTipAtPoint(fw::Point(o.x + c.at.x, o.y + c.at.y)), text) << c.key;
        // The widest panel measures 199 points, so after a move of 200 no old point can lie on the
        // panel at its new place. A text found there would be a tooltip that was not removed.
        EXPECT_EQ(view->toolTipAtPoint(old), QString()) << "left behind: " << c.key;
    }
    view->flushNavPanel();
    EXPECT_EQ(view->navPanel(), nullptr);
}

TEST_F(PanelTest, PanelsConnectTheirAreasAndLetThemGoWhenFlushed)
{
    addPanel(0);
    EXPECT_EQ(modes.areas.size(), 4u);
    view->flushNavPanel();
    EXPECT_EQ(log, std::vector<std::string>{"willDisconnect"});
    log.clear();
    AccessorDoc a(doc.get(), AccessorReason::MouseMoved, true);
    navVis = SimpleNavVis::navVis(view.get());
    // Called on the view directly, because addPanel would clear the very lines that are checked
    // next.
    view->addNavPanelFly(&modes, 2, navVis.get(), &a);
    EXPECT_EQ(log, (std::vector<std::string>{"connectFly", "didConnect"}));
    log.clear();
    GCNavPanel* panel = view->addNavPanelFocus(&focus, 1, navVis.get(), &a);  // one panel at a time
    // The fly panel's controller is told to let go before the focus controller receives its areas,
    // so two panels are not connected at the same time.
    EXPECT_EQ(log, (std::vector<std::string>{"willDisconnect", "connectFocus", "didConnect"}));
    view->removeControl(panel);  // taken away behind the view's back: the view forgets it
    EXPECT_EQ(view->navPanel(), nullptr);
    // With no panel left, a flush has to be accepted as well.
    view->flushNavPanel();
}

// ---------------------------------------------------------------------------
// Focus areas

TEST_F(PanelTest, TheMoveCrossStepsTheFocusControllerEachTickAndFadesOut)
{
    GCNavPanel* panel = addPanel(2);
    auto* cross = dynamic_cast<GCFocusMove*>(panel->areas().at(0));
    ASSERT_NE(cross, nullptr);
    const fw::Point o = cross->bounds().origin;
    auto at = [&](double x, double y) { return fw::Point(o.x + x, o.y + y); };
    AccessorDoc a(doc.get(), AccessorReason::MouseDown, true);
    press(at(67.5, 44), a);  // 22.5 points right of the horizontal bar's middle
    EXPECT_TRUE(cross->hasTimer());
    // The handler is called directly, not by the run loop, so the number of steps in the log
    // equals the number of calls. The step is (67.5 - 45) / 45 = 0.50.
    cross->_handleTimer(a);
    cross->_handleTimer(a);
    EXPECT_EQ(log, (std::vector<std::string>{"prepareMouseDown", "rotateHorizontal 0.50", "rotateHorizontal 0.50"}));
    EXPECT_FLOAT_EQ(cross->intensity().right, 0.5f);
    EXPECT_EQ(cross->highlightedPart(), 8);
    drag(at(45, 44), a);
    log.clear();
    cross->_handleTimer(a);
    // At the middle of the bar the tick still calls the controller, with a step of zero.
    EXPECT_EQ(log, std::vector<std::string>{"rotateHorizontal 0.00"});
    EXPECT_EQ(cross->intensity().right, 0.0f);
    drag(at(90, 44), a);
    cross->_handleTimer(a);  // fully lit
    release(at(90, 44), a);
    int ticks = 0;
    // After the release the timer keeps running to fade the highlight and stops by itself, from
    // full after 14 ticks. The limit of 100 keeps a timer that does not stop from hanging the
    // test.
    while (cross->hasTimer() && ticks < 100) {
        cross->_handleTimer(a);
        ++ticks;
    }
    EXPECT_EQ(ticks, 14);

    // A zoom press dragged onto the horizontal bar zooms no more and rotates nothing.
    log.clear();
    press(at(66, 70), a);
    cross->_handleTimer(a);
    drag(at(10, 44), a);
    cross->_handleTimer(a);
    drag(at(66, 70), a);
    cross->_handleTimer(a);
    // Three ticks but two zoom lines: the one with the pointer on the other bar did nothing, and
    // zooming went on once the pointer was back. The log is compared before the release, which may
    // add the remaining steps of a short click.
    EXPECT_EQ(log, (std::vector<std::string>{"prepareMouseDown", "zoom 0.90", "zoom 0.90"}));
    release(at(66, 70), a);

    // Inactive: the timer runs, nothing moves.
    cross->setActive(false);
    log.clear();
    press(at(67.5, 44), a);
    cross->_handleTimer(a);
    // The controller still hears of the press; the step that would follow is what an inactive
    // cross leaves out.
    EXPECT_EQ(log, std::vector<std::string>{"prepareMouseDown"});
    EXPECT_TRUE(cross->hasTimer());
    release(at(67.5, 44), a);
}

// A click on the cross moves as a short hold would: the steps the timer did not make before the
// release are made at once; a hold longer than that adds nothing when it ends.
TEST_F(PanelTest, AClickOnTheMoveCrossMovesTheCameraAsAShortHoldWould)
{
    GCNavPanel* panel = addPanel(2);
    auto* cross = dynamic_cast<GCFocusMove*>(panel->areas().at(0));
    ASSERT_NE(cross, nullptr);
    const fw::Point o = cross->bounds().origin;
    auto at = [&](double x, double y) { return fw::Point(o.x + x, o.y + y); };
    AccessorDoc a(doc.get(), AccessorReason::MouseDown, true);
    // The expected values are built from the constant, so they follow a change to it as long as it
    // stays above 3, which the second case needs.
    const int n = GCFocusMove::kClickSteps;
    struct Case {
        fw::Point where;
        int ticks;
        std::vector<std::string> moves;
    };
    // What is missing at the release comes as one call with the summed amount. After three ticks
    // of 0.50 that is (n - 3) * 0.5; after n ticks nothing is missing and no further line appears.
    const std::vector<Case> cases{
        {at(66, 57.75), 0, {"zoom " + fmt2(n * 0.5f)}},  // the zoom bar's "+", no tick before the release
        {at(66, 57.75), 3, {"zoom 0.50", "zoom 0.50", "zoom 0.50", "zoom " + fmt2((n - 3) * 0.5f)}},
        {at(67.5, 44), 0, {"rotateHorizontal " + fmt2(n * 0.5f)}},
        {at(67.5, 44), n, std::vector<std::string>(size_t(n), "rotateHorizontal 0.50")},
    };
    for (const Case& c : cases) {
        press(c.where, a);
        for (int i = 0; i < c.ticks; ++i)
            cross->_handleTimer(a);
        release(c.where, a);
        std::vector<std::string> moves;
        // Keeps the lines that begin with zoom or rotate; the notes about the press and the
        // release are not compared here.
        for (const std::string& line : log)
            if (line.rfind("zoom", 0) == 0 || line.rfind("rotate", 0) == 0)
                moves.push_back(line);
        EXPECT_EQ(moves, c.moves) << c.ticks;
        log.clear();
        // Lets the highlight fade to its end, so the next case does not begin with the timer of
        // this one.
        while (cross->hasTimer())
            cross->_handleTimer(a);
        log.clear();
    }
}

TEST_F(PanelTest, TheAutoRotationButtonTogglesATimedRotationScaledByTheControllersSpeed)
{
    GCNavPanel* panel = addPanel(2);
    auto* button = dynamic_cast<GCFocusAutoRotate*>(panel->areas().at(1));
    ASSERT_NE(button, nullptr);
    const fw::Point o = button->bounds().origin;
    const fw::Point inside(o.x + 14.5, o.y + 17);
    AccessorDoc a(doc.get(), AccessorReason::MouseDown, true);
    press(inside, a);
    EXPECT_TRUE(button->showsHighlight());  // held inside
    // The rotation is switched by the release inside the button, not by the press.
    release(inside, a);
    EXPECT_TRUE(button->autoRotateActive());
    EXPECT_TRUE(button->hasTimer());
    log.clear();
    button->_handleTimer(a);  // the first tick: -0.7 whatever the time
    clock.now += 2.0 / 30;
    button->_handleTimer(a);  // two thirtieths later: twice the step
    // The basic step is -0.7 for a thirtieth of a second, times the controller's factor of 3:
    // -2.10. Two thirtieths give -1.4 * 3 = -4.20, so the speed does not depend on how often the
    // timer fires.
    EXPECT_EQ(log, (std::vector<std::string>{"rotateHorizontal -2.10", "rotateHorizontal -4.20"}));

    // Being inactive stops the timer but does not forget that the rotation is on, which is why it
    // can resume without another click.
    button->setActive(false);  // deselecting in the main view stops it
    EXPECT_FALSE(button->hasTimer());
    button->setActive(true);  // and it resumes
    EXPECT_TRUE(button->hasTimer());

    press(inside, a);
    release(fw::Point(o.x - 20, o.y), a);  // ending outside changes nothing
    EXPECT_TRUE(button->autoRotateActive());
    press(inside, a);
    release(inside, a);
    EXPECT_FALSE(button->autoRotateActive());
    EXPECT_FALSE(button->hasTimer());

    focus.gone = true;  // a controller that has gone is skipped
    log.clear();
    // Called by hand although the rotation is off, to reach the point where the controller is
    // fetched and found to be null.
    button->_handleTimer(a);
    EXPECT_TRUE(log.empty());
    // The controller is there again when TearDown closes the view.
    focus.gone = false;
}

// ---------------------------------------------------------------------------
// The picture

TEST_F(DocumentTest, TheWalkPanelDrawsOverAFurnishedFlat)
{
    for (ObjectNode* node : lightflat::Build().nodes)
        graph->InsertSubNode(graph, node);
    {
        // In a corner of the first room, looking at its table and chairs.
        AccessorDoc a(doc.get(), AccessorReason::AdHocRead, false);
        camera->beginSyncWithTargetImmediately();
        camera->setCenter(fw::Point(30, 30));
        camera->setHeight(170);
        camera->setRotation(135);
        camera->setRotationX(-15);
        camera->endSyncWithTargetImmediately();
    }
    viewtest::settle(graph);
    MainGLView* view = doc->glController()->glView();
    ASSERT_NE(view, nullptr);
    view->setFrameSize(fw::Size(640, 400));
    fw::Ref<INavVis> vis = SimpleNavVis::navVis(view);
    RecordingModeController modes;
    // Events come in window coordinates.
    auto event = [&](fw::EventType type, fw::Point inView) { return panelMouseAt(type, view->convertPointToView(inView, nullptr)); };
    // Declared outside the block because the pixel checks and the release further down need the
    // circle's origin too.
    fw::Point o;
    {
        AccessorDoc a(doc.get(), AccessorReason::MouseMoved, true);
        GCNavPanel* panel = view->addNavPanelWalk(&modes, 2, vis.get(), &a);
        ASSERT_NE(panel, nullptr);
        GCNavArea* circle = panel->areas().at(1);
        o = circle->bounds().origin;
        view->forwardMouseMovedInWindow(event(fw::EventType::MouseMoved, fw::Point(o.x + 45, o.y + 45)).get(), a);
        ASSERT_EQ(view->focus(), circle);
        // The button stays down while the frame is drawn; a release before it would end the state
        // the picture has to show.
        view->mouseDown_accessor(event(fw::EventType::LeftMouseDown, fw::Point(o.x + 45, o.y + 80)).get(), a);
    }
    AccessorDoc frame(doc.get(), AccessorReason::AdHocRead, false);
    view->drawFrame(frame);
    const QImage picture = view->lastFrame();
    ASSERT_FALSE(picture.isNull());
    const QString path = QCoreApplication::applicationDirPath() + "/view3d_navpanel.png";
    picture.save(path);
    // Backing pixels, top row first. The pressed up arrow is lit blue, the others stay white.
    const double s = view->viewBackingScale();
    // View coordinates grow upwards from the bottom and image rows downwards from the top, so y is
    // turned over. The scale converts points to backing pixels.
    auto pixel = [&](double x, double y) { return picture.pixel(int(x * s), int((view->bounds().size.height - y) * s)); };
    const QRgb upArrow = pixel(o.x + 45, o.y + 70), downArrow = pixel(o.x + 44, o.y + 19);
    // In a white arrow red and blue are nearly equal. A lead of more than 60 for blue marks the
    // lit one, and the arrow below must stay under 40 and bright.
    EXPECT_GT(qBlue(upArrow), qRed(upArrow) + 60) << "the up arrow is not lit";
    EXPECT_LT(std::abs(qBlue(downArrow) - qRed(downArrow)), 40) << "the down arrow is lit";
    EXPECT_GT(qGray(downArrow), 180);
    // Ends the press before the panel is taken away, so no drag is left open on an area that is
    // gone.
    AccessorDoc up(doc.get(), AccessorReason::MouseUp, true);
    view->mouseUp_accessor(event(fw::EventType::LeftMouseUp, fw::Point(o.x + 45, o.y + 80)).get(), up);
    view->flushNavPanel();

    // The fly and focus panels change the picture where their areas are (their shapes), and nowhere
    // outside their frames.
    view->drawFrame(frame);
    // The same scene without a panel. Both panels below are compared with this picture, so neither
    // the camera nor the scene may change in between.
    const QImage bare = view->lastFrame();
    RecordingFocusController focus;
    for (int kind : {1, 2}) {
        AccessorDoc a(doc.get(), AccessorReason::MouseMoved, true);
        GCNavPanel* panel = kind == 1 ? view->addNavPanelFly(&modes, 1, vis.get(), &a) : view->addNavPanelFocus(&focus, 1, vis.get(), &a);
        view->drawFrame(frame);
        const QImage shown = view->lastFrame();
        shown.save(QCoreApplication::applicationDirPath() + (kind == 1 ? "/view3d_navpanel_fly.png" : "/view3d_navpanel_focus.png"));
        int inside = 0, changedInside = 0, changedOutside = 0;
        // Looks at every second pixel in both directions, a quarter of the picture, which is
        // enough for the proportions below.
        for (int y = 0; y < shown.height(); y += 2)
            for (int x = 0; x < shown.width(); x += 2) {
                // The reverse of the pixel conversion above: from an image position back to a
                // point in the view.
                const fw::Point p(x / s, view->bounds().size.height - y / s);
                bool inShape = false, inFrame = false;
                for (GCNavArea* area : panel->areas()) {
                    // The shape is what the area accepts as a hit, the frame is its whole
                    // rectangle. A changed pixel inside the frame but off the shape counts for
                    // neither check.
                    inShape = inShape || area->doGetHitByCursor(p);
                    inFrame = inFrame || fw::pointInRect(p, area->bounds());
                }
                const bool changed = shown.pixel(x, y) != bare.pixel(x, y);
                inside += inShape;
                changedInside += inShape && changed;
                changedOutside += !inFrame && changed;
            }
        // More than eight tenths of the sampled shape has to differ, not all of it, since a drawn
        // pixel may happen to match the background.
        EXPECT_GT(changedInside, inside * 8 / 10) << kind;
        EXPECT_EQ(changedOutside, 0) << kind << ": changed beside the areas";
    }
    view->flushNavPanel();
}

TEST_F(DocumentTest, TheMainViewsPanelAsksTheDocumentThroughTheApplication)
{
    MainGLView* view = doc->glController()->glView();
    ASSERT_NE(view, nullptr);
    view->setFrameSize(fw::Size(300, 200));
    fw::LogCapture capture;
    fw::Ref<BuildingNavVis> vis = BuildingNavVis::navVisForDocument(doc.get());
    EXPECT_FALSE(capture.contains("_barContainer == NULL")) << "the document answers its 3D bar";
    EXPECT_TRUE(vis->visibleForViewPos(fw::Point(150, 100)));
    // The view is 200 high, so this point lies 60 above its upper edge and the panel is hidden
    // there.
    EXPECT_FALSE(vis->visibleForViewPos(fw::Point(150, 260)));
    doc->setInGLNavigationDragging(true);
    EXPECT_TRUE(vis->visibleForViewPos(fw::Point(150, 260)));  // a camera drag keeps it
    // The flag belongs to the document and is put back before the fixture closes it.
    doc->setInGLNavigationDragging(false);
}
