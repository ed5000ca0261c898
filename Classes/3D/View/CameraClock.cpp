/*
 * Supplies the time in seconds, from an override function when one is set.
 */
#include "Classes/3D/View/CameraClock.h"

#include <chrono>

namespace {
std::function<double()>& cameraClockOverride()
{
    static std::function<double()> clock;
    return clock;
}
}  // namespace

double CameraClock::now()
{
    if (const auto& clock = cameraClockOverride())
        return clock();
    using namespace std::chrono;
    // The steady clock never runs backwards, so differences between readings are usable, not the
    // values themselves.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void CameraClock::setForTesting(std::function<double()> clock) { cameraClockOverride() = std::move(clock); }
