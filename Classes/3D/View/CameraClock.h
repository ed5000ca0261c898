#pragma once
// The wall clock of the camera's timers, in seconds; tests put a clock of their own in its place.

#include <functional>

namespace CameraClock {
double now();
// A null function restores the system clock.
void setForTesting(std::function<double()> clock);
}  // namespace CameraClock
