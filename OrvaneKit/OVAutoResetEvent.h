#pragma once
// An event that one thread sets and another waits for; taking it clears it.

#include "Platform/Core/Object.h"

#include <condition_variable>
#include <mutex>

class OVAutoResetEvent : public fw::Object {
    FW_OBJECT(OVAutoResetEvent, fw::Object)
public:
    // Time-outs: positive milliseconds, negative microseconds, 0 at once, DurationForever none.
    static constexpr qint32 DurationForever = 0x7FFFFFFF;

    OVAutoResetEvent() = default;
    static fw::Ref<OVAutoResetEvent> event(bool state = false);

    void init() { initWithState(false); }
    void initWithState(bool state);
    void set();
    // True when the event was set before the time-out; the event is clear again afterwards.
    bool wait(qint32 timeout);
    void dispose();

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool flag_ = false;
    bool live_ = false;
};
