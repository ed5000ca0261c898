// The overlay animations on a clock moved by hand: linear ramps run to their end values and
// leave, a new animation of the same target and action replaces the old one, deleted targets
// and a shut-down animator send nothing more, and the highlight flash peaks at its middle.
#include "Classes/3D/View/CameraClock.h"
#include "Classes/3D/View/GCAnimator.h"
#include "Platform/Core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct Clock {
    double now = 500;
    Clock() { CameraClock::setForTesting([this] { return now; }); }
    ~Clock() { CameraClock::setForTesting(nullptr); }
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;
};

// Keeps every value sent to it, per action.
class Recorder : public fw::Object {
    FW_OBJECT(Recorder, fw::Object)
public:
    std::vector<float> alpha, scale;
};

const GCAnimationAction kAlpha = {"setAlpha:", [](fw::Object* o, float v) { static_cast<Recorder*>(o)->alpha.push_back(v); }};
const GCAnimationAction kScale = {"setScale:", [](fw::Object* o, float v) { static_cast<Recorder*>(o)->scale.push_back(v); }};

}  // namespace
FW_DEFINE_CLASS(Recorder, fw::Object, fw::NotArchivable)

TEST(GCAnimator, ALinearRampReachesItsEndValueAndTheTimerStopsWithTheLastAnimation)
{
    Clock clock;
    auto animator = fw::make<GCAnimator>();
    auto target = fw::make<Recorder>();
    EXPECT_FALSE(animator->hasTimer());
    animator->startLinearAnimation(target.get(), kAlpha, 0.0f, 2.0f, 1.0);
    EXPECT_TRUE(animator->hasTimer());
    clock.now += 0.25;
    animator->handleTimer(nullptr);
    clock.now += 0.5;
    animator->handleTimer(nullptr);
    clock.now += 0.5;  // past the end: the end value, then gone
    animator->handleTimer(nullptr);
    EXPECT_EQ(target->alpha, (std::vector<float>{0.5f, 1.5f, 2.0f}));
    EXPECT_TRUE(animator->animations().empty());
    EXPECT_FALSE(animator->hasTimer());
    animator->handleTimer(nullptr);  // a late tick of the released timer does nothing
    EXPECT_EQ(target->alpha.size(), 3u);
}

TEST(GCAnimator, ANewAnimationOfTheSameTargetAndActionReplacesTheRunningOne)
{
    Clock clock;
    auto animator = fw::make<GCAnimator>();
    auto target = fw::make<Recorder>();
    animator->startLinearAnimation(target.get(), kAlpha, 1.0f, 0.0f, 0.5);
    animator->startLinearAnimation(target.get(), kScale, 0.0f, 1.0f, 1.0);
    clock.now += 0.2;
    animator->handleTimer(nullptr);
    animator->startLinearAnimation(target.get(), kAlpha, 0.6f, 1.0f, 0.4);
    EXPECT_EQ(animator->animations().size(), 2u);  // the scale ramp is another action and stays
    clock.now += 0.2;
    animator->handleTimer(nullptr);
    ASSERT_EQ(target->alpha.size(), 2u);
    EXPECT_FLOAT_EQ(target->alpha[0], 0.6f);  // the first ramp at 0.2 of 0.5 s
    EXPECT_FLOAT_EQ(target->alpha[1], 0.8f);  // only the second ramp speaks afterwards
    EXPECT_EQ(target->scale.size(), 2u);
}

TEST(GCAnimator, AZeroDurationSendsTheEndValueOnTheFirstTick)
{
    Clock clock;
    auto animator = fw::make<GCAnimator>();
    auto target = fw::make<Recorder>();
    animator->startLinearAnimation(target.get(), kAlpha, 0.3f, 0.7f, 0.0);
    animator->handleTimer(nullptr);
    EXPECT_EQ(target->alpha, std::vector<float>{0.7f});
    EXPECT_FALSE(animator->hasTimer());
}

TEST(GCAnimator, ADeletedTargetAndAShutDownAnimatorReceiveNoFurtherValues)
{
    Clock clock;
    auto animator = fw::make<GCAnimator>();
    auto a = fw::make<Recorder>(), b = fw::make<Recorder>();
    animator->startLinearAnimation(a.get(), kAlpha, 0, 1, 1);
    animator->startLinearAnimation(a.get(), kScale, 0, 1, 1);
    animator->targetWillBeDeleted(a.get());
    EXPECT_TRUE(animator->animations().empty());
    EXPECT_FALSE(animator->hasTimer());

    animator->startLinearAnimation(a.get(), kAlpha, 0, 1, 1);
    animator->startHighlightAnimation(b.get(), kScale, 0, 1, 0, 1);
    animator->shutDownAnimator();
    clock.now += 0.5;
    animator->handleTimer(nullptr);
    EXPECT_TRUE(a->alpha.empty());
    EXPECT_TRUE(b->scale.empty());
    EXPECT_FALSE(animator->hasTimer());
}

TEST(GCAnimator, TheHighlightFlashRisesToItsPeakAtTheMiddleAndFallsBack)
{
    // Each half runs over its own half of the time.
    struct Case {
        float t, value;
    };
    for (const Case& c : {Case{0, 0}, Case{0.25f, 0.5f}, Case{0.45f, 0.9f}, Case{0.5f, 1}, Case{0.55f, 0.9f},
                          Case{0.75f, 0.5f}, Case{0.9f, 0.2f}})
        EXPECT_NEAR(GCHighlightAnimation::valueAt(c.t, 0, 1, 0), c.value, 1e-5) << "t " << c.t;
    EXPECT_NEAR(GCHighlightAnimation::valueAt(0.25f, 0.2f, 1, 0.6f), 0.6f, 1e-5);  // from 0.2 halfway to 1
    EXPECT_NEAR(GCHighlightAnimation::valueAt(0.75f, 0.2f, 1, 0.6f), 0.8f, 1e-5);  // from 1 halfway to 0.6

    Clock clock;
    auto animator = fw::make<GCAnimator>();
    auto target = fw::make<Recorder>();
    animator->startHighlightAnimation(target.get(), kAlpha, 0, 1, 0, 1.0);
    for (int i = 0; i < 4; ++i) {
        clock.now += 0.25;
        animator->handleTimer(nullptr);
    }
    ASSERT_EQ(target->alpha.size(), 4u);
    EXPECT_NEAR(target->alpha[0], 0.5f, 1e-5);
    EXPECT_NEAR(target->alpha[1], 1.0f, 1e-5);
    EXPECT_NEAR(target->alpha[2], 0.5f, 1e-5);
    EXPECT_EQ(target->alpha[3], 0.0f);
    EXPECT_TRUE(animator->animations().empty());
}

TEST(GCAnimator, TheBaseAnimationIsRemovedAfterItsFirstStep)
{
    Clock clock;
    auto animator = fw::make<GCAnimator>();
    auto target = fw::make<Recorder>();
    auto base = fw::make<GCAnimation>();
    base->initWithTarget_action_duration(target.get(), kAlpha, 5);
    animator->addAnimation(base.get());
    fw::LogCapture log;
    animator->handleTimer(nullptr);
    EXPECT_EQ(log.count("-[GCAnimation proceeed:] - has to be overwritten by subclasses! ('GCAnimation')"), 1);
    EXPECT_TRUE(animator->animations().empty());
}
