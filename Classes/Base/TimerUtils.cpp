#include "Classes/Base/TimerUtils.h"

#include "Classes/Base/ObjectExt.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"

fw::Ref<fw::Timer> TimerUtils::retainedTimerWithInterval(int rate, fw::Object* target, const QString& debugMsg)
{
    if (rate < 1) {
        // A rate of 0 would never fire (and a negative one has no meaning): once a second instead.
        fw::logf("%s - %@ : %i, %@", "+[TimerUtils retainedTimerWithInterval:target:debugMsg:]", "invalid rate", rate,
                 debugMsg);
        rate = 1;
    }
    fw::Ref<fw::Object> held(target);
    static const fw::Selector handleTimer("handleTimer:");
    auto timer = fw::Timer::timer(1.0 / rate, true, [held](fw::Timer* t) {
        if (held)
            held->performSelector(handleTimer, fw::Value(static_cast<fw::Object*>(t)));
    });
    fw::RunLoop& loop = fw::RunLoop::main();
    loop.addTimer(timer, fw::DefaultRunLoopMode);
    loop.addTimer(timer, fw::EventTrackingRunLoopMode);
    loop.addTimer(timer, fw::ModalPanelRunLoopMode);
    return timer;
}

void TimerUtils::releaseTimer(fw::Ref<fw::Timer>* pTimer, const QString& debugMsg)
{
    if (!pTimer || !*pTimer) {
        fw::logf("%s - %@ == NULL ( %@ )", "+[TimerUtils releaseTimer:debugMsg:]", "pTimer", debugMsg);
        return;
    }
    fw::Ref<fw::Timer> timer = std::move(*pTimer);
    *pTimer = nullptr;
    timer->invalidate();
    ObjectExt::releaseLater(std::move(timer));
}
