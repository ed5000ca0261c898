#pragma once
// A millisecond clock: 0 at the first call, then the time since it on the monotonic clock.

#include <QtCore/QtGlobal>
#include <functional>

class OVTiming {
public:
    static quint64 getMilliseconds();
    // Tests: the microsecond clock read (time since system start); empty restores the system's.
    static void setMicrosecondClock(std::function<quint64()> clock);
};
