/*
 * Holds a reference to each running gesture and shares one timer and one time of last activity
 * among them. Joining starts the timer if needed, and the last gesture to leave releases it. A
 * scroll event in one gesture therefore keeps the others running too, and a quiet spell ends them
 * all together.
 */
#include "Classes/Model/ScrollProgressDispatch.h"

#include "Classes/Base/TimerUtils.h"
#include "Classes/Model/ScrollProgress.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/Core/Value.h"
#include "Platform/Core/Timer.h"

#include <algorithm>

static void setupScrollProgressDispatch(fw::Class& c)
{
    // Makes handleTimer: callable by name; a call without arguments passes null, which the handler
    // does not look at.
    c.addMethod("handleTimer:", [](fw::Object* o, const fw::Arguments& a) {
        static_cast<ScrollProgressDispatch*>(o)->handleTimer(a.empty() ? nullptr : a[0].as<fw::Timer>());
        return fw::Value();
    });
}
FW_DEFINE_CLASS_WITH(ScrollProgressDispatch, fw::Object, fw::NotArchivable, setupScrollProgressDispatch)

namespace {
constexpr double kQuietSeconds = 0.5;
constexpr int kTicksPerSecond = 10;
}  // namespace

ScrollProgressDispatch* ScrollProgressDispatch::shared()
{
    static fw::Ref<ScrollProgressDispatch> dispatch = fw::make<ScrollProgressDispatch>();
    return dispatch.get();
}

std::function<double()>& ScrollProgressDispatch::clock()
{
    // Returned by reference, so assigning to it changes the time for the dispatcher and for the
    // gestures' ages alike.
    static std::function<double()> c = [] { return fw::monotonicSeconds(); };
    return c;
}

void ScrollProgressDispatch::begin(ScrollProgress* progress)
{
    _progresses.emplace_back(progress);
    // Holds the moment of the last activity, not a length of time; joining counts as activity, so
    // a new gesture gets the full quiet time.
    _timeInterval = now();
    if (!_timer)
        _timer = TimerUtils::retainedTimerWithInterval(kTicksPerSecond, this, "ScrollProgressDispatch");
}

void ScrollProgressDispatch::end(ScrollProgress* progress)
{
    _progresses.erase(std::remove_if(_progresses.begin(), _progresses.end(),
                                     [progress](const auto& p) { return p.get() == progress; }),
                      _progresses.end());
    if (_progresses.empty() && _timer)
        TimerUtils::releaseTimer(&_timer, "ScrollProgressDispatch");
}

void ScrollProgressDispatch::scrollWheel()
{
    _timeInterval = now();
}

void ScrollProgressDispatch::documentWillClose()
{
    // The local list keeps the gestures alive while drop clears their own references.
    const auto dropped = std::move(_progresses);
    _progresses.clear();
    for (const auto& p : dropped)
        p->drop();
    if (_timer)
        TimerUtils::releaseTimer(&_timer, "ScrollProgressDispatch");
}

void ScrollProgressDispatch::handleTimer(fw::Timer*)
{
    // Exactly half a second still counts as active.
    if (now() - _timeInterval <= kQuietSeconds)
        return;
    // A copy, because each shutdown calls end, which erases from _progresses during the loop.
    const auto running = _progresses;
    for (const auto& p : running)
        p->shutdown();
    // Usually end has already released the timer with the last gesture; this covers a tick that
    // finds the list empty.
    if (_progresses.empty() && _timer)
        TimerUtils::releaseTimer(&_timer, "ScrollProgressDispatch");
}
