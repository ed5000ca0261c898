// The glide of a typed height against the editor's clock: linear over 0.2 s on the ticks, exactly
// at the end on the first tick past it, one undo step, a second value re-targeting the running
// glide, a grabbed handle stopping where it is, the panel's end finishing or rewinding glides.
#include "HeightEditorFixture.h"

#include "Classes/Panels/HeightEditor/SCAnimator.h"

#include "Platform/Core/RunLoop.h"
#include "Platform/UI/Application.h"

using namespace heighteditor;

struct SCAnimatorTest : HeightEditorTest {
    void SetUp() override
    {
        HeightEditorTest::SetUp();
        freeWall(floor, {0, 0}, {300, 0});
        freeWall(floor, {0, 200}, {300, 200});
        doc->undoFacadeObject()->currentUndoManager()->removeAllActions();
        open();
        first = level(floor)->editingFreeWallStubs().at(0)->fcinfosForCurrentKey().at(1);
        second = level(floor)->editingFreeWallStubs().at(1)->fcinfosForCurrentKey().at(1);
    }
    float heightOf(ConnectInfo* c) { return with([&](AccessorDoc& a) { return c->height(a); }); }
    void type(ConnectInfo* c, float v)
    {
        with([&](AccessorDoc& a) { c->glideHeightTo(v, a); });
    }
    fw::UndoManager* undo() { return doc->undoFacadeObject()->currentUndoManager(); }
    CInfoAnimator* animator() { return editor->cinfoAnimator(); }
    FCInfo* first = nullptr;
    FCInfo* second = nullptr;
};

TEST_F(SCAnimatorTest, ATypedHeightGlidesLinearlyAndLandsExactlyOnTheFirstTickAfterAFifthOfASecond)
{
    ASSERT_EQ(heightOf(first), 250.0f);
    type(first, 310);
    EXPECT_EQ(heightOf(first), 250.0f);  // nothing moves before a tick
    EXPECT_TRUE(animator()->hasTimer());
    struct Row {
        double step;
        float height;
    } rows[] = {{0.05, 265}, {0.05, 280}, {0.06, 298}, {0.05, 310}};
    for (const Row& r : rows) {
        glideFor(r.step);
        EXPECT_NEAR(heightOf(first), r.height, 1e-3) << r.step;
    }
    EXPECT_EQ(heightOf(first), 310.0f);
    EXPECT_TRUE(animator()->animations().empty());
    EXPECT_FALSE(animator()->hasTimer());  // the next glide makes a new one
    // One undo step, back exactly.
    EXPECT_TRUE(undo()->canUndo());
    undo()->undo();
    EXPECT_EQ(heightOf(first), 250.0f);
    EXPECT_FALSE(undo()->canUndo());
}

TEST_F(SCAnimatorTest, ASecondValueRetargetsTheRunningGlideWithinItsTimeWindow)
{
    type(first, 310);
    glideFor(0.1);
    ASSERT_NEAR(heightOf(first), 280, 1e-3);
    // The first typing's event ends (the clock stands still). Called, not waited for: a loaded
    // machine can pass a short run of the loop before its end of event comes.
    fw::Application::sharedApplication()->endOfEvent();
    type(first, 200);  // from the 280 shown, to 200, ending when the first glide would have
    ASSERT_EQ(animator()->animations().size(), 1u);
    glideFor(0.05);
    EXPECT_NEAR(heightOf(first), 280 + 0.75f * (200 - 280), 1e-3);
    glideFor(0.06);
    EXPECT_EQ(heightOf(first), 200.0f);
    EXPECT_TRUE(animator()->animations().empty());
    // Each typed value was its own undo step.
    undo()->undo();
    EXPECT_NEAR(heightOf(first), 280, 1e-3);
    undo()->undo();
    EXPECT_EQ(heightOf(first), 250.0f);
}

TEST_F(SCAnimatorTest, AGrabbedHandleStopsWhereItIsWhileTheOthersGoOn)
{
    type(first, 310);
    type(second, 150);
    glideFor(0.1);
    with([&](AccessorDoc& a) { animator()->stopAnimatorDontMove(first, a); });
    glideFor(0.1);
    EXPECT_NEAR(heightOf(first), 280, 1e-3);
    EXPECT_EQ(heightOf(second), 150.0f);
    EXPECT_FALSE(animator()->hasTimer());
}

TEST_F(SCAnimatorTest, ThePanelsEndFinishesOrRewindsTheGlidesAndUndoSetsAtOnce)
{
    type(first, 310);
    type(second, 150);
    glideFor(0.1);
    with([&](AccessorDoc& a) { animator()->finishAll(true, a); });
    EXPECT_EQ(heightOf(first), 310.0f);
    EXPECT_EQ(heightOf(second), 150.0f);

    type(first, 400);
    glideFor(0.1);
    // Undo of an earlier step sets its height at once; the running glide is left alone.
    with([&](AccessorDoc& a) { animator()->setImmediately(second, 222, a); });
    EXPECT_EQ(heightOf(second), 222.0f);
    EXPECT_EQ(animator()->animations().size(), 1u);

    with([&](AccessorDoc& a) { animator()->shutDownAnimatorMoveToSource(a); });
    EXPECT_EQ(heightOf(first), 310.0f);  // back where the glide began
    EXPECT_TRUE(animator()->didShutDownAnimator());
    EXPECT_FALSE(animator()->hasTimer());
    fw::LogCapture log;
    glideFor(0.2);  // a shut-down animator does not tick
    EXPECT_EQ(heightOf(first), 310.0f);
}

TEST_F(SCAnimatorTest, ApplyWritesWhereAGlideEnds)
{
    fw::Ref<fw::Object> states = with([&](AccessorDoc& a) { return editor->keepCurrentStateForFinalUndo(a); });
    type(first, 310);
    glideFor(0.05);
    with([&](AccessorDoc& a) { editor->applyAndSetupFinalUndo(true, states.get(), a); });
    auto* wall = level(floor)->editingFreeWallStubs().at(0)->wall();
    EXPECT_EQ(wall->destinationNode()->height(), 310.0f);
}

TEST(SCPlaneGlide, HalfwayAPlaneStandsHalfwayAtEachOfItsThreePoints)
{
    fw::Ref<PlaneDesc> plane = PlaneDesc::planeDescWithHeight(0);
    plane->updateWithPt1({0, 0}, 200, {1, 0}, 260, {0, 1}, 200);
    PlaneAnimationDesc flat(plane.get(), 240);
    flat.setProgress(0.5f);
    struct Row {
        fw::Point p;
        float h;
    } rows[] = {{{0, 0}, 220}, {{1, 0}, 250}, {{0, 1}, 220}, {{2, 0}, 280}};
    for (const Row& r : rows)
        EXPECT_NEAR(PlaneHeightAt(plane->plane(), r.p.x, r.p.y), r.h, 1e-3) << r.p.x << " " << r.p.y;
    flat.setProgress(1);
    for (const Row& r : rows)
        EXPECT_NEAR(PlaneHeightAt(plane->plane(), r.p.x, r.p.y), 240, 1e-3);
    // Towards another plane: its heights at the three points.
    fw::Ref<PlaneDesc> target = PlaneDesc::planeDescWithHeight(0);
    target->updateWithPt1({0, 0}, 300, {1, 0}, 300, {0, 1}, 340);
    PlaneAnimationDesc tilt(plane.get(), target.get());
    tilt.setProgress(0.25f);
    EXPECT_NEAR(PlaneHeightAt(plane->plane(), 0, 0), 255, 1e-3);
    EXPECT_NEAR(PlaneHeightAt(plane->plane(), 0, 1), 265, 1e-3);
}

TEST_F(HeightEditorTest, TheFlattenButtonGlidesThePlaneAndUndoGivesTheSlopeBackExactly)
{
    room(floor, 0, 0, 400, 300);
    open();
    EditingCeilingStub* stub = ceilingStub(floor);
    choose(stub, {{0, 0}, {400, 0}, {400, 300}});
    with([&](AccessorDoc& a) { stub->ncinfoForKey("height", cornerAt(stub, {400, 300}))->animateHeightTo(330, a); });
    doc->undoFacadeObject()->currentUndoManager()->removeAllActions();
    const std::string sloped = stub->ceilingPlaneDesc()->encodeString().toStdString();
    CCInfo* plane = stub->ccinfoForKey("height");
    const float middle = with([&](AccessorDoc& a) { return plane->height(a); });
    const fw::Point far = stub->innerPointOriginForNodeUnique(cornerAt(stub, {400, 300}));
    const float farBefore = heightOn(stub->ceilingPlaneDesc(), far);
    with([&](AccessorDoc& a) { plane->doClickSCListItemButton(a); });
    EXPECT_EQ(stub->ceilingPlaneDesc()->encodeString().toStdString(), sloped);  // nothing before a tick
    glideFor(0.1);
    EXPECT_NEAR(heightOn(stub->ceilingPlaneDesc(), far), (farBefore + middle) / 2, 0.05);
    glideFor(0.11);
    EXPECT_NEAR(heightOn(stub->ceilingPlaneDesc(), far), middle, 1e-2);
    EXPECT_TRUE(editor->cinfoAnimator()->animations().empty());
    fw::Application::sharedApplication()->endOfEvent();
    doc->undoFacadeObject()->currentUndoManager()->undo();
    EXPECT_EQ(stub->ceilingPlaneDesc()->encodeString().toStdString(), sloped);
}
