// The animation engine driven by an injected clock and manual ticks.
#include "Classes/GUIUtilities/AUAnimator.h"

#include "Platform/Core/Log.h"

#include <gtest/gtest.h>

namespace {

// Animation target that records each callback. calls keeps the order of begin, progress and end
// over all keys, while values has one entry per progress.
class Animated : public fw::Object, public IAUAnimatable {
    FW_OBJECT(Animated, fw::Object)
public:
    QStringList calls;
    std::vector<fw::Value> values;
    std::function<void(const QString&)> onProgress;
    void animationDidBegin(const QString& key) override { calls << QStringLiteral("begin ") + key; }
    void animationDidProgress(const fw::Value& value, const QString& key) override
    {
        values.push_back(value);
        calls << QStringLiteral("progress ") + key;
        // Runs after the value is recorded, so a callback that counts values already sees the
        // current one.
        if (onProgress)
            onProgress(key);
    }
    void animationDidEnd(const QString& key) override { calls << QStringLiteral("end ") + key; }
    // Needs at least one progress call before it, since back() on an empty vector is undefined.
    float lastFloat() const { return float(values.back().toDouble()); }
};

// Replaces the animator's global clock by a number the test sets, in the same unit as the
// durations. The old clock is saved by the member initializer, before the constructor body
// overwrites it, and restored at the end. The lambda holds this, so a Clock must stay where it is;
// the tests declare it first so that it outlives the animator.
struct Clock {
    double now = 1000;
    std::function<double()> saved = AUAnimator::clock();
    Clock()
    {
        AUAnimator::clock() = [this] { return now; };
    }
    ~Clock() { AUAnimator::clock() = saved; }
};

}  // namespace

FW_DEFINE_CLASS(Animated, fw::Object, fw::NotArchivable)

TEST(Animator, ValuesFollowTheSectionsAndTheLastTickDeliversTheEndValue)
{
    Clock clock;
    auto animator = AUAnimator::animatorWithDocument(nullptr);
    auto target = fw::make<Animated>();
    auto desc = animator->descWithKey(QStringLiteral("alpha"), AUTypeHandlerFactory::TypeFloat, target.get());
    // Sets the start value without adding a section. Then come a line of 1.0, a hold of 0.5 and
    // the way back of 2.0: three sections, 3.5 in all.
    desc->moveTo(fw::Value(0.0f));
    desc->lineTo(fw::Value(1.0f), 1.0);
    desc->delayAboutDuration(0.5);
    desc->finalizeLiningBackToOrigin(2.0);
    EXPECT_TRUE(desc->isFinalized());
    EXPECT_DOUBLE_EQ(desc->duration(), 3.5);
    ASSERT_EQ(desc->sections().size(), 3u);
    EXPECT_EQ(desc->sections()[0]->className(), QStringLiteral("AULineSection"));

    desc->runAnimation();
    // Starting delivers begin and the first value at once, without waiting for a tick.
    EXPECT_EQ(target->calls, (QStringList{"begin alpha", "progress alpha"}));
    EXPECT_EQ(target->lastFloat(), 0.0f);
    EXPECT_TRUE(target->values.back().isFloat());
    EXPECT_TRUE(animator->hasTimer());

    struct Step {
        double at;
        float value;
    };
    // The last step, traced: the way back starts at 1.0 + 0.5 = 1.5, so at 2.5 half of its 2.0 has
    // passed and the value is halfway from 1 to 0.
    for (const Step& s : {Step{0.25, 0.25f}, Step{1.0, 1.0f}, Step{1.25, 1.0f}, Step{2.5, 0.5f}}) {
        clock.now = 1000 + s.at;
        animator->handleTimer(nullptr);
        EXPECT_FLOAT_EQ(target->lastFloat(), s.value) << s.at;
    }
    // A late tick: exactly the end value, then the end, and the timer goes.
    clock.now = 1010;
    animator->handleTimer(nullptr);
    EXPECT_EQ(target->lastFloat(), 0.0f);
    EXPECT_EQ(target->calls.last(), QStringLiteral("end alpha"));
    EXPECT_TRUE(animator->animations().empty());
    EXPECT_FALSE(animator->hasTimer());

    // The next animation makes a new timer.
    auto again = animator->descWithKey(QStringLiteral("alpha"), AUTypeHandlerFactory::TypeFloat, target.get());
    again->moveTo(fw::Value(1.0f));
    again->lineTo(fw::Value(0.0f), 1);
    again->runAnimation();
    EXPECT_TRUE(animator->hasTimer());
    // The animation is still running here. Closing the document has to take the timer away all the
    // same.
    animator->documentWillClose();
    EXPECT_FALSE(animator->hasTimer());
}

TEST(Animator, HandlersInterpolateInTheirOwnPrecision)
{
    const IAUTypeHandler* f = AUTypeHandlerFactory::handlerForType(0);
    EXPECT_EQ(f->interpolateFrom(fw::Value(1.0f), fw::Value(0.0f), 0.25f).toDouble(), 0.75);
    const IAUTypeHandler* r = AUTypeHandlerFactory::handlerForType(1);
    EXPECT_EQ(r->interpolateFrom(fw::Value(fw::Rect(0, 0, 10, 10)), fw::Value(fw::Rect(10, 20, 30, 40)), 0.5f).toRect(),
              fw::Rect(5, 10, 20, 25));
    // A null start counts as a rectangle of zeros, so halfway gives half of each target number.
    EXPECT_EQ(r->interpolateFrom(fw::Value(), fw::Value(fw::Rect(10, 20, 30, 40)), 0.5f).toRect(), fw::Rect(5, 10, 15, 20));
    EXPECT_NE(dynamic_cast<const AUTypeHandler_AUColor*>(AUTypeHandlerFactory::handlerForType(2)), nullptr);
    EXPECT_EQ(AUTypeHandlerFactory::handlerForType(0), f);  // shared
    fw::LogCapture log;
    EXPECT_EQ(AUTypeHandlerFactory::handlerForType(7), nullptr);
    EXPECT_TRUE(log.contains("unhandled type : 7"));
}

TEST(Animator, WhereSectionsMeetTheEarlierGivesTheValue)
{
    auto animator = AUAnimator::animatorWithDocument(nullptr);
    auto desc = animator->descWithKey(QStringLiteral("x"), 0, nullptr);
    desc->moveTo(fw::Value(0.0f));
    desc->lineTo(fw::Value(10.0f), 1);
    desc->ellipseTo(fw::Value(-10.0f), 1);
    EXPECT_EQ(desc->sections()[1]->className(), QStringLiteral("AUEllipseSection"));
    EXPECT_EQ(desc->interpolatedValueForProgress(1).toDouble(), 10);
    // Halfway through the ellipse section, which runs from 10 to -10, the value is the middle, 0.
    EXPECT_EQ(desc->interpolatedValueForProgress(1.5).toDouble(), 0);
    fw::LogCapture log;
    // The sections end at 2, so none covers 2.5. The answer is a null value, logged once for the
    // section and once for the result.
    EXPECT_TRUE(desc->interpolatedValueForProgress(2.5).isNull());
    EXPECT_TRUE(log.contains("result == NULL"));
    EXPECT_TRUE(log.contains("section == NULL"));
    auto early = animator->descWithKey(QStringLiteral("x"), 0, nullptr);
    // A line needs a start value from moveTo. Without one no section is made, but the duration
    // still advances by 2.
    early->lineTo(fw::Value(1.0f), 2);
    EXPECT_TRUE(log.contains("_lastValue == NULL"));
    EXPECT_TRUE(early->sections().empty());
    EXPECT_DOUBLE_EQ(early->duration(), 2);
}

TEST(Animator, AMoveOnlyDescriptionDeliversNullAndEndsAtTheFirstTick)
{
    Clock clock;
    auto animator = AUAnimator::animatorWithDocument(nullptr);
    auto target = fw::make<Animated>();
    auto desc = animator->descWithKey(QStringLiteral("fade"), 0, target.get());
    desc->moveTo(fw::Value(0.5f));
    fw::LogCapture log;
    desc->runAnimation();
    // There is no section to take a value from, so the first delivery logs both messages and
    // passes null. The duration is 0, so the next tick is already past the end: one more progress,
    // then the end.
    EXPECT_EQ(log.count("== NULL"), 2);
    EXPECT_TRUE(target->values.back().isNull());
    clock.now += 0.03;
    animator->handleTimer(nullptr);
    EXPECT_EQ(target->calls, (QStringList{"begin fade", "progress fade", "progress fade", "end fade"}));
    EXPECT_FALSE(animator->hasTimer());
}

TEST(Animator, ANewAnimationOfTheSameKeyReplacesTheRunningOne)
{
    Clock clock;
    auto animator = AUAnimator::animatorWithDocument(nullptr);
    auto target = fw::make<Animated>();
    // Starts a one-unit animation of the given key on the shared target; the end value tells runs
    // of the same key apart.
    auto run = [&](const QString& key, float to) {
        auto d = animator->descWithKey(key, 0, target.get());
        d->moveTo(fw::Value(0.0f));
        d->lineTo(fw::Value(to), 1);
        d->finalize();
        d->runAnimation();
    };
    run(QStringLiteral("alpha"), 1);
    run(QStringLiteral("fade"), 1);
    run(QStringLiteral("alpha"), 2);
    ASSERT_EQ(animator->animations().size(), 2u);
    // The second alpha was appended and the first one removed, so fade has moved to the front.
    EXPECT_EQ(animator->animations()[0]->key(), QStringLiteral("fade"));
    clock.now += 2;
    animator->handleTimer(nullptr);
    // Two alpha animations were started but one end arrives: the replaced one goes without telling
    // its target.
    EXPECT_EQ(target->calls.count(QStringLiteral("end alpha")), 1);
    EXPECT_EQ(target->calls.count(QStringLiteral("end fade")), 1);

    run(QStringLiteral("alpha"), 1);
    run(QStringLiteral("fade"), 1);
    // Withdraws alpha and leaves fade alone. The call after it drops whatever remains for the
    // target, and with the last animation the timer goes as well.
    animator->target_willModififyKey(target.get(), QStringLiteral("alpha"));
    ASSERT_EQ(animator->animations().size(), 1u);
    animator->targetWillBeDeleted(target.get());
    EXPECT_TRUE(animator->animations().empty());
    EXPECT_FALSE(animator->hasTimer());
    EXPECT_EQ(target->calls.count(QStringLiteral("end alpha")), 1);  // withdrawn without an end
}

TEST(Animator, CallbacksThatWithdrawAnimationsDuringATickAreSafe)
{
    Clock clock;
    auto animator = AUAnimator::animatorWithDocument(nullptr);
    std::vector<fw::Ref<Animated>> targets;
    for (int i = 0; i < 4; ++i) {
        targets.push_back(fw::make<Animated>());
        auto d = animator->descWithKey(QStringLiteral("x"), 0, targets.back().get());
        d->moveTo(fw::Value(0.0f));
        d->lineTo(fw::Value(1.0f), 1);
        d->runAnimation();
    }
    // The newest one's callback withdraws every other animation and starts a new one.
    targets[3]->onProgress = [&](const QString&) {
        // Each target already has one value from its start, so a count of 2 means the first tick.
        // The check makes the hook act once: the later tick brings the count to 3.
        if (targets[3]->values.size() != 2)
            return;
        // Changes the animator's list while handleTimer is still walking it, both by removing
        // entries and, below, by adding one.
        animator->targetsWillBeDeleted({targets[0].get(), targets[1].get(), targets[2].get()});
        auto d = animator->descWithKey(QStringLiteral("y"), 0, targets[0].get());
        d->moveTo(fw::Value(5.0f));
        d->lineTo(fw::Value(6.0f), 1);
        d->runAnimation();
    };
    clock.now += 0.5;
    animator->handleTimer(nullptr);
    // Just the value from the start: the walk goes from the newest animation to the oldest, so
    // target 3 was served first and the others were gone by then.
    EXPECT_EQ(targets[1]->values.size(), 1u);  // withdrawn before the walk reached them
    EXPECT_EQ(targets[2]->values.size(), 1u);
    // The new animation sent its begin and first value from within the callback. A single
    // "progress y" shows that the running tick did not serve it again.
    EXPECT_EQ(targets[0]->calls, (QStringList{"begin x", "progress x", "begin y", "progress y"}));
    EXPECT_EQ(animator->animations().size(), 2u);
    // Both remaining animations last 1 and started at 0 and 0.5, so at 2.5 both are over.
    clock.now += 2;
    animator->handleTimer(nullptr);
    EXPECT_TRUE(animator->animations().empty());
}

TEST(Animator, MultiKeyDescriptionsRunOneAnimationPerKey)
{
    Clock clock;
    auto animator = AUAnimator::animatorWithDocument(nullptr);
    auto a = fw::make<Animated>(), b = fw::make<Animated>();
    // The same key twice is fine here because each belongs to its own target: animations are told
    // apart by target and key together.
    auto desc = animator->descWithKeys({QStringLiteral("rowHeight"), QStringLiteral("rowHeight")}, {0, 0},
                                       std::vector<fw::Object*>{a.get(), b.get()});
    EXPECT_EQ(desc->keyCount(), 2);
    desc->moveTo({fw::Value(40.0f), fw::Value(270.0f)});
    desc->lineTo({fw::Value(270.0f), fw::Value(40.0f)}, 0.4);
    fw::LogCapture log;
    // One value for two keys. The call is refused as a whole, so the line above stays the last
    // section for both.
    desc->lineTo({fw::Value(1.0f)}, 0.4);
    EXPECT_TRUE(log.contains("invalid input count : 1"));
    EXPECT_TRUE(desc->interpolatedValueForProgress(0).isNull());
    EXPECT_TRUE(log.contains("call forbidden! 'this is just a container'"));
    // Handing the container straight to the animator starts nothing. Its own runAnimation below
    // splits it into one animation per key.
    animator->runAnimationDesc(desc.get());
    EXPECT_TRUE(log.contains("supports only single key animation descs"));
    EXPECT_TRUE(animator->animations().empty());
    desc->finalize();
    desc->runAnimation();
    EXPECT_EQ(animator->animations().size(), 2u);
    clock.now += 0.2;
    animator->handleTimer(nullptr);
    // Half of 0.4 has passed: 40 + 115 and 270 - 115 both give 155.
    EXPECT_FLOAT_EQ(a->lastFloat(), 155);
    EXPECT_FLOAT_EQ(b->lastFloat(), 155);
    clock.now += 1;
    animator->handleTimer(nullptr);
    EXPECT_EQ(a->lastFloat(), 270);
    EXPECT_EQ(b->lastFloat(), 40);

    // Type 9 has no handler. One bad entry voids the description: it ends with no keys, although
    // the first type is valid.
    auto bad = animator->descWithKeys({QStringLiteral("a"), QStringLiteral("b")}, {0, 9}, a.get());
    EXPECT_TRUE(log.contains("th == NULL"));
    EXPECT_TRUE(log.contains("invalid input"));
    EXPECT_EQ(bad->keyCount(), 0);
}
