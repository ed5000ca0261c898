#include "OrvaneKit/OVTiming.h"

#include <mutex>
#include <time.h>

namespace {

quint64 systemMicroseconds()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return quint64(ts.tv_sec) * 1000000u + quint64(ts.tv_nsec) / 1000u;
}

struct Clock {
    std::mutex mutex;
    std::function<quint64()> read = systemMicroseconds;
    bool started = false;
    quint64 start = 0;
    quint64 last = 0;
};

Clock& theClock()
{
    static Clock c;
    return c;
}

}  // namespace

quint64 OVTiming::getMilliseconds()
{
    Clock& c = theClock();
    std::lock_guard lock(c.mutex);
    const quint64 now = c.read();
    if (!c.started) {
        c.started = true;
        c.start = now;
        c.last = 0;
        return 0;
    }
    if (now < c.start)
        return c.last;
    c.last = (now - c.start) / 1000u;
    return c.last;
}

void OVTiming::setMicrosecondClock(std::function<quint64()> read)
{
    Clock& c = theClock();
    std::lock_guard lock(c.mutex);
    c.read = read ? std::move(read) : std::function<quint64()>(systemMicroseconds);
    c.started = false;
}
