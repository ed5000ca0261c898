// The height editor's 3D view: its marks and the selected room's triangle as the framebuffer shows
// them, corners picked by clicking their marks, a room picked by clicking it, and a slider drag
// that is one undo step giving the planes back exactly.
#include "HeightViewFixture.h"

#include "tests/support/FramebufferImage.h"

#include "Classes/3D/View/GCControl.h"
#include "Classes/3D/View/GLPanelSky.h"
#include "Classes/3D/View/NavigationPanel.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Building/RoomMaps.h"
#include "Classes/Model/Gap.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/RunLoop.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/Window.h"

#include <QtCore/QDir>
#include <cmath>
#include <functional>
#include <cstdlib>

using heightview::HeightViewTest;

namespace {
// Drawn last in the overlay pass: reads the framebuffer as the handles left it.
class SCViewReadback : public GCControl {
    FW_OBJECT(SCViewReadback, GCControl)
public:
    QImage image;
    // A high offset sorts this control behind the handles, so their pixels are already in the
    // framebuffer when it reads.
    int doGetSortOffset() override { return 1000; }
    // Never hit, so the control does not take clicks or hovering away from the marks and sliders
    // under test.
    bool doGetHitByCursor(fw::Point) override { return false; }
    void doPrepareForDrawing(RenderContext&) override {}
    void doDraw(RenderContext&) override
    {
        // The bounds are in view points and the framebuffer in pixels: at a backing scale of 2 a
        // view of 640 x 480 is read as 1280 x 960.
        const double s = _backingScaleFactor;
        const fw::Rect b = host()->bounds();
        image = readFramebufferImage(int(b.size.width * s), int(b.size.height * s));
    }
};

// Sum of the differences in red, green and blue, from 0 to 765; alpha is left out. (255, 255, 255)
// against (245, 250, 255) gives 15. The tests take less than 6 as the same picture and more than
// 40 or 60 as something drawn.
int scViewColourDistance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// Writes a picture only when the environment variable names a folder, which is created if needed.
// The result of the save is not looked at, so a failed write never fails a test.
void scViewShot(const QImage& image, const char* name)
{
    if (const char* dir = std::getenv("DOMOVIA_SCREENSHOT_DIR")) {
        QDir().mkpath(dir);
        image.save(QDir(dir).filePath(name));
    }
}
}  // namespace
FW_DEFINE_CLASS(SCViewReadback, GCControl, fw::NotArchivable)

struct SCViewTest : HeightViewTest {
    // Draws the room, opens the editor on the first ceiling and adds the readback control. Returns
    // null if no view came up, which the tests assert on before going on. The undo stack is
    // emptied after the drawing, so that a later canUndo speaks only of what the test itself did.
    SCGLView* openOnRoom()
    {
        room(0, 0, 400, 300);
        undoManager()->removeAllActions();
        SCGLView* v = open(ceilings().front());
        if (v) {
            // Held by the fixture as well as by the view, so the image can be read after the frame
            // is over.
            readback = fw::make<SCViewReadback>();
            AccessorDoc a(doc.get(), AccessorReason::AdHocRead, false);
            v->addControl(readback.get(), &a);
        }
        return v;
    }
    // The framebuffer after the overlay pass; a view point's pixel in it.
    QImage drawn()
    {
        frame();
        return readback->image;
    }
    // Turns a view point, y upward, into an image pixel, rows counted from the top. With 480 rows
    // at scale 1 the point (320, 478) is column 320, row 480 - 1 - 478 = 1. The point must lie
    // inside the view, since a y of 480 would give row -1; tests that compute their points check
    // them first.
    QRgb at(const QImage& image, fw::Point p) const
    {
        const double s = editor->scGLView()->viewBackingScale();
        return image.pixel(int(std::lround(p.x * s)), image.height() - 1 - int(std::lround(p.y * s)));
    }
    EditingCeilingStub* stub() const { return dynamic_cast<EditingCeilingStub*>(editor->selectedSCEditingStub()); }
    // Finds the mark through the node's unique, so the coordinates must be those of a node the
    // fixture drew. Marks that are not a corner's are passed over by the cast, and null means that
    // no such mark is in the view now.
    SCNCInfoMark* markAt(fw::Point corner) const
    {
        for (const auto& m : editor->scGLView()->marks())
            if (auto* n = dynamic_cast<SCNCInfoMark*>(m.get()); n && n->ncinfo()->nodeUnique() == nodes.at({corner.x, corner.y})->unique())
                return n;
        return nullptr;
    }
    // A click on a corner's mark, as the view hands it over.
    void clickMark(fw::Point corner)
    {
        SCNCInfoMark* m = markAt(corner);
        // A failed ASSERT leaves only this helper, not the test that called it; the caller runs on
        // with the failure recorded.
        ASSERT_NE(m, nullptr);
        // The click changes the selection and with it the view's handles. The reference keeps this
        // mark alive from mouseDown through mouseUp even if the view lets go of it.
        fw::Ref<SCNCInfoMark> keep(m);
        with([&](AccessorDoc& a) {
            m->mouseDown(m->cinfo()->editorPt(), a);
            m->mouseUp(m->cinfo()->editorPt(), a);
        });
        // Gives work put off to the run loop its turn, then draws, so that marks, sliders and
        // editor points looked up afterwards belong to the new selection.
        fw::RunLoop::main().runFor(0.01);
        frame();
    }
    // The encoded text serves as a fingerprint of the plane. Comparing it allows no tolerance, so
    // an undo has to restore the plane exactly and not just nearly.
    std::string planeText() const { return stub()->ceilingPlaneDesc()->encodeString().toStdString(); }

    fw::Ref<SCViewReadback> readback;
};

TEST_F(SCViewTest, EveryCornerShowsItsMarkWhereItStandsAndNothingElseMoves)
{
    SCGLView* view = openOnRoom();
    ASSERT_NE(view, nullptr);
    // This picture's name hides the fixture's with() helper for the rest of the test, so a call
    // that needs an accessor cannot be written that way here.
    const QImage with = drawn();
    // A copy of the list, holding references. The removal loop below runs over the copy, so it is
    // not disturbed when the view's own list shrinks, and the marks stay alive.
    std::vector<fw::Ref<SCMark>> marks = view->marks();
    ASSERT_EQ(marks.size(), 5u);  // four corners and the plane
    // The points are taken while the marks are still in the view, then used to compare both
    // pictures at the same places.
    std::vector<fw::Point> corners;
    for (const auto& m : marks)
        if (dynamic_cast<SCNCInfoMark*>(m.get()))
            corners.push_back(m->cinfo()->editorPt());
    ASSERT_EQ(corners.size(), 4u);
    for (const auto& m : marks)
        view->removeControl(m.get());
    const QImage without = drawn();
    scViewShot(with, "height-marks.png");
    for (fw::Point p : corners) {
        ASSERT_TRUE(p.x > 20 && p.y > 20 && p.x < 620 && p.y < 460) << p.x << " " << p.y;
        EXPECT_GT(scViewColourDistance(at(with, p), at(without, p)), 60) << p.x << " " << p.y;
        // Left of a mark (its label goes to the right) the picture is the building's.
        EXPECT_LT(scViewColourDistance(at(with, {p.x - 25, p.y}), at(without, {p.x - 25, p.y})), 6);
    }
}

TEST_F(SCViewTest, ClickingThreeCornerMarksDrawsTheTriangleWithItsSliders)
{
    SCGLView* view = openOnRoom();
    ASSERT_NE(view, nullptr);
    // Taken before a corner is chosen, as the ground for the comparisons below: what differs later
    // was drawn for the triangle.
    const QImage before = drawn();
    EXPECT_FALSE(view->triangleHint()->hintText().isEmpty());
    EXPECT_EQ(view->sliders().size(), 1u);  // the plane's only
    const fw::Point a{0, 0}, b{400, 0}, c{400, 300};
    clickMark(a);
    clickMark(b);
    // Two corners span no triangle yet, so the plane's slider is still the only one.
    EXPECT_EQ(view->sliders().size(), 1u);
    clickMark(c);
    ASSERT_EQ(stub()->triangleSelection()->nodeUniques().size(), 3);
    EXPECT_TRUE(view->triangleHint()->hintText().isEmpty());
    EXPECT_EQ(view->sliders().size(), 7u);  // three corners, three edges, the plane
    const QImage after = drawn();
    scViewShot(after, "height-triangle.png");
    fw::Point p[3];
    // Read after the last frame, so the points match the picture they are compared in.
    for (int i = 0; i < 3; ++i)
        p[i] = markAt(i == 0 ? a : i == 1 ? b : c)->cinfo()->editorPt();
    // The edges a quarter of the way from each end are drawn; the middle of the triangle is not.
    for (int i = 0; i < 3; ++i) {
        const fw::Point from = p[i], to = p[(i + 1) % 3];
        // Two samples along each edge, clear of its ends and its middle. On an edge from (100,
        // 100) to (300, 100) they fall at x = 160 and x = 240.
        for (double t : {0.3, 0.7}) {
            const fw::Point q{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
            EXPECT_GT(scViewColourDistance(at(after, q), at(before, q)), 40) << i << " " << t;
        }
    }
    // The average of the three corners, moved 25 to the right and, as y runs upward, 25 down.
    // Nothing may differ there: the triangle is an outline and its inside is not filled.
    const fw::Point middle{(p[0].x + p[1].x + p[2].x) / 3 + 25, (p[0].y + p[1].y + p[2].y) / 3 - 25};
    EXPECT_LT(scViewColourDistance(at(after, middle), at(before, middle)), 6);
}

TEST_F(SCViewTest, ASliderDragIsOneUndoStepThatGivesThePlanesBackExactly)
{
    SCGLView* view = openOnRoom();
    ASSERT_NE(view, nullptr);
    clickMark({0, 0});
    clickMark({400, 0});
    clickMark({400, 300});
    // Tilts the ceiling before the drag. With a flat plane the exact comparison after the undo
    // would say nothing about the slope being restored.
    with([&](AccessorDoc& a) {
        stub()->ncinfoForKey("height", nodes.at({400, 300})->unique())->animateHeightTo(340, a);
    });
    fw::RunLoop::main().runFor(0.01);
    // The three picks and the tilt are steps of their own; they are dropped so that only the drag
    // can be undone.
    undoManager()->removeAllActions();
    frame();
    const std::string planeBefore = planeText();
    const std::string floorBefore = stub()->floorPlaneDesc()->encodeString().toStdString();

    SCTriSlider* slider = nullptr;
    // With a triangle chosen there are seven sliders. The plane's is the one whose handle is a
    // CCInfo.
    for (SCTriSlider* s : view->sliders())
        if (dynamic_cast<CCInfo*>(s->cinfo()))
            slider = s;
    ASSERT_NE(slider, nullptr);
    // Keeps the slider alive over the whole gesture, whatever the view does with its handles while
    // the plane moves.
    fw::Ref<SCTriSlider> keep(slider);
    const fw::Point p = slider->cinfo()->editorPt();
    const float heightBefore = with([&](AccessorDoc& a) { return slider->cinfo()->height(a); });
    // Press, moves and release each run in an accessor of their own, as separate events. The drag
    // still has to end up as one undo step.
    with([&](AccessorDoc& a) { slider->mouseDown(p, a); });
    ASSERT_TRUE(slider->inDragging());
    // The offsets count from the point pressed and do not add up: the cursor ends 40 above the
    // start, not 75.
    for (double dy : {10.0, 25.0, 40.0})
        with([&](AccessorDoc& a) { slider->mouseDragged({p.x, p.y + dy}, a); });
    const float dragged = with([&](AccessorDoc& a) { return slider->cinfo()->height(a); });
    EXPECT_GT(dragged, heightBefore + 10);
    ASSERT_TRUE(slider->snapHighlights() != nullptr);
    fw::RunLoop::main().runFor(0.4);  // the track fades in
    const QImage during = drawn();
    scViewShot(during, "height-ceiling-drag.png");
    // The snap track is checked during the drag, while it is fading in: it has heights to draw and
    // is more than half visible.
    EXPECT_FALSE(slider->snapHighlights()->drawing().gridHeights.empty());
    EXPECT_GT(slider->snapHighlights()->fraction(), 0.5f);
    with([&](AccessorDoc& a) { slider->mouseUp({p.x, p.y + 40}, a); });
    EXPECT_FALSE(slider->inDragging());
    EXPECT_NE(planeText(), planeBefore);
    fw::RunLoop::main().runFor(0.01);

    ASSERT_TRUE(undoManager()->canUndo());
    undoManager()->undo();
    EXPECT_EQ(planeText(), planeBefore);
    // The floor's plane is compared too, so a drag or an undo that touched the other plane of the
    // room would show.
    EXPECT_EQ(stub()->floorPlaneDesc()->encodeString().toStdString(), floorBefore);
    EXPECT_FALSE(undoManager()->canUndo());  // the whole drag was one step
}

TEST_F(SCViewTest, ACeilingDraggedLiftsTheFloorOfTheSameRoomAboveAndUndoLowersBothExactly)
{
    // The upper storey is made without an undo step, then gets a room with the same outline as the
    // one below. That overlap is what ties the lower ceiling to the upper floor.
    Floor* upper = with([&](AccessorDoc& a) {
        return doc->building()->createFloorAndDontSetupUndo(a, nullptr, nullptr, QString(), false, false);
    });
    room(0, 0, 400, 300, upper);
    SCGLView* view = openOnRoom();
    ASSERT_NE(view, nullptr);
    frame();
    CCInfo* ceiling = stub()->ccinfoForKey("height");
    // Exactly one partner: the floor of the room above. The next line relies on the list not being
    // empty.
    ASSERT_EQ(ceiling->cinfosForSharedDrag().size(), 1u);
    auto* floorAbove = dynamic_cast<CCInfo*>(ceiling->cinfosForSharedDrag().front());
    const auto heightOf = [&](ConnectInfo* c) { return with([&](AccessorDoc& a) { return c->height(a); }); };
    const float ceilingBefore = heightOf(ceiling), floorBefore = heightOf(floorAbove);
    const std::string abovePlane = floorAbove->planeDesc()->encodeString().toStdString();
    // No corner is chosen in this test, so the first slider is the ceiling plane's and the only
    // one.
    SCTriSlider* slider = view->sliders().front();
    fw::Ref<SCTriSlider> keep(slider);
    const fw::Point p = ceiling->editorPt();
    with([&](AccessorDoc& a) {
        slider->mouseDown(p, a);
        slider->mouseDragged({p.x, p.y + 30}, a);
        slider->mouseUp({p.x, p.y + 30}, a);
    });
    const float rise = heightOf(ceiling) - ceilingBefore;
    // A height within 15 of the start is caught back to it and would give a rise of 0, so this
    // also shows that the drag got free of the snap.
    EXPECT_GT(rise, 15);
    // Both differences are taken from floats at different heights, hence the small tolerance.
    // After the undo the values are compared exactly.
    EXPECT_NEAR(heightOf(floorAbove) - floorBefore, rise, 1e-3);
    fw::RunLoop::main().runFor(0.01);
    undoManager()->undo();
    // One undo must lower both planes, and none may be left over: the two moves are a single step.
    EXPECT_EQ(heightOf(ceiling), ceilingBefore);
    EXPECT_EQ(floorAbove->planeDesc()->encodeString().toStdString(), abovePlane);
    EXPECT_FALSE(undoManager()->canUndo());
}

TEST_F(SCViewTest, ADragThatSnapsStopsOnTheStartHeightAndShiftLetsItGo)
{
    SCGLView* view = openOnRoom();
    ASSERT_NE(view, nullptr);
    frame();
    SCTriSlider* slider = view->sliders().front();
    fw::Ref<SCTriSlider> keep(slider);
    const fw::Point p = slider->cinfo()->editorPt();
    const auto heightNow = [&] { return with([&](AccessorDoc& a) { return slider->cinfo()->height(a); }); };
    const float start = heightNow();
    with([&](AccessorDoc& a) { slider->mouseDown(p, a); });
    ASSERT_TRUE(slider->inDragging());
    // The Shift test is a function shared by the whole process. It is replaced so that the real
    // keyboard has no say, and put back below so that later tests find it unchanged.
    const std::function<bool()> saved = SCConnectInfoSnapManager::shiftIsHeld();
    SCConnectInfoSnapManager::shiftIsHeld() = [] { return false; };
    with([&](AccessorDoc& a) { slider->mouseDragged({p.x, p.y + 3}, a); });
    EXPECT_EQ(heightNow(), start);  // a few centimetres off: held at the start
    SCConnectInfoSnapManager::shiftIsHeld() = [] { return true; };
    // Only the modifier changes and the mouse does not move. The slider has to work out the height
    // again from the last cursor position, this time without the snap.
    with([&](AccessorDoc& a) { slider->flagsChanged(fw::ShiftKeyMask, a); });
    EXPECT_NE(heightNow(), start);  // Shift: the drag follows the mouse
    SCConnectInfoSnapManager::shiftIsHeld() = saved;
    // Escape puts the height back where the drag began.
    with([&](AccessorDoc& a) { EXPECT_TRUE(slider->keyDown(fw::KeyCode::Escape, a)); });
    EXPECT_EQ(heightNow(), start);
    EXPECT_FALSE(slider->inDragging());
}

TEST_F(SCViewTest, TheMouseOverAMarkLinksItToItsRowInTheStrip)
{
    SCGLView* view = openOnRoom();
    ASSERT_NE(view, nullptr);
    clickMark({400, 0});  // the corner gets its row in the strip
    // Taken after the click, so the mark's changed look and its new row are in both pictures and
    // only the connecting line can differ.
    const QImage before = drawn();
    SCNCInfoMark* mark = markAt({400, 0});
    ASSERT_NE(mark, nullptr);
    // Sends a real mouse-moved event through the view rather than calling the mark, so finding the
    // control under the cursor is tested as well. The event wants window coordinates, hence the
    // conversion.
    const auto moveTo = [&](fw::Point p) {
        with([&](AccessorDoc& a) {
            fw::Ref<fw::Event> e =
                fw::Event::mouseEvent(fw::EventType::MouseMoved, view->convertPointToView(p, nullptr), 0, 0, view->window(), 0);
            view->forwardMouseMovedInWindow(e.get(), a);
        });
    };
    const fw::Point e = mark->cinfo()->editorPt();
    // Slightly beside the mark's centre, so the mark has to answer for an area and not just for
    // its exact point.
    moveTo({e.x + 5, e.y + 3});
    EXPECT_EQ(view->focus(), static_cast<GCControl*>(mark));
    SCTextToMarkConnection* line = view->fetchTextToMarkConnectionForCInfo(mark->cinfo());
    ASSERT_NE(line, nullptr);
    fw::RunLoop::main().runFor(0.3);  // the line fades in
    const QImage linked = drawn();
    scViewShot(linked, "height-mark-linked.png");
    const fw::Point s{line->startPt().x + 10, line->startPt().y + 4};
    // A quarter of the way from the mark to a point near the line's start at the strip. With e at
    // (300, 200) and s at (500, 240) the sample is (350, 210), clear of the mark itself.
    const fw::Point q{e.x + (s.x - e.x) * 0.25, e.y + (s.y - e.y) * 0.25};
    EXPECT_GT(scViewColourDistance(at(linked, q), at(before, q)), 40);
    // Hovering it again replaces the line; leaving the mark takes it away.
    moveTo({e.x + 60, e.y + 60});
    EXPECT_EQ(view->fetchTextToMarkConnectionForCInfo(mark->cinfo()), nullptr);
    const QImage left = drawn();
    // The same pixel is back to the earlier picture, so the line is gone from the screen and not
    // only from the view's records.
    EXPECT_LT(scViewColourDistance(at(left, q), at(before, q)), 6);
}

TEST_F(SCViewTest, AWarningShowsAsABannerAtEachCornerItConcerns)
{
    SCGLView* view = openOnRoom();
    ASSERT_NE(view, nullptr);
    const QImage quiet = drawn();
    // The plane is changed directly, so the manager is then asked to go over every corner; 260
    // against 250 concerns all four.
    stub()->floorPlaneDesc()->updateWithHeight(260);  // above the ceiling's 250
    with([&](AccessorDoc& a) { editor->msgManager()->updateEveryCInfo(a); });
    const std::vector<SCMsg*> msgs = editor->msgManager()->visibleMsgs();
    ASSERT_EQ(msgs.size(), 4u);
    const QImage warned = drawn();
    scViewShot(warned, "height-warnings.png");
    // Larger than any point in the view, so the first corner always replaces it.
    double lowest = 1e9;
    for (SCMsg* m : msgs) {
        const fw::Point p = m->cinfo()->editorPt();  // the floor's corner
        // The limits keep the patch sampled below inside the view: it reaches 40 to the right and
        // 16 up, so at most to about (600, 456).
        ASSERT_TRUE(p.x > 0 && p.x < 560 && p.y > 0 && p.y < 440) << p.x << " " << p.y;
        // The banner stands to the right of and above its corner: most of a patch there changed (a
        // single pixel may fall on the banner's white text over a pale sky).
        int changed = 0, looked = 0;
        // Six columns (20 to 40 in steps of 4) by five rows (8 to 16 in steps of 2) make 30
        // samples, so at least 16 of them must have changed.
        for (double dx = 20; dx <= 40; dx += 4)
            for (double dy = 8; dy <= 16; dy += 2, ++looked)
                changed += scViewColourDistance(at(warned, {p.x + dx, p.y + dy}), at(quiet, {p.x + dx, p.y + dy})) > 40;
        EXPECT_GT(changed, looked / 2) << p.x << " " << p.y;
        lowest = std::min(lowest, p.y);
    }
    // Below the corners the picture is the building's.
    EXPECT_LT(scViewColourDistance(at(warned, {320, lowest - 60}), at(quiet, {320, lowest - 60})), 6);
}

TEST_F(SCViewTest, AGripDroppedOnAnotherCornersMarkSwapsThatCornerIn)
{
    SCGLView* view = openOnRoom();
    ASSERT_NE(view, nullptr);
    clickMark({0, 0});
    clickMark({400, 0});
    clickMark({400, 300});
    fw::RunLoop::main().runFor(0.01);
    undoManager()->removeAllActions();
    // Walks from the view's controls to the triangle to its grips at each call. The controls are
    // replaced when the selection changes, so a grip found before a swap must not be used after
    // it.
    const auto gripOf = [&](fw::Point corner) -> SCTriSelection* {
        for (const auto& c : view->selectionControls())
            if (auto* t = dynamic_cast<SCTriangle*>(c.get()))
                for (SCTriSelection* g : t->grips())
                    if (g->ncinfo()->nodeUnique() == nodes.at({corner.x, corner.y})->unique())
                        return g;
        return nullptr;
    };
    const QStringList before = stub()->triangleSelection()->nodeUniques();
    const auto dragGrip = [&](fw::Point corner, fw::Point to) {
        SCTriSelection* grip = gripOf(corner);
        ASSERT_NE(grip, nullptr);
        fw::Ref<SCTriSelection> keep(grip);
        const fw::Point c = grip->ncinfo()->editorPt();
        // The grip is taken by a point 40 under its corner. The assertion after it makes sure that
        // this point really belongs to the grip, or the gesture would test nothing.
        const fw::Point tail{c.x, c.y - 40};  // below the corner, clear of its slider
        ASSERT_TRUE(grip->doGetHitByCursor(tail));
        with([&](AccessorDoc& a) {
            grip->mouseDown(tail, a);
            // The first move goes half-way and has to start the drag; the second arrives at the
            // target, where the drop is decided.
            grip->mouseDragged({(tail.x + to.x) / 2, (tail.y + to.y) / 2}, a);
            EXPECT_TRUE(grip->inDrag());
            grip->mouseDragged(to, a);
            grip->mouseUp(to, a);
        });
        fw::RunLoop::main().runFor(0.01);
        frame();
    };
    // Dropped on nothing: the triangle stays.
    dragGrip({400, 300}, {5, 5});
    EXPECT_EQ(stub()->triangleSelection()->nodeUniques(), before);
    // A drop that changes nothing must not leave an empty step behind.
    EXPECT_FALSE(undoManager()->canUndo());
    // Dropped on the fourth corner's mark: that corner replaces it, one undo step.
    dragGrip({400, 300}, markAt({0, 300})->cinfo()->editorPt());
    // The number of corners stays at three: one out, one in.
    const QStringList after = stub()->triangleSelection()->nodeUniques();
    EXPECT_TRUE(after.contains(nodes.at({0, 300})->unique()));
    EXPECT_FALSE(after.contains(nodes.at({400, 300})->unique()));
    EXPECT_EQ(after.size(), 3);
    // Looked up afresh, the triangle has a grip at the new corner, so the controls were built for
    // the new selection.
    EXPECT_NE(gripOf({0, 300}), nullptr);  // the triangle's controls follow
    ASSERT_TRUE(undoManager()->canUndo());
    undoManager()->undo();
    // The list is compared with its order, so the corner brought back must also stand at its old
    // place.
    EXPECT_EQ(stub()->triangleSelection()->nodeUniques(), before);
}

TEST_F(SCViewTest, AFreeWallsEndDraggedUpIsOneStepAndItsOtherEndStays)
{
    Wall* wall = freeWall({0, 0}, {400, 0});
    undoManager()->removeAllActions();
    SCGLView* view = open(wall);
    ASSERT_NE(view, nullptr);
    auto* stub = dynamic_cast<EditingFreeWallStub*>(editor->selectedSCEditingStub());
    ASSERT_NE(stub, nullptr);
    EXPECT_EQ(view->marks().size(), 3u);  // two ends and the whole wall
    ASSERT_EQ(view->sliders().size(), 3u);
    frame();
    // The destination is the end at (400, 0); the origin end at (0, 0) has to stay at 250.
    FCInfo* end = stub->fcinfoForCurrentKeyAndNodeUnique(stub->destinationNodeUnique());
    SCTriSlider* slider = nullptr;
    // Both ends and the whole wall have a slider, so the right one is found by the very handle it
    // moves.
    for (SCTriSlider* s : view->sliders())
        if (s->cinfo() == end)
            slider = s;
    ASSERT_NE(slider, nullptr);
    fw::Ref<SCTriSlider> keep(slider);
    const fw::Point p = end->editorPt();
    with([&](AccessorDoc& a) {
        slider->mouseDown(p, a);
        slider->mouseDragged({p.x, p.y + 20}, a);
        slider->mouseDragged({p.x, p.y + 35}, a);
        slider->mouseUp({p.x, p.y + 35}, a);
    });
    // More than 15 above the starting 250, so past the catch of the snap.
    EXPECT_GT(stub->destinationHeightForKey("height"), 265.0f);
    EXPECT_EQ(stub->originHeightForKey("height"), 250.0f);
    fw::RunLoop::main().runFor(0.01);
    undoManager()->undo();
    EXPECT_EQ(stub->destinationHeightForKey("height"), 250.0f);
    // Both moves of the drag belong to the one step just undone.
    EXPECT_FALSE(undoManager()->canUndo());
}

TEST_F(SCViewTest, AClickOnAnotherRoomSelectsItsCeiling)
{
    // The second room is drawn before openOnRoom draws the first, and openOnRoom opens whichever
    // ceiling the list has in front.
    room(500, 0, 300, 300);
    SCGLView* view = openOnRoom();
    ASSERT_NE(view, nullptr);
    std::vector<Ceiling*> rooms = ceilings();
    ASSERT_EQ(rooms.size(), 2u);
    // Makes no assumption about the order of the ceilings: it takes the one that the selected stub
    // does not represent.
    Ceiling* other = rooms[0] == dynamic_cast<Ceiling*>(stub()->representedObject()) ? rooms[1] : rooms[0];
    auto* otherStub = dynamic_cast<EditingCeilingStub*>(editor->selectedLevel()->editingStubForUnique(other->unique()));
    ASSERT_NE(otherStub, nullptr);
    // The view frames the selected room: zoomed out, the other one shows beside it.
    with([&](AccessorDoc& a) { editor->navController()->zoom(-200, a); });
    // Where the other room's middle shows: a mark made for it finds out.
    auto probe = fw::make<SCCCInfoMark>();
    // A handle's editorPt is worked out for a view when a mark is drawn there, and the room not
    // selected has no marks. The probe supplies one for a single frame.
    probe->initWithCInfo(otherStub->ccinfoForKey("height"), &view->renderer());
    with([&](AccessorDoc& a) { view->addControl(probe.get(), &a); });
    frame();
    const fw::Point p = otherStub->ccinfoForKey("height")->editorPt();
    // Removed before the click, or the probe would lie in the scene as a handle of its own.
    view->removeControl(probe.get());
    ASSERT_TRUE(p.x > 0 && p.y > 0 && p.x < 640 && p.y < 480) << p.x << " " << p.y;
    // Moved 30 down from the ceiling's point, then converted, because the events carry window
    // coordinates.
    const fw::Point inWindow = view->convertPointToView(fw::Point(p.x, p.y - 30), nullptr);  // on its wall
    const auto click = [&](fw::EventType type) {
        with([&](AccessorDoc& a) {
            fw::Ref<fw::Event> e = fw::Event::mouseEvent(type, inWindow, 0, 0, view->window(), 1);
            type == fw::EventType::LeftMouseDown ? view->mouseDown_accessor(e.get(), a) : view->mouseUp_accessor(e.get(), a);
        });
    };
    click(fw::EventType::LeftMouseDown);
    click(fw::EventType::LeftMouseUp);
    // Waits for at most a second and stops as soon as the selection has changed. If it runs out,
    // the check below reports it.
    fw::RunLoop::main().runFor(1.0, [&] { return editor->selectedSCEditingStub() == otherStub; });
    EXPECT_EQ(editor->selectedSCEditingStub(), otherStub);
    // The view's handles followed: the marks are the other room's now.
    ASSERT_FALSE(view->marks().empty());
    EXPECT_EQ(view->marks().front()->cinfo()->scEditingStub(), otherStub);
}

TEST_F(SCViewTest, TheSkyOverTheBuildingIsLightAndThePictureIsOpaqueUnderItsLabels)
{
    SCGLView* view = openOnRoom();
    ASSERT_NE(view, nullptr);
    const QImage image = drawn();
    ASSERT_FALSE(image.isNull());
    // The view's top edge looks over the building into the sky.
    const QRgb sky = at(image, {320, 478});
    // The colour's parts lie between 0 and 1 and are cut to whole numbers, 0.5 becoming 127. The
    // tolerance of 12 over all three channels takes up that rounding.
    const QRgb top = qRgb(int(GLPanelSkyBackdrop::TopColour[0] * 255), int(GLPanelSkyBackdrop::TopColour[1] * 255),
                          int(GLPanelSkyBackdrop::TopColour[2] * 255));
    EXPECT_LT(scViewColourDistance(sky, top), 12) << std::hex << sky;
    // Nothing of the picture is left see-through: not the sky, not the blended edges of the labels.
    int seeThrough = 0;
    // Goes over the whole framebuffer; a single pixel with an alpha under 255 fails the test.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            seeThrough += qAlpha(image.pixel(x, y)) != 255;
    EXPECT_EQ(seeThrough, 0);
}

TEST_F(SCViewTest, AHitOnAWallOrItsDoorSelectsTheRoomItBelongsToOrTheFreeWall)
{
    // Two rooms parted by the wall at x = 400 with a door in it, a free wall in front of them.
    Wall* middle = nullptr;
    Wall* outer = nullptr;
    Gap* door = nullptr;
    {
        // The accessor lives only in this block, so the edit is closed before the editor opens on
        // the floor.
        AccessorFloor a(doc->building()->selectedFloor(), AccessorReason::EditCommand, true);
        // The outline of both rooms in one ring: the modulo joins the last corner back to the
        // first. The wall from c[1] (400, 0) to c[4] (400, 300) then parts it into two rooms.
        const fw::Point c[6] = {{0, 0}, {400, 0}, {700, 0}, {700, 300}, {400, 300}, {0, 300}};
        for (int i = 0; i < 6; ++i) {
            Wall* w = static_cast<Wall*>(FloorItemFactory::createWall(node(a, c[i]), node(a, c[(i + 1) % 6]), nullptr, false, a));
            // The wall from (0, 0) to (400, 0), which borders the left room only.
            if (i == 0)
                outer = w;
        }
        middle = static_cast<Wall*>(FloorItemFactory::createWall(node(a, c[1]), node(a, c[4]), nullptr, false, a));
        door = static_cast<Gap*>(FloorItemFactory::createDoor({400, 150}, true, nullptr, "Door",
                                                              "Models:Doors2/Config/C_Door_Simple_1.xml", nullptr, middle, a));
    }
    Wall* free = freeWall({100, 500}, {300, 500});
    undoManager()->removeAllActions();
    ASSERT_NE(open(ceilings().front()), nullptr);
    SCLevel* level = editor->selectedLevel();
    const QString floorUnique = level->unique();
    EditingCeilingStub* left = level->ceilingAtPt({200, 150});
    EditingCeilingStub* right = level->ceilingAtPt({550, 150});
    ASSERT_TRUE(left && right && door && door->isDockedToWall());
    auto* map = dynamic_cast<ItemToCGIDMap_Floor*>(level->floorRefs().itemToCGIDMap.get());
    ASSERT_NE(map, nullptr);
    const int leftId = map->cgidForCeilingUnique(left->unique()), rightId = map->cgidForCeilingUnique(right->unique());
    // The cases tell the rooms apart by these ids alone, so equal ids would make them meaningless.
    ASSERT_NE(leftId, rightId);
    auto manager = fw::make<SCGLViewSelectionManager>();
    manager->initWithSCEditorController(editor.get());
    // The scene is built anew with every selection: its nodes are looked up after the start is set.
    const auto wallNode = [&](Wall* w) { return editor->assemblyContainer()->GetLineContainerForWallUnique(w->unique(), floorUnique); };
    // One hit: the function that finds the node, the id of the room whose face was hit (0 for
    // none), the stub selected before and the one expected after. A wall between two rooms needs
    // the id to decide. Without it, the selected room stays if it borders the wall; the outer wall
    // has only one room to offer.
    struct Case {
        const char* what;
        std::function<ObjectNode*()> hit;
        int roomId;
        SCEditingStub* start;
        SCEditingStub* selected;
    };
    const Case cases[] = {
        {"the wall between, the right room's face", [&] { return wallNode(middle); }, rightId, left, right},
        {"the wall between, the left room's face", [&] { return wallNode(middle); }, leftId, right, left},
        {"the wall between, no room", [&] { return wallNode(middle); }, 0, right, right},
        {"the left room's outer wall", [&] { return wallNode(outer); }, 0, right, left},
        {"the door in the wall between",
         [&] { return editor->assemblyContainer()->GetGapContainerForGapUnique(door->unique(), floorUnique); }, rightId, left,
         right},
        {"the free wall", [&] { return wallNode(free); }, 0, left, level->freeWallForUnique(free->unique())},
        {"the right room's ceiling",
         [&] { return editor->assemblyContainer()->GetCeilingContainerCeilingForCeilingUnique(right->unique(), floorUnique); },
         0, left, right},
    };
    for (const Case& c : cases) {
        // Each case starts from a known stub, checked before the hit, so one case cannot lean on
        // what the case before it left selected.
        with([&](AccessorDoc& a) { editor->ensureEditingStubIsSelected(c.start->unique(), floorUnique, false, a); });
        ASSERT_EQ(editor->selectedSCEditingStub(), c.start) << c.what;
        ObjectNode* hit = c.hit();
        if (!hit) {
            // Records the failure and goes on, so a node missing from the scene does not hide the
            // results of the remaining cases.
            ADD_FAILURE() << c.what << ": not in the scene";
            continue;
        }
        with([&](AccessorDoc& a) { manager->selectByObjectNode(nullptr, hit, c.roomId, 0, a); });
        EXPECT_EQ(editor->selectedSCEditingStub(), c.selected) << c.what;
    }
}

TEST_F(SCViewTest, AnEditShownInPlaceLooksAsTheCopyBuiltAnew)
{
    // The room, a free wall before it and a door in the wall facing the eye: walls, junctions, the
    // room's surfaces and an opening all follow the edit.
    Wall* front = nullptr;
    {
        AccessorFloor a(doc->building()->selectedFloor(), AccessorReason::EditCommand, true);
        // The third wall, from (400, 300) to (0, 300), is kept because the door at (200, 300) goes
        // into it.
        const fw::Point c[4] = {{0, 0}, {400, 0}, {400, 300}, {0, 300}};
        for (int i = 0; i < 4; ++i) {
            Wall* w = static_cast<Wall*>(FloorItemFactory::createWall(node(a, c[i]), node(a, c[(i + 1) % 4]), nullptr, false, a));
            if (i == 2)
                front = w;
        }
        FloorItemFactory::createDoor({200, 300}, true, nullptr, "Door", "Models:Doors2/Config/C_Door_Simple_1.xml", nullptr,
                                     front, a);
    }
    Wall* free = freeWall({-150, 450}, {100, 450});
    undoManager()->removeAllActions();
    SCGLView* view = open(ceilings().front());
    ASSERT_NE(view, nullptr);
    // The room was drawn here by hand to have its walls, so openOnRoom is not used and the
    // readback control is added in this test.
    readback = fw::make<SCViewReadback>();
    with([&](AccessorDoc& a) { view->addControl(readback.get(), &a); });
    const QImage flat = drawn();
    const int inPlaceBefore = editor->inPlaceUpdates();
    // Raises the ceiling by 60, the floor by 40 and one end of the free wall by 80. The wall's
    // value is set directly on its stub, so the screen update is then asked for explicitly, for
    // the vertices only.
    with([&](AccessorDoc& a) {
        stub()->ccinfoForKey("height")->animateHeightTo(stub()->ccinfoForKey("height")->height(a) + 60, a);
        stub()->ccinfoForKey("offsetToFloor")->animateHeightTo(stub()->ccinfoForKey("offsetToFloor")->height(a) + 40, a);
        auto* wall = editor->selectedLevel()->freeWallForUnique(free->unique());
        wall->setHVal(wall->originHeightForKey("height") + 80, wall->originNodeUnique(), "height");
        editor->beginUpdateScreen(GLPanelController::UpdateVertices);
        editor->endUpdateScreen(a, false);
    });
    settle();
    const QImage inPlace = drawn();
    // Proves that the copy was changed in place. Had the editor rebuilt it instead, the comparison
    // below would set one rebuilt picture against another and pass without testing anything.
    EXPECT_GT(editor->inPlaceUpdates(), inPlaceBefore);
    with([&](AccessorDoc& a) {
        // No height changes between the two pictures. Only the way the copy is made differs.
        editor->beginUpdateScreen(GLPanelController::UpdateRebuild);
        editor->endUpdateScreen(a, false);
    });
    settle();
    const QImage rebuilt = drawn();
    scViewShot(flat, "height-before-edit.png");
    scViewShot(inPlace, "height-in-place.png");
    // The loops use one image's size to read all the pictures, so the sizes must agree first.
    ASSERT_EQ(inPlace.size(), rebuilt.size());
    int differing = 0, changed = 0;
    for (int y = 0; y < rebuilt.height(); ++y)
        for (int x = 0; x < rebuilt.width(); ++x) {
            // Two counts per pixel: in place against rebuilt, and before the edit against rebuilt.
            // A distance of up to 24 passes as rendering noise.
            differing += scViewColourDistance(inPlace.pixel(x, y), rebuilt.pixel(x, y)) > 24;
            changed += scViewColourDistance(flat.pixel(x, y), rebuilt.pixel(x, y)) > 24;
        }
    // Without this check an edit that never reached the screen would leave all the pictures alike
    // and the test would pass. The limit of 20 below leaves room for a few stray pixels along
    // edges.
    EXPECT_GT(changed, 2000) << "the edit does not show";
    EXPECT_LT(differing, 20) << "the copy updated in place differs from the copy built anew";
}

// The first editor of a process opened and closed on a document without a window, before any 3D
// view made the GL context every view shares (as the height-editor tests do); then an editor in
// its view. Its own suite: CTest runs it in a process of its own, where nothing made the context
// first.
struct SCReopenTest : SCViewTest {
    // Runs the first editor from opening to closing before the base SetUp, so that the fixture's
    // own document and editor come second.
    void SetUp() override
    {
        {
            auto first = fw::make<MyDocument>();
            first->init();
            first->documentDidLoad();
            {
                // The accessor is closed at the end of its block, before the editor it opened is
                // ended.
                AccessorDoc a(first.get(), AccessorReason::EditCommand, true);
                HeightEditorPanel::showSCEditorPanelWithFieSender(first.get(), nullptr, a);
            }
            // Holds the controller through sheetDidEnd, which ends the editor; the document is
            // closed only after that.
            fw::Ref<SCEditorController> made(HeightEditorPanel::scEditorControllerOf(first.get()));
            ASSERT_NE(made, nullptr);
            made->sheetDidEnd(0);
            first->close();
        }
        // By now the references to the first document and its controller are dropped. Work they
        // left to the run loop is done before the second editor comes up.
        fw::RunLoop::main().runFor(0.01);
        SCViewTest::SetUp();
    }
};

TEST_F(SCReopenTest, AnEditorOpenedAfterAnotherClosedDrawsTheGroundTheMarksAndTheCrossWithTheirTextures)
{
    SCGLView* view = openOnRoom();
    ASSERT_NE(view, nullptr);
    const QImage image = drawn();
    scViewShot(image, "height-reopened.png");
    // Lit white where a texture is missing; the ground's checks, the marks' rims and the cross's
    // grey arms otherwise.
    const auto whiteShare = [&](fw::Point from, fw::Point to) {
        // Samples every second point in both directions, both bounds included. The patch from (10,
        // 10) to (90, 60) gives 41 x 26 = 1066 samples, so a share under 0.2 allows 213 white
        // ones.
        int white = 0, all = 0;
        for (double x = from.x; x <= to.x; x += 2)
            for (double y = from.y; y <= to.y; y += 2, ++all)
                white += scViewColourDistance(at(image, {x, y}), qRgb(255, 255, 255)) < 24;
        return double(white) / all;
    };
    EXPECT_LT(whiteShare({10, 10}, {90, 60}), 0.2) << "the ground is white";
    // Falls back to an empty rectangle when there is no panel or it has no areas, so the assertion
    // below fails with its message instead of a null pointer being followed.
    const fw::Rect cross = view->navPanel() && !view->navPanel()->areas().empty()
                               ? view->navPanel()->areas().front()->bounds()
                               : fw::Rect();
    ASSERT_GT(cross.size.width, 0) << "no navigation cross";
    const fw::Point middle{cross.origin.x + cross.size.width / 2, cross.origin.y + cross.size.height / 2};
    // A patch of 12 x 12 around the centre has 49 samples, of which at most 9 may be white.
    EXPECT_LT(whiteShare({middle.x - 6, middle.y - 6}, {middle.x + 6, middle.y + 6}), 0.2) << "the cross is white";
    for (const auto& m : view->marks()) {
        const fw::Point p = m->cinfo()->editorPt();
        // A small patch of about 16 samples on the mark itself. Up to half may be white here, a
        // looser limit than for the ground and the cross.
        EXPECT_LT(whiteShare({p.x - 3, p.y - 3}, {p.x + 3, p.y + 3}), 0.5) << "a mark is white at " << p.x << " " << p.y;
    }
}
