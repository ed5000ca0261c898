#include "Classes/Base/TimerUtils.h"
#include "Classes/Base/UserDefaultsUtils.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/Core/UserDefaults.h"

#include <gtest/gtest.h>

namespace {
class Ticker : public fw::Object {
    FW_OBJECT(Ticker, fw::Object)
public:
    int ticks = 0;
    fw::Object* lastTimer = nullptr;
};
void setupTicker(fw::Class& c)
{
    c.addMethod("handleTimer:", [](fw::Object* o, const fw::Arguments& a) {
        auto* t = static_cast<Ticker*>(o);
        ++t->ticks;
        t->lastTimer = a.empty() ? nullptr : a[0].toObject();
        return fw::Value();
    });
}
}  // namespace
FW_DEFINE_CLASS_WITH(Ticker, fw::Object, fw::NotArchivable, setupTicker)

TEST(TimerUtils, FiresInDefaultTrackingAndModalModes)
{
    auto ticker = fw::make<Ticker>();
    fw::Ref<fw::Timer> timer = TimerUtils::retainedTimerWithInterval(200, ticker.get(), "test");
    ASSERT_TRUE(timer);
    EXPECT_DOUBLE_EQ(timer->timeInterval(), 1.0 / 200);
    fw::RunLoop& loop = fw::RunLoop::main();
    for (const QString& mode : {fw::DefaultRunLoopMode, fw::EventTrackingRunLoopMode, fw::ModalPanelRunLoopMode}) {
        fw::RunLoopModeScope scope(mode);
        int before = ticker->ticks;
        EXPECT_TRUE(loop.runFor(5.0, [&] { return ticker->ticks >= before + 2; })) << mode.toStdString();
    }
    EXPECT_EQ(ticker->lastTimer, timer.get());

    fw::Timer* raw = timer.get();
    TimerUtils::releaseTimer(&timer, "test");
    EXPECT_FALSE(timer);
    EXPECT_FALSE(raw->isValid());
    EXPECT_EQ(loop.pendingPerformCount(raw), 1);  // let go 30 seconds later
    int stopped = ticker->ticks;
    loop.runFor(0.05);
    EXPECT_EQ(ticker->ticks, stopped);
    loop.cancelPerforms(raw);

    fw::LogCapture log;
    TimerUtils::releaseTimer(&timer, "again");
    TimerUtils::releaseTimer(nullptr, "none");
    EXPECT_TRUE(log.contains("+[TimerUtils releaseTimer:debugMsg:] - pTimer == NULL ( again )"));
    EXPECT_EQ(log.count("pTimer == NULL"), 2);
}

TEST(UserDefaultsUtils, WritesOnlyMissingEntries)
{
    auto& defaults = fw::UserDefaults::standardUserDefaults();
    // Two entries missing, one stored.
    defaults.removeObjectForKey("snappingConfig_snapToGrid");
    defaults.removeObjectForKey("snappingConfig_angle");
    defaults.setInteger(7, "snappingConfig_gridSize");
    auto entries = fw::Dictionary::create({{"snapToGrid", 1}, {"gridSize", 20}, {"angle", 2.9}});
    UserDefaultsUtils::ensureEntries(*entries, "snappingConfig");
    EXPECT_EQ(defaults.integerForKey("snappingConfig_snapToGrid"), 1);
    EXPECT_EQ(defaults.integerForKey("snappingConfig_gridSize"), 7);
    EXPECT_EQ(defaults.objectForKey("snappingConfig_angle"), fw::Value(2));
    defaults.setInteger(0, "snappingConfig_snapToGrid");
    UserDefaultsUtils::ensureEntries(*entries, "snappingConfig");
    EXPECT_EQ(defaults.integerForKey("snappingConfig_snapToGrid"), 0);
    for (const char* key : {"snappingConfig_snapToGrid", "snappingConfig_gridSize", "snappingConfig_angle"})
        defaults.removeObjectForKey(key);
}
