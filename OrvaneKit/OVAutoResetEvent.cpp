/*
 * Guards a flag and a live state with one mutex. Before initWithState and after dispose, set does
 * nothing and wait returns false.
 */
#include "OrvaneKit/OVAutoResetEvent.h"

#include <chrono>

FW_DEFINE_CLASS(OVAutoResetEvent, fw::Object, fw::NotArchivable)

fw::Ref<OVAutoResetEvent> OVAutoResetEvent::event(bool state)
{
    auto e = fw::make<OVAutoResetEvent>();
    e->initWithState(state);
    return e;
}

void OVAutoResetEvent::initWithState(bool state)
{
    std::lock_guard lock(mutex_);
    live_ = true;
    flag_ = state;
}

void OVAutoResetEvent::set()
{
    std::lock_guard lock(mutex_);
    if (!live_)
        return;
    flag_ = true;
    cv_.notify_one();
}

bool OVAutoResetEvent::wait(qint32 timeout)
{
    std::unique_lock lock(mutex_);
    if (!live_)
        return false;
    // Rechecked on every wake-up, so a spurious one does not end the wait.
    auto isSet = [this] { return flag_ || !live_; };
    if (timeout == DurationForever) {
        cv_.wait(lock, isSet);
    } else if (timeout != 0) {
        // 5 gives 5000 microseconds, -250 gives 250; widening first prevents 32-bit overflow.
        const auto span = timeout > 0 ? std::chrono::microseconds(qint64(timeout) * 1000)
                                      : std::chrono::microseconds(-qint64(timeout));
        cv_.wait_for(lock, span, isSet);
    }
    if (!live_ || !flag_)
        return false;
    // Cleared under the lock, so one set releases one waiter.
    flag_ = false;
    return true;
}

void OVAutoResetEvent::dispose()
{
    std::lock_guard lock(mutex_);
    live_ = false;
    flag_ = false;
    cv_.notify_all();
}
