#pragma once
// Run-loop timers, one-shot or repeating.

#include "Platform/Core/Object.h"

#include <QtCore/QStringList>
#include <functional>

namespace fw {

class Timer : public Object {
    FW_OBJECT(Timer, Object)
public:
    using Block = std::function<void(Timer*)>;

    // A timer not yet on a run loop; add it with RunLoop::addTimer.
    static Ref<Timer> timer(double interval, bool repeats, Block block);
    // A timer scheduled on the main run loop in the default mode.
    static Ref<Timer> scheduledTimer(double interval, bool repeats, Block block);

    void fire();  // runs the block now; a one-shot timer is then invalid
    void invalidate();
    bool isValid() const { return valid_; }
    bool repeats() const { return repeats_; }
    double timeInterval() const { return interval_; }
    double fireDate() const { return fireDate_; }  // monotonic seconds
    void setFireDate(double when);

    Timer() = default;

private:
    friend class RunLoop;
    friend struct RunLoopImplAccess;
    double interval_ = 0;
    double fireDate_ = 0;
    bool repeats_ = false;
    bool valid_ = true;
    Block block_;
    QStringList modes_;
};

}  // namespace fw
