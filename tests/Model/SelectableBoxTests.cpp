// Box geometry, key-path writes, limits and the proportional clip strategies.
#include "ModelFixtures.h"

#include "Classes/Base/ObjectExt.h"
#include "Classes/Model/ModelSeams.h"
#include "Classes/Model/SBClip_Fie.h"
#include "Classes/Model/SBClip_Handle.h"
#include "Platform/Core/Log.h"

#include <gtest/gtest.h>

using fw::Point;
using fw::Rect;
using fw::Size;

// Must stay at global scope: inside the unnamed namespace it would be a different type, which a
// friend declaration for this name would not cover.
struct SelectableBoxTestPeer {
    static Point oppositeEdgeAtIndex(SelectableBox* box, int index) { return box->_oppositeEdgeAtIndex(index); }
};

namespace {
class Recorder : public fw::Object {
public:
    QStringList seen;
    void observeValueForKeyPath(const QString& keyPath, fw::Object*, const fw::Dictionary&, void*) override
    {
        seen << keyPath;
    }
};

struct BoxFixture : ::testing::Test {
    fw::Ref<TestLayer> layer = fw::make<TestLayer>();
    fw::Ref<TestBox> box = TestBox::boxIn(layer.get(), Point(100, 100), Size(100, 50));
};

::testing::AssertionResult near(const SBDimension& a, const SBDimension& b)
{
    if (std::fabs(a.width - b.width) < 1e-3 && std::fabs(a.height - b.height) < 1e-3 && std::fabs(a.depth - b.depth) < 1e-3)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a.width << ", " << a.height << ", " << a.depth;
}
}  // namespace

TEST_F(BoxFixture, RotationWritesAreBroughtIntoOneTurn)
{
    TestAccessor accessor;
    box->properties()->setObject(350.0f, "rotation");
    // 350 + 10 makes a full turn and reads back as 0, yet the call returns the 10 degrees turned;
    // 0 - 10 then wraps to 350, and 725 less two turns is 5.
    EXPECT_FLOAT_EQ(box->rotateHandleAtIndex(0, 10, &accessor), 10);
    EXPECT_FLOAT_EQ(box->rotation(), 0);
    box->rotateHandleAtIndex(0, -10, &accessor);
    EXPECT_FLOAT_EQ(box->rotation(), 350);
    box->setValueForKeyPath(725.0f, "properties.rotation");
    EXPECT_FLOAT_EQ(box->rotation(), 5);
}

TEST_F(BoxFixture, MultiSelectionMemberReportsItsChanges)
{
    struct Rep final : IMultiSelectionRep {
        float angle = -1;
        Point moved;
        int resized = 0;
        void didMoveAboutVector(MultiSelectionRep*, Point v, SelectableBox*) override { moved = v; }
        void didRotateAboutAngle(MultiSelectionRep*, float a, SelectableBox*) override { angle = a; }
        void didResize(MultiSelectionRep*, SelectableBox*) override { ++resized; }
    } rep;
    fw::Seam<IMultiSelectionRep>::Scope installed(&rep);
    const float& angle = rep.angle;
    const Point& moved = rep.moved;
    const int& resized = rep.resized;
    int token;
    // The callbacks ignore this pointer, so any nonnull address will do.
    box->setAttachedMultiSelectionRep(reinterpret_cast<MultiSelectionRep*>(&token));
    box->properties()->setObject(350.0f, "rotation");
    ObjectExt::bcPutFloat(box.get(), 10, "properties.rotation");
    // The turn is reported, not the new angle: from 350 to 10 is 20 through zero, not -340.
    EXPECT_FLOAT_EQ(angle, 20);
    ObjectExt::bcPutPoint(box.get(), Point(110, 90), "properties.origin");
    EXPECT_EQ(moved, Point(10, -10));
    ObjectExt::bcPutSize(box.get(), Size(10, 10), "properties.size");
    EXPECT_EQ(resized, 1);
    // The box belongs to the fixture and outlives token, so the pointer must be cleared first.
    box->setAttachedMultiSelectionRep(nullptr);
}

TEST_F(BoxFixture, SizeWritesNotifyTheSliderKeysAndSliderWritesKeepTheRotatedCorner)
{
    Recorder recorder;
    box->addObserver(&recorder, "properties.virtualWidthForWidthSlider");
    box->addObserver(&recorder, "properties.virtualHeightForHeightSlider");
    box->setValueForKeyPath(Size(120, 60), "properties.size");
    EXPECT_EQ(recorder.seen.count("properties.virtualWidthForWidthSlider"), 1);
    EXPECT_EQ(recorder.seen.count("properties.virtualHeightForHeightSlider"), 1);
    // The box outlives the local recorder, so both observers come off before the test ends.
    box->removeObserver(&recorder, "properties.virtualWidthForWidthSlider");
    box->removeObserver(&recorder, "properties.virtualHeightForHeightSlider");
    EXPECT_FLOAT_EQ(box->valueForKeyPath("properties.virtualWidthForWidthSlider").toFloat(), 120);
    // The height slider reads the plan size of 60, not the height property of 80.
    EXPECT_FLOAT_EQ(box->valueForKeyPath("properties.virtualHeightForHeightSlider").toFloat(), 60);

    box->properties()->setObject(90.0f, "rotation");
    // Widening moves the centre the box turns about, so the origin has to shift for the rotated
    // corner to stay where it was.
    const Point cornerBefore = GraphicsUtilities::rotatePoint(box->origin(), box->centerPoint(), 90);
    box->setValueForKeyPath(200.0f, "properties.virtualWidthForWidthSlider");
    EXPECT_NEAR(box->size().width, 200, 1e-4);
    const Point cornerAfter = GraphicsUtilities::rotatePoint(box->origin(), box->centerPoint(), 90);
    EXPECT_NEAR(cornerAfter.x, cornerBefore.x, 1e-3);
    EXPECT_NEAR(cornerAfter.y, cornerBefore.y, 1e-3);
}

TEST_F(BoxFixture, LimitsAndHandles)
{
    box->properties()->removeObjectForKey("minwidth");
    EXPECT_FLOAT_EQ(box->whdWidthMin(), 0);
    EXPECT_FLOAT_EQ(box->valueForKeyPath("properties.maxvirtualWidthForWidthSlider").toFloat(), 500);
    EXPECT_FLOAT_EQ(box->valueForKeyPath("properties.maxdepth").toFloat(), 400);
    box->proportionalAxes = SBAxisWidth | SBAxisHeight;
    // The proportional limit of the width follows the ratio 100 : 50 within the box sizes.
    EXPECT_NEAR(box->whdWidthMax(), 500, 1e-3);
    // A height of 300 would need a width of 600, so the width limit of 500 rules: 500 * 50 / 100 =
    // 250.
    EXPECT_NEAR(box->whdHeightMax(), 250, 1e-3);
    box->proportionalAxes = 0;

    EXPECT_EQ(box->resizeHandlePositions(1).size(), 4u);
    // A fixed width alone makes the box not resizeable, though depth can still range from 10 to
    // 400.
    box->properties()->setObject(50.0f, "minwidth");
    box->properties()->setObject(50.0f, "maxwidth");
    EXPECT_FALSE(box->isResizeable());
    EXPECT_TRUE(box->resizeHandlePositions(1).empty());
    const auto rotate = box->rotateHandlePositions(2);
    ASSERT_EQ(rotate.size(), 4u);
    // Handle positions are relative to the origin: half the width of 100 and 11.5 above the top,
    // then 11.5 past the right edge and half of 50 down.
    EXPECT_EQ(rotate[0], Point(50, -11.5));
    EXPECT_EQ(rotate[3], Point(111.5, 25));
}

TEST_F(BoxFixture, InspectorWidthKeepsTheRatioOfWidthAndHeight)
{
    box->proportionalAxes = SBAxisWidth | SBAxisHeight;
    box->ratio = SBDimension{100, 50, 30};
    box->fiePutValue(200.0f, "properties.virtualWidthForWidthSlider");
    EXPECT_NEAR(box->size().width, 200, 1e-3);
    EXPECT_NEAR(box->floatForPropertyKey("height"), 100, 1e-3);
    EXPECT_NEAR(box->size().height, 50, 1e-3);  // depth is not tied

    box->fiePutValue(1000.0f, "properties.height");  // shrunk as a whole until the width fits its maximum
    // 1000 would need a width of 2000, so both shrink by 500 / 2000, to 250 and 500.
    EXPECT_NEAR(box->floatForPropertyKey("height"), 250, 1e-3);
    EXPECT_NEAR(box->size().width, 500, 1e-3);
}

TEST_F(BoxFixture, GeometryOfARotatedBox)
{
    box->properties()->setObject(90.0f, "rotation");
    const Rect b = box->bounds(1);
    // The quarter turn swaps 100 by 50 about the centre (150, 125): x starts at 150 - 25 and y at
    // 125 - 50.
    EXPECT_NEAR(b.origin.x, 125, 1e-3);
    EXPECT_NEAR(b.origin.y, 75, 1e-3);
    EXPECT_NEAR(b.size.width, 50, 1e-3);
    EXPECT_NEAR(b.size.height, 100, 1e-3);
    // This point is above the unrotated frame but in the turned one; (110, 110) is the reverse.
    EXPECT_TRUE(box->checkPointInObject(Point(150, 80)));
    EXPECT_FALSE(box->checkPointInObject(Point(110, 110)));
    const Point c = box->connectionPointFromPoint(Point(150, 0));
    EXPECT_NEAR(c.x, 150, 1e-3);
    EXPECT_NEAR(c.y, 75, 1e-3);
    // The result is in unrotated coordinates: (100 + 100, 100 + 50).
    EXPECT_EQ(SelectableBoxTestPeer::oppositeEdgeAtIndex(box.get(), 0), Point(200, 150));
}

TEST(SelectableBoxBounds, WithHandlesGrowBy31ScreenPointsBeforeRotating)
{
    // 31 is added on each side, so 100 becomes 162 and 50 becomes 112. At zoom 2 a side gets 15.5,
    // so 31 in total, and the quarter turn swaps width and height.
    EXPECT_EQ(SelectableBox::sbo_boundsIncludingHandles(true, Point(0, 0), Size(100, 50), 0, 1), Rect(-31, -31, 162, 112));
    EXPECT_EQ(SelectableBox::sbo_boundsIncludingHandles(false, Point(0, 0), Size(100, 50), 0, 1), Rect(0, 0, 100, 50));
    const Rect r = SelectableBox::sbo_boundsIncludingHandles(true, Point(0, 0), Size(100, 50), 90, 2);
    EXPECT_NEAR(r.size.width, 50 + 31, 1e-9);
    EXPECT_NEAR(r.size.height, 100 + 31, 1e-9);
    fw::LogCapture log;
    EXPECT_EQ(SelectableBox::sbo_boundsIncludingHandles(true, Point(NAN, 0), Size(100, 50), 0, 1), Rect());
    EXPECT_TRUE(log.contains("vbpAlloc - invalid input!"));
    SelectableBox::sbo_boundsIncludingHandles(true, Point(0, 0), Size(0, 50), 0, 1);
    EXPECT_TRUE(log.contains("zero size"));
}

TEST(SBClip, HandleStrategyByMask)
{
    SBRatio k;
    k.width = 100;
    k.height = 50;
    k.depth = 25;
    const SBClip_Handle clip;
    const SBDimension q{200, 10, 200};
    // Mask bits are 1 for width, 2 for height and 4 for depth. Width leads when it is tied: 200 *
    // 50 / 100 = 100 for mask 3. Mask 6 has no width, so depth leads: 200 * 50 / 25 = 400.
    EXPECT_TRUE(near(clip.FindDimension_Unclipped(q, k, 3), SBDimension{200, 100, 200}));
    EXPECT_TRUE(near(clip.FindDimension_Unclipped(q, k, 6), SBDimension{200, 400, 200}));
    EXPECT_TRUE(near(clip.FindDimension_Unclipped(q, k, 5), SBDimension{200, 10, 50}));
    EXPECT_TRUE(near(clip.FindDimension_Unclipped(q, k, 7), SBDimension{200, 100, 50}));
    fw::LogCapture log;
    // One axis alone has nothing to be tied to, so the request comes back unchanged with a log
    // line.
    EXPECT_TRUE(near(clip.FindDimension_Unclipped(q, k, 1), q));
    EXPECT_TRUE(log.contains("FindDimension_Unclipped - can't interpret : 1"));
}

TEST(SBClip, InspectorStrategyScalesToTheEditedAxis)
{
    SBRatio k;
    k.width = 100;
    k.height = 50;
    k.depth = 30;
    // The edited axis gives one factor for all three, here 200 / 100 = 2, so depth becomes 60
    // although mask 3 leaves it out.
    EXPECT_TRUE(near(SBClip_Fie(1).FindDimension_Unclipped({200, 0, 0}, k, 3), SBDimension{200, 100, 60}));
    EXPECT_TRUE(near(SBClip_Fie(2).FindDimension_Unclipped({0, 25, 0}, k, 7), SBDimension{50, 25, 15}));
    EXPECT_TRUE(near(SBClip_Fie(4).FindDimension_Unclipped({0, 0, 60}, k, 5), SBDimension{200, 100, 60}));
    fw::LogCapture log;
    SBRatio zero;
    zero.width = zero.height = zero.depth = 0;
    // A zero ratio gives no usable factor, so the request is returned as it came.
    EXPECT_TRUE(near(SBClip_Fie(1).FindDimension_Unclipped({7, 8, 9}, zero, 3), SBDimension{7, 8, 9}));
    EXPECT_TRUE(log.contains("NormalizedByMaximum - baseSide == 0.0f!"));
    EXPECT_TRUE(log.contains("FindDimension_Unclipped - newRatio.x : 0.000000"));
    EXPECT_TRUE(log.contains("FindDimension_Unclipped - failed (ration, axis) : 0.000, 0.000, 0.000, 1"));
}

TEST(SBClip, ClippingGrowsOrShrinksTheTiedAxesAsAWhole)
{
    SBRatio r;
    r.width = 100;
    r.height = 50;
    r.depth = 30;
    r.flags = 3;
    r.clip = std::make_unique<SBClip_Fie>(1);
    const SBDimension lo{10, 10, 10}, hi{500, 300, 400};
    // 5 gives a height of 2.5, so both grow by 4 to reach the minimum of 10. Depth is not tied and
    // stays 7, even though its minimum is 10.
    EXPECT_TRUE(near(r.clipDimension({5, 0, 7}, lo, hi), SBDimension{20, 10, 7}));    // height below its minimum
    // 800 gives a height of 400; shrinking by 500 / 800 leaves 500 and 250, which is also within
    // 300.
    EXPECT_TRUE(near(r.clipDimension({800, 0, 7}, lo, hi), SBDimension{500, 250, 7}));  // width above its maximum
    r.clip.reset();
    // Without a strategy the ratio of 100 to 50 is not applied.
    EXPECT_TRUE(near(r.clipDimension({20, 20, 20}, lo, hi), SBDimension{20, 20, 20}));
}
