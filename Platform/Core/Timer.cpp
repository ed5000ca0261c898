#include "Platform/Core/Timer.h"

#include "Platform/Core/RunLoop.h"

namespace fw {

FW_DEFINE_CLASS(Timer, Object, NotArchivable)

Ref<Timer> Timer::timer(double interval, bool repeats, Block block)
{
    auto t = make<Timer>();
    t->interval_ = interval > 0 ? interval : 0.0001;
    t->repeats_ = repeats;
    t->block_ = std::move(block);
    t->fireDate_ = monotonicSeconds() + t->interval_;
    return t;
}

Ref<Timer> Timer::scheduledTimer(double interval, bool repeats, Block block)
{
    auto t = timer(interval, repeats, std::move(block));
    RunLoop::main().addTimer(t, DefaultRunLoopMode);
    return t;
}

void Timer::fire()
{
    if (!valid_)
        return;
    Ref<Timer> keep(this);  // the block may drop the last outside reference
    if (block_) {
        Block b = block_;  // the block may invalidate the timer while it runs
        b(this);
    }
    if (!repeats_)
        invalidate();
}

void Timer::invalidate()
{
    if (!valid_)
        return;
    valid_ = false;
    block_ = nullptr;  // releases what the block captured, as the platform releases the target
}

void Timer::setFireDate(double when) { fireDate_ = when; }

}  // namespace fw
