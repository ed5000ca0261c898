#pragma once
// The process-wide list of running scroll gestures and the timer that ends the ones that went
// quiet (no scroll event for half a second: mouse wheels send no end phase).

#include "Platform/Core/Object.h"

#include <functional>
#include <vector>

class ScrollProgress;
namespace fw {
class Timer;
}

class ScrollProgressDispatch : public fw::Object {
    FW_OBJECT(ScrollProgressDispatch, fw::Object)
public:
    static ScrollProgressDispatch* shared();

    void begin(ScrollProgress* progress);
    void end(ScrollProgress* progress);
    // Notes a scroll event of a running gesture.
    void scrollWheel();
    // Every closing document: drops all gestures without ending them and stops the timer.
    void documentWillClose();
    void handleTimer(fw::Timer* timer);

    const std::vector<fw::Ref<ScrollProgress>>& progresses() const { return _progresses; }
    bool timerIsRunning() const { return bool(_timer); }

    // Seconds on a steady clock; tests put their own clock in.
    static std::function<double()>& clock();
    static double now() { return clock()(); }

private:
    std::vector<fw::Ref<ScrollProgress>> _progresses;
    fw::Ref<fw::Timer> _timer;
    double _timeInterval = 0;
};
