#pragma once
// Periodic run-loop timers for animations, camera managers, key-repeat moves, autoscrolling
// and progress displays: called so many times per second, also while the mouse is tracked and
// while a modal panel runs. Made, fired and stopped on the main thread.

#include "Platform/Core/Timer.h"

class TimerUtils {
public:
    // A repeating timer every 1/rate seconds that performs "handleTimer:" (with the timer) on the
    // target, scheduled on the main run loop in the default, event-tracking and modal-panel modes.
    // The caller owns the answered reference; the timer retains the target until it is stopped.
    static fw::Ref<fw::Timer> retainedTimerWithInterval(int rate, fw::Object* target, const QString& debugMsg);
    // Invalidates the caller's timer, lets it go 30 seconds later and clears the variable;
    // logs when there is no timer to stop.
    static void releaseTimer(fw::Ref<fw::Timer>* pTimer, const QString& debugMsg);
};
